#include "routes/ListyPrzystankow.h"

#include "core/BladBazy.h"
#include "core/Database.h"
#include "core/Komunikat.h"
#include "core/Twips.h"
#include "load/SiatkaZObrazkami.h"
#include "routes/KolejnoscTab.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Obrazki.h"
#include "planning/PlanningState.h"
#include "planning/PlanowanieTab.h"
#include "mainwindow/OknoGlowne.h"
#include "map/ListaNaMapie.h"
#include "map/MapState.h"
#include "map/MapaForm.h"
#include "map/MapaPomoc.h"
#include "map/NumeryNaMapie.h"
#include "routes/RoutesState.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace routes
{

namespace
{

const QChar kCr(13);
const QString kZmienionaGdzieIndziej =
    QStringLiteral("Kolejność przystanków zmieniono na innym stanowisku. Lista została "
                   "odświeżona.");
const QString kListyOdczytane =
    QStringLiteral("Baza dnia została utworzona ponownie - listy przystanków odczytano "
                   "ponownie. Powtórz polecenie.");
const QColor kZielony(0, 128, 0);
constexpr double kLp = 500;
constexpr double kCo = 350;
constexpr double kIlosc = 525;

int px(double twips)
{
    return core::twipsToPixels(qRound(twips));
}

QTableWidgetItem *komorka(const QString &tekst, Qt::Alignment wyrownanie = Qt::AlignLeft |
                                                                          Qt::AlignVCenter)
{
    auto *k = new QTableWidgetItem(tekst);
    k->setTextAlignment(wyrownanie);
    return k;
}

// A stop list as the map reaches it.
class PrzystankiNaMapie : public map::ListaNaMapie
{
public:
    PrzystankiNaMapie(ListyPrzystankow *listy, int etap)
        : map::ListaNaMapie(listy), m_listy(listy), m_etap(etap)
    {
    }

    int liczbaWierszy() const override { return int(m_listy->przystanki(m_etap).size()); }
    int idWiersza(int wiersz) const override
    {
        const QVector<Przystanek> &p = m_listy->przystanki(m_etap);
        return wiersz >= 1 && wiersz <= p.size() ? p.at(wiersz - 1).id : 0;
    }
    bool zBazyDnia() const override { return true; }
    bool aktualna() override { return m_listy->aktualne(); }
    void wybierzWiersz(int wiersz) override { m_listy->wybierzZMapy(m_etap, wiersz); }
    int wybranyWiersz() const override { return m_listy->biezacy(m_etap) + 1; }
    bool przesun(int kierunek) override { return m_listy->przesunZMapy(m_etap, kierunek); }
    void odswiez() override { m_listy->odswiezZMapy(m_etap); }

private:
    ListyPrzystankow *m_listy;
    int m_etap;
};

} // namespace

ListyPrzystankow::ListyPrzystankow(mainwindow::OknoGlowne &okno)
    : QObject(okno.T3), m_okno(okno)
{
    setObjectName(QStringLiteral("ListyPrzystankow"));
    routes::KolejnoscTab &t3 = *routes::T3(okno);
    m_listy[1].grid = t3.Grid8;
    m_listy[2].grid = t3.Grid9;
    m_listy[3].grid = t3.Grid15;
    m_listy[4].grid = t3.Grid16;
    for (int e = 1; e <= 4; ++e) {
        ustawSiatke(m_listy[e].grid, e);
        m_naMapie[e] = new PrzystankiNaMapie(this, e);
    }

    struct Pasek {
        int etap;
        QPushButton *numeruj;
        QToolButton *wyzej;
        QToolButton *nizej;
    };
    const Pasek paski[] = {{1, t3.XPButton52, t3.Image12, t3.Image14},
                           {2, t3.XPButton53, t3.Image15, t3.Image16},
                           {3, t3.XPButton54, t3.Image35, t3.Image36},
                           {4, t3.XPButton55, t3.Image38, t3.Image39}};
    for (const Pasek &p : paski) {
        const int e = p.etap;
        connect(p.numeruj, &QPushButton::clicked, this, [this, e] { Numeruj(e); });
        connect(p.wyzej, &QToolButton::clicked, this, [this, e] { Wyzej(e); });
        connect(p.nizej, &QToolButton::clicked, this, [this, e] { Nizej(e); });
    }
}

ListyPrzystankow *ListyPrzystankow::z(mainwindow::OknoGlowne &okno)
{
    return okno.T3 ? routes::T3(okno)->findChild<ListyPrzystankow *>(QStringLiteral("ListyPrzystankow"),
                                                            Qt::FindDirectChildrenOnly)
                   : nullptr;
}

QTableWidget *ListyPrzystankow::lista(int etap) const
{
    return m_listy[opisListy(etap).etap].grid;
}

const QVector<Przystanek> &ListyPrzystankow::przystanki(int etap) const
{
    return m_listy[opisListy(etap).etap].przystanki;
}

int ListyPrzystankow::biezacy(int etap) const
{
    const int e = opisListy(etap).etap;
    if (m_listy[e].przystanki.isEmpty())
        return -1;
    const mainwindow::StanOkna &s = m_okno.stan;
    const int r = e == 1 ? s.WierszPrzystanku1
                         : e == 2 ? s.WierszPrzystanku2 : e == 3 ? s.WierszPrzystanku3
                                                                 : s.WierszPrzystanku4;
    return qBound(0, r - 1, int(m_listy[e].przystanki.size()) - 1);
}

int &ListyPrzystankow::zapamietanyWiersz(int etap)
{
    mainwindow::StanOkna &s = m_okno.stan;
    switch (etap) {
    case 2:
        return s.WierszPrzystanku2;
    case 3:
        return s.WierszPrzystanku3;
    case 4:
        return s.WierszPrzystanku4;
    default:
        return s.WierszPrzystanku1;
    }
}

void ListyPrzystankow::ustawSiatke(QTableWidget *g, int etap)
{
    g->setColumnCount(7);
    g->setHorizontalHeaderLabels({QStringLiteral("Lp"), QStringLiteral("Kto"),
                                  QStringLiteral("Co"), QStringLiteral("Ilość"),
                                  QStringLiteral("Kraj"), QStringLiteral("Miejscowość"),
                                  QStringLiteral("Ulica")});
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::ContiguousSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setItemDelegateForColumn(2, new load::KomorkaZObrazkiem(g));
    QPalette pal = g->palette();
    pal.setColor(QPalette::Highlight, kZielony);
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::Inactive, QPalette::Highlight, kZielony);
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    g->setPalette(pal);
    g->hide();
    g->viewport()->installEventFilter(this);
    // Keys move the current row as a click does.
    connect(g, &QTableWidget::currentCellChanged, this,
            [this, etap](int wiersz, int, int poprzedni, int) {
                if (m_wstrzymane == 0 && wiersz >= 0 && wiersz != poprzedni)
                    Grid_Click(etap);
            });
}

QString ListyPrzystankow::dataListy(int etap) const
{
    if (etap <= 2)
        return planning::T2(m_okno)->XPText2->text();
    const mainwindow::Pojazd *p = mainwindow::pojazdWgId(routesState().IDAutaPowrot);
    return p ? p->dataPowrotu : QString();
}

mainwindow::WyborPrzystankow ListyPrzystankow::wyborBiezacy(int etap) const
{
    const RoutesState &rs = routesState();
    return wyborListy(etap, etap <= 2 ? rs.IDAutaWyjazd : rs.IDAutaPowrot, dataListy(etap));
}

void ListyPrzystankow::wybierzWiersz(int etap, int wiersz)
{
    QTableWidget *g = m_listy[etap].grid;
    ++m_wstrzymane;
    g->setCurrentCell(wiersz - 1, 1, QItemSelectionModel::NoUpdate);
    --m_wstrzymane;
}

double ListyPrzystankow::szerokosc(const QString &tekst)
{
    // A caption in a list header and a cell's text alike, with a "W" for the margins.
    return core::pixelsToTwips(m_teksty.szerokosc(m_okno.font(), tekst));
}

void ListyPrzystankow::zmierz(const Przystanek &p)
{
    const QString *teksty[] = {&p.kto, &p.kraj, &p.miejscowosc, &p.ulica};
    for (int i = 0; i < 4; ++i)
        m_szerokosci[i] = qMax(m_szerokosci[i], szerokosc(*teksty[i]));
}

void ListyPrzystankow::GridKolej()
{
    // Each measured column starts at the width of its caption, so that an empty column still
    // shows its header whole.
    m_szerokosci = {szerokosc(QStringLiteral("Kto")), szerokosc(QStringLiteral("Kraj")),
                    szerokosc(QStringLiteral("Miejscowość")), szerokosc(QStringLiteral("Ulica"))};
    QHash<int, QString> klienci;
    m_klienci = &klienci;
    wczytajZgory();
    for (int e = 1; e <= 4; ++e)
        WypGrid(e);
    m_klienci = nullptr;
    m_zgory = {};
    ustawNaglowki();
}

void ListyPrzystankow::wczytajZgory()
{
    // The four lists are read before the first is filled, so that their clients' names are read
    // in one statement. Where this fails a list reads itself, and tells of the failure, as ever.
    m_zgory = {};
    if (!core::ConDzien().isOpen())
        return;
    std::array<Zgory, 5> zgory;
    QVector<QVector<Przystanek> *> listy;
    QString blad;
    for (int e = 1; e <= 4; ++e) {
        Zgory &z = zgory[e];
        z.wybor = wyborBiezacy(e);
        if (z.wybor.idAuta <= 0 || !wczytajPrzystankiBezNazw(z.wybor, &z.przystanki, &blad))
            continue;
        z.budowa = planning::planningState().BudowaBazyDnia;
        z.jest = true;
        listy << &z.przystanki;
    }
    if (!nazwijKlientow(listy, m_klienci, &blad))
        return;
    // The four checked against the main database at once; where this fails each list checks
    // itself as it is filled, and tells of the failure, as ever.
    QMap<int, ListaDoSprawdzenia> sprawdzane;
    for (int e = 1; e <= 4; ++e) {
        if (zgory[e].jest)
            sprawdzane.insert(e, {zgory[e].wybor, &zgory[e].przystanki});
    }
    if (const std::optional<QMap<int, bool>> zgodne = zgodneZBaza(sprawdzane, &blad)) {
        for (auto e = zgodne->cbegin(); e != zgodne->cend(); ++e)
            zgory[e.key()].zgodna = e.value();
    }
    m_zgory = std::move(zgory);
}

void ListyPrzystankow::ustawNaglowki()
{
    // The kind column is narrower than its caption; it grows to show "Co" whole.
    const double co = qMax(kCo, szerokosc(QStringLiteral("Co")));
    const double szerokosci[] = {kLp,           m_szerokosci[0], co,            kIlosc,
                                 m_szerokosci[1], m_szerokosci[2], m_szerokosci[3]};
    for (int e = 1; e <= 4; ++e) {
        QTableWidget *g = m_listy[e].grid;
        for (int c = 0; c < 7; ++c)
            g->setColumnWidth(c, px(szerokosci[c]));
    }
}

bool ListyPrzystankow::zapisz(int etap, const QVector<Zmiana> &zmiany)
{
    const OpisListy o = opisListy(etap);
    QString numer;
    const WynikZapisu w = zapiszNumeryListy(mainwindow::mainState().TabEtapy[o.etap].wybor,
                                            m_listy[o.etap].przystanki, zmiany, &numer);
    if (w.zmienionaGdzieIndziej) {
        // Another desk sharing the server database changed the stops: the numbers the list
        // showed mean nothing now, so the list is shown as the server holds it.
        WypGrid(o.etap);
        core::Komunikat(kZmienionaGdzieIndziej, 2, 48);
    } else if (!w.ok) {
        // The lists hold the IDs of the day file as it was before it was built again: they are
        // read again, so that the operator's repeat acts on what is stored.
        if (w.bazaDniaOdnowiona)
            GridKolej();
        core::Komunikat(core::tekstBledu({false, numer, w.blad}), 2, 16);
    }
    return w.ok;
}

bool ListyPrzystankow::aktualne()
{
    if (!core::BazaDniaGotowa())
        return true; // no day file to act on: the command finds nothing, as before
    const int teraz = planning::planningState().BudowaBazyDnia;
    bool aktualne = true;
    for (int e = 1; e <= 4; ++e)
        aktualne = aktualne && m_budowa[e] == teraz;
    if (aktualne)
        return true;
    GridKolej();
    core::Komunikat(kListyOdczytane, 2, 48);
    return false;
}

bool ListyPrzystankow::wczytaj(int etap, QString *blad)
{
    const OpisListy o = opisListy(etap);
    Lista &l = m_listy[o.etap];
    const mainwindow::WyborPrzystankow &w = mainwindow::mainState().TabEtapy[o.etap].wybor;
    // The list read with the others is taken once, while the day file is the one it came from.
    Zgory &z = m_zgory[o.etap];
    std::optional<bool> zgodna;
    if (z.jest && z.wybor == w && z.budowa == planning::planningState().BudowaBazyDnia) {
        l.przystanki = std::move(z.przystanki);
        zgodna = z.zgodna;
        z = {};
    } else if (!wczytajPrzystanki(w, &l.przystanki, blad, m_klienci)) {
        return false;
    }
    // The day file knows only this desk's own changes: where the server holds other stops or
    // numbers for the list (another desk's), its rows are taken in first.
    QString bladBazy;
    if (zgodna ? *zgodna : zgodnaZBaza(w, l.przystanki, &bladBazy))
        return true;
    if (!bladBazy.isEmpty()) {
        *blad = bladBazy;
        return false;
    }
    return odswiezWybor(w, blad) &&
           wczytajPrzystanki(w, &l.przystanki, blad, m_klienci);
}

void ListyPrzystankow::WypGrid(int etap)
{
    const OpisListy o = opisListy(etap);
    Lista &l = m_listy[o.etap];
    QTableWidget *g = l.grid;
    // A list filled again stays shown while it fills, as hiding and showing it cost more than
    // its rows. It is hidden where it ends empty and under a message, as before, and where it
    // holds the focus, which it gives up as it did.
    if (g->hasFocus())
        g->hide();
    ++m_wstrzymane;
    g->setRowCount(0);
    --m_wstrzymane;
    mainwindow::Etap &e = mainwindow::mainState().TabEtapy[o.etap];
    e.liczbaPrzystankow = 0;
    e.wybor = wyborBiezacy(o.etap);
    const int idAuta = e.wybor.idAuta;
    l.przystanki.clear();
    m_budowa[o.etap] = planning::planningState().BudowaBazyDnia;
    // Before the first date of the run there is no day database and nothing to list.
    if (idAuta <= 0 || !core::ConDzien().isOpen()) {
        g->hide();
        return;
    }
    QString blad;
    for (int proba = 1;; ++proba) {
        if (!wczytaj(o.etap, &blad)) {
            l.przystanki.clear();
            g->hide();
            core::Komunikat(
                QStringLiteral("Nie udało się odczytać przystanków etapu %1.").arg(o.etap) + kCr +
                    core::liniaOpisuBledu(blad),
                2, 16);
            return;
        }
        const QVector<Zmiana> zmiany = numeracjaWyswietlenia(l.przystanki);
        if (zmiany.isEmpty())
            break;
        QString numer;
        const WynikZapisu w = zapiszNumeryListy(e.wybor, l.przystanki, zmiany, &numer);
        if (w.ok) {
            zastosuj(l.przystanki, zmiany);
            break;
        }
        // Another desk changed the stops between the reading and the numbering: read again
        // once; after that the list is shown as stored.
        if (w.zmienionaGdzieIndziej && proba < 2)
            continue;
        if (!w.zmienionaGdzieIndziej) {
            g->hide();
            core::Komunikat(core::tekstBledu({false, numer, w.blad}), 2, 16);
        }
        break;
    }
    if (l.przystanki.isEmpty()) {
        g->hide();
        return;
    }

    g->setUpdatesEnabled(false);
    ++m_wstrzymane;
    const int n = int(l.przystanki.size());
    g->setRowCount(n);
    const int bok = qMax(8, g->verticalHeader()->defaultSectionSize() - 4);
    if (m_osoba.height() != bok) {
        m_osoba = mainwindow::obrazek(mainwindow::Obrazek::Image10)
                      .scaled(bok, bok, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_paczka = mainwindow::obrazek(mainwindow::Obrazek::Image11)
                       .scaled(bok, bok, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    for (int k = 1; k <= n; ++k) {
        const Przystanek &p = l.przystanki.at(k - 1);
        zmierz(p);
        g->setItem(k - 1, 0, komorka(QString::number(k)));
        g->setItem(k - 1, 1, komorka(p.kto));
        QTableWidgetItem *co = komorka(QString());
        co->setData(load::RolaObrazka, p.co == QLatin1String("O") ? m_osoba : m_paczka);
        co->setData(load::RolaWyrownaniaObrazka, int(Qt::AlignCenter));
        g->setItem(k - 1, 2, co);
        g->setItem(k - 1, 3, komorka(p.ilosc.isNull() ? QString() : p.ilosc.toString()));
        g->setItem(k - 1, 4, komorka(p.kraj));
        g->setItem(k - 1, 5, komorka(p.miejscowosc));
        g->setItem(k - 1, 6, komorka(p.ulica));
    }
    --m_wstrzymane;
    e.liczbaPrzystankow = n;
    g->setUpdatesEnabled(true);
    g->show();
    wybierzWiersz(o.etap, qMin(zapamietanyWiersz(o.etap), n));
    Grid_Click(o.etap);
}

void ListyPrzystankow::Grid_Click(int etap)
{
    const OpisListy o = opisListy(etap);
    Lista &l = m_listy[o.etap];
    QTableWidget *g = l.grid;
    const int n = int(l.przystanki.size());
    if (n == 0)
        return;
    const int r = qBound(1, g->currentRow() + 1, n);
    zapamietanyWiersz(o.etap) = r;
    ++m_wstrzymane;
    g->clearSelection();
    g->setCurrentCell(r - 1, 1, QItemSelectionModel::NoUpdate);
    g->setRangeSelected(QTableWidgetSelectionRange(r - 1, 1, r - 1, 6), true);
    --m_wstrzymane;
    const QRect komorka = g->visualRect(g->model()->index(r - 1, 1));
    if (!komorka.isValid() || !g->viewport()->rect().contains(komorka))
        g->scrollTo(g->model()->index(r - 1, 1), QAbstractItemView::PositionAtTop);
    if (mainwindow::mainState().MapaAktywna && m_zMapy == 0) {
        // A stop chosen in the list ends any stop order begun on the map.
        if (map::MapaForm *okno = map::mapState().okno)
            okno->Picture1->hide();
        if (map::mapState().TrybMapy == o.trybMapy)
            map::PokazNaMapie(l.przystanki.at(r - 1).lokalizacja, true, 5, false);
    }
}

void ListyPrzystankow::Grid_DblClick(int etap)
{
    map::mapState().PodwojneKlikniecie = true;
    Grid_Click(etap);
    map::mapState().PodwojneKlikniecie = false;
}

void ListyPrzystankow::Wyzej(int etap)
{
    przesun(etap, -1);
}

void ListyPrzystankow::Nizej(int etap)
{
    przesun(etap, 1);
}

void ListyPrzystankow::przesun(int etap, int kierunek)
{
    const OpisListy o = opisListy(etap);
    Lista &l = m_listy[o.etap];
    if (l.grid->isHidden())
        return;
    Grid_Click(o.etap);
    const int r = zapamietanyWiersz(o.etap);
    const auto zmiany = przesuniecie(l.przystanki, r - 1, kierunek);
    if (!zmiany || !zapisz(o.etap, *zmiany))
        return;
    // While this list is on the map its stops follow the move, so that every pushpin and
    // waypoint still finds its own row.
    const mainwindow::MainState &ms = mainwindow::mainState();
    if (ms.MapaAktywna && map::mapState().TrybMapy == o.trybMapy && ms.GridMapy == l.grid)
        map::zamienPrzystankiNaMapie(r, kierunek);
    WypGrid(o.etap);
    const int n = int(l.przystanki.size());
    if (n == 0)
        return;
    zapamietanyWiersz(o.etap) = qBound(1, r + kierunek, n);
    wybierzWiersz(o.etap, zapamietanyWiersz(o.etap));
    Grid_Click(o.etap);
}

void ListyPrzystankow::Numeruj(int etap)
{
    const OpisListy o = opisListy(etap);
    Lista &l = m_listy[o.etap];
    if (l.przystanki.isEmpty())
        return;
    if (!zapisz(o.etap, numeracjaKolejna(l.przystanki)))
        return;
    WypGrid(o.etap);
    if (l.przystanki.isEmpty())
        return;
    zapamietanyWiersz(o.etap) = 1;
    wybierzWiersz(o.etap, 1);
    Grid_Click(o.etap);
}

map::ListaNaMapie *ListyPrzystankow::naMapie(int etap) const
{
    return m_naMapie[opisListy(etap).etap];
}

void ListyPrzystankow::wybierzZMapy(int etap, int wiersz)
{
    const int e = opisListy(etap).etap;
    if (wiersz < 1 || wiersz > m_listy[e].przystanki.size())
        return;
    zapamietanyWiersz(e) = wiersz;
    ++m_wstrzymane;
    map::zaznaczWiersz(m_listy[e].grid, wiersz);
    --m_wstrzymane;
}

bool ListyPrzystankow::przesunZMapy(int etap, int kierunek)
{
    const OpisListy o = opisListy(etap);
    const int i = biezacy(o.etap);
    if (i < 0)
        return false;
    const auto zmiany = przesuniecie(m_listy[o.etap].przystanki, i, kierunek);
    if (!zmiany)
        return false;
    // A list refilled here, after another desk's change, leaves the map's panels as they are.
    ++m_zMapy;
    const bool zapisane = zapisz(o.etap, *zmiany);
    --m_zMapy;
    if (!zapisane)
        return false;
    zastosuj(m_listy[o.etap].przystanki, *zmiany);
    return true;
}

void ListyPrzystankow::odswiezZMapy(int etap)
{
    ++m_zMapy;
    WypGrid(etap);
    --m_zMapy;
}

bool ListyPrzystankow::eventFilter(QObject *watched, QEvent *event)
{
    const bool nacisk = event->type() == QEvent::MouseButtonPress;
    const bool podwojne = event->type() == QEvent::MouseButtonDblClick;
    if (nacisk || podwojne) {
        for (int e = 1; e <= 4; ++e) {
            QTableWidget *g = m_listy[e].grid;
            if (watched != g->viewport())
                continue;
            auto *m = static_cast<QMouseEvent *>(event);
            const QModelIndex i = g->indexAt(m->position().toPoint());
            if (m->button() != Qt::LeftButton || !i.isValid())
                return true;
            wybierzWiersz(e, i.row() + 1);
            if (podwojne)
                Grid_DblClick(e);
            else
                Grid_Click(e);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace routes
