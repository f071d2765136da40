#include "dictionaries/Repricing.h"

#include "core/Database.h"
#include "dictionaries/KwotaObca.h"
#include "dictionaries/Slowniki.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace dictionaries
{

namespace
{

QVariant nullLiczba()
{
    return QVariant(QMetaType(QMetaType::Double));
}

struct Region {
    int id = 0;
    int idKraju = 0;
    QVariant zlote[4]; // Cena, CenaP, CenaN, CenaZ
};

struct Zgloszenie {
    int id = 0;
    QVariant kraj1;
    QVariant kraj2;
    QVariant koszt;
};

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
        *blad = q.lastError().text();
        return false;
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        *blad = q.lastError().text();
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
    if (zlote.isNull() || !zlote.isValid())
        return nullLiczba();
    return zaokraglijDoParzystej(zlote.toDouble() / kurs);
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
        tabela.append({id, kursWaluty(walutaRegionow(id, r.value(1)), kursy)});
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
    return std::isfinite(kurs) && kurs > 0;
}

QString komunikatKursuNiedodatniego()
{
    return QStringLiteral("Kurs waluty musi być większy od zera.");
}

WynikPrzeliczenia Przelicz(QSqlDatabase db, const KursyWalut &kursy, const QDate &dzis,
                           const std::function<void(int)> &postep)
{
    WynikPrzeliczenia w;
    if (!poprawnyKurs(kursy.EU) || !poprawnyKurs(kursy.GBP) || !poprawnyKurs(kursy.CHF)) {
        w.blad = komunikatKursuNiedodatniego();
        return w;
    }

    QVector<QSqlRecord> kraje;
    if (!czytajKraje(db, kraje, &w.blad))
        return w;
    const QVector<KursKraju> tabela = tabelaKursow(kraje, kursy);

    QVector<Region> regiony;
    if (!czytaj(
            db, QStringLiteral("SELECT ID, IDP, Cena, CenaP, CenaN, CenaZ FROM TS_Region"), {},
            [&](const QSqlQuery &q) {
                Region r;
                r.id = q.value(0).toInt();
                r.idKraju = q.value(1).isNull() ? 0 : q.value(1).toInt();
                for (int i = 0; i < 4; ++i)
                    r.zlote[i] = q.value(2 + i);
                regiony.append(r);
            },
            &w.blad))
        return w;

    const QString data = dzis.toString(QStringLiteral("yyyy-MM-dd"));
    QVector<Zgloszenie> zgloszenia;
    if (!czytaj(
            db, QStringLiteral("SELECT ID, Kraj1, Kraj2, Koszt FROM TS_Zgloszenia WHERE Data>=?"),
            {data},
            [&](const QSqlQuery &q) {
                zgloszenia.append({q.value(0).toInt(), q.value(1), q.value(2), q.value(3)});
            },
            &w.blad))
        return w;

    QVariant idUstawien;
    if (!czytaj(
            db, QStringLiteral("SELECT ID FROM TS_Ustawienia ORDER BY ID"), {},
            [&](const QSqlQuery &q) {
                if (idUstawien.isNull())
                    idUstawien = q.value(0);
            },
            &w.blad))
        return w;
    if (idUstawien.isNull()) {
        w.blad = QStringLiteral("Brak rekordu ustawień programu.");
        return w;
    }

    core::Transaction tx(db);
    if (!tx.isActive()) {
        w.blad = db.lastError().text();
        return w;
    }

    QSqlQuery u(db);
    if (!u.prepare(QStringLiteral(
            "UPDATE TS_Region SET CenaEU=?, CenaEUP=?, CenaEUN=?, CenaEUZ=? WHERE ID=?"))) {
        w.blad = u.lastError().text();
        return w;
    }
    for (const Region &r : regiony) {
        const KursKraju *k = wpis(tabela, r.idKraju);
        if (!k)
            continue; // a region of no listed country keeps its fares
        for (const QVariant &zl : r.zlote)
            u.addBindValue(przeliczKwote(zl, k->kurs));
        u.addBindValue(r.id);
        if (!u.exec()) {
            w.blad = u.lastError().text();
            return w;
        }
        ++w.regiony;
    }

    QSqlQuery z(db);
    if (!z.prepare(QStringLiteral("UPDATE TS_Zgloszenia SET KosztEU=? WHERE ID=?"))) {
        w.blad = z.lastError().text();
        return w;
    }
    const qsizetype n = zgloszenia.size();
    for (qsizetype j = 0; j < n; ++j) {
        const Zgloszenie &g = zgloszenia.at(j);
        // A booking none of whose countries is listed keeps its amount.
        if (const std::optional<QString> waluta = walutaZgloszenia(g.kraj1, g.kraj2, kraje)) {
            z.addBindValue(kwotaObca(g.koszt, *waluta, kursy));
            z.addBindValue(g.id);
            if (!z.exec()) {
                w.blad = z.lastError().text();
                return w;
            }
            ++w.zgloszenia;
        }
        if (postep)
            postep(int(zaokraglijDoParzystej(double(j + 1) * 100.0 / double(n))));
    }

    QSqlQuery s(db);
    if (!s.prepare(QStringLiteral("UPDATE TS_Ustawienia SET EU=?, GBP=?, CHF=? WHERE ID=?"))) {
        w.blad = s.lastError().text();
        return w;
    }
    s.addBindValue(kursy.EU);
    s.addBindValue(kursy.GBP);
    s.addBindValue(kursy.CHF);
    s.addBindValue(idUstawien);
    if (!s.exec()) {
        w.blad = s.lastError().text();
        return w;
    }

    if (!tx.commit()) {
        w.blad = db.lastError().text();
        return w;
    }
    w.ok = true;
    return w;
}

} // namespace dictionaries
