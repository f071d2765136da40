/*
 * Run with no printer visible (initTestCase checks that, and main starts the class through
 * cupstest::bezDrukarek). The label preview then falls back to an A4 page in its label kind's
 * orientation. Its print buttons and drukujNaklejki report that no printer was found and print
 * nothing. Each test builds its own TestEnvironment, and init resets the main state first.
 */
#include "TestEnvironment.h"

#include "CupsTest.h"

#include "core/CoreState.h"
#include "labels/PodgladNaklejek.h"
#include "mainwindow/MainState.h"

#include <QPrinterInfo>
#include <QtTest>

using namespace labels;

namespace
{
// n rows of "x" labels: 11 columns for parcels and 10 for luggage, the row widths the two label
// kinds print from.
TrescNaklejek tresc(Rodzaj r, int n)
{
    TrescNaklejek t;
    t.rodzaj = r;
    for (int i = 0; i < n; ++i)
        t.tab << QStringList(r == Rodzaj::Paczki ? 11 : 10, QStringLiteral("x"));
    return t;
}
} // namespace

// No print scheduler reachable: the label previews show A4 in their orientation, and printing
// gives the printing's message without sending anything.
class BezDrukarkiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(QPrinterInfo::availablePrinterNames().isEmpty()); }
    void init() { mainwindow::resetMainState(); }

    void podglad_data()
    {
        QTest::addColumn<bool>("bagaz");
        QTest::addColumn<QSizeF>("strona");
        // The page size is in twips: A4 in points (841.89 by 595.28) times 20. Parcels are
        // landscape and luggage portrait.
        QTest::newRow("parcels: landscape") << false << QSizeF(841.89 * 20, 595.28 * 20);
        QTest::newRow("luggage: portrait") << true << QSizeF(595.28 * 20, 841.89 * 20);
    }
    void podglad()
    {
        QFETCH(bool, bagaz);
        QFETCH(QSizeF, strona);
        TestEnvironment env;
        mainwindow::mainState().DrukarkaDomyslna2 = QStringLiteral("Omega");
        DokumentNaklejek d(tresc(bagaz ? Rodzaj::Bagaz : Rodzaj::Paczki, 3));
        printing::PodgladWydruku o(d);
        QCOMPARE(o.drukarka(), QString());
        // A tolerance of 25 twips (1.25 points) absorbs rounding in the page size.
        QVERIFY(qAbs(o.stronaTwips().width() - strona.width()) < 25);
        QVERIFY(qAbs(o.stronaTwips().height() - strona.height()) < 25);
        // Each of the two buttons gives the same message, so two copies are expected; icon 16 is
        // the message's icon code.
        o.SSCommand4_Click();
        o.SSCommand3_Click();
        QCOMPARE(env.host().messageTexts(),
                 QStringList(2, QStringLiteral("Nie znaleziono żadnej drukarki - Przerywam!")));
        QCOMPARE(env.host().messages.first().icon, 16);
    }

    // The direct printout: labels give the message, false (the print run stops) and no page;
    // no labels, nothing to say.
    void bezposrednio_data()
    {
        QTest::addColumn<bool>("bagaz");
        QTest::addColumn<int>("ilosc");
        QTest::newRow("parcels") << false << 1;
        QTest::newRow("luggage") << true << 22;
        QTest::newRow("no labels") << false << 0;
    }
    void bezposrednio()
    {
        QFETCH(bool, bagaz);
        QFETCH(int, ilosc);
        TestEnvironment env;
        // The scale is set away from 1.0 to check that drukujNaklejki restores it to 1.0 even when
        // printing fails. With no labels it returns true and shows nothing.
        core::state().SkalaWydruku = 0.7;
        QCOMPARE(drukujNaklejki(tresc(bagaz ? Rodzaj::Bagaz : Rodzaj::Paczki, ilosc)), ilosc == 0);
        QCOMPARE(env.host().messageTexts(),
                 ilosc == 0 ? QStringList()
                            : QStringList{"Nie znaleziono żadnej drukarki - Przerywam!"});
        QVERIFY(!mainwindow::mainState().Wydrukowano);
        QCOMPARE(core::state().SkalaWydruku, 1.0);
    }
};

int main(int argc, char **argv)
{
    return cupstest::bezDrukarek<BezDrukarkiTest>(argc, argv);
}

#include "tst_bezdrukarki.moc"
