// The one write of the main and the day database, and the gate every access to the day file
// passes: a day file found stale is built again and the write refused; a main commit that fails
// leaves the day rows what the main rows are; a day file deleted under its open connection is
// built again before anyone reads it.

#include "../mainwindow/MainWindowTestSupport.h"

#include "planning/BazaDnia.h"
#include "planning/PlanningState.h"

#include <QFile>
#include <QSqlError>
#include <QtTest>

namespace
{
const QString D = QStringLiteral("2025-03-10");
const QString R = QStringLiteral("2025-03-17");

// A person booking of the departure date on vehicle `a1`.
int dodaj(int a1)
{
    return core::insertRow(core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
                           {"Data", "TempKraj", "Co", "Ilosc", "A1"}, {D, 0, "O", 1, a1});
}

QVariant wartosc(QSqlDatabase db, const QString &kolumna, int id)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT %1 FROM TS_Zgloszenia WHERE ID=?").arg(kolumna));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return QStringLiteral("(brak wiersza)");
    return q.value(0);
}

// The main half of a write: one statement on booking `id`, counted in *wywolania.
planning::ZapisGlowny zmiana(const QString &sql, int id, int *wywolania)
{
    return [=](QSqlDatabase baza, QVector<int> &wiersze, planning::WynikRazem &b) {
        ++*wywolania;
        QSqlQuery q(baza);
        q.prepare(sql);
        q.addBindValue(id);
        if (!q.exec()) {
            planning::bladBazy(b, q.lastError());
            return false;
        }
        wiersze << id;
        return true;
    };
}
} // namespace

class TestZapisRazem : public QObject
{
    Q_OBJECT

private slots:
    void init() { planning::resetPlanningState(); }

    // Another operation marked the day file stale after the caller read its IDs: the write is
    // refused with the file built again, and the next try goes through.
    void nieaktualnaBazaOdrzucaZapis()
    {
        MainWindowFixture f;
        QVERIFY(f.env.openMainDatabase());
        const int a = dodaj(3);
        QVERIFY(planning::OpenDzien(D, R).ok);
        QVERIFY(MainWindowFixture::wykonaj(
            QStringLiteral("UPDATE TS_Zgloszenia SET A1=4 WHERE ID=?"), {a}));
        core::state().BazaDniaNieaktualna = true;

        int wywolania = 0;
        const QString sql = QStringLiteral("UPDATE TS_Zgloszenia SET A1=9 WHERE ID=?");
        planning::WynikRazem w = planning::zapiszRazem(zmiana(sql, a, &wywolania));
        QVERIFY(!w.ok);
        QCOMPARE(w.opis, QStringLiteral("Baza dnia była nieaktualna i została utworzona "
                                        "ponownie. Powtórz zmianę."));
        QCOMPARE(wywolania, 0);
        QVERIFY(!core::state().BazaDniaNieaktualna);
        QCOMPARE(wartosc(core::ConBaza(), "A1", a).toInt(), 4);
        // Built again from the main rows as they are now.
        QCOMPARE(wartosc(core::ConDzien(), "A1", a).toInt(), 4);

        w = planning::zapiszRazem(zmiana(sql, a, &wywolania));
        QVERIFY2(w.ok, qPrintable(w.opis));
        QCOMPARE(wywolania, 1);
        QCOMPARE(wartosc(core::ConBaza(), "A1", a).toInt(), 9);
        QCOMPARE(wartosc(core::ConDzien(), "A1", a).toInt(), 9);
    }

    // The main commit fails after the day rows were written (a constraint checked only at the
    // commit): the day rows go back to what the main rows are, a row moved away comes back.
    void nieudanyCommitPrzywracaWierszeDnia_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("vehicle changed") << "UPDATE TS_Zgloszenia SET A1=9 WHERE ID=?";
        QTest::newRow("moved to another date")
            << "UPDATE TS_Zgloszenia SET Data='2025-04-01', A1=9 WHERE ID=?";
    }
    void nieudanyCommitPrzywracaWierszeDnia()
    {
        QFETCH(QString, sql);
        MainWindowFixture f;
        QVERIFY(f.env.openMainDatabase());
        const int a = dodaj(3);
        QVERIFY(planning::OpenDzien(D, R).ok);
        for (const char *s :
             {"PRAGMA foreign_keys = ON", "CREATE TABLE rodzic (ID INTEGER PRIMARY KEY)",
              "CREATE TABLE dziecko (r INTEGER REFERENCES rodzic(ID) "
              "DEFERRABLE INITIALLY DEFERRED)"})
            QVERIFY(MainWindowFixture::wykonaj(QString::fromLatin1(s)));

        int wywolania = 0;
        const planning::ZapisGlowny glowny = zmiana(sql, a, &wywolania);
        const planning::WynikRazem w = planning::zapiszRazem(
            [&](QSqlDatabase baza, QVector<int> &wiersze, planning::WynikRazem &b) {
                QSqlQuery q(baza);
                // Refused only when the main database commits.
                if (!q.exec(QStringLiteral("INSERT INTO dziecko VALUES (1)"))) {
                    planning::bladBazy(b, q.lastError());
                    return false;
                }
                return glowny(baza, wiersze, b);
            });
        QVERIFY(!w.ok);
        QCOMPARE(wywolania, 1);
        QCOMPARE(wartosc(core::ConBaza(), "A1", a).toInt(), 3);
        QCOMPARE(wartosc(core::ConBaza(), "Data", a).toString(), D);
        QCOMPARE(wartosc(core::ConDzien(), "A1", a).toInt(), 3);
        QCOMPARE(wartosc(core::ConDzien(), "Data", a).toString(), D);
    }

    // The day file deleted while its connection stays open: the gate builds it again, and what
    // is read is the main database's present, not the deleted file's.
    void usunietyPlikBudowanyPonownie()
    {
        MainWindowFixture f;
        QVERIFY(f.env.openMainDatabase());
        const int a = dodaj(3);
        QVERIFY(planning::OpenDzien(D, R).ok);
        const QString plik = planning::plikDnia(D);
        QVERIFY(QFile::remove(plik));
        QVERIFY(QSqlDatabase::database(core::kConDzien, false).isOpen());
        QVERIFY(MainWindowFixture::wykonaj(
            QStringLiteral("UPDATE TS_Zgloszenia SET A1=5 WHERE ID=?"), {a}));

        QCOMPARE(wartosc(core::ConDzien(), "A1", a).toInt(), 5);
        QVERIFY(QFile::exists(plik));
    }
};

QTEST_MAIN(TestZapisRazem)
#include "tst_zapisrazem.moc"
