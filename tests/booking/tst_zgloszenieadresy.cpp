// The booking window's addresses on the shipped gazetteer: the place search and the place list
// of a side with the coordinates they store, a place that cannot be found, the client's home
// address, an edited booking's stored places, the address history and the road distance.

#include "ZgloszenieTestSupport.h"

#include "booking/Historia.h"
#include "map/MapaPomoc.h"

#include <algorithm>

#include <QTableWidget>

#include <cmath>

using namespace zgltest;
using booking::ZgloszenieForm;

namespace
{

// The entry texts the gazetteer gives for the searches "Kraków" and "Warszawa"; the tests compare
// list rows, the chosen place and the stored Lokalizacja columns against them.
const QString kKrakow = QStringLiteral("Kraków, Polska");
const QString kWarszawa = QStringLiteral("Warszawa, Polska");

// A booking of the client from Warszawa to Kraków with their places.
int dodajZgloszenie(int klient, int kraj1, int rejon1, const QString &miasto1, const QString &miejsce1,
                    const QString &tel1, int kraj2, int rejon2, const QString &miasto2,
                    const QVariant &miejsce2)
{
    // Writes the booking straight into the table without the window, so that an edit or the
    // history has rows to read. The column names and the values pair up by position, so a new
    // column needs its value at the same place. The date, both streets and the costs 200 and 50
    // are fixed; the towns, places, phone, countries and regions come from the caller. The new
    // row's ID is returned for otworz(id).
    return core::insertRow(
        core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
        {QStringLiteral("IDP"), QStringLiteral("Co"), QStringLiteral("Ilosc"), QStringLiteral("Data"),
         QStringLiteral("Kraj1"), QStringLiteral("Rejon1"), QStringLiteral("Miejscowosc1"),
         QStringLiteral("Lokalizacja1"), QStringLiteral("1Telefon1"), QStringLiteral("Ulica1"),
         QStringLiteral("Kraj2"), QStringLiteral("Rejon2"), QStringLiteral("Miejscowosc2"),
         QStringLiteral("Lokalizacja2"), QStringLiteral("Ulica2"), QStringLiteral("Koszt"),
         QStringLiteral("KosztEU")},
        {klient, QStringLiteral("O"), 1, QStringLiteral("2027-03-01"), kraj1, rejon1, miasto1,
         miejsce1, tel1, QStringLiteral("Marszałkowska"), kraj2, rejon2, miasto2, miejsce2,
         QStringLiteral("Marszałkowska"), 200, 50});
}

// True only when coordinates exist and each axis is within 0.05, x being longitude and y latitude.
// For example, 19.97 against 19.94 differs by 0.03 and passes, while 20.00 fails. An empty
// optional is never near, so a place without coordinates fails every check.
bool blisko(const std::optional<QPointF> &p, double x, double y)
{
    return p && std::abs(p->x() - x) < 0.05 && std::abs(p->y() - y) < 0.05;
}

} // namespace

class TestZgloszenieAdresy : public QObject
{
    Q_OBJECT

private slots:
    void bezMapyNieSzuka();
    void miejscaZnalezioneIZapisane();
    void nieznaleziono();
    void enterSzukaIWybiera();
    void adresZamieszkania();
    void adresZamieszkaniaSpozaWynikow();
    void poprawaWybieraZapisane();
    void historia();
    void historiaBezZgloszen();
    void historiaZamknietaBezWyboru();
    void wyznaczTrase();
    void miejsceZMapy();
};

// Okno without true has no map data. The start side's search button must refuse with the map
// message and must leave the candidate list empty.
void TestZgloszenieAdresy::bezMapyNieSzuka()
{
    Okno o;
    ZgloszenieForm *z = o.otworz();
    o.wybierz(1, QStringLiteral("Poland"), QStringLiteral("Małopolska"));
    z->XPText4->setText(QStringLiteral("Kraków"));
    z->Image4->click();
    QCOMPARE(o.host().messageTexts(),
             QStringList{QStringLiteral("Nie wykryto danych mapy.\r\rKolveraMap nie może wskazać "
                                        "lokalizacji na mapie!")});
    QCOMPARE(z->XPList1->count(), 0);
    // Enter in the start town does nothing without the map; in the stop town it reports it.
    o.host().messages.clear();
    // Enter in the start town stays silent, while Enter in the stop town reports the missing map
    // once; the two sides behave differently here.
    QTest::keyClick(z->XPText4, Qt::Key_Return);
    QVERIFY(o.host().messages.isEmpty());
    QTest::keyClick(z->XPText8, Qt::Key_Return);
    QCOMPARE(o.host().messages.size(), 1);
}

void TestZgloszenieAdresy::miejscaZnalezioneIZapisane()
{
    // Okno(true) loads the map. The start town is not typed here; the search still returns Kraków,
    // so it comes from wypelnijOsoby.
    Okno o(true);
    ZgloszenieForm *z = o.otworz();
    o.wypelnijOsoby(1);
    o.wybierz(2, QStringLiteral("Poland"), QStringLiteral("Małopolska"));
    z->XPText8->setText(QStringLiteral("Warszawa"));
    z->Image4->click();
    z->Image5->click();
    QVERIFY(o.host().messages.isEmpty());
    QCOMPARE(z->XPList1->item(0)->text(), kKrakow);
    QCOMPARE(z->XPList2->item(0)->text(), kWarszawa);
    // A new booking's candidates start unselected: the save asks and preselects the first.
    QVERIFY(z->XPList1->selectedItems().isEmpty());
    QVERIFY(!z->Wspolrzedne1);
    // The first save is refused because nothing is selected, and it selects the first start
    // candidate with its coordinates. The second save does the same for the stop side. Only the
    // third save writes the row, so liczbaZgloszen stays 0 until then.
    z->Command1->click();
    QCOMPARE(o.host().messageTexts(),
             QStringList{QStringLiteral("Nie wskazano lokalizacji - Popraw!")});
    QCOMPARE(z->wybraneMiejsce(1), kKrakow);
    QVERIFY(blisko(z->Wspolrzedne1, 19.94, 50.06));
    // The map state keeps the coordinates as float, so the window's double is narrowed before the
    // exact comparison.
    QCOMPARE(map::mapState().WspolrzedneZgloszenia[1][1], float(z->Wspolrzedne1->x()));
    QCOMPARE(liczbaZgloszen(), 0);
    o.host().messages.clear();
    z->Command1->click();
    QCOMPARE(z->wybraneMiejsce(2), kWarszawa);
    QCOMPARE(liczbaZgloszen(), 0);
    o.host().messages.clear();
    z->Command1->click();
    QVERIFY2(o.host().messages.isEmpty(), qPrintable(o.host().messageTexts().join('|')));
    QCOMPARE(liczbaZgloszen(), 1);
    const int id = o.ostatnie();
    QCOMPARE(o.kolumna(QStringLiteral("Lokalizacja1"), id).toString(), kKrakow);
    QCOMPARE(o.kolumna(QStringLiteral("Lokalizacja2"), id).toString(), kWarszawa);
    QVERIFY(std::abs(o.kolumna(QStringLiteral("Lx1"), id).toDouble() - 19.94) < 0.05);
    QVERIFY(std::abs(o.kolumna(QStringLiteral("Ly1"), id).toDouble() - 50.06) < 0.05);
    QVERIFY(std::abs(o.kolumna(QStringLiteral("Lx2"), id).toDouble() - 21.01) < 0.05);
    QVERIFY(std::abs(o.kolumna(QStringLiteral("Ly2"), id).toDouble() - 52.23) < 0.05);
    // The save worked out the distance, which is not stored.
    QVERIFY(!z->XPText26->text().isEmpty());
}

void TestZgloszenieAdresy::nieznaleziono()
{
    Okno o(true);
    ZgloszenieForm *z = o.otworz();
    o.wypelnijOsoby(1);
    z->Image4->click();
    // Selecting a row looks up that place's coordinates; the unknown-town check below relies on
    // Kraków being selected first.
    z->XPList1->setCurrentRow(0);
    QVERIFY(blisko(z->Wspolrzedne1, 19.94, 50.06));

    // A town the map does not know: the message, the list as it was.
    z->XPText4->setText(QStringLiteral("Xyzzyville"));
    z->Image4->click();
    QCOMPARE(o.host().messageTexts(), QStringList{QStringLiteral("Brak lokalizacji na mapie")});
    QCOMPARE(z->wybraneMiejsce(1), kKrakow);

    // A place the map cannot locate replaces the earlier place's coordinates by none.
    o.host().messages.clear();
    // The inserted entry is not in the gazetteer, so selecting it must clear both the window's
    // coordinates and the map state's slot to 0. Keeping Kraków's coordinates there would store a
    // wrong point.
    z->XPList1->insertItem(0, QStringLiteral("Nigdzie, Atlantyda"));
    z->XPList1->setCurrentRow(0);
    QCOMPARE(o.host().messageTexts(),
             QStringList{QStringLiteral("Nie potrafię wskazać lokalizacji.\rNigdzie, Atlantyda")});
    QVERIFY(!z->Wspolrzedne1);
    QCOMPARE(map::mapState().WspolrzedneZgloszenia[1][1], 0.0f);

    // The stop side found; the start side is stored with its text and no coordinates.
    o.wybierz(2, QStringLiteral("Poland"), QStringLiteral("Małopolska"));
    z->XPText8->setText(QStringLiteral("Warszawa"));
    z->Image5->click();
    z->XPList2->setCurrentRow(0);
    o.host().messages.clear();
    z->Command1->click();
    QCOMPARE(liczbaZgloszen(), 1);
    const int id = o.ostatnie();
    QCOMPARE(o.kolumna(QStringLiteral("Lokalizacja1"), id).toString(),
             QStringLiteral("Nigdzie, Atlantyda"));
    // The unlocatable start place is stored by its text alone: Lx1 and Ly1 stay Null while the
    // found stop side gets Lx2.
    QVERIFY(o.kolumna(QStringLiteral("Lx1"), id).isNull());
    QVERIFY(o.kolumna(QStringLiteral("Ly1"), id).isNull());
    QVERIFY(!o.kolumna(QStringLiteral("Lx2"), id).isNull());
}

void TestZgloszenieAdresy::enterSzukaIWybiera()
{
    Okno o(true);
    ZgloszenieForm *z = o.otworz();
    o.wybierz(1, QStringLiteral("Poland"), QStringLiteral("Małopolska"));
    z->XPText4->setText(QStringLiteral("Kraków"));
    // Enter searches and also selects the first candidate, unlike the button, which leaves the
    // list unselected. It also sets the map's side to 1.
    QTest::keyClick(z->XPText4, Qt::Key_Return);
    QCOMPARE(z->wybraneMiejsce(1), kKrakow);
    QVERIFY(blisko(z->Wspolrzedne1, 19.94, 50.06));
    QCOMPARE(map::mapState().KtoraLokalizacja, 1);
    // Double-click copies the town of the entry.
    z->XPText4->setText(QStringLiteral("x"));
    // The double-click copies the town into the town box over the "x" typed before it; here that
    // is "Kraków" from "Kraków, Polska".
    z->Lista_DblClick(1);
    QCOMPARE(z->XPText4->text(), QStringLiteral("Kraków"));
    // The list with the focus writes in red and takes the side of the map's choice.
    z->Lista_GotFocus(2);
    QCOMPARE(map::mapState().KtoraLokalizacja, 2);
    QCOMPARE(z->XPList2->palette().color(QPalette::Text), QColor(255, 0, 0));
    QVERIFY(z->XPList1->palette().color(QPalette::Text) != QColor(255, 0, 0));
}

void TestZgloszenieAdresy::adresZamieszkania()
{
    Okno o(true);
    // The client's stored place must equal a gazetteer entry, so the home address selects it among
    // the search results.
    QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Klienci SET Lokalizacja=? WHERE ID=?"),
                    {kKrakow, o.klient}));
    ZgloszenieForm *z = o.otworz();
    o.rodzaj(0);
    // The start side's home-address button fills the country, region, postcode, town, street,
    // number and both phones. It also selects the place and prices the start region, giving 100 in
    // CenyStart and the suggestion.
    z->Image2->click();
    QVERIFY2(o.host().messages.isEmpty(), qPrintable(o.host().messageTexts().join('|')));
    QCOMPARE(z->XPCombo1->currentText(), QStringLiteral("Poland"));
    QCOMPARE(z->XPCombo4->currentText(), QStringLiteral("Małopolska"));
    QCOMPARE(z->XPText3->text(), QStringLiteral("31-001"));
    QCOMPARE(z->XPText4->text(), QStringLiteral("Kraków"));
    QCOMPARE(z->XPText19->text(), QStringLiteral("2"));
    QCOMPARE(z->XPText5->text(), QStringLiteral("Floriańska"));
    QCOMPARE(z->XPText6->text(), QStringLiteral("5"));
    QCOMPARE(z->XPText27->text(), QStringLiteral("+48600100200"));
    QCOMPARE(z->XPText28->text(), QStringLiteral("+48500500500"));
    QCOMPARE(z->wybraneMiejsce(1), kKrakow);
    QVERIFY(blisko(z->Wspolrzedne1, 19.94, 50.06));
    QCOMPARE(z->CenyStart[0], 100.0f);
    QCOMPARE(z->XPText16->text(), QStringLiteral("100,00"));

    // Without the map the place list is left alone.
    mainwindow::mainState().MapaAktywna = false;
    z->Image3->click();
    QCOMPARE(z->XPText8->text(), QStringLiteral("Kraków"));
    QCOMPARE(z->XPCombo5->currentText(), QStringLiteral("Małopolska"));
    QCOMPARE(z->XPList2->count(), 0);
    QCOMPARE(z->XPText16->text(), QStringLiteral("200,00"));
}

void TestZgloszenieAdresy::adresZamieszkaniaSpozaWynikow()
{
    Okno o(true);
    // A place picked on the map is stored as its name with "[latitude longitude]" in comma
    // decimals. The parsed coordinates below show latitude coming first: y 50.02, x 19.99.
    const QString zMapy = QStringLiteral("Kraków, [50,02000 19,99000]");
    QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Klienci SET Lokalizacja=? WHERE ID=?"),
                    {zMapy, o.klient}));
    ZgloszenieForm *z = o.otworz();
    z->Image3->click();
    // The stored place goes first, selected, the candidates after it in their order.
    QCOMPARE(z->XPList2->item(0)->text(), zMapy);
    QCOMPARE(z->XPList2->item(1)->text(), kKrakow);
    QCOMPARE(map::mapState().WynikiSzukania.value(1), zMapy);
    QCOMPARE(z->wybraneMiejsce(2), zMapy);
    QVERIFY(blisko(z->Wspolrzedne2, 19.99, 50.02));
}

void TestZgloszenieAdresy::poprawaWybieraZapisane()
{
    Okno o(true);
    // The start place among the candidates, the stop place not.
    const QString zMapy = QStringLiteral("Warszawa, [52,20000 21,00000]");
    // The start place is a gazetteer entry and the stop place a map pick, so one opening tests
    // both ways of restoring a stored choice.
    const int id = dodajZgloszenie(o.klient, 1, o.malopolska, QStringLiteral("Kraków"), kKrakow,
                                   QString(), 1, o.malopolska, QStringLiteral("Warszawa"), zMapy);
    ZgloszenieForm *z = o.otworz(id);
    QCOMPARE(z->wybraneMiejsce(1), kKrakow);
    QCOMPARE(z->wybraneMiejsce(2), zMapy);
    QCOMPARE(z->XPList2->item(1)->text(), kWarszawa);
    QVERIFY(blisko(z->Wspolrzedne1, 19.94, 50.06));
    QVERIFY(blisko(z->Wspolrzedne2, 21.0, 52.2));
    // The form is deleted before the row is changed, so the second otworz builds a fresh window
    // from the database.
    delete z;

    // No stored place: the first candidate.
    QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Zgloszenia SET Lokalizacja2=NULL WHERE ID=?"), {id}));
    z = o.otworz(id);
    QCOMPARE(z->wybraneMiejsce(2), kWarszawa);
}

void TestZgloszenieAdresy::historia()
{
    Okno o(true);
    // Two bookings share the start address Warszawa with different phones, so the history has to
    // merge duplicate addresses. The grid ends with just München and Warszawa, and the phone shown
    // is the one read first.
    dodajZgloszenie(o.klient, 1, o.malopolska, QStringLiteral("Warszawa"), kWarszawa,
                    QStringLiteral("+48111"), o.niemcy, o.bawaria, QStringLiteral("München"),
                    QStringLiteral("München, Bayern, Deutschland"));
    // The same start address again with another phone: the first read stays.
    dodajZgloszenie(o.klient, 1, o.malopolska, QStringLiteral("Warszawa"), kWarszawa,
                    QStringLiteral("+48222"), 1, o.malopolska, QStringLiteral("Warszawa"),
                    kWarszawa);
    ZgloszenieForm *z = o.otworz();
    o.rodzaj(0);
    QStringList miasta;
    // The hook replaces the modal run of the dialog, so the lambda acts on the open Historia and
    // must end it itself, here by double-clicking the grid.
    booking::bookingState().pokazModalnie = [&](QDialog &d) {
        auto &h = static_cast<booking::Historia &>(d);
        for (int r = 0; r < h.Grid1->rowCount(); ++r)
            miasta << h.Grid1->item(r, 0)->text() + QLatin1Char(' ') + h.Grid1->item(r, 3)->text();
        // Type-ahead on the town: "war" finds Warszawa in any letter case.
        h.XPText1[3]->setText(QStringLiteral("war"));
        QCOMPARE(h.Grid1->item(h.Grid1->currentRow(), 3)->text(), QStringLiteral("Warszawa"));
        // A prefix with no match leaves the current row where the last match put it.
        h.XPText1[3]->setText(QStringLiteral("xyz"));
        QCOMPARE(h.Grid1->item(h.Grid1->currentRow(), 3)->text(), QStringLiteral("Warszawa"));
        // The selection covers columns 1 to the last of the current row, never "Lp"; also
        // after a click on the "Lp" cell.
        const auto zaznaczenie = [&h] {
            QList<int> kolumny;
            for (const QModelIndex &i : h.Grid1->selectionModel()->selectedIndexes()) {
                if (i.row() != h.Grid1->currentRow())
                    return QList<int>{-1};
                kolumny << i.column();
            }
            std::sort(kolumny.begin(), kolumny.end());
            return kolumny;
        };
        QList<int> oczekiwane;
        for (int c = 1; c < h.Grid1->columnCount(); ++c)
            oczekiwane << c;
        QCOMPARE(zaznaczenie(), oczekiwane);
        // The dialog is shown so that visualRect gives real geometry for the mouse click on the
        // "Lp" cell.
        h.show();
        const QRect lp = h.Grid1->visualRect(h.Grid1->model()->index(0, 0));
        QTest::mouseClick(h.Grid1->viewport(), Qt::LeftButton, {}, lp.center());
        QCOMPARE(h.Grid1->currentRow(), 0);
        QCOMPARE(zaznaczenie(), oczekiwane);
        h.XPText1[3]->setText(QStringLiteral("war"));
        QCOMPARE(zaznaczenie(), oczekiwane);
        h.Grid1_DblClick();
    };
    // This history button fills the stop side: country, region, town, street and phone, with the
    // place selected and the stop prices read.
    z->Image8->click();
    // By country name: Niemcy before Poland.
    QCOMPARE(miasta, (QStringList{QStringLiteral("1 München"), QStringLiteral("2 Warszawa")}));
    QCOMPARE(core::state().WynikOK, -1);
    QCOMPARE(z->XPCombo3->currentText(), QStringLiteral("Poland"));
    QCOMPARE(z->XPCombo5->currentText(), QStringLiteral("Małopolska"));
    QCOMPARE(z->XPText8->text(), QStringLiteral("Warszawa"));
    QCOMPARE(z->XPText9->text(), QStringLiteral("Marszałkowska"));
    QCOMPARE(z->XPText29->text(), QStringLiteral("+48111"));
    QCOMPARE(z->wybraneMiejsce(2), kWarszawa);
    QVERIFY(blisko(z->Wspolrzedne2, 21.01, 52.23));
    QCOMPARE(z->CenyStop[0], 100.0f);

    // A row whose place the new search does not return: first in the list, selected; a place
    // that cannot be located carries no coordinates of the place before.
    booking::bookingState().pokazModalnie = [](QDialog &d) {
        auto &h = static_cast<booking::Historia &>(d);
        h.Grid1->setCurrentCell(0, 1);
        h.Grid1_DblClick();
    };
    o.host().messages.clear();
    z->Image8->click();
    QCOMPARE(z->XPCombo3->currentText(), QStringLiteral("Niemcy"));
    QCOMPARE(z->XPCombo5->currentText(), QStringLiteral("Bawaria"));
    QCOMPARE(z->XPText8->text(), QStringLiteral("München"));
    QCOMPARE(z->XPList2->item(0)->text(), QStringLiteral("München, Bayern, Deutschland"));
    QCOMPARE(z->wybraneMiejsce(2), QStringLiteral("München, Bayern, Deutschland"));
}

void TestZgloszenieAdresy::historiaBezZgloszen()
{
    Okno o(true);
    ZgloszenieForm *z = o.otworz();
    bool pokazane = false;
    // The hook would only record a showing; the dialog must not open when the client has no
    // bookings.
    booking::bookingState().pokazModalnie = [&](QDialog &) { pokazane = true; };
    z->Image7->click();
    QVERIFY(!pokazane);
    QCOMPARE(o.host().messageTexts(),
             QStringList{QStringLiteral("Brak historii dla zaznaczonego klienta - Przerywam !")});
    QCOMPARE(core::state().WynikOK, 0);
}

void TestZgloszenieAdresy::historiaZamknietaBezWyboru()
{
    Okno o(true);
    dodajZgloszenie(o.klient, 1, o.malopolska, QStringLiteral("Warszawa"), kWarszawa, QString(),
                    1, o.malopolska, QStringLiteral("Warszawa"), kWarszawa);
    ZgloszenieForm *z = o.otworz();
    int wiersze = 0;
    booking::bookingState().pokazModalnie = [&](QDialog &d) {
        // Reading the rows and rejecting closes the dialog without a choice, so the start side
        // must stay empty and no message may appear.
        wiersze = static_cast<booking::Historia &>(d).Grid1->rowCount();
        d.reject();
    };
    z->Image7->click();
    QCOMPARE(wiersze, 1); // start and stop sides alike
    QCOMPARE(z->XPText4->text(), QString());
    QCOMPARE(z->XPCombo1->currentIndex(), -1);
    QVERIFY(o.host().messages.isEmpty());
}

void TestZgloszenieAdresy::wyznaczTrase()
{
    Okno o(true);
    ZgloszenieForm *z = o.otworz();
    // A route needs both places selected. Each missing side stops the calculation with its own
    // message and leaves the distance box empty.
    z->XPButton1->click();
    QCOMPARE(o.host().messageTexts(),
             QStringList{QStringLiteral("Wskaż lokalizację wyjściową - Przerywam !")});
    QCOMPARE(o.host().messages.first().alignment, 0);
    o.wybierz(1, QStringLiteral("Poland"), QStringLiteral("Małopolska"));
    z->XPText4->setText(QStringLiteral("Kraków"));
    z->Image4->click();
    // Only a selected start place counts for the route, not a mere search, so the row is set
    // before the next attempt.
    z->XPList1->setCurrentRow(0);
    o.host().messages.clear();
    z->XPButton1->click();
    QCOMPARE(o.host().messageTexts(),
             QStringList{QStringLiteral("Wskaż lokalizację docelową - Przerywam !")});
    QCOMPARE(z->XPText26->text(), QString());

    o.wybierz(2, QStringLiteral("Poland"), QStringLiteral("Małopolska"));
    z->XPText8->setText(QStringLiteral("Warszawa"));
    z->Image5->click();
    z->XPList2->setCurrentRow(0);
    o.host().messages.clear();
    z->XPButton1->click();
    QVERIFY(o.host().messages.isEmpty());
    // The map's road figure, rounded up to the next ten kilometres; without a road network in
    // the map folder it is an estimate and says so.
    const QString km = z->XPText26->text();
    // The window's text must match the map helper's own calculation for the same two places.
    QCOMPARE(km, map::ObliczOdleglosc(kKrakow, kWarszawa));
    QVERIFY2(km.startsWith(QStringLiteral("ok. ")), qPrintable(km));
    // Drops the 4-character "ok. " prefix and the group spaces before the figure is parsed, so
    // "ok. 3 00" would read as 300. The range and the multiple of ten check the rounding without
    // fixing one figure.
    const int n = km.mid(4).remove(QLatin1Char(' ')).toInt();
    QVERIFY2(n > 250 && n < 450 && n % 10 == 0, qPrintable(km));
}

void TestZgloszenieAdresy::miejsceZMapy()
{
    Okno o(true);
    ZgloszenieForm *z = o.otworz();
    // The map's side chooses which address a picked point fills; with 2 it fills the stop side.
    map::mapState().KtoraLokalizacja = 2;
    // The arguments are the name, latitude and longitude. The stored text repeats them with five
    // comma decimals, and the coordinates keep longitude as x.
    z->miejsceZMapy(QStringLiteral("Wieliczka"), 49.98718, 20.06107);
    QCOMPARE(z->XPText8->text(), QStringLiteral("Wieliczka"));
    QCOMPARE(z->wybraneMiejsce(2), QStringLiteral("Wieliczka, [49,98718 20,06107]"));
    QVERIFY(blisko(z->Wspolrzedne2, 20.06, 49.99));
    QVERIFY(z->XPList1->selectedItems().isEmpty());
}

// QTEST_MAIN runs the slots in their declared order. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestZgloszenieAdresy)
#include "tst_zgloszenieadresy.moc"
