// The save of a changed booking: a booking another desk deleted meanwhile is refused in words,
// whether or not the date is among the columns; a booking moved to another date takes that
// date's next position under the counter's lock, so that a desk saving for that date at the same
// time never hands out the same position.

#include "../mainwindow/MainWindowTestSupport.h"

#include "booking/ZapisZgloszenia.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Lookups.h"
#include "core/Schema.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

using namespace booking;

namespace
{

int dodajZgloszenie(QSqlDatabase db, const QString &data, int lpZ)
{
    return core::insertRow(db, QStringLiteral("TS_Zgloszenia"),
                           {QStringLiteral("Data"), QStringLiteral("LpZ"), QStringLiteral("Co")},
                           {data, lpZ, QStringLiteral("O")});
}

// An edit of booking `id` setting the columns given.
ZapisWierszy zmiana(int id, const QVector<Kolumna> &kolumny)
{
    ZapisWierszy z;
    z.idZgloszenia = id;
    z.literaBazy = QStringLiteral("A");
    z.dzis = QStringLiteral("2027-01-15");
    z.kolumny = kolumny;
    return z;
}

} // namespace

class TestZmianaZgloszenia : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    void usunieteOdrzucone_data()
    {
        QTest::addColumn<bool>("zData");
        QTest::newRow("date among the columns") << true;
        QTest::newRow("date not among the columns") << false;
    }
    void usunieteOdrzucone()
    {
        QFETCH(bool, zData);
        QVERIFY(m_env->openMainDatabase(true));
        QSqlDatabase db = core::ConBaza();
        dodajZgloszenie(db, QStringLiteral("2027-02-01"), 1);
        const int usuniete = dodajZgloszenie(db, QStringLiteral("2027-02-01"), 2);
        QSqlQuery q(db);
        QVERIFY(q.prepare(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?")));
        q.addBindValue(usuniete);
        QVERIFY(q.exec());

        QVector<Kolumna> kolumny{{QStringLiteral("Miejscowosc1"), QStringLiteral("Rzeszów")}};
        if (zData)
            kolumny.prepend({QStringLiteral("Data"), QStringLiteral("2027-03-05")});
        QVector<int> ids{-1};
        const core::BladBazy b = zapiszZgloszenia(db, zmiana(usuniete, kolumny), &ids);
        QVERIFY(!b.ok);
        QCOMPARE(tekstBleduZapisu(b),
                 QStringLiteral("Zgłoszenie nie istnieje - mogło zostać usunięte na innym "
                                "stanowisku. Zmiany nie zostały zapisane."));
        QCOMPARE(ids, QVector<int>{-1});
        QCOMPARE(MainWindowFixture::wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia"))
                     .toInt(),
                 1);
    }

    // Another desk holds the lock of the new date's positions and has given out position 2,
    // not yet committed: the move waits for it and takes 3.
    void przeniesienieCzekaNaLicznik()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no PostgreSQL test server (scripts/test starts one)");
        QVERIFY(m_env->useServerDatabase(QStringLiteral("kolvera_booking_przeniesienie")));
        core::OpenBaza(0);
        QCOMPARE(core::state().WynikOK, -1);
        core::UpgradeBaza();
        QSqlDatabase db = core::ConBaza();
        const QString nowa = QStringLiteral("2027-03-05");
        const int przenoszone = dodajZgloszenie(db, QStringLiteral("2027-02-01"), 1);
        QVERIFY(dodajZgloszenie(db, nowa, 1) > 0);

        const QString polaczenie = core::serverConnectionText();
        QString blad;
        QVERIFY2(core::openOdbc(QStringLiteral("kolvera_inne_stanowisko"), polaczenie, &blad),
                 qPrintable(blad));
        QSqlDatabase inne = QSqlDatabase::database(QStringLiteral("kolvera_inne_stanowisko"));
        QVERIFY(inne.transaction());
        QSqlError e;
        QVERIFY2(core::lockCounter(inne, QStringLiteral("LpZ"), nowa, &e), qPrintable(e.text()));
        QVERIFY(dodajZgloszenie(inne, nowa, 2) > 0);

        core::BladBazy wynik;
        QSemaphore polaczone;
        QThread *desk = QThread::create([&] {
            const QString nazwa = QStringLiteral("kolvera_przenoszace");
            QString b;
            const bool otwarte = core::openOdbc(nazwa, polaczenie, &b);
            polaczone.release();
            if (!otwarte) {
                wynik = {false, QString(), b};
                return;
            }
            wynik = zapiszZgloszenia(QSqlDatabase::database(nazwa, false),
                                     zmiana(przenoszone, {{QStringLiteral("Data"), nowa}}));
            core::closeConnection(nazwa);
        });
        // Whatever fails below, the other desk lets go and the thread ends before it is freed.
        const auto sprzatanie = qScopeGuard([&] {
            if (inne.isOpen())
                inne.commit();
            desk->wait();
            delete desk;
            core::closeConnection(QStringLiteral("kolvera_inne_stanowisko"));
        });
        desk->start();
        // The time the save itself takes, not the connection's.
        polaczone.acquire();
        QVERIFY2(!desk->wait(700), "the move did not wait for the lock of the date's positions");
        QVERIFY(inne.commit());
        QVERIFY(desk->wait(60000));
        QVERIFY2(wynik.ok, qPrintable(wynik.opis));
        QCOMPARE(MainWindowFixture::wartosc(
                     QStringLiteral("SELECT LpZ FROM TS_Zgloszenia WHERE ID=?"), {przenoszone})
                     .toInt(),
                 3);
        QCOMPARE(MainWindowFixture::wartosc(
                     QStringLiteral("SELECT COUNT(DISTINCT LpZ) FROM TS_Zgloszenia WHERE Data=?"),
                     {nowa})
                     .toInt(),
                 3);
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
};

QTEST_MAIN(TestZmianaZgloszenia)
#include "tst_zmianazgloszenia.moc"
