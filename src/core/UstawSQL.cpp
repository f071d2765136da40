/*
 * Reads, checks and stores the four server connection values and makes sure the program's database
 * exists on the server. UstawSQL drives the rest: ReadODBC loads the values into state(),
 * CreateSQLBaza tries them through a LacznikSQL, ShowODBC lets the user edit them, and SaveODBC
 * writes them back once they work. LacznikQODBC is the connector over Qt's ODBC driver; it keeps
 * one server connection under a fixed name between polaczSerwer and rozlacz. CreateSQLBaza always
 * ends with rozlacz, on every path.
 */
#include "core/UstawSQL.h"

#include "core/BladBazy.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Komunikat.h"
#include "core/OdbcDriver.h"
#include "core/Schema.h"
#include "core/Settings.h"
#include "core/Utils.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

namespace core
{

namespace
{

const QString kSekcjaODBC = QStringLiteral("ODBC");
const QString kBazaSerwera = QStringLiteral("postgres");

// Falls back to "0" when the driver gives no native code, the same number used when there is no
// server connection.
QString numerBledu(const QSqlError &e)
{
    const QString n = e.nativeErrorCode();
    return n.isEmpty() ? QStringLiteral("0") : n;
}

QString tekstBledu(const QString &naglowek, const LacznikSQL::Wynik &w)
{
    return core::tekstBledu(BladBazy{false, w.numer, w.opis}, naglowek);
}

// The database name as an identifier of the server's SQL: quoted, so PostgreSQL keeps its case.
QString nazwaWSql(Dialect dialect, const QString &name)
{
    QString n = name;
    if (dialect == Dialect::SqlServer) {
        n.replace(QLatin1Char(']'), QLatin1String("]]"));
        return QLatin1Char('[') + n + QLatin1Char(']');
    }
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

class LacznikQODBC : public LacznikSQL
{
public:
    // Both named connections are dropped, so none outlives the connector.
    ~LacznikQODBC() override
    {
        rozlacz();
        closeConnection(kTest);
    }

    Wynik polaczSerwer(const QString &connectionText) override
    {
        // Drops a server connection left from an earlier call, so the name can be registered
        // again.
        closeConnection(kSerwer);
        registerOdbcDriver();
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QString::fromLatin1(kOdbcDriverName), kSerwer);
        db.setDatabaseName(connectionText);
        if (db.open())
            return {};
        const QSqlError e = db.lastError();
        return {false, numerBledu(e), e.text()};
    }

    bool otworzBaze(const QString &connectionText) override
    {
        // Only whether the open succeeded is kept; the test connection is closed either way.
        const bool ok = openOdbc(kTest, connectionText);
        closeConnection(kTest);
        return ok;
    }

    Wynik utworzBaze(const QString &name) override
    {
        QSqlDatabase db = QSqlDatabase::database(kSerwer, false);
        if (!db.isOpen())
            return {false, QStringLiteral("0"), QStringLiteral("Brak połączenia z serwerem.")};
        const Dialect dialect = dialectOf(db);
        if (istnieje(db, dialect, name))
            return {};
        // CREATE DATABASE may not run in a transaction; the ODBC connection commits each
        // statement by itself.
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("CREATE DATABASE ") + nazwaWSql(dialect, name)))
            return {};
        const QSqlError e = q.lastError();
        // Releases the failed statement before the second existence check runs a new query on the
        // same connection.
        q.finish();
        // Created meanwhile by another program: as good as created here.
        if (istnieje(db, dialect, name))
            return {};
        return {false, numerBledu(e), e.text()};
    }

    void rozlacz() override { closeConnection(kSerwer); }

private:
    // The name is bound as a parameter, not pasted into the SQL. SQLite has no server catalogue
    // and always answers false.
    static bool istnieje(QSqlDatabase db, Dialect dialect, const QString &name)
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        switch (dialect) {
        case Dialect::PostgreSQL:
            q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname=?"));
            break;
        case Dialect::SqlServer:
            q.prepare(QStringLiteral("SELECT 1 FROM sys.databases WHERE name=?"));
            break;
        case Dialect::SQLite:
            return false;
        }
        q.addBindValue(name);
        return q.exec() && q.next();
    }

    // Names in Qt's connection registry: at most one server and one test connection exist at a
    // time.
    const QString kSerwer = QStringLiteral("KolveraSerwerSQL");
    const QString kTest = QStringLiteral("KolveraTestSQL");
};

// A missing or unreadable file gives an empty list. A last line ending in CR LF adds one empty
// element after it.
QStringList czytajLinie(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The operator writes the file: its lines end with CR LF, or with one of the two alone.
    QString text = QString::fromLocal8Bit(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

} // namespace

std::unique_ptr<LacznikSQL> lacznikODBC()
{
    return std::make_unique<LacznikQODBC>();
}

QString plikODBC()
{
    return QDir(state().KatalogProgramu).filePath(QStringLiteral("ODBC.ini"));
}

OdbcValues wartosciODBC()
{
    const CoreState &s = state();
    return {s.SterownikODBC, s.SerwerSQL, s.UzytkownikSQL, s.HasloSQL};
}

void ustawWartosciODBC(const OdbcValues &values)
{
    CoreState &s = state();
    s.SterownikODBC = values.driver;
    s.SerwerSQL = values.server;
    s.UzytkownikSQL = values.uid;
    s.HasloSQL = values.pwd;
    // The program's database name is set on every apply, whatever was read.
    s.NazwaBazySQL = QStringLiteral("Kolvera");
}

void ReadODBC()
{
    OdbcValues v;
    // FileExists gives the file name's length, so any value above zero means ODBC.ini is an
    // ordinary visible file.
    if (FileExists(plikODBC()) > 0) {
        const QStringList linie = czytajLinie(plikODBC());
        QString *pola[] = {&v.driver, &v.server, &v.uid, &v.pwd};
        // Only the first four lines count. Missing lines leave their values empty, and a trailing
        // empty element from a final CR LF is never read.
        for (int i = 0; i < 4 && i < linie.size(); ++i)
            *pola[i] = linie.at(i);
    } else {
        v.driver = readSetting(kSekcjaODBC, QStringLiteral("Driver")).toString();
        v.server = readSetting(kSekcjaODBC, QStringLiteral("Server")).toString();
        v.uid = readSetting(kSekcjaODBC, QStringLiteral("UID")).toString();
        v.pwd = readSetting(kSekcjaODBC, QStringLiteral("PWD")).toString();
    }
    ustawWartosciODBC(v);
}

void SaveODBC()
{
    const OdbcValues v = wartosciODBC();
    // The values go back to the store they were read from: the file when it exists, else the
    // settings.
    if (FileExists(plikODBC()) > 0) {
        QSaveFile f(plikODBC());
        if (!f.open(QIODevice::WriteOnly))
            return;
        // The file holds the password in clear: readable by its owner only, from the first byte.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        for (const QString &line : {v.driver, v.server, v.uid, v.pwd})
            f.write(line.toLocal8Bit() + "\r\n");
        if (f.commit())
            QFile::setPermissions(plikODBC(), QFile::ReadOwner | QFile::WriteOwner);
        return;
    }
    writeSetting(kSekcjaODBC, QStringLiteral("Driver"), v.driver);
    writeSetting(kSekcjaODBC, QStringLiteral("Server"), v.server);
    writeSetting(kSekcjaODBC, QStringLiteral("UID"), v.uid);
    writeSetting(kSekcjaODBC, QStringLiteral("PWD"), v.pwd);
}

bool sterownikPostgreSQL(const QString &driver)
{
    // Case-insensitive substrings: "PostgreSQL Unicode" and "psqlODBC" both count.
    return driver.contains(QLatin1String("postgres"), Qt::CaseInsensitive) ||
           driver.contains(QLatin1String("psql"), Qt::CaseInsensitive);
}

QString tekstPolaczeniaSerwera()
{
    const CoreState &s = state();
    QString text = QStringLiteral("DRIVER=") + odbcValue(s.SterownikODBC) +
                   QStringLiteral(";Server=") + serwerPolaczenia(s.SterownikODBC, s.SerwerSQL) + QStringLiteral(";UID=") +
                   odbcValue(s.UzytkownikSQL) + QStringLiteral(";PWD=") + odbcValue(s.HasloSQL);
    if (sterownikPostgreSQL(s.SterownikODBC))
        text += QStringLiteral(";DATABASE=") + odbcValue(kBazaSerwera);
    return text;
}

QString bladDlugosciODBC(const OdbcValues &values)
{
    const std::pair<QString, QString> pola[] = {
        {QStringLiteral("Sterownik ODBC"), values.driver},
        {QStringLiteral("Nazwa serwera"), values.server},
        {QStringLiteral("Użytkownik"), values.uid},
        {QStringLiteral("Hasło"), values.pwd},
    };
    // The fields are checked in the order driver, server, login, password, and only the first
    // too-long one is reported. A value that fits only without its braces is still refused.
    for (const auto &[nazwa, wartosc] : pola) {
        // As the value goes into the connection text, braces included.
        if (odbcValue(wartosc).size() > kNajdluzszaWartoscODBC)
            return QStringLiteral("Wartość pola \"%1\" jest za długa (%2 znaków, najwyżej %3).")
                .arg(nazwa)
                .arg(odbcValue(wartosc).size())
                .arg(kNajdluzszaWartoscODBC);
    }
    return QString();
}

bool TestSQLBaza(LacznikSQL &lacznik)
{
    return lacznik.otworzBaze(serverConnectionText());
}

bool CreateSQLBaza(LacznikSQL &lacznik)
{
    // Checked before any connection: an over-long value would end the program inside the
    // driver manager, at every start, until the stored values were mended by hand.
    if (const QString blad = bladDlugosciODBC(wartosciODBC()); !blad.isEmpty()) {
        Komunikat(QStringLiteral("Nie mogę podłączyć się do SQL Server.") + QChar(13) + blad, 2);
        return false;
    }
    // The server connection stays open for the test and the creation below.
    LacznikSQL::Wynik w = lacznik.polaczSerwer(tekstPolaczeniaSerwera());
    if (!w.ok) {
        lacznik.rozlacz();
        Komunikat(tekstBledu(QStringLiteral("Nie mogę podłączyć się do SQL Server."), w), 2);
        return false;
    }
    // When the database already opens, nothing is created.
    if (TestSQLBaza(lacznik)) {
        lacznik.rozlacz();
        return true;
    }
    // The server connection is closed before the result is looked at, so a failure does not leave
    // it open either.
    w = lacznik.utworzBaze(state().NazwaBazySQL);
    lacznik.rozlacz();
    if (!w.ok) {
        Komunikat(tekstBledu(QStringLiteral("Nie mogę utworzyć bazy."), w), 2);
        return false;
    }
    return true;
}

bool ShowODBC()
{
    CoreState &s = state();
    const OdbcResult wynik = dialogHost().editOdbc(wartosciODBC());
    if (wynik.accepted) {
        ustawWartosciODBC(wynik.values);
    } else if (Pytanie(QStringLiteral("Nie zdefiniowano połączenia z bazą danych.") + QChar(13) +
                           QStringLiteral("Czy zrezygnować z uruchomienia programu ?"),
                       2, 16, QStringLiteral("UWAGA !!!")) == -1) {
        // Stored type "0" is written only on giving up.
        writeSetting(QStringLiteral("Baza"), QStringLiteral("TypBazy"), QStringLiteral("0"));
        s.WynikOK = 0;
        return false;
    }
    s.WynikOK = 0;
    return true;
}

bool UstawSQL(const QString &commandLine, LacznikSQL &lacznik, bool pokazOkno)
{
    CoreState &s = state();
    ReadODBC();
    const bool pokazRaz = pokazOkno || commandLine.toUpper() == QLatin1String("RESET");
    bool pokazano = false;
    s.WynikOK = 0;
    // The order in the condition matters: an empty driver shows the window without trying a
    // connection; otherwise CreateSQLBaza runs first. With RESET and working values, the first
    // pass connects, succeeds and still shows the window. The second pass connects again and
    // leaves the loop only if it succeeds.
    for (;;) {
        const bool pokaz =
            s.SterownikODBC.isEmpty() || !CreateSQLBaza(lacznik) || (pokazRaz && !pokazano);
        if (!pokaz)
            break;
        if (!ShowODBC())
            return false;
        pokazano = true;
    }
    // Reached only with values that have just connected.
    SaveODBC();
    s.WynikOK = -1;
    return true;
}

bool UstawSQL(const QString &commandLine)
{
    // The ODBC connector lives only for this call; pokazOkno takes its default, false.
    auto lacznik = lacznikODBC();
    return UstawSQL(commandLine, *lacznik);
}

} // namespace core
