#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Schema.h"
#include "core/ZapisListy.h"

#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

using namespace core;

// The one write of numbers over a list shown earlier: what it compares and what it holds while
// it writes.
namespace
{

const QString kData = QStringLiteral("2027-05-04");

// Three bookings of vehicle 1 on kData, in the list as shown: IDs and their stop numbers.
struct Lista {
    ListaNaEkranie naEkranie;
    QVector<int> ids;

    // `numery`: the stop numbers stored; the list shows them as given by `pokazane`
    // (no value: the list shows none).
    QString przygotuj(const QVariantList &numery,
                      const QVector<std::optional<QVariant>> &pokazane)
    {
        QSqlQuery q(ConBaza());
        if (!q.exec(QStringLiteral("DELETE FROM TS_Zgloszenia")))
            return q.lastError().text();
        naEkranie.kolumna = QStringLiteral("Lp1");
        naEkranie.wybor = {QStringLiteral("A1=? AND Data=?"), {1, kData}};
        naEkranie.licznik = QStringLiteral("Lp1");
        naEkranie.klucz = QStringLiteral("1/") + kData;
        for (int i = 0; i < numery.size(); ++i) {
            const int id = insertRow(ConBaza(), QStringLiteral("TS_Zgloszenia"),
                                     {QStringLiteral("Data"), QStringLiteral("A1"),
                                      QStringLiteral("Lp1"), QStringLiteral("Co")},
                                     {kData, 1, numery.at(i), QStringLiteral("O")});
            if (id <= 0)
                return QStringLiteral("booking not stored");
            ids << id;
            naEkranie.wiersze.append({id, pokazane.at(i)});
        }
        return QString();
    }

    QVariantList numery(QSqlDatabase db = ConBaza()) const
    {
        QVariantList out;
        for (int id : ids) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT Lp1 FROM TS_Zgloszenia WHERE ID=?"));
            q.addBindValue(id);
            out << (q.exec() && q.next() ? q.value(0) : QVariant(QStringLiteral("<none>")));
        }
        return out;
    }
};

// One write in a transaction of its own, committed only when it wrote.
WynikNadpisania zapisz(QSqlDatabase db, const ListaNaEkranie &lista,
                       const QVector<QPair<int, QVariant>> &zmiany, QString *blad)
{
    Transaction tx(db);
    if (!tx.isActive()) {
        *blad = tx.error();
        return WynikNadpisania::Blad;
    }
    QSqlError e;
    const WynikNadpisania w = zapiszNadPokazanymi(db, lista, zmiany, &e);
    if (w == WynikNadpisania::Zapisano && !tx.commit())
        *blad = tx.error();
    if (w == WynikNadpisania::Blad)
        *blad = e.text();
    return w;
}

QVariant nic()
{
    return QVariant(QMetaType(QMetaType::Int));
}

} // namespace

Q_DECLARE_METATYPE(std::optional<QVariant>)

class ZapisListyTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    // The first row's number as shown against the number stored, the second row rewritten: an
    // empty number on screen equals only an empty number in the database (never 0), and a row
    // whose number the list does not show counts only by being there.
    void porownanie_data()
    {
        QTest::addColumn<QVariant>("wBazie");
        QTest::addColumn<std::optional<QVariant>>("naEkranie");
        QTest::addColumn<bool>("zapisano");
        const std::optional<QVariant> bezNumeru;
        QTest::newRow("empty on screen, 0 stored") << QVariant(0) << std::optional(nic()) << false;
        QTest::newRow("0 on screen, empty stored") << nic() << std::optional(QVariant(0)) << false;
        QTest::newRow("empty on both") << nic() << std::optional(nic()) << true;
        QTest::newRow("same number") << QVariant(4) << std::optional(QVariant(4)) << true;
        QTest::newRow("other number") << QVariant(5) << std::optional(QVariant(4)) << false;
        QTest::newRow("no number shown, 0 stored") << QVariant(0) << bezNumeru << true;
        QTest::newRow("no number shown, empty stored") << nic() << bezNumeru << true;
    }
    void porownanie()
    {
        QFETCH(QVariant, wBazie);
        QFETCH(std::optional<QVariant>, naEkranie);
        QFETCH(bool, zapisano);
        QVERIFY(env->openMainDatabase());
        Lista l;
        const QString blad = l.przygotuj({wBazie, 7}, {naEkranie, QVariant(7)});
        QVERIFY2(blad.isEmpty(), qPrintable(blad));
        const QVariantList przed = l.numery();

        QString bladZapisu;
        const WynikNadpisania w = zapisz(ConBaza(), l.naEkranie, {{l.ids.at(1), 2}}, &bladZapisu);
        QVERIFY2(bladZapisu.isEmpty(), qPrintable(bladZapisu));
        QCOMPARE(w, zapisano ? WynikNadpisania::Zapisano : WynikNadpisania::ZmienionaGdzieIndziej);
        QCOMPARE(l.numery(), zapisano ? (QVariantList{przed.at(0), 2}) : przed);
    }

    // Two desks with the same list on a server write at once, each a row of its own: the desk
    // that comes second waits for the first one's lock before it compares, then finds the
    // list changed and writes nothing. Without the lock both compare before either writes,
    // and both writes stay, though neither desk saw the other's.
    void blokadaOdPorownaniaDoZapisu()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no PostgreSQL test server (scripts/test starts one)");
        QVERIFY(env->useServerDatabase(QStringLiteral("kolvera_core_zapislisty")));
        OpenBaza(0);
        QCOMPARE(state().WynikOK, -1);
        UpgradeBaza();
        QCOMPARE(state().WynikOK, -1);
        Lista l;
        const QString blad = l.przygotuj({1, 4, 7}, {QVariant(1), QVariant(4), QVariant(7)});
        QVERIFY2(blad.isEmpty(), qPrintable(blad));

        // The first desk has compared and written, and has not committed yet.
        Transaction pierwszy(ConBaza());
        QVERIFY(pierwszy.isActive());
        QSqlError e;
        QCOMPARE(zapiszNadPokazanymi(ConBaza(), l.naEkranie, {{l.ids.at(2), 5}}, &e),
                 WynikNadpisania::Zapisano);

        // The second desk, on a connection of its own in a thread of its own.
        const QString polaczenie = serverConnectionText();
        std::optional<WynikNadpisania> wynikDrugiego;
        QString bladDrugiego;
        QThread *drugi = QThread::create([&] {
            const QString nazwa = QStringLiteral("kolvera_drugie_stanowisko");
            if (openOdbc(nazwa, polaczenie, &bladDrugiego))
                wynikDrugiego = zapisz(QSqlDatabase::database(nazwa, false), l.naEkranie,
                                       {{l.ids.at(0), 2}}, &bladDrugiego);
            closeConnection(nazwa);
        });
        drugi->start();

        // The first desk commits once the second one waits for a lock (or has ended without
        // waiting, as it does when it takes none).
        const QString obserwator = QStringLiteral("kolvera_obserwator");
        QVERIFY(openOdbc(obserwator, polaczenie));
        {
            QSqlQuery czeka(QSqlDatabase::database(obserwator, false));
            QDeadlineTimer termin(120000);
            bool czekajacy = false;
            while (!czekajacy && !drugi->isFinished() && !termin.hasExpired()) {
                QVERIFY2(czeka.exec(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted")),
                         qPrintable(czeka.lastError().text()));
                czekajacy = czeka.next() && czeka.value(0).toInt() > 0;
                czeka.finish();
                if (!czekajacy)
                    QThread::msleep(20);
            }
        }
        closeConnection(obserwator);
        QVERIFY2(pierwszy.commit(), qPrintable(pierwszy.error()));
        QVERIFY(drugi->wait(120000));
        delete drugi;

        QVERIFY2(bladDrugiego.isEmpty(), qPrintable(bladDrugiego));
        QVERIFY(wynikDrugiego.has_value());
        QCOMPARE(*wynikDrugiego, WynikNadpisania::ZmienionaGdzieIndziej);
        QCOMPARE(l.numery(), (QVariantList{1, 4, 5}));
    }
};

QTEST_MAIN(ZapisListyTest)
#include "tst_zapislisty.moc"
