// The first tab as the operator uses it: the client list, its letters, filters and searches, the
// client choice with his bookings, the day list with its clients and its order, the notes and
// remarks boxes.

#include "../mainwindow/MainWindowTestSupport.h"
#include "ListyTestSupport.h"

#include "core/CoreState.h"
#include "core/SiatkaCzytelna.h"
#include "core/Twips.h"
#include "lists/Filtry.h"
#include "lists/Listy.h"
#include "lists/Modele.h"
#include "lists/KlienciTab.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/MainState.h"
#include "mainwindow/TransportForm.h"
#include "mainwindow/Uklad.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QHelpEvent>
#include <QStandardItemModel>
#include <QToolTip>
#include <QStyleOptionHeader>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace lists;
using listytest::nul;
using mainwindow::TransportForm;

namespace
{

int dodajZgloszenie(int idp, const QString &data, const QVariant &lpz,
                    const QVariant &uwagi = nul(), const QString &co = QStringLiteral("O"))
{
    return core::insertRow(core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
                           {QStringLiteral("IDP"), QStringLiteral("Data"), QStringLiteral("LpZ"),
                            QStringLiteral("Uwagi"), QStringLiteral("Co"), QStringLiteral("Ilosc"),
                            QStringLiteral("Miejscowosc1"), QStringLiteral("Kraj1")},
                           {idp, data, lpz, uwagi, co, 1, QStringLiteral("Kraków"), 1});
}

// Types text key by key, Polish letters included.
void wpisz(QWidget *pole, const QString &tekst)
{
    for (const QChar c : tekst)
        QTest::sendKeyEvent(QTest::Click, pole, Qt::Key_A, QString(c), Qt::NoModifier);
}

QVariant wartosc(const QString &sql, const QVariantList &v = {})
{
    return MainWindowFixture::wartosc(sql, v);
}

// The main window with the lists built in, on a database holding the client fixture.
class Okno
{
public:
    Okno()
    {
        QVERIFY(f.env.openMainDatabase());
        listytest::dodajKlientow(core::ConBaza());
        podlaczListy(mainwindow::rozszerzenia());
        w = std::make_unique<TransportForm>();
        w->Form_Load();
        l = Listy::z(*w);
        t1 = lists::T1(*w);
    }
    ~Okno() { w.reset(); }

    QStringList nazwy() const
    {
        QStringList out;
        for (const Klient &k : l->modelKlientow()->wiersze())
            out << k.nazwa;
        return out;
    }
    QString wybranyKlient() const
    {
        const QModelIndex i = t1->Grid1->currentIndex();
        return i.isValid() ? l->modelKlientow()->wiersze().at(i.row()).nazwa : QString();
    }
    int idKlienta(const QString &nazwa) const
    {
        return wartosc(QStringLiteral("SELECT ID FROM TS_Klienci WHERE Nazwisko = ?"), {nazwa})
            .toInt();
    }
    int wcisniety() const
    {
        int ile = 0, ktory = -1;
        for (auto it = l->XPButton36.cbegin(); it != l->XPButton36.cend(); ++it) {
            if (it.value()->isChecked()) {
                ++ile;
                ktory = it.key();
            }
        }
        return ile == 1 ? ktory : -2;
    }
    void wybierzDzien(const QString &data)
    {
        f.env.host().dateAnswers.enqueue({true, QDate::fromString(data, Qt::ISODate)});
        l->Image27_Click();
    }
    QList<int> idZgloszen() const
    {
        QList<int> out;
        for (const Zgloszenie &z : l->modelZgloszen()->wiersze())
            out << z.id;
        return out;
    }

    MainWindowFixture f;
    std::unique_ptr<TransportForm> w;
    Listy *l = nullptr;
    lists::KlienciTab *t1 = nullptr;
};

} // namespace

class TestListy : public QObject
{
    Q_OBJECT

private slots:
    // The side panel's rows move closer only in a panel lower than its last row needs, and
    // never closer than the lowest scale.
    void skalaPanelu_data()
    {
        QTest::addColumn<double>("wysokosc");
        QTest::addColumn<double>("skala");
        QTest::newRow("as designed") << 10650.0 << 1.0;
        QTest::newRow("higher") << 14000.0 << 1.0;
        QTest::newRow("last row just fits") << lists::WysokoscPaneluBocznego << 1.0;
        QTest::newRow("1280 x 800") << 9517.5 << 0.9;
        QTest::newRow("lowest") << 8460.0 << 0.8;
        QTest::newRow("lower still") << 5000.0 << 0.8;
    }
    void skalaPanelu()
    {
        QFETCH(double, wysokosc);
        QFETCH(double, skala);
        QCOMPARE(lists::skalaPanelu(wysokosc), skala);
    }

    void startLitera()
    {
        Okno o;
        QVERIFY(o.l);
        QCOMPARE(o.wcisniety(), 0);
        o.w->WypGrid1(0);
        QCOMPARE(o.nazwy(), (QStringList{"Adamski Jan", "Ąbecka Anna"}));
        QVERIFY(!o.t1->Grid1->isHidden());
        QCOMPARE(o.t1->Grid1->model()->headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("Nazwisko i Imię"));
        QCOMPARE(o.t1->Grid1->model()->index(0, 6).data().toString(),
                 QString::number(o.idKlienta("Adamski")));
        QVERIFY(o.t1->Grid1->isColumnHidden(6));
        // The first row, remembered at 1, is selected and its client is current.
        QCOMPARE(o.wybranyKlient(), QStringLiteral("Adamski Jan"));
        QCOMPARE(o.l->biezacyKlient(), o.idKlienta("Adamski"));
        QAbstractItemModelTester tester(o.l->modelKlientow());
        o.w->WypGrid1(0);
    }

    void oznaczenieObcych()
    {
        Okno o;
        listytest::dodajKlienta(core::ConBaza(), "Bartek", "B", nul(), nul(), nul(), nul(), "15B");
        listytest::dodajKlienta(core::ConBaza(), "Bęc", "C", nul(), nul(), nul(), nul(), "15A", 2);
        o.l->XPButton36_Click(1);
        const QAbstractItemModel *m = o.t1->Grid1->model();
        QCOMPARE(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
        QVERIFY(!m->index(1, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(m->index(0, 1).data(Qt::DecorationRole).isNull());
        QVERIFY(!m->index(1, 1).data(Qt::DecorationRole).value<QPixmap>().isNull());
    }

    // A letter list longer than the rows on screen: every row shows its own cells (phone, place,
    // category, status, red mark) wherever it stands, the phone search finds a client far down
    // the list, and a client deleted meanwhile by another desk keeps his listed name.
    void dlugaLista()
    {
        Okno o;
        QSqlDatabase db = core::ConBaza();
        const int ile = 700;
        {
            core::Transaction tx(db);
            for (int i = 0; i < ile; ++i)
                listytest::dodajKlienta(db, QStringLiteral("Bąk%1").arg(i, 3, 10, QLatin1Char('0')),
                                        "Jan", QStringLiteral("+48%1").arg(1000 + i), nul(),
                                        QStringLiteral("Miasto%1").arg(i), QStringLiteral("K%1").arg(i),
                                        i % 2 ? "1A" : "1B", i % 3, QStringLiteral("%1").arg(i));
            QVERIFY(tx.commit());
        }
        o.l->XPButton36_Click(1);
        const QAbstractItemModel *m = o.t1->Grid1->model();
        QCOMPARE(m->rowCount(), ile);
        const int blok = int(kBlokKlientow);
        for (const int r : {0, blok - 1, blok, 2 * blok - 1, 600, ile - 1}) {
            QCOMPARE(m->index(r, 2).data().toString(),
                     QStringLiteral("Bąk%1 Jan").arg(r, 3, 10, QLatin1Char('0')));
            QCOMPARE(m->index(r, 3).data().toString(), QStringLiteral("+48%1").arg(1000 + r));
            QCOMPARE(m->index(r, 4).data().toString(), QStringLiteral("%1 Miasto%1").arg(r));
            QCOMPARE(m->index(r, 5).data().toString(), QStringLiteral("K%1").arg(r));
            QCOMPARE(m->index(r, 0).data(Qt::BackgroundRole).isValid(), r % 2 == 0);
            QCOMPARE(m->index(r, 1).data(Qt::DecorationRole).isNull(), r % 3 == 0);
        }
        o.l->FindTelefon(QStringLiteral("+481650"));
        QCOMPARE(o.wybranyKlient(), QStringLiteral("Bąk650 Jan"));

        // Deleted after the list was read: the name stays, the other cells are empty.
        o.l->XPButton36_Click(1);
        QVERIFY(listytest::naInnymStanowisku(
            QStringLiteral("DELETE FROM TS_Klienci WHERE Nazwisko = ?"), {"Bąk690"}));
        QCOMPARE(m->index(690, 2).data().toString(), QStringLiteral("Bąk690 Jan"));
        QCOMPARE(m->index(690, 3).data().toString(), QString());
        QCOMPARE(m->index(691, 3).data().toString(), QStringLiteral("+481691"));
    }

    // The first character typed presses the button of its group and lists it.
    void pierwszaLitera_data()
    {
        QTest::addColumn<QString>("znak");
        QTest::addColumn<int>("przycisk");
        QTest::addColumn<QString>("wybrany");
        QTest::newRow("ł") << "ł" << 11 << "Łukaszewski Łukasz";
        QTest::newRow("q") << "q" << 15 << "Quinn Paul";
        QTest::newRow("ż") << "ż" << 21 << "Żak Zofia";
        QTest::newRow("digit: nothing") << "1" << 0 << "Adamski Jan";
        QTest::newRow("ó: nothing") << "ó" << 0 << "Adamski Jan";
    }
    void pierwszaLitera()
    {
        QFETCH(QString, znak);
        QFETCH(int, przycisk);
        QFETCH(QString, wybrany);
        Okno o;
        o.w->WypGrid1(0);
        wpisz(o.t1->XPText1, znak);
        QCOMPARE(o.wcisniety(), przycisk);
        QCOMPARE(o.wybranyKlient(), wybrany);
        QVERIFY(!o.t1->XPText1->isReadOnly());
    }

    void wyszukiwanieNazwiska()
    {
        Okno o;
        o.w->WypGrid1(0);
        wpisz(o.t1->XPText1, "li");
        QCOMPARE(o.wcisniety(), 11);
        QCOMPARE(o.nazwy(), (QStringList{"Lis Piotr", "lisowski adam", "Łukaszewski Łukasz"}));
        QCOMPARE(o.wybranyKlient(), QStringLiteral("Lis Piotr"));
        wpisz(o.t1->XPText1, "sow");
        QCOMPARE(o.wybranyKlient(), QStringLiteral("lisowski adam"));
        // Nothing found: the selection stays.
        wpisz(o.t1->XPText1, "xx");
        QCOMPARE(o.wybranyKlient(), QStringLiteral("lisowski adam"));
        // Emptied box: no letter switch, the first row with a name.
        o.t1->XPText1->clear();
        QCOMPARE(o.wcisniety(), 11);
        QCOMPARE(o.wybranyKlient(), QStringLiteral("Lis Piotr"));
    }

    void wyszukiwanieTelefonu()
    {
        Okno o;
        o.l->XPButton36_Click(kPrzyciskWszystko);
        wpisz(o.l->XPText15, "555");
        QCOMPARE(o.wybranyKlient(), QStringLiteral("Żak Zofia"));
        // Telefon2 is not searched while Telefon1 is set.
        o.l->XPText15->clear();
        wpisz(o.l->XPText15, "999");
        QVERIFY(o.wybranyKlient() != QStringLiteral("Lis Piotr"));
        // The filter lists him.
        QTest::keyClick(o.l->XPText15, Qt::Key_Return);
        QCOMPARE(o.nazwy(), (QStringList{"Lis Piotr"}));
    }

    void filtryZastepujaSie()
    {
        Okno o;
        o.w->WypGrid1(0);
        o.t1->XPText1->setText(QStringLiteral("ski"));
        QTest::keyClick(o.t1->XPText1, Qt::Key_Return);
        QCOMPARE(o.nazwy().size(), 4);
        QCOMPARE(o.wcisniety(), 0);
        // The town filter replaces the surname filter.
        o.t1->XPCombo2->setEditText(QStringLiteral("gdańsk"));
        QTest::keyClick(o.t1->XPCombo2->lineEdit(), Qt::Key_Return);
        QCOMPARE(o.nazwy(), (QStringList{"Łukaszewski Łukasz", "Żak Zofia"}));
        // An empty town brings the letter back.
        o.t1->XPCombo2->setEditText(QString());
        QTest::keyClick(o.t1->XPCombo2->lineEdit(), Qt::Key_Return);
        QCOMPARE(o.nazwy(), (QStringList{"Adamski Jan", "Ąbecka Anna"}));
        // The category, then a letter.
        o.t1->XPCombo11->setEditText(QStringLiteral("VIP"));
        QTest::keyClick(o.t1->XPCombo11->lineEdit(), Qt::Key_Return);
        QCOMPARE(o.nazwy(), (QStringList{"Adamski Jan", "Żak Zofia"}));
        o.l->XPButton36_Click(21);
        QCOMPARE(o.nazwy(), (QStringList{"Zieliński Zenon", "Żak Zofia"}));
        // "Wszystko" pressed twice stays pressed.
        o.l->XPButton36.value(kPrzyciskWszystko)->click();
        o.l->XPButton36.value(kPrzyciskWszystko)->click();
        QCOMPARE(o.wcisniety(), kPrzyciskWszystko);
        QCOMPARE(o.nazwy().size(), 13);
        // An apostrophe in the surname filter is a plain character.
        o.t1->XPText1->setText(QStringLiteral("O'B"));
        QTest::keyClick(o.t1->XPText1, Qt::Key_Return);
        QCOMPARE(o.nazwy(), (QStringList{"O'Brien Sean"}));
        QVERIFY(o.f.env.host().messages.isEmpty() ||
                !o.f.env.host().messageTexts().join("").contains("Numer błędu"));
    }

    void pustaListaUkrywaSiatki()
    {
        Okno o;
        o.w->WypGrid1(0);
        const int klient = o.l->biezacyKlient();
        dodajZgloszenie(klient, "2024-05-01", 1);
        o.w->Grid1_Click();
        QVERIFY(!o.t1->Grid2->isHidden());
        o.t1->XPText5->setPlainText(QStringLiteral("notatka"));
        o.l->XPButton36_Click(1); // nobody under B
        QVERIFY(o.t1->Grid1->isHidden());
        QVERIFY(o.t1->Grid2->isHidden());
        QCOMPARE(o.l->modelKlientow()->rowCount(), 0);
        QCOMPARE(o.t1->XPText5->toPlainText(), QStringLiteral("notatka"));
        // No current client: typing stores nothing.
        o.t1->XPText5->setPlainText(QStringLiteral("inna"));
        QCOMPARE(wartosc("SELECT Uwagi FROM TS_Klienci WHERE ID = ?", {klient}).toString(),
                 QStringLiteral("notatka"));
    }

    void zapamietanyWierszNaOstatnim()
    {
        Okno o;
        o.w->stan.WierszKlienta = 40;
        o.l->XPButton36_Click(kPrzyciskWszystko);
        QCOMPARE(o.t1->Grid1->currentIndex().row(), 12);
        QCOMPARE(o.w->stan.WierszKlienta, 13);
        QCOMPARE(o.wybranyKlient(), QStringLiteral("Żak Zofia"));
        // A later refill keeps the remembered row.
        o.t1->Grid1->setCurrentIndex(o.t1->Grid1->model()->index(4, 2));
        QCOMPARE(o.w->stan.WierszKlienta, 5);
        o.w->WypGrid1(0);
        QCOMPARE(o.t1->Grid1->currentIndex().row(), 4);
    }

    // Another desk changes the remark a box shows; the next keystroke in the box stores
    // nothing, says so once and shows the stored remark, and the keystroke after that stores.
    void uwagiZmienioneNaInnymStanowisku_data()
    {
        QTest::addColumn<bool>("klienta"); // the client's box, else the booking's
        QTest::addColumn<QVariant>("przed");
        QTest::addColumn<QVariant>("inne"); // the other desk's remark
        QTest::newRow("client / changed") << true << QVariant("stały") << QVariant("cudze");
        QTest::newRow("client / cleared") << true << QVariant("stały") << nul();
        QTest::newRow("booking / changed") << false << QVariant("pierwszy") << QVariant("cudze");
        QTest::newRow("booking / written over empty") << false << nul() << QVariant("cudze");
    }
    void uwagiZmienioneNaInnymStanowisku()
    {
        QFETCH(bool, klienta);
        QFETCH(QVariant, przed);
        QFETCH(QVariant, inne);
        Okno o;
        o.w->WypGrid1(0);
        const int abecka = o.idKlienta("Ąbecka");
        const QString tabela =
            klienta ? QStringLiteral("TS_Klienci") : QStringLiteral("TS_Zgloszenia");
        const int id = klienta ? abecka : dodajZgloszenie(abecka, "2024-05-01", 1, przed);
        if (klienta)
            QVERIFY(MainWindowFixture::wykonaj("UPDATE TS_Klienci SET Uwagi = ? WHERE ID = ?",
                                               {przed, abecka}));
        o.t1->Grid1->setCurrentIndex(o.t1->Grid1->model()->index(1, 2));
        QPlainTextEdit *pole = klienta ? o.t1->XPText5 : o.t1->XPText11;
        QCOMPARE(pole->toPlainText(), przed.toString());
        QVERIFY(MainWindowFixture::wykonaj(
            QStringLiteral("UPDATE %1 SET Uwagi = ? WHERE ID = ?").arg(tabela), {inne, id}));
        const QString uwagi = QStringLiteral("SELECT Uwagi FROM %1 WHERE ID = ?").arg(tabela);
        o.f.env.host().messages.clear();
        wpisz(pole, QStringLiteral("x"));
        QCOMPARE(o.f.env.host().messageTexts(),
                 QStringList{(klienta ? QStringLiteral("Uwagi klienta")
                                      : QStringLiteral("Uwagi zgłoszenia")) +
                             QStringLiteral(" zostały zmienione na innym stanowisku - zmiany "
                                            "nie zostały zapisane.")});
        QCOMPARE(wartosc(uwagi, {id}), inne);
        QCOMPARE(pole->toPlainText(), inne.toString());
        wpisz(pole, QStringLiteral("y"));
        QCOMPARE(o.f.env.host().messages.size(), 1);
        QCOMPARE(wartosc(uwagi, {id}).toString(), pole->toPlainText());
        QVERIFY(pole->toPlainText().contains(QLatin1Char('y')));
    }

    void wyborKlientaPokazujeZgloszenia()
    {
        Okno o;
        o.w->WypGrid1(0);
        const int adamski = o.idKlienta("Adamski");
        const int abecka = o.idKlienta("Ąbecka");
        MainWindowFixture::wykonaj("UPDATE TS_Klienci SET Uwagi = ? WHERE ID = ?",
                                   {"stały klient", abecka});
        const int z2 = dodajZgloszenie(abecka, "2024-06-02", 1, "drugi");
        const int z1 = dodajZgloszenie(abecka, "2024-05-01", 2, "pierwszy", "P");
        dodajZgloszenie(adamski, "2024-05-01", 3);
        // A keyboard move runs the client choice.
        o.t1->Grid1->setCurrentIndex(o.t1->Grid1->model()->index(1, 2));
        QCOMPARE(o.l->biezacyKlient(), abecka);
        QCOMPARE(o.idZgloszen(), (QList<int>{z1, z2}));
        QVERIFY(!o.t1->Grid2->isHidden());
        QCOMPARE(o.t1->XPText5->toPlainText(), QStringLiteral("stały klient"));
        // The last booking is selected and current.
        QCOMPARE(o.t1->Grid2->currentIndex().row(), 1);
        QCOMPARE(o.l->biezaceZgloszenie(), z2);
        QCOMPARE(o.t1->XPText11->toPlainText(), QStringLiteral("drugi"));
        const QAbstractItemModel *m = o.t1->Grid2->model();
        QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Co i Ile"));
        QCOMPARE(m->index(0, 4).data().toString(), QStringLiteral("Kraków, Poland"));
        QVERIFY(!m->index(0, 3).data(Qt::DecorationRole).value<QPixmap>().isNull());
        QAbstractItemModelTester tester(o.l->modelZgloszen());
        // A keyboard move in the bookings runs the booking choice.
        o.t1->Grid2->setCurrentIndex(m->index(0, 2));
        QCOMPARE(o.l->biezaceZgloszenie(), z1);
        QCOMPARE(o.w->stan.WierszWyjazdu, 1);
        QCOMPARE(o.t1->XPText11->toPlainText(), QStringLiteral("pierwszy"));
        // The remarks box stores into that booking, Null when emptied.
        o.t1->XPText11->setPlainText(QStringLiteral("zmienione"));
        QCOMPARE(wartosc("SELECT Uwagi FROM TS_Zgloszenia WHERE ID = ?", {z1}).toString(),
                 QStringLiteral("zmienione"));
        // Moving away and back shows what was stored.
        o.t1->Grid2->setCurrentIndex(m->index(1, 2));
        QCOMPARE(o.t1->XPText11->toPlainText(), QStringLiteral("drugi"));
        o.t1->Grid2->setCurrentIndex(m->index(0, 2));
        QCOMPARE(o.t1->XPText11->toPlainText(), QStringLiteral("zmienione"));
        o.t1->XPText11->clear();
        QVERIFY(wartosc("SELECT Uwagi FROM TS_Zgloszenia WHERE ID = ?", {z1}).isNull());
        QCOMPARE(wartosc("SELECT Uwagi FROM TS_Zgloszenia WHERE ID = ?", {z2}).toString(),
                 QStringLiteral("drugi"));
        // A client without bookings: the bookings grid is hidden.
        o.t1->Grid1->setCurrentIndex(o.t1->Grid1->model()->index(0, 2));
        QCOMPARE(o.idZgloszen().size(), 1);
        MainWindowFixture::wykonaj("DELETE FROM TS_Zgloszenia WHERE IDP = ?", {adamski});
        o.w->Grid1_Click();
        QVERIFY(o.t1->Grid2->isHidden());
        QCOMPARE(o.l->biezaceZgloszenie(), 0);
    }

    void notatkiPoOtwarciuListyPrzezInnaZakladke()
    {
        Okno o;
        o.w->WypGrid1(0);
        const int abecka = o.idKlienta("Ąbecka");
        o.t1->Grid1->setCurrentIndex(o.t1->Grid1->model()->index(1, 2));
        // Another tab reopens the list under another condition without refilling the grid.
        o.w->stan.FiltrKlientow = {};
        o.l->XPButton36.value(0)->setChecked(false);
        o.l->XPButton36.value(21)->setChecked(true);
        QVector<Klient> wiersze;
        QVERIFY(o.l->OpenLista(0, wiersze).ok);
        QCOMPARE(wiersze.first().nazwa, QStringLiteral("Zieliński Zenon"));
        wpisz(o.t1->XPText5, "ok");
        QCOMPARE(wartosc("SELECT Uwagi FROM TS_Klienci WHERE ID = ?", {abecka}).toString(),
                 QStringLiteral("ok"));
        QVERIFY(wartosc("SELECT COUNT(*) FROM TS_Klienci WHERE Uwagi IS NOT NULL").toInt() == 1);
        o.t1->XPText5->clear();
        QVERIFY(wartosc("SELECT Uwagi FROM TS_Klienci WHERE ID = ?", {abecka}).isNull());
    }

    void wyborDnia()
    {
        Okno o;
        o.w->WypGrid1(0);
        const int lis = o.idKlienta("Lis");
        const int zak = o.idKlienta("Żak");
        const int a = dodajZgloszenie(lis, "2024-07-01", 2);
        const int b = dodajZgloszenie(zak, "2024-07-01", nul());
        const int c = dodajZgloszenie(lis, "2024-07-01", 1);
        const int d = dodajZgloszenie(9999, "2024-07-01", 2); // client deleted
        dodajZgloszenie(zak, "2024-07-02", 1);
        o.wybierzDzien("2024-07-01");
        QCOMPARE(o.f.env.host().dateRequests.last().caption, QStringLiteral("Wyjazdy w dniu"));
        QVERIFY(o.w->stan.TrybDnia);
        QCOMPARE(o.l->XPText10->text(), QStringLiteral("2024-07-01"));
        // Null first, then by LpZ and ID.
        QCOMPARE(o.idZgloszen(), (QList<int>{b, c, a, d}));
        QVERIFY(o.t1->Grid1->isHidden());
        QVERIFY(!o.t1->Grid_1->isHidden());
        QVERIFY(!o.l->XPButton44->isHidden());
        QVERIFY(!o.l->XPButton46->isHidden());
        const QAbstractItemModel *k = o.t1->Grid_1->model();
        QCOMPARE(k->columnCount(), 6);
        QCOMPARE(k->index(0, 2).data().toString(), QStringLiteral("Żak Zofia"));
        QCOMPARE(k->index(3, 2).data().toString(), QStringLiteral("KLIENT NIEZNANY"));
        QCOMPARE(k->index(3, 5).data().toString(), QString());
        // The last row is selected; a booking of Lis selects his last row in Grid_1.
        QCOMPARE(o.l->biezaceZgloszenie(), d);
        o.t1->Grid2->setCurrentIndex(o.t1->Grid2->model()->index(1, 2));
        QCOMPARE(o.t1->Grid_1->currentIndex().row(), 2);
        // A client row of the day list makes the booking of its row current.
        o.t1->Grid_1->setCurrentIndex(k->index(1, 2));
        QCOMPARE(o.l->biezaceZgloszenie(), c);
        QCOMPARE(o.t1->Grid2->currentIndex().row(), 1);
        // The surname box searches Grid_1 while the day is shown.
        wpisz(o.t1->XPText1, "żak");
        QCOMPARE(o.t1->Grid_1->currentIndex().row(), 0);
        QCOMPARE(o.l->biezaceZgloszenie(), b);
        QCOMPARE(o.wcisniety(), 0);
        // Choosing a client ends the day list.
        o.w->Grid1_Click();
        QVERIFY(!o.w->stan.TrybDnia);
        QVERIFY(o.l->XPButton44->isHidden());
        // A day without bookings hides all three grids, the buttons are shown.
        o.wybierzDzien("2030-01-01");
        QVERIFY(o.t1->Grid1->isHidden());
        QVERIFY(o.t1->Grid_1->isHidden());
        QVERIFY(o.t1->Grid2->isHidden());
        QVERIFY(!o.l->XPButton45->isHidden());
        // The reset icon brings the letter list back.
        o.l->Image3_Click();
        QVERIFY(!o.w->stan.TrybDnia);
        QVERIFY(!o.t1->Grid1->isHidden());
    }

    void dopisaniWDniu()
    {
        Okno o;
        o.w->WypGrid1(0);
        MainWindowFixture::wykonaj("UPDATE TS_Klienci SET DataLP = '2024-03-03', NrLP = 2 "
                                   "WHERE Nazwisko = 'Lis'");
        MainWindowFixture::wykonaj("UPDATE TS_Klienci SET DataLP = '2024-03-03', NrLP = 1 "
                                   "WHERE Nazwisko = 'Żak'");
        // Cancelled: nothing changes, the grid is enabled again.
        o.l->Image29_Click();
        QCOMPARE(o.nazwy().size(), 2);
        QVERIFY(o.t1->Grid1->isEnabled());
        o.f.env.host().dateAnswers.enqueue({true, QDate(2024, 3, 3)});
        o.l->Image29_Click();
        QCOMPARE(o.f.env.host().dateRequests.last().caption, QStringLiteral("Dopisani w dniu"));
        QVERIFY(mainwindow::mainState().TrybDopisani);
        QCOMPARE(o.nazwy(), (QStringList{"Żak Zofia", "Lis Piotr"}));
        QVERIFY(!o.l->XPButton29->isHidden());
        // A letter shows its list while the day mode stays on until the reset icon.
        o.l->XPButton36_Click(11);
        QVERIFY(mainwindow::mainState().TrybDopisani);
        o.l->Image3_Click();
        QVERIFY(!mainwindow::mainState().TrybDopisani);
    }

    void kolejnoscDnia_data()
    {
        QTest::addColumn<QVariantList>("pozycje"); // LpZ of the day's bookings, by ID order
        QTest::addColumn<int>("wiersz");           // selected row, from 1
        QTest::addColumn<int>("przycisk");         // 44 up, 45 down
        QTest::addColumn<QVariantList>("po");      // LpZ afterwards, same order
        QTest::addColumn<int>("wybranyPo");
        QTest::addColumn<bool>("zaWybranym"); // the selection follows the selected booking
        QTest::newRow("consecutive up")
            << QVariantList{3, 4} << 2 << 44 << QVariantList{4, 3} << 1 << true;
        QTest::newRow("equal up") << QVariantList{3, 3} << 2 << 44 << QVariantList{4, 2} << 1
                                  << true;
        QTest::newRow("gap of two up")
            << QVariantList{3, 5} << 2 << 44 << QVariantList{4, 4} << 1 << false;
        QTest::newRow("wide gap up")
            << QVariantList{3, 7} << 2 << 44 << QVariantList{4, 6} << 1 << false;
        QTest::newRow("first row up")
            << QVariantList{1, 2} << 1 << 44 << QVariantList{1, 2} << 1 << true;
        QTest::newRow("last row down")
            << QVariantList{1, 2} << 2 << 45 << QVariantList{1, 2} << 2 << true;
        QTest::newRow("consecutive down")
            << QVariantList{1, 2, 3} << 1 << 45 << QVariantList{2, 1, 3} << 2 << true;
        QTest::newRow("Null stays")
            << QVariantList{QVariant(), 1} << 2 << 44 << QVariantList{QVariant(), 0} << 1 << false;
    }
    void kolejnoscDnia()
    {
        QFETCH(QVariantList, pozycje);
        QFETCH(int, wiersz);
        QFETCH(int, przycisk);
        QFETCH(QVariantList, po);
        QFETCH(int, wybranyPo);
        QFETCH(bool, zaWybranym);
        Okno o;
        o.w->WypGrid1(0);
        QList<int> id;
        for (const QVariant &p : pozycje)
            id << dodajZgloszenie(o.idKlienta("Lis"), "2024-08-08",
                                  p.isNull() ? QVariant(QMetaType(QMetaType::Int)) : p);
        o.wybierzDzien("2024-08-08");
        o.t1->Grid2->setCurrentIndex(o.t1->Grid2->model()->index(wiersz - 1, 2));
        const int wybrane = o.l->biezaceZgloszenie();
        if (przycisk == 44)
            o.l->XPButton44->click();
        else
            o.l->XPButton45->click();
        for (int i = 0; i < id.size(); ++i)
            QCOMPARE(wartosc("SELECT LpZ FROM TS_Zgloszenia WHERE ID = ?", {id.at(i)}),
                     po.at(i).isNull() ? QVariant(QMetaType(QMetaType::LongLong))
                                       : QVariant(po.at(i).toLongLong()));
        QCOMPARE(o.t1->Grid2->currentIndex().row() + 1, wybranyPo);
        // The current booking is the one shown selected.
        QCOMPARE(o.l->biezaceZgloszenie(), o.idZgloszen().at(wybranyPo - 1));
        QCOMPARE(o.l->biezaceZgloszenie() == wybrane, zaWybranym);
    }

    void kolejnoscDniaNaInnymStanowisku_data()
    {
        // Desk A lists a, b, c (positions 1, 2, 3); desk B then changes the day; desk A runs
        // its command on the row it selected. The order desk A lists afterwards.
        QTest::addColumn<QString>("zmiana");
        QTest::addColumn<int>("przycisk"); // 44 up, 45 down, 46 renumber
        QTest::addColumn<int>("wiersz");
        QTest::addColumn<QString>("kolejnosc");
        QTest::newRow("down over a move up") << "zamiana" << 45 << 1 << "acb";
        QTest::newRow("up over a move up") << "zamiana" << 44 << 3 << "acb";
        QTest::newRow("down over a booking added") << "nowe" << 45 << 2 << "abcd";
        QTest::newRow("1,2,3 over a move up") << "zamiana" << 46 << 1 << "acb";
        QTest::newRow("1,2,3 over a booking added") << "nowe" << 46 << 1 << "abcd";
    }
    // A move or renumbering over positions another desk changed meanwhile writes nothing,
    // lists the day as stored and says so; the same command then works on that list.
    void kolejnoscDniaNaInnymStanowisku()
    {
        QFETCH(QString, zmiana);
        QFETCH(int, przycisk);
        QFETCH(int, wiersz);
        QFETCH(QString, kolejnosc);
        Okno o;
        o.w->WypGrid1(0);
        const int lis = o.idKlienta("Lis");
        QMap<QChar, int> id;
        id['a'] = dodajZgloszenie(lis, "2024-08-08", 1);
        id['b'] = dodajZgloszenie(lis, "2024-08-08", 2);
        id['c'] = dodajZgloszenie(lis, "2024-08-08", 3);
        o.wybierzDzien("2024-08-08");
        o.t1->Grid2->setCurrentIndex(o.t1->Grid2->model()->index(wiersz - 1, 2));
        const int wybrane = o.l->biezaceZgloszenie();
        {
            QSqlDatabase b = TestEnvironment::drugieStanowisko(QStringLiteral("stanowisko_b"));
            QSqlQuery q(b);
            if (zmiana == "zamiana") {
                QVERIFY(q.exec(QStringLiteral("UPDATE TS_Zgloszenia SET LpZ=3 WHERE ID=%1")
                                   .arg(id['b'])));
                QVERIFY(q.exec(QStringLiteral("UPDATE TS_Zgloszenia SET LpZ=2 WHERE ID=%1")
                                   .arg(id['c'])));
            } else {
                id['d'] = core::insertRow(b, QStringLiteral("TS_Zgloszenia"),
                                          {QStringLiteral("IDP"), QStringLiteral("Data"),
                                           QStringLiteral("LpZ"), QStringLiteral("Co")},
                                          {lis, "2024-08-08", 4, "O"});
                QVERIFY(id['d'] > 0);
            }
        }
        core::closeConnection(QStringLiteral("stanowisko_b"));
        QMap<QChar, QVariant> poZmianie;
        for (auto i = id.cbegin(); i != id.cend(); ++i)
            poZmianie[i.key()] = wartosc("SELECT LpZ FROM TS_Zgloszenia WHERE ID = ?", {*i});
        const auto wykonaj = [&] {
            if (przycisk == 44)
                o.l->XPButton44->click();
            else if (przycisk == 45)
                o.l->XPButton45->click();
            else {
                o.f.env.host().answerYes();
                o.l->XPButton46->click();
            }
        };
        o.f.env.host().messages.clear();
        wykonaj();
        QCOMPARE(o.f.env.host().messageTexts().last(),
                 QStringLiteral("Kolejność wyjazdów w dniu zmieniono na innym stanowisku. "
                                "Lista została odświeżona."));
        for (auto i = id.cbegin(); i != id.cend(); ++i)
            QCOMPARE(wartosc("SELECT LpZ FROM TS_Zgloszenia WHERE ID = ?", {*i}),
                     poZmianie[i.key()]);
        QString lista;
        for (int z : o.idZgloszen())
            lista += id.key(z);
        QCOMPARE(lista, kolejnosc);
        // The selection stays on the booking the operator chose.
        QCOMPARE(o.l->biezaceZgloszenie(), wybrane);

        o.f.env.host().messages.clear();
        wykonaj();
        for (const QString &m : o.f.env.host().messageTexts())
            QVERIFY2(!m.contains(QStringLiteral("innym stanowisku")), qPrintable(m));
        if (przycisk == 46) {
            for (int r = 0; r < lista.size(); ++r)
                QCOMPARE(wartosc("SELECT LpZ FROM TS_Zgloszenia WHERE ID = ?", {id[lista.at(r)]})
                             .toInt(),
                         r + 1);
        } else {
            const int r = int(lista.indexOf(id.key(wybrane)));
            const QChar obok = lista.at(r + (przycisk == 44 ? -1 : 1));
            QCOMPARE(wartosc("SELECT LpZ FROM TS_Zgloszenia WHERE ID = ?", {wybrane}).toInt(),
                     poZmianie[obok].toInt());
        }
    }

    void przenumerowanie()
    {
        Okno o;
        o.w->WypGrid1(0);
        const int lis = o.idKlienta("Lis");
        const int a = dodajZgloszenie(lis, "2024-09-09", 9);
        const int b = dodajZgloszenie(lis, "2024-09-09", 1);
        const int c = dodajZgloszenie(lis, "2024-09-09", 4);
        const int d = dodajZgloszenie(lis, "2024-09-09", 1);
        o.wybierzDzien("2024-09-09");
        QCOMPARE(o.idZgloszen(), (QList<int>{b, d, c, a}));
        o.t1->Grid2->setCurrentIndex(o.t1->Grid2->model()->index(1, 2));
        // "NIE" changes nothing.
        o.l->XPButton46->click();
        QCOMPARE(o.f.env.host().messages.last().text,
                 QStringLiteral("Czy przenumerować wg aktualnego ustawienia ?"));
        QCOMPARE(wartosc("SELECT LpZ FROM TS_Zgloszenia WHERE ID = ?", {a}).toInt(), 9);
        o.f.env.host().answerYes();
        o.l->XPButton46->click();
        const QList<int> kolejno{b, d, c, a};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(wartosc("SELECT LpZ FROM TS_Zgloszenia WHERE ID = ?", {kolejno.at(i)}).toInt(),
                     i + 1);
        QCOMPARE(o.l->biezaceZgloszenie(), d);
        // A day without bookings asks nothing.
        const int pytania = int(o.f.env.host().messages.size());
        o.wybierzDzien("2031-01-01");
        o.l->XPButton46->click();
        QCOMPARE(int(o.f.env.host().messages.size()), pytania);
    }

    void bladOdswiezeniaZgloszony()
    {
        Okno o;
        o.w->WypGrid1(0);
        QVERIFY(MainWindowFixture::wykonaj("ALTER TABLE TS_Klienci RENAME TO TS_Klienci_X"));
        o.l->XPButton36_Click(11);
        QVERIFY(o.f.env.host().messageTexts().join("|").contains(QStringLiteral("Numer błędu")));
        // The list on screen stays.
        QCOMPARE(o.nazwy(), (QStringList{"Adamski Jan", "Ąbecka Anna"}));
        QVERIFY(MainWindowFixture::wykonaj("ALTER TABLE TS_Klienci_X RENAME TO TS_Klienci"));
    }

    // With no client at all (every first start) the search boxes still lie side by side over
    // the columns, at the design size and on a wide window.
    void pustaListaPolaObokSiebie()
    {
        Okno o;
        QVERIFY(MainWindowFixture::wykonaj("DELETE FROM TS_Klienci"));
        o.w->show();
        for (const QSize rozmiar : {QSize(), QSize(1920, 1080)}) {
            if (rozmiar.isValid()) {
                o.w->resize(rozmiar);
                QTest::qWait(1);
            }
            o.w->WypGrid1(0);
            QCOMPARE(o.t1->Grid1->model()->rowCount(), 0);
            const QList<QWidget *> pola = {o.t1->XPText1, o.l->XPText15, o.t1->XPCombo2,
                                           o.t1->XPCombo11};
            for (int i = 1; i < pola.size(); ++i)
                QVERIFY2(pola.at(i - 1)->geometry().right() < pola.at(i)->geometry().left(),
                         qPrintable(pola.at(i)->objectName()));
        }
    }

    // At the window's design size the columns have their designed widths; a wider window gives
    // its extra width to the name and address columns only, and the search boxes follow them.
    void szerokosciKolumn()
    {
        Okno o;
        const int a = o.idKlienta("Adamski");
        dodajZgloszenie(a, "2024-09-09", 1);
        o.w->show();
        o.w->WypGrid1(0);
        QTableView *g = o.t1->Grid1;
        const auto szer = [](QTableView *s) {
            QList<int> l;
            for (int c = 0; c < s->model()->columnCount(); ++c)
                l << s->columnWidth(c);
            return l;
        };
        const QList<int> projekt = szer(g), projekt2 = szer(o.t1->Grid2);
        const int wiersz = core::pixelsToTwips(g->verticalHeader()->defaultSectionSize());
        const double w =
            std::round(((mainwindow::geometriaTwips(g).width() - 2015) - 2 * wiersz) / 3.0);
        QCOMPARE(projekt.mid(0, 6),
                 (QList<int>{core::twipsToPixels(500), core::twipsToPixels(wiersz),
                             core::twipsToPixels(int(w)), core::twipsToPixels(1515),
                             core::twipsToPixels(int(w)), core::twipsToPixels(int(w))}));
        o.w->resize(1920, 1080);
        QTest::qWait(1);
        const QList<int> duze = szer(g), duze2 = szer(o.t1->Grid2);
        for (int c : {0, 1, 3, 5})
            QCOMPARE(duze.at(c), projekt.at(c));
        QVERIFY(duze.at(2) > projekt.at(2) + 100);
        QVERIFY(duze.at(4) > projekt.at(4) + 100);
        QVERIFY(qAbs(duze.at(2) - duze.at(4)) <= 1);
        // The columns together stay one row height narrower than the grid.
        int razem = 0;
        for (int c = 0; c < 7; ++c)
            razem += duze.at(c);
        QVERIFY(qAbs(g->width() - razem - g->verticalHeader()->defaultSectionSize()) <= 3);
        QCOMPARE(o.t1->XPCombo2->width(), duze.at(4));
        // The bookings grid: the two address columns take the extra width.
        for (int c : {0, 1, 2, 3, 6, 7})
            QCOMPARE(duze2.at(c), projekt2.at(c));
        QVERIFY(duze2.at(4) > projekt2.at(4) + 100 && duze2.at(5) > projekt2.at(5) + 100);
        // Back at the design size, the designed widths again.
        o.w->resize(core::twipsToPixels(int(mainwindow::SzerokoscProjektu)) - 8,
                    core::twipsToPixels(int(mainwindow::WysokoscProjektu)) - 31);
        QTest::qWait(1);
        QCOMPARE(szer(g), projekt);
    }

    // A header caption wider than its column is elided, and a cut cell shows its whole text as
    // its tooltip.
    void skroconeTeksty()
    {
        Okno o;
        o.w->show();
        o.w->WypGrid1(0);
        QTableView *g = o.t1->Grid1;
        QHeaderView *h = g->horizontalHeader();
        QVERIFY(!h->highlightSections());
        // A caption wider than its section is drawn elided inside it, in regular and bold type.
        for (bool gruba : {false, true}) {
            QImage obraz(200, 30, QImage::Format_RGB32);
            obraz.fill(Qt::white);
            QPainter p(&obraz);
            QFont f = h->font();
            f.setBold(gruba);
            p.setFont(f);
            QStyleOptionHeader opt;
            opt.initFrom(h);
            opt.rect = QRect(80, 0, 40, 30);
            opt.text = QStringLiteral("Nazwisko i Imię");
            opt.textAlignment = Qt::AlignCenter;
            opt.palette.setColor(QPalette::ButtonText, Qt::black);
            h->style()->drawControl(QStyle::CE_HeaderLabel, &opt, &p, h);
            p.end();
            int wewnatrz = 0;
            for (int y = 0; y < obraz.height(); ++y)
                for (int x = 0; x < obraz.width(); ++x)
                    if (qGray(obraz.pixel(x, y)) < 128) {
                        QVERIFY2(opt.rect.contains(x, y), qPrintable(QString::number(x)));
                        ++wewnatrz;
                    }
            QVERIFY(wewnatrz > 0);
        }
        const QModelIndex nazwa = g->model()->index(0, 2);
        g->setColumnWidth(2, 300);
        QCOMPARE(core::tekstSkroconejKomorki(g, nazwa), QString());
        g->setColumnWidth(2, 20);
        QCOMPARE(core::tekstSkroconejKomorki(g, nazwa), QStringLiteral("Adamski Jan"));
        // Its tooltip.
        const QPoint srodek = g->visualRect(nazwa).center();
        QHelpEvent pomoc(QEvent::ToolTip, srodek, g->viewport()->mapToGlobal(srodek));
        QCoreApplication::sendEvent(g->viewport(), &pomoc);
        QCOMPARE(QToolTip::text(), QStringLiteral("Adamski Jan"));
        // An empty cell is never cut.
        QCOMPARE(core::tekstSkroconejKomorki(g, g->model()->index(0, 1)), QString());

        // A shortened header caption shows its whole text as its tooltip, a whole one none.
        // (Widths are set after the events are run: the window lays its columns out again.)
        const auto bezPodpowiedzi = [] {
            QToolTip::hideText();
            QVERIFY(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        };
        const auto podpowiedzNaglowka = [h](int kolumna) {
            const QPoint p(h->sectionViewportPosition(kolumna) + h->sectionSize(kolumna) / 2,
                           h->height() / 2);
            QHelpEvent pomoc(QEvent::ToolTip, p, h->viewport()->mapToGlobal(p));
            QCoreApplication::sendEvent(h->viewport(), &pomoc);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        // As the header's style draws the caption: the header margin off both sides of the
        // section for the label and once more off the label, elided by the exact width.
        const auto rysowanyCaly = [h] {
            const int m = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            const QString t = QStringLiteral("Nazwisko i Imię");
            return h->fontMetrics().elidedText(t, Qt::ElideRight, h->sectionSize(2) - 4 * m) == t;
        };
        const int potrzeba = core::szerokoscNaglowka(h, QStringLiteral("Nazwisko i Imię"));
        QVERIFY(potrzeba > 0 && potrzeba < 300);
        bezPodpowiedzi();
        g->setColumnWidth(2, potrzeba);
        QVERIFY(rysowanyCaly());
        QCOMPARE(core::tekstSkroconegoNaglowka(h, 2), QString());
        QCOMPARE(podpowiedzNaglowka(2), QString());
        bezPodpowiedzi();
        g->setColumnWidth(2, potrzeba - 1);
        QVERIFY(!rysowanyCaly());
        QCOMPARE(core::tekstSkroconegoNaglowka(h, 2), QStringLiteral("Nazwisko i Imię"));
        QCOMPARE(podpowiedzNaglowka(2), QStringLiteral("Nazwisko i Imię"));
    }

    // A picture beside a text stays within its row, whatever its own size.
    void obrazekWWierszu()
    {
        QStandardItemModel m(2, 1);
        QPixmap duzy(32, 32);
        duzy.fill(Qt::red);
        m.setData(m.index(1, 0), QStringLiteral("1"));
        m.setData(m.index(1, 0), duzy, Qt::DecorationRole);
        QTableView v;
        v.setModel(&m);
        v.setIconSize(QSize(13, 13));
        RysowanieKomorek d(&v);
        QImage obraz(60, 60, QImage::Format_RGB32);
        obraz.fill(Qt::white);
        QPainter p(&obraz);
        QStyleOptionViewItem opt;
        opt.initFrom(&v);
        opt.widget = &v;
        opt.rect = QRect(0, 20, 47, 19);
        // As the grid gives it: the picture centred in its room.
        opt.decorationAlignment = Qt::AlignCenter;
        opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        d.paint(&p, opt, m.index(1, 0));
        p.end();
        int gora = obraz.height(), dol = -1;
        for (int y = 0; y < obraz.height(); ++y)
            for (int x = 0; x < obraz.width(); ++x)
                if (obraz.pixelColor(x, y) == QColor(Qt::red)) {
                    QVERIFY2(opt.rect.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                    gora = qMin(gora, y);
                    dol = qMax(dol, y);
                }
        // Whole: neither its top nor its bottom cut off by the row's edges.
        QVERIFY(dol >= 0);
        QVERIFY2(gora > opt.rect.top() && dol < opt.rect.bottom(),
                 qPrintable(QStringLiteral("%1..%2").arg(gora).arg(dol)));
    }
};

QTEST_MAIN(TestListy)
#include "tst_listy.moc"
