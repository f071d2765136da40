#include "map/MapaForm.h"

#include "core/CoreState.h"
#include "core/Komunikat.h"
#include "core/OknoEdycyjne.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/SiatkaCzytelna.h"
#include "core/Twips.h"
#include "mainwindow/MainState.h"
#include "mainwindow/OknoGlowne.h"
#include "map/MapControl.h"
#include "map/MapData.h"
#include "map/MapState.h"
#include "map/MiejsceMapy.h"
#include "map/PanelPlanowania.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDrag>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace map
{

namespace
{

// MP stands 30 twips in from the window's edges, as designed.
constexpr int kMapLeft = 30;
constexpr int kMapTop = 30;
// The route list of the automatic panel as designed: its height, and the tops of the row under
// it.
constexpr int kWysokoscTrasy = 3495;
constexpr int kGoraPodTrasa = 5070;
constexpr int kGoraPrzyciskow = 5340;

QFont czcionkaPaneli(bool mala = false)
{
    QFont f(mala ? QStringLiteral("MS Sans Serif") : QStringLiteral("Microsoft Sans Serif"));
    f.setPointSizeF(mala ? 8.25 : 9.75);
    return f;
}

template <typename T> T *nazwany(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// A switch button shaded from one colour number (blue in the high byte) to another.
void cieniuj(QPushButton *b, int od, int doKoloru)
{
    auto kolor = [](int bgr) {
        return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff).name();
    };
    b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #808080; background: "
                                    "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); }")
                         .arg(kolor(od), kolor(doKoloru)));
}

} // namespace

// ---- panels ----

PanelMapy::PanelMapy(QWidget *parent, const QString &name) : QFrame(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::HighlightedText));
    setPalette(pal);
    setFont(czcionkaPaneli());
    hide();
}

void PanelMapy::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPos = event->position().toPoint();
    QFrame::mousePressEvent(event);
}

void PanelMapy::mouseMoveEvent(QMouseEvent *event)
{
    // Dragged by its background: the drop on the map moves it.
    if (!(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_pressPos).manhattanLength() <
            QApplication::startDragDistance())
        return;
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(MapControl::kPanelMimeType), objectName().toUtf8());
    drag->setMimeData(mime);
    drag->setPixmap(grab());
    drag->setHotSpot(m_pressPos);
    drag->exec(Qt::MoveAction);
}

// ---- window ----

namespace
{
const QString kTytulOkna = QStringLiteral("Mapa Europy");
} // namespace

MapaForm::MapaForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MapaForm"));
    setWindowTitle(kTytulOkna);
    // On top of the program's other windows, and shown without taking the focus.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    zbuduj();
    Planowanie = new PanelPlanowania(*this);
    mapState().okno = this;
    // The form sees every key before the control that has the focus.
    qApp->installEventFilter(this);
}

MapaForm::~MapaForm()
{
    qApp->removeEventFilter(this);
}

void MapaForm::zbuduj()
{
    m_obszar = new QWidget(this);
    m_obszar->setObjectName(QStringLiteral("MapaObszar"));
    setCentralWidget(m_obszar);
    MP = nazwany(new MapControl(MapData::programFolder(), m_obszar, MapData::programShippedFolders()),
                 "MP");
    core::setTwipsGeometry(MP, kMapLeft, kMapTop, 6585, 5415);
    connect(MP, &MapControl::DragDrop, this, &MapaForm::MP_DragDrop);
    connect(MP, &MapControl::MapMouse, this, [this](int, int, int x, int y) {
        MyszX = x;
        MyszY = y;
    });
    connect(MP, &MapControl::SelectionChange, this,
            [this](const MapSelection &nowy, const MapSelection &) { MP_SelectionChange(nowy); });

    zbudujPanelPlanowania();
    zbudujPanelPrzydzialu();
    zbudujPanelKolejnosci();
    Image6 = nazwany(new QLabel(m_obszar), "Image6");
    Image7 = nazwany(new QLabel(m_obszar), "Image7");
    Image6->hide();
    Image7->hide();
    zbudujMenu();
    setMinimumSize(kNajmniejszy);
    resize(core::twipsSize(6765, 5565) + QSize(0, menuBar()->sizeHint().height()));
}

void MapaForm::zbudujPanelPlanowania()
{
    Picture3 = new PanelMapy(m_obszar, QStringLiteral("Picture3"));
    core::setTwipsGeometry(Picture3, 990, 690, 3405, kPanelRozwiniety);
    XPButton7 = nazwany(new QPushButton(QStringLiteral("Przełącz na wskazywanie RĘCZNE"), Picture3),
                        "XPButton7");
    XPButton7->setFont(czcionkaPaneli(true));
    cieniuj(XPButton7, 12632319, 16777215);
    core::setTwipsGeometry(XPButton7, 330, 30, 3075, 345);
    auto *pojazd = new QLabel(QStringLiteral("Pojazd:"), Picture3);
    core::setTwipsGeometry(pojazd, 225, 420, 825, 285);
    XPCombo1 = nazwany(new QComboBox(Picture3), "XPCombo1");
    // The boxes start 120 further right than designed: "Algorytm:" needed the room.
    core::setTwipsGeometry(XPCombo1, 1050, 390, 2325, 315);
    auto *algorytm = new QLabel(QStringLiteral("Algorytm:"), Picture3);
    core::setTwipsGeometry(algorytm, 60, 750, 990, 285);
    XPCombo2 = nazwany(new QComboBox(Picture3), "XPCombo2");
    core::setTwipsGeometry(XPCombo2, 1050, 720, 2325, 315);
    Command1 = nazwany(new QPushButton(QStringLiteral("Start"), Picture3), "Command1");
    core::setTwipsGeometry(Command1, 30, 1080, 1245, 465);
    Command2 = nazwany(new QPushButton(QStringLiteral("Anuluj"), Picture3), "Command2");
    core::setTwipsGeometry(Command2, 2160, 1080, 1245, 465);
    Grid1 = nazwany(new QTableWidget(Picture3), "Grid1");
    Grid1->verticalHeader()->hide();
    core::czytelnaSiatka(Grid1);
    core::setTwipsGeometry(Grid1, 30, 1560, 3345, kWysokoscTrasy);
    Label3 = nazwany(new QLabel(Picture3), "Label3");
    core::setTwipsGeometry(Label3, 60, kGoraPodTrasa, 1500, 255);
    Label4 = nazwany(new QLabel(Picture3), "Label4");
    core::setTwipsGeometry(Label4, 1650, kGoraPodTrasa, 1695, 255);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    XPButton3 = nazwany(new QToolButton(Picture3), "XPButton3");
    XPButton3->setArrowType(Qt::UpArrow);
    core::setTwipsGeometry(XPButton3, 2400, kGoraPrzyciskow, 465, 435);
    XPButton4 = nazwany(new QToolButton(Picture3), "XPButton4");
    XPButton4->setArrowType(Qt::DownArrow);
    core::setTwipsGeometry(XPButton4, 2910, kGoraPrzyciskow, 465, 435);
    XPButton5 = nazwany(new QPushButton(QStringLiteral("&Zapisz"), Picture3), "XPButton5");
    core::setTwipsGeometry(XPButton5, 30, kGoraPrzyciskow, 1245, 435);

    // The boxes are pick-only: keys typed into them are discarded.
    for (QComboBox *c : {XPCombo1, XPCombo2}) {
        c->setEditable(false);
        connect(c, &QComboBox::currentIndexChanged, this, &MapaForm::XPCombo_Change);
    }
    connect(XPButton7, &QPushButton::clicked, this, [this] {
        TrybAutomatyczny = 0;
        Picture3->hide();
    });
}

void MapaForm::zbudujPanelPrzydzialu()
{
    Picture2 = new PanelMapy(m_obszar, QStringLiteral("Picture2"));
    core::setTwipsGeometry(Picture2, 4470, 930, 2265, 2925);
    Image2 = nazwany(new QLabel(Picture2), "Image2");
    core::setTwipsGeometry(Image2, 60, 60, 360, 360);
    Label2 = nazwany(new QLabel(QStringLiteral("Paczka"), Picture2), "Label2");
    QFont pogrubiona = czcionkaPaneli();
    pogrubiona.setBold(true);
    Label2->setFont(pogrubiona);
    Label2->setStyleSheet(QStringLiteral("color: #ff8000;"));
    core::setTwipsGeometry(Label2, 480, 90, 1320, 285);
    Image1 = nazwany(new QLabel(QStringLiteral("\u2715"), Picture2), "Image1");
    Image1->setAlignment(Qt::AlignCenter);
    core::setTwipsGeometry(Image1, 1920, 60, 285, 285);
    XPList1 = nazwany(new QListWidget(Picture2), "XPList1");
    core::setTwipsGeometry(XPList1, 60, 480, 2145, 1965);
    XPButton6 = nazwany(new QPushButton(QStringLiteral("Przełącz na AUTOMAT"), Picture2),
                        "XPButton6");
    XPButton6->setFont(czcionkaPaneli(true));
    cieniuj(XPButton6, 16777215, 12632319);
    core::setTwipsGeometry(XPButton6, 60, 2520, 2145, 345);
    connect(XPButton6, &QPushButton::clicked, this, [this] {
        TrybAutomatyczny = 1;
        Picture2->hide();
    });
    connect(XPList1, &QListWidget::itemClicked, this, [this] { XPList1_Click(); });
}

void MapaForm::zbudujPanelKolejnosci()
{
    Picture1 = new PanelMapy(m_obszar, QStringLiteral("Picture1"));
    core::setTwipsGeometry(Picture1, 4980, 4050, 465, 1065);
    Image3 = nazwany(new QLabel(QStringLiteral("\u2715"), Picture1), "Image3");
    Image3->setAlignment(Qt::AlignCenter);
    core::setTwipsGeometry(Image3, 90, 30, 285, 255);
    XPButton1 = nazwany(new QToolButton(Picture1), "XPButton1");
    // Picture buttons: a clear arrow on each, as large as the button allows.
    XPButton1->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    XPButton1->setToolTip(QStringLiteral("w górę"));
    core::setTwipsGeometry(XPButton1, 45, 315, 375, 345);
    XPButton2 = nazwany(new QToolButton(Picture1), "XPButton2");
    XPButton2->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    XPButton2->setToolTip(QStringLiteral("w dół"));
    core::setTwipsGeometry(XPButton2, 45, 690, 375, 345);
    for (QToolButton *b : {XPButton1, XPButton2})
        b->setIconSize(b->size() - QSize(6, 6));
    connect(XPButton1, &QToolButton::clicked, this, &MapaForm::XPButton1_Click);
    connect(XPButton2, &QToolButton::clicked, this, &MapaForm::XPButton2_Click);
}

void MapaForm::zbudujMenu()
{
    QMenu *plik = menuBar()->addMenu(QStringLiteral("Plik"));
    plik->setObjectName(QStringLiteral("MenPlik"));
    auto dodaj = [&](const char *name, const QString &text, void (MapaForm::*handler)()) {
        QAction *a = plik->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    MenMapa = dodaj("MenMapa", QStringLiteral("Zapisz"), &MapaForm::MenMapa_Click);
    MenZapiszJako = dodaj("MenZapiszJako", QStringLiteral("Zapisz jako"), &MapaForm::MenZapiszJako_Click);
    plik->addSeparator()->setObjectName(QStringLiteral("nic1"));
    MenExportGPX = dodaj("MenExportGPX", QStringLiteral("Export GPX"), &MapaForm::MenExportGPX_Click);
    MenExportGPXJako =
        dodaj("MenExportGPXJako", QStringLiteral("Export GPX jako"), &MapaForm::MenExportGPXJako_Click);
    plik->addSeparator()->setObjectName(QStringLiteral("nic2"));
    MenDrukuj = dodaj("MenDrukuj", QStringLiteral("Drukuj"), &MapaForm::MenDrukuj_Click);
    plik->addSeparator()->setObjectName(QStringLiteral("nic3"));
    MenPlikCzytaj = dodaj("MenPlikCzytaj", QStringLiteral("Wczytaj"), &MapaForm::MenPlikCzytaj_Click);
}

bool MapaForm::Form_Load()
{
    core::CoreState &s = core::state();
    if (!MP->NewMap(MapControl::kEurope) || !MP->ShowToolbar(1) || !MP->ShowToolbar(2) ||
        !MP->ShowToolbar(4)) {
        s.WynikOK = 0;
        return false;
    }
    MP->ActiveMap()->InitMap();
    // The parcels' pushpin symbol: the last symbol of the map, which DodajPinezke gives to
    // every pushpin that is not a person.
    const QString symbol = core::plikDanychProgramu(QStringLiteral("P3.bmp"));
    if (symbol.isEmpty())
        core::Komunikat(QStringLiteral("Nie znaleziono pliku P3.bmp w folderach: %1.")
                            .arg(core::listaFolderow(core::folderyDanychProgramu())),
                        2, 16);
    else if (!MP->ActiveMap()->Symbols()->AddSymbol(symbol))
        core::Komunikat(MP->LastError(), 2, 16);
    s.WynikOK = -1;
    TrybAutomatyczny =
        mainwindow::liczbaZPoczatku(
            core::readSetting(QStringLiteral("Baza"), QStringLiteral("Szukanie")).toString()) != 0
            ? 1
            : 0;
    // Filling the box is no choice of the user's: the panel keeps its size.
    const QSignalBlocker cicho(XPCombo2);
    XPCombo2->clear();
    XPCombo2->addItems({QStringLiteral("1. Wzdłuż trasy"), QStringLiteral("2. Okolica wzdłuż trasy"),
                        QStringLiteral("3. Okolica"), QStringLiteral("4. Do najbliższego")});
    XPCombo2->setCurrentIndex(-1);
    przygotujMapeDrog();
    return true;
}

void MapaForm::pokaz(const QRect &geometry, bool maximised)
{
    m_umieszczanie = true;
    if (maximised) {
        // The screen holding the rectangle, else the first one that is not the primary one;
        // the window goes there before it is maximised, as some window systems ignore a
        // position given to a maximised window.
        const QList<QScreen *> ekrany = QGuiApplication::screens();
        QScreen *cel = QGuiApplication::screenAt(geometry.center());
        if (!cel || cel == QGuiApplication::primaryScreen())
            for (QScreen *e : ekrany)
                if (e != QGuiApplication::primaryScreen()) {
                    cel = e;
                    break;
                }
        if (!cel)
            cel = QGuiApplication::primaryScreen();
        if (cel) {
            create();
            if (windowHandle())
                windowHandle()->setScreen(cel);
            setGeometry(cel->availableGeometry());
        }
        showMaximized();
    } else {
        setGeometry(geometry);
        show();
    }
    m_umieszczanie = false;
    m_umieszczona = this->geometry();
}

namespace
{

// What the window system adds around a window, once it has framed it.
QMargins ramkaOkna(const QWidget *w)
{
    const QRect g = w->geometry(), r = w->frameGeometry();
    return QMargins(g.left() - r.left(), g.top() - r.top(), r.right() - g.right(),
                    r.bottom() - g.bottom());
}

} // namespace

void MapaForm::umiescPrzy(QWidget *obslugiwane, const QRect &ekran)
{
    if (!obslugiwane)
        return;
    if (m_miejsceOperatora) {
        ustawNaWierzchu(true);
        return;
    }
    // The frame of this window once it has one, else as the served window has it.
    QMargins ramka = ramkaOkna(this);
    if (ramka.isNull())
        ramka = ramkaOkna(obslugiwane);
    const QSize obramowanie(ramka.left() + ramka.right(), ramka.top() + ramka.bottom());
    const std::optional<QRect> miejsce = wolneMiejsce(
        ekran, kontrolkiOkna(obslugiwane), minimumSize() + obramowanie, ekran.size() / 2);
    m_umieszczanie = true;
    if (miejsce) {
        setGeometry(miejsce->marginsRemoved(ramka));
        ustawNaWierzchu(true);
        raise();
    } else {
        // Nowhere beside the controls: the served window comes first, the map is a click away.
        ustawNaWierzchu(false);
        obslugiwane->raise();
    }
    m_umieszczanie = false;
    m_umieszczona = geometry();
}

void MapaForm::naWierzch()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void MapaForm::ustawNaWierzchu(bool tak)
{
    Qt::WindowFlags f = windowFlags();
    f.setFlag(Qt::WindowStaysOnTopHint, tak);
    if (f == windowFlags())
        return;
    // setWindowFlags would hide a shown window: the flags go to the window system directly.
    overrideWindowFlags(f);
    if (QWindow *w = windowHandle())
        w->setFlags(f);
}

void MapaForm::zaplanujUmieszczenie()
{
    if (m_umieszczenieZaplanowane)
        return;
    m_umieszczenieZaplanowane = true;
    QTimer::singleShot(0, this, [this] {
        m_umieszczenieZaplanowane = false;
        umiescPrzyObslugiwanym();
    });
}

void MapaForm::umiescPrzyObslugiwanym()
{
    // With a monitor of its own the map fills it and stays there.
    if (core::state().JestDrugiMonitor || !isVisible())
        return;
    QWidget *obslugiwane = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *e = qobject_cast<core::OknoEdycyjne *>(w);
        if (e && e->isVisible() && !e->zamkniete() && (!obslugiwane || e->isActiveWindow()))
            obslugiwane = e;
    }
    if (!obslugiwane) {
        QWidget *glowne = mainwindow::OknoGlowne::instancja();
        if (glowne && glowne->isVisible())
            obslugiwane = glowne;
    }
    if (obslugiwane && obslugiwane->screen())
        umiescPrzy(obslugiwane, obslugiwane->screen()->availableGeometry());
}

void MapaForm::zapamietajMiejsceOperatora()
{
    // The operator moves or sizes the window by its frame, which makes it the active window;
    // the program places it without activating it.
    if (!m_umieszczanie && isVisible() && isActiveWindow() && !isMinimized() &&
        geometry() != m_umieszczona)
        m_miejsceOperatora = true;
}

void MapaForm::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    zapamietajMiejsceOperatora();
}

void MapaForm::ukryjPanelePinezek()
{
    Picture1->hide();
    Picture2->hide();
}

void MapaForm::Form_Resize()
{
    if (isMinimized())
        return;
    // The map fills the window's area below the menu, 30 twips in from every edge.
    const QSize obszar = m_obszar->size();
    const int w = std::max(0, obszar.width() - 2 * core::twipsToPixels(kMapLeft));
    const int h = std::max(0, obszar.height() - 2 * core::twipsToPixels(kMapTop));
    MP->setGeometry(core::twipsToPixels(kMapLeft), core::twipsToPixels(kMapTop),
                    std::max(w, MP->minimumWidth()), std::max(h, MP->minimumHeight()));
    for (PanelMapy *p : {Picture1, Picture2, Picture3})
        wPolu(p);
}

void MapaForm::wPolu(PanelMapy *p)
{
    const QRect pole = MP->geometry() & m_obszar->rect();
    if (p == Picture3 && p->height() > pole.height())
        p->resize(p->width(), std::max(pole.height(), core::twipsToPixels(kPanelZwiniety)));
    const int x = std::clamp(p->x(), pole.left(), std::max(pole.left(), pole.right() + 1 - p->width()));
    const int y = std::clamp(p->y(), pole.top(), std::max(pole.top(), pole.bottom() + 1 - p->height()));
    p->move(x, y);
}

void MapaForm::ulozPanelPlanowania()
{
    // Expanded in a window lower than designed: the route list is shortened, the row under it
    // keeps its place at the panel's bottom. Collapsed, everything below the buttons is out of
    // sight and keeps its designed place.
    const int h = Picture3->height();
    const int brak = h > core::twipsToPixels(kPanelZwiniety)
                         ? std::min(0, h - core::twipsToPixels(kPanelRozwiniety))
                         : 0;
    Grid1->resize(Grid1->width(), core::twipsToPixels(kWysokoscTrasy) + brak);
    for (QWidget *w : {static_cast<QWidget *>(Label3), static_cast<QWidget *>(Label4)})
        w->move(w->x(), core::twipsToPixels(kGoraPodTrasa) + brak);
    for (QWidget *w : {static_cast<QWidget *>(XPButton3), static_cast<QWidget *>(XPButton4),
                       static_cast<QWidget *>(XPButton5)})
        w->move(w->x(), core::twipsToPixels(kGoraPrzyciskow) + brak);
}

void MapaForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
    zapamietajMiejsceOperatora();
}

void MapaForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        Form_Resize();
    // Made active, the map is in front: what another window raised over it while the window
    // system was activating it (the main window's timer, its edit window) goes back under it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        raise();
}

void MapaForm::closeEvent(QCloseEvent *event)
{
    // Only the program's end closes the map window; every other request leaves it as it is.
    if (!mainwindow::mainState().Zamykanie) {
        event->ignore();
        return;
    }
    if (MP->isUsable())
        MP->ActiveMap()->setMapFlag(true);
    core::writeSetting(QStringLiteral("Baza"), QStringLiteral("Szukanie"),
                       QString::number(TrybAutomatyczny));
    event->accept();
}

bool MapaForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Picture3 && event->type() == QEvent::Resize)
        ulozPanelPlanowania();
    // A pick shows its booking in the caption while its panel is open; closed (not only hidden
    // with the window), the window's own caption comes back.
    if (event->type() == QEvent::Hide
        && (watched == Picture1 || watched == Picture2 || watched == Picture3)
        && Picture1->isHidden() && Picture2->isHidden() && Picture3->isHidden())
        setWindowTitle(kTytulOkna);
    // The window the map serves opens, closes or changes its size.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide ||
         event->type() == QEvent::Resize) &&
        watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow() &&
        (qobject_cast<core::OknoEdycyjne *>(watched) ||
         watched == mainwindow::OknoGlowne::instancja()))
        zaplanujUmieszczenie();
    if (event->type() == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            // Esc hides the panels; the key still goes on to the control that has the focus.
            Picture3->hide();
            Picture2->hide();
            Picture1->hide();
        }
        if (watched == XPCombo1 || watched == XPCombo2)
            return true;
        // Ctrl+M in an edit window that has no command of its own for it (the parcel order):
        // the map forward, as from the main window, which is disabled while the edit window
        // is open. The key reaches the focus control first, and goes no further.
        const auto *k = static_cast<QKeyEvent *>(event);
        if (w && k->key() == Qt::Key_M && k->modifiers() == Qt::ControlModifier &&
            qobject_cast<core::OknoEdycyjne *>(w->window()) && w->window()->isActiveWindow()) {
            naWierzch();
            return true;
        }
    }
    // The close pictures of the manual and the stop order panels.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == Image1) {
            Image1_Click();
            return true;
        }
        if (watched == Image3) {
            Image3_Click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MapaForm::MP_DragDrop(QObject *source, int x, int y)
{
    for (PanelMapy *panel : {Picture1, Picture2, Picture3})
        if (source == panel) {
            panel->move(MP->mapTo(m_obszar, QPoint(x, y)));
            wPolu(panel);
        }
}

void MapaForm::XPCombo_Change()
{
    Picture3->resize(Picture3->width(), core::twipsToPixels(kPanelZwiniety));
}

} // namespace map
