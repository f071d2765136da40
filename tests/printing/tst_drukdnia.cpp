// The day list opened from the first tab's print buttons of the main window: the bookings the
// real grid lists, in its order, under the heading of the main window's mode.

#include "../planning/PlanowanieTestSupport.h"

#include "CupsTest.h"
#include "lists/Listy.h"
#include "lists/KlienciTab.h"
#include "lists/Modele.h"
#include "printing/PodgladWydruku.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace printing;

namespace
{
const QDate kDzien(2026, 3, 2);    // the runs of the day
const QDate kDopisani(2026, 2, 20); // the clients entered on the day

// The remarks lines of a printed document, top to bottom, page after page; and its headings.
struct Wydruk {
    QStringList uwagi;
    QStringList naglowki;
};

Wydruk czytaj(const QString &pdf)
{
    Wydruk w;
    for (int s = 1; s <= cupstest::liczbaStron(pdf); ++s) {
        QList<cupstest::Slowo> linie = cupstest::linie(pdf, s);
        std::sort(linie.begin(), linie.end(),
                  [](const cupstest::Slowo &a, const cupstest::Slowo &b) { return a.yMin < b.yMin; });
        for (const auto &l : linie) {
            if (l.tekst.startsWith(QStringLiteral("Uwagi: ")))
                w.uwagi << l.tekst.mid(7);
            else if (l.tekst.contains(QStringLiteral(" w dniu: ")))
                w.naglowki << l.tekst;
        }
    }
    return w;
}
} // namespace

class DrukDniaTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PlanFixture> f;
    lists::Listy *l = nullptr;
    int m_klientA = 0, m_klientB = 0;
    QVector<int> m_zgloszenia; // "a1", "a2", "b1", "b2", "inny dzień"

    static int zgloszenie(int klient, const QDate &data, const QString &uwagi, const QVariant &lpz)
    {
        return PlanFixture::zgl({{"IDP", klient},
                                 {"Data", data.toString(Qt::ISODate)},
                                 {"Co", "O"},
                                 {"Ilosc", 1},
                                 {"Kraj1", 1},
                                 {"Kraj2", 1},
                                 {"Uwagi", uwagi},
                                 {"LpZ", lpz}});
    }

    // Prints every page of the window opened by the button on the list printer; the window's
    // page label and the printed remarks and headings.
    Wydruk drukuj(QPushButton *przycisk, QString *etykieta)
    {
        const int przed = cupstest::ostatnieZadanie();
        f->env.host().dialogScripts.enqueue([&](QDialog &d) {
            auto &o = static_cast<PodgladWydruku &>(d);
            *etykieta = o.Label1->text();
            o.SSCommand4_Click();
        });
        przycisk->click();
        const auto zadania = cupstest::zadaniaPo(przed);
        if (zadania.size() != 1)
            return {};
        return czytaj(zadania.first().plik);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<PlanFixture>();
        QVERIFY(f->otworz());
        mainwindow::mainState().DrukarkaDomyslna1 = QStringLiteral("Omega");
        l = lists::Listy::z(*f->t);
        QVERIFY(l);
        const QString e = kDopisani.toString(Qt::ISODate);
        m_klientA = core::insertRow(core::ConBaza(), QStringLiteral("TS_Klienci"),
                                    {"Nazwisko", "Imie", "DataLP", "NrLP"}, {"Adamski", "Jan", e, 2});
        m_klientB = core::insertRow(core::ConBaza(), QStringLiteral("TS_Klienci"),
                                    {"Nazwisko", "Imie", "DataLP", "NrLP"}, {"Bielski", "Ewa", e, 1});
        // The day list's order is LpZ (none first), then ID: b1, a2, a1.
        m_zgloszenia = {zgloszenie(m_klientA, kDzien, "a1", 2),
                        zgloszenie(m_klientA, kDzien, "a2", 1),
                        zgloszenie(m_klientB, kDzien, "b1", nullInt()),
                        zgloszenie(m_klientB, kDzien.addDays(7), "b2", nullInt()),
                        zgloszenie(m_klientA, kDzien.addDays(-3), "inny dzień", nullInt())};
        f->env.host().messages.clear();
    }
    void cleanup() { f.reset(); }

    // A day picked into "Wyjazdy w dniu": the button prints the grid's rows in the grid's order
    // (also after a row was moved), under the heading of the runs; afterwards the grid's
    // selected row is the current booking again and the day-list mark is cleared.
    void wyjazdyDnia()
    {
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        f->env.host().dateAnswers.enqueue({true, kDzien});
        l->Image27_Click();
        QVERIFY(!l->XPButton10->isHidden() && l->XPButton10->isEnabled());
        QCOMPARE(l->modelZgloszen()->rowCount(), 3);
        QString etykieta;
        Wydruk w = drukuj(l->XPButton10, &etykieta);
        QCOMPARE(etykieta, QStringLiteral("1/1"));
        QCOMPARE(w.uwagi, (QStringList{"b1", "a2", "a1"}));
        QCOMPARE(w.naglowki, QStringList{"Wyjzdy w dniu: 2026-03-02"});
        QCOMPARE(f->env.host().dialogRequests, QStringList{"DrukListaWyjazd"});
        QVERIFY(!f->t->stan.TrybDnia);
        const QModelIndex wybrany = lists::T1(*f->t)->Grid2->currentIndex();
        QVERIFY(wybrany.isValid());
        QCOMPARE(l->biezaceZgloszenie(), l->modelZgloszen()->wiersze().at(wybrany.row()).id);

        // Numbered as listed, then the first row one place down: the list follows the grid.
        f->env.host().dateAnswers.enqueue({true, kDzien});
        l->Image27_Click();
        f->env.host().answerYes();
        l->XPButton46_Click();
        lists::T1(*f->t)->Grid2->setCurrentIndex(l->modelZgloszen()->index(0, 1));
        l->XPButton45_Click();
        QStringList siatka;
        for (const lists::Zgloszenie &z : l->modelZgloszen()->wiersze())
            siatka << z.uwagi.toString();
        QCOMPARE(siatka, (QStringList{"a2", "b1", "a1"}));
        f->env.host().messages.clear();
        w = drukuj(l->XPButton10, &etykieta);
        QCOMPARE(w.uwagi, siatka);
        QVERIFY(f->env.host().messages.isEmpty());
    }

    // The clients entered on a day: their latest bookings, in the order of the marks, under the
    // heading of that day.
    void dopisaniWDniu()
    {
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        f->env.host().dateAnswers.enqueue({true, kDopisani});
        l->Image29_Click();
        QVERIFY(mainwindow::mainState().TrybDopisani);
        QVERIFY(!l->XPButton29->isHidden() && l->XPButton29->isEnabled());
        QVERIFY(l->XPButton10->isHidden());
        QString etykieta;
        const Wydruk w = drukuj(l->XPButton29, &etykieta);
        QCOMPARE(etykieta, QStringLiteral("1/1"));
        QCOMPARE(w.uwagi, (QStringList{"inny dzień", "b2"}));
        QCOMPARE(w.naglowki, QStringList{"Zgłoszenia w dniu: 2026-02-20"});
        // Afterwards the selected client's bookings again.
        QCOMPARE(l->modelZgloszen()->rowCount() > 0, true);
        for (const lists::Zgloszenie &z : l->modelZgloszen()->wiersze())
            QCOMPARE(z.idp, l->biezacyKlient());
    }

    // The heading follows the mode alone: a day's list printed while the clients entered on a
    // day are listed carries their heading.
    void naglowekWgTrybu()
    {
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        f->env.host().dateAnswers.enqueue({true, kDopisani});
        l->Image29_Click();
        f->env.host().dateAnswers.enqueue({true, kDzien});
        l->Image27_Click();
        QVERIFY(mainwindow::mainState().TrybDopisani);
        QString etykieta;
        const Wydruk w = drukuj(l->XPButton10, &etykieta);
        QCOMPARE(w.uwagi, (QStringList{"b1", "a2", "a1"}));
        QCOMPARE(w.naglowki, QStringList{"Zgłoszenia w dniu: 2026-02-20"});
    }

    // Nothing happens with an empty grid.
    void pustaSiatka()
    {
        f->env.host().dateAnswers.enqueue({true, kDzien.addDays(1)});
        l->Image27_Click();
        QCOMPARE(l->modelZgloszen()->rowCount(), 0);
        l->XPButton10->click();
        QVERIFY(f->env.host().dialogRequests.isEmpty());
    }
};

QTEST_MAIN(DrukDniaTest)
#include "tst_drukdnia.moc"
