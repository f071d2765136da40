// Clearing a stage: only the rows the list shows, handed-over bookings kept, the leg's vehicle
// and stop number taken away in both databases, and nothing changed after "NIE", on a hidden
// list or when the database refuses.

#include "FiltryTestSupport.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Lookups.h"
#include "planning/CzyszczenieEtapu.h"
#include "planning/EtapyPlanowania.h"
#include "planning/PoleceniaEtapow.h"

#include <QPushButton>
#include <QSemaphore>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <algorithm>

class TestCzyszczenie : public QObject
{
    Q_OBJECT

private slots:
    void filtrowanaLista();
    void etap2WObuBazach();
    void nicNieZmienia_data();
    void nicNieZmienia();
    void serwerPostgres();
    void kolejnoscNaSerwerze();
};

namespace
{

planning::PoleceniaEtapow &polecenia(FiltryFixture &f)
{
    return *planning::PoleceniaEtapow::z(*f.t);
}

int idLitery(const FiltryFixture &f, const QString &litera)
{
    return f.litery.key(litera);
}

// "vehicle/number" of a leg in the main and day databases ("0/-" unassigned).
QString noga(int id, int nr, bool dzien)
{
    const QVariant a = dzien ? PlanFixture::dzienna(QStringLiteral("A%1").arg(nr), id)
                             : PlanFixture::glowna(QStringLiteral("A%1").arg(nr), id);
    const QVariant lp = dzien ? PlanFixture::dzienna(QStringLiteral("Lp%1").arg(nr), id)
                              : PlanFixture::glowna(QStringLiteral("Lp%1").arg(nr), id);
    return (a.isNull() ? QStringLiteral("-") : a.toString()) + QLatin1Char('/') +
           (lp.isNull() ? QStringLiteral("-") : lp.toString());
}

// Gives every booking stop numbers on both legs and rebuilds the day database and the lists.
void numeruj(FiltryFixture &f)
{
    QVERIFY(MainWindowFixture::wykonaj("UPDATE TS_Zgloszenia SET Lp1=ID, Lp2=ID+10"));
    f.wyjazd(QDate(2025, 5, 1));
    f.wyjazd(FiltryFixture::dD);
    f.powrot(FiltryFixture::dR);
}

} // namespace

void TestCzyszczenie::filtrowanaLista()
{
    FiltryFixture f;
    QVERIFY(f.przygotuj());
    const int a = idLitery(f, "a"), b = idLitery(f, "b"), c = idLitery(f, "c");
    // b has an empty Przekaz (entered since the start), c is handed over.
    QVERIFY(MainWindowFixture::wykonaj("UPDATE TS_Zgloszenia SET Przekaz=NULL, A1=? WHERE ID=?",
                                       {f.kr2, b}));
    QVERIFY(MainWindowFixture::wykonaj("UPDATE TS_Zgloszenia SET Przekaz=1, A1=? WHERE ID=?",
                                       {f.kr2, c}));
    numeruj(f);
    // The outbound run filtered to KR 2 on stage 1: b and c; a stays out.
    f.wybierz(f.pole("XPCombo9"), "KR 2");
    QCOMPARE(f.pokazane(1), QStringLiteral("bc"));
    f.env.host().messages.clear();
    f.env.host().answerYes();
    f.env.host().answerYes();
    polecenia(f).XPButton13->click();
    QCOMPARE(f.env.host().messages.size(), 2);
    const core::MessageRequest &p1 = f.env.host().messages.at(0);
    QCOMPARE(p1.text, QStringLiteral("Czy usunąć widoczne w tablicy ETAP 1 powiązania Osoba - Pojazd ?"));
    QCOMPARE(p1.alignment, 0);
    QCOMPARE(p1.icon, 128);
    const core::MessageRequest &p2 = f.env.host().messages.at(1);
    QCOMPARE(p2.text, QStringLiteral("Program gotowy do usunięcia danych - Kontynuować ?"));
    QCOMPARE(p2.alignment, 2);
    QCOMPARE(p2.icon, 16);
    QVERIFY(p2.question);

    QCOMPARE(noga(b, 1, false), QStringLiteral("0/-"));
    QCOMPARE(noga(b, 1, true), QStringLiteral("0/-"));
    QCOMPARE(noga(c, 1, false), QStringLiteral("%1/%2").arg(f.kr2).arg(c));
    QCOMPARE(noga(c, 1, true), QStringLiteral("%1/%2").arg(f.kr2).arg(c));
    QCOMPARE(noga(a, 1, false), QStringLiteral("%1/%2").arg(f.kr1).arg(a));
    // The other leg and the group letter stay.
    QCOMPARE(noga(b, 2, false), QStringLiteral("0/%1").arg(b + 10));
    // The cleared list is rebuilt under its filter: only the handed-over booking is left.
    QCOMPARE(f.pokazane(1), QStringLiteral("c"));
    // The other list of the run is not rebuilt.
    QCOMPARE(f.pokazane(2), QStringLiteral("bc"));
}

void TestCzyszczenie::etap2WObuBazach()
{
    FiltryFixture f;
    QVERIFY(f.przygotuj());
    numeruj(f);
    const int a = idLitery(f, "a"), c = idLitery(f, "c");
    const int d = idLitery(f, "d");
    // The return leg as the stop order shows and stores it (the current vehicle's stops are
    // renumbered on display).
    const QString powrotD = noga(d, 2, false);
    QVERIFY2(powrotD.startsWith(QStringLiteral("%1/").arg(f.kr1)), qPrintable(powrotD));
    f.env.host().answerYes();
    f.env.host().answerYes();
    polecenia(f).XPButton14->click();
    for (bool dzien : {false, true}) {
        QCOMPARE(noga(a, 2, dzien), QStringLiteral("0/-"));
        QCOMPARE(noga(c, 2, dzien), QStringLiteral("0/-"));
        QCOMPARE(noga(a, 1, dzien), QStringLiteral("%1/%2").arg(f.kr1).arg(a));
        QCOMPARE(noga(c, 1, dzien), QStringLiteral("%1/%2").arg(f.wx3).arg(c));
    }
    QCOMPARE(PlanFixture::glowna("A", a).toString(), QStringLiteral("A"));
    QCOMPARE(PlanFixture::komorka(f.l().lista(2), 1, 6), QString());
    // The stage 2 loads follow at once.
    QCOMPARE(mainwindow::pojazdWgId(f.kr1)->osoby[1], 0);
    // The return run is untouched; stage 4 clears only return bookings.
    QCOMPARE(noga(d, 2, false), powrotD);
    planning::T2(*f.t)->SSTab2->setCurrentIndex(1);
    f.env.host().answerYes();
    f.env.host().answerYes();
    polecenia(f).XPButton24->click();
    QCOMPARE(noga(d, 2, true), QStringLiteral("0/-"));
    QCOMPARE(noga(a, 1, true), QStringLiteral("%1/%2").arg(f.kr1).arg(a));
}

void TestCzyszczenie::nicNieZmienia_data()
{
    QTest::addColumn<QString>("przypadek");
    QTest::newRow("NIE at the first question") << "nie1";
    QTest::newRow("NIE at the second question") << "nie2";
    QTest::newRow("hidden list") << "ukryta";
    QTest::newRow("database refuses the second row") << "blad";
    QTest::newRow("day file refuses the second row") << "bladDnia";
}

void TestCzyszczenie::nicNieZmienia()
{
    QFETCH(QString, przypadek);
    FiltryFixture f;
    QVERIFY(f.przygotuj());
    numeruj(f);
    planning::T2(*f.t)->SSTab2->setCurrentIndex(1);
    f.env.host().messages.clear();
    if (przypadek == "nie1") {
        f.env.host().answerNo();
    } else if (przypadek == "nie2") {
        f.env.host().answerYes();
        f.env.host().answerNo();
    } else if (przypadek == "ukryta") {
        // No return booking of stage 3 under this filter: the list hides itself.
        f.wybierz(f.pole("XPCombo10"), "WX 3");
        QVERIFY(f.l().lista(3)->isHidden());
        f.env.host().answerYes();
        f.env.host().answerYes();
    } else if (przypadek == "bladDnia") {
        f.env.host().answerYes();
        f.env.host().answerYes();
        QSqlQuery q(core::ConDzien());
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER zablokuj BEFORE INSERT ON TS_Zgloszenia "
                                      "WHEN NEW.ID=%1 BEGIN SELECT RAISE(ABORT, 'zapis "
                                      "zablokowany'); END")
                           .arg(idLitery(f, "e"))));
    } else {
        f.env.host().answerYes();
        f.env.host().answerYes();
        QVERIFY(MainWindowFixture::wykonaj(
            QStringLiteral("CREATE TRIGGER zablokuj BEFORE UPDATE ON TS_Zgloszenia WHEN "
                           "NEW.ID=%1 BEGIN SELECT RAISE(ABORT, 'zapis zablokowany'); END")
                .arg(idLitery(f, "e"))));
    }
    const QString d3 = noga(idLitery(f, "d"), 1, false);
    const QString e3 = noga(idLitery(f, "e"), 1, false);
    const QString lista3 = f.pokazane(3);
    QStringList auta3;
    for (int r = 1; r <= f.l().lista(3)->rowCount(); ++r)
        auta3 << PlanFixture::komorka(f.l().lista(3), r, 6);
    polecenia(f).XPButton23->click();
    // The list shows what it showed.
    QCOMPARE(f.pokazane(3), lista3);
    for (int r = 1; r <= f.l().lista(3)->rowCount(); ++r)
        QCOMPARE(PlanFixture::komorka(f.l().lista(3), r, 6), auta3.value(r - 1));
    QCOMPARE(noga(idLitery(f, "d"), 1, false), d3);
    QCOMPARE(noga(idLitery(f, "d"), 1, true), d3);
    QCOMPARE(noga(idLitery(f, "e"), 1, false), e3);
    QCOMPARE(noga(idLitery(f, "e"), 1, true), e3);
    if (przypadek == "ukryta") {
        QVERIFY(f.env.host().messages.isEmpty());
    } else if (przypadek.startsWith("blad")) {
        QCOMPARE(f.env.host().messages.size(), 3);
        const core::MessageRequest &m = f.env.host().messages.last();
        QVERIFY(!m.question);
        QCOMPARE(m.icon, 16);
        QVERIFY2(m.text.startsWith(QStringLiteral("Numer błędu: ")), qPrintable(m.text));
        QVERIFY(m.text.contains(QStringLiteral("\rOpis błędu: ")));
        QVERIFY(m.text.contains(QStringLiteral("zapis zablokowany")));
    } else {
        QCOMPARE(f.env.host().messages.size(), przypadek == "nie1" ? 1 : 2);
    }
}

void TestCzyszczenie::serwerPostgres()
{
    if (!TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server");
    FiltryFixture f;
    QVERIFY(f.przygotuj(QStringLiteral("kolvera_czyszczenie")));
    const int a = idLitery(f, "a"), b = idLitery(f, "b"), c = idLitery(f, "c");
    QVERIFY(MainWindowFixture::wykonaj("UPDATE TS_Zgloszenia SET Przekaz=NULL WHERE ID=?", {a}));
    QVERIFY(MainWindowFixture::wykonaj("UPDATE TS_Zgloszenia SET Przekaz=1 WHERE ID=?", {c}));
    numeruj(f);
    f.env.host().messages.clear();
    f.env.host().answerYes();
    f.env.host().answerYes();
    polecenia(f).XPButton13->click();
    QCOMPARE(f.env.host().messages.size(), 2);
    for (bool dzien : {false, true}) {
        QCOMPARE(noga(a, 1, dzien), QStringLiteral("0/-"));
        QCOMPARE(noga(b, 1, dzien), QStringLiteral("0/-"));
        QCOMPARE(noga(c, 1, dzien), QStringLiteral("%1/%2").arg(f.wx3).arg(c));
    }
}

// A stage cleared on a server while another desk holds bookings of the list in the one order of
// every write (by ID): the list shows them in another order (here the reverse), and the
// clearing still writes them by ID, so that the desk, which holds the first two and asks for the
// third once the clearing waits, and the clearing wait for each other in turn, neither refused.
void TestCzyszczenie::kolejnoscNaSerwerze()
{
    if (!TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server");
    FiltryFixture f;
    QVERIFY(f.przygotuj(QStringLiteral("kolvera_czyszczenie_kolejnosc")));
    QVERIFY(MainWindowFixture::wykonaj("UPDATE TS_Zgloszenia SET Przekaz=0"));
    numeruj(f);
    QVector<planning::WierszEtapu> lista = f.l().wiersze(1);
    QCOMPARE(lista.size(), 3);
    std::sort(
        lista.begin(), lista.end(),
        [](const planning::WierszEtapu &x, const planning::WierszEtapu &y) { return x.id > y.id; });
    const int pidCzyszczenia = TestEnvironment::procesSerwera(core::ConBaza());
    QVERIFY(pidCzyszczenia > 0);
    const QString polaczenie = core::serverConnectionText();
    QString bladStanowiska;
    QSemaphore trzyma;
    std::unique_ptr<QThread> stanowisko(QThread::create([&] {
        const QString nazwa = QStringLiteral("kolvera_stanowisko_kolejnosc");
        {
            QString e;
            const bool otwarte = core::openOdbc(nazwa, polaczenie, &e);
            QSqlDatabase d = QSqlDatabase::database(nazwa, false);
            QSqlError de;
            const auto trzymaj = [&](QVariantList ids) {
                return core::lockRows(d, QStringLiteral("TS_Zgloszenia"), QStringLiteral("ID"), ids,
                                      &de);
            };
            const bool wziete =
                otwarte && d.transaction() && trzymaj({lista.at(2).id, lista.at(1).id});
            trzyma.release();
            if (!wziete) {
                bladStanowiska = e + de.text() + d.lastError().text();
            } else {
                QDeadlineTimer termin(120000);
                while (!termin.hasExpired() && !TestEnvironment::czekaNaBlokade(d, pidCzyszczenia))
                    QThread::msleep(10);
                if (termin.hasExpired())
                    bladStanowiska = QStringLiteral("the clearing did not come to wait");
                else if (!trzymaj({lista.at(0).id}))
                    bladStanowiska = de.text();
                if (!d.commit() && bladStanowiska.isEmpty())
                    bladStanowiska = d.lastError().text();
            }
            d = QSqlDatabase();
        }
        core::closeConnection(nazwa);
    }));
    stanowisko->start();
    trzyma.acquire();
    const planning::WynikCzyszczenia w =
        planning::wyczyscEtap(planning::etap(1), f.l().dataListy(1), lista);
    QVERIFY(stanowisko->wait(180000));
    QVERIFY2(bladStanowiska.isEmpty(), qPrintable(QStringLiteral("the desk: ") + bladStanowiska));
    QVERIFY2(w.ok, qPrintable(QStringLiteral("the clearing: ") + w.blad));
    for (const planning::WierszEtapu &r : std::as_const(lista))
        QCOMPARE(noga(r.id, 1, false), QStringLiteral("0/-"));
}

QTEST_MAIN(TestCzyszczenie)
#include "tst_czyszczenie.moc"
