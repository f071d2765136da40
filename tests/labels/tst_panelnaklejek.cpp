#include "../routes/KolejnoscTestSupport.h"

#include "CupsTest.h"
#include "NaklejkiTestSupport.h"
#include "labels/Naklejki.h"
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
} // namespace

// The labels through the print panel of the stop-order tab, with the real label routines:
// "(A) KR 1" carries parcels and passengers out and back, "(B) KR 2" two passengers out,
// "WX 3" nothing. KR 1 is selected with the second stop of its stage-1 and stage-3 lists.
class PanelNaklejekTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<KolejnoscFixture> f;

    PanelWydruku &panel() { return *PanelWydruku::z(*f->t); }
    int parcel(int klient, const QString &data, int tempKraj, int lp, int ilosc)
    {
        return PlanFixture::zgl({{"IDP", klient}, {"Data", data}, {"TempKraj", tempKraj},
                                 {"Co", "P"}, {"Ilosc", ilosc}, {"A1", f->kr1}, {"Lp1", lp},
                                 {"Nazwisko", "Müller"}});
    }
    // The questions (pytania true) or the other messages shown.
    QStringList teksty(bool pytania) const
    {
        QStringList out;
        for (const auto &m : f->env.host().messages)
            if ((m.icon >= 128) == pytania)
                out << m.text.section(QLatin1Char('\r'), 0, 0);
        return out;
    }
    // The current rows of the stage-1 and stage-3 grids, and the vehicle chosen.
    void sprawdzWybor()
    {
        QCOMPARE(mainState().WierszAuta, 2);
        QCOMPARE(routes::T3(*f->t)->XPText9->text(), QStringLiteral("(A) KR 1"));
        QCOMPARE(routes::routesState().IDAutaWyjazd, f->kr1);
        QCOMPARE(routes::T3(*f->t)->Grid8->currentRow(), 1);
        QCOMPARE(routes::T3(*f->t)->Grid15->currentRow(), 1);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<KolejnoscFixture>();
        QVERIFY(f->otworzKolejnosc());
        QVERIFY(drukEtykiet().DrukujPaczka && drukEtykiet().DrukBagaz);
        const int jan = PlanFixture::klient("Kowalski", "Jan");
        const int anna = PlanFixture::klient("Nowak", "Anna");
        parcel(jan, f->D, 0, 1, 2);
        f->stop(anna, f->D, 0, 1, f->kr1, 2);
        parcel(anna, f->D, 0, 3, 1);
        f->stop(jan, f->R, 1, 1, f->kr1, 1);
        parcel(jan, f->R, 1, 2, 3);
        f->stop(jan, f->D, 0, 1, f->kr2, 1);
        f->stop(anna, f->D, 0, 1, f->kr2, 2);
        f->wyjazd(f->dD);
        f->data(f->dD);
        // The loads of the day as the tab counted them; every document switched on.
        for (Pojazd &p : mainState().TabAuta)
            p.drukuj = {1, 1, 1, 1};
        QCOMPARE(mainState().TabAuta.at(2).osoby, (std::array<int, 4>{}));
        f->wybierzPojazd(1);
        QCOMPARE(f->ls().przystanki(1).size(), 3);
        QCOMPARE(f->ls().przystanki(3).size(), 2);
        for (int e : {1, 3}) {
            f->ls().lista(e)->setCurrentCell(1, 1);
            f->ls().Grid_Click(e);
        }
        auto &ms = mainState();
        ms.DrukarkaDomyslna1 = QStringLiteral("biuro");
        ms.DrukarkaDomyslna2 = QStringLiteral("Omega");
        ms.DrukarkaDomyslna3 = QStringLiteral("Alfa");
        f->env.host().messages.clear();
        sprawdzWybor();
    }
    void cleanup() { f.reset(); }

    // Parcel labels: KR 1's six labels in one job on the parcel queue, the question after it
    // alone; KR 2 prints none and is not asked about; the stop lists keep their rows.
    void przebiegPaczek()
    {
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        routes::T3(*f->t)->XPOption3->setChecked(true);
        f->env.host().messageAnswers.enqueue(TAK);
        const int przed = cupstest::ostatnieZadanie();
        QTest::mouseClick(panel().XPButton12, Qt::LeftButton);
        const auto zadania = cupstest::zadaniaPo(przed);
        QCOMPARE(zadania.size(), 1);
        QCOMPARE(zadania.first().kolejka, QStringLiteral("Alfa"));
        const QString pdf = zadania.first().plik;
        QCOMPARE(cupstest::liczbaStron(pdf), 2);
        QCOMPARE(teksty(true), QStringList{"Wydruk dla: (A) KR 1 wkonany."});
        QCOMPARE(teksty(false), QStringList{"Drukowanie NAKLEJEK na PACZKI zakończone."});
        const QPointF m = naklejkitest::margines(QStringLiteral("Alfa"), QPageLayout::Landscape);
        const double x = m.x() + 50, y = m.y() + 50;
        const auto s1 = naklejkitest::ciagi(pdf, 1, 6);
        QCOMPARE(naklejkitest::tekstW(s1, x + 5, y + 5), QStringLiteral("Kowalski Jan"));
        QCOMPARE(naklejkitest::tekstW(s1, x + 357.5, y + 5, 2), QStringLiteral("(A) KR 1"));
        QCOMPARE(naklejkitest::tekstW(s1, x + 5, y + 170), QStringLiteral("Müller"));
        QCOMPARE(naklejkitest::tekstW(s1, x + 5, y + 250 + 5), QStringLiteral("Nowak Anna"));
        QCOMPARE(naklejkitest::tekstW(s1, x + 362.5 + 357.5, y + 250 + 230, 2),
                 QStringLiteral("Powrót"));
        const auto s2 = naklejkitest::ciagi(pdf, 2, 6);
        QCOMPARE(naklejkitest::tekstW(s2, x + 362.5 + 357.5, y + 230, 2), QStringLiteral("Powrót"));
        QCOMPARE(naklejkitest::tekstW(s2, x + 5, y + 250 + 5), QString());
        sprawdzWybor();
    }

    // Luggage labels: a job for each vehicle with passengers on the luggage queue, a question
    // after each; NIE ends the run.
    void przebiegBagazy()
    {
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        routes::T3(*f->t)->XPOption2->setChecked(true);
        f->env.host().messageAnswers.enqueue(TAK);
        f->env.host().messageAnswers.enqueue(NIE);
        const int przed = cupstest::ostatnieZadanie();
        panel().XPButton12_Click();
        const auto zadania = cupstest::zadaniaPo(przed);
        QCOMPARE(zadania.size(), 2);
        for (const auto &z : zadania) {
            QCOMPARE(z.kolejka, QStringLiteral("Omega"));
            QCOMPARE(cupstest::liczbaStron(z.plik), 1);
        }
        // From the paper's corner, each label on its cell.
        const auto s = naklejkitest::ciagi(zadania.first().plik, 1, 4);
        const auto komorka = [](int k) { return QRectF(198.45 * k, 0, 198.45, 120.25); };
        QCOMPARE(naklejkitest::wKomorce(s, komorka(0)).value(0), QStringLiteral("Nowak Anna"));
        QCOMPARE(naklejkitest::wKomorce(s, komorka(1)).value(0), QStringLiteral("Kowalski Jan"));
        QCOMPARE(naklejkitest::wKomorce(s, komorka(1)).constLast(), QStringLiteral("POWRÓT"));
        QCOMPARE(teksty(true),
                 (QStringList{"Wydruk dla: (A) KR 1 wkonany.", "Wydruk dla: (B) KR 2 wkonany."}));
        QCOMPARE(teksty(false), QStringList{"Drukowanie NAKLEJEK na BAGAŻ zakończone."});
        sprawdzWybor();
    }

    // A label run over vehicles that carry nothing the labels are made of sends no job and does
    // not say it finished: it says that no label was printed and why. Parcel labels of a
    // vehicle with passengers only ("(B) KR 2"), luggage labels of a vehicle with parcels only
    // ("WX 3", given one parcel here).
    void nicNieWydrukowano_data()
    {
        QTest::addColumn<int>("dokument");
        QTest::addColumn<int>("pojazd"); // the only vehicle whose label switch is on
        QTest::addColumn<QString>("tekst");
        QTest::newRow("parcel labels, passengers only")
            << 3 << 2
            << QStringLiteral("Nie wydrukowano żadnej naklejki na paczki: zaznaczone pojazdy "
                              "nie wiozą paczek.");
        QTest::newRow("luggage labels, parcels only")
            << 2 << 3
            << QStringLiteral("Nie wydrukowano żadnej naklejki na bagaże: zaznaczone pojazdy "
                              "nie zabierają pasażerów.");
    }
    void nicNieWydrukowano()
    {
        QFETCH(int, dokument);
        QFETCH(int, pojazd);
        QFETCH(QString, tekst);
        PlanFixture::zgl({{"IDP", PlanFixture::klient("Lis", "Ewa")}, {"Data", f->D},
                          {"TempKraj", 0}, {"Co", "P"}, {"Ilosc", 1}, {"A1", f->wx3},
                          {"Lp1", 1}, {"Nazwisko", "Müller"}});
        core::state().BazaDniaNieaktualna = true;
        f->data(f->dD);
        auto &tab = mainState().TabAuta;
        QVERIFY(tab.at(2).jednostki[0] > 0 && tab.at(1).osoby[0] > 0);
        for (int i = 0; i < tab.size(); ++i)
            tab[i].drukuj = {i + 1 == pojazd ? 1 : 0, 0, 0, 0};
        f->wybierzPojazd(1);
        for (int e : {1, 3}) {
            f->ls().lista(e)->setCurrentCell(1, 1);
            f->ls().Grid_Click(e);
        }
        (dokument == 2 ? routes::T3(*f->t)->XPOption2 : routes::T3(*f->t)->XPOption3)
            ->setChecked(true);
        f->env.host().messages.clear();
        const int przed = cupstest::ostatnieZadanie();
        panel().XPButton12_Click();
        QCOMPARE(cupstest::zadaniaPo(przed).size(), 0);
        QCOMPARE(teksty(true), QStringList{});
        QCOMPARE(f->env.host().messageTexts(), QStringList{tekst});
        QCOMPARE(f->env.host().messages.first().icon, 48);
        QCOMPARE(mainState().WierszAuta, 2);
        QCOMPARE(routes::T3(*f->t)->XPText9->text(), QStringLiteral("(A) KR 1"));
        QCOMPARE(routes::routesState().IDAutaWyjazd, f->kr1);
    }

    // The preview icon opens the document's own preview over the selected vehicle's labels;
    // afterwards the stop lists show the rows they showed and the zoom is 1.
    void podglad_data()
    {
        QTest::addColumn<int>("pojazd");
        QTest::addColumn<bool>("bagaz");
        QTest::addColumn<QString>("okno");
        QTest::addColumn<QString>("strony");
        QTest::addColumn<int>("naklejki");
        QTest::newRow("parcels") << 1 << false << "DrukNaklejkiPaczka" << "1/2" << 6;
        QTest::newRow("luggage") << 1 << true << "DrukBagaz" << "1/1" << 2;
        QTest::newRow("parcels of a vehicle without") << 2 << false << "DrukNaklejkiPaczka"
                                                      << "0/0" << 0;
    }
    void podglad()
    {
        QFETCH(int, pojazd);
        QFETCH(bool, bagaz);
        QFETCH(QString, okno);
        QFETCH(QString, strony);
        QFETCH(int, naklejki);
        (bagaz ? routes::T3(*f->t)->XPOption2 : routes::T3(*f->t)->XPOption3)->setChecked(true);
        if (pojazd != 1)
            f->wybierzPojazd(pojazd);
        QString etykieta;
        bool pozioma = false;
        f->env.host().dialogScripts.enqueue([&](QDialog &d) {
            auto &o = static_cast<PodgladWydruku &>(d);
            etykieta = o.Label1->text();
            pozioma = o.stronaTwips().width() > o.stronaTwips().height();
            o.SSCommand5_Click();
        });
        panel().Image24_Click();
        QCOMPARE(f->env.host().dialogRequests, QStringList{okno});
        QCOMPARE(etykieta, strony);
        QCOMPARE(pozioma, !bagaz);
        QCOMPARE(labels::labelsState().TabNaklejek.size(), naklejki);
        QVERIFY(f->env.host().messages.isEmpty());
        QCOMPARE(core::state().SkalaWydruku, 1.0);
        if (pojazd == 1)
            sprawdzWybor();
    }
};

QTEST_MAIN(PanelNaklejekTest)
#include "tst_panelnaklejek.moc"
