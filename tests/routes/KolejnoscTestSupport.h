#pragma once

// Shared fixture of the stop-order tests: the planning fixture (three vehicles "(A) KR 1",
// "(B) KR 2", "WX 3", the main window with the subsystems plugged in) with the stop-order tab
// open, a departure date picked on it, and short ways to add stops and read both databases.

#include "../planning/PlanowanieTestSupport.h"

#include "core/CoreState.h"
#include "routes/KolejnoscTab.h"
#include "maintenance/Reindeks.h"
#include "routes/ListyPrzystankow.h"
#include "routes/PojazdyDniaTab.h"
#include "routes/RoutesState.h"
#include "routes/ZmienAK.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

class KolejnoscFixture : public PlanFixture
{
public:
    static inline const QDate dD{2025, 3, 10};
    static inline const QDate dR{2025, 3, 17};
    static inline const QString D = QStringLiteral("2025-03-10");
    static inline const QString R = QStringLiteral("2025-03-17");

    routes::PojazdyDniaTab &p() { return *routes::PojazdyDniaTab::z(*t); }
    routes::ListyPrzystankow &ls() { return *routes::ListyPrzystankow::z(*t); }
    QTableWidget *g7() { return routes::T3(*t)->Grid7; }

    // Opens the main window with return days 7 and the stop-order tab shown.
    bool otworzKolejnosc()
    {
        if (!otworz())
            return false;
        if (!wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET DniPo=7")) ||
            !mainwindow::wczytajUstawienia())
            return false;
        t->SSTab1->setCurrentIndex(2);
        return true;
    }

    // Picks the date of the stop-order tab (Image13); an invalid date is Esc.
    void data(const QDate &d)
    {
        env.host().dateAnswers.enqueue({d.isValid(), d});
        p().Image13_Click();
    }

    // A stop of vehicle `auto_` on the stage's leg (1: A1/Lp1, 2: A2/Lp2) and date.
    int stop(int klient, const QString &data, int tempKraj, int noga, int auto_,
             const QVariant &lp, const QString &miejscowosc = QString())
    {
        const QString s = QString::number(noga);
        QVariantMap k{{"IDP", klient}, {"Data", data}, {"TempKraj", tempKraj}, {"Co", "O"},
                      {"Ilosc", 1},    {"A" + s, auto_}, {"Lp" + s, lp}};
        if (!miejscowosc.isEmpty())
            k.insert("Miejscowosc" + s, miejscowosc);
        return zgl(k);
    }

    // The vehicle row r (1 = first vehicle) of Grid7 becomes the current vehicle.
    void wybierzPojazd(int r)
    {
        g7()->setCurrentCell(r - 1, 1, QItemSelectionModel::NoUpdate);
        p().Grid7_Click();
    }

    // The stop numbers of the bookings in both databases.
    static QVariantList numery(const QString &kolumna, const QVector<int> &ids, bool dzien)
    {
        QVariantList l;
        for (int id : ids)
            l << (dzien ? dzienna(kolumna, id) : glowna(kolumna, id));
        return l;
    }
    static QVariantList lista(std::initializer_list<QVariant> v) { return QVariantList(v); }

    // n stops of KR 1 on stage 1 of the departure date numbered 1 to n, the date picked.
    QVector<int> stopyKr1(int n)
    {
        const int k = klient(QStringLiteral("Nowak"), QStringLiteral("Jan"));
        QVector<int> ids;
        for (int i = 1; i <= n; ++i)
            ids << stop(k, D, 0, 1, kr1, i);
        data(dD);
        return ids;
    }

    // The stale day file: booking x of another date, three stops of KR 1 on the departure date
    // numbered 1, 2, 3, booking y of another date with stop number 7 (towns "X", "S1" to "S3",
    // "Y"), the date picked on this tab (so that KR 1's stops are listed).
    void trzyPrzystankiIObce()
    {
        const int k = klient(QStringLiteral("Nowak"), QStringLiteral("Jan"));
        const QString inny = QStringLiteral("2025-04-01");
        stop(k, inny, 0, 1, wx3, 1, QStringLiteral("X"));
        for (int i = 1; i <= 3; ++i)
            stop(k, D, 0, 1, kr1, i, QStringLiteral("S%1").arg(i));
        stop(k, inny, 0, 1, kr2, 7, QStringLiteral("Y"));
        data(dD);
    }
    // x deleted and the bookings re-indexed as the settings window does it: the IDs move, the
    // day file is marked stale.
    static void usunIPrzeindeksuj()
    {
        QVERIFY(wykonaj(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE Miejscowosc1='X'")));
        const maintenance::WynikReindeksu w = maintenance::reindeksujZgloszenia(core::ConBaza());
        QVERIFY2(w.ok, qPrintable(w.blad));
        core::state().BazaDniaNieaktualna = true;
    }
    static int wgMiejscowosci(const QString &miejscowosc)
    {
        return wartosc(QStringLiteral("SELECT ID FROM TS_Zgloszenia WHERE Miejscowosc1=?"),
                       {miejscowosc})
            .toInt();
    }
    // The third stop of stage 1 one place up: only the two stops change, in both files, and the
    // booking of the other date keeps its number.
    void trzeciWyzejTylkoPrzystanki()
    {
        QTableWidget *g = ls().lista(1);
        QCOMPARE(ls().przystanki(1).size(), 3);
        g->setCurrentCell(2, 1);
        ls().Grid_Click(1);
        ls().Wyzej(1);
        QVERIFY2(env.host().messages.isEmpty(), qPrintable(env.host().messageTexts().join("|")));
        const QVector<int> s{wgMiejscowosci(QStringLiteral("S1")),
                             wgMiejscowosci(QStringLiteral("S2")),
                             wgMiejscowosci(QStringLiteral("S3"))};
        QCOMPARE(glowna(QStringLiteral("Lp1"), wgMiejscowosci(QStringLiteral("Y"))).toInt(), 7);
        for (bool dzien : {false, true})
            QCOMPARE(numery(QStringLiteral("Lp1"), s, dzien), (QVariantList{1, 3, 2}));
        QCOMPARE(ls().przystanki(1).at(1).id, s.at(2));
    }

    // The middle of a cell of Grid7 (row 1 = first vehicle) in viewport coordinates.
    QPoint srodekKomorki(int r, int c)
    {
        return g7()->visualRect(g7()->model()->index(r - 1, c)).center();
    }
};
