#include "printing/PolaDruku.h"

#include "core/Database.h"
#include "dictionaries/KwotaObca.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Slowniki.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace printing::druk
{

QVariant pole(const QSqlRecord &r, const char *kolumna)
{
    return r.value(QLatin1String(kolumna));
}

QString tekst(const QSqlRecord &r, const char *kolumna)
{
    const QVariant v = pole(r, kolumna);
    return v.isNull() ? QString() : v.toString();
}

int liczba(const QSqlRecord &r, const char *kolumna)
{
    return pole(r, kolumna).toInt();
}

// Blanks (only blanks) off both ends, as the page texts are trimmed.
QString obetnij(const QString &t)
{
    qsizetype a = 0;
    qsizetype b = t.size();
    while (a < b && t.at(a) == QLatin1Char(' '))
        ++a;
    while (b > a && t.at(b - 1) == QLatin1Char(' '))
        --b;
    return t.mid(a, b - a);
}

// The values joined with one blank between each two, then trimmed.
QString trim(const QStringList &czesci)
{
    return obetnij(czesci.join(QLatin1Char(' ')));
}

QString uwagiWLinii(const QSqlRecord &r)
{
    QString t = tekst(r, "Uwagi");
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

// A number with the pattern "0": rounded to a whole number, halves away from zero; a missing
// value prints as empty text.
QString formatZero(const QVariant &v)
{
    if (v.isNull())
        return QString();
    const double r = std::round(v.toDouble());
    return QString::number(r == 0 ? 0.0 : r, 'f', 0);
}

bool wiersze(const QString &sql, const QVariantList &wartosci, QVector<QSqlRecord> *out,
             QString *error)
{
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        *error = q.lastError().text();
        return false;
    }
    for (const QVariant &v : wartosci)
        q.addBindValue(v);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    while (q.next())
        out->append(q.record());
    return true;
}

// The client's row; an empty record when it is gone (or the query failed).
QSqlRecord klient(const QVariant &idp)
{
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT * FROM TS_Klienci WHERE ID=?")))
        return QSqlRecord();
    q.addBindValue(idp.isNull() ? QVariant(0) : idp);
    if (!q.exec() || !q.next())
        return QSqlRecord();
    return q.record();
}

QString kwotaObca(const QSqlRecord &r, QString (*format)(const QVariant &))
{
    const QVariant kosztEU = pole(r, "KosztEU");
    // A country another desk added after this desk read its countries is read with them.
    mainwindow::slownikZawiera(mainwindow::Slownik::Kraje, {pole(r, "Kraj1"), pole(r, "Kraj2")});
    const std::optional<QString> waluta = dictionaries::walutaKwotyZapisanej(
        pole(r, "Kraj1"), pole(r, "Kraj2"), kosztEU, mainwindow::mainState().RsKraje);
    if (!waluta)
        return QString();
    return QStringLiteral(" / ") + format(kosztEU) + QStringLiteral(" [") + *waluta +
           QLatin1Char(']');
}

} // namespace printing::druk
