/*
 * Helpers over the map of the map window, used by the rest of the program: showing a place with a
 * mark, measuring a distance along a route, searching places and addresses into a result list, and
 * adding or clearing pushpins. Each reaches the map through kontrolkaMapy, so each does nothing,
 * or reports, while the window is not loaded or its map is not usable. A place is taken as
 * coordinates when its text holds '[', else by name, first among the pushpins of the map's first
 * data set.
 */
#include "map/MapaPomoc.h"

#include "core/CoreState.h"
#include "core/Komunikat.h"
#include "mainwindow/MainState.h"
#include "map/MapControl.h"
#include "map/MapState.h"
#include "map/MapaForm.h"

#include <QLocale>

#include <cmath>

namespace map
{

namespace
{

// The map itself, or nullptr when it cannot be used.
Map *mapa()
{
    // Null when the window is missing, has no control, or its map is not usable.
    MapControl *mp = kontrolkaMapy();
    return mp ? mp->ActiveMap() : nullptr;
}

// The location of the first pushpin of the map's first data set whose place is named exactly
// so (case counts).
std::optional<MapLocation> pinezkaNazwana(Map &m, const QString &miejsce)
{
    // Collections on the map are numbered from 1, so Item(1) is the first data set.
    if (m.DataSets()->Count() < 1)
        return std::nullopt;
    for (MapRecords r = m.DataSets()->Item(1)->AllRecords(); !r.AtEnd(); r.NextRecord())
        if (r.RecordLocation().Name() == miejsce)
            return r.RecordLocation();
    return std::nullopt;
}

MapLocation zWspolrzednych(Map &m, const QString &miejsce)
{
    const auto w = czytajWspolrzedne(miejsce);
    // Text that does not parse gives a default, invalid location, which callers reject through
    // isValid.
    return w ? m.LocationAt(w->szerokosc, w->dlugosc, 0) : MapLocation();
}

void usunMojePinezki(Map &m)
{
    // Backwards, so a deleted set does not shift the ones still to be checked.
    for (int i = m.DataSets()->Count(); i >= 1; --i) {
        MapDataSet *set = m.DataSets()->Item(i);
        if (set && set->Name() == QLatin1String(MapDataSets::kMyPushpins))
            set->Delete();
    }
}

void wypelnijWyniki(const MapFindResults &wyniki)
{
    MapState &s = mapState();
    // The result list always starts with one empty entry, before the names that pass the precision
    // filter.
    s.WynikiSzukania = QStringList{QString()};
    const QVariant precyzja = mainwindow::ustawienie(QStringLiteral("MapPoint"));
    for (int i = 1; i <= wyniki.Count(); ++i) {
        const QString nazwa = wyniki.Item(i).Name();
        if (nazwaPrzyjeta(nazwa, precyzja))
            s.WynikiSzukania << nazwa;
    }
}

} // namespace

MapControl *kontrolkaMapy()
{
    MapaForm *okno = mapState().okno;
    return okno && okno->MP && okno->MP->isUsable() ? okno->MP : nullptr;
}

bool jestFormaWspolrzednych(const QString &miejsce)
{
    return miejsce.contains(QLatin1Char('['));
}

std::optional<Wspolrzedne> czytajWspolrzedne(const QString &miejsce)
{
    const qsizetype nawias = miejsce.indexOf(QLatin1Char('['));
    if (nawias < 0)
        return std::nullopt;
    // Everything after the first '['; chop drops its last character, taken to be the closing
    // bracket.
    QString srodek = miejsce.mid(nawias + 1);
    srodek.chop(1);
    srodek = srodek.trimmed();
    // Latitude comes before the first space, longitude after it. Example: "Kraków [50,06 19,94]"
    // gives "50,06" and "19,94", read as 50.06 and 19.94.
    const qsizetype odstep = srodek.indexOf(QLatin1Char(' '));
    if (odstep < 0)
        return std::nullopt;
    // The numbers come in the regional format of whoever wrote them: a comma or a point.
    auto liczba = [](QString tekst, bool *ok) {
        tekst = tekst.trimmed();
        tekst.replace(QLatin1Char(','), QLatin1Char('.'));
        return QLocale::c().toDouble(tekst, ok);
    };
    bool okSz = false, okDl = false;
    Wspolrzedne w;
    w.szerokosc = liczba(srodek.left(odstep), &okSz);
    w.dlugosc = liczba(srodek.mid(odstep + 1), &okDl);
    // A part that is not a number, or a latitude beyond ±90 or longitude beyond ±180, rejects the
    // whole text.
    if (!okSz || !okDl || std::abs(w.szerokosc) > 90 || std::abs(w.dlugosc) > 180)
        return std::nullopt;
    return w;
}

void PokazNaMapie(const QString &miejsce, bool czysc, double rozmiar, bool krzyzyk)
{
    Map *m = mapa();
    if (!m)
        return;
    MapLocation miejsceNaMapie;
    if (jestFormaWspolrzednych(miejsce)) {
        miejsceNaMapie = zWspolrzednych(*m, miejsce);
    } else if (const auto pinezka = pinezkaNazwana(*m, miejsce)) {
        miejsceNaMapie = *pinezka;
    } else {
        // By plain name the first search result is taken, whether or not its name matches exactly.
        miejsceNaMapie = m->Find(miejsce).Item(1);
    }
    // A place that cannot be found changes nothing on the map, its marks included.
    if (!miejsceNaMapie.isValid())
        return;
    MapShapes *ksztalty = m->Shapes();
    if (czysc) {
        // Only marks are removed, from the last one back, so deleting does not shift the shapes
        // still to be checked.
        for (int i = ksztalty->Count(); i >= 1; --i) {
            MapShape *s = ksztalty->Item(i);
            if (s && s->ShapeKind() == MapShape::kMark)
                s->Delete();
        }
    }
    // The map moves to the place only when PodwojneKlikniecie is set; otherwise it is marked where
    // it lies.
    if (mapState().PodwojneKlikniecie)
        miejsceNaMapie.GoTo();
    // The cross is a text box holding "X" with a thin line; otherwise an oval, rozmiar on each
    // side, with a thick line.
    MapShape *s = krzyzyk ? ksztalty->AddTextBox(miejsceNaMapie, 27, 20)
                          : ksztalty->AddShape(MapShape::kOval, miejsceNaMapie, rozmiar, rozmiar);
    if (!s)
        return;
    if (krzyzyk)
        s->setShapeText(QStringLiteral("X"));
    s->ShapeLine()->setLineColour(255);
    s->ShapeLine()->setLineWeight(krzyzyk ? 1 : 10);
}

void CzyscKsztalty()
{
    Map *m = mapa();
    if (!m)
        return;
    MapShapes *ksztalty = m->Shapes();
    // Deleting moves the later shapes forward, so one pass may leave some.
    for (int przebieg = 0; przebieg <= 100 && ksztalty->Count() > 0; ++przebieg) {
        const int n = ksztalty->Count();
        for (int i = 1; i <= n; ++i)
            if (MapShape *s = ksztalty->Item(i))
                s->Delete();
    }
}

QString zaokraglonaOdleglosc(double km)
{
    // Rounds up to the next full ten, always above the figure: 1234.5 km gives 124 tens, 1240;
    // exactly 20 gives 30; negative or zero gives 10.
    const qint64 dziesiatki = qint64(std::floor(std::max(0.0, km) / 10)) + 1;
    const QString cyfry = QString::number(dziesiatki * 10);
    QString wynik;
    for (qsizetype i = 0; i < cyfry.size(); ++i) {
        // Groups the digits by three from the right: "1240" gets a space before its second digit,
        // giving "1 240".
        if (i > 0 && (cyfry.size() - i) % 3 == 0)
            wynik += QLatin1Char(' ');
        wynik += cyfry[i];
    }
    return wynik;
}

QString ObliczOdleglosc(const QString &skad, const QString &dokad)
{
    MapControl *mp = kontrolkaMapy();
    if (!mp)
        return {};
    Map *m = mp->ActiveMap();
    MapRoute *trasa = m->Route();
    // The route is cleared first, so it holds exactly these two waypoints and the map shows this
    // route afterwards.
    trasa->ClearRoute();
    for (const QString &miejsce : {skad, dokad}) {
        // Here a plain name goes through FindPlace and its first result, not through the pushpins.
        const MapLocation loc = jestFormaWspolrzednych(miejsce) ? zWspolrzednych(*m, miejsce)
                                                                : m->FindPlace(miejsce).Item(1);
        trasa->Waypoints()->AddWaypoint(loc, QString());
    }
    trasa->CalculateRoute();
    trasa->SetRouteOption(0);
    mp->setPaneState(3);
    const std::optional<double> km = trasa->RouteDistance();
    // No distance from the route gives an empty text.
    if (!km)
        return {};
    // Without roads to follow the figure is an estimate, and the box says so.
    return trasa->IsEstimate() ? QStringLiteral("ok. ") + zaokraglonaOdleglosc(*km)
                               : zaokraglonaOdleglosc(*km);
}

bool nazwaPrzyjeta(const QString &nazwa, const QVariant &precyzja)
{
    bool ok = false;
    // A missing setting or one that is not an integer rejects every name.
    const int p = precyzja.isNull() ? -1 : precyzja.toString().trimmed().toInt(&ok);
    if (!ok)
        return false;
    // 0 accepts names with neither '(' nor '[', 1 those without '[', 2 all; any other value none.
    switch (p) {
    case 0:
        return !nazwa.contains(QLatin1Char('(')) && !nazwa.contains(QLatin1Char('['));
    case 1:
        return !nazwa.contains(QLatin1Char('['));
    case 2:
        return true;
    default:
        return false;
    }
}

void SzukajMiejsca(const QString &zapytanie)
{
    Map *m = mapa();
    // Without a usable map the list is still rebuilt, from empty results.
    wypelnijWyniki(m ? m->FindPlace(zapytanie) : MapFindResults());
}

void SzukajAdresu(const QString &miasto, const QString &kodPocztowy, const QString &kraj)
{
    Map *m = mapa();
    wypelnijWyniki(m ? m->FindAddress(QString(), miasto, QString(), QString(), kodPocztowy, kraj)
                     : MapFindResults());
}

Pinezka DodajPinezke(const QString &miejsce, bool reset, bool idzDo, const QString &notatka,
                     const QString &rodzaj)
{
    MapState &s = mapState();
    // Every failure leaves the same state: no coordinates, WynikOK 0, a message naming the place,
    // and an empty Pinezka.
    auto porazka = [&] {
        s.maWspolrzedneMiejsca = false;
        core::state().WynikOK = 0;
        core::Komunikat(QStringLiteral("Nie potrafię wskazać lokalizacji.") + QChar(13) + miejsce,
                        2);
        return Pinezka();
    };
    if (s.okno)
        s.okno->ukryjPanelePinezek();
    Map *m = mapa();
    if (!m)
        return porazka();
    // A reset removes the program's own pushpin sets, the route and all shapes, before the new
    // place is looked up.
    if (reset) {
        usunMojePinezki(*m);
        m->Route()->ClearRoute();
        CzyscKsztalty();
    }
    std::optional<MapLocation> loc = pinezkaNazwana(*m, miejsce);
    if (!loc) {
        if (jestFormaWspolrzednych(miejsce)) {
            loc = zWspolrzednych(*m, miejsce);
        } else {
            const MapFindResults wyniki = m->Find(miejsce);
            // Unlike PokazNaMapie, only a result whose name equals the text exactly is taken.
            for (int i = 1; i <= wyniki.Count() && !loc; ++i)
                if (wyniki.Item(i).Name() == miejsce)
                    loc = wyniki.Item(i);
        }
    }
    if (!loc || !loc->isValid())
        return porazka();
    if (idzDo)
        loc->GoTo();
    MapPushpin *pinezka = m->AddPushpin(*loc, QString());
    if (!pinezka)
        return porazka();
    const MapSymbols *symbole = m->Symbols();
    // Exactly "O" gets the person symbol; anything else gets the last symbol of the map's
    // collection.
    const int symbol = rodzaj == QLatin1String("O") ? MapSymbols::kPerson
                                                    : symbole->Item(symbole->Count())->SymbolId();
    pinezka->setSymbolNo(symbol);
    if (!notatka.isEmpty())
        pinezka->setNote(notatka);
    // A kind starting with 'O' also becomes a route waypoint named by the note, whose leading
    // number the map window's picks read back as the booking's row.
    if (rodzaj.startsWith(QLatin1Char('O')) && !m->Route()->Waypoints()->AddWaypoint(*loc, notatka))
        return porazka();
    // Stored longitude first, latitude second; the returned Pinezka carries them in the same
    // order.
    s.WspolrzedneMiejsca = {float(loc->Longitude()), float(loc->Latitude())};
    s.maWspolrzedneMiejsca = true;
    core::state().WynikOK = -1;
    return {true, s.WspolrzedneMiejsca[0], s.WspolrzedneMiejsca[1]};
}

void CzyscPinezki()
{
    MapState &s = mapState();
    if (s.okno)
        s.okno->ukryjPanelePinezek();
    Map *m = mapa();
    if (!m)
        return;
    // Unlike a reset in DodajPinezke, the shapes stay.
    usunMojePinezki(*m);
    m->Route()->ClearRoute();
}

} // namespace map
