#pragma once

#include <QObject>
#include <QString>

// The upload of the route pages to the publishing account: one file at a time over FTP, with
// explicit TLS on the control and the data connection unless plain FTP was chosen. The transfer
// runs inside the event loop, so the window keeps painting; it reports its progress as numbered
// states with the texts below.
namespace publishing
{

// The publishing account and how it is reached.
struct KontoFtp {
    QString serwer;     // SerwerFTP: "ftp://host[:port][/folder]"; without a scheme ftp is meant
    QString uzytkownik; // UzytkownikFTP
    QString haslo;      // HasloFTP: handed to libcurl apart, never in an address or a message
    QString katalog;    // KatalogSerweraFTP, entered before the store; empty: no change of folder
    bool ftps = true;   // Firma/FTPS: 1 explicit TLS required, 0 plain FTP (password in clear)
    QString plikCA;     // Internet/PlikCA: further trusted authorities (PEM), empty for none
    int czasPolaczenia = 20; // seconds for the connection and for each reply of the server
    int czasZastoju = 30;    // seconds below one byte a second end a stalled transfer
};

// The account from the operator's details and the settings store.
KontoFtp kontoZUstawien();

// The address of a remote file: the server, the folder's parts and the name, each part
// percent-encoded (so blanks and brackets arrive as they are). Empty when the server names no
// host or another scheme than ftp.
QString adresPliku(const KontoFtp &konto, const QString &nazwa);

// What keeps the account from being used, in the operator's words and naming the setting to
// fill in (no server, or one that is not an ftp address); empty when an upload can be tried.
QString brakWKoncie(const KontoFtp &konto);

// The text of a transfer state (0 to 12; other numbers "Stan = " and the number). State 11, an
// error, shows the reply code and text; state 12 the text alone.
QString tekstStanu(int stan, long kod = 0, const QString &opis = QString());

// One upload: the states it went through, and at its end whether it succeeded, with libcurl's
// code and text and the server's last reply.
class TransferFtp : public QObject
{
    Q_OBJECT
public:
    explicit TransferFtp(QObject *parent = nullptr);
    ~TransferFtp() override;

    // Sends the local file under the remote name and returns when done (the event loop runs
    // meanwhile). True when the server stored it.
    bool wyslij(const KontoFtp &konto, const QString &plikLokalny, const QString &nazwaZdalna);

    QString StanTransferu;      // the text of the last state
    bool BladTransferu = false; // the last state was an error
    int kodBledu = 0;           // libcurl's code of the failure, 0 after success
    QString opisBledu;          // libcurl's text of the failure
    long kodSerwera = 0;        // the server's last reply code (0 before any)
    QString odpowiedzSerwera;   // and its text

    struct Stan; // the libcurl transfer under way

signals:
    void StateChanged(int stan);

private:
    void zmienStan(int stan);
    Stan *m_stan = nullptr;
};

// Uploads GIF/<Plik> of the program folder to the publishing account. A failure is shown (the
// state text, then "Błąd podczas publikowania!" with libcurl's code and text) and sets
// BladPublikowania; success leaves it as it was. False on failure.
bool SendGif(const QString &Plik);

} // namespace publishing
