// The automatic planning panel of the map window over a stage list on the real map: "Start"
// and its checks, the route list and its drawing, and the save on the main and the day
// SQLite files; the planning and stop-order pages' dates as the map window reads them.

#include "../planning/PlanowanieTestSupport.h"

#include "MapTestSupport.h"
#include "core/CoreState.h"
#include "core/Twips.h"
#include "map/Map.h"
#include "map/MapControl.h"
#include "map/MapObjects.h"
#include "map/MapState.h"
#include "map/MapaForm.h"
#include "map/MapaPodlaczenie.h"
#include "map/NumeryNaMapie.h"
#include "map/PanelPlanowania.h"
#include "map/Route.h"
#include "map/Shapes.h"
#include "planning/PoleceniaEtapow.h"
#include "routes/KolejnoscTab.h"

#include <QDir>
#include <QLabel>
#include <QSignalBlocker>
#include <QPushButton>
#include <QToolButton>
#include <QSqlQuery>
#include <QtTest>

namespace
{
const QDate dD(2025, 3, 10);
const QDate dR(2025, 3, 17);
const QString D = QStringLiteral("2025-03-10");
const QString R = QStringLiteral("2025-03-17");
const QChar CR(13);
} // namespace

class PanelFixture : public PlanFixture
{
public:
    PanelFixture()
    {
        maptest::daneMapy(env);
    }
    ~PanelFixture() { maptest::zamknijMape(); }

    int b1 = 0, b2 = 0, b3 = 0, b4 = 0, b7 = 0, r1 = 0, r2 = 0, r3 = 0;
    int klientId = 0;

    // A booking at a place given by its coordinates.
    int dodaj(const QString &data, int tempKraj, double lat, double lon, const QString &miasto,
              const QVariant &a1, const QVariant &lp1, const QVariant &a = QVariant(),
              int lpz = 0)
    {
        const QString miejsce = QStringLiteral("%1, [%2 %3]").arg(miasto).arg(lat).arg(lon);
        return zgl({{"IDP", klientId}, {"Data", data}, {"TempKraj", tempKraj}, {"Co", "O"},
                    {"Ilosc", 1}, {"LpZ", lpz}, {"Lokalizacja1", miejsce}, {"Miejscowosc1", miasto},
                    {"Lx1", lon}, {"Ly1", lat}, {"Lx2", 21.0}, {"Ly2", 52.2}, {"A1", a1},
                    {"Lp1", lp1}, {"A", a}});
    }

    //  departure (stage 1), target Warszawa (21.0, 52.2):
    //   b1 Kraków (picked)   A1 Null, A2 KR 2 / Lp2 4
    //   b2 Bochnia           A1 Null
    //   b3 Tarnów            KR 1, Lp1 5
    //   b4 Kielce            KR 2, Lp1 1 (another vehicle)
    //   b7 Berlin            KR 1, Lp1 3, A "A" (beyond the target)
    //  return (stage 3): r1, r2 without vehicle, r3 KR 1
    // serwer: the main database on the PostgreSQL test server.
    bool przygotuj(const QString &serwer = QString())
    {
        if (serwer.isEmpty() ? !otworz() : !otworzSerwer(serwer))
            return false;
        if (!map::zaladujOknoMapy())
            return false;
        mainwindow::mainState().MapaAktywna = true;
        klientId = klient(QStringLiteral("Nowak"), QStringLiteral("Jan"));
        b1 = dodaj(D, 0, 50.06, 19.94, QStringLiteral("Kraków"), nullInt(), nullInt(), {}, 1);
        b2 = dodaj(D, 0, 50.30, 20.43, QStringLiteral("Bochnia"), nullInt(), nullInt(), {}, 2);
        b3 = dodaj(D, 0, 50.01, 20.99, QStringLiteral("Tarnów"), kr1, 5, QStringLiteral("A"), 3);
        b4 = dodaj(D, 0, 50.87, 20.63, QStringLiteral("Kielce"), kr2, 1, QStringLiteral("B"), 4);
        b7 = dodaj(D, 0, 52.52, 13.40, QStringLiteral("Berlin"), kr1, 3, QStringLiteral("A"), 5);
        wykonaj("UPDATE TS_Zgloszenia SET A2=?, Lp2=4 WHERE ID=?", {kr2, b1});
        r1 = dodaj(R, 1, 50.06, 19.94, QStringLiteral("Kraków"), nullInt(), nullInt(), {}, 1);
        r2 = dodaj(R, 1, 50.30, 20.43, QStringLiteral("Bochnia"), nullInt(), nullInt(), {}, 2);
        r3 = dodaj(R, 1, 50.01, 20.99, QStringLiteral("Tarnów"), kr1, 1, QStringLiteral("A"), 3);
        t->SSTab1->setCurrentIndex(1);
        wyjazd(dD);
        powrot(dR);
        env.host().messages.clear();
        mapa()->resize(1000, 760);
        mapa()->show();
        return l().wiersze(1).size() == 5 && l().wiersze(3).size() == 3;
    }

    static map::MapaForm *mapa() { return map::mapState().okno; }
    static map::PanelPlanowania &panel() { return *mapa()->Planowanie; }
    static map::Map &m() { return *mapa()->MP->ActiveMap(); }

    // The stage's list on the map and the panel opened by a pick of its row's waypoint.
    void otworzPanel(int etap, int wiersz)
    {
        planning::PoleceniaEtapow::z(*t)->SzukajEtap(etap);
        env.host().messages.clear();
        mapa()->TrybAutomatyczny = 1;
        // The pick of the booking's waypoint, as a click on it gives.
        map::MapWaypoints *w = m().Route()->Waypoints();
        for (int i = 1; i <= w->Count(); ++i)
            if (map::numerNotatki(w->Item(i)->Name()) == wiersz) {
                mapa()->MP_SelectionChange(map::MapSelection::ofWaypoint(w->Item(i)));
                break;
            }
    }
    void start(const QString &pojazd, int metoda)
    {
        mapa()->XPCombo1->setCurrentIndex(mapa()->XPCombo1->findText(pojazd));
        mapa()->XPCombo2->setCurrentIndex(metoda);
        mapa()->Command1->click();
    }
    // The route list's line of a booking.
    static int linia(int id)
    {
        const auto &w = panel().TabTrasy().wiersze;
        for (int i = 0; i < w.size(); ++i)
            if (w.at(i).id == id)
                return i;
        return -1;
    }
    static void dwuklik(int linia)
    {
        mapa()->Grid1->setCurrentCell(linia, 0);
        panel().Grid1_DblClick();
    }
    static QList<map::MapShape *> linie()
    {
        QList<map::MapShape *> l;
        for (int i = 1; i <= m().Shapes()->Count(); ++i)
            if (m().Shapes()->Item(i)->ShapeKind() == map::MapShape::kLine)
                l << m().Shapes()->Item(i);
        return l;
    }
    static QStringList punktyTrasy()
    {
        QStringList n;
        const map::MapWaypoints *w = m().Route()->Waypoints();
        for (int i = 1; i <= w->Count(); ++i)
            n << w->Item(i)->Name();
        return n;
    }
    // A1, Lp1, A, A2, Lp2 of a booking in a database.
    static QVariantList stan(int id, bool dzien)
    {
        QVariantList v;
        for (const char *k : {"A1", "Lp1", "A", "A2", "Lp2"})
            v << (dzien ? dzienna(QLatin1String(k), id) : glowna(QLatin1String(k), id));
        return v;
    }
};

class TestPlanowanieTrasy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }

    // Start with method 1 from the picked booking: candidates unassigned or of this vehicle and
    // not beyond the target; the route drawn, listed and sized; the panel expanded inside the map.
    void startRysujeIListuje()
    {
        PanelFixture f;
        QVERIFY(f.przygotuj());
        f.mapa()->MyszY = f.mapa()->MP->height() - 5;
        f.otworzPanel(1, 1);
        QVERIFY(f.mapa()->Picture3->isVisible());
        QCOMPARE(f.mapa()->XPCombo1->findText(QStringLiteral("(A) KR 1")) >= 0, true);
        QCOMPARE(f.mapa()->XPCombo1->findText(QString()), -1);
        f.start(QStringLiteral("(A) KR 1"), 0);
        QVERIFY(f.env.host().messages.isEmpty());
        const auto &w = f.panel().TabTrasy().wiersze;
        QCOMPARE(w.size(), 3);
        QCOMPARE(w.at(0).id, f.b1);
        QVERIFY(f.linia(f.b4) < 0 && f.linia(f.b7) < 0);
        QCOMPARE(f.mapa()->Grid1->rowCount(), 3);
        // Labels: the waypoint's place in the route and the town.
        QCOMPARE(f.mapa()->Grid1->item(0, 1)->text(), QStringLiteral(" 1. Kraków"));
        QCOMPARE(f.mapa()->Label4->text(), QStringLiteral("[3/20] [0/20]"));
        QVERIFY(f.mapa()->Label3->text().startsWith(QStringLiteral("Trasa = ")));
        QVERIFY(f.mapa()->Label3->text().endsWith(QStringLiteral(" km")));
        // The red line from the start to the target, a blue leg per pair of stops.
        const auto l = f.linie();
        QCOMPARE(l.size(), 3);
        QCOMPARE(l.at(0)->ShapeLine()->LineColour(), 255);
        QVERIFY(std::abs(l.at(0)->endLocation().Latitude() - 52.2) < 1e-4);
        QCOMPARE(l.at(1)->ShapeLine()->LineColour(), 16711680);
        QVERIFY(l.at(1)->ShapeLine()->LineFlag());
        // Expanded, with its bottom inside the map control.
        QCOMPARE(f.mapa()->Picture3->height(), core::twipsToPixels(5805));
        QVERIFY(f.mapa()->Picture3->geometry().bottom() <= f.mapa()->MP->geometry().bottom());
        QVERIFY(f.mapa()->Picture3->y() >= 0);
        QCOMPARE(map::mapState().WspolrzedneZgloszenia[2][2], float(52.2));
        // A click on a line selects its booking in the stage list.
        f.mapa()->Grid1->setCurrentCell(f.linia(f.b3), 0);
        f.panel().Grid1_Click();
        QCOMPARE(f.l().lista(1)->currentRow(), 2);
        // A change of a box collapses the panel.
        f.mapa()->XPCombo2->setCurrentIndex(1);
        QCOMPARE(f.mapa()->Picture3->height(), core::twipsToPixels(1545));
    }

    // Enter on "Start" plans; Enter on "Anuluj" hides the panel and keeps the table.
    void enter()
    {
        PanelFixture f;
        QVERIFY(f.przygotuj());
        f.otworzPanel(1, 1);
        f.mapa()->XPCombo1->setCurrentIndex(0);
        f.mapa()->XPCombo2->setCurrentIndex(2);
        QTest::keyClick(f.mapa()->Command1, Qt::Key_Return);
        QVERIFY(f.panel().IlePunktow() > 0);
        QCOMPARE(f.mapa()->Picture3->height(), core::twipsToPixels(5805));
        QTest::keyClick(f.mapa()->Command2, Qt::Key_Enter);
        QVERIFY(f.mapa()->Picture3->isHidden());
        QVERIFY(f.panel().IlePunktow() > 0);
    }

    // The checks of "Start": no vehicle, no method, no target (also a picked booking without
    // coordinates), no candidates.
    void sprawdzenia()
    {
        PanelFixture f;
        QVERIFY(f.przygotuj());
        f.otworzPanel(1, 1);
        f.mapa()->Command1->click();
        QCOMPARE(f.env.host().messageTexts(), QStringList{"Nie wskazano POJAZDU - Popraw!"});
        f.env.host().messages.clear();
        f.mapa()->XPCombo1->setCurrentIndex(0);
        f.mapa()->XPCombo2->setCurrentIndex(-1);
        f.mapa()->Command1->click();
        QCOMPARE(f.env.host().messageTexts(), QStringList{"Nie wskazano ALGORYTMU - Popraw!"});
        QCOMPARE(f.panel().IlePunktow(), 0);

        // No destination and no transfer point: manual pointing from now on.
        f.env.host().messages.clear();
        PlanFixture::wykonaj("UPDATE TS_Zgloszenia SET Lx2=NULL, Ly2=NULL WHERE ID=?", {f.b1});
        f.start(QStringLiteral("(A) KR 1"), 0);
        const QString cztery = QStringLiteral("Brak punktu przesiadkowego, lub brak poprawnych "
                                              "współżednych celu") +
                               CR + "(przewóz zaplanowany w starszej wersji programu)." + CR + CR +
                               QStringLiteral("Przełączam program na wskazywanie ręczne.");
        QCOMPARE(f.env.host().messageTexts(), QStringList{cztery});
        QCOMPARE(f.env.host().messages.first().icon, 16);
        QCOMPARE(f.mapa()->TrybAutomatyczny, 0);
        QVERIFY(f.mapa()->Picture3->isHidden());

        // The transfer point stands in for the destination.
        f.env.host().messages.clear();
        PlanFixture::wykonaj("UPDATE TS_Ustawienia SET LxP=19.0, LyP=54.0");
        f.mapa()->Picture3->show();
        f.mapa()->Command1->click();
        QVERIFY(f.env.host().messages.isEmpty());
        QCOMPARE(map::mapState().WspolrzedneZgloszenia[2][1], float(19.0));

        // A picked booking without pick-up coordinates: the same four lines.
        f.env.host().messages.clear();
        PlanFixture::wykonaj("UPDATE TS_Zgloszenia SET Ly1=NULL WHERE ID=?", {f.b1});
        f.mapa()->Command1->click();
        QCOMPARE(f.env.host().messageTexts(), QStringList{cztery});

        // No candidate: the picked booking and the others belong to another vehicle.
        f.env.host().messages.clear();
        PlanFixture::wykonaj("UPDATE TS_Zgloszenia SET Ly1=50.06, A1=? WHERE Data=?", {f.kr2, D});
        f.mapa()->Picture3->show();
        f.start(QStringLiteral("(A) KR 1"), 1);
        QCOMPARE(f.env.host().messageTexts(),
                 QStringList{"Wszystkie obiekty rozmieszczone - Przerywam!"});
        QCOMPARE(f.env.host().messages.first().icon, 64);
        QVERIFY(f.mapa()->Picture3->isHidden());
        QCOMPARE(f.panel().IlePunktow(), 0);
    }

    // One taken stop: only the red line and a length of 0; a line taken in again follows.
    void jedenPrzystanek()
    {
        PanelFixture f;
        QVERIFY(f.przygotuj());
        f.otworzPanel(1, 1);
        f.start(QStringLiteral("(A) KR 1"), 0);
        QCOMPARE(f.panel().IlePunktow(), 3);
        PanelFixture::dwuklik(2);
        PanelFixture::dwuklik(1);
        QCOMPARE(f.mapa()->Label3->text(), QStringLiteral("Trasa = 0,0 km"));
        QCOMPARE(f.mapa()->Label4->text(), QStringLiteral("[1/20] [0/20]"));
        QCOMPARE(f.linie().size(), 1);
        QCOMPARE(f.linie().first()->ShapeLine()->LineColour(), 255);
        QCOMPARE(f.mapa()->Grid1->currentRow(), 1);
        PanelFixture::dwuklik(2);
        QCOMPARE(f.linie().size(), 2);
        QCOMPARE(f.mapa()->Label4->text(), QStringLiteral("[2/20] [0/20]"));
    }

    // Saving taken, not, taken: stop numbers 1 and 2 in both files; the vehicle's other
    // pick-ups of the date and run freed (A kept); another vehicle, the other run and the
    // drop-off leg untouched; the lists' "Auto" cells follow.
    void zapis()
    {
        PanelFixture f;
        QVERIFY(f.przygotuj());
        f.otworzPanel(1, 1);
        f.start(QStringLiteral("(A) KR 1"), 0);
        QCOMPARE(f.panel().IlePunktow(), 3);
        const int srodek = 1;
        const int wyjety = f.panel().TabTrasy().wiersze.at(srodek).id;
        PanelFixture::dwuklik(srodek);
        const int pierwszy = f.panel().TabTrasy().wiersze.at(0).id;
        const int drugi = f.panel().TabTrasy().wiersze.at(2).id;
        const QVariantList b4 = PanelFixture::stan(f.b4, false);
        const QVariantList r3 = PanelFixture::stan(f.r3, false);
        f.mapa()->XPButton5->click();
        QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join('|')));
        QVERIFY(f.mapa()->Picture3->isHidden());
        for (bool dzien : {false, true}) {
            const QVariantList p1 = PanelFixture::stan(pierwszy, dzien);
            QCOMPARE(p1.at(0).toInt(), f.kr1);
            QCOMPARE(p1.at(1).toInt(), 1);
            QCOMPARE(p1.at(2).toString(), QStringLiteral("A"));
            const QVariantList p2 = PanelFixture::stan(drugi, dzien);
            QCOMPARE(p2.at(0).toInt(), f.kr1);
            QCOMPARE(p2.at(1).toInt(), 2);
            // Freed: vehicle 0, no stop number, the group letter kept.
            const QVariantList w7 = PanelFixture::stan(f.b7, dzien);
            QCOMPARE(w7.at(0).toInt(), 0);
            QVERIFY(w7.at(1).isNull());
            QCOMPARE(w7.at(2).toString(), QStringLiteral("A"));
            QCOMPARE(PanelFixture::stan(f.b4, dzien), b4);
            QCOMPARE(PanelFixture::stan(f.r3, dzien), r3);
            QCOMPARE(PanelFixture::stan(f.b1, dzien).at(3).toInt(), f.kr2);
            QCOMPARE(PanelFixture::stan(f.b1, dzien).at(4).toInt(), 4);
        }
        if (wyjety == f.b3) {
            QCOMPARE(PlanFixture::glowna("A1", f.b3).toInt(), 0);
        } else {
            QVERIFY(PlanFixture::glowna("A1", wyjety).isNull());
        }
        // Row r of the list is the booking's position: b1 1, b2 2, b3 3, b4 4, b7 5.
        QTableWidget *g = f.l().lista(1);
        auto rzad = [&](int id) { return id == f.b1 ? 1 : id == f.b2 ? 2 : 3; };
        // The plate as the list shows every vehicle, without the panel's group prefix.
        QCOMPARE(PlanFixture::komorka(g, rzad(pierwszy), 6), QStringLiteral("KR 1"));
        QCOMPARE(PlanFixture::komorka(g, rzad(drugi), 6), QStringLiteral("KR 1"));
        QCOMPARE(PlanFixture::komorka(g, 5, 6), QString());
        QCOMPARE(PlanFixture::komorka(g, 4, 6), QStringLiteral("KR 2"));
        // The list's rows hold what is stored.
        QCOMPARE(f.l().wiersze(1).at(4).auto_.toInt(), 0);
        QCOMPARE(f.linie().size(), 0);
    }

    void zmianaNaInnymStanowisku_data()
    {
        QTest::addColumn<bool>("serwer"); // else one database file that both desks open
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }
    // Desk B gives KR 1 the booking Bochnia after desk A planned KR 1's route without it: desk
    // A's save frees nothing, says so and drops the plan; planned again, it saves.
    void zmianaNaInnymStanowisku()
    {
        QFETCH(bool, serwer);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no PostgreSQL test server");
        PanelFixture f;
        QVERIFY(f.przygotuj(serwer ? QStringLiteral("kolvera_trasa_zmiana") : QString()));
        f.otworzPanel(1, 1);
        f.start(QStringLiteral("(A) KR 1"), 0);
        QVERIFY(f.panel().IlePunktow() > 0);
        // Bochnia is not a stop of desk A's route.
        const int bochnia = PanelFixture::linia(f.b2);
        if (bochnia >= 0 && f.panel().TabTrasy().wiersze.at(bochnia).wzieta == 1)
            PanelFixture::dwuklik(bochnia);
        {
            QSqlDatabase b = TestEnvironment::drugieStanowisko(QStringLiteral("stanowisko_b"));
            QSqlQuery q(b);
            QVERIFY(q.exec(QStringLiteral("UPDATE TS_Zgloszenia SET A1=%1, Lp1=6 WHERE ID=%2")
                               .arg(f.kr1)
                               .arg(f.b2)));
        }
        core::closeConnection(QStringLiteral("stanowisko_b"));
        QVariantList przed;
        for (int id : {f.b1, f.b2, f.b3, f.b7})
            przed << PanelFixture::stan(id, false);
        f.mapa()->XPButton5->click();
        QCOMPARE(f.env.host().messageTexts(),
                 QStringList{QStringLiteral("Przystanki pojazdu zmieniono na innym stanowisku. "
                                            "Zaplanuj trasę ponownie.")});
        QVariantList po;
        for (int id : {f.b1, f.b2, f.b3, f.b7})
            po << PanelFixture::stan(id, false);
        QCOMPARE(po, przed);
        QVERIFY(f.mapa()->Picture3->isHidden());
        // The list shows Bochnia on KR 1, as stored.
        QCOMPARE(PlanFixture::komorka(f.l().lista(1), 2, 6), QStringLiteral("KR 1"));

        f.env.host().messages.clear();
        f.otworzPanel(1, 1);
        f.start(QStringLiteral("(A) KR 1"), 0);
        f.mapa()->XPButton5->click();
        QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join('|')));
        QCOMPARE(PlanFixture::glowna("A1", f.b1).toInt(), f.kr1);
    }

    // The save on a PostgreSQL main database, the day file beside it.
    void serwerPostgres()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no PostgreSQL test server");
        PanelFixture f;
        QVERIFY(f.przygotuj(QStringLiteral("kolvera_trasa")));
        f.otworzPanel(1, 1);
        f.start(QStringLiteral("(A) KR 1"), 0);
        QCOMPARE(f.panel().IlePunktow(), 3);
        PanelFixture::dwuklik(1);
        f.mapa()->XPButton5->click();
        QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join('|')));
        for (bool dzien : {false, true}) {
            QCOMPARE(PanelFixture::stan(f.b1, dzien).at(1).toInt(), 1);
            QCOMPARE(PanelFixture::stan(f.b3, dzien).at(1).toInt(), 2);
            QCOMPARE(PanelFixture::stan(f.b1, dzien).at(2).toString(), QStringLiteral("A"));
            QCOMPARE(PanelFixture::stan(f.b7, dzien).at(0).toInt(), 0);
            QVERIFY(PanelFixture::stan(f.b7, dzien).at(1).isNull());
            QVERIFY(PanelFixture::stan(f.b2, dzien).at(0).isNull());
        }
    }

    // A vehicle without a group letter leaves A as it was.
    void bezGrupy()
    {
        PanelFixture f;
        QVERIFY(f.przygotuj());
        f.otworzPanel(1, 1);
        f.start(QStringLiteral("WX 3"), 2);
        f.mapa()->XPButton5->click();
        QVERIFY(f.env.host().messages.isEmpty());
        QCOMPARE(PlanFixture::glowna("A1", f.b1).toInt(), f.wx3);
        QVERIFY(PlanFixture::glowna("A", f.b1).isNull());
        // Tarnów was KR 1's, so it is not a candidate of WX 3 and keeps its A.
        QCOMPARE(PlanFixture::glowna("A1", f.b3).toInt(), f.kr1);
        QCOMPARE(PlanFixture::glowna("A", f.b3).toString(), QStringLiteral("A"));
    }

    // Map mode 3: the return date, TempKraj 1, the stage-3 list.
    void tryb3()
    {
        PanelFixture f;
        QVERIFY(f.przygotuj());
        const QVariantList b3 = PanelFixture::stan(f.b3, false);
        f.otworzPanel(3, 1);
        f.start(QStringLiteral("(A) KR 1"), 0);
        QCOMPARE(f.panel().IlePunktow(), 3);
        PanelFixture::dwuklik(PanelFixture::linia(f.r3));
        f.mapa()->XPButton5->click();
        QVERIFY(f.env.host().messages.isEmpty());
        for (bool dzien : {false, true}) {
            QCOMPARE(PanelFixture::stan(f.r1, dzien).at(0).toInt(), f.kr1);
            QCOMPARE(PanelFixture::stan(f.r1, dzien).at(1).toInt(), 1);
            QCOMPARE(PanelFixture::stan(f.r2, dzien).at(1).toInt(), 2);
            QCOMPARE(PanelFixture::stan(f.r3, dzien).at(0).toInt(), 0);
            QCOMPARE(PanelFixture::stan(f.b3, dzien), b3);
        }
        QCOMPARE(PlanFixture::komorka(f.l().lista(3), 1, 6), QStringLiteral("KR 1"));
        QCOMPARE(PlanFixture::komorka(f.l().lista(3), 3, 6), QString());
    }

    // A failure of the last statement on the day file leaves both files as they were; the
    // error shows and the panel stays.
    void bladDnia()
    {
        PanelFixture f;
        QVERIFY(f.przygotuj());
        f.otworzPanel(1, 1);
        f.start(QStringLiteral("(A) KR 1"), 0);
        QList<QVariantList> przed;
        const QList<int> wszystkie{f.b1, f.b2, f.b3, f.b4, f.b7};
        for (int id : wszystkie)
            przed << PanelFixture::stan(id, false) << PanelFixture::stan(id, true);
        // The freed booking is the last one the day file gets.
        QSqlQuery q(core::ConDzien());
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER blokada BEFORE INSERT ON TS_Zgloszenia "
                                      "WHEN NEW.ID=%1 BEGIN SELECT RAISE(ABORT, 'zablokowane'); END")
                           .arg(f.b7)));
        f.mapa()->XPButton5->click();
        QCOMPARE(f.env.host().messages.size(), 1);
        QVERIFY(f.env.host().messageTexts().first().startsWith(QStringLiteral("Numer błędu: ")));
        QVERIFY(f.env.host().messageTexts().first().contains(
            QStringLiteral("Opis błędu: ")));
        QVERIFY(f.env.host().messageTexts().first().contains(QStringLiteral("zablokowane")));
        QList<QVariantList> po;
        for (int id : wszystkie)
            po << PanelFixture::stan(id, false) << PanelFixture::stan(id, true);
        QCOMPARE(po, przed);
        QVERIFY(f.mapa()->Picture3->isVisible());
        QVERIFY(f.linie().size() > 0);
    }

    // The refusals: a map that shows another list now, a vehicle no longer found.
    void odmowy()
    {
        PanelFixture f;
        QVERIFY(f.przygotuj());
        f.otworzPanel(1, 1);
        f.start(QStringLiteral("(A) KR 1"), 0);
        const QVariantList b1 = PanelFixture::stan(f.b1, false);
        PlanFixture::wykonaj("UPDATE TS_Auta SET Rejestracja='KR 9' WHERE ID=?", {f.kr1});
        f.mapa()->XPButton5->click();
        QCOMPARE(f.env.host().messageTexts(), QStringList{"Nie wskazano POJAZDU - Popraw!"});
        QVERIFY(f.mapa()->Picture3->isVisible());
        QCOMPARE(PanelFixture::stan(f.b1, false), b1);
        PlanFixture::wykonaj("UPDATE TS_Auta SET Rejestracja='KR 1' WHERE ID=?", {f.kr1});

        f.env.host().messages.clear();
        planning::PoleceniaEtapow::z(*f.t)->SzukajEtap(3);
        f.env.host().messages.clear();
        f.mapa()->Picture3->show();
        f.mapa()->XPButton5->click();
        QCOMPARE(f.env.host().messageTexts(),
                 QStringList{"Mapa pokazuje już inną listę - Przerywam!"});
        QVERIFY(f.mapa()->Picture3->isHidden());
        QCOMPARE(PanelFixture::stan(f.b1, false), b1);
        QVERIFY(PanelFixture::stan(f.r1, false).at(0).isNull());
    }

    // The vehicle cannot be read (the database fails): the database's error shows, not "no
    // vehicle", and nothing is written.
    void pojazdNieOdczytany()
    {
        PanelFixture f;
        QVERIFY(f.przygotuj());
        f.otworzPanel(1, 1);
        f.start(QStringLiteral("(A) KR 1"), 0);
        const QVariantList b1 = PanelFixture::stan(f.b1, false);
        QVERIFY(PlanFixture::wykonaj("ALTER TABLE TS_Auta RENAME TO TS_Auta_Stara"));
        f.mapa()->XPButton5->click();
        QVERIFY(PlanFixture::wykonaj("ALTER TABLE TS_Auta_Stara RENAME TO TS_Auta"));
        QCOMPARE(f.env.host().messages.size(), 1);
        const QString tekst = f.env.host().messageTexts().first();
        QVERIFY2(tekst.startsWith(QStringLiteral("Numer błędu: ")), qPrintable(tekst));
        QVERIFY2(tekst.contains(QStringLiteral("\rOpis błędu: ")) && tekst.contains("TS_Auta"),
                 qPrintable(tekst));
        QVERIFY(f.mapa()->Picture3->isVisible());
        QCOMPARE(PanelFixture::stan(f.b1, false), b1);
    }

    // Two bookings at one place: each saved stop removes its own waypoint.
    void dwaWJednymMiejscu()
    {
        PanelFixture f;
        QVERIFY(f.przygotuj());
        PlanFixture::wykonaj("UPDATE TS_Zgloszenia SET Lx1=19.94, Ly1=50.06, Lokalizacja1="
                             "'Kraków, [50.06 19.94]', Miejscowosc1='Kraków' WHERE ID=?",
                             {f.b2});
        f.otworzPanel(1, 1);
        QCOMPARE(PanelFixture::punktyTrasy().size(), 5);
        f.start(QStringLiteral("(A) KR 1"), 0);
        // The second Kraków taken out: the first one's waypoint goes, the second one's stays.
        PanelFixture::dwuklik(PanelFixture::linia(f.b2));
        // A stop of the same town as a taken one above it is marked in light red.
        QCOMPARE(f.mapa()->Grid1->item(PanelFixture::linia(f.b2), 0)->background().color(),
                 QColor(255, 0, 0));
        QCOMPARE(f.mapa()->Grid1->item(0, 0)->background().style(), Qt::NoBrush);
        f.mapa()->XPButton5->click();
        QVERIFY(f.env.host().messages.isEmpty());
        QList<int> zostaly;
        for (const QString &n : PanelFixture::punktyTrasy())
            zostaly << map::numerNotatki(n);
        QCOMPARE(zostaly, (QList<int>{2, 4, 5}));
    }

    // The arrows move a taken stop; the saved numbers follow the new order.
    void strzalkiIZapis()
    {
        PanelFixture f;
        QVERIFY(f.przygotuj());
        f.otworzPanel(1, 1);
        f.start(QStringLiteral("(A) KR 1"), 0);
        const int ostatni = f.panel().TabTrasy().wiersze.at(2).id;
        f.mapa()->Grid1->setCurrentCell(2, 0);
        f.mapa()->XPButton3->click();
        QCOMPARE(f.panel().TabTrasy().wiersze.at(1).id, ostatni);
        QCOMPARE(f.mapa()->Grid1->currentRow(), 1);
        f.mapa()->XPButton3->click(); // line 1 never goes above the first
        QCOMPARE(f.panel().TabTrasy().wiersze.at(1).id, ostatni);
        f.mapa()->XPButton5->click();
        QCOMPARE(PlanFixture::glowna("Lp1", ostatni).toInt(), 2);
        QCOMPARE(PlanFixture::dzienna("Lp1", ostatni).toInt(), 2);
    }

    // The plan belongs to its list's date: a date typed over on the planning page after "Start"
    // refuses the save, the other direction's date does not.
    void zapisPoZmianieDaty_data()
    {
        QTest::addColumn<int>("etap");
        QTest::addColumn<bool>("powrotna");
        QTest::addColumn<bool>("odmowa");
        QTest::newRow("etap 1, wyjazd") << 1 << false << true;
        QTest::newRow("etap 1, powrot") << 1 << true << false;
        QTest::newRow("etap 3, powrot") << 3 << true << true;
        QTest::newRow("etap 3, wyjazd") << 3 << false << false;
    }
    void zapisPoZmianieDaty()
    {
        QFETCH(int, etap);
        QFETCH(bool, powrotna);
        QFETCH(bool, odmowa);
        PanelFixture f;
        QVERIFY(f.przygotuj());
        f.otworzPanel(etap, 1);
        f.start(QStringLiteral("(A) KR 1"), 0);
        QVERIFY(f.panel().IlePunktow() > 0);
        const int id = f.panel().TabTrasy().wiersze.at(0).id;
        planning::PlanowanieTab *t2 = planning::T2(*f.t);
        QLineEdit *data = powrotna ? t2->XPText12 : t2->XPText2;
        {
            // Only the text: the page's own handling of a new date would take the list away.
            const QSignalBlocker cicho(data);
            data->setText(QStringLiteral("2025-04-01"));
        }
        f.mapa()->XPButton5->click();
        const QStringList odmowy{"Mapa pokazuje już inną listę - Przerywam!"};
        QCOMPARE(f.env.host().messageTexts(), odmowa ? odmowy : QStringList());
        QCOMPARE(PlanFixture::glowna("Lp1", id).isNull(), odmowa);
    }

    // A map saved under its contents' name: the stage lists' names carry the planning page's
    // dates, the stop lists' the stop-order page's date, as the pages show them at the save.
    void plikMapyZDatamiStron_data()
    {
        QTest::addColumn<int>("etap");
        QTest::addColumn<int>("tryb");
        QTest::addColumn<QString>("plik");
        QTest::newRow("etap 1") << 1 << 1 << QStringLiteral("2025-03-10Etap1.ptm");
        QTest::newRow("etap 3") << 3 << 3 << QStringLiteral("2025-03-17Etap3.ptm");
        QTest::newRow("przystanki etapu 1") << 1 << 5 << QStringLiteral("KR12025-03-12Etap1.ptm");
    }
    void plikMapyZDatamiStron()
    {
        QFETCH(int, etap);
        QFETCH(int, tryb);
        QFETCH(QString, plik);
        PanelFixture f;
        QVERIFY(f.przygotuj());
        QVERIFY(QDir().mkpath(f.env.path(QStringLiteral("PTM"))));
        planning::PoleceniaEtapow::z(*f.t)->SzukajEtap(etap);
        f.env.host().messages.clear();
        QCOMPARE(map::mapState().TrybMapy, etap);
        if (tryb >= 5) {
            QLineEdit *data = routes::T3(*f.t)->XPText7;
            const QSignalBlocker cicho(data);
            data->setText(QStringLiteral("2025-03-12"));
            map::mapState().TrybMapy = tryb;
            map::mapState().TagImage1 = QStringLiteral("KR1");
        }
        f.mapa()->MenMapa_Click();
        QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join('|')));
        QCOMPARE(QDir(f.env.path(QStringLiteral("PTM"))).entryList(QDir::Files), QStringList{plik});
    }
};

QTEST_MAIN(TestPlanowanieTrasy)
#include "tst_planowanietrasy.moc"
