/*
 * Builds the map commands on the side panel P8 of the stop-order page and puts a chosen stage's
 * stop list on the map as numbered pushpins. The object is a child of page T3 under a fixed object
 * name, and z finds it again by that name. SzukajEtap gets its stops and grid from
 * ListyPrzystankow, clears the map, adds one pushpin per stop, and then records the grid, its map
 * view and its map mode in the shared map and main-window state. ListyPrzystankow::przesun reads
 * those three values to tell whether the moved list is the one shown on the map.
 */
#include "routes/KolejnoscNaMapie.h"

#include "core/Database.h"
#include "core/Komunikat.h"
#include "core/Lookups.h"
#include "routes/KolejnoscTab.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/MainState.h"
#include "mainwindow/OknoGlowne.h"
#include "map/Map.h"
#include "map/MapControl.h"
#include "map/MapObjects.h"
#include "map/MapState.h"
#include "map/MapaPomoc.h"
#include "routes/ListyPrzystankow.h"
#include "routes/PaczkiForm.h"

#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

namespace routes
{

namespace
{

// Character 13, a carriage return, separates the lines of a message text.
const QChar kCr(13);

// The registration of the drop-off vehicle of a booking's day row; empty when none.
QString rejestracjaA2(int id)
{
    QSqlQuery q(core::ConDzien());
    q.prepare(QStringLiteral("SELECT A2 FROM TS_Zgloszenia WHERE ID=?"));
    q.addBindValue(id);
    // A failed statement, a missing row and a NULL A2 all give an empty text, so the pushpin
    // simply goes without a registration.
    if (!q.exec() || !q.next() || q.value(0).isNull())
        return {};
    return core::GetAuto(q.value(0).toInt());
}

} // namespace

KolejnoscNaMapie::KolejnoscNaMapie(mainwindow::OknoGlowne &okno)
    : QObject(okno.T3), m_okno(okno)
{
    // z looks the object up by this name among T3's direct children, so the name must stay as it
    // is.
    setObjectName(QStringLiteral("KolejnoscNaMapie"));
    QFrame *p8 = routes::T3(okno)->P8;
    std::array<QPushButton **, 4> przyciski{&XPButton17, &XPButton18, &XPButton21, &XPButton22};
    const int nazwy[] = {17, 18, 21, 22};
    // Stages 1 to 4 map to buttons 17, 18, 21 and 22. Their tops are 1470 + 690 × (e − 1) twips:
    // 1470, 2160, 2850 and 3540. The last one ends at 4215, just above the progress bar at 4230.
    for (int e = 1; e <= 4; ++e) {
        QPushButton *b = mainwindow::utworzPrzycisk(
            p8, QStringLiteral("XPButton%1").arg(nazwy[e - 1]),
            QStringLiteral("Szukaj Etap %1").arg(e), QRectF(60, 1470 + 690 * (e - 1), 1425, 675));
        b->setToolTip(QStringLiteral("Szukaj na mapie punktów etapu %1").arg(e));
        b->setFont(mainwindow::czcionkaOkna());
        // e is captured by value, so each button keeps its own stage.
        connect(b, &QPushButton::clicked, this, [this, e] { SzukajEtap(e); });
        *przyciski[e - 1] = b;
    }
    ProgBarXP1 = new QProgressBar(p8);
    ProgBarXP1->setObjectName(QStringLiteral("ProgBarXP1"));
    ProgBarXP1->setTextVisible(false);
    mainwindow::ustawGeometrieTwips(ProgBarXP1, QRectF(60, 4230, 1425, 255));
    ProgBarXP1->hide();
    XPButton30 = mainwindow::utworzPrzycisk(p8, QStringLiteral("XPButton30"),
                                            QStringLiteral("Paczki Etap 2-3"),
                                            QRectF(60, 4620, 1425, 675));
    XPButton30->setToolTip(QStringLiteral("Kolejność paczek za granicą"));
    XPButton30->setFont(mainwindow::czcionkaOkna());
    connect(XPButton30, &QPushButton::clicked, this,
            [this] { PaczkiForm::XPButton30_Click(m_okno); });
}

KolejnoscNaMapie *KolejnoscNaMapie::z(mainwindow::OknoGlowne &okno)
{
    return okno.T3 ? routes::T3(okno)->findChild<KolejnoscNaMapie *>(QStringLiteral("KolejnoscNaMapie"),
                                                           Qt::FindDirectChildrenOnly)
                   : nullptr;
}

void KolejnoscNaMapie::SzukajEtap(int etap)
{
    const OpisListy o = opisListy(etap);
    ListyPrzystankow *l = ListyPrzystankow::z(m_okno);
    // A null list object, a hidden vehicles list, or lists that aktualne() had to reread (it
    // reports that itself) all end the command before the map is touched.
    if (!l || routes::T3(m_okno)->Grid7->isHidden() || !l->aktualne())
        return;
    mainwindow::MainState &ms = mainwindow::mainState();
    if (!ms.MapaAktywna || !map::kontrolkaMapy()) {
        core::Komunikat(QStringLiteral("Nie wykryto danych mapy.") + kCr + kCr +
                            QStringLiteral("KolveraMap nie może wskazać lokalizacji na mapie!"),
                        2, 16);
        return;
    }
    ProgBarXP1->setValue(0);
    ProgBarXP1->show();
    QTableWidget *g = l->lista(o.etap);
    const QVector<Przystanek> przystanki = l->przystanki(o.etap);
    // The progress bar is shown and hidden even when nothing is drawn, so a hidden or empty list
    // leaves the map and its state as they were.
    if (!g->isHidden() && !przystanki.isEmpty()) {
        ProgBarXP1->setMaximum(int(przystanki.size()));
        // The map shows this list alone, also when its first stop has no place.
        map::CzyscPinezki();
        map::CzyscKsztalty();
        int n = 0;
        for (const Przystanek &p : przystanki) {
            ++n;
            ProgBarXP1->setValue(n);
            // The note begins with the row number, which links the pushpin to its row.
            QString notatka = QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ') +
                              p.miejscowosc;
            if (o.etap == 4) {
                // Only on stage 4 does the note gain the drop-off vehicle's registration, e.g. " 3
                // Poznań " followed by the registration.
                const QString rejestracja = rejestracjaA2(p.id);
                if (!rejestracja.isEmpty())
                    notatka += QLatin1Char(' ') + rejestracja;
            }
            map::DodajPinezke(p.lokalizacja, false, true, notatka, QStringLiteral("O"));
        }
        map::mapState().TagImage1 = routes::T3(m_okno)->XPText9->text();
        if (map::MapControl *mp = map::kontrolkaMapy()) {
            mp->setPaneState(3);
            mp->ActiveMap()->DataSets()->ZoomTo();
        }
        // Grid_Click runs before TrybMapy is set, so it centres the map on the current stop only
        // when the map was already in this list's mode.
        l->Grid_Click(o.etap);
        ms.GridMapy = g;
        map::mapState().RsMapa = l->naMapie(o.etap);
        map::mapState().TrybMapy = o.trybMapy;
    }
    ProgBarXP1->hide();
}

} // namespace routes
