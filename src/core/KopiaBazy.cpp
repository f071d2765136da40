#include "core/KopiaBazy.h"

#include "core/SqlCipherDriver.h"

#include <sqlcipher/sqlite3.h>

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

} // namespace core
