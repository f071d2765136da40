// The booking window through the first tab's commands and the window protocol: a new booking of
// the chosen client, saved and listed; its edit; the cancel that refreshes nothing.

#include "../lists/ListyTestSupport.h"
#include "../mainwindow/MainWindowTestSupport.h"

#include "booking/BookingState.h"
#include "booking/ZgloszenieForm.h"
#include "lists/Listy.h"
#include "lists/Modele.h"
#include "lists/Polecenia.h"
#include "lists/KlienciTab.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using mainwindow::TransportForm;

class TestPierwszaZakladka : public QObject
{
    Q_OBJECT

private slots:
    void nowyIPoprawaZListy();
};

// Drives the first tab end to end with one client in one region: a new booking saved and listed,
// its edit written back, then a cancelled booking that leaves the table unchanged.
void TestPierwszaZakladka::nowyIPoprawaZListy()
{
    MainWindowFixture f;
    booking::resetBookingState();
    QVERIFY(f.env.openMainDatabase());
    // The region row carries a price of 100 and an EU price of 25; its returned ID is what the
    // UPDATE below ties the client to.
    const int region = core::insertRow(
        core::ConBaza(), QStringLiteral("TS_Region"),
        {QStringLiteral("IDP"), QStringLiteral("Region"), QStringLiteral("Cena"),
         QStringLiteral("CenaEU")},
        {1, QStringLiteral("Małopolska"), 100, 25});
    const int klient = listytest::dodajKlienta(core::ConBaza(), "Adamczyk", "Ewa", "+48600100200",
                                                listytest::nul(), "Kraków");
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Klienci SET IDK=1, IDR=? WHERE ID=?"),
                                       {region, klient}));
    // Lists and booking are wired before the main window is built, so its Form_Load sees both.
    lists::podlaczListy(mainwindow::rozszerzenia());
    booking::podlaczZgloszenie();
    auto w = std::make_unique<TransportForm>();
    w->Form_Load();
    w->Form_Activate();
    lists::Listy *l = lists::Listy::z(*w);
    lists::Polecenia *p = lists::Polecenia::z(*w);
    QVERIFY(l && p);
    // The client grid is filled and row 0 clicked, so the new booking below is made for this
    // client.
    w->WypGrid1(0);
    lists::T1(*w)->Grid1->setCurrentIndex(l->modelKlientow()->index(0, 1));
    l->Grid1_Click();
    QCOMPARE(l->biezacyKlient(), klient);
    ScriptedDialogHost &h = f.env.host();
    // Earlier messages are dropped, so every later emptiness check covers only the booking steps.
    h.messages.clear();

    // New booking.
    p->XPButton4->click();
    // The host records each edit window it opens; the newest is the booking window, and the main
    // window stays disabled while it is open.
    QVERIFY(!h.editWindows.isEmpty());
    QPointer<booking::ZgloszenieForm> z = qobject_cast<booking::ZgloszenieForm *>(h.editWindows.last());
    QVERIFY(z);
    QCOMPARE(core::state().TrybOkna, QStringLiteral("NowyWyjazd"));
    QVERIFY(!w->isEnabled());
    // One event-loop turn before the labels are read, repeated after each window opens or closes.
    QTest::qWait(1);
    QCOMPARE(z->Label1[0]->text(), QStringLiteral("Adamczyk Ewa"));
    z->Image2->click(); // the home address on the start side
    z->Image3->click(); // and on the stop side
    z->XPText2->setText(QStringLiteral("1.3.2027"));
    z->XPCombo2->setCurrentIndex(0);
    z->XPCombo2_Click();
    z->XPText1->setText(QStringLiteral("2"));
    z->XPCombo7->setCurrentIndex(1);
    // The price field is checked in Polish decimal format once date, region choice, count and
    // option are set.
    QCOMPARE(z->XPText11->text(), QStringLiteral("400,00"));
    QVERIFY2(h.messages.isEmpty(), qPrintable(h.messageTexts().join('|')));
    z->Command1->click();
    QVERIFY2(h.messages.isEmpty(), qPrintable(h.messageTexts().join('|')));
    QTest::qWait(1);
    // The QPointer turning null shows the window was deleted after a save without messages.
    QVERIFY(!z);
    QVERIFY(w->isEnabled());
    QCOMPARE(core::state().TrybOkna, QString());
    QCOMPARE(l->modelZgloszen()->rowCount(), 1);
    const int id = l->modelZgloszen()->wiersze().first().id;
    // The saved row's TempKraj is read back as 1.
    QCOMPARE(MainWindowFixture::wartosc(QStringLiteral("SELECT TempKraj FROM TS_Zgloszenia WHERE ID=?"),
                                        {id})
                 .toInt(),
             1);

    // Its edit.
    lists::T1(*w)->Grid2->setCurrentIndex(l->modelZgloszen()->index(0, 1));
    l->Grid2_Click();
    p->XPButton5->click();
    z = qobject_cast<booking::ZgloszenieForm *>(h.editWindows.last());
    QVERIFY(z);
    QCOMPARE(core::state().TrybOkna, QStringLiteral("PoprawWyjazd"));
    QTest::qWait(1);
    // The date typed as 1.3.2027 returns from the database in ISO form.
    QCOMPARE(z->XPText2->text(), QStringLiteral("2027-03-01"));
    QCOMPARE(z->XPCombo4->currentText(), QStringLiteral("Małopolska"));
    QCOMPARE(z->XPCombo7->currentIndex(), 1);
    QCOMPARE(z->Label1[7]->text(), QStringLiteral("+48600100200"));
    // Image16 is hidden when an existing booking is edited.
    QVERIFY(z->Image16->isHidden());
    z->XPText8->setText(QStringLiteral("Wieliczka"));
    z->Command1->click();
    QVERIFY2(h.messages.isEmpty(), qPrintable(h.messageTexts().join('|')));
    QTest::qWait(1);
    // The edit updates the one row rather than adding another.
    QCOMPARE(l->modelZgloszen()->rowCount(), 1);
    QCOMPARE(MainWindowFixture::wartosc(
                 QStringLiteral("SELECT Miejscowosc2 FROM TS_Zgloszenia WHERE ID=?"), {id})
                 .toString(),
             QStringLiteral("Wieliczka"));

    // Cancel: nothing written, nothing refreshed.
    p->XPButton4->click();
    z = qobject_cast<booking::ZgloszenieForm *>(h.editWindows.last());
    QTest::qWait(1);
    // Command2 cancels; the count of 1 shows nothing was inserted.
    z->Command2->click();
    QTest::qWait(1);
    QVERIFY(w->isEnabled());
    QCOMPARE(MainWindowFixture::wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia")).toInt(),
             1);
    // Edit windows still alive are deleted before the main window is reset.
    for (const QPointer<QWidget> &o : std::as_const(h.editWindows))
        delete o.data();
    w.reset();
}

QTEST_MAIN(TestPierwszaZakladka)
#include "tst_pierwszazakladka.moc"
