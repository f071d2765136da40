#pragma once

#include "maintenance/Odzyskaj.h"

#include <QSqlDatabase>
#include <QString>

// What the benchmarks of the restore share: an archive made of the generated database as an
// office's, the restore as the settings window takes it, and the databases of the PostgreSQL
// test server they restore into.
namespace bench {

// A statement of the benchmark's own on `db`, read to nothing; false with a message on the
// error output.
bool wykonaj(QSqlDatabase db, const QString &sql);

// The archive at `sciezka` built by the program from the database open on the main connection,
// with the key `klucz` of its file: given first the settings row the program's first start
// writes, and its coordinates and amounts as an office's are (a server keeps those columns in 4
// bytes, and the check refuses an archive whose numbers would come back changed: the
// coordinates to four decimals, the amounts to two). False with a message.
bool archiwumBiura(const QString &sciezka, const QString &klucz);

// The program's restore of the archive at `archiwum` into the database open on the main
// connection, as the settings window takes it: the file checked (on the connection
// `polaczenie`), then restored. Its result to *wynik, the check's time to *sprawdzenie (where
// given); false with a message where the check refused the file or the restore failed.
bool odzyskaj(const QString &archiwum, const QString &polaczenie,
              maintenance::WynikOdzyskania *wynik, double *sprawdzenie = nullptr);

// The program's server settings pointed at the PostgreSQL test server (the KOLVERA_TEST_PG_*
// variables) and the administrator's connection `admin` opened on its database "postgres";
// false with a message.
bool polaczAdministratora(const QString &admin);

// The test server's database `nazwa` made anew over the administrator's connection `admin`, a
// copy of `wzor` (none: empty).
bool nowaBazaSerwera(const QString &admin, const QString &nazwa, const QString &wzor = QString());

// The main connection opened on the test server's database `nazwa` as the program opens it.
bool otworzSerwer(const QString &nazwa);

// The test server's database `nazwa` made anew and empty, as the program's first start on it
// leaves it (its schema, settings row and defaults), the main connection closed after.
bool pustaBazaSerwera(const QString &admin, const QString &nazwa);

} // namespace bench
