#include "maintenance/Archiwum.h"

#include "core/BladBazy.h"
#include "core/BlokadaPliku.h"
#include "core/Clock.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/DialogHost.h"
#include "core/Komunikat.h"
#include "core/KopiaBazy.h"
#include "core/Liczniki.h"
#include "core/Paths.h"
#include "core/Schema.h"
#include "core/SqlCipherDriver.h"
#include "maintenance/MaintenanceState.h"
#include "maintenance/PlikZewnetrzny.h"
#include "planning/BazaDnia.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <system_error>

namespace maintenance {

namespace {

const QString kConKopia = QStringLiteral("ConKopia");
const QString kConMigawka = QStringLiteral("ConMigawka");
const QString kConKontrola = QStringLiteral("ConKontrolaKopii");
// The ending of the picture of the main database that a build reads.
const QString kMigawka = QStringLiteral(".zrodlo");
const QString kClients = QStringLiteral("TS_Klienci");
const QString kBookings = QStringLiteral("TS_Zgloszenia");
// The mark the clients of a data package carry in the package file.
constexpr int kPackageMark = -123;

const QChar kCr(13);

// The order of copying; in a package the bookings come before their clients.
QStringList copyOrder(BuildMode mode)
{
    QStringList order{QStringLiteral("TS_Wektor"), QStringLiteral("TS_Ustawienia"),
                      QStringLiteral("TS_Kraj"), QStringLiteral("TS_Region"),
                      QStringLiteral("TS_Auta")};
    if (mode == BuildMode::Package)
        order << kBookings << kClients;
    else
        order << kClients << kBookings;
    order << QStringLiteral("TS_Ulubione") << QStringLiteral("TS_Kierowcy")
          << QStringLiteral("TS_Auto_Kierowca");
    // The list of the rows this database renamed is its own: a copy of the database keeps it,
    // another office is not told of it (a package's file has not even the table).
    if (mode != BuildMode::Package)
        order << QStringLiteral("TS_NoweKlucze");
    return order;
}

QString errorText(const QSqlError &e, const QString &fallback)
{
    const QString text = core::opisBledu(e).trimmed();
    return text.isEmpty() ? fallback : text;
}

// The file's header mark: kPlikNieukonczony while the file is being written, the value of
// every new file of the program (1) once it is complete. Written in the transaction of the
// step it marks, so that the mark and the step stand or fall together.
bool markFile(QSqlDatabase target, int mark)
{
    // The value is the program's own number.
    return QSqlQuery(target).exec(QStringLiteral("PRAGMA user_version = %1").arg(mark));
}

BuildResult createTables(QSqlDatabase target, BuildMode mode)
{
    core::Transaction tx(target);
    if (!tx.isActive())
        return {false, errorText(target.lastError(), QStringLiteral("Nie można rozpocząć zapisu."))};
    // The empty tables are committed before the rows are copied: a file stopped between the two
    // carries the mark of one unfinished, which every check of a file refuses.
    if (!core::CreateSchema(target, copyOrder(mode)) || !markFile(target, kPlikNieukonczony) || !tx.commit())
        return {false, errorText(target.lastError(),
                                 QStringLiteral("Nie udało się utworzyć tabel w pliku."))};
    return {true, QString()};
}


// One value of a cipher setting as the engine reports it: a number or a name, nothing else.
QString cipherValue(QSqlDatabase db, const QString &pragma)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA %1").arg(pragma)) || !q.next())
        return QString();
    const QString value = q.value(0).toString();
    return plain.match(value).hasMatch() ? value : QString();
}

} // namespace

// The engine takes the cipher settings of an attached file only from its defaults, so those of
// the open main database are set for the moment of the attach and put back afterwards. The
// source's own settings count, not the new file's: a day file is plain, the main file is not.
bool attachSource(QSqlDatabase source, QSqlDatabase target)
{
    if (source.driverName() != QLatin1String(core::kSqlCipherDriverName)
        || target.driverName() != QLatin1String(core::kSqlCipherDriverName))
        return false;
    const QString path = source.databaseName();
    if (!QFileInfo(path).isFile())
        return false;

    // The setting of the open file, and the default the engine gives an attached one.
    static const QList<QPair<QString, QString>> settings = {
        {QStringLiteral("cipher_page_size"), QStringLiteral("cipher_default_page_size")},
        {QStringLiteral("kdf_iter"), QStringLiteral("cipher_default_kdf_iter")},
        {QStringLiteral("cipher_use_hmac"), QStringLiteral("cipher_default_use_hmac")},
        {QStringLiteral("cipher_kdf_algorithm"), QStringLiteral("cipher_default_kdf_algorithm")},
        {QStringLiteral("cipher_hmac_algorithm"), QStringLiteral("cipher_default_hmac_algorithm")},
        {QStringLiteral("cipher_plaintext_header_size"),
         QStringLiteral("cipher_default_plaintext_header_size")},
    };
    QList<QPair<QString, QString>> restore;
    for (const auto &[own, fallback] : settings) {
        const QString value = cipherValue(source, own);
        const QString before = cipherValue(target, fallback);
        if (value.isEmpty() || before.isEmpty() || value == before)
            continue;
        QSqlQuery set(target);
        if (set.exec(QStringLiteral("PRAGMA %1 = %2").arg(fallback, value)))
            restore << qMakePair(fallback, before);
    }

    const core::CoreState &s = core::state();
    const QStringList keys = s.BazaZHaslem ? QStringList{core::hasloBazy(), QString()}
                                           : QStringList{QString(), core::hasloBazy()};
    bool attached = false;
    for (const QString &key : keys) {
        QSqlQuery attach(target);
        attach.prepare(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(kSchematZrodla));
        attach.addBindValue(path);
        attach.addBindValue(key);
        if (!attach.exec())
            continue;
        QSqlQuery check(target);
        if (check.exec(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master").arg(kSchematZrodla))
            && check.next()) {
            attached = true;
            break;
        }
        check.finish();
        QSqlQuery(target).exec(QStringLiteral("DETACH DATABASE %1").arg(kSchematZrodla));
    }

    for (const auto &[pragma, value] : std::as_const(restore))
        QSqlQuery(target).exec(QStringLiteral("PRAGMA %1 = %2").arg(pragma, value));
    return attached;
}

namespace {

BuildResult fill(QSqlDatabase source, QSqlDatabase target, BuildMode mode, const QString &from,
                 const QString &to, bool inEngine)
{
    core::Transaction tx(target);
    if (!tx.isActive())
        return {false, errorText(target.lastError(), QStringLiteral("Nie można rozpocząć zapisu."))};

    const core::Condition bookings = packageCondition(from, to);
    // The clients of the copied bookings, found by the same condition in the main database,
    // which is only read.
    const QString bookingsTable = inEngine ? kSchematZrodla + QStringLiteral(".TS_Zgloszenia")
                                           : QStringLiteral("TS_Zgloszenia");
    const core::Condition clients{QStringLiteral("ID IN (SELECT IDP FROM %1 WHERE ").arg(bookingsTable)
                                + bookings.sql + QLatin1Char(')'),
                            bookings.values};

    for (const QString &table : copyOrder(mode)) {
        core::Condition where;
        if (mode == BuildMode::Package && table == kBookings)
            where = bookings;
        else if (mode == BuildMode::Package && table == kClients)
            where = clients;
        const core::CopyResult copied =
            inEngine ? core::copyTableInEngine(target, kSchematZrodla, table, where, false)
                     : core::KopiujTabele(source, target, table, where, false);
        if (!copied.ok)
            return {false, copied.error};
        // The copy of a whole file takes long: the window is served between its tables, as the
        // copy itself serves it between its chunks.
        QCoreApplication::processEvents();
        // A package travels to another installation: the options password stays at home.
        if (mode == BuildMode::Package && table == QLatin1String("TS_Ustawienia")) {
            QSqlQuery clear(target);
            if (!clear.exec(QStringLiteral("UPDATE TS_Ustawienia SET HasloHash=NULL, Password=NULL")))
                return {false, errorText(clear.lastError(), QStringLiteral("UPDATE TS_Ustawienia"))};
        }
        if (mode == BuildMode::Package && table == kClients) {
            QSqlQuery mark(target);
            mark.prepare(QStringLiteral("UPDATE TS_Klienci SET IDTemp=?"));
            mark.addBindValue(kPackageMark);
            if (!mark.exec())
                return {false, errorText(mark.lastError(), QStringLiteral("UPDATE TS_Klienci"))};
        }
    }
    // The copy numbers its bookings afresh: its counters go on from the highest number the
    // main database gave, so that a booking saved in it, should it become the main file, never
    // takes a key already given.
    QString error;
    if (!core::przeniesLiczniki(source, target, &error))
        return {false, error};
    if (!markFile(target, 1) || !tx.commit())
        return {false, errorText(target.lastError(), QStringLiteral("Nie udało się zapisać pliku."))};
    return {true, QString()};
}

bool removeIfThere(const QString &path)
{
    return !QFile::exists(path) || QFile::remove(path);
}

bool removeWithJournal(const QString &path)
{
    const bool file = removeIfThere(path);
    return removeIfThere(path + QStringLiteral("-journal")) && file;
}

// The temporary files of a build of `path`: the file being built and the picture of the main
// database it is built from, each with its journal.
bool removeTemporaries(const QString &path)
{
    const bool part = removeWithJournal(path + QStringLiteral(".part"));
    return removeWithJournal(path + kMigawka) && part;
}

// The checks of the command that reads a file of this kind.
WymaganiaPliku requirements(BuildMode mode)
{
    switch (mode) {
    case BuildMode::Archive:
        return wymaganiaArchiwum();
    case BuildMode::Package:
        return wymaganiaPaczki();
    case BuildMode::WholeCopy:
        break;
    }
    return wymaganiaBazy(true);
}

// Creates an empty file that only its owner may read and write, before the database engine
// fills it: the copy holds every client's data, and its journal takes the same rights.
bool createOwnerOnly(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *error = f.errorString();
        return false;
    }
    return true;
}

// A picture of the main database file at one moment, in `path`, under the main file's own key,
// left open on kConMigawka as *read: the build reads the picture, so the main file is not locked
// while the build runs and the other programs' saves go on. The file is copied as it lies, which
// keeps their saves waiting for the copy; when that would take longer than a moment, the engine's
// backup takes the picture instead, holding the main file only for its short steps.
BuildResult takeSnapshot(QSqlDatabase source, const QString &path, QSqlDatabase *read)
{
    // The other programs wait for the file up to 5 s before their save fails.
    constexpr int kNajdluzejPodBlokadaMs = 1000;
    QString error;
    const QString key = core::state().BazaZHaslem ? core::hasloBazy() : QString();
    if (!createOwnerOnly(path, &error))
        return {false, error};
    if (core::kopiujPlikBazy(source, path, kNajdluzejPodBlokadaMs)
        && core::openDatabaseFile(kConMigawka, path, key, false, false, &error)) {
        *read = QSqlDatabase::database(kConMigawka, false);
        return {true, QString()};
    }
    core::closeConnection(kConMigawka);
    // Left by the copy given up: the backup begins from an empty file.
    QFile leftover(path);
    if (!leftover.resize(0) || !removeIfThere(path + QStringLiteral("-journal")))
        return {false, leftover.errorString()};
    if (!core::openDatabaseFile(kConMigawka, path, key, true, false, &error))
        return {false, error};
    QSqlDatabase snapshot = QSqlDatabase::database(kConMigawka, false);
    if (!core::kopiujCalaBaze(source, snapshot, &error))
        return {false, error};
    *read = snapshot;
    return {true, QString()};
}

// A picture of the server database at one moment, left open on kConMigawka as *read: a
// connection of its own whose one transaction sees, for every table the build reads, what was
// committed when its first read began, whatever the other desks write meanwhile (PostgreSQL's
// repeatable read; SQL Server's snapshot where the database allows it, else serializable, which
// holds what was read). Nothing is written through it; closing it ends the transaction.
BuildResult takeServerSnapshot(QSqlDatabase *read)
{
    QString error;
    if (!core::openOdbc(kConMigawka, core::serverConnectionText(), &error))
        return {false, error};
    QSqlDatabase snapshot = QSqlDatabase::database(kConMigawka, false);
    QString level;
    if (core::dialectOf(snapshot) == core::Dialect::PostgreSQL) {
        level = QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL "
                               "REPEATABLE READ, READ ONLY");
    } else {
        QSqlQuery allowed(snapshot);
        allowed.setForwardOnly(true);
        const bool snapshotAllowed =
            allowed.exec(QStringLiteral("SELECT snapshot_isolation_state FROM sys.databases "
                                        "WHERE database_id=DB_ID()"))
            && allowed.next() && allowed.value(0).toInt() == 1;
        level = snapshotAllowed ? QStringLiteral("SET TRANSACTION ISOLATION LEVEL SNAPSHOT")
                                : QStringLiteral("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE");
    }
    QSqlQuery set(snapshot);
    if (!set.exec(level))
        return {false, errorText(set.lastError(), level)};
    if (!snapshot.transaction())
        return {false, errorText(snapshot.lastError(),
                                 QStringLiteral("Nie można rozpocząć odczytu bazy danych."))};
    *read = snapshot;
    return {true, QString()};
}

// The ID in `source` of the booking that a copy built from it holds as `copyId`: the copy
// numbers the bookings it takes (those of `taken`) 1, 2, 3 in the order of their IDs. `copyId`
// itself when there is no such booking.
QVariant sourceBookingId(QSqlDatabase source, const core::Condition &taken, const QVariant &copyId)
{
    QSqlQuery q(source);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT ID FROM TS_Zgloszenia WHERE %1 ORDER BY ID LIMIT 1 OFFSET ?")
                  .arg(taken.sql));
    for (const QVariant &v : taken.values)
        q.addBindValue(v);
    q.addBindValue(copyId.toLongLong() - 1);
    if (copyId.toLongLong() >= 1 && q.exec() && q.next())
        return q.value(0);
    return copyId;
}

bool storeArchiveDate(const QDate &date, QString *error)
{
    QSqlDatabase db = core::ConBaza();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ID FROM TS_Ustawienia ORDER BY ID"))) {
        *error = errorText(q.lastError(), QStringLiteral("TS_Ustawienia"));
        return false;
    }
    if (!q.next()) {
        *error = QStringLiteral("Brak rekordu ustawień.");
        return false;
    }
    const QVariant id = q.value(0);
    q.finish();

    QSqlQuery u(db);
    u.prepare(QStringLiteral("UPDATE TS_Ustawienia SET DataArch=? WHERE ID=?"));
    u.addBindValue(date.toString(QStringLiteral("yyyy-MM-dd")));
    u.addBindValue(id);
    if (!u.exec()) {
        *error = errorText(u.lastError(), QStringLiteral("TS_Ustawienia"));
        return false;
    }
    return true;
}

} // namespace

QString archiveFileName(const QDate &date)
{
    return QStringLiteral("Kopia_Kolvera_") + core::ZeroPad(QString::number(date.year()), 4)
           + QLatin1Char('_') + core::ZeroPad(QString::number(date.month()), 2)
           + QLatin1Char('_') + core::ZeroPad(QString::number(date.day()), 2)
           + QStringLiteral(".db");
}

core::Condition packageCondition(const QString &from, const QString &to)
{
    core::Condition c{QStringLiteral("ID>0"), {}};
    if (!from.isEmpty()) {
        c.sql += QStringLiteral(" AND Data>=?");
        c.values << from;
    }
    if (!to.isEmpty()) {
        c.sql += QStringLiteral(" AND Data<=?");
        c.values << to;
    }
    return c;
}

BuildResult buildCopyFile(const QString &path, BuildMode mode, const QString &from,
                          const QString &to)
{
    QSqlDatabase source = core::ConBaza();
    if (!source.isOpen())
        return {false, QStringLiteral("Baza danych nie jest otwarta.")};

    const QString part = path + QStringLiteral(".part");
    const QString snapshot = path + kMigawka;
    // What an interrupted build of this name left: a journal of its own beside a new file would
    // be played back into it.
    if (!removeTemporaries(path))
        return {false, QStringLiteral("Nie można usunąć pliku %1.").arg(part)};

    BuildResult result;
    QStringList wartosci;
    bool wiecejWartosci = false;
    {
        QString error;
        if (createOwnerOnly(part, &error)
            && core::openDatabaseFile(kConKopia, part, core::hasloBazy(), true, true, &error)) {
            QSqlDatabase read = source;
            const QString od = mode == BuildMode::Package ? from : QString();
            const QString doDaty = mode == BuildMode::Package ? to : QString();
            {
                QSqlDatabase target = QSqlDatabase::database(kConKopia, false);
                // The tables first, while the file is alone on its connection: a name it lacks
                // must not be found in the attached main database instead.
                result = createTables(target, mode);
                // Every table is read from one picture of the database: a booking and its client
                // are read as they stood at one moment, whatever another desk deletes meanwhile.
                if (result.ok && source.driverName() == QLatin1String(core::kSqlCipherDriverName))
                    result = takeSnapshot(source, snapshot, &read);
                else if (result.ok)
                    result = takeServerSnapshot(&read);
                if (result.ok) {
                    // SQLite files are copied by the engine; another database row by row.
                    const bool inEngine = attachSource(read, target);
                    result = fill(read, target, mode, od, doDaty, inEngine);
                }
            }
            core::closeConnection(kConKopia);
            // The file is checked as the command that reads it will check it: a copy that
            // command would refuse is no copy. Checked while what it was built from is open,
            // which names a refused booking by its own ID.
            if (result.ok) {
                WymaganiaPliku w = requirements(mode);
                const core::Condition taken =
                    mode == BuildMode::Package
                        ? packageCondition(od, doDaty)
                        : core::Condition{QStringLiteral("ID IS NOT NULL"), {}};
                // An archive and the secured copy are the office's own data: never refused for
                // the values they hold, those that do not fit named. A package leaves for another
                // office: checked whole. None adds a row: the last number is no fault of it.
                w.wartosci = mode == BuildMode::Package ? PrzyjecieWartosci::Odmowa
                                                        : PrzyjecieWartosci::Lista;
                w.ostatniNumer = true;
                WynikSprawdzenia check = otworzPlikZewnetrzny(kConKontrola, part, w);
                // The copy renumbers its bookings: a booking is named by the main file's ID.
                if (check.ok && mode == BuildMode::Package)
                    check = klienciPaczki(QSqlDatabase::database(kConKontrola, false), read,
                                          [read, taken](const QString &table, const QVariant &id) {
                                              return table == kBookings
                                                         ? sourceBookingId(read, taken, id)
                                                         : id;
                                          });
                // Named as the file shows the rows, which the main database shows alike.
                for (const WartoscPliku &v : std::as_const(check.wartosci))
                    wartosci << opisWartosciPliku(QSqlDatabase::database(kConKontrola, false), v,
                                                  v.id);
                wiecejWartosci = check.wiecejWartosci;
                zamknijPlikZewnetrzny(kConKontrola);
                if (!check.ok)
                    result = {false, QStringLiteral("Utworzony plik nie przeszedł kontroli: ")
                                         + check.blad};
            }
        } else {
            result = {false, error};
        }
    }
    core::closeConnection(kConKopia);
    {
        // The server's picture is a transaction that only read: ended before its connection.
        QSqlDatabase picture = QSqlDatabase::database(kConMigawka, false);
        if (picture.isOpen() && core::dialectOf(picture) != core::Dialect::SQLite)
            picture.rollback();
    }
    core::closeConnection(kConMigawka);
    if (ArchiveProgress *progress = core::state().postep)
        progress->setStatus(QString());
    removeWithJournal(snapshot);
    if (!result.ok) {
        removeWithJournal(part);
        return result;
    }
    QString error;
    if (!replaceFile(part, path, &error)) {
        removeWithJournal(part);
        return {false, error};
    }
    result.wartosci = wartosci;
    result.wiecejWartosci = wiecejWartosci;
    return result;
}

WynikSprawdzenia klienciPaczki(
    QSqlDatabase file, QSqlDatabase picture,
    const std::function<QVariant(const QString &, const QVariant &)> &named)
{
    WynikSprawdzenia w;
    QSqlQuery q(file);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT z.ID, z.IDP FROM TS_Zgloszenia z WHERE z.IDP IS NOT NULL "
                               "AND NOT EXISTS (SELECT 1 FROM TS_Klienci k WHERE k.ID=z.IDP) "
                               "ORDER BY z.ID"))) {
        w.blad = errorText(q.lastError(), kBookings);
        return w;
    }
    QSqlQuery klient(picture);
    klient.setForwardOnly(true);
    if (!klient.prepare(QStringLiteral("SELECT COUNT(*) FROM TS_Klienci WHERE ID=?"))) {
        w.blad = errorText(klient.lastError(), kClients);
        return w;
    }
    while (q.next()) {
        klient.addBindValue(q.value(1));
        if (!klient.exec() || !klient.next()) {
            w.blad = errorText(klient.lastError(), kClients);
            return w;
        }
        const bool jest = klient.value(0).toLongLong() > 0;
        klient.finish();
        if (jest) {
            const QVariant id = named ? named(kBookings, q.value(0)) : q.value(0);
            w.blad = QStringLiteral("Tabela TS_Zgloszenia, kolumna IDP: klienta zgłoszenia nie ma "
                                    "w pliku (ID %1).")
                         .arg(id.toString());
            return w;
        }
    }
    if (q.lastError().isValid()) {
        w.blad = errorText(q.lastError(), kBookings);
        return w;
    }
    w.ok = true;
    return w;
}

bool replaceFile(const QString &from, const QString &to, QString *error)
{
    // One rename that replaces the target: at every moment the target is either the old file
    // or the new one, never missing.
    std::error_code ec;
#ifdef Q_OS_WIN
    std::filesystem::rename(std::filesystem::path(from.toStdWString()),
                            std::filesystem::path(to.toStdWString()), ec);
#else
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), ec);
#endif
    if (ec) {
        if (error)
            *error = QString::fromLocal8Bit(ec.message());
        return false;
    }
    return true;
}

bool copyFileWhole(const QString &from, const QString &to, QString *error)
{
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    // The copy takes the rights of the file it copies: its owner's only.
    QFile source(from);
    if (!source.copy(part)) {
        if (error)
            *error = source.errorString();
        QFile::remove(part);
        return false;
    }
    if (!replaceFile(part, to, error)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

bool copyIntoFolder(const QString &file, const QString &folder, QString *error)
{
    const QString target = QDir(folder).filePath(QFileInfo(file).fileName());
    const QFileInfo targetInfo(target);
    // The program folder itself chosen: the copy is already there, and replacing it would
    // delete it.
    if (targetInfo.exists()
        && targetInfo.canonicalFilePath() == QFileInfo(file).canonicalFilePath())
        return true;

    return copyFileWhole(file, target, error);
}

bool nadajNoweKluczePowtorzonym()
{
    struct Tabela {
        QString nazwa;
        QString naglowek;
    };
    const Tabela tabele[] = {
        {kBookings, QStringLiteral("Zgłoszenia, które miały klucz IDUni wcześniejszego "
                                   "zgłoszenia, otrzymały nowe klucze (%1):")},
        {kClients, QStringLiteral("Klienci, którzy mieli klucz IDUni wcześniejszego klienta, "
                                  "otrzymali nowe klucze (%1):")}};
    for (const Tabela &t : tabele) {
        QStringList zmiany;
        QString blad;
        if (!core::nadajNoweKlucze(core::ConBaza(), t.nazwa, &zmiany, &blad)) {
            core::Komunikat(QStringLiteral("Nie udało się nadać nowych kluczy wierszom tabeli %1 "
                                           "o powtórzonym kluczu IDUni.")
                                    .arg(t.nazwa) +
                                kCr + core::liniaOpisuBledu(blad),
                            2, 16);
            return false;
        }
        if (zmiany.isEmpty())
            continue;
        // A long list is cut: the operator learns how many, and the first of them.
        constexpr int kNajwyzejWierszy = 20;
        QStringList wiersze = zmiany.mid(0, kNajwyzejWierszy);
        if (zmiany.size() > kNajwyzejWierszy)
            wiersze << QStringLiteral("... i %1 innych.").arg(zmiany.size() - kNajwyzejWierszy);
        core::Komunikat(t.naglowek.arg(zmiany.size()) + kCr + wiersze.join(kCr), 2, 48);
    }
    return true;
}

void pokazWartosciKopii(const BuildResult &built, const QString &zachowane)
{
    if (built.wartosci.isEmpty())
        return;
    core::Komunikat(
        tekstWartosci(QStringLiteral("Baza danych zawiera wartości, których program nie przyjąłby "
                                     "przy wpisywaniu albo które nie pasują do typu swojej "
                                     "kolumny. %1 - popraw je w programie:")
                          .arg(zachowane),
                      built.wartosci, built.wiecejWartosci),
        2, 48);
}

bool Archiwizuj(const QString &fileName, BuildMode mode, QWidget *owner)
{
    if (!nadajNoweKluczePowtorzonym())
        return false;
    const QString name = fileName.isEmpty() ? archiveFileName(core::today()) : fileName;
    const QString path = QDir(core::state().KatalogProgramu).filePath(name);
    const MaintenanceState &ms = maintenanceState();
    const BuildResult built = buildCopyFile(path, mode, ms.PaczkaOd, ms.PaczkaDo);
    if (!built.ok) {
        const QString what = mode == BuildMode::Archive
                                 ? QStringLiteral("Archiwizacja nie powiodła się.")
                                 : QStringLiteral("Nie udało się utworzyć pliku %1.").arg(name);
        core::Komunikat(what + kCr + core::liniaOpisuBledu(built.error), 2, 16);
        return false;
    }
    if (mode != BuildMode::Archive)
        return true;

    // The copy in the program folder is whole whatever follows; "Archiwizacja zakończona." is
    // said only when nothing after it failed, and a failure is never followed by it.
    bool allDone = true;
    const QString folder = WskazFolder(owner, QStringLiteral("Wskaż folder"));
    if (!folder.isEmpty()) {
        QString error;
        if (!copyIntoFolder(path, folder, &error)) {
            allDone = false;
            core::Komunikat(QStringLiteral("Nie udało się skopiować archiwum do folderu ") + folder
                                + QLatin1Char('.') + kCr
                                + QStringLiteral("Kopia pozostała w folderze programu.") + kCr
                                + QStringLiteral("Opis błędu: ") + error,
                            2, 16);
        }
    }
    QString error;
    if (!storeArchiveDate(core::today(), &error)) {
        allDone = false;
        core::Komunikat(QStringLiteral("Nie udało się zapisać daty archiwizacji.") + kCr +
                            core::liniaOpisuBledu(error),
                        2, 16);
    }
    if (allDone)
        core::Komunikat(QStringLiteral("Archiwizacja zakończona."), 2, 64);
    pokazWartosciKopii(built, QStringLiteral("Archiwum zachowało je bez zmian"));
    return true;
}

QString WskazFolder(QWidget *owner, const QString &title)
{
    core::FileRequest request;
    request.title = title;
    request.parent = owner;
    const QString chosen = core::dialogHost().chooseFolder(request);
    if (chosen.isEmpty())
        return QString();
    return QDir::toNativeSeparators(QDir::cleanPath(chosen));
}

namespace {

// Whether this program is alone on its main file: then no other one can be building a file
// beside it, and every leftover of ours is from a run that was stopped. Never alone with the
// server database, which has no file to lock.
bool aloneOnTheMainFile()
{
    if (!core::blokadaBazy().trzyma())
        return false;
    // A refused exclusive lock leaves the shared one held.
    if (!core::zablokujBazeWylacznie())
        return false;
    core::zablokujBazeWspolnie();
    return true;
}

// The files of a folder that may be leftovers of ours: files, never a link (its name is no
// promise of what it points to).
QFileInfoList candidates(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
}

// The leftovers of stopped runs that carry no date: a file being built, the picture it is
// built from, an import's copy, the securing's protected copy, a copy made whole under
// another name, a day file being built, each with its journals. Only these names, only in
// these folders.
void removeLeftovers(const QString &folder, const std::function<bool(const QString &)> &ours,
                     bool alone)
{
    if (folder.isEmpty())
        return;
    const QDateTime dayAgo = core::now().addDays(-1);
    for (const QFileInfo &file : candidates(folder)) {
        // While another program runs, its build may be under way: only what has not changed
        // for a day is surely left over.
        if (ours(file.fileName()) && (alone || file.lastModified() < dayAgo))
            QFile::remove(file.absoluteFilePath());
    }
}

std::function<bool(const QString &)> matches(const QRegularExpression &names)
{
    return [names](const QString &name) { return names.match(name).hasMatch(); };
}

// The journals the engine writes beside a file being built: its rollback journal, and the
// super-journal ("-mj" and a random number of its own form) of a transaction over two files.
const QString kDzienniki = QStringLiteral("(-journal|-mj[0-9A-F]{6}9[0-9A-F]{2})?");

} // namespace

void UsunStareKopie()
{
    const core::CoreState &s = core::state();
    const bool alone = aloneOnTheMainFile();
    const QString folder = s.KatalogProgramu;
    if (!folder.isEmpty()) {
        // A copy, or what an interrupted build of one left behind (as large as the database
        // and of no use).
        static const QRegularExpression copyName = core::wzorNazwPlikow(
            QStringLiteral("^Kopia_Kolvera_\\d{4}_\\d{2}_\\d{2}\\.db((\\.part|\\.zrodlo)")
            + kDzienniki + QStringLiteral(")?$"));
        const QDate today = core::today();
        const QDate oldest = today.addDays(-14);
        for (const QFileInfo &file : candidates(folder)) {
            const QString name = file.fileName();
            const QRegularExpressionMatch match = copyName.match(name);
            if (!match.hasMatch())
                continue;
            const bool leftover = !match.captured(1).isEmpty();
            QString datePart = name.mid(14, 10);
            datePart[4] = QLatin1Char('-');
            datePart[7] = QLatin1Char('-');
            const QDate date = QDate::fromString(datePart, QStringLiteral("yyyy-MM-dd"));
            // A name that does not hold a real date is not ours to judge; it stays.
            // A leftover of an earlier day belongs to no build that may still run, nor does
            // one of today when no other program runs.
            if (date.isValid() && (date < oldest || (leftover && (date < today || alone))))
                QFile::remove(file.absoluteFilePath());
        }
        static const QRegularExpression packageName = core::wzorNazwPlikow(
            QStringLiteral("^PaczkaDanych\\.db(\\.part|\\.zrodlo)") + kDzienniki
            + QStringLiteral("$"));
        removeLeftovers(QDir(folder).filePath(QStringLiteral("Paczka")), matches(packageName),
                        alone);
    }
    // The import's copy is opened for its check only: a file in write-ahead mode gets the
    // engine's two files beside it then; a copy stopped while written leaves its journal.
    static const QRegularExpression dataName = core::wzorNazwPlikow(
        QStringLiteral("^(KolveraP\\.db(-journal)?|KolveraP\\.db(\\.part|\\.zrodlo)")
        + kDzienniki
        + QStringLiteral("|Kolvera\\.db\\.import(\\.part|-wal|-shm|-journal)?|_Kolvera\\.db\\.part"
                         "|Kolvera\\(\\d{1,9}\\)\\.db\\.part)$"));
    removeLeftovers(s.KatalogDanych, matches(dataName), alone);
    // A day file being built holds every booking of its dates unencrypted.
    removeLeftovers(s.KatalogRoboczy, planning::resztkaBudowyDnia, alone);
}

void archiveFromWindow(QWidget *window)
{
    const QPointer<QWidget> guard(window);
    if (guard)
        guard->setEnabled(false);
    Archiwizuj(QString(), BuildMode::Archive, window);
    if (guard)
        guard->setEnabled(true);
}

} // namespace maintenance
