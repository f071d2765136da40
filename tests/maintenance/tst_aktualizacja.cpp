// The program update against a real HTTPS server on 127.0.0.1 (serwer_aktualizacji.py, with a
// throwaway authority and certificate made by openssl), a key pair made here with libsodium, a
// program file in a temporary folder, a recorded launcher, end of the program and map window.

#include "UstawieniaTestSupport.h"

#include "core/ProcessLauncher.h"
#include "core/Settings.h"
#include "core/WersjaProgramu.h"
#include "maintenance/Aktualizacja.h"
#include "maintenance/PobieranieHttps.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Rozszerzenia.h"
#include "map/MapaPodlaczenie.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sodium.h>
#include <unistd.h>

#include <memory>

using namespace maintenance;

namespace
{

// The version parametry() reports as running. The version rows below compare the served file
// against it.
const QString kWersja = QStringLiteral("2.40.77");
// The message expected whenever the served version is not newer than the running one.
const QString kNieWymagana =
    QStringLiteral("Aktualizacja nie jest wymagana.\r\rPracujesz na najnowszej wersji programu.");
const QString kBrakPolaczenia =
    QStringLiteral("Brak połączenia z internetem - aktualizacja niemożliwa.");
const QString kBrakKlucza =
    QStringLiteral("Brak klucza weryfikacji aktualizacji - aktualizacja niemożliwa.");

// The abort message with the step appended. Across the tests, step "0" is an unreadable version
// text, "1" a refused program download, "3" a failed write into the program folder, "4" a failed
// rename, and an empty step a version file that could not be fetched.
QString przerwano(const QString &krok)
{
    return QStringLiteral("Błąd połączenia internetowego lub zbyt restrykcyjne ustawienia ochrony "
                          "komputera - Przerywam!\r\rPrzerwano w kroku numer: ") +
           krok;
}

QString zaktualizowano(const QString &wersja)
{
    return QStringLiteral("Program KolveraMap został zaktualizowany do wersji: ") + wersja +
           QStringLiteral("\r Nastąpi teraz RESTART programu.");
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray czytaj(const QString &plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool zapisz(const QString &plik, const QByteArray &tresc)
{
    QFile f(plik);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(tresc) == tresc.size();
}

// Hidden and system files are listed too, so no left-over escapes sprawdzNietkniety. Sorting makes
// the list comparable.
QStringList pliki(const QString &katalog)
{
    QStringList l = QDir(katalog).entryList(QDir::Files | QDir::Hidden | QDir::System);
    l.sort();
    return l;
}

struct Klucze {
    QByteArray publiczny;
    QByteArray tajny;
};

// Both arrays are sized by libsodium's constants before crypto_sign_keypair fills them.
// sodium_init must already have run (initTestCase).
Klucze noweKlucze()
{
    Klucze k{QByteArray(crypto_sign_PUBLICKEYBYTES, '\0'),
             QByteArray(crypto_sign_SECRETKEYBYTES, '\0')};
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(k.publiczny.data()),
                        reinterpret_cast<unsigned char *>(k.tajny.data()));
    return k;
}

// The maker's signature: the version text, a line feed, the program file's bytes.
QByteArray podpis(const QByteArray &wersja, const QByteArray &program, const QByteArray &tajny)
{
    // The signed bytes are the version, a line feed, then the program, so the signature binds the
    // program to one version text.
    const QByteArray tresc = wersja + '\n' + program;
    // crypto_sign_BYTES is 64. The "signature cut short" case below serves the first 63 bytes.
    QByteArray s(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char *>(s.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(tresc.constData()),
                         static_cast<unsigned long long>(tresc.size()),
                         reinterpret_cast<const unsigned char *>(tajny.constData()));
    return s;
}

// Runs openssl inside katalog, so relative file names land there. A timeout, a crash or a non-zero
// exit counts as failure, and the merged output is printed.
bool openssl(const QString &katalog, const QStringList &argumenty)
{
    QProcess p;
    p.setWorkingDirectory(katalog);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), argumenty);
    // The wait is 60 seconds for each command.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("openssl %s: %s", qPrintable(argumenty.join(QLatin1Char(' '))),
                 p.readAll().constData());
        return false;
    }
    return true;
}

// A self-signed authority with a P-256 key and no passphrase, valid for 2 days. It is written as
// <nazwa>.key and <nazwa>.pem and marked CA:TRUE with keyCertSign, so it can sign the server
// certificate.
bool nowyUrzad(const QString &katalog, const QString &nazwa)
{
    return openssl(katalog,
                   {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                    QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                    QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                    QStringLiteral("-keyout"), nazwa + QStringLiteral(".key"),
                    QStringLiteral("-out"), nazwa + QStringLiteral(".pem"), QStringLiteral("-days"),
                    QStringLiteral("2"), QStringLiteral("-subj"),
                    QStringLiteral("/CN=Kolvera test ") + nazwa, QStringLiteral("-addext"),
                    QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                    QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
}

// The launcher and the end of the program, and the map window's unload, recorded in order.
class Start : public core::ProcessLauncher
{
public:
    // The list is held by reference and must outlive the launcher. The test class owns it.
    explicit Start(QStringList &zdarzenia) : m_zdarzenia(zdarzenia) {}
    // Records "start" into the shared event list and keeps the program and arguments, then reports
    // success so the update goes on to end the program.
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        m_zdarzenia << QStringLiteral("start");
        this->program = program;
        this->arguments = arguments;
        return true;
    }
    QString program;
    QStringList arguments;

private:
    QStringList &m_zdarzenia;
};

// A folder that nobody, not even root, can write into.
void zablokujZapis(const QString &katalog, bool blokada)
{
    // Read and execute for everyone, with no write bit.
    const auto odczyt = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                        QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // For root, missing write permission does not stop writing, so the immutable attribute is set
    // or cleared with chattr as well.
    if (::geteuid() == 0)
        QProcess::execute(QStringLiteral("chattr"),
                          {blokada ? QStringLiteral("+i") : QStringLiteral("-i"), katalog});
    // Unlocking adds write for the owner only.
    QFile::setPermissions(katalog, blokada ? odczyt : odczyt | QFileDevice::WriteOwner);
}

// Probes by creating a file named "proba" and removing it again.
bool daSieZapisac(const QString &katalog)
{
    QFile f(katalog + QStringLiteral("/proba"));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.remove();
    return true;
}

} // namespace

class TestAktualizacja : public QObject
{
    Q_OBJECT

    QTemporaryDir m_certyfikaty;
    // The server's root: media/ holds the three served files, and _reguly.json and _zapytania.txt
    // sit beside it.
    QTemporaryDir m_www;
    // The python HTTPS/HTTP server, started once for all tests and killed in cleanupTestCase.
    QProcess m_serwer;
    // Both ports are read from the server's first line of output.
    int m_portHttps = 0;
    int m_portHttp = 0;
    // The public half goes into the parameters, and the secret half signs served programs.
    Klucze m_klucze;
    // A second key pair, used only to sign a program with the wrong key.
    Klucze m_obce;
    QByteArray m_nowy;  // the new program: a real executable copied
    QByteArray m_stary; // the running program's file

    // Made fresh in init and dropped in cleanup. The window tests replace it with a fixture's
    // environment.
    std::unique_ptr<TestEnvironment> m_env;
    QString m_katalog; // the program folder
    QString m_program; // its program file "Kolvera"
    // Shared by the launcher, the program-end hook and the map unload hook, so their relative
    // order can be compared.
    QStringList m_zdarzenia;
    // Not owned: the launcher itself is handed to core in przygotujProgram.
    Start *m_start = nullptr;
    // Set while the program folder is locked, so cleanup unlocks it even when a check failed
    // part-way.
    bool m_zablokowany = false;

    QString media(const QString &nazwa) const
    {
        return m_www.filePath(QStringLiteral("media/")) + nazwa;
    }

    // The server's files; a null array leaves that file out.
    void serwuj(const QByteArray &wersja, const QByteArray &program, const QByteArray &sig)
    {
        // Each file is removed first. Only a non-null array is written back, so QByteArray()
        // leaves a 404 while QByteArray("") serves an empty file.
        const QList<std::pair<QString, QByteArray>> pliki = {
            {QStringLiteral("Kolvera.ver"), wersja},
            {QStringLiteral("Kolvera"), program},
            {QStringLiteral("Kolvera.sig"), sig}};
        for (const auto &[nazwa, tresc] : pliki) {
            QFile::remove(media(nazwa));
            if (!tresc.isNull())
                QVERIFY(zapisz(media(nazwa), tresc));
        }
    }
    // A newer version with the new program, signed by the maker.
    void serwujNowa(const QByteArray &wersja)
    {
        // The signature is over the trimmed version, so "2.100.0\n" is served with its line feed
        // but signed as "2.100.0".
        serwuj(wersja, m_nowy, podpis(wersja.trimmed(), m_nowy, m_klucze.tajny));
    }
    // Overwrites _reguly.json with one rule for one path, so any earlier rule is gone.
    void regula(const QString &sciezka, const QJsonObject &r)
    {
        QVERIFY(zapisz(m_www.filePath(QStringLiteral("_reguly.json")),
                       QJsonDocument(QJsonObject{{sciezka, r}}).toJson()));
    }
    // One entry per request the server logged, as "https /media/Kolvera.ver". With no log file
    // yet, the list is empty.
    QStringList zapytania() const
    {
        QStringList l = QString::fromUtf8(czytaj(m_www.filePath(QStringLiteral("_zapytania.txt"))))
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return l;
    }
    QString https(const QString &sciezka) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(m_portHttps).arg(sciezka);
    }

    // Parameters pointing the update at the local server, the test authority, the maker's public
    // key and the temporary program file.
    ParametryAktualizacji parametry() const
    {
        ParametryAktualizacji p;
        p.host = QStringLiteral("127.0.0.1:%1").arg(m_portHttps);
        p.plikCA = m_certyfikaty.filePath(QStringLiteral("ca.pem"));
        // The key is handed over as base64 text. noKeyFetchesNothing checks malformed texts.
        p.klucz = QString::fromLatin1(m_klucze.publiczny.toBase64());
        p.plikProgramu = m_program;
        p.wersja = QVersionNumber::fromString(kWersja);
        return p;
    }

    // The program lives in <katalog>/program, so its folder holds nothing but what the update
    // leaves there.
    void przygotujProgram(const QString &katalog)
    {
        m_katalog = katalog + QStringLiteral("/program");
        QVERIFY(QDir().mkpath(m_katalog));
        m_program = m_katalog + QStringLiteral("/Kolvera");
        QVERIFY(zapisz(m_program, m_stary));
        // The old file is made owner-executable, as a running program file would be.
        QVERIFY(QFile::setPermissions(m_program,
                                      QFile::permissions(m_program) | QFileDevice::ExeOwner));
        // The update reads the program file from core, so it touches only this copy.
        core::ustawPlikProgramu(m_program);
        auto start = std::make_unique<Start>(m_zdarzenia);
        m_start = start.get();
        // Ownership of the launcher moves to core; m_start keeps a plain pointer to read its
        // record later.
        core::setProcessLauncher(std::move(start));
        core::setProgramEnd([this] { m_zdarzenia << QStringLiteral("koniec"); });
        // The map window is open: the real wiring marks the program as closing and unloads it.
        map::podlaczMape();
        mainwindow::mainState().MapaAktywna = true;
        // Records "mapa" only when the program is already marked as closing at the unload.
        // Otherwise it records a different text, so the order check below fails.
        mainwindow::rozszerzenia().MapaForm_Unload = [this] {
            m_zdarzenia << (mainwindow::mainState().Zamykanie
                                ? QStringLiteral("mapa")
                                : QStringLiteral("mapa bez zamykania"));
        };
    }

    // Nothing changed: the old program in place, byte for byte, with only the files named
    // beside it, nothing started, the program not ended.
    void sprawdzNietkniety(const QStringList &inne = {})
    {
        // Byte for byte, so even a rewrite with the same length would be caught.
        QCOMPARE(czytaj(m_program), m_stary);
        QStringList oczekiwane = inne;
        oczekiwane << QStringLiteral("Kolvera");
        oczekiwane.sort();
        QCOMPARE(pliki(m_katalog), oczekiwane);
        // No map unload, no start and no program end were recorded.
        QCOMPARE(m_zdarzenia, QStringList());
    }

    QStringList komunikaty() const { return m_env->host().messageTexts(); }

private slots:
    void initTestCase()
    {
        // libsodium must be initialised before noweKlucze.
        QVERIFY(sodium_init() >= 0);
        QVERIFY(m_certyfikaty.isValid() && m_www.isValid());
        const QString c = m_certyfikaty.path();
        QVERIFY(nowyUrzad(c, QStringLiteral("ca")));
        // A second authority the update is never given, for the "foreign CA" case.
        QVERIFY(nowyUrzad(c, QStringLiteral("obce")));
        // The server key and a signing request whose name is the loopback address.
        QVERIFY(openssl(
            c, {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("serwer.key"),
                QStringLiteral("-out"), QStringLiteral("serwer.csr"), QStringLiteral("-subj"),
                QStringLiteral("/CN=127.0.0.1")}));
        // The address also goes into subjectAltName as an IP entry, because that is where a client
        // checks an IP host against the certificate.
        QVERIFY(zapisz(m_certyfikaty.filePath(QStringLiteral("serwer.ext")),
                       "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                       "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n"));
        // The server certificate is signed by the "ca" authority only, so only ca.pem makes it
        // trusted.
        QVERIFY(openssl(c, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                            QStringLiteral("serwer.csr"), QStringLiteral("-CA"),
                            QStringLiteral("ca.pem"), QStringLiteral("-CAkey"),
                            QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                            QStringLiteral("-out"), QStringLiteral("serwer.pem"),
                            QStringLiteral("-days"), QStringLiteral("2"),
                            QStringLiteral("-extfile"), QStringLiteral("serwer.ext")}));

        QVERIFY(QDir().mkpath(m_www.filePath(QStringLiteral("media"))));
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        QVERIFY2(!python.isEmpty(), "python3 is needed for the test server");
        m_serwer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_serwer.start(
            python, {QStringLiteral(KOLVERA_SOURCE_DIR "/tests/maintenance/serwer_aktualizacji.py"),
                     m_www.path(), m_certyfikaty.filePath(QStringLiteral("serwer.pem")),
                     m_certyfikaty.filePath(QStringLiteral("serwer.key"))});
        QVERIFY(m_serwer.waitForStarted(10000));
        // Waits until the server prints its first full line.
        while (!m_serwer.canReadLine())
            QVERIFY2(m_serwer.waitForReadyRead(15000), "the test server did not start");
        // That line holds two numbers separated by a space: the HTTPS port, then the HTTP port.
        const QList<QByteArray> porty = m_serwer.readLine().trimmed().split(' ');
        QCOMPARE(porty.size(), 2);
        m_portHttps = porty.at(0).toInt();
        m_portHttp = porty.at(1).toInt();
        QVERIFY(m_portHttps > 0 && m_portHttp > 0);

        m_klucze = noweKlucze();
        m_obce = noweKlucze();
        // The new program is a real system executable, so it starts with a real executable header.
        const QString prawdziwy = QStandardPaths::findExecutable(QStringLiteral("true"));
        QVERIFY(!prawdziwy.isEmpty());
        m_nowy = czytaj(prawdziwy);
        // The literal is split so the hex escape ends after 7f and does not take in the "E" that
        // follows.
        QVERIFY(m_nowy.startsWith("\x7f"
                                  "ELF"));
        // The old program shares the same leading magic but differs in every other byte, so a test
        // can tell which one is in place.
        m_stary = QByteArray("\x7f"
                             "ELF\x02\x01\x01") +
                  QByteArray("stary program Kolvera ").repeated(64);
    }

    void cleanupTestCase()
    {
        m_serwer.kill();
        m_serwer.waitForFinished(5000);
    }

    void init()
    {
        m_zdarzenia.clear();
        mainwindow::resetMainState();
        mainwindow::resetRozszerzenia();
        m_env = std::make_unique<TestEnvironment>();
        przygotujProgram(m_env->dir());
        // Files in the root, the log and the rules included, are removed; media/ itself is a
        // folder and stays.
        for (const QString &n : QDir(m_www.path()).entryList(QDir::Files))
            QFile::remove(m_www.filePath(n));
        // Three null arrays remove all served files, so every test starts with 404s.
        serwuj({}, {}, {});
    }

    void cleanup()
    {
        // Unlocking comes first, so the temporary folder can be removed with the environment.
        if (m_zablokowany)
            zablokujZapis(m_katalog, false);
        m_zablokowany = false;
        ustawZamiane({});
        core::setProcessLauncher(nullptr);
        core::setProgramEnd({});
        core::ustawPlikProgramu({});
        // Cleared because the launcher it pointed to was handed back to core on the line above.
        m_start = nullptr;
        m_env.reset();
        mainwindow::resetRozszerzenia();
        mainwindow::resetMainState();
    }

    // --- Decisions -------------------------------------------------------------------------------

    void backupNumber_data()
    {
        QTest::addColumn<QStringList>("obecne");
        QTest::addColumn<int>("numer");
        // The next backup number is one above the highest "Kolvera(n)" found, with gaps never
        // filled: 1 and 3 give 4.
        QTest::newRow("none") << QStringList{} << 1;
        QTest::newRow("gap") << QStringList{QStringLiteral("Kolvera(1)"),
                                            QStringLiteral("Kolvera(3)")}
                             << 4;
        // Numbers compare as numbers: 10 is higher than 9, so the result is 11.
        QTest::newRow("numbers, not texts")
            << QStringList{QStringLiteral("Kolvera(9)"), QStringLiteral("Kolvera(10)")} << 11;
        // Only the exact name with digits in brackets counts. Here that is Kolvera(2), so the
        // result is 3.
        QTest::newRow("other names do not count")
            << QStringList{QStringLiteral("Kolvera_down"),  QStringLiteral("Kolvera(7).bak"),
                           QStringLiteral("Kolvera(x)"),    QStringLiteral("kolvera(8)"),
                           QStringLiteral("KolveraMap(9)"), QStringLiteral("Kolvera()"),
                           QStringLiteral("Kolvera(2)")}
            << 3;
    }
    void backupNumber()
    {
        QFETCH(QStringList, obecne);
        QFETCH(int, numer);
        for (const QString &n : obecne)
            QVERIFY(zapisz(m_katalog + QLatin1Char('/') + n, "x"));
        QCOMPARE(numerKopii(m_katalog, QStringLiteral("Kolvera"), QString()), numer);
    }

    // With only a home page, the host is its name without scheme and trailing slash. An update
    // server setting then wins, port included.
    void updateHost()
    {
        core::writeSetting(QStringLiteral("Internet"), QStringLiteral("StronaDomowa"),
                           QStringLiteral("https://www.przyklad.pl/"));
        QCOMPARE(parametryAktualizacji().host, QStringLiteral("www.przyklad.pl"));
        core::writeSetting(QStringLiteral("Internet"), QStringLiteral("SerwerAktualizacji"),
                           QStringLiteral("aktualizacje.przyklad.pl:8443"));
        QCOMPARE(parametryAktualizacji().host, QStringLiteral("aktualizacje.przyklad.pl:8443"));
        QCOMPARE(parametryAktualizacji().plikProgramu, m_program);
        QCOMPARE(parametryAktualizacji().wersja, core::wersjaProgramu());
    }

    // --- The fetch -------------------------------------------------------------------------------

    void httpsOnly()
    {
        // "2.40.77" is 7 bytes: it fits a limit of 100 and is refused at 3.
        serwuj("2.40.77", {}, {});
        const QString ca = m_certyfikaty.filePath(QStringLiteral("ca.pem"));
        const Pobranie dobre = pobierzHttps(https(QStringLiteral("/media/Kolvera.ver")), ca, 100);
        QVERIFY2(dobre.ok, qPrintable(dobre.blad));
        QCOMPARE(dobre.tresc, QByteArray("2.40.77"));

        // A plain http address is refused, and the log shows it never reached the server: only the
        // two HTTPS requests are there.
        const Pobranie jawne = pobierzHttps(
            QStringLiteral("http://127.0.0.1:%1/media/Kolvera.ver").arg(m_portHttp), ca, 100);
        QVERIFY(!jawne.ok);
        const Pobranie zaDuze = pobierzHttps(https(QStringLiteral("/media/Kolvera.ver")), ca, 3);
        QVERIFY(!zaDuze.ok);
        QCOMPARE(zapytania(), (QStringList{QStringLiteral("https /media/Kolvera.ver"),
                                           QStringLiteral("https /media/Kolvera.ver")}));
    }

    // The version file redirects to another HTTPS file holding the running version. The "not
    // needed" message shows the target was read.
    void redirectWithinHttpsIsFollowed()
    {
        QVERIFY(zapisz(media(QStringLiteral("inna.ver")), "2.40.77\n"));
        regula(QStringLiteral("/media/Kolvera.ver"),
               {{QStringLiteral("przekieruj"), https(QStringLiteral("/media/inna.ver"))}});
        Aktualizuj(nullptr, parametry());
        QCOMPARE(komunikaty(), QStringList{kNieWymagana});
    }

    // --- Versions --------------------------------------------------------------------------------

    void versions_data()
    {
        QTest::addColumn<QByteArray>("plik"); // null: no version file (404)
        QTest::addColumn<QString>("komunikat");
        QTest::addColumn<int>("ikona");
        QTest::addColumn<bool>("instaluje");
        // Versions compare part by part as numbers. 2.40.9 is lower than 2.40.77 although "9" is
        // greater as text, 2.5.0 is lower, and a trailing .0 is equal.
        QTest::newRow("equal") << QByteArray("2.40.77") << kNieWymagana << 64 << false;
        QTest::newRow("lower, greater as text")
            << QByteArray("2.40.9") << kNieWymagana << 64 << false;
        QTest::newRow("2.5.0") << QByteArray("2.5.0") << kNieWymagana << 64 << false;
        QTest::newRow("equal with a line end")
            << QByteArray("2.40.77\r\n") << kNieWymagana << 64 << false;
        QTest::newRow("equal with a trailing zero")
            << QByteArray("2.40.77.0") << kNieWymagana << 64 << false;
        // 2.100.0 is newer than 2.40.77, so it installs.
        QTest::newRow("2.100.0") << QByteArray("2.100.0\n")
                                 << zaktualizowano(QStringLiteral("2.100.0")) << 64 << true;
        // Text that is not a plain version, including a suffix, aborts at step "0".
        QTest::newRow("html page") << QByteArray("<html><body>Kolvera 3.0.0</body></html>")
                                   << przerwano(QStringLiteral("0")) << 16 << false;
        QTest::newRow("version with a suffix")
            << QByteArray("2.41.0-beta") << przerwano(QStringLiteral("0")) << 16 << false;
        // An empty version file gives the no-connection message, while a missing one (404) aborts
        // with an empty step.
        QTest::newRow("empty") << QByteArray("") << kBrakPolaczenia << 16 << false;
        QTest::newRow("404") << QByteArray() << przerwano(QString()) << 16 << false;
    }
    void versions()
    {
        QFETCH(QByteArray, plik);
        QFETCH(QString, komunikat);
        QFETCH(int, ikona);
        QFETCH(bool, instaluje);
        serwujNowa(plik);
        Aktualizuj(nullptr, parametry());
        QCOMPARE(komunikaty(), QStringList{komunikat});
        // The icon and alignment values are compared as the update passes them to the message
        // host.
        QCOMPARE(m_env->host().messages.at(0).icon, ikona);
        QCOMPARE(m_env->host().messages.at(0).alignment, 2);
        // When it installs, the map unload, the start and the end come in that order.
        if (instaluje) {
            QCOMPARE(czytaj(m_program), m_nowy);
            QCOMPARE(m_zdarzenia, (QStringList{QStringLiteral("mapa"), QStringLiteral("start"),
                                               QStringLiteral("koniec")}));
        } else {
            sprawdzNietkniety();
            // Nothing beyond the version file was asked for.
            QCOMPARE(zapytania(), QStringList{QStringLiteral("https /media/Kolvera.ver")});
        }
    }

    // Builds are numbered by the commits of their sources (core::wersjaProgramu): a later build
    // is newer also where its revision has more digits, and every build is newer than the 1.0.4
    // that all builds carried before they were numbered so.
    void buildVersions_data()
    {
        QTest::addColumn<QString>("biezaca");
        QTest::addColumn<QByteArray>("plik");
        QTest::addColumn<bool>("instaluje");
        const QVersionNumber ta = core::wersjaProgramu();
        const QString tej = ta.toString();
        // The next build differs from this one only by micro+1.
        const QByteArray nastepna =
            QVersionNumber(ta.majorVersion(), ta.minorVersion(), ta.microVersion() + 1)
                .toString()
                .toLatin1();
        QTest::newRow("this build, the next commit's") << tej << nastepna << true;
        QTest::newRow("this build, itself") << tej << tej.toLatin1() << false;
        QTest::newRow("1.0.4, this build") << QStringLiteral("1.0.4") << tej.toLatin1() << true;
        QTest::newRow("this build, 1.0.4") << tej << QByteArray("1.0.4") << false;
        // 1000 is above 999 as a number, though shorter as text.
        QTest::newRow("999, 1000") << QStringLiteral("1.0.999") << QByteArray("1.0.1000") << true;
        QTest::newRow("1000, 999") << QStringLiteral("1.0.1000") << QByteArray("1.0.999") << false;
        QTest::newRow("the next release")
            << QStringLiteral("1.0.1000") << QByteArray("1.1.1001") << true;
    }
    void buildVersions()
    {
        QFETCH(QString, biezaca);
        QFETCH(QByteArray, plik);
        QFETCH(bool, instaluje);
        serwujNowa(plik);
        ParametryAktualizacji p = parametry();
        // Only the running version is changed; the served file and key stay those of parametry().
        p.wersja = QVersionNumber::fromString(biezaca);
        Aktualizuj(nullptr, p);
        QCOMPARE(komunikaty(),
                 QStringList{instaluje ? zaktualizowano(QString::fromLatin1(plik)) : kNieWymagana});
        if (!instaluje)
            sprawdzNietkniety();
    }

    // The settings window shows the version the update check compares: this build's.
    void theWindowShowsTheCheckedVersion()
    {
        // The fixture brings its own environment, which takes the place of the test's.
        m_env.reset();
        ustawieniatest::Fixture fx;
        QVERIFY(fx.otworzBaze());
        const QVersionNumber v = core::wersjaProgramu();
        QCOMPARE(parametryAktualizacji().wersja, v);
        UstawieniaForm &f = fx.otworz();
        // Major is padded to 2 digits, minor and micro to 3: version 1.0.4 reads "Wersja
        // 01.000.004".
        QCOMPARE(f.Label1.value(0)->text(), QStringLiteral("Wersja %1.%2.%3")
                                                .arg(v.majorVersion(), 2, 10, QLatin1Char('0'))
                                                .arg(v.minorVersion(), 3, 10, QLatin1Char('0'))
                                                .arg(v.microVersion(), 3, 10, QLatin1Char('0')));
    }

    // --- Refused downloads
    // -------------------------------------------------------------------------

    void refused_data()
    {
        // A case name selects which one part of an otherwise good download is spoiled below.
        QTest::addColumn<QString>("przypadek");
        QTest::addColumn<QString>("krok");
        const QString jeden = QStringLiteral("1");
        QTest::newRow("404") << QStringLiteral("404") << jeden;
        QTest::newRow("status 500") << QStringLiteral("500") << jeden;
        QTest::newRow("body cut short") << QStringLiteral("short") << jeden;
        QTest::newRow("not an executable") << QStringLiteral("html") << jeden;
        QTest::newRow("signed with another key") << QStringLiteral("foreign key") << jeden;
        QTest::newRow("signature of another version") << QStringLiteral("other version") << jeden;
        QTest::newRow("signature cut short") << QStringLiteral("short signature") << jeden;
        QTest::newRow("no .sig") << QStringLiteral("no sig") << jeden;
        QTest::newRow("redirect to http") << QStringLiteral("redirect") << jeden;
        // Failures while fetching the version file (a redirect, an untrusted or missing authority)
        // abort with an empty step. Later failures abort at step "1".
        QTest::newRow("version file redirected to http")
            << QStringLiteral("redirect version") << QString();
        QTest::newRow("untrusted certificate") << QStringLiteral("foreign CA") << QString();
        QTest::newRow("no CA file set") << QStringLiteral("no CA") << QString();
    }
    void refused()
    {
        QFETCH(QString, przypadek);
        QFETCH(QString, krok);
        const QByteArray wersja("2.100.0");
        const QByteArray dobryPodpis = podpis(wersja, m_nowy, m_klucze.tajny);
        ParametryAktualizacji p = parametry();
        // The good download is served first, and each case then changes one thing.
        serwuj(wersja, m_nowy, dobryPodpis);
        const QString http = QStringLiteral("http://127.0.0.1:%1").arg(m_portHttp);

        if (przypadek == QLatin1String("404")) {
            // The program file missing, with the version and signature still in place.
            serwuj(wersja, {}, dobryPodpis);
        } else if (przypadek == QLatin1String("500")) {
            regula(QStringLiteral("/media/Kolvera"), {{QStringLiteral("status"), 500}});
        } else if (przypadek == QLatin1String("short")) {
            regula(QStringLiteral("/media/Kolvera"), {{QStringLiteral("obetnij"), 100}});
        } else if (przypadek == QLatin1String("html")) {
            const QByteArray strona("<html><body>Kolvera</body></html>");
            serwuj(wersja, strona, podpis(wersja, strona, m_klucze.tajny));
        } else if (przypadek == QLatin1String("foreign key")) {
            serwuj(wersja, m_nowy, podpis(wersja, m_nowy, m_obce.tajny));
        } else if (przypadek == QLatin1String("other version")) {
            // The signature is valid for the program but over "2.41.0", while the served version
            // is 2.100.0.
            serwuj(wersja, m_nowy, podpis("2.41.0", m_nowy, m_klucze.tajny));
        } else if (przypadek == QLatin1String("short signature")) {
            serwuj(wersja, m_nowy, dobryPodpis.left(63));
        } else if (przypadek == QLatin1String("no sig")) {
            serwuj(wersja, m_nowy, {});
        } else if (przypadek == QLatin1String("redirect")) {
            // Redirects the program download to the plain HTTP port.
            regula(QStringLiteral("/media/Kolvera"),
                   {{QStringLiteral("przekieruj"), http + QStringLiteral("/media/Kolvera")}});
        } else if (przypadek == QLatin1String("redirect version")) {
            regula(QStringLiteral("/media/Kolvera.ver"),
                   {{QStringLiteral("przekieruj"), http + QStringLiteral("/media/Kolvera.ver")}});
        } else if (przypadek == QLatin1String("foreign CA")) {
            p.plikCA = m_certyfikaty.filePath(QStringLiteral("obce.pem"));
        } else if (przypadek == QLatin1String("no CA")) {
            p.plikCA.clear();
        }

        Aktualizuj(nullptr, p);
        // Refused in every case, with the program left as it was.
        QCOMPARE(komunikaty(), QStringList{przerwano(krok)});
        sprawdzNietkniety();
        // The plain server behind a redirect was never asked.
        for (const QString &z : zapytania())
            QVERIFY2(z.startsWith(QLatin1String("https ")), qPrintable(z));
    }

    // A missing, unreadable or wrong-length key stops the update before any request.
    void noKeyFetchesNothing_data()
    {
        QTest::addColumn<QString>("klucz");
        QTest::newRow("none") << QString();
        QTest::newRow("not base64") << QStringLiteral("to nie jest klucz!");
        // 31 bytes is one short of the 32-byte public key.
        QTest::newRow("31 bytes") << QString::fromLatin1(QByteArray(31, 'k').toBase64());
    }
    void noKeyFetchesNothing()
    {
        QFETCH(QString, klucz);
        serwujNowa("2.100.0");
        ParametryAktualizacji p = parametry();
        p.klucz = klucz;
        Aktualizuj(nullptr, p);
        QCOMPARE(komunikaty(), QStringList{kBrakKlucza});
        QCOMPARE(m_env->host().messages.at(0).icon, 16);
        // The log is empty: not even the version file was asked for.
        QCOMPARE(zapytania(), QStringList());
        sprawdzNietkniety();
    }

    // --- Installation
    // ------------------------------------------------------------------------------

    void replacesTheProgramAndRestarts()
    {
        // Existing backups 1 and 3 make the new backup Kolvera(4).
        QVERIFY(zapisz(m_katalog + QStringLiteral("/Kolvera(1)"), "kopia 1"));
        QVERIFY(zapisz(m_katalog + QStringLiteral("/Kolvera(3)"), "kopia 3"));
        // A left-over of an aborted update, longer than the new download.
        QVERIFY(zapisz(m_katalog + QStringLiteral("/Kolvera_down"),
                       QByteArray(m_nowy.size() * 2, 'z')));
        serwujNowa("2.100.0");

        Aktualizuj(nullptr, parametry());

        QCOMPARE(komunikaty(), QStringList{zaktualizowano(QStringLiteral("2.100.0"))});
        // Exactly the new bytes, so nothing of the longer left-over Kolvera_down remains.
        QCOMPARE(czytaj(m_program), m_nowy);
        QVERIFY(QFile::permissions(m_program) & QFileDevice::ExeOwner);
        QCOMPARE(czytaj(m_katalog + QStringLiteral("/Kolvera(4)")), m_stary);
        QCOMPARE(czytaj(m_katalog + QStringLiteral("/Kolvera(1)")), QByteArray("kopia 1"));
        QCOMPARE(czytaj(m_katalog + QStringLiteral("/Kolvera(3)")), QByteArray("kopia 3"));
        // The left-over is gone, and only the program and the three backups remain.
        QCOMPARE(pliki(m_katalog),
                 (QStringList{QStringLiteral("Kolvera"), QStringLiteral("Kolvera(1)"),
                              QStringLiteral("Kolvera(3)"), QStringLiteral("Kolvera(4)")}));
        // The map window unloaded while closing, then the new file started, then the end.
        QCOMPARE(m_zdarzenia, (QStringList{QStringLiteral("mapa"), QStringLiteral("start"),
                                           QStringLiteral("koniec")}));
        QCOMPARE(m_start->program, m_program);
        // The restart argument and this process's ID go to the new program.
        QCOMPARE(m_start->arguments,
                 (QStringList{QStringLiteral("/updaterestart"),
                              QString::number(QCoreApplication::applicationPid())}));
        // Version file, program, signature: three HTTPS requests in that order.
        QCOMPARE(zapytania(), (QStringList{QStringLiteral("https /media/Kolvera.ver"),
                                           QStringLiteral("https /media/Kolvera"),
                                           QStringLiteral("https /media/Kolvera.sig")}));
    }

    void failedRenameChangesNothing()
    {
        QVERIFY(zapisz(m_katalog + QStringLiteral("/Kolvera(1)"), "kopia 1"));
        int proby = 0;
        bool gotowe = false;
        // The rename is replaced by a hook that checks the state at that moment and then reports
        // failure.
        ustawZamiane([&](const QString &z, const QString &na) {
            ++proby;
            // The download is there, whole and executable, beside the backup, when the rename
            // is tried.
            gotowe = z == m_katalog + QStringLiteral("/Kolvera_down") && na == m_program &&
                     czytaj(z) == m_nowy && (QFile::permissions(z) & QFileDevice::ExeOwner) &&
                     czytaj(m_katalog + QStringLiteral("/Kolvera(2)")) == m_stary;
            // The failed rename must leave things as they were: the download and the new backup
            // Kolvera(2) are removed again.
            return false;
        });
        serwujNowa("2.100.0");
        Aktualizuj(nullptr, parametry());
        // Exactly one rename was tried.
        QCOMPARE(proby, 1);
        QVERIFY(gotowe);
        QCOMPARE(komunikaty(), QStringList{przerwano(QStringLiteral("4"))});
        sprawdzNietkniety({QStringLiteral("Kolvera(1)")});
    }

    void unwritableFolderChangesNothing()
    {
        serwujNowa("2.100.0");
        // The folder is read-only while the update runs and is unlocked as soon as it returns.
        zablokujZapis(m_katalog, true);
        m_zablokowany = true;
        QVERIFY2(!daSieZapisac(m_katalog), "the program folder could not be made read-only");
        Aktualizuj(nullptr, parametry());
        zablokujZapis(m_katalog, false);
        m_zablokowany = false;
        // The write into the folder fails at step "3".
        QCOMPARE(komunikaty(), QStringList{przerwano(QStringLiteral("3"))});
        sprawdzNietkniety();
    }

    void downloadNameTakenChangesNothing()
    {
        // A folder where the download must go: the write fails, for root as for anyone.
        QVERIFY(QDir().mkpath(m_katalog + QStringLiteral("/Kolvera_down/cos")));
        serwujNowa("2.100.0");
        Aktualizuj(nullptr, parametry());
        // A non-empty folder at the download's name also fails at step "3".
        QCOMPARE(komunikaty(), QStringList{przerwano(QStringLiteral("3"))});
        sprawdzNietkniety();
        // The folder is still there afterwards. pliki lists files only, so it does not upset
        // sprawdzNietkniety.
        QVERIFY(QFileInfo(m_katalog + QStringLiteral("/Kolvera_down/cos")).isDir());
    }

    // --- From the settings window
    // ------------------------------------------------------------------

    void fromTheSettingsWindow()
    {
        m_env.reset();
        ustawieniatest::Fixture fx;
        QVERIFY(fx.otworzBaze());
        // The program folder sits in the fixture's environment, since the test's own was dropped.
        przygotujProgram(fx.env.dir());
        // Replaces the end set by przygotujProgram, so the end is counted in the fixture.
        core::setProgramEnd([&fx] { ++fx.konce; });
        const QVersionNumber v = wersjaBiezaca();
        const QByteArray nowsza =
            QVersionNumber(v.majorVersion(), v.minorVersion(), v.microVersion() + 1)
                .toString()
                .toLatin1();
        // One micro above the running build, so the update installs.
        serwujNowa(nowsza);
        // The server is that of the home page when no update server is set.
        core::writeSetting(QStringLiteral("Internet"), QStringLiteral("StronaDomowa"),
                           QStringLiteral("https://127.0.0.1:%1/").arg(m_portHttps));
        core::writeSetting(QStringLiteral("Internet"), QStringLiteral("PlikCA"),
                           m_certyfikaty.filePath(QStringLiteral("ca.pem")));
        core::writeSetting(QStringLiteral("Internet"), QStringLiteral("KluczAktualizacji"),
                           QString::fromLatin1(m_klucze.publiczny.toBase64()));

        UstawieniaForm &f = fx.otworz();
        QVERIFY(f.XPButton1->isEnabled());
        bool wylaczone = false;
        // Records, while the message is shown, whether the window was disabled at that moment.
        fx.host().onMessage = [&](const core::MessageRequest &) { wylaczone = !f.isEnabled(); };
        QTest::mouseClick(f.XPButton1, Qt::LeftButton);

        QCOMPARE(fx.host().messageTexts(),
                 QStringList{zaktualizowano(QString::fromLatin1(nowsza))});
        QVERIFY(wylaczone);
        QVERIFY(f.isEnabled());
        QCOMPARE(czytaj(m_program), m_nowy);
        // With no backups present, the old program becomes Kolvera(1).
        QCOMPARE(czytaj(m_katalog + QStringLiteral("/Kolvera(1)")), m_stary);
        QCOMPARE(m_start->program, m_program);
        // The program end was called exactly once.
        QCOMPARE(fx.konce, 1);
    }
};

// The test class is declared in this file with Q_OBJECT, so its moc output is included below.
QTEST_MAIN(TestAktualizacja)
#include "tst_aktualizacja.moc"
