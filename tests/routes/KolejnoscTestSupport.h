#pragma once

// Shared fixture of the stop-order tests: the planning fixture (three vehicles "(A) KR 1",
// "(B) KR 2", "WX 3", the main window with the subsystems plugged in) with the stop-order tab
// open, a departure date picked on it, and short ways to add stops and read both databases.

#include "../planning/PlanowanieTestSupport.h"

#include "mainwindow/KolejnoscTab.h"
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
    QTableWidget *g7() { return t->T3->Grid7; }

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

    // The middle of a cell of Grid7 (row 1 = first vehicle) in viewport coordinates.
    QPoint srodekKomorki(int r, int c)
    {
        return g7()->visualRect(g7()->model()->index(r - 1, c)).center();
    }
};
