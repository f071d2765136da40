#include "PlikiTestSupport.h"
#include "UstawieniaTestSupport.h"

#include "core/Liczniki.h"
#include "maintenance/MaintenanceState.h"
#include "maintenance/Odzyskaj.h"
#include "maintenance/Paczki.h"

#include <QPushButton>

#include <sqlcipher/sqlite3.h>

using namespace archivetest;
using namespace plikitest;
using namespace maintenance;

namespace
{

const QString kWlasny = QStringLiteral("test_wlasny");
const QChar kCr(13);

enum class Command { Restore, Import };

// Where a refused value of a client or a booking is mended, and the file made again.
const QString kPoprawKlienta = QStringLiteral(" Popraw dane w oknie klienta w programie, w którym "
                                              "plik utworzono, i utwórz plik ponownie.");
const QString kPoprawZgloszenie = QStringLiteral(" Popraw dane w oknie zgłoszenia w programie, w "
                                                 "którym plik utworzono, i utwórz plik ponownie.");

} // namespace

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Requirements)

// A file chosen for the restore or the import that is not what it should be: refused with its
// message before anything changes, and never written.
class PlikZewnetrznyTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ustawieniatest::Fixture> fx;

    TestEnvironment &env() { return fx->env; }

    // A sound file of the kind: an archive or a package of the seeded main database.
    QString soundFile(Command command)
    {
        const QString path = env().path(command == Command::Restore ? "Kopia.db" : "PaczkaDanych.db");
        if (!build(path, command == Command::Restore ? BuildMode::Archive : BuildMode::Package))
            return QString();
        // A package comes from another office: one bearing the main database's own letter is
        // refused.
        if (command != Command::Restore &&
            !change(path, QStringLiteral("UPDATE TS_Ustawienia SET IDUni='C'")))
            return QString();
        return path;
    }

    // Changes the file the test made, on a connection of its own: the statements in turn.
    static bool change(const QString &path, const QStringList &statements)
    {
        return changeFile(path, statements, kWlasny);
    }
    static bool change(const QString &path, const QString &statement)
    {
        return change(path, QStringList{statement});
    }

    // Makes the file of the case; returns its path.
    QString make(const QString &kind, Command command)
    {
        const QString path = soundFile(command);
        if (path.isEmpty())
            return QString();
        if (kind == QLatin1String("text file")) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return QString();
            f.write("To nie jest baza danych, tylko notatka.\n");
        } else if (kind == QLatin1String("truncated")) {
            QFile f(path);
            if (!f.open(QIODevice::ReadWrite) || !f.resize(f.size() * 2 / 3))
                return QString();
        } else if (kind == QLatin1String("another key")) {
            QFile::remove(path);
            {
                QSqlDatabase db = openOwn(kWlasny, path, QStringLiteral("InneHaslo"), true);
                if (!db.isOpen() || !core::CreateSchema(db))
                    return QString();
            }
            core::closeConnection(kWlasny);
        } else if (kind == QLatin1String("missing table")) {
            if (!change(path, QStringLiteral("DROP TABLE TS_Zgloszenia")))
                return QString();
        } else if (kind == QLatin1String("missing column")) {
            // The clients without their key, as an older program could have written them.
            if (!change(path, QStringLiteral("CREATE TABLE K2 AS SELECT ID, Nazwisko, IDK, IDR "
                                             "FROM TS_Klienci"))
                || !change(path, QStringLiteral("DROP TABLE TS_Klienci"))
                || !change(path, QStringLiteral("ALTER TABLE K2 RENAME TO TS_Klienci")))
                return QString();
        } else if (kind == QLatin1String("text in an integer column")) {
            if (!change(path, QStringLiteral("UPDATE TS_Zgloszenia SET IDP='dwa' WHERE ID=1")))
                return QString();
        } else if (kind == QLatin1String("fraction in an integer column")) {
            if (!change(path, QStringLiteral("UPDATE TS_Klienci SET Staly=1.5 WHERE ID=2")))
                return QString();
        } else if (kind == QLatin1String("text too long")) {
            if (!change(path, QStringLiteral("UPDATE TS_Klienci SET IDUni='1234567890123456A' "
                                             "WHERE ID=2")))
                return QString();
        } else if (kind == QLatin1String("view in place of a table")) {
            // The same rows, read through a view.
            if (!change(path, QStringLiteral("CREATE TABLE K2 AS SELECT * FROM TS_Klienci"))
                || !change(path, QStringLiteral("DROP TABLE TS_Klienci"))
                || !change(path, QStringLiteral("CREATE VIEW TS_Klienci AS SELECT * FROM K2")))
                return QString();
        } else if (kind == QLatin1String("trigger")) {
            if (!change(path, QStringLiteral("CREATE TRIGGER t AFTER UPDATE ON TS_Klienci BEGIN "
                                             "DELETE FROM TS_Zgloszenia; END")))
                return QString();
        } else if (kind == QLatin1String("blob in a text column")) {
            if (!change(path, QStringLiteral("UPDATE TS_Zgloszenia SET Data=X'00FF' WHERE ID=1")))
                return QString();
        }
        return path;
    }

private Q_SLOTS:
    void init()
    {
        fx = std::make_unique<ustawieniatest::Fixture>();
        resetMaintenanceState();
        QVERIFY(fx->otworzBaze());
        QVERIFY(seed(core::ConBaza()));
        // The mark of the seed's keys, as the saves that gave them would have left it.
        TestEnvironment::znakKluczyJakPoZapisach();
        QVERIFY(fx->wczytaj());
    }
    void cleanup()
    {
        core::closeConnection(kWlasny);
        resetMaintenanceState();
        fx.reset();
    }

    void refused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Command>("command");
        for (const char *kind :
             {"text file", "truncated", "another key", "missing table", "missing column",
              "text in an integer column", "fraction in an integer column", "text too long",
              "blob in a text column", "view in place of a table", "trigger"}) {
            // A value of another type is the office's own data to an archive: the restore
            // takes it (restoreTakesAValueOfAnotherType).
            if (!QByteArray(kind).contains("column"))
                QTest::addRow("restore, %s", kind) << QString::fromLatin1(kind) << Command::Restore;
            QTest::addRow("import, %s", kind) << QString::fromLatin1(kind) << Command::Import;
        }
    }

    // An archive holding a value of another type than its column's: the restore into a
    // database file takes it as it is, and lists it to be named afterwards; a package merged
    // is refused for it (refused).
    void restoreTakesAValueOfAnotherType_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("text in an integer column") << "text in an integer column"
                                                   << "TS_Zgloszenia"
                                                   << "IDP";
        QTest::newRow("fraction in an integer column") << "fraction in an integer column"
                                                       << "TS_Klienci"
                                                       << "Staly";
        QTest::newRow("blob in a text column") << "blob in a text column"
                                               << "TS_Zgloszenia"
                                               << "Data";
    }
    void restoreTakesAValueOfAnotherType()
    {
        QFETCH(QString, kind);
        QFETCH(QString, table);
        QFETCH(QString, column);
        const QString path = make(kind, Command::Restore);
        QVERIFY(!path.isEmpty());
        const WynikSprawdzenia s = otworzPlikZewnetrzny(kWlasny, path, wymaganiaArchiwum());
        zamknijPlikZewnetrzny(kWlasny);
        QVERIFY2(s.ok, qPrintable(s.blad));
        QCOMPARE(s.wartosci.size(), 1);
        QCOMPARE(s.wartosci.first().tabela, table);
        QCOMPARE(s.wartosci.first().kolumna, column);
        QVERIFY(!s.wartosci.first().typ.isEmpty());
    }
    void refused()
    {
        QFETCH(QString, kind);
        QFETCH(Command, command);
        const QString path = make(kind, command);
        QVERIFY(!path.isEmpty());
        // The reason the one check gives, which the command's message names.
        const WynikSprawdzenia s = otworzPlikZewnetrzny(
            kWlasny, path, command == Command::Restore ? wymaganiaArchiwum() : wymaganiaPaczki());
        zamknijPlikZewnetrzny(kWlasny);
        QVERIFY(!s.ok);
        QVERIFY(!s.blad.isEmpty());
        const QByteArray sum = checksum(path);
        const QStringList files = QDir(env().dir()).entryList(QDir::Files);
        const auto before = everything();
        UstawieniaForm &f = fx->otworz();
        fx->host().fileAnswers.enqueue(path);
        // Were a question asked, it would be answered "TAK".
        fx->host().answerYes();

        QTest::mouseClick(command == Command::Restore ? f.XPButton3 : f.XPButton9,
                          Qt::LeftButton);
        // A file refused for a value is what the command reads: what keeps it out is said.
        const QString first =
            s.wartosc ? (command == Command::Restore
                             ? QStringLiteral("Odzyskanie archiwum nie powiodło się - baza "
                                              "danych pozostała bez zmian.")
                             : QStringLiteral("Wczytanie paczki danych nie powiodło się - baza "
                                              "danych pozostała bez zmian."))
                      : (command == Command::Restore
                             ? QStringLiteral("Wskazany plik nie jest archiwym KolveraMap !")
                             : QStringLiteral("Wskazany plik nie jest paczką danych KolveraMap "
                                              "!")) +
                            kCr + QStringLiteral("Wskaż inny plik - Przerywam !");
        QCOMPARE(fx->host().messageTexts(),
                 QStringList{first + kCr + QStringLiteral("Opis błędu: ") + s.blad});
        QCOMPARE(fx->host().messages.first().icon, 16);
        QCOMPARE(fx->host().messages.first().alignment, 2);
        QCOMPARE(everything(), before);
        QCOMPARE(checksum(path), sum);
        QCOMPARE(QDir(env().dir()).entryList(QDir::Files), files);
        QVERIFY(f.isEnabled());
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("ConKopia")));
    }

    // A file with several faults is refused for the first in the check's order, whichever of
    // them is found first: the engine's check of the whole file, then the file's build, then
    // the tables in the schema's order, in each its key, its values and its keys IDUni.
    void refusedForTheFirstFaultInOrder_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<Requirements>("requirements");
        QTest::addColumn<QString>("reason");
        const QString lastTable = QStringLiteral("UPDATE TS_Auto_Kierowca SET IDA='trzy'");
        const QString bookings = QStringLiteral("UPDATE TS_Zgloszenia SET IDP='dwa' WHERE ID=3");
        const QString clients = QStringLiteral("UPDATE TS_Klienci SET Staly=1.5 WHERE ID=2");
        // Pages of an index that the file no longer names: only the engine's check reads them.
        const QStringList damaged{
            QStringLiteral("PRAGMA writable_schema=ON"),
            QStringLiteral("DELETE FROM sqlite_master WHERE name='IX_Zgloszenia_Data'")};
        const QString damagedReason = QStringLiteral(
            "Plik jest uszkodzony (nie przeszedł kontroli spójności bazy danych).");
        const QString clientsReason =
            QStringLiteral("Klient Nowak (Łódź), pole Staly, wartość 1,5: wartość niezgodna z "
                           "typem kolumny (liczba całkowita).") +
            kPoprawKlienta;
        const QString bookingsReason =
            QStringLiteral("Zgłoszenie z dnia 2020-03-15, pole IDP, wartość „dwa”: wartość "
                           "niezgodna z typem kolumny (liczba całkowita).") +
            kPoprawZgloszenie;
        const std::pair<const char *, Requirements> every[] = {
            {"archive", Requirements::Archive},
            {"package", Requirements::Package},
            {"main database", Requirements::Database}};
        for (const auto &[name, r] : every) {
            QTest::addRow("%s: damaged, a value in the last table", name)
                << QStringList{lastTable, bookings} + damaged << r << damagedReason;
            QTest::addRow("%s: damaged, a trigger", name)
                << QStringList{QStringLiteral("CREATE TRIGGER t AFTER UPDATE ON TS_Klienci "
                                              "BEGIN SELECT 1; END")}
                       + damaged
                << r << damagedReason;
            QTest::addRow("%s: a trigger, values", name)
                << QStringList{QStringLiteral("CREATE TRIGGER t AFTER UPDATE ON TS_Klienci "
                                              "BEGIN SELECT 1; END"),
                               clients, bookings}
                << r << QStringLiteral("W pliku jest wyzwalacz t: program nie przyjmuje pliku "
                                       "z wyzwalaczami.");
            // An archive and a main database take values of another type (listed, not
            // refused): a later fault refuses them.
            const bool wartosciPrzyjete = r != Requirements::Package;
            if (!wartosciPrzyjete)
                QTest::addRow("%s: values of three tables", name)
                    << QStringList{lastTable, bookings, clients} << r << clientsReason;
            QTest::addRow("%s: a value, a later table missing", name)
                << QStringList{clients, QStringLiteral("DROP TABLE TS_Zgloszenia")} << r
                << (wartosciPrzyjete ? QStringLiteral("W pliku brak tabeli TS_Zgloszenia.")
                                     : clientsReason);
            QTest::addRow("%s: a table missing, a later value", name)
                << QStringList{QStringLiteral("DROP TABLE TS_Klienci"), bookings} << r
                << QStringLiteral("W pliku brak tabeli TS_Klienci.");
        }
        const QString sharedClientKey =
            QStringLiteral("UPDATE TS_Klienci SET IDUni='1A' WHERE ID IN (1, 2)");
        const QString sharedBookingKey = QStringLiteral("UPDATE TS_Zgloszenia SET IDUni='5A'");
        // The last two check the keys IDUni of clients and bookings.
        for (const auto &[name, r] : {every[1], every[2]}) {
            QTest::addRow("%s: a shared key, a later value", name)
                << QStringList{sharedClientKey, bookings} << r
                << QStringLiteral("Tabela TS_Klienci: 2 wiersze z powtórzonym kluczem IDUni.");
            QTest::addRow("%s: a value, a shared key of its table", name)
                << QStringList{sharedBookingKey, bookings} << r
                << (r == Requirements::Package
                        ? bookingsReason
                        : QStringLiteral("Tabela TS_Zgloszenia: 5 wierszy z powtórzonym kluczem "
                                         "IDUni."));
        }
        // The restore knows clients by their IDs, bookings by their keys.
        QTest::newRow("archive: shared client keys are no fault of an archive")
            << QStringList{sharedClientKey, QStringLiteral("DROP TABLE TS_Ulubione")}
            << Requirements::Archive << QStringLiteral("W pliku brak tabeli TS_Ulubione.");
    }
    void refusedForTheFirstFaultInOrder()
    {
        QFETCH(QStringList, statements);
        QFETCH(Requirements, requirements);
        QFETCH(QString, reason);
        const QString archive = soundFile(Command::Restore);
        QVERIFY(!archive.isEmpty());
        QVERIFY(change(archive, statements));
        const QStringList files = QDir(env().dir()).entryList(QDir::Files);

        const WynikSprawdzenia s =
            otworzPlikZewnetrzny(kWlasny, archive, requirementsOf(requirements));

        QCOMPARE(s.blad, reason);
        QVERIFY(!s.ok);
        QVERIFY(!QSqlDatabase::contains(kWlasny));
        QCOMPARE(QDir(env().dir()).entryList(QDir::Files), files);
    }

    // A file in write-ahead mode is read with what its log holds, by every connection of the
    // check, and its folder is left as the check found it: the engine's log and index go when
    // the check made them, and stay while another program's connection keeps them.
    void writeAheadFileReadWithItsLog_data()
    {
        QTest::addColumn<bool>("writerOpen");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("reason");
        const QString value = QStringLiteral("UPDATE TS_Zgloszenia SET IDP='dwa' WHERE ID=3");
        const QString valueReason =
            QStringLiteral("Zgłoszenie z dnia 2020-03-15, pole IDP, wartość „dwa”: wartość "
                           "niezgodna z typem kolumny (liczba całkowita).") +
            kPoprawZgloszenie;
        const QString harmless =
            QStringLiteral("UPDATE TS_Klienci SET Nazwisko='Nowakowa' WHERE ID=2");
        QTest::newRow("log written through, sound") << false << harmless << QString();
        QTest::newRow("log written through, a value") << false << value << valueReason;
        QTest::newRow("log still held, sound") << true << harmless << QString();
        QTest::newRow("log still held, a value") << true << value << valueReason;
    }
    void writeAheadFileReadWithItsLog()
    {
        QFETCH(bool, writerOpen);
        QFETCH(QString, statement);
        QFETCH(QString, reason);
        const QString archive = soundFile(Command::Restore);
        QVERIFY(!archive.isEmpty());
        const QString writer = QStringLiteral("test_pisarz");
        {
            QSqlDatabase db = openOwn(writer, archive);
            QVERIFY(db.isOpen());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
            QVERIFY(q.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0")));
            QVERIFY(sql(statement, {}, db));
        }
        if (!writerOpen)
            core::closeConnection(writer);
        QCOMPARE(QFileInfo::exists(archive + QStringLiteral("-wal")), writerOpen);
        const QStringList files = QDir(env().dir()).entryList(QDir::Files);

        // Weighed as a package is, which refuses any value that does not fit; the restore
        // lists the same value from the log.
        const WynikSprawdzenia s = otworzPlikZewnetrzny(kWlasny, archive, wymaganiaPaczki());
        zamknijPlikZewnetrzny(kWlasny);
        const WynikSprawdzenia r = otworzPlikZewnetrzny(kWlasny, archive, wymaganiaArchiwum());
        zamknijPlikZewnetrzny(kWlasny);

        QCOMPARE(s.blad, reason);
        QCOMPARE(s.ok, reason.isEmpty());
        QVERIFY(r.ok);
        QCOMPARE(r.wartosci.size(), reason.isEmpty() ? 0 : 1);
        QCOMPARE(QDir(env().dir()).entryList(QDir::Files), files);
        core::closeConnection(writer);
    }

    // An empty log beside the file, as a program that closed it may leave: the check reads the
    // file and leaves the folder as it found it, the log as it was and no index beside it.
    void emptyLogBesideTheFile_data()
    {
        QTest::addColumn<bool>("writeAhead");
        QTest::addColumn<Requirements>("requirements");
        for (const auto &[name, r] : {std::pair{"archive", Requirements::Archive},
                                      std::pair{"package", Requirements::Package},
                                      std::pair{"main database", Requirements::Database}}) {
            QTest::addRow("file in write-ahead mode, %s", name) << true << r;
            QTest::addRow("file with its journal, %s", name) << false << r;
        }
    }
    void emptyLogBesideTheFile()
    {
        QFETCH(bool, writeAhead);
        QFETCH(Requirements, requirements);
        const QString path = soundFile(Command::Restore);
        QVERIFY(!path.isEmpty());
        if (writeAhead) {
            QVERIFY(change(path, QStringLiteral("PRAGMA journal_mode=WAL")));
            QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
        }
        {
            QFile log(path + QStringLiteral("-wal"));
            QVERIFY(log.open(QIODevice::WriteOnly));
        }
        const QStringList files = QDir(env().dir()).entryList(QDir::Files);

        const WynikSprawdzenia s = otworzPlikZewnetrzny(kWlasny, path, requirementsOf(requirements));
        zamknijPlikZewnetrzny(kWlasny);

        QVERIFY2(s.ok, qPrintable(s.blad));
        QCOMPARE(QDir(env().dir()).entryList(QDir::Files), files);
        QCOMPARE(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
    }

    // A file the engine would not open, refused for what the engine and the folder show of it:
    // a log beside it that cannot be read in its folder (one the program may not write, which
    // every user of the machine but its administrator meets) is said as such, with the way out;
    // a log is no reason where the engine failed for another.
    void reasonOfAnUnreadableFile_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("log");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("plainToo");
        QTest::addColumn<QString>("reason");
        const QString logHere = QStringLiteral(
            "Dziennik zapisu pliku (plik obok niego z końcówką -wal) nie daje się odczytać w tym "
            "folderze: program nie może w nim zapisać pliku, którego odczyt dziennika wymaga. "
            "Plik może być poprawny - skopiuj go razem z plikami obok niego do folderu z prawem "
            "zapisu i wskaż kopię.");
        const QString unreadable = QStringLiteral(
            "Plik nie daje się odczytać jako baza danych programu (program nie zna jego budowy "
            "albo plik jest uszkodzony).");
        const QString otherPassword = QStringLiteral(
            "Plik nie jest bazą danych programu albo jest zabezpieczony innym hasłem.");
        const QString protectedOnly =
            QStringLiteral("Plik nie jest bazą danych programu zabezpieczoną jego hasłem.");
        const QString plainForAPackage = QStringLiteral(
            "Plik nie jest zabezpieczony hasłem programu, a program zabezpiecza nim każdy taki "
            "plik.");
        QTest::newRow("protected, log, cannot open")
            << false << SQLITE_CANTOPEN << true << 0 << false << logHere;
        QTest::newRow("plain, log, cannot open")
            << true << SQLITE_CANTOPEN << true << 0 << true << logHere;
        QTest::newRow("protected, log, cannot be recovered read-only")
            << false << SQLITE_READONLY_RECOVERY << true << 0 << true << logHere;
        QTest::newRow("protected, no log, cannot open")
            << false << SQLITE_CANTOPEN << false << 0 << true << unreadable;
        QTest::newRow("protected, log, damaged")
            << false << SQLITE_CORRUPT << true << 0 << true << unreadable;
        QTest::newRow("protected, log, another password")
            << false << SQLITE_NOTADB << true << 0 << true << otherPassword;
        QTest::newRow("protected, another password, protected only")
            << false << SQLITE_NOTADB << false << 0 << false << protectedOnly;
        QTest::newRow("plain, log, protected only")
            << true << SQLITE_CANTOPEN << true << 0 << false << plainForAPackage;
        QTest::newRow("protected, 2048-byte pages")
            << false << SQLITE_NOTADB << false << 2048 << true
            << QStringLiteral("Plik jest zabezpieczony hasłem programu, ale zapisany stronami po "
                              "2048 bajtów, a program czyta tylko pliki o stronach po 4096 "
                              "bajtów - nie daje się go odczytać jako bazy danych programu.");
    }
    void reasonOfAnUnreadableFile()
    {
        QFETCH(bool, plain);
        QFETCH(int, code);
        QFETCH(bool, log);
        QFETCH(int, pages);
        QFETCH(bool, plainToo);
        QFETCH(QString, reason);
        OdczytPliku o;
        o.jawny = plain;
        o.kodSilnika = code;
        o.dziennik = log;
        o.stronyHasla = pages;
        QCOMPARE(powodNieczytelnosci(o, plainToo), reason);
    }

    // A sound file in write-ahead mode is taken, and its folder is left as it was: the
    // engine's log and index, made while the file is read, go with the reading.
    void writeAheadFileLeavesItsFolderAsItWas_data()
    {
        QTest::addColumn<Command>("command");
        QTest::newRow("restore") << Command::Restore;
        QTest::newRow("import") << Command::Import;
    }
    void writeAheadFileLeavesItsFolderAsItWas()
    {
        QFETCH(Command, command);
        const QString path = soundFile(command);
        QVERIFY(!path.isEmpty());
        {
            QSqlDatabase db = openOwn(kWlasny, path);
            QVERIFY(db.isOpen());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
        }
        core::closeConnection(kWlasny);
        QStringList files = QDir(env().dir()).entryList(QDir::Files);
        files.removeAll(QFileInfo(core::plikZnakowKluczy()).fileName());
        UstawieniaForm &f = fx->otworz();
        fx->host().fileAnswers.enqueue(path);
        fx->host().answerYes();

        QTest::mouseClick(command == Command::Restore ? f.XPButton3 : f.XPButton9,
                          Qt::LeftButton);

        QCOMPARE(fx->host().messageTexts().last(),
                 command == Command::Restore
                     ? QStringLiteral("Import danych zakończony.")
                     : QStringLiteral("Wczytano paczkę danych.") + kCr
                           + QStringLiteral("Liczba przeniesionych wyjazdów ")
                           + fx->host().messageTexts().last().section(QChar(' '), -1));
        // The folder as it was, but for the mark of the keys given, kept beside the program.
        QStringList after = QDir(env().dir()).entryList(QDir::Files);
        after.removeAll(QFileInfo(core::plikZnakowKluczy()).fileName());
        QCOMPARE(after, files);
    }

    // Each value at the limits of what its column holds, as the archive's check weighs it: the
    // first value of a row that does not fit is named with its column, the others pass.
    void valuesAtTheLimitsOfTheirColumns_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("reason");
        const auto klienci = [](const char *column, const QString &value, const char *kind,
                                const QString &client = QStringLiteral("Nowak")) {
            return QStringLiteral("Klient %1 (Łódź), pole %2, wartość %3: wartość niezgodna z "
                                  "typem kolumny (%4).")
                       .arg(client, QLatin1String(column), value, QString::fromUtf8(kind)) +
                   kPoprawKlienta;
        };
        QTest::newRow("small integers at their limits")
            << "UPDATE TS_Klienci SET NrLP=32767, Staly=-32768 WHERE ID=2" << QString();
        QTest::newRow("small integer above") << "UPDATE TS_Klienci SET Staly=32768 WHERE ID=2"
                                             << klienci("Staly", "32768", "liczba całkowita");
        QTest::newRow("small integer below") << "UPDATE TS_Klienci SET NrLP=-32769 WHERE ID=2"
                                             << klienci("NrLP", "-32769", "liczba całkowita");
        QTest::newRow("integers at their limits")
            << "UPDATE TS_Klienci SET IDK=2147483647, IDR=-2147483648 WHERE ID=2" << QString();
        QTest::newRow("integer above") << "UPDATE TS_Klienci SET IDR=2147483648 WHERE ID=2"
                                       << klienci("IDR", "2147483648", "liczba całkowita");
        QTest::newRow("numbers whole and fractional")
            << "UPDATE TS_Ustawienia SET CenaP=3, CenaPP=2.5" << QString();
        QTest::newRow("text in a number column")
            << "UPDATE TS_Ustawienia SET CenaPP='2,5 zł' WHERE ID=1"
            << "Ustawienia programu, pole CenaPP, wartość „2,5 zł”: wartość niezgodna z typem "
               "kolumny (liczba). Popraw dane w oknie „Ustawienia programu” w programie, w którym "
               "plik utworzono, i utwórz plik ponownie.";
        QTest::newRow("limit counted in characters, not bytes")
            << "UPDATE TS_Klienci SET Nazwisko=replace(printf('%.50c', 'x'), 'x', 'ż') WHERE ID=2"
            << QString();
        QTest::newRow("one character too many")
            << "UPDATE TS_Klienci SET Nazwisko=replace(printf('%.51c', 'x'), 'x', 'ż') WHERE ID=2"
            << klienci("Nazwisko",
                       QStringLiteral("„%1…” (51 znaków)").arg(QString(40, QChar(0x17C))),
                       "tekst do 50 znaków", QString(40, QChar(0x17C)) + QStringLiteral("…"));
        QTest::newRow("characters counted up to a NUL, as the engine's length()")
            << "UPDATE TS_Klienci SET Kod='ab' || char(0) || '0123456789' WHERE ID=2" << QString();
        QTest::newRow("bytes in a text column") << "UPDATE TS_Klienci SET Uwagi=X'35' WHERE ID=2"
                                                << klienci("Uwagi", "(dane binarne)", "tekst");
        QTest::newRow("empty values fit every column")
            << "UPDATE TS_Klienci SET Nazwisko=NULL, NrLP=NULL, IDK=NULL, Uwagi=NULL WHERE ID=2"
            << QString();
        QTest::newRow("the row's first column that does not fit")
            << "UPDATE TS_Klienci SET IDUni='1234567890123456', Imie=X'41' WHERE ID=2"
            << klienci("Imie", "(dane binarne)", "tekst do 50 znaków", QStringLiteral("Nowak A"));
    }
    void valuesAtTheLimitsOfTheirColumns()
    {
        QFETCH(QString, statement);
        QFETCH(QString, reason);
        const QString archive = soundFile(Command::Restore);
        QVERIFY(!archive.isEmpty());
        QVERIFY(change(archive, statement));

        // Weighed as a package is, which refuses the first value that does not fit; the
        // restore takes the archive and lists it.
        const WynikSprawdzenia s = otworzPlikZewnetrzny(kWlasny, archive, wymaganiaPaczki());
        core::closeConnection(kWlasny);
        const WynikSprawdzenia r = otworzPlikZewnetrzny(kWlasny, archive, wymaganiaArchiwum());
        core::closeConnection(kWlasny);

        QCOMPARE(s.blad, reason);
        QCOMPARE(s.ok, reason.isEmpty());
        QVERIFY(r.ok);
        QCOMPARE(r.wartosci.isEmpty(), reason.isEmpty());
    }

    // An archive may be a plain file without the database password; a package may not.
    void plainFileIsAnArchiveButNoPackage()
    {
        const QString archive = soundFile(Command::Restore);
        const QString plain = env().path(QStringLiteral("bez_hasla.db"));
        {
            // Created as needed: the attached plain file is new.
            QSqlDatabase src = openOwn(kWlasny, archive, core::hasloBazy(), true);
            QSqlQuery q(src);
            // The engine's own export of the archive into a plain file.
            QVERIFY2(q.exec(QStringLiteral("ATTACH DATABASE '%1' AS plain KEY ''").arg(plain)),
                     qPrintable(q.lastError().text()));
            QVERIFY(q.exec(QStringLiteral("SELECT sqlcipher_export('plain')")));
            QVERIFY(q.exec(QStringLiteral("DETACH DATABASE plain")));
        }
        core::closeConnection(kWlasny);

        const WynikSprawdzenia asArchive =
            otworzPlikZewnetrzny(kWlasny, plain, wymaganiaArchiwum());
        QVERIFY2(asArchive.ok, qPrintable(asArchive.blad));
        core::closeConnection(kWlasny);
        QVERIFY(!otworzPlikZewnetrzny(kWlasny, plain, wymaganiaPaczki()).ok);
        QVERIFY(!QSqlDatabase::contains(kWlasny));
    }

    // A sound archive with a column that the program does not make: refused, with the column
    // named, and nothing of it restored.
    void unknownColumnIsRefused()
    {
        const QString archive = soundFile(Command::Restore);
        QVERIFY(change(archive, QStringLiteral("ALTER TABLE TS_Klienci ADD Obcy varchar(5)")));
        QVERIFY(change(archive, QStringLiteral("UPDATE TS_Klienci SET Obcy='x'")));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci WHERE ID=4")));
        const auto before = everything();
        const WynikSprawdzenia s = otworzPlikZewnetrzny(kWlasny, archive, wymaganiaArchiwum());
        QVERIFY(!s.ok);
        QCOMPARE(s.blad, QStringLiteral("Tabela TS_Klienci: kolumna Obcy, której program nie "
                                        "tworzy."));
        QVERIFY(!QSqlDatabase::contains(kWlasny));
        QCOMPARE(everything(), before);
    }
};

QTEST_MAIN(PlikZewnetrznyTest)
#include "tst_plikzewnetrzny.moc"
