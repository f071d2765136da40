/*
 * Connects the label contents to the print-preview shell. pokaz rebuilds the tables through
 * trescOkna, wraps them in DokumentNaklejek and shows PodgladWydruku modally. The document answers
 * the page count and draws each page, with the cutting grid on screen and without it on the
 * printer. podlaczNaklejki registers the print and preview entry points with the print panel.
 */
#include "labels/PodgladNaklejek.h"

#include "core/DialogHost.h"
#include "core/DrukujTekst.h"
#include "mainwindow/OknoGlowne.h"
#include "printing/DokumentDrukarki.h"
#include "printing/PanelWydruku.h"

#include <QPainter>

namespace labels
{

namespace
{
void pokaz(mainwindow::OknoGlowne &okno, Rodzaj r, const QString &nazwa)
{
    DokumentNaklejek dokument(trescOkna(r, &okno));
    printing::PodgladWydruku podglad(dokument, &okno);
    podglad.setObjectName(nazwa);
    core::dialogHost().showDialog(podglad);
}
} // namespace

DokumentNaklejek::DokumentNaklejek(TrescNaklejek tresc)
    : m_tresc(std::move(tresc)), m_opis(opisRodzaju(m_tresc.rodzaj))
{
}

// Pages are rounded up: 9 labels at 4 per page make 3 pages.
int DokumentNaklejek::IloscStron() const { return iloscStron(IleNaklejek(), m_opis.naStronie); }

QString DokumentNaklejek::etykietaStron(int nrStrony, int iloscStron) const
{
    return iloscStron == 0 ? QStringLiteral("0/0")
                           : printing::DokumentPodgladu::etykietaStron(nrStrony, iloscStron);
}

void DokumentNaklejek::PDT(int Rec, core::CelPaintera &podglad)
{
    rysujStrone(podglad, m_tresc, Rec, true);
}

bool DokumentNaklejek::PDT(int Rec, printing::DokumentDrukarki &drukarka, bool samaStrona,
                           QString *blad)
{
    // When the printer cannot start a page, false is returned and blad holds whatever nowaStrona
    // wrote.
    QPainter *p = drukarka.nowaStrona(blad);
    if (!p)
        return false;
    core::CelPaintera cel(p);
    rysujStrone(cel, m_tresc, Rec, false);
    // The job is finished after a page printed alone, or once Rec reaches the last page; otherwise
    // it stays open for the next page.
    return samaStrona || Rec >= IloscStron() ? drukarka.zakoncz(blad) : true;
}

void DrukNaklejkiPaczka(mainwindow::OknoGlowne &okno)
{
    pokaz(okno, Rodzaj::Paczki, QStringLiteral("DrukNaklejkiPaczka"));
}

void DrukBagaz(mainwindow::OknoGlowne &okno)
{
    pokaz(okno, Rodzaj::Bagaz, QStringLiteral("DrukBagaz"));
}

void podlaczNaklejki()
{
    printing::DrukEtykiet &d = printing::drukEtykiet();
    // The print run works on the main window whose print panel started it.
    d.DrukujPaczka = [] { return DrukujPaczka(mainwindow::OknoGlowne::instancja()); };
    d.DrukujBagaz = [] { return DrukujBagaz(mainwindow::OknoGlowne::instancja()); };
    // The previews take the main window passed in by the panel, unlike the print runs, which use
    // the instance.
    d.DrukNaklejkiPaczka = [](mainwindow::OknoGlowne &t) { DrukNaklejkiPaczka(t); };
    d.DrukBagaz = [](mainwindow::OknoGlowne &t) { DrukBagaz(t); };
}

} // namespace labels
