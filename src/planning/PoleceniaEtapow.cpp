#include "planning/PoleceniaEtapow.h"

#include "core/BladBazy.h"
#include "core/Database.h"
#include "core/Komunikat.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/MainState.h"
#include "planning/PlanowanieTab.h"
#include "mainwindow/OknoGlowne.h"
#include "map/Map.h"
#include "map/MapControl.h"
#include "map/MapObjects.h"
#include "map/MapState.h"
#include "map/MapaPomoc.h"
#include "planning/CzyszczenieEtapu.h"
#include "planning/EtapyPlanowania.h"
#include "planning/ListyEtapow.h"

#include <QFrame>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

namespace planning
{

namespace
{

const QChar kCr(13);

QFrame *panelEtapu(mainwindow::OknoGlowne &t, int etap)
{
    return etap <= 2 ? planning::T2(t)->P5 : planning::T2(t)->P21;
}

} // namespace

PoleceniaEtapow::PoleceniaEtapow(mainwindow::OknoGlowne &okno) : QObject(okno.T2), m_okno(okno)
{
    setObjectName(QStringLiteral("PoleceniaEtapow"));
    auto przycisk = [this](int etap, const QString &nazwa, const QString &napis, double gora) {
        QPushButton *b = mainwindow::utworzPrzycisk(panelEtapu(m_okno, etap), nazwa, napis,
                                                    QRectF(60, gora, 1425, 375));
        return b;
    };
    // The first stage of a page above, the second below; each stage's map command over its
    // clearing.
    XPButton15 = przycisk(1, QStringLiteral("XPButton15"), QStringLiteral("Szukaj Etap 1"), 1020);
    XPButton13 = przycisk(1, QStringLiteral("XPButton13"), QStringLiteral("Czyść Etap 1"), 1440);
    XPButton16 = przycisk(2, QStringLiteral("XPButton16"), QStringLiteral("Szukaj Etap 2"), 2190);
    XPButton14 = przycisk(2, QStringLiteral("XPButton14"), QStringLiteral("Czyść Etap 2"), 2610);
    XPButton26 = przycisk(3, QStringLiteral("XPButton26"), QStringLiteral("Szukaj Etap 3"), 1020);
    XPButton23 = przycisk(3, QStringLiteral("XPButton23"), QStringLiteral("Czyść Etap 3"), 1440);
    XPButton27 = przycisk(4, QStringLiteral("XPButton27"), QStringLiteral("Szukaj Etap 4"), 2190);
    XPButton24 = przycisk(4, QStringLiteral("XPButton24"), QStringLiteral("Czyść Etap 4"), 2610);
    const std::pair<QPushButton *, int> szukaj[] = {
        {XPButton15, 1}, {XPButton16, 2}, {XPButton26, 3}, {XPButton27, 4}};
    for (const auto &[b, etap] : szukaj)
        connect(b, &QPushButton::clicked, this, [this, e = etap] { SzukajEtap(e); });
    const std::pair<QPushButton *, int> czysc[] = {
        {XPButton13, 1}, {XPButton14, 2}, {XPButton23, 3}, {XPButton24, 4}};
    for (const auto &[b, etap] : czysc)
        connect(b, &QPushButton::clicked, this, [this, e = etap] { CzyscEtap(e); });

    ProgBarXP2 = new QProgressBar(planning::T2(okno)->P5);
    ProgBarXP2->setObjectName(QStringLiteral("ProgBarXP2"));
    ProgBarXP2->setTextVisible(false);
    mainwindow::ustawGeometrieTwips(ProgBarXP2, QRectF(60, 3090, 1425, 255));
    ProgBarXP2->hide();
}

PoleceniaEtapow *PoleceniaEtapow::z(mainwindow::OknoGlowne &okno)
{
    return okno.T2 ? planning::T2(okno)->findChild<PoleceniaEtapow *>(QStringLiteral("PoleceniaEtapow"),
                                                           Qt::FindDirectChildrenOnly)
                   : nullptr;
}

// --- A stage on the map ----------------------------------------------------------------------

void PoleceniaEtapow::SzukajEtap(int nr)
{
    const Etap e = etap(nr);
    if (!mainwindow::mainState().MapaAktywna) {
        core::Komunikat(QStringLiteral("Nie wykryto danych mapy.") + kCr + kCr +
                            QStringLiteral("KolveraMap nie może wskazać lokalizacji na mapie!"),
                        2, 16);
        return;
    }
    ListyEtapow *l = ListyEtapow::z(m_okno);
    if (!l)
        return;
    // The bar stands in the side panel of the page the command is on.
    QWidget *panel = panelEtapu(m_okno, e.nr);
    if (ProgBarXP2->parentWidget() != panel) {
        const QRectF r = mainwindow::geometriaTwips(ProgBarXP2);
        ProgBarXP2->setParent(panel);
        mainwindow::ustawGeometrieTwips(ProgBarXP2, r);
    }
    ProgBarXP2->setValue(0);
    ProgBarXP2->show();
    QTableWidget *g = l->lista(e.nr);
    const QVector<WierszEtapu> wiersze = l->wiersze(e.nr);
    if (!g->isHidden() && !wiersze.isEmpty()) {
        ProgBarXP2->setMaximum(g->rowCount());
        // The map shows this list alone, also when its first booking has no place.
        map::CzyscPinezki();
        map::CzyscKsztalty();
        const QString separator = e.nr == 1 ? QStringLiteral(" - ") : QStringLiteral(" ");
        const QString lx = QStringLiteral("Lx%1").arg(e.strona);
        const QString ly = QStringLiteral("Ly%1").arg(e.strona);
        // Only a place found gives coordinates, only empty ones are filled, and only while the
        // booking still has the place its row showed and the pushpin was put at.
        QSqlQuery zapis(core::ConBaza());
        const bool doZapisu = zapis.prepare(
            QStringLiteral("UPDATE TS_Zgloszenia SET %1=?, %2=? WHERE ID=? AND %1 IS NULL AND "
                           "Lokalizacja%3=?")
                .arg(lx, ly, QString::number(e.strona)));
        int numer = 0;
        for (const WierszEtapu &w : wiersze) {
            ++numer;
            ProgBarXP2->setValue(numer);
            if (w.lokalizacja.isEmpty()) {
                core::Komunikat(QStringLiteral("Brak lokalizacji dla: ") + w.klient +
                                    QStringLiteral(" - Pomijam !"),
                                2, 16);
                continue;
            }
            // The note begins with the row number, which links the pushpin to its row.
            QString notatka =
                QLatin1Char(' ') + QString::number(numer) + QLatin1Char(' ') + w.miejscowosc;
            if (!w.auto_.isNull())
                notatka += separator + w.rejestracja;
            const map::Pinezka p = map::DodajPinezke(w.lokalizacja, false, true, notatka, w.co);
            if (p.ok && doZapisu) {
                zapis.addBindValue(double(p.dlugosc));
                zapis.addBindValue(double(p.szerokosc));
                zapis.addBindValue(w.id);
                zapis.addBindValue(w.lokalizacja);
                zapis.exec();
            }
        }
        if (map::MapControl *mp = map::kontrolkaMapy()) {
            mp->setPaneState(3);
            mp->ActiveMap()->DataSets()->ZoomTo();
        }
        l->Grid_Click(e.nr);
        // Each pushpin keeps naming its booking when the list is read again.
        QVector<int> ids;
        for (const WierszEtapu &w : wiersze)
            ids << w.id;
        l->pinezkiNaMapie(e.nr, ids);
        mainwindow::mainState().GridMapy = g;
        map::mapState().RsMapa = l->naMapie(e.nr);
        map::mapState().TrybMapy = e.nr;
    }
    ProgBarXP2->hide();
}

// --- Clearing a stage ------------------------------------------------------------------------

void PoleceniaEtapow::CzyscEtap(int nr)
{
    const Etap e = etap(nr);
    ListyEtapow *l = ListyEtapow::z(m_okno);
    if (!l || l->lista(e.nr)->isHidden())
        return;
    if (core::Pytanie(QStringLiteral("Czy usunąć widoczne w tablicy ETAP %1 powiązania Osoba - "
                                     "Pojazd ?")
                          .arg(e.nr),
                      0) != -1)
        return;
    if (core::Pytanie(QStringLiteral("Program gotowy do usunięcia danych - Kontynuować ?"), 2,
                      16) != -1)
        return;
    if (!l->aktualne())
        return;
    const WynikCzyszczenia wynik = wyczyscEtap(e, l->dataListy(e.nr), l->wiersze(e.nr));
    if (wynik.zmienionaGdzieIndziej) {
        // The list showed bookings another desk has changed since: nothing was cleared, and the
        // operator sees the stage and its loads as stored before clearing it again.
        l->odswiezPoOdmowie(e.nr, 0);
        core::Komunikat(QStringLiteral("Pojazdy etapu zmieniono na innym stanowisku - niczego "
                                       "nie usunięto. Listy etapu odczytano ponownie."),
                        2, 48);
        return;
    }
    if (wynik.bazaDniaOdnowiona) {
        // The IDs the lists hold are from before the day file was built again.
        l->odczytajWszystkie();
    }
    if (!wynik.ok) {
        // Both databases are as they were, and so is the list.
        core::Komunikat(core::tekstBledu({false, wynik.numer, wynik.blad}), 2, 16);
        return;
    }
    l->WypGrid(e.nr);
}

} // namespace planning
