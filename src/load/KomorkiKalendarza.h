#pragma once

#include "mainwindow/Obrazki.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The cells of the fourteen-day load calendar: a vehicle's day, a driver's day and the day
// totals of one direction, worked out from the calendar's days read once from the main
// database.
namespace load
{

struct KomorkaKalendarza {
    QString tekst;                      // lines separated by "\n"
    int wyrownanie = -1;                // grid alignment code of the text; -1 the grid's default
    std::optional<mainwindow::Obrazek> obrazek;
    int wyrownanieObrazka = 0;          // grid alignment code of the picture
    QColor tlo;                         // invalid: the grid's normal background
    QString miejsce;                    // drivers view: the place of the town shown
};

// The bookings of the calendar's days and, for the drivers view, the drivers' assignments and
// the countries' names: one statement each for a whole calculation, so that the statements do
// not grow with the vehicles, the drivers or the days' bookings. Every cell is then worked out
// from these rows in memory.
class DniKalendarza
{
public:
    // Reads the days `daty` ("yyyy-mm-dd", ascending); with `kierowcy` also what the drivers
    // view needs. The error of the statement that failed, if one did; `zapytania` counts the
    // statements run.
    std::optional<QSqlError> wczytaj(QSqlDatabase db, const QStringList &daty, bool kierowcy,
                                     int *zapytania);

    // The statements wczytaj runs, in its order: the days' bookings, then for the drivers view
    // the assignments and the countries. The first two bind the first and the last day. A
    // benchmark runs the same ones, read the same way, as its baseline.
    static QStringList zapytaniaDni(bool kierowcy);

    // Vehicle `idAuta` on `data`: outbound only, the arrow Image30 on the left and
    // "O = persons", "B = load" on the right; return only, Image31 on the right and the numbers
    // on the left; both, the red cross Image32 centred without numbers; neither, an empty cell.
    // p2p: the settings P2P.
    KomorkaKalendarza pojazd(qint64 idAuta, const QString &data, int p2p) const;

    // Driver `idKierowcy` on `data`: the vehicle of his first assignment of the day (by ID);
    // among that day's bookings starting in the home country, the country and town of its last
    // drop-off, else of its first pick-up on yellow; empty without either. The country name is
    // GetKraj's, from the countries read with the days.
    KomorkaKalendarza kierowca(qint64 idKierowcy, const QString &data) const;

    // The day total of a direction (tempKraj 0 outbound, 1 return): every booking of the day
    // and direction, "O = " the sum of Ilosc, "B = " the sum of IloscDB and IloscZ, with the
    // direction's arrow; no picture and no text when the sums come to nothing. The fixed-cell
    // background is the grid's to give.
    KomorkaKalendarza suma(const QString &data, int tempKraj) const;

    // One booking of the days, as far as the calendar looks at it.
    struct Wiersz {
        qint64 id = 0;
        int tempKraj = -1;   // 0 or 1; -1 for any other value or Null (no direction)
        bool zKraju = false; // Kraj1 = 1
        std::optional<qint64> a1, a2;
        bool osoby = false; // Co = "O"
        QVariant ilosc, iloscDB, iloscZ, lp1, lp2;
        // Read for the drivers view only: texts Null as empty, countries Null as 0.
        QString miejscowosc1, miejscowosc2, lokalizacja1, lokalizacja2;
        int kraj1 = 0, kraj2 = 0;
    };

private:
    // A vehicle's bookings of a day in one direction: "O = " persons and "B = " the load, less
    // the parcel units, which count as the settings' P2P says when the cell is made.
    struct Kierunek {
        bool jest = false;
        int osoby = 0;
        int ladunek = 0;
        int jednostkiP2P = 0;
    };
    struct SumyPojazdu {
        Kierunek kierunki[2]; // outbound, return
    };

    const QVector<Wiersz> &wiersze(const QString &data) const;
    const SumyPojazdu &sumyPojazdu(const QString &data, qint64 idAuta) const;
    QString kraj(int id) const;

    QHash<QString, QVector<Wiersz>> m_dni;               // each day's rows, in ID order
    QHash<QString, QHash<qint64, qint64>> m_przydzialy; // day -> driver -> his vehicle
    mutable QHash<QString, QHash<qint64, SumyPojazdu>> m_sumyPojazdow; // day -> vehicle
    QHash<qint64, QString> m_kraje;
};

} // namespace load

// The rows are moved, not copied, when a day's list grows.
Q_DECLARE_TYPEINFO(load::DniKalendarza::Wiersz, Q_RELOCATABLE_TYPE);

namespace load
{

// The heading of a day column: "yyyy-mm-dd", a line break, the abbreviated weekday in the
// program's locale.
QString naglowekDnia(const QDate &dzien);

// A database error as the program shows it: a heading, then "Numer błędu: " and "Opis błędu: ".
QString tekstBleduBazy(const QString &naglowek, const QSqlError &blad);

} // namespace load
