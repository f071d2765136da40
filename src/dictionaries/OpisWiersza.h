#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>

// Rows named as the windows show them, for the messages that refuse a value: the operator finds
// a booking by its date, client and places, a region by its name and country, a rate by its
// currency, never by an ID no window shows. Read from whatever database holds the row (the main
// one, an outside file); a part that cannot be read is left out.
namespace dictionaries
{

// A region as the region window shows it: its name in quotes, with its country's in brackets
// ("Wiedeń" (Austria)); "nr <ID>" when the row cannot be read.
QString nazwaRegionu(QSqlDatabase db, const QVariant &id);

// A booking as the lists show it: its date, its client, where from and where to (the town, or
// the place found on the map where no town was typed): "z dnia 2024-05-10 (Kowalski Jan, Łódź -
// Berno)"; "nr <ID>" when the row cannot be read.
QString nazwaZgloszenia(QSqlDatabase db, const QVariant &id);

// The caption of a region's fare as the region window names it: "CENA [PLN] przewozu OSOBY",
// "CENA [EU] przewozu PACZKI" (`waluta` the region's foreign currency); i the fare's place in
// kolumnyCen().
QString nazwaCeny(int i, const QString &waluta);

// A value of a column that entry takes by a rule (regulaKolumny), as the windows show it, and
// the window in which it is mended.
struct OpisWartosci {
    QString co;    // "Zgłoszenie z dnia ... (...), KOSZT TRANSPORTU [PLN]", "Kurs waluty EU"
    QString gdzie; // "Popraw kwotę w oknie zgłoszenia"
};
// The value of `kolumna` in the row `id` of `tabela` in `db`; empty for a column without a rule.
OpisWartosci opisWartosci(QSqlDatabase db, const QString &tabela, const QString &kolumna,
                          const QVariant &id);

// A row of any table of the schema as the windows show it, and the window in which it is
// mended: a client by name and town, a booking (nazwaZgloszenia), a region (nazwaRegionu), a
// country, a vehicle, a driver, a driver's day on a vehicle, the settings, a favourite address;
// a long text is cut. `gdzie` is empty for a row no window shows.
OpisWartosci opisWiersza(QSqlDatabase db, const QString &tabela, const QVariant &id);
// opisWiersza of many rows of one table, in the order of `ids`: the same texts, the rows (and
// those their descriptions name: a booking's client, a region's country, a driver's vehicle)
// read a batch of IDs to a statement rather than a statement a row.
QVector<OpisWartosci> opisyWierszy(QSqlDatabase db, const QString &tabela,
                                   const QList<qint64> &ids);
// opisyWierszy for batch after batch: the statements prepared once for them all, and the rows
// the descriptions name (a booking's client, ...) read once for them all, so for work during
// which those rows do not change but in what no description shows (their keys).
class OpisyWierszy
{
public:
    explicit OpisyWierszy(QSqlDatabase db);
    ~OpisyWierszy();
    OpisyWierszy(const OpisyWierszy &) = delete;
    OpisyWierszy &operator=(const OpisyWierszy &) = delete;

    QVector<OpisWartosci> opisz(const QString &tabela, const QList<qint64> &ids);
    // opisz in two steps, so that the texts may be made on another thread while the
    // connection's own does other work: czytaj reads the rows (on the connection's thread),
    // opiszCzytane makes the texts of the rows it read, sending no statement, none where a text
    // needs a row czytaj did not read (a read the engine refused): opisz then reads it. The
    // reader is not touched on the connection's thread until opiszCzytane returns.
    void czytaj(const QString &tabela, const QList<qint64> &ids);
    std::optional<QVector<OpisWartosci>> opiszCzytane(const QString &tabela,
                                                      const QList<qint64> &ids) const;

private:
    struct Dane;
    std::unique_ptr<Dane> d;
};
// A value of any column: opisWartosci for a column entry takes by a rule, else the row
// (opisWiersza) and the column ("Klient Nowak (Łódź), pole Nazwisko").
OpisWartosci opisPola(QSqlDatabase db, const QString &tabela, const QString &kolumna,
                      const QVariant &id);

} // namespace dictionaries
