#pragma once

#include "labels/StronyNaklejek.h"
#include "printing/PodgladWydruku.h"

namespace mainwindow
{
class OknoGlowne;
}

// The label print previews "Podgląd wydruku": DrukNaklejkiPaczka (parcel labels) and DrukBagaz
// (luggage labels), the print preview shell over the labels of the vehicle made current on the
// stop-order tab, with the sheet's labels per page, orientation and printer type.
namespace labels
{

class DokumentNaklejek : public printing::DokumentPodgladu
{
public:
    explicit DokumentNaklejek(TrescNaklejek tresc);

    const TrescNaklejek &tresc() const { return m_tresc; }
    int IleNaklejek() const { return int(m_tresc.tab.size()); }

    int IloscStron() const override;
    int dodatekPionowy() const override { return 1250; }
    QString tytul() const override { return m_opis.tytul; }
    int typDrukarki() const override { return m_opis.typDrukarki; }
    QPageLayout::Orientation orientacja() const override { return m_opis.orientacja; }
    printing::DokumentDrukarki::Poczatek poczatek() const override { return m_opis.poczatek; }
    // A vehicle without labels reads 0/0, not page 1 of none.
    QString etykietaStron(int nrStrony, int iloscStron) const override;
    // Labels the printer would not print whole: the operator is told (ostrzezONiepelnych).
    void przedDrukiem(const QString &drukarka, int od, int doStrony) override
    {
        ostrzezONiepelnych(m_tresc, drukarka, od, doStrony);
    }
    // The page with the cutting grid.
    void PDT(int Rec, core::CelPaintera &podglad) override;
    // The page without the grid; the job ends after the last page and after a page printed
    // alone.
    bool PDT(int Rec, printing::DokumentDrukarki &drukarka, bool samaStrona,
             QString *blad) override;

private:
    TrescNaklejek m_tresc;
    OpisRodzaju m_opis;
};

// Builds the current vehicle's labels and shows their preview modally.
void DrukNaklejkiPaczka(mainwindow::OknoGlowne &okno);
void DrukBagaz(mainwindow::OknoGlowne &okno);

// Plugs the label printing and previews into the print panel.
void podlaczNaklejki();

} // namespace labels
