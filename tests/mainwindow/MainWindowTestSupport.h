/*
 * Gives each main-window test a known start and a way to watch what the window does.
 * MainWindowFixture resets the main state and the procedure table both when it is built and when
 * it is destroyed. It sends every web view through the factory to FakeWebView, so each navigated
 * address lands in nawigacje, and it counts calls of ZakonczProgram in zakonczenia. Its static
 * helpers run SQL on core::ConBaza(): dodajAuto inserts a TS_Auta row and returns what insertRow
 * returns, wykonaj reports whether a statement ran, and wartosc returns the first column of the
 * first row. Zapis::instaluj replaces the tabs' procedures with lambdas that append their name and
 * any argument to wywolania; tests install it after building the fixture and before building the
 * window.
 */
#pragma once

// Shared fixture of the main window's tests: the test environment, fresh main-window state and
// procedures, and a browser that records where it was sent instead of loading anything.

#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Schema.h"
#include "core/Settings.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Rozszerzenia.h"
#include "mainwindow/TransportForm.h"
#include "mainwindow/WebView.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <memory>

class FakeWebView : public mainwindow::WebView
{
public:
    // The widget gets parent as its Qt parent, which then deletes it; FakeWebView never deletes it
    // itself.
    explicit FakeWebView(QWidget *parent, QStringList *log)
        : m_widget(new QWidget(parent)), m_log(log)
    {
        m_widget->setObjectName(QStringLiteral("FakeWebView"));
    }
    void navigate(const QString &address) override { m_log->append(address); }
    QWidget *widget() override { return m_widget; }

private:
    QWidget *m_widget;
    // The list is not owned here; it points at the fixture's nawigacje.
    QStringList *m_log;
};

class MainWindowFixture
{
public:
    MainWindowFixture()
    {
        mainwindow::resetMainState();
        mainwindow::resetRozszerzenia();
        // Nothing of the tests may leave the machine: the program's own browser never runs, and
        // the maker's hosts are names that resolve nowhere.
        mainwindow::setWebViewFactory(
            [this](QWidget *parent) { return std::make_unique<FakeWebView>(parent, &nawigacje); });
        core::writeSetting(QStringLiteral("Internet"), QStringLiteral("StronaDomowa"),
                           QStringLiteral("home.invalid"));
        core::writeSetting(QStringLiteral("Internet"), QStringLiteral("SerwerSponsorow"),
                           QStringLiteral("sponsor.invalid"));
        // Tests end the program's run by recording it.
        mainwindow::rozszerzenia().ZakonczProgram = [this] { ++zakonczenia; };
    }
    ~MainWindowFixture()
    {
        // Cleared first, because the factory lambda holds this, so no view can be made once the
        // fixture and its nawigacje are gone.
        mainwindow::setWebViewFactory({});
        mainwindow::resetRozszerzenia();
        mainwindow::resetMainState();
    }

    TestEnvironment env;
    QStringList nawigacje;
    int zakonczenia = 0;

    // A vehicle row; a null group is written as Null.
    static int dodajAuto(const QString &plate, const QVariant &grupa, int o, int p, int a = 1)
    {
        // An invalid QVariant becomes a null QVariant of type QString, so the bound value has a
        // type while Grupa still gets NULL.
        return core::insertRow(
            core::ConBaza(), QStringLiteral("TS_Auta"),
            {QStringLiteral("Rejestracja"), QStringLiteral("Grupa"), QStringLiteral("O"),
             QStringLiteral("P"), QStringLiteral("A")},
            {plate, grupa.isNull() ? QVariant(QMetaType(QMetaType::QString)) : grupa, o, p, a});
    }
    static bool wykonaj(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(core::ConBaza());
        // Values bind to the ? placeholders in order; a failed prepare returns false without
        // executing.
        if (!q.prepare(sql))
            return false;
        for (const QVariant &v : values)
            q.addBindValue(v);
        return q.exec();
    }
    static QVariant wartosc(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(core::ConBaza());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        // A failed query and a query with no row both give an invalid QVariant.
        if (!q.exec() || !q.next())
            return {};
        return q.value(0);
    }
};

// Records every procedure of the tabs' subsystems the main window calls, in order.
struct Zapis {
    QStringList wywolania;

    void instaluj()
    {
        mainwindow::Rozszerzenia &r = mainwindow::rozszerzenia();
        // proste makes a recorder for procedures that take only the window; nazwa is copied into
        // the inner lambda.
        auto proste = [this](const QString &nazwa) {
            return [this, nazwa](mainwindow::OknoGlowne &) { wywolania << nazwa; };
        };
        r.WypGrid1 = [this](mainwindow::OknoGlowne &, int lewy) {
            wywolania << QStringLiteral("WypGrid1(%1)").arg(lewy);
        };
        r.Grid1_Click = proste(QStringLiteral("Grid1_Click"));
        r.FindOsoba = [this](mainwindow::OknoGlowne &, const QString &kto) {
            wywolania << QStringLiteral("FindOsoba(%1)").arg(kto);
        };
        r.WypGrid2 = [this](mainwindow::OknoGlowne &, int nr) {
            wywolania << QStringLiteral("WypGrid2(%1)").arg(nr);
        };
        r.XPButton4_Click = proste(QStringLiteral("XPButton4_Click"));
        r.XPText1_Change = [this](mainwindow::OknoGlowne &, const QString &t) {
            wywolania << QStringLiteral("XPText1_Change(%1)").arg(t);
        };
        r.WypGrid3 = proste(QStringLiteral("WypGrid3"));
        r.WypGrid4 = proste(QStringLiteral("WypGrid4"));
        r.WypGrid10 = proste(QStringLiteral("WypGrid10"));
        r.WypGrid11 = proste(QStringLiteral("WypGrid11"));
        r.VirtualGrid = proste(QStringLiteral("VirtualGrid"));
        r.WypGrid7 = proste(QStringLiteral("WypGrid7"));
        r.Grid7_Click = proste(QStringLiteral("Grid7_Click"));
        r.WypelnijDatyPowrotu = [this](mainwindow::OknoGlowne &) {
            wywolania << QStringLiteral("WypelnijDatyPowrotu");
            // Sets each loaded vehicle's dataPowrotu from its id, padded to at least two digits:
            // id 7 gives 2030-01-07, and id 123 gives 2030-01-123.
            for (mainwindow::Pojazd &p : mainwindow::mainState().TabAuta)
                p.dataPowrotu = QStringLiteral("2030-01-%1").arg(p.id, 2, 10, QLatin1Char('0'));
        };
    }
};
