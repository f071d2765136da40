// The route save over the stops the plan was made from: a stop another desk gave a vehicle since
// the plan is never taken over by the route, on a database file and on the server.

#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "map/ZapisTrasy.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace
{
const QString D = QStringLiteral("2025-03-10");
constexpr int kAuto = 1;
constexpr int kInne = 2;
constexpr int kTrzecie = 3;

// A pick-up leg of the date's outbound run on vehicle `auto_` (0: free) with stop `lp`.
int stop(int auto_, const QVariant &lp)
{
    return core::insertRow(core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
                           {"Data", "TempKraj", "Co", "Ilosc", "A1", "Lp1"},
                           {D, 0, "O", 1, auto_, lp});
}

QVariant kolumna(const QString &k, int id)
{
    QSqlQuery q(core::ConBaza());
    q.prepare(QStringLiteral("SELECT %1 FROM TS_Zgloszenia WHERE ID=?").arg(k));
    q.addBindValue(id);
    return q.exec() && q.next() ? q.value(0) : QVariant(QStringLiteral("(brak)"));
}

// The main-database half alone, in a transaction of its own, as the joint write runs it.
map::WynikZapisuTrasy naGlownej(const map::ZapisNaBazie &naBazie)
{
    map::WynikZapisuTrasy w;
    core::Transaction t(core::ConBaza());
    QVector<int> wiersze;
    QSqlError e;
    if (t.isActive() && naBazie(core::ConBaza(), wiersze, e))
        w.ok = t.commit();
    w.opis = e.text();
    return w;
}
} // namespace

class TestZapisTrasy : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;

private slots:
    void cleanup() { env.reset(); }

    // Vehicle 1 holds stops a and b; c is free and d is on vehicle 2 when the plan is made.
    // The route is b, a, c, d for vehicle 1. Desk B then changes one leg alone: c given to
    // vehicle 2, d moved to vehicle 3, or d freed. The save writes nothing and B's leg stands.
    void przydzialInnegoStanowiskaPoPlanie_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<QString>("ktory");
        QTest::addColumn<int>("pojazdB");
        for (const bool serwer : {false, true}) {
            const char *gdzie = serwer ? "server" : "file";
            QTest::addRow("free leg given to another vehicle / %s", gdzie)
                << serwer << "c" << kInne;
            QTest::addRow("another vehicle's leg moved on / %s", gdzie)
                << serwer << "d" << kTrzecie;
            QTest::addRow("another vehicle's leg freed / %s", gdzie) << serwer << "d" << 0;
        }
    }
    void przydzialInnegoStanowiskaPoPlanie()
    {
        QFETCH(bool, serwer);
        QFETCH(QString, ktory);
        QFETCH(int, pojazdB);
        env = std::make_unique<TestEnvironment>();
        if (serwer) {
            if (!TestEnvironment::serverAvailable())
                QSKIP("no PostgreSQL test server (scripts/test starts one)");
            QVERIFY(env->openServerDatabase(QStringLiteral("kolvera_map_zapis_trasy")));
        } else {
            QVERIFY(env->openMainDatabase());
        }
        const QHash<QString, int> id{{"a", stop(kAuto, 1)},
                                     {"b", stop(kAuto, 2)},
                                     {"c", stop(0, QVariant(QMetaType(QMetaType::Int)))},
                                     {"d", stop(kInne, 1)}};

        map::ZapisTrasy z;
        z.data = D;
        z.idAuta = kAuto;
        z.przystanki = {id["b"], id["a"], id["c"], id["d"]};
        QSqlError blad;
        const auto plan = map::przystankiPojazdow(D, 0, &blad);
        QVERIFY2(plan, qPrintable(blad.text()));
        z.dotad = *plan;

        {
            QSqlDatabase b = TestEnvironment::drugieStanowisko(QStringLiteral("stanowisko_b"));
            QSqlQuery q(b);
            QVERIFY(q.prepare(QStringLiteral("UPDATE TS_Zgloszenia SET A1=?, Lp1=? WHERE ID=?")));
            q.addBindValue(pojazdB);
            q.addBindValue(pojazdB ? QVariant(7) : QVariant(QMetaType(QMetaType::Int)));
            q.addBindValue(id[ktory]);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        core::closeConnection(QStringLiteral("stanowisko_b"));

        const map::WynikZapisuTrasy w = map::zapiszTrase(z, naGlownej);
        QVERIFY(!w.ok);
        QVERIFY(w.zmienionaGdzieIndziej);
        QCOMPARE(kolumna("A1", id[ktory]).toInt(), pojazdB);
        QCOMPARE(kolumna("A1", id["a"]).toInt(), kAuto);
        QCOMPARE(kolumna("Lp1", id["a"]).toInt(), 1);
        QCOMPARE(kolumna("A1", id["b"]).toInt(), kAuto);
        QCOMPARE(kolumna("Lp1", id["b"]).toInt(), 2);
    }
};

QTEST_MAIN(TestZapisTrasy)
#include "tst_zapistrasy.moc"
