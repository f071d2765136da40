#pragma once

// Shared fixture of the label tests: the printing fixture's main database (vehicles "(A) WA 1111"
// and "(B) WB 2222", countries Poland 1 and Germany 2), a few clients, bookings written into it,
// the day database built from it and the stop lists of the label vehicles selected the way the
// stop-order tab selects them; and readers of printed PDF files by page position.

#include "../printing/PrintingTestSupport.h"

#include "labels/Naklejki.h"
#include "labels/StronyNaklejek.h"
#include "planning/BazaDnia.h"
#include "printing/DokumentDrukarki.h"
#include "routes/Przystanki.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cmath>

namespace naklejkitest
{

using printingtest::kPowrot;
using printingtest::kWyjazd;

class Fixture : public printingtest::Fixture
{
public:
    int jan = 0;    // "Kowalski Jan", both phones
    int anna = 0;   // "Nowak Anna", Telefon2 Null
    int piotr = 0;  // "Wiśniewski Piotr", Telefon1 Null
    int bezImienia = 0; // "Zieliński", Imie Null
    static constexpr int kBrak = 9999; // no such client

    Fixture()
    {
        labels::resetLabelsState();
        jan = klient("Jan", "Kowalski", "+48600100200", "+48600100201");
        anna = klient("Anna", "Nowak", "+48500100200");
        piotr = klient("Piotr", "Wiśniewski", QVariant(), "+49170555");
        bezImienia = core::insertRow(core::ConBaza(), QStringLiteral("TS_Klienci"),
                                     {QStringLiteral("Nazwisko"), QStringLiteral("Imie"),
                                      QStringLiteral("Telefon1")},
                                     {QStringLiteral("Zieliński"),
                                      QVariant(QMetaType(QMetaType::QString)),
                                      QStringLiteral("+48700")});
    }
    ~Fixture() { labels::resetLabelsState(); }

    // A client by the name the tables use.
    int ktory(const QString &nazwa) const
    {
        if (nazwa == QLatin1String("jan"))
            return jan;
        if (nazwa == QLatin1String("anna"))
            return anna;
        if (nazwa == QLatin1String("piotr"))
            return piotr;
        if (nazwa == QLatin1String("bezImienia"))
            return bezImienia;
        return kBrak;
    }

    // A booking of the first vehicle: outbound (stage 1) or, with "powrot" true, on the return
    // date (stage 3); "klient" names the client; other keys are columns.
    int rezerwacja(QVariantMap w)
    {
        const bool powrot = w.take(QStringLiteral("powrot")).toBool();
        w.insert(QStringLiteral("IDP"), ktory(w.take(QStringLiteral("klient")).toString()));
        if (powrot) {
            w.insert(QStringLiteral("Data"), kPowrot);
            w.insert(QStringLiteral("TempKraj"), 1);
        }
        return zgloszenie(w);
    }

    // The day database of the fixture's dates, and the stage-1 list of `wyjazd` and the stage-3
    // list of `powrot` as the stop lists select them.
    static bool listy(int wyjazd, int powrot)
    {
        if (!planning::OpenDzien(kWyjazd, kPowrot).ok)
            return false;
        auto &e = mainwindow::mainState().TabEtapy;
        e[1].wybor = routes::wyborListy(1, wyjazd, kWyjazd);
        e[3].wybor = routes::wyborListy(3, powrot, kPowrot);
        return true;
    }
    bool listy() const { return listy(auto1, auto1); }
};

// The labels as texts "col0|col1|...".
inline QStringList jakoTeksty(const labels::Naklejki &n, int kolumn = -1)
{
    QStringList out;
    for (const QStringList &e : n)
        out << (kolumn < 0 ? e : e.mid(0, kolumn)).join(QLatin1Char('|'));
    return out;
}

// The words of one page of a PDF in runs: words on one row whose gap is below `przerwa` points
// join with a blank. With `komorka` (points), only the words whose middle lies in it, so that a
// run never joins words of two cells.
inline QList<cupstest::Slowo> ciagi(const QString &pdf, int strona, double przerwa,
                                    const QRectF &komorka = QRectF())
{
    QList<cupstest::Slowo> s;
    for (const auto &w : cupstest::slowa(pdf))
        if (w.strona == strona &&
            (komorka.isNull() ||
             komorka.contains(QPointF((w.xMin + w.xMax) / 2, (w.yMin + w.yMax) / 2))))
            s << w;
    std::sort(s.begin(), s.end(), [](const cupstest::Slowo &a, const cupstest::Slowo &b) {
        return std::abs(a.yMin - b.yMin) > 0.5 ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    QList<cupstest::Slowo> out;
    for (const auto &w : s) {
        if (!out.isEmpty() && std::abs(out.last().yMin - w.yMin) <= 0.5 &&
            w.xMin - out.last().xMax < przerwa) {
            out.last().tekst += QLatin1Char(' ') + w.tekst;
            out.last().xMax = w.xMax;
        } else {
            out << w;
        }
    }
    return out;
}

// The run whose top lies at y (points) and whose left edge (align 0), middle (1) or right edge
// (2) lies at x, within a point; empty text when none.
inline QString tekstW(const QList<cupstest::Slowo> &c, double x, double y, int align = 0)
{
    for (const auto &w : c) {
        const double px = align == 0 ? w.xMin : align == 1 ? (w.xMin + w.xMax) / 2 : w.xMax;
        if (std::abs(w.yMin - y) <= 1.0 && std::abs(px - x) <= 1.0)
            return w.tekst;
    }
    return QString();
}

// The part of a printer's paper a print job lays its pages out in, in points, in an orientation:
// the printer set up as a job sets it up (its own paper, the margins turned with the page).
inline QRectF obszarWydruku(const QString &drukarka, QPageLayout::Orientation o)
{
    const auto p = printing::DokumentDrukarki::drukarka(
        drukarka, QString(), o, printing::DokumentDrukarki::Poczatek::ObszarWydruku);
    return p ? p->pageLayout().paintRect(QPageLayout::Point) : QRectF();
}

// The top-left corner of a printer's printable area in points, in an orientation.
inline QPointF margines(const QString &drukarka, QPageLayout::Orientation o)
{
    return obszarWydruku(drukarka, o).topLeft();
}

using cupstest::kMarginesy;

// One run of text of a PDF page as pdftohtml gives it: its top-left corner in points and whether
// its font is a bold one.
struct Napis {
    double x = 0, y = 0;
    QString tekst;
    bool pogrubiony = false;
};

// The runs of text of one page, each with the weight of its font (pdftohtml marks a run in a
// bold font with <b>).
inline QList<Napis> napisy(const QString &pdf, int strona)
{
    QProcess p;
    p.start(QStringLiteral("pdftohtml"),
            {"-xml", "-i", "-nomerge", "-zoom", "1", "-stdout", "-q", "-f", QString::number(strona),
             "-l", QString::number(strona), pdf});
    p.waitForFinished(30000);
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    // <text top="12" left="3" width="40" height="11" font="3"><b>WA 1111</b></text>
    static const QRegularExpression textRe(
        QStringLiteral("<text top=\"([-\\d.]+)\" left=\"([-\\d.]+)\"[^>]*>(.*)</text>"));
    static const QRegularExpression znaczniki(QStringLiteral("<[^>]*>"));
    QList<Napis> out;
    for (auto it = textRe.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        Napis n;
        n.y = m.captured(1).toDouble();
        n.x = m.captured(2).toDouble();
        n.pogrubiony = m.captured(3).startsWith(QLatin1String("<b>"));
        n.tekst =
            QTextDocumentFragment::fromHtml(QString(m.captured(3)).remove(znaczniki)).toPlainText();
        out << n;
    }
    return out;
}

inline QString opisSlowa(const cupstest::Slowo &w)
{
    return QStringLiteral("%1 at %2,%3-%4,%5 on page %6")
        .arg(w.tekst)
        .arg(w.xMin)
        .arg(w.yMin)
        .arg(w.xMax)
        .arg(w.yMax)
        .arg(w.strona);
}

// Every word of every page of a PDF lies inside the rectangle (points), none beyond an edge.
inline bool wObszarze(const QString &pdf, const QRectF &obszar, QString *poza = nullptr)
{
    // pdftotext rounds its figures, a PDF gives its glyphs' widths in whole thousandths of the
    // font's size, and a text may end half a twip (0.025 points) past a bound (the rounding
    // DrukujTekst leaves at an edge).
    constexpr double kLuz = 0.05;
    for (const auto &w : cupstest::slowa(pdf)) {
        if (w.xMin < obszar.left() - kLuz || w.yMin < obszar.top() - kLuz ||
            w.xMax > obszar.right() + kLuz || w.yMax > obszar.bottom() + kLuz) {
            if (poza)
                *poza = opisSlowa(w) + QStringLiteral(", outside %1,%2-%3,%4")
                                           .arg(obszar.left())
                                           .arg(obszar.top())
                                           .arg(obszar.right())
                                           .arg(obszar.bottom());
            return false;
        }
    }
    return true;
}

// Every word of every page of a sheet of cells (points: the sheet's corner and a cell's size)
// lies whole inside the cell its middle is in: none runs over a cut.
inline bool wKomorkach(const QString &pdf, QPointF rog, QSizeF komorka, QString *poza = nullptr)
{
    for (const auto &w : cupstest::slowa(pdf)) {
        const double kx = std::floor(((w.xMin + w.xMax) / 2 - rog.x()) / komorka.width());
        const double ky = std::floor(((w.yMin + w.yMax) / 2 - rog.y()) / komorka.height());
        const QRectF k(rog.x() + kx * komorka.width(), rog.y() + ky * komorka.height(),
                       komorka.width(), komorka.height());
        if (w.xMin < k.left() || w.yMin < k.top() || w.xMax > k.right() || w.yMax > k.bottom()) {
            if (poza)
                *poza = opisSlowa(w);
            return false;
        }
    }
    return true;
}

// The runs of a page (see ciagi) whose middle lies in the cell (points), top to bottom and
// left to right.
inline QStringList wKomorce(const QList<cupstest::Slowo> &c, const QRectF &komorka)
{
    QStringList out;
    for (const auto &w : c)
        if (komorka.contains(QPointF((w.xMin + w.xMax) / 2, (w.yMin + w.yMax) / 2)))
            out << w.tekst;
    return out;
}

// Every word of every page of a PDF lies on its paper (points), none beyond an edge.
inline bool naPapierze(const QString &pdf, QSizeF papier, QString *poza = nullptr)
{
    return wObszarze(pdf, QRectF(QPointF(), papier), poza);
}

// "Page size" of pdfinfo: the first page's width and height in points.
inline QSizeF rozmiarStrony(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    static const QRegularExpression re(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"));
    const auto m = re.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

} // namespace naklejkitest
