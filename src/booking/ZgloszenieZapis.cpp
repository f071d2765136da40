// The booking window's save: the checks in their order, the questions about the cost, the split
// into one booking per person, the distance, and the rows with the client's mark.

#include "booking/ZapisZgloszenia.h"
#include "booking/ZgloszenieForm.h"
#include "core/Clock.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/DialogHost.h"
#include "core/Komunikat.h"
#include "core/Lookups.h"
#include "mainwindow/MainState.h"
#include "map/MapaPomoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>

namespace booking
{

namespace
{

// An empty text becomes a null string, so the column receives NULL rather than ''.
QVariant tekstLubNull(const QString &t)
{
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

// With no point the result is a null double; otherwise `x` picks the x or the y coordinate.
QVariant wspolrzedna(const std::optional<QPointF> &w, bool x)
{
    if (!w)
        return QVariant(QMetaType(QMetaType::Double));
    return x ? w->x() : w->y();
}

} // namespace

// Saves the booking in order: checks, cost questions, split, distance, columns, write, close. A
// failed check or a declined question returns before anything is written. A failed write puts back
// the count and amounts changed by the split, and leaves the window open.
void ZgloszenieForm::Command1_Click()
{
    core::CoreState &s = core::state();
    const bool mapa = mainwindow::mainState().MapaAktywna;
    // The currency is read once and used for the checks, the questions and the write alike.
    const QString waluta = walutaKwoty();

    // 1. Checks.
    PolaZgloszenia p;
    p.data = XPText2->text();
    p.rodzaj = XPCombo2->currentText();
    p.indeksRodzaju = XPCombo2->currentIndex();
    p.ilosc = XPText1->text();
    p.dodatkowe = XPCheck1->isChecked();
    p.iloscDB = XPText13->text();
    p.zwierzeta = XPCheck2->isChecked();
    p.iloscZ = XPText14->text();
    p.kraj1 = XPCombo1->currentText();
    p.miejscowosc1 = XPText4->text();
    p.miejsce1 = !XPList1->selectedItems().isEmpty();
    p.region1 = XPCombo4->currentText();
    p.kraj2 = XPCombo3->currentText();
    p.miejscowosc2 = XPText8->text();
    p.miejsce2 = !XPList2->selectedItems().isEmpty();
    p.region2 = XPCombo5->currentText();
    p.koszt = XPText11->text();
    p.kosztEU = XPText12->text();
    p.walutaObca = waluta;
    p.bezKwotyObcej = Sugestia.bezObcej;
    p.adresat = !XPFrame7->isHidden();
    p.nazwiskoAdresata = XPText21->text();
    p.telefonAdresata = XPText18->text();
    p.dataZP = XPText23->text();
    p.nrZP = XPText24->text();
    p.dzienZP = XPText25->text();
    if (const auto blad = sprawdzZgloszenie(p, mapa)) {
        if (blad->pole == PoleZgloszenia::Lokalizacja1 ||
            blad->pole == PoleZgloszenia::Lokalizacja2) {
            // A location error is shown on the side's place list instead of on a field.
            const int nr = blad->pole == PoleZgloszenia::Lokalizacja1 ? 1 : 2;
            core::Komunikat(blad->komunikat, 2, 16);
            wybierzWpis(nr, 0);
            naWierzch();
            return;
        }
        // The widgets must follow PoleZgloszenia's enumerators one for one, since the error's
        // field indexes this array directly.
        QWidget *pola[] = {XPText2,  XPCombo2, XPText1,  XPText13, XPText14, XPCombo1, XPText4,
                           XPList1,  XPCombo4, XPCombo3, XPText8,  XPList2,  XPCombo5, XPText11,
                           XPText12, XPText21, XPText18, XPText23, XPText24, XPText25};
        core::dialogHost().beep();
        core::Komunikat(blad->komunikat, 2, 0);
        naWierzch();
        pola[int(blad->pole)]->setFocus();
        return;
    }

    // 2. Questions.
    for (const QString &pytanie :
         pytaniaOKoszt(XPText11->text(), XPText12->text(), waluta, !Image16->isHidden())) {
        // Only the answer -1 lets the save go on to the next question.
        if (core::Pytanie(pytanie, 2, 16) != -1) {
            naWierzch();
            return;
        }
    }

    // 3. Split: each person's booking with the one-person suggestion.
    int liczba = 1;
    // The entries are kept so that a failed write can put them back.
    const QString ilosc = XPText1->text();
    const QString koszt = XPText11->text();
    const QString kosztEU = XPText12->text();
    // A switch that is ticked but hidden is ignored. With a leading number of 4, four rows are
    // written, each with an Ilosc of 1.
    if (XPCheck3->isChecked() && !XPCheck3->isHidden()) {
        liczba = int(liczbaNaPoczatku(ilosc));
        XPText1->setText(QStringLiteral("1"));
    }

    // 4. Distance.
    if (XPText26->text().isEmpty() && !XPList1->selectedItems().isEmpty() &&
        !XPList2->selectedItems().isEmpty())
        XPText26->setText(map::ObliczOdleglosc(wybraneMiejsce(1), wybraneMiejsce(2)));

    // 5, 6. The row's columns.
    const bool dodatkowe = !XPText13->isHidden();
    // Field visibility decides whether the counts are written, not the check boxes; a hidden field
    // writes 0.
    const bool zwierzeta = !XPText14->isHidden();
    QVector<Kolumna> k;
    // Columns are kept in the order they are added, and odczytane below is built in that same
    // order.
    auto dodaj = [&k](const char *nazwa, const QVariant &v) {
        k << Kolumna{QLatin1String(nazwa), v};
    };
    dodaj("Co", XPCombo2->currentText().left(1));
    // When liczbaSztuk gives no value, the count written is the default given: 1 here, 0 for the
    // extra counts below.
    dodaj("Ilosc", liczbaSztuk(XPText1->text(), 1).value_or(1));
    dodaj("Data", dataDoZapisu(XPText2->text()));
    dodaj("IloscDB", dodatkowe ? liczbaSztuk(XPText13->text(), 0).value_or(0) : 0);
    dodaj("IloscZ", zwierzeta ? liczbaSztuk(XPText14->text(), 0).value_or(0) : 0);
    // A cleared direction box counts as index 0.
    dodaj("TempKraj", tempKraj(IDKrajStart, IDKrajStop, qMax(0, XPCombo7->currentIndex())));
    QVector<core::WierszSlownika> slowniki;
    for (int nr : {1, 2}) {
        const Strona st = strona(nr);
        const bool start = nr == 1;
        dodaj(start ? "Kraj1" : "Kraj2", *st.idKraju);
        s.IDKraj = *st.idKraju;
        // IDRegion is zeroed so that an empty region box gives 0 rather than the other side's
        // region.
        s.IDRegion = 0;
        const QString region = st.region->currentText();
        if (!region.isEmpty())
            core::FindRegion(region);
        // The region the side's prices came from, while the box still shows it: one another
        // desk deleted and added again under its name is not the one priced.
        const int idRegionu = m_nazwaRegionu[size_t(nr)] == region && m_idRegionu[size_t(nr)] > 0
                                  ? m_idRegionu[size_t(nr)]
                                  : s.IDRegion;
        // For example, if region 12 was priced and its name still shows, 12 is written even when
        // FindRegion now finds another ID. A changed box takes FindRegion's ID instead.
        dodaj(start ? "Rejon1" : "Rejon2", idRegionu);
        // Each side adds two entries, country then region, each pairing the ID written with the
        // name shown.
        slowniki << core::WierszSlownika{QStringLiteral("TS_Kraj"), QStringLiteral("Kraj"),
                                         *st.idKraju, st.kraj->currentText(),
                                         QStringLiteral("Kraj")}
                 << core::WierszSlownika{QStringLiteral("TS_Region"), QStringLiteral("Region"),
                                         idRegionu, region, QStringLiteral("Region")};
        dodaj(start ? "Kod1" : "Kod2", tekstLubNull(st.kod->text()));
        dodaj(start ? "Miejscowosc1" : "Miejscowosc2", st.miejscowosc->text());
        // The location and coordinate columns are written only while the map is active.
        if (mapa) {
            dodaj(start ? "Lokalizacja1" : "Lokalizacja2", wybraneMiejsce(nr));
            dodaj(start ? "Lx1" : "Lx2", wspolrzedna(*st.wspolrzedne, true));
            dodaj(start ? "Ly1" : "Ly2", wspolrzedna(*st.wspolrzedne, false));
        }
        dodaj(start ? "NrM1" : "NrM2", tekstLubNull(st.nrM->text()));
        dodaj(start ? "Ulica1" : "Ulica2", tekstLubNull(st.ulica->text()));
        dodaj(start ? "Dom1" : "Dom2", tekstLubNull(st.dom->text()));
        dodaj(start ? "1Telefon1" : "2Telefon1", tekstLubNull(st.telefon1->text()));
        dodaj(start ? "1Telefon2" : "2Telefon2", tekstLubNull(st.telefon2->text()));
    }
    // The addressee's columns are written only while XPFrame7 is shown, as in the checks.
    if (p.adresat) {
        dodaj("Nazwisko", XPText21->text());
        dodaj("Telefon", XPText18->text());
        dodaj("Telefon2", tekstLubNull(XPText22->text()));
        dodaj("DataZP", tekstLubNull(dataDoZapisu(XPText23->text())));
        dodaj("NrZP", tekstLubNull(XPText24->text()));
        dodaj("DzienZP", tekstLubNull(dataDoZapisu(XPText25->text())));
    }
    dodaj("Koszt", kwotaZPola(XPText11->text()));
    // With no foreign amount the column gets a null double instead of the parsed field.
    dodaj("KosztEU", Sugestia.bezObcej ? QVariant(QMetaType(QMetaType::Double))
                                       : QVariant(kwotaZPola(XPText12->text())));
    // A cleared payment box counts as 0.
    dodaj("Zaplata", qMax(0, XPCombo6->currentIndex()));
    dodaj("Rabat", XPCheck4->isChecked() ? 1 : 0);
    dodaj("Uwagi", tekstLubNull(XPText15->toPlainText()));

    ZapisWierszy z;
    // A new booking passes ID 0.
    z.idZgloszenia = nowe() ? 0 : m_idZgloszenia;
    z.idKlienta = m_idKlienta;
    z.liczba = liczba;
    z.kolumny = k;
    // An edit is written over what the window read, and only while the row still holds it.
    if (!nowe()) {
        // A new booking leaves odczytane empty; an edit gives one read value per column, in the
        // columns' order.
        for (const Kolumna &kolumna : std::as_const(k))
            z.odczytane << m_wiersz.value(kolumna.nazwa);
    }
    z.literaBazy = mainwindow::ustawienie(QStringLiteral("IDUni")).toString();
    // Today's date is formatted with the shared FormatDaty.
    z.dzis = core::today().toString(s.FormatDaty);
    // The foreign amount was worked out at these rates: a re-pricing since is followed.
    z.kursy = m_kursySugestii;
    z.waluta = waluta;
    z.slowniki = slowniki;
    bool zmienione = false;
    bool slownikZmieniony = false;
    const core::BladBazy b =
        zapiszZgloszenia(core::ConBaza(), z, nullptr, &zmienione, &slownikZmieniony);
    if (!b.ok) {
        // Nothing was written: the window stays as the operator left it.
        if (liczba > 1) {
            XPText1->setText(ilosc);
            XPText11->setText(koszt);
            XPText12->setText(kosztEU);
        }
        // Only the answer -1 reloads the booking; either way the window stays open without the
        // general message.
        if (zmienione) {
            // Another desk changed the booking since the window read it: the operator chooses
            // between reading it again and keeping the entries to compare.
            if (core::Pytanie(b.opis + QChar(13) + QChar(13) +
                                  QStringLiteral("Czy wczytać zgłoszenie ponownie ?"),
                              2, 48) == -1)
                wczytajPonownie();
            naWierzch();
            return;
        }
        core::Komunikat(tekstBleduZapisu(b), 0, 16);
        // When a dictionary entry changed, the countries and regions are reloaded, so the next
        // attempt uses the current lists.
        if (slownikZmieniony)
            wczytajSlownikiPonownie();
        naWierzch();
        return;
    }

    // 8. Closing.
    s.WynikOK = -1;
    // WynikOK is set to -1 before the window closes.
    zamknijOkno();
}

} // namespace booking
