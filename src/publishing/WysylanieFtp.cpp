#include "publishing/WysylanieFtp.h"

#include "core/CoreState.h"
#include "core/CurlZaufane.h"
#include "core/Komunikat.h"
#include "core/Settings.h"
#include "publishing/PublishingState.h"
#include "publishing/StronaTrasy.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <curl/curl.h>

namespace publishing
{

namespace
{
// A lone carriage return separates the lines of the messages built here.
const QChar kCr(13);
} // namespace

// Server and folder are trimmed, but user and password are kept as typed. FTPS is read with 1 as
// its fallback and is on for any nonzero value. The two timeouts are not set here, so they keep
// whatever KontoFtp starts with.
KontoFtp kontoZUstawien()
{
    const core::Firma &f = core::state().DaneFirmy;
    KontoFtp k;
    k.serwer = f.SerwerFTP.trimmed();
    k.uzytkownik = f.UzytkownikFTP;
    k.haslo = f.HasloFTP;
    k.katalog = f.KatalogSerweraFTP.trimmed();
    k.ftps = core::readSetting(QStringLiteral("Firma"), QStringLiteral("FTPS"), 1).toInt() != 0;
    k.plikCA = core::readSetting(QStringLiteral("Internet"), QStringLiteral("PlikCA"))
                   .toString()
                   .trimmed();
    return k;
}

QString adresPliku(const KontoFtp &konto, const QString &nazwa)
{
    QString serwer = konto.serwer.trimmed();
    if (!serwer.contains(QLatin1String("://")))
        serwer.prepend(QStringLiteral("ftp://"));
    const QUrl url(serwer, QUrl::StrictMode);
    // Another scheme, an empty host or a user:password part all give the empty result that
    // brakWKoncie and wyslij treat as an unusable address; credentials travel only as separate
    // libcurl options.
    if (!url.isValid() || url.scheme().compare(QLatin1String("ftp"), Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty() || !url.userInfo().isEmpty())
        return QString();

    QString adres = QStringLiteral("ftp://");
    // An IPv6 host contains ':' and must be bracketed so that its colons are not read as a port.
    adres += url.host().contains(QLatin1Char(':'))
                 ? QLatin1Char('[') + url.host() + QLatin1Char(']')
                 : url.host();
    // port() is -1 when the address names none, so the default FTP port is used.
    if (url.port() > 0)
        adres += QLatin1Char(':') + QString::number(url.port());
    // Empty segments from doubled or trailing slashes are dropped.
    QStringList czesci = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A folder from the root: libcurl enters "/" first for an encoded leading slash.
    const bool odKorzenia = konto.katalog.startsWith(QLatin1Char('/'));
    QStringList sciezka;
    // Each segment is encoded on its own, so '#', '%' or a blank inside a name cannot end or alter
    // the address.
    for (const QString &c : czesci)
        sciezka << QString::fromLatin1(QUrl::toPercentEncoding(c));
    // The %2F is only needed when the server address has no path of its own; after a server path,
    // the folder continues from there.
    if (odKorzenia && sciezka.isEmpty())
        sciezka << QStringLiteral("%2F");
    for (const QString &c : konto.katalog.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        sciezka << QString::fromLatin1(QUrl::toPercentEncoding(c));
    // The name is encoded whole, so a '/' in it becomes %2F rather than a folder step.
    sciezka << QString::fromLatin1(QUrl::toPercentEncoding(nazwa));
    return adres + QLatin1Char('/') + sciezka.join(QLatin1Char('/'));
}

// Returns an empty string when the account can be used. The dummy name "x" only tests whether the
// server part yields an address.
QString brakWKoncie(const KontoFtp &konto)
{
    const QString gdzie = QStringLiteral(
        "ustawienie SerwerFTP w sekcji Firma ustawień programu (np. ftp://serwer.pl/strony)");
    if (konto.serwer.trimmed().isEmpty())
        return QStringLiteral("Nie ustawiono serwera FTP do publikowania.") + kCr +
               QStringLiteral("Uzupełnij ") + gdzie + QLatin1Char('.');
    if (adresPliku(konto, QStringLiteral("x")).isEmpty())
        return QStringLiteral("Adres serwera FTP „%1” nie jest adresem FTP.").arg(konto.serwer) +
               kCr + QStringLiteral("Popraw ") + gdzie + QLatin1Char('.');
    return QString();
}

// Turns the step numbers used by zmienStan into text. Step 11 puts the code and, on an indented
// second line, the description; step 12 shows the given text alone, which zmienStan passes as the
// server's last reply.
QString tekstStanu(int stan, long kod, const QString &opis)
{
    switch (stan) {
    case 0:
        return QStringLiteral("Brak działania");
    case 1:
        return QStringLiteral("Resolving Host");
    case 2:
        return QStringLiteral("Host Resolved");
    case 3:
        return QStringLiteral("Łączę");
    case 4:
        return QStringLiteral("Połączony");
    case 5:
        return QStringLiteral("Requesting");
    case 6:
        return QStringLiteral("Request Sent");
    case 7:
        return QStringLiteral("Receiving Response");
    case 8:
        return QStringLiteral("Response Received");
    case 9:
        return QStringLiteral("Rozłączam");
    case 10:
        return QStringLiteral("Rozłączony");
    case 11:
        return QStringLiteral("Błąd    ") + QString::number(kod) + QStringLiteral("\r\n    ") +
               opis;
    case 12:
        return opis;
    default:
        return QStringLiteral("Stan = ") + QString::number(stan);
    }
}

// The libcurl transfer of one upload, driven by the event loop: a notifier per socket that
// libcurl watches and one timer for its timeouts.
struct TransferFtp::Stan {
    // Back pointer used by the callbacks to report steps and store the server's reply.
    TransferFtp *t = nullptr;
    CURLM *multi = nullptr;
    CURL *easy = nullptr;
    QFile plik;
    // Single-shot timer for the deadlines libcurl asks for through the timer callback.
    QTimer zegar;
    // wyslij waits in this loop until akcja sees the transfer finish.
    QEventLoop petla;
    struct Gniazdo {
        QPointer<QSocketNotifier> czytanie, pisanie;
    };
    QHash<curl_socket_t, Gniazdo> gniazda;
    // Set with wynik when libcurl reports the single easy handle done.
    bool koniec = false;
    CURLcode wynik = CURLE_OK;
    // Let steps 2 and 3, 4 and 6 each be reported once per upload.
    bool polaczono = false, odpowiedziano = false, wysylano = false;
    // Holds an incomplete reply line between header callbacks.
    QByteArray linia;
    // libcurl writes its detailed error here through CURLOPT_ERRORBUFFER; zeroed so an empty
    // buffer means no detail.
    char bladCurl[CURL_ERROR_SIZE] = {};

    ~Stan()
    {
        // The easy handle is taken out of the multi handle before either is cleaned up, as libcurl
        // requires.
        if (multi && easy)
            curl_multi_remove_handle(multi, easy);
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
        for (Gniazdo &g : gniazda) {
            delete g.czytanie;
            delete g.pisanie;
        }
    }

    // Tells libcurl that socket s is ready, or that its timeout passed, then drains the message
    // queue. A CURLMSG_DONE records the result and quits the loop, so wyslij continues.
    void akcja(curl_socket_t s, int zdarzenie)
    {
        int dzialajace = 0;
        curl_multi_socket_action(multi, s, zdarzenie, &dzialajace);
        CURLMsg *m = nullptr;
        int zostalo = 0;
        while ((m = curl_multi_info_read(multi, &zostalo))) {
            if (m->msg == CURLMSG_DONE) {
                wynik = m->data.result;
                koniec = true;
            }
        }
        if (koniec)
            petla.quit();
    }

    // Notifiers are created lazily per direction and then only enabled or disabled as libcurl's
    // wish changes. The notifier is the connection context, so the lambda goes away with it.
    void obserwuj(curl_socket_t s, int co)
    {
        Gniazdo &g = gniazda[s];
        const auto ustaw = [&](QPointer<QSocketNotifier> &n, QSocketNotifier::Type typ, bool tak,
                               int zdarzenie) {
            if (tak && !n) {
                n = new QSocketNotifier(qintptr(s), typ);
                QObject::connect(n, &QSocketNotifier::activated, n,
                                 [this, s, zdarzenie] { akcja(s, zdarzenie); });
            }
            if (n)
                n->setEnabled(tak);
        };
        ustaw(g.czytanie, QSocketNotifier::Read, co == CURL_POLL_IN || co == CURL_POLL_INOUT,
              CURL_CSELECT_IN);
        ustaw(g.pisanie, QSocketNotifier::Write, co == CURL_POLL_OUT || co == CURL_POLL_INOUT,
              CURL_CSELECT_OUT);
    }

    // deleteLater instead of delete, because this can run inside a notifier's own activated
    // handler, through akcja, curl_multi_socket_action and the socket callback.
    void zapomnij(curl_socket_t s)
    {
        const auto it = gniazda.find(s);
        if (it == gniazda.end())
            return;
        for (QSocketNotifier *n : {it->czytanie.data(), it->pisanie.data()}) {
            if (n) {
                n->setEnabled(false);
                n->deleteLater();
            }
        }
        gniazda.erase(it);
    }

    // The server's replies, line by line: the last complete reply is kept.
    void odpowiedz(const char *dane, size_t ile)
    {
        // FTP replies are "NNN text". A multi-line reply continues with "NNN-" lines and ends with
        // "NNN ". Example: "220-Welcome" is skipped, and "220 Ready" gives code 220 and text
        // "Ready".
        linia.append(dane, qsizetype(ile));
        qsizetype koniecLinii;
        while ((koniecLinii = linia.indexOf('\n')) >= 0) {
            const QString l = QString::fromUtf8(linia.left(koniecLinii)).trimmed();
            linia.remove(0, koniecLinii + 1);
            if (l.size() < 3 || !l.at(0).isDigit() || !l.at(1).isDigit() || !l.at(2).isDigit())
                continue;
            if (l.size() > 3 && l.at(3) != QLatin1Char(' '))
                continue; // a line of a reply that goes on
            t->kodSerwera = l.left(3).toLong();
            t->odpowiedzSerwera = l.mid(4);
            // The first complete reply, the server greeting, means connected (4); replies once the
            // upload has begun mean step 7.
            if (!odpowiedziano) {
                odpowiedziano = true;
                t->zmienStan(4);
            } else if (wysylano) {
                t->zmienStan(7);
            }
        }
    }
};

namespace
{

using Stan = TransferFtp::Stan;

// libcurl's socket callback: stop watching on removal, otherwise watch in the asked directions; 0
// tells libcurl all went well.
int gniazdo(CURL *, curl_socket_t s, int co, void *uzytkownik, void *)
{
    auto *st = static_cast<Stan *>(uzytkownik);
    if (co == CURL_POLL_REMOVE)
        st->zapomnij(s);
    else
        st->obserwuj(s, co);
    return 0;
}

// A negative ms asks for the timer to be removed. Zero fires on the next loop pass. The cap of
// 86,400,000 ms keeps the value within int.
int zegar(CURLM *, long ms, void *uzytkownik)
{
    auto *st = static_cast<Stan *>(uzytkownik);
    if (ms < 0)
        st->zegar.stop();
    else
        st->zegar.start(int(qMin(ms, long(24 * 3600 * 1000))));
    return 0;
}

// Returning the full byte count lets libcurl go on; anything less would abort the transfer.
size_t naglowek(char *dane, size_t rozmiar, size_t ile, void *uzytkownik)
{
    static_cast<Stan *>(uzytkownik)->odpowiedz(dane, rozmiar * ile);
    return rozmiar * ile;
}

} // namespace

TransferFtp::TransferFtp(QObject *parent) : QObject(parent) {}

TransferFtp::~TransferFtp()
{
    // Null after a finished wyslij; otherwise frees a Stan still held.
    delete m_stan;
}

void TransferFtp::zmienStan(int stan)
{
    // Every step clears the error flag, so only step 11 leaves it set.
    BladTransferu = false;
    StanTransferu = tekstStanu(stan, 0, odpowiedzSerwera);
    if (stan == 11) {
        BladTransferu = true;
        // A server reply of 400 or above is shown in preference to libcurl's code. Example: "550
        // No such file" gives "Błąd    550", then "No such file" on the next line.
        StanTransferu = kodSerwera >= 400 ? tekstStanu(11, kodSerwera, odpowiedzSerwera)
                                          : tekstStanu(11, kodBledu, opisBledu);
    }
    emit StateChanged(stan);
}

// Blocks the caller while a nested event loop runs the upload. Each call discards the previous
// Stan. Steps appear as reached: 1, 2 and 3, 4, 5, 6, 7, and then 8, 12, 9, 10 on success or 11 on
// failure.
bool TransferFtp::wyslij(const KontoFtp &konto, const QString &plikLokalny,
                         const QString &nazwaZdalna)
{
    delete m_stan;
    m_stan = new Stan;
    Stan &st = *m_stan;
    st.t = this;
    // Cleared so that a failure shows only this call's codes.
    kodBledu = 0;
    opisBledu.clear();
    kodSerwera = 0;
    odpowiedzSerwera.clear();

    // Every early exit goes through here. It records the code and text, reports step 11, frees
    // Stan (closing the file and handles) and returns false.
    const auto porazka = [&](CURLcode kod, const QString &opis) {
        kodBledu = int(kod);
        opisBledu = opis;
        zmienStan(11);
        delete m_stan;
        m_stan = nullptr;
        return false;
    };

    zmienStan(1);
    const QString adres = adresPliku(konto, nazwaZdalna);
    if (adres.isEmpty())
        return porazka(CURLE_URL_MALFORMAT, brakWKoncie(konto));
    st.plik.setFileName(plikLokalny);
    // The file is opened before any curl setup, so a missing file fails without touching the
    // network.
    if (!st.plik.open(QIODevice::ReadOnly))
        return porazka(CURLE_READ_ERROR, st.plik.errorString() + QStringLiteral(": ") +
                                             QDir::toNativeSeparators(plikLokalny));

    core::inicjujCurl();
    st.multi = curl_multi_init();
    st.easy = curl_easy_init();
    if (!st.multi || !st.easy)
        return porazka(CURLE_FAILED_INIT, QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT)));

    CURL *c = st.easy;
    const QByteArray url = adres.toUtf8();
    const QByteArray uzytkownik = konto.uzytkownik.toUtf8();
    const QByteArray haslo = konto.haslo.toUtf8();
    QByteArray pakiet;
    // Filled by ustawZaufane; when set, it replaces the generic failure text below. pakiet lives
    // in this scope until the upload ends.
    QString bladCA;
    // The chain stops at the first option that fails and leads to a single failure message.
    bool ok = curl_easy_setopt(c, CURLOPT_ERRORBUFFER, st.bladCurl) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_URL, url.constData()) == CURLE_OK;
    // Only ftp is allowed, so the address cannot switch libcurl to another protocol.
    ok = ok && curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp") == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_USERNAME, uzytkownik.constData()) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_PASSWORD, haslo.constData()) == CURLE_OK;
    // CURLUSESSL_ALL requires TLS on both control and data connections and fails if the server
    // will not use it.
    ok = ok && curl_easy_setopt(c, CURLOPT_USE_SSL,
                                long(konto.ftps ? CURLUSESSL_ALL : CURLUSESSL_NONE)) == CURLE_OK;
    if (konto.ftps) {
        ok = ok && curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
        ok = ok && core::ustawZaufane(c, konto.plikCA, pakiet, bladCA);
    }
    // The target folder must already exist; none is created.
    ok = ok && curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS,
                                long(CURLFTP_CREATE_DIR_NONE)) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(konto.czasPolaczenia)) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(konto.czasPolaczenia)) ==
                   CURLE_OK;
    // A transfer staying under 1 byte per second for czasZastoju seconds is aborted.
    ok = ok && curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(konto.czasZastoju)) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_UPLOAD, 1L) == CURLE_OK;
    // The file's size is given up front as the upload size.
    ok =
        ok && curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(st.plik.size())) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_READDATA, &st) == CURLE_OK;
    ok = ok && curl_easy_setopt(
                   c, CURLOPT_READFUNCTION,
                   +[](char *bufor, size_t rozmiar, size_t ile, void *u) -> size_t {
                       // The first read marks the request as sent (6). A return of 0 at end of
                       // file ends the upload, and a read error aborts it.
                       auto *s = static_cast<Stan *>(u);
                       if (!s->wysylano) {
                           s->wysylano = true;
                           s->t->zmienStan(6);
                       }
                       const qint64 n = s->plik.read(bufor, qint64(rozmiar * ile));
                       return n < 0 ? size_t(CURL_READFUNC_ABORT) : size_t(n);
                   }) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_HEADERDATA, &st) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &naglowek) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, &st) == CURLE_OK;
    ok = ok && curl_easy_setopt(
                   c, CURLOPT_SOCKOPTFUNCTION, +[](void *u, curl_socket_t, curlsocktype) -> int {
                       // Called as a socket is set up, after name resolution, so steps 2 and 3 are
                       // reported together, once per upload.
                       auto *s = static_cast<Stan *>(u);
                       if (!s->polaczono) {
                           s->polaczono = true;
                           s->t->zmienStan(2);
                           s->t->zmienStan(3);
                       }
                       return CURL_SOCKOPT_OK;
                   }) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_PREREQDATA, &st) == CURLE_OK;
    ok = ok && curl_easy_setopt(
                   c, CURLOPT_PREREQFUNCTION, +[](void *u, char *, char *, int, int) -> int {
                       // Called once connected and before the transfer request, reporting step 5.
                       static_cast<Stan *>(u)->t->zmienStan(5);
                       return CURL_PREREQFUNC_OK;
                   }) == CURLE_OK;
    ok = ok && curl_multi_setopt(st.multi, CURLMOPT_SOCKETFUNCTION, &gniazdo) == CURLM_OK;
    ok = ok && curl_multi_setopt(st.multi, CURLMOPT_SOCKETDATA, &st) == CURLM_OK;
    ok = ok && curl_multi_setopt(st.multi, CURLMOPT_TIMERFUNCTION, &zegar) == CURLM_OK;
    ok = ok && curl_multi_setopt(st.multi, CURLMOPT_TIMERDATA, &st) == CURLM_OK;
    if (!ok)
        return porazka(CURLE_BAD_FUNCTION_ARGUMENT,
                       bladCA.isEmpty()
                           ? QString::fromUtf8(curl_easy_strerror(CURLE_BAD_FUNCTION_ARGUMENT))
                           : bladCA);

    st.zegar.setSingleShot(true);
    QObject::connect(&st.zegar, &QTimer::timeout, &st.zegar,
                     [&st] { st.akcja(CURL_SOCKET_TIMEOUT, 0); });
    if (curl_multi_add_handle(st.multi, c) != CURLM_OK)
        return porazka(CURLE_FAILED_INIT, QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT)));
    // exec is skipped when the transfer already finished, since a quit that came before exec would
    // not end the loop.
    if (!st.koniec)
        st.petla.exec();

    if (st.wynik != CURLE_OK)
        return porazka(
            st.wynik, QString::fromUtf8(*st.bladCurl ? st.bladCurl : curl_easy_strerror(st.wynik)));
    zmienStan(8);
    zmienStan(12);
    zmienStan(9);
    // Stan is freed before step 10, so the file and connections are already closed when
    // "Rozłączony" is shown.
    delete m_stan;
    m_stan = nullptr;
    zmienStan(10);
    return true;
}

// Plik is both the file name in the GIF folder and the remote name. On failure, the step text is
// shown first, then the code and description, and BladPublikowania stops the publishing run.
bool SendGif(const QString &Plik)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TransferFtp transfer;
    const bool ok = transfer.wyslij(kontoZUstawien(), QDir(katalogStron()).filePath(Plik), Plik);
    // The cursor is restored before any message appears.
    QApplication::restoreOverrideCursor();
    if (ok)
        return true;
    core::Komunikat(transfer.StanTransferu, 2, 16);
    core::Komunikat(QStringLiteral("Błąd podczas publikowania!") + kCr +
                        QStringLiteral("Numer błędu: ") + QString::number(transfer.kodBledu) + kCr +
                        QStringLiteral("Opis: ") + transfer.opisBledu + kCr + kCr +
                        QStringLiteral("Przerywam operację!"),
                    0, 16);
    publishingState().BladPublikowania = true;
    return false;
}

} // namespace publishing
