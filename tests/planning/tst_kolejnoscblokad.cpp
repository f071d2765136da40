// Two desks on the PostgreSQL test server writing the same bookings at once, each through its
// real path: desk A in the program's own window and connections, desk B on a thread with its own
// connection. Each pair of writers races many rounds over the day's bookings, the route's stops
// and the list in the reverse order of the bookings' IDs; neither desk is ever refused as busy
// (a deadlock), and what the rounds leave is whole.

#include "PlanowanieTestSupport.h"

#include "core/BladBazy.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/ZapisListy.h"
#include "dictionaries/Repricing.h"
#include "lists/DaneWyjazdu.h"
#include "maintenance/Reindeks.h"
#include "map/ZapisTrasy.h"
#include "planning/CzyszczenieEtapu.h"
#include "planning/EtapyPlanowania.h"
#include "planning/Przydzial.h"
#include "routes/Przystanki.h"

#include <QSemaphore>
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
                for (;;) {
                    m_start.acquire();
                    if (m_koniec)
                        break;
                    m_wynik = otwarte ? m_praca(d) : Wynik{Wynik::Blad, e};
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
        m_start.release();
    }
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
};

// The writers of a pair.
enum Pisarz {
    Czyszczenie,   // A: "Czyść Etap 1"
    NumeracjaA1,   // A: "1 2 3" on the stop list of stage 1
    NumeracjaA2,   // A: the same on stage 2
    Przydzial,     // A: the stage picker gives one booking KR 2
    PrzeliczenieA, // A: re-pricing
    ZapisTrasyB,   // B: the route save on the map
    NumeracjaB,    // B: the stop list's numbers of stage 1
    PrzekazanieB,  // B: the hand-over of one booking
    PrzeliczenieB, // B: re-pricing
    HistoriaB,     // B: the marks of the history cleaning
};

class TestKolejnoscBlokad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paraPisarzy_data();
    void paraPisarzy();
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
        default:
            return [](QSqlDatabase) {
                return Wynik{Wynik::Blad, QStringLiteral("not a writer of desk B")};
            };
        }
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
    // booking at one rate and one history mark. Empty when whole.
    QString niecale() const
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
        if (znaki.size() > 1)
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

QTEST_MAIN(TestKolejnoscBlokad)
#include "tst_kolejnoscblokad.moc"
