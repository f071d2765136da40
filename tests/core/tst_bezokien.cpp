#include "core/CoreState.h"
#include "core/DialogHost.h"
#include "core/Komunikat.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QtTest>

using namespace core;

// A program without windows (a tool, a benchmark: no QApplication) shows the program's messages
// and questions to no one: nothing waits for an answer, nothing crashes, each message goes to
// the log, and every question and dialog is answered as cancelled.
class BezOkienTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetState(); }

    // A message and a question return at once with "NIE" as the answer (a message: not "&OK"),
    // the check box left as it was; the log names the caption and every line of the text.
    void komunikatIPytanie_data()
    {
        QTest::addColumn<bool>("pytanie");
        QTest::newRow("message") << false;
        QTest::newRow("question") << true;
    }
    void komunikatIPytanie()
    {
        QFETCH(bool, pytanie);
        state().Odpowiedz = -1;
        state().NieWyswietlaj = 1;
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral(
                                 "^UWAGA !!!: Brak pliku Kolvera.klucze\\.\\nSkopiuj go\\.$")));
        const QString tekst = QStringLiteral("Brak pliku Kolvera.klucze.\rSkopiuj go.");
        if (pytanie)
            QCOMPARE(Pytanie(tekst), 0);
        else
            Komunikat(tekst, 2, 48);
        QCOMPARE(state().Odpowiedz, 0);
        QCOMPARE(state().NieWyswietlaj, 1);
    }

    // The dialogs that ask for a value give none, as when cancelled.
    void oknaAnulowane()
    {
        DialogHost &host = dialogHost();
        QCOMPARE(host.openFile({}), QString());
        QCOMPARE(host.chooseFolder({}), QString());
        QVERIFY(!host.chooseDatabaseType(1).accepted);
        QVERIFY(!host.editOdbc({}).accepted);
        QCOMPARE(host.askPassword(), QString());
        QVERIFY(!host.pickDate({}).accepted);
        QVERIFY(!host.choosePrinter(QString()).accepted);
        host.beep();
    }
};

QTEST_GUILESS_MAIN(BezOkienTest)
#include "tst_bezokien.moc"
