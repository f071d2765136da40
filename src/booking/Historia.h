#pragma once

#include "core/BladBazy.h"

#include <QDialog>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <array>

class QLineEdit;
class QTableWidget;
class QFrame;

// The address history of a client: the distinct addresses of the start and stop sides of his
// bookings, and the small window "Historia" in which the booking window's operator picks one.
namespace booking
{

// One address: cells 1 to 10 of the grid (index 0 is the number column): country name,
// postcode, town, street, house, place, region ID (decimal text), number after the town,
// phone 1, phone 2. Null columns give empty texts.
using WierszHistorii = std::array<QString, 11>;

// The client's addresses: every start side by country, town and street, then every stop side
// likewise; of the rows alike in country, postcode, town, street, house and place (exact
// characters) the first read stays; then ordered by country name, the reading order kept among
// rows of one country, and numbered from 1.
QVector<WierszHistorii> historiaKlienta(QSqlDatabase db, int idKlienta, core::BladBazy *blad);

// The deduplication, the sort and the numbering of the rows read (used by historiaKlienta).
QVector<WierszHistorii> uporzadkujHistorie(QVector<WierszHistorii> wiersze);

// The window: the grid of the addresses and five type-ahead boxes under the columns country,
// postcode, town, street and house. A double-click accepts the current row; the close box
// accepts nothing.
class Historia : public QDialog
{
    Q_OBJECT
public:
    explicit Historia(QWidget *parent = nullptr);

    // Fills the grid and lays the window out; false when there is no row.
    bool wypelnij(const QVector<WierszHistorii> &wiersze);
    // The current row's cells; empty cells when none is current.
    WierszHistorii wybranyWiersz() const;

    QFrame *S1;
    QTableWidget *Grid1;
    QMap<int, QLineEdit *> XPText1; // 1 to 5; box 0 is not built (it is never shown)

    void Grid1_Click();
    void Grid1_DblClick();
    void XPText1_Change(int indeks);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Activate();
    void zaznaczWiersz(int wiersz);
};

} // namespace booking
