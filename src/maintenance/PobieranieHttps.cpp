#include "maintenance/PobieranieHttps.h"

#include "core/CurlZaufane.h"
#include "core/WersjaProgramu.h"

#include <QCoreApplication>

#include <curl/curl.h>

#include <memory>

namespace maintenance
{

namespace
{

// A server that does not answer within this time, or sends nothing for the stall time, is
// given up: the window must not hang on a dead connection.
constexpr long kCzasPolaczenia = 20; // seconds
constexpr long kCzasZastoju = 30;    // seconds below one byte a second

struct Odbior {
    QByteArray *tresc;
    qint64 najwiecej;
};

size_t zapisz(char *dane, size_t rozmiar, size_t ile, void *cel)
{
    auto *odbior = static_cast<Odbior *>(cel);
    const size_t n = rozmiar * ile;
    // Returning less than was given ends the transfer with an error.
    if (odbior->tresc->size() + qint64(n) > odbior->najwiecej)
        return 0;
    odbior->tresc->append(dane, qsizetype(n));
    return n;
}

int postep(void *, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // The window repaints while the fetch waits; clicks wait for its end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return 0;
}

} // namespace

Pobranie pobierzHttps(const QString &adres, const QString &plikCA, qint64 najwiecej)
{
    Pobranie wynik;
    if (!adres.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        wynik.blad = QStringLiteral("not an https address");
        return wynik;
    }
    core::inicjujCurl();
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> uchwyt(curl_easy_init(),
                                                                     &curl_easy_cleanup);
    CURL *c = uchwyt.get();
    if (!c) {
        wynik.blad = QStringLiteral("curl_easy_init failed");
        return wynik;
    }

    char bladCurl[CURL_ERROR_SIZE] = {};
    Odbior odbior{&wynik.tresc, najwiecej};
    const QByteArray url = adres.toUtf8();
    const QByteArray agent =
        QByteArrayLiteral("Kolvera/") + core::wersjaProgramu().toString().toLatin1();
    QByteArray pakiet;
    QString bladCA;

    bool ok = curl_easy_setopt(c, CURLOPT_ERRORBUFFER, bladCurl) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_URL, url.constData()) == CURLE_OK;
    // HTTPS alone, also after a redirect.
    ok = ok && curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    ok = ok && core::ustawZaufane(c, plikCA, pakiet, bladCA);
    ok = ok && curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kCzasPolaczenia) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kCzasZastoju) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_USERAGENT, agent.constData()) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(najwiecej)) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &zapisz) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_WRITEDATA, &odbior) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &postep) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
    if (!ok) {
        wynik.blad = bladCA.isEmpty() ? QStringLiteral("curl options refused") : bladCA;
        return wynik;
    }

    const CURLcode kod = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &wynik.status);
    curl_off_t zapowiedziana = -1;
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &zapowiedziana);
    if (kod != CURLE_OK) {
        wynik.blad = QString::fromUtf8(*bladCurl ? bladCurl : curl_easy_strerror(kod));
        return wynik;
    }
    if (wynik.status != 200) {
        wynik.blad = QStringLiteral("HTTP status %1").arg(wynik.status);
        return wynik;
    }
    // libcurl already refuses a connection closed before the announced end; the count is checked
    // here as well, so that no short body can pass as whole.
    if (zapowiedziana >= 0 && zapowiedziana != curl_off_t(wynik.tresc.size())) {
        wynik.blad = QStringLiteral("%1 bytes of %2").arg(wynik.tresc.size()).arg(zapowiedziana);
        return wynik;
    }
    wynik.ok = true;
    return wynik;
}

} // namespace maintenance
