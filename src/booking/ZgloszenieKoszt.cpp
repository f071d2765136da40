// The booking window's cost: the country, region and kind choices, the check boxes of the extras
// and the suggested cost with its lines, marker and split switch.

#include "booking/BookingState.h"
#include "booking/ZapisZgloszenia.h"
#include "booking/ZgloszenieForm.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Komunikat.h"
#include "core/Lookups.h"
#include "core/Utils.h"
#include "dictionaries/KwotaObca.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Slowniki.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolButton>

namespace booking
{

// Selects the entry named `nazwa` in the region box of side `nr`. An empty name clears the choice,
// and a name not in the list also leaves no entry selected, since findText then returns -1.
void ZgloszenieForm::ustawRegion(int nr, const QString &nazwa)
{
    QComboBox *region = strona(nr).region;
    region->setCurrentIndex(nazwa.isEmpty() ? -1 : region->findText(nazwa, Qt::MatchExactly));
}

// Finds the chosen country in RsKraje by its name. It records the country's ID for the side and in
// the shared IDKraj, then refills the region box from TS_Region for that ID in alphabetical order.
// No region is selected afterwards, so the side's prices are not taken until Region_Click runs.
void ZgloszenieForm::Kraj_Click(int nr)
{
    const Strona st = strona(nr);
    const QString nazwa = st.kraj->currentText();
    const QSqlRecord *wiersz = nullptr;
    for (const QSqlRecord &r : std::as_const(mainwindow::mainState().RsKraje)) {
        if (r.value(QStringLiteral("Kraj")).toString() == nazwa) {
            wiersz = &r;
            break;
        }
    }
    // The box is cleared before the lookup so that a country off the list also leaves no stale
    // regions.
    st.region->clear();
    if (!wiersz) {
        core::Komunikat(QStringLiteral("KRAJ z poza listy!"), 2);
        naWierzch();
        return;
    }
    const int id = wiersz->value(QStringLiteral("ID")).toInt();
    *st.idKraju = id;
    core::state().IDKraj = id;
    // For ID 1 the foreign currency of the booking state keeps whatever value it had before.
    if (id != 1)
        bookingState().WalutaObca = kodWaluty(wiersz->value(QStringLiteral("Waluta")));

    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    // A failed prepare or exec leaves the box empty, and the message below then reports it as a
    // country with no regions.
    if (q.prepare(QStringLiteral("SELECT Region FROM TS_Region WHERE IDP=? ORDER BY Region"))) {
        q.addBindValue(id);
        if (q.exec())
            while (q.next())
                st.region->addItem(q.value(0).toString());
    }
    st.region->setCurrentIndex(-1);
    if (st.region->count() == 0) {
        core::Komunikat(QStringLiteral("Dla wskazanego KRAJU nie definiowano REJONÓW!"), 2);
        naWierzch();
        st.kraj->setFocus();
    } else {
        st.kod->setFocus();
    }
    WyswietlKoszt();
}

// Points the shared IDKraj at this side's country and looks up the region shown in the box. The
// side's prices are then taken from the shared CenyRegionu. The region's ID and its name are
// remembered per side, so the save can tell whether the box still shows the region that was
// priced.
void ZgloszenieForm::Region_Click(int nr)
{
    const Strona st = strona(nr);
    core::CoreState &s = core::state();
    s.IDKraj = *st.idKraju;
    core::FindRegion(st.region->currentText());
    *st.ceny = s.CenyRegionu;
    m_idRegionu[size_t(nr)] = s.IDRegion;
    m_nazwaRegionu[size_t(nr)] = st.region->currentText();
    WyswietlKoszt();
}

// Reloads the countries and refills both country boxes, then brings each side's regions and prices
// in line with them.
void ZgloszenieForm::wczytajSlownikiPonownie()
{
    mainwindow::wczytajKraje();
    wypelnijKraje();
    for (int nr : {1, 2}) {
        const Strona st = strona(nr);
        // The region's name is read before Kraj_Click clears and refills the box.
        const QString region = st.region->currentText();
        if (st.kraj->currentIndex() < 0) {
            // The country is gone, its regions with it.
            st.region->clear();
            // Region_Click runs with an empty box, so the side's prices follow the empty region.
            Region_Click(nr);
            continue;
        }
        Kraj_Click(nr);
        // A region that is no longer listed ends up unselected, and Region_Click then prices it as
        // empty.
        ustawRegion(nr, region);
        Region_Click(nr);
    }
}

// Stores the kind's index in WyboryList[2], where WyswietlKoszt reads it. Index 0 offers the
// extra-baggage and animal check boxes. Any other index, including -1, offers the weight line from
// the MasaP setting and the addressee frames instead. Both check boxes are unticked on every
// change.
void ZgloszenieForm::XPCombo2_Click()
{
    const int rodzaj = XPCombo2->currentIndex();
    core::state().WyboryList[2] = rodzaj;
    Label2[11]->show();
    XPCheck1->show();
    XPCheck1->setChecked(false);
    const bool paczki = rodzaj != 0;
    if (paczki) {
        const QVariant masa = mainwindow::ustawienie(QStringLiteral("MasaP"));
        // The weight is written in the default locale, so a MasaP of 30 reads "ponad 30 kg:".
        Label2[11]->setText(QStringLiteral("ponad ") + QLocale().toString(masa.toDouble()) +
                            QStringLiteral(" kg:"));
        XPCheck2->hide();
        XPCheck2->setChecked(false);
    } else {
        Label2[11]->setText(QStringLiteral("Dodatkowy bagaż:"));
        XPCheck2->show();
        XPCheck2->setChecked(false);
    }
    Label2[14]->setVisible(paczki);
    Image14->setVisible(!paczki);
    Image13->setVisible(paczki);
    // The save reads XPFrame7's visibility as whether the addressee's fields belong to the
    // booking.
    XPFrame7->setVisible(paczki);
    XPFrame8->setVisible(paczki);
    Label2[13]->show();
    WyswietlKoszt();
}

// Shows or hides the extra-baggage count with its line. Unticking clears the count, so the next
// cost computed includes no extra pieces; the cost is not recomputed here.
void ZgloszenieForm::XPCheck1_Click()
{
    const bool t = XPCheck1->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{Image15, Label2[8], XPText13, Label2[17]})
        w->setVisible(t);
    if (!t)
        XPText13->clear();
}

// Shows or hides the animals' count with its line. Unticking clears the count, so the next cost
// computed counts no animals.
void ZgloszenieForm::XPCheck2_Click()
{
    const bool t = XPCheck2->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{Image28, Label2[12], XPText14, Label2[18]})
        w->setVisible(t);
    if (!t)
        XPText14->clear();
}

// A cleared box (-1) leaves the stored choice untouched; WyswietlKoszt puts the stored index back
// whenever it shows the frame.
void ZgloszenieForm::XPCombo7_Click()
{
    if (XPCombo7->currentIndex() >= 0)
        core::state().WyboryList[7] = XPCombo7->currentIndex();
}

// Image16 is shown while either kept amount (XPText11, XPText12) differs from the suggestion
// (XPText16, XPText17). The save passes its visibility to the cost questions.
void ZgloszenieForm::KosztRzeczywisty_Change()
{
    Image16->setVisible(XPText16->text() != XPText11->text() ||
                        XPText17->text() != XPText12->text());
}

// Copies both suggested amounts over the kept ones, which removes the difference, so Image16 is
// hidden.
void ZgloszenieForm::Image16_Click()
{
    XPText11->setText(XPText16->text());
    XPText12->setText(XPText17->text());
    Image16->hide();
}

std::optional<QString> ZgloszenieForm::walutaZnana() const
{
    return dictionaries::walutaZgloszenia(IDKrajStart, IDKrajStop, mainwindow::mainState().RsKraje);
}

// Falls back to the caption, which WyswietlKoszt leaves showing the last currency that was known.
QString ZgloszenieForm::walutaKwoty() const
{
    return walutaZnana().value_or(Label3[1]->text());
}

// Recomputes the suggested cost from both sides' prices, the counts and the kind, and shows it. It
// keeps the rates it used for the save. It sets the kept amounts and the foreign field's read-only
// state. It warns once about a missing rate, and decides whether the split switch is offered.
void ZgloszenieForm::WyswietlKoszt()
{
    core::CoreState &s = core::state();
    const std::optional<QString> znana = walutaZnana();
    const QString waluta = znana.value_or(Label3[1]->text());
    Label3[1]->setText(waluta);
    Label3[2]->setText(waluta);
    // A side with no region chosen is priced at zero.
    if (XPCombo4->currentIndex() < 0)
        CenyStart.fill(0);
    if (XPCombo5->currentIndex() < 0)
        CenyStop.fill(0);
    XPFrame6->hide();
    if (kierunekDoWyboru(IDKrajStart, IDKrajStop)) {
        XPFrame6->show();
        XPCombo7->setCurrentIndex(s.WyboryList[7]);
    }
    DaneKosztu d;
    d.ilosc = iloscDoKosztu(XPText1->text());
    d.dodatkowe = iloscDoKosztu(XPText13->text());
    d.zwierzeta = iloscDoKosztu(XPText14->text());
    d.rodzaj = s.WyboryList[2];
    // With no kind chosen the method stops here, so the lines, the amounts and the split switch
    // keep what they showed before.
    if (d.rodzaj < 0)
        return;
    d.start = CenyStart;
    d.stop = CenyStop;
    d.idKrajStart = IDKrajStart;
    d.idKrajStop = IDKrajStop;
    d.p2p = mainwindow::ustawienie(QStringLiteral("P2P")).toInt();
    d.waluta = waluta;
    // The rates the database holds now: another desk may have re-priced since this one started.
    d.kursy = dictionaries::kursyWBazie(core::ConBaza())
                  .value_or(dictionaries::KursyWalut{
                      mainwindow::ustawienie(QStringLiteral("EU")).toDouble(),
                      mainwindow::ustawienie(QStringLiteral("GBP")).toDouble(),
                      mainwindow::ustawienie(QStringLiteral("CHF")).toDouble()});
    Sugestia = policzKoszt(d);
    // The save later uses these same rates, so the foreign amount it writes matches the one shown.
    m_kursySugestii = d.kursy;
    // The lines name no foreign currency before one is known (the captions keep their text),
    // nor one that gives no foreign amount.
    const QString naLiniach = Sugestia.bezObcej ? QString() : znana.value_or(QString());
    Label2[16]->setText(liniaKosztu(Sugestia.glownaPln, Sugestia.glownaObca, naLiniach));
    Label2[17]->setText(liniaKosztu(Sugestia.dodatkowaPln, Sugestia.dodatkowaObca, naLiniach));
    Label2[18]->setText(liniaKosztu(Sugestia.zwierzetaPln, Sugestia.zwierzetaObca, naLiniach));
    XPText16->setText(kwota(Sugestia.sumaPln()));
    XPText17->setText(Sugestia.bezObcej ? QString() : kwota(Sugestia.obca));
    // A new booking's kept amounts always follow the suggestion. An edit keeps the entered
    // amounts, except in the two cases below.
    if (nowe()) {
        XPText11->setText(XPText16->text());
        XPText12->setText(XPText17->text());
    } else if (Sugestia.bezObcej) {
        XPText12->clear(); // an amount in a currency without a rate is not kept
    } else if (znana && WalutaKosztu && *znana != *WalutaKosztu && !m_aktywacjaTrwa) {
        // The edit moved the booking to another currency: the foreign amount kept is the złoty
        // amount kept, at the new currency's rate, so that it is in the currency it is shown
        // under.
        const QVariant obca =
            dictionaries::kwotaWpisana(XPText11->text()).stan == dictionaries::StanKwoty::Kwota
                ? dictionaries::kwotaObca(kwotaZPola(XPText11->text()), *znana, d.kursy)
                : QVariant();
        // When the kept złoty field does not hold a plain amount, the foreign field is emptied.
        XPText12->setText(obca.isNull() ? QString() : kwota(obca.toDouble()));
    }
    // While m_aktywacjaTrwa is set, neither the conversion above nor this record takes place, so
    // WalutaKosztu keeps the currency it had before.
    if (znana && !m_aktywacjaTrwa)
        WalutaKosztu = znana;
    XPText12->setReadOnly(Sugestia.bezObcej);
    // The missing-rate message comes once per currency: recomputing in the same currency stays
    // silent, while a change to another currency and back warns again.
    if (Sugestia.bezObcej && BrakKursuPowiedziany != waluta) {
        BrakKursuPowiedziany = waluta;
        core::Komunikat(dictionaries::brakKwotyObcej(waluta, d.kursy), 2, 48);
        naWierzch();
    }
    // The amounts were set by code above, so the difference marker is refreshed here.
    KosztRzeczywisty_Change();
    // The split switch is offered only on a new booking of kind 0 whose count starts with a number
    // above 1.
    XPCheck3->setVisible(liczbaNaPoczatku(XPText1->text()) > 1 && nowe() && d.rodzaj == 0);
}

} // namespace booking
