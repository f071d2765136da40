/*
 * Builds the drivers window on the shared dictionary window, with one line edit for the driver's
 * label and a grid of TS_Kierowcy rows sorted by label, then ID. The constructor places the
 * widgets in twips, then positions the window, fits the grid into its frame and fills it. The fill
 * must come last because poWypelnieniu sizes the columns from the grid's final width. A save
 * checks that the label is not empty, then that no other row has it, and only then writes.
 */
#include "dictionaries/KierowcaForm.h"

#include "core/Twips.h"
#include "core/Utils.h"

#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace dictionaries
{

namespace
{
constexpr int kDlugoscOpisu = 10; // the width of TS_Kierowcy.Opis
} // namespace

KierowcaForm::KierowcaForm(QWidget *parent)
    : DictionaryForm(parent, QStringLiteral("KierowcaForm"), QStringLiteral("Kierowca"), 4155, 4575)
{
    S1 = new QFrame(this);
    S1->setObjectName(QStringLiteral("S1"));
    S1->setFrameShape(QFrame::Box);
    core::setTwipsGeometry(S1, 30, 60, 4095, 4005);
    // Sends the frame beneath the grid, boxes and buttons created before it, so its box outline
    // does not cover them.
    S1->lower();

    XPText1 = new QLineEdit(this);
    XPText1->setObjectName(QStringLiteral("XPText1"));
    // Keeps typed labels within the column width, so a save never carries more characters than
    // TS_Kierowcy.Opis holds.
    XPText1->setMaxLength(kDlugoscOpisu);
    tloPodpowiedzi(XPText1);
    core::setTwipsGeometry(Command2, 30, 4155, 315, 315);
    core::setTwipsGeometry(XPText1, 360, 4140, 3405, 345);
    core::setTwipsGeometry(Command1, 3795, 4155, 315, 315);

    Grid1->setColumnCount(2);

    // Load.
    ustawPozycje();
    ustawZapamietanyWiersz(0);
    // Must come before WypGrid1, whose poWypelnieniu reads the fitted grid width.
    dopasujDoRamki(S1);
    WypGrid1();
}

QVector<QSqlRecord> KierowcaForm::wczytaj()
{
    return wczytajListe(QStringLiteral("SELECT * FROM TS_Kierowcy ORDER BY Opis, ID"));
}

void KierowcaForm::wypelnijWiersz(int row, const QSqlRecord &record)
{
    Grid1->setItem(row, 1,
                   new QTableWidgetItem(tekstKomorki(record.value(QStringLiteral("Opis")))));
}

void KierowcaForm::poWypelnieniu()
{
    Grid1->setHorizontalHeaderLabels({QStringLiteral("Lp"), QStringLiteral("Opis kierowcy")});
    if (QTableWidgetItem *h = Grid1->horizontalHeaderItem(1))
        h->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int szerokosc = core::pixelsToTwips(Grid1->width());
    Grid1->setColumnWidth(0, core::twipsToPixels(500));
    // The label column takes the grid's width less 850 twips; for example, a 4000-twip grid gives
    // a 3150-twip column.
    Grid1->setColumnWidth(1, core::twipsToPixels(szerokosc - 850));
}

void KierowcaForm::wypelnijPola(const QSqlRecord &record)
{
    XPText1->setText(tekstKomorki(record.value(QStringLiteral("Opis"))));
}

QWidget *KierowcaForm::poleNazwy() const
{
    return XPText1;
}

void KierowcaForm::Zapisz()
{
    if (!core::CheckText(XPText1, QStringLiteral("Nie wprowadzono opisu kierowcy - Popraw!")))
        return;
    const QString opis = XPText1->text();
    if (!sprawdzDuplikat(1, opis, XPText1, QStringLiteral("Opis kierowcy "),
                         QStringLiteral(" istnieje - wprowadź inny opis - Przerywam!")))
        return;
    // edytowaneId() is 0 in browse mode, which adds a row. In edit mode it is the row's ID, and
    // edytowanyRekord() passes the row as it was read.
    zakonczZapis(zapiszKierowce(edytowaneId(), opis, edytowanyRekord()), kolorZaznaczenia());
}

QString KierowcaForm::pytanieUsuniecia() const
{
    return QStringLiteral("Czy jesteś pewien że usunąć wskazanego kierowcę ?");
}

WynikZapisu KierowcaForm::usunRekord(int id)
{
    return usunKierowce(id);
}

bool pokazKierowcaForm(QWidget *parent)
{
    // exec() blocks until the window closes, so zmieniono() reports every change made while it was
    // open.
    KierowcaForm okno(parent);
    okno.exec();
    return okno.zmieniono();
}

} // namespace dictionaries
