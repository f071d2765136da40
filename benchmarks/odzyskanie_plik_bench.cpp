// The restore of an archive into an empty database file (an office's new installation given its
// archive), against the engine's own copy of the same rows: the archive attached with its key to
// the same empty file and each restored table's rows copied by one statement
// (INSERT INTO main.T (...) SELECT ... FROM archiwum.T: the clients, vehicles, countries,
// regions, drivers, bookings and favourites, every column the restore writes, the IDs given by
// the file as the restore's are), in one transaction, into the tables with their indexes.
//
//   QT_QPA_PLATFORM=offscreen <build>/bench_odzyskanie_plik_bench [clients] [bookings] [rounds]
//
// The archive is built by the program from the generated database (given the settings row of a
// first start, as the server's benchmark builds it). The empty file is made by the program's own
// first start and kept; each side of each round takes a fresh copy of it (made outside the
// measure): the restore opens it as the main database and takes the archive as the settings
// window does (the archive's check, then its rows), which is measured; the engine's copy opens
// it, attaches the archive and copies. The sides in turn (bench::wTurze), one unmeasured round
// and then `rounds` (3 by default), wall time and the process's CPU time; each round's times and
// ratios are printed, then the medians.
#include "BenchData.h"
#include "Odzyskanie.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Schema.h"
#include "maintenance/Odzyskaj.h"
#include "maintenance/PlikZewnetrzny.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

const QString kPlik = QStringLiteral("bench_archiwum");
const QString kSilnik = QStringLiteral("bench_silnik");
const QStringList kTabele{QStringLiteral("TS_Klienci"),  QStringLiteral("TS_Auta"),
                          QStringLiteral("TS_Kraj"),     QStringLiteral("TS_Region"),
                          QStringLiteral("TS_Kierowcy"), QStringLiteral("TS_Zgloszenia"),
                          QStringLiteral("TS_Ulubione")};

// A fresh copy of the empty file at `cel`.
bool kopiaPustej(const QString &pusta, const QString &cel)
{
    QFile::remove(cel);
    if (!QFile::copy(pusta, cel)) {
        bench::bladKroku("failed to copy %s to %s\n", qPrintable(pusta), qPrintable(cel));
        return false;
    }
    QFile(cel).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bench::BenchDataOptions options;
    const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 3;
    if (!bench::openMainCopy(std::min(argc, 3), argv, dir.path(), options))
        return 1;
    const QString archiwum = dir.filePath(QStringLiteral("Kopia_bench.db"));
    if (!bench::archiwumBiura(archiwum, options.key))
        return 1;
    core::closeConnection(core::kConBaza);

    // The empty database as the program's first start leaves it, kept to be copied.
    const QString pusta = dir.filePath(QStringLiteral("pusta.db"));
    QString blad;
    if (!bench::pierwszyStart(pusta, options.key, &blad)) {
        bench::bladKroku("failed: the first start: %s\n", qPrintable(blad));
        return bench::wynik();
    }
    bench::bezDialogow(true);
    // The columns the restore writes: those both files have, without ID.
    QHash<QString, QString> kolumny;
    {
        const QString a = QStringLiteral("bench_kolumny_a"), b = QStringLiteral("bench_kolumny_b");
        if (!core::openDatabaseFile(a, archiwum, core::hasloBazy(), false, false, &blad) ||
            !core::openDatabaseFile(b, pusta, options.key, false, false, &blad)) {
            bench::bladKroku("failed to open the archive or the empty file: %s\n",
                             qPrintable(blad));
            return bench::wynik();
        }
        for (const QString &t : kTabele) {
            QStringList k;
            for (const QString &c : maintenance::wspolneKolumny(
                     QSqlDatabase::database(a, false), QSqlDatabase::database(b, false), t))
                k << core::ident(c);
            kolumny.insert(t, k.join(QLatin1Char(',')));
        }
        core::closeConnection(a);
        core::closeConnection(b);
    }

    const QString plik = dir.filePath(QStringLiteral("Kolvera.db"));
    int dodane = -1;   // the rows the first restore added; every restore must add as many
    qint64 skopiowane = -1;
    int zle = 0;
    std::vector<double> sprawdzenia;
    const auto odzyskanie = [&]() -> bench::Czas {
        if (!kopiaPustej(pusta, plik) ||
            !core::openDatabaseFile(core::kConBaza, plik, options.key, false, false, &blad)) {
            bench::bladKroku("failed to open the empty file: %s\n", qPrintable(blad));
            ++zle;
            return {};
        }
        maintenance::WynikOdzyskania w;
        double sprawdzenie = 0;
        bool ok = false;
        const bench::Czas c =
            bench::zmierz([&] { ok = bench::odzyskaj(archiwum, kPlik, &w, &sprawdzenie); });
        core::closeConnection(core::kConBaza);
        if (dodane < 0)
            dodane = w.dodane;
        if (!ok || w.dodane != dodane || !w.przekluczone.isEmpty())
            ++zle;
        sprawdzenia.push_back(sprawdzenie);
        return c;
    };
    const auto silnik = [&]() -> bench::Czas {
        if (!kopiaPustej(pusta, plik) ||
            !core::openDatabaseFile(kSilnik, plik, options.key, false, false, &blad)) {
            bench::bladKroku("failed to open the empty file: %s\n", qPrintable(blad));
            ++zle;
            return {};
        }
        qint64 wiersze = 0;
        bool ok = true;
        bench::Czas c;
        {
            const QSqlDatabase db = QSqlDatabase::database(kSilnik, false);
            // An attached file takes the engine's defaults: those the program's driver gives each
            // file it opens.
            for (const char *p :
                 {"PRAGMA cipher_default_page_size = 4096", "PRAGMA cipher_default_kdf_iter = 64000",
                  "PRAGMA cipher_default_kdf_algorithm = PBKDF2_HMAC_SHA1",
                  "PRAGMA cipher_default_use_hmac = ON",
                  "PRAGMA cipher_default_hmac_algorithm = HMAC_SHA1"})
                ok = ok && bench::wykonaj(db, QString::fromLatin1(p));
            c = bench::zmierz([&] {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("ATTACH DATABASE ? AS archiwum KEY ?"));
                q.addBindValue(archiwum);
                q.addBindValue(core::hasloBazy());
                ok = ok && q.exec() && bench::wykonaj(db, QStringLiteral("BEGIN"));
                if (!ok)
                    std::fprintf(stderr, "attach: %s\n", qPrintable(q.lastError().text()));
                for (const QString &t : kTabele) {
                    // The names come from the schema.
                    ok = ok && q.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM "
                                                     "archiwum.%1 ORDER BY ID")
                                          .arg(t, kolumny.value(t)));
                    if (ok)
                        wiersze += q.numRowsAffected();
                    else
                        std::fprintf(stderr, "%s: %s\n", qPrintable(t),
                                     qPrintable(q.lastError().text()));
                }
                ok = ok && bench::wykonaj(db, QStringLiteral("COMMIT")) &&
                     bench::wykonaj(db, QStringLiteral("DETACH DATABASE archiwum"));
            });
        }
        core::closeConnection(kSilnik);
        if (!ok)
            ++zle;
        skopiowane = wiersze;
        return c;
    };
    const bench::Tury tury = bench::wTurze({odzyskanie, silnik}, rounds);
    if (zle) {
        bench::bladKroku("the restore or the engine's copy failed (or the restore added another "
                         "number of rows, or renamed rows) in %d sides\n",
                         zle);
        return bench::wynik();
    }
    sprawdzenia.erase(sprawdzenia.begin());
    std::printf("archive of %d clients and %d bookings: %d rows restored into the empty file, "
                "%lld copied by the engine\n",
                options.clients, options.bookings, dodane, static_cast<long long>(skopiowane));
    for (std::size_t i = 0; i < tury.czasy[0].size(); ++i) {
        const bench::Czas &a = tury.czasy[0][i], &b = tury.czasy[1][i];
        std::printf("  round %zu: restore %.0f ms (CPU %.0f, the check %.0f), engine's copy "
                    "%.0f ms (CPU %.0f): ratio %.2f (CPU %.2f)\n",
                    i + 1, a.ms, a.cpuMs, sprawdzenia.at(i), b.ms, b.cpuMs,
                    a.ms / std::max(b.ms, 1e-6), a.cpuMs / std::max(b.cpuMs, 1e-6));
    }
    const bench::InTurn m = tury.strona(0, 1);
    std::sort(sprawdzenia.begin(), sprawdzenia.end());
    std::printf("%-40s %10.1f ms  %-15s %10.1f ms  ratio %5.2f  (CPU %.0f / %.0f ms, %.2f)\n",
                "restore into an empty file", m.ms, "engine's copy", m.baseMs, m.ratio, m.cpuMs,
                m.cpuBaseMs, m.cpuRatio);
    std::printf("  of which the archive's check %.0f ms (in turn, %d rounds after one, each ratio "
                "the median of the rounds' ratios)\n",
                sprawdzenia.at(sprawdzenia.size() / 2), rounds);
    return bench::wynik();
}
