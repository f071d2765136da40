#include "KluczeTestSupport.h"
#include "LicznikZapytan.h"
#include "OdmowaSerwera.h"
#include "PlikiTestSupport.h"
#include "UstawieniaTestSupport.h"

#include "booking/KlientZapis.h"
#include "booking/ZapisZgloszenia.h"
#include "core/KrokiSilnika.h"
#include "core/Liczniki.h"
#include "core/LicznikiWewnatrz.h"
#include "core/Lookups.h"
#include "core/SqlCipherDriver.h"
#include "dictionaries/OpisWiersza.h"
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

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QSet>
#include <QThread>

#include <atomic>
#include <functional>
#include <thread>

using namespace archivetest;
using namespace plikitest;
using namespace maintenance;
using namespace kluczetest;

namespace
{

// What the mark says after a file that came in changed the letter to `l`, whose keys the
// mark does not know (the bookings to `zgloszenia`, the clients to `klienci`): what to do for
// another office's data and for the office's own, never a plain "copy it from the old
// computer".
QString poZmianieLitery(const QString &l, const QString &zgloszenia, const QString &klienci)
{
    return QStringLiteral("Plik Kolvera.klucze (%1) nie zna żadnego klucza z literą %2, choć "
                          "baza danych ma już takie klucze (zgłoszenia do %3, klienci do "
                          "%4).\rTen plik pamięta najwyższe numery nadanych kluczy, także "
                          "kluczy zgłoszeń już usuniętych lub wysłanych w paczkach do innych "
                          "biur, żeby żaden klucz nie został nadany drugi raz.\rJeśli to dane "
                          "innego biura, wystarczy wpisać literę swojego biura w polu "
                          "„Identyfikator bazy”, jak wyżej. Jeśli to dane tego biura "
                          "przeniesione z innego komputera, przed zapisaniem pierwszego "
                          "nowego zgłoszenia zamknij program i skopiuj tu plik Kolvera.klucze "
                          "z folderu programu tamtego komputera - inaczej nowe zgłoszenia "
                          "mogą dostać klucze nadane tam wcześniej. Archiwum lub paczka z "
                          "takim kluczem nie zastąpi żadnego zgłoszenia: zostaną oba, a "
                          "zapisane tutaj dostanie nowy klucz i trafi na listę „Nowe klucze” "
                          "w oknie Ustawienia programu.")
        .arg(QDir::toNativeSeparators(core::plikZnakowKluczy()), l, zgloszenia, klienci);
}

enum class Przenumerowanie { Zabezpieczenie, Reindeksacja, ImportArchiwum };

// Another desk at work beside the test on the open server database: `praca` runs in a thread of
// its own, on a connection of its own named `nazwa`, inside one transaction. The thread is to
// be joined.
std::thread inneStanowisko(const QString &nazwa,
                           std::function<void(QSqlDatabase, core::Transaction &)> praca)
{
    return std::thread([nazwa, tekst = core::serverConnectionText(), praca] {
        {
            core::openOdbc(nazwa, tekst);
            QSqlDatabase db = QSqlDatabase::database(nazwa, false);
            core::Transaction tx(db);
            praca(db, tx);
        }
        core::closeConnection(nazwa);
    });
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

// The highest number the mark file beside the program itself holds for the letter and table,
// as another run would read it (not what this run keeps in memory).
qint64 znakWPliku(const QString &litera, const QString &table)
{
    QFile f(core::plikZnakowKluczy());
    qint64 n = 0;
    if (!f.open(QIODevice::ReadOnly))
        return n;
    while (!f.atEnd()) {
        const QList<QByteArray> czesci = f.readLine().trimmed().split(' ');
        if (czesci.size() == 3 && czesci.at(0) == litera.toUtf8() && czesci.at(1) == table.toUtf8())
            n = std::max(n, czesci.at(2).toLongLong());
    }
    return n;
}

// The mark beside the program made anew with `tresc` ("-": none).
bool zapiszZnak(const QString &tresc)
{
    QFile::remove(core::plikZnakowKluczy());
    if (tresc == QLatin1String("-"))
        return true;
    QFile f(core::plikZnakowKluczy());
    return f.open(QIODevice::WriteOnly) && f.write(tresc.toUtf8()) == tresc.toUtf8().size();
}

// The warnings QString::arg gives while it lives (a text with fewer places than values), passed
// on to the handler before it.
class OstrzezeniaArg
{
public:
    OstrzezeniaArg()
    {
        lista().clear();
        poprzedni() = qInstallMessageHandler(&zbierz);
    }
    ~OstrzezeniaArg() { qInstallMessageHandler(poprzedni()); }
    static QStringList &lista()
    {
        static QStringList l;
        return l;
    }

private:
    static QtMessageHandler &poprzedni()
    {
        static QtMessageHandler h = nullptr;
        return h;
    }
    static void zbierz(QtMsgType typ, const QMessageLogContext &kontekst, const QString &tekst)
    {
        if (tekst.contains(QLatin1String("QString::arg")))
            lista() << tekst;
        if (poprzedni())
            poprzedni()(typ, kontekst, tekst);
    }
};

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

    // A's archive as its file stands, and a fresh server database of the desk in S holding a
    // client of its own (`klient`: ID, surname, key); the archive's path, empty when something
    // failed.
    QString archiwumNaPustySerwer(const QVariantList &klient)
    {
        const QString archiwum = archiwumBiura();
        if (archiwum.isEmpty() ||
            !naSerwer(QStringLiteral("kolvera_klucze_s"), env().path(QStringLiteral("S"))))
            return QString();
        return put(core::ConBaza(), "TS_Klienci", {"ID", "Nazwisko", "IDUni"}, klient) ? archiwum
                                                                                       : QString();
    }

    // A fresh server database of the desk in `folder` with client Kowal (*klient) and three
    // bookings of his, and its archive; empty when something failed.
    QString archiwumSerwera(const QString &folder, int *klient)
    {
        const QString archiwum = env().path(QStringLiteral("starsze.db"));
        if (!naSerwer(QStringLiteral("kolvera_klucze_s"), folder) ||
            !sql(QStringLiteral("DELETE FROM TS_Zgloszenia")))
            return QString();
        *klient = zapiszKlienta(QStringLiteral("Kowal"));
        if (*klient <= 0 || noweZgloszenia(3, QStringLiteral("2031-05-05"), *klient).size() != 3)
            return QString();
        return build(archiwum, BuildMode::Archive) ? archiwum : QString();
    }

    // The list of renamed rows as a connection of its own reads it, what the main connection
    // has committed: "old>new" of each row.
    static QStringList listaZInnegoPolaczenia()
    {
        const QString nazwa = QStringLiteral("test_lista");
        QStringList out;
        {
            QSqlQuery q(TestEnvironment::drugieStanowisko(nazwa));
            if (q.exec(QStringLiteral("SELECT StaryKlucz, NowyKlucz FROM TS_NoweKlucze ORDER "
                                      "BY ID")))
                while (q.next())
                    out << q.value(0).toString() + u'>' + q.value(1).toString();
        }
        core::closeConnection(nazwa);
        return out;
    }

    // A's archive as A's file stands now; empty when it could not be made.
    QString archiwumBiura()
    {
        const QString a = env().path(QStringLiteral("biuro.db"));
        return build(a, BuildMode::Archive) ? a : QString();
    }

    // The desk whose program is in `dir` started on the server database `nazwa` as it stands.
    bool uruchomNaSerwerze(const QString &nazwa, const QString &dir)
    {
        return kluczetest::uruchomNaSerwerze(*fx, nazwa, dir);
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

    // The server's numbering of `tabela` taken past the mark beside the program, as other
    // desks' saves take it: the next number given here passes the mark, which this desk's saves
    // write ahead of their numbers.
    bool numeracjaZaZnakiem(const QString &tabela)
    {
        return sql(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'id'), GREATEST(?, 1, "
                                  "pg_sequence_last_value(pg_get_serial_sequence(?, 'id'))))"),
                   {tabela, core::znakKluczy(tabela, litera()), tabela});
    }

    // A's file lost: the file at `path` (an archive of it) taken as the main file.
    bool wezJakoPlikGlowny(const QString &path) { return kluczetest::wezJakoPlikGlowny(*fx, path); }

private Q_SLOTS:
    void init()
    {
        fx = poczatekPrzypadku();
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
    void cleanup() { koniecPrzypadku(fx); }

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
            // A fresh key or not, the row keeps its identity (ZrodloKlucza) with the rest.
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

    // Every row keeps the identity it was made with, read back from the row (office letter K,
    // on a file and on a server): a new client and new bookings get one each, no two alike and
    // none the database's identity, which a dump or a copy carries. An edit that puts a key of
    // this office in place of another office's, the renumbering of repeated keys and the
    // start's fill of missing keys give a new key and leave the identity as it was: a row's
    // own, or none for a row from before identities (an edit never gives an old row one, whose
    // copies elsewhere have none). An ordinary edit keeps the key and the identity.
    void znakKazdegoNadania_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<QString>("miejsce");
        for (const bool serwer : {false, true}) {
            const char *silnik = serwer ? "server" : "file";
            for (const char *miejsce :
                 {"new rows", "foreign key replaced", "foreign key of an old row replaced",
                  "ordinary edit", "missing keys filled at start"})
                QTest::addRow("%s, %s", silnik, miejsce) << serwer << QString::fromLatin1(miejsce);
        }
        // A server's rows are never renumbered.
        QTest::newRow("file, repeated keys renumbered") << false << "repeated keys renumbered";
    }
    void znakKazdegoNadania()
    {
        QFETCH(bool, serwer);
        QFETCH(QString, miejsce);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        if (serwer)
            QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_s"), env().path(QStringLiteral("S"))));
        else
            QVERIFY(openInstallation(env().path(QStringLiteral("K")), QStringLiteral("K")));
        QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET IDUni='K'")));
        QVERIFY(fx->wczytaj());
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia")));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci")));
        const int klient = zapiszKlienta(QStringLiteral("Kowal"));
        QVERIFY(klient > 0);
        const QVector<int> z = noweZgloszenia(2, QStringLiteral("2031-05-05"), klient);
        QCOMPARE(z.size(), 2);
        const QString tozsamosc =
            value(QStringLiteral("SELECT IdBazy FROM TS_Ustawienia")).toString();
        // The key and the mark of a row; the table name is the test's own constant.
        const auto wiersz = [](const QString &tabela, int id) {
            return QStringList{
                value(QStringLiteral("SELECT IDUni FROM %1 WHERE ID=?").arg(tabela), {id})
                    .toString(),
                value(QStringLiteral("SELECT ZrodloKlucza FROM %1 WHERE ID=?").arg(tabela), {id})
                    .toString()};
        };
        const QString tk = QStringLiteral("TS_Klienci");
        const QString tz = QStringLiteral("TS_Zgloszenia");
        const QStringList klientPrzed = wiersz(tk, klient);
        const QStringList przed = wiersz(tz, z.at(1));
        // The row whose key this place gives, and what it held before.
        const int id = z.at(1);
        core::BladBazy b;
        // The booking and the client edited as their windows save them.
        const auto popraw = [&] {
            booking::ZapisWierszy e;
            e.idZgloszenia = id;
            e.literaBazy = litera();
            e.kolumny = {{QStringLiteral("Uwagi"), QStringLiteral("poprawione")}};
            b = booking::zapiszZgloszenia(core::ConBaza(), e);
            if (b.ok)
                zapiszKlienta(QStringLiteral("Poprawiony"), klient, &b);
        };
        // Rows from before identities: none, whatever their keys become.
        const bool stare = miejsce == QLatin1String("foreign key of an old row replaced") ||
                           miejsce == QLatin1String("missing keys filled at start");
        if (miejsce.startsWith(QLatin1String("foreign key"))) {
            const QVariant zT = stare ? QVariant() : QVariant(przed.at(1));
            const QVariant zK = stare ? QVariant() : QVariant(klientPrzed.at(1));
            QVERIFY(sql(QStringLiteral("UPDATE TS_Zgloszenia SET IDUni='7B', ZrodloKlucza=? "
                                       "WHERE ID=?"),
                        {zT, id}));
            QVERIFY(sql(QStringLiteral("UPDATE TS_Klienci SET IDUni='7B', ZrodloKlucza=? "
                                       "WHERE ID=?"),
                        {zK, klient}));
            popraw();
        } else if (miejsce == QLatin1String("ordinary edit")) {
            popraw();
            QVERIFY2(b.ok, qPrintable(b.opis));
            QCOMPARE(wiersz(tz, id), przed);
            QCOMPARE(wiersz(tk, klient), klientPrzed);
        } else if (miejsce == QLatin1String("missing keys filled at start")) {
            QVERIFY(sql(QStringLiteral("UPDATE TS_Zgloszenia SET IDUni=NULL, ZrodloKlucza=NULL "
                                       "WHERE ID=?"),
                        {id}));
            QVERIFY(sql(QStringLiteral("UPDATE TS_Klienci SET IDUni=NULL, ZrodloKlucza=NULL "
                                       "WHERE ID=?"),
                        {klient}));
            core::UstawDomyslne();
        } else if (miejsce == QLatin1String("repeated keys renumbered")) {
            // The booking took the key of the other: two rows, one key.
            const QStringList pierwszy = wiersz(tz, z.at(0));
            QVERIFY(sql(QStringLiteral("UPDATE TS_Zgloszenia SET IDUni=? WHERE ID=?"),
                        {pierwszy.at(0), id}));
            QStringList zmiany;
            QString blad;
            QVERIFY2(core::nadajNoweKlucze(core::ConBaza(), tz, &zmiany, &blad), qPrintable(blad));
            QCOMPARE(zmiany.size(), 1);
            QCOMPARE(wiersz(tz, z.at(0)), pierwszy);
        }
        QVERIFY2(b.ok, qPrintable(b.opis));
        // Every row's key is this office's; every row made with an identity holds its own, one
        // no other row and no database identity holds.
        QSet<QString> znaki;
        int wierszy = 0;
        for (const auto &[t, ids] : {std::pair{tk, QVector<int>{klient}}, std::pair{tz, z}}) {
            for (const int i : ids) {
                const QStringList w = wiersz(t, i);
                QVERIFY2(numer(w.at(0), QStringLiteral("K")) > 0, qPrintable(w.at(0)));
                if (stare && ((t == tz && i == id) || t == tk)) {
                    QVERIFY2(w.at(1).isEmpty(), qPrintable(t + QLatin1Char(' ') + w.join(u' ')));
                    continue;
                }
                QVERIFY2(!w.at(1).isEmpty() && w.at(1) != tozsamosc,
                         qPrintable(t + QLatin1Char(' ') + w.join(u' ')));
                znaki.insert(w.at(1));
                ++wierszy;
            }
        }
        QCOMPARE(znaki.size(), wierszy);
        // A key given again by this place: a new key, the identity as it was.
        if (miejsce != QLatin1String("new rows") && miejsce != QLatin1String("ordinary edit")) {
            const QStringList po = wiersz(tz, id);
            QVERIFY2(po.at(0) != przed.at(0), qPrintable(po.join(u' ')));
            QCOMPARE(po.at(1), stare ? QString() : przed.at(1));
        }
        if (miejsce.startsWith(QLatin1String("foreign key")) ||
            miejsce == QLatin1String("missing keys filled at start")) {
            const QStringList po = wiersz(tk, klient);
            QVERIFY2(po.at(0) != klientPrzed.at(0), qPrintable(po.join(u' ')));
            QCOMPARE(po.at(1), stare ? QString() : klientPrzed.at(1));
        }
        if (serwer)
            core::closeConnection(core::kConBaza);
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
        int klient = 0;
        const QString archiwum = archiwumSerwera(folder, &klient);
        QVERIFY(!archiwum.isEmpty());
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

    // A fresh server database, with the office's mark copied beside the program from its old
    // computer: the first new client and booking take numbers above the mark, and the office's
    // archive restored afterwards brings every client and booking of its history.
    // On a server, keys of the letter put in above the numbering by other means (rows changed
    // outside the program): the number the server gives next is checked through the index with
    // the number itself, and a save never gives a key a row already holds, for one row and for
    // several.
    void serwerKluczZajetyPominiety_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<int>("ile");
        QTest::newRow("booking") << QStringLiteral("TS_Zgloszenia") << 1;
        QTest::newRow("booking for 5") << QStringLiteral("TS_Zgloszenia") << 5;
        QTest::newRow("client") << QStringLiteral("TS_Klienci") << 1;
    }
    void serwerKluczZajetyPominiety()
    {
        QFETCH(QString, tabela);
        QFETCH(int, ile);
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_z"), env().path(QStringLiteral("Z"))));
        const bool zgloszenia = tabela == QLatin1String("TS_Zgloszenia");
        int klient = 0;
        QVERIFY(booking::zapiszKlienta(core::ConBaza(), polaKlienta(QStringLiteral("Pierwszy")),
                                       false, 1, 1, litera(), klient)
                    .ok);
        const QVector<int> pierwsze = noweZgloszenia(1, QStringLiteral("2031-05-05"), klient);
        QCOMPARE(pierwsze.size(), 1);
        const qint64 n = zgloszenia ? pierwsze.first() : klient;
        // The next numbers' keys taken by rows put in under IDs far above, which leave the
        // server's numbering where it stands.
        const QString kluczWiersza = QStringLiteral("SELECT IDUni FROM %1 WHERE ID=?").arg(tabela);
        QStringList wziete;
        for (int i = 1; i <= ile + 1; ++i) {
            wziete << QString::number(n + i) + litera();
            QVERIFY(sql(QStringLiteral("INSERT INTO %1 (ID, IDUni) VALUES (?, ?)").arg(tabela),
                        {900000 + i, wziete.last()}));
        }
        QVector<int> ids;
        if (zgloszenia) {
            ids = noweZgloszenia(ile, QStringLiteral("2031-05-06"), klient);
        } else {
            int id = 0;
            QVERIFY(booking::zapiszKlienta(core::ConBaza(), polaKlienta(QStringLiteral("Nowy")),
                                           false, 1, 1, litera(), id)
                        .ok);
            ids << id;
        }
        QCOMPARE(ids.size(), ile);
        for (const int id : ids) {
            const QString klucz = value(kluczWiersza, {id}).toString();
            QVERIFY2(!wziete.contains(klucz), qPrintable(klucz));
            QCOMPARE(
                value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDUni=?").arg(tabela), {klucz})
                    .toInt(),
                1);
        }
    }

    // The keys a renaming takes at once on a server (its run of numbers in one statement)
    // skip every number whose key a row put in above the numbering holds: the first, the next,
    // one inside the run and the last.
    void serwerKluczeNaRazPomijajaZajete()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_r"), env().path(QStringLiteral("R"))));
        int klient = 0;
        QVERIFY(booking::zapiszKlienta(core::ConBaza(), polaKlienta(QStringLiteral("Pierwszy")),
                                       false, 1, 1, litera(), klient)
                    .ok);
        constexpr int kIle = 3000;
        QStringList wziete;
        for (const int i : {1, 2, 40, kIle}) {
            wziete << QString::number(klient + i) + litera();
            QVERIFY(sql(QStringLiteral("INSERT INTO TS_Klienci (ID, IDUni) VALUES (?, ?)"),
                        {900000 + i, wziete.last()}));
        }
        // As a restore and a merge take them: inside their transaction.
        core::Transaction tx(core::ConBaza());
        QString blad;
        const QStringList klucze = core::kluczeZamiastObcych(
            core::ConBaza(), QStringLiteral("TS_Klienci"), litera(), QList<qint64>(kIle, klient),
            &blad);
        QVERIFY2(klucze.size() == kIle, qPrintable(blad));
        QVERIFY(tx.commit());
        QCOMPARE(QSet<QString>(klucze.cbegin(), klucze.cend()).size(), kIle);
        for (const QString &k : std::as_const(wziete))
            QVERIFY2(!klucze.contains(k), qPrintable(k));
        for (const QString &k : klucze)
            QVERIFY2(k.endsWith(litera()) && k.chopped(litera().size()).toLongLong() > klient,
                     qPrintable(k));
    }

    // The server's numbering set back under a running desk (its database replaced by an older
    // copy that lacks this desk's last rows): the desk's next key still stands above its mark,
    // never one it gave before, for a client and for a booking.
    void serwerNumeracjaCofnieta_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<bool>("podZnak"); // set back below the last key, else to the first row
        QTest::newRow("booking") << QStringLiteral("TS_Zgloszenia") << false;
        QTest::newRow("client") << QStringLiteral("TS_Klienci") << false;
        // The next number the server gives is the last key the desk gave, whose row is gone.
        QTest::newRow("booking, to one below the last key")
            << QStringLiteral("TS_Zgloszenia") << true;
        QTest::newRow("client, to one below the last key") << QStringLiteral("TS_Klienci") << true;
    }
    void serwerNumeracjaCofnieta()
    {
        QFETCH(QString, tabela);
        QFETCH(bool, podZnak);
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_cofnieta"),
                         env().path(QStringLiteral("Cofnieta"))));
        const bool zgloszenia = tabela == QLatin1String("TS_Zgloszenia");
        int klient = 0;
        const auto nowyWiersz = [&]() -> int {
            if (zgloszenia) {
                const QVector<int> ids = noweZgloszenia(1, QStringLiteral("2031-05-05"), klient);
                return ids.size() == 1 ? ids.first() : 0;
            }
            int id = 0;
            const core::BladBazy b = booking::zapiszKlienta(
                core::ConBaza(), polaKlienta(QStringLiteral("Nowy")), false, 1, 1, litera(), id);
            return b.ok ? id : 0;
        };
        QVERIFY(booking::zapiszKlienta(core::ConBaza(), polaKlienta(QStringLiteral("Pierwszy")),
                                       false, 1, 1, litera(), klient)
                    .ok);
        const int pierwszy = nowyWiersz();
        QVERIFY(pierwszy > 0);
        for (int i = 0; i < 3; ++i)
            QVERIFY(nowyWiersz() > 0);
        const QString kluczWiersza = QStringLiteral("SELECT IDUni FROM %1 WHERE ID=?").arg(tabela);
        const qint64 znak = core::znakKluczy(tabela, litera());
        QVERIFY(znak >= pierwszy + 3);
        qint64 ostatni = 0;
        for (const QString &k : kluczeTabeli(tabela))
            ostatni = std::max(ostatni, numer(k, litera()));
        QVERIFY(ostatni >= pierwszy + 3 && ostatni <= znak);
        // The older copy: the rows after the first gone, the numbering where it stood then.
        QVERIFY(sql(QStringLiteral("DELETE FROM %1 WHERE ID > ?").arg(tabela), {pierwszy}));
        QVERIFY(sql(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'id'), ?)"),
                    {tabela, podZnak ? ostatni - 1 : pierwszy}));
        const int id = nowyWiersz();
        QVERIFY(id > 0);
        const QString klucz = value(kluczWiersza, {id}).toString();
        QVERIFY2(numer(klucz, litera()) > znak, qPrintable(klucz));
    }

    void serwerNowyObokZnaku()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        const QString folder = env().path(QStringLiteral("S"));
        QVERIFY(QDir().mkpath(folder));
        {
            QFile f(QDir(folder).filePath(QStringLiteral("Kolvera.klucze")));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Text));
            f.write("A TS_Zgloszenia 30000\nA TS_Klienci 4000\n");
        }
        const QString archiwum = archiwumBiura();
        QVERIFY(!archiwum.isEmpty());
        QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_s"), folder));
        int klient = 0;
        core::BladBazy b = booking::zapiszKlienta(
            core::ConBaza(), polaKlienta(QStringLiteral("Nowy")), false, 1, 1, litera(), klient);
        QVERIFY2(b.ok, qPrintable(b.opis));
        const QString kluczKlienta =
            value(QStringLiteral("SELECT IDUni FROM TS_Klienci WHERE ID=?"), {klient}).toString();
        QVERIFY2(numer(kluczKlienta, QStringLiteral("A")) > 4000, qPrintable(kluczKlienta));
        const QVector<int> nowe = noweZgloszenia(2, QStringLiteral("2031-05-05"), klient);
        QCOMPARE(nowe.size(), 2);
        for (const int id : nowe)
            QVERIFY2(numer(kluczZgloszenia(id), QStringLiteral("A")) > 30000,
                     qPrintable(kluczZgloszenia(id)));

        const WynikOdzyskania w = odzyskaj(archiwum);
        QVERIFY2(w.ok, qPrintable(w.blad));
        const QSet<QString> klienci = kluczeTabeli(QStringLiteral("TS_Klienci"));
        for (const char *k : {"1A", "2A", "3B", "4A"})
            QVERIFY2(klienci.contains(QLatin1String(k)), k);
        const QSet<QString> zArchiwum = kluczePliku(archiwum);
        QVERIFY2(kluczeBazy().contains(zArchiwum),
                 qPrintable(QStringList((zArchiwum - kluczeBazy()).values()).join(' ')));
        QCOMPARE(kluczeBazy().size(), zArchiwum.size() + 2);
        QCOMPARE(powtorzone(QStringLiteral("TS_Zgloszenia")), QStringList());
        QCOMPARE(powtorzone(QStringLiteral("TS_Klienci")), QStringList());
    }

    // A restore into a fresh server database killed midway (the connection cut): the desk goes
    // on with new clients and bookings, and the restore run again brings every row of the
    // archive; no number the rolled-back rows took is a key given twice.
    void odzyskanieZabiteNaSerwerze()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        const QString archiwum = archiwumBiura();
        QVERIFY(!archiwum.isEmpty());
        const QString folder = env().path(QStringLiteral("S"));
        QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_s"), folder));
        // A new computer: no mark; the archive's keys are all the server learns of.
        QFile::remove(core::plikZnakowKluczy());
        const QVariant pid = value(QStringLiteral("SELECT pg_backend_pid()"));
        QSqlDatabase admin = TestEnvironment::drugieStanowisko(QStringLiteral("test_admin"));
        QVERIFY(admin.isOpen());
        int wierszy = 0;
        QVERIFY(!odzyskaj(archiwum, [&](const QVariant &) {
                     // The desk's program killed in the middle of the bookings.
                     if (++wierszy == 8) {
                         QSqlQuery q(admin);
                         q.prepare(QStringLiteral("SELECT pg_terminate_backend(?)"));
                         q.addBindValue(pid);
                         q.exec();
                     }
                 }).ok);
        admin = QSqlDatabase();
        core::closeConnection(QStringLiteral("test_admin"));
        QVERIFY(wierszy >= 8);
        QVERIFY(uruchomNaSerwerze(QStringLiteral("kolvera_klucze_s"), folder));
        QCOMPARE(kluczeBazy(), QSet<QString>());
        QVERIFY(put(core::ConBaza(), "TS_Klienci", {"Nazwisko", "IDUni"}, {"Obcy", "1B"}));
        const int klient =
            value(QStringLiteral("SELECT ID FROM TS_Klienci WHERE IDUni='1B'")).toInt();
        QVERIFY(zapiszKlienta(QStringLiteral("Nowy")) > 0);
        QCOMPARE(noweZgloszenia(3, QStringLiteral("2031-05-05"), klient).size(), 3);
        const QSet<QString> nowe = kluczeBazy();

        const WynikOdzyskania w = odzyskaj(archiwum);
        QVERIFY2(w.ok, qPrintable(w.blad));
        const QSet<QString> zArchiwum = kluczePliku(archiwum);
        QVERIFY2(!nowe.intersects(zArchiwum),
                 qPrintable(QStringList((nowe & zArchiwum).values()).join(' ')));
        QCOMPARE(kluczeBazy(), zArchiwum + nowe);
        QCOMPARE(powtorzone(QStringLiteral("TS_Zgloszenia")), QStringList());
        QCOMPARE(powtorzone(QStringLiteral("TS_Klienci")), QStringList());
        // And once more: the rows it brought are told from the desk's by what the database
        // records; none comes twice and no key moves.
        const QSet<QString> klienci = kluczeTabeli(QStringLiteral("TS_Klienci"));
        const WynikOdzyskania w2 = odzyskaj(archiwum);
        QVERIFY2(w2.ok, qPrintable(w2.blad));
        QCOMPARE(w2.przekluczone, QStringList());
        QCOMPARE(kluczeBazy(), zArchiwum + nowe);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia")).toInt(),
                 int((zArchiwum + nowe).size()));
        QCOMPARE(kluczeTabeli(QStringLiteral("TS_Klienci")), klienci);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TS_Klienci")).toInt(),
                 int(klienci.size()));
    }

    // A restore of about 200 bookings into a server while two other desks work: one saves new
    // bookings, the other edits another office's (each edit gives a key of this office), every
    // few rows the restore writes. No key is held twice, every booking of the archive comes in,
    // and no desk's key is one of the archive's.
    void odzyskanieWTrakcieZapisow()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        QCOMPARE(noweZgloszenia(188, QStringLiteral("2031-05-05")).size(), 188);
        const QString archiwum = archiwumBiura();
        QVERIFY(!archiwum.isEmpty());
        const QSet<QString> zArchiwum = kluczePliku(archiwum);
        QVERIFY(zArchiwum.size() > 188);
        QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_s"), env().path(QStringLiteral("S"))));
        QFile::remove(core::plikZnakowKluczy());
        // The other office's client and bookings, which the desks work with; none of them is a
        // row the restore holds.
        QVERIFY(
            put(core::ConBaza(), "TS_Klienci", {"ID", "Nazwisko", "IDUni"}, {500, "Obcy", "1B"}));
        for (int i = 1; i <= 30; ++i)
            QVERIFY(put(core::ConBaza(), "TS_Zgloszenia", {"IDP", "Data", "Ilosc", "IDUni"},
                        {500, "2031-05-06", 1, QStringLiteral("%1B").arg(i)}));
        QSqlDatabase d2 = TestEnvironment::drugieStanowisko(QStringLiteral("test_biurko2"));
        QSqlDatabase d3 = TestEnvironment::drugieStanowisko(QStringLiteral("test_biurko3"));
        QVERIFY(d2.isOpen() && d3.isOpen());
        int wiersz = 0;
        int obcy = 0;
        QStringList bledy;
        const WynikOdzyskania w = odzyskaj(archiwum, [&](const QVariant &) {
            if (++wiersz % 6 != 0)
                return;
            booking::ZapisWierszy z;
            z.idKlienta = 500;
            z.liczba = 1;
            z.kolumny = {{QStringLiteral("Data"), QStringLiteral("2031-05-07")},
                         {QStringLiteral("Ilosc"), 1}};
            z.literaBazy = QStringLiteral("A");
            z.dzis = QStringLiteral("2031-05-04");
            core::BladBazy b = booking::zapiszZgloszenia(d2, z);
            if (!b.ok)
                bledy << b.opis;
            if (obcy >= 30)
                return;
            booking::ZapisWierszy e;
            e.idZgloszenia = value(QStringLiteral("SELECT ID FROM TS_Zgloszenia WHERE "
                                                  "IDUni=?"),
                                   {QStringLiteral("%1B").arg(++obcy)})
                                 .toInt();
            e.literaBazy = QStringLiteral("A");
            e.kolumny = {{QStringLiteral("Ilosc"), 2}};
            b = booking::zapiszZgloszenia(d3, e);
            if (!b.ok)
                bledy << b.opis;
        });
        QVERIFY2(w.ok, qPrintable(w.blad));
        d2 = QSqlDatabase();
        d3 = QSqlDatabase();
        core::closeConnection(QStringLiteral("test_biurko2"));
        core::closeConnection(QStringLiteral("test_biurko3"));
        QCOMPARE(bledy, QStringList());
        QVERIFY(obcy > 20);
        QCOMPARE(powtorzone(QStringLiteral("TS_Zgloszenia")), QStringList());
        const QSet<QString> teraz = kluczeBazy();
        QVERIFY2(teraz.contains(zArchiwum),
                 qPrintable(QStringList((zArchiwum - teraz).values()).join(' ')));
        const QSet<QString> biurek =
            kluczeBazy(QStringLiteral("Data IN ('2031-05-06', '2031-05-07')"));
        QVERIFY(biurek.size() > 50);
        QVERIFY2(!biurek.intersects(zArchiwum),
                 qPrintable(QStringList((biurek & zArchiwum).values()).join(' ')));
    }

    // A desk saves a new booking for a client the restore holds (the archive has him) while the
    // restore writes into the server: the desk waits for the restore's commit and then saves;
    // neither is ended as a deadlock, since the restore takes no lock of a table after its
    // first row.
    void odzyskanieBezZakleszczenia()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        const QString archiwum = archiwumNaPustySerwer({1, "Kowalski", "1A"});
        QVERIFY(!archiwum.isEmpty());
        std::thread biurko;
        core::BladBazy zapis;
        QVector<int> zapisane;
        const WynikOdzyskania w = odzyskaj(archiwum, [&](const QVariant &) {
            if (biurko.joinable())
                return;
            biurko = inneStanowisko(
                QStringLiteral("test_biurko"), [&](QSqlDatabase db, core::Transaction &tx) {
                    tx.rollback();
                    booking::ZapisWierszy z;
                    z.idKlienta = 1;
                    z.liczba = 1;
                    z.kolumny = {{QStringLiteral("Data"), QStringLiteral("2031-05-08")},
                                 {QStringLiteral("Ilosc"), 1}};
                    z.literaBazy = QStringLiteral("A");
                    z.dzis = QStringLiteral("2031-05-04");
                    zapis = booking::zapiszZgloszenia(db, z, &zapisane);
                });
            // Until the desk waits for the client the restore holds.
            QSqlQuery q(core::ConBaza());
            for (int i = 0; i < 250; ++i) {
                q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted"));
                if (q.next() && q.value(0).toInt() > 0)
                    break;
                q.finish();
                QThread::msleep(20);
            }
        });
        if (biurko.joinable())
            biurko.join();
        QVERIFY2(w.ok, qPrintable(w.blad));
        QVERIFY2(zapis.ok, qPrintable(zapis.numer + QLatin1Char(' ') + zapis.opis));
        QCOMPARE(zapisane.size(), 1);
        QCOMPARE(powtorzone(QStringLiteral("TS_Zgloszenia")), QStringList());
    }

    // A desk has taken the number of a new booking and not committed yet when a restore into
    // the server lifts the numbering: the lift holds the table, so it waits for the desk's
    // commit and the restore then finds the desk's key among those the database holds; no key
    // is written twice.
    void podniesienieTrzymaTabele()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        const QString archiwum = archiwumNaPustySerwer({500, "Obcy", "1B"});
        QVERIFY(!archiwum.isEmpty());
        QFile::remove(core::plikZnakowKluczy());
        std::atomic<qint64> numer{0};
        std::atomic<bool> zapisany{false};
        QSemaphore wziety;
        std::thread biurko = inneStanowisko(
            QStringLiteral("test_biurko"), [&](QSqlDatabase db, core::Transaction &tx) {
                QString blad;
                numer = core::nadajNumeryKluczy(db, QStringLiteral("TS_Zgloszenia"),
                                                QStringLiteral("A"), 1, &blad);
                wziety.release();
                // The desk still at its save when the restore starts.
                QThread::msleep(800);
                const int id = core::dodajWierszZKluczem(
                    db, QStringLiteral("TS_Zgloszenia"),
                    {QStringLiteral("IDP"), QStringLiteral("Data"), QStringLiteral("Uwagi")},
                    {500, QStringLiteral("2031-05-05"), QStringLiteral("biurko")},
                    QStringLiteral("A"), &blad, numer);
                zapisany = id > 0 && tx.commit();
            });
        wziety.acquire();
        const WynikOdzyskania w = odzyskaj(archiwum);
        biurko.join();
        QVERIFY2(w.ok, qPrintable(w.blad));
        QVERIFY(numer > 0);
        QVERIFY(zapisany);
        QCOMPARE(powtorzone(QStringLiteral("TS_Zgloszenia")), QStringList());
        // The desk's key, given before the lift, may be one of the archive's: the archive's
        // row comes in under it and the desk's booking, kept, takes a new one.
        const QString kluczBiurka = QString::number(numer) + QLatin1Char('A');
        const QSet<QString> wArchiwum = kluczePliku(archiwum);
        const QSet<QString> biurka = kluczeBazy(QStringLiteral("Uwagi='biurko'"));
        QCOMPARE(biurka.size(), 1);
        if (wArchiwum.contains(kluczBiurka)) {
            QVERIFY2(!wArchiwum.contains(*biurka.cbegin()), qPrintable(*biurka.cbegin()));
            QCOMPARE(w.przekluczone.size(), 1);
        } else {
            QCOMPARE(biurka, QSet<QString>{kluczBiurka});
        }
        QVERIFY(kluczeBazy(QStringLiteral("Uwagi IS NULL OR Uwagi<>'biurko'")).contains(wArchiwum));
    }

    // A desk's new booking and another desk's write wait for each other on the server (the
    // other desk holds the client and then wants the day's counter the booking holds): the
    // server ends the booking's save as a deadlock. The operator reads the program's busy
    // words, and nothing of the booking is written.
    //
    // The server ends the wait of the desk that finds the deadlock, and a desk looks for one
    // once, a second after it began to wait: the other desk asks for the counter before the
    // booking waits for the client, and never looks itself. So the booking is the one refused
    // whatever the machine's pace; it holds the counter (as its save takes it, a few statements
    // earlier) until the other desk waits for it, and only then goes on to the client.
    void zakleszczenieSlowamiZajetosci()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_s"), env().path(QStringLiteral("S"))));
        QVERIFY(
            put(core::ConBaza(), "TS_Klienci", {"ID", "Nazwisko", "IDUni"}, {500, "Obcy", "1B"}));
        const QString dzien = QStringLiteral("2031-05-09");
        const QString obserwator = QStringLiteral("test_obserwator");
        QVERIFY(core::openOdbc(obserwator, core::serverConnectionText()));
        QSemaphore trzyma, licznikTrzymany;
        std::atomic<int> pidDrugiego{0};
        std::atomic<bool> drugiGotowy{false};
        std::atomic<bool> drugiZapisal{false};
        std::thread drugi = inneStanowisko(
            QStringLiteral("test_drugi"), [&](QSqlDatabase db, core::Transaction &tx) {
                QSqlQuery q(db);
                drugiGotowy = q.exec(QStringLiteral("SET LOCAL deadlock_timeout = '10min'")) &&
                              q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next();
                if (drugiGotowy)
                    pidDrugiego = q.value(0).toInt();
                q.finish();
                drugiGotowy = drugiGotowy &&
                              q.exec(QStringLiteral("UPDATE TS_Klienci SET Uwagi='drugi' WHERE "
                                                    "ID=500"));
                trzyma.release();
                licznikTrzymany.acquire();
                QSqlError e;
                drugiZapisal =
                    core::lockCounter(db, QStringLiteral("LpZ"), dzien, &e) && tx.commit();
            });
        trzyma.acquire();
        bool drugiCzekal = false;
        booking::ustawChwilePoSlownikach([&] {
            QSqlError e;
            if (!core::lockCounter(core::ConBaza(), QStringLiteral("LpZ"), dzien, &e))
                qWarning("counter: %s", qPrintable(e.text()));
            licznikTrzymany.release();
            // Asked outside any transaction: within one, the view of the others stays as read.
            QSqlQuery q(QSqlDatabase::database(obserwator, false));
            const QDeadlineTimer termin(60000);
            while (!drugiCzekal && !termin.hasExpired()) {
                drugiCzekal = q.prepare(QStringLiteral(
                                  "SELECT COUNT(*) FROM pg_stat_activity WHERE pid=? AND "
                                  "wait_event_type='Lock'")) &&
                              (q.addBindValue(pidDrugiego.load()), q.exec()) && q.next() &&
                              q.value(0).toInt() > 0;
                q.finish();
                if (!drugiCzekal)
                    QThread::msleep(5);
            }
        });
        core::BladBazy b;
        const QVector<int> ids = noweZgloszenia(1, dzien, 500, &b);
        booking::ustawChwilePoSlownikach({});
        licznikTrzymany.release();
        drugi.join();
        core::closeConnection(obserwator);
        QVERIFY(drugiGotowy);
        QVERIFY2(drugiCzekal, "the other desk did not come to wait for the day's counter");
        QVERIFY(ids.isEmpty());
        QVERIFY2(!b.ok && core::tekstBledu(b) == core::tekstZajetejBazy(),
                 qPrintable(b.numer + QLatin1Char(' ') + b.opis));
        QVERIFY(drugiZapisal);
        QCOMPARE(kluczeBazy(QStringLiteral("Data='2031-05-09'")), QSet<QString>());
    }

    // A restore or a package merge into the server refused by the server while another desk
    // holds a booking it holds too: ended as a deadlock (the desk then asks for a client it
    // holds) or given up at the lock timeout. The window says that it failed and then the
    // program's words for a busy database as they stand, never the server's, nor as the
    // description of an error; the database stays as it was.
    void odzyskanieOdrzuconeSlowamiZajetosci_data()
    {
        QTest::addColumn<OdmowaSerwera>("jak");
        QTest::addColumn<bool>("paczka");
        QTest::newRow("restore, deadlock") << OdmowaSerwera::Zakleszczenie << false;
        QTest::newRow("restore, lock timeout") << OdmowaSerwera::CzasBlokady << false;
        QTest::newRow("package, deadlock") << OdmowaSerwera::Zakleszczenie << true;
        QTest::newRow("package, lock timeout") << OdmowaSerwera::CzasBlokady << true;
    }
    void odzyskanieOdrzuconeSlowamiZajetosci()
    {
        QFETCH(OdmowaSerwera, jak);
        QFETCH(bool, paczka);
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        const QString plik = env().path(QStringLiteral("biuro.db"));
        QVERIFY(build(plik, paczka ? BuildMode::Package : BuildMode::Archive));
        QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_s"), env().path(QStringLiteral("S"))));
        // The office's rows on the server already: the restore or the merge holds each of them by
        // its key.
        const QString pierwsze = przyjmij(plik, paczka);
        QVERIFY2(pierwsze.isEmpty(), qPrintable(pierwsze));
        const Stan klienci = stanTabeli(core::ConBaza(), QStringLiteral("TS_Klienci"));
        const Stan zgloszenia = stanTabeli(core::ConBaza(), QStringLiteral("TS_Zgloszenia"));
        UstawieniaForm &f = fx->otworz();
        fx->host().messages.clear();
        OdmowaNaSerwerze stanowisko(
            core::ConBaza(), jak,
            {QStringLiteral("SELECT ID FROM TS_Zgloszenia WHERE IDUni=? FOR UPDATE"),
             {QStringLiteral("12A")}},
            {QStringLiteral("SELECT ID FROM TS_Klienci WHERE IDUni=? FOR UPDATE"),
             {QStringLiteral("1A")}});
        QVERIFY(stanowisko.trzyma());
        fx->host().fileAnswers.enqueue(plik);
        if (!paczka)
            fx->host().answerYes();
        QTest::mouseClick(paczka ? f.XPButton9 : f.XPButton3, Qt::LeftButton);
        const QString bledy = stanowisko.zakoncz();
        QVERIFY2(bledy.isEmpty(), qPrintable(bledy));
        const QString nieUdane =
            paczka ? QStringLiteral("Wczytanie paczki danych nie powiodło się - baza danych "
                                    "pozostała bez zmian.")
                   : QStringLiteral("Odzyskanie archiwum nie powiodło się - baza danych "
                                    "pozostała bez zmian.");
        QCOMPARE(fx->host().messageTexts().last(), nieUdane + QChar(13) + core::tekstZajetejBazy());
        for (const QString &t : fx->host().messageTexts())
            for (const char *serwera : {"ERROR", "deadlock", "lock timeout", "DETAIL"})
                QVERIFY2(!t.contains(QLatin1String(serwera), Qt::CaseInsensitive), qPrintable(t));
        for (const auto &[tabela, przed] :
             {std::pair{QStringLiteral("TS_Klienci"), klienci},
              std::pair{QStringLiteral("TS_Zgloszenia"), zgloszenia}}) {
            const Stan po = stanTabeli(core::ConBaza(), tabela);
            QCOMPARE(po.tag, przed.tag);
            QCOMPARE(po.tresc, przed.tresc);
        }
    }

    // "Odzyskaj archiwum" into a server database with no client and no booking (rebuilt): the
    // closing message says that the numbering stands above the keys this desk knows and that
    // every other desk must be started once before the first new booking. Into a server
    // database in use it closes as before.
    void komunikatPoOdbudowieSerwera_data()
    {
        QTest::addColumn<bool>("pusta");
        QTest::newRow("empty server database") << true;
        QTest::newRow("server database in use") << false;
    }
    void komunikatPoOdbudowieSerwera()
    {
        QFETCH(bool, pusta);
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        const QString archiwum = archiwumBiura();
        QVERIFY(!archiwum.isEmpty());
        QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_s"), env().path(QStringLiteral("S"))));
        if (!pusta)
            QVERIFY(zapiszKlienta(QStringLiteral("Nowy")) > 0);
        UstawieniaForm &f = fx->otworz();
        fx->host().fileAnswers.enqueue(archiwum);
        fx->host().answerYes();
        QTest::mouseClick(f.XPButton3, Qt::LeftButton);
        // The closing message; the desk without a mark hears of that after it.
        const QStringList teksty = fx->host().messageTexts();
        const auto zamkniecie = std::find_if(teksty.cbegin(), teksty.cend(), [](const QString &t) {
            return t.startsWith(QStringLiteral("Import danych zakończony."));
        });
        QVERIFY2(zamkniecie != teksty.cend(), qPrintable(teksty.join('\n')));
        const QString koniec = *zamkniecie;
        if (!pusta) {
            // The desk's client took, without the mark, the key of the archive's first client:
            // both are kept, and the message tells of them instead of the rebuild; the list
            // window after it names them.
            QCOMPARE(koniec.section(QChar(13), 0, 0), QStringLiteral("Import danych zakończony."));
            QVERIFY2(!koniec.contains(QStringLiteral("odtworzona z archiwum")), qPrintable(koniec));
            QVERIFY2(koniec.contains(zapowiedzListy(1)), qPrintable(koniec));
            QCOMPARE(fx->host().lists.size(), 1);
            const QString linie = fx->host().lists.first().lines.join(u'\n');
            QVERIFY2(linie.contains(QStringLiteral("Klient Nowy (Kraków): klucz 1A zmieniony na ")),
                     qPrintable(linie));
            return;
        }
        QCOMPARE(koniec,
                 QStringLiteral("Import danych zakończony.\rBaza danych na serwerze została "
                                "odtworzona z archiwum: numeracja nowych zgłoszeń i klientów "
                                "stoi teraz powyżej kluczy, które zna to stanowisko. Każde inne "
                                "stanowisko podniesie ją do swoich kluczy przy uruchomieniu "
                                "programu - przed zapisaniem pierwszego nowego zgłoszenia "
                                "uruchom raz program na każdym stanowisku."));
        QCOMPARE(fx->host().messages.at(zamkniecie - teksty.cbegin()).icon, 48);
    }

    // The server's own backup (its tables as they were at night) put back after a desk saved
    // client 4A: the desk, started once, gives the next new client a key above 4A, and an
    // archive made before the backup was put back brings 4A "Fila" with the rest.
    void zrzutSerweraOdtworzony()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        const QString baza = QStringLiteral("kolvera_klucze_s");
        const QString folder = env().path(QStringLiteral("S"));
        QVERIFY(naSerwer(baza, folder));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia")));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci")));
        for (int i = 1; i <= 3; ++i)
            QVERIFY(zapiszKlienta(QStringLiteral("K%1").arg(i)) > 0);
        // The night's dump: the tables and the numbering as they stand.
        QVERIFY(sql(QStringLiteral("CREATE TABLE zrzut_klienci AS SELECT * FROM TS_Klienci")));
        const qint64 numeracja =
            value(QStringLiteral("SELECT last_value FROM ts_klienci_id_seq")).toLongLong();
        const int fila = zapiszKlienta(QStringLiteral("Fila"));
        QVERIFY(fila > 0);
        const QString kluczFili =
            value(QStringLiteral("SELECT IDUni FROM TS_Klienci WHERE ID=?"), {fila}).toString();
        const QString archiwum = env().path(QStringLiteral("przed.db"));
        QVERIFY(build(archiwum, BuildMode::Archive));
        // The dump restored as the server's tools restore it: the rows and the numbering.
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci")));
        QVERIFY(sql(QStringLiteral("INSERT INTO TS_Klienci SELECT * FROM zrzut_klienci")));
        QVERIFY(sql(QStringLiteral("SELECT setval('ts_klienci_id_seq', ?)"), {numeracja}));

        QVERIFY(uruchomNaSerwerze(baza, folder));
        int nowy = 0;
        const core::BladBazy b = booking::zapiszKlienta(
            core::ConBaza(), polaKlienta(QStringLiteral("Nowy")), false, 1, 1, litera(), nowy);
        QVERIFY2(b.ok, qPrintable(b.opis));
        const QString klucz =
            value(QStringLiteral("SELECT IDUni FROM TS_Klienci WHERE ID=?"), {nowy}).toString();
        QVERIFY2(numer(klucz, litera()) > numer(kluczFili, litera()),
                 qPrintable(klucz + QStringLiteral(" after ") + kluczFili));
        const WynikOdzyskania w = odzyskaj(archiwum);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(value(QStringLiteral("SELECT Nazwisko FROM TS_Klienci WHERE IDUni=?"), {kluczFili})
                     .toString(),
                 QStringLiteral("Fila"));
        QCOMPARE(powtorzone(QStringLiteral("TS_Klienci")), QStringList());
    }

    // The server put back from its dump (its rows, its numbering and its database's identity as
    // they stood that night: a copy of the whole database) after desk B saved a client and a
    // booking and archived them; desk A, whose mark is older than B's keys, starts first and
    // books: its client and booking take B's keys. B's archive restored then brings B's rows
    // back under their keys, A's rows take new ones, and the closing message names both.
    // Office letter K.
    void zrzutSerweraPotemArchiwum()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server (scripts/test starts one)");
        const QString baza = QStringLiteral("kolvera_klucze_s");
        const QString zrzut = QStringLiteral("kolvera_klucze_zrzut");
        const QString da = env().path(QStringLiteral("DA"));
        const QString db = env().path(QStringLiteral("DB"));
        QVERIFY(naSerwer(baza, da));
        QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET IDUni='K'")));
        QVERIFY(fx->wczytaj());
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia")));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci")));
        const int pierwszy = zapiszKlienta(QStringLiteral("Pierwszy"));
        QCOMPARE(noweZgloszenia(1, QStringLiteral("2031-06-01"), pierwszy).size(), 1);
        // The night's dump, the database whole; the other desks' saves then take the numbering
        // past A's mark.
        core::closeConnection(core::kConBaza);
        {
            core::state().NazwaBazySQL = QStringLiteral("postgres");
            const QString admin = QStringLiteral("test_admin");
            QVERIFY(core::openOdbc(admin, core::serverConnectionText()));
            QVERIFY(sql(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(zrzut),
                        {}, QSqlDatabase::database(admin, false)));
            QVERIFY(sql(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\"").arg(zrzut, baza),
                        {}, QSqlDatabase::database(admin, false)));
            core::closeConnection(admin);
        }
        QVERIFY(uruchomNaSerwerze(baza, da));
        for (const QString &t : {QStringLiteral("TS_Klienci"), QStringLiteral("TS_Zgloszenia")})
            QVERIFY(numeracjaZaZnakiem(t));
        QVERIFY(uruchomNaSerwerze(baza, db));
        const int bartek = zapiszKlienta(QStringLiteral("Bartek"));
        const QVector<int> zb = noweZgloszenia(1, QStringLiteral("2031-06-02"), bartek);
        QCOMPARE(zb.size(), 1);
        const QString kluczB =
            value(QStringLiteral("SELECT IDUni FROM TS_Klienci WHERE ID=?"), {bartek}).toString();
        const QString zgloszenieB = kluczZgloszenia(zb.first());
        const QString archiwum = env().path(QStringLiteral("B.db"));
        QVERIFY(build(archiwum, BuildMode::Archive));

        // The dump put back: the desks work on it from now on. Desk A's program starts anew,
        // knowing only its mark: what this run held in reserve of it is gone.
        core::state().KatalogProgramu = da;
        for (const QString &t : {QStringLiteral("TS_Klienci"), QStringLiteral("TS_Zgloszenia")})
            core::liczniki::bezZapasuZnaku(t, QStringLiteral("K"));
        QVERIFY(uruchomNaSerwerze(zrzut, da));
        const int adam = zapiszKlienta(QStringLiteral("Adam"));
        const QVector<int> za = noweZgloszenia(1, QStringLiteral("2031-06-03"), adam);
        QCOMPARE(za.size(), 1);
        // The case is only made where A's keys are B's.
        QCOMPARE(value(QStringLiteral("SELECT IDUni FROM TS_Klienci WHERE ID=?"), {adam}).toString(),
                 kluczB);
        QCOMPARE(kluczZgloszenia(za.first()), zgloszenieB);

        QVERIFY(uruchomNaSerwerze(zrzut, db));
        const WynikOdzyskania w = odzyskaj(archiwum);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(value(QStringLiteral("SELECT k.Nazwisko FROM TS_Zgloszenia z JOIN TS_Klienci k ON "
                                      "k.ID=z.IDP WHERE z.IDUni=? AND k.IDUni=?"),
                       {zgloszenieB, kluczB})
                     .toString(),
                 QStringLiteral("Bartek"));
        const QString kluczA =
            value(QStringLiteral("SELECT IDUni FROM TS_Klienci WHERE ID=?"), {adam}).toString();
        const QString zgloszenieA = kluczZgloszenia(za.first());
        QVERIFY2(kluczA != kluczB && numer(kluczA, QStringLiteral("K")) > 0, qPrintable(kluczA));
        QVERIFY2(zgloszenieA != zgloszenieB && numer(zgloszenieA, QStringLiteral("K")) > 0,
                 qPrintable(zgloszenieA));
        QCOMPARE(value(QStringLiteral("SELECT IDP FROM TS_Zgloszenia WHERE ID=?"), {za.first()})
                     .toInt(),
                 adam);
        QCOMPARE(powtorzone(QStringLiteral("TS_Klienci")), QStringList());
        QCOMPARE(powtorzone(QStringLiteral("TS_Zgloszenia")), QStringList());
        QCOMPARE(w.przekluczone.size(), 2);
        const QString opisy = w.przekluczone.join(u'\n');
        for (const QString &czesc : {QStringLiteral("Adam"), QStringLiteral("Bartek"), kluczA,
                                     zgloszenieA, kluczB})
            QVERIFY2(opisy.contains(czesc), qPrintable(czesc + QStringLiteral(" in ") + opisy));
        core::closeConnection(core::kConBaza);
    }

    // Two desks of one server, each with its own mark: desk 1 archives, desk 2 saves bookings,
    // the server database is rebuilt from desk 1's archive; desk 2 is started once, then desk 1
    // saves: none of desk 2's keys is given again.
    void dwaStanowiskaWlasneZnaki()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        const QString baza = QStringLiteral("kolvera_klucze_s");
        const QString d1 = env().path(QStringLiteral("D1"));
        const QString d2 = env().path(QStringLiteral("D2"));
        int klient = 0;
        const QString archiwum = archiwumSerwera(d1, &klient);
        QVERIFY(!archiwum.isEmpty());
        QVERIFY(uruchomNaSerwerze(baza, d2));
        const QSet<QString> przed = kluczeBazy();
        QCOMPARE(noweZgloszenia(5, QStringLiteral("2031-05-06"), klient).size(), 5);
        const QSet<QString> drugiego = kluczeBazy() - przed;
        QCOMPARE(drugiego.size(), 5);

        // Rebuilt by desk 1 from its archive.
        QVERIFY(naSerwer(baza, d1));
        const WynikOdzyskania w = odzyskaj(archiwum);
        QVERIFY2(w.ok, qPrintable(w.blad));
        QVERIFY(uruchomNaSerwerze(baza, d2));
        QVERIFY(uruchomNaSerwerze(baza, d1));
        const QSet<QString> poOdbudowie = kluczeBazy();
        const int k = value(QStringLiteral("SELECT MIN(ID) FROM TS_Klienci")).toInt();
        QCOMPARE(noweZgloszenia(5, QStringLiteral("2031-06-01"), k).size(), 5);
        const QSet<QString> nowe = kluczeBazy() - poOdbudowie;
        QCOMPARE(nowe.size(), 5);
        QVERIFY2(!nowe.intersects(drugiego),
                 qPrintable(QStringList((nowe & drugiego).values()).join(' ')));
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
        // On a server the mark is written ahead of the last number given.
        QCOMPARE(core::znakKluczy(z, litera()), numer(kluczZgloszenia(nowe.last()), litera()) +
                                                    (serwer ? core::kZapasZnaku - 1 : 0));
    }

    // The mark beside the program missing while the file holds keys of the letter, or a mark
    // that cannot be written: the operator is told once a run, after the save, what it means;
    // a file without keys of its own starts a mark with no word.
    void znakKluczyZgloszony_data()
    {
        QTest::addColumn<int>("przypadek");
        QTest::addColumn<QString>("poczatek"); // of the message; empty: none
        const QString brak = QStringLiteral("Plik Kolvera.klucze (");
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
    // its own letter, closes as before. Another office's main file taken as the main one
    // ("Importuj bazę") says it in the same words. Where the mark knows none of the new
    // letter's keys, the same message says what to do for another office's data and for the
    // office's own; the first save says nothing more.
    void literaPoOdzyskaniu_data()
    {
        QTest::addColumn<bool>("inneBiuro");
        QTest::addColumn<bool>("import"); // "Importuj bazę", else "Odzyskaj archiwum"
        QTest::newRow("another office's archive") << true << false;
        QTest::newRow("own archive") << false << false;
        QTest::newRow("another office's file taken as the main file") << true << true;
        QTest::newRow("own file taken as the main file") << false << true;
    }
    void literaPoOdzyskaniu()
    {
        QFETCH(bool, inneBiuro);
        QFETCH(bool, import);
        const QString plik = env().path(import ? QStringLiteral("Kolvera_kopia.db")
                                               : QStringLiteral("Kopia_Kolvera.db"));
        if (inneBiuro)
            QVERIFY(otworzB());
        QVERIFY(build(plik, import ? BuildMode::WholeCopy : BuildMode::Archive));
        QVERIFY(otworzA());
        // A's mark, as A's saves left it.
        TestEnvironment::znakKluczyJakPoZapisach();
        if (import) {
            fx->host().fileAnswers.enqueue(plik);
            QCOMPARE(ImportujBaze(nullptr), WynikImportu::Zaimportowano);
        } else {
            UstawieniaForm &f = fx->otworz();
            fx->host().fileAnswers.enqueue(plik);
            fx->host().answerYes();
            QTest::mouseClick(f.XPButton3, Qt::LeftButton);
            QCOMPARE(f.XPText5->text(), litera());
        }
        QCOMPARE(litera(), inneBiuro ? QStringLiteral("B") : QStringLiteral("A"));
        const QString koniec = fx->host().messageTexts().last();
        const QString zakonczony =
            import ? QStringLiteral("Import bazy danych zakończony.\rRozpoczynam pracę z nową "
                                    "wersją bazy.")
                   : QStringLiteral("Import danych zakończony.");
        if (!inneBiuro) {
            QCOMPARE(koniec, zakonczony);
        } else {
            QCOMPARE(koniec,
                     zakonczony +
                         QStringLiteral("\r%1 identyfikator bazy z „A” na „B”: nowe zgłoszenia "
                                        "i nowi klienci dostaną klucze zakończone literą B.\r"
                                        "Jeśli to %2 innego biura, przed zapisaniem pierwszego "
                                        "nowego zgłoszenia wpisz literę swojego biura w polu "
                                        "„Identyfikator bazy” w tym oknie (Ustawienia "
                                        "programu) i naciśnij „Zapisz” - inaczej nowe "
                                        "zgłoszenia dostaną klucze, które nadaje tamto biuro, "
                                        "i scalenie paczki zastąpi jego zgłoszenia.\r")
                             .arg(import ? QStringLiteral("Wskazany plik bazy zmienił")
                                         : QStringLiteral("Archiwum zmieniło"),
                                  import ? QStringLiteral("plik") : QStringLiteral("archiwum"))
                         // The restore adds the archive's rows to A's (client 3B among them).
                         + poZmianieLitery(QStringLiteral("B"), QStringLiteral("1B"),
                                           import ? QStringLiteral("1B") : QStringLiteral("3B")));
            QCOMPARE(fx->host().messages.last().icon, 48);
        }
        // Told once: the first save says nothing more.
        const int ile = fx->host().messages.size();
        QCOMPARE(noweZgloszenia(1, QStringLiteral("2031-05-05")).size(), 1);
        QCOMPARE(fx->host().messageTexts().mid(ile), QStringList());
    }

    // The mark weighed before any key is given (at start, or as an archive or a package comes
    // in on a new computer), on a file and on a server desk: a mark missing, one brought from
    // another installation (no line for the letter) or from an older backup of the program
    // folder. Told once, worded for what it is; then the first key is above the database's keys
    // and the mark. On a server the other desks' keys stand above a desk's mark as a rule: only a
    // mark that knows none is told there.
    void znakPrzedPierwszymKluczem_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<int>("przyjecie");    // 0 the start; on a new computer: 1 the office's
                                               // archive restored, 2 its rows merged from
                                               // another office's package
        QTest::addColumn<QString>("znak");     // the mark's contents; "-": no file
        QTest::addColumn<QString>("poczatek"); // the warning's first sentence; empty: none
        const QString innej = QStringLiteral("B TS_Zgloszenia 50\nB TS_Klienci 9\n");
        const QString starsze = QStringLiteral("A TS_Zgloszenia 5\nA TS_Klienci 2\n");
        const QString jak = QStringLiteral("A TS_Zgloszenia 12\nA TS_Klienci 4\n");
        for (const bool serwer : {false, true}) {
            for (const int przyjecie : {0, 1, 2}) {
                // The package holds the clients of its bookings only: to 2A.
                const QString klienci =
                    przyjecie == 2 ? QStringLiteral("2A") : QStringLiteral("4A");
                const QString brak =
                    QStringLiteral("W folderze programu brak pliku Kolvera.klucze (%1), choć baza "
                                   "danych ma już klucze z literą A (zgłoszenia do 12A, klienci "
                                   "do %2).")
                        .arg(QStringLiteral("%1"), klienci);
                const QString inny =
                    QStringLiteral("Plik Kolvera.klucze (%1) nie zna żadnego klucza z literą A, "
                                   "choć baza danych ma już takie klucze (zgłoszenia do 12A, "
                                   "klienci do %2).")
                        .arg(QStringLiteral("%1"), klienci);
                const QString starszy =
                    QStringLiteral("Plik Kolvera.klucze (%1) zna mniej kluczy z literą A niż baza "
                                   "danych (zgłoszenia: w bazie do 12A, w pliku do 5A%2).")
                        .arg(QStringLiteral("%1"),
                             przyjecie == 2 ? QString()
                                            : QStringLiteral("; klienci: w bazie do 4A, w pliku "
                                                             "do 2A"));
                const char *e = serwer ? "server" : "file";
                const char *w = przyjecie == 0   ? "start"
                                : przyjecie == 1 ? "archive restored"
                                                 : "package merged";
                QTest::addRow("%s, %s, mark missing", e, w) << serwer << przyjecie << "-" << brak;
                QTest::addRow("%s, %s, another installation's mark", e, w)
                    << serwer << przyjecie << innej << inny;
                QTest::addRow("%s, %s, an older mark", e, w)
                    << serwer << przyjecie << starsze << (serwer ? QString() : starszy);
                QTest::addRow("%s, %s, the mark kept", e, w)
                    << serwer << przyjecie << jak << QString();
            }
        }
    }
    void znakPrzedPierwszymKluczem()
    {
        QFETCH(bool, serwer);
        QFETCH(int, przyjecie);
        QFETCH(QString, znak);
        QFETCH(QString, poczatek);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server");
        const QString plik = env().path(QStringLiteral("Przyjety.db"));
        if (przyjecie == 1)
            QVERIFY(build(plik, BuildMode::Archive));
        // A's bookings as office C, which had them from A, sends them back.
        if (przyjecie == 2)
            QVERIFY(
                build(plik, BuildMode::Package) &&
                changeFile(plik, {QStringLiteral("UPDATE TS_Ustawienia SET IDUni='C'")}, kObcy));
        if (serwer) {
            QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_z"), env().path(QStringLiteral("S"))));
            QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia")));
            QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci")));
            if (przyjecie == 0) {
                QVERIFY(seed(core::ConBaza()));
                // The seed's rows came with their IDs: the numbering goes on above them.
                for (const char *t : {"ts_klienci", "ts_zgloszenia"})
                    QVERIFY(sql(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'id'), "
                                               "100)"),
                                {QString::fromLatin1(t)}));
            }
        } else if (przyjecie > 0) {
            // A new computer: a fresh file.
            QVERIFY(openInstallation(env().path(QStringLiteral("N")), QStringLiteral("A")) &&
                    fx->wczytaj());
        }
        QFile::remove(core::plikZnakowKluczy());
        if (znak != QLatin1String("-")) {
            QFile f(core::plikZnakowKluczy());
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(znak.toUtf8()) == znak.size());
        }
        core::state().BrakZnakuKluczyZgloszony = false;
        fx->host().messages.clear();
        if (przyjecie > 0) {
            UstawieniaForm &f = fx->otworz();
            fx->host().fileAnswers.enqueue(plik);
            fx->host().answerYes();
            QTest::mouseClick(przyjecie == 1 ? f.XPButton3 : f.XPButton9, Qt::LeftButton);
            // The restore's question, then the closing message.
            const int koniec = przyjecie == 1 ? 1 : 0;
            // A restore into the empty server database also says it rebuilt it.
            QVERIFY2(fx->host().messageTexts().value(koniec).startsWith(
                         przyjecie == 1 ? QStringLiteral("Import danych zakończony.")
                                        : QStringLiteral("Wczytano paczkę danych.\rLiczba "
                                                         "przeniesionych wyjazdów 5")),
                     qPrintable(fx->host().messageTexts().value(koniec)));
            fx->host().messages.remove(0, koniec + 1);
        } else {
            // What the start does before the defaults and the first save.
            core::sprawdzZnakKluczy(core::ConBaza());
        }
        const QStringList teksty = fx->host().messageTexts();
        const QString sciezka = QDir::toNativeSeparators(core::plikZnakowKluczy());
        if (poczatek.isEmpty()) {
            QCOMPARE(teksty, QStringList());
        } else {
            QCOMPARE(teksty.size(), 1);
            QCOMPARE(teksty.first().section(QChar(13), 0, 0), poczatek.arg(sciezka));
            QCOMPARE(fx->host().messages.first().icon, 48);
            // What to do, for what it is: on a server, where every desk keeps the keys it
            // gave, every desk started once before the first new booking.
            QVERIFY2(
                teksty.first().contains(znak == QLatin1String("A TS_Zgloszenia 5\nA TS_Klienci 2\n")
                                            ? QStringLiteral("przywróć najnowszy plik "
                                                             "Kolvera.klucze")
                                        : serwer
                                            ? QStringLiteral("Przed zapisaniem tu pierwszego "
                                                             "nowego zgłoszenia uruchom raz "
                                                             "program na każdym stanowisku, "
                                                             "które pracowało z tą bazą")
                                            : QStringLiteral("skopiuj tu plik Kolvera.klucze "
                                                             "z folderu programu, w którym "
                                                             "ta baza dotąd pracowała")),
                qPrintable(teksty.first()));
        }
        // Once: the first save says nothing more, and its key is above the database's keys
        // and the mark.
        fx->host().messages.clear();
        const int klient = value(QStringLiteral("SELECT MIN(ID) FROM TS_Klienci")).toInt();
        const QVector<int> nowy = noweZgloszenia(1, QStringLiteral("2031-06-01"), klient);
        QCOMPARE(nowy.size(), 1);
        QCOMPARE(fx->host().messageTexts(), QStringList());
        const QString klucz = kluczZgloszenia(nowy.first());
        QVERIFY2(numer(klucz, QStringLiteral("A")) > 12, qPrintable(klucz));
        if (serwer)
            core::closeConnection(core::kConBaza);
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

    // The highest number of a file's keys, kept on a connection that only reads the file, is
    // read anew once the connection is closed and opened again (the file may have changed
    // meanwhile); a connection that writes its file reads it anew at every question.
    void najwyzszyNumerPoZmianiePliku()
    {
        const QString z = QStringLiteral("TS_Zgloszenia");
        const QString a = QStringLiteral("A");
        QCOMPARE(core::najwyzszyNumerKlucza(core::ConBaza(), z, a), 12);
        QVERIFY(sql(QStringLiteral("UPDATE TS_Zgloszenia SET IDUni='40A' WHERE ID=12")));
        QCOMPARE(core::najwyzszyNumerKlucza(core::ConBaza(), z, a), 40);

        const QString plik = env().path(QStringLiteral("czytany.db"));
        QVERIFY(build(plik, BuildMode::Archive));
        const QString nazwa = QStringLiteral("test_czytany");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(
                QString::fromLatin1(core::kSqlCipherDriverName), nazwa);
            db.setDatabaseName(plik);
            db.setConnectOptions(QStringLiteral("READONLY"));
            QVERIFY(db.open(QString(), core::hasloBazy()));
            QCOMPARE(core::najwyzszyNumerKlucza(db, z, a), 40);
            db.close();
            QVERIFY(changeFile(plik, {QStringLiteral("UPDATE TS_Zgloszenia SET IDUni='50A' WHERE "
                                                     "IDUni='40A'")},
                               kObcy));
            QVERIFY(db.open(QString(), core::hasloBazy()));
            QCOMPARE(core::najwyzszyNumerKlucza(db, z, a), 50);
        }
        core::closeConnection(nazwa);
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

    // The same on a server whose numbering leaves one number: one row takes it, and the next
    // save is refused in the same words, nothing written; also where the number is a new key for
    // another office's client edited here (the giver's own path).
    void serwerNaGranicy_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<bool>("obcy");
        QTest::newRow("bookings") << QStringLiteral("TS_Zgloszenia") << false;
        QTest::newRow("clients") << QStringLiteral("TS_Klienci") << false;
        QTest::newRow("another office's clients edited") << QStringLiteral("TS_Klienci") << true;
    }
    void serwerNaGranicy()
    {
        QFETCH(QString, tabela);
        QFETCH(bool, obcy);
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_granica"),
                         env().path(QStringLiteral("Granica"))));
        const int klient = zapiszKlienta(QStringLiteral("Pierwszy"));
        QVERIFY(klient > 0);
        QList<int> obce;
        for (int i = 1; obcy && i <= 2; ++i) {
            obce << 900000 + i;
            QVERIFY(sql(QStringLiteral("INSERT INTO TS_Klienci (ID, Nazwisko, IDUni) VALUES (?, "
                                       "?, ?)"),
                        {obce.last(), QStringLiteral("Obcy"), QString::number(i) + 'B'}));
        }
        QVERIFY(sql(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'id'), 2147483646)"),
                    {tabela}));
        const auto zapisz = [&](core::BladBazy *b) {
            if (obcy)
                zapiszKlienta(QStringLiteral("Obcy"), obce.takeFirst(), b);
            else if (tabela == QLatin1String("TS_Zgloszenia"))
                noweZgloszenia(1, QStringLiteral("2031-05-05"), klient, b);
            else
                zapiszKlienta(QStringLiteral("Ostatni"), 0, b);
        };
        core::BladBazy b;
        zapisz(&b);
        QVERIFY2(b.ok, qPrintable(b.opis));
        QCOMPARE(
            value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDUni='2147483647A'").arg(tabela))
                .toInt(),
            1);
        const QString stan =
            QStringLiteral("SELECT COUNT(*) || ':' || string_agg(IDUni, ' ' ORDER BY ID) FROM %1")
                .arg(tabela);
        const QString przed = value(stan).toString();
        zapisz(&b);
        QVERIFY(!b.ok);
        QCOMPARE(b.opis,
                 QStringLiteral("Tabela %1: numery sięgają 2147483647, a program numeruje wiersze "
                                "najwyżej do 2147483647 - nie zostaje numer dla nowego wiersza.")
                     .arg(tabela));
        QCOMPARE(value(stan).toString(), przed);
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
        if (serwer)
            QVERIFY(numeracjaZaZnakiem(tabela));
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

    // On a server the mark beside the program is written ahead of the numbers given: the saves
    // after the one that wrote it write nothing beside the program while their numbers stay
    // under it, and the mark as another run reads it from the file stands at or above every
    // key given after each save (a kill or a power cut right after a save keeps it there).
    void serwerZnakZapisanyNaprzod_data()
    {
        QTest::addColumn<QString>("co");
        QTest::newRow("a client") << QStringLiteral("client");
        QTest::newRow("a booking") << QStringLiteral("booking");
        QTest::newRow("a booking for 5") << QStringLiteral("booking for 5");
        QTest::newRow("another office's booking edited") << QStringLiteral("edit");
    }
    void serwerZnakZapisanyNaprzod()
    {
        QFETCH(QString, co);
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        const int klient = klientZeZnakiem(true);
        QVERIFY(klient > 0);
        const QString tabela = co == QLatin1String("client") ? QStringLiteral("TS_Klienci")
                                                             : QStringLiteral("TS_Zgloszenia");
        // Other offices' bookings, each edit here giving one a key of this office.
        for (int i = 1; i <= 3 * core::kZapasZnaku; ++i)
            QVERIFY(put(core::ConBaza(), "TS_Zgloszenia", {"IDP", "Data", "Ilosc", "IDUni"},
                        {klient, "2031-05-06", 1, QStringLiteral("%1C").arg(i)}));
        int obcy = 0;
        const auto zapisz = [&] {
            if (co == QLatin1String("client")) {
                QVERIFY(zapiszKlienta(QStringLiteral("Nowak")) > 0);
            } else if (co == QLatin1String("edit")) {
                booking::ZapisWierszy e;
                e.idZgloszenia = value(QStringLiteral("SELECT ID FROM TS_Zgloszenia WHERE "
                                                      "IDUni=?"),
                                       {QStringLiteral("%1C").arg(++obcy)})
                                     .toInt();
                QVERIFY(e.idZgloszenia > 0);
                e.literaBazy = litera();
                e.kolumny = {{QStringLiteral("Ilosc"), 2}};
                const core::BladBazy b = booking::zapiszZgloszenia(core::ConBaza(), e);
                QVERIFY2(b.ok, qPrintable(b.opis));
            } else {
                const int ile = co == QLatin1String("booking") ? 1 : 5;
                QCOMPARE(noweZgloszenia(ile, QStringLiteral("2031-05-05"), klient).size(), ile);
            }
        };
        // The highest number of the table's keys of the letter, and against the mark in the file.
        const auto najwyzszy = [&] {
            qint64 n = 0;
            for (const QString &k : kluczeTabeli(tabela))
                n = std::max(n, numer(k, litera()));
            return n;
        };
        const auto ponizejZnaku = [&] {
            const qint64 n = najwyzszy();
            const qint64 wPliku = znakWPliku(litera(), tabela);
            return n > 0 && n <= wPliku ? QString()
                                        : QStringLiteral("key %1, mark %2").arg(n).arg(wPliku);
        };
        QVERIFY(numeracjaZaZnakiem(tabela));
        QCOMPARE(zapisyZnaku(zapisz), 1);
        QCOMPARE(ponizejZnaku(), QString());
        for (int i = 0; i < 10; ++i) {
            const int zapisy = zapisyZnaku(zapisz);
            QVERIFY2(zapisy == 0,
                     qPrintable(
                         QStringLiteral("save %1 wrote the mark %2 times").arg(i + 2).arg(zapisy)));
            QCOMPARE(ponizejZnaku(), QString());
        }
        // On until a save's key passes the mark: that save writes it, once, and the mark stands
        // above its keys again; a save whose keys stay under it writes nothing.
        int przejscia = 0;
        for (int i = 0; przejscia < 2 && i < 2 * core::kZapasZnaku; ++i) {
            const qint64 przed = znakWPliku(litera(), tabela);
            const int zapisy = zapisyZnaku(zapisz);
            const bool ponad = najwyzszy() > przed;
            przejscia += ponad ? 1 : 0;
            QVERIFY2(zapisy == (ponad ? 1 : 0),
                     qPrintable(QStringLiteral("mark %1, key %2, written %3 times")
                                    .arg(przed)
                                    .arg(najwyzszy())
                                    .arg(zapisy)));
            QCOMPARE(ponizejZnaku(), QString());
        }
        QCOMPARE(przejscia, 2);
        QCOMPARE(powtorzone(tabela), QStringList());
    }

    // The mark in the file, as another run reads it, stands at or above every key given where
    // what this run knows of it is not the file: a mark held in memory while the program folder
    // could not be written, then written once it can; a mark lowered by hand beside the running
    // program. And the mark written ahead near the last number the program gives stops there.
    void znakWPlikuPonadKluczami_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<QString>("jak");
        for (const bool serwer : {false, true}) {
            const char *e = serwer ? "server" : "file";
            QTest::addRow("%s, the folder could not be written", e) << serwer << "niezapisany";
            QTest::addRow("%s, the mark lowered by hand", e) << serwer << "obnizony";
        }
        QTest::newRow("server, near the last number") << true << "granica";
    }
    void znakWPlikuPonadKluczami()
    {
        QFETCH(bool, serwer);
        QFETCH(QString, jak);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server");
        if (serwer)
            QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_s"), env().path(QStringLiteral("S"))));
        const QString k = QStringLiteral("K");
        QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET IDUni=?"), {k}));
        QCOMPARE(litera(), k);
        const QString z = QStringLiteral("TS_Zgloszenia");
        const int klient = zapiszKlienta(QStringLiteral("Kowal"));
        QVERIFY(klient > 0);
        const auto najwyzszy = [&] {
            qint64 n = 0;
            for (const QString &klucz : kluczeTabeli(z))
                n = std::max(n, numer(klucz, k));
            return n;
        };
        const auto zapisz = [&] {
            QCOMPARE(noweZgloszenia(1, QStringLiteral("2031-05-05"), klient).size(), 1);
        };
        // The highest key against the mark in the file: empty where it stands under it.
        const auto ponizejZnaku = [&] {
            const qint64 n = najwyzszy();
            const qint64 wPliku = znakWPliku(k, z);
            return n > 0 && n <= wPliku && wPliku <= core::kNajwyzszeId
                       ? QString()
                       : QStringLiteral("key %1%2, mark %3").arg(n).arg(k).arg(wPliku);
        };
        if (jak == QLatin1String("granica")) {
            QVERIFY(sql(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'id'), ?)"),
                        {z, core::kNajwyzszeId - core::kZapasZnaku / 2}));
            for (int i = 0; i < 3; ++i) {
                zapisz();
                QCOMPARE(ponizejZnaku(), QString());
            }
            QCOMPARE(najwyzszy(), core::kNajwyzszeId - core::kZapasZnaku / 2 + 3);
            return;
        }
        zapisz();
        QCOMPARE(ponizejZnaku(), QString());
        if (jak == QLatin1String("niezapisany")) {
            // The mark's path taken by a folder: no one, root included, writes the file there.
            QVERIFY(QFile::remove(core::plikZnakowKluczy()));
            QVERIFY(QDir().mkpath(core::plikZnakowKluczy()));
            zapisz();
            zapisz();
            QCOMPARE(znakWPliku(k, z), 0);
            QVERIFY(QDir().rmdir(core::plikZnakowKluczy()));
        } else {
            QVERIFY(zapiszZnak(QStringLiteral("K TS_Zgloszenia 1\n")));
            QCOMPARE(znakWPliku(k, z), 1);
        }
        for (int i = 0; i < 3; ++i) {
            zapisz();
            QCOMPARE(ponizejZnaku(), QString());
        }
        QCOMPARE(powtorzone(z), QStringList());
    }

    // A save on a server whose numbers the mark written ahead covers takes them as every save
    // does, waiting for no other desk: another desk's save that holds the tables, not committed
    // yet, keeps neither a new booking, a new client nor an edit of another office's booking
    // (which gives it a key of this office) waiting.
    void serwerZnakNaprzodNieCzeka()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        const int klient = klientZeZnakiem(true);
        QVERIFY(klient > 0);
        QVERIFY(put(core::ConBaza(), "TS_Zgloszenia", {"IDP", "Data", "Ilosc", "IDUni"},
                    {klient, "2031-05-06", 1, "7C"}));
        // The marks of both tables written by this run's saves.
        QVERIFY(zapiszKlienta(QStringLiteral("Pierwszy")) > 0);
        QCOMPARE(noweZgloszenia(1, QStringLiteral("2031-05-05"), klient).size(), 1);
        const int pid = TestEnvironment::procesSerwera(core::ConBaza());
        QVERIFY(pid > 0);
        QSemaphore trzyma;
        std::atomic<bool> zapisane{false};
        std::atomic<bool> czekal{false};
        std::thread drugi = inneStanowisko(
            QStringLiteral("test_drugi"), [&](QSqlDatabase db, core::Transaction &tx) {
                QSqlQuery q(db);
                q.exec(QStringLiteral("INSERT INTO TS_Klienci (Nazwisko, IDUni) VALUES "
                                      "('Drugi', '900D')"));
                q.exec(QStringLiteral("INSERT INTO TS_Zgloszenia (IDP, Data, Ilosc, IDUni) "
                                      "VALUES (%1, '2031-05-06', 1, '900D')")
                           .arg(klient));
                trzyma.release();
                // Held until this desk's saves are done, or until they wait for it.
                QDeadlineTimer koniec(std::chrono::minutes(2));
                while (!zapisane && !koniec.hasExpired()) {
                    if (TestEnvironment::czekaNaBlokade(db, pid)) {
                        czekal = true;
                        break;
                    }
                    QThread::msleep(20);
                }
                tx.commit();
            });
        trzyma.acquire();
        const int nowyKlient = zapiszKlienta(QStringLiteral("Nowak"));
        const QVector<int> nowe = noweZgloszenia(1, QStringLiteral("2031-05-05"), klient);
        booking::ZapisWierszy e;
        e.idZgloszenia =
            value(QStringLiteral("SELECT ID FROM TS_Zgloszenia WHERE IDUni='7C'")).toInt();
        e.literaBazy = litera();
        e.kolumny = {{QStringLiteral("Ilosc"), 2}};
        const core::BladBazy b = booking::zapiszZgloszenia(core::ConBaza(), e);
        zapisane = true;
        drugi.join();
        QVERIFY(!czekal);
        QVERIFY(nowyKlient > 0);
        QCOMPARE(nowe.size(), 1);
        QVERIFY2(b.ok, qPrintable(b.opis));
        QCOMPARE(powtorzone(QStringLiteral("TS_Zgloszenia")), QStringList());
        QCOMPARE(powtorzone(QStringLiteral("TS_Klienci")), QStringList());
    }

    // A new booking (one row and one for 5 persons) and a new client cost the engine as many
    // steps in an office of 20,000 keys of one length as in one of 200: the save finds its
    // keys through the index, it does not read every key. Where the previous save's rows stay,
    // the look-up begins above the last number given, whose key is taken.
    // A file that comes in (an archive, a package) is only read: the highest number of this
    // installation's keys in it, which the file's check reads, is not read from it again by
    // the raise of the counters and the weighing of the mark after its rows (each a pass over
    // the file's keys), and both still reach it.
    void kluczePlikuCzytaneRaz_data()
    {
        QTest::addColumn<bool>("paczka");
        QTest::newRow("archive restored") << false;
        QTest::newRow("package merged") << true;
    }
    void kluczePlikuCzytaneRaz()
    {
        QFETCH(bool, paczka);
        const QString z = QStringLiteral("TS_Zgloszenia");
        // An older copy of the file (keys to 12A, counter 12); then bookings 13A-20A given and
        // 13A-17A deleted, so that the keys the file brings (18A-20A) stand above the IDs they
        // get in the older copy taken as the main file, without the mark.
        const QString stare = env().path(QStringLiteral("stare.db"));
        QVERIFY(build(stare, BuildMode::Archive));
        const QVector<int> dane8 = noweZgloszenia(8, QStringLiteral("2031-05-05"));
        QCOMPARE(dane8.size(), 8);
        for (int i = 0; i < 5; ++i)
            QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia WHERE ID=?"), {dane8.at(i)}));
        const QString plik = env().path(QStringLiteral("przyjmowany.db"));
        QVERIFY(build(plik, paczka ? BuildMode::Package : BuildMode::Archive));
        if (paczka)
            QVERIFY(changeFile(plik, {QStringLiteral("UPDATE TS_Ustawienia SET IDUni='C'")},
                               kObcy));
        QVERIFY(QFile::remove(core::plikZnakowKluczy()));
        QVERIFY(wezJakoPlikGlowny(stare));
        QCOMPARE(*core::licznikTabeli(core::ConBaza(), z), 12);

        const WynikSprawdzenia s = otworzPlikZewnetrzny(
            kObcy, plik, paczka ? wymaganiaPaczki() : wymaganiaArchiwum());
        QVERIFY2(s.ok, qPrintable(s.blad));
        QStringList czytane;
        QString blad;
        {
            QSqlDatabase db = QSqlDatabase::database(kObcy, false);
            LicznikZapytan licznik(db);
            QVERIFY(licznik.podlaczony());
            blad = paczka ? ScalPaczke(db, core::ConBaza()).blad
                          : odzyskajArchiwum(db, core::ConBaza()).blad;
            czytane = licznik.teksty();
        }
        zamknijPlikZewnetrzny(kObcy);
        QVERIFY2(blad.isEmpty(), qPrintable(blad));
        QCOMPARE(kluczeBazy(QStringLiteral("Data='2031-05-05'")),
                 (QSet<QString>{"18A", "19A", "20A"}));
        QVERIFY(!czytane.filter(QStringLiteral("TS_Zgloszenia")).isEmpty());
        QCOMPARE(czytane.filter(QStringLiteral("length(IDUni)")), QStringList());
        QCOMPARE(*core::licznikTabeli(core::ConBaza(), z), 20);
        QCOMPARE(core::znakKluczy(z, QStringLiteral("A")), 20);
    }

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

    // The letter that ends every key of the installation is one visible character that is no
    // digit: "Zapisz" refuses an empty box, a space, another blank, a control character and a
    // digit, naming the field, the focus on it and nothing written; one visible character is
    // stored. (The box takes one character: two come only from a file, below.)
    void literaJednymWidocznymZnakiem_data()
    {
        QTest::addColumn<QString>("wpisana");
        QTest::addColumn<QString>("komunikat"); // empty: stored
        const QString jeden = QStringLiteral("IDENTYFIKATOR BAZY musi być jednym widocznym "
                                             "znakiem (np. A), bez spacji i znaków sterujących "
                                             "- Popraw!");
        const QString cyfra = QStringLiteral("IDENTYFIKATOR BAZY nie może być cyfrą: klucze "
                                             "zgłoszeń i klientów (numer i identyfikator) byłyby "
                                             "samymi cyframi - Popraw!");
        QTest::newRow("empty") << QString()
                               << QStringLiteral("Nie wprowadzono identyfikatora bazy - Popraw!");
        QTest::newRow("space") << QStringLiteral(" ") << jeden;
        QTest::newRow("no-break space") << QString(QChar(0xA0)) << jeden;
        QTest::newRow("tab") << QStringLiteral("\t") << jeden;
        QTest::newRow("control character") << QString(QChar(0x01)) << jeden;
        QTest::newRow("zero-width space") << QString(QChar(0x200B)) << jeden;
        QTest::newRow("letter") << QStringLiteral("C") << QString();
        QTest::newRow("Polish letter") << QStringLiteral("Ł") << QString();
        QTest::newRow("digit") << QStringLiteral("7") << cyfra;
        QTest::newRow("digit one") << QStringLiteral("1") << cyfra;
        QTest::newRow("digit zero") << QStringLiteral("0") << cyfra;
        QTest::newRow("another script's digit") << QString(QChar(0x0663)) << cyfra;
        QTest::newRow("letter K") << QStringLiteral("K") << QString();
        QTest::newRow("Polish capital letter") << QStringLiteral("Ż") << QString();
        QTest::newRow("percent sign") << QStringLiteral("%") << QString();
    }
    void literaJednymWidocznymZnakiem()
    {
        QFETCH(QString, wpisana);
        QFETCH(QString, komunikat);
        UstawieniaForm &f = fx->otworz();
        f.XPText5->setText(wpisana);
        QCOMPARE(f.XPText5->text(), wpisana);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        const QString zapisana =
            value(QStringLiteral("SELECT IDUni FROM TS_Ustawienia")).toString();
        if (komunikat.isEmpty()) {
            QCOMPARE(fx->host().messageTexts(), QStringList());
            QCOMPARE(zapisana, wpisana);
            return;
        }
        QCOMPARE(fx->host().messageTexts(), QStringList{komunikat});
        QCOMPARE(zapisana, QStringLiteral("A"));
        QVERIFY(f.isVisible());
        QCOMPARE(f.focusWidget(), f.XPText5);
    }

    // An archive's letter is held to the same rule by a restore: one that breaks it (a digit,
    // two characters, a blank: an older version's) is not taken, the database keeps its own
    // and the closing message says so, naming the field; one that keeps it is taken.
    void literaZArchiwum_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<QString>("l");
        QTest::addColumn<bool>("dobra");
        for (const bool serwer : {false, true}) {
            const char *e = serwer ? "server" : "file";
            QTest::addRow("%s, digit one", e) << serwer << QStringLiteral("1") << false;
            QTest::addRow("%s, digit zero", e) << serwer << QStringLiteral("0") << false;
            QTest::addRow("%s, space", e) << serwer << QStringLiteral(" ") << false;
            QTest::addRow("%s, letter K", e) << serwer << QStringLiteral("K") << true;
            QTest::addRow("%s, Polish letter", e) << serwer << QStringLiteral("Ł") << true;
        }
        // A server's column holds one character: two come only into a file.
        QTest::newRow("file, two letters") << false << QStringLiteral("AB") << false;
    }
    void literaZArchiwum()
    {
        QFETCH(bool, serwer);
        QFETCH(QString, l);
        QFETCH(bool, dobra);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server");
        const QString archiwum = archiwumBiura();
        QVERIFY(!archiwum.isEmpty());
        QVERIFY(changeFile(archiwum,
                           {QStringLiteral("UPDATE TS_Ustawienia SET IDUni='%1'").arg(l)}, kObcy));
        if (serwer)
            QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_s"), env().path(QStringLiteral("S"))));
        else
            QVERIFY(openInstallation(env().path(QStringLiteral("N")), QStringLiteral("Ż")));
        QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET IDUni=?"), {QStringLiteral("Ż")}));
        QVERIFY(fx->wczytaj());
        UstawieniaForm &f = fx->otworz();
        fx->host().fileAnswers.enqueue(archiwum);
        fx->host().answerYes();
        QTest::mouseClick(f.XPButton3, Qt::LeftButton);
        QCOMPARE(litera(), dobra ? l : QStringLiteral("Ż"));
        QCOMPARE(f.XPText5->text(), litera());
        const QStringList teksty = fx->host().messageTexts();
        const auto zamkniecie = std::find_if(teksty.cbegin(), teksty.cend(), [](const QString &t) {
            return t.startsWith(QStringLiteral("Import danych zakończony."));
        });
        QVERIFY2(zamkniecie != teksty.cend(), qPrintable(teksty.join('\n')));
        const QString odmowa =
            QStringLiteral("Identyfikator bazy z archiwum („%1”) nie jest jednym widocznym "
                           "znakiem innym niż cyfra - nie został przyjęty: ta baza danych "
                           "zachowała identyfikator „Ż”. Jeśli to archiwum tego biura, przed "
                           "zapisaniem pierwszego nowego zgłoszenia wpisz literę biura w polu "
                           "„Identyfikator bazy” w tym oknie (Ustawienia programu) i naciśnij "
                           "„Zapisz”.")
                .arg(l);
        QVERIFY2(zamkniecie->contains(odmowa) == !dobra, qPrintable(*zamkniecie));
        // New keys end with the letter the database holds now.
        const QVector<int> nowy = noweZgloszenia(1, QStringLiteral("2031-06-01"));
        QCOMPARE(nowy.size(), 1);
        QVERIFY2(numer(kluczZgloszenia(nowy.first()), litera()) > 0,
                 qPrintable(kluczZgloszenia(nowy.first())));
    }

    // A database whose letter breaks the rule (an older version took it) is told at start,
    // naming the letter and the field to mend it in; a letter that keeps it, nothing.
    void literaZgloszonaPrzyStarcie_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<QString>("l");
        QTest::addColumn<QString>("poczatek"); // empty: nothing told
        const QString cyfra = QStringLiteral("Identyfikator bazy tej bazy danych („%1”) jest "
                                             "cyfrą: nowe zgłoszenia i nowi klienci dostaną "
                                             "klucze z samych cyfr (np. 300%1), które inne biura "
                                             "odczytają jako klucze innego biura.");
        for (const bool serwer : {false, true}) {
            const char *e = serwer ? "server" : "file";
            QTest::addRow("%s, digit one", e) << serwer << "1" << cyfra.arg(QStringLiteral("1"));
            QTest::addRow("%s, digit zero", e) << serwer << "0" << cyfra.arg(QStringLiteral("0"));
            QTest::addRow("%s, space", e)
                << serwer << " "
                << QStringLiteral("Identyfikator bazy tej bazy danych („ ”) nie jest jednym "
                                  "widocznym znakiem, a kończy klucz każdego nowego zgłoszenia "
                                  "i klienta.");
            QTest::addRow("%s, Polish letter", e) << serwer << "Ż" << QString();
            QTest::addRow("%s, letter K", e) << serwer << "K" << QString();
        }
        QTest::newRow("file, two letters")
            << false << "AB"
            << QStringLiteral("Identyfikator bazy tej bazy danych („AB”) nie jest jednym "
                              "widocznym znakiem, a kończy klucz każdego nowego zgłoszenia i "
                              "klienta.");
    }
    void literaZgloszonaPrzyStarcie()
    {
        QFETCH(bool, serwer);
        QFETCH(QString, l);
        QFETCH(QString, poczatek);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server");
        if (serwer)
            QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_s"), env().path(QStringLiteral("S"))));
        // As an older version left it.
        QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET IDUni=?"), {l}));
        fx->host().messages.clear();
        core::sprawdzLitereBazy(core::ConBaza());
        const QStringList teksty = fx->host().messageTexts();
        if (poczatek.isEmpty()) {
            QCOMPARE(teksty, QStringList());
            return;
        }
        QCOMPARE(teksty.size(), 1);
        QCOMPARE(teksty.first().section(QChar(13), 0, 0), poczatek);
        QVERIFY2(teksty.first().contains(QStringLiteral("w polu „Identyfikator bazy” w oknie "
                                                        "„Ustawienia programu”")),
                 qPrintable(teksty.first()));
        QCOMPARE(fx->host().messages.first().icon, 48);
    }

    // A restore or a package merge that gives new keys to rows saved here (a desk that started
    // without the office's mark saved a client and twelve bookings, the office's archive or a
    // package of its rows holds their keys): every renamed row, with its old key and its new
    // one, is in the database's list of renamed rows as soon as the operation has committed,
    // before any window is closed (a program ended at its first message keeps the list), and
    // the list window that follows that message names each one, without blaming a desk; the
    // data folder, which need not even be there, gets no file. The list opens again from the
    // settings window, and the same archive or package taken again renames and names nothing.
    // The new keys keep the letter of the keys they replace, one an older version took as a
    // digit too.
    void przekluczoneNaLiscie_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<QString>("l");
        QTest::addColumn<bool>("folderDanych");
        QTest::addColumn<bool>("paczka"); // the rows come in a package, else in an archive
        QTest::newRow("file, letter Ż") << false << QStringLiteral("Ż") << true << false;
        QTest::newRow("server, letter Ż") << true << QStringLiteral("Ż") << true << false;
        QTest::newRow("file, digit letter") << false << QStringLiteral("1") << true << false;
        QTest::newRow("server, digit letter") << true << QStringLiteral("1") << true << false;
        QTest::newRow("file, the folder gone") << false << QStringLiteral("Ż") << false << false;
        QTest::newRow("server, the folder gone") << true << QStringLiteral("Ż") << false << false;
        QTest::newRow("file, package") << false << QStringLiteral("Ż") << true << true;
        QTest::newRow("server, package") << true << QStringLiteral("Ż") << true << true;
    }
    void przekluczoneNaLiscie()
    {
        QFETCH(bool, serwer);
        QFETCH(QString, l);
        QFETCH(bool, folderDanych);
        QFETCH(bool, paczka);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server");
        constexpr int kZgloszen = 12;
        // The office's archive: client 1 and bookings 1 to 12 of its letter.
        QVERIFY(openInstallation(env().path(QStringLiteral("O")), l) && fx->wczytaj());
        const int biuro = zapiszKlienta(QStringLiteral("Biuro"));
        QVERIFY(biuro > 0);
        QCOMPARE(noweZgloszenia(kZgloszen, QStringLiteral("2031-05-05"), biuro).size(), kZgloszen);
        const QSet<QString> biura = kluczeBazy();
        QString archiwum;
        if (paczka) {
            // As office C, which had the bookings from the office, sends them on.
            archiwum = env().path(QStringLiteral("Przyjety.db"));
            QVERIFY(build(archiwum, BuildMode::Package, QStringLiteral("2031-05-05"),
                          QStringLiteral("2031-05-05")));
            QVERIFY(changeFile(archiwum, {QStringLiteral("UPDATE TS_Ustawienia SET IDUni='C'")},
                               kObcy));
        } else {
            archiwum = archiwumBiura();
        }
        QVERIFY(!archiwum.isEmpty());

        // The desk without the office's mark: its keys are the archive's.
        if (serwer) {
            QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_s"), env().path(QStringLiteral("S"))));
            QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia")));
            QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci")));
            for (const char *t : {"ts_klienci", "ts_zgloszenia"})
                QVERIFY(sql(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'id'), 1, "
                                           "false)"),
                            {QString::fromLatin1(t)}));
        } else {
            QVERIFY(openInstallation(env().path(QStringLiteral("N")), l));
        }
        QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET IDUni=?"), {l}));
        QVERIFY(fx->wczytaj());
        QMap<QString, int> wiersze; // "tabela:ID" of the desk's rows
        const int klient = zapiszKlienta(QStringLiteral("Nowy"));
        QVERIFY(klient > 0);
        wiersze.insert(QStringLiteral("TS_Klienci:%1").arg(klient), klient);
        const QVector<int> ids = noweZgloszenia(kZgloszen, QStringLiteral("2031-06-01"), klient);
        QCOMPARE(ids.size(), kZgloszen);
        for (const int id : ids)
            wiersze.insert(QStringLiteral("TS_Zgloszenia:%1").arg(id), id);
        QMap<QString, QString> stare;
        for (auto it = wiersze.cbegin(); it != wiersze.cend(); ++it)
            stare.insert(it.key(), value(QStringLiteral("SELECT IDUni FROM %1 WHERE ID=?")
                                             .arg(it.key().section(u':', 0, 0)),
                                         {it.value()})
                                       .toString());
        QSet<QString> zgloszen;
        for (auto it = stare.cbegin(); it != stare.cend(); ++it)
            if (it.key().startsWith(QStringLiteral("TS_Zgloszenia:")))
                zgloszen.insert(it.value());
        QCOMPARE(zgloszen, biura);

        if (!folderDanych)
            core::state().KatalogDanych = env().path(QStringLiteral("brak/folderu"));
        UstawieniaForm &f = fx->otworz();
        const QString poczatek = paczka ? QStringLiteral("Wczytano paczkę danych.")
                                        : QStringLiteral("Import danych zakończony.");
        // What a connection of its own reads of the list while the first message after the
        // commit is open: what a program ended there leaves.
        std::optional<QStringList> przyOknie;
        fx->host().onMessage = [&](const core::MessageRequest &m) {
            if (!przyOknie && m.text.startsWith(poczatek))
                przyOknie = listaZInnegoPolaczenia();
        };
        fx->host().fileAnswers.enqueue(archiwum);
        fx->host().answerYes();
        QTest::mouseClick(paczka ? f.XPButton9 : f.XPButton3, Qt::LeftButton);
        fx->host().onMessage = {};
        const QStringList teksty = fx->host().messageTexts();
        const auto zamkniecie = std::find_if(teksty.cbegin(), teksty.cend(),
                                             [&](const QString &t) { return t.startsWith(poczatek); });
        QVERIFY2(zamkniecie != teksty.cend(), qPrintable(teksty.join('\n')));
        const QString koniec = *zamkniecie;
        // The office's rows are there under their keys.
        QVERIFY(kluczeBazy().contains(biura));

        // Every renamed row, "klucz <old> zmieniony na <new>", the new key of the old one's
        // letter and above every number the archive holds in its table (client 1, bookings 1
        // to 12).
        QStringList pary;
        QStringList naLiscie;
        for (auto it = wiersze.cbegin(); it != wiersze.cend(); ++it) {
            const QString tabela = it.key().section(u':', 0, 0);
            const QString nowy =
                value(QStringLiteral("SELECT IDUni FROM %1 WHERE ID=?").arg(tabela), {it.value()})
                    .toString();
            QVERIFY2(numer(nowy, l) > (tabela == QLatin1String("TS_Klienci") ? 1 : kZgloszen),
                     qPrintable(nowy));
            pary << QStringLiteral("klucz %1 zmieniony na %2").arg(stare.value(it.key()), nowy);
            naLiscie << stare.value(it.key()) + u'>' + nowy;
        }
        const int wszystkich = int(pary.size());
        QCOMPARE(wszystkich, kZgloszen + 1);
        naLiscie.sort();
        QVERIFY(przyOknie);
        przyOknie->sort();
        QCOMPARE(*przyOknie, naLiscie);

        // The message says that a window lists them, and that window does, every one.
        QVERIFY2(koniec.contains(zapowiedzListy(wszystkich)), qPrintable(koniec));
        QCOMPARE(fx->host().lists.size(), 1);
        const core::ListRequest lista = fx->host().lists.first();
        QCOMPARE(int(lista.lines.size()), wszystkich);
        const QString linie = lista.lines.join(u'\n');
        for (const QString &para : std::as_const(pary))
            QVERIFY2(linie.contains(para), qPrintable(para + '\n' + linie));
        // Said as it may have come about, a database put back from a copy among the causes.
        QVERIFY2(lista.text.contains(QStringLiteral("wróciła z kopii")), qPrintable(lista.text));
        QVERIFY2(!lista.text.contains(QStringLiteral("od stanowiska")), qPrintable(lista.text));
        QCOMPARE(QDir(core::state().KatalogDanych)
                     .entryList({QStringLiteral("Nowe_klucze*")}, QDir::Files),
                 QStringList());

        // Opened again from the settings window: every row with when and by what.
        QTest::mouseClick(f.NoweKlucze, Qt::LeftButton);
        QCOMPARE(fx->host().lists.size(), 2);
        const core::ListRequest znowu = fx->host().lists.last();
        QCOMPARE(int(znowu.lines.size()), wszystkich);
        const QString operacja = paczka ? QStringLiteral("Wczytanie paczki danych")
                                        : QStringLiteral("Odzyskanie archiwum");
        for (const QString &linia : std::as_const(znowu.lines))
            QVERIFY2(linia.contains(operacja), qPrintable(linia));
        for (const QString &para : std::as_const(pary))
            QVERIFY2(znowu.lines.join(u'\n').contains(para), qPrintable(para));

        // The same file taken again: nothing renamed, nothing named, the list as it was.
        fx->host().messages.clear();
        fx->host().fileAnswers.enqueue(archiwum);
        fx->host().answerYes();
        QTest::mouseClick(paczka ? f.XPButton9 : f.XPButton3, Qt::LeftButton);
        const QStringList drugie = fx->host().messageTexts();
        QVERIFY2(std::any_of(drugie.cbegin(), drugie.cend(),
                             [&](const QString &t) { return t.startsWith(poczatek); }),
                 qPrintable(drugie.join('\n')));
        QVERIFY2(!drugie.join('\n').contains(QStringLiteral("nowe klucze")),
                 qPrintable(drugie.join('\n')));
        QCOMPARE(fx->host().lists.size(), 2);
        QStringList poDrugim = listaZInnegoPolaczenia();
        poDrugim.sort();
        QCOMPARE(poDrugim, naLiscie);
    }

    // The list of renamed rows is this database's own record: its archive keeps it, and this
    // database put back from that archive gets it back, once however often it is restored; a
    // package carries none (its file has not even the table), and neither an archive nor a
    // package of this database adds its list to another database's.
    void listaTejBazy_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }
    void listaTejBazy()
    {
        QFETCH(bool, serwer);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server");
        if (serwer)
            QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_s"), env().path(QStringLiteral("S"))));
        else
            QVERIFY(openInstallation(env().path(QStringLiteral("Z")), QStringLiteral("Ż")));
        QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET IDUni=?"), {QStringLiteral("Ż")}));
        QVERIFY(fx->wczytaj());
        const int klient = zapiszKlienta(QStringLiteral("Kowal"));
        QVERIFY(klient > 0);
        QCOMPARE(noweZgloszenia(1, QStringLiteral("2031-05-05"), klient).size(), 1);
        const QString wpis = QStringLiteral("INSERT INTO TS_NoweKlucze (Kiedy, Operacja, Tabela, "
                                            "StaryKlucz, NowyKlucz, Wiersz, Przyjety) VALUES "
                                            "(?, ?, ?, ?, ?, ?, ?)");
        QVERIFY(sql(wpis, {QStringLiteral("2031-05-05 10:00:00"),
                           QStringLiteral("Odzyskanie archiwum"), QStringLiteral("TS_Zgloszenia"),
                           QStringLiteral("7Ż"), QStringLiteral("9Ż"),
                           QStringLiteral("Zgłoszenie z dnia 2031-05-05"),
                           QStringLiteral("Zgłoszenie z dnia 2031-05-04")}));
        const QStringList tutaj{QStringLiteral("7Ż>9Ż")};
        QCOMPARE(listaZInnegoPolaczenia(), tutaj);

        const QString paczka = env().path(QStringLiteral("Paczka.db"));
        QVERIFY(build(paczka, BuildMode::Package, QStringLiteral("2031-05-01"),
                      QStringLiteral("2031-05-31")));
        {
            QSqlDatabase db = openOwn(kObcy, paczka);
            QVERIFY(db.isOpen());
            QVERIFY(!core::TableExists(db, QStringLiteral("TS_NoweKlucze")));
        }
        core::closeConnection(kObcy);
        const QString archiwum = env().path(QStringLiteral("Archiwum.db"));
        QVERIFY(build(archiwum, BuildMode::Archive));
        {
            QSqlDatabase db = openOwn(kObcy, archiwum);
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TS_NoweKlucze WHERE "
                                          "StaryKlucz=?"),
                           {QStringLiteral("7Ż")}, db)
                         .toInt(),
                     1);
        }
        core::closeConnection(kObcy);

        // This database put back from its archive (the list lost with it): back, once.
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_NoweKlucze")));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(przyjmij(archiwum, false), QString());
            QCOMPARE(listaZInnegoPolaczenia(), tutaj);
        }

        // Another database: neither the archive nor the package brings the list.
        QVERIFY(otworzB());
        QCOMPARE(przyjmij(archiwum, false), QString());
        QCOMPARE(przyjmij(paczka, true), QString());
        QVERIFY2(!listaZInnegoPolaczenia().contains(tutaj.first()),
                 qPrintable(listaZInnegoPolaczenia().join(u' ')));
    }

    // The mark keeps every letter the program takes, one an older version stored with a blank
    // or a control character included: raised by the saves, read back for that letter alone,
    // kept when the mark is written anew; an older copy of the file taken as the main one then
    // gives none of that letter's keys again.
    void znakKazdejLitery_data()
    {
        QTest::addColumn<QString>("l");
        QTest::newRow("space") << QStringLiteral(" ");
        QTest::newRow("tab") << QStringLiteral("\t");
        QTest::newRow("no-break space") << QString(QChar(0xA0));
        QTest::newRow("percent sign") << QStringLiteral("%");
        QTest::newRow("Polish letter") << QStringLiteral("Ż");
        QTest::newRow("letter") << QStringLiteral("C");
    }
    void znakKazdejLitery()
    {
        QFETCH(QString, l);
        const QString z = QStringLiteral("TS_Zgloszenia");
        QVERIFY(core::podniesZnakKluczy(z, QStringLiteral("Q"), 9));
        // As an older version left the letter; the office's keys from here on end with it.
        QVERIFY(sql(QStringLiteral("UPDATE TS_Ustawienia SET IDUni=?"), {l}));
        QVERIFY(fx->wczytaj());
        QCOMPARE(litera(), l);
        QCOMPARE(noweZgloszenia(2, QStringLiteral("2031-05-05")).size(), 2);
        const QString starsza = env().path(QStringLiteral("starsza.db"));
        QVERIFY(build(starsza, BuildMode::WholeCopy));
        const QVector<int> ids = noweZgloszenia(3, QStringLiteral("2031-05-06"));
        QCOMPARE(ids.size(), 3);
        const qint64 ostatni = numer(kluczZgloszenia(ids.last()), l);
        QVERIFY(ostatni > 0);
        QCOMPARE(core::znakKluczy(z, l), ostatni);
        // Written anew past its length by another letter's raise: every letter's line stays.
        {
            QFile f(core::plikZnakowKluczy());
            QVERIFY(f.open(QIODevice::Append));
            while (f.size() < core::kDlugoscZnakow)
                QVERIFY(f.write("Q TS_Zgloszenia 8\n") > 0);
        }
        QVERIFY(core::podniesZnakKluczy(z, QStringLiteral("Q"), 10));
        QVERIFY(QFileInfo(core::plikZnakowKluczy()).size() < core::kDlugoscZnakow);
        QCOMPARE(core::znakKluczy(z, l), ostatni);
        QCOMPARE(core::znakKluczy(z, QStringLiteral("Q")), 10);

        const QSet<QString> dane = kluczeBazy();
        QVERIFY(wezJakoPlikGlowny(starsza));
        const QVector<int> nowy = noweZgloszenia(1, QStringLiteral("2031-06-01"));
        QCOMPARE(nowy.size(), 1);
        const QString klucz = kluczZgloszenia(nowy.first());
        QVERIFY2(!dane.contains(klucz), qPrintable(klucz + QStringLiteral(" given before")));
        QVERIFY2(numer(klucz, l) > ostatni, qPrintable(klucz));
    }

    // What the start says of a mark that lags behind the file (deleted, an older one, another
    // installation's copied in) holds for the rest of the run: the mark is written at once with
    // the numbers the start read, and an older copy of the file taken as the main one afterwards
    // ("Importuj bazę") gives no booking's or client's key given before.
    void obietnicaStartuDotrzymana_data()
    {
        QTest::addColumn<QString>("znak"); // "-": no file
        QTest::newRow("mark deleted") << QStringLiteral("-");
        QTest::newRow("an older mark") << QStringLiteral("A TS_Zgloszenia 5\nA TS_Klienci 2\n");
        QTest::newRow("another installation's mark copied in")
            << QStringLiteral("B TS_Zgloszenia 50\nB TS_Klienci 9\n");
    }
    void obietnicaStartuDotrzymana()
    {
        QFETCH(QString, znak);
        const QString z = QStringLiteral("TS_Zgloszenia");
        const QString k = QStringLiteral("TS_Klienci");
        const QString starsza = env().path(QStringLiteral("starsza.db"));
        QVERIFY(build(starsza, BuildMode::WholeCopy));
        const int klient = zapiszKlienta(QStringLiteral("Nowy"));
        QVERIFY(klient > 0);
        QCOMPARE(noweZgloszenia(3, QStringLiteral("2031-05-05"), klient).size(), 3);
        const QSet<QString> zgloszenia = kluczeTabeli(z);
        const QSet<QString> klienci = kluczeTabeli(k);
        const qint64 doZgloszen = core::najwyzszyNumerKlucza(core::ConBaza(), z, litera());
        const qint64 doKlientow = core::najwyzszyNumerKlucza(core::ConBaza(), k, litera());
        QVERIFY(doZgloszen > 12 && doKlientow > 0);

        // The next start finds the mark so.
        QVERIFY(zapiszZnak(znak));
        core::state().BrakZnakuKluczyZgloszony = false;
        fx->host().messages.clear();
        core::sprawdzZnakKluczy(core::ConBaza());
        QCOMPARE(fx->host().messageTexts().size(), 1);
        // Written at once: another run reads the numbers from the file.
        QCOMPARE(znakWPliku(litera(), z), doZgloszen);
        QCOMPARE(znakWPliku(litera(), k), doKlientow);

        QVERIFY(wezJakoPlikGlowny(starsza));
        const int staryKlient = value(QStringLiteral("SELECT MIN(ID) FROM TS_Klienci")).toInt();
        const QVector<int> nowe = noweZgloszenia(3, QStringLiteral("2031-06-01"), staryKlient);
        QCOMPARE(nowe.size(), 3);
        for (const int id : nowe) {
            const QString klucz = kluczZgloszenia(id);
            QVERIFY2(!zgloszenia.contains(klucz) && numer(klucz, litera()) > doZgloszen,
                     qPrintable(klucz + QStringLiteral(" given before")));
        }
        const int nowyKlient = zapiszKlienta(QStringLiteral("Drugi"));
        QVERIFY(nowyKlient > 0);
        const QString kluczKlienta =
            value(QStringLiteral("SELECT IDUni FROM TS_Klienci WHERE ID=?"), {nowyKlient})
                .toString();
        QVERIFY2(!klienci.contains(kluczKlienta) && numer(kluczKlienta, litera()) > doKlientow,
                 qPrintable(kluczKlienta + QStringLiteral(" given before")));
    }

    // A server whose numbering has given its last number, met by the lift of a desk's first key
    // of a run (to the mark of a desk that saved before) and by a restore's and a merge's lift:
    // refused in the file's words, never the server's text, nothing written.
    void serwerNaGranicyPrzyPodniesieniu_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("co");
        const QString z = QStringLiteral("TS_Zgloszenia");
        const QString k = QStringLiteral("TS_Klienci");
        QTest::newRow("new booking") << z << QStringLiteral("new");
        QTest::newRow("another office's booking edited") << z << QStringLiteral("edit");
        QTest::newRow("new client") << k << QStringLiteral("new");
        QTest::newRow("another office's client edited") << k << QStringLiteral("edit");
        QTest::newRow("archive restored") << z << QStringLiteral("restore");
        QTest::newRow("package merged") << z << QStringLiteral("merge");
    }
    void serwerNaGranicyPrzyPodniesieniu()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, co);
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        const bool zgloszenia = tabela == QLatin1String("TS_Zgloszenia");
        const bool przyjecie = co == QLatin1String("restore") || co == QLatin1String("merge");
        const QString plik = env().path(QStringLiteral("przyjety.db"));
        if (przyjecie)
            QVERIFY(build(plik,
                          co == QLatin1String("merge") ? BuildMode::Package : BuildMode::Archive));
        // A database this run has not numbered yet, as a desk's new run finds it.
        static int bazy = 0;
        QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_podniesienie%1").arg(++bazy),
                         env().path(QStringLiteral("P"))));
        QVERIFY(put(core::ConBaza(), "TS_Klienci", {"ID", "Nazwisko", "IDUni"},
                    {900001, "Obcy", "1B"}));
        QVERIFY(put(core::ConBaza(), "TS_Zgloszenia", {"ID", "IDP", "Data", "IDUni"},
                    {900001, 900001, "2031-05-04", "1B"}));
        // The desk saved before: its mark.
        QVERIFY(zapiszZnak(QStringLiteral("A TS_Zgloszenia 5\nA TS_Klienci 5\n")));
        QVERIFY(sql(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'id'), 2147483647)"),
                    {tabela}));
        const QString stan = QStringLiteral("SELECT (SELECT COUNT(*) || ':' || string_agg(IDUni, "
                                            "' ' ORDER BY ID) FROM TS_Klienci) || '/' || (SELECT "
                                            "COUNT(*) || ':' || string_agg(IDUni, ' ' ORDER BY ID) "
                                            "FROM TS_Zgloszenia)");
        const QString przed = value(stan).toString();
        QString blad;
        if (co == QLatin1String("new") || co == QLatin1String("edit")) {
            core::BladBazy b;
            if (zgloszenia && co == QLatin1String("new")) {
                noweZgloszenia(1, QStringLiteral("2031-05-05"), 900001, &b);
            } else if (zgloszenia) {
                booking::ZapisWierszy e;
                e.idZgloszenia = 900001;
                e.literaBazy = litera();
                e.kolumny = {{QStringLiteral("Ilosc"), 2}};
                b = booking::zapiszZgloszenia(core::ConBaza(), e);
            } else {
                zapiszKlienta(QStringLiteral("Obcy"), co == QLatin1String("new") ? 0 : 900001, &b);
            }
            QVERIFY(!b.ok);
            blad = b.opis;
        } else if (co == QLatin1String("restore")) {
            const WynikOdzyskania w = odzyskaj(plik);
            QVERIFY(!w.ok);
            blad = w.blad;
        } else {
            blad = przyjmij(plik, true);
            QVERIFY(blad.startsWith(QStringLiteral("merge: ")));
            blad = blad.mid(7);
        }
        QCOMPARE(blad,
                 QStringLiteral("Tabela %1: numery sięgają 2147483647, a program numeruje wiersze "
                                "najwyżej do 2147483647 - nie zostaje numer dla nowego wiersza.")
                     .arg(tabela));
        QCOMPARE(value(stan).toString(), przed);
    }

    // A server database whose booking or client took the last key, archived and restored into
    // another server database: refused before any row, naming the row as the windows show it
    // and the way back; a file installation takes that archive whole.
    void ostatniKluczArchiwumNaSerwer_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::newRow("booking") << QStringLiteral("TS_Zgloszenia");
        QTest::newRow("client") << QStringLiteral("TS_Klienci");
    }
    void ostatniKluczArchiwumNaSerwer()
    {
        QFETCH(QString, tabela);
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        const bool zgloszenia = tabela == QLatin1String("TS_Zgloszenia");
        QVERIFY(
            naSerwer(QStringLiteral("kolvera_klucze_ostatni"), env().path(QStringLiteral("S"))));
        const int klient = zapiszKlienta(QStringLiteral("Kowal"));
        QVERIFY(klient > 0);
        QVERIFY(sql(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'id'), 2147483646)"),
                    {tabela}));
        int id = 0;
        if (zgloszenia) {
            const QVector<int> ids = noweZgloszenia(1, QStringLiteral("2031-05-05"), klient);
            QCOMPARE(ids.size(), 1);
            id = ids.first();
        } else {
            id = zapiszKlienta(QStringLiteral("Ostatni"));
        }
        QCOMPARE(
            value(QStringLiteral("SELECT IDUni FROM %1 WHERE ID=?").arg(tabela), {id}).toString(),
            QStringLiteral("2147483647A"));
        const QString archiwum = env().path(QStringLiteral("ostatni.db"));
        QVERIFY(build(archiwum, BuildMode::Archive));
        QString wiersz;
        {
            QSqlDatabase a = openOwn(kObcy, archiwum);
            wiersz =
                dictionaries::opisWiersza(
                    a, tabela,
                    value(QStringLiteral("SELECT ID FROM %1 WHERE IDUni='2147483647A'").arg(tabela),
                          {}, a))
                    .co;
        }
        core::closeConnection(kObcy);
        QVERIFY(wiersz.contains(zgloszenia ? QStringLiteral("z dnia 2031-05-05")
                                           : QStringLiteral("Ostatni")));

        // Another server database, on a desk of its own.
        QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_t"), env().path(QStringLiteral("T"))));
        const WynikOdzyskania w = odzyskaj(archiwum);
        QVERIFY(!w.ok);
        QVERIFY2(w.blad.startsWith(wiersz + QStringLiteral(" ma klucz 2147483647A")),
                 qPrintable(w.blad));
        QVERIFY2(w.blad.contains(QStringLiteral("instalacja z bazą danych w pliku")),
                 qPrintable(w.blad));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TS_Zgloszenia")).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TS_Klienci")).toInt(), 0);

        // The way back the refusal names.
        QVERIFY(openInstallation(env().path(QStringLiteral("N")), QStringLiteral("A")) &&
                fx->wczytaj());
        const WynikOdzyskania p = odzyskaj(archiwum);
        QVERIFY2(p.ok, qPrintable(p.blad));
        QCOMPARE(kluczeTabeli(tabela, QStringLiteral("IDUni='2147483647A'")).size(), 1);
    }

    // A desk without the mark (none, or one without the letter's lines) started on a server
    // database that holds no key of the letter yet: told before any key what to do where the
    // office's data are elsewhere (the archive restored first, or the desk that holds the mark
    // started first); the first save says nothing more. With its mark, or on a file, nothing.
    void serwerPierwszyStartBezZnaku_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<QString>("znak"); // "-": no file
        QTest::addColumn<QString>("poczatek");
        const QString reszta = QStringLiteral(", a baza danych na serwerze nie ma jeszcze "
                                              "zgłoszeń ani klientów z literą A.");
        QTest::newRow("server, mark missing")
            << true << QStringLiteral("-")
            << QStringLiteral("W folderze programu brak pliku Kolvera.klucze (%1)") + reszta;
        QTest::newRow("server, another installation's mark")
            << true << QStringLiteral("B TS_Zgloszenia 50\nB TS_Klienci 9\n")
            << QStringLiteral("Plik Kolvera.klucze (%1) nie zna żadnego klucza z literą A") +
                   reszta;
        QTest::newRow("server, the mark kept")
            << true << QStringLiteral("A TS_Zgloszenia 12\nA TS_Klienci 4\n") << QString();
        QTest::newRow("file, mark missing") << false << QStringLiteral("-") << QString();
    }
    void serwerPierwszyStartBezZnaku()
    {
        QFETCH(bool, serwer);
        QFETCH(QString, znak);
        QFETCH(QString, poczatek);
        if (serwer && !TestEnvironment::serverAvailable())
            QSKIP("no test server");
        if (serwer)
            QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_z"), env().path(QStringLiteral("S"))));
        else
            QVERIFY(openInstallation(env().path(QStringLiteral("N")), QStringLiteral("A")) &&
                    fx->wczytaj());
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia")));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Klienci")));
        QVERIFY(zapiszZnak(znak));
        core::state().BrakZnakuKluczyZgloszony = false;
        fx->host().messages.clear();
        {
            const OstrzezeniaArg ostrzezenia;
            core::sprawdzZnakKluczy(core::ConBaza());
            QCOMPARE(OstrzezeniaArg::lista(), QStringList());
        }
        const QStringList teksty = fx->host().messageTexts();
        if (poczatek.isEmpty()) {
            QCOMPARE(teksty, QStringList());
        } else {
            QCOMPARE(teksty.size(), 1);
            QCOMPARE(teksty.first().section(QChar(13), 0, 0),
                     poczatek.arg(QDir::toNativeSeparators(core::plikZnakowKluczy())));
            for (const QString &rada :
                 {QStringLiteral("odzyskaj archiwum biura („Odzyskaj archiwum”"),
                  QStringLiteral("najpierw uruchom program na stanowisku, które ma plik "
                                 "Kolvera.klucze biura")})
                QVERIFY2(teksty.first().contains(rada), qPrintable(teksty.first()));
            QCOMPARE(fx->host().messages.first().icon, 48);
        }
        // Said at the desk's first start there only: the next start, still before any key,
        // comes up without it.
        fx->host().messages.clear();
        core::state().BrakZnakuKluczyZgloszony = false;
        core::sprawdzZnakKluczy(core::ConBaza());
        QCOMPARE(fx->host().messageTexts(), QStringList());
        fx->host().messages.clear();
        QVERIFY(zapiszKlienta(QStringLiteral("Pierwszy")) > 0);
        QCOMPARE(fx->host().messageTexts(), QStringList());
    }

    // A desk's start on a server brings its mark up to the number the server's numbering gave
    // last, other desks' numbers included: where the server database is later put back from a
    // copy older than those numbers and the desks that gave them are gone, the desk's start
    // lifts the numbering above them again, and its first key is none given before.
    void startPodnosiZnakDoSerwera()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        const QString baza = QStringLiteral("kolvera_klucze_s");
        const QString d1 = env().path(QStringLiteral("D1"));
        const QString d2 = env().path(QStringLiteral("D2"));
        QVERIFY(naSerwer(baza, d2));
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia")));
        const int klient = zapiszKlienta(QStringLiteral("Kowal"));
        QVERIFY(klient > 0);
        // The older copy: the bookings and their numbering as they stand before desk 2 saves.
        QVERIFY(sql(QStringLiteral("CREATE TABLE zrzut_zgloszenia AS SELECT * FROM "
                                   "TS_Zgloszenia")));
        const qint64 numeracja =
            value(QStringLiteral("SELECT last_value FROM ts_zgloszenia_id_seq")).toLongLong();
        QCOMPARE(noweZgloszenia(3, QStringLiteral("2031-05-05"), klient).size(), 3);
        const QSet<QString> drugiego = kluczeBazy();
        const qint64 ostatni =
            value(QStringLiteral("SELECT last_value FROM ts_zgloszenia_id_seq")).toLongLong();

        QVERIFY(uruchomNaSerwerze(baza, d1));
        QCOMPARE(core::znakKluczy(QStringLiteral("TS_Zgloszenia"), litera()), ostatni);

        // Desk 2's computer gone; the server database put back from the older copy.
        QVERIFY(QDir(d2).removeRecursively());
        QVERIFY(sql(QStringLiteral("DELETE FROM TS_Zgloszenia")));
        QVERIFY(sql(QStringLiteral("INSERT INTO TS_Zgloszenia SELECT * FROM zrzut_zgloszenia")));
        QVERIFY(sql(QStringLiteral("SELECT setval('ts_zgloszenia_id_seq', ?)"),
                    {std::max<qint64>(numeracja, 1)}));
        QVERIFY(uruchomNaSerwerze(baza, d1));
        const QVector<int> nowy = noweZgloszenia(1, QStringLiteral("2031-06-01"), klient);
        QCOMPARE(nowy.size(), 1);
        const QString klucz = kluczZgloszenia(nowy.first());
        QVERIFY2(!drugiego.contains(klucz), qPrintable(klucz + QStringLiteral(" given before")));
    }

    // A restore into a server lifts the numbering, before its first row, above the keys of the
    // archive's own letter too (the letter it brings with its settings): a desk saving meanwhile
    // takes a number none of those keys has.
    void odzyskaniePodnosiLitereArchiwum()
    {
        if (!TestEnvironment::serverAvailable())
            QSKIP("no test server");
        // Office C's archive, its bookings keyed far above the server's numbers.
        const QString archiwum = archiwumBiura();
        QVERIFY(!archiwum.isEmpty());
        QVERIFY(changeFile(archiwum,
                           {QStringLiteral("UPDATE TS_Ustawienia SET IDUni='C'"),
                            QStringLiteral("UPDATE TS_Zgloszenia SET IDUni=(ID+5000)||'C'"),
                            QStringLiteral("UPDATE TS_Klienci SET IDUni=(ID+700)||'C'")},
                           kObcy));
        QVERIFY(naSerwer(QStringLiteral("kolvera_klucze_s"), env().path(QStringLiteral("S"))));
        QFile::remove(core::plikZnakowKluczy());
        qint64 zgloszen = -1;
        qint64 klientow = -1;
        QSqlDatabase d2 = TestEnvironment::drugieStanowisko(QStringLiteral("test_biurko2"));
        QVERIFY(d2.isOpen());
        const WynikOdzyskania w = odzyskaj(archiwum, [&](const QVariant &) {
            if (zgloszen >= 0)
                return;
            // Where the numbering stands when the first row comes in, as another desk sees it.
            QSqlQuery q(d2);
            if (q.exec(QStringLiteral("SELECT (SELECT last_value FROM ts_zgloszenia_id_seq), "
                                      "(SELECT last_value FROM ts_klienci_id_seq)")) &&
                q.next()) {
                zgloszen = q.value(0).toLongLong();
                klientow = q.value(1).toLongLong();
            }
        });
        d2 = QSqlDatabase();
        core::closeConnection(QStringLiteral("test_biurko2"));
        QVERIFY2(w.ok, qPrintable(w.blad));
        QCOMPARE(litera(), QStringLiteral("C"));
        const qint64 doZgloszen = core::najwyzszyNumerKlucza(
            core::ConBaza(), QStringLiteral("TS_Zgloszenia"), QStringLiteral("C"));
        QVERIFY(doZgloszen > 5000);
        QVERIFY2(zgloszen >= doZgloszen, qPrintable(QString::number(zgloszen)));
        QVERIFY2(klientow > 700, qPrintable(QString::number(klientow)));
    }
};

QTEST_MAIN(KluczeTest)
#include "tst_klucze.moc"
