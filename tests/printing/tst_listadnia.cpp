#include "PrintingTestSupport.h"

#include "printing/DokumentDrukarki.h"
#include "printing/ListaDnia.h"

#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

using namespace printing;
using namespace printingtest;

namespace
{
QString wPdf(ListaDnia &lista, const QList<int> &strony, const QString &plik)
{
    return printingtest::wPdf(
        [&](int s, core::CelPaintera &cel) {
            QString blad;
            if (!lista.rysuj(s, cel, &blad))
                qWarning("%s", qPrintable(blad));
        },
        strony, plik);
}

// The text that starts at the page position.
QString tekstLinii(const QList<cupstest::Slowo> &linie, double x, double y)
{
    const cupstest::Slowo *l = linia(linie, x, y);
    return l ? l->tekst : QString();
}

// The pixels of an image darker than the threshold: with 128 the ink; with a lighter one also
// the soft edge that a rasteriser may give a stroke the other one draws dark.
QVector<QVector<bool>> tusz(const QImage &obraz, int prog)
{
    const QImage g = obraz.convertToFormat(QImage::Format_Grayscale8);
    QVector<QVector<bool>> t(g.height(), QVector<bool>(g.width()));
    for (int y = 0; y < g.height(); ++y) {
        const uchar *w = g.constScanLine(y);
        for (int x = 0; x < g.width(); ++x)
            t[y][x] = w[x] < prog;
    }
    return t;
}

// The ink pixels of a (moved by przesuniecie) that have no ink of b within `zasieg` pixels.
int bezPary(const QVector<QVector<bool>> &a, const QVector<QVector<bool>> &b, QPoint przesuniecie,
            int zasieg, QPoint *pierwszy)
{
    int n = 0;
    for (int y = 0; y < a.size(); ++y)
        for (int x = 0; x < a[y].size(); ++x) {
            if (!a[y][x])
                continue;
            const int by = y + przesuniecie.y(), bx = x + przesuniecie.x();
            bool para = false;
            for (int dy = -zasieg; dy <= zasieg && !para; ++dy)
                for (int dx = -zasieg; dx <= zasieg && !para; ++dx) {
                    const int yy = by + dy, xx = bx + dx;
                    para = yy >= 0 && yy < b.size() && xx >= 0 && xx < b[yy].size() && b[yy][xx];
                }
            if (!para && n++ == 0 && pierwszy)
                *pierwszy = QPoint(x, y);
        }
    return n;
}

bool jest(const QList<cupstest::Slowo> &linie, const QString &fragment)
{
    return std::any_of(linie.cbegin(), linie.cend(),
                       [&](const cupstest::Slowo &l) { return l.tekst.contains(fragment); });
}
} // namespace

class ListaDniaTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> f;
    QTemporaryDir m_dir;
    int m_klient = 0;

    QList<cupstest::Slowo> strona(const QVector<int> &id, int nr, const QString &nag = "N")
    {
        ListaDnia l(id, nag);
        const QString plik = m_dir.filePath(QStringLiteral("lista%1.pdf").arg(nr));
        wPdf(l, {nr}, plik);
        return cupstest::linie(plik, 1);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<Fixture>();
        m_klient = f->klient("Jan", "Kowalski", "+48600100200", "+48600100300");
    }
    void cleanup() { f.reset(); }

    void iloscStron_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("strony");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("10") << 10 << 1;
        QTest::newRow("11") << 11 << 2;
        QTest::newRow("30") << 30 << 3;
    }
    void iloscStron()
    {
        QFETCH(int, n);
        QFETCH(int, strony);
        QCOMPARE(ListaDnia(QVector<int>(n, 1), QString()).IloscStron(), strony);
    }

    // Rows follow the order of the IDs given (the grid's), numbered across pages, parcels too;
    // the 11th row stands alone on page 2 with the footer.
    void kolejnoscINumeracja()
    {
        QVector<int> id;
        for (int i = 0; i < 11; ++i)
            id << f->zgloszenie({{"IDP", m_klient}, {"Uwagi", QStringLiteral("nr %1").arg(i + 1)},
                                 {"Co", i == 1 ? "P" : "O"}});
        std::reverse(id.begin(), id.begin() + 3); // the grid's order, not the IDs'
        auto s1 = strona(id, 1, QStringLiteral("Wyjzdy w dniu: 2026-03-02"));
        QVERIFY(jest(s1, QStringLiteral("Wyjzdy w dniu: 2026-03-02")));
        QCOMPARE(tekstLinii(s1, 0, 500), QStringLiteral("1."));
        QCOMPARE(tekstLinii(s1, 400, 500), QStringLiteral("Jan Kowalski"));
        QCOMPARE(tekstLinii(s1, 0, 500 + 840), QStringLiteral("Uwagi: nr 3"));
        QCOMPARE(tekstLinii(s1, 0, 500 + 1350).section(QLatin1Char(' '), 0, 0),
                 QStringLiteral("2.")); // the parcel
        QCOMPARE(tekstLinii(s1, 0, 500 + 1350 + 840), QStringLiteral("Uwagi: nr 2"));
        QVERIFY(tekstLinii(s1, 0, 500 + 2700).startsWith(QStringLiteral("3.")));
        QCOMPARE(tekstLinii(s1, 0, 500 + 2700 + 840), QStringLiteral("Uwagi: nr 1"));
        QCOMPARE(tekstLinii(s1, 400, 500 + 500), QStringLiteral("+48600100300"));
        auto s2 = strona(id, 2);
        QVERIFY(tekstLinii(s2, 0, 500).startsWith(QStringLiteral("11.")));
        QVERIFY(tekstLinii(s2, 0, 500 + 1350).isEmpty());
        QCOMPARE(tekstLinii(s2, 0, 14340), QStringLiteral("Przewozy Nowak Sp. z o.o."));
    }

    // A page of every row kind (persons with luggage, animals, remarks and two phones; parcels
    // with large parcels and a recipient): no two texts overlap, and every row has its number.
    void bezNakladania()
    {
        f->pelnyDzien();
        QVector<int> id;
        QSqlQuery q(core::ConBaza());
        QVERIFY(q.exec(QStringLiteral("SELECT ID FROM TS_Zgloszenia ORDER BY ID")));
        while (q.next())
            id << q.value(0).toInt();
        QCOMPARE(id.size(), 8);
        ListaDnia l(id, QStringLiteral("Wyjzdy w dniu: 2026-03-02"));
        const QString plik = wPdf(l, {1}, m_dir.filePath(QStringLiteral("pelna.pdf")));
        const QStringList nakladanie = nakladanieNaStronach(plik, QStringLiteral("lista-dnia.pdf"));
        QVERIFY2(nakladanie.isEmpty(), qPrintable(nakladanie.join(QLatin1Char('\n'))));
        const auto linie = cupstest::linie(plik, 1);
        for (int n = 1; n <= 8; ++n)
            QCOMPARE(tekstLinii(linie, 0, 500 + 1350 * (n - 1)).section(QLatin1Char(' '), 0, 0),
                     QStringLiteral("%1.").arg(n));
        // The parcel's count, then its sender (the two read as one line, close as they stand).
        QCOMPARE(tekstLinii(linie, 700, 500 + 1350),
                 QStringLiteral("x3 Jan Kowalski +48600100200 +48600100300"));
    }

    // A line break in the remarks prints as one blank, as the passenger list prints it: the line
    // reads and measures as the same remarks typed with blanks (the next row's).
    void uwagi_data()
    {
        QTest::addColumn<QString>("uwagi");
        QTest::addColumn<QString>("oczekiwana");
        QTest::newRow("CR LF") << "Dwie walizki\r\ni klatka"
                               << "Uwagi: Dwie walizki i klatka";
        QTest::newRow("CR LF twice") << "Pies\r\nw klatce\r\nz tyłu"
                                     << "Uwagi: Pies w klatce z tyłu";
        QTest::newRow("LF, as the booking window saves it") << "Dwie walizki\ni klatka"
                                                            << "Uwagi: Dwie walizki i klatka";
    }
    void uwagi()
    {
        QFETCH(QString, uwagi);
        QFETCH(QString, oczekiwana);
        const int a = f->zgloszenie({{"IDP", m_klient}, {"Uwagi", uwagi}});
        const int b = f->zgloszenie({{"IDP", m_klient}, {"Uwagi", oczekiwana.mid(7)}});
        ListaDnia l({a, b}, QStringLiteral("N"));
        const QString plik = wPdf(l, {1}, m_dir.filePath(QStringLiteral("uwagi.pdf")));
        printingtest::zachowajStrone(plik, QStringLiteral("lista-dnia-uwagi.pdf"));
        const auto s = cupstest::linie(plik, 1);
        const cupstest::Slowo *wydruk = linia(s, 0, 500 + 840);
        const cupstest::Slowo *wzor = linia(s, 0, 500 + 1350 + 840);
        QVERIFY(wydruk && wzor);
        QCOMPARE(wydruk->tekst, oczekiwana);
        QCOMPARE(wzor->tekst, oczekiwana);
        QVERIFY2(std::abs(wydruk->xMax - wzor->xMax) < 0.2,
                 qPrintable(QStringLiteral("%1 against %2").arg(wydruk->xMax).arg(wzor->xMax)));
    }

    // Animals without luggage: the cat and its count on the third line, nothing on the second.
    void kot()
    {
        const int id = f->zgloszenie({{"IDP", m_klient}, {"IloscDB", 0}, {"IloscZ", 2}});
        const auto s = strona({id}, 1);
        QCOMPARE(tekstLinii(s, 3600, 500 + 420), QStringLiteral("x2"));
        QCOMPARE(tekstLinii(s, 3600, 500), QStringLiteral("x1"));
        QVERIFY(tekstLinii(s, 3600, 500 + 210).isEmpty());
    }

    // The price line: Koszt "0", KosztEU "00", the currency of the foreign country, the words.
    void cena_data()
    {
        QTest::addColumn<QVariantMap>("wartosci");
        QTest::addColumn<QString>("linia");
        QTest::newRow("home country: Kraj2's currency, no words for 3")
            << QVariantMap{{"Koszt", 149.6}, {"KosztEU", 5}, {"Zaplata", 3}}
            << "150 [PLN] / 05 [EU]";
        QTest::newRow("paid") << QVariantMap{{"Koszt", 150}, {"KosztEU", 38}, {"Zaplata", 1}}
                              << "150 [PLN] / 38 [EU] płatność UREGULOWANA";
        QTest::newRow("from England, at boarding")
            << QVariantMap{{"Kraj1", 6}, {"Kraj2", 1}, {"Koszt", 400}, {"KosztEU", 90},
                           {"Zaplata", 0}}
            << "400 [PLN] / 90 [GBP] płatność U KIEROWCY przy WSIADANIU";
        QTest::newRow("at the drop-off")
            << QVariantMap{{"Koszt", 10}, {"KosztEU", 120}, {"Zaplata", 2}}
            << "10 [PLN] / 120 [EU] płatność U KIEROWCY przy WYSIADANIU";
    }
    void cena()
    {
        QFETCH(QVariantMap, wartosci);
        QFETCH(QString, linia);
        wartosci.insert("IDP", m_klient);
        const int id = f->zgloszenie(wartosci);
        const auto s = strona({id}, 1);
        QCOMPARE(tekstLinii(s, 0, 500 + 1050), linia);
        QVERIFY(jest(s, QStringLiteral("Wyjazd: 2026-03-02")));
    }

    // A client that is gone: the number with "Klient nieznany", the rest of the row drawn.
    void brakKlienta()
    {
        const int osoba = f->zgloszenie({{"IDP", 999999}});
        const int paczka = f->zgloszenie({{"IDP", 999999}, {"Co", "P"}, {"Nazwisko", "Odbiorca"}});
        const auto s = strona({osoba, paczka}, 1);
        QCOMPARE(tekstLinii(s, 0, 500), QStringLiteral("1. Klient nieznany"));
        QCOMPARE(tekstLinii(s, 4000, 500 + 210), QStringLiteral("00-001 Warszawa"));
        QCOMPARE(tekstLinii(s, 700, 500 + 1350), QStringLiteral("x1 Klient nieznany"));
        QCOMPARE(tekstLinii(s, 5400, 500 + 1350), QStringLiteral("Odbiorca"));
        QCOMPARE(tekstLinii(s, 1000, 500 + 1350 + 420), QStringLiteral("Prosta 1"));
        QCOMPARE(tekstLinii(s, 5400, 500 + 1350 + 420), QStringLiteral("Hauptstraße 2"));
    }

    void naglowek_data()
    {
        QTest::addColumn<bool>("dopisani");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("runs of the day") << false << "Wyjzdy w dniu: 2026-03-02";
        QTest::newRow("entered on the day") << true << "Zgłoszenia w dniu: 2026-02-20";
    }
    void naglowek()
    {
        QFETCH(bool, dopisani);
        QFETCH(QString, tekst);
        QCOMPARE(naglowekListyDnia(dopisani, "2026-03-02", "2026-02-20"), tekst);
    }

    // An empty list: 1/0, page 1 has heading and footer only, printing all sends nothing.
    void pustaLista()
    {
        ListaDnia l({}, QStringLiteral("Zgłoszenia w dniu: 2026-02-20"));
        PodgladWydruku o(l);
        QCOMPARE(o.Label1->text(), QStringLiteral("1/0"));
        QVERIFY(!o.SSCommand1->isEnabled() && !o.SSCommand2->isEnabled());
        const auto s = strona({}, 1, QStringLiteral("Zgłoszenia w dniu: 2026-02-20"));
        QCOMPARE(s.size(), 2);
        QCOMPARE(tekstLinii(s, 0, 14340), QStringLiteral("Przewozy Nowak Sp. z o.o."));
        if (!cupstest::dostepny())
            return;
        const int przed = cupstest::ostatnieZadanie();
        o.SSCommand4_Click();
        o.SSCommand3_Click();
        QVERIFY(cupstest::zadaniaPo(przed).isEmpty());
    }

    // Page 2 of the preview at zoom 1 and the same page printed alone, rasterised at 96 dpi:
    // the same ink within two pixels, where the printer's margin puts it on the paper.
    void podgladJakWydruk()
    {
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        const int bez = f->klient("Anna", "Nowak", "+48500", QVariant());
        QVector<int> id;
        for (int i = 0; i < 14; ++i)
            id << f->zgloszenie({{"IDP", i == 12 ? 999999 : i % 2 ? bez : m_klient},
                                 {"Co", i == 11 ? "P" : "O"},
                                 {"IloscDB", i % 3},
                                 {"IloscZ", i == 10 ? 1 : 0},
                                 {"Nazwisko", i == 11 ? QVariant("Odbiorca") : QVariant()},
                                 {"Uwagi", i == 13 ? QVariant("Pies w klatce") : QVariant()}});
        mainwindow::mainState().DrukarkaDomyslna1 = QStringLiteral("Omega");
        ListaDnia l(id, QStringLiteral("Wyjzdy w dniu: 2026-03-02"));
        PodgladWydruku o(l);
        o.SSCommand2_Click();
        QCOMPARE(o.Label1->text(), QStringLiteral("2/2"));
        const QImage podglad = o.Picture1->pixmap().toImage();
        const int przed = cupstest::ostatnieZadanie();
        o.SSCommand3_Click();
        const auto zadania = cupstest::zadaniaPo(przed);
        QCOMPARE(zadania.size(), 1);
        QCOMPARE(cupstest::liczbaStron(zadania.first().plik), 1);

        const QString png = m_dir.filePath(QStringLiteral("strona2"));
        QProcess r;
        r.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"),
                                             QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                             zadania.first().plik, png});
        QVERIFY(r.waitForFinished(60000) && r.exitCode() == 0);
        const QImage wydruk(png + QStringLiteral(".png"));
        QVERIFY(!wydruk.isNull());
        // The sheet in whole points against the rasteriser's rounding up: a pixel at most.
        QVERIFY(qAbs(wydruk.width() - podglad.width()) <= 1);
        QVERIFY(qAbs(wydruk.height() - podglad.height()) <= 1);

        // The printed page starts at the printable area's corner, and the preview shows it
        // there: the same ink at the same place of the paper.
        QPrinter drukarka(QPrinterInfo::printerInfo(QStringLiteral("Omega")),
                          QPrinter::HighResolution);
        const QPointF m = drukarka.pageLayout().paintRect(QPageLayout::Point).topLeft();
        QVERIFY(m.x() > 5 && m.y() > 5);
        const QPoint margines;
        const auto a = tusz(podglad, 128), aBrzeg = tusz(podglad, 192);
        const auto b = tusz(wydruk, 128), bBrzeg = tusz(wydruk, 192);
        int tuszu = 0;
        for (const auto &w : a)
            tuszu += int(std::count(w.cbegin(), w.cend(), true));
        QVERIFY(tuszu > 2000);
        QPoint p;
        const int bezWydruku = bezPary(a, bBrzeg, margines, 2, &p);
        QVERIFY2(bezWydruku == 0, qPrintable(QStringLiteral("%1 of %2 preview pixels, first at %3,%4")
                                                 .arg(bezWydruku).arg(tuszu).arg(p.x()).arg(p.y())));
        const int bezPodgladu = bezPary(b, aBrzeg, -margines, 2, &p);
        QVERIFY2(bezPodgladu == 0, qPrintable(QStringLiteral("%1 printed pixels, first at %2,%3")
                                                  .arg(bezPodgladu).arg(p.x()).arg(p.y())));
    }

    // Three pages printed from the preview are one job of three pages.
    void jednoZadanie()
    {
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        QVector<int> id;
        for (int i = 0; i < 25; ++i)
            id << f->zgloszenie({{"IDP", m_klient}});
        ListaDnia l(id, QStringLiteral("Wyjzdy w dniu: 2026-03-02"));
        PodgladWydruku o(l);
        QCOMPARE(o.Label1->text(), QStringLiteral("1/3"));
        const int przed = cupstest::ostatnieZadanie();
        o.SSCommand4_Click();
        const auto zadania = cupstest::zadaniaPo(przed);
        QCOMPARE(zadania.size(), 1);
        QCOMPARE(zadania.first().kolejka, QStringLiteral("biuro"));
        QCOMPARE(cupstest::liczbaStron(zadania.first().plik), 3);
        const auto s3 = cupstest::linie(zadania.first().plik, 3);
        QVERIFY(std::any_of(s3.cbegin(), s3.cend(),
                            [](const cupstest::Slowo &w) { return w.tekst.startsWith("25."); }));
        QVERIFY(f->env.host().messages.isEmpty());
    }
};

QTEST_MAIN(ListaDniaTest)
#include "tst_listadnia.moc"
