#include "app/Podsystemy.h"

#include "booking/ZgloszenieForm.h"
#include "core/WheelScroll.h"
#include "dictionaries/KierowcaForm.h"
#include "dictionaries/KrajForm.h"
#include "dictionaries/RegionForm.h"
#include "dictionaries/SamochodyForm.h"
#include "dictionaries/WalutyForm.h"
#include "labels/PodgladNaklejek.h"
#include "lists/Listy.h"
#include "load/KalendarzObciazen.h"
#include "load/ObciazenieEtapow.h"
#include "load/PojazdyZMiejscem.h"
#include "routes/KolejnoscTab.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Rozszerzenia.h"
#include "mainwindow/TransportForm.h"
#include "maintenance/Archiwum.h"
#include "maintenance/MaintenanceState.h"
#include "maintenance/UstawieniaForm.h"
#include "map/MapaPodlaczenie.h"
#include "planning/ListyEtapow.h"
#include "planning/BazaDnia.h"
#include "routes/PojazdyDniaTab.h"
#include "printing/Drukarki.h"
#include "printing/PanelWydruku.h"
#include "publishing/Publikowanie.h"
#include "reports/Raporty.h"

#include <QPointer>
#include <QProgressBar>

namespace mainwindow {

namespace {

// Long copies of the archive show their progress in the main window's progress bar and the
// fourth panel of its status bar.
class PostepOknaGlownego : public maintenance::ArchiveProgress {
public:
    explicit PostepOknaGlownego(TransportForm *okno) : m_okno(okno) {}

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
    QPointer<TransportForm> m_okno;
};

void zPostepem(QWidget *owner, const std::function<void()> &praca)
{
    auto *okno = qobject_cast<TransportForm *>(owner ? owner->window() : nullptr);
    if (!okno)
        okno = TransportForm::instancja();
    PostepOknaGlownego postep(okno);
    auto &stan = maintenance::maintenanceState();
    maintenance::ArchiveProgress *poprzedni = stan.postep;
    stan.postep = okno ? &postep : poprzedni;
    praca();
    stan.postep = poprzedni;
}

} // namespace

void podlaczPodsystemy()
{
    Rozszerzenia &r = rozszerzenia();

    r.UsunStareKopie = [] { maintenance::UsunStareKopie(); };
    r.Archiwizuj = [](QWidget *owner) {
        zPostepem(owner, [owner] {
            maintenance::Archiwizuj(QString(), maintenance::BuildMode::Archive, owner);
        });
    };
    // The maintenance commands of the settings window show their progress in the main window.
    r.UstawieniaForm = [](TransportForm &t) {
        zPostepem(&t, [&t] { maintenance::pokazUstawieniaForm(&t); });
    };

    // The main window refreshes what each window may have changed after it closes.
    r.KrajForm = [](TransportForm &t) { dictionaries::pokazKrajForm(&t); };
    r.RegionForm = [](TransportForm &t) { dictionaries::pokazRegionForm(&t); };
    r.SamochodyForm = [](TransportForm &t) { dictionaries::pokazSamochodyForm(&t); };
    r.KierowcaForm = [](TransportForm &t) { dictionaries::pokazKierowcaForm(&t); };
    r.WalutyForm = [](TransportForm &t) {
        // The re-pricing rewrites the rates of the settings record the window keeps in memory.
        if (dictionaries::pokazWalutyForm(&t))
            wczytajUstawienia();
    };

    lists::podlaczListy(r);
    booking::podlaczZgloszenie();
    map::podlaczMape();
    r.WypAutaEtapu = [](TransportForm &t, int etap) { load::WypAutaEtapu(t, etap); };
    r.WypAuta = [](TransportForm &t, const QString &co, const QVariant &grupa, int kolOsob,
                   int kolPaczek) { load::WypAuta(t, co, grupa, kolOsob, kolPaczek); };
    r.ObciazenieTab_Load = [](TransportForm &t) { load::podlaczKalendarz(t); };
    planning::podlaczPlanowanie(r);
    r.OpenDzien = [](TransportForm &t, const QString &wyjazd, const QString &powrot,
                     QString *blad) {
        routes::WynikDnia w;
        zPostepem(&t, [&] { w = routes::OpenDzien(wyjazd, powrot); });
        if (blad)
            *blad = w.blad;
        return w.ok;
    };
    routes::podlaczKolejnosc(r);
    r.Label4_Click = [](TransportForm &t, int Index) { printing::Label4_Click(*t.T3, Index); };
    printing::podlaczDrukowanie(r);
    labels::podlaczNaklejki();
    // After the print panel, whose "&Publikuj" it serves.
    publishing::podlaczPublikowanie(r);
    reports::podlaczRaporty(r);

    r.HookMouseWheel = [](QWidget *w) { core::HookMouseWheel(w); };
    r.UnhookMouseWheel = [](QWidget *w) { core::UnhookMouseWheel(w); };
}

} // namespace mainwindow
