#include "PlikiTestSupport.h"
#include "UstawieniaTestSupport.h"

#include "booking/ZapisZgloszenia.h"
#include "maintenance/MaintenanceState.h"
#include "maintenance/Paczki.h"
#include "maintenance/PlikBazy.h"
#include "maintenance/Reindeks.h"

#include <QSet>

using namespace archivetest;
using namespace plikitest;
using namespace maintenance;

namespace
{

const QString kObcy = QStringLiteral("test_obcy");

enum class Przenumerowanie { Zabezpieczenie, Reindeksacja, ImportArchiwum };

// The keys IDUni of the bookings of a file of the test's own.
QSet<QString> kluczePliku(const QString &path)
{
    QSet<QString> out;
    {
        QSqlDatabase db = openOwn(kObcy, path);
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT IDUni FROM TS_Zgloszenia")))
            while (q.next())
                out.insert(q.value(0).toString());
    }
    core::closeConnection(kObcy);
    return out;
}

QSet<QString> kluczeBazy(const QString &warunek = QStringLiteral("1=1"))
{
    QSet<QString> out;
    QSqlQuery q(core::ConBaza());
    // The condition is the test's own constant.
    if (q.exec(QStringLiteral("SELECT IDUni FROM TS_Zgloszenia WHERE %1").arg(warunek)))
        while (q.next())
            out.insert(q.value(0).toString());
    return out;
}

WynikScalenia scal(const QString &path)
{
    return mergePackage(path, kObcy);
}

// New bookings of the installation with the letter "A", saved as the booking window saves them.
QVector<int> noweZgloszenia(int liczba, const QString &data)
{
    booking::ZapisWierszy z;
    z.idKlienta = 1;
    z.liczba = liczba;
    z.kolumny = {{QStringLiteral("Data"), data},
                 {QStringLiteral("Ilosc"), 1},
                 {QStringLiteral("Miejscowosc2"), QStringLiteral("Kraków")}};
    z.literaBazy = QStringLiteral("A");
    z.dzis = QStringLiteral("2031-05-04");
    QVector<int> ids;
    const core::BladBazy b = booking::zapiszZgloszenia(core::ConBaza(), z, &ids);
    if (!b.ok)
        qWarning("save: %s", qPrintable(b.opis));
    return ids;
}

} // namespace

Q_DECLARE_METATYPE(Przenumerowanie)

// A booking's key IDUni, the only key by which another installation knows it, is given once:
// whatever numbers the bookings afresh leaves the numbers of new bookings above every number a
// key was made from.
class KluczeTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ustawieniatest::Fixture> fx;
    QString dirA;
    QString dirB;

    TestEnvironment &env() { return fx->env; }

    bool otworzA() { return openInstallation(dirA, QStringLiteral("A")) && fx->wczytaj(); }
    bool otworzB() { return openInstallation(dirB, QStringLiteral("B")) && fx->wczytaj(); }

private Q_SLOTS:
    void init()
    {
        fx = std::make_unique<ustawieniatest::Fixture>();
        resetMaintenanceState();
        dirA = env().path(QStringLiteral("A"));
        dirB = env().path(QStringLiteral("B"));
        // The other office has bookings of its own.
        QVERIFY(otworzB());
        QVERIFY(put(core::ConBaza(), "TS_Klienci", {"ID", "Nazwisko", "IDUni"},
                    {1, "Kowal", "1B"}));
        QVERIFY(put(core::ConBaza(), "TS_Zgloszenia", {"ID", "IDP", "Data", "Uwagi", "IDUni"},
                    {1, 1, "2020-03-10", "Paryż", "1B"}));
        QVERIFY(otworzA());
        QVERIFY(seed(core::ConBaza()));
    }
    void cleanup()
    {
        core::closeConnection(kObcy);
        core::state().postep = nullptr;
        resetMaintenanceState();
        fx.reset();
    }

    // On one file, after bookings were deleted, each renumbering in turn; then new bookings:
    // their keys are none the file or an archive made before ever held; a package of their date
    // changes none of the other office's other bookings; an archive, a full package and a
    // securing succeed; an edit keeps a renumbered booking's key.
    void kluczNadanyRaz_data()
    {
        QTest::addColumn<Przenumerowanie>("jak");
        QTest::newRow("securing") << Przenumerowanie::Zabezpieczenie;
        QTest::newRow("re-index") << Przenumerowanie::Reindeksacja;
        QTest::newRow("import of an archive") << Przenumerowanie::ImportArchiwum;
    }
    void kluczNadanyRaz()
    {
        QFETCH(Przenumerowanie, jak);
        // An earlier package of every booking reached the other office; an archive was made.
        const QString wszystkie = env().path(QStringLiteral("PaczkaWszystkich.db"));
        const QString przed = env().path(QStringLiteral("Kopia_przed.db"));
        QVERIFY(build(wszystkie, BuildMode::Package));
        QVERIFY(build(przed, BuildMode::Archive));
        QVERIFY(otworzB());
        QVERIFY(scal(wszystkie).ok);
        // As the other office's start-up leaves them.
        QVERIFY(otworzB());
        const QMap<QString, Row> uB = byKey(core::ConBaza(), QStringLiteral("TS_Zgloszenia"));
        QCOMPARE(uB.size(), 6);
        QVERIFY(otworzA());

        // The history cleaning deleted the oldest bookings (keys 1A and 2A).
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID IN (1, 2)")));
        const QSet<QString> kiedykolwiek = kluczePliku(przed) + kluczeBazy();

        switch (jak) {
        case Przenumerowanie::Zabezpieczenie:
            fx->host().answerNo();
            QCOMPARE(ZabezpieczBaze(), WynikZabezpieczenia::Zabezpieczono);
            break;
        case Przenumerowanie::Reindeksacja:
            fx->host().answerYes();
            Reindeksuj(nullptr);
            break;
        case Przenumerowanie::ImportArchiwum: {
            const QString archiwum = env().path(QStringLiteral("inny/Kolvera.db"));
            QVERIFY(QDir().mkpath(QFileInfo(archiwum).path()));
            QVERIFY(build(archiwum, BuildMode::Archive));
            fx->host().fileAnswers.enqueue(archiwum);
            QCOMPARE(ImportujBaze(nullptr), WynikImportu::Zaimportowano);
            break;
        }
        }
        // Renumbered: the bookings of keys 5A, 9A and 12A are 1, 2 and 3.
        QCOMPARE(value(QStringLiteral("SELECT IDUni FROM TS_Zgloszenia WHERE ID=1")).toString(),
                 QStringLiteral("5A"));
        QCOMPARE(value(QStringLiteral("SELECT MAX(ID) FROM TS_Zgloszenia")).toInt(), 3);

        const QVector<int> nowe = noweZgloszenia(12, QStringLiteral("2031-05-05"));
        QCOMPARE(nowe.size(), 12);
        const QSet<QString> noweKlucze = kluczeBazy(QStringLiteral("Data='2031-05-05'"));
        QCOMPARE(noweKlucze.size(), 12);
        QVERIFY2(!noweKlucze.intersects(kiedykolwiek),
                 qPrintable(QStringList((noweKlucze & kiedykolwiek).values()).join(' ')));

        // An edit keeps the key of a renumbered booking.
        booking::ZapisWierszy e;
        e.idZgloszenia = 1;
        e.literaBazy = QStringLiteral("A");
        e.kolumny = {{QStringLiteral("Uwagi"), QStringLiteral("poprawione")}};
        QVERIFY(booking::zapiszZgloszenia(core::ConBaza(), e).ok);
        QCOMPARE(value(QStringLiteral("SELECT IDUni FROM TS_Zgloszenia WHERE ID=1")).toString(),
                 QStringLiteral("5A"));

        // A package of the new date: the other office gets the new bookings, and nothing else
        // of its own changes.
        const QString dnia = env().path(QStringLiteral("PaczkaDnia.db"));
        QVERIFY(build(dnia, BuildMode::Package, QStringLiteral("2031-05-05"),
                      QStringLiteral("2031-05-05")));
        QVERIFY(otworzB());
        const WynikScalenia w = scal(dnia);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(w.dodaneWyjazdy, 12);
        QCOMPARE(w.zmienioneWyjazdy, 0);
        const QMap<QString, Row> poB = byKey(core::ConBaza(), QStringLiteral("TS_Zgloszenia"));
        for (auto it = uB.cbegin(); it != uB.cend(); ++it)
            QCOMPARE(withoutIds(poB.value(it.key())), withoutIds(it.value()));
        QVERIFY(otworzA());

        // An archive, a full package and a securing succeed afterwards.
        QVERIFY(build(env().path(QStringLiteral("Kopia_po.db")), BuildMode::Archive));
        QVERIFY(build(env().path(QStringLiteral("PaczkaPo.db")), BuildMode::Package));
        fx->host().answerNo();
        QCOMPARE(ZabezpieczBaze(), WynikZabezpieczenia::Zabezpieczono);
    }

    // An installation whose file already holds bookings sharing a key (given twice before the
    // counters were kept) gets out of it with nothing lost: the newer booking of each shared
    // key gets a fresh key, the operator is told which, and the copy that refused such keys is
    // made.
    void wspolneKluczeBezStrat_data()
    {
        QTest::addColumn<BuildMode>("tryb");
        QTest::newRow("securing") << BuildMode::WholeCopy;
        QTest::newRow("archive") << BuildMode::Archive;
        QTest::newRow("full package") << BuildMode::Package;
    }
    void wspolneKluczeBezStrat()
    {
        QFETCH(BuildMode, tryb);
        // Booking 12 took the key of booking 5, booking 9 that of booking 2.
        QVERIFY(sql(QStringLiteral("UPDATE TS_Zgloszenia SET IDUni='5A' WHERE ID=12")));
        QVERIFY(sql(QStringLiteral("UPDATE TS_Zgloszenia SET IDUni='2A' WHERE ID=9")));
        const QList<Row> przed = dump(core::ConBaza(), QStringLiteral("TS_Zgloszenia"));

        bool zrobione = false;
        if (tryb == BuildMode::WholeCopy) {
            fx->host().answerNo();
            zrobione = ZabezpieczBaze() == WynikZabezpieczenia::Zabezpieczono;
        } else {
            zrobione = Archiwizuj(QStringLiteral("Kopia.db"), tryb);
        }
        QVERIFY2(zrobione, qPrintable(fx->host().messageTexts().join(QStringLiteral(" | "))));
        QVERIFY(fx->host().messageTexts().contains(
            QStringLiteral("Zgłoszenia, które miały klucz IDUni wcześniejszego zgłoszenia, "
                           "otrzymały nowe klucze (2):\rID 9: 2A → 13A\rID 12: 5A → 14A")));

        // Every booking is there with all it held; the newer two under fresh keys.
        const QList<Row> po = dump(core::ConBaza(), QStringLiteral("TS_Zgloszenia"));
        QCOMPARE(po.size(), przed.size());
        QSet<QString> klucze;
        for (qsizetype i = 0; i < po.size(); ++i) {
            Row a = przed.at(i);
            Row b = po.at(i);
            klucze.insert(b.value(QStringLiteral("iduni")));
            a.remove(QStringLiteral("iduni"));
            b.remove(QStringLiteral("iduni"));
            a.remove(QStringLiteral("id"));
            b.remove(QStringLiteral("id"));
            QCOMPARE(b, a);
        }
        QCOMPARE(klucze, (QSet<QString>{"1A", "2A", "5A", "13A", "14A"}));
        // The fresh keys' numbers are never given again.
        const QVector<int> nowe = noweZgloszenia(1, QStringLiteral("2031-05-05"));
        QCOMPARE(nowe.size(), 1);
        QCOMPARE(value(QStringLiteral("SELECT IDUni FROM TS_Zgloszenia WHERE ID=?"), {nowe.first()})
                     .toString(),
                 QStringLiteral("15A"));
    }
};

QTEST_MAIN(KluczeTest)
#include "tst_klucze.moc"
