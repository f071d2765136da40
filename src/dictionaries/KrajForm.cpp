/*
 * Builds the countries window, in which each country row carries a currency code. The name box is
 * an editable combo that offers proposed names but accepts any text, and the currency box is a
 * combo that can only be picked from. The home country (kKrajDomowy) is treated apart: its delete
 * button is disabled, its currency box is hidden while it is edited, and its save stores "PLN".
 * poZapisie shows the currency box again after a save.
 */
#include "dictionaries/KrajForm.h"

#include "core/Twips.h"
#include "core/Utils.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace dictionaries
{

namespace
{
constexpr int kSzerokoscKraju = 50; // the width of TS_Kraj.Kraj
} // namespace

KrajForm::KrajForm(QWidget *parent)
    : DictionaryForm(parent, QStringLiteral("KrajForm"), QStringLiteral("Kraj"), 6225, 4575)
{
    S1 = new QFrame(this);
    S1->setObjectName(QStringLiteral("S1"));
    S1->setFrameShape(QFrame::Box);
    core::setTwipsGeometry(S1, 30, 60, 6165, 4005);
    S1->lower();

    XPText1 = new QComboBox(this);
    XPText1->setObjectName(QStringLiteral("XPText1"));
    // NoInsert stops Enter from adding the typed name to the offered list.
    XPText1->setEditable(true);
    XPText1->setInsertPolicy(QComboBox::NoInsert);
    // The list is only an offer: no completion that could change what was typed.
    XPText1->setCompleter(nullptr);
    XPText1->lineEdit()->setMaxLength(kSzerokoscKraju);
    tloPodpowiedzi(XPText1);

    XPCombo1 = new QComboBox(this);
    XPCombo1->setObjectName(QStringLiteral("XPCombo1"));
    tloPodpowiedzi(XPCombo1);

    core::setTwipsGeometry(Command2, 30, 4155, 315, 315);
    core::setTwipsGeometry(XPText1, 360, 4140, 4605, 345);
    core::setTwipsGeometry(XPCombo1, 4980, 4140, 885, 345);
    core::setTwipsGeometry(Command1, 5880, 4155, 315, 315);

    // Load.
    ustawPozycje();
    ustawZapamietanyWiersz(0);
    dopasujDoRamki(S1);
    // Three columns: the running number, the name and the currency.
    Grid1->setColumnCount(3);
    WypGrid1();
    // Both lists are filled after the grid. Adding items to an empty combo selects the first one,
    // so the index is reset to -1 and the name's edit text cleared, and both boxes start empty.
    XPCombo1->addItems(walutyKraju());
    XPCombo1->setCurrentIndex(-1);
    XPText1->addItems(proponowaneKraje());
    XPText1->setCurrentIndex(-1);
    XPText1->setEditText(QString());
}

QVector<QSqlRecord> KrajForm::wczytaj()
{
    return wczytajListe(QStringLiteral("SELECT * FROM TS_Kraj ORDER BY Kraj, ID"));
}

void KrajForm::wypelnijWiersz(int row, const QSqlRecord &record)
{
    Grid1->setItem(row, 1,
                   new QTableWidgetItem(tekstKomorki(record.value(QStringLiteral("Kraj")))));
    Grid1->setItem(row, 2,
                   new QTableWidgetItem(tekstKomorki(record.value(QStringLiteral("Waluta")))));
}

void KrajForm::poWypelnieniu()
{
    Grid1->setHorizontalHeaderLabels(
        {QStringLiteral("Lp"), QStringLiteral("Kraj"), QStringLiteral("Waluta")});
    const int szerokosc = core::pixelsToTwips(Grid1->width());
    Grid1->setColumnWidth(0, core::twipsToPixels(500));
    // 1850 twips covers the 500-twip number column, the 1005-twip currency column and 345 twips
    // more; for example, a 6000-twip grid leaves 4150 for the name.
    Grid1->setColumnWidth(1, core::twipsToPixels(szerokosc - 1850));
    Grid1->setColumnWidth(2, core::twipsToPixels(1005));
}

void KrajForm::poKliknieciu(const QSqlRecord &record)
{
    // Selecting the home country disables the delete button; any other row enables it again.
    Command2->setEnabled(record.value(QStringLiteral("ID")).toInt() != kKrajDomowy);
}

void KrajForm::wypelnijPola(const QSqlRecord &record)
{
    XPText1->setEditText(tekstKomorki(record.value(QStringLiteral("Kraj"))));
    if (record.value(QStringLiteral("ID")).toInt() == kKrajDomowy) {
        // The hidden box makes Zapisz skip the currency check and write "PLN". The box stays
        // hidden until poZapisie shows it.
        XPCombo1->hide();
        return;
    }
    const QVariant waluta = record.value(QStringLiteral("Waluta"));
    if (!waluta.isNull())
        // A code the list does not hold leaves the box empty, so that a currency is picked; a
        // code in other letters ("eu") is the same currency.
        XPCombo1->setCurrentIndex(XPCombo1->findText(waluta.toString(), Qt::MatchFixedString));
}

QWidget *KrajForm::poleNazwy() const
{
    return XPText1;
}

void KrajForm::Zapisz()
{
    if (!core::CheckText(XPText1, QStringLiteral("Nie wprowadzono nazwy kraju - Popraw!")))
        return;
    // The currency is required only while its box is visible, that is, for every row except the
    // home country in edit mode.
    const bool zWaluta = !XPCombo1->isHidden();
    if (zWaluta && !core::CheckText(XPCombo1, QStringLiteral("Nie wprowadzono WALUTY - Popraw!")))
        return;
    const QString nazwa = XPText1->currentText();
    if (!sprawdzDuplikat(1, nazwa, XPText1, QStringLiteral("Nazwa kraju "),
                         QStringLiteral(" istnieje - wprowadź inną nazwę - Przerywam!")))
        return;
    const QString waluta = zWaluta ? XPCombo1->currentText() : QStringLiteral("PLN");
    zakonczZapis(zapiszKraj(edytowaneId(), nazwa, waluta, edytowanyRekord()), kolorZaznaczenia());
}

void KrajForm::poZapisie()
{
    // Shows the currency box again after a save of the home country, so the next row added has its
    // currency box.
    XPCombo1->show();
}

QString KrajForm::pytanieUsuniecia() const
{
    return QStringLiteral("Czy jesteś pewien że usunąć wskazany kraj ?");
}

WynikZapisu KrajForm::usunRekord(int id)
{
    return usunKraj(id);
}

bool KrajForm::klawisz(QObject *watched, const QKeyEvent *event)
{
    // The currency is only picked from the list: typed characters are dropped, Enter included.
    return watched == XPCombo1 && klawiszZnaku(event);
}

bool pokazKrajForm(QWidget *parent)
{
    KrajForm okno(parent);
    okno.exec();
    return okno.zmieniono();
}

} // namespace dictionaries
