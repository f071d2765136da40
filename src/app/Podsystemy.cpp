#include "app/Podsystemy.h"

#include "booking/ZgloszenieForm.h"
#include "core/CoreState.h"
#include "core/WheelScroll.h"
#include "dictionaries/KierowcaForm.h"
#include "dictionaries/KrajForm.h"
#include "dictionaries/RegionForm.h"
#include "dictionaries/SamochodyForm.h"
#include "dictionaries/WalutyForm.h"
#include "labels/PodgladNaklejek.h"
#include "lists/KlienciTab.h"
#include "lists/Listy.h"
#include "load/KalendarzObciazen.h"
#include "load/ObciazenieEtapow.h"
#include "load/ObciazenieTab.h"
#include "load/PojazdyZMiejscem.h"
#include "maintenance/Archiwum.h"
#include "maintenance/MaintenanceState.h"
#include "maintenance/UstawieniaForm.h"
#include "mainwindow/MainState.h"
#include "mainwindow/OknoGlowne.h"
#include "mainwindow/Rozszerzenia.h"
#include "map/MapState.h"
#include "map/MapaPodlaczenie.h"
#include "planning/BazaDnia.h"
#include "planning/ListyEtapow.h"
#include "planning/PlanowanieTab.h"
#include "planning/StronaKolejnosci.h"
#include "printing/Drukarki.h"
#include "printing/PanelWydruku.h"
#include "publishing/Publikowanie.h"
#include "reports/Raporty.h"
#include "routes/KolejnoscTab.h"
#include "routes/PojazdyDniaTab.h"

#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QSqlError>

namespace app {

using mainwindow::OknoGlowne;
using mainwindow::Rozszerzenia;

namespace {

// Long copies of the archive show their progress in the main window's progress bar and the
// fourth panel of its status bar.
class PostepOknaGlownego : public core::ArchiveProgress {
public:
    explicit PostepOknaGlownego(OknoGlowne *okno) : m_okno(okno) {}

    void setVisible(bool visible) override
    {
        if (m_okno)
            m_okno->ProgBarXP3->setVisible(visible);
    }
    void setValue(int percent) override
    {
        if (m_okno)
            m_okno->ProgBarXP3->setValue(percent);
    }
    void setStatus(const QString &text) override
    {
        if (m_okno)
            m_okno->ustawPanelStatusu(4, text);
    }

private:
    QPointer<OknoGlowne> m_okno;
};

void zPostepem(QWidget *owner, const std::function<void()> &praca)
{
    auto *okno = qobject_cast<OknoGlowne *>(owner ? owner->window() : nullptr);
    if (!okno)
        okno = OknoGlowne::instancja();
    PostepOknaGlownego postep(okno);
    core::CoreState &stan = core::state();
    core::ArchiveProgress *poprzedni = stan.postep;
    stan.postep = okno ? &postep : poprzedni;
    praca();
    stan.postep = poprzedni;
}

// The dates of the planning and the stop-order page, which the map reads without knowing either.
map::DatyStron datyStron()
{
    map::DatyStron d;
    const OknoGlowne *t = OknoGlowne::instancja();
    if (!t)
        return d;
    auto tekst = [](const QLineEdit *pole) { return pole ? pole->text() : QString(); };
    if (t->T2) {
        d.wyjazd = tekst(planning::T2(*t)->XPText2);
        d.powrot = tekst(planning::T2(*t)->XPText12);
    }
    if (t->T3)
        d.kolejnosc = tekst(routes::T3(*t)->XPText7);
    return d;
}

// The joint write of both databases, with which the map saves a planned route: the day file is
// the planning's, which the map does not know.
map::WynikZapisuTrasy zapisRazem(const map::ZapisNaBazie &naBazie)
{
    const planning::WynikRazem r = planning::zapiszRazem(
        [&naBazie](QSqlDatabase baza, QVector<int> &wiersze, planning::WynikRazem &b) {
            QSqlError blad;
            if (naBazie(baza, wiersze, blad))
                return true;
            planning::bladBazy(b, blad);
            return false;
        });
    map::WynikZapisuTrasy w;
    w.ok = r.ok;
    w.numer = r.numer;
    w.opis = r.opis;
    return w;
}

} // namespace

void podlaczStrony()
{
    mainwindow::StronyZakladek &s = mainwindow::stronyZakladek();
    s.T1 = [] { return new lists::KlienciTab; };
    s.T2 = [] { return new planning::PlanowanieTab; };
    s.T3 = [] { return new routes::KolejnoscTab; };
    s.T8 = [] { return new load::ObciazenieTab; };
    // A subsystem reaches a page built above it only through what is installed here.
    load::dostepDoPlanowania() = [](const OknoGlowne &t) {
        load::StronaPlanowania p;
        if (const planning::PlanowanieTab *strona = planning::T2(t)) {
            p.dataWyjazdu = strona->XPText2;
            p.dataPowrotu = strona->XPText12;
            p.siatki = {strona->Grid5, strona->Grid6, strona->Grid12, strona->Grid13};
        }
        return p;
    };
    planning::dostepDoKolejnosci() = [](const OknoGlowne &t) {
        planning::StronaKolejnosci k;
        if (const routes::KolejnoscTab *strona = routes::T3(t)) {
            k.data = strona->XPText7;
            k.listy = {strona->Grid7, strona->Grid8, strona->Grid9};
        }
        return k;
    };
}

void podlaczPodsystemy()
{
    podlaczStrony();
    Rozszerzenia &r = mainwindow::rozszerzenia();

    r.UsunStareKopie = [] { maintenance::UsunStareKopie(); };
    r.Archiwizuj = [](QWidget *owner) {
        zPostepem(owner, [owner] {
            maintenance::Archiwizuj(QString(), maintenance::BuildMode::Archive, owner);
        });
    };
    // The maintenance commands of the settings window show their progress in the main window.
    r.UstawieniaForm = [](OknoGlowne &t) {
        zPostepem(&t, [&t] { maintenance::pokazUstawieniaForm(&t); });
    };

    // The main window refreshes what each window may have changed after it closes.
    r.KrajForm = [](OknoGlowne &t) { dictionaries::pokazKrajForm(&t); };
    r.RegionForm = [](OknoGlowne &t) { dictionaries::pokazRegionForm(&t); };
    r.SamochodyForm = [](OknoGlowne &t) { dictionaries::pokazSamochodyForm(&t); };
    r.KierowcaForm = [](OknoGlowne &t) { dictionaries::pokazKierowcaForm(&t); };
    r.WalutyForm = [](OknoGlowne &t) {
        // The re-pricing rewrites the rates of the settings record the window keeps in memory.
        if (dictionaries::pokazWalutyForm(&t))
            mainwindow::wczytajUstawienia();
    };

    lists::podlaczListy(r);
    booking::podlaczZgloszenie();
    map::podlaczMape();
    map::mapState().datyStron = datyStron;
    map::mapState().zapisRazem = zapisRazem;
    r.WypAutaEtapu = [](OknoGlowne &t, int etap) { load::WypAutaEtapu(t, etap); };
    r.WypAuta = [](OknoGlowne &t, const QString &co, const QVariant &grupa, int kolOsob,
                   int kolPaczek) { load::WypAuta(t, co, grupa, kolOsob, kolPaczek); };
    r.ObciazenieTab_Load = [](OknoGlowne &t) { load::podlaczKalendarz(t); };
    planning::podlaczPlanowanie(r);
    r.OpenDzien = [](OknoGlowne &t, const QString &wyjazd, const QString &powrot,
                     QString *blad) {
        planning::WynikDnia w;
        zPostepem(&t, [&] { w = planning::OpenDzien(wyjazd, powrot); });
        if (blad)
            *blad = w.blad;
        return w.ok;
    };
    routes::podlaczKolejnosc(r);
    r.Label4_Click = [](OknoGlowne &t, int Index) { printing::Label4_Click(*routes::T3(t), Index); };
    printing::podlaczDrukowanie(r);
    labels::podlaczNaklejki();
    // After the print panel, whose "&Publikuj" it serves.
    publishing::podlaczPublikowanie(r);
    reports::podlaczRaporty(r);

    r.HookMouseWheel = [](QWidget *w) { core::HookMouseWheel(w); };
    r.UnhookMouseWheel = [](QWidget *w) { core::UnhookMouseWheel(w); };
}

} // namespace app
