#include "core/DrukujTekst.h"
#include "core/PapierDrukarki.h"

#include <QtTest>

// How a page's layout goes into the part of the paper a printer reaches: untouched where it lies
// inside, else moved by the least and scaled down only as far as it must be, never below the
// least scale asked for.
class ZasiegTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dopasowanie_data()
    {
        QTest::addColumn<QRectF>("uklad");
        QTest::addColumn<QRectF>("obszar");
        QTest::addColumn<double>("najmniejsza");
        QTest::addColumn<QRectF>("wynik"); // where the layout lands
        QTest::addColumn<bool>("miesci");
        const QRectF lista(780, 900, 10320, 14700); // a list page 1000 twips inside the area
        QTest::newRow("small margins: as it is")
            << lista << QRectF(0, 0, 11460, 16240) << 0.0 << lista << true;
        QTest::newRow("no printer: as it is") << lista << QRectF() << 0.0 << lista << true;
        QTest::newRow("narrower, as wide: moved only")
            << lista << QRectF(0, 0, 10400, 15112) << 0.0 << QRectF(80, 412, 10320, 14700) << true;
        QTest::newRow("too narrow: scaled to the width, kept at the top")
            << QRectF(0, 0, 2000, 1000) << QRectF(0, 0, 1000, 4000) << 0.0
            << QRectF(0, 0, 1000, 500) << true;
        QTest::newRow("too low: scaled to the height, moved left only as needed")
            << QRectF(500, 100, 2000, 2000) << QRectF(0, 0, 2200, 1000) << 0.0
            << QRectF(500, 0, 1000, 1000) << true;
        QTest::newRow("a cell the printer reaches 40 % of: at the least scale, not whole")
            << QRectF(0, 14430, 3969, 2405) << QRectF(0, 14430, 3969, 968) << 0.6
            << QRectF(0, 14430, 3969 * 0.6, 2405 * 0.6) << false;
    }
    void dopasowanie()
    {
        QFETCH(QRectF, uklad);
        QFETCH(QRectF, obszar);
        QFETCH(double, najmniejsza);
        QFETCH(QRectF, wynik);
        QFETCH(bool, miesci);
        const core::Dopasowanie d = core::dopasowanie(uklad, obszar, najmniejsza);
        const QRectF r = d.naObszar(uklad);
        QVERIFY2(std::abs(r.left() - wynik.left()) < 1e-6 &&
                     std::abs(r.top() - wynik.top()) < 1e-6 &&
                     std::abs(r.width() - wynik.width()) < 1e-6 &&
                     std::abs(r.height() - wynik.height()) < 1e-6,
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(r.left())
                                .arg(r.top())
                                .arg(r.width())
                                .arg(r.height())));
        QCOMPARE(d.miesci, miesci);
    }

    // The paper a queue's jobs are laid out on: its default where it offers it; else the
    // office's sheet where the queue offers it (A4, else Letter), else its first paper, and the
    // operator is to be told.
    void papierKolejki_data()
    {
        QTest::addColumn<int>("domyslny"); // QPageSize::PageSizeId; -1: one it does not offer
        QTest::addColumn<QList<int>>("papiery");
        QTest::addColumn<int>("wynik"); // -1: none
        QTest::addColumn<bool>("zastepczy");
        const int brak = -1;
        QTest::newRow("its default")
            << int(QPageSize::A5) << QList<int>{QPageSize::A4, QPageSize::A5} << int(QPageSize::A5)
            << false;
        QTest::newRow("A6 then A4: A4")
            << brak << QList<int>{QPageSize::A6, QPageSize::A4} << int(QPageSize::A4) << true;
        QTest::newRow("Letter, A4 and A5: A4")
            << brak << QList<int>{QPageSize::Letter, QPageSize::A4, QPageSize::A5}
            << int(QPageSize::A4) << true;
        QTest::newRow("A5 then Letter: Letter")
            << brak << QList<int>{QPageSize::A5, QPageSize::Letter} << int(QPageSize::Letter)
            << true;
        QTest::newRow("Letter then A5: Letter")
            << brak << QList<int>{QPageSize::Letter, QPageSize::A5} << int(QPageSize::Letter)
            << true;
        QTest::newRow("neither: the first")
            << brak << QList<int>{QPageSize::A6, QPageSize::A5} << int(QPageSize::A6) << true;
        QTest::newRow("no paper: none") << brak << QList<int>{} << brak << false;
    }
    void papierKolejki()
    {
        QFETCH(int, domyslny);
        QFETCH(QList<int>, papiery);
        QFETCH(int, wynik);
        QFETCH(bool, zastepczy);
        QList<QPageSize> p;
        for (int id : papiery)
            p << QPageSize(QPageSize::PageSizeId(id));
        const core::PapierKolejki k = core::papierKolejki(
            domyslny < 0 ? QPageSize() : QPageSize(QPageSize::PageSizeId(domyslny)), p);
        QCOMPARE(k.papier.isValid(), wynik >= 0);
        if (wynik >= 0)
            QCOMPARE(int(k.papier.id()), wynik);
        QCOMPARE(k.zastepczy, zastepczy);
    }
};

QTEST_APPLESS_MAIN(ZasiegTest)
#include "tst_zasieg.moc"
