// The client card: the phone form, the save with its checks and its key, the phone check
// against other clients, the place search over the shipped gazetteer, and the cancel.

#include "../lists/ListyTestSupport.h"
#include "../map/MapaFormTestSupport.h"

#include "booking/KlientForm.h"
#include "booking/KlientZapis.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Slowniki.h"
#include "map/MapaPomoc.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>

#include <cmath>

using namespace booking;
using listytest::nul;

namespace
{

// Binds the values in order to the prepared query and returns the first column of the first row.
// It returns an invalid QVariant when exec fails or there is no row. So a missing client row reads
// as null, which the place tests rely on.
QVariant wartosc(const QString &sql, const QVariantList &v = {})
{
    QSqlQuery q(core::ConBaza());
    q.prepare(sql);
    for (const QVariant &x : v)
        q.addBindValue(x);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

// Runs raw SQL text without binds. Callers paste their values into it with arg().
bool wykonaj(const QString &sql)
{
    QSqlQuery q(core::ConBaza());
    return q.exec(sql);
}

int liczbaKlientow()
{
    return wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Klienci")).toInt();
}

// The message expected when a place search is started while MapaAktywna is off. \r\r splits it
// into two lines.
const QString kBrakMapy = QStringLiteral(
    "Nie wykryto danych mapy.\r\rKolveraMap nie może wskazać lokalizacji na mapie!");
const QString kNieWskazano = QStringLiteral("Nie wskazano lokalizacji - Popraw!");

// A database with the first-run defaults (Poland is country 1 with region 1 "Cała Polska",
// letter A), the countries and the settings in memory; the map loaded on request.
class Karty
{
public:
    // On the database file, or (serwer: the database's name) on the PostgreSQL test server.
    explicit Karty(bool zMapa = false, const QString &serwer = QString())
    {
        // The settings and the countries are read into memory right after the database opens.
        // Cards opened later take their country and region lists from that state.
        QVERIFY(serwer.isEmpty() ? f.env.openMainDatabase() : f.env.openServerDatabase(serwer));
        QVERIFY(mainwindow::wczytajUstawienia());
        QVERIFY(mainwindow::wczytajKraje());
        if (zMapa)
            QVERIFY(f.load());
        // MapaAktywna follows zMapa, so a fixture without a loaded map runs the card as if the map
        // were off.
        mainwindow::mainState().MapaAktywna = zMapa;
        // Cleared so that each test counts only the messages its own steps produce.
        f.env.host().messages.clear();
    }
    ~Karty()
    {
        // The QPointer is null once the card has deleted itself after a save or a cancel. Only a
        // card that is still alive is deleted here.
        if (karta)
            delete karta.data();
    }

    ScriptedDialogHost &host() { return f.env.host(); }

    // The card loaded and shown as its opener does, after its first activation.
    KlientForm *otworz(const QString &tryb, int id = 0)
    {
        // The mode word is set before loading. The card later sends it back through zamknieto, and
        // the tests compare it there.
        core::state().TrybOkna = tryb;
        karta = zaladujKlientForm(id);
        if (!karta)
            return nullptr;
        // The card is the context object, so the connection ends with the card. Each close adds
        // its text to zamkniecia: the mode word after a save, an empty string after a cancel.
        QObject::connect(karta, &core::OknoEdycyjne::zamknieto, karta,
                         [this](const QString &t) { zamkniecia << t; });
        karta->show();
        // One event-loop turn lets the card's activation run before the test touches any box.
        QTest::qWait(1);
        return karta;
    }

    // Every box filled validly (the country and the region of the first activation kept).
    void wypelnijWymagane()
    {
        // Surname, town and phone are enough for a save. The region (Cała Polska) and the status
        // (Neutralny) keep their defaults, which pass the checks.
        karta->XPText1->setText(QStringLiteral("Nowak"));
        karta->XPText4->setText(QStringLiteral("Kraków"));
        karta->XPText7->setText(QStringLiteral("600 100 200"));
    }

    MapaFixture f{true};
    QPointer<KlientForm> karta;
    QStringList zamkniecia;
};

} // namespace

class TestKlientForm : public QObject
{
    Q_OBJECT

private slots:
    void normalizujTelefon_data();
    void normalizujTelefon();

    void nowyKlientOtwieraSie();
    void kontrolePoKolei_data();
    void kontrolePoKolei();
    void pustePolaJakoNull();
    void poprawaNadajeKluczLokalny();
    void odmowaBazyZostawiaKarte();
    void klientUsunietyNaInnymStanowisku();
    void anulujNicNieZapisuje();
    void kategoriaDo20Znakow();
    void krajSpozaListy();
    void krajInnegoStanowiska();
    void slownikUsunietyInnegoStanowiska_data();
    void slownikUsunietyInnegoStanowiska();

    void telefonInnegoKlienta();
    void telefonWlasnyNieJestZglaszany();

    void bezMapyNieSzuka();
    void miejsceZnalezioneIZapisane();
    void nieznalezioneMiejsceNieZostawiaPoprzedniego();
    void zapisaneMiejsceWybranePrzyPoprawie();
    void miejscowoscZWpisu();
    void odczytanaPonownieBezMiejscaSprzed();
    void miejsceZMapy();
};

// --- Phone form ----------------------------------------------------------------------------------

void TestKlientForm::normalizujTelefon_data()
{
    QTest::addColumn<QString>("wpis");
    QTest::addColumn<QString>("wynik");
    // A nine-digit local number gains +48. The +48 form with separators reduces to the same text.
    // Thirteen digits starting 00 only gain a plus, seven digits stay as typed, and input without
    // digits becomes empty.
    QTest::newRow("nine digits with blanks") << "600 100 200" << "+48600100200";
    QTest::newRow("home prefix with plus and dashes") << "+48 600-100-200" << "+48600100200";
    QTest::newRow("thirteen digits from 00") << "0049123456789" << "+0049123456789";
    QTest::newRow("seven digits") << "1234567" << "1234567";
    QTest::newRow("no digit") << "abc" << "";
    QTest::newRow("empty") << "" << "";
}

void TestKlientForm::normalizujTelefon()
{
    QFETCH(QString, wpis);
    QFETCH(QString, wynik);
    // Compares the normalised number with the expected one for each row.
    QCOMPARE(NormalizujTelefon(wpis), wynik);
    // Normalising again changes nothing.
    QCOMPARE(NormalizujTelefon(wynik), wynik);
}

// --- Save ----------------------------------------------------------------------------------------

void TestKlientForm::nowyKlientOtwieraSie()
{
    // A new card must open on the first-run defaults and must not raise any message.
    Karty k;
    KlientForm *karta = k.otworz(QStringLiteral("NowyKlient"));
    QVERIFY(karta);
    QCOMPARE(karta->XPCombo1->currentText(), QStringLiteral("Poland"));
    QCOMPARE(karta->XPCombo2->currentText(), QStringLiteral("Cała Polska"));
    QCOMPARE(karta->XPCombo3->currentText(), QStringLiteral("Neutralny"));
    QCOMPARE(core::state().OknoEdycji, QStringLiteral("Klient"));
    // Nothing has been saved yet, so no name is waiting to be sent back.
    QCOMPARE(core::state().ZwrotnyTekst, QString());
    QVERIFY(k.host().messages.isEmpty());
}

void TestKlientForm::kontrolePoKolei_data()
{
    // Check k is failed with every later box empty too: it is the one reported.
    QTest::addColumn<int>("kontrola");
    QTest::addColumn<QString>("komunikat");
    QTest::addColumn<QString>("pole");
    QTest::newRow("surname") << 0 << "Nie wprowadzono NAZWISKA - Popraw!" << "XPText1";
    QTest::newRow("town") << 1 << "Nie wprowadzono NAZWY MIEJSCOWOŚCI - Popraw!" << "XPText4";
    QTest::newRow("region") << 2 << "Nie wprowadzono REJONU - Popraw!" << "XPCombo2";
    QTest::newRow("phone") << 3 << "Nie wprowadzono NUMERU TELEFONU - Popraw!" << "XPText7";
    QTest::newRow("status") << 4 << "Nie wprowadzono STATUSU - Popraw!" << "XPCombo3";
}

void TestKlientForm::kontrolePoKolei()
{
    QFETCH(int, kontrola);
    QFETCH(QString, komunikat);
    QFETCH(QString, pole);
    Karty k;
    KlientForm *karta = k.otworz(QStringLiteral("NowyKlient"));
    k.wypelnijWymagane();
    // Entry i empties the box of check i. The loop empties boxes kontrola through 4. For example,
    // kontrola 2 empties region, phone and status, yet only the region message may appear. This
    // shows the checks run in order and stop at the first failure.
    const std::function<void()> oproznij[] = {
        [karta] { karta->XPText1->clear(); },
        [karta] { karta->XPText4->clear(); },
        [karta] {
            // setEditText shows that XPCombo2 is editable. Clearing the index alone could leave a
            // region name typed in its line edit.
            karta->XPCombo2->setCurrentIndex(-1);
            karta->XPCombo2->setEditText(QString());
        },
        [karta] { karta->XPText7->clear(); },
        [karta] { karta->XPCombo3->setCurrentIndex(-1); },
    };
    for (int i = kontrola; i < 5; ++i)
        oproznij[i]();
    karta->Command1->click();
    QCOMPARE(k.host().messageTexts(), QStringList{komunikat});
    QVERIFY(k.host().beeps > 0);
    // Focus goes to the box of the failed check, as named in the data row.
    QVERIFY(karta->focusWidget());
    QCOMPARE(karta->focusWidget()->objectName(), pole);
    QCOMPARE(liczbaKlientow(), 0);
    // After a refused save the card stays open, no close has been reported and the mode word is
    // unchanged.
    QVERIFY(k.karta);
    QVERIFY(k.zamkniecia.isEmpty());
    QCOMPARE(core::state().TrybOkna, QStringLiteral("NowyKlient"));
}

void TestKlientForm::pustePolaJakoNull()
{
    Karty k;
    KlientForm *karta = k.otworz(QStringLiteral("NowyKlient"));
    k.wypelnijWymagane();
    karta->Command1->click();
    QVERIFY(k.host().messages.isEmpty());
    QCOMPARE(liczbaKlientow(), 1);
    // The table was empty, so MAX(ID) is the row just saved.
    const int id = wartosc(QStringLiteral("SELECT MAX(ID) FROM TS_Klienci")).toInt();
    // Boxes left blank must be stored as NULL, not as empty strings.
    for (const char *kolumna :
         {"Imie", "Kod", "NrM", "Ulica", "Dom", "Telefon2", "Poczta", "Kategoria", "Lokalizacja"})
        QVERIFY2(wartosc(QStringLiteral("SELECT %1 FROM TS_Klienci WHERE ID=?")
                             .arg(QLatin1String(kolumna)),
                         {id})
                     .isNull(),
                 kolumna);
    QCOMPARE(wartosc(QStringLiteral("SELECT Telefon1 FROM TS_Klienci WHERE ID=?"), {id}).toString(),
             QStringLiteral("+48600100200"));
    // The key is the new ID followed by the local letter A from the first-run defaults.
    QCOMPARE(wartosc(QStringLiteral("SELECT IDUni FROM TS_Klienci WHERE ID=?"), {id}).toString(),
             QString::number(id) + QLatin1Char('A'));
    QCOMPARE(wartosc(QStringLiteral("SELECT IDK FROM TS_Klienci WHERE ID=?"), {id}).toInt(), 1);
    // The region comes from the default "Cała Polska" row, not a fixed ID.
    QCOMPARE(wartosc(QStringLiteral("SELECT IDR FROM TS_Klienci WHERE ID=?"), {id}).toInt(),
             wartosc(QStringLiteral("SELECT ID FROM TS_Region WHERE Region='Cała Polska'"))
                 .toInt());
    QCOMPARE(wartosc(QStringLiteral("SELECT Staly FROM TS_Klienci WHERE ID=?"), {id}).toInt(), 0);
    // The name goes back with a blank for the missing first name; the mode word stays.
    QCOMPARE(core::state().ZwrotnyTekst, QStringLiteral("Nowak "));
    QCOMPARE(k.zamkniecia, QStringList{QStringLiteral("NowyKlient")});
    // OknoEdycji is cleared when the card closes after a save.
    QCOMPARE(core::state().OknoEdycji, QString());
    // After one event-loop turn the card has deleted itself, and the QPointer reads null.
    QTest::qWait(1);
    QVERIFY(!k.karta);
}

void TestKlientForm::poprawaNadajeKluczLokalny()
{
    Karty k;
    // Adds a second region in Poland so that the card has to select a region other than the
    // default one.
    const int region = core::insertRow(core::ConBaza(), QStringLiteral("TS_Region"),
                                       {QStringLiteral("IDP"), QStringLiteral("Region")},
                                       {1, QStringLiteral("Małopolska")});
    const int id = listytest::dodajKlienta(core::ConBaza(), "Kowalski", "Jan", "+48600100200",
                                           nul(), "Kraków", "VIP", "15B", 2, nul());
    QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Klienci SET IDK=1, IDR=%1 WHERE ID=%2")
                        .arg(region)
                        .arg(id)));
    KlientForm *karta = k.otworz(QStringLiteral("PoprawKlient"), id);
    QVERIFY(karta);
    QCOMPARE(karta->XPText1->text(), QStringLiteral("Kowalski"));
    QCOMPARE(karta->XPText3->text(), QString());
    QCOMPARE(karta->XPCombo1->currentText(), QStringLiteral("Poland"));
    QCOMPARE(karta->XPCombo2->currentText(), QStringLiteral("Małopolska"));
    // The client was stored with status 2, and the card shows it as Negatywny.
    QCOMPARE(karta->XPCombo3->currentText(), QStringLiteral("Negatywny"));
    QCOMPARE(karta->XPCombo4->currentText(), QStringLiteral("VIP"));
    karta->XPText2->setText(QStringLiteral("Janusz"));
    karta->Command1->click();
    QVERIFY(k.host().messages.isEmpty());
    QCOMPARE(liczbaKlientow(), 1);
    // Another installation's key gives way to a fresh key of the local letter, above every
    // number given: never the ID and the letter, which may be a key given before.
    QCOMPARE(wartosc(QStringLiteral("SELECT IDUni FROM TS_Klienci WHERE ID=?"), {id}).toString(),
             QString::number(id + 1) + QLatin1Char('A'));
    QCOMPARE(wartosc(QStringLiteral("SELECT Imie FROM TS_Klienci WHERE ID=?"), {id}).toString(),
             QStringLiteral("Janusz"));
    QCOMPARE(wartosc(QStringLiteral("SELECT IDR FROM TS_Klienci WHERE ID=?"), {id}).toInt(),
             region);
    QCOMPARE(core::state().ZwrotnyTekst, QStringLiteral("Kowalski Janusz"));
    QCOMPARE(k.zamkniecia, QStringList{QStringLiteral("PoprawKlient")});
}

// Another desk added Islandia with its region Reykjavik after this desk read its countries, and
// moved the client there: his card reads the countries again and shows both.
void TestKlientForm::krajInnegoStanowiska()
{
    // Another desk is simulated by a second connection named stanowisko_b. Its block ends before
    // closeConnection, so no handle to that connection outlives it.
    Karty k;
    const int id = listytest::dodajKlienta(core::ConBaza(), "Kowalski", "Jan", "+48600100200");
    const QString nazwa = QStringLiteral("stanowisko_b");
    {
        QSqlDatabase b = TestEnvironment::drugieStanowisko(nazwa);
        const int islandia = core::insertRow(b, QStringLiteral("TS_Kraj"),
                                             {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
                                             {QStringLiteral("Islandia"), QStringLiteral("EU")});
        const int reykjavik = core::insertRow(b, QStringLiteral("TS_Region"),
                                              {QStringLiteral("IDP"), QStringLiteral("Region")},
                                              {islandia, QStringLiteral("Reykjavik")});
        QVERIFY(islandia > 0 && reykjavik > 0);
        QSqlQuery q(b);
        QVERIFY(q.prepare(QStringLiteral("UPDATE TS_Klienci SET IDK=?, IDR=? WHERE ID=?")));
        for (const QVariant &w : {QVariant(islandia), QVariant(reykjavik), QVariant(id)})
            q.addBindValue(w);
        QVERIFY(q.exec());
    }
    core::closeConnection(nazwa);
    KlientForm *karta = k.otworz(QStringLiteral("PoprawKlient"), id);
    QVERIFY(karta);
    QCOMPARE(karta->XPCombo1->currentText(), QStringLiteral("Islandia"));
    QCOMPARE(karta->XPCombo2->currentText(), QStringLiteral("Reykjavik"));
    // On failure the message texts are joined with '|' and printed.
    QVERIFY2(k.host().messages.isEmpty(), qPrintable(k.host().messageTexts().join('|')));
}

// Another desk deleted the card's region (or renamed it), or its country with its regions,
// after the card showed it: the save is refused naming the row, no client is written, and the
// card reads the countries and the regions again.
void TestKlientForm::slownikUsunietyInnegoStanowiska_data()
{
    // zmiana is the index into these names: 0 deletes the region, 1 renames it and 2 deletes the
    // country. The rows also supply the serwer and poprawa columns fetched below.
    listytest::wierszeZmianSlownika({"region deleted", "region renamed", "country deleted"});
}

void TestKlientForm::slownikUsunietyInnegoStanowiska()
{
    QFETCH(bool, serwer);
    QFETCH(int, zmiana);
    QFETCH(bool, poprawa);
    // Rows meant for the server are skipped when no PostgreSQL test server answers.
    if (serwer && !TestEnvironment::serverAvailable())
        QSKIP("no PostgreSQL test server (scripts/test starts one)");
    Karty k(false, serwer ? QStringLiteral("kolvera_klient_slownik") : QString());
    const int islandia = core::insertRow(core::ConBaza(), QStringLiteral("TS_Kraj"),
                                         {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
                                         {QStringLiteral("Islandia"), QStringLiteral("EU")});
    // reykjavik keeps the ID of the first insert. Akureyri stays, so the country still has a
    // region after Reykjavik is deleted.
    int reykjavik = 0;
    for (const char *r : {"Reykjavik", "Akureyri"}) {
        const int id = core::insertRow(core::ConBaza(), QStringLiteral("TS_Region"),
                                       {QStringLiteral("IDP"), QStringLiteral("Region")},
                                       {islandia, QString::fromUtf8(r)});
        if (!reykjavik)
            reykjavik = id;
    }
    // Read again so that Islandia is in the in-memory list before the card opens.
    QVERIFY(mainwindow::wczytajKraje());
    const int id =
        poprawa ? listytest::dodajKlienta(core::ConBaza(), "Kowalski", "Jan", "+48600100200") : 0;
    if (poprawa) {
        QSqlQuery q(core::ConBaza());
        QVERIFY(q.prepare(QStringLiteral("UPDATE TS_Klienci SET IDK=?, IDR=? WHERE ID=?")));
        for (const QVariant &w : {QVariant(islandia), QVariant(reykjavik), QVariant(id)})
            q.addBindValue(w);
        QVERIFY(q.exec());
    }
    KlientForm *karta =
        k.otworz(poprawa ? QStringLiteral("PoprawKlient") : QStringLiteral("NowyKlient"), id);
    QVERIFY(karta);
    k.wypelnijWymagane();
    // For a new client the operator picks Islandia first. XPCombo1_Click refills the regions
    // before Reykjavik is chosen.
    if (!poprawa) {
        karta->XPCombo1->setCurrentIndex(karta->XPCombo1->findText(QStringLiteral("Islandia")));
        karta->XPCombo1_Click();
        karta->XPCombo2->setCurrentIndex(karta->XPCombo2->findText(QStringLiteral("Reykjavik")));
    }
    QCOMPARE(karta->XPCombo2->currentText(), QStringLiteral("Reykjavik"));
    // The baseline is 0 clients for a new card and 1 for an edit. The refused save must leave it
    // unchanged.
    const int klienci = liczbaKlientow();
    const QString nazwa = QStringLiteral("stanowisko_b");
    {
        QSqlDatabase b = TestEnvironment::drugieStanowisko(nazwa);
        QSqlQuery q(b);
        QVERIFY(q.prepare(
            zmiana == 0 ? QStringLiteral("DELETE FROM TS_Region WHERE ID=?")
            : zmiana == 1
                ? QStringLiteral("UPDATE TS_Region SET Region='Reykjav\u00edk' WHERE ID=?")
                : QStringLiteral("DELETE FROM TS_Region WHERE IDP=?")));
        // For a country deletion its regions go first by IDP, then the TS_Kraj row is deleted.
        q.addBindValue(zmiana == 2 ? islandia : reykjavik);
        QVERIFY(q.exec());
        if (zmiana == 2) {
            QVERIFY(q.prepare(QStringLiteral("DELETE FROM TS_Kraj WHERE ID=?")));
            q.addBindValue(islandia);
            QVERIFY(q.exec());
        }
    }
    core::closeConnection(nazwa);
    k.host().messages.clear();
    karta->Command1->click();
    QCOMPARE(k.host().messageTexts(),
             QStringList{(zmiana == 2 ? QStringLiteral("Kraj \u201eIslandia\u201d")
                                      : QStringLiteral("Region \u201eReykjavik\u201d")) +
                         QStringLiteral(" nie istnieje - mógł zostać usunięty lub zmieniony na "
                                        "innym stanowisku. Zmiany nie zostały zapisane.")});
    QVERIFY(k.zamkniecia.isEmpty());
    QCOMPARE(liczbaKlientow(), klienci);
    // On an edit the stored row keeps the old region ID; nothing was written.
    if (poprawa)
        QCOMPARE(wartosc(QStringLiteral("SELECT IDR FROM TS_Klienci WHERE ID=?"), {id}).toInt(),
                 reykjavik);
    // Read again: what another desk left.
    if (zmiana == 2) {
        // With the country gone, nothing is selected and no regions are listed.
        QCOMPARE(karta->XPCombo1->currentIndex(), -1);
        QCOMPARE(karta->XPCombo2->count(), 0);
        return;
    }
    QCOMPARE(karta->XPCombo1->currentText(), QStringLiteral("Islandia"));
    QCOMPARE(karta->XPCombo2->currentText(), QString());
    // Worked out: a deleted region leaves only Akureyri, so the count is 1. A rename leaves
    // Akureyri and Reykjavík, so the count is 2. In both cases no region is selected.
    QCOMPARE(karta->XPCombo2->count(), 2 - (zmiana == 0 ? 1 : 0));
}

void TestKlientForm::odmowaBazyZostawiaKarte()
{
    Karty k;
    // The row and its key cannot be written (the key is written with the new row).
    QVERIFY(wykonaj(QStringLiteral(
        "CREATE TRIGGER odmowa BEFORE INSERT ON TS_Klienci WHEN NEW.IDUni IS NOT NULL "
        "BEGIN SELECT RAISE(ABORT, 'odmowa zapisu'); END")));
    // The trigger lets the plain insert through only while IDUni is null. The message checked
    // below must carry the database's error text.
    KlientForm *karta = k.otworz(QStringLiteral("NowyKlient"));
    k.wypelnijWymagane();
    karta->Command1->click();
    QCOMPARE(k.host().messages.size(), 1);
    const QString tekst = k.host().messages.first().text;
    QVERIFY2(tekst.startsWith(QStringLiteral("Numer błędu: ")), qPrintable(tekst));
    QVERIFY(tekst.contains(QStringLiteral("Opis błędu: ")));
    QVERIFY(tekst.contains(QStringLiteral("odmowa zapisu")));
    QCOMPARE(liczbaKlientow(), 0);
    QTest::qWait(1);
    // After the database refuses the write, the card stays open with the typed surname kept, and
    // no close has been reported.
    QVERIFY(k.karta);
    QVERIFY(k.zamkniecia.isEmpty());
    QCOMPARE(karta->XPText1->text(), QStringLiteral("Nowak"));
}

// The client another desk deleted while the card was open: the operator is told, nothing is
// stored (no row comes back), and the card closes as an edit, so that the list is read again.
void TestKlientForm::klientUsunietyNaInnymStanowisku()
{
    Karty k;
    const int id = listytest::dodajKlienta(core::ConBaza(), "Kowalski", "Jan", "+48600100200",
                                           nul(), "Kraków");
    KlientForm *karta = k.otworz(QStringLiteral("PoprawKlient"), id);
    QVERIFY(karta);
    // The client is deleted on another connection after the card has opened, so the card still
    // holds the old row.
    QVERIFY(listytest::naInnymStanowisku(QStringLiteral("DELETE FROM TS_Klienci WHERE ID = ?"),
                                         {id}));
    karta->XPText2->setText(QStringLiteral("Janusz"));
    karta->Command1->click();
    QCOMPARE(k.host().messageTexts(),
             QStringList{QStringLiteral("Klient nie istnieje - mógł zostać usunięty na innym "
                                        "stanowisku. Zmiany nie zostały zapisane.")});
    // The count of 0 shows that the refused edit did not insert the client again.
    QCOMPARE(liczbaKlientow(), 0);
    QTest::qWait(1);
    QVERIFY(!k.karta);
    QCOMPARE(k.zamkniecia, QStringList{QStringLiteral("PoprawKlient")});
}

void TestKlientForm::anulujNicNieZapisuje()
{
    Karty k;
    KlientForm *karta = k.otworz(QStringLiteral("NowyKlient"));
    k.wypelnijWymagane();
    // Command2 cancels: the mode word and WynikOK are reset, and the close is reported with an
    // empty string.
    karta->Command2->click();
    QCOMPARE(liczbaKlientow(), 0);
    QCOMPARE(core::state().TrybOkna, QString());
    QCOMPARE(core::state().WynikOK, 0);
    QCOMPARE(k.zamkniecia, QStringList{QString()});
}

void TestKlientForm::kategoriaDo20Znakow()
{
    Karty k;
    KlientForm *karta = k.otworz(QStringLiteral("NowyKlient"));
    // The category takes 20 characters; a 21st key press is dropped.
    karta->XPCombo4->setEditText(QStringLiteral("12345678901234567890"));
    QTest::keyClick(karta->XPCombo4->lineEdit(), Qt::Key_X);
    QCOMPARE(karta->XPCombo4->currentText(), QStringLiteral("12345678901234567890"));
}

void TestKlientForm::krajSpozaListy()
{
    Karty k;
    const int id = listytest::dodajKlienta(core::ConBaza(), "Kowalski", "Jan", "+48600100200");
    // Country 999 is not in the in-memory list. Opening the card reports this and leaves the
    // region list empty.
    QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Klienci SET IDK=999, IDR=1 WHERE ID=%1").arg(id)));
    KlientForm *karta = k.otworz(QStringLiteral("PoprawKlient"), id);
    QCOMPARE(k.host().messageTexts(), QStringList{QStringLiteral("KRAJ z poza listy!")});
    QCOMPARE(karta->XPCombo2->currentText(), QString());
    QCOMPARE(karta->XPCombo2->count(), 0);
}

// --- Phone check ---------------------------------------------------------------------------------

void TestKlientForm::telefonInnegoKlienta()
{
    Karty k;
    // Kowalski holds the number as his second phone, with status 3. Zieliński holds +48700700700
    // as his first phone, with status 1. So the check has to look at both phone columns.
    listytest::dodajKlienta(core::ConBaza(), "Kowalski", "Jan", nul(), "+48600100200", nul(),
                            nul(), nul(), 3);
    listytest::dodajKlienta(core::ConBaza(), "Zieliński", nul(), "+48700700700", nul(), nul(),
                            nul(), nul(), 1);
    KlientForm *karta = k.otworz(QStringLiteral("NowyKlient"));
    karta->XPText7->setText(QStringLiteral("600 100 200"));
    // Image2 runs the phone check. The typed number is first normalised in its box.
    karta->Image2->click();
    QCOMPARE(karta->XPText7->text(), QStringLiteral("+48600100200"));
    QCOMPARE(k.host().messageTexts(),
             QStringList{QStringLiteral("Numer telefonu należy do:\r\rKowalski Jan    status: "
                                        "!!! NIE !!!")});
    // The warning uses icon 16; the all-clear below uses icon 64.
    QCOMPARE(k.host().messages.first().icon, 16);

    // Both phones held by others: two blocks in one message.
    k.host().messages.clear();
    karta->XPText8->setText(QStringLiteral("700-700-700"));
    // Return in the second phone box runs the same check over both boxes. Each owner line is
    // surname, a blank, first name, then four blanks. Zieliński has no first name, so he gets five
    // blanks before "status".
    QTest::keyClick(karta->XPText8, Qt::Key_Return);
    QCOMPARE(karta->XPText8->text(), QStringLiteral("+48700700700"));
    QCOMPARE(k.host().messageTexts(),
             QStringList{QStringLiteral("Numer telefonu należy do:\r\rKowalski Jan    status: "
                                        "!!! NIE !!!\r\rZieliński     status: Pozytywny")});

    // A box without a digit names nobody.
    k.host().messages.clear();
    // "brak" normalises to empty and XPText8 is empty, so no owner can match.
    karta->XPText7->setText(QStringLiteral("brak"));
    karta->XPText8->clear();
    karta->Image2->click();
    QCOMPARE(k.host().messageTexts(), QStringList{QStringLiteral("Z telefonem jest wszystko OK.")});
    QCOMPARE(k.host().messages.first().icon, 64);
}

void TestKlientForm::telefonWlasnyNieJestZglaszany()
{
    Karty k;
    const int id = listytest::dodajKlienta(core::ConBaza(), "Kowalski", "Jan", "+48600100200",
                                           "+48500500500", nul(), nul(), nul(), 3);
    KlientForm *karta = k.otworz(QStringLiteral("PoprawKlient"), id);
    k.host().messages.clear();
    // The client's own two numbers are not reported against himself.
    karta->Image2->click();
    QCOMPARE(k.host().messageTexts(), QStringList{QStringLiteral("Z telefonem jest wszystko OK.")});
}

// --- Place search --------------------------------------------------------------------------------

void TestKlientForm::bezMapyNieSzuka()
{
    Karty k;
    KlientForm *karta = k.otworz(QStringLiteral("NowyKlient"));
    karta->XPText4->setText(QStringLiteral("Kraków"));
    // Without map data the search only warns and leaves the candidate list empty.
    karta->Image1->click();
    QCOMPARE(k.host().messageTexts(), QStringList{kBrakMapy});
    QCOMPARE(karta->XPList1->count(), 0);
}

void TestKlientForm::miejsceZnalezioneIZapisane()
{
    Karty k(true);
    KlientForm *karta = k.otworz(QStringLiteral("NowyKlient"));
    k.wypelnijWymagane();
    // Return in the town box runs the place search, just as Image1 does.
    QTest::keyClick(karta->XPText4, Qt::Key_Return);
    QVERIFY(k.host().messages.isEmpty());
    QVERIFY(karta->XPList1->count() >= 1);
    QCOMPARE(karta->XPList1->item(0)->text(), QStringLiteral("Kraków, Polska"));

    // A new client's candidates start unselected: the first save asks once and preselects.
    karta->XPList1->clearSelection();
    // The first save is refused once and selects the first candidate. The second save then stores
    // it.
    karta->Command1->click();
    QCOMPARE(k.host().messageTexts(), QStringList{kNieWskazano});
    QCOMPARE(karta->wybranaLokalizacja(), QStringLiteral("Kraków, Polska"));
    QCOMPARE(liczbaKlientow(), 0);
    karta->Command1->click();
    QCOMPARE(liczbaKlientow(), 1);
    const QString miejsce =
        wartosc(QStringLiteral("SELECT Lokalizacja FROM TS_Klienci")).toString();
    QCOMPARE(miejsce, QStringLiteral("Kraków, Polska"));

    // The stored place is found on the map where Kraków is.
    const map::Pinezka p = map::DodajPinezke(miejsce, true, false, QStringLiteral("1"),
                                             QStringLiteral("O"));
    QVERIFY(p.ok);
    QVERIFY(std::abs(p.szerokosc - 50.06) < 0.05);
    QVERIFY(std::abs(p.dlugosc - 19.94) < 0.05);
}

void TestKlientForm::nieznalezioneMiejsceNieZostawiaPoprzedniego()
{
    Karty k(true);
    KlientForm *karta = k.otworz(QStringLiteral("NowyKlient"));
    k.wypelnijWymagane();
    karta->Image1->click();
    QVERIFY(karta->XPList1->count() >= 1);
    // A candidate is selected before the town changes, to show that the next search drops it.
    karta->XPList1->setCurrentRow(0);

    // The town is corrected to one the map does not know.
    karta->XPText4->setText(QStringLiteral("Xyzzyville"));
    karta->Image1->click();
    // A search with no hits empties the list. The earlier selection goes with it, so the save is
    // refused.
    QCOMPARE(k.host().messageTexts(), QStringList{QStringLiteral("Brak lokalizacji na mapie")});
    QCOMPARE(karta->XPList1->count(), 0);
    k.host().messages.clear();
    karta->Command1->click();
    QCOMPARE(k.host().messageTexts(), QStringList{kNieWskazano});
    QCOMPARE(liczbaKlientow(), 0);
    // No client was stored, so the query finds no row and reads null.
    QVERIFY(wartosc(QStringLiteral("SELECT Lokalizacja FROM TS_Klienci")).isNull());
}

void TestKlientForm::zapisaneMiejsceWybranePrzyPoprawie()
{
    Karty k(true);
    const int id = listytest::dodajKlienta(core::ConBaza(), "Kowalski", "Jan", "+48600100200",
                                           nul(), "Kraków", nul(), "1A");
    QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Klienci SET IDK=1, IDR=1 WHERE ID=%1").arg(id)));
    // Candidates of the search the card runs when it opens.
    map::SzukajMiejsca(QStringLiteral("Kraków,Poland"));
    const QStringList kandydaci = map::mapState().WynikiSzukania.mid(1);
    QVERIFY(kandydaci.size() >= 1);

    // Stored place among the candidates: that entry is selected.
    const QString ostatni = kandydaci.last();
    // The last candidate is stored, so the card must open with its last row selected.
    QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Klienci SET Lokalizacja='%1' WHERE ID=%2")
                        .arg(ostatni)
                        .arg(id)));
    KlientForm *karta = k.otworz(QStringLiteral("PoprawKlient"), id);
    QCOMPARE(karta->XPList1->count(), kandydaci.size());
    QCOMPARE(karta->XPList1->currentRow(), int(kandydaci.size()) - 1);
    QCOMPARE(karta->wybranaLokalizacja(), ostatni);
    // Deleting directly nulls k.karta, and otworz sets it again below.
    delete karta;

    // Stored place from the map, not among them: first, selected, above the candidates.
    const QString zMapy = QStringLiteral("Kraków, [50,02000 19,99000]");
    QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Klienci SET Lokalizacja='%1' WHERE ID=%2")
                        .arg(zMapy)
                        .arg(id)));
    karta = k.otworz(QStringLiteral("PoprawKlient"), id);
    QCOMPARE(karta->XPList1->count(), kandydaci.size() + 1);
    QCOMPARE(karta->wybranaLokalizacja(), zMapy);
    karta->Command1->click();
    QCOMPARE(wartosc(QStringLiteral("SELECT Lokalizacja FROM TS_Klienci WHERE ID=?"), {id})
                 .toString(),
             zMapy);
}

// A client stored without a town: the operator finds and picks "Kraków, Polska", another desk
// saves the card meanwhile, the save is refused and the card read again. The card then holds
// no place of the town typed before: a town typed next is never saved with it.
void TestKlientForm::odczytanaPonownieBezMiejscaSprzed()
{
    Karty k(true);
    const int id = listytest::dodajKlienta(core::ConBaza(), "Kowalski", "Jan", "+48600100200",
                                           nul(), nul(), nul(), "1A");
    QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Klienci SET IDK=1, IDR=1 WHERE ID=%1").arg(id)));
    // The client has no stored town, so the card opens with no candidates.
    KlientForm *karta = k.otworz(QStringLiteral("PoprawKlient"), id);
    QVERIFY(karta);
    karta->XPText4->setText(QStringLiteral("Kraków"));
    karta->Image1->click();
    QVERIFY(karta->XPList1->count() >= 1);
    karta->XPList1->setCurrentRow(0);
    QCOMPARE(karta->wybranaLokalizacja(), QStringLiteral("Kraków, Polska"));
    // Another desk's save of the card.
    QVERIFY(wykonaj(
        QStringLiteral("UPDATE TS_Klienci SET Telefon1='+48700700700' WHERE ID=%1").arg(id)));
    k.host().messages.clear();
    // The yes answer to the save's question makes the card read the row again: the phone comes
    // from the database and the town comes back empty.
    k.host().answerYes();
    karta->Command1->click();
    QVERIFY(!k.host().messages.isEmpty() && k.host().messages.first().question);
    QCOMPARE(karta->XPText7->text(), QStringLiteral("+48700700700"));
    QCOMPARE(karta->XPText4->text(), QString());
    // The place picked before the reload is gone, so "Gdańsk" typed afterwards cannot be saved
    // with the Kraków place.
    QCOMPARE(karta->wybranaLokalizacja(), QString());
    QCOMPARE(karta->XPList1->count(), 0);
    karta->XPText4->setText(QStringLiteral("Gdańsk"));
    k.host().messages.clear();
    karta->Command1->click();
    QCOMPARE(k.host().messageTexts(), QStringList{kNieWskazano});
    QVERIFY(wartosc(QStringLiteral("SELECT Lokalizacja FROM TS_Klienci WHERE ID=?"), {id})
                .isNull());
}

void TestKlientForm::miejscowoscZWpisu()
{
    Karty k(true);
    KlientForm *karta = k.otworz(QStringLiteral("NowyKlient"));
    // A double-click copies the text before the first comma into the town box. An entry without a
    // comma leaves the town unchanged, so "Nowy Targ" stays.
    karta->XPList1->addItems({QStringLiteral("Nowy Targ, Małopolskie, Polska"),
                              QStringLiteral("Bez przecinka")});
    karta->XPList1->setCurrentRow(0);
    karta->XPList1_DblClick();
    QCOMPARE(karta->XPText4->text(), QStringLiteral("Nowy Targ"));
    karta->XPList1->setCurrentRow(1);
    karta->XPList1_DblClick();
    QCOMPARE(karta->XPText4->text(), QStringLiteral("Nowy Targ"));
}

void TestKlientForm::miejsceZMapy()
{
    Karty k(true);
    KlientForm *karta = k.otworz(QStringLiteral("NowyKlient"));
    karta->XPList1->addItem(QStringLiteral("Kraków, Polska"));
    // The map's place becomes the town. The chosen place is the name followed by the coordinates
    // in brackets, to five decimals with decimal commas: 49.98718 is written as 49,98718. The list
    // still holds one entry.
    karta->miejsceZMapy(QStringLiteral("Wieliczka"), 49.98718, 20.06107);
    QCOMPARE(karta->XPText4->text(), QStringLiteral("Wieliczka"));
    QCOMPARE(karta->XPList1->count(), 1);
    QCOMPARE(karta->wybranaLokalizacja(), QStringLiteral("Wieliczka, [49,98718 20,06107]"));
}

QTEST_MAIN(TestKlientForm)
#include "tst_klientform.moc"
