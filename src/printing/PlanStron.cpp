/*
 * Builds the page plan of one vehicle's passenger list and turns a page number back into its
 * group, stage and row offset. ObliczPlanStron takes the vehicle row and writes each stage's
 * stop-list selection and heading date into TabEtapy. It then reads the Co column of every stage's
 * rows, and the service-order rows if asked, and passes the lists to planStron. planStron counts
 * ten rows a page per group and forty a service-order page, and numbers the passengers.
 * ZnajdzStrone walks the same group counts to place a page.
 */
#include "printing/PlanStron.h"

#include "core/Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace printing
{

namespace
{
// Ceiling division: 23 rows at 10 a page give (23 + 9) / 10 = 3 pages, and zero or negative rows
// give 0.
int stronyDla(int wiersze, int naStronie)
{
    return wiersze <= 0 ? 0 : (wiersze + naStronie - 1) / naStronie;
}

// Binds the values in order to the positional placeholders and appends the Co of each row to *co.
// On a failed prepare or exec it sets *error when one is given and returns false without adding
// anything.
bool czytajCo(const QString &sql, const QVariantList &wartosci, QStringList *co, QString *error)
{
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    for (const QVariant &v : wartosci)
        q.addBindValue(v);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    const int kolumna = q.record().indexOf(QStringLiteral("Co"));
    while (q.next())
        co->append(q.value(kolumna).toString());
    return true;
}
} // namespace

QString WyborObslugi::sql() const
{
    // The placeholders take wartosci in order: departure date, vehicle, return date, vehicle. The
    // CASE sorts rows with a NULL Lp before all others.
    return QStringLiteral(
        "SELECT * FROM TS_Zgloszenia WHERE (Data=? AND A2=? AND TempKraj=0) OR "
        "(Data=? AND A1=? AND TempKraj=1) ORDER BY CASE WHEN Lp IS NULL THEN 0 ELSE 1 END, Lp, ID");
}

QVariantList WyborObslugi::wartosci() const
{
    return {dataWyjazdu, idAuta, dataPowrotu, idAuta};
}

int PlanStron::numerOsoby(int r, int k) const
{
    // A stage or row out of range gives 0, the same as a parcel row.
    if (k < 1 || k > 4 || r < 1 || r > NumerOsoby[k].size())
        return 0;
    return NumerOsoby[k].at(r - 1);
}

PlanStron planStron(const std::array<QStringList, 5> &coEtapow, int wierszeObslugi,
                    const std::array<int, 5> &kolejnosc, const std::array<int, 4> *przelaczniki,
                    bool stronyZ)
{
    PlanStron plan;
    plan.KolejnoscStron = kolejnosc;
    for (int g = 1; g <= 4; ++g) {
        const int k = kolejnosc[g];
        // A group's page count comes from the rows of the stage it prints; an order entry outside
        // 1 to 4 gives the group no pages.
        plan.StronyGrupy[g] = k >= 1 && k <= 4 ? stronyDla(int(coEtapow[k].size()), 10) : 0;
    }
    plan.StronyZ = stronyZ ? stronyDla(wierszeObslugi, 40) : 0;
    int etapowe = 0;
    // Switches zero whole groups, e.g. {1, 0, 1, 1} drops group 2's pages; only the pages left
    // count toward etapowe.
    for (int g = 1; g <= 4; ++g) {
        if (przelaczniki && (*przelaczniki)[g - 1] == 0)
            plan.StronyGrupy[g] = 0;
        etapowe += plan.StronyGrupy[g];
    }
    if (przelaczniki && etapowe == 0)
        plan.StronyZ = 0;
    for (int k = 1; k <= 4; ++k) {
        int m = 0;
        // Only "O" rows get a number: Co O, P, O gives 1, 0, 2.
        for (const QString &co : coEtapow[k])
            plan.NumerOsoby[k].append(co == QLatin1String("O") ? ++m : 0);
    }
    plan.StronyRazem = etapowe + plan.StronyZ;
    return plan;
}

Strona ZnajdzStrone(const PlanStron &plan, int p)
{
    Strona s;
    int granica = 0;
    // do_[g] is the last page of group g; groups 2, 0, 3, 0 give 2, 2, 5, 5, so page 4 is group 3
    // with Pomin 10, and page 6 with one service page is StronaZ with Pomin 0.
    std::array<int, 5> do_{};
    for (int g = 1; g <= 4; ++g) {
        granica += plan.StronyGrupy[g];
        do_[g] = granica;
    }
    if (p > do_[4]) {
        if (p <= plan.StronyRazem) {
            s.Rodzaj = RodzajStrony::StronaZ;
            s.Pomin = 40 * (p - do_[4] - 1);
        }
        return s;
    }
    for (int g = 1; g <= 4; ++g) {
        // An empty group's range is empty, so it never matches, and pages below 1 stay Brak.
        if (p >= 1 && p > do_[g - 1] && p <= do_[g]) {
            s.Rodzaj = RodzajStrony::StronaEtapu;
            s.NrGrupy = g;
            s.Etap = plan.KolejnoscStron[g];
            s.Pomin = 10 * (p - do_[g - 1] - 1);
            return s;
        }
    }
    return s;
}

mainwindow::WyborPrzystankow wyborEtapu(int k, int idAuta, const QString &dataWyjazdu,
                                        const QString &dataPowrotu)
{
    mainwindow::WyborPrzystankow w;
    // Stages 1 and 2 use the departure date with tempKraj 0 and stages 3 and 4 use the return date
    // with tempKraj 1; odd stages are leg 1, even stages leg 2.
    w.data = k <= 2 ? dataWyjazdu : dataPowrotu;
    w.noga = k % 2 == 1 ? 1 : 2;
    w.idAuta = idAuta;
    w.tempKraj = k <= 2 ? 0 : 1;
    return w;
}

PlanStron ObliczPlanStron(const ParametryListy &p, bool wydruk, QString *error)
{
    mainwindow::MainState &ms = mainwindow::mainState();
    // A vehicle row out of range gives a page-less plan without touching TabEtapy or *error.
    if (p.NrTa < 1 || p.NrTa > ms.TabAuta.size())
        return PlanStron();
    const mainwindow::Pojazd &auto_ = ms.TabAuta.at(p.NrTa - 1);

    std::array<QStringList, 5> co;
    for (int k = 1; k <= 4; ++k) {
        mainwindow::Etap &e = ms.TabEtapy[k];
        // TabEtapy is written before the query, so a stage whose read fails keeps its new
        // selection.
        e.wybor = wyborEtapu(k, auto_.id, p.dataWyjazdu, auto_.dataPowrotu);
        e.dataWydruku = k <= 2 ? p.dataNaglowka : auto_.dataPowrotu;
        if (!czytajCo(e.wybor.sql(), e.wybor.wartosci(), &co[k], error))
            return PlanStron();
    }
    QStringList obsluga;
    if (p.stronyZ) {
        const WyborObslugi z{p.dataWyjazdu, auto_.dataPowrotu, auto_.id};
        if (!czytajCo(z.sql(), z.wartosci(), &obsluga, error))
            return PlanStron();
    }
    // The local copy gives the print run a pointer that stays valid for the call; the preview
    // passes nullptr.
    const std::array<int, 4> przelaczniki = auto_.drukuj;
    return planStron(co, int(obsluga.size()), ms.KolejnoscStron, wydruk ? &przelaczniki : nullptr,
                     p.stronyZ);
}

} // namespace printing
