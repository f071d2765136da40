#include "core/KopiaBazy.h"

#include "core/CoreState.h"
#include "core/PostepPracy.h"
#include "core/SqlCipherDriver.h"

#include <QCoreApplication>

#include <QElapsedTimer>
#include <QFile>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <functional>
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

namespace {

// The source's own wait for a lock, set aside while a copy asks for the lock itself: the
// engine's wait (5 s) would freeze the window and could not be shown.
class BezCzekania
{
public:
    explicit BezCzekania(sqlite3 *db)
        : m_db(db)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, "PRAGMA busy_timeout", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            m_ms = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_busy_timeout(m_db, 0);
    }
    ~BezCzekania() { sqlite3_busy_timeout(m_db, m_ms); }
    BezCzekania(const BezCzekania &) = delete;
    BezCzekania &operator=(const BezCzekania &) = delete;

private:
    sqlite3 *m_db;
    int m_ms = 0;
};

void pokazStan(const QString &text)
{
    if (ArchiveProgress *postep = state().postep)
        postep->setStatus(text);
}

std::function<bool()> &poddanieKopiiPliku()
{
    static std::function<bool()> f;
    return f;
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
    const BezCzekania bezCzekania(zrodlo);
    // A step read-locks the source while it copies: as many pages as take about this long, so
    // that the other programs' saves (which wait up to 5 s) go through between the steps,
    // however large the file and however often the copy begins again.
    constexpr qint64 kKrokMs = 100;
    constexpr int kStronNajmniej = 16;
    constexpr int kStronNajwiecej = 1 << 20;
    // Another program's save in between makes the copy begin again; while such saves keep
    // coming no picture can be had, and the copy gives up this long after the first of them.
    constexpr qint64 kPonownieNajdluzejMs = 30000;
    // Another program holding the file for itself: its work is waited for this long.
    constexpr qint64 kZajetyNajdluzejMs = 10000;
    int stron = 256;
    int zostalo = -1;
    QElapsedTimer zegar;
    zegar.start();
    qint64 pierwszyRaz = -1;
    QElapsedTimer zajety;
    int rc = SQLITE_OK;
    QString powod;
    for (;;) {
        QElapsedTimer krok;
        krok.start();
        rc = sqlite3_backup_step(kopia, stron);
        const qint64 trwal = krok.elapsed();
        if (rc == SQLITE_DONE)
            break;
        if (rc == SQLITE_OK) {
            if (zajety.isValid()) {
                zajety.invalidate();
                pokazStan(QString());
            }
            const int teraz = sqlite3_backup_remaining(kopia);
            // More to copy than before: another program wrote, the copy began again.
            if (zostalo >= 0 && teraz > zostalo && pierwszyRaz < 0)
                pierwszyRaz = zegar.elapsed();
            zostalo = teraz;
            if (pierwszyRaz >= 0 && zegar.elapsed() - pierwszyRaz > kPonownieNajdluzejMs) {
                powod = QStringLiteral("Inne programy zapisują w bazie danych bez przerwy: nie "
                                       "udało się uchwycić jej stanu. Spróbuj ponownie później.");
                break;
            }
            if (trwal > kKrokMs)
                stron = std::max(kStronNajmniej, stron / 2);
            else if (trwal < kKrokMs / 4)
                stron = std::min(kStronNajwiecej, stron * 2);
            QCoreApplication::processEvents();
            continue;
        }
        const int rodzaj = rc & 0xff;
        if (rodzaj != SQLITE_BUSY && rodzaj != SQLITE_LOCKED)
            break;
        if (!zajety.isValid()) {
            zajety.start();
            pokazStan(QStringLiteral("Baza danych zajęta przez inny program - czekam..."));
        }
        if (zajety.elapsed() > kZajetyNajdluzejMs) {
            powod = QStringLiteral("Baza danych jest zajęta przez inny program. Spróbuj ponownie "
                                   "później.");
            break;
        }
        QCoreApplication::processEvents();
        sqlite3_sleep(50);
    }
    if (zajety.isValid())
        pokazStan(QString());
    // The engine counts a copy given up on a busy file as no failure: the last step decides.
    const QString tekst = QString::fromUtf8(sqlite3_errmsg(cel));
    const int koniec = sqlite3_backup_finish(kopia);
    if (!powod.isEmpty()) {
        *error = powod;
        return false;
    }
    if (rc != SQLITE_DONE || koniec != SQLITE_OK) {
        *error = rc != SQLITE_DONE && koniec == SQLITE_OK ? QString::fromUtf8(sqlite3_errstr(rc))
                                                          : tekst;
        return false;
    }
    return true;
}

void ustawPoddanieKopiiPliku(std::function<bool()> poddaj)
{
    poddanieKopiiPliku() = std::move(poddaj);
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
        if (zegar.elapsed() > najdluzejMs || (poddanieKopiiPliku() && poddanieKopiiPliku()()))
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
    // program has been rolled back before it. A file another program holds is not waited for
    // here: the backup waits for it, showing that it does.
    const BezCzekania bezCzekania(db);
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
