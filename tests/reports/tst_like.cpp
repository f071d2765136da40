// The pattern matcher of the search boxes and the table clipboard text.

#include "TestEnvironment.h"

#include "reports/Like.h"
#include "reports/Schowek.h"
#include "reports/SiatkaRaportu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

using namespace reports;

// Checks the pattern matcher Like, the row search pierwszyPasujacy over one model column, and the
// clipboard text that kopiujDoSchowka produces together with its confirmation message.
class TestLike : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a text, a pattern and whether the whole text must match. The cases cover:
    // letter case counts, '?' is exactly one character, '#' is one digit, a bracket lists or
    // ranges characters (with '!' negating it), an unclosed bracket matches nothing, and '%'
    // stands for itself.
    void like_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("wzorzec");
        QTest::addColumn<bool>("pasuje");
        QTest::newRow("star any run") << "Kowalski Jan" << "*wal*" << true;
        QTest::newRow("star none") << "Kowalski" << "Kowalski*" << true;
        QTest::newRow("whole text must match") << "Kowalski" << "Kowal" << false;
        // A lone star accepts the empty text, and so do two stars in a row.
        QTest::newRow("star alone, empty text") << "" << "*" << true;
        QTest::newRow("stars around empty") << "" << "**" << true;
        QTest::newRow("question one char") << "Ala" << "A?a" << true;
        QTest::newRow("question not none") << "Aa" << "A?a" << false;
        QTest::newRow("lone question in star") << " " << "*?*" << true;
        QTest::newRow("lone question, empty cell") << "" << "*?*" << false;
        QTest::newRow("hash digit") << "Firma 7" << "*#*" << true;
        QTest::newRow("hash not letter") << "Firma" << "*#*" << false;
        QTest::newRow("range a-z") << "x" << "[a-z]" << true;
        QTest::newRow("range a-z capital") << "X" << "[a-z]" << false;
        QTest::newRow("negated digits") << "a" << "[!0-9]" << true;
        QTest::newRow("negated digits, digit") << "5" << "[!0-9]" << false;
        QTest::newRow("list of chars") << "b" << "[abc]" << true;
        QTest::newRow("dash last is itself") << "-" << "[a-]" << true;
        // The unclosed bracket fails even though the text contains that bracket literally, so the
        // whole pattern is rejected rather than read as literal text.
        QTest::newRow("unclosed bracket") << "[abc" << "*[abc*" << false;
        QTest::newRow("unclosed bracket, plain") << "a" << "[a" << false;
        QTest::newRow("reversed range") << "b" << "[z-a]" << false;
        QTest::newRow("closing bracket alone") << "a]" << "a]" << true;
        QTest::newRow("case counts") << "kowalski" << "Kowal*" << false;
        QTest::newRow("case counts 2") << "Kowalski" << "*KOWAL*" << false;
        QTest::newRow("polish letter") << "Łukasz" << "Ł*" << true;
        QTest::newRow("polish lower does not find capital") << "Łukasz" << "ł*" << false;
        QTest::newRow("polish not in a-z") << "ą" << "[a-z]" << false;
        // Ranges compare character codes: ć falls between ą and ż, while ą falls outside a-z.
        QTest::newRow("polish range by code") << "ć" << "[ą-ż]" << true;
        // The first "ab" of "abcabd" is followed by c, so the star must give up that start and
        // retry two characters later.
        QTest::newRow("backtracking") << "abcabd" << "*abd" << true;
        QTest::newRow("empty pattern, empty text") << "" << "" << true;
        QTest::newRow("empty pattern, text") << "a" << "" << false;
        QTest::newRow("bang outside brackets") << "!" << "!" << true;
        QTest::newRow("percent is itself") << "100%" << "*%" << true;
        QTest::newRow("percent not a wildcard") << "100" << "1%" << false;
    }
    // Runs each row of like_data through Like.
    void like()
    {
        QFETCH(QString, tekst);
        QFETCH(QString, wzorzec);
        QFETCH(bool, pasuje);
        QCOMPARE(Like(tekst, wzorzec), pasuje);
    }

    // The search wraps the typed text in stars: "#" finds the digit in "Nowicki 2", and "?" skips
    // the empty cell of row 0. The fourth argument starts the search at that row, and column 1
    // searches the second cell of each row.
    void pierwszyWiersz()
    {
        ModelRaportu m(2);
        m.ustaw({{{"", "x"}, false},
                 {{"Nowak Jan", "a"}, true},
                 {{"Nowicki 2", "b"}, false},
                 {{"Łata Ewa", "c"}, false}});
        // An empty search text accepts the empty cell of row 0.
        QCOMPARE(pierwszyPasujacy(m, 0, ""), 0);     // an empty text matches row 0
        QCOMPARE(pierwszyPasujacy(m, 0, "?"), 1);    // the first non-empty name
        QCOMPARE(pierwszyPasujacy(m, 0, "#"), 2);
        QCOMPARE(pierwszyPasujacy(m, 0, "Now"), 1);
        QCOMPARE(pierwszyPasujacy(m, 0, "now"), -1); // case counts
        QCOMPARE(pierwszyPasujacy(m, 0, "Ł"), 3);
        // An unclosed bracket is no valid pattern, so no row matches and the result is -1.
        QCOMPARE(pierwszyPasujacy(m, 0, "[N"), -1);  // no valid pattern
        QCOMPARE(pierwszyPasujacy(m, 0, "Now", 2), 2);
        QCOMPARE(pierwszyPasujacy(m, 1, "c"), 3);
    }

    // Every cell is followed by a tab and every row by CR LF, including the last cell and the last
    // row. Tabs and line breaks inside cells are copied unchanged. Titles, when set, form the
    // first line, and no titles with no rows give an empty clipboard.
    void schowek_data()
    {
        QTest::addColumn<QStringList>("tytuly");
        QTest::addColumn<QList<QStringList>>("wiersze");
        QTest::addColumn<QByteArray>("oczekiwany");
        QTest::newRow("each cell then a tab, each row then CR LF")
            << QStringList() << QList<QStringList>{{"a", "b", "c"}, {"d", "e", "f"}}
            << QByteArray("a\tb\tc\t\r\nd\te\tf\t\r\n");
        QTest::newRow("empty column and a tab in a cell")
            << QStringList() << QList<QStringList>{{"x\ty", "", "z"}, {"", "", ""}}
            << QByteArray("x\ty\t\tz\t\r\n\t\t\t\r\n");
        QTest::newRow("line break in a cell kept")
            << QStringList() << QList<QStringList>{{"a\r\nb", "c", ""}}
            << QByteArray("a\r\nb\tc\t\t\r\n");
        QTest::newRow("title line of the category report")
            << QStringList{"Lp", "Nazwisko i imię", "Telefon", "Telefon"}
            << QList<QStringList>{{"1", "Żak ", "+48", ""}}
            << QByteArray("Lp\tNazwisko i imi\xc4\x99\tTelefon\tTelefon\t\r\n1\t\xc5\xbb"
                          "ak \t+48\t\t\r\n");
        QTest::newRow("title line of the register, no data")
            << QStringList{"Lp", "Data", "Nazwisko i imię", "Telefon", "Kwota", "Auto", "Uwagi"}
            << QList<QStringList>{}
            << QByteArray("Lp\tData\tNazwisko i imi\xc4\x99\tTelefon\tKwota\tAuto\tUwagi\t\r\n");
        QTest::newRow("no rows, no titles") << QStringList() << QList<QStringList>{}
                                            << QByteArray();
    }
    void schowek()
    {
        QFETCH(QStringList, tytuly);
        QFETCH(QList<QStringList>, wiersze);
        QFETCH(QByteArray, oczekiwany);
        TestEnvironment env;
        // The model's width comes from the titles, otherwise from the first row, and otherwise
        // defaults to 3 for the empty case.
        const int kolumny = tytuly.isEmpty() ? (wiersze.isEmpty() ? 3 : int(wiersze.first().size()))
                                             : int(tytuly.size());
        ModelRaportu m(kolumny);
        m.ustawTytuly(tytuly);
        QVector<WierszRaportu> w;
        for (const QStringList &r : wiersze)
            w.append({r, false});
        m.ustaw(w);
        // Seeding the clipboard with other text makes the empty expectation prove that the copy
        // replaced it.
        QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
        kopiujDoSchowka(m);
        const QMimeData *dane = QGuiApplication::clipboard()->mimeData();
        QVERIFY(dane);
        QCOMPARE(dane->text().toUtf8(), oczekiwany);
        // The confirmation, after every copy.
        QCOMPARE(env.host().messages.size(), 1);
        // The confirmation is compared field by field against the host's single recorded message.
        const core::MessageRequest &k = env.host().messages.first();
        QCOMPARE(k.text, QStringLiteral("Zawartość tabeli wklejono do schowka.\rZawartość "
                                        "schowka możesz teraz wkeić do Excela."));
        QCOMPARE(k.alignment, 2);
        QCOMPARE(k.icon, 64);
        QCOMPARE(k.caption, QStringLiteral("UWAGA !!!"));
        QVERIFY(!k.question && !k.showCheck && !k.smallFont);
    }
};

// QTEST_MAIN builds the application object the clipboard tests need.
QTEST_MAIN(TestLike)
#include "tst_like.moc"
