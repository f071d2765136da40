/*
 * Works out the persons and parcel units each vehicle carries on one of four planning legs, and
 * shows them in that leg's grid against the vehicle's capacities. A leg number picks the vehicle
 * column (A1 or A2) and the direction (TempKraj 0 or 1). The booking sums are read with one
 * grouped statement per date and turned into units under the settings B2P, Z2P and P2P.
 * WypAutaEtapu ties these together: it finds the leg's date field and grid through the installed
 * planning access, writes the loads into the shared TabAuta, and then redraws the grid from that
 * list.
 */
#include "load/ObciazenieEtapow.h"

#include "core/Database.h"
#include "core/Twips.h"
#include "core/ZapytaniaPrzygotowane.h"
#include "load/SiatkaZObrazkami.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Obrazki.h"
#include "mainwindow/OknoGlowne.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>

namespace load
{

using mainwindow::Pojazd;

namespace
{

// The sums of a vehicle's leg in one statement: persons (with their luggage and animals) and
// parcels (with the large ones) apart, as each sum leaves out the rows of the other kind; or,
// `poPojazdach`, the same sums of every vehicle of the leg on a date, a row per vehicle led by
// its ID. The column name is the program's own, never input.
QString sqlSum(const QString &kolumnaAuta, bool poPojazdach = false)
{
    // Any name other than A2 falls back to A1, so only these two column names ever reach the
    // statement text.
    const QString a =
        kolumnaAuta == QLatin1String("A2") ? QStringLiteral("A2") : QStringLiteral("A1");
    const QString sumy = QStringLiteral("SUM(CASE WHEN Co='O' THEN Ilosc END),"
                                        "SUM(CASE WHEN Co='O' THEN IloscDB END),"
                                        "SUM(CASE WHEN Co='O' THEN IloscZ END),"
                                        "SUM(CASE WHEN Co='P' THEN Ilosc END),"
                                        "SUM(CASE WHEN Co='P' THEN IloscDB END) FROM TS_Zgloszenia ");
    // Rows with no vehicle in the column are left out, so each grouped row has a vehicle ID in
    // column 0 and the five sums from column 1 on; its placeholders bind the date, then TempKraj.
    if (poPojazdach)
        return QStringLiteral("SELECT %1,%2WHERE Data=? AND TempKraj=? AND Co IN ('O','P') AND "
                              "%1 IS NOT NULL GROUP BY %1")
            .arg(a, sumy);
    // The placeholders bind, in order, the vehicle ID, the date and TempKraj.
    return QStringLiteral("SELECT %2WHERE %1=? AND Data=? AND TempKraj=? AND Co IN ('O','P')")
        .arg(a, sumy);
}

// The first row of an aggregate, or false with the error.
bool sumy(QSqlQuery &q, const QString &sql, const QVariantList &values, QString *blad)
{
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &v : values)
            q.addBindValue(v);
        // An aggregate without GROUP BY yields a row of Null sums even when no booking matches, so
        // a false here comes from prepare, exec or reading.
        ok = q.exec() && q.next();
    }
    if (!ok && blad)
        *blad = q.lastError().text();
    return ok;
}

int liczba(const QVariant &v)
{
    // Null sums, as SUM gives when no booking matches, count as 0.
    return v.isNull() ? 0 : v.toInt();
}

// A row of sums (from column `od` on: persons, their luggage and animals, parcels, large
// parcels) as a load under the settings.
Ladunek ladunekZSum(const QSqlQuery &q, int od, const UstawieniaJednostek &u)
{
    // Example: sums 3, 2, 1, 4, 2 with B2P on, Z2P off and P2P 3 give 3 persons and 2 + 0 + 4 + 3
    // × 2 = 12 units; persons never add to the units.
    Ladunek l;
    l.osoby = liczba(q.value(od));
    l.jednostki += u.bagazJakoPaczki ? liczba(q.value(od + 1)) : 0;
    l.jednostki += u.zwierzetaJakoPaczki ? liczba(q.value(od + 2)) : 0;
    l.jednostki += liczba(q.value(od + 3)) + u.paczkaDuza * liczba(q.value(od + 4));
    return l;
}

} // namespace

OpisEtapu opisEtapu(int etap)
{
    // An out-of-range leg is treated as leg 1. Legs 1 and 3 use A1 and legs 2 and 4 use A2; legs 1
    // and 2 are outbound, 3 and 4 return. For example, leg 3 gives A1, TempKraj 1 and columns 8
    // and 9.
    if (etap < 1 || etap > 4)
        etap = 1;
    OpisEtapu o;
    o.etap = etap;
    o.kolumnaAuta = etap % 2 == 1 ? QStringLiteral("A1") : QStringLiteral("A2");
    o.tempKraj = etap <= 2 ? 0 : 1;
    o.kolumnaOsob = 2 + 2 * etap;
    o.kolumnaPaczek = 3 + 2 * etap;
    return o;
}

UstawieniaJednostek ustawieniaJednostek()
{
    UstawieniaJednostek u;
    // Only the value 1 counts luggage or animals as units; Null or any other value leaves them
    // out. P2P multiplies the large parcels and is 0 when unset.
    u.bagazJakoPaczki = liczba(mainwindow::ustawienie(QStringLiteral("B2P"))) == 1;
    u.zwierzetaJakoPaczki = liczba(mainwindow::ustawienie(QStringLiteral("Z2P"))) == 1;
    u.paczkaDuza = liczba(mainwindow::ustawienie(QStringLiteral("P2P")));
    return u;
}

std::optional<Ladunek> obliczLadunek(QSqlDatabase db, const OpisEtapu &etap, int idAuta,
                                     const QString &data, const UstawieniaJednostek &u,
                                     QString *blad)
{
    // A closed database gives no load and a fixed error text, and no statement is run.
    if (!db.isOpen()) {
        if (blad)
            *blad = QStringLiteral("no day database open");
        return std::nullopt;
    }
    const QVariantList wartosci = {idAuta, data, etap.tempKraj};
    QSqlQuery q(db);
    if (!sumy(q, sqlSum(etap.kolumnaAuta), wartosci, blad))
        return std::nullopt;
    return ladunekZSum(q, 0, u);
}

std::optional<LadunkiPojazdow> ladunkiPojazdow(QSqlDatabase db, const OpisEtapu &etap,
                                              const QStringList &daty,
                                              const UstawieniaJednostek &u, QString *blad)
{
    if (!db.isOpen()) {
        if (blad)
            *blad = QStringLiteral("no day database open");
        return std::nullopt;
    }
    LadunkiPojazdow ladunki;
    // Kept prepared from one date, and one showing of the tab, to the next.
    const QString sql = sqlSum(etap.kolumnaAuta, true);
    // Each date gets its own run of the same statement; an empty date is skipped and adds nothing.
    for (const QString &data : daty) {
        if (data.isEmpty())
            continue;
        QSqlError e;
        const bool ok = core::czytajPrzygotowane(
            db, sql, {data, etap.tempKraj},
            [&](const QSqlQuery &q) {
                // A vehicle with no bookings on the date gets no entry, so lookups must fall back
                // to a default load.
                ladunki.insert({q.value(0).toInt(), data}, ladunekZSum(q, 1, u));
            },
            &e);
        // A failure on any date discards the loads already gathered for earlier dates.
        if (!ok) {
            if (blad)
                *blad = e.text();
            return std::nullopt;
        }
    }
    return ladunki;
}

QColor kolorObciazenia(int ladunek, std::optional<int> pojemnosc)
{
    // Without a known capacity there is no colour. Example with capacity 8: a load of 8 gives
    // yellow, 9 gives red, and 7 gives an invalid colour, so the cell keeps its normal background.
    if (!pojemnosc)
        return QColor();
    if (ladunek == *pojemnosc)
        return QColor(255, 255, 0);
    if (ladunek > *pojemnosc)
        return QColor(255, 0, 0);
    return QColor();
}

void obliczObciazeniaEtapu(QVector<Pojazd> &pojazdy, QSqlDatabase db, const OpisEtapu &etap,
                           const QString &data)
{
    // Legs 1 to 4 fill slots 0 to 3 of each vehicle's osoby and jednostki; the other slots are
    // left as they were.
    const int k = etap.etap - 1;
    const std::optional<LadunkiPojazdow> ladunki =
        ladunkiPojazdow(db, etap, {data}, ustawieniaJednostek());
    // On a read failure the vehicles keep the values from their previous calculation.
    if (!ladunki)
        return;
    for (Pojazd &p : pojazdy) {
        // A vehicle with no bookings gets a default-constructed load. An empty date field gives an
        // empty map, so in that case every vehicle does.
        const Ladunek l = ladunki->value({p.id, data});
        p.osoby[k] = l.osoby;
        p.jednostki[k] = l.jednostki;
    }
}

void wypelnijSiatkeObciazenia(QTableWidget *grid, const QVector<Pojazd> &pojazdy,
                              const OpisEtapu &etap)
{
    if (!grid)
        return;
    uzyjNaglowkaZObrazkami(grid);
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The scroll position and visibility are saved before the rows are rebuilt and the grid is
    // hidden.
    const int gornyWiersz = grid->verticalScrollBar()->value();
    const bool widoczna = !grid->isHidden();

    const int n = static_cast<int>(pojazdy.size());
    // Setting zero rows first drops the old items, so no cell keeps a text or background from the
    // previous fill.
    grid->setRowCount(0);
    grid->setRowCount(n);
    grid->setColumnCount(4);
    grid->hide();
    grid->setFont(mainwindow::czcionkaOkna());

    const int k = etap.etap - 1;
    const QBrush tloStale = grid->palette().brush(QPalette::Button);
    for (int i = 0; i < n; ++i) {
        const Pojazd &p = pojazdy.at(i);
        QTableWidgetItem *lp = komorka(grid, i, 0);
        lp->setText(QString::number(i + 1));
        lp->setBackground(tloStale);
        komorka(grid, i, 1)->setText(p.opis);
        const int osoby = p.osoby[k];
        const int jednostki = p.jednostki[k];
        QTableWidgetItem *o = komorka(grid, i, 2);
        // A count of zero or less shows as an empty cell, yet its colour is still checked, so a
        // capacity of 0 with no load shows yellow.
        o->setText(osoby > 0 ? QString::number(osoby) : QString());
        QTableWidgetItem *j = komorka(grid, i, 3);
        j->setText(jednostki > 0 ? QString::number(jednostki) : QString());
        const QColor ko = kolorObciazenia(osoby, p.miejsca);
        if (ko.isValid())
            o->setBackground(ko);
        const QColor kj = kolorObciazenia(jednostki, p.paczki);
        if (kj.isValid())
            j->setBackground(kj);
        komorka(grid, i, 1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        o->setTextAlignment(Qt::AlignCenter);
        j->setTextAlignment(Qt::AlignCenter);
    }

    const QStringList naglowki = {QStringLiteral("Lp"), QStringLiteral("Auto"), QString(),
                                  QString()};
    for (int c = 0; c < 4; ++c) {
        auto *h = new QTableWidgetItem(naglowki.at(c));
        if (c == 2)
            h->setData(Qt::DecorationRole, mainwindow::obrazek(mainwindow::Obrazek::Image10));
        else if (c == 3)
            h->setData(Qt::DecorationRole, mainwindow::obrazek(mainwindow::Obrazek::Image11));
        grid->setHorizontalHeaderItem(c, h);
    }
    grid->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The description column gets the grid's width in twips less 1800, clamped at 0 for a narrow
    // grid; the other three columns get 500 twips each.
    const double szerokosc = mainwindow::geometriaTwips(grid).width();
    grid->setColumnWidth(0, core::twipsToPixels(500));
    grid->setColumnWidth(1, qMax(0, core::twipsToPixels(qRound(szerokosc - 1800))));
    grid->setColumnWidth(2, core::twipsToPixels(500));
    grid->setColumnWidth(3, core::twipsToPixels(500));

    // The grid is shown again only if it was visible before, so a grid hidden by its page stays
    // hidden.
    if (widoczna)
        grid->show();
    // The scroll range follows the new rows only once the view has laid them out.
    QMetaObject::invokeMethod(grid, "updateGeometries");
    // Without that layout pass, the restored value would be limited to the range the scroll bar
    // still had.
    grid->verticalScrollBar()->setValue(gornyWiersz);
}

DostepDoPlanowania &dostepDoPlanowania()
{
    // Installed once with the pages; it outlives the resets of the loads' state.
    static DostepDoPlanowania dostep;
    return dostep;
}

void WypAutaEtapu(mainwindow::OknoGlowne &t, int etap)
{
    const DostepDoPlanowania &dostep = dostepDoPlanowania();
    // Until a planning access is installed, this returns without touching the vehicles or any
    // grid.
    if (!dostep)
        return;
    const StronaPlanowania strona = dostep(t);
    const OpisEtapu opis = opisEtapu(etap);
    // Legs 1 and 2 read the departure field and legs 3 and 4 the return field; its text is passed
    // on as the date as it stands.
    QLineEdit *pole = opis.etap <= 2 ? strona.dataWyjazdu : strona.dataPowrotu;
    QTableWidget *siatka = strona.siatki.at(opis.etap - 1);
    if (!pole || !siatka)
        return;
    // The loads go into the shared TabAuta before the grid is drawn from it.
    auto &pojazdy = mainwindow::mainState().TabAuta;
    obliczObciazeniaEtapu(pojazdy, core::ConDzien(), opis, pole->text());
    wypelnijSiatkeObciazenia(siatka, pojazdy, opis);
}

// WypAuta5, WypAuta6, WypAuta12 and WypAuta13 run legs 1 to 4, in that order.
void WypAuta5(mainwindow::OknoGlowne &t)
{
    WypAutaEtapu(t, 1);
}

void WypAuta6(mainwindow::OknoGlowne &t)
{
    WypAutaEtapu(t, 2);
}

void WypAuta12(mainwindow::OknoGlowne &t)
{
    WypAutaEtapu(t, 3);
}

void WypAuta13(mainwindow::OknoGlowne &t)
{
    WypAutaEtapu(t, 4);
}

} // namespace load
