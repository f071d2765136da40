/*
 * Tests the options password and the date picker against a freshly opened main database in each
 * test. init builds a TestEnvironment whose host records password requests, messages and date
 * requests, and hands out answers from queues the test fills beforehand. Password tests read the
 * TS_Ustawienia columns straight through ConBaza to see what ustawHasloOpcji, SprawdzHasloOpcji
 * and MigrujHasloOpcji stored or accepted, with state().OpcjeOdblokowane as the run's unlocked
 * flag. Window tests drive HasloForm and Kalendarz with simulated keys and clicks and read the
 * typed password or state().WynikOK afterwards.
 */
#include "TestEnvironment.h"

#include "core/Clock.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/HasloForm.h"
#include "core/Kalendarz.h"
#include "core/Settings.h"
#include "core/Startup.h"

#include <QCalendarWidget>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace core;

// Each private slot is one Qt Test case; a slot named with _data supplies the rows that its
// partner slot of the same name reads with QFETCH.
class KalendarzHasloTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;

    // Reads the named column of the lowest-ID settings row. The name is pasted into the SQL text,
    // so only column names belong here. An empty table yields the text "<no row>", which makes an
    // isNull check fail instead of passing on a missing row.
    static QVariant column(const QString &name)
    {
        QSqlQuery q(ConBaza());
        q.exec(QStringLiteral("SELECT %1 FROM TS_Ustawienia ORDER BY ID").arg(name));
        return q.next() ? q.value(0) : QVariant(QStringLiteral("<no row>"));
    }
    // Puts the settings table back to its pre-migration form: a clear-text Password and no
    // HasloHash, on every row since the update has no WHERE.
    static void setClear(const QVariant &password)
    {
        QSqlQuery q(ConBaza());
        QVERIFY(q.prepare("UPDATE TS_Ustawienia SET Password=?, HasloHash=NULL"));
        q.addBindValue(password);
        QVERIFY(q.exec());
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        // Each test starts from a newly opened main database, and the host's message list is
        // emptied so that only what the test itself causes is counted.
        QVERIFY(env->openMainDatabase(true));
        env->host().messages.clear();
    }
    void cleanup() { env.reset(); }

    // The options password.

    void noPasswordAsksNothing()
    {
        QVERIFY(column("HasloHash").isNull());
        // Asked twice to show that with no stored hash the check never prompts and still sets the
        // unlocked flag.
        QVERIFY(SprawdzHasloOpcji());
        QVERIFY(SprawdzHasloOpcji());
        QCOMPARE(env->host().passwordRequests, 0);
        QVERIFY(env->host().messages.isEmpty());
        QVERIFY(state().OpcjeOdblokowane);
    }

    void passwordIsStoredAsSaltedHash()
    {
        QVERIFY(ustawHasloOpcji("Tajne1"));
        const QString hash = column("HasloHash").toString();
        QVERIFY(column("Password").isNull());
        // The stored form starts with the scheme name; the password itself must not appear in it.
        QVERIFY(hash.startsWith("pbkdf2-sha256$"));
        QVERIFY(!hash.contains("Tajne1"));
        QVERIFY(zgodneHaslo("Tajne1", hash));
        QVERIFY(!zgodneHaslo("tajne1", hash));
        // The same password gets another salt each time.
        QVERIFY(ustawHasloOpcji("Tajne1"));
        QVERIFY(column("HasloHash").toString() != hash);
        // A hash with empty fields and a value holding the bare password are both refused, so a
        // malformed or clear value never matches.
        QVERIFY(!zgodneHaslo("Tajne1", "pbkdf2-sha256$1$$"));
        QVERIFY(!zgodneHaslo("Tajne1", "Tajne1"));
    }

    void blankPasswordMeansNone_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("empty") << "";
        // A password of blanks only counts as no password, the same as an empty one: both columns
        // end up null.
        QTest::newRow("blanks") << "   ";
    }
    void blankPasswordMeansNone()
    {
        QFETCH(QString, password);
        QVERIFY(ustawHasloOpcji("Tajne1"));
        QVERIFY(ustawHasloOpcji(password));
        QVERIFY(column("HasloHash").isNull());
        QVERIFY(column("Password").isNull());
        QVERIFY(SprawdzHasloOpcji());
        QCOMPARE(env->host().passwordRequests, 0);
    }

    void entries_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("unlocks");
        QTest::addColumn<QString>("message");
        const QString zle = QStringLiteral("Nieprawidłowe hasło - brak dostępu do opcji!");
        const QString brak = QStringLiteral("Nie wprowadzono hasła - brak dostępu do opcji!");
        // Rows show the typed entry is compared exactly: case and trailing blanks matter, and an
        // empty entry gets its own message, distinct from a wrong one.
        QTest::newRow("exact") << "Tajne1"
                               << "Tajne1" << true << "";
        QTest::newRow("one letter's case") << "Tajne1"
                                           << "tajne1" << false << zle;
        QTest::newRow("empty entry") << "Tajne1"
                                     << "" << false << brak;
        QTest::newRow("trailing blank stored, missing") << "haslo "
                                                        << "haslo" << false << zle;
        QTest::newRow("trailing blank stored, typed") << "haslo "
                                                      << "haslo " << true << "";
        QTest::newRow("blank typed too much") << "haslo"
                                              << "haslo " << false << zle;
        QTest::newRow("Polish letters") << "zażółć"
                                        << "zażółć" << true << "";
    }
    void entries()
    {
        QFETCH(QString, stored);
        QFETCH(QString, entry);
        QFETCH(bool, unlocks);
        QFETCH(QString, message);
        QVERIFY(ustawHasloOpcji(stored));
        // The host returns this queued text as what the user typed into the password window.
        env->host().passwordAnswers.enqueue(entry);
        QCOMPARE(SprawdzHasloOpcji(), unlocks);
        QCOMPARE(env->host().passwordRequests, 1);
        QCOMPARE(state().OpcjeOdblokowane, unlocks);
        if (message.isEmpty()) {
            QVERIFY(env->host().messages.isEmpty());
        } else {
            QCOMPARE(env->host().messageTexts(), QStringList{message});
            const MessageRequest &m = env->host().messages.first();
            // A refusal is shown with alignment 0, icon 16 and the caption checked below.
            QCOMPARE(m.alignment, 0);
            QCOMPARE(m.icon, 16);
            QCOMPARE(m.caption, QStringLiteral("UWAGA !!!"));
        }
    }

    void unlockedUntilTheEndAndAskedAgainWhileLocked()
    {
        QVERIFY(ustawHasloOpcji("Tajne1"));
        // Refused: the next guarded action asks again.
        QVERIFY(!SprawdzHasloOpcji());
        QCOMPARE(env->host().passwordRequests, 1);
        env->host().passwordAnswers.enqueue("Tajne1");
        QVERIFY(SprawdzHasloOpcji());
        QCOMPARE(env->host().passwordRequests, 2);
        // Unlocked for the rest of the run, even when the password changes.
        QVERIFY(ustawHasloOpcji("Inne"));
        QVERIFY(SprawdzHasloOpcji());
        QCOMPARE(env->host().passwordRequests, 2);
    }

    void clearPasswordIsMigrated()
    {
        setClear(QStringLiteral("Stare 1"));
        // Not yet migrated: the clear text still guards the options.
        env->host().passwordAnswers.enqueue("Stare 1");
        QVERIFY(SprawdzHasloOpcji());
        // Cleared by hand so that the next check has to ask again after migration.
        state().OpcjeOdblokowane = false;

        MigrujHasloOpcji();
        QVERIFY(column("Password").isNull());
        QVERIFY(zgodneHaslo("Stare 1", column("HasloHash").toString()));
        env->host().passwordAnswers.enqueue("Stare 1");
        QVERIFY(SprawdzHasloOpcji());
        // Nothing left to migrate: the hash stays.
        const QString hash = column("HasloHash").toString();
        // With Password already null a second migration leaves the hash as it was, without a new
        // salt.
        MigrujHasloOpcji();
        QCOMPARE(column("HasloHash").toString(), hash);
    }

    void emptyClearPasswordBecomesNone()
    {
        // An empty string, not null: migration turns it into no password at all.
        setClear(QStringLiteral(""));
        MigrujHasloOpcji();
        QVERIFY(column("Password").isNull());
        QVERIFY(column("HasloHash").isNull());
        QVERIFY(SprawdzHasloOpcji());
        QCOMPARE(env->host().passwordRequests, 0);
    }

    void startMigratesTheClearPassword()
    {
        setClear(QStringLiteral("Tajne1"));
        // The database connection is closed and TypBazy set before Main runs, and specialFolder
        // points at the test folder. Main must end without a main window and, on the way, hash the
        // clear password.
        closeConnection(kConBaza);
        writeSetting("Baza", "TypBazy", "1");
        UslugiStartu u;
        u.specialFolder = [this](int) { return env->dir(); };
        QCOMPARE(Main(QString(), u), WynikStartu::BezOknaGlownego);
        QVERIFY(column("Password").isNull());
        QVERIFY(zgodneHaslo("Tajne1", column("HasloHash").toString()));
    }

    void passwordWindowKeys()
    {
        {
            HasloForm okno;
            okno.show();
            QVERIFY(QTest::qWaitForWindowExposed(&okno));
            QCOMPARE(okno.windowTitle(), QStringLiteral("Wprowadź hasło"));
            QCOMPARE(okno.XPText1->echoMode(), QLineEdit::Password);
            QTest::keyClicks(okno.XPText1, "Tajne 1");
            // One "*" a character, whatever the platform's style would show.
            QCOMPARE(okno.XPText1->displayText(), QStringLiteral("*******"));
            // Return accepts and hides the window; haslo() gives the full text, inner blank kept.
            QTest::keyClick(okno.XPText1, Qt::Key_Return);
            QVERIFY(!okno.isVisible());
            QCOMPARE(okno.haslo(), QStringLiteral("Tajne 1"));
        }
        {
            HasloForm okno;
            okno.show();
            QVERIFY(QTest::qWaitForWindowExposed(&okno));
            QTest::keyClicks(okno.XPText1, "Tajne");
            // Escape, the close box and typing without accepting all leave haslo() empty; only
            // Return or XPButton1 keep the text.
            QTest::keyClick(okno.XPText1, Qt::Key_Escape);
            QVERIFY(!okno.isVisible());
            QCOMPARE(okno.haslo(), QString());
        }
        {
            HasloForm okno;
            okno.show();
            QVERIFY(QTest::qWaitForWindowExposed(&okno));
            QTest::keyClicks(okno.XPText1, "Tajne");
            okno.close();
            QCOMPARE(okno.haslo(), QString());
        }
        {
            HasloForm okno;
            okno.show();
            QVERIFY(QTest::qWaitForWindowExposed(&okno));
            QTest::keyClicks(okno.XPText1, "abc");
            okno.XPButton1->click();
            QCOMPARE(okno.haslo(), QStringLiteral("abc"));
        }
    }

    // The date picker.

    void pickerStartsOnTheBoxDateOrToday_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QDate>("start");
        // The clock is fixed at 17 May 2024. A box holding an ISO date or a d.MM.yyyy date starts
        // the picker there; text that is no date, an empty box and 29 February of a non-leap year
        // all start on today.
        QTest::newRow("stored date") << "2024-02-29" << QDate(2024, 2, 29);
        QTest::newRow("locale date") << "3.04.2024" << QDate(2024, 4, 3);
        QTest::newRow("not a date") << "jutro" << QDate(2024, 5, 17);
        QTest::newRow("empty") << "" << QDate(2024, 5, 17);
        QTest::newRow("impossible day") << "2023-02-29" << QDate(2024, 5, 17);
    }
    void pickerStartsOnTheBoxDateOrToday()
    {
        QFETCH(QString, box);
        QFETCH(QDate, start);
        setClock([] { return QDateTime(QDate(2024, 5, 17), QTime(10, 0)); });
        QLineEdit pole(box);
        // No answer is queued, so the picker closes without a date and WybierzDate returns false.
        // The position is in twips at 15 a pixel: 3000 / 15 = 200 and 1500 / 15 = 100.
        QVERIFY(!WybierzDate(&pole, "Od daty", QPoint(3000, 1500)));
        QCOMPARE(env->host().dateRequests.size(), 1);
        const DateRequest &r = env->host().dateRequests.first();
        QCOMPARE(r.date, start);
        QCOMPARE(r.caption, QStringLiteral("Od daty"));
        QVERIFY(r.positioned);
        QCOMPARE(r.position, QPoint(200, 100));
        // Closed without a date: the box is unchanged.
        QCOMPARE(pole.text(), box);
        QCOMPARE(state().WynikOK, 0);
    }

    void pickedDateIsWrittenAsStored()
    {
        QLineEdit pole("2024-01-01");
        env->host().dateAnswers.enqueue({true, QDate(2024, 3, 9)});
        // A picked date is written back as yyyy-MM-dd whatever form the box held, and WynikOK
        // becomes -1; it stays 0 when nothing is picked.
        QVERIFY(WybierzDate(&pole, "Data", QPoint()));
        QCOMPARE(pole.text(), QStringLiteral("2024-03-09"));
        QCOMPARE(state().WynikOK, -1);
    }

    void calendarKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
    }
    void calendarKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, accepted);
        Kalendarz okno;
        QCOMPARE(state().WynikOK, 0);
        okno.MonthView1->setSelectedDate(QDate(2024, 5, 17));
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        // The QTableView inside the calendar widget is its day grid; it gets the focus so the keys
        // reach it.
        auto *widok = okno.MonthView1->findChild<QTableView *>();
        QVERIFY(widok);
        widok->setFocus();
        // Other keys are the calendar's own: the arrow moves the day.
        QTest::keyClick(widok, Qt::Key_Right);
        QCOMPARE(okno.MonthView1->selectedDate(), QDate(2024, 5, 18));
        QVERIFY(okno.isVisible());
        QTest::keyClick(widok, Qt::Key(key));
        QVERIFY(!okno.isVisible());
        QCOMPARE(okno.result() == QDialog::Accepted, accepted);
        QCOMPARE(state().WynikOK, accepted ? -1 : 0);
        QCOMPARE(okno.MonthView1->selectedDate(), QDate(2024, 5, 18));
    }

    void calendarDoubleClickAccepts()
    {
        Kalendarz okno;
        okno.MonthView1->setSelectedDate(QDate(2024, 5, 17));
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        auto *widok = okno.MonthView1->findChild<QTableView *>();
        QVERIFY(widok);
        // The cell of the 17th.
        QModelIndex cell;
        // Row 0 of the grid's model holds the weekday names, so the search starts from row 1.
        for (int r = 0; r < widok->model()->rowCount() && !cell.isValid(); ++r)
            for (int c = 0; c < widok->model()->columnCount(); ++c) {
                const QModelIndex i = widok->model()->index(r, c);
                if (i.data().toString() == "17" && r > 0) {
                    cell = i;
                    break;
                }
            }
        QVERIFY(cell.isValid());
        const QPoint at = widok->visualRect(cell).center();
        QElapsedTimer t;
        t.start();
        // A single click comes first, then a double click on the same cell; the window must be
        // gone afterwards, and no sooner than 200 ms after the first click.
        QTest::mouseClick(widok->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(widok->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(!okno.isVisible());
        QVERIFY(t.elapsed() >= 200);
        QCOMPARE(okno.result(), int(QDialog::Accepted));
        QCOMPARE(state().WynikOK, -1);
        QCOMPARE(okno.MonthView1->selectedDate(), QDate(2024, 5, 17));
    }

    void calendarCloseBoxChoosesNothing()
    {
        Kalendarz okno;
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        okno.close();
        QCOMPARE(okno.result(), int(QDialog::Rejected));
        QCOMPARE(state().WynikOK, 0);
    }

    void calendarIsPolishWhateverTheLocale()
    {
        // The default locale is English while the window is built and Polish only afterwards, so
        // the Polish names must come from the window itself.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Kalendarz okno;
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        okno.MonthView1->setSelectedDate(QDate(2024, 5, 17));
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QCOMPARE(okno.windowTitle(), QStringLiteral("Wskaż date"));
        // Qt's object name of the month button in the calendar's navigation bar.
        auto *miesiac = okno.MonthView1->findChild<QToolButton *>("qt_calendar_monthbutton");
        QVERIFY(miesiac);
        QCOMPARE(miesiac->text().toLower(), QStringLiteral("maj"));
        auto *widok = okno.MonthView1->findChild<QTableView *>();
        QVERIFY(widok);
        // The first column is Monday, by its Polish name.
        const QString dzien = widok->model()->index(0, 0).data().toString().toLower();
        // Several short forms of Monday are accepted, since the abbreviation depends on the locale
        // data in use.
        QVERIFY2(dzien.startsWith("pon") || dzien == "pn" || dzien == "p", qPrintable(dzien));
        QCOMPARE(okno.MonthView1->firstDayOfWeek(), Qt::Monday);
        // The window fits itself around the calendar.
        QCOMPARE(okno.size(), okno.MonthView1->size());
    }
};

QTEST_MAIN(KalendarzHasloTest)
#include "tst_kalendarz_haslo.moc"
