// The one giver of new keys, on a file and on a server.
#include "core/Liczniki.h"
#include "core/LicznikiWewnatrz.h"

#include "core/Database.h"
#include "core/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>

namespace core
{

using namespace liczniki;

qint64 nadajNumeryKluczy(QSqlDatabase db, const QString &table, const QString &litera, int ile,
                         QString *blad, QList<qint64> *numery)
{
    const QString name = nazwaTabeli(table);
    if (!maKlucze(name) || ile < 1) {
        *blad = QStringLiteral("Tabela %1 nie dostaje kluczy z licznika pliku.").arg(table);
        return -1;
    }
    // The rule is the one below; only where the next number comes from differs.
    if (!jestSqlite(db))
        return numeryNaSerwerze(db, name, litera, ile, numery, blad);
    // Every path that brings rows keeping their keys raises the counter and the mark above
    // them, so the numbers above those are free: a save asks the index for its keys alone and
    // never reads every key, whatever the size of the office. Every key is read once where that
    // may not hold: without a mark (its first save here, a file kept by an older version of the
    // program, the mark lost), and where a key is found taken (put in by other means); the
    // numbers then go on above the highest, and the counter and the mark raised below spare the
    // next save the reading.
    const qint64 znak = znakKluczy(name, litera);
    std::optional<qint64> licznik;
    qint64 uzyty = numerLicznikow(db, name, &licznik);
    bool wszystkie = znak == 0;
    if (uzyty >= 0 && !wszystkie && std::max(uzyty, znak) <= kNajwyzszeId - ile) {
        const std::optional<bool> wolne =
            kluczeWolne(db, name, litera, std::max(uzyty, znak) + 1, ile);
        wszystkie = wolne && !*wolne;
        if (!wolne)
            uzyty = -1;
    }
    if (uzyty >= 0 && wszystkie) {
        const qint64 k = najwyzszyKlucz(db, name, litera);
        uzyty = k < 0 ? -1 : std::max(uzyty, k);
    }
    if (uzyty >= 0)
        uzyty = std::max(uzyty, znak);
    if (uzyty < 0) {
        *blad = QStringLiteral("Nie można odczytać numerów tabeli %1.").arg(name);
        return -1;
    }
    if (uzyty > kNajwyzszeId - ile) {
        *blad = brakNumeru(name, uzyty);
        return -1;
    }
    const qint64 ostatni = uzyty + ile;
    if (!ustawLicznik(db, name, ostatni, blad,
                      std::optional<std::optional<qint64>>(std::in_place, licznik)))
        return -1;
    // The counter now stands at the last number (it was at most `uzyty`), and the mark was read
    // above: the raise reads neither again.
    podniesZnakPoZatwierdzeniu(db, name, litera, ostatni, znak);
    if (numery) {
        numery->clear();
        for (qint64 n = uzyty + 1; n <= ostatni; ++n)
            *numery << n;
    }
    return uzyty + 1;
}

QString tozsamoscBazy(QSqlDatabase db, QString *blad)
{
    const auto czytaj = [&db, blad](QVariant *id) -> std::optional<QString> {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT ID, IdBazy FROM TS_Ustawienia WHERE ID IS NOT NULL "
                                   "ORDER BY ID"))) {
            *blad = bladZapytania(q);
            return std::nullopt;
        }
        if (!q.next()) {
            *blad = QStringLiteral("Baza danych nie ma wiersza ustawień.");
            return std::nullopt;
        }
        *id = q.value(0);
        return q.value(1).isNull() ? QString() : q.value(1).toString();
    };
    QVariant id;
    std::optional<QString> jest = czytaj(&id);
    if (!jest || !jest->isEmpty())
        return jest.value_or(QString());
    // Two desks making it at once: the first one written stands, and both read it back.
    QSqlQuery u(db);
    u.setForwardOnly(true);
    if (!u.prepare(QStringLiteral("UPDATE TS_Ustawienia SET IdBazy=? WHERE ID=? AND "
                                  "(IdBazy IS NULL OR IdBazy='')"))) {
        *blad = bladZapytania(u);
        return QString();
    }
    u.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
    u.addBindValue(id);
    if (!u.exec()) {
        *blad = bladZapytania(u);
        return QString();
    }
    jest = czytaj(&id);
    if (jest && jest->isEmpty())
        *blad = QStringLiteral("Nie można zapisać identyfikatora bazy danych.");
    return jest.value_or(QString());
}

QString znakNadania()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString kluczPoprawianego(QSqlDatabase db, const QString &table, const QString &litera, qint64 id,
                          QString *blad, QVariant *zrodlo)
{
    const QString name = nazwaTabeli(table);
    if (!maKlucze(name)) {
        *blad = QStringLiteral("Tabela %1 nie ma kluczy IDUni.").arg(table);
        return QString();
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table name comes from the schema.
    q.prepare(QStringLiteral("SELECT IDUni, ZrodloKlucza FROM %1 WHERE ID=?").arg(name));
    q.addBindValue(id);
    if (!q.exec()) {
        *blad = bladZapytania(q);
        return QString();
    }
    const bool jest = q.next();
    const QString klucz = jest ? q.value(0).toString() : QString();
    const QVariant byl = jest ? q.value(1) : QVariant();
    q.finish();
    // The row's identity stays whatever its key: made with the row, never by an edit (a row
    // from before the identity keeps none, its copies elsewhere having none either).
    if (zrodlo)
        *zrodlo = byl;
    if (kluczInstalacji(klucz, litera))
        return klucz;
    return kluczeZamiastObcych(db, name, litera, {id}, blad).value(0);
}

QStringList kluczeZamiastObcych(QSqlDatabase db, const QString &table, const QString &litera,
                                const QList<qint64> &ids, QString *blad)
{
    QStringList klucze;
    if (ids.isEmpty())
        return klucze;
    // Not the row's ID: a row added by a restore or a merge took its ID before the numbering was
    // raised above the keys that came in, or is a row of a file renumbered since, so its ID and
    // the letter may be a key given before.
    QList<qint64> numery;
    if (nadajNumeryKluczy(db, table, litera, int(ids.size()), blad, &numery) < 0)
        return klucze;
    klucze.reserve(ids.size());
    for (const qint64 n : std::as_const(numery))
        klucze << QString::number(n) + litera;
    return klucze;
}

qint64 numeryNowychWierszy(QSqlDatabase db, const QString &table, const QString &litera, int ile,
                           QString *blad)
{
    return jestSqlite(db) ? nadajNumeryKluczy(db, table, litera, ile, blad) : 0;
}

int dodajWierszZKluczem(QSqlDatabase db, const QString &table, QStringList columns,
                        QVariantList values, const QString &litera, QString *blad, qint64 numer)
{
    const QString name = nazwaTabeli(table);
    if (maKlucze(name)) {
        columns << QStringLiteral("ZrodloKlucza");
        values << znakNadania();
    }
    if (numer <= 0 && maKlucze(name) && dialectOf(db) == Dialect::PostgreSQL) {
        const int id = wierszPodNastepnymNumerem(db, name, columns, values, litera, blad);
        if (id >= 0)
            return id;
    }
    const qint64 n = numer > 0 ? numer : nadajNumeryKluczy(db, table, litera, 1, blad);
    if (n < 0)
        return 0;
    columns << QStringLiteral("IDUni");
    values << QString::number(n) + litera;
    // SQL Server gives an identity column no number of ours without a right the desk's login
    // may lack: the row takes the identity's next, and its key the giver's.
    const bool podNumerem = dialectOf(db) != Dialect::SqlServer;
    if (podNumerem) {
        columns << QStringLiteral("ID");
        values << n;
    }
    const int id = insertRow(db, nazwaTabeli(table), columns, values, blad);
    if (podNumerem && id > 0 && id != n) {
        *blad = QStringLiteral("Tabela %1: nowy wiersz nie dostał numeru %2.").arg(table).arg(n);
        return 0;
    }
    return id;
}

int dodajWierszZTozsamoscia(QSqlDatabase db, const QString &table, QStringList columns,
                            QVariantList values, QString *blad)
{
    if (maTozsamosc(table)) {
        columns << kKolumnaTozsamosci;
        values << znakNadania();
    }
    return insertRow(db, table, columns, values, blad);
}

bool nadajNoweKlucze(QSqlDatabase db, const QString &table, QStringList *zmiany, QString *blad)
{
    zmiany->clear();
    const QString tabela = nazwaTabeli(table);
    if (!maKlucze(tabela) || !jestSqlite(db) || !TableExists(db, tabela) ||
        !FieldExists(db, tabela, QStringLiteral("IDUni")))
        return true;
    Transaction tx(db);
    if (!tx.isActive()) {
        *blad = tx.error();
        return false;
    }
    const QString litera = literaInstalacji(db);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table name comes from the schema.
    if (!q.exec(QStringLiteral("SELECT ID, IDUni FROM %1 WHERE ID IS NOT NULL AND "
                               "IDUni IN (SELECT IDUni FROM %1 WHERE ID IS NOT NULL "
                               "AND IDUni<>'' GROUP BY IDUni HAVING COUNT(*)>1) "
                               "ORDER BY IDUni, ID")
                    .arg(tabela))) {
        *blad = bladZapytania(q);
        return false;
    }
    QList<QPair<qint64, QString>> nowsze;
    QString poprzedni;
    bool pierwszy = true;
    while (q.next()) {
        const QString klucz = q.value(1).toString();
        if (pierwszy || klucz != poprzedni)
            poprzedni = klucz;
        else
            nowsze.append({q.value(0).toLongLong(), klucz});
        pierwszy = false;
    }
    q.finish();
    if (nowsze.isEmpty())
        return true;
    qint64 numer = nadajNumeryKluczy(db, tabela, litera, int(nowsze.size()), blad);
    if (numer < 0)
        return false;
    QSqlQuery u(db);
    // Each row keeps its identity under its new key.
    u.prepare(QStringLiteral("UPDATE %1 SET IDUni=? WHERE ID=?").arg(tabela));
    QStringList opis;
    for (const auto &[id, stary] : std::as_const(nowsze)) {
        const QString nowy = QString::number(numer++) + litera;
        u.addBindValue(nowy);
        u.addBindValue(id);
        if (!u.exec()) {
            *blad = bladZapytania(u);
            return false;
        }
        opis << QStringLiteral("ID %1: %2 → %3").arg(id).arg(stary, nowy);
    }
    if (!tx.commit()) {
        *blad = tx.error();
        return false;
    }
    *zmiany = opis;
    return true;
}

} // namespace core
