// The main window's reload of dictionaries and settings, its top bar, tabs and menus, and the
// procedures of the tabs' subsystems it calls.

#include "mainwindow/TransportForm.h"

#include "core/CoreState.h"
#include "core/HasloForm.h"
#include "core/Database.h"
#include "core/Komunikat.h"
#include "core/Utils.h"
#include "mainwindow/MainState.h"
#include "mainwindow/NazwyStron.h"
#include "mainwindow/Rozszerzenia.h"
#include "mainwindow/Slowniki.h"
#include "mainwindow/WebTab.h"
#include "mainwindow/ZakladkiSS.h"

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QTableWidget>

namespace mainwindow
{

namespace
{
// How often the first-run settings may be sent back in a row before the reload gives up and
// lets the user work: a settings window that closes without storing anything must not keep the
// program in an endless round.
constexpr int kNajwiecejRundUstawien = 10;

// With `ids`, each item keeps the ID of its row as item data (the empty entry has none).
void napelnij(QComboBox *combo, const QStringList &items, bool pustaPierwsza,
              const QVariantList &ids = {})
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    if (pustaPierwsza)
        combo->addItem(QString());
    for (qsizetype i = 0; i < items.size(); ++i)
        combo->addItem(items.at(i), ids.value(i));
}
} // namespace

// --- Reload
// ---------------------------------------------------------------------------------------

bool TransportForm::OpenInne()
{
    // Reads every dictionary for the current company and fills the lists even when reading stops
    // early, so the lists of the steps already read are refreshed before the failure is logged and
    // false is returned. The warning reports the failing step as `ukonczonyKrok + 1`.
    const DaneSlownikow dane = wczytajSlowniki(core::state().DaneFirmy);
    wypelnijListy(dane);
    if (!dane.kompletne()) {
        qWarning("OpenInne: step %d failed: %s", dane.ukonczonyKrok + 1, qPrintable(dane.blad));
        return false;
    }

    // Settings never saved: the user is sent to the settings first.
    if (ustawienie(QStringLiteral("MasaP")).isNull() && rozszerzenia().UstawieniaForm &&
        m_glebokoscUstawien < kNajwiecejRundUstawien) {
        // The first-run round needs three things: the MasaP setting was never stored, the settings
        // window extension exists, and the nesting depth is below the limit. XPButton34_Click
        // calls OpenInne again. If MasaP is still null there, the round nests once more, and
        // `m_glebokoscUstawien` stops this after 10 levels.
        core::Komunikat(
            QStringLiteral("Przed przystąpieniem do pracy z programem,\rkonieczne jest "
                           "ustalenie podstawowych parametrów jego pracy.\r\rUruchamiam "
                           "opcję ustawienia."),
            2, 32);
        // TrybOkna holds "UstawStart" only while the settings window runs, so code reading it
        // during that call sees the first-run mode. It is cleared again once the call returns.
        core::state().TrybOkna = QStringLiteral("UstawStart");
        ++m_glebokoscUstawien;
        XPButton34_Click();
        --m_glebokoscUstawien;
        core::state().TrybOkna.clear();
    }

    // The stage settings and the stage headers are applied only when every dictionary was read.
    przepiszUstawieniaEtapow(mainState().RsUstawienia);
    ustawNaglowkiEtapow();
    return true;
}

void TransportForm::wypelnijListy(const DaneSlownikow &d)
{
    // Each step's lists are filled only if reading got at least that far. The Krok constants are
    // compared as an order, so a stop after the regions step fills countries and regions and
    // leaves the later lists with their old contents. Every combo gets an empty first entry, so
    // item i of a list lands at index i + 1.
    const int krok = d.ukonczonyKrok;
    if (krok >= KrokKraje) {
        napelnij(kontrolka<QComboBox>(T2, QStringLiteral("XPCombo3")), d.kraje, true, d.idKrajow);
        napelnij(kontrolka<QComboBox>(T2, QStringLiteral("XPCombo13")), d.kraje, true, d.idKrajow);
    }
    if (krok >= KrokRegiony) {
        napelnij(kontrolka<QComboBox>(T2, QStringLiteral("XPCombo4")), d.regiony, true, d.idRegionow);
        napelnij(kontrolka<QComboBox>(T2, QStringLiteral("XPCombo14")), d.regiony, true, d.idRegionow);
    }
    if (krok >= KrokPojazdy) {
        // The route pages' addresses come with the vehicles step, so they are refreshed along with
        // the five registration combos.
        T9->ustawStronyTras(d.adresyStron);
        for (QComboBox *c :
             {kontrolka<QComboBox>(T2, QStringLiteral("XPCombo6")), kontrolka<QComboBox>(T2, QStringLiteral("XPCombo7")), kontrolka<QComboBox>(T2, QStringLiteral("XPCombo9")), kontrolka<QComboBox>(T2, QStringLiteral("XPCombo10")), kontrolka<QComboBox>(T2, QStringLiteral("XPCombo16"))})
            napelnij(c, d.rejestracje, true, d.idAut);
    }
    if (krok >= KrokGrupy) {
        // Groups carry no IDs, so their items hold an invalid QVariant as data.
        napelnij(kontrolka<QComboBox>(T2, QStringLiteral("XPCombo23")), d.grupy, true);
        napelnij(kontrolka<QComboBox>(T2, QStringLiteral("XPCombo25")), d.grupy, true);
    }
    if (krok >= KrokMiejscowosci)
        napelnij(kontrolka<QComboBox>(T1, QStringLiteral("XPCombo2")), d.miejscowosci, true);
    if (krok >= KrokKategorie)
        napelnij(kontrolka<QComboBox>(T1, QStringLiteral("XPCombo11")), d.kategorie, true);
    if (krok >= KrokUlubione) {
        // XPText13's signals stay blocked while the home page and favourites are set, so its
        // handlers do not react to this programmatic change.
        const QSignalBlocker blocker(T9->XPText13);
        T9->ustawUlubione(adresStronyDomowej(), d.ulubione);
    }
}

void TransportForm::ustawNaglowkiEtapow()
{
    // Each pair maps a stage (1 to 4) of `TabEtapy` to an element of the Label2 control array. On
    // the planning tab these are elements 6, 7, 12 and 11, and on the order tab 8, 10, 15 and 17,
    // so every stage header appears on both tabs.
    const auto &etapy = mainState().TabEtapy;
    const std::pair<int, int> planowanie[] = {{1, 6}, {2, 7}, {3, 12}, {4, 11}};
    const std::pair<int, int> kolejnosc[] = {{1, 8}, {2, 10}, {3, 15}, {4, 17}};
    for (const auto &[etap, etykieta] : planowanie)
        elementTablicy(T2, QStringLiteral("Label2"), etykieta)->setText(etapy[etap].naglowek);
    for (const auto &[etap, etykieta] : kolejnosc)
        elementTablicy(T3, QStringLiteral("Label2"), etykieta)->setText(etapy[etap].naglowek);
}

// --- Top bar ------------------------------------------------------------------------------------

void TransportForm::oknoSlownika(const std::function<void(OknoGlowne &)> &okno)
{
    // The main window switches to tab 0 and stays disabled while the dictionary window runs. It is
    // enabled again afterwards whether or not a window was set, and with an empty callback only
    // the tab switch remains.
    SSTab1->setCurrentIndex(0);
    setEnabled(false);
    if (okno)
        okno(*this);
    setEnabled(true);
}

void TransportForm::XPButton31_Click()
{
    oknoSlownika(rozszerzenia().KrajForm);
    // The country list is read again after the window closes, whether or not anything in it
    // changed.
    wczytajKraje();
}

void TransportForm::XPButton32_Click()
{
    // Regions belong to countries, so with no countries loaded the region window is not opened at
    // all.
    if (mainState().RsKraje.isEmpty()) {
        core::Komunikat(QStringLiteral("Najpierw zdefiniuj KRAJE - Przerywam !"), 2, 0);
        return;
    }
    oknoSlownika(rozszerzenia().RegionForm);
    wczytajRegiony();
}

void TransportForm::XPButton33_Click()
{
    oknoSlownika(rozszerzenia().SamochodyForm);
    // Vehicles and drivers feed several combos and the route pages, so the full reload runs rather
    // than a single list.
    OpenInne();
}

void TransportForm::XPButton48_Click()
{
    oknoSlownika(rozszerzenia().KierowcaForm);
    OpenInne();
}

void TransportForm::XPButton34_Click()
{
    // The settings window opens only after the options password check passes. A refused check
    // leaves everything unchanged.
    if (!core::SprawdzHasloOpcji())
        return;
    oknoSlownika(rozszerzenia().UstawieniaForm);
    // A file operation of the window may have renumbered the bookings under the day file: the
    // lists below read it only after its gate built it again.
    core::BazaDniaGotowa();
    // After the settings the reload comes first, then the lists are filled from the new settings.
    // The order matches the tab switch: return dates, then VirtualGrid, then WypGrid7.
    OpenInne();
    WypGrid1(0);
    WypGrid3();
    WypGrid4();
    WypGrid10();
    WypGrid11();
    // The return loads are read on each vehicle's next return date, which the reload cleared.
    if (core::czyData(kontrolka<QLineEdit>(T2, QStringLiteral("XPText2"))->text()))
        wypelnijDatyPowrotu();
    VirtualGrid();
    WypGrid7();
}

void TransportForm::XPButton51_Click()
{
    if (!core::SprawdzHasloOpcji())
        return;
    // The currency window opens without switching tabs or disabling the main window.
    if (rozszerzenia().WalutyForm)
        rozszerzenia().WalutyForm(*this);
}

void TransportForm::XPButtonMapa_Click()
{
    // Nothing happens unless the map is active and a handler to raise it exists.
    if (mainState().MapaAktywna && rozszerzenia().MapaNaWierzch)
        rozszerzenia().MapaNaWierzch();
}

// --- Tabs ---------------------------------------------------------------------------------------

void TransportForm::SSTab1_Click(int previousTab)
{
    MainState &ms = mainState();
    // The map's grid link is dropped on every tab change, whichever tab is entered.
    ms.GridMapy = nullptr;
    const int tab = SSTab1->currentIndex();
    // Tabs 1 to 3 plan trips and need vehicles. With none loaded, a message is shown and the view
    // is sent back to tab 0.
    if (tab >= 1 && tab <= 3) {
        if (ms.RsAuta.isEmpty()) {
            core::Komunikat(QStringLiteral("Lista POJAZDÓW jest pusta.\rPrzed planowaniem wyjazdów "
                                           "uzupełnij listę pojazdów!"),
                            2, 0);
            SSTab1->setCurrentIndex(0);
            return;
        }
        // Bookings may have changed on the other tabs: the day database is built again.
        if (previousTab != 1 && previousTab != 2 && rozszerzenia().WejscieNaPlanowanie)
            rozszerzenia().WejscieNaPlanowanie(*this);
        // Tab 1 refreshes only the grid pair of the inner page in view: 10 and 11 for index 1,
        // otherwise 3 and 4.
        if (tab == 1) {
            if (kontrolka<ZakladkiSS>(T2, QStringLiteral("SSTab2"))->currentIndex() == 1) {
                WypGrid10();
                WypGrid11();
            } else {
                WypGrid3();
                WypGrid4();
            }
            return;
        }
        // Tabs 2 and 3 both reach this point. With Picture2 hidden, the print-parameter panel is
        // toggled first.
        if (kontrolka<QWidget>(T3, QStringLiteral("Picture2"))->isHidden())
            XPButton9_Click();
        // Return dates, the virtual grid and grid 7 are refreshed only when XPText2 holds a valid
        // date.
        if (core::czyData(kontrolka<QLineEdit>(T2, QStringLiteral("XPText2"))->text())) {
            wypelnijDatyPowrotu();
            VirtualGrid();
            WypGrid7();
        }
        return;
    }
    if (tab == 0)
        Grid1_Click();
}

void TransportForm::wypelnijDatyPowrotu()
{
    // One statement for the fleet: a statement per vehicle was most of entering the tab.
    if (const auto &wypelnij = rozszerzenia().WypelnijDatyPowrotu)
        wypelnij(*this);
}

void TransportForm::SSTab2_Click(int previousTab)
{
    Q_UNUSED(previousTab);
    // Index 1 of SSTab2 shows panel T5 with grids 10 and 11; any other index shows T4 with grids 3
    // and 4. One panel is hidden before the other is shown.
    if (kontrolka<ZakladkiSS>(T2, QStringLiteral("SSTab2"))->currentIndex() == 1) {
        kontrolka<QWidget>(T2, QStringLiteral("T4"))->hide();
        kontrolka<QWidget>(T2, QStringLiteral("T5"))->show();
        WypGrid10();
        WypGrid11();
    } else {
        kontrolka<QWidget>(T2, QStringLiteral("T5"))->hide();
        kontrolka<QWidget>(T2, QStringLiteral("T4"))->show();
        WypGrid3();
        WypGrid4();
    }
}

void TransportForm::XPButton9_Click()
{
    // The panel and the lists it moves belong to the stop-order page.
    QMetaObject::invokeMethod(T3, "przelaczParametryWydruku");
    // Grid7_Click runs after the panel switch, so it works on the page as the switch left it.
    Grid7_Click();
}

// --- Side panel of the first tab ----------------------------------------------------------------

void TransportForm::XPButton43_Click()
{
    // The summary print menu pops up at the mouse position.
    MenDrukZestawienia->popup(QCursor::pos());
}

void TransportForm::XPButton42_Click()
{
    if (rozszerzenia().PrzelewyForm)
        rozszerzenia().PrzelewyForm(*this);
    // The first tab's selection is refreshed after the transfers window, whether or not one was
    // opened.
    Grid1_Click();
}

void TransportForm::XPButton37_Click()
{
    if (rozszerzenia().KurierSzukaj)
        rozszerzenia().KurierSzukaj(*this);
}

// --- Procedures of the tabs' subsystems ---------------------------------------------------------

void TransportForm::WypGrid1(int Lewy)
{
    // This and the procedures below forward to the matching handler of `rozszerzenia()` with this
    // window as the first argument. A handler that is not set makes the call do nothing.
    if (rozszerzenia().WypGrid1)
        rozszerzenia().WypGrid1(*this, Lewy);
}

void TransportForm::Grid1_Click()
{
    if (rozszerzenia().Grid1_Click)
        rozszerzenia().Grid1_Click(*this);
}

void TransportForm::FindOsoba(const QString &JakaOsoba)
{
    if (rozszerzenia().FindOsoba)
        rozszerzenia().FindOsoba(*this, JakaOsoba);
}

void TransportForm::WypGrid2(int NrData)
{
    if (rozszerzenia().WypGrid2)
        rozszerzenia().WypGrid2(*this, NrData);
}

void TransportForm::XPButton4_Click()
{
    if (rozszerzenia().XPButton4_Click)
        rozszerzenia().XPButton4_Click(*this);
}

void TransportForm::WypGrid3()
{
    if (rozszerzenia().WypGrid3)
        rozszerzenia().WypGrid3(*this);
}

void TransportForm::WypGrid4()
{
    if (rozszerzenia().WypGrid4)
        rozszerzenia().WypGrid4(*this);
}

void TransportForm::WypGrid10()
{
    if (rozszerzenia().WypGrid10)
        rozszerzenia().WypGrid10(*this);
}

void TransportForm::WypGrid11()
{
    if (rozszerzenia().WypGrid11)
        rozszerzenia().WypGrid11(*this);
}

void TransportForm::VirtualGrid()
{
    if (rozszerzenia().VirtualGrid)
        rozszerzenia().VirtualGrid(*this);
}

void TransportForm::WypGrid7()
{
    if (rozszerzenia().WypGrid7)
        rozszerzenia().WypGrid7(*this);
}

void TransportForm::Grid7_Click()
{
    if (rozszerzenia().Grid7_Click)
        rozszerzenia().Grid7_Click(*this);
}

namespace
{
void wypAutaEtapu(TransportForm &t, int etap)
{
    // WypAuta5, WypAuta6, WypAuta12 and WypAuta13 pass stages 1, 2, 3 and 4 in that order.
    if (rozszerzenia().WypAutaEtapu)
        rozszerzenia().WypAutaEtapu(t, etap);
}
} // namespace

void TransportForm::WypAuta5()
{
    wypAutaEtapu(*this, 1);
}

void TransportForm::WypAuta6()
{
    wypAutaEtapu(*this, 2);
}

void TransportForm::WypAuta12()
{
    wypAutaEtapu(*this, 3);
}

void TransportForm::WypAuta13()
{
    wypAutaEtapu(*this, 4);
}

void TransportForm::WypAuta(const QString &CoZgl, const QVariant &GrupaZgl, int KolOsob,
                            int KolPaczek)
{
    if (rozszerzenia().WypAuta)
        rozszerzenia().WypAuta(*this, CoZgl, GrupaZgl, KolOsob, KolPaczek);
}

} // namespace mainwindow
