// Two desks on one database. Desk A reads rows, desk B changes them on its own connection, and
// only then does desk A write what it read. Each row of the table is one write path of the
// program; it runs on one database file opened by two connections and on the PostgreSQL test
// server. After it, desk B's change is still there, and desk A's write was refused with its
// message or merged with B's change as that path merges.
//
// A row names what both desks start from, desk A's work (which calls `miedzy` at the moment
// between its read and its write), desk B's change and the checks. Desk B always runs in a
// thread of its own: on the server a path that holds the rows it writes makes desk B wait for
// its commit, and the row goes on as soon as desk B has either finished or waits for a lock.

#include "../dictionaries/SlownikiTestSupport.h"
#include "../planning/PlanowanieTestSupport.h"

#include "../map/MapTestSupport.h"

#include "booking/KlientForm.h"
#include "booking/ZapisZgloszenia.h"
#include "booking/ZgloszenieForm.h"
#include "core/Clock.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Lookups.h"
#include "core/PostepPracy.h"
#include "core/Schema.h"
#include "dictionaries/KierowcaForm.h"
#include "dictionaries/KwotaObca.h"
#include "dictionaries/KrajForm.h"
#include "dictionaries/RegionForm.h"
#include "dictionaries/Repricing.h"
#include "dictionaries/SamochodyForm.h"
#include "dictionaries/Slowniki.h"
#include "lists/DaneList.h"
#include "lists/Listy.h"
#include "lists/Modele.h"
#include "lists/PoleceniaWyjazdu.h"
#include "lists/PrzekazForm.h"
#include "lists/PoleceniaDane.h"
#include "maintenance/Archiwum.h"
#include "maintenance/Odzyskaj.h"
#include "maintenance/Paczki.h"
#include "maintenance/PlikZewnetrzny.h"
#include "maintenance/Reindeks.h"
#include "maintenance/UstawieniaForm.h"
#include "mainwindow/MainState.h"
#include "map/MapState.h"
#include "map/MapaPodlaczenie.h"
#include "planning/EtapyPlanowania.h"
#include "planning/Przydzial.h"
#include "routes/PojazdyDnia.h"

#include <QAtomicInteger>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace
{

const QString D = QStringLiteral("2025-03-10");
const QDate dD(2025, 3, 10);

// One run of a row: the main window with its three vehicles on the chosen database (desk A),
// and whatever the row keeps between its steps.
struct Stanowiska : PlanFixture {
    bool serwer = false;
    QVariantMap dane; // what the row's steps hand to one another

    QVariant wartosc(const QString &sql, const QVariantList &v = {})
    {
        return MainWindowFixture::wartosc(sql, v);
    }

    // Desk B's change on a connection of its own, in a thread of its own. Returns once desk B
    // has finished or, on the server, waits for a lock desk A holds; dokoncz() waits for the
    // rest.
    void zmianaB(const std::function<QString(QSqlDatabase)> &zmiana)
    {
        m_pid = 0;
        m_bladB.clear();
        // The main connection belongs to this thread: desk B is told where it points.
        const QString plik = serwer ? QString() : core::ConBaza().databaseName();
        const QString klucz = core::state().BazaZHaslem ? core::hasloBazy() : QString();
        const QString tekstPolaczenia = serwer ? core::serverConnectionText() : QString();
        m_b.reset(QThread::create([this, zmiana, plik, klucz, tekstPolaczenia] {
            const QString nazwa = QStringLiteral("stanowisko_b");
            {
                QString blad;
                const bool otwarte =
                    serwer ? core::openOdbc(nazwa, tekstPolaczenia, &blad)
                           : core::openDatabaseFile(nazwa, plik, klucz, false, false, &blad);
                QSqlDatabase b = QSqlDatabase::database(nazwa, false);
                if (!otwarte) {
                    m_bladB = QStringLiteral("desk B did not connect: ") + blad;
                } else {
                    if (serwer) {
                        QSqlQuery q(b);
                        if (q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next())
                            m_pid = q.value(0).toInt();
                    }
                    m_pidZnany.storeRelease(1);
                    m_bladB = zmiana(b);
                }
            }
            m_pidZnany.storeRelease(1);
            core::closeConnection(nazwa);
        }));
        m_pidZnany.storeRelease(0);
        m_b->start();
        while (!m_b->isFinished()) {
            if (serwer && m_pidZnany.loadAcquire() && m_pid > 0 && czekaNaBlokade(m_pid))
                return;
            QThread::yieldCurrentThread();
            QCoreApplication::processEvents();
        }
    }

    // Desk B has ended; its error, empty when its change went through.
    QString dokoncz()
    {
        if (m_b) {
            m_b->wait();
            m_b.reset();
        }
        return m_bladB;
    }

    ~Stanowiska() { core::closeConnection(QStringLiteral("stanowisko_obserwator")); }

    // Whether the server session `pid` waits for a lock another session holds. Asked on a
    // connection of its own: a session's view of the others stays as it was for the rest of a
    // transaction, and desk A may be inside one.
    bool czekaNaBlokade(int pid)
    {
        const QString nazwa = QStringLiteral("stanowisko_obserwator");
        QSqlDatabase o = QSqlDatabase::database(nazwa, false);
        if (!o.isOpen())
            o = TestEnvironment::drugieStanowisko(nazwa);
        QSqlQuery q(o);
        return q.prepare(QStringLiteral("SELECT wait_event_type FROM pg_stat_activity WHERE pid=?")) &&
               (q.addBindValue(pid), q.exec()) && q.next() &&
               q.value(0).toString() == QLatin1String("Lock");
    }

private:
    std::unique_ptr<QThread> m_b;
    QAtomicInteger<int> m_pidZnany = 0;
    int m_pid = 0;
    QString m_bladB;
};

// A statement run by desk B on its connection; its error text, empty when it went through.
QString wykonajB(QSqlDatabase b, const QString &sql, const QVariantList &v)
{
    QSqlQuery q(b);
    if (!q.prepare(sql))
        return q.lastError().text();
    for (const QVariant &x : v)
        q.addBindValue(x);
    return q.exec() ? QString() : q.lastError().text();
}

struct Przypadek {
    QString nazwa;
    std::function<void(Stanowiska &)> przygotuj;
    // Desk A: its read, miedzy() (desk B acts), its write.
    std::function<void(Stanowiska &, const std::function<void()> &miedzy)> deskA;
    std::function<QString(Stanowiska &, QSqlDatabase b)> deskB;
    std::function<void(Stanowiska &)> sprawdz;
};

// --- The booking window ------------------------------------------------------------------------

// Booking 1 of client Kowalski: persons, paid by transfer (3), remark "stara", street "Stara".
void zgloszenieDoEdycji(Stanowiska &f)
{
    const int k = PlanFixture::klient(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const int r = f.wartosc(QStringLiteral("SELECT ID FROM TS_Region WHERE IDP=1")).toInt();
    f.dane[QStringLiteral("id")] = PlanFixture::zgl(
        {{"IDP", k}, {"Data", D}, {"LpZ", 1}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 1},
         {"IloscDB", 0}, {"IloscZ", 0}, {"Kraj1", 1}, {"Rejon1", r}, {"Miejscowosc1", "Kraków"},
         {"Ulica1", "Stara"}, {"Kraj2", 1}, {"Rejon2", r}, {"Miejscowosc2", "Tarnów"},
         {"Koszt", 100.0}, {"KosztEU", 25.0}, {"Zaplata", 3}, {"Rabat", 0}, {"Uwagi", "stara"},
         {"A1", 0}, {"A2", 0}, {"Potwierdz", 0}});
}

// The window opened on the booking as the first tab's edit command opens it.
booking::ZgloszenieForm *otworzZgloszenie(int id)
{
    lists::WyboryZgloszenia w;
    if (!lists::wyboryZgloszenia(core::ConBaza(), id, w).ok)
        return nullptr;
    core::CoreState &s = core::state();
    s.IDKraj = 0;
    s.IDRegion = 0;
    booking::ZgloszenieForm *okno = booking::zaladujZgloszenieForm(w.idp, id);
    if (!okno)
        return nullptr;
    s.WyboryList[2] = w.rodzaj;
    s.WyboryList[4] = w.rejon1;
    s.WyboryList[5] = w.rejon2;
    s.WyboryList[6] = w.zaplata;
    s.WyboryList[7] = w.tempKraj;
    s.TrybOkna = QStringLiteral("PoprawWyjazd");
    okno->show();
    QCoreApplication::processEvents();
    return okno;
}

// "Zapisz", every question answered "TAK".
void zapisz(Stanowiska &f, booking::ZgloszenieForm *okno)
{
    ScriptedDialogHost &h = f.env.host();
    h.messages.clear();
    h.messageAnswers.clear();
    for (int i = 0; i < 5; ++i)
        h.answerYes();
    okno->Command1_Click();
}

// The messages of the last save but the questions about the cost (the regions have no prices,
// so the stored cost differs from the suggestion).
QStringList inneNizOKoszt(Stanowiska &f)
{
    QStringList t;
    for (const QString &m : f.env.host().messageTexts()) {
        if (!m.endsWith(QStringLiteral("Czy tak ma pozostać ?")))
            t << m;
    }
    return t;
}

// Desk A opens the booking, desk B sets `zmianaB`, desk A changes the street only and saves.
// odrzucony: the save is refused with its message and, answered "TAK", the window reads the
// booking again and a second save keeps B's change; otherwise the save writes A's street
// beside B's change.
Przypadek oknoZgloszenia(const QString &nazwa, const QString &zmianaB, const QVariantList &v,
                         const QString &kolumna, const QVariant &poZmianie, bool odrzucony)
{
    return {
        nazwa, zgloszenieDoEdycji,
        [=](Stanowiska &f, const std::function<void()> &miedzy) {
            const int id = f.dane.value(QStringLiteral("id")).toInt();
            QPointer<booking::ZgloszenieForm> okno = otworzZgloszenie(id);
            QVERIFY(okno);
            miedzy();
            okno->XPText5->setText(QStringLiteral("Nowa"));
            zapisz(f, okno);
            if (!odrzucony) {
                QCOMPARE(inneNizOKoszt(f), QStringList());
                QVERIFY(!okno || okno->zamkniete());
                return;
            }
            QCOMPARE(inneNizOKoszt(f).size(), 1);
            const core::MessageRequest m = f.env.host().messages.last();
            QVERIFY(m.question);
            QCOMPARE(m.text, QStringLiteral("Zgłoszenie nr %1 zostało zmienione na innym "
                                            "stanowisku - zmiany nie zostały zapisane.")
                                     .arg(id) +
                                 QChar(13) + QChar(13) +
                                 QStringLiteral("Czy wczytać zgłoszenie ponownie ?"));
            QVERIFY(okno && !okno->zamkniete());
            QCOMPARE(f.wartosc(QStringLiteral("SELECT Ulica1 FROM TS_Zgloszenia WHERE ID=?"), {id})
                         .toString(),
                     QStringLiteral("Stara"));
            // Read again: the window shows B's change and the stored street; saved as it is
            // now, with A's street typed again, the row keeps B's change.
            QCOMPARE(okno->XPText5->text(), QStringLiteral("Stara"));
            f.dane[QStringLiteral("zaplata")] = okno->XPCombo6->currentIndex();
            f.dane[QStringLiteral("uwagi")] = okno->XPText15->toPlainText();
            okno->XPText5->setText(QStringLiteral("Nowa"));
            zapisz(f, okno);
            QCOMPARE(inneNizOKoszt(f), QStringList());
            QVERIFY(!okno || okno->zamkniete());
        },
        [=](Stanowiska &f, QSqlDatabase b) {
            return wykonajB(b,
                            QStringLiteral("UPDATE TS_Zgloszenia SET ") + zmianaB +
                                QStringLiteral(" WHERE ID=?"),
                            v + QVariantList{f.dane.value(QStringLiteral("id"))});
        },
        [=](Stanowiska &f) {
            const int id = f.dane.value(QStringLiteral("id")).toInt();
            const QVariant teraz = f.wartosc(
                QStringLiteral("SELECT %1 FROM TS_Zgloszenia WHERE ID=?").arg(kolumna), {id});
            if (poZmianie.typeId() == QMetaType::Double)
                QCOMPARE(teraz.toDouble(), poZmianie.toDouble());
            else
                QCOMPARE(teraz.toString(), poZmianie.toString());
            QCOMPARE(f.wartosc(QStringLiteral("SELECT Ulica1 FROM TS_Zgloszenia WHERE ID=?"), {id})
                         .toString(),
                     QStringLiteral("Nowa"));
            if (kolumna == QLatin1String("Zaplata")) {
                QCOMPARE(f.wartosc(QStringLiteral("SELECT Uwagi FROM TS_Zgloszenia WHERE ID=?"),
                                   {id})
                             .toString(),
                         QStringLiteral("nowa"));
                // The window read again showed the transfer as registered.
                QCOMPARE(f.dane.value(QStringLiteral("zaplata")).toInt(), 1);
                QCOMPARE(f.dane.value(QStringLiteral("uwagi")).toString(), QStringLiteral("nowa"));
            }
        }};
}

// --- The client card ---------------------------------------------------------------------------

// Desk A opens client Kowalski's card, desk B changes his phone, desk A changes the street only
// and saves: refused with its message; read again, the card shows B's phone and a second save
// keeps it.
Przypadek kartaKlienta()
{
    return {
        QStringLiteral("client card / phone"),
        [](Stanowiska &f) {
            const int r = f.wartosc(QStringLiteral("SELECT ID FROM TS_Region WHERE IDP=1")).toInt();
            f.dane[QStringLiteral("id")] = core::insertRow(
                core::ConBaza(), QStringLiteral("TS_Klienci"),
                {QStringLiteral("Nazwisko"), QStringLiteral("Imie"), QStringLiteral("Miejscowosc"),
                 QStringLiteral("Ulica"), QStringLiteral("Telefon1"), QStringLiteral("Staly"),
                 QStringLiteral("IDK"), QStringLiteral("IDR")},
                {QStringLiteral("Kowalski"), QStringLiteral("Jan"), QStringLiteral("Kraków"),
                 QStringLiteral("Stara"), QStringLiteral("+48600100200"), 0, 1, r});
        },
        [](Stanowiska &f, const std::function<void()> &miedzy) {
            const int id = f.dane.value(QStringLiteral("id")).toInt();
            core::state().TrybOkna = QStringLiteral("PoprawKlient");
            QPointer<booking::KlientForm> karta = booking::zaladujKlientForm(id);
            QVERIFY(karta);
            karta->show();
            QCoreApplication::processEvents();
            miedzy();
            karta->XPText5->setText(QStringLiteral("Nowa"));
            ScriptedDialogHost &h = f.env.host();
            h.messages.clear();
            h.answerYes();
            karta->Command1_Click();
            QCOMPARE(h.messageTexts(),
                     QStringList{QStringLiteral("Klient Kowalski Jan został zmieniony na innym "
                                                "stanowisku - zmiany nie zostały zapisane.") +
                                 QChar(13) + QChar(13) +
                                 QStringLiteral("Czy wczytać kartę klienta ponownie ?")});
            QVERIFY(karta && !karta->zamkniete());
            QCOMPARE(f.wartosc(QStringLiteral("SELECT Ulica FROM TS_Klienci WHERE ID=?"), {id})
                         .toString(),
                     QStringLiteral("Stara"));
            QCOMPARE(karta->XPText7->text(), QStringLiteral("+48700700700"));
            QCOMPARE(karta->XPText5->text(), QStringLiteral("Stara"));
            karta->XPText5->setText(QStringLiteral("Nowa"));
            h.messages.clear();
            karta->Command1_Click();
            QCOMPARE(h.messageTexts(), QStringList());
            QVERIFY(!karta || karta->zamkniete());
        },
        [](Stanowiska &f, QSqlDatabase b) {
            return wykonajB(b, QStringLiteral("UPDATE TS_Klienci SET Telefon1=? WHERE ID=?"),
                            {QStringLiteral("+48700700700"), f.dane.value(QStringLiteral("id"))});
        },
        [](Stanowiska &f) {
            const int id = f.dane.value(QStringLiteral("id")).toInt();
            QCOMPARE(f.wartosc(QStringLiteral("SELECT Telefon1 FROM TS_Klienci WHERE ID=?"), {id})
                         .toString(),
                     QStringLiteral("+48700700700"));
            QCOMPARE(f.wartosc(QStringLiteral("SELECT Ulica FROM TS_Klienci WHERE ID=?"), {id})
                         .toString(),
                     QStringLiteral("Nowa"));
        }};
}

// --- The package merge -------------------------------------------------------------------------

// Stops a merge at the start of its bookings, when its clients have been looked up (or a copy
// at the start of the table `tabela`).
class PrzerwaScalania : public core::ArchiveProgress
{
public:
    explicit PrzerwaScalania(std::function<void()> f,
                             const QString &tabela = QStringLiteral("Zgloszenia"))
        : m_f(std::move(f)), m_tabela(tabela)
    {
    }
    void setVisible(bool) override {}
    void setValue(int) override {}
    void setStatus(const QString &text) override
    {
        if (text == m_tabela && m_f)
            std::exchange(m_f, {})();
    }

private:
    std::function<void()> m_f;
    QString m_tabela;
};

// A package of client "7B" (Nowak, as the main database holds him) with three bookings.
QString paczka(Stanowiska &f)
{
    const QString plik = f.env.path(QStringLiteral("PaczkaDanych.db"));
    const QString nazwa = QStringLiteral("tworzenie_paczki");
    bool ok = core::openDatabaseFile(nazwa, plik, core::hasloBazy(), true) &&
              core::CreateSchema(QSqlDatabase::database(nazwa, false),
                                 {QStringLiteral("TS_Klienci"), QStringLiteral("TS_Zgloszenia")});
    {
        QSqlDatabase p = QSqlDatabase::database(nazwa, false);
        ok = ok && core::insertRow(p, QStringLiteral("TS_Klienci"),
                                   {QStringLiteral("Nazwisko"), QStringLiteral("IDUni")},
                                   {QStringLiteral("Nowak"), QStringLiteral("7B")}) > 0;
        for (int i = 1; ok && i <= 3; ++i)
            ok = core::insertRow(p, QStringLiteral("TS_Zgloszenia"),
                                 {QStringLiteral("IDP"), QStringLiteral("Data"),
                                  QStringLiteral("Co"), QStringLiteral("IDUni")},
                                 {1, D, QStringLiteral("O"), QStringLiteral("%1B").arg(i)}) > 0;
    }
    core::closeConnection(nazwa);
    return ok ? plik : QString();
}

Przypadek scalenieIUsuniecieKlienta()
{
    return {
        QStringLiteral("package merge / client deleted"),
        [](Stanowiska &f) {
            f.dane[QStringLiteral("klient")] = core::insertRow(
                core::ConBaza(), QStringLiteral("TS_Klienci"),
                {QStringLiteral("Nazwisko"), QStringLiteral("IDUni")},
                {QStringLiteral("Nowak"), QStringLiteral("7B")});
            f.dane[QStringLiteral("paczka")] = paczka(f);
        },
        [](Stanowiska &f, const std::function<void()> &miedzy) {
            const QString plik = f.dane.value(QStringLiteral("paczka")).toString();
            QVERIFY(!plik.isEmpty());
            // A database file lets one writer in at a time: there desk B's delete comes before
            // the merge's transaction, on the server while the merge holds it.
            PrzerwaScalania przerwa(f.serwer ? miedzy : std::function<void()>());
            if (!f.serwer)
                miedzy();
            core::state().postep = &przerwa;
            const QString kopia = QStringLiteral("ConKopia");
            const maintenance::WynikSprawdzenia s = maintenance::otworzPlikZewnetrzny(
                kopia, plik, maintenance::wymaganiaPaczki());
            QVERIFY2(s.ok, qPrintable(s.blad));
            const maintenance::WynikScalenia w =
                maintenance::ScalPaczke(QSqlDatabase::database(kopia, false), core::ConBaza());
            core::state().postep = nullptr;
            maintenance::zamknijPlikZewnetrzny(kopia);
            QVERIFY2(w.ok, qPrintable(w.blad));
        },
        [](Stanowiska &f, QSqlDatabase b) {
            const core::BladBazy e =
                lists::usunKlienta(b, f.dane.value(QStringLiteral("klient")).toInt());
            return e.ok ? QString() : e.opis;
        },
        [](Stanowiska &f) {
            // B's delete stands, and no booking is left without its client.
            QCOMPARE(f.wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Klienci WHERE ID=?"),
                               {f.dane.value(QStringLiteral("klient"))})
                         .toInt(),
                     0);
            QCOMPARE(f.wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia z WHERE NOT "
                                              "EXISTS (SELECT 1 FROM TS_Klienci k WHERE "
                                              "k.ID=z.IDP)"))
                         .toInt(),
                     0);
        }};
}

// --- The restore and the package build --------------------------------------------------------

// Clients Nowak 1 to 20 in the main database, their IDs kept as "klienci".
constexpr int kKlientow = 20;

void klienciDoUsuniecia(Stanowiska &f)
{
    QVariantList klienci;
    for (int i = 1; i <= kKlientow; ++i)
        klienci << core::insertRow(core::ConBaza(), QStringLiteral("TS_Klienci"),
                                   {QStringLiteral("Nazwisko"), QStringLiteral("Imie"),
                                    QStringLiteral("IDUni")},
                                   {QStringLiteral("Nowak"), QString::number(i),
                                    QStringLiteral("%1K").arg(i)});
    f.dane[QStringLiteral("klienci")] = klienci;
}

// Desk B deletes every one of them with his bookings, as the first tab's command does.
QString usunKlientow(Stanowiska &f, QSqlDatabase b)
{
    for (const QVariant &k : f.dane.value(QStringLiteral("klienci")).toList()) {
        const core::BladBazy e = lists::usunKlienta(b, k.toInt());
        if (!e.ok)
            return e.opis;
    }
    return QString();
}

// Bookings of a database without their client.
int sieroty(QSqlDatabase db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia z WHERE NOT EXISTS (SELECT 1 "
                                 "FROM TS_Klienci k WHERE k.ID=z.IDP)")) &&
                   q.next()
               ? q.value(0).toInt()
               : -1;
}

// No booking is left without its client, and on the server desk B's deletes stand.
void klienciUsunieciBezSierot(Stanowiska &f)
{
    QCOMPARE(sieroty(core::ConBaza()), 0);
    if (f.serwer)
        QCOMPARE(f.wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Klienci WHERE "
                                          "Nazwisko='Nowak'"))
                     .toInt(),
                 0);
}

// An archive of the twenty clients, under their IDs in the main database, with two bookings
// each that the main database lacks.
QString archiwumKlientow(Stanowiska &f)
{
    const QString plik = f.env.path(QStringLiteral("Kopia_Kolvera_2025_03_10.db"));
    const QString nazwa = QStringLiteral("tworzenie_archiwum");
    bool ok = core::openDatabaseFile(nazwa, plik, core::hasloBazy(), true) &&
              core::CreateSchema(QSqlDatabase::database(nazwa, false));
    {
        QSqlDatabase a = QSqlDatabase::database(nazwa, false);
        const QVariantList klienci = f.dane.value(QStringLiteral("klienci")).toList();
        for (qsizetype i = 0; ok && i < klienci.size(); ++i) {
            ok = core::insertRow(a, QStringLiteral("TS_Klienci"),
                                 {QStringLiteral("ID"), QStringLiteral("Nazwisko"),
                                  QStringLiteral("IDUni")},
                                 {klienci.at(i), QStringLiteral("Nowak"),
                                  QStringLiteral("%1K").arg(i + 1)}) > 0;
            for (int j = 0; ok && j < 2; ++j)
                ok = core::insertRow(a, QStringLiteral("TS_Zgloszenia"),
                                     {QStringLiteral("IDP"), QStringLiteral("Data"),
                                      QStringLiteral("Co"), QStringLiteral("IDUni")},
                                     {klienci.at(i), D, QStringLiteral("O"),
                                      QStringLiteral("%1Z%2").arg(i + 1).arg(j)}) > 0;
        }
    }
    core::closeConnection(nazwa);
    return ok ? plik : QString();
}

// Desk A restores the archive; desk B deletes the clients once the restore has reached the
// bookings (in a database file, where one writer is let in at a time, before the restore).
Przypadek odzyskanieIUsuniecieKlientow()
{
    return {
        QStringLiteral("restore / clients deleted"),
        [](Stanowiska &f) {
            klienciDoUsuniecia(f);
            f.dane[QStringLiteral("archiwum")] = archiwumKlientow(f);
        },
        [](Stanowiska &f, const std::function<void()> &miedzy) {
            const QString plik = f.dane.value(QStringLiteral("archiwum")).toString();
            QVERIFY(!plik.isEmpty());
            if (!f.serwer)
                miedzy();
            const QString kopia = QStringLiteral("ConKopia");
            const maintenance::WynikSprawdzenia s = maintenance::otworzPlikZewnetrzny(
                kopia, plik, maintenance::wymaganiaArchiwum());
            QVERIFY2(s.ok, qPrintable(s.blad));
            // The first row the restore adds is a booking: the clients are all there.
            bool wZgloszeniach = false;
            const maintenance::WynikOdzyskania w = maintenance::odzyskajArchiwum(
                QSqlDatabase::database(kopia, false), core::ConBaza(), [&](const QVariant &) {
                    if (f.serwer && !std::exchange(wZgloszeniach, true))
                        miedzy();
                });
            maintenance::zamknijPlikZewnetrzny(kopia);
            QVERIFY2(w.ok, qPrintable(w.blad));
        },
        usunKlientow,
        [](Stanowiska &f) {
            klienciUsunieciBezSierot(f);
            // In a database file the restore, which came after the deletes, brought the clients
            // back with their bookings.
            if (!f.serwer)
                QCOMPARE(f.wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia")).toInt(),
                         2 * kKlientow);
        }};
}

// Desk A builds a package of the date's bookings; desk B deletes the clients once the build
// has copied the bookings and before it copies the clients.
Przypadek paczkaIUsuniecieKlientow()
{
    return {
        QStringLiteral("package build / clients deleted"),
        [](Stanowiska &f) {
            klienciDoUsuniecia(f);
            for (const QVariant &k : f.dane.value(QStringLiteral("klienci")).toList()) {
                for (int j = 0; j < 2; ++j)
                    PlanFixture::zgl({{"IDP", k},
                                      {"Data", D},
                                      {"Co", "O"},
                                      {"Ilosc", 1},
                                      {"IDUni", QStringLiteral("%1Z%2").arg(k.toInt()).arg(j)}});
            }
        },
        [](Stanowiska &f, const std::function<void()> &miedzy) {
            const QString plik = f.env.path(QStringLiteral("PaczkaDanych.db"));
            PrzerwaScalania przerwa(miedzy, QStringLiteral("Klienci"));
            core::state().postep = &przerwa;
            const maintenance::BuildResult r =
                maintenance::buildCopyFile(plik, maintenance::BuildMode::Package, D, D);
            core::state().postep = nullptr;
            QVERIFY2(r.ok, qPrintable(r.error));
            const QString nazwa = QStringLiteral("odczyt_paczki");
            {
                QVERIFY(core::openDatabaseFile(nazwa, plik, core::hasloBazy(), false));
                QSqlDatabase p = QSqlDatabase::database(nazwa, false);
                QSqlQuery q(p);
                QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia")) && q.next());
                f.dane[QStringLiteral("wPaczce")] = q.value(0);
                f.dane[QStringLiteral("sierotyPaczki")] = sieroty(p);
            }
            core::closeConnection(nazwa);
        },
        usunKlientow,
        [](Stanowiska &f) {
            klienciUsunieciBezSierot(f);
            // The file is the picture of one moment: the bookings with their clients.
            QCOMPARE(f.dane.value(QStringLiteral("wPaczce")).toInt(), 2 * kKlientow);
            QCOMPARE(f.dane.value(QStringLiteral("sierotyPaczki")).toInt(), 0);
        }};
}

// --- History cleaning and the print marks ------------------------------------------------------

// Clients 1 to 3 with three, two and one bookings; the last print of desk B marked each one's
// newest ("najnowsze"; "od" and "do": the range of its marks).
void historiaIWydruk(Stanowiska &f)
{
    QVariantList klienci;
    QVariantList najnowsze;
    for (int n : {3, 2, 1}) {
        const int k = PlanFixture::klient(QStringLiteral("Klient %1").arg(n), QString());
        klienci << k;
        int id = 0;
        for (int i = 0; i < n; ++i)
            id = PlanFixture::zgl({{"IDP", k}, {"Data", D}, {"Co", "O"}, {"Ilosc", 1}});
        najnowsze << id;
    }
    f.dane[QStringLiteral("klienci")] = klienci;
    f.dane[QStringLiteral("najnowsze")] = najnowsze;
    lists::Znaczniki z;
    QVector<int> ids;
    for (const QVariant &k : std::as_const(klienci))
        ids << k.toInt();
    QVERIFY(lists::oznaczOstatnieZgloszenia(core::ConBaza(), ids, z).ok);
    QCOMPARE(z.do_ - z.od, 2);
    f.dane[QStringLiteral("od")] = z.od;
    f.dane[QStringLiteral("do")] = z.do_;
}

// Whether desk B's print lists the newest booking of each client and nothing else: the
// bookings whose mark lies in its range.
void wydrukB(Stanowiska &f)
{
    QSqlQuery q(core::ConBaza());
    QVERIFY(q.prepare(QStringLiteral("SELECT ID FROM TS_Zgloszenia WHERE IDTemp BETWEEN ? AND ? "
                                     "ORDER BY ID")));
    q.addBindValue(f.dane.value(QStringLiteral("od")));
    q.addBindValue(f.dane.value(QStringLiteral("do")));
    QVERIFY(q.exec());
    QVariantList ids;
    while (q.next())
        ids << q.value(0).toInt();
    QCOMPARE(ids, f.dane.value(QStringLiteral("najnowsze")).toList());
}

// Desk A's history cleaning (one booking kept per client) marks what it would delete and asks;
// desk B prints the last bookings again meanwhile; desk A deletes. Neither clears the other's
// marks: B's print lists its three bookings throughout, and the cleaning deletes its three.
Przypadek historiaIZnaczniki()
{
    return {QStringLiteral("history cleaning / print marks"), historiaIWydruk,
            [](Stanowiska &f, const std::function<void()> &miedzy) {
                const maintenance::WynikCzyszczenia o =
                    maintenance::oznaczHistorie(core::ConBaza(), 1);
                QVERIFY2(o.ok, qPrintable(o.blad));
                QCOMPARE(o.liczba, 3);
                wydrukB(f);
                miedzy();
                const maintenance::WynikCzyszczenia u =
                    maintenance::usunHistorie(core::ConBaza(), 1, o.znak);
                QVERIFY2(u.ok, qPrintable(u.blad));
                QCOMPARE(u.liczba, 3);
            },
            [](Stanowiska &f, QSqlDatabase b) {
                lists::Znaczniki z{f.dane.value(QStringLiteral("od")).toInt(),
                                   f.dane.value(QStringLiteral("do")).toInt()};
                QVector<int> ids;
                for (const QVariant &k : f.dane.value(QStringLiteral("klienci")).toList())
                    ids << k.toInt();
                const core::BladBazy e = lists::oznaczOstatnieZgloszenia(b, ids, z);
                f.dane[QStringLiteral("od")] = z.od;
                f.dane[QStringLiteral("do")] = z.do_;
                return e.ok ? QString() : e.opis;
            },
            [](Stanowiska &f) {
                QCOMPARE(f.wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia")).toInt(),
                         3);
                wydrukB(f);
            }};
}

// --- The booking window read again -------------------------------------------------------------

// Desk A's booking window (the map in use) of a booking in Miasto1, a town the map does not
// know: the operator looks up Warszawa in the start place list and the distance; desk B changes
// the remark; desk A's save is refused and read again on "TAK": the place list, its coordinates
// and the distance are the booking's again, nothing of Warszawa.
Przypadek ponownieZMiejscem()
{
    return {
        QStringLiteral("booking window / place looked up, read again"),
        [](Stanowiska &f) {
            zgloszenieDoEdycji(f);
            QVERIFY(MainWindowFixture::wykonaj(
                QStringLiteral("UPDATE TS_Zgloszenia SET Miejscowosc1='Miasto1' WHERE ID=?"),
                {f.dane.value(QStringLiteral("id"))}));
            maptest::daneMapy(f.env);
        },
        [](Stanowiska &f, const std::function<void()> &miedzy) {
            struct Mapa {
                ~Mapa() { maptest::zamknijMape(); }
            } mapa;
            QVERIFY(map::zaladujOknoMapy());
            mainwindow::mainState().MapaAktywna = true;
            const int id = f.dane.value(QStringLiteral("id")).toInt();
            const std::unique_ptr<booking::ZgloszenieForm> okno(otworzZgloszenie(id));
            QVERIFY(okno);
            QVERIFY(okno->XPList1->selectedItems().isEmpty());
            okno->XPText4->setText(QStringLiteral("Warszawa"));
            okno->Image4->click();
            QVERIFY(okno->wybraneMiejsce(1).startsWith(QStringLiteral("Warszawa")));
            okno->XPButton1->click();
            QVERIFY(!okno->XPText26->text().isEmpty());
            miedzy();
            ScriptedDialogHost &h = f.env.host();
            h.messages.clear();
            h.messageAnswers.clear();
            for (int i = 0; i < 8; ++i)
                h.answerYes();
            okno->Command1_Click();
            QVERIFY(!okno->zamkniete());
            QCOMPARE(okno->XPText4->text(), QStringLiteral("Miasto1"));
            QCOMPARE(okno->wybraneMiejsce(1), QString());
            QVERIFY(!okno->Wspolrzedne1);
            QCOMPARE(map::mapState().WspolrzedneZgloszenia[1][1], 0.0f);
            QCOMPARE(okno->XPText26->text(), QString());
            QCOMPARE(okno->XPText15->toPlainText(), QStringLiteral("nowa"));
        },
        [](Stanowiska &f, QSqlDatabase b) {
            return wykonajB(b, QStringLiteral("UPDATE TS_Zgloszenia SET Uwagi='nowa' WHERE ID=?"),
                            {f.dane.value(QStringLiteral("id"))});
        },
        [](Stanowiska &f) {
            QVERIFY(f.wartosc(QStringLiteral("SELECT Lx1 FROM TS_Zgloszenia WHERE ID=?"),
                              {f.dane.value(QStringLiteral("id"))})
                        .isNull());
        }};
}

// --- The room test of an assignment ------------------------------------------------------------

// Booking x (3 persons) on KR 1 at stage 1, booking y (2 persons) without a vehicle; the day
// file built. KR 1 seats `miejsca` as the desk read its vehicles at start.
void dwaZgloszeniaNaKR1(Stanowiska &f, int miejsca)
{
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Auta SET O=? WHERE ID=?"),
                                       {miejsca, f.kr1}));
    mainwindow::pojazdWgId(f.kr1)->miejsca = miejsca;
    const int k = PlanFixture::klient(QStringLiteral("K"), QStringLiteral("L"));
    f.dane[QStringLiteral("x")] = PlanFixture::zgl({{"IDP", k}, {"Data", D}, {"TempKraj", 0},
                                                    {"Co", "O"}, {"Ilosc", 3}, {"LpZ", 1},
                                                    {"A1", f.kr1}, {"Lp1", 1}});
    f.dane[QStringLiteral("y")] = PlanFixture::zgl(
        {{"IDP", k}, {"Data", D}, {"TempKraj", 0}, {"Co", "O"}, {"Ilosc", 2}, {"LpZ", 2}});
    f.t->SSTab1->setCurrentIndex(1);
    f.wyjazd(dD);
}

// Desk B sets vehicle `rejestracja`'s seats (adding it to group A when it is not there); desk A
// then gives booking y that vehicle at stage 1.
Przypadek miejsceWPojezdzie(const QString &nazwa, int miejscaA, const QString &rejestracja,
                            int miejscaB, bool miesci)
{
    return {
        nazwa, [=](Stanowiska &f) { dwaZgloszeniaNaKR1(f, miejscaA); },
        [=](Stanowiska &f, const std::function<void()> &miedzy) {
            miedzy();
            const planning::WynikPrzydzialu w = planning::przydzielRazem(
                planning::etap(1), f.dane.value(QStringLiteral("y")).toInt(),
                QStringLiteral("(A) ") + rejestracja, D);
            QVERIFY2(w.blad.isEmpty(), qPrintable(w.blad));
            QCOMPARE(w.brakMiejsca, !miesci);
            QCOMPARE(w.zapisano, miesci);
        },
        [=](Stanowiska &, QSqlDatabase b) {
            QSqlQuery q(b);
            q.prepare(QStringLiteral("SELECT COUNT(*) FROM TS_Auta WHERE Rejestracja=?"));
            q.addBindValue(rejestracja);
            if (!q.exec() || !q.next())
                return q.lastError().text();
            return q.value(0).toInt() > 0
                       ? wykonajB(b, QStringLiteral("UPDATE TS_Auta SET O=? WHERE Rejestracja=?"),
                                  {miejscaB, rejestracja})
                       : wykonajB(b,
                                  QStringLiteral("INSERT INTO TS_Auta (Rejestracja, Grupa, O, P, "
                                                 "A) VALUES (?, 'A', ?, 20, 1)"),
                                  {rejestracja, miejscaB});
        },
        [=](Stanowiska &f) {
            const int y = f.dane.value(QStringLiteral("y")).toInt();
            const int auto_ = f.wartosc(QStringLiteral("SELECT ID FROM TS_Auta WHERE Rejestracja=?"),
                                        {rejestracja})
                                  .toInt();
            QCOMPARE(f.wartosc(QStringLiteral("SELECT O FROM TS_Auta WHERE ID=?"), {auto_}).toInt(),
                     miejscaB);
            QCOMPARE(PlanFixture::glowna(QStringLiteral("A1"), y).toInt() == auto_, miesci);
        }};
}

// --- Settings, remarks and the drivers of the day ---------------------------------------------

// Desk A opens the settings window, desk B changes the euro rate (as a re-pricing does), desk A
// changes the return days only and saves: refused with its message, the window shows the
// stored settings again, and a second save keeps B's rate.
Przypadek oknoUstawien()
{
    return {QStringLiteral("settings window / exchange rate"),
            [](Stanowiska &) {
                QVERIFY(MainWindowFixture::wykonaj(
                    QStringLiteral("UPDATE TS_Ustawienia SET EU=?, DniPo=?"), {4.0, 3}));
                QVERIFY(mainwindow::wczytajUstawienia());
            },
            [](Stanowiska &f, const std::function<void()> &miedzy) {
                auto okno = std::make_unique<maintenance::UstawieniaForm>();
                okno->show();
                QCoreApplication::processEvents();
                miedzy();
                okno->XPText2->setText(QStringLiteral("7"));
                ScriptedDialogHost &h = f.env.host();
                h.messages.clear();
                okno->Command1_Click();
                QCOMPARE(h.messageTexts(),
                         QStringList{QStringLiteral("Ustawienia zostały zmienione na innym "
                                                    "stanowisku - zmiany nie zostały zapisane.")});
                QCOMPARE(okno->result(), int(QDialog::Rejected));
                QCOMPARE(f.wartosc(QStringLiteral("SELECT DniPo FROM TS_Ustawienia")).toInt(), 3);
                QCOMPARE(okno->XPText2->text(), QStringLiteral("3"));
                QCOMPARE(okno->XPText6->text(), dictionaries::formatKwoty(5.0));
                okno->XPText2->setText(QStringLiteral("7"));
                h.messages.clear();
                okno->Command1_Click();
                QCOMPARE(h.messageTexts(), QStringList());
                QCOMPARE(okno->result(), int(QDialog::Accepted));
            },
            [](Stanowiska &, QSqlDatabase b) {
                return wykonajB(b, QStringLiteral("UPDATE TS_Ustawienia SET EU=?"), {5.0});
            },
            [](Stanowiska &f) {
                QCOMPARE(f.wartosc(QStringLiteral("SELECT EU FROM TS_Ustawienia")).toDouble(), 5.0);
                QCOMPARE(f.wartosc(QStringLiteral("SELECT DniPo FROM TS_Ustawienia")).toInt(), 7);
            }};
}

// Desk A's remark box holds the booking's remark "stara"; desk B writes "nowa"; desk A types
// into its box: nothing is written over B's remark. (The box's message and re-read are the
// lists' own test.)
Przypadek uwagiZgloszenia()
{
    return {QStringLiteral("remark box / booking"), zgloszenieDoEdycji,
            [](Stanowiska &f, const std::function<void()> &miedzy) {
                const int id = f.dane.value(QStringLiteral("id")).toInt();
                const QString wBoksie =
                    lists::uwagi(core::ConBaza(), QStringLiteral("TS_Zgloszenia"), id).toString();
                QCOMPARE(wBoksie, QStringLiteral("stara"));
                miedzy();
                bool zapisano = true;
                const core::BladBazy e =
                    lists::zapiszUwagi(core::ConBaza(), QStringLiteral("TS_Zgloszenia"), id,
                                       QStringLiteral("stara A"), wBoksie, &zapisano);
                QVERIFY2(e.ok, qPrintable(e.opis));
                QVERIFY(!zapisano);
            },
            [](Stanowiska &f, QSqlDatabase b) {
                return wykonajB(b, QStringLiteral("UPDATE TS_Zgloszenia SET Uwagi=? WHERE ID=?"),
                                {QStringLiteral("nowa"), f.dane.value(QStringLiteral("id"))});
            },
            [](Stanowiska &f) {
                QCOMPARE(f.wartosc(QStringLiteral("SELECT Uwagi FROM TS_Zgloszenia WHERE ID=?"),
                                   {f.dane.value(QStringLiteral("id"))})
                             .toString(),
                         QStringLiteral("nowa"));
            }};
}

// Vehicle KR 1 has no driver on the date. Desk A gives it driver Nowak; after desk A found no
// row and before it adds one, desk B gives it driver Wiśniewski the same way. One row is left,
// with the driver of the desk that wrote last: on the server desk B waits for desk A's turn and
// then finds its row; in a database file desk B is through first and desk A finds B's row.
Przypadek kierowcaDnia()
{
    auto zapisz = [](QSqlDatabase db, Stanowiska &f, const QString &kierowca) {
        const routes::WynikKierowcy w = routes::zapiszKierowce(
            db, D, f.kr1, kierowca, QStringLiteral("Bus"), QString(), QStringLiteral("(A) KR 1"));
        return w.ok ? QString() : w.blad;
    };
    return {
        QStringLiteral("driver of the day / both desks add"),
        [](Stanowiska &f) {
            for (const QString &k : {QStringLiteral("Nowak"), QStringLiteral("Wiśniewski")})
                f.dane[k] = core::insertRow(core::ConBaza(), QStringLiteral("TS_Kierowcy"),
                                            {QStringLiteral("Opis")}, {k});
        },
        [=](Stanowiska &f, const std::function<void()> &miedzy) {
            // Desk B runs the same write in its own thread: only desk A's pauses.
            QThread *a = QThread::currentThread();
            routes::ustawChwilePrzedDodaniemKierowcy([a, miedzy] {
                if (QThread::currentThread() == a)
                    miedzy();
            });
            const QString blad = zapisz(core::ConBaza(), f, QStringLiteral("Nowak"));
            routes::ustawChwilePrzedDodaniemKierowcy({});
            QVERIFY2(blad.isEmpty(), qPrintable(blad));
        },
        [=](Stanowiska &f, QSqlDatabase b) { return zapisz(b, f, QStringLiteral("Wiśniewski")); },
        [](Stanowiska &f) {
            QCOMPARE(f.wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Auto_Kierowca WHERE "
                                              "Data=? AND IDA=?"),
                               {D, f.kr1})
                         .toInt(),
                     1);
            const QString ostatni =
                f.serwer ? QStringLiteral("Wiśniewski") : QStringLiteral("Nowak");
            QCOMPARE(f.wartosc(QStringLiteral("SELECT IDK FROM TS_Auto_Kierowca WHERE Data=? AND "
                                              "IDA=?"),
                               {D, f.kr1})
                         .toInt(),
                     f.dane.value(ostatni).toInt());
        }};
}

QVector<Przypadek> przypadkiUstawien()
{
    return {oknoUstawien(), uwagiZgloszenia(), kierowcaDnia()};
}

// --- The dictionaries --------------------------------------------------------------------------

// A row of a dictionary table added for the test; its ID kept as "id".
std::function<void(Stanowiska &)> wierszSlownika(const QString &tabela, const QStringList &kolumny,
                                                 const QVariantList &wartosci)
{
    return [=](Stanowiska &f) {
        f.dane[QStringLiteral("id")] = core::insertRow(core::ConBaza(), tabela, kolumny, wartosci);
    };
}

// The values row "id" of `tabela` holds after the row, column by column.
void wartosciWiersza(Stanowiska &f, const QString &tabela, const QVariantMap &oczekiwane)
{
    for (auto i = oczekiwane.cbegin(); i != oczekiwane.cend(); ++i) {
        const QVariant teraz =
            f.wartosc(QStringLiteral("SELECT %1 FROM %2 WHERE ID=?").arg(i.key(), tabela),
                      {f.dane.value(QStringLiteral("id"))});
        if (i.value().typeId() == QMetaType::Double)
            QCOMPARE(teraz.toDouble(), i.value().toDouble());
        else
            QCOMPARE(teraz.toString(), i.value().toString());
    }
}

// Desk A opens a dictionary window on the row whose grid column `kolumna` shows `tekst` and
// double-clicks it (edit mode); desk B runs `zmianaB` on that row (its ID bound last); desk A
// then edits the boxes with `edytuj` and saves. Without `edytuj`, desk A's double-click on the
// vehicles' active column comes after desk B's change: the toggle of the flag the grid showed. The save
// or toggle is refused with `komunikat`, the window leaves edit mode and reads its rows again
// (grid column `kolumnaPo` then shows `poOdczycie`), and the row holds `oczekiwane`: B's change,
// nothing of A's.
Przypadek oknoSlownika(const QString &nazwa, const std::function<void(Stanowiska &)> &przygotuj,
                       const std::function<dictionaries::DictionaryForm *()> &otworz,
                       int kolumna, const QString &tekst,
                       const std::function<void(dictionaries::DictionaryForm *)> &edytuj,
                       const QString &zmianaB, const QVariantList &v, const QString &tabela,
                       const QVariantMap &oczekiwane, const QString &komunikat, int kolumnaPo,
                       const QString &poOdczycie)
{
    return {
        nazwa, przygotuj,
        [=](Stanowiska &f, const std::function<void()> &miedzy) {
            std::unique_ptr<dictionaries::DictionaryForm> okno(otworz());
            okno->show();
            QVERIFY(QTest::qWaitForWindowExposed(okno.get()));
            const int w = slownikitest::wiersz(okno->Grid1, tekst, kolumna);
            QVERIFY(w >= 0);
            ScriptedDialogHost &h = f.env.host();
            h.messages.clear();
            if (edytuj) {
                slownikitest::dwuklikKomorki(okno->Grid1, w, kolumna);
                QVERIFY(okno->trybEdycji());
                miedzy();
                edytuj(okno.get());
                okno->Command1->click();
            } else {
                // The toggle: the vehicles' active column, of the row the grid showed.
                miedzy();
                slownikitest::dwuklikKomorki(okno->Grid1, w, 1);
            }
            QCOMPARE(h.messageTexts(), QStringList{komunikat});
            QVERIFY(!okno->trybEdycji());
            if (!poOdczycie.isEmpty())
                QVERIFY(slownikitest::wiersz(okno->Grid1, poOdczycie, kolumnaPo) >= 0);
        },
        [=](Stanowiska &f, QSqlDatabase b) {
            return wykonajB(b, zmianaB, v + QVariantList{f.dane.value(QStringLiteral("id"))});
        },
        [=](Stanowiska &f) { wartosciWiersza(f, tabela, oczekiwane); }};
}

QString zmienionyNaInnym(const QString &opis)
{
    return opis + QStringLiteral(" został zmieniony na innym stanowisku - zmiany nie zostały "
                                 "zapisane.");
}

// Region "Tyrol" of country "Austria" (euro), 400 zł and 100 EUR on each of its fares.
void regionTyrol(Stanowiska &f)
{
    const int kraj = core::insertRow(core::ConBaza(), QStringLiteral("TS_Kraj"),
                                     {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
                                     {QStringLiteral("Austria"), QStringLiteral("EU")});
    QStringList kolumny{QStringLiteral("IDP"), QStringLiteral("Region")};
    QVariantList wartosci{kraj, QStringLiteral("Tyrol")};
    for (int i = 0; i < 8; ++i) {
        kolumny << dictionaries::kolumnyCen().at(i);
        wartosci << (i % 2 ? 100.0 : 400.0);
    }
    f.dane[QStringLiteral("id")] =
        core::insertRow(core::ConBaza(), QStringLiteral("TS_Region"), kolumny, wartosci);
}

QVector<Przypadek> przypadkiSlownikow()
{
    using dictionaries::DictionaryForm;
    const auto kr1 = [](Stanowiska &f) { f.dane[QStringLiteral("id")] = f.kr1; };
    return {
        oknoSlownika(
            QStringLiteral("country window / currency"),
            wierszSlownika(QStringLiteral("TS_Kraj"),
                           {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
                           {QStringLiteral("Islandia"), QStringLiteral("EU")}),
            [] { return new dictionaries::KrajForm; }, 1, QStringLiteral("Islandia"),
            [](DictionaryForm *o) {
                static_cast<dictionaries::KrajForm *>(o)->XPText1->setCurrentText(
                    QStringLiteral("Islandia Płn."));
            },
            QStringLiteral("UPDATE TS_Kraj SET Waluta='CHF' WHERE ID=?"), {},
            QStringLiteral("TS_Kraj"),
            {{QStringLiteral("Kraj"), QStringLiteral("Islandia")},
             {QStringLiteral("Waluta"), QStringLiteral("CHF")}},
            zmienionyNaInnym(QStringLiteral("Kraj Islandia")), 2, QStringLiteral("CHF")),
        // A re-pricing on another desk rewrote the region's euro fares.
        oknoSlownika(
            QStringLiteral("region window / fares re-priced"), regionTyrol,
            [] {
                auto *o = new dictionaries::RegionForm;
                o->XPCombo1->setCurrentIndex(o->XPCombo1->findText(QStringLiteral("Austria")));
                return o;
            },
            1, QStringLiteral("Tyrol"),
            [](DictionaryForm *o) {
                static_cast<dictionaries::RegionForm *>(o)->XPText1->setText(
                    QStringLiteral("Tirol"));
            },
            QStringLiteral("UPDATE TS_Region SET CenaEU=80 WHERE ID=?"), {},
            QStringLiteral("TS_Region"),
            {{QStringLiteral("Region"), QStringLiteral("Tyrol")},
             {QStringLiteral("CenaEU"), 80.0}},
            zmienionyNaInnym(QStringLiteral("Region Tyrol")), 3, dictionaries::formatKwoty(80.0)),
        oknoSlownika(
            QStringLiteral("vehicle window / seats"), kr1,
            [] { return new dictionaries::SamochodyForm; }, 2, QStringLiteral("KR 1"),
            [](DictionaryForm *o) {
                static_cast<dictionaries::SamochodyForm *>(o)->XPText3->setText(
                    QStringLiteral("15"));
            },
            QStringLiteral("UPDATE TS_Auta SET O=4 WHERE ID=?"), {}, QStringLiteral("TS_Auta"),
            {{QStringLiteral("O"), 4}, {QStringLiteral("P"), 20}},
            zmienionyNaInnym(QStringLiteral("Pojazd KR 1")), 4, QStringLiteral("4")),
        oknoSlownika(
            QStringLiteral("vehicle window / active flag"), kr1,
            [] { return new dictionaries::SamochodyForm; }, 2, QStringLiteral("KR 1"), {},
            QStringLiteral("UPDATE TS_Auta SET A=0 WHERE ID=?"), {}, QStringLiteral("TS_Auta"),
            {{QStringLiteral("A"), 0}}, zmienionyNaInnym(QStringLiteral("Pojazd KR 1")), 2,
            QStringLiteral("KR 1")),
        oknoSlownika(
            QStringLiteral("driver window / label"),
            wierszSlownika(QStringLiteral("TS_Kierowcy"), {QStringLiteral("Opis")},
                           {QStringLiteral("Jan")}),
            [] { return new dictionaries::KierowcaForm; }, 1, QStringLiteral("Jan"),
            [](DictionaryForm *o) {
                static_cast<dictionaries::KierowcaForm *>(o)->XPText1->setText(
                    QStringLiteral("Jan K."));
            },
            QStringLiteral("UPDATE TS_Kierowcy SET Opis='Janek' WHERE ID=?"), {},
            QStringLiteral("TS_Kierowcy"), {{QStringLiteral("Opis"), QStringLiteral("Janek")}},
            zmienionyNaInnym(QStringLiteral("Kierowca Jan")), 1, QStringLiteral("Janek")),
        // Desk B edits a region's złoty fare while a re-pricing runs: the euro fare follows B's.
        {QStringLiteral("re-pricing / region's złoty fare"), regionTyrol,
         [](Stanowiska &, const std::function<void()> &miedzy) {
             dictionaries::OdczytPrzeliczenia odczyt;
             QString blad;
             QVERIFY2(dictionaries::czytajDoPrzeliczenia(core::ConBaza(), dD, &odczyt, &blad),
                      qPrintable(blad));
             miedzy();
             const dictionaries::WynikPrzeliczenia w =
                 dictionaries::zapiszPrzeliczenie(core::ConBaza(), {4, 5, 8}, odczyt);
             QVERIFY2(w.ok, qPrintable(w.blad));
         },
         [](Stanowiska &f, QSqlDatabase b) {
             return wykonajB(b, QStringLiteral("UPDATE TS_Region SET Cena=800 WHERE ID=?"),
                             {f.dane.value(QStringLiteral("id"))});
         },
         [](Stanowiska &f) {
             wartosciWiersza(f, QStringLiteral("TS_Region"),
                             {{QStringLiteral("Cena"), 800.0},
                              {QStringLiteral("CenaEU"), 200.0},
                              {QStringLiteral("CenaEUP"), 100.0}});
         }},
    };
}

// --- One column changed alone ------------------------------------------------------------------

// A value of column `kolumna` of `tabela` other than `teraz`, as another desk would leave it: an
// amount a grosz higher, a whole number one higher, a flag turned, an empty field filled and a
// filled text cleared.
QVariant innaWartosc(const QString &tabela, const QString &kolumna, const QVariant &teraz)
{
    core::ColumnType typ = core::ColumnType::Text;
    for (const core::ColumnDef &c : core::schemaColumns(core::schemaIndexOf(tabela))) {
        if (c.name == kolumna)
            typ = c.type;
    }
    switch (typ) {
    case core::ColumnType::Real:
    case core::ColumnType::Double:
        return teraz.isNull() ? 0.0 : teraz.toDouble() + 0.01;
    case core::ColumnType::Bit:
        return teraz.toInt() ? 0 : 1;
    case core::ColumnType::SmallInt:
    case core::ColumnType::Int:
        return teraz.isNull() ? 0 : teraz.toInt() + 1;
    default:
        return teraz.isNull() ? QVariant(QStringLiteral("B")) : QVariant(QMetaType(QMetaType::QString));
    }
}

// Every column of row `id` of `tabela` as stored, by name.
QVariantMap wierszBazy(const QString &tabela, const QVariant &id)
{
    QStringList nazwy;
    QStringList wybor;
    for (const core::ColumnDef &c : core::schemaColumns(core::schemaIndexOf(tabela))) {
        nazwy << c.name;
        wybor << core::ident(c.name);
    }
    QVariantMap w;
    QSqlQuery q(core::ConBaza());
    if (q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE ID=?")
                      .arg(wybor.join(QStringLiteral(", ")), tabela)) &&
        (q.addBindValue(id), q.exec()) && q.next()) {
        for (int i = 0; i < nazwy.size(); ++i)
            w.insert(nazwy.at(i), q.value(i));
    }
    return w;
}

// Whether a stored value is `oczekiwana`: Null only where Null is expected, numbers to a
// thousandth (a server keeps amounts in single precision), all else by text.
bool zapisanaJak(const QVariant &teraz, const QVariant &oczekiwana)
{
    if (teraz.isNull() || oczekiwana.isNull())
        return teraz.isNull() == oczekiwana.isNull();
    bool liczba = false;
    const double a = oczekiwana.toDouble(&liczba);
    if (liczba && oczekiwana.typeId() != QMetaType::QString)
        return std::abs(teraz.toDouble() - a) < 0.001;
    return teraz.toString() == oczekiwana.toString();
}

// The check that row "id" of `tabela` holds `oczekiwane`, column by column.
std::function<void(Stanowiska &)> wierszTrzyma(const QString &tabela,
                                               const QVariantMap &oczekiwane)
{
    return [=](Stanowiska &f) {
        const QVariantMap po = wierszBazy(tabela, f.dane.value(QStringLiteral("id")));
        for (auto i = oczekiwane.cbegin(); i != oczekiwane.cend(); ++i)
            QVERIFY2(zapisanaJak(po.value(i.key()), i.value()),
                     qPrintable(QStringLiteral("%1 holds %2, not %3")
                                    .arg(i.key(), po.value(i.key()).toString(),
                                         i.value().toString())));
    };
}

// The one-column rows run on the database file only, but for the first column of each type of
// each window, which runs on the server too: the compare is one code on both engines, and what
// an engine changes is how it hands back a value of each type.
QSet<QString> &tylkoNaPliku()
{
    static QSet<QString> nazwy;
    return nazwy;
}

// Desk B changes column `kolumna` of the row "id" of `tabela` alone, to innaWartosc of what it
// holds, after desk A read the row and before it saves its own edit (`deskA`, which checks the
// refusal it is shown). Afterwards the row holds B's value and every other column as before:
// nothing of desk A's is written over B's change, whichever column B changed.
Przypadek jednaKolumna(const QString &sciezka, const QString &tabela, const QString &kolumna,
                       const std::function<void(Stanowiska &)> &przygotuj,
                       const std::function<void(Stanowiska &, const std::function<void()> &)> &deskA)
{
    return {
        sciezka + QStringLiteral(" / ") + kolumna + QStringLiteral(" alone"),
        [=](Stanowiska &f) {
            przygotuj(f);
            const QVariantMap w = wierszBazy(tabela, f.dane.value(QStringLiteral("id")));
            QVERIFY2(w.contains(kolumna), qPrintable(kolumna));
            f.dane[QStringLiteral("przed")] = w;
            f.dane[QStringLiteral("wartoscB")] = innaWartosc(tabela, kolumna, w.value(kolumna));
        },
        deskA,
        [=](Stanowiska &f, QSqlDatabase b) {
            return wykonajB(b,
                            QStringLiteral("UPDATE %1 SET %2=? WHERE ID=?")
                                .arg(tabela, core::ident(kolumna)),
                            {f.dane.value(QStringLiteral("wartoscB")),
                             f.dane.value(QStringLiteral("id"))});
        },
        [=](Stanowiska &f) {
            QVariantMap oczekiwane = f.dane.value(QStringLiteral("przed")).toMap();
            oczekiwane.insert(kolumna, f.dane.value(QStringLiteral("wartoscB")));
            wierszTrzyma(tabela, oczekiwane)(f);
        }};
}

// Desk A edits the booking's street in the booking window and saves: refused.
void ulicaWOknieZgloszenia(Stanowiska &f, const std::function<void()> &miedzy)
{
    const int id = f.dane.value(QStringLiteral("id")).toInt();
    QPointer<booking::ZgloszenieForm> okno = otworzZgloszenie(id);
    QVERIFY(okno);
    miedzy();
    okno->XPText5->setText(QStringLiteral("Nowa"));
    zapisz(f, okno);
    QCOMPARE(inneNizOKoszt(f).value(0),
             QStringLiteral("Zgłoszenie nr %1 zostało zmienione na innym stanowisku - zmiany nie "
                            "zostały zapisane.")
                     .arg(id) +
                 QChar(13) + QChar(13) + QStringLiteral("Czy wczytać zgłoszenie ponownie ?"));
    QVERIFY(okno && !okno->zamkniete());
}

// Desk A edits the client's street on the client card and saves: refused.
void ulicaNaKarcieKlienta(Stanowiska &f, const std::function<void()> &miedzy)
{
    core::state().TrybOkna = QStringLiteral("PoprawKlient");
    QPointer<booking::KlientForm> karta =
        booking::zaladujKlientForm(f.dane.value(QStringLiteral("id")).toInt());
    QVERIFY(karta);
    karta->show();
    QCoreApplication::processEvents();
    miedzy();
    karta->XPText5->setText(QStringLiteral("Nowa"));
    ScriptedDialogHost &h = f.env.host();
    h.messages.clear();
    h.answerNo();
    karta->Command1_Click();
    QCOMPARE(h.messageTexts(),
             QStringList{QStringLiteral("Klient Kowalski Jan został zmieniony na innym stanowisku "
                                        "- zmiany nie zostały zapisane.") +
                         QChar(13) + QChar(13) +
                         QStringLiteral("Czy wczytać kartę klienta ponownie ?")});
    QVERIFY(karta && !karta->zamkniete());
}

// Desk A edits the return days in the settings window and saves: refused.
void dniWOknieUstawien(Stanowiska &f, const std::function<void()> &miedzy)
{
    auto okno = std::make_unique<maintenance::UstawieniaForm>();
    okno->show();
    QCoreApplication::processEvents();
    miedzy();
    okno->XPText2->setText(QStringLiteral("7"));
    ScriptedDialogHost &h = f.env.host();
    h.messages.clear();
    okno->Command1_Click();
    QCOMPARE(h.messageTexts(),
             QStringList{QStringLiteral("Ustawienia zostały zmienione na innym stanowisku - "
                                        "zmiany nie zostały zapisane.")});
    QCOMPARE(okno->result(), int(QDialog::Rejected));
}

// A dictionary row whose one column desk B changes alone while desk A edits another.
struct KolumnaSlownika {
    const char *kolumna;
    QVariant wartoscB;
};

QVector<Przypadek> przypadkiKolumn()
{
    QVector<Przypadek> p;
    // Marks the row just added, of column `kolumna`, for the file only when a column of its
    // type ran on the server before in the same window.
    QSet<QString> typy;
    const auto raz = [&](const QString &sciezka, const QString &tabela, const QString &kolumna) {
        for (const core::ColumnDef &c : core::schemaColumns(core::schemaIndexOf(tabela))) {
            if (c.name == kolumna && !typy.contains(sciezka + QString::number(int(c.type)))) {
                typy.insert(sciezka + QString::number(int(c.type)));
                return;
            }
        }
        tylkoNaPliku().insert(p.last().nazwa);
    };
    // The booking window writes these (no map, a trip of persons).
    for (const char *k :
         {"Co", "Ilosc", "Data", "IloscDB", "IloscZ", "TempKraj", "Kraj1", "Rejon1", "Kod1",
          "Miejscowosc1", "NrM1", "Ulica1", "Dom1", "1Telefon1", "1Telefon2", "Kraj2", "Rejon2",
          "Kod2", "Miejscowosc2", "NrM2", "Ulica2", "Dom2", "2Telefon1", "2Telefon2", "Koszt",
          "KosztEU", "Zaplata", "Rabat", "Uwagi"}) {
        p << jednaKolumna(QStringLiteral("booking window"), QStringLiteral("TS_Zgloszenia"),
                          QLatin1String(k), zgloszenieDoEdycji, ulicaWOknieZgloszenia);
        raz(QStringLiteral("booking"), QStringLiteral("TS_Zgloszenia"), QLatin1String(k));
    }
    // The client card writes these (no map).
    for (const char *k : {"Nazwisko", "Imie", "Kod", "Miejscowosc", "NrM", "Ulica", "Dom",
                          "Telefon1", "Telefon2", "Poczta", "Staly", "Kategoria", "IDK", "IDR"}) {
        p << jednaKolumna(QStringLiteral("client card"), QStringLiteral("TS_Klienci"),
                          QLatin1String(k), kartaKlienta().przygotuj, ulicaNaKarcieKlienta);
        raz(QStringLiteral("client"), QStringLiteral("TS_Klienci"), QLatin1String(k));
    }
    // The settings window writes these (no map: the transfer point is left as it is).
    const auto ustawienia = [](Stanowiska &f) {
        oknoUstawien().przygotuj(f);
        f.dane[QStringLiteral("id")] = f.wartosc(QStringLiteral("SELECT MIN(ID) FROM TS_Ustawienia"));
    };
    for (const char *k : {"IDUni", "MasaP", "P2P", "MapPoint", "InterArch", "DniPo", "Ng1", "Nr1",
                          "Ng2", "Nr2", "Ng3", "Nr3", "Ng4", "Nr4", "NgZ", "Przes1", "Przes2",
                          "Rozbij", "KO", "KP", "B2P", "Z2P", "EU", "GBP", "CHF"}) {
        p << jednaKolumna(QStringLiteral("settings window"), QStringLiteral("TS_Ustawienia"),
                          QLatin1String(k), ustawienia, dniWOknieUstawien);
        raz(QStringLiteral("settings"), QStringLiteral("TS_Ustawienia"), QLatin1String(k));
    }

    // The dictionaries: each written column the rows above leave out, changed alone.
    using dictionaries::DictionaryForm;
    const QString ktory = QStringLiteral("UPDATE %1 SET %2=? WHERE ID=?");
    p << oknoSlownika(
        QStringLiteral("country window / name alone"),
        wierszSlownika(QStringLiteral("TS_Kraj"), {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
                       {QStringLiteral("Islandia"), QStringLiteral("EU")}),
        [] { return new dictionaries::KrajForm; }, 1, QStringLiteral("Islandia"),
        [](DictionaryForm *o) {
            static_cast<dictionaries::KrajForm *>(o)->XPText1->setCurrentText(
                QStringLiteral("Islandia Płn."));
        },
        ktory.arg(QStringLiteral("TS_Kraj"), QStringLiteral("Kraj")), {QStringLiteral("Eslandia")},
        QStringLiteral("TS_Kraj"),
        {{QStringLiteral("Kraj"), QStringLiteral("Eslandia")},
         {QStringLiteral("Waluta"), QStringLiteral("EU")}},
        zmienionyNaInnym(QStringLiteral("Kraj Islandia")), 1, QStringLiteral("Eslandia"));
    // Region Tyrol: 400 zł and 100 EUR on each fare; B moves one column a grosz, or renames it.
    const QVector<KolumnaSlownika> regionu{{"Region", QStringLiteral("Tirol")},
                                           {"Cena", 400.01},
                                           {"CenaP", 400.01},
                                           {"CenaEUP", 100.01},
                                           {"CenaN", 400.01},
                                           {"CenaEUN", 100.01},
                                           {"CenaZ", 400.01},
                                           {"CenaEUZ", 100.01}};
    for (const KolumnaSlownika &k : regionu) {
        const QString kolumna = QLatin1String(k.kolumna);
        QVariantMap oczekiwane{{QStringLiteral("Region"), QStringLiteral("Tyrol")}};
        for (int i = 0; i < 8; ++i)
            oczekiwane.insert(dictionaries::kolumnyCen().at(i), i % 2 ? 100.0 : 400.0);
        oczekiwane.insert(kolumna, k.wartoscB);
        Przypadek r = oknoSlownika(
            QStringLiteral("region window / %1 alone").arg(kolumna), regionTyrol,
            [] {
                auto *o = new dictionaries::RegionForm;
                o->XPCombo1->setCurrentIndex(o->XPCombo1->findText(QStringLiteral("Austria")));
                return o;
            },
            1, QStringLiteral("Tyrol"),
            [](DictionaryForm *o) {
                static_cast<dictionaries::RegionForm *>(o)->XPText1->setText(
                    QStringLiteral("Tyrol Płn."));
            },
            ktory.arg(QStringLiteral("TS_Region"), kolumna), {k.wartoscB},
            QStringLiteral("TS_Region"), {}, zmienionyNaInnym(QStringLiteral("Region Tyrol")), 0,
            QString());
        // A server keeps a fare in single precision: compared to a thousandth.
        r.sprawdz = wierszTrzyma(QStringLiteral("TS_Region"), oczekiwane);
        p << r;
        raz(QStringLiteral("region"), QStringLiteral("TS_Region"), kolumna);
    }
    // Vehicle KR 1 of group A, 20 seats and 20 parcels; desk A edits its seats.
    const auto kr1 = [](Stanowiska &f) { f.dane[QStringLiteral("id")] = f.kr1; };
    const QVector<KolumnaSlownika> pojazdu{
        {"Rejestracja", QStringLiteral("KR 1B")}, {"Grupa", QStringLiteral("B")}, {"P", 21}};
    for (const KolumnaSlownika &k : pojazdu) {
        const QString kolumna = QLatin1String(k.kolumna);
        p << oknoSlownika(
            QStringLiteral("vehicle window / %1 alone").arg(kolumna), kr1,
            [] { return new dictionaries::SamochodyForm; }, 2, QStringLiteral("KR 1"),
            [](DictionaryForm *o) {
                static_cast<dictionaries::SamochodyForm *>(o)->XPText3->setText(
                    QStringLiteral("15"));
            },
            ktory.arg(QStringLiteral("TS_Auta"), kolumna), {k.wartoscB}, QStringLiteral("TS_Auta"),
            {{kolumna, k.wartoscB}, {QStringLiteral("O"), 20}},
            zmienionyNaInnym(QStringLiteral("Pojazd KR 1")), 0, QString());
        raz(QStringLiteral("vehicle"), QStringLiteral("TS_Auta"), kolumna);
    }
    return p;
}

// --- A lock held from the compare to the write -------------------------------------------------

// On the server, stops desk A's session inside its write: a trigger of the event `wyzwalacz`
// (event, table and level) waits, in desk A's session only, for an advisory lock that a
// connection of this test holds. Meanwhile desk B's change is tried on a connection of its own;
// once desk B waits for a lock or is through, the lock is let go and desk A goes on.
class PrzerwaPrzedZapisem
{
public:
    PrzerwaPrzedZapisem(const QString &tabela, const QString &wyzwalacz) : m_tabela(tabela)
    {
        m_polaczenie = core::serverConnectionText();
        QSqlQuery q(core::ConBaza());
        const QString warunek = QStringLiteral("current_setting(''kolvera.przerwa'', true) = "
                                               "''tak''");
        for (const QString &sql :
             {QStringLiteral("CREATE OR REPLACE FUNCTION kolvera_przerwa() RETURNS trigger "
                             "LANGUAGE plpgsql AS 'BEGIN IF %1 THEN PERFORM "
                             "pg_advisory_xact_lock_shared(7474, 7475); END IF; RETURN NEW; END'")
                  .arg(warunek),
              QStringLiteral("CREATE TRIGGER kolvera_przerwa %1 EXECUTE FUNCTION kolvera_przerwa()")
                  .arg(wyzwalacz),
              QStringLiteral("SET kolvera.przerwa = 'tak'")}) {
            if (!q.exec(sql)) {
                blad = q.lastError().text();
                return;
            }
        }
        if (q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next())
            m_pidA = q.value(0).toInt();
    }

    ~PrzerwaPrzedZapisem()
    {
        koniec();
        QSqlQuery q(core::ConBaza());
        q.exec(QStringLiteral("RESET kolvera.przerwa"));
        q.exec(QStringLiteral("DROP TRIGGER IF EXISTS kolvera_przerwa ON %1").arg(m_tabela));
    }

    // Takes the lock and watches for desk A in a thread of its own; returns once the lock is held.
    void start(const std::function<QString(QSqlDatabase)> &deskB)
    {
        m_t.reset(QThread::create([this, deskB] { obserwuj(deskB); }));
        m_t->start();
        while (!m_t->isFinished() && !m_trzyma.loadAcquire())
            QThread::yieldCurrentThread();
    }

    // Waits for the watcher and desk B. Whether desk B waited for desk A.
    bool koniec()
    {
        if (m_t) {
            m_t->wait();
            m_t.reset();
        }
        return czekal;
    }

    QString blad;          // setting up the stop, the watcher's or desk B's
    bool doszedl = false;  // desk A came to its write
    bool czekal = false;   // desk B waited for a lock desk A held

private:
    // Whether the session `pid` waits for a lock; `rodzaj`: advisory only.
    static bool czeka(QSqlDatabase o, int pid, bool doradcza)
    {
        QSqlQuery q(o);
        const QString sql =
            doradcza ? QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid=? AND NOT granted "
                                      "AND locktype='advisory'")
                     : QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid=? AND "
                                      "wait_event_type='Lock'");
        return q.prepare(sql) && (q.addBindValue(pid), q.exec()) && q.next() &&
               q.value(0).toInt() > 0;
    }

    void obserwuj(const std::function<QString(QSqlDatabase)> &deskB)
    {
        const QString nazwa = QStringLiteral("przerwa_obserwator");
        {
            QString e;
            if (!core::openOdbc(nazwa, m_polaczenie, &e)) {
                blad = QStringLiteral("the watcher did not connect: ") + e;
                m_trzyma.storeRelease(1);
                core::closeConnection(nazwa);
                return;
            }
            QSqlDatabase o = QSqlDatabase::database(nazwa, false);
            QSqlQuery q(o);
            if (!q.exec(QStringLiteral("SELECT pg_advisory_lock(7474, 7475)")))
                blad = q.lastError().text();
            q.finish();
            m_trzyma.storeRelease(1);
            // Desk A comes to its write and stops there.
            QDeadlineTimer termin(60000);
            while (blad.isEmpty() && !termin.hasExpired() && !(doszedl = czeka(o, m_pidA, true)))
                QThread::msleep(10);
            std::unique_ptr<QThread> b;
            QAtomicInteger<int> pidB = 0;
            QString bladB;
            if (doszedl) {
                b.reset(QThread::create([&] {
                    const QString nazwaB = QStringLiteral("przerwa_stanowisko_b");
                    {
                        QString e;
                        if (!core::openOdbc(nazwaB, m_polaczenie, &e)) {
                            bladB = QStringLiteral("desk B did not connect: ") + e;
                        } else {
                            QSqlDatabase db = QSqlDatabase::database(nazwaB, false);
                            QSqlQuery p(db);
                            if (p.exec(QStringLiteral("SELECT pg_backend_pid()")) && p.next())
                                pidB.storeRelease(p.value(0).toInt());
                            p.finish();
                            bladB = deskB(db);
                        }
                    }
                    core::closeConnection(nazwaB);
                }));
                b->start();
                QDeadlineTimer terminB(60000);
                while (!b->isFinished() && !terminB.hasExpired() &&
                       !(czekal = pidB.loadAcquire() > 0 && czeka(o, pidB.loadAcquire(), false)))
                    QThread::msleep(10);
            }
            q.exec(QStringLiteral("SELECT pg_advisory_unlock(7474, 7475)"));
            q.finish();
            if (b)
                b->wait();
            if (blad.isEmpty())
                blad = bladB;
        }
        core::closeConnection(nazwa);
    }

    QString m_tabela;
    QString m_polaczenie;
    int m_pidA = 0;
    std::unique_ptr<QThread> m_t;
    QAtomicInteger<int> m_trzyma = 0;
};

// Desk A's write, stopped after its compare by a trigger `wyzwalacz` on `tabela`, and desk B's
// change tried meanwhile, which has to wait for desk A.
struct Blokada {
    QString nazwa;
    QString tabela;
    QString wyzwalacz;
    std::function<void(Stanowiska &)> przygotuj;
    std::function<void(Stanowiska &)> deskA;
    std::function<QString(Stanowiska &, QSqlDatabase b)> deskB;
    std::function<void(Stanowiska &)> sprawdz;
};

// A client of `nazwisko` and his booking, on the date given; the client's ID kept as `klucz`.
void klientZeZgloszeniem(Stanowiska &f, const QString &klucz, const QString &nazwisko,
                         const QString &data)
{
    const int k = PlanFixture::klient(nazwisko, QStringLiteral("Jan"));
    f.dane[klucz] = k;
    PlanFixture::zgl({{"IDP", k}, {"Data", data}, {"Co", "O"}, {"Ilosc", 1}, {"LpZ", 1}});
}

// A new booking of client `klucz` on `data` saved on `db`, as the booking window saves one.
QString noweZgloszenie(Stanowiska &f, QSqlDatabase db, const QString &klucz, const QString &data)
{
    booking::ZapisWierszy z;
    z.idKlienta = f.dane.value(klucz).toInt();
    z.kolumny = {{QStringLiteral("Data"), data},
                 {QStringLiteral("Co"), QStringLiteral("O")},
                 {QStringLiteral("Ilosc"), 1}};
    z.literaBazy = QStringLiteral("A");
    z.dzis = D;
    const core::BladBazy b = booking::zapiszZgloszenia(db, z);
    return b.ok ? QString() : b.opis;
}

// Desk A opens the booking, types the street "Nowa" and saves: no message.
void ulicaZapisanaWOknie(Stanowiska &f)
{
    QPointer<booking::ZgloszenieForm> okno =
        otworzZgloszenie(f.dane.value(QStringLiteral("id")).toInt());
    QVERIFY(okno);
    okno->XPText5->setText(QStringLiteral("Nowa"));
    zapisz(f, okno);
    QCOMPARE(inneNizOKoszt(f), QStringList());
}

QVector<Blokada> blokady()
{
    const QString przedZmiana = QStringLiteral("BEFORE UPDATE ON %1 FOR EACH STATEMENT");
    return {
        // Two desks save one booking: desk B's save, over the street it read before desk A's,
        // waits for desk A's hold of the row and is then refused in the program's words; no
        // engine's deadlock on either side.
        {QStringLiteral("booking save / two saves of one booking"), QStringLiteral("TS_Zgloszenia"),
         przedZmiana.arg(QStringLiteral("TS_Zgloszenia")), zgloszenieDoEdycji,
         ulicaZapisanaWOknie,
         [](Stanowiska &f, QSqlDatabase b) {
             const int id = f.dane.value(QStringLiteral("id")).toInt();
             booking::ZapisWierszy z;
             z.idZgloszenia = id;
             z.kolumny = {{QStringLiteral("Ulica1"), QStringLiteral("Inna")}};
             z.odczytane = {QStringLiteral("Stara")};
             z.literaBazy = QStringLiteral("A");
             z.dzis = D;
             bool zmienione = false;
             const core::BladBazy w = booking::zapiszZgloszenia(b, z, nullptr, &zmienione);
             const QString odmowa = QStringLiteral("Zgłoszenie nr %1 zostało zmienione na innym "
                                                   "stanowisku - zmiany nie zostały zapisane.")
                                        .arg(id);
             return !w.ok && zmienione && w.opis == odmowa
                        ? QString()
                        : QStringLiteral("desk B: ") + w.opis;
         },
         [](Stanowiska &f) {
             QCOMPARE(f.wartosc(QStringLiteral("SELECT Ulica1 FROM TS_Zgloszenia WHERE ID=?"),
                                {f.dane.value(QStringLiteral("id"))})
                          .toString(),
                      QStringLiteral("Nowa"));
         }},
        // The booking window: desk B's remark waits for desk A's street, then stands beside it.
        {QStringLiteral("booking save / row"), QStringLiteral("TS_Zgloszenia"),
         przedZmiana.arg(QStringLiteral("TS_Zgloszenia")), zgloszenieDoEdycji,
         ulicaZapisanaWOknie,
         [](Stanowiska &f, QSqlDatabase b) {
             return wykonajB(b, QStringLiteral("UPDATE TS_Zgloszenia SET Uwagi=? WHERE ID=?"),
                             {QStringLiteral("nowa"), f.dane.value(QStringLiteral("id"))});
         },
         wierszTrzyma(QStringLiteral("TS_Zgloszenia"),
                      {{QStringLiteral("Ulica1"), QStringLiteral("Nowa")},
                       {QStringLiteral("Uwagi"), QStringLiteral("nowa")}})},
        // The client card: desk B's phone waits for desk A's street.
        {QStringLiteral("client card / row"), QStringLiteral("TS_Klienci"),
         przedZmiana.arg(QStringLiteral("TS_Klienci")), kartaKlienta().przygotuj,
         [](Stanowiska &f) {
             core::state().TrybOkna = QStringLiteral("PoprawKlient");
             QPointer<booking::KlientForm> karta =
                 booking::zaladujKlientForm(f.dane.value(QStringLiteral("id")).toInt());
             QVERIFY(karta);
             karta->show();
             QCoreApplication::processEvents();
             karta->XPText5->setText(QStringLiteral("Nowa"));
             f.env.host().messages.clear();
             karta->Command1_Click();
             QCOMPARE(f.env.host().messageTexts(), QStringList());
         },
         [](Stanowiska &f, QSqlDatabase b) {
             return wykonajB(b, QStringLiteral("UPDATE TS_Klienci SET Telefon1=? WHERE ID=?"),
                             {QStringLiteral("+48700700700"), f.dane.value(QStringLiteral("id"))});
         },
         wierszTrzyma(QStringLiteral("TS_Klienci"),
                      {{QStringLiteral("Ulica"), QStringLiteral("Nowa")},
                       {QStringLiteral("Telefon1"), QStringLiteral("+48700700700")}})},
        // The settings window: desk B's euro rate waits for desk A's return days.
        {QStringLiteral("settings window / row"), QStringLiteral("TS_Ustawienia"),
         przedZmiana.arg(QStringLiteral("TS_Ustawienia")),
         [](Stanowiska &f) {
             oknoUstawien().przygotuj(f);
             f.dane[QStringLiteral("id")] =
                 f.wartosc(QStringLiteral("SELECT MIN(ID) FROM TS_Ustawienia"));
         },
         [](Stanowiska &f) {
             auto okno = std::make_unique<maintenance::UstawieniaForm>();
             okno->show();
             QCoreApplication::processEvents();
             okno->XPText2->setText(QStringLiteral("7"));
             f.env.host().messages.clear();
             okno->Command1_Click();
             QCOMPARE(f.env.host().messageTexts(), QStringList());
             QCOMPARE(okno->result(), int(QDialog::Accepted));
         },
         [](Stanowiska &, QSqlDatabase b) {
             return wykonajB(b, QStringLiteral("UPDATE TS_Ustawienia SET EU=?"), {5.0});
         },
         wierszTrzyma(QStringLiteral("TS_Ustawienia"),
                      {{QStringLiteral("DniPo"), 7}, {QStringLiteral("EU"), 5.0}})},
        // The room test: KR 1 seats 5 and carries 3; booking y (2) fits. Desk B's lowering of
        // the seats to 4 waits until y is on board.
        {QStringLiteral("assignment / vehicle row"), QStringLiteral("TS_Zgloszenia"),
         przedZmiana.arg(QStringLiteral("TS_Zgloszenia")),
         [](Stanowiska &f) { dwaZgloszeniaNaKR1(f, 5); },
         [](Stanowiska &f) {
             const planning::WynikPrzydzialu w =
                 planning::przydzielRazem(planning::etap(1), f.dane.value(QStringLiteral("y")).toInt(),
                                          QStringLiteral("(A) KR 1"), D);
             QVERIFY2(w.blad.isEmpty(), qPrintable(w.blad));
             QVERIFY(w.zapisano);
         },
         [](Stanowiska &f, QSqlDatabase b) {
             return wykonajB(b, QStringLiteral("UPDATE TS_Auta SET O=4 WHERE ID=?"), {f.kr1});
         },
         [](Stanowiska &f) {
             QCOMPARE(PlanFixture::glowna(QStringLiteral("A1"), f.dane.value(QStringLiteral("y")).toInt())
                          .toInt(),
                      f.kr1);
             QCOMPARE(f.wartosc(QStringLiteral("SELECT O FROM TS_Auta WHERE ID=?"), {f.kr1}).toInt(),
                      4);
         }},
        // The print marks: desk A has read the highest mark; desk B marking its own client's
        // booking waits, and the two desks' marks do not meet.
        {QStringLiteral("print marks / counter"), QStringLiteral("TS_Zgloszenia"),
         QStringLiteral("BEFORE UPDATE ON TS_Zgloszenia FOR EACH ROW WHEN (NEW.IDTemp > 0)"),
         [](Stanowiska &f) {
             klientZeZgloszeniem(f, QStringLiteral("a"), QStringLiteral("Nowak"), D);
             klientZeZgloszeniem(f, QStringLiteral("b"), QStringLiteral("Wiśniewski"), D);
         },
         [](Stanowiska &f) {
             const core::BladBazy e = lists::oznaczOstatnieZgloszenia(
                 core::ConBaza(), {f.dane.value(QStringLiteral("a")).toInt()});
             QVERIFY2(e.ok, qPrintable(e.opis));
         },
         [](Stanowiska &f, QSqlDatabase b) {
             const core::BladBazy e =
                 lists::oznaczOstatnieZgloszenia(b, {f.dane.value(QStringLiteral("b")).toInt()});
             return e.ok ? QString() : e.opis;
         },
         [](Stanowiska &f) {
             const auto znak = [&f](const char *k) {
                 return f.wartosc(QStringLiteral("SELECT IDTemp FROM TS_Zgloszenia WHERE IDP=?"),
                                  {f.dane.value(QLatin1String(k))})
                     .toInt();
             };
             QVERIFY(znak("a") > 0);
             QVERIFY(znak("b") > 0);
             QVERIFY(znak("a") != znak("b"));
         }},
        // The client's day number: two new bookings of two clients on two dates, so that no
        // date's lock puts the desks in turn; desk A has read the next number of today.
        {QStringLiteral("new booking / client's day number"), QStringLiteral("TS_Klienci"),
         przedZmiana.arg(QStringLiteral("TS_Klienci")),
         [](Stanowiska &f) {
             f.dane[QStringLiteral("a")] =
                 PlanFixture::klient(QStringLiteral("Nowak"), QStringLiteral("Jan"));
             f.dane[QStringLiteral("b")] =
                 PlanFixture::klient(QStringLiteral("Wiśniewski"), QStringLiteral("Jan"));
         },
         [](Stanowiska &f) {
             const QString blad = noweZgloszenie(f, core::ConBaza(), QStringLiteral("a"), D);
             QVERIFY2(blad.isEmpty(), qPrintable(blad));
         },
         [](Stanowiska &f, QSqlDatabase b) {
             return noweZgloszenie(f, b, QStringLiteral("b"), QStringLiteral("2025-03-11"));
         },
         [](Stanowiska &f) {
             const auto numer = [&f](const char *k) {
                 return f.wartosc(QStringLiteral("SELECT NrLP FROM TS_Klienci WHERE ID=?"),
                                  {f.dane.value(QLatin1String(k))});
             };
             QCOMPARE(numer("a").toInt(), 1);
             QCOMPARE(numer("b").toInt(), 2);
         }},
    };
}

// --- The rates of a save and of a re-pricing ----------------------------------------------------

// A date the re-pricing re-costs: after today.
QString dataPoDzis()
{
    return core::today().addDays(10).toString(QStringLiteral("yyyy-MM-dd"));
}

// Region Tyrol of Austria (euro) and the euro at 4 zł; client Kowalski kept as "klient".
void euroPo4(Stanowiska &f)
{
    regionTyrol(f);
    QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET EU=?, GBP=?, CHF=?"),
                                       {4.0, 5.0, 4.5}));
    QVERIFY(mainwindow::wczytajUstawienia());
    f.dane[QStringLiteral("klient")] =
        PlanFixture::klient(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    f.dane[QStringLiteral("austria")] =
        f.wartosc(QStringLiteral("SELECT IDP FROM TS_Region WHERE ID=?"),
                  {f.dane.value(QStringLiteral("id"))});
}

// What the booking window saves for a new booking from Kraków to Tyrol at 400 zł: 100 EUR, the
// amount at the rates the window read (those the database holds when it is called).
booking::ZapisWierszy rezerwacjaDoTyrolu(Stanowiska &f, QSqlDatabase db)
{
    booking::ZapisWierszy z;
    z.idKlienta = f.dane.value(QStringLiteral("klient")).toInt();
    z.kolumny = {{QStringLiteral("Co"), QStringLiteral("O")},
                 {QStringLiteral("Ilosc"), 1},
                 {QStringLiteral("Data"), dataPoDzis()},
                 {QStringLiteral("Kraj1"), 1},
                 {QStringLiteral("Kraj2"), f.dane.value(QStringLiteral("austria"))},
                 {QStringLiteral("Rejon2"), f.dane.value(QStringLiteral("id"))},
                 {QStringLiteral("Miejscowosc2"), QStringLiteral("Innsbruck")},
                 {QStringLiteral("Koszt"), 400.0},
                 {QStringLiteral("KosztEU"), 100.0}};
    z.literaBazy = QStringLiteral("A");
    z.dzis = core::today().toString(QStringLiteral("yyyy-MM-dd"));
    z.kursy = dictionaries::kursyWBazie(db);
    z.waluta = QStringLiteral("EU");
    return z;
}

QString bladZapisu(const core::BladBazy &b)
{
    return b.ok ? QString() : b.opis;
}

// The foreign amount of the booking saved by the row.
void kosztEU80(Stanowiska &f)
{
    QCOMPARE(f.wartosc(QStringLiteral("SELECT KosztEU FROM TS_Zgloszenia WHERE Miejscowosc2=?"),
                       {QStringLiteral("Innsbruck")})
                 .toDouble(),
             80.0);
}

// Desk A's booking window has worked out its amount at 4 zł; desk B re-prices the euro at 5 zł;
// desk A saves: the amount is that of the rate the database holds by then.
Przypadek zapisPoPrzeliczeniu()
{
    return {QStringLiteral("booking save / euro re-priced meanwhile"), euroPo4,
            [](Stanowiska &f, const std::function<void()> &miedzy) {
                const booking::ZapisWierszy z = rezerwacjaDoTyrolu(f, core::ConBaza());
                miedzy();
                const core::BladBazy b = booking::zapiszZgloszenia(core::ConBaza(), z);
                QVERIFY2(b.ok, qPrintable(b.opis));
            },
            [](Stanowiska &, QSqlDatabase b) {
                const dictionaries::WynikPrzeliczenia w =
                    dictionaries::Przelicz(b, {5.0, 5.0, 4.5}, core::today());
                return w.ok ? QString() : w.blad;
            },
            kosztEU80};
}

// Desk A's re-pricing to 5 zł has read the bookings; desk B saves a new one at 4 zł; the
// re-pricing then writes: the booking saved meanwhile is re-costed too.
Przypadek przeliczenieIZapis()
{
    return {QStringLiteral("re-pricing / booking saved meanwhile"), euroPo4,
            [](Stanowiska &, const std::function<void()> &miedzy) {
                dictionaries::OdczytPrzeliczenia odczyt;
                QString blad;
                QVERIFY2(dictionaries::czytajDoPrzeliczenia(core::ConBaza(), core::today(),
                                                            &odczyt, &blad),
                         qPrintable(blad));
                miedzy();
                const dictionaries::WynikPrzeliczenia w =
                    dictionaries::zapiszPrzeliczenie(core::ConBaza(), {5.0, 5.0, 4.5}, odczyt);
                QVERIFY2(w.ok, qPrintable(w.blad));
            },
            [](Stanowiska &f, QSqlDatabase b) {
                return bladZapisu(booking::zapiszZgloszenia(b, rezerwacjaDoTyrolu(f, b)));
            },
            kosztEU80};
}

// --- Windows that keep a choice open ----------------------------------------------------------

// The windows of the first tab that keep what they read while the lists under them can be read
// again, and what desk B changes between the start of the choice and desk A's write.
enum OknoWyboru { OknoPrzekazania, OknoZgloszenia, OknoKlienta };
enum ZmianaB { ZmianaPojazdu, ZmianaPrzekazania, ZmianaDaty, ZmianaIlosci, ZmianaTelefonu,
               UsuniecieWiersza, UsunieciePojazdu };

// The first tab's client list read again at "K" (Kowalski), and with it his bookings.
void odczytajListyKlienta(Stanowiska &f)
{
    lists::Listy::z(*f.t)->XPButton36_Click(10);
}

// Desk A's write from the window, after desk B's change and, with `odczyt`, the lists read
// again; returns the messages shown.
QStringList wyborWOknie(Stanowiska &f, OknoWyboru okno, bool odczyt,
                        const std::function<void()> &zmiana)
{
    ScriptedDialogHost &h = f.env.host();
    const int id = f.dane.value(QStringLiteral("id")).toInt();
    const auto miedzy = [&] {
        zmiana();
        if (odczyt)
            odczytajListyKlienta(f);
        h.messages.clear();
    };
    switch (okno) {
    case OknoPrzekazania:
        h.dialogScripts.enqueue([&](QDialog &d) {
            auto &dialog = dynamic_cast<lists::PrzekazForm &>(d);
            miedzy();
            dialog.wybierz(QStringLiteral("WX 3"));
            dialog.Command1->click();
        });
        lists::PoleceniaWyjazdu::z(*f.t)->XPButton50->click();
        break;
    case OknoZgloszenia: {
        QPointer<booking::ZgloszenieForm> z = otworzZgloszenie(id);
        if (!z)
            return {QStringLiteral("<no booking window>")};
        miedzy();
        z->XPText5->setText(QStringLiteral("Nowa"));
        h.messageAnswers.clear();
        for (int i = 0; i < 5; ++i)
            h.answerYes();
        z->Command1_Click();
        QStringList t = inneNizOKoszt(f);
        // Read again after the refusal, the window shows the stored street; on a booking no
        // longer stored it keeps what was typed.
        if (t.value(0).endsWith(QStringLiteral("Czy wczytać zgłoszenie ponownie ?")) && z &&
            !z->zamkniete() &&
            z->XPText5->text() != QStringLiteral("Stara"))
            t << QStringLiteral("<window shows ") + z->XPText5->text() + QLatin1Char('>');
        return t;
    }
    case OknoKlienta: {
        core::state().TrybOkna = QStringLiteral("PoprawKlient");
        QPointer<booking::KlientForm> karta =
            booking::zaladujKlientForm(f.dane.value(QStringLiteral("klient")).toInt());
        if (!karta)
            return {QStringLiteral("<no client card>")};
        karta->show();
        QCoreApplication::processEvents();
        miedzy();
        karta->XPText5->setText(QStringLiteral("Nowa"));
        h.messageAnswers.clear();
        h.answerYes();
        karta->Command1_Click();
        QStringList t = h.messageTexts();
        if (karta && !karta->zamkniete() && karta->XPText5->text() != QStringLiteral("Stara"))
            t << QStringLiteral("<card shows ") + karta->XPText5->text() + QLatin1Char('>');
        return t;
    }
    }
    return h.messageTexts();
}

// --- The table ---------------------------------------------------------------------------------

QVector<Przypadek> przypadki()
{
    QVector<Przypadek> p{
        oknoZgloszenia(QStringLiteral("booking window / payment and remark"),
                       QStringLiteral("Zaplata=1, Uwagi='nowa'"), {}, QStringLiteral("Zaplata"),
                       1, true),
        oknoZgloszenia(QStringLiteral("booking window / cost"), QStringLiteral("Koszt=?, KosztEU=?"),
                       {800.0, 200.0}, QStringLiteral("Koszt"), 800.0, true),
        oknoZgloszenia(QStringLiteral("booking window / date"), QStringLiteral("Data=?"),
                       {QStringLiteral("2025-03-11")}, QStringLiteral("Data"),
                       QStringLiteral("2025-03-11"), true),
        oknoZgloszenia(QStringLiteral("booking window / count"), QStringLiteral("Ilosc=2"), {},
                       QStringLiteral("Ilosc"), 2, true),
        oknoZgloszenia(QStringLiteral("booking window / discount"), QStringLiteral("Rabat=1"), {},
                       QStringLiteral("Rabat"), 1, true),
        oknoZgloszenia(QStringLiteral("booking window / stop address"),
                       QStringLiteral("Miejscowosc2='Bochnia'"), {},
                       QStringLiteral("Miejscowosc2"), QStringLiteral("Bochnia"), true),
        // The window does not write the confirmation: it merges.
        oknoZgloszenia(QStringLiteral("booking window / confirmation merges"),
                       QStringLiteral("Potwierdz=1"), {}, QStringLiteral("Potwierdz"), 1, false),
        kartaKlienta(),
        scalenieIUsuniecieKlienta(),
        odzyskanieIUsuniecieKlientow(),
        paczkaIUsuniecieKlientow(),
        miejsceWPojezdzie(QStringLiteral("assignment / seats lowered"), 20, QStringLiteral("KR 1"),
                          4, false),
        miejsceWPojezdzie(QStringLiteral("assignment / seats raised"), 4, QStringLiteral("KR 1"),
                          20, true),
        miejsceWPojezdzie(QStringLiteral("assignment / vehicle added"), 20, QStringLiteral("KR 9"),
                          1, false),
    };
    p += {zapisPoPrzeliczeniu(), przeliczenieIZapis(), historiaIZnaczniki(), ponownieZMiejscem()};
    p += przypadkiSlownikow();
    p += przypadkiUstawien();
    p += przypadkiKolumn();
    return p;
}

} // namespace

class DwieStanowiska : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wyborOtwartyPrzyZmianie_data()
    {
        QTest::addColumn<int>("okno");
        QTest::addColumn<int>("zmiana");
        QTest::addColumn<bool>("odczyt"); // the lists read again between the change and the write
        QTest::addColumn<bool>("serwer");
        const std::tuple<OknoWyboru, ZmianaB, const char *> wiersze[] = {
            {OknoPrzekazania, ZmianaPojazdu, "hand-over / vehicle"},
            {OknoPrzekazania, ZmianaPrzekazania, "hand-over / hand-over"},
            {OknoPrzekazania, UsuniecieWiersza, "hand-over / deletion"},
            {OknoPrzekazania, UsunieciePojazdu, "hand-over / vehicle deleted"},
            {OknoZgloszenia, ZmianaDaty, "booking window / date"},
            {OknoZgloszenia, ZmianaIlosci, "booking window / seats"},
            {OknoZgloszenia, UsuniecieWiersza, "booking window / deletion"},
            {OknoKlienta, ZmianaTelefonu, "client card / phone"},
            {OknoKlienta, UsuniecieWiersza, "client card / deletion"}};
        for (const auto &[okno, zmiana, nazwa] : wiersze)
            for (bool odczyt : {false, true})
                for (bool serwer : {false, true})
                    QTest::addRow("%s%s / %s", nazwa, odczyt ? ", lists read again" : "",
                                  serwer ? "server" : "file")
                        << int(okno) << int(zmiana) << odczyt << serwer;
    }
    // Desk A begins a choice on Kowalski's booking (no vehicle, not handed over) or his card;
    // desk B changes the booking, the client or the vehicle A is about to choose; the first
    // tab's lists may be read again meanwhile; A writes. The write is refused with the message
    // naming B's change, B's values stay, and the lists show what the database holds.
    void wyborOtwartyPrzyZmianie()
    {
        QFETCH(int, okno);
        QFETCH(int, zmiana);
        QFETCH(bool, odczyt);
        QFETCH(bool, serwer);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no PostgreSQL test server (scripts/test starts one)");
        Stanowiska f;
        f.serwer = serwer;
        QVERIFY(serwer ? f.otworzSerwer(QStringLiteral("kolvera_dwa_wybor_okna")) : f.otworz());
        zgloszenieDoEdycji(f);
        const int id = f.dane.value(QStringLiteral("id")).toInt();
        const int klient =
            f.wartosc(QStringLiteral("SELECT IDP FROM TS_Zgloszenia WHERE ID=?"), {id}).toInt();
        f.dane[QStringLiteral("klient")] = klient;
        const int region =
            f.wartosc(QStringLiteral("SELECT ID FROM TS_Region WHERE IDP=1")).toInt();
        QVERIFY(MainWindowFixture::wykonaj(
            QStringLiteral("UPDATE TS_Klienci SET Ulica='Stara', Miejscowosc='Kraków', IDK=1, "
                           "IDR=%1, Telefon1='+48600100200' WHERE ID=%2")
                .arg(region)
                .arg(klient)));
        lists::Listy &l = *lists::Listy::z(*f.t);
        odczytajListyKlienta(f);
        QCOMPARE(l.biezaceZgloszenie(), id);

        const auto zgloszenie = [&] {
            return f.wartosc(QStringLiteral("SELECT Data || '/' || Ilosc || '/' || "
                                            "COALESCE(A1, 0) || '/' || COALESCE(A2, 0) || '/' || "
                                            "COALESCE(Lp1, 0) || '/' || COALESCE(Przekaz, 0) || "
                                            "'/' || Ulica1 FROM TS_Zgloszenia WHERE ID=?"),
                             {id})
                .toString();
        };
        const auto klientWBazie = [&] {
            return f.wartosc(QStringLiteral("SELECT COALESCE(Telefon1, '') || '/' || Ulica "
                                            "FROM TS_Klienci WHERE ID=?"),
                             {klient})
                .toString();
        };
        QString sql;
        QVariantList wartosci;
        QString oczekiwany;
        const QString zmienionePojazdy = QStringLiteral(
            "Pojazdy zgłoszenia zmieniono na innym stanowisku - przekazanie nie zostało zapisane.");
        switch (ZmianaB(zmiana)) {
        case ZmianaPojazdu:
            sql = QStringLiteral("UPDATE TS_Zgloszenia SET A1=?, Lp1=1 WHERE ID=?");
            wartosci = {f.kr2, id};
            oczekiwany = zmienionePojazdy;
            break;
        case ZmianaPrzekazania:
            sql = QStringLiteral("UPDATE TS_Zgloszenia SET Przekaz=1, A1=?, A2=? WHERE ID=?");
            wartosci = {f.kr1, f.kr1, id};
            oczekiwany = zmienionePojazdy;
            break;
        case ZmianaDaty:
        case ZmianaIlosci:
            sql = zmiana == ZmianaDaty ? QStringLiteral("UPDATE TS_Zgloszenia SET Data=? WHERE ID=?")
                                       : QStringLiteral("UPDATE TS_Zgloszenia SET Ilosc=? WHERE ID=?");
            wartosci = {zmiana == ZmianaDaty ? QVariant(QStringLiteral("2025-03-11")) : QVariant(2),
                        id};
            oczekiwany = QStringLiteral("Zgłoszenie nr %1 zostało zmienione na innym stanowisku - "
                                        "zmiany nie zostały zapisane.")
                             .arg(id) +
                         QChar(13) + QChar(13) + QStringLiteral("Czy wczytać zgłoszenie ponownie ?");
            break;
        case ZmianaTelefonu:
            sql = QStringLiteral("UPDATE TS_Klienci SET Telefon1='+48700700700' WHERE ID=?");
            wartosci = {klient};
            oczekiwany = QStringLiteral("Klient Kowalski Jan został zmieniony na innym stanowisku "
                                        "- zmiany nie zostały zapisane.") +
                         QChar(13) + QChar(13) +
                         QStringLiteral("Czy wczytać kartę klienta ponownie ?");
            break;
        case UsuniecieWiersza:
            if (okno == OknoKlienta) {
                sql = QStringLiteral("DELETE FROM TS_Klienci WHERE ID=?");
                wartosci = {klient};
                oczekiwany = QStringLiteral("Klient nie istnieje - mógł zostać usunięty na innym "
                                            "stanowisku. Zmiany nie zostały zapisane.");
            } else {
                sql = QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?");
                wartosci = {id};
                oczekiwany = QStringLiteral("Zgłoszenie nie istnieje - mogło zostać usunięte na "
                                            "innym stanowisku. %1 nie zostało zapisane.")
                                 .arg(okno == OknoPrzekazania ? QStringLiteral("Przekazanie")
                                                              : QStringLiteral("Zmiany"));
                if (okno == OknoZgloszenia)
                    oczekiwany.replace(QStringLiteral("nie zostało"),
                                       QStringLiteral("nie zostały"));
            }
            break;
        case UsunieciePojazdu:
            sql = QStringLiteral("DELETE FROM TS_Auta WHERE ID=?");
            wartosci = {f.wx3};
            oczekiwany = QStringLiteral(
                "Pojazd usunięto na innym stanowisku - przekazanie nie zostało zapisane.");
            break;
        }
        QString poZmianieB, klientPoZmianieB;
        const QStringList komunikaty =
            wyborWOknie(f, OknoWyboru(okno), odczyt, [&] {
                f.zmianaB([&](QSqlDatabase b) { return wykonajB(b, sql, wartosci); });
                const QString bladB = f.dokoncz();
                QVERIFY2(bladB.isEmpty(), qPrintable(bladB));
                poZmianieB = zgloszenie();
                klientPoZmianieB = klientWBazie();
            });
        QCOMPARE(komunikaty.join(QStringLiteral(" | ")), oczekiwany);
        // Nothing of desk B's is overwritten, and nothing of desk A's is written.
        QCOMPARE(zgloszenie(), poZmianieB);
        QCOMPARE(klientWBazie(), klientPoZmianieB);
        QCOMPARE(f.wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Auta WHERE ID=?"), {f.wx3})
                     .toInt(),
                 zmiana == UsunieciePojazdu ? 0 : 1);
        // The hand-over's list, read again by the refusal, shows the database: the booking
        // listed while stored, with its hand-over mark.
        if (okno != OknoPrzekazania)
            return;
        const bool klientJest = !klientPoZmianieB.isEmpty();
        const QVector<lists::Klient> &klienci = l.modelKlientow()->wiersze();
        QCOMPARE(std::any_of(klienci.cbegin(), klienci.cend(),
                             [&](const lists::Klient &k) { return k.id == klient; }),
                 klientJest);
        const int wiersz = l.modelZgloszen()->wierszZgloszenia(id);
        QCOMPARE(wiersz >= 0, klientJest && !poZmianieB.isEmpty());
        if (wiersz >= 0)
            QCOMPARE(l.modelZgloszen()->wiersze().at(wiersz).przekazane,
                     zmiana == ZmianaPrzekazania);
    }

    void zapisPoZmianieInnegoStanowiska_data()
    {
        QTest::addColumn<int>("przypadek");
        QTest::addColumn<bool>("serwer"); // else one database file that both desks open
        const QVector<Przypadek> p = przypadki();
        for (int i = 0; i < p.size(); ++i) {
            QTest::addRow("%s / file", qPrintable(p.at(i).nazwa)) << i << false;
            if (!tylkoNaPliku().contains(p.at(i).nazwa))
                QTest::addRow("%s / server", qPrintable(p.at(i).nazwa)) << i << true;
        }
    }
    void zapisPoZmianieInnegoStanowiska()
    {
        QFETCH(int, przypadek);
        QFETCH(bool, serwer);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no PostgreSQL test server (scripts/test starts one)");
        const Przypadek p = przypadki().at(przypadek);
        Stanowiska f;
        f.serwer = serwer;
        QVERIFY(serwer ? f.otworzSerwer(QStringLiteral("kolvera_dwa_stanowiska")) : f.otworz());
        p.przygotuj(f);
        if (QTest::currentTestFailed())
            return;
        f.env.host().messages.clear();
        bool zmienione = false;
        p.deskA(f, [&] {
            zmienione = true;
            f.zmianaB([&](QSqlDatabase b) { return p.deskB(f, b); });
        });
        const QString bladB = f.dokoncz();
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(zmienione, "desk A wrote without giving desk B its turn");
        QVERIFY2(bladB.isEmpty(), qPrintable(bladB));
        p.sprawdz(f);
    }

    // On the server, desk B's change comes while desk A is between its compare and its write:
    // desk B waits for desk A's lock and goes on after it.
    void zmianaMiedzyPorownaniemAZapisem_data()
    {
        QTest::addColumn<int>("przypadek");
        const QVector<Blokada> b = blokady();
        for (int i = 0; i < b.size(); ++i)
            QTest::newRow(qPrintable(b.at(i).nazwa)) << i;
    }
    void zmianaMiedzyPorownaniemAZapisem()
    {
        QFETCH(int, przypadek);
        if (!TestEnvironment::serverAvailable())
            QSKIP("no PostgreSQL test server (scripts/test starts one)");
        const Blokada p = blokady().at(przypadek);
        Stanowiska f;
        f.serwer = true;
        QVERIFY(f.otworzSerwer(QStringLiteral("kolvera_blokady")));
        p.przygotuj(f);
        if (QTest::currentTestFailed())
            return;
        f.env.host().messages.clear();
        PrzerwaPrzedZapisem przerwa(p.tabela, p.wyzwalacz);
        QVERIFY2(przerwa.blad.isEmpty(), qPrintable(przerwa.blad));
        przerwa.start([&](QSqlDatabase b) { return p.deskB(f, b); });
        p.deskA(f);
        przerwa.koniec();
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(przerwa.blad.isEmpty(), qPrintable(przerwa.blad));
        QVERIFY2(przerwa.doszedl, "desk A did not come to its write");
        QVERIFY2(przerwa.czekal, "desk B wrote between desk A's compare and its write");
        p.sprawdz(f);
    }

    // In a database file another desk's unfinished write holds the whole file: the restore is
    // refused in the program's own words and changes nothing.
    void odzyskanieNaZajetymPliku()
    {
        Stanowiska f;
        QVERIFY(f.otworz());
        klienciDoUsuniecia(f);
        const QString plik = archiwumKlientow(f);
        QVERIFY(!plik.isEmpty());
        const QString nazwa = QStringLiteral("stanowisko_b");
        QVERIFY(core::openDatabaseFile(nazwa, core::ConBaza().databaseName(),
                                       core::state().BazaZHaslem ? core::hasloBazy() : QString(),
                                       false));
        {
            QSqlDatabase b = QSqlDatabase::database(nazwa, false);
            QVERIFY(b.transaction());
            QCOMPARE(wykonajB(b, QStringLiteral("DELETE FROM TS_Klienci WHERE Imie='1'"), {}),
                     QString());
            // Desk A's engine waits for the file a moment only.
            QVERIFY(QSqlQuery(core::ConBaza()).exec(QStringLiteral("PRAGMA busy_timeout = 100")));
            const QString kopia = QStringLiteral("ConKopia");
            QVERIFY(maintenance::otworzPlikZewnetrzny(kopia, plik, maintenance::wymaganiaArchiwum())
                        .ok);
            const maintenance::WynikOdzyskania w = maintenance::odzyskajArchiwum(
                QSqlDatabase::database(kopia, false), core::ConBaza(), {});
            maintenance::zamknijPlikZewnetrzny(kopia);
            QVERIFY(b.commit());
            QVERIFY(!w.ok);
            QCOMPARE(w.blad, QStringLiteral("Baza danych jest zajęta przez inne stanowisko. "
                                            "Spróbuj ponownie później."));
        }
        core::closeConnection(nazwa);
        QCOMPARE(f.wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia")).toInt(), 0);
    }
};

QTEST_MAIN(DwieStanowiska)
#include "tst_dwiestanowiska.moc"
