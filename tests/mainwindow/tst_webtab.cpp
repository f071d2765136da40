// The web tab: going to an address, the route pages, the favourites and the sponsor step.

#include "MainWindowTestSupport.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "mainwindow/TransportForm.h"
#include "mainwindow/Ulubione.h"
#include "mainwindow/WebTab.h"

#include <QComboBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace mainwindow;

namespace
{
const QString kZajeta =
    QStringLiteral("Baza danych jest zajęta przez inne stanowisko. Spróbuj ponownie później.");

// Desk A's main database: a file, or a fresh database of that name on the PostgreSQL test server.
bool otworz(TestEnvironment &env, bool serwer, const QString &nazwa)
{
    return serwer ? env.openServerDatabase(nazwa) : env.openMainDatabase();
}

// The rows of a test run on both engines.
void obaSilniki()
{
    QTest::addColumn<bool>("serwer"); // else one database file that both desks open
    QTest::newRow("file") << false;
    QTest::newRow("server") << true;
}

// The rows of the address, or of every address when none is given.
int wierszeUlubionych(const QString &adres = QString())
{
    QSqlQuery q(core::ConBaza());
    const bool ok = adres.isEmpty()
                        ? q.exec(QStringLiteral("SELECT COUNT(*) FROM TS_Ulubione"))
                        : (q.prepare(QStringLiteral("SELECT COUNT(*) FROM TS_Ulubione WHERE "
                                                    "Nazwa=?")),
                           q.addBindValue(adres), q.exec());
    return ok && q.next() ? q.value(0).toInt() : -1;
}

QStringList elementy(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}
} // namespace

class TestWebTab : public QObject
{
    Q_OBJECT

private slots:
    void idzDoAdresu();
    void pustyAdresNicNieRobi();
    void stronyTras();
    void dodajUlubione();
    void usunUlubione_data();
    void usunUlubione();
    void usunStroneDomowa();
    void ulubionyDwaStanowiska_data();
    void ulubionyDwaStanowiska();
    void ulubionyInnegoStanowiska_data();
    void ulubionyInnegoStanowiska();
    void ulubioneNaRaz_data();
    void ulubioneNaRaz();
    void ulubionyNaZajetymPliku_data();
    void ulubionyNaZajetymPliku();
    void ulubioneStaregoPliku();
    void krokSponsora();
    void krokSponsoraBezAdresu();
};

namespace
{
// A key as the keyboard delivers it: to the window, which hands it to its focused widget.
void klawisz(QWidget &okno, Qt::Key key)
{
    QTest::keyClick(okno.windowHandle(), key);
}
} // namespace

void TestWebTab::idzDoAdresu()
{
    MainWindowFixture f;
    WebTab t;
    t.show();
    t.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&t));
    QVERIFY(t.RT1->isHidden());
    t.XPText13->setEditText(QStringLiteral("www.przyklad.test"));
    t.XPButton28->click();
    QCOMPARE(f.nawigacje, QStringList{QStringLiteral("www.przyklad.test")});
    QVERIFY(!t.RT1->isHidden());

    // Enter in the address box goes to a typed address; other keys only edit the text.
    t.XPText13->setFocus();
    QTRY_VERIFY(t.XPText13->hasFocus());
    t.XPText13->setEditText(QStringLiteral("a.test"));
    klawisz(t, Qt::Key_B);
    QCOMPARE(t.XPText13->currentText(), QStringLiteral("a.testb"));
    QCOMPARE(f.nawigacje.size(), 1);
    klawisz(t, Qt::Key_Return);
    QCOMPARE(f.nawigacje.last(), QStringLiteral("a.testb"));
    QCOMPARE(f.nawigacje.size(), 2);
    // The keypad's Enter too.
    t.XPText13->setFocus();
    QTRY_VERIFY(t.XPText13->hasFocus());
    klawisz(t, Qt::Key_Enter);
    QCOMPARE(f.nawigacje.size(), 3);

    // Choosing a favourite from the list goes there at once.
    t.ustawUlubione(QStringLiteral("https://home.invalid/"), {QStringLiteral("www.ulubiona.test")});
    t.XPText13->setCurrentIndex(1);
    emit t.XPText13->activated(1);
    QCOMPARE(f.nawigacje.last(), QStringLiteral("www.ulubiona.test"));

    // Enter on a favourite's text opens the page once, though the box also takes the text as
    // a choice from its list; a later choice from the list still opens at once.
    f.nawigacje.clear();
    t.XPText13->setCurrentIndex(0);
    t.XPText13->setEditText(QStringLiteral("www.ulubiona.test"));
    t.XPText13->setFocus();
    QTRY_VERIFY(t.XPText13->hasFocus());
    klawisz(t, Qt::Key_Return);
    QCOMPARE(f.nawigacje, QStringList{QStringLiteral("www.ulubiona.test")});
    t.XPText13->setCurrentIndex(0);
    emit t.XPText13->activated(0);
    QCOMPARE(f.nawigacje.size(), 2);
    // Enter on a text the list does not hold, then a choice from the list: one page each.
    t.XPText13->setEditText(QStringLiteral("inna.test"));
    t.XPText13->setFocus();
    QTRY_VERIFY(t.XPText13->hasFocus());
    klawisz(t, Qt::Key_Return);
    t.XPText13->setCurrentIndex(1);
    emit t.XPText13->activated(1);
    QCOMPARE(f.nawigacje.mid(2), (QStringList{QStringLiteral("inna.test"),
                                              QStringLiteral("www.ulubiona.test")}));

    // Typing a favourite's address and leaving the box opens nothing.
    f.nawigacje.clear();
    QLineEdit inne(&t);
    inne.show();
    t.XPText13->setCurrentIndex(0);
    t.XPText13->lineEdit()->setFocus();
    QTRY_VERIFY(t.XPText13->lineEdit()->hasFocus());
    t.XPText13->setEditText(QStringLiteral("www.ulubiona.test"));
    inne.setFocus();
    QTRY_VERIFY(inne.hasFocus());
    QVERIFY(f.nawigacje.isEmpty());
}

void TestWebTab::pustyAdresNicNieRobi()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    f.env.host().messages.clear();
    WebTab t;
    t.XPText13->setEditText(QString());
    t.XPButton28_Click();
    t.Image42_Click();
    t.Image9_Click();
    QVERIFY(f.nawigacje.isEmpty());
    QVERIFY(t.RT1->isHidden());
    QVERIFY(f.env.host().messages.isEmpty());
    QCOMPARE(f.wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Ulubione")).toInt(), 0);
}

void TestWebTab::stronyTras()
{
    MainWindowFixture f;
    WebTab t;
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    t.ustawStronyTras({QStringLiteral("http://www.a.test/t/A.html"),
                       QStringLiteral("http://www.a.test/t/B.html")});
    QCOMPARE(t.XPCombo1->currentText(), QString());
    // Pick only: typing selects nothing and opens nothing.
    t.XPCombo1->setFocus();
    QTest::keyClicks(t.XPCombo1, QStringLiteral("hB"));
    QCOMPARE(t.XPCombo1->currentText(), QString());
    QVERIFY(f.nawigacje.isEmpty());
    t.XPCombo1->setCurrentIndex(1);
    emit t.XPCombo1->activated(1);
    QCOMPARE(f.nawigacje, QStringList{QStringLiteral("http://www.a.test/t/B.html")});
    QVERIFY(!t.RT1->isHidden());
}

void TestWebTab::dodajUlubione()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    TransportForm w;
    w.Form_Load();
    WebTab *t = w.T9;
    QCOMPARE(elementy(t->XPText13), QStringList{QStringLiteral("https://home.invalid/")});
    f.env.host().messages.clear();

    t->XPText13->setEditText(QStringLiteral("www.zeta.test"));
    t->Image42->click();
    t->XPText13->setEditText(QStringLiteral("www.alfa.test"));
    t->Image42->click();
    // Appended at the end, in the order added.
    QCOMPARE(elementy(t->XPText13),
             (QStringList{QStringLiteral("https://home.invalid/"), QStringLiteral("www.zeta.test"),
                          QStringLiteral("www.alfa.test")}));
    // A duplicate adds nothing.
    t->XPText13->setEditText(QStringLiteral("www.zeta.test"));
    t->Image42->click();
    QCOMPARE(t->XPText13->count(), 3);
    // An apostrophe is stored as typed.
    const QString apostrof = QStringLiteral("http://o'brien.test/a?b='c'");
    t->XPText13->setEditText(apostrof);
    t->Image42->click();
    QCOMPARE(t->XPText13->count(), 4);
    QCOMPARE(f.wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Ulubione WHERE Nazwa=?"), {apostrof})
                 .toInt(),
             1);
    QCOMPARE(f.wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Ulubione")).toInt(), 3);
    QVERIFY(f.env.host().messages.isEmpty());

    // After the next reload they stand in order, after the home page.
    w.OpenInne();
    QCOMPARE(elementy(t->XPText13),
             (QStringList{QStringLiteral("https://home.invalid/"), apostrof,
                          QStringLiteral("www.alfa.test"), QStringLiteral("www.zeta.test")}));
    QCOMPARE(t->XPText13->currentText(), QStringLiteral("https://home.invalid/"));
}

void TestWebTab::usunUlubione_data()
{
    QTest::addColumn<bool>("tak");
    QTest::newRow("TAK") << true;
    QTest::newRow("NIE") << false;
}

void TestWebTab::usunUlubione()
{
    QFETCH(bool, tak);
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    const QString adres = QStringLiteral("http://o'brien.test/");
    QVERIFY(f.wykonaj(QStringLiteral("INSERT INTO TS_Ulubione (Nazwa) VALUES (?)"), {adres}));
    QVERIFY(f.wykonaj(QStringLiteral("INSERT INTO TS_Ulubione (Nazwa) VALUES (?)"),
                      {QStringLiteral("www.b.test")}));
    TransportForm w;
    w.Form_Load();
    WebTab *t = w.T9;
    f.env.host().messages.clear();

    // A text that is not an item of the list: nothing is asked.
    t->XPText13->setEditText(QStringLiteral("www.nie-ma.test"));
    t->Image9->click();
    QVERIFY(f.env.host().messages.isEmpty());

    t->XPText13->setCurrentIndex(1);
    QCOMPARE(t->XPText13->currentText(), adres);
    if (tak)
        f.env.host().answerYes();
    else
        f.env.host().answerNo();
    t->Image9->click();
    QCOMPARE(f.env.host().messageTexts(), QStringList{kPytanieUsunUlubiony});
    QCOMPARE(f.env.host().messages.at(0).alignment, 2);
    QCOMPARE(f.env.host().messages.at(0).icon, 16);
    QVERIFY(f.env.host().messages.at(0).question);
    const int wiersze =
        f.wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Ulubione WHERE Nazwa=?"), {adres})
            .toInt();
    QCOMPARE(wiersze, tak ? 0 : 1);
    QCOMPARE(elementy(t->XPText13).contains(adres), !tak);
    QCOMPARE(f.wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Ulubione")).toInt(), tak ? 1 : 2);
}

void TestWebTab::usunStroneDomowa()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    QVERIFY(f.wykonaj(QStringLiteral("INSERT INTO TS_Ulubione (Nazwa) VALUES (?)"),
                      {QStringLiteral("www.b.test")}));
    TransportForm w;
    w.Form_Load();
    f.env.host().answerYes();
    w.T9->XPText13->setCurrentIndex(0);
    w.T9->Image9_Click();
    // The home page is no stored favourite: no row goes, the item leaves the list until the
    // next reload.
    QCOMPARE(f.wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Ulubione")).toInt(), 1);
    QCOMPARE(elementy(w.T9->XPText13), QStringList{QStringLiteral("www.b.test")});
    w.OpenInne();
    QCOMPARE(w.T9->XPText13->count(), 2);
}

void TestWebTab::krokSponsora()
{
    MainWindowFixture f;
    WebTab t;
    t.wypelnijSponsorow();
    QCOMPARE(t.pozycjaSponsora(), 0);
    QCOMPARE(t.slotSponsora(1), QStringLiteral("https://sponsor.invalid/media/S1.html"));
    QCOMPARE(t.slotSponsora(2), QStringLiteral("https://sponsor.invalid/media/S2.html"));
    QCOMPARE(t.slotSponsora(3), QString());
    t.ustawUlubione(QStringLiteral("https://home.invalid/"), {});
    t.ustawStronyTras({QStringLiteral("http://www.a.test/A.html")});
    t.Timer2_Timer();
    QCOMPARE(t.pozycjaSponsora(), 1);
    QCOMPARE(f.nawigacje, QStringList{t.slotSponsora(1)});
    QVERIFY(!t.RT1->isHidden());
    t.Timer2_Timer();
    QCOMPARE(t.pozycjaSponsora(), 2);
    QCOMPARE(f.nawigacje.last(), t.slotSponsora(2));
    // Slot 3 is empty: back to slot 1.
    t.Timer2_Timer();
    QCOMPARE(t.pozycjaSponsora(), 1);
    // With a route page chosen and an address typed, the step shows nothing.
    t.XPCombo1->setCurrentIndex(0);
    const int ile = f.nawigacje.size();
    t.Timer2_Timer();
    QCOMPARE(f.nawigacje.size(), ile);
    QCOMPARE(t.pozycjaSponsora(), 2);
}

void TestWebTab::krokSponsoraBezAdresu()
{
    MainWindowFixture f;
    core::writeSetting(QStringLiteral("Internet"), QStringLiteral("SerwerSponsorow"), QString());
    WebTab t;
    t.wypelnijSponsorow();
    t.Timer2_Timer();
    QCOMPARE(t.pozycjaSponsora(), 1);
    QVERIFY(f.nawigacje.isEmpty());
    QVERIFY(t.RT1->isHidden());
}

void TestWebTab::ulubionyDwaStanowiska_data()
{
    obaSilniki();
}

// Desk B adds the same address after desk A found no row of it and before desk A adds one.
// Desk B waits a moment only: it gives up while desk A holds the address's turn. One row of
// the address is stored, and the desk that did not store it says so.
void TestWebTab::ulubionyDwaStanowiska()
{
    QFETCH(bool, serwer);
    if (serwer && !TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server (scripts/test starts one)");
    TestEnvironment env;
    QVERIFY(otworz(env, serwer, QStringLiteral("kolvera_ulubione_dwa")));
    const QString adres = QStringLiteral("www.wspolna.test");
    const QString nazwaB = QStringLiteral("stanowisko_b");
    DodanieUlubionego a = DodanieUlubionego::Pusty;
    DodanieUlubionego b = DodanieUlubionego::Pusty;
    core::BladBazy bladB;
    {
        QSqlDatabase db = TestEnvironment::drugieStanowisko(nazwaB);
        QVERIFY(db.isOpen());
        QVERIFY(QSqlQuery(db).exec(serwer ? QStringLiteral("SET lock_timeout = '300ms'")
                                          : QStringLiteral("PRAGMA busy_timeout = 100")));
        bool wB = false;
        ustawChwilePrzedDodaniemUlubionego([&] {
            if (wB)
                return;
            wB = true;
            b = dodajUlubiony(db, adres, &bladB);
        });
        core::BladBazy bladA;
        a = dodajUlubiony(core::ConBaza(), adres, &bladA);
        ustawChwilePrzedDodaniemUlubionego({});
        QVERIFY2(bladA.ok, qPrintable(bladA.opis));
        QVERIFY(wB);
    }
    core::closeConnection(nazwaB);
    qDebug("desk A: %d, desk B: %d (%s)", int(a), int(b), qPrintable(bladB.opis));
    QCOMPARE(wierszeUlubionych(adres), 1);
    QCOMPARE(a, DodanieUlubionego::Dodany);
    QCOMPARE(b, DodanieUlubionego::Blad);
    if (!serwer)
        QCOMPARE(core::tekstBledu(bladB), kZajeta);
}

void TestWebTab::ulubionyInnegoStanowiska_data()
{
    obaSilniki();
}

// Desk B stored an address after desk A read its favourites: adding it at desk A stores no
// second row and lists it at desk A, once, without a word (as a favourite of its own is).
void TestWebTab::ulubionyInnegoStanowiska()
{
    QFETCH(bool, serwer);
    if (serwer && !TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server (scripts/test starts one)");
    MainWindowFixture f;
    QVERIFY(otworz(f.env, serwer, QStringLiteral("kolvera_ulubione_inne")));
    WebTab t;
    const QString dom = QStringLiteral("https://home.invalid/");
    t.ustawUlubione(dom, {});
    const QString adres = QStringLiteral("www.inna.test");
    const QString nazwaB = QStringLiteral("stanowisko_b");
    {
        QSqlDatabase db = TestEnvironment::drugieStanowisko(nazwaB);
        QVERIFY(db.isOpen());
        QCOMPARE(dodajUlubiony(db, adres), DodanieUlubionego::Dodany);
    }
    core::closeConnection(nazwaB);
    f.env.host().messages.clear();
    for (int i = 0; i < 2; ++i) {
        t.XPText13->setEditText(adres);
        t.Image42->click();
        QCOMPARE(elementy(t.XPText13), (QStringList{dom, adres}));
        QCOMPARE(t.XPText13->currentText(), adres);
    }
    QCOMPARE(wierszeUlubionych(adres), 1);
    QVERIFY(f.env.host().messages.isEmpty());
}

void TestWebTab::ulubioneNaRaz_data()
{
    obaSilniki();
}

// Two desks add the same 150 addresses, in the same order, at the same time, each on its own
// connection: one row per address.
void TestWebTab::ulubioneNaRaz()
{
    QFETCH(bool, serwer);
    if (serwer && !TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server (scripts/test starts one)");
    TestEnvironment env;
    QVERIFY(otworz(env, serwer, QStringLiteral("kolvera_ulubione_na_raz")));
    QStringList adresy;
    for (int i = 0; i < 150; ++i)
        adresy << QStringLiteral("www.strona%1.test").arg(i);
    const QString plik = serwer ? QString() : core::ConBaza().databaseName();
    const QString klucz = core::state().BazaZHaslem ? core::hasloBazy() : QString();
    const QString tekstPolaczenia = serwer ? core::serverConnectionText() : QString();
    QAtomicInt gotowe = 0;
    QStringList bledy[2];
    int dodane[2] = {0, 0};
    auto stanowisko = [&](int nr) {
        const QString nazwa = QStringLiteral("na_raz_%1").arg(nr);
        {
            QString e;
            const bool ok = serwer ? core::openOdbc(nazwa, tekstPolaczenia, &e)
                                   : core::openDatabaseFile(nazwa, plik, klucz, false, false, &e);
            gotowe.fetchAndAddOrdered(1);
            while (gotowe.loadAcquire() < 2)
                QThread::yieldCurrentThread();
            if (!ok) {
                bledy[nr] << e;
            } else {
                QSqlDatabase db = QSqlDatabase::database(nazwa, false);
                for (const QString &a : std::as_const(adresy)) {
                    core::BladBazy b;
                    const DodanieUlubionego w = dodajUlubiony(db, a, &b);
                    if (w == DodanieUlubionego::Dodany)
                        ++dodane[nr];
                    else if (w == DodanieUlubionego::Blad)
                        bledy[nr] << b.opis;
                }
            }
        }
        core::closeConnection(nazwa);
    };
    std::unique_ptr<QThread> b(QThread::create(stanowisko, 1));
    b->start();
    stanowisko(0);
    b->wait();
    QVERIFY2(bledy[0].isEmpty() && bledy[1].isEmpty(),
             qPrintable((bledy[0] + bledy[1]).join(QLatin1Char('|'))));
    qDebug("rows: %d; added by desk A %d, by desk B %d", wierszeUlubionych(), dodane[0],
           dodane[1]);
    QCOMPARE(wierszeUlubionych(), int(adresy.size()));
    QCOMPARE(dodane[0] + dodane[1], int(adresy.size()));
}

void TestWebTab::ulubionyNaZajetymPliku_data()
{
    QTest::addColumn<bool>("dodanie"); // else the deletion
    QTest::newRow("add") << true;
    QTest::newRow("delete") << false;
}

// Another desk holds the database file's write lock past the engine's wait: adding or deleting
// a favourite says the file is busy, in the words of every other write, and changes nothing.
void TestWebTab::ulubionyNaZajetymPliku()
{
    QFETCH(bool, dodanie);
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    const QString stary = QStringLiteral("www.stara.test");
    QVERIFY(f.wykonaj(QStringLiteral("INSERT INTO TS_Ulubione (Nazwa) VALUES (?)"), {stary}));
    TransportForm w;
    w.Form_Load();
    WebTab *t = w.T9;
    const QStringList przed = elementy(t->XPText13);
    QVERIFY(QSqlQuery(core::ConBaza()).exec(QStringLiteral("PRAGMA busy_timeout = 100")));
    const QString nazwaB = QStringLiteral("stanowisko_b");
    {
        QSqlDatabase b = TestEnvironment::drugieStanowisko(nazwaB);
        QVERIFY(b.transaction());
        QVERIFY(QSqlQuery(b).exec(QStringLiteral("UPDATE TS_Ustawienia SET DniPo = DniPo")));
        f.env.host().messages.clear();
        if (dodanie) {
            t->XPText13->setEditText(QStringLiteral("www.nowa.test"));
            t->Image42->click();
        } else {
            t->XPText13->setCurrentIndex(1);
            QCOMPARE(t->XPText13->currentText(), stary);
            f.env.host().answerYes();
            t->Image9->click();
        }
        b.rollback();
    }
    core::closeConnection(nazwaB);
    QStringList komunikaty;
    for (const core::MessageRequest &m : std::as_const(f.env.host().messages))
        if (!m.question)
            komunikaty << m.text;
    QCOMPARE(komunikaty, QStringList{kZajeta});
    QCOMPARE(elementy(t->XPText13), przed);
    QCOMPARE(wierszeUlubionych(), 1);
    QCOMPARE(wierszeUlubionych(stary), 1);
}

// A file of an earlier version may hold an address twice (two desks added it at once): the
// list shows it once, and its deletion takes every row of it.
void TestWebTab::ulubioneStaregoPliku()
{
    MainWindowFixture f;
    QVERIFY(f.env.openMainDatabase());
    const QString adres = QStringLiteral("www.dwa-razy.test");
    for (const QString &a : {adres, adres, QStringLiteral("www.raz.test")})
        QVERIFY(f.wykonaj(QStringLiteral("INSERT INTO TS_Ulubione (Nazwa) VALUES (?)"), {a}));
    TransportForm w;
    w.Form_Load();
    WebTab *t = w.T9;
    QCOMPARE(elementy(t->XPText13),
             (QStringList{QStringLiteral("https://home.invalid/"), adres,
                          QStringLiteral("www.raz.test")}));
    t->XPText13->setCurrentIndex(1);
    f.env.host().answerYes();
    t->Image9->click();
    QCOMPARE(wierszeUlubionych(adres), 0);
    QCOMPARE(elementy(t->XPText13),
             (QStringList{QStringLiteral("https://home.invalid/"), QStringLiteral("www.raz.test")}));
}

QTEST_MAIN(TestWebTab)
#include "tst_webtab.moc"
