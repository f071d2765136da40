// The automatic route planner: the quality of its routes against the shortest ones, and its
// time. Prints figures; it fails only when a route comes out shorter than the optimum, which
// would mean the optimum (or the route length) is computed wrongly.
//
// Quality: seeded instances of one-person bookings spread over an area the size of Poland, the
// transfer point on its western edge, seats for every candidate. For each method and each
// number of stops (5 to 10) about 1,000 instances; every booking lies no farther from the
// target than the picked one, so all are candidates of every method and all are taken. The
// route's length (the legs between taken stops, as "Trasa" shows it) is set against the
// shortest path from its first stop through the same stops (Held-Karp, checked against brute
// force up to 8 stops); and with the leg to the target against the shortest such path ending
// there.
//
// Time: with 30 and 60 bookings of one stage list on the map, the planner against the n x n
// distance table of the same points, and the whole "Start" (planner, route list, drawing,
// repaint) against one full repaint of the map window with the same pins.
//
//   QT_QPA_PLATFORM=offscreen <build>/bench_plan_trasy_bench [instances]
#include "BenchData.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "mainwindow/MainState.h"
#include "planning/PlanowanieTab.h"
#include "app/Podsystemy.h"
#include "mainwindow/TransportForm.h"
#include "mainwindow/ZakladkiSS.h"
#include "map/GeoMath.h"
#include "map/MapState.h"
#include "map/MapaForm.h"
#include "map/MapaPodlaczenie.h"
#include "map/PanelPlanowania.h"
#include "map/PlanTrasy.h"
#include "planning/ListyEtapow.h"
#include "planning/PoleceniaEtapow.h"
#include "planning/BazaDnia.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

using namespace map;

namespace
{

// The area: Poland's extent in degrees.
constexpr double kLatMin = 49.0, kLatMax = 54.8, kLonMin = 14.1, kLonMax = 24.1;

double km(const Punkt &a, const Punkt &b)
{
    return greatCircleKm(a.y, a.x, b.y, b.x);
}

// The distances between the stops, and from each stop to the target (last column).
std::vector<std::vector<double>> macierz(const std::vector<Punkt> &p, const Punkt &cel)
{
    std::vector<std::vector<double>> d(p.size(), std::vector<double>(p.size() + 1));
    for (size_t i = 0; i < p.size(); ++i) {
        for (size_t j = 0; j < p.size(); ++j)
            d[i][j] = km(p[i], p[j]);
        d[i][p.size()] = km(p[i], cel);
    }
    return d;
}

// Shortest path from stop 0 through every stop, ending anywhere or at the target (Held-Karp).
double najkrotsza(const std::vector<std::vector<double>> &d, bool doCelu)
{
    const int n = int(d.size());
    const int pelny = 1 << n;
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::vector<double> dp(size_t(pelny) * size_t(n), inf);
    dp[size_t(1) * size_t(n) + 0] = 0;
    for (int s = 1; s < pelny; ++s) {
        if (!(s & 1))
            continue;
        for (int j = 0; j < n; ++j) {
            const double v = dp[size_t(s) * size_t(n) + size_t(j)];
            if (v == inf || !(s & (1 << j)))
                continue;
            for (int k = 0; k < n; ++k) {
                if (s & (1 << k))
                    continue;
                double &w = dp[size_t(s | (1 << k)) * size_t(n) + size_t(k)];
                w = std::min(w, v + d[size_t(j)][size_t(k)]);
            }
        }
    }
    double best = inf;
    for (int j = 0; j < n; ++j)
        best = std::min(best, dp[size_t(pelny - 1) * size_t(n) + size_t(j)] +
                                  (doCelu ? d[size_t(j)][size_t(n)] : 0.0));
    return best;
}

double silowo(const std::vector<std::vector<double>> &d, bool doCelu)
{
    const int n = int(d.size());
    std::vector<int> kolej;
    for (int i = 1; i < n; ++i)
        kolej.push_back(i);
    double best = std::numeric_limits<double>::infinity();
    do {
        double s = 0;
        int poprz = 0;
        for (int i : kolej) {
            s += d[size_t(poprz)][size_t(i)];
            poprz = i;
        }
        if (doCelu)
            s += d[size_t(poprz)][size_t(n)];
        best = std::min(best, s);
    } while (std::next_permutation(kolej.begin(), kolej.end()));
    return best;
}

struct Instancja {
    DanePlanu dane;
    Punkt cel;
};

// The picked booking and n - 1 others no farther from the target than it is, seats for
// `miejsca` persons.
Instancja instancja(std::mt19937 &los, int n, int miejsca)
{
    std::uniform_real_distribution<double> lat(kLatMin, kLatMax), lon(kLonMin, kLonMax);
    Instancja in;
    in.cel = {kLonMin, lat(los)};
    Punkt start;
    do
        start = {lon(los), lat(los)};
    while (km(start, in.cel) < 150);
    const double D = km(start, in.cel);
    auto wiersz = [](int id, const Punkt &p) {
        WierszListy w;
        w.id = id;
        w.co = QStringLiteral("O");
        w.ilosc = 1;
        w.lx1 = p.x;
        w.ly1 = p.y;
        w.miejscowosc = QStringLiteral("M%1").arg(id);
        return w;
    };
    in.dane.lista << wiersz(1, start);
    while (in.dane.lista.size() < n) {
        const Punkt p{lon(los), lat(los)};
        if (km(p, in.cel) <= D)
            in.dane.lista << wiersz(int(in.dane.lista.size()) + 1, p);
    }
    in.dane.wybranyWiersz = 1;
    in.dane.idAuta = 1;
    in.dane.miejscaAuta = miejsca;
    in.dane.lxP = in.cel.x;
    in.dane.lyP = in.cel.y;
    return in;
}

struct Statystyka {
    std::vector<double> ilorazy;
    int optymalne = 0;
    void dodaj(double trasa, double optimum)
    {
        const double q = optimum > 0 ? trasa / optimum : 1.0;
        ilorazy.push_back(q);
        if (q <= 1 + 1e-9)
            ++optymalne;
    }
    void wypisz(const char *metoda, int n, const char *co)
    {
        std::vector<double> s = ilorazy;
        std::sort(s.begin(), s.end());
        double suma = 0;
        for (double q : s)
            suma += q;
        std::printf("| %s | %d | %s | %.4f | %.4f | %.4f | %.1f%% |\n", metoda, n, co,
                    suma / double(s.size()), s[s.size() / 2], s.back(),
                    100.0 * optymalne / double(s.size()));
    }
};

// With seats for every booking (polowa false) or for half of them (the list twice as long as
// the route).
bool jakosc(int ile, bool polowa)
{
    static const char *const nazwy[] = {"1. Wzdłuż trasy", "2. Okolica wzdłuż trasy", "3. Okolica",
                                        "4. Do najbliższego"};
    std::printf("Route quality, %d instances per method and size, %s (ratio to the optimum)\n\n",
                ile, polowa ? "twice as many bookings as seats" : "seats for every booking");
    std::printf("| method | stops | route | mean | median | worst | optimal |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    bool dobrze = true;
    int sprawdzone = 0;
    for (int m = 0; m < 4; ++m) {
        for (int n = 5; n <= 10; ++n) {
            // The same instances for every method.
            std::mt19937 los(1000u * unsigned(n) + (polowa ? 29u : 17u));
            Statystyka bezCelu, zCelem;
            for (int i = 0; i < ile; ++i) {
                Instancja in = instancja(los, polowa ? 2 * n : n, n);
                in.dane.metoda = Metoda(m);
                const Plan plan = planuj(in.dane, km);
                const Rysunek r = rysunek(plan.tabela, km);
                if (plan.wynik != WynikPlanu::Zaplanowano || r.przystanki.size() != n) {
                    std::printf("instance %d of %d stops: %d stops taken\n", i, n,
                                int(r.przystanki.size()));
                    dobrze = false;
                    continue;
                }
                const std::vector<Punkt> p(r.przystanki.cbegin(), r.przystanki.cend());
                const auto d = macierz(p, in.cel);
                const double opt = najkrotsza(d, false);
                const double optCel = najkrotsza(d, true);
                if (m == 0 && !polowa && n <= 8 && i < 100) {
                    ++sprawdzone;
                    if (std::abs(opt - silowo(d, false)) > 1e-6 ||
                        std::abs(optCel - silowo(d, true)) > 1e-6) {
                        std::printf("dynamic programming differs from brute force\n");
                        dobrze = false;
                    }
                }
                const double zCelemDl = r.dlugosc + km(p.back(), in.cel);
                if (r.dlugosc < opt - 1e-6 || zCelemDl < optCel - 1e-6) {
                    std::printf("a route shorter than the optimum: %.6f < %.6f\n", r.dlugosc, opt);
                    dobrze = false;
                }
                bezCelu.dodaj(r.dlugosc, opt);
                zCelem.dodaj(zCelemDl, optCel);
            }
            bezCelu.wypisz(nazwy[m], n, "stops");
            zCelem.wypisz(nazwy[m], n, "to target");
        }
    }
    if (!polowa)
        std::printf("\n(dynamic programming checked against brute force on %d instances)",
                    sprawdzone);
    std::printf("\n\n");
    std::fflush(stdout);
    return dobrze;
}

bool wykonaj(const QString &sql, const QVariantList &wartosci = {})
{
    QSqlQuery q(core::ConBaza());
    q.prepare(sql);
    for (const QVariant &v : wartosci)
        q.addBindValue(v);
    return q.exec();
}

// The time of the planner and of the whole "Start" with n bookings of the stage-1 list on the
// map, on the date `data`.
bool czas(mainwindow::TransportForm &okno, const QString &data, const QString &powrot, int n)
{
    std::mt19937 los(77u + unsigned(n));
    std::uniform_real_distribution<double> lat(kLatMin, kLatMax), lon(kLonMin, kLonMax);
    wykonaj(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE Data=?"), {data});
    for (int i = 0; i < n; ++i) {
        // The picked booking at the eastern edge: the others lie between it and the target.
        const double y = i == 0 ? 51.0 : lat(los), x = i == 0 ? 24.0 : lon(los);
        const QString miejsce =
            QStringLiteral("Punkt %1, [%2 %3]").arg(i + 1).arg(y, 0, 'f', 5).arg(x, 0, 'f', 5);
        QString blad;
        core::insertRow(core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
                        {QStringLiteral("Data"), QStringLiteral("TempKraj"), QStringLiteral("Co"),
                         QStringLiteral("Ilosc"), QStringLiteral("LpZ"),
                         QStringLiteral("Lokalizacja1"), QStringLiteral("Miejscowosc1"),
                         QStringLiteral("Lx1"), QStringLiteral("Ly1"), QStringLiteral("Lx2"),
                         QStringLiteral("Ly2"), QStringLiteral("A1")},
                        {data, 0, QStringLiteral("O"), 1, i + 1, miejsce,
                         QStringLiteral("Punkt %1").arg(i + 1), x, y, 21.0, 52.2, 0},
                        &blad);
    }
    okno.SSTab1->setCurrentIndex(1);
    planning::T2(okno)->XPText2->setText(data);
    planning::T2(okno)->XPText12->setText(powrot);
    planning::OpenDzien(data, powrot);
    okno.WypGrid3();
    planning::PoleceniaEtapow::z(okno)->SzukajEtap(1);
    planning::ListyEtapow *l = planning::ListyEtapow::z(okno);
    MapaForm *mapa = mapState().okno;
    if (!l || !mapa || l->wiersze(1).size() != n) {
        std::fprintf(stderr, "the stage list is not on the map\n");
        return false;
    }
    QApplication::processEvents();

    // The planner alone, over the rows as the panel reads them, beside the n x n table.
    DanePlanu d;
    for (const planning::WierszEtapu &w : l->wiersze(1)) {
        QSqlQuery q(core::ConBaza());
        q.prepare(QStringLiteral("SELECT Lx1, Ly1, Lx2, Ly2 FROM TS_Zgloszenia WHERE ID=?"));
        q.addBindValue(w.id);
        q.exec();
        q.next();
        WierszListy r;
        r.id = w.id;
        r.co = QStringLiteral("O");
        r.ilosc = 1;
        r.lx1 = q.value(0);
        r.ly1 = q.value(1);
        r.lx2 = q.value(2);
        r.ly2 = q.value(3);
        r.miejscowosc = w.miejscowosc;
        d.lista << r;
    }
    d.wybranyWiersz = 1;
    d.idAuta = 1;
    d.miejscaAuta = n;
    d.lxP = 14.2;
    d.lyP = 52.3;
    std::vector<Punkt> punkty;
    for (const WierszListy &r : std::as_const(d.lista))
        punkty.push_back({r.lx1.toDouble(), r.ly1.toDouble()});
    volatile double suma = 0;
    // The table and the four methods' planners in turn, 51 rounds after one.
    std::vector<std::function<bench::Czas()>> strony{[&] {
        return bench::zmierz([&] {
            double s = 0;
            for (const Punkt &a : punkty)
                for (const Punkt &b : punkty)
                    s += PanelPlanowania::odleglosc(a, b);
            suma = suma + s;
        });
    }};
    for (int m = 0; m < 4; ++m)
        strony.push_back([&, m] {
            d.metoda = Metoda(m);
            return bench::zmierz(
                [&] { suma = suma + planuj(d, &PanelPlanowania::odleglosc).tabela.IlePunktow(); });
        });
    const bench::Tury planery = bench::wTurze(strony, 51);
    const bench::InTurn tabela = planery.strona(0, 0);
    std::printf("%d bookings: %d x %d distance table %.3f ms (CPU %.3f ms)\n", n, n, n, tabela.ms,
                tabela.cpuMs);
    for (int m = 0; m < 4; ++m) {
        const bench::InTurn planer = planery.strona(std::size_t(m) + 1, 0);
        std::printf("  method %d: planner %.3f ms, ratio %.2f  (CPU %.3f ms, %.2f)\n", m + 1,
                    planer.ms, planer.ratio, planer.cpuMs, planer.cpuRatio);
    }

    // The whole "Start" of each method against one repaint of the map window with the same
    // pins, in turn, 21 rounds after one.
    mapa->XPCombo1->clear();
    mapa->XPCombo1->addItem(mainwindow::mainState().TabAuta.first().opis);
    mapa->XPCombo1->setCurrentIndex(0);
    std::vector<std::function<bench::Czas()>> starty{
        [&] { return bench::zmierz([&] { mapa->repaint(); }); }};
    std::vector<int> punktyListy(4, 0);
    for (int m = 0; m < 4; ++m)
        starty.push_back([&, m] {
            mapa->XPCombo2->setCurrentIndex(m);
            mapa->WybranyWiersz = 1;
            mapa->Picture3->show();
            const bench::Czas c = bench::zmierz([&] {
                mapa->Planowanie->Command1_Click();
                mapa->repaint();
            });
            punktyListy[std::size_t(m)] = mapa->Planowanie->IlePunktow();
            return c;
        });
    const bench::Tury odrysy = bench::wTurze(starty, 21);
    const bench::InTurn odrys = odrysy.strona(0, 0);
    std::printf("  map window repaint %.2f ms (CPU %.2f ms)\n", odrys.ms, odrys.cpuMs);
    for (int m = 0; m < 4; ++m) {
        const bench::InTurn start = odrysy.strona(std::size_t(m) + 1, 0);
        std::printf("  method %d: whole Start %.2f ms, ratio %.2f  (CPU %.2f ms, %.2f) (%d stops "
                    "in the list)\n",
                    m + 1, start.ms, start.ratio, start.cpuMs, start.cpuRatio,
                    punktyListy[std::size_t(m)]);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int ile = argc > 1 ? std::max(10, QByteArray(argv[1]).toInt()) : 1000;
    const bool wszystkie = jakosc(ile, false);
    const bool dobrze = jakosc(ile, true) && wszystkie;

    // A small generated database for the window: the planner reads one stage list only.
    QTemporaryDir dir;
    bench::BenchDataOptions options;
    char nazwa[] = "bench";
    char klienci[] = "2000";
    char rezerwacje[] = "20000";
    char *args[] = {nazwa, klienci, rezerwacje};
    if (!bench::openMainCopy(3, args, dir.path(), options))
        return 1;
    core::CoreState &s = core::state();
    s.KatalogProgramu = QCoreApplication::applicationDirPath();
    s.KatalogRoboczy = dir.path();
    if (!bench::zapiszUstawienia())
        return 1;
    wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET LxP=14.2, LyP=52.3"));
    wykonaj(QStringLiteral("UPDATE TS_Auta SET O=100, P=100"));

    bench::bezPrzegladarki();
    bench::bezDialogow(true);
    app::podlaczPodsystemy();
    if (!map::zaladujOknoMapy()) {
        std::fprintf(stderr, "the map window cannot be loaded (map data missing)\n");
        return 1;
    }
    mainwindow::mainState().MapaAktywna = true;
    MapaForm *mapa = mapState().okno;
    mapa->resize(1280, 800);
    mapa->show();
    mainwindow::TransportForm okno;
    okno.resize(1600, 1000);
    okno.show();
    QApplication::processEvents();
    okno.OpenInne();
    std::printf("Planner and \"Start\" time (median)\n");
    std::fflush(stdout);
    for (int n : {30, 60})
        if (!czas(okno, QStringLiteral("2031-05-1%1").arg(n / 30), QStringLiteral("2031-05-2%1").arg(n / 30), n))
            return 1;
    mainwindow::mainState().Zamykanie = true;
    delete mapState().okno.data();
    return dobrze ? bench::wynik() : 1;
}
