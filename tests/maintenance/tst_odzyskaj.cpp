#include "PlikiTestSupport.h"
#include "UstawieniaTestSupport.h"

#include "core/Clock.h"
#include "core/HasloForm.h"
#include "core/Liczniki.h"
#include "dictionaries/KwotaObca.h"
#include "maintenance/MaintenanceState.h"
#include "maintenance/Odzyskaj.h"
#include "maintenance/PlikBazy.h"
#include "maintenance/Scalanie.h"

#include <QLabel>
#include <QPushButton>

using namespace archivetest;
using namespace plikitest;
using namespace maintenance;

namespace
{

const QString kArchiwum = QStringLiteral("test_archiwum");
const QChar kCr(13);
const QString kWlasny = QStringLiteral("test_wlasny");

// The seed, and a client in Austria whose booking runs there with vehicle 7 and driver 50.
bool seedMore(QSqlDatabase db)
{
    return seed(db)
           && sql(QStringLiteral("UPDATE TS_Klienci SET IDK=20, IDR=30 WHERE ID=4"), {}, db)
           && put(core::ConBaza(), "TS_Zgloszenia",
                  {"ID", "IDP", "IDK", "Co", "Data", "Kraj1", "Rejon1", "Kraj2", "Rejon2", "A1",
                   "A2", "Uwagi", "IDUni"},
                  {14, 4, 50, "O", "2020-04-05", 20, 30, 20, 30, 7, 3, "do Wiednia", "14A"});
}

WynikOdzyskania restore(const QString &path,
                        const std::function<void(const QVariant &)> &pokazId = {})
{
    const WynikSprawdzenia s = otworzPlikZewnetrzny(kArchiwum, path, wymaganiaArchiwum());
    if (!s.ok) {
        qWarning("archive refused: %s", qPrintable(s.blad));
        return {};
    }
    WynikOdzyskania w =
        odzyskajArchiwum(QSqlDatabase::database(kArchiwum, false), core::ConBaza(), pokazId);
    core::closeConnection(kArchiwum);
    return w;
}

qint64 idOf(const QString &table, const QString &key)
{
    return value(QStringLiteral("SELECT ID FROM %1 WHERE IDUni=?").arg(table), {key}).toLongLong();
}

// --- Numbers to the last digit ---

// The numbers the restored rows carry: amounts of 10,000 zł and more with their grosze, a grosz
// either side of nought, past the bound a 4-byte real holds to the grosz; coordinates to the
// seven decimals a map gives, negative ones and those at the edges of the globe; exchange rates
// to the millionth up to a milliard. The largest number each column holds is added by engine.
const QList<double> kKwoty = {0.0,       0.01,      -0.01,      10000.0,     12345.67,   99999.99,
                              131071.99, 999999.99, 1234567.89, -1234567.89, 21474836.47};
const QList<double> kWspolrzedne = {52.2296756, 21.0122287, -33.8688197,  151.2092955,
                                    -0.1275862, 0.0,        -179.9999999, 89.9999999,
                                    0.0000001,  17.0385,    -77.0368707,  38.8976763};
const QList<double> kKursy = {4.273001, 1234.567891, 999999999.999999, 0.000001, 16.000001};

// The booking columns of numbers, each with the list it takes its values from.
const QStringList kLiczbyZgloszenia = {"Koszt", "KosztEU", "Lx1", "Ly1", "Lx2", "Ly2"};
const QStringList kLiczbyRegionu = {"Cena",  "CenaEU",  "CenaP", "CenaEUP",
                                    "CenaN", "CenaEUN", "CenaZ", "CenaEUZ"};
const QStringList kLiczbyUstawien = {"MasaP",   "CenaP",  "CenaPP", "CenaB",  "CenaZ",  "CenaPE",
                                     "CenaPPE", "CenaBE", "CenaZE", "KursEU", "KursFB", "LxP",
                                     "LyP",     "EU",     "GBP",    "CHF"};

QString liczba(double d)
{
    return QString::number(d, 'g', 17);
}

// Whether the schema makes `kolumna` of `tabela` a 4-byte real on a server.
bool czteroBajtowa(const QString &tabela, const QString &kolumna)
{
    for (const core::ColumnDef &c : core::schemaColumns(core::schemaIndexOf(tabela))) {
        if (c.name.compare(kolumna, Qt::CaseInsensitive) == 0)
            return c.type == core::ColumnType::Real;
    }
    return false;
}

// The numbers of `kolumny` of every row of `tabela` by the row's `klucz` (an expression), each
// as the column keeps it: a file's 8-byte number as it is, a server's number widened to 8 bytes
// on the server and sent as its shortest exact text; to 17 significant digits, "NULL" for none,
// a value of another kind with its kind.
QMap<QString, QStringList> liczby(QSqlDatabase db, const QString &tabela, const QString &klucz,
                                  const QStringList &kolumny)
{
    const bool serwer = core::dialectOf(db) != core::Dialect::SQLite;
    QStringList wyrazenia{klucz};
    for (const QString &k : kolumny)
        wyrazenia
            << (serwer ? QStringLiteral("CAST(CAST(%1 AS double precision) AS varchar(40))").arg(k)
                       : k);
    QMap<QString, QStringList> wynik;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(
            QStringLiteral("SELECT %1 FROM %2").arg(wyrazenia.join(QLatin1Char(',')), tabela))) {
        qWarning("%s: %s", qPrintable(tabela), qPrintable(q.lastError().text()));
        return wynik;
    }
    while (q.next()) {
        QStringList w;
        for (int i = 1; i <= kolumny.size(); ++i) {
            const QVariant v = q.value(i);
            bool ok = !v.isNull();
            const double d = serwer ? v.toString().toDouble(&ok) : v.toDouble();
            if (v.isNull())
                w << QStringLiteral("NULL");
            else if (ok && (serwer || v.metaType().id() == QMetaType::Double))
                w << liczba(d);
            else
                w << QStringLiteral("%1 (%2)").arg(v.toString(), QString::fromLatin1(v.typeName()));
        }
        wynik.insert(q.value(0).toString(), w);
    }
    return wynik;
}

// What a server's 4-byte column keeps of each number of `wiersze` (one of `liczby`, columns
// `kolumny` of `tabela`): the number rounded to 4 bytes, as a save binding it stores it; the
// other columns and a file's as they are.
QMap<QString, QStringList> jakZapisane(QMap<QString, QStringList> wiersze, const QString &tabela,
                                       const QStringList &kolumny, bool serwer)
{
    for (QStringList &w : wiersze) {
        for (int i = 0; i < kolumny.size(); ++i) {
            bool ok = false;
            const double d = w.at(i).toDouble(&ok);
            if (ok && serwer && czteroBajtowa(tabela, kolumny.at(i)))
                w[i] = liczba(double(float(d)));
        }
    }
    return wiersze;
}

} // namespace

class OdzyskajTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ustawieniatest::Fixture> fx;
    QString archive;

    TestEnvironment &env() { return fx->env; }

    // The seeded main database and its archive copy, built by the program's builder.
    void seededWithArchive()
    {
        QVERIFY(fx->otworzBaze());
        QVERIFY(seedMore(core::ConBaza()));
        TestEnvironment::znakKluczyJakPoZapisach();
        archive = env().path(QStringLiteral("Kopia_Kolvera_2020_04_06.db"));
        QVERIFY(build(archive, BuildMode::Archive));
    }

    // Changes the test's archive file as an older or a foreign program could have written it.
    void changeArchive(const QString &statement)
    {
        {
            QSqlDatabase db = openOwn(kWlasny, archive);
            QVERIFY(db.isOpen());
            QVERIFY(sql(statement, {}, db));
        }
        core::closeConnection(kWlasny);
    }

private Q_SLOTS:
    void init()
    {
        fx = std::make_unique<ustawieniatest::Fixture>();
        resetMaintenanceState();
    }
    void cleanup()
    {
        core::closeConnection(kArchiwum);
        core::closeConnection(kWlasny);
        resetMaintenanceState();
        core::setClock({});
        fx.reset();
    }

    // The database unchanged since its archive (bookings with gaps in their IDs, which the
    // archive renumbers 1 to 6): nothing is added, the settings take the archive's values
    // except the schema version, and a Null never overwrites.
    void unchangedDatabaseOnlyTakesTheSettings()
    {
        seededWithArchive();
        changeArchive(QStringLiteral("UPDATE TS_Ustawienia SET Wersja='00000001'"));
        const QString wersja = value(QStringLiteral("SELECT Wersja FROM TS_Ustawienia")).toString();
        QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET Ng1='zmieniony', EU=9.5")));
        QVERIFY(core::ustawHasloOpcji(QStringLiteral("glowne")));
        const auto before = everything();
        RecordingProgress progress;
        core::state().postep = &progress;
        QStringList shown;

        const WynikOdzyskania w =
            restore(archive, [&](const QVariant &id) { shown << id.toString(); });
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(w.dodane, 0);
        QVERIFY(shown.isEmpty());
        const auto after = everything();
        for (const QString &table : before.keys()) {
            if (table != QLatin1String("TS_Ustawienia"))
                QCOMPARE(after.value(table), before.value(table));
        }
        QCOMPARE(value(QStringLiteral("SELECT Ng1 FROM TS_Ustawienia")).toString(),
                 QStringLiteral("Etap 1 - wyjazd z Polski"));
        QCOMPARE(value(QStringLiteral("SELECT EU FROM TS_Ustawienia")).toDouble(), 4.0);
        QCOMPARE(value(QStringLiteral("SELECT Wersja FROM TS_Ustawienia")).toString(), wersja);
        // The archive had no options password: the one set since stays.
        QVERIFY(core::zgodneHaslo(
            QStringLiteral("glowne"),
            value(QStringLiteral("SELECT HasloHash FROM TS_Ustawienia")).toString()));
        QCOMPARE(progress.values, (QList<int>{12, 25, 38, 50, 62, 75, 88, 100}));
        QCOMPARE(progress.events.last(), QStringLiteral("hide"));
    }

    // A client deleted with his bookings comes back under a new ID, and so do his bookings,
    // pointing to him; nothing else is added.
    void deletedClientComesBackWithHisBookings()
    {
        seededWithArchive();
        const QMap<QString, Row> archived = byKey(openOwn(kWlasny, archive), "TS_Zgloszenia");
        core::closeConnection(kWlasny);
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE IDP=2")));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci WHERE ID=2")));
        QStringList shown;
        core::state().BazaDniaNieaktualna = false;

        const WynikOdzyskania w =
            restore(archive, [&](const QVariant &id) { shown << id.toString(); });
        QVERIFY2(w.ok, qPrintable(w.blad));
        // The day file copies the bookings restored: it is built again before use.
        QVERIFY(core::state().BazaDniaNieaktualna);
        QCOMPARE(w.dodane, 3);
        // The client's archive ID, then the archive's numbers of his two bookings.
        QCOMPARE(shown, (QStringList{"2", "2", "5"}));
        const qint64 klient = idOf("TS_Klienci", "2A");
        QCOMPARE(klient, 5);
        QCOMPARE(value("SELECT Nazwisko FROM TS_Klienci WHERE ID=5").toString(), "Nowak");
        const QMap<QString, Row> now = byKey(core::ConBaza(), "TS_Zgloszenia");
        QCOMPARE(now.keys(), archived.keys());
        QCOMPARE(value("SELECT COUNT(*) FROM TS_Zgloszenia").toInt(), 6);
        for (const QString &key : {QStringLiteral("2A"), QStringLiteral("12A")}) {
            QCOMPARE(now.value(key).value("idp"), QString::number(klient));
            QCOMPARE(withoutIds(now.value(key)), withoutIds(archived.value(key)));
        }
        QCOMPARE(now.value("1A").value("idp"), "1");
        QCOMPARE(now.value("14A").value("idp"), "4");
    }

    // An office's new installation given its archive: every client and booking comes back into
    // the empty file as it was stored, each value of its kind and to its last digit (amounts
    // of ten thousand złoty and more, coordinates of many decimals, a whole number, texts with
    // quotes, a backslash, a line break and Polish letters), a Null left Null, each booking
    // pointing at the client of its key.
    // With a booking the file refuses (the second client's, the last of the archive, or none):
    // the restore fails in the file's words, is the archive row shown last, and leaves the file
    // as it was, its tables' indexes too.
    void restoreIntoAnEmptyFileEveryValueAsItWas_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::newRow("none") << QString();
        QTest::newRow("a booking of the second client") << QStringLiteral("2A");
        QTest::newRow("the last booking") << QStringLiteral("14A");
    }
    void restoreIntoAnEmptyFileEveryValueAsItWas()
    {
        QFETCH(QString, refused);
        QVERIFY(fx->otworzBaze());
        QVERIFY(seedMore(core::ConBaza()));
        QVERIFY(sql(QStringLiteral(
            "UPDATE TS_Zgloszenia SET Koszt=12345.67+ID, KosztEU=10000.01*ID, "
            "Lx1=50.0614321987+ID/1000.0, Ly1=19.936581234567, Lx2=-0.000123456789, Ly2=1e-7, "
            "Ilosc=ID*3, Godzina=NULL, Uwagi='do \"Wiednia\" ' || char(92) || char(10) || "
            "'żółw ' || ID")));
        QVERIFY(sql(QStringLiteral("UPDATE TS_Klienci SET Uwagi=Nazwisko || ' ' || char(10) || "
                                   "'łąka', NrLP=ID*1000")));
        TestEnvironment::znakKluczyJakPoZapisach();
        // Every column of each row by its key: its kind and its value as stored, a number to
        // its last digit; a booking's client by the client's key, not by the ID it gets.
        const auto zapisane = [](const QString &tabela) {
            QMap<QString, QStringList> wiersze;
            QSqlQuery q(core::ConBaza());
            q.setForwardOnly(true);
            // The table name is the test's own.
            if (!q.exec(QStringLiteral("SELECT t.*, k.IDUni AS klient FROM %1 t LEFT JOIN "
                                       "TS_Klienci k ON k.ID=%2")
                            .arg(tabela, tabela == QLatin1String("TS_Zgloszenia")
                                             ? QStringLiteral("t.IDP")
                                             : QStringLiteral("t.ID"))))
                qWarning("%s", qPrintable(q.lastError().text()));
            while (q.next()) {
                const QSqlRecord r = q.record();
                QStringList w;
                for (int i = 0; i < r.count(); ++i) {
                    const QString nazwa = r.fieldName(i).toLower();
                    if (nazwa == QLatin1String("id") || nazwa == QLatin1String("idp") ||
                        nazwa == QLatin1String("idtemp"))
                        continue;
                    const QVariant v = q.value(i);
                    w << nazwa + QLatin1Char('=') +
                             (v.isNull() ? QStringLiteral("<NULL>")
                                         : QString::fromLatin1(v.typeName()) + QLatin1Char(':') +
                                               (v.metaType().id() == QMetaType::Double
                                                    ? QString::number(v.toDouble(), 'g', 17)
                                                    : v.toString()));
                }
                wiersze.insert(q.value(QStringLiteral("IDUni")).toString(), w);
            }
            return wiersze;
        };
        const QMap<QString, QStringList> klienci = zapisane(QStringLiteral("TS_Klienci"));
        const QMap<QString, QStringList> zgloszenia = zapisane(QStringLiteral("TS_Zgloszenia"));
        QCOMPARE(zgloszenia.size(), 6);
        QVERIFY(zgloszenia.first().contains(QStringLiteral("godzina=<NULL>")));
        archive = env().path(QStringLiteral("archiwum.db"));
        QVERIFY(build(archive, BuildMode::Archive));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia")));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci")));
        QString zly;
        if (!refused.isEmpty()) {
            zly = value(QStringLiteral("SELECT ID FROM TS_Zgloszenia WHERE IDUni=?"), {refused},
                        openOwn(kWlasny, archive))
                      .toString();
            core::closeConnection(kWlasny);
            QVERIFY(!zly.isEmpty());
            // The key is the test's own.
            QVERIFY(sql(QStringLiteral("CREATE TRIGGER awaria BEFORE INSERT ON TS_Zgloszenia "
                                       "WHEN NEW.IDUni='%1' BEGIN SELECT RAISE(ABORT, "
                                       "'wstrzyknięty błąd'); END")
                            .arg(refused)));
        }
        const auto schemat = [] {
            QStringList s;
            QSqlQuery q(core::ConBaza());
            q.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY "
                                  "type, name"));
            while (q.next())
                s << QStringList{q.value(0).toString(), q.value(1).toString(),
                                 q.value(2).toString(), q.value(3).toString()}
                         .join(QLatin1Char('|'));
            return s;
        };
        const QStringList przed = schemat();
        QVERIFY(przed.join(' ').contains(QStringLiteral("IX_Zgloszenia_IDUni")));
        const auto before = everything();
        QStringList shown;

        const WynikOdzyskania w =
            restore(archive, [&](const QVariant &id) { shown << id.toString(); });
        QCOMPARE(schemat(), przed);
        if (!refused.isEmpty()) {
            QVERIFY(!w.ok);
            QVERIFY2(w.blad.contains(QStringLiteral("wstrzyknięty błąd")), qPrintable(w.blad));
            QCOMPARE(shown.last(), zly);
            QCOMPARE(everything(), before);
            return;
        }
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(w.dodane, 4 + 6);
        QCOMPARE(zapisane(QStringLiteral("TS_Klienci")), klienci);
        QCOMPARE(zapisane(QStringLiteral("TS_Zgloszenia")), zgloszenia);
        // The indexes made after the rows hold them: a booking found by its key through its
        // index, as the windows find it.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia INDEXED BY "
                                      "IX_Zgloszenia_IDUni WHERE IDUni='14A'"))
                     .toInt(),
                 1);
        QCOMPARE(value(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
    }

    // A country missing in the main database is added, and the regions, clients, bookings and
    // the transfer point of the archive that referred to it follow it.
    void missingCountryAndEverythingPointingToIt()
    {
        QVERIFY(fx->otworzBaze());
        QVERIFY(seedMore(core::ConBaza()));
        QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET IDKP=20")));
        archive = env().path(QStringLiteral("archiwum.db"));
        QVERIFY(build(archive, BuildMode::Archive));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Kraj WHERE ID=20")));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Region WHERE ID=30")));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE IDP=4")));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci WHERE ID=4")));
        QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET IDKP=1")));

        const WynikOdzyskania w = restore(archive);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(w.dodane, 4);
        const qint64 kraj = value("SELECT ID FROM TS_Kraj WHERE Kraj='Austria'").toLongLong();
        const qint64 region = value("SELECT ID FROM TS_Region WHERE Region='Wiedeń'").toLongLong();
        QVERIFY(kraj > 20);
        QVERIFY(region > 30);
        QCOMPARE(value("SELECT IDP FROM TS_Region WHERE ID=?", {region}).toLongLong(), kraj);
        const qint64 klient = idOf("TS_Klienci", "4A");
        QCOMPARE(value("SELECT IDK FROM TS_Klienci WHERE ID=?", {klient}).toLongLong(), kraj);
        QCOMPARE(value("SELECT IDR FROM TS_Klienci WHERE ID=?", {klient}).toLongLong(), region);
        const Row b = byKey(core::ConBaza(), "TS_Zgloszenia").value("14A");
        QCOMPARE(b.value("idp"), QString::number(klient));
        QCOMPARE(b.value("kraj1"), QString::number(kraj));
        QCOMPARE(b.value("kraj2"), QString::number(kraj));
        QCOMPARE(b.value("rejon1"), QString::number(region));
        QCOMPARE(b.value("rejon2"), QString::number(region));
        // Vehicles and the driver were there all along.
        QCOMPARE(b.value("a1"), "7");
        QCOMPARE(b.value("a2"), "3");
        QCOMPARE(b.value("idk"), "50");
        QCOMPARE(value("SELECT IDKP FROM TS_Ustawienia").toLongLong(), kraj);
    }

    // The main table numbers an added client with the ID that a later client of the archive
    // has (its numbering restarted): both are added, and the bookings of each follow their own.
    void addedIdEqualToALaterArchiveId()
    {
        seededWithArchive();
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE IDP IN (2, 4)")));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci WHERE ID IN (2, 4)")));
        QVERIFY(sql(QStringLiteral("UPDATE sqlite_sequence SET seq=3 WHERE name='TS_Klienci'")));

        const WynikOdzyskania w = restore(archive);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(idOf("TS_Klienci", "2A"), 4);
        QCOMPARE(idOf("TS_Klienci", "4A"), 5);
        QCOMPARE(value("SELECT Nazwisko FROM TS_Klienci WHERE ID=4").toString(), "Nowak");
        QCOMPARE(value("SELECT Nazwisko FROM TS_Klienci WHERE ID=5").toString(), "Wiśniewska");
        const QMap<QString, Row> now = byKey(core::ConBaza(), "TS_Zgloszenia");
        QCOMPARE(now.value("2A").value("idp"), "4");
        QCOMPARE(now.value("12A").value("idp"), "4");
        QCOMPARE(now.value("14A").value("idp"), "5");
        QCOMPARE(value("SELECT COUNT(*) FROM TS_Klienci").toInt(), 4);
    }

    void optionsPasswordOnlyAsHash_data()
    {
        QTest::addColumn<QString>("archiveChange");
        QTest::addColumn<QString>("password");
        QTest::newRow("hash of the archive") << QString() << "archiwalne";
        QTest::newRow("older archive in clear")
            << "UPDATE TS_Ustawienia SET HasloHash=NULL, Password='stare'" << "stare";
    }
    void optionsPasswordOnlyAsHash()
    {
        QFETCH(QString, archiveChange);
        QFETCH(QString, password);
        QVERIFY(fx->otworzBaze());
        QVERIFY(core::ustawHasloOpcji(QStringLiteral("archiwalne")));
        archive = env().path(QStringLiteral("archiwum.db"));
        QVERIFY(build(archive, BuildMode::Archive));
        if (!archiveChange.isEmpty())
            changeArchive(archiveChange);
        QVERIFY(core::ustawHasloOpcji(QStringLiteral("nowe")));

        QVERIFY(restore(archive).ok);
        QVERIFY(core::zgodneHaslo(
            password, value(QStringLiteral("SELECT HasloHash FROM TS_Ustawienia")).toString()));
        QVERIFY(value(QStringLiteral("SELECT Password FROM TS_Ustawienia")).isNull());
    }

    // --- The settings window's button ----------------------------------------------------------

    void buttonRestoresAndLeavesTheFileAsItWas()
    {
        seededWithArchive();
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE IDP=2")));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci WHERE ID=2")));
        const QByteArray sum = checksum(archive);
        QStringList filesBefore = QDir(env().dir()).entryList(QDir::Files);
        UstawieniaForm &f = fx->otworz();
        f.Label4->setText(QStringLiteral("przed"));
        fx->host().fileAnswers.enqueue(archive);
        fx->host().answerYes();
        bool disabled = false;
        fx->host().onMessage = [&](const core::MessageRequest &r) {
            if (r.text.startsWith(QStringLiteral("Import")))
                disabled = !f.isEnabled();
        };

        QTest::mouseClick(f.XPButton3, Qt::LeftButton);
        QCOMPARE(fx->host().fileRequests.size(), 1);
        const core::FileRequest &r = fx->host().fileRequests.first();
        QCOMPARE(r.title, QStringLiteral("Wskaż archiwum"));
        QCOMPARE(r.initialDir, env().dir());
        QCOMPARE(r.filters.size(), 1);
        QCOMPARE(r.filters.first().first, QStringLiteral("Archiwum KolveraMap"));
        QCOMPARE(fx->host().messageTexts(),
                 (QStringList{"Program gotowy do odzyskania archiwum - Kontynuować?",
                              "Import danych zakończony."}));
        QCOMPARE(fx->host().messages.last().icon, 64);
        QVERIFY(!disabled);
        QVERIFY(f.isEnabled());
        // The archive number of the last booking added.
        QCOMPARE(f.Label4->text(), QStringLiteral("5"));
        QCOMPARE(idOf("TS_Klienci", "2A"), 5);
        QCOMPARE(checksum(archive), sum);
        // The folder as it was, but for the mark of the keys given, kept beside the program.
        QStringList files = QDir(env().dir()).entryList(QDir::Files);
        files.removeAll(QFileInfo(core::plikZnakowKluczy()).fileName());
        filesBefore.removeAll(QFileInfo(core::plikZnakowKluczy()).fileName());
        QCOMPARE(files, filesBefore);
    }

    void answerNoChangesNothing()
    {
        seededWithArchive();
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci WHERE ID=2")));
        const auto before = everything();
        UstawieniaForm &f = fx->otworz();
        fx->host().fileAnswers.enqueue(archive);
        fx->host().answerNo();

        QTest::mouseClick(f.XPButton3, Qt::LeftButton);
        // Nothing was imported: the end message says so instead of reporting an import.
        QCOMPARE(fx->host().messageTexts(),
                 (QStringList{"Program gotowy do odzyskania archiwum - Kontynuować?",
                              "Odzyskanie archiwum przerwane - baza danych pozostała bez "
                              "zmian."}));
        QCOMPARE(everything(), before);
        QVERIFY(f.Label4->text().isEmpty());
    }

    void cancelledFileDialogDoesNothing()
    {
        QVERIFY(fx->otworzBaze());
        UstawieniaForm &f = fx->otworz();
        QTest::mouseClick(f.XPButton3, Qt::LeftButton);
        QCOMPARE(fx->host().fileRequests.size(), 1);
        QVERIFY(fx->host().messages.isEmpty());
    }

    // A failure half-way (the bookings cannot be written): the client added before it goes
    // too, the settings stay, the error is shown and no closing message follows.
    void failureHalfWayChangesNothingAndIsShown()
    {
        seededWithArchive();
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE IDP=2")));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci WHERE ID=2")));
        QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET Ng1='zmieniony'")));
        QVERIFY(sql(QStringLiteral("CREATE TRIGGER awaria BEFORE INSERT ON TS_Zgloszenia "
                                   "BEGIN SELECT RAISE(ABORT, 'wstrzyknięty błąd'); END")));
        const auto before = everything();
        UstawieniaForm &f = fx->otworz();
        fx->host().fileAnswers.enqueue(archive);
        fx->host().answerYes();
        core::state().BazaDniaNieaktualna = false;

        QTest::mouseClick(f.XPButton3, Qt::LeftButton);
        QVERIFY(!core::state().BazaDniaNieaktualna);
        const QStringList texts = fx->host().messageTexts();
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts.at(1).contains(QStringLiteral("wstrzyknięty błąd")), qPrintable(texts.at(1)));
        QVERIFY(texts.at(1).contains(QStringLiteral("bez zmian")));
        QCOMPARE(fx->host().messages.at(1).icon, 16);
        QCOMPARE(everything(), before);
        QVERIFY(f.isEnabled());
    }

    // --- What the office's database holds ------------------------------------------------------

    // A database holding a value entry would refuse, or one whose type does not fit its column
    // (an older version's, one typed at the server): its archive and its secured copy are made,
    // saying which rows hold such values, and come back whole: the restore and the import take
    // every such value as it is and say afterwards which rows hold them, named as the windows
    // show them, with the window to mend each in.
    void backupComesBackWithWhatTheDatabaseHolds_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("import");
        QTest::addColumn<QStringList>("statements"); // the value put in the main database
        QTest::addColumn<QStringList>("lost");       // what the office loses before the restore
        QTest::addColumn<QString>("query");          // the value after it comes back
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("named");          // the row's line in the messages
        const QString surname = QStringLiteral("Nowak") + QString(75, QLatin1Char('a'));
        const QString shown = surname.left(40) + QStringLiteral("…");
        struct Case {
            const char *name;
            bool onServer;
            QStringList statements;
            QStringList lost;
            QString query;
            QString expected;
            QString serverExpected;
            QString named;
            QString serverNamed;
        };
        const QString booking = QStringLiteral(
            "Zgłoszenie z dnia 2020-03-01 (Kowalski Jan), KOSZT TRANSPORTU [PLN], wartość %1: "
            "kwota "
            "przekracza 131072,00 - tak dużej kwoty baza danych nie przechowa dokładnie. Popraw "
            "kwotę w oknie zgłoszenia.");
        const QList<Case> cases = {
            {"a booking's cost past the bound",
             true,
             {"UPDATE TS_Zgloszenia SET Koszt=999999.99 WHERE IDUni='1A'"},
             {"DELETE FROM TS_Zgloszenia WHERE IDUni='1A'"},
             "SELECT Koszt FROM TS_Zgloszenia WHERE IDUni='1A'",
             "999999.99",
             "1e+06",
             booking.arg("999999,99"),
             booking.arg("1000000")},
            {"a negative rate",
             true,
             {"UPDATE TS_Ustawienia SET GBP=-6"},
             {"UPDATE TS_Ustawienia SET GBP=4.5"},
             "SELECT GBP FROM TS_Ustawienia",
             "-6",
             "-6",
             "Kurs waluty GBP, wartość -6: Kurs waluty musi być większy od zera. Wpisz kurs "
             "ponownie w oknie „Kurs walut”.",
             "Kurs waluty GBP, wartość -6: Kurs waluty musi być większy od zera. Wpisz kurs "
             "ponownie w oknie „Kurs walut”."},
            {"a surname of 80 characters",
             false,
             {QStringLiteral("UPDATE TS_Klienci SET Nazwisko='%1' WHERE ID=2").arg(surname)},
             {"DELETE FROM TS_Zgloszenia WHERE IDP=2", "DELETE FROM TS_Klienci WHERE ID=2"},
             "SELECT Nazwisko FROM TS_Klienci WHERE IDUni='2A'",
             surname,
             QString(),
             QStringLiteral("Klient %1 (Łódź), pole Nazwisko, wartość „%1” (80 znaków): wartość "
                            "niezgodna z typem kolumny (tekst do 50 znaków). Popraw dane w oknie "
                            "klienta.")
                 .arg(shown),
             QString()},
            {"a text in a money column",
             false,
             {"UPDATE TS_Region SET CenaEU='60,25 zł' WHERE ID=30"},
             {"DELETE FROM TS_Region WHERE ID=30"},
             "SELECT CenaEU FROM TS_Region WHERE Region='Wiedeń'",
             "60,25 zł",
             QString(),
             "Region \"Wiedeń\" (Austria), CENA [waluta obca] przewozu OSOBY, wartość „60,25 zł”: "
             "wartość niezgodna z typem kolumny (liczba). Popraw cenę w oknie regionów.",
             QString()},
        };
        for (const Case &c : cases) {
            QTest::addRow("file, restore, %s", c.name)
                << false << false << c.statements << c.lost << c.query << c.expected << c.named;
            QTest::addRow("file, import, %s", c.name)
                << false << true << c.statements << QStringList() << c.query << c.expected
                << c.named;
            if (c.onServer)
                QTest::addRow("server, restore, %s", c.name)
                    << true << false << c.statements << c.lost << c.query << c.serverExpected
                    << c.serverNamed;
        }
    }
    void backupComesBackWithWhatTheDatabaseHolds()
    {
        QFETCH(bool, server);
        QFETCH(bool, import);
        QFETCH(QStringList, statements);
        QFETCH(QStringList, lost);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        QFETCH(QString, named);
        if (server) {
            if (!TestEnvironment::serverAvailable())
                QSKIP("no test server (scripts/test starts one)");
            QVERIFY(fx->env.openServerDatabase(QStringLiteral("kolvera_odzyskaj_wartosci")));
            QVERIFY(fx->wczytaj());
            QVERIFY(seedMore(core::ConBaza()));
        } else {
            QVERIFY(fx->otworzBaze());
            QVERIFY(seedMore(core::ConBaza()));
        }
        TestEnvironment::znakKluczyJakPoZapisach();
        for (const QString &s : std::as_const(statements))
            QVERIFY(sql(s));
        core::setClock([] { return QDateTime(QDate(2020, 4, 6), QTime(18, 30)); });
        ustawieniatest::ustaw(QStringLiteral("DataArch"), QStringLiteral("2020-01-01"));
        fx->host().messages.clear();

        // The archive is made and says which row holds what.
        QVERIFY(Archiwizuj(QString(), BuildMode::Archive));
        archive = env().path(QStringLiteral("Kopia_Kolvera_2020_04_06.db"));
        QCOMPARE(fx->host().messageTexts().value(0), QStringLiteral("Archiwizacja zakończona."));
        QCOMPARE(fx->host().messages.size(), 2);
        QCOMPARE(fx->host().messages.last().icon, 48);
        QVERIFY2(fx->host().messages.last().text.contains(kCr + named),
                 qPrintable(fx->host().messages.last().text));
        fx->host().messages.clear();

        if (import) {
            // The secured copy is made of the same database, and taken as the main file.
            const QString copy = env().path(QStringLiteral("inny/Kolvera.db"));
            QVERIFY(QDir().mkpath(env().path(QStringLiteral("inny"))));
            const BuildResult secured = buildCopyFile(copy, BuildMode::WholeCopy);
            QVERIFY2(secured.ok, qPrintable(secured.error));
            QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia")));
            fx->host().fileAnswers.enqueue(copy);
            QCOMPARE(ImportujBaze(nullptr), WynikImportu::Zaimportowano);
            QCOMPARE(fx->host().messageTexts().value(0),
                     QStringLiteral("Import bazy danych zakończony.") + kCr
                         + QStringLiteral("Rozpoczynam pracę z nową wersją bazy."));
        } else {
            for (const QString &s : std::as_const(lost))
                QVERIFY(sql(s));
            UstawieniaForm &f = fx->otworz();
            fx->host().fileAnswers.enqueue(archive);
            fx->host().answerYes();
            QTest::mouseClick(f.XPButton3, Qt::LeftButton);
            QCOMPARE(fx->host().messageTexts().mid(0, 2),
                     (QStringList{"Program gotowy do odzyskania archiwum - Kontynuować?",
                                  "Import danych zakończony."}));
            fx->host().messages.removeFirst();
        }
        // The value came back as it was, and the row is named.
        QCOMPARE(value(query).toString(), expected);
        QCOMPARE(fx->host().messages.size(), 2);
        QCOMPARE(fx->host().messages.last().icon, 48);
        QVERIFY2(fx->host().messages.last().text.contains(kCr + named),
                 qPrintable(fx->host().messages.last().text));
        if (server)
            core::closeConnection(core::kConBaza);
    }

    // An archive of a database file whose values a server's columns cannot hold as they are
    // (a 4-byte real, a text of limited width), restored into a server database: refused before
    // anything is written, naming the row as the windows show it and the way to get the data
    // back; never called "not an archive".
    void serverRefusesWhatItCannotHoldNamingTheWayBack_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("reason");
        const QString way = QStringLiteral(
            " Aby odzyskać dane, odzyskaj to archiwum w programie z bazą danych w pliku, %1 i "
            "utwórz archiwum ponownie.");
        QTest::newRow("an amount a 4-byte real cannot hold")
            << "UPDATE TS_Zgloszenia SET Koszt=999999.99 WHERE IDUni='1A'"
            << "Zgłoszenie z dnia 2020-03-01 (Kowalski Jan), KOSZT TRANSPORTU [PLN], wartość "
               "999999,99: serwer bazy danych nie przechowa tej wartości bez zmiany (liczba "
               "zapisywana w 4 bajtach)." +
                   way.arg("popraw kwotę w oknie zgłoszenia");
        QTest::newRow("a third decimal a 4-byte real cannot hold")
            << "UPDATE TS_Region SET CenaEU=65536.005 WHERE ID=30"
            << "Region \"Wiedeń\" (Austria), CENA [waluta obca] przewozu OSOBY, wartość 65536,005: "
               "serwer bazy danych nie przechowa tej wartości bez zmiany (liczba zapisywana w 4 "
               "bajtach)." +
                   way.arg("popraw cenę w oknie regionów");
        const QString shown =
            QStringLiteral("Nowak") + QString(35, QLatin1Char('a')) + QStringLiteral("…");
        QTest::newRow("a surname longer than the server's column")
            << "UPDATE TS_Klienci SET Nazwisko='Nowak' || printf('%.75c', 'a') WHERE ID=2"
            << QStringLiteral("Klient %1 (Łódź), pole Nazwisko, wartość „%1” (80 znaków): serwer "
                              "bazy danych nie przechowa tej wartości bez zmiany (tekst do 50 "
                              "znaków).")
                       .arg(shown) +
                   way.arg("popraw dane w oknie klienta");
        // More values the entry refuses than are listed, in rows before it: the one the server
        // cannot hold is looked for first.
        QTest::newRow("an amount a 4-byte real cannot hold, past many listed values")
            << QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE "
                              "i<=%1) INSERT INTO TS_Zgloszenia (ID, IDP, Data, Koszt, IDUni) "
                              "SELECT 1000+i, (SELECT IDP FROM TS_Zgloszenia WHERE IDUni='1A'), "
                              "CASE WHEN i<=%1 THEN '2020-03-05' ELSE '2020-03-06' END, CASE "
                              "WHEN i<=%1 THEN 200000 ELSE 999999.99 END, (1000+i)||'A' FROM n")
                   .arg(kNajwiecejWartosci)
            << "Zgłoszenie z dnia 2020-03-06 (Kowalski Jan), KOSZT TRANSPORTU [PLN], wartość "
               "999999,99: serwer bazy danych nie przechowa tej wartości bez zmiany (liczba "
               "zapisywana w 4 bajtach)." +
                   way.arg("popraw kwotę w oknie zgłoszenia");
    }
    void serverRefusesWhatItCannotHoldNamingTheWayBack()
    {
        QFETCH(QString, statement);
        QFETCH(QString, reason);
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        seededWithArchive();
        changeArchive(statement);
        QVERIFY(fx->env.openServerDatabase(QStringLiteral("kolvera_odzyskaj_serwer")));
        QVERIFY(fx->wczytaj());
        const auto before = everything();
        UstawieniaForm &f = fx->otworz();
        fx->host().fileAnswers.enqueue(archive);
        fx->host().answerYes();

        QTest::mouseClick(f.XPButton3, Qt::LeftButton);
        QCOMPARE(fx->host().messageTexts(),
                 QStringList{QStringLiteral("Odzyskanie archiwum nie powiodło się - baza danych "
                                            "pozostała bez zmian.")
                             + kCr + QStringLiteral("Opis błędu: ") + reason});
        QCOMPARE(everything(), before);
        core::closeConnection(core::kConBaza);
    }

    // A rate an older version kept on a server in a 4-byte column, typed with a seventh decimal
    // (4,2730001, held as 4,2730002): this version's upgrade keeps it as it is held, and the
    // server takes it back from its own archive as it was.
    void serverTakesBackARateItHeld()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        QVERIFY(fx->env.openServerDatabase(QStringLiteral("kolvera_odzyskaj_kurs")));
        QVERIFY(seedMore(core::ConBaza()));
        TestEnvironment::znakKluczyJakPoZapisach();
        const QString kurs = QStringLiteral("SELECT CHF FROM TS_Ustawienia");
        QVERIFY(sql(QStringLiteral("ALTER TABLE TS_Ustawienia ALTER COLUMN CHF TYPE real")));
        QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET CHF=?"), {4.2730001}));
        QCOMPARE(dictionaries::tekstKursu(value(kurs)), QStringLiteral("4,2730002"));
        archive = env().path(QStringLiteral("archiwum.db"));
        QVERIFY(build(archive, BuildMode::Archive));

        // The next start of this version.
        QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET Wersja=NULL")));
        core::UpgradeBaza();
        QCOMPARE(core::state().WynikOK, -1);
        QCOMPARE(dictionaries::tekstKursu(value(kurs)), QStringLiteral("4,2730002"));

        QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET CHF=5")));
        const WynikOdzyskania w = restore(archive);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(dictionaries::tekstKursu(value(kurs)), QStringLiteral("4,2730002"));
        QCOMPARE(float(value(kurs).toDouble()), float(4.2730001));
        // The column holds a rate as typed from now on.
        QCOMPARE(value(QStringLiteral("SELECT data_type FROM information_schema.columns WHERE "
                                      "table_name='ts_ustawienia' AND column_name='chf'"))
                     .toString(),
                 QStringLiteral("double precision"));
        QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET CHF=?"), {25.654321}));
        QCOMPARE(value(QStringLiteral("SELECT CAST(CHF AS VARCHAR(40)) FROM TS_Ustawienia")),
                 QVariant(QStringLiteral("25.654321")));
        core::closeConnection(core::kConBaza);
    }

    // --- The server database -------------------------------------------------------------------

    void restoreIntoTheServerDatabase()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        QVERIFY(env().useServerDatabase(QStringLiteral("kolvera_odzyskaj")));
        core::OpenBaza(0);
        QCOMPARE(core::state().WynikOK, -1);
        core::UpgradeBaza();
        core::UstawDomyslne();
        // The server numbers the rows itself.
        QVERIFY(put(core::ConBaza(), "TS_Kraj", {"Kraj", "Waluta"}, {"Austria", "EU"}));
        const qint64 kraj = value("SELECT ID FROM TS_Kraj WHERE Kraj='Austria'").toLongLong();
        QVERIFY(put(core::ConBaza(), "TS_Klienci", {"Nazwisko", "IDK", "IDUni"}, {"Kowalski", kraj, "1A"}));
        QVERIFY(put(core::ConBaza(), "TS_Klienci", {"Nazwisko", "IDUni"}, {"Nowak", "2A"}));
        const qint64 nowak = value("SELECT ID FROM TS_Klienci WHERE IDUni='2A'").toLongLong();
        QVERIFY(put(core::ConBaza(), "TS_Zgloszenia", {"IDP", "Data", "Kraj1", "Uwagi", "IDUni"},
                    {nowak, "2020-03-01", kraj, "żółw", "1A"}));
        QVERIFY(put(core::ConBaza(), "TS_Zgloszenia", {"IDP", "Data", "IDUni"}, {nowak, "2020-03-02", "2A"}));
        archive = env().path(QStringLiteral("archiwum.db"));
        QVERIFY(build(archive, BuildMode::Archive));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE IDP=?"), {nowak}));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci WHERE ID=?"), {nowak}));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Kraj WHERE ID=?"), {kraj}));

        const WynikOdzyskania w = restore(archive);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(w.dodane, 4);
        const qint64 nowyKlient = idOf("TS_Klienci", "2A");
        const qint64 nowyKraj = value("SELECT ID FROM TS_Kraj WHERE Kraj='Austria'").toLongLong();
        QVERIFY(nowyKlient != nowak);
        QVERIFY(nowyKraj != kraj);
        const QMap<QString, Row> now = byKey(core::ConBaza(), "TS_Zgloszenia");
        QCOMPARE(now.keys(), (QStringList{"1A", "2A"}));
        QCOMPARE(now.value("1A").value("idp"), QString::number(nowyKlient));
        QCOMPARE(now.value("1A").value("kraj1"), QString::number(nowyKraj));
        QCOMPARE(now.value("1A").value("uwagi"), QStringLiteral("żółw"));
        // A client that stayed keeps the country the archive gave him: it was there then.
        QCOMPARE(value("SELECT IDK FROM TS_Klienci WHERE IDUni='1A'").toLongLong(), kraj);
        core::closeConnection(core::kConBaza);
    }

    // An office moving to a server: the restore into the empty server database adds its rows
    // many to a statement. Every row comes back whole, pointing at the rows the archive's row
    // pointed at, wherever the statements divide them; a row the server refuses, wherever it
    // stands in its statement, fails the whole restore in the server's words, is the archive
    // row shown last, and nothing is written.
    void restoreIntoAnEmptyServerManyRowsAStatement_data()
    {
        // The booking the server refuses, by its place among the statements of n bookings.
        QTest::addColumn<QString>("refused");
        // The server's column of the hour has a default, which a booking without one takes.
        QTest::addColumn<bool>("hourDefault");
        QTest::newRow("none") << QString() << false;
        QTest::newRow("none, an hour by default") << QString() << true;
        QTest::newRow("in the middle of the second statement") << "middle" << false;
        QTest::newRow("in the middle, an hour by default") << "middle" << true;
        QTest::newRow("the first of the second statement") << "first" << false;
        QTest::newRow("the last row, alone in its statement") << "last" << false;
    }
    void restoreIntoAnEmptyServerManyRowsAStatement()
    {
        QFETCH(QString, refused);
        QFETCH(bool, hourDefault);
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        QVERIFY(fx->env.openServerDatabase(QStringLiteral("kolvera_odzyskaj_partie")));
        // The archive of 2n + 1 clients, each with one booking of his own key (n: the bookings
        // the restore adds in one statement); every third with no note, every fourth with no
        // hour, so that a statement's rows leave different columns to their defaults; a note
        // with quotes, a backslash, a line break and Polish letters.
        const int n = [] {
            ZapisWierszy z(core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
                           wspolneKolumny(core::ConBaza(), core::ConBaza(),
                                          QStringLiteral("TS_Zgloszenia")));
            return z.wierszyNaRaz();
        }();
        QVERIFY2(n > 2, "the restore adds bookings one by one on a server");
        const int wiersze = 2 * n + 1;
        QVERIFY(sql(QStringLiteral("INSERT INTO TS_Klienci (Nazwisko, Miejscowosc, IDUni) SELECT "
                                   "'Klient ' || g, 'Łódź', g || 'A' FROM generate_series(1, ?) g"),
                    {wiersze}));
        QVERIFY(sql(QStringLiteral(
            "INSERT INTO TS_Zgloszenia (IDP, Data, Uwagi, Godzina, Koszt, IDUni) SELECT ID, "
            "'2020-03-01', CASE WHEN ID % 3 = 0 THEN NULL ELSE 'do \"' || Nazwisko || '\" ' || chr(92) "
            "|| chr(10) || 'żółw' END, CASE WHEN "
            "ID % 4 = 0 THEN NULL ELSE '10:00' END, ID * 0.5, IDUni FROM TS_Klienci ORDER BY ID")));
        TestEnvironment::znakKluczyJakPoZapisach();
        const QMap<QString, Row> klienci = byKey(core::ConBaza(), "TS_Klienci");
        const QMap<QString, Row> zgloszenia = byKey(core::ConBaza(), "TS_Zgloszenia");
        QCOMPARE(zgloszenia.size(), wiersze);
        archive = env().path(QStringLiteral("archiwum.db"));
        QVERIFY(build(archive, BuildMode::Archive));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia")));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci")));
        if (hourDefault)
            QVERIFY(sql(QStringLiteral("ALTER TABLE TS_Zgloszenia ALTER COLUMN Godzina SET DEFAULT "
                                       "'12:00'")));
        // The refused booking, by the archive's order of its bookings.
        const int miejsce = refused == QLatin1String("middle") ? n + n / 2
                            : refused == QLatin1String("first") ? n + 1
                            : refused == QLatin1String("last")  ? wiersze
                                                                : 0;
        QString zly;
        if (miejsce) {
            QString klucz;
            {
                QSqlQuery q(openOwn(kWlasny, archive));
                QVERIFY(q.exec(QStringLiteral("SELECT ID, IDUni FROM TS_Zgloszenia ORDER BY ID")));
                for (int i = 0; i < miejsce; ++i)
                    QVERIFY(q.next());
                zly = q.value(0).toString();
                klucz = q.value(1).toString();
            }
            core::closeConnection(kWlasny);
            // The key is the test's own, written as the trigger's text.
            QVERIFY(sql(QStringLiteral(
                "CREATE FUNCTION awaria() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF "
                "NEW.IDUni = '%1' THEN RAISE EXCEPTION 'wstrzyknięty błąd'; END IF; RETURN NEW; "
                "END $$").arg(klucz)));
            QVERIFY(sql(QStringLiteral("CREATE TRIGGER awaria BEFORE INSERT ON TS_Zgloszenia FOR "
                                       "EACH ROW EXECUTE FUNCTION awaria()")));
        }
        const auto before = everything();
        QStringList shown;

        const WynikOdzyskania w =
            restore(archive, [&](const QVariant &id) { shown << id.toString(); });
        if (miejsce) {
            QVERIFY(!w.ok);
            QVERIFY2(w.blad.contains(QStringLiteral("wstrzyknięty błąd")), qPrintable(w.blad));
            QVERIFY(!shown.isEmpty());
            QCOMPARE(shown.last(), zly);
            QCOMPARE(everything(), before);
        } else {
            QVERIFY2(w.ok, qPrintable(w.blad));
            QCOMPARE(w.dodane, 2 * wiersze);
            QCOMPARE(shown.size(), 2 * wiersze);
            QMap<QString, Row> teraz = byKey(core::ConBaza(), "TS_Klienci");
            QCOMPARE(teraz.keys(), klienci.keys());
            for (auto it = teraz.cbegin(); it != teraz.cend(); ++it) {
                Row r = it.value();
                r.remove(QStringLiteral("id"));
                Row byl = klienci.value(it.key());
                byl.remove(QStringLiteral("id"));
                QCOMPARE(r, byl);
            }
            teraz = byKey(core::ConBaza(), "TS_Zgloszenia");
            QCOMPARE(teraz.keys(), zgloszenia.keys());
            for (auto it = teraz.cbegin(); it != teraz.cend(); ++it) {
                Row byl = withoutIds(zgloszenia.value(it.key()));
                // As a booking added alone, which leaves its Null columns out.
                if (hourDefault && byl.value(QStringLiteral("godzina")) == QLatin1String("<NULL>"))
                    byl[QStringLiteral("godzina")] = QStringLiteral("12:00");
                QCOMPARE(withoutIds(it.value()), byl);
            }
            // Each booking points at the client of its own key.
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia z JOIN TS_Klienci k "
                                          "ON k.ID=z.IDP WHERE k.IDUni=z.IDUni"))
                         .toInt(),
                     wiersze);
        }
        core::closeConnection(core::kConBaza);
    }

    // --- Numbers to the last digit ---------------------------------------------------------------

    // An archive whose bookings carry amounts of 10,000 zł and more, coordinates and the edges of
    // their columns, a region's prices and the settings' rates and prices, restored into a
    // database without clients and bookings or into one that holds a quarter of the bookings: a
    // server's restore adds the bookings many to a statement, in more than one statement (as one
    // bound value, or as bound values where a column takes its default), a file's one by one; the
    // settings row is written over. Every number is read back on a second connection and is, to
    // the last digit, what the archive held, as the column keeps it: a server's 4-byte column
    // what a save binding the number stored in it.
    void restoreKeepsEveryNumberToTheLastDigit_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("holdsRows");
        QTest::addColumn<bool>("hourDefault");
        QTest::newRow("file, into an empty database") << false << false << false;
        QTest::newRow("file, into a database holding rows") << false << true << false;
        QTest::newRow("server, into an empty database") << true << false << false;
        QTest::newRow("server, into a database holding rows") << true << true << false;
        QTest::newRow("server, an hour by default: bound values") << true << false << true;
        QTest::newRow("server, holding rows, an hour by default") << true << true << true;
    }
    void restoreKeepsEveryNumberToTheLastDigit()
    {
        QFETCH(bool, server);
        QFETCH(bool, holdsRows);
        QFETCH(bool, hourDefault);
        if (server) {
            if (!TestEnvironment::serverAvailable())
                QSKIP("no test server (scripts/test starts one)");
            QVERIFY(fx->env.openServerDatabase(QStringLiteral("kolvera_odzyskaj_liczby")));
            QVERIFY(fx->wczytaj());
        } else {
            QVERIFY(fx->otworzBaze());
        }
        QSqlDatabase db = core::ConBaza();
        // The largest number each column holds: an 8-byte one in a file, a 4-byte real on a
        // server (its 8-byte rates take the file's).
        QList<double> kwoty = kKwoty;
        const double najwieksza =
            server ? double(std::numeric_limits<float>::max()) : std::numeric_limits<double>::max();
        kwoty << najwieksza << -najwieksza;
        QList<double> kursy = kKursy;
        kursy << std::numeric_limits<double>::max();
        const int naRaz = ZapisWierszy(db, QStringLiteral("TS_Zgloszenia"),
                                       wspolneKolumny(db, db, QStringLiteral("TS_Zgloszenia")))
                              .wierszyNaRaz();
        QCOMPARE(naRaz > 1, server);
        const int wiersze = std::max(2 * naRaz, 100) + 7;

        // Saved as the program saves them, every value bound.
        const int klientow = 20;
        QList<qint64> klienci;
        for (int i = 1; i <= klientow; ++i) {
            QString blad;
            const qint64 id = core::insertRow(
                db, QStringLiteral("TS_Klienci"), {"Nazwisko", "Miejscowosc", "IDUni"},
                {QStringLiteral("Klient %1").arg(i), "Łódź", QStringLiteral("%1A").arg(i)}, &blad);
            QVERIFY2(id > 0, qPrintable(blad));
            klienci << id;
        }
        // The bookings' numbers as given.
        QMap<QString, QStringList> podane;
        {
            core::Transaction tx(db);
            QSqlQuery q(db);
            QVERIFY(q.prepare(QStringLiteral(
                "INSERT INTO TS_Zgloszenia (IDP, Data, Co, Godzina, Koszt, KosztEU, Lx1, Ly1, "
                "Lx2, Ly2, IDUni) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")));
            const QVariant brak(QMetaType(QMetaType::Double));
            for (int i = 0; i < wiersze; ++i) {
                const auto z = [i](const QList<double> &lista, int przesuniecie) {
                    return QVariant(lista.at((i + przesuniecie) % lista.size()));
                };
                q.addBindValue(klienci.at(i % klientow));
                q.addBindValue(QStringLiteral("2020-03-01"));
                q.addBindValue(QStringLiteral("O"));
                q.addBindValue(i % 4 == 1 ? QVariant(QMetaType(QMetaType::QString))
                                          : QVariant(QStringLiteral("10:00")));
                const QVariantList wartosci{z(kwoty, 0),
                                            i % 7 == 3 ? brak : z(kwoty, 5),
                                            z(kWspolrzedne, 0),
                                            z(kWspolrzedne, 1),
                                            i % 9 == 4 ? brak : z(kWspolrzedne, 6),
                                            i % 9 == 4 ? brak : z(kWspolrzedne, 7)};
                QStringList tekst;
                for (const QVariant &v : wartosci) {
                    q.addBindValue(v);
                    tekst << (v.isNull() ? QStringLiteral("NULL") : liczba(v.toDouble()));
                }
                const QString klucz = QStringLiteral("%1A").arg(klientow + i + 1);
                q.addBindValue(klucz);
                QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
                podane.insert(klucz, tekst);
            }
            QVERIFY(tx.commit());
        }
        const qint64 kraj = value(QStringLiteral("SELECT MIN(ID) FROM TS_Kraj")).toLongLong();
        QVariantList ceny{kraj, QStringLiteral("Liczby")};
        for (int i = 0; i < kLiczbyRegionu.size(); ++i)
            ceny << kwoty.at((i * 3 + 4) % kwoty.size());
        QVERIFY(put(db, "TS_Region", QStringList{"IDP", "Region"} + kLiczbyRegionu, ceny));
        {
            QStringList sety;
            QVariantList wartosci;
            for (int i = 0; i < kLiczbyUstawien.size(); ++i) {
                const QString &k = kLiczbyUstawien.at(i);
                sety << k + QStringLiteral("=?");
                wartosci << (k.startsWith(QLatin1String("L"))    ? kWspolrzedne.at(i % 5)
                             : czteroBajtowa("TS_Ustawienia", k) ? kwoty.at(i % kwoty.size())
                                                                 : kursy.at(i % kursy.size()));
            }
            QVERIFY(
                sql(QStringLiteral("UPDATE TS_Ustawienia SET %1").arg(sety.join(',')), wartosci));
        }
        TestEnvironment::znakKluczyJakPoZapisach();

        // What the database holds, read on a second connection: the numbers as the saves stored
        // them.
        struct Tabela {
            QString nazwa;
            QString klucz;
            QStringList kolumny;
        };
        const QList<Tabela> tabele = {
            {QStringLiteral("TS_Zgloszenia"), QStringLiteral("IDUni"), kLiczbyZgloszenia},
            {QStringLiteral("TS_Region"), QStringLiteral("Region"), kLiczbyRegionu},
            {QStringLiteral("TS_Ustawienia"), QStringLiteral("'ustawienia'"), kLiczbyUstawien}};
        const QString drugie = QStringLiteral("test_drugie");
        QList<QMap<QString, QStringList>> zapisane;
        {
            QSqlDatabase d = TestEnvironment::drugieStanowisko(drugie);
            for (const Tabela &t : tabele)
                zapisane << liczby(d, t.nazwa, t.klucz, t.kolumny);
        }
        core::closeConnection(drugie);
        // A save binding a number keeps it whole in a file, and rounded to 4 bytes in a
        // server's 4-byte column.
        QCOMPARE(zapisane.at(0),
                 jakZapisane(podane, QStringLiteral("TS_Zgloszenia"), kLiczbyZgloszenia, server));
        QVERIFY(zapisane.at(1).contains(QStringLiteral("Liczby")));

        archive = env().path(QStringLiteral("archiwum.db"));
        QVERIFY(build(archive, BuildMode::Archive));
        // The archive holds each number as the database kept it.
        {
            QSqlDatabase a = openOwn(kWlasny, archive);
            for (int i = 0; i < tabele.size(); ++i) {
                const Tabela &t = tabele.at(i);
                QCOMPARE(
                    jakZapisane(liczby(a, t.nazwa, t.klucz, t.kolumny), t.nazwa, t.kolumny, server),
                    zapisane.at(i));
            }
        }
        core::closeConnection(kWlasny);

        // The database loses the bookings (all, or three in four, and the clients with them
        // where all) and the region, and its settings change.
        if (holdsRows) {
            QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE CAST(SUBSTR(IDUni, 1, "
                                       "LENGTH(IDUni) - 1) AS INTEGER) % 4 <> 0")));
            QVERIFY(value(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia")).toInt() > 0);
        } else {
            QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia")));
            QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci")));
        }
        const int zostalo = value(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia")).toInt();
        QVERIFY(wiersze - zostalo > naRaz || !server);
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Region WHERE Region='Liczby'")));
        QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET %1=1")
                        .arg(kLiczbyUstawien.join(QStringLiteral("=1, ")))));
        if (hourDefault)
            QVERIFY(sql(QStringLiteral("ALTER TABLE TS_Zgloszenia ALTER COLUMN Godzina SET DEFAULT "
                                       "'12:00'")));

        const WynikOdzyskania w = restore(archive);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(w.dodane, wiersze - zostalo + (holdsRows ? 0 : klientow) + 1);
        {
            QSqlDatabase d = TestEnvironment::drugieStanowisko(drugie);
            for (int i = 0; i < tabele.size(); ++i) {
                const Tabela &t = tabele.at(i);
                const QMap<QString, QStringList> teraz = liczby(d, t.nazwa, t.klucz, t.kolumny);
                QCOMPARE(teraz.keys(), zapisane.at(i).keys());
                for (auto it = teraz.cbegin(); it != teraz.cend(); ++it) {
                    const QStringList &byly = zapisane.at(i).value(it.key());
                    for (int c = 0; c < t.kolumny.size(); ++c)
                        QVERIFY2(it.value().at(c) == byly.at(c),
                                 qPrintable(QStringLiteral("%1 %2, %3: %4 restored, %5 saved")
                                                .arg(t.nazwa, it.key(), t.kolumny.at(c),
                                                     it.value().at(c), byly.at(c))));
                }
            }
        }
        core::closeConnection(drugie);
        db = QSqlDatabase();
        if (server)
            core::closeConnection(core::kConBaza);
    }
};

QTEST_MAIN(OdzyskajTest)
#include "tst_odzyskaj.moc"
