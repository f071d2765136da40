/*
 * Checks how passenger lists are laid out in pages. planStron takes each stage's rows, the
 * service-order row count, the stage order and optional group switches, and returns pages per
 * group, service-order pages and a total. ZnajdzStrone then gives each page's kind, stage and
 * skipped rows. ObliczPlanStron builds the same plan from bookings in a fixture database and sets
 * each stage's stop selection and print date, which ListaPrzewozowa then renders to PDF. Further
 * checks cover passenger numbering, the rule that stop order comes from the main database, and how
 * bookings are ordered on both database engines.
 */
#include "PrintingTestSupport.h"

#include "core/Database.h"
#include "printing/PlanStron.h"

using namespace printing;
using namespace printingtest;

using Strony = QList<QPair<int, int>>;

namespace
{
// Makes n rows of one kind; "O" rows are the ones that get a passenger number in numerOsoby.
QStringList wiersze(int n, const QString &co = QStringLiteral("O"))
{
    return QStringList(n, co);
}
} // namespace

class PlanTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void strony_data()
    {
        QTest::addColumn<QList<int>>("kolejnosc");
        // Lengths are indexed by stage, not by group position. The kolejnosc column maps group
        // positions to stages.
        QTest::addColumn<QList<int>>("dlugosci"); // rows of stages 1 to 4
        QTest::addColumn<int>("obsluga");
        QTest::addColumn<QList<int>>("przelaczniki"); // empty: the preview
        QTest::addColumn<QList<int>>("grupy");
        QTest::addColumn<int>("stronyZ");
        // Each page: stage, rows skipped (stage 0: a service-order page).
        QTest::addColumn<Strony>("strony");

        using S = Strony;
        // Group 1 is stage 3 (0 rows, no page), group 2 is stage 1 (12 rows, pages skipping 0 and
        // 10), group 3 is stage 2 (5 rows, one page) and group 4 is stage 4 (25 rows, three
        // pages). Pages follow group position, and a stage page holds 10 rows.
        QTest::newRow("order 3 1 2 4")
            << QList<int>{3, 1, 2, 4} << QList<int>{12, 5, 0, 25} << 0 << QList<int>{1, 1, 1, 1}
            << QList<int>{0, 2, 1, 3} << 0 << S{{1, 0}, {1, 10}, {2, 0}, {4, 0}, {4, 10}, {4, 20}};
        QTest::newRow("10 rows one page, 20 two, 21 three")
            << QList<int>{1, 2, 3, 4} << QList<int>{10, 20, 21, 0} << 0 << QList<int>{1, 1, 1, 1}
            << QList<int>{1, 2, 3, 0} << 0 << S{{1, 0}, {2, 0}, {2, 10}, {3, 0}, {3, 10}, {3, 20}};
        // Service-order pages hold 40 rows each and come after every stage page.
        QTest::newRow("40 service rows one page")
            << QList<int>{1, 2, 3, 4} << QList<int>{1, 0, 0, 0} << 40 << QList<int>{1, 1, 1, 1}
            << QList<int>{1, 0, 0, 0} << 1 << S{{1, 0}, {0, 0}};
        QTest::newRow("41 service rows two pages after the stage pages")
            << QList<int>{1, 2, 3, 4} << QList<int>{1, 0, 11, 0} << 41 << QList<int>{1, 1, 1, 1}
            << QList<int>{1, 0, 2, 0} << 2 << S{{1, 0}, {3, 0}, {3, 10}, {0, 0}, {0, 40}};
        QTest::newRow("a switched-off group, the later ones move up")
            << QList<int>{1, 2, 3, 4} << QList<int>{3, 4, 5, 6} << 0 << QList<int>{1, 0, 1, 1}
            << QList<int>{1, 0, 1, 1} << 0 << S{{1, 0}, {3, 0}, {4, 0}};
        // Group 1 is stage 2 and is switched off, so only stage 1's 3 rows, at group 2, make a
        // page.
        QTest::newRow("the switch belongs to the group position")
            << QList<int>{2, 1, 3, 4} << QList<int>{3, 4, 0, 0} << 0 << QList<int>{0, 1, 1, 1}
            << QList<int>{0, 1, 0, 0} << 0 << S{{1, 0}};
        QTest::newRow("all groups off: no page, not even the service order")
            << QList<int>{1, 2, 3, 4} << QList<int>{3, 4, 5, 6} << 12 << QList<int>{0, 0, 0, 0}
            << QList<int>{0, 0, 0, 0} << 0 << S{};
        // With switches given, empty lists also suppress the 12 service rows (StronyZ is 0). The
        // preview rows below keep them.
        QTest::newRow("all lists empty in the print run: no page")
            << QList<int>{1, 2, 3, 4} << QList<int>{0, 0, 0, 0} << 12 << QList<int>{1, 1, 1, 1}
            << QList<int>{0, 0, 0, 0} << 0 << S{};
        QTest::newRow("the preview ignores the switches and keeps the service order")
            << QList<int>{1, 2, 3, 4} << QList<int>{0, 2, 0, 0} << 3 << QList<int>{}
            << QList<int>{0, 1, 0, 0} << 1 << S{{2, 0}, {0, 0}};
        QTest::newRow("the preview of empty lists: service order only")
            << QList<int>{1, 2, 3, 4} << QList<int>{0, 0, 0, 0} << 3 << QList<int>{}
            << QList<int>{0, 0, 0, 0} << 1 << S{{0, 0}};
    }
    void strony()
    {
        QFETCH(QList<int>, kolejnosc);
        QFETCH(QList<int>, dlugosci);
        QFETCH(int, obsluga);
        QFETCH(QList<int>, przelaczniki);
        QFETCH(QList<int>, grupy);
        QFETCH(int, stronyZ);
        QFETCH(Strony, strony);

        // Entry 0 is unused padding, so k[g] is the stage at group position g for g from 1 to 4.
        std::array<int, 5> k{0, kolejnosc[0], kolejnosc[1], kolejnosc[2], kolejnosc[3]};
        std::array<QStringList, 5> co;
        for (int e = 1; e <= 4; ++e)
            co[e] = wiersze(dlugosci[e - 1]);
        // Zero-filled, so positions missing from the data count as switched off. An empty switch
        // list passes nullptr instead, which stands for the preview.
        std::array<int, 4> p{};
        for (int g = 0; g < przelaczniki.size(); ++g)
            p[g] = przelaczniki[g];
        const PlanStron plan =
            planStron(co, obsluga, k, przelaczniki.isEmpty() ? nullptr : &p, true);

        for (int g = 1; g <= 4; ++g)
            QCOMPARE(plan.StronyGrupy[g], grupy[g - 1]);
        QCOMPARE(plan.StronyZ, stronyZ);
        QCOMPARE(plan.StronyRazem, strony.size());
        // Pages are numbered from 1. Page s is expected to be the (s-1)th pair of the data row.
        for (int s = 1; s <= strony.size(); ++s) {
            const Strona st = ZnajdzStrone(plan, s);
            const auto [etap, pomin] = strony[s - 1];
            QCOMPARE(st.Rodzaj, etap == 0 ? RodzajStrony::StronaZ : RodzajStrony::StronaEtapu);
            QCOMPARE(st.Etap, etap);
            QCOMPARE(st.Pomin, pomin);
            // NrGrupy is a group position, so mapping it through k must give back the page's
            // stage.
            if (etap != 0)
                QCOMPARE(k[st.NrGrupy], etap);
        }
        // Page numbers outside 1 to StronyRazem give a Brak page and no stage page.
        QCOMPARE(ZnajdzStrone(plan, 0).Rodzaj, RodzajStrony::Brak);
        QCOMPARE(ZnajdzStrone(plan, strony.size() + 1).Rodzaj, RodzajStrony::Brak);
    }

    // numerOsoby(row, stage) counts only "O" rows and restarts the count in each stage. Any other
    // row, or a row past the list's end, gives 0.
    void numeryOsob()
    {
        std::array<QStringList, 5> co;
        co[1] = QStringList{"O", "P", "O"};
        co[2] = QStringList{"P", "O"};
        // Identity order, no switches (preview).
        const PlanStron plan = planStron(co, 0, {0, 1, 2, 3, 4}, nullptr, true);
        QCOMPARE(plan.numerOsoby(1, 1), 1);
        QCOMPARE(plan.numerOsoby(2, 1), 0);
        // Row 3 of stage 1 is the second "O", because row 2 is "P".
        QCOMPARE(plan.numerOsoby(3, 1), 2);
        QCOMPARE(plan.numerOsoby(1, 2), 0);
        QCOMPARE(plan.numerOsoby(2, 2), 1); // each stage numbers its passengers from 1
        // Stage 1 has only three rows, so row 4 gives 0.
        QCOMPARE(plan.numerOsoby(4, 1), 0);
    }

    // The plan of a vehicle counts the rows its pages draw: the stage lists' selections and the
    // service-order selection on the main database.
    void planZBazy()
    {
        Fixture f;
        const int kl = f.klient("Jan", "Kowalski");
        for (int i = 1; i <= 12; ++i)
            f.zgloszenie({{"IDP", kl}, {"Lp1", i}, {"Co", i == 2 ? "P" : "O"}});
        // Another vehicle, another date, the other direction: not on the list.
        f.zgloszenie({{"IDP", kl}, {"A1", f.auto2}});
        // Both the other date and TempKraj 1 move these bookings off the departure list of stage
        // 1.
        f.zgloszenie({{"IDP", kl}, {"Data", "2026-03-03"}});
        f.zgloszenie({{"IDP", kl}, {"TempKraj", 1}});
        // Stage 4 on the return date.
        for (int i = 1; i <= 3; ++i)
            f.zgloszenie({{"IDP", kl},
                          {"Data", kPowrot},
                          {"TempKraj", 1},
                          {"A1", 0},
                          {"A2", f.auto1},
                          {"Lp2", i}});
        // Service order: 38 numbered and 5 unnumbered drop-offs abroad of the departure date.
        for (int i = 1; i <= 43; ++i)
            f.zgloszenie({{"IDP", kl},
                          {"A1", 0},
                          {"A2", f.auto1},
                          {"Lp2", i},
                          {"Lp", i <= 38 ? QVariant(i) : QVariant()}});

        ParametryListy p = Fixture::parametry();
        QString blad;
        const PlanStron plan = ObliczPlanStron(p, true, &blad);
        QVERIFY2(blad.isEmpty(), qPrintable(blad));
        // 12 stage-1 bookings fill 10 rows on one page and 2 on the next.
        QCOMPARE(plan.StronyGrupy[1], 2);
        QCOMPARE(plan.StronyGrupy[2], 5); // 43 drop-offs of stage 2
        QCOMPARE(plan.StronyGrupy[3], 0);
        QCOMPARE(plan.StronyGrupy[4], 1);
        // Counting StronyGrupy, 2 + 5 + 0 + 1 = 8 stage pages, plus 2 service-order pages, gives
        // the total of 10.
        QCOMPARE(plan.StronyZ, 2); // 43 lines: 40 and 3
        QCOMPARE(plan.StronyRazem, 10);
        // Booking 2 is a parcel, so the third row of stage 1 is passenger 2.
        QCOMPARE(plan.numerOsoby(3, 1), 2);

        const auto &ms = mainwindow::mainState();
        QCOMPARE(ms.TabEtapy[1].wybor, (mainwindow::WyborPrzystankow{kWyjazd, 1, f.auto1, 0}));
        QCOMPARE(ms.TabEtapy[4].wybor, (mainwindow::WyborPrzystankow{kPowrot, 2, f.auto1, 1}));
        QCOMPARE(ms.TabEtapy[1].dataWydruku, kWyjazd);
        // Stage 3 gets the return date as its print date, like stage 4.
        QCOMPARE(ms.TabEtapy[3].dataWydruku, kPowrot);

        // Without the service-order option there are no service-order pages.
        p.stronyZ = false;
        // Omitting the error pointer is accepted.
        QCOMPARE(ObliczPlanStron(p, true).StronyZ, 0);
    }

    // The stop order of a list is that of the main database, whose rows the pages draw: a stop
    // renumbered only in the day database changes neither the numbers nor their rows.
    void numeryZBazyGlownej()
    {
        Fixture f;
        const QString plikDnia = f.env.path(QStringLiteral("dzien.db"));
        // A day database with the full schema holds its own copies of the bookings with different
        // stop numbers, which the plan must ignore.
        QVERIFY(core::openDatabaseFile(core::kConDzien, plikDnia, QString(), true));
        QVERIFY(core::CreateSchema(core::ConDzien()));
        const int anna = f.klient("Anna", "Nowak");
        const int piotr = f.klient("Piotr", "Wiśniewski");
        const int firma = f.klient("Firma", "Trans");
        // Main: Anna 1, parcel 2, Piotr 3. Day database: Piotr renumbered to 1, Anna to 3.
        const QList<std::tuple<int, QString, int, int>> w{
            {anna, "O", 1, 3}, {firma, "P", 2, 2}, {piotr, "O", 3, 1}};
        // Each booking goes into both databases: the main one with lpGlowna and the day one with
        // lpDnia.
        for (const auto &[idp, co, lpGlowna, lpDnia] : w) {
            f.zgloszenie({{"IDP", idp}, {"Co", co}, {"Lp1", lpGlowna}});
            f.zgloszenie({{"IDP", idp}, {"Co", co}, {"Lp1", lpDnia}}, core::ConDzien());
        }
        const PlanStron plan = ObliczPlanStron(Fixture::parametry(), true);
        QCOMPARE(plan.StronyRazem, 1);
        ListaPrzewozowa lista(Fixture::parametry(), plan);
        const QString pdf = wPdf(lista, {1}, f.env.path(QStringLiteral("s.pdf")));
        const auto l = cupstest::linie(pdf, 1);
        // Rows follow main-database order. Anna is first and numbered "1.", the parcel row of
        // Firma (one 1350 step lower) is checked only for its name, and Piotr two steps lower is
        // "2.", since the parcel takes no passenger number.
        QCOMPARE(tekstW(l, 0, 870).section(QLatin1Char(' '), 0, 0), QStringLiteral("1."));
        QCOMPARE(tekstW(l, 300, 870), QStringLiteral("Anna Nowak"));
        QCOMPARE(tekstW(l, 900, 870 + 1350), QStringLiteral("Firma Trans"));
        QCOMPARE(tekstW(l, 0, 870 + 2700).section(QLatin1Char(' '), 0, 0), QStringLiteral("2."));
        QCOMPARE(tekstW(l, 300, 870 + 2700), QStringLiteral("Piotr Wiśniewski"));
    }

    // Bookings without a stop number come first, then by number, then by ID, on every engine;
    // the page reads every column, those whose names begin with a digit too.
    void kolejnoscBezNumerow_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }
    void kolejnoscBezNumerow()
    {
        QFETCH(bool, serwer);
        // The server row needs a running test database server. Without one it is skipped, not
        // failed.
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test database server (scripts/test starts one)");
        Fixture f(serwer);
        const int kl = f.klient("Jan", "Kowalski");
        const int b = f.zgloszenie({{"IDP", kl}, {"Lp1", 2}});
        const int a = f.zgloszenie({{"IDP", kl}, {"Lp1", QVariant()}});
        const int c = f.zgloszenie({{"IDP", kl}, {"Lp1", 1}});
        const int d = f.zgloszenie({{"IDP", kl}, {"Lp1", QVariant()}});
        const auto wybor = wyborEtapu(1, f.auto1, kWyjazd, kPowrot);
        QSqlQuery q(core::ConBaza());
        QVERIFY(q.prepare(wybor.sql()));
        for (const QVariant &v : wybor.wartosci())
            q.addBindValue(v);
        QVERIFY(q.exec());
        QList<int> ids;
        while (q.next())
            ids << q.value(QStringLiteral("ID")).toInt();
        // Unnumbered bookings a and d come first in insertion (ID) order, followed by c (1) and b
        // (2).
        QCOMPARE(ids, (QList<int>{a, d, c, b}));

        // Column names that begin with a digit are double-quoted in the SQL.
        QVERIFY(Fixture::wykonaj(QStringLiteral("UPDATE TS_Zgloszenia SET \"1Telefon1\"=?, "
                                                "\"2Telefon2\"=?, Koszt=? WHERE ID=?"),
                                 {"+48111", "+49222", 149.5, a}));
        ListaPrzewozowa lista(Fixture::parametry(), ObliczPlanStron(Fixture::parametry(), true));
        QCOMPARE(lista.plan().StronyRazem, 1);
        const auto l = cupstest::linie(wPdf(lista, {1}, f.env.path(QStringLiteral("k.pdf"))), 1);
        QCOMPARE(tekstW(l, 300, 870), QStringLiteral("Jan Kowalski"));
        QCOMPARE(tekstW(l, 4000, 870 + 630), QStringLiteral("+48111"));
        QCOMPARE(tekstW(l, 7000, 870 + 630), QStringLiteral("+49222"));
        // The stored cost of 149.5 appears as 150 on this line.
        QCOMPARE(tekstW(l, 300, 870 + 1050), QStringLiteral("150 [PLN] / 60 [EU] - U KIEROWCY"));
    }
};

QTEST_MAIN(PlanTest)
#include "tst_plan.moc"
