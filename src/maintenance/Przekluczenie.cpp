#include "maintenance/Scalanie.h"

#include "core/BladBazy.h"
#include "core/Database.h"
#include "core/KopiujTabele.h"
#include "core/Liczniki.h"
#include "core/Schema.h"
#include "core/TablicaSerwera.h"
#include "dictionaries/OpisWiersza.h"

#include <QMap>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringBuilder>

#include <thread>

// The renaming of rows of this database whose keys rows coming in (a restore, a merge) hold.
namespace maintenance
{

namespace
{

QString bladZapytania(const QSqlQuery &q)
{
    return core::opisBledu(q.lastError(), QStringLiteral("Nieznany błąd bazy danych."));
}

// The other indexed columns of `tabela` set to their own values, as ", Data=TS_Zgloszenia.Data":
// a PostgreSQL server takes an index whose columns an UPDATE does not name for one the new
// version leaves unchanged, and before it splits a full page of it looks for old versions to
// clear; the renaming's old versions stay until its commit, so every such look (a visit to the
// table's pages) is lost: the renaming's writes took a third to two thirds longer. Named, the
// index takes the new version as an added row does. The names come from the schema; a column
// a database of an older version lacks is left out. The table's columns are read once: asked a
// column at a time (the server's list of tables, then the table's columns, for each), they cost
// a renaming of 10,000 rows on a server 13 to 22 ms, where the restore with nothing to rename
// takes about 500.
QString samePrzezSiebie(QSqlDatabase db, const QString &tabela)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table name comes from the schema.
    const QSqlRecord jest = q.exec(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(tabela))
                                ? q.record()
                                : QSqlRecord();
    QStringList kolumny;
    for (const core::IndexDef &i : core::schemaIndexes()) {
        if (i.table.compare(tabela, Qt::CaseInsensitive) != 0)
            continue;
        for (const QString &k : i.columns) {
            if (k.compare(QLatin1String("IDUni"), Qt::CaseInsensitive) != 0 &&
                !kolumny.contains(k, Qt::CaseInsensitive) && jest.contains(k))
                kolumny << k;
        }
    }
    QString sql;
    for (const QString &k : std::as_const(kolumny))
        sql += QStringLiteral(", %1=%2.%1").arg(k, tabela);
    return sql;
}

// The new keys of renamed rows of one table written a batch at a time: on a PostgreSQL server
// one statement a batch, its IDs and keys as two bound arrays (a JSON value of the pairs cost
// the server a third more), since a round trip a row cost more than the rest of the renaming;
// elsewhere one statement prepared once and run a row (a database file waits for no round
// trip). The rows are held
// already: the restore and the merge held the rows of the incoming keys before their first write.
class NoweKlucze
{
public:
    NoweKlucze(QSqlDatabase db, const QString &tabela)
        : m_q(db), m_serwer(core::dialectOf(db) == core::Dialect::PostgreSQL)
    {
        m_q.setForwardOnly(true);
        // The table name comes from the schema.
        // A renamed row keeps its identity: its copies elsewhere follow it to the new key. The
        // IDs once more as an array: the server then finds the rows through their index, where
        // it would read the whole table to join them with rows it cannot count.
        m_sql = m_serwer ? QStringLiteral("UPDATE %1 SET IDUni=w.k%2 FROM "
                                          "unnest(CAST(? AS bigint[]), CAST(? AS text[])) AS "
                                          "w(id, k) WHERE %1.ID=w.id AND %1.ID = "
                                          "ANY(CAST(? AS bigint[]))")
                               .arg(tabela, samePrzezSiebie(db, tabela))
                         : QStringLiteral("UPDATE %1 SET IDUni=? WHERE ID=?").arg(tabela);
    }

    // The rows `ids` take the keys `klucze`; false with *blad.
    bool zapisz(const QList<qint64> &ids, const QStringList &klucze, QString *blad)
    {
        if (!m_gotowe && !m_q.prepare(m_sql)) {
            *blad = bladZapytania(m_q);
            return false;
        }
        m_gotowe = true;
        if (m_serwer) {
            // A row named twice keeps the later key, as two updates leave it; one statement
            // would take either.
            QHash<qint64, qsizetype> ostatni;
            for (qsizetype i = 0; i < ids.size(); ++i)
                ostatni.insert(ids.at(i), i);
            QString tablica = QStringLiteral("{");
            QString nowe = QStringLiteral("{");
            for (qsizetype i = 0; i < ids.size(); ++i) {
                if (ostatni.value(ids.at(i)) != i)
                    continue;
                if (tablica.size() > 1) {
                    tablica += QLatin1Char(',');
                    nowe += QLatin1Char(',');
                }
                tablica += QString::number(ids.at(i));
                core::elementTablicy(klucze.at(i), &nowe);
            }
            tablica += QLatin1Char('}');
            nowe += QLatin1Char('}');
            m_q.addBindValue(tablica);
            m_q.addBindValue(nowe);
            m_q.addBindValue(tablica);
            if (!m_q.exec()) {
                *blad = bladZapytania(m_q);
                return false;
            }
            return true;
        }
        for (qsizetype i = 0; i < ids.size(); ++i) {
            m_q.addBindValue(klucze.at(i));
            m_q.addBindValue(ids.at(i));
            if (!m_q.exec()) {
                *blad = bladZapytania(m_q);
                return false;
            }
        }
        return true;
    }

private:
    QSqlQuery m_q;
    QString m_sql;
    bool m_serwer = false;
    bool m_gotowe = false;
};

// The descriptions and lines of the renaming's batches made one batch at a time on a thread of
// their own, while the renaming goes on to write the next batch's keys: a server spends most of
// a renaming writing them, and the texts (which send no statement) took the program about
// 0.7 s of a renaming of 200,000 rows on a server (7 to 9 s), the server idle meanwhile. A
// batch is finished (zakoncz) before the reader reads the next, and its entries and lines go
// after the batch before's. Where no thread is to be had, or a text needs a row the reader did
// not read, this thread makes them.
class LinieWTle
{
public:
    LinieWTle(dictionaries::OpisyWierszy &opisywane, const QString &skad, QStringList *opisy,
              QList<NowyKlucz> *wpisy)
        : m_opisywane(opisywane), m_skad(skad), m_opisy(opisy), m_wpisy(wpisy)
    {
    }
    // A renaming given up: its texts are of no use.
    ~LinieWTle()
    {
        if (m_watek.joinable())
            m_watek.join();
    }
    LinieWTle(const LinieWTle &) = delete;
    LinieWTle &operator=(const LinieWTle &) = delete;

    // The rows `partia` of `tabela` took `klucze`: their rows and the incoming rows read now,
    // their texts made on the other thread. The batch before is finished.
    void zacznij(const QString &tabela, QList<const Zajety *> partia, QStringList klucze)
    {
        zakoncz();
        m_tabela = tabela;
        m_partia = std::move(partia);
        m_klucze = std::move(klucze);
        m_ids.clear();
        m_ids.reserve(2 * m_partia.size());
        for (const Zajety *z : std::as_const(m_partia))
            m_ids << z->wiersz;
        for (const Zajety *z : std::as_const(m_partia))
            m_ids << z->przyjety;
        m_opisywane.czytaj(m_tabela, m_ids);
        m_brak = false;
        try {
            m_watek = std::thread([this] { opisz(); });
        } catch (const std::system_error &) {
            opisz();
        }
    }

    // The batch begun, if any, with its entries and lines in.
    void zakoncz()
    {
        if (m_watek.joinable())
            m_watek.join();
        if (m_brak) {
            m_brak = false;
            wpisz(m_opisywane.opisz(m_tabela, m_ids));
        }
    }

private:
    void opisz()
    {
        const std::optional<QVector<dictionaries::OpisWartosci>> opisane =
            m_opisywane.opiszCzytane(m_tabela, m_ids);
        m_brak = !opisane;
        if (opisane)
            wpisz(*opisane);
    }

    void wpisz(const QVector<dictionaries::OpisWartosci> &opisane)
    {
        const qsizetype ile = m_partia.size();
        for (qsizetype i = 0; i < ile; ++i) {
            const QString &wiersz = opisane.at(i).co;
            const QString &przyjety = opisane.at(ile + i).co;
            const QString &stary = m_partia.at(i)->klucz;
            const QString &nowy = m_klucze.at(i);
            m_wpisy->append({{}, {}, m_tabela, stary, nowy, wiersz, przyjety});
            // Two lines: a booking's description alone may take half the screen. Built in
            // one piece: a renaming of 200,000 rows spent half a second on arg().
            *m_opisy << (wiersz % QLatin1String(": klucz ") % stary %
                         QLatin1String(" zmieniony na ") % nowy % QLatin1String("\r(klucz ") %
                         stary % QLatin1String(" ma teraz ") %
                         QStringView(przyjety).left(1).toString().toLower() %
                         QStringView(przyjety).mid(1) % QLatin1Char(' ') % m_skad %
                         QLatin1Char(')'));
        }
    }

    dictionaries::OpisyWierszy &m_opisywane;
    const QString m_skad;
    QStringList *const m_opisy;
    QList<NowyKlucz> *const m_wpisy;
    QString m_tabela;
    QList<const Zajety *> m_partia;
    QStringList m_klucze;
    QList<qint64> m_ids;
    bool m_brak = false;
    std::thread m_watek;
};

} // namespace

bool przekluczZajete(QSqlDatabase baza, const QList<Zajety> &zajete, const QString &skad,
                     QStringList *opisy, QList<NowyKlucz> *wpisy, QString *blad)
{
    if (zajete.isEmpty())
        return true;
    // A row here takes a key of this installation's letter, whatever letter it had: no
    // installation gives another office's.
    const QString litera = core::literaInstalacji(baza);
    QMap<QPair<QString, QString>, QList<const Zajety *>> grupy;
    for (const Zajety &z : zajete)
        grupy[{z.tabela, litera}].append(&z);
    // A large renaming comes after a restore's or a merge's progress stood at its end: it shows
    // its own, and the windows are served between its batches.
    PostepScalania postep;
    postep.status(QStringLiteral("Nowe klucze"));
    postep.ustaw(0);
    dictionaries::OpisyWierszy opisywane(baza);
    LinieWTle linie(opisywane, skad, opisy, wpisy);
    // Room for every renamed row's entry and line at once: grown as they filled, the entries
    // made so far were moved again at each growth, which took a renaming of 10,000 rows 16 to
    // 18 ms for its lines, against 9 to 11 ms.
    wpisy->reserve(wpisy->size() + zajete.size());
    opisy->reserve(opisy->size() + zajete.size());
    // A server's batches larger: each costs a round trip for its keys and one for its
    // descriptions, while a batch of this size is still written in a fraction of a second.
    const qsizetype naRaz = core::dialectOf(baza) == core::Dialect::PostgreSQL
                                ? 8 * SzukanieKluczy::kPartia
                                : SzukanieKluczy::kPartia;
    qsizetype zrobione = 0;
    for (auto it = grupy.cbegin(); it != grupy.cend(); ++it) {
        const QString &tabela = it.key().first;
        QList<qint64> ids;
        for (const Zajety *z : it.value())
            ids << z->wiersz;
        // The keys of the whole group at once, as the giver gives a run of them: one look at
        // the numbers given however many rows.
        const QStringList nowe =
            core::kluczeZamiastObcych(baza, tabela, it.key().second, ids, blad);
        if (nowe.size() != ids.size())
            return false;
        NoweKlucze zapis(baza, tabela);
        for (qsizetype od = 0; od < ids.size(); od += naRaz) {
            // A batch: its rows take their keys (while the batch before is described), then
            // they are described beside the incoming rows that hold their old keys.
            QList<const Zajety *> partia = it.value().mid(od, naRaz);
            QStringList klucze = nowe.mid(od, partia.size());
            if (!zapis.zapisz(ids.mid(od, partia.size()), klucze, blad))
                return false;
            zrobione += partia.size();
            linie.zacznij(tabela, std::move(partia), std::move(klucze));
            postep.ustaw(core::progressPercent(zrobione, zajete.size()));
            postep.pracuj();
        }
    }
    linie.zakoncz();
    postep.status(QString());
    return true;
}

} // namespace maintenance
