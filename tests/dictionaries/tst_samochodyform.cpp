// The vehicles and drivers windows: the active-flag toggle, the capacity checks, the group
// letter, and the drivers' label.

#include "SlownikiTestSupport.h"
#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/HasloForm.h"
#include "core/Schema.h"
#include "dictionaries/KierowcaForm.h"
#include "dictionaries/SamochodyForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace dictionaries;
using namespace slownikitest;

namespace
{
// A null QVariant of type Int, so that insertRow stores SQL NULL in the integer column A rather
// than a value.
QVariant nullInt()
{
    return QVariant(QMetaType(QMetaType::Int));
}
} // namespace

class SamochodyFormTest : public QObject
{
    Q_OBJECT

private:
    // Recreated in init for every test function, so each test starts from the same three vehicles
    // and a fresh dialog host.
    std::unique_ptr<TestEnvironment> env;
    // Reset before env in cleanup, so the window is destroyed while the database and dialog host
    // it was opened with still exist.
    std::unique_ptr<SamochodyForm> form;

    // The scripted dialog host records every message, beep and password request, and answers
    // questions from the answers queued on it.
    ScriptedDialogHost &host() { return env->host(); }

    // Messages and beeps are cleared after the window is exposed, so anything shown while the grid
    // loads is not counted by a test's checks.
    SamochodyForm &otworz()
    {
        form = std::make_unique<SamochodyForm>();
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("window not exposed");
        host().messages.clear();
        host().beeps = 0;
        return *form;
    }

    // Fields are cleared first and then filled by simulated typing rather than setText, so each
    // field's input limits apply as they would for a user. XPText2 holds the seats (O) and XPText3
    // the parcels (P), the fields the capacity messages send focus to.
    void wpisz(const QString &rej, const QString &grupa, const QString &o, const QString &p)
    {
        for (QLineEdit *e : {form->XPText1, form->XPText4, form->XPText2, form->XPText3})
            e->clear();
        QTest::keyClicks(form->XPText1, rej);
        QTest::keyClicks(form->XPText4, grupa);
        QTest::keyClicks(form->XPText2, o);
        QTest::keyClicks(form->XPText3, p);
    }

    // Command1 is the save button; a Return in XPText1 also saves, as
    // newVehicleIsActiveAndEmptyGroupIsNull shows.
    void zapisz() { QTest::mouseClick(form->Command1, Qt::LeftButton); }

    // Reads column A straight from the database, so a NULL flag comes back as a null QVariant and
    // toInt() gives 0.
    QVariant aktywny(const QString &rej)
    {
        return wartosc(QStringLiteral("SELECT A FROM TS_Auta WHERE Rejestracja=?"), {rej});
    }

    // The decoration of column 1 is compared with obrazAktywny(true) as images, pixel by pixel. A
    // row shows the active image only when this returns true.
    bool obrazTyka(int row)
    {
        const QPixmap p =
            qvariant_cast<QPixmap>(form->Grid1->item(row, 1)->data(Qt::DecorationRole));
        return p.toImage() == obrazAktywny(true).toImage();
    }

private Q_SLOTS:
    // Seeds three vehicles: KR 1111 active (A 1), KR 2222 inactive (A 0), and KR 3333 with both
    // group and A NULL. The grid lists them in that order, as rows 0 to 2.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        QVERIFY(env->openMainDatabase(true));
        QSqlDatabase db = core::ConBaza();
        QVERIFY(core::insertRow(db, "TS_Auta", {"Rejestracja", "Grupa", "O", "P", "A"},
                                {"KR 1111", "A", 8, 20, 1}) > 0);
        QVERIFY(core::insertRow(db, "TS_Auta", {"Rejestracja", "Grupa", "O", "P", "A"},
                                {"KR 2222", "B", 7, 10, 0}) > 0);
        QVERIFY(core::insertRow(
                    db, "TS_Auta", {"Rejestracja", "Grupa", "O", "P", "A"},
                    {"KR 3333", QVariant(QMetaType(QMetaType::QString)), 3, 5, nullInt()}) > 0);
        // A password is set: the toggle must still not ask for it.
        QVERIFY(core::ustawHasloOpcji(QStringLiteral("Tajne1")));
    }
    void cleanup()
    {
        form.reset();
        env.reset();
    }

    // Columns: 1 the active image, 2 the registration, 3 the group, 4 seats, 5 parcels. The flag
    // has no text, only an image, and a NULL flag shows the inactive image.
    void listsVehicles()
    {
        otworz();
        QCOMPARE(form->windowTitle(), QStringLiteral("Auta"));
        QCOMPARE(form->Grid1->rowCount(), 3);
        QCOMPARE(form->Grid1->horizontalHeaderItem(4)->text(), QStringLiteral("Ile osób"));
        QCOMPARE(form->Grid1->item(0, 2)->text(), QStringLiteral("KR 1111"));
        QCOMPARE(form->Grid1->item(0, 3)->text(), QStringLiteral("A"));
        QCOMPARE(form->Grid1->item(0, 4)->text(), QStringLiteral("8"));
        QCOMPARE(form->Grid1->item(0, 5)->text(), QStringLiteral("20"));
        QCOMPARE(form->Grid1->item(1, 1)->text(), QString());
        QVERIFY(obrazTyka(0));
        QVERIFY(!obrazTyka(1));
        QVERIFY(!obrazTyka(2));
        QCOMPARE(form->Grid1->item(2, 3)->text(), QString());
    }

    // po is the flag expected after one toggle. A NULL flag counts as inactive, so it becomes 1.
    void toggleActiveFlag_data()
    {
        QTest::addColumn<QString>("rej");
        QTest::addColumn<QVariant>("po");
        QTest::newRow("1 to 0") << QStringLiteral("KR 1111") << QVariant(0);
        QTest::newRow("0 to 1") << QStringLiteral("KR 2222") << QVariant(1);
        QTest::newRow("Null to 1") << QStringLiteral("KR 3333") << QVariant(1);
    }
    // A double click on column 1 flips A in the database at once. There is no password prompt even
    // though init set a password, no message, and no edit mode. The grid stays enabled with the
    // same row current, its image follows the new value, and the form reports a change.
    void toggleActiveFlag()
    {
        QFETCH(QString, rej);
        QFETCH(QVariant, po);
        otworz();
        const int r = wiersz(form->Grid1, rej, 2);
        dwuklikKomorki(form->Grid1, r, 1);
        QCOMPARE(aktywny(rej).toInt(), po.toInt());
        QCOMPARE(form->kliknietaKolumna(), 1);
        QCOMPARE(host().passwordRequests, 0);
        QCOMPARE(host().messages.size(), 0);
        QVERIFY(!form->trybEdycji());
        QVERIFY(form->Grid1->isEnabled());
        QCOMPARE(form->Grid1->currentRow(), r);
        QCOMPARE(obrazTyka(r), po.toInt() == 1);
        QVERIFY(form->zmieniono());
    }

    // A double click on any other column, here the group of KR 3333, loads the row into the
    // fields. It disables the grid and the delete button (Command2) and focuses the registration
    // field. The NULL group shows as an empty field.
    void doubleClickElsewhereEntersEditMode()
    {
        otworz();
        dwuklikKomorki(form->Grid1, 2, 3);
        QVERIFY(form->trybEdycji());
        QVERIFY(!form->Grid1->isEnabled());
        QVERIFY(!form->Command2->isEnabled());
        QCOMPARE(form->XPText1->text(), QStringLiteral("KR 3333"));
        QCOMPARE(form->XPText4->text(), QString());
        QCOMPARE(form->XPText2->text(), QStringLiteral("3"));
        QCOMPARE(form->XPText3->text(), QStringLiteral("5"));
        QVERIFY(form->XPText1->hasFocus());
        QVERIFY(aktywny(QStringLiteral("KR 3333")).isNull());

        // Saving the label unchanged is allowed; the flag stays as it was.
        form->XPText3->setText(QStringLiteral("6"));
        // The registration is unchanged, so the duplicate check must not match the row being
        // edited. Only P changes, to 6, while A stays NULL.
        zapisz();
        QCOMPARE(host().messageTexts(), QStringList());
        QVERIFY(!form->trybEdycji());
        QVERIFY(aktywny(QStringLiteral("KR 3333")).isNull());
        QCOMPARE(ile(QStringLiteral("SELECT P FROM TS_Auta WHERE Rejestracja='KR 3333'")), 6);
        // After a save the selection shows the system's highlight colour.
        QCOMPARE(form->Grid1->palette().color(QPalette::Highlight),
                 QApplication::palette().color(QPalette::Highlight));
    }

    // A new vehicle is saved with A 1. An empty group is stored as NULL, never as an empty string.
    // A group that is typed, here lower-case "c", is stored exactly as typed.
    void newVehicleIsActiveAndEmptyGroupIsNull()
    {
        otworz();
        wpisz(QStringLiteral("WX 999"), QString(), QStringLiteral("9"), QStringLiteral("12"));
        QTest::keyClick(form->XPText1, Qt::Key_Return);
        QCOMPARE(host().messageTexts(), QStringList());
        QCOMPARE(aktywny(QStringLiteral("WX 999")), QVariant(1));
        QVERIFY(wartosc(QStringLiteral("SELECT Grupa FROM TS_Auta WHERE Rejestracja='WX 999'"))
                    .isNull());
        QVERIFY(wartosc(QStringLiteral("SELECT COUNT(*) FROM TS_Auta WHERE Grupa=''")).toInt() ==
                0);
        const int r = wiersz(form->Grid1, QStringLiteral("WX 999"), 2);
        QVERIFY(r >= 0);
        QVERIFY(obrazTyka(r));
        QCOMPARE(form->Grid1->item(r, 3)->text(), QString());

        wpisz(QStringLiteral("WX 998"), QStringLiteral("c"), QStringLiteral("1"),
              QStringLiteral("0"));
        zapisz();
        QCOMPARE(wartosc(QStringLiteral("SELECT Grupa FROM TS_Auta WHERE Rejestracja='WX 998'")),
                 QVariant(QStringLiteral("c")));
    }

    // An empty komunikat means the row is saved. "x" and "y" give only the seats message because
    // seats are checked first, and validation stops at the first error.
    void capacities_data()
    {
        QTest::addColumn<QString>("osoby");
        QTest::addColumn<QString>("paczki");
        QTest::addColumn<QString>("komunikat");
        const QString o = QStringLiteral("Niepoprawna LICZBA OSÓB - Popraw !");
        const QString p = QStringLiteral("Niepoprawna LICZBA PACZEK - Popraw !");
        QTest::newRow("0 and 99") << "0"
                                  << "99" << QString();
        QTest::newRow("empty seats") << ""
                                     << "" << o;
        QTest::newRow("seats before parcels") << "x"
                                              << "y" << o;
        QTest::newRow("negative seats") << "-1"
                                        << "5" << o;
        QTest::newRow("fraction of seats") << ",9"
                                           << "5" << o;
        QTest::newRow("fraction of parcels") << "5"
                                             << ",5" << p;
        QTest::newRow("negative parcels") << "5"
                                          << "-5" << p;
        QTest::newRow("empty parcels") << "5"
                                       << "" << p;
    }
    // On a refusal, no row is inserted, the host beeps at least once, and focus moves to the field
    // the message names: seats to XPText2, parcels to XPText3.
    void capacities()
    {
        QFETCH(QString, osoby);
        QFETCH(QString, paczki);
        QFETCH(QString, komunikat);
        otworz();
        wpisz(QStringLiteral("NEW 1"), QStringLiteral("A"), osoby, paczki);
        zapisz();
        const int nowe =
            ile(QStringLiteral("SELECT COUNT(*) FROM TS_Auta WHERE Rejestracja='NEW 1'"));
        if (komunikat.isEmpty()) {
            QCOMPARE(host().messageTexts(), QStringList());
            QCOMPARE(nowe, 1);
            QCOMPARE(ile(QStringLiteral("SELECT O FROM TS_Auta WHERE Rejestracja='NEW 1'")),
                     osoby.toInt());
        } else {
            QCOMPARE(host().messageTexts(), QStringList{komunikat});
            QCOMPARE(nowe, 0);
            QVERIFY(host().beeps >= 1);
            QVERIFY((komunikat.contains(QStringLiteral("OSÓB")) ? form->XPText2 : form->XPText3)
                        ->hasFocus());
        }
    }

    // pojemnoscPojazdu accepts a whole number from 0 to 99, with surrounding blanks ignored (" 7 "
    // gives 7). Everything else gives nullopt, shown here as -1, including 100, negatives,
    // decimals with a comma, and empty text.
    void capacityRule_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<int>("wynik"); // -1: refused
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("99") << "99" << 99;
        QTest::newRow("blanks") << " 7 " << 7;
        QTest::newRow("100") << "100" << -1;
        QTest::newRow("-1") << "-1" << -1;
        QTest::newRow("2,5") << "2,5" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("text") << "ab" << -1;
    }
    void capacityRule()
    {
        QFETCH(QString, tekst);
        QFETCH(int, wynik);
        const std::optional<int> p = pojemnoscPojazdu(tekst);
        QCOMPARE(p.value_or(-1), wynik);
    }

    // The second save, "kr 1111", is accepted, so the duplicate check on the registration is
    // case-sensitive. The count of 4 is the three seeded rows plus this one.
    void duplicateLabel()
    {
        otworz();
        wpisz(QStringLiteral("KR 1111"), QStringLiteral("A"), QStringLiteral("x"),
              QStringLiteral("1"));
        zapisz();
        // The duplicate is found before the counts are checked.
        QCOMPARE(host().messageTexts(),
                 QStringList{QStringLiteral(
                     "OZNACZENIE KR 1111 istnieje - wprowadź inne oznaczenie - Przerywam!")});
        host().messages.clear();
        wpisz(QStringLiteral("kr 1111"), QStringLiteral("A"), QStringLiteral("1"),
              QStringLiteral("1"));
        zapisz();
        QCOMPARE(host().messageTexts(), QStringList());
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Auta")), 4);
    }

    // Typing is cut at each field's limit: 10 characters for the registration, 1 for the group,
    // and 2 each for seats and parcels.
    void labelAndGroupRespectColumnWidths()
    {
        otworz();
        wpisz(QStringLiteral("ABCDEFGHIJKLMN"), QStringLiteral("XY"), QStringLiteral("123"),
              QStringLiteral("4567"));
        QCOMPARE(form->XPText1->text(), QStringLiteral("ABCDEFGHIJ"));
        QCOMPARE(form->XPText4->text(), QStringLiteral("X"));
        QCOMPARE(form->XPText2->text(), QStringLiteral("12"));
        QCOMPARE(form->XPText3->text(), QStringLiteral("45"));
    }

    // Assigns driver 1 to KR 2222 on a date before opening the form. The delete then needs a
    // selected row, the password and two yes answers, queued in that order. Only the first
    // message, the confirmation question, is checked. The vehicle goes, but its assignment row
    // stays.
    void deleteVehicleOnly()
    {
        QSqlDatabase db = core::ConBaza();
        const int id = ile(QStringLiteral("SELECT ID FROM TS_Auta WHERE Rejestracja='KR 2222'"));
        core::insertRow(db, "TS_Auto_Kierowca", {"Data", "IDA", "IDK"}, {"2024-05-01", id, 1});
        otworz();
        kliknijKomorke(form->Grid1, wiersz(form->Grid1, QStringLiteral("KR 2222"), 2), 2);
        host().passwordAnswers.enqueue(QStringLiteral("Tajne1"));
        host().answerYes();
        host().answerYes();
        QTest::mouseClick(form->Command2, Qt::LeftButton);
        QCOMPARE(host().messageTexts().value(0),
                 QStringLiteral("Czy jesteś pewien że usunąć wskazany pojazd ?"));
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Auta")), 2);
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Auto_Kierowca WHERE IDA=?"), {id}), 1);
        QCOMPARE(form->Grid1->rowCount(), 2);
    }

    // Drivers.

    void drivers()
    {
        // The test database already holds one driver, "Kierowca 1". An empty description is
        // refused, and the duplicate message shows the description upper-cased. The field keeps 10
        // characters ("Jan Kowals"). Saving a driver unchanged in edit mode is accepted. Pressing
        // Return on Command2 deletes a driver but leaves its TS_Auto_Kierowca row.
        auto kierowcy = std::make_unique<KierowcaForm>();
        kierowcy->show();
        QVERIFY(QTest::qWaitForWindowExposed(kierowcy.get()));
        host().messages.clear();
        QCOMPARE(kierowcy->windowTitle(), QStringLiteral("Kierowca"));
        QCOMPARE(kierowcy->Grid1->rowCount(), 1);
        QCOMPARE(kierowcy->Grid1->item(0, 1)->text(), QStringLiteral("Kierowca 1"));
        QCOMPARE(kierowcy->Grid1->horizontalHeaderItem(1)->text(), QStringLiteral("Opis kierowcy"));

        QTest::mouseClick(kierowcy->Command1, Qt::LeftButton);
        QCOMPARE(host().messageTexts(),
                 QStringList{QStringLiteral("Nie wprowadzono opisu kierowcy - Popraw!")});
        host().messages.clear();

        QTest::keyClicks(kierowcy->XPText1, QStringLiteral("Kierowca 1"));
        QTest::keyClick(kierowcy->XPText1, Qt::Key_Return);
        QCOMPARE(host().messageTexts(),
                 QStringList{QStringLiteral(
                     "Opis kierowcy KIEROWCA 1 istnieje - wprowadź inny opis - Przerywam!")});
        host().messages.clear();

        kierowcy->XPText1->clear();
        QTest::keyClicks(kierowcy->XPText1, QStringLiteral("Jan Kowalski"));
        QCOMPARE(kierowcy->XPText1->text(), QStringLiteral("Jan Kowals"));
        QTest::keyClick(kierowcy->XPText1, Qt::Key_Return);
        QCOMPARE(host().messageTexts(), QStringList());
        QCOMPARE(kierowcy->Grid1->rowCount(), 2);

        // Edit mode: the label unchanged is accepted.
        dwuklikKomorki(kierowcy->Grid1, wiersz(kierowcy->Grid1, QStringLiteral("Kierowca 1")));
        QVERIFY(kierowcy->trybEdycji());
        QCOMPARE(kierowcy->XPText1->text(), QStringLiteral("Kierowca 1"));
        QTest::mouseClick(kierowcy->Command1, Qt::LeftButton);
        QCOMPARE(host().messageTexts(), QStringList());
        QVERIFY(!kierowcy->trybEdycji());
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Kierowcy")), 2);

        // The delete removes the driver and nothing else.
        core::insertRow(core::ConBaza(), "TS_Auto_Kierowca", {"Data", "IDA", "IDK"},
                        {"2024-05-01", 1, 1});
        kliknijKomorke(kierowcy->Grid1, wiersz(kierowcy->Grid1, QStringLiteral("Kierowca 1")));
        host().passwordAnswers.enqueue(QStringLiteral("Tajne1"));
        host().answerYes();
        host().answerYes();
        QTest::keyClick(kierowcy->Command2, Qt::Key_Return);
        QCOMPARE(host().messageTexts().value(0),
                 QStringLiteral("Czy jesteś pewien że usunąć wskazanego kierowcę ?"));
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Kierowcy")), 1);
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Auto_Kierowca WHERE IDK=1")), 1);
        QCOMPARE(kierowcy->Grid1->rowCount(), 1);
    }
};

QTEST_MAIN(SamochodyFormTest)
#include "tst_samochodyform.moc"
