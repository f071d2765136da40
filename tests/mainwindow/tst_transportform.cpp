// The main window: its load, the start-up notice, the edit-window protocol, the closing with the
// archive offer, the top bar, the tab change and the side panel.

#include "MainWindowTestSupport.h"

#include "core/Clock.h"
#include "core/HasloForm.h"
#include "core/OknoEdycyjne.h"
#include "core/ProcessLauncher.h"
#include "core/Twips.h"
#include "lists/KlienciTab.h"
#include "routes/KolejnoscTab.h"
#include "mainwindow/Kontrolki.h"
#include "planning/PlanowanieTab.h"
#include "mainwindow/TransportForm.h"
#include "mainwindow/WebTab.h"
#include "mainwindow/ZakladkiSS.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace mainwindow;

namespace
{

// Qt Test cases for the main window TransportForm, each run against a fresh MainWindowFixture that
// opens a test database and records host message boxes, queued answers, page navigations and
// program endings. A test swaps the window's pluggable callbacks in rozszerzenia() for recording
// lambdas, or installs a Zapis recorder. It then drives Form_Load, Form_Activate, edit windows or
// a close, and compares messages, stored settings, combo contents and call order. The edit-window
// tests rely on the OknoEdycji helper below, and their results settle only after QTest::qWait(1)
// lets queued events run. The expected message texts are kept as constants so each wording is
// written once.
const QString kPytanieKoniec = QStringLiteral("Czy zakończyć działanie programu ?");
// Second question on closing, asked only after the end question was answered yes and the archive
// interval has run out (see ofertaArchiwum_data).
const QString kPytanieArchiwum =
    QStringLiteral("Czy przed zamknięciem programu wykonać kopię bezpieczeństwa danych ?");
// Shown when no map data is found or the map window fails to load, whatever the stored Kom1 says.
const QString kBrakMapy = QStringLiteral(
    "Nie wykryto danych mapy.\r\rKolveraMap będzie pracował wyłącznie w trybie BAZA DANYCH.");
// Shown with one monitor and a loaded map, unless Kom1 already holds a value that silences it.
const QString kBrakMonitora = QStringLiteral(
    "Nie wykryto drugiego monitora.\r\rPraca z KolveraMap na jednym monitorze jest mało wydajna.");

// A modeless edit window as the client card and the booking window behave towards the main
// window: opened by the window protocol while the main window is disabled; on unload it clears
// OknoEdycji and reports its closing with the mode word. It deletes itself when it unloads.
class OknoEdycji : public core::OknoEdycyjne
{
public:
    // Registering through pokazOknoEdycji in the constructor means that, once new returns, the
    // main window is disabled and TrybOkna holds the mode word, which the tests check straight
    // after construction.
    OknoEdycji(const QString &name, OknoGlowne &main, const QString &tryb)
        : core::OknoEdycyjne(name)
    {
        setObjectName(name);
        main.pokazOknoEdycji(this, tryb);
    }
    // Only a non-empty argument overwrites ZwrotnyTekst, so a save without text keeps whatever an
    // earlier step stored there; poprawKlient relies on this.
    void zapisz(const QString &zwrotny = QString())
    {
        if (!zwrotny.isEmpty())
            core::state().ZwrotnyTekst = zwrotny;
        zamknijOkno();
    }
    // Clearing the mode word and WynikOK before closing leaves the main window nothing to refresh
    // when it sees the close, as anulowanieNicNieOdswieza checks.
    void anuluj()
    {
        core::state().TrybOkna.clear();
        core::state().WynikOK = 0;
        zamknijOkno();
    }
};

// Written as Logo.gif in zaladowanie so the load has a picture to show; that test expects Image5
// to take the image's 1 by 1 size.
QByteArray jednopikselowyGif()
{
    return QByteArray::fromHex(
        "47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
}

} // namespace

// Each private slot is one test case; a slot ending in _data supplies the rows for the slot of the
// same name without that suffix.
class TestTransportForm : public QObject
{
    Q_OBJECT

private slots:
    void komunikatStartowy_data();
    void komunikatStartowy();
    void zaladowanie();
    void listyPoWczytaniu();
    void listyBezPojazdow();
    void pierwszeUstawienia();
    void pierwszeUstawieniaBezKonca();

    void nowyKlientKonczyNowymWyjazdem();
    void nowyKlientOdmowaWyjazdu();
    void poprawKlient();
    void poprawWyjazd_data();
    void poprawWyjazd();
    void anulowanieNicNieOdswieza();

    void ofertaArchiwum_data();
    void ofertaArchiwum();
    void archiwumTak();
    void koniecNie();
    void escZadajePytanie();
    void fokusPoWczytaniuNaLiscieKlientow();
    void enterDlaOknaDialogowegoNieNaciskaPrzyciskuOknaGlownego();
    void zamkniecieZOknemEdycjiNicNieRobi();
    void koniecProgramuPrzezProceduryKonca();
};

// --- Load
// -----------------------------------------------------------------------------------------

void TestTransportForm::komunikatStartowy_data()
{
    // Columns: map data present, map loads, second monitor reported, Kom1 stored before load,
    // whether the silence box is ticked, expected notice, whether the box is offered, Kom1 after
    // load, JestDrugiMonitor after load.
    QTest::addColumn<bool>("mapa");
    QTest::addColumn<bool>("mapaLaduje");
    QTest::addColumn<bool>("drugiMonitor");
    QTest::addColumn<QString>("kom1"); // "-" for no stored value
    QTest::addColumn<bool>("zaznacz");
    QTest::addColumn<QString>("tekst");  // empty: no notice
    QTest::addColumn<bool>("pole");      // the notice offers "Nie wyświetlaj tego komunikatu"
    QTest::addColumn<QString>("kom1Po"); // "-": still no stored value
    QTest::addColumn<bool>("drugiMonitorPo");

    // Missing map data is an error: it is shown whatever Kom1 says, offers no box to silence
    // it, and leaves Kom1 (the monitor notice's choice) as it was.
    QTest::newRow("no map, ticked")
        << false << false << false << "-" << true << kBrakMapy << false << "-" << true;
    // In every row without an active map JestDrugiMonitor ends true even when it started false,
    // while rows with a loaded map keep the value they set up.
    QTest::newRow("no map, not ticked")
        << false << false << false << "-" << false << kBrakMapy << false << "-" << true;
    QTest::newRow("no map, two monitors")
        << false << false << true << "0" << false << kBrakMapy << false << "0" << true;
    QTest::newRow("no map, monitor notice silenced")
        << false << false << false << "1" << false << kBrakMapy << false << "1" << true;
    QTest::newRow("no map, monitor notice silenced by text")
        << false << false << false << "2x" << false << kBrakMapy << false << "2x" << true;
    // With one monitor the answer is always stored: a ticked box writes "1", an unticked one "0",
    // and JestDrugiMonitor stays false.
    QTest::newRow("map, one monitor")
        << true << true << false << "-" << true << kBrakMonitora << true << "1" << false;
    QTest::newRow("map, one monitor, not ticked")
        << true << true << false << "-" << false << kBrakMonitora << true << "0" << false;
    // A stored "1", or any text such as "2x", suppresses the monitor notice and is left unchanged.
    QTest::newRow("map, one monitor, suppressed")
        << true << true << false << "1" << false << QString() << false << "1" << false;
    QTest::newRow("map, one monitor, suppressed by text")
        << true << true << false << "2x" << false << QString() << false << "2x" << false;
    // Two monitors and a map: no notice, and Kom1 is never written.
    QTest::newRow("map, two monitors")
        << true << true << true << "-" << false << QString() << false << "-" << true;
    // Map data found but the loader failing still counts as no map: the missing-map notice appears
    // and the monitor notice is never reached.
    QTest::newRow("map fails to load, monitor notice silenced")
        << true << false << false << "1" << false << kBrakMapy << false << "1" << true;
}

void TestTransportForm::komunikatStartowy()
{
    QFETCH(bool, mapa);
    QFETCH(bool, mapaLaduje);
    QFETCH(bool, drugiMonitor);
    QFETCH(QString, kom1);
    QFETCH(bool, zaznacz);
    QFETCH(QString, tekst);
    QFETCH(bool, pole);
    QFETCH(QString, kom1Po);
    QFETCH(bool, drugiMonitorPo);

    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    // A "-" row writes nothing, so the setting stays absent, which the final check tells apart
    // with isValid.
    if (kom1 != QLatin1String("-"))
        core::writeSetting(QStringLiteral("Baza"), QStringLiteral("Kom1"), kom1);
    core::state().JestDrugiMonitor = drugiMonitor;
    Rozszerzenia &r = rozszerzenia();
    QList<std::pair<QRect, bool>> pokazania;
    // The three hooks replace the map probe, the map loader and the map showing; the last one
    // records each requested geometry and maximise flag.
    r.ChecForMapPoin = [mapa] { return mapa; };
    r.MapaForm_Load = [mapaLaduje](OknoGlowne &) { return mapaLaduje; };
    r.MapaForm_Show = [&pokazania](const QRect &g, bool max) { pokazania.append({g, max}); };
    f.env.host().messages.clear();
    // One answer is queued for the notice; its second element carries the tick of the silence box,
    // and rows that expect no notice leave it unused.
    f.env.host().messageAnswers.enqueue({true, zaznacz});

    TransportForm w;
    w.Form_Load();

    // The map counts as active only when data is found and the loader succeeds.
    QCOMPARE(mainState().MapaAktywna, mapa && mapaLaduje);
    QCOMPARE(core::state().JestDrugiMonitor, drugiMonitorPo);
    const auto &m = f.env.host().messages;
    if (tekst.isEmpty()) {
        QCOMPARE(m.size(), 0);
    } else {
        QCOMPARE(m.size(), 1);
        QCOMPARE(m.at(0).text, tekst);
        QCOMPARE(m.at(0).alignment, 2);
        QCOMPARE(m.at(0).icon, 32);
        QCOMPARE(m.at(0).caption, QStringLiteral("UWAGA !!!"));
        QCOMPARE(m.at(0).showCheck, pole);
        // The startup notice is informational, never a yes/no question.
        QVERIFY(!m.at(0).question);
    }
    const QVariant stored = core::readSetting(QStringLiteral("Baza"), QStringLiteral("Kom1"));
    if (kom1Po == QLatin1String("-"))
        QVERIFY(!stored.isValid());
    else
        QCOMPARE(stored.toString(), kom1Po);

    // The map window: maximised right of the primary screen with two monitors, else in the
    // screen's lower-right quarter.
    if (mapa && mapaLaduje) {
        // The map window is shown exactly once after a successful load.
        QCOMPARE(pokazania.size(), 1);
        const QRect ekran = QGuiApplication::primaryScreen()->geometry();
        if (drugiMonitor) {
            QVERIFY(pokazania.at(0).second);
            // With two monitors the map starts one pixel past the primary screen's right edge,
            // which on a screen starting at x=0 is its width.
            QCOMPARE(pokazania.at(0).first.left(), ekran.right() + 1);
        } else {
            QVERIFY(!pokazania.at(0).second);
            // Example: a 1920x1080 primary screen gives QRect(960, 540, 960, 540), the lower-right
            // quarter.
            QCOMPARE(pokazania.at(0).first, QRect(ekran.width() / 2, ekran.height() / 2,
                                                  ekran.width() / 2, ekran.height() / 2));
        }
    } else {
        QVERIFY(pokazania.isEmpty());
    }
}

void TestTransportForm::zaladowanie()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    core::state().DaneFirmy.NazwaFirmy = QStringLiteral("Przewozy Nowak");
    // Kom1 "1" silences the monitor notice so that only the expected messages remain to count at
    // the end.
    core::writeSetting(QStringLiteral("Baza"), QStringLiteral("Kom1"), QStringLiteral("1"));
    // A printer name that is not installed, to check the load keeps the name but shows the
    // system-default caption.
    core::writeSetting(QStringLiteral("Drukarka"), QStringLiteral("Domyslna2"),
                       QStringLiteral("Drukarka, której już nie ma"));
    {
        // The inner scope closes the file before Form_Load reads it.
        QFile logo(f.env.path(QStringLiteral("Logo.gif")));
        QVERIFY(logo.open(QIODevice::WriteOnly));
        logo.write(jednopikselowyGif());
    }
    int usunieteKopie = 0;
    QWidget *zahaczone = nullptr;
    rozszerzenia().UsunStareKopie = [&usunieteKopie] { ++usunieteKopie; };
    rozszerzenia().HookMouseWheel = [&zahaczone](QWidget *w) { zahaczone = w; };
    // Non-zero presets show that the load resets WierszAuta to 2 and PotrzebneMiejsca to 0.
    mainState().WierszAuta = 7;
    mainState().PotrzebneMiejsca = 3;

    TransportForm w;
    w.Form_Load();

    // The load creates these folders under the test environment's path.
    for (const char *folder : {"GIF", "PTM", "Paczka"})
        QVERIFY(QDir(f.env.path(QString::fromLatin1(folder))).exists());
    QCOMPARE(w.Label1->text(), QStringLiteral("Przewozy Nowak"));
    QCOMPARE(usunieteKopie, 1);
    QCOMPARE(zahaczone, &w);
    // The logo is loaded into Image5, and the label takes the image's own size.
    QVERIFY(!w.Image5->pixmap().isNull());
    QCOMPARE(w.Image5->size(), QSize(1, 1));
    // A stored printer that is not installed: the caption stays, the name is kept.
    QCOMPARE(mainState().DrukarkaDomyslna2, QStringLiteral("Drukarka, której już nie ma"));
    QCOMPARE(routes::T3(w)->Label4.value(1)->text(), QStringLiteral("domyślna drukarka systemowa"));
    QCOMPARE(mainState().DrukarkaDomyslna1, QString());
    QCOMPARE(mainState().WierszAuta, 2);
    QCOMPARE(mainState().PotrzebneMiejsca, 0);
    QVERIFY(w.stan.WarunekFiltru);
    // The load fills the planning combos; XPCombo5 gets exactly two items, the first being
    // "Osoba".
    QCOMPARE(planning::T2(w)->XPCombo5->count(), 2);
    QCOMPARE(planning::T2(w)->XPCombo5->itemText(0), QStringLiteral("Osoba"));
    QCOMPARE(planning::T2(w)->XPCombo15->itemText(1), QStringLiteral("Paczka"));
    QCOMPARE(w.SSTab1->currentIndex(), 0);
    QCOMPARE(planning::T2(w)->SSTab2->currentIndex(), 0);
    QVERIFY(routes::T3(w)->Picture2->isHidden());
    // The single sponsor step shows the first sponsor page.
    QCOMPARE(f.nawigacje, QStringList{QStringLiteral("https://sponsor.invalid/media/S1.html")});
    // With a single sponsor page the panel is visible at position 1 and its rotation timer is not
    // running.
    QVERIFY(!w.T9->RT1->isHidden());
    QCOMPARE(w.T9->pozycjaSponsora(), 1);
    QVERIFY(!w.T9->Timer2->isActive());
    // Only the first-run notice of the defaults, and the message that the test folder has no
    // map data, which Kom1 does not silence.
    int inne = 0;
    // Counts every message except the missing-map one; at most one other (the first-run notice of
    // the defaults) may appear.
    for (const auto &m : f.env.host().messages)
        if (!m.text.startsWith(QStringLiteral("Nie wykryto danych mapy.")))
            ++inne;
    QVERIFY(inne <= 1);
}

void TestTransportForm::listyPoWczytaniu()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    core::state().DaneFirmy.SerwerFTP = QStringLiteral("ftp.firma.pl");
    core::state().DaneFirmy.KatalogWWW = QStringLiteral("/trasy");
    // Three vehicles: two share the plate "KR 2", one of these has a null second field, and the
    // third is "WX 1".
    f.dodajAuto(QStringLiteral("WX 1"), QStringLiteral("B"), 8, 20);
    f.dodajAuto(QStringLiteral("KR 2"), QVariant(), 8, 20);
    f.dodajAuto(QStringLiteral("KR 2"), QStringLiteral("C"), 8, 20);
    QVERIFY(f.wykonaj(QStringLiteral("INSERT INTO TS_Ulubione (Nazwa) VALUES (?)"),
                      {QStringLiteral("www.b.pl")}));
    QVERIFY(f.wykonaj(QStringLiteral("INSERT INTO TS_Ulubione (Nazwa) VALUES (?)"),
                      {QStringLiteral("www.a.pl")}));

    TransportForm w;
    w.Form_Load();
    // Plates with an empty first item; two vehicles with one plate are two items.
    for (QComboBox *c :
         {planning::T2(w)->XPCombo6, planning::T2(w)->XPCombo7, planning::T2(w)->XPCombo9, planning::T2(w)->XPCombo10, planning::T2(w)->XPCombo16}) {
        // 4 items = the empty first item plus one per vehicle; the shared plate appears twice, and
        // both "KR 2" entries come before "WX 1".
        QCOMPARE(c->count(), 4);
        QCOMPARE(c->itemText(0), QString());
        QCOMPARE(c->itemText(1), QStringLiteral("KR 2"));
        QCOMPARE(c->itemText(2), QStringLiteral("KR 2"));
        QCOMPARE(c->currentText(), QString());
    }
    // Only non-null second-field values are listed: the empty item plus B and C.
    QCOMPARE(planning::T2(w)->XPCombo23->count(), 3); // empty, B, C
    // One empty item plus one page per vehicle that has a letter; the null-letter vehicle gets
    // none.
    QCOMPARE(w.T9->XPCombo1->count(), 3);
    // The page address is built from the company's server with its ftp prefix turned into www,
    // then the folder, then "(letter) plate" with the space escaped as %20, then .html.
    QCOMPARE(w.T9->XPCombo1->itemText(2),
             QStringLiteral("http://www.firma.pl/trasy/(B)%20WX%201.html"));
    QCOMPARE(w.T9->XPCombo1->currentText(), QString());
    // The home page comes first, then the favourites sorted by name, so the row inserted second is
    // listed first; the home page is selected.
    QCOMPARE(w.T9->XPText13->count(), 3);
    QCOMPARE(w.T9->XPText13->itemText(0), QStringLiteral("https://home.invalid/"));
    QCOMPARE(w.T9->XPText13->itemText(1), QStringLiteral("www.a.pl"));
    QCOMPARE(w.T9->XPText13->currentText(), QStringLiteral("https://home.invalid/"));
    // The stage headings of the settings on both tabs.
    QCOMPARE(planning::T2(w)->Label2.value(6)->text(), ustawienie(QStringLiteral("Ng1")).toString());
    QCOMPARE(planning::T2(w)->Label2.value(11)->text(), ustawienie(QStringLiteral("Ng4")).toString());
    QCOMPARE(planning::T2(w)->Label2.value(12)->text(), ustawienie(QStringLiteral("Ng3")).toString());
    QCOMPARE(routes::T3(w)->Label2.value(10)->text(), ustawienie(QStringLiteral("Ng2")).toString());
    QCOMPARE(routes::T3(w)->Label2.value(17)->text(), ustawienie(QStringLiteral("Ng4")).toString());
    QVERIFY(!routes::T3(w)->Label2.value(8)->text().isEmpty());
}

void TestTransportForm::listyBezPojazdow()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    TransportForm w;
    w.Form_Load();
    // With no vehicles the page combo stays fully empty, while the plate combos keep only their
    // empty first item.
    QCOMPARE(w.T9->XPCombo1->count(), 0);
    for (QComboBox *c :
         {planning::T2(w)->XPCombo6, planning::T2(w)->XPCombo7, planning::T2(w)->XPCombo9, planning::T2(w)->XPCombo10, planning::T2(w)->XPCombo16})
        QCOMPARE(c->count(), 1);
    QVERIFY(mainState().TabAuta.isEmpty());
}

void TestTransportForm::pierwszeUstawienia()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    // A null MasaP marks the settings as never set, which makes the load open the settings window
    // in UstawStart mode.
    QVERIFY(f.wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET MasaP=NULL")));
    QStringList tryby;
    // Records the mode word at each showing; only the second showing stores MasaP, so the load
    // must ask again after the first.
    rozszerzenia().UstawieniaForm = [&tryby, &f](OknoGlowne &) {
        tryby << core::state().TrybOkna;
        // The second showing stores the settings.
        if (tryby.size() == 2)
            f.wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET MasaP=30"));
    };
    f.env.host().messages.clear();
    TransportForm w;
    w.Form_Load();
    // Two showings, both with UstawStart, and the mode word is cleared once the settings exist.
    QCOMPARE(tryby, (QStringList{QStringLiteral("UstawStart"), QStringLiteral("UstawStart")}));
    QCOMPARE(core::state().TrybOkna, QString());
    const QStringList teksty = f.env.host().messageTexts();
    // The first-run notice comes before each showing, so two showings give two notices.
    QCOMPARE(teksty.count(QStringLiteral(
                 "Przed przystąpieniem do pracy z programem,\rkonieczne jest ustalenie "
                 "podstawowych parametrów jego pracy.\r\rUruchamiam opcję ustawienia.")),
             2);
    QCOMPARE(ustawienie(QStringLiteral("MasaP")).toDouble(), 30.0);
}

void TestTransportForm::pierwszeUstawieniaBezKonca()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    QVERIFY(f.wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET MasaP=NULL")));
    int pokazania = 0;
    // A settings window that never stores MasaP; the load must still give up after a bounded
    // number of showings.
    rozszerzenia().UstawieniaForm = [&pokazania](OknoGlowne &) { ++pokazania; };
    TransportForm w;
    w.Form_Load();
    // A settings window that never stores anything does not hold the program forever.
    QVERIFY(pokazania >= 1);
    QVERIFY(pokazania <= 10);
    QCOMPARE(core::state().TrybOkna, QString());
}

// --- Edit-window protocol
// -------------------------------------------------------------------------

void TestTransportForm::nowyKlientKonczyNowymWyjazdem()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    // Once installed, Zapis appends a text for each refresh routine the main window calls to
    // wywolania, which the tests compare in order.
    Zapis z;
    z.instaluj();
    QPointer<OknoEdycji> wyjazd;
    TransportForm w;
    // Stands in for the new-booking command and opens the booking window through the same
    // edit-window protocol.
    rozszerzenia().XPButton4_Click = [&](OknoGlowne &main) {
        z.wywolania << QStringLiteral("XPButton4_Click");
        // The mode word was consumed before the new-booking command ran.
        QCOMPARE(core::state().TrybOkna, QString());
        wyjazd = new OknoEdycji(QStringLiteral("Wyjazd"), main, QStringLiteral("NowyWyjazd"));
    };
    w.Form_Load();
    w.Form_Activate();
    // The first activation lists the clients once as WypGrid1(0).
    QCOMPARE(z.wywolania, QStringList{QStringLiteral("WypGrid1(0)")}); // the first activation
    z.wywolania.clear();

    // "Nowy" of the client part opens the client card; its save leaves the name behind.
    auto *karta = new OknoEdycji(QStringLiteral("Klient"), w, QStringLiteral("NowyKlient"));
    QCOMPARE(core::state().TrybOkna, QStringLiteral("NowyKlient"));
    QVERIFY(!w.isEnabled());
    // The wait lets the queued registration publish the window name in OknoEdycji.
    QTest::qWait(1);
    QCOMPARE(core::state().OknoEdycji, QStringLiteral("Klient"));
    // Saving the new client card with a name starts the chain: refresh the list, put the name's
    // first letter into the search box, find the client, select it, then start a new booking.
    karta->zapisz(QStringLiteral("Nowak Jan"));
    QVERIFY(w.isEnabled());
    QTest::qWait(1);

    QCOMPARE(z.wywolania,
             (QStringList{QStringLiteral("WypGrid1(0)"), QStringLiteral("XPText1_Change(N)"),
                          QStringLiteral("FindOsoba(Nowak Jan)"), QStringLiteral("Grid1_Click"),
                          QStringLiteral("XPButton4_Click")}));
    QCOMPARE(lists::T1(w)->XPText1->text(), QStringLiteral("N"));
    // The new booking window is now open, so the mode word is NowyWyjazd and the main window is
    // disabled again.
    QCOMPARE(core::state().TrybOkna, QStringLiteral("NowyWyjazd"));
    QVERIFY(!w.isEnabled());
    QVERIFY(wyjazd);
    QCOMPARE(core::state().OknoEdycji, QStringLiteral("Wyjazd"));

    // The booking is saved: the bookings of the client are listed again, the mode word consumed.
    z.wywolania.clear();
    wyjazd->zapisz();
    QTest::qWait(1);
    // Saving a booking made from the client context only lists that client's bookings again.
    QCOMPARE(z.wywolania, QStringList{QStringLiteral("Grid1_Click")});
    QCOMPARE(core::state().TrybOkna, QString());
}

void TestTransportForm::nowyKlientOdmowaWyjazdu()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    Zapis z;
    z.instaluj();
    // The new-booking command refuses (no countries) and opens nothing.
    rozszerzenia().XPButton4_Click = [&z](OknoGlowne &) {
        z.wywolania << QStringLiteral("odmowa");
    };
    TransportForm w;
    w.Form_Load();
    w.Form_Activate();
    auto *karta = new OknoEdycji(QStringLiteral("Klient"), w, QStringLiteral("NowyKlient"));
    z.wywolania.clear();
    karta->zapisz(QStringLiteral("Kowalska Anna"));
    QTest::qWait(1);
    // The refusal happens exactly once, and no mode word is left behind.
    QCOMPARE(z.wywolania.count(QStringLiteral("odmowa")), 1);
    QCOMPARE(core::state().TrybOkna, QString());
    // The activations that follow (the refusal's message box closing) do not refuse again.
    z.wywolania.clear();
    // Later activations, explicit or from the window system, must not restart the new-booking
    // step.
    w.Form_Activate();
    w.activateWindow();
    QTest::qWait(1);
    QVERIFY(z.wywolania.isEmpty());
}

void TestTransportForm::poprawKlient()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    Zapis z;
    z.instaluj();
    TransportForm w;
    w.Form_Load();
    w.Form_Activate();
    z.wywolania.clear();
    // Preset because zapisz without text keeps this value as the client to find again.
    core::state().ZwrotnyTekst = QStringLiteral("Nowak Jan");
    auto *karta = new OknoEdycji(QStringLiteral("Klient"), w, QStringLiteral("PoprawKlient"));
    karta->zapisz();
    QTest::qWait(1);
    // Editing a client refreshes the list and reselects the client, but never touches the search
    // box, which stays empty.
    QCOMPARE(z.wywolania,
             (QStringList{QStringLiteral("WypGrid1(0)"), QStringLiteral("Grid1_Click")}));
    QCOMPARE(core::state().TrybOkna, QString());
    QCOMPARE(lists::T1(w)->XPText1->text(), QString());
}

void TestTransportForm::poprawWyjazd_data()
{
    // The refresh after saving a booking depends on TrybDnia first: without it the client's
    // bookings are relisted (Grid1_Click); with it TrybDopisani chooses WypGrid2(2) over
    // WypGrid2(1).
    QTest::addColumn<QString>("tryb");
    QTest::addColumn<bool>("trybDnia");
    QTest::addColumn<bool>("trybDopisani");
    QTest::addColumn<QString>("odswiezenie");
    QTest::newRow("client's bookings") << "PoprawWyjazd" << false << false << "Grid1_Click";
    QTest::newRow("day list") << "PoprawWyjazd" << true << false << "WypGrid2(1)";
    QTest::newRow("clients of a day") << "PoprawWyjazd" << true << true << "WypGrid2(2)";
    QTest::newRow("new booking, day list") << "NowyWyjazd" << true << false << "WypGrid2(1)";
    // TrybDopisani alone does not matter when TrybDnia is false.
    QTest::newRow("new booking, client") << "NowyWyjazd" << false << true << "Grid1_Click";
}

void TestTransportForm::poprawWyjazd()
{
    QFETCH(QString, tryb);
    QFETCH(bool, trybDnia);
    QFETCH(bool, trybDopisani);
    QFETCH(QString, odswiezenie);
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    Zapis z;
    z.instaluj();
    TransportForm w;
    w.Form_Load();
    w.Form_Activate();
    z.wywolania.clear();
    w.stan.TrybDnia = trybDnia;
    mainState().TrybDopisani = trybDopisani;
    auto *okno = new OknoEdycji(QStringLiteral("Wyjazd"), w, tryb);
    okno->zapisz();
    QTest::qWait(1);
    // Exactly one refresh, and the mode word is consumed either way.
    QCOMPARE(z.wywolania, QStringList{odswiezenie});
    QCOMPARE(core::state().TrybOkna, QString());
}

void TestTransportForm::anulowanieNicNieOdswieza()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    Zapis z;
    z.instaluj();
    TransportForm w;
    w.Form_Load();
    w.Form_Activate();
    z.wywolania.clear();
    auto *karta = new OknoEdycji(QStringLiteral("Klient"), w, QStringLiteral("NowyKlient"));
    // While the edit window is open the disabled main window does nothing.
    w.Form_Activate();
    QVERIFY(z.wywolania.isEmpty());
    // Cancelling clears the mode word first, so the close refreshes nothing and leaves OknoEdycji
    // empty.
    karta->anuluj();
    QTest::qWait(1);
    QVERIFY(z.wywolania.isEmpty());
    QCOMPARE(core::state().TrybOkna, QString());
    QCOMPARE(core::state().OknoEdycji, QString());
}

// --- Closing
// --------------------------------------------------------------------------------------

void TestTransportForm::ofertaArchiwum_data()
{
    QTest::addColumn<QString>("dataArch");
    QTest::addColumn<QDate>("dzis");
    QTest::addColumn<bool>("oferta");
    // InterArch is 30 days: from March 1, March 31 is day 30 and gets no offer, while April 1 is
    // day 31 and does, so the offer needs more than the interval to have passed.
    QTest::newRow("interval not over") << "2024-03-01" << QDate(2024, 3, 30) << false;
    QTest::newRow("last day of the interval") << "2024-03-01" << QDate(2024, 3, 31) << false;
    QTest::newRow("one day later") << "2024-03-01" << QDate(2024, 4, 1) << true;
    QTest::newRow("long ago") << "2023-01-01" << QDate(2024, 4, 1) << true;
    QTest::newRow("archived today") << "2024-04-01" << QDate(2024, 4, 1) << false;
    // A date that does not parse always leads to the offer.
    QTest::newRow("no valid date") << "bez daty" << QDate(2024, 4, 1) << true;
}

void TestTransportForm::ofertaArchiwum()
{
    QFETCH(QString, dataArch);
    QFETCH(QDate, dzis);
    QFETCH(bool, oferta);
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    QVERIFY(
        f.wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET DataArch=?, InterArch=30"), {dataArch}));
    // The clock is fixed at noon on the row's day, so the interval check does not depend on the
    // real date.
    core::setClock([dzis] { return QDateTime(dzis, QTime(12, 0)); });
    int archiwa = 0;
    rozszerzenia().Archiwizuj = [&archiwa](QWidget *) { ++archiwa; };
    TransportForm w;
    w.Form_Load();
    f.env.host().messages.clear();
    // Queued answers are used in order: yes to the end question, then no to the archive question
    // if it is asked.
    f.env.host().answerYes(); // end the program
    f.env.host().answerNo();  // no archive copy
    QVERIFY(w.close());
    const QStringList teksty = f.env.host().messageTexts();
    QCOMPARE(teksty.value(0), kPytanieKoniec);
    QCOMPARE(teksty.contains(kPytanieArchiwum), oferta);
    // One question, or two when the archive is offered.
    QCOMPARE(teksty.size(), oferta ? 2 : 1);
    if (oferta) {
        QCOMPARE(f.env.host().messages.at(1).alignment, 2);
        QCOMPARE(f.env.host().messages.at(1).icon, 32);
    }
    // Declining the archive never calls Archiwizuj, but the program still ends once with Zamykanie
    // set.
    QCOMPARE(archiwa, 0);
    QVERIFY(mainState().Zamykanie);
    QCOMPARE(f.zakonczenia, 1);
}

void TestTransportForm::archiwumTak()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    QVERIFY(f.wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET DataArch=?, InterArch=30"),
                      {QStringLiteral("2024-01-01")}));
    core::setClock([] { return QDateTime(QDate(2024, 6, 1), QTime(9, 0)); });
    QStringList kolejnosc;
    Rozszerzenia &r = rozszerzenia();
    // An active map makes the close also unload the map window, so its place in the order can be
    // checked.
    r.ChecForMapPoin = [] { return true; };
    r.MapaForm_Load = [](OknoGlowne &) { return true; };
    r.Archiwizuj = [&kolejnosc](QWidget *owner) {
        // arg(bool) prints 1 or 0, so "Archiwizuj 1 disabled" means the owner is the main window
        // and it is disabled while archiving.
        kolejnosc << QStringLiteral("Archiwizuj %1 %2")
                         .arg(owner == TransportForm::instancja())
                         .arg(owner->isEnabled() ? QStringLiteral("enabled")
                                                 : QStringLiteral("disabled"));
    };
    r.MapaForm_Unload = [&kolejnosc] {
        kolejnosc << QStringLiteral("MapaForm_Unload %1").arg(mainState().Zamykanie);
    };
    r.UnhookMouseWheel = [&kolejnosc](QWidget *) { kolejnosc << QStringLiteral("Unhook"); };
    r.ZakonczProgram = [&kolejnosc] { kolejnosc << QStringLiteral("koniec"); };
    TransportForm w;
    w.Form_Load();
    f.env.host().answerYes();
    f.env.host().answerYes();
    QVERIFY(w.close());
    // The order is: archive, map unload (already seeing Zamykanie), mouse-wheel unhook, and only
    // then the program end.
    QCOMPARE(kolejnosc, (QStringList{QStringLiteral("Archiwizuj 1 disabled"),
                                     QStringLiteral("MapaForm_Unload 1"), QStringLiteral("Unhook"),
                                     QStringLiteral("koniec")}));
}

void TestTransportForm::koniecNie()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    // An old archive date would make the offer due, which shows that a "no" to the end question
    // comes first and skips it.
    QVERIFY(f.wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET DataArch=?"),
                      {QStringLiteral("2000-01-01")}));
    int odpiecia = 0;
    rozszerzenia().UnhookMouseWheel = [&odpiecia](QWidget *) { ++odpiecia; };
    TransportForm w;
    w.Form_Load();
    w.show();
    f.env.host().messages.clear();
    f.env.host().answerNo();
    // The close is refused and the window stays shown.
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QCOMPARE(f.env.host().messageTexts(), QStringList{kPytanieKoniec});
    // Unlike the startup notice, the end question is a yes/no question with alignment 0.
    QCOMPARE(f.env.host().messages.at(0).alignment, 0);
    QVERIFY(f.env.host().messages.at(0).question);
    // A stray Esc followed by Return must not end the program: "NIE" is the default answer.
    QVERIFY(f.env.host().messages.at(0).domyslnieNie);
    QVERIFY(!mainState().Zamykanie);
    // Nothing of the shutdown runs: no unhook, no program end.
    QCOMPARE(odpiecia, 0);
    QCOMPARE(f.zakonczenia, 0);
    // "Koniec" of the top bar asks the same question.
    QTest::mouseClick(w.XPButton35, Qt::LeftButton);
    QCOMPARE(f.env.host().messageTexts().size(), 2);
    QVERIFY(w.isVisible());
}

void TestTransportForm::escZadajePytanie()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    TransportForm w;
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    f.env.host().messages.clear();
    // Esc in the client search box asks the end question instead of closing outright.
    QTest::keyClick(lists::T1(w)->XPText1, Qt::Key_Escape);
    QCOMPARE(f.env.host().messageTexts(), QStringList{kPytanieKoniec});
    QVERIFY(w.isVisible());
}

namespace
{

// The main window loaded, shown and active, as at the program's start.
void pokazAktywne(TransportForm &w)
{
    w.Form_Load();
    w.show();
    w.activateWindow();
    // The window must be active before focus and key checks, or the key events could go elsewhere.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::qWait(1); // the activation the load scheduled
}

// The window manager's close (the close box, Alt+F4): a close event to the window.
void zamknijJakMenedzerOkien(QWidget &w)
{
    // Sent to the QWindow, not the widget, so the event takes the path of the window manager's
    // close.
    QCloseEvent zamkniecie;
    QCoreApplication::sendEvent(w.windowHandle(), &zamkniecie);
}

} // namespace

// At start the focus is at the client list's search box, not on "Koniec" (the first control
// built): Enter, as the keyboard delivers it, asks nothing, after a click on an empty spot too.
// On a button of the main window Enter still presses it.
void TestTransportForm::fokusPoWczytaniuNaLiscieKlientow()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    TransportForm w;
    pokazAktywne(w);
    // Either the client grid or its search box may hold focus; on failure the message names the
    // focused widget.
    QVERIFY2(QApplication::focusWidget() == lists::T1(w)->Grid1 || QApplication::focusWidget() == lists::T1(w)->XPText1,
             QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "none");
    f.env.host().messages.clear();
    // An empty spot of the first tab, where the client list stands once filled.
    QTest::mouseClick(w.T1, Qt::LeftButton, {}, lists::T1(w)->S1->geometry().center());
    // Two Returns and a Space, sent as the keyboard delivers them, must raise no question and end
    // nothing.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(w.windowHandle(), Qt::Key_Return);
    QTest::keyClick(w.windowHandle(), Qt::Key_Space);
    QCOMPARE(f.env.host().messageTexts(), QStringList());
    QCOMPARE(f.zakonczenia, 0);

    // With focus on "Koniec", Return presses it; the queued no keeps the window open.
    w.XPButton35->setFocus();
    f.env.host().answerNo();
    QTest::keyClick(w.windowHandle(), Qt::Key_Return);
    QCOMPARE(f.env.host().messageTexts(), QStringList{kPytanieKoniec});
    QVERIFY(w.isVisible());
}

// Enter in a dialog of the main window is the dialog's: its own focused button is pressed
// once, and no button of the main window.
void TestTransportForm::enterDlaOknaDialogowegoNieNaciskaPrzyciskuOknaGlownego()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    TransportForm w;
    pokazAktywne(w);
    // Focus is left on "Koniec" so that a Return leaking to the main window would show the end
    // question.
    w.XPButton35->setFocus();
    f.env.host().messages.clear();
    // The dialog is a child of the main window, so its keys could reach the main window's buttons.
    QDialog okno(&w);
    auto *przycisk = new QPushButton(QStringLiteral("OK"), &okno);
    int nacisniecia = 0;
    connect(przycisk, &QPushButton::clicked, &okno, [&nacisniecia] { ++nacisniecia; });
    okno.show();
    okno.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&okno));
    przycisk->setFocus();
    QTest::keyClick(okno.windowHandle(), Qt::Key_Return);
    // The dialog's button is pressed exactly once, and no message appears.
    QCOMPARE(nacisniecia, 1);
    QCOMPARE(f.env.host().messageTexts(), QStringList());
}

// The close box of the main window while the client card is open: the main window is disabled
// and its close does nothing; the card stays, and the program runs on. Closed after the card,
// it asks and ends.
void TestTransportForm::zamkniecieZOknemEdycjiNicNieRobi()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    TransportForm w;
    pokazAktywne(w);
    f.env.host().messages.clear();
    // QPointer, because the card deletes itself when it unloads.
    QPointer<OknoEdycji> karta = new OknoEdycji(QStringLiteral("Klient"), w, QStringLiteral("PoprawKlient"));
    QVERIFY(!w.isEnabled());
    // This yes stays queued, since no question is asked while the main window is disabled; the
    // later close uses it.
    f.env.host().answerYes();
    zamknijJakMenedzerOkien(w);
    QVERIFY(w.isVisible());
    QVERIFY(karta && karta->isVisible());
    QCOMPARE(f.env.host().messageTexts(), QStringList());
    QCOMPARE(f.zakonczenia, 0);
    QVERIFY(!mainState().Zamykanie);

    // Cancelling the card re-enables the main window after the queued events run.
    karta->anuluj();
    QTest::qWait(1);
    QVERIFY(w.isEnabled());
    // Now the close asks, takes the queued yes, hides the window and ends the program once.
    zamknijJakMenedzerOkien(w);
    QCOMPARE(f.env.host().messageTexts(), QStringList{kPytanieKoniec});
    QVERIFY(!w.isVisible());
    QCOMPARE(f.zakonczenia, 1);
}

// Without a procedure of its own the program ends through the one ending routine, which closes
// the databases and leaves no process behind.
void TestTransportForm::koniecProgramuPrzezProceduryKonca()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    // An empty hook makes the program end through the routine set by core::setProgramEnd.
    rozszerzenia().ZakonczProgram = {};
    int konce = 0;
    // Counts calls to the program-end routine instead of letting it stop the test.
    core::setProgramEnd([&konce] { ++konce; });
    TransportForm w;
    pokazAktywne(w);
    f.env.host().answerYes();
    zamknijJakMenedzerOkien(w);
    // Reset right after the close so the counting lambda, which refers to a local, cannot outlive
    // this test.
    core::setProgramEnd({});
    // The close ends the program exactly once and hides the window.
    QCOMPARE(konce, 1);
    QVERIFY(!w.isVisible());
}

// --- Top bar, tabs and menus
// ----------------------------------------------------------------------

QTEST_MAIN(TestTransportForm)
#include "tst_transportform.moc"
