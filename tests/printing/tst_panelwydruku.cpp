#include "../routes/KolejnoscTestSupport.h"

#include "CupsTest.h"
#include "core/Komunikat.h"
#include "mainwindow/Kontrolki.h"
#include "printing/PanelWydruku.h"
#include "printing/PodgladWydruku.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

using namespace mainwindow;
using namespace printing;

namespace
{
const core::MessageResult TAK{true, false};
const core::MessageResult NIE{false, false};

QString pytanie(const QString &pojazd)
{
    return QStringLiteral("Wydruk dla: ") + pojazd +
           QStringLiteral(" wkonany.\r\rNaciśnij TAK aby kontynuować drukowanie.\rNaciśnij NIE "
                          "aby przerwać drukowanie.");
}
} // namespace

// The print panel of the stop-order tab over three vehicles ("(A) KR 1", "(B) KR 2", "WX 3"),
// each with one stop on stage 1 of the departure date; the second vehicle is selected.
class PanelWydrukuTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<KolejnoscFixture> f;
    QList<int> m_etykiety; // the vehicles whose labels were "printed"

    PanelWydruku &panel() { return *PanelWydruku::z(*f->t); }
    QStringList pytania() const
    {
        QStringList out;
        for (const auto &m : f->env.host().messages)
            if (m.icon == 128)
                out << m.text;
        return out;
    }
    QStringList komunikaty() const
    {
        QStringList out;
        for (const auto &m : f->env.host().messages)
            if (m.icon != 128)
                out << m.text;
        return out;
    }
    void sprawdzWybor()
    {
        QCOMPARE(mainState().WierszAuta, 3);
        QCOMPARE(routes::T3(*f->t)->XPText9->text(), QStringLiteral("(B) KR 2"));
        QCOMPARE(routes::routesState().IDAutaWyjazd, f->kr2);
        QCOMPARE(routes::routesState().IDAutaPowrot, f->kr2);
    }

private Q_SLOTS:
    void init()
    {
        drukEtykiet() = {};
        m_etykiety.clear();
        f = std::make_unique<KolejnoscFixture>();
        QVERIFY(f->otworzKolejnosc());
        QVERIFY(PanelWydruku::z(*f->t));
        const int k = PlanFixture::klient("Nowak", "Jan");
        for (int a : {f->kr1, f->kr2, f->wx3})
            f->stop(k, f->D, 0, 1, a, 1);
        f->wyjazd(f->dD);
        f->data(f->dD);
        auto &tab = mainState().TabAuta;
        for (Pojazd &p : tab) {
            p.osoby = {};
            p.jednostki = {};
            p.drukuj = {1, 1, 1, 1};
        }
        tab[0].osoby[0] = 1;
        tab[2].jednostki[2] = 1; // return only
        f->p().WypGrid7();
        f->wybierzPojazd(2);
        mainState().DrukarkaDomyslna1 = QStringLiteral("Omega");
        f->env.host().messages.clear();
        const auto etykieta = [this] {
            m_etykiety << routes::routesState().IDAutaWyjazd;
            mainState().Wydrukowano = true;
            return true;
        };
        drukEtykiet().DrukujBagaz = etykieta;
        drukEtykiet().DrukujPaczka = etykieta;
    }
    void cleanup()
    {
        f.reset();
        drukEtykiet() = {};
    }

    // The options shown and the preview icon's row for each document.
    void dokumenty_data()
    {
        QTest::addColumn<int>("dokument");
        QTest::addColumn<bool>("c1");
        QTest::addColumn<bool>("c2");
        QTest::addColumn<bool>("c3");
        QTest::addColumn<double>("top");
        QTest::newRow("passenger list") << 1 << true << true << true << 1080.0;
        QTest::newRow("luggage labels") << 2 << true << false << false << 1410.0;
        QTest::newRow("parcel labels") << 3 << false << false << false << 1740.0;
    }
    void dokumenty()
    {
        QFETCH(int, dokument);
        QFETCH(bool, c1);
        QFETCH(bool, c2);
        QFETCH(bool, c3);
        QFETCH(double, top);
        routes::KolejnoscTab &t3 = *routes::T3(*f->t);
        QRadioButton *opcje[] = {t3.XPOption1, t3.XPOption2, t3.XPOption3};
        opcje[dokument % 3]->setChecked(true); // from another document
        panel().XPCheck2->setChecked(true);
        opcje[dokument - 1]->setChecked(true);
        QCOMPARE(panel().dokument(), dokument);
        QCOMPARE(!panel().XPCheck1->isHidden(), c1);
        QCOMPARE(!panel().XPCheck2->isHidden(), c2);
        QCOMPARE(!panel().XPCheck3->isHidden(), c3);
        QCOMPARE(geometriaTwips(panel().Image24).top(), top);
        // Hidden options keep their ticks; the grid shows one switch column for labels.
        QVERIFY(panel().XPCheck1->isChecked() && panel().XPCheck2->isChecked());
        sprawdzWybor();
    }

    // The check boxes show their whole captions.
    void podpisy()
    {
        for (QCheckBox *c : {panel().XPCheck1, panel().XPCheck2, panel().XPCheck3})
            QVERIFY2(c->sizeHint().width() <= c->width(), qPrintable(c->text()));
    }

    // The passenger-list run: loaded vehicles only (the return-only one too), a question after
    // each printed vehicle, NIE ends the run; one job a vehicle; the selection comes back.
    void przebiegList_data()
    {
        QTest::addColumn<bool>("dalej");
        QTest::addColumn<int>("zadania");
        QTest::newRow("TAK, then NIE after the last") << true << 2;
        QTest::newRow("NIE after the first") << false << 1;
    }
    void przebiegList()
    {
        QFETCH(bool, dalej);
        QFETCH(int, zadania);
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        f->env.host().messageAnswers.enqueue(dalej ? TAK : NIE);
        f->env.host().messageAnswers.enqueue(NIE);
        const int przed = cupstest::ostatnieZadanie();
        QTest::mouseClick(panel().XPButton12, Qt::LeftButton);
        const auto wyslane = cupstest::zadaniaPo(przed);
        QCOMPARE(wyslane.size(), zadania);
        for (const auto &z : wyslane)
            QCOMPARE(z.kolejka, QStringLiteral("Omega"));
        QStringList oczekiwane{pytanie(QStringLiteral("(A) KR 1"))};
        if (dalej)
            oczekiwane << pytanie(QStringLiteral("WX 3"));
        QCOMPARE(pytania(), oczekiwane);
        QCOMPARE(komunikaty(), QStringList{"Drukowanie LIST PRZEWOZOWYCH zakończone."});
        QCOMPARE(f->env.host().messages.last().icon, 64);
        sprawdzWybor();
    }

    // Five loaded vehicles: a question after each, NIE after the second leaves the other three
    // unprinted; two jobs on the list printer, each with its vehicle's list.
    void piecPojazdow()
    {
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        f.reset(); // the fixture of init() goes first: one environment at a time
        f = std::make_unique<KolejnoscFixture>();
        QVERIFY(f->env.openMainDatabase());
        const int wy4 = MainWindowFixture::dodajAuto(QStringLiteral("WY 4"), QVariant(), 20, 20);
        const int wz5 = MainWindowFixture::dodajAuto(QStringLiteral("WZ 5"), QVariant(), 20, 20);
        QVERIFY(f->oknoZPojazdami());
        QVERIFY(MainWindowFixture::wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET DniPo=7")));
        QVERIFY(mainwindow::wczytajUstawienia());
        f->t->SSTab1->setCurrentIndex(2);
        const int k = PlanFixture::klient("Nowak", "Jan");
        for (int a : {f->kr1, f->kr2, f->wx3, wy4, wz5})
            f->stop(k, f->D, 0, 1, a, 1);
        f->wyjazd(f->dD);
        f->data(f->dD);
        auto &tab = mainState().TabAuta;
        QCOMPARE(tab.size(), 5);
        for (Pojazd &p : tab) {
            p.osoby = {1, 0, 0, 0};
            p.jednostki = {};
            p.drukuj = {1, 1, 1, 1};
        }
        f->p().WypGrid7();
        f->wybierzPojazd(2);
        mainState().DrukarkaDomyslna1 = QStringLiteral("Omega");
        f->env.host().messages.clear();
        f->env.host().messageAnswers.enqueue(TAK);
        f->env.host().messageAnswers.enqueue(NIE);
        const int przed = cupstest::ostatnieZadanie();
        panel().XPButton12_Click();
        const auto wyslane = cupstest::zadaniaPo(przed);
        QCOMPARE(wyslane.size(), 2);
        const QStringList pojazdy{"(A) KR 1", "(B) KR 2"};
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(wyslane.at(i).kolejka, QStringLiteral("Omega"));
            const auto linie = cupstest::linie(wyslane.at(i).plik, 1);
            QVERIFY(std::any_of(linie.cbegin(), linie.cend(), [&](const cupstest::Slowo &l) {
                return l.tekst.startsWith(pojazdy.at(i));
            }));
        }
        QCOMPARE(pytania(), (QStringList{pytanie("(A) KR 1"), pytanie("(B) KR 2")}));
        QCOMPARE(komunikaty(), QStringList{"Drukowanie LIST PRZEWOZOWYCH zakończone."});
        sprawdzWybor();
    }

    // Labels: only loaded vehicles with their label switch on; the question comes whenever the
    // option is ticked, shown or not; without the option no question.
    void przebiegEtykiet_data()
    {
        QTest::addColumn<int>("dokument");
        QTest::addColumn<bool>("pytaj");
        QTest::addColumn<QString>("koniec");
        QTest::newRow("luggage") << 2 << true << "Drukowanie NAKLEJEK na BAGAŻ zakończone.";
        QTest::newRow("parcels, hidden option") << 3 << true
                                                << "Drukowanie NAKLEJEK na PACZKI zakończone.";
        QTest::newRow("parcels, no question") << 3 << false
                                              << "Drukowanie NAKLEJEK na PACZKI zakończone.";
    }
    void przebiegEtykiet()
    {
        QFETCH(int, dokument);
        QFETCH(bool, pytaj);
        QFETCH(QString, koniec);
        (dokument == 2 ? routes::T3(*f->t)->XPOption2 : routes::T3(*f->t)->XPOption3)->setChecked(true);
        panel().XPCheck1->setChecked(pytaj);
        auto &tab = mainState().TabAuta;
        tab[0].drukuj[0] = 1;
        tab[1].drukuj[0] = 1; // no load: never printed
        tab[2].drukuj[0] = 0; // loaded, switch off: skipped without a question
        f->env.host().messageAnswers.enqueue(TAK);
        panel().XPButton12_Click();
        QCOMPARE(m_etykiety, QList<int>{f->kr1});
        QCOMPARE(pytania(), pytaj ? QStringList{pytanie("(A) KR 1")} : QStringList{});
        QCOMPARE(komunikaty(), QStringList{koniec});
        sprawdzWybor();
    }

    // A run that would print nothing says why and what to tick, instead of reporting a print:
    // no switch of the document on (the labels' "D" off though the list switches are on), the
    // list's switches on only for stages that carry nothing (the loads are on stages 1 and 3),
    // or no vehicle with a load at all. Nothing is printed, no question, the selection stays.
    void nicDoDruku_data()
    {
        QTest::addColumn<int>("dokument");
        QTest::addColumn<bool>("ladunek");
        QTest::addColumn<QString>("przelaczniki"); // of every vehicle, columns 12 to 15
        QTest::addColumn<QString>("tekst");
        const QString zaznacz = QStringLiteral("\rZaznacz w tabeli pojazdów przełącznik ");
        const QString nicListy =
            QStringLiteral("Nie zaznaczono do drukowania żadnej listy przewozowej.") + zaznacz +
            QStringLiteral("S1, S2, S3 lub S4 przy pojeździe z ładunkiem.");
        QTest::newRow("passenger list, nothing ticked") << 1 << true << "0000" << nicListy;
        QTest::newRow("passenger list, only stages without a load ticked")
            << 1 << true << "0101" << nicListy;
        QTest::newRow("luggage labels, only list switches ticked")
            << 2 << true << "0111"
            << QStringLiteral("Nie zaznaczono do drukowania żadnego pojazdu do naklejek na "
                              "bagaże.") +
                   zaznacz + QStringLiteral("D przy pojeździe z ładunkiem.");
        QTest::newRow("parcel labels, no load") << 3 << false << "1111"
                                                << "Brak danych do drukowania - Przerywam!";
        QTest::newRow("passenger list, no load") << 1 << false << "1111"
                                                 << "Brak danych do drukowania - Przerywam!";
    }
    void nicDoDruku()
    {
        QFETCH(int, dokument);
        QFETCH(bool, ladunek);
        QFETCH(QString, przelaczniki);
        QFETCH(QString, tekst);
        routes::KolejnoscTab &t3 = *routes::T3(*f->t);
        (dokument == 1 ? t3.XPOption1 : dokument == 2 ? t3.XPOption2 : t3.XPOption3)
            ->setChecked(true);
        for (Pojazd &p : mainState().TabAuta) {
            for (int k = 0; k < 4; ++k)
                p.drukuj[k] = przelaczniki.at(k) == QLatin1Char('1') ? 1 : 0;
            if (!ladunek) {
                p.osoby = {};
                p.jednostki = {};
            }
        }
        f->env.host().messages.clear();
        panel().XPButton12_Click();
        QCOMPARE(m_etykiety, QList<int>{});
        QCOMPARE(pytania(), QStringList{});
        QCOMPARE(komunikaty(), QStringList{tekst});
        QCOMPARE(f->env.host().messages.first().icon, 48);
        sprawdzWybor();
    }

    // A document that cannot be printed stops the run: no further vehicle, no question and no
    // end message; the selection comes back.
    void bladPrzerywa()
    {
        routes::T3(*f->t)->XPOption3->setChecked(true);
        mainState().TabAuta[2].osoby[0] = 1;
        drukEtykiet().DrukujPaczka = [this] {
            m_etykiety << routes::routesState().IDAutaWyjazd;
            mainState().Wydrukowano = true;
            core::Komunikat(QStringLiteral("Drukarka Omega: brak papieru"), 2, 16);
            return false;
        };
        panel().XPButton12_Click();
        QCOMPARE(m_etykiety, QList<int>{f->kr1});
        QCOMPARE(komunikaty(), QStringList{"Drukarka Omega: brak papieru"});
        sprawdzWybor();
    }

    // The preview icon: the passenger list of a vehicle with stops, "Brak danych..." without.
    void podglad()
    {
        QString etykieta;
        f->env.host().dialogScripts.enqueue([&](QDialog &d) {
            etykieta = static_cast<PodgladWydruku &>(d).Label1->text();
            QCOMPARE(mainState().TabEtapy[1].dataWydruku, f->D);
        });
        panel().Image24_Click();
        QCOMPARE(f->env.host().dialogRequests, QStringList{"DrukWyjazd"});
        QCOMPARE(etykieta, QStringLiteral("1/1"));
        QVERIFY(f->env.host().messages.isEmpty());
        QCOMPARE(core::state().SkalaWydruku, 1.0);
        // Luggage labels need a pick-up list; parcel labels any list.
        routes::T3(*f->t)->XPOption2->setChecked(true);
        int bagaz = 0;
        drukEtykiet().DrukBagaz = [&](OknoGlowne &) { ++bagaz; };
        panel().Image24_Click();
        QCOMPARE(bagaz, 1);
        // A vehicle without stops.
        for (QRadioButton *o : {routes::T3(*f->t)->XPOption1, routes::T3(*f->t)->XPOption2, routes::T3(*f->t)->XPOption3}) {
            o->setChecked(true);
            routes::routesState().IDAutaWyjazd = routes::routesState().IDAutaPowrot = 0;
            f->ls().GridKolej();
            f->env.host().messages.clear();
            panel().Image24_Click();
            QCOMPARE(f->env.host().messageTexts(),
                     QStringList{"Brak danych do drukowania - Przerywam!"});
        }
        QCOMPARE(bagaz, 1);
        QCOMPARE(f->env.host().dialogRequests.size(), 1);
    }
};

QTEST_MAIN(PanelWydrukuTest)
#include "tst_panelwydruku.moc"
