/*
 * Reads back what the test CUPS scheduler received and what its PDF files hold. zadania asks
 * lpstat for each queue's jobs, turns each listing line into a queue name and numeric ID, and
 * points it at that job's file in the spool folder; ostatnieZadanie and zadaniaPo build on this
 * sorted list to pick out the jobs a test printed. slowa turns pdftotext's bounding-box output
 * into positioned words, and linie and nakladajaceSie work on those words. Every external tool is
 * run through uruchom, so a tool that hangs or is missing yields empty text rather than an error.
 */
#include "CupsTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cmath>

namespace cupstest
{

namespace
{
// Only standard output is read. A program that does not finish within 30 seconds, or never starts,
// gives an empty string, so callers then see no jobs, no words, or -1 pages.
QString uruchom(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

bool dostepny()
{
    return !qEnvironmentVariableIsEmpty("CUPS_SERVER") &&
           !qEnvironmentVariableIsEmpty("KOLVERA_TEST_CUPS_SPOOL");
}

QList<Zadanie> zadania()
{
    QList<Zadanie> out;
    const QString spool = qEnvironmentVariable("KOLVERA_TEST_CUPS_SPOOL");
    // "Alfa-12   root   1024   date"
    static const QRegularExpression wiersz(QStringLiteral("^(\\S+)-(\\d+)\\s"));
    // The scheduler answers a listing of jobs with the oldest 500 only, and a whole test run
    // prints more than that: asked queue by queue, each answer stays below the cap.
    QString tekst;
    // lpstat -e prints the queue names one per line; each name is trimmed before it is asked
    // about.
    const QString kolejki = uruchom(QStringLiteral("lpstat"), {QStringLiteral("-e")});
    for (const QString &kolejka : kolejki.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        tekst += uruchom(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"),
                                                    QStringLiteral("-o"), kolejka.trimmed()});
    // Lines that do not match "name-digits, then whitespace" are skipped. For example, "Alfa-12
    // root ..." gives queue "Alfa" and ID 12; the greedy \S+ backtracks so that the ID is the
    // digits after the last hyphen.
    for (const QString &l : tekst.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto m = wiersz.match(l);
        if (!m.hasMatch())
            continue;
        Zadanie z;
        z.kolejka = m.captured(1);
        z.id = m.captured(2).toInt();
        // The ID is padded to five digits, so job 12 maps to "d00012-001" in the spool folder.
        z.plik = QDir(spool).filePath(QStringLiteral("d%1-001").arg(z.id, 5, 10, QLatin1Char('0')));
        out.append(z);
    }
    // Sorting by ID makes last() the highest job, which ostatnieZadanie relies on.
    std::sort(out.begin(), out.end(),
              [](const Zadanie &a, const Zadanie &b) { return a.id < b.id; });
    return out;
}

int ostatnieZadanie()
{
    const QList<Zadanie> z = zadania();
    // Returning 0 for an empty list means zadaniaPo(0) keeps every job.
    return z.isEmpty() ? 0 : z.last().id;
}

QList<Zadanie> zadaniaPo(int id)
{
    QList<Zadanie> out;
    for (const Zadanie &z : zadania())
        if (z.id > id)
            out.append(z);
    return out;
}

QList<Slowo> slowa(const QString &pdf)
{
    QList<Slowo> out;
    const QString html =
        uruchom(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression re(
        QStringLiteral("<page |<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" "
                       "yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    // Each "<page" match counts a page before that page's words, so words on the first page get 1
    // and the 0 start is never kept.
    int strona = 0;
    auto it = re.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++strona;
            continue;
        }
        Slowo s;
        s.strona = strona;
        s.xMin = m.captured(1).toDouble();
        s.yMin = m.captured(2).toDouble();
        s.xMax = m.captured(3).toDouble();
        s.yMax = m.captured(4).toDouble();
        // pdftotext escapes word text as HTML, and fromHtml turns entities such as &amp; back into
        // plain characters.
        s.tekst = QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText();
        out.append(s);
    }
    return out;
}

QStringList nakladajaceSie(const QList<Slowo> &slowa)
{
    const auto opis = [](const Slowo &s) {
        return QStringLiteral("%1 [%2,%3 - %4,%5]")
            .arg(s.tekst)
            .arg(s.xMin, 0, 'f', 1)
            .arg(s.yMin, 0, 'f', 1)
            .arg(s.xMax, 0, 'f', 1)
            .arg(s.yMax, 0, 'f', 1);
    };
    QStringList out;
    // Each unordered pair is checked once, and words on different pages are never compared.
    for (qsizetype i = 0; i < slowa.size(); ++i)
        for (qsizetype j = i + 1; j < slowa.size(); ++j) {
            const Slowo &a = slowa.at(i);
            const Slowo &b = slowa.at(j);
            if (a.strona != b.strona)
                continue;
            const double szer = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
            const double wys = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
            if (szer > 0.5 && wys > 2.0)
                out << QStringLiteral("%1: %2 / %3").arg(a.strona).arg(opis(a), opis(b));
        }
    return out;
}

QList<Slowo> linie(const QString &pdf, int strona)
{
    QList<Slowo> naStronie;
    for (const Slowo &s : slowa(pdf))
        if (s.strona == strona)
            naStronie.append(s);
    // Tops within half a point count as one row and are ordered left to right; other words are
    // ordered by top.
    std::sort(naStronie.begin(), naStronie.end(), [](const Slowo &a, const Slowo &b) {
        return std::abs(a.yMin - b.yMin) > 0.5 ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    QList<Slowo> out;
    for (const Slowo &s : naStronie) {
        // A word continues a line when it stands at the line's height, close behind its end.
        if (!out.isEmpty() && std::abs(out.last().yMin - s.yMin) <= 0.5 &&
            s.xMin - out.last().xMax < 6) {
            out.last().tekst += QLatin1Char(' ') + s.tekst;
            out.last().xMax = s.xMax;
        } else {
            out.append(s);
        }
    }
    return out;
}

int liczbaStron(const QString &pdf)
{
    static const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto m = re.match(uruchom(QStringLiteral("pdfinfo"), {pdf}));
    // -1 stands for no "Pages:" line, which includes pdfinfo failing or timing out.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace cupstest
