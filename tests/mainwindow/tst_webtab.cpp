// The web tab: going to an address, the route pages, the favourites and the sponsor step.

#include "MainWindowTestSupport.h"

#include "mainwindow/TransportForm.h"
#include "mainwindow/WebTab.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace mainwindow;

namespace
{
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

QTEST_MAIN(TestWebTab)
#include "tst_webtab.moc"
