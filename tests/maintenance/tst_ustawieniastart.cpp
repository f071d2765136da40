// The settings window from the main window: the first run that sends the user to the settings
// until they are saved, the placement over the main window, and the options password as each
// save leaves it for the "Ustawienia" button of the next run.

#include "../mainwindow/MainWindowTestSupport.h"

#include "core/HasloForm.h"
#include "core/ProcessLauncher.h"
#include "planning/PlanowanieTab.h"
#include "app/Podsystemy.h"
#include "maintenance/UstawieniaForm.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace mainwindow;
using namespace maintenance;

namespace
{
// The message the first run is expected to show before each opening of the settings window.
// firstRunUntilSaved counts it twice: once before the attempt that is closed and once before the
// attempt that is saved.
const QString kStart = QStringLiteral("Przed przystąpieniem do pracy z programem,\rkonieczne jest "
                                      "ustalenie podstawowych parametrów jego pracy.\r\rUruchamiam "
                                      "opcję ustawienia.");
} // namespace

// Every test gets a new fixture from init, which cleanup drops. The settings hook and the
// program-end callback set during one test are cleared before the next test starts.
class UstawieniaStartTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindowFixture> fx;
    // Counts calls to the program-end callback that init installs. firstRunUntilSaved expects 0,
    // so leaving the first-run window unsaved must not end the program.
    int konce = 0;

private Q_SLOTS:
    void init()
    {
        fx = std::make_unique<MainWindowFixture>();
        core::setProgramEnd([this] { ++konce; });
        QVERIFY(fx->env.openMainDatabase());
        app::podlaczPodsystemy();
        // The map is not part of these runs.
        rozszerzenia().ChecForMapPoin = {};
        rozszerzenia().MapaForm_Load = {};
        // Messages from setup are dropped, so the message counts checked in a test cover only what
        // that test triggers.
        fx->env.host().messages.clear();
    }
    void cleanup()
    {
        // The hooks set in the tests capture that test's locals by reference. Clearing the hook
        // here stops a later call from reaching variables that no longer exist.
        ustawPokazUstawien({});
        core::setProgramEnd({});
        // The fixture goes last, after the hook and the program-end callback no longer point into
        // this test.
        fx.reset();
    }

    void firstRunUntilSaved()
    {
        // With MasaP cleared, Form_Load keeps reopening the settings window until a save fills the
        // field again; the save in the second pass writes 25.
        QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET MasaP=NULL")));
        ScriptedDialogHost &host = fx->env.host();
        QStringList przebieg;
        // The hook replaces the real showing of the window. It must open centred on the primary
        // screen. For example, on a 1920x1080 screen at 0,0, an 800x600 frame is expected at (560,
        // 240).
        ustawPokazUstawien([&](UstawieniaForm &f) {
            const QRect ekran = QGuiApplication::primaryScreen()->geometry();
            const QSize d = f.frameGeometry().size();
            QCOMPARE(f.pos(), QPoint(ekran.x() + (ekran.width() - d.width()) / 2,
                                     ekran.y() + (ekran.height() - d.height()) / 2));
            // During the first run only XPButton3 is usable, and the main window stays disabled
            // until the save.
            QVERIFY(!f.XPButton1->isEnabled());
            QVERIFY(!f.XPButton2->isEnabled());
            QVERIFY(!f.XPButton4->isEnabled());
            QVERIFY(f.XPButton3->isEnabled());
            QCOMPARE(f.XPText1->text(), QString());
            QVERIFY(!TransportForm::instancja()->isEnabled());
            f.show();
            if (przebieg.isEmpty()) {
                // "Anuluj " answered "NIE" keeps the window; the close box then leaves it.
                host.answerNo();
                QTest::mouseClick(f.Command2, Qt::LeftButton);
                QVERIFY(f.isVisible());
                przebieg << QStringLiteral("zamknięte");
                f.close();
            } else {
                f.XPText1->setText(QStringLiteral("25"));
                QTest::mouseClick(f.Command1, Qt::LeftButton);
                QVERIFY(!f.isVisible());
                przebieg << QStringLiteral("zapisane");
            }
        });
        TransportForm w;
        w.Form_Load();
        // Form_Load returns only after the save. This order shows the window was opened again
        // after being closed without a save.
        QCOMPARE(przebieg, (QStringList{QStringLiteral("zamknięte"), QStringLiteral("zapisane")}));
        QCOMPARE(host.messageTexts().count(kStart), 2);
        QCOMPARE(host.messages.first().icon, 32);
        QCOMPARE(MainWindowFixture::wartosc(QStringLiteral("SELECT MasaP FROM TS_Ustawienia"))
                     .toDouble(),
                 25.0);
        QCOMPARE(core::state().TrybOkna, QString());
        QCOMPARE(konce, 0);
        QVERIFY(w.isEnabled());
    }

    void savedSettingsReachTheMainWindow()
    {
        int pokazania = 0;
        QPoint pozycja;
        QPoint oczekiwana;
        ustawPokazUstawien([&](UstawieniaForm &f) {
            ++pokazania;
            pozycja = f.pos();
            // A plain widget with the settings frame's size, placed by UstawPozycjeOkna, gives the
            // expected position without repeating that method's formula.
            QWidget probka;
            probka.resize(f.frameGeometry().size());
            TransportForm::instancja()->UstawPozycjeOkna(&probka);
            oczekiwana = probka.pos();
            f.XPText13[1]->setText(QStringLiteral("Dojazd do Niemiec"));
            f.XPCombo2[0]->setCurrentIndex(1);
            // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
            // form's handler.
            emit f.XPCombo2[0]->activated(1);
            QTest::mouseClick(f.Command1, Qt::LeftButton);
        });
        TransportForm w;
        w.move(40, 30);
        w.resize(1200, 850);
        w.Form_Load();
        w.Form_Resize();
        w.XPButton34_Click();
        QCOMPARE(pokazania, 1);
        // Over the client list of the first tab.
        QCOMPARE(pozycja, oczekiwana);
        // The text typed into XPText13[1] shows up as the header of TabEtapy[2] and in label 7 of
        // the second tab.
        QCOMPARE(mainState().TabEtapy[2].naglowek, QStringLiteral("Dojazd do Niemiec"));
        QCOMPARE(planning::T2(w)->Label2.value(7)->text(), QStringLiteral("Dojazd do Niemiec"));
        // Stage 1 on page 2, stage 2 on page 1: the printout's position 1 shows stage 2.
        QCOMPARE(mainState().KolejnoscStron[1], 2);
        QCOMPARE(mainState().KolejnoscStron[2], 1);
    }

    void passwordCases_data()
    {
        QTest::addColumn<QString>("stored");  // empty: none
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("works");   // the password of the next run; empty: none asked
        QTest::addColumn<QString>("refused"); // a text the next run refuses
        QTest::newRow("none, set") << QString() << true << QStringLiteral("Tajne")
                                   << QStringLiteral("Tajne") << QStringLiteral("tajne");
        QTest::newRow("none, untouched") << QString() << false << QString() << QString()
                                         << QString();
        QTest::newRow("set, untouched") << QStringLiteral("Stare") << false << QString()
                                        << QStringLiteral("Stare") << QStringLiteral("Nowe");
        QTest::newRow("set, changed") << QStringLiteral("Stare") << true << QStringLiteral("Nowe")
                                      << QStringLiteral("Nowe") << QStringLiteral("Stare");
        // A password made only of blanks counts as none, so the next run asks for nothing.
        QTest::newRow("set, blanks only") << QStringLiteral("Stare") << true
                                          << QStringLiteral("   ") << QString() << QString();
        QTest::newRow("set, emptied") << QStringLiteral("Stare") << true << QString() << QString()
                                      << QString();
        // Leading and trailing blanks stay part of the password, so " ab " opens the options and
        // "ab" is refused.
        QTest::newRow("blanks kept") << QString() << true << QStringLiteral(" ab ")
                                     << QStringLiteral(" ab ") << QStringLiteral("ab");
    }
    void passwordCases()
    {
        QFETCH(QString, stored);
        QFETCH(bool, edit);
        QFETCH(QString, typed);
        QFETCH(QString, works);
        QFETCH(QString, refused);
        ScriptedDialogHost &host = fx->env.host();
        // With a password stored, the first click on XPButton34 asks for it, so the stored text is
        // queued as the answer.
        if (!stored.isEmpty()) {
            QVERIFY(core::ustawHasloOpcji(stored));
            host.passwordAnswers.enqueue(stored);
        }
        int pokazania = 0;
        ustawPokazUstawien([&](UstawieniaForm &f) {
            ++pokazania;
            f.show();
            QCOMPARE(f.XPText9->text(), QString());
            if (edit) {
                f.XPText9->setFocus();
                // Typing and then deleting marks the field as edited even when typed is empty, as
                // in "set, emptied". With no stored password, nothing is typed before the field is
                // cleared.
                QTest::keyClicks(f.XPText9, stored.isEmpty() ? QString() : QStringLiteral("x"));
                f.XPText9->selectAll();
                QTest::keyClick(f.XPText9, Qt::Key_Backspace);
                QTest::keyClicks(f.XPText9, typed);
            }
            QTest::mouseClick(f.Command1, Qt::LeftButton);
            QVERIFY(!f.isVisible());
        });
        TransportForm w;
        w.Form_Load();
        w.XPButton34_Click();
        QCOMPARE(pokazania, 1);
        // In every case the Password column stays null.
        QVERIFY(MainWindowFixture::wartosc(QStringLiteral("SELECT Password FROM TS_Ustawienia"))
                    .isNull());

        // A new run: "Ustawienia" asks for the password the save left, or for none.
        const int pytania = host.passwordRequests;
        // Relocking the options simulates a new run; otherwise the unlock left by the first click
        // would skip the password prompt.
        core::state().OpcjeOdblokowane = false;
        host.messages.clear();
        // A refused text gives only the error message, and pokazania stays 1 because the window
        // does not open.
        if (!refused.isEmpty()) {
            host.passwordAnswers.enqueue(refused);
            w.XPButton34_Click();
            QCOMPARE(host.messageTexts(),
                     QStringList{QStringLiteral("Nieprawidłowe hasło - brak dostępu do opcji!")});
            QCOMPARE(pokazania, 1);
        }
        if (!works.isEmpty())
            host.passwordAnswers.enqueue(works);
        w.XPButton34_Click();
        QCOMPARE(pokazania, 2);
        // Each answer used costs one prompt. "set, changed" asks twice: "Stare" is refused, then
        // "Nowe" works. "none, untouched" asks for nothing.
        QCOMPARE(host.passwordRequests - pytania,
                 (works.isEmpty() ? 0 : 1) + (refused.isEmpty() ? 0 : 1));
    }
};

QTEST_MAIN(UstawieniaStartTest)
#include "tst_ustawieniastart.moc"
