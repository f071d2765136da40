// The settings window: its load, the availability of its buttons and its placement, the page
// lists, "Zapisz" with its checks and its write, "Anuluj " and Esc, "Przelicz", the change of the
// database type and the archive.

#include "UstawieniaTestSupport.h"

#include "core/Clock.h"
#include "core/Defaults.h"
#include "core/HasloForm.h"
#include "core/Settings.h"
#include "dictionaries/KwotaObca.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace maintenance;
using namespace ustawieniatest;

namespace
{

// A process launcher that starts nothing and only records each call. changeOfTheDatabaseType
// installs it through core::setProcessLauncher, then reads the count and the arguments to see
// whether the restart after "TAK" asked for a new process, and with what.
class ZapisanyStart : public core::ProcessLauncher
{
public:
    // Counts the call and keeps the last program and arguments, overwriting any earlier ones. It
    // returns true, so the code under test sees the start as successful and goes on as it would
    // after a real restart.
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        ++starts;
        this->program = program;
        this->arguments = arguments;
        return true;
    }
    // Number of startDetached calls since construction. The restart test expects 1 after "TAK" and
    // 0 after "NIE".
    int starts = 0;
    QString program;
    QStringList arguments;
};

// The question expected when "Anuluj" or Esc leaves MasaP null. The breaks are '\r', not '\n', and
// cancel compares the whole text, so any change to the window's wording or line breaks must be
// made here too.
const QString kPytanieAnuluj =
    QStringLiteral("Podstawowe parametry pracy programu nie są zapisane.\rBez tych wartości "
                   "program nie może prawidłowo pracować.\r\rCzy zakończyć działanie programu !");

// Reads the current text of each XPCombo2 list in order. The result is, for each stage page, the
// print position the window shows for it; the first-run defaults give {"1","2","3","4"}.
QStringList pokazane(const UstawieniaForm &f)
{
    QStringList s;
    for (QComboBox *c : f.XPCombo2)
        s << c->currentText();
    return s;
}

// The stored Nr1 to Nr4.
QList<int> numery()
{
    // QVariant::toInt yields 0 for a null or non-numeric value, so a missing Nr shows up as 0 in
    // the comparisons rather than failing.
    QList<int> n;
    for (int k = 1; k <= 4; ++k)
        n << zapisane(QStringLiteral("Nr%1").arg(k)).toInt();
    return n;
}

QString pole(UstawieniaForm &f, const QString &name)
{
    auto *e = f.findChild<QLineEdit *>(name);
    return e ? e->text() : QStringLiteral("<none>");
}

// Sets the text through setText, so no key events reach the box; tests that must go through typing
// use QTest::keyClicks instead. A failing QVERIFY2 here returns only from this helper: the failure
// is recorded, but the calling test keeps running.
void wpisz(UstawieniaForm &f, const QString &name, const QString &text)
{
    auto *e = f.findChild<QLineEdit *>(name);
    QVERIFY2(e, qPrintable(name));
    e->setText(text);
}

} // namespace

// The row's settings on the PostgreSQL test server when `serwer` (naSerwerze), the row skipped
// when none runs; on the file init() opened otherwise.
#define NA_SERWERZE(serwer, baza)                                                                  \
    do {                                                                                           \
        if (serwer) {                                                                              \
            if (!TestEnvironment::serverAvailable())                                               \
                QSKIP("no PostgreSQL test server (scripts/test starts one)");                      \
            QVERIFY(naSerwerze(QStringLiteral(baza)));                                             \
        }                                                                                          \
    } while (false)

// Each test slot gets a fresh Fixture from init, which opens the file database, and loses it in
// cleanup. Most slots with a _data companion run once per row. Stored settings are read with
// zapisane and written with ustaw. The fixture's host records every message, beep and password
// request, and answers questions as told beforehand.
class UstawieniaFormTest : public QObject
{
    Q_OBJECT

private:
    // The fixture owns the window and the database for one test. The server tests swap it for a
    // new one part-way through, resetting the old one first.
    std::unique_ptr<Fixture> fx;

    // Clicks Command1, "Zapisz", on the fixture's form. It never acts on a window passed in, so it
    // only reaches a window that is fx->form.
    void zapisz() { QTest::mouseClick(fx->form->Command1, Qt::LeftButton); }
    // Another setting changed, then "Przelicz" or "Zapisz".
    void zmienIZapisz(UstawieniaForm &f, bool przelicz)
    {
        // Puts "9" in XPText2, the box saved as DniPo, which holds 1 on a fresh database. After
        // the click, DniPo 9 shows that the write happened and 1 shows that nothing was stored.
        wpisz(f, "XPText2", QStringLiteral("9"));
        if (przelicz)
            QTest::mouseClick(f.XPButton10, Qt::LeftButton);
        else
            zapisz();
    }

    // The test's settings on a fresh database of that name on the PostgreSQL test server, with
    // the first-run defaults, in place of the file.
    bool naSerwerze(const QString &baza)
    {
        // The old fixture is destroyed before the new one is built, so the two never exist at
        // once.
        fx.reset();
        fx = std::make_unique<Fixture>();
        // Settings are loaded only when the server database opened; the && skips wczytaj on a
        // failed open, and the caller's QVERIFY reports either failure.
        return fx->env.openServerDatabase(baza) && fx->wczytaj();
    }

private Q_SLOTS:
    // A QVERIFY failing in init skips the test function, so no test runs without an open database.
    void init()
    {
        fx = std::make_unique<Fixture>();
        QVERIFY(fx->otworzBaze());
    }
    // Destroying the fixture also destroys any window it opened, so no window outlives its test.
    void cleanup() { fx.reset(); }

    // The expected values are those of a freshly opened database with first-run defaults:
    // precision list at index 0, letter "A", the stage and change headings, every checkbox but
    // XPCheck2 ticked, and amounts in the locale's comma form with two decimals, as in "4,00".
    // WersjaProgramu is set before the window opens, because Label1 is filled from it on load.
    void loadFillsTheBoxes()
    {
        core::state().WersjaProgramu = QStringLiteral("02.040.077");
        UstawieniaForm &f = fx->otworz();
        QCOMPARE(f.windowTitle(), QStringLiteral("Ustawienia programu"));
        QCOMPARE(f.Label1.value(0)->text(), QStringLiteral("Wersja 02.040.077"));
        QCOMPARE(f.XPCombo1->count(), 3);
        QCOMPARE(f.XPCombo1->itemText(1), QStringLiteral("Miejscowość + Administracja"));
        QCOMPARE(f.XPCombo1->currentIndex(), 0);
        QCOMPARE(pole(f, "XPText5"), QStringLiteral("A"));
        QCOMPARE(pole(f, "XPText13(0)"), QStringLiteral("Etap 1 - wyjazd z Polski"));
        QCOMPARE(pole(f, "XPText13(3)"), QStringLiteral("Etap 4 - powrót do Polski"));
        QCOMPARE(pole(f, "XPText13(4)"), QStringLiteral("Kolejność za granicą"));
        QCOMPARE(pole(f, "XPText13(5)"), QStringLiteral("Przesiadka do: "));
        QCOMPARE(pole(f, "XPText13(6)"), QStringLiteral("Przesiadka z: "));
        QCOMPARE(pokazane(f), (QStringList{"1", "2", "3", "4"}));
        QVERIFY(!f.XPCheck2->isChecked());
        for (QCheckBox *c : {f.XPCheck3, f.XPCheck4, f.XPCheck1, f.XPCheck5})
            QVERIFY(c->isChecked());
        QCOMPARE(pole(f, "XPText11"), QStringLiteral("30"));
        QCOMPARE(pole(f, "XPText2"), QStringLiteral("1"));
        QCOMPARE(pole(f, "XPText1"), QStringLiteral("30"));
        QCOMPARE(pole(f, "XPText17"), QStringLiteral("2"));
        QCOMPARE(pole(f, "XPText6"), QStringLiteral("4,00"));
        QCOMPARE(pole(f, "XPText7"), QStringLiteral("6,00"));
        QCOMPARE(pole(f, "XPText8"), QStringLiteral("4,00"));
        // With no options password set, the password box is empty, has no placeholder and hides
        // its text; nullsLeaveTheirBoxesEmpty covers the case of a set password.
        QCOMPARE(pole(f, "XPText9"), QString());
        QCOMPARE(f.XPText9->placeholderText(), QString());
        QCOMPARE(f.XPText9->echoMode(), QLineEdit::Password);
        QCOMPARE(pole(f, "XPText12"), QString());
        // Length limits of the boxes: 30 for a stage heading, 15 for a change description, 1 for
        // the letter and 10 for the password.
        QCOMPARE(f.XPText13[0]->maxLength(), 30);
        QCOMPARE(f.XPText13[5]->maxLength(), 15);
        QCOMPARE(f.XPText5->maxLength(), 1);
        QCOMPARE(f.XPText9->maxLength(), 10);
        // A normal load raises no message.
        QVERIFY(fx->host().messages.isEmpty());
    }

    // Null MasaP and P2P give empty boxes, not "0". EU 4.5 is shown with two decimals as "4,50". A
    // set password leaves the box empty, and only the non-empty placeholder tells the operator
    // that one exists.
    void nullsLeaveTheirBoxesEmpty()
    {
        QVERIFY(ustaw("MasaP", QVariant(QMetaType(QMetaType::Double))));
        QVERIFY(ustaw("P2P", QVariant(QMetaType(QMetaType::Int))));
        QVERIFY(ustaw("EU", 4.5));
        QVERIFY(core::ustawHasloOpcji(QStringLiteral("Tajne")));
        UstawieniaForm &f = fx->otworz();
        QCOMPARE(pole(f, "XPText1"), QString());
        QCOMPARE(pole(f, "XPText17"), QString());
        QCOMPARE(pole(f, "XPText6"), QStringLiteral("4,50"));
        // A set password is shown by dots, never by its text.
        QCOMPARE(pole(f, "XPText9"), QString());
        QVERIFY(!f.XPText9->placeholderText().isEmpty());
    }

    // Rows name typ 1 as the file and 2 as the server, and BazaZHaslem 0 and -1 as without and
    // with a password. mapa is the main window's active map, and pierwszy sets TrybOkna to
    // "UstawStart", as on a first run.
    void availability_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<int>("bazaZHaslem");
        QTest::addColumn<bool>("mapa");
        QTest::addColumn<bool>("pierwszy");
        QTest::newRow("file without password") << 1 << 0 << false << false;
        QTest::newRow("file with password") << 1 << -1 << false << false;
        QTest::newRow("server") << 2 << 0 << false << false;
        QTest::newRow("map") << 1 << -1 << true << false;
        QTest::newRow("first run") << 1 << 0 << false << true;
        QTest::newRow("server, map, first run") << 2 << 0 << true << true;
    }
    // The rules checked: XPButton5 and XPButton6 are enabled only for typ 1; XPButton7 is visible
    // only for typ 1 without a password; XPButton1, 2 and 4 are disabled on a first run; Frame1 is
    // enabled, and XPCombo3 holds one entry per RsKraje country, only with the map active, and
    // XPCombo3 is empty otherwise. The remaining buttons stay enabled and visible in every row.
    // State is set before otworz, as the window reads it on load.
    void availability()
    {
        QFETCH(int, typ);
        QFETCH(int, bazaZHaslem);
        QFETCH(bool, mapa);
        QFETCH(bool, pierwszy);
        core::state().TypBazy = typ;
        core::state().BazaZHaslem = bazaZHaslem;
        mainwindow::mainState().MapaAktywna = mapa;
        core::state().TrybOkna = pierwszy ? QStringLiteral("UstawStart") : QString();
        UstawieniaForm &f = fx->otworz();
        QCOMPARE(f.XPButton5->isEnabled(), typ == 1);
        QCOMPARE(f.XPButton6->isEnabled(), typ == 1);
        QCOMPARE(f.XPButton7->isVisible(), typ == 1 && bazaZHaslem == 0);
        for (QPushButton *b : {f.XPButton1, f.XPButton2, f.XPButton4})
            QCOMPARE(b->isEnabled(), !pierwszy);
        QCOMPARE(f.Frame1->isEnabled(), mapa);
        QCOMPARE(f.XPCombo3->count(),
                 mapa ? int(mainwindow::mainState().RsKraje.size()) : 0);
        for (QPushButton *b : {f.XPButton3, f.XPButton8, f.XPButton9, f.XPButton10, f.XPButton11,
                               f.Command1, f.Command2})
            QVERIFY(b->isEnabled() && b->isVisible());
    }

    // srodek is the expected outcome: centred on the primary screen rather than placed by the main
    // window's rule.
    void placement_data()
    {
        QTest::addColumn<bool>("pierwszy");
        QTest::addColumn<bool>("dwaMonitory");
        QTest::addColumn<bool>("srodek");
        QTest::newRow("over the main window") << false << false << false;
        QTest::newRow("first run") << true << false << true;
        QTest::newRow("two monitors") << false << true << true;
    }
    // The window is built directly rather than through the fixture, so the position checked is
    // what construction alone produces. The rule installed moves a window to (123, 45), a point
    // that can only come from that rule. On a first run or with a second monitor it is bypassed
    // and the window centred. Example: a 1920x1080 screen at (0,0) and a 600x400 frame give (660,
    // 340).
    void placement()
    {
        QFETCH(bool, pierwszy);
        QFETCH(bool, dwaMonitory);
        QFETCH(bool, srodek);
        // The main window's placement rule, as it installs it.
        core::state().UstawPozycjeOkna = [](QWidget *w) { w->move(123, 45); };
        core::state().JestDrugiMonitor = dwaMonitory;
        core::state().TrybOkna = pierwszy ? QStringLiteral("UstawStart") : QString();
        UstawieniaForm f;
        // The centre uses frameGeometry, the size with the window frame, so the expected point
        // matches where the outer window lands.
        const QRect ekran = QGuiApplication::primaryScreen()->geometry();
        const QSize rozmiar = f.frameGeometry().size();
        const QPoint oczekiwane =
            srodek ? QPoint(ekran.x() + (ekran.width() - rozmiar.width()) / 2,
                            ekran.y() + (ekran.height() - rozmiar.height()) / 2)
                   : QPoint(123, 45);
        QCOMPARE(f.pos(), oczekiwane);
    }

    // Nr1..Nr4 say which stage each print position prints: {2,3,1,4} puts stage 2 at position 1,
    // stage 3 at 2, stage 1 at 3 and stage 4 at 4. wczytaj must run after ustaw, so the window
    // reads the new values rather than the loaded defaults. Saving without a change must write
    // back the same four numbers, and hides the window.
    void storedPageOrderIsShownAsPositionsAndSavedBack()
    {
        for (int k = 1; k <= 4; ++k)
            QVERIFY(ustaw(QStringLiteral("Nr%1").arg(k), QList<int>{2, 3, 1, 4}.at(k - 1)));
        QVERIFY(fx->wczytaj());
        UstawieniaForm &f = fx->otworz();
        // Stage 1 is printed at position 3, stage 2 at position 1, stage 3 at position 2.
        QCOMPARE(pokazane(f), (QStringList{"3", "1", "2", "4"}));
        zapisz();
        QVERIFY(!f.isVisible());
        QCOMPARE(numery(), (QList<int>{2, 3, 1, 4}));
    }

    // setCurrentIndex alone does not emit activated, and the exchange reacts to activated, so the
    // test emits it as a user pick would. Picking "3" in the first list swaps with the list that
    // held "3", which takes the old "1": {"3","2","1","4"}. A second pick of the value the list
    // already holds changes nothing.
    void pickingAPageExchangesItWithTheListThatHeldIt()
    {
        UstawieniaForm &f = fx->otworz();
        f.XPCombo2[0]->setCurrentIndex(2);
        emit f.XPCombo2[0]->activated(2);
        QCOMPARE(pokazane(f), (QStringList{"3", "2", "1", "4"}));
        emit f.XPCombo2[0]->activated(2);
        QCOMPARE(pokazane(f), (QStringList{"3", "2", "1", "4"}));
        // A rotation: stage 1 on page 2, stage 2 on page 3, stage 3 on page 1.
        f.XPCombo2[0]->setCurrentIndex(1);
        emit f.XPCombo2[0]->activated(1);
        f.XPCombo2[1]->setCurrentIndex(2);
        emit f.XPCombo2[1]->activated(2);
        QCOMPARE(pokazane(f), (QStringList{"2", "3", "1", "4"}));
        zapisz();
        // Position 1 prints stage 3, position 2 stage 1, position 3 stage 2.
        QCOMPARE(numery(), (QList<int>{3, 1, 2, 4}));
    }

    // Form_Load is run twice more on an open window and must not append items again: 3 precisions,
    // 4 positions per page list and one entry per country. The last check needs at least two
    // countries, so a doubled list could not hide behind an empty one.
    void aRepeatedLoadListsEachEntryOnce()
    {
        mainwindow::mainState().MapaAktywna = true;
        UstawieniaForm &f = fx->otworz();
        f.Form_Load();
        f.Form_Load();
        QCOMPARE(f.XPCombo1->count(), 3);
        for (QComboBox *c : f.XPCombo2)
            QCOMPARE(c->count(), 4);
        QCOMPARE(f.XPCombo3->count(), int(mainwindow::mainState().RsKraje.size()));
        QVERIFY(f.XPCombo3->count() >= 2);
    }

    // Keys typed into the lists do not change what they show: "Mx" leaves the precision at index
    // 0, and "3" leaves the page order as it was.
    void theListsTakeNoTyping()
    {
        UstawieniaForm &f = fx->otworz();
        f.XPCombo1->setFocus();
        QTest::keyClicks(f.XPCombo1, QStringLiteral("Mx"));
        QCOMPARE(f.XPCombo1->currentIndex(), 0);
        QTest::keyClicks(f.XPCombo2[0], QStringLiteral("3"));
        QCOMPARE(pokazane(f), (QStringList{"1", "2", "3", "4"}));
        // A precision picked and then cancelled leaves the record as it was.
        f.XPCombo1->setCurrentIndex(2);
        emit f.XPCombo1->activated(2);
        QCOMPARE(f.precyzja(), 2);
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(zapisane("MapPoint").toInt(), 0);
    }

    // Each row types pairs of box name and text, then saves, and expects one message and the focus
    // on the named box. Rows that put two faults in at once fix the order of the checks: the
    // letter comes before the headings, the headings (rows with XPText11 "abc" still report the
    // heading) before the interval, the interval before the return, Przes1 before Przes2, and EU
    // before CHF.
    void saveChecks_data()
    {
        QTest::addColumn<QStringList>("boxes"); // pairs of a box and its text
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString naglowek = QStringLiteral("Nie wprowadzono nagłówka wydruku - Popraw!");
        const QString interwal =
            QStringLiteral("INTERWAŁ WYMUSZONEJ ARCHIWIZACJI nie jest liczbą - Popraw!");
        const QString powrot = QStringLiteral("POWRÓT PO nie jest liczbą - Popraw!");
        const QString masa =
            QStringLiteral("Nie wprowadzono CIĘŻARU PACZKI w cenie podstawowej - Popraw!");
        const QString przelicznik =
            QStringLiteral("Nie wprowadzono PRZELICZNIKA DUŻEJ PACZKI - Popraw!");
        QTest::newRow("letter and stage-3 heading empty")
            << QStringList{"XPText5", "", "XPText13(2)", ""}
            << QStringLiteral("Nie wprowadzono identyfikatora bazy - Popraw!") << "XPText5";
        // The five heading boxes XPText13(0) to XPText13(4) each have their own row, all with the
        // same heading message.
        for (int k = 0; k < 5; ++k)
            QTest::addRow("heading %d empty", k)
                << QStringList{QStringLiteral("XPText13(%1)").arg(k), "", "XPText11", "abc"}
                << naglowek << QStringLiteral("XPText13(%1)").arg(k);
        QTest::newRow("Przes1 empty")
            << QStringList{"XPText13(5)", "", "XPText13(6)", ""}
            << QStringLiteral("Nie wprowadzono opisu przesiadki DO - Popraw!") << "XPText13(5)";
        QTest::newRow("Przes2 empty")
            << QStringList{"XPText13(6)", "", "XPText11", ""}
            << QStringLiteral("Nie wprowadzono opisu przesiadki Z - Popraw!") << "XPText13(6)";
        QTest::newRow("interval abc, return abc")
            << QStringList{"XPText11", "abc", "XPText2", "abc"} << interwal << "XPText11";
        QTest::newRow("return abc") << QStringList{"XPText2", "abc"} << powrot << "XPText2";
        QTest::newRow("weight empty") << QStringList{"XPText1", ""} << masa << "XPText1";
        QTest::newRow("factor empty") << QStringList{"XPText17", ""} << przelicznik << "XPText17";
        QTest::newRow("EU x") << QStringList{"XPText6", "x", "XPText8", ""}
                              << QStringLiteral("Koszt EU nie jest liczbą - Popraw!") << "XPText6";
        QTest::newRow("GBP empty") << QStringList{"XPText7", ""}
                                   << QStringLiteral("Koszt GBP nie jest liczbą - Popraw!")
                                   << "XPText7";
        // A dot is refused as a decimal sign: the window reads numbers in the comma form its
        // locale shows.
        QTest::newRow("CHF 4.5") << QStringList{"XPText8", "4.5"}
                                 << QStringLiteral("Koszt CHF nie jest liczbą - Popraw!")
                                 << "XPText8";
        // Numbers that the column or their meaning do not take.
        // (The boxes take two characters: a hundred days cannot be typed.)
        QTest::newRow("interval ,5") << QStringList{"XPText11", ",5"} << interwal << "XPText11";
        QTest::newRow("return -1") << QStringList{"XPText2", "-1"} << powrot << "XPText2";
        QTest::newRow("weight -1") << QStringList{"XPText1", "-1"} << masa << "XPText1";
        QTest::newRow("factor -2") << QStringList{"XPText17", "-2"} << przelicznik << "XPText17";
        // A rate is a number the rule of rates refuses: said as "Przelicz" says it.
        QTest::newRow("EU 0") << QStringList{"XPText6", "0"}
                              << QStringLiteral("Koszt EU musi być większy od zera - Popraw!")
                              << "XPText6";
        QTest::newRow("GBP -3") << QStringList{"XPText7", "-3"}
                                << QStringLiteral("Koszt GBP musi być większy od zera - Popraw!")
                                << "XPText7";
        // An exponent is no number as the operator writes one, so 9e99 gets the box's not-a-number
        // message, not a bound.
        QTest::newRow("CHF 9e99") << QStringList{"XPText8", "9e99"}
                                  << QStringLiteral("Koszt CHF nie jest liczbą - Popraw!")
                                  << "XPText8";
    }
    // Every row first changes the stage-2 heading, so a refused save leaves a pending change, and
    // Ng2 still holding the default proves nothing was written. The focus is put on Command1
    // first, so the box named in the row can only hold the focus because the check moved it there.
    // The window must stay open with exactly one message and at least one beep.
    void saveChecks()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        UstawieniaForm &f = fx->otworz();
        wpisz(f, "XPText13(1)", QStringLiteral("Zmieniony"));
        for (int i = 0; i + 1 < boxes.size(); i += 2)
            wpisz(f, boxes[i], boxes[i + 1]);
        f.Command1->setFocus();
        zapisz();
        QCOMPARE(fx->host().messageTexts(), QStringList{message});
        QCOMPARE(fx->host().messages.first().alignment, 2);
        QVERIFY(fx->host().beeps >= 1);
        QCOMPARE(fokus(), focus);
        QVERIFY(f.isVisible());
        QCOMPARE(zapisane("Ng2").toString(), QStringLiteral("Etap 2 - dojazd do Celu"));
    }

    // A heading of a single space is stored as typed, not trimmed away. Amounts use the comma
    // ("2,5" becomes 2.5), and the precision index 1 chosen in the list is stored as MapPoint 1. A
    // clean save raises no message, hides the window and returns Accepted.
    void savedValuesAndNumberForms()
    {
        UstawieniaForm &f = fx->otworz();
        wpisz(f, "XPText5", QStringLiteral("B"));
        wpisz(f, "XPText13(0)", QStringLiteral(" "));
        wpisz(f, "XPText13(4)", QStringLiteral("Paczki za granicą"));
        wpisz(f, "XPText13(5)", QStringLiteral("Do: "));
        wpisz(f, "XPText11", QStringLiteral("14"));
        wpisz(f, "XPText2", QStringLiteral("3"));
        wpisz(f, "XPText1", QStringLiteral("2,5"));
        wpisz(f, "XPText17", QStringLiteral("2,5"));
        wpisz(f, "XPText6", QStringLiteral("4,50"));
        wpisz(f, "XPText7", QStringLiteral("6"));
        wpisz(f, "XPText8", QStringLiteral("4"));
        f.XPCheck2->setChecked(true);
        f.XPCheck4->setChecked(false);
        f.XPCombo1->setCurrentIndex(1);
        emit f.XPCombo1->activated(1);
        const QVariant dataArch = zapisane("DataArch");
        zapisz();
        QVERIFY(fx->host().messages.isEmpty());
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(zapisane("IDUni").toString(), QStringLiteral("B"));
        QCOMPARE(zapisane("Ng1").toString(), QStringLiteral(" "));
        QCOMPARE(zapisane("NgZ").toString(), QStringLiteral("Paczki za granicą"));
        QCOMPARE(zapisane("Przes1").toString(), QStringLiteral("Do: "));
        QCOMPARE(zapisane("InterArch").toInt(), 14);
        QCOMPARE(zapisane("DniPo").toInt(), 3);
        QCOMPARE(zapisane("MasaP").toDouble(), 2.5);
        QCOMPARE(zapisane("P2P").toInt(), 2);
        QCOMPARE(zapisane("EU").toDouble(), 4.5);
        QCOMPARE(zapisane("GBP").toDouble(), 6.0);
        QCOMPARE(zapisane("CHF").toDouble(), 4.0);
        QCOMPARE(zapisane("Rozbij").toInt(), 1);
        QCOMPARE(zapisane("KP").toInt(), 0);
        QCOMPARE(zapisane("KO").toInt(), 1);
        QCOMPARE(zapisane("MapPoint").toInt(), 1);
        // Untouched: the other columns and the options password.
        QCOMPARE(zapisane("DataArch"), dataArch);
        QVERIFY(zapisane("HasloHash").isNull());
        QVERIFY(zapisane("Password").isNull());
    }

    // Each row adds a database trigger that aborts an update: the first blocks every update of
    // TS_Ustawienia, and the second only an update touching HasloHash. In the second row the
    // settings alone would pass, so Ng2 keeping its default shows that the row and the password
    // are stored together or not at all.
    void aFailingWriteKeepsTheWindowOpen_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("password");
        QTest::newRow("the row") << QStringLiteral(
                                        "CREATE TRIGGER blokada BEFORE UPDATE ON TS_Ustawienia "
                                        "BEGIN SELECT RAISE(ABORT, 'zapis zablokowany'); END")
                                 << false;
        // The row is written, the password is not: neither stays.
        QTest::newRow("the password")
            << QStringLiteral("CREATE TRIGGER blokada BEFORE UPDATE OF HasloHash ON TS_Ustawienia "
                              "BEGIN SELECT RAISE(ABORT, 'zapis zablokowany'); END")
            << true;
    }
    // The password is typed with key events into the focused box, as an operator would. The single
    // message starts with "Nie udało się zapisać ustawień." and a '\r'. Only the whole-row
    // trigger's text is required in it. The window stays open with the typed heading kept, so once
    // the trigger is dropped, the same window saves with no retyping, and HasloHash is set only in
    // the row that typed a password.
    void aFailingWriteKeepsTheWindowOpen()
    {
        QFETCH(QString, trigger);
        QFETCH(bool, password);
        UstawieniaForm &f = fx->otworz();
        QVERIFY(wykonaj(trigger));
        wpisz(f, "XPText13(1)", QStringLiteral("Zmieniony"));
        if (password) {
            f.XPText9->setFocus();
            QTest::keyClicks(f.XPText9, QStringLiteral("Nowe"));
        }
        zapisz();
        QCOMPARE(fx->host().messages.size(), 1);
        QVERIFY(fx->host().messages.first().text.startsWith(
            QStringLiteral("Nie udało się zapisać ustawień.\r")));
        if (!password)
            QVERIFY(fx->host().messages.first().text.contains(QStringLiteral("zapis zablokowany")));
        QCOMPARE(fx->host().messages.first().icon, 16);
        QVERIFY(f.isVisible());
        QCOMPARE(pole(f, "XPText13(1)"), QStringLiteral("Zmieniony"));
        QCOMPARE(zapisane("Ng2").toString(), QStringLiteral("Etap 2 - dojazd do Celu"));
        QVERIFY(zapisane("HasloHash").isNull());

        // Once the database takes it again, the same window saves.
        QVERIFY(wykonaj(QStringLiteral("DROP TRIGGER blokada")));
        fx->host().messages.clear();
        zapisz();
        QVERIFY(fx->host().messages.isEmpty());
        QVERIFY(!f.isVisible());
        QCOMPARE(zapisane("Ng2").toString(), QStringLiteral("Zmieniony"));
        QCOMPARE(zapisane("HasloHash").isNull(), !password);
    }

    // masaNull empties MasaP, a basic parameter; esc cancels with the Escape key instead of
    // "Anuluj"; tak is the answer given to the question that follows.
    void cancel_data()
    {
        QTest::addColumn<bool>("masaNull");
        QTest::addColumn<bool>("esc");
        QTest::addColumn<bool>("tak");
        QTest::newRow("set, Anuluj") << false << false << false;
        QTest::newRow("set, Esc") << false << true << false;
        QTest::newRow("Null, Anuluj, NIE") << true << false << false;
        QTest::newRow("Null, Anuluj, TAK") << true << false << true;
        QTest::newRow("Null, Esc, NIE") << true << true << false;
        QTest::newRow("Null, Esc, TAK") << true << true << true;
    }
    // The answer is queued before the click because the question is asked during it. With MasaP
    // set, cancelling closes silently. With MasaP null the question comes even though XPText1
    // holds "25", since a typed value counts only once saved: "TAK" ends the program (konce 1) and
    // "NIE" keeps the window open. In every row nothing is written, and MasaP stays as it was.
    void cancel()
    {
        QFETCH(bool, masaNull);
        QFETCH(bool, esc);
        QFETCH(bool, tak);
        if (masaNull) {
            QVERIFY(ustaw("MasaP", QVariant(QMetaType(QMetaType::Double))));
            QVERIFY(fx->wczytaj());
        }
        UstawieniaForm &f = fx->otworz();
        wpisz(f, "XPText13(1)", QStringLiteral("Zmieniony"));
        wpisz(f, "XPText1", QStringLiteral("25"));
        if (tak)
            fx->host().answerYes();
        else
            fx->host().answerNo();
        if (esc) {
            f.XPText13[1]->setFocus();
            QTest::keyClick(f.XPText13[1], Qt::Key_Escape);
        } else {
            QTest::mouseClick(f.Command2, Qt::LeftButton);
        }
        if (masaNull) {
            QCOMPARE(fx->host().messageTexts(), QStringList{kPytanieAnuluj});
            QCOMPARE(fx->host().messages.first().icon, 16);
            QVERIFY(fx->host().messages.first().question);
            QCOMPARE(fx->konce, tak ? 1 : 0);
            if (!tak)
                QVERIFY(f.isVisible());
        } else {
            QVERIFY(fx->host().messages.isEmpty());
            QVERIFY(!f.isVisible());
            QCOMPARE(fx->konce, 0);
        }
        // Nothing is written.
        QCOMPARE(zapisane("Ng2").toString(), QStringLiteral("Etap 2 - dojazd do Celu"));
        QCOMPARE(zapisane("MasaP").isNull(), masaNull);
    }

    // Closing the window by close(), as the title bar's close box does, hides it at once even with
    // MasaP null: no question and no end of the program, unlike "Anuluj" and Esc.
    void theCloseBoxUnloadsAtOnce()
    {
        QVERIFY(ustaw("MasaP", QVariant(QMetaType(QMetaType::Double))));
        QVERIFY(fx->wczytaj());
        UstawieniaForm &f = fx->otworz();
        f.close();
        QVERIFY(!f.isVisible());
        QVERIFY(fx->host().messages.isEmpty());
        QCOMPARE(fx->konce, 0);
    }

    // "Przelicz" (XPButton10) stores the three rates typed, reports with one message, and keeps
    // the window open. A later "Anuluj" does not take the rates back, and the main window's copy
    // read through mainwindow::ustawienie already has the new GBP. Only the unsaved stage-2
    // heading is lost.
    void przeliczThenAnulujKeepsTheRates()
    {
        UstawieniaForm &f = fx->otworz();
        wpisz(f, "XPText6", QStringLiteral("5,00"));
        wpisz(f, "XPText7", QStringLiteral("7,25"));
        wpisz(f, "XPText8", QStringLiteral("3"));
        wpisz(f, "XPText13(1)", QStringLiteral("Zmieniony"));
        QTest::mouseClick(f.XPButton10, Qt::LeftButton);
        QCOMPARE(fx->host().messages.size(), 1);
        QVERIFY(fx->host().messages.first().text.startsWith(
            QStringLiteral("Przeliczanie kosztów wyjazdów w walutach obcych zakończone.\rOd dnia ")));
        QVERIFY(f.isVisible());
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(zapisane("EU").toDouble(), 5.0);
        QCOMPARE(zapisane("GBP").toDouble(), 7.25);
        QCOMPARE(zapisane("CHF").toDouble(), 3.0);
        QCOMPARE(mainwindow::ustawienie(QStringLiteral("GBP")).toDouble(), 7.25);
        QCOMPARE(zapisane("Ng2").toString(), QStringLiteral("Etap 2 - dojazd do Celu"));
    }

    // The window's own re-pricing stores the rates; a save after it writes over those, not
    // over the rates the window opened with.
    void przeliczThenZapiszSaves()
    {
        // The message count stays 1 after "Zapisz", so a save following a re-pricing adds no
        // message of its own.
        UstawieniaForm &f = fx->otworz();
        wpisz(f, "XPText6", QStringLiteral("5,00"));
        QTest::mouseClick(f.XPButton10, Qt::LeftButton);
        QCOMPARE(fx->host().messages.size(), 1);
        wpisz(f, "XPText2", QStringLiteral("9"));
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(fx->host().messages.size(), 1);
        QVERIFY(!f.isVisible());
        QCOMPARE(zapisane("EU").toDouble(), 5.0);
        QCOMPARE(zapisane("DniPo").toInt(), 9);
    }

    // "Zapisz" holds a rate typed here to the bound the re-pricing holds it to: a rate at which
    // a region's fare (any of its four) or a booking's cost from today on would pass what the
    // columns hold is refused as the re-pricing refuses it, the row named, its box in focus,
    // nothing written; a rate the rows take is then saved.
    void saveRefusesARateTheRepricingRefuses_data()
    {
        // Both engines, both kinds of row, and two rates below 1. The inserted row carries 131072,
        // the figure the refusal names as the most the database keeps exactly. The same test then
        // shows 4,5 being taken.
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<bool>("regionu"); // a region's fare, else a booking's cost
        QTest::addColumn<QString>("pole");
        QTest::addColumn<QString>("kurs");
        for (const bool serwer : {false, true})
            for (const bool regionu : {true, false}) {
                const char *gdzie = serwer ? "server" : "file";
                const char *co = regionu ? "region" : "booking";
                QTest::addRow("%s, %s, EU 0,5", gdzie, co)
                    << serwer << regionu << QStringLiteral("XPText6") << QStringLiteral("0,5");
                QTest::addRow("%s, %s, GBP 0,99", gdzie, co)
                    << serwer << regionu << QStringLiteral("XPText7") << QStringLiteral("0,99");
            }
    }
    // On the server the fixture is rebuilt by hand, as naSerwerze does. The booking is dated
    // today, so it counts among the bookings from today on. The expected message is built from its
    // parts, e.g. for GBP and a booking: "Kurs waluty GBP 0,99 nie może zostać przyjęty: koszt
    // zgłoszenia z dnia <today> w walucie obcej przekracza 131072,00 - …popraw koszt w oknie
    // zgłoszenia." XPText2 gets 9, so DniPo staying 1 shows the whole save was refused, not just
    // the rate.
    void saveRefusesARateTheRepricingRefuses()
    {
        QFETCH(bool, serwer);
        QFETCH(bool, regionu);
        QFETCH(QString, pole);
        QFETCH(QString, kurs);
        if (serwer) {
            if (!TestEnvironment::serverAvailable())
                QSKIP("no PostgreSQL test server (scripts/test starts one)");
            fx.reset();
            fx = std::make_unique<Fixture>();
            QVERIFY(fx->env.openServerDatabase(QStringLiteral("kolvera_ustawienia_kursy")));
            QVERIFY(fx->wczytaj());
        }
        // First-run countries: 2 Germany (EU), 6 United Kingdom (GBP).
        const bool eu = pole == QLatin1String("XPText6");
        const int kraj = eu ? 2 : 6;
        const QString nazwaKraju =
            eu ? QStringLiteral("Germany") : QStringLiteral("United Kingdom");
        const QString dzis = core::today().toString(QStringLiteral("yyyy-MM-dd"));
        if (regionu)
            QVERIFY(core::insertRow(core::ConBaza(), QStringLiteral("TS_Region"),
                                    {QStringLiteral("IDP"), QStringLiteral("Region"),
                                     QStringLiteral("Cena"), QStringLiteral("CenaZ")},
                                    {kraj, QStringLiteral("Zurych"), 100, 131072}) > 0);
        else
            QVERIFY(core::insertRow(core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
                                    {QStringLiteral("Data"), QStringLiteral("Kraj1"),
                                     QStringLiteral("Kraj2"), QStringLiteral("Koszt")},
                                    {dzis, 1, kraj, 131072}) > 0);
        const QString kod = eu ? QStringLiteral("EU") : QStringLiteral("GBP");
        const double przed = zapisane(kod).toDouble();
        UstawieniaForm &f = fx->otworz();
        wpisz(f, pole, kurs);
        wpisz(f, "XPText2", QStringLiteral("9"));
        zapisz();
        QCOMPARE(fx->host().messageTexts(),
                 QStringList{QStringLiteral("Kurs waluty ") + kod + QLatin1Char(' ') + kurs +
                             QStringLiteral(" nie może zostać przyjęty: ") +
                             (regionu ? QStringLiteral("cena regionu \"Zurych\" (") + nazwaKraju +
                                            QStringLiteral(") w walucie obcej")
                                      : QStringLiteral("koszt zgłoszenia z dnia ") + dzis +
                                            QStringLiteral(" w walucie obcej")) +
                             QStringLiteral(" przekracza 131072,00 - tak dużej kwoty baza danych "
                                            "nie przechowa dokładnie. Wpisz wyższy kurs albo ") +
                             (regionu ? QStringLiteral("popraw cenę w oknie regionów.")
                                      : QStringLiteral("popraw koszt w oknie zgłoszenia."))});
        QVERIFY(fx->host().beeps >= 1);
        QCOMPARE(fokus(), pole);
        QVERIFY(f.isVisible());
        QCOMPARE(zapisane(kod).toDouble(), przed);
        QCOMPARE(zapisane("DniPo").toInt(), 1);
        // A rate every row takes is saved.
        fx->host().messages.clear();
        wpisz(f, pole, QStringLiteral("4,5"));
        zapisz();
        QCOMPARE(fx->host().messageTexts(), QStringList());
        QVERIFY(!f.isVisible());
        QCOMPARE(zapisane(kod).toDouble(), 4.5);
        QCOMPARE(zapisane("DniPo").toInt(), 9);
    }

    // A rate is shown with the decimals it holds, and a save of another setting stores it as it
    // was: typed in "Kurs walut", left by an older version or brought by a package (as text),
    // on either engine; also a value the rule of typed rates would refuse, since no one typed it.
    void untouchedRatesStoredAsTheyWere_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<QVariantList>("kursy"); // EU, GBP, CHF as they are put into the row
        QTest::addColumn<QStringList>("pokazane");
        for (const bool serwer : {false, true}) {
            const char *gdzie = serwer ? "server" : "file";
            QTest::addRow("%s, 4,273 / 5,1234 / 0,000001", gdzie)
                << serwer << QVariantList{4.273, 5.1234, 0.000001}
                << QStringList{"4,273", "5,1234", "0,000001"};
            QTest::addRow("%s, 4,123456 / 6 / 4,5", gdzie)
                << serwer << QVariantList{4.123456, 6.0, 4.5}
                << QStringList{"4,123456", "6,00", "4,50"};
            QTest::addRow("%s, texts of a package", gdzie)
                << serwer
                << QVariantList{QStringLiteral("4.273"), QStringLiteral("5.1234"),
                                QStringLiteral("12.5")}
                << QStringList{"4,273", "5,1234", "12,50"};
            QTest::addRow("%s, 1e-07 left by an older window", gdzie)
                << serwer << QVariantList{4.0, 1e-07, 4.0}
                << QStringList{"4,00", "0,0000001", "4,00"};
        }
    }
    // The rates are read back before opening, and after the save each is compared as a whole
    // QVariant, type included. A value converted on its way through the box, such as a package's
    // text turned into a number, fails. Opening once more checks that the stored values still read
    // back with the same text.
    void untouchedRatesStoredAsTheyWere()
    {
        QFETCH(bool, serwer);
        QFETCH(QVariantList, kursy);
        QFETCH(QStringList, pokazane);
        NA_SERWERZE(serwer, "kolvera_ustawienia_kursy");
        const QStringList kody{QStringLiteral("EU"), QStringLiteral("GBP"), QStringLiteral("CHF")};
        for (int i = 0; i < 3; ++i)
            QVERIFY(ustaw(kody[i], kursy[i]));
        QVERIFY(fx->wczytaj());
        QVariantList przed;
        for (const QString &kod : kody)
            przed << zapisane(kod);
        UstawieniaForm &f = fx->otworz();
        const QStringList widziane{pole(f, "XPText6"), pole(f, "XPText7"), pole(f, "XPText8")};
        wpisz(f, "XPText2", QStringLiteral("9"));
        zapisz();
        QCOMPARE(fx->host().messageTexts(), QStringList());
        QVERIFY(!f.isVisible());
        QCOMPARE(zapisane("DniPo").toInt(), 9);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(zapisane(kody[i]), przed[i]);
        QCOMPARE(widziane, pokazane);
        // Opened again, it shows them the same.
        QVERIFY(fx->wczytaj());
        UstawieniaForm &g = fx->otworz();
        QCOMPARE((QStringList{pole(g, "XPText6"), pole(g, "XPText7"), pole(g, "XPText8")}),
                 pokazane);
    }

    // A rate typed here is held to the rule the re-pricing holds a rate to, for "Zapisz" and for
    // "Przelicz" alike, before anything is stored: a text that is no number as the operator
    // writes one (an exponent) gets the box's message, a number the rule refuses what the rule
    // says; a rate it takes is stored as typed and shown so again, on either engine.
    void typedRatesHeldToTheRepricingsRule_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<bool>("przelicz"); // "Przelicz", else "Zapisz"
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("komunikat"); // empty: taken
        QTest::addColumn<QString>("pokazany");  // as the window shows it once stored
        const QString nieLiczba = QStringLiteral("Koszt GBP nie jest liczbą - Popraw!");
        const QString miejsca =
            QStringLiteral("Koszt GBP może mieć najwyżej 6 miejsc po przecinku - Popraw!");
        const QString zero = QStringLiteral("Koszt GBP musi być większy od zera - Popraw!");
        for (const bool przelicz : {false, true}) {
            const char *przycisk = przelicz ? "Przelicz" : "Zapisz";
            const std::pair<const char *, QString> odrzucone[] = {
                {"1e-07", nieLiczba}, {"1e3", nieLiczba},     {"1E3", nieLiczba},
                {"5,1e1", nieLiczba}, {"0,0000001", miejsca}, {"4,1234567", miejsca},
                {"0", zero},          {"-5", zero},           {"4,0000000000001", miejsca}};
            for (const auto &[tekst, komunikat] : odrzucone)
                QTest::addRow("%s, %s", przycisk, tekst)
                    << false << przelicz << QString::fromUtf8(tekst) << komunikat << QString();
            for (const bool serwer : {false, true}) {
                const char *gdzie = serwer ? "server" : "file";
                const std::pair<const char *, const char *> przyjete[] = {{"4,273", "4,273"},
                                                                          {"5,1234", "5,1234"},
                                                                          {"0,000001", "0,000001"},
                                                                          {"4,123456", "4,123456"},
                                                                          {"7,500000", "7,50"}};
                for (const auto &[tekst, pokazany] : przyjete)
                    QTest::addRow("%s, %s, %s", przycisk, gdzie, tekst)
                        << serwer << przelicz << QString::fromUtf8(tekst) << QString()
                        << QString::fromUtf8(pokazany);
            }
        }
    }
    // The text is typed with real key events after clear(), and the box is checked to hold every
    // character, so the refusal comes from the rule at the click, not from the box dropping keys.
    // On refusal DniPo stays 1 for both buttons, as XPText2 was changed but never stored.
    void typedRatesHeldToTheRepricingsRule()
    {
        QFETCH(bool, serwer);
        QFETCH(bool, przelicz);
        QFETCH(QString, tekst);
        QFETCH(QString, komunikat);
        QFETCH(QString, pokazany);
        NA_SERWERZE(serwer, "kolvera_ustawienia_kursy");
        const QVariant przed = zapisane("GBP");
        UstawieniaForm &f = fx->otworz();
        f.XPText7->clear();
        QTest::keyClicks(f.XPText7, tekst);
        QCOMPARE(f.XPText7->text(), tekst);
        zmienIZapisz(f, przelicz);
        if (!komunikat.isEmpty()) {
            QCOMPARE(fx->host().messageTexts(), QStringList{komunikat});
            QVERIFY(fx->host().beeps >= 1);
            QCOMPARE(fokus(), QStringLiteral("XPText7"));
            QVERIFY(f.isVisible());
            QCOMPARE(zapisane("GBP"), przed);
            QCOMPARE(zapisane("DniPo").toInt(), 1);
            return;
        }
        // An accepted rate gives "Przelicz" its one completion message with the window still open,
        // and "Zapisz" no message with the window closed.
        QCOMPARE(fx->host().messages.size(), przelicz ? 1 : 0);
        QCOMPARE(f.isVisible(), przelicz);
        // Stored as typed, as far as the engine's column holds it.
        const double kurs = QLocale().toDouble(tekst);
        // Compared at float precision, so the check holds on an engine column that keeps less than
        // a double.
        QCOMPARE(float(zapisane("GBP").toDouble()), float(kurs));
        QVERIFY(fx->wczytaj());
        UstawieniaForm &g = fx->otworz();
        QCOMPARE(pole(g, "XPText7"), pokazany);
        // Saved again untouched, it stays.
        const QVariant zapisany = zapisane("GBP");
        zapisz();
        QCOMPARE(fx->host().messageTexts(), QStringList());
        QCOMPARE(zapisane("GBP"), zapisany);
    }

    // Every one of the three rate boxes is weighed at "Zapisz": by the rule of typed rates, and
    // by the bound the re-pricing holds its rate to over the rows of its currency (a CHF country
    // added for the CHF box), each refusal with its box in focus and nothing stored.
    void everyRateBoxWeighed_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<QString>("pole");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("komunikat"); // how the message begins
        const std::pair<const char *, const char *> pola[] = {
            {"XPText6", "EU"}, {"XPText7", "GBP"}, {"XPText8", "CHF"}};
        for (const auto &[pole, kod] : pola) {
            QTest::addRow("%s, exponent", kod)
                << false << pole << kod << "1e3"
                << QStringLiteral("Koszt %1 nie jest liczbą - Popraw!").arg(QLatin1String(kod));
            QTest::addRow("%s, seven decimals", kod)
                << false << pole << kod << "4,1234567"
                << QStringLiteral("Koszt %1 może mieć najwyżej 6 miejsc po przecinku - Popraw!")
                       .arg(QLatin1String(kod));
            for (const bool serwer : {false, true})
                QTest::addRow("%s, %s, a fare past the bound", kod, serwer ? "server" : "file")
                    << serwer << pole << kod << "0,5"
                    << QStringLiteral("Kurs waluty %1 0,5 nie może zostać przyjęty: cena regionu")
                           .arg(QLatin1String(kod));
        }
    }
    // First-run countries have no CHF one, so Szwajcaria is added. The query then takes the lowest
    // ID with the box's currency, and the region Zurych with 131072 is put under it, so 0,5 trips
    // the bound for whichever box the row tests. wczytaj runs after the inserts, so the window
    // sees them.
    void everyRateBoxWeighed()
    {
        QFETCH(bool, serwer);
        QFETCH(QString, pole);
        QFETCH(QString, kod);
        QFETCH(QString, tekst);
        QFETCH(QString, komunikat);
        NA_SERWERZE(serwer, "kolvera_ustawienia_kursy");
        QVERIFY(core::insertRow(core::ConBaza(), QStringLiteral("TS_Kraj"),
                                {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
                                {QStringLiteral("Szwajcaria"), QStringLiteral("CHF")}) > 0);
        QSqlQuery q(core::ConBaza());
        QVERIFY(q.prepare(QStringLiteral("SELECT ID FROM TS_Kraj WHERE Waluta=? ORDER BY ID")));
        q.addBindValue(kod);
        QVERIFY(q.exec() && q.next());
        QVERIFY(core::insertRow(core::ConBaza(), QStringLiteral("TS_Region"),
                                {QStringLiteral("IDP"), QStringLiteral("Region"),
                                 QStringLiteral("Cena"), QStringLiteral("CenaZ")},
                                {q.value(0), QStringLiteral("Zurych"), 100, 131072}) > 0);
        QVERIFY(fx->wczytaj());
        const QVariant przed = zapisane(kod);
        UstawieniaForm &f = fx->otworz();
        wpisz(f, pole, tekst);
        wpisz(f, "XPText2", QStringLiteral("9"));
        zapisz();
        QCOMPARE(fx->host().messages.size(), 1);
        QVERIFY2(fx->host().messages.first().text.startsWith(komunikat),
                 qPrintable(fx->host().messages.first().text));
        QVERIFY(fx->host().beeps >= 1);
        QCOMPARE(fokus(), pole);
        QVERIFY(f.isVisible());
        QCOMPARE(zapisane(kod), przed);
        QCOMPARE(zapisane("DniPo").toInt(), 1);
    }

    // A rate typed in a box and stored ("Zapisz", "Przelicz") is the rate typed, as the engine
    // itself holds it, on either engine; one the rule refuses is refused naming the box and what
    // it must be, an empty box over a rate never set too, with nothing stored.
    void typedRateStoredExactlyOrRefusedNamingTheBox_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<bool>("przelicz"); // "Przelicz", else "Zapisz"
        QTest::addColumn<QString>("poleKursu");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<double>("kurs");       // stored, where taken
        QTest::addColumn<QString>("komunikat"); // empty: taken
        QTest::addColumn<QString>("pokazany");  // as the window shows it once stored
        struct Przypadek {
            const char *nazwa;
            int pole; // 0 EU, 1 GBP, 2 CHF
            const char *tekst;
            double kurs;
            const char *komunikat; // %1 the box's name
            const char *pokazany;
        };
        // The bound 1000000000 itself is taken and shown as "1000000000,00", while one millionth
        // above it is refused with its own message. The empty box counts as no number.
        const Przypadek przypadki[] = {
            {"16,000001", 0, "16,000001", 16.000001, "", "16,000001"},
            {"25,654321", 2, "25,654321", 25.654321, "", "25,654321"},
            {"the largest with six decimals", 1, "999999999,999999", 999999999.999999, "",
             "999999999,999999"},
            {"the bound", 1, "1000000000", 1e9, "", "1000000000,00"},
            {"empty over a rate never set", 0, "", 0, "%1 nie jest liczbą - Popraw!", ""},
            {"zero", 1, "0", 0, "%1 musi być większy od zera - Popraw!", ""},
            {"negative", 2, "-25,654321", 0, "%1 musi być większy od zera - Popraw!", ""},
            {"seven decimals", 2, "4,2730001", 0,
             "%1 może mieć najwyżej 6 miejsc po przecinku - Popraw!", ""},
            {"past the bound", 0, "1000000000,000001", 0,
             "%1 może wynosić najwyżej 1000000000 - Popraw!", ""},
            {"text", 1, "kurs", 0, "%1 nie jest liczbą - Popraw!", ""},
        };
        const char *pola[] = {"XPText6", "XPText7", "XPText8"};
        const char *kody[] = {"EU", "GBP", "CHF"};
        for (const bool serwer : {false, true}) {
            for (const bool przelicz : {false, true}) {
                for (const Przypadek &p : przypadki) {
                    const QString komunikat =
                        *p.komunikat ? QString::fromUtf8(p.komunikat)
                                           .arg(QStringLiteral("Koszt ") +
                                                QLatin1String(kody[p.pole]))
                                     : QString();
                    QTest::addRow("%s, %s, %s %s", serwer ? "server" : "file",
                                  przelicz ? "Przelicz" : "Zapisz", kody[p.pole], p.nazwa)
                        << serwer << przelicz << QString::fromLatin1(pola[p.pole])
                        << QString::fromLatin1(kody[p.pole]) << QString::fromUtf8(p.tekst)
                        << p.kurs << komunikat << QString::fromUtf8(p.pokazany);
                }
            }
        }
    }
    // The box's rate is set to null first, so the box opens empty, the empty case tests a rate
    // never set, and a refusal can be checked as the column still being null.
    void typedRateStoredExactlyOrRefusedNamingTheBox()
    {
        QFETCH(bool, serwer);
        QFETCH(bool, przelicz);
        QFETCH(QString, poleKursu);
        QFETCH(QString, kod);
        QFETCH(QString, tekst);
        QFETCH(double, kurs);
        QFETCH(QString, komunikat);
        QFETCH(QString, pokazany);
        NA_SERWERZE(serwer, "kolvera_ustawienia_kursy");
        // The rate of the box was never set.
        QVERIFY(ustaw(kod, QVariant(QMetaType(QMetaType::Double))));
        QVERIFY(fx->wczytaj());
        UstawieniaForm &f = fx->otworz();
        QCOMPARE(pole(f, poleKursu), QString());
        wpisz(f, poleKursu, tekst);
        zmienIZapisz(f, przelicz);
        if (!komunikat.isEmpty()) {
            QCOMPARE(fx->host().messageTexts(), QStringList{komunikat});
            QVERIFY(fx->host().beeps >= 1);
            QCOMPARE(fokus(), poleKursu);
            QVERIFY(f.isVisible());
            QVERIFY(zapisane(kod).isNull());
            QCOMPARE(zapisane("DniPo").toInt(), 1);
            return;
        }
        QCOMPARE(fx->host().messages.size(), przelicz ? 1 : 0);
        // The number the engine holds, and the engine's own decimal text of it, to the last bit
        // (QCOMPARE of doubles would forgive 1 000 000 000 for 999 999 999,999999).
        const auto dokladnie = [](double x) { return QString::number(x, 'g', 17); };
        QCOMPARE(dokladnie(zapisane(kod).toDouble()), dokladnie(kurs));
        // zapisane is given a SQL expression instead of a column name, so the engine's own VARCHAR
        // text of the stored value is read and parsed back. This checks the value as the engine
        // holds it, not only as the driver hands it over.
        QCOMPARE(dokladnie(zapisane(QStringLiteral("CAST(%1 AS VARCHAR(40))").arg(kod))
                               .toString()
                               .toDouble()),
                 dokladnie(kurs));
        // Shown so again, and kept by a save of another setting.
        if (f.isVisible())
            f.close();
        QVERIFY(fx->wczytaj());
        UstawieniaForm &g = fx->otworz();
        QCOMPARE(pole(g, poleKursu), pokazany);
        wpisz(g, "XPText2", QStringLiteral("7"));
        zapisz();
        QCOMPARE(fx->host().messageTexts(), QStringList());
        QCOMPARE(zapisane("DniPo").toInt(), 7);
        QCOMPARE(dokladnie(zapisane(kod).toDouble()), dokladnie(kurs));
    }

    // A rate an older version kept in a server's 4-byte column is shown after the upgrade that
    // widened the column as it was shown before (the shortest decimal of the 4-byte number), and
    // the column holds that decimal; never the 8-byte number the 4 bytes are exactly
    // ("1234,567871" of a rate shown as "1234,5679"). A file's column has always held 8 bytes:
    // its rates are shown as typed, before the upgrade and after it.
    void rateWidenedByTheUpgradeShownAsBefore_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<QString>("tekst");     // as typed under the older version
        QTest::addColumn<QString>("pokazany");  // in the box, before the upgrade and after it
        QTest::addColumn<QString>("zapisany");  // the engine's decimal text of the number held
        const struct {
            const char *tekst, *serwer, *serwerLiczba, *plik, *plikLiczba;
        } przypadki[] = {
            {"1234,567891", "1234,5679", "1234.5679", "1234,567891", "1234.567891"},
            {"0,1", "0,10", "0.1", "0,10", "0.1"},
            {"4,2345", "4,2345", "4.2345", "4,2345", "4.2345"},
            {"16,000001", "16,000002", "16.000002", "16,000001", "16.000001"},
            {"25,654321", "25,654322", "25.654322", "25,654321", "25.654321"},
            {"4,2730001", "4,2730002", "4.2730002", "4,2730001", "4.2730001"},
        };
        for (const auto &p : przypadki) {
            QTest::addRow("server, %s", p.tekst)
                << true << QString::fromLatin1(p.tekst) << QString::fromLatin1(p.serwer)
                << QString::fromLatin1(p.serwerLiczba);
            QTest::addRow("file, %s", p.tekst)
                << false << QString::fromLatin1(p.tekst) << QString::fromLatin1(p.plik)
                << QString::fromLatin1(p.plikLiczba);
        }
    }
    // kursWpisany turns the text into a number as the typed-rate rule reads it, so the stored
    // value is what a save under the older version would have put in. The first window is
    // destroyed before the upgrade runs, so no open window still shows the old value.
    void rateWidenedByTheUpgradeShownAsBefore()
    {
        QFETCH(bool, serwer);
        QFETCH(QString, tekst);
        QFETCH(QString, pokazany);
        QFETCH(QString, zapisany);
        NA_SERWERZE(serwer, "kolvera_ustawienia_kurs_poszerzony");
        // The older version's column; a file's was the same 8 bytes then.
        if (serwer)
            QVERIFY(wykonaj(QStringLiteral("ALTER TABLE TS_Ustawienia ALTER COLUMN EU TYPE real")));
        QVERIFY(ustaw(QStringLiteral("EU"), dictionaries::kursWpisany(tekst).kurs));
        QVERIFY(fx->wczytaj());
        QCOMPARE(pole(fx->otworz(), QStringLiteral("XPText6")), pokazany);
        fx->form.reset();

        // The next start of this version.
        QVERIFY(ustaw(QStringLiteral("Wersja"), QVariant(QMetaType(QMetaType::QString))));
        // Wersja was emptied just before, so UpgradeBaza takes the database as one left by an
        // older version. The test then expects WynikOK -1 and no message. Loading again must show
        // the same text, and on the server the column must now be double precision.
        core::UpgradeBaza();
        QCOMPARE(core::state().WynikOK, -1);
        QCOMPARE(fx->host().messageTexts(), QStringList());
        QVERIFY(fx->wczytaj());
        QCOMPARE(pole(fx->otworz(), QStringLiteral("XPText6")), pokazany);
        QCOMPARE(zapisane(QStringLiteral("CAST(EU AS VARCHAR(40))")).toString(), zapisany);
        if (serwer)
            QCOMPARE(zapisane(QStringLiteral("(SELECT data_type FROM information_schema.columns "
                                             "WHERE table_name='ts_ustawienia' AND "
                                             "column_name='eu')"))
                         .toString(),
                     QStringLiteral("double precision"));
    }

    // "Przelicz" is pressed with Return on the focused button rather than a click. The zero is
    // refused with focus on the GBP box, and the stored GBP keeps its default 6.
    void przeliczRefusesARateOfZero()
    {
        UstawieniaForm &f = fx->otworz();
        wpisz(f, "XPText7", QStringLiteral("0"));
        f.XPButton10->setFocus();
        QTest::keyClick(f.XPButton10, Qt::Key_Return);
        // A zero rate is a number, so the message says what is wrong with it.
        QCOMPARE(fx->host().messageTexts(),
                 QStringList{QStringLiteral("Koszt GBP musi być większy od zera - Popraw!")});
        QCOMPARE(fokus(), QStringLiteral("XPText7"));
        QCOMPARE(zapisane("GBP").toDouble(), 6.0);
    }

    void changeOfTheDatabaseType_data()
    {
        QTest::addColumn<bool>("tak");
        QTest::newRow("TAK") << true;
        QTest::newRow("NIE") << false;
    }
    // TypBazy is set to "1" in the "Baza" settings before the window opens. Pressing XPButton2
    // asks for a restart and sets TypBazy to "0" whatever the answer. Only "TAK" starts the
    // program again with "/updaterestart" and this process's id, and ends it. The launcher is
    // handed over by std::move, so the raw pointer kept stays usable only while core holds that
    // launcher.
    void changeOfTheDatabaseType()
    {
        QFETCH(bool, tak);
        core::writeSetting(QStringLiteral("Baza"), QStringLiteral("TypBazy"), QStringLiteral("1"));
        auto launcher = std::make_unique<ZapisanyStart>();
        ZapisanyStart *start = launcher.get();
        core::setProcessLauncher(std::move(launcher));
        UstawieniaForm &f = fx->otworz();
        if (tak)
            fx->host().answerYes();
        else
            fx->host().answerNo();
        f.XPButton2->setFocus();
        QTest::keyClick(f.XPButton2, Qt::Key_Return);
        QCOMPARE(fx->host().messageTexts(),
                 QStringList{QStringLiteral("Aby zakończyć działanie opcji, konieczne jest ponowne "
                                            "uruchomienie programu.\r\rCzy wykonać restart "
                                            "programu teraz?")});
        QCOMPARE(core::readSetting(QStringLiteral("Baza"), QStringLiteral("TypBazy")).toString(),
                 QStringLiteral("0"));
        QCOMPARE(start->starts, tak ? 1 : 0);
        QCOMPARE(fx->konce, tak ? 1 : 0);
        if (tak)
            QCOMPARE(start->arguments,
                     (QStringList{QStringLiteral("/updaterestart"),
                                  QString::number(QCoreApplication::applicationPid())}));
    }

    // The message hook runs while the archive's completion message is shown and records whether
    // the window was disabled then. The window must be disabled during the archive and enabled
    // again afterwards, stay open, and a matching copy file must appear in the test environment's
    // directory.
    void archiveFromTheWindow()
    {
        UstawieniaForm &f = fx->otworz();
        bool wylaczone = false;
        fx->host().onMessage = [&](const core::MessageRequest &) { wylaczone = !f.isEnabled(); };
        QTest::mouseClick(f.XPButton4, Qt::LeftButton);
        QVERIFY(wylaczone);
        QVERIFY(f.isEnabled());
        QVERIFY(f.isVisible());
        QCOMPARE(fx->host().messageTexts(), QStringList{QStringLiteral("Archiwizacja zakończona.")});
        QVERIFY(!QDir(fx->env.dir())
                     .entryList({QStringLiteral("Kopia_Kolvera_*.db")}, QDir::Files)
                     .isEmpty());
    }

    // The server database is prepared in order: open it, upgrade it to the current columns, fill
    // the defaults, set the page order, and only then load the settings. wczytaj before ustaw
    // would show the default order. The save must write the headings, amounts and order, and store
    // the typed password only as its hash, leaving Password null.
    void saveOnTheServerDatabase()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        fx.reset();
        fx = std::make_unique<Fixture>();
        QVERIFY(fx->env.useServerDatabase(QStringLiteral("kolvera_ustawienia")));
        core::OpenBaza(0);
        QCOMPARE(core::state().WynikOK, -1);
        core::UpgradeBaza();
        core::UstawDomyslne();
        for (int k = 1; k <= 4; ++k)
            QVERIFY(ustaw(QStringLiteral("Nr%1").arg(k), QList<int>{2, 3, 1, 4}.at(k - 1)));
        QVERIFY(fx->wczytaj());
        UstawieniaForm &f = fx->otworz();
        QCOMPARE(pole(f, "XPText6"), QStringLiteral("4,00"));
        QCOMPARE(pokazane(f), (QStringList{"3", "1", "2", "4"}));
        wpisz(f, "XPText13(2)", QStringLiteral("Powrót z Niemiec"));
        wpisz(f, "XPText13(6)", QStringLiteral("Z auta: "));
        wpisz(f, "XPText1", QStringLiteral("2,5"));
        wpisz(f, "XPText17", QStringLiteral("2,5"));
        wpisz(f, "XPText6", QStringLiteral("4,50"));
        wpisz(f, "XPText2", QStringLiteral("2"));
        f.XPCheck5->setChecked(false);
        f.XPText9->setFocus();
        QTest::keyClicks(f.XPText9, QStringLiteral("Tajne"));
        zapisz();
        QVERIFY(fx->host().messages.isEmpty());
        QVERIFY(!f.isVisible());
        QCOMPARE(zapisane("Ng3").toString(), QStringLiteral("Powrót z Niemiec"));
        QCOMPARE(zapisane("Przes2").toString(), QStringLiteral("Z auta: "));
        QCOMPARE(zapisane("MasaP").toDouble(), 2.5);
        QCOMPARE(zapisane("P2P").toInt(), 2);
        QCOMPARE(zapisane("EU").toDouble(), 4.5);
        QCOMPARE(zapisane("DniPo").toInt(), 2);
        QCOMPARE(zapisane("Z2P").toInt(), 0);
        QCOMPARE(numery(), (QList<int>{2, 3, 1, 4}));
        QVERIFY(zapisane("Password").isNull());
        // The password asked in a new run.
        core::state().OpcjeOdblokowane = false;
        fx->host().passwordAnswers.enqueue(QStringLiteral("Tajne"));
        QVERIFY(core::SprawdzHasloOpcji());
        QCOMPARE(fx->host().passwordRequests, 1);
    }
};

// QTEST_MAIN builds the application object and runs every private slot with its data rows. The moc
// include is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(UstawieniaFormTest)
#include "tst_ustawieniaform.moc"
