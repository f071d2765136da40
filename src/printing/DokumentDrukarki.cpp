#include "printing/DokumentDrukarki.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace printing
{

DokumentDrukarki::DokumentDrukarki(const QString &nazwa, const QString &tytul,
                                   QPageLayout::Orientation orientacja, Poczatek poczatek)
    : m_nazwa(nazwa), m_tytul(tytul), m_orientacja(orientacja), m_poczatek(poczatek)
{
}

DokumentDrukarki::~DokumentDrukarki()
{
    zakoncz();
}

QPainter *DokumentDrukarki::nowaStrona(QString *error)
{
    if (m_painter.isActive()) {
        if (m_printer->newPage())
            return &m_painter;
        if (error)
            *error = QStringLiteral("Drukarka %1 nie przyjęła kolejnej strony.").arg(m_nazwa);
        return nullptr;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(m_nazwa);
    if (m_nazwa.isEmpty() || info.isNull()) {
        if (error)
            *error = QStringLiteral("Nie znaleziono drukarki %1.").arg(m_nazwa);
        return nullptr;
    }
    m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    m_printer->setPrinterName(m_nazwa);
    m_printer->setDocName(m_tytul);
    m_printer->setFullPage(m_poczatek == Poczatek::RogKartki);
    m_printer->setPageOrientation(m_orientacja);
    if (!m_painter.begin(m_printer.get())) {
        if (error)
            *error = QStringLiteral("Nie można rozpocząć wydruku na drukarce %1.").arg(m_nazwa);
        m_printer.reset();
        return nullptr;
    }
    return &m_painter;
}

bool DokumentDrukarki::zakoncz(QString *error)
{
    if (!m_painter.isActive())
        return true;
    const bool ok = m_painter.end();
    m_printer.reset();
    if (ok)
        ++m_zadania;
    else if (error)
        *error = QStringLiteral("Drukarka %1 nie przyjęła wydruku.").arg(m_nazwa);
    return ok;
}

} // namespace printing
