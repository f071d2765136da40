/*
 * Fills an already-open database with a fixed data set for the report tests. It adds one country,
 * six clients, three vehicles and a series of bookings with core::insertRow. It returns their IDs
 * in Dane, so the tests can compare report rows and double-click targets against known records.
 * The tables must already exist, and every call adds a fresh copy of the rows. nul and nulInt
 * supply typed null values, so the chosen columns are stored as SQL NULL.
 */
#pragma once

// The fixture of the reports' tests, the same on SQLite and PostgreSQL: clients with one shared
// name, Polish letters and an apostrophe in a category; bookings without a client, with client 0
// and with a dangling client; a parcel with a recipient; payments awaited; courier orders.

#include "core/Database.h"
#include "core/Schema.h"

#include <QMap>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace raportytest
{

// A null QVariant that still carries the string type, used for text columns that must hold NULL
// rather than an empty string.
inline QVariant nul()
{
    return QVariant(QMetaType(QMetaType::QString));
}
// The integer counterpart of nul, for columns such as IDP and IloscZ, where NULL must differ from
// 0.
inline QVariant nulInt()
{
    return QVariant(QMetaType(QMetaType::Int));
}

// QMap::keys() and values() come out in the same key order, so each column name lines up with its
// value. The fixture uses the result as the new row's ID.
inline int wstaw(QSqlDatabase db, const QString &tabela, const QVariantMap &wartosci)
{
    return core::insertRow(db, tabela, wartosci.keys(), wartosci.values());
}

// IDs of the inserted rows: k1 to k6 are the clients in insertion order, and v1 and v2 are the two
// vehicles with a registration. z maps fixture names such as "b1", "p2" or "c3" to booking IDs.
struct Dane {
    int kraj = 0;
    int k1 = 0, k2 = 0, k3 = 0, k4 = 0, k5 = 0, k6 = 0;
    int v1 = 0, v2 = 0;
    QMap<QString, int> z; // bookings by name
};

inline Dane dodajDane(QSqlDatabase db)
{
    Dane d;
    d.kraj = wstaw(db, "TS_Kraj", {{"Kraj", "Testland"}, {"Waluta", "EU"}});
    // Inserts one client from surname, first name, two phones and category. Any of these may be a
    // typed null.
    auto klient = [&](const QVariant &n, const QVariant &i, const QVariant &t1, const QVariant &t2,
                      const QVariant &kat) {
        return wstaw(db, "TS_Klienci",
                     {{"Nazwisko", n}, {"Imie", i}, {"Telefon1", t1}, {"Telefon2", t2},
                      {"Kategoria", kat}});
    };
    // k1 and k2 share the name "Nowak Jan" and differ only in phones and category. This is how the
    // tests tell grouping by client from grouping by name.
    d.k1 = klient("Nowak", "Jan", "+48111", nul(), "VIP");
    d.k2 = klient("Nowak", "Jan", "+48222", "+48999", "Klub 'A'");
    // k3 has no first phone, and k4 has no first name and a category made of the pattern
    // characters '?' and '#'. k5's category is an empty string, while k6's is NULL; only the empty
    // one appears among the categories.
    d.k3 = klient("Łata", "Ewa", nul(), "+48333", "VIP");
    d.k4 = klient("Lis", nul(), "+48444", nul(), "?#");
    d.k5 = klient("Żak", "Zofia", "+48555", nul(), "");
    d.k6 = klient("Mazur", "Adam", "+48666", nul(), nul());
    // v2's registration mixes a quote with '?' and '#'. The third vehicle has a NULL registration
    // and so stays out of the vehicle list.
    d.v1 = wstaw(db, "TS_Auta", {{"Rejestracja", "KR 1234"}, {"Grupa", "A"}, {"A", 1}});
    d.v2 = wstaw(db, "TS_Auta", {{"Rejestracja", "WA 'X' ?#"}, {"Grupa", nul()}, {"A", 0}});
    wstaw(db, "TS_Auta", {{"Rejestracja", nul()}, {"A", 1}});

    // Each booking copy gets Zaplata 0 unless the map sets it. Only p1 to p3 (Zaplata 3) are then
    // awaited transfers. Reusing a name would overwrite its ID in z.
    auto zgl = [&](const QString &nazwa, const QVariantMap &w) {
        QVariantMap v = w;
        if (!v.contains("Zaplata"))
            v.insert("Zaplata", 0);
        d.z.insert(nazwa, wstaw(db, "TS_Zgloszenia", v));
    };
    // Persons between 2024-03-01 and 2024-03-07.
    zgl("b1", {{"IDP", d.k1}, {"Co", "O"}, {"Ilosc", 2}, {"Data", "2024-03-02"},
               {"Kraj1", d.kraj}, {"Kod1", "30-001"}, {"Miejscowosc1", "Kraków"},
               {"NrM1", nul()}, {"Ulica1", "Długa"}, {"Dom1", "5"}, {"A1", d.v1}, {"A2", d.v1}});
    // b2 points at country 0 with an empty postal code, and b3 at a country 999 that does not
    // exist. Together with b1's full address, they show how the address column is assembled.
    zgl("b2", {{"IDP", d.k1}, {"Co", "O"}, {"Ilosc", 1}, {"Data", "2024-03-05"}, {"Kraj1", 0},
               {"Kod1", ""}, {"Miejscowosc1", "Wieś"}, {"A1", d.v2}, {"A2", 0}});
    zgl("b3", {{"IDP", d.k1}, {"Co", "O"}, {"Ilosc", 3}, {"Data", "2024-03-07"}, {"Kraj1", 999},
               {"Kod1", "00-100"}, {"NrM1", "2"}, {"A1", 0}, {"A2", d.v2}});
    // k2's only booking in the range, used to show that a double-click by name lands on k1.
    zgl("b4", {{"IDP", d.k2}, {"Co", "O"}, {"Ilosc", 1}, {"Data", "2024-03-03"}});
    // b5, b6 and b7 cover a NULL client, client 0 and a client ID with no row. b7 also puts v2 on
    // both legs.
    zgl("b5", {{"IDP", nulInt()}, {"Co", "O"}, {"Ilosc", 1}, {"Data", "2024-03-01"}});
    zgl("b6", {{"IDP", 0}, {"Co", "O"}, {"Ilosc", 1}, {"Data", "2024-03-04"}});
    zgl("b7", {{"IDP", 999}, {"Co", "O"}, {"Ilosc", 1}, {"Data", "2024-03-04"}, {"A1", d.v2},
               {"A2", d.v2}});
    // Parcels; the first carries a recipient of another name.
    zgl("b8", {{"IDP", d.k3}, {"Co", "P"}, {"Ilosc", 2}, {"IloscZ", 1}, {"Data", "2024-03-02"},
               {"Nazwisko", "Odbiorca"}, {"Telefon", "+48900"}});
    // The number of parcels returned is NULL here and 0 in b11. Both stay in the parcels report.
    zgl("b9", {{"IDP", d.k4}, {"Co", "P"}, {"Ilosc", 1}, {"IloscZ", nulInt()},
               {"Data", "2024-03-06"}});
    zgl("b11", {{"IDP", d.k6}, {"Co", "P"}, {"Ilosc", 1}, {"IloscZ", 0}, {"Data", "2024-03-03"},
                {"Telefon", "+48901"}});
    // Outside the range.
    zgl("b10", {{"IDP", d.k5}, {"Co", "O"}, {"Ilosc", 1}, {"Data", "2024-03-08"}});

    // Transfers awaited (Zaplata 3) and one paid.
    zgl("p1", {{"IDP", d.k1}, {"Co", "O"}, {"Data", "2024-04-02"}, {"Zaplata", 3},
               {"Koszt", 150.5}, {"A1", d.v1}, {"Uwagi", "przelew"}});
    // p2 has a NULL amount and no vehicle, so its register row ends in empty cells.
    zgl("p2", {{"IDP", d.k3}, {"Co", "O"}, {"Data", "2024-04-03"}, {"Zaplata", 3},
               {"Koszt", QVariant(QMetaType(QMetaType::Double))}, {"A1", 0}});
    // An awaited transfer whose client does not exist. Its name and phone come out empty.
    zgl("p3", {{"IDP", 999}, {"Co", "P"}, {"Data", "2024-04-05"}, {"Zaplata", 3},
               {"Koszt", 1234}, {"A1", d.v2}});
    // Zaplata 1 keeps p4 out of the register, and registering it reports nothing left to change.
    zgl("p4", {{"IDP", d.k2}, {"Co", "O"}, {"Data", "2024-04-04"}, {"Zaplata", 1},
               {"Koszt", 10}});

    // Courier orders.
    zgl("c1", {{"IDP", d.k1}, {"Co", "P"}, {"Data", "2024-05-01"}, {"NrZP", "AB-1"},
               {"DataZP", "2024-02-01"}, {"DzienZP", "2024-02-05"}, {"Nazwisko", "Odbiorca X"},
               {"Kod1", "30-001"}, {"Miejscowosc1", "Kraków"}, {"Ulica1", "Długa"},
               {"Dom1", "5"}, {"Kod2", "10115"}, {"Miejscowosc2", "Berlin"},
               {"Ulica2", "Haupt"}, {"Dom2", "1a"}});
    // The courier numbers hold an apostrophe, '%' and '_', so the number filter must treat them as
    // plain characters. c2 also has no order date.
    zgl("c2", {{"IDP", d.k2}, {"Co", "P"}, {"Data", "2024-05-01"}, {"NrZP", "O'Neil 100%"},
               {"DataZP", nul()}, {"DzienZP", "2024-02-10"}});
    // c3 has no recipient name, so the client's name fills the recipient frame.
    zgl("c3", {{"IDP", d.k3}, {"Co", "P"}, {"Data", "2024-05-01"}, {"NrZP", "xy_2"},
               {"DataZP", "2024-02-03"}, {"DzienZP", "2024-02-04"}, {"Nazwisko", nul()},
               {"Miejscowosc2", "Paryż"}});
    // AB-100 shares the prefix "AB-1", so a search for "ab-1" finds two orders.
    zgl("c4", {{"IDP", d.k3}, {"Co", "P"}, {"Data", "2024-05-01"}, {"NrZP", "AB-100"},
               {"DataZP", "2024-02-01"}, {"DzienZP", "2024-02-06"}});
    return d;
}

} // namespace raportytest
