// The publishing run behind "&Publikuj" on the print panel, over five vehicles of the day
// ("(A) KR 1", "(B) KR 2", "WX 3", "WY 4", "WZ 5"), uploading to a real FTPS server (pyftpdlib
// on 127.0.0.1 with a throwaway certificate trusted through Internet/PlikCA).

#include "../routes/KolejnoscTestSupport.h"
#include "PublikowanieTestSupport.h"

#include "core/Settings.h"
#include "printing/PanelWydruku.h"
#include "publishing/Publikowanie.h"
#include "publishing/PublishingState.h"
#include "publishing/StronaTrasy.h"

#include <QProgressBar>

using namespace publishing;
using namespace publikowanietest;
using mainwindow::mainState;

namespace
{
const QString kKoniec = QStringLiteral("Publikowanie zakończone.");
const QString kNiepowodzenie = QStringLiteral("Publikowanie zakończone niepowodzeniem!");
const QString kNicZaznaczone =
    QStringLiteral("Nie zaznaczono żadnego pojazdu do publikowania.\rZaznacz w tabeli pojazdów "
                   "przełącznik S1, S2, S3 lub S4 przy pojeździe, którego listę chcesz "
                   "opublikować.");
const QString kBrakPojazdow =
    QStringLiteral("Brak pojazdów do publikowania - nic nie opublikowano.");
const QString kBezDaty = QStringLiteral("Nie wskazano daty wyjazdu - nic nie opublikowano.\r"
                                        "Wskaż datę wyjazdu i naciśnij Publikuj ponownie.");
} // namespace

class PublikowanieTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_certyfikaty;
    std::unique_ptr<KolejnoscFixture> f;
    std::unique_ptr<SerwerFtp> s;
    int wy4 = 0, wz5 = 0;

    QPushButton *publikuj() { return printing::PanelWydruku::z(*f->t)->XPButton8; }
    QString lokalny(const QString &nazwa) const { return QDir(katalogStron()).filePath(nazwa); }
    QStringList lokalne() const { return QDir(katalogStron()).entryList(QDir::Files, QDir::Name); }
    bool serwer(const QStringList &odmowy = {})
    {
        s = std::make_unique<SerwerFtp>();
        if (!s->start(QStringLiteral("tls"), m_certyfikaty.filePath(QStringLiteral("serwer.pem")),
                      m_certyfikaty.filePath(QStringLiteral("serwer.key")), odmowy))
            return false;
        core::Firma &firma = core::state().DaneFirmy;
        firma.SerwerFTP = s->adres();
        firma.UzytkownikFTP = kUzytkownik;
        firma.HasloFTP = kHaslo;
        firma.KatalogSerweraFTP.clear();
        core::writeSetting(QStringLiteral("Internet"), QStringLiteral("PlikCA"),
                           m_certyfikaty.filePath(QStringLiteral("ca.pem")));
        return true;
    }
    // Every vehicle with a load and its marks on, unless a test says otherwise.
    void ladunki()
    {
        for (mainwindow::Pojazd &p : mainState().TabAuta) {
            p.osoby = {1, 0, 0, 0};
            p.jednostki = {};
            p.drukuj = {1, 0, 0, 0};
        }
    }
    void sprawdzWybor()
    {
        QCOMPARE(mainState().WierszAuta, 3);
        QCOMPARE(routes::T3(*f->t)->XPText9->text(), QStringLiteral("(B) KR 2"));
        QCOMPARE(routes::routesState().IDAutaWyjazd, f->kr2);
        QCOMPARE(routes::routesState().IDAutaPowrot, f->kr2);
        QVERIFY(f->t->isEnabled());
        QVERIFY(Publikowanie::z(*f->t)->ProgBarXP1->isHidden());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_certyfikaty.isValid());
        QVERIFY(certyfikaty(m_certyfikaty.path()));
    }

    void init()
    {
        resetPublishingState();
        f = std::make_unique<KolejnoscFixture>();
        QVERIFY(f->env.openMainDatabase());
        wy4 = KolejnoscFixture::dodajAuto(QStringLiteral("WY 4"), QVariant(), 20, 20);
        wz5 = KolejnoscFixture::dodajAuto(QStringLiteral("WZ 5"), QVariant(), 20, 20);
        QVERIFY(f->oknoZPojazdami());
        QVERIFY(KolejnoscFixture::wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET DniPo=7")));
        QVERIFY(mainwindow::wczytajUstawienia());
        f->t->SSTab1->setCurrentIndex(2);
        QVERIFY(Publikowanie::z(*f->t));
        const int k = PlanFixture::klient("Nowak", "Jan");
        // "WX 3" and "WZ 5" have no stops.
        for (int a : {f->kr1, f->kr2, wy4})
            f->stop(k, f->D, 0, 1, a, 1);
        f->wyjazd(f->dD);
        f->data(f->dD);
        QCOMPARE(mainState().TabAuta.size(), 5);
        ladunki();
        f->p().WypGrid7();
        f->wybierzPojazd(2);
        f->env.host().messages.clear();
    }
    void cleanup()
    {
        f.reset();
        s.reset();
        resetPublishingState();
    }

    // A run that publishes nothing never says it finished: without vehicles in the table it
    // says there was none; without a date chosen on the tab (the vehicles then carry nothing
    // and every page would read "no departures") it refuses. Nothing is drawn or sent.
    void nicDoPublikacji_data()
    {
        QTest::addColumn<bool>("pojazdy");
        QTest::addColumn<bool>("data");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("no vehicles") << false << true << kBrakPojazdow;
        QTest::newRow("no date") << true << false << kBezDaty;
        QTest::newRow("no date, no vehicles") << false << false << kBezDaty;
    }
    void nicDoPublikacji()
    {
        QFETCH(bool, pojazdy);
        QFETCH(bool, data);
        QFETCH(QString, tekst);
        QVERIFY(serwer());
        if (!pojazdy)
            mainState().TabAuta.clear();
        if (!data) {
            routes::T3(*f->t)->XPText7->clear();
            planning::T2(*f->t)->XPText2->clear();
            for (mainwindow::Pojazd &p : mainState().TabAuta) {
                p.osoby = {};
                p.jednostki = {};
                p.drukuj = {};
            }
        }
        publikuj()->click();
        QCOMPARE(f->env.host().messageTexts(), QStringList{tekst});
        QCOMPARE(f->env.host().messages.first().icon, 48);
        QCOMPARE(s->polecenia(), QStringList{});
        QCOMPARE(lokalne(), QStringList{});
        QVERIFY(f->t->isEnabled());
    }

    // Every vehicle loaded and none ticked: the run would skip them all, so it says so and
    // names the switches instead of reporting a publishing; nothing is drawn or sent.
    void nicZaznaczone()
    {
        QVERIFY(serwer());
        for (mainwindow::Pojazd &p : mainState().TabAuta)
            p.drukuj = {};
        publikuj()->click();
        QCOMPARE(f->env.host().messageTexts(), QStringList{kNicZaznaczone});
        QCOMPARE(f->env.host().messages.first().icon, 48);
        QCOMPARE(s->polecenia(), QStringList{});
        QCOMPARE(lokalne(), QStringList{});
        sprawdzWybor();
    }

    // No usable server in the settings: one message naming the setting, before anything is
    // drawn or sent; no English text of the transfer library, no second box.
    void bezSerwera_data()
    {
        QTest::addColumn<QString>("serwer");
        QTest::addColumn<QString>("tekst");
        const QString gdzie = QStringLiteral("ustawienie SerwerFTP w sekcji Firma ustawień "
                                             "programu (np. ftp://serwer.pl/strony).");
        QTest::newRow("empty") << QString()
                               << QStringLiteral("Nie ustawiono serwera FTP do publikowania.\r"
                                                 "Uzupełnij ") +
                                      gdzie;
        QTest::newRow("blanks") << QStringLiteral("  ")
                                << QStringLiteral("Nie ustawiono serwera FTP do publikowania.\r"
                                                  "Uzupełnij ") +
                                       gdzie;
        QTest::newRow("not ftp") << QStringLiteral("http://strony.pl")
                                 << QStringLiteral("Adres serwera FTP „http://strony.pl” nie jest "
                                                   "adresem FTP.\rPopraw ") +
                                        gdzie;
    }
    void bezSerwera()
    {
        QFETCH(QString, serwer);
        QFETCH(QString, tekst);
        core::state().DaneFirmy = {};
        core::state().DaneFirmy.SerwerFTP = serwer;
        publikuj()->click();
        QCOMPARE(f->env.host().messageTexts(), QStringList{tekst});
        QCOMPARE(lokalne(), QStringList{});
        QVERIFY(!publishingState().BladPublikowania);
        sprawdzWybor();
    }

    // The vehicles' grid hidden: the button does nothing at all.
    void ukrytaLista()
    {
        QVERIFY(serwer());
        f->g7()->hide();
        publikuj()->click();
        QCOMPARE(f->env.host().messageTexts(), QStringList{});
        QCOMPARE(s->polecenia(), QStringList{});
    }

    // Which vehicles are published: with a load only when marked; without any load always,
    // with its "no departures" picture. Page names come from the label, not the driver's.
    void ktorePojazdy()
    {
        QVERIFY(serwer());
        auto &tab = mainState().TabAuta;
        tab[0].etykietaDnia = QStringLiteral("(A) KR 1 - Jan Kowalski");
        tab[1].drukuj = {}; // loaded, no mark: skipped
        tab[2].osoby = {};  // no load, no mark: published
        tab[2].drukuj = {};
        tab[3].osoby = {}; // no load, marked
        tab[4].osoby = {}; // a return load in the table only, a return mark
        tab[4].jednostki = {0, 0, 2, 0};
        tab[4].drukuj = {0, 0, 0, 1};
        publikuj()->click();

        QCOMPARE(f->env.host().messageTexts(), QStringList{kKoniec});
        const QStringList oczekiwane{"(A) KR 1.gif", "(A) KR 1.html", "WX 3.gif", "WX 3.html",
                                     "WY 4.gif",     "WY 4.html",     "WZ 5.gif", "WZ 5.html"};
        QCOMPARE(s->pliki(), oczekiwane);
        QCOMPARE(lokalne(), oczekiwane);
        for (const QString &p : oczekiwane)
            QCOMPARE(czytaj(QDir(s->folder()).filePath(p)), czytaj(lokalny(p)));
        QCOMPARE(czytaj(lokalny("WX 3.html")), tekstStrony(QStringLiteral("WX 3")));
        QCOMPARE(rozmiarGif(lokalny("WX 3.gif")), QSize(733, 100));
        QCOMPARE(rozmiarGif(lokalny("WZ 5.gif")), QSize(733, 100));
        const QSize kr1 = rozmiarGif(lokalny("(A) KR 1.gif"));
        QCOMPARE(kr1.width(), 733);
        QVERIFY(kr1.height() > 100);
        QVERIFY(!publishingState().BladPublikowania);
        sprawdzWybor();
    }

    // A load on any one stage counts, persons or parcels: loaded and unmarked, no vehicle is
    // published and nothing is drawn or sent.
    void ladunekKazdegoEtapu_data()
    {
        QTest::addColumn<int>("etap");
        QTest::addColumn<bool>("osoby");
        for (int e = 1; e <= 4; ++e)
            for (bool o : {true, false})
                QTest::addRow("stage %d, %s", e, o ? "persons" : "parcels") << e << o;
    }
    void ladunekKazdegoEtapu()
    {
        QFETCH(int, etap);
        QFETCH(bool, osoby);
        for (mainwindow::Pojazd &p : mainState().TabAuta) {
            p.osoby = {};
            p.jednostki = {};
            p.drukuj = {};
            (osoby ? p.osoby : p.jednostki)[etap - 1] = 2;
        }
        // Every vehicle has a load and none is ticked: none is published. A stage whose load
        // went uncounted would leave an empty vehicle, whose page is always published.
        publikuj()->click();
        QCOMPARE(f->env.host().messageTexts(), QStringList{kNicZaznaczone});
        QCOMPARE(lokalne(), QStringList{});
    }

    // The server refuses the third picture: vehicles 1 and 2 complete, no page for 3, 4 and 5
    // untouched; the window stays disabled while the messages of the upload show.
    void odmowaTrzeciego()
    {
        QVERIFY(serwer({QStringLiteral("WX 3.gif")}));
        QList<bool> wlaczone;
        f->env.host().onMessage = [&](const core::MessageRequest &) {
            wlaczone << f->t->isEnabled();
        };
        publikuj()->click();
        f->env.host().onMessage = nullptr;

        const auto &m = f->env.host().messages;
        QCOMPARE(m.size(), 3);
        QVERIFY2(m.at(0).text.startsWith(QStringLiteral("Błąd    550\r\n    ")),
                 qPrintable(m.at(0).text));
        QVERIFY(
            m.at(1).text.startsWith(QStringLiteral("Błąd podczas publikowania!\rNumer błędu: ")));
        QCOMPARE(m.at(2).text, kNiepowodzenie);
        QCOMPARE(m.at(2).icon, 16);
        QCOMPARE(wlaczone, (QList<bool>{false, false, true}));
        QCOMPARE(s->pliki(),
                 (QStringList{"(A) KR 1.gif", "(A) KR 1.html", "(B) KR 2.gif", "(B) KR 2.html"}));
        QCOMPARE(lokalne(), (QStringList{"(A) KR 1.gif", "(A) KR 1.html", "(B) KR 2.gif",
                                         "(B) KR 2.html", "WX 3.gif"}));
        QCOMPARE(s->polecenia(QStringLiteral("STOR")).size(), 5);
        QVERIFY(publishingState().BladPublikowania);
        sprawdzWybor();
    }

    // A picture that cannot be written ends the run before anything of that vehicle is sent.
    void bladObrazu()
    {
        QVERIFY(serwer());
        QVERIFY(QDir().mkpath(lokalny(QStringLiteral("(B) KR 2.gif"))));
        publikuj()->click();
        QCOMPARE(f->env.host().messageTexts(),
                 (QStringList{QStringLiteral("Błąd tworzenia strony internetowej dla: (B) KR 2"),
                              kNiepowodzenie}));
        QCOMPARE(s->pliki(), (QStringList{"(A) KR 1.gif", "(A) KR 1.html"}));
        QCOMPARE(lokalne(), (QStringList{"(A) KR 1.gif", "(A) KR 1.html"}));
        sprawdzWybor();
    }
};

QTEST_MAIN(PublikowanieTest)
#include "tst_publikowanie.moc"
