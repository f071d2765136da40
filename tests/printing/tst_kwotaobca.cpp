// The foreign amount on the printed day list: rounded to whole units, never cut.

#include "PrintingTestSupport.h"

#include "mainwindow/MainState.h"
#include "mainwindow/Slowniki.h"
#include "printing/ListaDnia.h"
#include "printing/PolaDruku.h"

#include <QSqlField>

#include <QTemporaryDir>

using namespace printing;
using namespace printingtest;

class KwotaObcaTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> f;
    QTemporaryDir m_dir;

private Q_SLOTS:
    // Each test function, and each data row, gets a new fixture, so clients and bookings from one
    // row never reach the next.
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() { f.reset(); }

    void zaokraglonaNaLiscieDnia_data()
    {
        QTest::addColumn<double>("kosztEU");
        QTest::addColumn<QString>("kwota");
        QTest::newRow("up") << 12.6 << "13";
        QTest::newRow("down") << 12.4 << "12";
        // 0.7 rounds to 1, and the amount is printed with at least two digits, so it reads "01".
        QTest::newRow("below one, two digits") << 0.7 << "01";
    }
    void zaokraglonaNaLiscieDnia()
    {
        QFETCH(double, kosztEU);
        QFETCH(QString, kwota);
        const int klient = f->klient("Jan", "Kowalski");
        // The złoty price is fixed at 250 so the line can be checked by its fixed start; only
        // KosztEU changes from row to row.
        const int id = f->zgloszenie({{"IDP", klient}, {"Koszt", 250}, {"KosztEU", kosztEU}});
        ListaDnia lista({id}, QStringLiteral("N"));
        const QString plik = m_dir.filePath(QStringLiteral("lista.pdf"));
        wPdf(
            [&](int s, core::CelPaintera &cel) {
                QString blad;
                QVERIFY2(lista.rysuj(s, cel, &blad), qPrintable(blad));
            },
            {1}, plik);
        // The price line of the first row: "<złoty> [PLN] / <foreign amount> ...".
        const QString l = tekstW(cupstest::linie(plik, 1), 0, 500 + 1050);
        QVERIFY2(l.startsWith(QStringLiteral("250 [PLN] / ")), qPrintable(l));
        // The text after " / " up to the first blank is the foreign amount alone, without its
        // currency or the payment words.
        QCOMPARE(l.section(QStringLiteral(" / "), 1).section(QLatin1Char(' '), 0, 0), kwota);
    }

    // A country another desk added after this desk read its countries, paid in GBP: the
    // printed amount reads the countries again and names the currency.
    void krajInnegoStanowiska()
    {
        // The countries are read before the other desk adds one, so this desk's list does not yet
        // hold Islandia.
        QVERIFY(mainwindow::wczytajKraje());
        const QString nazwa = QStringLiteral("stanowisko_b");
        int islandia = 0;
        {
            // The inner block ends the life of this handle before the named connection is closed.
            QSqlDatabase b = TestEnvironment::drugieStanowisko(nazwa);
            islandia = core::insertRow(b, QStringLiteral("TS_Kraj"),
                                       {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
                                       {QStringLiteral("Islandia"), QStringLiteral("GBP")});
        }
        core::closeConnection(nazwa);
        QVERIFY(islandia > 0);
        QSqlRecord r;
        // The record is built by hand: home country 1, the new country as Kraj2, and 98 as the
        // foreign amount.
        for (const auto &[kolumna, wartosc] :
             {std::pair<const char *, QVariant>{"Kraj1", 1}, {"Kraj2", islandia},
              {"KosztEU", 98.0}}) {
            QSqlField pole(QLatin1String(kolumna), wartosc.metaType());
            pole.setValue(wartosc);
            r.append(pole);
        }
        // The formatter prints the plain number, so the expected text shows 98 with the GBP of the
        // newly added country.
        QCOMPARE(druk::kwotaObca(r, [](const QVariant &v) { return QString::number(v.toDouble()); }),
                 QStringLiteral(" / 98 [GBP]"));
    }
};

QTEST_MAIN(KwotaObcaTest)
#include "tst_kwotaobca.moc"
