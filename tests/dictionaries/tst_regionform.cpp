// The regions window: the country picker, the eight fares and their checks, edit mode across a
// change of country.

#include "SlownikiTestSupport.h"
#include "TestEnvironment.h"

#include "core/Database.h"
#include "core/Schema.h"
#include "dictionaries/RegionForm.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace dictionaries;
using namespace slownikitest;

// The same pattern as the countries test: a fresh environment and seeded database for each test,
// and the window rebuilt by otworz.
class RegionFormTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<RegionForm> form;

    ScriptedDialogHost &host() { return env->host(); }

    RegionForm &otworz(const QString &kraj = QString())
    {
        form = std::make_unique<RegionForm>();
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("window not exposed");
        // The country is chosen after the window is shown and before the messages are cleared, so
        // whatever the change of country shows is not counted.
        if (!kraj.isEmpty())
            wybierzKraj(kraj);
        host().messages.clear();
        host().beeps = 0;
        return *form;
    }

    void wybierzKraj(const QString &kraj)
    {
        // findText matches exactly. For a name that is not listed it returns -1, and that index
        // leaves no country chosen.
        form->XPCombo1->setCurrentIndex(form->XPCombo1->findText(kraj));
    }

    // The name is set directly, while the fares are typed key by key. ceny.value(i) gives an empty
    // string past the end of the list, so a shorter list leaves the remaining boxes empty.
    void wpisz(const QString &nazwa, const QStringList &ceny)
    {
        form->XPText1->setText(nazwa);
        for (int i = 0; i < 8; ++i) {
            form->ceny[size_t(i)]->clear();
            QTest::keyClicks(form->ceny[size_t(i)], ceny.value(i));
        }
    }

    // Eight valid fares in box order, XPText2 to XPText9. Even positions are PLN fares and odd
    // positions are foreign-currency fares.
    static QStringList poprawneCeny() { return {"100", "25", "20", "5", "30", "7", "40", "10"}; }

    void zapisz() { QTest::mouseClick(form->Command1, Qt::LeftButton); }

    int regionow(int idKraju)
    {
        return ile(QStringLiteral("SELECT COUNT(*) FROM TS_Region WHERE IDP=?"), {idKraju});
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        QVERIFY(env->openMainDatabase(true));
    }
    void cleanup()
    {
        form.reset();
        env.reset();
    }

    void opensOnTheFirstCountry()
    {
        otworz();
        QCOMPARE(form->windowTitle(), QStringLiteral("Region"));
        QCOMPARE(form->XPCombo1->count(), 6);
        QCOMPARE(form->XPCombo1->currentText(), QStringLiteral("Belgium"));
        // Belgium is first by name and has ID 4. The grid's ten columns are a leading column, the
        // name, and the eight fares.
        QCOMPARE(form->idKraju(), 4);
        QVERIFY(form->Grid1->isVisible());
        QCOMPARE(form->Grid1->rowCount(), 1);
        QCOMPARE(form->Grid1->columnCount(), 10);
        QCOMPARE(form->Grid1->item(0, 1)->text(), QStringLiteral("Cała Belgia"));
        // The first-run regions hold 0 fares.
        QCOMPARE(form->Grid1->item(0, 2)->text(), QStringLiteral("0,00"));
        // Typed characters do not change the country.
        QTest::keyClicks(form->XPCombo1, QStringLiteral("U"));
        QCOMPARE(form->XPCombo1->currentText(), QStringLiteral("Belgium"));
    }

    // Every grid column lies exactly under its caption and over its edit box, the last one as
    // much as the first.
    void columnsAlignWithCaptionsAndBoxes()
    {
        otworz(QStringLiteral("Germany"));
        QVERIFY(form->Grid1->isVisible());
        // A column's left edge is mapped from viewport coordinates to the form's coordinates, so
        // it can be compared with the x of the boxes and captions.
        const auto lewaKolumny = [&](int c) {
            return form->Grid1->viewport()
                ->mapTo(form.get(), QPoint(form->Grid1->columnViewportPosition(c), 0))
                .x();
        };
        QCOMPARE(lewaKolumny(1), form->XPText1->x());
        // In Label2, index 1 is the caption over the name and 6 + i is the caption over fare i.
        QCOMPARE(lewaKolumny(1), form->Label2.at(1)->x());
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(lewaKolumny(i + 2), form->ceny[size_t(i)]->x());
            QCOMPARE(form->Grid1->columnWidth(i + 2), form->ceny[size_t(i)]->width());
            QCOMPARE(lewaKolumny(i + 2), form->Label2.at(6 + i)->x());
        }
    }

    // Tab follows the form from top to bottom: the country, the list, the name and the eight
    // fares, then the save button.
    void tabOrderTopToBottom()
    {
        otworz(QStringLiteral("Germany"));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->XPCombo1->setFocus();
        // Eleven Tabs from the country box reach, in order, the grid, the name, the eight fares
        // and the save button.
        QCOMPARE(poTabulatorach(11),
                 (QStringList{"Grid1", "XPText1", "XPText2", "XPText3", "XPText4", "XPText5",
                              "XPText6", "XPText7", "XPText8", "XPText9", "Command1"}));
    }

    // The arrows choose the next country as in any combo box, and its regions are listed.
    void countryChosenWithTheKeyboard()
    {
        otworz();
        form->XPCombo1->setFocus();
        QTest::keyClick(form->XPCombo1, Qt::Key_Down);
        QCOMPARE(form->XPCombo1->currentText(), QStringLiteral("Germany"));
        // One Down moves from Belgium to Germany (ID 2), and Germany's region is listed straight
        // away, without any further step.
        QCOMPARE(form->idKraju(), 2);
        QCOMPARE(form->Grid1->item(0, 1)->text(), QStringLiteral("Całe Niemcy"));
        QTest::keyClick(form->XPCombo1, Qt::Key_F4);
        QTRY_VERIFY(form->XPCombo1->view()->isVisible());
        // Esc closes the open list only.
        QTest::keyClick(form->XPCombo1->view(), Qt::Key_Escape);
        QTRY_VERIFY(!form->XPCombo1->view()->isVisible());
        QVERIFY(form->isVisible());
    }

    void faresWithDecimalCommaStoredAsNumbers()
    {
        otworz(QStringLiteral("Germany"));
        wpisz(QStringLiteral("Bawaria"),
              {"12,5", "3,25", "0,75", "1", "10", "2,5", "7,99", "1,01"});
        // Enter in the name box saves. Each comma fare must come back from the table as a Double,
        // for example "3,25" as 3.25.
        QTest::keyClick(form->XPText1, Qt::Key_Return);
        QCOMPARE(host().messageTexts(), QStringList());
        const QVariant id =
            wartosc(QStringLiteral("SELECT ID FROM TS_Region WHERE Region='Bawaria'"));
        QVERIFY(id.isValid());
        QCOMPARE(ile(QStringLiteral("SELECT IDP FROM TS_Region WHERE ID=?"), {id}), 2);
        const QList<double> oczekiwane{12.5, 3.25, 0.75, 1, 10, 2.5, 7.99, 1.01};
        for (int i = 0; i < 8; ++i) {
            // kolumnyCen gives the fare column names in box order, so position i names the column
            // of box i.
            const QVariant v = wartosc(
                QStringLiteral("SELECT %1 FROM TS_Region WHERE ID=?").arg(kolumnyCen().at(i)),
                {id});
            QCOMPARE(v.typeId(), int(QMetaType::Double));
            QCOMPARE(v.toDouble(), oczekiwane.at(i));
        }
        const int r = wiersz(form->Grid1, QStringLiteral("Bawaria"));
        QVERIFY(r >= 0);
        // The grid shows the stored 12.5 as "12,50".
        QCOMPARE(form->Grid1->item(r, 2)->text(), QStringLiteral("12,50"));
        QCOMPARE(form->Grid1->item(r, 9)->text(), QStringLiteral("1,01"));
        // The boxes keep their texts: a second save is a duplicate.
        zapisz();
        QCOMPARE(host().messageTexts(),
                 QStringList{QStringLiteral(
                     "Nazwa regionu BAWARIA istnieje - wprowadź inną nazwę - Przerywam!")});
        QCOMPARE(regionow(2), 2);
    }

    void foreignCaption_data()
    {
        QTest::addColumn<QString>("kraj");
        QTest::addColumn<QString>("naglowek");
        QTest::newRow("home country shows EU") << QStringLiteral("Poland") << QStringLiteral("EU");
        QTest::newRow("EU") << QStringLiteral("Germany") << QStringLiteral("EU");
        QTest::newRow("GBP") << QStringLiteral("United Kingdom") << QStringLiteral("GBP");
    }
    void foreignCaption()
    {
        QFETCH(QString, kraj);
        QFETCH(QString, naglowek);
        otworz(kraj);
        // Poland has no currency box choice of its own, and its caption shows EU just as Germany's
        // does.
        QCOMPARE(form->walutaObca(), naglowek);
        int pln = 0;
        int obce = 0;
        for (QLabel *l : form->Label2) {
            pln += l->text() == QLatin1String("PLN");
            obce += l->text() == naglowek;
        }
        // Four captions read PLN and four read the foreign code, one of each pair for every kind
        // of load.
        QCOMPARE(pln, 4);
        QCOMPARE(obce, 4);
        QStringList ceny = poprawneCeny();
        // The second box, the foreign fare for a person, is left empty, so the message names that
        // currency.
        ceny[1].clear();
        wpisz(QStringLiteral("Nowy"), ceny);
        zapisz();
        QCOMPARE(host().messageTexts(),
                 QStringList{QStringLiteral("CENA [") + naglowek +
                             QStringLiteral("] przewozu OSOBY nie jest liczbą - Popraw!")});
    }

    // Each fare box is checked left to right; the first bad one stops the save with its own
    // message and takes the focus, even when later boxes are bad too.
    void checkOrderOfTheEightFares_data()
    {
        QTest::addColumn<int>("zly");
        QTest::addColumn<QString>("komunikat");
        const QStringList ladunki{"OSOBY", "PACZKI", "NADBAGAŻU", "ZWIERZĘCIA"};
        // Box i is a PLN fare when i is even and a GBP fare when i is odd. i / 2 picks the load.
        // Example: i = 5 gives "CENA [GBP] przewozu NADBAGAŻU".
        for (int i = 0; i < 8; ++i)
            QTest::addRow("XPText%d", i + 2)
                << i
                << QStringLiteral("CENA [%1] przewozu %2 nie jest liczbą - Popraw!")
                       .arg(i % 2 == 0 ? QStringLiteral("PLN") : QStringLiteral("GBP"),
                            ladunki.at(i / 2));
    }
    void checkOrderOfTheEightFares()
    {
        QFETCH(int, zly);
        QFETCH(QString, komunikat);
        otworz(QStringLiteral("United Kingdom"));
        QStringList ceny = poprawneCeny();
        // The bad box gets "abc" and every later box is emptied. Only the first bad box may be
        // reported.
        for (int i = zly; i < 8; ++i)
            ceny[i] = i == zly ? QStringLiteral("abc") : QString();
        wpisz(QStringLiteral("Londyn"), ceny);
        zapisz();
        QCOMPARE(host().messageTexts(), QStringList{komunikat});
        QVERIFY(form->ceny[size_t(zly)]->hasFocus());
        // The United Kingdom (ID 6) keeps only its one seeded region, so the refused save stored
        // nothing.
        QCOMPARE(regionow(6), 1);
    }

    // A fare that reads as infinity or "not a number" is no fare: the box's message, nothing
    // stored (it used to be stored as 0 without a word).
    void nonFiniteFareRefused_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::newRow("inf") << QStringLiteral("inf");
        QTest::newRow("-inf") << QStringLiteral("-inf");
        QTest::newRow("nan") << QStringLiteral("nan");
    }
    void nonFiniteFareRefused()
    {
        QFETCH(QString, tekst);
        otworz(QStringLiteral("United Kingdom"));
        QStringList ceny = poprawneCeny();
        // Index 2 is the third box, the PLN fare for a parcel.
        ceny[2] = tekst;
        wpisz(QStringLiteral("Londyn"), ceny);
        zapisz();
        QCOMPARE(
            host().messageTexts(),
            QStringList{QStringLiteral("CENA [PLN] przewozu PACZKI nie jest liczbą - Popraw!")});
        QVERIFY(form->ceny[2]->hasFocus());
        QCOMPARE(regionow(6), 1);
    }

    // A fare a server's real column would give back as another (999 999,99 as 1 000 000), or
    // one with a third decimal, is refused in every box, after the number checks of all eight,
    // with the box's own name.
    void farePastTheColumnRefused_data()
    {
        QTest::addColumn<int>("zly");
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("komunikat");
        // The bound is shown as 131072,00, and a fare one grosz past it in either direction is
        // refused.
        const QString zaDuza = QStringLiteral(" przekracza 131072,00 - tak dużej kwoty baza "
                                              "danych nie przechowa dokładnie - Popraw!");
        const QStringList ladunki{"OSOBY", "PACZKI", "NADBAGAŻU", "ZWIERZĘCIA"};
        const QString grosze =
            QStringLiteral(" może mieć najwyżej 2 miejsca po przecinku - Popraw!");
        for (int i = 0; i < 8; ++i) {
            const QString cena = QStringLiteral("CENA [%1] przewozu %2")
                                     .arg(i % 2 == 0 ? QStringLiteral("PLN") : QStringLiteral("GBP"),
                                          ladunki.at(i / 2));
            // Boxes 0, 3 and 6 get 999999,99 and the others get -131072,01. For the third decimal,
            // even boxes get 100,005 and odd boxes get -0,001.
            QTest::addRow("XPText%d", i + 2)
                << i << (i % 3 == 0 ? QStringLiteral("999999,99") : QStringLiteral("-131072,01"))
                << cena + zaDuza;
            // A third decimal the column would cut.
            QTest::addRow("XPText%d, third decimal", i + 2)
                << i << (i % 2 == 0 ? QStringLiteral("100,005") : QStringLiteral("-0,001"))
                << cena + grosze;
        }
    }
    void farePastTheColumnRefused()
    {
        QFETCH(int, zly);
        QFETCH(QString, tekst);
        QFETCH(QString, komunikat);
        otworz(QStringLiteral("United Kingdom"));
        QStringList ceny = poprawneCeny();
        ceny[zly] = tekst;
        wpisz(QStringLiteral("Londyn"), ceny);
        zapisz();
        QCOMPARE(host().messageTexts(), QStringList{komunikat});
        QVERIFY(form->ceny[size_t(zly)]->hasFocus());
        QCOMPARE(regionow(6), 1);
        // The largest amount the columns hold is taken.
        host().messages.clear();
        // The exact bound 131072,00 in the same box passes, and a second United Kingdom region is
        // stored.
        ceny[zly] = QStringLiteral("131072,00");
        wpisz(QStringLiteral("Londyn"), ceny);
        zapisz();
        QCOMPARE(host().messageTexts(), QStringList());
        QCOMPARE(regionow(6), 2);
    }

    // Entry takes whole grosze only, whatever a 4-byte float makes of a fare: a third, fourth
    // or fifth decimal is refused, also where a float holds it exactly (65 536,0625) and at
    // 65 536 and above. What is taken, in all eight boxes, is stored as the list and the boxes
    // show it, and a second save, untouched, stores the same, on a database file and on a server.
    void typedFaresStoredAsShown_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("pokazana"); // empty: refused
        QTest::addColumn<QString>("odmowa");   // what the refusal says after the fare's name
        // Each pair holds the typed text and how it is shown once taken; an empty second text
        // means the fare is refused. Example: "-131072" is shown as "-131072,00", and
        // "131072,0000" loses its zeros to become "131072,00".
        const char *const wiersze[][2] = {
            {"19,35", "19,35"},         {"65536,5", "65536,50"},   {"131071,99", "131071,99"},
            {"131072,00", "131072,00"}, {"-131072", "-131072,00"}, {"131072,0000", "131072,00"},
            {"-0,01", "-0,01"},         {"1000,005", ""},          {"65536,005", ""},
            {"131071,995", ""},         {"65536,0625", ""},        {"131071,9375", ""},
            {"-65536,0625", ""},        {"40000,03125", ""},       {"1,00001", ""},
            {"10,00001", ""},           {"1000,000000001", ""},    {"0,00000001", ""},
        };
        const QString miejsca = QStringLiteral(" może mieć najwyżej 2 miejsca po przecinku");
        // Every row runs twice, once on the database file and once on the server. The refusal text
        // is the part of the message that follows the fare's name.
        for (const bool serwer : {false, true}) {
            for (const auto &w : wiersze)
                QTest::addRow("%s, %s", serwer ? "server" : "file", w[0])
                    << serwer << QString::fromUtf8(w[0]) << QString::fromUtf8(w[1]) << miejsca;
            // An exponent or a grouping is no amount as the operator writes one.
            for (const char *tekst : {"1e-9", "1E2", "1 000,00"})
                QTest::addRow("%s, %s", serwer ? "server" : "file", tekst)
                    << serwer << QString::fromUtf8(tekst) << QString()
                    << QStringLiteral(" nie jest liczbą");
        }
    }
    void typedFaresStoredAsShown()
    {
        QFETCH(bool, serwer);
        QFETCH(QString, tekst);
        QFETCH(QString, pokazana);
        QFETCH(QString, odmowa);
        if (serwer) {
            if (!TestEnvironment::serverAvailable())
                QSKIP("no PostgreSQL test server (scripts/test starts one)");
            // The file environment is dropped before the server environment takes its place, so
            // only the named server database is open.
            env.reset();
            env = std::make_unique<TestEnvironment>();
            QVERIFY(env->openServerDatabase(QStringLiteral("kolvera_dictionaries_ceny")));
        }
        otworz(QStringLiteral("Germany"));
        // All eight boxes get the same text, so a refusal always names the first box, the PLN fare
        // for a person.
        wpisz(QStringLiteral("Bawaria"), QStringList(8, tekst));
        zapisz();
        if (pokazana.isEmpty()) {
            QCOMPARE(host().messageTexts(),
                     QStringList{QStringLiteral("CENA [PLN] przewozu OSOBY") + odmowa +
                                 QStringLiteral(" - Popraw!")});
            QVERIFY(form->ceny[0]->hasFocus());
            QCOMPARE(regionow(2), 1);
            return;
        }
        QCOMPARE(host().messageTexts(), QStringList());
        QCOMPARE(regionow(2), 2);
        const auto zapisane = [] {
            QList<double> out;
            for (const QString &c : kolumnyCen())
                out << wartosc(QStringLiteral("SELECT %1 FROM TS_Region WHERE Region='Bawaria'")
                                   .arg(c))
                           .toDouble();
            return out;
        };
        const QList<double> pierwszy = zapisane();
        // The expected number is parsed with the default locale, the same comma format the boxes
        // show, for example "65536,50" as 65536.5.
        const double oczekiwana = QLocale().toDouble(pokazana);
        for (const double z : pierwszy) {
            // Server values are compared at the precision of a 4-byte float. Values from the file
            // must match exactly.
            QCOMPARE(float(z), float(oczekiwana));
            if (!serwer)
                QCOMPARE(z, oczekiwana);
        }
        // Shown in the list and in the boxes of the region opened again.
        const int wiersz = form->Grid1->item(0, 1)->text() == QLatin1String("Bawaria") ? 0 : 1;
        QCOMPARE(form->Grid1->item(wiersz, 1)->text(), QStringLiteral("Bawaria"));
        for (int i = 0; i < 8; ++i)
            QCOMPARE(form->Grid1->item(wiersz, i + 2)->text(), pokazana);
        dwuklikKomorki(form->Grid1, wiersz);
        QVERIFY(form->trybEdycji());
        for (int i = 0; i < 8; ++i)
            QCOMPARE(form->ceny[size_t(i)]->text(), pokazana);
        // Saved again untouched: the same fares stored.
        zapisz();
        QCOMPARE(host().messageTexts(), QStringList());
        QVERIFY(!form->trybEdycji());
        QCOMPARE(regionow(2), 2);
        // The fares stored by the untouched second save must equal those stored by the first.
        QCOMPARE(zapisane(), pierwszy);
    }

    void nameCheckedBeforeFaresAndDuplicateAfter()
    {
        otworz(QStringLiteral("Germany"));
        QStringList ceny = poprawneCeny();
        ceny[0] = QStringLiteral("x");
        wpisz(QString(), ceny);
        zapisz();
        // An empty name is reported before any fare is looked at.
        QCOMPARE(host().messageTexts(),
                 QStringList{QStringLiteral("Nie wprowadzono nazwy REGIONU - Popraw!")});
        host().messages.clear();
        // A duplicate name with a bad fare: the fare is reported, not the name.
        wpisz(QStringLiteral("Całe Niemcy"), ceny);
        zapisz();
        // A bad fare is reported before the duplicate check runs, even for a name that already
        // exists.
        QCOMPARE(
            host().messageTexts(),
            QStringList{QStringLiteral("CENA [PLN] przewozu OSOBY nie jest liczbą - Popraw!")});
        host().messages.clear();
        wpisz(QStringLiteral("Całe Niemcy"), poprawneCeny());
        zapisz();
        QCOMPARE(host().messageTexts(),
                 QStringList{QStringLiteral(
                     "Nazwa regionu CAŁE NIEMCY istnieje - wprowadź inną nazwę - Przerywam!")});
        host().messages.clear();
        wpisz(QStringLiteral("CAŁE NIEMCY"), poprawneCeny());
        zapisz();
        // The duplicate check matches case, so "CAŁE NIEMCY" becomes a second German region.
        QCOMPARE(host().messageTexts(), QStringList());
        QCOMPARE(regionow(2), 2);
    }

    void editModeSavesTheRegionItself()
    {
        otworz(QStringLiteral("Germany"));
        QVERIFY(wykonaj(QStringLiteral("UPDATE TS_Region SET CenaEUP=NULL WHERE IDP=2")));
        // The fare is changed directly in the database, so the grid is refilled by hand. A NULL
        // fare then shows as an empty cell and an empty box.
        form->WypGrid1();
        QCOMPARE(form->Grid1->item(0, 5)->text(), QString());
        dwuklikKomorki(form->Grid1, 0);
        QVERIFY(form->trybEdycji());
        QVERIFY(!form->Command2->isEnabled());
        QCOMPARE(form->XPText1->text(), QStringLiteral("Całe Niemcy"));
        QCOMPARE(form->XPText2->text(), QStringLiteral("0,00"));
        QCOMPARE(form->XPText5->text(), QString());
        // A Null fare must be filled before the region can be saved again.
        zapisz();
        // XPText5 is box index 3: odd, so foreign (EU), and 3 / 2 = 1 gives the parcel. The
        // message therefore reads EU and PACZKI.
        QCOMPARE(
            host().messageTexts(),
            QStringList{QStringLiteral("CENA [EU] przewozu PACZKI nie jest liczbą - Popraw!")});
        host().messages.clear();
        QTest::keyClicks(form->XPText5, QStringLiteral("4,5"));
        zapisz();
        QCOMPARE(host().messageTexts(), QStringList());
        QVERIFY(!form->trybEdycji());
        QCOMPARE(regionow(2), 1);
        QCOMPARE(wartosc(QStringLiteral("SELECT CenaEUP FROM TS_Region WHERE IDP=2")).toDouble(),
                 4.5);
    }

    void changingCountryLeavesEditMode()
    {
        otworz(QStringLiteral("Germany"));
        dwuklikKomorki(form->Grid1, 0);
        QVERIFY(form->trybEdycji());
        form->XPText2->setText(QStringLiteral("999"));
        // Choosing another country ends edit mode and gives a green highlight. The boxes, with
        // their 999, keep the German region's values.
        wybierzKraj(QStringLiteral("Belgium"));
        QVERIFY(!form->trybEdycji());
        QVERIFY(form->Grid1->isEnabled());
        QVERIFY(form->Command2->isEnabled());
        QCOMPARE(form->Grid1->palette().color(QPalette::Highlight), QColor(0, 128, 0));
        QCOMPARE(form->Grid1->item(0, 1)->text(), QStringLiteral("Cała Belgia"));
        // The boxes still hold the German region: saving adds a region to Belgium and changes
        // neither country's existing region.
        zapisz();
        QCOMPARE(host().messageTexts(), QStringList());
        // The save after the change inserts a new region for Belgium. Germany's region keeps fare
        // 0 and Belgium's region with ID 4 keeps its name.
        QCOMPARE(regionow(4), 2);
        QCOMPARE(ile(QStringLiteral("SELECT COUNT(*) FROM TS_Region WHERE IDP=4 AND "
                                    "Region='Całe Niemcy' AND Cena=999")),
                 1);
        QCOMPARE(wartosc(QStringLiteral("SELECT Cena FROM TS_Region WHERE IDP=2")).toDouble(), 0.0);
        QCOMPARE(wartosc(QStringLiteral("SELECT Region FROM TS_Region WHERE ID=4")),
                 QVariant(QStringLiteral("Cała Belgia")));
    }

    void countryWithoutRegions()
    {
        // With Luxembourg's only region removed, the grid is hidden and the delete button shows
        // nothing. The first save shows the grid again with one row.
        QVERIFY(wykonaj(QStringLiteral("DELETE FROM TS_Region WHERE IDP=5")));
        otworz(QStringLiteral("Luxembourg"));
        QVERIFY(form->Grid1->isHidden());
        QCOMPARE(form->Grid1->rowCount(), 0);
        QTest::mouseClick(form->Command2, Qt::LeftButton);
        QCOMPARE(host().messages.size(), 0);
        wpisz(QStringLiteral("Cały Luksemburg"), poprawneCeny());
        zapisz();
        QVERIFY(form->Grid1->isVisible());
        QCOMPARE(form->Grid1->rowCount(), 1);
        QCOMPARE(regionow(5), 1);
    }

    void deleteRegion()
    {
        core::insertRow(core::ConBaza(), "TS_Region", {"IDP", "Region"}, {2, "Bawaria"});
        otworz(QStringLiteral("Germany"));
        const int r = wiersz(form->Grid1, QStringLiteral("Bawaria"));
        kliknijKomorke(form->Grid1, r);
        host().answerYes();
        host().answerYes();
        // Two Yes answers go through both questions. The grid is refilled with only Germany's
        // seeded region.
        QTest::mouseClick(form->Command2, Qt::LeftButton);
        QCOMPARE(
            host().messageTexts(),
            (QStringList{QStringLiteral("Czy jesteś pewien że usunąć wskazany Region ?"),
                         QStringLiteral("Program gotowy do usunięcia danych - Kontynuować ?")}));
        QCOMPARE(regionow(2), 1);
        QCOMPARE(form->Grid1->rowCount(), 1);
        QCOMPARE(form->Grid1->item(0, 1)->text(), QStringLiteral("Całe Niemcy"));
    }

    void escClosesWithoutSaving()
    {
        otworz(QStringLiteral("Germany"));
        dwuklikKomorki(form->Grid1, 0);
        form->XPText1->setText(QStringLiteral("Zmienione"));
        // Esc in edit mode closes the window and leaves the stored name as it was.
        QTest::keyClick(form->XPText1, Qt::Key_Escape);
        QVERIFY(!form->isVisible());
        QCOMPARE(wartosc(QStringLiteral("SELECT Region FROM TS_Region WHERE IDP=2")),
                 QVariant(QStringLiteral("Całe Niemcy")));
    }

    void noCountryNoWindow()
    {
        host().messages.clear();
        // krajeZdefiniowane is checked without any window. It passes silently while countries
        // exist and shows its message once the table is empty.
        QVERIFY(krajeZdefiniowane());
        QCOMPARE(host().messages.size(), 0);
        QVERIFY(wykonaj(QStringLiteral("DELETE FROM TS_Kraj")));
        QVERIFY(!krajeZdefiniowane());
        QCOMPARE(host().messageTexts(),
                 QStringList{QStringLiteral("Najpierw zdefiniuj KRAJE - Przerywam !")});
    }
};

// The same runner as the countries test, with this file's generated meta-object code included
// below it.
QTEST_MAIN(RegionFormTest)
#include "tst_regionform.moc"
