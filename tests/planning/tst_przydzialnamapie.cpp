// The manual assignment on the map over the stage lists, with the real main window, map window
// and day database: stop numbers counted in the day database per date and run, the same vehicle
// again, freeing a leg, the plate shown in the list, and a failing day database that leaves
// everything as it was.

#include "MapaPlanTestSupport.h"

#include "map/NumeryNaMapie.h"
#include "map/Route.h"

#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>

namespace
{

class PrzydzialFixture : public MapaPlanFixture
{
public:
    int k = 0;

    // The main window and the map window; `dodaj` adds the bookings before the dates are picked,
    // so that the day database holds them.
    bool przygotujZ(const std::function<void()> &dodaj)
    {
        if (!otworz() || !map::zaladujOknoMapy())
            return false;
        mainwindow::mainState().MapaAktywna = true;
        k = klient(QStringLiteral("Nowak"), QStringLiteral("Jan"));
        dodaj();
        t->SSTab1->setCurrentIndex(1);
        wyjazd(dD);
        powrot(dR);
        env.host().messages.clear();
        return true;
    }

    // A booking on the departure date (tempKraj 0) or the return date (1) with both places.
    int rezerwacja(int tempKraj, int lpz, const QString &miasto1, const QString &miasto2,
                   const QVariantMap &inne = {})
    {
        QVariantMap m{{"IDP", k},
                      {"Data", tempKraj ? R : D},
                      {"TempKraj", tempKraj},
                      {"Co", "O"},
                      {"Ilosc", 1},
                      {"LpZ", lpz},
                      {"Lokalizacja1", miasto1 + ", Polska"},
                      {"Miejscowosc1", miasto1},
                      {"Lokalizacja2", miasto2 + ", Polska"},
                      {"Miejscowosc2", miasto2},
                      {"A1", 0},
                      {"A2", 0}};
        for (auto i = inne.begin(); i != inne.end(); ++i)
            m.insert(i.key(), i.value());
        return zgl(m);
    }

    map::MapaForm *okno() { return map::mapState().okno; }
    map::MapPushpin *pinezka(int wiersz)
    {
        if (map::MapDataSet *set =
                mapa().DataSets()->itemNamed(QLatin1String(map::MapDataSets::kMyPushpins)))
            for (map::MapPushpin *pin : set->pushpins())
                if (map::numerNotatki(pin->Note()) == wiersz)
                    return pin;
        return nullptr;
    }
    // Picks the pushpin of a row and clicks the entry in the manual panel.
    void przydziel(int wiersz, const QString &wpis)
    {
        map::MapPushpin *pin = pinezka(wiersz);
        QVERIFY(pin);
        okno()->MP_SelectionChange(map::MapSelection::ofPushpin(pin));
        QVERIFY(okno()->Picture2->isHidden() == false);
        QListWidget *l = okno()->XPList1;
        const QList<QListWidgetItem *> w = l->findItems(wpis, Qt::MatchExactly);
        QVERIFY2(!w.isEmpty(), qPrintable(wpis));
        l->setCurrentItem(w.first());
        okno()->XPList1_Click();
        QVERIFY(okno()->Picture2->isHidden());
    }
    // Vehicle, stop number and group of a booking in both databases, as "A1 Lp1 A".
    static QString stan(int id, int noga)
    {
        auto tekst = [](const QVariant &v) {
            return v.isNull() ? QStringLiteral("-") : v.toString();
        };
        const QString a = QStringLiteral("A%1").arg(noga), lp = QStringLiteral("Lp%1").arg(noga);
        const QString g = tekst(glowna(a, id)) + ' ' + tekst(glowna(lp, id)) + ' ' +
                          tekst(glowna("A", id));
        const QString d = tekst(dzienna(a, id)) + ' ' + tekst(dzienna(lp, id)) + ' ' +
                          tekst(dzienna("A", id));
        return g == d ? g : g + " | " + d;
    }
};

} // namespace

class TestPrzydzialNaMapie : public QObject
{
    Q_OBJECT

private slots:
    void kolejneNumery();
    void etapyPowrotu();
    void tenSamPojazdNaKoniec();
    void zwolnienie();
    void bladBazyDnia();
    void stronaIWybor();
    void pojazdUsuniety();
};

void TestPrzydzialNaMapie::kolejneNumery()
{
    PrzydzialFixture f;
    int a = 0, b = 0, c = 0;
    QVERIFY(f.przygotujZ([&] {
        a = f.rezerwacja(0, 1, "Kraków", "Berlin");
        b = f.rezerwacja(0, 2, "Warszawa", "Berlin");
        // Stage 1 of another run of KR 1: not counted on the departure date's outbound run.
        c = f.rezerwacja(1, 1, "Gdańsk", "Berlin", {{"A1", f.kr1}, {"Lp1", 7}});
    }));
    f.pol().SzukajEtap(1);
    QCOMPARE(map::mapState().TrybMapy, 1);
    const QString innyBieg = PrzydzialFixture::stan(c, 1);
    f.przydziel(1, "(A) KR 1");
    QCOMPARE(PrzydzialFixture::stan(a, 1), QString("%1 1 A").arg(f.kr1));
    f.przydziel(2, "(A) KR 1");
    QCOMPARE(PrzydzialFixture::stan(b, 1), QString("%1 2 A").arg(f.kr1));
    QCOMPARE(PrzydzialFixture::stan(c, 1), innyBieg);
    // The list shows the plate without its group; the assigned pushpins left the map.
    QCOMPARE(PlanFixture::komorka(f.l().lista(1), 1, 6), QStringLiteral("KR 1"));
    QCOMPARE(PlanFixture::komorka(f.l().lista(1), 2, 6), QStringLiteral("KR 1"));
    QVERIFY(!f.pinezka(1));
    QVERIFY(!f.pinezka(2));
    QVERIFY(f.env.host().messages.isEmpty());
    // The stage's loads follow; the partner list reads the booking again.
    QCOMPARE(mainwindow::pojazdWgId(f.kr1)->osoby[0], 2);
    QCOMPARE(f.l().wiersze(2).at(0).grupa.toString(), QStringLiteral("A"));
}

void TestPrzydzialNaMapie::etapyPowrotu()
{
    PrzydzialFixture f;
    int a = 0, b = 0, c = 0;
    QVERIFY(f.przygotujZ([&] {
        // KR 1 serves a stop of the outbound stage 1 and one of the return stage 4.
        f.rezerwacja(0, 1, "Łódź", "Berlin", {{"A1", f.kr1}, {"Lp1", 4}});
        c = f.rezerwacja(1, 1, "Łódź", "Poznań", {{"A2", f.kr1}, {"Lp2", 2}});
        a = f.rezerwacja(1, 2, "Kraków", "Gdańsk");
        b = f.rezerwacja(1, 3, "Warszawa", "Kraków");
    }));
    f.pol().SzukajEtap(3);
    f.przydziel(2, "(A) KR 1");
    QCOMPARE(PrzydzialFixture::stan(a, 1), QString("%1 1 A").arg(f.kr1));
    f.pol().SzukajEtap(4);
    const int dalej = PlanFixture::dzienna("Lp2", c).toInt() + 1;
    f.przydziel(3, "(A) KR 1");
    QCOMPARE(PrzydzialFixture::stan(b, 2), QString("%1 %2 A").arg(f.kr1).arg(dalej));
    QCOMPARE(PlanFixture::komorka(f.l().lista(4), 3, 6), QStringLiteral("KR 1"));
}

void TestPrzydzialNaMapie::tenSamPojazdNaKoniec()
{
    PrzydzialFixture f;
    int a = 0, b = 0;
    QVERIFY(f.przygotujZ([&] {
        a = f.rezerwacja(0, 1, "Kraków", "Berlin", {{"A1", f.wx3}, {"Lp1", 1}});
        b = f.rezerwacja(0, 2, "Warszawa", "Berlin", {{"A1", f.wx3}, {"Lp1", 2}});
    }));
    f.pol().SzukajEtap(1);
    // A vehicle without a group: its bare plate, A Null.
    f.przydziel(1, "WX 3");
    QCOMPARE(PrzydzialFixture::stan(a, 1), QString("%1 3 -").arg(f.wx3));
    QCOMPARE(PrzydzialFixture::stan(b, 1), QString("%1 2 -").arg(f.wx3));
}

void TestPrzydzialNaMapie::zwolnienie()
{
    PrzydzialFixture f;
    int a = 0, b = 0;
    QVERIFY(f.przygotujZ([&] {
        a = f.rezerwacja(1, 1, "Kraków", "Gdańsk",
                         {{"A1", f.kr2}, {"Lp1", 1}, {"A2", f.kr2}, {"Lp2", 1}, {"A", "B"}});
        b = f.rezerwacja(1, 2, "Warszawa", "Łódź");
    }));
    f.pol().SzukajEtap(4);
    QCOMPARE(PlanFixture::komorka(f.l().lista(4), 1, 6), QStringLiteral("KR 2"));
    f.przydziel(1, "");
    // Vehicle 0, stop number Null, the group letter kept; stage 3's leg untouched.
    QCOMPARE(PrzydzialFixture::stan(a, 2), QStringLiteral("0 - B"));
    QCOMPARE(PrzydzialFixture::stan(a, 1), QString("%1 1 B").arg(f.kr2));
    QCOMPARE(PlanFixture::komorka(f.l().lista(4), 1, 6), QString());
    QVERIFY(f.pinezka(1));
    // Freeing a free leg writes the same again and keeps the pushpin.
    f.przydziel(2, "");
    QCOMPARE(PrzydzialFixture::stan(b, 2), QStringLiteral("0 - -"));
    QVERIFY(f.pinezka(2));
    QVERIFY(f.env.host().messages.isEmpty());
}

void TestPrzydzialNaMapie::bladBazyDnia()
{
    PrzydzialFixture f;
    int a = 0;
    QVERIFY(f.przygotujZ([&] { a = f.rezerwacja(0, 1, "Kraków", "Berlin"); }));
    f.pol().SzukajEtap(1);
    QSqlQuery q(core::ConDzien());
    QVERIFY(q.exec("CREATE TRIGGER blokada BEFORE INSERT ON TS_Zgloszenia "
                   "BEGIN SELECT RAISE(ABORT, 'blokada dnia'); END"));
    f.przydziel(1, "(A) KR 1");
    QCOMPARE(f.env.host().messages.size(), 1);
    const QString tekst = f.env.host().messages.first().text;
    QVERIFY2(tekst.startsWith(QStringLiteral("Numer błędu: ")), qPrintable(tekst));
    QVERIFY2(tekst.contains(QStringLiteral("Opis błędu: ")), qPrintable(tekst));
    QVERIFY2(tekst.contains(QStringLiteral("blokada dnia")), qPrintable(tekst));
    QCOMPARE(PrzydzialFixture::stan(a, 1), QStringLiteral("0 - -"));
    QCOMPARE(PlanFixture::komorka(f.l().lista(1), 1, 6), QString());
    QVERIFY(f.pinezka(1));
    QVERIFY(f.okno()->XPButton6->isEnabled());
}

void TestPrzydzialNaMapie::stronaIWybor()
{
    PrzydzialFixture f;
    QVERIFY(f.przygotujZ([&] {
        f.rezerwacja(0, 1, "Kraków", "Berlin");
        f.rezerwacja(0, 2, "Warszawa", "Berlin", {{"Lx1", 21.0}, {"Ly1", 52.2}});
        f.rezerwacja(0, 3, "Gdańsk", "Berlin");
    }));
    planning::T2(*f.t)->SSTab2->setCurrentIndex(0);
    f.pol().SzukajEtap(1);
    // The planner looks at the return lists; a waypoint of the stage-1 list turns the page back
    // and its row stays selected after the page's refill.
    planning::T2(*f.t)->SSTab2->setCurrentIndex(1);
    f.okno()->TrybAutomatyczny = 1;
    map::MapWaypoint *w = nullptr;
    for (map::MapWaypoint *x : f.mapa().Route()->Waypoints()->items())
        if (map::numerNotatki(x->Name()) == 2)
            w = x;
    QVERIFY(w);
    f.okno()->MP_SelectionChange(map::MapSelection::ofWaypoint(w));
    QCOMPARE(f.t->SSTab1->currentIndex(), 1);
    QCOMPARE(planning::T2(*f.t)->SSTab2->currentIndex(), 0);
    QCOMPARE(f.l().lista(1)->currentRow(), 1);
    QCOMPARE(f.l().lista(1)->palette().color(QPalette::Highlight), QColor(255, 0, 0));
    // Automatic pointing on stage 1: the automatic panel with the vehicles that have room, no
    // empty entry, and the booking's coordinates for the planner.
    QVERIFY(!f.okno()->Picture3->isHidden());
    QVERIFY(f.okno()->Picture2->isHidden());
    QCOMPARE(f.okno()->XPCombo1->itemText(0), QStringLiteral("(A) KR 1"));
    QCOMPARE(f.okno()->XPCombo1->count(), 3);
    QCOMPARE(map::mapState().WspolrzedneZgloszenia[1][1], 21.0f);
    QCOMPARE(map::mapState().WspolrzedneZgloszenia[1][2], 52.2f);
    QCOMPARE(f.okno()->windowTitle(), QStringLiteral("x 1 [Warszawa, Polska]"));
    // The stage's pickers stay hidden.
    QVERIFY(f.l().picker(1)->isHidden());
    QVERIFY(f.l().picker(2)->isHidden());
}

void TestPrzydzialNaMapie::pojazdUsuniety()
{
    PrzydzialFixture f;
    int a = 0;
    QVERIFY(f.przygotujZ([&] { a = f.rezerwacja(0, 1, "Kraków", "Berlin"); }));
    f.pol().SzukajEtap(1);
    map::MapPushpin *pin = f.pinezka(1);
    QVERIFY(pin);
    f.okno()->MP_SelectionChange(map::MapSelection::ofPushpin(pin));
    // The vehicle goes while the panel is open: the entry names no vehicle any more.
    QVERIFY(PlanFixture::wykonaj("DELETE FROM TS_Auta WHERE ID=?", {f.kr2}));
    QListWidget *l = f.okno()->XPList1;
    l->setCurrentItem(l->findItems("(B) KR 2", Qt::MatchExactly).value(0));
    QVERIFY(l->currentItem());
    f.okno()->XPList1_Click();
    QCOMPARE(PrzydzialFixture::stan(a, 1), QStringLiteral("0 - -"));
    QCOMPARE(PlanFixture::komorka(f.l().lista(1), 1, 6), QString());
    QVERIFY(f.pinezka(1));
    // Nothing written, and the operator told why.
    QCOMPARE(
        f.env.host().messageTexts(),
        QStringList{QStringLiteral("Pojazd \u201e(B) KR 2\u201d usunięto na innym stanowisku - "
                                   "zmiany nie zapisano. Listy etapu odczytano ponownie.")});
    QVERIFY(f.okno()->Picture2->isHidden());
}

QTEST_MAIN(TestPrzydzialNaMapie)
#include "tst_przydzialnamapie.moc"
