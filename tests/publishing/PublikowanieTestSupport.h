/*
 * Sets up what the publishing tests need from outside the program: a Python FTP server run as a
 * child process, throwaway TLS certificates, and a check on a GIF file's size. SerwerFtp::start
 * launches serwer_ftp.py with a temporary account root and a log path, then takes the port from
 * the first line the script prints. polecenia reads that log back so a test can see which commands
 * arrived, and pliki lists what landed in the account folder. certyfikaty chains openssl runs in a
 * fixed order, because the server certificate is signed with the key made by the authority's run.
 */
#pragma once

// What the publishing tests share: the test FTP server (serwer_ftp.py, pyftpdlib on 127.0.0.1)
// with its log of commands, throwaway certificates made by openssl, and the giflib read-back of
// a picture.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <gif_lib.h>

#include <memory>

namespace publikowanietest
{

inline const QString kUzytkownik = QStringLiteral("wydawca");
inline const QString kHaslo = QStringLiteral("Tajne haslo 1");

// The Python that has pyftpdlib: Debian's own first (a python3 earlier on the PATH may be
// another installation without Debian's packages).
inline QString python()
{
    if (QFile::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    // findExecutable gives an empty string when no python3 is found; start then fails at
    // waitForStarted.
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

inline bool openssl(const QString &katalog, const QStringList &argumenty)
{
    QProcess p;
    p.setWorkingDirectory(katalog);
    // Merging the channels lets the warning below carry openssl's error text together with its
    // normal output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), argumenty);
    // A 60 s timeout, a crash and a nonzero exit all count as failure, and the printed arguments
    // show which step it was.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("openssl %s: %s", qPrintable(argumenty.join(QLatin1Char(' '))),
                 p.readAll().constData());
        return false;
    }
    return true;
}

// In `katalog`: ca.pem (a throwaway authority), serwer.pem/serwer.key (127.0.0.1, signed by it)
// and obcy.pem/obcy.key (127.0.0.1, self-signed: trusted by nobody).
inline bool certyfikaty(const QString &katalog)
{
    QFile ext(QDir(katalog).filePath(QStringLiteral("serwer.ext")));
    if (!ext.open(QIODevice::WriteOnly) ||
        ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n") < 0)
        return false;
    ext.close();
    // Arguments for a new, unencrypted (-nodes) P-256 key written to <nazwa>.key.
    const auto klucz = [](const QString &nazwa) {
        return QStringList{
            QStringLiteral("-newkey"),     QStringLiteral("ec"),
            QStringLiteral("-pkeyopt"),    QStringLiteral("ec_paramgen_curve:prime256v1"),
            QStringLiteral("-nodes"),      QStringLiteral("-keyout"),
            nazwa + QStringLiteral(".key")};
    };
    // The && chain stops at the first failing run: authority, then server request, then signing
    // with ca.pem/ca.key (-CAcreateserial makes the serial file), then the self-signed stranger.
    return openssl(katalog,
                   QStringList{QStringLiteral("req"), QStringLiteral("-x509")} +
                       klucz(QStringLiteral("ca")) +
                       QStringList{QStringLiteral("-out"), QStringLiteral("ca.pem"),
                                   QStringLiteral("-days"), QStringLiteral("2"),
                                   QStringLiteral("-subj"),
                                   QStringLiteral("/CN=Kolvera publishing test CA"),
                                   QStringLiteral("-addext"),
                                   QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                   QStringLiteral("-addext"),
                                   QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")}) &&
           openssl(katalog,
                   QStringList{QStringLiteral("req"), QStringLiteral("-new")} +
                       klucz(QStringLiteral("serwer")) +
                       QStringList{QStringLiteral("-out"), QStringLiteral("serwer.csr"),
                                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")}) &&
           openssl(katalog,
                   {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                    QStringLiteral("serwer.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                    QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                    QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                    QStringLiteral("serwer.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                    QStringLiteral("-extfile"), QStringLiteral("serwer.ext")}) &&
           openssl(katalog,
                   QStringList{QStringLiteral("req"), QStringLiteral("-x509")} +
                       klucz(QStringLiteral("obcy")) +
                       QStringList{QStringLiteral("-out"), QStringLiteral("obcy.pem"),
                                   QStringLiteral("-days"), QStringLiteral("2"),
                                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                                   QStringLiteral("-addext"),
                                   QStringLiteral("subjectAltName=IP:127.0.0.1")});
}

// One run of serwer_ftp.py: its folder (the account's root), its log of commands, its port.
class SerwerFtp
{
public:
    // tryb: "tls", "plain", "silent" or "http"; certyfikat/klucz for "tls"; odmowy: the names
    // whose store is refused.
    bool start(const QString &tryb, const QString &certyfikat = QString(),
               const QString &klucz = QString(), const QStringList &odmowy = {})
    {
        // QTemporaryDir may fail to create its directory; nothing is started then.
        if (!m_katalog.isValid())
            return false;
        m_log = m_katalog.filePath(QStringLiteral("_polecenia.txt"));
        QDir().mkpath(folder());
        QStringList a{QStringLiteral(KOLVERA_SOURCE_DIR "/tests/publishing/serwer_ftp.py"), tryb,
                      folder(), m_log};
        // The script's arguments are positional, so the key is added only together with the
        // certificate.
        if (!certyfikat.isEmpty())
            a << certyfikat << klucz;
        for (const QString &n : odmowy)
            a << QStringLiteral("--refuse") << n;
        // The script's stderr reaches the test output, while stdout stays free for the port line.
        m_proces.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proces.start(python(), a);
        if (!m_proces.waitForStarted(10000))
            return false;
        // Each wait allows up to 15 s for more output; only a complete first line is taken as the
        // port.
        while (!m_proces.canReadLine())
            if (!m_proces.waitForReadyRead(15000))
                return false;
        // Text that is not a number gives 0, so start reports failure.
        port = m_proces.readLine().trimmed().toInt();
        return port > 0;
    }
    ~SerwerFtp()
    {
        // Members are destroyed in reverse order, so the process is killed and its object gone
        // before m_katalog removes the folder.
        m_proces.kill();
        m_proces.waitForFinished(5000);
    }

    // Stays 0 until start succeeds; adres builds the URL from it.
    int port = 0;
    QString folder() const { return m_katalog.filePath(QStringLiteral("konto")); }
    QString adres() const { return QStringLiteral("ftp://127.0.0.1:%1").arg(port); }
    // The commands received so far, one a line.
    QStringList polecenia() const
    {
        QFile f(m_log);
        // Before start, or before the server has logged anything, this gives an empty list.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList polecenia(const QString &slowo) const
    {
        QStringList l;
        for (const QString &p : polecenia())
            if (p.section(QLatin1Char(' '), 0, 0).compare(slowo, Qt::CaseInsensitive) == 0)
                l << p;
        return l;
    }
    QStringList pliki(const QString &podkatalog = QString()) const
    {
        // Hidden files are listed too, sorted by name; an empty podkatalog means the account's
        // root.
        QStringList l = QDir(QDir(folder()).filePath(podkatalog))
                            .entryList(QDir::Files | QDir::Hidden, QDir::Name);
        return l;
    }

private:
    QTemporaryDir m_katalog;
    QProcess m_proces;
    QString m_log;
};

inline QByteArray czytaj(const QString &plik)
{
    QFile f(plik);
    // An unreadable file and an empty one both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The size of a GIF file as giflib reads it back; (-1, -1) when it does not read.
inline QSize rozmiarGif(const QString &plik)
{
    int blad = 0;
    GifFileType *gif = DGifOpenFileName(QFile::encodeName(plik).constData(), &blad);
    if (!gif)
        return QSize(-1, -1);
    QSize r(-1, -1);
    // Only a GIF holding exactly one image counts, and the size reported is the logical screen,
    // not the frame.
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1)
        r = QSize(gif->SWidth, gif->SHeight);
    // Reached after every successful open, whether or not the read worked.
    DGifCloseFile(gif, &blad);
    return r;
}

} // namespace publikowanietest
