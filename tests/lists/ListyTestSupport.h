#pragma once

// The small client fixture of the lists' tests: surnames beginning with A, Ą, L, l, Ł, Ż, Z, Ó,
// Q, "-", a digit, one with an apostrophe and one Null; towns with "%" and "_".

#include "core/Database.h"
#include "core/Schema.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtTest>

namespace listytest
{

inline QVariant nul()
{
    return QVariant(QMetaType(QMetaType::QString));
}

// Inserts a client; returns his ID.
inline int dodajKlienta(QSqlDatabase db, const QVariant &nazwisko, const QVariant &imie,
                        const QVariant &tel1 = nul(), const QVariant &tel2 = nul(),
                        const QVariant &miejscowosc = nul(), const QVariant &kategoria = nul(),
                        const QVariant &idUni = nul(), int staly = 0, const QVariant &kod = nul())
{
    return core::insertRow(db, QStringLiteral("TS_Klienci"),
                           {QStringLiteral("Nazwisko"), QStringLiteral("Imie"),
                            QStringLiteral("Telefon1"), QStringLiteral("Telefon2"),
                            QStringLiteral("Miejscowosc"), QStringLiteral("Kategoria"),
                            QStringLiteral("IDUni"), QStringLiteral("Staly"), QStringLiteral("Kod")},
                           {nazwisko, imie, tel1, tel2, miejscowosc, kategoria, idUni, staly, kod});
}

// The fixture; the names as the list shows them.
inline void dodajKlientow(QSqlDatabase db)
{
    dodajKlienta(db, "Adamski", "Jan", "+48111", nul(), "Kraków", "VIP");
    dodajKlienta(db, "Ąbecka", "Anna", nul(), "+48222", "Łódź");
    dodajKlienta(db, "Lis", "Piotr", "+48333", "+48999", "Warszawa", "stały");
    dodajKlienta(db, "Łukaszewski", "Łukasz", "", "+48444", "Gdańsk 100%");
    dodajKlienta(db, "Żak", "Zofia", "+48555", nul(), "Gdańsk 1005", "VIP");
    dodajKlienta(db, "Óbuch", "Ola", "+48666", nul(), "Nowe_Miasto");
    dodajKlienta(db, "-Nieznany", nul(), nul(), nul(), "NoweXMiasto");
    dodajKlienta(db, "1Firma", "Sp", "+48777");
    dodajKlienta(db, "O'Brien", "Sean", "+48888", nul(), "O'Neill");
    dodajKlienta(db, "lisowski", "adam", "+48123");
    dodajKlienta(db, "Zieliński", "Zenon", "+48124");
    dodajKlienta(db, "Quinn", "Paul", "+48125");
    dodajKlienta(db, nul(), "Bez");
}

// Another desk on the same database file: a connection of its own runs the statement and is
// closed again, as a second program on the office's file would.
inline bool naInnymStanowisku(const QString &sql, const QVariantList &wartosci = {})
{
    const QString nazwa = QStringLiteral("inne_stanowisko");
    bool ok = core::openDatabaseFile(nazwa, core::ConBaza().databaseName(), core::hasloBazy(),
                                     false, false);
    if (ok) {
        QSqlQuery q(QSqlDatabase::database(nazwa, false));
        ok = q.prepare(sql);
        for (const QVariant &v : wartosci)
            q.addBindValue(v);
        ok = ok && q.exec() && q.numRowsAffected() > 0;
    }
    core::closeConnection(nazwa);
    return ok;
}

// The rows of a test of a dictionary row another desk changes under an open window: each engine
// ("serwer"), each change of `zmiany` (its place in the list, "zmiana"), an edited row and a
// new one ("poprawa").
inline void wierszeZmianSlownika(std::initializer_list<const char *> zmiany)
{
    QTest::addColumn<bool>("serwer");
    QTest::addColumn<int>("zmiana");
    QTest::addColumn<bool>("poprawa");
    for (const bool serwer : {false, true}) {
        int zmiana = 0;
        for (const char *opis : zmiany) {
            for (const bool poprawa : {false, true})
                QTest::addRow("%s, %s, %s", serwer ? "server" : "file", opis,
                              poprawa ? "edit" : "new")
                    << serwer << zmiana << poprawa;
            ++zmiana;
        }
    }
}

} // namespace listytest
