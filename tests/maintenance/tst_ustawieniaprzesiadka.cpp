// The frame "Miejsce przesiadki" of the settings window on the real map window and the shipped
// map data: place and address search, the stored location, Enter in the town box, the restore
// on the first activation, "Wyczyść", and the map that cannot be used.

#include "../map/MapaFormTestSupport.h"
#include "UstawieniaTestSupport.h"

#include "core/Lookups.h"
#include "core/Schema.h"
#include "map/Map.h"
#include "map/MapaPomoc.h"

#include <QComboBox>
#include <QPushButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QtTest>

using namespace maintenance;
using namespace ustawieniatest;

namespace
{

// The message the host records when a search, a restore or a country the map does not know yields
// no candidate; several tests expect exactly this one text.
const QString kBrak = QStringLiteral("Brak lokalizacji na mapie");
// The message the host records when the search has neither a postcode nor a town, both when the
// frame's search is clicked and when the restore finds no stored town.
const QString kBezMiejscowosci =
    QStringLiteral("Wprowadź KOD POCZTOWY lub NAZAWĘ MIEJSCOWOŚCI - Przerywam szukanie!");

// Reaches the map through the map window held in the map state, so it needs the fixture loaded in
// init; it is called before that nowhere.
map::Map &mapa()
{
    return *map::mapState().okno->MP->ActiveMap();
}

// The names of the pushpins on the map.
QStringList pinezki()
{
    // Walks every data set of the active map and every pushpin in each, so the result is empty
    // when nothing is pinned and keeps duplicates if two pins share a name.
    QStringList names;
    for (const map::MapDataSet *set : mapa().DataSets()->sets())
        for (const map::MapPushpin *p : set->pushpins())
            names << p->Location().Name();
    return names;
}

// Item texts in row order, so comparisons also check the order the form listed its candidates in.
QStringList pozycje(const QListWidget *list)
{
    QStringList s;
    for (int i = 0; i < list->count(); ++i)
        s << list->item(i)->text();
    return s;
}

// What the map's own place search finds for the text, as the precision of the record lets it.
QStringList miejsca(const QString &text)
{
    // Runs the map's place search directly and drops the first entry of WynikiSzukania, so the
    // result can be compared entry by entry with what the form puts into XPList1.
    map::SzukajMiejsca(text);
    return map::mapState().WynikiSzukania.mid(1);
}

QStringList adresy(const QString &town, const QString &code, const QString &country)
{
    // Like miejsca, but through the address search, with the town, the postcode and the country
    // given separately.
    map::SzukajAdresu(town, code, country);
    return map::mapState().WynikiSzukania.mid(1);
}

} // namespace

class UstawieniaPrzesiadkaTest : public QObject
{
    Q_OBJECT

private:
    // Owns the database environment, the scripted dialog host and the map window; it is rebuilt
    // for each test.
    std::unique_ptr<MapaFixture> m_mapa;
    std::unique_ptr<UstawieniaForm> form;
    // Incremented by the program-end hook installed in init, so a program end during a test does
    // not stop the run.
    int konce = 0;

    ScriptedDialogHost &host() { return m_mapa->env.host(); }

    // Both loads run in order and the country list is skipped if the settings fail; the messages
    // are cleared after both, so a test's checks see only the messages its own actions caused.
    bool wczytaj()
    {
        const bool ok = mainwindow::wczytajUstawienia() && mainwindow::wczytajKraje();
        host().messages.clear();
        return ok;
    }

    // Each call replaces the previous window, so the first activation, where the stored point is
    // restored, happens again for the new one; if activation never comes, only a warning is
    // printed and the test goes on.
    UstawieniaForm &otworz()
    {
        form = std::make_unique<UstawieniaForm>();
        form->show();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("settings window not active");
        return *form;
    }

    void wybierzKraj(const QString &name)
    {
        const int i = form->XPCombo3->findText(name);
        QVERIFY(i >= 0);
        form->XPCombo3->setCurrentIndex(i);
        // setCurrentIndex alone does not emit activated, which Qt emits only for user choices, so
        // the signal is emitted by hand to run the form's country handler.
        emit form->XPCombo3->activated(i);
    }

    void szukaj(const QString &code, const QString &town)
    {
        // An empty code with a town gives a place search, as the tests below show; a postcode
        // gives an address search.
        form->XPText3->setText(code);
        form->XPText4->setText(town);
        // Clicking Image1 starts the frame's search.
        QTest::mouseClick(form->Image1, Qt::LeftButton);
    }

    // A stored transfer point: all seven columns.
    void zapiszPunkt(const QVariant &kraj, const QVariant &kod, const QVariant &miasto,
                     const QVariant &lokalizacja)
    {
        // The statement has no WHERE, so every settings row gets the point; the number is always
        // "12" and the coordinates are 17.9 and 50.7, which anUnusableMapKeepsTheStoredPoint
        // checks after a save.
        QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Ustawienia SET IDKP=?, KodP=?, MiejscowoscP=?, "
                                       "NrMP=?, LokalizacjaP=?, LxP=?, LyP=?"),
                        {kraj, kod, miasto, QStringLiteral("12"), lokalizacja, 17.9, 50.7}));
        // Reloads so that the settings in memory, from which the window fills itself, match the
        // updated row.
        QVERIFY(wczytaj());
    }

    void zapisz()
    {
        host().messages.clear();
        // Command1 saves and closes: any message means the save was refused, and the window must
        // be hidden afterwards.
        QTest::mouseClick(form->Command1, Qt::LeftButton);
        QVERIFY2(host().messages.isEmpty(), qPrintable(host().messageTexts().join('|')));
        QVERIFY(!form->isVisible());
    }

private Q_SLOTS:
    void init()
    {
        m_mapa = std::make_unique<MapaFixture>();
        // The hook is set before the database and the map are loaded, so a program end raised
        // while loading is also counted instead of ending the test run.
        core::setProgramEnd([this] { ++konce; });
        QVERIFY(m_mapa->env.openMainDatabase());
        QVERIFY(m_mapa->load());
        QVERIFY(wczytaj());
    }
    void cleanup()
    {
        // The window goes first because it pins places on the map window that the fixture owns;
        // the hook is reset before the fixture is destroyed.
        form.reset();
        core::setProgramEnd({});
        m_mapa.reset();
    }

    void placeSearchPinsTheFirstCandidateAndIsSaved()
    {
        otworz();
        QVERIFY(form->Frame1->isEnabled());
        // No country is chosen when nothing is stored, so a search would first be refused.
        QCOMPARE(form->XPCombo3->currentIndex(), -1);
        wybierzKraj(QStringLiteral("Poland"));
        // wierszKraju is the row in RsKraje that the chosen country maps to; here it must lead to
        // the same country name.
        QCOMPARE(mainwindow::mainState()
                     .RsKraje.value(form->wierszKraju())
                     .value(QStringLiteral("Kraj"))
                     .toString(),
                 QStringLiteral("Poland"));
        szukaj(QString(), QStringLiteral("Opole"));
        QVERIFY(host().messages.isEmpty());
        const QStringList lista = pozycje(form->XPList1);
        QVERIFY(!lista.isEmpty());
        QCOMPARE(lista.first(), QStringLiteral("Opole, Polska"));
        QCOMPARE(form->XPList1->currentRow(), 0);
        QCOMPARE(pinezki(), QStringList{QStringLiteral("Opole, Polska")});
        // The coordinates of the pinned place, read before the save; the save stores index 0 as
        // LxP and index 1 as LyP.
        const auto wsp = map::mapState().WspolrzedneMiejsca;
        // The frame's list is the place search for the town and the country joined by a comma,
        // Opole,Poland here.
        QCOMPARE(lista, miejsca(QStringLiteral("Opole,Poland")));

        form->XPText10->setText(QStringLiteral("3a"));
        zapisz();
        QCOMPARE(zapisane("IDKP").toInt(), core::KrajID(QStringLiteral("Poland")));
        // An empty postcode box is stored as NULL, not as an empty text.
        QVERIFY(zapisane("KodP").isNull());
        QCOMPARE(zapisane("MiejscowoscP").toString(), QStringLiteral("Opole"));
        QCOMPARE(zapisane("NrMP").toString(), QStringLiteral("3a"));
        QCOMPARE(zapisane("LokalizacjaP").toString(), QStringLiteral("Opole, Polska"));
        // Compared as float, so the stored values match the pinned place to float precision.
        QCOMPARE(zapisane("LxP").toFloat(), wsp[0]);
        QCOMPARE(zapisane("LyP").toFloat(), wsp[1]);
        QVERIFY(std::abs(zapisane("LyP").toDouble() - 50.67) < 0.1); // Opole's latitude
    }

    void addressSearchWithAPostcode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("town");
        QTest::newRow("postcode and town") << QStringLiteral("45-001") << QStringLiteral("Opole");
        QTest::newRow("postcode alone") << QStringLiteral("45-001") << QString();
    }
    void addressSearchWithAPostcode()
    {
        QFETCH(QString, code);
        QFETCH(QString, town);
        otworz();
        wybierzKraj(QStringLiteral("Poland"));
        szukaj(code, town);
        // The expected list comes from the map's own address search with the same inputs, so the
        // test holds whether or not the shipped data knows the postcode.
        const QStringList oczekiwane = adresy(town, code, QStringLiteral("Poland"));
        if (oczekiwane.isEmpty()) {
            QCOMPARE(host().messageTexts(), QStringList{kBrak});
            QCOMPARE(form->XPList1->count(), 0);
        } else {
            QCOMPARE(pozycje(form->XPList1), oczekiwane);
            QCOMPARE(form->XPList1->currentRow(), 0);
        }
        // The postcode and town that only a place search would take as one text: none is done.
        QVERIFY(town.isEmpty() || oczekiwane.contains(QStringLiteral("Opole, Polska")));
        // The search leaves the postcode box as typed.
        QCOMPARE(form->XPText3->text(), code);
    }

    void theStoredLocation_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("listed");
        QTest::newRow("listed") << QString() << true;
        // A location the search does not list is put first and chosen.
        QTest::newRow("not listed") << QStringLiteral("Kraków, Polska") << false;
    }
    void theStoredLocation()
    {
        QFETCH(QString, stored);
        QFETCH(bool, listed);
        // At least three candidates are needed so that the last one differs from the first, which
        // the search would choose by default.
        const QStringList znalezione = miejsca(QStringLiteral("Osiek,Poland"));
        QVERIFY(znalezione.size() >= 3);
        // With the stored location set to the last candidate, the search must choose the last row
        // instead of row 0.
        if (listed)
            stored = znalezione.last();
        // The postcode is a NULL string, so the search is a place search for the town alone.
        zapiszPunkt(1, QVariant(QMetaType(QMetaType::QString)), QStringLiteral("Osiek"), stored);
        // The window is opened without the map, so that nothing is restored: the search runs
        // from the frame.
        mainwindow::mainState().MapaAktywna = false;
        otworz();
        mainwindow::mainState().MapaAktywna = true;
        form->Form_Load();
        wybierzKraj(QStringLiteral("Poland"));
        szukaj(QString(), QStringLiteral("Osiek"));
        QVERIFY(host().messages.isEmpty());
        const QStringList lista = pozycje(form->XPList1);
        if (listed) {
            QCOMPARE(lista, znalezione);
            QCOMPARE(form->XPList1->currentRow(), int(znalezione.size()) - 1);
        } else {
            // The stored location goes in front of the found candidates and is the one chosen, so
            // the list is one entry longer than the search result.
            QCOMPARE(lista, QStringList{stored} + znalezione);
            QCOMPARE(form->XPList1->currentRow(), 0);
        }
        QCOMPARE(form->XPList1->currentItem()->text(), stored);
        QCOMPARE(pinezki(), QStringList{stored});
    }

    void noCandidatesKeepTheList()
    {
        otworz();
        wybierzKraj(QStringLiteral("Poland"));
        szukaj(QString(), QStringLiteral("Osiek"));
        // A row other than 0 is chosen so the test can show that the failed search keeps the
        // selection too.
        form->XPList1->setCurrentRow(2);
        const QStringList przed = pozycje(form->XPList1);
        host().messages.clear();
        szukaj(QString(), QStringLiteral("Xyzzyville"));
        QCOMPARE(host().messageTexts(), QStringList{kBrak});
        // The icon value is checked as given.
        QCOMPARE(host().messages.first().icon, 16);
        QCOMPARE(pozycje(form->XPList1), przed);
        QCOMPARE(form->XPList1->currentRow(), 2);
    }

    void searchRefusals()
    {
        otworz();
        form->XPText4->setText(QStringLiteral("Opole"));
        form->XPText4->setFocus();
        // The click comes with the focus in the town box, so the check below shows the refusal
        // moves the focus to the country list.
        QTest::mouseClick(form->Image1, Qt::LeftButton);
        QCOMPARE(host().messageTexts(), QStringList{QStringLiteral("Nie wskazano KRAJU - Popraw!")});
        QCOMPARE(fokus(), QStringLiteral("XPCombo3"));
        host().messages.clear();
        wybierzKraj(QStringLiteral("Germany"));
        // A country but neither a postcode nor a town: refused before any search, and the list
        // stays empty.
        szukaj(QString(), QString());
        QCOMPARE(host().messageTexts(), QStringList{kBezMiejscowosci});
        QCOMPARE(form->XPList1->count(), 0);
        // Typing into the country list changes nothing.
        form->XPCombo3->setFocus();
        // Typing over the country list must not change the chosen country; the keys would
        // otherwise select Poland.
        QTest::keyClicks(form->XPCombo3, QStringLiteral("Po"));
        QCOMPARE(form->XPCombo3->currentText(), QStringLiteral("Germany"));
    }

    void enterInTheTownBox()
    {
        otworz();
        wybierzKraj(QStringLiteral("Poland"));
        // The stored location is none: the search chooses the first entry, Enter the first too.
        form->XPText4->setFocus();
        QTest::keyClicks(form->XPText4, QStringLiteral("Osiek"));
        // Enter in the town box runs the same search as Image1 and moves the focus to the list.
        QTest::keyClick(form->XPText4, Qt::Key_Return);
        QVERIFY(form->XPList1->count() >= 3);
        QCOMPARE(fokus(), QStringLiteral("XPList1"));
        QCOMPARE(form->XPList1->currentRow(), 0);
        QCOMPARE(pinezki(), QStringList{form->XPList1->item(0)->text()});
        // Picking another entry pins it instead.
        form->XPList1->setCurrentRow(1);
        QCOMPARE(pinezki(), QStringList{form->XPList1->item(1)->text()});
    }

    void restoreOnTheFirstActivation()
    {
        // A full stored point with a postcode, so the restore fills every box of the frame.
        zapiszPunkt(1, QStringLiteral("45-001"), QStringLiteral("Opole"),
                    QStringLiteral("Opole, Polska"));
        // Two other pins are put on the map first, so the check below shows that the restore
        // leaves only the transfer point pinned.
        QVERIFY(map::DodajPinezke(QStringLiteral("Kraków, Polska"), true, false, QStringLiteral("7"),
                                  QStringLiteral("P"))
                    .ok);
        QVERIFY(map::DodajPinezke(QStringLiteral("Gdańsk, Polska"), false, false,
                                  QStringLiteral("8"), QStringLiteral("P"))
                    .ok);
        otworz();
        QVERIFY(host().messages.isEmpty());
        QCOMPARE(form->XPCombo3->currentText(), QStringLiteral("Poland"));
        QCOMPARE(form->XPText3->text(), QStringLiteral("45-001"));
        QCOMPARE(form->XPText4->text(), QStringLiteral("Opole"));
        QCOMPARE(form->XPText10->text(), QStringLiteral("12"));
        QCOMPARE(form->XPList1->currentItem()->text(), QStringLiteral("Opole, Polska"));
        // The map shows the transfer point alone.
        QCOMPARE(pinezki(), QStringList{QStringLiteral("Opole, Polska")});
        // Later activations leave the frame as the user has it.
        form->XPText4->setText(QStringLiteral("Nysa"));
        // Only the first activation restores; this second one must keep the town the user typed.
        form->Form_Activate();
        QCOMPARE(form->XPText4->text(), QStringLiteral("Nysa"));
        // An untouched save stores the point again, with its coordinates.
        const auto wsp = map::mapState().WspolrzedneMiejsca;
        // The town is set back to Opole so the save stores the restored point as it was.
        form->XPText4->setText(QStringLiteral("Opole"));
        zapisz();
        QCOMPARE(zapisane("KodP").toString(), QStringLiteral("45-001"));
        QCOMPARE(zapisane("LokalizacjaP").toString(), QStringLiteral("Opole, Polska"));
        QCOMPARE(zapisane("LxP").toFloat(), wsp[0]);
    }

    void restoreThatFindsNothing_data()
    {
        QTest::addColumn<QVariant>("town");
        QTest::addColumn<QString>("message");
        // The stored town is not found, or none is stored: the restore gives the matching message
        // and an empty list.
        QTest::newRow("town no longer found") << QVariant(QStringLiteral("Xyzzyville")) << kBrak;
        QTest::newRow("no town stored") << QVariant(QMetaType(QMetaType::QString))
                                        << kBezMiejscowosci;
    }
    void restoreThatFindsNothing()
    {
        QFETCH(QVariant, town);
        QFETCH(QString, message);
        zapiszPunkt(1, QVariant(QMetaType(QMetaType::QString)), town,
                    QStringLiteral("Xyzzyville, Polska"));
        otworz();
        QCOMPARE(host().messageTexts(), QStringList{message});
        QCOMPARE(form->XPList1->count(), 0);
        // A save with nothing listed clears the stored point.
        zapisz();
        for (const char *c : {"IDKP", "KodP", "MiejscowoscP", "NrMP", "LokalizacjaP", "LxP", "LyP"})
            QVERIFY2(zapisane(QString::fromLatin1(c)).isNull(), c);
    }

    void clearThenSaveRemovesThePoint()
    {
        zapiszPunkt(1, QVariant(QMetaType(QMetaType::QString)), QStringLiteral("Opole"),
                    QStringLiteral("Opole, Polska"));
        otworz();
        QVERIFY(form->XPList1->count() > 0);
        // Image2 empties the country, the town, the number and the list.
        QTest::mouseClick(form->Image2, Qt::LeftButton);
        QCOMPARE(form->XPCombo3->currentText(), QString());
        QCOMPARE(form->XPText4->text(), QString());
        QCOMPARE(form->XPText10->text(), QString());
        QCOMPARE(form->XPList1->count(), 0);
        zapisz();
        for (const char *c : {"IDKP", "KodP", "MiejscowoscP", "NrMP", "LokalizacjaP", "LxP", "LyP"})
            QVERIFY2(zapisane(QString::fromLatin1(c)).isNull(), c);
    }

    void anUnusableMapKeepsTheStoredPoint()
    {
        zapiszPunkt(1, QStringLiteral("45-001"), QStringLiteral("Opole"),
                    QStringLiteral("Opole, Polska"));
        // With the map inactive, the frame is disabled and its country list stays empty.
        mainwindow::mainState().MapaAktywna = false;
        otworz();
        QVERIFY(!form->Frame1->isEnabled());
        QCOMPARE(form->XPCombo3->count(), 0);
        QCOMPARE(pinezki(), QStringList());
        // Another field is changed so that the save really writes; the transfer columns must keep
        // exactly what zapiszPunkt stored.
        form->XPText13[1]->setText(QStringLiteral("Inny etap"));
        zapisz();
        QCOMPARE(zapisane("Ng2").toString(), QStringLiteral("Inny etap"));
        QCOMPARE(zapisane("IDKP").toInt(), 1);
        QCOMPARE(zapisane("KodP").toString(), QStringLiteral("45-001"));
        QCOMPARE(zapisane("MiejscowoscP").toString(), QStringLiteral("Opole"));
        QCOMPARE(zapisane("NrMP").toString(), QStringLiteral("12"));
        QCOMPARE(zapisane("LokalizacjaP").toString(), QStringLiteral("Opole, Polska"));
        // The stored coordinates come back as the 17.9 and 50.7 written by zapiszPunkt, compared
        // as float.
        QCOMPARE(zapisane("LxP").toFloat(), 17.9f);
        QCOMPARE(zapisane("LyP").toFloat(), 50.7f);
    }

    void aCountryNameWithAnApostrophe()
    {
        // A country whose name holds an apostrophe is added and the countries are reloaded, so
        // choosing it must lead to its own row and ID.
        const int id = core::insertRow(core::ConBaza(), QStringLiteral("TS_Kraj"),
                                       {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
                                       {QStringLiteral("O'Land"), QStringLiteral("EU")});
        QVERIFY(id > 0);
        QVERIFY(wczytaj());
        otworz();
        wybierzKraj(QStringLiteral("O'Land"));
        QVERIFY(form->wierszKraju() >= 0);
        QCOMPARE(mainwindow::mainState()
                     .RsKraje.at(form->wierszKraju())
                     .value(QStringLiteral("ID"))
                     .toInt(),
                 id);
        // The map knows no such country: the search finds nothing.
        form->XPText4->setText(QStringLiteral("Opole"));
        QTest::mouseClick(form->Image1, Qt::LeftButton);
        QCOMPARE(host().messageTexts(), QStringList{kBrak});
    }
};

QTEST_MAIN(UstawieniaPrzesiadkaTest)
#include "tst_ustawieniaprzesiadka.moc"
