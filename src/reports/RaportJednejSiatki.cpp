/*
 * Shared window of the single-grid reports. The constructor takes the run button, copy icon,
 * frame, four-column grid and search box positions from the Uklad; the grid stays hidden until a
 * run. XPButton1_Click checks the input with sprawdz and loads rows with wczytaj, then fills the
 * grid and widens the name column to the remaining width. It moves the search box under that
 * column and sets the window height from the Uklad, for the case with rows or the case without.
 * Typing in the search box selects the first matching name, and a double-click goes to
 * Grid1_DblClick.
 */
#include "reports/RaportJednejSiatki.h"

#include "core/Komunikat.h"
#include "core/Twips.h"
#include "reports/Like.h"
#include "reports/Schowek.h"
#include "reports/SiatkaRaportu.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace reports
{

RaportJednejSiatki::RaportJednejSiatki(mainwindow::OknoGlowne *okno, const QString &name,
                                       const QString &caption, const Uklad &uklad,
                                       const QStringList &tytuly, const QVector<int> &szerokosci)
    : OknoRaportu(okno, name, caption, 8790, uklad.wysokosc), m_uklad(uklad),
      m_szerokosci(szerokosci)
{
    XPButton1 = new QPushButton(QStringLiteral("Wkonaj"), this);
    XPButton1->setObjectName(QStringLiteral("XPButton1"));
    XPButton1->setAutoDefault(false);
    core::setTwipsGeometry(XPButton1, uklad.przycisk.x(), uklad.przycisk.y(),
                           uklad.przycisk.width(), uklad.przycisk.height());
    Image3 = ikonaKopiowania(QStringLiteral("Image3"), uklad.kopia.x(), uklad.kopia.y());
    // The copy icon, like the grid, is shown only after a run that finds rows.
    Image3->hide();
    S1 = ramka(this, QStringLiteral("S1"));
    core::setTwipsGeometry(S1, 60, uklad.ramkaGora, 8655, 8145);
    Grid1 = new SiatkaRaportu(this, QStringLiteral("Grid1"), 4);
    core::setTwipsGeometry(Grid1, 75, uklad.ramkaGora + 15, 8625, 8115);
    Grid1->model()->ustawStalaKolumne(true);
    Grid1->model()->ustawTytuly(tytuly);
    Grid1->horizontalHeader()->setVisible(!tytuly.isEmpty());
    Grid1->ustawZakresPodswietlenia(1, 3);
    Grid1->hide();
    XPText3 = pole(QStringLiteral("XPText3"), uklad.szukaj.x(), uklad.szukaj.y(), 3615);

    connect(XPButton1, &QPushButton::clicked, this, &RaportJednejSiatki::XPButton1_Click);
    connect(Image3, &QToolButton::clicked, this, &RaportJednejSiatki::Image3_Click);
    connect(XPText3, &QLineEdit::textChanged, this, &RaportJednejSiatki::XPText3_Change);
    connect(Grid1, &SiatkaRaportu::klikniecie, this,
            [this] { Grid1->wybierzWiersz(Grid1->biezacyWiersz()); });
    connect(Grid1, &SiatkaRaportu::podwojneKlikniecie, this, [this] { Grid1_DblClick(); });
    ustawPozycje();
}

QComboBox *RaportJednejSiatki::lista(const QString &name, int left, int top, int width)
{
    auto *c = new QComboBox(this);
    c->setObjectName(name);
    core::setTwipsGeometry(c, left, top, width, 315);
    // Every combo box made here goes through this window's eventFilter.
    c->installEventFilter(this);
    return c;
}

bool RaportJednejSiatki::eventFilter(QObject *watched, QEvent *event)
{
    // A key press that carries text is eaten on a combo box, so typing cannot change its choice;
    // keys without text, such as the arrows, pass on.
    if (event->type() == QEvent::KeyPress && qobject_cast<QComboBox *>(watched) &&
        !static_cast<QKeyEvent *>(event)->text().isEmpty())
        return true;
    return OknoRaportu::eventFilter(watched, event);
}

void RaportJednejSiatki::XPButton1_Click()
{
    // When the check fails, the previous result stays on screen.
    if (!sprawdz())
        return;
    // The previous result is gone whatever this run finds.
    Image3->hide();
    Grid1->hide();
    Grid1->model()->wyczysc();
    QVector<WierszRaportu> wiersze;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const BladBazy b = wczytaj(wiersze);
    QApplication::restoreOverrideCursor();
    if (!b.ok) {
        core::Komunikat(lists::tekstBledu(b), 0, 16);
        wiersze.clear();
    }
    if (!wiersze.isEmpty()) {
        // Updates stay off while the grid is filled and resized, so it repaints once.
        Grid1->setUpdatesEnabled(false);
        Grid1->model()->ustaw(std::move(wiersze));
        const int szerokosc = core::pixelsToTwips(Grid1->width());
        // Columns 0, 2 and 3 take the given widths, with 0 for any missing entry. Column 1 gets
        // the rest: a grid of 8625 twips with odjecieKolumny1 of 3500 gives 5125.
        Grid1->ustawSzerokosci({m_szerokosci.value(0), szerokosc - m_uklad.odjecieKolumny1,
                                m_szerokosci.value(1), m_szerokosci.value(2)});
        Grid1->show();
        Grid1->setUpdatesEnabled(true);
        Grid1->wybierzWiersz(0);
        Image3->show();
        // The search box stands under the name column.
        const QRect g = core::rectToTwips(Grid1->geometry());
        const int kolumna0 = core::pixelsToTwips(Grid1->columnWidth(0));
        const int kolumna1 = core::pixelsToTwips(Grid1->columnWidth(1));
        // The box starts 15 twips left of column 1's edge and is 15 twips wider than the column,
        // so it also covers the border; its y stays as it was.
        core::setTwipsGeometry(XPText3, g.x() + kolumna0 - 15,
                               core::rectToTwips(XPText3->geometry()).y(), kolumna1 + 15, 315);
        // The height comes from the Uklad case that applies, and ustawWysokosc places the window
        // again.
        ustawWysokosc(m_uklad.wysokoscZWierszami);
    } else {
        ustawWysokosc(m_uklad.wysokoscBezWierszy);
    }
}

void RaportJednejSiatki::XPText3_Change(const QString &tekst)
{
    // The search runs over column 1 from row 0. No match, or an invalid pattern, leaves the
    // selection as it is, and empty text selects row 0.
    const int r = pierwszyPasujacy(*Grid1->model(), 1, tekst);
    if (r >= 0)
        Grid1->wybierzWiersz(r);
}

void RaportJednejSiatki::Image3_Click()
{
    kopiujDoSchowka(*Grid1->model());
}

} // namespace reports
