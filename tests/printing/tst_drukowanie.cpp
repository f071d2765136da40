/*
 * Checks what reaches the test print scheduler: which queue each document type picks, how the
 * pause option splits a list into jobs and messages, that empty lists send nothing, where a page's
 * origin lands on paper with and without printer margins, a single page printed from the preview,
 * and how service-order lines run over pages. The fixture supplies a client, bookings and a
 * vehicle, while mainState's default printers and TabAuta flags steer DrukujLista. Jobs are read
 * back as PDFs through the cupstest helpers and located by twip position with tekstW. Skipping in
 * initTestCase skips every test of the class when no scheduler runs.
 */
#include "PrintingTestSupport.h"

#include "core/DrukujTekst.h"
#include "printing/DokumentDrukarki.h"
#include "printing/Drukarki.h"
#include "printing/DrukujLista.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

using namespace printing;
using namespace printingtest;

// Passenger lists printed on the test scheduler's queues; each test reads its own jobs (those
// above the last job ID before it) from the spool folder.
class DrukowanieTest : public QObject
{
    Q_OBJECT

private:
    // Recreated in init and destroyed in cleanup, so the bookings and host messages of one test
    // never reach the next.
    std::unique_ptr<Fixture> f;
    // Highest job ID before the test body runs; data-driven rows get their own value because init
    // runs before each row.
    int m_przed = 0;
    int m_klient = 0;

    // Only IDs above m_przed count, so jobs from earlier tests or earlier data rows are never seen
    // here.
    QList<cupstest::Zadanie> noweZadania() const { return cupstest::zadaniaPo(m_przed); }

    // Two stage pages (stage 1 with 12 bookings) and one service-order page (3 drop-offs).
    void dwieStronyIObsluga()
    {
        // Twelve rows on stage 1 fill two stage pages, as stronaSama confirms with StronyRazem 2.
        for (int i = 1; i <= 12; ++i)
            f->zgloszenie({{"IDP", m_klient}, {"Lp1", i}});
        // A1 0 with A2 set to the vehicle puts these bookings on its service-order page, numbered
        // by Lp.
        for (int i = 1; i <= 3; ++i)
            f->zgloszenie({{"IDP", m_klient}, {"A1", 0}, {"A2", f->auto1}, {"Lp", i}, {"Lp2", i}});
        mainwindow::mainState().TabAuta[0].drukuj = {1, 0, 1, 1}; // stage 2 not printed
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        // kolejkaTypu and stronaSama print to "Omega" by name, so the queue must exist.
        QVERIFY(QPrinterInfo::availablePrinterNames().contains(QStringLiteral("Omega")));
    }
    void init()
    {
        f = std::make_unique<Fixture>();
        m_klient = f->klient("Jan", "Kowalski", "+48600100200");
        // Read last in init, after the fixture is built, so every job the test body sends has a
        // higher ID.
        m_przed = cupstest::ostatnieZadanie();
    }
    void cleanup() { f.reset(); }

    // A document goes to its type's printer; an empty or stale value to the default "biuro".
    void kolejkaTypu_data()
    {
        QTest::addColumn<QString>("wartosc");
        QTest::addColumn<QString>("kolejka");
        QTest::newRow("the second of three") << "biuro"
                                             << "biuro";
        QTest::newRow("named") << "Omega"
                               << "Omega";
        QTest::newRow("empty: the default") << ""
                                            << "biuro";
        QTest::newRow("stale: the default") << "Gamma"
                                            << "biuro";
        // Queue names are matched with letter case: "omega" counts as stale and falls back to
        // "biuro".
        QTest::newRow("letter case counts") << "omega"
                                            << "biuro";
    }
    void kolejkaTypu()
    {
        QFETCH(QString, wartosc);
        QFETCH(QString, kolejka);
        f->zgloszenie({{"IDP", m_klient}, {"Lp1", 1}});
        auto &ms = mainwindow::mainState();
        ms.DrukarkaDomyslna1 = wartosc;
        // Type 2 is left empty here; the end of the test expects drukarkaTypu(2) to give "biuro"
        // for it.
        ms.DrukarkaDomyslna2 = QString();
        QVERIFY(!ms.Wydrukowano);
        DrukujLista(Fixture::parametry());
        // Two calls give two one-page jobs on the same queue, which is why two jobs are expected
        // below.
        DrukujLista(Fixture::parametry()); // the next list of the run finds it again
        QVERIFY(ms.Wydrukowano);
        const auto zadania = noweZadania();
        QCOMPARE(zadania.size(), 2);
        for (const auto &z : zadania) {
            QCOMPARE(z.kolejka, kolejka);
            QCOMPARE(cupstest::liczbaStron(z.plik), 1);
        }
        // Neither a stale nor an empty printer value produces a message; the fallback is silent.
        QVERIFY(f->env.host().messages.isEmpty());
        // Another type's empty value still means the default printer.
        QCOMPARE(drukarkaTypu(2), QStringLiteral("biuro"));
    }

    // Without the pause the list is one job; with it every page is a job of its own, sent before
    // the message that follows each stage page but the last page. No blank sheet at the end.
    void pauza_data()
    {
        QTest::addColumn<bool>("pauza");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }
    void pauza()
    {
        QFETCH(bool, pauza);
        // Three pages in all: two stage pages and one service-order page.
        dwieStronyIObsluga();
        mainwindow::mainState().DrukarkaDomyslna1 = QStringLiteral("Alfa");
        QList<int> zadaniaPrzyKomunikacie;
        // Records the job count at each message: with the pause on, {1, 2} means a message after
        // page 1 and page 2, none after the last page.
        f->env.host().onMessage = [&](const core::MessageRequest &) {
            zadaniaPrzyKomunikacie << int(noweZadania().size());
        };
        ParametryListy p = Fixture::parametry();
        p.pauza = pauza;
        DrukujLista(p);

        const auto zadania = noweZadania();
        if (pauza) {
            // One job per page, each of a single page.
            QCOMPARE(zadania.size(), 3);
            for (const auto &z : zadania)
                QCOMPARE(cupstest::liczbaStron(z.plik), 1);
            QCOMPARE(zadaniaPrzyKomunikacie, (QList<int>{1, 2}));
            const auto &m = f->env.host().messages;
            QCOMPARE(m.first().text, QStringLiteral("Strona wydrukowana.\r\rNaciśnij OK aby "
                                                    "kontynuować drukowanie."));
            QCOMPARE(m.first().icon, 128);
            QCOMPARE(m.first().alignment, 2);
            QCOMPARE(m.first().caption, QStringLiteral("UWAGA !!!"));
            // The service-order page comes last, on its own.
            QVERIFY(cupstest::linie(zadania.last().plik, 1).size() > 0);
            // The third job holds only the service-order page, so its heading text is found on
            // page 1.
            QVERIFY(zTekstem(zadania.last().plik, QStringLiteral("Kolejność za granicą")));
        } else {
            QCOMPARE(zadania.size(), 1);
            QCOMPARE(cupstest::liczbaStron(zadania.first().plik), 3);
            QVERIFY(zadaniaPrzyKomunikacie.isEmpty());
        }
    }

    // A single page is also the last page, so the pause sends one job and shows no message.
    void pauzaJednaStrona()
    {
        f->zgloszenie({{"IDP", m_klient}, {"Lp1", 1}});
        ParametryListy p = Fixture::parametry();
        p.pauza = true;
        DrukujLista(p);
        QCOMPARE(noweZadania().size(), 1);
        QVERIFY(f->env.host().messages.isEmpty());
    }

    // A list without pages (every group switched off, or nothing on the vehicle) sends nothing.
    void bezStron()
    {
        f->zgloszenie({{"IDP", m_klient}, {"Lp1", 1}});
        // With all four drukuj flags zero, neither the stage booking nor the service-order booking
        // yields a page.
        f->zgloszenie({{"IDP", m_klient}, {"A1", 0}, {"A2", f->auto1}, {"Lp", 1}});
        auto &ms = mainwindow::mainState();
        ms.TabAuta[0].drukuj = {0, 0, 0, 0};
        DrukujLista(Fixture::parametry());
        // Vehicle 2 has no bookings, so its list has no pages either.
        DrukujLista(Fixture::parametry(2)); // the second vehicle carries nothing
        // Wydrukowano is only set when a job is sent, so it stays false here.
        QVERIFY(!ms.Wydrukowano);
        QVERIFY(noweZadania().isEmpty());
        QVERIFY(f->env.host().messages.isEmpty());
    }

    // On paper the page's point (0, 0) lies 1000 twips inside the printable area, whatever
    // margins the printer keeps: the list's text block stays on paper.
    void marginesDrukarki_data()
    {
        QTest::addColumn<QString>("kolejka");
        QTest::newRow("raw queue") << "Alfa";
        // kMarginesy's PPD gives nonzero margins, unlike the raw queue "Alfa".
        QTest::newRow("margins of its PPD") << cupstest::kMarginesy;
    }
    void marginesDrukarki()
    {
        QFETCH(QString, kolejka);
        f->zgloszenie({{"IDP", m_klient}, {"Lp1", 1}, {"Koszt", 149.5}});
        mainwindow::mainState().DrukarkaDomyslna1 = kolejka;
        DrukujLista(Fixture::parametry());
        const auto zadania = noweZadania();
        QCOMPARE(zadania.size(), 1);
        QCOMPARE(zadania.first().kolejka, kolejka);
        QPrinter drukarka(QPrinterInfo::printerInfo(kolejka), QPrinter::HighResolution);
        // Corner of the printable area in points from the paper's corner; tekstW takes it so the
        // same twip positions serve on both queues.
        const QPointF margines = drukarka.pageLayout().paintRect(QPageLayout::Point).topLeft();
        if (kolejka == cupstest::kMarginesy)
            QCOMPARE(margines, QPointF(10, 16));
        const auto l = cupstest::linie(zadania.first().plik, 1);
        QCOMPARE(tekstW(l, 0, 0, margines), QStringLiteral("(A) WA 1111"));
        // The booking's Koszt of 149.5 appears rounded as 150 on this line.
        QCOMPARE(tekstW(l, 300, 870 + 1050, margines),
                 QStringLiteral("150 [PLN] / 60 [EU] - U KIEROWCY"));
        // At 14340 twips down sits the footer line with the company name.
        QCOMPARE(tekstW(l, 0, 14340, margines), QStringLiteral("Przewozy Nowak Sp. z o.o."));
    }

    // Where a document's point (0, 0) lands on the paper of a printer with margins: at the
    // printable area's corner, or at the paper's corner.
    void poczatekStrony_data()
    {
        QTest::addColumn<bool>("rogKartki");
        QTest::addColumn<QPointF>("miejsce"); // points from the paper's corner
        QTest::newRow("printable area") << false << QPointF(10, 16);
        QTest::newRow("paper's corner") << true << QPointF(0, 0);
    }
    void poczatekStrony()
    {
        QFETCH(bool, rogKartki);
        QFETCH(QPointF, miejsce);
        {
            // The inner block ends the document before its jobs are read back.
            DokumentDrukarki dokument(cupstest::kMarginesy, QStringLiteral("Próba"),
                                      QPageLayout::Portrait,
                                      rogKartki ? DokumentDrukarki::Poczatek::RogKartki
                                                : DokumentDrukarki::Poczatek::ObszarWydruku);
            // Two pages show that the chosen origin holds on every page, not only on the first.
            for (int s = 0; s < 2; ++s) {
                QPainter *p = dokument.nowaStrona();
                QVERIFY(p);
                core::CelPaintera cel(p);
                cel.ustawCzcionke(QStringLiteral("Arial"), 10, false);
                core::DrukujTekst(0, 0, QStringLiteral("Narożnik"), 0, cel, false);
            }
            QVERIFY(dokument.zakoncz());
        }
        const auto zadania = noweZadania();
        QCOMPARE(zadania.size(), 1);
        QCOMPARE(cupstest::liczbaStron(zadania.first().plik), 2);
        for (int s = 1; s <= 2; ++s) {
            const auto l = cupstest::linie(zadania.first().plik, s);
            QCOMPARE(l.size(), 1);
            QCOMPARE(l.first().tekst, QStringLiteral("Narożnik"));
            // A 1-point tolerance allows for font bearing and rounding in the extracted word box.
            QVERIFY2(
                std::abs(l.first().xMin - miejsce.x()) <= 1.0 &&
                    std::abs(l.first().yMin - miejsce.y()) <= 1.0,
                qPrintable(QStringLiteral("at %1, %2").arg(l.first().xMin).arg(l.first().yMin)));
        }
    }

    // A page printed alone from the preview: one job of one page at zoom 1, whatever the
    // preview's zoom, which stays.
    void stronaSama()
    {
        for (int i = 1; i <= 12; ++i)
            f->zgloszenie({{"IDP", m_klient}, {"Lp1", i}});
        // Preview zoom 2.0, which the single-page print must neither use nor change; it is reset
        // to 1.0 afterwards for the tests that follow.
        core::state().SkalaWydruku = 2.0;
        // Twelve bookings on stage 1 give a plan of two pages.
        ListaPrzewozowa lista(Fixture::parametry(), ObliczPlanStron(Fixture::parametry(), false));
        QCOMPARE(lista.plan().StronyRazem, 2);
        {
            DokumentDrukarki dokument(QStringLiteral("Omega"), QStringLiteral("Lista przewozowa"));
            // Only page 2 is printed, and the document is no longer open once PDT returns, so that
            // call sends the job.
            QCOMPARE(lista.PDT(2, dokument, true), WynikStrony::Narysowana);
            QVERIFY(!dokument.otwarty());
        }
        QCOMPARE(core::state().SkalaWydruku, 2.0);
        core::state().SkalaWydruku = 1.0;
        const auto zadania = noweZadania();
        QCOMPARE(zadania.size(), 1);
        QCOMPARE(zadania.first().kolejka, QStringLiteral("Omega"));
        QCOMPARE(cupstest::liczbaStron(zadania.first().plik), 1);
        QPrinter drukarka(QPrinterInfo::printerInfo(QStringLiteral("Omega")),
                          QPrinter::HighResolution);
        const QPointF m = drukarka.pageLayout().paintRect(QPageLayout::Point).topLeft();
        const auto l = cupstest::linie(zadania.first().plik, 1);
        QCOMPARE(tekstW(l, 0, 0, m), QStringLiteral("(A) WA 1111"));
        // Row 11 is the first row of page 2, so page 1 held rows 1 to 10.
        QCOMPARE(tekstW(l, 0, 870, m), QStringLiteral("11. Jan Kowalski")); // row 11
        QVERIFY(f->env.host().messages.isEmpty());
    }

    // 38 bookings with a foreign order and 5 without: 43 lines on two service-order pages, the
    // unnumbered ones first.
    void obslugaCzterdziesciTrzy()
    {
        // One stage booking gives the list a stage page, so the two service-order pages are PDF
        // pages 2 and 3.
        f->zgloszenie({{"IDP", m_klient}, {"Lp1", 1}});
        // Bookings 1–38 get Lp and "Miasto<n>"; 39–43 get no Lp and "Bez<n>", so their place in
        // print shows the ordering.
        for (int i = 1; i <= 43; ++i)
            f->zgloszenie({{"IDP", m_klient},
                           {"A1", 0},
                           {"A2", f->auto1},
                           {"Lp", i <= 38 ? QVariant(i) : QVariant()},
                           {"Miejscowosc2", i <= 38 ? QStringLiteral("Miasto%1").arg(i)
                                                    : QStringLiteral("Bez%1").arg(i)}});
        auto &ms = mainwindow::mainState();
        ms.TabAuta[0].drukuj = {1, 0, 0, 0};
        DrukujLista(Fixture::parametry());
        const auto zadania = noweZadania();
        QCOMPARE(zadania.size(), 1);
        const QString plik = zadania.first().plik;
        QCOMPARE(cupstest::liczbaStron(plik), 3);
        QPrinter drukarka(QPrinterInfo::printerInfo(QStringLiteral("biuro")),
                          QPrinter::HighResolution);
        const QPointF m = drukarka.pageLayout().paintRect(QPageLayout::Point).topLeft();
        const auto s2 = cupstest::linie(plik, 2);
        QVERIFY(tekstW(s2, 1500, 1000, m).contains(QStringLiteral("Bez39")));
        QVERIFY(tekstW(s2, 1500, 1000 + 4 * 300, m).contains(QStringLiteral("Bez43")));
        // The trailing space keeps Miasto10–Miasto19 from matching.
        QVERIFY(tekstW(s2, 1500, 1000 + 5 * 300, m).contains(QStringLiteral("Miasto1 ")));
        QVERIFY(tekstW(s2, 1500, 1000 + 39 * 300, m).contains(QStringLiteral("Miasto35")));
        const auto s3 = cupstest::linie(plik, 3);
        QVERIFY(tekstW(s3, 1500, 1000, m).contains(QStringLiteral("Miasto36")));
        QVERIFY(tekstW(s3, 1500, 1000 + 2 * 300, m).contains(QStringLiteral("Miasto38")));
        QCOMPARE(tekstW(s3, 1500, 1000 + 3 * 300, m), QString());
    }

private:
    // Looks only at page 1 of the PDF, enough for the one-page service-order job it checks.
    static bool zTekstem(const QString &pdf, const QString &tekst)
    {
        for (const auto &s : cupstest::linie(pdf, 1))
            if (s.tekst.contains(tekst))
                return true;
        return false;
    }
};

QTEST_MAIN(DrukowanieTest)
#include "tst_drukowanie.moc"
