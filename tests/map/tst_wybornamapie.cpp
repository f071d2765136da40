// Picking on the map: the quantities and caption of a picked booking, where a panel opens beside
// the pointer, and what a pick does in each map mode, with the real map window over the shipped
// map data and a list on the map that records what the pick asked of it.

#include "MapaFormTestSupport.h"

#include "core/Database.h"
#include "core/Twips.h"
#include "map/MapaPomoc.h"
#include "map/ListaNaMapie.h"
#include "map/Map.h"
#include "map/MapObjects.h"
#include "map/Route.h"
#include "map/WyborNaMapie.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace
{

// A list on the map that records the pick's requests.
class ListaTestowa : public map::ListaNaMapie
{
public:
    // Booking IDs of the list's rows in row order, so row 1 is the first entry, as idWiersza reads
    // them.
    QVector<int> ids;
    // Every request the pick makes of the list, in call order, as short strings that the tests
    // compare whole.
    QStringList wywolania;
    // Vehicle choices handed back by pojazdyZMiejscem; the manual panel's list is expected to copy
    // its entries.
    QComboBox pojazdy;
    int wybrany = 0;
    bool zDnia = false;

    int liczbaWierszy() const override { return int(ids.size()); }
    // Rows are counted from 1, and any row outside 1..size gives 0 (row 3 with two IDs, for
    // example), which the pick treats as a row that no longer exists.
    int idWiersza(int w) const override { return w >= 1 && w <= ids.size() ? ids[w - 1] : 0; }
    bool zBazyDnia() const override { return zDnia; }
    void wybierzWiersz(int w) override
    {
        wybrany = w;
        wywolania << QStringLiteral("wiersz %1").arg(w);
    }
    int wybranyWiersz() const override { return wybrany; }
    void pokazStrone() override { wywolania << QStringLiteral("strona"); }
    // Logs the booking kind and group it was asked for, such as "pojazdy P A" for a parcel booking
    // of group A, and always returns the same combo.
    const QComboBox *pojazdyZMiejscem(const QString &co, const QVariant &grupa) override
    {
        wywolania << QStringLiteral("pojazdy %1 %2").arg(co, grupa.toString());
        return &pojazdy;
    }
    std::optional<map::WierszNaLiscie> wierszListy(int w) const override
    {
        // A row without a booking has no shown row, so the caller gets nullopt instead of a
        // record.
        if (idWiersza(w) <= 0)
            return std::nullopt;
        // Fixed date with the remaining fields zeroed; of this record the tests only check the id.
        return map::WierszNaLiscie{idWiersza(w), QStringLiteral("2025-03-10"), 0, 0, 0};
    }
    bool przydziel(const map::WierszNaLiscie &pokazany, const QString &wpis) override
    {
        // Always succeeds, so a test sees the panel close as it would after a real assignment.
        wywolania << QStringLiteral("przydziel %1").arg(wpis);
        // Keeps the id of the shown row it was given, which lets a test check which booking the
        // assignment named.
        przydzielone = pokazany.id;
        return true;
    }
    int przydzielone = 0; // the booking the last assignment was for
};

// Builds the settings record that the pick reads its counting rules from: B2P, Z2P and P2P as
// given, MapPoint fixed at 2, each as an Int field.
QSqlRecord ustawienia(int b2p, int z2p, int p2p)
{
    QSqlRecord rec;
    const std::pair<const char *, QVariant> pola[] = {
        {"MapPoint", 2}, {"B2P", b2p}, {"Z2P", z2p}, {"P2P", p2p}};
    for (const auto &[nazwa, wartosc] : pola) {
        QSqlField f(QLatin1String(nazwa), QMetaType(QMetaType::Int));
        f.setValue(wartosc);
        rec.append(f);
    }
    return rec;
}

class WyborFixture : public MapaFixture
{
public:
    map::MapaForm *okno = nullptr;
    QTableWidget grid;
    ListaTestowa lista;
    int krakow = 0, gdansk = 0;

    // Opens the database and loads the map window, then sets up two bookings with pushpins; it
    // returns false if any step fails, so QVERIFY stops the test.
    bool przygotuj()
    {
        if (!env.openMainDatabase() || !(okno = load()))
            return false;
        // Settings 1, 0, 2 are the first ilosci row, so the Kraków booking reads "x 3 + B x 1" and
        // the Gdańsk one "x 2 + DP x 2".
        mainwindow::mainState().RsUstawienia = ustawienia(1, 0, 2);
        // Inserts one booking of kind co and returns its new id; every booking shares group "A",
        // the second location "Berlin" and the coordinates 19.5, 50.5, which the mode-dependent
        // checks rely on.
        auto zgl = [](const QString &co, int ilosc, int db, const QString &miejsce) {
            return core::insertRow(core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
                                   {QStringLiteral("Co"), QStringLiteral("Ilosc"),
                                    QStringLiteral("IloscDB"), QStringLiteral("A"),
                                    QStringLiteral("Lokalizacja1"), QStringLiteral("Lokalizacja2"),
                                    QStringLiteral("Lx1"), QStringLiteral("Ly1")},
                                   {co, ilosc, db, QStringLiteral("A"), miejsce,
                                    QStringLiteral("Berlin"), 19.5, 50.5});
        };
        krakow = zgl(QStringLiteral("O"), 3, 1, QStringLiteral("Kraków, Polska"));
        gdansk = zgl(QStringLiteral("P"), 2, 1, QStringLiteral("Gdańsk, Polska"));
        // Row 1 is the Kraków booking (persons) and row 2 is the Gdańsk one (parcels).
        lista.ids = {krakow, gdansk};
        // An empty entry comes first, then two vehicles; the panels are checked against these
        // three texts.
        lista.pojazdy.addItems({QString(), QStringLiteral("(A) KR 1"), QStringLiteral("WX 3")});
        // The notes start with the row number, " 1 Kraków" and " 2 Gdańsk", which is how a picked
        // pushpin is tied to its list row.
        map::DodajPinezke(QStringLiteral("Kraków, Polska"), true, false, QStringLiteral(" 1 Kraków"),
                          QStringLiteral("O"));
        map::DodajPinezke(QStringLiteral("Gdańsk, Polska"), false, false,
                          QStringLiteral(" 2 Gdańsk"), QStringLiteral("OP"));
        // The window is shown so that isVisible can report true for its panels.
        okno->show();
        return krakow > 0 && gdansk > 0;
    }

    // Links the grid, the recording list and the map mode; bezListy shows that in mode 0, or with
    // no grid, a pick does nothing.
    void naMapie(int tryb)
    {
        mainwindow::mainState().GridMapy = &grid;
        map::mapState().RsMapa = &lista;
        map::mapState().TrybMapy = tryb;
    }

    // Pushpins are counted from 1 in the order of the pushpin data set; once a pushpin leaves the
    // map, the later ones move down.
    map::MapPushpin *pinezka(int i)
    {
        return okno->MP->ActiveMap()
            ->DataSets()
            ->itemNamed(QLatin1String(map::MapDataSets::kMyPushpins))
            ->pushpins()
            .at(i - 1);
    }
    map::MapWaypoint *przystanek(int i)
    {
        return okno->MP->ActiveMap()->Route()->Waypoints()->Item(i);
    }
    // Calls the window's selection handler directly, as a click on the map would.
    void wybierz(const map::MapSelection &s) { okno->MP_SelectionChange(s); }

    QStringList wpisyListy() const
    {
        QStringList l;
        for (int i = 0; i < okno->XPList1->count(); ++i)
            l << okno->XPList1->item(i)->text();
        return l;
    }
    // Which panels are open: "1", "2", "3".
    QString panele() const
    {
        // An empty string means no panel is open; "2" means only the manual panel is.
        QString s;
        if (okno->Picture1->isVisible())
            s += QLatin1Char('1');
        if (okno->Picture2->isVisible())
            s += QLatin1Char('2');
        if (okno->Picture3->isVisible())
            s += QLatin1Char('3');
        return s;
    }
};

} // namespace

class TestWyborNaMapie : public QObject
{
    Q_OBJECT

private slots:
    void ilosci_data();
    void ilosci();
    void polozenie_data();
    void polozenie();
    void bezListy_data();
    void bezListy();
    void pinezkaEtapu_data();
    void pinezkaEtapu();
    void przystanekEtapu_data();
    void przystanekEtapu();
    void listyPrzystankowIPaczki_data();
    void listyPrzystankowIPaczki();
    void numerPozaLista();
    void zamykanie();
    void tytulPoZamknieciuPanelu_data();
    void tytulPoZamknieciuPanelu();
};

void TestWyborNaMapie::ilosci_data()
{
    QTest::addColumn<QString>("co");
    QTest::addColumn<QVariant>("ilosc");
    QTest::addColumn<QVariant>("iloscDB");
    QTest::addColumn<QVariant>("iloscZ");
    QTest::addColumn<int>("b2p");
    QTest::addColumn<int>("z2p");
    QTest::addColumn<int>("p2p");
    QTest::addColumn<int>("miejsca");
    QTest::addColumn<int>("paczki");
    QTest::addColumn<QString>("opis");
    // A null QVariant stands for an empty database field.
    const QVariant nic;
    // Persons with B2P 1 and Z2P 0: units are 1 × IloscDB 1 + 0 × iloscZ = 1, and seats are Ilosc
    // 3.
    QTest::newRow("persons, luggage counted") << "O" << QVariant(3) << QVariant(1) << QVariant(1)
                                              << 1 << 0 << 2 << 3 << 1 << "x 3 + B x 1";
    // With Z2P 1 and B2P 0 the units come from the third count instead: 0 × 1 + 1 × 2 = 2.
    QTest::newRow("persons, animals counted") << "O" << QVariant(3) << QVariant(1) << QVariant(2)
                                              << 0 << 1 << 2 << 3 << 2 << "x 3 + B x 2";
    // Parcels: Ilosc gives 2 seats, and IloscDB 1 × P2P 2 gives 2 units after "DP".
    QTest::newRow("parcels") << "P" << QVariant(2) << QVariant(1) << nic << 0 << 0 << 2 << 2 << 2
                             << "x 2 + DP x 2";
    // With Ilosc 0, the 2 × 2 = 4 units become seats instead, and the caption drops the unit part
    // because no units remain.
    QTest::newRow("parcels without a count move over")
        << "P" << QVariant(0) << QVariant(2) << nic << 0 << 0 << 2 << 4 << 0 << "x 4";
    // A person booking keeps its 0 seats even when units are present: 1 × 2 + 1 × 1 = 3 units.
    QTest::newRow("a person never moves units over")
        << "O" << QVariant(0) << QVariant(2) << QVariant(1) << 1 << 1 << 2 << 0 << 3
        << "x 0 + B x 3";
    // All-null counts read as zero, and a caption with no units shows only "x 0".
    QTest::newRow("empty counts") << "O" << nic << nic << nic << 1 << 1 << 2 << 0 << 0 << "x 0";
}

void TestWyborNaMapie::ilosci()
{
    QFETCH(QString, co);
    QFETCH(QVariant, ilosc);
    QFETCH(QVariant, iloscDB);
    QFETCH(QVariant, iloscZ);
    QFETCH(int, b2p);
    QFETCH(int, z2p);
    QFETCH(int, p2p);
    const map::Ilosci w = map::ilosciZgloszenia(co, ilosc, iloscDB, iloscZ, b2p, z2p, p2p);
    QTEST(w.miejsca, "miejsca");
    QTEST(w.paczki, "paczki");
    QTEST(w.opis, "opis");
    // The booking counts as persons exactly when its kind is "O".
    QCOMPARE(w.osoby, co == QLatin1String("O"));
}

void TestWyborNaMapie::polozenie_data()
{
    using map::RodzajPanelu;
    QTest::addColumn<int>("ktory");
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<QPoint>("mysz");
    QTest::addColumn<QPoint>("wynik");
    // Map bottom at 6000 twips, window 9000 x 7000.
    const QSize p2(2265, 2925), p1(465, 1065), p3(3405, 1545);
    const int K = int(RodzajPanelu::Kolejnosc), R = int(RodzajPanelu::Przydzial),
              P = int(RodzajPanelu::Planowanie);
    // The panel goes 300 twips right of the pointer and 960 below it: (1000 + 300, 1000 + 960).
    QTest::newRow("beside the pointer") << R << p2 << QPoint(1000, 1000) << QPoint(1300, 1960);
    // -600 + 300 = -300 is clamped to the window's left edge, 0.
    QTest::newRow("left clamp") << K << p1 << QPoint(-600, 100) << QPoint(0, 1060);
    // Manual panel: its bottom may pass the map's by 960 twips; one more and it comes up.
    QTest::newRow("bottom margin kept") << R << p2 << QPoint(0, 6000 + 960 - 2925 - 960)
                                        << QPoint(300, 6000 - 2925 + 960);
    // One twip lower, the bottom would be 6961, so the panel moves up to 150 twips above the map
    // bottom: 6000 - 2925 - 150.
    QTest::newRow("bottom margin passed") << R << p2 << QPoint(0, 6000 + 960 - 2925 - 959)
                                          << QPoint(300, 6000 - 2925 - 150);
    // Stop order panel: it keeps 960 twips above the map's bottom.
    QTest::newRow("order panel bottom") << K << p1 << QPoint(0, 6000 - 960 - 1065 - 959)
                                        << QPoint(300, 6000 - 1065 - 150);
    // Pointer y 3015 gives a bottom of 5040, right on the limit, so the panel stays at 3975.
    QTest::newRow("order panel above") << K << p1 << QPoint(0, 6000 - 960 - 1065 - 960)
                                       << QPoint(300, 6000 - 960 - 1065);
    // Right edge: the small panels only when their left edge is beyond the window; the
    // automatic panel as soon as its right edge passes it.
    QTest::newRow("manual panel reaches past") << R << p2 << QPoint(8700, 0) << QPoint(9000, 960);
    // 8701 + 300 = 9001 is beyond the window, so the panel is placed with its right edge on the
    // window edge.
    QTest::newRow("manual panel beyond") << R << p2 << QPoint(8701, 0)
                                         << QPoint(9000 - 2265, 960);
    QTest::newRow("order panel beyond") << K << p1 << QPoint(8701, 0) << QPoint(9000 - 465, 960);
    // 5295 + 300 + 3405 ends exactly at 9000, so the offset place is kept, and here it equals the
    // right-aligned place.
    QTest::newRow("automatic panel fits") << P << p3 << QPoint(9000 - 3405 - 300, 0)
                                          << QPoint(9000 - 3405, 960);
    // One twip further, the right edge would pass 9000, so the panel is right-aligned at 5595.
    QTest::newRow("automatic panel passes") << P << p3 << QPoint(9000 - 3405 - 299, 0)
                                            << QPoint(9000 - 3405, 960);
    QTest::newRow("automatic panel far right") << P << p3 << QPoint(7000, 0)
                                               << QPoint(9000 - 3405, 960);
    // Top: never above the window, never below its height.
    QTest::newRow("top clamp") << R << p2 << QPoint(0, -5000) << QPoint(300, 0);
}

void TestWyborNaMapie::polozenie()
{
    QFETCH(int, ktory);
    QFETCH(QSize, panel);
    QFETCH(QPoint, mysz);
    // The map bottom of 6000 twips and the 9000 × 7000 window match the figures in the data rows.
    QTEST(map::polozeniePanelu(map::RodzajPanelu(ktory), panel, mysz, 6000, QSize(9000, 7000)),
          "wynik");
}

void TestWyborNaMapie::bezListy_data()
{
    QTest::addColumn<bool>("zGridem");
    QTest::addColumn<int>("tryb");
    QTest::newRow("mode 0") << true << 0;
    QTest::newRow("no list linked") << false << 1;
}

void TestWyborNaMapie::bezListy()
{
    QFETCH(bool, zGridem);
    QFETCH(int, tryb);
    WyborFixture f;
    QVERIFY(f.przygotuj());
    f.naMapie(tryb);
    if (!zGridem)
        mainwindow::mainState().GridMapy = nullptr;
    // Panels are opened first, so the checks below prove that an ignored pick still closes them.
    f.okno->Picture1->show();
    f.okno->Picture3->show();
    f.wybierz(map::MapSelection::ofPushpin(f.pinezka(1)));
    QCOMPARE(f.panele(), QString());
    f.okno->Picture2->show();
    f.wybierz(map::MapSelection::ofWaypoint(f.przystanek(1)));
    QCOMPARE(f.panele(), QString());
    // Neither pick reached the list, and the automatic switch stays enabled.
    QVERIFY(f.lista.wywolania.isEmpty());
    QVERIFY(f.okno->XPButton6->isEnabled());
}

void TestWyborNaMapie::pinezkaEtapu_data()
{
    QTest::addColumn<int>("tryb");
    QTest::addColumn<int>("automat");
    for (int tryb = 1; tryb <= 4; ++tryb)
        for (int automat : {0, 1})
            QTest::addRow("mode %d%s", tryb, automat ? " automatic" : "") << tryb << automat;
}

void TestWyborNaMapie::pinezkaEtapu()
{
    QFETCH(int, tryb);
    QFETCH(int, automat);
    WyborFixture f;
    QVERIFY(f.przygotuj());
    f.naMapie(tryb);
    f.okno->TrybAutomatyczny = automat;
    // Opening panel 1 beforehand shows that the pick closes it while it opens panel 2.
    f.okno->Picture1->show();
    f.wybierz(map::MapSelection::ofPushpin(f.pinezka(2)));
    // The page first, then the row; the vehicles for a parcel of group A.
    QCOMPARE(f.lista.wywolania,
             (QStringList{"strona", "wiersz 2", "pojazdy P A"}));
    // A pushpin always opens the manual panel, "Przełącz na AUTOMAT" disabled.
    QCOMPARE(f.panele(), QStringLiteral("2"));
    QVERIFY(!f.okno->XPButton6->isEnabled());
    // The list copies the combo returned by pojazdyZMiejscem, including the empty entry.
    QCOMPARE(f.wpisyListy(), (QStringList{"", "(A) KR 1", "WX 3"}));
    QCOMPARE(f.okno->Label2->text(), QStringLiteral("x 2 + DP x 2"));
    // The shared counts are the Gdańsk booking's: 2 seats, and 1 × P2P 2 = 2 units.
    QCOMPARE(mainwindow::mainState().PotrzebneMiejsca, 2);
    QCOMPARE(mainwindow::mainState().PotrzebnePaczki, 2);
    // Modes 1 and 3 take the first location for the caption, and modes 2 and 4 take the second.
    const QString miejsce = tryb == 1 || tryb == 3 ? QStringLiteral("Gdańsk, Polska")
                                                   : QStringLiteral("Berlin");
    QCOMPARE(f.okno->windowTitle(), QStringLiteral("x 2 + DP x 2 [") + miejsce + "]");
    QCOMPARE(f.okno->WybranyObiekt.pushpin(), f.pinezka(2));
}

void TestWyborNaMapie::przystanekEtapu_data()
{
    QTest::addColumn<int>("tryb");
    QTest::addColumn<int>("automat");
    QTest::addColumn<QString>("panel");
    // Only modes 1 and 3 with the automatic flag open the automatic panel, number 3; every other
    // case opens the manual one.
    QTest::newRow("mode 1 manual") << 1 << 0 << "2";
    QTest::newRow("mode 1 automatic") << 1 << 1 << "3";
    QTest::newRow("mode 3 automatic") << 3 << 1 << "3";
    QTest::newRow("mode 2 automatic") << 2 << 1 << "2";
    QTest::newRow("mode 4 automatic") << 4 << 1 << "2";
    QTest::newRow("mode 4 manual") << 4 << 0 << "2";
}

void TestWyborNaMapie::przystanekEtapu()
{
    QFETCH(int, tryb);
    QFETCH(int, automat);
    QFETCH(QString, panel);
    WyborFixture f;
    QVERIFY(f.przygotuj());
    f.naMapie(tryb);
    f.okno->TrybAutomatyczny = automat;
    // Disabled beforehand, so the check below can tell that a waypoint leaves the button alone.
    f.okno->XPButton6->setEnabled(false);
    map::MapState &s = map::mapState();
    // Entry 1 is preset to 0, 1, 1, so that modes which do not copy coordinates leave 1.0 in
    // place.
    s.WspolrzedneZgloszenia[1] = {0, 1, 1};
    f.wybierz(map::MapSelection::ofWaypoint(f.przystanek(1)));
    // Waypoint 1 leads to row 1, the Kraków booking.
    QCOMPARE(f.okno->WybranyWiersz, 1);
    QCOMPARE(f.lista.wywolania, (QStringList{"strona", "wiersz 1", "pojazdy O A"}));
    QCOMPARE(f.okno->Label2->text(), QStringLiteral("x 3 + B x 1"));
    QCOMPARE(f.panele(), panel);
    // A waypoint leaves "Przełącz na AUTOMAT" as it was.
    QVERIFY(!f.okno->XPButton6->isEnabled());
    if (panel == QLatin1String("3")) {
        // The automatic panel's combo holds two entries, starting with "(A) KR 1", rather than the
        // manual list's three.
        QCOMPARE(f.okno->XPCombo1->count(), 2);
        QCOMPARE(f.okno->XPCombo1->itemText(0), QStringLiteral("(A) KR 1"));
        // The automatic panel has the 1545-twip height used for it in polozenie.
        QCOMPARE(f.okno->Picture3->height(), core::twipsToPixels(1545));
    } else {
        QCOMPARE(f.wpisyListy(), (QStringList{"", "(A) KR 1", "WX 3"}));
    }
    // Modes 1 and 3 copy the booking's coordinates, a Null pair marked as none.
    if (tryb == 1 || tryb == 3) {
        // The booking's Lx1 and Ly1, 19.5 and 50.5, land in slots 1 and 2 of entry 1.
        QCOMPARE(s.WspolrzedneZgloszenia[1][1], 19.5f);
        QCOMPARE(s.WspolrzedneZgloszenia[1][2], 50.5f);
        QVERIFY(s.maWspolrzedneZgloszenia[1]);
        QVERIFY(!s.maWspolrzedneZgloszenia[2]);
    } else {
        QCOMPARE(s.WspolrzedneZgloszenia[1][1], 1.0f);
    }
}

void TestWyborNaMapie::listyPrzystankowIPaczki_data()
{
    QTest::addColumn<int>("tryb");
    QTest::addColumn<QString>("panelPrzystanku");
    // Modes 5 to 8 open panel 1 for a waypoint; mode 9 opens nothing.
    for (int tryb = 5; tryb <= 8; ++tryb)
        QTest::addRow("mode %d", tryb) << tryb << "1";
    QTest::newRow("mode 9") << 9 << "";
}

void TestWyborNaMapie::listyPrzystankowIPaczki()
{
    QFETCH(int, tryb);
    QFETCH(QString, panelPrzystanku);
    WyborFixture f;
    QVERIFY(f.przygotuj());
    f.naMapie(tryb);
    // A pushpin only selects its row and sets the caption.
    f.wybierz(map::MapSelection::ofPushpin(f.pinezka(1)));
    // No page request and no vehicle request: the list only sees "wiersz 1" for pushpin 1's row.
    QCOMPARE(f.lista.wywolania, QStringList{"wiersz 1"});
    QCOMPARE(f.panele(), QString());
    QCOMPARE(f.okno->Label2->text(), QStringLiteral("x 3 + B x 1"));
    // A waypoint opens the stop order panel; the parcel order ignores waypoints.
    f.lista.wywolania.clear();
    f.wybierz(map::MapSelection::ofWaypoint(f.przystanek(2)));
    QCOMPARE(f.panele(), panelPrzystanku);
    QCOMPARE(f.lista.wywolania,
             tryb == 9 ? QStringList() : QStringList{QStringLiteral("wiersz 2")});
}

void TestWyborNaMapie::numerPozaLista()
{
    WyborFixture f;
    QVERIFY(f.przygotuj());
    f.naMapie(1);
    // Only Kraków remains, so row 2 now has id 0.
    f.lista.ids = {f.krakow};
    // Row 2 is gone from the list: the pick ends before anything moves.
    f.wybierz(map::MapSelection::ofPushpin(f.pinezka(2)));
    f.wybierz(map::MapSelection::ofWaypoint(f.przystanek(2)));
    // Neither the pushpin nor the waypoint for row 2 called the list, opened a panel or disabled
    // the switch.
    QVERIFY(f.lista.wywolania.isEmpty());
    QCOMPARE(f.panele(), QString());
    QVERIFY(f.okno->XPButton6->isEnabled());
    // A note without a number.
    f.pinezka(1)->setNote(QStringLiteral("Kraków"));
    f.wybierz(map::MapSelection::ofPushpin(f.pinezka(1)));
    QVERIFY(f.lista.wywolania.isEmpty());
}

void TestWyborNaMapie::zamykanie()
{
    WyborFixture f;
    QVERIFY(f.przygotuj());
    f.naMapie(2);
    f.wybierz(map::MapSelection::ofPushpin(f.pinezka(1)));
    QCOMPARE(f.panele(), QStringLiteral("2"));
    // Esc in the list closes the panel without an assignment.
    f.okno->XPList1->setFocus();
    QTest::keyClick(f.okno->XPList1, Qt::Key_Escape);
    QCOMPARE(f.panele(), QString());
    QVERIFY(!f.lista.wywolania.contains(QStringLiteral("przydziel ")));
    // Closing with Esc leaves the automatic switch disabled, unlike an assignment.
    QVERIFY(!f.okno->XPButton6->isEnabled());
    // The close pictures.
    f.okno->Picture2->show();
    // Image1 closes panel 2, and Image3 closes panel 1.
    QTest::mouseClick(f.okno->Image1, Qt::LeftButton);
    QVERIFY(f.okno->Picture2->isHidden());
    f.okno->Picture1->show();
    QTest::mouseClick(f.okno->Image3, Qt::LeftButton);
    QVERIFY(f.okno->Picture1->isHidden());
    // A click in the list assigns and closes the panel, the button enabled again; an assigned
    // booking's pushpin leaves the map.
    f.wybierz(map::MapSelection::ofPushpin(f.pinezka(1)));
    // Item 2 is "WX 3", the third entry after the empty one and "(A) KR 1".
    QListWidgetItem *wx = f.okno->XPList1->item(2);
    // Made current before the click, so the click is on the item the check expects.
    f.okno->XPList1->setCurrentItem(wx);
    QTest::mouseClick(f.okno->XPList1->viewport(), Qt::LeftButton, {},
                      f.okno->XPList1->visualItemRect(wx).center());
    QVERIFY(f.lista.wywolania.contains(QStringLiteral("przydziel WX 3")));
    // The booking the pushpin names, whatever row the list shows as selected.
    QCOMPARE(f.lista.przydzielone, f.krakow);
    QCOMPARE(f.panele(), QString());
    QVERIFY(f.okno->XPButton6->isEnabled());
    // The Kraków pushpin is gone, so the first pushpin is now Gdańsk's.
    QCOMPARE(f.pinezka(1)->Note(), QStringLiteral(" 2 Gdańsk"));
}

// However the panel of a picked pushpin or waypoint closes, the window shows its own caption
// again; while it is open, the booking's.
void TestWyborNaMapie::tytulPoZamknieciuPanelu_data()
{
    QTest::addColumn<bool>("pinezka");
    QTest::addColumn<int>("automat");
    QTest::addColumn<QString>("jak");
    // The pushpin is closed each of four ways on the manual panel; the waypoint, with the
    // automatic flag on, is closed by Esc or by a new pick.
    for (const char *jak : {"Esc", "close picture", "assignment", "another click on the map"})
        QTest::addRow("pushpin, %s", jak) << true << 0 << QString::fromLatin1(jak);
    for (const char *jak : {"Esc", "another click on the map"})
        QTest::addRow("waypoint, automatic panel, %s", jak)
            << false << 1 << QString::fromLatin1(jak);
}

void TestWyborNaMapie::tytulPoZamknieciuPanelu()
{
    QFETCH(bool, pinezka);
    QFETCH(int, automat);
    QFETCH(QString, jak);
    WyborFixture f;
    QVERIFY(f.przygotuj());
    f.naMapie(1);
    f.okno->TrybAutomatyczny = automat;
    // The window's own caption, which must come back once the panel closes.
    const QString wlasny = f.okno->windowTitle();
    QCOMPARE(wlasny, QStringLiteral("Mapa Europy"));
    if (pinezka)
        f.wybierz(map::MapSelection::ofPushpin(f.pinezka(1)));
    else
        f.wybierz(map::MapSelection::ofWaypoint(f.przystanek(1)));
    QCOMPARE(f.panele(), pinezka ? QStringLiteral("2") : QStringLiteral("3"));
    // While the panel is open, the caption is the booking's text followed by its first location,
    // as in mode 1.
    QCOMPARE(f.okno->windowTitle(), f.okno->Label2->text() + QStringLiteral(" [Kraków, Polska]"));

    if (jak == QLatin1String("Esc")) {
        // The cast gives both branches of the conditional one type; Esc goes to the manual panel's
        // list or to the automatic panel's combo.
        QWidget *w = pinezka ? static_cast<QWidget *>(f.okno->XPList1) : f.okno->XPCombo1;
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
    } else if (jak == QLatin1String("close picture")) {
        QTest::mouseClick(f.okno->Image1, Qt::LeftButton);
    } else if (jak == QLatin1String("assignment")) {
        QListWidgetItem *wx = f.okno->XPList1->item(2);
        f.okno->XPList1->setCurrentItem(wx);
        QTest::mouseClick(f.okno->XPList1->viewport(), Qt::LeftButton, {},
                          f.okno->XPList1->visualItemRect(wx).center());
        QVERIFY(f.lista.wywolania.contains(QStringLiteral("przydziel WX 3")));
    } else {
        // An empty selection stands for a click on the map away from any object.
        f.wybierz(map::MapSelection());
    }
    QCOMPARE(f.panele(), QString());
    QCOMPARE(f.okno->windowTitle(), wlasny);

    // Hidden with the whole window (a message over the map), the panel stays open, and so does
    // the booking's caption. (An assigned booking's pushpin has left the map.)
    f.wybierz(map::MapSelection::ofPushpin(f.pinezka(1)));
    const QString zgloszenia = f.okno->windowTitle();
    QVERIFY(zgloszenia != wlasny);
    // Hiding and showing the window must not count as closing the panel.
    f.okno->hide();
    f.okno->show();
    QCOMPARE(f.panele(), QStringLiteral("2"));
    QCOMPARE(f.okno->windowTitle(), zgloszenia);
}

QTEST_MAIN(TestWyborNaMapie)
#include "tst_wybornamapie.moc"
