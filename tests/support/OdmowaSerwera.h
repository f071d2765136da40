#pragma once

#include <QMetaType>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <thread>

// How the PostgreSQL test server refuses a write of the test that waits for a row another desk
// holds.
enum class OdmowaSerwera {
    // The other desk then asks for a row the write holds: the server ends the write as a
    // deadlock (40P01).
    Zakleszczenie,
    // The write gives up at the server's lock timeout (55P03).
    CzasBlokady,
};
Q_DECLARE_METATYPE(OdmowaSerwera)

// Another desk on the PostgreSQL test server holding rows against a write of the test, in a
// thread of its own on a connection of its own, inside one transaction. It holds the rows
// `trzymane` selects (FOR UPDATE) from the start; for a deadlock it asks for the rows `potem`
// selects as soon as the write waits for one of its rows (read in pg_locks, never after a fixed
// time). The write's connection `pisarz` is the one whose wait the server ends: a lock timeout
// short enough for a test, or its deadlock check late enough that the desk's request stands by
// then (the desk's own check comes later still, so the write is the one refused). Both are set
// back when the desk ends.
class OdmowaNaSerwerze
{
public:
    struct Zapytanie {
        QString sql;
        QVariantList wartosci;
    };

    OdmowaNaSerwerze(QSqlDatabase pisarz, OdmowaSerwera jak, Zapytanie trzymane,
                     Zapytanie potem = {});
    ~OdmowaNaSerwerze();
    OdmowaNaSerwerze(const OdmowaNaSerwerze &) = delete;
    OdmowaNaSerwerze &operator=(const OdmowaNaSerwerze &) = delete;

    // Waits until the desk holds its rows; false when it could not take them (zakoncz() says
    // why).
    bool trzyma();
    // Lets the rows go and ends the desk: what did not go as planned, empty when all did.
    QString zakoncz();

private:
    void pracuj(const QString &polaczenie);

    QSqlDatabase m_pisarz;
    OdmowaSerwera m_jak;
    Zapytanie m_trzymane;
    Zapytanie m_potem;
    int m_pid = 0;
    QString m_blad;
    bool m_trzyma = false;
    QSemaphore m_wzial;
    QSemaphore m_koniec;
    std::atomic<bool> m_przerwij{false};
    std::thread m_watek;
};
