#pragma once

// Small helpers of the dictionary window tests: driving a grid with the mouse and reading rows
// back from the database.

#include "core/Database.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

namespace slownikitest
{

inline QPoint srodekKomorki(QTableWidget *grid, int row, int column)
{
    grid->scrollTo(grid->model()->index(row, column));
    return grid->visualRect(grid->model()->index(row, column)).center();
}

inline void kliknijKomorke(QTableWidget *grid, int row, int column = 1)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, srodekKomorki(grid, row, column));
}

inline void dwuklikKomorki(QTableWidget *grid, int row, int column = 1)
{
    const QPoint p = srodekKomorki(grid, row, column);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
}

// The controls the focus reaches, Tab after Tab from where it is now; a combo box's text box
// is named by its combo box.
inline QStringList poTabulatorach(int ile)
{
    QStringList nazwy;
    for (int i = 0; i < ile; ++i) {
        QWidget *w = QApplication::focusWidget();
        if (!w)
            break;
        QTest::keyClick(w, Qt::Key_Tab);
        w = QApplication::focusWidget();
        while (w && w->objectName().isEmpty() && w->parentWidget())
            w = w->parentWidget();
        nazwy << (w ? w->objectName() : QString());
    }
    return nazwy;
}

// The grid row whose column shows `text`, -1 when none does.
inline int wiersz(QTableWidget *grid, const QString &text, int column = 1)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, column) && grid->item(r, column)->text() == text)
            return r;
    return -1;
}

// The first value of a query on the main connection; an invalid value when there is no row.
inline QVariant wartosc(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(core::ConBaza());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return QVariant();
    return q.value(0);
}

inline int ile(const QString &sql, const QVariantList &values = {})
{
    return wartosc(sql, values).toInt();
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

// Makes every transaction on the main connection that runs `operation` ("UPDATE", "DELETE")
// on `table` fail at its commit: the change leaves a reference that a deferred foreign key
// refuses only then.
inline bool zablokujZatwierdzanie(const QString &table, const QString &operation)
{
    return wykonaj(QStringLiteral("PRAGMA foreign_keys = ON")) &&
           wykonaj(QStringLiteral("CREATE TABLE blokada (x INTEGER REFERENCES TS_Kraj(ID) "
                                  "DEFERRABLE INITIALLY DEFERRED)")) &&
           wykonaj(QStringLiteral("CREATE TRIGGER blokada_%1 AFTER %2 ON %1 BEGIN "
                                  "INSERT INTO blokada VALUES (-1); END")
                       .arg(table, operation));
}

} // namespace slownikitest
