/*
 * Builds the command buttons on the first tab's panel P1: new, edit and delete, once for clients
 * and once for bookings. It also handles two print buttons owned by Listy. The Polecenia object is
 * parented to the tab and found again by object name through z. podlaczPolecenia wraps the
 * tab-building hook so the object is created after the tab, and routes three exported click hooks
 * to it. Handlers read the current row from Listy and open edit windows through
 * booking::zaladujKlientForm or the ZgloszenieForm hook. Deletes first ask for the options
 * password and two questions, then call the database and reload the grid.
 */
#include "lists/Polecenia.h"

#include "booking/KlientForm.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/HasloForm.h"
#include "core/Komunikat.h"
#include "core/OknoEdycyjne.h"
#include "lists/Listy.h"
#include "lists/Modele.h"
#include "lists/PoleceniaDane.h"
#include "lists/KlienciTab.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Rozszerzenia.h"
#include "mainwindow/OknoGlowne.h"
#include "mainwindow/ZakladkiSS.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace lists
{

namespace
{

// The second question of every delete, asked only after the specific one was answered yes.
const QString kPytanieGotowy = QStringLiteral("Program gotowy do usunięcia danych - Kontynuować ?");

// All six buttons share the same left edge and size in twips; only the top differs.
QPushButton *przycisk(QWidget *panel, const QString &name, const QString &caption,
                      const QString &tip, double top)
{
    QPushButton *b = mainwindow::utworzPrzycisk(panel, name, caption, QRectF(60, top, 1425, 555));
    b->setToolTip(tip);
    b->setFont(mainwindow::czcionkaOkna(9.75, true));
    return b;
}

void pokazBlad(const BladBazy &b)
{
    core::Komunikat(tekstBledu(b), 0, 16);
}

} // namespace

// Parented to the tab T1, which keeps the object alive and lets z find it among the tab's direct
// children.
Polecenia::Polecenia(mainwindow::OknoGlowne &okno) : QObject(okno.T1), m_okno(okno)
{
    setObjectName(QStringLiteral("Polecenia"));
    QWidget *p1 = lists::T1(okno)->P1;
    mainwindow::utworzNapis(p1, QStringLiteral("LabelPoleceniaKlienci"), QStringLiteral("Klienci"),
                            60, 60, 1425);
    // The tops step by 570 twips for 555-twip buttons, which leaves 15 twips between them.
    XPButton1 = przycisk(p1, QStringLiteral("XPButton1"), QStringLiteral("    &Nowy"),
                         QStringLiteral("Dodaj nowego klienta"), 330);
    XPButton2 = przycisk(p1, QStringLiteral("XPButton2"), QStringLiteral("&Popraw"),
                         QStringLiteral("Popraw wskazanego klienta"), 900);
    XPButton3 = przycisk(p1, QStringLiteral("XPButton3"), QStringLiteral("     &Usuń"),
                         QStringLiteral("Usuń wskazanego klienta"), 1470);
    mainwindow::utworzNapis(p1, QStringLiteral("LabelPoleceniaWyjazdy"), QStringLiteral("Wyjazdy"),
                            60, 3300, 1425);
    XPButton4 = przycisk(p1, QStringLiteral("XPButton4"), QStringLiteral("    &Nowy"),
                         QStringLiteral("Dodaj nowy wyjazd"), 3570);
    XPButton5 = przycisk(p1, QStringLiteral("XPButton5"), QStringLiteral("&Popraw"),
                         QStringLiteral("Popraw wskazany wyjazd"), 4140);
    XPButton6 = przycisk(p1, QStringLiteral("XPButton6"), QStringLiteral("     &Usuń"),
                         QStringLiteral("Usuń wskazany wyjazd"), 4710);

    connect(XPButton1, &QPushButton::clicked, this, &Polecenia::XPButton1_Click);
    connect(XPButton2, &QPushButton::clicked, this, &Polecenia::XPButton2_Click);
    connect(XPButton3, &QPushButton::clicked, this, &Polecenia::XPButton3_Click);
    connect(XPButton4, &QPushButton::clicked, this, &Polecenia::XPButton4_Click);
    connect(XPButton5, &QPushButton::clicked, this, &Polecenia::XPButton5_Click);
    connect(XPButton6, &QPushButton::clicked, this, &Polecenia::XPButton6_Click);
    // When Listy does not exist yet, the two print buttons are left unconnected and keep their
    // current enabled state.
    if (Listy *l = listy()) {
        connect(l->XPButton10, &QPushButton::clicked, this, &Polecenia::XPButton10_Click);
        connect(l->XPButton29, &QPushButton::clicked, this, &Polecenia::XPButton29_Click);
        // The prints wait for the day-list printing.
        const bool druk = bool(mainwindow::rozszerzenia().DrukListaWyjazd);
        l->XPButton10->setEnabled(druk);
        l->XPButton29->setEnabled(druk);
    }
}

Polecenia *Polecenia::z(mainwindow::OknoGlowne &okno)
{
    // Searches direct children only, by the object name set in the constructor; returns null when
    // the tab has not been built.
    return okno.T1 ? lists::T1(okno)->findChild<Polecenia *>(QStringLiteral("Polecenia"),
                                                      Qt::FindDirectChildrenOnly)
                   : nullptr;
}

Listy *Polecenia::listy() const
{
    return Listy::z(m_okno);
}

void Polecenia::kolorZaznaczenia(QTableView *siatka, const QColor &kolor)
{
    QPalette pal = siatka->palette();
    // Both the Active and Inactive groups are set, so the colour also shows while the window is
    // inactive.
    for (auto grupa : {QPalette::Active, QPalette::Inactive})
        pal.setColor(grupa, QPalette::Highlight, kolor);
    siatka->setPalette(pal);
}

bool Polecenia::potwierdzUsuniecie(QTableView *siatka, const QString &pytanie)
{
    // The highlight turns red while the questions are open and green afterwards. Both questions
    // must return -1, and the second is asked only if the first does.
    kolorZaznaczenia(siatka, QColor(255, 0, 0));
    const bool tak =
        core::Pytanie(pytanie, 0, 128) == -1 && core::Pytanie(kPytanieGotowy, 2, 16) == -1;
    kolorZaznaczenia(siatka, QColor(0, 128, 0));
    return tak;
}

// --- Client ------------------------------------------------------------------------------------

void Polecenia::XPButton1_Click()
{
    // In TrybDnia the button does nothing.
    if (m_okno.stan.TrybDnia)
        return;
    core::CoreState &s = core::state();
    s.IDKraj = 0;
    s.IDRegion = 0;
    m_okno.SSTab1->setCurrentIndex(0);
    booking::KlientForm *karta = booking::zaladujKlientForm(0);
    if (!karta)
        return;
    // The search text, when present, becomes the new client's surname.
    const QString szukany = lists::T1(m_okno)->XPText1->text();
    if (!szukany.isEmpty()) {
        karta->XPText1->setText(szukany);
        // Selected, so that the surname typed replaces the search text instead of following it.
        karta->XPText1->selectAll();
    }
    m_okno.pokazOknoEdycji(karta, QStringLiteral("NowyKlient"));
}

void Polecenia::XPButton2_Click()
{
    Listy *l = listy();
    // Needs a visible client grid and a current client ID above 0.
    if (!l || lists::T1(m_okno)->Grid1->isHidden() || l->biezacyKlient() <= 0)
        return;
    m_okno.SSTab1->setCurrentIndex(0);
    booking::KlientForm *karta = booking::zaladujKlientForm(l->biezacyKlient());
    if (!karta)
        return;
    m_okno.pokazOknoEdycji(karta, QStringLiteral("PoprawKlient"));
}

void Polecenia::XPButton3_Click()
{
    Listy *l = listy();
    QTableView *siatka = lists::T1(m_okno)->Grid1;
    if (!l || siatka->isHidden())
        return;
    const QModelIndex biezacy = siatka->currentIndex();
    // The ID comes from the row under the grid's current index; value gives a default-constructed
    // Klient for a row outside the list.
    const int id =
        biezacy.isValid() ? l->modelKlientow()->wiersze().value(biezacy.row()).id : 0;
    if (id <= 0)
        return;
    // The options password is checked before any question is asked.
    if (!core::SprawdzHasloOpcji())
        return;
    if (!potwierdzUsuniecie(siatka, QStringLiteral("Czy usunąć wskazanego klienta ?")))
        return;
    const BladBazy b = usunKlienta(core::ConBaza(), id);
    if (!b.ok)
        pokazBlad(b);
    // Grid1 is reloaded through WypGrid1 whether or not the delete succeeded.
    l->WypGrid1(0);
}

// --- Booking -----------------------------------------------------------------------------------

void Polecenia::XPButton4_Click()
{
    Listy *l = listy();
    core::CoreState &s = core::state();
    // Without Listy or a visible client grid no booking can be added; the message appears only
    // outside TrybDnia.
    if (!l || lists::T1(m_okno)->Grid1->isHidden()) {
        if (!m_okno.stan.TrybDnia)
            core::Komunikat(QStringLiteral("Przed dodaniem wyjazdu, zdefiniuj klienta - Przerywam!"),
                            2, 16);
        return;
    }
    // Fewer than two countries stops here; QChar(13) splits the message into two lines.
    if (mainwindow::mainState().RsKraje.size() < 2) {
        core::Komunikat(QStringLiteral("Lista KRAJÓW jest niekompletna.") + QChar(13) +
                            QStringLiteral("Przed dodaniem wyjazdu zdefiniuj listę krajów - "
                                           "Przerywam!"),
                        2, 16);
        return;
    }
    // -1 marks a new booking, whereas XPButton5_Click loads the stored kind for an edit.
    s.WyboryList[2] = -1;
    s.IDKraj = 0;
    s.IDRegion = 0;
    m_okno.SSTab1->setCurrentIndex(0);
    const auto &zaladuj = mainwindow::rozszerzenia().ZgloszenieForm;
    // The form comes from an extension hook and is shown only when the hook exists and returns a
    // window; a new booking passes booking ID 0.
    core::OknoEdycyjne *okno = zaladuj ? zaladuj(m_okno, l->biezacyKlient(), 0) : nullptr;
    if (okno)
        m_okno.pokazOknoEdycji(okno, QStringLiteral("NowyWyjazd"));
}

void Polecenia::XPButton5_Click()
{
    Listy *l = listy();
    if (!l || lists::T1(m_okno)->Grid2->isHidden() || l->biezaceZgloszenie() <= 0)
        return;
    core::CoreState &s = core::state();
    s.IDKraj = 0;
    s.IDRegion = 0;
    m_okno.SSTab1->setCurrentIndex(0);
    WyboryZgloszenia w;
    // The stored choices are read before the form is built; on a database error no form opens.
    const BladBazy b = wyboryZgloszenia(core::ConBaza(), l->biezaceZgloszenie(), w);
    if (!b.ok) {
        pokazBlad(b);
        return;
    }
    const auto &zaladuj = mainwindow::rozszerzenia().ZgloszenieForm;
    core::OknoEdycyjne *okno = zaladuj ? zaladuj(m_okno, w.idp, l->biezaceZgloszenie()) : nullptr;
    if (!okno)
        return;
    // WyboryList is filled only after the form was created, so a failed load leaves the previous
    // choices in place.
    s.WyboryList[2] = w.rodzaj;
    s.WyboryList[4] = w.rejon1;
    s.WyboryList[5] = w.rejon2;
    s.WyboryList[6] = w.zaplata;
    s.WyboryList[7] = w.tempKraj;
    m_okno.pokazOknoEdycji(okno, QStringLiteral("PoprawWyjazd"));
}

void Polecenia::XPButton6_Click()
{
    Listy *l = listy();
    QTableView *siatka = lists::T1(m_okno)->Grid2;
    if (!l || siatka->isHidden() || l->biezaceZgloszenie() <= 0)
        return;
    if (!core::SprawdzHasloOpcji())
        return;
    if (!potwierdzUsuniecie(siatka, QStringLiteral("Czy usunąć wskazany wyjazd ?")))
        return;
    const BladBazy b = usunZgloszenie(core::ConBaza(), l->biezaceZgloszenie());
    if (!b.ok)
        pokazBlad(b);
    // The bookings are refreshed whether or not the delete succeeded.
    l->odswiezZgloszenia();
}

// --- Prints ------------------------------------------------------------------------------------

void Polecenia::XPButton10_Click()
{
    Listy *l = listy();
    const auto &druk = mainwindow::rozszerzenia().DrukListaWyjazd;
    if (!l || !druk || l->modelZgloszen()->rowCount() < 1)
        return;
    // TrybDnia is cleared before printing, and afterwards the booking grid's click handling runs
    // again.
    m_okno.stan.TrybDnia = false;
    druk(m_okno);
    l->Grid2_Click();
}

void Polecenia::XPButton29_Click()
{
    Listy *l = listy();
    const auto &druk = mainwindow::rozszerzenia().DrukListaWyjazd;
    // Needs Listy, the print hook and at least one client row.
    if (!l || !druk || l->modelKlientow()->rowCount() < 1)
        return;
    QVector<int> klienci;
    // The IDs of all rows now in the client model, in grid order, passed on with Listy's markers.
    for (const Klient &k : l->modelKlientow()->wiersze())
        klienci << k.id;
    const BladBazy b = oznaczOstatnieZgloszenia(core::ConBaza(), klienci, l->znaczniki());
    if (!b.ok)
        pokazBlad(b);
    // The bookings grid is refilled with WypGrid2(2) before the print, and the client click
    // handling runs after it.
    l->WypGrid2(2);
    druk(m_okno);
    l->Grid1_Click();
}

// --- Seams -------------------------------------------------------------------------------------

void podlaczPolecenia(mainwindow::Rozszerzenia &r)
{
    using mainwindow::OknoGlowne;
    // The builder already registered is captured, so it still runs before Polecenia is created.
    auto budowa = r.ZbudujKlienciTab;
    r.ZbudujKlienciTab = [budowa](OknoGlowne &t) {
        if (budowa)
            budowa(t);
        // At most one Polecenia per tab: a new one is created only when z finds none.
        if (!Polecenia::z(t))
            new Polecenia(t);
    };
    // Turns a member handler into a hook that does nothing when the tab has no Polecenia.
    auto polecenie = [](void (Polecenia::*p)()) {
        return [p](OknoGlowne &t) {
            if (Polecenia *c = Polecenia::z(t))
                (c->*p)();
        };
    };
    r.XPButton2_Click = polecenie(&Polecenia::XPButton2_Click);
    r.XPButton4_Click = polecenie(&Polecenia::XPButton4_Click);
    r.XPButton5_Click = polecenie(&Polecenia::XPButton5_Click);
}

} // namespace lists
