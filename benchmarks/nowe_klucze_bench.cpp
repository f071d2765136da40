// A new booking (one row, and one saved for 5 persons) and a new client on a large database,
// each saved as the windows save them, against the same statements alone: the same INSERTs
// prepared as the save prepares them, in one transaction, without the new keys' look-ups.
//
//   QT_QPA_PLATFORM=offscreen <build>/bench_nowe_klucze_bench [server|unwritable] [clients]
//   [bookings]
//
// "unwritable": a file database whose mark of the keys cannot be written (a folder stands under
// its name in the program's folder).
// The database comes encrypted from the shared generator (100,000 clients and 1,000,000
// bookings by default). With "server" it is moved first to a database of its own on the
// project's PostgreSQL test server (the server of `source scripts/pg-test-server &&
// pg_test_start`, named by the KOLVERA_TEST_PG_* variables), which the program then opens as a
// server database; a database of the same sizes left by an earlier run on that server is taken
// as it is. The rows each run writes are deleted after it, outside the measure, so every run
// saves into an office of the same size (at 999,999 bookings the keys still share the longest
// length); the counter and the mark stay where the saves left them, as in an office.
#include "BenchData.h"

#include "booking/KlientZapis.h"
#include "booking/ZapisZgloszenia.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/KopiujTabele.h"
#include "core/Liczniki.h"
#include "core/Lookups.h"
#include "core/Schema.h"
#include "core/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

const QString kLitera = QStringLiteral("A");
const QString kDzis = QStringLiteral("2026-12-14");

// The save and its baseline in turn (bench::wTurze), one unmeasured round and then `rounds`;
// after each the rows it wrote are deleted, outside the measure.
bench::InTurn wTurze(const std::function<QVector<int>()> &zapis,
                     const std::function<QVector<int>()> &baza, const QString &tabela, int rounds)
{
    const auto usun = [&tabela](const QVector<int> &ids) {
        QSqlQuery q(core::ConBaza());
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE ID=?").arg(tabela));
        for (const int id : ids) {
            q.addBindValue(id);
            if (!q.exec())
                bench::bladKroku("delete failed: %s\n", qPrintable(q.lastError().text()));
        }
    };
    const auto strona = [&usun](const std::function<QVector<int>()> &f) {
        return [&usun, &f] {
            QVector<int> ids;
            const bench::Czas c = bench::zmierz([&] { ids = f(); });
            usun(ids);
            return c;
        };
    };
    return bench::wTurze({strona(zapis), strona(baza)}, rounds).strona(0, 1);
}

// A statement of the bench's own on `db`; false with a message.
bool wykonaj(QSqlDatabase db, const QString &sql, const QVariantList &wartosci = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : wartosci)
        q.addBindValue(v);
    if (q.exec())
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

// The generated database open on the main connection moved to a database of its own on the
// test server, and the main connection opened on that as the program opens a server database:
// its schema made by the program, clients and bookings copied with their IDs and keys, their
// identities above them, and the mark of the keys where an office's saves leave it.
bool naSerwer(const bench::BenchDataOptions &options)
{
    core::CoreState &s = core::state();
    s.SterownikODBC = qEnvironmentVariable("KOLVERA_TEST_PG_DRIVER");
    s.SerwerSQL = qEnvironmentVariable("KOLVERA_TEST_PG_SERVER");
    s.UzytkownikSQL = qEnvironmentVariable("KOLVERA_TEST_PG_UID");
    s.HasloSQL = qEnvironmentVariable("KOLVERA_TEST_PG_PWD");
    if (s.SterownikODBC.isEmpty() || s.SerwerSQL.isEmpty()) {
        std::fprintf(stderr, "no test server: source scripts/pg-test-server && pg_test_start\n");
        return false;
    }
    s.TypBazy = 2;
    const QString baza =
        QStringLiteral("kolvera_bench_%1_%2").arg(options.clients).arg(options.bookings);
    const QString plik = core::ConBaza().databaseName();
    core::closeConnection(core::kConBaza);
    const QString zrodlo = QStringLiteral("bench_plik");
    const QString admin = QStringLiteral("bench_admin");
    bool gotowa = false;
    {
        s.NazwaBazySQL = QStringLiteral("postgres");
        QString blad;
        if (!core::openOdbc(admin, core::serverConnectionText(), &blad)) {
            std::fprintf(stderr, "server: %s\n", qPrintable(blad));
            return false;
        }
        QSqlDatabase a = QSqlDatabase::database(admin, false);
        QSqlQuery q(a);
        q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname=?"));
        q.addBindValue(baza);
        gotowa = q.exec() && q.next();
        q.finish();
        s.NazwaBazySQL = baza;
        if (gotowa) {
            // Made whole by an earlier run: the identity of bookings stands above what was
            // copied only after the copy committed.
            const QString sprawdz = QStringLiteral("bench_sprawdz");
            if (core::openOdbc(sprawdz, core::serverConnectionText())) {
                QSqlQuery n(QSqlDatabase::database(sprawdz, false));
                gotowa = n.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM TS_Klienci), (SELECT "
                                               "COUNT(*) FROM TS_Zgloszenia), (SELECT last_value "
                                               "FROM ts_zgloszenia_id_seq)")) &&
                         n.next() && n.value(0).toInt() == options.clients &&
                         n.value(1).toInt() == options.bookings &&
                         n.value(2).toLongLong() >= options.bookings;
            }
            core::closeConnection(sprawdz);
        }
        // The database name is the bench's own, made of two numbers.
        if (!gotowa &&
            (!wykonaj(a, QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(baza)) ||
             !wykonaj(a, QStringLiteral("CREATE DATABASE \"%1\"").arg(baza))))
            return false;
    }
    core::closeConnection(admin);
    // Opened and made as the program's first start on it opens and makes it.
    if (!core::otworzBazeGlowna()) {
        std::fprintf(stderr, "the server database did not open\n");
        return false;
    }
    core::przygotujBazeGlowna();
    QSqlDatabase db = core::ConBaza();
    if (!gotowa) {
        std::printf("Copying %d clients and %d bookings to the server database %s\n",
                    options.clients, options.bookings, qPrintable(baza));
        std::fflush(stdout);
        QString blad;
        if (!core::openDatabaseFile(zrodlo, plik, options.key, false, false, &blad)) {
            std::fprintf(stderr, "file: %s\n", qPrintable(blad));
            return false;
        }
        {
            QSqlDatabase z = QSqlDatabase::database(zrodlo, false);
            core::Transaction t(db);
            for (const QString &tabela :
                 {QStringLiteral("TS_Klienci"), QStringLiteral("TS_Zgloszenia")}) {
                const core::CopyResult w = core::KopiujTabele(z, db, tabela, {}, true);
                if (!w.ok) {
                    std::fprintf(stderr, "%s: %s\n", qPrintable(tabela), qPrintable(w.error));
                    return false;
                }
                // The table names are the schema's.
                if (!wykonaj(db,
                             QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'id'), "
                                            "(SELECT MAX(ID) FROM %1))")
                                 .arg(tabela),
                             {tabela.toLower()}))
                    return false;
            }
            if (!t.commit()) {
                std::fprintf(stderr, "copy: %s\n", qPrintable(t.error()));
                return false;
            }
        }
        core::closeConnection(zrodlo);
        if (!wykonaj(db, QStringLiteral("ANALYZE")))
            return false;
    }
    if (!bench::znakJakPoZapisach(core::ConBaza()))
        return false;
    std::printf("on the PostgreSQL test server (%s)\n", qPrintable(baza));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool serwer = argc > 1 && qstrcmp(argv[1], "server") == 0;
    const bool bezZnaku = argc > 1 && qstrcmp(argv[1], "unwritable") == 0;
    if (serwer || bezZnaku) {
        --argc;
        ++argv;
    }
    QTemporaryDir dir;
    bench::BenchDataOptions options;
    // The mark of the keys given lies beside the "program" in the run's own folder, where an
    // office's saves leave it.
    if (!bench::openMainCopy(argc, argv, dir.path(), options) || (serwer && !naSerwer(options)))
        return 1;
    // A program folder where the mark cannot be written: a folder stands under its name.
    if (bezZnaku &&
        (!QFile::remove(core::plikZnakowKluczy()) || !QDir().mkpath(core::plikZnakowKluczy()))) {
        std::fprintf(stderr, "the mark could not be made unwritable\n");
        return 1;
    }
    QSqlDatabase db = core::ConBaza();
    // A server's identity gives a row its ID: the statements alone leave it out, as the save
    // does.
    const bool plik = core::dialectOf(db) == core::Dialect::SQLite;
    const QString data = bench::middleDay(options).toString(Qt::ISODate);
    const int klient = 1;
    int bledy = 0;

    // A booking as the booking window gives its columns.
    const QVector<booking::Kolumna> kolumny = {
        {QStringLiteral("Data"), data},
        {QStringLiteral("Co"), QStringLiteral("O")},
        {QStringLiteral("Ilosc"), 1},
        {QStringLiteral("Kraj1"), 1},
        {QStringLiteral("Miejscowosc1"), QStringLiteral("Kraków")},
        {QStringLiteral("Rejon1"), 1},
        {QStringLiteral("Kraj2"), 2},
        {QStringLiteral("Miejscowosc2"), QStringLiteral("Berlin")},
        {QStringLiteral("Rejon2"), 1},
        {QStringLiteral("Nazwisko"), QStringLiteral("Kowalski Jan")},
        {QStringLiteral("Telefon"), QStringLiteral("+48600700800")},
        {QStringLiteral("Koszt"), 250.0},
        {QStringLiteral("Uwagi"), QStringLiteral("nowe")},
    };
    const auto zgloszenie = [&](int liczba) {
        booking::ZapisWierszy z;
        z.idKlienta = klient;
        z.liczba = liczba;
        z.kolumny = kolumny;
        z.literaBazy = kLitera;
        z.dzis = kDzis;
        QVector<int> ids;
        const core::BladBazy b = booking::zapiszZgloszenia(db, z, &ids);
        if (!b.ok && bledy++ < 3)
            bench::bladKroku("save failed: %s\n", qPrintable(b.opis));
        return ids;
    };
    // The same statements alone: the positions and the client's mark read as the save reads
    // them, the same INSERT prepared as the save prepares it (its ID left to the engine, a key
    // of a letter no installation has), the client marked, one transaction.
    int bazowy = 0;
    const auto zgloszenieBazowe = [&](int liczba) {
        QVector<int> ids;
        core::Transaction t(db);
        QSqlError e;
        core::lockCounter(db, QStringLiteral("LpZ"), data, &e);
        core::lockCounter(db, QStringLiteral("NrLP"), kDzis, &e);
        QStringList nazwy{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("IDP"),
                          QStringLiteral("LpZ"), QStringLiteral("Potwierdz")};
        for (const booking::Kolumna &k : kolumny)
            nazwy << k.nazwa;
        if (plik)
            nazwy << QStringLiteral("ID");
        nazwy << QStringLiteral("IDUni");
        for (int k = 0; k < liczba; ++k) {
            const std::optional<int> lpZ = core::nextNumber(
                db, QStringLiteral("LpZ"), QStringLiteral("TS_Zgloszenia"),
                QStringLiteral("Data=?"), {data}, &e);
            QVariantList w{0, 0, klient, lpZ.value_or(1), 0};
            for (const booking::Kolumna &c : kolumny)
                w << c.wartosc;
            if (plik)
                w << QVariant(QMetaType(QMetaType::Int));
            w << QStringLiteral("%1Q").arg(++bazowy);
            QString blad;
            const int id = core::insertRow(db, QStringLiteral("TS_Zgloszenia"), nazwy, w, &blad);
            if (id <= 0 && bledy++ < 3)
                bench::bladKroku("baseline failed: %s\n", qPrintable(blad));
            ids << id;
        }
        const std::optional<int> nrLP =
            core::nextNumber(db, QStringLiteral("NrLP"), QStringLiteral("TS_Klienci"),
                             QStringLiteral("DataLP=?"), {kDzis}, &e);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE TS_Klienci SET DataLP=?, NrLP=? WHERE ID=?"));
        q.addBindValue(kDzis);
        q.addBindValue(nrLP.value_or(1));
        q.addBindValue(klient);
        q.exec();
        t.commit();
        return ids;
    };

    booking::PolaKlienta p;
    p.nazwisko = QStringLiteral("Nowak");
    p.imie = QStringLiteral("Anna");
    p.kod = QStringLiteral("30-001");
    p.miejscowosc = QStringLiteral("Kraków");
    p.ulica = QStringLiteral("Długa");
    p.dom = QStringLiteral("5");
    p.telefon1 = QStringLiteral("+48600700900");
    p.status = QStringLiteral("Neutralny");
    const auto nowyKlient = [&] {
        int id = 0;
        const core::BladBazy b = booking::zapiszKlienta(db, p, false, 1, 1, kLitera, id);
        if (!b.ok && bledy++ < 3)
            bench::bladKroku("client failed: %s\n", qPrintable(b.opis));
        return QVector<int>{id};
    };
    // The client card's INSERT alone, its columns as the save gives them.
    const auto klientBazowy = [&] {
        core::Transaction t(db);
        QStringList nazwy{
            QStringLiteral("Nazwisko"),    QStringLiteral("Imie"),     QStringLiteral("Kod"),
            QStringLiteral("Miejscowosc"), QStringLiteral("NrM"),      QStringLiteral("Ulica"),
            QStringLiteral("Dom"),         QStringLiteral("Telefon1"), QStringLiteral("Telefon2"),
            QStringLiteral("Poczta"),      QStringLiteral("Staly"),    QStringLiteral("Kategoria"),
            QStringLiteral("IDK"),         QStringLiteral("IDR")};
        const QVariant brak(QMetaType(QMetaType::QString));
        QVariantList w{p.nazwisko, p.imie, p.kod, p.miejscowosc, brak, p.ulica, p.dom,
                       p.telefon1, brak,   brak,  p.staly,       brak, 1,       1};
        if (plik) {
            nazwy << QStringLiteral("ID");
            w << QVariant(QMetaType(QMetaType::Int));
        }
        nazwy << QStringLiteral("IDUni");
        w << QStringLiteral("%1Q").arg(++bazowy);
        QString blad;
        const int id = core::insertRow(db, QStringLiteral("TS_Klienci"), nazwy, w, &blad);
        if (id <= 0 && bledy++ < 3)
            bench::bladKroku("baseline failed: %s\n", qPrintable(blad));
        t.commit();
        return QVector<int>{id};
    };

    const int rounds = 11;
    const bench::InTurn jeden = wTurze([&] { return zgloszenie(1); },
                                [&] { return zgloszenieBazowe(1); },
                                QStringLiteral("TS_Zgloszenia"), rounds);
    const bench::InTurn piec = wTurze([&] { return zgloszenie(5); },
                               [&] { return zgloszenieBazowe(5); },
                               QStringLiteral("TS_Zgloszenia"), rounds);
    const bench::InTurn k = wTurze(nowyKlient, klientBazowy, QStringLiteral("TS_Klienci"), rounds);
    if (bledy > 0) {
        bench::bladKroku("%d saves failed\n", bledy);
        return 1;
    }
    std::printf("New rows on the day %s, %s (each ratio the median of %d rounds' ratios, the save "
                "and its statements alone taken in turn)\n",
                qPrintable(data),
                plik ? (bezZnaku ? "file, the mark unwritable" : "file") : "server", rounds);
    const auto linia = [](const char *co, const bench::InTurn &m) {
        std::printf("  %-24s save %8.2f ms, its statements alone %6.2f ms, ratio %6.2f  "
                    "(CPU %.2f / %.2f ms, %.2f)\n",
                    co, m.ms, m.baseMs, m.ratio, m.cpuMs, m.cpuBaseMs, m.cpuRatio);
    };
    linia("a booking, one row:", jeden);
    linia("a booking for 5 persons:", piec);
    linia("a client:", k);
    return bench::wynik();
}
