#pragma once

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

    int IloscStron() const override;
    int dodatekPionowy() const override { return 2250; }
    QString tytul() const override { return QStringLiteral("Lista zgłoszeń"); }
    void PDT(int Rec, core::CelPaintera &podglad) override;
    bool PDT(int Rec, DokumentDrukarki &drukarka, bool samaStrona, QString *blad) override;

    // Draws page Rec at state().SkalaWydruku; false with *blad when its rows could not be read.
    bool rysuj(int Rec, core::CelPaintera &cel, QString *blad);

private:
    QVector<int> m_id;
    QString m_naglowek;
};

// The heading of the day list: by TrybDopisani the day the clients were entered (XPText14) or
// the day of the runs (XPText10).
QString naglowekListyDnia(bool trybDopisani, const QString &dzienWyjazdow,
                          const QString &dzienDopisania);

// "Podgląd wydruku" of the bookings the first tab's grid lists now, modal.
void DrukListaWyjazd(mainwindow::OknoGlowne &okno);

} // namespace printing
