// The printed lists with columns (the passenger list's stage and service-order pages, the day
// list) on every queue of the test print scheduler, with texts as long as the windows take them:
// every text keeps to its column, so no word lies over another, every word of the data is on the
// paper, and every word lies inside the queue's printable area.

#include "../labels/NaklejkiTestSupport.h"

#include "core/CoreState.h"
#include "printing/DokumentDrukarki.h"
#include "printing/DrukujLista.h"
#include "printing/Kolumny.h"
#include "printing/ListaDnia.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>

using printingtest::kPowrot;
using printingtest::kWyjazd;

namespace
{

// The queues of the test print scheduler, asked of it.
QStringList kolejki()
{
    QProcess p;
    p.start(QStringLiteral("lpstat"), {QStringLiteral("-e")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'),
                                                              Qt::SkipEmptyParts);
}

// The words of every page of a PDF.
QSet<QString> slowaPdf(const QString &pdf)
{
    QSet<QString> out;
    for (const auto &w : cupstest::slowa(pdf))
        out.insert(w.tekst);
    return out;
}

} // namespace

class KolumnyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { core::state().SkalaWydruku = 1.0; }

    // A text is set into its column: whole, smaller, or wrapped between words at the smallest
    // size, a word wider than the column between its letters; nothing is left out.
    void ulozenie_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<double>("szerokosc");
        QTest::addColumn<QStringList>("linie");
        QTest::addColumn<double>("czesc");
        // One unit a character: the width of a text is its length.
        QTest::newRow("fits") << "ab cd" << 5.0 << QStringList{"ab cd"} << 1.0;
        QTest::newRow("smaller") << "ab cde" << 5.4 << QStringList{"ab cde"} << 0.9;
        QTest::newRow("wrapped") << "ab cd ef gh" << 4.0 << QStringList{"ab cd", "ef gh"} << 0.8;
        QTest::newRow("a long word") << "abcdefghijkl x" << 4.0
                                     << QStringList{"abcde", "fghij", "kl x"} << 0.8;
    }
    void ulozenie()
    {
        QFETCH(QString, tekst);
        QFETCH(double, szerokosc);
        QFETCH(QStringList, linie);
        QFETCH(double, czesc);
        const printing::TekstWKolumnie t = printing::ulozWKolumnie(
            tekst, szerokosc, [](const QString &s) { return double(s.size()); });
        QCOMPARE(t.linie, linie);
        QVERIFY(std::abs(t.czesc - czesc) < 1e-9);
    }

    // The floor before a wrap, at every column width from far too narrow to wider than the
    // text: a text is never set smaller than kNajmniejszyTekst of its size; it stays on one line
    // while at that size it fits, and only then; wrapped, it is at exactly that size; every line
    // fits the column at its size (a single letter excepted) and the lines hold every character.
    void podlogaPrzedZawinieciem_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::newRow("words") << "Aleja Marszałka Józefa Piłsudskiego 106/6";
        QTest::newRow("one long word") << "+4930123456789012345";
        QTest::newRow("short") << "x12";
    }
    void podlogaPrzedZawinieciem()
    {
        QFETCH(QString, tekst);
        // Capitals wider, blanks narrower: widths that are not a character count.
        const auto miara = [](const QString &s) {
            double w = 0;
            for (const QChar c : s)
                w += c == QLatin1Char(' ') ? 0.5 : c.isUpper() ? 1.3 : 1.0;
            return w;
        };
        const double caly = miara(tekst);
        const double podloga = printing::kNajmniejszyTekst;
        const QString bezOdstepow = QString(tekst).remove(QLatin1Char(' '));
        for (int n = 10; n <= int(caly + 1) * 20; ++n) {
            const double szer = n / 20.0;
            const printing::TekstWKolumnie t = printing::ulozWKolumnie(tekst, szer, miara);
            const QString gdzie = QStringLiteral("column %1: %2 at %3")
                                      .arg(szer)
                                      .arg(t.linie.join(QLatin1Char('|')))
                                      .arg(t.czesc);
            QVERIFY2(t.czesc >= podloga - 1e-9 && t.czesc <= 1, qPrintable(gdzie));
            QVERIFY2((t.linie.size() == 1) == (caly * podloga <= szer), qPrintable(gdzie));
            if (t.linie.size() > 1)
                QVERIFY2(std::abs(t.czesc - podloga) < 1e-9, qPrintable(gdzie));
            for (const QString &l : t.linie)
                QVERIFY2(l.size() == 1 || miara(l) * t.czesc <= szer + 1e-9, qPrintable(gdzie));
            QCOMPARE(t.linie.join(QString()).remove(QLatin1Char(' ')), bezOdstepow);
        }
    }

    // Rows of 1500 twips, ten for a room of nine, on paper that takes the page at a scale: they
    // are made smaller only while every text stays 6 points on the paper, and the rows that do
    // not fit then are left for the next sheet; a paper on which the texts are too small at
    // their size gets them at that size, and says so; rows that must all stand on the page are
    // drawn smaller to fit, and that is said too.
    void podlogaRozmiaru_data()
    {
        QTest::addColumn<double>("papier");
        QTest::addColumn<bool>("wszystkie");
        QTest::addColumn<int>("ile");
        QTest::addColumn<double>("skala");
        QTest::addColumn<bool>("czytelne");
        QTest::newRow("whole page") << 1.0 << false << 10 << 0.9 << true;
        QTest::newRow("smaller page, still readable") << 0.7 << false << 10 << 0.9 << true;
        QTest::newRow("the floor holds: one row to the next sheet")
            << 0.62 << false << 9 << 1.0 << true;
        QTest::newRow("too small at full size") << 0.5 << false << 9 << 1.0 << false;
        QTest::newRow("all must stand") << 0.62 << true << 10 << 0.9 << false;
    }
    void podlogaRozmiaru()
    {
        QFETCH(double, papier);
        QFETCH(bool, wszystkie);
        QFETCH(int, ile);
        QFETCH(double, skala);
        QFETCH(bool, czytelne);
        QImage img(100, 100, QImage::Format_RGB32);
        QPainter painter(&img);
        painter.setWorldTransform(QTransform::fromScale(papier, papier));
        core::CelPaintera cel(&painter);
        cel.ustawCzcionke(QStringLiteral("Arial CE"), 10, false);
        printing::PisarzWierszy p(cel, 1);
        const auto uloz = [&] {
            p.rozmiar(10);
            QVector<double> konce;
            for (int i = 1; i <= 10; ++i) {
                p.tekst(0, 1500 * (i - 1), 9000, QStringLiteral("Wiersz %1").arg(i));
                konce << 1500.0 * i;
            }
            return konce;
        };
        QCOMPARE(p.dopasuj(9 * 1500, uloz, wszystkie), ile);
        QVERIFY2(std::abs(p.skala - skala) < 0.011, qPrintable(QString::number(p.skala)));
        QCOMPARE(p.czytelne(), czytelne);
        QVERIFY(p.rysuje);
    }

    void naKolejkach_data()
    {
        QTest::addColumn<QString>("kolejka");
        QTest::addColumn<QString>("dokument");
        if (!cupstest::dostepny()) {
            QTest::newRow("no print scheduler") << QString() << QString();
            return;
        }
        const QStringList k = kolejki();
        QVERIFY(k.contains(cupstest::kSzerokie));
        for (const QString &kolejka : k)
            for (const char *d : {"passenger list", "day list"})
                QTest::newRow(qPrintable(kolejka + QStringLiteral(": ") + QLatin1String(d)))
                    << kolejka << QString::fromLatin1(d);
    }
    void naKolejkach()
    {
        QFETCH(QString, kolejka);
        QFETCH(QString, dokument);
        if (kolejka.isEmpty())
            QSKIP("no test print scheduler (scripts/test starts one)");
        printingtest::Fixture f;
        auto &ms = mainwindow::mainState();
        ms.DrukarkaDomyslna1 = kolejka;
        QSet<QString> dane;
        f.najdluzszyDzien(&dane);
        const int przed = cupstest::ostatnieZadanie();
        if (dokument == QLatin1String("passenger list")) {
            printing::ParametryListy p = printingtest::Fixture::parametry();
            p.stronyZ = true;
            QVERIFY(printing::DrukujLista(p));
        } else {
            QVector<int> id;
            QSqlQuery q(core::ConBaza());
            QVERIFY(q.exec(QStringLiteral("SELECT ID FROM TS_Zgloszenia ORDER BY ID")));
            while (q.next())
                id << q.value(0).toInt();
            // As the preview lays it out when it opens and prints every page.
            printing::ListaDnia lista(id, QStringLiteral("Wyjzdy w dniu: 2026-03-02"));
            lista.podziel(kolejka);
            lista.przedDrukiem(kolejka, 1, lista.IloscStron());
            printing::DokumentDrukarki d(kolejka, lista.tytul());
            QString blad;
            for (int s = 1; s <= lista.IloscStron(); ++s)
                QVERIFY2(lista.PDT(s, d, false, &blad), qPrintable(blad));
        }
        const auto zadania = cupstest::zadaniaPo(przed);
        QCOMPARE(zadania.size(), 1);
        const QString pdf = zadania.first().plik;
        printingtest::zachowajStrone(pdf,
                                     QStringLiteral("kolumny-%1-%2.pdf").arg(kolejka, dokument));
        QVERIFY(cupstest::liczbaStron(pdf) >= (dokument == QLatin1String("day list") ? 2 : 5));

        const QStringList nakladanie = cupstest::nakladajaceSie(cupstest::slowa(pdf));
        QVERIFY2(nakladanie.isEmpty(), qPrintable(QStringLiteral("%1 pairs, first: %2")
                                                      .arg(nakladanie.size())
                                                      .arg(nakladanie.mid(0, 5).join('\n'))));
        const QSet<QString> naPapierze = slowaPdf(pdf);
        QStringList brak;
        for (const QString &s : dane)
            if (!naPapierze.contains(s))
                brak << s;
        brak.sort();
        QVERIFY2(brak.isEmpty(), qPrintable(QStringLiteral("missing: ") + brak.join('|')));
        QString poza;
        QVERIFY2(naklejkitest::wObszarze(
                     pdf, naklejkitest::obszarWydruku(kolejka, QPageLayout::Portrait), &poza),
                 qPrintable(poza));

        // No word is smaller on the paper than the readable size, or the operator was told
        // before the job, naming the list and the paper; and only then.
        const QString mowa = printingtest::opisMalegoPapieru(
            pdf, f.env.host().messages, kolejka,
            dokument == QLatin1String("day list") ? QStringLiteral("listę zgłoszeń")
                                                  : QStringLiteral("listę przewozową"));
        QVERIFY2(mowa.isEmpty(), qPrintable(mowa));
    }
};

QTEST_MAIN(KolumnyTest)
#include "tst_kolumny.moc"
