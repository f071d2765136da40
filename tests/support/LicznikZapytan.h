#pragma once

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringList>
#include <QVariant>

#include <sqlcipher/sqlite3.h>

// The statements the engine starts on one connection of the program's own driver while this
// lives, with their text: what a test counts where the number of statements is what it checks
// (a read for the whole fleet instead of one per vehicle). Each run of a prepared statement
// counts once.
class LicznikZapytan
{
public:
    explicit LicznikZapytan(const QSqlDatabase &db)
        : m_db(static_cast<sqlite3 *>(db.driver()->handle().value<void *>()))
    {
        if (m_db)
            sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &LicznikZapytan::slad, this);
    }
    ~LicznikZapytan()
    {
        if (m_db)
            sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    }
    LicznikZapytan(const LicznikZapytan &) = delete;
    LicznikZapytan &operator=(const LicznikZapytan &) = delete;

    bool podlaczony() const { return m_db != nullptr; }
    int ile() const { return int(m_teksty.size()); }
    const QStringList &teksty() const { return m_teksty; }

private:
    static int slad(unsigned, void *ctx, void *p, void *)
    {
        auto *self = static_cast<LicznikZapytan *>(ctx);
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(p));
        self->m_teksty << QString::fromUtf8(sql ? sql : "");
        return 0;
    }

    sqlite3 *m_db = nullptr;
    QStringList m_teksty;
};
