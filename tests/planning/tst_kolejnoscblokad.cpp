// Two desks on the PostgreSQL test server writing the same bookings at once, each through its
// real path: desk A in the program's own window and connections, desk B on a thread with its own
// connection. Each pair of writers races many rounds over the day's bookings, the route's stops
// and the list in the reverse order of the bookings' IDs; neither desk is ever refused as busy
// (a deadlock), and what the rounds leave is whole.

#include "PlanowanieTestSupport.h"

#include "booking/ZapisZgloszenia.h"
#include "core/BladBazy.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Defaults.h"
#include "core/Liczniki.h"
#include "core/ZapisListy.h"
#include "dictionaries/KwotaObca.h"
#include "dictionaries/Repricing.h"
#include "dictionaries/Slowniki.h"
#include "lists/DaneWyjazdu.h"
#include "lists/PoleceniaDane.h"
#include "maintenance/Archiwum.h"
#include "maintenance/Odzyskaj.h"
#include "maintenance/Paczki.h"
#include "maintenance/PlikZewnetrzny.h"
#include "maintenance/Reindeks.h"
#include "mainwindow/Ulubione.h"
#include "map/ZapisTrasy.h"
#include "planning/CzyszczenieEtapu.h"
#include "planning/EtapyPlanowania.h"
#include "planning/Przydzial.h"
#include "routes/Przystanki.h"

#include <QAtomicInteger>
#include <QDeadlineTimer>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{

const QDate dD(2025, 3, 10);
const QString D = QStringLiteral("2025-03-10");
const QDate kDzis(2025, 3, 1);
constexpr int kRundy = 40;
constexpr int kZgloszen = 8;

// What one write came to.
struct Wynik {
    enum Rodzaj { Zapisano, Odmowa, Zajeta, Blad } rodzaj = Blad;
    QString tekst;
};

// A failed write: refused as busy (the server ended it as a deadlock, or it waited past the
// server's patience), or another failure.
Wynik niepowodzenie(const QString &numer, const QString &opis)
{
    const bool zajeta = core::zakleszczenie(numer) || opis.startsWith(core::tekstZajetejBazy()) ||
                        opis.contains(QStringLiteral("deadlock"), Qt::CaseInsensitive);
    return {zajeta ? Wynik::Zajeta : Wynik::Blad, numer + QLatin1Char(' ') + opis};
}

// Desk B: a thread with its own connection to the test's server database, running one write at
// a time as desk A asks, while desk A goes on with its own.
class StanowiskoB
{
public:
    using Praca = std::function<Wynik(QSqlDatabase)>;

    explicit StanowiskoB(const QString &polaczenie)
    {
        m_watek.reset(QThread::create([this, polaczenie] {
            const QString nazwa = QStringLiteral("kolvera_stanowisko_b");
            {
                QString e;
                const bool otwarte = core::openOdbc(nazwa, polaczenie, &e);
                QSqlDatabase d = QSqlDatabase::database(nazwa, false);
                if (otwarte) {
                    QSqlQuery q(d);
                    if (q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next())
                        m_pid.storeRelease(q.value(0).toInt());
                }
                for (;;) {
                    m_start.acquire();
                    if (m_koniec)
                        break;
                    m_wynik = otwarte ? m_praca(d) : Wynik{Wynik::Blad, e};
                    m_pracuje.storeRelease(0);
                    m_gotowe.release();
                }
                d = QSqlDatabase();
            }
            core::closeConnection(nazwa);
        }));
        m_watek->start();
    }
    ~StanowiskoB()
    {
        m_koniec = true;
        m_start.release();
        m_watek->wait();
    }
    void zacznij(Praca praca)
    {
        m_praca = std::move(praca);
        m_pracuje.storeRelease(1);
        m_start.release();
    }
    // The server session of desk B once it has connected; 0 before.
    int pid() const { return m_pid.loadAcquire(); }
    // Whether the write begun is still under way.
    bool pracuje() const { return m_pracuje.loadAcquire() != 0; }
    // Waits for the write begun; none when it did not end within a generous time.
    std::optional<Wynik> wynik()
    {
        if (!m_gotowe.tryAcquire(1, 120000))
            return std::nullopt;
        return m_wynik;
    }

private:
    std::unique_ptr<QThread> m_watek;
    QSemaphore m_start, m_gotowe;
    Praca m_praca;
    Wynik m_wynik;
    bool m_koniec = false;
    QAtomicInteger<int> m_pid = 0;
    QAtomicInteger<int> m_pracuje = 0;
};

// A row held by a connection of the test, where two desks are made to meet in one order of
// events whatever the machine's pace: desk A begins its write (on the main thread) and comes to
// wait for the row; only then does desk B begin its own, and once desk B waits for a lock (or is
// through) the row is let go. Desk A takes it first, as it asked first. Two desks that hold their
// rows in the one order now wait at most for the other's commit; a desk that holds them in
// another order holds a row the other waits for while it waits for one the other holds, and the
// server refuses one of the two.
class Spotkanie
{
public:
    Spotkanie(const QString &tabela, int id, StanowiskoB &b, StanowiskoB::Praca praca)
        : m_tabela(tabela), m_id(id), m_b(b), m_praca(std::move(praca)),
          m_polaczenie(core::serverConnectionText())
    {
        QSqlQuery q(core::ConBaza());
        if (q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next())
            m_pidA = q.value(0).toInt();
    }
    ~Spotkanie() { koniec(); }

    // Holds the row; returns once it is held.
    void start()
    {
        m_t.reset(QThread::create([this] { prowadz(); }));
        m_t->start();
        while (!m_t->isFinished() && !m_trzyma.loadAcquire())
            QThread::yieldCurrentThread();
    }
    // Desk A's write has ended; waits for the rest of the meeting.
    void koniec()
    {
        m_koniecA.storeRelease(1);
        if (m_t) {
            m_t->wait();
            m_t.reset();
        }
    }

    QString blad;
    bool czekalA = false; // desk A came to wait for a lock
    bool zaczalB = false; // desk B began its write

private:
    // Whether the session `pid` waits for a lock. Asked on a connection outside any transaction:
    // within one, a session's view of the others stays as it first read it.
    static bool czeka(QSqlDatabase o, int pid)
    {
        QSqlQuery q(o);
        return q.prepare(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid=? AND "
                                        "wait_event_type='Lock'")) &&
               (q.addBindValue(pid), q.exec()) && q.next() && q.value(0).toInt() > 0;
    }

    void prowadz()
    {
        const QString nazwaT = QStringLiteral("kolvera_trzymajacy");
        const QString nazwaO = QStringLiteral("kolvera_obserwator");
        {
            QString e;
            if (!core::openOdbc(nazwaT, m_polaczenie, &e) ||
                !core::openOdbc(nazwaO, m_polaczenie, &e)) {
                blad = QStringLiteral("the test's connections: ") + e;
                m_trzyma.storeRelease(1);
            } else {
                QSqlDatabase t = QSqlDatabase::database(nazwaT, false);
                QSqlDatabase o = QSqlDatabase::database(nazwaO, false);
                {
                    QSqlQuery q(t);
                    // The table is the test's own constant.
                    if (!t.transaction() ||
                        !q.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE ID=? FOR UPDATE")
                                       .arg(m_tabela)) ||
                        (q.addBindValue(m_id), !q.exec()) || !q.next())
                        blad = QStringLiteral("the row is not held: ") + q.lastError().text();
                }
                m_trzyma.storeRelease(1);
                QDeadlineTimer termin(60000);
                while (blad.isEmpty() && !termin.hasExpired() && !m_koniecA.loadAcquire() &&
                       !(czekalA = czeka(o, m_pidA)))
                    QThread::msleep(5);
                if (czekalA) {
                    zaczalB = true;
                    m_b.zacznij(m_praca);
                    QDeadlineTimer terminB(60000);
                    while (!terminB.hasExpired() && m_b.pracuje() &&
                           !(m_b.pid() > 0 && czeka(o, m_b.pid())))
                        QThread::msleep(5);
                }
                t.rollback();
            }
        }
        core::closeConnection(nazwaT);
        core::closeConnection(nazwaO);
    }

    QString m_tabela;
    int m_id = 0;
    StanowiskoB &m_b;
    StanowiskoB::Praca m_praca;
    QString m_polaczenie;
    int m_pidA = 0;
    std::unique_ptr<QThread> m_t;
    QAtomicInteger<int> m_trzyma = 0;
    QAtomicInteger<int> m_koniecA = 0;
};

// The writers of a pair.
enum Pisarz {
    Czyszczenie,      // A: "Czyść Etap 1"
    NumeracjaA1,      // A: "1 2 3" on the stop list of stage 1
    NumeracjaA2,      // A: the same on stage 2
    Przydzial,        // A: the stage picker gives one booking KR 2
    PrzeliczenieA,    // A: re-pricing
    ZapisTrasyB,      // B: the route save on the map
    NumeracjaB,       // B: the stop list's numbers of stage 1
    PrzekazanieB,     // B: the hand-over of one booking
    PrzeliczenieB,    // B: re-pricing
    HistoriaB,        // B: the marks of the history cleaning
    Odzyskanie,       // A: the restore of the database's archive
    Scalenie,         // A: the merge of a package of its bookings
    ZapisNowegoB,     // B: the save of a new booking, its foreign amount at the rates held
    ZnacznikiB,       // B: the print marks of the last bookings of both clients
    UsuniecieKlienta, // A: the first client deleted with his bookings
    UsuniecieKraju,   // A: the second country deleted with its region
    OdzyskanieB,      // B: the restore of the database's archive
    UzupelnienieB,    // B: the start's repair of empty values
    UlubionyB,        // B: a favourite address deleted
};

// The row the test holds where it is not a booking (a booking: its place among them by ID).
enum Trzymany {
    RegionNowego = -1, // the region of the new booking
    DrugiKraj = -2,    // the second country
    DrugiKlient = -3,  // the second client
    PierwszeKR2 = -4,  // the first of the two vehicles "KR 2"
    PierwszyUlubiony = -5, // the first of the two rows of the favourite address
};

const QString kUlubiony = QStringLiteral("Kraków, Rynek Główny 1");

class TestKolejnoscBlokad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paraPisarzy_data();
    void paraPisarzy();
    void spotkaniePisarzy_data();
    void spotkaniePisarzy();
};

class Para : public PlanFixture
{
public:
    int klientId = 0;
    QVector<int> ids; // by ID

    bool przygotuj(const QString &baza)
    {
        if (!otworzSerwer(baza))
            return false;
        klientId = klient(QStringLiteral("Nowak"), QStringLiteral("Jan"));
        for (int i = 0; i < kZgloszen; ++i) {
            ids << zgl({{"IDP", klientId},
                        {"Data", D},
                        {"TempKraj", 0},
                        {"Co", "O"},
                        {"Ilosc", 1},
                        {"LpZ", i + 1},
                        {"Kraj1", 1},
                        {"Kraj2", 2},
                        {"Koszt", 100},
                        {"Przekaz", 0}});
        }
        t->SSTab1->setCurrentIndex(1);
        wyjazd(dD);
        env.host().messages.clear();
        return ids.size() == kZgloszen && ids.last() > 0;
    }

    // Every round begins from one state: every booking on KR 1 on both legs, its stop numbers
    // in the reverse order of the IDs; in every other round every other booking, the first
    // one among them, is free on the pick-up leg: a route save that took the vehicle's bookings
    // by its condition and then gave the free ones the vehicle in the route's order (the
    // reverse of their IDs) would wait for a desk taking them by ID while that desk waits for it.
    bool nowaRunda(int runda)
    {
        for (int i = 0; i < kZgloszen; ++i) {
            const int lp = 20 + kZgloszen - i;
            const bool wolna = runda % 2 == 1 && i % 2 == 0;
            if (!wykonaj("UPDATE TS_Zgloszenia SET A1=?, Lp1=?, A2=?, Lp2=?, Przekaz=0, "
                         "IDTemp=NULL WHERE ID=?",
                         {wolna ? 0 : kr1, wolna ? nullInt() : QVariant(lp), kr1, lp, ids.at(i)}))
                return false;
        }
        return true;
    }
    // The pick-up vehicle of a booking as its row shows it.
    int pojazd(int id) const { return glowna(QStringLiteral("A1"), id).toInt(); }

    int klient2 = 0;
    int region = 0; // a region of the second country, the new booking's
    int kr2b = 0;   // a second vehicle "KR 2", after the first by ID
    QVector<int> ulubione; // the two rows of the favourite address, by ID

    // The favourite address kept twice, as a file of an earlier version may keep it, each row
    // with an identity of its own, the first by ID stored after the second (written again, its
    // address changed and back), so that the server gives the address's rows from the second.
    bool dwaUlubione()
    {
        for (int i = 0; i < 2; ++i)
            ulubione << core::dodajWierszZTozsamoscia(core::ConBaza(),
                                                      QStringLiteral("TS_Ulubione"),
                                                      {QStringLiteral("Nazwa")}, {kUlubiony});
        if (ulubione.at(0) <= 0 || ulubione.at(1) <= ulubione.at(0) ||
            !wykonaj(QStringLiteral("UPDATE TS_Ulubione SET Nazwa=Nazwa || 'x' WHERE ID=?"),
                     {ulubione.at(0)}) ||
            !wykonaj(QStringLiteral("UPDATE TS_Ulubione SET Nazwa=? WHERE ID=?"),
                     {kUlubiony, ulubione.at(0)}))
            return false;
        QSqlQuery q(core::ConBaza());
        if (!q.prepare(QStringLiteral("SELECT ID FROM TS_Ulubione WHERE Nazwa=?")))
            return false;
        q.addBindValue(kUlubiony);
        if (!q.exec())
            return false;
        QVector<int> kolejne;
        while (q.next())
            kolejne.prepend(q.value(0).toInt());
        return kolejne == ulubione;
    }
    QString plikArchiwum;
    QString plikPaczki;

    // What the meetings of two writers start from: the installation's letter K; the bookings'
    // keys the number 95 on from the first by ID, so that text puts the last three ("100K" to
    // "102K") before the first five while their IDs come after; a second client whose one booking
    // is the fifth, so that the print marks of the two clients take the fifth and the last; and
    // every booking at the rate of 4 złoty a euro, as the settings hold it.
    bool doSpotkania()
    {
        klient2 = klient(QStringLiteral("Kowal"), QStringLiteral("Adam"));
        region = core::insertRow(core::ConBaza(), QStringLiteral("TS_Region"),
                                 {QStringLiteral("IDP"), QStringLiteral("Region")},
                                 {2, QStringLiteral("Tyrol")});
        if (klient2 <= 0 || region <= 0 ||
            !wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET IDUni='K'")) ||
            !wykonaj(QStringLiteral("UPDATE TS_Klienci SET IDUni=? WHERE ID=?"),
                     {QStringLiteral("1K"), klientId}) ||
            !wykonaj(QStringLiteral("UPDATE TS_Klienci SET IDUni=? WHERE ID=?"),
                     {QStringLiteral("2K"), klient2}) ||
            !wykonaj(QStringLiteral("UPDATE TS_Zgloszenia SET IDP=? WHERE ID=?"),
                     {klient2, ids.at(4)}))
            return false;
        for (int i = 0; i < kZgloszen; ++i) {
            if (!wykonaj(QStringLiteral("UPDATE TS_Zgloszenia SET IDUni=? WHERE ID=?"),
                         {QStringLiteral("%1K").arg(95 + i), ids.at(i)}))
                return false;
        }
        dictionaries::OdczytPrzeliczenia odczyt;
        QString blad;
        if (!dictionaries::czytajDoPrzeliczenia(core::ConBaza(), kDzis, &odczyt, &blad))
            return false;
        const dictionaries::WynikPrzeliczenia w =
            dictionaries::zapiszPrzeliczenie(core::ConBaza(), {4, 5, 4}, odczyt);
        return w.ok && !glowna(QStringLiteral("KosztEU"), ids.at(0)).isNull();
    }

    // The table and ID of the row the test holds (Trzymany, or a booking's place by ID).
    QPair<QString, int> trzymany(int t) const
    {
        switch (t) {
        case RegionNowego:
            return {QStringLiteral("TS_Region"), region};
        case DrugiKraj:
            return {QStringLiteral("TS_Kraj"), 2};
        case DrugiKlient:
            return {QStringLiteral("TS_Klienci"), klient2};
        case PierwszeKR2:
            return {QStringLiteral("TS_Auta"), kr2};
        case PierwszyUlubiony:
            return {QStringLiteral("TS_Ulubione"), ulubione.value(0)};
        default:
            return {QStringLiteral("TS_Zgloszenia"), ids.at(t)};
        }
    }

    // The two clients with identities whose text order is the reverse of their IDs ("1..."
    // the second's, "f..." the first's), as the merge finds them when the package brings them
    // under other keys.
    bool tozsamosciKlientow()
    {
        return wykonaj(QStringLiteral("UPDATE TS_Klienci SET ZrodloKlucza=? WHERE ID=?"),
                       {QStringLiteral("f0000000-0000-4000-8000-000000000001"), klientId}) &&
               wykonaj(QStringLiteral("UPDATE TS_Klienci SET ZrodloKlucza=? WHERE ID=?"),
                       {QStringLiteral("10000000-0000-4000-8000-000000000002"), klient2});
    }

    // A second vehicle of the registration "KR 2", each with an identity of its own, the first by
    // ID stored after the second (written again, its registration changed and back), so that
    // the server gives the two of one registration from the second; a booking on each on the
    // drop-off leg, so that a package of the bookings names both.
    bool dwaKR2()
    {
        kr2b = dodajAuto(QStringLiteral("KR 2"), QStringLiteral("B"), 20, 20);
        if (kr2b <= kr2)
            return false;
        for (const auto &[id, znak] : {std::pair{kr2, "a0000000-0000-4000-8000-00000000000a"},
                                       std::pair{kr2b, "b0000000-0000-4000-8000-00000000000b"}}) {
            if (!wykonaj(QStringLiteral("UPDATE TS_Auta SET Tozsamosc=? WHERE ID=?"),
                         {QString::fromLatin1(znak), id}))
                return false;
        }
        return wykonaj(QStringLiteral("UPDATE TS_Auta SET Rejestracja='KR 2x' WHERE ID=?"),
                       {kr2}) &&
               wykonaj(QStringLiteral("UPDATE TS_Auta SET Rejestracja='KR 2' WHERE ID=?"),
                       {kr2}) &&
               wykonaj(QStringLiteral("UPDATE TS_Zgloszenia SET A2=? WHERE ID=?"),
                       {kr2, ids.at(0)}) &&
               wykonaj(QStringLiteral("UPDATE TS_Zgloszenia SET A2=? WHERE ID=?"),
                       {kr2b, ids.at(1)});
    }

    // The archive of the database as its own office makes it.
    bool archiwum()
    {
        plikArchiwum = env.path(QStringLiteral("Kopia_Kolvera.db"));
        return maintenance::buildCopyFile(plikArchiwum, maintenance::BuildMode::Archive).ok;
    }

    // A package of the departure date's bookings as another office sends it back: of its own
    // letter P, its rows numbered its own way (the reverse of the IDs here), each booking with a
    // note of that office, which the merge writes over every booking here.
    bool paczka(const QStringList &zmiany = {})
    {
        plikPaczki = env.path(QStringLiteral("PaczkaDanych.db"));
        if (!maintenance::buildCopyFile(plikPaczki, maintenance::BuildMode::Package, D, D).ok)
            return false;
        const QString nazwa = QStringLiteral("kolvera_paczka_biura");
        bool ok = core::openDatabaseFile(nazwa, plikPaczki, core::hasloBazy(), false);
        {
            QSqlDatabase p = QSqlDatabase::database(nazwa, false);
            for (const QString &sql :
                 QStringList{
                     QStringLiteral("UPDATE TS_Zgloszenia SET ID=1000-ID, Uwagi='z paczki'"),
                     QStringLiteral("UPDATE sqlite_sequence SET seq=1000 WHERE "
                                    "name='TS_Zgloszenia'"),
                     QStringLiteral("UPDATE TS_Ustawienia SET IDUni='P'")} +
                     zmiany) {
                QSqlQuery q(p);
                if (ok && !q.exec(sql)) {
                    qWarning("package: %s", qPrintable(q.lastError().text()));
                    ok = false;
                }
            }
        }
        core::closeConnection(nazwa);
        return ok;
    }

    // The bookings stored in the reverse order of their IDs, as the server reads a table whole
    // and its indexes give the rows of one value: each written again from the last by ID to the
    // first, twice, its key changed and back, so that its indexes point at its new place too.
    bool odwrocone()
    {
        for (const QString &sql : {QStringLiteral("UPDATE TS_Zgloszenia SET IDUni=IDUni || 'x' "
                                                  "WHERE ID=?"),
                                   QStringLiteral("UPDATE TS_Zgloszenia SET IDUni=LEFT(IDUni, "
                                                  "LENGTH(IDUni) - 1) WHERE ID=?")}) {
            for (qsizetype i = ids.size() - 1; i >= 0; --i) {
                if (!wykonaj(sql, {ids.at(i)}))
                    return false;
            }
        }
        QSqlQuery q(core::ConBaza());
        if (!q.exec(QStringLiteral("SELECT ID FROM TS_Zgloszenia")))
            return false;
        QVector<int> kolejne;
        while (q.next())
            kolejne.prepend(q.value(0).toInt());
        return kolejne == ids;
    }

    // The file (archive or package) taken in on desk A's connection, as its button takes it.
    static Wynik przyjmij(const QString &plik, bool paczka)
    {
        return przyjmij(plik, paczka, core::ConBaza(), QStringLiteral("kolvera_przyjmowany"),
                        paczka ? maintenance::wymaganiaPaczki()
                               : maintenance::wymaganiaArchiwum());
    }
    // The same on the desk's connection `baza`, the file open under `nazwa` and checked against
    // `wymagania` (read from the main connection, which belongs to desk A's thread).
    static Wynik przyjmij(const QString &plik, bool paczka, QSqlDatabase baza,
                          const QString &nazwa, const maintenance::WymaganiaPliku &wymagania)
    {
        const maintenance::WynikSprawdzenia s =
            maintenance::otworzPlikZewnetrzny(nazwa, plik, wymagania);
        if (!s.ok) {
            maintenance::zamknijPlikZewnetrzny(nazwa);
            return {Wynik::Blad, QStringLiteral("file refused: ") + s.blad};
        }
        QSqlDatabase db = QSqlDatabase::database(nazwa, false);
        bool ok = false;
        QString blad;
        if (paczka) {
            const maintenance::WynikScalenia w = maintenance::ScalPaczke(db, baza);
            ok = w.ok;
            blad = w.blad;
        } else {
            const maintenance::WynikOdzyskania w =
                maintenance::odzyskajArchiwum(db, baza, {}, s);
            ok = w.ok;
            blad = w.blad;
        }
        db = QSqlDatabase();
        maintenance::zamknijPlikZewnetrzny(nazwa);
        return ok ? Wynik{Wynik::Zapisano, {}} : niepowodzenie(QString(), blad);
    }

    // The stops as the stop list of the stage shows them, in the reverse order of the IDs.
    QVector<routes::Przystanek> przystanki(int noga) const
    {
        QVector<routes::Przystanek> p;
        for (qsizetype i = ids.size() - 1; i >= 0; --i) {
            if (noga == 1 && pojazd(ids.at(i)) != kr1)
                continue;
            routes::Przystanek s;
            s.id = ids.at(i);
            s.lp = glowna(noga == 1 ? QStringLiteral("Lp1") : QStringLiteral("Lp2"), s.id);
            p << s;
        }
        return p;
    }

    // The pick-up route of KR 1 over every booking, its stops in the reverse order of the IDs.
    map::ZapisTrasy trasa() const
    {
        map::ZapisTrasy z;
        z.data = D;
        z.idAuta = kr1;
        z.grupa = QStringLiteral("A");
        for (qsizetype i = ids.size() - 1; i >= 0; --i)
            z.przystanki << ids.at(i);
        z.osoby = kZgloszen;
        QSqlError e;
        z.dotad = map::przystankiPojazdow(D, 0, &e).value_or(z.dotad);
        QHash<int, int> naLiscie;
        for (int id : ids)
            naLiscie.insert(id, pojazd(id));
        z.naLiscie = naLiscie;
        z.pojemnosc = map::Pojemnosc{20, 20, true};
        return z;
    }

    // Desk A's write, on the program's own connections.
    Wynik piszA(Pisarz p)
    {
        switch (p) {
        case Czyszczenie: {
            QVector<planning::WierszEtapu> lista;
            for (qsizetype i = ids.size() - 1; i >= 0; --i) {
                planning::WierszEtapu w;
                w.id = ids.at(i);
                w.auto_ = pojazd(w.id);
                lista << w;
            }
            const planning::WynikCzyszczenia w = planning::wyczyscEtap(planning::etap(1), D, lista);
            if (w.ok)
                return {Wynik::Zapisano, {}};
            if (w.zmienionaGdzieIndziej)
                return {Wynik::Odmowa, {}};
            return niepowodzenie(w.numer, w.blad);
        }
        case NumeracjaA1:
        case NumeracjaA2: {
            const int noga = p == NumeracjaA1 ? 1 : 2;
            const QVector<routes::Przystanek> pokazane = przystanki(noga);
            const routes::WynikZapisu w = routes::zapiszNumeryListy(
                routes::wyborListy(noga, kr1, D), pokazane, routes::numeracjaKolejna(pokazane));
            if (w.ok)
                return {Wynik::Zapisano, {}};
            if (w.zmienionaGdzieIndziej)
                return {Wynik::Odmowa, {}};
            return niepowodzenie(QString(), w.blad);
        }
        case Przydzial: {
            const planning::WynikPrzydzialu w = planning::przydzielRazem(
                planning::etap(1), ids.at(kZgloszen / 2), QStringLiteral("(B) KR 2"), D,
                planning::PokazanyWiersz{pojazd(ids.at(kZgloszen / 2)), 0});
            if (w.zapisano)
                return {Wynik::Zapisano, {}};
            if (w.zmienionaGdzieIndziej || w.brakMiejsca)
                return {Wynik::Odmowa, {}};
            return niepowodzenie(w.numer, w.blad);
        }
        case PrzeliczenieA:
            return przelicz(core::ConBaza());
        case Odzyskanie:
            return przyjmij(plikArchiwum, false);
        case Scalenie:
            return przyjmij(plikPaczki, true);
        case UsuniecieKlienta: {
            const core::BladBazy b = lists::usunKlienta(core::ConBaza(), klientId);
            return b.ok ? Wynik{Wynik::Zapisano, {}} : niepowodzenie(b.numer, b.opis);
        }
        case UsuniecieKraju: {
            const dictionaries::WynikZapisu w = dictionaries::usunKraj(2);
            return w.ok ? Wynik{Wynik::Zapisano, {}} : niepowodzenie(QString(), w.blad);
        }
        default:
            return {Wynik::Blad, QStringLiteral("not a writer of desk A")};
        }
    }

    // Desk B's write, made ready here from what desk B reads, run on its own connection.
    StanowiskoB::Praca piszB(Pisarz p)
    {
        switch (p) {
        case ZapisTrasyB:
            return [z = trasa()](QSqlDatabase d) {
                const map::WynikZapisuTrasy w =
                    map::zapiszTrase(z, [d](const map::ZapisNaBazie &n) {
                        map::WynikZapisuTrasy r;
                        core::Transaction tx(d);
                        QVector<int> wiersze;
                        QSqlError e;
                        r.ok = tx.isActive() && n(d, wiersze, e) && tx.commit();
                        r.numer = e.nativeErrorCode();
                        r.opis = e.text() + tx.error();
                        return r;
                    });
                if (w.ok)
                    return Wynik{Wynik::Zapisano, {}};
                if (w.odmowa())
                    return Wynik{Wynik::Odmowa, {}};
                return niepowodzenie(w.numer, w.opis);
            };
        case NumeracjaB: {
            const QVector<routes::Przystanek> pokazane = przystanki(1);
            QVector<QPair<int, QVariant>> zmiany;
            for (const routes::Zmiana &z : routes::numeracjaKolejna(pokazane))
                zmiany.append({z.id, z.lp});
            return [lista = routes::naEkranie(routes::wyborListy(1, kr1, D), pokazane),
                    zmiany](QSqlDatabase d) {
                core::Transaction tx(d);
                QSqlError e;
                const core::WynikNadpisania w =
                    tx.isActive() ? core::zapiszNadPokazanymi(d, lista, zmiany, &e)
                                  : core::WynikNadpisania::Blad;
                if (w == core::WynikNadpisania::ZmienionaGdzieIndziej)
                    return Wynik{Wynik::Odmowa, {}};
                if (w == core::WynikNadpisania::Zapisano && tx.commit())
                    return Wynik{Wynik::Zapisano, {}};
                return niepowodzenie(e.nativeErrorCode(), e.text() + tx.error());
            };
        }
        case PrzekazanieB: {
            const int id = ids.at(kZgloszen / 2);
            lists::StanWyjazdu stan;
            lists::czytajStanWyjazdu(core::ConBaza(), id, stan);
            return [id, stan](QSqlDatabase d) {
                bool jest = false, zmieniony = false, bezPojazdu = false;
                const core::BladBazy b = lists::zapiszPrzekazanie(
                    d, id, QStringLiteral("KR 2"), &jest, &stan, &zmieniony, &bezPojazdu);
                if (!b.ok)
                    return niepowodzenie(b.numer, b.opis);
                return Wynik{zmieniony || !jest ? Wynik::Odmowa : Wynik::Zapisano, {}};
            };
        }
        case PrzeliczenieB:
            return [this](QSqlDatabase d) { return przelicz(d); };
        case HistoriaB:
            return [](QSqlDatabase d) {
                const maintenance::WynikCzyszczenia w = maintenance::oznaczHistorie(d, 0);
                return w.ok ? Wynik{Wynik::Zapisano, {}} : niepowodzenie(QString(), w.blad);
            };
        case UlubionyB:
            return [](QSqlDatabase d) {
                core::BladBazy b;
                return mainwindow::usunUlubiony(d, kUlubiony, &b) ? Wynik{Wynik::Zapisano, {}}
                                                                  : niepowodzenie(b.numer, b.opis);
            };
        case UzupelnienieB:
            return [](QSqlDatabase d) {
                core::uzupelnijPuste(d);
                return Wynik{Wynik::Zapisano, {}};
            };
        case ZapisNowegoB:
            return [z = nowe()](QSqlDatabase d) {
                bool slownikZmieniony = false;
                const core::BladBazy b =
                    booking::zapiszZgloszenia(d, z, nullptr, nullptr, &slownikZmieniony);
                if (slownikZmieniony)
                    return Wynik{Wynik::Odmowa, {}};
                return b.ok ? Wynik{Wynik::Zapisano, {}} : niepowodzenie(b.numer, b.opis);
            };
        case ZnacznikiB:
            return [klienci = QVector<int>{klientId, klient2}](QSqlDatabase d) {
                const core::BladBazy b = lists::oznaczOstatnieZgloszenia(d, klienci);
                return b.ok ? Wynik{Wynik::Zapisano, {}} : niepowodzenie(b.numer, b.opis);
            };
        case OdzyskanieB:
            return [plik = plikArchiwum, wymagania = maintenance::wymaganiaArchiwum()](
                       QSqlDatabase d) {
                return przyjmij(plik, false, d, QStringLiteral("kolvera_przyjmowany_b"),
                                wymagania);
            };
        default:
            return [](QSqlDatabase) {
                return Wynik{Wynik::Blad, QStringLiteral("not a writer of desk B")};
            };
        }
    }

    // A new booking of the first client on the departure date, as the booking window hands it
    // to the save: its countries as shown, its foreign amount worked out at the rates the
    // settings held when the window read them.
    booking::ZapisWierszy nowe() const
    {
        booking::ZapisWierszy z;
        z.idKlienta = klientId;
        z.literaBazy = QStringLiteral("K");
        z.dzis = kDzis.toString(QStringLiteral("yyyy-MM-dd"));
        QSqlQuery q(core::ConBaza());
        if (q.exec(QStringLiteral("SELECT EU, GBP, CHF FROM TS_Ustawienia ORDER BY ID")) &&
            q.next())
            z.kursy = dictionaries::KursyWalut{q.value(0).toDouble(), q.value(1).toDouble(),
                                               q.value(2).toDouble()};
        QVector<QSqlRecord> kraje;
        if (q.exec(QStringLiteral("SELECT ID, Kraj, Waluta FROM TS_Kraj ORDER BY ID"))) {
            while (q.next()) {
                kraje << q.record();
                if (q.value(0).toInt() == 1 || q.value(0).toInt() == 2)
                    z.slowniki << core::WierszSlownika{
                        QStringLiteral("TS_Kraj"), QStringLiteral("Kraj"), q.value(0).toInt(),
                        q.value(1).toString(), QStringLiteral("Kraj")};
            }
        }
        if (region > 0)
            z.slowniki << core::WierszSlownika{QStringLiteral("TS_Region"),
                                               QStringLiteral("Region"), region,
                                               QStringLiteral("Tyrol"), QStringLiteral("Region")};
        z.waluta = dictionaries::walutaZgloszenia(1, 2, kraje).value_or(QString());
        z.kolumny = {{QStringLiteral("Data"), D},
                     {QStringLiteral("TempKraj"), 0},
                     {QStringLiteral("Co"), QStringLiteral("O")},
                     {QStringLiteral("Ilosc"), 1},
                     {QStringLiteral("Kraj1"), 1},
                     {QStringLiteral("Kraj2"), 2},
                     {QStringLiteral("Rejon2"), region},
                     {QStringLiteral("Koszt"), 100},
                     {QStringLiteral("KosztEU"),
                      z.kursy ? dictionaries::kwotaObca(100, z.waluta, *z.kursy) : QVariant()}};
        return z;
    }

    // Re-pricing at a rate of its own each time, from what the desk reads just before.
    Wynik przelicz(QSqlDatabase d)
    {
        dictionaries::OdczytPrzeliczenia odczyt;
        QString blad;
        if (!dictionaries::czytajDoPrzeliczenia(d, kDzis, &odczyt, &blad))
            return niepowodzenie(QString(), blad);
        const double kurs = 4 + (++m_przeliczenia % 2);
        const dictionaries::WynikPrzeliczenia w =
            dictionaries::zapiszPrzeliczenie(d, {kurs, 5, 4}, odczyt);
        return w.ok ? Wynik{Wynik::Zapisano, {}} : niepowodzenie(QString(), w.blad);
    }

    // The rows as the round left them: no stop number given twice on a vehicle's leg, and every
    // booking at one rate and one history mark (`jedenZnak`; the print marks give each booking
    // marked one of its own). Empty when whole.
    QString niecale(bool jedenZnak = true) const
    {
        QSqlQuery q(core::ConBaza());
        if (!q.exec(QStringLiteral("SELECT ID, A1, Lp1, A2, Lp2, KosztEU, IDTemp FROM "
                                   "TS_Zgloszenia ORDER BY ID")))
            return q.lastError().text();
        QSet<QString> numery[2];
        QSet<QString> kwoty, znaki;
        QString stan;
        QString blad;
        while (q.next()) {
            stan += QStringLiteral("[%1 %2/%3 %4/%5 %6 %7]")
                        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                             q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                             q.value(6).toString());
            for (int n = 0; n < 2; ++n) {
                const QVariant lp = q.value(2 + 2 * n);
                if (lp.isNull())
                    continue;
                const QString klucz =
                    q.value(1 + 2 * n).toString() + QLatin1Char('/') + lp.toString();
                if (numery[n].contains(klucz))
                    blad = QStringLiteral("a stop number given twice");
                numery[n].insert(klucz);
            }
            kwoty.insert(q.value(5).toString());
            znaki.insert(q.value(6).toString());
        }
        if (kwoty.size() > 1)
            blad = QStringLiteral("bookings at two rates");
        if (jedenZnak && znaki.size() > 1)
            blad = QStringLiteral("bookings with two history marks");
        return blad.isEmpty() ? QString() : blad + QLatin1Char(' ') + stan;
    }

private:
    int m_przeliczenia = 0;
};

} // namespace

void TestKolejnoscBlokad::paraPisarzy_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::newRow("route save / clearing") << int(Czyszczenie) << int(ZapisTrasyB);
    QTest::newRow("numbering / clearing") << int(Czyszczenie) << int(NumeracjaB);
    QTest::newRow("route save / numbering of stage 2") << int(NumeracjaA2) << int(ZapisTrasyB);
    QTest::newRow("route save / picker") << int(Przydzial) << int(ZapisTrasyB);
    QTest::newRow("route save / re-pricing") << int(PrzeliczenieA) << int(ZapisTrasyB);
    QTest::newRow("numbering / re-pricing") << int(PrzeliczenieA) << int(NumeracjaB);
    QTest::newRow("numbering / hand-over") << int(NumeracjaA1) << int(PrzekazanieB);
    QTest::newRow("clearing / re-pricing") << int(Czyszczenie) << int(PrzeliczenieB);
    QTest::newRow("clearing / history marks") << int(Czyszczenie) << int(HistoriaB);
}

void TestKolejnoscBlokad::paraPisarzy()
{
    if (!TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server (scripts/test starts one)");
    QFETCH(int, a);
    QFETCH(int, b);
    Para f;
    QVERIFY(f.przygotuj(QStringLiteral("kolvera_kolejnosc_blokad")));
    StanowiskoB stanowisko(core::serverConnectionText());
    int zapisaneA = 0, zapisaneB = 0;
    QStringList zajete;
    for (int runda = 0; runda < kRundy; ++runda) {
        QVERIFY(f.nowaRunda(runda));
        // Desk B begins its write and desk A its own at once.
        stanowisko.zacznij(f.piszB(Pisarz(b)));
        const Wynik wa = f.piszA(Pisarz(a));
        const std::optional<Wynik> wb = stanowisko.wynik();
        QVERIFY2(wb, "desk B's write did not end");
        for (const auto &[stanowiskoWyniku, w] : {std::pair{'A', wa}, std::pair{'B', *wb}}) {
            QVERIFY2(w.rodzaj != Wynik::Blad,
                     qPrintable(QStringLiteral("desk %1: ").arg(stanowiskoWyniku) + w.tekst));
            if (w.rodzaj == Wynik::Zajeta)
                zajete << QStringLiteral("round %1 desk %2: %3")
                              .arg(runda)
                              .arg(stanowiskoWyniku)
                              .arg(w.tekst.left(80));
        }
        zapisaneA += wa.rodzaj == Wynik::Zapisano;
        zapisaneB += wb->rodzaj == Wynik::Zapisano;
        const QString niecaly = f.niecale();
        QVERIFY2(niecaly.isEmpty(), qPrintable(QStringLiteral("round %1: ").arg(runda) + niecaly));
    }
    QVERIFY2(
        zajete.isEmpty(),
        qPrintable(
            QStringLiteral("%1 writes refused as busy of %2: ").arg(zajete.size()).arg(2 * kRundy) +
            zajete.mid(0, 3).join(QStringLiteral("; "))));
    // Both desks wrote: the rounds raced real writes, not one desk's refusals.
    QVERIFY2(zapisaneA > 0 && zapisaneB > 0,
             qPrintable(QStringLiteral("written: A %1, B %2").arg(zapisaneA).arg(zapisaneB)));
}

void TestKolejnoscBlokad::spotkaniePisarzy_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    // The booking the test holds, by its place among the bookings by ID; or a Trzymany.
    QTest::addColumn<int>("trzymana");
    for (const auto &[przyjecie, nazwa] :
         {std::pair{Odzyskanie, "restore"}, std::pair{Scalenie, "merge"}}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 / re-pricing").arg(nazwa)))
            << int(przyjecie) << int(PrzeliczenieB) << 7;
        // The merge holds the two countries its bookings name, the save the same two: the
        // merge waits for the second holding the first, the save comes to the first.
        QTest::newRow(qPrintable(QStringLiteral("%1 / booking save").arg(nazwa)))
            << int(przyjecie) << int(ZapisNowegoB)
            << int(przyjecie == Scalenie ? DrugiKraj : 7);
        QTest::newRow(qPrintable(QStringLiteral("%1 / numbering").arg(nazwa)))
            << int(przyjecie) << int(NumeracjaB) << 7;
        QTest::newRow(qPrintable(QStringLiteral("%1 / print marks").arg(nazwa)))
            << int(przyjecie) << int(ZnacznikiB) << 7;
    }
    // The restore holds the address's two rows (found by their identities) from the first by
    // ID; the delete comes to them from the second.
    QTest::newRow("restore / favourite delete")
        << int(Odzyskanie) << int(UlubionyB) << int(PierwszyUlubiony);
    QTest::newRow("re-pricing / booking save") << int(PrzeliczenieA) << int(ZapisNowegoB) << 7;
    QTest::newRow("picker / hand-over") << int(Przydzial) << int(PrzekazanieB) << 4;
    QTest::newRow("clearing / print marks") << int(Czyszczenie) << int(ZnacznikiB) << 5;
    QTest::newRow("clearing / history marks") << int(Czyszczenie) << int(HistoriaB) << 3;
    QTest::newRow("clearing / repair of empty values")
        << int(Czyszczenie) << int(UzupelnienieB) << 3;
    QTest::newRow("client delete / numbering") << int(UsuniecieKlienta) << int(NumeracjaB) << 3;
    QTest::newRow("country delete / booking save")
        << int(UsuniecieKraju) << int(ZapisNowegoB) << int(RegionNowego);
    // The package brings both clients under other keys, found by their identities, and names
    // no country, vehicle or region (which the restore would wait for first): the merge waits
    // for the second client, the restore comes to the first.
    QTest::newRow("merge / restore, clients by identity")
        << int(Scalenie) << int(OdzyskanieB) << int(DrugiKlient);
    // The merge holds both vehicles "KR 2" its bookings name and waits for the first by ID; the
    // hand-over to "KR 2" comes to them, the second of them stored first.
    QTest::newRow("merge / hand-over, one registration")
        << int(Scalenie) << int(PrzekazanieB) << int(PierwszeKR2);
}

// Each pair of writers meets in one order of events (Spotkanie): desk A waits for the booking
// the test holds, desk B begins while it waits. Neither desk is refused as busy, desk A writes,
// and what both leave is whole.
void TestKolejnoscBlokad::spotkaniePisarzy()
{
    if (!TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server (scripts/test starts one)");
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, trzymana);
    Para f;
    QVERIFY(f.przygotuj(QStringLiteral("kolvera_spotkanie_pisarzy")));
    QVERIFY(f.nowaRunda(0));
    QVERIFY(f.doSpotkania());
    if (b == OdzyskanieB)
        QVERIFY(f.tozsamosciKlientow());
    if (trzymana == PierwszeKR2)
        QVERIFY(f.dwaKR2());
    if (trzymana == PierwszyUlubiony)
        QVERIFY(f.dwaUlubione());
    if (a == Odzyskanie || b == OdzyskanieB)
        QVERIFY(f.archiwum());
    if (a == Scalenie && b == OdzyskanieB)
        QVERIFY(f.paczka(
            {QStringLiteral("UPDATE TS_Klienci SET IDUni=CASE IDUni WHEN '1K' THEN '51P' ELSE "
                            "'52P' END, IDK=NULL, IDR=NULL"),
             QStringLiteral("UPDATE TS_Zgloszenia SET A1=NULL, A2=NULL, Kraj1=NULL, Kraj2=NULL, "
                            "Rejon1=NULL, Rejon2=NULL, IDK=NULL")}));
    else if (a == Scalenie)
        QVERIFY(f.paczka());
    // Bookings of an earlier version, an empty discount in each, for the start to fill.
    if (b == UzupelnienieB)
        QVERIFY(f.wykonaj(QStringLiteral("UPDATE TS_Zgloszenia SET Rabat=NULL")));
    // The history cleaning's UPDATE, the client delete's DELETE and the repair's UPDATE by
    // their conditions would take the bookings as the table stores them: from the last by ID.
    if (b == HistoriaB || a == UsuniecieKlienta || b == UzupelnienieB)
        QVERIFY(f.odwrocone());
    StanowiskoB stanowisko(core::serverConnectionText());
    const QPair<QString, int> wiersz = f.trzymany(trzymana);
    Spotkanie spotkanie(wiersz.first, wiersz.second, stanowisko, f.piszB(Pisarz(b)));
    spotkanie.start();
    QVERIFY2(spotkanie.blad.isEmpty(), qPrintable(spotkanie.blad));
    const Wynik wa = f.piszA(Pisarz(a));
    spotkanie.koniec();
    QVERIFY2(spotkanie.blad.isEmpty(), qPrintable(spotkanie.blad));
    QVERIFY2(spotkanie.czekalA, "desk A did not come to the row held");
    const std::optional<Wynik> wb = stanowisko.wynik();
    QVERIFY2(wb, "desk B's write did not end");
    QVERIFY2(wa.rodzaj == Wynik::Zapisano, qPrintable(QStringLiteral("desk A: ") + wa.tekst));
    QVERIFY2(wb->rodzaj == Wynik::Zapisano || wb->rodzaj == Wynik::Odmowa,
             qPrintable(QStringLiteral("desk B: ") + wb->tekst));
    const QString niecaly = f.niecale(b != ZnacznikiB);
    QVERIFY2(niecaly.isEmpty(), qPrintable(niecaly));
    if (b == UlubionyB)
        QCOMPARE(Para::wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Ulubione WHERE Nazwa=?"),
                               {kUlubiony})
                     .toInt(),
                 0);
    if (b == UzupelnienieB)
        QCOMPARE(Para::wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia WHERE "
                                              "Rabat IS NULL"))
                     .toInt(),
                 0);
    // The print marks are on the last booking of each client.
    if (b == ZnacznikiB && wb->rodzaj == Wynik::Zapisano) {
        QVERIFY(f.glowna(QStringLiteral("IDTemp"), f.ids.at(4)).toInt() > 0);
        QVERIFY(f.glowna(QStringLiteral("IDTemp"), f.ids.at(7)).toInt() > 0);
    }
    // The merge wrote every booking of its package (a restore after it wrote them over).
    if (a == Scalenie && b != OdzyskanieB)
        QCOMPARE(Para::wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia WHERE "
                                              "Uwagi='z paczki'"))
                     .toInt(),
                 kZgloszen);
}

QTEST_MAIN(TestKolejnoscBlokad)
#include "tst_kolejnoscblokad.moc"
