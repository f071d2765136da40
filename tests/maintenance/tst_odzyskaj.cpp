#include "PlikiTestSupport.h"
#include "UstawieniaTestSupport.h"

#include "core/HasloForm.h"
#include "core/Liczniki.h"
#include "maintenance/MaintenanceState.h"
#include "maintenance/Odzyskaj.h"

#include <QLabel>
#include <QPushButton>

using namespace archivetest;
using namespace plikitest;
using namespace maintenance;

namespace
{

const QString kArchiwum = QStringLiteral("test_archiwum");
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
};

QTEST_MAIN(OdzyskajTest)
#include "tst_odzyskaj.moc"
