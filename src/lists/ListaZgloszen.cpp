// The bookings list of the first tab: the client choice, the fill in its three modes, the
// booking choice, the day list's client rows, the day choice, the notes and remarks boxes, and
// the order of the day list.

#include "lists/Listy.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Kalendarz.h"
#include "core/Komunikat.h"
#include "core/Twips.h"
#include "lists/Modele.h"
#include "lists/KlienciTab.h"
#include "mainwindow/MainState.h"
#include "mainwindow/OknoGlowne.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <cmath>

namespace lists
{

namespace
{
const QString kKlienci = QStringLiteral("TS_Klienci");
const QString kZgloszenia = QStringLiteral("TS_Zgloszenia");
// Shown when zapiszPozycjeDnia finds that the stored order of the day no longer matches the list.
const QString kListaDniaZmieniona =
    QStringLiteral("Kolejność wyjazdów w dniu zmieniono na innym stanowisku. Lista została "
                   "odświeżona.");
// The width of Uwagi of a booking.
constexpr int kDlugoscUwag = 100;
} // namespace

// --- Client choice ---------------------------------------------------------------------------

void Listy::Grid1_Click()
{
    // Choosing a client leaves the day mode, even when the click finds no row.
    m_okno.stan.TrybDnia = false;
    const QModelIndex biezacy = m_t1.Grid1->currentIndex();
    if (!biezacy.isValid())
        return;
    const int wiersz = biezacy.row();
    const int id = m_klienci->wiersze().value(wiersz).id;
    // Rows without a positive ID are ignored.
    if (id <= 0)
        return;
    // WierszKlienta counts from 1.
    m_okno.stan.WierszKlienta = wiersz + 1;
    m_idKlienta = id;
    zaznacz(m_t1.Grid1, wiersz);

    // On a failed read the booking list stays hidden; otworzZgloszeniaKlienta has already shown
    // the error.
    if (!otworzZgloszeniaKlienta()) {
        m_t1.Grid2->hide();
    } else if (m_otwarteZgloszenia.isEmpty()) {
        // No booking is current; the booking window adds the first one for this client.
        m_t1.Grid2->hide();
        ++m_wypelnianie;
        m_zgloszenia->ustaw({});
        --m_wypelnianie;
        m_idZgloszenia = 0;
        // With no booking current, the remarks box is emptied and locked, because its text would
        // have no row to be saved to.
        ustawPoleBezZapisu(11, QVariant());
        m_t1.XPText11->setReadOnly(true);
    } else {
        WypGrid2(0);
    }

    BladBazy b;
    // A read error is shown, but the box still gets whatever uwagi returned.
    const QVariant notatki = uwagi(core::ConBaza(), kKlienci, id, &b);
    if (!b.ok)
        pokazBlad(b);
    ustawPoleBezZapisu(5, notatki);
    // The day list's order commands apply only in the day mode.
    for (QPushButton *p : {XPButton10, XPButton44, XPButton45, XPButton46})
        p->hide();
}

bool Listy::otworzZgloszeniaKlienta()
{
    const BladBazy b = wczytajZgloszenia(core::ConBaza(), zapytanieZgloszenKlienta(m_idKlienta),
                                         kontekst(), false, m_otwarteZgloszenia);
    if (!b.ok) {
        pokazBlad(b);
        return false;
    }
    return true;
}

// --- Fill ------------------------------------------------------------------------------------

void Listy::odswiezZgloszenia()
{
    // A refresh keeps the current mode. The day mode rereads by date (1), or the marked bookings
    // (2) when TrybDopisani is set. Otherwise the client's bookings are read again and shown (0).
    if (m_okno.stan.TrybDnia)
        WypGrid2(mainwindow::mainState().TrybDopisani ? 2 : 1);
    else if (otworzZgloszeniaKlienta())
        WypGrid2(0);
}

void Listy::WypGrid2(int NrData)
{
    m_t1.Grid_1->hide();
    m_t1.Grid2->hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BladBazy b;
    QSqlDatabase db = core::ConBaza();
    // Mode 1 reads the date in XPText10 and keeps it in m_dataDnia for later order writes. Mode 2
    // reads the marked bookings. Mode 0 reads nothing and shows m_otwarteZgloszenia as already
    // loaded.
    if (NrData == 1) {
        m_t1.Grid1->hide();
        m_dataDnia = XPText10->text();
        b = wczytajZgloszenia(db, zapytanieDnia(core::dialectOf(db), m_dataDnia),
                              kontekst(), true, m_otwarteZgloszenia);
    } else if (NrData == 2) {
        b = wczytajZgloszenia(db, zapytanieOznaczonych(m_znaczniki), kontekst(), false,
                              m_otwarteZgloszenia);
    }
    // After a failed read the models are filled empty. The wait cursor is restored before the
    // error message is shown.
    if (!b.ok) {
        m_otwarteZgloszenia.clear();
        QApplication::restoreOverrideCursor();
        pokazBlad(b);
    }
    ++m_wypelnianie;
    // One client row per booking, in the same order, so row r of Grid_1 belongs to row r of Grid2.
    // Grid_1_Click relies on this.
    if (NrData == 1) {
        QVector<Klient> klienci;
        klienci.reserve(m_otwarteZgloszenia.size());
        for (const Zgloszenie &z : std::as_const(m_otwarteZgloszenia))
            klienci.append(z.klient);
        m_klienciDnia->ustaw(std::move(klienci));
    }
    m_zgloszenia->ustaw(m_otwarteZgloszenia);
    --m_wypelnianie;
    if (!b.ok)
        return;
    if (m_otwarteZgloszenia.isEmpty()) {
        m_idZgloszenia = 0;
        ustawPoleBezZapisu(11, QVariant());
        m_t1.XPText11->setReadOnly(true);
        QApplication::restoreOverrideCursor();
        return;
    }

    if (NrData == 1) {
        QTableView *g = m_t1.Grid_1;
        // Grid_1 takes the first five widths of the client list, so it lines up where Grid1 stood;
        // column 5 is hidden.
        for (int c = 0; c < 5; ++c) {
            g->setColumnWidth(c, m_t1.Grid1->columnWidth(c));
            g->setColumnHidden(c, false);
        }
        g->setColumnHidden(5, true);
        g->show();
    }
    ustawSzerokosciZgloszen();
    QTableView *g = m_t1.Grid2;
    // The last row is selected and chosen, so the remarks box and the IDs follow it.
    zaznacz(g, m_zgloszenia->rowCount() - 1);
    Grid2_Click();
    g->show();
    QApplication::restoreOverrideCursor();
}

void Listy::ustawSzerokosciZgloszen()
{
    const int wiersz = wysokoscWiersza();
    QTableView *g = m_t1.Grid2;
    // The two middle columns share what is left after 3200 twips and two row-height columns. For
    // example, a list 9600 twips wide with 240-twip rows gives (9600 - 3200 - 480) / 2 = 2960 for
    // each.
    const double h =
        std::round((core::pixelsToTwips(g->width()) - 3200 - 2 * core::pixelsToTwips(wiersz)) / 2);
    const int szerokosci[] = {core::twipsToPixels(500), wiersz, core::twipsToPixels(1100),
                              core::twipsToPixels(700), core::twipsToPixels(int(h)),
                              core::twipsToPixels(int(h)), wiersz, core::twipsToPixels(600)};
    for (int c = 0; c < 8; ++c)
        g->setColumnWidth(c, szerokosci[c]);
}

// --- Booking choice --------------------------------------------------------------------------

void Listy::Grid2_Click()
{
    const QModelIndex biezacy = m_t1.Grid2->currentIndex();
    if (!biezacy.isValid())
        return;
    const int wiersz = biezacy.row();
    const Zgloszenie z = m_zgloszenia->wiersze().value(wiersz);
    if (z.id <= 0)
        return;
    // Counted from 1; przesunWDniu reads it.
    m_okno.stan.WierszWyjazdu = wiersz + 1;
    m_idZgloszenia = z.id;
    ustawPoleBezZapisu(11, z.uwagi);
    m_t1.XPText11->setReadOnly(false);
    zaznacz(m_t1.Grid2, wiersz);
    if (m_okno.stan.TrybDnia) {
        // The client's last row that day ends selected.
        const QVector<Klient> &k = m_klienciDnia->wiersze();
        int znaleziony = -1;
        for (int r = 0; r < k.size(); ++r) {
            // When the client has several bookings that day, the last matching row wins.
            if (k.at(r).id > 0 && k.at(r).id == z.idp)
                znaleziony = r;
        }
        zaznacz(m_t1.Grid_1, znaleziony);
    }
    // XPButton29 is shown only while TrybDopisani is set.
    XPButton29->setVisible(mainwindow::mainState().TrybDopisani);
}

void Listy::Grid_1_Click()
{
    const QModelIndex biezacy = m_t1.Grid_1->currentIndex();
    if (!biezacy.isValid())
        return;
    const int wiersz = biezacy.row();
    zaznacz(m_t1.Grid_1, wiersz);
    // The same index works in both lists because they are filled row for row.
    zaznacz(m_t1.Grid2, wiersz);
    const Zgloszenie z = m_zgloszenia->wiersze().value(wiersz);
    if (z.id <= 0)
        return;
    m_idZgloszenia = z.id;
    ustawPoleBezZapisu(11, z.uwagi);
    m_t1.XPText11->setReadOnly(false);
}

// --- Day choice ------------------------------------------------------------------------------

void Listy::Image27_Click()
{
    const QPoint okno = m_okno.frameGeometry().topLeft();
    // The date picker is placed 1300 twips right of and 7740 twips below the window frame's
    // top-left corner.
    const QPoint miejsce(core::pixelsToTwips(okno.x()) + 1300,
                         core::pixelsToTwips(okno.y()) + 7740);
    // Only a chosen date switches to the day mode and shows the order commands. WynikOK is reset
    // either way.
    if (core::WybierzDate(XPText10, QStringLiteral("Wyjazdy w dniu"), miejsce)) {
        m_okno.stan.TrybDnia = true;
        WypGrid2(1);
        for (QPushButton *b : {XPButton10, XPButton44, XPButton45, XPButton46})
            b->show();
    }
    core::state().WynikOK = 0;
}

// --- Notes and remarks -----------------------------------------------------------------------

bool Listy::zapiszUwagiPola(int ktore, const QString &tekst)
{
    // Box 5 holds the client's notes and box 11 the booking's remarks. Each has its own table, ID
    // and last-known text.
    const bool klienta = ktore == 5;
    const QString &tabela = klienta ? kKlienci : kZgloszenia;
    const int id = klienta ? m_idKlienta : m_idZgloszenia;
    QString &wBoksie = klienta ? m_uwagiKlienta : m_uwagiZgloszenia;
    bool zapisano = false;
    // wBoksie is the text the box last held. When zapisano stays false, the stored text is taken
    // as changed at another desk.
    BladBazy b = zapiszUwagi(core::ConBaza(), tabela, id, tekst, wBoksie, &zapisano);
    if (!b.ok) {
        pokazBlad(b);
        return false;
    }
    if (zapisano) {
        // This becomes the known text for the next write.
        wBoksie = tekst;
        return true;
    }
    core::Komunikat(
        (klienta ? QStringLiteral("Uwagi klienta") : QStringLiteral("Uwagi zgłoszenia")) +
            QStringLiteral(" zostały zmienione na innym stanowisku - zmiany nie "
                           "zostały zapisane."),
        2, 16);
    // The stored text replaces the typed one in the box and, for a booking, in its list row too.
    const QVariant teraz = uwagi(core::ConBaza(), tabela, id, &b);
    if (!b.ok) {
        pokazBlad(b);
        return false;
    }
    ustawPoleBezZapisu(ktore, teraz);
    if (!klienta)
        pokazUwagiZgloszenia(teraz);
    return false;
}

void Listy::pokazUwagiZgloszenia(const QVariant &uwagi)
{
    const QVector<Zgloszenie> &w = m_zgloszenia->wiersze();
    // Every row with the booking's ID is updated.
    for (int r = 0; r < w.size(); ++r) {
        if (w.at(r).id == m_idZgloszenia)
            m_zgloszenia->ustawUwagi(r, uwagi);
    }
}

void Listy::XPText5_Change()
{
    // Changes that code makes to the box, or that are typed with no client chosen, are not saved.
    if (m_polaBezZapisu || m_idKlienta <= 0)
        return;
    zapiszUwagiPola(5, m_t1.XPText5->toPlainText());
}

void Listy::XPText11_Change()
{
    if (m_polaBezZapisu)
        return;
    QPlainTextEdit *pole = m_t1.XPText11;
    QString tekst = pole->toPlainText();
    // A paste of 120 characters keeps the first 100. The flag makes the change raised by
    // setPlainText return at once, so only this call saves.
    if (tekst.size() > kDlugoscUwag) {
        // The box takes no more than the column holds.
        tekst.truncate(kDlugoscUwag);
        m_polaBezZapisu = true;
        pole->setPlainText(tekst);
        pole->moveCursor(QTextCursor::End);
        m_polaBezZapisu = false;
    }
    // The text is cut even with no booking chosen; only the saving needs one.
    if (m_idZgloszenia <= 0)
        return;
    if (zapiszUwagiPola(11, tekst))
        pokazUwagiZgloszenia(tekst.isEmpty() ? QVariant() : QVariant(tekst));
}

// --- Day list order --------------------------------------------------------------------------

void Listy::przesunWDniu(bool wGore)
{
    // Called first so that WierszWyjazdu and m_idZgloszenia follow the current row.
    Grid2_Click();
    const int wiersz = m_okno.stan.WierszWyjazdu; // counted from 1
    const int ile = m_zgloszenia->rowCount();
    // Moving the first row up, or the last row down, does nothing.
    if (ile == 0 || (wGore && wiersz < 2) || (!wGore && wiersz >= ile))
        return;
    const int sasiad = wGore ? wiersz - 1 : wiersz + 1;
    const Zgloszenie &wybrane = m_zgloszenia->wiersze().at(wiersz - 1);
    const Zgloszenie &obok = m_zgloszenia->wiersze().at(sasiad - 1);
    // Both new positions are written together, in one call.
    const auto [nowaWybranej, nowaSasiada] = pozycjePrzesuniecia(wybrane.lpz, obok.lpz, wGore);
    if (!zapiszPozycjeDnia({{wybrane.id, nowaWybranej}, {obok.id, nowaSasiada}}))
        return;
    // The list is read again, and the selection goes to the neighbour's old place, where the moved
    // booking now stands.
    WypGrid2(1);
    zaznacz(m_t1.Grid2, sasiad - 1);
    Grid2_Click();
}

bool Listy::zapiszPozycjeDnia(const QVector<QPair<int, QVariant>> &pozycje)
{
    bool zmieniona = false;
    // The shown rows are passed so that zapiszPozycje can report through zmieniona that the stored
    // order differs from them.
    const BladBazy b =
        zapiszPozycje(core::ConBaza(), m_dataDnia, m_zgloszenia->wiersze(), pozycje, &zmieniona);
    if (!b.ok) {
        pokazBlad(b);
        return false;
    }
    if (!zmieniona)
        return true;
    // The positions the list showed mean nothing now: the list is shown as stored, the
    // selection on the same booking where it is still listed.
    const int id = m_idZgloszenia;
    // The ID is kept first, because WypGrid2 chooses the last row and so replaces m_idZgloszenia.
    WypGrid2(1);
    const QVector<Zgloszenie> &w = m_zgloszenia->wiersze();
    for (int r = 0; r < w.size(); ++r) {
        if (w.at(r).id == id) {
            zaznacz(m_t1.Grid2, r);
            Grid2_Click();
        }
    }
    core::Komunikat(kListaDniaZmieniona, 2, 48);
    // false tells callers not to apply their own positions to the fresh list.
    return false;
}

void Listy::XPButton44_Click()
{
    przesunWDniu(true);
}

void Listy::XPButton45_Click()
{
    przesunWDniu(false);
}

void Listy::XPButton46_Click()
{
    const int ile = m_zgloszenia->rowCount();
    if (ile == 0)
        return;
    // Any answer other than -1 leaves the order as it is.
    if (core::Pytanie(QStringLiteral("Czy przenumerować wg aktualnego ustawienia ?"), 2, 64) != -1)
        return;
    QVector<QPair<int, QVariant>> pozycje;
    // Positions follow the shown order: three rows get 1, 2 and 3.
    for (int r = 0; r < ile; ++r)
        pozycje.append({m_zgloszenia->wiersze().at(r).id, r + 1});
    if (!zapiszPozycjeDnia(pozycje))
        return;
    // After a successful write the model takes the new positions without reading the list again.
    for (int r = 0; r < ile; ++r)
        m_zgloszenia->ustawPozycje(r, r + 1);
    Grid2_Click();
}

} // namespace lists
