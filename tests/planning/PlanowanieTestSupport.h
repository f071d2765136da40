#pragma once

// Shared fixture of the planning tests: a main database with three vehicles, the main window
// with the subsystems plugged in, and short ways to add bookings and pick dates.

#include "../mainwindow/MainWindowTestSupport.h"

#include "core/Defaults.h"
#include "planning/PlanowanieTab.h"
#include "app/Podsystemy.h"
#include "planning/ListyEtapow.h"
#include "planning/BazaDnia.h"
#include "planning/PlanningState.h"
#include "routes/RoutesState.h"

#include "mainwindow/ZakladkiSS.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QSqlError>
#include <QtTest>
#include <QLineEdit>
#include <QTableWidget>

#include <memory>

inline QVariant nullInt()
{
    return QVariant(QMetaType(QMetaType::Int));
}

class PlanFixture : public MainWindowFixture
{
public:
    PlanFixture()
    {
        routes::resetRoutesState();
        planning::resetPlanningState();
    }
    ~PlanFixture()
    {
        t.reset();
        routes::resetRoutesState();
        planning::resetPlanningState();
    }

    std::unique_ptr<mainwindow::TransportForm> t;
    int kr1 = 0; // "(A) KR 1"
    int kr2 = 0; // "(B) KR 2"
    int wx3 = 0; // "WX 3": no group

    bool otworz()
    {
        return env.openMainDatabase() && oknoZPojazdami();
    }

    // The same on a database of the PostgreSQL test server.
    bool otworzSerwer(const QString &baza)
    {
        if (!env.useServerDatabase(baza))
            return false;
        core::OpenBaza(0);
        if (core::state().WynikOK == 0)
            return false;
        core::UpgradeBaza();
        core::UstawDomyslne();
        return oknoZPojazdami();
    }

    // On an open main database: the three vehicles and the main window with the subsystems.
    bool oknoZPojazdami()
    {
        env.host().messages.clear();
        kr1 = dodajAuto(QStringLiteral("KR 1"), QStringLiteral("A"), 20, 20);
        kr2 = dodajAuto(QStringLiteral("KR 2"), QStringLiteral("B"), 20, 20);
        wx3 = dodajAuto(QStringLiteral("WX 3"), QVariant(), 20, 20);
        app::podlaczPodsystemy();
        t = std::make_unique<mainwindow::TransportForm>();
        t->resize(1500, 950);
        t->show();
        return t->OpenInne() && kr1 > 0 && kr2 > 0 && wx3 > 0;
    }

    planning::ListyEtapow &l() { return *planning::ListyEtapow::z(*t); }

    // --- Desks sharing one server database ------------------------------------------------
    // Desk `katalog` (its own working folder) acts next on the main database: the first time it
    // builds its day file of the dates as its program does when the date is picked, later it
    // reopens that file as the desk left it. So two desks act in turn in one test, each with
    // its own day file.
    static bool stanowisko(const QString &katalog, const QString &wyjazd, const QString &powrot)
    {
        core::closeConnection(core::kConDzien);
        core::state().KatalogRoboczy = katalog;
        const QString plik = planning::plikDnia(wyjazd);
        if (!QFileInfo::exists(plik))
            return planning::OpenDzien(wyjazd, powrot).ok;
        QString blad;
        if (!core::openDatabaseFile(core::kConDzien, plik, QString(), false, false, &blad)) {
            qWarning("day file: %s", qPrintable(blad));
            return false;
        }
        planning::planningState().DataWyjazdu = wyjazd;
        planning::planningState().DataPowrotu = powrot;
        return true;
    }
    // A connection of another desk to the server database of the test.
    static QSqlDatabase polaczenieStanowiska(const QString &nazwa)
    {
        QString blad;
        if (!core::openOdbc(nazwa, core::serverConnectionText(), &blad))
            qWarning("second desk: %s", qPrintable(blad));
        return QSqlDatabase::database(nazwa, false);
    }
    // The server stops answering (false) or answers again (true) for the test's database: every
    // connection to it is cut and no new one is let in, as when the server is gone.
    static bool serwerOdpowiada(bool odpowiada)
    {
        const QString baza = core::state().NazwaBazySQL;
        const QString admin = QStringLiteral("kolvera_test_serwer");
        core::state().NazwaBazySQL = QStringLiteral("postgres");
        const bool otwarte = core::openOdbc(admin, core::serverConnectionText());
        core::state().NazwaBazySQL = baza;
        if (!otwarte)
            return false;
        bool ok = false;
        {
            QSqlQuery q(QSqlDatabase::database(admin, false));
            // The database name is the test's own constant.
            ok = q.exec(QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS %2")
                            .arg(baza, odpowiada ? QStringLiteral("true")
                                                 : QStringLiteral("false")));
            if (ok && !odpowiada) {
                q.prepare(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                         "WHERE datname=?"));
                q.addBindValue(baza);
                ok = q.exec();
            }
            if (!ok)
                qWarning("server: %s", qPrintable(q.lastError().text()));
        }
        core::closeConnection(admin);
        return ok;
    }

    static int klient(const QString &nazwisko, const QString &imie)
    {
        return core::insertRow(core::ConBaza(), QStringLiteral("TS_Klienci"),
                               {QStringLiteral("Nazwisko"), QStringLiteral("Imie")},
                               {nazwisko, imie});
    }

    // A booking; the columns not given are Null (or their defaults).
    static int zgl(const QVariantMap &kolumny)
    {
        QString blad;
        const int id = core::insertRow(core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
                                       kolumny.keys(), kolumny.values(), &blad);
        if (id <= 0)
            qWarning("insert failed: %s", qPrintable(blad));
        return id;
    }

    // Picks the departure date (Image7) or the return date (Image8); an invalid date is Esc.
    void wyjazd(const QDate &d)
    {
        env.host().dateAnswers.enqueue({d.isValid(), d});
        l().Image7_Click();
    }
    void powrot(const QDate &d)
    {
        env.host().dateAnswers.enqueue({d.isValid(), d});
        l().Image8_Click();
    }

    // Chooses the entry in the stage's picker as the user does.
    void wybierz(int etap, const QString &wpis)
    {
        QComboBox *p = l().picker(etap);
        const int i = p->findText(wpis);
        QVERIFY2(i >= 0, qPrintable(QStringLiteral("no entry %1").arg(wpis)));
        p->setCurrentIndex(i);
        emit p->activated(i);
    }
    // Selects row r (from 1) of a stage list as a click does.
    void kliknij(int etap, int r)
    {
        QTableWidget *g = l().lista(etap);
        g->scrollToItem(g->item(r - 1, 1));
        const QRect komorka = g->visualRect(g->model()->index(r - 1, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, komorka.center());
    }

    static QVariant glowna(const QString &kolumna, int id)
    {
        return wartosc(QStringLiteral("SELECT %1 FROM TS_Zgloszenia WHERE ID=?").arg(kolumna),
                       {id});
    }
    static QVariant dzienna(const QString &kolumna, int id)
    {
        QSqlQuery q(core::ConDzien());
        q.prepare(QStringLiteral("SELECT %1 FROM TS_Zgloszenia WHERE ID=?").arg(kolumna));
        q.addBindValue(id);
        if (!q.exec() || !q.next())
            return {};
        return q.value(0);
    }
    static bool wDniu(int id)
    {
        QSqlQuery q(core::ConDzien());
        q.prepare(QStringLiteral("SELECT ID FROM TS_Zgloszenia WHERE ID=?"));
        q.addBindValue(id);
        return q.exec() && q.next();
    }
    static QString komorka(QTableWidget *g, int r, int c)
    {
        return g->item(r - 1, c) ? g->item(r - 1, c)->text() : QString();
    }
};
