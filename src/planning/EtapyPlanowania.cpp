/*
 * Turns a stage number into the columns and flags that set it apart, builds the statements that
 * read a stage list or one booking of it, and reads their rows into WierszEtapu values. From a row
 * it derives the cells it shows and what it needs of a vehicle. A statement is poczatekZapytania,
 * then a condition, then koniecZapytania. wczytajWiersze takes the columns by position in the
 * order poczatekZapytania names them, so the two must change together. The width and filter layout
 * functions only do arithmetic in twips on the values the caller passes.
 */
#include "planning/EtapyPlanowania.h"

#include "core/Database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace planning
{

namespace
{

// Null counts as 0. Any other value goes through toInt, so a text that is not a number also gives
// 0.
int liczba(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

// Only positive counts are shown: 3 gives "3", while 0, Null or -1 give an empty cell.
QString powyzejZera(const QVariant &v)
{
    return liczba(v) > 0 ? QString::number(liczba(v)) : QString();
}

QString tekst(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// The columns every statement of a stage reads, in the order wczytajWiersze takes them. The
// condition of the run names booking columns without a table, so the bookings are chosen in a
// derived table of their own and only then joined to their client, vehicle and country.
QString poczatekZapytania(const Etap &e)
{
    // The side digit picks Lokalizacja1, Miejscowosc1 and Kraj1, or the same columns ending in 2.
    // %1 is the stage's leg column, A1 or A2.
    const QString s = QString::number(e.strona);
    return QStringLiteral("SELECT z.ID, z.Co, z.Ilosc, z.IloscDB, z.IloscZ, z.Przekaz, z.A, z.%1, "
                          "z.Lokalizacja%2, z.Miejscowosc%2, kr.Kraj, k.ID, k.Nazwisko, k.Imie, "
                          "a.Rejestracja FROM (SELECT * FROM TS_Zgloszenia WHERE ")
        .arg(e.kolumnaAuta, s);
}

QString koniecZapytania(const Etap &e)
{
    // The joins are LEFT joins. A booking with no client, no vehicle on the leg, or no country on
    // the shown side is still listed, and the joined columns read as Null.
    return QStringLiteral(") z LEFT JOIN TS_Klienci k ON k.ID=z.IDP LEFT JOIN TS_Auta a ON "
                          "a.ID=z.%1 LEFT JOIN TS_Kraj kr ON kr.ID=z.Kraj%2")
        .arg(e.kolumnaAuta, QString::number(e.strona));
}

} // namespace

Etap etap(int nr)
{
    if (nr < 1 || nr > 4)
        nr = 1;
    Etap e;
    e.nr = nr;
    // Odd stages (1, 3) take the A1 leg and the start side; even stages take A2 and the stop side.
    // Stage 3, for example, gives partner 4, A1, Lp1, strona 1, tempKraj 1 and zSuma true. Stage 2
    // gives partner 1, A2, Lp2, strona 2, tempKraj 0 and zSuma false.
    const bool odbior = nr % 2 == 1;
    e.partner = odbior ? nr + 1 : nr - 1;
    e.kolumnaAuta = odbior ? QStringLiteral("A1") : QStringLiteral("A2");
    e.kolumnaLp = odbior ? QStringLiteral("Lp1") : QStringLiteral("Lp2");
    e.strona = odbior ? 1 : 2;
    e.tempKraj = nr <= 2 ? 0 : 1;
    // Each stage's pair of load columns follows the one before: stage 1 gives 4 and 5, stage 2
    // gives 6 and 7, stage 3 gives 8 and 9, stage 4 gives 10 and 11.
    e.kolumnaOsob = 2 + 2 * nr;
    e.kolumnaPaczek = 3 + 2 * nr;
    e.zSuma = odbior;
    return e;
}

KomorkiWiersza komorki(const WierszEtapu &w, bool mapaAktywna)
{
    KomorkiWiersza k;
    k.kto = w.klient;
    // For a "O" booking, Ilosc is shown as read (empty only for Null), while IloscDB and IloscZ
    // are shown only when positive. For any other kind, the packets cell is Ilosc plus IloscDB,
    // each negative counted as 0, shown only when either is positive. Ilosc 2 and IloscDB 3 give
    // "5"; 0 and 0 give an empty cell.
    if (w.co == QLatin1String("O")) {
        k.osoby = tekst(w.ilosc);
        k.paczki = powyzejZera(w.iloscDB);
        k.zwierzeta = powyzejZera(w.iloscZ);
    } else {
        const int paczki = liczba(w.ilosc);
        const int duze = liczba(w.iloscDB);
        if (paczki > 0 || duze > 0)
            k.paczki = QString::number(qMax(paczki, 0) + qMax(duze, 0));
    }
    // Without the map the place is "country, town". An empty country gives ", town".
    k.miejsce = mapaAktywna ? w.lokalizacja : w.kraj + QStringLiteral(", ") + w.miejscowosc;
    k.pojazd = w.rejestracja;
    k.przekazany = w.przekaz == 1;
    return k;
}

int suma(const QVector<WierszEtapu> &wiersze)
{
    int s = 0;
    for (const WierszEtapu &w : wiersze)
        s += liczba(w.ilosc);
    return s;
}

Potrzeby potrzeby(const WierszEtapu &w, int p2p)
{
    Potrzeby p;
    p.miejsca = liczba(w.ilosc);
    // A "O" booking needs IloscDB plus IloscZ packets. Any other kind needs p2p times IloscDB: p2p
    // 2 and IloscDB 3 give 6. Ilosc always counts as seats only.
    p.paczki = w.co == QLatin1String("O") ? liczba(w.iloscDB) + liczba(w.iloscZ)
                                          : p2p * liczba(w.iloscDB);
    return p;
}

Zapytanie zapytanieListy(const Etap &e, const QString &data, const core::Warunek &filtr)
{
    Zapytanie z;
    z.sql = poczatekZapytania(e) + QStringLiteral("Data=? AND TempKraj=?");
    // The date and the run are bound first and the filter's values after them, in the order their
    // "?" marks appear in the text.
    z.wartosci = {data, e.tempKraj};
    if (!filtr.pusty()) {
        z.sql += QStringLiteral(" AND (") + filtr.sql + QLatin1Char(')');
        z.wartosci += filtr.wartosci;
    }
    // The CASE puts rows whose LpZ is Null before the numbered ones. LpZ and then ID make the
    // order fixed for rows of equal position.
    z.sql += koniecZapytania(e) +
             QStringLiteral(" ORDER BY CASE WHEN z.LpZ IS NULL THEN 0 ELSE 1 END, z.LpZ, z.ID");
    return z;
}

Zapytanie zapytanieWiersza(const Etap &e, int id)
{
    return {poczatekZapytania(e) + QStringLiteral("ID=?") + koniecZapytania(e), {id}};
}

bool wczytajWiersze(const Zapytanie &z, QVector<WierszEtapu> &wiersze, QString *blad)
{
    wiersze.clear();
    QSqlQuery q(core::ConBaza());
    // The rows are read once, front to back.
    q.setForwardOnly(true);
    bool ok = q.prepare(z.sql);
    if (ok) {
        for (const QVariant &v : z.wartosci)
            q.addBindValue(v);
        ok = q.exec();
    }
    // If prepare or exec failed, the loop is skipped. An error while stepping ends the loop and is
    // caught by the lastError test below.
    while (ok && q.next()) {
        WierszEtapu w;
        w.id = q.value(0).toInt();
        w.co = tekst(q.value(1));
        w.ilosc = q.value(2);
        w.iloscDB = q.value(3);
        w.iloscZ = q.value(4);
        w.przekaz = liczba(q.value(5));
        // A is kept as text, or as a null QVariant when the column is Null.
        w.grupa = q.value(6).isNull() ? QVariant() : QVariant(q.value(6).toString());
        w.auto_ = q.value(7);
        w.lokalizacja = tekst(q.value(8));
        w.miejscowosc = tekst(q.value(9));
        w.kraj = tekst(q.value(10));
        // The client name is built only when the join found a client. Otherwise klient stays
        // empty.
        if (!q.value(11).isNull())
            w.klient = tekst(q.value(12)) + QLatin1Char(' ') + tekst(q.value(13));
        // A leg of vehicle 0 or of a vehicle that is gone shows nothing.
        w.rejestracja = liczba(w.auto_) > 0 ? tekst(q.value(14)) : QString();
        wiersze.append(w);
    }
    if (ok && q.lastError().isValid())
        ok = false;
    if (!ok && blad)
        *blad = q.lastError().text();
    return ok;
}

QString rejestracjaZWpisu(const QString &wpis)
{
    // Any text starting with "(" loses its first four characters, so "(A) KR 1" gives "KR 1". Any
    // other text is returned unchanged.
    return wpis.startsWith(QLatin1Char('(')) ? wpis.mid(4) : wpis;
}

int wierszPojazdu(const QStringList &etykiety, const QString &rejestracja)
{
    // This is a linear search, and the first matching label wins.
    for (int i = 0; i < etykiety.size(); ++i) {
        if (rejestracjaZWpisu(etykiety.at(i)) == rejestracja)
            return i;
    }
    return -1;
}

double szerokoscW(double szerokoscListy)
{
    // A list 9720 twips wide gives (9720 - 3720) / 3 = 2000. A list 6000 twips wide gives 760,
    // which is raised to the 1500 minimum.
    return qMax(1500.0, double(qRound((szerokoscListy - 3720.0) / 3.0)));
}

UkladFiltrow ukladFiltrow(double w, double kwadrat, double szerokoscSumy, double szerokoscGrupy,
                          double szerokoscPrzycisku, double szerokoscRodzaju)
{
    UkladFiltrow u;
    // s is the left edge of the place column: the Lp column's 500, the client column w, and three
    // count columns. The total box ends 15 twips past s. The country and region boxes are w wide
    // each, so together they cover the 2w place column. The group box and the vehicle box then
    // share the 2000-twip Auto column. With w 2000, kwadrat 300 and a 600 total box: s is 3400,
    // suma 2815, kraj 3415, region 5415, grupa 7415.
    const double s = 500 + w + 3 * kwadrat;
    u.suma = s + 15 - szerokoscSumy;
    u.kraj = u.suma + szerokoscSumy;
    u.szerokoscKraju = w;
    u.region = u.kraj + w;
    u.grupa = u.region + w;
    u.pojazd = u.grupa + szerokoscGrupy;
    u.szerokoscPojazdu = 2000 - szerokoscGrupy;
    u.przycisk = u.pojazd + u.szerokoscPojazdu + 30;
    u.panel = u.przycisk + szerokoscPrzycisku + 30;
    u.rodzaj = u.suma - szerokoscRodzaju;
    return u;
}

} // namespace planning
