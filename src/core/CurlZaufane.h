#pragma once

#include <QByteArray>
#include <QString>

typedef void CURL;

// What every libcurl transfer of the program shares: one global start of the library, and the
// authorities its TLS connections trust.
namespace core
{

// Starts libcurl once for the whole run.
void inicjujCurl();

// The authorities trusted besides the system's store: `plikCA` names a PEM file (empty for
// none). `pakiet` must outlive the transfer (it may hold the bundle handed to libcurl). False,
// with `blad`, when the file is missing or libcurl refused it.
bool ustawZaufane(CURL *c, const QString &plikCA, QByteArray &pakiet, QString &blad);

} // namespace core
