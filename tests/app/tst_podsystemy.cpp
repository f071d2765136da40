// The main window with the real subsystems plugged in, as the program runs it.

#include "../mainwindow/MainWindowTestSupport.h"

#include "core/Clock.h"
#include "app/Podsystemy.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

using namespace mainwindow;

// Each test slot builds its own MainWindowFixture, opens the main database and calls
// app::podlaczPodsystemy before it creates a TransportForm. No state is carried from one slot to
// the next.
class TestPodsystemy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void closingWritesTheArchiveCopy();
    void loadPurgesOldCopies();
    void topBarOpensTheDictionaryWindows_data();
    void topBarOpensTheDictionaryWindows();
    void repricingRefreshesTheSettingsInMemory();
};

void TestPodsystemy::closingWritesTheArchiveCopy()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    // The last archive date is put 152 days before the fixed clock below. That is more than the
    // InterArch of 30, so the close is expected to go down the archive path.
    QVERIFY(f.wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET DataArch=?, InterArch=30"),
                      {QStringLiteral("2024-01-01")}));
    core::setClock([] { return QDateTime(QDate(2024, 6, 1), QTime(9, 0)); });
    app::podlaczPodsystemy();
    // Set after podlaczPodsystemy. The hook counts calls instead of ending the program, so the
    // check below can confirm that the close asked for the program end exactly once.
    rozszerzenia().ZakonczProgram = [&f] { ++f.zakonczenia; };
    const QString target = f.env.path(QStringLiteral("kopie"));
    QVERIFY(QDir().mkpath(target));

    TransportForm w;
    w.Form_Load();
    // Cleared after Form_Load so that the message check below sees only what the close produced.
    f.env.host().messages.clear();
    f.env.host().answerYes(); // end the program
    f.env.host().answerYes(); // make the archive copy
    // This is the folder the scripted host hands back when the close asks where to put the copy.
    f.env.host().folderAnswers.enqueue(target);
    // close() returning true means the window accepted the close after both questions were
    // answered.
    QVERIFY(w.close());

    // The file name carries the clock's date, 2024-06-01, so it depends on the setClock call
    // above.
    const QString name = QStringLiteral("Kopia_Kolvera_2024_06_01.db");
    QVERIFY(QFile::exists(QDir(target).filePath(name)));
    // A second copy also lands in the environment's own directory, beside the one in the chosen
    // folder.
    QVERIFY(QFile::exists(f.env.path(name)));
    QVERIFY(f.env.host().messageTexts().contains(QStringLiteral("Archiwizacja zakończona.")));
    // DataArch moves forward to the clock's date, so the next check counts its interval from
    // today.
    QCOMPARE(f.wartosc(QStringLiteral("SELECT DataArch FROM TS_Ustawienia ORDER BY ID")).toString(),
             QStringLiteral("2024-06-01"));
    QCOMPARE(f.zakonczenia, 1);
    // The copy is a whole database under the database password.
    QVERIFY(core::openDatabaseFile(QStringLiteral("probe"), QDir(target).filePath(name),
                                   core::hasloBazy(), false));
    {
        // The query lives in its own block so that it is destroyed before closeConnection runs on
        // the probe connection.
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("probe"), false));
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM TS_Kraj")) && q.next());
        // Six TS_Kraj rows read through the probe connection show that the copy opens with the
        // password and holds real data, not just a file.
        QCOMPARE(q.value(0).toInt(), 6);
    }
    core::closeConnection(QStringLiteral("probe"));
}

// The clock is set to 2020-03-20. The copy dated 03-05 is 15 days old and is removed, while the
// one dated 03-06 is 14 days old and is kept. So the cut-off lies between those two ages.
void TestPodsystemy::loadPurgesOldCopies()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    core::setClock([] { return QDateTime(QDate(2020, 3, 20), QTime(9, 0)); });
    for (const char *n : {"Kopia_Kolvera_2020_03_05.db", "Kopia_Kolvera_2020_03_06.db"}) {
        // Both files are created empty at the same moment. Only the dates in their names set them
        // apart, so the purge must be judged by the name.
        QFile file(f.env.path(QString::fromLatin1(n)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    app::podlaczPodsystemy();
    rozszerzenia().ZakonczProgram = [] {};
    TransportForm w;
    w.Form_Load();
    QVERIFY(!QFile::exists(f.env.path(QStringLiteral("Kopia_Kolvera_2020_03_05.db"))));
    QVERIFY(QFile::exists(f.env.path(QStringLiteral("Kopia_Kolvera_2020_03_06.db"))));
}

// Each row pairs the objectName of a top-bar button with the objectName of the modal window that
// its click must show.
void TestPodsystemy::topBarOpensTheDictionaryWindows_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::newRow("Kraje") << "XPButton31" << "KrajForm";
    QTest::newRow("Regiony") << "XPButton32" << "RegionForm";
    QTest::newRow("Pojazdy") << "XPButton33" << "SamochodyForm";
    QTest::newRow("Kierowcy") << "XPButton48" << "KierowcaForm";
    QTest::newRow("Kurs walut") << "XPButton51" << "WalutyForm";
}

void TestPodsystemy::topBarOpensTheDictionaryWindows()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    app::podlaczPodsystemy();
    rozszerzenia().ZakonczProgram = [] {};
    TransportForm w;
    w.Form_Load();
    w.show();

    QString shown;
    // When the click opens a modal window, click() returns only after that window closes. This
    // timer fires every 50 ms inside the window's event loop, records its name and closes it,
    // which lets the test go on.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            shown = modal->objectName();
            modal->close();
        }
    });
    closer.start(50);
    auto *b = w.findChild<QAbstractButton *>(button);
    QVERIFY2(b, qPrintable(button));
    b->click();
    closer.stop();
    // shown stays empty if no modal window appeared, so the compare fails rather than hangs.
    QCOMPARE(shown, window);
    // The main window must be enabled again once its modal child has closed.
    QVERIFY(w.isEnabled());
}

// The re-pricing stores new rates in the settings record; the main window's copy of that record
// (which the booking window prices from) follows at once.
void TestPodsystemy::repricingRefreshesTheSettingsInMemory()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    app::podlaczPodsystemy();
    rozszerzenia().ZakonczProgram = [] {};
    TransportForm w;
    w.Form_Load();
    w.show();
    // This is the rate in memory before re-pricing. It must become 4.5 after the currency window
    // is confirmed.
    QCOMPARE(ustawienie(QStringLiteral("EU")).toDouble(), 4.0);
    f.env.host().messages.clear();

    bool przeliczone = false;
    QTimer kursy;
    // Acts only once and only on WalutyForm. After OK the przeliczone flag makes later ticks
    // return, so other modal windows are left to the code under test.
    QObject::connect(&kursy, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String("WalutyForm") || przeliczone)
            return;
        przeliczone = true;
        // The rate is typed with a decimal comma; it must arrive in memory as 4.5.
        modal->findChild<QLineEdit *>(QStringLiteral("XPText6"))->setText(QStringLiteral("4,50"));
        modal->findChild<QAbstractButton *>(QStringLiteral("cmdOK"))->click();
    });
    kursy.start(50);
    w.findChild<QAbstractButton *>(QStringLiteral("XPButton51"))->click();
    kursy.stop();
    QVERIFY(przeliczone);
    // Exactly one message, with icon 64, is shown for the re-pricing.
    QCOMPARE(f.env.host().messages.size(), 1);
    QCOMPARE(f.env.host().messages.first().icon, 64);
    QCOMPARE(ustawienie(QStringLiteral("EU")).toDouble(), 4.5);
}

QTEST_MAIN(TestPodsystemy)
#include "tst_podsystemy.moc"
