/*
 * A dictionary window: a grid listing records next to save and delete buttons drawn as coloured
 * discs. WypGrid1 gets the records from wczytaj, lets wypelnijWiersz fill each row, then clicks
 * the remembered row, and Grid1_Click hands that row's record to poKliknieciu. A double click
 * enters edit mode: the grid and delete button are disabled, the highlight turns red and
 * wypelnijPola fills the fields; zakonczZapis or odmowaZapisu leave edit mode and reload the list.
 * An event filter on every child handles Esc, Enter and the klawisz hook before the controls see
 * the keys.
 */
#include "dictionaries/DictionaryForm.h"

#include "core/CoreState.h"
#include "core/HasloForm.h"
#include "core/Komunikat.h"
#include "core/SiatkaCzytelna.h"
#include "core/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

#include <algorithm>
#include <utility>

namespace dictionaries
{

namespace
{

// The buttons' pictures: a small disc with a white sign, drawn at the button's size.
QPixmap krazek(const QColor &kolor, bool znakZapisu)
{
    // The side is 315 twips in pixels less 4, the same size the buttons set for their icons, so
    // the picture is shown unscaled.
    const int bok = core::twipsToPixels(315) - 4;
    QPixmap p(bok, bok);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(kolor);
    // Inset by half a pixel so the antialiased rim stays inside the pixmap.
    g.drawEllipse(QRectF(0.5, 0.5, bok - 1, bok - 1));
    QPen pioro(Qt::white, bok / 7.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    g.setPen(pioro);
    g.setBrush(Qt::NoBrush);
    // The cross runs from 30% to 70% of the side: for a side of 17 pixels, from 5.1 to 11.9 on
    // both axes.
    const double a = bok * 0.3;
    const double b = bok * 0.7;
    if (znakZapisu) {
        QPainterPath haczyk;
        // The tick's three points, as fractions of the side.
        haczyk.moveTo(bok * 0.27, bok * 0.52);
        haczyk.lineTo(bok * 0.44, bok * 0.70);
        haczyk.lineTo(bok * 0.74, bok * 0.32);
        g.drawPath(haczyk);
    } else {
        g.drawLine(QPointF(a, a), QPointF(b, b));
        g.drawLine(QPointF(a, b), QPointF(b, a));
    }
    return p;
}

// Asked after pytanieUsuniecia, as a second confirmation before anything is deleted.
const QString kPytanieKoncowe =
    QStringLiteral("Program gotowy do usunięcia danych - Kontynuować ?");

} // namespace

QFont czcionkaOkna()
{
    // The windows' designs are measured for "MS Sans Serif" 8 pt; Liberation Sans stands in.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(8.25);
    return f;
}

QIcon ikonaZapisu()
{
    return QIcon(krazek(QColor(0, 150, 0), true));
}

QIcon ikonaUsuniecia()
{
    return QIcon(krazek(QColor(210, 0, 0), false));
}

void tloPodpowiedzi(QWidget *box)
{
    if (!box)
        return;
    QPalette pal = box->palette();
    // Boxes passed here take the tooltip's background and text colours.
    pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::Text, pal.color(QPalette::ToolTipText));
    box->setPalette(pal);
}

QColor DictionaryForm::kolorZaznaczenia()
{
    return QColor(0, 128, 0);
}

QColor DictionaryForm::kolorEdycji()
{
    return QColor(255, 0, 0);
}

DictionaryForm::DictionaryForm(QWidget *parent, const QString &name, const QString &caption,
                               int clientWidth, int clientHeight)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(name);
    setWindowTitle(caption);
    setFont(czcionkaOkna());
    setFixedSize(core::twipsSize(clientWidth, clientHeight));

    Grid1 = new QTableWidget(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    // Cells are never edited in place; changes go through wejdzWEdycje and the form's own fields.
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->verticalHeader()->hide();
    Grid1->verticalHeader()->setDefaultSectionSize(core::twipsToPixels(255));
    // A minimum of one pixel lets rows and columns be made almost as narrow as nothing.
    Grid1->verticalHeader()->setMinimumSectionSize(1);
    Grid1->horizontalHeader()->setSectionsClickable(false);
    core::czytelnaSiatka(Grid1);
    Grid1->horizontalHeader()->setMinimumSectionSize(1);
    Grid1->setWordWrap(false);
    Grid1->setTabKeyNavigation(false);
    ustawKolor(kolorZaznaczenia());

    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setIcon(ikonaZapisu());
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setIcon(ikonaUsuniecia());
    for (QPushButton *b : {Command1, Command2}) {
        // Not auto-default, so Enter never presses a button by itself; eventFilter decides what
        // Enter does.
        b->setAutoDefault(false);
        b->setIconSize(QSize(core::twipsToPixels(315) - 4, core::twipsToPixels(315) - 4));
    }

    connect(Command1, &QPushButton::clicked, this, &DictionaryForm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &DictionaryForm::Command2_Click);
    // A mouse click always selects the row; a change of current cell does so only when it does not
    // come from WypGrid1 or Grid1_Click, whose own setCurrentCell calls set m_wKliknieciu, so
    // those calls do not re-enter Grid1_Click.
    connect(Grid1, &QTableWidget::cellClicked, this, [this](int row, int) { Grid1_Click(row); });
    connect(Grid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (row >= 0 && !m_wKliknieciu)
            Grid1_Click(row);
    });
    connect(Grid1, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { Grid1_DblClick(row, column); });
}

void DictionaryForm::ustawPozycje()
{
    const core::CoreState &s = core::state();
    // The position setter from the shared state is used unless a second monitor is present;
    // otherwise the window is centred on the primary screen's available area.
    if (s.UstawPozycjeOkna && !s.JestDrugiMonitor) {
        s.UstawPozycjeOkna(this);
    } else if (QScreen *ekran = QGuiApplication::primaryScreen()) {
        const QRect g = ekran->availableGeometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
}

void DictionaryForm::dopasujDoRamki(QFrame *ramka)
{
    const QRect r = core::rectToTwips(ramka->geometry());
    // The grid sits 15 twips inside the frame on every side, so its width and height are 30 twips
    // less.
    core::setTwipsGeometry(Grid1, r.x() + 15, r.y() + 15, r.width() - 30, r.height() - 30);
}

void DictionaryForm::ustawKolor(const QColor &kolor)
{
    QPalette pal = Grid1->palette();
    // The same colours go into every colour group, so the selection keeps its colour while the
    // grid is disabled during editing or the window is inactive.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Highlight, kolor);
        pal.setColor(g, QPalette::HighlightedText, Qt::white);
    }
    Grid1->setPalette(pal);
}

int DictionaryForm::idWiersza(int row) const
{
    // 0 stands for no row: out of range, or no item in column 0. Command2_Click deletes nothing
    // for it.
    if (row < 0 || row >= Grid1->rowCount())
        return 0;
    const QTableWidgetItem *it = Grid1->item(row, 0);
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

QSqlRecord DictionaryForm::rekord(int row) const
{
    const int id = idWiersza(row);
    // The record at the same index is used when its ID matches; otherwise the list is searched by
    // ID, and an empty record is returned when none matches.
    if (row >= 0 && row < m_rekordy.size() &&
        m_rekordy.at(row).value(QStringLiteral("ID")).toInt() == id)
        return m_rekordy.at(row);
    for (const QSqlRecord &r : m_rekordy)
        if (r.value(QStringLiteral("ID")).toInt() == id)
            return r;
    return QSqlRecord();
}

void DictionaryForm::WypGrid1()
{
    przedWypelnieniem();
    // Set while rows are cleared and added, so currentCellChanged does not call Grid1_Click with a
    // half-filled grid.
    m_wKliknieciu = true;
    Grid1->setRowCount(0);
    m_rekordy = wczytaj();
    Grid1->setRowCount(int(m_rekordy.size()));
    const QColor staly = Grid1->palette().color(QPalette::Button);
    for (int i = 0; i < m_rekordy.size(); ++i) {
        // Column 0 shows the ordinal (1 for the first record), keeps the record's ID under
        // UserRole for idWiersza, and is only enabled, not selectable.
        auto *lp = new QTableWidgetItem(QString::number(i + 1));
        lp->setData(Qt::UserRole, m_rekordy.at(i).value(QStringLiteral("ID")).toInt());
        lp->setBackground(staly);
        lp->setFlags(Qt::ItemIsEnabled);
        Grid1->setItem(i, 0, lp);
        wypelnijWiersz(i, m_rekordy.at(i));
        // Long lists keep the window painted while they fill; no input is taken meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_wKliknieciu = false;
    poWypelnieniu();
    // An empty list clicks no row, so poKliknieciu is not called.
    if (Grid1->rowCount() == 0)
        return;
    // The remembered row is clamped to the new list: row 7 with 5 rows left becomes row 4.
    Grid1_Click(qBound(0, m_wiersz, Grid1->rowCount() - 1));
}

void DictionaryForm::Grid1_Click(int row)
{
    if (Grid1->rowCount() == 0 || row < 0 || row >= Grid1->rowCount())
        return;
    m_wiersz = row;
    m_wKliknieciu = true;
    // Column 1 becomes current where it exists, column 0 otherwise.
    Grid1->setCurrentCell(row, 1 < Grid1->columnCount() ? 1 : 0);
    Grid1->selectRow(row);
    m_wKliknieciu = false;
    const QModelIndex idx = Grid1->model()->index(row, 0);
    // Scrolls only when the row's first cell is not wholly inside the viewport, and then puts it
    // at the top.
    if (!Grid1->viewport()->rect().contains(Grid1->visualRect(idx)))
        Grid1->scrollTo(idx, QAbstractItemView::PositionAtTop);
    poKliknieciu(rekord(row));
}

void DictionaryForm::Grid1_DblClick(int row, int column)
{
    Q_UNUSED(column);
    // The upper bound of row is checked by wejdzWEdycje.
    if (Grid1->rowCount() == 0 || row < 0)
        return;
    wejdzWEdycje(row);
}

void DictionaryForm::wejdzWEdycje(int row)
{
    if (row < 0 || row >= Grid1->rowCount())
        return;
    m_edycja = true;
    // The edited ID and record are kept until wyjdzZEdycji clears them.
    m_idEdycji = idWiersza(row);
    m_rekordEdycji = rekord(row);
    Grid1->setEnabled(false);
    Command2->setEnabled(false);
    ustawKolor(kolorEdycji());
    wypelnijPola(rekord(row));
    if (QWidget *p = poleNazwy())
        p->setFocus();
}

QVector<NazwaWiersza> DictionaryForm::kolumna(int column) const
{
    QVector<NazwaWiersza> out;
    for (int r = 0; r < Grid1->rowCount(); ++r) {
        const QTableWidgetItem *it = Grid1->item(r, column);
        // Each row gives its ID and the column's text, empty where the cell has no item.
        out.append({idWiersza(r), it ? it->text() : QString()});
    }
    return out;
}

bool DictionaryForm::sprawdzDuplikat(int column, const QString &text, QWidget *pole,
                                     const QString &label, const QString &tail)
{
    // True when jestDuplikat finds no clash; otherwise the message is label, the text upper-cased
    // and tail, focus goes to the given field and the result is false.
    if (!jestDuplikat(kolumna(column), text, edytowaneId()))
        return true;
    core::Komunikat(label + text.toUpper() + tail, 2, 16);
    if (pole)
        pole->setFocus();
    return false;
}

void DictionaryForm::pokazBlad(const QString &blad)
{
    core::Komunikat(
        QStringLiteral("Nie udało się zapisać zmian w bazie danych.") + QChar(13) + blad, 2, 16);
}

bool DictionaryForm::odmowaZapisu(const WynikZapisu &wynik, const QColor &kolor)
{
    // Only a record changed elsewhere is refused here: the warning is shown, edit mode ends and
    // the list is read again, and the caller must stop.
    if (!wynik.zmienionyGdzieIndziej)
        return false;
    core::Komunikat(wynik.blad, 2, 48);
    wyjdzZEdycji(kolor);
    WypGrid1();
    return true;
}

void DictionaryForm::zakonczZapis(const WynikZapisu &wynik, const QColor &kolor)
{
    if (odmowaZapisu(wynik, kolor))
        return;
    // A failed save stays in edit mode with the name field focused, so the entry can be corrected
    // and saved again.
    if (!wynik.ok) {
        pokazBlad(wynik.blad);
        if (QWidget *p = poleNazwy())
            p->setFocus();
        return;
    }
    // Records that the list changed in this window.
    m_zmieniono = true;
    poZapisie();
    wyjdzZEdycji(kolor);
    WypGrid1();
}

void DictionaryForm::wyjdzZEdycji(const QColor &kolor)
{
    m_edycja = false;
    m_idEdycji = 0;
    m_rekordEdycji = QSqlRecord();
    Grid1->setEnabled(true);
    Command2->setEnabled(true);
    ustawKolor(kolor);
}

void DictionaryForm::Command1_Click()
{
    Zapisz();
}

void DictionaryForm::Command2_Click()
{
    // Enter on Command2 reaches here through eventFilter even while the button is disabled, so the
    // enabled check keeps deletion out of edit mode.
    if (Grid1->rowCount() == 0 || !Command2->isEnabled())
        return;
    // Falls back to the remembered row when the grid has no current row.
    const int row = Grid1->currentRow() >= 0 ? Grid1->currentRow() : m_wiersz;
    const int id = idWiersza(row);
    if (id == 0)
        return;
    // The password check comes first, then both questions, each of which must return -1 for the
    // deletion to go ahead.
    if (!core::SprawdzHasloOpcji())
        return;
    if (core::Pytanie(pytanieUsuniecia(), 0, 128) != -1)
        return;
    if (core::Pytanie(kPytanieKoncowe, 2, 16) != -1)
        return;
    const WynikZapisu w = usunRekord(id);
    if (!w.ok) {
        pokazBlad(w.blad);
        return;
    }
    m_zmieniono = true;
    WypGrid1();
}

void DictionaryForm::zainstalujFiltr(QWidget *widget)
{
    widget->installEventFilter(this);
    // Run at every show, so children created since the last show are filtered too.
    for (QWidget *w : widget->findChildren<QWidget *>())
        w->installEventFilter(this);
}

void DictionaryForm::showEvent(QShowEvent *event)
{
    // The window sees every key before its controls.
    zainstalujFiltr(this);
    // Tab order and first focus are set on the first show only.
    if (!m_pokazane) {
        m_pokazane = true;
        ustawKolejnoscTab();
        // Typing at once names a new entry.
        if (QWidget *p = poleNazwy())
            p->setFocus();
    }
    QDialog::showEvent(event);
}

void DictionaryForm::ustawKolejnoscTab()
{
    // The form from top to bottom, each row from left to right, then save and delete (which
    // the buttons' creation order before the boxes would otherwise put first).
    QList<QWidget *> pola;
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != Command1 && w != Command2 && (w->focusPolicy() & Qt::TabFocus))
            pola << w;
    // Sorted by top, then left; the stable sort keeps creation order for widgets at the same
    // position.
    std::stable_sort(pola.begin(), pola.end(), [](const QWidget *a, const QWidget *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    pola << Command1 << Command2;
    for (qsizetype i = 1; i < pola.size(); ++i)
        setTabOrder(pola.at(i - 1), pola.at(i));
}

bool DictionaryForm::klawiszZnaku(const QKeyEvent *event)
{
    const int key = event->key();
    // Enter and Backspace count as typing, like any key that produces a printable character.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace)
        return true;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

bool DictionaryForm::eventFilter(QObject *watched, QEvent *event)
{
    // Keys sent to the window itself are left to keyPressEvent.
    if (event->type() != QEvent::KeyPress || watched == this)
        return QDialog::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = keyEvent->key();
    if (key == Qt::Key_Escape) {
        // Esc in a drop-down list (or while one is open) closes the list only; the edit stays.
        // The list may already have closed itself by the time the key arrives.
        const auto *widget = qobject_cast<const QWidget *>(watched);
        // Either an open popup or a key arriving at a popup window means the list takes the Esc.
        if (QApplication::activePopupWidget()
            || (widget && widget->window()->windowType() == Qt::Popup))
            return QDialog::eventFilter(watched, event);
        reject();
        return true;
    }
    // The form's klawisz hook has the first say over every other key; true consumes it.
    if (klawisz(watched, keyEvent))
        return true;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (watched == Command1) {
            Command1_Click();
            return true;
        }
        if (watched == Command2) {
            Command2_Click();
            return true;
        }
        QWidget *pole = poleNazwy();
        auto *combo = qobject_cast<QComboBox *>(pole);
        // An editable combo's keys arrive at its line edit, so Enter there also saves.
        if (watched == pole || (combo && watched == static_cast<QObject *>(combo->lineEdit()))) {
            Zapisz();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DictionaryForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Enter on the window itself presses nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

} // namespace dictionaries
