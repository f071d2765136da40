#pragma once

#include "lists/DaneList.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QVector>

#include <functional>

// The models of the first tab's grids, filled in one pass from the rows of a statement, and the
// painting of their cells: the Lp column as the grids' fixed column (never shown selected, red
// for rows from another installation or handed over), the pictures centred in their own columns.
namespace lists
{

// The row's ID, on every column.
inline constexpr int kRolaId = Qt::UserRole;
// The rows of a client list whose other cells one statement reads when one of them is first
// shown: a screenful and a little more. Every row read is a look-up of its own in the clients
// table, so a larger block only delays the first showing of a long list.
inline constexpr qsizetype kBlokKlientow = 64;

// Grid1 (7 columns, the last the hidden ID) and Grid_1 (6 columns: no category).
class ModelKlientow : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ModelKlientow(bool zKategoria, QObject *parent = nullptr);

    void ustaw(QVector<Klient> wiersze);
    const QVector<Klient> &wiersze() const { return m_wiersze; }
    // How the cells of rows read by their names alone are read (uzupelnijKlientow over the
    // rows from `od`, `ile` of them); without it such rows stay as they are.
    using Uzupelnianie = std::function<void(QVector<Klient> &, qsizetype od, qsizetype ile)>;
    void ustawUzupelnianie(Uzupelnianie u) { m_uzupelnij = std::move(u); }
    // Every row with all its cells, as a search over a column needs them.
    void uzupelnijWszystkie();
    int kolumnaId() const { return m_zKategoria ? 6 : 5; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    const Klient &wiersz(int r) const;

    bool m_zKategoria;
    // Mutable: the cells of a row are read when it is first shown.
    mutable QVector<Klient> m_wiersze;
    Uzupelnianie m_uzupelnij;
};

// Grid2: "Lp", "R", "Data", "Co i Ile", "Z", "Do", "P", "Godz".
class ModelZgloszen : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void ustaw(QVector<Zgloszenie> wiersze);
    const QVector<Zgloszenie> &wiersze() const { return m_wiersze; }
    void ustawPozycje(int wiersz, const QVariant &lpz);
    void ustawUwagi(int wiersz, const QVariant &uwagi);
    // The cells of a stored confirmation ("P" and "Godz") and of a hand-over ("Lp").
    void ustawPotwierdzenie(int wiersz, bool potwierdzone, const QString &godzina);
    void ustawPrzekazanie(int wiersz, bool przekazane);
    // The row showing the booking, -1 when none does.
    int wierszZgloszenia(int id) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    QVector<Zgloszenie> m_wiersze;
};

class RysowanieKomorek : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace lists
