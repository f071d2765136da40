// Stage planning: the cells and totals of the stage lists, what a booking needs of a vehicle,
// the pickers, the stop numbers of an assignment, the return-run loads, the planning dates, the
// day database following the main one, and the failures of a write.

#include "LicznikZapytan.h"
#include "PlanowanieTestSupport.h"

#include "core/Clock.h"
#include "core/Defaults.h"
#include "core/Lookups.h"
#include "core/Twips.h"
#include "lists/Listy.h"
#include "lists/Modele.h"
#include "routes/KolejnoscTab.h"
#include "planning/EtapyPlanowania.h"
#include "planning/Odswiezanie.h"
#include "planning/Przydzial.h"
#include "routes/ListyPrzystankow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSemaphore>
#include <QThread>
#include <QSqlQuery>
#include <QtTest>

using namespace mainwindow;
using planning::WierszEtapu;

namespace
{
const QDate dD(2025, 3, 10);
const QDate dR(2025, 3, 17);
const QString D = QStringLiteral("2025-03-10");
const QString R = QStringLiteral("2025-03-17");

WierszEtapu wiersz(const QString &co, const QVariant &il, const QVariant &db, const QVariant &z)
{
    WierszEtapu w;
    w.co = co;
    w.ilosc = il;
    w.iloscDB = db;
    w.iloscZ = z;
    return w;
}

// One person booking of the departure date, its own position, no vehicle yet.
int osoba(PlanFixture &f, int lpZ, const QVariant &klient = QVariant())
{
    QVariantMap k{{"Data", D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 1}, {"LpZ", lpZ}};
    if (klient.isValid())
        k.insert("IDP", klient);
    return f.zgl(k);
}

QStringList pozycje(QComboBox *c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}
} // namespace

class TestPlanowanie : public QObject
{
    Q_OBJECT

private slots:
    void komorki_data();
    void komorki();
    void sumaIMiejsce();
    void potrzeby_data();
    void potrzeby();
    void szerokosci_data();
    void szerokosci();
    void listyWOknie();
    void przekazanaBezPickera();
    void pustaListaChowaListyKolejnosci_data();
    void pustaListaChowaListyKolejnosci();
    void przystanki_data();
    void przystanki();
    void virtualGrid_data();
    void virtualGrid();
    void datyPowrotu_data();
    void datyPowrotu();
    void daty();
    void datyZostawiajaListeKlientow();
    void datyOdrzucone();
    void swiezoscPoWejsciu();
    void przydzialDodajeBrakujacy();
    void filtrPartneraNiePrzekierowuje();
    void nieudanyZapis_data();
    void nieudanyZapis();
    void przystankiTegoSamegoDnia();
    void pojazdUsunietyNicNieZapisuje();
    void poUstawieniach();
    void serwerPostgres();
    void przystankiDwochStanowisk();
    void pelnyPojazdNaInnymStanowisku_data();
    void pelnyPojazdNaInnymStanowisku();
    void ponownieNaPelnyPojazd_data();
    void ponownieNaPelnyPojazd();
    void listyPoPrzebudowieBazyDnia_data();
    void listyPoPrzebudowieBazyDnia();
    void przystanekCzekaNaInneStanowisko();
    void pojazdBezSerwera();
};

// --- Cells and totals -------------------------------------------------------------------------

void TestPlanowanie::komorki_data()
{
    QTest::addColumn<QString>("co");
    QTest::addColumn<QVariant>("il");
    QTest::addColumn<QVariant>("db");
    QTest::addColumn<QVariant>("z");
    QTest::addColumn<QStringList>("oczekiwane"); // columns 2, 3, 4
    QTest::newRow("persons 2, luggage 0, animal 1") << "O" << QVariant(2) << QVariant(0)
                                                    << QVariant(1) << QStringList{"2", "", "1"};
    QTest::newRow("persons with luggage") << "O" << QVariant(1) << QVariant(3) << QVariant(0)
                                          << QStringList{"1", "3", ""};
    QTest::newRow("persons, empty count") << "O" << QVariant() << QVariant() << QVariant()
                                          << QStringList{"", "", ""};
    QTest::newRow("parcels 3 + large 2") << "P" << QVariant(3) << QVariant(2) << QVariant(4)
                                         << QStringList{"", "5", ""};
    QTest::newRow("large parcels alone") << "P" << QVariant(0) << QVariant(2) << QVariant()
                                         << QStringList{"", "2", ""};
    QTest::newRow("no parcels") << "P" << QVariant(0) << QVariant(0) << QVariant()
                                << QStringList{"", "", ""};
    QTest::newRow("other kind is parcels") << "X" << QVariant(1) << QVariant() << QVariant()
                                           << QStringList{"", "1", ""};
}

void TestPlanowanie::komorki()
{
    QFETCH(QString, co);
    QFETCH(QVariant, il);
    QFETCH(QVariant, db);
    QFETCH(QVariant, z);
    QFETCH(QStringList, oczekiwane);
    const planning::KomorkiWiersza k = planning::komorki(wiersz(co, il, db, z), false);
    QCOMPARE((QStringList{k.osoby, k.paczki, k.zwierzeta}), oczekiwane);
}

void TestPlanowanie::sumaIMiejsce()
{
    QVector<WierszEtapu> w = {wiersz("O", 3, 0, 0), wiersz("O", 1, 2, 0), wiersz("P", 4, 1, 0),
                              wiersz("O", QVariant(), 0, 0)};
    QCOMPARE(planning::suma(w), 8);
    WierszEtapu a = w.at(0);
    a.kraj = QStringLiteral("Niemcy");
    a.miejscowosc = QStringLiteral("Berlin");
    a.lokalizacja = QString();
    a.rejestracja = QStringLiteral("KR 1");
    a.przekaz = 1;
    QCOMPARE(planning::komorki(a, false).miejsce, QStringLiteral("Niemcy, Berlin"));
    QCOMPARE(planning::komorki(a, true).miejsce, QString());
    QCOMPARE(planning::komorki(a, false).pojazd, QStringLiteral("KR 1"));
    QVERIFY(planning::komorki(a, false).przekazany);
}

void TestPlanowanie::potrzeby_data()
{
    QTest::addColumn<QString>("co");
    QTest::addColumn<QVariant>("il");
    QTest::addColumn<QVariant>("db");
    QTest::addColumn<QVariant>("z");
    QTest::addColumn<int>("p2p");
    QTest::addColumn<int>("miejsca");
    QTest::addColumn<int>("paczki");
    QTest::newRow("2 persons, luggage 1, animal 1") << "O" << QVariant(2) << QVariant(1)
                                                    << QVariant(1) << 2 << 2 << 2;
    QTest::newRow("3 parcels, 2 large, P2P 2") << "P" << QVariant(3) << QVariant(2) << QVariant()
                                               << 2 << 3 << 4;
    QTest::newRow("empty counts count 0") << "O" << QVariant() << QVariant() << QVariant() << 2
                                          << 0 << 0;
    QTest::newRow("parcels, P2P 0") << "P" << QVariant(1) << QVariant(5) << QVariant(3) << 0 << 1
                                    << 0;
}

void TestPlanowanie::potrzeby()
{
    QFETCH(QString, co);
    QFETCH(QVariant, il);
    QFETCH(QVariant, db);
    QFETCH(QVariant, z);
    QFETCH(int, p2p);
    QFETCH(int, miejsca);
    QFETCH(int, paczki);
    const planning::Potrzeby p = planning::potrzeby(wiersz(co, il, db, z), p2p);
    QCOMPARE(p.miejsca, miejsca);
    QCOMPARE(p.paczki, paczki);
}

void TestPlanowanie::szerokosci_data()
{
    QTest::addColumn<double>("lista");
    QTest::addColumn<double>("w");
    QTest::newRow("narrow") << 8000.0 << 1500.0;
    QTest::newRow("edge") << 8220.0 << 1500.0;
    QTest::newRow("wide") << 12720.0 << 3000.0;
}

void TestPlanowanie::szerokosci()
{
    QFETCH(double, lista);
    QFETCH(double, w);
    QCOMPARE(planning::szerokoscW(lista), w);
    const planning::UkladFiltrow u = planning::ukladFiltrow(w, 315, 600, 750, 300, 1200);
    // The total ends over the animals column; country and region cover the place column; the
    // group and vehicle boxes together cover the vehicle column.
    QCOMPARE(u.suma + 600, 500 + w + 3 * 315 + 15);
    QCOMPARE(u.region + w - u.kraj, 2 * w);
    QCOMPARE(u.pojazd + u.szerokoscPojazdu - u.grupa, 2000.0);
    QCOMPARE(u.rodzaj, u.suma - 1200);
    QCOMPARE(u.panel, u.przycisk + 330);
}

// --- The lists in the window ------------------------------------------------------------------

void TestPlanowanie::listyWOknie()
{
    PlanFixture f;
    QVERIFY(f.otworz());
    const int k1 = PlanFixture::klient("Nowak", "Jan");
    const int k2 = PlanFixture::klient("Ząbek", "Ewa");
    // Day-list order: no position first, then by position.
    const int b2 = f.zgl({{"IDP", k1}, {"Data", D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 3},
                          {"LpZ", 2}, {"A1", f.kr1}, {"A2", 0}, {"Kraj1", 1}, {"Miejscowosc1", "Kraków"},
                          {"Kraj2", 1}, {"Miejscowosc2", "Berlin"}});
    const int b1 = f.zgl({{"IDP", k2}, {"Data", D}, {"TempKraj", 0}, {"Co", "P"}, {"Ilosc", 4},
                          {"IloscDB", 1}, {"Kraj1", 1}, {"Miejscowosc1", "Tarnów"}});
    const int b3 = f.zgl({{"IDP", 99999}, {"Data", D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 1},
                          {"LpZ", 1}, {"A2", f.kr2}});
    // Another direction and another date stay out.
    f.zgl({{"IDP", k1}, {"Data", D}, {"TempKraj", 1}, {"Co", "O"}, {"Ilosc", 5}});
    f.zgl({{"IDP", k1}, {"Data", "2025-03-11"}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 6}});
    Q_UNUSED(b3);

    f.t->SSTab1->setCurrentIndex(1);
    f.wyjazd(dD);
    QTableWidget *g3 = f.l().lista(1);
    QTableWidget *g4 = f.l().lista(2);
    QCOMPARE(g3->rowCount(), 3);
    QCOMPARE(g4->rowCount(), 3);
    QCOMPARE(f.l().wiersze(1).at(0).id, b1);
    QCOMPARE(f.l().wiersze(1).at(2).id, b2);
    QCOMPARE(f.l().wiersze(2).at(0).id, b1);
    QCOMPARE(PlanFixture::komorka(g3, 1, 1), QStringLiteral("Ząbek Ewa"));
    QCOMPARE(PlanFixture::komorka(g3, 1, 3), QStringLiteral("5"));
    QCOMPARE(PlanFixture::komorka(g3, 2, 1), QString()); // no client with that IDP
    QCOMPARE(PlanFixture::komorka(g3, 3, 6), QStringLiteral("KR 1"));
    QCOMPARE(PlanFixture::komorka(g4, 3, 6), QString()); // vehicle 0
    QCOMPARE(PlanFixture::komorka(g4, 2, 6), QStringLiteral("KR 2"));
    QCOMPARE(PlanFixture::komorka(g3, 3, 5).section(", ", 1), QStringLiteral("Kraków"));
    QCOMPARE(PlanFixture::komorka(g4, 3, 5).section(", ", 1), QStringLiteral("Berlin"));
    QCOMPARE(f.l().XPText3->text(), QStringLiteral("8"));
    // Every row as high as the picker.
    QCOMPARE(g3->rowHeight(0), f.l().picker(1)->height());
    QCOMPARE(g3->horizontalHeader()->height(), f.l().picker(1)->height());

    // Row 1 selected; both pickers shown, each with its own stage's offer.
    QCOMPARE(g3->currentRow(), 0);
    QVERIFY(f.l().picker(1)->isVisible());
    QVERIFY(f.l().picker(2)->isVisible());
    QCOMPARE(pozycje(f.l().picker(1)), (QStringList{"", "(A) KR 1", "(B) KR 2", "WX 3"}));

    // Selecting row 3 of stage 2 moves stage 1 there; the picker shows the bare plate and the
    // booking's group comes first.
    f.kliknij(2, 3);
    QCOMPARE(g3->currentRow(), 2);
    QCOMPARE(f.t->stan.WierszEtapu1, 3);
    QCOMPARE(f.l().picker(1)->currentText(), QStringLiteral("KR 1"));
    QCOMPARE(f.l().picker(2)->currentText(), QString());
    QCOMPARE(f.l().picker(1)->y(),
             g3->viewport()->mapTo(g3->parentWidget(), g3->visualRect(g3->model()->index(2, 6)).topLeft()).y());
    QCOMPARE(mainState().PotrzebneMiejsca, 3);

    // Typing in a picker changes nothing.
    QTest::keyClick(f.l().picker(1), Qt::Key_Down);
    QTest::keyClicks(f.l().picker(1)->lineEdit(), "WX");
    QCOMPARE(f.l().picker(1)->currentText(), QStringLiteral("KR 1"));
    QCOMPARE(PlanFixture::glowna("A1", b2).toInt(), f.kr1);

    // Empty lists: hidden with their load grid and picker; the total keeps its text.
    f.wyjazd(QDate(2025, 5, 1));
    QVERIFY(g3->isHidden());
    QVERIFY(f.l().siatkaObciazenia(1)->isHidden());
    QVERIFY(f.l().picker(1)->isHidden());
    QCOMPARE(f.l().XPText3->text(), QStringLiteral("8"));
}

// A stage list left empty hides the stop-order page's vehicles of the day and outbound stop
// lists, whichever stage it is.
void TestPlanowanie::pustaListaChowaListyKolejnosci_data()
{
    QTest::addColumn<int>("etap");
    for (int etap = 1; etap <= 4; ++etap)
        QTest::newRow(qPrintable(QString::number(etap))) << etap;
}

void TestPlanowanie::pustaListaChowaListyKolejnosci()
{
    QFETCH(int, etap);
    PlanFixture f;
    QVERIFY(f.otworz());
    f.t->SSTab1->setCurrentIndex(1);
    f.wyjazd(dD);
    const routes::KolejnoscTab *k = routes::T3(*f.t);
    const QList<QWidget *> listy{k->Grid7, k->Grid8, k->Grid9, k->Grid15, k->Grid16};
    for (QWidget *w : listy)
        w->show();
    f.l().WypGrid(etap);
    QVERIFY(f.l().wiersze(etap).isEmpty());
    QVERIFY(k->Grid7->isHidden());
    QVERIFY(k->Grid8->isHidden());
    QVERIFY(k->Grid9->isHidden());
    // The return stop lists are left as they were.
    QVERIFY(!k->Grid15->isHidden());
    QVERIFY(!k->Grid16->isHidden());
}

void TestPlanowanie::przekazanaBezPickera()
{
    PlanFixture f;
    QVERIFY(f.otworz());
    const int k = PlanFixture::klient("A", "B");
    f.zgl({{"IDP", k}, {"Data", R}, {"TempKraj", 1}, {"Co", "O"}, {"Ilosc", 1}, {"LpZ", 1}});
    f.zgl({{"IDP", k}, {"Data", R}, {"TempKraj", 1}, {"Co", "O"}, {"Ilosc", 1}, {"LpZ", 2},
           {"Przekaz", 1}});
    f.t->SSTab1->setCurrentIndex(1);
    planning::T2(*f.t)->SSTab2->setCurrentIndex(1);
    f.wyjazd(dD.addDays(0));
    f.powrot(dR);
    QTableWidget *g10 = f.l().lista(3);
    QCOMPARE(g10->rowCount(), 2);
    QCOMPARE(g10->item(1, 0)->background().color(), QColor(255, 100, 100));
    QVERIFY(!g10->item(0, 0)->background().color().isValid() ||
            g10->item(0, 0)->background().style() == Qt::NoBrush);
    QCOMPARE(g10->item(1, 1)->background().style(), Qt::NoBrush);
    QVERIFY(f.l().picker(3)->isVisible());
    f.kliknij(3, 2);
    QVERIFY(f.l().picker(3)->isHidden());
    QVERIFY(f.l().picker(4)->isHidden());
    QCOMPARE(f.l().lista(4)->currentRow(), 1);
    // A scroll does not bring it back over a handed-over booking.
    f.l().Grid_Scroll(3);
    QVERIFY(f.l().picker(3)->isHidden());
    f.kliknij(4, 1);
    QCOMPARE(g10->currentRow(), 0);
    QVERIFY(f.l().picker(3)->isVisible());
}

// --- Stop numbers -----------------------------------------------------------------------------

void TestPlanowanie::przystanki_data()
{
    // Each step: stage, booking (index into the bookings a, b, c), entry chosen. Expected: the
    // vehicle and stop number of the step's leg after it, "vehicle/number" ("0/-" unassigned).
    QTest::addColumn<QStringList>("kroki");
    QTest::addColumn<QStringList>("oczekiwane");
    QTest::newRow("first 1, next 2") << QStringList{"1 a (A) KR 1", "1 b (A) KR 1"}
                                     << QStringList{"KR1/1", "KR1/2"};
    QTest::newRow("the same vehicle again goes to the end")
        << QStringList{"1 a (A) KR 1", "1 b (A) KR 1", "1 a (A) KR 1"}
        << QStringList{"KR1/1", "KR1/2", "KR1/3"};
    QTest::newRow("the other leg and direction do not count")
        << QStringList{"1 a (A) KR 1", "2 a (A) KR 1", "4 c (A) KR 1", "3 c (A) KR 1",
                       "1 b (A) KR 1"}
        << QStringList{"KR1/1", "KR1/1", "KR1/1", "KR1/1", "KR1/2"};
    QTest::newRow("taken away") << QStringList{"1 a (B) KR 2", "1 a  ", "1 b (B) KR 2"}
                                << QStringList{"KR2/1", "0/-", "KR2/1"};
    QTest::newRow("taken away when none") << QStringList{"2 b  "} << QStringList{"0/-"};
    QTest::newRow("stage 1 and 2 of one row") << QStringList{"1 b (A) KR 1", "2 b WX 3"}
                                              << QStringList{"KR1/1", "WX3/1"};
}

void TestPlanowanie::przystanki()
{
    QFETCH(QStringList, kroki);
    QFETCH(QStringList, oczekiwane);
    PlanFixture f;
    QVERIFY(f.otworz());
    const int k = PlanFixture::klient("K", "L");
    QMap<QString, int> id;
    id["a"] = f.zgl({{"IDP", k}, {"Data", D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 1}, {"LpZ", 1}});
    id["b"] = f.zgl({{"IDP", k}, {"Data", D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 1}, {"LpZ", 2}});
    id["c"] = f.zgl({{"IDP", k}, {"Data", R}, {"TempKraj", 1}, {"Co", "O"}, {"Ilosc", 1}, {"LpZ", 1}});
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET DniPo=7")));
    QVERIFY(wczytajUstawienia());
    f.t->SSTab1->setCurrentIndex(1);
    f.wyjazd(dD);
    QCOMPARE(planning::T2(*f.t)->XPText12->text(), R);
    const QMap<int, QString> nazwy = {{f.kr1, "KR1"}, {f.kr2, "KR2"}, {f.wx3, "WX3"}};
    for (int i = 0; i < kroki.size(); ++i) {
        const int etap = kroki.at(i).left(1).toInt();
        const QString kto = kroki.at(i).mid(2, 1);
        const QString wpis = kroki.at(i).mid(4).trimmed();
        if (etap >= 3)
            planning::T2(*f.t)->SSTab2->setCurrentIndex(1);
        else
            planning::T2(*f.t)->SSTab2->setCurrentIndex(0);
        const int wiersz = kto == "b" ? 2 : 1;
        f.kliknij(etap, wiersz);
        QCOMPARE(f.l().wiersze(etap).at(wiersz - 1).id, id[kto]);
        f.wybierz(etap, wpis);
        const planning::Etap e = planning::etap(etap);
        const QVariant v = PlanFixture::glowna(e.kolumnaAuta, id[kto]);
        const QVariant n = PlanFixture::glowna(e.kolumnaLp, id[kto]);
        const QString stan = (v.toInt() == 0 ? QStringLiteral("0") : nazwy.value(v.toInt())) +
                             QLatin1Char('/') + (n.isNull() ? QStringLiteral("-") : n.toString());
        QCOMPARE(stan, oczekiwane.at(i));
        // The day database follows the main one, and the row shows what is stored.
        QCOMPARE(PlanFixture::dzienna(e.kolumnaAuta, id[kto]).toInt(), v.toInt());
        QCOMPARE(PlanFixture::dzienna(e.kolumnaLp, id[kto]), n);
        QCOMPARE(PlanFixture::komorka(f.l().lista(etap), wiersz, 6),
                 v.toInt() == 0 ? QString() : planning::rejestracjaZWpisu(wpis));
        QCOMPARE(f.l().picker(etap)->currentText(),
                 v.toInt() == 0 ? QString() : planning::rejestracjaZWpisu(wpis));
    }
    QVERIFY(f.env.host().messages.isEmpty());
}

// --- Return-run loads -------------------------------------------------------------------------

void TestPlanowanie::virtualGrid_data()
{
    QTest::addColumn<int>("b2p");
    QTest::addColumn<int>("z2p");
    QTest::addColumn<QString>("data");   // column 20 of KR 1
    QTest::addColumn<QList<int>>("kr1"); // columns 8 to 11 of KR 1
    QTest::newRow("luggage and animals count") << 1 << 1 << R << QList<int>{3, 2 + 1 + 5, 1, 2 * 2};
    QTest::newRow("neither counts") << 0 << 0 << R << QList<int>{3, 5, 1, 4};
}

void TestPlanowanie::virtualGrid()
{
    QFETCH(int, b2p);
    QFETCH(int, z2p);
    QFETCH(QString, data);
    QFETCH(QList<int>, kr1);
    PlanFixture f;
    QVERIFY(f.otworz());
    QVERIFY(MainWindowFixture::wykonaj(
        QStringLiteral("UPDATE TS_Ustawienia SET DniPo=7, B2P=?, Z2P=?, P2P=2"), {b2p, z2p}));
    QVERIFY(wczytajUstawienia());
    // KR 1: picks up 3 persons (2 luggage, 1 animal) and 5 parcels abroad, delivers 1 person and
    // 2 large parcels at home on the return date; a return booking of another date is not in
    // the day database. KR 2 has no return booking.
    f.zgl({{"Data", R}, {"TempKraj", 1}, {"Co", "O"}, {"Ilosc", 3}, {"IloscDB", 2}, {"IloscZ", 1},
           {"A1", f.kr1}, {"A2", f.wx3}});
    f.zgl({{"Data", R}, {"TempKraj", 1}, {"Co", "P"}, {"Ilosc", 5}, {"A1", f.kr1}});
    f.zgl({{"Data", R}, {"TempKraj", 1}, {"Co", "O"}, {"Ilosc", 1}, {"A2", f.kr1}, {"A1", f.wx3}});
    f.zgl({{"Data", R}, {"TempKraj", 1}, {"Co", "P"}, {"IloscDB", 2}, {"A2", f.kr1}});
    f.zgl({{"Data", "2025-03-20"}, {"TempKraj", 1}, {"Co", "O"}, {"Ilosc", 9}, {"A1", f.kr2}});
    f.wyjazd(dD);
    const Pojazd *p1 = pojazdWgId(f.kr1);
    const Pojazd *p2 = pojazdWgId(f.kr2);
    QCOMPARE(p1->dataPowrotu, data);
    QCOMPARE(p2->dataPowrotu, QString());
    QCOMPARE((QList<int>{p1->osoby[2], p1->jednostki[2], p1->osoby[3], p1->jednostki[3]}), kr1);
    QCOMPARE((QList<int>{p2->osoby[2], p2->jednostki[2], p2->osoby[3], p2->jednostki[3]}),
             (QList<int>{0, 0, 0, 0}));
    // Twice in a row gives the same figures, read for the fleet by one statement per stage and
    // return date (one date here), not per vehicle.
    {
        LicznikZapytan licznik(core::ConDzien());
        QVERIFY(licznik.podlaczony());
        planning::VirtualGrid(*f.t);
        QCOMPARE(licznik.ile(), 2);
    }
    QCOMPARE((QList<int>{p1->osoby[2], p1->jednostki[2], p1->osoby[3], p1->jednostki[3]}), kr1);
    // A return booking on the departure date itself counts: the search starts at that date.
    f.zgl({{"Data", D}, {"TempKraj", 1}, {"Co", "O"}, {"Ilosc", 1}, {"A1", f.kr2}});
    f.t->SSTab1->setCurrentIndex(0);
    f.t->SSTab1->setCurrentIndex(2);
    QCOMPARE(pojazdWgId(f.kr2)->dataPowrotu, D);
    QCOMPARE(pojazdWgId(f.kr2)->osoby[2], 1);
    // ZeroAut clears loads and switches.
    pojazdWgId(f.kr1)->drukuj = {1, 1, 1, 1};
    planning::ZeroAut();
    QCOMPARE(pojazdWgId(f.kr1)->osoby[2], 0);
    QCOMPARE(pojazdWgId(f.kr1)->drukuj[3], 0);
}

// The next return date of each vehicle, read for the fleet (entering the stop-order tab) and for
// one vehicle: both give the same date for every vehicle.
void TestPlanowanie::datyPowrotu_data()
{
    // A booking: date, TempKraj, vehicle of leg 1, vehicle of leg 2 ("" for none).
    QTest::addColumn<QList<QStringList>>("zgloszenia");
    QTest::addColumn<QString>("od");              // the stop-order date
    QTest::addColumn<QStringList>("oczekiwane");  // KR 1, KR 2, WX 3
    const QString Rn = dR.addDays(1).toString(Qt::ISODate);
    QTest::newRow("no bookings") << QList<QStringList>{} << D << QStringList{"", "", ""};
    QTest::newRow("leg 1 on the departure date")
        << QList<QStringList>{{D, "1", "kr1", ""}} << D << QStringList{D, "", ""};
    QTest::newRow("leg 2 on the return date")
        << QList<QStringList>{{R, "1", "", "kr2"}} << D << QStringList{"", R, ""};
    QTest::newRow("earliest of both legs")
        << QList<QStringList>{{R, "1", "kr1", ""}, {D, "1", "", "kr1"}} << D
        << QStringList{D, "", ""};
    QTest::newRow("one booking, a vehicle on each leg")
        << QList<QStringList>{{R, "1", "kr1", "wx3"}} << D << QStringList{R, "", R};
    QTest::newRow("outbound bookings do not count")
        << QList<QStringList>{{D, "0", "kr1", "kr2"}, {R, "0", "wx3", ""}} << D
        << QStringList{"", "", ""};
    QTest::newRow("before the stop-order date")
        << QList<QStringList>{{D, "1", "kr1", ""}, {D, "1", "", "kr2"}, {R, "1", "", "kr2"}} << R
        << QStringList{"", R, ""};
    QTest::newRow("a date outside the day database")
        << QList<QStringList>{{Rn, "1", "kr1", ""}, {R, "1", "kr2", "kr1"}} << D
        << QStringList{R, R, ""};
}

void TestPlanowanie::datyPowrotu()
{
    QFETCH(QList<QStringList>, zgloszenia);
    QFETCH(QString, od);
    QFETCH(QStringList, oczekiwane);
    PlanFixture f;
    QVERIFY(f.otworz());
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET DniPo=7")));
    QVERIFY(wczytajUstawienia());
    const QHash<QString, int> auta{{"kr1", f.kr1}, {"kr2", f.kr2}, {"wx3", f.wx3}};
    for (const QStringList &z : std::as_const(zgloszenia)) {
        QVariantMap k{{"Data", z[0]}, {"TempKraj", z[1].toInt()}, {"Co", "O"}, {"Ilosc", 1}};
        if (!z[2].isEmpty())
            k.insert("A1", auta.value(z[2]));
        if (!z[3].isEmpty())
            k.insert("A2", auta.value(z[3]));
        QVERIFY(f.zgl(k) > 0);
    }
    f.wyjazd(dD);
    routes::T3(*f.t)->XPText7->setText(od);
    for (Pojazd &p : mainState().TabAuta)
        p.dataPowrotu = QStringLiteral("stale");
    planning::WypelnijDatyPowrotu(*f.t);
    const int id[] = {f.kr1, f.kr2, f.wx3};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(pojazdWgId(id[i])->dataPowrotu, oczekiwane[i]);
        QCOMPARE(planning::FindNextData(*f.t, id[i]), oczekiwane[i]);
    }
}

// --- Dates ------------------------------------------------------------------------------------

void TestPlanowanie::daty()
{
    PlanFixture f;
    QVERIFY(f.otworz());
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET DniPo=7")));
    QVERIFY(wczytajUstawienia());
    const int a = f.zgl({{"Data", D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 1}});
    const int c = f.zgl({{"Data", "2025-03-12"}, {"TempKraj", 1}, {"Co", "O"}, {"Ilosc", 1}});
    f.t->SSTab1->setCurrentIndex(1);

    f.wyjazd(dD);
    QCOMPARE(planning::T2(*f.t)->XPText2->text(), D);
    QCOMPARE(planning::T2(*f.t)->XPText12->text(), R);
    QCOMPARE(routes::T3(*f.t)->XPText7->text(), D);
    QCOMPARE(planning::planningState().DataPowrotu, R);
    QVERIFY(f.t->isEnabled());
    // The picker opened on today while the box was empty.
    QCOMPARE(f.env.host().dateRequests.last().date, core::today());
    QCOMPARE(f.env.host().dateRequests.last().caption, QStringLiteral("Wyjazd"));

    // Another return date rebuilds for the new pair; a return on the departure day is allowed.
    f.powrot(QDate(2025, 3, 12));
    QCOMPARE(planning::T2(*f.t)->XPText12->text(), QStringLiteral("2025-03-12"));
    QCOMPARE(planning::planningState().DataPowrotu, QStringLiteral("2025-03-12"));
    QVERIFY(PlanFixture::wDniu(c));
    // A planning change made on the day database stays while nothing is rebuilt ... (on a
    // vehicle other than the stop-order tab's current one, whose stop lists renumber)
    QVERIFY(f.l().lista(1)->rowCount() == 1);
    f.kliknij(1, 1);
    f.wybierz(1, "(B) KR 2");
    QCOMPARE(PlanFixture::dzienna("Lp1", a).toInt(), 1);
    // ... and re-picking the departure date after another return date rebuilds for the default
    // pair, so stop numbers start from what the main database holds.
    f.wyjazd(dD);
    QCOMPARE(planning::T2(*f.t)->XPText12->text(), R);
    QCOMPARE(planning::planningState().DataPowrotu, R);
    QVERIFY(!PlanFixture::wDniu(c));
    QCOMPARE(PlanFixture::dzienna("Lp1", a).toInt(), 1);
    // The same pair again: no rebuild (the day file stays the very same file).
    const QString plik = QDir(core::state().KatalogRoboczy).filePath(D + ".db");
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Zgloszenia SET Lp1=7 WHERE ID=?"),
                                       {a}));
    f.wyjazd(dD);
    QCOMPARE(PlanFixture::dzienna("Lp1", a).toInt(), 1);
    QVERIFY(QFileInfo::exists(plik));
    // Unless a file operation of the settings window changed the bookings under it: then the
    // same pair rebuilds, and the day file is current again.
    core::state().BazaDniaNieaktualna = true;
    f.wyjazd(dD);
    QCOMPARE(PlanFixture::dzienna("Lp1", a).toInt(), 7);
    QVERIFY(!core::state().BazaDniaNieaktualna);
    f.powrot(dD);
    QCOMPARE(planning::T2(*f.t)->XPText12->text(), D);
    QCOMPARE(PlanFixture::dzienna("Lp1", a).toInt(), 7);
    QCOMPARE(f.env.host().dateRequests.last().caption, QStringLiteral("Powrót"));
}

// A date change leaves the first tab's client list and the bookings list under it as they are:
// the main connection stays open while the day file is built, so nothing needs reopening, and
// the grid is not refilled. A day's bookings shown under the list stay shown.
void TestPlanowanie::datyZostawiajaListeKlientow()
{
    PlanFixture f;
    QVERIFY(f.otworz());
    const int abacki = f.klient(QStringLiteral("Abacki"), QStringLiteral("Jan"));
    const int adamski = f.klient(QStringLiteral("Adamski"), QStringLiteral("Piotr"));
    for (int idp : {abacki, adamski, adamski})
        f.zgl({{"Data", D}, {"IDP", idp}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 1}});
    lists::Listy *listy = lists::Listy::z(*f.t);
    QVERIFY(listy);
    listy->WypGrid1(0);
    QCOMPARE(listy->modelKlientow()->rowCount(), 2);
    QCOMPARE(listy->biezacyKlient(), abacki);
    QCOMPARE(listy->modelZgloszen()->rowCount(), 1);
    listy->XPText10->setText(D);
    listy->WypGrid2(1);
    QCOMPARE(listy->modelZgloszen()->rowCount(), 3);

    f.t->SSTab1->setCurrentIndex(1);
    f.wyjazd(dD);
    QCOMPARE(planning::planningState().DataWyjazdu, D);

    QCOMPARE(listy->modelKlientow()->rowCount(), 2);
    QCOMPARE(listy->biezacyKlient(), abacki);
    QCOMPARE(listy->modelZgloszen()->rowCount(), 3);
    QVERIFY(f.env.host().messages.isEmpty());
}

void TestPlanowanie::datyOdrzucone()
{
    PlanFixture f;
    QVERIFY(f.otworz());
    f.t->SSTab1->setCurrentIndex(1);
    // No departure date: every return date is refused.
    f.powrot(dR);
    QCOMPARE(planning::T2(*f.t)->XPText12->text(), QString());
    QCOMPARE(f.env.host().messageTexts().last(),
             QStringLiteral("POWRÓT z trasy nie może nastąpić przed WYJAZDEM !"));
    QVERIFY(!core::ConDzien().isOpen());
    QVERIFY(!QDir(core::state().KatalogRoboczy).exists() ||
            QDir(core::state().KatalogRoboczy).entryList(QDir::Files).isEmpty());

    f.wyjazd(dD);
    const QString powrot = planning::T2(*f.t)->XPText12->text();
    f.env.host().messages.clear();
    // Before the departure: refused, nothing changes.
    f.powrot(dD.addDays(-1));
    QCOMPARE(planning::T2(*f.t)->XPText12->text(), powrot);
    QCOMPARE(f.env.host().messages.size(), 1);
    // Esc changes nothing and runs no refresh.
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("DELETE FROM TS_Ustawienia")));
    f.wyjazd(QDate());
    f.powrot(QDate());
    QCOMPARE(planning::T2(*f.t)->XPText2->text(), D);
    QCOMPARE(planning::T2(*f.t)->XPText12->text(), powrot);
    QCOMPARE(planning::planningState().DataWyjazdu, D);
    QCOMPARE(core::state().WynikOK, 0);
}

// --- The day database follows the main one ----------------------------------------------------

void TestPlanowanie::swiezoscPoWejsciu()
{
    PlanFixture f;
    QVERIFY(f.otworz());
    const int a = f.zgl({{"Data", D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 1}});
    const int b = f.zgl({{"Data", D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 1}});
    f.t->SSTab1->setCurrentIndex(1);
    f.wyjazd(dD);
    QVERIFY(PlanFixture::wDniu(a) && PlanFixture::wDniu(b));
    // Changed elsewhere while the planning tab is not shown.
    f.t->SSTab1->setCurrentIndex(0);
    const int nowy = f.zgl({{"Data", D}, {"TempKraj", 0}, {"Co", "P"}, {"Ilosc", 2},
                            {"A1", f.kr2}});
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Zgloszenia SET Ilosc=4, A1=? "
                                                      "WHERE ID=?"),
                                       {f.kr2, a}));
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?"),
                                       {b}));
    QVERIFY(!PlanFixture::wDniu(nowy));
    f.t->SSTab1->setCurrentIndex(1);
    QVERIFY(PlanFixture::wDniu(nowy));
    QVERIFY(!PlanFixture::wDniu(b));
    QCOMPARE(PlanFixture::dzienna("Ilosc", a).toInt(), 4);
    // The stage loads count the changes.
    QCOMPARE(pojazdWgId(f.kr2)->osoby[0], 4);
    QCOMPARE(pojazdWgId(f.kr2)->jednostki[0], 2);
    QCOMPARE(f.l().lista(1)->rowCount(), 2);
}

void TestPlanowanie::przydzialDodajeBrakujacy()
{
    PlanFixture f;
    QVERIFY(f.otworz());
    f.zgl({{"Data", D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 1}, {"A1", f.kr1}, {"Lp1", 1}});
    f.t->SSTab1->setCurrentIndex(1);
    f.wyjazd(dD);
    // Added after the build, shown by a refill of the list without a rebuild.
    const int nowy = f.zgl({{"Data", D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 2}, {"LpZ", 9}});
    f.t->WypGrid3();
    QCOMPARE(f.l().lista(1)->rowCount(), 2);
    QVERIFY(!PlanFixture::wDniu(nowy));
    f.kliknij(1, 2);
    f.wybierz(1, "(A) KR 1");
    QVERIFY(PlanFixture::wDniu(nowy));
    QCOMPARE(PlanFixture::dzienna("Lp1", nowy).toInt(), 2);
    QCOMPARE(PlanFixture::dzienna("A", nowy).toString(), QStringLiteral("A"));
    QCOMPARE(pojazdWgId(f.kr1)->osoby[0], 3);
    // A vehicle without a group leaves A Null in both databases.
    f.wybierz(1, "WX 3");
    QVERIFY(PlanFixture::glowna("A", nowy).isNull());
    QVERIFY(PlanFixture::dzienna("A", nowy).isNull());
    // Taking the vehicle away keeps the group letter.
    f.wybierz(1, "(B) KR 2");
    f.wybierz(1, "");
    QCOMPARE(PlanFixture::glowna("A", nowy).toString(), QStringLiteral("B"));
    QCOMPARE(PlanFixture::glowna("A1", nowy).toInt(), 0);
    QCOMPARE(pojazdWgId(f.kr2)->osoby[0], 0);
}

void TestPlanowanie::filtrPartneraNiePrzekierowuje()
{
    PlanFixture f;
    QVERIFY(f.otworz());
    const int a = f.zgl({{"Data", D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 1}, {"LpZ", 1},
                         {"A1", f.kr1}, {"Lp1", 1}});
    const int b = f.zgl({{"Data", D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 1}, {"LpZ", 2},
                         {"A1", f.kr1}, {"Lp1", 2}});
    f.t->SSTab1->setCurrentIndex(1);
    f.wyjazd(dD);
    // The outbound run filtered on the stage 1 vehicle.
    f.t->stan.FiltrWyjazdu = {QStringLiteral("A1=?"), {f.kr1}};
    f.t->WypGrid3();
    f.t->WypGrid4();
    QCOMPARE(f.l().lista(2)->rowCount(), 2);
    // Row 1 leaves the filter on stage 1; the stage 2 row 1 still means the same booking.
    f.kliknij(1, 1);
    f.wybierz(1, "(B) KR 2");
    QCOMPARE(PlanFixture::glowna("A1", a).toInt(), f.kr2);
    QCOMPARE(f.l().wiersze(2).at(0).id, a);
    QCOMPARE(f.l().wiersze(2).at(0).grupa.toString(), QStringLiteral("B"));
    f.kliknij(2, 1);
    // The partner's offer follows the group just given.
    QCOMPARE(f.l().picker(2)->itemText(1), QStringLiteral("(B) KR 2"));
    f.wybierz(2, "WX 3");
    QCOMPARE(PlanFixture::glowna("A2", a).toInt(), f.wx3);
    QVERIFY(PlanFixture::glowna("A2", b).isNull() || PlanFixture::glowna("A2", b).toInt() == 0);
}

void TestPlanowanie::nieudanyZapis_data()
{
    QTest::addColumn<QString>("awaria");
    QTest::newRow("main database refuses") << "glowna";
    QTest::newRow("day file refuses the booking's row") << "dzien";
    QTest::newRow("day file gone and cannot be built") << "brak";
}

void TestPlanowanie::nieudanyZapis()
{
    QFETCH(QString, awaria);
    PlanFixture f;
    QVERIFY(f.otworz());
    const int a = f.zgl({{"Data", D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 1}, {"A1", f.kr1},
                         {"Lp1", 1}, {"A", "A"}});
    f.t->SSTab1->setCurrentIndex(1);
    f.wyjazd(dD);
    f.env.host().messages.clear();
    if (awaria == "brak") {
        // The working folder cannot be made again: a file stands where it would be.
        QFile zawada(f.env.path("zawada"));
        QVERIFY(zawada.open(QIODevice::WriteOnly));
        zawada.close();
        QFile::remove(QDir(core::state().KatalogRoboczy).filePath(D + ".db"));
        core::closeConnection(core::kConDzien);
        core::state().KatalogRoboczy = f.env.path("zawada") + "/Kolvera";
    } else if (awaria == "dzien") {
        QSqlQuery q(core::ConDzien());
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER zablokuj BEFORE INSERT ON TS_Zgloszenia "
                                      "WHEN NEW.ID=%1 BEGIN SELECT RAISE(ABORT, 'zapis "
                                      "zablokowany'); END")
                           .arg(a)));
    } else {
        QVERIFY(MainWindowFixture::wykonaj(
            QStringLiteral("CREATE TRIGGER zablokuj BEFORE UPDATE ON TS_Zgloszenia BEGIN "
                           "SELECT RAISE(ABORT, 'zapis zablokowany'); END")));
    }
    f.kliknij(1, 1);
    f.wybierz(1, "(B) KR 2");
    QCOMPARE(f.env.host().messages.size(), 1);
    const QString tekst = f.env.host().messageTexts().first();
    QVERIFY2(tekst.startsWith(QStringLiteral("Numer błędu: ")), qPrintable(tekst));
    QVERIFY(tekst.contains(QStringLiteral("\rOpis błędu: ")));
    if (awaria != "brak")
        QVERIFY(tekst.contains("zapis zablokowany"));
    QCOMPARE(f.env.host().messages.first().icon, 16);
    const auto takJakBylo = [&] {
        QCOMPARE(PlanFixture::glowna("A1", a).toInt(), f.kr1);
        QCOMPARE(PlanFixture::glowna("Lp1", a).toInt(), 1);
        QCOMPARE(PlanFixture::glowna("A", a).toString(), QStringLiteral("A"));
        if (awaria != "brak") {
            QCOMPARE(PlanFixture::dzienna("A1", a).toInt(), f.kr1);
            QCOMPARE(PlanFixture::dzienna("Lp1", a).toInt(), 1);
            QCOMPARE(PlanFixture::dzienna("A", a).toString(), QStringLiteral("A"));
        }
        // The row and its picker show what is stored.
        QCOMPARE(PlanFixture::komorka(f.l().lista(1), 1, 6), QStringLiteral("KR 1"));
        QCOMPARE(f.l().picker(1)->currentText(), QStringLiteral("KR 1"));
    };
    takJakBylo();
    // Taking away fails the same way, and so does every later try.
    f.wybierz(1, "");
    QCOMPARE(f.env.host().messages.size(), 2);
    takJakBylo();
    f.wybierz(1, "(A) KR 1");
    takJakBylo();
}

void TestPlanowanie::przystankiTegoSamegoDnia()
{
    // Return on the departure day: both directions of one date in the day file, and each
    // stage counts only its own direction.
    PlanFixture f;
    QVERIFY(f.otworz());
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET DniPo=0")));
    QVERIFY(wczytajUstawienia());
    const int k = PlanFixture::klient("K", "L");
    f.zgl({{"IDP", k}, {"Data", D}, {"TempKraj", 1}, {"Co", "O"}, {"Ilosc", 1}, {"A1", f.kr1},
           {"Lp1", 5}, {"LpZ", 1}});
    const int c = f.zgl({{"IDP", k}, {"Data", D}, {"TempKraj", 1}, {"Co", "O"}, {"Ilosc", 1},
                         {"LpZ", 2}});
    const int a = f.zgl({{"IDP", k}, {"Data", D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 1},
                         {"LpZ", 3}});
    const int b = f.zgl({{"IDP", k}, {"Data", D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 1},
                         {"LpZ", 4}});
    f.t->SSTab1->setCurrentIndex(1);
    f.wyjazd(dD);
    QCOMPARE(planning::T2(*f.t)->XPText12->text(), D);
    QCOMPARE(f.l().wiersze(1).size(), 2);
    const QMap<int, int> wiersz{{f.l().wiersze(1).at(0).id, 1}, {f.l().wiersze(1).at(1).id, 2}};
    f.kliknij(1, wiersz.value(a));
    f.wybierz(1, "(A) KR 1");
    QCOMPARE(PlanFixture::glowna("Lp1", a).toInt(), 1);
    f.kliknij(1, wiersz.value(b));
    f.wybierz(1, "(A) KR 1");
    QCOMPARE(PlanFixture::glowna("Lp1", b).toInt(), 2);
    // Stage 3: after the return booking's own number (1 once the stop order showed it), whatever
    // the outbound numbers are.
    planning::T2(*f.t)->SSTab2->setCurrentIndex(1);
    int r3 = 0;
    for (int i = 0; i < f.l().wiersze(3).size(); ++i)
        if (f.l().wiersze(3).at(i).id == c)
            r3 = i + 1;
    QVERIFY(r3 > 0);
    f.kliknij(3, r3);
    f.wybierz(3, "(A) KR 1");
    QCOMPARE(PlanFixture::glowna("Lp1", c).toInt(), 2);
    QVERIFY(f.env.host().messages.isEmpty());
}

void TestPlanowanie::pojazdUsunietyNicNieZapisuje()
{
    PlanFixture f;
    QVERIFY(f.otworz());
    const int a = f.zgl({{"Data", D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 1}});
    f.t->SSTab1->setCurrentIndex(1);
    f.wyjazd(dD);
    f.kliknij(1, 1);
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("DELETE FROM TS_Auta WHERE ID=?"),
                                       {f.kr2}));
    f.wybierz(1, "(B) KR 2");
    QCOMPARE(PlanFixture::glowna("A1", a).toInt(), 0);
    QVERIFY(PlanFixture::glowna("Lp1", a).isNull());
    QVERIFY(PlanFixture::glowna("A", a).isNull());
    QCOMPARE(PlanFixture::komorka(f.l().lista(1), 1, 6), QString());
}

void TestPlanowanie::poUstawieniach()
{
    PlanFixture f;
    QVERIFY(f.otworz());
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET DniPo=7")));
    QVERIFY(wczytajUstawienia());
    f.zgl({{"Data", R}, {"TempKraj", 1}, {"Co", "O"}, {"Ilosc", 3}, {"A2", f.kr1}});
    f.t->SSTab1->setCurrentIndex(1);
    f.wyjazd(dD);
    QCOMPARE(pojazdWgId(f.kr1)->osoby[3], 3);
    core::state().OpcjeOdblokowane = true;
    rozszerzenia().UstawieniaForm = [](OknoGlowne &) {};
    f.t->XPButton34_Click();
    QCOMPARE(pojazdWgId(f.kr1)->dataPowrotu, R);
    QCOMPARE(pojazdWgId(f.kr1)->osoby[3], 3);
}

void TestPlanowanie::serwerPostgres()
{
    if (!TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server");
    PlanFixture f;
    QVERIFY(f.env.useServerDatabase(QStringLiteral("kolvera_planowanie")));
    core::OpenBaza(0);
    QVERIFY(core::state().WynikOK != 0);
    core::UpgradeBaza();
    core::UstawDomyslne();
    f.env.host().messages.clear();
    f.kr1 = MainWindowFixture::dodajAuto(QStringLiteral("KR 1"), QStringLiteral("A"), 20, 20);
    app::podlaczPodsystemy();
    f.t = std::make_unique<TransportForm>();
    f.t->show();
    QVERIFY(f.t->OpenInne());
    const int k = PlanFixture::klient("Łukasz", "Ąę");
    const int a = f.zgl({{"IDP", k}, {"Data", D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 2},
                         {"LpZ", 5}});
    const int b = f.zgl({{"IDP", k}, {"Data", D}, {"TempKraj", 0}, {"Co", "P"}, {"Ilosc", 1}});
    f.zgl({{"IDP", k}, {"Data", R}, {"TempKraj", 1}, {"Co", "O"}, {"Ilosc", 1}});
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET DniPo=7")));
    QVERIFY(wczytajUstawienia());
    f.t->SSTab1->setCurrentIndex(1);
    f.wyjazd(dD);
    QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join("|")));
    QVERIFY(PlanFixture::wDniu(a) && PlanFixture::wDniu(b));
    QCOMPARE(PlanFixture::dzienna("Ilosc", a).toInt(), 2);
    // Null positions first on the server too.
    QCOMPARE(f.l().lista(1)->rowCount(), 2);
    QCOMPARE(f.l().wiersze(1).at(0).id, b);
    QCOMPARE(PlanFixture::komorka(f.l().lista(1), 2, 1), QStringLiteral("Łukasz Ąę"));
    f.kliknij(1, 2);
    f.wybierz(1, "(A) KR 1");
    QCOMPARE(PlanFixture::glowna("A1", a).toInt(), f.kr1);
    QCOMPARE(PlanFixture::glowna("Lp1", a).toInt(), 1);
    QCOMPARE(PlanFixture::glowna("A", a).toString().trimmed(), QStringLiteral("A"));
    QCOMPARE(PlanFixture::dzienna("Lp1", a).toInt(), 1);
    QCOMPARE(pojazdWgId(f.kr1)->osoby[0], 2);
    QCOMPARE(f.l().picker(1)->currentText(), QStringLiteral("KR 1"));
}

// Desk B gives five bookings to a vehicle, then desk A, which opened the date before, five
// others: the numbers come from the server, 1 to 10, and desk A's stop order lists all ten.
void TestPlanowanie::przystankiDwochStanowisk()
{
    if (!TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server");
    PlanFixture f;
    QVERIFY(f.otworzSerwer(QStringLiteral("kolvera_przystanki_stanowisk")));
    const int k = PlanFixture::klient("K", "L");
    QVector<int> ids;
    for (int i = 1; i <= 10; ++i)
        ids << osoba(f, i, k);
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET DniPo=7")));
    QVERIFY(wczytajUstawienia());
    const QString a = f.env.path("stanowiskoA/Kolvera");
    const QString b = f.env.path("stanowiskoB/Kolvera");
    // Both desks have the date open before either assigns.
    core::state().KatalogRoboczy = a;
    f.t->SSTab1->setCurrentIndex(1);
    f.wyjazd(dD);
    QVERIFY(PlanFixture::stanowisko(b, D, R));
    const planning::Etap e = planning::etap(1);
    for (int i = 0; i < ids.size(); ++i) {
        if (i == 5)
            QVERIFY(PlanFixture::stanowisko(a, D, R));
        const planning::WynikPrzydzialu w =
            planning::przydzielRazem(e, ids.at(i), QStringLiteral("(A) KR 1"), D);
        QVERIFY2(w.zapisano, qPrintable(w.blad));
    }
    QVariantList lp;
    for (int id : std::as_const(ids))
        lp << PlanFixture::glowna("Lp1", id).toInt();
    QCOMPARE(lp, (QVariantList{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    routes::routesState().IDAutaWyjazd = f.kr1;
    routes::ListyPrzystankow *listy = routes::ListyPrzystankow::z(*f.t);
    QVERIFY(listy);
    listy->WypGrid(1);
    QVector<int> lista;
    for (const routes::Przystanek &p : listy->przystanki(1))
        lista << p.id;
    QCOMPARE(lista, ids);
    QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join("|")));
}

void TestPlanowanie::pelnyPojazdNaInnymStanowisku_data()
{
    QTest::addColumn<bool>("serwer"); // else one database file that both desks open
    QTest::newRow("file") << false;
    QTest::newRow("server") << true;
}

// KR 1 has 8 seats. Desk B puts 6 persons on it after desk A's day file was built: desk A's
// picker still offers KR 1 for 6 more, but the assignment writes nothing, says so and shows
// the load the main database holds.
void TestPlanowanie::pelnyPojazdNaInnymStanowisku()
{
    QFETCH(bool, serwer);
    if (serwer && !TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server");
    PlanFixture f;
    QVERIFY(serwer ? f.otworzSerwer(QStringLiteral("kolvera_pelny_pojazd")) : f.otworz());
    const int k = PlanFixture::klient("K", "L");
    const auto szesc = [&](int lpZ) {
        return f.zgl({{"IDP", k}, {"Data", D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 6},
                      {"LpZ", lpZ}});
    };
    const int x = szesc(1);
    const int y = szesc(2);
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Auta SET O=8 WHERE ID=?"),
                                       {f.kr1}));
    mainwindow::pojazdWgId(f.kr1)->miejsca = 8;
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET DniPo=7")));
    QVERIFY(wczytajUstawienia());
    f.t->SSTab1->setCurrentIndex(1);
    f.wyjazd(dD);
    {
        QSqlDatabase b = TestEnvironment::drugieStanowisko(QStringLiteral("stanowisko_b"));
        QSqlQuery q(b);
        QVERIFY(q.exec(QStringLiteral("UPDATE TS_Zgloszenia SET A1=%1, Lp1=1 WHERE ID=%2")
                           .arg(f.kr1)
                           .arg(x)));
    }
    core::closeConnection(QStringLiteral("stanowisko_b"));
    f.env.host().messages.clear();
    f.kliknij(1, 2);
    QCOMPARE(f.l().wiersze(1).at(1).id, y);
    f.wybierz(1, QStringLiteral("(A) KR 1"));
    QCOMPARE(f.env.host().messageTexts(),
             QStringList{QStringLiteral("Pojazd nie ma już miejsca - zmieniono go na innym "
                                        "stanowisku. Obciążenia zostały odświeżone.")});
    QVERIFY(PlanFixture::glowna("A1", y).toInt() != f.kr1);
    QVERIFY(PlanFixture::dzienna("A1", y).toInt() != f.kr1);
    // The loads are the main database's: desk B's 6 persons on KR 1.
    QCOMPARE(PlanFixture::dzienna("A1", x).toInt(), f.kr1);
    QCOMPARE(mainwindow::pojazdWgId(f.kr1)->osoby[0], 6);
}

// Desk B, on its own connection, is giving a booking the first stop of a vehicle and has not
// committed yet: desk A's assignment to the same vehicle waits for it and takes the next number.
void TestPlanowanie::przystanekCzekaNaInneStanowisko()
{
    if (!TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server");
    PlanFixture f;
    QVERIFY(f.otworzSerwer(QStringLiteral("kolvera_przystanki_kolejka")));
    const int a = osoba(f, 1);
    const int b = osoba(f, 2);
    f.t->SSTab1->setCurrentIndex(1);
    f.wyjazd(dD);
    const int kr1 = f.kr1;
    QSemaphore zapisane;
    QString bladB;
    constexpr int kZwloka = 1500;
    QThread *deskB = QThread::create([&] {
        const QString nazwa = QStringLiteral("kolvera_stanowisko_b");
        {
            QSqlDatabase c = PlanFixture::polaczenieStanowiska(nazwa);
            core::Transaction tx(c);
            QSqlError blad;
            std::optional<int> n;
            if (!core::lockStops(c, QStringLiteral("Lp1"), kr1, D, 0, &blad))
                bladB = blad.text();
            else
                n = core::nextNumber(c, QStringLiteral("Lp1"), QStringLiteral("TS_Zgloszenia"),
                                     QStringLiteral("A1=? AND Data=? AND TempKraj=?"),
                                     {kr1, D, 0});
            QSqlQuery q(c);
            if (n && q.prepare(QStringLiteral("UPDATE TS_Zgloszenia SET A1=?, Lp1=? WHERE ID=?"))) {
                q.addBindValue(kr1);
                q.addBindValue(*n);
                q.addBindValue(b);
                if (!q.exec())
                    bladB = q.lastError().text();
            } else if (bladB.isEmpty()) {
                bladB = QStringLiteral("no number");
            }
            zapisane.release();
            QThread::msleep(kZwloka);
            if (!tx.commit())
                bladB = tx.error();
        }
        core::closeConnection(nazwa);
    });
    deskB->start();
    zapisane.acquire();
    QElapsedTimer czas;
    czas.start();
    const planning::WynikPrzydzialu w =
        planning::przydzielRazem(planning::etap(1), a, QStringLiteral("(A) KR 1"), D);
    const qint64 trwalo = czas.elapsed();
    QVERIFY(deskB->wait(60000));
    delete deskB;
    QVERIFY2(bladB.isEmpty(), qPrintable(bladB));
    QVERIFY2(w.zapisano, qPrintable(w.blad));
    QCOMPARE(PlanFixture::glowna("Lp1", b).toInt(), 1);
    QCOMPARE(PlanFixture::glowna("Lp1", a).toInt(), 2);
    QCOMPARE(PlanFixture::dzienna("Lp1", a).toInt(), 2);
    QVERIFY(trwalo >= kZwloka / 2);
}

void TestPlanowanie::ponownieNaPelnyPojazd_data()
{
    QTest::addColumn<bool>("serwer");
    QTest::newRow("file") << false;
    QTest::newRow("server") << true;
}

// KR 1 has 5 seats and carries x (3 persons) and y (2): full. Given KR 1 again, x takes no more
// room than it already takes, so the assignment is written; z (1 person) finds no room.
void TestPlanowanie::ponownieNaPelnyPojazd()
{
    QFETCH(bool, serwer);
    if (serwer && !TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server");
    PlanFixture f;
    QVERIFY(serwer ? f.otworzSerwer(QStringLiteral("kolvera_ponownie_pelny")) : f.otworz());
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Auta SET O=5 WHERE ID=?"),
                                       {f.kr1}));
    mainwindow::pojazdWgId(f.kr1)->miejsca = 5;
    const int k = PlanFixture::klient("K", "L");
    const auto rezerwacja = [&](int ilosc, int lpZ, int pojazd) {
        return f.zgl({{"IDP", k}, {"Data", D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", ilosc},
                      {"LpZ", lpZ}, {"A1", pojazd}, {"Lp1", pojazd ? QVariant(lpZ) : QVariant()}});
    };
    const int x = rezerwacja(3, 1, f.kr1);
    rezerwacja(2, 2, f.kr1);
    const int z = rezerwacja(1, 3, 0);
    f.t->SSTab1->setCurrentIndex(1);
    f.wyjazd(dD);
    const planning::Etap e = planning::etap(1);
    const planning::WynikPrzydzialu ponownie =
        planning::przydzielRazem(e, x, QStringLiteral("(A) KR 1"), D);
    QVERIFY2(ponownie.blad.isEmpty(), qPrintable(ponownie.blad));
    QVERIFY(!ponownie.brakMiejsca);
    QVERIFY(ponownie.zapisano);
    QCOMPARE(PlanFixture::glowna("A1", x).toInt(), f.kr1);
    const planning::WynikPrzydzialu nowy =
        planning::przydzielRazem(e, z, QStringLiteral("(A) KR 1"), D);
    QVERIFY(nowy.brakMiejsca);
    QVERIFY(!nowy.zapisano);
    QCOMPARE(PlanFixture::glowna("A1", z).toInt(), 0);
}

void TestPlanowanie::listyPoPrzebudowieBazyDnia_data()
{
    QTest::addColumn<QList<int>>("czytane"); // the lists read after the day file was built
    QTest::newRow("all but the fourth") << QList<int>{1, 2, 3};
    QTest::newRow("all but the first") << QList<int>{2, 3, 4};
    QTest::newRow("none") << QList<int>{};
}

// The day file built again: a list read before it is stale, the fourth as much as the first.
// The check reads all four again, says so, and then finds them current.
void TestPlanowanie::listyPoPrzebudowieBazyDnia()
{
    QFETCH(QList<int>, czytane);
    PlanFixture f;
    QVERIFY(f.otworz());
    osoba(f, 1);
    f.t->SSTab1->setCurrentIndex(1);
    f.wyjazd(dD);
    QVERIFY(f.l().aktualne());
    const int budowa = planning::planningState().BudowaBazyDnia;
    core::state().BazaDniaNieaktualna = true;
    QVERIFY(core::BazaDniaGotowa());
    QVERIFY(planning::planningState().BudowaBazyDnia != budowa);
    for (int e : std::as_const(czytane))
        f.l().WypGrid(e);
    f.env.host().messages.clear();
    QVERIFY(!f.l().aktualne());
    QCOMPARE(f.env.host().messageTexts(),
             QStringList{QStringLiteral("Baza dnia została utworzona ponownie - listy etapów "
                                        "odczytano ponownie. Powtórz polecenie.")});
    f.env.host().messages.clear();
    QVERIFY(f.l().aktualne());
    QCOMPARE(f.env.host().messageTexts(), QStringList());
}

// The server is gone when a vehicle is chosen: the lookup of the vehicle fails, and the
// operator reads the database's error instead of nothing happening.
void TestPlanowanie::pojazdBezSerwera()
{
    if (!TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server");
    PlanFixture f;
    QVERIFY(f.otworzSerwer(QStringLiteral("kolvera_planowanie_bez_serwera")));
    const int a = osoba(f, 1);
    f.t->SSTab1->setCurrentIndex(1);
    f.wyjazd(dD);
    f.kliknij(1, 1);
    QCOMPARE(f.l().wiersze(1).at(0).id, a);
    f.env.host().messages.clear();
    QVERIFY(PlanFixture::serwerOdpowiada(false));
    f.wybierz(1, "(A) KR 1");
    QVERIFY(PlanFixture::serwerOdpowiada(true));
    QVERIFY(!f.env.host().messages.isEmpty());
    const QString tekst = f.env.host().messageTexts().first();
    QVERIFY2(tekst.startsWith(QStringLiteral("Numer błędu: ")), qPrintable(tekst));
    const qsizetype opis = tekst.indexOf(QStringLiteral("\rOpis błędu: "));
    QVERIFY2(opis > 0, qPrintable(tekst));
    QVERIFY2(tekst.size() > opis + 14, qPrintable(tekst));
    QCOMPARE(f.env.host().messages.first().icon, 16);
    core::OpenBaza(0);
    QVERIFY(core::state().WynikOK != 0);
    QCOMPARE(PlanFixture::glowna("A1", a).toInt(), 0);
    QVERIFY(PlanFixture::glowna("Lp1", a).isNull());
}

QTEST_MAIN(TestPlanowanie)
#include "tst_planowanie.moc"
