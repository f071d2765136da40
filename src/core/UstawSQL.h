#pragma once

#include "core/DialogHost.h"

#include <QString>

#include <memory>

// The server database set-up of the start: the four connection values (ODBC driver, server,
// login, password), their store, the window that edits them, and the creation of the program's
// database on the server.
//
// Naming rule on PostgreSQL: the program's database is called "Kolvera" with its capital K. The
// connection text names it exactly so (DATABASE=Kolvera) and every SQL statement writes it in
// double quotes ("Kolvera"), so the name is never folded to lower case. The connection that
// creates it names the database "postgres", which every PostgreSQL server has.
namespace core
{

// A server as the set-up talks to it. The program's connector goes through Qt's ODBC driver;
// tests put a scripted one in its place.
class LacznikSQL
{
public:
    struct Wynik {
        bool ok = true;
        QString numer; // the error number in decimal
        QString opis;
    };
    virtual ~LacznikSQL() = default;
    // Opens the server connection (no database of the program) and keeps it for the calls below.
    virtual Wynik polaczSerwer(const QString &connectionText) = 0;
    // Whether the database connection text opens; the connection is closed again.
    virtual bool otworzBaze(const QString &connectionText) = 0;
    // Makes sure the database exists on the open server connection; a database that is
    // already there counts as success.
    virtual Wynik utworzBaze(const QString &name) = 0;
    virtual void rozlacz() = 0;
};

std::unique_ptr<LacznikSQL> lacznikODBC();

// The stored values: ODBC.ini in the program folder when it exists, else the settings store,
// section ODBC. Set NazwaBazySQL to "Kolvera".
void ReadODBC();
void SaveODBC();
QString plikODBC(); // KatalogProgramu + "/ODBC.ini"

// The four values of state() and back.
OdbcValues wartosciODBC();
void ustawWartosciODBC(const OdbcValues &values);

// Whether the driver name is PostgreSQL's; its server connection then names the database
// "postgres" (other servers connect to the login's default database).
bool sterownikPostgreSQL(const QString &driver);
// "DRIVER=..;Server=..;UID=..;PWD=.." from state(), each value through odbcValue().
QString tekstPolaczeniaSerwera();

// The longest value the ODBC driver manager takes: unixODBC copies the driver name into a buffer
// of 1,000 characters unchecked and ends the whole program when it is longer. Every connection
// value is held to it before any connection is tried.
inline constexpr int kNajdluzszaWartoscODBC = 1000;
// Empty when every value fits; otherwise the message that names the first that does not.
QString bladDlugosciODBC(const OdbcValues &values);

bool TestSQLBaza(LacznikSQL &lacznik);
bool CreateSQLBaza(LacznikSQL &lacznik);

// One showing of the connection window and what follows from the answer. False when the user
// gave up starting the program (the stored type is then "0").
bool ShowODBC();

// The set-up loop: returns true with the values of a working connection stored, false when the
// program is to end. commandLine "RESET" (any case) shows the window once even when the stored
// values work; so does pokazOkno.
bool UstawSQL(const QString &commandLine, LacznikSQL &lacznik, bool pokazOkno = false);
bool UstawSQL(const QString &commandLine);

} // namespace core
