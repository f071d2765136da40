#include "PlikiTestSupport.h"
#include "UstawieniaTestSupport.h"

#include "booking/ZapisZgloszenia.h"
#include "core/Liczniki.h"
#include "maintenance/MaintenanceState.h"
#include "maintenance/Paczki.h"
#include "maintenance/PlikBazy.h"

#include <QPushButton>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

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
        // A package comes from another office: one bearing the main database's own letter is
        // refused.
        if (!build(path, mode) ||
            (mode == BuildMode::Package &&
             !changeFile(path, {QStringLiteral("UPDATE TS_Ustawienia SET IDUni='C'")}, kWlasny)) ||
            !f.open(QIODevice::ReadOnly))
            return false;
        built.insert(int(mode), f.readAll());
        return true;
    }

    // The sound file a command takes, at `path`.
    static bool soundFileFor(Requirements requirements, const QString &path)
    {
        return soundFile(requirements == Requirements::Database ? BuildMode::WholeCopy
                         : requirements == Requirements::Archive ? BuildMode::Archive
                                                                 : BuildMode::Package,
                         path);
    }

    // The command of `requirements` given the file at `path`, from the settings window; a
    // question is answered "TAK".
    void runCommand(Requirements requirements, const QString &path)
    {
        UstawieniaForm &f = fx->otworz();
        fx->host().fileAnswers.enqueue(path);
        fx->host().answerYes();
        if (requirements == Requirements::Database)
            ImportujBaze(nullptr);
        else
            QTest::mouseClick(requirements == Requirements::Archive ? f.XPButton3 : f.XPButton9,
                              Qt::LeftButton);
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
        // The mark of the seed's keys, as the saves that gave them would have left it: a file
        // that comes in is weighed against it.
        TestEnvironment::znakKluczyJakPoZapisach();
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
        takenOrRefused(statements, requirements, reason);
    }

    // A file at the limits of what the program lives by: its counters (missing, below the
    // highest ID, at the top of the program's keys or of the engine's), a file of the current
    // version without a part that version has. Refused with the reason, or taken (the import
    // makes its counters and its build good) and living a normal life after; at the last
    // number the program gives, taken, and only a new row of that table refused. Amounts and
    // rates entry would refuse: the import and the restore take them as they are (the file is
    // the office's own data) and name the rows that came in; the merge refuses them.
    void outsideFileAtItsLimits_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<Requirements>("requirements");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("noNewRow");
        const QString below = QStringLiteral(
            "Tabela TS_Zgloszenia: licznik identyfikatorów (2) niższy niż najwyższe ID (5) - nowe "
            "wiersze powtórzyłyby numery już użyte.");
        const QString oneBelow = QStringLiteral(
            "Tabela TS_Zgloszenia: licznik identyfikatorów (4) niższy niż najwyższe ID (5) - nowe "
            "wiersze powtórzyłyby numery już użyte.");
        const auto keyAtTheTop = [](const char *table) {
            return QStringLiteral("Tabela %1: klucz IDUni 2147483647A sięga najwyższego numeru, "
                                  "jaki program nadaje (2147483647) - nowy wiersz nie dostałby "
                                  "klucza.")
                .arg(QLatin1String(table));
        };
        const QString missing = QStringLiteral(
            "Tabela TS_Zgloszenia: brak licznika identyfikatorów, a najwyższe ID to 5 - nowe "
            "wiersze powtórzyłyby numery już użyte.");
        const auto top = [](const char *n) {
            return QStringLiteral("Tabela TS_Zgloszenia: licznik identyfikatorów stoi na %1, a "
                                  "program numeruje wiersze najwyżej do 2147483647 - nowy wiersz "
                                  "nie dostałby numeru.")
                .arg(QLatin1String(n));
        };
        struct Case {
            const char *name;
            QStringList statements;
            QString importReason;
            QString restoreReason;
            QString mergeReason;
            // The table that no longer gives a new row after the import, the restore.
            QString importFull = QString();
            QString restoreFull = QString();
        };
        const QList<Case> cases = {
            {"the bookings' counter missing",
             {"DELETE FROM sqlite_sequence WHERE name='TS_Zgloszenia'"},
             QString(),
             missing,
             missing},
            {"the bookings' counter below the highest ID",
             {"UPDATE sqlite_sequence SET seq=2 WHERE name='TS_Zgloszenia'"},
             QString(),
             below,
             below},
            {"the bookings' counter one below the highest ID",
             {"UPDATE sqlite_sequence SET seq=4 WHERE name='TS_Zgloszenia'"},
             QString(),
             oneBelow,
             oneBelow},
            // The booking comes in with its key; the client is found by its ID and stays.
            {"a booking keyed at the top of the program's keys",
             {"UPDATE TS_Zgloszenia SET IDUni='2147483647A' WHERE ID=1"},
             QString(),
             QString(),
             keyAtTheTop("TS_Zgloszenia"),
             "TS_Zgloszenia",
             "TS_Zgloszenia"},
            {"a client keyed at the top of the program's keys",
             {"UPDATE TS_Klienci SET IDUni='2147483647A' WHERE ID=1"},
             QString(),
             QString(),
             keyAtTheTop("TS_Klienci"),
             "TS_Klienci"},
            {"the bookings' counter at the top of the program's keys",
             {"UPDATE sqlite_sequence SET seq=2147483647 WHERE name='TS_Zgloszenia'"},
             QString(),
             QString(),
             QString(),
             "TS_Zgloszenia"},
            {"the bookings' counter at the engine's top",
             {"UPDATE sqlite_sequence SET seq=9223372036854775807 WHERE name='TS_Zgloszenia'"},
             top("9223372036854775807"),
             top("9223372036854775807"),
             top("9223372036854775807")},
            {"a column of the current version missing",
             {"rebuild TS_Zgloszenia: , Miejscowosc2 varchar (50) NULL => "},
             QString(),
             QString(),
             QString()},
            {"a table of the current version missing",
             {"DROP TABLE TS_Auta"},
             QString(),
             QStringLiteral("W pliku brak tabeli TS_Auta."),
             QString()},
            {"an index of the current version missing, a retired one there",
             {"DROP INDEX IX_Zgloszenia_NrZP",
              "CREATE INDEX IX_Klienci_Nazwisko ON TS_Klienci (Nazwisko)"},
             QString(),
             QString(),
             QString()},
        };
        // Amounts and rates entry would refuse: every command refuses the file, naming the row
        // as the windows show it, the value and the reason in the words of entry, and the window
        // in which it is mended; those at the limits of entry are taken. Every column of every
        // table that entry takes by a rule, each with a value refused; whole numbers past the
        // bound as real ones; a third decimal at 65 536 and above, up to the bound.
        const QString mended =
            QStringLiteral(" w programie, w którym plik utworzono, i utwórz plik ponownie.");
        const auto value = [&mended](const QString &co, const char *v, const QString &why,
                                     const QString &where) {
            return QStringLiteral("%1, wartość %2: %3. %4").arg(co, QLatin1String(v), why, where) +
                   mended;
        };
        const QString pastTheBound = QStringLiteral(
            "kwota przekracza 131072,00 - tak dużej kwoty baza danych nie przechowa dokładnie");
        const QString grosze = QStringLiteral("kwota może mieć najwyżej 2 miejsca po przecinku");
        const QString booking =
            QStringLiteral("Zgłoszenie z dnia 2020-03-01 (Kowalski Jan, Łódź - Wiedeń), KOSZT "
                           "TRANSPORTU [%1]");
        const QString region = QStringLiteral("Region \"Wiedeń\" (Austria), CENA [%1] przewozu %2");
        // The booking travels from Łódź to Vienna, whose country's currency is EU.
        const QString named =
            QStringLiteral("UPDATE TS_Zgloszenia SET Miejscowosc1='Łódź', Miejscowosc2='Wiedeń', "
                           "Kraj1=1, Kraj2=20 WHERE ID=1;UPDATE TS_Kraj SET Waluta='EU' WHERE ID=20");
        const QString fixBooking = QStringLiteral("Popraw kwotę w oknie zgłoszenia");
        const QString fixRegion = QStringLiteral("Popraw cenę w oknie regionów");
        struct Bad {
            const char *sql;   // the value as the statement writes it
            const char *shown; // as the message shows it
            bool pastTheBound;
        };
        const Bad bad[] = {
            {"999999.99", "999999,99", true},    {"200000", "200000", true},
            {"25.125", "25,125", false},         {"-131072.01", "-131072,01", true},
            {"65536.005", "65536,005", false},   {"100000.125", "100000,125", false},
            {"131071.995", "131071,995", false}, {"-262144", "-262144", true},
            {"131072.001", "131072,001", false},  {"-65536.015", "-65536,015", false},
        };
        struct Row {
            QString name;
            QStringList statements;
            QString reason;
        };
        QList<Row> values;
        const struct {
            const char *table;
            const char *column;
            int id;
            QString co;
        } money[] = {
            {"TS_Zgloszenia", "Koszt", 1, booking.arg("PLN")},
            {"TS_Zgloszenia", "KosztEU", 1, booking.arg("EU")},
            {"TS_Region", "Cena", 30, region.arg("PLN", "OSOBY")},
            {"TS_Region", "CenaEU", 30, region.arg("EU", "OSOBY")},
            {"TS_Region", "CenaP", 30, region.arg("PLN", "PACZKI")},
            {"TS_Region", "CenaEUP", 30, region.arg("EU", "PACZKI")},
            {"TS_Region", "CenaN", 30, region.arg("PLN", "NADBAGAŻU")},
            {"TS_Region", "CenaEUN", 30, region.arg("EU", "NADBAGAŻU")},
            {"TS_Region", "CenaZ", 30, region.arg("PLN", "ZWIERZĘCIA")},
            {"TS_Region", "CenaEUZ", 30, region.arg("EU", "ZWIERZĘCIA")},
        };
        int n = 0;
        for (const auto &m : money)
            for (int j = 0; j < 2; ++j, ++n) {
                const Bad &b = bad[size_t(n) % std::size(bad)];
                values.append(
                    {QStringLiteral("%1.%2 = %3").arg(QLatin1String(m.table),
                                                      QLatin1String(m.column),
                                                      QLatin1String(b.sql)),
                     named.split(QLatin1Char(';')) +
                         QStringList{QStringLiteral("UPDATE %1 SET %2=%3 WHERE ID=%4")
                                         .arg(QLatin1String(m.table), QLatin1String(m.column),
                                              QLatin1String(b.sql))
                                         .arg(m.id)},
                     value(m.co, b.shown, b.pastTheBound ? pastTheBound : grosze,
                           QLatin1String(m.table) == QLatin1String("TS_Region") ? fixRegion
                                                                                : fixBooking)});
            }
        const QString kurs = QStringLiteral("Wpisz kurs ponownie w oknie „Kurs walut”");
        values.append({QStringLiteral("a rate with seven decimals"),
                       {QStringLiteral("UPDATE TS_Ustawienia SET EU=4.1234567 WHERE ID=1")},
                       value(QStringLiteral("Kurs waluty EU"), "4,1234567",
                             QStringLiteral("Kurs waluty może mieć najwyżej 6 miejsc po przecinku"),
                             kurs)});
        values.append({QStringLiteral("a negative rate"),
                       {QStringLiteral("UPDATE TS_Ustawienia SET GBP=-6 WHERE ID=1")},
                       value(QStringLiteral("Kurs waluty GBP"), "-6",
                             QStringLiteral("Kurs waluty musi być większy od zera"),
                             kurs)});
        values.append({QStringLiteral("a rate of zero"),
                       {QStringLiteral("UPDATE TS_Ustawienia SET CHF=0 WHERE ID=1")},
                       value(QStringLiteral("Kurs waluty CHF"), "0",
                             QStringLiteral("Kurs waluty musi być większy od zera"),
                             kurs)});
        // A server's real column holds 19,35 as 19,350000381... and 65 536,06 as 65 536,0625:
        // whole grosze still.
        values.append(
            {QStringLiteral("amounts and rates at the limits of entry"),
             {QStringLiteral("UPDATE TS_Zgloszenia SET Koszt=-131072, KosztEU=19.350000381469727 "
                             "WHERE ID=1"),
              QStringLiteral("UPDATE TS_Region SET Cena=131072, CenaEU=0.01, CenaP=65536.0625, "
                             "CenaEUP=131071.9921875, CenaN=-65536.01, CenaEUN=131071.99, "
                             "CenaZ=100000.1328125, CenaEUZ=-131072 WHERE ID=30"),
              QStringLiteral("UPDATE TS_Ustawienia SET EU=4.123456, GBP=NULL, "
                             "CHF=4.300000190734863 WHERE ID=1")},
             QString()});
        for (const Row &v : std::as_const(values)) {
            // Named as the windows show the row: what the refusal says, without the way out.
            const QString named =
                v.reason.isEmpty() ? QString() : v.reason.chopped(mended.size()) + QLatin1Char('.');
            // The restore passes over the rows the main database has (the booking, the region)
            // and writes the archive's settings over its own.
            const bool settings = v.statements.join(' ').contains(QStringLiteral("TS_Ustawienia"));
            QTest::addRow("import, %s", qPrintable(v.name))
                << v.statements << Requirements::Database << QString() << named << QString();
            QTest::addRow("restore, %s", qPrintable(v.name))
                << v.statements << Requirements::Archive << QString()
                << (settings ? named : QString()) << QString();
            QTest::addRow("merge, %s", qPrintable(v.name))
                << v.statements << Requirements::Package << v.reason << QString() << QString();
        }
        for (const Case &c : cases) {
            QTest::addRow("import, %s", c.name) << c.statements << Requirements::Database
                                                << c.importReason << QString() << c.importFull;
            QTest::addRow("restore, %s", c.name) << c.statements << Requirements::Archive
                                                 << c.restoreReason << QString() << c.restoreFull;
            QTest::addRow("merge, %s", c.name)
                << c.statements << Requirements::Package << c.mergeReason << QString() << QString();
        }
    }
    void outsideFileAtItsLimits()
    {
        QFETCH(QStringList, statements);
        QFETCH(Requirements, requirements);
        QFETCH(QString, reason);
        QFETCH(QString, named);
        QFETCH(QString, noNewRow);
        takenOrRefused(statements, requirements, reason, named, noNewRow);
    }

private:
    // The file of the kind `requirements` names, changed by `statements`: checked by the one
    // check of every command, then given to the command itself, which refuses it with `reason`
    // and nothing changed, or (no reason) takes it, after which the main database lives a
    // normal life.
    // Where taken, `named` is the line of the message that names a row holding a value entry
    // would refuse, and `noNewRow` the table whose next new row the file leaves no number.
    void takenOrRefused(const QStringList &statements, Requirements requirements,
                        const QString &reason, const QString &named = QString(),
                        const QString &noNewRow = QString())
    {
        changed = changed || reason.isEmpty();
        QVERIFY(QDir().mkpath(env().path(QStringLiteral("inny"))));
        const QString path = env().path(QStringLiteral("inny/Kolvera.db"));
        QVERIFY(soundFileFor(requirements, path));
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
        runCommand(requirements, path);
        const QList<core::MessageRequest> &messages = fx->host().messages;
        QVERIFY(!messages.isEmpty());
        QCOMPARE(checksum(path), sum);
        if (!reason.isEmpty()) {
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages.first().icon, 16);
            // Every command names the reason the check found, in the same words.
            QVERIFY2(messages.first().text.endsWith(kCr + QStringLiteral("Opis błędu: ") + reason),
                     qPrintable(messages.first().text));
            QCOMPARE(everything(), before);
            QCOMPARE(QDir(env().dir()).entryList(QDir::Files), files);
            return;
        }
        const auto closing =
            std::find_if(messages.cbegin(), messages.cend(),
                         [](const core::MessageRequest &m) { return m.icon == 64; });
        QVERIFY(closing != messages.cend());
        const auto naming =
            std::find_if(closing, messages.cend(), [&named](const core::MessageRequest &m) {
                return !named.isEmpty() && m.icon == 48 && m.text.contains(kCr + named);
            });
        QVERIFY2((naming != messages.cend()) == !named.isEmpty(),
                 qPrintable(fx->host().messageTexts().join(QLatin1Char('\n'))));
        if (requirements == Requirements::Database)
            hasTheProgramsBuild();
        if (!noNewRow.isEmpty()) {
            QString blad;
            QCOMPARE(core::nadajNumeryKluczy(core::ConBaza(), noNewRow,
                                             core::literaInstalacji(core::ConBaza()), 1, &blad),
                     qint64(-1));
            return;
        }
        livesANormalLife(!named.isEmpty());
    }

    // The main database holds every table, column and index the program makes, and no index
    // it has retired.
    static void hasTheProgramsBuild()
    {
        QSqlDatabase db = core::ConBaza();
        for (int i = 0; i < core::kTableCount; ++i) {
            const QString table = core::schemaTables().at(i).name;
            QVERIFY2(core::TableExists(db, table), qPrintable(table));
            for (const core::ColumnDef &c : core::schemaColumns(i))
                QVERIFY2(core::FieldExists(db, table, c.name), qPrintable(table + "." + c.name));
        }
        for (const core::IndexDef &ix : core::schemaIndexes())
            QVERIFY2(value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='index' "
                                          "AND name=?"),
                           {ix.name})
                             .toInt()
                         == 1,
                     qPrintable(ix.name));
        for (const core::RetiredIndex &ix : core::retiredIndexes())
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name=?"),
                           {ix.name})
                         .toInt(),
                     0);
    }

private Q_SLOTS:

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
                             + QStringLiteral("Wskaż inny plik - Przerywam !") + kCr
                             + QStringLiteral("Opis błędu: Plik nie jest ukończony: jego zapis "
                                              "przerwano.")});
        QCOMPARE(everything(), before);
    }

    // A file with a write-ahead log beside it, held open by another program that wrote 50
    // bookings into the log: every command takes what the engine sees, the log's rows with it.
    void fileWithALiveLog_data()
    {
        QTest::addColumn<Requirements>("requirements");
        QTest::newRow("import") << Requirements::Database;
        QTest::newRow("restore") << Requirements::Archive;
        QTest::newRow("merge") << Requirements::Package;
    }
    void fileWithALiveLog()
    {
        QFETCH(Requirements, requirements);
        changed = true;
        QVERIFY(QDir().mkpath(env().path(QStringLiteral("inny"))));
        const QString path = env().path(QStringLiteral("inny/Kolvera.db"));
        QVERIFY(soundFileFor(requirements, path));
        {
            QSqlDatabase own = openOwn(kWlasny, path);
            QVERIFY(own.isOpen());
            QCOMPARE(value(QStringLiteral("PRAGMA journal_mode=WAL"), {}, own).toString(),
                     QStringLiteral("wal"));
            QVERIFY(sql(QStringLiteral("PRAGMA wal_autocheckpoint=0"), {}, own));
            for (int i = 1; i <= 50; ++i)
                QVERIFY(sql(QStringLiteral("INSERT INTO TS_Zgloszenia (IDP, Data, Ilosc, IDUni) "
                                           "VALUES (1, '2031-06-01', 1, ?)"),
                            {QString::number(1000 + i) + QStringLiteral("W")}, own));
        }
        QVERIFY(QFileInfo(path + QStringLiteral("-wal")).size() > 0);

        runCommand(requirements, path);
        QVERIFY(!fx->host().messages.isEmpty());
        QVERIFY2(fx->host().messages.last().icon == 64,
                 qPrintable(fx->host().messageTexts().join(QStringLiteral(" | "))));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia WHERE IDUni LIKE '1%W' "
                                      "AND Data='2031-06-01'"))
                     .toInt(),
                 50);
        core::closeConnection(kWlasny);
        livesANormalLife();
    }

    // A file the engine cannot read is refused as one that is not the program's database; the
    // password is named only where it may be the cause: an encrypted file that the program's
    // password does not open, or a plain file where the command takes only protected ones.
    void unreadableFile_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("damagedSchema");
        QTest::addColumn<Requirements>("requirements");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("pageSize"); // 0: the program's
        const QString unreadable = QStringLiteral(
            "Plik nie daje się odczytać jako baza danych programu (program nie zna jego budowy "
            "albo plik jest uszkodzony).");
        const QString otherPassword = QStringLiteral(
            "Plik nie jest bazą danych programu albo jest zabezpieczony innym hasłem.");
        const QString protectedOnly = QStringLiteral(
            "Plik nie jest bazą danych programu zabezpieczoną jego hasłem.");
        const QString plainForAPackage = QStringLiteral(
            "Plik nie jest zabezpieczony hasłem programu, a program zabezpiecza nim każdy taki "
            "plik.");
        const QString password = core::hasloBazy();
        QTest::newRow("plain, a table the engine cannot read, import")
            << QString() << true << Requirements::Database << plainForAPackage << 0;
        QTest::newRow("plain, a table the engine cannot read, restore")
            << QString() << true << Requirements::Archive << unreadable << 0;
        QTest::newRow("plain, a table the engine cannot read, merge")
            << QString() << true << Requirements::Package << plainForAPackage << 0;
        QTest::newRow("protected, a table the engine cannot read, import")
            << password << true << Requirements::Database << unreadable << 0;
        QTest::newRow("protected, a table the engine cannot read, restore")
            << password << true << Requirements::Archive << unreadable << 0;
        QTest::newRow("protected, a table the engine cannot read, merge")
            << password << true << Requirements::Package << unreadable << 0;
        QTest::newRow("another password, restore")
            << QStringLiteral("inne-haslo") << false << Requirements::Archive << otherPassword << 0;
        QTest::newRow("another password, merge")
            << QStringLiteral("inne-haslo") << false << Requirements::Package << protectedOnly << 0;
        // The program's password reads it, in pages the program does not write.
        for (const auto &[name, r] : {std::pair{"import", Requirements::Database},
                                      std::pair{"restore", Requirements::Archive},
                                      std::pair{"merge", Requirements::Package}})
            for (const int pages : {1024, 8192})
                QTest::addRow("protected, %d-byte pages, %s", pages, name)
                    << password << false << r
                    << QStringLiteral("Plik jest zabezpieczony hasłem programu, ale zapisany "
                                      "stronami po %1 bajtów, a program czyta tylko pliki o "
                                      "stronach po 4096 bajtów - nie daje się go odczytać jako "
                                      "bazy danych programu.")
                           .arg(pages)
                    << pages;
    }
    void unreadableFile()
    {
        QFETCH(QString, key);
        QFETCH(bool, damagedSchema);
        QFETCH(Requirements, requirements);
        QFETCH(QString, reason);
        QFETCH(int, pageSize);
        const QString path = env().path(QStringLiteral("nieczytelny.db"));
        QFile::remove(path);
        if (pageSize) {
            // Written by the engine itself: the program's connections write 4096-byte pages.
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                     SQLITE_OK);
            const QByteArray k = key.toUtf8();
            QCOMPARE(sqlite3_key(db, k.constData(), int(k.size())), SQLITE_OK);
            const QByteArray statements =
                QStringLiteral("PRAGMA cipher_compatibility = 3; PRAGMA cipher_page_size = %1; "
                               "CREATE TABLE TS_Kraj (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                               "Kraj varchar (50) NULL);")
                    .arg(pageSize)
                    .toUtf8();
            const int rc = sqlite3_exec(db, statements.constData(), nullptr, nullptr, nullptr);
            sqlite3_close(db);
            QCOMPARE(rc, SQLITE_OK);
        } else {
            QSqlDatabase own = openOwn(kWlasny, path, key, true);
            QVERIFY(own.isOpen());
            QVERIFY(sql(QStringLiteral("CREATE TABLE TS_Kraj (ID INTEGER PRIMARY KEY "
                                       "AUTOINCREMENT, Kraj varchar (50) NULL)"),
                        {}, own));
            // A table of a later engine's kind, which this one cannot read.
            if (damagedSchema)
                QVERIFY(sql(QStringLiteral("PRAGMA writable_schema=ON"), {}, own)
                        && sql(QStringLiteral("UPDATE sqlite_master SET sql='CREATE TABLE TS_Kraj "
                                              "(ID INTEGER PRIMARY KEY, Kraj TEXT) STRICT' WHERE "
                                              "name='TS_Kraj'"),
                               {}, own));
        }
        core::closeConnection(kWlasny);
        const WynikSprawdzenia s = otworzPlikZewnetrzny(kWlasny, path, requirementsOf(requirements));
        zamknijPlikZewnetrzny(kWlasny);
        QCOMPARE(s.blad, reason);
        QVERIFY(!s.ok);
    }

private:
    // The main database after a command took a file: the first booking saved after the file's
    // newest booking was deleted takes a number above it, 100 bookings saved on one date take
    // 100 places of the day, a deleted booking's ID is never given again, and an archive, a
    // package and its merge succeed.
    // `heldValue`: the database holds a value entry refuses, taken with the file: a package,
    // which leaves for another office, is refused for it until it is mended.
    void livesANormalLife(bool heldValue = false)
    {
        booking::ZapisWierszy z;
        z.idKlienta = 1;
        z.liczba = 1;
        z.kolumny = {{QStringLiteral("Data"), QStringLiteral("2031-05-05")},
                     {QStringLiteral("Ilosc"), 2},
                     {QStringLiteral("Miejscowosc2"), QStringLiteral("Kraków")}};
        // A letter of its own: the seed's keys do not follow the copy's new booking IDs.
        z.literaBazy = QStringLiteral("N");
        z.dzis = QStringLiteral("2031-05-04");
        // Before anything is added: the file's counter, raised or checked as it was taken,
        // alone keeps the deleted number from being given again.
        const int first = value(QStringLiteral("SELECT MAX(ID) FROM TS_Zgloszenia")).toInt();
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?"), {first}));
        QVector<int> ids;
        core::BladBazy b = booking::zapiszZgloszenia(core::ConBaza(), z, &ids);
        QVERIFY2(b.ok, qPrintable(b.opis));
        QCOMPARE(ids.size(), 1);
        QVERIFY2(ids.first() > first, qPrintable(QStringLiteral("%1 after %2").arg(ids.first()).arg(first)));

        z.liczba = 100;
        ids.clear();
        b = booking::zapiszZgloszenia(core::ConBaza(), z, &ids);
        QVERIFY2(b.ok, qPrintable(b.opis));
        QCOMPARE(ids.size(), 100);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(DISTINCT LpZ) FROM TS_Zgloszenia WHERE "
                                      "Data='2031-05-05' AND typeof(LpZ)='integer'"))
                     .toInt(),
                 101);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia WHERE "
                                      "typeof(Ilosc)='integer' AND Data='2031-05-05'"))
                     .toInt(),
                 101);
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
        if (heldValue) {
            QVERIFY(!buildCopyFile(package, BuildMode::Package).ok);
            return;
        }
        QVERIFY(build(package, BuildMode::Package));
        // As it comes back from another office that had its rows.
        QVERIFY(
            changeFile(package, {QStringLiteral("UPDATE TS_Ustawienia SET IDUni='C'")}, kWlasny));
        const WynikSprawdzenia s = otworzPlikZewnetrzny(kWlasny, package, wymaganiaPaczki());
        QVERIFY2(s.ok, qPrintable(s.blad));
        const WynikScalenia w = ScalPaczke(QSqlDatabase::database(kWlasny, false), core::ConBaza());
        zamknijPlikZewnetrzny(kWlasny);
        QVERIFY2(w.ok, qPrintable(w.blad));
    }
};

QTEST_MAIN(BudowaPlikuTest)
#include "tst_budowapliku.moc"
