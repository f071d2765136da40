#include "PrintingTestSupport.h"
#include "../routes/KolejnoscTestSupport.h"

#include "core/DrukarkaD.h"
#include "printing/Drukarki.h"
#include "printing/DrukujLista.h"
#include "printing/PanelWydruku.h"

#include <QApplication>
#include <QListWidget>
#include <QPrinterInfo>
#include <QTemporaryDir>

using namespace printing;
using namespace printingtest;

// No print scheduler reachable: the program points at a socket where none listens.
class BezDrukarkiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(QPrinterInfo::availablePrinterNames().isEmpty()); }

    // Nothing is sent and a message says so, whatever the stored value.
    void listaBezDrukarki_data()
    {
        QTest::addColumn<QString>("wartosc");
        QTest::newRow("empty") << "";
        QTest::newRow("a name") << "Omega";
    }
    void listaBezDrukarki()
    {
        QFETCH(QString, wartosc);
        Fixture f;
        const int kl = f.klient("Jan", "Kowalski");
        f.zgloszenie({{"IDP", kl}, {"Lp1", 1}});
        mainwindow::mainState().DrukarkaDomyslna1 = wartosc;
        QCOMPARE(drukarkaTypu(1), QString());
        DrukujLista(Fixture::parametry());
        QCOMPARE(f.env.host().messageTexts(),
                 QStringList{"Nie znaleziono żadnej drukarki - Przerywam!"});
        QCOMPARE(f.env.host().messages.first().icon, 16);
        QVERIFY(!mainwindow::mainState().Wydrukowano);
    }

    // The choice offers the default entry alone, preselected for an empty name.
    void wyborBezDrukarek()
    {
        core::DrukarkaD d(QString{});
        QCOMPARE(d.List1->count(), 1);
        QCOMPARE(d.List1->item(0)->text(), QStringLiteral("Domyślna drukarka systemowa"));
        QCOMPARE(d.List1->selectedItems().size(), 1);
    }

    // The passenger-list run: the first loaded vehicle's list gives the error, the run stops
    // there without the end message, and the selection comes back.
    void bladKonczyPrzebieg()
    {
        KolejnoscFixture f;
        QVERIFY(f.otworzKolejnosc());
        const int k = PlanFixture::klient("Nowak", "Jan");
        for (int a : {f.kr1, f.kr2})
            f.stop(k, f.D, 0, 1, a, 1);
        f.wyjazd(f.dD);
        f.data(f.dD);
        for (mainwindow::Pojazd &p : mainwindow::mainState().TabAuta) {
            p.osoby = {1, 0, 0, 0};
            p.drukuj = {1, 1, 1, 1};
        }
        f.wybierzPojazd(3);
        f.env.host().messages.clear();
        f.env.host().answerYes();
        printing::PanelWydruku::z(*f.t)->XPButton12_Click();
        QCOMPARE(f.env.host().messageTexts(),
                 QStringList{"Nie znaleziono żadnej drukarki - Przerywam!"});
        QCOMPARE(mainwindow::mainState().WierszAuta, 4);
        QCOMPARE(routes::T3(*f.t)->XPText9->text(), QStringLiteral("WX 3"));
        QCOMPARE(routes::routesState().IDAutaWyjazd, f.wx3);
    }

    // The run reads the stop lists through the day file's gate: after a re-index it lists the
    // bookings under their new IDs, so the next move changes only the stops it moves.
    void przebiegPoPrzeindeksowaniu()
    {
        KolejnoscFixture f;
        QVERIFY(f.otworzKolejnosc());
        f.trzyPrzystankiIObce();
        KolejnoscFixture::usunIPrzeindeksuj();
        for (mainwindow::Pojazd &p : mainwindow::mainState().TabAuta) {
            p.osoby = {1, 0, 0, 0};
            p.drukuj = {1, 1, 1, 1};
        }
        f.env.host().answerYes();
        printing::PanelWydruku::z(*f.t)->XPButton12_Click();
        QCOMPARE(f.env.host().messageTexts(),
                 QStringList{"Nie znaleziono żadnej drukarki - Przerywam!"});
        f.env.host().messages.clear();
        f.trzeciWyzejTylkoPrzystanki();
    }
};

int main(int argc, char **argv)
{
    // Before the printing support reads its server.
    QTemporaryDir nikt;
    qputenv("CUPS_SERVER", nikt.filePath(QStringLiteral("cups.sock")).toLocal8Bit());
    QApplication app(argc, argv);
    BezDrukarkiTest t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_bezdrukarki.moc"
