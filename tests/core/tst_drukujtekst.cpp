#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/DrukujTekst.h"
#include "core/PapierDrukarki.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <optional>

using namespace core;

namespace
{

// A page that records what is put on it, with fixed text sizes.
class ZapisCelu : public CelWydruku
{
public:
    struct Tekst {
        QPointF at;
        QString text;
    };
    struct Prostokat {
        QRectF rect;
        QColor color;
    };
    double szerokosc = 800;
    double naZnak = 0; // above 0: a text is this wide a character, times the size set
    double wysokosc = 240;
    double zmniejszenie = 1;
    std::optional<QRectF> bound;
    int niecale = 0;
    QPointF biezaca;
    QList<Tekst> teksty;
    QList<Prostokat> prostokaty;
    QStringList kolejnosc;

    double TextWidth(const QString &t) override
    {
        return naZnak > 0 ? naZnak * double(t.size()) * zmniejszenie : szerokosc;
    }
    std::optional<QRectF> granica() const override { return bound; }
    void ustawZmniejszenie(double czesc) override { zmniejszenie = czesc; }
    void tekstNiecaly() override { ++niecale; }
    double TextHeight(const QString &) override { return wysokosc; }
    QPointF pozycja() const override { return biezaca; }
    void ustawPozycje(QPointF twips) override { biezaca = twips; }
    void wypelnij(const QRectF &twips, const QColor &color) override
    {
        prostokaty.append({twips, color});
        kolejnosc << "box";
    }
    void Print(const QString &text) override
    {
        teksty.append({biezaca, text});
        kolejnosc << "text";
        biezaca = QPointF(0, biezaca.y() + wysokosc);
    }
};

} // namespace

class DrukujTekstTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void textPosition_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("align");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        // x 1000, y 2000, a text 800 twips wide on the target.
        QTest::newRow("left, 1") << 1.0 << 0 << 1000.0 << 2000.0;
        QTest::newRow("centred, 1") << 1.0 << 1 << 600.0 << 2000.0;
        QTest::newRow("right, 1") << 1.0 << 2 << 200.0 << 2000.0;
        QTest::newRow("left, 0.5") << 0.5 << 0 << 500.0 << 1000.0;
        QTest::newRow("centred, 0.5") << 0.5 << 1 << 100.0 << 1000.0;
        QTest::newRow("right, 0.5") << 0.5 << 2 << -300.0 << 1000.0;
        QTest::newRow("left, 2") << 2.0 << 0 << 2000.0 << 4000.0;
        QTest::newRow("centred, 2") << 2.0 << 1 << 1600.0 << 4000.0;
        QTest::newRow("right, 2") << 2.0 << 2 << 1200.0 << 4000.0;
    }
    void textPosition()
    {
        QFETCH(double, zoom);
        QFETCH(int, align);
        QFETCH(double, left);
        QFETCH(double, top);
        state().SkalaWydruku = zoom;
        ZapisCelu cel;
        DrukujTekst(1000, 2000, "Lista przewozowa", align, cel, false);
        QCOMPARE(cel.teksty.size(), 1);
        QCOMPARE(cel.teksty.first().at, QPointF(left, top));
        QCOMPARE(cel.teksty.first().text, QStringLiteral("Lista przewozowa"));
        QVERIFY(cel.prostokaty.isEmpty());
        // The line ends: the position moves to the start of the next line.
        QCOMPARE(cel.biezaca, QPointF(0, top + 240));
    }

    void whiteBoxLiesUnderTheText_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("align");
        QTest::addColumn<QRectF>("box");
        // Corners (L, z(y + 15)) and (L + w, z*y + h), y 2000, w 800, h 240.
        QTest::newRow("left, 1") << 1.0 << 0 << QRectF(QPointF(1000, 2015), QPointF(1800, 2240));
        QTest::newRow("right, 1") << 1.0 << 2 << QRectF(QPointF(200, 2015), QPointF(1000, 2240));
        QTest::newRow("centred, 0.5")
            << 0.5 << 1 << QRectF(QPointF(100, 1007.5), QPointF(900, 1240));
        QTest::newRow("left, 2") << 2.0 << 0 << QRectF(QPointF(2000, 4030), QPointF(2800, 4240));
        QTest::newRow("centred, 2") << 2.0 << 1 << QRectF(QPointF(1600, 4030), QPointF(2400, 4240));
    }
    void whiteBoxLiesUnderTheText()
    {
        QFETCH(double, zoom);
        QFETCH(int, align);
        QFETCH(QRectF, box);
        state().SkalaWydruku = zoom;
        ZapisCelu cel;
        DrukujTekst(1000, 2000, "Etap 1", align, cel, true);
        QCOMPARE(cel.kolejnosc, (QStringList{"box", "text"}));
        QCOMPARE(cel.prostokaty.first().rect, box);
        QCOMPARE(cel.prostokaty.first().color, QColor(255, 255, 255));
        // The box starts where the text starts.
        QCOMPARE(cel.prostokaty.first().rect.left(), cel.teksty.first().at.x());
    }

    void otherAlignmentKeepsTheHorizontalPosition()
    {
        ZapisCelu cel;
        cel.biezaca = QPointF(333, 0);
        DrukujTekst(1000, 2000, "x", 7, cel, true);
        QCOMPARE(cel.teksty.first().at, QPointF(333, 2000));
        QCOMPARE(cel.prostokaty.first().rect.left(), 333.0);
    }

    void textIsNeitherCutNorWrapped()
    {
        ZapisCelu cel;
        const QString dlugi = QString(500, QLatin1Char('W')) + "\tkoniec";
        DrukujTekst(0, 0, dlugi, 0, cel, false);
        QCOMPARE(cel.teksty.first().text, dlugi);
    }

    // Where the page bounds its texts (the printer's reach, a label's cell), a centred text
    // that would cross a side of the bound is moved inward to it, whole, and one that lies
    // inside stays centred: a heading is neither cut by the printer nor shifted for nothing.
    void centredTextKeepsInsideTheBound_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("x");
        QTest::addColumn<double>("left");
        // The bound runs from 1000 to 5000 twips (at the zoom); the text is 800 wide.
        QTest::newRow("inside: centred on x") << 1.0 << 3000 << 2600.0;
        QTest::newRow("near the left side: moved right to it") << 1.0 << 1100 << 1000.0;
        QTest::newRow("near the right side: moved left to it") << 1.0 << 4900 << 4200.0;
        QTest::newRow("zoom 2, near the right side") << 2.0 << 2450 << 4200.0;
        QTest::newRow("zoom 0.5, near the left side") << 0.5 << 2300 << 1000.0;
    }
    void centredTextKeepsInsideTheBound()
    {
        QFETCH(double, zoom);
        QFETCH(int, x);
        QFETCH(double, left);
        state().SkalaWydruku = zoom;
        ZapisCelu cel;
        cel.bound = QRectF(1000, 0, 4000, 10000);
        DrukujTekst(x, 2000, "Lista przewozowa", 1, cel, true);
        QCOMPARE(cel.teksty.size(), 1);
        QCOMPARE(cel.teksty.first().text, QStringLiteral("Lista przewozowa"));
        QCOMPARE(cel.teksty.first().at, QPointF(left, 2000 * zoom));
        // Its white box goes with it.
        QCOMPARE(cel.prostokaty.first().rect.left(), left);
        QCOMPARE(cel.niecale, 0);
    }

    // A text the bound cannot take whole (cut with "…", or left out because its line lies
    // beyond the bound) is told to the page, so that a label can be announced as not whole; a
    // text only made smaller, and an empty one, are not.
    void textNotWholeIsTold_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed"); // "" when nothing is printed
        QTest::addColumn<int>("told");
        // The bound: 1000 twips wide and high; a character 100 twips wide.
        QTest::newRow("fits") << 0 << "abc" << "abc" << 0;
        QTest::newRow("made smaller to fit") << 0 << "abcdefghijkl" << "abcdefghijkl" << 0;
        QTest::newRow("cut") << 0 << "abcdefghijklmnopqrst" << "abcdefghijk…" << 1;
        QTest::newRow("its line below the bound") << 900 << "abc" << "" << 1;
        QTest::newRow("empty") << 0 << "" << "" << 0;
    }
    void textNotWholeIsTold()
    {
        QFETCH(int, y);
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QFETCH(int, told);
        state().SkalaWydruku = 1.0;
        ZapisCelu cel;
        cel.naZnak = 100;
        cel.bound = QRectF(0, 0, 1000, 1000);
        DrukujTekst(0, y, text, 0, cel, false);
        QCOMPARE(cel.teksty.isEmpty() ? QString() : cel.teksty.first().text, printed);
        QCOMPARE(cel.niecale, told);
    }

    // On a real painter: a white image at 96 dpi (15 twips a pixel).
    void paintsOnAnImage_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("1") << 1.0;
        QTest::newRow("0.5") << 0.5;
        QTest::newRow("2") << 2.0;
    }
    void paintsOnAnImage()
    {
        QFETCH(double, zoom);
        state().SkalaWydruku = zoom;
        QImage img(800, 600, QImage::Format_RGB32);
        img.setDotsPerMeterX(3780);
        img.setDotsPerMeterY(3780);
        img.fill(Qt::black);
        QPainter p(&img);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSizeF(12 * zoom);
        p.setFont(f);
        p.setPen(Qt::black);
        CelPaintera cel(&p);
        const double w = cel.TextWidth("xxxx");
        const double h = cel.TextHeight("xxxx");
        // Right-aligned at 4000 twips, y 3000: a white box on black, the text in it.
        DrukujTekst(4000, 3000, "xxxx", 2, cel, true);
        p.end();

        const double prawa = 4000 * zoom / 15.0;
        const double lewa = prawa - w / 15.0;
        const double gora = zoom * (3000 + 15) / 15.0;
        const double dol = (zoom * 3000 + h) / 15.0;
        auto white = [&](int x, int y) { return img.pixelColor(x, y) == QColor(Qt::white); };
        // Inside the box: white above the low letters, black letters somewhere.
        QVERIFY(white(int(lewa) + 1, int(gora) + 1));
        QVERIFY(white(int(prawa) - 2, int(gora) + 1));
        // Outside it, still black.
        QVERIFY(!white(int(lewa) - 3, int((gora + dol) / 2)));
        QVERIFY(!white(int(prawa) + 3, int((gora + dol) / 2)));
        QVERIFY(!white(int((lewa + prawa) / 2), int(zoom * 3000 / 15.0) - 3));
        int ciemne = 0;
        for (int y = int(gora) + 1; y < int(dol) - 1; ++y)
            for (int x = int(lewa) + 1; x < int(prawa) - 1; ++x)
                ciemne += img.pixelColor(x, y).lightness() < 128 ? 1 : 0;
        QVERIFY(ciemne > 0);
    }

    void textTopIsAtY()
    {
        state().SkalaWydruku = 1.0;
        QImage img(400, 300, QImage::Format_RGB32);
        img.setDotsPerMeterX(3780);
        img.setDotsPerMeterY(3780);
        img.fill(Qt::white);
        QPainter p(&img);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSize(20);
        p.setFont(f);
        DrukujTekst(1500, 1500, "H", 0, &p, false);
        p.end();
        // "H" lies right of x 100 px and below y 100 px, and reaches the top half of its line.
        int najwyzej = 1000;
        int najbardziejLewo = 1000;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y).lightness() < 128) {
                    najwyzej = std::min(najwyzej, y);
                    najbardziejLewo = std::min(najbardziejLewo, x);
                }
        QVERIFY(najwyzej >= 100 && najwyzej < 112);
        QVERIFY(najbardziejLewo >= 100 && najbardziejLewo < 106);
    }
    // A landscape page reaches the paper turned a quarter one way or the other, or not turned:
    // each of its margins is the largest of the paper's margins that can land on that side, so
    // the page keeps inside the printable area in every placement, and no margin is larger.
    void landscapeMargins_data()
    {
        QTest::addColumn<QMarginsF>("paper"); // upright: left, top, right, bottom (points)
        QTest::newRow("uneven") << QMarginsF(64.8, 14.4, 21.6, 72);
        QTest::newRow("top the largest") << QMarginsF(10, 90, 12, 18);
        QTest::newRow("left the largest") << QMarginsF(50, 3, 1, 7);
        QTest::newRow("right the largest") << QMarginsF(2, 5, 40, 9);
        QTest::newRow("even") << QMarginsF(12, 12, 12, 12);
        QTest::newRow("one point") << QMarginsF(1, 1, 1, 1);
        QTest::newRow("none") << QMarginsF(0, 0, 0, 0);
    }
    void landscapeMargins()
    {
        QFETCH(QMarginsF, paper);
        QCOMPARE(marginesyStrony(paper, QPageLayout::Portrait), paper);
        const QMarginsF m = marginesyStrony(paper, QPageLayout::Landscape);
        const QRectF strona = QRectF(0, 0, 842, 595).marginsRemoved(m);
        const double l = paper.left(), t = paper.top(), r = paper.right(), b = paper.bottom();
        // The paper's margins as each placement puts them on the page's sides.
        const QList<QMarginsF> ulozenia{QMarginsF(b, l, t, r), QMarginsF(t, r, b, l),
                                         QMarginsF(l, t, r, b)};
        for (const QMarginsF &u : ulozenia)
            QVERIFY2(QRectF(0, 0, 842, 595).marginsRemoved(u).contains(strona),
                     qPrintable(QStringLiteral("%1 %2 %3 %4")
                                    .arg(m.left())
                                    .arg(m.top())
                                    .arg(m.right())
                                    .arg(m.bottom())));
        QCOMPARE(m.left(), std::max({b, t, l}));
        QCOMPARE(m.top(), std::max({l, r, t}));
        QCOMPARE(m.right(), std::max({t, b, r}));
        QCOMPARE(m.bottom(), std::max({r, l, b}));
    }
};

QTEST_MAIN(DrukujTekstTest)
#include "tst_drukujtekst.moc"
