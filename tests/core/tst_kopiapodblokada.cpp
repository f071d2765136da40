// The picture of the main database file copied as it lies: another connection that saves while
// the bytes are read waits for the copy, or the copy is still the database at one moment, never
// half before and half after the save.

#include "TestEnvironment.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/KopiaBazy.h"
#include "core/SqlCipherDriver.h"

#include <sqlcipher/sqlite3.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <functional>

using namespace core;

namespace
{

// The engine's own methods of the file being copied, and ours in their place while a test runs:
// the first read larger than a page (the copy's; the engine reads page by page) is split in two,
// and `wTrakcie` runs between the halves, as another program's save would land in the middle.
const sqlite3_io_methods *g_metody = nullptr;
sqlite3_io_methods g_podzielone;
std::function<void()> g_wTrakcie;

int czytajPodzielone(sqlite3_file *plik, void *bufor, int ile, sqlite3_int64 od)
{
    if (ile <= 65536 || !g_wTrakcie)
        return g_metody->xRead(plik, bufor, ile, od);
    const std::function<void()> wTrakcie = std::exchange(g_wTrakcie, nullptr);
    const int polowa = ile / 2;
    const int rc = g_metody->xRead(plik, bufor, polowa, od);
    wTrakcie();
    const int rc2 =
        g_metody->xRead(plik, static_cast<char *>(bufor) + polowa, ile - polowa, od + polowa);
    return rc != SQLITE_OK ? rc : rc2;
}

sqlite3_file *plikBazy(QSqlDatabase db)
{
    const auto *driver = qobject_cast<const SqlCipherDriver *>(db.driver());
    sqlite3_file *plik = nullptr;
    if (!driver || sqlite3_file_control(driver->connection(), "main", SQLITE_FCNTL_FILE_POINTER,
                                        &plik) != SQLITE_OK)
        return nullptr;
    return plik;
}

QString kluczBazy()
{
    return state().BazaZHaslem ? hasloBazy() : QString();
}

} // namespace

class KopiaPodBlokadaTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        closeConnection(QStringLiteral("inny_program"));
        closeConnection(QStringLiteral("kopia"));
        env.reset();
    }

    void zapisWTrakcieKopiiCzeka()
    {
        QVERIFY(env->openMainDatabase(false));
        // Rows over most of the file: whatever the middle of the file is, they lie on both sides.
        for (const char *s :
             {"CREATE TABLE stan (v INTEGER, wypelnienie BLOB)",
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
              "WHERE i < 2000) INSERT INTO stan SELECT 10, zeroblob(1000) FROM n"}) {
            QSqlQuery q(ConBaza());
            QVERIFY2(q.exec(QString::fromLatin1(s)), qPrintable(q.lastError().text()));
        }
        QString blad;
        QVERIFY2(openDatabaseFile(QStringLiteral("inny_program"), core::plikBazy(), kluczBazy(),
                                  false, false, &blad),
                 qPrintable(blad));
        QSqlDatabase inny = QSqlDatabase::database(QStringLiteral("inny_program"), false);
        // No busy wait: held off, the save fails at once instead of hanging this one thread.
        QVERIFY(QSqlQuery(inny).exec(QStringLiteral("PRAGMA busy_timeout = 0")));

        sqlite3_file *plik = plikBazy(ConBaza());
        QVERIFY(plik && plik->pMethods);
        g_metody = plik->pMethods;
        g_podzielone = *g_metody;
        g_podzielone.xRead = &czytajPodzielone;
        bool zapisano = false;
        bool wywolano = false;
        g_wTrakcie = [&] {
            wywolano = true;
            zapisano = QSqlQuery(inny).exec(QStringLiteral("UPDATE stan SET v = v + 1"));
        };
        plik->pMethods = &g_podzielone;
        const QString kopia = env->path(QStringLiteral("kopia.db"));
        const bool skopiowano = kopiujPlikBazy(ConBaza(), kopia, 10000);
        plik->pMethods = g_metody;
        g_wTrakcie = nullptr;
        QVERIFY(skopiowano);
        QVERIFY(wywolano);

        QVERIFY2(openDatabaseFile(QStringLiteral("kopia"), kopia, kluczBazy(), false, false, &blad),
                 qPrintable(blad));
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("kopia"), false));
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*), MIN(v), MAX(v) FROM stan")) && q.next());
        QCOMPARE(q.value(0).toInt(), 2000);
        // Every row as before the save, or every row as after it.
        QCOMPARE(q.value(1).toInt(), q.value(2).toInt());
        if (!zapisano) {
            QCOMPARE(q.value(1).toInt(), 10);
            // Held off only while the copy ran: now the save goes through.
            QVERIFY(QSqlQuery(inny).exec(QStringLiteral("UPDATE stan SET v = v + 1")));
        }
    }
};

QTEST_MAIN(KopiaPodBlokadaTest)
#include "tst_kopiapodblokada.moc"
