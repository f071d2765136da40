#include "dictionaries/Repricing.h"

#include "core/BladBazy.h"
#include "core/Database.h"
#include "core/Schema.h"
#include "dictionaries/KwotaObca.h"
#include "dictionaries/OpisWiersza.h"
#include "dictionaries/Slowniki.h"

#include <QLocale>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <optional>

namespace dictionaries
{

namespace
{

const KursKraju *wpis(const QVector<KursKraju> &tabela, int idKraju)
{
    for (const KursKraju &k : tabela)
        if (k.idKraju == idKraju)
            return &k;
    return nullptr;
}

bool czytaj(QSqlDatabase db, const QString &sql, const QVariantList &values,
            const std::function<void(const QSqlQuery &)> &wiersz, QString *blad)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        *blad = core::opisBledu(q.lastError());
        return false;
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        *blad = core::opisBledu(q.lastError());
        return false;
    }
    while (q.next())
        wiersz(q);
    return true;
}

} // namespace

double kursWaluty(const QVariant &waluta, const KursyWalut &kursy)
{
    const QString w = kodWaluty(waluta);
    if (w == QLatin1String("EU"))
        return kursy.EU;
    if (w == QLatin1String("GBP"))
        return kursy.GBP;
    if (w == QLatin1String("CHF"))
        return kursy.CHF;
    return 1;
}

double zaokraglijDoParzystej(double value)
{
    const double dol = std::floor(value);
    const double reszta = value - dol;
    if (reszta < 0.5)
        return dol;
    if (reszta > 0.5)
        return dol + 1;
    return std::fmod(dol, 2.0) == 0 ? dol : dol + 1;
}

QVariant przeliczKwote(const QVariant &zlote, double kurs)
{
    return kwotaPoKursie(zlote, kurs);
}

namespace
{

// The countries with their currency codes, by name.
bool czytajKraje(QSqlDatabase db, QVector<QSqlRecord> &kraje, QString *blad)
{
    return czytaj(
        db, QStringLiteral("SELECT ID, Waluta FROM TS_Kraj ORDER BY Kraj, ID"), {},
        [&](const QSqlQuery &q) { kraje.append(q.record()); }, blad);
}

QVector<KursKraju> tabelaKursow(const QVector<QSqlRecord> &kraje, const KursyWalut &kursy)
{
    QVector<KursKraju> tabela;
    for (const QSqlRecord &r : kraje) {
        const int id = r.value(0).toInt();
        tabela.append({id, kursWaluty(r.value(1), kursy)});
    }
    return tabela;
}

} // namespace

QVector<KursKraju> tabelaKursow(QSqlDatabase db, const KursyWalut &kursy, bool *ok)
{
    QVector<QSqlRecord> kraje;
    QString blad;
    const bool udane = czytajKraje(db, kraje, &blad);
    if (ok)
        *ok = udane;
    return tabelaKursow(kraje, kursy);
}

bool poprawnyKurs(double kurs)
{
    return kursWMilionowych(kurs).has_value();
}

namespace
{

// What is said of the first of the three rates that cannot be used; empty when all can.
QString zlyKurs(const KursyWalut &k)
{
    for (const double kurs : {k.EU, k.GBP, k.CHF})
        if (!poprawnyKurs(kurs))
            return komunikatKursu(kurs);
    return QString();
}

} // namespace

QString komunikatKursu(double kurs, const QString &pole)
{
    QString powod;
    if (!std::isfinite(kurs) || kurs <= 0)
        powod = QStringLiteral("musi być większy od zera");
    else if (kurs > kNajwiekszyKurs)
        powod = QStringLiteral("może wynosić najwyżej %1")
                    .arg(QString::number(kNajwiekszyKurs, 'f', 0));
    else
        powod = QStringLiteral("może mieć najwyżej 6 miejsc po przecinku");
    if (pole.isEmpty())
        return QStringLiteral("Kurs waluty ") + powod + QLatin1Char('.');
    return pole + QLatin1Char(' ') + powod + QStringLiteral(" - Popraw!");
}

bool czytajDoPrzeliczenia(QSqlDatabase db, const QDate &dzis, OdczytPrzeliczenia *odczyt,
                          QString *blad)
{
    *odczyt = {};
    odczyt->data = dzis.toString(QStringLiteral("yyyy-MM-dd"));
    if (!czytajKraje(db, odczyt->kraje, blad))
        return false;
    if (!czytaj(
            db, QStringLiteral("SELECT ID, IDP, Cena, CenaP, CenaN, CenaZ FROM TS_Region"), {},
            [&](const QSqlQuery &q) {
                OdczytPrzeliczenia::Region r;
                r.id = q.value(0).toInt();
                r.idKraju = q.value(1).isNull() ? 0 : q.value(1).toInt();
                for (int i = 0; i < 4; ++i)
                    r.zlote[i] = q.value(2 + i);
                odczyt->regiony.append(r);
            },
            blad))
        return false;
    if (!czytaj(
            db, QStringLiteral("SELECT ID, Kraj1, Kraj2, Koszt FROM TS_Zgloszenia WHERE Data>=?"),
            {odczyt->data},
            [&](const QSqlQuery &q) {
                odczyt->zgloszenia.append({q.value(0).toInt(), q.value(1), q.value(2), q.value(3)});
            },
            blad))
        return false;
    if (!czytaj(
            db, QStringLiteral("SELECT ID FROM TS_Ustawienia ORDER BY ID"), {},
            [&](const QSqlQuery &q) {
                if (odczyt->idUstawien.isNull())
                    odczyt->idUstawien = q.value(0);
            },
            blad))
        return false;
    if (odczyt->idUstawien.isNull()) {
        *blad = QStringLiteral("Brak rekordu ustawień programu.");
        return false;
    }
    return true;
}

namespace
{

// How many times a booking or region another desk keeps changing is read again before the re-pricing
// gives up (and takes back all it wrote).
constexpr int kPowtorzenia = 20;

// Adds to a statement's condition that złoty column `kolumna` still holds `zlote` to the grosz.
void takaSamaKwota(const QString &kolumna, const QVariant &zlote, QString &sql,
                   QVariantList &wartosci)
{
    if (zlote.isNull()) {
        sql += QStringLiteral(" AND %1 IS NULL").arg(kolumna);
        return;
    }
    const double grosze = std::round(zlote.toDouble() * 100);
    sql += QStringLiteral(" AND %1>=? AND %1<=?").arg(kolumna);
    wartosci << (grosze - 0.5) / 100 << (grosze + 0.5) / 100;
}

// Whether the foreign amounts worked out can be stored; *blad names the row (co()) when not.
bool doZapisu(std::initializer_list<QVariant> kwoty, const std::function<QString()> &co,
              QString *blad)
{
    for (const QVariant &k : kwoty)
        if (!k.isNull() && !kwotaWZakresie(k.toDouble())) {
            *blad = kwotaPozaZakresem(co()) + QStringLiteral(" - Przerywam!");
            return false;
        }
    return true;
}

// Runs a change; *zapisane: whether it wrote a row.
bool wykonajZmiane(QSqlDatabase db, const QString &sql, const QVariantList &wartosci,
                   bool *zapisane, QString *blad)
{
    QSqlQuery z(db);
    if (!z.prepare(sql)) {
        *blad = core::opisBledu(z.lastError());
        return false;
    }
    for (const QVariant &v : wartosci)
        z.addBindValue(v);
    if (!z.exec()) {
        *blad = core::opisBledu(z.lastError());
        return false;
    }
    *zapisane = z.numRowsAffected() > 0;
    return true;
}

// Writes the booking's foreign amount where the row still holds what it was worked from: the
// same countries (Null counted as 0, as the currency rule counts it) and the same złoty amount
// to the grosz, the only part of it the amount depends on. *zapisane: whether a row was written.
bool zapiszKwote(QSqlDatabase db, const OdczytPrzeliczenia::Zgloszenie &g, const QString &data,
                 const QVariant &kwota, bool *zapisane, QString *blad)
{
    if (!doZapisu(
            {kwota},
            [&] {
                return QStringLiteral("Koszt zgłoszenia ") + nazwaZgloszenia(db, g.id) +
                       QStringLiteral(" w walucie obcej");
            },
            blad))
        return false;
    QString sql = QStringLiteral("UPDATE TS_Zgloszenia SET KosztEU=? WHERE ID=? AND Data>=? AND "
                                 "COALESCE(Kraj1, 0)=? AND COALESCE(Kraj2, 0)=?");
    QVariantList wartosci{kwota, g.id, data, g.kraj1.toInt(), g.kraj2.toInt()};
    takaSamaKwota(QStringLiteral("Koszt"), g.koszt, sql, wartosci);
    return wykonajZmiane(db, sql, wartosci, zapisane, blad);
}

const char *const kZloteRegionu[4] = {"Cena", "CenaP", "CenaN", "CenaZ"};

// Writes the region's foreign fares where the row still holds what they were worked from: the
// same country and the same złoty fares to the grosz. *zapisane: whether a row was written.
bool zapiszCenyRegionu(QSqlDatabase db, const OdczytPrzeliczenia::Region &r, double kurs,
                       bool *zapisane, QString *blad)
{
    QVariantList wartosci;
    for (const QVariant &zl : r.zlote)
        wartosci << przeliczKwote(zl, kurs);
    if (!doZapisu(
            {wartosci[0], wartosci[1], wartosci[2], wartosci[3]},
            [&] {
                return QStringLiteral("Cena regionu ") + nazwaRegionu(db, r.id) +
                       QStringLiteral(" w walucie obcej");
            },
            blad))
        return false;
    wartosci << r.id << r.idKraju;
    QString sql = QStringLiteral("UPDATE TS_Region SET CenaEU=?, CenaEUP=?, CenaEUN=?, CenaEUZ=? "
                                 "WHERE ID=? AND COALESCE(IDP, 0)=?");
    for (int i = 0; i < 4; ++i)
        takaSamaKwota(QLatin1String(kZloteRegionu[i]), r.zlote[i], sql, wartosci);
    return wykonajZmiane(db, sql, wartosci, zapisane, blad);
}

// Whether the rates can be taken: the first region whose foreign fare, or booking whose foreign
// cost, they put past what the columns hold, worded as the rate window says it, with the code of
// its rate in *waluta; empty when every one can be stored.
// Only the rates whose code `wazony` names are weighed (every rate where it is empty).
QString kursPonadZakres(QSqlDatabase db, const KursyWalut &kursy, const QVector<KursKraju> &tabela,
                        const OdczytPrzeliczenia &odczyt,
                        const QVector<OdczytPrzeliczenia::Zgloszenie> &zgloszenia, QString *waluta,
                        const std::function<bool(const QString &)> &wazony = {})
{
    const auto ponad = [](const QVariant &k) { return !k.isNull() && !kwotaWZakresie(k.toDouble()); };
    const auto odmowa = [&](const QString &kod, const QString &co, const QString &gdzie) {
        *waluta = kod;
        QLocale polski(QLocale::Polish, QLocale::Poland);
        return QStringLiteral("Kurs waluty ") + kod + QLatin1Char(' ') +
               polski.toString(kursWaluty(kod, kursy), 'f', QLocale::FloatingPointShortest) +
               QStringLiteral(" nie może zostać przyjęty: ") + kwotaPozaZakresem(co) +
               QStringLiteral(". Wpisz wyższy kurs albo ") + gdzie + QLatin1Char('.');
    };
    for (const OdczytPrzeliczenia::Region &r : odczyt.regiony) {
        const KursKraju *k = wpis(tabela, r.idKraju);
        if (!k)
            continue;
        QString kod;
        for (const QSqlRecord &kraj : odczyt.kraje)
            if (kraj.value(0).toInt() == r.idKraju)
                kod = kodWaluty(kraj.value(1));
        if (wazony && !wazony(kod))
            continue;
        for (const QVariant &zl : r.zlote) {
            if (!ponad(przeliczKwote(zl, k->kurs)))
                continue;
            return odmowa(kod,
                          QStringLiteral("cena regionu ") + nazwaRegionu(db, r.id) +
                              QStringLiteral(" w walucie obcej"),
                          QStringLiteral("popraw cenę w oknie regionów"));
        }
    }
    for (const OdczytPrzeliczenia::Zgloszenie &g : zgloszenia) {
        const KwotaZgloszenia k = kwotaZgloszenia(g.kraj1, g.kraj2, g.koszt, odczyt.kraje, kursy);
        if (k.waluta && (!wazony || wazony(*k.waluta)) && ponad(k.kwota))
            return odmowa(*k.waluta,
                          QStringLiteral("koszt zgłoszenia ") + nazwaZgloszenia(db, g.id) +
                              QStringLiteral(" w walucie obcej"),
                          QStringLiteral("popraw koszt w oknie zgłoszenia"));
    }
    return QString();
}

// Writes one row worked out from what was read. zapisz() writes it where it still holds that
// (*zapisane) or passes it by (*pominiety); where another desk changed it, czytajPonownie()
// reads it again (*jest: still there) and the row is worked out anew, up to kPowtorzenia times
// before the re-pricing ends with what ciagleZmieniany() says. *zapisanych counts the rows
// written; false on a failed statement or a row changed too often, the reason in *blad.
bool zapiszPoOdczycie(const std::function<bool(bool *pominiety, bool *zapisane)> &zapisz,
                      const std::function<bool(bool *jest)> &czytajPonownie,
                      const std::function<QString()> &ciagleZmieniany, int *zapisanych,
                      QString *blad)
{
    for (int proba = 0;; ++proba) {
        bool pominiety = false;
        bool zapisane = false;
        if (!zapisz(&pominiety, &zapisane))
            return false;
        if (pominiety)
            return true;
        if (zapisane) {
            ++*zapisanych;
            return true;
        }
        if (proba == kPowtorzenia) {
            *blad = ciagleZmieniany();
            return false;
        }
        bool jest = false;
        if (!czytajPonownie(&jest))
            return false;
        if (!jest)
            return true;
    }
}

} // namespace

std::optional<KursyWalut> kursyNaCzasZapisu(QSqlDatabase db, bool naWylacznosc, QString *blad)
{
    QString sql;
    switch (core::dialectOf(db)) {
    case core::Dialect::PostgreSQL:
        sql = QStringLiteral("SELECT EU, GBP, CHF FROM TS_Ustawienia ORDER BY ID") +
              (naWylacznosc ? QStringLiteral(" FOR UPDATE") : QStringLiteral(" FOR SHARE"));
        break;
    case core::Dialect::SqlServer:
        sql = QStringLiteral("SELECT EU, GBP, CHF FROM TS_Ustawienia WITH (") +
              (naWylacznosc ? QStringLiteral("UPDLOCK, ") : QString()) +
              QStringLiteral("ROWLOCK, HOLDLOCK) ORDER BY ID");
        break;
    case core::Dialect::SQLite:
        sql = QStringLiteral("SELECT EU, GBP, CHF FROM TS_Ustawienia ORDER BY ID");
        break;
    }
    std::optional<KursyWalut> kursy;
    // Every row read: a server that hands rows out in portions holds each as it goes.
    if (!czytaj(
            db, sql, {},
            [&kursy](const QSqlQuery &q) {
                if (!kursy)
                    kursy = KursyWalut{q.value(0).toDouble(), q.value(1).toDouble(),
                                       q.value(2).toDouble()};
            },
            blad))
        return std::nullopt;
    if (!kursy)
        *blad = QStringLiteral("Brak rekordu ustawień programu.");
    return kursy;
}

WynikPrzeliczenia zapiszPrzeliczenie(QSqlDatabase db, const KursyWalut &kursy,
                                     const OdczytPrzeliczenia &odczyt,
                                     const std::function<void(int)> &postep)
{
    WynikPrzeliczenia w;
    w.blad = zlyKurs(kursy);
    if (!w.blad.isEmpty())
        return w;
    const QVector<KursKraju> tabela = tabelaKursow(odczyt.kraje, kursy);

    core::Transaction tx(db);
    if (!tx.isActive()) {
        w.blad = core::opisBledu(db.lastError());
        return w;
    }
    // The rates held from here to the commit: a booking saved from now on waits and then works
    // its amount out at the new rates; one saved since the read worked it out at the old ones
    // and is re-costed with the others.
    if (!kursyNaCzasZapisu(db, true, &w.blad))
        return w;
    QVector<OdczytPrzeliczenia::Zgloszenie> zgloszenia = odczyt.zgloszenia;
    {
        QSet<int> przeczytane;
        przeczytane.reserve(zgloszenia.size());
        for (const OdczytPrzeliczenia::Zgloszenie &g : std::as_const(zgloszenia))
            przeczytane.insert(g.id);
        if (!czytaj(
                db,
                QStringLiteral("SELECT ID, Kraj1, Kraj2, Koszt FROM TS_Zgloszenia WHERE Data>=?"),
                {odczyt.data},
                [&](const QSqlQuery &q) {
                    if (!przeczytane.contains(q.value(0).toInt()))
                        zgloszenia.append(
                            {q.value(0).toInt(), q.value(1), q.value(2), q.value(3)});
                },
                &w.blad))
            return w;
    }

    // Written, and so held, in the one order of every write (the regions before the bookings,
    // each by ID), whatever order the server handed them out in: a desk saving meanwhile holds
    // its regions and its booking in that order too, and waits for the re-pricing, never the
    // two for each other.
    QVector<OdczytPrzeliczenia::Region> regiony = odczyt.regiony;
    const auto poId = [](const auto &a, const auto &b) { return a.id < b.id; };
    std::sort(regiony.begin(), regiony.end(), poId);
    std::sort(zgloszenia.begin(), zgloszenia.end(), poId);

    // Every row at the new rates first: a rate past what a row can take is refused before
    // anything is written.
    w.blad = kursPonadZakres(db, kursy, tabela, odczyt, zgloszenia, &w.kursOdrzucony);
    if (!w.blad.isEmpty())
        return w;

    for (OdczytPrzeliczenia::Region r : std::as_const(regiony)) {
        const bool ok = zapiszPoOdczycie(
            [&](bool *pominiety, bool *zapisane) {
                const KursKraju *k = wpis(tabela, r.idKraju);
                *pominiety = !k; // a region of no listed country keeps its fares
                return !k || zapiszCenyRegionu(db, r, k->kurs, zapisane, &w.blad);
            },
            [&](bool *jest) {
                return czytaj(
                    db,
                    QStringLiteral("SELECT IDP, Cena, CenaP, CenaN, CenaZ FROM TS_Region WHERE "
                                   "ID=?"),
                    {r.id},
                    [&](const QSqlQuery &q) {
                        *jest = true;
                        r.idKraju = q.value(0).isNull() ? 0 : q.value(0).toInt();
                        for (int i = 0; i < 4; ++i)
                            r.zlote[i] = q.value(1 + i);
                    },
                    &w.blad);
            },
            [&] {
                return QStringLiteral("Region ") + nazwaRegionu(db, r.id) +
                       QStringLiteral(" jest zmieniany na innym stanowisku - Przerywam!");
            },
            &w.regiony, &w.blad);
        if (!ok)
            return w;
    }

    const qsizetype n = zgloszenia.size();
    for (qsizetype j = 0; j < n; ++j) {
        OdczytPrzeliczenia::Zgloszenie g = zgloszenia.at(j);
        const bool ok = zapiszPoOdczycie(
            [&](bool *pominiety, bool *zapisane) {
                const KwotaZgloszenia k =
                    kwotaZgloszenia(g.kraj1, g.kraj2, g.koszt, odczyt.kraje, kursy);
                // A booking none of whose countries is listed keeps its amount.
                *pominiety = !k.waluta;
                return !k.waluta || zapiszKwote(db, g, odczyt.data, k.kwota, zapisane, &w.blad);
            },
            [&](bool *jest) {
                // Gone, or moved before today: left alone.
                return czytaj(
                    db,
                    QStringLiteral("SELECT Kraj1, Kraj2, Koszt FROM TS_Zgloszenia WHERE ID=? AND "
                                   "Data>=?"),
                    {g.id, odczyt.data},
                    [&](const QSqlQuery &q) {
                        *jest = true;
                        g.kraj1 = q.value(0);
                        g.kraj2 = q.value(1);
                        g.koszt = q.value(2);
                    },
                    &w.blad);
            },
            [&] {
                return QStringLiteral("Zgłoszenie ") + nazwaZgloszenia(db, g.id) +
                       QStringLiteral(" jest zmieniane na innym stanowisku - Przerywam!");
            },
            &w.zgloszenia, &w.blad);
        if (!ok)
            return w;
        if (postep)
            postep(int(zaokraglijDoParzystej(double(j + 1) * 100.0 / double(n))));
    }

    QSqlQuery s(db);
    if (!s.prepare(QStringLiteral("UPDATE TS_Ustawienia SET EU=?, GBP=?, CHF=? WHERE ID=?"))) {
        w.blad = core::opisBledu(s.lastError());
        return w;
    }
    s.addBindValue(kursy.EU);
    s.addBindValue(kursy.GBP);
    s.addBindValue(kursy.CHF);
    s.addBindValue(odczyt.idUstawien);
    if (!s.exec()) {
        w.blad = core::opisBledu(s.lastError());
        return w;
    }

    if (!tx.commit()) {
        w.blad = core::opisBledu(db.lastError());
        return w;
    }
    w.ok = true;
    return w;
}

WynikPrzeliczenia kursyDoZapisu(QSqlDatabase db, const KursyWalut &kursy, const KursyWalut &dotad,
                                const QDate &dzis)
{
    WynikPrzeliczenia w;
    const QStringList kody{QStringLiteral("EU"), QStringLiteral("GBP"), QStringLiteral("CHF")};
    QStringList zmienione;
    for (const QString &kod : kody)
        if (kursWaluty(kod, kursy) != kursWaluty(kod, dotad))
            zmienione << kod;
    if (zmienione.isEmpty()) {
        w.ok = true;
        return w;
    }
    OdczytPrzeliczenia odczyt;
    if (!czytajDoPrzeliczenia(db, dzis, &odczyt, &w.blad))
        return w;
    w.blad = kursPonadZakres(db, kursy, tabelaKursow(odczyt.kraje, kursy), odczyt,
                             odczyt.zgloszenia, &w.kursOdrzucony,
                             [&zmienione](const QString &kod) { return zmienione.contains(kod); });
    w.ok = w.blad.isEmpty();
    return w;
}

WynikPrzeliczenia Przelicz(QSqlDatabase db, const KursyWalut &kursy, const QDate &dzis,
                           const std::function<void(int)> &postep)
{
    WynikPrzeliczenia w;
    w.blad = zlyKurs(kursy);
    if (!w.blad.isEmpty())
        return w;
    OdczytPrzeliczenia odczyt;
    if (!czytajDoPrzeliczenia(db, dzis, &odczyt, &w.blad))
        return w;
    return zapiszPrzeliczenie(db, kursy, odczyt, postep);
}

} // namespace dictionaries
