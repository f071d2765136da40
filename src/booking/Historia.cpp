/*
 * Address history of one customer for the booking window. historiaKlienta reads both address sets
 * of the customer's bookings and passes them to uporzadkujHistorie, which drops repeats, sorts the
 * rows by country and numbers them. Historia shows the rows in an eleven-column grid. wypelnij
 * sizes the grid and the window to the widest texts, so it must run before the dialog is shown. On
 * each show the five search boxes are laid out under the columns that wypelnij sized. After a
 * double-click accepts the dialog, the caller reads the chosen row with wybranyWiersz.
 */
#include "booking/Historia.h"

#include "core/SiatkaCzytelna.h"
#include "core/Twips.h"
#include "mainwindow/Kontrolki.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>

#include <algorithm>

namespace booking
{

namespace
{

// Column 0 is the row number. Columns 1 to 10 are country, code, town, street, house, location,
// Rejon, NrM and the two phones.
constexpr int kKolumny = 11;
// Columns whose width is measured: country, town, street, place.
constexpr int kMierzone[] = {1, 3, 4, 6};

// A NULL value becomes an empty string.
QString tekst(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// The width in twips of "W" followed by the text, in the booking window's font.
int szerokoscTekstu(const QString &t)
{
    // This is the same font the dialog sets on itself, so the measured widths match what the grid
    // draws.
    const QFontMetrics fm(mainwindow::czcionkaOkna(9.75));
    return core::pixelsToTwips(fm.horizontalAdvance(QLatin1Char('W') + t));
}

} // namespace

// A row counts as repeated when columns 1 to 6 (country to location) equal those of a row already
// kept; the first one read wins, and phones, Rejon and NrM are ignored. The stable sort keeps the
// reading order within one country. For example, countries B, A, A, where the second A repeats the
// first, keep B and A, sort to A, B and are numbered 1 and 2.
QVector<WierszHistorii> uporzadkujHistorie(QVector<WierszHistorii> wiersze)
{
    QVector<WierszHistorii> wynik;
    for (const WierszHistorii &w : std::as_const(wiersze)) {
        const bool powtorzony = std::any_of(wynik.cbegin(), wynik.cend(), [&w](const auto &b) {
            return std::equal(w.begin() + 1, w.begin() + 7, b.begin() + 1);
        });
        if (!powtorzony)
            wynik << w;
    }
    std::stable_sort(wynik.begin(), wynik.end(), [](const auto &a, const auto &b) {
        return QString::localeAwareCompare(a[1], b[1]) < 0;
    });
    for (int i = 0; i < wynik.size(); ++i)
        wynik[i][0] = QString::number(i + 1);
    return wynik;
}

// blad is cleared first. On any query failure it receives the driver's native code (or "0" when
// there is none) and its text, and the result is empty.
QVector<WierszHistorii> historiaKlienta(QSqlDatabase db, int idKlienta, core::BladBazy *blad)
{
    if (blad)
        *blad = {};
    QHash<int, QString> kraje;
    QSqlQuery q(db);
    // Forward-only is enough because each result is read once, front to back.
    q.setForwardOnly(true);
    auto porazka = [&] {
        if (blad) {
            const QSqlError e = q.lastError();
            *blad = {false,
                     e.nativeErrorCode().isEmpty() ? QStringLiteral("0") : e.nativeErrorCode(),
                     e.text()};
        }
        return QVector<WierszHistorii>();
    };
    if (!q.exec(QStringLiteral("SELECT ID, Kraj FROM TS_Kraj")))
        return porazka();
    while (q.next())
        kraje.insert(q.value(0).toInt(), tekst(q.value(1)));

    QVector<WierszHistorii> wiersze;
    // Suffixes 1 and 2 select the two address sets of each booking. The phone columns are quoted
    // because their names start with a digit.
    for (const char *strona : {"1", "2"}) {
        const QString sql =
            QStringLiteral("SELECT Kraj%1, Kod%1, Miejscowosc%1, Ulica%1, Dom%1, Lokalizacja%1, "
                           "Rejon%1, NrM%1, \"%1Telefon1\", \"%1Telefon2\" FROM TS_Zgloszenia "
                           "WHERE IDP=? ORDER BY Kraj%1, Miejscowosc%1, Ulica%1")
                .arg(QLatin1String(strona));
        // The same query object is prepared anew for each side, which replaces the previous
        // statement.
        if (!q.prepare(sql))
            return porazka();
        q.addBindValue(idKlienta);
        if (!q.exec())
            return porazka();
        while (q.next()) {
            WierszHistorii w;
            // A NULL country stays empty. A country ID missing from TS_Kraj also gives an empty
            // string, through QHash::value's default.
            w[1] = q.value(0).isNull() ? QString() : kraje.value(q.value(0).toInt());
            for (int k = 1; k < 10; ++k)
                w[k + 1] = tekst(q.value(k));
            wiersze << w;
        }
    }
    return uporzadkujHistorie(wiersze);
}

Historia::Historia(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Historia"));
    setWindowTitle(QStringLiteral("Historia"));
    setFont(mainwindow::czcionkaOkna(9.75));
    // The size is fixed in twips, and wypelnij later widens the window to fit the columns.
    setFixedSize(core::twipsSize(8565, 4500));

    S1 = new QFrame(this);
    S1->setObjectName(QStringLiteral("S1"));
    S1->setFrameShape(QFrame::Box);
    S1->setStyleSheet(QStringLiteral("QFrame#S1 { border: 1px solid #7f9db9; }"));
    core::setTwipsGeometry(S1, 30, 30, 8505, 4095);

    Grid1 = new QTableWidget(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setColumnCount(kKolumny);
    Grid1->setRowCount(0);
    Grid1->verticalHeader()->hide();
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setWordWrap(false);
    // Each row is the font's height plus 6 pixels.
    Grid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
    core::czytelnaSiatka(Grid1);
    const QRect s = core::rectToTwips(S1->geometry());
    // The grid sits 15 twips inside the frame on every side.
    core::setTwipsGeometry(Grid1, s.x() + 15, s.y() + 15, s.width() - 30, s.height() - 30);

    // The boxes are keyed 1 to 5, the same as the grid columns country to house that they search.
    // Their geometry here is only a start, because Form_Activate lays them out again.
    for (int k = 1; k <= 5; ++k) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("XPText1(%1)").arg(k));
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
        e->setPalette(pal);
        core::setTwipsGeometry(e, 540, 4140, 1000, 315);
        XPText1.insert(k, e);
        // Each box passes its own key, which XPText1_Change uses as the column to search.
        connect(e, &QLineEdit::textChanged, this, [this, k] { XPText1_Change(k); });
    }
    connect(Grid1, &QTableWidget::cellClicked, this, [this] { Grid1_Click(); });
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, [this] { Grid1_DblClick(); });
}

// On an empty list it returns false, leaving a grid with no rows and no captions set. Columns 0, 2
// and 5 have fixed widths. The measured columns grow to their widest text, and columns left at 0
// (7 to 10) are hidden. The grid's width is 2800 twips (the 2500 of the fixed columns plus 300)
// plus the measured widths. For example, 1200, 1500, 2000 and 1300 give a grid of 8800, a frame of
// 8830 and a window of 8980 twips. The height is kept, and the window is centred on the primary
// screen.
bool Historia::wypelnij(const QVector<WierszHistorii> &wiersze)
{
    Grid1->clearContents();
    Grid1->setRowCount(int(wiersze.size()));
    if (wiersze.isEmpty())
        return false;
    Grid1->setHorizontalHeaderLabels({QStringLiteral("Lp"), QStringLiteral("Kraj"),
                                      QStringLiteral("Kod"), QStringLiteral("Miejscowość"),
                                      QStringLiteral("Ulica"), QStringLiteral("Dom"),
                                      QStringLiteral("Lokalizacja"), QString(), QString(),
                                      QString(), QString()});
    // A measured column starts as wide as its caption, so that the caption shows whole also
    // over short or empty texts.
    int szerokosci[kKolumny] = {500, 0, 1000, 0, 0, 1000, 0, 0, 0, 0, 0};
    for (int k : kMierzone)
        szerokosci[k] = szerokoscTekstu(Grid1->horizontalHeaderItem(k)->text());
    for (int r = 0; r < wiersze.size(); ++r) {
        for (int k = 0; k < kKolumny; ++k) {
            auto *item = new QTableWidgetItem(wiersze.at(r)[k]);
            // Columns 1 to 8 are aligned left; the number column and the phones keep the default
            // alignment.
            if (k >= 1 && k <= 8)
                item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            Grid1->setItem(r, k, item);
        }
        for (int k : kMierzone)
            szerokosci[k] = std::max(szerokosci[k], szerokoscTekstu(wiersze.at(r)[k]));
    }
    for (int k = 0; k < kKolumny; ++k) {
        Grid1->setColumnWidth(k, core::twipsToPixels(szerokosci[k]));
        Grid1->setColumnHidden(k, szerokosci[k] == 0);
    }
    Grid1->horizontalHeader()->setStretchLastSection(false);

    int siatka = 2800;
    for (int k : kMierzone)
        siatka += szerokosci[k];
    const QRect g = core::rectToTwips(Grid1->geometry());
    core::setTwipsGeometry(Grid1, g.x(), g.y(), siatka, g.height());
    const QRect s = core::rectToTwips(S1->geometry());
    core::setTwipsGeometry(S1, s.x(), s.y(), siatka + 30, s.height());
    const int okno = siatka + 30 + 150;
    setFixedSize(core::twipsToPixels(okno), height());
    if (const QScreen *ekran = QGuiApplication::primaryScreen()) {
        const QRect e = ekran->availableGeometry();
        move(e.x() + (e.width() - width()) / 2, e.y() + (e.height() - height()) / 2);
    }
    zaznaczWiersz(0);
    return true;
}

// With no current row it returns an empty row, and cells without an item stay empty.
WierszHistorii Historia::wybranyWiersz() const
{
    WierszHistorii w;
    const int r = Grid1->currentRow();
    if (r < 0 || r >= Grid1->rowCount())
        return w;
    for (int k = 0; k < kKolumny; ++k)
        if (const QTableWidgetItem *item = Grid1->item(r, k))
            w[k] = item->text();
    return w;
}

void Historia::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void Historia::Form_Activate()
{
    // The boxes stand under the columns country to house, side by side (overlapping the one
    // before by 15 twips, as first designed, they covered each other's edge).
    int lewa = core::pixelsToTwips(Grid1->x()) + core::pixelsToTwips(Grid1->columnWidth(0));
    for (int k = 1; k <= 5; ++k) {
        const int szer = core::pixelsToTwips(Grid1->columnWidth(k)) + (k == 1 ? 15 : 0);
        core::setTwipsGeometry(XPText1[k], k == 1 ? 540 : lewa, 4140, szer, 315);
        lewa = (k == 1 ? 540 : lewa) + szer;
    }
    // This restores the selection of columns 1 to 10 on the current row.
    Grid1_Click();
}

void Historia::zaznaczWiersz(int wiersz)
{
    // A row of -1 (none current) or any row of an empty grid is ignored.
    if (wiersz < 0 || wiersz >= Grid1->rowCount())
        return;
    // The row's cells from column 1 to the last; the number column stays unmarked.
    QItemSelectionModel *wybor = Grid1->selectionModel();
    const QModelIndex pierwsza = Grid1->model()->index(wiersz, 1);
    // With NoUpdate the current index moves without selecting, so the select call below decides
    // the marked cells.
    wybor->setCurrentIndex(pierwsza, QItemSelectionModel::NoUpdate);
    wybor->select(QItemSelection(pierwsza, Grid1->model()->index(wiersz, kKolumny - 1)),
                  QItemSelectionModel::ClearAndSelect);
    Grid1->scrollToItem(Grid1->item(wiersz, 1), QAbstractItemView::EnsureVisible);
}

void Historia::Grid1_Click()
{
    zaznaczWiersz(Grid1->currentRow());
}

void Historia::Grid1_DblClick()
{
    // The dialog is accepted only with a current row, so wybranyWiersz then returns a real row.
    if (Grid1->currentRow() < 0)
        return;
    accept();
}

void Historia::XPText1_Change(int indeks)
{
    // The search is a case-insensitive prefix match on the box's column. It takes the first
    // matching row in grid order, so "WAR" finds "Warszawa". An empty box matches the first row,
    // and with no match the selection stays as it was.
    const QString szukany = XPText1.value(indeks)->text().toUpper();
    for (int r = 0; r < Grid1->rowCount(); ++r) {
        const QTableWidgetItem *item = Grid1->item(r, indeks);
        const QString t = item ? item->text() : QString();
        if (t.left(szukany.size()).toUpper() == szukany) {
            zaznaczWiersz(r);
            return;
        }
    }
}

} // namespace booking
