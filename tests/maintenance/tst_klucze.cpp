#include "PlikiTestSupport.h"
#include "UstawieniaTestSupport.h"

#include "booking/KlientZapis.h"
#include "booking/ZapisZgloszenia.h"
#include "core/KrokiSilnika.h"
#include "core/Liczniki.h"
#include "maintenance/MaintenanceState.h"
#include "maintenance/Odzyskaj.h"
#include "maintenance/Paczki.h"
#include "maintenance/PlikBazy.h"
#include "maintenance/Reindeks.h"
#include "maintenance/UstawieniaForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QRandomGenerator>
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

// The keys of a table of the main database under a condition (the test's own constants).
QSet<QString> kluczeTabeli(const QString &table, const QString &warunek = QStringLiteral("1=1"))
{
    QSet<QString> out;
    QSqlQuery q(core::ConBaza());
    if (q.exec(QStringLiteral("SELECT IDUni FROM %1 WHERE %2").arg(table, warunek)))
        while (q.next())
            out.insert(q.value(0).toString());
    return out;
}

QSet<QString> kluczeBazy(const QString &warunek = QStringLiteral("1=1"))
{
    return kluczeTabeli(QStringLiteral("TS_Zgloszenia"), warunek);
}

WynikScalenia scal(const QString &path)
{
    return mergePackage(path, kObcy);
}

// The archive at `path` restored into the main database as the settings window restores it.
WynikOdzyskania odzyskaj(const QString &path)
{
    const WynikSprawdzenia s = otworzPlikZewnetrzny(kObcy, path, wymaganiaArchiwum());
    if (!s.ok) {
        qWarning("archive refused: %s", qPrintable(s.blad));
        return {};
    }
    const WynikOdzyskania w =
        odzyskajArchiwum(QSqlDatabase::database(kObcy, false), core::ConBaza());
    zamknijPlikZewnetrzny(kObcy);
    return w;
}

// Rows that keep their keys brought into the main database: an archive restored or a package
// merged; the reason when it failed.
QString przyjmij(const QString &path, bool paczka)
{
    if (paczka) {
        const WynikScalenia w = scal(path);
        return w.ok ? QString() : QStringLiteral("merge: ") + w.blad;
    }
    const WynikOdzyskania w = odzyskaj(path);
    return w.ok ? QString() : QStringLiteral("restore: ") + w.blad;
}

QString litera()
{
    return core::literaInstalacji(core::ConBaza());
}

// New bookings of the open installation, saved as the booking window saves them; *blad gets the
// save's failure.
QVector<int> noweZgloszenia(int liczba, const QString &data, int klient = 1,
                            core::BladBazy *blad = nullptr)
{
    booking::ZapisWierszy z;
    z.idKlienta = klient;
    z.liczba = liczba;
    z.kolumny = {{QStringLiteral("Data"), data},
                 {QStringLiteral("Ilosc"), 1},
                 {QStringLiteral("Miejscowosc2"), QStringLiteral("Kraków")}};
    z.literaBazy = litera();
    z.dzis = QStringLiteral("2031-05-04");
    QVector<int> ids;
    const core::BladBazy b = booking::zapiszZgloszenia(core::ConBaza(), z, &ids);
    if (blad)
        *blad = b;
    else if (!b.ok)
        qWarning("save: %s", qPrintable(b.opis));
    return ids;
}

booking::PolaKlienta polaKlienta(const QString &nazwisko)
{
    booking::PolaKlienta p;
    p.nazwisko = nazwisko;
    p.miejscowosc = QStringLiteral("Kraków");
    p.region = QStringLiteral("Małopolska");
    p.telefon1 = QStringLiteral("+48600700800");
    p.status = QStringLiteral("Neutralny");
    return p;
}

// A client saved by the client card of the open installation: a new one (id 0) or the client
// `id`; his ID, or 0 with *blad.
int zapiszKlienta(const QString &nazwisko, int id = 0, core::BladBazy *blad = nullptr)
{
    const core::BladBazy b = booking::zapiszKlienta(core::ConBaza(), polaKlienta(nazwisko), false,
                                                    1, 1, litera(), id);
    if (blad)
        *blad = b;
    else if (!b.ok)
        qWarning("client: %s", qPrintable(b.opis));
    return b.ok ? id : 0;
}

// The key of the booking `id` of the main database.
QString kluczZgloszenia(int id)
{
    return value(QStringLiteral("SELECT IDUni FROM TS_Zgloszenia WHERE ID=?"), {id}).toString();
}

// The keys of a table of the main database that more than one row holds.
QStringList powtorzone(const QString &table)
{
    QStringList out;
    QSqlQuery q(core::ConBaza());
    // The table name is the test's own constant.
    if (q.exec(QStringLiteral("SELECT IDUni FROM %1 WHERE IDUni IS NOT NULL AND IDUni<>'' GROUP "
                              "BY IDUni HAVING COUNT(*)>1")
                   .arg(table)))
        while (q.next())
            out << q.value(0).toString();
    return out;
}


// The number a key of the letter was made from; -1 for another key.
qint64 numer(const QString &klucz, const QString &l)
{
    bool ok = false;
    const qint64 n = klucz.endsWith(l) ? klucz.chopped(l.size()).toLongLong(&ok) : -1;
    return ok ? n : -1;
}


// A row of clients or bookings as the invariant compares it: its tag (the surname of a client,
// the remarks of a booking: written once, when the row is made) and everything it holds but
// its IDs and the mark a new booking leaves on its client, a booking with its client's tag.
struct Stan {
    QMap<QString, QString> tag;
    QMap<QString, QString> tresc;
};

Stan stanTabeli(QSqlDatabase db, const QString &table)
{
    Stan s;
    const bool zgloszenia = table == QLatin1String("TS_Zgloszenia");
    QSqlQuery q(db);
    // The table names are the test's own constants.
    q.exec(zgloszenia ? QStringLiteral("SELECT z.*, k.Nazwisko AS klient FROM TS_Zgloszenia z "
                                       "LEFT JOIN TS_Klienci k ON k.ID=z.IDP")
                      : QStringLiteral("SELECT * FROM TS_Klienci"));
    while (q.next()) {
        const QSqlRecord r = q.record();
        QStringList czesci;
        for (int i = 0; i < r.count(); ++i) {
            const QString n = r.fieldName(i).toLower();
            // A new booking marks its client (any client) with the day and order of it.
            if (!QStringList{"id", "idp", "idtemp", "datalp", "nrlp"}.contains(n))
                czesci << n + QLatin1Char('=') + text(q.value(i));
        }
        const QString klucz = q.value(QStringLiteral("IDUni")).toString();
        s.tag.insert(klucz, q.value(zgloszenia ? QStringLiteral("Uwagi") : QStringLiteral("Nazwisko"))
                                .toString());
        s.tresc.insert(klucz, czesci.join(QLatin1Char('|')));
    }
    return s;
}
} // namespace

Q_DECLARE_METATYPE(Przenumerowanie)

namespace
{

// What undoes a save after its numbers were given.
enum class Odwolanie { KlientUsuniety, WstawienieOdrzucone, PlikZajety, ZatwierdzenieOdrzucone };

// Makes the file at `path` one that may only be appended to (renamed over or removed by no
// one, root included), or an ordinary file again; false when the file system refuses.
bool dopisywanyPlik(const QString &path, bool dopisywany)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flagi = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flagi) == 0;
    flagi = dopisywany ? flagi | FS_APPEND_FL : flagi & ~FS_APPEND_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flagi) == 0;
    ::close(fd);
    return ok;
}

// How many times the mark beside the program was written while `f` ran: made, a new one renamed
// over it, or lines added to it.
int zapisyZnaku(const std::function<void()> &f)
{
    const int fd = inotify_init1(IN_NONBLOCK);
    const QFileInfo znak(core::plikZnakowKluczy());
    if (fd < 0 || inotify_add_watch(fd, QFile::encodeName(znak.absolutePath()).constData(),
                                    IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_OPEN) < 0) {
        qWarning("inotify: %s", std::strerror(errno));
        return -1;
    }
    f();
    int n = 0;
    alignas(inotify_event) char bufor[8192];
    for (;;) {
        const ssize_t r = ::read(fd, bufor, sizeof bufor);
        if (r <= 0)
            break;
        for (const char *p = bufor; p < bufor + r;) {
            const auto *e = reinterpret_cast<const inotify_event *>(p);
            // The openings only keep two closings apart: the system folds together events
            // alike that follow each other unread.
            if (!(e->mask & IN_OPEN) && e->len > 0 && QFile::decodeName(e->name) == znak.fileName())
                ++n;
            p += sizeof(inotify_event) + e->len;
        }
    }
    ::close(fd);
    return n;
}

// A new booking of the open installation: its key is none of `dane` and is `oczekiwany`.
void nowyKlucz(const QSet<QString> &dane, const QString &oczekiwany)
{
    const QVector<int> nowy = noweZgloszenia(1, QStringLiteral("2031-06-01"));
    QCOMPARE(nowy.size(), 1);
    const QString klucz = kluczZgloszenia(nowy.first());
    QVERIFY2(!dane.contains(klucz), qPrintable(klucz + QStringLiteral(" given before")));
    QCOMPARE(klucz, oczekiwany);
}

} // namespace

Q_DECLARE_METATYPE(Odwolanie)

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

    // The office's database moved to a fresh server database of that name, with the program in
    // the folder `dir` (a computer of its own: its own mark of the keys given).
    bool naSerwer(const QString &nazwa, const QString &dir)
    {
        QDir().mkpath(dir);
        core::state().KatalogProgramu = dir;
        core::state().KatalogDanych = dir;
        return env().openServerDatabase(nazwa) && fx->wczytaj();
    }

    // A copy of A's file whose counter of `tabela` leaves one number taken as the main file.
    bool plikNaGranicy(const QString &tabela)
    {
        const QString plik = env().path(QStringLiteral("granica.db"));
        return build(plik, BuildMode::WholeCopy) &&
               changeFile(plik,
                          {QStringLiteral("UPDATE sqlite_sequence SET seq=2147483646 WHERE "
                                          "name='%1'")
                               .arg(tabela)},
                          kObcy) &&
               wezJakoPlikGlowny(plik);
    }

    // A client saved at A (on a server database of its own where `serwer`), with the mark
    // beside the program where an office's saves leave it: the client's ID, 0 on failure.
    int klientZeZnakiem(bool serwer)
    {
        if (serwer &&
            !naSerwer(QStringLiteral("kolvera_klucze_s"), env().path(QStringLiteral("S"))))
            return 0;
        const int klient = zapiszKlienta(QStringLiteral("Kowal"));
        TestEnvironment::znakKluczyJakPoZapisach();
        return klient;
    }

    // A's file lost: the file at `path` (an archive of it) taken as the main file.
    bool wezJakoPlikGlowny(const QString &path)
    {
        const QString cel = env().path(QStringLiteral("inny/Kolvera.db"));
        QDir().mkpath(QFileInfo(cel).path());
        QFile::remove(cel);
        if (!QFile::copy(path, cel))
            return false;
        fx->host().fileAnswers.enqueue(cel);
        return ImportujBaze(nullptr) == WynikImportu::Zaimportowano && fx->wczytaj();
    }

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
        QCOMPARE(kluczZgloszenia(nowe.first()), QStringLiteral("15A"));
    }

    // Office A lost its file and takes an older archive as its main file; its later bookings
    // and clients come back, by the restore of a newer archive or by the other office's
    // package: no booking or client saved then takes a key that came back or was ever given,
    // with the mark beside the program or without it.
    void kluczeWracajaPoStarszymArchiwum_data()
    {
        QTest::addColumn<int>("droga");
        QTest::addColumn<bool>("bezZnaku");
        for (const bool bez : {false, true}) {
            const char *znak = bez ? "mark lost" : "mark kept";
            QTest::addRow("newer archive restored, %s", znak) << 0 << bez;
            QTest::addRow("package of the date merged, %s", znak) << 1 << bez;
            QTest::addRow("full package merged, %s", znak) << 2 << bez;
        }
    }
    void kluczeWracajaPoStarszymArchiwum()
    {
        QFETCH(int, droga);
        QFETCH(bool, bezZnaku);
        const QString dzien = QStringLiteral("2031-05-05");
        const QString przed = env().path(QStringLiteral("Kopia_przed.db"));
        QVERIFY(build(przed, BuildMode::Archive));
        // After the archive: three clients, two of them deleted again, and ten bookings of the
        // third, seven of them deleted again.
        QList<int> nowi;
        for (const char *n : {"Piąty", "Szósty", "Siódmy"})
            nowi << zapiszKlienta(QString::fromUtf8(n));
        QVERIFY(!nowi.contains(0));
        const QSet<QString> klienci = kluczeTabeli(QStringLiteral("TS_Klienci"));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci WHERE ID IN (?, ?)"),
                    {nowi.at(0), nowi.at(1)}));
        const QVector<int> dziesiec = noweZgloszenia(10, dzien, nowi.at(2));
        QCOMPARE(dziesiec.size(), 10);
        const QSet<QString> zgloszenia = kluczeBazy() + kluczePliku(przed);
        for (int i = 0; i < 7; ++i)
            QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?"), {dziesiec.at(i)}));
        const QSet<QString> wrocone = kluczeBazy(QStringLiteral("Data='2031-05-05'"));

        // The package of the date reaches the other office, which sends it on.
        const QString paczkaA = env().path(QStringLiteral("PaczkaA.db"));
        const QString paczkaB = env().path(QStringLiteral("PaczkaB.db"));
        QVERIFY(build(paczkaA, BuildMode::Package, dzien, dzien));
        QVERIFY(otworzB());
        QVERIFY(scal(paczkaA).ok);
        if (droga == 1)
            QVERIFY(build(paczkaB, BuildMode::Package, dzien, dzien));
        else if (droga == 2)
            QVERIFY(build(paczkaB, BuildMode::Package));
        QVERIFY(otworzA());
        const QString po = env().path(QStringLiteral("Kopia_po.db"));
        QVERIFY(build(po, BuildMode::Archive));

        // A's file is lost: the older archive becomes the main file.
        const QString archiwum = env().path(QStringLiteral("inny/Kolvera.db"));
        QVERIFY(QDir().mkpath(QFileInfo(archiwum).path()));
        QVERIFY(QFile::copy(przed, archiwum));
        fx->host().fileAnswers.enqueue(archiwum);
        QCOMPARE(ImportujBaze(nullptr), WynikImportu::Zaimportowano);
        QVERIFY(fx->wczytaj());
        if (bezZnaku)
            QFile::remove(core::plikZnakowKluczy());
        if (droga == 0) {
            const WynikSprawdzenia s = otworzPlikZewnetrzny(kObcy, po, wymaganiaArchiwum());
            QVERIFY2(s.ok, qPrintable(s.blad));
            const WynikOdzyskania w =
                odzyskajArchiwum(QSqlDatabase::database(kObcy, false), core::ConBaza());
            zamknijPlikZewnetrzny(kObcy);
            QVERIFY2(w.ok, qPrintable(w.blad));
        } else {
            const WynikScalenia w = scal(paczkaB);
            QVERIFY2(w.ok, qPrintable(w.blad));
        }
        QVERIFY(kluczeBazy().contains(wrocone));

        // Bookings and clients saved now take keys never given before.
        QCOMPARE(noweZgloszenia(3, QStringLiteral("2031-06-01")).size(), 3);
        const QSet<QString> przedNowymi = kluczeTabeli(QStringLiteral("TS_Klienci"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(zapiszKlienta(QStringLiteral("Nowy")) > 0);
        const QSet<QString> noweZ = kluczeBazy(QStringLiteral("Data='2031-06-01'"));
        QVERIFY2(!noweZ.intersects(zgloszenia),
                 qPrintable(QStringList((noweZ & zgloszenia).values()).join(' ')));
        QCOMPARE(powtorzone(QStringLiteral("TS_Zgloszenia")), QStringList());
        QCOMPARE(powtorzone(QStringLiteral("TS_Klienci")), QStringList());
        const QSet<QString> noweK = kluczeTabeli(QStringLiteral("TS_Klienci")) - przedNowymi;
        QCOMPARE(noweK.size(), 3);
        QVERIFY2(!noweK.intersects(klienci),
                 qPrintable(QStringList((noweK & klienci).values()).join(' ')));
    }

    // An edit keeps a key of this installation as it is; a key of another installation, or
    // none, gives way to a fresh one: above the counter, every ID and every number a key of
    // the letter was made from, whether or not a row still holds it. The next new row goes
    // on above it.
    void kluczPrzyEdycji_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QStringList>("zmiany");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("klucz");
        const QString z = QStringLiteral("TS_Zgloszenia");
        const QString k = QStringLiteral("TS_Klienci");
        const QString obcy = QStringLiteral("UPDATE TS_Zgloszenia SET IDUni='4B' WHERE ID=9");
        // Seeded: bookings 1, 2, 5, 9, 12 keyed 1A ... 12A, counter 12; clients 1 to 4 keyed
        // 1A, 2A, 3B, 4A, counter 4.
        QTest::newRow("booking, own key kept after a renumbering")
            << z << QStringList{QStringLiteral("UPDATE TS_Zgloszenia SET IDUni='3A' WHERE ID=9")}
            << 9 << "3A";
        QTest::newRow("booking, foreign key, ID and letter held by another")
            << z
            << QStringList{obcy, QStringLiteral("UPDATE TS_Zgloszenia SET IDUni='9A' WHERE ID=5")}
            << 9 << "13A";
        QTest::newRow("booking, foreign key, ID and letter given before") << z << QStringList{obcy}
                                                                         << 9 << "13A";
        QTest::newRow("booking, foreign key, counter above every ID")
            << z
            << QStringList{QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=12"),
                           QStringLiteral("UPDATE sqlite_sequence SET seq=20 WHERE "
                                          "name='TS_Zgloszenia'"),
                           obcy}
            << 9 << "21A";
        QTest::newRow("booking, foreign key, an own key above the counter")
            << z
            << QStringList{QStringLiteral("UPDATE TS_Zgloszenia SET IDUni='30A' WHERE ID=5"), obcy}
            << 9 << "31A";
        QTest::newRow("booking, no key")
            << z << QStringList{QStringLiteral("UPDATE TS_Zgloszenia SET IDUni=NULL WHERE ID=9")}
            << 9 << "13A";
        QTest::newRow("client, own key kept")
            << k << QStringList{QStringLiteral("UPDATE TS_Klienci SET IDUni='7A' WHERE ID=2")}
            << 2 << "7A";
        QTest::newRow("client, foreign key") << k << QStringList() << 3 << "5A";
        QTest::newRow("client, foreign key, ID and letter held by another")
            << k << QStringList{QStringLiteral("UPDATE TS_Klienci SET IDUni='3A' WHERE ID=4")}
            << 3 << "5A";
        QTest::newRow("client, foreign key, counter above every ID")
            << k
            << QStringList{QStringLiteral("UPDATE sqlite_sequence SET seq=20 WHERE "
                                          "name='TS_Klienci'")}
            << 3 << "21A";
        QTest::newRow("client, foreign key, an own key above the counter")
            << k << QStringList{QStringLiteral("UPDATE TS_Klienci SET IDUni='30A' WHERE ID=1")}
            << 3 << "31A";
        QTest::newRow("client, no key")
            << k << QStringList{QStringLiteral("UPDATE TS_Klienci SET IDUni='' WHERE ID=3")} << 3
            << "5A";
    }
    void kluczPrzyEdycji()
    {
        QFETCH(QString, tabela);
        QFETCH(QStringList, zmiany);
        QFETCH(int, id);
        QFETCH(QString, klucz);
        for (const QString &z : std::as_const(zmiany))
            QVERIFY(sql(z));
        const bool zgloszenie = tabela == QLatin1String("TS_Zgloszenia");
        core::BladBazy b;
        if (zgloszenie) {
            booking::ZapisWierszy e;
            e.idZgloszenia = id;
            e.literaBazy = litera();
            e.kolumny = {{QStringLiteral("Uwagi"), QStringLiteral("poprawione")}};
            b = booking::zapiszZgloszenia(core::ConBaza(), e);
        } else {
            zapiszKlienta(QStringLiteral("Poprawiony"), id, &b);
        }
        QVERIFY2(b.ok, qPrintable(b.opis));
        // The table name is the test's own constant.
        const QString kluczWiersza = QStringLiteral("SELECT IDUni FROM %1 WHERE ID=?").arg(tabela);
        QCOMPARE(value(kluczWiersza, {id}).toString(), klucz);
        QCOMPARE(powtorzone(tabela), QStringList());

        const int nowy = zgloszenie ? noweZgloszenia(1, QStringLiteral("2031-05-05")).value(0)
                                    : zapiszKlienta(QStringLiteral("Nowy"));
        QVERIFY(nowy > 0);
        QVERIFY2(numer(value(kluczWiersza, {nowy}).toString(), QStringLiteral("A"))
                     > std::max<qint64>(numer(klucz, QStringLiteral("A")), zgloszenie ? 12 : 4),
                 qPrintable(value(kluczWiersza, {nowy}).toString()));
        QCOMPARE(powtorzone(tabela), QStringList());
    }

    // An office on a server (or moving from its file to one) takes its archive, or its full
    // package, into a fresh server database: 10 bookings and 5 clients were saved, bookings 1-6
    // and clients 1-3 deleted, one booking carries another office's key. New bookings and
    // clients afterwards, and an edit of the other office's booking, take keys never given:
    // none of the deleted, none of those that came in.
    void kluczeNaSerwerze_data()
    {
        QTest::addColumn<bool>("zPliku");
        QTest::addColumn<bool>("paczka");
        QTest::newRow("server's archive restored") << false << false;
        QTest::newRow("server's package merged") << false << true;
        QTest::newRow("file's archive restored") << true << false;
        QTest::newRow("file's package merged") << true << true;
    }
    void kluczeNaSerwerze()
    {
        QFETCH(bool, zPliku);
        QFETCH(bool, paczka);
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        if (zPliku)
            QVERIFY(openInstallation(env().path(QStringLiteral("plik")), QStringLiteral("A")) &&
                    fx->wczytaj());
        else
            QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_s"), env().path(QStringLiteral("S"))));
        const QString k = QStringLiteral("TS_Klienci");
        const QString z = QStringLiteral("TS_Zgloszenia");
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia")));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci")));
        const QSet<QString> klienciPrzed = kluczeTabeli(k);
        QList<int> klienci;
        for (int i = 1; i <= 5; ++i)
            klienci << zapiszKlienta(QStringLiteral("K%1").arg(i));
        QVERIFY(!klienci.contains(0));
        const QString dzien = QStringLiteral("2031-05-05");
        QVector<int> zgl = noweZgloszenia(6, dzien, klienci.at(0));
        zgl += noweZgloszenia(2, dzien, klienci.at(3));
        zgl += noweZgloszenia(2, dzien, klienci.at(4));
        QCOMPARE(zgl.size(), 10);
        // Every key ever given (a client's and a booking's apart), and the other office's
        // booking (5C) among those sent.
        const auto wszystkie = [&] {
            QSet<QString> out;
            for (const QString &t : {z, k})
                for (const QString &klucz : kluczeTabeli(t))
                    out.insert(t + QLatin1Char(' ') + klucz);
            return out;
        };
        QVERIFY(klienciPrzed.isEmpty());
        const QSet<QString> dane = wszystkie();
        QCOMPARE(dane.size(), 15);
        QVERIFY(sql(QStringLiteral("INSERT INTO TS_Zgloszenia (IDP, Data, Ilosc, IDUni) VALUES "
                                   "(?, ?, 1, '5C')"),
                    {klienci.at(4), dzien}));
        for (int i = 0; i < 6; ++i)
            QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?"), {zgl.at(i)}));
        for (int i = 0; i < 3; ++i)
            QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci WHERE ID=?"), {klienci.at(i)}));
        const QString plik = env().path(QStringLiteral("przeniesienie.db"));
        QVERIFY(build(plik, paczka ? BuildMode::Package : BuildMode::Archive));

        QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_t"), env().path(QStringLiteral("T"))));
        const QString blad = przyjmij(plik, paczka);
        QVERIFY2(blad.isEmpty(), qPrintable(blad));
        QCOMPARE(kluczeTabeli(z).size(), 5);

        const int klient = value(QStringLiteral("SELECT MIN(ID) FROM TS_Klienci WHERE IDUni=?"),
                                 {QStringLiteral("4A")})
                               .toInt();
        QVERIFY(klient > 0);
        const QSet<QString> przed = wszystkie();
        QCOMPARE(noweZgloszenia(3, QStringLiteral("2031-06-01"), klient).size(), 3);
        for (int i = 0; i < 2; ++i)
            QVERIFY(zapiszKlienta(QStringLiteral("Nowy")) > 0);
        // The other office's booking, edited here, gets a key of this office.
        booking::ZapisWierszy e;
        e.idZgloszenia =
            value(QStringLiteral("SELECT ID FROM TS_Zgloszenia WHERE IDUni='5C'")).toInt();
        QVERIFY(e.idZgloszenia > 0);
        e.literaBazy = litera();
        e.kolumny = {{QStringLiteral("Ilosc"), 3}};
        const core::BladBazy b = booking::zapiszZgloszenia(core::ConBaza(), e);
        QVERIFY2(b.ok, qPrintable(b.opis));

        QCOMPARE(powtorzone(z), QStringList());
        QCOMPARE(powtorzone(k), QStringList());
        const QSet<QString> nowe = wszystkie() - przed;
        QCOMPARE(nowe.size(), 6);
        QVERIFY2(!nowe.intersects(dane), qPrintable(QStringList((nowe & dane).values()).join(' ')));
    }

    // A server database rebuilt from an older archive of its own, on the same computer: the
    // keys given since (sent in packages, perhaps) are above its identity's numbers, and the
    // mark beside the program, which they raised, raises the identity above them.
    void serwerOdbudowanyZeStarszegoArchiwum()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        const QString folder = env().path(QStringLiteral("S"));
        QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_s"), folder));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia")));
        const int klient = zapiszKlienta(QStringLiteral("Kowal"));
        QVERIFY(klient > 0);
        QCOMPARE(noweZgloszenia(3, QStringLiteral("2031-05-05"), klient).size(), 3);
        const QString archiwum = env().path(QStringLiteral("starsze.db"));
        QVERIFY(build(archiwum, BuildMode::Archive));
        QCOMPARE(noweZgloszenia(3, QStringLiteral("2031-05-06"), klient).size(), 3);
        const QSet<QString> dane = kluczeBazy();

        QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_s"), folder));
        const WynikOdzyskania w = odzyskaj(archiwum);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(kluczeBazy().size(), 3);
        const QVector<int> nowy =
            noweZgloszenia(1, QStringLiteral("2031-06-01"),
                           value(QStringLiteral("SELECT MIN(ID) FROM TS_Klienci")).toInt());
        QCOMPARE(nowy.size(), 1);
        const QString klucz = kluczZgloszenia(nowy.first());
        QVERIFY2(!dane.contains(klucz), qPrintable(klucz + QStringLiteral(" given before")));
    }

    // Rows that keep their keys come in (a restore, a merge) with the mark beside the program
    // gone: the file's counter and the mark are raised to them. The counter is what a file
    // moved to another computer (the mark left behind) keeps; the mark is what an older file
    // taken as the main one cannot lower. An older archive or package brought in lowers
    // neither.
    void podniesieniaPoPrzyjeciu_data()
    {
        QTest::addColumn<bool>("paczka");
        QTest::addColumn<bool>("starsze");
        QTest::addColumn<bool>("plikPrzeniesiony"); // else an older file taken as the main one
        for (const bool p : {false, true}) {
            const char *co = p ? "package merged" : "archive restored";
            QTest::addRow("%s, file moved", co) << p << false << true;
            QTest::addRow("%s, older file taken", co) << p << false << false;
            QTest::addRow("older %s, older file taken", co) << p << true << false;
        }
    }
    void podniesieniaPoPrzyjeciu()
    {
        QFETCH(bool, paczka);
        QFETCH(bool, starsze);
        QFETCH(bool, plikPrzeniesiony);
        const BuildMode tryb = paczka ? BuildMode::Package : BuildMode::Archive;
        // As the file stands now (keys to 12A, counter 12): an archive, what comes in later,
        // and a copy of the file itself.
        const QString stare = env().path(QStringLiteral("stare.db"));
        const QString starePrzyjete = env().path(QStringLiteral("stare_przyjete.db"));
        const QString kopia = env().path(QStringLiteral("kopia_reczna.db"));
        QVERIFY(build(stare, BuildMode::Archive));
        QVERIFY(build(starePrzyjete, tryb));
        const QString plik = core::ConBaza().databaseName();
        core::closeConnection(core::kConBaza);
        QVERIFY(QFile::copy(plik, kopia));
        QVERIFY(otworzA());
        // Bookings 13A-20A given, 13A-17A deleted again: the keys that come back (18A-20A)
        // are above the IDs they get.
        const QString dzien = QStringLiteral("2031-05-05");
        const QVector<int> dane8 = noweZgloszenia(8, dzien);
        QCOMPARE(dane8.size(), 8);
        const QSet<QString> dane = kluczeBazy();
        for (int i = 0; i < 5; ++i)
            QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?"), {dane8.at(i)}));
        const QString nowe = env().path(QStringLiteral("nowe.db"));
        QVERIFY(build(nowe, tryb));

        if (starsze) {
            // The file put back by hand from its copy; the mark knows 20.
            core::closeConnection(core::kConBaza);
            QVERIFY(QFile::remove(plik));
            QVERIFY(QFile::copy(kopia, plik));
            QVERIFY(otworzA());
            const QString blad = przyjmij(starePrzyjete, paczka);
            QVERIFY2(blad.isEmpty(), qPrintable(blad));
            QCOMPARE(core::znakKluczy(QStringLiteral("TS_Zgloszenia"), QStringLiteral("A")), 20);
        } else {
            // The mark is gone and the older file taken: the keys 18A-20A come back.
            QVERIFY(QFile::remove(core::plikZnakowKluczy()));
            QVERIFY(wezJakoPlikGlowny(stare));
            const QString blad = przyjmij(nowe, paczka);
            QVERIFY2(blad.isEmpty(), qPrintable(blad));
            QCOMPARE(kluczeBazy(QStringLiteral("Data='2031-05-05'")),
                     (QSet<QString>{"18A", "19A", "20A"}));
            if (plikPrzeniesiony) {
                // The file goes to another computer without the mark; the bookings that came
                // back are deleted again there.
                QFile::remove(core::plikZnakowKluczy());
                QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE Data='2031-05-05'")));
            } else {
                QVERIFY(wezJakoPlikGlowny(stare));
            }
        }
        nowyKlucz(dane, QStringLiteral("21A"));
    }

    // The mark lost while the file's counter holds numbers whose rows are gone (bookings given
    // and deleted): an archive restored or a package merged with keys below the counter brings
    // the mark up to the counter, not only to the keys that came in, so that an older copy of
    // the file taken as the main one afterwards still gives keys above every number given.
    void znakDoLicznikaPoPrzyjeciu_data()
    {
        QTest::addColumn<bool>("paczka");
        QTest::newRow("archive restored") << false;
        QTest::newRow("package merged") << true;
    }
    void znakDoLicznikaPoPrzyjeciu()
    {
        QFETCH(bool, paczka);
        const QString z = QStringLiteral("TS_Zgloszenia");
        // As the file stands now (keys to 12A, counter 12): an older copy, and what comes in.
        const QString stare = env().path(QStringLiteral("stare.db"));
        const QString przyjete = env().path(QStringLiteral("przyjete.db"));
        QVERIFY(build(stare, BuildMode::Archive));
        QVERIFY(build(przyjete, paczka ? BuildMode::Package : BuildMode::Archive));
        // Bookings 13A-20A given and deleted again; then the mark is lost.
        const QVector<int> dane8 = noweZgloszenia(8, QStringLiteral("2031-05-05"));
        QCOMPARE(dane8.size(), 8);
        const QSet<QString> dane = kluczeBazy();
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE Data='2031-05-05'")));
        QCOMPARE(*core::licznikTabeli(core::ConBaza(), z), 20);
        QVERIFY(QFile::remove(core::plikZnakowKluczy()));

        const QString blad = przyjmij(przyjete, paczka);
        QVERIFY2(blad.isEmpty(), qPrintable(blad));
        QCOMPARE(core::znakKluczy(z, QStringLiteral("A")), 20);
        QVERIFY(wezJakoPlikGlowny(stare));
        nowyKlucz(dane, QStringLiteral("21A"));
    }

    // A save refused after part of its numbers were given (a split at the last numbers) rolls
    // back and leaves the mark as it was: archives, packages and a save of one go through.
    void odmowaNiePodnosiZnaku()
    {
        QVERIFY(plikNaGranicy(QStringLiteral("TS_Zgloszenia")));
        const qint64 znak = core::znakKluczy(QStringLiteral("TS_Zgloszenia"), QStringLiteral("A"));
        QVERIFY(znak < 2147483647);

        core::BladBazy b;
        noweZgloszenia(100, QStringLiteral("2031-05-05"), 1, &b);
        QVERIFY(!b.ok);
        QCOMPARE(core::znakKluczy(QStringLiteral("TS_Zgloszenia"), QStringLiteral("A")), znak);
        QVERIFY(build(env().path(QStringLiteral("Kopia_po.db")), BuildMode::Archive));
        QVERIFY(build(env().path(QStringLiteral("Paczka_po.db")), BuildMode::Package));
        const QVector<int> jeden = noweZgloszenia(1, QStringLiteral("2031-05-05"), 1, &b);
        QVERIFY2(b.ok, qPrintable(b.opis));
        QCOMPARE(jeden.size(), 1);
        QCOMPARE(kluczZgloszenia(jeden.first()), QStringLiteral("2147483647A"));
    }

    // A save undone after the giver gave its numbers (its client deleted at another desk
    // meanwhile, an insert refused, the file busy at the commit, a commit refused) leaves the
    // mark as it was, and says nothing of it: the raise waits for the commit and goes with the
    // rollback. The next save takes its numbers and raises the mark to them.
    void odwolanyZapisNiePodnosiZnaku_data()
    {
        QTest::addColumn<Odwolanie>("jak");
        QTest::addColumn<bool>("serwer");
        QTest::newRow("client deleted at another desk") << Odwolanie::KlientUsuniety << false;
        QTest::newRow("an insert refused") << Odwolanie::WstawienieOdrzucone << false;
        QTest::newRow("the file busy at the commit") << Odwolanie::PlikZajety << false;
        QTest::newRow("the commit refused") << Odwolanie::ZatwierdzenieOdrzucone << false;
        QTest::newRow("server, client deleted at another desk")
            << Odwolanie::KlientUsuniety << true;
        QTest::newRow("server, the commit refused") << Odwolanie::ZatwierdzenieOdrzucone << true;
    }
    void odwolanyZapisNiePodnosiZnaku()
    {
        QFETCH(Odwolanie, jak);
        QFETCH(bool, serwer);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server");
        const QString z = QStringLiteral("TS_Zgloszenia");
        const int klient = klientZeZnakiem(serwer);
        QVERIFY(klient > 0);
        const qint64 znak = core::znakKluczy(z, litera());
        const std::optional<qint64> licznik = core::licznikTabeli(core::ConBaza(), z);
        const qint64 wierszy =
            value(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia")).toLongLong();
        QSqlDatabase inne = TestEnvironment::drugieStanowisko(kObcy);
        QVERIFY(inne.isOpen());
        // The statements that undo the save, and those that put things back after it.
        QStringList przeszkoda;
        QStringList sprzatanie;
        switch (jak) {
        case Odwolanie::KlientUsuniety:
            QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci WHERE ID=?"), {klient}, inne));
            break;
        case Odwolanie::WstawienieOdrzucone:
            przeszkoda << QStringLiteral("CREATE TEMP TRIGGER test_odmowa BEFORE INSERT ON "
                                         "main.TS_Zgloszenia BEGIN SELECT RAISE(ABORT, "
                                         "'odmowa'); END");
            sprzatanie << QStringLiteral("DROP TRIGGER temp.test_odmowa");
            break;
        case Odwolanie::PlikZajety:
            // The other desk reads in a transaction: the save writes, and its commit waits for
            // the reader in vain.
            QVERIFY(sql(QStringLiteral("BEGIN"), {}, inne));
            QVERIFY(
                value(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia"), {}, inne).isValid());
            break;
        case Odwolanie::ZatwierdzenieOdrzucone:
            // A constraint weighed at the commit, which every new booking breaks.
            if (serwer) {
                przeszkoda << QStringLiteral("CREATE FUNCTION test_odmowa() RETURNS trigger AS "
                                             "$$ BEGIN RAISE EXCEPTION 'odmowa'; END $$ "
                                             "LANGUAGE plpgsql")
                           << QStringLiteral("CREATE CONSTRAINT TRIGGER test_odmowa AFTER INSERT "
                                             "ON TS_Zgloszenia DEFERRABLE INITIALLY DEFERRED FOR "
                                             "EACH ROW EXECUTE FUNCTION test_odmowa()");
                sprzatanie << QStringLiteral("DROP TRIGGER test_odmowa ON TS_Zgloszenia")
                           << QStringLiteral("DROP FUNCTION test_odmowa()");
            } else {
                przeszkoda << QStringLiteral("PRAGMA foreign_keys = ON")
                           << QStringLiteral("CREATE TEMP TABLE test_rodzic (id INTEGER PRIMARY "
                                             "KEY)")
                           << QStringLiteral("CREATE TEMP TABLE test_dziecko (r INTEGER "
                                             "REFERENCES test_rodzic(id) DEFERRABLE INITIALLY "
                                             "DEFERRED)")
                           << QStringLiteral("CREATE TEMP TRIGGER test_odmowa AFTER INSERT ON "
                                             "main.TS_Zgloszenia BEGIN INSERT INTO test_dziecko "
                                             "VALUES (NEW.ID); END");
                sprzatanie << QStringLiteral("DROP TRIGGER temp.test_odmowa")
                           << QStringLiteral("PRAGMA foreign_keys = OFF");
            }
            break;
        }
        for (const QString &s : std::as_const(przeszkoda))
            QVERIFY(sql(s));
        fx->host().messages.clear();
        core::BladBazy b;
        noweZgloszenia(5, QStringLiteral("2031-05-05"), klient, &b);
        for (const QString &s : std::as_const(sprzatanie))
            QVERIFY(sql(s));
        if (jak == Odwolanie::PlikZajety)
            QVERIFY(sql(QStringLiteral("ROLLBACK"), {}, inne));
        inne = QSqlDatabase();
        core::closeConnection(kObcy);
        QVERIFY(!b.ok);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia")).toLongLong(), wierszy);
        QCOMPARE(core::znakKluczy(z, litera()), znak);
        QCOMPARE(core::licznikTabeli(core::ConBaza(), z), licznik);
        QCOMPARE(fx->host().messageTexts(), QStringList());

        const int nowyKlient =
            jak == Odwolanie::KlientUsuniety ? zapiszKlienta(QStringLiteral("Nowak")) : klient;
        QVERIFY(nowyKlient > 0);
        const QVector<int> nowe = noweZgloszenia(5, QStringLiteral("2031-05-05"), nowyKlient, &b);
        QVERIFY2(b.ok, qPrintable(b.opis));
        QCOMPARE(nowe.size(), 5);
        QCOMPARE(core::znakKluczy(z, litera()), numer(kluczZgloszenia(nowe.last()), litera()));
    }

    // The mark beside the program missing while the file holds keys of the letter, or a mark
    // that cannot be written: the operator is told once a run, after the save, what it means;
    // a file without keys of its own starts a mark with no word.
    void znakKluczyZgloszony_data()
    {
        QTest::addColumn<int>("przypadek");
        QTest::addColumn<QString>("poczatek"); // of the message; empty: none
        const QString brak = QStringLiteral("W folderze programu brak pliku Kolvera.klucze");
        const QString niezapisany = QStringLiteral("Nie można zapisać pliku Kolvera.klucze");
        QTest::newRow("missing, the file holds keys") << 0 << brak;
        QTest::newRow("missing, the file holds none of its own") << 1 << QString();
        QTest::newRow("kept") << 2 << QString();
        QTest::newRow("cannot be written") << 3 << niezapisany;
    }
    void znakKluczyZgloszony()
    {
        QFETCH(int, przypadek);
        QFETCH(QString, poczatek);
        // Seeded with keys, its mark missing.
        QFile::remove(core::plikZnakowKluczy());
        if (przypadek == 1 || przypadek == 3)
            QVERIFY(sql(QStringLiteral("UPDATE TS_Zgloszenia SET IDUni=ID||'B'")));
        if (przypadek == 2)
            core::podniesZnakKluczy(QStringLiteral("TS_Zgloszenia"), QStringLiteral("A"), 12);
        if (przypadek == 3)
            QVERIFY(QDir().mkpath(core::plikZnakowKluczy()));
        fx->host().messages.clear();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(noweZgloszenia(1, QStringLiteral("2031-05-05")).size(), 1);
        const QStringList teksty = fx->host().messageTexts();
        if (poczatek.isEmpty()) {
            QCOMPARE(teksty, QStringList());
            QCOMPARE(core::znakKluczy(QStringLiteral("TS_Zgloszenia"), QStringLiteral("A")), 15);
            return;
        }
        QCOMPARE(teksty.size(), 1);
        QVERIFY2(teksty.first().startsWith(poczatek), qPrintable(teksty.first()));
        QVERIFY(teksty.first().contains(QDir::toNativeSeparators(core::plikZnakowKluczy())));
        QCOMPARE(fx->host().messages.first().icon, 48);
        // After the commit: the save's rows are there when the operator reads it.
        QCOMPARE(kluczeBazy(QStringLiteral("Data='2031-05-05'")).size(), 3);
    }

    // A mark whose lines cannot be added, or whose new file cannot take the old one's place
    // (the disk full when the lines are flushed, the replace refused): the raise is reported as
    // not written, the operator told once, and the old mark stays whole, no part of the new
    // file left beside it. Root may write anywhere the permission bits forbid, so the disk is
    // full by a limit of the file size, and the replace refused by an old mark that may only be
    // appended to. A mark grown to its length is written anew.
    void znakNiezapisanyZgloszony_data()
    {
        QTest::addColumn<bool>("dlugi");     // the mark at the length where it is written anew
        QTest::addColumn<bool>("dyskPelny"); // else the replace refused
        QTest::newRow("lines added, the disk full") << false << true;
        QTest::newRow("written anew, the disk full") << true << true;
        QTest::newRow("written anew, the replace refused") << true << false;
    }
    void znakNiezapisanyZgloszony()
    {
        QFETCH(bool, dlugi);
        QFETCH(bool, dyskPelny);
        if (!dyskPelny && ::geteuid() != 0)
            QSKIP("only the superuser makes a file one that may only be appended to");
        const QString z = QStringLiteral("TS_Zgloszenia");
        QVERIFY(core::podniesZnakKluczy(z, QStringLiteral("A"), 12));
        if (dlugi) {
            // Lines of raises long past, as a mark keeps them until it is written anew.
            QFile f(core::plikZnakowKluczy());
            QVERIFY(f.open(QIODevice::Append));
            while (f.size() < core::kDlugoscZnakow)
                QVERIFY(f.write("A TS_Zgloszenia 11\n") > 0);
        }
        const QByteArray przed = checksum(core::plikZnakowKluczy());
        const QStringList pliki = QDir(dirA).entryList(QDir::Files);
        fx->host().messages.clear();
        const auto podnies = [&z] {
            return !core::podniesZnakKluczy(z, QStringLiteral("A"), 13) &&
                   !core::podniesZnakKluczy(z, QStringLiteral("A"), 14);
        };
        bool odmowione = false;
        if (dyskPelny) {
            // A file may grow by a few bytes only: the lines fail when they are flushed, after
            // their file was opened or made. Nothing else writes meanwhile.
            rlimit stary{};
            QVERIFY(getrlimit(RLIMIT_FSIZE, &stary) == 0);
            rlimit maly = stary;
            maly.rlim_cur = dlugi ? 4 : QFileInfo(core::plikZnakowKluczy()).size() + 4;
            const auto sygnal = std::signal(SIGXFSZ, SIG_IGN);
            QVERIFY(setrlimit(RLIMIT_FSIZE, &maly) == 0);
            odmowione = podnies();
            const bool przywrocony = setrlimit(RLIMIT_FSIZE, &stary) == 0;
            std::signal(SIGXFSZ, sygnal);
            QVERIFY(przywrocony);
        } else {
            QVERIFY(dopisywanyPlik(core::plikZnakowKluczy(), true));
            odmowione = podnies();
            QVERIFY(dopisywanyPlik(core::plikZnakowKluczy(), false));
        }
        QVERIFY(odmowione);
        const QStringList teksty = fx->host().messageTexts();
        QCOMPARE(teksty.size(), 1);
        QVERIFY2(
            teksty.first().startsWith(QStringLiteral("Nie można zapisać pliku Kolvera.klucze")),
            qPrintable(teksty.first()));
        QCOMPARE(QDir(dirA).entryList(QDir::Files), pliki);
        if (dlugi)
            QCOMPARE(checksum(core::plikZnakowKluczy()), przed);
        // What could not be written is held for the run, and goes to the file with the next
        // raise.
        QCOMPARE(core::znakKluczy(z, QStringLiteral("A")), 14);
        QVERIFY(core::podniesZnakKluczy(QStringLiteral("TS_Klienci"), QStringLiteral("A"), 5));
        QCOMPARE(core::znakKluczy(z, QStringLiteral("A")), 14);
        QVERIFY(QFileInfo(core::plikZnakowKluczy()).size() < core::kDlugoscZnakow);
    }

    // The mark grows by a line at each raise and is written anew, one line per letter and
    // table, once it reaches its length; a line cut short by a write that failed half-way is
    // ended before the next one, so the next reads whole.
    void znakDopisywany()
    {
        const QString z = QStringLiteral("TS_Zgloszenia");
        const QString k = QStringLiteral("TS_Klienci");
        qint64 najdluzszy = 0;
        for (int n = 1; n <= 600; ++n) {
            QVERIFY(core::podniesZnakKluczy(n % 3 ? z : k, QStringLiteral("A"), n));
            najdluzszy = std::max(najdluzszy, QFileInfo(core::plikZnakowKluczy()).size());
        }
        QVERIFY2(najdluzszy < core::kDlugoscZnakow + 100, qPrintable(QString::number(najdluzszy)));
        QCOMPARE(core::znakKluczy(z, QStringLiteral("A")), 599);
        QCOMPARE(core::znakKluczy(k, QStringLiteral("A")), 600);
        {
            QFile f(core::plikZnakowKluczy());
            QVERIFY(f.open(QIODevice::Append));
            QVERIFY(f.write("A TS_Zgl") > 0);
        }
        QVERIFY(core::podniesZnakKluczy(z, QStringLiteral("A"), 700));
        QCOMPARE(core::znakKluczy(z, QStringLiteral("A")), 700);
        QCOMPARE(core::znakKluczy(k, QStringLiteral("A")), 600);
    }

    // A restore that brings another letter says so in its closing message, with both letters
    // and what to do when the archive is another office's; the office's own archive, with
    // its own letter, closes as before.
    void literaPoOdzyskaniu_data()
    {
        QTest::addColumn<bool>("inneBiuro");
        QTest::newRow("another office's archive") << true;
        QTest::newRow("own archive") << false;
    }
    void literaPoOdzyskaniu()
    {
        QFETCH(bool, inneBiuro);
        const QString archiwum = env().path(QStringLiteral("Kopia_Kolvera.db"));
        if (inneBiuro)
            QVERIFY(otworzB());
        QVERIFY(build(archiwum, BuildMode::Archive));
        QVERIFY(otworzA());
        UstawieniaForm &f = fx->otworz();
        fx->host().fileAnswers.enqueue(archiwum);
        fx->host().answerYes();
        QTest::mouseClick(f.XPButton3, Qt::LeftButton);
        QCOMPARE(litera(), inneBiuro ? QStringLiteral("B") : QStringLiteral("A"));
        QCOMPARE(f.XPText5->text(), litera());
        const QString koniec = fx->host().messageTexts().last();
        if (!inneBiuro) {
            QCOMPARE(koniec, QStringLiteral("Import danych zakończony."));
            return;
        }
        QCOMPARE(koniec,
                 QStringLiteral("Import danych zakończony.\rArchiwum zmieniło identyfikator bazy "
                                "z „A” na „B”: nowe zgłoszenia i nowi klienci dostaną klucze "
                                "zakończone literą B.\rJeśli to archiwum innego biura, przed "
                                "zapisaniem pierwszego nowego zgłoszenia wpisz literę swojego "
                                "biura w polu „Identyfikator bazy” w tym oknie (Ustawienia "
                                "programu) i naciśnij „Zapisz” - inaczej nowe zgłoszenia dostaną "
                                "klucze, które nadaje tamto biuro, i scalenie paczki zastąpi jego "
                                "zgłoszenia."));
        QCOMPARE(fx->host().messages.last().icon, 48);
    }

    // The file put back by hand from an older copy of itself (no import, no counter raised on
    // the way): the giver goes above the mark, which knows the keys given since.
    void plikPodmienionyRecznie()
    {
        const QString plik = core::ConBaza().databaseName();
        const QString kopia = env().path(QStringLiteral("kopia_reczna.db"));
        core::closeConnection(core::kConBaza);
        QVERIFY(QFile::copy(plik, kopia));
        QVERIFY(otworzA());
        QCOMPARE(noweZgloszenia(3, QStringLiteral("2031-05-05")).size(), 3);
        core::closeConnection(core::kConBaza);
        QVERIFY(QFile::remove(plik));
        QVERIFY(QFile::copy(kopia, plik));
        QVERIFY(otworzA());
        const QVector<int> nowy = noweZgloszenia(1, QStringLiteral("2031-06-01"));
        QCOMPARE(nowy.size(), 1);
        QCOMPARE(kluczZgloszenia(nowy.first()), QStringLiteral("16A"));
    }

    // The highest number any key of the letter was made from, whatever else the keys hold:
    // the engine looks first at the longest keys that begin with a digit, so the table holds
    // the cases where those are not the answer.
    void najwyzszyNumer_data()
    {
        QTest::addColumn<QStringList>("klucze"); // of bookings 1, 2, 5, 9 and 12
        QTest::addColumn<qint64>("numer");
        QTest::newRow("numbers of several lengths")
            << QStringList{"1A", "2A", "5A", "9A", "12A"} << qint64(12);
        QTest::newRow("the longest with a leading zero")
            << QStringList{"0099A", "12A", "5A", "9A", "7A"} << qint64(99);
        QTest::newRow("a shorter key higher than the longest with a leading zero")
            << QStringList{"0150A", "999A", "5A", "9A", "7A"} << qint64(999);
        QTest::newRow("the longest all zeros") << QStringList{"000A", "5A", "1A", "2A", "3A"}
                                                << qint64(5);
        QTest::newRow("the longest not a number")
            << QStringList{"12X4A", "7A", "5A", "9A", "1A"} << qint64(9);
        QTest::newRow("longer keys of another letter")
            << QStringList{"1A", "2A", "300B", "9A", "12A"} << qint64(12);
        QTest::newRow("a longer key with the letter inside")
            << QStringList{"1A", "2A", "30A0B", "9A", "1234A"} << qint64(1234);
        QTest::newRow("no key of the letter")
            << QStringList{"1B", "2B", "", "A", "x"} << qint64(0);
    }
    void najwyzszyNumer()
    {
        QFETCH(QStringList, klucze);
        QFETCH(qint64, numer);
        const int ids[] = {1, 2, 5, 9, 12};
        for (int i = 0; i < 5; ++i)
            QVERIFY(sql(QStringLiteral("UPDATE TS_Zgloszenia SET IDUni=? WHERE ID=?"),
                        {klucze.at(i), ids[i]}));
        QCOMPARE(core::najwyzszyNumerKlucza(core::ConBaza(), QStringLiteral("TS_Zgloszenia"),
                                            QStringLiteral("A")),
                 numer);
    }

    // Installations A and B on their files and C on a server live side by side and exchange
    // packages, in many orders of the same operations: new clients and bookings, edits of their
    // own rows and of the other offices', deletions, securing, re-index, archives made, an older
    // archive taken as the main file (a server database rebuilt from one), a newer one restored,
    // the mark beside the program lost (a new computer), packages of one date and full packages
    // merged every way. In every order A copies its file by hand early and puts the copy back
    // late, the mark then the only record of the keys given since. After every step: no key
    // held twice in any database, no key given twice (the ledger of every key holds the one row
    // it was given to, known by its tag), and no row of another office in a file changed but by
    // a package that carried it as it stands. Without a test server, A and B alone.
    void dwieInstalacje_data()
    {
        QTest::addColumn<quint32>("ziarno");
        for (quint32 z = 1; z <= 4; ++z)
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
            core::UstawDomyslne();
            return fx->wczytaj();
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
                    const bool zmieniony =
                        przed == poprzedni[i][t].tresc.constEnd() || *przed != teraz.tresc.value(it.key());
                    if (zmieniony && zPaczki[t].tresc.value(it.key()) != teraz.tresc.value(it.key()))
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
            QString opis = QStringLiteral("step %1 at %2, operation %3").arg(krok).arg(inst[i].litera).arg(co);
            const auto losowy = [&](const QString &tabela, const QString &warunek) {
                // The table and the condition are the test's own constants.
                QSqlQuery q(core::ConBaza());
                q.exec(QStringLiteral("SELECT ID FROM %1 WHERE %2 ORDER BY ID").arg(tabela, warunek));
                QList<int> ids;
                while (q.next())
                    ids << q.value(0).toInt();
                return ids.isEmpty() ? 0 : ids.at(int(los.bounded(quint32(ids.size()))));
            };
            const QString wlasny = QStringLiteral("IDUni LIKE '%") + inst[i].litera + QLatin1Char('\'');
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
                            value(QStringLiteral("SELECT Nazwisko FROM TS_Klienci WHERE ID=?"), {id})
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
                const int id = losowy(klient ? QStringLiteral("TS_Klienci")
                                             : QStringLiteral("TS_Zgloszenia"),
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
                const QString a = QDir(inst[i].dir).filePath(QStringLiteral("arch%1.db").arg(++plikow));
                QVERIFY(build(a, BuildMode::Archive));
                inst[i].archiwa << a;
                break;
            }
            case 8:
                if (!inst[i].archiwa.isEmpty()) {
                    // The file is lost: an archive becomes the main file, and the office goes
                    // on with a new booking at once (checked after the step).
                    const QString a = inst[i].archiwa.at(
                        int(los.bounded(quint32(inst[i].archiwa.size()))));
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
                // A new computer without the mark: the first save there says so, where a file
                // holds keys already (every one does: the clients of the start).
                QFile::remove(core::plikZnakowKluczy());
                core::state().BrakZnakuKluczyZgloszony = false;
                fx->host().messages.clear();
                QVERIFY(zapiszKlienta(QStringLiteral("K-%1").arg(++tagi)) > 0);
                if (inst.at(i).serwer.isEmpty())
                    QVERIFY2(fx->host().messageTexts().join(' ').contains(
                                 QStringLiteral("brak pliku Kolvera.klucze")),
                             qPrintable(opis));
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

    // A file whose counter leaves one number: one row takes it, and the next save is refused
    // with its reason in words, nothing written.
    void licznikNaGranicy_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::newRow("bookings") << QStringLiteral("TS_Zgloszenia");
        QTest::newRow("clients") << QStringLiteral("TS_Klienci");
    }
    void licznikNaGranicy()
    {
        QFETCH(QString, tabela);
        QVERIFY(plikNaGranicy(tabela));

        const auto zapisz = [&tabela](core::BladBazy *b) {
            if (tabela == QLatin1String("TS_Zgloszenia"))
                noweZgloszenia(1, QStringLiteral("2031-05-05"), 1, b);
            else
                zapiszKlienta(QStringLiteral("Ostatni"), 0, b);
        };
        core::BladBazy b;
        zapisz(&b);
        QVERIFY2(b.ok, qPrintable(b.opis));
        const QString najwyzszy = QStringLiteral("SELECT MAX(ID) FROM %1").arg(tabela);
        QCOMPARE(value(najwyzszy).toLongLong(), 2147483647);
        QCOMPARE(value(QStringLiteral("SELECT IDUni FROM %1 WHERE ID=2147483647").arg(tabela))
                     .toString(),
                 QStringLiteral("2147483647A"));
        const qint64 wierszy =
            value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)).toLongLong();
        zapisz(&b);
        QVERIFY(!b.ok);
        QCOMPARE(b.opis,
                 QStringLiteral("Tabela %1: numery sięgają 2147483647, a program numeruje wiersze "
                                "najwyżej do 2147483647 - nie zostaje numer dla nowego wiersza.")
                     .arg(tabela));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)).toLongLong(), wierszy);
    }

    // Keys of the letter put by hand above the counter (rows of the file changed outside the
    // program): a save never gives one of them again, a booking saved for several persons
    // included, whose rows take consecutive numbers, each its ID and its key; the next save
    // after it too.
    void kluczZajetyPominiety_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<int>("ile");
        QTest::addColumn<QList<int>>("zajete"); // above the highest number used so far
        const QString z = QStringLiteral("TS_Zgloszenia");
        const QString k = QStringLiteral("TS_Klienci");
        QTest::newRow("booking, the next key taken") << z << 1 << QList<int>{1};
        QTest::newRow("booking, the next two taken") << z << 1 << QList<int>{1, 2};
        QTest::newRow("booking, the second taken") << z << 1 << QList<int>{2};
        QTest::newRow("booking for 5, the first taken") << z << 5 << QList<int>{1};
        QTest::newRow("booking for 5, the third taken") << z << 5 << QList<int>{3};
        QTest::newRow("booking for 5, the last taken") << z << 5 << QList<int>{5};
        QTest::newRow("booking for 5, the one after taken") << z << 5 << QList<int>{6};
        QTest::newRow("booking for 5, two apart taken") << z << 5 << QList<int>{2, 7};
        QTest::newRow("client, the next key taken") << k << 1 << QList<int>{1};
        QTest::newRow("client, the next two taken") << k << 1 << QList<int>{1, 2};
        QTest::newRow("client, the second taken") << k << 1 << QList<int>{2};
    }
    void kluczZajetyPominiety()
    {
        QFETCH(QString, tabela);
        QFETCH(int, ile);
        QFETCH(QList<int>, zajete);
        const bool zgloszenia = tabela == QLatin1String("TS_Zgloszenia");
        const auto zapisz = [&](int liczba) {
            if (zgloszenia)
                return noweZgloszenia(liczba, QStringLiteral("2031-05-05"));
            QVector<int> ids;
            for (int i = 0; i < liczba; ++i) {
                int id = 0;
                const core::BladBazy b = booking::zapiszKlienta(
                    core::ConBaza(), polaKlienta(QStringLiteral("Nowy")), false, 1, 1, litera(), id);
                if (!b.ok)
                    qWarning("client: %s", qPrintable(b.opis));
                ids << id;
            }
            return ids;
        };
        // An office that has saved before: the mark beside the program is there.
        const QVector<int> pierwszy = zapisz(1);
        QCOMPARE(pierwszy.size(), 1);
        const qint64 n = pierwszy.first();
        QCOMPARE(core::znakKluczy(tabela, litera()), n);
        // Rows already there (the clients other than the bookings' own, the bookings) take the
        // keys; the counter stays.
        const QList<int> wiersze = zgloszenia ? QList<int>{1, 2, 5, 9} : QList<int>{2, 3, 4};
        QVERIFY(zajete.size() <= wiersze.size());
        QStringList wziete;
        for (qsizetype i = 0; i < zajete.size(); ++i) {
            wziete << QString::number(n + zajete.at(i)) + litera();
            QVERIFY(sql(QStringLiteral("UPDATE %1 SET IDUni=? WHERE ID=?").arg(tabela),
                        {wziete.last(), wiersze.at(i)}));
        }
        QCOMPARE(*core::licznikTabeli(core::ConBaza(), tabela), n);

        const QString kluczWiersza = QStringLiteral("SELECT IDUni FROM %1 WHERE ID=?").arg(tabela);
        QSet<QString> dane;
        for (const int liczba : {ile, 1}) {
            const QSet<QString> przed = kluczeTabeli(tabela);
            const QVector<int> ids = zapisz(liczba);
            QCOMPARE(ids.size(), liczba);
            for (qsizetype i = 0; i < ids.size(); ++i) {
                const QString klucz = value(kluczWiersza, {ids.at(i)}).toString();
                QVERIFY2(!przed.contains(klucz) && !dane.contains(klucz), qPrintable(klucz));
                dane.insert(klucz);
                // The row's ID is the number of its key; the rows of one save take consecutive
                // numbers.
                QCOMPARE(klucz, QString::number(ids.at(i)) + litera());
                if (i > 0)
                    QCOMPARE(ids.at(i), ids.at(i - 1) + 1);
            }
        }
        QCOMPARE(powtorzone(tabela), QStringList());
        for (const QString &w : std::as_const(wziete))
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDUni=?").arg(tabela), {w})
                         .toInt(),
                     1);
    }

    // Numbers given where no new row takes them (fresh keys of rows there already) are held by
    // the file's counter too, not by the mark alone: the counter stands at the last one, whether
    // the file had a counter for the table or none.
    void licznikPoNumerachBezWiersza_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<int>("ile");
        QTest::addColumn<bool>("bezLicznika");
        const QString z = QStringLiteral("TS_Zgloszenia");
        const QString k = QStringLiteral("TS_Klienci");
        QTest::newRow("bookings, one") << z << 1 << false;
        QTest::newRow("bookings, three") << z << 3 << false;
        QTest::newRow("bookings, three, no counter") << z << 3 << true;
        QTest::newRow("clients, one, no counter") << k << 1 << true;
    }
    void licznikPoNumerachBezWiersza()
    {
        QFETCH(QString, tabela);
        QFETCH(int, ile);
        QFETCH(bool, bezLicznika);
        // An office that has saved before: the mark beside the program is there.
        TestEnvironment::znakKluczyJakPoZapisach();
        if (bezLicznika)
            QVERIFY(sql(QStringLiteral("DELETE FROM sqlite_sequence WHERE name=?"), {tabela}));
        QSqlDatabase db = core::ConBaza();
        for (int runda = 0; runda < 2; ++runda) {
            core::Transaction t(db);
            QString blad;
            const qint64 n = core::nadajNumeryKluczy(db, tabela, litera(), ile, &blad);
            QVERIFY2(n > 0, qPrintable(blad));
            QVERIFY(t.commit());
            QCOMPARE(core::licznikTabeli(db, tabela).value_or(0), n + ile - 1);
            QCOMPARE(core::znakKluczy(tabela, litera()), n + ile - 1);
        }
    }

    // A save writes the mark beside the program once, whatever the number of its rows: a
    // booking for 5 persons, a client, on a file and on a server; an archive restored, which
    // raises the marks of clients and bookings, writes it once too.
    void znakRazNaZapis_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<QString>("co");
        for (const bool serwer : {false, true}) {
            const char *gdzie = serwer ? "server" : "file";
            QTest::addRow("%s, a booking for 5", gdzie) << serwer << QStringLiteral("booking");
            QTest::addRow("%s, a client", gdzie) << serwer << QStringLiteral("client");
        }
        QTest::newRow("file, an archive restored") << false << QStringLiteral("restore");
    }
    void znakRazNaZapis()
    {
        QFETCH(bool, serwer);
        QFETCH(QString, co);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server");
        const int klient = klientZeZnakiem(serwer);
        QVERIFY(klient > 0);
        const QString tabela = co == QLatin1String("client") ? QStringLiteral("TS_Klienci")
                                                             : QStringLiteral("TS_Zgloszenia");
        const qint64 znak = core::znakKluczy(tabela, litera());
        int zapisy = -1;
        if (co == QLatin1String("booking")) {
            zapisy = zapisyZnaku([&] {
                QCOMPARE(noweZgloszenia(5, QStringLiteral("2031-05-05"), klient).size(), 5);
            });
        } else if (co == QLatin1String("client")) {
            zapisy = zapisyZnaku([] { QVERIFY(zapiszKlienta(QStringLiteral("Nowak")) > 0); });
        } else {
            // Clients and bookings given and deleted, then taken back from the archive, with
            // the mark lost meanwhile.
            QCOMPARE(noweZgloszenia(5, QStringLiteral("2031-05-05"), klient).size(), 5);
            const QString archiwum = env().path(QStringLiteral("Kopia_Kolvera.db"));
            QVERIFY(build(archiwum, BuildMode::Archive));
            QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE Data='2031-05-05'")));
            QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci WHERE ID=?"), {klient}));
            QVERIFY(QFile::remove(core::plikZnakowKluczy()));
            zapisy = zapisyZnaku([&] {
                const WynikOdzyskania w = odzyskaj(archiwum);
                QVERIFY2(w.ok, qPrintable(w.blad));
            });
            QVERIFY(core::znakKluczy(QStringLiteral("TS_Klienci"), litera()) > 0);
        }
        QVERIFY(core::znakKluczy(tabela, litera()) > znak);
        QCOMPARE(zapisy, 1);
    }

    // A new booking (one row and one for 5 persons) and a new client cost the engine as many
    // steps in an office of 20,000 keys of one length as in one of 200: the save finds its
    // keys through the index, it does not read every key. Where the previous save's rows stay,
    // the look-up begins above the last number given, whose key is taken.
    void zapisNieCzytaKazdegoKlucza_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<int>("ile");
        QTest::addColumn<bool>("zostaja"); // the rows of each save kept
        QTest::newRow("booking") << QStringLiteral("TS_Zgloszenia") << 1 << false;
        QTest::newRow("booking for 5") << QStringLiteral("TS_Zgloszenia") << 5 << false;
        QTest::newRow("client") << QStringLiteral("TS_Klienci") << 1 << false;
        QTest::newRow("booking, the previous save's rows kept")
            << QStringLiteral("TS_Zgloszenia") << 1 << true;
        QTest::newRow("client, the previous save's rows kept")
            << QStringLiteral("TS_Klienci") << 1 << true;
        QTest::newRow("booking, the mark cannot be written")
            << QStringLiteral("TS_Zgloszenia") << 1 << false;
    }
    void zapisNieCzytaKazdegoKlucza()
    {
        QFETCH(QString, tabela);
        QFETCH(int, ile);
        QFETCH(bool, zostaja);
        const bool zgloszenia = tabela == QLatin1String("TS_Zgloszenia");
        // Rows numbered od..do with keys of the letter, all of one length; the table name is
        // the test's own constant.
        const auto dodaj = [&](int od, int doN) {
            return sql(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT ? UNION ALL SELECT x+1 "
                                      "FROM n WHERE x<?) INSERT INTO %1 (ID, %2, IDUni) "
                                      "SELECT x, %3, x || ? FROM n")
                           .arg(tabela, zgloszenia ? QStringLiteral("IDP, Data")
                                                   : QStringLiteral("Nazwisko"),
                                zgloszenia ? QStringLiteral("1, '2030-01-01'")
                                           : QStringLiteral("'Klient'")),
                       {od, doN, litera()});
        };
        const auto zapisz = [&] {
            if (zgloszenia) {
                QCOMPARE(noweZgloszenia(ile, QStringLiteral("2031-05-05")).size(), ile);
            } else {
                int id = 0;
                QVERIFY(booking::zapiszKlienta(core::ConBaza(), polaKlienta(QStringLiteral("Nowy")),
                                               false, 1, 1, litera(), id)
                            .ok);
            }
        };
        // The steps of a save; unless they are kept, its rows are deleted after it, so that
        // each save finds the office as the one before found it.
        const auto kroki = [&] {
            qint64 wszystkie = 0;
            {
                core::KrokiSilnika licz(core::ConBaza(), 1,
                                        [&wszystkie](qint64 k) { wszystkie = k; });
                zapisz();
            }
            if (!zostaja)
                sql(zgloszenia ? QStringLiteral("DELETE FROM TS_Zgloszenia WHERE Data='2031-05-05'")
                               : QStringLiteral("DELETE FROM TS_Klienci WHERE Nazwisko='Nowy'"));
            return wszystkie;
        };
        // Where the program folder holds a folder by the mark's name, every write of the mark
        // fails: the numbers it would have written are kept in memory, and only the first save
        // of the run reads every key.
        if (QByteArray(QTest::currentDataTag()).endsWith("cannot be written")) {
            QFile::remove(core::plikZnakowKluczy());
            QVERIFY(QDir().mkpath(core::plikZnakowKluczy()));
        }
        QVERIFY(dodaj(100, 299));
        // The first save prepares what every later one finds ready.
        kroki();
        const qint64 male = kroki();
        QVERIFY(dodaj(10000, 29999));
        kroki();
        const qint64 duze = kroki();
        QVERIFY2(male > 0 && duze < male * 3 / 2,
                 qPrintable(QStringLiteral("%1 steps among 200 keys, %2 among 20,000")
                                .arg(male)
                                .arg(duze)));
    }
};

QTEST_MAIN(KluczeTest)
#include "tst_klucze.moc"
