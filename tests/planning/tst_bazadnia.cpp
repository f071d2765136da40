// The day database: its build from the main database, a failed build, the files of other dates,
// and the day row that follows its main row.

#include "../mainwindow/MainWindowTestSupport.h"

#include "maintenance/MaintenanceState.h"
#include "planning/BazaDnia.h"
#include "planning/PlanningState.h"
#include "routes/RoutesState.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QtTest>

#include <sqlcipher/sqlite3.h>

namespace
{
const QString D = QStringLiteral("2025-03-10");
const QString R = QStringLiteral("2025-03-17");

QVariant nullInt()
{
    return QVariant(QMetaType(QMetaType::Int));
}

int dodaj(const QString &data, int tempKraj, const QVariant &lp1 = nullInt(),
          const QVariant &a2 = nullInt())
{
    return core::insertRow(core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
                           {"Data", "TempKraj", "Co", "Ilosc", "A1", "Lp1", "A2"},
                           {data, tempKraj, "O", 2, 3, lp1, a2});
}

// The rows of the day database: ID -> the record.
QMap<int, QSqlRecord> wierszeDnia()
{
    QMap<int, QSqlRecord> w;
    QSqlQuery q(core::ConDzien());
    q.exec(QStringLiteral("SELECT * FROM TS_Zgloszenia ORDER BY ID"));
    while (q.next())
        w.insert(q.value(0).toInt(), q.record());
    return w;
}

// Closes the builder's connection in the middle of the copy, as a failing disk would end it.
class PrzerwanaKopia : public core::ArchiveProgress
{
public:
    void setVisible(bool) override {}
    void setStatus(const QString &) override {}
    // The builder's connection goes at the first progress report, in the middle of the build
    // whether the rows go over one by one or in one chunk inside the engine.
    void setValue(int) override
    {
        QSqlDatabase::database(QStringLiteral("ConKopiaDnia"), false).close();
    }
};
} // namespace

class TestBazaDnia : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        routes::resetRoutesState();
        planning::resetPlanningState();
    }

    void kopiujeWierszeRazZIdINullami_data();
    void kopiujeWierszeRazZIdINullami();
    void kopiaWSilnikuJakWierszPoWierszu();
    void nieudanaBudowaNieZostawiaPliku();
    void inneDniUsuniete();
    void nieprawidlowaDataOdrzucona();
    void wierszDniaIdzieZaGlownym();
    void odswiezenieEtapuPojazdu();
    void nieudanyCommitINieudanePrzepisanie();
};

void TestBazaDnia::kopiujeWierszeRazZIdINullami_data()
{
    QTest::addColumn<QString>("powrot");
    QTest::newRow("d1 = d2") << D;
    QTest::newRow("d1 < d2") << R;
}

void TestBazaDnia::kopiujeWierszeRazZIdINullami()
{
    QFETCH(QString, powrot);
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    const int a = dodaj(D, 0, 4);
    const int inny = dodaj(QStringLiteral("2025-03-11"), 0);
    // A gap in the IDs: the copy keeps them.
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?"),
                                       {inny}));
    const int b = dodaj(D, 1, nullInt(), 7);
    const int c = dodaj(R, 1);

    const planning::WynikDnia w = planning::OpenDzien(D, powrot);
    QVERIFY2(w.ok, qPrintable(w.blad));
    QVERIFY(core::ConDzien().isOpen());
    QCOMPARE(planning::planningState().DataWyjazdu, D);
    QCOMPARE(planning::planningState().DataPowrotu, powrot);
    QVERIFY(QFile::exists(QDir(core::state().KatalogRoboczy).filePath(D + ".db")));
    QVERIFY(!QFile::exists(QDir(core::state().KatalogRoboczy).filePath(D + ".db.part")));

    const QMap<int, QSqlRecord> dzien = wierszeDnia();
    const QList<int> oczekiwane = powrot == D ? QList<int>{a, b} : QList<int>{a, b, c};
    QCOMPARE(dzien.keys(), oczekiwane);
    QCOMPARE(dzien.value(a).value("Lp1").toInt(), 4);
    QVERIFY(dzien.value(a).value("A2").isNull());
    QVERIFY(dzien.value(b).value("Lp1").isNull());
    QCOMPARE(dzien.value(b).value("A2").toInt(), 7);
    // The day table has the main table's columns in its order.
    QSqlQuery m(core::ConBaza());
    m.exec(QStringLiteral("SELECT * FROM TS_Zgloszenia WHERE 1=0"));
    QCOMPARE(dzien.value(a).count(), m.record().count());
    for (int i = 0; i < m.record().count(); ++i)
        QCOMPARE(dzien.value(a).fieldName(i), m.record().fieldName(i));
}

// The rows go over inside the engine when the main connection may attach the new file; inside
// a transaction of the main connection it may not, and they go row by row. Both give the same
// file: every column of every row, Null and the columns with a default among them.
void TestBazaDnia::kopiaWSilnikuJakWierszPoWierszu()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    dodaj(D, 0, 4);
    dodaj(R, 1, nullInt(), 7);
    dodaj(QStringLiteral("2025-03-11"), 0);
    QVERIFY(MainWindowFixture::wykonaj(
        QStringLiteral("INSERT INTO TS_Zgloszenia (Data, Co, Uwagi, Lx1, Potwierdz, \"1Telefon1\", "
                       "IloscDB) VALUES (?, 'P', 'ą ę', 51.25, 1, '+48 600', NULL)"),
        {D}));
    const auto zrzut = [] {
        QStringList out;
        QSqlQuery q(core::ConDzien());
        q.exec(QStringLiteral("SELECT * FROM TS_Zgloszenia ORDER BY ID"));
        while (q.next()) {
            QStringList w;
            for (int i = 0; i < q.record().count(); ++i)
                w << (q.value(i).isNull() ? QStringLiteral("<null>")
                                          : QString::fromLatin1(q.value(i).typeName()) + ':'
                                                + q.value(i).toString());
            out << w.join(QLatin1Char('|'));
        }
        QSqlQuery i(core::ConDzien());
        i.exec(QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name"));
        while (i.next())
            out << i.value(0).toString() + ' ' + i.value(1).toString();
        return out;
    };

    QVERIFY(core::ConBaza().transaction());
    const planning::WynikDnia wiersze = planning::OpenDzien(D, R);
    QVERIFY(core::ConBaza().rollback());
    QVERIFY2(wiersze.ok, qPrintable(wiersze.blad));
    const QStringList poWierszu = zrzut();
    QCOMPARE(poWierszu.filter(QRegularExpression(QStringLiteral("^qlonglong:"))).size(), 3);

    const planning::WynikDnia silnik = planning::OpenDzien(D, R);
    QVERIFY2(silnik.ok, qPrintable(silnik.blad));
    QCOMPARE(zrzut(), poWierszu);
    // Nothing of the day file stays attached to the main connection.
    QSqlQuery bazy(core::ConBaza());
    QVERIFY(bazy.exec(QStringLiteral("PRAGMA database_list")));
    int ile = 0;
    while (bazy.next())
        ++ile;
    QCOMPARE(ile, 1);
}

void TestBazaDnia::nieudanaBudowaNieZostawiaPliku()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    for (int i = 0; i < 10; ++i)
        dodaj(D, 0);
    // An earlier good build of the date: a failed one must not leave it readable.
    QVERIFY(planning::OpenDzien(D, R).ok);
    PrzerwanaKopia przerwa;
    core::state().postep = &przerwa;
    const planning::WynikDnia w = planning::OpenDzien(D, R);
    core::state().postep = nullptr;

    QVERIFY(!w.ok);
    QVERIFY(!w.blad.isEmpty());
    // The connection itself: its gate would build the file again.
    QVERIFY(!QSqlDatabase::database(core::kConDzien, false).isOpen());
    QVERIFY(planning::planningState().DataWyjazdu.isEmpty());
    QCOMPARE(QDir(core::state().KatalogRoboczy).entryList(QDir::Files), QStringList());
    // The main connection works on.
    QCOMPARE(MainWindowFixture::wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia"))
                 .toInt(),
             10);
    // And the next build succeeds.
    QVERIFY(planning::OpenDzien(D, R).ok);
    QCOMPARE(wierszeDnia().size(), 10);
}

void TestBazaDnia::inneDniUsuniete()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    dodaj(D, 0);
    const QDir katalog(core::state().KatalogRoboczy);
    QVERIFY(planning::OpenDzien(QStringLiteral("2025-03-01"), QStringLiteral("2025-03-08")).ok);
    QFile obcy(katalog.filePath(QStringLiteral("notatki.db")));
    QVERIFY(obcy.open(QIODevice::WriteOnly));
    obcy.close();
    QVERIFY(planning::OpenDzien(D, R).ok);
    QStringList pliki = katalog.entryList(QDir::Files);
    pliki.sort();
    QCOMPARE(pliki, (QStringList{D + ".db", QStringLiteral("notatki.db")}));
    QCOMPARE(wierszeDnia().size(), 1);
}

void TestBazaDnia::nieprawidlowaDataOdrzucona()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    for (const QString &zla : {QString(), QStringLiteral("../x"), QStringLiteral("2025-3-1"),
                               QStringLiteral("2025-02-30")}) {
        const planning::WynikDnia w = planning::OpenDzien(zla, R);
        QVERIFY(!w.ok);
        QVERIFY(!core::ConDzien().isOpen());
    }
    QVERIFY(!QDir(core::state().KatalogRoboczy).exists() ||
            QDir(core::state().KatalogRoboczy).entryList(QDir::Files).isEmpty());
}

void TestBazaDnia::wierszDniaIdzieZaGlownym()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    const int a = dodaj(D, 0);
    const int usuwany = dodaj(D, 0);
    QVERIFY(planning::OpenDzien(D, R).ok);
    const int nowy = dodaj(R, 1, 2);
    const int innyDzien = dodaj(QStringLiteral("2025-04-01"), 0);
    QVERIFY(MainWindowFixture::wykonaj(
        QStringLiteral("UPDATE TS_Zgloszenia SET A1=9, Lp1=5 WHERE ID=?"), {a}));
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?"),
                                       {usuwany}));
    for (int id : {a, usuwany, nowy, innyDzien})
        QVERIFY(planning::OdswiezWierszDnia(id).ok);
    const QMap<int, QSqlRecord> dzien = wierszeDnia();
    QCOMPARE(dzien.keys(), (QList<int>{a, nowy}));
    QCOMPARE(dzien.value(a).value("A1").toInt(), 9);
    QCOMPARE(dzien.value(a).value("Lp1").toInt(), 5);
    QCOMPARE(dzien.value(nowy).value("Lp1").toInt(), 2);
    // A booking moved to another date leaves the day database.
    QVERIFY(MainWindowFixture::wykonaj(
        QStringLiteral("UPDATE TS_Zgloszenia SET Data=? WHERE ID=?"), {"2025-04-02", a}));
    QVERIFY(planning::OdswiezWierszDnia(a).ok);
    QCOMPARE(wierszeDnia().keys(), (QList<int>{nowy}));
    // Without a day database built in this run there is nothing to follow.
    core::closeConnection(core::kConDzien);
    core::state().zbudujBazeDnia = nullptr;
    QVERIFY(!planning::OdswiezWierszDnia(a).ok);
}

// A refresh of one vehicle's stage takes in each booking the day file or the main database has
// on it: those another desk moved to another vehicle or freed leave it, one given to it joins
// it, as the main database holds them.
void TestBazaDnia::odswiezenieEtapuPojazdu()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    const int zostaje = dodaj(D, 0, 1);
    const int przeniesiony = dodaj(D, 0, 2);
    const int zwolniony = dodaj(D, 0, 3);
    const int dodany = dodaj(D, 0);
    const QString zmien = QStringLiteral("UPDATE TS_Zgloszenia SET A1=?, Lp1=? WHERE ID=?");
    QVERIFY(MainWindowFixture::wykonaj(zmien, {4, 1, dodany}));
    QVERIFY(planning::OpenDzien(D, R).ok);
    QVERIFY(MainWindowFixture::wykonaj(zmien, {4, 2, przeniesiony}));
    QVERIFY(MainWindowFixture::wykonaj(zmien, {0, nullInt(), zwolniony}));
    QVERIFY(MainWindowFixture::wykonaj(zmien, {3, 4, dodany}));
    QVERIFY(planning::odswiezWybor({QStringLiteral("A1=? AND Data=? AND TempKraj=?"), {3, D, 0}})
                .ok);
    const QMap<int, QSqlRecord> dzien = wierszeDnia();
    QCOMPARE(dzien.value(zostaje).value("A1").toInt(), 3);
    QCOMPARE(dzien.value(przeniesiony).value("A1").toInt(), 4);
    QCOMPARE(dzien.value(przeniesiony).value("Lp1").toInt(), 2);
    QCOMPARE(dzien.value(zwolniony).value("A1").toInt(), 0);
    QVERIFY(dzien.value(zwolniony).value("Lp1").isNull());
    QCOMPARE(dzien.value(dodany).value("A1").toInt(), 3);
    QCOMPARE(dzien.value(dodany).value("Lp1").toInt(), 4);
}

// The main commit is refused (a commit hook) after the day row was written, and the rewrite of
// the day row back to the main one is refused too (a trigger): the write reports the commit's
// own error, and the day file, ahead of the main one, is marked stale and built again.
void TestBazaDnia::nieudanyCommitINieudanePrzepisanie()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    const int a = dodaj(D, 0);
    QVERIFY(planning::OpenDzien(D, R).ok);
    {
        QSqlQuery t(core::ConDzien());
        QVERIFY(t.exec(QStringLiteral("CREATE TRIGGER awaria BEFORE INSERT ON TS_Zgloszenia "
                                      "WHEN NEW.A1=3 BEGIN SELECT RAISE(ABORT, 'przepisanie "
                                      "wstrzymane'); END")));
    }
    auto *glowna = static_cast<sqlite3 *>(core::ConBaza().driver()->handle().value<void *>());
    QVERIFY(glowna);
    sqlite3_commit_hook(glowna, [](void *) { return 1; }, nullptr);
    core::state().BazaDniaNieaktualna = false;
    const planning::WynikRazem w =
        planning::zapiszRazem([a](QSqlDatabase baza, QVector<int> &wiersze,
                                  planning::WynikRazem &b) {
            QSqlQuery q(baza);
            if (!q.exec(QStringLiteral("UPDATE TS_Zgloszenia SET A1=9 WHERE ID=%1").arg(a))) {
                planning::bladBazy(b, q.lastError());
                return false;
            }
            wiersze << a;
            return true;
        });
    sqlite3_commit_hook(glowna, nullptr, nullptr);
    QVERIFY(!w.ok);
    QVERIFY2(!w.opis.contains(QStringLiteral("no transaction")), qPrintable(w.opis));
    QVERIFY2(w.opis.contains(QStringLiteral("constraint")), qPrintable(w.opis));
    QCOMPARE(MainWindowFixture::wartosc(QStringLiteral("SELECT A1 FROM TS_Zgloszenia WHERE ID=?"),
                                        {a})
                 .toInt(),
             3);
    QVERIFY(core::state().BazaDniaNieaktualna);
    // The gate builds it again from the main database.
    QVERIFY(core::BazaDniaGotowa());
    QCOMPARE(wierszeDnia().value(a).value("A1").toInt(), 3);
}

QTEST_MAIN(TestBazaDnia)
#include "tst_bazadnia.moc"
