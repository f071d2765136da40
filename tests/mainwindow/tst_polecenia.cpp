// The main window's top bar, tab change, side panel and reports menu, and the placement of its
// dialogs.

#include "MainWindowTestSupport.h"

#include "core/HasloForm.h"
#include "core/Twips.h"
#include "dictionaries/WalutyForm.h"
#include "lists/KlienciTab.h"
#include "routes/KolejnoscTab.h"
#include "mainwindow/Kontrolki.h"
#include "planning/PlanowanieTab.h"
#include "mainwindow/TransportForm.h"
#include "mainwindow/WebTab.h"
#include "mainwindow/ZakladkiSS.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QtTest>

using namespace mainwindow;

namespace
{
// The text shown when a tab that needs vehicles is chosen with no active vehicle; the \r is part
// of the compared text.
const QString kBrakPojazdow = QStringLiteral(
    "Lista POJAZDÓW jest pusta.\rPrzed planowaniem wyjazdów uzupełnij listę pojazdów!");
} // namespace

// Needs a GUI application, since it builds and shows the main window.
class TestPolecenia : public QObject
{
    Q_OBJECT

private slots:
    void zakladkiBezPojazdow_data();
    void zakladkiBezPojazdow();
    void zakladkiZPojazdami();
    void regionyBezKrajow();
    void slownikiOdswiezaja();
    void hasloUstawien();
    void ustawieniaBezHasla();
    void panelBoczny();
    void pozycjaOkna();
    void pozycjaOknaWalut();
    void mapaNaWierzch_data();
    void mapaNaWierzch();
};

void TestPolecenia::zakladkiBezPojazdow_data()
{
    QTest::addColumn<int>("zakladka");
    QTest::newRow("planning") << 1;
    QTest::newRow("stop order") << 2;
    QTest::newRow("load") << 3;
}

void TestPolecenia::zakladkiBezPojazdow()
{
    QFETCH(int, zakladka);
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    f.dodajAuto(QStringLiteral("AB 1"), QStringLiteral("C"), 3, 3, 0); // inactive only
    Zapis z;
    z.instaluj();
    TransportForm w;
    w.Form_Load();
    // Starts from tab 4 so that choosing the tested tab is a change of tab.
    w.SSTab1->setCurrentIndex(4);
    // Loading and the first tab change already recorded calls and messages; these are cleared so
    // only the refused change is checked.
    z.wywolania.clear();
    f.env.host().messages.clear();
    w.SSTab1->setCurrentIndex(zakladka);
    QCOMPARE(f.env.host().messageTexts(), QStringList{kBrakPojazdow});
    QCOMPARE(f.env.host().messages.at(0).alignment, 2);
    // The refusal sends the window back to tab 0 and shows its page.
    QCOMPARE(w.SSTab1->currentIndex(), 0);
    QVERIFY(!lists::T1(w)->isHidden());
    // Back on tab 0, its refresh ran; nothing of the refused tab did.
    QCOMPARE(z.wywolania, QStringList{QStringLiteral("Grid1_Click")});
    QVERIFY(routes::T3(w)->Picture2->isHidden());
}

void TestPolecenia::zakladkiZPojazdami()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    const int a = f.dodajAuto(QStringLiteral("WX 1"), QStringLiteral("B"), 8, 20);
    const int b = f.dodajAuto(QStringLiteral("KR 2"), QVariant(), 8, 20);
    Zapis z;
    z.instaluj();
    TransportForm w;
    w.Form_Load();
    z.wywolania.clear();
    QTableWidget siatka;
    // GridMapy points at a local table; choosing tab 1 clears it.
    mainState().GridMapy = &siatka;

    w.SSTab1->setCurrentIndex(1);
    QVERIFY(mainState().GridMapy.isNull());
    // Tab 1, with its inner tab at 0, fills WypGrid3 and WypGrid4.
    QCOMPARE(z.wywolania, (QStringList{QStringLiteral("WypGrid3"), QStringLiteral("WypGrid4")}));
    z.wywolania.clear();
    // Inner tab 1 fills WypGrid10 and WypGrid11 instead.
    planning::T2(w)->SSTab2->setCurrentIndex(1);
    QVERIFY(planning::T2(w)->T4->isHidden());
    QVERIFY(!planning::T2(w)->T5->isHidden());
    QCOMPARE(z.wywolania, (QStringList{QStringLiteral("WypGrid10"), QStringLiteral("WypGrid11")}));
    z.wywolania.clear();
    w.SSTab1->setCurrentIndex(0);
    // Leaving and coming back keeps the inner tab: tab 0 runs Grid1_Click, then tab 1 fills the
    // grids of inner tab 1, not WypGrid3 and WypGrid4.
    w.SSTab1->setCurrentIndex(1);
    QCOMPARE(z.wywolania, (QStringList{QStringLiteral("Grid1_Click"), QStringLiteral("WypGrid10"),
                                       QStringLiteral("WypGrid11")}));

    // Stop order with no valid departure date: only the print parameters are shown.
    z.wywolania.clear();
    w.SSTab1->setCurrentIndex(2);
    QVERIFY(!routes::T3(w)->Picture2->isHidden());
    QCOMPARE(z.wywolania, QStringList{QStringLiteral("Grid7_Click")});
    // Without a date nothing fills the return dates, so the vehicle's dataPowrotu stays empty.
    QCOMPARE(pojazdWgId(a)->dataPowrotu, QString());

    // The load tab with a departure date: return dates, return loads, vehicles of the day. The
    // panel is already shown and is left so.
    z.wywolania.clear();
    // A departure date typed into XPText2 makes the load tab run the return-date step first.
    planning::T2(w)->XPText2->setText(QStringLiteral("2024-05-01"));
    w.SSTab1->setCurrentIndex(3);
    QVERIFY(!routes::T3(w)->Picture2->isHidden());
    QCOMPARE(z.wywolania,
             (QStringList{QStringLiteral("WypelnijDatyPowrotu"), QStringLiteral("VirtualGrid"),
                          QStringLiteral("WypGrid7")}));
    // The dates are the ones Zapis writes, 2030-01 followed by the vehicle id, showing that
    // WypelnijDatyPowrotu ran on the loaded vehicles.
    QCOMPARE(pojazdWgId(a)->dataPowrotu,
             QStringLiteral("2030-01-%1").arg(a, 2, 10, QLatin1Char('0')));
    QCOMPARE(pojazdWgId(b)->dataPowrotu,
             QStringLiteral("2030-01-%1").arg(b, 2, 10, QLatin1Char('0')));

    z.wywolania.clear();
    w.SSTab1->setCurrentIndex(4);
    // Tab 4 runs no tab procedure.
    QVERIFY(z.wywolania.isEmpty());
}

void TestPolecenia::regionyBezKrajow()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    // With TS_Kraj empty the region command refuses: it shows one message, never calls RegionForm,
    // and leaves the tab at 4.
    QVERIFY(f.wykonaj(QStringLiteral("DELETE FROM TS_Kraj")));
    int okna = 0;
    rozszerzenia().RegionForm = [&okna](OknoGlowne &) { ++okna; };
    TransportForm w;
    w.Form_Load();
    w.SSTab1->setCurrentIndex(4);
    f.env.host().messages.clear();
    w.XPButton32_Click();
    QCOMPARE(f.env.host().messageTexts(),
             QStringList{QStringLiteral("Najpierw zdefiniuj KRAJE - Przerywam !")});
    QCOMPARE(f.env.host().messages.at(0).alignment, 2);
    QCOMPARE(okna, 0);
    QCOMPARE(w.SSTab1->currentIndex(), 4);
}

void TestPolecenia::slownikiOdswiezaja()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    TransportForm w;
    Rozszerzenia &r = rozszerzenia();
    QStringList stan;
    // Records, when each window opens, the current tab and whether the main window is enabled; the
    // expected list shows enabled as 0 or 1.
    auto zapiszStan = [&stan, &w](const QString &nazwa) {
        stan << QStringLiteral("%1 tab=%2 enabled=%3")
                    .arg(nazwa)
                    .arg(w.SSTab1->currentIndex())
                    .arg(w.isEnabled());
    };
    // The country, region and vehicle procedures each add a row, so the reload after them shows
    // it.
    r.KrajForm = [&](OknoGlowne &) {
        zapiszStan(QStringLiteral("KrajForm"));
        core::insertRow(core::ConBaza(), QStringLiteral("TS_Kraj"), {QStringLiteral("Kraj")},
                        {QStringLiteral("Zambia")});
    };
    r.RegionForm = [&](OknoGlowne &) {
        zapiszStan(QStringLiteral("RegionForm"));
        core::insertRow(core::ConBaza(), QStringLiteral("TS_Region"),
                        {QStringLiteral("IDP"), QStringLiteral("Region")},
                        {1, QStringLiteral("Nowy")});
    };
    r.SamochodyForm = [&](OknoGlowne &) {
        zapiszStan(QStringLiteral("SamochodyForm"));
        MainWindowFixture::dodajAuto(QStringLiteral("NEW 1"), QVariant(), 1, 1);
    };
    r.WalutyForm = [&](OknoGlowne &) { zapiszStan(QStringLiteral("WalutyForm")); };
    w.Form_Load();
    // Counts are taken after loading and compared after each command.
    const int kraje = mainState().RsKraje.size();
    const int listaKrajow = planning::T2(w)->XPCombo3->count();

    w.SSTab1->setCurrentIndex(4);
    w.XPButton31_Click();
    // The country command re-read the countries, which now hold one more record.
    QCOMPARE(mainState().RsKraje.size(), kraje + 1);
    // Only the record set is re-read; the country lists keep their entries until a reload.
    QCOMPARE(planning::T2(w)->XPCombo3->count(), listaKrajow);
    QVERIFY(w.isEnabled());

    w.SSTab1->setCurrentIndex(4);
    w.XPButton32_Click();
    bool nowy = false;
    for (const QSqlRecord &rec : mainState().RsRegiony)
        nowy = nowy || rec.value(QStringLiteral("Region")).toString() == QLatin1String("Nowy");
    QVERIFY(nowy);

    // No vehicles yet; the vehicle command adds NEW 1 through SamochodyForm.
    QVERIFY(mainState().RsAuta.isEmpty());
    w.XPButton33_Click();
    QCOMPARE(mainState().TabAuta.size(), 1);
    // XPCombo6 holds two entries once the single vehicle is loaded.
    QCOMPARE(planning::T2(w)->XPCombo6->count(), 2);

    // The driver window was never built: the command still switches the tab and reloads.
    w.SSTab1->setCurrentIndex(4);
    w.XPButton48_Click();
    QCOMPARE(w.SSTab1->currentIndex(), 0);

    w.SSTab1->setCurrentIndex(4);
    w.XPButton51_Click();
    // The three dictionary windows ran on tab 0 with the window disabled, while WalutyForm ran on
    // tab 4 with it enabled. Afterwards the window is enabled again.
    QCOMPARE(stan, (QStringList{QStringLiteral("KrajForm tab=0 enabled=0"),
                                QStringLiteral("RegionForm tab=0 enabled=0"),
                                QStringLiteral("SamochodyForm tab=0 enabled=0"),
                                QStringLiteral("WalutyForm tab=4 enabled=1")}));
    QVERIFY(w.isEnabled());
}

void TestPolecenia::hasloUstawien()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    // A stored options password makes each guarded command ask through the dialog host.
    QVERIFY(core::ustawHasloOpcji(QStringLiteral("Tajne")));
    int ustawienia = 0;
    int waluty = 0;
    rozszerzenia().UstawieniaForm = [&ustawienia](OknoGlowne &) { ++ustawienia; };
    rozszerzenia().WalutyForm = [&waluty](OknoGlowne &) { ++waluty; };
    TransportForm w;
    w.Form_Load();
    QVERIFY(!core::state().OpcjeOdblokowane);
    w.SSTab1->setCurrentIndex(4);
    ScriptedDialogHost &host = f.env.host();
    host.messages.clear();

    // Answers are taken one per prompt; tajne differs from Tajne only by case and is refused.
    host.passwordAnswers.enqueue(QStringLiteral("tajne"));
    w.XPButton34_Click();
    QCOMPARE(host.messageTexts(),
             QStringList{QStringLiteral("Nieprawidłowe hasło - brak dostępu do opcji!")});
    QCOMPARE(ustawienia, 0);
    QCOMPARE(w.SSTab1->currentIndex(), 4);

    host.messages.clear();
    // An empty answer gets its own message, and WalutyForm is not called.
    host.passwordAnswers.enqueue(QString());
    w.XPButton51_Click();
    QCOMPARE(host.messageTexts(),
             QStringList{QStringLiteral("Nie wprowadzono hasła - brak dostępu do opcji!")});
    QCOMPARE(waluty, 0);

    host.messages.clear();
    host.passwordAnswers.enqueue(QStringLiteral("Tajne"));
    w.XPButton34_Click();
    QCOMPARE(ustawienia, 1);
    // A right answer opens the settings and moves to tab 0.
    QCOMPARE(w.SSTab1->currentIndex(), 0);
    // Three prompts so far, one per guarded command.
    QCOMPARE(host.passwordRequests, 3);

    // Unlocked for the rest of the run: no more prompts.
    w.XPButton51_Click();
    w.XPButton34_Click();
    QCOMPARE(waluty, 1);
    QCOMPARE(ustawienia, 2);
    QCOMPARE(host.passwordRequests, 3);
}

void TestPolecenia::ustawieniaBezHasla()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    Zapis z;
    z.instaluj();
    // Records whether the main window was enabled while the settings ran: 0 here.
    rozszerzenia().UstawieniaForm = [&z](OknoGlowne &main) {
        z.wywolania << QStringLiteral("UstawieniaForm %1").arg(main.isEnabled());
        // The settings window changes a heading; the reload afterwards shows it.
        MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET Ng2=?"),
                                   {QStringLiteral("Nowy etap")});
    };
    TransportForm w;
    w.Form_Load();
    z.wywolania.clear();
    w.XPButton34_Click();
    QCOMPARE(f.env.host().passwordRequests, 0);
    // With no password there is no prompt. The settings run with the window disabled, and then the
    // window refills every grid in order, WypGrid1 with 0.
    QCOMPARE(z.wywolania,
             (QStringList{QStringLiteral("UstawieniaForm 0"), QStringLiteral("WypGrid1(0)"),
                          QStringLiteral("WypGrid3"), QStringLiteral("WypGrid4"),
                          QStringLiteral("WypGrid10"), QStringLiteral("WypGrid11"),
                          QStringLiteral("VirtualGrid"), QStringLiteral("WypGrid7")}));
    // The heading written to Ng2 shows on Label2 entry 7 and as stage 2's heading.
    QCOMPARE(planning::T2(w)->Label2.value(7)->text(), QStringLiteral("Nowy etap"));
    QCOMPARE(mainState().TabEtapy[2].naglowek, QStringLiteral("Nowy etap"));
}

void TestPolecenia::panelBoczny()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    Zapis z;
    z.instaluj();
    Rozszerzenia &r = rozszerzenia();
    r.PrzelewyForm = [&z](OknoGlowne &) { z.wywolania << QStringLiteral("PrzelewyForm"); };
    r.KurierSzukaj = [&z](OknoGlowne &) { z.wywolania << QStringLiteral("KurierSzukaj"); };
    r.Zestawienie1 = [&z](OknoGlowne &) { z.wywolania << QStringLiteral("Zestawienie1"); };
    r.Zestawienie2 = [&z](OknoGlowne &) { z.wywolania << QStringLiteral("Zestawienie2"); };
    r.Zestawienie3 = [&z](OknoGlowne &) { z.wywolania << QStringLiteral("Zestawienie3"); };
    r.Zestawienie4 = [&z](OknoGlowne &) { z.wywolania << QStringLiteral("Zestawienie4"); };
    TransportForm w;
    w.Form_Load();
    z.wywolania.clear();
    // XPButton42 opens PrzelewyForm and then refreshes tab 0 with Grid1_Click; XPButton37 calls
    // only KurierSzukaj.
    w.XPButton42_Click();
    w.XPButton37_Click();
    QCOMPARE(z.wywolania,
             (QStringList{QStringLiteral("PrzelewyForm"), QStringLiteral("Grid1_Click"),
                          QStringLiteral("KurierSzukaj")}));
    z.wywolania.clear();
    const QList<QAction *> pozycje = w.MenDrukZestawienia->actions();
    QCOMPARE(pozycje.size(), 4);
    QCOMPARE(pozycje.at(0)->text(), QStringLiteral("Zestawienie wyjazdów"));
    QCOMPARE(pozycje.at(1)->text(), QStringLiteral("Zestawienie wyjazdów + adresy"));
    QCOMPARE(pozycje.at(2)->text(), QStringLiteral("Przekazane zlecenia"));
    QCOMPARE(pozycje.at(3)->text(), QStringLiteral("Kategorie"));
    for (QAction *a : pozycje)
        a->trigger();
    // The menu's order and the procedures' numbering differ: the second item calls Zestawienie3
    // and the third calls Zestawienie2.
    QCOMPARE(z.wywolania,
             (QStringList{QStringLiteral("Zestawienie1"), QStringLiteral("Zestawienie3"),
                          QStringLiteral("Zestawienie2"), QStringLiteral("Zestawienie4")}));
}

void TestPolecenia::pozycjaOkna()
{
    // No database is opened; placement needs only the window's geometry.
    MainWindowFixture f;
    TransportForm w;
    w.move(100, 50);
    w.resize(1000, 800);
    // Form_Resize runs before measuring, because the offset depends on the laid-out geometry.
    w.Form_Resize();
    QWidget dialog;
    dialog.resize(200, 100);
    core::state().JestDrugiMonitor = false;
    core::state().UstawPozycjeOkna(&dialog);
    const QRectF s1 = geometriaTwips(lists::T1(w)->S1);
    // With one monitor the offset is built in twips and converted once: x is 30 + 30 + S1's left +
    // 60, and y is 510 + 540 + S1's top. With S1 at left 100 and top 200, that is 220 and 1250
    // twips.
    QCOMPARE(dialog.pos(), w.frameGeometry().topLeft() +
                               QPoint(core::twipsToPixels(qRound(30 + 30 + s1.left() + 60)),
                                      core::twipsToPixels(qRound(510 + 540 + s1.top()))));
    // Centred on the screen with two monitors and while the settings start.
    const QRect ekran = QGuiApplication::primaryScreen()->geometry();
    // Centring uses the primary screen: on a 1920 by 1080 screen, a 200 by 100 dialog goes to 860,
    // 490 plus the screen's origin.
    const QPoint srodek(ekran.x() + (ekran.width() - 200) / 2,
                        ekran.y() + (ekran.height() - 100) / 2);
    core::state().JestDrugiMonitor = true;
    core::state().UstawPozycjeOkna(&dialog);
    QCOMPARE(dialog.pos(), srodek);
    core::state().JestDrugiMonitor = false;
    core::state().TrybOkna = QStringLiteral("UstawStart");
    // The dialog is moved away first, so matching the centre shows that UstawStart moved it even
    // with one monitor.
    dialog.move(0, 0);
    w.UstawPozycjeOkna(&dialog);
    QCOMPARE(dialog.pos(), srodek);
}

// The exchange-rates window stands over the lists panel T6 of the third tab: main window +
// SSTab1 + T6 + (90, 1400) twips, without the offset of the tab's page itself.
void TestPolecenia::pozycjaOknaWalut()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    TransportForm w;
    w.move(100, 50);
    w.resize(1000, 800);
    w.Form_Resize();
    core::state().JestDrugiMonitor = false;
    const QRectF t6 = geometriaTwips(routes::T3(w)->T6);
    {
        // The first window lives in its own block and is destroyed before the second is built.
        dictionaries::WalutyForm okno(&w);
        // With T6 at left 300 and top 100 twips, the offset is 420 by 2010 twips before
        // conversion.
        QCOMPARE(okno.pos(),
                 w.frameGeometry().topLeft() +
                     QPoint(core::twipsToPixels(qRound(30 + t6.left() + 90)),
                            core::twipsToPixels(qRound(510 + t6.top() + 1400))));
    }
    // Centred, as every dialog, with two monitors.
    core::state().JestDrugiMonitor = true;
    dictionaries::WalutyForm okno(&w);
    const QRect ekran = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(okno.pos(), QPoint(ekran.x() + (ekran.width() - okno.width()) / 2,
                                ekran.y() + (ekran.height() - okno.height()) / 2));
}

// The top bar's "Mapa" and its key Ctrl+M bring the map window forward, from any control of the
// main window, also where the operator is typing; without a usable map neither is there.
void TestPolecenia::mapaNaWierzch_data()
{
    QTest::addColumn<bool>("mapa");
    QTest::addColumn<bool>("mapaLaduje");
    QTest::newRow("map") << true << true;
    QTest::newRow("no map data") << false << false;
    QTest::newRow("map fails to load") << true << false;
}

void TestPolecenia::mapaNaWierzch()
{
    QFETCH(bool, mapa);
    QFETCH(bool, mapaLaduje);
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    core::state().JestDrugiMonitor = false;
    Rozszerzenia &r = rozszerzenia();
    int wezwania = 0;
    // ChecForMapPoin and MapaForm_Load return the row's flags, and MapaNaWierzch counts its calls.
    r.ChecForMapPoin = [mapa] { return mapa; };
    r.MapaForm_Load = [mapaLaduje](OknoGlowne &) { return mapaLaduje; };
    r.MapaNaWierzch = [&wezwania] { ++wezwania; };
    TransportForm w;
    w.Form_Load();
    // Shown and active, so the clicks and the key reach the window.
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    f.env.host().messages.clear();

    const bool jest = mapa && mapaLaduje;
    // The button is visible only when both flags are true.
    QCOMPARE(w.XPButtonMapa->isVisible(), jest);
    QCOMPARE(w.XPButtonMapa->text(), QStringLiteral("Mapa"));
    QVERIFY(w.XPButtonMapa->toolTip().contains(QStringLiteral("Ctrl+M")));
    if (jest)
        QTest::mouseClick(w.XPButtonMapa, Qt::LeftButton);
    QCOMPARE(wezwania, jest ? 1 : 0);
    // The key where the operator types (the client search box) and on another tab.
    lists::T1(w)->XPText1->setFocus();
    // The key goes to whichever widget has focus, here the line edit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::ControlModifier);
    // A button's key presses it as a click of the mouse would, after its press shows.
    QTRY_COMPARE(wezwania, jest ? 2 : 0);
    // Ctrl+M is not typed into the search box.
    QCOMPARE(lists::T1(w)->XPText1->text(), QString());
    w.SSTab1->setCurrentIndex(4);
    w.T9->setFocus();
    // Sent to the window itself on tab 4, with T9 focused.
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    QTRY_COMPARE(wezwania, jest ? 3 : 0);
    // No row shows a message, including the row where the map fails to load.
    QCOMPARE(f.env.host().messageTexts(), QStringList());
}

QTEST_MAIN(TestPolecenia)
#include "tst_polecenia.moc"
