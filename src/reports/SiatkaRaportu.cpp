/*
 * Backs every report grid with a read-only model of text rows and a view that draws its highlight
 * by code. ModelRaportu holds rows, titles, shading and alignments and answers the view's data
 * queries; SiatkaRaportu turns off Qt's own editing and selection, and wybierzWiersz selects a
 * row's configured column range. Clicks and key moves come out as klikniecie, which an owner may
 * answer with wybierzWiersz; m_wybieranie keeps that call from echoing back as another klikniecie.
 */
#include "reports/SiatkaRaportu.h"

#include "core/SiatkaCzytelna.h"
#include "core/Twips.h"
#include "mainwindow/Kontrolki.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>

namespace reports
{

ModelRaportu::ModelRaportu(int kolumny, QObject *parent)
    : QAbstractTableModel(parent), m_kolumny(kolumny)
{
}

void ModelRaportu::ustawTytuly(const QStringList &tytuly)
{
    m_tytuly = tytuly;
    emit headerDataChanged(Qt::Horizontal, 0, m_kolumny - 1);
}

void ModelRaportu::ustaw(QVector<WierszRaportu> wiersze)
{
    // A full reset, not row inserts: the selection model drops its current index and the view
    // rereads the row count, so callers reselect a row afterwards.
    beginResetModel();
    m_wiersze = std::move(wiersze);
    endResetModel();
}

QString ModelRaportu::tekst(int wiersz, int kolumna) const
{
    // Out-of-range rows and columns both give an empty text (the column through
    // QStringList::value), so search and copy need no bounds checks.
    if (wiersz < 0 || wiersz >= m_wiersze.size())
        return {};
    return m_wiersze.at(wiersz).komorki.value(kolumna);
}

int ModelRaportu::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_wiersze.size());
}

int ModelRaportu::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_kolumny;
}

QVariant ModelRaportu::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_wiersze.size())
        return {};
    const WierszRaportu &w = m_wiersze.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return w.komorki.value(index.column());
    case Qt::BackgroundRole:
        // Shaded rows, and column 0 when it is fixed, take the palette's button colour.
        if (w.cien || (m_stalaKolumna && index.column() == 0))
            return QApplication::palette().color(QPalette::Button);
        break;
    case Qt::TextAlignmentRole:
        if (m_wyrownanie.contains(index.column()))
            return QVariant::fromValue(m_wyrownanie.value(index.column()) | Qt::AlignVCenter);
        break;
    default:
        break;
    }
    return {};
}

QVariant ModelRaportu::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return m_tytuly.value(section);
    if (role == Qt::TextAlignmentRole && m_wyrownanieTytulu.contains(section))
        return m_wyrownanieTytulu.value(section) | int(Qt::AlignVCenter);
    return {};
}

SiatkaRaportu::SiatkaRaportu(QWidget *parent, const QString &name, int kolumny)
    : QTableView(parent), m_model(new ModelRaportu(kolumny, this)), m_do(kolumny - 1)
{
    setObjectName(name);
    setModel(m_model);
    // The grids' small font, as in the main window's lists.
    setFont(mainwindow::czcionkaOkna(8.25));
    horizontalHeader()->setFont(mainwindow::czcionkaOkna(8.25));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The highlight is the program's: a click moves the current cell, the row's range follows.
    setSelectionMode(QAbstractItemView::NoSelection);
    setWordWrap(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    core::czytelnaSiatka(this);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(core::twipsToPixels(255));
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->hide();
    QPalette pal = palette();
    // Setting the same navy and white in the Inactive group keeps the highlight unchanged when the
    // window loses focus.
    for (auto grupa : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(grupa, QPalette::Highlight, QColor(0, 0, 128));
        pal.setColor(grupa, QPalette::HighlightedText, Qt::white);
    }
    setPalette(pal);

    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &biezacy) {
                // Skipped while wybierzWiersz moves the current index, or an owner's handler would
                // call wybierzWiersz again from inside itself; an invalid index, as after a reset,
                // is no move to a row.
                if (!m_wybieranie && biezacy.isValid())
                    emit klikniecie();
            });
    // A click on the row already current changes no row, so clicks are reported here too; a click
    // on another row reports twice, once for the move and once here.
    connect(this, &QAbstractItemView::clicked, this, [this] {
        if (!m_wybieranie)
            emit klikniecie();
    });
    connect(this, &QAbstractItemView::doubleClicked, this, &SiatkaRaportu::podwojneKlikniecie);
}

void SiatkaRaportu::ustawZakresPodswietlenia(int odKolumny, int doKolumny)
{
    m_od = odKolumny;
    m_do = doKolumny;
}

void SiatkaRaportu::wybierzWiersz(int wiersz)
{
    m_wybieranie = true;
    if (wiersz < 0 || wiersz >= m_model->rowCount()) {
        selectionModel()->clearSelection();
    } else {
        const QModelIndex pierwsza = m_model->index(wiersz, m_od);
        selectionModel()->setCurrentIndex(pierwsza, QItemSelectionModel::NoUpdate);
        selectionModel()->select(QItemSelection(pierwsza, m_model->index(wiersz, m_do)),
                                 QItemSelectionModel::ClearAndSelect);
        const QRect r = visualRect(pierwsza);
        // An empty rect means the cell has no place on screen yet; a row cut off at the top or
        // bottom is scrolled to the top, not merely into view.
        if (r.isEmpty() || r.top() < 0 || r.bottom() > viewport()->height())
            scrollTo(pierwsza, QAbstractItemView::PositionAtTop);
    }
    m_wybieranie = false;
}

int SiatkaRaportu::biezacyWiersz() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void SiatkaRaportu::ustawSzerokosci(const QVector<int> &twips)
{
    for (int c = 0; c < twips.size() && c < m_model->columnCount(); ++c) {
        if (twips.at(c) > 0)
            setColumnWidth(c, core::twipsToPixels(twips.at(c)));
    }
}

} // namespace reports
