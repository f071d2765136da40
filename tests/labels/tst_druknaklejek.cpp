#include "NaklejkiTestSupport.h"

#include "core/CoreState.h"
#include "core/DrukujTekst.h"

#include <QTemporaryDir>

using namespace labels;
using namespace naklejkitest;

namespace
{
// n parcel or luggage labels whose texts name their number: "Nadawca 3", "Pasażer 3", ...
TrescNaklejek tresc(Rodzaj r, int n)
{
    TrescNaklejek t;
    t.rodzaj = r;
    t.pojazd = QStringLiteral("(A) WA 1111");
    t.firma = QStringLiteral("Przewozy Nowak");
    for (int i = 1; i <= n; ++i) {
        const QString s = QString::number(i);
        if (r == Rodzaj::Paczki)
            t.tab << QStringList{"Wyjazd",      "Nadawca " + s,  "Tel " + s,    "Poland",
                                 "00-001 Wwa",  "Prosta " + s,   "Odbiorca " + s, "Tel2 " + s,
                                 "Germany",     "10115 Berlin",  "Haupt " + s};
        else
            t.tab << QStringList{"WA 1111", "Pasażer " + s, "Tel " + s,     "Poland",
                                 "Wwa " + s, "Prosta " + s, "Germany",      "Berlin " + s,
                                 "Haupt " + s, "WYJAZD"};
    }
    return t;
}

// The pages on an A4 PDF file without margins in the sheet's orientation: the drawing surface is
// the whole sheet.
QString wPdf(const TrescNaklejek &t, const QList<int> &strony, const QString &plik)
{
    return printingtest::wPdf([&](int s, core::CelPaintera &cel) { rysujStrone(cel, t, s, false); },
                              strony, plik, opisRodzaju(t.rodzaj).orientacja);
}

// The expected text of label n.
QString dla(const QString &wzor, int n)
{
    return wzor.contains(QLatin1String("%1")) ? wzor.arg(n) : wzor;
}

// Luggage labels print on "Omega", parcel labels on "Alfa".
mainwindow::MainState &kolejkiNaklejek()
{
    auto &ms = mainwindow::mainState();
    ms.DrukarkaDomyslna2 = QStringLiteral("Omega");
    ms.DrukarkaDomyslna3 = QStringLiteral("Alfa");
    return ms;
}

// Twips of the page to points.
double pt(double twips) { return twips / 20.0; }
} // namespace

// The label sheets on paper: PDF files drawn by the page routine, and print jobs on the test
// scheduler's queues read back from its spool folder.
class DrukNaklejekTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void init() { core::state().SkalaWydruku = 1.0; }

    void strony_data()
    {
        QTest::addColumn<int>("naklejki");
        QTest::addColumn<int>("paczki");
        QTest::addColumn<int>("bagaze");
        QTest::newRow("0") << 0 << 0 << 0;
        QTest::newRow("1") << 1 << 1 << 1;
        QTest::newRow("4") << 4 << 1 << 1;
        QTest::newRow("5") << 5 << 2 << 1;
        QTest::newRow("21") << 21 << 6 << 1;
        QTest::newRow("22") << 22 << 6 << 2;
    }
    void strony()
    {
        QFETCH(int, naklejki);
        QFETCH(int, paczki);
        QFETCH(int, bagaze);
        QCOMPARE(iloscStron(naklejki, opisRodzaju(Rodzaj::Paczki).naStronie), paczki);
        QCOMPARE(iloscStron(naklejki, opisRodzaju(Rodzaj::Bagaz).naStronie), bagaze);
    }

    // Every item of a parcel label at its place in its cell, on a sheet 1000 twips inside the
    // surface: items of cell 1 (0, 0), cell 2 (7250, 0) and cell 3 (0, 5000).
    void paczkiPozycje_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("align");
        QTest::addColumn<QString>("tekst"); // %1 the label's number
        QTest::newRow("sender") << 100 << 100 << 0 << "Nadawca %1";
        QTest::newRow("sender's phones") << 100 << 400 << 0 << "Tel %1";
        QTest::newRow("pick-up country") << 100 << 700 << 0 << "Poland";
        QTest::newRow("pick-up town") << 100 << 1000 << 0 << "00-001 Wwa";
        QTest::newRow("pick-up street") << 100 << 1300 << 0 << "Prosta %1";
        QTest::newRow("vehicle, ending at 7150") << 7150 << 100 << 2 << "(A) WA 1111";
        QTest::newRow("operator, centred on 3575") << 3575 << 2000 << 1 << "Przewozy Nowak";
        QTest::newRow("recipient") << 100 << 3400 << 0 << "Odbiorca %1";
        QTest::newRow("recipient's phone") << 100 << 3700 << 0 << "Tel2 %1";
        QTest::newRow("delivery country") << 100 << 4000 << 0 << "Germany";
        QTest::newRow("delivery town") << 100 << 4300 << 0 << "10115 Berlin";
        QTest::newRow("delivery street") << 100 << 4600 << 0 << "Haupt %1";
        QTest::newRow("direction, ending at 7150") << 7150 << 4600 << 2 << "Wyjazd";
    }
    void paczkiPozycje()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, align);
        QFETCH(QString, tekst);
        const QString pdf = wPdf(tresc(Rodzaj::Paczki, 5), {1, 2}, m_dir.filePath("p.pdf"));
        QCOMPARE(cupstest::liczbaStron(pdf), 2);
        const QSizeF a4 = rozmiarStrony(pdf);
        QVERIFY2(a4.width() > 841 && a4.width() < 843 && a4.height() < 596, "landscape A4");
        const auto s1 = ciagi(pdf, 1, 6);
        const int komorki[][2] = {{0, 0}, {7250, 0}, {0, 5000}, {7250, 5000}};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(tekstW(s1, pt(1000 + komorki[i][0] + x), pt(1000 + komorki[i][1] + y), align),
                     dla(tekst, i + 1));
        // Page 2: label 5 in the top-left cell, the others blank.
        const auto s2 = ciagi(pdf, 2, 6);
        QCOMPARE(tekstW(s2, pt(1000 + x), pt(1000 + y), align), dla(tekst, 5));
        for (int i = 1; i < 4; ++i)
            QCOMPARE(tekstW(s2, pt(1000 + komorki[i][0] + x), pt(1000 + komorki[i][1] + y), align),
                     QString());
    }

    // Luggage labels from the paper's corner, each on its 70 x 42.4 mm cell: the operator's name
    // centred at 1960, 5928 and 9898 in bold, plate and direction ending at x0 + 3919 in bold,
    // the other texts regular; the texts of the rows 2405 apart. Drawn on a PDF file without
    // margins, printed on a raw queue and on one whose PPD declares margins: every text inside
    // its cell and inside the printer's printable area, where the margins take part of the
    // outer cells their texts move inward, in their order; the inner cells as in the file.
    void bagazPozycje_data()
    {
        QTest::addColumn<QString>("kolejka"); // empty: a PDF file
        QTest::newRow("PDF file") << QString();
        QTest::newRow("raw queue") << QStringLiteral("Omega");
        QTest::newRow("queue with margins") << kMarginesy;
    }
    void bagazPozycje()
    {
        QFETCH(QString, kolejka);
        const TrescNaklejek t = tresc(Rodzaj::Bagaz, 22);
        QString pdf;
        if (kolejka.isEmpty()) {
            pdf = wPdf(t, {1, 2}, m_dir.filePath("b.pdf"));
        } else {
            if (!cupstest::dostepny())
                QSKIP("no test print scheduler (scripts/test starts one)");
            TestEnvironment env;
            mainwindow::mainState().DrukarkaDomyslna2 = kolejka;
            const int przed = cupstest::ostatnieZadanie();
            QVERIFY(drukujNaklejki(t));
            QVERIFY(env.host().messages.isEmpty());
            const auto zadania = cupstest::zadaniaPo(przed);
            QCOMPARE(zadania.size(), 1);
            QCOMPARE(zadania.first().kolejka, kolejka);
            pdf = zadania.first().plik;
            printingtest::zachowajStrone(pdf, QStringLiteral("naklejki-bagaz-%1.pdf").arg(kolejka));
        }
        QCOMPARE(cupstest::liczbaStron(pdf), 2);
        const QSizeF a4 = rozmiarStrony(pdf);
        QVERIFY2(a4.width() > 594 && a4.width() < 596 && a4.height() > 841 && a4.height() < 843,
                 "portrait A4");
        const QRectF obszar = kolejka.isEmpty() ? QRectF(QPointF(), a4)
                                                : obszarWydruku(kolejka, QPageLayout::Portrait);
        if (kolejka == kMarginesy)
            QVERIFY(std::abs(obszar.left() - 10) < 0.5 && std::abs(obszar.top() - 16) < 0.5 &&
                    std::abs(a4.width() - obszar.right() - 12) < 0.5 &&
                    std::abs(a4.height() - obszar.bottom() - 14) < 0.5);
        else if (!kolejka.isEmpty())
            QVERIFY(obszar.left() >= 10 && obszar.top() >= 10); // the least Qt keeps
        QString poza;
        QVERIFY2(wObszarze(pdf, obszar, &poza), qPrintable(poza));
        QVERIFY2(wKomorkach(pdf, QPointF(), QSizeF(pt(3969), pt(2405)), &poza), qPrintable(poza));
        const auto s1 = ciagi(pdf, 1, 4);
        const int srodki[] = {1960, 5928, 9898};
        for (int j = 0; j < 21; ++j) {
            const int x0 = 3969 * (j % 3), y0 = 2405 * (j / 3);
            const QString n = QString::number(j + 1);
            QCOMPARE(wKomorce(s1, QRectF(pt(x0), pt(y0), pt(3969), pt(2405))),
                     (QStringList{"Pasażer " + n, "WA 1111", "Tel " + n, "Poland", "Wwa " + n,
                                  "Prosta " + n, "Przewozy Nowak", "Germany", "Berlin " + n,
                                  "Haupt " + n, "WYJAZD"}));
            // Where no margin reaches, every text stands where the file has it.
            const bool wewnatrz = j % 3 == 1 && j / 3 >= 1 && j / 3 <= 5;
            if (!kolejka.isEmpty() && !wewnatrz)
                continue;
            QCOMPARE(tekstW(s1, pt(x0 + 50), pt(y0 + 50)), "Pasażer " + n);
            QCOMPARE(tekstW(s1, pt(x0 + 50), pt(y0 + 250)), "Tel " + n);
            QCOMPARE(tekstW(s1, pt(x0 + 50), pt(y0 + 450)), QStringLiteral("Poland"));
            QCOMPARE(tekstW(s1, pt(x0 + 50), pt(y0 + 650)), "Wwa " + n);
            QCOMPARE(tekstW(s1, pt(x0 + 50), pt(y0 + 850)), "Prosta " + n);
            QCOMPARE(tekstW(s1, pt(x0 + 50), pt(y0 + 1700)), QStringLiteral("Germany"));
            QCOMPARE(tekstW(s1, pt(x0 + 50), pt(y0 + 1900)), "Berlin " + n);
            QCOMPARE(tekstW(s1, pt(x0 + 50), pt(y0 + 2100)), "Haupt " + n);
            QCOMPARE(tekstW(s1, pt(srodki[j % 3]), pt(y0 + 1350), 1),
                     QStringLiteral("Przewozy Nowak"));
            QCOMPARE(tekstW(s1, pt(x0 + 3919), pt(y0 + 50), 2), QStringLiteral("WA 1111"));
            QCOMPARE(tekstW(s1, pt(x0 + 3919), pt(y0 + 2100), 2), QStringLiteral("WYJAZD"));
        }
        // Which texts are bold: exactly the operator's name, the plate and the direction word
        // of every label.
        QMap<QString, int> pogrubione, zwykle;
        for (const Napis &n : napisy(pdf, 1))
            ++(n.pogrubiony ? pogrubione : zwykle)[n.tekst];
        QCOMPARE(pogrubione,
                 (QMap<QString, int>{{"Przewozy Nowak", 21}, {"WA 1111", 21}, {"WYJAZD", 21}}));
        QCOMPARE(zwykle.value(QStringLiteral("Pasażer 1")), 1);
        QCOMPARE(zwykle.value(QStringLiteral("Germany")), 21);
        const auto s2 = ciagi(pdf, 2, 4);
        QCOMPARE(wKomorce(s2, QRectF(0, 0, pt(3969), pt(2405))).value(0),
                 QStringLiteral("Pasażer 22"));
        QVERIFY(wKomorce(s2, QRectF(pt(3969), 0, pt(3969), pt(2405))).isEmpty());
        QCOMPARE(s2.size(), 11);
    }

    // Full sheets of both kinds with texts of everyday length (a long name, two phones, a
    // street with a flat number): no two texts overlap.
    void bezNakladania_data()
    {
        QTest::addColumn<bool>("paczki");
        QTest::newRow("parcels") << true;
        QTest::newRow("luggage") << false;
    }
    void bezNakladania()
    {
        QFETCH(bool, paczki);
        const Rodzaj r = paczki ? Rodzaj::Paczki : Rodzaj::Bagaz;
        TrescNaklejek t = tresc(r, 0);
        t.pojazd = QStringLiteral("(A) WA 1111 - Jan Kowalski");
        t.firma = QStringLiteral("Przewozy Nowak Sp. z o.o.");
        const QString imie = QStringLiteral("Katarzyna Wiśniewska");
        const QString telefony = QStringLiteral("+48600100200 +48600100300");
        for (int i = 0; i < opisRodzaju(r).naStronie; ++i) {
            if (paczki)
                t.tab << QStringList{"Powrót",          imie,          telefony,
                                     "Poland",          "00-950 Warszawa", "Marszałkowska 140/12",
                                     "Schmidt",         "+4917012345", "Germany",
                                     "10115 Berlin",    "Hauptstraße 21"};
            else
                t.tab << QStringList{"WA 1111",         imie,          telefony,
                                     "Poland",          "00-950 Warszawa", "Marszałkowska 140/12",
                                     "Germany",         "10115 Berlin", "Hauptstraße 21",
                                     "POWRÓT"};
        }
        const QString pdf = wPdf(t, {1}, m_dir.filePath(QStringLiteral("pelna.pdf")));
        const QStringList n =
            printingtest::nakladanieNaStronach(pdf, paczki ? "naklejki-paczki.pdf" : "naklejki-bagaz.pdf");
        QVERIFY2(n.isEmpty(), qPrintable(n.join(QLatin1Char('\n'))));
    }

    // A text wider than its cell is shrunk and then cut at the cell's edges, 100 twips inside
    // it, still centred on its place; one that fits stays whole.
    void dlugiTekst_data()
    {
        QTest::addColumn<QString>("firma");
        QTest::addColumn<bool>("ciety");
        QTest::newRow("fits") << "Przewozy Nowak Sp. z o.o." << false;
        QTest::newRow("too wide")
            << "Bardzo Długa Nazwa Przewoźnika Osobowego i Towarowego Sp. z o.o. w Warszawie"
            << true;
    }
    void dlugiTekst()
    {
        QFETCH(QString, firma);
        QFETCH(bool, ciety);
        TrescNaklejek t = tresc(Rodzaj::Paczki, 1);
        t.firma = firma;
        const QString pdf = wPdf(t, {1}, m_dir.filePath("d.pdf"));
        const QString wydrukowana = tekstW(ciagi(pdf, 1, 6), pt(1000 + 3575), pt(1000 + 2000), 1);
        if (ciety) {
            QVERIFY2(wydrukowana.startsWith(QStringLiteral("Bardzo Długa Nazwa")) &&
                         wydrukowana.endsWith(QChar(0x2026)),
                     qPrintable(wydrukowana));
        } else {
            QCOMPARE(wydrukowana, firma);
        }
        QString poza;
        QVERIFY2(wObszarze(pdf, QRectF(pt(1000 + 100), 0, pt(7050), 600), &poza), qPrintable(poza));
    }

    // DrukujPaczka on the parcel-label queue, one landscape job without a blank sheet, four to
    // a page from 1000 twips inside the printable area; DrukujBagaz on the luggage-label queue,
    // one portrait job, 21 to a page from the paper's corner whatever the printer's margins. The
    // last page's first label in its top-left cell and the next cell blank; no labels, no job
    // and the flag false.
    void naDrukarce_data()
    {
        QTest::addColumn<bool>("bagaz");
        QTest::addColumn<int>("ilosc");
        QTest::addColumn<int>("strony");
        QTest::addColumn<QString>("kolejka");
        QTest::newRow("parcels: 4 labels, one page") << false << 4 << 1 << "Alfa";
        QTest::newRow("parcels: 5 labels, two pages") << false << 5 << 2 << "Alfa";
        QTest::newRow("parcels: no labels") << false << 0 << 0 << "Alfa";
        QTest::newRow("parcels: margins") << false << 5 << 2 << kMarginesy;
        QTest::newRow("luggage: 21 labels, one page") << true << 21 << 1 << "Omega";
        QTest::newRow("luggage: 22 labels, two pages") << true << 22 << 2 << "Omega";
        QTest::newRow("luggage: no labels") << true << 0 << 0 << "Omega";
        QTest::newRow("luggage: margins") << true << 22 << 2 << kMarginesy;
    }
    void naDrukarce()
    {
        QFETCH(bool, bagaz);
        QFETCH(int, ilosc);
        QFETCH(int, strony);
        QFETCH(QString, kolejka);
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        Fixture f;
        auto &ms = kolejkiNaklejek();
        (bagaz ? ms.DrukarkaDomyslna2 : ms.DrukarkaDomyslna3) = kolejka;
        const QString co = bagaz ? "O" : "P";
        if (bagaz) {
            // One label a booking: the last one is Anna's.
            for (int i = 1; i <= ilosc; ++i)
                f.rezerwacja({{"klient", i == ilosc ? "anna" : "jan"}, {"Lp1", i}});
        } else {
            // Ilosc 3, then the rest: the labels of one booking run over the page break.
            if (ilosc > 0)
                f.rezerwacja({{"klient", "jan"}, {"Co", co}, {"Lp1", 1}, {"Ilosc", qMin(3, ilosc)}});
            if (ilosc > 3)
                f.rezerwacja({{"klient", "anna"}, {"Co", co}, {"Lp1", 2}, {"Ilosc", ilosc - 3}});
        }
        f.rezerwacja({{"klient", "piotr"}, {"Co", bagaz ? "P" : "O"}, {"Lp1", ilosc + 1}});
        QVERIFY(f.listy());
        core::state().SkalaWydruku = 1.5;
        const int przed = cupstest::ostatnieZadanie();
        QVERIFY(bagaz ? DrukujBagaz(nullptr) : DrukujPaczka(nullptr));
        QCOMPARE(core::state().SkalaWydruku, 1.0);
        QCOMPARE(ms.Wydrukowano, strony > 0);
        QVERIFY(f.env.host().messages.isEmpty());
        const auto zadania = cupstest::zadaniaPo(przed);
        QCOMPARE(zadania.size(), strony > 0 ? 1 : 0);
        if (strony == 0)
            return;
        const QString pdf = zadania.first().plik;
        QCOMPARE(zadania.first().kolejka, kolejka);
        QCOMPARE(cupstest::liczbaStron(pdf), strony);
        const QSizeF a4 = rozmiarStrony(pdf);
        QCOMPARE(a4.width() > a4.height(), !bagaz);
        const QPointF m = margines(kolejka, opisRodzaju(bagaz ? Rodzaj::Bagaz : Rodzaj::Paczki)
                                                .orientacja);
        if (kolejka == kMarginesy)
            QVERIFY(m.x() >= 10 && m.y() >= 10);
        QString poza;
        if (bagaz) {
            // The sheet is as large as the paper, a label on each cell: every text inside its
            // cell and inside the printable area, the right column and the bottom row whole.
            QVERIFY2(wObszarze(pdf, obszarWydruku(kolejka, QPageLayout::Portrait), &poza),
                     qPrintable(poza));
            QVERIFY2(wKomorkach(pdf, QPointF(), QSizeF(pt(3969), pt(2405)), &poza),
                     qPrintable(poza));
            const auto komorka = [](int k, int w) {
                return QRectF(pt(3969 * k), pt(2405 * w), pt(3969), pt(2405));
            };
            const auto s1 = ciagi(pdf, 1, 4);
            QCOMPARE(wKomorce(s1, komorka(0, 0)).value(0), QStringLiteral("Kowalski Jan"));
            QCOMPARE(wKomorce(s1, komorka(1, 0)).value(0), QStringLiteral("Kowalski Jan"));
            const auto sN = ciagi(pdf, strony, 4);
            QCOMPARE(wKomorce(sN, komorka(0, 0)).value(0),
                     strony == 1 ? "Kowalski Jan" : "Nowak Anna");
            QCOMPARE(wKomorce(sN, komorka(1, 0)).value(0),
                     strony == 1 ? QStringLiteral("Kowalski Jan") : QString());
            for (int j = 0; j < 3; ++j) {
                const QStringList gora = wKomorce(s1, komorka(j, 0));
                QVERIFY(gora.contains(QStringLiteral("Przewozy Nowak Sp. z o.o.")));
                QVERIFY(gora.contains(QStringLiteral("WA 1111")));
                const QStringList dol = wKomorce(s1, komorka(j, 6));
                QVERIFY(dol.contains(QStringLiteral("WYJAZD")));
                QVERIFY(dol.contains(QStringLiteral("Hauptstraße 2")));
            }
            return;
        }
        // The sheet's corner on paper, the cell's width, the first text's offset in its cell.
        const double x = m.x() + pt(1000), y = m.y() + pt(1000);
        const double komorka = pt(7250), tekst = pt(100);
        QVERIFY2(naPapierze(pdf, a4, &poza), qPrintable(poza));
        const auto s1 = ciagi(pdf, 1, 6);
        QCOMPARE(tekstW(s1, x + tekst, y + tekst), QStringLiteral("Kowalski Jan"));
        QCOMPARE(tekstW(s1, x + komorka + tekst, y + tekst), QStringLiteral("Kowalski Jan"));
        const auto sN = ciagi(pdf, strony, 6);
        QCOMPARE(tekstW(sN, x + tekst, y + tekst),
                 strony == 1 ? "Kowalski Jan" : "Nowak Anna");
        QCOMPARE(tekstW(sN, x + komorka + tekst, y + tekst),
                 strony == 1 ? QStringLiteral("Kowalski Jan") : QString());
        QCOMPARE(tekstW(s1, x + pt(7250 + 7150), y + pt(5000 + 4600), 2), QStringLiteral("Wyjazd"));
        QCOMPARE(tekstW(s1, x + pt(3575), y + pt(2000), 1),
                 QStringLiteral("Przewozy Nowak Sp. z o.o."));
    }

    // Each document goes to its own type's printer; an empty or stale name to the default.
    void kolejka_data()
    {
        QTest::addColumn<QString>("wartosc");
        QTest::addColumn<QString>("kolejka");
        QTest::newRow("named") << "Omega" << "Omega";
        QTest::newRow("empty: the default") << "" << "biuro";
        QTest::newRow("stale: the default") << "Gamma" << "biuro";
    }
    void kolejka()
    {
        QFETCH(QString, wartosc);
        QFETCH(QString, kolejka);
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        Fixture f;
        auto &ms = mainwindow::mainState();
        ms.DrukarkaDomyslna1 = QStringLiteral("Alfa");
        f.rezerwacja({{"klient", "jan"}, {"Co", "P"}, {"Lp1", 1}});
        f.rezerwacja({{"klient", "anna"}, {"Lp1", 2}});
        QVERIFY(f.listy());
        const int przed = cupstest::ostatnieZadanie();
        ms.DrukarkaDomyslna3 = wartosc;
        ms.DrukarkaDomyslna2 = QStringLiteral("Alfa");
        QVERIFY(DrukujPaczka(nullptr));
        ms.DrukarkaDomyslna3 = QStringLiteral("Alfa");
        ms.DrukarkaDomyslna2 = wartosc;
        QVERIFY(DrukujBagaz(nullptr));
        const auto zadania = cupstest::zadaniaPo(przed);
        QCOMPARE(zadania.size(), 2);
        for (const auto &z : zadania) {
            QCOMPARE(z.kolejka, kolejka);
            QCOMPARE(cupstest::liczbaStron(z.plik), 1);
        }
        QVERIFY(f.env.host().messages.isEmpty());
    }
};

QTEST_MAIN(DrukNaklejekTest)
#include "tst_druknaklejek.moc"
