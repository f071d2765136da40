/*
 * Checks the printer-choice dialog and the transport form's printer links against a running test
 * print scheduler, and skips every test when that scheduler cannot be reached. The dialog tests
 * build core::DrukarkaD with a given name, then read its list, its selection, its result and
 * wynik(). The link tests click labels through a MainWindowFixture whose host records each caption
 * handed in and takes its answers from a queue. They then read the Drukarka settings, the main
 * state and printing::drukarkaTypu.
 */
#include "../mainwindow/MainWindowTestSupport.h"
#include "CupsTest.h"

#include "core/DrukarkaD.h"
#include "core/Settings.h"
#include "routes/KolejnoscTab.h"
#include "app/Podsystemy.h"
#include "printing/Drukarki.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace mainwindow;

// The printer choice over the test scheduler's queues "Alfa", "biuro" (the default), "Marginesy",
// "Omega" and "Szerokie", and the printer links of the print parameters.
class DrukarkiTest : public QObject
{
    Q_OBJECT

private:
    // Collects the list captions in display order, so that a whole ordering can be compared in one
    // step.
    static QStringList wpisy(const core::DrukarkaD &d)
    {
        QStringList out;
        for (int i = 0; i < d.List1->count(); ++i)
            out << d.List1->item(i)->text();
        return out;
    }
    static QString zaznaczony(const core::DrukarkaD &d)
    {
        const auto items = d.List1->selectedItems();
        // An empty string stands for no selection; the stale-name and wrong-case rows expect
        // exactly that.
        return items.isEmpty() ? QString() : items.first()->text();
    }
    static QVariant klucz(int typ)
    {
        // The "<brak>" fallback tells a key that was never written apart from one stored as an
        // empty string, and the link tests rely on that difference.
        return core::readSetting(QStringLiteral("Drukarka"), QStringLiteral("Domyslna%1").arg(typ),
                                 QStringLiteral("<brak>"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Without the scheduler the queue names used below would not exist, so the whole class is
        // skipped instead of failing.
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
    }

    // Each row pairs the name handed to the dialog with the entry expected to be selected. An
    // empty name selects the first sorted entry, "A5". Matching is exact, so a lower-case caption
    // or "omega" selects nothing.
    void kolejnoscIZaznaczenie_data()
    {
        QTest::addColumn<QString>("podana");
        QTest::addColumn<QString>("zaznaczona");
        QTest::newRow("empty: the first entry") << ""
                                                << "A5";
        QTest::newRow("a printer") << "Omega"
                                   << "Omega";
        QTest::newRow("the default entry") << "Domyślna drukarka systemowa"
                                           << "Domyślna drukarka systemowa";
        QTest::newRow("the link's own caption matches nothing") << "domyślna drukarka systemowa"
                                                                << "";
        QTest::newRow("letter case counts") << "omega"
                                            << "";
        QTest::newRow("a stale name") << "Gamma"
                                      << "";
    }
    void kolejnoscIZaznaczenie()
    {
        QFETCH(QString, podana);
        QFETCH(QString, zaznaczona);
        core::DrukarkaD d(podana);
        QCOMPARE(d.windowTitle(), QStringLiteral("Wybór drukarki"));
        // Sorted as Polish text without regard to letter case: the default entry among them.
        QCOMPARE(wpisy(d),
                 (QStringList{"A5", "A6A4", "Alfa", "biuro", "Domyślna drukarka systemowa",
                              "Etykieta", "Etykieta64", "Letter", "LetterA5", "Marginesy", "Omega",
                              "Poziome", "Rolka62", "Szerokie", "Waskie"}));
        QCOMPARE(zaznaczony(d), zaznaczona);
    }

    void zatwierdzenie_data()
    {
        QTest::addColumn<QString>("podana");
        QTest::addColumn<QString>("jak");
        QTest::addColumn<bool>("przyjeta");
        QTest::addColumn<QString>("nazwa");
        QTest::newRow("Zapisz") << "biuro"
                                << "zapisz" << true << "biuro";
        QTest::newRow("Enter on Zapisz") << "Omega"
                                         << "enterZapisz" << true << "Omega";
        // The empty name starts the dialog on "A5"; the double click on Omega both selects and
        // accepts it, which is why the result is "Omega".
        QTest::newRow("double click") << ""
                                      << "dwuklik" << true << "Omega";
        QTest::newRow("Anuluj") << "biuro"
                                << "anuluj" << false << "";
        QTest::newRow("Enter on Anuluj") << "biuro"
                                         << "enterAnuluj" << false << "";
        QTest::newRow("Esc") << "biuro"
                             << "esc" << false << "";
        // "Gamma" leaves nothing selected, so Zapisz does not accept and the returned name stays
        // empty.
        QTest::newRow("Zapisz with nothing selected") << "Gamma"
                                                      << "zapisz" << false << "";
    }
    void zatwierdzenie()
    {
        QFETCH(QString, podana);
        QFETCH(QString, jak);
        QFETCH(bool, przyjeta);
        QFETCH(QString, nazwa);
        core::DrukarkaD d(podana);
        d.show();
        // Waiting until the window is exposed lets the mouse and key events below reach a window
        // that is actually shown.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        if (jak == QLatin1String("zapisz")) {
            QTest::mouseClick(d.Comand1, Qt::LeftButton);
        } else if (jak == QLatin1String("enterZapisz")) {
            d.Comand1->setFocus();
            QTest::keyClick(d.Comand1, Qt::Key_Return);
        } else if (jak == QLatin1String("dwuklik")) {
            const auto znalezione = d.List1->findItems(QStringLiteral("Omega"), Qt::MatchExactly);
            QCOMPARE(znalezione.size(), 1);
            QListWidgetItem *omega = znalezione.first();
            const QPoint p = d.List1->visualItemRect(omega).center();
            // A single click comes before the double click, both at the item's centre in viewport
            // coordinates.
            QTest::mouseClick(d.List1->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(d.List1->viewport(), Qt::LeftButton, {}, p);
        } else if (jak == QLatin1String("anuluj")) {
            QTest::mouseClick(d.Comand2, Qt::LeftButton);
        } else if (jak == QLatin1String("enterAnuluj")) {
            d.Comand2->setFocus();
            QTest::keyClick(d.Comand2, Qt::Key_Return);
        } else if (jak == QLatin1String("esc")) {
            QTest::keyClick(&d, Qt::Key_Escape);
        }
        // Every way of closing must hide the dialog, whether it was accepted or rejected.
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), przyjeta ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(d.wynik().accepted, przyjeta);
        QCOMPARE(d.wynik().name, nazwa);
    }

    // A link hands in its caption; an accepted choice sets the link and the value and writes all
    // three keys of section Drukarka; a cancelled one writes nothing.
    void linki()
    {
        MainWindowFixture f;
        QVERIFY(f.env.openMainDatabase());
        app::podlaczPodsystemy();
        TransportForm w;
        w.Form_Load();
        auto &host = f.env.host();
        // value() returns null for an index that does not exist, so both labels must be present
        // for the clicks below to work.
        QLabel *bagaze = routes::T3(w)->Label4.value(1);
        QLabel *lista = routes::T3(w)->Label4.value(0);
        QCOMPARE(bagaze->text(), QStringLiteral("domyślna drukarka systemowa"));

        QTest::mouseClick(bagaze, Qt::LeftButton);
        // With no answer queued, the host treats the choice as cancelled. The request is still
        // recorded, but WynikOK stays 0 and no key of section Drukarka is written.
        QCOMPARE(host.printerRequests, QStringList{"domyślna drukarka systemowa"});
        QCOMPARE(core::state().WynikOK, 0);
        for (int typ = 1; typ <= 3; ++typ)
            QCOMPARE(klucz(typ).toString(), QStringLiteral("<brak>"));

        host.printerAnswers.enqueue({true, QStringLiteral("Omega")});
        QTest::mouseClick(bagaze, Qt::LeftButton);
        QCOMPARE(bagaze->text(), QStringLiteral("Omega"));
        QCOMPARE(mainState().DrukarkaDomyslna2, QStringLiteral("Omega"));
        // An accepted choice sets WynikOK to -1 and writes all three keys. Types 1 and 3 are
        // written as empty strings because their values were still empty.
        QCOMPARE(core::state().WynikOK, -1);
        QCOMPARE(klucz(1).toString(), QString());
        QCOMPARE(klucz(2).toString(), QStringLiteral("Omega"));
        QCOMPARE(klucz(3).toString(), QString());
        // A stored, installed name is returned by drukarkaTypu unchanged.
        QCOMPARE(printing::drukarkaTypu(2), QStringLiteral("Omega"));

        host.printerAnswers.enqueue({true, QStringLiteral("Alfa")});
        QTest::mouseClick(lista, Qt::LeftButton);
        // The list link still hands in the default caption, since only the baggage link has
        // changed.
        QCOMPARE(host.printerRequests.last(), QStringLiteral("domyślna drukarka systemowa"));
        QCOMPARE(klucz(1).toString(), QStringLiteral("Alfa"));
        QCOMPARE(klucz(2).toString(), QStringLiteral("Omega"));

        // The default entry: the caption in small letters, an empty value, written with the
        // unchanged others.
        host.printerAnswers.enqueue({true, QStringLiteral("Domyślna drukarka systemowa")});
        QTest::mouseClick(bagaze, Qt::LeftButton);
        // The baggage link now hands in its current caption, "Omega", rather than the default one.
        QCOMPARE(host.printerRequests.last(), QStringLiteral("Omega"));
        QCOMPARE(bagaze->text(), QStringLiteral("domyślna drukarka systemowa"));
        QCOMPARE(mainState().DrukarkaDomyslna2, QString());
        QCOMPARE(klucz(1).toString(), QStringLiteral("Alfa"));
        QCOMPARE(klucz(2).toString(), QString());
        // With an empty value, drukarkaTypu falls back to the scheduler's default queue, "biuro".
        QCOMPARE(printing::drukarkaTypu(2), QStringLiteral("biuro"));

        // Cancelled: nothing changes.
        QTest::mouseClick(lista, Qt::LeftButton);
        // The answer queue is empty at this point, so the click before this line counts as a
        // cancel. The caption, the value and the key all keep "Alfa".
        QCOMPARE(lista->text(), QStringLiteral("Alfa"));
        QCOMPARE(mainState().DrukarkaDomyslna1, QStringLiteral("Alfa"));
        QCOMPARE(klucz(1).toString(), QStringLiteral("Alfa"));
    }

    // After a restart a stored printer that is installed shows on its link; a stale one leaves
    // the default caption while the value keeps the name, and its documents go to the default.
    void poRestarcie()
    {
        MainWindowFixture f;
        QVERIFY(f.env.openMainDatabase());
        // The keys are written before Form_Load, so the form reads them as it would after a
        // restart.
        core::writeSetting(QStringLiteral("Drukarka"), QStringLiteral("Domyslna1"),
                           QStringLiteral("Omega"));
        core::writeSetting(QStringLiteral("Drukarka"), QStringLiteral("Domyslna2"),
                           QStringLiteral("Gamma"));
        TransportForm w;
        w.Form_Load();
        QCOMPARE(routes::T3(w)->Label4.value(0)->text(), QStringLiteral("Omega"));
        // "Gamma" is not an installed queue, so the link shows the default caption even though
        // DrukarkaDomyslna2 keeps the name.
        QCOMPARE(routes::T3(w)->Label4.value(1)->text(), QStringLiteral("domyślna drukarka systemowa"));
        QCOMPARE(mainState().DrukarkaDomyslna2, QStringLiteral("Gamma"));
        QCOMPARE(printing::drukarkaTypu(1), QStringLiteral("Omega"));
        // Both the stale name of type 2 and the unset type 3 resolve to the default queue.
        QCOMPARE(printing::drukarkaTypu(2), QStringLiteral("biuro"));
        QCOMPARE(printing::drukarkaTypu(3), QStringLiteral("biuro"));
    }
};

// QTEST_MAIN supplies the main function that runs every test slot of DrukarkiTest.
QTEST_MAIN(DrukarkiTest)
#include "tst_drukarki.moc"
