// Stop lists of a vehicle and their moves: the numbers a display, a move and "1 2 3" give, the
// four lists of the current vehicle in the window, both databases kept in step, a failed write
// that changes nothing, and the same against the PostgreSQL test server.

#include "KolejnoscTestSupport.h"
#include "NaglowekCaly.h"

#include "core/Defaults.h"
#include "routes/Przystanki.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QHeaderView>
#include <QStyle>
#include <QtTest>

#include <array>
#include <functional>

using namespace mainwindow;
using routes::Przystanek;
using routes::Zmiana;

namespace
{

QVector<Przystanek> lista(const QVariantList &numery)
{
    QVector<Przystanek> l;
    for (int i = 0; i < numery.size(); ++i) {
        Przystanek p;
        p.id = 100 + i;
        p.lp = numery.at(i);
        l << p;
    }
    return l;
}

QString opis(const QVector<Zmiana> &z)
{
    QStringList s;
    for (const Zmiana &x : z)
        s << QStringLiteral("%1=%2").arg(x.id).arg(x.lp.toInt());
    return s.join(QLatin1Char(' '));
}

} // namespace

class TestPrzystanki : public QObject
{
    Q_OBJECT

private slots:
    void naglowkiIDataPowrotu();
    void szerokosciZTekstowList();
    void listyRazemJakPojedynczo();
    void nazwiskaKlientowPlikuDnia();
    void numeracjaWyswietlenia_data();
    void numeracjaWyswietlenia();
    void przesuniecie_data();
    void przesuniecie();
    void listyNumerowaneWObuBazach();
    void pustyNumerZostaje();
    void etapy34ZDatyPojazdu();
    void zapamietanyWierszPonadListe();
    void wszystkiePuste();
    void wyzejTrzeciegoZPieciu();
    void skrajneNicNieZapisuja();
    void numerujEtap2TylkoLp2();
    void bladDrugiegoZapisu();
    void bladBazyDnia_data();
    void bladBazyDnia();
    void nieaktualnyDzienPoUstawieniach();
    void nieaktualnyDzienPoZakladce_data();
    void nieaktualnyDzienPoZakladce();
    void nieaktualnyDzienTaSamaData();
    void nieaktualnyDzienPowtorzenieDziala();
    void plikDniaTylkoDlaWlasciciela();
    void serwerPostgres();
    void zmianaNaInnymStanowisku_data();
    void zmianaNaInnymStanowisku();
    void pokazanieBierzeZmianyInnegoStanowiska_data();
    void pokazanieBierzeZmianyInnegoStanowiska();
    void sprawdzenieEtapowRazem_data();
    void sprawdzenieEtapowRazem();
};

namespace
{

// What desk B does on its own connection to the main database: the server, or the same file.
bool naStanowiskuB(bool serwer, const std::function<bool(QSqlDatabase)> &zmiana)
{
    const QString nazwa = QStringLiteral("kolvera_stanowisko_b");
    bool ok = false;
    {
        QSqlDatabase b;
        if (serwer) {
            b = PlanFixture::polaczenieStanowiska(nazwa);
        } else {
            QString blad;
            if (!core::openDatabaseFile(nazwa, core::ConBaza().databaseName(),
                                        core::state().BazaZHaslem ? core::hasloBazy() : QString(),
                                        false, false, &blad)) {
                qWarning("%s", qPrintable(blad));
                return false;
            }
            b = QSqlDatabase::database(nazwa, false);
        }
        ok = b.isOpen() && zmiana(b);
    }
    core::closeConnection(nazwa);
    return ok;
}

// Desk B exchanges the numbers of two stops.
bool zamienNumery(QSqlDatabase b, const QString &kolumna, const QVector<std::pair<int, int>> &nowe)
{
    QSqlQuery q(b);
    for (const auto &[id, lp] : nowe) {
        if (!q.prepare(QStringLiteral("UPDATE TS_Zgloszenia SET %1=? WHERE ID=?").arg(kolumna)))
            return false;
        q.addBindValue(lp);
        q.addBindValue(id);
        if (!q.exec()) {
            qWarning("%s", qPrintable(q.lastError().text()));
            return false;
        }
    }
    return true;
}

// The stop-order tab of desk A on the server database `baza` or on a database file.
bool otworzDlaStanowisk(KolejnoscFixture &f, bool serwer, const QString &baza)
{
    if (!serwer)
        return f.otworzKolejnosc();
    if (!f.otworzSerwer(baza) ||
        !MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET DniPo=7")) ||
        !wczytajUstawienia())
        return false;
    f.t->SSTab1->setCurrentIndex(2);
    return true;
}

} // namespace

// --- Numbers as values -----------------------------------------------------------------------

void TestPrzystanki::numeracjaWyswietlenia_data()
{
    QTest::addColumn<QVariantList>("numery");
    QTest::addColumn<QString>("zmiany");
    const QVariant n = nullInt();
    QTest::newRow("2 5 9") << QVariantList{2, 5, 9} << "100=1 101=2 102=3";
    QTest::newRow("already 1 2 3") << QVariantList{1, 2, 3} << "";
    QTest::newRow("null first keeps null") << QVariantList{n, 4, 7} << "101=2 102=3";
    QTest::newRow("two equal numbers") << QVariantList{3, 3} << "100=1 101=2";
    QTest::newRow("empty") << QVariantList{} << "";
}

void TestPrzystanki::numeracjaWyswietlenia()
{
    QFETCH(QVariantList, numery);
    QFETCH(QString, zmiany);
    QCOMPARE(opis(routes::numeracjaWyswietlenia(lista(numery))), zmiany);
}

void TestPrzystanki::przesuniecie_data()
{
    QTest::addColumn<QVariantList>("numery");
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("kierunek");
    QTest::addColumn<QString>("zmiany"); // "-" when blocked
    const QVariant n = nullInt();
    QTest::newRow("third of five up") << QVariantList{1, 2, 3, 4, 5} << 2 << -1 << "102=2 101=3";
    QTest::newRow("third of five down") << QVariantList{1, 2, 3, 4, 5} << 2 << 1 << "102=4 103=3";
    QTest::newRow("first up") << QVariantList{1, 2} << 0 << -1 << "-";
    QTest::newRow("last down") << QVariantList{1, 2} << 1 << 1 << "-";
    QTest::newRow("one stop up") << QVariantList{1} << 0 << -1 << "-";
    QTest::newRow("null neighbour above") << QVariantList{n, 2, 3} << 1 << -1 << "-";
    QTest::newRow("null stop down") << QVariantList{n, 2, 3} << 0 << 1 << "-";
    QTest::newRow("number 1 not first") << QVariantList{n, 1} << 1 << -1 << "-";
    QTest::newRow("own numbers, not copied") << QVariantList{5, 9} << 1 << -1 << "101=8 100=6";
}

void TestPrzystanki::przesuniecie()
{
    QFETCH(QVariantList, numery);
    QFETCH(int, i);
    QFETCH(int, kierunek);
    QFETCH(QString, zmiany);
    const auto z = routes::przesuniecie(lista(numery), i, kierunek);
    QCOMPARE(z ? opis(*z) : QStringLiteral("-"), zmiany);
}

// --- The lists in the window -----------------------------------------------------------------

void TestPrzystanki::listyNumerowaneWObuBazach()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int k = PlanFixture::klient("Nowak", "Jan");
    const int a = f.stop(k, f.D, 0, 1, f.kr1, 9, "Kraków");
    const int b = f.stop(k, f.D, 0, 1, f.kr1, 2, "Tarnów");
    const int c = f.stop(k, f.D, 0, 1, f.kr1, 5, "Bochnia");
    f.data(f.dD);
    QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join("|")));
    QCOMPARE(routes::routesState().IDAutaWyjazd, f.kr1);
    QTableWidget *g = f.ls().lista(1);
    QVERIFY(!g->isHidden());
    QCOMPARE(g->rowCount(), 3);
    QCOMPARE(PlanFixture::komorka(g, 1, 5), QStringLiteral("Tarnów"));
    QCOMPARE(PlanFixture::komorka(g, 2, 5), QStringLiteral("Bochnia"));
    QCOMPARE(PlanFixture::komorka(g, 3, 5), QStringLiteral("Kraków"));
    QCOMPARE(PlanFixture::komorka(g, 3, 0), QStringLiteral("3"));
    QCOMPARE(PlanFixture::komorka(g, 1, 1), QStringLiteral("Nowak Jan"));
    const QVariantList oczekiwane{3, 1, 2};
    QCOMPARE(KolejnoscFixture::numery("Lp1", {a, b, c}, true), oczekiwane);
    // The main database holds the list's order as well, so that a new stop (4) comes last.
    QCOMPARE(KolejnoscFixture::numery("Lp1", {a, b, c}, false), oczekiwane);
    const mainwindow::Etap &e = mainState().TabEtapy[1];
    QCOMPARE(e.liczbaPrzystankow, 3);
    QCOMPARE(e.wybor, (WyborPrzystankow{f.D, 1, f.kr1, 0}));
}

void TestPrzystanki::pustyNumerZostaje()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int k = PlanFixture::klient("Nowak", "Jan");
    const int a = f.stop(k, f.D, 0, 2, f.kr1, 4);
    const int b = f.stop(k, f.D, 0, 2, f.kr1, nullInt());
    const int c = f.stop(k, f.D, 0, 2, f.kr1, 8);
    f.data(f.dD);
    QTableWidget *g = f.ls().lista(2);
    QCOMPARE(g->rowCount(), 3);
    QCOMPARE(f.ls().przystanki(2).at(0).id, b);
    QCOMPARE(PlanFixture::komorka(g, 1, 0), QStringLiteral("1"));
    for (bool dzien : {true, false}) {
        const QVariantList n = KolejnoscFixture::numery("Lp2", {b, a, c}, dzien);
        QVERIFY(n.at(0).isNull());
        QCOMPARE(n.at(1).toInt(), 2);
        QCOMPARE(n.at(2).toInt(), 3);
    }
}

void TestPrzystanki::etapy34ZDatyPojazdu()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int k = PlanFixture::klient("Nowak", "Jan");
    // A return booking on the departure day: the vehicle's return date is that day, not the
    // return date box (departure + 7).
    const int a = f.stop(k, f.D, 1, 1, f.kr1, 1);
    const int b = f.stop(k, f.D, 1, 2, f.kr1, 1);
    const int c = f.stop(k, f.R, 1, 1, f.kr1, 2);
    f.data(f.dD);
    QCOMPARE(planning::T2(*f.t)->XPText12->text(), f.R);
    QCOMPARE(pojazdWgId(f.kr1)->dataPowrotu, f.D);
    QCOMPARE(f.ls().przystanki(3).size(), 1);
    QCOMPARE(f.ls().przystanki(3).at(0).id, a);
    QCOMPARE(f.ls().przystanki(4).size(), 1);
    QCOMPARE(f.ls().przystanki(4).at(0).id, b);
    QCOMPARE(mainState().TabEtapy[3].wybor.data, f.D);
    QCOMPARE(PlanFixture::glowna("Lp1", c).toInt(), 2);
}

// Every column, the fixed narrow ones and those whose stops are all empty, shows its caption
// whole on every list; the vehicles' return date shows whole.
void TestPrzystanki::naglowkiIDataPowrotu()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int k = PlanFixture::klient(QString(), QString());
    f.stop(k, f.D, 0, 1, f.kr1, 1);
    f.stop(k, f.D, 0, 2, f.kr1, 1);
    f.stop(k, f.D, 1, 1, f.kr1, 1);
    f.stop(k, f.D, 1, 2, f.kr1, 1);
    f.t->show();
    f.data(f.dD);
    for (int e = 1; e <= 4; ++e) {
        QTableWidget *g = f.ls().lista(e);
        QCOMPARE(g->rowCount(), 1);
        for (int c = 0; c < g->columnCount(); ++c)
            QVERIFY2(naglowekCaly(g->horizontalHeader(), c),
                     qPrintable(QStringLiteral("stage %1 \"%2\"")
                                    .arg(e)
                                    .arg(g->horizontalHeaderItem(c)->text())));
    }
    QTableWidget *g7 = f.g7();
    const QString data = g7->item(0, 6) ? g7->item(0, 6)->text() : QString();
    QCOMPARE(data, f.D);
    QVERIFY(g7->columnWidth(6) >= g7->fontMetrics().horizontalAdvance(data) + 4);
}

// The measured columns ("Kto", "Kraj", "Miejscowość", "Ulica") are as wide as the widest text
// any of the four lists shows in them, with a "W" for the margins, or as their caption; they
// follow the vehicle chosen (narrower again for shorter texts) and the window's font.
void TestPrzystanki::szerokosciZTekstowList()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int nowak = PlanFixture::klient("Nowak", "Jan");
    const int dlugi = PlanFixture::klient("Konstantynopolitańczykiewicz", "Bartłomiej");
    auto przystanek = [&](int klient, int tempKraj, int noga, int auto_, const QString &miasto,
                          const QString &ulica) {
        const QString s = QString::number(noga);
        return PlanFixture::zgl({{"IDP", klient}, {"Data", f.D}, {"TempKraj", tempKraj},
                                 {"Co", "O"}, {"Ilosc", 1}, {"A" + s, auto_}, {"Lp" + s, 1},
                                 {"Kraj" + s, 1}, {"Miejscowosc" + s, miasto},
                                 {"Ulica" + s, ulica}, {"Dom" + s, "12a"}});
    };
    // The widest text of each column on another list than the first.
    przystanek(nowak, 0, 1, f.kr1, "Ul", "Długa");
    przystanek(dlugi, 0, 2, f.kr1, "Bochnia", "Ul");
    przystanek(nowak, 1, 1, f.kr1, "Szczebrzeszyn Wielkopolski", "Ul");
    przystanek(nowak, 1, 2, f.kr1, "Ul", "Aleja Marszałka Józefa Piłsudskiego");
    przystanek(nowak, 0, 1, f.kr2, "Ul", "Ul");
    f.t->show();
    f.data(f.dD);

    auto sprawdz = [&](const char *gdzie) {
        const QFontMetrics fm = f.t->fontMetrics();
        for (int c : {1, 4, 5, 6}) {
            int najszerszy = fm.horizontalAdvance(f.ls().lista(1)->horizontalHeaderItem(c)->text() +
                                                  QLatin1Char('W'));
            for (int e = 1; e <= 4; ++e) {
                QTableWidget *g = f.ls().lista(e);
                for (int r = 0; r < g->rowCount(); ++r)
                    najszerszy = qMax(najszerszy,
                                      fm.horizontalAdvance(g->item(r, c)->text() + QLatin1Char('W')));
            }
            for (int e = 1; e <= 4; ++e)
                QVERIFY2(f.ls().lista(e)->columnWidth(c) == najszerszy,
                         qPrintable(QStringLiteral("%1: stage %2 column %3: %4 against %5")
                                        .arg(QLatin1String(gdzie))
                                        .arg(e)
                                        .arg(c)
                                        .arg(f.ls().lista(e)->columnWidth(c))
                                        .arg(najszerszy)));
        }
    };
    QCOMPARE(routes::routesState().IDAutaWyjazd, f.kr1);
    QCOMPARE(f.ls().przystanki(4).size(), 1);
    sprawdz("first vehicle");
    const int dlugaUlica = f.ls().lista(1)->columnWidth(6);

    f.wybierzPojazd(2);
    QCOMPARE(routes::routesState().IDAutaWyjazd, f.kr2);
    sprawdz("second vehicle");
    QVERIFY(f.ls().lista(1)->columnWidth(6) < dlugaUlica);

    QFont duza = f.t->font();
    duza.setPointSizeF(duza.pointSizeF() * 2);
    f.t->setFont(duza);
    f.wybierzPojazd(1);
    sprawdz("first vehicle, larger font");
    QVERIFY(f.ls().lista(1)->columnWidth(6) > dlugaUlica + 10);
    f.wybierzPojazd(2);
    sprawdz("second vehicle, larger font");
}

// The four lists filled together (read first, their clients named at once) show what each list
// filled on its own shows: a client on two lists, a booking without a client, one whose client
// is gone, a list that is empty.
void TestPrzystanki::listyRazemJakPojedynczo()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int nowak = PlanFixture::klient("Nowak", "Jan");
    const int kowal = PlanFixture::klient("Kowal", "Ewa");
    f.stop(nowak, f.D, 0, 1, f.kr1, 2, "Kraków");
    f.stop(kowal, f.D, 0, 1, f.kr1, 1, "Tarnów");
    f.stop(0, f.D, 0, 1, f.kr1, 3, "Bochnia");
    f.stop(kowal, f.D, 0, 2, f.kr1, 1, "Wieliczka");
    f.stop(kowal + 100, f.D, 1, 1, f.kr1, 1, "Gdów");
    f.data(f.dD);
    QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join("|")));

    auto teksty = [&](int e) {
        QStringList t;
        QTableWidget *g = f.ls().lista(e);
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList w;
            for (int c = 0; c < g->columnCount(); ++c)
                w << (g->item(r, c) ? g->item(r, c)->text() : QStringLiteral("-"));
            t << w.join(QLatin1Char('|'));
        }
        return t;
    };
    std::array<QStringList, 5> razem;
    for (int e = 1; e <= 4; ++e)
        razem[e] = teksty(e);
    QCOMPARE(razem[1].size(), 3);
    QVERIFY(razem[1].at(0).startsWith(QStringLiteral("1|Kowal Ewa|")));
    QVERIFY(razem[1].at(2).startsWith(QStringLiteral("3||")));
    QVERIFY(razem[3].at(0).startsWith(QStringLiteral("1||")));
    QVERIFY(razem[4].isEmpty());
    for (int e = 1; e <= 4; ++e) {
        f.ls().WypGrid(e);
        QCOMPARE(teksty(e), razem[e]);
    }
}

// Each stop shows the name its client has now in the main database, the client being the one
// of the day file's booking, also where the server's booking names another.
void TestPrzystanki::nazwiskaKlientowPlikuDnia()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int nowak = PlanFixture::klient("Nowak", "Jan");
    const int kowal = PlanFixture::klient("Kowal", "Ewa");
    const int zielinski = PlanFixture::klient("Zieliński", "Piotr");
    const int x = f.stop(nowak, f.D, 0, 1, f.kr1, 1);
    f.stop(kowal, f.D, 0, 2, f.kr1, 1);
    f.stop(zielinski, f.D, 1, 1, f.kr1, 1);
    f.stop(kowal, f.D, 1, 2, f.kr1, 1);
    f.data(f.dD);
    const QStringList przed{"Nowak Jan", "Kowal Ewa", "Zieliński Piotr", "Kowal Ewa"};
    for (int e = 1; e <= 4; ++e)
        QCOMPARE(PlanFixture::komorka(f.ls().lista(e), 1, 1), przed.at(e - 1));

    QVERIFY(PlanFixture::wykonaj(QStringLiteral("UPDATE TS_Zgloszenia SET IDP=? WHERE ID=?"),
                                 {kowal, x}));
    QVERIFY(PlanFixture::wykonaj(QStringLiteral("UPDATE TS_Klienci SET Nazwisko='Nowy' WHERE ID=?"),
                                 {zielinski}));
    f.wybierzPojazd(1);
    QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join("|")));
    const QStringList po{"Nowak Jan", "Kowal Ewa", "Nowy Piotr", "Kowal Ewa"};
    for (int e = 1; e <= 4; ++e)
        QCOMPARE(PlanFixture::komorka(f.ls().lista(e), 1, 1), po.at(e - 1));
}

void TestPrzystanki::zapamietanyWierszPonadListe()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int k = PlanFixture::klient("Nowak", "Jan");
    QVector<int> ids;
    for (int i = 1; i <= 4; ++i)
        ids << f.stop(k, f.D, 0, 1, f.kr1, i);
    f.t->stan.WierszPrzystanku1 = 7;
    f.data(f.dD);
    QCOMPARE(f.ls().lista(1)->currentRow(), 3);
    QCOMPARE(f.t->stan.WierszPrzystanku1, 4);
    QCOMPARE(f.ls().biezacy(1), 3);
    QCOMPARE(f.ls().przystanki(1).at(3).id, ids.at(3));
}

void TestPrzystanki::wszystkiePuste()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int k = PlanFixture::klient("Nowak", "Jan");
    f.stop(k, f.D, 0, 1, f.kr2, 1); // another vehicle's stop
    f.data(f.dD);
    QCOMPARE(routes::routesState().IDAutaWyjazd, f.kr1);
    for (int e = 1; e <= 4; ++e) {
        QVERIFY(f.ls().lista(e)->isHidden());
        QCOMPARE(f.ls().lista(e)->rowCount(), 0);
        QCOMPARE(mainState().TabEtapy[e].liczbaPrzystankow, 0);
        QCOMPARE(f.ls().biezacy(e), -1);
    }
    // The next vehicle shows its stop.
    QTest::mouseClick(f.p().XPButton11, Qt::LeftButton);
    QCOMPARE(routes::routesState().IDAutaWyjazd, f.kr2);
    QCOMPARE(mainState().TabEtapy[1].liczbaPrzystankow, 1);
    QVERIFY(!f.ls().lista(1)->isHidden());
}

// --- Moves -----------------------------------------------------------------------------------

void TestPrzystanki::wyzejTrzeciegoZPieciu()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int k = PlanFixture::klient("Nowak", "Jan");
    QVector<int> ids;
    for (int i = 1; i <= 5; ++i)
        ids << f.stop(k, f.D, 0, 1, f.kr1, i);
    f.data(f.dD);
    QTableWidget *g = f.ls().lista(1);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(2, 1)).center());
    QCOMPARE(f.t->stan.WierszPrzystanku1, 3);
    QTest::mouseClick(routes::T3(*f.t)->Image12, Qt::LeftButton);
    QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join("|")));
    for (bool dzien : {true, false})
        QCOMPARE(KolejnoscFixture::numery("Lp1", ids, dzien), (QVariantList{1, 3, 2, 4, 5}));
    QCOMPARE(f.t->stan.WierszPrzystanku1, 2);
    QCOMPARE(g->currentRow(), 1);
    QCOMPARE(f.ls().przystanki(1).at(f.ls().biezacy(1)).id, ids.at(2));
    QVERIFY(g->item(1, 3)->isSelected());
    // And down again: back where it was, the selection with it.
    QTest::mouseClick(routes::T3(*f.t)->Image14, Qt::LeftButton);
    for (bool dzien : {true, false})
        QCOMPARE(KolejnoscFixture::numery("Lp1", ids, dzien), (QVariantList{1, 2, 3, 4, 5}));
    QCOMPARE(f.ls().przystanki(1).at(f.ls().biezacy(1)).id, ids.at(2));
}

void TestPrzystanki::skrajneNicNieZapisuja()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int k = PlanFixture::klient("Nowak", "Jan");
    const int a = f.stop(k, f.D, 0, 1, f.kr1, nullInt());
    const int b = f.stop(k, f.D, 0, 1, f.kr1, 2);
    const int c = f.stop(k, f.D, 0, 1, f.kr1, 3);
    f.data(f.dD);
    const QVector<int> ids{a, b, c};
    const QVariantList glowna = KolejnoscFixture::numery("Lp1", ids, false);
    const QVariantList dzienna = KolejnoscFixture::numery("Lp1", ids, true);
    QTableWidget *g = f.ls().lista(1);
    auto klik = [&](int wiersz) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(wiersz - 1, 1)).center());
    };
    klik(1);
    QTest::mouseClick(routes::T3(*f.t)->Image12, Qt::LeftButton); // first up
    QTest::mouseClick(routes::T3(*f.t)->Image14, Qt::LeftButton); // a Null stop down
    klik(2);
    QTest::mouseClick(routes::T3(*f.t)->Image12, Qt::LeftButton); // up past a Null neighbour
    QCOMPARE(f.t->stan.WierszPrzystanku1, 2);
    klik(3);
    QTest::mouseClick(routes::T3(*f.t)->Image14, Qt::LeftButton); // last down
    QCOMPARE(f.t->stan.WierszPrzystanku1, 3);
    QCOMPARE(KolejnoscFixture::numery("Lp1", ids, false), glowna);
    QCOMPARE(KolejnoscFixture::numery("Lp1", ids, true), dzienna);
    QVERIFY(f.env.host().messages.isEmpty());
    // "1 2 3" numbers the Null stop too, in both databases.
    QTest::mouseClick(routes::T3(*f.t)->XPButton52, Qt::LeftButton);
    for (bool dzien : {true, false})
        QCOMPARE(KolejnoscFixture::numery("Lp1", ids, dzien), (QVariantList{1, 2, 3}));
    QCOMPARE(f.t->stan.WierszPrzystanku1, 1);
}

void TestPrzystanki::numerujEtap2TylkoLp2()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int k = PlanFixture::klient("Nowak", "Jan");
    const int a = f.zgl({{"IDP", k}, {"Data", f.D}, {"TempKraj", 0}, {"Co", "O"}, {"A1", f.kr2},
                         {"Lp1", 7}, {"A2", f.kr1}, {"Lp2", nullInt()}});
    const int b = f.zgl({{"IDP", k}, {"Data", f.D}, {"TempKraj", 0}, {"Co", "P"}, {"A1", f.kr2},
                         {"Lp1", 9}, {"A2", f.kr1}, {"Lp2", 4}});
    f.data(f.dD);
    QCOMPARE(f.ls().przystanki(2).size(), 2);
    QTest::mouseClick(routes::T3(*f.t)->XPButton53, Qt::LeftButton);
    for (bool dzien : {true, false}) {
        QCOMPARE(KolejnoscFixture::numery("Lp2", {a, b}, dzien), (QVariantList{1, 2}));
        QCOMPARE(KolejnoscFixture::numery("Lp1", {a, b}, dzien), (QVariantList{7, 9}));
    }
}

void TestPrzystanki::bladDrugiegoZapisu()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int k = PlanFixture::klient("Nowak", "Jan");
    QVector<int> ids;
    for (int i = 1; i <= 3; ++i)
        ids << f.stop(k, f.D, 0, 1, f.kr1, i);
    f.data(f.dD);
    // The second write of the move (the stop above) fails on the main database.
    QVERIFY(MainWindowFixture::wykonaj(
        QStringLiteral("CREATE TRIGGER awaria BEFORE UPDATE OF Lp1 ON TS_Zgloszenia WHEN "
                       "NEW.ID=%1 BEGIN SELECT RAISE(ABORT, 'zapis wstrzymany'); END")
            .arg(ids.at(1))));
    QTableWidget *g = f.ls().lista(1);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(2, 1)).center());
    QTest::mouseClick(routes::T3(*f.t)->Image12, Qt::LeftButton);
    QCOMPARE(f.env.host().messages.size(), 1);
    QVERIFY(f.env.host().messages.first().text.contains(QStringLiteral("zapis wstrzymany")));
    for (bool dzien : {true, false})
        QCOMPARE(KolejnoscFixture::numery("Lp1", ids, dzien), (QVariantList{1, 2, 3}));
    QCOMPARE(f.t->stan.WierszPrzystanku1, 3);
    QCOMPARE(PlanFixture::komorka(g, 3, 0), QStringLiteral("3"));
}

void TestPrzystanki::bladBazyDnia_data()
{
    QTest::addColumn<QString>("polecenie");
    QTest::newRow("up") << "wyzej";
    QTest::newRow("down") << "nizej";
    QTest::newRow("1 2 3") << "123";
    QTest::newRow("renumbering on display") << "wyswietlenie";
}

void TestPrzystanki::bladBazyDnia()
{
    // The day file refuses the second stop's row: the main database, the day file and the list
    // stay as they were, and the error is shown.
    QFETCH(QString, polecenie);
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const QVector<int> ids = f.stopyKr1(3);
    QTableWidget *g = f.ls().lista(1);
    g->setCurrentCell(1, 1);
    f.ls().Grid_Click(1);
    QSqlQuery q(core::ConDzien());
    QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER awaria BEFORE INSERT ON TS_Zgloszenia WHEN "
                                  "NEW.ID=%1 BEGIN SELECT RAISE(ABORT, 'zapis wstrzymany'); END")
                       .arg(ids.at(1))));
    QVariantList przed{1, 2, 3};
    f.env.host().messages.clear();
    if (polecenie == "wyzej") {
        f.ls().Wyzej(1);
    } else if (polecenie == "nizej") {
        f.ls().Nizej(1);
    } else if (polecenie == "123") {
        // "1 2 3" writes every stop of the list, its number changed or not.
        f.ls().Numeruj(1);
    } else {
        // Numbers 3, 6, 9 in both files: the display numbers them 1, 2, 3.
        QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Zgloszenia SET Lp1=Lp1*3")));
        QSqlQuery d(core::ConDzien());
        QVERIFY(d.exec(QStringLiteral("UPDATE TS_Zgloszenia SET Lp1=Lp1*3")));
        przed = {3, 6, 9};
        f.ls().WypGrid(1);
    }
    QCOMPARE(f.env.host().messages.size(), 1);
    const QString tekst = f.env.host().messages.first().text;
    QVERIFY2(tekst.startsWith(QStringLiteral("Numer błędu: ")), qPrintable(tekst));
    QVERIFY(tekst.contains(QStringLiteral("\rOpis błędu: zapis wstrzymany")));
    QCOMPARE(KolejnoscFixture::numery("Lp1", ids, false), przed);
    QCOMPARE(KolejnoscFixture::numery("Lp1", ids, true), przed);
    if (polecenie != "wyswietlenie") {
        // The list and its selection as they were.
        for (int r = 1; r <= 3; ++r)
            QCOMPARE(f.ls().przystanki(1).at(r - 1).id, ids.at(r - 1));
        QCOMPARE(f.ls().biezacy(1), 1);
    }
}

void TestPrzystanki::nieaktualnyDzienPoUstawieniach()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    f.trzyPrzystankiIObce();
    core::state().OpcjeOdblokowane = true;
    rozszerzenia().UstawieniaForm = [](OknoGlowne &) {
        KolejnoscFixture::usunIPrzeindeksuj();
    };
    f.t->XPButton34_Click();
    f.trzeciWyzejTylkoPrzystanki();
}

void TestPrzystanki::nieaktualnyDzienPoZakladce_data()
{
    QTest::addColumn<int>("zakladka");
    for (int z : {0, 1, 3, 4})
        QTest::newRow(qPrintable(QStringLiteral("from tab %1").arg(z))) << z;
}

void TestPrzystanki::nieaktualnyDzienPoZakladce()
{
    QFETCH(int, zakladka);
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    f.trzyPrzystankiIObce();
    f.t->SSTab1->setCurrentIndex(zakladka);
    QCOMPARE(f.t->SSTab1->currentIndex(), zakladka);
    KolejnoscFixture::usunIPrzeindeksuj();
    f.t->SSTab1->setCurrentIndex(2);
    f.trzeciWyzejTylkoPrzystanki();
}

void TestPrzystanki::nieaktualnyDzienTaSamaData()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    f.trzyPrzystankiIObce();
    KolejnoscFixture::usunIPrzeindeksuj();
    f.data(f.dD);
    f.trzeciWyzejTylkoPrzystanki();
}

// The day file goes stale while the stop lists are shown: the first move is refused because
// the file was built again, the lists are read again, and the operator's repeat moves the stop.
void TestPrzystanki::nieaktualnyDzienPowtorzenieDziala()
{
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    f.trzyPrzystankiIObce();
    KolejnoscFixture::usunIPrzeindeksuj();
    QTableWidget *g = f.ls().lista(1);
    g->setCurrentCell(2, 1);
    f.ls().Grid_Click(1);
    f.env.host().messages.clear();
    f.ls().Wyzej(1);
    QCOMPARE(f.env.host().messages.size(), 1);
    QVERIFY2(f.env.host().messageTexts().first().contains(
                 QStringLiteral("Baza dnia była nieaktualna i została utworzona ponownie. "
                                "Powtórz zmianę.")),
             qPrintable(f.env.host().messageTexts().first()));
    // The list holds the bookings under their IDs of now.
    QCOMPARE(f.ls().przystanki(1).at(2).id,
             KolejnoscFixture::wgMiejscowosci(QStringLiteral("S3")));
    f.env.host().messages.clear();
    f.trzeciWyzejTylkoPrzystanki();
}

void TestPrzystanki::plikDniaTylkoDlaWlasciciela()
{
    // The day files hold names, phones and amounts unencrypted: no other user may read them.
    const QFile::Permissions inni = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const QString katalog = core::state().KatalogRoboczy;
    QVERIFY(QDir(katalog).removeRecursively());
    f.data(f.dD);
    QVERIFY(core::ConDzien().isOpen());
    const QFileInfo folder(katalog);
    QVERIFY(folder.isDir());
    QCOMPARE(folder.permissions() & inni, QFile::Permissions());
    QVERIFY(folder.permissions().testFlags(QFile::ReadOwner | QFile::WriteOwner |
                                           QFile::ExeOwner));
    const QFileInfo plik(QDir(katalog).filePath(f.D + ".db"));
    QCOMPARE(plik.permissions() & inni, QFile::Permissions());
    QCOMPARE(plik.permissions() & (QFile::ExeOwner | QFile::ExeUser), QFile::Permissions());
    // A part left by a build of another date that never ended goes with the next build; a
    // file of another name in the folder is not the build's.
    QFile resztka(QDir(katalog).filePath(QStringLiteral("2025-02-01.db.part")));
    QVERIFY(resztka.open(QIODevice::WriteOnly));
    resztka.close();
    QFile obcy(QDir(katalog).filePath(QStringLiteral("notatki.db.part")));
    QVERIFY(obcy.open(QIODevice::WriteOnly));
    obcy.close();
    f.data(KolejnoscFixture::dD.addDays(1));
    QVERIFY(!resztka.exists());
    QVERIFY(obcy.exists());
    const QFileInfo drugi(QDir(katalog).filePath(QStringLiteral("2025-03-11.db")));
    QVERIFY(drugi.exists());
    QCOMPARE(drugi.permissions() & inni, QFile::Permissions());
}

void TestPrzystanki::serwerPostgres()
{
    if (!TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server");
    KolejnoscFixture f;
    QVERIFY(f.env.useServerDatabase(QStringLiteral("kolvera_przystanki")));
    core::OpenBaza(0);
    QVERIFY(core::state().WynikOK != 0);
    core::UpgradeBaza();
    core::UstawDomyslne();
    f.env.host().messages.clear();
    f.kr1 = MainWindowFixture::dodajAuto(QStringLiteral("KR 1"), QStringLiteral("A"), 20, 20);
    app::podlaczPodsystemy();
    f.t = std::make_unique<TransportForm>();
    f.t->show();
    QVERIFY(f.t->OpenInne());
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET DniPo=7")));
    QVERIFY(wczytajUstawienia());
    f.t->SSTab1->setCurrentIndex(2);
    const int k = PlanFixture::klient("Łukasz", "Ąę");
    const int a = f.stop(k, f.D, 0, 1, f.kr1, 9);
    const int b = f.stop(k, f.D, 0, 1, f.kr1, nullInt());
    const int c = f.stop(k, f.D, 0, 1, f.kr1, 5);
    f.data(f.dD);
    QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join("|")));
    QCOMPARE(f.ls().przystanki(1).size(), 3);
    QCOMPARE(f.ls().przystanki(1).at(0).id, b);
    QCOMPARE(PlanFixture::komorka(f.ls().lista(1), 2, 1), QStringLiteral("Łukasz Ąę"));
    const QVector<int> ids{b, c, a};
    for (bool dzien : {true, false}) {
        const QVariantList n = KolejnoscFixture::numery("Lp1", ids, dzien);
        QVERIFY(n.at(0).isNull());
        QCOMPARE(n.at(1).toInt(), 2);
        QCOMPARE(n.at(2).toInt(), 3);
    }
    // The last stop one place up.
    QTableWidget *g = f.ls().lista(1);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(2, 1)).center());
    QTest::mouseClick(routes::T3(*f.t)->Image12, Qt::LeftButton);
    QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join("|")));
    for (bool dzien : {true, false}) {
        QCOMPARE(KolejnoscFixture::numery("Lp1", {a}, dzien).at(0).toInt(), 2);
        QCOMPARE(KolejnoscFixture::numery("Lp1", {c}, dzien).at(0).toInt(), 3);
    }
    QCOMPARE(f.ls().przystanki(1).at(f.ls().biezacy(1)).id, a);
}

void TestPrzystanki::zmianaNaInnymStanowisku_data()
{
    // What desk B changes on the server after desk A listed the stops a, b, c (1, 2, 3), what
    // desk A then does (on the row it selects), and the stops desk A lists afterwards.
    QTest::addColumn<QString>("zmiana");
    QTest::addColumn<QString>("polecenie");
    QTest::addColumn<int>("wiersz");
    QTest::addColumn<QString>("kolejnosc");
    QTest::addColumn<bool>("serwer"); // else one database file that both desks open
    QTest::newRow("up over two stops exchanged") << "zamiana" << "wyzej" << 3 << "acb" << true;
    QTest::newRow("down over a stop added") << "nowy" << "nizej" << 2 << "abcd" << true;
    QTest::newRow("1 2 3 over two stops exchanged") << "zamiana" << "123" << 1 << "acb" << true;
    QTest::newRow("1 2 3 over a stop added") << "nowy" << "123" << 1 << "abcd" << true;
    QTest::newRow("up on the map over a stop added") << "nowy" << "mapa" << 3 << "abcd" << true;
    QTest::newRow("file: down over two stops exchanged")
        << "zamiana" << "nizej" << 2 << "acb" << false;
    QTest::newRow("file: 1 2 3 over a stop added") << "nowy" << "123" << 1 << "abcd" << false;
}

// A move or "1 2 3" of desk A over stop numbers desk B changed on the server meanwhile writes
// nothing, lists the stops as the server holds them and says so; the same command then works.
void TestPrzystanki::zmianaNaInnymStanowisku()
{
    QFETCH(QString, zmiana);
    QFETCH(QString, polecenie);
    QFETCH(int, wiersz);
    QFETCH(QString, kolejnosc);
    QFETCH(bool, serwer);
    if (serwer && !TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server");
    KolejnoscFixture f;
    QVERIFY(otworzDlaStanowisk(f, serwer, QStringLiteral("kolvera_przystanki_zmiana")));
    const int k = PlanFixture::klient("Nowak", "Jan");
    QMap<QChar, int> id;
    id['a'] = f.stop(k, f.D, 0, 1, f.kr1, 1);
    id['b'] = f.stop(k, f.D, 0, 1, f.kr1, 2);
    id['c'] = f.stop(k, f.D, 0, 1, f.kr1, 3);
    f.data(f.dD);
    QCOMPARE(f.ls().przystanki(1).size(), 3);
    QTableWidget *g = f.ls().lista(1);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(wiersz - 1, 1)).center());

    QVERIFY(naStanowiskuB(serwer, [&](QSqlDatabase b) {
        if (zmiana == "zamiana")
            return zamienNumery(b, QStringLiteral("Lp1"), {{id['b'], 3}, {id['c'], 2}});
        id['d'] = core::insertRow(b, QStringLiteral("TS_Zgloszenia"),
                                  {"IDP", "Data", "TempKraj", "Co", "Ilosc", "A1", "Lp1"},
                                  {k, f.D, 0, "O", 1, f.kr1, 4});
        return id['d'] > 0;
    }));
    QMap<QChar, QVariant> poZmianie;
    for (auto i = id.cbegin(); i != id.cend(); ++i)
        poZmianie[i.key()] = PlanFixture::glowna("Lp1", i.value());

    const auto wykonaj = [&] {
        if (polecenie == "wyzej")
            QTest::mouseClick(routes::T3(*f.t)->Image12, Qt::LeftButton);
        else if (polecenie == "nizej")
            QTest::mouseClick(routes::T3(*f.t)->Image14, Qt::LeftButton);
        else if (polecenie == "123")
            QTest::mouseClick(routes::T3(*f.t)->XPButton52, Qt::LeftButton);
        else
            QVERIFY(!f.ls().przesunZMapy(1, -1));
    };
    f.env.host().messages.clear();
    wykonaj();
    QCOMPARE(f.env.host().messageTexts(),
             QStringList{QStringLiteral("Kolejność przystanków zmieniono na innym stanowisku. "
                                        "Lista została odświeżona.")});
    // Desk B's numbers stand; desk A's list and day file are the server's now.
    QString lista;
    for (const Przystanek &p : f.ls().przystanki(1))
        lista += id.key(p.id);
    QCOMPARE(lista, kolejnosc);
    for (auto i = id.cbegin(); i != id.cend(); ++i) {
        QCOMPARE(PlanFixture::glowna("Lp1", i.value()), poZmianie[i.key()]);
        QCOMPARE(PlanFixture::dzienna("Lp1", i.value()).toInt(), poZmianie[i.key()].toInt());
    }
    QCOMPARE(g->rowCount(), int(kolejnosc.size()));

    // On the list as it is now the command writes.
    f.env.host().messages.clear();
    if (polecenie == "mapa") {
        QVERIFY(f.ls().przesunZMapy(1, -1));
    } else {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(wiersz - 1, 1)).center());
        wykonaj();
    }
    QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join("|")));
    if (polecenie == "123")
        return;
    // The selected stop and the one beside it exchanged their numbers.
    const int i = wiersz - 1;
    const int j = i + (polecenie == "nizej" ? 1 : -1);
    const QChar x = kolejnosc.at(i);
    const QChar y = kolejnosc.at(j);
    QCOMPARE(PlanFixture::glowna("Lp1", id[x]).toInt(), poZmianie[y].toInt());
    QCOMPARE(PlanFixture::glowna("Lp1", id[y]).toInt(), poZmianie[x].toInt());
}

void TestPrzystanki::pokazanieBierzeZmianyInnegoStanowiska_data()
{
    // The stage whose stops desk B changes after desk A listed the four stages' stops a, b, c
    // (1, 2, 3 each), what it changes, and on which database.
    QTest::addColumn<int>("etap");
    QTest::addColumn<QString>("zmiana");
    QTest::addColumn<bool>("serwer"); // else one database file that both desks open
    for (bool serwer : {false, true}) {
        for (int etap = 1; etap <= 4; ++etap) {
            for (const char *zmiana : {"zamiana", "nowy"})
                QTest::addRow("%s stage %d, %s", serwer ? "server" : "file", etap, zmiana)
                    << etap << QString::fromLatin1(zmiana) << serwer;
        }
    }
}

// The four stop lists, shown again for their vehicle, show what the main database holds for each
// of them: another desk's change of one list's stops or numbers is taken in by that list alone
// (the four are checked against the main database together), with no message.
void TestPrzystanki::pokazanieBierzeZmianyInnegoStanowiska()
{
    QFETCH(int, etap);
    QFETCH(QString, zmiana);
    QFETCH(bool, serwer);
    if (serwer && !TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server");
    KolejnoscFixture f;
    QVERIFY(otworzDlaStanowisk(f, serwer, QStringLiteral("kolvera_przystanki_pokazanie")));
    const int k = PlanFixture::klient("Nowak", "Jan");
    // Stages 1 and 2 on the departure date, 3 and 4 on the vehicle's return date.
    std::array<QMap<QChar, int>, 5> id;
    for (int e = 1; e <= 4; ++e) {
        const QString data = e <= 2 ? f.D : f.R;
        for (int n = 0; n < 3; ++n)
            id[e][QChar('a' + n)] =
                f.stop(k, data, e <= 2 ? 0 : 1, e % 2 == 1 ? 1 : 2, f.kr1, n + 1);
    }
    f.data(f.dD);
    QCOMPARE(pojazdWgId(f.kr1)->dataPowrotu, f.R);
    const auto kolejnosc = [&](int e) {
        QString l;
        for (const Przystanek &p : f.ls().przystanki(e))
            l += id[e].key(p.id);
        return l;
    };
    for (int e = 1; e <= 4; ++e)
        QCOMPARE(kolejnosc(e), QStringLiteral("abc"));

    const QString lp = etap % 2 == 1 ? QStringLiteral("Lp1") : QStringLiteral("Lp2");
    QVERIFY(naStanowiskuB(serwer, [&](QSqlDatabase b) {
        if (zmiana == "zamiana")
            return zamienNumery(b, lp, {{id[etap]['b'], 3}, {id[etap]['c'], 2}});
        const QString s = QString::number(etap % 2 == 1 ? 1 : 2);
        id[etap]['d'] = core::insertRow(
            b, QStringLiteral("TS_Zgloszenia"),
            {"IDP", "Data", "TempKraj", "Co", "Ilosc", "A" + s, "Lp" + s},
            {k, etap <= 2 ? f.D : f.R, etap <= 2 ? 0 : 1, "O", 1, f.kr1, 4});
        return id[etap]['d'] > 0;
    }));

    f.env.host().messages.clear();
    f.wybierzPojazd(1);
    QVERIFY2(f.env.host().messages.isEmpty(), qPrintable(f.env.host().messageTexts().join("|")));
    for (int e = 1; e <= 4; ++e) {
        const QString oczekiwana =
            e != etap ? QStringLiteral("abc") : zmiana == "zamiana" ? QStringLiteral("acb")
                                                                    : QStringLiteral("abcd");
        QCOMPARE(kolejnosc(e), oczekiwana);
        QCOMPARE(f.ls().lista(e)->rowCount(), int(oczekiwana.size()));
    }
    // The day file holds the main database's numbers of the changed list.
    for (auto i = id[etap].cbegin(); i != id[etap].cend(); ++i)
        QCOMPARE(PlanFixture::dzienna(lp, i.value()).toInt(),
                 PlanFixture::glowna(lp, i.value()).toInt());
}

void TestPrzystanki::sprawdzenieEtapowRazem_data()
{
    // The stages whose lists are checked together, and the stage whose numbers the main
    // database changed after the lists were read.
    QTest::addColumn<QList<int>>("etapy");
    QTest::addColumn<int>("zmieniony");
    const QList<int> zestawy[] = {{2, 4}, {1, 3}, {2, 3}, {3, 4}, {4}, {1, 3, 4}, {1, 2, 3, 4}};
    for (const QList<int> &etapy : zestawy) {
        QStringList nazwa;
        for (int e : etapy)
            nazwa << QString::number(e);
        for (int z : etapy)
            QTest::addRow("stages %s, stage %d changed", qPrintable(nazwa.join(' ')), z)
                << etapy << z;
    }
}

// The lists of some stages checked against the main database in one statement: each verdict
// is the one of its own stage, whichever stages are left out, and no other stage gets one.
void TestPrzystanki::sprawdzenieEtapowRazem()
{
    QFETCH(QList<int>, etapy);
    QFETCH(int, zmieniony);
    KolejnoscFixture f;
    QVERIFY(f.otworzKolejnosc());
    const int k = PlanFixture::klient("Nowak", "Jan");
    std::array<QVector<int>, 5> id;
    for (int e = 1; e <= 4; ++e) {
        for (int n = 1; n <= 3; ++n)
            id[e] << f.stop(k, e <= 2 ? f.D : f.R, e <= 2 ? 0 : 1, e % 2 == 1 ? 1 : 2, f.kr1, n);
    }
    f.data(f.dD);
    std::array<QVector<Przystanek>, 5> listy;
    QMap<int, routes::ListaDoSprawdzenia> sprawdzane;
    for (int e : etapy) {
        const mainwindow::WyborPrzystankow w = routes::wyborListy(e, f.kr1, e <= 2 ? f.D : f.R);
        QString blad;
        QVERIFY2(routes::wczytajPrzystanki(w, &listy[e], &blad), qPrintable(blad));
        QCOMPARE(listy[e].size(), 3);
        sprawdzane.insert(e, {w, &listy[e]});
    }
    QVERIFY(zamienNumery(core::ConBaza(), zmieniony % 2 == 1 ? "Lp1" : "Lp2",
                         {{id[zmieniony].at(1), 3}, {id[zmieniony].at(2), 2}}));

    QString blad;
    const std::optional<QMap<int, bool>> zgodne = routes::zgodneZBaza(sprawdzane, &blad);
    QVERIFY2(zgodne.has_value(), qPrintable(blad));
    QCOMPARE(zgodne->keys(), etapy);
    for (int e : etapy)
        QVERIFY2(zgodne->value(e) == (e != zmieniony), qPrintable(QString::number(e)));
}

QTEST_MAIN(TestPrzystanki)
#include "tst_przystanki.moc"
