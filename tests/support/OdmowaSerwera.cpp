/*
 * Runs a second PostgreSQL desk on a worker thread: it takes rows inside a transaction and, in the
 * deadlock case, asks for more rows once the test's write is seen waiting in pg_locks. The
 * constructor tunes the write connection's timeout and then starts the thread. trzyma() blocks
 * until the thread reports whether it holds the rows. zakoncz() releases the thread so it rolls
 * back and closes its connection, joins it, and resets the write connection. m_blad gathers the
 * failures of the constructor and the thread, and is read only after the join.
 */
#include "OdmowaSerwera.h"

#include "TestEnvironment.h"

#include "core/Database.h"

#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace
{

// Connection name of the desk's own connection, which is closed again at the end of pracuj.
const QString kNazwa = QStringLiteral("kolvera_odmowa_serwera");

// Binds the values positionally in order and reads every result row before returning. On failure
// it sets (not appends) *blad to the statement and the server's error.
bool wykonaj(QSqlDatabase db, const QString &sql, const QVariantList &wartosci = {},
             QString *blad = nullptr)
{
    QSqlQuery q(db);
    bool ok = q.prepare(sql);
    for (const QVariant &v : wartosci)
        q.addBindValue(v);
    ok = ok && q.exec();
    while (ok && q.next()) {
    }
    if (!ok && blad)
        *blad = sql + QStringLiteral(": ") + q.lastError().text();
    return ok;
}

// Whether the server process `pid` waits for a row another transaction holds (not for a
// table's lock).
bool czekaNaWiersz(QSqlDatabase db, int pid)
{
    QSqlQuery q(db);
    return q.prepare(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid=? AND NOT granted "
                                    "AND locktype IN ('transactionid', 'tuple')")) &&
           (q.addBindValue(pid), q.exec()) && q.next() && q.value(0).toInt() > 0;
}

} // namespace

OdmowaNaSerwerze::OdmowaNaSerwerze(QSqlDatabase pisarz, OdmowaSerwera jak, Zapytanie trzymane,
                                   Zapytanie potem)
    : m_pisarz(pisarz), m_jak(jak), m_trzymane(std::move(trzymane)), m_potem(std::move(potem))
{
    // Backend pid of the write connection, taken before the thread starts. If it is 0 (no answer),
    // the polling loop never sees a wait and ends with an error after its deadline.
    m_pid = TestEnvironment::procesSerwera(m_pisarz);
    // The deadlock check of a wait runs once, after the wait's deadlock_timeout: the write's
    // comes late enough for the desk's request to stand by then on a loaded machine, the desk's
    // own far later.
    if (m_jak == OdmowaSerwera::CzasBlokady)
        wykonaj(m_pisarz, QStringLiteral("SET lock_timeout = '300ms'"), {}, &m_blad);
    else
        wykonaj(m_pisarz, QStringLiteral("SET deadlock_timeout = '5s'"), {}, &m_blad);
    // The connection text is read here on the test's thread and handed to the worker by value.
    m_watek =
        std::thread([this, polaczenie = core::serverConnectionText()] { pracuj(polaczenie); });
}

OdmowaNaSerwerze::~OdmowaNaSerwerze()
{
    // Covers a test that never called zakoncz(); after zakoncz() has joined, the thread is not
    // joinable. What went wrong is then dropped.
    if (m_watek.joinable())
        zakoncz();
}

void OdmowaNaSerwerze::pracuj(const QString &polaczenie)
{
    {
        QString blad;
        const bool otwarte = core::openOdbc(kNazwa, polaczenie, &blad);
        QSqlDatabase db = QSqlDatabase::database(kNazwa, false);
        // The desk's own deadlock check at 10 minutes comes far after the write's check at 5 s, so
        // the write is the one ended. The chain stops at the first failing step and leaves
        // m_trzyma false.
        m_trzyma = otwarte &&
                   wykonaj(db, QStringLiteral("SET deadlock_timeout = '10min'"), {}, &blad) &&
                   db.transaction() && wykonaj(db, m_trzymane.sql, m_trzymane.wartosci, &blad);
        if (!m_trzyma)
            m_blad +=
                QStringLiteral("the desk did not hold its rows: ") + blad + db.lastError().text();
        // Released on success and on failure alike, so trzyma() cannot wait forever once opening
        // has returned.
        m_wzial.release();
        if (m_trzyma && m_jak == OdmowaSerwera::Zakleszczenie) {
            // Polls every 10 ms for up to 120 s. It stops early when zakoncz() sets m_przerwij.
            QDeadlineTimer termin(120000);
            bool czeka = false;
            while (!czeka && !m_przerwij && !termin.hasExpired()) {
                czeka = czekaNaWiersz(db, m_pid);
                if (!czeka)
                    QThread::msleep(10);
            }
            if (!czeka)
                m_blad += QStringLiteral("the write did not come to wait for the desk's rows");
            // Waits for the write to end: refused, it lets its rows go.
            else if (!wykonaj(db, m_potem.sql, m_potem.wartosci, &blad))
                m_blad += QStringLiteral("the desk was refused in place of the write: ") + blad;
        }
        // The rows stay held until zakoncz() releases this, so the write meets them for the whole
        // test.
        m_koniec.acquire();
        if (m_trzyma)
            db.rollback();
        // The handle is dropped before closeConnection so the connection is no longer in use when
        // it is removed.
        db = QSqlDatabase();
    }
    core::closeConnection(kNazwa);
}

bool OdmowaNaSerwerze::trzyma()
{
    // Waits for the single release in pracuj and puts the count back, so a later call returns at
    // once; m_trzyma is read only after that release.
    m_wzial.acquire();
    m_wzial.release();
    return m_trzyma;
}

QString OdmowaNaSerwerze::zakoncz()
{
    m_przerwij = true;
    m_koniec.release();
    if (m_watek.joinable())
        m_watek.join();
    // The write's timeouts are reset only after the join, once the desk's transaction has rolled
    // back.
    wykonaj(m_pisarz, QStringLiteral("RESET lock_timeout"));
    wykonaj(m_pisarz, QStringLiteral("RESET deadlock_timeout"));
    return m_blad;
}
