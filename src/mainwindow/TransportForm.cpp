#include "mainwindow/TransportForm.h"

#include "core/Clock.h"
#include "core/CoreState.h"
#include "core/DialogHost.h"
#include "core/Komunikat.h"
#include "core/OknoEdycyjne.h"
#include "core/ProcessLauncher.h"
#include "core/Settings.h"
#include "core/Twips.h"
#include "core/Umieszczenie.h"
#include "core/Utils.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/MainState.h"
#include "mainwindow/NazwyStron.h"
#include "mainwindow/Rozszerzenia.h"
#include "mainwindow/Uklad.h"
#include "mainwindow/WebTab.h"
#include "mainwindow/ZakladkiSS.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace mainwindow
{

namespace
{
TransportForm *g_instancja = nullptr;

const QString kNowyKlient = QStringLiteral("NowyKlient");
const QString kPoprawKlient = QStringLiteral("PoprawKlient");
const QString kNowyWyjazd = QStringLiteral("NowyWyjazd");
const QString kPoprawWyjazd = QStringLiteral("PoprawWyjazd");

// The frame and caption a window system adds around the client area, where it reports none
// (no window manager): a sizeable window's usual 4-pixel border and 23-pixel caption.
const QSize kRamkaZastepcza(8, 31);

QPushButton *przyciskPaska(QWidget *bar, const QString &name, const QString &caption, double left,
                           double width)
{
    QPushButton *b = utworzPrzycisk(bar, name, caption, QRectF(left, 30, width, 405));
    b->setFont(czcionkaOkna(9.75));
    return b;
}
} // namespace

TransportForm::TransportForm(QWidget *parent) : OknoGlowne(parent)
{
    g_instancja = this;
    core::state().oknoGlowne = this;
    setObjectName(QStringLiteral("TransportForm"));
    setWindowTitle(QStringLiteral("Kolvera"));
    setFont(czcionkaOkna());
    resize(core::twipsToPixels(static_cast<int>(SzerokoscProjektu)) - kRamkaZastepcza.width(),
           core::twipsToPixels(static_cast<int>(WysokoscProjektu)) - kRamkaZastepcza.height());

    budujPasekGorny();
    budujZakladki();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i + 1));
        StatusBar1->addWidget(panel, 1);
        m_panele.append(panel);
    }

    ProgBarXP3 = new QProgressBar(this);
    ProgBarXP3->setRange(0, 100);
    nazwij(ProgBarXP3, QStringLiteral("ProgBarXP3"));
    ProgBarXP3->hide();

    Image5 = new QLabel(this);
    Image5->setObjectName(QStringLiteral("Image5"));
    Image5->hide();
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->hide();

    MenDrukZestawienia = new QMenu(QStringLiteral("Zestawienia"), this);
    MenDrukZestawienia->setObjectName(QStringLiteral("MenDrukZestawienia"));
    auto pozycja = [this](const QString &name, const QString &caption) {
        QAction *a = MenDrukZestawienia->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    MenDrukZestawienie1 =
        pozycja(QStringLiteral("MenDrukZestawienie1"), QStringLiteral("Zestawienie wyjazdów"));
    MenDrukZestawienie2 = pozycja(QStringLiteral("MenDrukZestawienie2"),
                                  QStringLiteral("Zestawienie wyjazdów + adresy"));
    MenDrukPrzekaz =
        pozycja(QStringLiteral("MenDrukPrzekaz"), QStringLiteral("Przekazane zlecenia"));
    MenDrukKategorie = pozycja(QStringLiteral("MenDrukKategorie"), QStringLiteral("Kategorie"));

    ProgBarXP3->raise();
    for (auto it = geometriaProjektu().cbegin(); it != geometriaProjektu().cend(); ++it) {
        if (auto *w = findChild<QWidget *>(it.key()))
            m_kontrolki.insert(it.key(), w);
    }

    polaczZdarzenia();
    if (rozszerzenia().ZbudujKlienciTab)
        rozszerzenia().ZbudujKlienciTab(*this);
    if (rozszerzenia().ZbudujPlanowanieTab)
        rozszerzenia().ZbudujPlanowanieTab(*this);
    if (rozszerzenia().ZbudujKolejnoscTab)
        rozszerzenia().ZbudujKolejnoscTab(*this);
    // The vehicles' frame follows the widths of its list's columns (the document chosen shows
    // four switch columns or one): one layout after the list has set them all.
    if (auto *pojazdy = qobject_cast<QTableView *>(m_kontrolki.value(QStringLiteral("Grid7"))))
        connect(pojazdy->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
            if (m_ukladZaplanowany)
                return;
            m_ukladZaplanowany = true;
            QTimer::singleShot(0, this, [this] {
                m_ukladZaplanowany = false;
                Form_Resize();
            });
        });
    qApp->installEventFilter(this);
    core::state().UstawPozycjeOkna = [](QWidget *dialog) {
        if (g_instancja)
            g_instancja->UstawPozycjeOkna(dialog);
    };
    core::state().UstawPozycjeOknaWaluty = [](QWidget *dialog) {
        if (g_instancja)
            g_instancja->UstawPozycjeOknaWaluty(dialog);
    };
    Form_Resize();
}

TransportForm::~TransportForm()
{
    qApp->removeEventFilter(this);
    if (g_instancja == this) {
        g_instancja = nullptr;
        core::state().UstawPozycjeOkna = {};
        core::state().UstawPozycjeOknaWaluty = {};
    }
}

TransportForm *TransportForm::instancja()
{
    return g_instancja;
}

OknoGlowne *OknoGlowne::instancja()
{
    return g_instancja;
}

QLabel *TransportForm::elementTablicy(const QWidget *strona, const QString &tablica, int indeks)
{
    return kontrolka<QLabel>(strona, QStringLiteral("%1(%2)").arg(tablica).arg(indeks));
}

void TransportForm::budujPasekGorny()
{
    Picture6 = new QFrame(this);
    Picture6->setObjectName(QStringLiteral("Picture6"));
    Picture6->setFrameShape(QFrame::NoFrame);
    XPButton35 =
        przyciskPaska(Picture6, QStringLiteral("XPButton35"), QStringLiteral("Koniec"), 30, 1155);
    XPButton31 =
        przyciskPaska(Picture6, QStringLiteral("XPButton31"), QStringLiteral("Kraje"), 1200, 1605);
    XPButton32 = przyciskPaska(Picture6, QStringLiteral("XPButton32"), QStringLiteral("Regiony"),
                               2820, 1605);
    XPButton33 = przyciskPaska(Picture6, QStringLiteral("XPButton33"), QStringLiteral("Pojazdy"),
                               4440, 1605);
    XPButton48 = przyciskPaska(Picture6, QStringLiteral("XPButton48"), QStringLiteral("Kierowcy"),
                               6060, 1605);
    XPButton34 = przyciskPaska(Picture6, QStringLiteral("XPButton34"), QStringLiteral("Ustawienia"),
                               7680, 1605);
    XPButton51 = przyciskPaska(Picture6, QStringLiteral("XPButton51"), QStringLiteral("Kurs walut"),
                               9300, 1605);
    XPButtonMapa =
        przyciskPaska(Picture6, QStringLiteral("XPButtonMapa"), QStringLiteral("Mapa"), 10920, 900);
    // On one screen the map stays below the main window wherever it would cover the lists: the
    // operator brings it forward from here, also with the key while typing in a box.
    XPButtonMapa->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    XPButtonMapa->setToolTip(QStringLiteral("Pokaż okno mapy na wierzchu (Ctrl+M)"));
    XPButtonMapa->hide();

    Label1 = new QLabel(Picture6);
    Label1->setFont(czcionkaOkna(15.75));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette pal = Label1->palette();
    pal.setColor(QPalette::WindowText, QColor(192, 0, 0));
    Label1->setPalette(pal);
    nazwij(Label1, QStringLiteral("Label1"));
}

void TransportForm::budujZakladki()
{
    SSTab1 = new ZakladkiSS(this);
    nazwij(SSTab1, QStringLiteral("SSTab1"));
    // Each page comes from the subsystem that fills it; an empty page stands in for one not there.
    auto strona = [](const std::function<QWidget *()> &zbuduj, const QString &nazwa) {
        QWidget *w = zbuduj ? zbuduj() : nullptr;
        if (!w) {
            w = new QWidget;
            w->setObjectName(nazwa);
        }
        return w;
    };
    const StronyZakladek &strony = stronyZakladek();
    T1 = strona(strony.T1, QStringLiteral("T1"));
    T2 = strona(strony.T2, QStringLiteral("T2"));
    T3 = strona(strony.T3, QStringLiteral("T3"));
    T8 = strona(strony.T8, QStringLiteral("T8"));
    T9 = new WebTab;
    SSTab1->dodajZakladke(QStringLiteral("Dane personalne + Zgłoszenia"), {T1});
    SSTab1->dodajZakladke(QStringLiteral("Wyjazdy + Powroty"), {T2});
    SSTab1->dodajZakladke(QStringLiteral("Kolejność + Wydruki"), {T3});
    SSTab1->dodajZakladke(QStringLiteral("Obciążenie"), {T8});
    SSTab1->dodajZakladke(QStringLiteral("Internet"), {T9});
    for (QWidget *page : std::initializer_list<QWidget *>{T1, T2, T3, T8, T9})
        nazwij(page, page->objectName());
}

void TransportForm::polaczZdarzenia()
{
    connect(XPButton35, &QPushButton::clicked, this, &QWidget::close);
    connect(XPButton31, &QPushButton::clicked, this, &TransportForm::XPButton31_Click);
    connect(XPButton32, &QPushButton::clicked, this, &TransportForm::XPButton32_Click);
    connect(XPButton33, &QPushButton::clicked, this, &TransportForm::XPButton33_Click);
    connect(XPButton48, &QPushButton::clicked, this, &TransportForm::XPButton48_Click);
    connect(XPButton34, &QPushButton::clicked, this, &TransportForm::XPButton34_Click);
    connect(XPButton51, &QPushButton::clicked, this, &TransportForm::XPButton51_Click);
    connect(XPButtonMapa, &QPushButton::clicked, this, &TransportForm::XPButtonMapa_Click);
    connect(SSTab1, &ZakladkiSS::Click, this, &TransportForm::SSTab1_Click);
    connect(kontrolka<ZakladkiSS>(T2, QStringLiteral("SSTab2")), &ZakladkiSS::Click, this, &TransportForm::SSTab2_Click);
    connect(kontrolka<QPushButton>(T1, QStringLiteral("XPButton43")), &QPushButton::clicked, this, &TransportForm::XPButton43_Click);
    connect(kontrolka<QPushButton>(T1, QStringLiteral("XPButton42")), &QPushButton::clicked, this, &TransportForm::XPButton42_Click);
    connect(kontrolka<QPushButton>(T1, QStringLiteral("XPButton37")), &QPushButton::clicked, this, &TransportForm::XPButton37_Click);
    connect(kontrolka<QPushButton>(T3, QStringLiteral("XPButton9")), &QPushButton::clicked, this, &TransportForm::XPButton9_Click);
    // The printer links are labels: their clicks come through the event filter.
    for (int k = 0; k < 3; ++k) {
        if (QLabel *link = elementTablicy(T3, QStringLiteral("Label4"), k))
            link->installEventFilter(this);
    }
    connect(kontrolka<QLineEdit>(T1, QStringLiteral("XPText1")), &QLineEdit::textChanged, this, [this](const QString &text) {
        if (rozszerzenia().XPText1_Change)
            rozszerzenia().XPText1_Change(*this, text);
    });
    auto raport = [this](QAction *item, std::function<void(OknoGlowne &)> Rozszerzenia::*okno) {
        connect(item, &QAction::triggered, this, [this, okno] {
            if (rozszerzenia().*okno)
                (rozszerzenia().*okno)(*this);
        });
    };
    raport(MenDrukZestawienie1, &Rozszerzenia::Zestawienie1);
    raport(MenDrukZestawienie2, &Rozszerzenia::Zestawienie3);
    raport(MenDrukPrzekaz, &Rozszerzenia::Zestawienie2);
    raport(MenDrukKategorie, &Rozszerzenia::Zestawienie4);
}

void TransportForm::ustawPanelStatusu(int panel, const QString &text)
{
    if (panel >= 1 && panel <= m_panele.size())
        m_panele.at(panel - 1)->setText(text);
}

QString TransportForm::panelStatusu(int panel) const
{
    return panel >= 1 && panel <= m_panele.size() ? m_panele.at(panel - 1)->text() : QString();
}

QString TransportForm::ZmienPolskieZnaki(const QString &CiagWe)
{
    return mainwindow::ZmienPolskieZnaki(CiagWe);
}

// --- Load ----------------------------------------------------------------------------------------

void TransportForm::Form_Load()
{
    core::CoreState &s = core::state();
    MainState &ms = mainState();
    Rozszerzenia &r = rozszerzenia();

    // Folders of the route pages, the map files and the data package.
    if (!s.KatalogDanych.isEmpty()) {
        const QDir dane(s.KatalogDanych);
        for (const QString &folder :
             {QStringLiteral("GIF"), QStringLiteral("PTM"), QStringLiteral("Paczka")})
            dane.mkpath(folder);
    }

    Label1->setText(s.DaneFirmy.NazwaFirmy);

    if (r.UsunStareKopie)
        r.UsunStareKopie();

    Image5->clear();
    if (!s.KatalogProgramu.isEmpty()) {
        const QString logo = QDir(s.KatalogProgramu).filePath(QStringLiteral("Logo.gif"));
        if (core::FileExists(logo) > 0) {
            const QPixmap obraz(logo);
            if (!obraz.isNull()) {
                Image5->setPixmap(obraz);
                Image5->resize(obraz.size());
            }
        }
    }

    wczytajDrukarki();

    // The window's state; the day-list flag keeps what it had.
    const bool trybDnia = stan.TrybDnia;
    stan = StanOkna();
    stan.TrybDnia = trybDnia;
    ms.WierszAuta = 2;
    ms.PotrzebneMiejsca = 0;
    ms.PotrzebnePaczki = 0;
    ms.TrybDopisani = false;

    const QStringList rodzaje = {QStringLiteral("Osoba"), QStringLiteral("Paczka")};
    // The type boxes show no type until one is chosen (they have no empty entry).
    for (QComboBox *c : {kontrolka<QComboBox>(T2, QStringLiteral("XPCombo5")),
                          kontrolka<QComboBox>(T2, QStringLiteral("XPCombo15"))}) {
        c->addItems(rodzaje);
        c->setCurrentIndex(-1);
    }

    OpenInne();

    SSTab1->setCurrentIndex(0);
    kontrolka<ZakladkiSS>(T2, QStringLiteral("SSTab2"))->setCurrentIndex(0);

    // The map window: maximised on the monitor right of the main one with two monitors, else in
    // the lower-right quarter of the screen.
    s.WynikOK = 0;
    ms.MapaAktywna = false;
    ChecForMapPoin();
    if (ms.MapaAktywna) {
        const bool zaladowana = r.MapaForm_Load && r.MapaForm_Load(*this);
        s.WynikOK = zaladowana ? -1 : 0;
        ms.MapaAktywna = zaladowana;
        if (zaladowana && r.MapaForm_Show)
            r.MapaForm_Show(miejsceMapy(core::ekranOknaGlownego().caly, s.JestDrugiMonitor),
                            s.JestDrugiMonitor);
    }
    // Without a map every dialog opens centred, as with a map on its own monitor.
    if (!ms.MapaAktywna)
        s.JestDrugiMonitor = true;
    XPButtonMapa->setVisible(ms.MapaAktywna && r.MapaNaWierzch);

    komunikatStartowy();

    T9->wypelnijSponsorow();

    for (QRadioButton *opcja : {kontrolka<QRadioButton>(T8, QStringLiteral("XPOption4")),
                                kontrolka<QRadioButton>(T8, QStringLiteral("XPOption5"))}) {
        QPalette pal = opcja->palette();
        const QColor tlo = kontrolka<QWidget>(T8, QStringLiteral("P18"))->palette().color(QPalette::Window);
        // A button fills its background from the button role.
        pal.setColor(QPalette::Window, tlo);
        pal.setColor(QPalette::Button, tlo);
        opcja->setPalette(pal);
        opcja->setAutoFillBackground(true);
    }

    if (r.ObciazenieTab_Load && !m_obciazeniePodlaczone) {
        r.ObciazenieTab_Load(*this);
        m_obciazeniePodlaczone = true;
    }

    if (r.HookMouseWheel)
        r.HookMouseWheel(this);

    // The work starts at the client list's search box: the first control built ("Koniec") must
    // not hold the focus, where Enter would end the program.
    kontrolka<QLineEdit>(T1, QStringLiteral("XPText1"))->setFocus();

    m_zaladowane = true;
    T9->Timer2_Timer();
}

void TransportForm::ChecForMapPoin()
{
    const auto &test = rozszerzenia().ChecForMapPoin;
    mainState().MapaAktywna = test && test();
}

void TransportForm::wczytajDrukarki()
{
    MainState &ms = mainState();
    QString *drukarki[] = {&ms.DrukarkaDomyslna1, &ms.DrukarkaDomyslna2, &ms.DrukarkaDomyslna3};
    QStringList zainstalowane;
    bool odczytane = false;
    for (int k = 1; k <= 3; ++k) {
        const QString nazwa =
            core::readSetting(QStringLiteral("Drukarka"), QStringLiteral("Domyslna%1").arg(k))
                .toString();
        *drukarki[k - 1] = nazwa;
        if (nazwa.isEmpty())
            continue;
        if (!odczytane) {
            zainstalowane = QPrinterInfo::availablePrinterNames();
            odczytane = true;
        }
        // A printer that is no longer installed leaves the caption at the system default, while
        // the stored name stays.
        if (zainstalowane.contains(nazwa))
            elementTablicy(T3, QStringLiteral("Label4"), k - 1)->setText(nazwa);
    }
}

void TransportForm::komunikatStartowy()
{
    core::CoreState &s = core::state();
    s.NieWyswietlaj = liczbaZPoczatku(
        core::readSetting(QStringLiteral("Baza"), QStringLiteral("Kom1")).toString());
    if (!mainState().MapaAktywna) {
        // Missing map data is an error the operator must learn of at every start: the box that
        // silences the monitor notice (Kom1) neither hides it nor is offered with it.
        core::Komunikat(QStringLiteral("Nie wykryto danych mapy.\r\r") +
                            (mainState().BrakMapy.isEmpty()
                                 ? QString()
                                 : mainState().BrakMapy + QStringLiteral("\r\r")) +
                            QStringLiteral("KolveraMap będzie pracował wyłącznie w trybie BAZA "
                                           "DANYCH."),
                        2, 32);
        return;
    }
    if (s.JestDrugiMonitor || s.NieWyswietlaj != 0)
        return;
    core::Komunikat(QStringLiteral("Nie wykryto drugiego monitora.\r\rPraca z KolveraMap na "
                                   "jednym monitorze jest mało wydajna."),
                    2, 32, QString(), 0, 0, true);
    core::writeSetting(QStringLiteral("Baza"), QStringLiteral("Kom1"),
                       QString::number(s.NieWyswietlaj));
}

// --- Activation ----------------------------------------------------------------------------------

void TransportForm::zaplanujAktywacje()
{
    // Activation, re-enabling and the first showing often come together; the steps run once,
    // after the event that caused them, as the window system delivers its activation.
    if (m_aktywacjaZaplanowana)
        return;
    m_aktywacjaZaplanowana = true;
    QTimer::singleShot(0, this, [this] {
        m_aktywacjaZaplanowana = false;
        Form_Activate();
    });
}

void TransportForm::Form_Activate()
{
    // A disabled window cannot become active: an edit window is still open.
    if (!m_zaladowane || m_zamknieta || !isEnabled())
        return;
    if (!m_pierwszaAktywacja) {
        m_pierwszaAktywacja = true;
        WypGrid1(0);
    }
}

void TransportForm::pokazOknoEdycji(core::OknoEdycyjne *okno, const QString &tryb)
{
    if (!okno)
        return;
    connect(okno, &core::OknoEdycyjne::zamknieto, this, &TransportForm::OknoEdycjiZamkniete);
    setEnabled(false);
    core::state().TrybOkna = tryb;
    core::dialogHost().showEditWindow(okno);
}

void TransportForm::OknoEdycjiZamkniete(const QString &tryb)
{
    setEnabled(true);
    if (isVisible())
        activateWindow();
    // The refresh follows the closing, not the activation: activation also follows every
    // message box, which must not refresh the lists.
    QTimer::singleShot(0, this, [this, tryb] { odswiezPoOknieEdycji(tryb); });
}

void TransportForm::odswiezPoOknieEdycji(const QString &tryb)
{
    if (m_zamknieta)
        return;
    core::CoreState &s = core::state();
    if (tryb == kNowyKlient || tryb == kPoprawKlient) {
        const bool nowy = tryb == kNowyKlient;
        WypGrid1(0);
        kontrolka<QWidget>(T1, QStringLiteral("Grid1"))->setFocus();
        if (nowy) {
            kontrolka<QLineEdit>(T1, QStringLiteral("XPText1"))->setText(s.ZwrotnyTekst.left(1));
            FindOsoba(s.ZwrotnyTekst);
        }
        Grid1_Click();
        // The word is consumed before the new-booking command runs, so that a refusal of that
        // command (fewer than two countries) is shown once; an opened booking window sets its
        // own word.
        s.TrybOkna.clear();
        if (nowy)
            XPButton4_Click();
    } else if (tryb == kNowyWyjazd || tryb == kPoprawWyjazd) {
        s.TrybOkna.clear();
        if (stan.TrybDnia)
            WypGrid2(mainState().TrybDopisani ? 2 : 1);
        else
            Grid1_Click();
    }
}

void TransportForm::przywolajOknoEdycji()
{
    const QString nazwa = core::state().OknoEdycji;
    // A modal dialog of the edit window (the address history, a message) stays above it.
    if (nazwa.isEmpty() || QApplication::activeModalWidget())
        return;
    for (QWidget *okno : QApplication::topLevelWidgets()) {
        const auto *edycja = qobject_cast<core::OknoEdycyjne *>(okno);
        const bool to = okno->objectName() == nazwa || (edycja && edycja->nazwaOkna() == nazwa);
        if (okno != this && to && okno->isVisible()) {
            okno->raise();
            okno->activateWindow();
            return;
        }
    }
}

bool TransportForm::event(QEvent *event)
{
    // The operator went to this window, disabled under its edit window (a click, the window
    // system's task bar): the edit window comes in front of it, at once and only then. Asked
    // later (a timer), the window system may already have gone on to another program's window,
    // which the edit window would then cover.
    if (event->type() == QEvent::WindowActivate) {
        zaplanujAktywacje();
        if (!isEnabled())
            przywolajOknoEdycji();
    }
    return QWidget::event(event);
}

void TransportForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && isEnabled() && m_zaladowane)
        zaplanujAktywacje();
    else if (event->type() == QEvent::WindowStateChange && !isMinimized())
        Form_Resize();
}

void TransportForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    zaplanujAktywacje();
}

void TransportForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

bool TransportForm::eventFilter(QObject *watched, QEvent *event)
{
    // A printer link is clicked when the left button is released over it.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mysz = static_cast<QMouseEvent *>(event);
        for (int k = 0; k < 3; ++k) {
            const QLabel *link = elementTablicy(T3, QStringLiteral("Label4"), k);
            if (!link || link != watched || mysz->button() != Qt::LeftButton ||
                !link->rect().contains(mysz->position().toPoint()))
                continue;
            if (rozszerzenia().Label4_Click)
                rozszerzenia().Label4_Click(*this, k);
            return true;
        }
    }
    // The window sees its keys before its controls: Esc closes it, Enter presses the button that
    // has the focus. Only keys of this window while it is the active one: a key of a dialog or
    // of an edit window is theirs.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this && isEnabled() &&
        !QApplication::activeModalWidget() && !QApplication::activePopupWidget()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            close();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            qobject_cast<QAbstractButton *>(watched)) {
            static_cast<QAbstractButton *>(watched)->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Layout --------------------------------------------------------------------------------------

WejscieUkladu TransportForm::wejscieUkladu(const QSize &klient) const
{
    WejscieUkladu in;
    in.zminimalizowane = isMinimized();
    QSize ramka = frameGeometry().size() - size();
    if (ramka == QSize(0, 0))
        ramka = kRamkaZastepcza;
    in.W = core::pixelsToTwips(klient.width() + ramka.width());
    in.H = core::pixelsToTwips(klient.height() + ramka.height());
    in.wysokoscPaskaStanu = core::pixelsToTwips(StatusBar1->height());
    if (const auto *pojazdy = qobject_cast<const QTableView *>(m_kontrolki.value(
            QStringLiteral("Grid7")))) {
        const int pasek = pojazdy->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                         pojazdy);
        in.szerokoscPojazdow = core::pixelsToTwips(pojazdy->horizontalHeader()->length() +
                                                   2 * pojazdy->frameWidth() + pasek);
    }
    for (auto it = m_kontrolki.cbegin(); it != m_kontrolki.cend(); ++it)
        in.biezace.insert(it.key(), geometriaTwips(it.value()));
    return in;
}

QRectF TransportForm::geometriaWRozmiarzeProjektu(const QString &nazwa) const
{
    // The window's size when built (the design size less the frame), with its real frame.
    WejscieUkladu in = wejscieUkladu(
        QSize(core::twipsToPixels(static_cast<int>(SzerokoscProjektu)) - kRamkaZastepcza.width(),
              core::twipsToPixels(static_cast<int>(WysokoscProjektu)) - kRamkaZastepcza.height()));
    in.zminimalizowane = false;
    return obliczUklad(in).geometria.value(nazwa);
}

void TransportForm::Form_Resize()
{
    // The top bar and the status bar are docked; the rules place everything between them.
    const int szerokosc = width();
    Picture6->setGeometry(0, 0, szerokosc, core::twipsToPixels(465));
    const int wysokoscStatusu = core::twipsToPixels(405);
    StatusBar1->setGeometry(0, height() - wysokoscStatusu, szerokosc, wysokoscStatusu);

    const WynikUkladu wynik = obliczUklad(wejscieUkladu(size()));
    for (const QString &nazwa : wynik.zmienione) {
        if (QWidget *w = m_kontrolki.value(nazwa))
            ustawGeometrieTwips(w, wynik.geometria.value(nazwa));
    }
}

void TransportForm::UstawPozycjeOkna(QWidget *dialog) const
{
    if (!dialog)
        return;
    const core::CoreState &s = core::state();
    if (s.JestDrugiMonitor || s.TrybOkna == QLatin1String("UstawStart")) {
        const QRect g = core::ekranOknaGlownego().caly;
        const QSize d = dialog->frameGeometry().size();
        dialog->move(g.x() + (g.width() - d.width()) / 2, g.y() + (g.height() - d.height()) / 2);
        return;
    }
    const QRectF tab = geometriaTwips(SSTab1);
    const QRectF strona = geometriaTwips(T1);
    const QRectF ramka = geometriaTwips(kontrolka<QWidget>(T1, QStringLiteral("S1")));
    const QPoint okno = frameGeometry().topLeft();
    dialog->move(okno.x() +
                     core::twipsToPixels(qRound(tab.left() + strona.left() + ramka.left() + 60)),
                 okno.y() + core::twipsToPixels(qRound(tab.top() + strona.top() + ramka.top())));
}

void TransportForm::UstawPozycjeOknaWaluty(QWidget *dialog) const
{
    if (!dialog)
        return;
    const core::CoreState &s = core::state();
    if (s.JestDrugiMonitor || s.TrybOkna == QLatin1String("UstawStart")) {
        UstawPozycjeOkna(dialog);
        return;
    }
    const QRectF tab = geometriaTwips(SSTab1);
    const QRectF panel = geometriaTwips(kontrolka<QWidget>(T3, QStringLiteral("T6")));
    const QPoint okno = frameGeometry().topLeft();
    dialog->move(okno.x() + core::twipsToPixels(qRound(tab.left() + panel.left() + 90)),
                 okno.y() + core::twipsToPixels(qRound(tab.top() + panel.top() + 1400)));
}

// --- Closing -------------------------------------------------------------------------------------

bool TransportForm::ofertaArchiwum() const
{
    // The record as it is now: an archive made from the settings window has moved DataArch.
    wczytajUstawienia();
    if (mainState().RsUstawienia.isEmpty())
        return false;
    const QDate ostatnia = QDate::fromString(ustawienie(QStringLiteral("DataArch")).toString(),
                                             QStringLiteral("yyyy-MM-dd"));
    // No valid date of the last archive: the copy is offered, as it would be after a long time.
    if (!ostatnia.isValid())
        return true;
    return core::today() > ostatnia.addDays(ustawienie(QStringLiteral("InterArch")).toInt());
}

void TransportForm::closeEvent(QCloseEvent *event)
{
    if (m_zamknieta) {
        event->accept();
        return;
    }
    // An edit window is open (the main window is disabled until it unloads): the program does
    // not end under it.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    // "NIE" by default: a stray Esc in a box followed by Return must not end the program.
    if (core::Pytanie(QStringLiteral("Czy zakończyć działanie programu ?"), 0, 0, QString(), 0, 0,
                      0, false, true) != -1) {
        event->ignore();
        return;
    }
    MainState &ms = mainState();
    Rozszerzenia &r = rozszerzenia();
    ms.Zamykanie = true;

    if (ofertaArchiwum() &&
        core::Pytanie(
            QStringLiteral("Czy przed zamknięciem programu wykonać kopię bezpieczeństwa danych ?"),
            2, 32) == -1) {
        setEnabled(false);
        if (r.Archiwizuj)
            r.Archiwizuj(this);
    }
    if (ms.MapaAktywna && r.MapaForm_Unload)
        r.MapaForm_Unload();
    if (r.UnhookMouseWheel)
        r.UnhookMouseWheel(this);

    m_zamknieta = true;
    event->accept();
    // Every end of the program goes through its one ending routine: the databases closed, the
    // settings written, and no process left running behind a window that has gone.
    if (r.ZakonczProgram)
        r.ZakonczProgram();
    else
        core::zakonczProgram();
}

// --- Program entry -------------------------------------------------------------------------------

void przygotujPrzegladarke()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#ifdef Q_OS_UNIX
    if (::geteuid() == 0) {
        QByteArray flagi = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flagi.contains("--no-sandbox")) {
            if (!flagi.isEmpty())
                flagi.append(' ');
            flagi.append("--no-sandbox");
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flagi);
        }
    }
#endif
}

void pokazTransportForm()
{
    setWebViewFactory(createWebEngineView);
    auto *okno = new TransportForm;
    okno->setAttribute(Qt::WA_DeleteOnClose);
    okno->Form_Load();
    okno->showMaximized();
}

} // namespace mainwindow
