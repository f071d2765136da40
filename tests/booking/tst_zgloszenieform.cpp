// The booking window: opening for a new booking and for an edit, the suggested cost as the
// choices change, the save's checks and questions, the split into one booking per person, the
// direction stored, an edit that keeps the planning columns, a refused row, the dates and the
// cancel.

#include "ZgloszenieTestSupport.h"

#include "booking/ZapisZgloszenia.h"
#include "lists/DaneWyjazdu.h"
#include "dictionaries/Repricing.h"

using namespace zgltest;
using booking::ZgloszenieForm;

namespace
{

// A booking as the planning left it: vehicles, stops, confirmation, time, hand-over, another
// installation's key.
int dodajZaplanowane(int klient, int malopolska, int niemcy, int bawaria)
{
    return core::insertRow(
        core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
        {QStringLiteral("IDP"),     QStringLiteral("Co"),          QStringLiteral("Ilosc"),
         QStringLiteral("IloscDB"), QStringLiteral("IloscZ"),      QStringLiteral("Data"),
         QStringLiteral("LpZ"),     QStringLiteral("TempKraj"),    QStringLiteral("Kraj1"),
         QStringLiteral("Rejon1"),  QStringLiteral("Miejscowosc1"), QStringLiteral("Kraj2"),
         QStringLiteral("Rejon2"),  QStringLiteral("Miejscowosc2"), QStringLiteral("A1"),
         QStringLiteral("A2"),      QStringLiteral("Lp1"),         QStringLiteral("Lp2"),
         QStringLiteral("Potwierdz"), QStringLiteral("Godzina"),   QStringLiteral("Przekaz"),
         QStringLiteral("Koszt"),   QStringLiteral("KosztEU"),     QStringLiteral("Zaplata"),
         QStringLiteral("Rabat"),   QStringLiteral("IDUni"),       QStringLiteral("Uwagi")},
        {klient, QStringLiteral("O"), 2, 1, 0, QStringLiteral("2027-03-01"), 7, 0, 1, malopolska,
         QStringLiteral("Kraków"), niemcy, bawaria, QStringLiteral("München"), 3, 4, 2, 5, 1,
         QStringLiteral("08:30"), 1, 12.5, 150, 3, 1, QStringLiteral("9B"),
         QStringLiteral("okno")});
}

} // namespace

class TestZgloszenieForm : public QObject
{
    Q_OBJECT

private slots:
    void noweOtwieraSie();
    void poprawaWypelnia();
    void kosztOsobIPaczek();
    void obaZaGranicaIZPowrotem();
    void obaWKrajuZKierunkiem();
    void liniaCzekaNaWalute();
    void brakKursuMowiDlaczego_data();
    void brakKursuMowiDlaczego();
    void zmianaKrajuWPoprawie_data();
    void zmianaKrajuWPoprawie();
    void kosztRecznyIPrzepisanie();
    void sugestiaJakPrzeliczenie_data();
    void sugestiaJakPrzeliczenie();
    void kursyInnegoStanowiska_data();
    void kursyInnegoStanowiska();

    void kontrole_data();
    void kontrole();
    void pytania_data();
    void pytania();
    void kwotyWpisane_data();
    void kwotyWpisane();
    void kosztyPodrozyKrajowej_data();
    void kosztyPodrozyKrajowej();
    void podzialTrzechOsob();
    void bezPodzialu();
    void tempKraj_data();
    void tempKraj();
    void poprawaZachowujePlanowanie();
    void awariaDrugiegoWiersza();
    void klientUsunietyWTrakcie();
    void daty_data();
    void daty();
    void paczkaZAdresatem();
    void anulujIEsc();
    void anulujUsunietego_data();
    void anulujUsunietego();
    void seamOtwieraOkno();
    void krajInnegoStanowiska_data();
    void krajInnegoStanowiska();
    void slownikUsunietyInnegoStanowiska_data();
    void slownikUsunietyInnegoStanowiska();
};

// --- Opening ---------------------------------------------------------------------------------

void TestZgloszenieForm::noweOtwieraSie()
{
    Okno o;
    QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET Rozbij=1, MasaP=25")));
    o.przeladuj();
    ZgloszenieForm *z = o.otworz();
    QVERIFY(z);
    QCOMPARE(z->windowTitle(), QStringLiteral("Zgłoszenie wyjazdu / nadania paczki"));
    QCOMPARE(z->XPText1->text(), QStringLiteral("1"));
    for (QLineEdit *e : {z->XPText16, z->XPText17, z->XPText11, z->XPText12})
        QCOMPARE(e->text(), QStringLiteral("0,00"));
    QCOMPARE(z->XPCombo2->currentIndex(), -1);
    QCOMPARE(z->XPCombo6->currentText(), QStringLiteral("Wpłata u kierowcy przy wsiadaniu"));
    QVERIFY(z->XPCheck3->isChecked());
    QVERIFY(z->XPCheck3->isHidden());
    QCOMPARE(z->Label2[14]->text(), QStringLiteral("(do 25 kg)"));
    QCOMPARE(z->Label1[0]->text(), QStringLiteral("Kowalski Jan"));
    QCOMPARE(z->Label1[5]->text(), QStringLiteral("Kraków, Floriańska 5"));
    QCOMPARE(z->Label1[7]->text(), QString());
    QCOMPARE(z->XPCombo1->count(), mainwindow::mainState().RsKraje.size());
    QVERIFY(z->XPFrame7->isHidden());
    QVERIFY(z->XPFrame6->isHidden());
    QCOMPARE(core::state().OknoEdycji, QStringLiteral("Wyjazd"));
    QVERIFY(o.host().messages.isEmpty());
}

void TestZgloszenieForm::poprawaWypelnia()
{
    Okno o;
    const int id = dodajZaplanowane(o.klient, o.malopolska, o.niemcy, o.bawaria);
    ZgloszenieForm *z = o.otworz(id);
    QVERIFY(z);
    QCOMPARE(z->Label1[7]->text(), QStringLiteral("+48600100200, +48500500500"));
    QCOMPARE(z->XPCombo2->currentText(), QStringLiteral("Osoba"));
    QCOMPARE(z->XPText1->text(), QStringLiteral("2"));
    QCOMPARE(z->XPText2->text(), QStringLiteral("2027-03-01"));
    // Selecting the kind unticks the luggage box; the first display ticks it again.
    QVERIFY(z->XPCheck1->isChecked());
    QCOMPARE(z->XPText13->text(), QStringLiteral("1"));
    QVERIFY(!z->XPText13->isHidden());
    QCOMPARE(z->XPCombo1->currentText(), QStringLiteral("Poland"));
    QCOMPARE(z->XPCombo4->currentText(), QStringLiteral("Małopolska"));
    QCOMPARE(z->XPCombo3->currentText(), QStringLiteral("Niemcy"));
    QCOMPARE(z->XPCombo5->currentText(), QStringLiteral("Bawaria"));
    QCOMPARE(z->XPCombo6->currentIndex(), 3);
    QVERIFY(z->XPCheck4->isChecked());
    QCOMPARE(z->XPText15->toPlainText(), QStringLiteral("okno"));
    // The stored cost stays; the suggestion differs, so the mark shows.
    QCOMPARE(z->XPText11->text(), QStringLiteral("12,50"));
    QCOMPARE(z->XPText12->text(), QStringLiteral("150,00"));
    QCOMPARE(z->XPText16->text(), QStringLiteral("640,00"));
    QVERIFY(!z->Image16->isHidden());
    QVERIFY(z->XPCheck3->isHidden());
    QVERIFY(o.host().messages.isEmpty());
}

// Another desk added Islandia (paid in EU) with its region Reykjavik after this desk read its
// countries, and a booking to it or a client living there: opening the booking, or the client's
// home address in a new one, reads the countries again. The country and region show, and the
// euro amount is in EU.
void TestZgloszenieForm::krajInnegoStanowiska_data()
{
    QTest::addColumn<bool>("poprawa"); // else a new booking where the country is chosen
    QTest::newRow("booking opened") << true;
    QTest::newRow("client's home in a new booking") << false;
}

void TestZgloszenieForm::krajInnegoStanowiska()
{
    QFETCH(bool, poprawa);
    Okno o;
    const int krajeNaPoczatku = int(mainwindow::mainState().RsKraje.size());
    const QString nazwa = QStringLiteral("kolvera_inne_stanowisko");
    int id = 0;
    {
        QSqlDatabase inne = TestEnvironment::drugieStanowisko(nazwa);
        QVERIFY(inne.isOpen());
        const int islandia = core::insertRow(inne, QStringLiteral("TS_Kraj"),
                                             {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
                                             {QStringLiteral("Islandia"), QStringLiteral("EU")});
        const int reykjavik = core::insertRow(
            inne, QStringLiteral("TS_Region"),
            {QStringLiteral("IDP"), QStringLiteral("Region"), QStringLiteral("Cena"),
             QStringLiteral("CenaP"), QStringLiteral("CenaN"), QStringLiteral("CenaZ"),
             QStringLiteral("CenaEU"), QStringLiteral("CenaEUP"), QStringLiteral("CenaEUN"),
             QStringLiteral("CenaEUZ")},
            {islandia, QStringLiteral("Reykjavik"), 400, 100, 40, 60, 100, 25, 10, 15});
        QVERIFY(islandia > 0 && reykjavik > 0);
        if (!poprawa) {
            QSqlQuery q(inne);
            QVERIFY(q.prepare(QStringLiteral("UPDATE TS_Klienci SET IDK=?, IDR=? WHERE ID=?")));
            for (const QVariant &w : {QVariant(islandia), QVariant(reykjavik), QVariant(o.klient)})
                q.addBindValue(w);
            QVERIFY(q.exec());
        }
        if (poprawa)
            id = core::insertRow(
                inne, QStringLiteral("TS_Zgloszenia"),
                {QStringLiteral("IDP"), QStringLiteral("Co"), QStringLiteral("Ilosc"),
                 QStringLiteral("Data"), QStringLiteral("LpZ"), QStringLiteral("TempKraj"),
                 QStringLiteral("Kraj1"), QStringLiteral("Rejon1"), QStringLiteral("Miejscowosc1"),
                 QStringLiteral("Kraj2"), QStringLiteral("Rejon2"), QStringLiteral("Miejscowosc2"),
                 QStringLiteral("Koszt"), QStringLiteral("KosztEU"), QStringLiteral("Zaplata")},
                {o.klient, QStringLiteral("O"), 1, QStringLiteral("2027-03-01"), 1, 0, 1,
                 o.malopolska, QStringLiteral("Kraków"), islandia, reykjavik,
                 QStringLiteral("Reykjavik"), 400.0, 100.0, 0});
    }
    core::closeConnection(nazwa);
    QCOMPARE(int(mainwindow::mainState().RsKraje.size()), krajeNaPoczatku);
    ZgloszenieForm *z = o.otworz(id);
    QVERIFY(z);
    if (poprawa) {
        QCOMPARE(z->XPCombo3->currentText(), QStringLiteral("Islandia"));
    } else {
        o.rodzaj(0);
        o.wybierz(1, QStringLiteral("Poland"), QStringLiteral("Małopolska"));
        // The client's home is there: the home address fills the stop side.
        z->AdresZamieszkania(2);
        QCOMPARE(z->XPCombo3->currentText(), QStringLiteral("Islandia"));
    }
    QCOMPARE(z->XPCombo5->currentText(), QStringLiteral("Reykjavik"));
    QCOMPARE(z->Label3[1]->text(), QStringLiteral("EU"));
    if (poprawa)
        QCOMPARE(z->XPText12->text(), QStringLiteral("100,00"));
    QVERIFY2(o.host().messages.isEmpty(), qPrintable(o.host().messageTexts().join('|')));
}

// Another desk deleted the stop region (or deleted it and added it again under its name, with
// other prices), or the stop country with its regions, after this desk chose it: the save is
// refused naming the row, nothing is written, and the window reads its countries and regions
// again, showing the region again where one of its name stands, priced from it.
void TestZgloszenieForm::slownikUsunietyInnegoStanowiska_data()
{
    listytest::wierszeZmianSlownika(
        {"region deleted", "region deleted and added again", "country deleted"});
}

void TestZgloszenieForm::slownikUsunietyInnegoStanowiska()
{
    QFETCH(bool, serwer);
    QFETCH(int, zmiana);
    QFETCH(bool, poprawa);
    if (serwer && !TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server (scripts/test starts one)");
    Okno o(false, serwer ? QStringLiteral("kolvera_booking_slownik") : QString());
    const int id = poprawa ? dodajZaplanowane(o.klient, o.malopolska, o.niemcy, o.bawaria) : 0;
    ZgloszenieForm *z = o.otworz(id);
    QVERIFY(z);
    if (!poprawa)
        o.wypelnijOsoby();
    QCOMPARE(z->XPCombo5->currentText(), QStringLiteral("Bawaria"));
    const int przed = liczbaZgloszen();
    const QString sugestia = z->XPText16->text();
    const QString nazwa = QStringLiteral("kolvera_inne_stanowisko");
    int nowy = 0;
    {
        QSqlDatabase inne = TestEnvironment::drugieStanowisko(nazwa);
        QVERIFY(inne.isOpen());
        QSqlQuery q(inne);
        QVERIFY(q.prepare(zmiana == 2 ? QStringLiteral("DELETE FROM TS_Region WHERE IDP=?")
                                      : QStringLiteral("DELETE FROM TS_Region WHERE ID=?")));
        q.addBindValue(zmiana == 2 ? o.niemcy : o.bawaria);
        QVERIFY(q.exec());
        if (zmiana == 2) {
            QVERIFY(q.prepare(QStringLiteral("DELETE FROM TS_Kraj WHERE ID=?")));
            q.addBindValue(o.niemcy);
            QVERIFY(q.exec());
        }
        if (zmiana == 1)
            nowy = core::insertRow(
                inne, QStringLiteral("TS_Region"),
                {QStringLiteral("IDP"), QStringLiteral("Region"), QStringLiteral("Cena"),
                 QStringLiteral("CenaP"), QStringLiteral("CenaN"), QStringLiteral("CenaZ"),
                 QStringLiteral("CenaEU"), QStringLiteral("CenaEUP"), QStringLiteral("CenaEUN"),
                 QStringLiteral("CenaEUZ")},
                {o.niemcy, QStringLiteral("Bawaria"), 500, 80, 30, 50, 125, 20, 8, 12});
    }
    core::closeConnection(nazwa);
    const auto zapisz = [&] {
        for (int i = 0; i < 4; ++i)
            o.host().answerYes();
        o.host().messages.clear();
        z->Command1->click();
        o.host().messageAnswers.clear();
        QStringList komunikaty;
        for (const core::MessageRequest &m : std::as_const(o.host().messages))
            if (!m.question)
                komunikaty << m.text;
        return komunikaty;
    };
    const QString co = zmiana == 2 ? QStringLiteral("Kraj \u201eNiemcy\u201d")
                                   : QStringLiteral("Region \u201eBawaria\u201d");
    QStringList odmowa{co +
                       QStringLiteral(" nie istnieje - mógł zostać usunięty lub zmieniony na innym "
                                      "stanowisku. ") +
                       (poprawa ? QStringLiteral("Zmiany nie zostały zapisane.")
                                : QStringLiteral("Zgłoszenie nie zostało zapisane."))};
    // Germany's only region gone: the country read again says so, as on its choice.
    if (zmiana == 0)
        odmowa << QStringLiteral("Dla wskazanego KRAJU nie definiowano REJONÓW!");
    QCOMPARE(zapisz(), odmowa);
    QVERIFY(!z->isHidden());
    QCOMPARE(liczbaZgloszen(), przed);
    if (poprawa)
        QCOMPARE(o.kolumna(QStringLiteral("Rejon2"), id).toInt(), o.bawaria);
    // Read again: what another desk left.
    if (zmiana == 2) {
        QCOMPARE(z->XPCombo3->currentIndex(), -1);
        QCOMPARE(z->XPCombo5->count(), 0);
        return;
    }
    if (zmiana == 0) {
        QCOMPARE(z->XPCombo5->currentIndex(), -1);
        return;
    }
    QCOMPARE(z->XPCombo5->currentText(), QStringLiteral("Bawaria"));
    QVERIFY2(z->XPText16->text() != sugestia, qPrintable(sugestia));
    QCOMPARE(zapisz(), QStringList());
    const int zapisane = poprawa ? id : o.ostatnie();
    QCOMPARE(liczbaZgloszen(), poprawa ? przed : przed + 1);
    QCOMPARE(o.kolumna(QStringLiteral("Rejon2"), zapisane).toInt(), nowy);
}

// --- Cost ------------------------------------------------------------------------------------

void TestZgloszenieForm::kosztOsobIPaczek()
{
    Okno o;
    ZgloszenieForm *z = o.otworz();
    o.wypelnijOsoby(2);
    QCOMPARE(z->XPText16->text(), QStringLiteral("600,00"));
    QCOMPARE(z->XPText17->text(), QStringLiteral("150,00"));
    QCOMPARE(z->Label3[1]->text(), QStringLiteral("EU"));
    QCOMPARE(z->Label3[2]->text(), QStringLiteral("EU"));
    QCOMPARE(z->XPText11->text(), QStringLiteral("600,00"));
    QCOMPARE(z->XPText12->text(), QStringLiteral("150,00"));
    QVERIFY(z->Image16->isHidden());
    QCOMPARE(z->Label2[16]->text(), QStringLiteral("600,00 [PLN]  150,00 [EU]"));
    QVERIFY(!z->XPCheck3->isHidden());

    // Luggage and an animal add their parts; unticking takes the part away.
    z->XPCheck1->setChecked(true);
    z->XPText13->setText(QStringLiteral("2"));
    z->XPCheck2->setChecked(true);
    z->XPText14->setText(QStringLiteral("1"));
    // The amount is the whole 750 zł at the stored EU rate 4, 187.5 to even; the lines share it
    // as the złoty parts share 750 zł, so that they add up to it: 150.40 + 20.05 + 17.55.
    QCOMPARE(z->Label2[16]->text(), QStringLiteral("600,00 [PLN]  150,40 [EU]"));
    QCOMPARE(z->Label2[17]->text(), QStringLiteral("80,00 [PLN]  20,05 [EU]"));
    QCOMPARE(z->Label2[18]->text(), QStringLiteral("70,00 [PLN]  17,55 [EU]"));
    QCOMPARE(z->XPText16->text(), QStringLiteral("750,00"));
    QCOMPARE(z->XPText17->text(), QStringLiteral("188,00"));
    z->XPCheck1->setChecked(false);
    QCOMPARE(z->XPText13->text(), QString());
    QCOMPARE(z->XPText16->text(), QStringLiteral("670,00"));

    // Parcels: the animals go, the extra caption names the weight, one over-weight parcel
    // counts P2P (2) parcels.
    o.rodzaj(1);
    QVERIFY(!z->XPCheck1->isChecked());
    QVERIFY(!z->XPCheck2->isChecked());
    QVERIFY(z->XPCheck2->isHidden());
    QCOMPARE(z->Label2[11]->text(), QStringLiteral("ponad 30 kg:"));
    QVERIFY(!z->XPFrame7->isHidden());
    QVERIFY(!z->XPFrame8->isHidden());
    z->XPText1->setText(QStringLiteral("1"));
    z->XPCheck1->setChecked(true);
    z->XPText13->setText(QStringLiteral("1"));
    QCOMPARE(z->XPText16->text(), QStringLiteral("360,00"));
    QCOMPARE(z->XPText17->text(), QStringLiteral("90,00"));
    QCOMPARE(z->Label2[18]->text(), QStringLiteral("0,00 [PLN]  0,00 [EU]"));
    QVERIFY(z->XPCheck3->isHidden());
    o.rodzaj(0);
    QCOMPARE(z->Label2[11]->text(), QStringLiteral("Dodatkowy bagaż:"));
    QVERIFY(z->XPFrame7->isHidden());
}

void TestZgloszenieForm::obaZaGranicaIZPowrotem()
{
    Okno o;
    ZgloszenieForm *z = o.otworz();
    o.rodzaj(0);
    o.wybierz(1, QStringLiteral("Niemcy"), QStringLiteral("Bawaria"));
    o.wybierz(2, QStringLiteral("Anglia"), QStringLiteral("Londyn"));
    // Only the stop side counts, in its currency: 300 zł at the stored GBP rate 6.
    QCOMPARE(z->XPText16->text(), QStringLiteral("300,00"));
    QCOMPARE(z->XPText17->text(), QStringLiteral("50,00"));
    QCOMPARE(z->Label3[1]->text(), QStringLiteral("GBP"));
    QVERIFY(!z->XPFrame6->isHidden());
    // The stop side back home: the start side's prices count again.
    o.wybierz(2, QStringLiteral("Poland"), QStringLiteral("Małopolska"));
    QCOMPARE(z->XPText16->text(), QStringLiteral("300,00"));
    QCOMPARE(z->XPText17->text(), QStringLiteral("75,00"));
    QCOMPARE(z->Label3[1]->text(), QStringLiteral("EU"));
    QVERIFY(z->XPFrame6->isHidden());
    // A country without a region in its box counts 0 on that side.
    z->XPCombo3->setCurrentIndex(z->XPCombo3->findText(QStringLiteral("Anglia")));
    z->Kraj_Click(2);
    QCOMPARE(z->XPCombo5->currentIndex(), -1);
    QCOMPARE(z->XPText16->text(), QStringLiteral("0,00"));
}

void TestZgloszenieForm::obaWKrajuZKierunkiem()
{
    Okno o;
    ZgloszenieForm *z = o.otworz();
    o.rodzaj(0);
    o.wybierz(1, QStringLiteral("Poland"), QStringLiteral("Małopolska"));
    o.wybierz(2, QStringLiteral("Poland"), QStringLiteral("Małopolska"));
    QVERIFY(!z->XPFrame6->isHidden());
    QCOMPARE(z->XPCombo7->currentText(), QStringLiteral("przy wyjeździe"));
    z->XPCombo7->setCurrentIndex(1);
    QCOMPARE(core::state().WyboryList[7], 1);
    z->WyswietlKoszt();
    QCOMPARE(z->XPCombo7->currentIndex(), 1);
    // Both at home the home country's rate 1: the foreign amount is the złoty amount, in złoty.
    QCOMPARE(z->XPText16->text(), QStringLiteral("200,00"));
    QCOMPARE(z->XPText17->text(), QStringLiteral("200,00"));
    QCOMPARE(z->Label2[16]->text(), QStringLiteral("200,00 [PLN]  200,00 [PLN]"));
    QCOMPARE(z->Label3[1]->text(), QStringLiteral("PLN"));
    // The start side abroad: no direction to choose.
    o.wybierz(1, QStringLiteral("Niemcy"), QStringLiteral("Bawaria"));
    QVERIFY(z->XPFrame6->isHidden());
}

// The suggestion line names a foreign currency only once one is known: none while no country is
// chosen nor for a country without a currency.
void TestZgloszenieForm::liniaCzekaNaWalute()
{
    Okno o;
    QVERIFY(wykonaj(QStringLiteral("INSERT INTO TS_Kraj (Kraj) VALUES ('Czechy')")));
    const int czechy =
        wartosc(QStringLiteral("SELECT ID FROM TS_Kraj WHERE Kraj='Czechy'")).toInt();
    QVERIFY(dodajRegion(czechy, QStringLiteral("Praga"), {150, 60, 20, 30, 40, 15, 5, 8}) > 0);
    o.przeladuj();
    ZgloszenieForm *z = o.otworz();
    o.rodzaj(0);
    QCOMPARE(z->Label2[16]->text(), QStringLiteral("0,00 [PLN]"));
    o.wybierz(2, QStringLiteral("Czechy"), QStringLiteral("Praga"));
    QCOMPARE(z->Label2[16]->text(), QStringLiteral("150,00 [PLN]"));
    o.wybierz(2, QStringLiteral("Niemcy"), QStringLiteral("Bawaria"));
    QCOMPARE(z->Label2[16]->text(), QStringLiteral("200,00 [PLN]  50,00 [EU]"));
}

// A country whose currency gives no foreign amount, for whatever reason (no code at all, or a
// code without a rate): the booking window says why, once, and keeps no foreign amount.
void TestZgloszenieForm::brakKursuMowiDlaczego_data()
{
    QTest::addColumn<QVariant>("kod");
    QTest::addColumn<QString>("komunikat");
    const QString dalej =
        QStringLiteral(" - koszt w walucie obcej nie zostanie wyliczony ani zapisany.");
    const QString bezKodu = QStringLiteral("Brak kodu waluty kraju") + dalej;
    QTest::newRow("Null") << QVariant(QMetaType(QMetaType::QString)) << bezKodu;
    QTest::newRow("empty") << QVariant(QString()) << bezKodu;
    QTest::newRow("blanks") << QVariant(QStringLiteral("  ")) << bezKodu;
    QTest::newRow("USD") << QVariant(QStringLiteral("USD"))
                         << QStringLiteral("Brak kursu waluty \"USD\"") + dalej;
}

void TestZgloszenieForm::brakKursuMowiDlaczego()
{
    QFETCH(QVariant, kod);
    QFETCH(QString, komunikat);
    Okno o;
    const int czechy = core::insertRow(core::ConBaza(), QStringLiteral("TS_Kraj"),
                                       {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
                                       {QStringLiteral("Czechy"), kod});
    QVERIFY(dodajRegion(czechy, QStringLiteral("Praga"), {150, 60, 20, 30, 40, 15, 5, 8}) > 0);
    o.przeladuj();
    ZgloszenieForm *z = o.otworz();
    o.rodzaj(0);
    o.host().messages.clear();
    o.wybierz(2, QStringLiteral("Czechy"), QStringLiteral("Praga"));
    z->XPText1->setText(QStringLiteral("2"));
    QCOMPARE(o.host().messageTexts(), QStringList{komunikat});
    QCOMPARE(z->XPText11->text(), QStringLiteral("300,00"));
    QCOMPARE(z->XPText12->text(), QString());
    QVERIFY(z->XPText12->isReadOnly());
}

// An edit that moves the booking to a country of another currency keeps its złoty amount and
// re-expresses the foreign one at the new currency's rate: the amount kept is always in the
// currency it is shown under, in the window, the stored row and the clipboard text.
void TestZgloszenieForm::zmianaKrajuWPoprawie_data()
{
    QTest::addColumn<QString>("kraj");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("waluta");
    QTest::addColumn<QString>("obca");
    // 600 zł: 150 EU at 4; 120 GBP at 5; both sides at home, the home currency at 1.
    QTest::newRow("to the United Kingdom") << "Anglia" << "Londyn" << "GBP" << "120,00";
    QTest::newRow("to the home country") << "Poland" << "Małopolska" << "PLN" << "600,00";
    QTest::newRow("same currency") << "Niemcy" << "Bawaria" << "EU" << "150,00";
}

void TestZgloszenieForm::zmianaKrajuWPoprawie()
{
    QFETCH(QString, kraj);
    QFETCH(QString, region);
    QFETCH(QString, waluta);
    QFETCH(QString, obca);
    Okno o;
    const QDate dzis = QDate::fromString(kDzis, Qt::ISODate);
    QVERIFY(dictionaries::Przelicz(core::ConBaza(), {4, 5, 4.5}, dzis).ok);
    o.przeladuj();
    ZgloszenieForm *z = o.otworz();
    o.wypelnijOsoby(2);
    z->XPCombo6->setCurrentIndex(0); // paid to the driver: the clipboard names the amount
    z->Command1->click();
    QVERIFY2(o.host().messages.isEmpty(), qPrintable(o.host().messageTexts().join('|')));
    const int id = o.ostatnie();
    QCOMPARE(o.kolumna(QStringLiteral("KosztEU"), id).toDouble(), 150.0);

    z = o.otworz(id);
    QCOMPARE(z->XPText12->text(), QStringLiteral("150,00"));
    o.wybierz(2, kraj, region);
    QCOMPARE(z->XPText11->text(), QStringLiteral("600,00"));
    QCOMPARE(z->XPText12->text(), obca);
    QCOMPARE(z->Label3[1]->text(), waluta);
    o.host().messages.clear();
    o.host().answerYes(); // the cost differs from the suggestion
    o.host().answerYes();
    z->Command1->click();
    for (const core::MessageRequest &m : std::as_const(o.host().messages))
        QVERIFY2(m.question, qPrintable(m.text));
    QCOMPARE(o.kolumna(QStringLiteral("Koszt"), id).toDouble(), 600.0);
    QCOMPARE(booking::kwota(o.kolumna(QStringLiteral("KosztEU"), id).toDouble()), obca);
    lists::WyjazdDoSchowka w;
    bool jest = false;
    QVERIFY(lists::wczytajWyjazd(core::ConBaza(), id, mainwindow::mainState().RsKraje, w, &jest).ok);
    QVERIFY(jest);
    const QString tekst = lists::tekstWyjazdu(w);
    QVERIFY2(tekst.contains(QStringLiteral("Pobrać kwotę: 600,00 [PLN] lub ") + obca +
                            QStringLiteral(" [") + waluta + QLatin1Char(']')),
             qPrintable(tekst));
}

void TestZgloszenieForm::kosztRecznyIPrzepisanie()
{
    Okno o;
    const int id = dodajZaplanowane(o.klient, o.malopolska, o.niemcy, o.bawaria);
    ZgloszenieForm *z = o.otworz(id);
    QVERIFY(!z->Image16->isHidden());
    z->Image16->click();
    QCOMPARE(z->XPText11->text(), z->XPText16->text());
    QCOMPARE(z->XPText12->text(), z->XPText17->text());
    QVERIFY(z->Image16->isHidden());
    // The same amount written otherwise still differs, as text.
    z->XPText11->setText(QStringLiteral("640"));
    QVERIFY(!z->Image16->isHidden());
}

// After a re-pricing the window suggests in the foreign currency what the re-pricing makes of
// the saved booking: the home side at the same rate as the side abroad.
void TestZgloszenieForm::sugestiaJakPrzeliczenie_data()
{
    QTest::addColumn<QString>("kraj");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("pln");
    QTest::addColumn<QString>("obca");
    // 2 x (100 + 200) zł; 2 x (25 + 50) EU at 4.
    QTest::newRow("EU") << "Niemcy" << "Bawaria" << "600,00" << "150,00";
    // 2 x (100 + 300) zł; 2 x (20 + 60) GBP at 5.
    QTest::newRow("GBP") << "Anglia" << "Londyn" << "800,00" << "160,00";
}

void TestZgloszenieForm::sugestiaJakPrzeliczenie()
{
    QFETCH(QString, kraj);
    QFETCH(QString, region);
    QFETCH(QString, pln);
    QFETCH(QString, obca);
    Okno o;
    QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Kraj SET Waluta='EU' WHERE ID=?"), {o.niemcy}));
    const QDate dzis = QDate::fromString(kDzis, Qt::ISODate);
    QVERIFY(dictionaries::Przelicz(core::ConBaza(), {4, 5, 4.5}, dzis).ok);
    o.przeladuj();
    ZgloszenieForm *z = o.otworz();
    o.wypelnijOsoby(2);
    o.wybierz(2, kraj, region);
    QCOMPARE(z->XPText16->text(), pln);
    QCOMPARE(z->XPText17->text(), obca);
    QCOMPARE(z->XPText12->text(), obca);
    z->Command1->click();
    QVERIFY2(o.host().messages.isEmpty(), qPrintable(o.host().messageTexts().join('|')));
    const int id = o.ostatnie();
    QCOMPARE(booking::kwota(o.kolumna(QStringLiteral("KosztEU"), id).toDouble()), obca);
    // The same rates again: the booking keeps its foreign amount.
    QVERIFY(dictionaries::Przelicz(core::ConBaza(), {4, 5, 4.5}, dzis).ok);
    QCOMPARE(booking::kwota(o.kolumna(QStringLiteral("KosztEU"), id).toDouble()), obca);
}

// Another desk re-prices at new rates after this desk started (before its window opened, or
// while it is open): the window prices at the rates the database holds, as the re-pricing
// would, not at those read when the program started. Re-priced after the window's last
// suggestion, the save stores the amount at the rates the database holds when it saves, as the
// re-pricing would have re-costed a booking saved before it.
void TestZgloszenieForm::kursyInnegoStanowiska_data()
{
    QTest::addColumn<bool>("otwarte"); // the window open while the other desk re-prices
    QTest::addColumn<bool>("ponownie"); // the suggestion worked out again before the save
    QTest::newRow("re-priced before the window opened") << false << true;
    QTest::newRow("re-priced while the window is open") << true << true;
    QTest::newRow("re-priced after the last suggestion") << true << false;
}

void TestZgloszenieForm::kursyInnegoStanowiska()
{
    QFETCH(bool, otwarte);
    QFETCH(bool, ponownie);
    Okno o; // the settings read at start: EU 4
    QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Kraj SET Waluta='EU' WHERE ID=?"), {o.niemcy}));
    const auto przeliczGdzieIndziej = [] {
        const QString nazwa = QStringLiteral("kolvera_inne_stanowisko");
        {
            QSqlDatabase inne = TestEnvironment::drugieStanowisko(nazwa);
            QVERIFY(inne.isOpen());
            const dictionaries::WynikPrzeliczenia w =
                dictionaries::Przelicz(inne, {5, 8, 4.8}, QDate::fromString(kDzis, Qt::ISODate));
            QVERIFY2(w.ok, qPrintable(w.blad));
        }
        core::closeConnection(nazwa);
    };
    if (!otwarte)
        przeliczGdzieIndziej();
    ZgloszenieForm *z = o.otworz();
    o.wypelnijOsoby(1);
    if (otwarte) {
        QCOMPARE(z->XPText17->text(), QStringLiteral("75,00")); // 300 zł at 4
        przeliczGdzieIndziej();
        if (ponownie)
            z->XPText1->setText(QStringLiteral("2"));
    }
    const QString obca = otwarte && ponownie ? QStringLiteral("120,00") : QStringLiteral("60,00");
    if (ponownie) {
        QCOMPARE(z->XPText17->text(), obca);
        QCOMPARE(z->XPText12->text(), obca);
    }
    z->Command1->click();
    QVERIFY2(o.host().messages.isEmpty(), qPrintable(o.host().messageTexts().join('|')));
    QCOMPARE(booking::kwota(o.kolumna(QStringLiteral("KosztEU"), o.ostatnie()).toDouble()), obca);
}

// --- Checks ----------------------------------------------------------------------------------

void TestZgloszenieForm::kontrole_data()
{
    QTest::addColumn<int>("zmiana");
    QTest::addColumn<QString>("komunikat");
    QTest::addColumn<QString>("pole");
    QTest::newRow("date") << 0 << "Niepoprawnie wprowadzona DATA WYJAZDU - Popraw!" << "XPText2";
    QTest::newRow("count") << 1 << "ILOŚĆ nie jest liczbą - Popraw!" << "XPText1";
    QTest::newRow("luggage") << 2 << "ILOŚĆ DODATKOWEGO BAGAŻU nie jest liczbą - Popraw!"
                             << "XPText13";
    QTest::newRow("animals") << 3 << "ILOŚĆ ZWIERZĄTnie jest liczbą - Popraw!" << "XPText14";
    QTest::newRow("start town") << 4 << "Nie wprowadzono NAZWY MIEJSCOWOŚCI - Popraw!"
                                << "XPText4";
    QTest::newRow("start region") << 5 << "Nie wprowadzono REJONU WYJAZDU  - Popraw!" << "XPCombo4";
    QTest::newRow("stop town") << 6 << "Nie wprowadzono NAZWY MIEJSCOWOŚCI - Popraw!" << "XPText8";
    QTest::newRow("stop country") << 7 << "Nie wskazano KRAJU DOCELOWEGO - Popraw!" << "XPCombo3";
    QTest::newRow("cost") << 8 << "KOSZT TRANSPORTU [PLN] nie jest liczbą - Popraw!" << "XPText11";
    QTest::newRow("foreign cost") << 9 << "KOSZT TRANSPORTU [EU] nie jest liczbą - Popraw!"
                                  << "XPText12";
    QTest::newRow("kind") << 10 << "Nie wskazano CZEGO DOTYCZY TRANSPORT - Popraw!" << "XPCombo2";
    // Amounts a server's real column would give back as others (999 999,99 as 1 000 000).
    const QString zaDuza = QStringLiteral(" przekracza 131072,00 - tak dużej kwoty baza danych "
                                          "nie przechowa dokładnie - Popraw!");
    QTest::newRow("cost past the column") << 11 << "KOSZT TRANSPORTU [PLN]" + zaDuza << "XPText11";
    QTest::newRow("negative cost past the column")
        << 12 << "KOSZT TRANSPORTU [PLN]" + zaDuza << "XPText11";
    QTest::newRow("foreign cost past the column")
        << 13 << "KOSZT TRANSPORTU [EU]" + zaDuza << "XPText12";
    // A third decimal would be cut by the column: refused instead.
    const QString grosze = QStringLiteral(" może mieć najwyżej 2 miejsca po przecinku - Popraw!");
    QTest::newRow("cost with a third decimal")
        << 14 << "KOSZT TRANSPORTU [PLN]" + grosze << "XPText11";
    QTest::newRow("foreign cost with a third decimal")
        << 15 << "KOSZT TRANSPORTU [EU]" + grosze << "XPText12";
}

void TestZgloszenieForm::kontrole()
{
    QFETCH(int, zmiana);
    QFETCH(QString, komunikat);
    QFETCH(QString, pole);
    Okno o;
    ZgloszenieForm *z = o.otworz();
    o.wypelnijOsoby();
    switch (zmiana) {
    case 0: z->XPText2->setText(QStringLiteral("31.02.2027")); break;
    case 1: z->XPText1->setText(QStringLiteral("0")); break;
    case 2:
        z->XPCheck1->setChecked(true);
        z->XPText13->setText(QStringLiteral("dwa"));
        break;
    case 3:
        z->XPCheck2->setChecked(true);
        z->XPText14->setText(QStringLiteral("-1"));
        break;
    case 4: z->XPText4->clear(); break;
    case 5: z->XPCombo4->setCurrentIndex(-1); break;
    case 6: z->XPText8->clear(); break;
    case 7:
        z->XPCombo3->setCurrentIndex(-1);
        z->XPText8->clear();
        break;
    case 8: z->XPText11->setText(QStringLiteral("sto")); break;
    case 9: z->XPText12->clear(); break;
    case 11: z->XPText11->setText(QStringLiteral("999999,99")); break;
    case 12: z->XPText11->setText(QStringLiteral("-131072,01")); break;
    case 13: z->XPText12->setText(QStringLiteral("131072,01")); break;
    case 14: z->XPText11->setText(QStringLiteral("1000,005")); break;
    case 15: z->XPText12->setText(QStringLiteral("75,125")); break;
    case 10: {
        // A new window in which no kind was ever chosen.
        delete o.okno.data();
        z = o.otworz();
        z->XPText2->setText(QStringLiteral("2027-02-01"));
        break;
    }
    }
    o.host().messages.clear();
    z->Command1->click();
    QCOMPARE(o.host().messageTexts(), QStringList{komunikat});
    QCOMPARE(o.host().messages.first().icon, 16);
    QVERIFY(o.host().beeps > 0);
    QVERIFY(z->focusWidget());
    QCOMPARE(z->focusWidget()->objectName(), pole);
    QCOMPARE(liczbaZgloszen(), 0);
    QVERIFY(o.zamkniecia.isEmpty());
    QTest::qWait(1);
    QVERIFY(o.okno);
}

void TestZgloszenieForm::pytania_data()
{
    QTest::addColumn<QString>("koszt");
    QTest::addColumn<QString>("kosztEU");
    QTest::addColumn<int>("tak"); // "TAK" answers before a "NIE"; 9: all "TAK"
    QTest::addColumn<QStringList>("pierwszeLinie");
    QTest::addColumn<bool>("zapisane");
    const QString pln = QStringLiteral("!!! KOSZT TRANSPORTU wynosi 0,00 [PLN] !!!");
    const QString eu = QStringLiteral("!!! KOSZT TRANSPORTU wynosi 0,00 [EU]  !!!");
    const QString roznica =
        QStringLiteral("Wystąpiła RÓŻNICA pomiędzy kosztem szacowanym a rzeczywistym !!!");
    QTest::newRow("NIE at zero PLN") << "0,00" << "0,00" << 0 << QStringList{pln} << false;
    QTest::newRow("NIE at zero foreign") << "0,00" << "0,00" << 1 << QStringList{pln, eu} << false;
    QTest::newRow("NIE at the difference")
        << "0,00" << "0,00" << 2 << QStringList{pln, eu, roznica} << false;
    QTest::newRow("TAK to all three") << "0,00" << "0,00" << 9 << QStringList{pln, eu, roznica}
                                      << true;
    QTest::newRow("foreign zero only") << "600,00" << "0" << 9 << QStringList{eu, roznica} << true;
    QTest::newRow("typed cost, TAK") << "550,00" << "150,00" << 9 << QStringList{roznica} << true;
}

void TestZgloszenieForm::pytania()
{
    QFETCH(QString, koszt);
    QFETCH(QString, kosztEU);
    QFETCH(int, tak);
    QFETCH(QStringList, pierwszeLinie);
    QFETCH(bool, zapisane);
    Okno o;
    ZgloszenieForm *z = o.otworz();
    o.wypelnijOsoby(2);
    z->XPText11->setText(koszt);
    z->XPText12->setText(kosztEU);
    for (int i = 0; i < qMin(tak, 3); ++i)
        o.host().answerYes();
    o.host().answerNo();
    o.host().messages.clear();
    z->Command1->click();
    QStringList pytania;
    for (const core::MessageRequest &m : std::as_const(o.host().messages)) {
        QVERIFY(m.question);
        QCOMPARE(m.icon, 16);
        QCOMPARE(m.alignment, 2);
        pytania << m.text.section(QStringLiteral("\r\r"), 0, 0);
        QVERIFY(m.text.endsWith(QStringLiteral("\r\rCzy tak ma pozostać ?")));
    }
    QCOMPARE(pytania, pierwszeLinie);
    QCOMPARE(liczbaZgloszen(), zapisane ? 1 : 0);
    if (zapisane) {
        const int id = o.ostatnie();
        QCOMPARE(o.kolumna(QStringLiteral("Koszt"), id).toDouble(), booking::kwotaZPola(koszt));
        QCOMPARE(o.zamkniecia, QStringList{QStringLiteral("NowyWyjazd")});
        QCOMPARE(core::state().WynikOK, -1);
    } else {
        QVERIFY(o.zamkniecia.isEmpty());
        QCOMPARE(z->XPText11->text(), koszt);
    }
}

// Entry takes whole grosze only, whatever a 4-byte float makes of an amount: a third, fourth or
// fifth decimal is refused, also where a float holds the amount exactly (65 536,0625) and at
// 65 536 and above. What is taken is stored as the window shows it and a second save, untouched,
// stores the same, on a database file and on a server alike, in both amount boxes.
void TestZgloszenieForm::kwotyWpisane_data()
{
    QTest::addColumn<bool>("serwer");
    QTest::addColumn<int>("pole"); // 0: KOSZT TRANSPORTU [PLN], 1: [EU]
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("pokazana"); // empty: refused
    QTest::addColumn<QString>("odmowa");   // what the refusal says after the box's name
    struct Wiersz {
        const char *tekst;
        const char *pokazana;
        const char *odmowa = " może mieć najwyżej 2 miejsca po przecinku";
    };
    const Wiersz wiersze[] = {
        {"19,35", "19,35"},           // two decimals, no float holds it exactly
        {"65536,5", "65536,50"},      // exact in a float
        {"131071,99", "131071,99"},   {"131072,00", "131072,00"}, {"-131072", "-131072,00"},
        {"131072,0000", "131072,00"}, {"-0,01", "-0,01"},
        {"1000,005", ""},             // a third decimal
        {"65536,005", ""},            {"131071,995", ""},
        {"65536,0625", ""},           // four decimals a float holds exactly
        {"131071,9375", ""},          {"-65536,0625", ""},
        {"40000,03125", ""},          // five decimals a float holds exactly
        {"1,00001", ""},
        // A fraction of a grosz however small, an exponent, a grouping: refused as typed.
        {"10,00001", ""},
        {"1000,000000001", ""},
        {"0,00000001", ""},
        {"1e-9", "", " nie jest liczbą"},
        {"1E2", "", " nie jest liczbą"},
        {"1 000,00", "", " nie jest liczbą"},
        {"131072,01", "",
         " przekracza 131072,00 - tak dużej kwoty baza danych nie przechowa dokładnie"},
        {",5", "0,50"},
    };
    for (const bool serwer : {false, true})
        for (const int pole : {0, 1})
            for (const Wiersz &w : wiersze)
                QTest::addRow("%s, %s, %s", serwer ? "server" : "file", pole ? "EU" : "PLN",
                              w.tekst)
                    << serwer << pole << QString::fromUtf8(w.tekst) << QString::fromUtf8(w.pokazana)
                    << QString::fromUtf8(w.odmowa);
}

void TestZgloszenieForm::kwotyWpisane()
{
    QFETCH(bool, serwer);
    QFETCH(int, pole);
    QFETCH(QString, tekst);
    QFETCH(QString, pokazana);
    QFETCH(QString, odmowa);
    if (serwer && !TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server (scripts/test starts one)");
    Okno o(false, serwer ? QStringLiteral("kolvera_booking_kwoty") : QString());
    const QString kolumna = pole ? QStringLiteral("KosztEU") : QStringLiteral("Koszt");
    const auto wpisana = [&](ZgloszenieForm *z) { return pole ? z->XPText12 : z->XPText11; };
    const auto zapisz = [&](ZgloszenieForm *z) {
        // The questions of a cost the window did not work out: "TAK".
        for (int i = 0; i < 4; ++i)
            o.host().answerYes();
        o.host().messages.clear();
        z->Command1->click();
        o.host().messageAnswers.clear();
    };
    ZgloszenieForm *z = o.otworz();
    o.wypelnijOsoby();
    z->XPText11->setText(QStringLiteral("100,00"));
    z->XPText12->setText(QStringLiteral("25,00"));
    wpisana(z)->setText(tekst);
    zapisz(z);
    if (pokazana.isEmpty()) {
        QCOMPARE(o.host().messageTexts(),
                 QStringList{QStringLiteral("KOSZT TRANSPORTU [") +
                             (pole ? QStringLiteral("EU") : QStringLiteral("PLN")) +
                             QStringLiteral("]") + odmowa + QStringLiteral(" - Popraw!")});
        QCOMPARE(z->focusWidget(), static_cast<QWidget *>(wpisana(z)));
        QCOMPARE(liczbaZgloszen(), 0);
        return;
    }
    QCOMPARE(liczbaZgloszen(), 1);
    const int id = o.ostatnie();
    const double zapisana = o.kolumna(kolumna, id).toDouble();
    // Stored: the amount shown, to the grosz, as the engine's column holds it.
    const double oczekiwana = QLocale().toDouble(pokazana);
    QCOMPARE(float(zapisana), float(oczekiwana));
    if (!serwer)
        QCOMPARE(zapisana, oczekiwana);
    // Shown: the booking opened again shows it.
    z = o.otworz(id);
    QVERIFY(z);
    QCOMPARE(wpisana(z)->text(), pokazana);
    // Saved again untouched: the same amount stored.
    zapisz(z);
    QCOMPARE(liczbaZgloszen(), 1);
    QCOMPARE(o.kolumna(kolumna, id).toDouble(), zapisana);
}

// A trip within the home country has both cost boxes in złoty: a refusal of either says which
// box it means.
void TestZgloszenieForm::kosztyPodrozyKrajowej_data()
{
    QTest::addColumn<int>("pole"); // 0: the first box, 1: the second
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("odmowa");
    const QString pierwsze = QStringLiteral("KOSZT TRANSPORTU [PLN]");
    const QString drugie =
        QStringLiteral("KOSZT TRANSPORTU [PLN] (drugie pole, po \u201elub\u201d)");
    QTest::newRow("first, not a number") << 0 << "x" << pierwsze + " nie jest liczbą - Popraw!";
    QTest::newRow("second, not a number") << 1 << "x" << drugie + " nie jest liczbą - Popraw!";
    QTest::newRow("second, a third decimal")
        << 1 << "10,005" << drugie + " może mieć najwyżej 2 miejsca po przecinku - Popraw!";
}

void TestZgloszenieForm::kosztyPodrozyKrajowej()
{
    QFETCH(int, pole);
    QFETCH(QString, tekst);
    QFETCH(QString, odmowa);
    Okno o;
    ZgloszenieForm *z = o.otworz();
    o.wypelnijOsoby();
    o.wybierz(2, QStringLiteral("Poland"), QStringLiteral("Małopolska"));
    QCOMPARE(z->Label3[0]->text(), QStringLiteral("PLN"));
    QCOMPARE(z->Label3[1]->text(), QStringLiteral("PLN"));
    QLineEdit *wpisana = pole ? z->XPText12 : z->XPText11;
    wpisana->setText(tekst);
    o.host().messages.clear();
    z->Command1->click();
    QCOMPARE(o.host().messageTexts(), QStringList{odmowa});
    QCOMPARE(z->focusWidget(), static_cast<QWidget *>(wpisana));
    QCOMPARE(liczbaZgloszen(), 0);
}

// --- Rows ------------------------------------------------------------------------------------

void TestZgloszenieForm::podzialTrzechOsob()
{
    Okno o;
    QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET Rozbij=1")));
    o.przeladuj();
    // Another booking of the date already holds position 1; another client was marked today.
    core::insertRow(core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
                    {QStringLiteral("IDP"), QStringLiteral("Data"), QStringLiteral("LpZ")},
                    {o.klient, QStringLiteral("2027-02-01"), 1});
    const int inny = listytest::dodajKlienta(core::ConBaza(), "Nowak", "Anna");
    QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Klienci SET DataLP=?, NrLP=4 WHERE ID=?"),
                    {kDzis, inny}));
    TestEnvironment::znakKluczyJakPoZapisach();
    ZgloszenieForm *z = o.otworz();
    o.wypelnijOsoby(3);
    z->XPCheck1->setChecked(true);
    z->XPText13->setText(QStringLiteral("2"));
    QVERIFY(!z->XPCheck3->isHidden());
    QVERIFY(z->XPCheck3->isChecked());
    QCOMPARE(z->XPText11->text(), QStringLiteral("980,00"));
    z->Command1->click();
    QVERIFY2(o.host().messages.isEmpty(), qPrintable(o.host().messageTexts().join('|')));

    QSqlQuery q(core::ConBaza());
    QVERIFY(q.exec(QStringLiteral("SELECT ID, Ilosc, IloscDB, Koszt, KosztEU, LpZ, IDUni, IDP, "
                                  "A1, A2, Potwierdz, Data FROM TS_Zgloszenia WHERE LpZ > 1 "
                                  "ORDER BY ID")));
    QList<int> pozycje;
    while (q.next()) {
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(2).toInt(), 2);
        // One person's suggestion: 100 + 200 and two pieces of luggage at 10 + 30; in euros
        // 25 + 50 and two at 2 (10 zł at 4, 2.5 to even) + 8.
        QCOMPARE(q.value(3).toDouble(), 380.0);
        QCOMPARE(q.value(4).toDouble(), 95.0);
        pozycje << q.value(5).toInt();
        QCOMPARE(q.value(6).toString(), q.value(0).toString() + QLatin1Char('A'));
        QCOMPARE(q.value(7).toInt(), o.klient);
        QCOMPARE(q.value(8).toInt(), 0);
        QCOMPARE(q.value(9).toInt(), 0);
        QCOMPARE(q.value(10).toInt(), 0);
        QCOMPARE(q.value(11).toString(), QStringLiteral("2027-02-01"));
    }
    QCOMPARE(pozycje, (QList<int>{2, 3, 4}));
    // The client is marked once, after the others of today.
    QCOMPARE(wartosc(QStringLiteral("SELECT DataLP FROM TS_Klienci WHERE ID=?"), {o.klient})
                 .toString(),
             kDzis);
    QCOMPARE(wartosc(QStringLiteral("SELECT NrLP FROM TS_Klienci WHERE ID=?"), {o.klient}).toInt(),
             5);
    QCOMPARE(o.zamkniecia, QStringList{QStringLiteral("NowyWyjazd")});
    QCOMPARE(core::state().TrybOkna, QStringLiteral("NowyWyjazd"));
    QCOMPARE(core::state().OknoEdycji, QString());
}

void TestZgloszenieForm::bezPodzialu()
{
    Okno o;
    ZgloszenieForm *z = o.otworz();
    o.wypelnijOsoby(3);
    QVERIFY(!z->XPCheck3->isChecked());
    z->XPText11->setText(QStringLiteral("800,00"));
    o.host().answerYes();
    z->Command1->click();
    QCOMPARE(liczbaZgloszen(), 1);
    const int id = o.ostatnie();
    QCOMPARE(o.kolumna(QStringLiteral("Ilosc"), id).toInt(), 3);
    QCOMPARE(o.kolumna(QStringLiteral("Koszt"), id).toDouble(), 800.0);
    QCOMPARE(o.kolumna(QStringLiteral("LpZ"), id).toInt(), 1);
    QCOMPARE(o.kolumna(QStringLiteral("Co"), id).toString(), QStringLiteral("O"));
    QCOMPARE(o.kolumna(QStringLiteral("Rejon1"), id).toInt(), o.malopolska);
    QCOMPARE(o.kolumna(QStringLiteral("Rejon2"), id).toInt(), o.bawaria);
    QCOMPARE(o.kolumna(QStringLiteral("Kraj2"), id).toInt(), o.niemcy);
    // Without the map no place is written; empty boxes are Null, the recipient is not written.
    for (const char *k : {"Lokalizacja1", "Lx1", "Ly2", "Kod1", "Ulica2", "1Telefon1", "Nazwisko",
                          "DataZP", "Uwagi"})
        QVERIFY2(o.kolumna(QLatin1String(k), id).isNull(), k);
    QCOMPARE(o.kolumna(QStringLiteral("IloscDB"), id).toInt(), 0);
    QCOMPARE(o.kolumna(QStringLiteral("Zaplata"), id).toInt(), 0);
    // After the save the stop country and region are the current ones.
    QCOMPARE(core::state().IDKraj, o.niemcy);
    QCOMPARE(core::state().IDRegion, o.bawaria);
}

void TestZgloszenieForm::tempKraj_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<int>("kierunek"); // chosen in the direction box when it is shown
    QTest::addColumn<int>("tempKraj");
    QTest::newRow("home to abroad") << "Poland" << "Niemcy" << 1 << 0;
    QTest::newRow("abroad to home") << "Niemcy" << "Poland" << 0 << 1;
    QTest::newRow("both home, chosen on the way back") << "Poland" << "Poland" << 1 << 1;
    QTest::newRow("both abroad, chosen outbound") << "Niemcy" << "Anglia" << 0 << 0;
    QTest::newRow("both abroad, chosen on the way back") << "Niemcy" << "Anglia" << 1 << 1;
}

void TestZgloszenieForm::tempKraj()
{
    QFETCH(QString, start);
    QFETCH(QString, stop);
    QFETCH(int, kierunek);
    QFETCH(int, tempKraj);
    Okno o;
    ZgloszenieForm *z = o.otworz();
    o.wypelnijOsoby(1);
    const auto region = [](const QString &kraj) {
        return kraj == QLatin1String("Poland")   ? QStringLiteral("Małopolska")
               : kraj == QLatin1String("Niemcy") ? QStringLiteral("Bawaria")
                                                 : QStringLiteral("Londyn");
    };
    o.wybierz(1, start, region(start));
    o.wybierz(2, stop, region(stop));
    if (!z->XPFrame6->isHidden())
        z->XPCombo7->setCurrentIndex(kierunek);
    z->Command1->click();
    QCOMPARE(liczbaZgloszen(), 1);
    QCOMPARE(o.kolumna(QStringLiteral("TempKraj"), o.ostatnie()).toInt(), tempKraj);
}

void TestZgloszenieForm::poprawaZachowujePlanowanie()
{
    Okno o;
    const int id = dodajZaplanowane(o.klient, o.malopolska, o.niemcy, o.bawaria);
    const int innyKlient = listytest::dodajKlienta(core::ConBaza(), "Nowak", "Anna");
    ZgloszenieForm *z = o.otworz(id);
    z->XPText2->setText(QStringLiteral("5.3.2027"));
    z->XPText4->setText(QStringLiteral("Wieliczka"));
    z->XPText5->setText(QStringLiteral("Długa"));
    o.host().answerYes(); // the stored cost differs from the suggestion
    z->Command1->click();
    QCOMPARE(o.host().messageTexts().size(), 1);
    QVERIFY(o.host().messages.first().question);
    QCOMPARE(liczbaZgloszen(), 1);
    // Moved to a date without bookings: the first position of that day.
    const QList<QPair<const char *, QVariant>> zachowane = {
        {"IDP", o.klient}, {"LpZ", 1}, {"A1", 3}, {"A2", 4}, {"Lp1", 2}, {"Lp2", 5},
        {"Potwierdz", 1},  {"Godzina", QStringLiteral("08:30")},      {"Przekaz", 1}};
    for (const auto &[k, v] : zachowane)
        QVERIFY2(o.kolumna(QLatin1String(k), id) == v, k);
    QCOMPARE(o.kolumna(QStringLiteral("Data"), id).toString(), QStringLiteral("2027-03-05"));
    QCOMPARE(o.kolumna(QStringLiteral("Miejscowosc1"), id).toString(), QStringLiteral("Wieliczka"));
    QCOMPARE(o.kolumna(QStringLiteral("Ulica1"), id).toString(), QStringLiteral("Długa"));
    QCOMPARE(o.kolumna(QStringLiteral("Koszt"), id).toDouble(), 12.5);
    QCOMPARE(o.kolumna(QStringLiteral("IloscDB"), id).toInt(), 1);
    QCOMPARE(o.kolumna(QStringLiteral("Zaplata"), id).toInt(), 3);
    // A booking without a key of this installation gets a fresh one, above every number given,
    // never its ID and the letter.
    QCOMPARE(o.kolumna(QStringLiteral("IDUni"), id).toString(), QString::number(id + 1) + 'A');
    // An edit marks no client.
    QVERIFY(wartosc(QStringLiteral("SELECT DataLP FROM TS_Klienci WHERE ID=?"), {o.klient}).isNull());
    QVERIFY(wartosc(QStringLiteral("SELECT DataLP FROM TS_Klienci WHERE ID=?"), {innyKlient})
                .isNull());
    QCOMPARE(o.zamkniecia, QStringList{QStringLiteral("PoprawWyjazd")});
}

void TestZgloszenieForm::awariaDrugiegoWiersza()
{
    Okno o;
    QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET Rozbij=1")));
    o.przeladuj();
    // The second row of a save is refused.
    QVERIFY(wykonaj(QStringLiteral(
        "CREATE TRIGGER odmowa BEFORE INSERT ON TS_Zgloszenia "
        "WHEN (SELECT COUNT(*) FROM TS_Zgloszenia) >= 1 "
        "BEGIN SELECT RAISE(ABORT, 'drugi wiersz odrzucony'); END")));
    ZgloszenieForm *z = o.otworz();
    o.wypelnijOsoby(3);
    z->Command1->click();
    QCOMPARE(o.host().messages.size(), 1);
    const QString tekst = o.host().messages.first().text;
    QVERIFY2(tekst.startsWith(QStringLiteral("Numer błędu: ")), qPrintable(tekst));
    QVERIFY(tekst.contains(QStringLiteral("Opis błędu: ")));
    QVERIFY(tekst.contains(QStringLiteral("drugi wiersz odrzucony")));
    QCOMPARE(liczbaZgloszen(), 0);
    QVERIFY(wartosc(QStringLiteral("SELECT DataLP FROM TS_Klienci WHERE ID=?"), {o.klient}).isNull());
    QTest::qWait(1);
    QVERIFY(o.okno);
    QVERIFY(o.zamkniecia.isEmpty());
    // The window shows the booking as it was entered: three persons, split.
    QCOMPARE(z->XPText1->text(), QStringLiteral("3"));
    QCOMPARE(z->XPText11->text(), QStringLiteral("900,00"));
    QVERIFY(!z->XPCheck3->isHidden());
}

void TestZgloszenieForm::klientUsunietyWTrakcie()
{
    Okno o;
    ZgloszenieForm *z = o.otworz();
    o.wypelnijOsoby(2);
    // Another desk deletes the client while the booking is being entered.
    QVERIFY(wykonaj(QStringLiteral("DELETE FROM TS_Klienci WHERE ID=?"), {o.klient}));
    z->Command1->click();
    QCOMPARE(o.host().messageTexts(),
             QStringList{QStringLiteral("Klient nie istnieje - mógł zostać usunięty na innym "
                                        "stanowisku. Zgłoszenie nie zostało zapisane.")});
    QCOMPARE(liczbaZgloszen(), 0);
    QTest::qWait(1);
    QVERIFY(o.okno);
    QVERIFY(o.zamkniecia.isEmpty());
}

void TestZgloszenieForm::daty_data()
{
    QTest::addColumn<QString>("wpis");
    QTest::addColumn<QString>("zapis"); // empty: refused
    QTest::newRow("short") << "1.2.2027" << "2027-02-01";
    QTest::newRow("dashes") << "01-02-2027" << "2027-02-01";
    QTest::newRow("stored form") << "2027-02-01" << "2027-02-01";
    QTest::newRow("no such day") << "31.02.2027" << "";
}

void TestZgloszenieForm::daty()
{
    QFETCH(QString, wpis);
    QFETCH(QString, zapis);
    Okno o;
    ZgloszenieForm *z = o.otworz();
    o.wypelnijOsoby(1);
    z->XPText2->setText(wpis);
    z->Command1->click();
    if (zapis.isEmpty()) {
        QCOMPARE(o.host().messageTexts(),
                 QStringList{QStringLiteral("Niepoprawnie wprowadzona DATA WYJAZDU - Popraw!")});
        QCOMPARE(liczbaZgloszen(), 0);
        return;
    }
    QCOMPARE(liczbaZgloszen(), 1);
    QCOMPARE(o.kolumna(QStringLiteral("Data"), o.ostatnie()).toString(), zapis);
}

void TestZgloszenieForm::paczkaZAdresatem()
{
    Okno o;
    ZgloszenieForm *z = o.otworz();
    o.wypelnijOsoby(1);
    o.rodzaj(1);
    z->XPText21->setText(QStringLiteral("Müller Hans"));
    z->XPText18->setText(QStringLiteral("+49 89 123"));
    // Only an order number: the order date is asked first.
    z->XPText24->setText(QStringLiteral("ZP/7"));
    z->Command1->click();
    QCOMPARE(o.host().messageTexts(),
             QStringList{QStringLiteral("Niepoprawnie wprowadzona DATA ZLECENIA / NADANIA - Popraw!")});
    QCOMPARE(z->focusWidget()->objectName(), QStringLiteral("XPText23"));
    z->XPText23->setText(QStringLiteral("20.1.2027"));
    z->XPText25->setText(QStringLiteral("03-02-2027"));
    o.host().messages.clear();
    z->Command1->click();
    QVERIFY(o.host().messages.isEmpty());
    const int id = o.ostatnie();
    QCOMPARE(o.kolumna(QStringLiteral("Co"), id).toString(), QStringLiteral("P"));
    QCOMPARE(o.kolumna(QStringLiteral("Nazwisko"), id).toString(), QStringLiteral("Müller Hans"));
    QCOMPARE(o.kolumna(QStringLiteral("Telefon"), id).toString(), QStringLiteral("+49 89 123"));
    QVERIFY(o.kolumna(QStringLiteral("Telefon2"), id).isNull());
    QCOMPARE(o.kolumna(QStringLiteral("DataZP"), id).toString(), QStringLiteral("2027-01-20"));
    QCOMPARE(o.kolumna(QStringLiteral("NrZP"), id).toString(), QStringLiteral("ZP/7"));
    QCOMPARE(o.kolumna(QStringLiteral("DzienZP"), id).toString(), QStringLiteral("2027-02-03"));
    QCOMPARE(o.kolumna(QStringLiteral("Koszt"), id).toDouble(), 120.0);
}

void TestZgloszenieForm::anulujIEsc()
{
    Okno o;
    ZgloszenieForm *z = o.otworz();
    o.wypelnijOsoby(2);
    z->Command2->click();
    QCOMPARE(liczbaZgloszen(), 0);
    QCOMPARE(core::state().TrybOkna, QString());
    QCOMPARE(core::state().WynikOK, 0);
    QCOMPARE(o.zamkniecia, QStringList{QString()});
    QTest::qWait(1);
    QVERIFY(!o.okno);

    o.zamkniecia.clear();
    z = o.otworz();
    o.wypelnijOsoby(2);
    QTest::keyClick(z->XPText5, Qt::Key_Escape);
    QCOMPARE(o.zamkniecia, QStringList{QString()});
    QCOMPARE(liczbaZgloszen(), 0);
}

// "Anuluj" on an edited booking writes nothing; when another desk deleted the booking, the window
// closes as an edit, so that the list is read again and no longer shows it.
void TestZgloszenieForm::anulujUsunietego_data()
{
    QTest::addColumn<bool>("usuniete");
    QTest::addColumn<bool>("zapisPrzed");
    QTest::addColumn<QString>("tryb");
    QTest::newRow("still there") << false << false << "";
    QTest::newRow("deleted by another desk") << true << false << "PoprawWyjazd";
    QTest::newRow("deleted, its save refused first") << true << true << "PoprawWyjazd";
}

void TestZgloszenieForm::anulujUsunietego()
{
    QFETCH(bool, usuniete);
    QFETCH(bool, zapisPrzed);
    QFETCH(QString, tryb);
    Okno o;
    const int id = dodajZaplanowane(o.klient, o.malopolska, o.niemcy, o.bawaria);
    ZgloszenieForm *z = o.otworz(id);
    QVERIFY(z);
    if (usuniete)
        QVERIFY(listytest::naInnymStanowisku(
            QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID = ?"), {id}));
    if (zapisPrzed) {
        z->Image16->click(); // the suggestion taken, so that no question about the cost comes
        z->XPText8->setText(QStringLiteral("Wieliczka"));
        z->Command1->click();
        QCOMPARE(o.host().messageTexts(),
                 QStringList{QStringLiteral("Zgłoszenie nie istnieje - mogło zostać usunięte na "
                                            "innym stanowisku. Zmiany nie zostały zapisane.")});
        QVERIFY(o.zamkniecia.isEmpty());
    }
    z->Command2->click();
    QCOMPARE(o.zamkniecia, QStringList{tryb});
    QCOMPARE(liczbaZgloszen(), usuniete ? 0 : 1);
}

void TestZgloszenieForm::seamOtwieraOkno()
{
    Okno o;
    booking::podlaczZgloszenie();
    const auto &seam = mainwindow::rozszerzenia().ZgloszenieForm;
    QVERIFY(seam);
    // The main window is not used by the load.
    mainwindow::OknoGlowne *brak = nullptr;
    core::OknoEdycyjne *w = seam(*brak, o.klient, 0);
    QVERIFY(qobject_cast<ZgloszenieForm *>(w));
    delete w;
    // A booking that is gone: the database's message, no window.
    QVERIFY(!seam(*brak, o.klient, 999));
    QCOMPARE(o.host().messages.size(), 1);
    QVERIFY(o.host().messages.first().text.contains(QStringLiteral("Nie znaleziono zgłoszenia.")));
}

QTEST_MAIN(TestZgloszenieForm)
#include "tst_zgloszenieform.moc"
