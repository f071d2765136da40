// The restore of an archive into an empty server database (an office moving to a PostgreSQL
// server), against the server's own copy of the same rows: `pg_restore` of a data-only dump
// (`pg_dump -a -Fc`) of the restored tables, taken from a database the program filled, into the
// same tables emptied, with their indexes. Then the same archive restored again into the server
// database the restore filled (every row found, none added), against the raw reads of what that
// restore reads: every row of the archive's eight tables, and on the server the keys (with the
// marks of their giving) of the clients and bookings and the whole rows of the other tables.
//
//   source scripts/pg-test-server && pg_test_start
//   QT_QPA_PLATFORM=offscreen <build>/bench_odzyskanie_serwer_bench [found] [clients] [bookings]
//       [rounds]
//
// The optional first word "found" leaves the restore into the empty database out (the database
// is still filled once by the program's restore) and gives the second figure alone.
//
// The archive is built by the program from the generated database (a copy of it given the
// settings row of a first start). On the project's PostgreSQL test server (named by the
// KOLVERA_TEST_PG_* variables) the program's first start makes an empty database, kept as a
// template. Each round copies it afresh for each side: the program opens the copy as a server
// database, and its restore (the archive's check, then its rows written) is measured; the dump
// is restored by `pg_restore` into a copy whose restored tables were emptied. The sides in turn,
// one unmeasured round and then `rounds` (3 by default), wall time and CPU time, each time the
// median of the rounds', each ratio the median of the rounds' ratios. The CPU time of a side is
// its process's (the program's own; `pg_restore`'s child process) with the server's
// (bench::cpuSerweraMs: every process of the test server, which must run on this machine), since
// most of either side's work is done by the server. The restore into the filled database and its
// raw reads are taken in turn as well (bench::wTurze), one unmeasured round and then `rounds`,
// their CPU time too the program's process with the server's.
#include "BenchData.h"
#include "Odzyskanie.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Defaults.h"
#include "core/Settings.h"
#include "maintenance/Archiwum.h"
#include "maintenance/Odzyskaj.h"
#include "maintenance/PlikZewnetrzny.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace
{

const QString kPlik = QStringLiteral("bench_archiwum");
const QString kAdmin = QStringLiteral("bench_admin");
const QString kSurowy = QStringLiteral("bench_surowy");
const QStringList kTabele{"ts_klienci",  "ts_auta",       "ts_kraj",    "ts_region",
                          "ts_kierowcy", "ts_zgloszenia", "ts_ulubione"};

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double cpuDzieci()
{
    rusage r{};
    getrusage(RUSAGE_CHILDREN, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 +
           double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

// The time of the work with the server's CPU time beside the process's (bench::zmierz).
bench::Czas zSerwerem(const std::function<void()> &work)
{
    const double s0 = bench::cpuSerweraMs();
    bench::Czas c = bench::zmierz(work);
    c.cpuMs += bench::cpuSerweraMs() - s0;
    return c;
}

// Waits until no process of the server serves `baza` any more: a client that ended leaves its
// backend to end after it, and the backend's CPU time is the postmaster's only once it took it
// back. Other databases' backends (other programs' on a shared test server) are not waited for.
// False when it has not after two minutes: a backend that never ends is a fault of its own.
bool serwerWrocil(const QString &baza)
{
    QElapsedTimer t;
    t.start();
    while (bench::procesyBazy(baza) > 0) {
        if (t.elapsed() > 120000)
            return false;
        QThread::msleep(5);
    }
    return true;
}

// A tool of the server's (pg_dump, pg_restore) run on the test server to its end.
bool narzedzie(const QString &nazwa, const QStringList &argumenty)
{
    const QString bin = qEnvironmentVariable("KOLVERA_BENCH_PG_BIN");
    QString katalog = bin;
    if (katalog.isEmpty()) {
        QStringList wersje = QDir(QStringLiteral("/usr/lib/postgresql"))
                                 .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(wersje.begin(), wersje.end(),
                  [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        if (!wersje.isEmpty())
            katalog = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(wersje.last());
    }
    const QString serwer = qEnvironmentVariable("KOLVERA_TEST_PG_SERVER");
    const qsizetype dwukropek = serwer.lastIndexOf(QLatin1Char(':'));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), serwer.left(dwukropek));
    env.insert(QStringLiteral("PGPORT"), serwer.mid(dwukropek + 1));
    env.insert(QStringLiteral("PGUSER"), qEnvironmentVariable("KOLVERA_TEST_PG_UID"));
    env.insert(QStringLiteral("PGPASSWORD"), qEnvironmentVariable("KOLVERA_TEST_PG_PWD"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QDir(katalog).filePath(nazwa), argumenty);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed (%d)\n", qPrintable(nazwa), p.exitCode());
        return false;
    }
    return true;
}

// The program's restore of `archiwum` (bench::odzyskaj): the rows it added to *dodane, the
// check's time to *sprawdzenie.
bool odzyskaj(const QString &archiwum, int *dodane, double *sprawdzenie)
{
    maintenance::WynikOdzyskania w;
    const bool ok = bench::odzyskaj(archiwum, kPlik, &w, sprawdzenie);
    *dodane = w.dodane;
    return ok;
}

// What a restore into a database that holds the archive's rows reads, read raw: every row of the
// archive's tables (the file opened with its key), then on the server, over the main connection,
// the ID and key of every client and booking with the mark of its key's giving (the rows a
// restore finds its own among) and the whole rows of the other restored tables (found by their
// names). The rows read, -1 on failure.
qint64 surowyOdczyt(const QString &archiwum)
{
    QString blad;
    if (!core::openDatabaseFile(kSurowy, archiwum, core::hasloBazy(), false, false, &blad)) {
        std::fprintf(stderr, "open %s: %s\n", qPrintable(archiwum), qPrintable(blad));
        return -1;
    }
    qint64 wiersze = 0;
    bool ok = true;
    {
        const QSqlDatabase plik = QSqlDatabase::database(kSurowy, false);
        for (const char *t : {"TS_Klienci", "TS_Auta", "TS_Kraj", "TS_Region", "TS_Kierowcy",
                              "TS_Zgloszenia", "TS_Ustawienia", "TS_Ulubione"}) {
            const qint64 n = bench::readToEnd(plik, QStringLiteral("SELECT * FROM %1").arg(t));
            ok = ok && n >= 0;
            wiersze += n;
        }
    }
    core::closeConnection(kSurowy);
    const QSqlDatabase baza = core::ConBaza();
    for (const QString t : {"TS_Klienci", "TS_Zgloszenia"}) {
        const qint64 n = bench::readToEnd(
            baza, QStringLiteral("SELECT ID, IDUni%1 FROM %2")
                      .arg(core::FieldExists(baza, t, QStringLiteral("ZrodloKlucza"))
                               ? QStringLiteral(", ZrodloKlucza")
                               : QString(),
                           t));
        ok = ok && n >= 0;
        wiersze += n;
    }
    for (const char *t : {"TS_Auta", "TS_Kraj", "TS_Region", "TS_Kierowcy", "TS_Ustawienia",
                          "TS_Ulubione"}) {
        const qint64 n = bench::readToEnd(baza, QStringLiteral("SELECT * FROM %1").arg(t));
        ok = ok && n >= 0;
        wiersze += n;
    }
    return ok ? wiersze : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bench::BenchDataOptions options;
    const bool tylkoZnalezione = argc > 1 && qstrcmp(argv[1], "found") == 0;
    if (tylkoZnalezione) {
        --argc;
        ++argv;
    }
    const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 3;
    if (!bench::openMainCopy(std::min(argc, 3), argv, dir.path(), options))
        return 1;
    core::CoreState &s = core::state();
    if (qEnvironmentVariable("KOLVERA_TEST_PG_DRIVER").isEmpty()) {
        std::fprintf(stderr, "no test server: source scripts/pg-test-server && pg_test_start\n");
        return 1;
    }
    if (bench::cpuSerweraMs() < 0) {
        bench::bladKroku("the CPU time of the server %s cannot be read on this machine: the CPU "
                         "figures would leave its work out\n",
                         qPrintable(qEnvironmentVariable("KOLVERA_TEST_PG_SERVER")));
        return bench::wynik();
    }
    // The archive carries the key of the main file, as it does in the program.
    const QString archiwum = dir.filePath(QStringLiteral("Kopia_bench.db"));
    if (!bench::archiwumBiura(archiwum, options.key))
        return 1;
    core::closeConnection(core::kConBaza);

    if (!bench::polaczAdministratora(kAdmin))
        return 1;
    const QString wzor = QStringLiteral("kolvera_odzysk_wzor");
    const QString pusty = QStringLiteral("kolvera_odzysk_pusty");
    const QString baza = QStringLiteral("kolvera_odzysk");
    // The database the program's restore filled, into which the archive is restored again.
    const QString pelna = QStringLiteral("kolvera_odzysk_pelna");
    // The empty server database as the program's first start leaves it.
    if (!bench::pustaBazaSerwera(kAdmin, wzor))
        return 1;

    // The program's restore once, unmeasured: the rows the dump takes.
    int dodane = 0;
    double sprawdzenie = 0;
    if (!bench::nowaBazaSerwera(kAdmin, pelna, wzor) || !bench::otworzSerwer(pelna) ||
        !odzyskaj(archiwum, &dodane, &sprawdzenie))
        return 1;
    core::closeConnection(core::kConBaza);
    std::printf("archive of %d clients and %d bookings: %d rows restored into the empty server "
                "database\n",
                options.clients, options.bookings, dodane);
    const QString zrzut = dir.filePath(QStringLiteral("zrzut.dump"));
    QStringList zrzutArg{QStringLiteral("-a"), QStringLiteral("-Fc"), QStringLiteral("-f"), zrzut};
    for (const QString &t : kTabele)
        zrzutArg << QStringLiteral("-t") << t;
    zrzutArg << pelna;
    if (!narzedzie(QStringLiteral("pg_dump"), zrzutArg))
        return 1;
    // The template with the restored tables emptied, for pg_restore.
    if (!bench::nowaBazaSerwera(kAdmin, pusty, wzor))
        return 1;
    {
        s.NazwaBazySQL = pusty;
        const QString c = QStringLiteral("bench_pusty");
        if (!core::openOdbc(c, core::serverConnectionText()) ||
            !bench::wykonaj(QSqlDatabase::database(c, false),
                     QStringLiteral("TRUNCATE %1").arg(kTabele.join(QLatin1Char(',')))))
            return 1;
        core::closeConnection(c);
    }

    std::vector<double> wall[2], cpu[2], cpuSerwera[2], ratio, cpuRatio, checks;
    for (int i = 0; i <= rounds && !tylkoZnalezione; ++i) {
        double c0 = bench::cpuMs();
        if (!bench::nowaBazaSerwera(kAdmin, baza, wzor) || !bench::otworzSerwer(baza))
            return 1;
        QElapsedTimer t;
        const double s0 = bench::cpuSerweraMs();
        c0 = bench::cpuMs();
        t.start();
        int n = 0;
        if (!odzyskaj(archiwum, &n, &sprawdzenie) || n != dodane)
            return 1;
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const double cms = bench::cpuMs() - c0;
        // Read while the program's backend is still there.
        const double sms = bench::cpuSerweraMs() - s0;
        core::closeConnection(core::kConBaza);

        if (!bench::nowaBazaSerwera(kAdmin, baza, pusty))
            return 1;
        const double p0 = bench::cpuSerweraMs();
        const double d0 = cpuDzieci();
        t.restart();
        if (!narzedzie(QStringLiteral("pg_restore"),
                       {QStringLiteral("-a"), QStringLiteral("-d"), baza, zrzut}))
            return 1;
        const double pgMs = double(t.nsecsElapsed()) / 1e6;
        const double pgCpu = cpuDzieci() - d0;
        if (!serwerWrocil(baza)) {
            bench::bladKroku("pg_restore's backend did not end within two minutes of it\n");
            return bench::wynik();
        }
        const double pgSms = bench::cpuSerweraMs() - p0;
        std::printf("  round %d%s: restore %.0f ms (CPU %.0f + the server's %.0f, the check %.0f), "
                    "pg_restore %.0f ms (CPU %.0f + the server's %.0f)\n",
                    i, i ? "" : " (unmeasured)", ms, cms, sms, sprawdzenie, pgMs, pgCpu, pgSms);
        std::fflush(stdout);
        if (!i)
            continue;
        wall[0].push_back(ms);
        cpu[0].push_back(cms + sms);
        cpuSerwera[0].push_back(sms);
        wall[1].push_back(pgMs);
        cpu[1].push_back(pgCpu + pgSms);
        cpuSerwera[1].push_back(pgSms);
        checks.push_back(sprawdzenie);
        ratio.push_back(ms / std::max(pgMs, 1e-6));
        cpuRatio.push_back((cms + sms) / std::max(pgCpu + pgSms, 1e-6));
    }
    if (!tylkoZnalezione) {
        std::printf("%-52s %10.1f ms  %-13s %10.1f ms  ratio %5.2f  (CPU %.0f / %.0f ms, %.2f)\n",
                    "restore into an empty server database", mediana(wall[0]), "pg_restore",
                    mediana(wall[1]), mediana(ratio), mediana(cpu[0]), mediana(cpu[1]),
                    mediana(cpuRatio));
        std::printf("  of which the archive's check %.0f ms; of the CPU the server's %.0f / %.0f ms\n",
                    mediana(checks), mediana(cpuSerwera[0]), mediana(cpuSerwera[1]));
        std::printf("(in turn, %d rounds after one, each ratio the median of the rounds' ratios; "
                    "CPU: the program's process and the server's, pg_restore's and the "
                    "server's)\n",
                    rounds);
        std::fflush(stdout);
    }

    // The same archive into the database it filled: every row found, nothing added. A restore
    // that adds rows would measure other work, so each round's is checked.
    if (!bench::otworzSerwer(pelna))
        return 1;
    int zle = 0;
    qint64 przeczytane = 0;
    std::vector<double> sprawdzenia;
    const bench::Tury tury = bench::wTurze(
        {[&] {
             int n = -1;
             const bench::Czas c = zSerwerem([&] {
                 if (!odzyskaj(archiwum, &n, &sprawdzenie) || n != 0)
                     ++zle;
             });
             sprawdzenia.push_back(sprawdzenie);
             return c;
         },
         [&] {
             return zSerwerem([&] {
                 const qint64 n = surowyOdczyt(archiwum);
                 if (n < 0)
                     ++zle;
                 przeczytane = n;
             });
         }},
        rounds);
    core::closeConnection(core::kConBaza);
    {
        QSqlDatabase a = QSqlDatabase::database(kAdmin, false);
        for (const QString &b : {baza, pelna, pusty, wzor})
            bench::wykonaj(a, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(b));
    }
    core::closeConnection(kAdmin);
    sprawdzenia.erase(sprawdzenia.begin());
    const bench::InTurn z = tury.strona(0, 1);
    std::printf("%-52s %10.1f ms  %-13s %10.1f ms  ratio %5.2f  (CPU %.0f / %.0f ms, %.2f)\n",
                "restore into the server database it filled", z.ms, "raw reads", z.baseMs, z.ratio,
                z.cpuMs, z.cpuBaseMs, z.cpuRatio);
    std::printf("  of which the archive's check %.0f ms; raw reads: %lld rows (in turn, %d rounds "
                "after one; CPU: the program's process and the server's)\n",
                mediana(sprawdzenia), static_cast<long long>(przeczytane), rounds);
    if (zle)
        bench::bladKroku("restore into the filled database or its raw reads failed (or added "
                         "rows) in %d rounds\n",
                         zle);
    return bench::wynik();
}
