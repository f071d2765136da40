/*
 * Benchmark helpers that drive the program's own archive, restore and PostgreSQL set-up code,
 * print each failure on the error output and return false. They share the program state from
 * core::state(). polaczAdministratora fills in its server fields and opens the administrator's
 * connection. nowaBazaSerwera and pustaBazaSerwera work over that named connection. otworzSerwer
 * opens the main connection with those fields. archiwumBiura and odzyskaj work on whatever
 * database is open on the main connection at the time.
 */
#include "Odzyskanie.h"

#include "BenchData.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Defaults.h"
#include "core/Settings.h"
#include "maintenance/Archiwum.h"
#include "maintenance/PlikZewnetrzny.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace bench {

bool wykonaj(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    // The message is the statement followed by the driver's error text.
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

bool archiwumBiura(const QString &sciezka, const QString &klucz)
{
    // The archive carries the key of the main file, as it does in the program.
    core::writeSetting(QStringLiteral("Baza"), QStringLiteral("HasloBazy"), klucz);
    core::state().BazaZHaslem = -1;
    const QSqlDatabase plik = core::ConBaza();
    // The rounding updates change the open database itself, before it is copied. For example, a
    // coordinate of 12.345678 is stored as 12.3457. The || chain stops at the first failing step,
    // and then no archive is built.
    if (!zapiszUstawienia() ||
        !wykonaj(plik, QStringLiteral("UPDATE TS_Zgloszenia SET Lx1=round(Lx1,4), "
                                      "Ly1=round(Ly1,4), Lx2=round(Lx2,4), Ly2=round(Ly2,4), "
                                      "Koszt=round(Koszt,2), KosztEU=round(KosztEU,2)")) ||
        !wykonaj(plik, QStringLiteral("UPDATE TS_Region SET Cena=round(Cena,2), "
                                      "CenaEU=round(CenaEU,2), CenaP=round(CenaP,2), "
                                      "CenaEUP=round(CenaEUP,2), CenaN=round(CenaN,2), "
                                      "CenaEUN=round(CenaEUN,2), CenaZ=round(CenaZ,2), "
                                      "CenaEUZ=round(CenaEUZ,2)")))
        return false;
    const maintenance::BuildResult b =
        maintenance::buildCopyFile(sciezka, maintenance::BuildMode::Archive);
    if (!b.ok)
        std::fprintf(stderr, "archive: %s\n", qPrintable(b.error));
    return b.ok;
}

bool odzyskaj(const QString &archiwum, const QString &polaczenie,
              maintenance::WynikOdzyskania *wynik, double *sprawdzenie)
{
    // Only the check of the file is timed, not the restore.
    QElapsedTimer t;
    t.start();
    const maintenance::WynikSprawdzenia s =
        maintenance::otworzPlikZewnetrzny(polaczenie, archiwum, maintenance::wymaganiaArchiwum());
    // A null pointer is allowed here. Nanoseconds divided by 1e6 give milliseconds, so 2500000 ns
    // becomes 2.5.
    if (sprawdzenie)
        *sprawdzenie = double(t.nsecsElapsed()) / 1e6;
    // wynik must not be null: it is written on both paths, and here it is reset to its default
    // value.
    if (!s.ok) {
        std::fprintf(stderr, "archive refused: %s\n", qPrintable(s.blad));
        *wynik = {};
        return false;
    }
    *wynik = maintenance::odzyskajArchiwum(QSqlDatabase::database(polaczenie, false),
                                           core::ConBaza(), {}, s);
    // The external file's connection is closed after the restore, whether the restore succeeded or
    // not.
    maintenance::zamknijPlikZewnetrzny(polaczenie);
    if (!wynik->ok)
        std::fprintf(stderr, "restore: %s\n", qPrintable(wynik->blad));
    return wynik->ok;
}

bool polaczAdministratora(const QString &admin)
{
    core::CoreState &s = core::state();
    // An unset variable gives an empty string.
    s.SterownikODBC = qEnvironmentVariable("KOLVERA_TEST_PG_DRIVER");
    s.SerwerSQL = qEnvironmentVariable("KOLVERA_TEST_PG_SERVER");
    s.UzytkownikSQL = qEnvironmentVariable("KOLVERA_TEST_PG_UID");
    s.HasloSQL = qEnvironmentVariable("KOLVERA_TEST_PG_PWD");
    s.TypBazy = 2;
    // The administrator connects to "postgres" because that database exists on every PostgreSQL
    // server.
    s.NazwaBazySQL = QStringLiteral("postgres");
    QString blad;
    if (core::openOdbc(admin, core::serverConnectionText(), &blad))
        return true;
    std::fprintf(stderr, "server: %s\n", qPrintable(blad));
    return false;
}

bool nowaBazaSerwera(const QString &admin, const QString &nazwa, const QString &wzor)
{
    // The false argument reuses the connection without opening it, so polaczAdministratora must
    // already have opened it.
    QSqlDatabase a = QSqlDatabase::database(admin, false);
    // The names are the benchmark's own.
    return wykonaj(a, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nazwa)) &&
           wykonaj(a, QStringLiteral("CREATE DATABASE %1%2")
                          .arg(nazwa,
                               wzor.isEmpty() ? QString() : QStringLiteral(" TEMPLATE ") + wzor));
}

bool otworzSerwer(const QString &nazwa)
{
    // Only the database name changes; the other server fields stay as polaczAdministratora set
    // them.
    core::state().NazwaBazySQL = nazwa;
    core::OpenBaza(0);
    // Only a WynikOK of -1 counts as opened.
    if (core::state().WynikOK != -1) {
        std::fprintf(stderr, "the server database %s did not open\n", qPrintable(nazwa));
        return false;
    }
    return true;
}

bool pustaBazaSerwera(const QString &admin, const QString &nazwa)
{
    // With no template the database is made by a plain CREATE DATABASE. The order is: create it,
    // open it, build the schema, write the defaults, then close the main connection.
    if (!nowaBazaSerwera(admin, nazwa) || !otworzSerwer(nazwa))
        return false;
    core::UpgradeBaza();
    core::UstawDomyslne();
    core::closeConnection(core::kConBaza);
    return true;
}

} // namespace bench
