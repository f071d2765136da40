// A route page published to a real FTPS server (pyftpdlib on 127.0.0.1), served from the
// account's folder by a local HTTP server and opened from the web tab's list of route pages in
// the program's own browser (Qt WebEngine), on an X server of its own (Xvfb): the page shows its
// picture, 733 pixels wide.

#include "../printing/PrintingTestSupport.h"
#include "PublikowanieTestSupport.h"
#include "SerwerX.h"

#include "core/Settings.h"
#include "mainwindow/NazwyStron.h"
#include "mainwindow/TransportForm.h"
#include "mainwindow/WebTab.h"
#include "mainwindow/WebView.h"
#include "printing/PlanStron.h"
#include "publishing/ObrazTrasy.h"
#include "publishing/Publikowanie.h"
#include "publishing/PublishingState.h"
#include "publishing/StronaTrasy.h"
#include "publishing/WysylanieFtp.h"

#include <QApplication>
#include <QComboBox>
#include <QWebEngineView>

#include <cstdlib>

using namespace publishing;
using namespace publikowanietest;

namespace
{

const QByteArray kTrybPrzegladarki = "--przegladarka";

// The program's browser in a process of its own: the web tab of the main window with the one
// route page address in its list, chosen as the user chooses it. What the page shows comes back
// as "title|natural size|shown width" of its picture, once the picture has loaded.
int przegladarkaProcesu(const QString &adres)
{
    mainwindow::przygotujPrzegladarke();
    int argc = 1;
    char nazwa[] = "przegladarka";
    char *argv[] = {nazwa, nullptr};
    QApplication app(argc, argv);
    mainwindow::setWebViewFactory(
        [](QWidget *parent) { return mainwindow::createWebEngineView(parent); });
    auto *tab = new mainwindow::WebTab;
    tab->resize(1000, 700);
    tab->show();
    tab->ustawStronyTras({adres});
    tab->XPCombo1->setCurrentIndex(0);
    emit tab->XPCombo1->activated(0);
    auto *widok = qobject_cast<QWebEngineView *>(tab->widok()->widget());
    QString wynik;
    for (int proba = 0; widok && proba < 300 && wynik.isEmpty(); ++proba) {
        QTest::qWait(100);
        widok->page()->runJavaScript(
            QStringLiteral("(function(){var i=document.images[0];"
                           "return i && i.complete && i.naturalWidth > 0 ? "
                           "document.title + '|' + i.naturalWidth + 'x' + i.naturalHeight + "
                           "'|' + i.width : '';})()"),
            [&wynik](const QVariant &v) { wynik = v.toString(); });
    }
    printf("WYNIK:%s\n", wynik.toUtf8().constData());
    fflush(stdout);
    // The browser's teardown (Qt 6.4) may abort after the answer is out; nothing is left to do.
    std::_Exit(0);
}

// The X server the browser draws on (main's).
SerwerX *serwerX = nullptr;

// The browser's answer for the address. Qt WebEngine's GL stack on a virtual X server crashes
// its process now and then, whatever the page; a crash (never a wrong answer) is tried again,
// on a new X server where the last one went away with it.
QString przegladarka(const QString &adres)
{
    for (int proba = 0; proba < 4; ++proba) {
        if (proba > 0 && serwerX && !serwerX->wznowJesliPadl())
            break;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kTrybPrzegladarki), adres});
        if (!p.waitForFinished(90000)) {
            p.kill();
            p.waitForFinished(5000);
            continue;
        }
        for (const QByteArray &linia : p.readAllStandardOutput().split('\n'))
            if (linia.startsWith("WYNIK:"))
                return QString::fromUtf8(linia.mid(6));
        qWarning("the browser's process ended without an answer (exit %d); again", p.exitCode());
    }
    return QString();
}

} // namespace

class StronaWwwTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A plate with a '#' and a '%': the page still shows its picture.
    void stronaWPrzegladarce_data()
    {
        QTest::addColumn<QString>("rejestracja");
        QTest::addColumn<QString>("nazwaWAdresie"); // the page name in the address
        QTest::newRow("group and plate") << "WA 1111"
                                         << "(A)%20WA%201111";
        QTest::newRow("hash and percent") << "WA#1 5%"
                                          << "(A)%20WA%231%205%25";
    }
    void stronaWPrzegladarce()
    {
        QFETCH(QString, rejestracja);
        QFETCH(QString, nazwaWAdresie);
        QTemporaryDir klucze;
        QVERIFY(klucze.isValid());
        QVERIFY(certyfikaty(klucze.path()));
        printingtest::Fixture f;
        resetPublishingState();
        QSqlQuery zmiana(core::ConBaza());
        QVERIFY(zmiana.prepare(QStringLiteral("UPDATE TS_Auta SET Rejestracja = ? WHERE ID = ?")));
        zmiana.addBindValue(rejestracja);
        zmiana.addBindValue(f.auto1);
        QVERIFY(zmiana.exec());
        f.zaladuj();

        // A vehicle with one booking on stage 1, drawn as the run draws it.
        const int k = f.klient(QStringLiteral("Jan"), QStringLiteral("Nowak"), "500100200");
        f.zgloszenie({{"IDP", k}, {"Lp1", 1}});
        auto &ms = mainwindow::mainState();
        for (int e = 1; e <= 4; ++e) {
            ms.TabEtapy[e].wybor =
                printing::wyborEtapu(e, f.auto1, printingtest::kWyjazd, printingtest::kPowrot);
            ms.TabEtapy[e].liczbaPrzystankow = e == 1 ? 1 : 0;
        }
        const QString etykieta = ms.TabAuta.at(0).etykieta;
        const QString nazwa = mainwindow::nazwaStronyTrasy(etykieta);
        QCOMPARE(nazwa, QStringLiteral("(A) ") + rejestracja);
        DaneObrazu d;
        d.podpis = etykieta;
        d.dataWyjazdu = d.dataKolejnosci = printingtest::kWyjazd;
        d.dataPowrotu = printingtest::kPowrot;
        d.idWyjazd = d.idPowrot = f.auto1;
        d.stronyZ = false;
        QDir().mkpath(katalogStron());
        QString blad;
        QVERIFY2(
            utworzObrazGif(d, QDir(katalogStron()).filePath(nazwa + QStringLiteral(".gif")), &blad),
            qPrintable(blad));
        QVERIFY(CreateHTML(nazwa));

        SerwerFtp ftp;
        QVERIFY(ftp.start(QStringLiteral("tls"), klucze.filePath(QStringLiteral("serwer.pem")),
                          klucze.filePath(QStringLiteral("serwer.key"))));
        core::Firma &firma = core::state().DaneFirmy;
        firma.SerwerFTP = ftp.adres();
        firma.UzytkownikFTP = kUzytkownik;
        firma.HasloFTP = kHaslo;
        core::writeSetting(QStringLiteral("Internet"), QStringLiteral("PlikCA"),
                           klucze.filePath(QStringLiteral("ca.pem")));
        // A refused upload says why in the messages the program showed.
        QVERIFY2(SendGif(nazwa + QStringLiteral(".gif")),
                 qPrintable(f.env.host().messageTexts().join(QLatin1Char('\n'))));
        QVERIFY2(SendGif(nazwa + QStringLiteral(".html")),
                 qPrintable(f.env.host().messageTexts().join(QLatin1Char('\n'))));
        QCOMPARE(f.env.host().messageTexts(), QStringList{});

        // The account's folder on the web.
        SerwerFtp www;
        QVERIFY(www.start(QStringLiteral("http")));
        QDir().rmdir(www.folder());
        QVERIFY(QFile::link(ftp.folder(), www.folder()));

        const QString adres = mainwindow::adresStronyTrasy(
            QStringLiteral("http://127.0.0.1:%1/").arg(www.port), etykieta);
        QCOMPARE(adres, QStringLiteral("http://127.0.0.1:%1/%2.html")
                            .arg(QString::number(www.port), nazwaWAdresie));
        const QString wynik = przegladarka(adres);
        const QSize rozmiar =
            rozmiarGif(QDir(ftp.folder()).filePath(nazwa + QStringLiteral(".gif")));
        QCOMPARE(wynik, QStringLiteral("Trasa dla: %1|733x%2|733")
                            .arg(nazwa, QString::number(rozmiar.height())));
        QVERIFY(rozmiar.height() > 100);
        const QString obraz = QStringLiteral("GET /") + nazwaWAdresie + QStringLiteral(".gif");
        QVERIFY2(
            www.polecenia().contains(obraz) ||
                www.polecenia().contains(QString(obraz).replace("(", "%28").replace(")", "%29")),
            qPrintable(www.polecenia().join(QLatin1Char('\n'))));
    }
};

// The browser runs on an X server of its own, so that it really draws.
int main(int argc, char *argv[])
{
    if (argc == 3 && kTrybPrzegladarki == argv[1])
        return przegladarkaProcesu(QString::fromUtf8(argv[2]));
    SerwerX serwer("1280x1024x24");
    if (!serwer.dziala())
        return 2;
    serwerX = &serwer;
    // The test itself draws nothing: without a connection of its own to the X server, a server
    // that goes away (and is replaced for the browser) does not end the test.
    qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    int wynik = 0;
    {
        // Gone before its X server: Qt's offscreen platform may hold a connection to it too.
        QApplication app(argc, argv);
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        StronaWwwTest test;
        QTEST_SET_MAIN_SOURCE_PATH
        wynik = QTest::qExec(&test, argc, argv);
    }
    return wynik;
}

#include "tst_stronawww.moc"
