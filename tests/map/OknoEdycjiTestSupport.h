#pragma once

// The main window with the map on one screen and an edit window open over it through the main
// window, as the first tab's commands open the client card and the booking window: the main
// window disabled, the map placed for the edit window.

#include "../lists/ListyTestSupport.h"
#include "../mainwindow/MainWindowTestSupport.h"
#include "MapTestSupport.h"

#include "app/Podsystemy.h"
#include "booking/KlientForm.h"
#include "booking/ZgloszenieForm.h"
#include "core/CoreState.h"
#include "mainwindow/TransportForm.h"
#include "map/MapState.h"
#include "map/MapaForm.h"

#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace maptest
{

class OknoEdycjiZMapa
{
public:
    // On a screen `ekran` (pixels); the booking window (zgloszenie) or the client card.
    void otworz(const QRect &ekran, bool zgloszenie)
    {
        QVERIFY(f.env.openMainDatabase());
        klient = listytest::dodajKlienta(core::ConBaza(), "Adamski", "Jan", "+48600100200",
                                         listytest::nul(), "Kraków", listytest::nul(),
                                         listytest::nul(), 0, "31-001");
        daneMapy(f.env);
        app::podlaczPodsystemy();
        core::state().JestDrugiMonitor = false;
        w = std::make_unique<mainwindow::TransportForm>();
        w->Form_Load();
        mapa = map::mapState().okno;
        QVERIFY(mapa);
        w->setGeometry(ekran.adjusted(0, 0, -8, -31));
        w->show();
        mapa->pokaz(QRect(ekran.center() + QPoint(1, 1), ekran.size() / 2), false);
        QVERIFY(QTest::qWaitForWindowExposed(mapa, 60000));
        core::CoreState &s = core::state();
        s.IDKraj = 0;
        s.IDRegion = 0;
        if (zgloszenie) {
            s.WyboryList[2] = -1;
            auto *z = booking::zaladujZgloszenieForm(klient, 0);
            QVERIFY(z);
            okno = z;
            przycisk = z->XPButtonMapa;
            w->pokazOknoEdycji(z, QStringLiteral("NowyWyjazd"));
        } else {
            auto *k = booking::zaladujKlientForm(0);
            QVERIFY(k);
            okno = k;
            przycisk = k->XPButtonMapa;
            w->pokazOknoEdycji(k, QStringLiteral("NowyKlient"));
        }
        QVERIFY(QTest::qWaitForWindowActive(okno, 60000));
        QVERIFY(!w->isEnabled());
    }

    ~OknoEdycjiZMapa()
    {
        delete okno.data();
        w.reset();
        zamknijMape();
    }

    MainWindowFixture f;
    int klient = 0;
    std::unique_ptr<mainwindow::TransportForm> w;
    QPointer<map::MapaForm> mapa;
    QPointer<QWidget> okno;
    QPushButton *przycisk = nullptr;
};

} // namespace maptest
