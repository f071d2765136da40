#include "KluczeTestSupport.h"
#include "UstawieniaTestSupport.h"

#include "maintenance/MaintenanceState.h"
#include "maintenance/PlikBazy.h"
#include "maintenance/Reindeks.h"

#include <QRandomGenerator>

using namespace kluczetest;

namespace
{

// How many orders of the operations the ledger runs, each generated from its number. An order
// costs about five seconds on a quiet machine: a hundred encrypted files opened, each through
// the key derivation of its password, and the server database made afresh where C starts or is
// rebuilt.
constexpr quint32 kPorzadkow = 40;

} // namespace

// Several installations exchange packages and live through every mishap of keys, in many
// orders; a ledger of every key given checks after each step that none is given twice.
class DwieInstalacjeTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ustawieniatest::Fixture> fx;

    TestEnvironment &env() { return fx->env; }

private Q_SLOTS:
    void init() { fx = poczatekPrzypadku(); }
    void cleanup() { koniecPrzypadku(fx); }

    // Installations A and B on their files and C on a server live side by side and exchange
    // packages, in many orders of the same operations: new clients and bookings, edits of their
    // own rows and of the other offices', deletions, securing, re-index, archives made, an older
    // archive taken as the main file (a server database rebuilt from one), a newer one restored,
    // the mark beside the program lost (a new computer), packages of one date and full packages
    // merged every way. In every order A copies its file by hand early and puts the copy back
    // late, the mark then the only record of the keys given since. After every step: no key
    // held twice in any database, no key given twice (the ledger of every key holds the one row
    // it was given to, known by its tag), and no row of another office in a file changed but by
    // a package that carried it as it stands, and no identity held by two rows. Without a test
    // server, A and B alone.
    void dwieInstalacje_data()
    {
        QTest::addColumn<quint32>("ziarno");
        for (quint32 z = 1; z <= kPorzadkow; ++z)
            QTest::addRow("order %u", z) << z;
    }
    void dwieInstalacje()
    {
        QFETCH(quint32, ziarno);
        QRandomGenerator los(ziarno);
        struct Instalacja {
            QString dir;
            QString litera;
            QStringList archiwa;
            QString serwer; // the server database's name; empty for a file
        };
        QList<Instalacja> inst{{env().path(QStringLiteral("iA")), QStringLiteral("A"), {}, {}},
                               {env().path(QStringLiteral("iB")), QStringLiteral("B"), {}, {}}};
        if (TestEnvironment::serverAvailable())
            inst.append({env().path(QStringLiteral("iC")),
                         QStringLiteral("C"),
                         {},
                         QStringLiteral("kolvera_klucze_c")});
        const int instalacji = int(inst.size());
        const QString kopiaReczna = env().path(QStringLiteral("iA/kopia_reczna.db"));
        const QStringList tabele{QStringLiteral("TS_Klienci"), QStringLiteral("TS_Zgloszenia")};
        const QStringList daty{QStringLiteral("2031-07-01"), QStringLiteral("2031-07-02"),
                               QStringLiteral("2031-07-03")};
        // The ledger: every key ever given, and the tag of the row it was given to.
        QHash<QString, QString> ksiega[2];
        Stan poprzedni[3][2];
        int tagi = 0;
        int plikow = 0;
        // The installation i opened as its program starts; a server database made on the first
        // start.
        QSet<int> zalozone;
        const auto otworz = [&](int i) {
            const Instalacja &in = inst.at(i);
            if (in.serwer.isEmpty())
                return openInstallation(in.dir, in.litera) && fx->wczytaj();
            core::closeConnection(core::kConBaza);
            QDir().mkpath(in.dir);
            core::state().KatalogProgramu = in.dir;
            core::state().KatalogDanych = in.dir;
            if (!zalozone.contains(i)) {
                zalozone.insert(i);
                return env().openServerDatabase(in.serwer) &&
                       sql(QStringLiteral("UPDATE TS_Ustawienia SET IDUni=?"), {in.litera}) &&
                       fx->wczytaj();
            }
            core::state().TypBazy = 2;
            core::state().NazwaBazySQL = in.serwer;
            core::OpenBaza(0);
            if (core::state().WynikOK != -1)
                return false;
            core::UpgradeBaza();
            // As the program's start: the mark weighed before the defaults lift the numbering;
            // what it says is kept past the load, which clears the messages.
            core::sprawdzZnakKluczy(core::ConBaza());
            const auto start = fx->host().messages;
            core::UstawDomyslne();
            const bool ok = fx->wczytaj();
            fx->host().messages = start;
            return ok;
        };
        const auto litera = [&](const QString &klucz) {
            for (int i = 0; i < instalacji; ++i)
                if (klucz.endsWith(inst.at(i).litera))
                    return i;
            return -1;
        };
        // The checks of the open installation i after a step; `paczka` the package merged
        // into it, `plikOdzyskany` whether the step took a file of its own past.
        const auto sprawdz = [&](int i, const QString &krok, const QString &paczka,
                                 bool plikOdzyskany) {
            Stan zPaczki[2];
            if (!paczka.isEmpty()) {
                {
                    QSqlDatabase p = openOwn(kObcy, paczka);
                    for (int t = 0; t < 2; ++t)
                        zPaczki[t] = stanTabeli(p, tabele.at(t));
                }
                core::closeConnection(kObcy);
            }
            for (int t = 0; t < 2; ++t) {
                const QString &tabela = tabele.at(t);
                const QStringList dwa = powtorzone(tabela);
                if (!dwa.isEmpty())
                    return krok + QStringLiteral(": %1 holds %2 twice").arg(tabela, dwa.join(' '));
                // One identity, one row: a row's copies are never held side by side.
                const QStringList dwieTozsamosci = powtorzone(tabela, QStringLiteral("ZrodloKlucza"));
                if (!dwieTozsamosci.isEmpty())
                    return krok + QStringLiteral(": %1 holds the identity %2 twice")
                                      .arg(tabela, dwieTozsamosci.join(' '));
                const Stan teraz = stanTabeli(core::ConBaza(), tabela);
                for (auto it = teraz.tag.cbegin(); it != teraz.tag.cend(); ++it) {
                    const int l = litera(it.key());
                    if (l < 0)
                        return krok + QStringLiteral(": key %1 of no office").arg(it.key());
                    QHash<QString, QString> &k = ksiega[t];
                    if (!k.contains(it.key())) {
                        if (l != i)
                            return krok + QStringLiteral(": %1 came from nowhere").arg(it.key());
                        k.insert(it.key(), it.value());
                    } else if (k.value(it.key()) != it.value()) {
                        return krok + QStringLiteral(": %1 given to %2 and to %3")
                                          .arg(it.key(), k.value(it.key()), it.value());
                    }
                    // A server's values read back in its own forms: its rows are held to their
                    // keys only.
                    if (l == i || plikOdzyskany || !inst.at(i).serwer.isEmpty())
                        continue;
                    const auto przed = poprzedni[i][t].tresc.constFind(it.key());
                    const bool zmieniony = przed == poprzedni[i][t].tresc.constEnd() ||
                                           *przed != teraz.tresc.value(it.key());
                    if (zmieniony &&
                        zPaczki[t].tresc.value(it.key()) != teraz.tresc.value(it.key()))
                        return krok + QStringLiteral(": %1 of the other office changed: %2")
                                          .arg(it.key(), teraz.tresc.value(it.key()));
                }
                poprzedni[i][t] = teraz;
            }
            return QString();
        };

        for (int i = 0; i < instalacji; ++i) {
            QVERIFY(otworz(i));
            for (int n = 0; n < 2; ++n)
                QVERIFY(zapiszKlienta(QStringLiteral("K-%1").arg(++tagi)) > 0);
        }
        // The operations, each as often as it comes in a day of an office and its mishaps:
        // new rows most, then archives, files lost and packages.
        const QList<int> operacje{0, 0, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 7, 8, 8, 9, 10, 10, 11, 12};
        for (int krok = 0; krok < 30; ++krok) {
            int i = int(los.bounded(quint32(instalacji)));
            const int j = (i + 1 + int(los.bounded(quint32(instalacji - 1)))) % instalacji;
            int co = operacje.at(int(los.bounded(quint32(operacje.size()))));
            // What only a file has (securing, re-index) comes to a server as a new booking.
            if (!inst.at(i).serwer.isEmpty() && (co == 5 || co == 6))
                co = 1;
            // A's copy by hand, and the copy put back.
            if (krok == 4 || krok == 24) {
                i = 0;
                co = krok == 4 ? 13 : 14;
            }
            QVERIFY(otworz(i));
            QString paczka;
            bool plikOdzyskany = false;
            QString opis =
                QStringLiteral("step %1 at %2, operation %3").arg(krok).arg(inst[i].litera).arg(co);
            const auto losowy = [&](const QString &tabela, const QString &warunek) {
                // The table and the condition are the test's own constants.
                QSqlQuery q(core::ConBaza());
                q.exec(
                    QStringLiteral("SELECT ID FROM %1 WHERE %2 ORDER BY ID").arg(tabela, warunek));
                QList<int> ids;
                while (q.next())
                    ids << q.value(0).toInt();
                return ids.isEmpty() ? 0 : ids.at(int(los.bounded(quint32(ids.size()))));
            };
            const QString wlasny =
                QStringLiteral("IDUni LIKE '%") + inst[i].litera + QLatin1Char('\'');
            const QString obcy =
                QStringLiteral("IDUni NOT LIKE '%") + inst[i].litera + QLatin1Char('\'');
            switch (co) {
            case 0:
                QVERIFY(zapiszKlienta(QStringLiteral("K-%1").arg(++tagi)) > 0);
                break;
            case 1: {
                const int klient = losowy(QStringLiteral("TS_Klienci"), QStringLiteral("1=1"));
                booking::ZapisWierszy z;
                z.idKlienta = klient;
                z.liczba = 1 + int(los.bounded(2));
                z.kolumny = {{QStringLiteral("Data"), daty.at(int(los.bounded(3)))},
                             {QStringLiteral("Ilosc"), 1},
                             {QStringLiteral("Uwagi"), QStringLiteral("Z-%1").arg(++tagi)}};
                z.literaBazy = inst[i].litera;
                z.dzis = QStringLiteral("2031-06-30");
                if (klient > 0) {
                    const core::BladBazy b = booking::zapiszZgloszenia(core::ConBaza(), z);
                    QVERIFY2(b.ok, qPrintable(b.opis));
                    // Each booking of a split carries its own tag.
                    QVERIFY(sql(QStringLiteral("UPDATE TS_Zgloszenia SET Uwagi=Uwagi||'-'||ID "
                                               "WHERE Uwagi=?"),
                                {QStringLiteral("Z-%1").arg(tagi)}));
                }
                break;
            }
            case 2:
            case 3: {
                const QString &warunek = co == 2 ? wlasny : obcy;
                if (los.bounded(2)) {
                    const int id = losowy(QStringLiteral("TS_Zgloszenia"), warunek);
                    if (id > 0) {
                        booking::ZapisWierszy e;
                        e.idZgloszenia = id;
                        e.literaBazy = inst[i].litera;
                        e.kolumny = {{QStringLiteral("Ilosc"), 2 + int(los.bounded(5))}};
                        const core::BladBazy b = booking::zapiszZgloszenia(core::ConBaza(), e);
                        QVERIFY2(b.ok, qPrintable(b.opis));
                    }
                } else {
                    const int id = losowy(QStringLiteral("TS_Klienci"), warunek);
                    if (id > 0) {
                        booking::PolaKlienta p = polaKlienta(
                            value(QStringLiteral("SELECT Nazwisko FROM TS_Klienci WHERE ID=?"),
                                  {id})
                                .toString());
                        p.imie = QString::number(los.bounded(1000));
                        int k = id;
                        const core::BladBazy b = booking::zapiszKlienta(core::ConBaza(), p, false,
                                                                        1, 1, inst[i].litera, k);
                        QVERIFY2(b.ok, qPrintable(b.opis));
                    }
                }
                break;
            }
            case 4: {
                const bool klient = los.bounded(4) == 0;
                const int id =
                    losowy(klient ? QStringLiteral("TS_Klienci") : QStringLiteral("TS_Zgloszenia"),
                           QStringLiteral("1=1"));
                if (klient) {
                    QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE IDP=?"), {id}));
                    QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci WHERE ID=?"), {id}));
                } else {
                    QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?"), {id}));
                }
                break;
            }
            case 5:
                fx->host().answerNo();
                QCOMPARE(ZabezpieczBaze(), WynikZabezpieczenia::Zabezpieczono);
                break;
            case 6:
                fx->host().answerYes();
                Reindeksuj(nullptr);
                break;
            case 7: {
                const QString a =
                    QDir(inst[i].dir).filePath(QStringLiteral("arch%1.db").arg(++plikow));
                QVERIFY(build(a, BuildMode::Archive));
                inst[i].archiwa << a;
                break;
            }
            case 8:
                if (!inst[i].archiwa.isEmpty()) {
                    // The file is lost: an archive becomes the main file, and the office goes
                    // on with a new booking at once (checked after the step).
                    const QString a =
                        inst[i].archiwa.at(int(los.bounded(quint32(inst[i].archiwa.size()))));
                    if (inst.at(i).serwer.isEmpty()) {
                        const QString cel =
                            QDir(inst[i].dir).filePath(QStringLiteral("inny/Kolvera.db"));
                        QVERIFY(QDir().mkpath(QFileInfo(cel).path()));
                        QFile::remove(cel);
                        QVERIFY(QFile::copy(a, cel));
                        fx->host().fileAnswers.enqueue(cel);
                        QCOMPARE(ImportujBaze(nullptr), WynikImportu::Zaimportowano);
                    } else {
                        // The server database rebuilt from the archive.
                        zalozone.remove(i);
                        QVERIFY(otworz(i));
                        const WynikOdzyskania w = odzyskaj(a);
                        QVERIFY2(w.ok, qPrintable(w.blad));
                    }
                    plikOdzyskany = true;
                    const int klient = losowy(QStringLiteral("TS_Klienci"), QStringLiteral("1=1"));
                    QCOMPARE(noweZgloszenia(1, daty.first(), klient).size(), klient > 0 ? 1 : 0);
                    QVERIFY(sql(QStringLiteral("UPDATE TS_Zgloszenia SET Uwagi=? WHERE ID=(SELECT "
                                               "MAX(ID) FROM TS_Zgloszenia)"),
                                {QStringLiteral("Z-%1").arg(++tagi)}));
                }
                break;
            case 9:
                if (!inst[i].archiwa.isEmpty()) {
                    const WynikOdzyskania w = odzyskaj(inst[i].archiwa.last());
                    QVERIFY2(w.ok, qPrintable(w.blad));
                    plikOdzyskany = true;
                }
                break;
            case 10:
            case 11: {
                paczka = QDir(inst[i].dir).filePath(QStringLiteral("paczka%1.db").arg(++plikow));
                const QString d = daty.at(int(los.bounded(3)));
                QVERIFY(co == 10 ? build(paczka, BuildMode::Package, d, d)
                                 : build(paczka, BuildMode::Package));
                const QString bladA = sprawdz(i, opis, QString(), false);
                QVERIFY2(bladA.isEmpty(), qPrintable(bladA));
                QVERIFY(otworz(j));
                const WynikScalenia w = scal(paczka);
                QVERIFY2(w.ok, qPrintable(w.blad));
                opis += QStringLiteral(", merged at ") + inst[j].litera;
                const QString bladB = sprawdz(j, opis, paczka, false);
                QVERIFY2(bladB.isEmpty(), qPrintable(bladB));
                continue;
            }
            case 12: {
                // A new computer without the mark: its start says so before the first key,
                // where the database holds keys of the letter already, on a file and on a server
                // desk; the first save says nothing more.
                QFile::remove(core::plikZnakowKluczy());
                core::state().BrakZnakuKluczyZgloszony = false;
                fx->host().messages.clear();
                // An installation made by this step writes its own mark with its first keys.
                const bool byla =
                    inst.at(i).serwer.isEmpty()
                        ? QFile::exists(inst.at(i).dir + QStringLiteral("/Kolvera.db"))
                        : zalozone.contains(i);
                QVERIFY(otworz(i));
                if (inst.at(i).serwer.isEmpty())
                    core::sprawdzZnakKluczy(core::ConBaza());
                const bool klucze =
                    byla &&
                    (core::najwyzszyNumerKlucza(core::ConBaza(), QStringLiteral("TS_Klienci"),
                                                inst.at(i).litera) > 0 ||
                     core::najwyzszyNumerKlucza(core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
                                                inst.at(i).litera) > 0);
                // A server desk is told also where the database holds none of its letter's
                // keys yet: what to do where the office's data are elsewhere.
                const bool serwer = !inst.at(i).serwer.isEmpty();
                QVERIFY2(fx->host().messageTexts().join(' ').contains(QStringLiteral(
                             "brak pliku Kolvera.klucze")) == (klucze || (serwer && byla)),
                         qPrintable(opis + QLatin1Char(' ') +
                                    fx->host().messageTexts().join(' ').left(300)));
                fx->host().messages.clear();
                QVERIFY(zapiszKlienta(QStringLiteral("K-%1").arg(++tagi)) > 0);
                QVERIFY2(fx->host().messages.isEmpty(), qPrintable(opis));
                break;
            }
            case 13:
            case 14: {
                const QString plik = core::ConBaza().databaseName();
                if (co == 14) {
                    // A new client first, so that keys were given since the copy.
                    QVERIFY(zapiszKlienta(QStringLiteral("K-%1").arg(++tagi)) > 0);
                    QVERIFY(
                        noweZgloszenia(1, daty.first(),
                                       losowy(QStringLiteral("TS_Klienci"), QStringLiteral("1=1")))
                            .size() == 1);
                    QVERIFY(sql(QStringLiteral("UPDATE TS_Zgloszenia SET Uwagi=? WHERE ID=(SELECT "
                                               "MAX(ID) FROM TS_Zgloszenia)"),
                                {QStringLiteral("Z-%1").arg(++tagi)}));
                    const QString blad = sprawdz(i, opis, QString(), false);
                    QVERIFY2(blad.isEmpty(), qPrintable(blad));
                }
                core::closeConnection(core::kConBaza);
                if (co == 13) {
                    QFile::remove(kopiaReczna);
                    QVERIFY(QFile::copy(plik, kopiaReczna));
                } else {
                    QVERIFY(QFile::remove(plik));
                    QVERIFY(QFile::copy(kopiaReczna, plik));
                    plikOdzyskany = true;
                }
                QVERIFY(otworz(i));
                if (co == 14) {
                    QVERIFY(zapiszKlienta(QStringLiteral("K-%1").arg(++tagi)) > 0);
                    const int klient = losowy(QStringLiteral("TS_Klienci"), QStringLiteral("1=1"));
                    QCOMPARE(noweZgloszenia(1, daty.first(), klient).size(), 1);
                    QVERIFY(sql(QStringLiteral("UPDATE TS_Zgloszenia SET Uwagi=? WHERE ID=(SELECT "
                                               "MAX(ID) FROM TS_Zgloszenia)"),
                                {QStringLiteral("Z-%1").arg(++tagi)}));
                }
                break;
            }
            }
            const QString blad = sprawdz(i, opis, paczka, plikOdzyskany);
            QVERIFY2(blad.isEmpty(), qPrintable(blad));
        }
    }
};

QTEST_MAIN(DwieInstalacjeTest)
#include "tst_dwieinstalacje.moc"
