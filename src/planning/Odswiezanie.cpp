#include "planning/Odswiezanie.h"

#include "core/BladBazy.h"
#include "core/Database.h"
#include "core/Komunikat.h"
#include "core/Utils.h"
#include "core/ZapytaniaPrzygotowane.h"
#include "lists/Listy.h"
#include "load/ObciazenieEtapow.h"
#include "mainwindow/MainState.h"
#include "planning/PlanowanieTab.h"
#include "mainwindow/Rozszerzenia.h"
#include "mainwindow/OknoGlowne.h"
#include "planning/BazaDnia.h"
#include "planning/StronaKolejnosci.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSqlQuery>

#include <optional>

namespace planning
{

namespace
{

const QChar kCr(13);

// Disables the main window and shows the hourglass for as long as it lives.
class Zajety
{
public:
    explicit Zajety(QWidget *okno) : m_okno(okno)
    {
        m_okno->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~Zajety()
    {
        QApplication::restoreOverrideCursor();
        if (m_okno)
            m_okno->setEnabled(true);
    }
    Zajety(const Zajety &) = delete;
    Zajety &operator=(const Zajety &) = delete;

private:
    QPointer<QWidget> m_okno;
};

void zbudujDzien(mainwindow::OknoGlowne &t)
{
    const QString wyjazd = planning::T2(t)->XPText2->text();
    const QString powrot = planning::T2(t)->XPText12->text();
    QString blad;
    const auto &open = mainwindow::rozszerzenia().OpenDzien;
    bool ok = false;
    if (open) {
        ok = open(t, wyjazd, powrot, &blad);
    } else {
        const planning::WynikDnia w = planning::OpenDzien(wyjazd, powrot);
        ok = w.ok;
        blad = w.blad;
    }
    if (!ok)
        core::Komunikat(QStringLiteral("Nie udało się utworzyć bazy dnia %1.").arg(wyjazd) + kCr +
                            core::liniaOpisuBledu(blad),
                        2, 16);
}

// The client list after a date change: opened again, its grid not refilled. Reopening matters
// only where building the day file reopens the main connection under the list; here the file
// is built beside the open connection and the list holds its rows, so its grid, its current
// client and the bookings shown under it stay as they are. What reopening leaves behind is
// done all the same: a list without a condition takes the pressed letter's.
void otworzListeKlientow(mainwindow::OknoGlowne &t)
{
    lists::Listy *listy = lists::Listy::z(t);
    if (listy && t.stan.FiltrKlientow.pusty())
        t.stan.FiltrKlientow = listy->JakiFiltr();
}

// The first date, on or after the stop-order date, on which each vehicle (or the one vehicle
// asked for) carries a return booking on either leg in the day database; a vehicle without
// one is missing from the answer.
QHash<int, QString> najblizszePowroty(mainwindow::OknoGlowne &t, std::optional<int> Auto)
{
    QHash<int, QString> daty;
    const QLineEdit *data = stronaKolejnosci(t).data;
    QSqlDatabase dzien = core::ConDzien();
    if (!data || !dzien.isOpen())
        return daty;
    QString sql;
    QVariantList wartosci;
    if (Auto) {
        // The dates of the day database in order, a step of the date's index each, and on each
        // a look-up of the vehicle's bookings of either leg in that date's (Data, leg) index,
        // until the first date that has a return booking: a vehicle costs a few index steps
        // (narrowed after reading the whole fleet's return bookings it cost them all).
        sql = QStringLiteral(
            "WITH RECURSIVE dni(d) AS ("
            "SELECT MIN(Data) FROM TS_Zgloszenia WHERE Data>=? UNION ALL "
            "SELECT (SELECT MIN(Data) FROM TS_Zgloszenia WHERE Data>d) FROM dni "
            "WHERE d IS NOT NULL) "
            "SELECT ?, d FROM dni WHERE d IS NOT NULL AND ("
            "EXISTS (SELECT 1 FROM TS_Zgloszenia WHERE Data=d AND A1=? AND TempKraj=1) OR "
            "EXISTS (SELECT 1 FROM TS_Zgloszenia WHERE Data=d AND A2=? AND TempKraj=1)) "
            "LIMIT 1");
        wartosci = {data->text(), *Auto, *Auto, *Auto};
    } else {
        // The fleet: the return bookings of the dates read once.
        sql = QStringLiteral(
            "SELECT A, MIN(Data) FROM ("
            "SELECT A1 AS A, Data FROM TS_Zgloszenia WHERE Data>=? AND TempKraj=1 UNION ALL "
            "SELECT A2, Data FROM TS_Zgloszenia WHERE Data>=? AND TempKraj=1) "
            "WHERE A IS NOT NULL GROUP BY A");
        wartosci = {data->text(), data->text()};
    }
    // A failed read leaves the dates it had not reached empty, as before.
    core::czytajPrzygotowane(dzien, sql, wartosci, [&](const QSqlQuery &q) {
        if (!q.value(1).isNull())
            daty.insert(q.value(0).toInt(), q.value(1).toString());
    });
    return daty;
}

} // namespace

void OdswiezPoZmianieDat(mainwindow::OknoGlowne &t)
{
    Zajety zajety(&t);
    zbudujDzien(t);
    t.OpenInne();
    otworzListeKlientow(t);
    ZeroAut();
    t.WypGrid3();
    t.WypGrid4();
    t.WypGrid10();
    t.WypGrid11();
    WypelnijDatyPowrotu(t);
    t.VirtualGrid();
    t.WypGrid7();
}

void OdswiezDzien(mainwindow::OknoGlowne &t)
{
    if (!core::czyData(planning::T2(t)->XPText2->text()))
        return;
    Zajety zajety(&t);
    zbudujDzien(t);
    t.WypAuta5();
    t.WypAuta6();
    t.WypAuta12();
    t.WypAuta13();
}

void WypelnijDatyPowrotu(mainwindow::OknoGlowne &t)
{
    // One statement for the whole fleet rather than one per vehicle.
    const QHash<int, QString> daty = najblizszePowroty(t, std::nullopt);
    for (mainwindow::Pojazd &p : mainwindow::mainState().TabAuta)
        p.dataPowrotu = daty.value(p.id);
}

void ZeroAut()
{
    for (mainwindow::Pojazd &p : mainwindow::mainState().TabAuta) {
        p.osoby.fill(0);
        p.jednostki.fill(0);
        p.drukuj.fill(0);
    }
}

QString FindNextData(mainwindow::OknoGlowne &t, int Auto)
{
    return najblizszePowroty(t, Auto).value(Auto);
}

void VirtualGrid(mainwindow::OknoGlowne &t)
{
    Q_UNUSED(t);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto naKoniec = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    auto &pojazdy = mainwindow::mainState().TabAuta;
    // The fleet's loads read per return date, not per vehicle: the vehicles share few dates.
    QStringList daty;
    for (const mainwindow::Pojazd &p : std::as_const(pojazdy)) {
        if (!p.dataPowrotu.isEmpty() && !daty.contains(p.dataPowrotu))
            daty << p.dataPowrotu;
    }
    const load::UstawieniaJednostek u = load::ustawieniaJednostek();
    const auto l3 = load::ladunkiPojazdow(core::ConDzien(), load::opisEtapu(3), daty, u);
    const auto l4 =
        l3 ? load::ladunkiPojazdow(core::ConDzien(), load::opisEtapu(4), daty, u) : std::nullopt;
    if (!l4)
        return;
    for (mainwindow::Pojazd &p : pojazdy) {
        const std::pair<int, QString> klucz{p.id, p.dataPowrotu};
        const load::Ladunek e3 = l3->value(klucz);
        const load::Ladunek e4 = l4->value(klucz);
        p.osoby[2] = e3.osoby;
        p.jednostki[2] = e3.jednostki;
        p.osoby[3] = e4.osoby;
        p.jednostki[3] = e4.jednostki;
    }
}

} // namespace planning
