// The filters of the stage lists: each filter box's clause and the bookings it lets through,
// the condition switch, the combined filter, removing a filter, the vehicle group filter and
// the load grids' double-click, over a small fixture of bookings.

#include "FiltryTestSupport.h"

#include "map/MapState.h"
#include "planning/FiltrGPojazdy.h"
#include "planning/FiltryEtapow.h"

#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace planning;

// Qt Test runs each private slot as a test, and each "_data" slot feeds its rows to the slot of
// the same name through QFETCH. Every test builds its own FiltryFixture. The tests still set the
// shared flag stan.WarunekFiltru and the global map mode themselves before they depend on them.
class TestFiltry : public QObject
{
    Q_OBJECT

private slots:
    void tekstIWartosci_data();
    void tekstIWartosci();
    void pole_data();
    void pole();
    void przelacznik();
    void przelacznikZGrupaZostawia();
    void laczony_data();
    void laczony();
    void usuniecie();
    void poZmianieDaty();
    void grupowy();
    void grupowyPustyIAnuluj();
    void siatkaObciazenia_data();
    void siatkaObciazenia();
    void serwerPostgres();
};

// --- Conditions as values ----------------------------------------------------------------------

void TestFiltry::tekstIWartosci_data()
{
    // The four views of one filter: the value, its display text with the IDs written in, the
    // statement with "?" placeholders, and the values bound to those placeholders in order.
    QTest::addColumn<FiltrEtapu>("filtr");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("wartosci");
    // filtrPola takes a field, a {text, ID} pair and the matching flag. The ID goes into the
    // clause, not the text, so "KR 1" with ID 5 gives A1=5.
    QTest::newRow("vehicle") << filtrPola(PoleFiltru::Auto1, {"KR 1", 5}, true) << "A1=5"
                             << "A1=?" << QVariantList{5};
    // An empty vehicle pair still filters, by comparing with ID 0. A false flag turns "=" into
    // "<>".
    QTest::newRow("empty vehicle, not matching")
        << filtrPola(PoleFiltru::Auto2, {}, false) << "A2<>0" << "A2<>?" << QVariantList{0};
    // Country and region test both sides of a booking, so the one ID is bound twice, once per
    // placeholder: {3, 3}. With "<>" the two tests stay joined by OR.
    QTest::newRow("country, not matching")
        << filtrPola(PoleFiltru::Kraj, {"Niemcy", 3}, false) << "(Kraj1<>3 OR Kraj2<>3)"
        << "(Kraj1<>? OR Kraj2<>?)" << QVariantList{3, 3};
    QTest::newRow("empty region") << filtrPola(PoleFiltru::Region, {}, true)
                                  << "(Rejon1=0 OR Rejon2=0)" << "(Rejon1=? OR Rejon2=?)"
                                  << QVariantList{0, 0};
    // For the group field an empty pair becomes an Is Null test that binds nothing, unlike
    // vehicles and regions, which compare with 0.
    QTest::newRow("empty group") << filtrPola(PoleFiltru::Grupa, {}, true) << "A Is Null"
                                 << "A Is Null" << QVariantList{};
    QTest::newRow("empty group, not matching")
        << filtrPola(PoleFiltru::Grupa, {}, false) << "A Is Not Null" << "A Is Not Null"
        << QVariantList{};
    // A named group compares by its text: it is quoted in the display text and bound as a string.
    QTest::newRow("group") << filtrPola(PoleFiltru::Grupa, {"B", 0}, false) << "A<>'B'"
                           << "A<>?" << QVariantList{QStringLiteral("B")};
    // The type field keeps only the first letter of its text, so "Osoba" gives 'O'.
    QTest::newRow("type: first letter") << filtrPola(PoleFiltru::Rodzaj, {"Osoba", 0}, true)
                                        << "Co='O'" << "Co=?" << QVariantList{QStringLiteral("O")};
    // A type with no text is the one field whose empty entry gives no filter at all: empty text,
    // empty statement, no values.
    QTest::newRow("type without a text: no filter")
        << filtrPola(PoleFiltru::Rodzaj, {}, true) << "" << "" << QVariantList{};
    // A text that names nothing keeps ID 0 and compares with it.
    QTest::newRow("text without an ID") << filtrPola(PoleFiltru::Auto1, {"XX 9", 0}, true)
                                        << "A1=0" << "A1=?" << QVariantList{0};
    // filtrGrupowy joins one equality per ID with OR inside parentheses, even when there is a
    // single ID. An empty ID list gives no filter.
    QTest::newRow("group filter") << filtrGrupowy("A2", {5, 9}) << "(A2=5 OR A2=9)"
                                  << "(A2=? OR A2=?)" << QVariantList{5, 9};
    QTest::newRow("group filter, one") << filtrGrupowy("A1", {7}) << "(A1=7)" << "(A1=?)"
                                       << QVariantList{7};
    QTest::newRow("group filter, none") << filtrGrupowy("A1", {}) << "" << "" << QVariantList{};
    // The load-grid filter is a plain equality on the given column, here against 0.
    QTest::newRow("load grid") << filtrPojazdu("A2", 0) << "A2=0" << "A2=?" << QVariantList{0};
    // Typed text never reaches the statement.
    QTest::newRow("quote in a group")
        << filtrPola(PoleFiltru::Grupa, {"x' OR 1=1 --", 0}, true) << "A='x' OR 1=1 --'"
        << "A=?" << QVariantList{QStringLiteral("x' OR 1=1 --")};
}

// This test checks that the three views agree and that pusty() is true exactly when the display
// text is empty.
void TestFiltry::tekstIWartosci()
{
    QFETCH(FiltrEtapu, filtr);
    QFETCH(QString, tekst);
    QFETCH(QString, sql);
    QFETCH(QVariantList, wartosci);
    QCOMPARE(filtr.tekst(), tekst);
    // Only the statement and its values must match here. The display text above may show the typed
    // text inlined.
    QCOMPARE(filtr.warunek().sql, sql);
    QCOMPARE(filtr.warunek().wartosci, wartosci);
    QCOMPARE(filtr.pusty(), tekst.isEmpty());
}

// --- Single boxes in the window ----------------------------------------------------------------

void TestFiltry::pole_data()
{
    QTest::addColumn<QString>("pole");
    QTest::addColumn<QString>("wpis"); // "" the empty entry; "Name@ID" one of two equal names
    // The row's value is put into stan.WarunekFiltru before the pick: true tests "=", false tests
    // "<>".
    QTest::addColumn<bool>("rowne");
    // The expected text goes through f.podstaw before the comparison, so its %-tokens are not
    // literal text.
    QTest::addColumn<QString>("warunek");
    QTest::addColumn<QString>("pokazane"); // the stage 1 or stage 3 list, in order

    // Matching KR 1 on stage 1 leaves only booking a. The row below, not matching, leaves b and c.
    QTest::newRow("stage 1 vehicle") << "XPCombo9" << "KR 1" << true << "A1=%kr1" << "a";
    QTest::newRow("stage 1 vehicle, not") << "XPCombo9" << "KR 1" << false << "A1<>%kr1" << "bc";
    // The empty entry filters on ID 0 rather than dropping the filter, so only b passes.
    QTest::newRow("stage 1 vehicle empty") << "XPCombo9" << "" << true << "A1=0" << "b";
    QTest::newRow("stage 1 vehicle empty, not") << "XPCombo9" << "" << false << "A1<>0" << "ac";
    QTest::newRow("stage 2 vehicle") << "XPCombo6" << "KR 1" << true << "A2=%kr1" << "c";
    QTest::newRow("stage 2 vehicle empty") << "XPCombo6" << "" << true << "A2=0" << "b";
    QTest::newRow("type") << "XPCombo5" << "Paczka" << true << "Co='P'" << "b";
    QTest::newRow("type, not") << "XPCombo5" << "Paczka" << false << "Co<>'P'" << "ac";
    // Matching Niemcy on either side keeps a and c.
    QTest::newRow("country") << "XPCombo3" << "Niemcy" << true << "(Kraj1=%de OR Kraj2=%de)"
                             << "ac";
    // Not matching keeps every booking with one side outside the country.
    QTest::newRow("country, not") << "XPCombo3" << "Niemcy" << false
                                  << "(Kraj1<>%de OR Kraj2<>%de)" << "abc";
    QTest::newRow("country empty") << "XPCombo3" << "" << true << "(Kraj1=0 OR Kraj2=0)" << "";
    QTest::newRow("country empty, not") << "XPCombo3" << "" << false << "(Kraj1<>0 OR Kraj2<>0)"
                                        << "abc";
    // Two regions of one name in different countries filter apart.
    QTest::newRow("region of one country") << "XPCombo4" << "Centrum@%rde" << true
                                           << "(Rejon1=%rde OR Rejon2=%rde)" << "ac";
    // "Name@ID" picks the one of two equal names whose ID matches, so the two "Centrum" entries
    // give different conditions and lists.
    QTest::newRow("same name, other country") << "XPCombo4" << "Centrum@%rat" << true
                                              << "(Rejon1=%rat OR Rejon2=%rat)" << "c";
    QTest::newRow("region empty") << "XPCombo4" << "" << true << "(Rejon1=0 OR Rejon2=0)" << "";
    // A named group gives a quoted text comparison: only a is in group A.
    QTest::newRow("group") << "XPCombo23" << "A" << true << "A='A'" << "a";
    QTest::newRow("group, not") << "XPCombo23" << "A" << false << "A<>'A'" << "c";
    QTest::newRow("group empty") << "XPCombo23" << "" << true << "A Is Null" << "b";
    QTest::newRow("group empty, not") << "XPCombo23" << "" << false << "A Is Not Null" << "ac";
    // The return boxes filter lists 3 and 4, which hold only d and e.
    QTest::newRow("return: stage 3 vehicle") << "XPCombo10" << "KR 2" << true << "A1=%kr2"
                                             << "d";
    // The stage 4 vehicle box, picked alone, writes only the A2 clause.
    QTest::newRow("return: stage 4 vehicle") << "XPCombo16" << "KR 2" << true << "A2=%kr2"
                                             << "e";
    // Not matching Austria on either side keeps both return bookings.
    QTest::newRow("return: country, not") << "XPCombo13" << "Austria" << false
                                          << "(Kraj1<>%at OR Kraj2<>%at)" << "de";
    QTest::newRow("return: region") << "XPCombo14" << "Centrum@%rat" << true
                                    << "(Rejon1=%rat OR Rejon2=%rat)" << "d";
    QTest::newRow("return: type") << "XPCombo15" << "Osoba" << true << "Co='O'" << "d";
    QTest::newRow("return: group") << "XPCombo25" << "B" << true << "A='B'" << "d";
}

// Runs one pick in one box, then checks the condition text, the stored condition of the run, both
// lists of the run and the untouched other run.
void TestFiltry::pole()
{
    QFETCH(QString, pole);
    QFETCH(QString, wpis);
    QFETCH(bool, rowne);
    QFETCH(QString, warunek);
    QFETCH(QString, pokazane);
    FiltryFixture f;
    QVERIFY(f.przygotuj());
    // Only the return boxes count here; this list must match the return rows of pole_data.
    const bool powrot = QStringList{"XPCombo10", "XPCombo13", "XPCombo14", "XPCombo15",
                                    "XPCombo16", "XPCombo25"}
                            .contains(pole);
    // Another box of the run shows a text that no longer filters.
    const bool rodzaj = pole == "XPCombo5" || pole == "XPCombo15";
    QComboBox *inne = f.pole(rodzaj ? (powrot ? "XPCombo13" : "XPCombo3")
                                    : (powrot ? "XPCombo15" : "XPCombo5"));
    const QString inny = rodzaj ? QStringLiteral("Austria") : QStringLiteral("Osoba");
    f.wybierz(inne, inny);
    // The flag is set before the pick because picking applies the filter at once.
    f.t->stan.WarunekFiltru = rowne;
    f.wybierz(f.pole(pole), wpis);
    // The filter's text and the run's stored condition, FiltrPowrotu or FiltrWyjazdu, must
    // describe the same thing.
    QCOMPARE(f.p().filtr(powrot).tekst(), f.podstaw(warunek));
    QCOMPARE((powrot ? f.t->stan.FiltrPowrotu : f.t->stan.FiltrWyjazdu),
             f.p().filtr(powrot).warunek());
    QCOMPARE(f.pokazane(powrot ? 3 : 1), pokazane);
    // Both lists of the run read the one condition; the other run is untouched.
    QCOMPARE(f.pokazane(powrot ? 4 : 2), pokazane);
    // The other run shows all its bookings: "abc" outbound, "de" on return.
    QCOMPARE(f.pokazane(powrot ? 1 : 3), QString(powrot ? "abc" : "de"));
    // A list is hidden exactly when no booking passes.
    QCOMPARE(f.l().lista(powrot ? 3 : 1)->isHidden(), pokazane.isEmpty());
    QCOMPARE(inne->currentText(), inny);
}

// --- The switch ----------------------------------------------------------------------------------

void TestFiltry::przelacznik()
{
    // Checks that XPButton19 flips the shared matching flag and re-applies the first filled box of
    // the outbound order.
    FiltryFixture f;
    QVERIFY(f.przygotuj());
    // The first filled box of the order is the country box; the stage 1 vehicle comes later.
    f.wybierz(f.pole("XPCombo9"), "KR 1");
    f.wybierz(f.pole("XPCombo3"), "Niemcy");
    // XPButton38_Click builds the combined outbound condition: it starts with ID>0 and joins the
    // clauses with And.
    f.p().XPButton38_Click();
    QCOMPARE(f.p().filtr(false).tekst(),
             f.podstaw("ID>0 And (Kraj1=%de OR Kraj2=%de) And A1=%kr1"));
    // The icon is compared by cacheKey to see that its picture was replaced.
    const QIcon przed = f.p().XPButton19->icon();
    f.p().XPButton19_Click();
    QVERIFY(!f.t->stan.WarunekFiltru);
    QVERIFY(f.p().XPButton19->icon().cacheKey() != przed.cacheKey());
    // The combined condition is replaced by the first box's clause alone.
    QCOMPARE(f.p().filtr(false).tekst(), f.podstaw("(Kraj1<>%de OR Kraj2<>%de)"));
    // Not matching Niemcy on either side still passes all three outbound bookings.
    QCOMPARE(f.pokazane(1), QStringLiteral("abc"));
    // The one flag serves the other run too, though its button keeps its picture.
    const qint64 powrotny = f.p().XPButton20->icon().cacheKey();
    // The flag is now false, so this pick writes "<>".
    f.wybierz(f.pole("XPCombo10"), "KR 2");
    QCOMPARE(f.p().filtr(true).tekst(), f.podstaw("A1<>%kr2"));
    QCOMPARE(f.pokazane(3), QStringLiteral("e"));
    QCOMPARE(f.p().XPButton20->icon().cacheKey(), powrotny);
    // The stage 3 vehicle box is in no order of the return switch: nothing re-applied.
    f.p().XPButton20_Click();
    // XPButton20 flips the flag back to true even though it re-applies nothing.
    QVERIFY(f.t->stan.WarunekFiltru);
    // The return condition keeps "<>" because nothing rebuilt it.
    QCOMPARE(f.p().filtr(true).tekst(), f.podstaw("A1<>%kr2"));
    // Switching back on the outbound run re-applies the country box on matching.
    f.p().XPButton19_Click();
    // The second click flips the flag to false again and rebuilds the country clause with "<>".
    QCOMPARE(f.p().filtr(false).tekst(), f.podstaw("(Kraj1<>%de OR Kraj2<>%de)"));
    QVERIFY(!f.t->stan.WarunekFiltru);
}

void TestFiltry::przelacznikZGrupaZostawia()
{
    FiltryFixture f;
    QVERIFY(f.przygotuj());
    // Group B alone lets through only c.
    f.wybierz(f.pole("XPCombo23"), "B");
    QCOMPARE(f.p().filtr(false).tekst(), QStringLiteral("A='B'"));
    QCOMPARE(f.pokazane(1), QStringLiteral("c"));
    // A group-only condition stays as it was; the lists are rebuilt with it.
    QVERIFY(MainWindowFixture::wykonaj("UPDATE TS_Zgloszenia SET A='B' WHERE Miejscowosc1='a'"));
    // Here the switch leaves the text "A='B'", because a group-only condition is not rebuilt as a
    // "<>" test.
    f.p().XPButton19_Click();
    QVERIFY(!f.t->stan.WarunekFiltru);
    QCOMPARE(f.p().filtr(false).tekst(), QStringLiteral("A='B'"));
    // a now passes, which shows the list was read again from the database.
    QCOMPARE(f.pokazane(1), QStringLiteral("ac"));
}

// --- Combined filter -----------------------------------------------------------------------------

void TestFiltry::laczony_data()
{
    QTest::addColumn<bool>("powrot");
    // Each entry is a box name and the text to pick in it.
    QTest::addColumn<QStringList>("wpisy"); // "box=entry"
    QTest::addColumn<bool>("rowne");
    QTest::addColumn<QString>("warunek");
    QTest::addColumn<QString>("pokazane");
    // With nothing filled the combined condition is ID>0 alone, and every booking passes.
    QTest::newRow("all empty") << false << QStringList{} << true << "ID>0" << "abc";
    // Every outbound box is filled. The clauses come out in the order type, country, region,
    // group, stage 2 vehicle, stage 1 vehicle.
    QTest::newRow("outbound, every box")
        << false
        << QStringList{"XPCombo5=Osoba", "XPCombo3=Niemcy", "XPCombo4=Centrum@%rde",
                       "XPCombo23=B", "XPCombo6=KR 1", "XPCombo9=WX 3"}
        << true
        << "ID>0 And Co='O' And (Kraj1=%de OR Kraj2=%de) And (Rejon1=%rde OR Rejon2=%rde) And "
           "A='B' And A2=%kr1 And A1=%wx3"
        << "c";
    // A false flag turns every clause into "<>", while ID>0 stays as it is.
    QTest::newRow("outbound, not matching") << false << QStringList{"XPCombo5=Osoba", "XPCombo9=KR 1"}
                                            << false << "ID>0 And Co<>'O' And A1<>%kr1" << "b";
    // The stage 4 vehicle box finds the vehicle on either leg; the stage 3 box takes no part.
    QTest::newRow("return stage 4 vehicle") << true << QStringList{"XPCombo16=KR 1"} << true
                                            << "ID>0 And (A1=%kr1 OR A2=%kr1)" << "de";
    // The stage 3 box alone adds nothing, so both return bookings stay.
    QTest::newRow("return stage 3 vehicle alone") << true << QStringList{"XPCombo10=KR 2"} << true
                                                  << "ID>0" << "de";
    // With both boxes filled, only the stage 4 value appears, tested on both legs.
    QTest::newRow("return, both vehicles") << true << QStringList{"XPCombo10=KR 2", "XPCombo16=KR 2"}
                                           << true << "ID>0 And (A1=%kr2 OR A2=%kr2)" << "de";
}

// Fills the boxes, sets the flag, presses the run's combine button, and expects both lists of the
// run to agree.
void TestFiltry::laczony()
{
    QFETCH(bool, powrot);
    QFETCH(QStringList, wpisy);
    QFETCH(bool, rowne);
    QFETCH(QString, warunek);
    QFETCH(QString, pokazane);
    FiltryFixture f;
    QVERIFY(f.przygotuj());
    // section('=', 1) keeps everything after the first '=', so a box entry that itself holds '='
    // stays whole.
    for (const QString &w : wpisy)
        f.wybierz(f.pole(w.section('=', 0, 0)), w.section('=', 1));
    f.t->stan.WarunekFiltru = rowne;
    // XPButton39 combines the return run; XPButton38 combines the outbound run.
    if (powrot)
        f.p().XPButton39_Click();
    else
        f.p().XPButton38_Click();
    QCOMPARE(f.p().filtr(powrot).tekst(), f.podstaw(warunek));
    QCOMPARE(f.pokazane(powrot ? 3 : 1), pokazane);
    QCOMPARE(f.pokazane(powrot ? 4 : 2), pokazane);
}

// --- Removing a filter ---------------------------------------------------------------------------

void TestFiltry::usuniecie()
{
    // Checks what each removal empties: the boxes, the run's condition and the map mode. It also
    // checks what each removal leaves alone.
    FiltryFixture f;
    QVERIFY(f.przygotuj());
    planning::T2(*f.t)->SSTab2->setCurrentIndex(1);
    const QStringList wpisy = {"XPCombo15=Paczka", "XPCombo13=Niemcy", "XPCombo14=Mazowsze",
                               "XPCombo25=A",      "XPCombo10=KR 1",   "XPCombo16=KR 2"};
    for (const QString &w : wpisy)
        f.wybierz(f.pole(w.section('=', 0, 0)), w.section('=', 1));
    // Every return box is filled and combined; only e passes.
    f.p().XPButton39_Click();
    QCOMPARE(f.pokazane(3), QStringLiteral("e"));
    // After this click the stage 3 picker holds "KR 1", as the next check shows.
    f.kliknij(3, 1);
    const QString wybor = f.l().picker(3)->currentText();
    QCOMPARE(wybor, QStringLiteral("KR 1"));
    // The map mode is set by hand so the removal's reset to 0 can be seen.
    map::mapState().TrybMapy = 3;
    // The outbound filter stays.
    f.wybierz(f.pole("XPCombo9"), "KR 1");

    // Image23_Click clears the return run. The condition and FiltrPowrotu go empty, lists 3 and 4
    // show d and e, the map mode drops to 0, and five return boxes are emptied, while XPCombo10
    // and the outbound filter stay.
    f.p().Image23_Click();
    QVERIFY(f.p().filtr(true).pusty());
    QVERIFY(f.t->stan.FiltrPowrotu.pusty());
    QCOMPARE(f.pokazane(3), QStringLiteral("de"));
    QCOMPARE(f.pokazane(4), QStringLiteral("de"));
    QCOMPARE(map::mapState().TrybMapy, 0);
    for (const char *n : {"XPCombo13", "XPCombo14", "XPCombo15", "XPCombo16", "XPCombo25"})
        QVERIFY2(f.pole(n)->currentText().isEmpty(), n);
    QCOMPARE(f.pole("XPCombo10")->currentText(), QStringLiteral("KR 1"));
    QCOMPARE(f.p().filtr(false).tekst(), f.podstaw("A1=%kr1"));
    QCOMPARE(f.pole("XPCombo9")->currentText(), QStringLiteral("KR 1"));

    // The outbound removal: its boxes go, the picker keeps its text.
    planning::T2(*f.t)->SSTab2->setCurrentIndex(0);
    f.kliknij(1, 1);
    QCOMPARE(f.l().picker(1)->currentText(), QStringLiteral("KR 1"));
    // Image4_Click clears the outbound run. Its condition goes empty, list 1 shows all, and
    // XPCombo9 is emptied.
    f.p().Image4_Click();
    QVERIFY(f.p().filtr(false).pusty());
    QCOMPARE(f.pokazane(1), QStringLiteral("abc"));
    QVERIFY(f.pole("XPCombo9")->currentText().isEmpty());
    // The picker passed keeps its text.
    f.l().picker(1)->setEditText(QStringLiteral("WX 3"));
    // The mode is set again so the reset done by CzyscCombo can be seen.
    map::mapState().TrybMapy = 1;
    // When CzyscCombo is given the picker, the picker keeps its typed text, yet the map mode still
    // drops to 0.
    f.p().CzyscCombo(f.l().picker(1));
    QCOMPARE(f.l().picker(1)->currentText(), QStringLiteral("WX 3"));
    QCOMPARE(map::mapState().TrybMapy, 0);
    // A box passed as Ob keeps its own text.
    f.wybierz(f.pole("XPCombo3"), "Austria");
    f.wybierz(f.pole("XPCombo5"), "Osoba");
    // When CzyscCombo is given XPCombo3, that box keeps Austria while XPCombo5 is emptied.
    f.p().CzyscCombo(f.pole("XPCombo3"));
    QCOMPARE(f.pole("XPCombo3")->currentText(), QStringLiteral("Austria"));
    QVERIFY(f.pole("XPCombo5")->currentText().isEmpty());
}

void TestFiltry::poZmianieDaty()
{
    FiltryFixture f;
    QVERIFY(f.przygotuj());
    // Adds a new client with two bookings on the new date, one on KR 1 and one on KR 2. Only the
    // KR 1 booking gets a letter.
    const int k = PlanFixture::klient("Inny", "Dzień");
    const int x = f.zgl({{"IDP", k}, {"Data", "2025-03-11"}, {"TempKraj", 0}, {"Co", "O"},
                         {"Ilosc", 1}, {"A1", f.kr1}});
    f.zgl({{"IDP", k}, {"Data", "2025-03-11"}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 1},
           {"A1", f.kr2}});
    f.litery.insert(x, "x");
    f.wybierz(f.pole("XPCombo9"), "KR 1");
    const core::Warunek przed = f.t->stan.FiltrWyjazdu;
    // Picking the new departure date keeps the stored condition as it was.
    f.wyjazd(QDate(2025, 3, 11));
    QCOMPARE(f.t->stan.FiltrWyjazdu, przed);
    QCOMPARE(f.p().filtr(false).tekst(), f.podstaw("A1=%kr1"));
    // The kept KR 1 filter now runs over the new date's bookings, so only x shows.
    QCOMPARE(f.pokazane(1), QStringLiteral("x"));
}

// --- Group filter --------------------------------------------------------------------------------

namespace
{
// Ticks the items of these texts (and no other) and presses the button.
std::function<void(QDialog &)> zaznacz(const QStringList &teksty, bool filtruj,
                                       QStringList *zaznaczonePrzy = nullptr)
{
    // The lambda runs when the host opens the next dialog. It casts to FiltrGPojazdy, checks the
    // title, sets each item's tick from teksty, then clicks OK or Cancel.
    return [=](QDialog &d) {
        auto &g = static_cast<FiltrGPojazdy &>(d);
        QCOMPARE(d.windowTitle(), QStringLiteral("Filtr grupowy pojazdów"));
        for (int i = 0; i < g.List1->count(); ++i) {
            // The ticks are recorded before they are overwritten, so the caller sees the ticks the
            // dialog opened with.
            if (zaznaczonePrzy && g.List1->item(i)->checkState() == Qt::Checked)
                *zaznaczonePrzy << g.List1->item(i)->text();
            g.List1->item(i)->setCheckState(teksty.contains(g.List1->item(i)->text())
                                                ? Qt::Checked
                                                : Qt::Unchecked);
        }
        (filtruj ? g.cmdOK : g.cmdCancel)->click();
    };
}
} // namespace

void TestFiltry::grupowy()
{
    FiltryFixture f;
    QVERIFY(f.przygotuj());
    // Two vehicles of group C, with IDs 5 and 9, go into the vehicle table.
    QVERIFY(MainWindowFixture::wykonaj(
        "INSERT INTO TS_Auta (ID, Rejestracja, Grupa, O, P, A) VALUES (5, 'GD 5', 'C', 9, 9, 1)"));
    QVERIFY(MainWindowFixture::wykonaj(
        "INSERT INTO TS_Auta (ID, Rejestracja, Grupa, O, P, A) VALUES (9, 'GD 9', 'C', 9, 9, 1)"));
    // OpenInne reloads the vehicle table so the new vehicles appear in the dialog.
    QVERIFY(f.t->OpenInne());
    // Bookings b and e get vehicle 9 on stage 2.
    QVERIFY(MainWindowFixture::wykonaj(
        "UPDATE TS_Zgloszenia SET A2=9 WHERE Miejscowosc1 IN ('b', 'e')"));
    // A box filter before: the group filter replaces it, the box keeps its text.
    f.wybierz(f.pole("XPCombo3"), "Niemcy");
    // The queued script answers the next dialog. Items are labelled "(group) registration".
    f.env.host().dialogScripts.enqueue(zaznacz({"(C) GD 5", "(C) GD 9"}, true));
    f.p().XPButton40[1]->click();
    QCOMPARE(f.env.host().dialogRequests, QStringList{"FiltrGPojazdy"});
    // The group condition replaces the country clause outright, and only b passes.
    QCOMPARE(f.p().filtr(false).tekst(), QStringLiteral("(A2=5 OR A2=9)"));
    QCOMPARE(f.pokazane(1), QStringLiteral("b"));
    QCOMPARE(f.pole("XPCombo3")->currentText(), QStringLiteral("Niemcy"));
    QCOMPARE(core::state().WynikOK, -1);

    // Button 3 opens with the same ticks and filters the return run on its leg.
    QStringList zaznaczone;
    f.env.host().dialogScripts.enqueue(zaznacz({"(C) GD 5", "(C) GD 9"}, true, &zaznaczone));
    f.t->stan.WarunekFiltru = false; // the group filter always tests equality
    f.p().XPButton40[3]->click();
    // The return dialog opens with the ticks left by the outbound one.
    QCOMPARE(zaznaczone, (QStringList{"(C) GD 5", "(C) GD 9"}));
    QCOMPARE(f.p().filtr(true).tekst(), QStringLiteral("(A2=5 OR A2=9)"));
    QCOMPARE(f.pokazane(3), QStringLiteral("e"));
    // Filtering the return run leaves the outbound condition unchanged.
    QCOMPARE(f.p().filtr(false).tekst(), QStringLiteral("(A2=5 OR A2=9)"));

    // A rebuilt vehicle table clears the ticks; the condition still filters.
    QVERIFY(f.t->OpenInne());
    // After OpenInne no vehicle is ticked any more.
    for (const mainwindow::Pojazd &p : mainwindow::mainState().TabAuta)
        QVERIFY(!p.wybranyWFiltrze);
    // The list is rebuilt and the group condition still keeps only b.
    f.t->WypGrid3();
    QCOMPARE(f.pokazane(1), QStringLiteral("b"));
    zaznaczone.clear();
    f.env.host().dialogScripts.enqueue(zaznacz({}, false, &zaznaczone));
    f.p().XPButton40[0]->click();
    // With the ticks gone, the dialog opens with nothing ticked.
    QVERIFY(zaznaczone.isEmpty());
}

void TestFiltry::grupowyPustyIAnuluj()
{
    FiltryFixture f;
    QVERIFY(f.przygotuj());
    // Button 0 filters the stage 1 leg, A1.
    f.env.host().dialogScripts.enqueue(zaznacz({"(A) KR 1"}, true));
    f.p().XPButton40[0]->click();
    QCOMPARE(f.p().filtr(false).tekst(), f.podstaw("(A1=%kr1)"));
    QCOMPARE(f.pokazane(1), QStringLiteral("a"));
    // "&Anuluj" after changing the ticks keeps both the ticks and the condition.
    f.env.host().dialogScripts.enqueue(zaznacz({"(B) KR 2", "WX 3"}, false));
    f.p().XPButton40[2]->click();
    // The changed ticks are dropped and the return filter stays empty.
    QCOMPARE(core::state().WynikOK, 0);
    QVERIFY(f.p().filtr(true).pusty());
    QCOMPARE(f.p().filtr(false).tekst(), f.podstaw("(A1=%kr1)"));
    // The tick from the earlier OK survives the cancel, and KR 2's new tick does not.
    QVERIFY(mainwindow::pojazdWgId(f.kr1)->wybranyWFiltrze);
    QVERIFY(!mainwindow::pojazdWgId(f.kr2)->wybranyWFiltrze);
    // Closing the dialog by its close box is "&Anuluj" too.
    f.env.host().dialogScripts.enqueue([](QDialog &d) { d.reject(); });
    f.p().XPButton40[0]->click();
    QCOMPARE(f.p().filtr(false).tekst(), f.podstaw("(A1=%kr1)"));
    // "&Filtruj" with no tick: no condition, all bookings of the run.
    f.env.host().dialogScripts.enqueue(zaznacz({}, true));
    // OK with nothing ticked on button 1 empties the outbound condition, although that condition
    // came from button 0.
    f.p().XPButton40[1]->click();
    QVERIFY(f.p().filtr(false).pusty());
    QVERIFY(f.t->stan.FiltrWyjazdu.pusty());
    // List 2 shows every booking of the run once the condition is gone.
    QCOMPARE(f.pokazane(2), QStringLiteral("abc"));
}

// --- Load grids ----------------------------------------------------------------------------------

void TestFiltry::siatkaObciazenia_data()
{
    QTest::addColumn<int>("etap");
    QTest::addColumn<QString>("pojazd"); // the text put in column 1 of the row; "" as filled
    QTest::addColumn<QString>("warunek");
    QTest::addColumn<QString>("pokazane");
    // Each stage has its own load grid. Stages 1 and 3 filter on A1, stages 2 and 4 on A2.
    QTest::newRow("Grid5") << 1 << "" << "A1=%kr1" << "a";
    QTest::newRow("Grid6") << 2 << "" << "A2=%kr1" << "c";
    QTest::newRow("Grid12") << 3 << "" << "A1=%kr1" << "e";
    QTest::newRow("Grid13") << 4 << "" << "A2=%kr1" << "d";
    // A column 1 text that names no vehicle resolves to ID 0, which matches only b.
    QTest::newRow("unknown vehicle") << 1 << "(Z) NIE MA" << "A1=0" << "b";
}

void TestFiltry::siatkaObciazenia()
{
    QFETCH(int, etap);
    QFETCH(QString, pojazd);
    QFETCH(QString, warunek);
    QFETCH(QString, pokazane);
    FiltryFixture f;
    QVERIFY(f.przygotuj());
    const bool powrot = etap >= 3;
    planning::T2(*f.t)->SSTab2->setCurrentIndex(powrot ? 1 : 0);
    // The vehicle and country boxes are filled first so the test can see which of them the
    // double-click empties.
    f.wybierz(f.pole(powrot ? "XPCombo10" : "XPCombo9"), "WX 3");
    f.wybierz(f.pole(powrot ? "XPCombo13" : "XPCombo3"), "Niemcy");
    // The map mode is set to the stage so its reset to 0 can be seen.
    map::mapState().TrybMapy = etap;
    f.t->stan.WarunekFiltru = false; // the shortcut always tests equality

    QTableWidget *g = f.l().siatkaObciazenia(etap);
    QVERIFY(g->isVisible());
    // The row of KR 1 (the vehicle table's first vehicle).
    int r = -1;
    // The row is found by its column 1 text. Items may be missing, so each is checked for null
    // first.
    for (int i = 0; i < g->rowCount(); ++i)
        if (g->item(i, 1) && g->item(i, 1)->text() == QStringLiteral("(A) KR 1"))
            r = i;
    QVERIFY(r >= 0);
    // Overwriting the text makes the double-click resolve a vehicle that does not exist.
    if (!pojazd.isEmpty())
        g->item(r, 1)->setText(pojazd);
    // Scrolling puts the cell on screen so the mouse events reach it.
    g->scrollToItem(g->item(r, 1));
    // An item view takes a double-click as the second press on the cell it was pressed on.
    const QPoint srodek = g->visualRect(g->model()->index(r, 1)).center();
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, srodek);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, srodek);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, srodek);
    // The double-click replaces the run's condition with the single vehicle clause, dropping the
    // WX 3 and Niemcy clauses.
    QCOMPARE(f.p().filtr(powrot).tekst(), f.podstaw(warunek));
    QCOMPARE(f.pokazane(powrot ? 3 : 1), pokazane);
    QCOMPARE(f.pokazane(powrot ? 4 : 2), pokazane);
    QCOMPARE(map::mapState().TrybMapy, 0);
    QVERIFY(f.pole(powrot ? "XPCombo13" : "XPCombo3")->currentText().isEmpty());
    // XPCombo10 is not among the return boxes emptied.
    QCOMPARE(f.pole(powrot ? "XPCombo10" : "XPCombo9")->currentText(),
             powrot ? QStringLiteral("WX 3") : QString());
}

// --- The server ----------------------------------------------------------------------------------

void TestFiltry::serwerPostgres()
{
    // The test is skipped when no PostgreSQL test server can be reached.
    if (!TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server");
    FiltryFixture f;
    // Sets the fixture up on the named server database instead of the local one.
    QVERIFY(f.przygotuj(QStringLiteral("kolvera_filtry")));
    // Setup must raise no host message. Any messages are joined into the failure text.
    QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join("|")));
    // The empty group entry behaves on the server as it does locally: only b passes.
    f.wybierz(f.pole("XPCombo23"), "");
    QCOMPARE(f.pokazane(1), QStringLiteral("b"));
    // Not matching group A keeps only c.
    f.t->stan.WarunekFiltru = false;
    f.wybierz(f.pole("XPCombo23"), "A");
    QCOMPARE(f.pokazane(1), QStringLiteral("c"));
    f.t->stan.WarunekFiltru = true;
    f.wybierz(f.pole("XPCombo23"), "");
    f.wybierz(f.pole("XPCombo5"), "Osoba");
    f.wybierz(f.pole("XPCombo4"), "Centrum@%rat");
    // The combined condition on the server gives the same text as locally and passes c.
    f.p().XPButton38_Click();
    QCOMPARE(f.p().filtr(false).tekst(), f.podstaw("ID>0 And Co='O' And (Rejon1=%rat OR Rejon2=%rat)"));
    QCOMPARE(f.pokazane(1), QStringLiteral("c"));
    // The whole run on the server raises no host message.
    QVERIFY(f.env.host().messages.isEmpty());
}

QTEST_MAIN(TestFiltry)
#include "tst_filtry.moc"
