#pragma once

// Shared fixture of the load tests: the main-window fixture with a main database, a day database
// file, and short ways to write bookings and settings.

#include "../mainwindow/MainWindowTestSupport.h"

#include "load/LoadState.h"
#include "mainwindow/MainState.h"

#include <QSqlError>

// One booking row; columns left at their defaults are Null.
struct Zgl {
    QString co = QStringLiteral("O");
    int ilosc = 1;
    int db = 0;
    int z = 0;
    QString data{};
    int tempKraj = 0;
    int a1 = 0;
    int a2 = 0;
    QVariant lp1{};
    QVariant lp2{};
    int kraj1 = 1;
    int kraj2 = 2;
    QString miejscowosc1{};
    QString miejscowosc2{};
    QString lokalizacja1{};
    QString lokalizacja2{};
    int przekaz = 0;
};

inline QVariant nullInt()
{
    return QVariant(QMetaType(QMetaType::Int));
}

inline int dodajZgl(QSqlDatabase db, const Zgl &z)
{
    QString blad;
    const int id = core::insertRow(
        db, QStringLiteral("TS_Zgloszenia"),
        {"Co", "Ilosc", "IloscDB", "IloscZ", "Data", "TempKraj", "A1", "A2", "Lp1", "Lp2",
         "Kraj1", "Kraj2", "Miejscowosc1", "Miejscowosc2", "Lokalizacja1", "Lokalizacja2",
         "Przekaz"},
        {z.co, z.ilosc, z.db, z.z, z.data, z.tempKraj, z.a1, z.a2,
         z.lp1.isValid() ? z.lp1 : nullInt(), z.lp2.isValid() ? z.lp2 : nullInt(), z.kraj1,
         z.kraj2, z.miejscowosc1, z.miejscowosc2, z.lokalizacja1, z.lokalizacja2, z.przekaz},
        &blad);
    if (id <= 0)
        qWarning("insert failed: %s", qPrintable(blad));
    return id;
}

class LoadFixture : public MainWindowFixture
{
public:
    LoadFixture() { load::resetLoadState(); }
    ~LoadFixture() { load::resetLoadState(); }

    bool otworz()
    {
        if (!env.openMainDatabase())
            return false;
        // The first-run notice of the defaults is not what the tests look at.
        env.host().messages.clear();
        return mainwindow::wczytajUstawienia();
    }

    // A day database file on ConDzien holding the bookings table.
    bool otworzDzien(const QString &plik = QStringLiteral("2025-03-10.db"))
    {
        return core::openDatabaseFile(core::kConDzien, env.path(plik), QString(), true) &&
               core::CreateSchema(core::ConDzien(), {QStringLiteral("TS_Zgloszenia")});
    }

    // Sets settings of the record and reloads the main window's copy.
    static bool ustaw(const QString &kolumna, const QVariant &wartosc)
    {
        return wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET %1=?").arg(kolumna), {wartosc}) &&
               mainwindow::wczytajUstawienia();
    }

    static mainwindow::Pojazd pojazd(int id, const QString &opis, std::optional<int> o,
                                     std::optional<int> p)
    {
        mainwindow::Pojazd v;
        v.id = id;
        v.opis = opis;
        v.etykieta = opis;
        v.miejsca = o;
        v.paczki = p;
        return v;
    }
};
