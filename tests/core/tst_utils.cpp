/*
 * Tests the helpers of core/Utils: field validators, the file picker's returned path, file lookup
 * with wildcards, waiting, selecting a box's text, QVariant max and min, copying combo items,
 * keeping digits and collapsing spaces. init() calls resetState() before every test, while
 * initTestCase() sets the Polish locale and fills one temporary folder that every fileExists row
 * reads. Validators and the file picker run under a ScopedScriptedHost, whose recorded messages,
 * beeps and file requests the tests then check, along with where the focus ends up.
 */
#include "ScriptedDialogHost.h"

#include "core/CoreState.h"
#include "core/Utils.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace core;

namespace
{

// A window with two boxes, the second holding the focus, so that a validator's move of the
// focus to the first one can be seen.
struct Formularz {
    // Owns both boxes through the layout built in the constructor.
    QWidget okno;
    // The box every validator row checks.
    QLineEdit *pole;
    // Holds the focus at the start, so a passing check can be seen leaving the focus here.
    QLineEdit *inne;

    Formularz()
    {
        auto *l = new QVBoxLayout(&okno);
        pole = new QLineEdit;
        inne = new QLineEdit;
        l->addWidget(pole);
        l->addWidget(inne);
        // Shown and activated first, because QApplication::focusWidget reports only the active
        // window's focus; validators() waits for activation before it compares.
        okno.show();
        okno.activateWindow();
        inne->setFocus();
    }
};

// Writes one byte so each name is a real, non-empty file; a failed QVERIFY here returns only from
// this helper, not from the test that called it.
void zapisz(const QString &sciezka)
{
    QFile f(sciezka);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

class TestUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { resetState(); }

    void validators_data();
    void validators();
    void validatorReadsComboText();
    void wskazPlik_data();
    void wskazPlik();
    void fileExists_data();
    void fileExists();
    void czekaj();
    void zaznacz();
    void maxMin_data();
    void maxMin();
    void kopiujCombo();
    void tylkoCyfry_data();
    void tylkoCyfry();
    void usunSpacje_data();
    void usunSpacje();

private:
    QTemporaryDir m_katalog;
};

void TestUtils::initTestCase()
{
    // With the Polish locale, "12,50" parses as a number and "12.5" does not, as the number rows
    // expect.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QVERIFY(m_katalog.isValid());
    const QString k = m_katalog.path();
    zapisz(k + "/baza.db");
    zapisz(k + "/.ukryta.db");
    zapisz(k + "/notatka.txt");
    // Brackets in a real name, so the lookup must not read them as a wildcard character class.
    zapisz(k + "/a[1].txt");
    QVERIFY(QDir(k).mkdir("Folder"));
    // A folder whose name matches "*.db", so the wildcard row must find only regular files.
    QVERIFY(QDir(k).mkdir("Kopie.db"));
}

// The column rodzaj picks the validator: "text", "number", or any other value for the date check.
void TestUtils::validators_data()
{
    QTest::addColumn<QString>("rodzaj");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");

    // A lone blank passes CheckText, while only the empty string fails.
    QTest::newRow("text: one blank") << "text"
                                     << " " << true;
    QTest::newRow("text: empty") << "text"
                                 << "" << false;
    QTest::newRow("text: word") << "text"
                                << "Kraków" << true;

    QTest::newRow("number: digits") << "number"
                                    << "123" << true;
    QTest::newRow("number: decimal comma") << "number"
                                           << "12,50" << true;
    QTest::newRow("number: negative") << "number"
                                      << "-3" << true;
    QTest::newRow("number: blanks around") << "number"
                                           << " 7 " << true;
    QTest::newRow("number: decimal point is not Polish") << "number"
                                                         << "12.5" << false;
    QTest::newRow("number: letters") << "number"
                                     << "abc" << false;
    QTest::newRow("number: empty") << "number"
                                   << "" << false;
    QTest::newRow("number: digits and letters") << "number"
                                                << "12zł" << false;
    // Not a number of any box: a fare of "inf" would be stored as nothing anyone typed.
    QTest::newRow("number: infinity") << "number"
                                      << "inf" << false;
    // Infinities, NaN and overflowing exponents must all fail, though a double parser could read
    // them.
    QTest::newRow("number: negative infinity") << "number"
                                               << "-inf" << false;
    QTest::newRow("number: not a number") << "number"
                                          << "nan" << false;
    QTest::newRow("number: too large for a double") << "number"
                                                    << "1e999" << false;

    // Accepted are yyyy-m-d with or without zeros, d.m.yyyy, a time alone, and date plus time; a
    // bare number such as "12" is rejected.
    QTest::newRow("date: yyyy-mm-dd") << "date"
                                      << "2024-01-15" << true;
    QTest::newRow("date: short month and day") << "date"
                                               << "2024-1-5" << true;
    QTest::newRow("date: no such day") << "date"
                                       << "2024-02-30" << false;
    QTest::newRow("date: Polish short") << "date"
                                        << "15.01.2024" << true;
    QTest::newRow("date: Polish without zeros") << "date"
                                                << "5.1.2024" << true;
    QTest::newRow("date: time") << "date"
                                << "12:30" << true;
    QTest::newRow("date: date and time") << "date"
                                         << "2024-01-15 12:30" << true;
    QTest::newRow("date: bad time") << "date"
                                    << "25:70" << false;
    QTest::newRow("date: letters") << "date"
                                   << "jutro" << false;
    QTest::newRow("date: empty") << "date"
                                 << "" << false;
    QTest::newRow("date: number only") << "date"
                                       << "12" << false;
}

void TestUtils::validators()
{
    QFETCH(QString, rodzaj);
    QFETCH(QString, text);
    QFETCH(bool, ok);

    ScopedScriptedHost host;
    Formularz f;
    // Without waiting for activation, the focus comparisons below would not show what the
    // validator did.
    QVERIFY(QTest::qWaitForWindowActive(&f.okno));
    QCOMPARE(QApplication::focusWidget(), f.inne);
    f.pole->setText(text);
    const QString message = QStringLiteral("Pole nie jest poprawne - Popraw!");

    bool wynik = false;
    // Any rodzaj other than "text" or "number" goes to CheckDate.
    if (rodzaj == "text")
        wynik = CheckText(f.pole, message);
    else if (rodzaj == "number")
        wynik = CheckNumber(f.pole, message);
    else
        wynik = CheckDate(f.pole, message);
    QCOMPARE(wynik, ok);

    // A passing check must stay silent: no message, no beep, focus untouched.
    if (ok) {
        QCOMPARE(host->messages.size(), 0);
        QCOMPARE(host->beeps, 0);
        QCOMPARE(QApplication::focusWidget(), f.inne);
        return;
    }
    // The validator's own beep, then the message's.
    QCOMPARE(host->beeps, 2);
    // Exactly one message request, carrying precisely the fields compared below.
    QCOMPARE(host->messages.size(), 1);
    const MessageRequest &m = host->messages.first();
    QCOMPARE(m.text, message);
    QCOMPARE(m.alignment, 2);
    QCOMPARE(m.icon, 16);
    QCOMPARE(m.caption, QStringLiteral("UWAGA !!!"));
    QVERIFY(!m.question);
    QVERIFY(!m.smallFont);
    QCOMPARE(m.backColor, 0u);
    QVERIFY(!m.showCheck);
    // A failing check moves the focus onto the field it rejected.
    QCOMPARE(QApplication::focusWidget(), f.pole);
}

// Validators also read an editable QComboBox's edit text, and a null widget counts as a failure
// with its own message: the date passes silently, the empty text and the null field each add one,
// so two in all.
void TestUtils::validatorReadsComboText()
{
    ScopedScriptedHost host;
    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("2024-03-01"));
    QVERIFY(CheckDate(&combo, QStringLiteral("Data - Popraw!")));
    combo.setEditText(QString());
    QVERIFY(!CheckText(&combo, QStringLiteral("Nazwa - Popraw!")));
    QVERIFY(!CheckText(nullptr, QStringLiteral("Brak pola - Popraw!")));
    QCOMPARE(host->messages.size(), 2);
}

void TestUtils::wskazPlik_data()
{
    // An empty list queues no answer, which the host treats as a cancel.
    QTest::addColumn<QStringList>("odpowiedzi"); // empty list: cancelled
    QTest::addColumn<QString>("wynik");
    // A cancel empties ZwrotnyTekst instead of keeping the old path set below.
    QTest::newRow("cancelled") << QStringList{} << "";
    QTest::newRow("chosen") << QStringList{"/dane/Kopia.db"} << "/dane/Kopia.db";
    // Only NULs at the end are cut; one inside the path is kept.
    QTest::newRow("trailing NULs")
        << QStringList{QString("/dane/a.db") + QChar(0) + QChar(0)} << "/dane/a.db";
    QTest::newRow("NUL inside stays")
        << QStringList{QString("/da") + QChar(0) + "ne"} << QString("/da") + QChar(0) + "ne";
}

void TestUtils::wskazPlik()
{
    QFETCH(QStringList, odpowiedzi);
    QFETCH(QString, wynik);

    ScopedScriptedHost host;
    for (const QString &o : odpowiedzi)
        host->fileAnswers.enqueue(o);
    // A stale path is preset so that a cancel leaving it unchanged would fail the comparison.
    state().ZwrotnyTekst = QStringLiteral("/stara/sciezka.db");
    state().DialogPliku.title = QStringLiteral("Wskaż plik kopii");
    state().DialogPliku.filters = {{QStringLiteral("Baza danych"), QStringLiteral("*.db")}};

    WskazPlik();

    QCOMPARE(state().ZwrotnyTekst, wynik);
    // One request per call, with the title and filter list taken from state().DialogPliku.
    QCOMPARE(host->fileRequests.size(), 1);
    QCOMPARE(host->fileRequests.first().title, QStringLiteral("Wskaż plik kopii"));
    QCOMPARE(host->fileRequests.first().filters.size(), 1);
}

void TestUtils::fileExists_data()
{
    QTest::addColumn<QString>("sciezka"); // relative to the test folder; "" stays empty
    QTest::addColumn<int>("wynik");
    // Found files give a nonzero value and misses give 0; the expected values are those stated for
    // each row.
    QTest::newRow("file") << "baza.db" << 7;
    QTest::newRow("missing") << "brak.db" << 0;
    QTest::newRow("folder") << "Folder" << 0;
    QTest::newRow("folder with slash") << "Folder/" << 0;
    QTest::newRow("hidden file") << ".ukryta.db" << 0;
    // The wildcard matches baza.db only: the hidden file and the folder Kopie.db are both skipped.
    QTest::newRow("wildcard") << "*.db" << 7; // not the hidden file, not the folder Kopie.db
    QTest::newRow("question mark") << "b?za.db" << 7;
    QTest::newRow("wildcard, nothing") << "*.xyz" << 0;
    QTest::newRow("wildcard on a folder only") << "Fold*" << 0;
    QTest::newRow("brackets are plain") << "a[1].txt" << 8;
    QTest::newRow("brackets with wildcard") << "a[1]*" << 8;
    QTest::newRow("empty") << "" << 0;
}

void TestUtils::fileExists()
{
    QFETCH(QString, sciezka);
    QFETCH(int, wynik);
    // The empty row passes a truly empty path rather than one that names the folder itself.
    const QString pelna = sciezka.isEmpty() ? QString() : m_katalog.filePath(sciezka);
    QCOMPARE(FileExists(pelna), wynik);
}

void TestUtils::czekaj()
{
    // Only the lower bound is the machine's own: a loaded machine may take far longer to come
    // back, so the upper bounds only catch a wait that does not end (a count that never reaches
    // its end, a negative time taken as a huge one).
    QElapsedTimer t;
    t.start();
    // A zero or negative wait must return at once.
    Czekaj(0);
    Czekaj(-5);
    QVERIFY(t.elapsed() < 10000);

    t.restart();
    Czekaj(60);
    // The only bound that must hold on any machine: at least the 60 ms asked for.
    QVERIFY(t.elapsed() >= 60);
    QVERIFY(t.elapsed() < 10000);
}

void TestUtils::zaznacz()
{
    QLineEdit e(QStringLiteral("Kowalski"));
    // The cursor is placed mid-text to show that Zaznacz selects everything from position 0, not
    // from the cursor.
    e.setCursorPosition(3);
    Zaznacz(&e);
    QCOMPARE(e.selectedText(), QStringLiteral("Kowalski"));
    QCOMPARE(e.selectionStart(), 0);

    QLineEdit pusty;
    // An empty box must not fail; it simply ends with nothing selected.
    Zaznacz(&pusty);
    QVERIFY(!pusty.hasSelectedText());
}

void TestUtils::maxMin_data()
{
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<QVariant>("max");
    QTest::addColumn<QVariant>("min");
    QTest::newRow("2 and 5") << QVariant(2) << QVariant(5) << QVariant(5) << QVariant(2);
    QTest::newRow("5 and 2") << QVariant(5) << QVariant(2) << QVariant(5) << QVariant(2);
    // The result keeps its argument's own type: max of 2.5 and 3 is the int 3, not 3.0.
    QTest::newRow("mixed number types")
        << QVariant(2.5) << QVariant(3) << QVariant(3) << QVariant(2.5);
    QTest::newRow("numbers by value, not text")
        << QVariant(10) << QVariant(9) << QVariant(10) << QVariant(9);
    // A number against numeric text is compared by value, 10 over "9", and the text comes back
    // still as text.
    QTest::newRow("number and numeric text")
        << QVariant(10) << QVariant(QString("9")) << QVariant(10) << QVariant(QString("9"));
    // Two texts are compared as text, so "9" sorts after "10".
    QTest::newRow("texts as texts") << QVariant(QString("10")) << QVariant(QString("9"))
                                    << QVariant(QString("9")) << QVariant(QString("10"));
    QTest::newRow("negative") << QVariant(-1) << QVariant(-7) << QVariant(-1) << QVariant(-7);
}

void TestUtils::maxMin()
{
    QFETCH(QVariant, a);
    QFETCH(QVariant, b);
    QFETCH(QVariant, max);
    QFETCH(QVariant, min);
    const QVariant mx = MaxV(a, b);
    const QVariant mn = MinV(a, b);
    // Comparing typeId first catches a result that equals the expected value only after
    // conversion.
    QCOMPARE(mx.typeId(), max.typeId());
    QCOMPARE(mx, max);
    QCOMPARE(mn.typeId(), min.typeId());
    QCOMPARE(mn, min);
}

void TestUtils::kopiujCombo()
{
    QComboBox zrodlo;
    zrodlo.addItems({QStringLiteral("WA 1234"), QStringLiteral("KR 555"), QStringLiteral("GD 7")});
    // Item data is set on the source, but only the texts are checked in the copy.
    zrodlo.setItemData(0, 17);

    QComboBox cel;
    // The old item must be gone afterwards: copying replaces the target's items rather than
    // appending to them.
    cel.addItems({QStringLiteral("stary")});
    KopiujCombo(&cel, &zrodlo);
    QCOMPARE(cel.count(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(cel.itemText(i), zrodlo.itemText(i));

    QListWidget lista;
    lista.addItem(QStringLiteral("stary"));
    // A QListWidget works as a target too, filled in the source's order.
    KopiujCombo(&lista, &zrodlo);
    QCOMPARE(lista.count(), 3);
    QCOMPARE(lista.item(2)->text(), QStringLiteral("GD 7"));

    QComboBox pusty;
    // An empty source clears either kind of target.
    KopiujCombo(&cel, &pusty);
    QCOMPARE(cel.count(), 0);
    KopiujCombo(&lista, &pusty);
    QCOMPARE(lista.count(), 0);
}

void TestUtils::tylkoCyfry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("wynik");
    QTest::newRow("phone") << "+48 601-234-567"
                           << "48601234567";
    QTest::newRow("no digits") << "brak numeru"
                               << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("mixed") << "1a2b3(4)"
                           << "1234";
    // Only ASCII 0 to 9 are kept; the Arabic-Indic digit U+0663 is dropped.
    QTest::newRow("non-ASCII digits dropped") << QString("12") + QChar(0x0663) << "12";
}

void TestUtils::tylkoCyfry()
{
    QFETCH(QString, text);
    QFETCH(QString, wynik);
    QCOMPARE(TylkoCyfry(text), wynik);
}

void TestUtils::usunSpacje_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("wynik");
    // Runs of spaces collapse to one, and spaces at both ends are trimmed.
    QTest::newRow("runs and ends") << "  Jan    Maria Nowak  Kowalska "
                                   << "Jan Maria Nowak Kowalska";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blanks only") << "     "
                                 << "";
    QTest::newRow("one word") << "Jan"
                              << "Jan";
    // Only the space character is touched: the double tab and the trailing tab stay.
    QTest::newRow("tabs stay") << " a\t\tb  c\t"
                               << "a\t\tb c\t";
    // The space before the newline stays, and the two after it become one.
    QTest::newRow("newline stays") << "a \n  b"
                                   << "a \n b";
}

void TestUtils::usunSpacje()
{
    QFETCH(QString, text);
    QFETCH(QString, wynik);
    QCOMPARE(UsunSpacje(text), wynik);
}

// QTEST_MAIN creates the application object that the widget tests need.
QTEST_MAIN(TestUtils)
#include "tst_utils.moc"
