// The commands on the chosen booking of the first tab as the operator uses them: the
// confirmation with its time, the hand-over to another carrier and its withdrawal, the copy to
// the clipboard; the dialogs answered through the scripted dialog host.

#include "../mainwindow/MainWindowTestSupport.h"
#include "ListyTestSupport.h"

#include "core/CoreState.h"
#include "lists/Listy.h"
#include "lists/Modele.h"
#include "lists/PoleceniaWyjazdu.h"
#include "lists/PotwierdzForm.h"
#include "lists/PrzekazForm.h"
#include "lists/KlienciTab.h"
#include "mainwindow/TransportForm.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace lists;
using listytest::nul;
using mainwindow::TransportForm;

namespace
{

QVariant wartosc(const QString &sql, const QVariantList &v = {})
{
    return MainWindowFixture::wartosc(sql, v);
}

QVariant kolumna(const QString &nazwa, int id)
{
    return wartosc(QStringLiteral("SELECT %1 FROM TS_Zgloszenia WHERE ID = ?").arg(nazwa), {id});
}

QVariant nulInt()
{
    return QVariant(QMetaType(QMetaType::LongLong));
}

// The main window on a database with two clients (one without bookings) and three vehicles;
// the client Nowak has two bookings, the later one chosen.
class Okno
{
public:
    Okno()
    {
        QVERIFY(f.env.openMainDatabase());
        QSqlDatabase db = core::ConBaza();
        nowak = listytest::dodajKlienta(db, "Nowak", "Jan", "+48601000001", nul(), "Kraków");
        listytest::dodajKlienta(db, "Adamski", "Piotr", "+48601000002");
        wx = MainWindowFixture::dodajAuto("WX 1234", "A", 8, 10);
        ab = MainWindowFixture::dodajAuto("AB 999", nul(), 8, 10, 0); // inactive
        MainWindowFixture::dodajAuto("Łódź 1", "B", 8, 10);
        MainWindowFixture::wykonaj("INSERT INTO TS_Auta (Rejestracja, A) VALUES (NULL, 1)");
        pierwsze = dodajZgloszenie("2024-05-01");
        drugie = dodajZgloszenie("2024-06-01");
        podlaczListy(mainwindow::rozszerzenia());
        w = std::make_unique<TransportForm>();
        w->Form_Load();
        l = Listy::z(*w);
        p = PoleceniaWyjazdu::z(*w);
        t1 = lists::T1(*w);
        w->WypGrid1(0); // "A": Adamski first
        wybierzKlienta(1);
        // The start-up's own notices (first run, no map data) are not the commands'.
        f.env.host().messages.clear();
    }
    ~Okno() { w.reset(); }

    int dodajZgloszenie(const QString &data)
    {
        return core::insertRow(
            core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
            {"IDP", "Data", "Co", "Ilosc", "Kraj1", "Miejscowosc1", "Kraj2", "Miejscowosc2", "A1",
             "A2", "Lp1", "Lp2", "Przekaz", "Potwierdz", "Zaplata", "Koszt", "KosztEU", "A"},
            {nowak, data, "O", 2, 1, "Kraków", 2, "Berlin", 5, 6, 3, 4, 0, 0, 0, 200.0, 50.0,
             "C"});
    }
    void wybierzKlienta(int wiersz)
    {
        // Nowak is listed under "N"; Adamski under "A".
        l->XPButton36_Click(wiersz == 1 ? 13 : 0);
        QCOMPARE(l->modelKlientow()->wiersze().value(0).nazwa,
                 wiersz == 1 ? QStringLiteral("Nowak Jan") : QStringLiteral("Adamski Piotr"));
    }
    int wierszDrugiego() const { return l->modelZgloszen()->wierszZgloszenia(drugie); }
    QModelIndex komorka(int kolumna) const
    {
        return t1->Grid2->model()->index(wierszDrugiego(), kolumna);
    }
    bool maPtaszek() const
    {
        return !komorka(6).data(Qt::DecorationRole).value<QPixmap>().isNull();
    }
    QVariant tloLp() const { return komorka(0).data(Qt::BackgroundRole); }

    // The next dialog: the check box, the time, then "Zapisz" (or the key).
    void potwierdz(bool zaznacz, const QString &czas, int klawisz = 0)
    {
        f.env.host().dialogScripts.enqueue([=](QDialog &d) {
            auto &okno = dynamic_cast<PotwierdzForm &>(d);
            okno.XPCheck1->setChecked(zaznacz);
            okno.XPText1->setText(czas);
            if (klawisz)
                QTest::keyClick(okno.XPText1, Qt::Key(klawisz));
            else
                okno.Command1->click();
        });
        p->XPButton49->click();
    }
    void przekaz(const QString &rejestracja)
    {
        f.env.host().dialogScripts.enqueue([=](QDialog &d) {
            auto &okno = dynamic_cast<PrzekazForm &>(d);
            okno.wybierz(rejestracja);
            QCOMPARE(okno.wybrana(), rejestracja);
            okno.Command1->click();
        });
        p->XPButton50->click();
    }

    // What a command on the second booking, deleted by another desk, leaves: the one message
    // naming what was not stored, and the list read again without it.
    void usunieteZgloszenie(const QString &czego)
    {
        QCOMPARE(f.env.host().messageTexts(),
                 QStringList{QStringLiteral("Zgłoszenie nie istnieje - mogło zostać usunięte na "
                                            "innym stanowisku. ") +
                             czego + QStringLiteral(" nie zostało zapisane.")});
        QCOMPARE(l->modelZgloszen()->wierszZgloszenia(drugie), -1);
        QCOMPARE(l->modelZgloszen()->rowCount(), 1);
        QCOMPARE(l->biezaceZgloszenie(), pierwsze);
    }

    MainWindowFixture f;
    std::unique_ptr<TransportForm> w;
    Listy *l = nullptr;
    PoleceniaWyjazdu *p = nullptr;
    lists::KlienciTab *t1 = nullptr;
    int nowak = 0, wx = 0, ab = 0, pierwsze = 0, drugie = 0;
};

// Every control of the dialog lies inside it.
void kontrolkiWOknie(const QDialog &d)
{
    for (const QWidget *w : d.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!w->isWindow())
            QVERIFY2(d.rect().contains(w->geometry()), qPrintable(w->objectName()));
    }
}

// Makes every write of a booking fail, as a locked or broken table would.
void zablokujZapis()
{
    QVERIFY(MainWindowFixture::wykonaj(
        "CREATE TRIGGER blokada BEFORE UPDATE ON TS_Zgloszenia "
        "BEGIN SELECT RAISE(ABORT, 'zapis zablokowany'); END"));
}

} // namespace

class TestPoleceniaWyjazdu : public QObject
{
    Q_OBJECT

private slots:
    void przyciski()
    {
        Okno o;
        QVERIFY(o.p);
        QCOMPARE(o.p->XPButton49->text(), QStringLiteral("&Potwierdź"));
        QCOMPARE(o.p->XPButton49->toolTip(), QStringLiteral("Potwierdź wyjazd"));
        QCOMPARE(o.p->XPButton50->text(), QStringLiteral("   P&rzekaż"));
        QCOMPARE(o.p->XPButton50->toolTip(),
                 QStringLiteral("Przekaż klienta innemu przewoźnikowi"));
        QCOMPARE(o.p->XPButton49->parentWidget(), o.t1->P1);
        QCOMPARE(o.l->biezaceZgloszenie(), o.drugie);
    }

    void potwierdzenie()
    {
        Okno o;
        QVERIFY(!o.maPtaszek());
        o.potwierdz(true, "7.30");
        QCOMPARE(o.f.env.host().dialogRequests, QStringList{"PotwierdzForm"});
        QCOMPARE(kolumna("Potwierdz", o.drugie).toInt(), 1);
        QCOMPARE(kolumna("Godzina", o.drugie).toString(), QStringLiteral("07:30"));
        QCOMPARE(kolumna("Potwierdz", o.pierwsze).toInt(), 0);
        QVERIFY(o.maPtaszek());
        QCOMPARE(o.komorka(7).data().toString(), QStringLiteral("07:30"));
        QCOMPARE(o.l->biezaceZgloszenie(), o.drugie);
        QCOMPARE(core::state().WynikOK, -1);

        // Reopened: the dialog shows what is stored. Unticking keeps the time apart.
        o.f.env.host().dialogScripts.enqueue([](QDialog &d) {
            auto &okno = dynamic_cast<PotwierdzForm &>(d);
            kontrolkiWOknie(d);
            QCOMPARE(okno.Label1->text(), QStringLiteral("Wyjazd o godzinie:"));
            QVERIFY(okno.XPCheck1->isChecked());
            QCOMPARE(okno.XPText1->text(), QStringLiteral("07:30"));
            okno.XPCheck1->setChecked(false);
            okno.XPText1->setText(QStringLiteral("8,15"));
            QTest::keyClick(okno.XPCheck1, Qt::Key_Return);
        });
        o.p->XPButton49->click();
        QCOMPARE(kolumna("Potwierdz", o.drugie).toInt(), 0);
        QCOMPARE(kolumna("Godzina", o.drugie).toString(), QStringLiteral("08:15"));
        QVERIFY(!o.maPtaszek());
        QCOMPARE(o.komorka(7).data().toString(), QStringLiteral("08:15"));

        // An empty time stores Null and empties the cell.
        o.potwierdz(true, "", Qt::Key_Enter);
        QCOMPARE(kolumna("Potwierdz", o.drugie).toInt(), 1);
        QVERIFY(kolumna("Godzina", o.drugie).isNull());
        QCOMPARE(o.komorka(7).data().toString(), QString());
        QVERIFY(o.maPtaszek());
        QVERIFY(o.f.env.host().messages.isEmpty());
    }

    void potwierdzenieOdrzucone_data()
    {
        QTest::addColumn<QString>("czas");
        QTest::addColumn<int>("klawisz");
        QTest::addColumn<QString>("wBoksie");
        QTest::addColumn<bool>("komunikat");
        QTest::newRow("Esc") << "9:00" << int(Qt::Key_Escape) << "9:00" << false;
        QTest::newRow("no separator") << "730" << 0 << "00730" << true;
        QTest::newRow("hour 25 with Enter") << "25.00" << int(Qt::Key_Return) << "25:00" << true;
    }
    void potwierdzenieOdrzucone()
    {
        QFETCH(QString, czas);
        QFETCH(int, klawisz);
        QFETCH(QString, wBoksie);
        QFETCH(bool, komunikat);
        Okno o;
        MainWindowFixture::wykonaj("UPDATE TS_Zgloszenia SET Godzina = '06:00' WHERE ID = ?",
                                   {o.drugie});
        QString wBoksiePo;
        bool otwarty = false;
        o.f.env.host().dialogScripts.enqueue([&](QDialog &d) {
            auto &okno = dynamic_cast<PotwierdzForm &>(d);
            okno.XPCheck1->setChecked(true);
            okno.XPText1->setText(czas);
            if (klawisz)
                QTest::keyClick(okno.XPText1, Qt::Key(klawisz));
            else
                okno.Command1->click();
            wBoksiePo = okno.XPText1->text();
            otwarty = okno.result() != QDialog::Accepted;
        });
        o.p->XPButton49->click();
        QCOMPARE(wBoksiePo, wBoksie);
        QVERIFY(otwarty);
        QCOMPARE(core::state().WynikOK, 0);
        if (komunikat) {
            QCOMPARE(o.f.env.host().messageTexts(),
                     QStringList{QStringLiteral("Niepoprawny CZAS - Popraw!")});
            QCOMPARE(o.f.env.host().messages.first().alignment, 0);
            QCOMPARE(o.f.env.host().messages.first().icon, 16);
        } else {
            QVERIFY(o.f.env.host().messages.isEmpty());
        }
        // Nothing stored, nothing shown.
        QCOMPARE(kolumna("Potwierdz", o.drugie).toInt(), 0);
        QCOMPARE(kolumna("Godzina", o.drugie).toString(), QStringLiteral("06:00"));
        QVERIFY(!o.maPtaszek());
    }

    void przekazanieICofniecie()
    {
        Okno o;
        // Not handed over: the empty choice shows, whatever vehicles the booking has; every
        // vehicle with a designation is offered, inactive ones too.
        QStringList pozycje;
        int wybrana = -1;
        o.f.env.host().dialogScripts.enqueue([&](QDialog &d) {
            auto &okno = dynamic_cast<PrzekazForm &>(d);
            kontrolkiWOknie(d);
            QCOMPARE(okno.windowTitle(), QStringLiteral("Przekazanie wyjazdu"));
            for (int i = 0; i < okno.XPCombo1->count(); ++i)
                pozycje << okno.XPCombo1->itemText(i);
            wybrana = okno.XPCombo1->currentIndex();
            // Typed characters are discarded.
            QTest::keyClicks(okno.XPCombo1, QStringLiteral("W"));
            QCOMPARE(okno.XPCombo1->currentIndex(), 0);
            okno.XPCombo1->setCurrentIndex(pozycje.indexOf(QStringLiteral("WX 1234")));
            okno.Command1->click();
        });
        o.p->XPButton50->click();
        QCOMPARE(o.f.env.host().dialogRequests, QStringList{"PrzekazForm"});
        QCOMPARE(pozycje, (QStringList{"", "AB 999", "Łódź 1", "WX 1234"}));
        QCOMPARE(wybrana, 0);
        // Both legs go to the vehicle; the earlier vehicles' stop numbers mean nothing on its
        // list and go; the group letter stays.
        QCOMPARE(kolumna("Przekaz", o.drugie).toInt(), 1);
        QCOMPARE(kolumna("A1", o.drugie).toInt(), o.wx);
        QCOMPARE(kolumna("A2", o.drugie).toInt(), o.wx);
        QVERIFY(kolumna("Lp1", o.drugie).isNull());
        QVERIFY(kolumna("Lp2", o.drugie).isNull());
        QCOMPARE(kolumna("A", o.drugie).toString(), QStringLiteral("C"));
        QCOMPARE(kolumna("Przekaz", o.pierwsze).toInt(), 0);
        QCOMPARE(o.tloLp().value<QColor>(), QColor(255, 100, 100));
        QCOMPARE(o.l->biezaceZgloszenie(), o.drugie);

        // Handed over to another vehicle: the dialog shows the pick-up vehicle.
        QString pokazana;
        o.f.env.host().dialogScripts.enqueue([&](QDialog &d) {
            auto &okno = dynamic_cast<PrzekazForm &>(d);
            pokazana = okno.wybrana();
            okno.wybierz(QStringLiteral("AB 999"));
            QTest::keyClick(okno.XPCombo1, Qt::Key_Return);
        });
        o.p->XPButton50->click();
        QCOMPARE(pokazana, QStringLiteral("WX 1234"));
        QCOMPARE(kolumna("A1", o.drugie).toInt(), o.ab);
        QCOMPARE(kolumna("A2", o.drugie).toInt(), o.ab);

        // Taken back: both legs unassigned.
        o.przekaz(QString());
        QCOMPARE(kolumna("Przekaz", o.drugie).toInt(), 0);
        QCOMPARE(kolumna("A1", o.drugie).toInt(), 0);
        QCOMPARE(kolumna("A2", o.drugie).toInt(), 0);
        QCOMPARE(kolumna("Lp1", o.drugie), nulInt());
        QCOMPARE(kolumna("Lp2", o.drugie), nulInt());
        QVERIFY(!o.tloLp().isValid());
        QVERIFY(o.f.env.host().messages.isEmpty());
    }

    void pustyWyborBezPrzekazania()
    {
        Okno o;
        o.przekaz(QString());
        QCOMPARE(kolumna("Przekaz", o.drugie).toInt(), 0);
        QCOMPARE(kolumna("A1", o.drugie).toInt(), 5);
        QCOMPARE(kolumna("A2", o.drugie).toInt(), 6);
        QCOMPARE(kolumna("Lp1", o.drugie).toInt(), 3);
        QCOMPARE(kolumna("Lp2", o.drugie).toInt(), 4);
        // Esc on a handed-over booking changes nothing either.
        o.przekaz(QStringLiteral("Łódź 1"));
        o.f.env.host().dialogScripts.enqueue([](QDialog &d) {
            auto &okno = dynamic_cast<PrzekazForm &>(d);
            okno.wybierz(QString());
            QTest::keyClick(okno.XPCombo1, Qt::Key_Escape);
        });
        o.p->XPButton50->click();
        QCOMPARE(kolumna("Przekaz", o.drugie).toInt(), 1);
        QCOMPARE(o.tloLp().value<QColor>(), QColor(255, 100, 100));
    }

    // A booking another desk deleted, before the command or while its dialog was open: the
    // operator is told, nothing is stored and the list shows what the database holds.
    void potwierdzenieUsunietego_data()
    {
        QTest::addColumn<bool>("wTrakcie");
        QTest::newRow("deleted before") << false;
        QTest::newRow("deleted while the dialog is open") << true;
    }
    void potwierdzenieUsunietego()
    {
        QFETCH(bool, wTrakcie);
        Okno o;
        const auto usun = [&] {
            QVERIFY(MainWindowFixture::wykonaj("DELETE FROM TS_Zgloszenia WHERE ID = ?",
                                               {o.drugie}));
        };
        if (!wTrakcie)
            usun();
        o.f.env.host().dialogScripts.enqueue([&](QDialog &d) {
            auto &okno = dynamic_cast<PotwierdzForm &>(d);
            if (wTrakcie)
                usun();
            okno.XPCheck1->setChecked(true);
            okno.XPText1->setText(QStringLiteral("7:30"));
            okno.Command1->click();
        });
        o.p->XPButton49->click();
        o.usunieteZgloszenie(QStringLiteral("Potwierdzenie"));
        QVERIFY(!o.t1->Grid2->isHidden());
        QCOMPARE(wartosc("SELECT COUNT(*) FROM TS_Zgloszenia WHERE Potwierdz <> 0").toInt(), 0);
    }

    // The hand-over of a booking another desk deleted, before the command or while its dialog
    // was open: the operator is told, nothing is stored, no row is painted as handed over and
    // the list shows what the database holds. Deleted before, the dialog does not open at all:
    // the operator is told at once, as the client card tells of a deleted client.
    void przekazanieUsunietego_data()
    {
        QTest::addColumn<bool>("wTrakcie");
        QTest::addColumn<QString>("rejestracja");
        QTest::newRow("deleted before") << false << "WX 1234";
        QTest::newRow("deleted while the dialog is open") << true << "WX 1234";
        QTest::newRow("withdrawn after it was deleted") << true << "";
    }
    void przekazanieUsunietego()
    {
        QFETCH(bool, wTrakcie);
        QFETCH(QString, rejestracja);
        Okno o;
        if (rejestracja.isEmpty())
            o.przekaz(QStringLiteral("WX 1234"));
        const auto usun = [&] {
            QVERIFY(listytest::naInnymStanowisku(
                QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID = ?"), {o.drugie}));
        };
        if (!wTrakcie)
            usun();
        o.f.env.host().dialogScripts.enqueue([&](QDialog &d) {
            auto &okno = dynamic_cast<PrzekazForm &>(d);
            if (wTrakcie)
                usun();
            okno.wybierz(rejestracja);
            okno.Command1->click();
        });
        const qsizetype okienPrzed = o.f.env.host().dialogRequests.size();
        o.p->XPButton50->click();
        QCOMPARE(o.f.env.host().dialogRequests.size() - okienPrzed, wTrakcie ? 1 : 0);
        o.f.env.host().dialogScripts.clear();
        o.usunieteZgloszenie(QStringLiteral("Przekazanie"));
        QVERIFY(!o.t1->Grid2->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
        QCOMPARE(wartosc("SELECT COUNT(*) FROM TS_Zgloszenia WHERE Przekaz <> 0").toInt(), 0);
    }

    void nieudanyZapisZostawiaSiatke()
    {
        Okno o;
        o.potwierdz(true, "10:00");
        QVERIFY(o.maPtaszek());
        zablokujZapis();
        o.potwierdz(false, "11:00");
        QVERIFY(o.f.env.host().messageTexts().value(0).contains(QStringLiteral("Numer błędu")));
        QVERIFY(o.maPtaszek());
        QCOMPARE(o.komorka(7).data().toString(), QStringLiteral("10:00"));
        QCOMPARE(kolumna("Godzina", o.drugie).toString(), QStringLiteral("10:00"));

        o.przekaz(QStringLiteral("WX 1234"));
        QCOMPARE(o.f.env.host().messages.size(), 2);
        QVERIFY(!o.tloLp().isValid());
        QCOMPARE(kolumna("Przekaz", o.drugie).toInt(), 0);
        QCOMPARE(kolumna("A1", o.drugie).toInt(), 5);
    }

    void bezZgloszenia()
    {
        Okno o;
        o.wybierzKlienta(0); // Adamski has no bookings
        QVERIFY(o.t1->Grid2->isHidden());
        QCOMPARE(o.l->biezaceZgloszenie(), 0);
        // The dialogs open empty; accepting them stores nothing.
        bool pusty = false;
        o.f.env.host().dialogScripts.enqueue([&](QDialog &d) {
            auto &okno = dynamic_cast<PotwierdzForm &>(d);
            pusty = !okno.XPCheck1->isChecked() && okno.XPText1->text().isEmpty();
            okno.XPCheck1->setChecked(true);
            okno.Command1->click();
        });
        o.p->XPButton49->click();
        QVERIFY(pusty);
        o.przekaz(QStringLiteral("WX 1234"));
        QCOMPARE(wartosc("SELECT COUNT(*) FROM TS_Zgloszenia WHERE Potwierdz <> 0 "
                         "OR Przekaz <> 0").toInt(), 0);
        // Nothing is copied and nothing claims it was.
        QGuiApplication::clipboard()->setText(QStringLiteral("poprzedni"));
        o.p->Picture7_Click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("poprzedni"));
        QVERIFY(o.f.env.host().messages.isEmpty());
    }

    void kopiaDoSchowka()
    {
        Okno o;
        MainWindowFixture::wykonaj("UPDATE TS_Zgloszenia SET Godzina = '06:45', Uwagi = 'bagaż' "
                                   "WHERE ID = ?",
                                   {o.drugie});
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(o.t1->Picture7, Qt::LeftButton);
        const QString oczekiwany = QStringLiteral(
            "Nowak Jan +48601000001\r\n"
            "Wyjazd w dniu: 2024-06-01 o godzinie: 06:45\r\n"
            "Liczba osób: 2\r\n"
            "\r\n"
            "Wyjazd z: Poland Kraków\r\n"
            "Dojazd do: Germany Berlin\r\n"
            "\r\n"
            "Pobrać kwotę: 200,00 [PLN] lub 50,00 [EU]\r\n"
            "\r\n"
            "Uwagi: bagaż");
        QCOMPARE(QGuiApplication::clipboard()->text(), oczekiwany);
        QCOMPARE(o.f.env.host().messageTexts(),
                 QStringList{QStringLiteral("Wyjazd skopiowany do schowka.")});
        QCOMPARE(o.f.env.host().messages.first().alignment, 2);
        QCOMPARE(o.f.env.host().messages.first().icon, 64);

        // The booking chosen in the grid is the one copied; a missing client leaves his line
        // empty; a booking at home has its foreign amount in złoty.
        MainWindowFixture::wykonaj("UPDATE TS_Zgloszenia SET IDP = 9999, Kraj2 = 1, KosztEU = 200, "
                                   "Uwagi = NULL WHERE ID = ?",
                                   {o.pierwsze});
        o.t1->Grid2->setCurrentIndex(o.t1->Grid2->model()->index(0, 2));
        QCOMPARE(o.l->biezaceZgloszenie(), o.pierwsze);
        o.p->Picture7_Click();
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(
            QStringLiteral("  \r\nWyjazd w dniu: 2024-05-01\r\n")));
        QVERIFY(QGuiApplication::clipboard()->text().endsWith(
            QStringLiteral("Dojazd do: Poland Berlin\r\n\r\n"
                           "Pobrać kwotę: 200,00 [PLN] lub 200,00 [PLN]\r\n")));
        QCOMPARE(o.f.env.host().messages.size(), 2);
    }

    // Another desk added Islandia, paid in GBP, after this desk read its countries, and moved
    // the booking's stop there: the copy reads the countries again and names the currency.
    void kopiaKrajuInnegoStanowiska()
    {
        Okno o;
        const QString nazwa = QStringLiteral("stanowisko_b");
        {
            QSqlDatabase b = TestEnvironment::drugieStanowisko(nazwa);
            QVERIFY(b.isOpen());
            const int islandia =
                core::insertRow(b, QStringLiteral("TS_Kraj"),
                                {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
                                {QStringLiteral("Islandia"), QStringLiteral("GBP")});
            QVERIFY(islandia > 0);
            QSqlQuery q(b);
            QVERIFY(q.prepare(QStringLiteral("UPDATE TS_Zgloszenia SET Kraj2 = ? WHERE ID = ?")));
            q.addBindValue(islandia);
            q.addBindValue(o.drugie);
            QVERIFY(q.exec());
        }
        core::closeConnection(nazwa);
        QGuiApplication::clipboard()->clear();
        o.p->Picture7_Click();
        QVERIFY2(QGuiApplication::clipboard()->text().endsWith(
                     QStringLiteral("Dojazd do: Islandia Berlin\r\n\r\n"
                                    "Pobrać kwotę: 200,00 [PLN] lub 50,00 [GBP]\r\n")),
                 qPrintable(QGuiApplication::clipboard()->text()));
    }
};

QTEST_MAIN(TestPoleceniaWyjazdu)
#include "tst_poleceniawyjazdu.moc"
