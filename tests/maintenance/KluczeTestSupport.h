#pragma once

// What the tests of keys share: the keys of a database and of a file, new clients and bookings
// saved as the windows save them, an archive restored and a package merged as the settings
// window does, and a table's rows as the ledger of keys compares them.

#include "PlikiTestSupport.h"
#include "UstawieniaTestSupport.h"

#include "booking/KlientZapis.h"
#include "booking/ZapisZgloszenia.h"
#include "core/Liczniki.h"
#include "maintenance/MaintenanceState.h"
#include "maintenance/Odzyskaj.h"
#include "maintenance/Paczki.h"
#include "maintenance/PlikBazy.h"

#include <QSqlRecord>

#include <QSet>

#include <functional>
#include <memory>

namespace kluczetest
{

using namespace archivetest;
using namespace plikitest;
using namespace maintenance;

inline const QString kObcy = QStringLiteral("test_obcy");

// The keys IDUni of the bookings of a file of the test's own.
inline QSet<QString> kluczePliku(const QString &path)
{
    QSet<QString> out;
    {
        QSqlDatabase db = openOwn(kObcy, path);
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT IDUni FROM TS_Zgloszenia")))
            while (q.next())
                out.insert(q.value(0).toString());
    }
    core::closeConnection(kObcy);
    return out;
}

// The keys of a table of the main database under a condition (the test's own constants).
inline QSet<QString> kluczeTabeli(const QString &table,
                                  const QString &warunek = QStringLiteral("1=1"))
{
    QSet<QString> out;
    QSqlQuery q(core::ConBaza());
    if (q.exec(QStringLiteral("SELECT IDUni FROM %1 WHERE %2").arg(table, warunek)))
        while (q.next())
            out.insert(q.value(0).toString());
    return out;
}

inline QSet<QString> kluczeBazy(const QString &warunek = QStringLiteral("1=1"))
{
    return kluczeTabeli(QStringLiteral("TS_Zgloszenia"), warunek);
}

inline WynikScalenia scal(const QString &path)
{
    return mergePackage(path, kObcy);
}

// The archive at `path` restored into the main database as the settings window restores it;
// `wiersz` called before each row it writes.
inline WynikOdzyskania odzyskaj(const QString &path,
                                const std::function<void(const QVariant &)> &wiersz = {})
{
    const WynikSprawdzenia s = otworzPlikZewnetrzny(kObcy, path, wymaganiaArchiwum());
    if (!s.ok) {
        qWarning("archive refused: %s", qPrintable(s.blad));
        return {};
    }
    const WynikOdzyskania w =
        odzyskajArchiwum(QSqlDatabase::database(kObcy, false), core::ConBaza(), wiersz);
    zamknijPlikZewnetrzny(kObcy);
    return w;
}

// Rows that keep their keys brought into the main database: an archive restored or a package
// merged; the reason when it failed.
inline QString przyjmij(const QString &path, bool paczka)
{
    if (paczka) {
        // As another office that had the rows sends them back: a package bearing the main
        // database's own letter is refused.
        if (!changeFile(path, {QStringLiteral("UPDATE TS_Ustawienia SET IDUni='C'")}, kObcy))
            return QStringLiteral("package not re-lettered");
        const WynikScalenia w = scal(path);
        return w.ok ? QString() : QStringLiteral("merge: ") + w.blad;
    }
    const WynikOdzyskania w = odzyskaj(path);
    return w.ok ? QString() : QStringLiteral("restore: ") + w.blad;
}

inline QString litera()
{
    return core::literaInstalacji(core::ConBaza());
}

// New bookings of the open installation, saved as the booking window saves them; *blad gets the
// save's failure.
inline QVector<int> noweZgloszenia(int liczba, const QString &data, int klient = 1,
                                   core::BladBazy *blad = nullptr)
{
    booking::ZapisWierszy z;
    z.idKlienta = klient;
    z.liczba = liczba;
    z.kolumny = {{QStringLiteral("Data"), data},
                 {QStringLiteral("Ilosc"), 1},
                 {QStringLiteral("Miejscowosc2"), QStringLiteral("Kraków")}};
    z.literaBazy = litera();
    z.dzis = QStringLiteral("2031-05-04");
    QVector<int> ids;
    const core::BladBazy b = booking::zapiszZgloszenia(core::ConBaza(), z, &ids);
    if (blad)
        *blad = b;
    else if (!b.ok)
        qWarning("save: %s", qPrintable(b.opis));
    return ids;
}

inline booking::PolaKlienta polaKlienta(const QString &nazwisko)
{
    booking::PolaKlienta p;
    p.nazwisko = nazwisko;
    p.miejscowosc = QStringLiteral("Kraków");
    p.region = QStringLiteral("Małopolska");
    p.telefon1 = QStringLiteral("+48600700800");
    p.status = QStringLiteral("Neutralny");
    return p;
}

// A client saved by the client card of the open installation: a new one (id 0) or the client
// `id`; his ID, or 0 with *blad.
inline int zapiszKlienta(const QString &nazwisko, int id = 0, core::BladBazy *blad = nullptr)
{
    const core::BladBazy b =
        booking::zapiszKlienta(core::ConBaza(), polaKlienta(nazwisko), false, 1, 1, litera(), id);
    if (blad)
        *blad = b;
    else if (!b.ok)
        qWarning("client: %s", qPrintable(b.opis));
    return b.ok ? id : 0;
}

// The key of the booking `id` of the main database.
inline QString kluczZgloszenia(int id)
{
    return value(QStringLiteral("SELECT IDUni FROM TS_Zgloszenia WHERE ID=?"), {id}).toString();
}

// The keys (or the values of another column, the identities) of a table of the main database
// that more than one row holds.
inline QStringList powtorzone(const QString &table,
                              const QString &kolumna = QStringLiteral("IDUni"))
{
    QStringList out;
    QSqlQuery q(core::ConBaza());
    // The table and column names are the test's own constants.
    if (q.exec(QStringLiteral("SELECT %2 FROM %1 WHERE %2 IS NOT NULL AND %2<>'' GROUP BY %2 "
                              "HAVING COUNT(*)>1")
                   .arg(table, kolumna)))
        while (q.next())
            out << q.value(0).toString();
    return out;
}

// The number a key of the letter was made from; -1 for another key.
inline qint64 numer(const QString &klucz, const QString &l)
{
    bool ok = false;
    const qint64 n = klucz.endsWith(l) ? klucz.chopped(l.size()).toLongLong(&ok) : -1;
    return ok ? n : -1;
}

// A row of clients or bookings as the invariant compares it: its tag (the surname of a client,
// the remarks of a booking: written once, when the row is made) and everything it holds but
// its IDs and the mark a new booking leaves on its client, a booking with its client's tag.
struct Stan {
    QMap<QString, QString> tag;
    QMap<QString, QString> tresc;
};

inline Stan stanTabeli(QSqlDatabase db, const QString &table)
{
    Stan s;
    const bool zgloszenia = table == QLatin1String("TS_Zgloszenia");
    QSqlQuery q(db);
    // The table names are the test's own constants.
    q.exec(zgloszenia ? QStringLiteral("SELECT z.*, k.Nazwisko AS klient FROM TS_Zgloszenia z "
                                       "LEFT JOIN TS_Klienci k ON k.ID=z.IDP")
                      : QStringLiteral("SELECT * FROM TS_Klienci"));
    while (q.next()) {
        const QSqlRecord r = q.record();
        QStringList czesci;
        for (int i = 0; i < r.count(); ++i) {
            const QString n = r.fieldName(i).toLower();
            // A new booking marks its client (any client) with the day and order of it.
            if (!QStringList{"id", "idp", "idtemp", "datalp", "nrlp"}.contains(n))
                czesci << n + QLatin1Char('=') + text(q.value(i));
        }
        const QString klucz = q.value(QStringLiteral("IDUni")).toString();
        s.tag.insert(
            klucz,
            q.value(zgloszenia ? QStringLiteral("Uwagi") : QStringLiteral("Nazwisko")).toString());
        s.tresc.insert(klucz, czesci.join(QLatin1Char('|')));
    }
    return s;
}

// The desk whose program is in `dir` started on the server database `nazwa` as it stands.
inline bool uruchomNaSerwerze(ustawieniatest::Fixture &fx, const QString &nazwa, const QString &dir)
{
    core::closeConnection(core::kConBaza);
    QDir().mkpath(dir);
    core::CoreState &s = core::state();
    s.KatalogProgramu = dir;
    s.KatalogDanych = dir;
    s.TypBazy = 2;
    s.NazwaBazySQL = nazwa;
    core::OpenBaza(0);
    if (s.WynikOK != -1)
        return false;
    core::UpgradeBaza();
    core::UstawDomyslne();
    return fx.wczytaj();
}

// The file at `path` (a copy of a database file, an archive) taken as the main file of the open
// installation ("Importuj bazę"), as the operator picks it in the case's own folder.
inline bool wezJakoPlikGlowny(ustawieniatest::Fixture &fx, const QString &path)
{
    const QString cel = fx.env.path(QStringLiteral("inny/Kolvera.db"));
    QDir().mkpath(QFileInfo(cel).path());
    QFile::remove(cel);
    if (!QFile::copy(path, cel))
        return false;
    fx.host().fileAnswers.enqueue(cel);
    return ImportujBaze(nullptr) == WynikImportu::Zaimportowano && fx.wczytaj();
}

// A test case's own program folder and settings store, with the maintenance state as at a start;
// and their end: what the case left open closed.
inline std::unique_ptr<ustawieniatest::Fixture> poczatekPrzypadku()
{
    auto fx = std::make_unique<ustawieniatest::Fixture>();
    resetMaintenanceState();
    return fx;
}
inline void koniecPrzypadku(std::unique_ptr<ustawieniatest::Fixture> &fx)
{
    core::closeConnection(kObcy);
    core::state().postep = nullptr;
    resetMaintenanceState();
    fx.reset();
}

} // namespace kluczetest
