#pragma once

#include "dictionaries/Slowniki.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QIcon>
#include <QSqlRecord>
#include <QVector>

class QFrame;
class QPushButton;
class QTableWidget;

namespace dictionaries
{

// The shared dictionary window: a list of the table's rows above one row of edit boxes between
// a delete button (left) and a save button (right). Typing into the boxes and saving adds a row;
// a double-click loads the row into the boxes (edit mode: list and delete button disabled,
// selection light red) and the next save changes that row; the delete runs behind the options
// password and two questions; Esc closes the window in any state without saving.
//
// Every grid row carries the ID of its database row (Qt::UserRole of column 0), and every action
// takes the ID from the row it acts on.
class DictionaryForm : public QDialog
{
    Q_OBJECT
public:
    // Refills the list from the database and selects the remembered row again.
    void WypGrid1();

    // Whether a save, delete or toggle changed the table while the window was open.
    bool zmieniono() const { return m_zmieniono; }
    bool trybEdycji() const { return m_edycja; }
    // The grid row (from 0) of the last selection.
    int zapamietanyWiersz() const { return m_wiersz; }
    // The ID of grid row `row`, 0 when there is none.
    int idWiersza(int row) const;

    QTableWidget *Grid1;
    QPushButton *Command1; // save
    QPushButton *Command2; // delete

    static QColor kolorZaznaczenia(); // green, at rest
    static QColor kolorEdycji();      // light red, in edit mode

protected:
    // clientWidth and clientHeight in twips.
    DictionaryForm(QWidget *parent, const QString &name, const QString &caption, int clientWidth,
                   int clientHeight);

    // What a dictionary varies.
    // The list's rows in their order (empty when the table cannot be read).
    virtual QVector<QSqlRecord> wczytaj() = 0;
    // Fills the cells of `row` from column 1 on; column 0 holds the running number.
    virtual void wypelnijWiersz(int row, const QSqlRecord &record) = 0;
    // Before the refill empties the grid.
    virtual void przedWypelnieniem() {}
    // Header texts, widths, captions: after the rows are in.
    virtual void poWypelnieniu() {}
    // After a row was selected.
    virtual void poKliknieciu(const QSqlRecord &record) { Q_UNUSED(record); }
    // Edit mode: the boxes take the row's values.
    virtual void wypelnijPola(const QSqlRecord &record) = 0;
    // The box that the focus goes to and in which Enter saves.
    virtual QWidget *poleNazwy() const = 0;
    // The save: checks in their order, then the write through zakonczZapis().
    virtual void Zapisz() = 0;
    // The first question of the delete, and the delete itself.
    virtual QString pytanieUsuniecia() const = 0;
    virtual WynikZapisu usunRekord(int id) = 0;
    // A key reaching `watched` before the window's own handling; true when it was used up.
    virtual bool klawisz(QObject *watched, const QKeyEvent *event)
    {
        Q_UNUSED(watched);
        Q_UNUSED(event);
        return false;
    }
    // Whether the key types into a box: a character (the blank included), Enter or Backspace.
    // A pick-only box drops these; navigation keys (arrows, Page Up/Down, Home, End, F4,
    // Alt+Down) open and move its list as in any combo box.
    static bool klawiszZnaku(const QKeyEvent *event);
    // A double-click on a data row; the default enters edit mode.
    virtual void Grid1_DblClick(int row, int column);

    // Helpers for the dictionaries.
    void wejdzWEdycje(int row);
    // Back to browse mode without saving: list and delete button enabled, selection `kolor`.
    void wyjdzZEdycji(const QColor &kolor);
    // The ID of the row in edit, 0 in browse mode: the row that is not its own duplicate.
    int edytowaneId() const { return m_edycja ? m_idEdycji : 0; }
    // The row in edit as the window read it (empty in browse mode): what its save may overwrite.
    QSqlRecord edytowanyRekord() const { return m_edycja ? m_rekordEdycji : QSqlRecord(); }
    // The texts of a grid column with the IDs of their rows.
    QVector<NazwaWiersza> kolumna(int column) const;
    // The duplicate test: false (after the message, with the focus on `pole`) when `text`
    // equals the text of `column` in another row. The message is label + the text in capitals
    // + tail.
    bool sprawdzDuplikat(int column, const QString &text, QWidget *pole, const QString &label,
                         const QString &tail);
    // The end of a save: on success browse mode, selection colour `kolor`, refill; on failure
    // the database's message, the window staying in its mode. A row another desk changed
    // meanwhile: the operator is told, and the window leaves edit mode and reads its rows again.
    void zakonczZapis(const WynikZapisu &wynik, const QColor &kolor);
    // A failed write shown: true when it was refused because another desk changed the row, the
    // rows then read again.
    bool odmowaZapisu(const WynikZapisu &wynik, const QColor &kolor);
    virtual void poZapisie() {}
    void ustawKolor(const QColor &kolor);
    // The record shown in a grid row.
    QSqlRecord rekord(int row) const;
    // Marks the table as changed (the toggle of the vehicles).
    void oznaczZmiane() { m_zmieniono = true; }
    void ustawZapamietanyWiersz(int row) { m_wiersz = row; }
    // Fits the grid inside its frame with the 15-twip inset.
    void dopasujDoRamki(QFrame *ramka);
    // Places the window over the main window's client list, or centred.
    void ustawPozycje();

    void Grid1_Click(int row);
    void Command1_Click();
    void Command2_Click();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // Shows a failed write to the user.
    static void pokazBlad(const QString &blad);

private:
    void zainstalujFiltr(QWidget *widget);
    void ustawKolejnoscTab();

    QVector<QSqlRecord> m_rekordy;
    int m_wiersz = 0;
    bool m_edycja = false;
    int m_idEdycji = 0;
    QSqlRecord m_rekordEdycji;
    bool m_zmieniono = false;
    bool m_wKliknieciu = false;
    bool m_pokazane = false;
};

// The font, pictures and colours the dictionary windows share.
QFont czcionkaOkna();
QIcon ikonaZapisu();
QIcon ikonaUsuniecia();
// The system tooltip background for an edit box.
void tloPodpowiedzi(QWidget *box);

} // namespace dictionaries
