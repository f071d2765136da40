#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Schema.h"
#include "core/ZapisListy.h"
#include "core/ZapytaniaPrzygotowane.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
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

    // Several lists checked in one statement: each list is told apart, and a change of one
    // list's rows or numbers makes that list alone differ, as its own check says.
    void zgodneRazem_data()
    {
        QTest::addColumn<int>("zmieniona"); // the list (vehicle 1 to 3) changed; 0 none
        QTest::addColumn<QString>("zmiana");
        QTest::newRow("none") << 0 << "";
        for (int l = 1; l <= 3; ++l) {
            QTest::addRow("list %d: number", l) << l << "numer";
            QTest::addRow("list %d: row added", l) << l << "nowy";
            QTest::addRow("list %d: row gone", l) << l << "usuniety";
        }
    }
    void zgodneRazem()
    {
        QFETCH(int, zmieniona);
        QFETCH(QString, zmiana);
        QVERIFY(env->openMainDatabase());
        QVector<ListaNaEkranie> listy;
        for (int a = 1; a <= 3; ++a) {
            ListaNaEkranie l;
            l.kolumna = a == 2 ? QStringLiteral("Lp2") : QStringLiteral("Lp1");
            l.wybor = {QStringLiteral("%1=? AND Data=?").arg(a == 2 ? "A2" : "A1"), {a, kData}};
            for (int n = 1; n <= 2; ++n) {
                const int id = insertRow(ConBaza(), QStringLiteral("TS_Zgloszenia"),
                                         {QStringLiteral("Data"), QStringLiteral("A1"),
                                          QStringLiteral("A2"), l.kolumna, QStringLiteral("Co")},
                                         {kData, a, a, n, QStringLiteral("O")});
                QVERIFY(id > 0);
                l.wiersze.append({id, QVariant(n)});
            }
            listy << l;
        }
        if (zmieniona > 0) {
            const ListaNaEkranie &l = listy.at(zmieniona - 1);
            QSqlQuery q(ConBaza());
            if (zmiana == "numer") {
                QVERIFY(q.prepare(QStringLiteral("UPDATE TS_Zgloszenia SET %1=7 WHERE ID=?")
                                      .arg(l.kolumna)));
                q.addBindValue(l.wiersze.at(1).id);
                QVERIFY(q.exec());
            } else if (zmiana == "nowy") {
                QVERIFY(insertRow(ConBaza(), QStringLiteral("TS_Zgloszenia"),
                                  {QStringLiteral("Data"), QStringLiteral("A1"),
                                   QStringLiteral("A2"), QStringLiteral("Co")},
                                  {kData, zmieniona, zmieniona, QStringLiteral("O")}) > 0);
            } else {
                QVERIFY(q.prepare(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?")));
                q.addBindValue(l.wiersze.at(0).id);
                QVERIFY(q.exec());
            }
        }
        QSqlError e;
        const std::optional<QVector<bool>> razem = zgodneZBaza(ConBaza(), listy, &e);
        QVERIFY2(razem.has_value(), qPrintable(e.text()));
        QCOMPARE(razem->size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(razem->at(i), i + 1 != zmieniona);
            QCOMPARE(zgodnaZBaza(ConBaza(), listy.at(i)), std::optional<bool>(i + 1 != zmieniona));
        }
    }

    // A read kept prepared gives the rows of the connection as it is at each read: after the
    // connection was closed and opened again, removed and opened anew, or pointed at another
    // file, it is prepared again; on the same open connection it is not. Between reads it holds
    // no lock: another connection writes the file at once.
    void czytaniePrzygotowane_data()
    {
        QTest::addColumn<QString>("miedzy"); // what happens between the two reads
        QTest::addColumn<int>("przygotowania"); // statements prepared by the second read
        QTest::addColumn<int>("wiersze");       // rows of the second read
        QTest::newRow("nothing") << "" << 0 << 2;
        QTest::newRow("another connection writes") << "zapis" << 0 << 3;
        QTest::newRow("closed and opened again") << "ponownie" << 1 << 2;
        QTest::newRow("removed and opened anew") << "nowe" << 1 << 2;
        QTest::newRow("another file under the name") << "inny" << 1 << 1;
        QTest::newRow("another connection open beside it") << "obok" << 1 << 1;
    }
    void czytaniePrzygotowane()
    {
        QFETCH(QString, miedzy);
        QFETCH(int, przygotowania);
        QFETCH(int, wiersze);
        QTemporaryDir dir;
        const QString nazwa = QStringLiteral("kolvera_przygotowane");
        const QString druga = QStringLiteral("kolvera_przygotowane_zapis");
        const auto plik = [&](const QString &n, int ile) {
            const QString sciezka = dir.filePath(n);
            QString blad;
            if (!openDatabaseFile(druga, sciezka, QString(), true, false, &blad))
                return blad;
            {
                QSqlQuery q(QSqlDatabase::database(druga, false));
                if (!q.exec(QStringLiteral("CREATE TABLE T (X INTEGER)")))
                    return q.lastError().text();
                for (int i = 1; i <= ile; ++i) {
                    if (!q.exec(QStringLiteral("INSERT INTO T VALUES (%1)").arg(i)))
                        return q.lastError().text();
                }
            }
            closeConnection(druga);
            return QString();
        };
        QCOMPARE(plik(QStringLiteral("a.db"), 2), QString());
        QCOMPARE(plik(QStringLiteral("b.db"), 1), QString());
        QString blad;
        QVERIFY2(openDatabaseFile(nazwa, dir.filePath(QStringLiteral("a.db")), QString(), false,
                                  false, &blad),
                 qPrintable(blad));
        QString czytana = nazwa; // the connection the read runs on
        const auto czytaj = [&] {
            int n = 0;
            QSqlError e;
            if (!czytajPrzygotowane(QSqlDatabase::database(czytana, false),
                                    QStringLiteral("SELECT X FROM T WHERE X>=? ORDER BY X"), {1},
                                    [&n](const QSqlQuery &q) { n += q.value(0).toInt() > 0; }, &e))
                return -1;
            return n;
        };
        QCOMPARE(czytaj(), 2);
        if (miedzy == "zapis") {
            QVERIFY(openDatabaseFile(druga, dir.filePath(QStringLiteral("a.db")), QString(), false,
                                     false, &blad));
            {
                QSqlDatabase d = QSqlDatabase::database(druga, false);
                QElapsedTimer t;
                t.start();
                QSqlQuery q(d);
                QVERIFY2(q.exec(QStringLiteral("INSERT INTO T VALUES (3)")),
                         qPrintable(q.lastError().text()));
                QVERIFY(t.elapsed() < 4000); // not after the wait for a lock
            }
            closeConnection(druga);
        } else if (miedzy == "ponownie") {
            QSqlDatabase d = QSqlDatabase::database(nazwa, false);
            d.close();
            QVERIFY(d.open());
        } else if (miedzy == "nowe" || miedzy == "inny") {
            closeConnection(nazwa);
            const QString n = miedzy == "nowe" ? QStringLiteral("a.db") : QStringLiteral("b.db");
            QVERIFY(openDatabaseFile(nazwa, dir.filePath(n), QString(), false, false, &blad));
        } else if (miedzy == "obok") {
            // The first connection stays open: the statement kept on it is not the second's.
            czytana = QStringLiteral("kolvera_przygotowane_obok");
            QVERIFY(openDatabaseFile(czytana, dir.filePath(QStringLiteral("b.db")), QString(),
                                     false, false, &blad));
        }
        const int przed = liczbaPrzygotowan();
        QCOMPARE(czytaj(), wiersze);
        QCOMPARE(liczbaPrzygotowan() - przed, przygotowania);
        // And again on the same connection, without a prepare.
        QCOMPARE(czytaj(), wiersze);
        QCOMPARE(liczbaPrzygotowan() - przed, przygotowania);
        if (czytana != nazwa)
            closeConnection(czytana);
        closeConnection(nazwa);
    }
};

QTEST_MAIN(ZapisListyTest)
#include "tst_zapislisty.moc"
