/*
 * The client card: builds its controls, reads a client row into them, and writes them back through
 * the helpers of KlientZapis. Construction builds and wires the widgets, then fills the country,
 * status and category lists. wypelnij loads one client and keeps the row as read. The first
 * activation picks country and region from core::state() (IDKraj, IDRegion) and the status from
 * WyboryList[3]. Command1_Click validates, normalises phones and calls zapiszKlienta with that
 * row, so a row changed elsewhere is refused. The card talks to its opener only through the shared
 * state: TrybOkna picks new or edit, ZwrotnyTekst and WynikOK carry the result back.
 */
#include "booking/KlientForm.h"

#include "booking/KlientZapis.h"
#include "booking/KontrolkiOkna.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Komunikat.h"
#include "core/Lookups.h"
#include "core/Twips.h"
#include "core/Utils.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Slowniki.h"
#include "map/MapState.h"
#include "map/MapaPomoc.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSqlError>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QToolButton>

namespace booking
{

namespace
{

// The mode words compared with core::state().TrybOkna. A new client saves with ID 0 and is not
// preselected a place. An edit runs the place search on activation and leaves its own ID out of
// the phone check.
const QString kNowyKlient = QStringLiteral("NowyKlient");
const QString kPoprawKlient = QStringLiteral("PoprawKlient");
// The width of Kategoria.
constexpr int kDlugoscKategorii = 20;

// Text drawn in the system highlight colour.
void tekstWyrozniony(QComboBox *c)
{
    // Both text roles are changed, so that the combo's text takes the highlight colour whether it
    // is drawn as a button or as an editable field.
    QPalette pal = c->palette();
    pal.setColor(QPalette::Text, pal.color(QPalette::Highlight));
    pal.setColor(QPalette::ButtonText, pal.color(QPalette::Highlight));
    c->setPalette(pal);
}

// A Null column becomes an empty text; anything else is converted with toString.
QString tekst(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Whether map data was found, as the main window's state holds it. Place search and the place
// requirement of a save depend on it.
bool mapaAktywna()
{
    return mainwindow::mainState().MapaAktywna;
}

} // namespace

KlientForm::KlientForm(QWidget *parent) : core::OknoEdycyjne(QStringLiteral("Klient"), parent)
{
    setObjectName(QStringLiteral("KlientForm"));
    setWindowTitle(QStringLiteral("Klient"));
    // Closing does not destroy the card, so its object outlives the close and whoever holds it
    // must delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(mainwindow::czcionkaOkna(9.75));
    setFixedSize(core::twipsSize(8070, 5085));
    zbuduj();
    polacz();

    core::CoreState &s = core::state();
    // Only a successful save sets this again, so a cancelled card never hands back the text of an
    // earlier one.
    s.ZwrotnyTekst.clear();

    // A positioning hook, when one is set, places the window; otherwise it is centred on the
    // primary screen. Example: a 1920×1080 screen at (0,0) and a 538×339 card give (691, 370).
    if (s.UstawPozycjeOkna) {
        s.UstawPozycjeOkna(this);
    } else if (const QScreen *ekran = QGuiApplication::primaryScreen()) {
        const QRect g = ekran->geometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }

    wypelnijKraje();
    // No country is chosen yet, which is exactly the case in which Form_Activate picks one from
    // IDKraj.
    XPCombo1->setCurrentIndex(-1);
    // The index of the status is what is saved as Staly and later read back into WyboryList[3], so
    // these four must keep this order.
    XPCombo3->addItems({QStringLiteral("Neutralny"), QStringLiteral("Pozytywny"),
                        QStringLiteral("Negatywny"), QStringLiteral("Wykluczony")});
    XPCombo3->setCurrentIndex(-1);
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    // The categories already used by clients, distinct and sorted. A failed query simply leaves
    // the list empty.
    if (q.exec(QStringLiteral("SELECT Kategoria FROM TS_Klienci WHERE Kategoria IS NOT NULL "
                              "GROUP BY Kategoria ORDER BY Kategoria"))) {
        while (q.next())
            XPCombo4->addItem(q.value(0).toString());
    }
    XPCombo4->setCurrentIndex(-1);
    XPCombo4->setEditText(QString());
    // The status slot starts at index 0, so a new client is offered the first status. wypelnij
    // overwrites it with the client's Staly.
    s.WyboryList[3] = 0;
}

void KlientForm::zbuduj()
{
    const QStringList podpisy = {QStringLiteral("Nazwisko:"),
                                 QStringLiteral("Imię:"),
                                 QStringLiteral("Kod, miejscowość:"),
                                 QStringLiteral("Ulica, numer domu:"),
                                 QStringLiteral("Telefon podstawowy:"),
                                 QStringLiteral("Telefon dodatkowy:"),
                                 QStringLiteral("e`mail:"),
                                 QStringLiteral("Region:"),
                                 QStringLiteral("Kraj:"),
                                 QStringLiteral("Lokalizacja wg mapy:"),
                                 QStringLiteral("Status:"),
                                 QStringLiteral("Kategoria:")};
    // Each caption ends just left of its box: (left, top, width).
    const int miejsca[12][3] = {{60, 60, 2250},   {60, 390, 2250},  {60, 1110, 2250},
                                {60, 2430, 2250}, {60, 3150, 2250}, {4080, 3150, 1800},
                                {60, 3480, 2250}, {60, 2760, 2250}, {60, 780, 2250},
                                {60, 1440, 2250}, {60, 3870, 2250}, {4080, 3870, 1800}};
    // Twelve right-aligned captions, each 315 high and named Label1(i), kept in Label1 under i.
    for (int i = 0; i < 12; ++i) {
        auto *l = umiesc(new QLabel(podpisy.at(i), this), QStringLiteral("Label1(%1)").arg(i),
                         miejsca[i][0], miejsca[i][1], miejsca[i][2], 315);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label1.insert(i, l);
    }

    XPText1 = pole(this, QStringLiteral("XPText1"), 2370, 60, 5265, 50);
    XPText2 = pole(this, QStringLiteral("XPText2"), 2370, 390, 5265, 50);
    XPCombo1 = umiesc(new QComboBox(this), QStringLiteral("XPCombo1"), 2370, 780, 5265, 315);
    XPText3 = pole(this, QStringLiteral("XPText3"), 2370, 1110, 1005, 10);
    XPText4 = pole(this, QStringLiteral("XPText4"), 3390, 1110, 3225, 50);
    XPText10 = pole(this, QStringLiteral("XPText10"), 6630, 1110, 1005, 10);
    Image1 = umiesc(new QToolButton(this), QStringLiteral("Image1"), 7650, 1080, 360, 360);
    Image1->setToolTip(QStringLiteral("Szukaj na mapie"));
    Image1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    XPList1 = umiesc(new QListWidget(this), QStringLiteral("XPList1"), 2370, 1440, 5265, 975);
    // Only one candidate can be selected; wybranaLokalizacja and the save both read that one.
    XPList1->setSelectionMode(QAbstractItemView::SingleSelection);
    {
        QPalette pal = XPList1->palette();
        pal.setColor(QPalette::Text, QColor(255, 0, 0));
        XPList1->setPalette(pal);
    }
    XPText5 = pole(this, QStringLiteral("XPText5"), 2370, 2430, 4245, 50);
    XPText6 = pole(this, QStringLiteral("XPText6"), 6630, 2430, 1005, 10);
    XPCombo2 = umiesc(new QComboBox(this), QStringLiteral("XPCombo2"), 2370, 2760, 5265, 315);
    // The region may be typed. NoInsert keeps typed names out of the list, and a name no list
    // holds is still saved as the region text (see the findText test in Command1_Click).
    XPCombo2->setEditable(true);
    XPCombo2->setInsertPolicy(QComboBox::NoInsert);
    XPCombo2->completer()->setCompletionMode(QCompleter::InlineCompletion);
    XPCombo2->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    XPText7 = pole(this, QStringLiteral("XPText7"), 2370, 3150, 1695, 15);
    XPText8 = pole(this, QStringLiteral("XPText8"), 5940, 3150, 1695, 15);
    Image2 = umiesc(new QToolButton(this), QStringLiteral("Image2"), 7680, 3120, 360, 360);
    Image2->setToolTip(QStringLiteral("Szukaj telefonu"));
    Image2->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    XPText9 = pole(this, QStringLiteral("XPText9"), 2370, 3480, 5265, 50);
    XPCombo3 = umiesc(new QComboBox(this), QStringLiteral("XPCombo3"), 2370, 3870, 1695, 315);
    XPCombo4 = umiesc(new QComboBox(this), QStringLiteral("XPCombo4"), 5940, 3870, 1695, 315);
    // The category may be typed freely, and XPCombo4_Change caps its length.
    XPCombo4->setEditable(true);
    XPCombo4->setInsertPolicy(QComboBox::NoInsert);
    for (QComboBox *c : {XPCombo1, XPCombo2, XPCombo3})
        tekstWyrozniony(c);
    // The icon buttons take no focus, so Tab passes over them; each icon is 4 pixels smaller than
    // its button.
    for (QToolButton *b : {Image1, Image2}) {
        b->setAutoRaise(true);
        b->setIconSize(b->size() - QSize(4, 4));
        b->setFocusPolicy(Qt::NoFocus);
    }
    Command1 = umiesc(new QPushButton(QStringLiteral("Zapisz"), this), QStringLiteral("Command1"),
                      2625, 4410, 1245, 465);
    Command2 = umiesc(new QPushButton(QStringLiteral("Anuluj"), this), QStringLiteral("Command2"),
                      4215, 4410, 1245, 465);
    XPButtonMapa = przyciskMapy(this, 6390, 4410);

    // The order of the Tab key: down the card as the operator fills it.
    QWidget *kolejnosc[] = {XPText1, XPText2, XPCombo1, XPText3, XPText4,  XPText10,
                            XPList1, XPText5, XPText6,  XPCombo2, XPText7, XPText8,
                            XPText9, XPCombo3, XPCombo4, Command1, Command2, XPButtonMapa};
    // Each widget is chained to the next, which makes Tab run in the array's order.
    for (size_t i = 1; i < std::size(kolejnosc); ++i)
        setTabOrder(kolejnosc[i - 1], kolejnosc[i]);
}

// QComboBox::activated fires only on a user's choice, not on setCurrentIndex. That is why code
// that sets the country itself calls XPCombo1_Click directly.
void KlientForm::polacz()
{
    connect(Command1, &QPushButton::clicked, this, &KlientForm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &KlientForm::Command2_Click);
    connect(XPCombo1, &QComboBox::activated, this, &KlientForm::XPCombo1_Click);
    connect(XPCombo4, &QComboBox::editTextChanged, this, &KlientForm::XPCombo4_Change);
    connect(Image1, &QToolButton::clicked, this, &KlientForm::SzukajLokalizacji);
    connect(Image2, &QToolButton::clicked, this, &KlientForm::SprawdzTelefon);
    connect(XPList1, &QListWidget::itemClicked, this, &KlientForm::XPList1_Click);
    connect(XPList1, &QListWidget::itemDoubleClicked, this, &KlientForm::XPList1_DblClick);
    for (QWidget *w : std::initializer_list<QWidget *>{XPCombo1, XPCombo3, XPText3, XPText4,
                                                       XPText7, XPText8, Command1, Command2})
        w->installEventFilter(this);
}

// Enter is given a meaning on the buttons, the country, the town fields and the phones; everywhere
// else it falls through to the base filter. Enter is handled before the character test, and its
// text is not printable, so it is never swallowed.
bool KlientForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return core::OknoEdycyjne::eventFilter(watched, event);
    const auto *k = static_cast<QKeyEvent *>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (enter) {
        if (watched == Command1 || watched == Command2) {
            static_cast<QPushButton *>(watched)->click();
            return true;
        }
        if (watched == XPCombo1) {
            XPCombo1_Click();
            return true;
        }
        if (watched == XPText3 || watched == XPText4) {
            SzukajLokalizacji();
            // Focus moves to the list only when the search found candidates. Row 0 becomes
            // selected, which is what a save reads.
            if (XPList1->count() > 0) {
                XPList1->setFocus();
                XPList1->setCurrentRow(0);
            }
            return true;
        }
        if (watched == XPText7 || watched == XPText8) {
            SprawdzTelefon();
            return true;
        }
    }
    // The country and the status are only chosen from their lists: typed characters go.
    if ((watched == XPCombo1 || watched == XPCombo3) && !k->text().isEmpty() &&
        k->text().at(0).isPrint())
        return true;
    return core::OknoEdycyjne::eventFilter(watched, event);
}

// Brings the card back in front after a message box. It does nothing while the card is not shown
// yet, for example during wypelnij before display.
void KlientForm::naWierzch()
{
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

// --- Filling ---------------------------------------------------------------------------------

bool KlientForm::wypelnij(int idKlienta)
{
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    // The comma operator binds the ID only after prepare succeeded, and exec decides the result.
    const bool ok = q.prepare(QStringLiteral("SELECT * FROM TS_Klienci WHERE ID=?")) &&
                    (q.addBindValue(idKlienta), q.exec());
    // A query that ran but found no row is reported as "Nie znaleziono klienta." with number "0",
    // the same number used whenever the driver gives no native code.
    if (!ok || !q.next()) {
        const QSqlError e = q.lastError();
        core::BladBazy b{false, e.nativeErrorCode().isEmpty() ? QStringLiteral("0")
                                                                : e.nativeErrorCode(),
                          ok ? QStringLiteral("Nie znaleziono klienta.") : e.text()};
        core::Komunikat(core::tekstBledu(b), 0, 16);
        return false;
    }
    const QSqlRecord r = q.record();
    auto v = [&r](const char *kolumna) { return r.value(QLatin1String(kolumna)); };
    // Kept as read, so that zapiszKlienta can compare it with the stored row before overwriting.
    m_wiersz = r;
    m_idKlienta = idKlienta;
    XPText1->setText(tekst(v("Nazwisko")));
    XPText2->setText(tekst(v("Imie")));
    XPText3->setText(tekst(v("Kod")));
    XPText4->setText(tekst(v("Miejscowosc")));
    XPText10->setText(tekst(v("NrM")));
    XPText5->setText(tekst(v("Ulica")));
    XPText6->setText(tekst(v("Dom")));
    XPText7->setText(tekst(v("Telefon1")));
    XPText8->setText(tekst(v("Telefon2")));
    XPText9->setText(tekst(v("Poczta")));
    XPCombo4->setEditText(tekst(v("Kategoria")));
    // Kept as a QVariant so that a Null (no stored place) stays distinct from a text;
    // SzukajLokalizacji branches on that.
    m_lokalizacja = v("Lokalizacja");
    // The places found for the town typed before belong to no stored row: read again, the card
    // offers only what its activation finds for the stored town.
    XPList1->clear();
    core::CoreState &s = core::state();
    // The status slot and the country and region IDs go to shared state. Form_Activate selects
    // from them, because the lists are chosen there rather than here.
    s.WyboryList[3] = v("Staly").toInt();
    s.IDKraj = v("IDK").toInt();
    s.IDRegion = v("IDR").toInt();
    return true;
}

// --- Activation ------------------------------------------------------------------------------

void KlientForm::wypelnijKraje()
{
    // Clearing and refilling emit no signals from the country combo.
    const QSignalBlocker cicho(XPCombo1);
    XPCombo1->clear();
    for (const QSqlRecord &r : std::as_const(mainwindow::mainState().RsKraje))
        XPCombo1->addItem(r.value(QStringLiteral("Kraj")).toString());
}

// The names shown are taken first, because wczytajKraje and the refill replace the items they came
// from.
void KlientForm::wczytajSlownikiPonownie()
{
    const QString kraj = XPCombo1->currentText();
    const QString region = XPCombo2->currentText();
    mainwindow::wczytajKraje();
    wypelnijKraje();
    XPCombo1->setCurrentIndex(XPCombo1->findText(kraj, Qt::MatchExactly));
    if (XPCombo1->currentIndex() < 0) {
        // The country is gone, its regions with it.
        XPCombo2->clear();
        XPCombo2->setEditText(QString());
        return;
    }
    // Reloads the regions of the restored country. A region no longer there leaves the box empty,
    // and the next save stops at the missing region.
    XPCombo1_Click();
    const int i = XPCombo2->findText(region, Qt::MatchExactly);
    XPCombo2->setCurrentIndex(i);
    XPCombo2->setEditText(i >= 0 ? region : QString());
}

void KlientForm::Form_Activate()
{
    // Runs once per load; Command1_Click clears the flag to run it again after rereading the row.
    if (m_pierwszaAktywacja)
        return;
    m_pierwszaAktywacja = true;
    core::CoreState &s = core::state();
    // Focus stays where it was inside this card; otherwise it goes to the surname.
    QWidget *fokus = QApplication::focusWidget();
    if (!fokus || fokus->window() != this)
        fokus = XPText1;

    // Only while no country is chosen: after construction, or after a reread that cleared it.
    if (XPCombo1->currentIndex() < 0) {
        // With no country ID known, country ID 1 and region ID 1 are used.
        if (s.IDKraj == 0) {
            s.IDKraj = 1;
            s.IDRegion = 1;
        }
        const int region = s.IDRegion;
        // A country another desk added after this desk read its countries is read with them.
        if (!mainwindow::slownikZawiera(mainwindow::Slownik::Kraje, {s.IDKraj}) ||
            XPCombo1->count() != mainwindow::mainState().RsKraje.size())
            wypelnijKraje();
        const QString kraj = core::GetKraj(s.IDKraj);
        XPCombo1->setCurrentIndex(XPCombo1->findText(kraj, Qt::MatchExactly));
        XPCombo1_Click();
        const QString nazwaRegionu = core::GetRegion(region);
        // Exact name match; a region not found leaves no selection and empty text rather than a
        // stale name.
        const int i = XPCombo2->findText(nazwaRegionu, Qt::MatchExactly);
        XPCombo2->setCurrentIndex(i);
        XPCombo2->setEditText(i >= 0 ? nazwaRegionu : QString());
    }
    // When editing with the map on, candidates are listed at once and the stored place is selected
    // (see SzukajLokalizacji).
    if (mapaAktywna() && s.TrybOkna == kPoprawKlient)
        SzukajLokalizacji();
    // Index from the status slot: 0 for a new card, the row's Staly for an edit.
    if (XPCombo3->currentIndex() < 0)
        XPCombo3->setCurrentIndex(s.WyboryList[3]);
    fokus->setFocus();
}

// --- Country and category ----------------------------------------------------------------------

void KlientForm::XPCombo1_Click()
{
    // The country's ID is found by name in the countries in memory; 0 means the name is not there,
    // e.g. when nothing is chosen.
    const QString nazwa = XPCombo1->currentText();
    int idKraju = 0;
    for (const QSqlRecord &r : std::as_const(mainwindow::mainState().RsKraje)) {
        if (r.value(QStringLiteral("Kraj")).toString() == nazwa) {
            idKraju = r.value(QStringLiteral("ID")).toInt();
            break;
        }
    }
    // The regions are emptied first, so a failed lookup never leaves another country's regions to
    // choose from.
    XPCombo2->clear();
    XPCombo2->setEditText(QString());
    if (idKraju == 0) {
        core::Komunikat(QStringLiteral("KRAJ z poza listy!"), 2, 16);
        naWierzch();
        return;
    }
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    // A prepare or exec that fails leaves the list empty, and the no-regions message below is
    // shown.
    q.prepare(QStringLiteral("SELECT Region FROM TS_Region WHERE IDP=? ORDER BY Region"));
    q.addBindValue(idKraju);
    if (q.exec()) {
        while (q.next())
            XPCombo2->addItem(q.value(0).toString());
    }
    XPCombo2->setCurrentIndex(-1);
    XPCombo2->setEditText(QString());
    if (XPCombo2->count() == 0) {
        core::Komunikat(QStringLiteral("Dla wskazanego KRAJU nie definiowano REJONÓW!"), 2, 16);
        naWierzch();
    }
}

// Caps the category at kDlugoscKategorii characters. Example: typing a 21st character, or pasting
// 30, leaves the first 20 with the cursor at the end. setText emits editTextChanged again, and
// that second call sees 20 characters and returns.
void KlientForm::XPCombo4_Change()
{
    const QString t = XPCombo4->currentText();
    if (t.size() <= kDlugoscKategorii)
        return;
    QLineEdit *e = XPCombo4->lineEdit();
    e->setText(t.left(kDlugoscKategorii));
    e->setCursorPosition(kDlugoscKategorii);
}

// --- Save and cancel ---------------------------------------------------------------------------

QString KlientForm::wybranaLokalizacja() const
{
    // The first selected candidate; with SingleSelection there is at most one.
    const QList<QListWidgetItem *> wybrane = XPList1->selectedItems();
    return wybrane.isEmpty() ? QString() : wybrane.first()->text();
}

void KlientForm::Command1_Click()
{
    PolaKlienta p;
    p.nazwisko = XPText1->text();
    p.imie = XPText2->text();
    p.kod = XPText3->text();
    p.miejscowosc = XPText4->text();
    p.nrM = XPText10->text();
    p.ulica = XPText5->text();
    p.dom = XPText6->text();
    // What counts is a selection, not a filled list: candidates listed but none chosen fail the
    // place check when the map is on.
    p.wybranaLokalizacja = !XPList1->selectedItems().isEmpty();
    p.lokalizacja = wybranaLokalizacja();
    p.region = XPCombo2->currentText();
    p.telefon1 = XPText7->text();
    p.telefon2 = XPText8->text();
    p.poczta = XPText9->text();
    p.status = XPCombo3->currentText();
    // Index -1 when no status is chosen; the empty status text catches that case in
    // sprawdzKlienta.
    p.staly = XPCombo3->currentIndex();
    p.kategoria = XPCombo4->currentText();

    const bool mapa = mapaAktywna();
    if (const auto blad = sprawdzKlienta(p, mapa)) {
        if (blad->pole == PoleKlienta::Lokalizacja) {
            core::Komunikat(blad->komunikat, 2, 16);
            // The first candidate is preselected for the operator to confirm or change before
            // saving again.
            if (XPList1->count() > 0)
                XPList1->setCurrentRow(0);
            naWierzch();
            return;
        }
        // Indexed by the enumerator's value, so this array must follow PoleKlienta's order. The
        // Lokalizacja slot is handled above and never reached here.
        QWidget *pola[] = {XPText1, XPText4, XPList1, XPCombo2, XPText7, XPCombo3};
        core::CheckText(pola[int(blad->pole)], blad->komunikat);
        return;
    }

    // Phones are normalised only after the check, and written back so the boxes show the form that
    // is stored.
    XPText7->setText(NormalizujTelefon(XPText7->text()));
    XPText8->setText(NormalizujTelefon(XPText8->text()));
    p.telefon1 = XPText7->text();
    p.telefon2 = XPText8->text();

    core::CoreState &s = core::state();
    // s.IDKraj and s.IDRegion are read only after these lookups, both for the dictionary rows and
    // for the save.
    core::FindKraj(XPCombo1->currentText());
    core::FindRegion(XPCombo2->currentText());
    // The country, and a region picked from the card's list, must still be there when the card
    // writes them; a region name typed that no list held is stored as before.
    if (!XPCombo1->currentText().isEmpty())
        p.slowniki << core::WierszSlownika{QStringLiteral("TS_Kraj"), QStringLiteral("Kraj"),
                                           s.IDKraj, XPCombo1->currentText(),
                                           QStringLiteral("Kraj")};
    if (XPCombo2->findText(p.region, Qt::MatchExactly) >= 0)
        p.slowniki << core::WierszSlownika{QStringLiteral("TS_Region"), QStringLiteral("Region"),
                                           s.IDRegion, p.region, QStringLiteral("Region")};
    int id = s.TrybOkna == kNowyKlient ? 0 : m_idKlienta;
    const QString litera = mainwindow::ustawienie(QStringLiteral("IDUni")).toString();
    bool jest = false;
    bool zmieniony = false;
    // An edit is written over what the card read, and only while the row still holds it.
    const core::BladBazy b = zapiszKlienta(core::ConBaza(), p, mapa, s.IDKraj, s.IDRegion, litera,
                                           id, &jest, id > 0 ? &m_wiersz : nullptr, &zmieniony);
    // The card stays open on a change made elsewhere. Only when Pytanie returns -1 and the reread
    // succeeds are country and status reset and the first activation rerun, so they follow the new
    // row's IDK, IDR and Staly.
    if (zmieniony) {
        if (core::Pytanie(b.opis + QChar(13) + QChar(13) +
                              QStringLiteral("Czy wczytać kartę klienta ponownie ?"),
                          2, 48) == -1 &&
            wypelnij(m_idKlienta)) {
            // Read again as when the card opened, its first activation included.
            XPCombo1->setCurrentIndex(-1);
            XPCombo3->setCurrentIndex(-1);
            m_pierwszaAktywacja = false;
            Form_Activate();
        }
        naWierzch();
        return;
    }
    // An error without a number is a missing dictionary row, so countries and regions are read
    // again before the operator retries.
    if (!b.ok) {
        // The card stays open with what was typed.
        core::Komunikat(b.numer.isEmpty() ? b.opis : core::tekstBledu(b), 0, 16);
        if (b.numer.isEmpty())
            wczytajSlownikiPonownie();
        naWierzch();
        return;
    }
    if (!jest) {
        // Another desk deleted the client: nothing to save him into. The card closes as an edit,
        // so that the list is read again without him.
        core::Komunikat(QStringLiteral("Klient nie istnieje - mógł zostać usunięty na innym "
                                       "stanowisku. Zmiany nie zostały zapisane."),
                        2, 48);
        zamknijOkno();
        return;
    }
    // For a new client this is the ID just given. The name text goes back as "surname first name",
    // e.g. "Nowak Jan".
    m_idKlienta = id;
    s.ZwrotnyTekst = XPText1->text() + QLatin1Char(' ') + XPText2->text();
    zamknijOkno();
}

void KlientForm::Command2_Click()
{
    core::CoreState &s = core::state();
    // Cancel reports no result and empties the mode word, then closes.
    s.WynikOK = 0;
    s.TrybOkna.clear();
    zamknijOkno();
}

// --- Place search ------------------------------------------------------------------------------

void KlientForm::SzukajLokalizacji()
{
    if (!mapaAktywna()) {
        core::Komunikat(QStringLiteral("Nie wykryto danych mapy.\r\rKolveraMap nie może wskazać "
                                       "lokalizacji na mapie!"),
                        2, 16);
        return;
    }
    if (!core::CheckText(XPCombo1, QStringLiteral("Nie wskazano KRAJU - Popraw!")))
        return;
    const QString miasto = XPText4->text();
    const QString kod = XPText3->text();
    const QString kraj = XPCombo1->currentText();
    if (miasto.isEmpty() && kod.isEmpty()) {
        core::Komunikat(QStringLiteral("Wprowadź KOD POCZTOWY lub NAZAWĘ MIEJSCOWOŚCI - "
                                       "Przerywam szukanie!"),
                        2);
        return;
    }
    // Without a postcode only the town is searched, as "town,country", e.g. "Gdańsk,Polska"; with
    // one, an address search uses all three.
    if (kod.isEmpty())
        map::SzukajMiejsca(miasto + QLatin1Char(',') + kraj);
    else
        map::SzukajAdresu(miasto, kod, kraj);

    const QStringList &wyniki = map::mapState().WynikiSzukania;
    // Entry 0 of the results is never a candidate: three results give two list rows, and one or
    // none gives nothing.
    if (wyniki.size() <= 1) {
        // The places of an earlier search belong to another town or postcode: none of them may
        // be saved for this one.
        XPList1->clear();
        core::Komunikat(QStringLiteral("Brak lokalizacji na mapie"), 2);
        naWierzch();
        return;
    }
    XPList1->clear();
    for (int i = 1; i < wyniki.size(); ++i)
        XPList1->addItem(wyniki.at(i));
    // A new client is left with no selection and must pick a place. An edit selects the first row
    // when nothing was stored, the stored place when it is listed, and otherwise inserts the
    // stored place on top and selects it, so an unchanged save keeps it.
    XPList1->clearSelection();
    if (core::state().TrybOkna == kNowyKlient)
        return;
    if (m_lokalizacja.isNull()) {
        XPList1->setCurrentRow(0);
        return;
    }
    const QString zapisana = m_lokalizacja.toString();
    for (int i = 0; i < XPList1->count(); ++i) {
        if (XPList1->item(i)->text() == zapisana) {
            XPList1->setCurrentRow(i);
            return;
        }
    }
    XPList1->insertItem(0, zapisana);
    XPList1->setCurrentRow(0);
}

void KlientForm::XPList1_Click()
{
    // Marks the selected candidate on the map; nothing happens when none is selected.
    const QString miejsce = wybranaLokalizacja();
    if (!miejsce.isEmpty())
        map::DodajPinezke(miejsce, true, true, QStringLiteral("1"), QStringLiteral("O"));
}

void KlientForm::XPList1_DblClick()
{
    QListWidgetItem *i = XPList1->currentItem();
    if (!i)
        return;
    // The town box gets the candidate's text up to its first comma, e.g. "Sopot, pomorskie" gives
    // "Sopot". A text without a comma leaves the town as it was.
    if (const auto miasto = miejscowoscZMiejsca(i->text()))
        XPText4->setText(*miasto);
}

void KlientForm::miejsceZMapy(const QString &nazwa, double szerokosc, double dlugosc)
{
    // The map's place becomes the only, selected candidate, so the place check of a save passes.
    XPList1->clear();
    XPText4->setText(nazwa);
    XPList1->addItem(miejsceZeWspolrzednymi(nazwa, szerokosc, dlugosc));
    XPList1->setCurrentRow(0);
}

// --- Phone check -------------------------------------------------------------------------------

void KlientForm::SprawdzTelefon()
{
    core::CoreState &s = core::state();
    QString komunikat = QStringLiteral("Numer telefonu należy do:");
    // When editing, the client's own row is left out, so that his own numbers are not reported as
    // taken.
    const int pominiety = s.TrybOkna == kPoprawKlient ? m_idKlienta : 0;
    for (QLineEdit *pole : {XPText7, XPText8}) {
        if (pole->text().isEmpty())
            continue;
        // The box is normalised in place, so the operator sees the form that is searched.
        pole->setText(NormalizujTelefon(pole->text()));
        // A box without digits names no number: it would match every phone.
        if (pole->text().isEmpty())
            continue;
        core::BladBazy b;
        const auto w = wlascicielTelefonu(core::ConBaza(), pole->text(), pominiety, &b);
        // A database error is shown on its own and does not stop the check of the other phone.
        if (!b.ok)
            core::Komunikat(core::tekstBledu(b), 0, 16);
        else if (w)
            komunikat += blokTelefonu(*w);
    }
    // Each owner block starts with a carriage return, so one in the text means an owner was found
    // for at least one number.
    if (komunikat.contains(QChar(13)))
        core::Komunikat(komunikat, 2, 16);
    else
        core::Komunikat(QStringLiteral("Z telefonem jest wszystko OK."), 2, 64);
    naWierzch();
}

// --- Openers -----------------------------------------------------------------------------------

KlientForm *zaladujKlientForm(int idKlienta)
{
    auto *karta = new KlientForm;
    // An ID of 0 or less gives an empty card for a new client. A row that cannot be read deletes
    // the card here, after wypelnij's message.
    if (idKlienta > 0 && !karta->wypelnij(idKlienta)) {
        delete karta;
        return nullptr;
    }
    return karta;
}

} // namespace booking
