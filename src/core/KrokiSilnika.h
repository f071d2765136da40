#pragma once

#include <QSqlDatabase>

#include <functional>

struct sqlite3;

namespace core {

// While it lives, `co` is called every `kroki` steps of the engine's programs run on `db` (a
// connection of the program's own driver; on another one nothing is called) with the number of
// steps so far: how far a long statement (an index built over a large table) has got. `co` must
// not use the connection.
class KrokiSilnika {
public:
    KrokiSilnika(const QSqlDatabase &db, int kroki, std::function<void(qint64)> co);
    ~KrokiSilnika();
    KrokiSilnika(const KrokiSilnika &) = delete;
    KrokiSilnika &operator=(const KrokiSilnika &) = delete;

private:
    static int wywolanie(void *self);

    sqlite3 *m_db = nullptr;
    int m_kroki = 0;
    qint64 m_wywolania = 0;
    std::function<void(qint64)> m_co;
};

} // namespace core
