// The bookings table: the re-index (a double-click on a caption of the settings window) and the
// cleaning of the booking history ("Oczyść bazę danych (historia wyjazdów)").

#include "ArchiveTestData.h"
#include "UstawieniaTestSupport.h"

#include "core/BlokadaPliku.h"
#include "core/Defaults.h"
#include "core/KopiujTabele.h"
#include "lists/PoleceniaDane.h"
#include "maintenance/PlikBazy.h"
#include "maintenance/Reindeks.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

using namespace archivetest;
using namespace maintenance;
using namespace ustawieniatest;

namespace
{

// The refusal message: the cleaning shows only this when the count field does not hold an accepted
// number, and it changes nothing.
const QString kNieLiczba =
    QStringLiteral("Historia wyjazdów do czyszczenia nie jest liczbą - Popraw!");
// The cleaning's question before it deletes. Several cases hook the host's onMessage on this exact
// text, so they can act while the question waits.
const QString kGotowe = QStringLiteral("Dane historyczne gotowe do usunięcia - Kontynuować?");
const QString kZakonczone =
    QStringLiteral("Oczyszczanie bazy danych z historii wyjazdów zakończone.");
// On a successful re-index this question is the only text shown.
const QString kPytanieReindeks = QStringLiteral("Czy wykonać reindeksację tablicy zgłoszeń?");
// Connection names: kDzien is the day database built in planningWriteAfterReindexLandsOnItsBooking
// and closed in cleanup; kDrugie is closed by each case that opens it.
const QString kDzien = QStringLiteral("reindeks_dzien");
const QString kDrugie = QStringLiteral("reindeks_drugie_stanowisko");

// Reads the main connection by default, or any connection passed in, such as the day database. The
// IDs come back sorted so they compare directly with literal lists.
QList<int> idsZgloszen(QSqlDatabase db = core::ConBaza())
{
    QList<int> out;
    QSqlQuery q(db);
    q.exec("SELECT ID FROM TS_Zgloszenia ORDER BY ID");
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// The indexes on the bookings table, by name and definition.
QStringList indeksy()
{
    QStringList out;
    // Compares each index's name and SQL before and after, which shows the re-index leaves the
    // bookings table with the same indexes.
    QSqlQuery q(core::ConBaza());
    q.exec("SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name='TS_Zgloszenia' "
           "ORDER BY name");
    while (q.next())
        out << q.value(0).toString() + ": " + q.value(1).toString();
    return out;
}

// The bookings of the cleaning: client 1 with five, client 2 with two, client 3 with one,
// client 4 with none; bookings 7 and 9 belong to no client, booking 11 has none set.
bool bookingsOfHistory(QSqlDatabase db)
{
    // Chained with && so the first failed put skips the rest and the whole helper reports false.
    // All bookings share one date and IDTemp 5, which stands for an earlier mark that the cleaning
    // must not touch.
    bool ok = true;
    for (int c = 1; c <= 4; ++c)
        ok = ok && put(db, "TS_Klienci", {"ID", "Nazwisko"}, {c, QString("Klient %1").arg(c)});
    const QList<QPair<int, QVariant>> zgl = {{1, 1}, {2, 2},  {3, 1}, {4, 3},
                                             {5, 1}, {6, 2},  {7, 99}, {8, 1},
                                             {9, 99}, {10, 1}, {11, QVariant()}};
    // Newest means highest ID here. With 2 kept, client 1 (1, 3, 5, 8, 10) keeps 8 and 10, client
    // 2 keeps 2 and 6, and client 3 keeps 4. Bookings 7, 9 and 11 are never deleted, so {2, 4, 6,
    // 7, 8, 9, 10, 11} remains.
    for (const auto &[id, klient] : zgl)
        ok = ok && put(db, "TS_Zgloszenia", {"ID", "IDP", "Data", "IDTemp"},
                       {id, klient, "2020-05-01", 5});
    return ok;
}

} // namespace

class ReindeksTest : public QObject
{
    Q_OBJECT

private:
    // Made afresh in init and dropped in cleanup, so no case sees another's host messages or
    // answers.
    std::unique_ptr<Fixture> fx;

    // The texts the host was asked to show, in the order they were shown.
    QStringList teksty() const { return fx->host().messageTexts(); }

    // The main database with bookings 3, 4, 9 and 12, each with its own values.
    bool otworzZZgloszeniami()
    {
        if (!fx->env.openMainDatabase())
            return false;
        // Inserted out of order and with gaps, so the re-index has to renumber by ID: 3→1, 4→2,
        // 9→3, 12→4. Each row's values come from its ID, so a row can be recognised after
        // renumbering. For example booking 9 has IDUni "9A" and a null Uwagi.
        for (int id : {12, 3, 9, 4}) {
            if (!put(core::ConBaza(), "TS_Zgloszenia",
                     {"ID", "IDP", "Data", "Co", "1Telefon1", "Uwagi", "IDUni", "A1", "Lp1"},
                     {id, id % 3 + 1, QString("2020-06-%1").arg(id, 2, 10, QChar('0')),
                      id % 2 ? "O" : "P", "+48" + QString::number(id),
                      id == 9 ? QVariant() : QVariant("uwaga " + QString::number(id)),
                      QString::number(id) + "A", 3, id}))
                return false;
        }
        return fx->wczytaj();
    }

    // The bookings of the history cleaning in the main database, and a second desk's connection
    // to it (kDrugie).
    bool historiaZDrugimStanowiskiem()
    {
        // Short-circuits, so the second desk's connection is opened only once the main database is
        // loaded. It passes the password only when the database uses one.
        return fx->env.openMainDatabase() && bookingsOfHistory(core::ConBaza()) && fx->wczytaj()
               && core::openDatabaseFile(kDrugie, core::plikBazy(),
                                         core::state().BazaZHaslem ? core::hasloBazy() : QString(),
                                         false);
    }

    // The bookings' rows without their IDs, in ID order.
    static QList<Row> bezId(QList<Row> rows)
    {
        // Drops the "id" key, so rows from before and after a renumbering compare by content and
        // order alone.
        for (Row &r : rows)
            r.remove("id");
        return rows;
    }

private Q_SLOTS:
    void init()
    {
        fx = std::make_unique<Fixture>();
        // Clears any step-interrupt hook, both here and in cleanup, so a hook set by
        // reindexFailureKeepsTable cannot affect the next case.
        ustawPrzerwanieKroku({});
    }
    void cleanup()
    {
        ustawPrzerwanieKroku({});
        // Closes the day database connection before the fixture goes. Closing is also done when no
        // case opened it.
        core::closeConnection(kDzien);
        fx.reset();
    }

    // --- Re-index -------------------------------------------------------------------------------

    void reindexNumbersBookings_data()
    {
        QTest::addColumn<bool>("leftover");
        QTest::newRow("plain") << false;
        // A table named TS_ZgloszeniaX already exists with other columns and a row at ID 40. The
        // re-index has to cope with it and leave no such table behind.
        QTest::newRow("left-over temporary table") << true;
    }
    void reindexNumbersBookings()
    {
        QFETCH(bool, leftover);
        QVERIFY(otworzZZgloszeniami());
        if (leftover) {
            QSqlQuery q(core::ConBaza());
            QVERIFY(q.exec("CREATE TABLE TS_ZgloszeniaX (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "Stara varchar(5))"));
            QVERIFY(q.exec("INSERT INTO TS_ZgloszeniaX (ID, Stara) VALUES (40, 'x')"));
        }
        const QList<Row> przed = dump(core::ConBaza(), "TS_Zgloszenia");
        const QStringList indeksyPrzed = indeksy();
        // A snapshot of every table; only the clients and settings are compared afterwards, since
        // the bookings are renumbered.
        const auto inne = dumpAll(core::ConBaza());
        fx->host().answerYes();

        // A null parent: the re-index runs without an owning window.
        Reindeksuj(nullptr);

        QCOMPARE(teksty(), QStringList{kPytanieReindeks});
        QCOMPARE(fx->host().messages.value(0).icon, 128);
        // 3, 4, 9, 12 become 1, 2, 3, 4, keeping their order.
        QCOMPARE(idsZgloszen(), (QList<int>{1, 2, 3, 4}));
        // Only the IDs change: every other column and the row order match.
        QCOMPARE(bezId(dump(core::ConBaza(), "TS_Zgloszenia")), bezId(przed));
        QCOMPARE(indeksy(), indeksyPrzed);
        QVERIFY(!core::TableExists(core::ConBaza(), "TS_ZgloszeniaX"));
        const auto po = dumpAll(core::ConBaza());
        QCOMPARE(po.value("TS_Klienci"), inne.value("TS_Klienci"));
        QCOMPARE(po.value("TS_Ustawienia"), inne.value("TS_Ustawienia"));
        // The next booking follows the highest number a booking had before (12): it takes
        // neither the number nor the key of an older one.
        QCOMPARE(core::insertRow(core::ConBaza(), "TS_Zgloszenia", {"Data"}, {"2020-07-01"}), 13);
        // The day database holds bookings under their old IDs, so the re-index must mark it stale.
        QVERIFY(core::state().BazaDniaNieaktualna);
        QVERIFY(core::ConBaza().isOpen());
        QVERIFY(!mainwindow::mainState().RsUstawienia.isEmpty());
        // After the re-index the database file's lock is back to the Wspolna kind.
        QCOMPARE(core::blokadaBazy().rodzaj(), core::BlokadaPliku::Rodzaj::Wspolna);
    }

    void reindexFailureKeepsTable()
    {
        QVERIFY(otworzZZgloszeniami());
        // The hook is asked by step name; returning true for "po kopii" makes the re-index fail
        // after its copy step.
        ustawPrzerwanieKroku([](const QString &k) { return k == "po kopii"; });
        const QList<Row> przed = dump(core::ConBaza(), "TS_Zgloszenia");
        const QStringList indeksyPrzed = indeksy();
        fx->host().answerYes();

        Reindeksuj(nullptr);

        // The question and the failure message.
        QCOMPARE(teksty().size(), 2);
        QVERIFY2(teksty().value(1).startsWith(
                     "Reindeksacja tablicy zgłoszeń nie powiodła się.\rZgłoszenia pozostały bez "
                     "zmian."),
                 qPrintable(teksty().value(1)));
        QCOMPARE(fx->host().messages.value(1).icon, 16);
        // Unlike the success case, even the IDs are unchanged.
        QCOMPARE(dump(core::ConBaza(), "TS_Zgloszenia"), przed);
        QCOMPARE(indeksy(), indeksyPrzed);
        // The temporary table is dropped on failure as well.
        QVERIFY(!core::TableExists(core::ConBaza(), "TS_ZgloszeniaX"));
        // Nothing changed, so the day database stays current.
        QVERIFY(!core::state().BazaDniaNieaktualna);
        // The next ID is 13 on both paths: after a failed re-index just as after a successful one.
        QCOMPARE(core::insertRow(core::ConBaza(), "TS_Zgloszenia", {"Data"}, {"2020-07-01"}), 13);
    }

    void reindexNotOnServerOrWhenDeclined_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<bool>("tak");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("server database") << 2 << true << QStringList{};
        // With TypBazy 2 and a yes ready, nothing is asked and nothing runs. With a local type and
        // no yes set, the question is shown and declined.
        QTest::newRow("NIE") << 1 << false << QStringList{kPytanieReindeks};
    }
    void reindexNotOnServerOrWhenDeclined()
    {
        QFETCH(int, typ);
        QFETCH(bool, tak);
        QFETCH(QStringList, shown);
        QVERIFY(otworzZZgloszeniami());
        // Set after opening, so it overrides the type the opened database gave.
        core::state().TypBazy = typ;
        if (tak)
            fx->host().answerYes();
        Reindeksuj(nullptr);
        QCOMPARE(teksty(), shown);
        // Both ways the bookings keep their original IDs.
        QCOMPARE(idsZgloszen(), (QList<int>{3, 4, 9, 12}));
    }

    void doubleClickOnAnyCaptionOffersReindex()
    {
        QVERIFY(otworzZZgloszeniami());
        UstawieniaForm &f = fx->otworz();
        QVERIFY(f.Label2.size() > 5);
        QLabel *historia = nullptr;
        // Finds the history caption by its text rather than its position among the captions.
        for (QLabel *l : std::as_const(f.Label2))
            if (l->text() == QStringLiteral("Ile wyjazdów pozostawić w historii klienta:"))
                historia = l;
        QVERIFY(historia);
        // Declined on the first caption, done on the history caption.
        QTest::mouseDClick(f.Label2.value(0), Qt::LeftButton);
        // No yes is set yet, so the first double-click only shows the question and nothing is
        // renumbered.
        QCOMPARE(teksty(), QStringList{kPytanieReindeks});
        QCOMPARE(idsZgloszen(), (QList<int>{3, 4, 9, 12}));
        fx->host().answerYes();
        QTest::mouseDClick(historia, Qt::LeftButton);
        QCOMPARE(idsZgloszen(), (QList<int>{1, 2, 3, 4}));
        // The form is enabled again after the re-index.
        QVERIFY(f.isEnabled());
    }

    void planningWriteAfterReindexLandsOnItsBooking()
    {
        // The day database of 2020-06-09 holds booking 9 under its ID; after the re-index it is
        // no longer current, and built again it holds the booking under its new ID, so that a
        // write by that ID reaches the same booking in the main database.
        QVERIFY(otworzZZgloszeniami());
        // Only booking 9 is dated 2020-06-09, so the day database holds that one row.
        const core::Condition dzien{"Data=?", {"2020-06-09"}};
        auto zbuduj = [&] {
            // The file is removed first, so each build starts from an empty day database.
            QFile::remove(fx->env.path("dzien.db"));
            QVERIFY(core::openDatabaseFile(kDzien, fx->env.path("dzien.db"), QString(), true));
            QSqlDatabase db = QSqlDatabase::database(kDzien, false);
            QVERIFY(core::CreateSchema(db, {"TS_Zgloszenia"}));
            QVERIFY(core::KopiujTabele(core::ConBaza(), db, "TS_Zgloszenia", dzien, true).ok);
        };
        zbuduj();
        QCOMPARE(idsZgloszen(QSqlDatabase::database(kDzien, false)), QList<int>{9});
        // Cleared here, so the check after the re-index shows that the re-index itself set the
        // flag.
        core::state().BazaDniaNieaktualna = false;
        fx->host().answerYes();
        Reindeksuj(nullptr);
        QVERIFY(core::state().BazaDniaNieaktualna);

        // The planning tab builds the day database again.
        core::closeConnection(kDzien);
        zbuduj();
        core::state().BazaDniaNieaktualna = false;
        // Rebuilt after renumbering, the day database holds booking 9 under ID 3 (third in the
        // order 3, 4, 9, 12).
        const int id = idsZgloszen(QSqlDatabase::database(kDzien, false)).value(0);
        QCOMPARE(id, 3);
        QSqlQuery u(core::ConBaza());
        // A write in the main database by the day database's ID. It must land on the row whose
        // IDUni is "9A", and only on that row.
        u.prepare("UPDATE TS_Zgloszenia SET A2=?, Lp2=? WHERE ID=?");
        u.addBindValue(3);
        u.addBindValue(1);
        u.addBindValue(id);
        QVERIFY(u.exec());
        QSqlQuery q(core::ConBaza());
        QVERIFY(q.exec("SELECT IDUni FROM TS_Zgloszenia WHERE A2=3"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("9A"));
        QVERIFY(!q.next());
    }

    // --- History cleaning -----------------------------------------------------------------------

    void historyCount_data()
    {
        QTest::addColumn<QString>("text");
        // Accepted counts run from 0 to 99 written as plain digits. 100, a sign, a decimal with a
        // comma or a dot, letters and an empty text are refused.
        QTest::addColumn<int>("count"); // -1: refused
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("2") << "2" << 2;
        QTest::newRow("99") << "99" << 99;
        QTest::newRow("100") << "100" << -1;
        QTest::newRow("-1") << "-1" << -1;
        QTest::newRow("1,5") << "1,5" << -1;
        QTest::newRow("1.5") << "1.5" << -1;
        QTest::newRow("x") << "x" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("+2") << "+2" << -1;
    }
    void historyCount()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        const std::optional<int> n = liczbaHistorii(text);
        QCOMPARE(n.has_value(), count >= 0);
        if (n)
            QCOMPARE(*n, count);
    }

    void cleaningKeepsNewestPerClient_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("tak");
        QTest::addColumn<QList<int>>("left");
        // Kept per client with count 1: client 1 keeps 10, client 2 keeps 6 and client 3 keeps 4.
        // With 0, only the bookings without a client (7, 9 and 11) remain. NIE deletes nothing.
        QTest::newRow("2, TAK") << "2" << true << QList<int>{2, 4, 6, 7, 8, 9, 10, 11};
        QTest::newRow("1, TAK") << "1" << true << QList<int>{4, 6, 7, 9, 10, 11};
        QTest::newRow("0, TAK") << "0" << true << QList<int>{7, 9, 11};
        QTest::newRow("2, NIE") << "2" << false
                                << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    }
    void cleaningKeepsNewestPerClient()
    {
        QFETCH(QString, count);
        QFETCH(bool, tak);
        QFETCH(QList<int>, left);
        QVERIFY(fx->env.openMainDatabase());
        QVERIFY(bookingsOfHistory(core::ConBaza()));
        QVERIFY(fx->wczytaj());
        UstawieniaForm &f = fx->otworz();
        // XPText12 is the count field; XPButton11 starts the cleaning.
        f.XPText12->setText(count);
        bool wylaczone = false;
        // Runs while each message is shown. At the question it records whether the form was
        // disabled, so the case can require that it was not.
        fx->host().onMessage = [&](const core::MessageRequest &r) {
            if (r.text == kGotowe)
                wylaczone = !f.isEnabled();
        };
        if (tak)
            fx->host().answerYes();

        QTest::mouseClick(f.XPButton11, Qt::LeftButton);

        // The completion message follows a NIE too.
        QCOMPARE(teksty(), (QStringList{kGotowe, kZakonczone}));
        QCOMPARE(fx->host().messages.value(0).alignment, 0);
        QCOMPARE(fx->host().messages.value(0).icon, 128);
        QCOMPARE(fx->host().messages.value(1).alignment, 2);
        QCOMPARE(fx->host().messages.value(1).icon, 128);
        QVERIFY(!wylaczone);
        QVERIFY(f.isEnabled());
        QCOMPARE(idsZgloszen(), left);
        {
            // Whatever the answer, no booking is left marked for deletion: a mark left behind
            // would be taken by the next action that deletes marked bookings. The marks the
            // bookings carried (a print's, 5) are not the cleaning's.
            QSqlQuery q(core::ConBaza());
            QVERIFY(q.exec("SELECT COUNT(*) FROM TS_Zgloszenia WHERE IDTemp IS NOT NULL AND "
                           "IDTemp<>5"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 0);
        }
        // The day database goes stale only when bookings were actually deleted. With 11 left,
        // nothing was.
        QCOMPARE(core::state().BazaDniaNieaktualna, tak && left.size() < 11);
    }

    // Another desk writes while the question waits; the cleaning deletes only what is still
    // beyond the history when it deletes, whatever marks the bookings carry by then.
    void cleaningAsksAgainWhenItDeletes_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QList<int>>("left");
        // The other desk's marks are its own, above ours (10, 6 and 4 get 7, 8 and 9 above the
        // cleaning's 6) and clear none of ours: client 1's three bookings beyond the two kept go.
        QTest::newRow("the last bookings marked")
            << "mark" << QList<int>{2, 4, 6, 7, 8, 9, 10, 11};
        // Client 1's two newest deleted: of 1, 3 and 5, marked, only 1 is beyond the two kept.
        QTest::newRow("client's newest deleted")
            << "delete" << QList<int>{2, 3, 4, 5, 6, 7, 9, 11};
    }
    void cleaningAsksAgainWhenItDeletes()
    {
        QFETCH(QString, other);
        QFETCH(QList<int>, left);
        QVERIFY(historiaZDrugimStanowiskiem());
        UstawieniaForm &f = fx->otworz();
        f.XPText12->setText("2");
        bool zapisane = false;
        fx->host().onMessage = [&](const core::MessageRequest &r) {
            // The other desk writes only while the cleaning's question is open.
            if (r.text != kGotowe)
                return;
            QSqlDatabase db = QSqlDatabase::database(kDrugie, false);
            if (other == "mark")
                zapisane = lists::oznaczOstatnieZgloszenia(db, {1, 2, 3, 4}).ok;
            else
                zapisane = QSqlQuery(db).exec("DELETE FROM TS_Zgloszenia WHERE ID IN (8, 10)");
        };
        fx->host().answerYes();

        QTest::mouseClick(f.XPButton11, Qt::LeftButton);
        // Closed before checking, so the second desk's connection does not outlive the case.
        core::closeConnection(kDrugie);

        // The other desk's write really happened while the question waited.
        QVERIFY(zapisane);
        QCOMPARE(teksty(), (QStringList{kGotowe, kZakonczone}));
        QCOMPARE(idsZgloszen(), left);
    }

    // "NIE" takes back the cleaning's own mark and nothing else: not the marks the bookings
    // carried before (5), nor the range another desk's print took above it while the question
    // waited, also where that print marked the very bookings the cleaning had marked (count 0).
    void cleaningDeclinedClearsOnlyItsMark_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("print");
        QTest::newRow("2, alone") << "2" << false;
        QTest::newRow("2, a print meanwhile") << "2" << true;
        QTest::newRow("0, a print meanwhile") << "0" << true;
    }
    void cleaningDeclinedClearsOnlyItsMark()
    {
        QFETCH(QString, count);
        QFETCH(bool, print);
        QVERIFY(historiaZDrugimStanowiskiem());
        // Each booking's IDTemp by ID, null included, taken as a snapshot.
        const auto znaki = [] {
            QMap<int, QVariant> out;
            QSqlQuery q(core::ConBaza());
            q.exec("SELECT ID, IDTemp FROM TS_Zgloszenia");
            while (q.next())
                out[q.value(0).toInt()] = q.value(1);
            return out;
        };
        UstawieniaForm &f = fx->otworz();
        f.XPText12->setText(count);
        // The print fills this with the range of marks it took.
        lists::Znaczniki wydruk;
        QMap<int, QVariant> przyPytaniu;
        fx->host().onMessage = [&](const core::MessageRequest &r) {
            if (r.text != kGotowe)
                return;
            if (print)
                QVERIFY(lists::oznaczOstatnieZgloszenia(QSqlDatabase::database(kDrugie, false),
                                                        {1, 2, 3, 4}, wydruk)
                            .ok);
            // Taken after the print's marks, so the snapshot holds the earlier marks, the
            // cleaning's and the print's.
            przyPytaniu = znaki();
        };
        // The question is answered NIE.
        fx->host().answerNo();

        QTest::mouseClick(f.XPButton11, Qt::LeftButton);
        core::closeConnection(kDrugie);

        QCOMPARE(teksty(), (QStringList{kGotowe, kZakonczone}));
        // The cleaning's mark is one above the highest the bookings held (5).
        const int znak = 6;
        // Some booking carried the cleaning's mark while the question was open.
        QVERIFY(std::count(przyPytaniu.cbegin(), przyPytaniu.cend(), QVariant(znak)) > 0);
        if (print)
            QCOMPARE(wydruk.do_ - wydruk.od, 2);
        // The expected state is the snapshot with only the cleaning's mark cleared back to null;
        // every other mark stays.
        QMap<int, QVariant> oczekiwane = przyPytaniu;
        for (QVariant &v : oczekiwane)
            if (v == QVariant(znak))
                v = QVariant();
        // Renders each entry as "ID:mark" with nulls as NULL, so a failed comparison names the
        // booking that differs.
        const auto tekst = [](const QMap<int, QVariant> &m) {
            QStringList out;
            for (auto it = m.cbegin(); it != m.cend(); ++it)
                out << QStringLiteral("%1:%2").arg(it.key()).arg(
                    it.value().isNull() ? QStringLiteral("NULL") : it.value().toString());
            return out;
        };
        QCOMPARE(tekst(znaki()), tekst(oczekiwane));
        // A declined cleaning deletes nothing.
        QCOMPARE(idsZgloszen(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    }

    void cleaningRefusesCount_data()
    {
        QTest::addColumn<QString>("count");
        QTest::newRow("-1") << "-1";
        QTest::newRow("1,5") << "1,5";
        QTest::newRow("x") << "x";
        QTest::newRow("empty") << "";
    }
    void cleaningRefusesCount()
    {
        QFETCH(QString, count);
        QVERIFY(fx->env.openMainDatabase());
        QVERIFY(bookingsOfHistory(core::ConBaza()));
        QVERIFY(fx->wczytaj());
        const auto przed = dump(core::ConBaza(), "TS_Zgloszenia");
        UstawieniaForm &f = fx->otworz();
        f.XPText12->setText(count);
        // Focus starts on the button, so the check below shows that the refusal moves focus back
        // to the count field.
        f.XPButton11->setFocus();

        QTest::mouseClick(f.XPButton11, Qt::LeftButton);

        QCOMPARE(teksty(), QStringList{kNieLiczba});
        QVERIFY(fx->host().beeps >= 1);
        QCOMPARE(fokus(), QStringLiteral("XPText12"));
        QCOMPARE(dump(core::ConBaza(), "TS_Zgloszenia"), przed);
    }

    void cleaningShowsFailedDelete()
    {
        QVERIFY(fx->env.openMainDatabase());
        QVERIFY(bookingsOfHistory(core::ConBaza()));
        // The trigger aborts any delete of booking 5. Its message must reach the failure text, and
        // the whole delete must roll back.
        QVERIFY(QSqlQuery(core::ConBaza())
                    .exec("CREATE TRIGGER Chron BEFORE DELETE ON TS_Zgloszenia WHEN OLD.ID=5 "
                          "BEGIN SELECT RAISE(ABORT, 'zgloszenie chronione'); END"));
        QVERIFY(fx->wczytaj());
        UstawieniaForm &f = fx->otworz();
        f.XPText12->setText("2");
        fx->host().answerYes();

        QTest::mouseClick(f.XPButton11, Qt::LeftButton);

        QCOMPARE(teksty().size(), 2);
        QCOMPARE(teksty().value(0), kGotowe);
        QVERIFY(teksty().value(1).startsWith(
            "Oczyszczanie bazy danych z historii wyjazdów nie powiodło się."));
        QVERIFY(teksty().value(1).contains("zgloszenie chronione"));
        QCOMPARE(fx->host().messages.value(1).icon, 16);
        // One transaction: not even the bookings before the protected one went.
        QCOMPARE(idsZgloszen(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    }

    void cleaningOnServerDatabase()
    {
        // Needs the test server; the case is skipped without it.
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        QVERIFY(fx->env.useServerDatabase(QStringLiteral("kolvera_historia")));
        core::OpenBaza(0);
        // After OpenBaza(0), WynikOK is expected to be -1, before the upgrade and defaults are
        // applied.
        QCOMPARE(core::state().WynikOK, -1);
        core::UpgradeBaza();
        core::UstawDomyslne();
        QVERIFY(bookingsOfHistory(core::ConBaza()));
        QVERIFY(fx->wczytaj());
        UstawieniaForm &f = fx->otworz();
        f.XPText12->setText("2");
        fx->host().answerYes();

        QTest::mouseClick(f.XPButton11, Qt::LeftButton);

        QCOMPARE(teksty(), (QStringList{kGotowe, kZakonczone}));
        // The same result as the file database with count 2.
        QCOMPARE(idsZgloszen(), (QList<int>{2, 4, 6, 7, 8, 9, 10, 11}));

        // A refused count changes nothing there either.
        fx->host().messages.clear();
        f.XPText12->setText("x");
        QTest::mouseClick(f.XPButton11, Qt::LeftButton);
        QCOMPARE(teksty(), QStringList{kNieLiczba});
        QCOMPARE(idsZgloszen(), (QList<int>{2, 4, 6, 7, 8, 9, 10, 11}));
    }
};

// Creates the application and runs every slot of ReindeksTest; each *_data slot feeds the slot of
// the same name.
QTEST_MAIN(ReindeksTest)
#include "tst_reindeks.moc"
