/*
 * A settings dialog: it builds its controls in code, loads them from the stored settings record,
 * checks what the operator typed and hands it to zapiszUstawienia. The constructor lays out the
 * left column of commands and the one settings tab, wires each control to its handler, routes
 * every key of every child through eventFilter, and ends with Form_Load. The dialog keeps the
 * record as it read it in m_odczytane, the map precision in m_precyzja and the stage pages in
 * m_tagi. Command1_Click saves, and only a save that succeeds closes the window. Command2_Click
 * cancels, but it will not close while the basic parameters are unsaved.
 */
#include "maintenance/UstawieniaForm.h"

#include "core/CoreState.h"
#include "core/DialogHost.h"
#include "core/JakaBaza.h"
#include "core/Komunikat.h"
#include "core/Liczniki.h"
#include "core/ProcessLauncher.h"
#include "core/Twips.h"
#include "core/Utils.h"
#include "dictionaries/Slowniki.h"
#include "dictionaries/WalutyForm.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Slowniki.h"
#include "maintenance/Aktualizacja.h"
#include "maintenance/Archiwum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>

namespace maintenance
{

namespace
{

const QChar kCr(13);

// A function-local static, so the hook exists before first use. While it is empty,
// pokazUstawieniaForm falls back to exec().
std::function<void(UstawieniaForm &)> &pokazSlot()
{
    static std::function<void(UstawieniaForm &)> pokaz;
    return pokaz;
}

// Every control without a font of its own gets this face through setFont in the constructor.
// Command1, Command2 and XPButton11 use 12 points.
QFont czcionka(double punkty = 9.75, bool pogrubiona = false)
{
    // "Microsoft Sans Serif"; Liberation Sans stands in for it.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(punkty);
    f.setBold(pogrubiona);
    return f;
}

// l, t, w and h are the layout units core::setTwipsGeometry takes, as are all the layout numbers
// in this file. autoDefault is off so that Enter never presses a button on its own.
QPushButton *przycisk(QWidget *rodzic, const char *nazwa, const QString &tekst, int l, int t,
                      int w, int h)
{
    // The left column is narrow: a caption wider than its button breaks into lines.
    auto *b = new mainwindow::PrzyciskZawijany(tekst, rodzic);
    b->setObjectName(QString::fromLatin1(nazwa));
    b->setAutoDefault(false);
    core::setTwipsGeometry(b, l, t, w, h);
    return b;
}

// Every box is 315 units high. limit caps the characters typed, for example 1 for the database
// letter and 30 for a heading.
QLineEdit *pole(QWidget *rodzic, const QString &nazwa, int limit, bool wysrodkowane, int l, int t,
                int w)
{
    auto *e = new QLineEdit(rodzic);
    e->setObjectName(nazwa);
    e->setMaxLength(limit);
    if (wysrodkowane)
        e->setAlignment(Qt::AlignCenter);
    core::setTwipsGeometry(e, l, t, w, 315);
    return e;
}

// Not editable, so the list only offers its own items, and eventFilter also drops typed
// characters.
QComboBox *lista(QWidget *rodzic, const QString &nazwa, int l, int t, int w)
{
    auto *c = new QComboBox(rodzic);
    c->setObjectName(nazwa);
    c->setEditable(false);
    core::setTwipsGeometry(c, l, t, w, 315);
    return c;
}

// A rule across the whole tab, 90 units in and 7740 wide, separating the groups of settings.
QFrame *linia(QWidget *rodzic, int t)
{
    auto *f = new QFrame(rodzic);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    core::setTwipsGeometry(f, 90, t, 7740, 30);
    return f;
}

// A null column becomes an empty box.
QString tekst(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// A real number of the record as the boxes show it: in the program's locale, no grouping, as
// many digits as a single-precision column holds.
QString liczba(const QVariant &v)
{
    if (v.isNull())
        return QString();
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v.toDouble(), 'g', 7);
}

// True only when the key produces a printable character. Backspace, arrows and other control keys
// give false, so the lists still react to them.
bool jestTekstem(const QKeyEvent *e)
{
    const QString t = e->text();
    return !t.isEmpty() && t.at(0).isPrint();
}

// Covers both the main Return key and the keypad Enter.
bool jestEnter(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

UstawieniaForm::UstawieniaForm(QWidget *parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("UstawieniaForm"));
    setWindowTitle(QStringLiteral("Ustawienia programu"));
    // The font is set on the dialog before any child exists, so every child inherits it.
    setFont(czcionka());
    // 10155 × 9345 outside; the tool-window border and caption take 90 × 405 of it.
    setFixedSize(core::twipsSize(10155 - 90, 9345 - 405));

    // The controls must exist before the connects below and before Form_Load, which reads and
    // fills them.
    budujLewaKolumne();
    budujZakladke();

    connect(Command1, &QPushButton::clicked, this, &UstawieniaForm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &UstawieniaForm::Command2_Click);
    connect(XPButton1, &QPushButton::clicked, this,
            [this] { Aktualizuj(this, parametryAktualizacji()); });
    connect(XPButton2, &QPushButton::clicked, this, &UstawieniaForm::XPButton2_Click);
    connect(XPButton4, &QPushButton::clicked, this, &UstawieniaForm::XPButton4_Click);
    connect(XPButton3, &QPushButton::clicked, this, &UstawieniaForm::XPButton3_Click);
    connect(XPButton8, &QPushButton::clicked, this, &UstawieniaForm::XPButton8_Click);
    connect(XPButton9, &QPushButton::clicked, this, &UstawieniaForm::XPButton9_Click);
    connect(NoweKlucze, &QPushButton::clicked, this, &UstawieniaForm::NoweKlucze_Click);
    connect(XPButton10, &QPushButton::clicked, this, &UstawieniaForm::XPButton10_Click);
    // activated fires only on a pick by the operator, so the clear and addItems calls in Form_Load
    // do not reach these handlers.
    connect(XPCombo1, &QComboBox::activated, this, &UstawieniaForm::XPCombo1_Click);
    // k is captured by value, so each of the four page lists reports its own stage to
    // XPCombo2_Click.
    for (int k = 0; k < 4; ++k)
        connect(XPCombo2[size_t(k)], &QComboBox::activated, this,
                [this, k](int index) { XPCombo2_Click(k, index); });
    connect(XPCombo3, &QComboBox::activated, this, &UstawieniaForm::XPCombo3_Click);
    connect(Image1, &QToolButton::clicked, this, &UstawieniaForm::Image1_Click);
    connect(Image2, &QToolButton::clicked, this, &UstawieniaForm::Image2_Click);
    // A row of -1 comes when the list is cleared or loses its selection, and that is not a pick.
    connect(XPList1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            XPList1_Click();
    });
    polaczPlikBazy();
    // Once the password box is edited, the dots that stand for a stored password go.
    connect(XPText9, &QLineEdit::textEdited, this,
            [this] { XPText9->setPlaceholderText(QString()); });

    // The window sees every key before its controls.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    // Last, because it fills controls that the build steps create and relies on the connections
    // already being made.
    Form_Load();
}

void UstawieniaForm::budujLewaKolumne()
{
    constexpr int L = 60;
    constexpr int W = 1995;
    // Buttons in the left column sit 645 units apart (90, 735, 1380, and so on), each 555 high.
    XPButton1 = przycisk(this, "XPButton1", QStringLiteral("Aktualizacja Kolvera"), L, 90, W, 555);
    XPButton5 = przycisk(this, "XPButton5", QStringLiteral("Eksportuj bazę danych"), L, 735, W, 555);
    XPButton6 = przycisk(this, "XPButton6", QStringLiteral("Importuj bazę danych"), L, 1380, W, 555);
    XPButton4 =
        przycisk(this, "XPButton4", QStringLiteral("&Archiwizuj bazę danych"), L, 2025, W, 555);
    XPButton3 = przycisk(this, "XPButton3", QStringLiteral("&Odzyskaj archiwum"), L, 2670, W, 555);
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setWordWrap(true);
    core::setTwipsGeometry(Label4, L, 3255, W, 435);
    XPButton2 = przycisk(this, "XPButton2", QStringLiteral("Zmień typ bazy danych"), L, 3720, W, 555);
    XPButton7 =
        przycisk(this, "XPButton7", QStringLiteral("Zabezpiecz bazę hasłem"), L, 4365, W, 555);

    Label3 = new QLabel(QStringLiteral("Paczka danych"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    // "Comic Sans MS" 14.25 bold; DejaVu Sans stands in for it.
    QFont f(QStringLiteral("DejaVu Sans"));
    // DejaVu Sans runs wider than the face it stands in for: a smaller size keeps the heading
    // inside the column.
    f.setPointSizeF(11);
    f.setBold(true);
    Label3->setFont(f);
    QPalette pal = Label3->palette();
    pal.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
    Label3->setPalette(pal);
    core::setTwipsGeometry(Label3, L, 5130, W, 450);
    XPButton8 = przycisk(this, "XPButton8", QStringLiteral("Eksport"), L, 5640, 960, 900);
    // Right-aligned to the column: 60 + 1995 - 960 = 1095. Eksport sits flush left at the same
    // height.
    XPButton9 = przycisk(this, "XPButton9", QStringLiteral("Import"), L + W - 960, 5640, 960, 900);
    NoweKlucze = przycisk(this, "NoweKlucze", QStringLiteral("Nowe klucze"), L, 6660, W, 555);

    Command1 = przycisk(this, "Command1", QStringLiteral("Zapisz"), L, 7395, W, 600);
    Command2 = przycisk(this, "Command2", QStringLiteral("Anuluj "), L, 8115, W, 600);
    for (QPushButton *b : {Command1, Command2})
        b->setFont(czcionka(12));
}

void UstawieniaForm::budujZakladke()
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    core::setTwipsGeometry(SSTab1, 2070, 45, 7995, 8850);
    auto *strona = new QWidget;
    strona->setObjectName(QStringLiteral("T1"));
    SSTab1->addTab(strona, QStringLiteral("Ustawienia"));

    // A counter shared with etykieta: each label becomes Label2(nr) in the order of its call.
    // Reordering the calls renumbers the labels.
    int nr = 0;
    auto etykieta = [&](const QString &t, int l, int top, int w,
                        Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
        auto *lab = new QLabel(t, strona);
        lab->setObjectName(QStringLiteral("Label2(%1)").arg(nr));
        lab->setAlignment(a);
        core::setTwipsGeometry(lab, l, top, w, 315);
        Label2.insert(nr++, lab);
        return lab;
    };
    const Qt::Alignment prawo = Qt::AlignRight | Qt::AlignVCenter;

    // The database letter and the version.
    etykieta(QStringLiteral("Identyfikator bazy:"), 90, 90, 2900, prawo);
    XPText5 = pole(strona, QStringLiteral("XPText5"), 1, true, 3060, 90, 420);
    auto *wersja = new QLabel(strona);
    wersja->setObjectName(QStringLiteral("Label1(0)"));
    wersja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont fw = czcionka(9.75, true);
    wersja->setFont(fw);
    QPalette pw = wersja->palette();
    pw.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    wersja->setPalette(pw);
    core::setTwipsGeometry(wersja, 4500, 90, 3300, 315);
    Label1.insert(0, wersja);

    // The precision list.
    etykieta(QStringLiteral("Dokładność szukania na mapie:"), 90, 450, 2900, prawo);
    XPCombo1 = lista(strona, QStringLiteral("XPCombo1"), 3060, 450, 3600);
    linia(strona, 825);

    // The four stage headings with their pages, then the summary heading.
    const QString naglowki[4] = {QStringLiteral("Nagłówek wydruku (z Kraju):"),
                                 QStringLiteral("Nagłówek wydruku (za Granicę):"),
                                 QStringLiteral("Nagłówek wydruku (z Zagranicy):"),
                                 QStringLiteral("Nagłówek wydruku (do Kraju):")};
    for (int k = 0; k < 4; ++k) {
        // Rows step 345 units: 885, 1230, 1575, 1920. The summary heading takes the next step, 885
        // + 345 × 4 = 2265.
        const int top = 885 + 345 * k;
        etykieta(naglowki[k], 90, top, 2900, prawo);
        // XPText13 holds the four stage headings at 0–3, the summary heading at 4 and the two
        // transfer texts at 5 and 6. sprawdzPola and Command1_Click rely on this order.
        XPText13[size_t(k)] =
            pole(strona, QStringLiteral("XPText13(%1)").arg(k), 30, false, 3060, top, 3300);
        etykieta(QStringLiteral("strona:"), 6420, top, 660, prawo);
        XPCombo2[size_t(k)] =
            lista(strona, QStringLiteral("XPCombo2(%1)").arg(k), 7140, top, 660);
    }
    etykieta(QStringLiteral("Nagłówek wydruku zbiorczego:"), 90, 2265, 2900, prawo);
    XPText13[4] = pole(strona, QStringLiteral("XPText13(4)"), 30, false, 3060, 2265, 3300);
    linia(strona, 2640);

    // The transfer texts.
    etykieta(QStringLiteral("Opis przy przesiadce DO:"), 90, 2700, 2900, prawo);
    XPText13[5] = pole(strona, QStringLiteral("XPText13(5)"), 15, false, 3060, 2700, 1800);
    etykieta(QStringLiteral("Opis przy przesiadce Z:"), 90, 3045, 2900, prawo);
    XPText13[6] = pole(strona, QStringLiteral("XPText13(6)"), 15, false, 3060, 3045, 1800);
    linia(strona, 3420);

    // The five check boxes.
    auto pudelko = [&](const char *nazwa, const QString &t, int top) {
        auto *c = new QCheckBox(t, strona);
        c->setObjectName(QString::fromLatin1(nazwa));
        core::setTwipsGeometry(c, 150, top, 7650, 255);
        return c;
    };
    XPCheck2 = pudelko("XPCheck2",
                       QStringLiteral("Zgłoszenie wyjazdu dla więcej niż 1 osoby, rozbij na "
                                      "oddzielne zgłoszenia"),
                       3480);
    XPCheck3 = pudelko("XPCheck3",
                       QStringLiteral("Czynna kontrola ilości przeworzonych OSÓB (brak możliwości "
                                      "przepełnienia)"),
                       3750);
    XPCheck4 = pudelko("XPCheck4",
                       QStringLiteral("Czynna kontrola ilości przeworzonych PACZEK (brak "
                                      "możliwości przepełnienia)"),
                       4020);
    XPCheck1 = pudelko("XPCheck1", QStringLiteral("Dodatkowy bagaż licz jak paczkę"), 4290);
    XPCheck5 = pudelko("XPCheck5", QStringLiteral("Zwierzęta licz jak paczkę"), 4560);
    linia(strona, 4875);

    // Archive interval and parcel weight, return days and large-parcel factor.
    etykieta(QStringLiteral("Interwał archiwizacji:"), 90, 4935, 1800, prawo);
    XPText11 = pole(strona, QStringLiteral("XPText11"), 2, true, 1950, 4935, 500);
    etykieta(QStringLiteral("[dni]"), 2510, 4935, 670);
    etykieta(QStringLiteral("Ciężar paczki w cenie podstawowej:"), 3180, 4935, 3180, prawo);
    XPText1 = pole(strona, QStringLiteral("XPText1"), 3, true, 6420, 4935, 600);
    etykieta(QStringLiteral("[kg]"), 7080, 4935, 700);
    etykieta(QStringLiteral("Powrót po:"), 90, 5280, 1800, prawo);
    XPText2 = pole(strona, QStringLiteral("XPText2"), 2, true, 1950, 5280, 500);
    etykieta(QStringLiteral("[dni]"), 2510, 5280, 670);
    etykieta(QStringLiteral("Liczba paczek normalnych na dużą:"), 3180, 5280, 3180, prawo);
    XPText17 = pole(strona, QStringLiteral("XPText17"), 3, true, 6420, 5280, 600);
    etykieta(QStringLiteral("[sztuk]"), 7080, 5280, 700);
    linia(strona, 5655);

    // "Przelicz" with the three rates.
    XPButton10 = new QPushButton(QStringLiteral("Przelicz"), strona);
    XPButton10->setObjectName(QStringLiteral("XPButton10"));
    XPButton10->setAutoDefault(false);
    core::setTwipsGeometry(XPButton10, 150, 5700, 1350, 405);
    // The rate captions come from dictionaries::polaUstawien. sprawdzPola uses the same names in
    // its messages.
    const dictionaries::NazwyPolKursow kursy = dictionaries::polaUstawien();
    etykieta(kursy.EU + QLatin1Char(':'), 1560, 5745, 1050, prawo);
    XPText6 = pole(strona, QStringLiteral("XPText6"), 5, true, 2670, 5745, 705);
    etykieta(kursy.GBP + QLatin1Char(':'), 3450, 5745, 1110, prawo);
    XPText7 = pole(strona, QStringLiteral("XPText7"), 5, true, 4620, 5745, 705);
    etykieta(kursy.CHF + QLatin1Char(':'), 5400, 5745, 1110, prawo);
    XPText8 = pole(strona, QStringLiteral("XPText8"), 5, true, 6570, 5745, 705);

    budujPrzesiadke(strona);

    // The password, and the trips to keep beside the history cleaning.
    etykieta(QStringLiteral("Zaawansowane opcje dostępne na hasło:"), 90, 7665, 3600, prawo);
    XPText9 = pole(strona, QStringLiteral("XPText9"), 10, true, 3750, 7665, 1200);
    // The box never shows a stored value. Form_Load empties it, and only an edit makes it count on
    // save.
    XPText9->setEchoMode(QLineEdit::Password);
    etykieta(QStringLiteral("Ile wyjazdów pozostawić w historii klienta:"), 90, 8055, 3600, prawo);
    XPText12 = pole(strona, QStringLiteral("XPText12"), 2, true, 3750, 8055, 500);
    XPButton11 = przycisk(strona, "XPButton11", QStringLiteral("Oczyść bazę danych (historia "
                                                               "wyjazdów)"),
                          5040, 7635, 2760, 780);
    XPButton11->setFont(czcionka(12));
}

// --- Load -----------------------------------------------------------------------------------------

void UstawieniaForm::Form_Load()
{
    core::CoreState &s = core::state();
    // The record as it is stored now (the main window's copy may be older than a change made
    // by another window of this run).
    mainwindow::wczytajUstawienia();
    // Kept as it was read. Command1_Click hands it to the save so that a change made elsewhere
    // since this read can be detected.
    m_odczytane = mainwindow::mainState().RsUstawienia;

    XPCombo1->clear();
    XPCombo1->addItems({QStringLiteral("Miejscowość - najmniej wyników"),
                        QStringLiteral("Miejscowość + Administracja"),
                        QStringLiteral("Miejscowość + Turystyka")});
    Label1.value(0)->setText(QStringLiteral("Wersja ") + s.WersjaProgramu);
    bool ok = false;
    const int p = mainwindow::ustawienie(QStringLiteral("MapPoint")).toInt(&ok);
    // A value that is not a number, or lies outside 0–2, falls back to the first precision. For
    // example, "5" and "abc" both give 0.
    m_precyzja = ok && p >= 0 && p <= 2 ? p : 0;

    // On the first start, the position hook is skipped, and XPButton1, XPButton2 and XPButton4
    // follow whatever dostepnosc decides for that mode.
    m_pierwszeUruchomienie = s.TrybOkna == QLatin1String("UstawStart");
    const Dostepnosc d = dostepnosc(s.TypBazy, s.BazaZHaslem != 0,
                                    mainwindow::mainState().MapaAktywna, m_pierwszeUruchomienie);
    for (QPushButton *b : {XPButton1, XPButton2, XPButton4})
        b->setEnabled(d.startowe);
    ustawPozycje();

    for (QComboBox *c : XPCombo2) {
        c->clear();
        c->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                     QStringLiteral("4")});
    }
    // Must come after the page lists get their four items, or setting their current index would
    // find nothing to select.
    wypelnijPola();

    XPButton5->setEnabled(d.eksportImport);
    XPButton6->setEnabled(d.eksportImport);

    XPCombo3->clear();
    Frame1->setEnabled(d.przesiadka);
    // Without the transfer settings, the frame is disabled and the country list stays empty.
    if (d.przesiadka) {
        for (const QSqlRecord &kraj : std::as_const(mainwindow::mainState().RsKraje))
            XPCombo3->addItem(tekst(kraj.value(QStringLiteral("Kraj"))));
        // No country is chosen at first. m_wierszKraju follows, so nothing is taken as the current
        // country.
        XPCombo3->setCurrentIndex(-1);
        m_wierszKraju = -1;
    }

    // The password is stored only as its hash: the box starts empty, and dots stand for a
    // password that is set.
    XPText9->clear();
    XPText9->setModified(false);
    XPText9->setPlaceholderText(
        mainwindow::jestHasloOpcji(mainwindow::mainState().RsUstawienia) ? QStringLiteral("••••••")
                                                                         : QString());
    XPButton7->setVisible(d.zabezpiecz);
}

void UstawieniaForm::wypelnijPola()
{
    using mainwindow::ustawienie;
    XPText5->setText(tekst(ustawienie(QStringLiteral("IDUni"))));
    XPText1->setText(liczba(ustawienie(QStringLiteral("MasaP"))));
    XPText17->setText(tekst(ustawienie(QStringLiteral("P2P"))));
    XPText11->setText(tekst(ustawienie(QStringLiteral("InterArch"))));
    XPText2->setText(tekst(ustawienie(QStringLiteral("DniPo"))));
    std::array<QVariant, 4> nr;
    for (int k = 0; k < 4; ++k) {
        XPText13[size_t(k)]->setText(tekst(ustawienie(QStringLiteral("Ng%1").arg(k + 1))));
        nr[size_t(k)] = ustawienie(QStringLiteral("Nr%1").arg(k + 1));
    }
    // m_tagi holds one page number, 1–4, for each stage. A page of p selects item p − 1 of its
    // list.
    m_tagi = pozycjeEtapow(nr);
    for (int k = 0; k < 4; ++k)
        XPCombo2[size_t(k)]->setCurrentIndex(m_tagi[size_t(k)] - 1);
    XPText13[4]->setText(tekst(ustawienie(QStringLiteral("NgZ"))));
    XPText13[5]->setText(tekst(ustawienie(QStringLiteral("Przes1"))));
    XPText13[6]->setText(tekst(ustawienie(QStringLiteral("Przes2"))));

    const std::pair<QCheckBox *, const char *> pudelka[] = {
        {XPCheck2, "Rozbij"}, {XPCheck3, "KO"}, {XPCheck4, "KP"}, {XPCheck1, "B2P"},
        {XPCheck5, "Z2P"}};
    for (const auto &[c, kolumna] : pudelka)
        c->setChecked(ustawienie(QString::fromLatin1(kolumna)).toInt() == 1);

    dictionaries::pokazKurs(XPText6, ustawienie(QStringLiteral("EU")));
    dictionaries::pokazKurs(XPText7, ustawienie(QStringLiteral("GBP")));
    dictionaries::pokazKurs(XPText8, ustawienie(QStringLiteral("CHF")));
    // Taken after pokazKurs has filled the boxes, so sprawdzKurs can later tell an untouched rate
    // from a typed one.
    zapamietajKursy();
}

void UstawieniaForm::zapamietajKursy()
{
    m_pokazaneKursy = {XPText6->text(), XPText7->text(), XPText8->text()};
}

void UstawieniaForm::ustawPozycje()
{
    const core::CoreState &s = core::state();
    // The shared position hook is used only outside the first start, on a single monitor, and when
    // a hook is set. Otherwise the window is centred.
    if (!m_pierwszeUruchomienie && !s.JestDrugiMonitor && s.UstawPozycjeOkna) {
        s.UstawPozycjeOkna(this);
        return;
    }
    if (const QScreen *ekran = QGuiApplication::primaryScreen()) {
        const QRect g = ekran->geometry();
        const QSize d = frameGeometry().size();
        // On a 1920 × 1080 primary screen at 0,0, a 700 × 640 frame moves to (610, 220).
        move(g.x() + (g.width() - d.width()) / 2, g.y() + (g.height() - d.height()) / 2);
    }
}

// --- Activate -------------------------------------------------------------------------------------

bool UstawieniaForm::event(QEvent *e)
{
    // The base handles the event first. Each activation, including a return from another window,
    // then puts back the kept precision and transfer selection.
    const bool wynik = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return wynik;
}

void UstawieniaForm::Form_Activate()
{
    XPCombo1->setCurrentIndex(m_precyzja);
    przywrocPrzesiadke();
}

// --- Lists ----------------------------------------------------------------------------------------

void UstawieniaForm::XPCombo1_Click(int index)
{
    // A cleared list reports -1, which leaves the kept precision alone.
    if (index >= 0 && index <= 2)
        m_precyzja = index;
}

void UstawieniaForm::XPCombo2_Click(int k, int index)
{
    if (k < 0 || k > 3 || index < 0)
        return;
    // The item picked becomes page index + 1. regulaStron returns the pages of all four stages,
    // and every list is reset from them, so a pick can move the other stages too.
    m_tagi = regulaStron(m_tagi, k, index + 1);
    for (int i = 0; i < 4; ++i)
        XPCombo2[size_t(i)]->setCurrentIndex(m_tagi[size_t(i)] - 1);
}

// --- Keys -----------------------------------------------------------------------------------------

bool UstawieniaForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *k = static_cast<QKeyEvent *>(event);
    // Escape on any control cancels through Command2_Click, with its check for unsaved basics.
    if (k->key() == Qt::Key_Escape) {
        Command2_Click();
        return true;
    }
    // Enter acts only on the controls named here. Anywhere else it goes on to the base filter and
    // ends in keyPressEvent, which ignores it.
    if (jestEnter(k)) {
        if (watched == Command1)
            Command1_Click();
        else if (watched == Command2)
            Command2_Click();
        else if (watched == XPButton2)
            XPButton2_Click();
        else if (watched == XPButton10)
            XPButton10_Click();
        else if (watched == XPText3 || watched == XPText4)
            enterWPolu();
        else if (watched == XPCombo3)
            XPCombo3_Click();
        else
            return QDialog::eventFilter(watched, event);
        return true;
    }
    // The lists can only be picked from: typed characters are dropped.
    const bool lista = watched == XPCombo1 || watched == XPCombo3 ||
                       std::find(XPCombo2.begin(), XPCombo2.end(), watched) != XPCombo2.end();
    // Navigation keys still work; only printable characters are dropped, so the selection cannot
    // jump by typing.
    if (lista && jestTekstem(k))
        return true;
    return QDialog::eventFilter(watched, event);
}

void UstawieniaForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Command2_Click();
        return;
    }
    // QDialog would otherwise turn Enter into a press of the default button.
    if (jestEnter(event))
        return;
    QDialog::keyPressEvent(event);
}

// --- Commands -------------------------------------------------------------------------------------

bool UstawieniaForm::sprawdzLiczbe(QLineEdit *p, const QString &komunikat, bool zakresOk)
{
    // The caller passes the result of its own range test. On a failure, the beep, the message and
    // the focus move to the box at fault happen in this order.
    if (zakresOk)
        return true;
    core::dialogHost().beep();
    core::Komunikat(komunikat, 2, 0);
    p->setFocus();
    return false;
}

bool UstawieniaForm::sprawdzPola(UstawieniaDoZapisu &u)
{
    const QString naglowek = QStringLiteral("Nie wprowadzono nagłówka wydruku - Popraw!");
    // The letter by the one rule of the installation's letter, which ends every key it gives.
    const QString bladLitery = core::bladLiteryBazy(XPText5->text());
    // The checks run in the order of the boxes. The first failure stops them, and the focus stays
    // on that box.
    if (!sprawdzLiczbe(XPText5, bladLitery, bladLitery.isEmpty()))
        return false;
    for (int k = 0; k < 5; ++k)
        if (!core::CheckText(XPText13[size_t(k)], naglowek))
            return false;
    if (!core::CheckText(XPText13[5], QStringLiteral("Nie wprowadzono opisu przesiadki DO - "
                                                     "Popraw!")) ||
        !core::CheckText(XPText13[6], QStringLiteral("Nie wprowadzono opisu przesiadki Z - "
                                                     "Popraw!")))
        return false;

    // Each number box: a number at all, then one its column and its meaning take, with the
    // box's own message.
    auto liczbowe = [this](QLineEdit *p, const QString &komunikat, auto czytaj, auto &cel) {
        // For example, a days box with "abc" fails CheckNumber. A number that the parser
        // (liczbaDni, masaPaczki or przelicznikPaczki) gives no value for fails with the same
        // message. cel is written only on success.
        if (!core::CheckNumber(p, komunikat))
            return false;
        const auto v = czytaj(p->text());
        if (!sprawdzLiczbe(p, komunikat, v.has_value()))
            return false;
        cel = *v;
        return true;
    };
    const dictionaries::NazwyPolKursow nazwy = dictionaries::polaUstawien();
    // The && chain stops at the first false. u may then be partly filled, but Command1_Click
    // returns without using it.
    return liczbowe(XPText11,
                    QStringLiteral("INTERWAŁ WYMUSZONEJ ARCHIWIZACJI nie jest liczbą - Popraw!"),
                    liczbaDni, u.InterArch) &&
           liczbowe(XPText2, QStringLiteral("POWRÓT PO nie jest liczbą - Popraw!"), liczbaDni,
                    u.DniPo) &&
           liczbowe(XPText1,
                    QStringLiteral("Nie wprowadzono CIĘŻARU PACZKI w cenie podstawowej - Popraw!"),
                    masaPaczki, u.MasaP) &&
           liczbowe(XPText17, QStringLiteral("Nie wprowadzono PRZELICZNIKA DUŻEJ PACZKI - Popraw!"),
                    przelicznikPaczki, u.P2P) &&
           sprawdzKurs(XPText6, QStringLiteral("EU"), m_pokazaneKursy[0], nazwy.EU, u.EU) &&
           sprawdzKurs(XPText7, QStringLiteral("GBP"), m_pokazaneKursy[1], nazwy.GBP, u.GBP) &&
           sprawdzKurs(XPText8, QStringLiteral("CHF"), m_pokazaneKursy[2], nazwy.CHF, u.CHF);
}

bool UstawieniaForm::sprawdzKurs(QLineEdit *pole, const QString &kolumna, const QString &pokazany,
                                 const QString &nazwa, QVariant &cel) const
{
    // Untouched, a rate is stored as it was read, with every decimal it holds, whatever the rule
    // says of it now: the operator saved another setting. An empty box is a rate to type.
    const QVariant odczytany = m_odczytane.value(kolumna);
    // A rate never stored (null) is always parsed from the box, even if its text matches what was
    // shown.
    if (!odczytany.isNull() && pole->text() == pokazany) {
        cel = odczytany;
        return true;
    }
    // kursZPola reports its own failures. This method only passes on false.
    const std::optional<double> kurs = dictionaries::kursZPola(pole, nazwa);
    if (!kurs)
        return false;
    cel = *kurs;
    return true;
}

void UstawieniaForm::Command1_Click()
{
    UstawieniaDoZapisu u;
    if (!sprawdzPola(u))
        return;
    u.IDUni = XPText5->text();
    u.MapPoint = m_precyzja;
    for (int k = 0; k < 4; ++k)
        u.Ng[size_t(k)] = XPText13[size_t(k)]->text();
    // The page numbers are read from the item texts, 1–4, and numeryStron turns them into the
    // values stored as Nr1–Nr4.
    Strony pokazane{};
    for (int k = 0; k < 4; ++k)
        pokazane[size_t(k)] = XPCombo2[size_t(k)]->currentText().toInt();
    u.Nr = numeryStron(pokazane);
    u.NgZ = XPText13[4]->text();
    u.Przes1 = XPText13[5]->text();
    u.Przes2 = XPText13[6]->text();
    u.Rozbij = XPCheck2->isChecked() ? 1 : 0;
    u.KO = XPCheck3->isChecked() ? 1 : 0;
    u.KP = XPCheck4->isChecked() ? 1 : 0;
    u.B2P = XPCheck1->isChecked() ? 1 : 0;
    u.Z2P = XPCheck5->isChecked() ? 1 : 0;
    zbierzPrzesiadke(u);
    // The box starts empty even when a password is stored. An unedited box leaves u.haslo
    // untouched instead of passing an empty password.
    if (XPText9->isModified())
        u.haslo = XPText9->text();

    u.odczytane = m_odczytane;

    QString kursOdrzucony;
    const WynikZapisuUstawien wynik = zapiszUstawienia(u, &kursOdrzucony);
    // The three outcomes are checked in this order: a change made elsewhere, then a rejected rate,
    // then a general failure. Only when none applies does the window close.
    if (wynik.zmienione) {
        core::Komunikat(QStringLiteral("Ustawienia zostały zmienione na innym stanowisku - "
                                       "zmiany nie zostały zapisane."),
                        2, 16);
        // The boxes show the settings as they are stored now; the next save writes over these.
        mainwindow::wczytajUstawienia();
        // Both the precision and the boxes come from the fresh record, so the operator sees the
        // stored state and retypes their changes.
        m_odczytane = mainwindow::mainState().RsUstawienia;
        bool ok = false;
        const int p = mainwindow::ustawienie(QStringLiteral("MapPoint")).toInt(&ok);
        m_precyzja = ok && p >= 0 && p <= 2 ? p : 0;
        XPCombo1->setCurrentIndex(m_precyzja);
        wypelnijPola();
        return;
    }
    if (!kursOdrzucony.isEmpty()) {
        // Refused as a rate typed wrong: nothing was written, the window stays open.
        dictionaries::odrzucKurs(wynik.blad, kursOdrzucony, XPText6, XPText7, XPText8);
        return;
    }
    if (!wynik.ok) {
        // The typed values stay in the window, to be corrected or saved again.
        core::Komunikat(QStringLiteral("Nie udało się zapisać ustawień.") + kCr + wynik.blad, 2,
                        16);
        return;
    }
    accept();
}

void UstawieniaForm::Command2_Click()
{
    // A null MasaP means the basic settings have never been saved.
    if (mainwindow::ustawienie(QStringLiteral("MasaP")).isNull()) {
        const QString pytanie = QStringLiteral("Podstawowe parametry pracy programu nie są "
                                               "zapisane.") +
                                kCr +
                                QStringLiteral("Bez tych wartości program nie może prawidłowo "
                                               "pracować.") +
                                kCr + kCr + QStringLiteral("Czy zakończyć działanie programu !");
        // Only an answer of -1 ends the program. Any other answer returns with the window still
        // open.
        if (core::Pytanie(pytanie, 2, 16) == -1)
            core::zakonczProgram();
        return;
    }
    reject();
}

void UstawieniaForm::XPButton2_Click()
{
    core::ZmienTypBazy();
}

void UstawieniaForm::XPButton4_Click()
{
    archiveFromWindow(this);
}

void UstawieniaForm::XPButton10_Click()
{
    if (dictionaries::przeliczZPol(XPText6, XPText7, XPText8, dictionaries::polaUstawien(),
                                   dictionaries::pasekGlowny(parentWidget()))) {
        // The rates are stored: the record in memory follows, so that the rest of the program
        // sees them even when this window is cancelled, and a save of this window writes over
        // the stored rates, not over the ones it opened with.
        mainwindow::wczytajUstawienia();
        // Only the three rate columns of m_odczytane are refreshed. The other columns stay as
        // first read, so the check for changes made elsewhere still covers them.
        const QSqlRecord &r = mainwindow::mainState().RsUstawienia;
        for (const char *kurs : {"EU", "GBP", "CHF"}) {
            const QString k = QString::fromLatin1(kurs);
            m_odczytane.setValue(k, r.value(k));
        }
        // The boxes hold what was just stored: left so, it is stored as it is.
        zapamietajKursy();
    }
}

// --- Showing --------------------------------------------------------------------------------------

void pokazUstawieniaForm(QWidget *parent)
{
    // The window lives on the stack: a hook must finish with it before returning, because the
    // window is destroyed when this function returns.
    UstawieniaForm okno(parent);
    if (const auto &pokaz = pokazSlot())
        pokaz(okno);
    else
        okno.exec();
}

void ustawPokazUstawien(std::function<void(UstawieniaForm &)> pokaz)
{
    // Passing an empty function restores the plain modal exec().
    pokazSlot() = std::move(pokaz);
}

} // namespace maintenance
