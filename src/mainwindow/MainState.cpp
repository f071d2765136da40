/*
 * Holds the main window's shared state in one function-local static MainState, handed out by
 * reference. Resetting assigns a fresh default value, so references taken earlier stay valid. The
 * helpers look up vehicles in its table, build the stop-list statement, load and read the cached
 * settings record, and parse numbers from setting texts.
 */
#include "mainwindow/MainState.h"

#include "core/CoreState.h"
#include "core/Database.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <limits>

namespace mainwindow
{

namespace
{
MainState &instance()
{
    static MainState s;
    return s;
}
} // namespace

MainState &mainState()
{
    return instance();
}

void resetMainState()
{
    instance() = MainState();
}

QString WyborPrzystankow::sql() const
{
    const QString a = noga == 2 ? QStringLiteral("A2") : QStringLiteral("A1");
    const QString lp = noga == 2 ? QStringLiteral("Lp2") : QStringLiteral("Lp1");
    // Only the fixed column names go into the text; the three placeholders take wartosci in order.
    // Example: noga 2 gives A2=? and ordering by Lp2, and any other value gives A1 and Lp1.
    return QStringLiteral("SELECT * FROM TS_Zgloszenia WHERE Data=? AND %1=? AND TempKraj=? "
                          "ORDER BY CASE WHEN %2 IS NULL THEN 0 ELSE 1 END, %2, ID")
        .arg(a, lp);
}

Pojazd *pojazdWgId(int id)
{
    // Linear scan: the first row with the ID wins, and the pointer holds only until TabAuta is
    // changed.
    for (Pojazd &p : mainState().TabAuta) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

QString GetAutoT(int id)
{
    const Pojazd *p = pojazdWgId(id);
    if (!p)
        return QString();
    core::state().GrupaAuta = p->grupa;
    return p->etykietaDnia.isEmpty() ? p->etykieta : p->etykietaDnia;
}

bool wczytajUstawienia(QString *error)
{
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM TS_Ustawienia ORDER BY ID"))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    // A query with no rows empties the cache; only the first row is read.
    mainState().RsUstawienia = q.next() ? q.record() : QSqlRecord();
    return true;
}

QVariant ustawienie(const QString &column)
{
    const QSqlRecord &r = mainState().RsUstawienia;
    const int i = r.indexOf(column);
    return i < 0 ? QVariant() : r.value(i);
}

int liczbaZPoczatku(const QString &text)
{
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    const int start = i;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    const int digitsStart = i;
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128)
        ++i;
    int end = i;
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128)
            ++i;
        end = i;
    }
    // Example: "  -12.5kg" keeps "-12.5", which rounds to -12; "40000" is held at 32767; a bare
    // sign or "." gives 0.
    if (end == digitsStart || (end == digitsStart + 1 && text.at(digitsStart) == QLatin1Char('.')))
        return 0;
    bool ok = false;
    const double v = text.mid(start, end - start).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    // Halves go to the even neighbour.
    const double r = std::nearbyint(v);
    if (r > std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    if (r < std::numeric_limits<qint16>::min())
        return std::numeric_limits<qint16>::min();
    return static_cast<int>(r);
}

} // namespace mainwindow
