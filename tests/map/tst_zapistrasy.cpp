// The route save over the stops the plan was made from: a stop another desk gave a vehicle since
// the plan is never taken over by the route, on a database file and on the server.

#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "map/ZapisTrasy.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
const QString D = QStringLiteral("2025-03-10");
constexpr int kAuto = 1;
constexpr int kInne = 2;
constexpr int kTrzecie = 3;

// A pick-up leg of the date's outbound run on vehicle `auto_` (0: free) with stop `lp`: one
// person, or (co "P") one parcel.
int stop(int auto_, const QVariant &lp, const QString &co = QStringLiteral("O"))
{
    return core::insertRow(core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
                           {"Data", "TempKraj", "Co", "Ilosc", "A1", "Lp1"},
                           {D, 0, co, 1, auto_, lp});
}

// Vehicles 1 to 3, each with 3 seats and room for 3 parcels.
bool pojazdy()
{
    for (int i = 1; i <= 3; ++i) {
        if (core::insertRow(core::ConBaza(), QStringLiteral("TS_Auta"),
                            {"Rejestracja", "O", "P", "A"},
                            {QStringLiteral("KR %1").arg(i), 3, 3, 1}) != i)
            return false;
    }
    return true;
}

bool wykonajB(QSqlDatabase b, const QString &sql, const QVariantList &v, QString *blad)
{
    QSqlQuery q(b);
    if (!q.prepare(sql)) {
        *blad = q.lastError().text();
        return false;
    }
    for (const QVariant &x : v)
        q.addBindValue(x);
    if (!q.exec()) {
        *blad = q.lastError().text();
        return false;
    }
    return true;
}

QVariant kolumna(const QString &k, int id)
{
    QSqlQuery q(core::ConBaza());
    q.prepare(QStringLiteral("SELECT %1 FROM TS_Zgloszenia WHERE ID=?").arg(k));
    q.addBindValue(id);
    return q.exec() && q.next() ? q.value(0) : QVariant(QStringLiteral("(brak)"));
}

// The main-database half alone, in a transaction of its own, as the joint write runs it;
// `przedZatwierdzeniem` runs after the statements, before the commit.
map::WynikZapisuTrasy naGlownej(const map::ZapisNaBazie &naBazie,
                                const std::function<void()> &przedZatwierdzeniem = {})
{
    map::WynikZapisuTrasy w;
    core::Transaction t(core::ConBaza());
    QVector<int> wiersze;
    QSqlError e;
    if (t.isActive() && naBazie(core::ConBaza(), wiersze, e)) {
        if (przedZatwierdzeniem)
            przedZatwierdzeniem();
        w.ok = t.commit();
    }
    w.opis = e.text();
    return w;
}

bool otworz(std::unique_ptr<TestEnvironment> &env, bool serwer, const QString &baza)
{
    env = std::make_unique<TestEnvironment>();
    return (serwer ? env->openServerDatabase(baza) : env->openMainDatabase()) && pojazdy();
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
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no PostgreSQL test server (scripts/test starts one)");
        QVERIFY(otworz(env, serwer, QStringLiteral("kolvera_map_zapis_trasy")));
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

        const map::WynikZapisuTrasy w =
            map::zapiszTrase(z, [](const map::ZapisNaBazie &n) { return naGlownej(n); });
        QVERIFY(!w.ok);
        QVERIFY(w.zmienionaGdzieIndziej);
        QCOMPARE(kolumna("A1", id[ktory]).toInt(), pojazdB);
        QCOMPARE(kolumna("A1", id["a"]).toInt(), kAuto);
        QCOMPARE(kolumna("Lp1", id["a"]).toInt(), 1);
        QCOMPARE(kolumna("A1", id["b"]).toInt(), kAuto);
        QCOMPARE(kolumna("Lp1", id["b"]).toInt(), 2);
    }

    // The plan was made for vehicle 1 with 3 seats and room for 3 parcels; its route carries
    // 2 persons and 2 parcels. Desk B then changes the vehicle: the save is refused exactly
    // when a capacity lowered since the plan no longer holds the route, or the vehicle is gone,
    // and then writes nothing.
    void pojazdZmienionyPoPlanie_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<QString>("zmiana");
        QTest::addColumn<QVariantList>("wartosci");
        QTest::addColumn<QString>("odmowa"); // empty: saved
        for (const bool serwer : {false, true}) {
            const char *gdzie = serwer ? "server" : "file";
            QTest::addRow("seats lowered below the route / %s", gdzie)
                << serwer << "UPDATE TS_Auta SET O=? WHERE ID=?" << QVariantList{1, kAuto}
                << "brakMiejsca";
            QTest::addRow("parcel room lowered below the route / %s", gdzie)
                << serwer << "UPDATE TS_Auta SET P=? WHERE ID=?" << QVariantList{1, kAuto}
                << "brakMiejsca";
            QTest::addRow("both lowered to the route exactly / %s", gdzie)
                << serwer << "UPDATE TS_Auta SET O=?, P=? WHERE ID=?"
                << QVariantList{2, 2, kAuto} << "";
            QTest::addRow("vehicle deleted / %s", gdzie)
                << serwer << "DELETE FROM TS_Auta WHERE ID=?" << QVariantList{kAuto}
                << "pojazdUsuniety";
        }
    }
    void pojazdZmienionyPoPlanie()
    {
        QFETCH(bool, serwer);
        QFETCH(QString, zmiana);
        QFETCH(QVariantList, wartosci);
        QFETCH(QString, odmowa);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no PostgreSQL test server (scripts/test starts one)");
        QVERIFY(otworz(env, serwer, QStringLiteral("kolvera_map_zapis_pojazd")));
        const QVariant bezNumeru(QMetaType(QMetaType::Int));
        const QVector<int> trasa{stop(0, bezNumeru), stop(0, bezNumeru, "P"), stop(0, bezNumeru),
                                 stop(0, bezNumeru, "P")};
        map::ZapisTrasy z;
        z.data = D;
        z.idAuta = kAuto;
        z.przystanki = trasa;
        z.osoby = 2;
        z.paczki = 2;
        z.pojemnosc = map::Pojemnosc{3, 3};
        QSqlError blad;
        const auto plan = map::przystankiPojazdow(D, 0, &blad);
        QVERIFY2(plan, qPrintable(blad.text()));
        z.dotad = *plan;
        QString bladB;
        {
            QSqlDatabase b = TestEnvironment::drugieStanowisko(QStringLiteral("stanowisko_b"));
            QVERIFY2(wykonajB(b, zmiana, wartosci, &bladB), qPrintable(bladB));
        }
        core::closeConnection(QStringLiteral("stanowisko_b"));

        const map::WynikZapisuTrasy w = map::zapiszTrase(z, [](const map::ZapisNaBazie &n) {
            return naGlownej(n);
        });
        QCOMPARE(w.ok, odmowa.isEmpty());
        QCOMPARE(w.brakMiejsca, odmowa == QLatin1String("brakMiejsca"));
        QCOMPARE(w.pojazdUsuniety, odmowa == QLatin1String("pojazdUsuniety"));
        for (int id : trasa)
            QCOMPARE(kolumna("A1", id).toInt(), odmowa.isEmpty() ? kAuto : 0);
    }

    // On the server the vehicle row stays held from the room check to the end of the save:
    // desk B cannot lower the room in between (its change waits, and gives up here after a
    // short wait).
    void pojazdTrzymanyDoZapisu()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no PostgreSQL test server (scripts/test starts one)");
        QVERIFY(otworz(env, true, QStringLiteral("kolvera_map_zapis_trzyma")));
        map::ZapisTrasy z;
        z.data = D;
        z.idAuta = kAuto;
        z.przystanki = {stop(0, QVariant(QMetaType(QMetaType::Int)))};
        z.osoby = 1;
        z.pojemnosc = map::Pojemnosc{3, 3};
        QSqlError blad;
        const auto plan = map::przystankiPojazdow(D, 0, &blad);
        QVERIFY2(plan, qPrintable(blad.text()));
        z.dotad = *plan;
        bool zmienionyWTrakcie = true;
        QString bladB;
        const map::WynikZapisuTrasy w = map::zapiszTrase(z, [&](const map::ZapisNaBazie &n) {
            return naGlownej(n, [&] {
                QSqlDatabase b = TestEnvironment::drugieStanowisko(QStringLiteral("stanowisko_b"));
                QString e;
                zmienionyWTrakcie =
                    wykonajB(b, QStringLiteral("SET lock_timeout = '300ms'"), {}, &e) &&
                    wykonajB(b, QStringLiteral("UPDATE TS_Auta SET O=0 WHERE ID=?"), {kAuto},
                             &bladB);
            });
        });
        core::closeConnection(QStringLiteral("stanowisko_b"));
        QVERIFY2(w.ok, qPrintable(w.opis));
        QVERIFY2(!zmienionyWTrakcie, "desk B changed the vehicle while the save held it");
        QVERIFY2(bladB.contains(QStringLiteral("lock")), qPrintable(bladB));
    }
};

QTEST_MAIN(TestZapisTrasy)
#include "tst_zapistrasy.moc"
