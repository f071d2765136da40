/*
 * Holds the table models of the client and booking grids and a delegate that paints their cells.
 * ModelKlientow keeps a mutable row list. When a cell needs more than the partial row holds, it
 * calls an optional fill function over the 64-row block around that row, so rows are completed
 * lazily, block by block. ModelZgloszen keeps complete rows and lets callers patch single fields,
 * emitting dataChanged only for the cells that show them. RysowanieKomorek uses each cell's
 * background and picture roles, keeps the Lp column unselected, fits pictures to the row height
 * and centres pictures that have no text.
 */
#include "lists/Modele.h"

#include "lists/Obrazki.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QPainter>

namespace lists
{

namespace
{
// Lp background of a client row flagged obcy.
const QColor kCzerwonyObcy(255, 0, 0);
// Lp background of a booking row flagged przekazane.
const QColor kCzerwonyPrzekazany(255, 100, 100);

// Left and vertically centred for the listed columns; an invalid QVariant for any other, which
// leaves the view's default alignment.
QVariant wyrownanieTekstu(int kolumna, std::initializer_list<int> doLewej)
{
    for (int k : doLewej) {
        if (k == kolumna)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    return {};
}
} // namespace

// --- Clients ---------------------------------------------------------------------------------

ModelKlientow::ModelKlientow(bool zKategoria, QObject *parent)
    : QAbstractTableModel(parent), m_zKategoria(zKategoria)
{
}

void ModelKlientow::ustaw(QVector<Klient> wiersze)
{
    // A full reset, so attached views re-read the row count and every cell.
    beginResetModel();
    m_wiersze = std::move(wiersze);
    endResetModel();
}

int ModelKlientow::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_wiersze.size());
}

int ModelKlientow::columnCount(const QModelIndex &parent) const
{
    // 7 columns with the category, 6 without; the last one is the ID column that kolumnaId names.
    return parent.isValid() ? 0 : (m_zKategoria ? 7 : 6);
}

void ModelKlientow::uzupelnijWszystkie()
{
    // Without a fill function nothing happens and unread rows stay as loaded.
    if (m_uzupelnij)
        m_uzupelnij(m_wiersze, 0, m_wiersze.size());
}

const Klient &ModelKlientow::wiersz(int r) const
{
    // Rows marked wczytany return at once. Otherwise the whole block is filled: for row 70 that is
    // the 64 rows from 64 (70 - 70 % 64).
    if (!m_wiersze.at(r).wczytany && m_uzupelnij)
        m_uzupelnij(m_wiersze, r - r % kBlokKlientow, kBlokKlientow);
    return m_wiersze.at(r);
}

QVariant ModelKlientow::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_wiersze.size())
        return {};
    const int c = index.column();
    // The name, the ID and the alignment need nothing more than the list holds.
    const bool komorkaWiersza = role == Qt::DecorationRole || role == Qt::BackgroundRole ||
                                (role == Qt::DisplayRole && c != 0 && c != 2 && c != kolumnaId());
    const Klient &k = komorkaWiersza ? wiersz(index.row()) : m_wiersze.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (c == 0)
            return QString::number(index.row() + 1);
        if (c == 2)
            return k.nazwa;
        if (c == 3)
            return k.telefon;
        if (c == 4)
            return k.kodMiejscowosc;
        // Column 5 is the category only with m_zKategoria; without it column 5 is the ID column
        // checked next.
        if (c == 5 && m_zKategoria)
            return k.kategoria;
        if (c == kolumnaId())
            return k.id > 0 ? QString::number(k.id) : QString();
        return QString();
    case Qt::DecorationRole:
        // The status picture appears only for rows with an ID above 0. staly values outside 1 to 3
        // give a null pixmap, which is returned as no decoration.
        if (c == 1 && k.id > 0) {
            const QPixmap p = obrazekStatusu(k.staly);
            return p.isNull() ? QVariant() : QVariant(p);
        }
        return {};
    case Qt::BackgroundRole:
        if (c == 0 && k.obcy)
            return kCzerwonyObcy;
        return {};
    case Qt::TextAlignmentRole:
        // The name, phone and place columns are left aligned.
        return wyrownanieTekstu(c, {2, 3, 4});
    case kRolaId:
        return k.id;
    default:
        return {};
    }
}

QVariant ModelKlientow::headerData(int section, Qt::Orientation o, int role) const
{
    // Only horizontal display headers get captions; vertical headers and other roles are empty.
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList naglowki = {QStringLiteral("Lp"), QStringLiteral("S"),
                                         QStringLiteral("Nazwisko i Imię"),
                                         QStringLiteral("Telefon"),
                                         QStringLiteral("Kod, Miejscowość"),
                                         QStringLiteral("Kategoria")};
    // The ID column has no caption. Without the category, the ID is column 5, so "Kategoria" is
    // never shown.
    if (section == kolumnaId() || section >= naglowki.size())
        return QString();
    return naglowki.at(section);
}

// --- Bookings --------------------------------------------------------------------------------

void ModelZgloszen::ustaw(QVector<Zgloszenie> wiersze)
{
    beginResetModel();
    m_wiersze = std::move(wiersze);
    endResetModel();
}

void ModelZgloszen::ustawPozycje(int wiersz, const QVariant &lpz)
{
    // Rows out of range are ignored. No dataChanged is emitted, because data shows neither lpz nor
    // uwagi in any column.
    if (wiersz >= 0 && wiersz < m_wiersze.size())
        m_wiersze[wiersz].lpz = lpz;
}

void ModelZgloszen::ustawUwagi(int wiersz, const QVariant &uwagi)
{
    if (wiersz >= 0 && wiersz < m_wiersze.size())
        m_wiersze[wiersz].uwagi = uwagi;
}

void ModelZgloszen::ustawPotwierdzenie(int wiersz, bool potwierdzone, const QString &godzina)
{
    if (wiersz < 0 || wiersz >= m_wiersze.size())
        return;
    m_wiersze[wiersz].potwierdzone = potwierdzone;
    m_wiersze[wiersz].godzina = godzina;
    // Columns 6 and 7 are the P tick and the Godz text, so only those two cells repaint.
    emit dataChanged(index(wiersz, 6), index(wiersz, 7));
}

void ModelZgloszen::ustawPrzekazanie(int wiersz, bool przekazane)
{
    if (wiersz < 0 || wiersz >= m_wiersze.size())
        return;
    m_wiersze[wiersz].przekazane = przekazane;
    // Only column 0 repaints, because a hand-over changes only the Lp background.
    emit dataChanged(index(wiersz, 0), index(wiersz, 0));
}

int ModelZgloszen::wierszZgloszenia(int id) const
{
    // A linear scan; the first row with the ID wins.
    for (int r = 0; r < m_wiersze.size(); ++r) {
        if (m_wiersze.at(r).id == id)
            return r;
    }
    return -1;
}

int ModelZgloszen::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_wiersze.size());
}

int ModelZgloszen::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 8;
}

QVariant ModelZgloszen::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_wiersze.size())
        return {};
    const Zgloszenie &z = m_wiersze.at(index.row());
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (c) {
        case 0:
            return QString::number(index.row() + 1);
        case 2:
            return z.data;
        case 3:
            return z.coIle;
        case 4:
            return z.z;
        case 5:
            return z.doMiejsca;
        case 7:
            return z.godzina;
        default:
            return QString();
        }
    case Qt::DecorationRole: {
        QPixmap p;
        // Column 0 shows R for rows with a discount and column 1 the payment picture (null for 0).
        // Column 3 shows a person or a parcel, and column 6 a tick only when the booking is
        // confirmed.
        if (c == 0 && z.rabat)
            p = obrazek(Obrazek::Rabat);
        else if (c == 1)
            p = obrazekZaplaty(z.zaplata);
        else if (c == 3)
            p = obrazek(z.osoby ? Obrazek::Osoba : Obrazek::Paczka);
        else if (c == 6 && z.potwierdzone)
            p = obrazek(Obrazek::Ptaszek);
        // A null pixmap becomes an invalid QVariant, so the delegate sees no decoration.
        return p.isNull() ? QVariant() : QVariant(p);
    }
    case Qt::BackgroundRole:
        if (c == 0 && z.przekazane)
            return kCzerwonyPrzekazany;
        return {};
    case kRolaId:
        return z.id;
    default:
        return {};
    }
}

QVariant ModelZgloszen::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList naglowki = {
        QStringLiteral("Lp"), QStringLiteral("R"),  QStringLiteral("Data"), QStringLiteral("Co i Ile"),
        QStringLiteral("Z"),  QStringLiteral("Do"), QStringLiteral("P"),    QStringLiteral("Godz")};
    return section >= 0 && section < naglowki.size() ? naglowki.at(section) : QString();
}

// --- Painting --------------------------------------------------------------------------------

void RysowanieKomorek::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    // initStyleOption fills the text, icon, features and background from the model's roles.
    initStyleOption(&opt, index);
    // The Lp column is the grid's fixed column: the button face unless coloured, never selected.
    if (index.column() == 0) {
        // Selection is cleared on the fixed column, so it never takes the highlight colour.
        opt.state &= ~QStyle::State_Selected;
        // A colour from the model (obcy or przekazane) wins; otherwise the column gets the button
        // brush.
        if (!index.data(Qt::BackgroundRole).isValid())
            opt.backgroundBrush = opt.palette.brush(QPalette::Button);
    }
    const QPixmap obraz = qvariant_cast<QPixmap>(index.data(Qt::DecorationRole));
    // A picture with no text is drawn by hand at the cell centre after the style has drawn the
    // rest.
    const bool naSrodku = !obraz.isNull() && opt.text.isEmpty();
    if (opt.features & QStyleOptionViewItem::HasDecoration) {
        // A picture beside a text takes the grid's picture size, never more than the row's
        // height: at its own size it reached into the row above.
        QSize rozmiar = opt.decorationSize;
        // The view's iconSize, when valid, is an upper bound on the picture size.
        if (const auto *v = qobject_cast<const QAbstractItemView *>(option.widget);
            v && v->iconSize().isValid())
            rozmiar = rozmiar.boundedTo(v->iconSize());
        // Two pixels stay free. Example: a 32x32 picture in a 20-pixel row gives a height of 18,
        // and KeepAspectRatio scales it to 18x18; qMax keeps the size positive in tiny rows.
        const int wysokosc = qMax(1, option.rect.height() - 2);
        if (rozmiar.height() > wysokosc)
            rozmiar.scale(rozmiar.width(), wysokosc, Qt::KeepAspectRatio);
        opt.decorationSize = rozmiar;
    }
    // Removing the icon stops the style from also drawing it beside the empty text.
    if (naSrodku) {
        opt.icon = QIcon();
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
    }
    const QWidget *w = option.widget;
    QStyle *styl = w ? w->style() : QApplication::style();
    styl->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    if (!naSrodku)
        return;
    // The square's side is the smaller of width and height minus 2, capped at 32 and at least 1.
    // Example: a 100x20 cell gives 18.
    const int bok = qMax(1, qMin(qMin(option.rect.width(), option.rect.height()) - 2, 32));
    QRect r(0, 0, bok, bok);
    r.moveCenter(option.rect.center());
    painter->drawPixmap(r, obraz);
}

} // namespace lists
