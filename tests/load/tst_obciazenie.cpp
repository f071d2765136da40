// Stage loads of the vehicles and their load grids, and the vehicles offered for a booking.

#include "LicznikZapytan.h"
#include "LoadTestSupport.h"

#include "load/ObciazenieEtapow.h"
#include "load/PojazdyZMiejscem.h"
#include "load/SiatkaZObrazkami.h"
#include "core/Twips.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/Obrazki.h"
#include "planning/PlanowanieTab.h"
#include "app/Podsystemy.h"
#include "mainwindow/Slowniki.h"
#include "mainwindow/ZakladkiSS.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

using namespace mainwindow;

namespace
{
// Stages 1 and 2 are read against this date through XPText2.
const QString D = QStringLiteral("2025-03-10"); // departure date
// Stages 3 and 4 are read against this date through XPText12, so only bookings marked tempKraj 1
// on this date reach them.
const QString R = QStringLiteral("2025-03-17"); // return date
constexpr int V = 1;                            // the vehicle whose loads are checked
constexpr int W = 2;                            // another vehicle

// The bookings every load case reads: each stage of V holds some of them, the rest lie on
// another leg, date, direction or vehicle, or are neither persons nor parcels.
void dodajRezerwacje()
{
    // Writes through the day connection, so every caller opens the day database (otworzDzien)
    // before adding these rows. Each booking's a1 is its vehicle in stages 1 and 3 and a2 its
    // vehicle in stages 2 and 4, as the expected loads below show.
    QSqlDatabase db = core::ConDzien();
    // Change of vehicle: stage 1 on V, stage 2 on W.
    dodajZgl(db, {.co = "O", .ilosc = 2, .db = 1, .z = 1, .data = D, .a1 = V, .a2 = W});
    // One large parcel (db 1): in stage 1 this booking weighs 3 plus 1 times P2P units, so 5 with
    // P2P 2.
    dodajZgl(db, {.co = "P", .ilosc = 3, .db = 1, .data = D, .a1 = V, .a2 = V});
    // Handed to another carrier: still V's load in stage 2.
    dodajZgl(db, {.co = "O", .ilosc = 4, .db = 2, .data = D, .a1 = W, .a2 = V, .przekaz = 1});
    // Return-direction persons on the return date, on V in both stages 3 and 4, with no luggage or
    // animals.
    dodajZgl(db, {.co = "O", .ilosc = 5, .data = R, .tempKraj = 1, .a1 = V, .a2 = V});
    // Return direction on the departure date, another date, another kind: never counted.
    dodajZgl(db, {.co = "O", .ilosc = 7, .data = D, .tempKraj = 1, .a1 = V, .a2 = V});
    // Same direction and vehicle, but a date neither stage is read against.
    dodajZgl(db, {.co = "O", .ilosc = 9, .data = "2025-03-11", .a1 = V, .a2 = V});
    // Kind X is neither persons (O) nor parcels (P), so its 6 and its db never appear in any
    // stage.
    dodajZgl(db, {.co = "X", .ilosc = 6, .db = 6, .data = D, .a1 = V, .a2 = V});
    // Stage 4 parcels: animals of a parcel booking count for nothing.
    dodajZgl(db, {.co = "P", .ilosc = 1, .db = 2, .z = 5, .data = R, .tempKraj = 1, .a1 = W,
                  .a2 = V});
}

// Maps stage 1..4 to its grid. Any etap outside that range indexes past the array.
QTableWidget *siatka(TransportForm &t, int etap)
{
    QTableWidget *g[] = {planning::T2(t)->Grid5, planning::T2(t)->Grid6, planning::T2(t)->Grid12, planning::T2(t)->Grid13};
    return g[etap - 1];
}

// Yields an empty string both for a cell with no item and for an item with empty text, so the
// checks below treat the two alike.
QString tekst(QTableWidget *g, int r, int c)
{
    return g->item(r, c) ? g->item(r, c)->text() : QString();
}

// Yields an invalid QColor when the cell has no item or no background brush; the colour cases use
// QColor() to mean "not coloured".
QColor tlo(QTableWidget *g, int r, int c)
{
    const QVariant v = g->item(r, c) ? g->item(r, c)->data(Qt::BackgroundRole) : QVariant();
    return v.isValid() ? v.value<QBrush>().color() : QColor();
}
} // namespace

// Qt Test cases for stage loads: summing bookings into TabAuta, filling and colouring the four
// load grids, and building the list of vehicles with room for a booking.
class TestObciazenie : public QObject
{
    Q_OBJECT

private slots:
    void ladunkiEtapow_data();
    void ladunkiEtapow();
    void dwaOdswiezeniaJednakowe();
    void jednoZapytanieNaFlote_data();
    void jednoZapytanieNaFlote();
    void bladZapytaniaZostawiaKolumny();
    void kolory_data();
    void kolory();
    void siatkaBezPojazdow();
    void siatkaNaglowekIKolumny();
    void obrazekNaglowkaCaly();
    void gornyWierszZostaje();
    void pustaPojemnoscZBazy();
    void pojazdyZMiejscem_data();
    void pojazdyZMiejscem();
    void wypAutaWCombo1();
};

void TestObciazenie::ladunkiEtapow_data()
{
    QTest::addColumn<int>("etap");
    QTest::addColumn<QVariant>("b2p");
    QTest::addColumn<QVariant>("z2p");
    QTest::addColumn<int>("p2p");
    QTest::addColumn<int>("osoby");
    QTest::addColumn<int>("jednostki");

    // Stage 1: persons 2 (luggage 1, animal 1) and parcels 3 with one large one.
    QTest::newRow("1 all count") << 1 << QVariant(1) << QVariant(1) << 2 << 2 << 7;
    // Stage 1 units with P2P 2: parcels 3 + 1×2 = 5, luggage 1 while B2P is 1, animal 1 while Z2P
    // is 1, so 7; without animals 6, without both 5.
    QTest::newRow("1 no animals") << 1 << QVariant(1) << QVariant(0) << 2 << 2 << 6;
    QTest::newRow("1 neither") << 1 << QVariant(0) << QVariant(0) << 2 << 2 << 5;
    // B2P 2 drops the luggage, and P2P 3 makes the parcels 3 + 1×3 = 6; with the animal that is 7
    // again.
    QTest::newRow("1 B2P 2 is off") << 1 << QVariant(2) << QVariant(1) << 3 << 2 << 7;
    // Null settings count like 0: only the parcels' 5 units remain.
    QTest::newRow("1 Null is off") << 1 << QVariant() << QVariant() << 2 << 2 << 5;
    // Stage 2: the handed-over booking (4 persons, luggage 2) and the parcels.
    QTest::newRow("2 luggage") << 2 << QVariant(1) << QVariant(1) << 2 << 4 << 7;
    // The persons 4 come from the handed-over booking. The change-of-vehicle booking's 2 persons
    // go to W here. Units: parcels 5 plus luggage 2 = 7, or 5 without it.
    QTest::newRow("2 no luggage") << 2 << QVariant(0) << QVariant(1) << 2 << 4 << 5;
    // Stages 3 and 4 on the return date.
    QTest::newRow("3") << 3 << QVariant(1) << QVariant(1) << 2 << 5 << 0;
    // The stage 4 parcel booking: 1 + 2 large × P2P 2 = 5 units. Its 5 animals add nothing and it
    // adds no persons.
    QTest::newRow("4") << 4 << QVariant(1) << QVariant(1) << 2 << 5 << 5;
    // With P2P 3 the same booking weighs 1 + 2×3 = 7.
    QTest::newRow("4 P2P 3") << 4 << QVariant(1) << QVariant(1) << 3 << 5 << 7;
}

void TestObciazenie::ladunkiEtapow()
{
    QFETCH(int, etap);
    QFETCH(QVariant, b2p);
    QFETCH(QVariant, z2p);
    QFETCH(int, p2p);
    QFETCH(int, osoby);
    QFETCH(int, jednostki);

    LoadFixture f;
    QVERIFY(f.otworz());
    QVERIFY(f.otworzDzien());
    dodajRezerwacje();
    // An invalid QVariant in a row stands for a Null setting, written through nullInt().
    QVERIFY(f.ustaw(QStringLiteral("B2P"), b2p.isValid() ? b2p : nullInt()));
    QVERIFY(f.ustaw(QStringLiteral("Z2P"), z2p.isValid() ? z2p : nullInt()));
    QVERIFY(f.ustaw(QStringLiteral("P2P"), p2p));

    TransportForm t;
    planning::T2(t)->XPText2->setText(D);
    planning::T2(t)->XPText12->setText(R);
    // A reference, so the test reads the loads the form writes back into the shared vehicle table.
    auto &tab = mainState().TabAuta;
    // V comes first, so tab.at(0) and grid row 0 are V's.
    tab = {LoadFixture::pojazd(V, QStringLiteral("(A) KR 1"), 20, 20),
           LoadFixture::pojazd(W, QStringLiteral("WX 2"), 20, 20)};
    app::podlaczPodsystemy();
    // Indexed by stage: WypAuta5, 6, 12 and 13 fill Grid5, 6, 12 and 13 for stages 1 to 4.
    const std::function<void()> operacje[] = {[&] { t.WypAuta5(); }, [&] { t.WypAuta6(); },
                                              [&] { t.WypAuta12(); }, [&] { t.WypAuta13(); }};
    operacje[etap - 1]();

    QCOMPARE(tab.at(0).osoby[etap - 1], osoby);
    QCOMPARE(tab.at(0).jednostki[etap - 1], jednostki);
    // Only the stage's own two columns were written.
    for (int k = 0; k < 4; ++k) {
        if (k != etap - 1) {
            QCOMPARE(tab.at(0).osoby[k], 0);
            QCOMPARE(tab.at(0).jednostki[k], 0);
        }
    }
    QTableWidget *g = siatka(t, etap);
    // One row per vehicle in TabAuta, in table order.
    QCOMPARE(g->rowCount(), 2);
    QCOMPARE(tekst(g, 0, 0), QStringLiteral("1"));
    QCOMPARE(tekst(g, 0, 1), QStringLiteral("(A) KR 1"));
    // A zero load is shown as an empty cell, not "0", as in stage 3's units.
    QCOMPARE(tekst(g, 0, 2), osoby > 0 ? QString::number(osoby) : QString());
    QCOMPARE(tekst(g, 0, 3), jednostki > 0 ? QString::number(jednostki) : QString());
}

// A second refresh must replace the loads, not add to them, for every vehicle.
void TestObciazenie::dwaOdswiezeniaJednakowe()
{
    LoadFixture f;
    QVERIFY(f.otworz());
    QVERIFY(f.otworzDzien());
    dodajRezerwacje();
    TransportForm t;
    planning::T2(t)->XPText2->setText(D);
    auto &tab = mainState().TabAuta;
    tab = {LoadFixture::pojazd(V, QStringLiteral("KR 1"), 8, 8),
           LoadFixture::pojazd(W, QStringLiteral("WX 2"), 8, 8)};
    load::WypAuta5(t);
    const auto pierwsze = std::make_pair(tab.at(0).osoby, tab.at(0).jednostki);
    const auto drugiePojazdu = std::make_pair(tab.at(1).osoby, tab.at(1).jednostki);
    load::WypAuta5(t);
    QCOMPARE(std::make_pair(tab.at(0).osoby, tab.at(0).jednostki), pierwsze);
    QCOMPARE(std::make_pair(tab.at(1).osoby, tab.at(1).jednostki), drugiePojazdu);
    // The change-of-vehicle booking's 2 persons are V's in stage 1.
    QCOMPARE(tab.at(0).osoby[0], 2);
    QCOMPARE(tab.at(1).osoby[0], 4); // W picks up the handed-over booking
}

// A stage's loads cost one statement whatever the number of vehicles, and every vehicle still
// gets its own figures (the loads of V and W above; the others carry nothing that day).
void TestObciazenie::jednoZapytanieNaFlote_data()
{
    QTest::addColumn<int>("etap");
    QTest::addColumn<QList<int>>("osobyVW");
    // Stage 1: V has 2, W has the handed-over 4. Stage 2 swaps them. Stages 3 and 4 hold only V's
    // return persons.
    QTest::newRow("stage 1") << 1 << QList<int>{2, 4};
    QTest::newRow("stage 2") << 2 << QList<int>{4, 2};
    QTest::newRow("stage 3") << 3 << QList<int>{5, 0};
    QTest::newRow("stage 4") << 4 << QList<int>{5, 0};
}

void TestObciazenie::jednoZapytanieNaFlote()
{
    QFETCH(int, etap);
    QFETCH(QList<int>, osobyVW);
    LoadFixture f;
    QVERIFY(f.otworz());
    QVERIFY(f.otworzDzien());
    dodajRezerwacje();
    TransportForm t;
    planning::T2(t)->XPText2->setText(D);
    planning::T2(t)->XPText12->setText(R);
    auto &tab = mainState().TabAuta;
    tab = {LoadFixture::pojazd(V, QStringLiteral("KR 1"), 8, 8),
           LoadFixture::pojazd(W, QStringLiteral("WX 2"), 8, 8)};
    // Ten more vehicles, twelve in all, to show the statement count does not grow with the fleet.
    for (int id = 3; id <= 12; ++id) {
        tab << LoadFixture::pojazd(id, QStringLiteral("PO %1").arg(id), 8, 8);
        tab.last().osoby.fill(7); // what an earlier date left
    }
    app::podlaczPodsystemy();
    // Counts statements run on the day connection from here on, so it is created after the
    // bookings are written and before the refresh.
    LicznikZapytan licznik(core::ConDzien());
    QVERIFY(licznik.podlaczony());
    load::WypAutaEtapu(t, etap);
    QCOMPARE(licznik.ile(), 1);
    QCOMPARE((QList<int>{tab.at(0).osoby[etap - 1], tab.at(1).osoby[etap - 1]}), osobyVW);
    // The leftover 7s are reset to 0: a vehicle with no booking that day is overwritten, not
    // skipped.
    for (int i = 2; i < tab.size(); ++i)
        QCOMPARE(tab.at(i).osoby[etap - 1], 0);
}

void TestObciazenie::bladZapytaniaZostawiaKolumny()
{
    // Only the main database is opened; the day connection stays closed for the first refresh.
    LoadFixture f;
    QVERIFY(f.otworz());
    TransportForm t;
    planning::T2(t)->XPText2->setText(D);
    auto &tab = mainState().TabAuta;
    tab = {LoadFixture::pojazd(V, QStringLiteral("KR 1"), 8, 8)};
    tab[0].osoby[0] = 3;
    tab[0].jednostki[0] = 4;
    // No day database open: the loads stay as they were, no message, the grid still fills.
    load::WypAuta5(t);
    QCOMPARE(tab.at(0).osoby[0], 3);
    QCOMPARE(tab.at(0).jednostki[0], 4);
    // A failed query raises no message on the host; the joined texts are printed if one does
    // appear.
    QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join("|")));
    // The grid is still refilled, from the loads that were kept.
    QCOMPARE(tekst(planning::T2(t)->Grid5, 0, 2), QStringLiteral("3"));

    // A day database without the bookings table: the query fails, the same holds.
    QVERIFY(core::openDatabaseFile(core::kConDzien, f.env.path("pusty.db"), QString(), true));
    load::WypAuta5(t);
    QCOMPARE(tab.at(0).osoby[0], 3);
    QVERIFY(f.env.host().messages.isEmpty());
}

void TestObciazenie::kolory_data()
{
    QTest::addColumn<QVariant>("pojemnosc");
    QTest::addColumn<int>("ladunek");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QColor>("kolor");

    // Both colour columns follow one rule. Yellow when the load equals the capacity, red when it
    // exceeds it. None when there is room or the capacity was never entered.
    const QColor zolty(255, 255, 0);
    const QColor czerwony(255, 0, 0);
    QTest::newRow("full") << QVariant(8) << 8 << "8" << zolty;
    QTest::newRow("over") << QVariant(8) << 9 << "9" << czerwony;
    QTest::newRow("room") << QVariant(8) << 6 << "6" << QColor();
    QTest::newRow("never entered") << QVariant() << 9 << "9" << QColor();
    QTest::newRow("never entered, empty") << QVariant() << 0 << "" << QColor();
    // 0 equals capacity 0, so the cell is yellow even though its text is empty.
    QTest::newRow("capacity 0, empty") << QVariant(0) << 0 << "" << zolty;
    QTest::newRow("capacity 0, loaded") << QVariant(0) << 1 << "1" << czerwony;
}

void TestObciazenie::kolory()
{
    QFETCH(QVariant, pojemnosc);
    QFETCH(int, ladunek);
    QFETCH(QString, tekst);
    QFETCH(QColor, kolor);

    LoadFixture f;
    TransportForm t;
    // An invalid QVariant means capacity never entered (nullopt), which differs from capacity 0.
    const std::optional<int> poj =
        pojemnosc.isValid() ? std::optional<int>(pojemnosc.toInt()) : std::nullopt;
    auto v = LoadFixture::pojazd(V, QStringLiteral("KR 1"), poj, poj);
    // Index 1 is stage 2, the stage that Grid6 and opisEtapu(2) show.
    v.osoby[1] = ladunek;
    v.jednostki[1] = ladunek;
    load::wypelnijSiatkeObciazenia(planning::T2(t)->Grid6, {v}, load::opisEtapu(2));
    // Column 2 holds persons against seats and column 3 units against parcel room. Both get the
    // same load and capacity here, so both must match.
    for (int c : {2, 3}) {
        QCOMPARE(::tekst(planning::T2(t)->Grid6, 0, c), tekst);
        QCOMPARE(tlo(planning::T2(t)->Grid6, 0, c), kolor);
    }
}

void TestObciazenie::siatkaBezPojazdow()
{
    LoadFixture f;
    QVERIFY(f.otworz());
    QVERIFY(f.otworzDzien());
    TransportForm t;
    // With no vehicles the grid still gets its four columns and header texts, only no rows.
    mainState().TabAuta.clear();
    load::WypAuta13(t);
    QTableWidget *g = planning::T2(t)->Grid13;
    QCOMPARE(g->rowCount(), 0);
    QCOMPARE(g->columnCount(), 4);
    QCOMPARE(g->horizontalHeaderItem(0)->text(), QStringLiteral("Lp"));
    QCOMPARE(g->horizontalHeaderItem(1)->text(), QStringLiteral("Auto"));
}

void TestObciazenie::siatkaNaglowekIKolumny()
{
    LoadFixture f;
    TransportForm t;
    QTableWidget *g = planning::T2(t)->Grid12;
    // Taken before filling, because column 1's width is derived from the grid's width. A grid 6000
    // twips wide gives it 6000 − 1800 = 4200 twips before conversion to pixels.
    const QRectF twips = geometriaTwips(g);
    auto v = LoadFixture::pojazd(V, QStringLiteral("KR 1"), 8, 8);
    load::wypelnijSiatkeObciazenia(g, {v}, load::opisEtapu(3));
    // Pictures of the header cells: the person and the parcel, no text.
    for (int c : {2, 3}) {
        QVERIFY(g->horizontalHeaderItem(c)->text().isEmpty());
        const QPixmap pm = g->horizontalHeaderItem(c)->data(Qt::DecorationRole).value<QPixmap>();
        // Column 2's header shows Image10 and column 3's Image11, compared pixel for pixel.
        const Obrazek o = c == 2 ? Obrazek::Image10 : Obrazek::Image11;
        QCOMPARE(pm.toImage(), obrazek(o).toImage());
    }
    QCOMPARE(g->columnWidth(0), core::twipsToPixels(500));
    QCOMPARE(g->columnWidth(1), core::twipsToPixels(qRound(twips.width() - 1800)));
    QCOMPARE(g->columnWidth(2), core::twipsToPixels(500));
    QCOMPARE(g->columnWidth(3), core::twipsToPixels(500));
    QVERIFY(!g->isHidden());
}

// A header picture taller than the header row is drawn whole and smaller, not cut at its top.
void TestObciazenie::obrazekNaglowkaCaly()
{
    QTableWidget g(1, 3);
    // Installs the picture header whose drawing is checked; the grid has no form or database
    // behind it.
    load::uzyjNaglowkaZObrazkami(&g);
    QPixmap duzy(32, 32);
    duzy.fill(Qt::red);
    auto *h = new QTableWidgetItem;
    h->setData(Qt::DecorationRole, duzy);
    g.setHorizontalHeaderItem(2, h);
    // The header is 20 pixels high, lower than the 32-pixel picture, so a picture drawn at full
    // size would be cut.
    g.horizontalHeader()->setFixedHeight(20);
    g.resize(300, 100);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    const QImage obraz = g.horizontalHeader()->grab().toImage();
    // gora starts past the last row and dol at −1, so dol ≥ 0 later proves some red pixel was
    // drawn.
    int gora = obraz.height(), dol = -1;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x)
            if (obraz.pixelColor(x, y) == QColor(Qt::red)) {
                gora = qMin(gora, y);
                dol = qMax(dol, y);
            }
    QVERIFY(dol >= 0);
    // Whole: a margin of the row above and below the picture.
    QVERIFY2(gora > 0 && dol < obraz.height() - 1, qPrintable(QStringLiteral("%1..%2").arg(gora).arg(dol)));
}

void TestObciazenie::gornyWierszZostaje()
{
    LoadFixture f;
    TransportForm t;
    t.resize(1200, 900);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    t.SSTab1->setCurrentIndex(1);
    QTableWidget *g = planning::T2(t)->Grid5;
    // 40 rows in a grid 200 pixels high leave room to scroll, checked before scrolling to 10.
    g->setGeometry(0, 0, 300, 200);
    QVector<Pojazd> pojazdy;
    for (int i = 1; i <= 40; ++i)
        pojazdy << LoadFixture::pojazd(i, QStringLiteral("KR %1").arg(i), 8, 8);
    load::wypelnijSiatkeObciazenia(g, pojazdy, load::opisEtapu(1));
    QVERIFY(g->verticalScrollBar()->maximum() > 10);
    g->verticalScrollBar()->setValue(10);
    // Refilling the same list must keep the scroll value, with row 10 still at the top.
    load::wypelnijSiatkeObciazenia(g, pojazdy, load::opisEtapu(1));
    QCOMPARE(g->verticalScrollBar()->value(), 10);
    QCOMPARE(g->rowAt(0), 10);
    // A list that became too short scrolls as far as it can.
    pojazdy.resize(3);
    load::wypelnijSiatkeObciazenia(g, pojazdy, load::opisEtapu(1));
    QCOMPARE(g->rowCount(), 3);
    QCOMPARE(g->rowAt(0), 0);
}

void TestObciazenie::pustaPojemnoscZBazy()
{
    LoadFixture f;
    QVERIFY(f.otworz());
    QVERIFY(MainWindowFixture::wykonaj(
        QStringLiteral("INSERT INTO TS_Auta (Rejestracja, O, P, A) VALUES ('KR 9', NULL, 0, 1)")));
    // Loading the dictionaries fills TabAuta from TS_Auta. A NULL in column O must become an empty
    // optional for seats, while 0 in P stays a real 0 for parcel room.
    const DaneSlownikow d = wczytajSlowniki(core::state().DaneFirmy);
    QVERIFY2(d.kompletne(), qPrintable(d.blad));
    QCOMPARE(mainState().TabAuta.size(), 1);
    QVERIFY(!mainState().TabAuta.at(0).miejsca.has_value());
    QCOMPARE(mainState().TabAuta.at(0).paczki, std::optional<int>(0));
}

void TestObciazenie::pojazdyZMiejscem_data()
{
    QTest::addColumn<QString>("co");
    QTest::addColumn<QVariant>("grupa");
    QTest::addColumn<int>("miejsca");
    QTest::addColumn<int>("paczki");
    QTest::addColumn<QVariant>("ko");
    QTest::addColumn<QVariant>("kp");
    QTest::addColumn<QStringList>("lista");

    // The vehicles (stage 2 loads, columns 6 and 7), in table order:
    //   "(A) A1": 8 seats, 6 persons; 10 parcel units, 10 loaded (full)
    //   "(B) B1": 8 seats, 6 persons; 10 parcel units, 5 loaded
    //   "C1":     4 seats, 0 persons; 10 parcel units, 0 loaded; no group
    //   "(B) B2": seats never entered; parcel room never entered
    //   "(b) b3": 8 seats, 0 persons; 10 parcel units, 0 loaded (small group letter)
    const QVariant brak;
    const QVariant on(1);
    const QVariant off(0);
    using L = QStringList;
    // Each list begins with an empty entry. A1 and B1 have 8 − 6 = 2 seats free, enough for 2. B2
    // has no seats entered and is left out while the person test is on.
    QTest::newRow("2 persons fit exactly") << "O" << brak << 2 << 0 << on << on
                                           << L{"", "(A) A1", "(B) B1", "C1", "(b) b3"};
    // Only C1 (4 free) and b3 (8 free) take 3 persons.
    QTest::newRow("3 persons: only the empty ones")
        << "O" << brak << 3 << 0 << on << on << L{"", "C1", "(b) b3"};
    // Luggage needs parcel room, so A1 with 10 of 10 units loaded drops out.
    QTest::newRow("luggage needs parcel room")
        << "O" << brak << 1 << 1 << on << on << L{"", "(B) B1", "C1", "(b) b3"};
    QTest::newRow("luggage 0: full parcel room does not matter")
        << "O" << brak << 1 << 0 << on << on << L{"", "(A) A1", "(B) B1", "C1", "(b) b3"};
    // KO 0 turns the person test off, so every vehicle is listed, B2 too.
    QTest::newRow("KO 0: every vehicle") << "O" << brak << 30 << 30 << off << on
                                         << L{"", "(A) A1", "(B) B1", "C1", "(B) B2", "(b) b3"};
    QTest::newRow("KO Null: every vehicle") << "O" << brak << 30 << 30 << brak << on
                                            << L{"", "(A) A1", "(B) B1", "C1", "(B) B2", "(b) b3"};
    // B1, with 10 − 5 = 5 units free, fits this need but not the larger one in the next row.
    QTest::newRow("parcels need 4 units") << "P" << brak << 2 << 2 << on << on
                                          << L{"", "(B) B1", "C1", "(b) b3"};
    QTest::newRow("parcels need 6 units") << "P" << brak << 2 << 4 << on << on
                                          << L{"", "C1", "(b) b3"};
    QTest::newRow("KP 0: every vehicle") << "P" << brak << 50 << 0 << on << off
                                         << L{"", "(A) A1", "(B) B1", "C1", "(B) B2", "(b) b3"};
    // A person booking of 5 would exclude B1 (2 seats free). B1 is listed and A1 (no units free)
    // is not, so "o" is tested against parcel room.
    QTest::newRow("small o is a parcel booking")
        << "o" << brak << 5 << 0 << on << on << L{"", "(B) B1", "C1", "(b) b3"};
    // With a group, its vehicles with room come first, then an empty separator, then the others
    // with room. The group is matched on the name's bracketed letter.
    QTest::newRow("group B first") << "O" << QVariant("B") << 1 << 0 << on << on
                                   << L{"", "(B) B1", "", "(A) A1", "C1", "(b) b3"};
    // A group with no vehicle leaves the separator right after the first empty entry.
    QTest::newRow("group with no vehicle") << "O" << QVariant("Z") << 1 << 0 << on << on
                                           << L{"", "", "(A) A1", "(B) B1", "C1", "(b) b3"};
    // 3 persons fit neither A1 nor B1, so the group part is empty and B1 is gone from the rest
    // too.
    QTest::newRow("group all full") << "O" << QVariant("A") << 3 << 0 << on << on
                                    << L{"", "", "C1", "(b) b3"};
    // "b" matches only "(b) b3", not the "(B)" vehicles.
    QTest::newRow("group letter case counts") << "O" << QVariant("b") << 1 << 0 << on << on
                                              << L{"", "(b) b3", "", "(A) A1", "(B) B1", "C1"};
    // No vehicle has 20 seats free: only the leading empty entry remains.
    QTest::newRow("no room, no group") << "O" << brak << 20 << 0 << on << on << L{""};
    // With the parcel test off, B2 is listed in its group and no vehicle appears twice.
    QTest::newRow("group, test off: every vehicle once")
        << "P" << QVariant("B") << 1 << 0 << on << off
        << L{"", "(B) B1", "(B) B2", "", "(A) A1", "C1", "(b) b3"};
}

void TestObciazenie::pojazdyZMiejscem()
{
    QFETCH(QString, co);
    QFETCH(QVariant, grupa);
    QFETCH(int, miejsca);
    QFETCH(int, paczki);
    QFETCH(QVariant, ko);
    QFETCH(QVariant, kp);
    QFETCH(QStringList, lista);

    // Arguments after the name are seat and parcel-unit capacities; std::nullopt means never
    // entered.
    auto a1 = LoadFixture::pojazd(1, "(A) A1", 8, 10);
    a1.osoby[1] = 6;
    a1.jednostki[1] = 10;
    auto b1 = LoadFixture::pojazd(2, "(B) B1", 8, 10);
    b1.osoby[1] = 6;
    b1.jednostki[1] = 5;
    auto c1 = LoadFixture::pojazd(3, "C1", 4, 10);
    auto b2 = LoadFixture::pojazd(4, "(B) B2", std::nullopt, std::nullopt);
    auto b3 = LoadFixture::pojazd(5, "(b) b3", 8, 10);
    // Loads of other stages never count.
    for (auto *v : {&a1, &b1, &c1, &b2, &b3}) {
        v->osoby[0] = 99;
        v->jednostki[3] = 99;
    }

    load::Potrzeba p;
    p.co = co;
    p.miejsca = miejsca;
    p.paczki = paczki;
    p.testOsob = ko;
    p.testPaczek = kp;
    // Columns 6 and 7 select the stage 2 loads, index 1 of osoby and jednostki, as the table above
    // lists them.
    QCOMPARE(load::pojazdyZMiejscem({a1, b1, c1, b2, b3}, p, grupa, 6, 7), lista);
}

void TestObciazenie::wypAutaWCombo1()
{
    LoadFixture f;
    QVERIFY(f.otworz());
    // KO 1 turns the person test on for the form's list.
    QVERIFY(f.ustaw(QStringLiteral("KO"), 1));
    TransportForm t;
    app::podlaczPodsystemy();
    auto v = LoadFixture::pojazd(1, "(A) A1", 8, 10);
    v.osoby[2] = 7; // stage 3
    mainState().TabAuta = {v, LoadFixture::pojazd(2, "B1", 8, 10)};
    // The form takes the needed seats and units from PotrzebneMiejsca and PotrzebnePaczki in the
    // shared state.
    mainState().PotrzebneMiejsca = 2;
    mainState().PotrzebnePaczki = 0;
    // A stale item, to show Combo1 is cleared before refilling.
    t.Combo1->addItem(QStringLiteral("stale"));
    // Columns 8 and 9 select stage 3, where A1 has 8 − 7 = 1 seat free, less than 2. Group A is
    // empty: the leading entry, the separator, then B1.
    t.WypAuta(QStringLiteral("O"), QVariant(QStringLiteral("A")), 8, 9);
    QStringList items;
    for (int i = 0; i < t.Combo1->count(); ++i)
        items << t.Combo1->itemText(i);
    QCOMPARE(items, (QStringList{"", "", "B1"}));
    // The same booking in stage 1, where nothing is loaded yet.
    t.WypAuta(QStringLiteral("O"), QVariant(QStringLiteral("A")), 4, 5);
    QCOMPARE(t.Combo1->count(), 4);
    QCOMPARE(t.Combo1->itemText(1), QStringLiteral("(A) A1"));
}

QTEST_MAIN(TestObciazenie)
#include "tst_obciazenie.moc"
