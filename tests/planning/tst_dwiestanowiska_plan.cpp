// Two desks on one main database (one SQLite file opened twice, or the PostgreSQL test server):
// desk B changes a booking between desk A's read of a stage list and desk A's write from it, on
// every planning path that writes from what the list showed. B's change must survive; desk A's
// write is refused with its message, or goes to the booking the operator pointed at.

#include "PlanowanieTestSupport.h"

#include "../map/MapTestSupport.h"
#include "core/CoreState.h"
#include "map/Map.h"
#include "map/MapControl.h"
#include "map/MapObjects.h"
#include "map/MapState.h"
#include "map/MapaForm.h"
#include "map/MapaPodlaczenie.h"
#include "map/NumeryNaMapie.h"
#include "map/Route.h"
#include "planning/PoleceniaEtapow.h"

#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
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
    PowtorkaPoBazieDnia // the repeat after the day file was built again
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

    // Picks the pushpin numbered `numer` and, when the manual panel opens, clicks `wpis` in it.
    void pinezka(int numer, const QString &wpis)
    {
        map::MapPushpin *pin = nullptr;
        if (map::MapDataSet *set =
                m().DataSets()->itemNamed(QLatin1String(map::MapDataSets::kMyPushpins)))
            for (map::MapPushpin *p : set->pushpins())
                if (map::numerNotatki(p->Note()) == numer)
                    pin = p;
        QVERIFY(pin);
        mapa()->MP_SelectionChange(map::MapSelection::ofPushpin(pin));
        if (mapa()->Picture2->isHidden())
            return;
        QListWidget *lista = mapa()->XPList1;
        const QList<QListWidgetItem *> w = lista->findItems(wpis, Qt::MatchExactly);
        QVERIFY2(!w.isEmpty(), qPrintable(wpis));
        lista->setCurrentItem(w.first());
        mapa()->XPList1_Click();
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
};

} // namespace

class TestDwaStanowiskaPlan : public QObject
{
    Q_OBJECT

private slots:
    void zmianaMiedzyOdczytemAZapisem_data();
    void zmianaMiedzyOdczytemAZapisem();
};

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
        {PowtorkaPoBazieDnia, "repeat after day file rebuilt"}};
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
    }
}

QTEST_MAIN(TestDwaStanowiskaPlan)
#include "tst_dwiestanowiska_plan.moc"
