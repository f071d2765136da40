#include "PlikiTestSupport.h"
#include "UstawieniaTestSupport.h"

#include "booking/ZapisZgloszenia.h"
#include "maintenance/MaintenanceState.h"
#include "maintenance/Paczki.h"
#include "maintenance/PlikBazy.h"

#include <QPushButton>

#include <algorithm>

using namespace archivetest;
using namespace plikitest;
using namespace maintenance;

namespace
{

const QString kWlasny = QStringLiteral("test_wlasny");
const QChar kCr(13);

} // namespace

Q_DECLARE_METATYPE(Requirements)
Q_DECLARE_METATYPE(maintenance::BuildMode)

// The build of a file that becomes the program's: taken only as the program itself makes it.
class BudowaPlikuTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ustawieniatest::Fixture> fx;

    TestEnvironment &env() { return fx->env; }

    // A sound file of the kind at `path`, built by the program from the seeded main database;
    // built once and written again for each case, since every case seeds the same database.
    static bool soundFile(BuildMode mode, const QString &path)
    {
        static QHash<int, QByteArray> built;
        const auto found = built.constFind(int(mode));
        QFile::remove(path);
        if (found != built.constEnd()) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly | QIODevice::NewOnly)
                   && f.write(*found) == found->size();
        }
        QFile f(path);
        if (!build(path, mode) || !f.open(QIODevice::ReadOnly))
            return false;
        built.insert(int(mode), f.readAll());
        return true;
    }

    static bool change(const QString &path, const QStringList &statements)
    {
        return changeFile(path, statements, kWlasny);
    }

    // The seeded main database serves the cases one after another while none changes it: a
    // case that takes a file, builds files or fails makes the next case seed a new one.
    bool changed = true;

private Q_SLOTS:
    void init()
    {
        resetMaintenanceState();
        if (!changed)
            return;
        fx.reset();
        fx = std::make_unique<ustawieniatest::Fixture>();
        QVERIFY(fx->otworzBaze());
        QVERIFY(seed(core::ConBaza()));
        QVERIFY(fx->wczytaj());
        changed = false;
    }
    void cleanup()
    {
        core::closeConnection(kWlasny);
        core::state().postep = nullptr;
        resetMaintenanceState();
        if (QTest::currentTestFailed())
            changed = true;
        if (fx)
            fx->form.reset();
    }
    void cleanupTestCase() { fx.reset(); }

    // One rule for every file that becomes the program's (the import of a database file, the
    // restore of an archive, the merge of a package): the file's tables, columns (name,
    // declared type, key, AUTOINCREMENT, default, NOT NULL), indexes and constraints are those
    // the program makes, and nothing else stands in it; an older program's file may lack what
    // the upgrade adds and hold what it drops. A file of another build is refused by each
    // command with nothing changed; a file taken lives a normal life after.
    void fileOfAnotherBuild_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<Requirements>("requirements");
        QTest::addColumn<QString>("reason");
        const QString notKey = QStringLiteral("Tabela TS_Zgloszenia: kolumna ID nie jest kluczem "
                                              "tabeli.");
        const auto column = [](const char *name, const char *inFile, const char *program) {
            return QStringLiteral("Tabela TS_Zgloszenia, kolumna %1: w pliku „%2”, a program "
                                  "tworzy „%3”.")
                .arg(QLatin1String(name), QLatin1String(inFile), QLatin1String(program));
        };
        const QString bookings = QStringLiteral("rebuild TS_Zgloszenia: ");
        const QString id = QStringLiteral("ID INTEGER PRIMARY KEY AUTOINCREMENT => ");
        const QString end = QStringLiteral("IDTemp int NULL) => IDTemp int NULL");
        struct Case {
            const char *name;
            QStringList statements;
            QString reason;
        };
        const QList<Case> cases = {
            {"a descending key", {bookings + id + "ID INTEGER PRIMARY KEY DESC"}, notKey},
            {"a table without row IDs",
             {bookings + id + "ID INTEGER PRIMARY KEY | " + end + ") WITHOUT ROWID"},
             notKey},
            {"a key of ID and another column",
             {bookings + id + "ID INTEGER NOT NULL | " + end + ", PRIMARY KEY (ID, IDUni))"},
             notKey},
            {"a trigger",
             {"CREATE TRIGGER t AFTER INSERT ON TS_Zgloszenia BEGIN SELECT 1; END"},
             "W pliku jest wyzwalacz t: program nie przyjmuje pliku z wyzwalaczami."},
            {"a view in place of a table",
             {"DROP TABLE TS_Auta", "CREATE VIEW TS_Auta AS SELECT * FROM TS_Kraj"},
             "TS_Auta jest w pliku widokiem, nie tabelą."},
            {"a view besides the tables",
             {"CREATE VIEW Widok AS SELECT * FROM TS_Klienci"},
             "W pliku jest widok Widok, którego program nie tworzy."},
            {"an empty booking key",
             {"UPDATE TS_Zgloszenia SET IDUni='' WHERE IDUni='9A'"},
             "Tabela TS_Zgloszenia: 1 wiersz bez klucza IDUni."},
            {"a shared booking key",
             {"UPDATE TS_Zgloszenia SET IDUni='5A' WHERE IDUni='9A'"},
             "Tabela TS_Zgloszenia: 2 wiersze z powtórzonym kluczem IDUni."},
            {"no AUTOINCREMENT",
             {bookings + id + "ID INTEGER PRIMARY KEY"},
             column("ID", "ID INTEGER PRIMARY KEY", "ID INTEGER PRIMARY KEY AUTOINCREMENT")},
            {"LpZ a text",
             {bookings + "LpZ smallint NULL => LpZ TEXT"},
             column("LpZ", "LpZ TEXT", "LpZ smallint NULL")},
            {"Ilosc a text",
             {bookings + ", Ilosc smallint NULL => , Ilosc TEXT"},
             column("Ilosc", "Ilosc TEXT", "Ilosc smallint NULL")},
            {"a CHECK constraint of a column",
             {bookings + ", Ilosc smallint NULL => , Ilosc smallint NULL CHECK (Ilosc < 100)"},
             column("Ilosc", "Ilosc smallint NULL CHECK (Ilosc < 100)", "Ilosc smallint NULL")},
            {"a CHECK constraint of the table",
             {bookings + end + ", CHECK (Ilosc < 100))"},
             "Tabela TS_Zgloszenia: ograniczenie „CHECK (Ilosc < 100)”, którego program nie "
             "tworzy."},
            {"a NOT NULL column without a default",
             {bookings + "Data varchar (10) NULL => Data varchar (10) NOT NULL"},
             column("Data", "Data varchar (10) NOT NULL", "Data varchar (10) NULL")},
            {"a default the program does not declare",
             {bookings + "Co varchar (1) NULL => Co varchar (1) DEFAULT 'O'"},
             column("Co", "Co varchar (1) DEFAULT 'O'", "Co varchar (1) NULL")},
            {"a collation of its own",
             {bookings + ", Nazwisko varchar (50) NULL => , Nazwisko varchar (50) COLLATE NOCASE"},
             column("Nazwisko", "Nazwisko varchar (50) COLLATE NOCASE",
                    "Nazwisko varchar (50) NULL")},
            {"a renamed column",
             {bookings + "Uwagi varchar (100) NULL => Uwagi2 varchar (100) NULL"},
             "Tabela TS_Zgloszenia: kolumna Uwagi2, której program nie tworzy."},
            {"an extra column with a default",
             {"ALTER TABLE TS_Zgloszenia ADD Dodatkowa int DEFAULT 5"},
             "Tabela TS_Zgloszenia: kolumna Dodatkowa, której program nie tworzy."},
            {"an extra table",
             {"CREATE TABLE Obca (x int)"},
             "W pliku jest tabela Obca, której program nie tworzy."},
            {"an extra UNIQUE index",
             {"CREATE UNIQUE INDEX IX_Jeden ON TS_Zgloszenia (Data, IDP)"},
             "W pliku jest indeks IX_Jeden tabeli TS_Zgloszenia, którego program nie tworzy."},
            {"an index of the program's name made UNIQUE",
             {"DROP INDEX IX_Zgloszenia_Data",
              "CREATE UNIQUE INDEX IX_Zgloszenia_Data ON TS_Zgloszenia (Data)"},
             "Indeks IX_Zgloszenia_Data jest w pliku inny, niż program go tworzy."},
            // An older program's file: what the upgrade adds or drops.
            {"an older table: its own spelling, a column missing",
             {"DROP TABLE TS_Kierowcy",
              "CREATE TABLE TS_Kierowcy (id integer primary key AUTOINCREMENT, IDTemp INT)",
              "INSERT INTO TS_Kierowcy (ID) VALUES (50)"},
             QString()},
            {"an index an earlier program made",
             {"CREATE INDEX IX_Klienci_Nazwisko ON TS_Klienci (Nazwisko)"},
             QString()},
            {"an index of the program missing", {"DROP INDEX IX_Zgloszenia_Data"}, QString()},
        };
        const std::pair<const char *, Requirements> commands[] = {
            {"import", Requirements::Database},
            {"restore", Requirements::Archive},
            {"merge", Requirements::Package}};
        for (const Case &c : cases) {
            for (const auto &[command, r] : commands)
                QTest::addRow("%s, %s", command, c.name) << c.statements << r << c.reason;
        }
    }
    void fileOfAnotherBuild()
    {
        QFETCH(QStringList, statements);
        QFETCH(Requirements, requirements);
        QFETCH(QString, reason);
        changed = changed || reason.isEmpty();
        QVERIFY(QDir().mkpath(env().path(QStringLiteral("inny"))));
        const QString path = env().path(QStringLiteral("inny/Kolvera.db"));
        QVERIFY(soundFile(requirements == Requirements::Database ? BuildMode::WholeCopy
                          : requirements == Requirements::Archive ? BuildMode::Archive
                                                                  : BuildMode::Package,
                          path));
        QVERIFY(!path.isEmpty());
        QVERIFY(change(path, statements));

        // The one check of every command.
        const WynikSprawdzenia s = otworzPlikZewnetrzny(kWlasny, path, requirementsOf(requirements));
        zamknijPlikZewnetrzny(kWlasny);
        QCOMPARE(s.blad, reason);
        QCOMPARE(s.ok, reason.isEmpty());

        // The command itself.
        const QByteArray sum = checksum(path);
        const QStringList files = QDir(env().dir()).entryList(QDir::Files);
        const auto before = everything();
        UstawieniaForm &f = fx->otworz();
        fx->host().fileAnswers.enqueue(path);
        fx->host().answerYes();
        if (requirements == Requirements::Database)
            ImportujBaze(nullptr);
        else
            QTest::mouseClick(requirements == Requirements::Archive ? f.XPButton3 : f.XPButton9,
                              Qt::LeftButton);
        const QList<core::MessageRequest> &messages = fx->host().messages;
        QVERIFY(!messages.isEmpty());
        QCOMPARE(checksum(path), sum);
        if (!reason.isEmpty()) {
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages.first().icon, 16);
            // The import names the reason; the restore and the merge name that of keys, which
            // the operator can mend, and call any other file not theirs.
            if (requirements == Requirements::Database || s.kluczeUni)
                QVERIFY2(messages.first().text.endsWith(reason),
                         qPrintable(messages.first().text));
            QCOMPARE(everything(), before);
            QCOMPARE(QDir(env().dir()).entryList(QDir::Files), files);
            return;
        }
        QCOMPARE(messages.last().icon, 64);
        livesANormalLife();
    }

    // A file whose build was stopped after its empty tables were written, found under the
    // name of the file being built and chosen by that name: never taken.
    void stoppedBuildIsRefused_data()
    {
        QTest::addColumn<BuildMode>("mode");
        QTest::addColumn<Requirements>("requirements");
        QTest::newRow("archive, restored") << BuildMode::Archive << Requirements::Archive;
        QTest::newRow("package, merged") << BuildMode::Package << Requirements::Package;
        QTest::newRow("copy of the database, imported")
            << BuildMode::WholeCopy << Requirements::Database;
    }
    void stoppedBuildIsRefused()
    {
        QFETCH(BuildMode, mode);
        QFETCH(Requirements, requirements);
        changed = true;
        const QString built = env().path(QStringLiteral("Kopia_Kolvera_2020_04_06.db"));
        QVERIFY(QDir().mkpath(env().path(QStringLiteral("przerwane"))));
        const QString part = env().path(QStringLiteral("przerwane/Kopia_Kolvera_2020_04_06.db.part"));
        // The file as the builder leaves it when stopped while it copies the rows.
        RecordingProgress progress;
        progress.onStatus = [&](const QString &) {
            if (!QFile::exists(part))
                QFile::copy(built + QStringLiteral(".part"), part);
        };
        core::state().postep = &progress;
        const bool ok = build(built, mode);
        core::state().postep = nullptr;
        QVERIFY(ok);
        QVERIFY(QFile::exists(part));

        const WynikSprawdzenia s = otworzPlikZewnetrzny(kWlasny, part, requirementsOf(requirements));
        QCOMPARE(s.blad, QStringLiteral("Plik nie jest ukończony: jego zapis przerwano."));
        QVERIFY(!s.ok);
        QVERIFY(!QSqlDatabase::contains(kWlasny));
        // The finished file is taken.
        const WynikSprawdzenia whole = otworzPlikZewnetrzny(kWlasny, built, requirementsOf(requirements));
        zamknijPlikZewnetrzny(kWlasny);
        QVERIFY2(whole.ok, qPrintable(whole.blad));

        if (mode != BuildMode::Archive)
            return;
        const auto before = everything();
        UstawieniaForm &f = fx->otworz();
        fx->host().fileAnswers.enqueue(part);
        fx->host().answerYes();
        QTest::mouseClick(f.XPButton3, Qt::LeftButton);
        QCOMPARE(fx->host().messageTexts(),
                 QStringList{QStringLiteral("Wskazany plik nie jest archiwym KolveraMap !") + kCr
                             + QStringLiteral("Wskaż inny plik - Przerywam !")});
        QCOMPARE(everything(), before);
    }

private:
    // The main database after a command took a file: 100 bookings saved on one date take 100
    // places of the day, a deleted booking's ID is never given again, and an archive, a
    // package and its merge succeed.
    void livesANormalLife()
    {
        booking::ZapisWierszy z;
        z.idKlienta = 1;
        z.liczba = 100;
        z.kolumny = {{QStringLiteral("Data"), QStringLiteral("2031-05-05")},
                     {QStringLiteral("Ilosc"), 2}};
        // A letter of its own: the seed's keys do not follow the copy's new booking IDs.
        z.literaBazy = QStringLiteral("N");
        z.dzis = QStringLiteral("2031-05-04");
        QVector<int> ids;
        core::BladBazy b = booking::zapiszZgloszenia(core::ConBaza(), z, &ids);
        QVERIFY2(b.ok, qPrintable(b.opis));
        QCOMPARE(ids.size(), 100);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(DISTINCT LpZ) FROM TS_Zgloszenia WHERE "
                                      "Data='2031-05-05' AND typeof(LpZ)='integer'"))
                     .toInt(),
                 100);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia WHERE "
                                      "typeof(Ilosc)='integer' AND Data='2031-05-05'"))
                     .toInt(),
                 100);
        const int newest = *std::max_element(ids.cbegin(), ids.cend());
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?"), {newest}));
        z.liczba = 1;
        ids.clear();
        b = booking::zapiszZgloszenia(core::ConBaza(), z, &ids);
        QVERIFY2(b.ok, qPrintable(b.opis));
        QCOMPARE(ids.size(), 1);
        QVERIFY(ids.first() > newest);

        const QString archive = env().path(QStringLiteral("Kopia_po.db"));
        const QString package = env().path(QStringLiteral("PaczkaDanych_po.db"));
        QVERIFY(build(archive, BuildMode::Archive));
        QVERIFY(build(package, BuildMode::Package));
        const WynikSprawdzenia s = otworzPlikZewnetrzny(kWlasny, package, wymaganiaPaczki());
        QVERIFY2(s.ok, qPrintable(s.blad));
        const WynikScalenia w = ScalPaczke(QSqlDatabase::database(kWlasny, false), core::ConBaza());
        zamknijPlikZewnetrzny(kWlasny);
        QVERIFY2(w.ok, qPrintable(w.blad));
    }
};

QTEST_MAIN(BudowaPlikuTest)
#include "tst_budowapliku.moc"
