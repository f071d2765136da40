#pragma once

#include "core/ZapisListy.h"
#include "map/PlanTrasy.h"
#include "map/ZapisTrasy.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QSqlError;
class QTableWidget;

// The automatic planning panel Picture3 of the map window at work, once a pick in the stage-1
// or stage-3 list has opened it: "Start" plans the pick-up route of the chosen vehicle from the
// picked booking (the map window's WybranyWiersz), the route list Grid1 shows it and lets the
// user take stops out or in and move them, and "&Zapisz" writes it as the vehicle's stops. The
// route table TabTrasy and the values kept with it live here as long as the map window.
namespace map
{

class MapaForm;

class PanelPlanowania : public QObject
{
    Q_OBJECT
public:
    explicit PanelPlanowania(MapaForm &okno);

    // Command1 "Start" (also Enter on it) and Command2 "Anuluj" (also Enter on it).
    void Command1_Click();
    void Command2_Click();
    // The route list: draw, show a stop, take it out or in, move it; "&Zapisz".
    void RysujTrasa();
    void Grid1_Click();
    void Grid1_DblClick();
    void XPButton3_Click();
    void XPButton4_Click();
    void XPButton5_Click();

    const TabelaTrasy &TabTrasy() const { return m_tabela; }
    int IlePunktow() const { return m_tabela.IlePunktow(); }
    // The map's straight-line distance between two points, in km.
    static double odleglosc(const Punkt &a, const Punkt &b);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVector<WierszListy> listaNaMapie() const;
    QString dataListy(int tryb) const;
    void ustawLinie(int linia);
    void rozwin();
    // The vehicle list of the plan's page, read again after a save.
    void odswiezPojazdy();
    // A save refused by another desk's change: the lists read again, the plan dropped, the
    // cause told.
    void odmowa(const WynikZapisuTrasy &wynik);
    void bladBazy(const QSqlError &blad);

    MapaForm &m_okno;
    TabelaTrasy m_tabela;
    Punkt m_start;
    Punkt m_cel;
    // The list the plan was made from: its map mode, grid and date at "Start".
    int m_trybPlanu = 0;
    QPointer<QTableWidget> m_gridPlanu;
    QString m_dataPlanu;
    // The vehicles' pick-up stops the plan was made on (ZapisTrasy::dotad).
    QHash<int, QVector<core::WierszListy>> m_przystankiPlanu;
    // The bookings of the list the plan was made from, with the vehicle each row showed
    // (ZapisTrasy::naLiscie), and the vehicle's room the plan was made with.
    QHash<int, int> m_listaPlanu;
    Pojemnosc m_pojemnoscPlanu;
    // The vehicle chosen at "Start": its entry and its ID.
    QString m_pojazdPlanu;
    int m_idPojazduPlanu = 0;
};

} // namespace map
