#include "NaklejkiTestSupport.h"
#include "TestEnvironment.h"

#include "CupsTest.h"
#include "core/CoreState.h"
#include "core/Settings.h"
#include "labels/PodgladNaklejek.h"
#include "mainwindow/MainState.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace labels;

namespace
{
const QColor kSzary(128, 128, 128);

// n labels of a kind; parcel labels with a red logo of 40 x 30 pixels (600 x 450 twips).
TrescNaklejek tresc(Rodzaj r, int n)
{
    TrescNaklejek t;
    t.rodzaj = r;
    t.pojazd = QStringLiteral("(A) WA 1111");
    t.firma = QStringLiteral("Przewozy Nowak");
    if (r == Rodzaj::Paczki) {
        t.logo = QImage(40, 30, QImage::Format_RGB32);
        t.logo.fill(Qt::red);
    }
    const int kolumn = r == Rodzaj::Paczki ? 11 : 10;
    for (int i = 1; i <= n; ++i) {
        QStringList e;
        for (int c = 0; c < kolumn; ++c)
            e << QStringLiteral("T%1").arg(c);
        t.tab << e;
    }
    return t;
}

// Rows (poziomo) or columns around `pos` (pixels) that hold at least one grey pixel between
// `od` and `doP`; the grid's pen width.
int grubosc(const QImage &img, bool poziomo, double pos, int od, int doP)
{
    int n = 0;
    for (int p = qRound(pos) - 4; p <= qRound(pos) + 4; ++p) {
        bool jest = false;
        for (int q = od; q <= doP && !jest; ++q) {
            const QPoint pt = poziomo ? QPoint(q, p) : QPoint(p, q);
            jest = img.rect().contains(pt) && img.pixelColor(pt) == kSzary;
        }
        n += jest;
    }
    return n;
}

// Whether a line of the grid is dotted: grey and white pixels alternate along it.
bool kropkowana(const QImage &img, bool poziomo, double pos, int od, int doP)
{
    int szare = 0, biale = 0;
    for (int p = qRound(pos) - 2; p <= qRound(pos) + 2; ++p)
        for (int q = od; q <= doP; ++q) {
            const QPoint pt = poziomo ? QPoint(q, p) : QPoint(p, q);
            if (!img.rect().contains(pt))
                continue;
            const QColor c = img.pixelColor(pt);
            szare += c == kSzary;
            biale += c == QColor(Qt::white);
        }
    return szare > (doP - od) / 5 && biale > szare;
}

// The logo's red, also where its edge is smoothed or its colours compressed.
bool czerwony(const QColor &c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }

// The bounding box of the red pixels inside a rectangle.
QRect czerwone(const QImage &img, const QRect &w)
{
    QRect r;
    for (int y = w.top(); y <= w.bottom(); ++y)
        for (int x = w.left(); x <= w.right(); ++x)
            if (img.rect().contains(x, y) && czerwony(img.pixelColor(x, y)))
                r |= QRect(x, y, 1, 1);
    return r;
}

bool biale(const QImage &img, const QRect &w)
{
    for (int y = w.top(); y <= w.bottom(); ++y)
        for (int x = w.left(); x <= w.right(); ++x)
            if (img.pixelColor(x, y) != QColor(Qt::white))
                return false;
    return true;
}

int ileSzarych(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) == kSzary;
    return n;
}

// Page 1 of a PDF at 96 dpi without smoothing, so every colour is one the page drew.
QImage raster(const QString &pdf, const QString &folder)
{
    const QString wyjscie = QDir(folder).filePath(QStringLiteral("strona"));
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {"-r", "96", "-aa", "no", "-aaVector", "no", "-png", "-f", "1", "-l", "1",
                       "-singlefile", pdf, wyjscie});
    return QImage(wyjscie + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

void powieksz(printing::PodgladWydruku &o, double skala)
{
    for (int i = 0; i < qRound(qAbs(skala - 1.0) * 10); ++i)
        skala > 1.0 ? o.SSCommand5_Click() : o.SSCommand6_Click();
    QCOMPARE(core::state().SkalaWydruku, skala);
}
} // namespace

// The label previews: the preview shell over the label sheets.
class PodgladNaklejekTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        mainwindow::resetMainState();
        core::state().SkalaWydruku = 1.0;
    }

    // Parcel sheets at three zooms: the dotted grey grid on the cell borders with its pen, the
    // logo centred in each used cell, the unused cell blank; landscape paper.
    void paczki_data()
    {
        QTest::addColumn<double>("skala");
        QTest::addColumn<int>("pioro");
        QTest::newRow("0.5") << 0.5 << 1;
        QTest::newRow("1") << 1.0 << 1;
        QTest::newRow("1.4") << 1.4 << 1;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2") << 2.0 << 2;
    }
    void paczki()
    {
        QFETCH(double, skala);
        QFETCH(int, pioro);
        TestEnvironment env;
        DokumentNaklejek d(tresc(Rodzaj::Paczki, 3));
        printing::PodgladWydruku o(d);
        QCOMPARE(o.Label1->text(), QStringLiteral("1/1"));
        QVERIFY(o.stronaTwips().width() > o.stronaTwips().height());
        powieksz(o, skala);
        QCOMPARE(gruboscSiatki(skala), pioro);
        const QImage img = o.Picture1->pixmap().toImage();
        QCOMPARE(img.width(), qRound(o.stronaTwips().width() * skala / 15));
        // The sheet lies 1000 twips inside the job's surface, which begins at the printable
        // area's corner.
        const double poczatek = o.stronaZadania().powierzchnia.top();
        QCOMPARE(o.stronaZadania().powierzchnia.left(), poczatek);
        const auto px = [=](double twipy) { return (twipy + 1000 + poczatek) * skala / 15; };
        // Each line measured between the lines that cross it.
        for (int k = 0; k <= 2; ++k) {
            const double y = px(5000 * k), x = px(7250 * k);
            for (int c = 0; c < 2; ++c) {
                const int od = int(px(7250 * c + 200)), doP = int(px(7250 * c + 7050));
                QCOMPARE(grubosc(img, true, y, od, doP), pioro);
                QVERIFY(kropkowana(img, true, y, od, doP));
                const int odY = int(px(5000 * c + 200)), doY = int(px(5000 * c + 4800));
                QCOMPARE(grubosc(img, false, x, odY, doY), pioro);
                QVERIFY(kropkowana(img, false, x, odY, doY));
            }
        }
        // The grid stays on the sheet.
        QCOMPARE(grubosc(img, true, px(5000), 0, int(px(0)) - 5), 0);
        QCOMPARE(grubosc(img, false, px(7250), 0, int(px(0)) - 5), 0);
        for (int i = 0; i < 3; ++i) {
            const int cx = (i % 2) * 7250, cy = (i / 2) * 5000;
            const QRect komorka(QPoint(int(px(cx)) + 3, int(px(cy)) + 3),
                                QPoint(int(px(cx + 7250)) - 3, int(px(cy + 5000)) - 3));
            const QRect logo = czerwone(img, komorka);
            QVERIFY(qAbs(logo.width() - 40 * skala) <= 1.0);
            QVERIFY(qAbs(logo.height() - 30 * skala) <= 1.0);
            QVERIFY(qAbs((logo.left() + logo.right() + 1) / 2.0 - px(cx + 3625)) <= 1.0);
            QVERIFY(qAbs((logo.top() + logo.bottom() + 1) / 2.0 - px(cy + 2500)) <= 1.0);
        }
        QVERIFY(biale(img, QRect(QPoint(int(px(7250)) + 3, int(px(5000)) + 3),
                                 QPoint(int(px(14500)) - 3, int(px(10000)) - 3))));
        QVERIFY(biale(img, QRect(0, 0, img.width(), int(px(0)) - 2)));
    }

    // Luggage sheets: six horizontal and two vertical grid lines across the whole picture, from
    // the page's corner; the unused cells blank; portrait paper.
    void bagaz_data()
    {
        QTest::addColumn<double>("skala");
        QTest::newRow("0.5") << 0.5;
        QTest::newRow("1") << 1.0;
        QTest::newRow("2") << 2.0;
    }
    void bagaz()
    {
        QFETCH(double, skala);
        TestEnvironment env;
        DokumentNaklejek d(tresc(Rodzaj::Bagaz, 2));
        printing::PodgladWydruku o(d);
        QVERIFY(o.stronaTwips().width() < o.stronaTwips().height());
        powieksz(o, skala);
        const QImage img = o.Picture1->pixmap().toImage();
        const int pioro = gruboscSiatki(skala);
        const auto px = [skala](double twipy) { return twipy * skala / 15; };
        for (int k = 1; k <= 6; ++k) {
            QCOMPARE(grubosc(img, true, px(2405 * k), 0, 3), pioro);
            QCOMPARE(grubosc(img, true, px(2405 * k), img.width() - 4, img.width() - 1), pioro);
            QVERIFY(kropkowana(img, true, px(2405 * k), 0, img.width() - 1));
        }
        for (int k = 1; k <= 2; ++k) {
            QCOMPARE(grubosc(img, false, px(3969 * k), 0, 3), pioro);
            QCOMPARE(grubosc(img, false, px(3969 * k), img.height() - 4, img.height() - 1), pioro);
        }
        // No line on the page's own edges.
        QCOMPARE(grubosc(img, true, 0, 10, int(px(3969)) - 10), 0);
        QCOMPARE(grubosc(img, false, 0, 10, int(px(2405)) - 10), 0);
        // Cells 1 and 2 hold text; 3 and the next are blank.
        const auto komorka = [&](int j) {
            const int x0 = 3969 * (j % 3), y0 = 2405 * (j / 3);
            return QRect(QPoint(int(px(x0)) + 3, int(px(y0)) + 3),
                         QPoint(int(px(x0 + 3969)) - 3, int(px(y0 + 2405)) - 3));
        };
        QVERIFY(!biale(img, komorka(0)));
        QVERIFY(!biale(img, komorka(1)));
        for (int j : {2, 3, 10, 20})
            QVERIFY2(biale(img, komorka(j)), qPrintable(QString::number(j)));
    }

    // Pages: no labels shows 0/0 and the grid alone; five parcel labels make two pages, the
    // second with one logo in the top-left cell.
    void strony()
    {
        TestEnvironment env;
        {
            DokumentNaklejek d(tresc(Rodzaj::Paczki, 0));
            printing::PodgladWydruku o(d);
            QCOMPARE(o.Label1->text(), QStringLiteral("0/0"));
            QVERIFY(!o.SSCommand1->isEnabled() && !o.SSCommand2->isEnabled());
            const QImage img = o.Picture1->pixmap().toImage();
            QVERIFY(ileSzarych(img) > 0);
            QVERIFY(czerwone(img, img.rect()).isNull());
        }
        DokumentNaklejek d(tresc(Rodzaj::Paczki, 5));
        printing::PodgladWydruku o(d);
        QCOMPARE(o.Label1->text(), QStringLiteral("1/2"));
        QVERIFY(o.SSCommand2->isEnabled());
        o.SSCommand2_Click();
        QCOMPARE(o.Label1->text(), QStringLiteral("2/2"));
        const QImage img = o.Picture1->pixmap().toImage();
        const QPointF poczatek = o.stronaZadania().powierzchnia.topLeft();
        const auto px = [&](double twipy) { return int((twipy + 1000 + poczatek.x()) / 15); };
        QVERIFY(!czerwone(img, QRect(QPoint(px(0), px(0)), QPoint(px(7250), px(5000)))).isNull());
        QVERIFY(czerwone(img, QRect(QPoint(px(7250) + 2, 0), img.rect().bottomRight())).isNull());
        QVERIFY(czerwone(img, QRect(QPoint(0, px(5000) + 2), img.rect().bottomRight())).isNull());
    }

    // Each window takes and preselects its own type's printer; a printer chosen there prints
    // that window's pages and leaves the stored names as they were.
    void drukarkaOkna_data()
    {
        QTest::addColumn<bool>("bagaz");
        QTest::addColumn<QString>("wlasna");
        QTest::newRow("parcels") << false << "Alfa";
        QTest::newRow("luggage") << true << "Omega";
    }
    void drukarkaOkna()
    {
        QFETCH(bool, bagaz);
        QFETCH(QString, wlasna);
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        TestEnvironment env;
        auto &ms = mainwindow::mainState();
        ms.DrukarkaDomyslna1 = QStringLiteral("biuro");
        ms.DrukarkaDomyslna2 = QStringLiteral("Omega");
        ms.DrukarkaDomyslna3 = QStringLiteral("Alfa");
        DokumentNaklejek d(tresc(bagaz ? Rodzaj::Bagaz : Rodzaj::Paczki, 2));
        printing::PodgladWydruku o(d);
        QCOMPARE(o.drukarka(), wlasna);
        env.host().printerAnswers.enqueue({true, QStringLiteral("biuro")});
        o.SSCommand12_Click();
        QCOMPARE(env.host().printerRequests, QStringList{wlasna});
        QCOMPARE(o.drukarka(), QStringLiteral("biuro"));
        const int przed = cupstest::ostatnieZadanie();
        o.SSCommand4_Click();
        const auto zadania = cupstest::zadaniaPo(przed);
        QCOMPARE(zadania.size(), 1);
        QCOMPARE(zadania.first().kolejka, QStringLiteral("biuro"));
        QCOMPARE(ms.DrukarkaDomyslna2, QStringLiteral("Omega"));
        QCOMPARE(ms.DrukarkaDomyslna3, QStringLiteral("Alfa"));
        for (int typ = 1; typ <= 3; ++typ)
            QVERIFY(!core::readSetting("Drukarka", QStringLiteral("Domyslna%1").arg(typ)).isValid());
        QVERIFY(env.host().messages.isEmpty());
        // The preview's printing is not a page of the print run.
        QVERIFY(!ms.Wydrukowano);
    }

    // Printed from the preview on a printer with margins, the luggage sheet lands on paper from
    // the paper's corner, every label on its cell and every text inside the printable area; the
    // parcel sheet keeps 1000 twips inside the printable area.
    void drukNaMarginesach_data()
    {
        QTest::addColumn<bool>("bagaz");
        QTest::newRow("parcels") << false;
        QTest::newRow("luggage") << true;
    }
    void drukNaMarginesach()
    {
        QFETCH(bool, bagaz);
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        using namespace naklejkitest;
        TestEnvironment env;
        auto &ms = mainwindow::mainState();
        (bagaz ? ms.DrukarkaDomyslna2 : ms.DrukarkaDomyslna3) = kMarginesy;
        const int ile = bagaz ? 21 : 4;
        DokumentNaklejek d(tresc(bagaz ? Rodzaj::Bagaz : Rodzaj::Paczki, ile));
        printing::PodgladWydruku o(d);
        QCOMPARE(o.drukarka(), kMarginesy);
        const int przed = cupstest::ostatnieZadanie();
        o.SSCommand4_Click();
        QVERIFY(env.host().messages.isEmpty());
        const auto zadania = cupstest::zadaniaPo(przed);
        QCOMPARE(zadania.size(), 1);
        const QString pdf = zadania.first().plik;
        const QPointF m = margines(kMarginesy, d.orientacja());
        QVERIFY(m.x() >= 10 && m.y() >= 10);
        const QPointF rog = bagaz ? QPointF() : m + QPointF(50, 50);
        const int szer = bagaz ? 3969 : 7250, wys = bagaz ? 2405 : 5000;
        const int kolumny = bagaz ? 3 : 2, od = bagaz ? 50 : 100;
        const auto s = ciagi(pdf, 1, bagaz ? 4 : 6);
        QString poza;
        for (int j = 0; j < ile; ++j) {
            const double x = rog.x() + szer * (j % kolumny) / 20.0;
            const double y = rog.y() + wys * (j / kolumny) / 20.0;
            // A luggage label's first text: in its cell, moved inward where the margins take
            // part of it.
            if (bagaz)
                QCOMPARE(wKomorce(s, QRectF(x, y, szer / 20.0, wys / 20.0)).value(0),
                         QStringLiteral("T1"));
            else
                QCOMPARE(tekstW(s, x + od / 20.0, y + od / 20.0), QStringLiteral("T1"));
        }
        if (bagaz) {
            QVERIFY2(wObszarze(pdf, obszarWydruku(kMarginesy, d.orientacja()), &poza),
                     qPrintable(poza));
            QVERIFY2(wKomorkach(pdf, QPointF(), QSizeF(szer / 20.0, wys / 20.0), &poza),
                     qPrintable(poza));
        }
        QVERIFY2(naPapierze(pdf, rozmiarStrony(pdf), &poza), qPrintable(poza));
    }

    // Printed from the preview on a printer that reaches too little of some cells, the labels
    // there are announced before the job: which are left out whole, which lose or shorten which
    // of their parts; labels on the cells it reaches whole, and parcel labels, print without a
    // word.
    void drukNaSzerokichMarginesach_data()
    {
        QTest::addColumn<QString>("kolejka");
        QTest::addColumn<bool>("bagaz");
        QTest::addColumn<int>("ile");
        QTest::addColumn<QString>("komunikat");
        const QString bagaze = QStringLiteral(" nie zmieszczą się w całości naklejki na bagaże");
        const QString pominiete =
            QStringLiteral("\rPominięte w całości (nie zostaną wydrukowane) naklejki w miejscach: ");
        const QString bezGory =
            QStringLiteral(" - brak: pasażer, telefony, adres startowy, numer rejestracyjny.");
        QTest::newRow("wide margins, luggage: a full sheet")
            << cupstest::kSzerokie << true << 21
            << QStringLiteral("Na drukarce Szerokie") + bagaze +
                   QStringLiteral(" (miejsca arkusza: wiersz/kolumna).\rNaklejki w miejscach "
                                  "7/1, 7/2, 7/3") +
                   bezGory;
        QTest::newRow("wide margins, luggage: the bottom row's first place")
            << cupstest::kSzerokie << true << 19
            << QStringLiteral("Na drukarce Szerokie") + bagaze +
                   QStringLiteral(" (miejsca arkusza: wiersz/kolumna).\rNaklejki w miejscach 7/1") +
                   bezGory;
        QTest::newRow("wide margins, luggage: the top rows only")
            << cupstest::kSzerokie << true << 6 << "";
        QTest::newRow("wide margins, parcels") << cupstest::kSzerokie << false << 4 << "";
        QTest::newRow("A5, luggage: a full sheet")
            << QStringLiteral("A5") << true << 21
            << QStringLiteral("Na drukarce A5") + bagaze +
                   QStringLiteral(" (miejsca arkusza: wiersz/kolumna).") + pominiete +
                   QStringLiteral("1/3, 2/3, 3/3, 4/3, 5/3, 6/1, 6/2, 6/3, 7/1, 7/2, 7/3.");
        QTest::newRow("A5, luggage: two sheets")
            << QStringLiteral("A5") << true << 24
            << QStringLiteral("Na drukarce A5") + bagaze +
                   QStringLiteral(" (miejsca arkusza: strona/wiersz/kolumna).") + pominiete +
                   QStringLiteral("1/1/3, 1/2/3, 1/3/3, 1/4/3, 1/5/3, 1/6/1, 1/6/2, 1/6/3, "
                                  "1/7/1, 1/7/2, 1/7/3, 2/1/3.");
        QTest::newRow("Letter, luggage: a full sheet")
            << QStringLiteral("Letter") << true << 21
            << QStringLiteral("Na drukarce Letter") + bagaze +
                   QStringLiteral(" (miejsca arkusza: wiersz/kolumna).\rNaklejki w miejscach "
                                  "1/1, 1/2, 1/3, 7/1, 7/2, 7/3") +
                   bezGory;
    }
    void drukNaSzerokichMarginesach()
    {
        QFETCH(QString, kolejka);
        QFETCH(bool, bagaz);
        QFETCH(int, ile);
        QFETCH(QString, komunikat);
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        using namespace naklejkitest;
        TestEnvironment env;
        auto &ms = mainwindow::mainState();
        (bagaz ? ms.DrukarkaDomyslna2 : ms.DrukarkaDomyslna3) = kolejka;
        DokumentNaklejek d(tresc(bagaz ? Rodzaj::Bagaz : Rodzaj::Paczki, ile));
        printing::PodgladWydruku o(d);
        const int przed = cupstest::ostatnieZadanie();
        o.SSCommand4_Click();
        QCOMPARE(cupstest::zadaniaPo(przed).size(), 1);
        if (komunikat.isEmpty()) {
            QVERIFY(env.host().messages.isEmpty());
            return;
        }
        QCOMPARE(env.host().messageTexts(), QStringList{komunikat});
    }

    // The page printed from the preview is the page without its grid; a stale parcel printer
    // name prints on the default queue.
    void drukBezSiatki()
    {
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        TestEnvironment env;
        mainwindow::mainState().DrukarkaDomyslna3 = QStringLiteral("Gamma");
        DokumentNaklejek d(tresc(Rodzaj::Paczki, 3));
        printing::PodgladWydruku o(d);
        QCOMPARE(o.drukarka(), QStringLiteral("biuro"));
        powieksz(o, 1.5);
        const int przed = cupstest::ostatnieZadanie();
        o.SSCommand3_Click();
        const auto zadania = cupstest::zadaniaPo(przed);
        QCOMPARE(zadania.size(), 1);
        QCOMPARE(zadania.first().kolejka, QStringLiteral("biuro"));
        QCOMPARE(cupstest::liczbaStron(zadania.first().plik), 1);
        QTemporaryDir dir;
        const QImage papier = raster(zadania.first().plik, dir.path());
        QVERIFY(papier.width() > papier.height());
        QCOMPARE(ileSzarych(papier), 0);
        // The queue prints in grey: the logo is a dark grey block, not the grid's grey.
        int logo = 0;
        for (int y = 0; y < papier.height(); ++y)
            for (int x = 0; x < papier.width(); ++x) {
                const QColor c = papier.pixelColor(x, y);
                logo += c.red() == c.green() && c.green() == c.blue() && c.red() > 40 &&
                        c.red() < 110;
            }
        QVERIFY(logo >= 3 * 40 * 30 * 9 / 10);
        QVERIFY(ileSzarych(o.Picture1->pixmap().toImage()) > 0);
        QCOMPARE(core::state().SkalaWydruku, 1.5);
    }
};

QTEST_MAIN(PodgladNaklejekTest)
#include "tst_podgladnaklejek.moc"
