#pragma once

// The settings window's tests: a test environment with the main database, fresh main-window and
// map state, a recorded end of the program, and the window shown non-modally.

#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/ProcessLauncher.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Rozszerzenia.h"
#include "mainwindow/Slowniki.h"
#include "maintenance/UstawieniaForm.h"
#include "map/MapState.h"

#include <QApplication>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace ustawieniatest
{

// The first settings row's value of a column; an invalid value when there is no row.
inline QVariant zapisane(const QString &column)
{
    QSqlQuery q(core::ConBaza());
    // Column names are the tests' own constants.
    if (!q.exec(QStringLiteral("SELECT %1 FROM TS_Ustawienia ORDER BY ID").arg(column)) ||
        !q.next())
        return QVariant();
    return q.value(0);
}

inline bool wykonaj(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(core::ConBaza());
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

inline bool ustaw(const QString &column, const QVariant &value)
{
    return wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET %1=?").arg(column), {value});
}

inline QString fokus()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

class Fixture
{
public:
    Fixture()
    {
        mainwindow::resetMainState();
        mainwindow::resetRozszerzenia();
        map::resetMapState();
        // The end of the program is recorded, never carried out.
        core::setProgramEnd([this] { ++konce; });
    }
    ~Fixture()
    {
        form.reset();
        core::setProgramEnd({});
        core::setProcessLauncher(nullptr);
        maintenance::ustawPokazUstawien({});
        mainwindow::resetRozszerzenia();
        mainwindow::resetMainState();
        map::resetMapState();
    }

    // The main database with the first-run defaults, read into memory as the main window does.
    bool otworzBaze()
    {
        if (!env.openMainDatabase())
            return false;
        return wczytaj();
    }
    bool wczytaj()
    {
        const bool ok = mainwindow::wczytajUstawienia() && mainwindow::wczytajKraje();
        env.host().messages.clear();
        env.host().beeps = 0;
        return ok;
    }

    // The window shown and active; its messages and beeps of the load are cleared.
    maintenance::UstawieniaForm &otworz()
    {
        form = std::make_unique<maintenance::UstawieniaForm>();
        form->show();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("settings window not active");
        env.host().messages.clear();
        env.host().beeps = 0;
        return *form;
    }

    ScriptedDialogHost &host() { return env.host(); }

    TestEnvironment env;
    std::unique_ptr<maintenance::UstawieniaForm> form;
    int konce = 0;
};

} // namespace ustawieniatest
