#include "dictionaries/RegionForm.h"

#include "core/DialogHost.h"
#include "core/Komunikat.h"
#include "core/Lookups.h"
#include "core/Twips.h"
#include "core/Utils.h"
#include "dictionaries/KwotaObca.h"
#include "dictionaries/OpisWiersza.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace dictionaries
{

namespace
{

constexpr int kDlugoscPola = 50;
// The edit row: the name box and eight fare boxes side by side; each grid column is its box's
// width less 15 twips.
constexpr int kLewaNazwy = 435;
constexpr int kSzerokoscNazwy = 2475;
constexpr int kSzerokoscCeny = 900;
constexpr int kGoraEdycji = 4005;

int lewaCeny(int i)
{
    return kLewaNazwy + kSzerokoscNazwy + i * kSzerokoscCeny;
}

QLabel *naglowek(QWidget *rodzic, const QString &tekst, int l, int t, int w, int h)
{
    auto *lab = new QLabel(tekst, rodzic);
    lab->setFrameShape(QFrame::Panel);
    lab->setFrameShadow(QFrame::Raised);
    lab->setAutoFillBackground(true);
    QPalette pal = lab->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    lab->setPalette(pal);
    lab->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    core::setTwipsGeometry(lab, l, t, w, h);
    return lab;
}

} // namespace

RegionForm::RegionForm(QWidget *parent)
    : DictionaryForm(parent, QStringLiteral("RegionForm"), QStringLiteral("Region"), 10455, 4425)
{
    XPCombo1 = new QComboBox(this);
    XPCombo1->setObjectName(QStringLiteral("XPCombo1"));
    core::setTwipsGeometry(XPCombo1, 45, 60, 3405, 345);

    // Captions: "Lp" and " Region" span both caption rows; each load has a group caption over
    // its "PLN" and foreign-currency sub-captions.
    Label2 << naglowek(this, QStringLiteral("Lp"), 45, 480, kLewaNazwy - 45, 480);
    Label2 << naglowek(this, QStringLiteral(" Region"), kLewaNazwy, 480, kSzerokoscNazwy, 480);
    const QStringList grupy{QStringLiteral(" Osoba"), QStringLiteral(" Paczka"),
                            QStringLiteral(" Nadbagaż"), QStringLiteral(" Zwierzę")};
    for (int g = 0; g < 4; ++g)
        Label2 << naglowek(this, grupy.at(g), lewaCeny(2 * g), 480, 2 * kSzerokoscCeny, 240);
    for (int i = 0; i < 8; ++i)
        Label2 << naglowek(this, i % 2 == 0 ? QStringLiteral("PLN") : QString(), lewaCeny(i), 720,
                           kSzerokoscCeny, 240);
    for (int i = 0; i < Label2.size(); ++i)
        Label2.at(i)->setObjectName(QStringLiteral("Label2_%1").arg(i));

    S1 = new QFrame(this);
    S1->setObjectName(QStringLiteral("S1"));
    S1->setFrameShape(QFrame::Box);
    core::setTwipsGeometry(S1, 30, 975, 10395, 2970);
    S1->lower();

    XPText1 = new QLineEdit(this);
    XPText1->setObjectName(QStringLiteral("XPText1"));
    XPText1->setMaxLength(kDlugoscPola);
    core::setTwipsGeometry(XPText1, kLewaNazwy, kGoraEdycji, kSzerokoscNazwy, 345);
    for (int i = 0; i < 8; ++i) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("XPText%1").arg(i + 2));
        e->setMaxLength(kDlugoscPola);
        e->setAlignment(Qt::AlignRight);
        core::setTwipsGeometry(e, lewaCeny(i), kGoraEdycji, kSzerokoscCeny, 345);
        ceny[size_t(i)] = e;
    }
    XPText2 = ceny[0];
    XPText3 = ceny[1];
    XPText4 = ceny[2];
    XPText5 = ceny[3];
    XPText6 = ceny[4];
    XPText7 = ceny[5];
    XPText8 = ceny[6];
    XPText9 = ceny[7];
    core::setTwipsGeometry(Command2, 75, kGoraEdycji + 15, 315, 315);
    core::setTwipsGeometry(Command1, lewaCeny(8) + 15, kGoraEdycji + 15, 315, 315);

    Grid1->horizontalHeader()->hide();
    Grid1->setColumnCount(10);
    Grid1->hide();

    // Load.
    ustawPozycje();
    ustawZapamietanyWiersz(0);
    dopasujDoRamki(S1);
    m_kraje =
        wczytajListe(QStringLiteral("SELECT ID, Kraj, Waluta FROM TS_Kraj ORDER BY Kraj, ID"));
    for (const QSqlRecord &k : m_kraje)
        XPCombo1->addItem(tekstKomorki(k.value(QStringLiteral("Kraj"))));
    XPCombo1->setCurrentIndex(-1);
    connect(XPCombo1, &QComboBox::currentIndexChanged, this, &RegionForm::XPCombo1_Click);
}

void RegionForm::showEvent(QShowEvent *event)
{
    DictionaryForm::showEvent(event);
    // Activate: the first country, as if the user had chosen it.
    if (XPCombo1->currentIndex() < 0 && XPCombo1->count() > 0)
        XPCombo1->setCurrentIndex(0);
}

void RegionForm::XPCombo1_Click(int index)
{
    if (index < 0 || index >= m_kraje.size())
        return;
    const QSqlRecord &k = m_kraje.at(index);
    m_idKraju = k.value(QStringLiteral("ID")).toInt();
    // The caption over the foreign-currency columns.
    m_waluta = walutaRegionow(m_idKraju, k.value(QStringLiteral("Waluta")));
    // The boxes of a region of the former country must never be saved over a region of this one.
    if (trybEdycji())
        wyjdzZEdycji(kolorZaznaczenia());
    WypGrid1();
}

QVector<QSqlRecord> RegionForm::wczytaj()
{
    return wczytajListe(QStringLiteral("SELECT * FROM TS_Region WHERE IDP=? ORDER BY Region, ID"),
                        {m_idKraju});
}

void RegionForm::wypelnijWiersz(int row, const QSqlRecord &record)
{
    Grid1->setItem(row, 1,
                   new QTableWidgetItem(tekstKomorki(record.value(QStringLiteral("Region")))));
    for (int i = 0; i < 8; ++i) {
        auto *it = new QTableWidgetItem(formatKwoty(record.value(kolumnyCen().at(i))));
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Grid1->setItem(row, i + 2, it);
    }
}

void RegionForm::przedWypelnieniem()
{
    Grid1->hide();
}

void RegionForm::poWypelnieniu()
{
    // Each column stands exactly over its edit box and under its caption: the design's width
    // less 15 twips leaves room for a grid line drawn beside the column, while here the line
    // is inside it, so a column takes its box's whole width. Widths come from the boxes' edges
    // in pixels, so rounding cannot add up along the row.
    const int poczatek = Grid1->x() + Grid1->frameWidth();
    const auto lewa = [](int twips) { return core::twipsToPixels(twips); };
    Grid1->setColumnWidth(0, lewa(kLewaNazwy) - poczatek);
    Grid1->setColumnWidth(1, lewa(lewaCeny(0)) - lewa(kLewaNazwy));
    for (int i = 0; i < 8; ++i)
        Grid1->setColumnWidth(i + 2, lewa(lewaCeny(i + 1)) - lewa(lewaCeny(i)));
    for (int i = 0; i < 8; ++i)
        if (i % 2 == 1)
            Label2.at(6 + i)->setText(m_waluta);
    if (Grid1->rowCount() == 0)
        return;
    Grid1->show();
    Grid1->setFocus();
}

void RegionForm::wypelnijPola(const QSqlRecord &record)
{
    XPText1->setText(tekstKomorki(record.value(QStringLiteral("Region"))));
    for (int i = 0; i < 8; ++i)
        ceny[size_t(i)]->setText(formatKwoty(record.value(kolumnyCen().at(i))));
}

QWidget *RegionForm::poleNazwy() const
{
    return XPText1;
}

void RegionForm::Zapisz()
{
    if (!core::CheckText(XPText1, QStringLiteral("Nie wprowadzono nazwy REGIONU - Popraw!")))
        return;
    const auto cena = [this](int i) { return nazwaCeny(i, m_waluta); };
    // Every box an amount at all first, then one the columns hold (a fare a server's column
    // would give back as another, or cut, is not stored).
    for (const bool najpierwLiczby : {true, false})
        for (int i = 0; i < 8; ++i) {
            const QString tekst = ceny[size_t(i)]->text();
            const QString b = bladKwotyWpisanej(tekst, cena(i));
            if (b.isEmpty() || (najpierwLiczby && kwotaWpisana(tekst).stan != StanKwoty::NieLiczba))
                continue;
            core::dialogHost().beep();
            core::Komunikat(b + QStringLiteral(" - Popraw!"), 2, 0);
            ceny[size_t(i)]->setFocus();
            return;
        }
    const QString nazwa = XPText1->text();
    if (!sprawdzDuplikat(1, nazwa, XPText1, QStringLiteral("Nazwa regionu "),
                         QStringLiteral(" istnieje - wprowadź inną nazwę - Przerywam!")))
        return;
    if (m_idKraju == 0) {
        core::Komunikat(QStringLiteral("Najpierw zdefiniuj KRAJE - Przerywam !"), 2);
        return;
    }
    CenyRegionu wartosci{};
    for (int i = 0; i < 8; ++i)
        wartosci[size_t(i)] = kwotaWpisana(ceny[size_t(i)]->text()).kwota;
    zakonczZapis(zapiszRegion(edytowaneId(), m_idKraju, nazwa, wartosci, edytowanyRekord()), kolorZaznaczenia());
}

QString RegionForm::pytanieUsuniecia() const
{
    return QStringLiteral("Czy jesteś pewien że usunąć wskazany Region ?");
}

WynikZapisu RegionForm::usunRekord(int id)
{
    return usunRegion(id);
}

bool RegionForm::klawisz(QObject *watched, const QKeyEvent *event)
{
    // The country is only picked from the list: typed characters are dropped.
    return watched == XPCombo1 && klawiszZnaku(event);
}

bool krajeZdefiniowane()
{
    if (core::IleRekordow(QStringLiteral("TS_Kraj")) > 0)
        return true;
    core::Komunikat(QStringLiteral("Najpierw zdefiniuj KRAJE - Przerywam !"), 2, 0);
    return false;
}

bool pokazRegionForm(QWidget *parent)
{
    RegionForm okno(parent);
    okno.exec();
    return okno.zmieniono();
}

} // namespace dictionaries
