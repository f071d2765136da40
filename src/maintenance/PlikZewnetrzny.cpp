#include "maintenance/PlikZewnetrzny.h"
#include "maintenance/PlikZewnetrznyWewnatrz.h"

#include "core/Database.h"
#include "core/KopiaBazy.h"
#include "core/Liczniki.h"
#include "core/Schema.h"
#include "core/SqlCipherDriver.h"
#include "core/Warunek.h"
#include "maintenance/NazwyPliku.h"
#include "maintenance/WartosciPliku.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace maintenance
{

namespace plik
{

QSet<QString> kolumnyTabeli(QSqlDatabase db, const QString &table)
{
    QSet<QString> out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table name comes from the schema.
    if (!q.exec(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table)))
        return out;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        out.insert(rec.fieldName(i).toLower());
    return out;
}

WynikSprawdzenia odmowa(const QString &blad, bool kluczeUni)
{
    WynikSprawdzenia w;
    w.blad = blad;
    w.kluczeUni = kluczeUni;
    return w;
}

WynikSprawdzenia przyjety()
{
    WynikSprawdzenia w;
    w.ok = true;
    return w;
}

WynikSprawdzenia bladTabeli(const QString &table, const QSqlQuery &q)
{
    return odmowa(QStringLiteral("Tabela %1: nie można jej odczytać (%2).")
                      .arg(table, q.lastError().text()));
}

WynikKroku krok(const WynikSprawdzenia &wynik)
{
    WynikKroku k;
    k.wynik = wynik;
    return k;
}

} // namespace plik

using namespace plik;

namespace
{

// The engine's files beside a file in write-ahead mode, which it makes even for a reader.
const QStringList kPlikiObok = {QStringLiteral("-wal"), QStringLiteral("-shm")};

// Per connection: those of them that were not there when the file was opened.
QHash<QString, QStringList> &utworzoneObok()
{
    static QHash<QString, QStringList> h;
    return h;
}

// One connection on the file, read-only, with the type check's function: the one the caller
// keeps, or one of those that share the check's work.
bool otworzPolaczenie(const QString &name, const QString &path, const QString &key,
                      QString *blad)
{
    QSqlDatabase db =
        QSqlDatabase::addDatabase(QString::fromLatin1(core::kSqlCipherDriverName), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("READONLY"));
    if (!db.open(QString(), key)) {
        *blad = db.lastError().text();
        return false;
    }
    if (!zarejestrujKontroleTypow(db)) {
        *blad = QStringLiteral("Nie można przygotować kontroli pliku.");
        return false;
    }
    return true;
}

bool otworz(const QString &name, const QString &path, const QString &key, QString *blad)
{
    core::registerSqlCipherDriver();
    zamknijPlikZewnetrzny(name);
    QStringList brak;
    for (const QString &koncowka : kPlikiObok) {
        if (!QFileInfo::exists(path + koncowka))
            brak << path + koncowka;
    }
    utworzoneObok().insert(name, brak);
    return otworzPolaczenie(name, path, key, blad);
}

// The page size of the program's encrypted files.
constexpr int kStronaPliku = 4096;

// The engine's extended code of reading the schema of the file at `path` read-only, with `key`
// (none: a plain file) and, for an encrypted one, the program's other cipher settings (those
// SQLCipher 3 writes) in pages of `strona` bytes; SQLITE_OK when it reads.
int kodOdczytu(const QString &path, const QString &key, int strona)
{
    sqlite3 *db = nullptr;
    int kod = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY,
                              nullptr);
    if (kod == SQLITE_OK && !key.isEmpty()) {
        const QByteArray k = key.toUtf8();
        kod = sqlite3_key(db, k.constData(), int(k.size()));
        const QByteArray ustawienia =
            QStringLiteral("PRAGMA cipher_compatibility = 3; PRAGMA cipher_page_size = %1;")
                .arg(strona)
                .toUtf8();
        if (kod == SQLITE_OK)
            kod = sqlite3_exec(db, ustawienia.constData(), nullptr, nullptr, nullptr);
    }
    if (kod == SQLITE_OK)
        kod = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (kod != SQLITE_OK && db)
        kod = sqlite3_extended_errcode(db);
    sqlite3_close(db);
    return kod;
}

// What the file at `path` shows of itself, read as the program reads it; the other page sizes
// are tried only where the program's own read it as no database, which a wrong password does
// as well.
OdczytPliku czytajOdczyt(const QString &path)
{
    OdczytPliku o;
    QFile f(path);
    o.jawny = f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
    o.dziennik = QFileInfo::exists(path + kPlikiObok.first());
    const QString key = o.jawny ? QString() : core::hasloBazy();
    o.kodSilnika = kodOdczytu(path, key, kStronaPliku);
    if (o.jawny || o.kodSilnika != SQLITE_NOTADB)
        return o;
    for (const int strona : {1024, 2048, 8192, 16384, 32768, 65536, 512}) {
        if (kodOdczytu(path, key, strona) == SQLITE_OK) {
            o.stronyHasla = strona;
            break;
        }
    }
    return o;
}

WynikKroku sprawdzSpojnosc(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next()
        || q.value(0).toString() != QLatin1String("ok"))
        return krok(odmowa(QStringLiteral("Plik jest uszkodzony (nie przeszedł kontroli "
                                          "spójności bazy danych).")));
    return krok(przyjety());
}

WynikKroku sprawdzNazwyIBudowe(QSqlDatabase db, const WymaganiaPliku &w)
{
    for (const QString &table : w.tabele) {
        if (core::schemaIndexOf(table) < 0)
            return krok(odmowa(QStringLiteral("Nieznana tabela %1.").arg(table)));
    }
    return krok(sprawdzBudowe(db));
}

using Krok = std::function<WynikKroku(QSqlDatabase)>;

// The steps of the check in the order in which a file is refused for the first step it fails.
// The first, the engine's check of the whole file, is as long as the pass over the largest
// table; the steps read nothing another step writes, so any connection may take any of them.
std::vector<Krok> krokiKontroli(const WymaganiaPliku &w)
{
    std::vector<Krok> kroki{sprawdzSpojnosc,
                            [&w](QSqlDatabase db) { return sprawdzNazwyIBudowe(db, w); }};
    for (int index = 0; index < core::schemaTables().size(); ++index) {
        kroki.push_back([&w, index](QSqlDatabase db) { return sprawdzTabele(db, index, w); });
        kroki.push_back([&w, index](QSqlDatabase db) { return sprawdzLicznik(db, index, w); });
        if (w.kluczeUni.contains(core::schemaTables().at(index).name))
            kroki.push_back(
                [&w, index](QSqlDatabase db) { return sprawdzKlucze(db, index, w); });
    }
    return kroki;
}

// The steps shared between connections on the file, each taken once. The engine's check goes
// first to a connection of its own, while the caller's connection, open already, begins the
// table passes; it is taken last by whichever connection is left, should no other open.
// A step after a refusal already found is not run: the refusal of an earlier step still wins.
class WspolneKroki
{
public:
    explicit WspolneKroki(std::vector<Krok> kroki)
        : m_kroki(std::move(kroki)), m_wyniki(m_kroki.size()), m_nastepny(1),
          m_pierwszaOdmowa(m_kroki.size())
    {
    }

    void wykonuj(QSqlDatabase db, bool najpierwSpojnosc)
    {
        if (najpierwSpojnosc)
            wykonajSpojnosc(db);
        for (size_t i = m_nastepny++; i < m_kroki.size(); i = m_nastepny++) {
            if (i > m_pierwszaOdmowa.load())
                break;
            wykonaj(i, db);
        }
        wykonajSpojnosc(db);
    }

    // The values listed by the steps, in the steps' order, at most kNajwiecejWartosci of each
    // table; `wiecej` when any step found more.
    QList<WartoscPliku> lista(bool *wiecej) const
    {
        QList<WartoscPliku> out;
        *wiecej = false;
        for (const WynikKroku &k : m_wyniki) {
            out += k.lista;
            *wiecej = *wiecej || k.wiecej;
        }
        return out;
    }

    // The result of the first step refused, in the steps' order.
    WynikKroku wynik() const
    {
        for (const WynikKroku &k : m_wyniki) {
            if (!k.wynik.ok)
                return k;
        }
        return krok(przyjety());
    }

    bool zostalo() const { return !m_spojnosc.load() || m_nastepny.load() < m_kroki.size(); }

private:
    void wykonajSpojnosc(QSqlDatabase db)
    {
        if (!m_spojnosc.exchange(true))
            wykonaj(0, db);
    }

    void wykonaj(size_t i, QSqlDatabase db)
    {
        m_wyniki[i] = m_kroki[i](db);
        if (m_wyniki[i].wynik.ok)
            return;
        size_t dotad = m_pierwszaOdmowa.load();
        while (i < dotad && !m_pierwszaOdmowa.compare_exchange_weak(dotad, i)) {
        }
    }

    const std::vector<Krok> m_kroki;
    std::vector<WynikKroku> m_wyniki;
    std::atomic<size_t> m_nastepny;
    std::atomic<size_t> m_pierwszaOdmowa;
    std::atomic<bool> m_spojnosc{false};
};

// The page cache of a connection while it checks, in KiB. Every pass reads each page once, so a
// larger cache saves no reading; a small one keeps the pages it decrypts in the processor's own
// cache, where the driver's 64 MiB goes through main memory: three connections on a million
// bookings take 1.2 s with it, 1.7 to 2.3 s without.
constexpr qint64 kPamiecKontroliKiB = 2000;

// Below this size a file is checked on the caller's connection alone: another connection pays
// the key's derivation again (about 50 ms of the processor), more than it takes off a check
// whose passes are that short, and a small package would pay it whole.
constexpr qint64 kPlikDlaWatkow = 32 * 1024 * 1024;

// Connections besides the caller's that share the check of a file of `bajty` bytes: the engine's
// check of the whole file and the largest table's passes each take about a second on a million
// bookings, and each connection pays the key's derivation once.
int dodatkowychPolaczen(qint64 bajty)
{
    if (bajty < kPlikDlaWatkow)
        return 0;
    return std::clamp(QThread::idealThreadCount() - 1, 0, 2);
}

// Checks the file open on `db` (at `path`, with `key`), sharing the steps with further
// connections of its own, each opened, used and closed on a thread of its own.
WynikSprawdzenia sprawdz(QSqlDatabase db, const QString &path, const QString &key,
                         const WymaganiaPliku &w)
{
    WspolneKroki kroki(krokiKontroli(w));
    // The program's own build, made once, on the caller's thread, before the threads read it.
    wzorSchematu();
    // The program's collation readies its rules at its first comparison: once, before the
    // threads share it (a file's own schema may name it for a column the steps compare).
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT 'a' < 'b' COLLATE %1")
                   .arg(QLatin1String(core::kKolacjaPolska)));
    }
    const qint64 bajty = QFileInfo(path).size();
    const int dodatkowe = dodatkowychPolaczen(bajty);
    // A file checked on the caller's connection alone is held in its cache whole: the check's
    // passes (the engine's, then each table's) and the caller's own reading of the rows after
    // it then decrypt each page once, where the small cache decrypted it again at each pass.
    // The caller reads the file on with the cache it opened it with, which holds it as well.
    const core::PageCache pamiec(db, bajty < kPlikDlaWatkow
                                         ? std::max(kPamiecKontroliKiB, bajty / 1024 + 1024)
                                         : kPamiecKontroliKiB);
    std::vector<std::thread> watki;
    for (int n = 1; n <= dodatkowe; ++n) {
        const QString name = db.connectionName() + QStringLiteral("#") + QString::number(n);
        try {
            watki.emplace_back([&kroki, name, path, key] {
                QString blad;
                if (otworzPolaczenie(name, path, key, &blad) && kroki.zostalo()) {
                    QSqlDatabase wlasna = QSqlDatabase::database(name, false);
                    const core::PageCache pamiec(wlasna, kPamiecKontroliKiB);
                    kroki.wykonuj(wlasna, true);
                }
                core::closeConnection(name);
            });
        } catch (const std::system_error &) {
            // No thread to be had: the caller's connection takes the steps.
            break;
        }
    }
    kroki.wykonuj(db, false);
    for (std::thread &t : watki)
        t.join();
    const WynikKroku wynik = kroki.wynik();
    if (wynik.zlaWartosc)
        return odmowaWartosci(db, *wynik.zlaWartosc, w);
    WynikSprawdzenia out = wynik.wynik;
    if (out.ok)
        out.wartosci = kroki.lista(&out.wiecejWartosci);
    return out;
}

} // namespace

WynikSprawdzenia otworzPlikZewnetrzny(const QString &connectionName, const QString &path,
                                      const WymaganiaPliku &wymagania)
{
    const QFileInfo plik(path);
    if (!plik.isFile())
        return odmowa(QStringLiteral("Nie znaleziono pliku."));
    if (plik.size() == 0)
        return odmowa(QStringLiteral("Plik jest pusty (0 bajtów)."));
    QString blad;
    QString key = core::hasloBazy();
    bool otwarty = otworz(connectionName, path, key, &blad);
    if (!otwarty && wymagania.takzeBezHasla) {
        key.clear();
        otwarty = otworz(connectionName, path, key, &blad);
    }
    if (!otwarty) {
        // Read before the connection's leftovers are cleared: what the reading makes beside
        // the file goes with them.
        const QString powod = powodNieczytelnosci(czytajOdczyt(path), wymagania.takzeBezHasla);
        zamknijPlikZewnetrzny(connectionName);
        return odmowa(powod);
    }
    const WynikSprawdzenia wynik =
        sprawdz(QSqlDatabase::database(connectionName, false), path, key, wymagania);
    if (!wynik.ok)
        zamknijPlikZewnetrzny(connectionName);
    return wynik;
}

QString powodNieczytelnosci(const OdczytPliku &o, bool takzeBezHasla)
{
    const QString nieDaSie =
        QStringLiteral("Plik nie daje się odczytać jako baza danych programu (program nie zna "
                       "jego budowy albo plik jest uszkodzony).");
    if (o.jawny && !takzeBezHasla)
        return QStringLiteral("Plik nie jest zabezpieczony hasłem programu, a program zabezpiecza "
                              "nim każdy taki plik.");
    // A reader of a file in write-ahead mode needs the log's index beside it, which it makes
    // where it is missing: in a folder it may not write that fails, the file being sound.
    const int glowny = o.kodSilnika & 0xff;
    if (o.dziennik && (glowny == SQLITE_CANTOPEN || glowny == SQLITE_READONLY))
        return QStringLiteral("Dziennik zapisu pliku (plik obok niego z końcówką -wal) nie daje "
                              "się odczytać w tym folderze: program nie może w nim zapisać "
                              "pliku, którego odczyt dziennika wymaga. Plik może być poprawny - "
                              "skopiuj go razem z plikami obok niego do folderu z prawem zapisu "
                              "i wskaż kopię.");
    if (o.jawny || glowny != SQLITE_NOTADB)
        return nieDaSie;
    if (o.stronyHasla > 0)
        return QStringLiteral("Plik jest zabezpieczony hasłem programu, ale zapisany stronami po "
                              "%1 bajtów, a program czyta tylko pliki o stronach po %2 bajtów - "
                              "nie daje się go odczytać jako bazy danych programu.")
            .arg(o.stronyHasla)
            .arg(kStronaPliku);
    return takzeBezHasla ? QStringLiteral("Plik nie jest bazą danych programu albo jest "
                                          "zabezpieczony innym hasłem.")
                         : QStringLiteral("Plik nie jest bazą danych programu zabezpieczoną "
                                          "jego hasłem.");
}

bool kopiujPlikZewnetrzny(const QString &path, const QString &cel, QString *blad)
{
    const QString zrodlo = QStringLiteral("KopiaPlikuZewnetrznego");
    const QString kopia = QStringLiteral("KopiaPlikuZewnetrznegoCel");
    QString key = core::hasloBazy();
    bool ok = otworz(zrodlo, path, key, blad);
    if (!ok) {
        key.clear();
        ok = otworz(zrodlo, path, key, blad);
    }
    // A journal left by a copy stopped while written would be played back into the new one.
    QFile::remove(cel);
    QFile::remove(cel + QStringLiteral("-journal"));
    ok = ok && core::openDatabaseFile(kopia, cel, key, true, false, blad);
    if (ok) {
        QSqlDatabase z = QSqlDatabase::database(zrodlo, false);
        QSqlDatabase c = QSqlDatabase::database(kopia, false);
        ok = core::kopiujCalaBaze(z, c, blad);
        // The copy carries the source's header, the log's mode with it: the main file keeps
        // its journal beside it as every file of the program does.
        QSqlQuery q(c);
        if (ok && !q.exec(QStringLiteral("PRAGMA journal_mode = DELETE"))) {
            *blad = q.lastError().text();
            ok = false;
        }
    }
    core::closeConnection(kopia);
    zamknijPlikZewnetrzny(zrodlo);
    if (!ok) {
        QFile::remove(cel);
        QFile::remove(cel + QStringLiteral("-journal"));
    }
    return ok;
}

bool przygotujPlikBazy(const QString &path, QString *blad)
{
    const QString name = QStringLiteral("PrzygotowaniePlikuBazy");
    bool ok = core::openDatabaseFile(name, path, core::hasloBazy(), false, false, blad)
              || core::openDatabaseFile(name, path, QString(), false, false, blad);
    if (ok) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        core::Transaction tx(db);
        ok = tx.isActive();
        if (!ok)
            *blad = tx.error();
        // A part the file lacks, whatever version it names: the upgrade runs only for an
        // older one, and the program cannot live without it (a booking saved without a column,
        // an archive without a table).
        if (ok && !core::CreateSchema(db)) {
            *blad = QStringLiteral("Nie udało się uzupełnić budowy pliku.");
            ok = false;
        }
        ok = ok && core::przeniesLiczniki(db, db, blad);
        if (ok && !tx.commit()) {
            *blad = tx.error();
            ok = false;
        }
    }
    core::closeConnection(name);
    return ok;
}

void zamknijPlikZewnetrzny(const QString &connectionName)
{
    core::closeConnection(connectionName);
    // A reader leaves the log and the index behind; the file is the operator's, or the copy the
    // import renames away from them. A log that holds something is not ours to drop, nor the
    // index of a log that holds something: another program may be writing it. The index of an
    // empty log, or of none, serves nobody.
    const auto pusty = [](const QString &log) {
        const QFileInfo f(log);
        return !f.exists() || (!f.isSymLink() && f.size() == 0);
    };
    const QStringList obok = utworzoneObok().take(connectionName);
    for (const QString &plik : obok) {
        const QFileInfo f(plik);
        const bool log = plik.endsWith(kPlikiObok.first());
        if (!f.exists() || f.isSymLink())
            continue;
        if (pusty(log ? plik : plik.chopped(kPlikiObok.last().size()) + kPlikiObok.first()))
            QFile::remove(plik);
    }
}

namespace
{

// The letter of the main database, which takes the rows of a restored or merged file; none
// while it is not open.
QString literaGlownej()
{
    QSqlDatabase db = core::ConBaza();
    return db.isOpen() ? core::literaInstalacji(db) : QString();
}

} // namespace

WymaganiaPliku wymaganiaArchiwum()
{
    WymaganiaPliku w;
    w.tabele = {QStringLiteral("TS_Klienci"),  QStringLiteral("TS_Auta"),
                QStringLiteral("TS_Kraj"),     QStringLiteral("TS_Region"),
                QStringLiteral("TS_Kierowcy"), QStringLiteral("TS_Zgloszenia"),
                QStringLiteral("TS_Ustawienia"), QStringLiteral("TS_Ulubione")};
    w.kolumny.insert(QStringLiteral("TS_Klienci"),
                     {QStringLiteral("IDUni"), QStringLiteral("IDK"), QStringLiteral("IDR")});
    w.kolumny.insert(QStringLiteral("TS_Region"), {QStringLiteral("IDP")});
    w.kolumny.insert(QStringLiteral("TS_Zgloszenia"),
                     {QStringLiteral("IDUni"), QStringLiteral("IDP"), QStringLiteral("IDK"),
                      QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("Kraj1"),
                      QStringLiteral("Kraj2"), QStringLiteral("Rejon1"), QStringLiteral("Rejon2")});
    w.kolumny.insert(QStringLiteral("TS_Ustawienia"), {QStringLiteral("IDKP")});
    w.takzeBezHasla = true;
    // The restore knows a booking by its key: one without a key of its own would be left out.
    w.kluczeUni = {QStringLiteral("TS_Zgloszenia")};
    w.literaKluczy = literaGlownej();
    // The office's own data comes back as it is, as far as the main database can hold it.
    QSqlDatabase glowna = core::ConBaza();
    w.wartosci = glowna.isOpen() && core::dialectOf(glowna) != core::Dialect::SQLite
                     ? PrzyjecieWartosci::Serwer
                     : PrzyjecieWartosci::Lista;
    w.ostatniNumer = true;
    return w;
}

WymaganiaPliku wymaganiaPaczki()
{
    WymaganiaPliku w;
    w.tabele = {QStringLiteral("TS_Klienci"), QStringLiteral("TS_Zgloszenia")};
    w.kolumny.insert(QStringLiteral("TS_Klienci"), {QStringLiteral("IDUni")});
    w.kolumny.insert(QStringLiteral("TS_Zgloszenia"),
                     {QStringLiteral("IDUni"), QStringLiteral("IDP")});
    w.kluczeUni = {QStringLiteral("TS_Klienci"), QStringLiteral("TS_Zgloszenia")};
    w.literaKluczy = literaGlownej();
    return w;
}

WymaganiaPliku wymaganiaBazy(bool tylkoZHaslem)
{
    WymaganiaPliku w;
    // An older file may lack the other tables: the upgrade after the import adds them.
    w.tabele = {QStringLiteral("TS_Ustawienia"), QStringLiteral("TS_Klienci"),
                QStringLiteral("TS_Zgloszenia")};
    w.takzeBezHasla = !tylkoZHaslem;
    w.idJakoKlucz = true;
    w.licznikiPodnoszone = true;
    // Its keys as the package build will check them, once the start-up has filled the
    // missing ones: an empty or shared key would fail every package made of it.
    w.kluczeUni = {QStringLiteral("TS_Klienci"), QStringLiteral("TS_Zgloszenia")};
    // It becomes the main file as it is.
    w.wartosci = PrzyjecieWartosci::Lista;
    w.ostatniNumer = true;
    return w;
}

QStringList wspolneKolumny(QSqlDatabase a, QSqlDatabase b, const QString &table)
{
    const int index = core::schemaIndexOf(table);
    if (index < 0)
        return {};
    const QString name = core::schemaTables().at(index).name;
    const QSet<QString> wA = kolumnyTabeli(a, name);
    const QSet<QString> wB = kolumnyTabeli(b, name);
    QStringList out;
    for (const core::ColumnDef &c : core::schemaColumns(index)) {
        const QString lower = c.name.toLower();
        if (wA.contains(lower) && wB.contains(lower))
            out << c.name;
    }
    return out;
}

} // namespace maintenance
