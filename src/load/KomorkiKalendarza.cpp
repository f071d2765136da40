#include "load/KomorkiKalendarza.h"

#include "core/Lookups.h"

#include <QLocale>
#include <QSqlQuery>

namespace load
{

namespace
{

const QChar kNowaLinia = QLatin1Char('\n');

bool wykonaj(QSqlQuery &q, const QString &sql, const QVariantList &values, WynikKomorki &w)
{
    q.setForwardOnly(true);
    ++w.zapytania;
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &v : values)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok)
        w.blad = q.lastError();
    return ok;
}

int liczba(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

QString tekst(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

QString tekstLiczb(int osoby, int ladunek)
{
    return QStringLiteral("O = ") + QString::number(osoby) + kNowaLinia + QStringLiteral("B = ") +
           QString::number(ladunek);
}

// The bookings of the vehicle on the day in one direction: whether there are any, and their
// persons and load.
struct Kierunek {
    bool jest = false;
    int osoby = 0;
    int ladunek = 0;
};

bool kierunek(QSqlDatabase db, int idAuta, const QString &data, int tempKraj, int p2p,
              Kierunek &k, WynikKomorki &w)
{
    QSqlQuery q(db);
    // The bookings whose pick-up leg or drop-off leg is the vehicle, each once: the two legs as
    // two halves, so that each half finds its rows through the index of its leg.
    if (!wykonaj(q,
                 QStringLiteral("SELECT Co,Ilosc,IloscDB,IloscZ FROM TS_Zgloszenia "
                                "WHERE Data=? AND TempKraj=? AND A1=? "
                                "UNION ALL SELECT Co,Ilosc,IloscDB,IloscZ FROM TS_Zgloszenia "
                                "WHERE Data=? AND TempKraj=? AND A2=? AND (A1<>? OR A1 IS NULL)"),
                 {data, tempKraj, idAuta, data, tempKraj, idAuta, idAuta}, w))
        return false;
    while (q.next()) {
        k.jest = true;
        if (q.value(0).toString() == QLatin1String("O")) {
            k.osoby += liczba(q.value(1));
            k.ladunek += liczba(q.value(2)) + liczba(q.value(3));
        } else {
            // Luggage and animals always count here, whatever the settings say of parcel units.
            k.ladunek += liczba(q.value(1)) + p2p * liczba(q.value(2));
        }
    }
    return true;
}

} // namespace

WynikKomorki komorkaPojazdu(QSqlDatabase db, int idAuta, const QString &data, int p2p)
{
    WynikKomorki w;
    Kierunek wyjazd;
    Kierunek powrot;
    if (!kierunek(db, idAuta, data, 0, p2p, wyjazd, w) ||
        !kierunek(db, idAuta, data, 1, p2p, powrot, w))
        return w;
    KomorkaKalendarza &k = w.komorka;
    if (wyjazd.jest && !powrot.jest) {
        k.obrazek = mainwindow::Obrazek::Image30;
        k.wyrownanieObrazka = 1;
        k.tekst = tekstLiczb(wyjazd.osoby, wyjazd.ladunek);
        k.wyrownanie = 7;
    } else if (powrot.jest && !wyjazd.jest) {
        k.obrazek = mainwindow::Obrazek::Image31;
        k.wyrownanieObrazka = 7;
        k.tekst = tekstLiczb(powrot.osoby, powrot.ladunek);
        k.wyrownanie = 1;
    } else if (wyjazd.jest && powrot.jest) {
        k.obrazek = mainwindow::Obrazek::Image32;
        k.wyrownanieObrazka = 4;
    }
    return w;
}

WynikKomorki komorkaKierowcy(QSqlDatabase db, int idKierowcy, const QString &data)
{
    WynikKomorki w;
    int auto_ = 0;
    {
        QSqlQuery q(db);
        if (!wykonaj(q,
                     QStringLiteral("SELECT IDA FROM TS_Auto_Kierowca WHERE Data=? AND IDK=? "
                                    "ORDER BY ID"),
                     {data, idKierowcy}, w))
            return w;
        if (q.next())
            auto_ = liczba(q.value(0));
    }
    if (auto_ <= 0)
        return w;

    KomorkaKalendarza &k = w.komorka;
    // The last drop-off: stop numbers in the order Null first, then by number, then by ID; the
    // order is turned round so that the first row read is the last stop.
    {
        QSqlQuery q(db);
        if (!wykonaj(q,
                     QStringLiteral("SELECT Miejscowosc2,Kraj2,Lokalizacja2 FROM TS_Zgloszenia "
                                    "WHERE Data=? AND A2=? AND Kraj1=1 ORDER BY "
                                    "CASE WHEN Lp2 IS NULL THEN 1 ELSE 0 END, Lp2 DESC, ID DESC"),
                     {data, auto_}, w))
            return w;
        if (q.next()) {
            ++w.zapytania;
            k.tekst = core::GetKraj(liczba(q.value(1))) + kNowaLinia + tekst(q.value(0));
            k.miejsce = tekst(q.value(2));
            return w;
        }
    }
    // Else the first pick-up, marked yellow.
    QSqlQuery q(db);
    if (!wykonaj(q,
                 QStringLiteral("SELECT Miejscowosc1,Kraj1,Lokalizacja1 FROM TS_Zgloszenia "
                                "WHERE Data=? AND A1=? AND Kraj1=1 ORDER BY "
                                "CASE WHEN Lp1 IS NULL THEN 0 ELSE 1 END, Lp1, ID"),
                 {data, auto_}, w))
        return w;
    if (q.next()) {
        ++w.zapytania;
        k.tekst = core::GetKraj(liczba(q.value(1))) + kNowaLinia + tekst(q.value(0));
        k.tlo = QColor(255, 255, 0);
        k.miejsce = tekst(q.value(2));
    }
    return w;
}

WynikKomorki sumaDnia(QSqlDatabase db, const QString &data, int tempKraj)
{
    WynikKomorki w;
    QSqlQuery q(db);
    if (!wykonaj(q,
                 QStringLiteral("SELECT SUM(Ilosc),SUM(IloscDB),SUM(IloscZ) FROM TS_Zgloszenia "
                                "WHERE Data=? AND TempKraj=?"),
                 {data, tempKraj}, w))
        return w;
    if (!q.next())
        return w;
    const int ilosc = liczba(q.value(0));
    const int bagaz = liczba(q.value(1)) + liczba(q.value(2));
    if (ilosc + bagaz <= 0)
        return w;
    KomorkaKalendarza &k = w.komorka;
    k.obrazek = tempKraj == 0 ? mainwindow::Obrazek::Image30 : mainwindow::Obrazek::Image31;
    k.wyrownanieObrazka = tempKraj == 0 ? 1 : 7;
    k.tekst = tekstLiczb(ilosc, bagaz);
    k.wyrownanie = tempKraj == 0 ? 7 : 1;
    return w;
}

// A whole date is wider than the day column; the day and month are what the operator reads, the
// year goes to the tooltip.
QString naglowekDnia(const QDate &dzien)
{
    return dzien.toString(QStringLiteral("dd.MM")) + kNowaLinia +
           QLocale().dayName(dzien.dayOfWeek(), QLocale::ShortFormat);
}

QString tekstBleduBazy(const QString &naglowek, const QSqlError &blad)
{
    const QString numer = blad.nativeErrorCode().isEmpty() ? QStringLiteral("0")
                                                           : blad.nativeErrorCode();
    return naglowek + QChar(13) + QStringLiteral("Numer błędu: ") + numer + QChar(13) +
           QStringLiteral("Opis błędu: ") + blad.text();
}

} // namespace load
