// The map window on the one screen it shares with the window it serves: it covers none of that
// window's controls where there is room and stays on top; where there is none it stays below
// that window, and the main window's command brings it forward; a place the operator gave it is
// kept, also around a message box.

#include "../booking/ZgloszenieTestSupport.h"
#include "../mainwindow/MainWindowTestSupport.h"
#include "OknoEdycjiTestSupport.h"

#include "app/Podsystemy.h"
#include "core/Komunikat.h"
#include "core/KomUwagaFrm.h"
#include "core/OknoEdycyjne.h"
#include "lists/KlienciTab.h"
#include "map/MiejsceMapy.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace
{

// What an operator works with: boxes, lists, buttons and captions.
bool kontrolkaRobocza(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w))
        return !l->text().isEmpty() || !l->pixmap().isNull();
    return w->inherits("QLineEdit") || w->inherits("QComboBox") ||
           w->inherits("QAbstractButton") || w->inherits("QAbstractItemView") ||
           w->inherits("QPlainTextEdit") || w->inherits("QTextEdit") ||
           w->inherits("QAbstractSpinBox") || w->inherits("QTabBar");
}

// The working controls of `okno` that `ramka` (screen pixels) covers.
QStringList przykryte(const QWidget *okno, const QRect &ramka)
{
    QStringList u;
    for (const QWidget *w : okno->findChildren<QWidget *>())
        if (w->isVisible() && kontrolkaRobocza(w) &&
            QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).intersects(ramka))
            u << w->objectName() + QLatin1Char('/') + QString::fromLatin1(w->metaObject()->className());
    return u;
}

bool naWierzchu(const QWidget *w)
{
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// The lower right quarter of a screen, where the map window opens on one screen.
QRect cwiartka(const QRect &ekran)
{
    return QRect(ekran.center() + QPoint(1, 1), ekran.size() / 2);
}

} // namespace

class TestMiejsceMapy : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        core::setDialogHost(nullptr);
    }

    void wolneMiejsce_data()
    {
        QTest::addColumn<QList<QRect>>("zajete");
        QTest::addColumn<QRect>("wynik");
        QTest::newRow("nothing in the way: the wanted size in the lower right corner")
            << QList<QRect>{} << QRect(500, 400, 500, 400);
        QTest::newRow("a box in the lower right corner: beside it, still whole")
            << QList<QRect>{QRect(900, 700, 50, 50)} << QRect(400, 400, 500, 400);
        QTest::newRow("a box in the middle: the corner is free")
            << QList<QRect>{QRect(300, 300, 100, 100)} << QRect(500, 400, 500, 400);
        QTest::newRow("room only for less than wanted: smaller, down to the smallest")
            << QList<QRect>{QRect(0, 0, 1000, 500)} << QRect(500, 500, 500, 300);
        QTest::newRow("a column of boxes leaves a strip on the left")
            << QList<QRect>{QRect(350, 0, 650, 800)} << QRect(0, 400, 350, 400);
    }
    void wolneMiejsce()
    {
        QFETCH(QList<QRect>, zajete);
        QFETCH(QRect, wynik);
        const std::optional<QRect> r =
            map::wolneMiejsce(QRect(0, 0, 1000, 800), zajete, QSize(300, 300), QSize(500, 400));
        QVERIFY(r);
        QCOMPARE(*r, wynik);
    }

    void wolneMiejsceBrak_data()
    {
        QTest::addColumn<QList<QRect>>("zajete");
        QTest::newRow("strips narrower than the smallest size")
            << QList<QRect>{QRect(250, 0, 500, 800), QRect(0, 250, 1000, 300)};
        QTest::newRow("one box over the whole screen") << QList<QRect>{QRect(0, 0, 1000, 800)};
        QTest::newRow("a grid of small boxes")
            << [] {
                   QList<QRect> l;
                   for (int x = 0; x < 1000; x += 200)
                       for (int y = 0; y < 800; y += 200)
                           l << QRect(x + 90, y + 90, 20, 20);
                   return l;
               }();
    }
    void wolneMiejsceBrak()
    {
        QFETCH(QList<QRect>, zajete);
        QVERIFY(!map::wolneMiejsce(QRect(0, 0, 1000, 800), zajete, QSize(300, 300), QSize(500, 400)));
    }

    // The booking window where the main window puts it, over its client list, on the screens an
    // operator meets.
    void przyOknieWyjazdu_data()
    {
        QTest::addColumn<QRect>("ekran");
        QTest::addColumn<QPoint>("polozenie");
        QTest::addColumn<bool>("miejsce");
        QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080) << QPoint(110, 126) << true;
        QTest::newRow("1280 x 800") << QRect(0, 0, 1280, 800) << QPoint(110, 126) << false;
    }
    void przyOknieWyjazdu()
    {
        QFETCH(QRect, ekran);
        QFETCH(QPoint, polozenie);
        QFETCH(bool, miejsce);
        zgltest::Okno o(true);
        booking::ZgloszenieForm *z = o.otworz();
        QVERIFY(z);
        o.rodzaj(1); // the courier's frames too
        z->move(polozenie);
        map::MapaForm *m = map::mapState().okno;
        QVERIFY(m);
        m->pokaz(cwiartka(ekran), false);
        m->umiescPrzy(z, ekran);
        QTest::qWait(20);
        if (miejsce) {
            QVERIFY(naWierzchu(m));
            const QStringList u = przykryte(z, m->frameGeometry());
            QVERIFY2(u.isEmpty(), qPrintable(u.join(QLatin1Char(' '))));
            QVERIFY(ekran.contains(m->frameGeometry()));
            QVERIFY(m->width() >= map::MapaForm::kNajmniejszy.width() &&
                    m->height() >= map::MapaForm::kNajmniejszy.height());
        } else {
            QVERIFY(!naWierzchu(m));
            QCOMPARE(m->geometry(), cwiartka(ekran));
        }
        QVERIFY(m->isVisible());
    }

    // The main window fills the screen with its lists, also on the first start while they are
    // empty and not shown: the map window stays below it. The main window's "Mapa" or Ctrl+M
    // brings it forward to work with, also from the task bar, where it was.
    void przyOknieGlownym_data()
    {
        QTest::addColumn<QRect>("ekran");
        QTest::addColumn<bool>("klienci");
        QTest::addColumn<bool>("zminimalizowana");
        QTest::addColumn<bool>("klawisz");
        QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080) << true << false << true;
        QTest::newRow("1280 x 800") << QRect(0, 0, 1280, 800) << true << false << false;
        QTest::newRow("1920 x 1080, first start")
            << QRect(0, 0, 1920, 1080) << false << false << true;
        for (const QRect ekran : {QRect(0, 0, 1024, 768), QRect(0, 0, 1366, 768)})
            for (const bool zminimalizowana : {false, true})
                for (const bool klawisz : {true, false})
                    QTest::addRow("%d x %d%s, %s", ekran.width(), ekran.height(),
                                  zminimalizowana ? ", minimised" : "",
                                  klawisz ? "Ctrl+M" : "Mapa")
                        << ekran << true << zminimalizowana << klawisz;
    }
    void przyOknieGlownym()
    {
        QFETCH(QRect, ekran);
        QFETCH(bool, klienci);
        QFETCH(bool, zminimalizowana);
        QFETCH(bool, klawisz);
        MainWindowFixture f;
        QVERIFY(f.env.openMainDatabase());
        if (klienci)
            listytest::dodajKlienta(core::ConBaza(), "Adamski", "Jan", "+48600100200",
                                    listytest::nul(), "Kraków", listytest::nul(), listytest::nul(),
                                    0, "31-001");
        maptest::daneMapy(f.env);
        app::podlaczPodsystemy();
        core::state().JestDrugiMonitor = false;
        mainwindow::TransportForm w;
        w.Form_Load();
        map::MapaForm *m = map::mapState().okno;
        QVERIFY(m);
        w.setGeometry(ekran.adjusted(0, 0, -8, -31));
        w.show();
        if (const auto &wyp = mainwindow::rozszerzenia().WypGrid1; wyp && klienci)
            wyp(w, 0);
        QTest::qWait(20);
        QCOMPARE(lists::T1(w)->Grid1->isVisible(), klienci);
        // Shown, the main window has the map window placed for it without being asked.
        QVERIFY(!naWierzchu(m));
        m->pokaz(cwiartka(ekran), false);
        // No smaller than its least size, which is more than a quarter of 1024 x 768.
        const QRect miejsce = m->geometry();
        QCOMPARE(miejsce.topLeft(), cwiartka(ekran).topLeft());
        m->umiescPrzy(&w, ekran);
        QVERIFY(!naWierzchu(m));
        QCOMPARE(m->geometry(), miejsce);

        if (zminimalizowana)
            m->showMinimized();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        lists::T1(w)->XPText1->setFocus();
        if (klawisz)
            QTest::keyClick(lists::T1(w)->XPText1, Qt::Key_M, Qt::ControlModifier);
        else
            QTest::mouseClick(w.XPButtonMapa, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(m));
        QVERIFY(m->isVisible());
        QVERIFY(!m->isMinimized());
        QCOMPARE(m->geometry(), miejsce);
        // In front until the operator goes back to the main window, not kept over its lists.
        QVERIFY(!naWierzchu(m));
        QCOMPARE(lists::T1(w)->XPText1->text(), QString());
        maptest::zamknijMape();
    }

    // While the client card or the booking window is open the main window is disabled and the
    // map lies below the edit window on a screen with no room beside it: the edit window's own
    // "Mapa" or Ctrl+M brings the map forward to pick a place, and it stays there while the
    // main window keeps its edit window in front of itself; a click takes the operator back.
    void przyOknieEdycji_data()
    {
        QTest::addColumn<QRect>("ekran");
        QTest::addColumn<bool>("zgloszenie");
        QTest::addColumn<bool>("klawisz");
        for (const QRect ekran : {QRect(0, 0, 1024, 768), QRect(0, 0, 1366, 768)})
            for (const bool zgloszenie : {false, true})
                for (const bool klawisz : {true, false})
                    QTest::addRow("%d x %d, %s, %s", ekran.width(), ekran.height(),
                                  zgloszenie ? "booking window" : "client card",
                                  klawisz ? "Ctrl+M" : "Mapa")
                        << ekran << zgloszenie << klawisz;
    }
    void przyOknieEdycji()
    {
        QFETCH(QRect, ekran);
        QFETCH(bool, zgloszenie);
        QFETCH(bool, klawisz);
        maptest::OknoEdycjiZMapa o;
        o.otworz(ekran, zgloszenie);
        if (QTest::currentTestFailed())
            return;
        map::MapaForm *m = o.mapa;
        QTest::qWait(20);
        QVERIFY(!naWierzchu(m));
        QVERIFY(o.przycisk->isVisible());
        QCOMPARE(o.przycisk->text(), QStringLiteral("Mapa"));
        QVERIFY(!o.w->XPButtonMapa->isEnabled());
        if (klawisz)
            QTest::keyClick(o.okno->focusWidget() ? o.okno->focusWidget() : o.okno.data(),
                            Qt::Key_M, Qt::ControlModifier);
        else
            QTest::mouseClick(o.przycisk, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(m));
        QVERIFY(!m->isMinimized());
        // The main window's timer brings its edit window back only over the main window.
        QTest::qWait(1200);
        QVERIFY(m->isActiveWindow());
        QVERIFY(o.okno->isVisible());
        QVERIFY(!o.w->isEnabled());
        o.okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(o.okno));
        QVERIFY(!naWierzchu(m));
    }

    // Any other edit window (the parcel order) takes Ctrl+M for the map too, from any of its
    // boxes; other keys stay its own.
    void ctrlMWInnymOknieEdycji()
    {
        zgltest::Okno o(true);
        map::MapaForm *m = map::mapState().okno;
        QVERIFY(m);
        m->pokaz(cwiartka(QRect(0, 0, 1024, 768)), false);
        core::OknoEdycyjne okno(QStringLiteral("Paczki"));
        auto *pole = new QLineEdit(&okno);
        okno.show();
        okno.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&okno));
        pole->setFocus();
        QTest::keyClick(pole, Qt::Key_M);
        QCOMPARE(pole->text(), QStringLiteral("m"));
        QTest::keyClick(pole, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(QTest::qWaitForWindowActive(m));
        QCOMPARE(pole->text(), QStringLiteral("m"));
    }

    // Without the map the edit windows offer no "Mapa".
    void bezMapyBezPrzycisku()
    {
        zgltest::Okno o(false);
        booking::ZgloszenieForm *z = o.otworz();
        QVERIFY(z);
        QVERIFY(!z->XPButtonMapa->isVisibleTo(z));
        booking::KlientForm *k = booking::zaladujKlientForm(0);
        QVERIFY(k);
        QVERIFY(!k->XPButtonMapa->isVisibleTo(k));
        delete k;
    }

    // A place the operator gave the map window stays: when the window it serves changes, when
    // it is shown again and around a message box, which shows above it without hiding it.
    void miejsceOperatora()
    {
        zgltest::Okno o(true);
        booking::ZgloszenieForm *z = o.otworz();
        QVERIFY(z);
        map::MapaForm *m = map::mapState().okno;
        const QRect ekran(0, 0, 1280, 800);
        m->pokaz(cwiartka(ekran), false);
        m->umiescPrzy(z, ekran);
        m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m));
        const QRect operatora(300, 200, 700, 450);
        m->setGeometry(operatora);
        QTest::qWait(20);
        z->activateWindow();
        m->umiescPrzy(z, ekran);
        m->umiescPrzy(z, QRect(0, 0, 1920, 1080));
        QCOMPARE(m->geometry(), operatora);
        QVERIFY(naWierzchu(m));
        m->hide();
        m->show();
        QCOMPARE(m->geometry(), operatora);

        core::setDialogHost(nullptr); // the real message box
        bool widoczna = false;
        bool komunikatNaWierzchu = false;
        QTimer::singleShot(50, [&] {
            widoczna = m->isVisible() && m->geometry() == operatora;
            auto *k = qobject_cast<core::KomUwagaFrm *>(QApplication::activeModalWidget());
            komunikatNaWierzchu = k && naWierzchu(k);
            if (k)
                QTest::keyClick(k->Command1, Qt::Key_Return);
        });
        core::Komunikat(QStringLiteral("Zapisano."), 2, 64);
        QVERIFY(widoczna);
        QVERIFY(komunikatNaWierzchu);
        QVERIFY(m->isVisible());
        QCOMPARE(m->geometry(), operatora);
    }
};

QTEST_MAIN(TestMiejsceMapy)
#include "tst_miejscemapy.moc"
