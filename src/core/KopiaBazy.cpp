#include "core/KopiaBazy.h"

#include "core/SqlCipherDriver.h"

#include <QElapsedTimer>
#include <QFile>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <vector>

namespace core {

namespace {

sqlite3 *uchwyt(QSqlDatabase db)
{
    if (db.driverName() != QLatin1String(kSqlCipherDriverName) || !db.isOpen())
        return nullptr;
    const auto *driver = qobject_cast<const SqlCipherDriver *>(db.driver());
    return driver ? driver->connection() : nullptr;
}

} // namespace

bool kopiujCalaBaze(QSqlDatabase source, QSqlDatabase target, QString *error)
{
    sqlite3 *zrodlo = uchwyt(source);
    sqlite3 *cel = uchwyt(target);
    if (!zrodlo || !cel) {
        *error = QStringLiteral("Baza danych nie jest otwartym plikiem.");
        return false;
    }
    sqlite3_backup *kopia = sqlite3_backup_init(cel, "main", zrodlo, "main");
    if (!kopia) {
        *error = QString::fromUtf8(sqlite3_errmsg(cel));
        return false;
    }
    // About 4 MB a step: short enough that a writer waiting for the file gets it soon.
    constexpr int kStronNaKrok = 1024;
    constexpr int kPonownieNajwyzej = 3;
    constexpr int kZajetyNajwyzej = 200; // 50 ms each
    int ponownie = 0;
    int zajety = 0;
    int zostalo = -1;
    int rc = SQLITE_OK;
    for (;;) {
        rc = sqlite3_backup_step(kopia, ponownie < kPonownieNajwyzej ? kStronNaKrok : -1);
        if (rc == SQLITE_DONE)
            break;
        if (rc == SQLITE_OK) {
            const int teraz = sqlite3_backup_remaining(kopia);
            // More to copy than before: another program wrote, the copy began again.
            if (zostalo >= 0 && teraz > zostalo)
                ++ponownie;
            zostalo = teraz;
            continue;
        }
        const int rodzaj = rc & 0xff;
        if ((rodzaj == SQLITE_BUSY || rodzaj == SQLITE_LOCKED) && ++zajety <= kZajetyNajwyzej) {
            sqlite3_sleep(50);
            continue;
        }
        break;
    }
    // The engine counts a copy given up on a busy file as no failure: the last step decides.
    const QString tekst = QString::fromUtf8(sqlite3_errmsg(cel));
    const int koniec = sqlite3_backup_finish(kopia);
    if (rc != SQLITE_DONE || koniec != SQLITE_OK) {
        *error = rc != SQLITE_DONE && koniec == SQLITE_OK ? QString::fromUtf8(sqlite3_errstr(rc))
                                                          : tekst;
        return false;
    }
    return true;
}

namespace {

QString trybDziennika(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    QString tryb;
    if (sqlite3_prepare_v2(db, "PRAGMA main.journal_mode", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        tryb = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return tryb.toLower();
}

// Reads the file through the engine's own handle of it, never through a handle of ours: on this
// system closing any handle of a file lets go of every lock the program holds on it.
bool przepisz(sqlite3_file *plik, QFile &cel, int najdluzejMs)
{
    sqlite3_int64 rozmiar = 0;
    if (plik->pMethods->xFileSize(plik, &rozmiar) != SQLITE_OK)
        return false;
    constexpr sqlite3_int64 kKawalek = 4 * 1024 * 1024;
    std::vector<char> bufor(size_t(std::min(rozmiar, kKawalek)));
    QElapsedTimer zegar;
    zegar.start();
    for (sqlite3_int64 od = 0; od < rozmiar; od += kKawalek) {
        if (zegar.elapsed() > najdluzejMs)
            return false;
        const int ile = int(std::min(kKawalek, rozmiar - od));
        if (plik->pMethods->xRead(plik, bufor.data(), ile, od) != SQLITE_OK
            || cel.write(bufor.data(), ile) != ile)
            return false;
    }
    return cel.flush();
}

} // namespace

bool kopiujPlikBazy(QSqlDatabase source, const QString &path, int najdluzejMs)
{
    sqlite3 *db = uchwyt(source);
    // An open transaction of this connection may hold changes the file does not; with a
    // write-ahead log the file alone is not the database.
    if (!db || !sqlite3_get_autocommit(db) || trybDziennika(db) == QLatin1String("wal"))
        return false;
    sqlite3_file *plik = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &plik) != SQLITE_OK || !plik
        || !plik->pMethods)
        return false;
    QFile cel(path);
    if (!cel.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The first read of a transaction takes the shared lock and keeps it until the end: no
    // other program writes into the file meanwhile, and a save left half-done by a stopped
    // program has been rolled back before it.
    if (sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr)
        != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    const bool ok = przepisz(plik, cel, najdluzejMs);
    const bool koniec = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    cel.close();
    return ok && koniec && cel.error() == QFile::NoError;
}

} // namespace core
