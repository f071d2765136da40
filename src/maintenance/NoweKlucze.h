#pragma once

#include "core/DialogHost.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The list of the rows of this database that a restore or a package merge gave new keys,
// because rows coming in held their keys (TS_NoweKlucze): written in the transaction of the
// renaming, shown when the operation ends, and open again from the settings window.
namespace maintenance
{

// One row given a new key, as the list keeps it.
struct NowyKlucz {
    QString kiedy;    // "yyyy-mm-dd hh:mm:ss"
    QString operacja; // "Odzyskanie archiwum", "Wczytanie paczki danych"
    QString tabela;
    QString staryKlucz;
    QString nowyKlucz;
    QString wiersz;   // the row as the windows show it
    QString przyjety; // the incoming row that holds the old key now, as the windows show it
};

// Adds `wpisy` (przekluczZajete's) to the list on `baza`, each stamped with `operacja` and the
// time now (written into them too), inside the transaction that renamed them: the list stands
// or falls with the renaming. False with *blad.
bool zapiszNoweKlucze(QSqlDatabase baza, const QString &operacja, QList<NowyKlucz> *wpisy,
                      QString *blad);

// The list as stored on `db`, in the order it was written; false with *blad.
bool czytajNoweKlucze(QSqlDatabase db, QList<NowyKlucz> *wpisy, QString *blad);

// A restore of an archive of this very database (plikTejBazy) takes the archive's entries this
// database lacks (a database put back from that archive gets its list back); an archive of
// another database renamed rows of that database, not of this one: none is taken. In the
// restore's transaction; false with *blad.
bool przyjmijNoweKlucze(QSqlDatabase archiwum, QSqlDatabase baza, bool tejBazy, QString *blad);

// The list window at the end of a restore or a merge that renamed `wpisy`: `kiedy` when they
// were saved ("przed odzyskaniem archiwum"), `czego` what came in ("archiwum", "paczki").
core::ListRequest listaPoPrzyjeciu(const QList<NowyKlucz> &wpisy, const QString &kiedy,
                                   const QString &czego);

// The list window of everything stored, opened from the settings window.
core::ListRequest listaZapisana(const QList<NowyKlucz> &wpisy);

// What the closing message of a restore or a merge says of the list window that follows it.
QString zapowiedzListy(qsizetype ile);

} // namespace maintenance
