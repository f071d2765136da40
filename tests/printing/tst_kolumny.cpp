// The printed lists with columns (the passenger list's stage and service-order pages, the day
// list) on every queue of the test print scheduler, with texts as long as the windows take them:
// every text keeps to its column, so no word lies over another, every word of the data is on the
// paper, and every word lies inside the queue's printable area.

#include "../labels/NaklejkiTestSupport.h"

#include "core/CoreState.h"
#include "core/DrukujTekst.h"
#include "printing/DokumentDrukarki.h"
#include "printing/DrukujLista.h"
#include "printing/Kolumny.h"
#include "printing/ListaDnia.h"
#include "printing/ListaPrzewozowa.h"
#include "printing/PlanStron.h"

#include <QImage>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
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

// A day of the first vehicle of `ile` person bookings on stage 1, in that order, each of its
// own client "Wiersz<n>" (n from 1) and with long texts (within what the windows take), so that
// the rows grow and a page of ten takes more than one sheet of a small paper.
void dlugaLista(printingtest::Fixture &f, int ile)
{
    const QString ulica = QStringLiteral("Aleja Marszałka Józefa Piłsudskiego Kurfürstendamm");
    const QString miasto = QStringLiteral("Frankfurt am Main-Niederrad Garmisch-Partenkirchen");
    for (int n = 1; n <= ile; ++n) {
        const int kl =
            f.klient(QStringLiteral("Katarzyna-Małgorzata Aleksandra Józefina"),
                     QStringLiteral("Wiersz%1").arg(n), QStringLiteral("+48 600 100 200"),
                     QStringLiteral("+49 170 555 121"));
        f.zgloszenie(
            {{"IDP", kl},
             {"Lp1", n},
             {"Lp", n},
             {"Ilosc", 12},
             {"IloscDB", 11},
             {"IloscZ", 2},
             {"Potwierdz", 1},
             {"Godzina", "06:30"},
             {"Kod1", "00-950 WAW"},
             {"Miejscowosc1", miasto},
             {"NrM1", "Dzielnica7"},
             {"Ulica1", ulica},
             {"Dom1", "106/6 m. 1"},
             {"1Telefon1", "+49 170 555 1217 12"},
             {"1Telefon2", "+48 221 234 567 890"},
             {"Kod2", "10115 BER1"},
             {"Miejscowosc2", miasto},
             {"NrM2", "Bezirk 123"},
             {"Ulica2", ulica},
             {"Dom2", "18a/220 II"},
             {"2Telefon1", "+4930123456789012345"},
             {"2Telefon2", "+49 30 1234 5678 90"},
             {"Uwagi", QStringLiteral("Dwie duże walizki, klatka z kotem, wózek dziecięcy, "
                                      "rower, narty, deska i dwa plecaki oraz torba")}});
    }
}

// Prints the day list of every booking of the database on the queue, as the preview lays it
// out when it opens and prints every page; *podzial: its sheets. Empty, or what went wrong.
QString drukujListeDnia(const QString &kolejka, printing::PodzialStron *podzial = nullptr)
{
    QVector<int> id;
    QSqlQuery q(core::ConBaza());
    if (!q.exec(QStringLiteral("SELECT ID FROM TS_Zgloszenia ORDER BY ID")))
        return QStringLiteral("bookings not read");
    while (q.next())
        id << q.value(0).toInt();
    printing::ListaDnia lista(id, QStringLiteral("Wyjzdy w dniu: 2026-03-02"));
    lista.podziel(kolejka);
    lista.przedDrukiem(kolejka, 1, lista.IloscStron());
    if (podzial)
        *podzial = lista.podzial();
    printing::DokumentDrukarki d(kolejka, lista.tytul());
    QString blad;
    for (int s = 1; s <= lista.IloscStron(); ++s)
        if (!lista.PDT(s, d, false, &blad))
            return blad;
    return QString();
}

// The row numbers ("7.") and the clients' names ("Wiersz7") of a printed list, sheet after
// sheet, each sheet read top to bottom.
QStringList numeryIWiersze(const QString &pdf)
{
    static const QRegularExpression re(QStringLiteral("^(\\d+\\.|Wiersz\\d+)$"));
    QStringList out;
    for (int s = 1; s <= cupstest::liczbaStron(pdf); ++s) {
        QList<cupstest::Slowo> w;
        for (const auto &x : cupstest::slowa(pdf))
            if (x.strona == s && re.match(x.tekst).hasMatch())
                w << x;
        std::stable_sort(
            w.begin(), w.end(), [](const cupstest::Slowo &a, const cupstest::Slowo &b) {
                return std::abs(a.yMin - b.yMin) > 0.5 ? a.yMin < b.yMin : a.xMin < b.xMin;
            });
        for (const auto &x : w)
            out << x.tekst;
    }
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

    // The sheets of a list laid out on a printer's paper: each sheet of a page starts from the
    // row after the last one the sheet before it held, however many sheets the page takes, and
    // the next page starts from its first row.
    void podzialArkuszy_data()
    {
        QTest::addColumn<QList<int>>("wiersze"); // the rows of each page of the plan
        QTest::addColumn<int>("naArkuszu");      // rows a sheet holds
        QTest::newRow("a page over four sheets") << QList<int>{10} << 3;
        QTest::newRow("pages over three sheets each") << QList<int>{10, 10, 9} << 4;
        QTest::newRow("a page on one sheet, then one over five") << QList<int>{2, 10, 1} << 2;
        QTest::newRow("one row a sheet") << QList<int>{4, 3} << 1;
    }
    void podzialArkuszy()
    {
        QFETCH(QList<int>, wiersze);
        QFETCH(int, naArkuszu);
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        QList<QPoint> ulozone; // (page, first row) of every sheet laid out
        const printing::PodzialStron podzial =
            printing::podzialNaDrukarce(cupstest::kMarginesy, int(wiersze.size()),
                                        [&](core::CelPaintera &, const printing::Arkusz &a) {
                                            ulozone << QPoint(a.strona, a.od);
                                            printing::UlozenieArkusza u;
                                            // A division that never reaches a page's end is
                                            // stopped, so that it fails.
                                            if (ulozone.size() > 100)
                                                return u;
                                            const int reszta = wiersze.at(a.strona - 1) - a.od;
                                            u.ile = std::min(naArkuszu, reszta);
                                            u.koniec = u.ile >= reszta;
                                            return u;
                                        });
        QList<QPoint> oczekiwane;
        QStringList arkusze, wzor;
        for (int strona = 1; strona <= wiersze.size(); ++strona)
            for (int od = 0; od < wiersze.at(strona - 1); od += naArkuszu) {
                oczekiwane << QPoint(strona, od);
                const bool ostatni = od + naArkuszu >= wiersze.at(strona - 1);
                wzor
                    << QStringLiteral("%1:%2+%3").arg(strona).arg(od).arg(ostatni ? -1 : naArkuszu);
            }
        QCOMPARE(ulozone, oczekiwane);
        for (int nr = 1; nr <= podzial.ilosc(); ++nr) {
            const printing::Arkusz a = podzial.arkusz(nr);
            arkusze << QStringLiteral("%1:%2+%3").arg(a.strona).arg(a.od).arg(a.ile);
        }
        QCOMPARE(arkusze, wzor);
        QVERIFY(!podzial.nieczytelne);
    }

    // The warning before a job names each line of a sheet the printer cannot print whole, with
    // its sheets: a text of it cut short at the bound (printed, but not whole) as well as one left
    // out; a line only made smaller to fit, or with nothing to print, is not named.
    void liniaNiecalaWOstrzezeniu_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<int>("y");        // twips; the bound is 4000 wide and 1000 high
        QTest::addColumn<bool>("szerszy"); // than the bound at its size
        QTest::addColumn<bool>("nazwana");
        QTest::newRow("whole") << QStringLiteral("Przewozy Nowak") << 0 << false << false;
        QTest::newRow("made smaller to fit")
            << QStringLiteral("Przewozy Nowak Sp. z o.o., ul. Długa 1, Łódź") << 0 << true << false;
        QTest::newRow("cut short")
            << QStringLiteral("Przewozy Nowak Sp. z o.o., ul. Długa 1, 00-001 Warszawa, tel. 22 "
                              "123 45 67, NIP 123-456-78-90, www.przewozy-nowak.pl")
            << 0 << true << true;
        QTest::newRow("left out") << QStringLiteral("Przewozy Nowak") << 2000 << false << true;
        QTest::newRow("nothing to print") << QString() << 2000 << false << false;
    }
    void liniaNiecalaWOstrzezeniu()
    {
        QFETCH(QString, tekst);
        QFETCH(int, y);
        QFETCH(bool, szerszy);
        QFETCH(bool, nazwana);
        QImage img(600, 600, QImage::Format_RGB32);
        QPainter painter(&img);
        core::CelPaintera cel(&painter);
        cel.ustawCzcionke(QStringLiteral("Arial CE"), 10, false);
        QCOMPARE(cel.TextWidth(tekst) > 4000, szerszy);
        cel.ustawGranice(QRectF(0, 0, 4000, 1000));
        printing::PodzialStron podzial;
        // Three sheets; the line drawn on the second alone, beside a heading that fits.
        for (int arkusz = 1; arkusz <= 3; ++arkusz) {
            printing::UlozenieArkusza u;
            printing::liniaArkusza(cel, &u, printing::kNaglowekArkusza, [&] {
                core::DrukujTekst(0, 0, QStringLiteral("Lista"), 0, cel, false);
            });
            if (arkusz == 2)
                printing::liniaArkusza(cel, &u, printing::kStopkaArkusza,
                                       [&] { core::DrukujTekst(0, y, tekst, 0, cel, false); });
            podzial.dodaj(printing::Arkusz{arkusz, 0, -1}, u.niecale);
        }
        const QString ostrzezenie = printing::ostrzezenieListy(
            QStringLiteral("listę przewozową"), QStringLiteral("Lista przewozowa"),
            QStringLiteral("Marginesy"), podzial);
        QCOMPARE(ostrzezenie,
                 nazwana ? QStringLiteral("Na drukarce Marginesy wydruk „Lista przewozowa” nie "
                                          "zmieści się w całości - nie zostaną wydrukowane lub "
                                          "zostaną skrócone: stopka z nazwą firmy (arkusz 2 z "
                                          "3).")
                         : QString());
    }

    // A long list on a small paper, over three pages of rows that each take more than a sheet:
    // every sheet goes on from the row after the last of the sheet before it, and each page from
    // its first row, so that across every sheet each row is printed once, in order, with its own
    // number. (A page over three sheets and more takes rows longer than the windows let a
    // booking have; podzialArkuszy lays such pages out.)
    void arkuszeDlugiejListy_data()
    {
        QTest::addColumn<QString>("kolejka");
        QTest::addColumn<QString>("dokument");
        for (const char *k : {"A5", "Etykieta"})
            for (const char *d : {"passenger list", "day list"})
                QTest::newRow(
                    qPrintable(QLatin1String(k) + QStringLiteral(": ") + QLatin1String(d)))
                    << QString::fromLatin1(k) << QString::fromLatin1(d);
    }
    void arkuszeDlugiejListy()
    {
        QFETCH(QString, kolejka);
        QFETCH(QString, dokument);
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        printingtest::Fixture f;
        mainwindow::mainState().DrukarkaDomyslna1 = kolejka;
        constexpr int kWierszy = 25;
        dlugaLista(f, kWierszy);
        const int przed = cupstest::ostatnieZadanie();
        printing::PodzialStron podzial;
        if (dokument == QLatin1String("passenger list")) {
            mainwindow::mainState().TabAuta[0].drukuj = {1, 0, 0, 0};
            printing::ListaPrzewozowa lista(
                printingtest::Fixture::parametry(),
                printing::ObliczPlanStron(printingtest::Fixture::parametry(), false));
            lista.podziel(kolejka);
            podzial = lista.podzial();
            QVERIFY(printing::DrukujLista(printingtest::Fixture::parametry()));
        } else {
            const QString blad = drukujListeDnia(kolejka, &podzial);
            QVERIFY2(blad.isEmpty(), qPrintable(blad));
        }
        const auto zadania = cupstest::zadaniaPo(przed);
        QCOMPARE(zadania.size(), 1);
        const QString pdf = zadania.first().plik;
        printingtest::zachowajStrone(pdf,
                                     QStringLiteral("arkusze-%1-%2.pdf").arg(kolejka, dokument));
        QCOMPARE(cupstest::liczbaStron(pdf), podzial.ilosc());
        QStringList oczekiwane;
        for (int n = 1; n <= kWierszy; ++n)
            oczekiwane << QStringLiteral("%1.").arg(n) << QStringLiteral("Wiersz%1").arg(n);
        QCOMPARE(numeryIWiersze(pdf), oczekiwane);
        // The list's pages each take more than one sheet: a sheet goes on inside a page, and
        // pages begin after such sheets.
        QMap<int, int> arkuszeStrony;
        for (int nr = 1; nr <= podzial.ilosc(); ++nr)
            ++arkuszeStrony[podzial.arkusz(nr).strona];
        QCOMPARE(arkuszeStrony.size(), 3);
        QVERIFY2(arkuszeStrony.value(1) >= 2 && arkuszeStrony.value(2) >= 2,
                 qPrintable(QStringLiteral("%1 and %2 sheets")
                                .arg(arkuszeStrony.value(1))
                                .arg(arkuszeStrony.value(2))));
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
            const QString blad = drukujListeDnia(kolejka);
            QVERIFY2(blad.isEmpty(), qPrintable(blad));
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
