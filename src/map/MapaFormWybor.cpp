// The map window's picks: a pushpin or route waypoint turned back into its booking, the manual
// assignment of the picked booking and the stop order of the picked stop.

#include "map/MapaForm.h"

#include "core/CoreState.h"
#include "core/Komunikat.h"
#include "core/Twips.h"
#include "core/Utils.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Obrazki.h"
#include "map/ListaNaMapie.h"
#include "map/MapControl.h"
#include "map/MapState.h"
#include "map/NumeryNaMapie.h"
#include "map/Route.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

namespace map
{

namespace
{

int ustawienieLiczbowe(const char *kolumna)
{
    return mainwindow::liczbaZPoczatku(
        mainwindow::ustawienie(QLatin1String(kolumna)).toString());
}

bool etapDoPlanowania(int tryb)
{
    return tryb == 1 || tryb == 3;
}

} // namespace

ListaNaMapie *MapaForm::listaMapy() const
{
    if (!mainwindow::mainState().GridMapy || mapState().TrybMapy == 0)
        return nullptr;
    return mapState().RsMapa.data();
}

PanelMapy *MapaForm::panel(RodzajPanelu ktory) const
{
    switch (ktory) {
    case RodzajPanelu::Kolejnosc:
        return Picture1;
    case RodzajPanelu::Przydzial:
        return Picture2;
    default:
        return Picture3;
    }
}

void MapaForm::umiescPanel(RodzajPanelu ktory)
{
    PanelMapy *p = panel(ktory);
    const QSize okno = frameGeometry().size();
    const QPoint lg = polozeniePanelu(
        ktory, QSize(core::pixelsToTwips(p->width()), core::pixelsToTwips(p->height())),
        QPoint(core::pixelsToTwips(MyszX), core::pixelsToTwips(MyszY)),
        core::pixelsToTwips(MP->y() + MP->height()),
        QSize(core::pixelsToTwips(okno.width()), core::pixelsToTwips(okno.height())));
    p->move(core::twipsToPixels(lg.x()), core::twipsToPixels(lg.y()));
    wPolu(p);
    p->show();
    p->raise();
}

void MapaForm::MP_SelectionChange(const MapSelection &nowy)
{
    m_wybrany.reset();
    Picture1->hide();
    Picture2->hide();
    Picture3->hide();
    Picture3->resize(Picture3->width(), core::twipsToPixels(kPanelZwiniety));
    switch (nowy.kind()) {
    case MapSelection::Kind::Pushpin:
        wybierzPinezke(nowy);
        break;
    case MapSelection::Kind::Waypoint:
        wybierzPrzystanek(nowy);
        break;
    case MapSelection::Kind::Location:
        wpiszMiejsce(nowy.location());
        break;
    default:
        break;
    }
}

std::optional<ZgloszenieNaMapie> MapaForm::wybierzZgloszenie(ListaNaMapie *lista, int wiersz)
{
    lista->wybierzWiersz(wiersz);
    const std::optional<ZgloszenieNaMapie> z =
        czytajZgloszenie(lista->idWiersza(wiersz), lista->zBazyDnia());
    if (!z)
        return z;
    const Ilosci il = ilosciZgloszenia(z->co, z->ilosc, z->iloscDB, z->iloscZ,
                                       ustawienieLiczbowe("B2P"), ustawienieLiczbowe("Z2P"),
                                       ustawienieLiczbowe("P2P"));
    mainwindow::MainState &ms = mainwindow::mainState();
    ms.PotrzebneMiejsca = il.miejsca;
    ms.PotrzebnePaczki = il.paczki;
    Label2->setText(il.opis);
    Label2->setStyleSheet(il.osoby ? QStringLiteral("color: rgb(192, 255, 192);")
                                   : QStringLiteral("color: rgb(255, 192, 128);"));
    const QPixmap &obraz = mainwindow::obrazek(il.osoby ? mainwindow::Obrazek::Image10
                                                        : mainwindow::Obrazek::Image11);
    Image2->setPixmap(obraz.scaled(Image2->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return z;
}

const QComboBox *MapaForm::krokEtapu(ListaNaMapie *lista, const ZgloszenieNaMapie &z)
{
    const QComboBox *pojazdy = lista->pojazdyZMiejscem(z.co, z.grupa);
    const int tryb = mapState().TrybMapy;
    const QVariant &miejsce = tryb == 1 || tryb == 3 ? z.lokalizacja1 : z.lokalizacja2;
    setWindowTitle(Label2->text() + QStringLiteral(" [") + miejsce.toString() +
                   QLatin1Char(']'));
    return pojazdy;
}

std::optional<ZgloszenieNaMapie> MapaForm::przejdzDoWiersza(ListaNaMapie *lista, int numer,
                                                           bool pinezka)
{
    // A number beyond the list ends the pick before anything moves, and so does a list whose
    // IDs are from before the day file was built again (the pin's number names its old row).
    if (numer <= 0 || !lista->aktualna())
        return std::nullopt;
    // The object names its booking, which a list read again may show in another row, or no
    // more: the pick then ends with the reason.
    const int wiersz = lista->wierszObiektu(numer);
    if (wiersz <= 0) {
        zgloszeniaNieMaNaLiscie();
        return std::nullopt;
    }
    if (wiersz > lista->liczbaWierszy())
        return std::nullopt;
    if (pinezka)
        XPButton6->setEnabled(false);
    // The page comes first, so that its refill cannot move the selection that follows; the
    // booking's row is looked up again after it.
    const QPointer<ListaNaMapie> zostala(lista);
    if (mapState().TrybMapy <= 4)
        lista->pokazStrone();
    if (!zostala)
        return std::nullopt;
    const int n = lista->wierszObiektu(numer);
    if (n <= 0 || n > lista->liczbaWierszy())
        return std::nullopt;
    // The manual panel acts on this booking, whatever row the list shows it in by then, and
    // over the values its row shows now.
    m_wybrany = lista->wierszListy(n);
    return wybierzZgloszenie(lista, n);
}

void MapaForm::wybierzPinezke(const MapSelection &wybor)
{
    ListaNaMapie *lista = listaMapy();
    if (!lista)
        return;
    const int tryb = mapState().TrybMapy;
    WybranyObiekt = wybor;
    const std::optional<ZgloszenieNaMapie> z =
        przejdzDoWiersza(lista, numerNotatki(wybor.pushpin()->Note()), true);
    if (!z || tryb >= 5)
        return;
    core::KopiujCombo(XPList1, krokEtapu(lista, *z));
    // A pushpin always opens the manual panel, whatever the pointing mode.
    umiescPanel(RodzajPanelu::Przydzial);
    XPList1->setFocus();
}

void MapaForm::wybierzPrzystanek(const MapSelection &wybor)
{
    ListaNaMapie *lista = listaMapy();
    const int tryb = mapState().TrybMapy;
    if (!lista || tryb < 1 || tryb > 8)
        return;
    WybranyObiekt = wybor;
    // The waypoint's name begins with its row's number: positions in the route shift after a
    // row whose place was not found.
    WybranyWiersz = numerNotatki(wybor.waypoint()->Name());
    const std::optional<ZgloszenieNaMapie> z = przejdzDoWiersza(lista, WybranyWiersz, false);
    if (!z)
        return;
    // The planner starts from the booking's row as the list holds it now.
    WybranyWiersz = lista->wierszObiektu(WybranyWiersz);
    if (tryb >= 5) {
        umiescPanel(RodzajPanelu::Kolejnosc);
        return;
    }
    const QComboBox *pojazdy = krokEtapu(lista, *z);
    if (etapDoPlanowania(tryb)) {
        MapState &s = mapState();
        const QVariant wsp[3][3] = {{}, {{}, z->lx1, z->ly1}, {{}, z->lx2, z->ly2}};
        for (int r = 1; r <= 2; ++r) {
            s.maWspolrzedneZgloszenia[r] = !wsp[r][1].isNull() && !wsp[r][2].isNull();
            for (int c = 1; c <= 2; ++c)
                s.WspolrzedneZgloszenia[r][c] = wsp[r][c].toFloat();
        }
        if (TrybAutomatyczny != 0) {
            otworzPanelAutomatyczny(pojazdy);
            return;
        }
    }
    // Manual pointing; also the drop-off lists under automatic pointing, which the planner does
    // not plan.
    core::KopiujCombo(XPList1, pojazdy);
    umiescPanel(RodzajPanelu::Przydzial);
    XPList1->setFocus();
}

// The one way into automatic planning from a pick.
void MapaForm::otworzPanelAutomatyczny(const QComboBox *pojazdy)
{
    {
        const QSignalBlocker cicho(XPCombo1);
        core::KopiujCombo(XPCombo1, pojazdy);
        if (XPCombo1->count() > 0)
            XPCombo1->removeItem(0);
        XPCombo1->setCurrentIndex(-1);
    }
    umiescPanel(RodzajPanelu::Planowanie);
    XPCombo1->setFocus();
}

void MapaForm::wpiszMiejsce(const MapLocation &miejsce)
{
    const MapState &s = mapState();
    const QString &tryb = core::state().TrybOkna;
    const auto &wpisz =
        tryb == QLatin1String("NowyWyjazd") || tryb == QLatin1String("PoprawWyjazd")
            ? s.miejsceDoZgloszenia
        : tryb == QLatin1String("NowyKlient") || tryb == QLatin1String("PoprawKlient")
            ? s.miejsceDoKarty
            : std::function<void(const QString &, double, double)>();
    if (wpisz && miejsce.isValid())
        wpisz(miejsce.Name(), miejsce.Latitude(), miejsce.Longitude());
    Picture1->hide();
    Picture2->hide();
}

void MapaForm::Image1_Click()
{
    Picture2->hide();
}

void MapaForm::Image3_Click()
{
    Picture1->hide();
}

void MapaForm::XPList1_Click()
{
    QListWidgetItem *wpis = XPList1->currentItem();
    if (!wpis)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString t = wpis->text();
    const int tryb = mapState().TrybMapy;
    ListaNaMapie *lista = listaMapy();
    if (lista && tryb >= 1 && tryb <= 4 && m_wybrany && lista->przydziel(*m_wybrany, t) &&
        !t.isEmpty()) {
        // The booking has its vehicle: its object leaves the map.
        if (MapPushpin *p = WybranyObiekt.pushpin())
            p->Delete();
        else if (MapWaypoint *w = WybranyObiekt.waypoint())
            w->Delete();
        WybranyObiekt = MapSelection();
        MP->update();
    }
    XPButton6->setEnabled(true);
    Picture2->hide();
    QApplication::restoreOverrideCursor();
}

void MapaForm::XPButton1_Click()
{
    przesun(-1);
}

void MapaForm::XPButton2_Click()
{
    przesun(1);
}

void MapaForm::przesun(int kierunek)
{
    ListaNaMapie *lista = listaMapy();
    const int tryb = mapState().TrybMapy;
    if (!lista || tryb < 5 || tryb > 8)
        return;
    const int r = lista->wybranyWiersz();
    if (r < 1 || !lista->przesun(kierunek))
        return;
    WypGrid();
    lista->wybierzWiersz(r + kierunek);
    zamienPrzystankiNaMapie(r, kierunek);
    MP->update();
}

void MapaForm::WypGrid()
{
    if (ListaNaMapie *lista = listaMapy())
        lista->odswiez();
}

} // namespace map
