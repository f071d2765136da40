// The menu "Plik" of the map window: map files and GPX exports in the folder PTM, printing, and
// loading a saved map.
#include "core/Clock.h"
#include "core/CoreState.h"
#include "core/Komunikat.h"
#include "core/Utils.h"
#include "mainwindow/MainState.h"
#include "map/MapControl.h"
#include "map/MapState.h"
#include "map/MapaForm.h"
#include "map/PlikiMapy.h"
#include "map/ZapiszJakoForm.h"

#include <QLineEdit>
#include <QTableWidget>

namespace map
{

namespace
{

// What the map shows, read at the moment the menu item is chosen.
ZawartoscMapy zawartosc()
{
    ZawartoscMapy z;
    z.TrybMapy = mapState().TrybMapy;
    z.etykieta = mapState().TagImage1;
    if (const auto &daty = mapState().datyStron) {
        const DatyStron d = daty();
        z.dataWyjazdu = d.wyjazd;
        z.dataPowrotu = d.powrot;
        z.dataKolejnosci = d.kolejnosc;
    }
    return z;
}

// The name typed into "Zapisz jako", today's date proposed; empty when the dialog was not
// accepted.
QString zapytajONazwe(QWidget *owner)
{
    ZapiszJakoForm dialog(owner);
    dialog.XPText1->setText(core::today().toString(core::state().FormatDaty));
    const auto &pokaz = mapState().pokazModalnie;
    if (pokaz)
        pokaz(dialog);
    else
        dialog.exec();
    return core::state().WynikOK == -1 ? dialog.XPText1->text() : QString();
}

} // namespace

void MapaForm::zapisz(bool gpx, bool podNazwa)
{
    const QString rozszerzenie = gpx ? QStringLiteral("gpx") : QStringLiteral("ptm");
    QString sciezka;
    if (!podNazwa)
        sciezka = sciezkaWPTM(core::state().KatalogProgramu, nazwaPlikuMapy(zawartosc(), rozszerzenie));
    // A map that shows no list has no name of its contents: the user names it.
    if (sciezka.isEmpty()) {
        const QString nazwa = zapytajONazwe(this);
        if (core::state().WynikOK != -1)
            return;
        // The extension is always added, also to a name that already ends in one.
        sciezka = sciezkaWPTM(core::state().KatalogProgramu, nazwa + QLatin1Char('.') + rozszerzenie);
        if (sciezka.isEmpty())
            return;
    }
    if (!(gpx ? MP->ExportGPX(sciezka) : MP->SaveMap(sciezka)))
        core::Komunikat(MP->LastError(), 2, 16);
}

void MapaForm::MenMapa_Click()
{
    zapisz(false, false);
}

void MapaForm::MenZapiszJako_Click()
{
    zapisz(false, true);
}

void MapaForm::MenExportGPX_Click()
{
    zapisz(true, false);
}

void MapaForm::MenExportGPXJako_Click()
{
    zapisz(true, true);
}

void MapaForm::MenDrukuj_Click()
{
    // The map prints itself, on its own printer: landscape, one copy.
    if (!MP->isUsable() ||
        !MP->ActiveMap()->PrintMap(m_plikWydruku, QString(), 1, 0, 2, 2, 0, 0, 0, 0))
        core::Komunikat(MP->LastError(), 2, 16);
}

void MapaForm::MenPlikCzytaj_Click()
{
    core::CoreState &s = core::state();
    core::FileRequest &prosba = s.DialogPliku;
    prosba = core::FileRequest();
    prosba.title = QStringLiteral("Wskaż plik PTM");
    prosba.initialDir = s.KatalogProgramu + QStringLiteral("/PTM");
    prosba.filters = {{QStringLiteral("Mapy Kolvera"), QStringLiteral("*.ptm")}};
    prosba.parent = this;
    core::WskazPlik();
    const QString plik = s.ZwrotnyTekst;
    if (plik.isEmpty())
        return;
    if (!MP->LoadMap(plik)) {
        core::Komunikat(MP->LastError(), 2, 16);
        return;
    }
    // A loaded map belongs to no list: picking on it selects no row.
    mapState().TrybMapy = 0;
    mainwindow::mainState().GridMapy = nullptr;
    mapState().RsMapa = nullptr;
}

} // namespace map
