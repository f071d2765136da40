// The fourteen-day load calendar: vehicles and drivers views, day totals, the date picker, the
// double-click on a driver's place, a view change while the grid fills, a failing query.

#include "LoadTestSupport.h"

#include "core/Clock.h"
#include "core/Lookups.h"
#include "core/Twips.h"
#include "load/KalendarzObciazen.h"
#include "load/SiatkaZObrazkami.h"
#include "mainwindow/Kontrolki.h"
#include "load/ObciazenieTab.h"
#include "mainwindow/Obrazki.h"
#include "mainwindow/ZakladkiSS.h"
#include "NaglowekCaly.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace mainwindow;

namespace
{
constexpr int X = 10; // vehicle "(A) KR 1"
constexpr int Y = 11; // vehicle "WX 2"
constexpr int K1 = 101, K2 = 102, K3 = 103;

bool przydziel(const QString &data, int idk, int ida)
{
    return core::insertRow(core::ConBaza(), QStringLiteral("TS_Auto_Kierowca"),
                           {"Data", "IDK", "IDA"}, {data, idk, ida}) > 0;
}

// The bookings and assignments of the calendar from 2024-12-25.
void dodajDane()
{
    QSqlDatabase db = core::ConBaza();
    // 25th: a person and a parcel booking on X outbound; a parcel of nothing with no stop number.
    dodajZgl(db, {.co = "O", .ilosc = 2, .db = 1, .z = 1, .data = "2024-12-25", .a1 = X, .a2 = X,
                  .lp2 = 1, .kraj2 = 2, .miejscowosc2 = "Berlin", .lokalizacja2 = "Berlin"});
    dodajZgl(db, {.co = "P", .ilosc = 3, .db = 1, .data = "2024-12-25", .a1 = X, .a2 = X, .lp2 = 2,
                  .kraj2 = 3, .miejscowosc2 = "Amsterdam",
                  .lokalizacja2 = "[52.37 4.89]"});
    dodajZgl(db, {.co = "P", .ilosc = 0, .data = "2024-12-25", .a1 = X, .a2 = X, .kraj2 = 2,
                  .miejscowosc2 = "Hamburg", .lokalizacja2 = "Hamburg"});
    // 26th: X out (pick-ups only) and back (starting abroad): the red cross.
    dodajZgl(db, {.co = "O", .ilosc = 1, .data = "2024-12-26", .a1 = X, .lp1 = 2,
                  .miejscowosc1 = "Kraków", .lokalizacja1 = "Kraków"});
    dodajZgl(db, {.co = "O", .ilosc = 1, .data = "2024-12-26", .a1 = X, .lp1 = 1,
                  .miejscowosc1 = "Tarnów", .lokalizacja1 = "Tarnów"});
    dodajZgl(db, {.co = "O", .ilosc = 1, .data = "2024-12-26", .tempKraj = 1, .a1 = X, .a2 = X,
                  .kraj1 = 2, .kraj2 = 1, .miejscowosc2 = "Rzeszów"});
    // 27th: Y back from abroad only.
    dodajZgl(db, {.co = "O", .ilosc = 3, .z = 2, .data = "2024-12-27", .tempKraj = 1, .a1 = Y,
                  .a2 = Y, .kraj1 = 2, .kraj2 = 1, .miejscowosc2 = "Łódź"});
    // 28th: a change of vehicle at the transfer point, X to Y.
    dodajZgl(db, {.co = "O", .ilosc = 1, .data = "2024-12-28", .a1 = X, .a2 = Y, .lp1 = 1,
                  .lp2 = 1, .miejscowosc1 = "Opole", .miejscowosc2 = "Dortmund",
                  .lokalizacja1 = "Opole", .lokalizacja2 = "Dortmund"});
    // 29th: a drop-off leg on Y under a pick-up leg never written (Null).
    MainWindowFixture::wykonaj(QStringLiteral(
        "INSERT INTO TS_Zgloszenia (Co, Ilosc, IloscDB, IloscZ, Data, TempKraj, A1, A2, Kraj1) "
        "VALUES ('O', 1, 0, 0, '2024-12-29', 0, NULL, ?, 1)"), {Y});
    // Last day: nobody's booking; the day after: outside the calendar.
    dodajZgl(db, {.co = "O", .ilosc = 4, .data = "2025-01-07"});
    dodajZgl(db, {.co = "O", .ilosc = 8, .data = "2025-01-08", .a1 = X, .a2 = X});

    przydziel("2024-12-25", K1, X);
    przydziel("2024-12-26", K1, X);
    przydziel("2024-12-27", K3, Y);
    // Two assignments of K2 on one day: the first counts.
    przydziel("2024-12-28", K2, Y);
    przydziel("2024-12-28", K2, X);
}

struct Kal {
    LoadFixture f;
    std::unique_ptr<TransportForm> t;
    load::KalendarzObciazen *k = nullptr;
    QTableWidget *g = nullptr;
    QStringList pinezki;

    // `serwer`: on the server database kolvera_kalendarz, else on a database file.
    bool przygotuj(bool dane = true, bool serwer = false)
    {
        if (serwer ? !f.env.openServerDatabase(QStringLiteral("kolvera_kalendarz")) ||
                         !wczytajUstawienia()
                   : !f.otworz())
            return false;
        if (dane)
            dodajDane();
        MainState &ms = mainState();
        ms.TabAuta = {LoadFixture::pojazd(X, QStringLiteral("(A) KR 1"), 8, 8),
                      LoadFixture::pojazd(Y, QStringLiteral("WX 2"), 8, 8)};
        // The main window lets the load tab open only with vehicles in its cache.
        ms.RsAuta = {QSqlRecord(), QSqlRecord()};
        ms.TabKierowcy = {{K1, QStringLiteral("Anna")},
                          {K2, QStringLiteral("Bartłomiej Długi")},
                          {K3, QStringLiteral("Czesław")}};
        rozszerzenia().DodajPinezke = [this](const QString &m, bool reset, bool idz,
                                             const QString &notatka, const QString &rodzaj) {
            pinezki << QStringLiteral("%1|%2|%3|%4|%5").arg(m).arg(reset).arg(idz).arg(notatka,
                                                                                       rodzaj);
        };
        t = std::make_unique<TransportForm>();
        load::podlaczKalendarz(*t);
        k = load::kalendarzObciazen(*t);
        g = load::T8(*t)->Grid17;
        return k != nullptr;
    }

    void wyznacz(bool pojazdy, const QString &od = QStringLiteral("2024-12-25"))
    {
        load::T8(*t)->XPText17->setText(od);
        (pojazdy ? load::T8(*t)->XPOption4 : load::T8(*t)->XPOption5)->setChecked(true);
        k->XPButton25_Click();
    }

    // A cell in the calendar's own numbering: row 0 the header, column 0 the labels.
    QString tekst(int r, int c) const
    {
        if (r == 0)
            return g->horizontalHeaderItem(c - 1)->text();
        if (c == 0)
            return g->verticalHeaderItem(r - 1)->text();
        const QTableWidgetItem *it = g->item(r - 1, c - 1);
        return it ? it->text() : QString();
    }
    QVariant dana(int r, int c, int rola) const
    {
        const QTableWidgetItem *it = g->item(r - 1, c - 1);
        return it ? it->data(rola) : QVariant();
    }
    QImage obraz(int r, int c) const { return dana(r, c, load::RolaObrazka).value<QPixmap>().toImage(); }
    int wyrownanieObrazka(int r, int c) const { return dana(r, c, load::RolaWyrownaniaObrazka).toInt(); }
    int wyrownanie(int r, int c) const { return dana(r, c, Qt::TextAlignmentRole).toInt(); }
    QColor tlo(int r, int c) const
    {
        const QVariant v = dana(r, c, Qt::BackgroundRole);
        return v.isValid() ? v.value<QBrush>().color() : QColor();
    }
};

int kod(int k)
{
    return int(load::wyrownanieSiatki(k));
}

QImage img(Obrazek o)
{
    return obrazek(o).toImage();
}

int szerokosc(const QString &tekst)
{
    return core::pixelsToTwips(QFontMetrics(czcionkaOkna()).horizontalAdvance(tekst + "W"));
}
} // namespace

class TestKalendarz : public QObject
{
    Q_OBJECT

private slots:
    void naglowkiDni();
    void naglowkiPokazujaDzien();
    void widokPojazdow_data();
    void widokPojazdow();
    void sumyDni();
    void widokKierowcow_data();
    void widokKierowcow();
    void szerokosciKolumn();
    void bezWierszy();
    void obrazSiatki();
    void zmianaWidokuWTrakcie();
    void zlaData();
    void wyborDaty();
    void podwojneKlikniecia();
    void bladZapytania();
    void startNaKierowcach();
    void zapytaniaNieRosnaZWierszami_data();
    void zapytaniaNieRosnaZWierszami();
    void tenSamNaObuSilnikach_data();
    void tenSamNaObuSilnikach();
};

void TestKalendarz::naglowkiDni()
{
    Kal k;
    QVERIFY(k.przygotuj(false));
    QVERIFY(k.g->isHidden());
    k.wyznacz(true);
    QVERIFY(!k.g->isHidden());
    QCOMPARE(k.g->columnCount(), 14);
    QCOMPARE(k.g->rowCount(), 2 + 2);
    const QStringList dni = {"śr.", "czw.", "pt.", "sob.", "niedz.", "pon.", "wt."};
    for (int c = 1; c <= 14; ++c) {
        const QDate d = QDate(2024, 12, 25).addDays(c - 1);
        QCOMPARE(k.tekst(0, c), d.toString("dd.MM") + "\n" + dni.at((c - 1) % 7));
        QCOMPARE(k.g->horizontalHeaderItem(c - 1)->toolTip(), d.toString("yyyy-MM-dd"));
        QCOMPARE(k.g->columnWidth(c - 1), core::twipsToPixels(1100));
    }
    QCOMPARE(k.tekst(0, 14).left(5), QStringLiteral("07.01"));
    QCOMPARE(k.g->verticalHeader()->defaultSectionSize(), core::twipsToPixels(600));
    QCOMPARE(k.g->horizontalHeader()->height(), core::twipsToPixels(600));
    QCOMPARE(k.g->horizontalHeader()->defaultAlignment(), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(k.k->ukonczoneObliczenia(), 1);
}

// Each day header shows whole in its 1100-twip column.
void TestKalendarz::naglowkiPokazujaDzien()
{
    Kal k;
    QVERIFY(k.przygotuj(false));
    k.wyznacz(true);
    for (int c = 1; c <= 14; ++c)
        QVERIFY2(naglowekCaly(k.g->horizontalHeader(), c - 1), qPrintable(k.tekst(0, c)));
}

void TestKalendarz::widokPojazdow_data()
{
    QTest::addColumn<int>("wiersz");
    QTest::addColumn<int>("kolumna");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("wyrownanie");
    QTest::addColumn<int>("obraz"); // -1 none, else the Obrazek
    QTest::addColumn<int>("wyrownanieObrazka");

    const int i30 = int(Obrazek::Image30), i31 = int(Obrazek::Image31), i32 = int(Obrazek::Image32);
    QTest::newRow("outbound, P2P 2") << 1 << 1 << "O = 2\nB = 7" << 7 << i30 << 1;
    QTest::newRow("nothing") << 2 << 1 << "" << -1 << -1 << 0;
    QTest::newRow("both ways: cross") << 1 << 2 << "" << -1 << i32 << 4;
    QTest::newRow("return") << 2 << 3 << "O = 3\nB = 2" << 1 << i31 << 7;
    QTest::newRow("change, pick-up leg") << 1 << 4 << "O = 1\nB = 0" << 7 << i30 << 1;
    QTest::newRow("change, drop-off leg") << 2 << 4 << "O = 1\nB = 0" << 7 << i30 << 1;
    QTest::newRow("unassigned") << 1 << 14 << "" << -1 << -1 << 0;
    QTest::newRow("drop-off leg only") << 2 << 5 << "O = 1\nB = 0" << 7 << i30 << 1;
    QTest::newRow("no leg on this one") << 1 << 5 << "" << -1 << -1 << 0;
}

void TestKalendarz::widokPojazdow()
{
    QFETCH(int, wiersz);
    QFETCH(int, kolumna);
    QFETCH(QString, tekst);
    QFETCH(int, wyrownanie);
    QFETCH(int, obraz);
    QFETCH(int, wyrownanieObrazka);

    Kal k;
    QVERIFY(k.przygotuj());
    k.wyznacz(true);
    QCOMPARE(k.tekst(1, 0), QStringLiteral("(A) KR 1"));
    QCOMPARE(k.tekst(2, 0), QStringLiteral("WX 2"));
    QCOMPARE(k.tekst(wiersz, kolumna), tekst);
    if (wyrownanie >= 0)
        QCOMPARE(k.wyrownanie(wiersz, kolumna), kod(wyrownanie));
    if (obraz < 0) {
        QVERIFY(k.obraz(wiersz, kolumna).isNull());
    } else {
        QCOMPARE(k.obraz(wiersz, kolumna), img(Obrazek(obraz)));
        QCOMPARE(k.wyrownanieObrazka(wiersz, kolumna), kod(wyrownanieObrazka));
    }
}

void TestKalendarz::sumyDni()
{
    Kal k;
    QVERIFY(k.przygotuj());
    for (bool pojazdy : {true, false}) {
        k.wyznacz(pojazdy);
        const int n = pojazdy ? 2 : 3;
        QCOMPARE(k.g->rowCount(), n + 2);
        // Every booking of the day and direction, persons and parcels alike, without P2P.
        QCOMPARE(k.tekst(n + 1, 1), QStringLiteral("O = 5\nB = 3"));
        QCOMPARE(k.wyrownanie(n + 1, 1), kod(7));
        QCOMPARE(k.obraz(n + 1, 1), img(Obrazek::Image30));
        QCOMPARE(k.wyrownanieObrazka(n + 1, 1), kod(1));
        QCOMPARE(k.tekst(n + 2, 3), QStringLiteral("O = 3\nB = 2"));
        QCOMPARE(k.wyrownanie(n + 2, 3), kod(1));
        QCOMPARE(k.obraz(n + 2, 3), img(Obrazek::Image31));
        QCOMPARE(k.wyrownanieObrazka(n + 2, 3), kod(7));
        QCOMPARE(k.tekst(n + 1, 14), QStringLiteral("O = 4\nB = 0"));
        // Days without bookings: empty, on the fixed cells' background.
        const QColor stale = k.g->palette().color(QPalette::Button);
        for (int c = 1; c <= 14; ++c) {
            QCOMPARE(k.tlo(n + 1, c), stale);
            QCOMPARE(k.tlo(n + 2, c), stale);
        }
        QCOMPARE(k.tekst(n + 2, 1), QString());
        QVERIFY(k.obraz(n + 2, 1).isNull());
        QCOMPARE(k.tekst(n + 1, 0), QString());
        QCOMPARE(k.tekst(n + 2, 0), QString());
    }
}

void TestKalendarz::widokKierowcow_data()
{
    QTest::addColumn<int>("wiersz");
    QTest::addColumn<int>("kolumna");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("zolty");
    QTest::addColumn<QString>("miejsce");

    QTest::newRow("last drop-off, Null stop first") << 1 << 1 << "Netherlands\nAmsterdam" << false
                                                    << "[52.37 4.89]";
    QTest::newRow("first pick-up, yellow") << 1 << 2 << "Poland\nTarnów" << true << "Tarnów";
    QTest::newRow("no assignment") << 1 << 3 << "" << false << "";
    QTest::newRow("first of two assignments") << 2 << 4 << "Germany\nDortmund" << false
                                              << "Dortmund";
    QTest::newRow("only bookings from abroad") << 3 << 3 << "" << false << "";
}

void TestKalendarz::widokKierowcow()
{
    QFETCH(int, wiersz);
    QFETCH(int, kolumna);
    QFETCH(QString, tekst);
    QFETCH(bool, zolty);
    QFETCH(QString, miejsce);

    Kal k;
    QVERIFY(k.przygotuj());
    k.wyznacz(false);
    QCOMPARE(k.tekst(1, 0), QStringLiteral("Anna"));
    QCOMPARE(k.tekst(3, 0), QStringLiteral("Czesław"));
    QCOMPARE(k.tekst(wiersz, kolumna), tekst);
    QCOMPARE(k.tlo(wiersz, kolumna), zolty ? QColor(255, 255, 0) : QColor());
    QCOMPARE(k.wyrownanie(wiersz, kolumna), kod(3));
    QVERIFY(k.obraz(wiersz, kolumna).isNull());
    const auto &m = load::loadState().MiejscaKierowcow;
    QCOMPARE(m.size(), 4);
    for (const QStringList &w : m)
        QCOMPARE(w.size(), 16);
    QCOMPARE(m.at(wiersz).at(kolumna), miejsce);
}

void TestKalendarz::szerokosciKolumn()
{
    Kal k;
    QVERIFY(k.przygotuj());
    k.wyznacz(false);
    const int etykiety = qMax(szerokosc("Anna"), qMax(szerokosc("Bartłomiej Długi"),
                                                      szerokosc("Czesław")));
    QCOMPARE(k.g->verticalHeader()->width(), core::twipsToPixels(etykiety));
    // A two-line cell counts with its longer line; a column without towns keeps 1100.
    QCOMPARE(k.g->columnWidth(0),
             core::twipsToPixels(qMax(1100, szerokosc(QStringLiteral("Netherlands")))));
    QCOMPARE(k.g->columnWidth(2), core::twipsToPixels(1100));

    // The vehicles view: every day 1100 twips.
    k.wyznacz(true);
    QCOMPARE(k.g->columnWidth(0), core::twipsToPixels(1100));
    QCOMPARE(k.g->verticalHeader()->width(),
             core::twipsToPixels(qMax(szerokosc("(A) KR 1"), szerokosc("WX 2"))));
}

void TestKalendarz::bezWierszy()
{
    Kal k;
    QVERIFY(k.przygotuj());
    mainState().TabKierowcy.clear();
    k.wyznacz(false);
    QCOMPARE(k.g->rowCount(), 2);
    QCOMPARE(k.g->verticalHeader()->width(), 0);
    QCOMPARE(k.tekst(1, 1), QStringLiteral("O = 5\nB = 3"));
    QCOMPARE(load::loadState().MiejscaKierowcow.size(), 1);
}

void TestKalendarz::obrazSiatki()
{
    Kal k;
    QVERIFY(k.przygotuj());
    k.t->resize(1500, 900);
    k.t->show();
    QVERIFY(QTest::qWaitForWindowExposed(k.t.get()));
    // The window's first activation runs first.
    QCoreApplication::processEvents();
    k.t->SSTab1->setCurrentIndex(3);
    QVERIFY(load::T8(*k.t)->isVisible());
    k.wyznacz(true);
    QCoreApplication::processEvents();
    const QImage obraz = k.g->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);

    auto policz = [&](int r, int c, double od, double doUlamka, auto warunek) {
        const QRect rect = k.g->visualRect(k.g->model()->index(r - 1, c - 1));
        int ile = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left() + int(rect.width() * od);
                 x < rect.left() + int(rect.width() * doUlamka); ++x) {
                if (warunek(QColor(obraz.pixel(x, y))))
                    ++ile;
            }
        }
        return ile;
    };
    auto zielony = [](const QColor &c) { return c.green() > 100 && c.red() < 90 && c.blue() < 90; };
    auto czerwony = [](const QColor &c) { return c.red() > 170 && c.green() < 80 && c.blue() < 80; };
    auto ciemny = [](const QColor &c) { return c.red() < 90 && c.green() < 90 && c.blue() < 90; };

    // Outbound: the arrow on the left, the numbers on the right.
    QVERIFY(policz(1, 1, 0.0, 0.45, zielony) > 30);
    QCOMPARE(policz(1, 1, 0.55, 1.0, zielony), 0);
    QVERIFY(policz(1, 1, 0.55, 1.0, ciemny) > 10);
    // Return: the arrow on the right, the numbers on the left.
    QVERIFY(policz(2, 3, 0.55, 1.0, zielony) > 30);
    QCOMPARE(policz(2, 3, 0.0, 0.45, zielony), 0);
    QVERIFY(policz(2, 3, 0.0, 0.45, ciemny) > 10);
    // Both ways: the red cross in the middle, nothing at the sides.
    QVERIFY(policz(1, 2, 0.3, 0.7, czerwony) > 30);
    QCOMPARE(policz(1, 2, 0.0, 0.2, czerwony), 0);
    QCOMPARE(policz(1, 2, 0.8, 1.0, czerwony), 0);
    // An empty cell is empty.
    QCOMPARE(policz(2, 1, 0.0, 1.0, zielony) + policz(2, 1, 0.0, 1.0, ciemny), 0);
}

void TestKalendarz::zmianaWidokuWTrakcie()
{
    Kal k;
    QVERIFY(k.przygotuj());
    // A calculation of the drivers view that ended whole.
    k.wyznacz(false);
    const auto miejsca = load::loadState().MiejscaKierowcow;
    QCOMPARE(k.k->ukonczoneObliczenia(), 1);

    // The view changes while the drivers view fills again: the fill stops at its next cell and
    // the vehicles view is computed once, whole.
    int klikniecia = 0;
    QTimer::singleShot(0, k.t.get(), [&] {
        ++klikniecia;
        load::T8(*k.t)->XPOption4->click();
    });
    k.wyznacz(false);
    QCOMPARE(klikniecia, 1);
    QCOMPARE(k.k->ukonczoneObliczenia(), 2);
    QVERIFY(load::T8(*k.t)->XPOption4->isChecked());
    QCOMPARE(k.g->rowCount(), 4);
    QCOMPARE(k.tekst(1, 0), QStringLiteral("(A) KR 1"));
    QCOMPARE(k.tekst(1, 1), QStringLiteral("O = 2\nB = 7"));
    QCOMPARE(k.tekst(2, 3), QStringLiteral("O = 3\nB = 2"));
    QCOMPARE(k.tekst(3, 1), QStringLiteral("O = 5\nB = 3"));
    QVERIFY(k.tekst(0, 1).endsWith(QStringLiteral("śr.")));
    // Nothing of the stopped drivers view is left in the places.
    QCOMPARE(load::loadState().MiejscaKierowcow, miejsca);
}

void TestKalendarz::zlaData()
{
    Kal k;
    QVERIFY(k.przygotuj());
    k.wyznacz(true, QString());
    QCOMPARE(k.f.env.host().messageTexts(),
             QStringList{QStringLiteral("Niepoprawna data OBCIĄŻENIA OD - Popraw !")});
    QVERIFY(k.f.env.host().beeps > 0);
    QVERIFY(k.g->isHidden());
    QCOMPARE(k.g->rowCount(), 0);
    // Choosing a view before a date was picked says the same.
    load::T8(*k.t)->XPOption5->click();
    QCOMPARE(k.f.env.host().messages.size(), 2);
}

void TestKalendarz::wyborDaty()
{
    Kal k;
    QVERIFY(k.przygotuj());
    auto &host = k.f.env.host();
    // Cancelled: nothing changes.
    load::T8(*k.t)->Image47->click();
    QCOMPARE(host.dateRequests.size(), 1);
    QCOMPARE(host.dateRequests.at(0).caption, QStringLiteral("OD"));
    QCOMPARE(host.dateRequests.at(0).date, core::today());
    QVERIFY(load::T8(*k.t)->XPText17->text().isEmpty());
    QVERIFY(k.g->isHidden());
    QCOMPARE(core::state().WynikOK, 0);

    host.dateAnswers.enqueue({true, QDate(2024, 12, 25)});
    load::T8(*k.t)->XPOption4->setChecked(true);
    load::T8(*k.t)->Image47->click();
    QCOMPARE(load::T8(*k.t)->XPText17->text(), QStringLiteral("2024-12-25"));
    QCOMPARE(k.k->ukonczoneObliczenia(), 1);
    QCOMPARE(k.tekst(1, 1), QStringLiteral("O = 2\nB = 7"));
    QCOMPARE(core::state().WynikOK, 0);
    // The next picker opens on the date in the box.
    load::T8(*k.t)->Image47->click();
    QCOMPARE(host.dateRequests.last().date, QDate(2024, 12, 25));
    QCOMPARE(k.k->ukonczoneObliczenia(), 1);
}

void TestKalendarz::podwojneKlikniecia()
{
    Kal k;
    QVERIFY(k.przygotuj());
    mainState().MapaAktywna = true;
    // Vehicles view: nothing anywhere.
    k.wyznacz(true);
    load::loadState().MiejscaKierowcow = QVector<QStringList>(4, QStringList(16, "stare"));
    for (int r = 0; r <= 4; ++r) {
        for (int c = 0; c <= 14; ++c)
            k.k->Grid17_DblClick(r, c);
    }
    QVERIFY(k.pinezki.isEmpty());

    // Drivers view: header, labels, empty cells and totals do nothing; a town goes on the map.
    k.wyznacz(false);
    for (auto [r, c] : {std::pair{0, 1}, {1, 0}, {1, 3}, {3, 3}, {4, 1}, {5, 1}, {9, 9}})
        k.k->Grid17_DblClick(r, c);
    QVERIFY(k.pinezki.isEmpty());
    k.k->Grid17_DblClick(1, 1);
    QCOMPARE(k.pinezki, QStringList{"[52.37 4.89]|1|1||O"});

    // Through the grid itself: the cell under the pointer.
    k.t->resize(1500, 900);
    k.t->show();
    QVERIFY(QTest::qWaitForWindowExposed(k.t.get()));
    // The window's first activation runs first.
    QCoreApplication::processEvents();
    k.t->SSTab1->setCurrentIndex(3);
    QVERIFY(load::T8(*k.t)->isVisible());
    QCoreApplication::processEvents();
    const QRect rect = k.g->visualRect(k.g->model()->index(1, 3)); // K2 on the 28th
    // An item view takes a double-click as the second press on the cell it was pressed on.
    QTest::mousePress(k.g->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseRelease(k.g->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(k.g->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(k.pinezki.size(), 2);
    QCOMPARE(k.pinezki.last(), QStringLiteral("Dortmund|1|1||O"));

    // Without the map window nothing happens.
    mainState().MapaAktywna = false;
    k.k->Grid17_DblClick(1, 1);
    QCOMPARE(k.pinezki.size(), 2);
}

void TestKalendarz::bladZapytania()
{
    Kal k;
    QVERIFY(k.przygotuj());
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("DROP TABLE TS_Auto_Kierowca")));
    k.wyznacz(false);
    // One message with the database's error; the calculation stopped, the grid shows.
    QCOMPARE(k.f.env.host().messages.size(), 1);
    const QString tekst = k.f.env.host().messages.at(0).text;
    QVERIFY2(tekst.contains(QStringLiteral("Numer błędu: ")), qPrintable(tekst));
    QVERIFY(tekst.contains(QStringLiteral("Opis błędu: ")));
    QCOMPARE(k.k->ukonczoneObliczenia(), 0);
    QVERIFY(!k.g->isHidden());
    QCOMPARE(k.tekst(1, 1), QString());
    QCOMPARE(k.tekst(4, 1), QString());
    // The vehicles view does not read the assignments.
    k.wyznacz(true);
    QCOMPARE(k.f.env.host().messages.size(), 1);
    QCOMPARE(k.k->ukonczoneObliczenia(), 1);
}

void TestKalendarz::startNaKierowcach()
{
    LoadFixture f;
    TransportForm t;
    QVERIFY(load::T8(t)->XPOption5->isChecked());
    QVERIFY(!load::T8(t)->XPOption4->isChecked());
    QVERIFY(load::T8(t)->XPText17->text().isEmpty());
    QVERIFY(load::T8(t)->XPText17->isReadOnly());
    QCOMPARE(load::T8(t)->XPText17->maxLength(), 10);
    QCOMPARE(load::T8(t)->Image47->toolTip(), QStringLiteral("Wskaż datę OD"));
    QCOMPARE(load::T8(t)->XPButton25->toolTip(), QStringLiteral("Wyznacz obciążenia"));
    QVERIFY(load::T8(t)->Grid17->isHidden());
}

void TestKalendarz::zapytaniaNieRosnaZWierszami_data()
{
    QTest::addColumn<bool>("pojazdy");
    QTest::newRow("vehicles") << true;
    QTest::newRow("drivers") << false;
}

// The fourteen days are read at once, whatever the number of vehicles or drivers: a view with
// twice the rows runs no more statements, and its rows show the same cells.
void TestKalendarz::zapytaniaNieRosnaZWierszami()
{
    QFETCH(bool, pojazdy);
    Kal k;
    QVERIFY(k.przygotuj());
    auto policzZapytania = [&] {
        const qint64 przed = load::loadState().zapytaniaKalendarza;
        k.wyznacz(pojazdy);
        return load::loadState().zapytaniaKalendarza - przed;
    };
    const qint64 mniej = policzZapytania();
    QVERIFY(mniej > 0);
    const QString komorka = pojazdy ? k.tekst(1, 1) : k.tekst(2, 4);
    MainState &ms = mainState();
    if (pojazdy)
        ms.TabAuta += ms.TabAuta;
    else
        ms.TabKierowcy += ms.TabKierowcy;
    const qint64 wiecej = policzZapytania();
    QCOMPARE(wiecej, mniej);
    const int n = pojazdy ? 2 : 3;
    QCOMPARE(k.g->rowCount(), 2 * n + 2);
    QCOMPARE(pojazdy ? k.tekst(n + 1, 1) : k.tekst(n + 2, 4), komorka);
}

void TestKalendarz::tenSamNaObuSilnikach_data()
{
    QTest::addColumn<bool>("pojazdy");
    QTest::newRow("vehicles") << true;
    QTest::newRow("drivers") << false;
}

// The calendar of the same bookings shows the same cells on a database file, whose rows it
// takes from the engine as it holds them, and on the server, through the driver's rows: texts,
// pictures, alignments, colours and the drivers' places.
void TestKalendarz::tenSamNaObuSilnikach()
{
    QFETCH(bool, pojazdy);
    if (!TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server");
    QStringList komorki[2];
    for (int serwer = 0; serwer <= 1; ++serwer) {
        Kal k;
        QVERIFY(k.przygotuj(true, serwer == 1));
        k.wyznacz(pojazdy);
        QCOMPARE(k.g->rowCount(), (pojazdy ? 2 : 3) + 2);
        for (int r = 1; r <= k.g->rowCount(); ++r) {
            for (int c = 0; c <= 14; ++c) {
                const QPixmap obraz = c > 0 ? k.dana(r, c, load::RolaObrazka).value<QPixmap>()
                                            : QPixmap();
                komorki[serwer] << QStringLiteral("%1,%2 \"%3\" %4 %5 %6 %7")
                                       .arg(r)
                                       .arg(c)
                                       .arg(k.tekst(r, c))
                                       .arg(c > 0 ? k.tlo(r, c).name() : QString())
                                       .arg(c > 0 ? k.wyrownanie(r, c) : 0)
                                       .arg(obraz.isNull() ? 0 : obraz.cacheKey())
                                       .arg(c > 0 ? k.wyrownanieObrazka(r, c) : 0);
            }
        }
        for (const QStringList &w : load::loadState().MiejscaKierowcow)
            komorki[serwer] << w.join(QLatin1Char('|'));
    }
    QCOMPARE(komorki[1], komorki[0]);
}

QTEST_MAIN(TestKalendarz)
#include "tst_kalendarz.moc"
