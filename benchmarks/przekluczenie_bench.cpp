// The restore of an archive whose every client and booking holds the key of a row of the
// database saved since under another giving (a desk that did not know the office's keys): each
// archive row comes in and each row here takes a new key, listed for the operator. Against it,
// the same restore with nothing to rename: the database's rows under keys of their own, so that
// the archive's rows come in alike and no row takes a new key.
//
//   QT_QPA_PLATFORM=offscreen <build>/bench_przekluczenie_bench [server] [clients] [bookings]
//       [rounds]
//
// The renamed rows are the archive's clients and bookings: 1,000 and 9,000 by default (10,000
// renamed rows); 20,000 and 180,000 give 200,000. The archive is built by the program from the
// generated database (given the settings row of a first start; its coordinates and amounts as an
// office's, which a server keeps exactly). On a file each side restores into a copy of the
// generated file; with "server" into a copy of a database of the project's PostgreSQL test
// server (named by the KOLVERA_TEST_PG_* variables) that the program's restore of the archive
// filled once. Before each side, outside the measure: the copy made, the rows here given marks
// of another giving (on the side with none to rename keys of another letter too), the mark of
// the keys beside the program written as the saves leave it. Measured: the archive's check and its
// restore, as the settings window takes them. The sides in turn (bench::wTurze), one unmeasured
// round and then `rounds` (3 by default); wall time and CPU time: the program's process, and on
// the server the server's process serving the program's connection (read from /proc where the
// server runs as the same user on this machine).
#include "BenchData.h"
#include "Odzyskanie.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Liczniki.h"
#include "maintenance/Odzyskaj.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{

const QString kPlik = QStringLiteral("bench_archiwum");
const QString kAdmin = QStringLiteral("bench_admin");

// The CPU time so far of the server's process serving the main connection, in milliseconds; 0
// where it cannot be read (the server elsewhere, or another user's).
double cpuSerwera(int pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly))
        return 0;
    // The fields after the process's name in brackets: the 14th and 15th of the line are its
    // user and system time in clock ticks.
    const QByteArray linia = f.readAll();
    const QList<QByteArray> pola = linia.mid(linia.lastIndexOf(')') + 2).split(' ');
    if (pola.size() < 13)
        return 0;
    return double(pola.at(11).toLongLong() + pola.at(12).toLongLong()) * 1000.0 /
           double(sysconf(_SC_CLK_TCK));
}

int procesSerwera()
{
    QSqlQuery q(core::ConBaza());
    return q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next() ? q.value(0).toInt() : 0;
}

// The program's restore of `archiwum` (bench::odzyskaj): the rows it added and renamed.
bool odzyskaj(const QString &archiwum, int *dodane, qsizetype *przekluczone)
{
    maintenance::WynikOdzyskania w;
    const bool ok = bench::odzyskaj(archiwum, kPlik, &w);
    if (!ok)
        bench::bladKroku("restore failed: %s\n", qPrintable(w.blad));
    *dodane = w.dodane;
    *przekluczone = w.przekluczone.size();
    return ok;
}

// The rows here under the archive's keys given marks of another giving: each is renamed.
const QStringList kDoPrzekluczenia{
    QStringLiteral("UPDATE TS_Klienci SET ZrodloKlucza='bench-' || CAST(ID AS VARCHAR(12))"),
    QStringLiteral("UPDATE TS_Zgloszenia SET ZrodloKlucza='bench-' || CAST(ID AS VARCHAR(12))")};
// The rows here under keys of another letter, no archive row's: none is renamed. They carry the
// same marks as the rows renamed on the other side, so that the two sides differ in the keys
// alone: without them this side's restore read no marks, and its time was short of the other's
// by that reading as well as by the renaming.
const QStringList kBezPrzekluczenia{
    QStringLiteral("UPDATE TS_Klienci SET IDUni=IDUni || 'Q', "
                   "ZrodloKlucza='bench-' || CAST(ID AS VARCHAR(12))"),
    QStringLiteral("UPDATE TS_Zgloszenia SET IDUni=IDUni || 'Q', "
                   "ZrodloKlucza='bench-' || CAST(ID AS VARCHAR(12))")};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const bool serwer = argc > 1 && qstrcmp(argv[1], "server") == 0;
    if (serwer) {
        --argc;
        ++argv;
    }
    bench::BenchDataOptions options;
    options.clients = 1000;
    options.bookings = 9000;
    const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 3;
    if (!bench::openMainCopy(std::min(argc, 3), argv, dir.path(), options))
        return 1;
    if (serwer && qEnvironmentVariable("KOLVERA_TEST_PG_DRIVER").isEmpty()) {
        bench::bladKroku("no test server (failed): source scripts/pg-test-server && "
                         "pg_test_start\n");
        return 1;
    }
    // The archive carries the key of the main file, as it does in the program.
    const QString archiwum = dir.filePath(QStringLiteral("Kopia_bench.db"));
    const QString glowny = core::ConBaza().databaseName();
    if (!bench::archiwumBiura(archiwum, options.key)) {
        bench::bladKroku("the archive failed\n");
        return 1;
    }
    core::closeConnection(core::kConBaza);

    // The database each side restores into: a copy of the generated file, or of the server
    // database the archive's restore filled; with the rows of `zmiany`.
    const QString wzor = QStringLiteral("kolvera_przeklucz_wzor");
    const QString pelna = QStringLiteral("kolvera_przeklucz_pelna");
    const QString runda = QStringLiteral("kolvera_przeklucz_runda");
    const QString kopia = dir.filePath(QStringLiteral("runda/Kolvera.db"));
    if (serwer) {
        if (!bench::polaczAdministratora(kAdmin)) {
            bench::bladKroku("the test server failed to connect\n");
            return 1;
        }
        if (!bench::pustaBazaSerwera(kAdmin, wzor))
            return 1;
        int dodane = 0;
        qsizetype przekluczone = 0;
        if (!bench::nowaBazaSerwera(kAdmin, pelna, wzor) || !bench::otworzSerwer(pelna) ||
            !odzyskaj(archiwum, &dodane, &przekluczone) ||
            !bench::wykonaj(core::ConBaza(), QStringLiteral("ANALYZE"))) {
            bench::bladKroku("the server database failed to fill\n");
            return 1;
        }
        core::closeConnection(core::kConBaza);
    } else {
        QDir().mkpath(QFileInfo(kopia).path());
    }
    const auto otworz = [&](const QStringList &zmiany) {
        core::closeConnection(core::kConBaza);
        bool ok = false;
        if (serwer) {
            ok = bench::nowaBazaSerwera(kAdmin, runda, pelna) && bench::otworzSerwer(runda);
        } else {
            QString blad;
            QFile::remove(kopia);
            ok = QFile::copy(glowny, kopia) &&
                 core::openDatabaseFile(core::kConBaza, kopia, options.key, false, false, &blad);
            if (!ok)
                bench::bladKroku("copy failed: %s\n", qPrintable(blad));
        }
        for (const QString &z : zmiany)
            ok = ok && bench::wykonaj(core::ConBaza(), z);
        // The mark where the saves of this database left it, whatever the last round raised.
        QFile::remove(core::plikZnakowKluczy());
        return ok && bench::znakJakPoZapisach(core::ConBaza());
    };

    const int wiersze = options.clients + options.bookings;
    int zle = 0;
    const auto strona = [&](const QStringList &zmiany, qsizetype doPrzekluczenia) {
        return [&, zmiany, doPrzekluczenia] {
            if (!otworz(zmiany)) {
                ++zle;
                return bench::Czas{};
            }
            const int pid = serwer ? procesSerwera() : 0;
            const double serwerPrzed = cpuSerwera(pid);
            int dodane = 0;
            qsizetype przekluczone = -1;
            bench::Czas c = bench::zmierz([&] {
                if (!odzyskaj(archiwum, &dodane, &przekluczone))
                    ++zle;
            });
            c.cpuMs += cpuSerwera(pid) - serwerPrzed;
            if (dodane < wiersze || przekluczone != doPrzekluczenia) {
                bench::bladKroku("restore failed: %d rows added, %lld renamed\n", dodane,
                                 static_cast<long long>(przekluczone));
                ++zle;
            }
            core::closeConnection(core::kConBaza);
            return c;
        };
    };
    const bench::Tury tury =
        bench::wTurze({strona(kDoPrzekluczenia, wiersze), strona(kBezPrzekluczenia, 0)}, rounds);
    if (serwer) {
        {
            QSqlDatabase a = QSqlDatabase::database(kAdmin, false);
            for (const QString &b : {runda, pelna, wzor})
                bench::wykonaj(a, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(b));
        }
        core::closeConnection(kAdmin);
    }
    const bench::InTurn m = tury.strona(0, 1);
    std::printf("Restore of an archive of %d clients and %d bookings, %s\n", options.clients,
                options.bookings, serwer ? "server" : "file");
    const QByteArray co = QStringLiteral("with %1 rows renamed:").arg(wiersze).toUtf8();
    bench::wypiszWTurze(co.constData(), m, "none to rename", 28);
    std::printf("(in turn, %d rounds after one, each ratio the median of the rounds' ratios; CPU: "
                "the program's process%s)\n",
                rounds, serwer ? " and the server's process serving it" : "");
    if (zle)
        bench::bladKroku("%d restores failed\n", zle);
    return bench::wynik();
}
