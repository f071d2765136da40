#pragma once

#include <QPageLayout>
#include <QPainter>
#include <QString>

#include <memory>

class QPrinter;

namespace printing
{

// The print jobs of one document on one printer. The job begins with its first page, a new
// sheet is begun only when another page comes (no blank sheet at the end), and the job goes to
// the spooler when it is ended. After an end the next page begins a new job.
class DokumentDrukarki
{
public:
    // nazwa: an installed printer's name (never empty: an empty name would write a PDF file).
    // The orientation is set before each job begins.
    DokumentDrukarki(const QString &nazwa, const QString &tytul,
                     QPageLayout::Orientation orientacja = QPageLayout::Portrait);
    ~DokumentDrukarki();
    DokumentDrukarki(const DokumentDrukarki &) = delete;
    DokumentDrukarki &operator=(const DokumentDrukarki &) = delete;

    // The painter of a fresh page in the document's orientation; nullptr (with *error) when the printer refused.
    QPainter *nowaStrona(QString *error = nullptr);
    // Ends the open job, if any, and sends it. False when the printer refused it.
    bool zakoncz(QString *error = nullptr);
    bool otwarty() const { return m_painter.isActive(); }
    int wyslaneZadania() const { return m_zadania; }

private:
    QString m_nazwa;
    QString m_tytul;
    QPageLayout::Orientation m_orientacja;
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    int m_zadania = 0;
};

} // namespace printing
