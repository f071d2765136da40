// The client list of the first tab: building the tab's controls, the fill, the letter buttons,
// the text filters, the searches, the reset icon and the day chooser of the clients entered on a
// day. The bookings list and the day-list order are in ListaZgloszen.cpp.

#include "lists/Listy.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Kalendarz.h"
#include "core/Komunikat.h"
#include "core/SiatkaCzytelna.h"
#include "core/Twips.h"
#include "core/Utils.h"
#include "lists/Filtry.h"
#include "lists/Modele.h"
#include "lists/Obrazki.h"
#include "lists/Polecenia.h"
#include "lists/PoleceniaWyjazdu.h"
#include "lists/KlienciTab.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Rozszerzenia.h"
#include "mainwindow/OknoGlowne.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace lists
{

namespace
{

// One choice per user action on a grid: a click runs it, a move of the current row (keys,
// wheel, a press on another row) runs it once, a press that moved the row does not run it again
// on release. While the program itself moves the selection nothing runs.
class WyborWiersza : public QObject
{
public:
    // The filter is parented to the grid, so it is destroyed with it. The grid must already have
    // its model here, because the view's selection model, which this constructor connects to,
    // exists only after setModel.
    WyborWiersza(QTableView *siatka, std::function<bool()> wstrzymany,
                 std::function<void()> wybor)
        : QObject(siatka), m_wstrzymany(std::move(wstrzymany)), m_wybor(std::move(wybor))
    {
        // Viewport filters see a press before the view handles it. So m_nacisk is already set when
        // the row change caused by that same press arrives.
        siatka->viewport()->installEventFilter(this);
        connect(siatka->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &biezacy) {
                    // An invalid index means the current row was cleared. Nothing is chosen then.
                    if (m_wstrzymany() || !biezacy.isValid())
                        return;
                    // A row change inside a press marks the choice as made. The click that follows
                    // on release then does not run it a second time.
                    if (m_nacisk)
                        m_juzWybrano = true;
                    m_wybor();
                });
        // Trace with row 1 current and a press on row 3: the filter sets m_nacisk and clears
        // m_juzWybrano; the row change sets m_juzWybrano and runs the choice; the release click
        // sees m_juzWybrano and only clears both flags. A press on the current row changes
        // nothing, so its click runs the choice once.
        connect(siatka, &QAbstractItemView::clicked, this, [this](const QModelIndex &) {
            // Read before both flags are cleared, so the next press starts from a clean state.
            const bool juz = m_juzWybrano;
            m_nacisk = false;
            m_juzWybrano = false;
            if (!juz && !m_wstrzymany())
                m_wybor();
        });
    }

protected:
    // Always returns false: the view still receives every event, and only the flags are updated.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonPress) {
            m_nacisk = true;
            m_juzWybrano = false;
        }
        return false;
    }

private:
    // Called on every change and click. While it returns true, neither path runs the choice.
    std::function<bool()> m_wstrzymany;
    std::function<void()> m_wybor;
    // A mouse press has been seen since the last click.
    bool m_nacisk = false;
    // The choice already ran for the current press.
    bool m_juzWybrano = false;
};

// The icon is two pixels smaller than the button in each direction. For example, a 16×16 button
// gets a 14×14 icon.
QToolButton *ikona(QWidget *parent, const QString &name, QStyle::StandardPixmap icon,
                   const QString &tip, const QRectF &twips)
{
    QToolButton *b = mainwindow::utworzIkone(parent, name, icon, tip, twips);
    b->setIconSize(b->size() - QSize(2, 2));
    return b;
}

// Date boxes show their text centred and accept at most ten characters.
QLineEdit *poleDaty(QWidget *parent, const QString &name, const QRectF &twips)
{
    QLineEdit *e = mainwindow::utworzPoleTekstu(parent, name, twips, true);
    e->setAlignment(Qt::AlignCenter);
    e->setMaxLength(10);
    return e;
}

} // namespace

// The parent is page T1, so the object lives and dies with the page, and z() finds it there by the
// object name set below. The models are set on the grids before ustawSiatke and polaczZdarzenia,
// which both rely on the grids having models.
Listy::Listy(mainwindow::OknoGlowne &okno)
    : QObject(okno.T1), m_okno(okno), m_t1(*lists::T1(okno))
{
    setObjectName(QStringLiteral("Listy"));
    // The callback builds a fresh kontekst() on each call, so lazily completed rows use the
    // settings and country names current at that moment.
    m_klienci = new ModelKlientow(true, this);
    m_klienci->ustawUzupelnianie([this](QVector<Klient> &wiersze, qsizetype od, qsizetype ile) {
        // A cell left empty says more than a message box in the middle of painting the grid.
        uzupelnijKlientow(core::ConBaza(), kontekst(), wiersze, od, ile);
    });
    m_klienciDnia = new ModelKlientow(false, this);
    m_zgloszenia = new ModelZgloszen(this);
    m_t1.Grid1->setModel(m_klienci);
    m_t1.Grid_1->setModel(m_klienciDnia);
    m_t1.Grid2->setModel(m_zgloszenia);
    for (QTableView *s : {m_t1.Grid1, m_t1.Grid_1, m_t1.Grid2})
        ustawSiatke(s);
    // Only Grid1 and Grid2 are watched for resizes. Grid_1 takes its column widths from Grid1 in
    // ustawSzerokosciKlientow.
    m_t1.Grid1->installEventFilter(this);
    m_t1.Grid2->installEventFilter(this);
    zbudujKontrolki();
    polaczZdarzenia();
}

// Looks only among T1's direct children for the object name given in the constructor. It returns
// nullptr when the window has no T1 page or no Listy on it.
Listy *Listy::z(mainwindow::OknoGlowne &okno)
{
    return okno.T1 ? lists::T1(okno)->findChild<Listy *>(QStringLiteral("Listy"),
                                                  Qt::FindDirectChildrenOnly)
                   : nullptr;
}

// All three grids get the same fixed default row height in ustawSiatke, so Grid1's value stands
// for every grid.
int Listy::wysokoscWiersza() const
{
    return m_t1.Grid1->verticalHeader()->defaultSectionSize();
}

void Listy::ustawSiatke(QTableView *siatka)
{
    // Each grid gets its own delegate, parented to that grid.
    siatka->setItemDelegate(new RysowanieKomorek(siatka));
    siatka->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    siatka->verticalHeader()->setDefaultSectionSize(core::twipsToPixels(285));
    // The minimum sizes of 1 and 0 let rows and columns be set as small as the layout asks,
    // including the zero-width last client column.
    siatka->verticalHeader()->setMinimumSectionSize(1);
    siatka->horizontalHeader()->setMinimumSectionSize(0);
    // Header clicks do not sort or select columns.
    siatka->horizontalHeader()->setSectionsClickable(false);
    core::czytelnaSiatka(siatka);
    // The grids' small font, and pictures beside a text no taller than a capital letter.
    siatka->setFont(mainwindow::czcionkaOkna(8.25));
    siatka->horizontalHeader()->setFont(mainwindow::czcionkaOkna(8.25));
    siatka->setIconSize(QSize(core::twipsToPixels(195), core::twipsToPixels(195)));
    siatka->setWordWrap(false);
    // Tab leaves the grid instead of moving from cell to cell.
    siatka->setTabKeyNavigation(false);
    // Selected rows are green; a deletion turns them red while it asks.
    QPalette pal = siatka->palette();
    // The colours are set for both the active and the inactive group, so the green stays when the
    // grid loses focus.
    for (auto grupa : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(grupa, QPalette::Highlight, QColor(0, 128, 0));
        pal.setColor(grupa, QPalette::HighlightedText, Qt::white);
    }
    siatka->setPalette(pal);
}

void Listy::zbudujKontrolki()
{
    using mainwindow::utworzPrzycisk;
    // The letter row above the grids.
    const auto &przyciski = przyciskiLiter();
    // Button i sits at 3000 + 390·i twips: i = 0 at 3000, i = 1 at 3390, 375 wide with 15 twips
    // between. The "all" button (1530 to 2595) and the button just before it (2610 to 2985) are
    // moved to the left of button 0.
    for (int i = 0; i < kLiczbaPrzyciskowLiter; ++i) {
        QRectF r(3000 + 390.0 * i, 420, 375, 375);
        if (i == kPrzyciskWszystko)
            r = QRectF(1530, 420, 1065, 375);
        else if (i == kPrzyciskWszystko - 1)
            r = QRectF(2610, 420, 375, 375);
        QPushButton *b = utworzPrzycisk(&m_t1, QStringLiteral("XPButton36(%1)").arg(i),
                                        przyciski[i].napis, r);
        b->setCheckable(true);
        b->setFocusPolicy(Qt::TabFocus);
        b->setFont(mainwindow::czcionkaOkna(8.25, true));
        // The map key is the index that XPButton36_Click receives for this button.
        XPButton36.insert(i, b);
    }
    // "A" is pressed when the window opens.
    XPButton36.value(0)->setChecked(true);

    XPButton44 = utworzPrzycisk(&m_t1, QStringLiteral("XPButton44"), QString(),
                                QRectF(11580, 420, 450, 375));
    XPButton44->setToolTip(QStringLiteral("Przenieś wyżej"));
    XPButton44->setIcon(strzalkaKolejnosci(true));
    XPButton45 = utworzPrzycisk(&m_t1, QStringLiteral("XPButton45"), QString(),
                                QRectF(12060, 420, 450, 375));
    XPButton45->setToolTip(QStringLiteral("Przenieś niżej"));
    XPButton45->setIcon(strzalkaKolejnosci(false));
    XPButton46 = utworzPrzycisk(&m_t1, QStringLiteral("XPButton46"), QStringLiteral("1,2,3"),
                                QRectF(12540, 420, 600, 375));
    // The three order buttons start hidden, and the same icon size is set on all three.
    for (QPushButton *b : {XPButton44, XPButton45, XPButton46}) {
        b->setIconSize(QSize(core::twipsToPixels(300), core::twipsToPixels(300)));
        b->hide();
    }

    // The search strip: the reset icon, then the four boxes (placed by every fill).
    Image3 = ikona(m_t1.P2, QStringLiteral("Image3"), QStyle::SP_BrowserReload,
                   QStringLiteral("Pokaż listę wg litery"), QRectF(30, 60, 240, 240));
    // This position is provisional: every fill moves the four search boxes over their columns in
    // ustawSzerokosciKlientow.
    mainwindow::ustawGeometrieTwips(m_t1.XPText1, QRectF(300, 30, 1800, 315));
    XPText15 = mainwindow::utworzPoleTekstu(m_t1.P2, QStringLiteral("XPText15"),
                                            QRectF(2100, 30, 1515, 315));
    // Typed text is never added as an item. The completer fills in the rest of a matching item
    // whatever its case.
    for (QComboBox *c : {m_t1.XPCombo2, m_t1.XPCombo11}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->completer()->setCompletionMode(QCompleter::InlineCompletion);
        c->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    }

    // The day choosers of the side panel.
    QWidget *p1 = m_t1.P1;
    mainwindow::utworzNapis(p1, QStringLiteral("LabelKlienciWDniu"),
                            QStringLiteral("Klienci w dniu"), 60, 2040, 1425);
    XPText14 = poleDaty(p1, QStringLiteral("XPText14"), QRectF(60, 2310, 1065, 315));
    Image29 = ikona(p1, QStringLiteral("Image29"), QStyle::SP_FileDialogDetailedView,
                    QStringLiteral("Wskaż datę"), QRectF(1170, 2310, 315, 315));
    XPButton29 = utworzPrzycisk(p1, QStringLiteral("XPButton29"), QStringLiteral("  &Drukuj"),
                                QRectF(60, 2670, 1425, 555));
    XPButton29->setToolTip(QStringLiteral("Drukuj listę zgłoszeń z dnia"));
    // Between the line above and its date box, and wide enough for the bold caption.
    QLabel *wyjazdy = mainwindow::utworzNapis(p1, QStringLiteral("LabelWyjazdyWDniu"),
                                              QStringLiteral("Wyjazdy w dniu"), 60, 6420, 1470);
    mainwindow::ustawGeometrieTwips(wyjazdy, QRectF(60, 6420, 1470, 240));
    XPText10 = poleDaty(p1, QStringLiteral("XPText10"), QRectF(60, 6660, 1065, 315));
    Image27 = ikona(p1, QStringLiteral("Image27"), QStyle::SP_FileDialogDetailedView,
                    QStringLiteral("Wskaż datę"), QRectF(1170, 6660, 315, 315));
    XPButton10 = utworzPrzycisk(p1, QStringLiteral("XPButton10"), QStringLiteral("  &Drukuj"),
                                QRectF(60, 7050, 1425, 555));
    XPButton10->setToolTip(QStringLiteral("Drukuj listę zgłoszeń na dzień"));
    // Both print buttons start hidden. Choosing a day in Image29_Click shows XPButton29.
    for (QPushButton *b : {XPButton29, XPButton10}) {
        b->setFont(mainwindow::czcionkaOkna(9.75, true));
        b->hide();
    }

    m_t1.XPText11->setReadOnly(true);
}

void Listy::polaczZdarzenia()
{
    // The key is copied into the lambda, so each button passes its own index.
    for (auto it = XPButton36.cbegin(); it != XPButton36.cend(); ++it) {
        const int i = it.key();
        connect(it.value(), &QPushButton::clicked, this, [this, i] { XPButton36_Click(i); });
    }
    connect(Image3, &QToolButton::clicked, this, &Listy::Image3_Click);
    connect(Image29, &QToolButton::clicked, this, &Listy::Image29_Click);
    connect(Image27, &QToolButton::clicked, this, &Listy::Image27_Click);
    connect(XPButton44, &QPushButton::clicked, this, &Listy::XPButton44_Click);
    connect(XPButton45, &QPushButton::clicked, this, &Listy::XPButton45_Click);
    connect(XPButton46, &QPushButton::clicked, this, &Listy::XPButton46_Click);

    // Enter applies a stored filter that the next fills keep. The phone box also searches the
    // loaded list as it is typed into.
    connect(m_t1.XPText1, &QLineEdit::returnPressed, this, &Listy::filtrNazwiska);
    connect(XPText15, &QLineEdit::returnPressed, this, &Listy::filtrTelefonu);
    connect(XPText15, &QLineEdit::textChanged, this, &Listy::XPText15_Change);
    // activated covers picking an item from the list. Enter typed in the combo's edit is handled
    // in eventFilter.
    connect(m_t1.XPCombo2, &QComboBox::activated, this, &Listy::filtrMiejscowosci);
    connect(m_t1.XPCombo11, &QComboBox::activated, this, &Listy::filtrKategorii);
    // The filters go on the combos' line edits, because the keys and double-clicks of an editable
    // combo reach its edit.
    for (QObject *o : {static_cast<QObject *>(m_t1.XPText1), static_cast<QObject *>(XPText15),
                       static_cast<QObject *>(m_t1.XPCombo2->lineEdit()),
                       static_cast<QObject *>(m_t1.XPCombo11->lineEdit())})
        o->installEventFilter(this);

    connect(m_t1.XPText5, &QPlainTextEdit::textChanged, this, &Listy::XPText5_Change);
    connect(m_t1.XPText11, &QPlainTextEdit::textChanged, this, &Listy::XPText11_Change);

    // One counter, shared by all three grids, pauses every choice while zaznacz or WypGrid1 moves
    // the selection.
    const auto wstrzymany = [this] { return m_wypelnianie > 0; };
    new WyborWiersza(m_t1.Grid1, wstrzymany, [this] { Grid1_Click(); });
    new WyborWiersza(m_t1.Grid2, wstrzymany, [this] { Grid2_Click(); });
    new WyborWiersza(m_t1.Grid_1, wstrzymany, [this] { Grid_1_Click(); });

    // A double-click runs the seam only on a valid row whose client id is positive.
    connect(m_t1.Grid1, &QAbstractItemView::doubleClicked, this, [this] {
        const QModelIndex i = m_t1.Grid1->currentIndex();
        if (!i.isValid() || m_klienci->wiersze().value(i.row()).id <= 0)
            return;
        // Seams may be unset, so each one is checked before it is called.
        if (mainwindow::rozszerzenia().XPButton2_Click)
            mainwindow::rozszerzenia().XPButton2_Click(m_okno);
    });
    connect(m_t1.Grid2, &QAbstractItemView::doubleClicked, this, [this] {
        if (mainwindow::rozszerzenia().XPButton5_Click)
            mainwindow::rozszerzenia().XPButton5_Click(m_okno);
    });
}

bool Listy::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *pole = qobject_cast<QWidget *>(watched);
    // Resizes recompute the columns only when the grid has rows. An empty list keeps the widths
    // from its last fill.
    if (event->type() == QEvent::Resize) {
        // The columns follow the grid's width, not only the width it had at the last fill.
        if (watched == m_t1.Grid1 && m_klienci->rowCount() > 0)
            ustawSzerokosciKlientow();
        else if (watched == m_t1.Grid2 && m_zgloszenia->rowCount() > 0)
            ustawSzerokosciZgloszen();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // The filter is posted to the event loop, so the refill runs after the box has finished
        // handling the double-click.
        if (watched == m_t1.XPText1)
            QTimer::singleShot(0, this, &Listy::filtrNazwiska);
        else if (watched == XPText15)
            QTimer::singleShot(0, this, &Listy::filtrTelefonu);
    } else if (event->type() == QEvent::FocusIn && watched == m_t1.XPText1) {
        // The next key typed replaces the text and starts a new search.
        QTimer::singleShot(0, m_t1.XPText1, [e = m_t1.XPText1] { core::Zaznacz(e); });
    } else if (event->type() == QEvent::KeyPress && pole) {
        const int klawisz = static_cast<QKeyEvent *>(event)->key();
        const bool enter = klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter;
        // Returning true keeps Enter from reaching the combo once the filter has been applied.
        if (enter && watched == m_t1.XPCombo2->lineEdit()) {
            filtrMiejscowosci();
            return true;
        }
        if (enter && watched == m_t1.XPCombo11->lineEdit()) {
            filtrKategorii();
            return true;
        }
    }
    // Every other event passes on unchanged.
    return QObject::eventFilter(watched, event);
}

// Built fresh on each call: the IDUni setting, the active map flag, and a map from country ID to
// name taken from RsKraje.
KontekstList Listy::kontekst() const
{
    KontekstList k;
    k.literaBazy = mainwindow::ustawienie(QStringLiteral("IDUni")).toString();
    k.mapa = mainwindow::mainState().MapaAktywna;
    for (const QSqlRecord &r : std::as_const(mainwindow::mainState().RsKraje))
        k.kraje.insert(r.value(QStringLiteral("ID")).toInt(),
                       r.value(QStringLiteral("Kraj")).toString());
    return k;
}

void Listy::pokazBlad(const BladBazy &b) const
{
    core::Komunikat(tekstBledu(b), 0, 16);
}

// Rows outside the model are ignored. The counter, rather than a flag, keeps nested calls paused
// until the outermost one ends. The grid scrolls only when the row is not fully in view, or has an
// empty rectangle, as it can while the grid is hidden.
void Listy::zaznacz(QTableView *siatka, int wiersz)
{
    if (wiersz < 0 || wiersz >= siatka->model()->rowCount())
        return;
    ++m_wypelnianie;
    const QModelIndex i = siatka->model()->index(wiersz, 1);
    siatka->setCurrentIndex(i);
    siatka->selectRow(wiersz);
    const QRect r = siatka->visualRect(i);
    if (!siatka->viewport()->rect().contains(r) || r.isEmpty())
        siatka->scrollTo(i, QAbstractItemView::PositionAtTop);
    --m_wypelnianie;
}

// Any value of ktore other than 5 picks XPText11. The flag is raised around setPlainText, so the
// box's change handler stores nothing. A null value becomes empty text, and that text is kept as
// the remark the box was filled with.
void Listy::ustawPoleBezZapisu(int ktore, const QVariant &wartosc)
{
    QPlainTextEdit *pole = ktore == 5 ? m_t1.XPText5 : m_t1.XPText11;
    m_polaBezZapisu = true;
    const QString tekst = wartosc.isNull() ? QString() : wartosc.toString();
    pole->setPlainText(tekst);
    m_polaBezZapisu = false;
    (ktore == 5 ? m_uwagiKlienta : m_uwagiZgloszenia) = tekst;
}

// --- Client list -----------------------------------------------------------------------------

BladBazy Listy::OpenLista(int Lewy, QVector<Klient> &wiersze)
{
    // A non-zero Lewy reads the clients entered on the day in XPText14. Otherwise the stored
    // filter is used, and when it is empty the checked letter's condition is taken and kept in
    // stan, so later fills reuse it.
    QSqlDatabase db = core::ConBaza();
    Zapytanie z;
    if (Lewy != 0) {
        z = zapytanieKlientowDnia(XPText14->text());
    } else {
        core::Warunek &filtr = m_okno.stan.FiltrKlientow;
        if (filtr.pusty())
            filtr = JakiFiltr();
        z = zapytanieKlientow(core::dialectOf(db), filtr);
    }
    return wczytajKlientow(db, z, kontekst(), wiersze);
}

// On a failed read, only the cursor is restored and the error shown. Both grids are hidden during
// the fill; when the list comes back empty the method returns before Grid1 is shown again.
void Listy::WypGrid1(int Lewy)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QVector<Klient> wiersze;
    const BladBazy b = OpenLista(Lewy, wiersze);
    if (!b.ok) {
        // The list on screen stays as it was.
        QApplication::restoreOverrideCursor();
        pokazBlad(b);
        return;
    }
    m_t1.Grid1->hide();
    m_t1.Grid2->hide();
    ++m_wypelnianie;
    m_klienci->ustaw(std::move(wiersze));
    --m_wypelnianie;
    // Also for an empty list: the search boxes are placed with the columns.
    ustawSzerokosciKlientow();
    if (m_klienci->rowCount() == 0) {
        // No current client any more: the notes box keeps its text and stores nothing.
        m_idKlienta = 0;
        QApplication::restoreOverrideCursor();
        return;
    }
    // WierszKlienta counts from 1. Example: WierszKlienta 5 with 3 rows gives min 3, so row index
    // 2; WierszKlienta 0 gives max(0, 1) − 1 = 0.
    const int wiersz = qMin(m_okno.stan.WierszKlienta, m_klienci->rowCount());
    zaznacz(m_t1.Grid1, qMax(wiersz, 1) - 1);
    // zaznacz runs no choice, so the chosen row's click is run here exactly once.
    Grid1_Click();
    m_t1.Grid1->show();
    QApplication::restoreOverrideCursor();
}

void Listy::ustawSzerokosciKlientow()
{
    QTableView *g = m_t1.Grid1;
    const double wiersz = core::pixelsToTwips(wysokoscWiersza());
    const auto szerokoscW = [wiersz](double siatka) {
        // Example: a grid 11000 twips wide with rows of 285 gives round((11000 − 2015 − 570) / 3)
        // = 2805 for each of the three flexible columns.
        return std::round(((siatka - 2015) - 2 * wiersz) / 3);
    };
    const double w = szerokoscW(mainwindow::geometriaTwips(g).width());
    // Beyond the window's design size the name and the address take the extra width; the
    // category keeps the width it has there.
    const double w0 = szerokoscW(m_okno.geometriaWRozmiarzeProjektu(QStringLiteral("Grid1")).width());
    // Example: w = 2805 and w0 = 2500 give nadwyzka 915. Then wK = 2500, wN = 2500 + round(457.5)
    // = 2958 and wA = 2500 + 915 − 458 = 2957, and the three still sum to 3·2805. At or below the
    // design width, all three columns get w.
    const double nadwyzka = std::max(0.0, 3 * (w - w0));
    const double wK = nadwyzka > 0 ? w0 : w;
    const double wN = nadwyzka > 0 ? w0 + std::round(nadwyzka / 2) : w;
    const double wA = nadwyzka > 0 ? w0 + nadwyzka - std::round(nadwyzka / 2) : w;
    const double szerokosci[] = {500, wiersz, wN, 1515, wA, wK, 0};
    // The zero width of the last column also hides it.
    for (int c = 0; c < 7; ++c) {
        g->setColumnWidth(c, core::twipsToPixels(int(szerokosci[c])));
        g->setColumnHidden(c, szerokosci[c] <= 0);
    }
    // The search boxes over the columns they search.
    const QRectF t1 = mainwindow::geometriaTwips(m_t1.XPText1);
    // Each box from one edge to the next, both on whole pixels: rounded apart, neighbours
    // shared a pixel.
    const auto pole = [&t1](QWidget *w, double lewa, double szerokosc) {
        const auto piksel = [](double x) {
            // Snaps a twip position to the nearest whole pixel and back, so the edges match the
            // grid's pixel columns.
            return double(core::pixelsToTwips(core::twipsToPixels(qRound(x))));
        };
        mainwindow::ustawGeometrieTwips(w, QRectF(piksel(lewa), t1.top(),
                                                  piksel(lewa + szerokosc) - piksel(lewa),
                                                  t1.height()));
        // The unrounded right edge is returned, so rounding does not build up from box to box.
        return lewa + szerokosc;
    };
    // The name box spans columns 0 to 2; the phone box spans column 3; the place combo spans
    // column 4; the category combo spans column 5.
    double lewa = pole(m_t1.XPText1, t1.left(), wN + wiersz + 500);
    lewa = pole(XPText15, lewa, 1515);
    lewa = pole(m_t1.XPCombo2, lewa, wA);
    pole(m_t1.XPCombo11, lewa, wK);
    // The day's clients lie over the list with its columns.
    for (int c = 0; c < 5; ++c)
        m_t1.Grid_1->setColumnWidth(c, g->columnWidth(c));
}

// --- Filters and searches --------------------------------------------------------------------

core::Warunek Listy::JakiFiltr() const
{
    // The "all" button is not checked by the loop. With it, or with no letter, pressed, the result
    // is an empty condition.
    for (int i = 0; i < kPrzyciskWszystko; ++i) {
        if (XPButton36.value(i)->isChecked())
            return warunekLitery(core::dialectOf(core::ConBaza()), i);
    }
    return {};
}

void Listy::KliknijFiltr()
{
    const QString t = m_t1.XPText1->text();
    if (t.isEmpty())
        return;
    // A character with no button (index below zero) leaves the list as it is.
    const int i = przyciskDlaZnaku(t.at(0));
    if (i >= 0)
        XPButton36_Click(i);
}

void Listy::FindOsoba(const QString &JakaOsoba)
{
    // Only the rows already loaded are searched, in list order, and the first match wins. With no
    // match the selection stays.
    const QVector<Klient> &w = m_klienci->wiersze();
    for (int r = 0; r < w.size(); ++r) {
        if (nazwaPasuje(w.at(r).nazwa, JakaOsoba)) {
            zaznacz(m_t1.Grid1, r);
            Grid1_Click();
            return;
        }
    }
}

void Listy::FindTelefon(const QString &JakaOsoba)
{
    // The phones are compared only after every row has been completed.
    m_klienci->uzupelnijWszystkie();
    const QVector<Klient> &w = m_klienci->wiersze();
    for (int r = 0; r < w.size(); ++r) {
        if (telefonPasuje(w.at(r).telefon, JakaOsoba)) {
            zaznacz(m_t1.Grid1, r);
            Grid1_Click();
            return;
        }
    }
}

void Listy::XPButton36_Click(int indeks)
{
    // The buttons are made exclusive by hand. An index with no button leaves them all unchecked.
    for (QPushButton *b : std::as_const(XPButton36))
        b->setChecked(false);
    if (QPushButton *b = XPButton36.value(indeks))
        b->setChecked(true);
    // Clearing the filter makes OpenLista take the checked letter's condition.
    m_okno.stan.FiltrKlientow = {};
    WypGrid1(0);
}

void Listy::XPText1_Change(const QString &tekst)
{
    // In day mode, only the day's clients in Grid_1 are searched; the list is not read again.
    if (m_okno.stan.TrybDnia) {
        const QVector<Klient> &w = m_klienciDnia->wiersze();
        for (int r = 0; r < w.size(); ++r) {
            if (nazwaPasuje(w.at(r).nazwa, tekst)) {
                zaznacz(m_t1.Grid_1, r);
                Grid_1_Click();
                break;
            }
        }
        return;
    }
    QLineEdit *pole = m_t1.XPText1;
    // The box is read-only while the search runs. Example: typing "K" switches to K's button,
    // refills and then searches; typing "Ko" only searches the list already loaded.
    pole->setReadOnly(true);
    if (tekst.size() == 1)
        KliknijFiltr();
    FindOsoba(tekst);
    pole->setReadOnly(false);
    // Focus comes back and the cursor goes to the end, so typing can go on.
    pole->setFocus();
    pole->setCursorPosition(int(pole->text().size()));
}

void Listy::XPText15_Change(const QString &tekst)
{
    // Each change searches the loaded list without refilling. The filter applies only on Enter or
    // a double-click.
    XPText15->setReadOnly(true);
    FindTelefon(tekst);
    XPText15->setReadOnly(false);
    XPText15->setFocus();
    XPText15->setCursorPosition(int(XPText15->text().size()));
}

void Listy::zastosujFiltr(const core::Warunek &warunek)
{
    // The condition stays in stan until a letter or the reset icon clears it, so later fills show
    // the same filtered list.
    m_okno.stan.FiltrKlientow = warunek;
    WypGrid1(0);
}

void Listy::filtrNazwiska()
{
    zastosujFiltr(warunekFiltru(core::dialectOf(core::ConBaza()), RodzajFiltru::Nazwisko,
                                m_t1.XPText1->text()));
}

void Listy::filtrTelefonu()
{
    zastosujFiltr(warunekFiltru(core::dialectOf(core::ConBaza()), RodzajFiltru::Telefon,
                                XPText15->text()));
}

void Listy::filtrMiejscowosci()
{
    zastosujFiltr(warunekFiltru(core::dialectOf(core::ConBaza()), RodzajFiltru::Miejscowosc,
                                m_t1.XPCombo2->currentText()));
}

void Listy::filtrKategorii()
{
    zastosujFiltr(warunekFiltru(core::dialectOf(core::ConBaza()), RodzajFiltru::Kategoria,
                                m_t1.XPCombo11->currentText()));
}

void Listy::Image3_Click()
{
    // Leaves both day modes, clears the filter and refills by the checked letter.
    m_t1.Grid_1->hide();
    mainwindow::mainState().TrybDopisani = false;
    m_okno.stan.TrybDnia = false;
    m_okno.stan.FiltrKlientow = {};
    WypGrid1(0);
}

void Listy::Image29_Click()
{
    // The chooser is placed 1300 and 3700 twips from the window frame's top-left corner.
    const QPoint okno = m_okno.frameGeometry().topLeft();
    const QPoint miejsce(core::pixelsToTwips(okno.x()) + 1300,
                         core::pixelsToTwips(okno.y()) + 3700);
    // Grid1 is disabled while the chooser is open and enabled again whatever the outcome.
    m_t1.Grid1->setEnabled(false);
    if (core::WybierzDate(XPText14, QStringLiteral("Dopisani w dniu"), miejsce)) {
        mainwindow::mainState().TrybDopisani = true;
        // A non-zero Lewy reads the clients entered on the chosen day. Only their print button
        // stays visible.
        WypGrid1(-1);
        XPButton29->show();
        for (QPushButton *b : {XPButton10, XPButton44, XPButton45, XPButton46})
            b->hide();
    }
    m_t1.Grid1->setEnabled(true);
    // Reset whether or not a date was chosen.
    core::state().WynikOK = 0;
}

// --- Seams -----------------------------------------------------------------------------------

void podlaczListy(mainwindow::Rozszerzenia &r)
{
    using mainwindow::OknoGlowne;
    auto listy = [](OknoGlowne &t) { return Listy::z(t); };
    // Builds at most one Listy and one PoleceniaWyjazdu per window. Listy comes first because
    // PoleceniaWyjazdu is given it.
    r.ZbudujKlienciTab = [](OknoGlowne &t) {
        if (!Listy::z(t))
            new Listy(t);
        if (!PoleceniaWyjazdu::z(t))
            new PoleceniaWyjazdu(t, *Listy::z(t));
    };
    // Each seam looks the lists up at call time and does nothing for a window without them.
    r.WypGrid1 = [listy](OknoGlowne &t, int Lewy) {
        if (Listy *l = listy(t))
            l->WypGrid1(Lewy);
    };
    r.Grid1_Click = [listy](OknoGlowne &t) {
        if (Listy *l = listy(t))
            l->Grid1_Click();
    };
    r.FindOsoba = [listy](OknoGlowne &t, const QString &kto) {
        if (Listy *l = listy(t))
            l->FindOsoba(kto);
    };
    r.WypGrid2 = [listy](OknoGlowne &t, int NrData) {
        if (Listy *l = listy(t))
            l->WypGrid2(NrData);
    };
    r.XPText1_Change = [listy](OknoGlowne &t, const QString &tekst) {
        if (Listy *l = listy(t))
            l->XPText1_Change(tekst);
    };
    // The remaining seams are installed by podlaczPolecenia.
    podlaczPolecenia(r);
}

} // namespace lists
