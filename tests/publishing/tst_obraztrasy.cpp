// The route picture: its layout as recorded drawing calls over bookings written into a real
// main database, the booking rows, the GIF file read back through giflib, and the route page's
// bytes.

#include "../printing/PrintingTestSupport.h"
#include "PublikowanieTestSupport.h"

#include "mainwindow/NazwyStron.h"
#include "printing/PlanStron.h"
#include "printing/PolaDruku.h"
#include "publishing/ObrazTrasy.h"
#include "publishing/Publikowanie.h"
#include "publishing/StronaTrasy.h"
#include "publishing/ZapisGif.h"

using namespace publishing;
using namespace printingtest;
using printing::Obrazek;
using publikowanietest::rozmiarGif;

namespace
{

const QString kBrak = QStringLiteral("<nothing>");

// The text drawn at a position; kBrak when none.
QString tekstW(const QVector<Rysunek> &r, double x, double y)
{
    for (const Rysunek &d : r)
        if (d.rodzaj == Rysunek::Rodzaj::Tekst && d.punkt == QPointF(x, y))
            return d.tekst;
    return kBrak;
}

const Rysunek *tekstRysunek(const QVector<Rysunek> &r, const QString &t)
{
    for (const Rysunek &d : r)
        if (d.rodzaj == Rysunek::Rodzaj::Tekst && d.tekst == t)
            return &d;
    return nullptr;
}

bool obrazW(const QVector<Rysunek> &r, Obrazek o, double x, double y, double w = -1)
{
    for (const Rysunek &d : r)
        if (d.rodzaj == Rysunek::Rodzaj::Obraz && d.obraz == o && d.punkt == QPointF(x, y) &&
            (w < 0 || d.drugi.x() == w))
            return true;
    return false;
}

QStringList teksty(const QVector<Rysunek> &r)
{
    QStringList l;
    for (const Rysunek &d : r)
        if (d.rodzaj == Rysunek::Rodzaj::Tekst)
            l << d.tekst;
    return l;
}

// The rectangle a drawing call covers on the picture, in twips: a text from its aligned left
// edge, its advance as the picture draws it wide and its font's line high; a picture its own rectangle; a line its length
// and its width.
QRectF prostokat(const Rysunek &r)
{
    switch (r.rodzaj) {
    case Rysunek::Rodzaj::Tekst: {
        QImage wzor(1, 1, QImage::Format_RGB32);
        wzor.setDotsPerMeterX(3780);
        wzor.setDotsPerMeterY(3780);
        const QFontMetricsF fm(czcionkaObrazu(r.punkty, r.pogrubiony), &wzor);
        const double w = szerokoscTekstu(r.tekst, r.punkty, r.pogrubiony);
        const double lewa = r.punkt.x() - (r.wyrownanie == 1 ? w / 2 : r.wyrownanie == 2 ? w : 0);
        return QRectF(lewa, r.punkt.y(), w, fm.height() * 15);
    }
    case Rysunek::Rodzaj::Obraz:
        return QRectF(r.punkt, QSizeF(r.drugi.x(), r.drugi.y()));
    case Rysunek::Rodzaj::Linia:
        return QRectF(r.punkt, r.drugi)
            .normalized()
            .adjusted(0, -r.szerokosc * 7.5, 0, r.szerokosc * 7.5);
    }
    return {};
}

// Every two drawn items (texts, pictures, lines) that overlap by more than a pixel (15 twips)
// each way; a white-boxed text may cover another one, as it is meant to, but none is needed here.
QStringList nakladanie(const QVector<Rysunek> &rysunki)
{
    const auto opis = [](const Rysunek &r) {
        const QRectF p = prostokat(r);
        const QString co = r.rodzaj == Rysunek::Rodzaj::Tekst   ? QStringLiteral("\"%1\"").arg(r.tekst)
                           : r.rodzaj == Rysunek::Rodzaj::Obraz ? QStringLiteral("picture %1").arg(int(r.obraz))
                                                                : QStringLiteral("line");
        return QStringLiteral("%1 [%2,%3 %4x%5]")
            .arg(co)
            .arg(p.x())
            .arg(p.y())
            .arg(p.width())
            .arg(p.height());
    };
    QVector<QRectF> p;
    for (const Rysunek &r : rysunki)
        p << prostokat(r);
    QStringList out;
    for (qsizetype i = 0; i < rysunki.size(); ++i)
        for (qsizetype j = i + 1; j < rysunki.size(); ++j) {
            const QRectF c = p.at(i).intersected(p.at(j));
            if (c.width() > 15 && c.height() > 15)
                out << opis(rysunki.at(i)) + QStringLiteral(" / ") + opis(rysunki.at(j));
        }
    return out;
}

Obrazek obrazZNazwy(const QString &n)
{
    static const QMap<QString, Obrazek> m{
        {"Image10", Obrazek::Image10}, {"Image11", Obrazek::Image11},
        {"Image21", Obrazek::Image21}, {"Image25", Obrazek::Image25},
        {"Image28", Obrazek::Image28}, {"Image33", Obrazek::Image33}};
    return m.value(n);
}

} // namespace

class ObrazTrasyTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> f;

    // The stop lists of the first vehicle as their fill leaves them in the stage table.
    void listy()
    {
        auto &ms = mainwindow::mainState();
        for (int k = 1; k <= 4; ++k) {
            mainwindow::Etap &e = ms.TabEtapy[k];
            e.wybor = printing::wyborEtapu(k, f->auto1, kWyjazd, kPowrot);
            QVector<QSqlRecord> w;
            QString blad;
            QVERIFY(printing::druk::wiersze(e.wybor.sql(), e.wybor.wartosci(), &w, &blad));
            e.liczbaPrzystankow = int(w.size());
        }
    }
    DaneObrazu dane(bool stronyZ = true) const
    {
        DaneObrazu d;
        d.podpis = QStringLiteral("(A) wa 1111 Jan");
        d.dataWyjazdu = kWyjazd;
        d.dataKolejnosci = QStringLiteral("2026-03-03");
        d.dataPowrotu = kPowrot;
        d.idWyjazd = d.idPowrot = f->auto1;
        d.stronyZ = stronyZ;
        return d;
    }
    // The headers of the sections, top to bottom: the centred texts at x 5000 below the top.
    static QStringList naglowki(const QVector<Rysunek> &r)
    {
        QStringList l;
        for (const Rysunek &d : r)
            if (d.rodzaj == Rysunek::Rodzaj::Tekst && d.wyrownanie == 1 && d.punkt.x() == 5000 &&
                d.punkt.y() > 0 && d.punkty == 14)
                l << d.tekst;
        return l;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<Fixture>();
        QDir().mkpath(katalogStron());
    }
    void cleanup() { f.reset(); }

    // No stops at all: one line at the top, 1500 twips (100 pixels) high, no operator line.
    void pusteListy()
    {
        listy();
        const ObrazTrasy o = ulozObrazTrasy(dane());
        QVERIFY(o.ok());
        QCOMPARE(o.wysokosc, 1500);
        QCOMPARE(
            teksty(o.rysunki),
            QStringList{QStringLiteral("(A) WA 1111 JAN - Brak wyjazdów w terminie: ") + kWyjazd});
        QCOMPARE(o.rysunki.first().punkt, QPointF(5000, 0));
        QCOMPARE(o.rysunki.first().wyrownanie, 1);

        const QString plik = QDir(katalogStron()).filePath(QStringLiteral("pusty.gif"));
        QString blad;
        QVERIFY2(utworzObrazGif(dane(), plik, &blad), qPrintable(blad));
        QCOMPARE(rozmiarGif(plik), QSize(733, 100));
    }

    // The page order 3, 4, 1, 2 puts the return stages first; each section opens with the
    // caption in capitals and the operator's name stands once at the top.
    void kolejnoscStron()
    {
        const int k = f->klient(QStringLiteral("Jan"), QStringLiteral("Nowak"), "500100200");
        f->zgloszenie({{"IDP", k}, {"Lp1", 1}});
        f->zgloszenie({{"IDP", k}, {"Data", kPowrot}, {"TempKraj", 1}, {"Lp1", 1}});
        mainwindow::mainState().KolejnoscStron = {0, 3, 4, 1, 2};
        listy();
        const ObrazTrasy o = ulozObrazTrasy(dane(false));
        QVERIFY(o.ok());
        QCOMPARE(naglowki(o.rysunki), (QStringList{QStringLiteral("Etap 3 - powrót z Zagranicy"),
                                                   QStringLiteral("Etap 1 - wyjazd z Polski")}));
        QCOMPARE(tekstW(o.rysunki, 5000, 0), QStringLiteral("Przewozy Nowak Sp. z o.o."));
        QCOMPARE(tekstW(o.rysunki, 0, 500), QStringLiteral("(A) WA 1111 JAN"));
        // Section 1: 500 + 1000 + 1650 - 50 + 500 = 3600 is where section 2 starts.
        QCOMPARE(tekstW(o.rysunki, 0, 3600), QStringLiteral("(A) WA 1111 JAN"));
        QCOMPARE(tekstW(o.rysunki, 10000, 500), kPowrot);
        QCOMPARE(tekstW(o.rysunki, 10000, 3600), QStringLiteral("2026-03-03"));
    }

    // Only stage 2 has stops: one section with stage 2's caption and the tab's date; the height
    // is that of the drawing, and the GIF holds it.
    void tylkoEtap2()
    {
        const int k = f->klient(QStringLiteral("Jan"), QStringLiteral("Nowak"), "500100200");
        f->zgloszenie({{"IDP", k}, {"A1", 0}, {"A2", f->auto1}, {"Lp2", 1}});
        f->zgloszenie({{"IDP", k}, {"A1", 0}, {"A2", f->auto1}, {"Lp2", 2}, {"Co", "P"}});
        listy();
        const ObrazTrasy o = ulozObrazTrasy(dane(false));
        QVERIFY(o.ok());
        QCOMPARE(naglowki(o.rysunki), QStringList{QStringLiteral("Etap 2 - dojazd do Celu")});
        QCOMPARE(tekstW(o.rysunki, 10000, 500), QStringLiteral("2026-03-03"));
        // The totals: one person, one parcel unit.
        QCOMPARE(tekstW(o.rysunki, 3520, 920), QStringLiteral("x1"));
        QCOMPARE(tekstW(o.rysunki, 6920, 920), QStringLiteral("x1"));
        QVERIFY(obrazW(o.rysunki, Obrazek::Image10, 3000, 820));
        QVERIFY(!obrazW(o.rysunki, Obrazek::Image28, 4700, 820));
        // 500 + 1000 + 2 x 1650 - 50 + 500
        QCOMPARE(o.wysokosc, 5250);
        const Rysunek &czerwona =
            *std::find_if(o.rysunki.cbegin(), o.rysunki.cend(), [](const Rysunek &r) {
                return r.rodzaj == Rysunek::Rodzaj::Linia && r.kolor == QColor(255, 0, 0);
            });
        QCOMPARE(czerwona.punkt, QPointF(0, 4750));
        QCOMPARE(czerwona.szerokosc, 5);

        const QString plik = QDir(katalogStron()).filePath(QStringLiteral("(A) WA 1111.gif"));
        QString blad;
        QVERIFY2(utworzObrazGif(dane(false), plik, &blad), qPrintable(blad));
        QCOMPARE(rozmiarGif(plik), QSize(733, 350));
        const QImage img(plik);
        QCOMPARE(img.size(), QSize(733, 350));
        // The red line under the section, 5 pixels wide at y (500 + 4750) / 15 = 350: its upper
        // half is the picture's last rows.
        QCOMPARE(QColor(img.pixel(300, 349)), QColor(255, 0, 0));

        // A second call replaces the file.
        f->zgloszenie({{"IDP", k}, {"A1", 0}, {"A2", f->auto1}, {"Lp2", 3}});
        listy();
        QVERIFY(utworzObrazGif(dane(false), plik, &blad));
        QCOMPARE(rozmiarGif(plik), QSize(733, 460));
    }

    // The person numbers count the person bookings among the rows drawn; parcels get none.
    void numeryOsob()
    {
        const int k = f->klient(QStringLiteral("Jan"), QStringLiteral("Nowak"), "500100200");
        f->zgloszenie({{"IDP", k}, {"Lp1", 1}});
        f->zgloszenie({{"IDP", k}, {"Lp1", 2}, {"Co", "P"}});
        f->zgloszenie({{"IDP", k}, {"Lp1", 3}});
        listy();
        // A stale stop count of the day file does not lose rows.
        mainwindow::mainState().TabEtapy[1].liczbaPrzystankow = 1;
        const ObrazTrasy o = ulozObrazTrasy(dane(false));
        QCOMPARE(tekstW(o.rysunki, 0, 1500), QStringLiteral("1."));
        QCOMPARE(tekstW(o.rysunki, 0, 3150), kBrak);
        QCOMPARE(tekstW(o.rysunki, 0, 4800), QStringLiteral("2."));
        QVERIFY(tekstRysunek(o.rysunki, QStringLiteral("1."))->pogrubiony);
    }

    // The foreign-order section: unticked, ticked without rows, ticked with rows.
    void kolejnoscZaGranica_data()
    {
        QTest::addColumn<bool>("zaznaczone");
        QTest::addColumn<bool>("zLp");
        QTest::addColumn<bool>("sekcja");
        QTest::newRow("unticked") << false << true << false;
        QTest::newRow("ticked, no foreign order") << true << false << false;
        QTest::newRow("ticked, with rows") << true << true << true;
    }
    void kolejnoscZaGranica()
    {
        QFETCH(bool, zaznaczone);
        QFETCH(bool, zLp);
        QFETCH(bool, sekcja);
        const int k = f->klient(QStringLiteral("Jan"), QStringLiteral("Nowak"), "500100200", "22");
        const QVariant lp = zLp ? QVariant(2) : QVariant();
        f->zgloszenie({{"IDP", k},
                       {"Lp1", 1},
                       {"A2", f->auto1},
                       {"Lp2", 1},
                       {"Lp", lp},
                       {"Ilosc", 2},
                       {"IloscDB", 1}});
        f->zgloszenie({{"IDP", k},
                       {"Co", "P"},
                       {"A1", 0},
                       {"A2", f->auto1},
                       {"Lp2", 2},
                       {"Lp", zLp ? QVariant(1) : QVariant()},
                       {"Ilosc", 2},
                       {"IloscDB", 1},
                       {"Telefon", "600"},
                       {"Telefon2", "700"}});
        f->zgloszenie({{"IDP", k},
                       {"Data", kPowrot},
                       {"TempKraj", 1},
                       {"Lp1", 1},
                       {"Lp", zLp ? QVariant(3) : QVariant()},
                       {"Kraj1", f->niemcy},
                       {"Miejscowosc1", "Köln"}});
        listy();
        const ObrazTrasy o = ulozObrazTrasy(dane(zaznaczone));
        QVERIFY(o.ok());
        const QString ngZ = QStringLiteral("Kolejność za granicą");
        QCOMPARE(teksty(o.rysunki).count(ngZ), sekcja ? 1 : 0);
        if (!sekcja)
            return;
        // Once, after all stage sections: its header is the last right-aligned 14-point text.
        const Rysunek *n = tekstRysunek(o.rysunki, ngZ);
        QCOMPARE(n->wyrownanie, 2);
        QCOMPARE(naglowki(o.rysunki).size(), 3);
        const double y0 = n->punkt.y() + 1000;
        for (const Rysunek &d : o.rysunki)
            if (d.rodzaj == Rysunek::Rodzaj::Tekst && d.punkty == 14 && d.wyrownanie == 1)
                QVERIFY(d.punkt.y() < n->punkt.y());
        // Rows in the foreign order: the parcel (x2 +1), the person (x2), the return pick-up.
        QCOMPARE(tekstW(o.rysunki, 300, y0), QStringLiteral("1."));
        QCOMPARE(tekstW(o.rysunki, 660, y0), QStringLiteral("x2 +1"));
        QCOMPARE(tekstW(o.rysunki, 660, y0 + 300), QStringLiteral("x2"));
        QCOMPARE(tekstW(o.rysunki, 1500, y0),
                 QStringLiteral("Germany 10115 Berlin Hauptstraße 2 600 700"));
        QCOMPARE(tekstW(o.rysunki, 1500, y0 + 300),
                 QStringLiteral("Germany 10115 Berlin Hauptstraße 2 500100200 22"));
        QCOMPARE(tekstW(o.rysunki, 1500, y0 + 600),
                 QStringLiteral("Germany 00-001 Köln Prosta 1 500100200 22"));
        QVERIFY(obrazW(o.rysunki, Obrazek::Image11, 360, y0 - 5, 240));
        QVERIFY(obrazW(o.rysunki, Obrazek::Image10, 360, y0 + 295, 240));
        // The arrow only on the return row, just right of its address.
        int strzalki = 0;
        for (const Rysunek &d : o.rysunki) {
            if (d.rodzaj == Rysunek::Rodzaj::Obraz && d.obraz == Obrazek::Image33) {
                ++strzalki;
                QCOMPARE(d.punkt.y(), y0 + 600 - 5);
                QVERIFY(d.punkt.x() > 1650 + 1000);
            }
        }
        QCOMPARE(strzalki, 1);
        QCOMPARE(o.wysokosc, int(y0 + 900 + 1000));

        // A picture of many colours keeps its white page white: no dithering speckles in the
        // empty right margin.
        const QString plik = QDir(katalogStron()).filePath(QStringLiteral("kolory.gif"));
        QVERIFY(utworzObrazGif(dane(zaznaczone), plik, nullptr));
        const QImage img(plik);
        QCOMPARE(img.width(), 733);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 710; x < 733; ++x)
                QVERIFY2(QColor(img.pixel(x, y)) == QColor(Qt::white),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }

    // A day with every kind of row on every stage and in the foreign order, under vehicle
    // captions from short to longer than the heading line: no two drawn items overlap, and the
    // caption is whole while it fits beside the stage's title and elided after.
    void bezNakladania_data()
    {
        QTest::addColumn<QString>("podpis");
        QTest::addColumn<bool>("caly");
        QTest::newRow("short") << QStringLiteral("(A) WA 1111") << true;
        QTest::newRow("with driver") << QStringLiteral("(A) WA 1111 - Jan Kowalski") << true;
        QTest::newRow("long")
            << QStringLiteral("(A) WA 1111 Mercedes Sprinter - Krzysztof Wiśniewski-Zawadzki")
            << false;
    }
    void bezNakladania()
    {
        QFETCH(QString, podpis);
        QFETCH(bool, caly);
        f->pelnyDzien();
        listy();
        DaneObrazu d = dane();
        d.podpis = podpis;
        const ObrazTrasy o = ulozObrazTrasy(d);
        QVERIFY(o.ok());
        // For a person to look at, also when the check below fails.
        const QString katalog = qEnvironmentVariable("KOLVERA_TEST_STRONY");
        if (!katalog.isEmpty()) {
            QDir().mkpath(katalog);
            narysujObrazTrasy(o).save(
                QDir(katalog).filePath(QStringLiteral("trasa-%1.png").arg(podpis.size())));
        }
        const QStringList n = nakladanie(o.rysunki);
        QVERIFY2(n.isEmpty(), qPrintable(n.join(QLatin1Char('\n'))));
        // Five sections, each opening with the caption at the left.
        QStringList podpisy;
        for (const Rysunek &r : o.rysunki)
            if (r.rodzaj == Rysunek::Rodzaj::Tekst && r.punkt.x() == 0 && r.punkty == 14)
                podpisy << r.tekst;
        QCOMPARE(podpisy.size(), 5);
        for (const QString &p : podpisy) {
            if (caly)
                QCOMPARE(p, podpis.toUpper());
            else
                QVERIFY2(p.startsWith(podpis.toUpper().left(12)) && p.endsWith(QChar(0x2026)),
                         qPrintable(p));
        }
    }

    // Every text as long as its window takes it, on every stage and in the foreign order: every
    // word of the data is on the picture, whole, and no drawn item lies over another.
    void najdluzszeTeksty()
    {
        QSet<QString> slowa;
        f->najdluzszyDzien(&slowa);
        listy();
        const ObrazTrasy o = ulozObrazTrasy(dane());
        QVERIFY(o.ok());
        const QString katalog = qEnvironmentVariable("KOLVERA_TEST_STRONY");
        if (!katalog.isEmpty()) {
            QDir().mkpath(katalog);
            narysujObrazTrasy(o).save(QDir(katalog).filePath(QStringLiteral("trasa-najdluzsza.png")));
        }
        // The words of the texts that lie on the picture whole.
        const QRectF obraz(-500, -500, kSzerokoscObrazu * 15, o.wysokosc);
        QSet<QString> naObrazie;
        QStringList poza;
        for (const Rysunek &r : o.rysunki) {
            if (r.rodzaj != Rysunek::Rodzaj::Tekst)
                continue;
            if (!obraz.contains(prostokat(r))) {
                poza << r.tekst;
                continue;
            }
            for (const QString &s : r.tekst.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                naObrazie.insert(s);
        }
        QStringList brak;
        for (const QString &s : slowa)
            if (!naObrazie.contains(s))
                brak << s;
        brak.sort();
        QVERIFY2(brak.isEmpty(), qPrintable(QStringLiteral("missing: ") + brak.join('|') +
                                            QStringLiteral("\nbeyond the edge: ") +
                                            poza.join('|')));
        const QStringList n = nakladanie(o.rysunki);
        QVERIFY2(n.isEmpty(), qPrintable(QStringLiteral("%1 pairs, first:\n").arg(n.size()) +
                                         n.mid(0, 8).join(QLatin1Char('\n'))));
        QVERIFY(!narysujObrazTrasy(o).isNull());
    }

    // One booking block of a stage section (top y 1500, stage 1 unless stated).
    void wiersz_data()
    {
        QTest::addColumn<QVariantMap>("zmiany");
        QTest::addColumn<int>("pozycja");
        QTest::addColumn<QStringList>("sa");   // "x,y=text" (y from the block's top)
        QTest::addColumn<QStringList>("brak"); // "x,y" without text, or "ImageNN@x,y"

        const QString zaplata = QStringLiteral("300,1250=250 [PLN] / 60 [EU] - ");
        QTest::newRow("two persons, one luggage")
            << QVariantMap{{"Ilosc", 2}, {"IloscDB", 1}} << 1
            << QStringList{"0,0=1.",
                           "300,0=Jan Nowak",
                           "300,250=500100200",
                           "3600,0=x2",
                           "3600,250=x1",
                           "Image10@3300,-5",
                           "Image11@3300,245",
                           "4000,0=Poland",
                           "4000,250=00-001 Warszawa",
                           "4000,500=Prosta 1",
                           "7000,0=Germany",
                           "7000,250=10115 Berlin",
                           "7000,500=Hauptstraße 2",
                           zaplata + "U KIEROWCY"}
            << QStringList{"3600,500", "Image28@3300,495", "300,500", "10000,1250", "300,1000"};
        QTest::newRow("confirmed at position 1")
            << QVariantMap{{"Potwierdz", 1}, {"Godzina", "7:30"}, {"IloscZ", 1}} << 1
            << QStringList{"Image21@-120,570", "300,750=7:30", "3600,500=x1", "Image28@3300,495"}
            << QStringList{};
        QTest::newRow("confirmed at position 2")
            << QVariantMap{{"Potwierdz", 1}, {"Godzina", "7:30"}} << 2 << QStringList{}
            << QStringList{"Image21@-120,570", "300,750"};
        // Position 3 is the return's pick-up: its time and mark too; position 4 none.
        QTest::newRow("confirmed at position 3")
            << QVariantMap{{"Potwierdz", 1}, {"Godzina", "7:30"}} << 3
            << QStringList{"Image21@-120,570", "300,750=7:30"} << QStringList{};
        QTest::newRow("confirmed at position 4")
            << QVariantMap{{"Potwierdz", 1}, {"Godzina", "7:30"}} << 4 << QStringList{}
            << QStringList{"Image21@-120,570", "300,750"};
        QTest::newRow("paid") << QVariantMap{{"Zaplata", 1}} << 1
                              << QStringList{"300,1250=płatność UREGULOWANA", "Image21@-120,990"}
                              << QStringList{};
        QTest::newRow("pays at the destination")
            << QVariantMap{{"Zaplata", 2}} << 1 << QStringList{zaplata + "PRZY WYSIADANIU"}
            << QStringList{"Image21@-120,990"};
        QTest::newRow("bank transfer") << QVariantMap{{"Zaplata", 3}} << 1 << QStringList{zaplata}
                                       << QStringList{"Image21@-120,990"};
        QTest::newRow("from home to England")
            << QVariantMap{{"Kraj2", 6}, {"Koszt", 249.5}, {"KosztEU", 59.4}} << 1
            << QStringList{"300,1250=250 [PLN] / 59 [GBP] - U KIEROWCY"} << QStringList{};
        QTest::newRow("starts in Switzerland")
            << QVariantMap{{"Kraj1", -1}, {"Kraj2", 1}} << 1
            << QStringList{"300,1250=250 [PLN] / 60 [CHF] - U KIEROWCY"} << QStringList{};
        QTest::newRow("changes vehicle")
            << QVariantMap{{"A2", -2}} << 1 << QStringList{"10000,1250=Przesiadka do:  (B) WB 2222"}
            << QStringList{};
        QTest::newRow("same vehicle both legs")
            << QVariantMap{{"A2", -1}} << 1 << QStringList{} << QStringList{"10000,1250"};
        QTest::newRow("remarks on one line")
            << QVariantMap{{"Uwagi", "pies\r\nduży"}} << 1
            << QStringList{"300,1000=Uwagi: pies duży"} << QStringList{};
        QTest::newRow("remarks with a bare line feed")
            << QVariantMap{{"Uwagi", "pies\nduży"}} << 1
            << QStringList{"300,1000=Uwagi: pies duży"} << QStringList{};
        QTest::newRow("client without phones")
            << QVariantMap{{"IDP", -4}} << 1 << QStringList{"300,0=Anna Lis", "300,250="}
            << QStringList{"300,500"};
        QTest::newRow("client gone") << QVariantMap{{"IDP", 99999}} << 1
                                     << QStringList{"5000,250=Brak danych klienta w bazie !!!"}
                                     << QStringList{"300,0", "Image10@3300,-5", "300,1250"};
        QTest::newRow("parcel with courier order")
            << QVariantMap{{"Co", "P"},          {"NrZP", "K-7"},         {"IloscDB", 1},
                           {"Nazwisko", "Berg"}, {"Telefon", "+49 30 1"}, {"2Telefon1", "111"}}
            << 1
            << QStringList{"300,0=x1",
                           "300,250=x1",
                           "Image11@0,-5",
                           "Image11@0,245",
                           "Image25@600,60",
                           "900,0=Jan Nowak   500100200",
                           "900,250=Poland 00-001 Warszawa",
                           "5400,0=Berg   +49 30 1",
                           "5400,250=Germany 10115 Berlin",
                           "5400,750=111"}
            << QStringList{"0,0"};
        QTest::newRow("parcel without recipient") << QVariantMap{{"Co", "P"}} << 1 << QStringList{}
                                                  << QStringList{"5400,0", "Image25@600,60"};
    }
    void wiersz()
    {
        QFETCH(QVariantMap, zmiany);
        QFETCH(int, pozycja);
        QFETCH(QStringList, sa);
        QFETCH(QStringList, brak);
        const int k = f->klient(QStringLiteral("Jan"), QStringLiteral("Nowak"), "500100200");
        const int bezTelefonow = f->klient(QStringLiteral("Anna"), QStringLiteral("Lis"));
        // Stand-ins resolved here: -1 the first vehicle or Switzerland, -2 the second vehicle,
        // -4 the client without phones.
        QVariantMap w{{"IDP", k}, {"Lp1", 1}};
        for (auto it = zmiany.cbegin(); it != zmiany.cend(); ++it) {
            QVariant v = it.value();
            if (v == QVariant(-1))
                v = it.key() == QLatin1String("Kraj1") ? f->szwajcaria : f->auto1;
            else if (v == QVariant(-2))
                v = f->auto2;
            else if (v == QVariant(-4))
                v = bezTelefonow;
            w.insert(it.key(), v);
        }
        f->zgloszenie(w);
        QVector<QSqlRecord> rows;
        QString blad;
        const auto wybor = printing::wyborEtapu(1, f->auto1, kWyjazd, kPowrot);
        QVERIFY(printing::druk::wiersze(wybor.sql(), wybor.wartosci(), &rows, &blad));
        QCOMPARE(rows.size(), 1);

        QVector<Rysunek> r;
        UkladObrazu u(r);
        const int y = 1500;
        QCOMPARE(wierszTrasy(u, rows.first(), 1, pozycja, y, 1), y + 1650);
        const auto punkt = [](const QString &s) {
            const QStringList xy = s.split(QLatin1Char(','));
            return QPointF(xy.at(0).toDouble(), xy.at(1).toDouble());
        };
        for (const QString &s : sa) {
            if (s.startsWith(QLatin1String("Image"))) {
                const QPointF p = punkt(s.section(QLatin1Char('@'), 1));
                QVERIFY2(
                    obrazW(r, obrazZNazwy(s.section(QLatin1Char('@'), 0, 0)), p.x(), y + p.y()),
                    qPrintable(s));
                continue;
            }
            const QPointF p = punkt(s.section(QLatin1Char('='), 0, 0));
            QCOMPARE(tekstW(r, p.x(), y + p.y()), s.section(QLatin1Char('='), 1));
        }
        for (const QString &s : brak) {
            if (s.startsWith(QLatin1String("Image"))) {
                const QPointF p = punkt(s.section(QLatin1Char('@'), 1));
                QVERIFY2(
                    !obrazW(r, obrazZNazwy(s.section(QLatin1Char('@'), 0, 0)), p.x(), y + p.y()),
                    qPrintable(s));
                continue;
            }
            const QPointF p = punkt(s);
            QVERIFY2(tekstW(r, p.x(), y + p.y()) == kBrak, qPrintable(s));
        }
        // Every block closes with its line of width 2.
        QCOMPARE(r.last().rodzaj, Rysunek::Rodzaj::Linia);
        QCOMPARE(r.last().punkt, QPointF(0, y + 1550));
        QCOMPARE(r.last().szerokosc, 2);
    }

    // A failed write leaves no picture of that name, not even the old one.
    void nieudanyZapis()
    {
        const QString plik = QDir(katalogStron()).filePath(QStringLiteral("stary.gif"));
        QImage img(733, 100, QImage::Format_RGB32);
        img.fill(Qt::white);
        QString blad;
        QVERIFY(zapiszGif(img, plik, &blad));
        QCOMPARE(rozmiarGif(plik), QSize(733, 100));
        QVERIFY(!zapiszGif(QImage(), plik, &blad));
        QVERIFY(!QFile::exists(plik));
        QVERIFY(zapiszGif(img, plik, &blad));
        QVERIFY(!zapiszGif(QImage(10, 70000, QImage::Format_RGB32), plik, &blad));
        QVERIFY(!QFile::exists(plik));
        QCOMPARE(QDir(katalogStron()).entryList(QDir::Files), QStringList{});
    }

    // A picture too high for a GIF fails as a whole; the old picture of that name goes.
    void zaWysoki()
    {
        const int k = f->klient(QStringLiteral("Jan"), QStringLiteral("Nowak"), "500100200");
        QVERIFY(core::ConBaza().transaction());
        for (int i = 1; i <= 600; ++i)
            f->zgloszenie({{"IDP", k}, {"Lp1", i}});
        QVERIFY(core::ConBaza().commit());
        listy();
        const QString plik = QDir(katalogStron()).filePath(QStringLiteral("wysoki.gif"));
        QVERIFY(QFile(plik).open(QIODevice::WriteOnly));
        QString blad;
        QVERIFY(!utworzObrazGif(dane(false), plik, &blad));
        QVERIFY(!blad.isEmpty());
        QVERIFY(!QFile::exists(plik));
    }

    // The page: exact bytes, the name escaped in the title and percent-encoded in the picture
    // reference (a '#' would end the address there, a '%' start an escape), written whole and
    // replaced by a second write.
    void strona_data()
    {
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QString>("tytul");
        QTest::addColumn<QString>("obraz");
        QTest::newRow("group and plate") << "(A) WA 1111"
                                         << "(A) WA 1111"
                                         << "(A)%20WA%201111";
        QTest::newRow("signs of HTML") << "<A&B> 'X'"
                                       << "&lt;A&amp;B&gt; &#39;X&#39;"
                                       << "%3CA%26B%3E%20%27X%27";
        QTest::newRow("hash") << "WA#1"
                              << "WA#1"
                              << "WA%231";
        QTest::newRow("percent") << "WA 5%25"
                                 << "WA 5%25"
                                 << "WA%205%2525";
        QTest::newRow("Polish letters kept") << "Łódź"
                                             << "Łódź"
                                             << "%C5%81%C3%B3d%C5%BA";
    }
    void strona()
    {
        QFETCH(QString, nazwa);
        QFETCH(QString, tytul);
        QFETCH(QString, obraz);
        const QByteArray oczekiwane =
            ("<!DOCTYPE html PUBLIC '-//W3C//DTD HTML 4.01//EN' "
             "'http://www.w3.org/TR/html4/strict.dtd'>\r<html>\r<head>\r<meta "
             "http-equiv='content-type' content='text/html; charset=utf-8'>\r<title>Trasa dla: " +
             tytul.toUtf8() + "</title>\r</head>\r<body>\r<img src='" + obraz.toUtf8() +
             ".gif'>\r</body>\r</html>\r\n");
        QCOMPARE(tekstStrony(nazwa), oczekiwane);
        // The browser's view: the reference resolves against the page's address to the
        // picture beside it, whatever the name.
        const QUrl strona = QUrl::fromLocalFile(QDir(katalogStron()).filePath(nazwa + ".html"));
        QCOMPARE(strona.resolved(QUrl(obraz + ".gif")).toLocalFile(),
                 QDir(katalogStron()).filePath(nazwa + ".gif"));
        const QString plik = QDir(katalogStron()).filePath(nazwa + QStringLiteral(".html"));
        QVERIFY(QFile(plik).open(QIODevice::WriteOnly));
        QVERIFY(CreateHTML(nazwa));
        QVERIFY(CreateHTML(nazwa));
        QCOMPARE(publikowanietest::czytaj(plik), oczekiwane);
    }

    // A page that cannot be written says so.
    void stronaNieZapisana()
    {
        QVERIFY(QDir().mkpath(QDir(katalogStron()).filePath(QStringLiteral("X.html"))));
        QString blad;
        QVERIFY(!CreateHTML(QStringLiteral("X"), &blad));
        QVERIFY(!blad.isEmpty());
    }

    // One sanitiser for files, remote names and addresses.
    void nazwaStrony_data()
    {
        QTest::addColumn<QString>("etykieta");
        QTest::addColumn<QString>("nazwa");
        QTest::newRow("group") << "(Ż) WŁ 12"
                               << "(Z) WL 12";
        QTest::newRow("leading dot") << ".htaccess"
                                     << "_htaccess";
        QTest::newRow("slash") << "WA/1"
                               << "WA_1";
        QTest::newRow("climbing") << "../x"
                                  << "__x";
    }
    void nazwaStrony()
    {
        QFETCH(QString, etykieta);
        QFETCH(QString, nazwa);
        QCOMPARE(mainwindow::nazwaStronyTrasy(etykieta), nazwa);
    }
};

QTEST_MAIN(ObrazTrasyTest)
#include "tst_obraztrasy.moc"
