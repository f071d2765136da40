#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>

#include <QVector>

#include <functional>

class QSqlQuery;

// Reads that a screen runs each time it is shown, kept prepared between runs: preparing the
// statement cost as much as running it on a small office's database. A statement is kept per
// text (the text is the program's own, never input) and prepared again whenever the connection
// is another one or was closed and opened since (a day file built again, the main file opened
// anew). After each run its rows are read to the end and the engine's statement is reset, so that
// a kept statement holds no lock on the file between runs.
namespace core
{

// Runs `sql` on `db` with `wartosci` bound and hands each row to `wiersz`. False, with the
// engine's error in *blad when given, when the statement could not be prepared or run. A read
// of a text already running (a read started from a row of another) is run on a statement of its
// own, prepared for it alone.
bool czytajPrzygotowane(QSqlDatabase db, const QString &sql, const QVariantList &wartosci,
                        const std::function<void(const QSqlQuery &)> &wiersz,
                        QSqlError *blad = nullptr);

// How many times czytajPrzygotowane has prepared a statement so far in this thread (what a test
// counts to see a statement kept). Each thread keeps statements of its own.
int liczbaPrzygotowan();

// One read as czytajPrzygotowane ran it: the connection's name, the text and its values.
struct Czytanie {
    QString polaczenie;
    QString sql;
    QVariantList wartosci;
};

// While set, every read czytajPrzygotowane runs in this thread is added to *zapis (nullptr stops
// it): a benchmark learns which statements a screen ran, so that its baseline runs the same ones,
// kept prepared the same way.
void zapisujCzytania(QVector<Czytanie> *zapis);

} // namespace core
