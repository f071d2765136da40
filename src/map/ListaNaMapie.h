#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

class QComboBox;
class QTableWidget;

namespace map
{

// What put a row on a stage list: its booking, the date and run the list was read for, and the
// leg's vehicle (0 for none) and hand-over mark the row showed.
struct WierszNaLiscie {
    int id = 0;
    QString data;
    int tempKraj = 0;
    int pojazd = 0;
    int przekaz = 0;
};

// The list whose bookings the map shows (RsMapa), as a pick on the map, the manual assignment and
// the stop order reach it. It stands for the list itself, not for a copy of its rows: after a
// refill it gives the new rows. The list's owner keeps one per list and links it with TrybMapy
// and GridMapy when it puts the list on the map; it goes when the list's window goes.
class ListaNaMapie : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The rows listed now.
    virtual int liczbaWierszy() const = 0;
    // The booking of row `wiersz` (from 1); 0 beyond the list.
    virtual int idWiersza(int wiersz) const = 0;
    // The stop lists are read from the day database, the others from the main database.
    virtual bool zBazyDnia() const { return false; }
    // Whether the list's IDs are those of the day file as it is now; a list read from the day
    // file before it was built again reads itself again, tells the operator and says false.
    virtual bool aktualna() { return true; }
    // Selects row `wiersz` as a pick does: from the first text column to the last, in light red,
    // scrolled into view; the list's own click does not run.
    virtual void wybierzWiersz(int wiersz) = 0;
    // The row selected now (from 1); 0 when none.
    virtual int wybranyWiersz() const = 0;
    // The row (from 1) that now lists the booking of the map object numbered `numer` (the
    // number its note or name begins with); 0 when that booking is no longer listed. A list
    // read again after its objects were put on the map may list its bookings in other rows.
    virtual int wierszObiektu(int numer) const { return numer; }

    // --- Stage lists (map modes 1 to 4) --------------------------------------------------------
    // Turns the main window to the page of the list, with the main window's own handling of
    // the change.
    virtual void pokazStrone() {}
    // Fills the main window's vehicle list with an empty entry and the vehicles that have room for
    // the booking in hand (kind `co`, group letter `grupa`, PotrzebneMiejsca, PotrzebnePaczki) on
    // the list's stage, and the stage's picker (left hidden) from it. That vehicle list; nullptr
    // for a list without vehicles.
    virtual const QComboBox *pojazdyZMiejscem(const QString &co, const QVariant &grupa)
    {
        Q_UNUSED(co);
        Q_UNUSED(grupa);
        return nullptr;
    }
    // Row `wiersz` (from 1) as the list shows it; no value beyond the list or for a list that
    // is not a stage list.
    virtual std::optional<WierszNaLiscie> wierszListy(int wiersz) const
    {
        Q_UNUSED(wiersz);
        return std::nullopt;
    }
    // Gives the leg of the booking of row `pokazany` the vehicle of the entry `wpis` (an empty
    // entry frees it), in both databases, only while the booking is as `pokazany` holds it, and
    // shows it. False when nothing was written (a failure, a refusal, or a booking the list no
    // longer holds, is shown).
    virtual bool przydziel(const WierszNaLiscie &pokazany, const QString &wpis)
    {
        Q_UNUSED(pokazany);
        Q_UNUSED(wpis);
        return false;
    }
    // A write from the list was refused, another desk having changed what it showed: the day
    // rows, the list with its partner and the loads are read again.
    virtual void poOdmowie() {}
    // After a write made outside the list (a route saved on the map): the rows of these
    // bookings are read again, in this list and in its partner's; the cells, and the values
    // behind them, stay unless zKomorkami (the list then shows what is stored).
    virtual void odczytajWiersze(const QVector<int> &ids, bool zKomorkami = false)
    {
        Q_UNUSED(ids);
        Q_UNUSED(zKomorkami);
    }

    // --- Stop lists (map modes 5 to 8) ---------------------------------------------------------
    // Moves the selected stop one place earlier (-1) or later (+1) in both databases. False when
    // nothing was written (the first stop up, the last down, a stop without a number, a failure,
    // which is shown).
    virtual bool przesun(int kierunek)
    {
        Q_UNUSED(kierunek);
        return false;
    }
    // Fills the list again from its database, numbering its stops 1 to n; the selection is left
    // to the caller.
    virtual void odswiez() {}
};

// The selection a pick gives row `wiersz` (from 1) of a list: the current row, selected from its
// first text column to its last, in light red, scrolled to the top when it is out of view. The
// grid reports the change of its current cell: a list whose click follows it holds that back.
void zaznaczWiersz(QTableWidget *g, int wiersz);

// Tells the operator that the booking picked on the map is no longer in its list.
void zgloszeniaNieMaNaLiscie();

} // namespace map
