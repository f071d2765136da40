#pragma once

#include <QPageLayout>
#include <QPainter>
#include <QString>

#include <functional>
#include <memory>

class QPrinter;

namespace core
{
class CelPaintera;
}

namespace printing
{

// The print jobs of one document on one printer. The job begins with its first page, a new
// sheet is begun only when another page comes (no blank sheet at the end), and the job goes to
// the spooler when it is ended. After an end the next page begins a new job.
class DokumentDrukarki
{
public:
    // Where the point (0, 0) of the pages lies on the paper.
    enum class Poczatek {
        // The printable area's corner: a page laid out inside margins of its own stays on the
        // paper whatever margins the printer keeps.
        ObszarWydruku,
        // The paper's corner, as the preview shows it: a sheet as large as the paper (a label
        // sheet with cells pre-cut at their places) lands on its cells and is not shifted
        // beyond the paper's edge by the printer's margins.
        RogKartki,
    };

    // nazwa: an installed printer's name (never empty: an empty name would write a PDF file).
    // Each job is laid out on the queue's own paper, in the document's orientation, which the
    // job asks for (core::ustawPapier).
    DokumentDrukarki(const QString &nazwa, const QString &tytul,
                     QPageLayout::Orientation orientacja = QPageLayout::Portrait,
                     Poczatek poczatek = Poczatek::ObszarWydruku);
    ~DokumentDrukarki();
    DokumentDrukarki(const DokumentDrukarki &) = delete;
    DokumentDrukarki &operator=(const DokumentDrukarki &) = delete;

    // The painter of a fresh page in the document's orientation; nullptr (with *error) when the
    // printer refused. As a job begins on a queue whose default paper it does not offer, the
    // operator is told which of its papers the job is laid out on.
    QPainter *nowaStrona(QString *error = nullptr);
    // Ends the open job, if any, and sends it. False when the printer refused it.
    bool zakoncz(QString *error = nullptr);
    bool otwarty() const { return m_painter.isActive(); }
    // The printer of one job of such a document, set up as a job begins; nullptr (with *error)
    // when there is no printer of that name. *uwaga: what the operator is to hear of the paper
    // taken (core::ustawPapier), empty when the queue's own default paper is taken.
    static std::unique_ptr<QPrinter> drukarka(const QString &nazwa, const QString &tytul,
                                              QPageLayout::Orientation orientacja,
                                              Poczatek poczatek, QString *error = nullptr,
                                              QString *uwaga = nullptr);
    int wyslaneZadania() const { return m_zadania; }

private:
    QString m_nazwa;
    QString m_tytul;
    QPageLayout::Orientation m_orientacja;
    Poczatek m_poczatek;
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    int m_zadania = 0;
};

// Pages drawn beforehand as a job of such a document draws them on the printer `nazwa`, but on a
// file of the job's paper, margins and orientation, at zoom 1 (the preview's zoom comes back
// afterwards): its texts are measured and bounded as on that printer. `strona` draws one page
// on a fresh one each time, for as long as it returns true. False, with nothing drawn, when
// there is no such printer or no file to draw on.
bool probaWydruku(const QString &nazwa, const QString &tytul,
                  QPageLayout::Orientation orientacja, DokumentDrukarki::Poczatek poczatek,
                  const std::function<bool(core::CelPaintera &)> &strona);

} // namespace printing
