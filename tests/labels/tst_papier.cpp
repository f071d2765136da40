#include "NaklejkiTestSupport.h"

#include "core/CoreState.h"
#include "printing/DokumentDrukarki.h"
#include "printing/DrukujLista.h"
#include "printing/ListaDnia.h"

#include <QSqlQuery>

using namespace labels;
using namespace naklejkitest;

namespace
{
// Twips of the page to points.
double pt(double twips)
{
    return twips / 20.0;
}

const QString kDlugieNazwisko = QStringLiteral("Wiśniewska-Szczepańska Katarzyna");

// A full sheet of labels whose texts are of everyday length, a long name among them, each
// label's own texts ending in its number.
TrescNaklejek pelnyArkusz(Rodzaj r)
{
    TrescNaklejek t;
    t.rodzaj = r;
    t.pojazd = QStringLiteral("(A) WA 1111 - Jan Kowalski");
    t.firma = QStringLiteral("Przewozy Nowak Sp. z o.o.");
    for (int i = 1; i <= opisRodzaju(r).naStronie; ++i) {
        const QString n = QString::number(i);
        const QString imie = i % 2 ? kDlugieNazwisko : QStringLiteral("Nowak Anna ") + n;
        if (r == Rodzaj::Paczki)
            t.tab << QStringList{"Wyjazd",
                                 "Nadawca " + n,
                                 "+48600100200 +48600100300",
                                 "Poland",
                                 "00-950 Warszawa",
                                 "Marszałkowska 140/12",
                                 imie,
                                 "+4917012345",
                                 "Germany",
                                 "10115 Berlin " + n,
                                 "Hauptstraße 21"};
        else
            t.tab << QStringList{"WA 1111",
                                 imie,
                                 "+48600100200 +48600100300",
                                 "Poland",
                                 "00-950 Warszawa",
                                 "Marszałkowska 140/12",
                                 "Germany",
                                 "10115 Berlin " + n,
                                 "Hauptstraße 21",
                                 "POWRÓT"};
    }
    return t;
}

QString tekstStrony(const QString &pdf, int strona)
{
    QStringList s;
    for (const auto &w : cupstest::slowa(pdf))
        if (w.strona == strona)
            s << w.tekst;
    return s.join(QLatin1Char(' '));
}
} // namespace

// Every document on paper of every kind of printer: a raw queue, one with small margins and one
// with large, uneven margins. Whatever the printer reaches, every word lies inside its printable
// area, no two words of a page lie over one another, and every label text stays in its label's
// cell; nothing is lost, and where a label cannot be printed whole the operator was told.
class PapierTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { core::state().SkalaWydruku = 1.0; }

    void wZasiegu_data()
    {
        QTest::addColumn<QString>("kolejka");
        QTest::addColumn<QString>("dokument");
        for (const QString &k : {QStringLiteral("Omega"), kMarginesy, cupstest::kSzerokie})
            for (const char *d : {"passenger list", "day list", "parcel labels", "luggage labels"})
                QTest::newRow(qPrintable(k + QStringLiteral(": ") + QLatin1String(d)))
                    << k << QString::fromLatin1(d);
    }
    void wZasiegu()
    {
        QFETCH(QString, kolejka);
        QFETCH(QString, dokument);
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        Fixture f;
        auto &ms = mainwindow::mainState();
        ms.DrukarkaDomyslna1 = ms.DrukarkaDomyslna2 = ms.DrukarkaDomyslna3 = kolejka;
        const bool paczki = dokument == QLatin1String("parcel labels");
        const bool bagaz = dokument == QLatin1String("luggage labels");
        const int przed = cupstest::ostatnieZadanie();
        QStringList wymagane; // texts every page must show whole
        if (dokument == QLatin1String("passenger list")) {
            f.pelnyDzien();
            QVERIFY(printing::DrukujLista(printingtest::Fixture::parametry()));
            wymagane << QStringLiteral("Przewozy Nowak Sp. z o.o.")
                     << QStringLiteral("(A) WA 1111");
        } else if (dokument == QLatin1String("day list")) {
            f.pelnyDzien();
            QVector<int> id;
            QSqlQuery q(core::ConBaza());
            QVERIFY(q.exec(QStringLiteral("SELECT ID FROM TS_Zgloszenia ORDER BY ID")));
            while (q.next())
                id << q.value(0).toInt();
            printing::ListaDnia lista(id, QStringLiteral("Wyjzdy w dniu: 2026-03-02"));
            printing::DokumentDrukarki d(kolejka, lista.tytul());
            QString blad;
            for (int s = 1; s <= lista.IloscStron(); ++s)
                QVERIFY2(lista.PDT(s, d, false, &blad), qPrintable(blad));
            wymagane << QStringLiteral("Przewozy Nowak Sp. z o.o.")
                     << QStringLiteral("Wyjazd: 2026-03-02")
                     << QStringLiteral("Wyjzdy w dniu: 2026-03-02");
        } else {
            QVERIFY(drukujNaklejki(pelnyArkusz(paczki ? Rodzaj::Paczki : Rodzaj::Bagaz)));
        }
        const auto zadania = cupstest::zadaniaPo(przed);
        QCOMPARE(zadania.size(), 1);
        QCOMPARE(zadania.first().kolejka, kolejka);
        const QString pdf = zadania.first().plik;
        printingtest::zachowajStrone(pdf,
                                     QStringLiteral("papier-%1-%2.pdf").arg(kolejka, dokument));
        const QPageLayout::Orientation o = paczki ? QPageLayout::Landscape : QPageLayout::Portrait;
        const QRectF obszar = obszarWydruku(kolejka, o);
        if (kolejka == cupstest::kSzerokie && !paczki)
            QVERIFY(std::abs(obszar.left() - 64.8) < 0.5 && std::abs(obszar.top() - 14.4) < 0.5);

        QString poza;
        QVERIFY2(wObszarze(pdf, obszar, &poza), qPrintable(poza));
        const QStringList nakladanie = cupstest::nakladajaceSie(cupstest::slowa(pdf));
        QVERIFY2(nakladanie.isEmpty(), qPrintable(nakladanie.join(QLatin1Char('\n'))));
        for (int s = 1; s <= cupstest::liczbaStron(pdf); ++s) {
            const QString t = tekstStrony(pdf, s);
            for (const QString &w : wymagane)
                QVERIFY2(t.contains(w),
                         qPrintable(QStringLiteral("page %1 lacks %2").arg(s).arg(w)));
        }
        if (dokument == QLatin1String("passenger list"))
            QVERIFY(tekstStrony(pdf, 1).contains(QStringLiteral("Przesiadka do: (B) WB 2222")));
        if (dokument == QLatin1String("day list"))
            QCOMPARE(tekstStrony(pdf, 1).count(QStringLiteral("Wyjazd: ")), 8);

        const auto &komunikaty = f.env.host().messages;
        if (paczki) {
            // The sheet's cells, found from where the first three labels' senders stand (100
            // twips inside their cells): every text inside its label's cell, all four whole.
            const auto s1 = ciagi(pdf, 1, 4);
            const auto gdzie = [&](const QString &tekst) {
                for (const auto &w : s1)
                    if (w.tekst == tekst)
                        return QPointF(w.xMin, w.yMin);
                return QPointF(-1, -1);
            };
            const QPointF n1 = gdzie("Nadawca 1"), n2 = gdzie("Nadawca 2"), n3 = gdzie("Nadawca 3");
            QVERIFY(n1.x() >= 0 && n2.x() > n1.x() && n3.y() > n1.y());
            const double skala = (n2.x() - n1.x()) / pt(7250);
            QVERIFY(skala > 0.5 && skala <= 1.0001);
            QVERIFY(std::abs((n3.y() - n1.y()) / pt(5000) - skala) < 0.01);
            const QSizeF komorka(pt(7250) * skala, pt(5000) * skala);
            const QPointF rog = n1 - QPointF(pt(100), pt(100)) * skala;
            QVERIFY2(wKomorkach(pdf, rog, komorka, &poza), qPrintable(poza));
            const QString t = tekstStrony(pdf, 1);
            for (int i = 1; i <= 4; ++i)
                QVERIFY2(t.contains(QStringLiteral("10115 Berlin %1").arg(i)), qPrintable(t));
            QCOMPARE(t.count(QStringLiteral("Hauptstraße 21")), 4);
            QCOMPARE(t.count(QStringLiteral("Marszałkowska 140/12")), 4);
            QCOMPARE(t.count(QStringLiteral("(A) WA 1111")), 4);
            QVERIFY(komunikaty.isEmpty());
        } else if (bagaz) {
            // Each label on its own cell of the sheet, which is the paper.
            QVERIFY2(wKomorkach(pdf, QPointF(), QSizeF(pt(3969), pt(2405)), &poza),
                     qPrintable(poza));
            const auto s1 = ciagi(pdf, 1, 4);
            const QRectF o = obszarWydruku(kolejka, QPageLayout::Portrait);
            // Cells the printer reaches whole carry their whole label; the operator is told of
            // the others before the job.
            QStringList niepelne;
            for (int j = 0; j < 21; ++j) {
                const QRectF k(pt(3969 * (j % 3)), pt(2405 * (j / 3)), pt(3969), pt(2405));
                const QStringList w = wKomorce(s1, k);
                const bool caly = w.contains(QStringLiteral("POWRÓT")) &&
                                  w.contains(QStringLiteral("WA 1111")) &&
                                  w.contains(QStringLiteral("10115 Berlin %1").arg(j + 1)) &&
                                  w.contains(QStringLiteral("Przewozy Nowak Sp. z o.o."));
                if (!caly)
                    niepelne << QStringLiteral("%1/%2").arg(j / 3 + 1).arg(j % 3 + 1);
                if (o.contains(k))
                    QVERIFY2(caly, qPrintable(w.join(QLatin1Char('|'))));
            }
            if (kolejka == cupstest::kSzerokie) {
                QCOMPARE(niepelne, (QStringList{"7/1", "7/2", "7/3"}));
                QCOMPARE(komunikaty.size(), 1);
                QVERIFY2(komunikaty.first().text.contains(kolejka) &&
                             komunikaty.first().text.contains(niepelne.join(QStringLiteral(", "))),
                         qPrintable(komunikaty.first().text));
            } else {
                QCOMPARE(niepelne, QStringList());
                QVERIFY(komunikaty.isEmpty());
            }
        } else {
            QVERIFY(komunikaty.isEmpty());
        }
    }

    // A long name on a label never runs under the vehicle's plate or out of its cell, on a
    // sheet drawn without any printer's margins: it is shrunk or cut at the plate.
    void dlugieNazwisko_data()
    {
        QTest::addColumn<bool>("paczki");
        QTest::newRow("luggage") << false;
        QTest::newRow("parcels") << true;
    }
    void dlugieNazwisko()
    {
        QFETCH(bool, paczki);
        TrescNaklejek t = pelnyArkusz(paczki ? Rodzaj::Paczki : Rodzaj::Bagaz);
        for (QStringList &e : t.tab)
            e[1] = kDlugieNazwisko + QStringLiteral(" i Syn");
        QTemporaryDir dir;
        const QString pdf = printingtest::wPdf(
            [&](int s, core::CelPaintera &cel) { rysujStrone(cel, t, s, false); }, {1},
            dir.filePath(QStringLiteral("n.pdf")), opisRodzaju(t.rodzaj).orientacja);
        const QStringList nakladanie = cupstest::nakladajaceSie(cupstest::slowa(pdf));
        QVERIFY2(nakladanie.isEmpty(), qPrintable(nakladanie.join(QLatin1Char('\n'))));
        QString poza;
        const QSizeF komorka = paczki ? QSizeF(pt(7250), pt(5000)) : QSizeF(pt(3969), pt(2405));
        const QPointF rog = paczki ? QPointF(pt(1000), pt(1000)) : QPointF();
        QVERIFY2(wKomorkach(pdf, rog, komorka, &poza), qPrintable(poza));
        // The name begins as it is.
        QVERIFY(tekstStrony(pdf, 1).contains(QStringLiteral("Wiśniewska-Szczepańska")));
    }
};

QTEST_MAIN(PapierTest)
#include "tst_papier.moc"
