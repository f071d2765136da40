/*
 * Runs print jobs on a named printer. nowaStrona opens a job on its first page through drukarka
 * and after that only adds sheets; zakoncz ends the painter to hand the job over and counts it;
 * the destructor ends any job still open. m_printer and m_painter live together: the printer
 * exists only while the painter is active on it. probaWydruku uses the same printer setup, but on
 * a temporary PDF with the same page layout, so that pages are measured as that printer would lay
 * them out, and it holds the shared SkalaWydruku at 1 while it draws.
 */
#include "printing/DokumentDrukarki.h"

#include "core/CoreState.h"
#include "core/DrukujTekst.h"
#include "core/Komunikat.h"
#include "core/PapierDrukarki.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

namespace printing
{

DokumentDrukarki::DokumentDrukarki(const QString &nazwa, const QString &tytul,
                                   QPageLayout::Orientation orientacja, Poczatek poczatek)
    : m_nazwa(nazwa), m_tytul(tytul), m_orientacja(orientacja), m_poczatek(poczatek)
{
}

DokumentDrukarki::~DokumentDrukarki()
{
    // Sends a job that is still open when the document goes away; a refusal at this point is not
    // reported.
    zakoncz();
}

QPainter *DokumentDrukarki::nowaStrona(QString *error)
{
    // An active painter means a job is already open, so only another sheet is needed and no blank
    // sheet is left at the end.
    if (m_painter.isActive()) {
        if (m_printer->newPage())
            return &m_painter;
        if (error)
            *error = QStringLiteral("Drukarka %1 nie przyjęła kolejnej strony.").arg(m_nazwa);
        return nullptr;
    }
    QString uwaga;
    // With no job open, each job gets a freshly set-up printer, so a job begun after zakoncz does
    // not reuse the old one.
    m_printer = drukarka(m_nazwa, m_tytul, m_orientacja, m_poczatek, error, &uwaga);
    if (!m_printer)
        return nullptr;
    if (!uwaga.isEmpty())
        core::Komunikat(uwaga, 2, 48);
    if (!m_painter.begin(m_printer.get())) {
        if (error)
            *error = QStringLiteral("Nie można rozpocząć wydruku na drukarce %1.").arg(m_nazwa);
        // Dropped here so that the printer exists only while the painter is active on it.
        m_printer.reset();
        return nullptr;
    }
    return &m_painter;
}

std::unique_ptr<QPrinter> DokumentDrukarki::drukarka(const QString &nazwa, const QString &tytul,
                                                     QPageLayout::Orientation orientacja,
                                                     Poczatek poczatek, QString *error,
                                                     QString *uwaga)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(nazwa);
    // An empty name and a name that printerInfo does not know are both refused, with the same
    // message.
    if (nazwa.isEmpty() || info.isNull()) {
        if (error)
            *error = QStringLiteral("Nie znaleziono drukarki %1.").arg(nazwa);
        return nullptr;
    }
    auto p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    p->setPrinterName(nazwa);
    p->setDocName(tytul);
    const QString oPapierze = core::ustawPapier(*p, orientacja);
    if (uwaga)
        *uwaga = oPapierze;
    // RogKartki turns on full-page mode so (0, 0) is the paper's corner; ObszarWydruku leaves it
    // at the corner of the printable area.
    p->setFullPage(poczatek == Poczatek::RogKartki);
    return p;
}

bool DokumentDrukarki::zakoncz(QString *error)
{
    if (!m_painter.isActive())
        return true;
    // The printer is released whether or not end() succeeds, so the next nowaStrona starts a new
    // job; m_zadania counts only the jobs that were accepted.
    const bool ok = m_painter.end();
    m_printer.reset();
    if (ok)
        ++m_zadania;
    else if (error)
        *error = QStringLiteral("Drukarka %1 nie przyjęła wydruku.").arg(m_nazwa);
    return ok;
}

bool probaWydruku(const QString &nazwa, const QString &tytul,
                  QPageLayout::Orientation orientacja, DokumentDrukarki::Poczatek poczatek,
                  const std::function<bool(core::CelPaintera &)> &strona)
{
    // Only this printer's page layout and full-page flag are used; nothing is sent to it.
    const std::unique_ptr<QPrinter> wzor =
        nazwa.isEmpty() ? nullptr
                        : DokumentDrukarki::drukarka(nazwa, tytul, orientacja, poczatek);
    // The PDF is written in a temporary directory, which is removed when katalog goes out of
    // scope.
    QTemporaryDir katalog;
    if (!wzor || !katalog.isValid())
        return false;
    QPrinter proba(QPrinter::HighResolution);
    proba.setOutputFormat(QPrinter::PdfFormat);
    proba.setOutputFileName(katalog.filePath(QStringLiteral("proba.pdf")));
    proba.setPageLayout(wzor->pageLayout());
    proba.setFullPage(wzor->fullPage());
    QPainter p;
    if (!p.begin(&proba))
        return false;
    // Drawing at zoom 1 measures texts as the real job does; the saved zoom is put back once the
    // loop ends.
    double &z = core::state().SkalaWydruku;
    const double zPodgladu = z;
    z = 1.0;
    // A new page is begun only before the second and later calls, so no empty page follows the
    // last one; strona returning false ends the loop after that page is drawn.
    for (bool pierwsza = true;; pierwsza = false) {
        if (!pierwsza)
            proba.newPage();
        core::CelPaintera cel(&p);
        if (!strona(cel))
            break;
    }
    z = zPodgladu;
    p.end();
    return true;
}

} // namespace printing
