// The upload of the route pages to a real pyftpdlib server on 127.0.0.1: FTPS with a throwaway
// certificate trusted through Internet/PlikCA, and plain FTP when chosen.

#include "PublikowanieTestSupport.h"
#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "publishing/PublishingState.h"
#include "publishing/StronaTrasy.h"
#include "publishing/WysylanieFtp.h"

#include <QElapsedTimer>

using namespace publishing;
using namespace publikowanietest;

class WysylanieFtpTest : public QObject
{
    Q_OBJECT

private:
    // Holds serwer.pem, serwer.key, ca.pem and the obcy pair written by certyfikaty(); it lives as
    // long as the test object, so paths from cert() stay valid in every test.
    QTemporaryDir m_certyfikaty;
    // Made fresh in init and dropped in cleanup, so the messages recorded by host() start empty
    // for each test.
    std::unique_ptr<TestEnvironment> env;

    QString cert(const QString &nazwa) const { return m_certyfikaty.filePath(nazwa); }

    // The publishing account on the server, in FTPS mode unless told.
    void konto(const SerwerFtp &s, const QString &katalog = QString(), bool ftps = true,
               const QString &haslo = kHaslo)
    {
        // The account goes into the shared core state and the FTPS choice and CA file into the
        // settings; each test calls this after starting its own server so the account points at
        // that server.
        core::Firma &f = core::state().DaneFirmy;
        f.SerwerFTP = s.adres();
        f.UzytkownikFTP = kUzytkownik;
        f.HasloFTP = haslo;
        f.KatalogSerweraFTP = katalog;
        // Written as 1 or 0; wysylka's plain rows pass false here, and the "server without TLS"
        // row pairs true with a plain server.
        core::writeSetting(QStringLiteral("Firma"), QStringLiteral("FTPS"), ftps ? 1 : 0);
        core::writeSetting(QStringLiteral("Internet"), QStringLiteral("PlikCA"),
                           cert(QStringLiteral("ca.pem")));
    }
    // A file of the GIF folder with bytes of every value.
    QByteArray plik(const QString &nazwa)
    {
        // Since 7 and 256 share no factor, i*7%256 walks through all 256 byte values before
        // repeating (i=37 gives 259%256=3), so a transfer that changes any byte value or stops
        // early fails the comparison in wysylka.
        QByteArray b;
        for (int i = 0; i < 70000; ++i)
            b.append(char(i * 7 % 256));
        QDir().mkpath(katalogStron());
        QFile f(QDir(katalogStron()).filePath(nazwa));
        // A missing or short file would make every later check meaningless, so the run stops here
        // instead of failing one check.
        if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size())
            qFatal("test file not written");
        return b;
    }
    // Texts of every message box the code under test asked the host to show during this test.
    QStringList komunikaty() const { return env->host().messageTexts(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_certyfikaty.isValid());
        QVERIFY(certyfikaty(m_certyfikaty.path()));
    }
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        // Reset on both sides of each test so a BladPublikowania set by a failing upload never
        // carries into the next test.
        resetPublishingState();
    }
    void cleanup()
    {
        env.reset();
        resetPublishingState();
    }

    // Files arrive byte for byte, names with blanks and brackets intact; a folder is entered
    // only when one is set.
    void wysylka_data()
    {
        QTest::addColumn<bool>("ftps");
        QTest::addColumn<QString>("katalog");
        QTest::newRow("ftps, start folder") << true << QString();
        QTest::newRow("ftps, folder") << true << QStringLiteral("trasy");
        QTest::newRow("plain, start folder") << false << QString();
        QTest::newRow("plain, folder") << false << QStringLiteral("trasy");
    }
    void wysylka()
    {
        QFETCH(bool, ftps);
        QFETCH(QString, katalog);
        SerwerFtp s;
        QVERIFY(ftps ? s.start(QStringLiteral("tls"), cert(QStringLiteral("serwer.pem")),
                               cert(QStringLiteral("serwer.key")))
                     : s.start(QStringLiteral("plain")));
        // The folder is made on the server beforehand; the "missing folder" row of odmowy shows
        // that naming a folder the server lacks ends in a 550 refusal.
        if (!katalog.isEmpty())
            QVERIFY(QDir(s.folder()).mkdir(katalog));
        konto(s, katalog, ftps);
        const QString nazwa = QStringLiteral("(A) WA 1111.gif");
        const QByteArray tresc = plik(nazwa);
        QVERIFY2(SendGif(nazwa), qPrintable(komunikaty().join(QLatin1String(" | "))));
        // The second upload of the same name must succeed too; pliki() then still lists one file.
        QVERIFY(SendGif(nazwa)); // a second upload replaces the file
        QCOMPARE(komunikaty(), QStringList{});
        QVERIFY(!publishingState().BladPublikowania);
        QCOMPARE(s.pliki(katalog), QStringList{nazwa});
        QCOMPARE(czytaj(QDir(QDir(s.folder()).filePath(katalog)).filePath(nazwa)), tresc);
        // One CWD per SendGif call when a folder is set, so two here; none when the account has no
        // folder.
        QCOMPARE(s.polecenia(QStringLiteral("CWD")).size(), katalog.isEmpty() ? 0 : 2);
        QCOMPARE(s.polecenia(QStringLiteral("STOR")),
                 (QStringList{QStringLiteral("STOR ") + nazwa, QStringLiteral("STOR ") + nazwa}));
        // AUTH and PROT appear in the command log only when the account asks for FTPS.
        QCOMPARE(s.polecenia(QStringLiteral("AUTH")).isEmpty(), !ftps);
        QCOMPARE(s.polecenia(QStringLiteral("PROT")).isEmpty(), !ftps);
        // The password goes only in its own command.
        for (const QString &p : s.polecenia())
            QVERIFY(!p.contains(kHaslo));
    }

    // Each failure: the state text first, then the failure message with libcurl's code; the flag
    // is set and nothing is stored.
    void odmowy_data()
    {
        QTest::addColumn<QString>("tryb");
        QTest::addColumn<QString>("certyfikat");
        QTest::addColumn<bool>("ftps");
        QTest::addColumn<QString>("katalog");
        QTest::addColumn<QString>("haslo");
        QTest::addColumn<QString>("stan"); // start of the state text
        QTest::addColumn<int>("kod");      // libcurl's code
        QTest::addColumn<bool>("zHaslem"); // the password was sent
        // The login succeeds (PASS is sent) and entering the absent folder "nie ma" is refused.
        QTest::newRow("missing folder")
            << "tls"
            << "serwer" << true << "nie ma" << kHaslo << "Błąd    550\r\n    " << 9 << true;
        QTest::newRow("wrong password") << "plain"
                                        << "" << false << ""
                                        << "zle"
                                        << "Błąd    530\r\n    " << 67 << true;
        // The server presents the obcy certificate while the account trusts ca.pem; the connection
        // ends before login, so no PASS is seen.
        QTest::newRow("untrusted certificate")
            << "tls"
            << "obcy" << true << "" << kHaslo << "Błąd    60\r\n    " << 60 << false;
        // The account asks for FTPS from a plain server, which refuses the TLS request, again
        // before any password is sent.
        QTest::newRow("server without TLS")
            << "plain"
            << "" << true << "" << kHaslo << "Błąd    500\r\n    " << 64 << false;
    }
    void odmowy()
    {
        QFETCH(QString, tryb);
        QFETCH(QString, certyfikat);
        QFETCH(bool, ftps);
        QFETCH(QString, katalog);
        QFETCH(QString, haslo);
        QFETCH(QString, stan);
        QFETCH(int, kod);
        QFETCH(bool, zHaslem);
        SerwerFtp s;
        QVERIFY(certyfikat.isEmpty() ? s.start(tryb)
                                     : s.start(tryb, cert(certyfikat + QStringLiteral(".pem")),
                                               cert(certyfikat + QStringLiteral(".key"))));
        konto(s, katalog, ftps, haslo);
        plik(QStringLiteral("WX 3.gif"));
        QVERIFY(!SendGif(QStringLiteral("WX 3.gif")));
        QVERIFY(publishingState().BladPublikowania);
        const auto &m = env->host().messages;
        // Exactly two boxes: first the transfer's state text (icon 16, alignment 2), then the
        // failure message with the numeric code.
        QCOMPARE(m.size(), 2);
        QVERIFY2(m.at(0).text.startsWith(stan), qPrintable(m.at(0).text));
        QCOMPARE(m.at(0).icon, 16);
        QCOMPARE(m.at(0).alignment, 2);
        const QString numer =
            QStringLiteral("Błąd podczas publikowania!\rNumer błędu: %1\rOpis: ").arg(kod);
        QVERIFY2(m.at(1).text.startsWith(numer), qPrintable(m.at(1).text));
        QVERIFY(m.at(1).text.endsWith(QStringLiteral("\r\rPrzerywam operację!")));
        // The fixed ending "\r\rPrzerywam operację!" is 21 characters, so requiring more than
        // numer plus 22 means at least two characters of description sit between prefix and
        // ending.
        QVERIFY(m.at(1).text.size() > numer.size() + 22); // libcurl's text is there
        QCOMPARE(m.at(1).alignment, 0);
        QCOMPARE(m.at(1).icon, 16);
        QCOMPARE(s.polecenia(QStringLiteral("STOR")), QStringList{});
        QCOMPARE(s.polecenia(QStringLiteral("PASS")).size(), zHaslem ? 1 : 0);
        QCOMPARE(s.pliki(), QStringList{});
        // No message may show the password used, including the wrong one of the "wrong password"
        // row.
        for (const QString &t : komunikaty())
            QVERIFY(!t.contains(haslo));
    }

    // A server that never answers ends the upload by the connection time.
    void cisza()
    {
        SerwerFtp s;
        QVERIFY(s.start(QStringLiteral("silent")));
        konto(s);
        // The account from the settings with both time limits cut to 2; the silent server never
        // replies, so only these limits end the attempt, and the 15000 ms bound leaves room for
        // slow machines.
        KontoFtp k = kontoZUstawien();
        k.czasPolaczenia = 2;
        k.czasZastoju = 2;
        plik(QStringLiteral("a.gif"));
        TransferFtp t;
        QList<int> stany;
        connect(&t, &TransferFtp::StateChanged, this, [&](int st) { stany << st; });
        QElapsedTimer zegar;
        zegar.start();
        QVERIFY(!t.wyslij(k, QDir(katalogStron()).filePath(QStringLiteral("a.gif")),
                          QStringLiteral("a.gif")));
        QVERIFY(zegar.elapsed() < 15000);
        QCOMPARE(t.kodBledu, 28);
        QVERIFY(t.BladTransferu);
        // The first state reported is 1 and the last 11, whose text starts with the error code in
        // the form tekstyStanow shows for state 11.
        QCOMPARE(stany.first(), 1);
        QCOMPARE(stany.last(), 11);
        QVERIFY(t.StanTransferu.startsWith(QStringLiteral("Błąd    28\r\n    ")));
    }

    // A good upload goes through the states and ends disconnected without an error.
    void stany()
    {
        SerwerFtp s;
        QVERIFY(s.start(QStringLiteral("tls"), cert(QStringLiteral("serwer.pem")),
                        cert(QStringLiteral("serwer.key"))));
        konto(s);
        plik(QStringLiteral("a.gif"));
        TransferFtp t;
        QList<int> stany;
        QStringList teksty;
        connect(&t, &TransferFtp::StateChanged, this, [&](int st) {
            stany << st;
            teksty << t.StanTransferu;
        });
        QVERIFY(t.wyslij(kontoZUstawien(), QDir(katalogStron()).filePath(QStringLiteral("a.gif")),
                         QStringLiteral("a.gif")));
        // Four fixed opening states, 5 and 6 somewhere during the transfer, and four fixed closing
        // states; the text recorded at state 12 carries the server's reply, here "Transfer
        // complete".
        QCOMPARE(stany.mid(0, 4), (QList<int>{1, 2, 3, 4}));
        QVERIFY(stany.contains(5) && stany.contains(6));
        QCOMPARE(stany.mid(stany.size() - 4), (QList<int>{8, 12, 9, 10}));
        QVERIFY(teksty.at(stany.indexOf(12)).startsWith(QStringLiteral("Transfer complete")));
        QCOMPARE(t.StanTransferu, QStringLiteral("Rozłączony"));
        QVERIFY(!t.BladTransferu);
        QCOMPARE(t.kodSerwera, 226L);
    }

    // State 11 joins code and text as "Błąd", four blanks, the code, CRLF, four blanks and the
    // text; state 12 gives the text alone; unlisted values such as 13 or -1 fall back to "Stan =
    // n".
    void tekstyStanow_data()
    {
        QTest::addColumn<int>("stan");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("0") << 0 << "Brak działania";
        QTest::newRow("3") << 3 << "Łączę";
        QTest::newRow("10") << 10 << "Rozłączony";
        QTest::newRow("11") << 11 << "Błąd    550\r\n    No such file";
        QTest::newRow("12") << 12 << "No such file";
        QTest::newRow("13") << 13 << "Stan = 13";
        QTest::newRow("-1") << -1 << "Stan = -1";
    }
    void tekstyStanow()
    {
        QFETCH(int, stan);
        QFETCH(QString, tekst);
        QCOMPARE(tekstStanu(stan, 550, QStringLiteral("No such file")), tekst);
    }

    void adresy_data()
    {
        QTest::addColumn<QString>("serwer");
        QTest::addColumn<QString>("katalog");
        QTest::addColumn<QString>("adres");
        QTest::newRow("blanks and brackets") << "ftp://ftp.firma.pl"
                                             << ""
                                             << "ftp://ftp.firma.pl/%28A%29%20WA%201111.gif";
        QTest::newRow("no scheme, port, folder")
            << "ftp.firma.pl:2121"
            << "www/trasy"
            << "ftp://ftp.firma.pl:2121/www/trasy/%28A%29%20WA%201111.gif";
        QTest::newRow("folder from the root")
            << "ftp://ftp.firma.pl/"
            << "/strony"
            << "ftp://ftp.firma.pl/%2F/strony/%28A%29%20WA%201111.gif";
        QTest::newRow("other scheme") << "http://firma.pl"
                                      << ""
                                      << "";
        QTest::newRow("user in the address") << "ftp://jan@firma.pl"
                                             << ""
                                             << "";
    }
    void adresy()
    {
        QFETCH(QString, serwer);
        QFETCH(QString, katalog);
        QFETCH(QString, adres);
        KontoFtp k;
        k.serwer = serwer;
        k.katalog = katalog;
        QCOMPARE(adresPliku(k, QStringLiteral("(A) WA 1111.gif")), adres);
    }
};

// QTEST_MAIN builds the application and runs each slot in turn, with init before and cleanup after
// every test function and data row.
QTEST_MAIN(WysylanieFtpTest)
#include "tst_wysylanieftp.moc"
