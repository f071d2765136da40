// The dictionary window, through the countries window: duplicates, edit mode, the home country,
// Esc, and the delete behind the options password and two questions.

#include "SlownikiTestSupport.h"
#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/HasloForm.h"
#include "core/Schema.h"
#include "dictionaries/KrajForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace dictionaries;
using namespace slownikitest;

namespace
{
const QString kNie = QStringLiteral("Nieprawidłowe hasło - brak dostępu do opcji!");
const QString kPytanie1 = QStringLiteral("Czy jesteś pewien że usunąć wskazany kraj ?");
const QString kPytanie2 = QStringLiteral("Program gotowy do usunięcia danych - Kontynuować ?");
const QString kBladZapisu = QStringLiteral("Nie udało się zapisać zmian w bazie danych.\r");
const QString kBrakWiersza =
    QStringLiteral("Wskazany wiersz nie istnieje - mógł zostać usunięty.");
} // namespace

class KrajFormTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<KrajForm> form;

    ScriptedDialogHost &host() { return env->host(); }

    // Replacing the pointer destroys any window left from earlier in the same test. A window that
    // is not reported as exposed only draws a warning, so the test still runs. Messages and beeps
    // from opening are then cleared, so checks see only what the test itself caused.
    KrajForm &otworz()
    {
        form = std::make_unique<KrajForm>();
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("window not exposed");
        host().messages.clear();
        host().beeps = 0;
        return *form;
    }

    // The name box is cleared, then filled one key at a time, so the limits the line edit puts on
    // typing apply, as in nameRespectsColumnWidth. A negative waluta leaves the currency as it is.
    // Otherwise the index picks from the three listed codes: 0 is EU, 1 is GBP and 2 is CHF in
    // these tests.
    void wpisz(const QString &nazwa, int waluta = -1)
    {
        form->XPText1->setEditText(QString());
        QTest::keyClicks(form->XPText1->lineEdit(), nazwa);
        if (waluta >= 0)
            form->XPCombo1->setCurrentIndex(waluta);
    }

    void zapisz() { QTest::mouseClick(form->Command1, Qt::LeftButton); }

    // Counts straight from the table, not from the grid, so a save that only changes the screen is
    // still caught.
    int krajow() { return ile(QStringLiteral("SELECT COUNT(*) FROM TS_Kraj")); }

    // Selects the country's row and presses the delete button.
    void usun(const QString &kraj)
    {
        // A failed QVERIFY here returns from this helper only; the calling test goes on past the
        // click, but the failure is already recorded, so a missing row cannot pass unnoticed.
        const int r = wiersz(form->Grid1, kraj);
        QVERIFY(r >= 0);
        kliknijKomorke(form->Grid1, r);
        // The button is checked before the click so that a disabled delete button fails here
        // instead of looking like a refused delete later on.
        QVERIFY(form->Command2->isEnabled());
        QTest::mouseClick(form->Command2, Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        // Each test gets a new environment whose main database is opened with its seed data. Every
        // count in these tests starts from that seed: six countries and one region for each of
        // them.
        env = std::make_unique<TestEnvironment>();
        QVERIFY(env->openMainDatabase(true));
    }
    void cleanup()
    {
        // The window is destroyed first, while the environment it worked against still exists.
        form.reset();
        env.reset();
    }

    void listsCountriesByName()
    {
        otworz();
        QCOMPARE(form->windowTitle(), QStringLiteral("Kraj"));
        // The seeded list is sorted by name: Belgium first, United Kingdom last with GBP. Column 0
        // of the fourth row shows 4. The first row is current at open.
        QCOMPARE(form->Grid1->rowCount(), 6);
        QCOMPARE(form->Grid1->item(0, 1)->text(), QStringLiteral("Belgium"));
        QCOMPARE(form->Grid1->item(5, 1)->text(), QStringLiteral("United Kingdom"));
        QCOMPARE(form->Grid1->item(5, 2)->text(), QStringLiteral("GBP"));
        QCOMPARE(form->Grid1->item(3, 0)->text(), QStringLiteral("4"));
        QCOMPARE(form->Grid1->horizontalHeaderItem(2)->text(), QStringLiteral("Waluta"));
        QCOMPARE(form->Grid1->currentRow(), 0);
        // The currency box lists three codes, with CHF last. The name box offers 29 entries that
        // do not include Poland. Both boxes start with no text.
        QCOMPARE(form->XPCombo1->count(), 3);
        QCOMPARE(form->XPCombo1->itemText(2), QStringLiteral("CHF"));
        QCOMPARE(form->XPText1->count(), 29);
        QVERIFY(form->XPText1->findText(QStringLiteral("Poland")) < 0);
        QCOMPARE(form->XPText1->currentText(), QString());
        QCOMPARE(form->XPCombo1->currentText(), QString());
    }

    // At open the focus waits in the name box, so typing names a country at once; Tab goes
    // down the form, then to the save button.
    void keyboardAtOpen()
    {
        otworz();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // An editable combo box may hand its focus to its line edit, so either one having the
        // focus counts.
        QVERIFY(form->XPText1->hasFocus() || form->XPText1->lineEdit()->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Norway"));
        QCOMPARE(form->XPText1->currentText(), QStringLiteral("Norway"));
        // poTabulatorach names the combo box's inner line edit by the combo box. Two Tabs from the
        // name box therefore give the currency box and then the save button.
        QCOMPARE(poTabulatorach(2), (QStringList{"XPCombo1", "Command1"}));
    }

    void duplicateRefusedWithNameInCapitals()
    {
        otworz();
        wpisz(QStringLiteral("Germany"), 0);
        zapisz();
        // Germany is seeded, so an exact match is refused. The message shows the name in capitals,
        // nothing is added, and the focus goes back to the name box for correction.
        QCOMPARE(host().messageTexts(),
                 QStringList{QStringLiteral(
                     "Nazwa kraju GERMANY istnieje - wprowadź inną nazwę - Przerywam!")});
        // The icon and alignment codes are compared exactly as the window passes them to the
        // dialog host.
        QCOMPARE(host().messages.first().icon, 16);
        QCOMPARE(host().messages.first().alignment, 2);
        QCOMPARE(krajow(), 6);
        QVERIFY(form->XPText1->hasFocus() || form->XPText1->lineEdit()->hasFocus());
    }

    void otherLetterCaseOrBlankIsAnotherName_data()
    {
        QTest::addColumn<QString>("nazwa");
        QTest::newRow("lower case") << QStringLiteral("germany");
        QTest::newRow("trailing blank") << QStringLiteral("Germany ");
    }
    // Only an exact match counts as a duplicate. "germany" and "Germany " each become a seventh
    // country with GBP (index 1) and a grid row of their own, without any message.
    void otherLetterCaseOrBlankIsAnotherName()
    {
        QFETCH(QString, nazwa);
        otworz();
        wpisz(nazwa, 1);
        zapisz();
        QCOMPARE(host().messageTexts(), QStringList());
        QCOMPARE(krajow(), 7);
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Kraj WHERE Kraj=? AND Waluta='GBP'"),
                     {nazwa}),
                 1);
        QCOMPARE(form->Grid1->rowCount(), 7);
        QVERIFY(wiersz(form->Grid1, nazwa) >= 0);
    }

    void savedBoxesKeepTheirTextAndEnterSavesAgain()
    {
        otworz();
        wpisz(QStringLiteral("Austria"), 0);
        // Enter in the name box saves just as the button does.
        QTest::keyClick(form->XPText1->lineEdit(), Qt::Key_Return);
        QCOMPARE(krajow(), 7);
        QCOMPARE(wartosc(QStringLiteral("SELECT Waluta FROM TS_Kraj WHERE Kraj='Austria'")),
                 QVariant(QStringLiteral("EU")));
        QCOMPARE(form->XPText1->currentText(), QStringLiteral("Austria"));
        QCOMPARE(form->XPCombo1->currentText(), QStringLiteral("EU"));
        // The same boxes again: now a duplicate.
        QTest::keyClick(form->XPText1->lineEdit(), Qt::Key_Return);
        QCOMPARE(host().messageTexts(),
                 QStringList{QStringLiteral(
                     "Nazwa kraju AUSTRIA istnieje - wprowadź inną nazwę - Przerywam!")});
        QCOMPARE(krajow(), 7);
    }

    // The name is checked first, with a beep, before the currency is looked at.
    void requiredBoxes()
    {
        otworz();
        zapisz();
        QCOMPARE(host().messageTexts(),
                 QStringList{QStringLiteral("Nie wprowadzono nazwy kraju - Popraw!")});
        QVERIFY(host().beeps >= 1);
        host().messages.clear();
        wpisz(QStringLiteral("Austria"));
        // The currency is only picked: typed characters, Enter included, change nothing.
        QTest::keyClicks(form->XPCombo1, QStringLiteral("GBP"));
        QTest::keyClick(form->XPCombo1, Qt::Key_Return);
        QTest::keyClick(form->XPCombo1, Qt::Key_Space);
        // Index -1 means no currency is chosen. The save that follows is refused for the currency
        // alone, because the name is already filled in.
        QCOMPARE(form->XPCombo1->currentIndex(), -1);
        QCOMPARE(krajow(), 6);
        zapisz();
        QCOMPARE(host().messageTexts(),
                 QStringList{QStringLiteral("Nie wprowadzono WALUTY - Popraw!")});
        QCOMPARE(krajow(), 6);
    }

    void editModeDoesNotFindItself()
    {
        // The ID is read before the window opens, so the update can be checked by ID, whatever the
        // name turns into.
        const int id = ile(QStringLiteral("SELECT ID FROM TS_Kraj WHERE Kraj='Germany'"));
        otworz();
        const int r = wiersz(form->Grid1, QStringLiteral("Germany"));
        dwuklikKomorki(form->Grid1, r);
        // Double-clicking a row enters edit mode. The grid and the delete button are disabled and
        // the grid's highlight turns red until the save.
        QVERIFY(form->trybEdycji());
        QVERIFY(!form->Grid1->isEnabled());
        QVERIFY(!form->Command2->isEnabled());
        QCOMPARE(form->Grid1->palette().color(QPalette::Highlight), QColor(255, 0, 0));
        QCOMPARE(form->XPText1->currentText(), QStringLiteral("Germany"));
        QCOMPARE(form->XPCombo1->currentText(), QStringLiteral("EU"));

        form->XPCombo1->setCurrentIndex(2);
        zapisz();
        // The duplicate check does not count the row being edited. Saving Germany again with CHF
        // (index 2) updates it in place, and the number of countries stays at six.
        QCOMPARE(host().messageTexts(), QStringList());
        QCOMPARE(krajow(), 6);
        QCOMPARE(wartosc(QStringLiteral("SELECT Waluta FROM TS_Kraj WHERE ID=?"), {id}),
                 QVariant(QStringLiteral("CHF")));
        QVERIFY(!form->trybEdycji());
        QVERIFY(form->Grid1->isEnabled());
        QVERIFY(form->Command2->isEnabled());
        QCOMPARE(form->Grid1->palette().color(QPalette::Highlight), QColor(0, 128, 0));
        // The remembered row is selected again.
        QCOMPARE(form->Grid1->currentRow(), r);

        // Renaming to another listed name is a duplicate, and edit mode stays.
        dwuklikKomorki(form->Grid1, r);
        wpisz(QStringLiteral("Belgium"));
        zapisz();
        QCOMPARE(host().messageTexts(),
                 QStringList{QStringLiteral(
                     "Nazwa kraju BELGIUM istnieje - wprowadź inną nazwę - Przerywam!")});
        // A refused rename keeps edit mode, and the stored name stays unchanged.
        QVERIFY(form->trybEdycji());
        QCOMPARE(wartosc(QStringLiteral("SELECT Kraj FROM TS_Kraj WHERE ID=?"), {id}),
                 QVariant(QStringLiteral("Germany")));
    }

    void homeCountry()
    {
        otworz();
        // Poland is the country with ID 1. Selecting it disables delete, and selecting another
        // country enables delete again.
        const int polska = wiersz(form->Grid1, QStringLiteral("Poland"));
        kliknijKomorke(form->Grid1, polska);
        QVERIFY(!form->Command2->isEnabled());
        QCOMPARE(form->Grid1->item(polska, 2)->text(), QStringLiteral("PLN"));
        kliknijKomorke(form->Grid1, wiersz(form->Grid1, QStringLiteral("Germany")));
        QVERIFY(form->Command2->isEnabled());

        // GBP is chosen before Poland is edited. PLN is still stored afterwards, so the choice in
        // the hidden currency box is not written for this country.
        form->XPCombo1->setCurrentIndex(1);
        dwuklikKomorki(form->Grid1, polska);
        QVERIFY(form->XPCombo1->isHidden());
        wpisz(QStringLiteral("Polska"));
        zapisz();
        QCOMPARE(host().messageTexts(), QStringList());
        QCOMPARE(wartosc(QStringLiteral("SELECT Kraj FROM TS_Kraj WHERE ID=1")),
                 QVariant(QStringLiteral("Polska")));
        QCOMPARE(wartosc(QStringLiteral("SELECT Waluta FROM TS_Kraj WHERE ID=1")),
                 QVariant(QStringLiteral("PLN")));
        // The currency box is shown again once edit mode ends.
        QVERIFY(!form->XPCombo1->isHidden());
        // Selected again after the refill: still no delete for the home country.
        QCOMPARE(form->idWiersza(form->Grid1->currentRow()), 1);
        QVERIFY(!form->Command2->isEnabled());

        // The data function refuses it as well.
        QVERIFY(!usunKraj(1).ok);
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Kraj WHERE ID=1")), 1);
    }

    void nullCurrencyLeavesTheBoxAsItWas()
    {
        // Belgium's currency is set to NULL. Editing Belgium then leaves the CHF chosen earlier in
        // the box, and its grid cell is empty.
        QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Kraj SET Waluta=NULL WHERE Kraj='Belgium'")));
        otworz();
        form->XPCombo1->setCurrentIndex(2);
        dwuklikKomorki(form->Grid1, wiersz(form->Grid1, QStringLiteral("Belgium")));
        QCOMPARE(form->XPCombo1->currentText(), QStringLiteral("CHF"));
        QCOMPARE(form->Grid1->item(wiersz(form->Grid1, QStringLiteral("Belgium")), 2)->text(),
                 QString());
    }

    // A code written in other letters by another tool is the same currency: the edit shows it
    // chosen, and a save writes it in the list's capitals.
    void codeInSmallLettersIsTheSameCurrency()
    {
        // The lower-case code is matched to the listed GBP. A save without any change rewrites it
        // in capitals.
        QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Kraj SET Waluta='gbp' WHERE Kraj='Belgium'")));
        otworz();
        dwuklikKomorki(form->Grid1, wiersz(form->Grid1, QStringLiteral("Belgium")));
        QCOMPARE(form->XPCombo1->currentText(), QStringLiteral("GBP"));
        zapisz();
        QCOMPARE(wartosc(QStringLiteral("SELECT Waluta FROM TS_Kraj WHERE Kraj='Belgium'"))
                     .toString(),
                 QStringLiteral("GBP"));
    }

    void escInEditModeDiscards()
    {
        otworz();
        dwuklikKomorki(form->Grid1, wiersz(form->Grid1, QStringLiteral("Germany")));
        wpisz(QStringLiteral("Niemcy"), 2);
        // Esc in edit mode closes the window as rejected. Nothing is written, and the window does
        // not report a change.
        QTest::keyClick(form->XPText1->lineEdit(), Qt::Key_Escape);
        QVERIFY(!form->isVisible());
        QCOMPARE(form->result(), int(QDialog::Rejected));
        QVERIFY(!form->zmieniono());
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Kraj WHERE Kraj='Germany' AND "
                                    "Waluta='EU'")),
                 1);
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Kraj WHERE Kraj='Niemcy'")), 0);
    }

    // A keyboard user picks the currency as in any combo box: the arrows move through the list,
    // F4 and Alt+Down open it; only typed characters are dropped.
    void currencyPickedWithTheKeyboard()
    {
        otworz();
        wpisz(QStringLiteral("Austria"));
        form->XPCombo1->setFocus();
        // With no currency chosen, Down picks the first code, EU. The typed "C" is dropped even
        // though CHF starts with it.
        QTest::keyClick(form->XPCombo1, Qt::Key_Down);
        QCOMPARE(form->XPCombo1->currentText(), QStringLiteral("EU"));
        QTest::keyClick(form->XPCombo1, Qt::Key_Down);
        QCOMPARE(form->XPCombo1->currentText(), QStringLiteral("GBP"));
        QTest::keyClick(form->XPCombo1, Qt::Key_Up);
        QCOMPARE(form->XPCombo1->currentText(), QStringLiteral("EU"));
        QTest::keyClicks(form->XPCombo1, QStringLiteral("C"));
        QCOMPARE(form->XPCombo1->currentText(), QStringLiteral("EU"));
        for (const auto &[key, modifiers] :
             {std::pair{Qt::Key_F4, Qt::NoModifier}, std::pair{Qt::Key_Down, Qt::AltModifier}}) {
            QTest::keyClick(form->XPCombo1, key, modifiers);
            // The popup opens and closes asynchronously, so QTRY_VERIFY waits for each state. The
            // popup is hidden before the next key so that each key is tried on a closed box.
            QTRY_VERIFY(form->XPCombo1->view()->isVisible());
            form->XPCombo1->hidePopup();
            QTRY_VERIFY(!form->XPCombo1->view()->isVisible());
        }
        zapisz();
        QCOMPARE(host().messageTexts(), QStringList());
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Kraj WHERE Kraj='Austria' AND "
                                    "Waluta='EU'")),
                 1);
    }

    // Esc in an open drop-down list closes the list only; the window and its edit stay.
    void escClosesAnOpenListOnly_data()
    {
        QTest::addColumn<bool>("waluta");
        QTest::newRow("currency box") << true;
        QTest::newRow("name box") << false;
    }
    void escClosesAnOpenListOnly()
    {
        QFETCH(bool, waluta);
        otworz();
        dwuklikKomorki(form->Grid1, wiersz(form->Grid1, QStringLiteral("Germany")));
        wpisz(QStringLiteral("Niemcy"));
        QComboBox *box = waluta ? form->XPCombo1 : form->XPText1;
        box->showPopup();
        QTRY_VERIFY(box->view()->isVisible());
        // A real popup must be active, so that the Esc sent to the list goes to the popup and not
        // to the window.
        QWidget *popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QTest::keyClick(box->view(), Qt::Key_Escape);
        QTRY_VERIFY(!box->view()->isVisible());
        QVERIFY(form->isVisible());
        QVERIFY(form->trybEdycji());
        // The typed name survives the closed list, which shows that edit mode was not left.
        QCOMPARE(form->XPText1->currentText(), QStringLiteral("Niemcy"));
        // With the list closed, Esc closes the window as before.
        QTest::keyClick(form->XPText1->lineEdit(), Qt::Key_Escape);
        QVERIFY(!form->isVisible());
    }

    void escFromTheCurrencyBoxCloses()
    {
        otworz();
        QTest::keyClick(form->XPCombo1, Qt::Key_Escape);
        QVERIFY(!form->isVisible());
    }

    void emptyTable()
    {
        // All countries are removed before opening. The grid keeps its three columns with no rows.
        QVERIFY(wykonaj(QStringLiteral("DELETE FROM TS_Kraj")));
        otworz();
        QCOMPARE(form->Grid1->rowCount(), 0);
        QCOMPARE(form->Grid1->columnCount(), 3);
        QTest::mouseClick(form->Command2, Qt::LeftButton);
        // With no rows, the delete button asks for no password and shows no message.
        QCOMPARE(host().passwordRequests, 0);
        QCOMPARE(host().messages.size(), 0);
        // A double click on the empty area at (20, 10) hits no row, so edit mode is not entered. A
        // new country can still be saved.
        QTest::mouseDClick(form->Grid1->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QVERIFY(!form->trybEdycji());
        wpisz(QStringLiteral("Austria"), 0);
        zapisz();
        QCOMPARE(krajow(), 1);
        QCOMPARE(form->Grid1->rowCount(), 1);
    }

    // The grid row names its country by ID: a row added to the table behind the window's back
    // does not make the row of "Germany" save over another country.
    void rowActsOnItsOwnId()
    {
        otworz();
        const int r = wiersz(form->Grid1, QStringLiteral("Germany"));
        // A row is added after the grid was filled, so grid row r still shows Germany. The save
        // must update Germany's ID 2 and leave the new Austria row alone.
        QVERIFY(core::insertRow(core::ConBaza(), "TS_Kraj", {"Kraj", "Waluta"}, {"Austria", "EU"}) >
                0);
        dwuklikKomorki(form->Grid1, r);
        QCOMPARE(form->XPText1->currentText(), QStringLiteral("Germany"));
        wpisz(QStringLiteral("Deutschland"));
        zapisz();
        QCOMPARE(wartosc(QStringLiteral("SELECT Kraj FROM TS_Kraj WHERE ID=2")),
                 QVariant(QStringLiteral("Deutschland")));
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Kraj WHERE Kraj='Austria'")), 1);
    }

    void nameRespectsColumnWidth()
    {
        otworz();
        wpisz(QString(60, QLatin1Char('x')), 0);
        // Sixty characters are typed but only fifty are kept, as the name column allows.
        QCOMPARE(form->XPText1->currentText().size(), 50);
    }

    // A save or delete whose row has gone meanwhile (another operator, another window) touches
    // no row: that is reported, and nothing is taken as saved.
    void vanishedRowIsReported()
    {
        otworz();
        dwuklikKomorki(form->Grid1, wiersz(form->Grid1, QStringLiteral("Germany")));
        // Germany is deleted behind the window while it is open in edit mode, so the update finds
        // no row.
        QVERIFY(wykonaj(QStringLiteral("DELETE FROM TS_Kraj WHERE Kraj='Germany'")));
        wpisz(QStringLiteral("Niemcy"), 0);
        zapisz();
        QCOMPARE(host().messageTexts(), QStringList{kBladZapisu + kBrakWiersza});
        QCOMPARE(host().messages.first().icon, 16);
        QVERIFY(form->trybEdycji());
        QVERIFY(!form->zmieniono());
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Kraj WHERE Kraj='Niemcy'")), 0);

        host().messages.clear();
        // The window is closed and a new one opened on the refreshed list, which no longer holds
        // Germany.
        form->close();
        otworz();
        QVERIFY(wykonaj(QStringLiteral("DELETE FROM TS_Kraj WHERE Kraj='Belgium'")));
        host().answerYes();
        host().answerYes();
        usun(QStringLiteral("Belgium"));
        QCOMPARE(host().messageTexts(),
                 (QStringList{kPytanie1, kPytanie2, kBladZapisu + kBrakWiersza}));
        QVERIFY(!form->zmieniono());
        // The country's regions stay with it: both go or neither does.
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Region WHERE IDP=4")), 1);
    }

    // A write whose commit fails is reported with the database's reason, and the window does
    // not take it as done.
    void failedCommitIsReported()
    {
        // Every delete from TS_Region now leaves a reference that the deferred key refuses at
        // commit. The statements of the delete succeed and only the commit fails.
        QVERIFY(zablokujZatwierdzanie(QStringLiteral("TS_Region"), QStringLiteral("DELETE")));
        otworz();
        host().answerYes();
        host().answerYes();
        usun(QStringLiteral("Germany"));
        QCOMPARE(host().messages.size(), 3);
        QVERIFY(host().messages.at(2).text.startsWith(kBladZapisu));
        // The reason shown is the database's own text, SQLite's "FOREIGN KEY constraint failed".
        QVERIFY(host().messages.at(2).text.contains(QStringLiteral("FOREIGN KEY")));
        QVERIFY(!form->zmieniono());
        // Germany stays in the grid, because a failed commit leaves the list as it was.
        QVERIFY(wiersz(form->Grid1, QStringLiteral("Germany")) >= 0);
    }

    // Deleting.

    void deleteWithWrongPassword()
    {
        // The options password is set, then answered with a different letter case, so the
        // comparison is case-sensitive.
        QVERIFY(core::ustawHasloOpcji(QStringLiteral("Tajne1")));
        otworz();
        host().passwordAnswers.enqueue(QStringLiteral("tajne1"));
        usun(QStringLiteral("Germany"));
        QCOMPARE(host().passwordRequests, 1);
        QCOMPARE(host().messageTexts(), QStringList{kNie});
        QCOMPARE(krajow(), 6);
        QVERIFY(!core::state().OpcjeOdblokowane);
        // Asked again at the next delete.
        usun(QStringLiteral("Germany"));
        QCOMPARE(host().passwordRequests, 2);
    }

    void deleteAnsweredNo_data()
    {
        QTest::addColumn<bool>("pierwszeTak");
        QTest::newRow("NIE at the first question") << false;
        QTest::newRow("NIE at the second question") << true;
    }
    void deleteAnsweredNo()
    {
        QFETCH(bool, pierwszeTak);
        otworz();
        // The answers are set up before the click, one for each question, in the order the
        // questions are asked. A No at either question ends the delete.
        if (pierwszeTak)
            host().answerYes();
        host().answerNo();
        usun(QStringLiteral("Germany"));
        QStringList pytania{kPytanie1};
        if (pierwszeTak)
            pytania << kPytanie2;
        // Only the questions actually asked appear, so a No at the first question means the second
        // is never shown.
        QCOMPARE(host().messageTexts(), pytania);
        QCOMPARE(krajow(), 6);
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Region WHERE IDP=2")), 1);
        QVERIFY(!form->zmieniono());
    }

    void deleteFullPath()
    {
        QVERIFY(core::ustawHasloOpcji(QStringLiteral("Tajne1")));
        // Bawaria gives Germany a second region. Seven regions in total become five once both of
        // Germany's regions are gone.
        QVERIFY(core::insertRow(core::ConBaza(), "TS_Region", {"IDP", "Region"}, {2, "Bawaria"}) >
                0);
        otworz();
        host().passwordAnswers.enqueue(QStringLiteral("Tajne1"));
        host().answerYes();
        host().answerYes();
        usun(QStringLiteral("Germany"));
        QCOMPARE(host().messageTexts(), (QStringList{kPytanie1, kPytanie2}));
        // Each question is shown with its own alignment and icon codes, compared as passed.
        QCOMPARE(host().messages.at(0).alignment, 0);
        QCOMPARE(host().messages.at(0).icon, 128);
        QCOMPARE(host().messages.at(1).alignment, 2);
        QCOMPARE(host().messages.at(1).icon, 16);
        QCOMPARE(krajow(), 5);
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Region WHERE IDP=2")), 0);
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Region")), 5);
        QCOMPARE(form->Grid1->rowCount(), 5);
        QVERIFY(wiersz(form->Grid1, QStringLiteral("Germany")) < 0);
        // A completed delete marks the window as changed, unlike every failed or declined path
        // above.
        QVERIFY(form->zmieniono());

        // Unlocked for the rest of the run.
        host().answerYes();
        host().answerYes();
        usun(QStringLiteral("Belgium"));
        // The correct password unlocks the options for the rest of the run, so deleting Belgium
        // asks no password. One request is counted in all.
        QCOMPARE(host().passwordRequests, 1);
        QCOMPARE(krajow(), 4);
    }

    void deleteOfTheLastRowSelectsTheNewLastRow()
    {
        otworz();
        // Example with six rows: deleting row 5 leaves five rows, and row 4, the new last row,
        // becomes current.
        const int ostatni = form->Grid1->rowCount() - 1;
        host().answerYes();
        host().answerYes();
        usun(form->Grid1->item(ostatni, 1)->text());
        QCOMPARE(form->Grid1->rowCount(), ostatni);
        QCOMPARE(form->Grid1->currentRow(), ostatni - 1);
    }

    // Either statement of the delete fails: the country and all its regions stay.
    void failedDeleteKeepsCountryAndRegions_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::newRow("regions fail") << QStringLiteral("TS_Region");
        QTest::newRow("country fails after its regions") << QStringLiteral("TS_Kraj");
    }
    // The trigger makes one of the two delete statements abort with its own text. In either case
    // the country and both of Germany's regions remain.
    void failedDeleteKeepsCountryAndRegions()
    {
        QFETCH(QString, tabela);
        QVERIFY(core::insertRow(core::ConBaza(), "TS_Region", {"IDP", "Region"}, {2, "Bawaria"}) >
                0);
        // The table name is the test's own constant.
        QVERIFY(wykonaj(QStringLiteral("CREATE TRIGGER nie_usuwaj BEFORE DELETE ON %1 "
                                       "BEGIN SELECT RAISE(ABORT, 'zablokowane'); END")
                            .arg(tabela)));
        otworz();
        host().answerYes();
        host().answerYes();
        usun(QStringLiteral("Germany"));
        QCOMPARE(host().messages.size(), 3);
        // The third message carries the RAISE text, so the database's reason reaches the operator.
        QVERIFY(host().messages.at(2).text.contains(QStringLiteral("zablokowane")));
        QCOMPARE(krajow(), 6);
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Region WHERE IDP=2")), 2);
        QVERIFY(wiersz(form->Grid1, QStringLiteral("Germany")) >= 0);
        QVERIFY(!form->zmieniono());
        // The window stays usable.
        QVERIFY(form->isVisible());
        QVERIFY(form->Grid1->isEnabled());
    }

    // The second statement fails: the regions already deleted by the first come back.
    void failedCountryDeleteRestoresRegions()
    {
        QVERIFY(wykonaj(QStringLiteral("CREATE TRIGGER nie_usuwaj BEFORE DELETE ON TS_Kraj "
                                       "BEGIN SELECT RAISE(ABORT, 'zablokowane'); END")));
        // The data function is called without the window. It deletes Germany's regions first and
        // then Germany, so the abort on TS_Kraj comes after the regions are already gone.
        const WynikZapisu w = usunKraj(2);
        QVERIFY(!w.ok);
        // The error text returned by the data function carries the trigger's reason.
        QVERIFY(w.blad.contains(QStringLiteral("zablokowane")));
        QCOMPARE(krajow(), 6);
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Region WHERE IDP=2")), 1);
        // The connection is usable afterwards: no transaction is left open.
        QVERIFY(wykonaj(QStringLiteral("DROP TRIGGER nie_usuwaj")));
        // Once the trigger is dropped, the same call succeeds and takes the region with it.
        QVERIFY(usunKraj(2).ok);
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Region WHERE IDP=2")), 0);
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every private slot as a
// test. The .moc include is needed because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(KrajFormTest)
#include "tst_krajform.moc"
