// The booking window's addresses: the client's home address copied into a side, the place
// search of a side and its place list, the road distance, the address history and a location
// chosen on the map.

#include "booking/BookingState.h"
#include "booking/Historia.h"
#include "booking/KlientZapis.h"
#include "booking/ZgloszenieForm.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Komunikat.h"
#include "core/Lookups.h"
#include "core/Utils.h"
#include "mainwindow/MainState.h"
#include "map/MapState.h"
#include "map/MapaPomoc.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace booking
{

namespace
{

// Read on every call, so a map that becomes usable or unusable while the window is open counts at
// the next search.
bool mapaAktywna()
{
    return mainwindow::mainState().MapaAktywna;
}

// A NULL column gives an empty text, whatever the column's type.
QString tekst(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

QString ZgloszenieForm::wybraneMiejsce(int nr) const
{
    // Side 1 is XPList1 and any other number is XPList2. The result is an empty text when nothing
    // is selected.
    const QListWidget *l = nr == 1 ? XPList1 : XPList2;
    const QList<QListWidgetItem *> wybrane = l->selectedItems();
    return wybrane.isEmpty() ? QString() : wybrane.first()->text();
}

void ZgloszenieForm::wybierzWpis(int nr, int wiersz)
{
    QListWidget *l = strona(nr).lista;
    // Rows outside the list are ignored.
    if (wiersz < 0 || wiersz >= l->count())
        return;
    // Selecting an entry that is already selected still pins it, as a choice does.
    if (l->currentRow() == wiersz && l->item(wiersz)->isSelected())
        Lista_Click(nr);
    else
        l->setCurrentRow(wiersz);
}

void ZgloszenieForm::dodajNaPoczatek(int nr, const QString &miejsce)
{
    // The first entry of WynikiSzukania is not a result. List row r matches entry r + 1, so the
    // place goes in at 1 and at list row 0. An empty result list first gets a blank leading entry
    // so that index 1 exists.
    QStringList &wyniki = map::mapState().WynikiSzukania;
    if (wyniki.isEmpty())
        wyniki << QString();
    wyniki.insert(1, miejsce);
    QListWidget *l = strona(nr).lista;
    l->insertItem(0, miejsce);
    wybierzWpis(nr, 0);
}

bool ZgloszenieForm::wybierzRowne(int nr, const QString &miejsce, bool ostatni)
{
    QListWidget *l = strona(nr).lista;
    int znaleziony = -1;
    // An exact text match. With `ostatni`, the last of several equal entries wins; otherwise the
    // first. No match changes nothing and returns false.
    for (int i = 0; i < l->count(); ++i) {
        if (l->item(i)->text() == miejsce) {
            znaleziony = i;
            if (!ostatni)
                break;
        }
    }
    if (znaleziony < 0)
        return false;
    wybierzWpis(nr, znaleziony);
    return true;
}

// --- Home address ------------------------------------------------------------------------------

void ZgloszenieForm::AdresZamieszkania(int nr)
{
    const Strona st = strona(nr);
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    // A value is bound and exec runs only when prepare succeeded. `ok` holds whether the query
    // ran.
    const bool ok = q.prepare(QStringLiteral("SELECT * FROM TS_Klienci WHERE ID=?")) &&
                    (q.addBindValue(m_idKlienta), q.exec());
    // A query that ran but found no client reports "not found". Without a driver error number, 0
    // is shown.
    if (!ok || !q.next()) {
        const QSqlError e = q.lastError();
        core::Komunikat(core::tekstBledu({false,
                                           e.nativeErrorCode().isEmpty() ? QStringLiteral("0")
                                                                         : e.nativeErrorCode(),
                                           ok ? QStringLiteral("Nie znaleziono klienta.")
                                              : e.text()}),
                        0, 16);
        naWierzch();
        return;
    }
    const QSqlRecord k = q.record();
    auto v = [&k](const char *kolumna) { return k.value(QLatin1String(kolumna)); };

    // The country list is refilled when it lacks the client's country, so the name can be found by
    // findText.
    wypelnijKraje({v("IDK")});
    st.kraj->setCurrentIndex(st.kraj->findText(core::GetKraj(v("IDK").toInt()), Qt::MatchExactly));
    Kraj_Click(nr);
    st.kod->setText(tekst(v("Kod")));
    st.miejscowosc->setText(tekst(v("Miejscowosc")));
    st.nrM->setText(tekst(v("NrM")));
    st.ulica->setText(tekst(v("Ulica")));
    st.dom->setText(tekst(v("Dom")));
    st.telefon1->setText(tekst(v("Telefon1")));
    st.telefon2->setText(tekst(v("Telefon2")));
    const QVariant miejsce = v("Lokalizacja");
    // The stored location is looked for only while the map is usable. The search refills the list,
    // and the selection it made is cleared so the stored place is chosen afresh and pinned. A
    // stored place the search did not return is put at the head of the list.
    if (!miejsce.isNull() && mapaAktywna()) {
        SzukajLokalizacji(nr);
        st.lista->clearSelection();
        if (!wybierzRowne(nr, miejsce.toString(), true))
            dodajNaPoczatek(nr, miejsce.toString());
    }
    // The region is set after the country, whose Kraj_Click has already run.
    ustawRegion(nr, core::GetRegion(v("IDR").toInt()));
    Region_Click(nr);
}

// --- Place search ------------------------------------------------------------------------------

void ZgloszenieForm::SzukajLokalizacji(int nr)
{
    const Strona st = strona(nr);
    if (!mapaAktywna()) {
        core::Komunikat(QStringLiteral("Nie wykryto danych mapy.\r\rKolveraMap nie może wskazać "
                                       "lokalizacji na mapie!"),
                        2);
        naWierzch();
        return;
    }
    // The country must be chosen before anything is searched.
    if (!core::CheckText(st.kraj, QStringLiteral("Nie wskazano KRAJU - Popraw!"))) {
        naWierzch();
        return;
    }
    const QString miasto = st.miejscowosc->text();
    const QString kod = st.kod->text();
    const QString kraj = st.kraj->currentText();
    if (miasto.isEmpty() && kod.isEmpty()) {
        core::Komunikat(QStringLiteral("Wprowadź KOD POCZTOWY lub NAZAWĘ MIEJSCOWOŚCI - "
                                       "Przerywam szukanie!"),
                        2);
        naWierzch();
        return;
    }
    // Marks the side the results belong to. miejsceZMapy also reads it for a later pick on the
    // map.
    map::mapState().KtoraLokalizacja = nr;
    // Without a postcode, the search is by place for "town,country". With one, it is by address.
    if (kod.isEmpty())
        map::SzukajMiejsca(miasto + QLatin1Char(',') + kraj);
    else
        map::SzukajAdresu(miasto, kod, kraj);

    const QStringList wyniki = map::mapState().WynikiSzukania;
    // One entry or none means nothing was found. The list keeps what it held.
    if (wyniki.size() <= 1) {
        core::Komunikat(QStringLiteral("Brak lokalizacji na mapie"), 2);
        naWierzch();
        return;
    }
    st.lista->clear();
    for (int i = 1; i < wyniki.size(); ++i)
        st.lista->addItem(wyniki.at(i));
    // A new booking chooses no place by itself.
    if (nowe())
        return;
    const QVariant &zapisane = *st.zapisaneMiejsce;
    if (!zapisane.isNull()) {
        // An edit chooses its stored place, the first exact match. A stored place the search
        // missed goes to the head of the results and the list. Row 0 is then chosen, which is the
        // first result when the booking stores no place.
        if (wybierzRowne(nr, zapisane.toString(), false))
            return;
        QStringList &w = map::mapState().WynikiSzukania;
        w.insert(1, zapisane.toString());
        st.lista->insertItem(0, zapisane.toString());
    }
    wybierzWpis(nr, 0);
}

void ZgloszenieForm::zapiszWspolrzedne(int nr)
{
    // Index 1 gets the longitude (x) and index 2 the latitude (y), as Lista_Click stores them. A
    // side without coordinates writes zeros.
    auto &para = map::mapState().WspolrzedneZgloszenia[nr];
    const std::optional<QPointF> &w = *strona(nr).wspolrzedne;
    para[1] = w ? float(w->x()) : 0.0f;
    para[2] = w ? float(w->y()) : 0.0f;
}

void ZgloszenieForm::Lista_Click(int nr)
{
    const QListWidget *l = strona(nr).lista;
    // A cleared selection pins nothing and keeps the side's coordinates.
    if (l->selectedItems().isEmpty())
        return;
    const map::Pinezka p = map::DodajPinezke(wybraneMiejsce(nr), true, true, QStringLiteral("1"),
                                             QStringLiteral("O"));
    // A place the map cannot locate leaves the side without coordinates, never with those of
    // a place chosen before.
    *strona(nr).wspolrzedne =
        p.ok ? std::optional<QPointF>(QPointF(p.dlugosc, p.szerokosc)) : std::nullopt;
    zapiszWspolrzedne(nr);
    if (!p.ok)
        naWierzch();
}

void ZgloszenieForm::Lista_DblClick(int nr)
{
    const Strona st = strona(nr);
    QListWidgetItem *i = st.lista->currentItem();
    if (!i || !i->isSelected())
        return;
    // The town box is replaced only when miejscowoscZMiejsca finds a town in the place text.
    if (const auto miasto = miejscowoscZMiejsca(i->text()))
        st.miejscowosc->setText(*miasto);
}

void ZgloszenieForm::Lista_GotFocus(int nr)
{
    // The focused side's list gets red text and the other list the text colour of XPText1, so the
    // operator sees which side a map pick goes to.
    map::mapState().KtoraLokalizacja = nr;
    QListWidget *ta = strona(nr).lista;
    QListWidget *druga = strona(nr == 1 ? 2 : 1).lista;
    QPalette pal = ta->palette();
    pal.setColor(QPalette::Text, QColor(255, 0, 0));
    ta->setPalette(pal);
    pal = druga->palette();
    pal.setColor(QPalette::Text, XPText1->palette().color(QPalette::Text));
    druga->setPalette(pal);
}

void ZgloszenieForm::miejsceZMapy(const QString &nazwa, double szerokosc, double dlugosc)
{
    // The side comes from the map state. Any value other than 1 or 2 drops the pick.
    const int nr = map::mapState().KtoraLokalizacja;
    if (nr != 1 && nr != 2)
        return;
    const Strona st = strona(nr);
    // The list is replaced by the single picked place, and choosing it pins the place and keeps
    // its coordinates through Lista_Click.
    st.lista->clear();
    st.miejscowosc->setText(nazwa);
    st.lista->addItem(miejsceZeWspolrzednymi(nazwa, szerokosc, dlugosc));
    wybierzWpis(nr, 0);
}

// --- Distance ----------------------------------------------------------------------------------

void ZgloszenieForm::XPButton1_Click()
{
    // Both sides need a chosen place. The start side is checked first, so its message comes first
    // when both are missing.
    if (XPList1->selectedItems().isEmpty()) {
        core::Komunikat(QStringLiteral("Wskaż lokalizację wyjściową - Przerywam !"), 0);
        naWierzch();
        return;
    }
    if (XPList2->selectedItems().isEmpty()) {
        core::Komunikat(QStringLiteral("Wskaż lokalizację docelową - Przerywam !"), 0);
        naWierzch();
        return;
    }
    XPText26->setText(map::ObliczOdleglosc(wybraneMiejsce(1), wybraneMiejsce(2)));
}

// --- Address history ---------------------------------------------------------------------------

void ZgloszenieForm::AddHistoria(Historia &okno)
{
    core::CoreState &s = core::state();
    core::BladBazy b;
    const QVector<WierszHistorii> wiersze = historiaKlienta(core::ConBaza(), m_idKlienta, &b);
    // A failed read is reported, and the history window is still filled with the rows returned.
    if (!b.ok) {
        core::Komunikat(core::tekstBledu(b), 0, 16);
        naWierzch();
    }
    // WynikOK becomes -1 when the history window took rows and 0 otherwise. WybierzZHistorii reads
    // it right after.
    s.WynikOK = okno.wypelnij(wiersze) ? -1 : 0;
}

void ZgloszenieForm::WybierzZHistorii(int nr)
{
    core::CoreState &s = core::state();
    Historia okno(this);
    AddHistoria(okno);
    // Without history the operator is told and no window opens.
    if (s.WynikOK == 0) {
        core::Komunikat(QStringLiteral("Brak historii dla zaznaczonego klienta - Przerywam !"), 2,
                        16);
        naWierzch();
        return;
    }
    s.WynikOK = 0;
    // When bookingState holds pokazModalnie, it shows the window instead of exec.
    if (const auto &pokaz = bookingState().pokazModalnie)
        pokaz(okno);
    else
        okno.exec();
    if (okno.result() != QDialog::Accepted)
        return;
    // WynikOK is -1 only after an accepted choice.
    s.WynikOK = -1;
    const WierszHistorii w = okno.wybranyWiersz();
    const Strona st = strona(nr);
    // The row's columns by index: 1 country, 2 postcode, 3 town, 4 street, 5 house, 6 place, 7
    // region id, 8 NrM, 9 and 10 the phones.
    st.kraj->setCurrentIndex(st.kraj->findText(w[1], Qt::MatchExactly));
    Kraj_Click(nr);
    st.kod->setText(w[2]);
    st.miejscowosc->setText(w[3]);
    st.ulica->setText(w[4]);
    st.dom->setText(w[5]);
    st.nrM->setText(w[8]);
    st.telefon1->setText(w[9]);
    st.telefon2->setText(w[10]);
    // The place is searched as for the home address, except that the first exact match is chosen.
    if (mapaAktywna()) {
        SzukajLokalizacji(nr);
        st.lista->clearSelection();
        if (!wybierzRowne(nr, w[6], false))
            dodajNaPoczatek(nr, w[6]);
    }
    ustawRegion(nr, core::GetRegion(w[7].toInt()));
    Region_Click(nr);
}

} // namespace booking
