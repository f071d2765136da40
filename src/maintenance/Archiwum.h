#pragma once

#include "core/KopiujTabele.h"
#include "maintenance/PlikZewnetrzny.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QWidget;

// Archive copies of the database and the file builder they share with the data package and
// with the securing of the database file.
namespace maintenance {

enum class BuildMode {
    Archive,   // every table whole; then the folder question, DataArch and the closing message
    Package,   // the bookings of the package date range and their clients; nothing after
    WholeCopy, // every table whole, nothing after (securing the database file)
};

// "Kopia_Kolvera_yyyy_mm_dd.db" for the date; the date part stands at characters 15 to 24.
QString archiveFileName(const QDate &date);

// The bookings of a data package: ID above 0 and Data within the bounds ("yyyy-mm-dd",
// an empty bound is no bound), the dates bound as values.
core::Condition packageCondition(const QString &from, const QString &to);

// The schema name under which attachSource attaches the main database.
inline const QString kSchematZrodla = QStringLiteral("kolvera_zrodlo");

// Attaches the main database file (the SQLite file open on `source`) to `target`, the
// connection of a file being built, under kSchematZrodla, so that core::copyTableInEngine copies
// its tables inside the engine. Not within a transaction; create the new file's tables first,
// so that a name the new file lacks is never found in the attached one. False when the source
// is no SQLite file or cannot be attached: copy row by row then.
bool attachSource(QSqlDatabase source, QSqlDatabase target);

struct BuildResult {
    BuildResult() = default;
    BuildResult(bool ok, const QString &error) : ok(ok), error(error) {}
    bool ok = false;
    QString error; // the database's or the file system's text when !ok
    // An archive, a secured copy: the values copied that entry would refuse or whose type does
    // not fit their column, each named as the windows show its row (opisWartosciPliku).
    QStringList wartosci;
    bool wiecejWartosci = false;
};

// Tells, where an archive or a secured copy holds values the office should mend, which rows
// hold them (`zachowane` says that the copy kept them as they are); nothing where it holds none.
void pokazWartosciKopii(const BuildResult &built, const QString &zachowane);

// Writes the file at `path`, protected by the database password, from the main database
// (ConBaza, which it only reads): every table of the schema, filled as `mode` says (the package
// bounds apply to BuildMode::Package only). A main SQLite file is first pictured whole beside
// the new file (path + ".zrodlo") by the engine's backup, which read-locks it only in short
// steps, and the file is built from that picture: the other programs go on writing meanwhile.
// The file is built beside its place under another name, in one transaction on a connection of
// its own, checked as the command that reads it checks it (the restore, the package import,
// the import of a database file; an archive and the secured copy, the office's own data, are not
// refused for the values they hold, which entry would refuse or their column's type does not
// fit: they are copied as they are and named in BuildResult::wartosci), and
// takes its place only when it passed; on failure nothing
// of it is left and an earlier file of that name stays as it was. No dialogs; progress goes to
// the installed ArchiveProgress.
BuildResult buildCopyFile(const QString &path, BuildMode mode, const QString &from = QString(),
                          const QString &to = QString());

// The check of a data package against the picture of the database it was built from: a
// booking of the file whose client the picture holds travels with him, so a booking whose
// client the file lacks is refused, named as `named` gives its ID (the file's own without it).
// A booking whose client the picture lacks too travels without one, as the database holds it.
WynikSprawdzenia klienciPaczki(
    QSqlDatabase file, QSqlDatabase picture,
    const std::function<QVariant(const QString &, const QVariant &)> &named = {});

// Moves `from` to `to` in one rename that replaces a file at `to`: no moment without either.
// Both must be on one file system (the new file is always made beside its place).
bool replaceFile(const QString &from, const QString &to, QString *error = nullptr);

// Copies `from` to `to` under the name `to` + ".part" beside it and renames the copy into place:
// a file at `to` stays whole until the copy is complete, and no part is left after a failure.
bool copyFileWhole(const QString &from, const QString &to, QString *error = nullptr);

// Copies `file` into `folder` under its own name in the same way (copyFileWhole). The folder
// that holds the file already leaves it as it is.
bool copyIntoFolder(const QString &file, const QString &folder, QString *error = nullptr);

// The way out of keys given twice (by a renumbering or a returned row before the counters were
// kept): on the main SQLite file, the newer booking, and the newer client, of each shared key
// gets a fresh key (core::nadajNoweKlucze) and the operator is told which rows changed; a
// failure is shown.
// Run before every whole copy and package, which refuse shared keys. False on a failure.
bool nadajNoweKluczePowtorzonym();

// Builds KatalogProgramu + "/" + fileName (today's archive name when fileName is empty).
// Archive mode then asks for a folder ("Wskaż folder", owned by `owner`), copies the file there,
// stores today in DataArch and shows "Archiwizacja zakończona." (not after a failure of the
// folder copy or of the date, which are shown instead); package mode takes its bounds
// from maintenanceState(). A failed build is shown with the error icon and the error text.
// Returns whether the file was built.
bool Archiwizuj(const QString &fileName, BuildMode mode, QWidget *owner = nullptr);

// The folder dialog: the chosen folder without a trailing separator (unless it is a root), or
// an empty text when it was cancelled.
QString WskazFolder(QWidget *owner, const QString &title);

// Run once at every start. Deletes the archive copies in the program folder whose date lies
// more than 14 days before today, and what stopped runs of our file operations left: the files
// being built (".part"), the pictures of the main database they are built from (".zrodlo"),
// their journals and super-journals, an import's copy (Kolvera.db.import) with the engine's
// files of its check, the securing's KolveraP.db, a day file being built in the working folder
// ("yyyy-mm-dd.db.part"). Those of today or younger than a day only when no other program has
// the main file open, since another program's build may be under way. Only files named exactly
// so (letter case counts where the file system tells it), never a link, only in the program
// folder, its Paczka folder, the database folder and the working folder; errors are ignored.
void UsunStareKopie();

// An archive from a window (the settings button, the main window's closing offer): the window
// is disabled while the copy runs and enabled again afterwards.
void archiveFromWindow(QWidget *window);

} // namespace maintenance
