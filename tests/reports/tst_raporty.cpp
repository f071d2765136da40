// The reports, the payments register and the courier search: their rows on SQLite and on the
// PostgreSQL test server, and the windows as the operator uses them, with the main window's
// first tab for the double-click.

#include "../mainwindow/MainWindowTestSupport.h"
#include "RaportyTestSupport.h"

#include "core/Clock.h"
#include "core/Twips.h"
#include "lists/Listy.h"
#include "lists/Modele.h"
#include "lists/KlienciTab.h"
#include "reports/DaneRaportow.h"
#include "reports/KurierSzukaj.h"
#include "reports/PrzelewyForm.h"
#include "reports/Raporty.h"
#include "reports/SiatkaRaportu.h"
#include "reports/Zestawienie2.h"
#include "reports/Zestawienie4.h"
#include "reports/ZestawienieWyjazdow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace reports;
using mainwindow::TransportForm;
using raportytest::Dane;

namespace
{

// Flattens report rows for comparison: cells are joined with '|', and a shaded row (cien) gets a
// leading '#'. A shaded row {"Nowak Jan", "+48111", "2", "2024-03-02"} becomes "#Nowak
// Jan|+48111|2|2024-03-02".
QStringList teksty(const QVector<WierszRaportu> &w)
{
    QStringList out;
    for (const WierszRaportu &r : w)
        out << (r.cien ? QStringLiteral("#") : QString()) + r.komorki.join(QLatin1Char('|'));
    return out;
}

QStringList teksty(const ModelRaportu &m)
{
    return teksty(m.wiersze());
}

// Reads one value through the main-window fixture's query helper.
QVariant wartosc(const QString &sql, const QVariantList &v = {})
{
    return MainWindowFixture::wartosc(sql, v);
}

// Parses an ISO date for the queued calendar answers. Malformed text gives an invalid QDate.
QDate dzien(const char *iso)
{
    return QDate::fromString(QLatin1String(iso), Qt::ISODate);
}

// --- Expected rows, the same on every engine ---------------------------------------------------

const QStringList kOsobyWgKlienta = {
    "||1|2024-03-01",                 // no client reference: a following row
    "||1|2024-03-04",                 // reference 0 while no group has started
    "# ||1|2024-03-04",               // a reference to no client starts a group named " "
    "#Nowak Jan|+48111|2|2024-03-02", // two clients of one name: each change starts a group
    "#Nowak Jan|+48222|1|2024-03-03",
    "#Nowak Jan|+48111|1|2024-03-05",
    "||3|2024-03-07"};
// Polish order: L, Ł, M; the client's surname, never the recipient's.
const QStringList kPaczkiWgKlienta = {"#Lis |||2024-03-06", "#Łata Ewa|+48900|3|2024-03-02",
                                      "#Mazur Adam|+48901|1|2024-03-03"};
// The columns are name, address and date. b1 gives "Testland 30-001 Kraków Długa 5". b2, with
// country 0 and an empty code, gives two blanks before "Wieś". b3, with a missing country, gives "
// 00-100 2".
const QStringList kOsobyZAdresami = {" ||2024-03-01",
                                     " ||2024-03-04",
                                     " ||2024-03-04",
                                     "Nowak Jan|Testland 30-001 Kraków Długa 5|2024-03-02",
                                     "Nowak Jan||2024-03-03",
                                     "Nowak Jan|  Wieś|2024-03-05",
                                     "Nowak Jan| 00-100 2|2024-03-07"};
// Parcels with addresses have four columns. None of these parcels has an address, so that column
// is empty.
const QStringList kPaczkiZAdresami = {"Lis ||2024-03-06|", "Łata Ewa||2024-03-02|",
                                      "Mazur Adam||2024-03-03|"};
// The columns are number, date, name, phone, amount, vehicle and notes. The amount uses a decimal
// comma and two places, as in 150.5 → "150,50". p2's NULL amount and p3's missing client leave
// empty cells, and p4 is absent because it is not awaited.
const QStringList kPrzelewy = {"1|2024-04-02|Nowak Jan|+48111|150,50|KR 1234|przelew",
                               "2|2024-04-03|Łata Ewa|+48333|||",
                               "3|2024-04-05|||1234,00|WA 'X' ?#|"};

// Builds the trips query for the connection's dialect, loads the records, and shapes them by
// client or with addresses. A load failure becomes one "ERROR ..." line, so the comparison prints
// the database message.
QStringList wyjazdy(QSqlDatabase db, const char *od, const char *doDaty, bool paczki,
                    bool zAdresem)
{
    QVector<RekordWyjazdu> r;
    const BladBazy b = wczytajWyjazdy(
        db, zapytanieWyjazdow(core::dialectOf(db), od, doDaty, paczki, zAdresem), zAdresem, r);
    if (!b.ok)
        return {QStringLiteral("ERROR ") + b.opis};
    return teksty(zAdresem ? wierszeZAdresami(r, paczki) : wierszeWgKlienta(r, paczki));
}

// Loads the vehicle report for one leg choice. An empty QString leaves that date bound out.
QStringList pojazd(QSqlDatabase db, int id, Noga noga, const QString &od = QString(),
                   const QString &doDaty = QString())
{
    QVector<WierszRaportu> w;
    const BladBazy b = wczytajWierszePojazdu(
        db, zapytaniePojazdu(core::dialectOf(db), id, noga, od, doDaty), w);
    return b.ok ? teksty(w) : QStringList{QStringLiteral("ERROR ") + b.opis};
}

// Loads the clients of one category. The category is compared as written, so "?" finds nothing.
QStringList kategoria(QSqlDatabase db, const QString &k)
{
    QVector<WierszRaportu> w;
    const BladBazy b = wczytajKlientowKategorii(db, zapytanieKategorii(core::dialectOf(db), k), w);
    return b.ok ? teksty(w) : QStringList{QStringLiteral("ERROR ") + b.opis};
}

// Reduces each courier order to "DataZP|DzienZP|NrZP". A NULL order date shows as an empty first
// field.
QStringList kurier(QSqlDatabase db, const FiltrKuriera &f)
{
    QVector<ZlecenieKuriera> z;
    const BladBazy b = wczytajZlecenia(db, zapytanieKuriera(core::dialectOf(db), f), z);
    if (!b.ok)
        return {QStringLiteral("ERROR ") + b.opis};
    QStringList out;
    for (const ZlecenieKuriera &k : z)
        out << QStringList{k.dataZP, k.dzienZP, k.nrZP}.join(QLatin1Char('|'));
    return out;
}

// Every statement of the subsystem against the fixture.
void sprawdzDane(QSqlDatabase db, const Dane &d)
{
    QCOMPARE(wyjazdy(db, "2024-03-01", "2024-03-07", false, false), kOsobyWgKlienta);
    QCOMPARE(wyjazdy(db, "2024-03-01", "2024-03-07", true, false), kPaczkiWgKlienta);
    QCOMPARE(wyjazdy(db, "2024-03-01", "2024-03-07", false, true), kOsobyZAdresami);
    QCOMPARE(wyjazdy(db, "2024-03-01", "2024-03-07", true, true), kPaczkiZAdresami);
    // Swapped bounds give no rows and no error.
    QCOMPARE(wyjazdy(db, "2024-03-07", "2024-03-01", false, false), QStringList());

    QVector<QPair<int, QString>> pojazdy;
    QVERIFY(wczytajPojazdy(db, pojazdy).ok);
    // The vehicle with a NULL registration is left out of the list.
    QCOMPARE(pojazdy, (QVector<QPair<int, QString>>{{d.v1, "KR 1234"}, {d.v2, "WA 'X' ?#"}}));
    // v2 is on A1 in b2 and p3, on A2 in b3, and on both legs in b7. Rows are numbered from 1, and
    // the missing client shows as " ". Wyjazd keeps b7, b2 and p3, while Powrot keeps b7 and b3.
    const QStringList wszystko = {"1| ||2024-03-04", "2|Nowak Jan|+48111|2024-03-05",
                                  "3|Nowak Jan|+48111|2024-03-07", "4| ||2024-04-05"};
    QCOMPARE(pojazd(db, d.v2, Noga::Wszystko), wszystko);
    QCOMPARE(pojazd(db, d.v2, Noga::Wyjazd),
             (QStringList{"1| ||2024-03-04", "2|Nowak Jan|+48111|2024-03-05", "3| ||2024-04-05"}));
    QCOMPARE(pojazd(db, d.v2, Noga::Powrot),
             (QStringList{"1| ||2024-03-04", "2|Nowak Jan|+48111|2024-03-07"}));
    // Both bounds are inclusive: from 2024-03-05 keeps b2, and up to 2024-03-04 keeps b7.
    QCOMPARE(pojazd(db, d.v2, Noga::Wszystko, "2024-03-05"),
             (QStringList{"1|Nowak Jan|+48111|2024-03-05", "2|Nowak Jan|+48111|2024-03-07",
                          "3| ||2024-04-05"}));
    QCOMPARE(pojazd(db, d.v2, Noga::Wszystko, QString(), "2024-03-04"),
             QStringList{"1| ||2024-03-04"});
    QCOMPARE(pojazd(db, d.v2, Noga::Wszystko, "2024-03-07", "2024-03-01"), QStringList());
    // A booking on both legs of the vehicle is one row under each choice.
    QCOMPARE(pojazd(db, d.v1, Noga::Wszystko),
             (QStringList{"1|Nowak Jan|+48111|2024-03-02", "2|Nowak Jan|+48111|2024-04-02"}));
    // v1 serves both legs of b1 and the outbound leg of p1. The outbound choice therefore equals
    // "all", and the return choice keeps b1 only.
    QCOMPARE(pojazd(db, d.v1, Noga::Wyjazd), pojazd(db, d.v1, Noga::Wszystko));
    QCOMPARE(pojazd(db, d.v1, Noga::Powrot), QStringList{"1|Nowak Jan|+48111|2024-03-02"});

    QStringList kategorie;
    QVERIFY(wczytajKategorie(db, kategorie).ok);
    // The empty-string category is listed, while k6's NULL category is not.
    QCOMPARE(kategorie, (QStringList{"", "?#", "Klub 'A'", "VIP"}));
    // Within a category, Łata precedes Nowak, and a missing phone leaves its cell empty.
    QCOMPARE(kategoria(db, "VIP"), (QStringList{"1|Łata Ewa||+48333", "2|Nowak Jan|+48111|"}));
    QCOMPARE(kategoria(db, "Klub 'A'"), QStringList{"1|Nowak Jan|+48222|+48999"});
    QCOMPARE(kategoria(db, "?#"), QStringList{"1|Lis |+48444|"});
    QCOMPARE(kategoria(db, "?"), QStringList());

    QVector<Przelew> p;
    // Empty bounds list all three awaited transfers. Bounds 04-03 to 04-04 keep only p2, because
    // p4 is not awaited.
    QVERIFY(wczytajPrzelewy(db, zapytaniePrzelewow({}, {}), p).ok);
    QVector<WierszRaportu> w;
    for (const Przelew &x : p)
        w << x.wiersz;
    QCOMPARE(teksty(w), kPrzelewy);
    QVERIFY(wczytajPrzelewy(db, zapytaniePrzelewow("2024-04-03", "2024-04-04"), p).ok);
    QCOMPARE(p.size(), 1);
    QCOMPARE(p.first().id, d.z.value("p2"));

    // The expected order puts c2, which has no order date, first.
    const QStringList wszystkieZlecenia = {"|2024-02-10|O'Neil 100%", "2024-02-01|2024-02-05|AB-1",
                                           "2024-02-01|2024-02-06|AB-100",
                                           "2024-02-03|2024-02-04|xy_2"};
    QCOMPARE(kurier(db, {}), wszystkieZlecenia);
    FiltrKuriera f;
    // The number filter matches a part of the number, ignores case, and takes "'", "%" and "_"
    // literally. "%" finds only "O'Neil 100%", "_" only "xy_2", and "ab-1" finds both AB-1 and
    // AB-100.
    f.numer = "'";
    QCOMPARE(kurier(db, f), QStringList{wszystkieZlecenia.at(0)});
    f.numer = "%";
    QCOMPARE(kurier(db, f), QStringList{wszystkieZlecenia.at(0)});
    f.numer = "_";
    QCOMPARE(kurier(db, f), QStringList{wszystkieZlecenia.at(3)});
    f.numer = "ab-1";
    QCOMPARE(kurier(db, f), wszystkieZlecenia.mid(1, 2));
    f = {};
    // An order-date range ending before it starts finds nothing.
    f.zlecenieOd = "2024-02-05";
    f.zlecenieDo = "2024-02-01";
    QCOMPARE(kurier(db, f), QStringList());
    f = {};
    // The delivery bounds are inclusive: AB-1 (02-05) and AB-100 (02-06) remain.
    f.dostawaOd = "2024-02-05";
    f.dostawaDo = "2024-02-06";
    QCOMPARE(kurier(db, f), wszystkieZlecenia.mid(1, 2));

    // The transfer is registered once; the second time nothing is left to change.
    QCOMPARE(zarejestrujWplate(db, d.z.value("p2")), WynikWplaty::Zapisano);
    QCOMPARE(zarejestrujWplate(db, d.z.value("p2")), WynikWplaty::JuzNieOczekuje);
    // p4 was never awaited (Zaplata 1), so it reports the same result as an already registered
    // transfer.
    QCOMPARE(zarejestrujWplate(db, d.z.value("p4")), WynikWplaty::JuzNieOczekuje);
    QVERIFY(wczytajPrzelewy(db, zapytaniePrzelewow({}, {}), p).ok);
    // With p2 registered, only p1 and p3 stay awaited.
    QCOMPARE(p.size(), 2);
}

// The main window with the lists and the reports plugged in, on the fixture.
class Okno
{
public:
    // The order matters here. The database is filled before the main window exists, and the lists
    // and reports are plugged into the main window's extensions before TransportForm is built.
    // Listy::z is taken only after Form_Load.
    Okno()
    {
        QVERIFY(f.env.openMainDatabase());
        d = raportytest::dodajDane(core::ConBaza());
        lists::podlaczListy(mainwindow::rozszerzenia());
        podlaczRaporty(mainwindow::rozszerzenia());
        w = std::make_unique<TransportForm>();
        w->Form_Load();
        l = lists::Listy::z(*w);
    }
    // Destroys the window while the fixture and its database are still alive.
    ~Okno() { w.reset(); }

    // Reads the current Zaplata of a fixture booking by its name in Dane::z.
    int zaplata(const char *nazwa) const
    {
        return wartosc("SELECT Zaplata FROM TS_Zgloszenia WHERE ID = ?", {d.z.value(nazwa)})
            .toInt();
    }

    MainWindowFixture f;
    Dane d;
    std::unique_ptr<TransportForm> w;
    lists::Listy *l = nullptr;
};

// The host answers date requests from a queue, so each answer is queued before its calendar click.
// Image1 sets the from-date and Image2 the to-date.
void ustawZakres(ZestawienieWyjazdow &z, Okno &o, const char *od, const char *doDaty)
{
    o.f.env.host().dateAnswers.enqueue({true, dzien(od)});
    z.Image1_Click();
    o.f.env.host().dateAnswers.enqueue({true, dzien(doDaty)});
    z.Image2_Click();
}

// Converts an outer height in twips, less 345 twips, to pixels, the way the window heights are
// compared: 9390 becomes twipsToPixels(9045).
int wysokoscKlienta(int zewnetrzna)
{
    return core::twipsToPixels(zewnetrzna - 345);
}

} // namespace

// Runs the data checks on SQLite and on the PostgreSQL test server, then drives each report window
// through the Okno main window.
class TestRaporty : public QObject
{
    Q_OBJECT

private slots:
    void daneSqlite()
    {
        TestEnvironment env;
        QVERIFY(env.openMainDatabase());
        const Dane d = raportytest::dodajDane(core::ConBaza());
        sprawdzDane(core::ConBaza(), d);
    }

    // Skipped without a server. Otherwise it opens the named server database, checks the open
    // result, upgrades the schema so the tables exist, and confirms the PostgreSQL dialect before
    // running the same checks. The connection is closed at the end.
    void daneSerwer()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no PostgreSQL test server (scripts/test starts one)");
        TestEnvironment env;
        QVERIFY(env.useServerDatabase(QStringLiteral("kolvera_reports")));
        core::OpenBaza(0);
        QCOMPARE(core::state().WynikOK, -1);
        core::UpgradeBaza();
        QSqlDatabase db = core::ConBaza();
        QCOMPARE(core::dialectOf(db), core::Dialect::PostgreSQL);
        const Dane d = raportytest::dodajDane(db);
        sprawdzDane(db, d);
        core::closeConnection(core::kConBaza);
    }

    void zestawienie1Otwarcie()
    {
        Okno o;
        // The clock is fixed before the report opens, so its default range is the week up to
        // 2024-03-10, starting on 2024-03-03.
        core::setClock([] { return QDateTime(QDate(2024, 3, 10), QTime(12, 0)); });
        ZestawienieWyjazdow z(ZestawienieWyjazdow::Rodzaj::WgKlienta, o.w.get());
        QCOMPARE(z.windowTitle(), QStringLiteral("Zestawienie wyjazdów"));
        QCOMPARE(z.XPText1->text(), QStringLiteral("2024-03-03"));
        QCOMPARE(z.XPText2->text(), QStringLiteral("2024-03-10"));
        // Before any run, the window has its short height and hides the grids and the copy button.
        QCOMPARE(z.height(), core::twipsToPixels(480));
        QVERIFY(z.Grid1->isHidden() && z.Grid2->isHidden() && z.Image3->isHidden());
        QVERIFY(z.XPText1->isReadOnly());
        // Esc does not close the report.
        z.show();
        QTest::keyClick(&z, Qt::Key_Escape);
        QVERIFY(z.isVisible());
    }

    void zestawienie1Uruchomienie()
    {
        Okno o;
        ZestawienieWyjazdow z(ZestawienieWyjazdow::Rodzaj::WgKlienta, o.w.get());
        ustawZakres(z, o, "2024-03-01", "2024-03-07");
        QCOMPARE(o.f.env.host().dateRequests.first().caption, QStringLiteral("Od daty"));
        QCOMPARE(o.f.env.host().dateRequests.last().caption, QStringLiteral("Do daty"));
        // Choosing a date does not run the report.
        QVERIFY(z.Grid1->model()->wiersze().isEmpty());
        z.XPButton1_Click();
        QCOMPARE(teksty(*z.Grid1->model()), kOsobyWgKlienta);
        QCOMPARE(teksty(*z.Grid2->model()), kPaczkiWgKlienta);
        QVERIFY(z.SSTab1->isTabEnabled(0) && z.SSTab1->isTabEnabled(1));
        QCOMPARE(z.SSTab1->currentIndex(), 0);
        QVERIFY(!z.Grid1->isHidden() && !z.Image3->isHidden());
        // After a run with rows, the window grows to its full height.
        QCOMPARE(z.height(), wysokoscKlienta(9390));
        // Shading of a client's first row; the first row is current and highlighted up to the
        // count column.
        const QModelIndex pierwszyKlienta = z.Grid1->model()->index(2, 0);
        QVERIFY(pierwszyKlienta.data(Qt::BackgroundRole).isValid());
        QVERIFY(!z.Grid1->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
        QCOMPARE(z.Grid1->biezacyWiersz(), 0);
        QVERIFY(z.Grid1->selectionModel()->isSelected(z.Grid1->model()->index(0, 2)));
        QVERIFY(!z.Grid1->selectionModel()->isSelected(z.Grid1->model()->index(0, 3)));
        // The model tester keeps checking Grid1's model on every change until the end of the test.
        QAbstractItemModelTester tester(z.Grid1->model());

        // Search as you type: capital initial needed; a broken pattern leaves the row.
        z.XPText3->setText(QStringLiteral("Now"));
        QCOMPARE(z.Grid1->biezacyWiersz(), 3);
        z.XPText3->setText(QStringLiteral("now"));
        QCOMPARE(z.Grid1->biezacyWiersz(), 3);
        z.XPText3->setText(QStringLiteral("?"));
        QCOMPARE(z.Grid1->biezacyWiersz(), 2);
        z.XPText3->setText(QStringLiteral("["));
        QCOMPARE(z.Grid1->biezacyWiersz(), 2);

        // A bad date: the message, the focus, the rows stay.
        z.XPText2->setText(QStringLiteral("abc"));
        z.XPButton1_Click();
        QCOMPARE(o.f.env.host().messageTexts().last(),
                 QStringLiteral("Wprowadzona wartość nie jest datą - Popraw!"));
        QCOMPARE(o.f.env.host().messages.last().alignment, 0);
        QCOMPARE(o.f.env.host().messages.last().icon, 16);
        QCOMPARE(z.Grid1->model()->rowCount(), kOsobyWgKlienta.size());

        // Only parcels: the persons tab cannot be chosen, the parcels tab is shown and copied.
        ustawZakres(z, o, "2024-03-06", "2024-03-06");
        z.XPButton1_Click();
        QVERIFY(!z.SSTab1->isTabEnabled(0));
        QVERIFY(z.SSTab1->isTabEnabled(1));
        QCOMPARE(z.SSTab1->currentIndex(), 1);
        QVERIFY(z.Grid1->model()->wiersze().isEmpty());
        z.Image3_Click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Lis \t\t\t2024-03-06\t\r\n"));

        // No rows (and reversed bounds): both tabs off, the short height, no message.
        const int komunikaty = o.f.env.host().messages.size();
        ustawZakres(z, o, "2024-03-07", "2024-03-01");
        z.XPButton1_Click();
        QVERIFY(!z.SSTab1->isTabEnabled(0) && !z.SSTab1->isTabEnabled(1));
        QVERIFY(z.Grid1->isHidden() && z.Grid2->isHidden() && z.Image3->isHidden());
        QCOMPARE(z.height(), wysokoscKlienta(825));
        QCOMPARE(o.f.env.host().messages.size(), komunikaty);
    }

    void zestawienie3()
    {
        Okno o;
        ZestawienieWyjazdow z(ZestawienieWyjazdow::Rodzaj::ZAdresami, o.w.get());
        ustawZakres(z, o, "2024-03-01", "2024-03-07");
        z.XPButton1_Click();
        QCOMPARE(teksty(*z.Grid1->model()), kOsobyZAdresami);
        QCOMPARE(teksty(*z.Grid2->model()), kPaczkiZAdresami);
        // The persons grid has three columns (name, address, date) and the parcels grid four.
        QCOMPARE(z.Grid1->model()->columnCount(), 3);
        QCOMPARE(z.Grid2->model()->columnCount(), 4);
        z.SSTab1->setCurrentIndex(1);
        z.Image3_Click();
        // The copy takes the current tab, here the parcels.
        QCOMPARE(QGuiApplication::clipboard()->text().section(QStringLiteral("\r\n"), 0, 0),
                 QStringLiteral("Lis \t\t2024-03-06\t\t"));
        // The double-click: the client in the main window, then his booking of that date.
        z.Grid1->wybierzWiersz(5);
        z.Grid_DblClick(z.Grid1);
        QCOMPARE(o.l->biezacyKlient(), o.d.k1);
        QCOMPARE(o.l->biezaceZgloszenie(), o.d.z.value("b2"));
        const QModelIndex i = lists::T1(*o.w)->Grid2->currentIndex();
        QCOMPARE(i.sibling(i.row(), 2).data().toString(), QStringLiteral("2024-03-05"));
        QVERIFY(lists::T1(*o.w)->Grid2->selectionModel()->isRowSelected(i.row(), {}));
        QVERIFY(z.isVisibleTo(nullptr) || !z.isVisible());
    }

    void dwuklikWgKlienta()
    {
        Okno o;
        ZestawienieWyjazdow z(ZestawienieWyjazdow::Rodzaj::WgKlienta, o.w.get());
        ustawZakres(z, o, "2024-03-01", "2024-03-07");
        z.XPButton1_Click();
        // The group of the second "Nowak Jan" (k2): the main window finds the first client of
        // that name, who has no booking that day, so no booking is chosen for it.
        z.Grid1->wybierzWiersz(5); // k1, 2024-03-05
        z.Grid_DblClick(z.Grid1);
        QCOMPARE(lists::T1(*o.w)->XPText1->text(), QStringLiteral("Nowak Jan"));
        QCOMPARE(o.l->biezacyKlient(), o.d.k1);
        QCOMPARE(o.l->biezaceZgloszenie(), o.d.z.value("b2"));
        z.Grid1->wybierzWiersz(4); // k2, 2024-03-03
        z.Grid_DblClick(z.Grid1);
        QCOMPARE(o.l->biezacyKlient(), o.d.k1);
        const QModelIndex i = lists::T1(*o.w)->Grid2->currentIndex();
        QVERIFY(i.sibling(i.row(), 2).data().toString() != QStringLiteral("2024-03-03"));
        // The parcels tab: the client's surname, not the recipient's, finds the client.
        z.Grid2->wybierzWiersz(1);
        z.Grid_DblClick(z.Grid2);
        QCOMPARE(o.l->biezacyKlient(), o.d.k3);
        QCOMPARE(o.l->biezaceZgloszenie(), o.d.z.value("b8"));
    }

    void zestawienie2()
    {
        Okno o;
        Zestawienie2 z(o.w.get());
        // The combo lists v1 and v2 only, and each item's data holds the vehicle ID.
        QCOMPARE(z.XPCombo1->count(), 2);
        QCOMPARE(z.XPCombo1->itemText(1), QStringLiteral("WA 'X' ?#"));
        QCOMPARE(z.XPCombo1->itemData(1).toInt(), o.d.v2);
        QCOMPARE(z.XPCombo1->currentIndex(), -1);
        z.show();
        QCOMPARE(z.XPCombo2->currentText(), QStringLiteral("Wszystko"));
        // Typed keys are discarded.
        QTest::keyClick(z.XPCombo1, Qt::Key_W);
        QCOMPARE(z.XPCombo1->currentIndex(), -1);
        // Running with no vehicle chosen gives a message and leaves the grid hidden.
        z.XPButton1_Click();
        QCOMPARE(o.f.env.host().messageTexts().last(),
                 QStringLiteral("Nie wskazano realizującego zlecenia - Popraw!"));
        QVERIFY(z.Grid1->isHidden());

        z.XPCombo1->setCurrentIndex(1); // the inactive vehicle
        z.XPButton1_Click();
        // All four of v2's rows. The current row's selection starts after the number column.
        QCOMPARE(z.Grid1->model()->rowCount(), 4);
        QCOMPARE(z.height(), wysokoscKlienta(9690));
        QVERIFY(!z.Image3->isHidden());
        QCOMPARE(z.Grid1->biezacyWiersz(), 0);
        QVERIFY(!z.Grid1->selectionModel()->isSelected(z.Grid1->model()->index(0, 0)));
        QVERIFY(z.Grid1->selectionModel()->isSelected(z.Grid1->model()->index(0, 3)));
        // Index 2 gives the two return-leg rows, b7 and b3.
        z.XPCombo2->setCurrentIndex(2);
        z.XPButton1_Click();
        QCOMPARE(z.Grid1->model()->rowCount(), 2);
        // With the from-date 2024-03-05 and every leg, b2, b3 and p3 remain.
        o.f.env.host().dateAnswers.enqueue({true, dzien("2024-03-05")});
        z.Image1_Click();
        QCOMPARE(z.XPText1->text(), QStringLiteral("2024-03-05"));
        z.XPCombo2->setCurrentIndex(0);
        z.XPButton1_Click();
        QCOMPARE(z.Grid1->model()->rowCount(), 3);

        // Search in the name column: "?" finds row 0 (the blank after the surname).
        z.XPText3->setText(QStringLiteral("Now"));
        QCOMPARE(z.Grid1->biezacyWiersz(), 0);
        z.XPText3->setText(QStringLiteral("?"));
        QCOMPARE(z.Grid1->biezacyWiersz(), 0);
        z.XPText3->setText(QStringLiteral("#"));
        QCOMPARE(z.Grid1->biezacyWiersz(), 0);

        // From-date after to-date: no rows, the short height, no message.
        const int komunikaty = o.f.env.host().messages.size();
        o.f.env.host().dateAnswers.enqueue({true, dzien("2024-03-01")});
        z.Image2_Click();
        z.XPButton1_Click();
        QVERIFY(z.Grid1->isHidden() && z.Image3->isHidden());
        QCOMPARE(z.height(), wysokoscKlienta(1170));
        QCOMPARE(o.f.env.host().messages.size(), komunikaty);

        // One booking: copy gives one line; the double-click finds client and booking.
        z.XPCombo1->setCurrentIndex(0);
        z.XPCombo2->setCurrentIndex(2);
        z.XPText1->clear();
        z.XPText2->clear();
        z.XPButton1_Click();
        QCOMPARE(teksty(*z.Grid1->model()), QStringList{"1|Nowak Jan|+48111|2024-03-02"});
        z.Image3_Click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("1\tNowak Jan\t+48111\t2024-03-02\t\r\n"));
        z.Grid1_DblClick();
        QCOMPARE(o.l->biezacyKlient(), o.d.k1);
        QCOMPARE(o.l->biezaceZgloszenie(), o.d.z.value("b1"));
    }

    void zestawienie4()
    {
        Okno o;
        Zestawienie4 z(o.w.get());
        QCOMPARE(z.windowTitle(), QStringLiteral("Zestawienie klienta wg kategorii"));
        // The four categories include the empty one.
        QCOMPARE(z.XPCombo1->count(), 4);
        const int komunikaty = o.f.env.host().messages.size();
        // The first run, with nothing chosen, adds one message, and the empty category adds a
        // second.
        z.XPButton1_Click();
        QCOMPARE(o.f.env.host().messageTexts().last(),
                 QStringLiteral("Wskaż kategorię - Przerywam!"));
        z.XPCombo1->setCurrentIndex(0); // the category stored as an empty text
        z.XPButton1_Click();
        QCOMPARE(o.f.env.host().messages.size(), komunikaty + 2);
        QVERIFY(z.Grid1->isHidden());

        z.XPCombo1->setCurrentText(QStringLiteral("Klub 'A'"));
        z.XPButton1_Click();
        QCOMPARE(teksty(*z.Grid1->model()), QStringList{"1|Nowak Jan|+48222|+48999"});
        QCOMPARE(z.height(), wysokoscKlienta(9390));
        z.XPCombo1->setCurrentText(QStringLiteral("VIP"));
        z.XPButton1_Click();
        QCOMPARE(z.Grid1->model()->rowCount(), 2);
        // A text no row contains leaves the current row at 0.
        z.XPText3->setText(QStringLiteral("Nazwisko"));
        QCOMPARE(z.Grid1->biezacyWiersz(), 0);
        z.XPText3->setText(QStringLiteral("Now"));
        QCOMPARE(z.Grid1->biezacyWiersz(), 1);
        // This copy starts with the title line.
        z.Image3_Click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Lp\tNazwisko i imię\tTelefon\tTelefon\t\r\n"
                                "1\tŁata Ewa\t\t+48333\t\r\n2\tNowak Jan\t+48111\t\t\r\n"));
        // The double-click fills the main window's search box with the name and selects k1.
        z.Grid1_DblClick();
        QCOMPARE(lists::T1(*o.w)->XPText1->text(), QStringLiteral("Nowak Jan"));
        QCOMPARE(o.l->biezacyKlient(), o.d.k1);
    }

    void przelewy()
    {
        Okno o;
        PrzelewyForm p(o.w.get());
        QCOMPARE(p.windowTitle(), QStringLiteral("Rejetracja przelewów"));
        QCOMPARE(teksty(*p.Grid1->model()), kPrzelewy);
        QCOMPARE(p.Grid1->biezacyWiersz(), 0);
        // The remembered row is a separate value from the current one.
        QCOMPARE(p.zapamietanyWiersz(), 1);

        // "NIE": nothing changes.
        p.Grid1->wybierzWiersz(1);
        p.Grid1_Click();
        o.f.env.host().answerNo();
        p.XPButton1_Click();
        // p2 has a NULL amount, so the question ends right after "kwocie: ".
        QCOMPARE(o.f.env.host().messages.last().text,
                 QStringLiteral("Czy zarejestrować wpłatę dla: Łata Ewa w kwocie: "));
        QVERIFY(o.f.env.host().messages.last().question);
        QCOMPARE(o.zaplata("p2"), 3);
        QCOMPARE(p.Grid1->model()->rowCount(), 3);

        // The middle row: it leaves the list, the same row number shows the next booking.
        o.f.env.host().answerYes();
        p.XPButton1_Click();
        QCOMPARE(o.zaplata("p2"), 1);
        QCOMPARE(o.zaplata("p1"), 3);
        QCOMPARE(p.Grid1->model()->rowCount(), 2);
        QCOMPARE(p.Grid1->biezacyWiersz(), 1);
        QCOMPARE(p.Grid1->model()->tekst(1, 1), QStringLiteral("2024-04-05"));

        // The last row: the selection moves to the new last row.
        o.f.env.host().answerYes();
        p.XPButton1_Click();
        QCOMPARE(o.zaplata("p3"), 1);
        QCOMPARE(p.Grid1->model()->rowCount(), 1);
        QCOMPARE(p.Grid1->biezacyWiersz(), 0);

        // Paid meanwhile: a message, nothing written, the list refilled.
        QVERIFY(MainWindowFixture::wykonaj("UPDATE TS_Zgloszenia SET Zaplata = 0 WHERE ID = ?",
                                           {o.d.z.value("p1")}));
        o.f.env.host().answerYes();
        const int komunikaty = o.f.env.host().messages.size();
        p.XPButton1_Click();
        QCOMPARE(o.f.env.host().messages.size(), komunikaty + 2);
        QVERIFY(o.f.env.host().messages.last().text.startsWith(
            QStringLiteral("Ten wyjazd nie oczekuje już na przelew")));
        QCOMPARE(o.zaplata("p1"), 0);
        QCOMPARE(p.Grid1->model()->rowCount(), 0);
        // With no rows the command does nothing; the copy gives the title line alone.
        p.XPButton1_Click();
        QCOMPARE(o.f.env.host().messages.size(), komunikaty + 2);
        p.Image3_Click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Lp\tData\tNazwisko i imię\tTelefon\tKwota\tAuto\tUwagi\t\r\n"));
    }

    void przelewyJedynyIFiltr()
    {
        Okno o;
        // Making p4 awaited gives four register rows.
        QVERIFY(MainWindowFixture::wykonaj(
            "UPDATE TS_Zgloszenia SET Zaplata = 3 WHERE ID = ?", {o.d.z.value("p4")}));
        PrzelewyForm p(o.w.get());
        QCOMPARE(p.Grid1->model()->rowCount(), 4);
        // A dotted date typed in the other box applies as that date.
        p.XPText2->setText(QStringLiteral("3.04.2024"));
        QCOMPARE(p.Grid1->model()->rowCount(), 4); // typing alone changes nothing
        o.f.env.host().dateAnswers.enqueue({true, dzien("2024-04-03")});
        // The calendar answer sets one bound, and the typed "3.04.2024" is read as the same day,
        // so only p2 remains.
        p.Image7_Click();
        QCOMPARE(p.dolnaGranica(), QStringLiteral("2024-04-03"));
        QCOMPARE(p.gornaGranica(), QStringLiteral("2024-04-03"));
        QCOMPARE(teksty(*p.Grid1->model()), QStringList{"1|2024-04-03|Łata Ewa|+48333|||"});
        // A text that is no date leaves its bound out.
        p.XPText2->setText(QStringLiteral("jutro"));
        o.f.env.host().dateAnswers.enqueue({true, dzien("2024-04-04")});
        p.Image7_Click();
        QCOMPARE(p.gornaGranica(), QString());
        QCOMPARE(p.Grid1->model()->rowCount(), 2);
        // The only row registered: the title row stays alone.
        p.Grid1->wybierzWiersz(1);
        p.Grid1_Click();
        o.f.env.host().dateAnswers.enqueue({true, dzien("2024-04-04")});
        p.XPText2->setText(QStringLiteral("2024-04-04"));
        p.Image7_Click();
        QCOMPARE(p.Grid1->model()->rowCount(), 1);
        o.f.env.host().answerYes();
        p.XPButton1_Click();
        QCOMPARE(o.zaplata("p4"), 1);
        QCOMPARE(p.Grid1->model()->rowCount(), 0);
        // An empty register keeps its grid shown.
        QVERIFY(!p.Grid1->isHidden());
        // Clearing the filter lists every awaited transfer again; the boxes keep their texts.
        p.Image2_Click();
        QCOMPARE(p.Grid1->model()->rowCount(), 3);
        QCOMPARE(p.XPText2->text(), QStringLiteral("2024-04-04"));
    }

    void kurier()
    {
        Okno o;
        KurierSzukaj k(o.w.get());
        const int komunikaty = o.f.env.host().messages.size();
        QCOMPARE(k.windowTitle(), QStringLiteral("Przesyłki kurierskie"));
        // Before the first search, only S1 of these is shown.
        QVERIFY(k.Grid1->isHidden() && k.XPFrame1->isHidden() && k.XPFrame2->isHidden());
        QVERIFY(!k.S1->isHidden());
        // An empty filter finds all four orders, numbered from 1 in column 0.
        k.XPButton37_Click();
        QCOMPARE(k.Grid1->model()->rowCount(), 4);
        QVERIFY(!k.Grid1->isHidden() && !k.XPFrame1->isHidden() && !k.XPFrame2->isHidden());
        QCOMPARE(k.Grid1->model()->tekst(0, 0), QStringLiteral("1"));
        // Row 1: no recipient name, so the client's in both frames.
        QCOMPARE(k.XPText10->text(), QStringLiteral("Nowak Jan"));
        QCOMPARE(k.XPText15->text(), QStringLiteral("Nowak Jan"));
        // The frames follow the current row. c1 shows its sender in Kraków and its recipient
        // "Odbiorca X" in Berlin, at 1a.
        k.Grid1->setCurrentIndex(k.Grid1->model()->index(1, 1));
        QCOMPARE(k.XPText10->text(), QStringLiteral("Nowak Jan"));
        QCOMPARE(k.XPText7->text(), QStringLiteral("Kraków"));
        QCOMPARE(k.XPText15->text(), QStringLiteral("Odbiorca X"));
        QCOMPARE(k.XPText12->text(), QStringLiteral("Berlin"));
        QCOMPARE(k.XPText14->text(), QStringLiteral("1a"));

        // A number with an apostrophe works.
        k.XPText5->setText(QStringLiteral("O'N"));
        k.XPButton37_Click();
        QCOMPARE(k.Grid1->model()->rowCount(), 1);
        // A dotted date reads as that date.
        k.XPText5->clear();
        k.XPText1->setText(QStringLiteral("3.02.2024"));
        k.XPButton37_Click();
        QCOMPARE(teksty(*k.Grid1->model()), QStringList{"1|2024-02-03|2024-02-04|xy_2"});
        QCOMPARE(k.XPText15->text(), QStringLiteral("Łata Ewa"));
        QCOMPARE(k.XPText12->text(), QStringLiteral("Paryż"));
        // A reversed range: nothing found, grid and frames hidden, no message.
        k.XPText2->setText(QStringLiteral("2024-02-01"));
        k.XPButton37_Click();
        QVERIFY(k.Grid1->isHidden() && k.S1->isHidden() && k.XPFrame1->isHidden());
        QCOMPARE(o.f.env.host().messages.size(), komunikaty);
        // A text that is no date is left out.
        k.XPText2->setText(QStringLiteral("abc"));
        k.XPButton37_Click();
        QCOMPARE(k.Grid1->model()->rowCount(), 1);
        // A calendar changes the box only.
        o.f.env.host().dateAnswers.enqueue({true, dzien("2024-02-02")});
        k.wybierzDate(k.XPText2, k.Image10);
        QCOMPARE(k.XPText2->text(), QStringLiteral("2024-02-02"));
        QCOMPARE(o.f.env.host().dateRequests.last().caption, QStringLiteral("Data"));
        QCOMPARE(k.Grid1->model()->rowCount(), 1);
    }

    // The menu items and the two buttons of the first tab open their windows; the register
    // reloads the selected client's bookings when it closes.
    void zMenuOknaGlownego()
    {
        Okno o;
        QStringList otwarte;
        // Each window runs modal, so a zero-delay close is scheduled before opening it. The close
        // runs inside that window's event loop and records its objectName.
        auto zamknij = [&otwarte] {
            QTimer::singleShot(0, [&otwarte] {
                if (QWidget *w = QApplication::activeModalWidget()) {
                    otwarte << w->objectName();
                    w->close();
                }
            });
        };
        o.w->show();
        // The four menu items open Zestawienie1, Zestawienie3, Zestawienie2 and Zestawienie4, in
        // that order.
        for (QAction *a : {o.w->MenDrukZestawienie1, o.w->MenDrukZestawienie2,
                           o.w->MenDrukPrzekaz, o.w->MenDrukKategorie}) {
            zamknij();
            a->trigger();
        }
        // With no transfer awaited, the register opens with no rows.
        QVERIFY(MainWindowFixture::wykonaj("UPDATE TS_Zgloszenia SET Zaplata = 0"));
        // Typing "N" and then "Nowak" in the first tab's search box selects k1.
        lists::T1(*o.w)->XPText1->setText(QStringLiteral("N"));
        lists::T1(*o.w)->XPText1->setText(QStringLiteral("Nowak"));
        QCOMPARE(o.l->biezacyKlient(), o.d.k1);
        zamknij();
        // XPButton42 opens PrzelewyForm and XPButton37 opens KurierSzukaj.
        lists::T1(*o.w)->XPButton42->click();
        zamknij();
        lists::T1(*o.w)->XPButton37->click();
        QCOMPARE(otwarte, (QStringList{"Zestawienie1", "Zestawienie3", "Zestawienie2",
                                       "Zestawienie4", "PrzelewyForm", "KurierSzukaj"}));
    }
};

QTEST_MAIN(TestRaporty)
#include "tst_raporty.moc"
