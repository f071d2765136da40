#include "PrintingTestSupport.h"

#include "printing/ListaPrzewozowa.h"

#include <QImage>

using namespace printing;
using namespace printingtest;

namespace
{
// Centre and right end of a line, in twips of the page.
double srodek(const cupstest::Slowo &s)
{
    return (s.xMin + s.xMax) / 2 * 20 - 1000;
}
double koniec(const cupstest::Slowo &s)
{
    return s.xMax * 20 - 1000;
}
double gora(const cupstest::Slowo &s)
{
    return s.yMin * 20 - 1000;
}

// The line whose top lies within a point of y and that contains the text.
const cupstest::Slowo *zTekstem(const QList<cupstest::Slowo> &linie, double y, const QString &t)
{
    for (const auto &l : linie)
        if (std::abs(gora(l) - y) <= 20 && l.tekst.contains(t))
            return &l;
    return nullptr;
}

bool ciemny(QRgb p)
{
    return qGray(p) < 100;
}
bool zielony(QRgb p)
{
    return qGreen(p) > 100 && qRed(p) < 80 && qBlue(p) < 80;
}
} // namespace

class StronyTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> f;

    ListaPrzewozowa lista(ListaPrzewozowa::Styl styl = ListaPrzewozowa::Styl::Podglad,
                          bool wydruk = false)
    {
        return ListaPrzewozowa(Fixture::parametry(), ObliczPlanStron(Fixture::parametry(), wydruk),
                               styl);
    }
    QList<cupstest::Slowo> pdf(ListaPrzewozowa &l, int strona)
    {
        return cupstest::linie(
            wPdf(l, {strona}, f->env.path(QStringLiteral("s%1.pdf").arg(strona))), 1);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<Fixture>();
        core::state().SkalaWydruku = 1.0;
    }
    void cleanup()
    {
        core::state().SkalaWydruku = 1.0;
        f.reset();
    }

    // 23 bookings: pages of 10, 10 and 3; the frame, heading, totals and footer on every page;
    // passenger numbers run on across pages and skip the parcels.
    void dwadziesciaTrzy()
    {
        const int kl = f->klient("Jan", "Kowalski", "+48600100200");
        for (int i = 1; i <= 23; ++i) {
            const bool paczka = i % 5 == 2; // rows 2, 7, 12, 17, 22
            f->zgloszenie({{"IDP", kl},
                           {"Lp1", i},
                           {"Co", paczka ? "P" : "O"},
                           {"Ilosc", paczka ? 2 : 1},
                           {"IloscDB", i == 1 ? 1 : 0},
                           {"IloscZ", i == 3 ? 2 : 0}});
        }
        auto l = lista();
        QCOMPARE(l.plan().StronyRazem, 3);
        const QString etykieta = QStringLiteral("(A) WA 1111");
        for (int s = 1; s <= 3; ++s) {
            const auto linie = pdf(l, s);
            QCOMPARE(tekstW(linie, 0, 0), etykieta);
            const auto *naglowek = zTekstem(linie, 0, QStringLiteral("Etap 1"));
            QVERIFY(naglowek);
            QVERIFY(std::abs(srodek(*naglowek) - 5000) <= 20);
            const auto *data = zTekstem(linie, 0, kWyjazd);
            QVERIFY(data);
            QVERIFY(std::abs(koniec(*data) - 10000) <= 20);
            // Totals of the whole list: 18 persons; 5 x 2 parcels + 1 extra luggage; 2 animals.
            QCOMPARE(tekstW(linie, 3520, 420), QStringLiteral("x18"));
            QCOMPARE(tekstW(linie, 5220, 420), QStringLiteral("x2"));
            QCOMPARE(tekstW(linie, 6920, 420), QStringLiteral("x11"));
            QCOMPARE(tekstW(linie, 0, 14340), QStringLiteral("Przewozy Nowak Sp. z o.o."));
        }
        const auto s1 = pdf(l, 1);
        QCOMPARE(tekstW(s1, 0, 870).section(QLatin1Char(' '), 0, 0), QStringLiteral("1."));
        QCOMPARE(tekstW(s1, 0, 870 + 1350), QString()); // a parcel has no number
        QCOMPARE(tekstW(s1, 300, 870 + 1350), QStringLiteral("x2"));
        QCOMPARE(tekstW(s1, 0, 870 + 2 * 1350).section(QLatin1Char(' '), 0, 0),
                 QStringLiteral("2."));
        QCOMPARE(tekstW(s1, 300, 870), QStringLiteral("Jan Kowalski"));
        QCOMPARE(tekstW(s1, 300, 870 + 210), QStringLiteral("+48600100200"));
        QCOMPARE(tekstW(s1, 3600, 870), QStringLiteral("x1"));
        QCOMPARE(tekstW(s1, 3600, 870 + 210), QStringLiteral("x1"));            // extra luggage
        QCOMPARE(tekstW(s1, 3600, 2 * 1350 + 870 + 420), QStringLiteral("x2")); // animals
        QCOMPARE(tekstW(s1, 4000, 870), QStringLiteral("Poland"));
        QCOMPARE(tekstW(s1, 4000, 870 + 210), QStringLiteral("00-001 Warszawa"));
        QCOMPARE(tekstW(s1, 7000, 870), QStringLiteral("Germany"));
        QCOMPARE(tekstW(s1, 7000, 870 + 420), QStringLiteral("Hauptstraße 2"));
        // Rows 11 to 20: row 11 is the ninth person (parcels at 2 and 7 before it).
        const auto s2 = pdf(l, 2);
        QCOMPARE(tekstW(s2, 0, 870).section(QLatin1Char(' '), 0, 0), QStringLiteral("9."));
        // Page 3: rows 21 to 23 at 870, 2220 and 3570; nothing below.
        const auto s3 = pdf(l, 3);
        QCOMPARE(tekstW(s3, 0, 870).section(QLatin1Char(' '), 0, 0), QStringLiteral("17."));
        QCOMPARE(tekstW(s3, 300, 2220), QStringLiteral("x2"));
        QCOMPARE(tekstW(s3, 0, 3570).section(QLatin1Char(' '), 0, 0), QStringLiteral("18."));
        QCOMPARE(tekstW(s3, 300, 4920), QString());
    }

    void kwoty_data()
    {
        QTest::addColumn<QString>("kraj1");
        QTest::addColumn<QString>("kraj2");
        QTest::addColumn<QVariant>("zaplata");
        QTest::addColumn<double>("koszt");
        QTest::addColumn<QString>("linia");
        QTest::newRow("the driver, abroad EU")
            << "pl"
            << "de" << QVariant(0) << 250.0 << "250 [PLN] / 60 [EU] - U KIEROWCY";
        QTest::newRow("the stop country's currency")
            << "pl"
            << "gb" << QVariant(2) << 250.0 << "250 [PLN] / 60 [GBP] - PRZY WYSIADANIU";
        // Both abroad only the stop side's fares count: the amount is in its currency.
        QTest::newRow("both abroad: the stop country's currency")
            << "ch"
            << "de" << QVariant(3) << 250.0 << "250 [PLN] / 60 [EU] -";
        QTest::newRow("from abroad home: the start country's currency")
            << "ch"
            << "pl" << QVariant(3) << 250.0 << "250 [PLN] / 60 [CHF] -";
        // A booking that stays at home has its foreign amount in złoty.
        QTest::newRow("home both ways")
            << "pl"
            << "pl" << QVariant(0) << 250.0 << "250 [PLN] / 60 [PLN] - U KIEROWCY";
        QTest::newRow("halves away from zero")
            << "pl"
            << "de" << QVariant(0) << 149.5 << "150 [PLN] / 60 [EU] - U KIEROWCY";
        QTest::newRow("a country that is gone")
            << "xx"
            << "de" << QVariant(0) << 250.0 << "250 [PLN] / 60 [EU] - U KIEROWCY";
        QTest::newRow("paid") << "pl"
                              << "de" << QVariant(1) << 250.0 << "płatność UREGULOWANA";
    }
    void kwoty()
    {
        QFETCH(QString, kraj1);
        QFETCH(QString, kraj2);
        QFETCH(QVariant, zaplata);
        QFETCH(double, koszt);
        QFETCH(QString, linia);
        const QMap<QString, int> kraje{
            {"pl", 1}, {"de", f->niemcy}, {"gb", f->anglia}, {"ch", f->szwajcaria}, {"xx", 999}};
        const int kl = f->klient("Jan", "Kowalski");
        f->zgloszenie({{"IDP", kl},
                       {"Lp1", 1},
                       {"Kraj1", kraje[kraj1]},
                       {"Kraj2", kraje[kraj2]},
                       {"Zaplata", zaplata},
                       {"Koszt", koszt},
                       {"KosztEU", 60}});
        auto l = lista();
        QCOMPARE(tekstW(pdf(l, 1), 300, 870 + 1050), linia);
    }

    // A transfer names the other leg's vehicle, right-aligned; the same vehicle, or a leg
    // without one, names nothing.
    void przesiadka()
    {
        const int kl = f->klient("Jan", "Kowalski");
        f->zgloszenie({{"IDP", kl}, {"Lp1", 1}, {"A2", f->auto2}});
        f->zgloszenie({{"IDP", kl}, {"Lp1", 2}, {"A2", f->auto1}});
        f->zgloszenie({{"IDP", kl}, {"Lp1", 3}, {"A2", 0}});
        auto l = lista();
        const auto linie = pdf(l, 1);
        const auto *t = zTekstem(linie, 870 + 1050, QStringLiteral("Przesiadka"));
        QVERIFY(t);
        QCOMPARE(t->tekst, QStringLiteral("Przesiadka do: (B) WB 2222"));
        QVERIFY(std::abs(koniec(*t) - 10000) <= 20);
        QVERIFY(!zTekstem(linie, 2220 + 1050, QStringLiteral("Przesiadka")));
        QVERIFY(!zTekstem(linie, 3570 + 1050, QStringLiteral("Przesiadka")));
    }

    // The pick-up time (and the confirmation tick) only on the lists of groups 1 and 3.
    void godzinaWgGrupy_data()
    {
        QTest::addColumn<QList<int>>("kolejnosc");
        QTest::addColumn<bool>("etap1");
        QTest::addColumn<bool>("etap2");
        QTest::newRow("default order") << QList<int>{1, 2, 3, 4} << true << false;
        QTest::newRow("stage 2 printed first") << QList<int>{2, 1, 3, 4} << false << true;
    }
    void godzinaWgGrupy()
    {
        QFETCH(QList<int>, kolejnosc);
        QFETCH(bool, etap1);
        QFETCH(bool, etap2);
        auto &ms = mainwindow::mainState();
        for (int g = 1; g <= 4; ++g)
            ms.KolejnoscStron[g] = kolejnosc[g - 1];
        const int kl = f->klient("Jan", "Kowalski");
        f->zgloszenie({{"IDP", kl},
                       {"Lp1", 1},
                       {"Lp2", 1},
                       {"A2", f->auto1},
                       {"Godzina", "06:30"},
                       {"Potwierdz", 1}});
        auto l = lista();
        QCOMPARE(l.plan().StronyRazem, 3); // stages 1 and 2 and the service order
        for (int s = 1; s <= 2; ++s) {
            const bool etapPierwszy = ZnajdzStrone(l.plan(), s).Etap == 1;
            const bool oczekiwana = etapPierwszy ? etap1 : etap2;
            QCOMPARE(tekstW(pdf(l, s), 300, 870 + 630), oczekiwana ? "06:30" : "");
            // The tick at (-120, y + 570), 432 twips: on the preview image at zoom 1.
            const QImage img = l.obrazStrony(s, rozmiarStrony(1));
            const QRect tick(qRound((1000 - 120) / 15.0), qRound((1000 + 870 + 570) / 15.0), 28,
                             28);
            bool zielen = false;
            for (int y = tick.top(); y <= tick.bottom(); ++y)
                for (int x = tick.left(); x <= tick.right(); ++x)
                    zielen = zielen || zielony(img.pixel(x, y));
            QCOMPARE(zielen, oczekiwana);
        }
    }

    void bezKlienta()
    {
        f->zgloszenie({{"IDP", 4711}, {"Lp1", 1}, {"Uwagi", "nie do druku"}});
        auto l = lista();
        const auto linie = pdf(l, 1);
        const auto *t = zTekstem(linie, 870 + 210, QStringLiteral("Brak danych klienta"));
        QVERIFY(t);
        QCOMPARE(t->tekst, QStringLiteral("Brak danych klienta w bazie !!!"));
        QVERIFY(std::abs(srodek(*t) - 5000) <= 20);
        QCOMPARE(tekstW(linie, 300, 870 + 840), QString()); // nothing else of the block
        QCOMPARE(tekstW(linie, 300, 870 + 1050), QString());
    }

    // The remarks on one line after "Uwagi: ", every line break of them as one blank: the line
    // reads and measures as the same remarks typed with blanks (the next booking's). Null
    // remarks print no line.
    void uwagi_data()
    {
        QTest::addColumn<QVariant>("uwagi");
        QTest::addColumn<QString>("oczekiwana");
        QTest::newRow("one line") << QVariant("Pies w klatce") << "Uwagi: Pies w klatce";
        QTest::newRow("CR LF") << QVariant("Pies\r\nw klatce") << "Uwagi: Pies w klatce";
        QTest::newRow("CR LF twice")
            << QVariant("Pies\r\nw klatce\r\nz tyłu") << "Uwagi: Pies w klatce z tyłu";
        QTest::newRow("LF, as the booking window saves it")
            << QVariant("Pies\nw klatce") << "Uwagi: Pies w klatce";
        QTest::newRow("Null") << QVariant() << QString();
    }
    void uwagi()
    {
        QFETCH(QVariant, uwagi);
        QFETCH(QString, oczekiwana);
        const int kl = f->klient("Jan", "Kowalski", "+48600100200");
        f->zgloszenie({{"IDP", kl}, {"Lp1", 1}, {"Uwagi", uwagi}});
        f->zgloszenie({{"IDP", kl}, {"Lp1", 2}, {"Uwagi", oczekiwana.mid(7)}});
        auto l = lista();
        const auto linie = pdf(l, 1);
        const auto *wydruk = linia(linie, 300, 870 + 840);
        if (oczekiwana.isEmpty()) {
            QVERIFY(!wydruk);
            return;
        }
        const auto *wzor = linia(linie, 300, 1350 + 870 + 840);
        QVERIFY(wydruk && wzor);
        QCOMPARE(wydruk->tekst, oczekiwana);
        QCOMPARE(wzor->tekst, oczekiwana);
        QVERIFY2(std::abs(wydruk->xMax - wzor->xMax) < 0.2,
                 qPrintable(QStringLiteral("%1 against %2").arg(wydruk->xMax).arg(wzor->xMax)));
    }

    // The rule under the totals, the separators and the pictures scale with the zoom; so does
    // the margin.
    void podglad_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("0.5") << 0.5;
        QTest::newRow("1") << 1.0;
        QTest::newRow("2") << 2.0;
    }
    void podglad()
    {
        QFETCH(double, zoom);
        const int kl = f->klient("Jan", "Kowalski");
        f->zgloszenie({{"IDP", kl}, {"Lp1", 1}});
        core::state().SkalaWydruku = zoom;
        auto l = lista();
        const QSizeF a4(11906, 16838);
        const QImage img = l.obrazStrony(1, a4);
        QCOMPARE(img.size(),
                 QSize(qRound(a4.width() / 15 * zoom), qRound(a4.height() / 15 * zoom)));
        const auto px = [zoom](double twips) { return int((1000 + twips) * zoom / 15.0); };
        // The rule at y 810 from x 0 to 10000, 30 twips (2 pixels at zoom 1) thick.
        int grubosc = 0;
        for (int y = px(810) - 4; y <= px(810) + 4; ++y)
            if (ciemny(img.pixel(px(5000), y)))
                ++grubosc;
        QVERIFY2(std::abs(grubosc - 2 * zoom) <= 1, qPrintable(QString::number(grubosc)));
        QVERIFY(ciemny(img.pixel(px(20), px(810))));
        QVERIFY(ciemny(img.pixel(px(9980), px(810))));
        QVERIFY(!ciemny(img.pixel(px(10100), px(810))));
        // The separator of the first block at 870 + 1290.
        QVERIFY(ciemny(img.pixel(px(5000), px(870 + 1290))));
        // The person of the totals at (3000, 300), 480 twips: inside it, and nothing left of it.
        int wObrazku = 0, obok = 0;
        for (int y = px(300); y < px(780); ++y) {
            for (int x = px(3000); x < px(3480); ++x)
                wObrazku += img.pixel(x, y) != qRgb(255, 255, 255);
            for (int x = px(2700); x < px(2990); ++x)
                obok += img.pixel(x, y) != qRgb(255, 255, 255);
        }
        QVERIFY(wObrazku > 20 * zoom * zoom);
        QCOMPARE(obok, 0);
        // Nothing in the margin: the vehicle line starts at 1000 twips times the zoom.
        for (int y = 0; y < px(400); ++y)
            for (int x = 0; x < px(-30); ++x)
                QCOMPARE(img.pixel(x, y), qRgb(255, 255, 255));
    }

    // 41 service lines: 40 on the first page, line 41 alone on the second; the stage-2
    // drop-offs show side 2, the stage-3 pick-ups side 1 and the return arrow after the text.
    void obsluga()
    {
        const int kl = f->klient("Jan", "Kowalski", "+48600100200", "+48600300400");
        const int bezTelefonu = f->klient("Ewa", "Bez");
        for (int i = 1; i <= 39; ++i)
            f->zgloszenie({{"IDP", kl},
                           {"A1", 0},
                           {"A2", f->auto1},
                           {"Lp2", i},
                           {"Lp", i},
                           {"NrM2", QVariant()}});
        // Line 40: a parcel picked up abroad on the return date, 3 parcels and 1 large one.
        f->zgloszenie({{"IDP", kl},
                       {"Co", "P"},
                       {"Ilosc", 3},
                       {"IloscDB", 1},
                       {"Data", kPowrot},
                       {"TempKraj", 1},
                       {"A1", f->auto1},
                       {"Lp", 40},
                       {"Kraj1", f->anglia},
                       {"Kod1", "SW1"},
                       {"Miejscowosc1", "London"},
                       {"Ulica1", "Baker St"},
                       {"Dom1", "221"},
                       {"Telefon", "+44111"},
                       {"Telefon2", QVariant()}});
        // Line 41: a person whose client is gone.
        f->zgloszenie({{"IDP", 4711}, {"A1", 0}, {"A2", f->auto1}, {"Lp", 41}});
        Q_UNUSED(bezTelefonu);
        auto l = lista();
        const PlanStron &plan = l.plan();
        QCOMPARE(plan.StronyZ, 2);
        const int s1 = plan.StronyRazem - 1;
        auto linie = pdf(l, s1);
        const auto *naglowek = zTekstem(linie, 0, QStringLiteral("Kolejność"));
        QVERIFY(naglowek);
        QVERIFY(std::abs(koniec(*naglowek) - 10000) <= 20);
        QCOMPARE(tekstW(linie, 0, 14100), QStringLiteral("Przewozy Nowak Sp. z o.o."));
        for (int i : {1, 2, 39, 40}) {
            const double y = 1000 + 300 * (i - 1);
            const auto *nr = zTekstem(linie, y, QStringLiteral("%1.").arg(i));
            QVERIFY2(nr, qPrintable(QString::number(i)));
            QVERIFY(std::abs(koniec(*nr) - 300) <= 20);
        }
        QCOMPARE(tekstW(linie, 660, 1000), QStringLiteral("x1"));
        QCOMPARE(tekstW(linie, 1500, 1000),
                 QStringLiteral("Germany 10115 Berlin Hauptstraße 2 +48600100200 +48600300400"));
        QCOMPARE(tekstW(linie, 660, 1000 + 39 * 300), QStringLiteral("x3 +1"));
        QCOMPARE(tekstW(linie, 1500, 1000 + 39 * 300),
                 QStringLiteral("United Kingdom SW1 London Baker St 221 +44111"));
        QCOMPARE(tekstW(linie, 1500, 1000 + 40 * 300), QString());

        linie = pdf(l, s1 + 1);
        QCOMPARE(tekstW(linie, 1500, 1000), QStringLiteral("Germany 10115 Berlin Hauptstraße 2"));
        QVERIFY(zTekstem(linie, 1000, QStringLiteral("41.")));
        QCOMPARE(tekstW(linie, 1500, 1300), QString());

        // The arrow: 150 twips after the text's end on the return line only, at every zoom.
        for (double zoom : {1.0, 2.0}) {
            core::state().SkalaWydruku = zoom;
            const QImage img = l.obrazStrony(s1, rozmiarStrony(1));
            const auto pas = [&](int linia) {
                const int y = int((1000 + 1000 + 300 * (linia - 1)) * zoom / 15.0);
                int tekstKoniec = -1, strzalka = -1;
                for (int x = int(2500 * zoom / 15.0); x < img.width(); ++x) {
                    for (int dy = 0; dy < int(150 * zoom / 15.0); ++dy) {
                        const QRgb p = img.pixel(x, y + dy);
                        if (zielony(p) && strzalka < 0)
                            strzalka = x;
                        if (ciemny(p) && strzalka < 0)
                            tekstKoniec = x;
                    }
                }
                return std::pair(tekstKoniec, strzalka);
            };
            const auto [koniecTekstu, strzalka] = pas(40);
            QVERIFY(koniecTekstu > 0 && strzalka > koniecTekstu);
            // The arrow's picture (240 twips, half its own size) begins 150 twips past the
            // text's advance; its drawing begins 3 to 4 of its 32 pixels in.
            // The text at its exact size, 10 points times the zoom at 96 dpi (not rounded to
            // whole pixels), measured on a large font.
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPixelSize(1000);
            const double szer = QFontMetricsF(font, &img)
                                    .horizontalAdvance(QStringLiteral(
                                        "United Kingdom SW1 London Baker St 221 +44111")) *
                                10 * zoom * 96 / 72 / 1000;
            const double oczekiwana = (1000 + 1500 + 150) * zoom / 15.0 + szer + 3.5 * 0.5 * zoom;
            QVERIFY2(std::abs(strzalka - oczekiwana) <= 2,
                     qPrintable(QStringLiteral("%1 %2").arg(strzalka).arg(oczekiwana)));
            QCOMPARE(pas(1).second, -1);
        }
    }

    // Every page type of the list, the preview's and the printed layout, with vehicle labels
    // from short to longer than the heading line: no two texts overlap; the label stays whole
    // while it fits beside the stage caption (which moves right for it) and is elided after.
    void bezNakladania_data()
    {
        QTest::addColumn<QString>("etykieta");
        QTest::addColumn<bool>("wydruk");
        QTest::addColumn<bool>("cala");
        const QString srednia = QStringLiteral("(A) WA 1111 - Jan Kowalski");
        const QString dluga =
            QStringLiteral("(A) WA 1111 Mercedes Sprinter - Krzysztof Wiśniewski-Zawadzki");
        for (bool wydruk : {false, true}) {
            const char *styl = wydruk ? "printed" : "preview";
            QTest::addRow("%s, short label", styl) << QStringLiteral("(A) WA 1111") << wydruk << true;
            QTest::addRow("%s, label with driver", styl) << srednia << wydruk << true;
            QTest::addRow("%s, long label", styl) << dluga << wydruk << false;
        }
    }
    void bezNakladania()
    {
        QFETCH(QString, etykieta);
        QFETCH(bool, wydruk);
        QFETCH(bool, cala);
        f->pelnyDzien();
        ParametryListy p = Fixture::parametry();
        p.etykieta = etykieta;
        ListaPrzewozowa l(p, ObliczPlanStron(p, wydruk),
                          wydruk ? ListaPrzewozowa::Styl::Wydruk : ListaPrzewozowa::Styl::Podglad);
        QCOMPARE(l.plan().StronyRazem, 5); // four stage pages and one service-order page
        QList<int> strony;
        for (int s = 1; s <= l.plan().StronyRazem; ++s)
            strony << s;
        const QString plik = wPdf(l, strony, f->env.path(QStringLiteral("lista.pdf")));
        const QString nazwa = QStringLiteral("lista-%1-%2.pdf")
                                  .arg(wydruk ? "wydruk" : "podglad")
                                  .arg(etykieta.size());
        const QStringList nakladanie = nakladanieNaStronach(plik, nazwa);
        QVERIFY2(nakladanie.isEmpty(), qPrintable(nakladanie.join(QLatin1Char('\n'))));
        for (int s : strony) {
            const auto linie = cupstest::linie(plik, s);
            const QString naglowek = tekstW(linie, 0, 0);
            if (cala) {
                QVERIFY2(naglowek.startsWith(etykieta.toUpper()), qPrintable(naglowek));
            } else {
                QVERIFY2(naglowek.startsWith(etykieta.toUpper().left(12)), qPrintable(naglowek));
                QVERIFY2(naglowek.contains(QChar(0x2026)), qPrintable(naglowek));
            }
        }
        // The stage caption: centred on 5000 where the label leaves room, else moved right.
        const auto s1 = cupstest::linie(plik, 1);
        const auto *etap = zTekstem(s1, 0, QStringLiteral("Etap 1"));
        QVERIFY(etap);
        if (etykieta.size() < 12)
            QVERIFY(std::abs(srodek(*etap) - 5000) <= 20);
        // The service-order lines: number, count and address in their columns.
        const auto z = cupstest::linie(plik, 5);
        QCOMPARE(tekstW(z, 660, 1000), QStringLiteral("x12"));
        QCOMPARE(tekstW(z, 660, 1300), QStringLiteral("x3 +1"));
        QVERIFY(zTekstem(z, 0, QStringLiteral("Kolejność za granicą")));
    }

    // The service-order lines' pictures stay within their line, clear of the next one and of
    // the counts at x 660: the page drawn at 96 dpi is white between two lines (260 to 285 twips
    // below a line's top) and between the pictures and the counts.
    void obslugaIkony()
    {
        f->pelnyDzien();
        auto l = lista();
        const QImage img = l.obrazStrony(l.plan().StronyRazem, rozmiarStrony(1));
        const auto px = [](double twipy) { return int(std::lround((twipy + 1000) / 15.0)); };
        const auto biale = [&](QRect r) {
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (qGray(img.pixel(x, y)) < 230)
                        return QStringLiteral("%1,%2").arg(x).arg(y);
            return QString();
        };
        for (int linia = 0; linia < 4; ++linia) {
            const int y = 1000 + 300 * linia;
            const QString p = biale(QRect(QPoint(px(310), px(y + 260)), QPoint(px(1400), px(y + 285))));
            QVERIFY2(p.isEmpty(), qPrintable(QStringLiteral("line %1: %2").arg(linia + 1).arg(p)));
        }
        const QString p = biale(QRect(QPoint(px(615), px(1000)), QPoint(px(650), px(2200))));
        QVERIFY2(p.isEmpty(), qPrintable(p));
    }

    // The printed list's own layout: the name and the lines joined without trimming, the
    // town number left out, and a parcel with no pieces still shows its box and "x0".
    void wydrukWlasnyUklad()
    {
        const int kl = f->klient("Jan", "Kowalski");
        f->zgloszenie({{"IDP", kl}, {"Lp1", 1}, {"NrM1", "12"}, {"NrM2", "7"}});
        f->zgloszenie({{"IDP", kl}, {"Lp1", 2}, {"Co", "P"}, {"Ilosc", 0}});
        auto podglad = lista();
        auto wydruk = lista(ListaPrzewozowa::Styl::Wydruk, true);
        const auto p = pdf(podglad, 1);
        QCOMPARE(tekstW(p, 4000, 870 + 210), QStringLiteral("00-001 Warszawa 12"));
        QCOMPARE(tekstW(p, 7000, 870 + 210), QStringLiteral("10115 Berlin 7"));
        QCOMPARE(tekstW(p, 300, 2220), QString());
        const auto w = pdf(wydruk, 1);
        QCOMPARE(tekstW(w, 4000, 870 + 210), QStringLiteral("00-001 Warszawa"));
        QCOMPARE(tekstW(w, 7000, 870 + 210), QStringLiteral("10115 Berlin"));
        QCOMPARE(tekstW(w, 300, 2220), QStringLiteral("x0"));
    }
};

QTEST_MAIN(StronyTest)
#include "tst_strony.moc"
