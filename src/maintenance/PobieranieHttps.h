#pragma once

#include <QByteArray>
#include <QString>

// One file fetched from the maker's web server, over HTTPS only: the server's certificate must
// chain to the system's store or to the optional CA file, and must name the host; a redirect may
// lead only to another https address. The user interface keeps painting while it waits.
namespace maintenance
{

struct Pobranie {
    bool ok = false;  // status 200 and the whole body of the announced length
    long status = 0;  // the HTTP status of the last answer; 0 when none came
    QByteArray tresc; // the body (also of a refused answer, as far as it came)
    QString blad;     // why it was refused, for the developer's eyes only
};

// Fetches `adres` (https only); `plikCA` names a PEM file of further trusted authorities (empty
// for none); a body longer than `najwiecej` bytes is refused as soon as it is seen.
Pobranie pobierzHttps(const QString &adres, const QString &plikCA, qint64 najwiecej);

} // namespace maintenance
