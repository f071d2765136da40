#include "load/KomorkiKalendarza.h"

#include "core/BladBazy.h"
#include "core/CoreState.h"
#include "core/Schema.h"
#include "core/SqlCipherDriver.h"

#include <QLocale>
#include <QSqlQuery>

#include <cmath>

namespace load
{

namespace
{

const QChar kNowaLinia = QLatin1Char('\n');

// A whole number as the engine gives it is taken straight; only another type goes through the
// general conversion, which cost more than reading the value.
int liczba(const QVariant &v)
{
    if (v.typeId() == QMetaType::LongLong)
        return int(*static_cast<const qlonglong *>(v.constData()));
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

// A whole number as the engine compares a column with one: Null, a fraction or a text that is
// no number equal none.
std::optional<qint64> calkowita(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    if (v.typeId() == QMetaType::LongLong)
        return *static_cast<const qlonglong *>(v.constData());
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d != std::floor(d))
            return std::nullopt;
        return qint64(d);
    }
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

bool liczbowa(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// The engine's order of two values that are not Null: numbers by value before texts, texts by
// their characters.
int porownaj(const QVariant &a, const QVariant &b)
{
    const bool la = liczbowa(a);
    const bool lb = liczbowa(b);
    if (la && lb) {
        if (a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double) {
            const qint64 x = a.toLongLong();
            const qint64 y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (la != lb)
        return la ? -1 : 1;
    return a.toString().compare(b.toString());
}

// The engine's SUM, taken a value at a time: Nulls left out, a whole sum while every value is
// whole, Null without values.
struct SumaSql {
    bool jest = false;
    bool ulamkowa = false;
    qint64 calk = 0;
    double ulam = 0;

    void dodaj(const QVariant &v)
    {
        if (v.isNull())
            return;
        jest = true;
        if (!ulamkowa && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::QString) {
            calk += v.toLongLong();
            return;
        }
        if (!ulamkowa) {
            ulamkowa = true;
            ulam = double(calk);
        }
        ulam += v.toDouble();
    }

    QVariant wynik() const
    {
        if (!jest)
            return QVariant();
        return ulamkowa ? QVariant(ulam) : QVariant(calk);
    }
};

// The first row of `wiersze` that `wczesniej` puts first; nullptr when none passes `pasuje`.
template <typename Pasuje, typename Wczesniej>
const DniKalendarza::Wiersz *pierwszy(const QVector<DniKalendarza::Wiersz> &wiersze,
                                      Pasuje pasuje, Wczesniej wczesniej)
{
    const DniKalendarza::Wiersz *best = nullptr;
    for (const DniKalendarza::Wiersz &w : wiersze) {
        if (pasuje(w) && (!best || wczesniej(w, *best)))
            best = &w;
    }
    return best;
}

} // namespace

QStringList DniKalendarza::zapytaniaDni(bool kierowcy)
{
    // The engine decides the comparisons it made in each cell's statement: the direction and
    // the home country.
    // The places of the drivers view are read only for it: every column read is converted for
    // every row.
    const QString miejsca = kierowcy ? QStringLiteral(", Lp1, Lp2, Miejscowosc1, Miejscowosc2, "
                                                      "Kraj1, Kraj2, Lokalizacja1, Lokalizacja2")
                                     : QString();
    QStringList sql{QStringLiteral("SELECT Data, ID, CASE WHEN TempKraj=0 THEN 0 WHEN TempKraj=1 "
                                   "THEN 1 ELSE -1 END, Kraj1=1, A1, A2, Co, Ilosc, IloscDB, "
                                   "IloscZ%1 FROM TS_Zgloszenia WHERE Data>=? AND Data<=?")
                        .arg(miejsca)};
    if (kierowcy)
        sql << QStringLiteral("SELECT Data, IDK, IDA FROM TS_Auto_Kierowca WHERE Data>=? AND "
                              "Data<=? ORDER BY ID")
            << QStringLiteral("SELECT ID, Kraj FROM TS_Kraj");
    return sql;
}

std::optional<QSqlError> DniKalendarza::wczytaj(QSqlDatabase db, const QStringList &daty,
                                                bool kierowcy, int *zapytania)
{
    m_dni.clear();
    m_sumyPojazdow.clear();
    m_przydzialy.clear();
    m_kraje.clear();
    if (daty.isEmpty())
        return std::nullopt;
    for (const QString &d : daty)
        m_dni.insert(d, {});
    const QVariantList zakres{daty.first(), daty.last()};
    QSqlQuery q(db);
    q.setForwardOnly(true);
    auto wykonaj = [&](const QString &sql, const QVariantList &wartosci) {
        ++*zapytania;
        bool ok = q.prepare(sql);
        for (const QVariant &v : wartosci)
            q.addBindValue(v);
        return ok && q.exec();
    };

    const QStringList sql = zapytaniaDni(kierowcy);
    if (!wykonaj(sql.at(0), zakres))
        return q.lastError();
    // A row from its columns' values, each as the driver gives it.
    const auto wiersz = [&](const auto &wartosc) {
        const QVariant data = wartosc(0);
        if (data.isNull())
            return;
        const auto dzien = m_dni.find(data.toString());
        if (dzien == m_dni.end())
            return;
        Wiersz &w = dzien->emplace_back();
        w.id = wartosc(1).toLongLong();
        w.tempKraj = liczba(wartosc(2));
        w.zKraju = liczba(wartosc(3)) == 1;
        w.a1 = calkowita(wartosc(4));
        w.a2 = calkowita(wartosc(5));
        w.osoby = wartosc(6).toString() == QLatin1String("O");
        w.ilosc = wartosc(7);
        w.iloscDB = wartosc(8);
        w.iloscZ = wartosc(9);
        if (kierowcy) {
            w.lp1 = wartosc(10);
            w.lp2 = wartosc(11);
            w.miejscowosc1 = tekst(wartosc(12));
            w.miejscowosc2 = tekst(wartosc(13));
            w.kraj1 = liczba(wartosc(14));
            w.kraj2 = liczba(wartosc(15));
            w.lokalizacja1 = tekst(wartosc(16));
            w.lokalizacja2 = tekst(wartosc(17));
        }
    };
    if (core::dialectOf(db) == core::Dialect::SQLite) {
        // The columns used taken from the engine's row as it holds it: the driver's own row
        // converts every column, more than the calendar does with them on a small database.
        if (!core::forEachRow(q, [&wiersz](sqlite3_stmt *s) {
                wiersz([s](int c) { return core::columnValue(s, c); });
            }))
            return q.lastError();
    } else {
        while (q.next())
            wiersz([&q](int c) { return q.value(c); });
    }
    if (q.lastError().isValid())
        return q.lastError();
    if (!kierowcy)
        return std::nullopt;

    // Each driver's first assignment of a day, by ID.
    if (!wykonaj(sql.at(1), zakres))
        return q.lastError();
    while (q.next()) {
        const std::optional<qint64> kierowca = calkowita(q.value(1));
        if (!kierowca || q.value(0).isNull() || !m_dni.contains(q.value(0).toString()))
            continue;
        QHash<qint64, qint64> &dnia = m_przydzialy[q.value(0).toString()];
        if (!dnia.contains(*kierowca))
            dnia.insert(*kierowca, liczba(q.value(2)));
    }
    if (q.lastError().isValid())
        return q.lastError();

    if (!wykonaj(sql.at(2), {}))
        return q.lastError();
    while (q.next())
        m_kraje.insert(q.value(0).toLongLong(), tekst(q.value(1)));
    if (q.lastError().isValid())
        return q.lastError();
    return std::nullopt;
}

const QVector<DniKalendarza::Wiersz> &DniKalendarza::wiersze(const QString &data) const
{
    // A copy of the day's rows, iterated without const, would copy every row: the cells read
    // them in place.
    static const QVector<Wiersz> zadne;
    const auto it = m_dni.constFind(data);
    return it == m_dni.constEnd() ? zadne : it.value();
}

QString DniKalendarza::kraj(int n) const
{
    // As GetKraj: the shared IDKraj learns the country asked for.
    core::state().IDKraj = n;
    return n <= 0 ? QString() : m_kraje.value(n);
}

const DniKalendarza::SumyPojazdu &DniKalendarza::sumyPojazdu(const QString &data,
                                                             qint64 idAuta) const
{
    // A day's vehicles are summed in one pass over its rows, the first time one of its cells is
    // asked for, where each cell going through all the day's rows cost more than reading them.
    auto dzien = m_sumyPojazdow.find(data);
    if (dzien == m_sumyPojazdow.end()) {
        dzien = m_sumyPojazdow.insert(data, {});
        for (const Wiersz &w : wiersze(data)) {
            if (w.tempKraj < 0)
                continue;
            const auto dodaj = [&](qint64 id) {
                Kierunek &k = (*dzien)[id].kierunki[w.tempKraj];
                k.jest = true;
                if (w.osoby) {
                    k.osoby += liczba(w.ilosc);
                    k.ladunek += liczba(w.iloscDB) + liczba(w.iloscZ);
                } else {
                    // Luggage and animals always count here, whatever the settings say of
                    // parcel units.
                    k.ladunek += liczba(w.ilosc);
                    k.jednostkiP2P += liczba(w.iloscDB);
                }
            };
            // The bookings whose pick-up leg or drop-off leg is the vehicle, each once.
            if (w.a1)
                dodaj(*w.a1);
            if (w.a2 && w.a2 != w.a1)
                dodaj(*w.a2);
        }
    }
    static const SumyPojazdu zadne;
    const auto it = dzien->constFind(idAuta);
    return it == dzien->constEnd() ? zadne : it.value();
}

KomorkaKalendarza DniKalendarza::pojazd(qint64 idAuta, const QString &data, int p2p) const
{
    const Kierunek(&kierunki)[2] = sumyPojazdu(data, idAuta).kierunki;
    const Kierunek &wyjazd = kierunki[0];
    const Kierunek &powrot = kierunki[1];
    KomorkaKalendarza k;
    if (wyjazd.jest && !powrot.jest) {
        k.obrazek = mainwindow::Obrazek::Image30;
        k.wyrownanieObrazka = 1;
        k.tekst = tekstLiczb(wyjazd.osoby, wyjazd.ladunek + p2p * wyjazd.jednostkiP2P);
        k.wyrownanie = 7;
    } else if (powrot.jest && !wyjazd.jest) {
        k.obrazek = mainwindow::Obrazek::Image31;
        k.wyrownanieObrazka = 7;
        k.tekst = tekstLiczb(powrot.osoby, powrot.ladunek + p2p * powrot.jednostkiP2P);
        k.wyrownanie = 1;
    } else if (wyjazd.jest && powrot.jest) {
        k.obrazek = mainwindow::Obrazek::Image32;
        k.wyrownanieObrazka = 4;
    }
    return k;
}

KomorkaKalendarza DniKalendarza::kierowca(qint64 idKierowcy, const QString &data) const
{
    KomorkaKalendarza k;
    const qint64 auto_ = m_przydzialy.value(data).value(idKierowcy, 0);
    if (auto_ <= 0)
        return k;
    const QVector<Wiersz> &dnia = wiersze(data);

    // The last drop-off: stop numbers Null last, then the highest number, then the highest ID.
    const Wiersz *ostatni = pierwszy(
        dnia, [&](const Wiersz &w) { return w.zKraju && w.a2 == auto_; },
        [](const Wiersz &a, const Wiersz &b) {
            if (a.lp2.isNull() != b.lp2.isNull())
                return b.lp2.isNull();
            const int r = a.lp2.isNull() ? 0 : porownaj(a.lp2, b.lp2);
            return r != 0 ? r > 0 : a.id > b.id;
        });
    if (ostatni) {
        k.tekst = kraj(ostatni->kraj2) + kNowaLinia + ostatni->miejscowosc2;
        k.miejsce = ostatni->lokalizacja2;
        return k;
    }
    // Else the first pick-up, marked yellow: stop numbers Null first, then the lowest number,
    // then the lowest ID.
    const Wiersz *pierwszyOdbior = pierwszy(
        dnia, [&](const Wiersz &w) { return w.zKraju && w.a1 == auto_; },
        [](const Wiersz &a, const Wiersz &b) {
            if (a.lp1.isNull() != b.lp1.isNull())
                return a.lp1.isNull();
            const int r = a.lp1.isNull() ? 0 : porownaj(a.lp1, b.lp1);
            return r != 0 ? r < 0 : a.id < b.id;
        });
    if (pierwszyOdbior) {
        k.tekst = kraj(pierwszyOdbior->kraj1) + kNowaLinia + pierwszyOdbior->miejscowosc1;
        k.tlo = QColor(255, 255, 0);
        k.miejsce = pierwszyOdbior->lokalizacja1;
    }
    return k;
}

KomorkaKalendarza DniKalendarza::suma(const QString &data, int tempKraj) const
{
    SumaSql ilosc, iloscDB, iloscZ;
    for (const Wiersz &w : wiersze(data)) {
        if (w.tempKraj != tempKraj)
            continue;
        ilosc.dodaj(w.ilosc);
        iloscDB.dodaj(w.iloscDB);
        iloscZ.dodaj(w.iloscZ);
    }
    const int osoby = liczba(ilosc.wynik());
    const int bagaz = liczba(iloscDB.wynik()) + liczba(iloscZ.wynik());
    KomorkaKalendarza k;
    if (osoby + bagaz <= 0)
        return k;
    k.obrazek = tempKraj == 0 ? mainwindow::Obrazek::Image30 : mainwindow::Obrazek::Image31;
    k.wyrownanieObrazka = tempKraj == 0 ? 1 : 7;
    k.tekst = tekstLiczb(osoby, bagaz);
    k.wyrownanie = tempKraj == 0 ? 7 : 1;
    return k;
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
    return core::tekstBledu(core::bladZapytania(blad), naglowek);
}

} // namespace load
