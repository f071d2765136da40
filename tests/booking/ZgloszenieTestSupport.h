#pragma once

// The booking window's world: a database with the first-run defaults (Poland is country 1 with
// the region "Cała Polska", letter A) and three priced regions, Małopolska at home, Bawaria in
// Niemcy (currency "eu") and Londyn in Anglia (GBP); a client living in Kraków; the countries
// and the settings in memory; the map over the shipped gazetteer loaded on request.

#include "../lists/ListyTestSupport.h"
#include "../map/MapaFormTestSupport.h"

#include "booking/BookingState.h"
#include "booking/ZgloszenieForm.h"
#include "core/Clock.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Schema.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Slowniki.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>

namespace zgltest
{

using listytest::nul;

inline QVariant wartosc(const QString &sql, const QVariantList &v = {})
{
    QSqlQuery q(core::ConBaza());
    q.prepare(sql);
    for (const QVariant &x : v)
        q.addBindValue(x);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

inline bool wykonaj(const QString &sql, const QVariantList &v = {})
{
    QSqlQuery q(core::ConBaza());
    q.prepare(sql);
    for (const QVariant &x : v)
        q.addBindValue(x);
    return q.exec();
}

inline int liczbaZgloszen()
{
    return wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia")).toInt();
}

// Inserts a country with one priced region; returns the region's ID.
inline int dodajRegion(int kraj, const QString &region, const QList<double> &ceny)
{
    return core::insertRow(core::ConBaza(), QStringLiteral("TS_Region"),
                           {QStringLiteral("IDP"), QStringLiteral("Region"), QStringLiteral("Cena"),
                            QStringLiteral("CenaP"), QStringLiteral("CenaN"),
                            QStringLiteral("CenaZ"), QStringLiteral("CenaEU"),
                            QStringLiteral("CenaEUP"), QStringLiteral("CenaEUN"),
                            QStringLiteral("CenaEUZ")},
                           {kraj, region, ceny[0], ceny[1], ceny[2], ceny[3], ceny[4], ceny[5],
                            ceny[6], ceny[7]});
}

inline const QString kDzis = QStringLiteral("2027-01-15");

class Okno
{
public:
    // On the database file, or (serwer: the database's name) on the PostgreSQL test server.
    explicit Okno(bool zMapa = false, const QString &serwer = QString())
    {
        booking::resetBookingState();
        core::setClock([] { return QDateTime(QDate::fromString(kDzis, Qt::ISODate), QTime(9, 0)); });
        QVERIFY(serwer.isEmpty() ? f.env.openMainDatabase() : f.env.openServerDatabase(serwer));
        niemcy = core::insertRow(core::ConBaza(), QStringLiteral("TS_Kraj"),
                                 {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
                                 {QStringLiteral("Niemcy"), QStringLiteral("eu")});
        anglia = core::insertRow(core::ConBaza(), QStringLiteral("TS_Kraj"),
                                 {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
                                 {QStringLiteral("Anglia"), QStringLiteral("GBP")});
        malopolska = dodajRegion(1, QStringLiteral("Małopolska"), {100, 40, 10, 20, 25, 10, 3, 5});
        bawaria = dodajRegion(niemcy, QStringLiteral("Bawaria"), {200, 80, 30, 50, 50, 20, 8, 12});
        londyn = dodajRegion(anglia, QStringLiteral("Londyn"), {300, 90, 40, 60, 70, 25, 9, 14});
        klient = listytest::dodajKlienta(core::ConBaza(), "Kowalski", "Jan", "+48600100200",
                                         "+48500500500", "Kraków", nul(), "1A", 0, "31-001");
        QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Klienci SET IDK=1, IDR=?, Ulica='Floriańska', "
                                       "Dom='5', NrM='2' WHERE ID=?"),
                        {malopolska, klient}));
        przeladuj();
        if (zMapa)
            QVERIFY(f.load());
        mainwindow::mainState().MapaAktywna = zMapa;
        f.env.host().messages.clear();
    }
    ~Okno()
    {
        delete okno.data();
        core::setClock({});
        booking::resetBookingState();
    }

    // The settings and the countries read again after a change in the database.
    void przeladuj()
    {
        QVERIFY(mainwindow::wczytajUstawienia());
        QVERIFY(mainwindow::wczytajKraje());
    }

    ScriptedDialogHost &host() { return f.env.host(); }

    // The window loaded and shown as the first tab's commands do, after its first activation.
    booking::ZgloszenieForm *otworz(int idZgloszenia = 0)
    {
        core::CoreState &s = core::state();
        s.IDKraj = 0;
        s.IDRegion = 0;
        if (idZgloszenia == 0)
            s.WyboryList[2] = -1;
        okno = booking::zaladujZgloszenieForm(klient, idZgloszenia);
        if (!okno)
            return nullptr;
        if (idZgloszenia > 0) {
            s.WyboryList[4] = wartosc(QStringLiteral("SELECT Rejon1 FROM TS_Zgloszenia WHERE ID=?"),
                                      {idZgloszenia}).toInt();
            s.WyboryList[5] = wartosc(QStringLiteral("SELECT Rejon2 FROM TS_Zgloszenia WHERE ID=?"),
                                      {idZgloszenia}).toInt();
            s.WyboryList[6] = wartosc(QStringLiteral("SELECT Zaplata FROM TS_Zgloszenia WHERE ID=?"),
                                      {idZgloszenia}).toInt();
            s.WyboryList[7] = wartosc(QStringLiteral("SELECT TempKraj FROM TS_Zgloszenia WHERE ID=?"),
                                      {idZgloszenia}).toInt();
        }
        s.TrybOkna = idZgloszenia == 0 ? QStringLiteral("NowyWyjazd") : QStringLiteral("PoprawWyjazd");
        QObject::connect(okno, &core::OknoEdycyjne::zamknieto, okno,
                         [this](const QString &t) { zamkniecia << t; });
        okno->show();
        QTest::qWait(1);
        return okno;
    }

    // Chooses a country and a region on a side as the operator does.
    void wybierz(int strona, const QString &kraj, const QString &region)
    {
        QComboBox *k = strona == 1 ? okno->XPCombo1 : okno->XPCombo3;
        QComboBox *r = strona == 1 ? okno->XPCombo4 : okno->XPCombo5;
        k->setCurrentIndex(k->findText(kraj));
        okno->Kraj_Click(strona);
        r->setCurrentIndex(r->findText(region));
        okno->Region_Click(strona);
    }

    void rodzaj(int indeks)
    {
        okno->XPCombo2->setCurrentIndex(indeks);
        okno->XPCombo2_Click();
    }

    // A complete booking of persons from Kraków (Małopolska) to München (Bawaria), without map.
    void wypelnijOsoby(int ilosc = 2)
    {
        okno->XPText2->setText(QStringLiteral("2027-02-01"));
        rodzaj(0);
        okno->XPText1->setText(QString::number(ilosc));
        wybierz(1, QStringLiteral("Poland"), QStringLiteral("Małopolska"));
        okno->XPText4->setText(QStringLiteral("Kraków"));
        wybierz(2, QStringLiteral("Niemcy"), QStringLiteral("Bawaria"));
        okno->XPText8->setText(QStringLiteral("München"));
    }

    QVariant kolumna(const QString &nazwa, int id)
    {
        return wartosc(QStringLiteral("SELECT %1 FROM TS_Zgloszenia WHERE ID=?")
                           .arg(core::ident(nazwa)),
                       {id});
    }
    int ostatnie() { return wartosc(QStringLiteral("SELECT MAX(ID) FROM TS_Zgloszenia")).toInt(); }

    MapaFixture f{true};
    int niemcy = 0, anglia = 0, malopolska = 0, bawaria = 0, londyn = 0, klient = 0;
    QPointer<booking::ZgloszenieForm> okno;
    QStringList zamkniecia;
};

} // namespace zgltest
