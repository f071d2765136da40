// The parcel order abroad: the sequence of a vehicle's stage-2 drop-offs and stage-3 pick-ups,
// numbered on first opening in both files, moved by swapping stored numbers (also with gaps),
// the first row never up, a person row never selected, a failed write that changes nothing, the
// renumbering question, the no-parcel message and the map link cleared on closing.

#include "KolejnoscTestSupport.h"

#include "map/MapState.h"
#include "routes/KolejnoscNaMapie.h"
#include "routes/Paczki.h"
#include "routes/PaczkiForm.h"

#include <QSqlQuery>
#include <QtTest>

using routes::Paczka;
using routes::PaczkiForm;

namespace
{

// Builds parcels for the pure swap function with IDs 100, 101, … in list order, so in the data
// rows below the row index i always belongs to ID 100+i; a null number stays null.
QVector<Paczka> paczki(const QVariantList &numery)
{
    QVector<Paczka> l;
    for (int i = 0; i < numery.size(); ++i) {
        Paczka p;
        p.id = 100 + i;
        p.lp = numery.at(i);
        l << p;
    }
    return l;
}

// Renders the result of zamianaPaczek as "id=number" pairs joined by spaces, or "none" when the
// function returns no change list. For example, third of four up gives "102=2 101=3".
QString opis(const std::optional<QVector<routes::Zmiana>> &z)
{
    if (!z)
        return QStringLiteral("none");
    QStringList s;
    for (const routes::Zmiana &x : *z)
        s << QStringLiteral("%1=%2").arg(x.id).arg(x.lp.toInt());
    return s.join(QLatin1Char(' '));
}

// A vehicle KR 1 with stage-2 drop-offs A, B (Lp2 1, 2) on the departure date and stage-3
// pick-ups C, D (Lp1 1, 2) on its return date; A, C persons unless wszystkiePaczki.
struct Sekwencja {
    // Booking IDs as returned by zgl, filled in by przygotuj.
    int a = 0, b = 0, c = 0, d = 0;
    // The order a, b, c, d is the order the parcel list is expected to show: the stage-2 drop-offs
    // of the departure date, then the stage-3 pick-ups of the return date.
    QVector<int> ids() const { return {a, b, c, d}; }
};

// The lambda writes the vehicle, stop number and town into the columns of the given leg
// (A2/Lp2/Miejscowosc2 for leg 2, the "1" columns for leg 1). A and B fall on the departure date
// with TempKraj 0, C and D on the return date with TempKraj 1. The date is picked last so that the
// tab lists KR 1's stops before the form is opened.
Sekwencja przygotuj(KolejnoscFixture &f, bool osoby = true)
{
    const int k = PlanFixture::klient("Nowak", "Jan");
    auto z = [&](const QString &data, int tempKraj, int noga, int lp, const QString &co,
                 const QString &miasto) {
        const QString s = QString::number(noga);
        return PlanFixture::zgl({{"IDP", k}, {"Data", data}, {"TempKraj", tempKraj}, {"Co", co},
                                 {"Ilosc", 1}, {"A" + s, f.kr1}, {"Lp" + s, lp},
                                 {"Miejscowosc" + s, miasto}});
    };
    Sekwencja s;
    s.a = z(f.D, 0, 2, 1, osoby ? "O" : "P", "Berlin");
    s.b = z(f.D, 0, 2, 2, "P", "Hamburg");
    s.c = z(f.R, 1, 1, 1, osoby ? "O" : "P", "Köln");
    s.d = z(f.R, 1, 1, 2, "P", "München");
    f.data(f.dD);
    return s;
}

// Opens the parcel form through the map-order panel's button and returns the open form, or null
// when none was opened (brakPaczek relies on the null).
PaczkiForm *otworz(KolejnoscFixture &f)
{
    routes::KolejnoscNaMapie::z(*f.t)->XPButton30->click();
    return PaczkiForm::otwarte();
}

// Reads column 5 (the town) of every grid row from row 1 to rowCount, so the result follows the
// order the grid shows.
QStringList miasta(PaczkiForm *w)
{
    QStringList m;
    for (int r = 1; r <= w->Grid1->rowCount(); ++r)
        m << PlanFixture::komorka(w->Grid1, r, 5);
    return m;
}

} // namespace

class TestPaczki : public QObject
{
    Q_OBJECT

private slots:
    void zamiana_data();
    void zamiana();
    void pierwszeOtwarcieNumeruje();
    void ponowneOtwarcieNieNumeruje();
    void wyzejTrzeciegoWiersza();
    void osobaNieBierzeZaznaczenia();
    void bladZapisuNicNieZmienia_data();
    void bladZapisuNicNieZmienia();
    void przenumerowanieNie();
    void brakPaczek();
    void zamkniecieWTrybie9();
    void wyborZMapy();
    void zmianaNaInnymStanowisku_data();
    void zmianaNaInnymStanowisku();
    void numeracjaPoPrzeindeksowaniu();
    void przenumerowanieNaInnymStanowisku();
};

// The row is zero-based, the direction is -1 for up and 1 for down, and the expected change string
// is in the format of opis.
void TestPaczki::zamiana_data()
{
    QTest::addColumn<QVariantList>("numery");
    QTest::addColumn<int>("wiersz");
    QTest::addColumn<int>("kierunek");
    QTest::addColumn<QString>("zmiany");
    const QVariant n = nullInt();
    // Row 2 holds number 3 and its upper neighbour holds 2: parcel 102 takes 2 and parcel 101
    // takes 3.
    QTest::newRow("third of four up") << QVariantList{1, 2, 3, 4} << 2 << -1 << "102=2 101=3";
    // The two stored numbers are exchanged as they are, not closed up to 1 and 2: parcel 100 takes
    // 3 and parcel 101 takes 1.
    QTest::newRow("numbers with a gap swap") << QVariantList{1, 3} << 0 << 1 << "100=3 101=1";
    QTest::newRow("first row never up, even numbered 2")
        << QVariantList{2, 3} << 0 << -1 << "none";
    QTest::newRow("last row never down") << QVariantList{1, 2} << 1 << 1 << "none";
    QTest::newRow("null neighbour writes nothing") << QVariantList{n, 2} << 1 << -1 << "none";
    QTest::newRow("null own number writes nothing") << QVariantList{1, n} << 1 << -1 << "none";
}

// Runs the swap rule with no database, so only the number choice is checked here.
void TestPaczki::zamiana()
{
    QFETCH(QVariantList, numery);
    QFETCH(int, wiersz);
    QFETCH(int, kierunek);
    QFETCH(QString, zmiany);
    QCOMPARE(opis(routes::zamianaPaczek(paczki(numery), wiersz, kierunek)), zmiany);
}

// With DniPo set to 7, the return date is 2025-03-10 plus 7 days, that is 2025-03-17. That is why
// C and D on R belong to KR 1's sequence. The first opening must write 1 to 4 into both the day
// file and the main database.
void TestPaczki::pierwszeOtwarcieNumeruje()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const Sekwencja s = przygotuj(f);
    QCOMPARE(mainwindow::pojazdWgId(f.kr1)->dataPowrotu, f.R);
    PaczkiForm *w = otworz(f);
    QVERIFY(w);
    for (bool dzien : {true, false})
        QCOMPARE(KolejnoscFixture::numery("Lp", s.ids(), dzien), (QVariantList{1, 2, 3, 4}));
    QCOMPARE(miasta(w), (QStringList{"Berlin", "Hamburg", "Köln", "München"}));
    // Polled until it holds. While the form is open, the main window is disabled and the edit
    // window is named "Paczki". Closing the form reverses both.
    QTRY_COMPARE(core::state().OknoEdycji, QStringLiteral("Paczki"));
    QVERIFY(!f.t->isEnabled());
    // The first parcel row is selected: B.
    QCOMPARE(w->WybranyWiersz(), 2);
    w->close();
    QVERIFY(f.t->isEnabled());
    QVERIFY(core::state().OknoEdycji.isEmpty());
}

// The deferred delete destroys the closed form before the second opening. The second opening must
// keep the stored order 1, 2, 4, 3 instead of numbering again.
void TestPaczki::ponowneOtwarcieNieNumeruje()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const Sekwencja s = przygotuj(f);
    PaczkiForm *w = otworz(f);
    w->Grid1_Click(4);
    w->Image12_Click(); // D above C
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = otworz(f);
    QVERIFY(w);
    QCOMPARE(miasta(w), (QStringList{"Berlin", "Hamburg", "München", "Köln"}));
    QCOMPARE(KolejnoscFixture::numery("Lp", s.ids(), false), (QVariantList{1, 2, 4, 3}));
    QCOMPARE(KolejnoscFixture::numery("Lp", s.ids(), true), (QVariantList{1, 2, 4, 3}));
    w->close();
}

// With all four bookings parcels, row 1 is selected first. The real mouse click on the third row
// selects C. Moving C up swaps its number with B's, and the selection follows C to row 2.
void TestPaczki::wyzejTrzeciegoWiersza()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const Sekwencja s = przygotuj(f, false);
    PaczkiForm *w = otworz(f);
    QCOMPARE(w->WybranyWiersz(), 1);
    QTest::mouseClick(w->Grid1->viewport(), Qt::LeftButton, {},
                      w->Grid1->visualRect(w->Grid1->model()->index(2, 1)).center());
    QCOMPARE(w->WybranyWiersz(), 3);
    QTest::mouseClick(w->Image12, Qt::LeftButton);
    QCOMPARE(KolejnoscFixture::numery("Lp", s.ids(), false), (QVariantList{1, 3, 2, 4}));
    QCOMPARE(miasta(w), (QStringList{"Berlin", "Köln", "Hamburg", "München"}));
    QCOMPARE(w->WybranyWiersz(), 2);
    // Numbers with a gap (B left the list): C and D swap 3 and 4... and 1, 3 swap whole.
    QVERIFY(MainWindowFixture::wykonaj(
        QStringLiteral("UPDATE TS_Zgloszenia SET Lp=3 WHERE ID=%1").arg(s.c)));
    QVERIFY(MainWindowFixture::wykonaj(
        QStringLiteral("UPDATE TS_Zgloszenia SET Lp=NULL, A2=0 WHERE ID=%1").arg(s.b)));
    w->WypGrid1();
    QCOMPARE(miasta(w), (QStringList{"Berlin", "Köln", "München"}));
    w->Grid1_Click(2);
    QTest::mouseClick(w->Image12, Qt::LeftButton);
    QCOMPARE(PlanFixture::glowna("Lp", s.a).toInt(), 3);
    QCOMPARE(PlanFixture::glowna("Lp", s.c).toInt(), 1);
    QCOMPARE(miasta(w), (QStringList{"Köln", "Berlin", "München"}));
    QCOMPARE(w->WybranyWiersz(), 1);
    // The first row never moves up.
    w->Image12_Click();
    QCOMPARE(PlanFixture::glowna("Lp", s.c).toInt(), 1);
    w->close();
}

// Clicking person C leaves the selection on parcel D.
void TestPaczki::osobaNieBierzeZaznaczenia()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    przygotuj(f);
    PaczkiForm *w = otworz(f);
    w->Grid1_Click(4);
    QCOMPARE(w->WybranyWiersz(), 4);
    w->Grid1_Click(3); // C is a person
    QCOMPARE(w->WybranyWiersz(), 4);
    QCOMPARE(w->Grid1->currentRow(), 3);
    w->close();
}

// Chooses which database rejects the write of B's new number.
void TestPaczki::bladZapisuNicNieZmienia_data()
{
    QTest::addColumn<bool>("dzien"); // the day file refuses, else the main database
    QTest::newRow("main database refuses") << false;
    QTest::newRow("day file refuses") << true;
}

// The trigger aborts any write of B's row. In the day file it fires on INSERT, in the main
// database on UPDATE of Lp. Moving C up must write B. Exactly one error message must appear, built
// from "Numer błędu: " and the trigger's text, while both databases, the selection and the grid
// stay as they were.
void TestPaczki::bladZapisuNicNieZmienia()
{
    QFETCH(bool, dzien);
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const Sekwencja s = przygotuj(f, false);
    PaczkiForm *w = otworz(f);
    if (dzien) {
        QSqlQuery q(core::ConDzien());
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER awaria BEFORE INSERT ON TS_Zgloszenia "
                                      "WHEN NEW.ID=%1 BEGIN SELECT RAISE(ABORT, 'zapis "
                                      "wstrzymany'); END")
                           .arg(s.b)));
    } else {
        QVERIFY(MainWindowFixture::wykonaj(
            QStringLiteral("CREATE TRIGGER awaria BEFORE UPDATE OF Lp ON TS_Zgloszenia WHEN "
                           "NEW.ID=%1 BEGIN SELECT RAISE(ABORT, 'zapis wstrzymany'); END")
                .arg(s.b)));
    }
    f.env.host().messages.clear();
    w->Grid1_Click(3);
    w->Image12_Click();
    QCOMPARE(f.env.host().messages.size(), 1);
    const QString tekst = f.env.host().messages.first().text;
    QVERIFY2(tekst.startsWith(QStringLiteral("Numer błędu: ")), qPrintable(tekst));
    QVERIFY(tekst.contains(QStringLiteral("\rOpis błędu: zapis wstrzymany")));
    for (bool dzien : {true, false})
        QCOMPARE(KolejnoscFixture::numery("Lp", s.ids(), dzien), (QVariantList{1, 2, 3, 4}));
    QCOMPARE(w->WybranyWiersz(), 3);
    QCOMPARE(miasta(w), (QStringList{"Berlin", "Hamburg", "Köln", "München"}));
    w->close();
}

// D is first moved above C (1, 2, 4, 3). The first queued answer to the renumbering question is
// no, which leaves the numbers. The second is yes, which writes 1 to 4 in the A, B, C, D order in
// both files and undoes the move of D.
void TestPaczki::przenumerowanieNie()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const Sekwencja s = przygotuj(f, false);
    PaczkiForm *w = otworz(f);
    w->Grid1_Click(4);
    w->Image12_Click();
    f.env.host().messageAnswers.enqueue({false, false});
    w->XPButton1_Click();
    QCOMPARE(KolejnoscFixture::numery("Lp", s.ids(), false), (QVariantList{1, 2, 4, 3}));
    f.env.host().messageAnswers.enqueue({true, false});
    w->XPButton1_Click();
    QCOMPARE(KolejnoscFixture::numery("Lp", s.ids(), false), (QVariantList{1, 2, 3, 4}));
    QCOMPARE(KolejnoscFixture::numery("Lp", s.ids(), true), (QVariantList{1, 2, 3, 4}));
    QCOMPARE(miasta(w), (QStringList{"Berlin", "Hamburg", "Köln", "München"}));
    w->close();
}

// Both bookings are persons (Co "O"), one on each stage. Opening shows only the no-parcel message,
// returns no form and leaves the main window enabled.
void TestPaczki::brakPaczek()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int k = PlanFixture::klient("Nowak", "Jan");
    f.stop(k, f.D, 0, 2, f.kr1, 1, "Berlin");
    f.stop(k, f.R, 1, 1, f.kr1, 1, "Köln");
    f.data(f.dD);
    f.env.host().messages.clear();
    QVERIFY(!otworz(f));
    QCOMPARE(f.env.host().messageTexts(),
             QStringList{QStringLiteral("Brak PACZEK w etapach 2 i 3 - Przerywam !")});
    QVERIFY(f.t->isEnabled());
}

// The test sets map mode 9 and points GridMapy at the form's own grid. Escape closes the form, and
// closing must reset the mode to 0 and clear the pointer to a grid that goes with the form.
void TestPaczki::zamkniecieWTrybie9()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    przygotuj(f);
    PaczkiForm *w = otworz(f);
    // As the map run leaves it.
    map::mapState().TrybMapy = 9;
    mainwindow::mainState().GridMapy = w->Grid1;
    QTest::keyClick(w, Qt::Key_Escape);
    QCOMPARE(map::mapState().TrybMapy, 0);
    QVERIFY(!mainwindow::mainState().GridMapy);
    QVERIFY(f.t->isEnabled());
}

// The map list is 1-based and has one row per grid row. A row past the end gives ID 0. The
// QPointer turns null once the form is deleted, which shows the list dies with its window.
void TestPaczki::wyborZMapy()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const Sekwencja s = przygotuj(f);
    PaczkiForm *w = otworz(f);
    QPointer<map::ListaNaMapie> lista = w->naMapie();
    QVERIFY(lista);
    QCOMPARE(lista->liczbaWierszy(), 4);
    QCOMPARE(lista->idWiersza(4), s.d);
    QCOMPARE(lista->idWiersza(5), 0);
    // A parcel row picked on the map becomes the selection; a person row only the current row.
    lista->wybierzWiersz(4);
    QCOMPARE(w->WybranyWiersz(), 4);
    QCOMPARE(lista->wybranyWiersz(), 4);
    lista->wybierzWiersz(1);
    QCOMPARE(w->WybranyWiersz(), 4);
    QCOMPARE(w->Grid1->currentRow(), 0);
    // The list goes with its window.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!lista);
}

// Chooses between a PostgreSQL server and a shared database file, and sets the direction of the
// move.
void TestPaczki::zmianaNaInnymStanowisku_data()
{
    QTest::addColumn<bool>("serwer"); // else one database file that both desks open
    QTest::addColumn<int>("kierunek");
    QTest::newRow("file: up over two rows exchanged") << false << -1;
    QTest::newRow("server: up over two rows exchanged") << true << -1;
    QTest::newRow("server: down over two rows exchanged") << true << 1;
}

// Two desks list the parcels A, B, C, D numbered 1 to 4; desk B exchanges B and C. Desk A's move
// of B writes nothing, lists the order as stored and says so; the move then works on it.
void TestPaczki::zmianaNaInnymStanowisku()
{
    QFETCH(bool, serwer);
    QFETCH(int, kierunek);
    // The server cases need a reachable test server and are skipped otherwise.
    if (serwer && !TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server");
    KolejnoscFixture f;
    if (serwer) {
        // Repeats the setup of otworzKolejnosc on the server: return days 7, settings reloaded,
        // stop-order tab shown.
        QVERIFY(f.otworzSerwer(QStringLiteral("kolvera_paczki_zmiana")));
        QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET DniPo=7")));
        QVERIFY(mainwindow::wczytajUstawienia());
        f.t->SSTab1->setCurrentIndex(2);
    } else {
        QVERIFY(f.otworzKolejnosc());
    }
    const Sekwencja s = przygotuj(f, false);
    PaczkiForm *w = otworz(f);
    QVERIFY(w);
    QCOMPARE(miasta(w), (QStringList{"Berlin", "Hamburg", "Köln", "München"}));
    // Up selects B (row 2), down selects C (row 3). After desk B's exchange, each of these moves
    // meets the other parcel of the exchanged pair.
    w->Grid1_Click(kierunek < 0 ? 2 : 3);
    {
        // The second desk's handle and query live in this block, so they are gone before the
        // connection is closed.
        QSqlDatabase b = TestEnvironment::drugieStanowisko(QStringLiteral("stanowisko_b"));
        QSqlQuery q(b);
        for (const auto &[id, lp] : {std::pair{s.b, 3}, std::pair{s.c, 2}})
            QVERIFY(q.exec(QStringLiteral("UPDATE TS_Zgloszenia SET Lp=%1 WHERE ID=%2")
                               .arg(lp)
                               .arg(id)));
    }
    core::closeConnection(QStringLiteral("stanowisko_b"));
    // The selected parcel is remembered by ID. After the refresh the selection must follow the
    // parcel, not the row number.
    const int wybrany = w->lista().at(w->WybranyWiersz() - 1).id;
    f.env.host().messages.clear();
    kierunek < 0 ? w->Image12_Click() : w->Image14_Click();
    QCOMPARE(f.env.host().messageTexts(),
             QStringList{QStringLiteral("Kolejność paczek zmieniono na innym stanowisku. Lista "
                                        "została odświeżona.")});
    // The stale move writes nothing, so the numbers are desk B's 1, 3, 2, 4. The repeated move
    // then exchanges B and C back to 1, 2, 3, 4.
    QCOMPARE(KolejnoscFixture::numery("Lp", s.ids(), false), (QVariantList{1, 3, 2, 4}));
    QCOMPARE(miasta(w), (QStringList{"Berlin", "Köln", "Hamburg", "München"}));
    QCOMPARE(w->lista().at(w->WybranyWiersz() - 1).id, wybrany);

    f.env.host().messages.clear();
    kierunek < 0 ? w->Image12_Click() : w->Image14_Click();
    QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join("|")));
    // The selected parcel and its neighbour in the order now shown exchanged their numbers.
    QCOMPARE(KolejnoscFixture::numery("Lp", s.ids(), false), (QVariantList{1, 2, 3, 4}));
    w->close();
}

// Desk B adds a parcel to the vehicle's stage 2 after desk A's stop lists were read: desk A's
// renumbering writes nothing, reads the stop lists again and says so; repeated, it numbers all
// five.
void TestPaczki::przenumerowanieNaInnymStanowisku()
{
    // Desk B adds Bremen as stop 3 on KR 1's stage 2 after desk A read its stop lists. Desk A's
    // first renumbering writes nothing: Bremen stays null and A to D keep 1 to 4. It reloads the
    // stop lists, and stage 2 now lists three stops.
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    Sekwencja s = przygotuj(f, false);
    PaczkiForm *w = otworz(f);
    QVERIFY(w);
    int e = 0;
    {
        QSqlDatabase b = TestEnvironment::drugieStanowisko(QStringLiteral("stanowisko_b"));
        e = core::insertRow(b, QStringLiteral("TS_Zgloszenia"),
                            {"Data", "TempKraj", "Co", "Ilosc", "A2", "Lp2", "Miejscowosc2"},
                            {f.D, 0, "P", 1, f.kr1, 3, "Bremen"});
        QVERIFY(e > 0);
    }
    core::closeConnection(QStringLiteral("stanowisko_b"));
    f.env.host().messages.clear();
    f.env.host().answerYes();
    w->XPButton1_Click();
    QVERIFY(f.env.host().messageTexts().contains(
        QStringLiteral("Kolejność paczek zmieniono na innym stanowisku. Lista została "
                       "odświeżona.")));
    QVERIFY(PlanFixture::glowna("Lp", e).isNull());
    QCOMPARE(KolejnoscFixture::numery("Lp", s.ids(), false), (QVariantList{1, 2, 3, 4}));
    QCOMPARE(f.ls().przystanki(2).size(), 3);
    f.env.host().messages.clear();
    f.env.host().answerYes();
    w->XPButton1_Click();
    // On the repeated renumbering the only message is the yes/no question. All five are numbered,
    // with Bremen third between the two stage-2 parcels and the stage-3 pick-ups.
    QCOMPARE(f.env.host().messageTexts().size(), 1); // the question only
    QCOMPARE(KolejnoscFixture::numery("Lp", {s.a, s.b, e, s.c, s.d}, false),
             (QVariantList{1, 2, 3, 4, 5}));
    w->close();
}

// A re-index after the stop lists were read moves the IDs: the first opening numbers nothing,
// reads the stop lists again and says so; then it numbers the sequence, and only it.
void TestPaczki::numeracjaPoPrzeindeksowaniu()
{
    // X is inserted first, so it holds the lowest ID, and y is a stage-2 parcel of the other
    // vehicle KR 2. With every number cleared, deleting X and re-indexing moves each later ID down
    // by one and marks the day file stale.
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int k = PlanFixture::klient("Nowak", "Jan");
    f.stop(k, QStringLiteral("2025-04-01"), 0, 1, f.wx3, 1, QStringLiteral("X"));
    Sekwencja s = przygotuj(f, false);
    const int y = f.stop(k, f.D, 0, 2, f.kr2, 1, QStringLiteral("Y"));
    f.data(f.dD);
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Zgloszenia SET Lp=NULL")));
    KolejnoscFixture::usunIPrzeindeksuj();
    f.env.host().messages.clear();
    // The first opening only reports the rebuilt day file and returns no form.
    QVERIFY(!otworz(f));
    QCOMPARE(f.env.host().messageTexts(),
             QStringList{QStringLiteral("Baza dnia została utworzona ponownie - listy "
                                        "przystanków odczytano ponownie. Powtórz polecenie.")});
    // The IDs moved down by one: nothing was numbered, the other vehicle's booking least.
    for (int *id : {&s.a, &s.b, &s.c, &s.d})
        --*id;
    // Checks A to D and KR 2's y under their new IDs: none may carry a number.
    for (const QVariant &lp : KolejnoscFixture::numery("Lp", s.ids() << y - 1, false))
        QVERIFY(lp.isNull());
    // The second opening numbers KR 1's sequence 1 to 4 in both files and leaves KR 2's y null.
    PaczkiForm *w = otworz(f);
    QVERIFY(w);
    for (bool dzien : {true, false})
        QCOMPARE(KolejnoscFixture::numery("Lp", s.ids(), dzien), (QVariantList{1, 2, 3, 4}));
    QVERIFY(PlanFixture::glowna("Lp", y - 1).isNull());
    w->close();
}

// Creates the application object and runs every private slot of TestPaczki, including each data
// row.
QTEST_MAIN(TestPaczki)
#include "tst_paczki.moc"
