// Two desks on one main database (one SQLite file opened twice, or the PostgreSQL test server):
// desk B changes a booking between desk A's read of a stage list and desk A's write from it, on
// every planning path that writes from what the list showed. B's change must survive; desk A's
// write is refused with its message, or goes to the booking the operator pointed at.

#include "PlanowanieTestSupport.h"

#include "../map/MapTestSupport.h"
#include "core/CoreState.h"
#include "lists/DaneWyjazdu.h"
#include "mainwindow/MainState.h"
#include "map/Map.h"
#include "map/MapControl.h"
#include "map/MapObjects.h"
#include "map/MapState.h"
#include "map/MapaForm.h"
#include "map/MapaPodlaczenie.h"
#include "map/NumeryNaMapie.h"
#include "map/PanelPlanowania.h"
#include "map/Route.h"
#include "map/ZapisTrasy.h"
#include "planning/PoleceniaEtapow.h"
#include "routes/PojazdyDnia.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

namespace
{
const QDate dD(2025, 3, 10);
const QDate dR(2025, 3, 17);
const QString D = QStringLiteral("2025-03-10");
const QString R = QStringLiteral("2025-03-17");

// The paths of desk A.
enum Sciezka {
    PickerZwalnia,      // the stage picker frees a leg
    PickerPrzydziela,   // the stage picker assigns a vehicle
    PanelZwalnia,       // the map's manual panel frees a leg
    CzyszczenieEtapu,   // "Czyść Etap 1"
    ZapisTrasy,         // the automatic panel's "&Zapisz"
    PinezkaPoOdczycie,  // a pushpin picked after the list was read again
    PinezkaUsunietego,  // the pushpin of a booking no longer listed
    PowtorkaPoBazieDnia, // the repeat after the day file was built again
    PanelPoOdczycie,     // the manual panel's choice after the list was read again (one desk)
    PanelPoUsunieciu,    // the same after another desk deleted the booking picked
    ZapisTrasyWolnego,   // the route save over a stop the list showed free
    MiejscaPrzedStartem, // the vehicle's seats lowered before "Start"
    MiejscaPrzedZapisem, // the vehicle's seats lowered between "Start" and "&Zapisz"
    CzyszczenieInnejDaty, // "Czyść Etap 1" over a booking moved to another date
    PickerInnejDaty,      // the picker on a booking moved to another date
    PickerPrzekazanego,   // the picker on a booking handed over meanwhile
    PickerUsunietego,     // the picker on a booking deleted meanwhile
    AnulowaniePrzekazania, // the hand-over's cancel over a fresh assignment
    KierowcaDnia,          // the driver of the day over another desk's driver
    ZapisTrasyBezPojazdu,  // the route save of a vehicle another desk deleted after "Start"
    DzienPokazanegoPojazdu, // the write itself refused: the shown vehicle's day rows follow
    PanelPrzekazanego,      // the map panel on a booking the list shows handed over
    PanelCofnietegoPrzekazania, // the same, the hand-over withdrawn while the panel is open
    PickerPustejListy, // the picker refused, the whole list moved to another date meanwhile
    PojazdInnegoStanowiska // a vehicle another desk added, met in the list read again
};

class DwaStanowiska : public PlanFixture
{
public:
    DwaStanowiska() { maptest::daneMapy(env); }
    ~DwaStanowiska() { maptest::zamknijMape(); }

    int klientId = 0;
    int b1 = 0, b2 = 0, b3 = 0;

    // A person booking of the departure date at a place given by its coordinates.
    static QVariantMap rezerwacja(int klient, int lpz, double lat, double lon,
                                  const QString &miasto, const QVariant &a1, const QVariant &lp1)
    {
        return {{"IDP", klient},
                {"Data", D},
                {"TempKraj", 0},
                {"Co", "O"},
                {"Ilosc", 1},
                {"LpZ", lpz},
                {"Lokalizacja1", QStringLiteral("%1, [%2 %3]").arg(miasto).arg(lat).arg(lon)},
                {"Miejscowosc1", miasto},
                {"Lx1", lon},
                {"Ly1", lat},
                {"Lx2", 21.0},
                {"Ly2", 52.2},
                {"A1", a1},
                {"Lp1", lp1},
                {"A2", 0}};
    }

    //  stage 1 of the departure date, in list order:
    //   b1 Kraków   KR 1, Lp1 1
    //   b2 Bochnia  KR 1, Lp1 2
    //   b3 Tarnów   no vehicle
    bool przygotuj(const QString &serwer)
    {
        if (serwer.isEmpty() ? !otworz() : !otworzSerwer(serwer))
            return false;
        if (!map::zaladujOknoMapy())
            return false;
        mainwindow::mainState().MapaAktywna = true;
        klientId = klient(QStringLiteral("Nowak"), QStringLiteral("Jan"));
        b1 = zgl(rezerwacja(klientId, 1, 50.06, 19.94, QStringLiteral("Kraków"), kr1, 1));
        b2 = zgl(rezerwacja(klientId, 2, 50.30, 20.43, QStringLiteral("Bochnia"), kr1, 2));
        b3 = zgl(rezerwacja(klientId, 3, 50.01, 20.99, QStringLiteral("Tarnów"), 0, nullInt()));
        t->SSTab1->setCurrentIndex(1);
        wyjazd(dD);
        powrot(dR);
        env.host().messages.clear();
        mapa()->resize(1000, 760);
        mapa()->show();
        return l().wiersze(1).size() == 3 && l().wiersze(1).at(1).id == b2;
    }

    static map::MapaForm *mapa() { return map::mapState().okno; }
    static map::Map &m() { return *mapa()->MP->ActiveMap(); }

    // Desk B runs one statement on its own connection.
    static void stanowiskoB(const QString &sql, const QVariantList &wartosci)
    {
        {
            QSqlDatabase b = TestEnvironment::drugieStanowisko(QStringLiteral("stanowisko_b"));
            QSqlQuery q(b);
            QVERIFY(q.prepare(sql));
            for (const QVariant &v : wartosci)
                q.addBindValue(v);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        core::closeConnection(QStringLiteral("stanowisko_b"));
    }

    void naMape() { planning::PoleceniaEtapow::z(*t)->SzukajEtap(1); }

    // The stage on the map; then B deletes Kraków and a page switch reads A's list again.
    void usunietyPoPinezkach()
    {
        naMape();
        stanowiskoB(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?"), {b1});
        planning::T2(*t)->SSTab2->setCurrentIndex(1);
        planning::T2(*t)->SSTab2->setCurrentIndex(0);
        QCOMPARE(l().wiersze(1).size(), 2);
        env.host().messages.clear();
    }

    // The pushpin numbered `numer` on the map; nullptr when none.
    static map::MapPushpin *pinezkaNr(int numer)
    {
        if (map::MapDataSet *set =
                m().DataSets()->itemNamed(QLatin1String(map::MapDataSets::kMyPushpins)))
            for (map::MapPushpin *p : set->pushpins())
                if (map::numerNotatki(p->Note()) == numer)
                    return p;
        return nullptr;
    }
    // Picks the pushpin numbered `numer` and, when the manual panel opens, clicks `wpis` in it.
    void pinezka(int numer, const QString &wpis)
    {
        map::MapPushpin *pin = pinezkaNr(numer);
        QVERIFY(pin);
        mapa()->MP_SelectionChange(map::MapSelection::ofPushpin(pin));
        if (mapa()->Picture2->isHidden())
            return;
        wPanelu(wpis);
    }
    // Picks the pushpin numbered `numer`; the manual panel is then open.
    void pinezkaBezWyboru(int numer)
    {
        map::MapPushpin *pin = pinezkaNr(numer);
        QVERIFY(pin);
        mapa()->MP_SelectionChange(map::MapSelection::ofPushpin(pin));
        QVERIFY(!mapa()->Picture2->isHidden());
    }
    // Clicks `wpis` in the open manual panel.
    void wPanelu(const QString &wpis)
    {
        const QList<QListWidgetItem *> w = mapa()->XPList1->findItems(wpis, Qt::MatchExactly);
        QVERIFY2(!w.isEmpty(), qPrintable(wpis));
        mapa()->XPList1->setCurrentItem(w.first());
        mapa()->XPList1_Click();
    }
    // The page switch that reads the outbound lists again: row 1 is current after it.
    void odczytajListy()
    {
        planning::T2(*t)->SSTab2->setCurrentIndex(1);
        planning::T2(*t)->SSTab2->setCurrentIndex(0);
    }
    // "Start" for KR 1 from the pick of row `wiersz`'s waypoint, method "1. Wzdłuż trasy".
    void planujKR1(int wiersz)
    {
        naMape();
        panelPlanowania(wiersz);
        mapa()->XPCombo1->setCurrentIndex(mapa()->XPCombo1->findText("(A) KR 1"));
        mapa()->XPCombo2->setCurrentIndex(0);
        mapa()->Command1->click();
    }
    // Takes booking `id` out of the planned route, as a double-click on its line does.
    void wyjmijZTrasy(int id)
    {
        map::PanelPlanowania &p = *mapa()->Planowanie;
        const auto &w = p.TabTrasy().wiersze;
        int linia = -1;
        for (int i = 0; i < w.size(); ++i)
            if (w.at(i).id == id && w.at(i).wzieta == 1)
                linia = i;
        QVERIFY(linia >= 0);
        mapa()->Grid1->setCurrentCell(linia, 0);
        p.Grid1_DblClick();
    }
    // The persons on vehicle `id` at stage 1, as the load grid shows them.
    static int obciazenie(int id)
    {
        for (const mainwindow::Pojazd &p : mainwindow::mainState().TabAuta)
            if (p.id == id)
                return p.osoby[0];
        return -1;
    }
    static int naPojezdzie(int id)
    {
        return PlanFixture::wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia WHERE "
                                                   "A1=? AND Data=? AND TempKraj=0"),
                                    {id, D})
            .toInt();
    }

    // Under automatic pointing, the pick of row `wiersz`'s waypoint opens the planning panel.
    void panelPlanowania(int wiersz)
    {
        mapa()->TrybAutomatyczny = 1;
        map::MapWaypoints *w = m().Route()->Waypoints();
        for (int i = 1; i <= w->Count(); ++i)
            if (map::numerNotatki(w->Item(i)->Name()) == wiersz) {
                mapa()->MP_SelectionChange(map::MapSelection::ofWaypoint(w->Item(i)));
                break;
            }
        QVERIFY(!mapa()->Picture3->isHidden());
    }

    static int pojazd(int id) { return glowna("A1", id).toInt(); }
    static QVariant przystanek(int id) { return glowna("Lp1", id); }
    // The row of the stage-1 list that shows booking `id` (from 1); 0 when none.
    int wiersz(int id)
    {
        const QVector<planning::WierszEtapu> &w = l().wiersze(1);
        for (int i = 0; i < w.size(); ++i)
            if (w.at(i).id == id)
                return i + 1;
        return 0;
    }
    bool komunikat(const QString &poczatek)
    {
        for (const QString &t : env.host().messageTexts())
            if (t.startsWith(poczatek))
                return true;
        return false;
    }

    // The stage-1 list, the day rows and the load grid show what the main database holds:
    // every booking of the departure run is listed with the plate of its stored pick-up vehicle
    // and the stored hand-over mark, the day file holds the main row's vehicle and no booking
    // of another date, and each vehicle's load is the persons stored on it.
    void pokazujeBaze()
    {
        QVector<QVariantList> zgloszenia;
        {
            QSqlQuery q(core::ConBaza());
            QVERIFY(q.exec(QStringLiteral("SELECT ID, Data, TempKraj, COALESCE(A1, 0), "
                                          "COALESCE(Przekaz, 0) FROM TS_Zgloszenia")));
            while (q.next())
                zgloszenia.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
        }
        for (const QVariantList &z : std::as_const(zgloszenia)) {
            const int id = z.at(0).toInt();
            const bool naLiscie = z.at(1).toString().startsWith(D) && z.at(2).toInt() == 0;
            const int r = wiersz(id);
            QVERIFY2((r > 0) == naLiscie, qPrintable(QStringLiteral("row of %1").arg(id)));
            QCOMPARE(wDniu(id), naLiscie);
            if (!naLiscie)
                continue;
            const int a1 = z.at(3).toInt();
            const QString tablica =
                wartosc(QStringLiteral("SELECT Rejestracja FROM TS_Auta WHERE ID=?"), {a1})
                    .toString();
            QCOMPARE(komorka(l().lista(1), r, 6), tablica);
            QCOMPARE(l().wiersze(1).at(r - 1).przekaz, z.at(4).toInt());
            QCOMPARE(dzienna(QStringLiteral("COALESCE(A1, 0)"), id).toInt(), a1);
        }
        for (const mainwindow::Pojazd &p : mainwindow::mainState().TabAuta) {
            const int osoby = wartosc(QStringLiteral("SELECT COALESCE(SUM(Ilosc), 0) FROM "
                                                     "TS_Zgloszenia WHERE A1=? AND Data=? AND "
                                                     "TempKraj=0 AND Co='O'"),
                                      {p.id, D})
                                  .toInt();
            QVERIFY2(obciazenie(p.id) == osoby,
                     qPrintable(QStringLiteral("%1: %2 shown, %3 stored")
                                    .arg(p.opis)
                                    .arg(obciazenie(p.id))
                                    .arg(osoby)));
        }
    }
};

// The windows that keep a choice open over a stage list, and what another desk changes
// between the start of the choice and the write.
enum Okno { Picker, PanelMapy };
enum ZmianaB { Pojazd, Data, Przekazanie, Miejsca, Usuniecie, PojazdUsuniety };

} // namespace

class TestDwaStanowiskaPlan : public QObject
{
    Q_OBJECT

private slots:
    void zmianaMiedzyOdczytemAZapisem_data();
    void zmianaMiedzyOdczytemAZapisem();
    void wyborOtwartyPrzyZmianie_data();
    void wyborOtwartyPrzyZmianie();
    void zajetyPlik_data();
    void zajetyPlik();
};

void TestDwaStanowiskaPlan::zajetyPlik_data()
{
    QTest::addColumn<int>("sciezka");
    QTest::newRow("picker") << int(PickerPrzydziela);
    QTest::newRow("map panel") << int(PanelZwalnia);
    QTest::newRow("stage clearing") << int(CzyszczenieEtapu);
    QTest::newRow("route save") << int(ZapisTrasy);
}

// Desk B holds the database file's write lock past the engine's wait while desk A writes from
// the planning tab: A is told the file is busy, in those words alone, and nothing changes.
void TestDwaStanowiskaPlan::zajetyPlik()
{
    QFETCH(int, sciezka);
    DwaStanowiska f;
    QVERIFY(f.przygotuj(QString()));
    QSqlQuery krotko(core::ConBaza());
    QVERIFY(krotko.exec(QStringLiteral("PRAGMA busy_timeout = 200")));
    const auto stan = [&f] {
        QStringList s;
        for (int id : {f.b1, f.b2, f.b3})
            s << DwaStanowiska::glowna("A1", id).toString() + QLatin1Char('/') +
                     DwaStanowiska::glowna("Lp1", id).toString();
        return s;
    };
    const QStringList przed = stan();
    if (sciezka == PanelZwalnia) {
        f.naMape();
        f.pinezkaBezWyboru(2);
    } else if (sciezka == ZapisTrasy) {
        f.planujKR1(1);
    } else if (sciezka == PickerPrzydziela) {
        f.kliknij(1, 3);
    }
    QSqlDatabase b = TestEnvironment::drugieStanowisko(QStringLiteral("stanowisko_b"));
    QVERIFY(b.transaction());
    f.env.host().messages.clear();
    switch (Sciezka(sciezka)) {
    case PickerPrzydziela:
        f.wybierz(1, QStringLiteral("(A) KR 1"));
        break;
    case PanelZwalnia:
        f.wPanelu(QString());
        break;
    case CzyszczenieEtapu:
        f.env.host().answerYes();
        f.env.host().answerYes();
        planning::PoleceniaEtapow::z(*f.t)->CzyscEtap(1);
        break;
    default:
        f.mapa()->XPButton5->click();
        break;
    }
    b.rollback();
    b = QSqlDatabase();
    core::closeConnection(QStringLiteral("stanowisko_b"));
    QStringList komunikaty; // the questions before the clearing aside
    for (const core::MessageRequest &m : std::as_const(f.env.host().messages))
        if (!m.question)
            komunikaty << m.text;
    QCOMPARE(komunikaty,
             QStringList{QStringLiteral("Baza danych jest zajęta przez inne stanowisko. Spróbuj "
                                        "ponownie później.")});
    QCOMPARE(stan(), przed);
    f.pokazujeBaze();
}

void TestDwaStanowiskaPlan::wyborOtwartyPrzyZmianie_data()
{
    QTest::addColumn<int>("okno");
    QTest::addColumn<int>("zmiana");
    QTest::addColumn<bool>("odczyt"); // the list is read again between the change and the write
    QTest::addColumn<bool>("serwer");
    const std::pair<Okno, const char *> okna[] = {{Picker, "picker"}, {PanelMapy, "map panel"}};
    const std::pair<ZmianaB, const char *> zmiany[] = {
        {Pojazd, "vehicle"},         {Data, "date"},
        {Przekazanie, "hand-over"},  {Miejsca, "seats"},
        {Usuniecie, "deletion"},     {PojazdUsuniety, "vehicle deleted"}};
    for (const auto &[o, nazwaOkna] : okna)
        for (const auto &[z, nazwaZmiany] : zmiany)
            for (bool odczyt : {false, true})
                for (bool serwer : {false, true})
                    QTest::newRow(qPrintable(QStringLiteral("%1 / %2%3 / %4")
                                                 .arg(QLatin1String(nazwaOkna),
                                                      QLatin1String(nazwaZmiany),
                                                      odczyt ? QStringLiteral(", list read again")
                                                             : QString(),
                                                      serwer ? QStringLiteral("server")
                                                             : QStringLiteral("file"))))
                        << int(o) << int(z) << odczyt << serwer;
}

// Desk A begins a choice for Tarnów (listed free, not handed over); desk B changes it, or the
// vehicle A is about to choose; A's list may be read again meanwhile; A chooses KR 1. The
// write is refused with the message naming B's change, B's values stay, and the list, the day
// rows and the loads show the database.
void TestDwaStanowiskaPlan::wyborOtwartyPrzyZmianie()
{
    QFETCH(int, okno);
    QFETCH(int, zmiana);
    QFETCH(bool, odczyt);
    QFETCH(bool, serwer);
    if (serwer && !TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server");
    DwaStanowiska f;
    QVERIFY(f.przygotuj(serwer ? QStringLiteral("kolvera_dwa_wybor_%1_%2_%3")
                                     .arg(okno)
                                     .arg(zmiana)
                                     .arg(odczyt ? 1 : 0)
                               : QString()));
    if (okno == PanelMapy) {
        f.naMape();
        f.pinezkaBezWyboru(3);
    } else {
        f.kliknij(1, 3);
    }
    const QString nastepny = QStringLiteral("2025-03-11");
    QString oczekiwany;
    switch (ZmianaB(zmiana)) {
    case Pojazd:
        DwaStanowiska::stanowiskoB(QStringLiteral("UPDATE TS_Zgloszenia SET A1=?, Lp1=1 WHERE ID=?"),
                                   {f.kr2, f.b3});
        oczekiwany = QStringLiteral("Pojazd zgłoszenia zmieniono na innym stanowisku");
        break;
    case Data:
        DwaStanowiska::stanowiskoB(QStringLiteral("UPDATE TS_Zgloszenia SET Data=? WHERE ID=?"),
                                   {nastepny, f.b3});
        oczekiwany = QStringLiteral("Zgłoszenie przeniesiono na innym stanowisku na inną datę");
        break;
    case Przekazanie:
        DwaStanowiska::stanowiskoB(QStringLiteral("UPDATE TS_Zgloszenia SET Przekaz=1 WHERE ID=?"),
                                   {f.b3});
        oczekiwany = QStringLiteral("Pojazd zgłoszenia zmieniono na innym stanowisku");
        break;
    case Miejsca:
        // KR 1 carries Kraków and Bochnia: two seats leave no room for Tarnów, which B gives
        // KR 2.
        DwaStanowiska::stanowiskoB(QStringLiteral("UPDATE TS_Auta SET O=? WHERE ID=?"),
                                   {2, f.kr1});
        DwaStanowiska::stanowiskoB(QStringLiteral("UPDATE TS_Zgloszenia SET A1=?, Lp1=1 WHERE ID=?"),
                                   {f.kr2, f.b3});
        oczekiwany = QStringLiteral("Pojazd nie ma już miejsca");
        break;
    case Usuniecie:
        DwaStanowiska::stanowiskoB(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?"), {f.b3});
        oczekiwany = QStringLiteral("Zgłoszenie usunięto na innym stanowisku");
        break;
    case PojazdUsuniety:
        DwaStanowiska::stanowiskoB(QStringLiteral("DELETE FROM TS_Auta WHERE ID=?"), {f.kr1});
        // The vehicle named as the list showed it.
        oczekiwany = QStringLiteral("Pojazd \u201e(A) KR 1\u201d usunięto na innym stanowisku");
        break;
    }
    const QVariantList przed = {DwaStanowiska::glowna("Data", f.b3).toString(),
                                DwaStanowiska::glowna("A1", f.b3),
                                DwaStanowiska::glowna("Lp1", f.b3),
                                DwaStanowiska::glowna("Przekaz", f.b3)};
    if (odczyt) {
        if (okno == PanelMapy) {
            // A page switch and back: the panel stays open over the lists read anew.
            f.odczytajListy();
            QVERIFY(!f.mapa()->Picture2->isHidden());
        } else {
            // The row read again as another write reads its partner's: the picker stays.
            f.l().odczytajWiersze(2, {f.b3});
        }
    }
    f.env.host().messages.clear();
    if (okno == PanelMapy)
        f.wPanelu(QStringLiteral("(A) KR 1"));
    else
        f.wybierz(1, QStringLiteral("(A) KR 1"));
    QVERIFY2(f.komunikat(oczekiwany), qPrintable(f.env.host().messageTexts().join('|')));
    const QVariantList po = {DwaStanowiska::glowna("Data", f.b3).toString(),
                             DwaStanowiska::glowna("A1", f.b3),
                             DwaStanowiska::glowna("Lp1", f.b3),
                             DwaStanowiska::glowna("Przekaz", f.b3)};
    QCOMPARE(po, przed);
    QCOMPARE(DwaStanowiska::naPojezdzie(f.kr1), 2);
    f.pokazujeBaze();
}

void TestDwaStanowiskaPlan::zmianaMiedzyOdczytemAZapisem_data()
{
    QTest::addColumn<int>("sciezka");
    QTest::addColumn<bool>("serwer"); // else one database file that both desks open
    const std::pair<Sciezka, const char *> sciezki[] = {
        {PickerZwalnia, "picker frees"},
        {PickerPrzydziela, "picker assigns"},
        {PanelZwalnia, "map panel frees"},
        {CzyszczenieEtapu, "stage clearing"},
        {ZapisTrasy, "route save"},
        {PinezkaPoOdczycie, "pushpin after list read again"},
        {PinezkaUsunietego, "pushpin of a booking gone"},
        {PowtorkaPoBazieDnia, "repeat after day file rebuilt"},
        {PanelPoOdczycie, "map panel after list read again, one desk"},
        {PanelPoUsunieciu, "map panel on a booking deleted"},
        {ZapisTrasyWolnego, "route save over a stop listed free"},
        {MiejscaPrzedStartem, "seats lowered before Start"},
        {MiejscaPrzedZapisem, "seats lowered before save"},
        {CzyszczenieInnejDaty, "stage clearing over another date"},
        {PickerInnejDaty, "picker over another date"},
        {PickerPrzekazanego, "picker over a hand-over"},
        {PickerUsunietego, "picker on a booking deleted"},
        {AnulowaniePrzekazania, "hand-over cancel over an assignment"},
        {KierowcaDnia, "driver of the day over another desk's"},
        {ZapisTrasyBezPojazdu, "route save of a vehicle deleted"},
        {DzienPokazanegoPojazdu, "refused write, shown vehicle's day rows"},
        {PanelPrzekazanego, "map panel on a booking handed over"},
        {PanelCofnietegoPrzekazania, "map panel on a hand-over withdrawn"},
        {PickerPustejListy, "picker refused, list left empty"},
        {PojazdInnegoStanowiska, "vehicle added at another desk"}};
    for (const auto &[s, nazwa] : sciezki)
        for (bool serwer : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1 / %2")
                                         .arg(QLatin1String(nazwa),
                                              serwer ? QStringLiteral("server")
                                                     : QStringLiteral("file"))))
                << int(s) << serwer;
}

void TestDwaStanowiskaPlan::zmianaMiedzyOdczytemAZapisem()
{
    QFETCH(int, sciezka);
    QFETCH(bool, serwer);
    if (serwer && !TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server");
    DwaStanowiska f;
    QVERIFY(f.przygotuj(serwer ? QStringLiteral("kolvera_dwa_plan_%1").arg(sciezka) : QString()));
    const QString przenies = QStringLiteral("UPDATE TS_Zgloszenia SET A1=?, Lp1=1 WHERE ID=?");
    const QString zmienionyPojazd = QStringLiteral("Pojazd zgłoszenia zmieniono na innym "
                                                   "stanowisku - zmiany nie zapisano.");

    switch (Sciezka(sciezka)) {
    case PickerZwalnia:
        // A shows Bochnia on KR 1; B moves it to WX 3; A frees it.
        f.kliknij(1, 2);
        DwaStanowiska::stanowiskoB(przenies, {f.wx3, f.b2});
        f.env.host().messages.clear();
        f.wybierz(1, QString());
        QCOMPARE(DwaStanowiska::pojazd(f.b2), f.wx3);
        QCOMPARE(DwaStanowiska::przystanek(f.b2).toInt(), 1);
        QVERIFY2(f.komunikat(zmienionyPojazd), qPrintable(f.env.host().messageTexts().join('|')));
        // The list was read again: it shows what B stored.
        QCOMPARE(PlanFixture::komorka(f.l().lista(1), f.wiersz(f.b2), 6), QStringLiteral("WX 3"));
        break;
    case PickerPrzydziela:
        // A shows Tarnów free; B gives it KR 2; A gives it KR 1.
        f.kliknij(1, 3);
        DwaStanowiska::stanowiskoB(przenies, {f.kr2, f.b3});
        f.env.host().messages.clear();
        f.wybierz(1, QStringLiteral("(A) KR 1"));
        QCOMPARE(DwaStanowiska::pojazd(f.b3), f.kr2);
        QCOMPARE(DwaStanowiska::przystanek(f.b3).toInt(), 1);
        QVERIFY2(f.komunikat(zmienionyPojazd), qPrintable(f.env.host().messageTexts().join('|')));
        QCOMPARE(PlanFixture::komorka(f.l().lista(1), f.wiersz(f.b3), 6), QStringLiteral("KR 2"));
        break;
    case PanelZwalnia:
        f.naMape();
        DwaStanowiska::stanowiskoB(przenies, {f.wx3, f.b2});
        f.env.host().messages.clear();
        f.pinezka(2, QString());
        QCOMPARE(DwaStanowiska::pojazd(f.b2), f.wx3);
        QCOMPARE(DwaStanowiska::przystanek(f.b2).toInt(), 1);
        QVERIFY2(f.komunikat(zmienionyPojazd), qPrintable(f.env.host().messageTexts().join('|')));
        break;
    case CzyszczenieEtapu:
        // B moves Kraków to WX 3: A's clearing of the stage as its list showed it clears nothing.
        DwaStanowiska::stanowiskoB(przenies, {f.wx3, f.b1});
        f.env.host().messages.clear();
        f.env.host().answerYes();
        f.env.host().answerYes();
        planning::PoleceniaEtapow::z(*f.t)->CzyscEtap(1);
        QCOMPARE(DwaStanowiska::pojazd(f.b1), f.wx3);
        QCOMPARE(DwaStanowiska::pojazd(f.b2), f.kr1);
        QCOMPARE(DwaStanowiska::przystanek(f.b2).toInt(), 2);
        QVERIFY2(f.komunikat(QStringLiteral("Pojazdy etapu zmieniono na innym stanowisku")),
                 qPrintable(f.env.host().messageTexts().join('|')));
        QCOMPARE(PlanFixture::komorka(f.l().lista(1), f.wiersz(f.b1), 6), QStringLiteral("WX 3"));
        // The loads are those stored, not those of the day file before.
        QCOMPARE(DwaStanowiska::obciazenie(f.kr1), 1);
        QCOMPARE(DwaStanowiska::obciazenie(f.wx3), 1);
        break;
    case ZapisTrasy: {
        // B gives KR 1 a booking A's list does not hold, before A's "Start".
        f.naMape();
        f.panelPlanowania(3);
        int x = 0;
        {
            QSqlDatabase b = TestEnvironment::drugieStanowisko(QStringLiteral("stanowisko_b"));
            const QVariantMap k = DwaStanowiska::rezerwacja(f.klientId, 4, 50.87, 20.63,
                                                            QStringLiteral("Kielce"), f.kr1, 3);
            x = core::insertRow(b, QStringLiteral("TS_Zgloszenia"), k.keys(), k.values());
        }
        core::closeConnection(QStringLiteral("stanowisko_b"));
        QVERIFY(x > 0);
        f.mapa()->XPCombo1->setCurrentIndex(f.mapa()->XPCombo1->findText("(A) KR 1"));
        f.mapa()->XPCombo2->setCurrentIndex(0);
        f.mapa()->Command1->click();
        f.env.host().messages.clear();
        f.mapa()->XPButton5->click();
        QCOMPARE(DwaStanowiska::pojazd(x), f.kr1);
        QCOMPARE(DwaStanowiska::przystanek(x).toInt(), 3);
        QVERIFY2(f.komunikat(QStringLiteral("Pojazd ma przystanki spoza listy")),
                 qPrintable(f.env.host().messageTexts().join('|')));
        QCOMPARE(DwaStanowiska::pojazd(f.b3), 0);
        break;
    }
    case PinezkaPoOdczycie:
        // Pushpin 2 is still Bochnia, now in row 1.
        f.usunietyPoPinezkach();
        f.pinezka(2, QStringLiteral("(B) KR 2"));
        QCOMPARE(DwaStanowiska::pojazd(f.b2), f.kr2);
        QCOMPARE(DwaStanowiska::pojazd(f.b3), 0);
        QVERIFY2(f.env.host().messages.isEmpty(),
                 qPrintable(f.env.host().messageTexts().join('|')));
        break;
    case PinezkaUsunietego:
        // Pushpin 1 named Kraków: the pick does not fall on the row now first.
        f.usunietyPoPinezkach();
        f.pinezka(1, QStringLiteral("(B) KR 2"));
        QCOMPARE(DwaStanowiska::pojazd(f.b2), f.kr1);
        QCOMPARE(DwaStanowiska::pojazd(f.b3), 0);
        QVERIFY2(f.komunikat(QStringLiteral("Tego zgłoszenia nie ma już na liście")),
                 qPrintable(f.env.host().messageTexts().join('|')));
        break;
    case PowtorkaPoBazieDnia:
        // The main database was replaced meanwhile (a restore on this desk): Bochnia's ID now
        // names a booking of another date, and the day file is stale. A's first choice is
        // refused; the repeat on row 2 acts on the list as read again.
        f.kliknij(1, 2);
        DwaStanowiska::stanowiskoB(
            QStringLiteral("UPDATE TS_Zgloszenia SET Data=?, TempKraj=1 WHERE ID=?"), {R, f.b2});
        core::state().BazaDniaNieaktualna = true;
        f.env.host().messages.clear();
        f.wybierz(1, QStringLiteral("(B) KR 2"));
        QCOMPARE(DwaStanowiska::pojazd(f.b2), f.kr1);
        QVERIFY2(f.env.host().messageTexts().join('|').contains(QStringLiteral("Powtórz")),
                 qPrintable(f.env.host().messageTexts().join('|')));
        f.kliknij(1, 2);
        f.wybierz(1, QStringLiteral("(B) KR 2"));
        QCOMPARE(DwaStanowiska::pojazd(f.b2), f.kr1);
        QCOMPARE(DwaStanowiska::pojazd(f.b3), f.kr2);
        break;
    case PanelPoOdczycie:
        // Tarnów's pushpin opens the panel; the list is read again (Kraków now current) before
        // the choice, which still goes to Tarnów.
        f.naMape();
        f.pinezkaBezWyboru(3);
        f.odczytajListy();
        QCOMPARE(f.l().wybranyWiersz(1), 1);
        f.wPanelu(QStringLiteral("(B) KR 2"));
        QCOMPARE(DwaStanowiska::pojazd(f.b3), f.kr2);
        QCOMPARE(DwaStanowiska::pojazd(f.b1), f.kr1);
        QCOMPARE(DwaStanowiska::przystanek(f.b1).toInt(), 1);
        QCOMPARE(PlanFixture::komorka(f.l().lista(1), f.wiersz(f.b3), 6), QStringLiteral("KR 2"));
        QCOMPARE(PlanFixture::komorka(f.l().lista(1), f.wiersz(f.b1), 6), QStringLiteral("KR 1"));
        QVERIFY2(f.env.host().messages.isEmpty(),
                 qPrintable(f.env.host().messageTexts().join('|')));
        break;
    case PanelPrzekazanego:
    case PanelCofnietegoPrzekazania: {
        // Tarnów is handed over to WX 3 when A reads the list; A picks its pushpin and gives it
        // KR 2 in the panel: the write compares with the hand-over the pick showed, and goes
        // through. Withdrawn by B while the panel is open, it is refused.
        DwaStanowiska::stanowiskoB(
            QStringLiteral("UPDATE TS_Zgloszenia SET Przekaz=1, A1=?, A2=? WHERE ID=?"),
            {f.wx3, f.wx3, f.b3});
        f.odczytajListy();
        QCOMPARE(f.l().wiersze(1).at(f.wiersz(f.b3) - 1).przekaz, 1);
        f.naMape();
        f.pinezkaBezWyboru(3);
        const bool cofniete = sciezka == PanelCofnietegoPrzekazania;
        if (cofniete)
            DwaStanowiska::stanowiskoB(
                QStringLiteral("UPDATE TS_Zgloszenia SET Przekaz=0 WHERE ID=?"), {f.b3});
        f.env.host().messages.clear();
        f.wPanelu(QStringLiteral("(B) KR 2"));
        if (cofniete) {
            QCOMPARE(DwaStanowiska::pojazd(f.b3), f.wx3);
            QVERIFY2(f.komunikat(zmienionyPojazd),
                     qPrintable(f.env.host().messageTexts().join('|')));
        } else {
            QCOMPARE(DwaStanowiska::pojazd(f.b3), f.kr2);
            QVERIFY2(f.env.host().messages.isEmpty(),
                     qPrintable(f.env.host().messageTexts().join('|')));
        }
        QCOMPARE(DwaStanowiska::pojazd(f.b1), f.kr1);
        QCOMPARE(DwaStanowiska::pojazd(f.b2), f.kr1);
        break;
    }
    case PanelPoUsunieciu:
        // B deletes Tarnów while A's panel is open for it: A's choice writes nothing.
        f.naMape();
        f.pinezkaBezWyboru(3);
        DwaStanowiska::stanowiskoB(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?"), {f.b3});
        f.odczytajListy();
        f.env.host().messages.clear();
        f.wPanelu(QStringLiteral("(B) KR 2"));
        QCOMPARE(DwaStanowiska::pojazd(f.b1), f.kr1);
        QCOMPARE(DwaStanowiska::pojazd(f.b2), f.kr1);
        QCOMPARE(DwaStanowiska::naPojezdzie(f.kr2), 0);
        QVERIFY2(f.komunikat(QStringLiteral("Zgłoszenie usunięto na innym stanowisku")),
                 qPrintable(f.env.host().messageTexts().join('|')));
        break;
    case ZapisTrasyWolnego:
        // A's list shows Tarnów free; B gives it KR 1; A plans KR 1 from Kraków without Tarnów
        // and saves: Tarnów keeps B's stop, nothing is written.
        DwaStanowiska::stanowiskoB(przenies, {f.kr1, f.b3});
        f.planujKR1(1);
        f.wyjmijZTrasy(f.b3);
        f.env.host().messages.clear();
        f.mapa()->XPButton5->click();
        QCOMPARE(DwaStanowiska::pojazd(f.b3), f.kr1);
        QCOMPARE(DwaStanowiska::przystanek(f.b3).toInt(), 1);
        QCOMPARE(DwaStanowiska::przystanek(f.b2).toInt(), 2);
        QVERIFY2(f.komunikat(QStringLiteral("Przystanki pojazdu zmieniono na innym stanowisku")),
                 qPrintable(f.env.host().messageTexts().join('|')));
        // The list, the day rows and the loads show what is stored.
        QCOMPARE(PlanFixture::komorka(f.l().lista(1), f.wiersz(f.b3), 6), QStringLiteral("KR 1"));
        QCOMPARE(PlanFixture::dzienna("A1", f.b3).toInt(), f.kr1);
        QCOMPARE(DwaStanowiska::obciazenie(f.kr1), 3);
        break;
    case MiejscaPrzedStartem:
        // B lowers KR 1's seats to 2 before A's "Start": the plan fills 2 seats, the save puts
        // 2 persons on KR 1, and the list shows the plate as it shows every vehicle.
        DwaStanowiska::stanowiskoB(QStringLiteral("UPDATE TS_Auta SET O=? WHERE ID=?"), {2, f.kr1});
        f.planujKR1(1);
        QVERIFY2(f.mapa()->Label4->text().startsWith(QStringLiteral("[2/2]")),
                 qPrintable(f.mapa()->Label4->text()));
        f.env.host().messages.clear();
        f.mapa()->XPButton5->click();
        QVERIFY2(f.env.host().messages.isEmpty(),
                 qPrintable(f.env.host().messageTexts().join('|')));
        QCOMPARE(DwaStanowiska::naPojezdzie(f.kr1), 2);
        for (int id : {f.b1, f.b2, f.b3})
            QCOMPARE(PlanFixture::komorka(f.l().lista(1), f.wiersz(id), 6),
                     DwaStanowiska::pojazd(id) == f.kr1 ? QStringLiteral("KR 1") : QString());
        break;
    case MiejscaPrzedZapisem:
        // The plan takes all three for 20 seats; B lowers them to 2 before A's save.
        f.planujKR1(1);
        QVERIFY2(f.mapa()->Label4->text().startsWith(QStringLiteral("[3/20]")),
                 qPrintable(f.mapa()->Label4->text()));
        DwaStanowiska::stanowiskoB(QStringLiteral("UPDATE TS_Auta SET O=? WHERE ID=?"), {2, f.kr1});
        f.env.host().messages.clear();
        f.mapa()->XPButton5->click();
        QCOMPARE(DwaStanowiska::naPojezdzie(f.kr1), 2);
        QCOMPARE(DwaStanowiska::pojazd(f.b3), 0);
        QVERIFY2(f.komunikat(QStringLiteral("Pojazd nie ma już miejsca")),
                 qPrintable(f.env.host().messageTexts().join('|')));
        break;
    case CzyszczenieInnejDaty:
        // B moves Kraków to the next day: A's clearing of the stage as listed clears nothing,
        // and the loads are those stored (Bochnia alone on KR 1).
        DwaStanowiska::stanowiskoB(QStringLiteral("UPDATE TS_Zgloszenia SET Data=? WHERE ID=?"),
                                   {QStringLiteral("2025-03-11"), f.b1});
        f.env.host().messages.clear();
        f.env.host().answerYes();
        f.env.host().answerYes();
        planning::PoleceniaEtapow::z(*f.t)->CzyscEtap(1);
        QCOMPARE(DwaStanowiska::pojazd(f.b1), f.kr1);
        QCOMPARE(DwaStanowiska::pojazd(f.b2), f.kr1);
        QVERIFY2(f.komunikat(QStringLiteral("Pojazdy etapu zmieniono na innym stanowisku")),
                 qPrintable(f.env.host().messageTexts().join('|')));
        QCOMPARE(f.wiersz(f.b1), 0);
        QVERIFY(!PlanFixture::wDniu(f.b1));
        QCOMPARE(DwaStanowiska::obciazenie(f.kr1), 1);
        break;
    case PickerPustejListy:
        // A shows Tarnów free and KR 1 with Kraków and Bochnia; B moves all three to the next
        // day; A gives Tarnów KR 2: nothing is written, the list is read again and is empty,
        // and the loads of the date are those stored (no list reads them then).
        f.kliknij(1, 3);
        QCOMPARE(DwaStanowiska::obciazenie(f.kr1), 2);
        DwaStanowiska::stanowiskoB(QStringLiteral("UPDATE TS_Zgloszenia SET Data=? WHERE Data=?"),
                                   {QStringLiteral("2025-03-11"), D});
        f.env.host().messages.clear();
        f.wybierz(1, QStringLiteral("(B) KR 2"));
        QCOMPARE(DwaStanowiska::pojazd(f.b3), 0);
        QVERIFY2(f.komunikat(QStringLiteral("Zgłoszenie przeniesiono na innym stanowisku na inną "
                                            "datę")),
                 qPrintable(f.env.host().messageTexts().join('|')));
        QCOMPARE(f.l().wiersze(1).size(), 0);
        QCOMPARE(DwaStanowiska::obciazenie(f.kr1), 0);
        break;
    case PojazdInnegoStanowiska: {
        // B adds GD 7 (group A) and gives it Tarnów; A's list read again meets it: GD 7 takes
        // its row in the loads, and A's picker offers it for Kraków.
        int gd7 = 0;
        {
            QSqlDatabase b = TestEnvironment::drugieStanowisko(QStringLiteral("stanowisko_b"));
            gd7 = core::insertRow(b, QStringLiteral("TS_Auta"),
                                  {QStringLiteral("Rejestracja"), QStringLiteral("Grupa"),
                                   QStringLiteral("O"), QStringLiteral("P"), QStringLiteral("A")},
                                  {QStringLiteral("GD 7"), QStringLiteral("A"), 20, 20, 1});
        }
        core::closeConnection(QStringLiteral("stanowisko_b"));
        QVERIFY(gd7 > 0);
        DwaStanowiska::stanowiskoB(przenies, {gd7, f.b3});
        QCOMPARE(DwaStanowiska::obciazenie(gd7), -1);
        f.odczytajListy();
        QVERIFY(DwaStanowiska::obciazenie(gd7) >= 0);
        f.kliknij(1, 1);
        f.wybierz(1, QStringLiteral("(A) GD 7"));
        QCOMPARE(DwaStanowiska::pojazd(f.b1), gd7);
        QVERIFY2(f.env.host().messages.isEmpty(),
                 qPrintable(f.env.host().messageTexts().join('|')));
        break;
    }
    case PickerInnejDaty: {
        // A shows Tarnów free; B moves it to the next day, where Kielce has KR 2's stop 1; A
        // gives it KR 2: nothing is written.
        f.kliknij(1, 3);
        const QString nastepny = QStringLiteral("2025-03-11");
        int kielce = 0;
        {
            QSqlDatabase b = TestEnvironment::drugieStanowisko(QStringLiteral("stanowisko_b"));
            QVariantMap k = DwaStanowiska::rezerwacja(f.klientId, 4, 50.87, 20.63,
                                                      QStringLiteral("Kielce"), f.kr2, 1);
            k.insert(QStringLiteral("Data"), nastepny);
            kielce = core::insertRow(b, QStringLiteral("TS_Zgloszenia"), k.keys(), k.values());
        }
        core::closeConnection(QStringLiteral("stanowisko_b"));
        QVERIFY(kielce > 0);
        DwaStanowiska::stanowiskoB(QStringLiteral("UPDATE TS_Zgloszenia SET Data=? WHERE ID=?"),
                                   {nastepny, f.b3});
        f.env.host().messages.clear();
        f.wybierz(1, QStringLiteral("(B) KR 2"));
        QCOMPARE(DwaStanowiska::pojazd(f.b3), 0);
        QVERIFY(DwaStanowiska::przystanek(f.b3).isNull());
        QVERIFY2(f.komunikat(QStringLiteral("Zgłoszenie przeniesiono na innym stanowisku na inną "
                                            "datę")),
                 qPrintable(f.env.host().messageTexts().join('|')));
        QCOMPARE(f.wiersz(f.b3), 0);
        break;
    }
    case PickerPrzekazanego:
        // A shows Tarnów not handed over; B hands it over; A gives it KR 1: nothing is written.
        f.kliknij(1, 3);
        DwaStanowiska::stanowiskoB(QStringLiteral("UPDATE TS_Zgloszenia SET Przekaz=1 WHERE ID=?"),
                                   {f.b3});
        f.env.host().messages.clear();
        f.wybierz(1, QStringLiteral("(A) KR 1"));
        QCOMPARE(DwaStanowiska::pojazd(f.b3), 0);
        QVERIFY2(f.komunikat(zmienionyPojazd), qPrintable(f.env.host().messageTexts().join('|')));
        break;
    case PickerUsunietego:
        // B deletes Tarnów while A's picker is over it: the message says the booking is gone.
        f.kliknij(1, 3);
        DwaStanowiska::stanowiskoB(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?"), {f.b3});
        f.env.host().messages.clear();
        f.wybierz(1, QStringLiteral("(A) KR 1"));
        QCOMPARE(DwaStanowiska::naPojezdzie(f.kr1), 2);
        QVERIFY2(f.komunikat(QStringLiteral("Zgłoszenie usunięto na innym stanowisku")),
                 qPrintable(f.env.host().messageTexts().join('|')));
        QCOMPARE(f.wiersz(f.b3), 0);
        break;
    case AnulowaniePrzekazania: {
        // Tarnów is handed over to WX 3 when A opens the hand-over; B takes it back and gives it
        // KR 1's stop 3; A's cancel leaves B's assignment.
        DwaStanowiska::stanowiskoB(
            QStringLiteral("UPDATE TS_Zgloszenia SET Przekaz=1, A1=?, A2=? WHERE ID=?"),
            {f.wx3, f.wx3, f.b3});
        lists::StanWyjazdu stan;
        QVERIFY(lists::czytajStanWyjazdu(core::ConBaza(), f.b3, stan).ok);
        QVERIFY(stan.przekazane);
        DwaStanowiska::stanowiskoB(
            QStringLiteral("UPDATE TS_Zgloszenia SET Przekaz=0, A1=?, Lp1=3, A2=0 WHERE ID=?"),
            {f.kr1, f.b3});
        bool jest = false;
        bool zmieniony = false;
        QVERIFY(lists::zapiszPrzekazanie(core::ConBaza(), f.b3, QString(), &jest, &stan,
                                         &zmieniony)
                    .ok);
        QVERIFY(jest);
        QVERIFY(zmieniony);
        QCOMPARE(DwaStanowiska::pojazd(f.b3), f.kr1);
        QCOMPARE(DwaStanowiska::przystanek(f.b3).toInt(), 3);
        break;
    }
    case ZapisTrasyBezPojazdu: {
        // A plans KR 1 from Kraków; B deletes KR 1 before A's save: the refusal names the
        // deletion and nothing is written.
        f.planujKR1(1);
        DwaStanowiska::stanowiskoB(QStringLiteral("DELETE FROM TS_Auta WHERE ID=?"), {f.kr1});
        f.env.host().messages.clear();
        f.mapa()->XPButton5->click();
        QCOMPARE(f.env.host().messageTexts(),
                 QStringList{QStringLiteral("Pojazd \u201e(A) KR 1\u201d usunięto na innym "
                                            "stanowisku - trasy nie zapisano.")});
        QCOMPARE(DwaStanowiska::pojazd(f.b1), f.kr1);
        QCOMPARE(DwaStanowiska::przystanek(f.b2).toInt(), 2);
        QCOMPARE(DwaStanowiska::pojazd(f.b3), 0);
        QVERIFY(f.mapa()->Picture3->isHidden());
        f.pokazujeBaze();
        // Deleted between the look-up of the plate and the write: the write itself refuses.
        map::ZapisTrasy z;
        z.data = D;
        z.idAuta = f.kr1;
        z.przystanki = {f.b3};
        const map::WynikZapisuTrasy w = map::zapiszTrase(z, map::mapState().zapisRazem);
        QVERIFY(!w.ok);
        QVERIFY(w.pojazdUsuniety);
        QCOMPARE(DwaStanowiska::pojazd(f.b3), 0);
        break;
    }
    case DzienPokazanegoPojazdu: {
        // B moves Bochnia from KR 1 to WX 3 and renumbers Kraków on KR 1; A's write over
        // Bochnia as shown on KR 1 is refused, and the day rows of KR 1 (Kraków's among them)
        // are then those of the main database, whatever the window does next.
        DwaStanowiska::stanowiskoB(przenies, {f.wx3, f.b2});
        DwaStanowiska::stanowiskoB(QStringLiteral("UPDATE TS_Zgloszenia SET Lp1=5 WHERE ID=?"),
                                   {f.b1});
        const planning::WynikPrzydzialu w = planning::przydzielRazem(
            planning::etap(1), f.b2, QStringLiteral("(B) KR 2"), D,
            planning::PokazanyWiersz{f.kr1, 0});
        QVERIFY(!w.zapisano);
        QVERIFY(w.zmienionaGdzieIndziej);
        QCOMPARE(DwaStanowiska::pojazd(f.b2), f.wx3);
        QCOMPARE(PlanFixture::dzienna("Lp1", f.b1).toInt(), 5);
        QCOMPARE(PlanFixture::dzienna("A1", f.b2).toInt(), f.wx3);
        break;
    }
    case KierowcaDnia: {
        // A's list shows KR 1 without a driver; B gives it Nowak; A's choice of Kowalski
        // writes nothing.
        const int kowalski = core::insertRow(core::ConBaza(), QStringLiteral("TS_Kierowcy"),
                                             {QStringLiteral("Opis")}, {QStringLiteral("Kowalski")});
        const int nowak = core::insertRow(core::ConBaza(), QStringLiteral("TS_Kierowcy"),
                                          {QStringLiteral("Opis")}, {QStringLiteral("Nowak")});
        QVERIFY(kowalski > 0 && nowak > 0);
        DwaStanowiska::stanowiskoB(
            QStringLiteral("INSERT INTO TS_Auto_Kierowca (Data, IDA, IDK, Opis) VALUES (?, ?, ?, ?)"),
            {D, f.kr1, nowak, QStringLiteral("Bus B")});
        const QString pokazana = QStringLiteral("(A) KR 1");
        const routes::WynikKierowcy w = routes::zapiszKierowce(
            core::ConBaza(), D, f.kr1, QStringLiteral("Kowalski"), QString(), pokazana, pokazana,
            pokazana);
        QVERIFY(!w.ok);
        QVERIFY(w.zmienionaGdzieIndziej);
        QCOMPARE(PlanFixture::wartosc(QStringLiteral("SELECT IDK FROM TS_Auto_Kierowca WHERE "
                                                     "Data=? AND IDA=?"),
                                      {D, f.kr1})
                     .toInt(),
                 nowak);
        break;
    }
    }
}

QTEST_MAIN(TestDwaStanowiskaPlan)
#include "tst_dwiestanowiska_plan.moc"
