#pragma once

#include "maintenance/NoweKlucze.h"
#include "maintenance/PlikZewnetrzny.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

class QWidget;

// The restore from an archive copy: what the main database lacks is added from the archive,
// what it has stays; the archive's settings row is written over the current one.
namespace maintenance
{

struct WynikOdzyskania {
    bool ok = false;
    QString blad;    // the database's text when !ok
    int dodane = 0;  // rows added, all tables together
    // The installation's letter before and after: the archive's settings row brings its own.
    QString literaPrzed;
    QString literaPo;
    // The archive's letter where it breaks the rule of letters (core::bladLiteryBazy: a digit,
    // an older version's): not taken, the database keeps its own.
    QString literaOdrzucona;
    // The values of the check's list (WynikSprawdzenia::wartosci) that came in with the rows
    // added and the settings row, each named as the main database now shows its row.
    QStringList wartosci;
    bool wiecejWartosci = false;
    // A server database that held no client and no booking was filled: rebuilt from the
    // archive, its numbering stands above the keys this desk knows, not yet above another's.
    bool odbudowa = false;
    // What the mark of the keys given lacks for the keys the database holds now, weighed before
    // the commit raised it (core::znakKluczyDoZgloszenia): told with the closing message.
    QString znakKluczy;
    // Rows saved in this database under a key the archive's own rows hold: both kept, the
    // row here under a new key; each line names the two rows and the new key.
    QStringList przekluczone;
    // The same as the list of renamed rows holds them, written with the renaming.
    QList<NowyKlucz> noweKlucze;
};

// The closing message of a file that came in with its rows' keys (an archive restored, a file
// taken as the main one): `koniec`; where the file changed the installation's letter from
// `przed` to `po`, both letters and what to do if it is another office's (`zmienil`: "Archiwum
// zmieniło", `czyje`: "archiwum", as in "archiwum innego biura"), with the mark's text `znak`;
// where the letter stayed, the mark's text as a warning of its own after it, the closing message
// under `ikona`.
void komunikatPoPrzyjeciu(const QString &koniec, const QString &zmienil, const QString &czyje,
                          const QString &przed, const QString &po, const QString &znak,
                          int ikona = 64);

// Restores from the archive open on `archiwum` (checked by otworzPlikZewnetrzny with
// wymaganiaArchiwum()) into `baza`, in one transaction: on any failure nothing is changed.
// Tables in the order clients, vehicles, countries, regions, drivers, bookings, settings,
// favourites. A row is recognised by its ID (bookings by IDUni, since archives renumber them)
// against the main rows read before the restore starts; a row not found is added under the ID
// the main table gives it, and every reference of the rows added is translated from the
// archive's IDs to the main ones. The settings row takes the archive's non-Null values, except
// the schema version; the options password only as its hash. `pokazId` is told the archive ID
// of each row being added; the progress goes to the installed ArchiveProgress. `sprawdzenie` is
// the check's result, whose listed values are named in the result where they came in.
WynikOdzyskania odzyskajArchiwum(QSqlDatabase archiwum, QSqlDatabase baza,
                                 const std::function<void(const QVariant &)> &pokazId = {},
                                 const WynikSprawdzenia &sprawdzenie = {});

} // namespace maintenance
