#pragma once

#include "printing/Kolumny.h"
#include "printing/PodgladWydruku.h"

#include <QVector>

namespace core
{
class CelPaintera;
}

namespace mainwindow
{
class OknoGlowne;
}

namespace printing
{

// The day list of bookings: ten bookings a page, in the order of the IDs it is given (the
// bookings grid's order when the list was opened), each page's rows read by ID from the main
// database with their clients.
class ListaDnia : public DokumentPodgladu
{
public:
    ListaDnia(QVector<int> idZgloszen, QString naglowek);

    // The sheets of the list: its pages of ten bookings each on one, or on more where their
    // rows at a readable size need more room than a sheet of the paper has (podziel).
    int IloscStron() const override;
    int dodatekPionowy() const override { return 2250; }
    QString tytul() const override { return QStringLiteral("Lista zgłoszeń"); }
    void PDT(int Rec, core::CelPaintera &podglad) override;
    bool PDT(int Rec, DokumentDrukarki &drukarka, bool samaStrona, QString *blad) override;

    void naDrukarce(const QString &drukarka) override { podziel(drukarka); }
    void przedDrukiem(const QString &drukarka, int od, int doStrony) override;
    // Lays the pages out on the paper of printer `drukarka`; until then, and without the
    // printer, each page is one sheet.
    void podziel(const QString &drukarka);
    const PodzialStron &podzial() const { return m_podzial; }

    // Draws sheet Rec at state().SkalaWydruku; false with *blad when its rows could not be read.
    bool rysuj(int Rec, core::CelPaintera &cel, QString *blad);

private:
    // Sheet a; with *u, its rows laid out as far as they fit at a readable size (see
    // PisarzWierszy::dopasuj), and *u says how many did.
    bool rysujArkusz(const Arkusz &a, core::CelPaintera &cel, QString *blad, UlozenieArkusza *u);

    QVector<int> m_id;
    QString m_naglowek;
    PodzialStron m_podzial;
};

// The heading of the day list: by TrybDopisani the day the clients were entered (XPText14) or
// the day of the runs (XPText10).
QString naglowekListyDnia(bool trybDopisani, const QString &dzienWyjazdow,
                          const QString &dzienDopisania);

// "Podgląd wydruku" of the bookings the first tab's grid lists now, modal.
void DrukListaWyjazd(mainwindow::OknoGlowne &okno);

} // namespace printing
