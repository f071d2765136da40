// Vehicles of the day, the date of the stop-order tab and the driver of a vehicle on a date:
// load colours, labels of the day with drivers, the document switches by press, header press and
// double-click, the document choice, the steps "<<" and ">>", a refill with fewer vehicles, the
// date picker's refresh and the driver dialog's writes.

#include "KolejnoscTestSupport.h"

#include "planning/BazaDnia.h"
#include "planning/PlanningState.h"
#include "load/SiatkaZObrazkami.h"
#include "routes/PojazdyDnia.h"

#include <QHeaderView>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QtTest>

using namespace mainwindow;
using routes::KolorLadunku;

namespace
{

// Qt Test cases for the day's vehicle list on the stop-order tab: load colours worked out from
// load and capacity, grid labels built from driver assignments, print switches toggled by cell
// press, header press and double-click, the "<<" and ">>" steps, the tab's date picker, and the
// driver dialog's writes. The helpers at the top insert drivers and assignment rows with
// core::insertRow and read them back with MainWindowFixture::wartosc. odpowiedz builds a script
// that the host's dialog queue runs on the ZmienAK dialog when it opens. Each test builds its own
// KolejnoscFixture and seeds rows, then calls OpenInne, sets a date or refills with WypGrid7, so
// the window reads the database again before its grid and mainState are checked. Tests that
// involve another desk open a second connection through drugieStanowisko and close it before the
// code under test runs again.
int kierowca(const QString &opis)
{
    // Returns whatever insertRow gives back for the new row; the tests use it as the driver's ID
    // (kow, nowak, ob), and kierowcaDodanyNaInnym treats a value above zero as success.
    return core::insertRow(core::ConBaza(), QStringLiteral("TS_Kierowcy"), {QStringLiteral("Opis")},
                           {opis});
}

// IDK and Opis are QVariants so that a typed null can be stored as "no driver". Nothing here stops
// two rows for the same date and vehicle, and kierowcaWSiatce depends on that.
int przydzial(const QString &data, int ida, const QVariant &idk, const QVariant &opis)
{
    return core::insertRow(core::ConBaza(), QStringLiteral("TS_Auto_Kierowca"),
                           {QStringLiteral("Data"), QStringLiteral("IDA"), QStringLiteral("IDK"),
                            QStringLiteral("Opis")},
                           {data, ida, idk, opis});
}

// The column name is spliced into the SQL with arg, so only literal column names may be passed.
// ORDER BY ID fixes which row comes first when several rows share a date and vehicle.
QVariant kolumnaPrzydzialu(const QString &kolumna, const QString &data, int ida)
{
    return MainWindowFixture::wartosc(
        QStringLiteral("SELECT %1 FROM TS_Auto_Kierowca WHERE Data=? AND IDA=? ORDER BY ID")
            .arg(kolumna),
        {data, ida});
}

// Counts the vehicle's rows on every date, not only f.D, so any stray write on another date also
// shows up.
int przydzialow(int ida)
{
    return MainWindowFixture::wartosc(
               QStringLiteral("SELECT COUNT(*) FROM TS_Auto_Kierowca WHERE IDA=?"), {ida})
        .toInt();
}

// A driver-dialog script: the driver box and, unless null, the label box set; then the button.
std::function<void(QDialog &)> odpowiedz(const QString &kierowca, const QString &opis,
                                         bool wstaw, QStringList *wypelnienie = nullptr)
{
    // Captures by value so the script stays valid after this call returns. The wypelnienie pointer
    // must still be alive when the dialog opens.
    return [=](QDialog &d) {
        // A reference dynamic_cast throws std::bad_cast if some other dialog is queued, so a wrong
        // dialog fails the test instead of being scripted.
        auto &z = dynamic_cast<routes::ZmienAK &>(d);
        // The pre-filled driver and label are read before anything is changed, so the test sees
        // what the dialog itself proposed.
        if (wypelnienie)
            *wypelnienie = {z.Text1->currentText(), z.XPText1->text()};
        z.Text1->setCurrentText(kierowca);
        // Only a null QString skips the label box. An empty but non-null string, as in
        // kierowcaPustyOpis, still clears it.
        if (!opis.isNull())
            z.XPText1->setText(opis);
        (wstaw ? z.cmdOK : z.cmdCancel)->click();
    };
}

} // namespace

// Each slot builds its own fixture, so no state carries over between tests. Every slot ending in
// _data supplies rows for the slot of the same name without the suffix.
class TestPojazdyDnia : public QObject
{
    Q_OBJECT

private slots:
    void kierowcaDodanyNaInnym();
    void kolory_data();
    void kolory();
    void koloryWSiatce();
    void kierowcaWSiatce();
    void naglowekPrzelacza();
    void etykietyUkrywajaKolumny();
    void przelacznikiPrzedData_data();
    void przelacznikiPrzedData();
    void kroki();
    void mniejPojazdow();
    void podwojneKlikniecie();
    void przelacznikNiePrzewija();
    void dataAnulowana();
    void dataTaSama();
    void dataNowa();
    void kierowcaNowyWiersz_data();
    void kierowcaNowyWiersz();
    void kierowcaZaDlugiOpis();
    void kierowcaPustyOpis();
    void kierowcaInnegoStanowiska();
    void kierowcaUsunietyNaInnym_data();
    void kierowcaUsunietyNaInnym();
    void kierowcaPusty();
    void kierowcaAnulowany();
    void kierowcaApostrof();
    void kierowcaBladZapisu();
};

// --- Loads and labels --------------------------------------------------------------------------

void TestPojazdyDnia::kolory_data()
{
    // The expected colour is stored as an int so that QFETCH and QCOMPARE can handle the enum.
    QTest::addColumn<int>("ladunek");
    QTest::addColumn<QVariant>("pojemnosc");
    QTest::addColumn<int>("kolor");
    QTest::newRow("below") << 3 << QVariant(4) << int(KolorLadunku::Zwykly);
    QTest::newRow("equal") << 4 << QVariant(4) << int(KolorLadunku::Pelny);
    QTest::newRow("above") << 5 << QVariant(4) << int(KolorLadunku::Przeladowany);
    // Zero against zero counts as full: equality decides, even at zero.
    QTest::newRow("0 against 0") << 0 << QVariant(0) << int(KolorLadunku::Pelny);
    // An invalid QVariant becomes std::nullopt in kolory, meaning no capacity; then even a load of
    // 9 stays plain.
    QTest::newRow("no capacity") << 9 << QVariant() << int(KolorLadunku::Zwykly);
}

void TestPojazdyDnia::kolory()
{
    QFETCH(int, ladunek);
    QFETCH(QVariant, pojemnosc);
    QFETCH(int, kolor);
    // Turns the row's QVariant into the optional that kolorLadunku takes; an invalid QVariant
    // means there is no capacity to compare against.
    const std::optional<int> p =
        pojemnosc.isValid() ? std::optional<int>(pojemnosc.toInt()) : std::nullopt;
    QCOMPARE(int(routes::kolorLadunku(ladunek, p)), kolor);
}

void TestPojazdyDnia::koloryWSiatce()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    // TabAuta[1] is the second vehicle, drawn on grid row 1.
    Pojazd &p = mainState().TabAuta[1];
    p.osoby[0] = 20;     // seats 20: full
    p.jednostki[0] = 21; // parcel capacity 20: overloaded
    p.osoby[1] = 3;
    // The counts are set in TabAuta before the refill, and the grid shows them, so WypGrid7 draws
    // from memory and does not need OpenInne first.
    f.p().WypGrid7();
    QTableWidget *g = f.g7();
    QCOMPARE(g->rowCount(), 3);
    QCOMPARE(g->item(1, 2)->text(), QStringLiteral("20"));
    QCOMPARE(g->item(1, 2)->background().color(), QColor(255, 255, 0));
    QCOMPARE(g->item(1, 3)->background().color(), QColor(255, 0, 0));
    // Three seats in stage 2 are below capacity, so the cell has no brush at all rather than a
    // white one.
    QCOMPARE(g->item(1, 4)->background().style(), Qt::NoBrush);
    QCOMPARE(g->item(1, 5)->text(), QString());
    // The current vehicle's row is green, but its load colours stay.
    f.wybierzPojazd(2);
    QCOMPARE(g->item(1, 4)->background().color(), QColor(0, 128, 0));
    QCOMPARE(g->item(1, 2)->background().color(), QColor(255, 255, 0));
    // Row 0 is no longer the current vehicle, so its cell has lost the highlight.
    QCOMPARE(g->item(0, 4)->background().style(), Qt::NoBrush);
}

void TestPojazdyDnia::kierowcaWSiatce()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int kow = kierowca(QStringLiteral("Kowalski"));
    // KR 1 gets label Bus1 with driver Kowalski on the tab's date.
    przydzial(f.D, f.kr1, kow, QStringLiteral("Bus1"));
    // Two rows of one vehicle and date: the first counts, and it has no driver.
    przydzial(f.D, f.kr2, QVariant(QMetaType(QMetaType::Int)), QStringLiteral("X"));
    przydzial(f.D, f.kr2, kow, QStringLiteral("Y"));
    // This row is on f.R, not f.D, so on f.D the vehicle WX 3 shows only its plain text.
    przydzial(f.R, f.wx3, kow, QStringLiteral("Inny"));
    // Setting the tab's date reads the assignments of that day into the grid, the current-vehicle
    // box and each vehicle's etykietaDnia.
    f.data(f.dD);
    QTableWidget *g = f.g7();
    // The grid joins label and driver with " | ", while XPText9 and etykietaDnia join them with a
    // single space.
    QCOMPARE(g->item(0, 1)->text(), QStringLiteral("Bus1 | Kowalski"));
    QCOMPARE(routes::T3(*f.t)->XPText9->text(), QStringLiteral("Bus1 Kowalski"));
    QCOMPARE(mainState().TabAuta[0].etykietaDnia, QStringLiteral("Bus1 Kowalski"));
    // KR 2's first row has no driver, so its display text is shown and its etykietaDnia stays
    // empty; the later row with Kowalski is ignored.
    QCOMPARE(g->item(1, 1)->text(), QStringLiteral("(B) KR 2"));
    QCOMPARE(mainState().TabAuta[1].etykietaDnia, QString());
    QCOMPARE(g->item(2, 1)->text(), QStringLiteral("WX 3"));
    f.wybierzPojazd(2);
    QCOMPARE(routes::T3(*f.t)->XPText9->text(), QStringLiteral("(B) KR 2"));
    // Vehicle number 2 gives WierszAuta 3, one more than the number, and the selection also stores
    // its ID in IDAutaPowrot.
    QCOMPARE(mainState().WierszAuta, 3);
    QCOMPARE(routes::routesState().IDAutaPowrot, f.kr2);
}

// --- Switches ----------------------------------------------------------------------------------

void TestPojazdyDnia::naglowekPrzelacza()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    // The grid must already be filled for the header to respond. The switches are then changed
    // directly in TabAuta, which the header press reads.
    f.p().WypGrid7();
    auto &tab = mainState().TabAuta;
    tab[1].drukuj[0] = 1;
    tab[2].drukuj[0] = 1;
    QHeaderView *h = f.g7()->horizontalHeader();
    // Presses the middle of header section c; sectionViewportPosition takes horizontal scrolling
    // into account.
    auto naglowek = [&](int c) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2,
                                 h->height() / 2));
    };
    // Rule checked here: if any vehicle has the switch off, the press turns it on for all
    // vehicles; otherwise it turns it off for all.
    naglowek(11); // vehicle 1 has it off: on for everyone
    for (const Pojazd &p : tab)
        QCOMPARE(p.drukuj[0], 1);
    // Now every vehicle has it on, so the same press turns it off for all.
    naglowek(11);
    for (const Pojazd &p : tab)
        QCOMPARE(p.drukuj[0], 0);
    naglowek(0); // all four of every vehicle
    for (const Pojazd &p : tab)
        QCOMPARE(p.drukuj, (std::array<int, 4>{1, 1, 1, 1}));
    // Column 3 is a stage column, not one of the switch columns 11 to 14.
    naglowek(3); // a stage heading changes nothing
    for (const Pojazd &p : tab)
        QCOMPARE(p.drukuj, (std::array<int, 4>{1, 1, 1, 1}));
    // Header presses do not move the current vehicle; WierszAuta stays at 2, the first vehicle, as
    // after opening.
    QCOMPARE(mainState().WierszAuta, 2);
    // A vehicle's number: its four switches from its first.
    QTest::mouseClick(f.g7()->viewport(), Qt::LeftButton, {}, f.srodekKomorki(3, 0));
    // Its first switch was on, so all four of its switches turn off; vehicle 2 keeps all four on.
    QCOMPARE(tab[2].drukuj, (std::array<int, 4>{0, 0, 0, 0}));
    QCOMPARE(tab[1].drukuj, (std::array<int, 4>{1, 1, 1, 1}));
    // The pictures follow.
    QCOMPARE(f.g7()->item(2, 11)->data(load::RolaObrazka).value<QPixmap>().toImage(),
             f.g7()->item(2, 12)->data(load::RolaObrazka).value<QPixmap>().toImage());
    QVERIFY(f.g7()->item(2, 11)->data(load::RolaObrazka).value<QPixmap>().toImage() !=
            f.g7()->item(1, 11)->data(load::RolaObrazka).value<QPixmap>().toImage());
}

// The four switch columns are headed by their groups' stage numbers from the window's load on,
// before any date was chosen (no list built for a date yet), in the page order of the settings.
void TestPojazdyDnia::przelacznikiPrzedData_data()
{
    // Four digits, one for each of Nr1 to Nr4.
    QTest::addColumn<QString>("kolejnosc"); // Nr1 to Nr4
    QTest::addColumn<QStringList>("naglowki");
    QTest::newRow("default order") << QString() << QStringList{"S1", "S2", "S3", "S4"};
    QTest::newRow("stage 2 first") << "2134" << QStringList{"S2", "S1", "S3", "S4"};
}
void TestPojazdyDnia::przelacznikiPrzedData()
{
    QFETCH(QString, kolejnosc);
    QFETCH(QStringList, naglowki);
    KolejnoscFixture f;
    // otworz, not otworzKolejnosc, so no date has been chosen and no list has been built yet.
    QVERIFY(f.otworz());
    if (!kolejnosc.isEmpty()) {
        // mid(i, 1).toInt splits "2134" into 2, 1, 3, 4, one per Nr column.
        QVERIFY(MainWindowFixture::wykonaj(
            QStringLiteral("UPDATE TS_Ustawienia SET Nr1=?, Nr2=?, Nr3=?, Nr4=?"),
            {kolejnosc.mid(0, 1).toInt(), kolejnosc.mid(1, 1).toInt(),
             kolejnosc.mid(2, 1).toInt(), kolejnosc.mid(3, 1).toInt()}));
        // OpenInne reads the settings again; without it the new order would not reach the headers.
        QVERIFY(f.t->OpenInne());
    }
    // Switching to tab index 2 must build the headers even though no date is set.
    f.t->SSTab1->setCurrentIndex(2);
    QVERIFY(routes::T3(*f.t)->XPText7->text().isEmpty());
    QStringList naSiatce;
    // naglowek(0, c) reads the header of column c; columns 11 to 14 are the four switches.
    for (int c = 11; c <= 14; ++c)
        naSiatce << f.p().naglowek(0, c);
    QCOMPARE(naSiatce, naglowki);
}

void TestPojazdyDnia::etykietyUkrywajaKolumny()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    // Swaps only the first two stages; Nr3 and Nr4 keep their values.
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET Nr1=2, Nr2=1")));
    QVERIFY(f.t->OpenInne());
    f.p().WypGrid7();
    // The switches are changed after the refill so the test can show that the option buttons hide
    // columns without touching TabAuta.
    mainState().TabAuta[0].drukuj = {1, 0, 1, 1};
    QCOMPARE(f.p().naglowek(0, 11), QStringLiteral("S2"));
    QCOMPARE(f.p().naglowek(0, 12), QStringLiteral("S1"));
    // With XPOption2, columns 12 to 14 shrink to width 0, column 11 stays visible with header "D",
    // and the switch values in memory are left as they were.
    routes::T3(*f.t)->XPOption2->setChecked(true);
    for (int c = 12; c <= 14; ++c)
        QCOMPARE(f.g7()->columnWidth(c), 0);
    QVERIFY(f.g7()->columnWidth(11) > 0);
    QCOMPARE(f.p().naglowek(0, 11), QStringLiteral("D"));
    QCOMPARE(mainState().TabAuta[0].drukuj, (std::array<int, 4>{1, 0, 1, 1}));
    // XPOption1 restores every width; the pictures are still there, so the last column is not left
    // empty.
    routes::T3(*f.t)->XPOption1->setChecked(true);
    for (int c = 11; c <= 14; ++c)
        QVERIFY(f.g7()->columnWidth(c) > 0);
    QCOMPARE(mainState().TabAuta[0].drukuj, (std::array<int, 4>{1, 0, 1, 1}));
    QVERIFY(f.g7()->item(0, 14)->data(load::RolaObrazka).isValid());
}

void TestPojazdyDnia::kroki()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int k = PlanFixture::klient("Nowak", "Jan");
    f.data(f.dD);
    QCOMPARE(mainState().WierszAuta, 2);
    // No stops exist yet, so the stage-1 stop list of the first vehicle is empty.
    QVERIFY(f.ls().przystanki(1).isEmpty());
    // A stop added meanwhile appears when "<<" on the first vehicle refreshes its lists.
    const int a = f.stop(k, f.D, 0, 1, f.kr1, 1);
    // Brings the newly added stop into the day's data so the tab can find it when it refreshes.
    QVERIFY(planning::OdswiezWierszDnia(a).ok);
    // "<<" on the first vehicle cannot move back, so WierszAuta stays at 2, yet the vehicle's
    // lists are still reloaded.
    QTest::mouseClick(f.p().XPButton7, Qt::LeftButton);
    QCOMPARE(mainState().WierszAuta, 2);
    QCOMPARE(f.ls().przystanki(1).size(), 1);
    // With three vehicles, ">>" moves WierszAuta from 2 to 3 to 4; the third press leaves it at 4
    // on the last vehicle.
    QTest::mouseClick(f.p().XPButton11, Qt::LeftButton);
    QTest::mouseClick(f.p().XPButton11, Qt::LeftButton);
    QTest::mouseClick(f.p().XPButton11, Qt::LeftButton);
    QCOMPARE(mainState().WierszAuta, 4);
    QCOMPARE(routes::T3(*f.t)->XPText9->text(), QStringLiteral("WX 3"));
    QCOMPARE(routes::routesState().IDAutaWyjazd, f.wx3);
    // WX 3 has no stops, so moving to it replaces KR 1's list with an empty one.
    QVERIFY(f.ls().przystanki(1).isEmpty());
}

void TestPojazdyDnia::mniejPojazdow()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    f.p().WypGrid7();
    // The third vehicle gives WierszAuta 4.
    f.wybierzPojazd(3);
    QCOMPARE(mainState().WierszAuta, 4);
    // A=0 on KR 2 removes it from the vehicles that OpenInne reads, so the list shrinks from 3 to
    // 2.
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Auta SET A=0 WHERE ID=?"),
                                       {f.kr2}));
    QVERIFY(f.t->OpenInne());
    f.p().WypGrid7();
    QCOMPARE(f.g7()->rowCount(), 2);
    // The selection follows WX 3 to its new position, WierszAuta 3, instead of keeping 4, which
    // would point past the end.
    QCOMPARE(mainState().WierszAuta, 3);
    QCOMPARE(routes::T3(*f.t)->XPText9->text(), QStringLiteral("WX 3"));
    QCOMPARE(routes::routesState().IDAutaWyjazd, f.wx3);
    QVERIFY(!f.g7()->isHidden());
    QCOMPARE(f.g7()->item(1, 1)->background().color(), QColor(0, 128, 0));
}

void TestPojazdyDnia::podwojneKlikniecie()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    // A driver must exist or the dialog is refused before it opens; OpenInne reads the drivers
    // again.
    kierowca(QStringLiteral("Kowalski"));
    QVERIFY(f.t->OpenInne());
    f.p().WypGrid7();
    // A double-click comes as a press, a release and the double-click.
    QTest::mouseClick(f.g7()->viewport(), Qt::LeftButton, {}, f.srodekKomorki(2, 12));
    QTest::mouseDClick(f.g7()->viewport(), Qt::LeftButton, {}, f.srodekKomorki(2, 12));
    // The press and the double-click together leave stage 2 of vehicle 2 switched once.
    QCOMPARE(mainState().TabAuta[1].drukuj, (std::array<int, 4>{0, 1, 0, 0}));
    QCOMPARE(mainState().WierszAuta, 2); // a switch does not move the selection
    // A double-click on a switch cell never asks for the driver dialog.
    QVERIFY(f.env.host().dialogRequests.isEmpty());
    // A double-click on a vehicle's name: the driver dialog of that vehicle.
    QTest::mouseClick(f.g7()->viewport(), Qt::LeftButton, {}, f.srodekKomorki(3, 1));
    QTest::mouseDClick(f.g7()->viewport(), Qt::LeftButton, {}, f.srodekKomorki(3, 1));
    QCOMPARE(mainState().WierszAuta, 4);
    QCOMPARE(f.env.host().dialogRequests, QStringList{QStringLiteral("ZmienAK")});
}

void TestPojazdyDnia::przelacznikNiePrzewija()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    f.p().WypGrid7();
    // A grid too narrow for its switches, scrolled to its right edge.
    f.g7()->resize(f.g7()->columnWidth(0) + f.g7()->columnWidth(1) + 40, f.g7()->height());
    QScrollBar *poziomy = f.g7()->horizontalScrollBar();
    // Waits for the layout to settle, because the scroll range is only updated after the resize
    // has been processed.
    QTRY_VERIFY(poziomy->maximum() > 0);
    poziomy->setValue(poziomy->maximum());
    const int przesuniecie = poziomy->value();
    // If the press scrolled the grid to the cell, the same computed point would no longer hit the
    // same cell on the next press.
    QTest::mouseClick(f.g7()->viewport(), Qt::LeftButton, {}, f.srodekKomorki(3, 14));
    QCOMPARE(mainState().TabAuta[2].drukuj[3], 1);
    QCOMPARE(poziomy->value(), przesuniecie);
    // The next press lands on the switch it aims at and turns it off again.
    QTest::mouseClick(f.g7()->viewport(), Qt::LeftButton, {}, f.srodekKomorki(3, 14));
    QCOMPARE(mainState().TabAuta[2].drukuj[3], 0);
    QCOMPARE(poziomy->value(), przesuniecie);
}

// --- The date of the tab -----------------------------------------------------------------------

namespace
{
// Counts the day database builds and whether the main window was disabled during them.
struct Budowy {
    // Number of day builds seen since instaluj.
    int ile = 0;
    // Starts true and is ANDed with each build's observation, so a single build with the window
    // enabled makes it false; with no builds it stays true.
    bool wylaczone = true;
    void instaluj()
    {
        // Keeps the previous hook so the wrapper can still pass the call on and the real build
        // still happens.
        auto stary = mainwindow::rozszerzenia().OpenDzien;
        // Captures this, so the Budowy object must stay alive for as long as the hook can be
        // called; the tests keep it for the whole test.
        mainwindow::rozszerzenia().OpenDzien = [this, stary](OknoGlowne &t, const QString &a,
                                                             const QString &b, QString *e) {
            ++ile;
            wylaczone = wylaczone && !t.isEnabled();
            return stary(t, a, b, e);
        };
    }
};
} // namespace

void TestPojazdyDnia::dataAnulowana()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    Budowy b;
    b.instaluj();
    // A null QDate answers the date request as cancelled.
    f.data(QDate());
    QCOMPARE(routes::T3(*f.t)->XPText7->text(), QString());
    QCOMPARE(planning::T2(*f.t)->XPText2->text(), QString());
    QCOMPARE(planning::T2(*f.t)->XPText12->text(), QString());
    // Cancelling builds nothing and leaves the date boxes on both tabs empty.
    QCOMPARE(b.ile, 0);
    QCOMPARE(f.env.host().dateRequests.size(), 1);
    QCOMPARE(f.env.host().dateRequests.first().caption, QStringLiteral("Wyjazd"));
}

void TestPojazdyDnia::dataTaSama()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    Budowy b;
    b.instaluj();
    // The first choice of a date builds the day once.
    f.data(f.dD);
    QCOMPARE(b.ile, 1);
    // The boxes of tab 1 are overwritten so the test can see whether choosing the same date
    // refreshes them.
    planning::T2(*f.t)->XPText2->setText(QStringLiteral("x"));
    planning::T2(*f.t)->XPText12->setText(QStringLiteral("y"));
    f.data(f.dD);
    // The same date does not build again, but it still writes the date and f.R back into tab 1's
    // boxes.
    QCOMPARE(b.ile, 1);
    QCOMPARE(planning::T2(*f.t)->XPText2->text(), f.D);
    QCOMPARE(planning::T2(*f.t)->XPText12->text(), f.R);
    QCOMPARE(f.env.host().dateRequests.last().date, f.dD);
}

void TestPojazdyDnia::dataNowa()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int k = PlanFixture::klient("Nowak", "Jan");
    // A booking for the client on f.D, separate from the stop below, so that the stage-1 list
    // holds two rows.
    f.zgl({{"IDP", k}, {"Data", f.D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 2}});
    const int s = f.stop(k, f.D, 0, 1, f.kr1, 1);
    Budowy b;
    b.instaluj();
    f.data(f.dD);
    QCOMPARE(b.ile, 1);
    // The window was disabled during the build and is enabled again afterwards.
    QVERIFY(b.wylaczone);
    QVERIFY(f.t->isEnabled());
    QCOMPARE(routes::T3(*f.t)->XPText7->text(), f.D);
    QCOMPARE(planning::T2(*f.t)->XPText2->text(), f.D);
    QCOMPARE(planning::T2(*f.t)->XPText12->text(), f.R);
    QCOMPARE(planning::planningState().DataWyjazdu, f.D);
    // Tab 1 follows: its stage 1 list holds both bookings of the day.
    QCOMPARE(f.l().lista(1)->rowCount(), 2);
    QCOMPARE(f.ls().przystanki(1).size(), 1);
    QCOMPARE(f.ls().przystanki(1).first().id, s);
    // The stop on KR 1 gives its stage-1 seat count 1, which column 2 shows.
    QCOMPARE(mainState().TabAuta[0].osoby[0], 1);
    QCOMPARE(f.g7()->item(0, 2)->text(), QStringLiteral("1"));
}

// --- Driver of a vehicle -------------------------------------------------------------------------

// A vehicle without a driver that day, a driver chosen, the label box untouched: the label
// pre-filled is one the database holds whole (the display text, or the plate without its group
// mark when the display text is longer), and that label is stored and shown.
void TestPojazdyDnia::kierowcaNowyWiersz_data()
{
    QTest::addColumn<QString>("rejestracja");
    QTest::addColumn<QString>("grupa");
    QTest::addColumn<QString>("opis");
    // "(A) WX123" is 9 characters and fits the limit of 10, so the display text is used.
    QTest::newRow("display text fits") << "WX123" << "A" << "(A) WX123";
    // "(A) KR 10037" is 12 characters, so the plate "KR 10037" (8 characters) is used instead.
    QTest::newRow("display text too long") << "KR 10037" << "A" << "KR 10037";
    // The plate alone is exactly 10 characters, which fits.
    QTest::newRow("plate of ten, group") << "WX12345678" << "B" << "WX12345678";
    QTest::newRow("plate of ten, no group") << "WX12345678" << QString() << "WX12345678";
}

void TestPojazdyDnia::kierowcaNowyWiersz()
{
    QFETCH(QString, rejestracja);
    QFETCH(QString, grupa);
    QFETCH(QString, opis);
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int kow = kierowca(QStringLiteral("Kowalski"));
    const int wx = MainWindowFixture::dodajAuto(
        rejestracja, grupa.isNull() ? QVariant() : QVariant(grupa), 8, 8);
    // OpenInne reads the vehicles again so that the new one is on the list.
    QVERIFY(f.t->OpenInne());
    f.data(f.dD);
    const auto &tab = mainwindow::mainState().TabAuta;
    // The new vehicle's position in TabAuta is looked up, not assumed.
    const auto it = std::find_if(tab.cbegin(), tab.cend(),
                                 [wx](const mainwindow::Pojazd &p) { return p.id == wx; });
    QVERIFY(it != tab.cend());
    const int wiersz = int(it - tab.cbegin());
    // wybierzPojazd is 1-based, so the 0-based index is shifted by one.
    f.wybierzPojazd(wiersz + 1);
    QStringList wypelnienie;
    f.env.host().dialogScripts.enqueue(odpowiedz(QStringLiteral("Kowalski"), QString(), true,
                                                 &wypelnienie));
    // Pressed with the mouse rather than by calling XPButton41_Click, so the button's connection
    // is covered too.
    QTest::mouseClick(f.p().XPButton41, Qt::LeftButton);
    // The driver box opens empty and the label box holds the expected label.
    QCOMPARE(wypelnienie, (QStringList{QString(), opis}));
    QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join("|")));
    QCOMPARE(kolumnaPrzydzialu("IDK", f.D, wx).toInt(), kow);
    QCOMPARE(kolumnaPrzydzialu("Opis", f.D, wx).toString(), opis);
    QCOMPARE(f.g7()->item(wiersz, 1)->text(), opis + QStringLiteral(" | Kowalski"));
    QCOMPARE(pojazdWgId(wx)->etykietaDnia, opis + QStringLiteral(" Kowalski"));
    // Exactly one row is created for the vehicle, with no duplicates.
    QCOMPARE(przydzialow(wx), 1);
}

// A label longer than the database holds is refused, never cut: nothing is written and the
// reason names the limit.
void TestPojazdyDnia::kierowcaZaDlugiOpis()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    kierowca(QStringLiteral("Kowalski"));
    // Calls zapiszKierowce directly; "(A) WX12345" is 11 characters, one over the limit.
    const routes::WynikKierowcy w = routes::zapiszKierowce(
        core::ConBaza(), f.D, f.kr1, QStringLiteral("Kowalski"), QStringLiteral("(A) WX12345"),
        QStringLiteral("(A) KR 1"), QStringLiteral("(A) KR 1"));
    QVERIFY(!w.ok);
    QVERIFY2(w.blad.contains(QStringLiteral("10 znaków")), qPrintable(w.blad));
    QCOMPARE(przydzialow(f.kr1), 0);
}

void TestPojazdyDnia::kierowcaPustyOpis()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int kow = kierowca(QStringLiteral("Kowalski"));
    przydzial(f.D, f.kr1, kow, QStringLiteral("Bus1"));
    QVERIFY(f.t->OpenInne());
    f.data(f.dD);
    QStringList wypelnienie;
    f.env.host().dialogScripts.enqueue(
        odpowiedz(QStringLiteral("Kowalski"), QStringLiteral(""), true, &wypelnienie));
    // Calls the slot directly; the button's wiring is covered in kierowcaNowyWiersz.
    f.p().XPButton41_Click();
    QCOMPARE(wypelnienie, (QStringList{QStringLiteral("Kowalski"), QStringLiteral("Bus1")}));
    QCOMPARE(kolumnaPrzydzialu("Opis", f.D, f.kr1).toString(), QStringLiteral("Bus1"));
    QCOMPARE(f.g7()->item(0, 1)->text(), QStringLiteral("Bus1 | Kowalski"));
    QCOMPARE(przydzialow(f.kr1), 1);
}

// Another desk added driver Zieliński after this desk read its drivers and gave him KR 1 on the
// date: the list read again shows him, and the driver dialog reads the drivers again and lists
// him, chosen.
void TestPojazdyDnia::kierowcaDodanyNaInnym()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    kierowca(QStringLiteral("Kowalski"));
    QVERIFY(f.t->OpenInne());
    f.data(f.dD);
    {
        // The block ends the second connection's handle before closeConnection removes the
        // connection by name.
        QSqlDatabase b = TestEnvironment::drugieStanowisko(QStringLiteral("stanowisko_b"));
        const int zielinski = core::insertRow(b, QStringLiteral("TS_Kierowcy"),
                                              {QStringLiteral("Opis")}, {QStringLiteral("Zieliński")});
        QVERIFY(zielinski > 0);
        QVERIFY(core::insertRow(b, QStringLiteral("TS_Auto_Kierowca"),
                                {QStringLiteral("Data"), QStringLiteral("IDA"), QStringLiteral("IDK"),
                                 QStringLiteral("Opis")},
                                {f.D, f.kr1, zielinski, QStringLiteral("Bus B")}) > 0);
    }
    core::closeConnection(QStringLiteral("stanowisko_b"));
    // A refill on its own shows the other desk's label and driver.
    f.p().WypGrid7();
    QCOMPARE(f.g7()->item(0, 1)->text(), QStringLiteral("Bus B | Zieliński"));
    QStringList lista;
    QStringList wypelnienie;
    f.env.host().dialogScripts.enqueue([&](QDialog &d) {
        auto &z = dynamic_cast<routes::ZmienAK &>(d);
        for (int i = 0; i < z.Text1->count(); ++i)
            lista << z.Text1->itemText(i);
        // Records every listed name first, then answers through odpowiedz as usual.
        odpowiedz(QStringLiteral("Zieliński"), QStringLiteral("Bus A"), true, &wypelnienie)(d);
    });
    f.p().XPButton41_Click();
    QVERIFY2(lista.contains(QStringLiteral("Zieliński")), qPrintable(lista.join('|')));
    // The dialog is pre-filled from the other desk's row.
    QCOMPARE(wypelnienie, (QStringList{QStringLiteral("Zieliński"), QStringLiteral("Bus B")}));
    QCOMPARE(kolumnaPrzydzialu("Opis", f.D, f.kr1).toString(), QStringLiteral("Bus A"));
    QCOMPARE(f.g7()->item(0, 1)->text(), QStringLiteral("Bus A | Zieliński"));
    QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join('|')));
}

// Another desk gives the vehicle a driver while the dialog is open: nothing is written, the
// operator is told and the list shows the stored driver.
void TestPojazdyDnia::kierowcaInnegoStanowiska()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    kierowca(QStringLiteral("Kowalski"));
    const int nowak = kierowca(QStringLiteral("Nowak"));
    QVERIFY(f.t->OpenInne());
    f.data(f.dD);
    // Nothing is assigned yet, so the grid shows the vehicle without " | ".
    const QString pokazana = f.g7()->item(0, 1)->text();
    QVERIFY(!pokazana.contains(QLatin1Char('|')));
    // The other desk writes while the dialog is open, after this desk read the vehicle's row, so
    // the save runs into a row it did not see.
    f.env.host().dialogScripts.enqueue([&](QDialog &d) {
        {
            QSqlDatabase b = TestEnvironment::drugieStanowisko(QStringLiteral("stanowisko_b"));
            QSqlQuery q(b);
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO TS_Auto_Kierowca (Data, IDA, IDK, Opis) "
                                             "VALUES (?, ?, ?, ?)")));
            for (const QVariant &v : QVariantList{f.D, f.kr1, nowak, QStringLiteral("Bus B")})
                q.addBindValue(v);
            QVERIFY(q.exec());
        }
        core::closeConnection(QStringLiteral("stanowisko_b"));
        odpowiedz(QStringLiteral("Kowalski"), QStringLiteral("Bus A"), true)(d);
    });
    f.p().XPButton41_Click();
    // The other desk's row is kept: Nowak with Bus B, and still a single row.
    QCOMPARE(kolumnaPrzydzialu("IDK", f.D, f.kr1).toInt(), nowak);
    QCOMPARE(kolumnaPrzydzialu("Opis", f.D, f.kr1).toString(), QStringLiteral("Bus B"));
    QCOMPARE(przydzialow(f.kr1), 1);
    QVERIFY2(f.env.host().messageTexts().join('|').contains(
                 QStringLiteral("zmieniono na innym stanowisku")),
             qPrintable(f.env.host().messageTexts().join('|')));
    // The grid is read again and shows what is stored, not what the operator chose.
    QCOMPARE(f.g7()->item(0, 1)->text(), QStringLiteral("Bus B | Nowak"));
}

void TestPojazdyDnia::kierowcaUsunietyNaInnym_data()
{
    QTest::addColumn<bool>("zPrzydzialem"); // the vehicle has a driver of the date already
    QTest::newRow("no driver yet") << false;
    QTest::newRow("another driver") << true;
}

// Another desk deletes the driver the dialog listed and the operator chose: the choice is
// refused naming him and nothing is written, rather than the name taken for no driver (which
// would take the vehicle's driver away).
void TestPojazdyDnia::kierowcaUsunietyNaInnym()
{
    QFETCH(bool, zPrzydzialem);
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int kow = kierowca(QStringLiteral("Kowalski"));
    const int nowak = kierowca(QStringLiteral("Nowak"));
    if (zPrzydzialem)
        przydzial(f.D, f.kr1, kow, QStringLiteral("Bus1"));
    QVERIFY(f.t->OpenInne());
    f.data(f.dD);
    // Saved so the test can show that the grid is unchanged after the refused choice.
    const QString pokazana = f.g7()->item(0, 1)->text();
    f.env.host().dialogScripts.enqueue([&](QDialog &d) {
        {
            QSqlDatabase b = TestEnvironment::drugieStanowisko(QStringLiteral("stanowisko_b"));
            QSqlQuery q(b);
            QVERIFY(q.prepare(QStringLiteral("DELETE FROM TS_Kierowcy WHERE ID=?")));
            q.addBindValue(nowak);
            QVERIFY(q.exec());
        }
        core::closeConnection(QStringLiteral("stanowisko_b"));
        odpowiedz(QStringLiteral("Nowak"), QStringLiteral("Bus N"), true)(d);
    });
    // Earlier messages are cleared so that the comparison below sees only this one.
    f.env.host().messages.clear();
    f.p().XPButton41_Click();
    QCOMPARE(f.env.host().messageTexts(),
             QStringList{QStringLiteral("Kierowca \u201eNowak\u201d nie istnieje - mógł zostać "
                                        "usunięty lub zmieniony na innym stanowisku. Zmiany nie "
                                        "zostały zapisane.")});
    // With an earlier assignment the row stays, still pointing to Kowalski; without one no row
    // appears.
    QCOMPARE(przydzialow(f.kr1), zPrzydzialem ? 1 : 0);
    if (zPrzydzialem)
        QCOMPARE(kolumnaPrzydzialu("IDK", f.D, f.kr1).toInt(), kow);
    QCOMPARE(f.g7()->item(0, 1)->text(), pokazana);
    // The drivers read again: the next dialog no longer lists him.
    QVERIFY(std::none_of(
        mainState().RsKierowcy.cbegin(), mainState().RsKierowcy.cend(), [](const QSqlRecord &r) {
            return r.value(QStringLiteral("Opis")).toString() == QLatin1String("Nowak");
        }));
}

void TestPojazdyDnia::kierowcaPusty()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int kow = kierowca(QStringLiteral("Kowalski"));
    przydzial(f.D, f.kr1, kow, QStringLiteral("Bus1"));
    QVERIFY(f.t->OpenInne());
    f.data(f.dD);
    // An empty driver name with an existing row keeps the row but sets both its IDK and Opis to
    // NULL.
    f.env.host().dialogScripts.enqueue(odpowiedz(QString(""), QString(), true));
    f.p().XPButton41_Click();
    QCOMPARE(przydzialow(f.kr1), 1);
    QVERIFY(kolumnaPrzydzialu("IDK", f.D, f.kr1).isNull());
    QVERIFY(kolumnaPrzydzialu("Opis", f.D, f.kr1).isNull());
    // With no driver and no label, the grid falls back to the vehicle's display text.
    QCOMPARE(f.g7()->item(0, 1)->text(), QStringLiteral("(A) KR 1"));
    QCOMPARE(mainState().TabAuta[0].etykietaDnia, QString());
    // Without a row nothing is written; a name no driver has counts as none.
    f.wybierzPojazd(2);
    f.env.host().dialogScripts.enqueue(odpowiedz(QStringLiteral("Nikt"), QString(), true));
    f.p().XPButton41_Click();
    QCOMPARE(przydzialow(f.kr2), 0);
    QCOMPARE(f.g7()->item(1, 1)->text(), QStringLiteral("(B) KR 2"));
}

void TestPojazdyDnia::kierowcaAnulowany()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    f.data(f.dD);
    // No drivers at all: the dialog does not open.
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("DELETE FROM TS_Kierowcy")));
    QVERIFY(f.t->OpenInne());
    f.p().XPButton41_Click();
    QCOMPARE(f.env.host().messageTexts(),
             QStringList{QStringLiteral("Nie zdefiniowano listy kierowców - Przerywam !")});
    QVERIFY(f.env.host().dialogRequests.isEmpty());
    // With a driver back, the dialog opens; the script presses Cancel.
    kierowca(QStringLiteral("Kowalski"));
    QVERIFY(f.t->OpenInne());
    f.p().WypGrid7();
    f.env.host().dialogScripts.enqueue(
        odpowiedz(QStringLiteral("Kowalski"), QStringLiteral("Bus9"), false));
    f.p().XPButton41_Click();
    // Cancel writes nothing, and the grid and etykietaDnia stay as they were.
    QCOMPARE(przydzialow(f.kr1), 0);
    QCOMPARE(f.g7()->item(0, 1)->text(), QStringLiteral("(A) KR 1"));
    QCOMPARE(mainState().TabAuta[0].etykietaDnia, QString());
}

void TestPojazdyDnia::kierowcaApostrof()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    kierowca(QStringLiteral("Kowalski"));
    // An apostrophe in both the driver's name and the label must pass through the write and the
    // read unchanged.
    const int ob = kierowca(QStringLiteral("O'Brien"));
    QVERIFY(f.t->OpenInne());
    f.data(f.dD);
    f.env.host().dialogScripts.enqueue(
        odpowiedz(QStringLiteral("O'Brien"), QStringLiteral("Bus'2"), true));
    f.p().XPButton41_Click();
    QCOMPARE(kolumnaPrzydzialu("IDK", f.D, f.kr1).toInt(), ob);
    QCOMPARE(f.g7()->item(0, 1)->text(), QStringLiteral("Bus'2 | O'Brien"));
    // The next refill reads the same back.
    f.p().WypGrid7();
    QCOMPARE(f.g7()->item(0, 1)->text(), QStringLiteral("Bus'2 | O'Brien"));
    QCOMPARE(routes::T3(*f.t)->XPText9->text(), QStringLiteral("Bus'2 O'Brien"));
}

void TestPojazdyDnia::kierowcaBladZapisu()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    kierowca(QStringLiteral("Kowalski"));
    QVERIFY(f.t->OpenInne());
    f.data(f.dD);
    // Dropping the assignment table makes the save fail.
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("DROP TABLE TS_Auto_Kierowca")));
    f.env.host().dialogScripts.enqueue(
        odpowiedz(QStringLiteral("Kowalski"), QStringLiteral("Bus1"), true));
    f.p().XPButton41_Click();
    // The failure produces exactly one message, which includes the error text ("Opis błędu").
    QCOMPARE(f.env.host().messages.size(), 1);
    QVERIFY(f.env.host().messages.first().text.contains(QStringLiteral("Opis błędu")));
    // After the failed write, the label and driver shown stay as before.
    QCOMPARE(f.g7()->item(0, 1)->text(), QStringLiteral("(A) KR 1"));
    QCOMPARE(mainState().TabAuta[0].etykietaDnia, QString());
}

// The class is declared in this .cpp file, so the moc output included below is needed for
// Q_OBJECT.
QTEST_MAIN(TestPojazdyDnia)
#include "tst_pojazdydnia.moc"
