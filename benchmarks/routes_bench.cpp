// Stop order on a large encrypted database: entering the stop-order tab (each vehicle's next
// return date and return-run loads, the vehicles of the day with their drivers, the current
// vehicle's four stop lists) and the four stop lists of every vehicle in turn, as the print and
// publishing runs walk them, each beside the raw queries of the same rows on the same engine in
// the same process, the two taken in turn (wall and CPU time); and the next return dates alone,
// read for the fleet by one statement and by one statement per vehicle.
//
//   <build>/bench_routes_bench [clients] [bookings]
//
// The data are those of the stage planning benchmark: the shared generator's database, every
// booking of the middle day and of its return day given a vehicle and a stop number on both
// legs, and the day database built for the two days.
#include "BenchData.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "routes/KolejnoscTab.h"
#include "mainwindow/MainState.h"
#include "planning/PlanowanieTab.h"
#include "app/Podsystemy.h"
#include "mainwindow/TransportForm.h"
#include "mainwindow/WebView.h"
#include "mainwindow/ZakladkiSS.h"
#include "planning/BazaDnia.h"
#include "planning/Odswiezanie.h"
#include "routes/ListyPrzystankow.h"
#include "routes/RoutesState.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

// Reads a statement to the end on a connection; the IDs of column `kolumnaId` (when >= 0) are
// collected. The number of rows.
int przeczytaj(QSqlDatabase db, const QString &sql, const QVariantList &wartosci,
               int kolumnaId = -1, QSet<int> *ids = nullptr)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &v : wartosci)
        q.addBindValue(v);
    if (!q.exec()) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(q.lastError().text()));
        return 0;
    }
    int n = 0;
    const int kolumny = q.record().count();
    while (q.next()) {
        ++n;
        for (int c = 0; c < kolumny; ++c)
            q.value(c);
        if (ids && kolumnaId >= 0)
            ids->insert(q.value(kolumnaId).toInt());
    }
    return n;
}

// The raw reads of one vehicle's four stop lists: its stops from the day database and their
// clients' names from the main one.
int surowePrzystanki(int idAuta, const QString &D, const QString &R)
{
    int n = 0;
    QSet<int> klienci;
    const QString lista = QStringLiteral(
        "SELECT * FROM TS_Zgloszenia WHERE Data=? AND %1=? AND TempKraj=? ORDER BY %2, ID");
    const struct {
        const char *a;
        const char *lp;
        int tempKraj;
    } etapy[] = {{"A1", "Lp1", 0}, {"A2", "Lp2", 0}, {"A1", "Lp1", 1}, {"A2", "Lp2", 1}};
    const int idp =
        core::ConDzien().record(QStringLiteral("TS_Zgloszenia")).indexOf(QStringLiteral("IDP"));
    for (const auto &e : etapy)
        n += przeczytaj(core::ConDzien(), lista.arg(QLatin1String(e.a), QLatin1String(e.lp)),
                        {e.tempKraj == 0 ? D : R, idAuta, e.tempKraj}, idp, &klienci);
    if (!klienci.isEmpty()) {
        QStringList znaki;
        QVariantList wartosci;
        for (int id : std::as_const(klienci)) {
            znaki << QStringLiteral("?");
            wartosci << id;
        }
        przeczytaj(core::ConBaza(),
                   QStringLiteral("SELECT ID, Nazwisko, Imie FROM TS_Klienci WHERE ID IN (%1)")
                       .arg(znaki.join(QLatin1Char(','))),
                   wartosci);
    }
    return n;
}

void linia(const char *co, const char *baza, const bench::InTurn &m, int wiersze)
{
    std::printf("  %-30s %7.1f ms  %-34s %7.1f ms  ratio %.2f  (CPU %.1f / %.1f ms, %.2f)  "
                "(%d rows)\n",
                co, m.ms, baza, m.baseMs, m.ratio, m.cpuMs, m.cpuBaseMs, m.cpuRatio, wiersze);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::BenchDataOptions options;
    if (!bench::openMainCopy(argc, argv, dir.path(), options))
        return 1;
    QSqlDatabase baza = core::ConBaza();
    core::state().KatalogRoboczy = QDir(dir.path()).filePath(QStringLiteral("Kolvera"));

    const QDate dzien = bench::middleDay(options);
    const QString D = dzien.toString(QStringLiteral("yyyy-MM-dd"));
    const QString R = dzien.addDays(7).toString(QStringLiteral("yyyy-MM-dd"));
    const QVector<int> auta = bench::przydzielDwaDni(D, R);
    if (auta.isEmpty() || !bench::zapiszUstawienia(1))
        return 1;

    bench::bezPrzegladarki();
    app::podlaczPodsystemy();
    mainwindow::TransportForm okno;
    okno.resize(1600, 1000);
    okno.show();
    QApplication::processEvents();
    okno.OpenInne();
    planning::T2(okno)->XPText2->setText(D);
    planning::T2(okno)->XPText12->setText(R);
    routes::T3(okno)->XPText7->setText(D);
    if (!planning::OpenDzien(D, R).ok) {
        std::fprintf(stderr, "day database failed\n");
        return 1;
    }
    // Tab 1 first, so that entering tab 2 from it builds no day database (the stage planning
    // benchmark measures that build).
    okno.SSTab1->setCurrentIndex(1);
    okno.SSTab1->setCurrentIndex(2);
    QApplication::processEvents();
    routes::ListyPrzystankow *listy = routes::ListyPrzystankow::z(okno);
    const int n = int(mainwindow::mainState().TabAuta.size());
    std::printf("Stop order, departure %s, return %s, %d active vehicles\n", qPrintable(D),
                qPrintable(R), n);

    auto przystankiBiezacego = [&] {
        int s = 0;
        for (int e = 1; e <= 4; ++e)
            s += int(listy->przystanki(e).size());
        return s;
    };

    // Entering tab 2 from tab 1: return dates, return loads, the vehicles of the day and the
    // current vehicle's four stop lists.
    const auto wejscie = [&] {
        okno.SSTab1_Click(1);
        return n + przystankiBiezacego();
    };
    const auto surowe = [&] {
        int s = 0;
        for (const QString &noga : {QStringLiteral("A1"), QStringLiteral("A2")}) {
            s += przeczytaj(core::ConDzien(),
                            QStringLiteral("SELECT %1, MIN(Data) FROM TS_Zgloszenia WHERE "
                                           "Data>=? AND TempKraj=1 GROUP BY %1")
                                .arg(noga),
                            {D});
            s += przeczytaj(core::ConDzien(),
                            QStringLiteral("SELECT %1, Co, SUM(Ilosc), SUM(IloscDB), "
                                           "SUM(IloscZ) FROM TS_Zgloszenia WHERE Data=? AND "
                                           "TempKraj=1 GROUP BY %1, Co")
                                .arg(noga),
                            {R});
        }
        s += przeczytaj(baza,
                        QStringLiteral("SELECT a.IDA, a.Opis, k.Opis FROM TS_Auto_Kierowca "
                                       "a LEFT JOIN TS_Kierowcy k ON k.ID=a.IDK WHERE "
                                       "a.Data=?"),
                        {D});
        return s + surowePrzystanki(routes::routesState().IDAutaWyjazd, D,
                                    mainwindow::mainState().TabAuta.first().dataPowrotu);
    };
    int wiersze = 0, w = 0;
    // Entering tab 2 from tab 1 and its raw reads, taken in turn.
    const bench::InTurn m = bench::inTurn(wejscie, surowe, &wiersze, &w);
    linia("entering tab 2", "raw: dates, loads, drivers, stops", m, wiersze);

    // The next return dates alone: the fleet's one statement (what entering the tab runs)
    // beside one statement per vehicle and the raw read of the same dates.
    const auto flota = [&] {
        planning::WypelnijDatyPowrotu(okno);
        return n;
    };
    const auto kazdy = [&] {
        int s = 0;
        for (const mainwindow::Pojazd &p : mainwindow::mainState().TabAuta)
            s += planning::FindNextData(okno, p.id).isEmpty() ? 0 : 1;
        return s;
    };
    const auto datySurowe = [&] {
        int s = 0;
        for (const QString &noga : {QStringLiteral("A1"), QStringLiteral("A2")})
            s += przeczytaj(core::ConDzien(),
                            QStringLiteral("SELECT %1, MIN(Data) FROM TS_Zgloszenia WHERE "
                                           "Data>=? AND TempKraj=1 GROUP BY %1")
                                .arg(noga),
                            {D});
        return s;
    };
    const bench::InTurn mf = bench::inTurn(flota, datySurowe, &wiersze, &w);
    linia("  return dates, the fleet", "raw: first return date per leg", mf, wiersze);
    const bench::InTurn mk = bench::inTurn(kazdy, datySurowe, &wiersze, &w);
    linia("  return dates, per vehicle", "raw: first return date per leg", mk, wiersze);

    // The four stop lists of every vehicle in turn.
    routes::RoutesState &rs = routes::routesState();
    const auto wszystkie = [&] {
        int s = 0;
        for (const mainwindow::Pojazd &p : mainwindow::mainState().TabAuta) {
            rs.IDAutaWyjazd = rs.IDAutaPowrot = p.id;
            listy->GridKolej();
            s += przystankiBiezacego();
        }
        return s;
    };
    const auto wszystkieSurowe = [&] {
        int s = 0;
        for (const mainwindow::Pojazd &p : mainwindow::mainState().TabAuta)
            s += surowePrzystanki(p.id, D, p.dataPowrotu);
        return s;
    };
    const bench::InTurn ml = bench::inTurn(wszystkie, wszystkieSurowe, &wiersze, &w);
    linia("stop lists of every vehicle", "raw: stops with client names", ml, wiersze);
    std::printf("  (each time the median of seven rounds, the measure and its raw reads taken "
                "in turn; each ratio the median of the rounds' ratios)\n");
    okno.hide();
    core::closeConnection(core::kConDzien);
    core::closeConnection(core::kConBaza);
    return 0;
}
