#include "KluczeTestSupport.h"
#include "UstawieniaTestSupport.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QPushButton>
#include <QSqlDriver>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

using namespace kluczetest;

// A restore or a package merge that renames rows of the desk, run by a program of its own and
// killed with SIGKILL: at its closing message (after the commit) or while it writes the list of
// renamed rows (after the renaming, before the commit). The program is this test program started
// again as the desk (`--stanowisko`).

namespace
{

const QString kSerwer = QStringLiteral("kolvera_zabicie");
const QString kLitera = QStringLiteral("Ż");
constexpr int kZgloszen = 12;

// What the desk writes on its output, one line each.
const QByteArray kGotowe = "gotowe";       // opened its database, waits for "dalej"
const QByteArray kKomunikat = "komunikat"; // its closing message is open
const QByteArray kLista = "lista";         // about to write the list of renamed rows
const QByteArray kBlad = "blad";           // the operation failed or could not start

const QString kPoczatekOdzyskania = QStringLiteral("Import danych zakończony.");
const QString kPoczatekPaczki = QStringLiteral("Wczytano paczkę danych.");

// The tables the operation may write rows into.
const QStringList kTabele{QStringLiteral("TS_Klienci"),  QStringLiteral("TS_Zgloszenia"),
                          QStringLiteral("TS_Kraj"),     QStringLiteral("TS_Region"),
                          QStringLiteral("TS_Auta"),     QStringLiteral("TS_Kierowcy"),
                          QStringLiteral("TS_Ulubione"), QStringLiteral("TS_NoweKlucze")};

void napisz(const QByteArray &linia)
{
    std::fputs((linia + '\n').constData(), stdout);
    std::fflush(stdout);
}

// The desk stays where it is until the test kills it (its input closes when the test is gone).
[[noreturn]] void czekajNaKoniec()
{
    while (std::getchar() != EOF) {
    }
    std::_Exit(3);
}

// A file is locked whole, so no lock of another connection can stop the desk after the renaming
// and let the renaming through: the desk's own SQLite trace stops it at the list's first row,
// where a statement of the list begins (the test's code; the program has no such stop).
int naStatement(unsigned, void *, void *, void *sql)
{
    if (qstrncmp(static_cast<const char *>(sql), "INSERT INTO TS_NoweKlucze", 25) == 0) {
        napisz(kLista);
        czekajNaKoniec();
    }
    return 0;
}

// The desk: argv after "--stanowisko" are the engine ("plik", "serwer"), the operation
// ("archiwum", "paczka"), where to stop ("komunikat", "lista"), the program folder and the file
// to take in. On the server "lista" needs nothing here: the test holds the list's table.
int stanowisko(const QStringList &a)
{
    const bool serwer = a.at(0) == QLatin1String("serwer");
    const bool paczka = a.at(1) == QLatin1String("paczka");
    const bool lista = a.at(2) == QLatin1String("lista");
    const QString dir = a.at(3);
    const QString plik = a.at(4);
    ustawieniatest::Fixture fx;
    bool ok = false;
    if (serwer) {
        core::CoreState &s = core::state();
        s.SterownikODBC = qEnvironmentVariable("KOLVERA_TEST_PG_DRIVER");
        s.SerwerSQL = qEnvironmentVariable("KOLVERA_TEST_PG_SERVER");
        s.UzytkownikSQL = qEnvironmentVariable("KOLVERA_TEST_PG_UID");
        s.HasloSQL = qEnvironmentVariable("KOLVERA_TEST_PG_PWD");
        ok = uruchomNaSerwerze(fx, kSerwer, dir);
    } else {
        ok = openInstallation(dir, kLitera) && fx.wczytaj();
        if (ok && lista)
            sqlite3_trace_v2(
                static_cast<sqlite3 *>(core::ConBaza().driver()->handle().value<void *>()),
                SQLITE_TRACE_STMT, &naStatement, nullptr);
    }
    if (!ok) {
        napisz(kBlad);
        return 1;
    }
    maintenance::UstawieniaForm &f = fx.otworz();
    napisz(kGotowe);
    char dalej[16];
    if (!std::fgets(dalej, sizeof dalej, stdin))
        return 1;
    const QString poczatek = paczka ? kPoczatekPaczki : kPoczatekOdzyskania;
    fx.host().onMessage = [&](const core::MessageRequest &m) {
        if (m.text.startsWith(poczatek)) {
            napisz(kKomunikat);
            czekajNaKoniec();
        }
        if (m.text.contains(QStringLiteral("nie powiodło się")))
            napisz(kBlad + ' ' + m.text.toUtf8().replace('\r', ' '));
    };
    fx.host().fileAnswers.enqueue(plik);
    fx.host().answerYes();
    QTest::mouseClick(paczka ? f.XPButton9 : f.XPButton3, Qt::LeftButton);
    napisz(kBlad + " koniec");
    return 2;
}

// Waits for the desk's line `linia` (true), or its end or another line of kBlad (false).
bool czekajNaLinie(QProcess &p, const QByteArray &linia)
{
    const QDeadlineTimer koniec(std::chrono::minutes(5));
    while (!koniec.hasExpired()) {
        while (p.canReadLine()) {
            const QByteArray l = p.readLine().trimmed();
            if (l == linia)
                return true;
            if (l.startsWith(kBlad)) {
                qWarning("desk: %s", l.constData());
                return false;
            }
        }
        if (p.state() == QProcess::NotRunning)
            return false;
        p.waitForReadyRead(200);
    }
    return false;
}

// The process other than this one that holds a lock on the byte `bajt` of the file at `path`
// (0 when none), as fcntl tells: SQLite's write locks are such bytes. Closing the descriptor
// drops this process's own locks on the file: asked only while this process's connections to
// it are idle.
pid_t trzymaBajt(const QString &path, off_t bajt)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return 0;
    struct flock l {
    };
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = bajt;
    l.l_len = 1;
    const bool ok = ::fcntl(fd, F_GETLK, &l) == 0;
    ::close(fd);
    return ok && l.l_type != F_UNLCK ? l.l_pid : 0;
}

// Asks `stan` until it holds, for at most `najdluzej` of time however long each asking takes
// (a loaded machine); whether it held.
bool doczekaj(const std::function<bool()> &stan, std::chrono::seconds najdluzej)
{
    const QDeadlineTimer koniec(najdluzej);
    while (!stan()) {
        if (koniec.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// SQLite's RESERVED lock: the writer of an open write transaction holds it until its end.
constexpr off_t kBajtZapisu = 0x40000001;

} // namespace

class ZabicieTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ustawieniatest::Fixture> fx;

    TestEnvironment &env() { return fx->env; }
    QString folderStanowiska(bool serwer) const
    {
        return fx->env.path(serwer ? QStringLiteral("S") : QStringLiteral("N"));
    }

    // The desk's database as a desk opens it anew.
    bool otworzStanowisko(bool serwer)
    {
        if (serwer)
            return uruchomNaSerwerze(*fx, kSerwer, folderStanowiska(true));
        return openInstallation(folderStanowiska(false), kLitera) && fx->wczytaj();
    }

    // The rows of each table of kTabele as a connection of its own reads them.
    static QMap<QString, int> wierszeTabel()
    {
        const QString nazwa = QStringLiteral("test_liczby");
        QMap<QString, int> out;
        {
            QSqlDatabase db = TestEnvironment::drugieStanowisko(nazwa);
            for (const QString &t : kTabele)
                // The table names are the test's own constants.
                out.insert(t,
                           value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t), {}, db).toInt());
        }
        core::closeConnection(nazwa);
        return out;
    }

    // The rows of each table after the operation has come to its end on `przed`: the office's
    // client and bookings added beside the desk's, and the desk's renamed ones listed.
    static QMap<QString, int> poOperacji(QMap<QString, int> przed)
    {
        przed[QStringLiteral("TS_Klienci")] += 1;
        przed[QStringLiteral("TS_Zgloszenia")] += kZgloszen;
        przed[QStringLiteral("TS_NoweKlucze")] += kZgloszen + 1;
        return przed;
    }

    // The list of renamed rows and the keys of the desk's rows `wiersze` ("tabela:ID") as a
    // connection of its own reads them: "old>new" of each entry, and the key of each row.
    static QPair<QStringList, QMap<QString, QString>>
    stanZInnegoPolaczenia(const QStringList &wiersze)
    {
        const QString nazwa = QStringLiteral("test_stan");
        QStringList lista;
        QMap<QString, QString> klucze;
        {
            QSqlDatabase db = TestEnvironment::drugieStanowisko(nazwa);
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT StaryKlucz, NowyKlucz FROM TS_NoweKlucze")))
                while (q.next())
                    lista << q.value(0).toString() + u'>' + q.value(1).toString();
            for (const QString &w : wiersze)
                // The table names are the test's own constants.
                klucze.insert(w, value(QStringLiteral("SELECT IDUni FROM %1 WHERE ID=?")
                                           .arg(w.section(u':', 0, 0)),
                                       {w.section(u':', 1).toInt()}, db)
                                     .toString());
        }
        core::closeConnection(nazwa);
        lista.sort();
        return {lista, klucze};
    }

    // Every row of `stare` ("tabela:ID" -> its key before) renamed to a key of the letter above
    // the office's numbers, and listed, each once, with its old and its new key.
    void wszystkiePrzekluczone(const QMap<QString, QString> &stare)
    {
        const auto [lista, klucze] = stanZInnegoPolaczenia(stare.keys());
        QStringList oczekiwana;
        for (auto it = stare.cbegin(); it != stare.cend(); ++it) {
            const QString nowy = klucze.value(it.key());
            QVERIFY2(nowy != it.value(), qPrintable(it.key() + u' ' + nowy));
            QVERIFY2(numer(nowy, kLitera) >
                         (it.key().startsWith(QLatin1String("TS_Klienci")) ? 1 : kZgloszen),
                     qPrintable(nowy));
            oczekiwana << it.value() + u'>' + nowy;
        }
        oczekiwana.sort();
        QCOMPARE(lista, oczekiwana);
    }

    // The office's archive (or package, as office C sends it on) of client 1 and bookings 1 to
    // 12, and the desk without the office's mark that saved a client and twelve bookings of its
    // own under the same keys: the file's path, *stare the desk's rows with their keys.
    QString przygotuj(bool serwer, bool paczka, QMap<QString, QString> *stare)
    {
        if (!openInstallation(env().path(QStringLiteral("O")), kLitera) || !fx->wczytaj())
            return {};
        const int biuro = zapiszKlienta(QStringLiteral("Biuro"));
        if (biuro <= 0 ||
            noweZgloszenia(kZgloszen, QStringLiteral("2031-05-05"), biuro).size() != kZgloszen)
            return {};
        QString plik =
            env().path(paczka ? QStringLiteral("Przyjety.db") : QStringLiteral("biuro.db"));
        if (paczka) {
            if (!build(plik, BuildMode::Package, QStringLiteral("2031-05-05"),
                       QStringLiteral("2031-05-05")) ||
                !changeFile(plik, {QStringLiteral("UPDATE TS_Ustawienia SET IDUni='C'")}, kObcy))
                return {};
        } else if (!build(plik, BuildMode::Archive)) {
            return {};
        }
        const QString dir = folderStanowiska(serwer);
        if (serwer) {
            QDir().mkpath(dir);
            core::state().KatalogProgramu = dir;
            core::state().KatalogDanych = dir;
            if (!env().openServerDatabase(kSerwer) ||
                !sql(QStringLiteral("DELETE FROM "
                                    "TS_Zgloszenia")) ||
                !sql(QStringLiteral("DELETE FROM TS_Klienci")))
                return {};
            for (const char *t : {"ts_klienci", "ts_zgloszenia"})
                if (!sql(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'id'), 1, "
                                        "false)"),
                         {QString::fromLatin1(t)}))
                    return {};
        } else if (!openInstallation(dir, kLitera)) {
            return {};
        }
        if (!sql(QStringLiteral("UPDATE TS_Ustawienia SET IDUni=?"), {kLitera}) || !fx->wczytaj())
            return {};
        const int klient = zapiszKlienta(QStringLiteral("Nowy"));
        if (klient <= 0)
            return {};
        stare->insert(
            QStringLiteral("TS_Klienci:%1").arg(klient),
            value(QStringLiteral("SELECT IDUni FROM TS_Klienci WHERE ID=?"), {klient}).toString());
        for (const int id : noweZgloszenia(kZgloszen, QStringLiteral("2031-06-01"), klient))
            stare->insert(QStringLiteral("TS_Zgloszenia:%1").arg(id), kluczZgloszenia(id));
        // Every booking of the desk holds a key of the office's.
        if (stare->size() != kZgloszen + 1 || kluczeBazy() != kluczePliku(plik))
            return {};
        return plik;
    }

    // The desk started as a program of its own on the case's database, waiting to begin.
    bool uruchom(QProcess &p, bool serwer, bool paczka, bool lista, const QString &plik)
    {
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--stanowisko"),
                 serwer ? QStringLiteral("serwer") : QStringLiteral("plik"),
                 paczka ? QStringLiteral("paczka") : QStringLiteral("archiwum"),
                 lista ? QStringLiteral("lista") : QStringLiteral("komunikat"),
                 folderStanowiska(serwer), plik});
        return p.waitForStarted(60000) && czekajNaLinie(p, kGotowe);
    }

    // The desk killed as a power cut or `kill -9` ends it.
    static bool zabij(QProcess &p)
    {
        p.kill();
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::CrashExit;
    }

    // The file taken in again, to its end, as the settings window takes it.
    void przyjmijPrzezOkno(bool paczka, const QString &plik)
    {
        UstawieniaForm &f = fx->otworz();
        fx->host().fileAnswers.enqueue(plik);
        fx->host().answerYes();
        QTest::mouseClick(paczka ? f.XPButton9 : f.XPButton3, Qt::LeftButton);
        const QString poczatek = paczka ? kPoczatekPaczki : kPoczatekOdzyskania;
        const QStringList teksty = fx->host().messageTexts();
        QVERIFY2(std::any_of(teksty.cbegin(), teksty.cend(),
                             [&](const QString &t) { return t.startsWith(poczatek); }),
                 qPrintable(teksty.join(u'\n')));
    }

private Q_SLOTS:
    void init() { fx = poczatekPrzypadku(); }
    void cleanup() { koniecPrzypadku(fx); }

    // Killed while its closing message is open: the operation committed, every renamed row is in
    // the list with its old and its new key, and the rows are as the operation leaves them (the
    // office's client and bookings added beside the desk's).
    void zabitePrzyKomunikacie_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<bool>("paczka");
        QTest::newRow("file, restore") << false << false;
        QTest::newRow("file, package") << false << true;
        QTest::newRow("server, restore") << true << false;
        QTest::newRow("server, package") << true << true;
    }
    void zabitePrzyKomunikacie()
    {
        QFETCH(bool, serwer);
        QFETCH(bool, paczka);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server");
        QMap<QString, QString> stare;
        const QString plik = przygotuj(serwer, paczka, &stare);
        QVERIFY(!plik.isEmpty());
        const QMap<QString, int> oczekiwane = poOperacji(wierszeTabel());

        QProcess p;
        QVERIFY(uruchom(p, serwer, paczka, false, plik));
        p.write("dalej\n");
        QVERIFY(czekajNaLinie(p, kKomunikat));
        // What a connection of its own sees while the message is open: every row renamed and
        // listed.
        const QStringList wiersze = stare.keys();
        QVERIFY(doczekaj(
            [&] {
                const auto [lista, klucze] = stanZInnegoPolaczenia(wiersze);
                for (auto it = stare.cbegin(); it != stare.cend(); ++it)
                    if (klucze.value(it.key()) == it.value())
                        return false;
                return lista.size() == kZgloszen + 1;
            },
            std::chrono::seconds(60)));
        QVERIFY(zabij(p));

        QVERIFY(otworzStanowisko(serwer));
        wszystkiePrzekluczone(stare);
        QCOMPARE(wierszeTabel(), oczekiwane);
        QVERIFY(kluczeBazy().contains(kluczePliku(plik)));
    }

    // Killed after the renaming, while it writes the list of renamed rows (on the server it waits
    // for the list's table, which another connection holds; on a file it stops at the list's
    // first row): nothing of the operation is in, neither a renamed row nor an entry of the list
    // nor a row of the office's, and the operation run again renames and lists every row.
    void zabitePrzedZatwierdzeniem_data() { zabitePrzyKomunikacie_data(); }
    void zabitePrzedZatwierdzeniem()
    {
        QFETCH(bool, serwer);
        QFETCH(bool, paczka);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server");
        QMap<QString, QString> stare;
        const QString plik = przygotuj(serwer, paczka, &stare);
        QVERIFY(!plik.isEmpty());
        const QMap<QString, int> przed = wierszeTabel();
        const QSet<QString> kluczeStanowiska = kluczeBazy();

        QProcess p;
        QVERIFY(uruchom(p, serwer, paczka, true, plik));
        const QString blokada = QStringLiteral("test_blokada");
        if (serwer) {
            QSqlDatabase db = TestEnvironment::drugieStanowisko(blokada);
            const int trzyma = TestEnvironment::procesSerwera(db);
            QVERIFY(db.transaction());
            QVERIFY(sql(QStringLiteral("LOCK TABLE TS_NoweKlucze IN SHARE MODE"), {}, db));
            p.write("dalej\n");
            // The desk's server process waiting for the list's table, its first row of the list
            // on the way in (the server takes the table's lock as it reads the statement, before
            // pg_stat_activity shows the statement).
            int proces = 0;
            QVERIFY(doczekaj(
                [&] {
                    proces = value(QStringLiteral("SELECT pid FROM pg_locks WHERE NOT granted AND "
                                                  "relation='ts_noweklucze'::regclass AND ? = "
                                                  "ANY(pg_blocking_pids(pid))"),
                                   {trzyma}, db)
                                 .toInt();
                    return proces > 0;
                },
                std::chrono::seconds(120)));
            QVERIFY(zabij(p));
            // The server ends the desk's session once it meets the connection gone.
            QVERIFY(db.rollback());
            QVERIFY(doczekaj(
                [&] {
                    return value(
                               QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid=?"),
                               {proces}, db)
                               .toInt() == 0;
                },
                std::chrono::seconds(120)));
        } else {
            p.write("dalej\n");
            QVERIFY(czekajNaLinie(p, kLista));
            // Seen from outside: the desk is inside its write transaction.
            QCOMPARE(trzymaBajt(core::ConBaza().databaseName(), kBajtZapisu), pid_t(p.processId()));
            QVERIFY(zabij(p));
        }
        core::closeConnection(blokada);

        QVERIFY(otworzStanowisko(serwer));
        QCOMPARE(wierszeTabel(), przed);
        QCOMPARE(kluczeBazy(), kluczeStanowiska);
        const auto [lista, klucze] = stanZInnegoPolaczenia(stare.keys());
        QCOMPARE(lista, QStringList());
        QCOMPARE(klucze, stare);

        // Run again to its end.
        przyjmijPrzezOkno(paczka, plik);
        wszystkiePrzekluczone(stare);
        QCOMPARE(wierszeTabel(), poOperacji(przed));
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 7 && qstrcmp(argv[1], "--stanowisko") == 0) {
        QStringList a;
        for (int i = 2; i < argc; ++i)
            a << QString::fromLocal8Bit(argv[i]);
        return stanowisko(a);
    }
    ZabicieTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zabicie.moc"
