#include "PlikiTestSupport.h"
#include "UstawieniaTestSupport.h"

#include "core/Clock.h"
#include "core/HasloForm.h"
#include "core/Liczniki.h"
#include "core/Twips.h"
#include "maintenance/MaintenanceState.h"
#include "maintenance/Paczki.h"
#include "maintenance/PlikBazy.h"
#include "maintenance/WyslijDaneFormX.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <tuple>

using namespace archivetest;
using namespace plikitest;
using namespace maintenance;

namespace
{

const QString kPaczka = QStringLiteral("test_paczka");
const QString kWlasny = QStringLiteral("test_wlasny");

WynikScalenia importFile(const QString &path)
{
    return mergePackage(path, kPaczka);
}

// The dialog script: the two dates typed, then "&Wyślij"; the proposed dates are recorded.
std::function<void(QDialog &)> typeDates(const QString &from, const QString &to,
                                         QStringList *proposed = nullptr)
{
    return [=](QDialog &d) {
        auto &w = static_cast<WyslijDaneFormX &>(d);
        if (proposed)
            *proposed = {w.XPText1->text(), w.XPText2->text()};
        w.XPText1->setText(from);
        w.XPText2->setText(to);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
    };
}

} // namespace

class PaczkiTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ustawieniatest::Fixture> fx;
    QString dirA;
    QString dirB;

    TestEnvironment &env() { return fx->env; }

    // Installation A with the seed; installation B with three clients of its own (the third is
    // A's client "3B", who came from B) and a booking of its first client. A stays open.
    void twoInstallations()
    {
        dirA = env().path(QStringLiteral("A"));
        dirB = env().path(QStringLiteral("B"));
        QVERIFY(openInstallation(dirB, QStringLiteral("B")));
        QVERIFY(put(core::ConBaza(), "TS_Klienci", {"ID", "Nazwisko", "IDUni"}, {1, "Kowal", "1B"}));
        QVERIFY(put(core::ConBaza(), "TS_Klienci", {"ID", "Nazwisko", "IDUni"}, {2, "Zając", "2B"}));
        QVERIFY(put(core::ConBaza(), "TS_Klienci", {"ID", "Nazwisko", "Telefon1", "IDUni"},
                    {3, "Muller", "+490", "3B"}));
        QVERIFY(put(core::ConBaza(), "TS_Zgloszenia", {"ID", "IDP", "Data", "IDUni"}, {1, 1, "2020-03-10", "1B"}));
        TestEnvironment::znakKluczyJakPoZapisach();
        QVERIFY(openInstallation(dirA, QStringLiteral("A")));
        QVERIFY(seed(core::ConBaza()));
        TestEnvironment::znakKluczyJakPoZapisach();
        QVERIFY(fx->wczytaj());
    }

    // A's bookings from..to (empty: no bound) as a package file, carried to `name`.
    QString packageOfA(const QString &name, const QString &from = {}, const QString &to = {})
    {
        const QString path = env().path(name);
        if (!build(path, BuildMode::Package, from, to))
            return QString();
        return path;
    }

    // A's bookings as another office (letter C, which had them from A) sends them back: A's
    // own package bears A's letter and is refused by A.
    QString packageBackFromC(const QString &name)
    {
        const QString path = packageOfA(name);
        if (path.isEmpty() ||
            !changeFile(path, {QStringLiteral("UPDATE TS_Ustawienia SET IDUni='C'")}, kPaczka))
            return QString();
        return path;
    }

    // A's package changed by `statement` and taken at B through the settings window: refused
    // with `reason`, nothing changed, the window enabled again.
    void packageChangedIsRefused(const QString &statement, const QString &reason)
    {
        twoInstallations();
        const QString path = packageOfA(QStringLiteral("PaczkaDanych.db"));
        QVERIFY(!path.isEmpty());
        {
            QSqlDatabase db = openOwn(kWlasny, path);
            QVERIFY(sql(statement, {}, db));
        }
        core::closeConnection(kWlasny);
        QVERIFY(openInstallation(dirB, QStringLiteral("B")));
        QVERIFY(fx->wczytaj());
        const auto before = everything();
        UstawieniaForm &f = fx->otworz();
        fx->host().fileAnswers.enqueue(path);

        QTest::mouseClick(f.XPButton9, Qt::LeftButton);

        QCOMPARE(fx->host().messageTexts(),
                 QStringList{QStringLiteral("Wczytanie paczki danych nie powiodło się - baza "
                                            "danych pozostała bez zmian.") +
                             QChar(13) + QStringLiteral("Opis błędu: ") + reason});
        QCOMPARE(fx->host().messages.first().icon, 16);
        QCOMPARE(everything(), before);
        QVERIFY(f.isEnabled());
    }

    static QStringList keys(QSqlDatabase db, const QString &table)
    {
        return byKey(db, table).keys();
    }

private Q_SLOTS:
    void init()
    {
        fx = std::make_unique<ustawieniatest::Fixture>();
        resetMaintenanceState();
    }
    void cleanup()
    {
        core::closeConnection(kPaczka);
        core::closeConnection(kWlasny);
        resetMaintenanceState();
        fx.reset();
    }

    void bound_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("bound");
        QTest::newRow("as stored") << "2020-03-05" << "2020-03-05";
        QTest::newRow("locale date") << "5.3.2020" << "2020-03-05";
        QTest::newRow("blanks around") << " 2020-03-05 " << "2020-03-05";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("no date") << "wtorek" << "";
        QTest::newRow("impossible day") << "2020-02-30" << "";
    }
    void bound()
    {
        QFETCH(QString, typed);
        QFETCH(QString, bound);
        QCOMPARE(granicaPaczki(typed), bound);
    }

    // "Eksport" with the proposed dates, today and tomorrow: the bookings of those days with
    // their clients, the dictionaries whole, the options password left at home.
    void defaultExportThroughTheWindow()
    {
        twoInstallations();
        core::setClock([] { return QDateTime(QDate(2020, 3, 10), QTime(9, 0)); });
        QVERIFY(core::ustawHasloOpcji(QStringLiteral("tajne")));
        const auto main = everything();
        UstawieniaForm &f = fx->otworz();
        QStringList proposed;
        fx->host().dialogScripts.enqueue([&](QDialog &d) {
            QVERIFY(!f.isEnabled());
            typeDates(QStringLiteral("2020-03-10"), QStringLiteral("2020-03-11"), &proposed)(d);
        });

        QTest::mouseClick(f.XPButton8, Qt::LeftButton);
        QCOMPARE(fx->host().dialogRequests, QStringList{QStringLiteral("WyslijDaneFormX")});
        QCOMPARE(proposed, (QStringList{"2020-03-10", "2020-03-11"}));
        const QString path = QDir(dirA).filePath(QStringLiteral("Paczka/PaczkaDanych.db"));
        QCOMPARE(fx->host().messageTexts(),
                 QStringList{"Zapisano paczkę danych w: " + QDir::toNativeSeparators(path)});
        QCOMPARE(fx->host().messages.first().icon, 64);
        QVERIFY(f.isEnabled());
        QCOMPARE(maintenanceState().PaczkaOd, QStringLiteral("2020-03-10"));
        QCOMPARE(maintenanceState().PaczkaDo, QStringLiteral("2020-03-11"));

        QSqlDatabase p = openOwn(kWlasny, path);
        QVERIFY(p.isOpen());
        QCOMPARE(keys(p, "TS_Zgloszenia"), QStringList{"2A"});
        QCOMPARE(keys(p, "TS_Klienci"), QStringList{"2A"});
        for (const char *t : {"TS_Wektor", "TS_Kraj", "TS_Region", "TS_Auta", "TS_Ulubione",
                              "TS_Kierowcy", "TS_Auto_Kierowca"})
            QCOMPARE(dump(p, t), main.value(t));
        QCOMPARE(dump(p, "TS_Ustawienia").size(), 1);
        QVERIFY(value("SELECT HasloHash FROM TS_Ustawienia", {}, p).isNull());
        QVERIFY(value("SELECT Password FROM TS_Ustawienia", {}, p).isNull());
        QCOMPARE(value("SELECT Ng1 FROM TS_Ustawienia", {}, p).toString(),
                 QStringLiteral("Etap 1 - wyjazd z Polski"));
        // The main database keeps its password and is not changed by the export.
        QCOMPARE(everything(), main);
    }

    void exportBounds_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("bookings");
        QTest::addColumn<QStringList>("clients");
        QTest::newRow("both emptied") << "" << "" << QStringList{"12A", "1A", "2A", "5A", "9A"}
                                      << QStringList{"1A", "2A", "3B"};
        QTest::newRow("locale date, no end")
            << "15.3.2020" << "" << QStringList{"12A", "5A", "9A"}
            << QStringList{"1A", "2A", "3B"};
        QTest::newRow("no date is no bound") << "zawsze" << "2020-03-10"
                                             << QStringList{"1A", "2A"} << QStringList{"1A", "2A"};
        QTest::newRow("from after to") << "2020-03-15" << "2020-03-10" << QStringList{}
                                       << QStringList{};
    }
    void exportBounds()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, bookings);
        QFETCH(QStringList, clients);
        twoInstallations();
        UstawieniaForm &f = fx->otworz();
        fx->host().dialogScripts.enqueue(typeDates(from, to));
        QTest::mouseClick(f.XPButton8, Qt::LeftButton);
        QCOMPARE(fx->host().messages.size(), 1);

        QSqlDatabase p = openOwn(kWlasny, plikPaczki());
        QCOMPARE(keys(p, "TS_Zgloszenia"), bookings);
        QCOMPARE(keys(p, "TS_Klienci"), clients);
    }

    void cancelledDialogWritesNothing_data()
    {
        QTest::addColumn<bool>("esc");
        QTest::newRow("Anuluj") << false;
        QTest::newRow("Esc in a box") << true;
    }
    void cancelledDialogWritesNothing()
    {
        QFETCH(bool, esc);
        twoInstallations();
        UstawieniaForm &f = fx->otworz();
        fx->host().dialogScripts.enqueue([esc](QDialog &d) {
            auto &w = static_cast<WyslijDaneFormX &>(d);
            if (esc)
                QTest::keyClick(w.XPText2, Qt::Key_Escape);
            else
                QTest::mouseClick(w.Command2, Qt::LeftButton);
        });
        QTest::mouseClick(f.XPButton8, Qt::LeftButton);
        QCOMPARE(fx->host().dialogRequests.size(), 1);
        QVERIFY(fx->host().messages.isEmpty());
        QVERIFY(!QFile::exists(plikPaczki()));
        QCOMPARE(core::state().WynikOK, 0);
        QVERIFY(f.isEnabled());
    }

    // The calendars of the dialog: their captions, their place beside the dialog, the chosen
    // date written into the box.
    void calendarsOfTheDialog()
    {
        WyslijDaneFormX d;
        d.move(300, 200);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.XPText1->setText(QStringLiteral("5.3.2020"));
        fx->host().dateAnswers.enqueue({true, QDate(2020, 4, 1)});
        QTest::mouseClick(d.Image1, Qt::LeftButton);
        QCOMPARE(fx->host().dateRequests.size(), 1);
        const core::DateRequest &r = fx->host().dateRequests.first();
        QCOMPARE(r.caption, QStringLiteral("OD daty"));
        QCOMPARE(r.date, QDate(2020, 3, 5));
        const QPoint corner = d.frameGeometry().topLeft();
        QCOMPARE(r.position, QPoint(corner.x() + core::twipsToPixels(3450),
                                    corner.y() + core::twipsToPixels(460)));
        QCOMPARE(d.XPText1->text(), QStringLiteral("2020-04-01"));

        QTest::mouseClick(d.Image2, Qt::LeftButton);
        QCOMPARE(fx->host().dateRequests.last().caption, QStringLiteral("DO daty"));
        QVERIFY(d.XPText2->text().isEmpty());
    }

    // --- Import --------------------------------------------------------------------------------

    // The package back into the installation that made it, through another office that had
    // its rows: every row is found and updated in place, nothing is added, every booking keeps
    // its client; the file is only read.
    void reimportIntoTheSameInstallation()
    {
        twoInstallations();
        const QString path = packageBackFromC(QStringLiteral("PaczkaDanych.db"));
        QVERIFY(!path.isEmpty());
        const QByteArray sum = checksum(path);
        const auto before = everything();
        UstawieniaForm &f = fx->otworz();
        fx->host().fileAnswers.enqueue(path);

        QTest::mouseClick(f.XPButton9, Qt::LeftButton);
        const core::FileRequest &r = fx->host().fileRequests.first();
        QCOMPARE(r.title, QStringLiteral("Wskaż paczkę danych"));
        QCOMPARE(r.initialDir, dirA);
        QCOMPARE(r.filters.first(),
                 qMakePair(QStringLiteral("Paczka danych KolveraMap"),
                           QStringLiteral("PaczkaDanych.db")));
        QCOMPARE(fx->host().messageTexts(),
                 QStringList{QStringLiteral("Wczytano paczkę danych.") + QChar(13)
                             + QStringLiteral("Liczba przeniesionych wyjazdów 5")});
        QCOMPARE(everything(), before);
        QCOMPARE(checksum(path), sum);
        QVERIFY(f.isEnabled());
    }

    // Two offices with one letter (every new installation starts with "A"): office O2, new,
    // saved a client and three bookings, keys 1A-3A, which are also the keys of this office's
    // own. Its package is refused before anything is written, through the window and the merge
    // alike, naming the letter and the field that tells the installations apart; the package
    // is only read.
    void packageOfTheSameLetterIsRefused_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<bool>("okno");
        QTest::newRow("file, the settings window") << false << true;
        QTest::newRow("file, the merge") << false << false;
        QTest::newRow("server, the settings window") << true << true;
        QTest::newRow("server, the merge") << true << false;
    }
    void packageOfTheSameLetterIsRefused()
    {
        QFETCH(bool, serwer);
        QFETCH(bool, okno);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        QVERIFY(openInstallation(env().path(QStringLiteral("O2")), QStringLiteral("A")));
        QVERIFY(
            put(core::ConBaza(), "TS_Klienci", {"ID", "Nazwisko", "IDUni"}, {1, "Nowicki", "1A"}));
        for (int i = 1; i <= 3; ++i)
            QVERIFY(put(core::ConBaza(), "TS_Zgloszenia", {"ID", "IDP", "Data", "Uwagi", "IDUni"},
                        {i, 1, "2020-03-10", QStringLiteral("O2 %1").arg(i),
                         QStringLiteral("%1A").arg(i)}));
        const QString path = packageOfA(QStringLiteral("PaczkaDanych.db"));
        QVERIFY(!path.isEmpty());
        const QByteArray sum = checksum(path);
        if (serwer) {
            QVERIFY(env().openServerDatabase(QStringLiteral("kolvera_paczki_litera")));
            QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia")));
            QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci")));
        } else {
            QVERIFY(openInstallation(env().path(QStringLiteral("O1")), QStringLiteral("A")));
        }
        QVERIFY(seed(core::ConBaza()));
        // The seed's rows came with their IDs: the server's numbering goes on above them, as it
        // would after saves.
        for (const char *t : {"ts_klienci", "ts_zgloszenia"})
            QVERIFY(!serwer ||
                    sql(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'id'), 100)"),
                        {QString::fromLatin1(t)}));
        TestEnvironment::znakKluczyJakPoZapisach();
        QVERIFY(fx->wczytaj());
        QCOMPARE(core::literaInstalacji(core::ConBaza()), QStringLiteral("A"));
        const auto before = everything();

        const QString odmowa =
            QStringLiteral("Paczka pochodzi z instalacji o identyfikatorze bazy „A” - takim samym "
                           "jak identyfikator tej bazy. Dwie instalacje nie mogą mieć tego "
                           "samego identyfikatora: nadają te same klucze zgłoszeń i klientów, a "
                           "scalenie paczki zastąpiłoby zgłoszenia i klientów tego biura "
                           "zgłoszeniami i klientami tamtego.\rJedna z instalacji musi dostać "
                           "inną literę w polu „Identyfikator bazy” okna Ustawienia programu "
                           "(przycisk „Zapisz”); zgłoszenia i klienci zapisani wcześniej "
                           "zachowują swoje klucze, nowe dostaną klucze z nową literą. Potem "
                           "zrób nową paczkę i wczytaj ją ponownie.");
        if (okno) {
            UstawieniaForm &f = fx->otworz();
            fx->host().fileAnswers.enqueue(path);
            QTest::mouseClick(f.XPButton9, Qt::LeftButton);
            QCOMPARE(fx->host().messageTexts(),
                     QStringList{QStringLiteral("Wczytanie paczki danych nie powiodło się - baza "
                                                "danych pozostała bez zmian.\r") +
                                 odmowa});
            QCOMPARE(fx->host().messages.first().icon, 16);
            QVERIFY(f.isEnabled());
        } else {
            const WynikScalenia w = importFile(path);
            QVERIFY(!w.ok);
            QVERIFY(w.literaBazy);
            QCOMPARE(w.blad, odmowa);
        }
        QCOMPARE(everything(), before);
        QCOMPARE(checksum(path), sum);
        if (serwer)
            core::closeConnection(core::kConBaza);
    }

    // Into another installation: new clients get new IDs and their bookings follow them, a
    // client known by his key is updated in place, the installation's own rows keep theirs.
    void importIntoAnotherInstallation()
    {
        twoInstallations();
        const QString path = packageOfA(QStringLiteral("PaczkaDanych.db"));
        const QByteArray sum = checksum(path);
        const QMap<QString, Row> sent = byKey(core::ConBaza(), "TS_Zgloszenia");
        QVERIFY(openInstallation(dirB, QStringLiteral("B")));

        core::state().BazaDniaNieaktualna = false;
        const WynikScalenia w = importFile(path);
        QVERIFY2(w.ok, qPrintable(w.blad));
        // The day file copies the bookings the merge changed: it is built again before use.
        QVERIFY(core::state().BazaDniaNieaktualna);
        QCOMPARE(w.wyjazdy, 5);
        QCOMPARE(w.dodaneWyjazdy, 5);
        QCOMPARE(w.zmienioneWyjazdy, 0);
        QCOMPARE(w.dodaniKlienci, 2);
        QCOMPARE(w.zmienieniKlienci, 1);
        QCOMPARE(checksum(path), sum);

        const qint64 kowalski = value("SELECT ID FROM TS_Klienci WHERE IDUni='1A'").toLongLong();
        const qint64 nowak = value("SELECT ID FROM TS_Klienci WHERE IDUni='2A'").toLongLong();
        QCOMPARE(kowalski, 4);
        QCOMPARE(nowak, 5);
        // "3B" was B's own client: found, updated, his ID kept.
        QCOMPARE(value("SELECT ID FROM TS_Klienci WHERE IDUni='3B'").toLongLong(), 3);
        QCOMPARE(value("SELECT Nazwisko FROM TS_Klienci WHERE ID=3").toString(), "Müller");
        QCOMPARE(value("SELECT Telefon1 FROM TS_Klienci WHERE ID=3").toString(), "+4917012345");
        QCOMPARE(value("SELECT Nazwisko FROM TS_Klienci WHERE ID=1").toString(), "Kowal");
        QVERIFY(value("SELECT COUNT(*) FROM TS_Klienci WHERE IDTemp IS NOT NULL").toInt() == 0);

        const QMap<QString, Row> got = byKey(core::ConBaza(), "TS_Zgloszenia");
        QCOMPARE(got.value("1B").value("idp"), "1");
        const QMap<QString, QString> clientOf = {{"1A", QString::number(kowalski)},
                                                 {"5A", QString::number(kowalski)},
                                                 {"2A", QString::number(nowak)},
                                                 {"12A", QString::number(nowak)},
                                                 {"9A", "3"}};
        // The vehicle is A's WX1234, which B numbers as it numbers its own rows.
        const auto bezPojazdu = [](Row r) {
            r.remove(QStringLiteral("a1"));
            return withoutIds(r);
        };
        for (auto it = clientOf.cbegin(); it != clientOf.cend(); ++it) {
            QCOMPARE(got.value(it.key()).value("idp"), it.value());
            QCOMPARE(bezPojazdu(got.value(it.key())), bezPojazdu(sent.value(it.key())));
            QCOMPARE(value("SELECT Rejestracja FROM TS_Auta WHERE ID=?",
                           {got.value(it.key()).value("a1")})
                         .toString(),
                     "WX1234");
        }
        QCOMPARE(value("SELECT COUNT(*) FROM TS_Auta").toInt(), 1);

        // A second import finds everything.
        const WynikScalenia again = importFile(path);
        QCOMPARE(again.dodaneWyjazdy, 0);
        QCOMPARE(again.zmienioneWyjazdy, 5);
        QCOMPARE(again.dodaniKlienci, 0);
        QCOMPARE(byKey(core::ConBaza(), "TS_Zgloszenia"), got);
    }

    // The package back into A after A or the package changed: a package row equal to the stored
    // one writes nothing, a changed one writes only the columns that differ (so the indexes of
    // the others stay as they are), a Null in the package keeps the stored value, a row A lacks
    // is added; A ends as writing every non-Null column of the package would leave it.
    void onlyWhatDiffersIsWritten_data()
    {
        QTest::addColumn<QString>("naGlownej"); // run on A after the package was made
        QTest::addColumn<QString>("wPaczce");   // run on the package
        QTest::addColumn<QStringList>("zapisy"); // "table:key:column" of every column written
        QTest::addColumn<int>("dodane");
        QTest::newRow("nothing changed") << "" << "" << QStringList() << 0;
        QTest::newRow("a booking's note")
            << "UPDATE TS_Zgloszenia SET Uwagi='inna' WHERE IDUni='2A'" << ""
            << QStringList{"Z:2A:Uwagi"} << 0;
        QTest::newRow("letter case only")
            << "UPDATE TS_Zgloszenia SET Uwagi='Żółw' WHERE IDUni='2A'" << ""
            << QStringList{"Z:2A:Uwagi"} << 0;
        QTest::newRow("the same text stored as bytes")
            << "UPDATE TS_Zgloszenia SET Uwagi=CAST('żółw' AS BLOB) WHERE IDUni='2A'" << ""
            << QStringList{"Z:2A:Uwagi"} << 0;
        QTest::newRow("a cost a trifle apart")
            << "UPDATE TS_Zgloszenia SET Koszt=Koszt+1e-12 WHERE IDUni='5A'" << ""
            << QStringList{"Z:5A:Koszt"} << 0;
        QTest::newRow("a trailing space")
            << "UPDATE TS_Klienci SET Nazwisko='Nowak ' WHERE IDUni='2A'" << ""
            << QStringList{"K:2A:Nazwisko"} << 0;
        QTest::newRow("another day and vehicle")
            << "UPDATE TS_Zgloszenia SET Data='2020-05-01', A1=7, Koszt=1.5 WHERE IDUni='5A'"
            << "" << QStringList{"Z:5A:A1", "Z:5A:Data", "Z:5A:Koszt"} << 0;
        QTest::newRow("changed in the package")
            << "" << "UPDATE TS_Zgloszenia SET Lp2=4 WHERE IDUni='9A'"
            << QStringList{"Z:9A:Lp2"} << 0;
        QTest::newRow("Null in the package keeps the stored value")
            << "UPDATE TS_Zgloszenia SET Uwagi='inna' WHERE IDUni='2A'"
            << "UPDATE TS_Zgloszenia SET Uwagi=NULL WHERE IDUni='2A'" << QStringList() << 0;
        // A field emptied on one side is a change like any other: the package's remark over
        // one A cleared since, and the package's emptied remark over A's.
        QTest::newRow("a remark A emptied")
            << "UPDATE TS_Zgloszenia SET Uwagi=NULL WHERE IDUni='2A'" << ""
            << QStringList{"Z:2A:Uwagi"} << 0;
        QTest::newRow("a remark the package emptied")
            << "" << "UPDATE TS_Zgloszenia SET Uwagi='' WHERE IDUni='2A'"
            << QStringList{"Z:2A:Uwagi"} << 0;
        QTest::newRow("a booking A lacks")
            << "DELETE FROM TS_Zgloszenia WHERE IDUni='12A'" << "" << QStringList() << 1;
    }
    void onlyWhatDiffersIsWritten()
    {
        QFETCH(QString, naGlownej);
        QFETCH(QString, wPaczce);
        QFETCH(QStringList, zapisy);
        QFETCH(int, dodane);
        twoInstallations();
        const QString path = packageBackFromC(QStringLiteral("PaczkaDanych.db"));
        QVERIFY(!path.isEmpty());
        QMap<QString, QMap<QString, Row>> sent;
        {
            QSqlDatabase db = openOwn(kWlasny, path);
            QVERIFY(wPaczce.isEmpty() || sql(wPaczce, {}, db));
            for (const QString t : {"TS_Klienci", "TS_Zgloszenia"})
                sent.insert(t, byKey(db, t));
        }
        core::closeConnection(kWlasny);
        QVERIFY(naGlownej.isEmpty() || sql(naGlownej));

        // Every column named in an update of either table is logged, whether its value
        // changes or not.
        QVERIFY(sql(QStringLiteral("CREATE TEMP TABLE Zapisy (Co TEXT)")));
        for (const QString t : {"TS_Klienci", "TS_Zgloszenia"}) {
            const int n = core::schemaIndexOf(t);
            for (const core::ColumnDef &c : core::schemaColumns(n)) {
                QVERIFY(sql(QStringLiteral("CREATE TEMP TRIGGER %1 AFTER UPDATE OF %2 ON "
                                           "main.%3 BEGIN INSERT INTO Zapisy VALUES ('%4:' || "
                                           "NEW.IDUni || ':%5'); END")
                                .arg(QStringLiteral("log_%1_%2").arg(n).arg(c.name),
                                     core::ident(c.name), t, t.mid(3, 1), c.name)));
            }
        }
        QMap<QString, QMap<QString, Row>> expected;
        for (const QString t : {"TS_Klienci", "TS_Zgloszenia"}) {
            QMap<QString, Row> rows = byKey(core::ConBaza(), t);
            for (auto it = sent[t].cbegin(); it != sent[t].cend(); ++it) {
                // A row A lacks is added with the package's Nulls.
                Row &r = rows.contains(it.key()) ? rows[it.key()] : (rows[it.key()] = *it);
                for (auto c = it->cbegin(); c != it->cend(); ++c) {
                    if (c.key() != QStringLiteral("id") && c.value() != QStringLiteral("<NULL>"))
                        r.insert(c.key(), c.value());
                }
            }
            for (Row &r : rows)
                r.remove(QStringLiteral("id"));
            expected.insert(t, rows);
        }

        const WynikScalenia w = importFile(path);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(w.dodaneWyjazdy, dodane);
        QCOMPARE(w.zmienioneWyjazdy, 5 - dodane);
        QCOMPARE(w.dodaniKlienci, 0);
        QCOMPARE(w.zmienieniKlienci, 3);
        QStringList logged;
        QSqlQuery q(core::ConBaza());
        QVERIFY(q.exec(QStringLiteral("SELECT Co FROM Zapisy ORDER BY Co")));
        while (q.next())
            logged << q.value(0).toString();
        QCOMPARE(logged, zapisy);
        for (const QString t : {"TS_Klienci", "TS_Zgloszenia"}) {
            QMap<QString, Row> got = byKey(core::ConBaza(), t);
            for (Row &r : got)
                r.remove(QStringLiteral("id"));
            QCOMPARE(got, expected.value(t));
        }
        QCOMPARE(value("SELECT typeof(Uwagi) FROM TS_Zgloszenia WHERE IDUni='2A'").toString(),
                 QStringLiteral("text"));
    }

    // Main rows sharing a key (a database whose keys were renumbered into each other): the
    // package's row goes into the first of them by ID, the others stay as they are; on the file
    // and on a server, which hands the rows of a key out in no set order.
    void mainRowsSharingAKeyTakeTheFirst_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }
    void mainRowsSharingAKeyTakeTheFirst()
    {
        QFETCH(bool, serwer);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        twoInstallations();
        const QString path = packageBackFromC(QStringLiteral("PaczkaDanych.db"));
        QVERIFY(!path.isEmpty());
        if (serwer)
            QVERIFY(env().openServerDatabase(QStringLiteral("kolvera_paczki_klucze")));
        // Below A's own row of the key on the file; on the server, whose numbering goes on from
        // its own rows, above the rows the import adds.
        const int pierwszy = serwer ? 100 : 3;
        for (const auto &[id, note] : {std::pair{10 * pierwszy, "dalszy"}, {pierwszy, "pierwszy"},
                                       {5 * pierwszy + 2, "środkowy"}}) {
            QVERIFY(sql(QStringLiteral("INSERT INTO TS_Zgloszenia (ID, IDP, Data, Uwagi, IDUni) "
                                       "VALUES (?, 1, '2020-01-01', ?, '5A')"),
                        {id, QString::fromUtf8(note)}));
        }
        const auto rows = [] {
            QMap<int, QString> out;
            QSqlQuery q(core::ConBaza());
            q.exec(QStringLiteral("SELECT ID, Data, COALESCE(Uwagi, '-') FROM TS_Zgloszenia "
                                  "WHERE IDUni='5A' ORDER BY ID"));
            while (q.next())
                out.insert(q.value(0).toInt(), q.value(1).toString() + " " + q.value(2).toString());
            return out;
        };
        QMap<int, QString> expected = rows();
        expected[pierwszy] = QStringLiteral("2020-03-15 pierwszy");
        const WynikScalenia w = importFile(path);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(rows(), expected);
        if (serwer)
            core::closeConnection(core::kConBaza);
    }

    // A package of several hundred bookings (the merge looks its rows up a batch at a time),
    // merged unchecked with keys shared within a batch and across batches and a key left empty:
    // rows sharing a key end in one row holding the later row's non-Null values, a row without
    // a key is added at every import, and a second import finds everything else.
    void manyRowsAndSharedKeysUnchecked()
    {
        twoInstallations();
        QVERIFY(sql(QStringLiteral(
            "INSERT INTO TS_Zgloszenia (ID, IDP, Data, Uwagi, IDUni) WITH RECURSIVE n(i) AS "
            "(SELECT 100 UNION ALL SELECT i+1 FROM n WHERE i<694) SELECT i, 1 + i % 3, "
            "'2020-03-05', 'u' || i, i || 'A' FROM n")));
        const QString path = packageOfA(QStringLiteral("PaczkaDanych.db"));
        QVERIFY(!path.isEmpty());
        QVERIFY(openInstallation(dirB, QStringLiteral("B")));
        QSqlDatabase paczka = openOwn(kPaczka, path);
        QCOMPARE(value("SELECT COUNT(*) FROM TS_Zgloszenia", {}, paczka).toInt(), 600);
        for (const auto &[id, key, note, lp2] :
             {std::tuple{3, "X1", "pierwszy", QVariant(5)}, {400, "X1", "drugi", QVariant()},
              {401, "X2", "trzeci", QVariant()}, {402, "X2", "czwarty", QVariant()},
              {500, "", "bez klucza", QVariant()}}) {
            QVERIFY(sql(QStringLiteral("UPDATE TS_Zgloszenia SET IDUni=?, Uwagi=?, Lp2=? WHERE "
                                       "ID=?"),
                        {QString::fromUtf8(key), QString::fromUtf8(note), lp2, id}, paczka));
        }

        const WynikScalenia w = ScalPaczke(paczka, core::ConBaza());
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(w.wyjazdy, 600);
        QCOMPARE(w.dodaneWyjazdy, 598);
        QCOMPARE(w.zmienioneWyjazdy, 2);
        QCOMPARE(value("SELECT COUNT(*) FROM TS_Zgloszenia").toInt(), 599);
        QCOMPARE(value("SELECT COUNT(*) FROM TS_Zgloszenia WHERE IDUni='X1'").toInt(), 1);
        QCOMPARE(value("SELECT Uwagi FROM TS_Zgloszenia WHERE IDUni='X1'").toString(), "drugi");
        QCOMPARE(value("SELECT Lp2 FROM TS_Zgloszenia WHERE IDUni='X1'").toInt(), 5);
        QCOMPARE(value("SELECT Uwagi FROM TS_Zgloszenia WHERE IDUni='X2'").toString(),
                 "czwarty");
        QCOMPARE(value("SELECT Uwagi FROM TS_Zgloszenia WHERE IDUni='694A'").toString(), "u694");
        QCOMPARE(value("SELECT IDP FROM TS_Zgloszenia WHERE IDUni='694A'").toLongLong(),
                 value("SELECT ID FROM TS_Klienci WHERE IDUni='2A'").toLongLong());
        QMap<QString, Row> first = byKey(core::ConBaza(), "TS_Zgloszenia");

        const WynikScalenia again = ScalPaczke(paczka, core::ConBaza());
        QVERIFY2(again.ok, qPrintable(again.blad));
        QCOMPARE(again.dodaneWyjazdy, 1);
        QCOMPARE(again.zmienioneWyjazdy, 599);
        QCOMPARE(value("SELECT COUNT(*) FROM TS_Zgloszenia WHERE IDUni=''").toInt(), 2);
        QMap<QString, Row> second = byKey(core::ConBaza(), "TS_Zgloszenia");
        first.remove(QString());
        second.remove(QString());
        QCOMPARE(second, first);
    }

    // A package edited by hand whose rows cannot be matched one to one by their keys (a merge
    // would fold rows sharing a key into one and add rows without one again at every import)
    // is refused, naming the table and the count; nothing changes.
    void handEditedKeysAreRefused_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("reason");
        QTest::newRow("five bookings, one key")
            << "UPDATE TS_Zgloszenia SET IDUni='5A'"
            << "Tabela TS_Zgloszenia: 5 wierszy z powtórzonym kluczem IDUni.";
        QTest::newRow("five bookings without a key")
            << "UPDATE TS_Zgloszenia SET IDUni=NULL"
            << "Tabela TS_Zgloszenia: 5 wierszy bez klucza IDUni.";
        QTest::newRow("two clients, one key")
            << "UPDATE TS_Klienci SET IDUni='1A' WHERE ID IN (1, 2)"
            << "Tabela TS_Klienci: 2 wiersze z powtórzonym kluczem IDUni.";
        QTest::newRow("a client with an empty key")
            << "UPDATE TS_Klienci SET IDUni='' WHERE ID=3"
            << "Tabela TS_Klienci: 1 wiersz bez klucza IDUni.";
    }
    void handEditedKeysAreRefused()
    {
        QFETCH(QString, statement);
        QFETCH(QString, reason);
        packageChangedIsRefused(statement, reason);
    }

    // A package holding a value its column cannot hold (changed by hand, or by an older
    // program) is refused naming the row as the windows show it, the field, the value and
    // where it is mended, as the archive's check names it; nothing changes.
    void valuesPastTheirColumnsAreRefusedNamingTheRow_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("reason");
        const QString mended =
            QStringLiteral(" w programie, w którym plik utworzono, i utwórz plik ponownie.");
        const QString surname = QStringLiteral("Nowak") + QString(35, QLatin1Char('a'));
        QTest::newRow("a client's surname past its column")
            << "UPDATE TS_Klienci SET Nazwisko='Nowak' || printf('%.75c', 'a') WHERE IDUni='2A'"
            << QStringLiteral("Klient %1… (Łódź), pole Nazwisko, wartość „%1…” (80 znaków): "
                              "wartość niezgodna z typem kolumny (tekst do 50 znaków). Popraw "
                              "dane w oknie klienta")
                       .arg(surname) +
                   mended;
        QTest::newRow("a text in a booking's number of persons")
            << "UPDATE TS_Zgloszenia SET Ilosc='dwie' WHERE IDUni='5A'"
            << "Zgłoszenie z dnia 2020-03-15 (Kowalski Jan), pole Ilosc, wartość „dwie”: wartość "
               "niezgodna z typem kolumny (liczba całkowita). Popraw dane w oknie zgłoszenia" +
                   mended;
    }
    void valuesPastTheirColumnsAreRefusedNamingTheRow()
    {
        QFETCH(QString, statement);
        QFETCH(QString, reason);
        packageChangedIsRefused(statement, reason);
    }

    // A main database whose bookings share a key gives no package that its import would refuse.
    void noPackageOfSharedKeys()
    {
        twoInstallations();
        QVERIFY(put(core::ConBaza(), "TS_Zgloszenia", {"ID", "IDP", "Data", "IDUni"},
                    {20, 1, "2020-03-16", "5A"}));
        const BuildResult r = buildCopyFile(env().path("PaczkaDanych.db"), BuildMode::Package);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("Utworzony plik nie przeszedł kontroli: Tabela "
                                         "TS_Zgloszenia: 2 wiersze z powtórzonym kluczem IDUni."));
        QVERIFY(!QFile::exists(env().path("PaczkaDanych.db")));
        QVERIFY(!QFile::exists(env().path("PaczkaDanych.db.part")));
    }

    // A booking whose client the package lacks: added without a client, and a booking already
    // there keeps the client it has; a quote in a key is a key like any other.
    void bookingWithoutItsClientAndAQuoteInAKey()
    {
        twoInstallations();
        QVERIFY(put(core::ConBaza(), "TS_Zgloszenia", {"ID", "IDP", "Data", "IDUni"},
                    {21, 99, "2020-03-20", "21A"}));
        QVERIFY(
            put(core::ConBaza(), "TS_Klienci", {"ID", "Nazwisko", "IDUni"}, {7, "O'Brien", "7'A"}));
        QVERIFY(put(core::ConBaza(), "TS_Zgloszenia", {"ID", "IDP", "Data", "IDUni"},
                    {22, 7, "2020-03-21", "8'A"}));
        const QString path = packageBackFromC(QStringLiteral("PaczkaDanych.db"));

        // Back into A: found, client kept.
        const WynikScalenia intoA = importFile(path);
        QVERIFY2(intoA.ok, qPrintable(intoA.blad));
        QCOMPARE(intoA.dodaneWyjazdy, 0);
        QCOMPARE(intoA.dodaniKlienci, 0);
        QCOMPARE(value("SELECT IDP FROM TS_Zgloszenia WHERE IDUni='21A'").toInt(), 99);
        QCOMPARE(value("SELECT IDP FROM TS_Zgloszenia WHERE IDUni=?", {"8'A"}).toInt(), 7);

        QVERIFY(openInstallation(dirB, QStringLiteral("B")));
        QVERIFY(importFile(path).ok);
        QVERIFY(value("SELECT IDP FROM TS_Zgloszenia WHERE IDUni='21A'").isNull());
        const qint64 obrien = value("SELECT ID FROM TS_Klienci WHERE IDUni=?", {"7'A"}).toLongLong();
        QVERIFY(obrien > 3);
        QCOMPARE(value("SELECT IDP FROM TS_Zgloszenia WHERE IDUni=?", {"8'A"}).toLongLong(), obrien);
        const WynikScalenia again = importFile(path);
        QCOMPARE(again.dodaneWyjazdy, 0);
        QCOMPARE(again.dodaniKlienci, 0);
        QCOMPARE(value("SELECT COUNT(*) FROM TS_Klienci WHERE IDUni=?", {"7'A"}).toInt(), 1);
    }

    void failureHalfWayChangesNothingAndIsShown()
    {
        twoInstallations();
        const QString path = packageOfA(QStringLiteral("PaczkaDanych.db"));
        QVERIFY(openInstallation(dirB, QStringLiteral("B")));
        QVERIFY(fx->wczytaj());
        QVERIFY(sql(QStringLiteral("CREATE TRIGGER awaria BEFORE INSERT ON TS_Zgloszenia "
                                   "WHEN NEW.IDUni='9A' "
                                   "BEGIN SELECT RAISE(ABORT, 'wstrzyknięty błąd'); END")));
        const auto before = everything();
        UstawieniaForm &f = fx->otworz();
        fx->host().fileAnswers.enqueue(path);
        core::state().BazaDniaNieaktualna = false;

        QTest::mouseClick(f.XPButton9, Qt::LeftButton);
        QVERIFY(!core::state().BazaDniaNieaktualna);
        const QStringList texts = fx->host().messageTexts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().contains(QStringLiteral("wstrzyknięty błąd")), qPrintable(texts.first()));
        QCOMPARE(fx->host().messages.first().icon, 16);
        QCOMPARE(everything(), before);
        QVERIFY(f.isEnabled());
    }

    void cancelledFileChoiceDoesNothing()
    {
        twoInstallations();
        UstawieniaForm &f = fx->otworz();
        QTest::mouseClick(f.XPButton9, Qt::LeftButton);
        QCOMPARE(fx->host().fileRequests.size(), 1);
        QVERIFY(fx->host().messages.isEmpty());
        QVERIFY(f.isEnabled());
    }

    void importIntoTheServerDatabase()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        twoInstallations();
        const QString path = packageBackFromC(QStringLiteral("PaczkaDanych.db"));
        QVERIFY(env().openServerDatabase(QStringLiteral("kolvera_paczki")));
        QVERIFY(put(core::ConBaza(), "TS_Klienci", {"Nazwisko", "IDUni"}, {"Kowal", "1B"}));
        QVERIFY(put(core::ConBaza(), "TS_Klienci", {"Nazwisko", "IDUni"}, {"Muller", "3B"}));

        const WynikScalenia w = importFile(path);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(w.dodaneWyjazdy, 5);
        QCOMPARE(w.dodaniKlienci, 2);
        QCOMPARE(w.zmienieniKlienci, 1);
        const qint64 nowak = value("SELECT ID FROM TS_Klienci WHERE IDUni='2A'").toLongLong();
        const qint64 muller = value("SELECT ID FROM TS_Klienci WHERE IDUni='3B'").toLongLong();
        QCOMPARE(value("SELECT Nazwisko FROM TS_Klienci WHERE ID=?", {muller}).toString(), "Müller");
        const QMap<QString, Row> got = byKey(core::ConBaza(), "TS_Zgloszenia");
        QCOMPARE(got.value("12A").value("idp"), QString::number(nowak));
        QCOMPARE(got.value("9A").value("idp"), QString::number(muller));
        QCOMPARE(got.value("2A").value("uwagi"), QStringLiteral("żółw"));
        QCOMPARE(importFile(path).dodaneWyjazdy, 0);
        core::closeConnection(core::kConBaza);
    }
};

QTEST_MAIN(PaczkiTest)
#include "tst_paczki.moc"
