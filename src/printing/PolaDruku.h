#pragma once

#include <QRectF>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

// The small readings and text joins the printed lists share.
namespace printing::druk
{

QVariant pole(const QSqlRecord &r, const char *kolumna);
// The column as text; a Null value is empty.
QString tekst(const QSqlRecord &r, const char *kolumna);
int liczba(const QSqlRecord &r, const char *kolumna);
// Blanks (only blanks) off both ends, as the page texts are trimmed.
QString obetnij(const QString &t);
// The values joined with one blank between each two, then trimmed.
QString trim(const QStringList &czesci);
// The booking's remarks on one printed line: every line break in them (CR LF, or a lone CR or
// LF, as the booking window's editor keeps it) as one blank; a printer draws a break as nothing,
// which would join the words on either side.
QString uwagiWLinii(const QSqlRecord &r);
// A number with the pattern "0": rounded to a whole number, halves away from zero; a missing
// value prints as empty text.
QString formatZero(const QVariant &v);
// The rows of a statement on the main database; false with *error when it failed.
bool wiersze(const QString &sql, const QVariantList &wartosci, QVector<QSqlRecord> *out,
             QString *error);
// The client's row; an empty record when it is gone (or the query failed).
QSqlRecord klient(const QVariant &idp);
// " / 98 [EU]": the booking's stored foreign amount, as `format` writes it, with the currency it
// is shown with (walutaKwotyZapisanej); empty when none is shown.
QString kwotaObca(const QSqlRecord &r, QString (*format)(const QVariant &));

// Where everything of a list page lies, in twips of the page at zoom z: from the pictures
// reaching 120 left of x 0 and the first line at y 0 to the texts ending at x 10000 and the
// footer under y 14340, with 100 twips to spare. A printer that does not reach it all gets the
// page fitted into its reach (core::CelPaintera::dopasujDoObszaru).
inline QRectF zasiegStronyListy(double z)
{
    return QRectF(-220 * z, -100 * z, 10320 * z, 14700 * z);
}

} // namespace printing::druk
