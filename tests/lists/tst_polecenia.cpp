// The first tab's commands through the window protocol: a new client through the card into his
// first booking, the cancel, the edit of a client, the deletions behind the options password and
// two questions, the new-booking refusals, and the marks of the print of a day's clients.

#include "../mainwindow/MainWindowTestSupport.h"
#include "ListyTestSupport.h"

#include "booking/KlientForm.h"
#include "booking/ZapisZgloszenia.h"
#include "core/CoreState.h"
#include "core/Defaults.h"
#include "core/HasloForm.h"
#include "core/OknoEdycyjne.h"
#include "lists/Listy.h"
#include "lists/Modele.h"
#include "lists/Polecenia.h"
#include "lists/PoleceniaDane.h"
#include "lists/KlienciTab.h"
#include "mainwindow/MainState.h"
#include "mainwindow/TransportForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <QtTest>

using namespace lists;
using listytest::nul;
using mainwindow::TransportForm;

namespace
{

// Reads one value from the main database through the fixture's helper, binding v to the
// placeholders in order; the checks below use it for COUNT(*) and single-column lookups.
QVariant wartosc(const QString &sql, const QVariantList &v = {})
{
    return MainWindowFixture::wartosc(sql, v);
}

// Inserts one booking for client idp on the given date and returns its ID, which the checks
// compare with the lists' booking IDs.
int dodajZgloszenie(int idp, const QString &data)
{
    // The fixed columns come back in poprawZgloszeniaPrzekazujeWybory: Co "P" gives choice 2 the
    // value 1, Rejon1 7 gives choice 4, Zaplata 2 gives choice 6 and TempKraj 1 gives choice 7.
    return core::insertRow(core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
                           {QStringLiteral("IDP"), QStringLiteral("Data"), QStringLiteral("Co"),
                            QStringLiteral("Ilosc"), QStringLiteral("Miejscowosc1"),
                            QStringLiteral("Kraj1"), QStringLiteral("Rejon1"),
                            QStringLiteral("Zaplata"), QStringLiteral("TempKraj")},
                           {idp, data, QStringLiteral("P"), 1, QStringLiteral("Kraków"), 1, 7,
                            2, 1});
}

// The booking window as the protocol sees it: loaded for a client and a booking by the seam,
// shown by the main window, closed by its save or its cancel.
class FakeZgloszenie : public core::OknoEdycyjne
{
public:
    // The name passed here is what core::state().OknoEdycji reads once the main window has shown
    // this window and the event loop has run.
    FakeZgloszenie() : core::OknoEdycyjne(QStringLiteral("Wyjazd"))
    {
        // Gives the window the same object name as the booking form it takes the place of.
        setObjectName(QStringLiteral("ZgloszenieForm"));
    }
    // Closes the window with nothing written; afterwards the main window is enabled again and the
    // window mode is cleared, as the booking checks expect.
    void zapisz() { zamknijOkno(); }
};

// The main window with the lists and their commands, on the client fixture; the booking
// window is the fake.
class Okno
{
public:
    // serwer: the main database on the PostgreSQL test server, under that name.
    explicit Okno(const QString &haslo = QString(), const QString &serwer = QString())
    {
        // With no server name, the main database is opened locally. Otherwise the named server
        // database is opened, upgraded and given its defaults before anything reads it.
        if (serwer.isEmpty()) {
            QVERIFY(f.env.openMainDatabase());
        } else {
            QVERIFY(f.env.useServerDatabase(serwer));
            core::OpenBaza(0);
            // OpenBaza reports success through WynikOK, not through a return value.
            QVERIFY(core::state().WynikOK != 0);
            core::UpgradeBaza();
            core::UstawDomyslne();
        }
        // The fixture clients are inserted before the lists are connected and the window is
        // loaded, so the first load of the client grid already shows them.
        listytest::dodajKlientow(core::ConBaza());
        // The options password is set only when one is given; usuniecieKlienta uses this to test
        // the prompt.
        if (!haslo.isEmpty())
            QVERIFY(core::ustawHasloOpcji(haslo));
        podlaczListy(mainwindow::rozszerzenia());
        // Replaces the booking-window seam. Each call records its (client, booking) pair in
        // zgloszenia and returns a new FakeZgloszenie. A booking of 0 means a new booking, as in
        // nowyKlientDoPierwszegoWyjazdu.
        mainwindow::rozszerzenia().ZgloszenieForm = [this](mainwindow::OknoGlowne &, int klient,
                                                           int zgloszenie) {
            zgloszenia << qMakePair(klient, zgloszenie);
            wyjazd = new FakeZgloszenie;
            return wyjazd.data();
        };
        // The window is built, loaded and activated before the list and command objects are
        // fetched from it.
        w = std::make_unique<TransportForm>();
        w->Form_Load();
        w->Form_Activate();
        l = Listy::z(*w);
        p = Polecenia::z(*w);
        t1 = lists::T1(*w);
        // Clears the messages shown during loading, so each check sees only those caused by its
        // own clicks.
        f.env.host().messages.clear();
    }
    // Deletes the booking window and every edit window still alive before the main window is
    // destroyed. A QPointer whose widget is already gone yields null, and deleting null does
    // nothing.
    ~Okno()
    {
        delete wyjazd.data();
        for (const QPointer<QWidget> &o : std::as_const(f.env.host().editWindows))
            delete o.data();
        w.reset();
    }

    // Returns the edit window opened last, if it is a client card, or nullptr when no edit window
    // is open.
    booking::KlientForm *karta()
    {
        const auto &okna = f.env.host().editWindows;
        return okna.isEmpty() ? nullptr : qobject_cast<booking::KlientForm *>(okna.last());
    }
    // Reads the name from the client model row under Grid1's current index, or returns an empty
    // string when nothing is selected.
    QString wybranyKlient() const
    {
        const QModelIndex i = t1->Grid1->currentIndex();
        return i.isValid() ? l->modelKlientow()->wiersze().at(i.row()).nazwa : QString();
    }
    // Looks up the client ID by surname. A missing surname yields an invalid QVariant, which toInt
    // turns into 0.
    int idKlienta(const QString &nazwisko) const
    {
        return wartosc(QStringLiteral("SELECT ID FROM TS_Klienci WHERE Nazwisko = ?"), {nazwisko})
            .toInt();
    }
    // Finds the listed row by its displayed name, makes column 1 of that row current, and calls
    // Grid1_Click by hand, because setCurrentIndex alone does not run the click handler.
    void wybierzKlienta(const QString &nazwa)
    {
        const QVector<Klient> &k = l->modelKlientow()->wiersze();
        for (int r = 0; r < k.size(); ++r) {
            if (k.at(r).nazwa == nazwa) {
                t1->Grid1->setCurrentIndex(l->modelKlientow()->index(r, 1));
                l->Grid1_Click();
                return;
            }
        }
        // QFAIL returns only from this helper, so the calling check goes on after recording the
        // failure.
        QFAIL("no such client listed");
    }

    MainWindowFixture f;
    std::unique_ptr<TransportForm> w;
    Listy *l = nullptr;
    Polecenia *p = nullptr;
    lists::KlienciTab *t1 = nullptr;
    // One entry per call of the booking seam, in call order.
    QList<QPair<int, int>> zgloszenia;
    // Held as a QPointer so that the destructor and the checks see null once the window has been
    // deleted.
    QPointer<FakeZgloszenie> wyjazd;
};

// Reads the selection colour from the grid's active palette. The deletion checks expect green
// (0,128,0) at rest and red while a deletion question is shown.
QColor kolorZaznaczenia(QTableView *siatka)
{
    return siatka->palette().color(QPalette::Active, QPalette::Highlight);
}

} // namespace

class TestPolecenia : public QObject
{
    Q_OBJECT

private slots:
    void nowyKlientDoPierwszegoWyjazdu()
    {
        Okno o;
        // The search text is carried into the surname of the new client's card.
        o.t1->XPText1->setText(QStringLiteral("Nowak"));
        o.p->XPButton1->click();
        booking::KlientForm *karta = o.karta();
        QVERIFY(karta);
        QCOMPARE(karta->XPText1->text(), QStringLiteral("Nowak"));
        QCOMPARE(core::state().TrybOkna, QStringLiteral("NowyKlient"));
        // The main window stays disabled for as long as the card is open.
        QVERIFY(!o.w->isEnabled());
        // The edit-window name is set by queued events, so the event loop has to run once before
        // it is checked.
        QTest::qWait(1);
        QCOMPARE(core::state().OknoEdycji, QStringLiteral("Klient"));

        karta->XPText2->setText(QStringLiteral("Jan"));
        karta->XPText4->setText(QStringLiteral("Kraków"));
        karta->XPText7->setText(QStringLiteral("600100200"));
        // Command1 saves the card; when no message follows, the save was accepted.
        karta->Command1->click();
        QVERIFY(o.f.env.host().messages.isEmpty());
        QTest::qWait(1);

        // The list shows the new client selected, and his first booking is being entered.
        const int id = o.idKlienta(QStringLiteral("Nowak"));
        QVERIFY(id > 0);
        QCOMPARE(o.wybranyKlient(), QStringLiteral("Nowak Jan"));
        QCOMPARE(o.l->biezacyKlient(), id);
        // The new client's first booking is opened with booking 0, so it is a new booking for the
        // ID just saved.
        QCOMPARE(o.zgloszenia, (QList<QPair<int, int>>{{id, 0}}));
        QCOMPARE(core::state().WyboryList[2], -1);
        QCOMPARE(core::state().TrybOkna, QStringLiteral("NowyWyjazd"));
        QVERIFY(!o.w->isEnabled());
        QVERIFY(o.wyjazd);
        QTest::qWait(1);
        QCOMPARE(core::state().OknoEdycji, QStringLiteral("Wyjazd"));

        // Closing the booking window, after one pass of the event loop, enables the main window,
        // clears both modes and opens no further booking window.
        o.wyjazd->zapisz();
        QTest::qWait(1);
        QVERIFY(o.w->isEnabled());
        QCOMPARE(core::state().TrybOkna, QString());
        QCOMPARE(core::state().OknoEdycji, QString());
        QCOMPARE(o.zgloszenia.size(), 1);
    }

    // The search text goes into the surname selected: what the operator types replaces it.
    void nowyKlientZastepujeSzukany()
    {
        Okno o;
        o.t1->XPText1->setText(QStringLiteral("K"));
        o.p->XPButton1->click();
        booking::KlientForm *karta = o.karta();
        QVERIFY(karta);
        QTest::qWait(1);
        QCOMPARE(karta->XPText1->text(), QStringLiteral("K"));
        // The whole search text is selected in the surname field, so the keystrokes that follow
        // replace it instead of appending to it.
        QCOMPARE(karta->XPText1->selectedText(), QStringLiteral("K"));
        QTest::keyClicks(karta->XPText1, QStringLiteral("Nowak"));
        QCOMPARE(karta->XPText1->text(), QStringLiteral("Nowak"));
    }

    void anulowanieKartyNicNieOdswieza()
    {
        Okno o;
        // The selection is taken before the card opens, so the cancel can be shown to leave it as
        // it was.
        const QStringList przed = {o.wybranyKlient()};
        o.p->XPButton1->click();
        QVERIFY(o.karta());
        QCOMPARE(o.karta()->XPText1->text(), QString());
        o.karta()->XPText1->setText(QStringLiteral("Nowak"));
        // Command2 cancels the card: no client is written, no booking window opens and the
        // selection is unchanged.
        o.karta()->Command2->click();
        QTest::qWait(1);
        QVERIFY(o.w->isEnabled());
        QCOMPARE(core::state().TrybOkna, QString());
        QVERIFY(o.zgloszenia.isEmpty());
        QCOMPARE(wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Klienci WHERE Nazwisko='Nowak'"))
                     .toInt(),
                 0);
        QCOMPARE(QStringList{o.wybranyKlient()}, przed);
    }

    void nowyKlientWTrybieDnia()
    {
        Okno o;
        // In day mode the new-client command does nothing: no card opens and the window stays
        // enabled.
        o.w->stan.TrybDnia = true;
        o.p->XPButton1->click();
        QVERIFY(!o.karta());
        QVERIFY(o.w->isEnabled());
        QCOMPARE(core::state().TrybOkna, QString());
    }

    void poprawKlientaZachowujeWiersz()
    {
        Okno o;
        // Fills the client grid before a row is picked, so wybierzKlienta can find the row.
        o.w->WypGrid1(0);
        o.wybierzKlienta(QStringLiteral("Ąbecka Anna"));
        const int id = o.idKlienta(QStringLiteral("Ąbecka"));
        o.p->XPButton2->click();
        booking::KlientForm *karta = o.karta();
        QVERIFY(karta);
        QCOMPARE(core::state().TrybOkna, QStringLiteral("PoprawKlient"));
        QTest::qWait(1);
        QCOMPARE(karta->XPText1->text(), QStringLiteral("Ąbecka"));
        QCOMPARE(karta->XPText4->text(), QStringLiteral("Łódź"));
        karta->XPText2->setText(QStringLiteral("Alicja"));
        karta->XPText7->setText(QStringLiteral("222 333 444"));
        // The edited client keeps his ID and his row stays selected under his new first name. An
        // edit opens no booking window.
        karta->Command1->click();
        QVERIFY(o.f.env.host().messages.isEmpty());
        QTest::qWait(1);
        QCOMPARE(o.wybranyKlient(), QStringLiteral("Ąbecka Alicja"));
        QCOMPARE(o.l->biezacyKlient(), id);
        QVERIFY(o.zgloszenia.isEmpty());
        QCOMPARE(core::state().TrybOkna, QString());
        QVERIFY(o.w->isEnabled());
    }

    void usuniecieKlienta_data()
    {
        // Each row sets a password, a prompt entry and a number of "TAK" answers, and states
        // whether the client is deleted and which refusal message, if any, is shown.
        QTest::addColumn<QString>("haslo");  // the options password set, empty: none
        QTest::addColumn<QString>("wpis");   // what is typed at the prompt
        QTest::addColumn<int>("odpowiedzi"); // "TAK" answers before a "NIE"
        QTest::addColumn<bool>("usuniety");
        QTest::addColumn<QString>("odmowa");
        QTest::newRow("no password") << "" << "" << 2 << true << "";
        QTest::newRow("right password") << "tajne" << "tajne" << 2 << true << "";
        QTest::newRow("wrong password") << "tajne" << "Tajne" << 2 << false
                                        << "Nieprawidłowe hasło - brak dostępu do opcji!";
        QTest::newRow("no entry") << "tajne" << "" << 2 << false
                                  << "Nie wprowadzono hasła - brak dostępu do opcji!";
        // With 0 answers the first question gets "NIE"; with 1 answer the second question gets it.
        QTest::newRow("NIE at the first question") << "" << "" << 0 << false << "";
        QTest::newRow("NIE at the second question") << "" << "" << 1 << false << "";
    }
    void usuniecieKlienta()
    {
        QFETCH(QString, haslo);
        QFETCH(QString, wpis);
        QFETCH(int, odpowiedzi);
        QFETCH(bool, usuniety);
        QFETCH(QString, odmowa);
        Okno o(haslo);
        ScriptedDialogHost &h = o.f.env.host();
        o.w->WypGrid1(0);
        o.wybierzKlienta(QStringLiteral("Adamski Jan"));
        const int id = o.idKlienta(QStringLiteral("Adamski"));
        // Two bookings of the deleted client and one of another client (Lis); only the other
        // client's booking must survive the deletion.
        dodajZgloszenie(id, QStringLiteral("2030-01-01"));
        dodajZgloszenie(id, QStringLiteral("2030-01-02"));
        const int inne = dodajZgloszenie(o.idKlienta(QStringLiteral("Lis")), "2030-01-01");
        // The password entry is queued only when a password is set, because the prompt appears
        // only then.
        if (!haslo.isEmpty())
            h.passwordAnswers.enqueue(wpis);
        // The queued answers are read in order: odpowiedzi "TAK" answers, then one "NIE".
        for (int i = 0; i < odpowiedzi; ++i)
            h.answerYes();
        h.answerNo();
        QList<QColor> kolory;
        // Records Grid1's selection colour at each message, to show it is red while a question is
        // shown.
        h.onMessage = [&](const core::MessageRequest &) {
            kolory << kolorZaznaczenia(o.t1->Grid1);
        };
        o.p->XPButton3->click();

        // The password is asked exactly once when it is set, and never when it is not.
        QCOMPARE(h.passwordRequests, haslo.isEmpty() ? 0 : 1);
        const int klienci =
            wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Klienci WHERE ID=?"), {id}).toInt();
        const int jegoZgloszenia =
            wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia WHERE IDP=?"), {id}).toInt();
        QCOMPARE(klienci, usuniety ? 0 : 1);
        QCOMPARE(jegoZgloszenia, usuniety ? 0 : 2);
        QCOMPARE(wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia WHERE ID=?"), {inne})
                     .toInt(),
                 1);
        // Whatever the outcome, the selection colour ends green again.
        QCOMPARE(kolorZaznaczenia(o.t1->Grid1), QColor(0, 128, 0));
        if (!odmowa.isEmpty()) {
            // A refused password shows only its refusal message and asks no question.
            QCOMPARE(h.messageTexts(), QStringList{odmowa});
            return;
        }
        const QStringList pytania = {
            QStringLiteral("Czy usunąć wskazanego klienta ?"),
            QStringLiteral("Program gotowy do usunięcia danych - Kontynuować ?")};
        // Shows how many questions are asked: with odpowiedzi 0, mid(0, 1) keeps only the first
        // question; with 1 or 2, mid(0, 2) keeps both.
        QCOMPARE(h.messageTexts(), pytania.mid(0, qMin(odpowiedzi + 1, 2)));
        // Every colour recorded during a message is red.
        for (const QColor &c : std::as_const(kolory))
            QCOMPARE(c, QColor(255, 0, 0));
        if (usuniety) {
            // After the deletion the list still holds other clients, and the selection has moved
            // off the deleted one.
            QVERIFY(!o.l->modelKlientow()->wiersze().isEmpty());
            QVERIFY(o.wybranyKlient() != QStringLiteral("Adamski Jan"));
            // Once unlocked, the next deletion asks no password.
            h.answerNo();
            o.p->XPButton3->click();
            QCOMPARE(h.passwordRequests, haslo.isEmpty() ? 0 : 1);
        }
    }

    void usuniecieKlientaNieudane()
    {
        Okno o;
        o.w->WypGrid1(0);
        o.wybierzKlienta(QStringLiteral("Adamski Jan"));
        const int id = o.idKlienta(QStringLiteral("Adamski"));
        dodajZgloszenie(id, QStringLiteral("2030-01-01"));
        // The client's own row is refused.
        QVERIFY(MainWindowFixture::wykonaj(QStringLiteral(
            "CREATE TRIGGER odmowa BEFORE DELETE ON TS_Klienci "
            "BEGIN SELECT RAISE(ABORT, 'klient zablokowany'); END")));
        // Two "TAK" answers carry the deletion past both questions to the failing statement.
        o.f.env.host().answerYes();
        o.f.env.host().answerYes();
        o.p->XPButton3->click();
        const QStringList teksty = o.f.env.host().messageTexts();
        // Three messages: the two questions, then the error, which gives an error number and a
        // description carrying the trigger's text.
        QCOMPARE(teksty.size(), 3);
        QVERIFY2(teksty.last().startsWith(QStringLiteral("Numer błędu: ")), qPrintable(teksty.last()));
        QVERIFY(teksty.last().contains(QStringLiteral("Opis błędu: ")));
        QVERIFY(teksty.last().contains(QStringLiteral("klient zablokowany")));
        // Nothing was deleted: the bookings came back with the refused client.
        QCOMPARE(wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia WHERE IDP=?"), {id})
                     .toInt(),
                 1);
        QCOMPARE(wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Klienci WHERE ID=?"), {id}).toInt(),
                 1);
        // The failed deletion leaves the same client selected and the selection colour green.
        QCOMPARE(o.wybranyKlient(), QStringLiteral("Adamski Jan"));
        QCOMPARE(kolorZaznaczenia(o.t1->Grid1), QColor(0, 128, 0));
    }

    // Two desks on one server: one deletes a client while the other saves a booking for him.
    // The deletion is held after its first statement (a test trigger waits for a lock the test
    // holds) while the save runs, so that the save falls between the deletion's statements. The
    // save fails with its message, and no booking is left without its client.
    void usuniecieKlientaPodczasZapisuNaSerwerze()
    {
        // Needs the PostgreSQL test server; without it the case is skipped.
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        TestEnvironment env;
        QVERIFY(env.useServerDatabase(QStringLiteral("kolvera_lists_usuniecie")));
        core::OpenBaza(0);
        core::UpgradeBaza();
        QVERIFY(core::ConBaza().isOpen());
        const int id = core::insertRow(core::ConBaza(), QStringLiteral("TS_Klienci"),
                                       {QStringLiteral("Nazwisko")}, {QStringLiteral("Adamski")});
        // One client with one booking: the deletion has to remove both, and the save adds a second
        // booking for him.
        QVERIFY(id > 0 && dodajZgloszenie(id, QStringLiteral("2030-01-01")) > 0);
        // The trigger runs after the deletion's statement on TS_Zgloszenia and takes a shared lock
        // on key 5005. The test's own connection holds the exclusive session lock on that key, so
        // the deletion stops there until the lock is released.
        const QStringList przygotowanie = {
            QStringLiteral("CREATE FUNCTION czekaj() RETURNS trigger AS $$ BEGIN PERFORM "
                           "pg_advisory_xact_lock_shared(5005); RETURN NULL; END $$ "
                           "LANGUAGE plpgsql"),
            QStringLiteral("CREATE TRIGGER czekaj AFTER DELETE ON TS_Zgloszenia FOR EACH "
                           "STATEMENT EXECUTE FUNCTION czekaj()"),
            QStringLiteral("SELECT pg_advisory_lock(5005)")};
        for (const QString &sql : przygotowanie)
            QVERIFY2(MainWindowFixture::wykonaj(sql), qPrintable(sql));
        // How many sessions wait for a lock (the deletion for the test's, the save for the
        // deletion's).
        const auto czekajace = [] {
            return wartosc(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE "
                                          "wait_event_type='Lock' AND datname=current_database()"))
                .toInt();
        };

        // Each thread opens its own named connection from this text, because a QSqlDatabase
        // connection is used only within the thread that opened it.
        const QString polaczenie = core::serverConnectionText();
        core::BladBazy usuniecie;
        core::BladBazy zapis;
        // Desk A opens its connection, with any open error written into usuniecie.opis, deletes
        // the client and closes the connection.
        QThread *biurkoA = QThread::create([&] {
            const QString nazwa = QStringLiteral("kolvera_usuwa");
            core::openOdbc(nazwa, polaczenie, &usuniecie.opis);
            usuniecie = usunKlienta(QSqlDatabase::database(nazwa, false), id);
            core::closeConnection(nazwa);
        });
        // Desk B saves one booking row of type "O" for the same client, over its own connection.
        QThread *biurkoB = QThread::create([&] {
            const QString nazwa = QStringLiteral("kolvera_zapisuje");
            core::openOdbc(nazwa, polaczenie, &zapis.opis);
            booking::ZapisWierszy z;
            z.idKlienta = id;
            z.literaBazy = QStringLiteral("A");
            z.dzis = QStringLiteral("2029-12-20");
            z.kolumny = {{QStringLiteral("Co"), QStringLiteral("O")},
                         {QStringLiteral("Data"), QStringLiteral("2030-01-02")}};
            zapis = booking::zapiszZgloszenia(QSqlDatabase::database(nazwa, false), z);
            core::closeConnection(nazwa);
        });
        biurkoA->start();
        // Desk B is started only once the deletion is blocked, so that the save falls between the
        // deletion's statements.
        QTRY_COMPARE_WITH_TIMEOUT(czekajace(), 1, 20000);
        biurkoB->start();
        // The save either ends or waits for the deletion.
        QTRY_VERIFY_WITH_TIMEOUT(biurkoB->isFinished() || czekajace() == 2, 20000);
        QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("SELECT pg_advisory_unlock(5005)")));
        // Both threads are joined before their results are read and before the QThread objects are
        // deleted.
        QVERIFY(biurkoA->wait(20000) && biurkoB->wait(20000));
        delete biurkoA;
        delete biurkoB;

        // The deletion succeeds, the save fails with "Klient nie istnieje", and both tables end
        // empty, so no booking is left without its client.
        QVERIFY2(usuniecie.ok, qPrintable(usuniecie.opis));
        QVERIFY(!zapis.ok);
        QVERIFY2(zapis.opis.startsWith(QStringLiteral("Klient nie istnieje")), qPrintable(zapis.opis));
        QCOMPARE(wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia")).toInt(), 0);
        QCOMPARE(wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Klienci")).toInt(), 0);
    }

    void usuniecieZgloszenia()
    {
        Okno o;
        const int id = o.idKlienta(QStringLiteral("Adamski"));
        const int a = dodajZgloszenie(id, QStringLiteral("2030-01-01"));
        const int b = dodajZgloszenie(id, QStringLiteral("2030-01-02"));
        const int c = dodajZgloszenie(id, QStringLiteral("2030-01-03"));
        o.w->WypGrid1(0);
        o.wybierzKlienta(QStringLiteral("Adamski Jan"));
        // The middle booking.
        o.t1->Grid2->setCurrentIndex(o.l->modelZgloszen()->index(1, 1));
        o.l->Grid2_Click();
        QCOMPARE(o.l->biezaceZgloszenie(), b);
        o.f.env.host().answerYes();
        o.f.env.host().answerYes();
        // XPButton6 deletes the selected booking after the same two questions. Bookings a and c
        // remain in order, and the selection colour ends green.
        o.p->XPButton6->click();
        QCOMPARE(o.f.env.host().messageTexts(),
                 (QStringList{QStringLiteral("Czy usunąć wskazany wyjazd ?"),
                              QStringLiteral("Program gotowy do usunięcia danych - Kontynuować ?")}));
        QList<int> ids;
        for (const Zgloszenie &z : o.l->modelZgloszen()->wiersze())
            ids << z.id;
        QCOMPARE(ids, (QList<int>{a, c}));
        QCOMPARE(kolorZaznaczenia(o.t1->Grid2), QColor(0, 128, 0));
    }

    void poprawZgloszeniaPrzekazujeWybory()
    {
        Okno o;
        const int id = o.idKlienta(QStringLiteral("Adamski"));
        const int z = dodajZgloszenie(id, QStringLiteral("2030-01-01"));
        o.w->WypGrid1(0);
        o.wybierzKlienta(QStringLiteral("Adamski Jan"));
        // XPButton5 opens the client's only booking for editing and passes the choices read from
        // its columns into WyboryList.
        o.p->XPButton5->click();
        QCOMPARE(o.zgloszenia, (QList<QPair<int, int>>{{id, z}}));
        QCOMPARE(core::state().TrybOkna, QStringLiteral("PoprawWyjazd"));
        const auto &w = core::state().WyboryList;
        QCOMPARE(w[2], 1); // parcels
        QCOMPARE(w[4], 7);
        QCOMPARE(w[6], 2);
        QCOMPARE(w[7], 1);
        o.wyjazd->zapisz();
        QTest::qWait(1);
        QCOMPARE(core::state().TrybOkna, QString());
    }

    void nowyWyjazdOdmowy()
    {
        Okno o;
        // Fewer than two countries.
        mainwindow::mainState().RsKraje.resize(1);
        o.w->WypGrid1(0);
        o.p->XPButton4->click();
        QCOMPARE(o.f.env.host().messageTexts(),
                 QStringList{QStringLiteral("Lista KRAJÓW jest niekompletna.\rPrzed dodaniem "
                                            "wyjazdu zdefiniuj listę krajów - Przerywam!")});
        QVERIFY(o.zgloszenia.isEmpty());
        QCOMPARE(core::state().TrybOkna, QString());

        // No client listed.
        o.f.env.host().messages.clear();
        // With Grid1 hidden, the command refuses as though no client were listed.
        o.t1->Grid1->hide();
        o.p->XPButton4->click();
        QCOMPARE(o.f.env.host().messageTexts(),
                 QStringList{QStringLiteral("Przed dodaniem wyjazdu, zdefiniuj klienta - "
                                            "Przerywam!")});
        o.f.env.host().messages.clear();
        // In day mode the command returns without any message and opens no booking window.
        o.w->stan.TrybDnia = true;
        o.p->XPButton4->click();
        QVERIFY(o.f.env.host().messages.isEmpty());
        QVERIFY(o.zgloszenia.isEmpty());
    }

    void wydrukiCzekajaNaDrukowanie()
    {
        Okno o;
        // Both print buttons start disabled.
        QVERIFY(!o.l->XPButton10->isEnabled());
        QVERIFY(!o.l->XPButton29->isEnabled());
    }

    void oznaczenieOstatnichZgloszen()
    {
        // Uses its own fixture with no main window: the marks are set by calling
        // oznaczOstatnieZgloszenia directly.
        MainWindowFixture f;
        QVERIFY(f.env.openMainDatabase());
        QSqlDatabase db = core::ConBaza();
        const int a = listytest::dodajKlienta(db, "A", "a");
        const int b = listytest::dodajKlienta(db, "B", "b");
        // Client C has no booking. The booking "stary" belongs to an ID no client has (bez + 100).
        const int bez = listytest::dodajKlienta(db, "C", "c");
        const int a1 = dodajZgloszenie(a, "2030-01-01");
        const int a2 = dodajZgloszenie(a, "2030-01-05");
        const int b1 = dodajZgloszenie(b, "2030-01-02");
        const int stary = dodajZgloszenie(bez + 100, "2030-01-03");
        // IDTemp 5 on a1 and stary stands for marks set by another desk's print.
        QVERIFY(MainWindowFixture::wykonaj(
            QStringLiteral("UPDATE TS_Zgloszenia SET IDTemp=5 WHERE ID IN (?, ?)"), {a1, stary}));
        Znaczniki znaczniki;
        // The clients are passed as b, bez, a. Only a's latest booking (a2, on 2030-01-05) and b1
        // are marked, with numbers above the table's highest mark of 5, taken in client-ID order:
        // a2 gets 6 and b1 gets 7.
        QVERIFY(oznaczOstatnieZgloszenia(db, {b, bez, a}, znaczniki).ok);
        auto znak = [](int id) {
            return wartosc(QStringLiteral("SELECT IDTemp FROM TS_Zgloszenia WHERE ID=?"), {id})
                .toInt();
        };
        // The marks follow the clients' IDs, above every mark the table held; the marks of
        // before are another desk's and stay.
        QCOMPARE(znak(a2), 6);
        QCOMPARE(znak(b1), 7);
        QCOMPARE(znaczniki.od, 6);
        QCOMPARE(znaczniki.do_, 7);
        QCOMPARE(znak(a1), 5);
        QCOMPARE(znak(stary), 5);
        // The desk's next print clears its own marks of before, and only those.
        QVERIFY(oznaczOstatnieZgloszenia(db, {b}, znaczniki).ok);
        QCOMPARE(znak(a2), 0);
        QCOMPARE(znak(b1), 6);
        QCOMPARE(znak(a1), 5);
        QCOMPARE(znaczniki.od, 6);
        QCOMPARE(znaczniki.do_, 6);
    }

    void znacznikiStanowisk_data()
    {
        QTest::addColumn<bool>("serwer"); // else one database file that both desks open
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }
    // Desk B marks the latest booking of a client it entered, between desk A's prints of its
    // listed clients: each desk's marked list holds its own bookings, and neither print clears
    // the other's marks.
    void znacznikiStanowisk()
    {
        QFETCH(bool, serwer);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no PostgreSQL test server");
        // The same scenario runs on a shared database file and on the server database.
        Okno o(QString(), serwer ? QStringLiteral("kolvera_znaczniki_stanowisk") : QString());
        // Two clients of desk A's list, each with a booking.
        const QVector<Klient> &klienci = o.l->modelKlientow()->wiersze();
        QVERIFY(klienci.size() >= 2);
        // The two listed clients are ordered by ID, because A's printed list is expected in the
        // order zA1 then zA2.
        const int pierwszy = qMin(klienci.at(0).id, klienci.at(1).id);
        const int drugi = qMax(klienci.at(0).id, klienci.at(1).id);
        const int zA1 = dodajZgloszenie(pierwszy, "2030-01-01");
        const int zA2 = dodajZgloszenie(drugi, "2030-01-02");
        QVector<int> wydrukowane;
        // Replaces the print seam: each print records the IDs in the booking list at that moment,
        // in place of printing.
        mainwindow::rozszerzenia().DrukListaWyjazd = [&](mainwindow::OknoGlowne &) {
            wydrukowane.clear();
            for (const Zgloszenie &z : o.l->modelZgloszen()->wiersze())
                wydrukowane << z.id;
        };
        const QString nazwa = QStringLiteral("stanowisko_b");
        int klientB = 0, zgloszenieB = 0;
        // Desk B opens its own connection. Its first call adds a client and a booking, and each
        // call marks that client's latest booking and closes the connection.
        auto drukB = [&] {
            QSqlDatabase b = TestEnvironment::drugieStanowisko(nazwa);
            if (!klientB) {
                klientB = listytest::dodajKlienta(b, "Nowy", "Jan");
                zgloszenieB = core::insertRow(b, QStringLiteral("TS_Zgloszenia"),
                                              {QStringLiteral("IDP"), QStringLiteral("Data")},
                                              {klientB, QStringLiteral("2030-01-03")});
            }
            const bool ok = oznaczOstatnieZgloszenia(b, {klientB}).ok;
            core::closeConnection(nazwa);
            return ok;
        };
        auto znakB = [&] {
            return wartosc(QStringLiteral("SELECT IDTemp FROM TS_Zgloszenia WHERE ID=?"),
                           {zgloszenieB})
                .toInt();
        };
        QVERIFY(drukB());
        QVERIFY(zgloszenieB > 0);
        // Desk A prints its listed clients. Its printed list holds zA1 and zA2 but not B's
        // booking, and B's mark survives A's print.
        o.p->XPButton29_Click();
        QCOMPARE(wydrukowane, (QVector<int>{zA1, zA2}));
        QVERIFY(znakB() > 0);
        // B prints again; A's list read again still holds A's bookings alone.
        QVERIFY(drukB());
        // Reads A's booking list again after B's second print, so that the list can be checked
        // apart from A's print.
        o.l->WypGrid2(2);
        QVector<int> lista;
        for (const Zgloszenie &z : o.l->modelZgloszen()->wiersze())
            lista << z.id;
        QCOMPARE(lista, (QVector<int>{zA1, zA2}));
        o.p->XPButton29_Click();
        QCOMPARE(wydrukowane, (QVector<int>{zA1, zA2}));
        QVERIFY(znakB() > 0);
    }
};

QTEST_MAIN(TestPolecenia)
#include "tst_polecenia.moc"
