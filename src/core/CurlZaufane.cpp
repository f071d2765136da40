#include "core/CurlZaufane.h"

#include <QFile>

#include <curl/curl.h>

namespace core
{

void inicjujCurl()
{
    static const bool gotowe = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(gotowe);
}

// libcurl takes one CA file: with a CA folder built in (Debian's /etc/ssl/certs) the system's
// store stays in use beside the file; without one, the system's bundle and the file are handed
// over together.
bool ustawZaufane(CURL *c, const QString &plikCA, QByteArray &pakiet, QString &blad)
{
    if (plikCA.isEmpty())
        return true;
    if (!QFile::exists(plikCA)) {
        blad = QStringLiteral("no CA file ") + plikCA;
        return false;
    }
    char *katalog = nullptr;
    char *plikDomyslny = nullptr;
    curl_easy_getinfo(c, CURLINFO_CAPATH, &katalog);
    curl_easy_getinfo(c, CURLINFO_CAINFO, &plikDomyslny);
    if ((katalog && *katalog) || !plikDomyslny || !*plikDomyslny) {
        const QByteArray sciezka = QFile::encodeName(plikCA);
        return curl_easy_setopt(c, CURLOPT_CAINFO, sciezka.constData()) == CURLE_OK;
    }
    for (const QString &nazwa : {QFile::decodeName(plikDomyslny), plikCA}) {
        QFile f(nazwa);
        if (f.open(QIODevice::ReadOnly))
            pakiet += f.readAll() + '\n';
    }
    curl_blob blob{pakiet.data(), size_t(pakiet.size()), CURL_BLOB_NOCOPY};
    return curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob) == CURLE_OK;
}

} // namespace core
