/*
 * Builds and opens the encrypted database the benchmarks run against, and measures them. generate
 * lets the program's own first start create an empty database (pierwszyStart), fills it with
 * seeded random rows (fill) and renames it into place; preparedCopy keeps that file in a cache
 * named by a hash of the options and schema and hands each run a fresh copy. The call order
 * matters: wlasneUstawienia must succeed first, since it points every settings store at the
 * benchmark's folder and sets the flag that pierwszyStart checks, and openMainCopy performs these
 * steps in order. The rest times work in wall and CPU milliseconds, alternates a measured side
 * with a baseline in rounds and reports medians, and reads a test PostgreSQL server's CPU time and
 * backends from /proc. It also drains query results, counts failed steps for the exit code, and
 * replaces the web view and dialogs with silent ones.
 */
#include "BenchData.h"

#include "core/BlokadaPliku.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/DialogHost.h"
#include "core/Liczniki.h"
#include "core/Schema.h"
#include "core/Settings.h"
#include "core/SqlCipherDriver.h"
#include "core/Startup.h"
#include "mainwindow/WebView.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <utility>
#include <vector>

namespace bench {

namespace
{

// Connection name used only by the generator, for the keyless opening in pierwszyStart and for the
// filling in generate. It is closed after each of those uses, so the name can be used again.
const QString kConnection = QStringLiteral("BenchDataGenerator");

// Surnames cover the letters the first tab's filters tell apart (Ą, Ć, Ł, Ó, Ś, Ż, Ź).
const char *const kSurnames[] = {
    "Nowak",     "Kowalski",   "Wiśniewski", "Wójcik",    "Kowalczyk", "Kamiński",
    "Lewandowski", "Zieliński", "Szymański", "Woźniak",   "Dąbrowski", "Kozłowski",
    "Jankowski", "Mazur",      "Kwiatkowski", "Krawczyk", "Piotrowski", "Grabowski",
    "Nowakowski", "Pawłowski", "Michalski",  "Adamczyk",  "Dudek",     "Zając",
    "Wieczorek", "Jabłoński",  "Król",       "Majewski",  "Olszewski", "Jaworski",
    "Wróbel",    "Malinowski", "Pawlak",     "Witkowski", "Walczak",   "Stępień",
    "Górski",    "Rutkowski",  "Michalak",   "Sikora",    "Ostrowski", "Baran",
    "Duda",      "Szewczyk",   "Tomaszewski", "Pietrzak", "Marciniak", "Wróblewski",
    "Zalewski",  "Jakubowski", "Jasiński",   "Zawadzki",  "Sadowski",  "Bąk",
    "Chmielewski", "Włodarczyk", "Borkowski", "Czarnecki", "Sawicki",  "Sokołowski",
    "Urbański",  "Kubiak",     "Maciejewski", "Szczepański", "Kucharski", "Wilk",
    "Kalinowski", "Lis",       "Mazurek",    "Wysocki",   "Adamski",   "Kaźmierczak",
    "Wasilewski", "Sobczak",   "Czerwiński", "Andrzejewski", "Cieślak", "Głowacki",
    "Zakrzewski", "Kołodziej", "Sikorski",   "Krajewski", "Gajewski",  "Szymczak",
    "Ławniczak", "Łukasik",    "Ćwik",       "Śliwa",     "Żak",       "Źrebiec",
    "Ąbek",      "Ózef",       "Einstein",   "Fischer",   "Hoffmann",  "Ignaczak",
    "Owczarek",  "Rogalski",   "Tracz",      "Ulma",      "Vogel",     "Yilmaz"};
// Drawn uniformly for each client's first name.
const char *const kFirstNames[] = {"Anna",  "Jan",    "Piotr", "Maria", "Krzysztof", "Katarzyna",
                                   "Tomasz", "Agnieszka", "Łukasz", "Małgorzata", "Paweł",
                                   "Ewa"};
// Towns for every address in country 1, the home country: 70% of clients and one end of every
// booking.
const char *const kTownsPl[] = {"Kraków", "Rzeszów", "Tarnów",    "Nowy Sącz", "Krosno",
                                "Przemyśl", "Łódź",  "Dębica",    "Jasło",     "Sanok",
                                "Mielec",  "Gorlice", "Bochnia",  "Brzesko",   "Łańcut"};
// Towns for every address whose country is 2 to 5, with no link between town and country.
const char *const kTownsAbroad[] = {"Berlin",   "Hamburg", "München",  "Köln",     "Frankfurt",
                                    "Bruxelles", "Antwerpen", "Amsterdam", "Rotterdam",
                                    "Paris",    "Lyon",    "Wien",     "Praha",    "London"};
// The empty first entry means about one client in five gets an empty category.
const char *const kCategories[] = {"", "Stały", "Firma", "Nowy", "VIP"};

// The array's size N comes from its type, so entries can be added to any list without changing a
// count. Indexes are drawn from 0 to N-1, and the text is read as UTF-8 so Polish letters survive.
template <std::size_t N>
QString pick(const char *const (&list)[N], std::mt19937 &rng)
{
    return QString::fromUtf8(list[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)]);
}

// Chains many statements with a single check at the end: after the first failure every call does
// nothing and returns false, and `error` keeps that first failure's text. `error` must point at a
// string.
struct Exec {
    QSqlDatabase db;
    QString *error;
    bool ok = true;

    bool prepare(QSqlQuery &q, const QString &sql)
    {
        // Prepare failures include the SQL text. Execution failures carry only the driver's
        // message, since the text was already prepared.
        if (ok && !q.prepare(sql)) {
            *error = sql + QStringLiteral(": ") + q.lastError().text();
            ok = false;
        }
        return ok;
    }
    bool run(QSqlQuery &q)
    {
        if (ok && !q.exec()) {
            *error = q.lastError().text();
            ok = false;
        }
        return ok;
    }
    bool sql(const QString &text)
    {
        QSqlQuery q(db);
        if (ok && !q.exec(text)) {
            *error = text + QStringLiteral(": ") + q.lastError().text();
            ok = false;
        }
        return ok;
    }
};

// Writes every row inside one transaction and rolls back on any failure. The generator is seeded
// with a fixed number, so the same options always give the same rows. This is what the cache name
// relies on: adding, removing or reordering a draw from `rng` changes the data under an unchanged
// cache name.
bool fill(QSqlDatabase db, const BenchDataOptions &o, QString *error)
{
    std::mt19937 rng(20261212);
    Exec x{db, error};
    if (!x.sql(QStringLiteral("BEGIN")))
        return false;
    // The office's own countries, regions, vehicles and drivers take the place of the first
    // start's defaults, each row by the ID the rows below name it by.
    for (const char *tabela : {"TS_Region", "TS_Kraj", "TS_Auto_Kierowca", "TS_Kierowcy", "TS_Auta"})
        x.sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));

    // Countries: 1 is the home country; four abroad, each with regions.
    const QStringList countries{QStringLiteral("Polska"), QStringLiteral("Niemcy"),
                                QStringLiteral("Belgia"), QStringLiteral("Holandia"),
                                QStringLiteral("Anglia")};
    // Matched to `countries` by position, so Polska gets PLN and Anglia gets GBP.
    const QStringList currencies{QStringLiteral("PLN"), QStringLiteral("EU"), QStringLiteral("EU"),
                                 QStringLiteral("EU"), QStringLiteral("GBP")};
    QSqlQuery q(db);
    // IDs follow list order, 1 to 5, so Polska is country 1. The bookings below rely on that.
    x.prepare(q, QStringLiteral("INSERT INTO TS_Kraj (ID, Kraj, PowrotPo, Waluta) VALUES (?,?,?,?)"));
    for (int i = 0; i < countries.size() && x.ok; ++i) {
        q.addBindValue(i + 1);
        q.addBindValue(countries.at(i));
        q.addBindValue(0);
        q.addBindValue(currencies.at(i));
        x.run(q);
    }
    const int regionsPerCountry = 6;
    // Region ID is (c-1)*6+r, so country 3's second region is 14. The eight price columns get
    // 100+10r+k, so every region 2 holds prices 120 to 127.
    x.prepare(q, QStringLiteral("INSERT INTO TS_Region (ID, IDP, Region, Cena, CenaEU, CenaP, "
                                "CenaEUP, CenaN, CenaEUN, CenaZ, CenaEUZ) VALUES "
                                "(?,?,?,?,?,?,?,?,?,?,?)"));
    for (int c = 1; c <= countries.size() && x.ok; ++c)
        for (int r = 1; r <= regionsPerCountry && x.ok; ++r) {
            q.addBindValue((c - 1) * regionsPerCountry + r);
            q.addBindValue(c);
            q.addBindValue(QStringLiteral("Rejon %1-%2").arg(c).arg(r));
            for (int k = 0; k < 8; ++k)
                q.addBindValue(double(100 + 10 * r + k));
            x.run(q);
        }

    // Plate is "KR " plus 10000+37v, and the group letter cycles A to D. Vehicle 5 is "KR 10185"
    // in group A, because (5-1)%4 = 0. Every vehicle has A=1, which is what przydzielDwaDni
    // selects on.
    x.prepare(q, QStringLiteral("INSERT INTO TS_Auta (ID, Rejestracja, Grupa, O, P, A) VALUES "
                                "(?,?,?,?,?,?)"));
    for (int v = 1; v <= o.vehicles && x.ok; ++v) {
        q.addBindValue(v);
        q.addBindValue(QStringLiteral("KR %1").arg(10000 + v * 37));
        q.addBindValue(QString(QChar(u'A' + (v - 1) % 4)));
        q.addBindValue(8 + v % 12);
        q.addBindValue(20 + v % 30);
        q.addBindValue(1);
        x.run(q);
    }
    x.prepare(q, QStringLiteral("INSERT INTO TS_Kierowcy (ID, Opis) VALUES (?,?)"));
    for (int d = 1; d <= o.drivers && x.ok; ++d) {
        q.addBindValue(d);
        q.addBindValue(QStringLiteral("Kierowca%1").arg(d));
        x.run(q);
    }
    x.prepare(q, QStringLiteral("INSERT INTO TS_Auto_Kierowca (Data, IDA, IDK, Opis) VALUES (?,?,?,?)"));
    // Skipped when there are no drivers, because the modulo below would divide by zero. Each day
    // has one row per vehicle, and the driver rotates as (v+day)%drivers+1. With 3 drivers,
    // vehicle 2 on day 1 gets driver 1.
    if (o.drivers > 0)
        for (int day = 0; day < o.days && x.ok; ++day) {
            const QString date = o.firstDay.addDays(day).toString(Qt::ISODate);
            for (int v = 1; v <= o.vehicles && x.ok; ++v) {
                const int driver = (v + day) % o.drivers + 1;
                q.addBindValue(date);
                q.addBindValue(v);
                q.addBindValue(driver);
                q.addBindValue(QStringLiteral("Kierowca%1").arg(driver));
                x.run(q);
            }
        }

    x.prepare(q, QStringLiteral(
                     "INSERT INTO TS_Klienci (ID, Nazwisko, Imie, Kod, Miejscowosc, Ulica, Dom, "
                     "Telefon1, Telefon2, Poczta, DataLP, NrLP, Kategoria, Staly, IDK, IDR, Uwagi, "
                     "IDUni) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    // Day offsets 0 to days-1, used for the clients' DataLP. `percent` is reused for every
    // percentage choice below.
    std::uniform_int_distribution<int> dayOf(0, o.days - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int c = 1; c <= o.clients && x.ok; ++c) {
        // About 70% of clients live in the home country. This one draw decides both the town list
        // and IDK.
        const bool home = percent(rng) < 70;
        q.addBindValue(c);
        q.addBindValue(pick(kSurnames, rng));
        q.addBindValue(pick(kFirstNames, rng));
        // Postal code "NN-NNN": 30+c%60 as two digits and c%1000 as three digits. Client 1234 gets
        // "64-234".
        q.addBindValue(QStringLiteral("%1-%2").arg(30 + c % 60, 2, 10, QLatin1Char('0'))
                           .arg(c % 1000, 3, 10, QLatin1Char('0')));
        q.addBindValue(home ? pick(kTownsPl, rng) : pick(kTownsAbroad, rng));
        q.addBindValue(QStringLiteral("Długa"));
        q.addBindValue(QString::number(1 + c % 120));
        // Adding c to a fixed base keeps every client's phone distinct.
        q.addBindValue(QStringLiteral("+48%1").arg(500000000 + c));
        // About 30% of clients get a second phone. The others get a null of string type, as Poczta
        // always does below.
        q.addBindValue(percent(rng) < 30 ? QVariant(QStringLiteral("+49%1").arg(1500000000 + c))
                                         : QVariant(QMetaType(QMetaType::QString)));
        q.addBindValue(QVariant(QMetaType(QMetaType::QString)));
        q.addBindValue(o.firstDay.addDays(dayOf(rng)).toString(Qt::ISODate));
        q.addBindValue(1 + c % 50);
        q.addBindValue(pick(kCategories, rng));
        // Every fourth client is marked Staly.
        q.addBindValue(c % 4 == 0 ? 1 : 0);
        // IDK is 1 for home clients and 2+c%4 (2 to 5) for the others.
        q.addBindValue(home ? 1 : 2 + c % 4);
        // 1+c%6 gives region IDs 1 to 6, the regions of country 1 under the numbering above.
        q.addBindValue(1 + c % regionsPerCountry);
        q.addBindValue(c % 10 == 0 ? QVariant(QStringLiteral("Uwagi klienta %1").arg(c))
                                   : QVariant(QMetaType(QMetaType::QString)));
        // One client in fifty comes from another installation (letter B).
        q.addBindValue(QString::number(c) + QChar(c % 50 == 0 ? u'B' : u'A'));
        x.run(q);
    }

    x.prepare(q, QStringLiteral(
                     "INSERT INTO TS_Zgloszenia (ID, IDP, IDK, Co, Ilosc, IloscDB, IloscZ, Data, LpZ, "
                     "TempKraj, Lp1, Kraj1, Kod1, Miejscowosc1, Ulica1, Dom1, Lx1, Ly1, Rejon1, A1, "
                     "Lp2, Kraj2, Kod2, Miejscowosc2, Ulica2, Dom2, Lx2, Ly2, Rejon2, A2, A, "
                     "Nazwisko, Telefon, Zaplata, Koszt, KosztEU, Potwierdz, Przekaz, Uwagi, IDUni) "
                     "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    // `vehicle` has an upper bound of at least 1 so the distribution is valid with no vehicles. In
    // that case leg1 and leg2 are false and it is never drawn.
    std::uniform_int_distribution<int> client(1, o.clients);
    std::uniform_int_distribution<int> vehicle(1, std::max(1, o.vehicles));
    std::uniform_int_distribution<int> stop(1, 20);
    // Coordinates for home-country ends and foreign ends, drawn from separate ranges.
    std::uniform_real_distribution<double> plLon(19.0, 23.0), plLat(49.3, 50.8);
    std::uniform_real_distribution<double> abLon(2.0, 14.0), abLat(47.5, 53.5);
    int dayPosition = 0;
    int previousDay = -1;
    for (int b = 0; b < o.bookings && x.ok; ++b) {
        // Spreads bookings evenly over the days. The product is taken in 64 bits so that b*days
        // cannot overflow. For 1000 bookings over 10 days, booking 250 falls on day 2. dayPosition
        // restarts at 1 on each new day and becomes LpZ.
        const int day = int(qint64(b) * o.days / o.bookings);
        dayPosition = day == previousDay ? dayPosition + 1 : 1;
        previousDay = day;
        // About 55% of bookings are outbound; about 25% are parcels.
        const bool outbound = percent(rng) < 55;
        const bool parcel = percent(rng) < 25;
        const int idp = client(rng);
        // Foreign country 2 to 5. For a return booking it becomes the first leg's country.
        const int abroad = 2 + percent(rng) % 4;
        // Outbound: from Poland abroad; return: the other way.
        const int kraj1 = outbound ? 1 : abroad;
        const int kraj2 = outbound ? abroad : 1;
        auto town = [&](int kraj) { return kraj == 1 ? pick(kTownsPl, rng) : pick(kTownsAbroad, rng); };
        auto lon = [&](int kraj) { return kraj == 1 ? plLon(rng) : abLon(rng); };
        auto lat = [&](int kraj) { return kraj == 1 ? plLat(rng) : abLat(rng); };
        // Each leg is assigned a vehicle with probability assignedPercent. The second leg keeps
        // the first leg's vehicle in about 70% of cases where the first has one.
        const bool leg1 = o.vehicles > 0 && percent(rng) < o.assignedPercent;
        const bool leg2 = o.vehicles > 0 && percent(rng) < o.assignedPercent;
        const int a1 = leg1 ? vehicle(rng) : 0;
        const int a2 = leg2 ? (percent(rng) < 70 && a1 ? a1 : vehicle(rng)) : 0;
        // Parcels count 1 to 3, other bookings 1 to 4.
        const int count = parcel ? 1 + percent(rng) % 3 : 1 + percent(rng) % 4;
        // Nulls typed as string and int, used for every empty column in this row.
        const QVariant noText(QMetaType(QMetaType::QString));
        const QVariant noInt(QMetaType(QMetaType::Int));

        q.addBindValue(b + 1);
        q.addBindValue(idp);
        // IDK is the booking's foreign country, whichever end is not 1.
        q.addBindValue(kraj1 == 1 ? kraj2 : kraj1);
        q.addBindValue(parcel ? QStringLiteral("P") : QStringLiteral("O"));
        q.addBindValue(count);
        // IloscDB and IloscZ are 0 for parcels. For other bookings they are 0 to 2 and about 5%
        // set to 1, respectively.
        q.addBindValue(parcel ? 0 : percent(rng) % 3);
        q.addBindValue(parcel ? 0 : (percent(rng) < 5 ? 1 : 0));
        q.addBindValue(o.firstDay.addDays(day).toString(Qt::ISODate));
        q.addBindValue(dayPosition);
        // TempKraj is 0 outbound and 1 on return.
        q.addBindValue(outbound ? 0 : 1);
        // A stop number 1 to 20 is set only on a leg with a vehicle; otherwise it is an int null.
        q.addBindValue(leg1 ? QVariant(stop(rng)) : noInt);
        q.addBindValue(kraj1);
        // Postal code from the country number: country 1 gives "17-100", country 3 gives "31-100".
        q.addBindValue(QStringLiteral("%1-100").arg(10 + kraj1 * 7));
        q.addBindValue(town(kraj1));
        q.addBindValue(QStringLiteral("Polna"));
        q.addBindValue(QString::number(1 + b % 90));
        q.addBindValue(lon(kraj1));
        q.addBindValue(lat(kraj1));
        // A region of the leg's own country: (k-1)*6+1+b%6. The second leg uses (b/7)%6, so the
        // two ends vary in different patterns.
        q.addBindValue((kraj1 - 1) * regionsPerCountry + 1 + b % regionsPerCountry);
        q.addBindValue(a1);
        q.addBindValue(leg2 ? QVariant(stop(rng)) : noInt);
        q.addBindValue(kraj2);
        q.addBindValue(QStringLiteral("%1-200").arg(10 + kraj2 * 7));
        q.addBindValue(town(kraj2));
        q.addBindValue(QStringLiteral("Krótka"));
        q.addBindValue(QString::number(1 + b % 70));
        q.addBindValue(lon(kraj2));
        q.addBindValue(lat(kraj2));
        q.addBindValue((kraj2 - 1) * regionsPerCountry + 1 + (b / 7) % regionsPerCountry);
        q.addBindValue(a2);
        // Same letter formula as the vehicles' Grupa, so A holds the group of the second leg's
        // vehicle, or of the first when the second has none.
        q.addBindValue(a1 || a2 ? QVariant(QString(QChar(u'A' + ((a2 ? a2 : a1) - 1) % 4))) : noText);
        q.addBindValue(pick(kSurnames, rng));
        q.addBindValue(QStringLiteral("+48%1").arg(600000000 + b % 1000000));
        q.addBindValue(percent(rng) % 4);
        q.addBindValue(double(150 + percent(rng) * 3));
        q.addBindValue(double(40 + percent(rng)));
        q.addBindValue(percent(rng) < 20 ? 1 : 0);
        q.addBindValue(percent(rng) < 2 ? 1 : 0);
        q.addBindValue(percent(rng) < 10 ? QVariant(QStringLiteral("Uwagi %1").arg(b)) : noText);
        q.addBindValue(QStringLiteral("%1A").arg(b + 1));
        x.run(q);
    }
    // Releases the prepared statement before the transaction ends.
    q.finish();
    if (!x.ok) {
        // `ok` is reset because `sql` does nothing while it is false. If the rollback itself
        // fails, its message replaces the first error's text.
        x.ok = true;
        x.sql(QStringLiteral("ROLLBACK"));
        return false;
    }
    return x.sql(QStringLiteral("COMMIT"));
}

// The name is the first 16 hex digits of a SHA-1 over every option, the key, the schema version
// and each index's name, columns and condition. Changing any of them makes a new file name; a
// cached file is never rebuilt in place.
QString cacheName(const BenchDataOptions &o)
{
    // The options and the schema decide the content; a change of either makes a new file. The
    // schema's version follows the program's, which a new index does not always change; "v2":
    // made by the program's first start.
    QStringList indexes;
    for (const core::IndexDef &i : core::schemaIndexes())
        indexes << i.name + QLatin1Char('(') + i.columns.join(QLatin1Char(',')) +
                       QLatin1Char(')') + i.where;
    const QString text = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|v2")
                             .arg(o.clients)
                             .arg(o.bookings)
                             .arg(o.firstDay.toString(Qt::ISODate))
                             .arg(o.days)
                             .arg(o.vehicles)
                             .arg(o.drivers)
                             .arg(o.assignedPercent)
                             .arg(o.key)
                             .arg(core::wersjaSchematu()) +
                         QLatin1Char('|') + indexes.join(QLatin1Char(';'));
    return QStringLiteral("bench-%1.db").arg(QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(16)));
}

bool &ustawieniaWlasne()
{
    // Set only by wlasneUstawienia once settings are known to go to the benchmark's folder.
    // pierwszyStart refuses to run while it is false, because it writes settings.
    static bool wlasne = false;
    return wlasne;
}

} // namespace

// Runs the program's own startup in a temporary folder beside `path`, then moves the file it
// creates to `path`. The global state and the Baza/HasloBazy setting are saved first and restored
// afterwards, whether or not the start succeeds.
bool pierwszyStart(const QString &path, const QString &key, QString *error)
{
    if (!ustawieniaWlasne()) {
        *error = QStringLiteral("the database is made by the program's start, which needs the "
                                "benchmark's own settings store");
        return false;
    }
    // The folder is deleted on return together with anything left in it. On success the database
    // has already been renamed out of it.
    QTemporaryDir folder(QFileInfo(path).absolutePath() + QStringLiteral("/start-XXXXXX"));
    if (!folder.isValid()) {
        *error = QStringLiteral("no folder for the first start beside ") + path;
        return false;
    }
    core::CoreState &s = core::state();
    // Restored whole below, so callers see their folders unchanged.
    const core::CoreState przed = s;
    const QString sekcja = QStringLiteral("Baza"), klucz = QStringLiteral("HasloBazy");
    const QVariant haslo = core::readSetting(sekcja, klucz);
    // `plik` is read only after the state points at the temporary folder.
    s.TypBazy = 1;
    s.KatalogProgramu = folder.path();
    s.KatalogDanych = folder.path();
    s.KatalogRoboczy = folder.filePath(QStringLiteral("Kolvera"));
    const QString plik = core::plikBazy();
    bool ok = true;
    if (key.isEmpty()) {
        // The start opens a file without a key first.
        ok = core::openDatabaseFile(kConnection, plik, QString(), true, false, error);
        core::closeConnection(kConnection);
    } else {
        // The previous value, read above into `haslo`, is written back or removed below.
        core::writeSetting(sekcja, klucz, key);
    }
    // Dialogs are recorded without printing; the collected texts are printed below.
    bezDialogow(false);
    ok = ok && core::otworzBazeGlowna();
    if (ok)
        core::przygotujBazeGlowna();
    else if (error->isEmpty())
        *error = QStringLiteral("the program's start could not open ") + plik +
                 QStringLiteral(": ") + core::ConBaza().lastError().text();
    // Closing the connection and releasing the lock before the rename means the file is not held
    // open when it moves.
    core::closeConnection(core::kConBaza);
    core::blokadaBazy().zwolnij();
    for (QString p : pytaniaOdOstatniego())
        std::printf("The first start said: %s\n", qPrintable(p.replace(QChar(13), QLatin1Char(' '))));
    if (haslo.isValid())
        core::writeSetting(sekcja, klucz, haslo);
    else
        core::removeSetting(sekcja, klucz);
    s = przed;
    // Renamed only on success; otherwise the file goes with the temporary folder.
    if (ok && !QFile::rename(plik, path)) {
        *error = QStringLiteral("cannot move the first start's file to ") + path;
        ok = false;
    }
    return ok;
}

// `error` may be null; messages then go to a local string.
bool generate(const QString &path, const BenchDataOptions &options, QString *error)
{
    QString dummy;
    if (!error)
        error = &dummy;
    // Made in a folder of its own beside `path` and put in place whole by one rename: another
    // run generating the same file meanwhile has a folder of its own, and no one ever finds a
    // half-made file under the name (the folder goes with whatever is left in it).
    QTemporaryDir folder(QFileInfo(path).absolutePath() + QStringLiteral("/generowanie-XXXXXX"));
    if (!folder.isValid()) {
        *error = QStringLiteral("no folder to generate in beside ") + path;
        return false;
    }
    // Built inside a folder of its own, so a failed run leaves nothing under `path`.
    const QString part = folder.filePath(QStringLiteral("baza.db"));
    bool ok = pierwszyStart(part, options.key, error);
    // Reopened with the key under the generator's connection, filled, and closed before the
    // rename.
    ok = ok && core::openDatabaseFile(kConnection, part, options.key, false, false, error);
    if (ok)
        ok = fill(QSqlDatabase::database(kConnection), options, error);
    core::closeConnection(kConnection);
    // The rename replaces a file of that name at once, so that a copy being read from it reads
    // it whole; another run's file put there first is the same content.
    if (ok && std::rename(QFile::encodeName(part).constData(),
                          QFile::encodeName(path).constData()) != 0) {
        *error = QStringLiteral("cannot move the generated file to ") + path +
                 QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        ok = false;
    }
    return ok;
}

// The cache folder comes from KOLVERA_BENCH_CACHE, or bench-data in the working folder. The cached
// file is generated only when missing and is never written afterwards: each run copies it, so
// every run starts from the same content.
bool preparedCopy(const QString &path, const BenchDataOptions &options, QString *error)
{
    QString dummy;
    if (!error)
        error = &dummy;
    QString folder = qEnvironmentVariable("KOLVERA_BENCH_CACHE");
    if (folder.isEmpty())
        folder = QDir::current().filePath(QStringLiteral("bench-data"));
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot make the cache folder ") + folder;
        return false;
    }
    const QString cached = QDir(folder).filePath(cacheName(options));
    if (!QFileInfo::exists(cached)) {
        std::printf("Generating %d clients and %d bookings into %s ...\n", options.clients,
                    options.bookings, qPrintable(cached));
        std::fflush(stdout);
        if (!generate(cached, options, error))
            return false;
    }
    // QFile::copy does not overwrite, so an earlier run's file is removed first.
    QFile::remove(path);
    if (!QFile::copy(cached, path)) {
        *error = QStringLiteral("cannot copy ") + cached + QStringLiteral(" to ") + path;
        return false;
    }
    // Gives the owner read and write access so the copy can be written whatever permissions it
    // carried over.
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

QDate middleDay(const BenchDataOptions &options)
{
    // The day halfway through the range: with 10 days, firstDay plus 5.
    return options.firstDay.addDays(options.days / 2);
}

} // namespace bench

namespace bench {

// Puts QSettings and QStandardPaths into the benchmark's folder and sets the flag pierwszyStart
// needs, but only after confirming the program's own store resolves inside `<folder>/settings`.
// setPath affects only settings objects created afterwards, so this must run before any of them.
bool wlasneUstawienia(const QString &folder)
{
    QStandardPaths::setTestModeEnabled(true);
    const QString store = QDir(folder).filePath(QStringLiteral("settings"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    // The program's store is opened by organisation and application name, which always takes
    // the native format, whatever the default.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, store);
    const QString file = QSettings(QStringLiteral("Kolvera"), QStringLiteral("Kolvera")).fileName();
    // Where the native store is not a file under that path, the name falls outside it and the flag
    // stays unset.
    if (!file.startsWith(store + QLatin1Char('/'))) {
        std::fprintf(stderr, "settings would go to %s, not to the benchmark's folder\n",
                     qPrintable(file));
        return false;
    }
    ustawieniaWlasne() = true;
    return true;
}

// Prepares and opens the encrypted copy as the program's main connection. argv[1] and argv[2]
// override the client and booking counts; text that is not a number reads as 0.
bool openMainCopy(int argc, char *argv[], const QString &folder, BenchDataOptions &options)
{
    if (!wlasneUstawienia(folder))
        return false;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    core::registerSqlCipherDriver();
    options.key = QStringLiteral("bench-key");
    if (argc > 1)
        options.clients = QByteArray(argv[1]).toInt();
    if (argc > 2)
        options.bookings = QByteArray(argv[2]).toInt();
    const QString path = folder + QStringLiteral("/Kolvera.db");
    QString error;
    if (!preparedCopy(path, options, &error) ||
        !core::openDatabaseFile(core::kConBaza, path, options.key, false, false, &error)) {
        bladKroku("failed: %s\n", qPrintable(error));
        return false;
    }
    // Adds any of the schema's indexes that the opened file lacks.
    core::AddMissingIndexes(core::ConBaza());
    // The run's folder is the program's folder too, unless the benchmark named another: the
    // mark of the keys given lies there, where an office's saves leave it.
    if (core::state().KatalogProgramu.isEmpty())
        core::state().KatalogProgramu = folder;
    if (!znakJakPoZapisach(core::ConBaza()))
        return false;
    // From here on, dialogs the program raises are printed to stderr and answered without being
    // shown.
    bezDialogow(true);
    std::printf("%d clients, %d bookings, encrypted file\n", options.clients, options.bookings);
    return true;
}

// For each of the two tables, raises the key mark to the highest number used under this
// installation's letter. A negative number from the lookup counts as failure.
bool znakJakPoZapisach(QSqlDatabase db)
{
    const QString litera = core::literaInstalacji(db);
    for (const QString &t : {QStringLiteral("TS_Klienci"), QStringLiteral("TS_Zgloszenia")}) {
        const qint64 numer = core::najwyzszyUzytyNumer(db, t, litera);
        if (numer < 0 || !core::podniesZnakKluczy(t, litera, numer)) {
            std::fprintf(stderr, "the mark of the keys of %s could not be written to %s\n",
                         qPrintable(t), qPrintable(core::plikZnakowKluczy()));
            return false;
        }
    }
    return true;
}

// Writes the key mark for another file. The program folder is switched to `folder` while it runs,
// so the mark goes there; std::exchange keeps the old folder, which is put back afterwards.
bool znakObokPliku(const QString &file, const QString &key, const QString &folder)
{
    core::registerSqlCipherDriver();
    const QString polaczenie = QStringLiteral("bench_znak");
    const QString katalog = std::exchange(core::state().KatalogProgramu, folder);
    QString error;
    bool ok = core::openDatabaseFile(polaczenie, file, key, false, false, &error);
    if (!ok)
        std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(error));
    ok = ok && znakJakPoZapisach(QSqlDatabase::database(polaczenie, false));
    core::closeConnection(polaczenie);
    core::state().KatalogProgramu = katalog;
    return ok;
}

// The first call is not timed: it warms caches and supplies the row count. The result is the
// middle of the sorted times, the upper middle for an even count; 4 runs give the third smallest.
// `runs` must be at least 1.
double medianMs(const std::function<int()> &work, int *rows, int runs)
{
    *rows = work();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double cpuMs()
{
    timespec t{};
    // CPU time of the whole process, all threads included.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

namespace
{
// The fields of /proc/<pid>/stat after the process's name (which may hold blanks and brackets):
// from the state on, so that field n of proc(5) is at n - 3. Empty where it cannot be read.
QList<QByteArray> polaProcesu(const QByteArray &pid)
{
    QFile f(QByteArrayLiteral("/proc/") + pid + QByteArrayLiteral("/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray t = f.readAll();
    // The last ')' is used because the name may contain brackets. Skipping ") " leaves the state
    // as the first field: "12 (a) b) S 1 …" gives "S", "1", ….
    const qsizetype nawias = t.lastIndexOf(')');
    if (nawias < 0)
        return {};
    return t.mid(nawias + 2).split(' ');
}

// The sum of the fields `od` to `do_` (numbered as in proc(5)), in clock ticks: 14 to 17 the
// process's own time with its ended children's, 16 and 17 its ended children's alone.
double czasProcesu(const QList<QByteArray> &pola, int od = 14, int do_ = 17)
{
    double ticks = 0;
    // Stops at the end of the list, so a short or empty list adds nothing for the missing fields.
    for (int n = od; n <= do_ && n - 3 < pola.size(); ++n)
        ticks += pola.at(n - 3).toDouble();
    return ticks;
}
} // namespace

namespace
{
// The process number of the test server's postmaster: the first line of its socket's lock file.
// Empty where there is no such server here.
QByteArray postmasterTestowy()
{
    const QString serwer = qEnvironmentVariable("KOLVERA_TEST_PG_SERVER");
    // The server is "<socket folder>:<port>". The last colon is used so the folder may contain
    // colons. No colon, or one in first place, means there is no server.
    const qsizetype dwukropek = serwer.lastIndexOf(QLatin1Char(':'));
    if (dwukropek <= 0)
        return {};
    QFile blokada(serwer.left(dwukropek) + QStringLiteral("/.s.PGSQL.") +
                  serwer.mid(dwukropek + 1) + QStringLiteral(".lock"));
    if (!blokada.open(QIODevice::ReadOnly))
        return {};
    return blokada.readLine().trimmed();
}
} // namespace

// Returns -1 when there is no test server or its entry cannot be read. Otherwise it sums utime,
// stime, cutime and cstime of each direct child and of the postmaster, converted from ticks: 250
// ticks at 100 ticks a second is 2500 ms.
double cpuSerweraMs()
{
    const QByteArray postmaster = postmasterTestowy();
    if (postmaster.isEmpty())
        return -1;
    // The postmaster's own time, its ended children's included, read before and after its
    // children: where a child ended and was taken back meanwhile (its time moved from the one to
    // the other, and would count twice or not at all) they are read again.
    for (int proba = 0; proba < 100; ++proba) {
        const QList<QByteArray> przed = polaProcesu(postmaster);
        const QStringList numery = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        if (przed.isEmpty())
            return -1;
        double ticks = 0;
        for (const QString &n : numery) {
            if (n.isEmpty() || !n.at(0).isDigit())
                continue;
            const QList<QByteArray> pola = polaProcesu(n.toLatin1());
            // Field 4: the parent.
            if (pola.size() > 1 && pola.at(1) == postmaster)
                ticks += czasProcesu(pola);
        }
        const QList<QByteArray> po = polaProcesu(postmaster);
        if (po.isEmpty())
            return -1;
        // If the postmaster's children-time fields changed between the two reads, a child was
        // reaped meanwhile, so the pass is repeated. After 100 tries the result is -1.
        if (czasProcesu(po, 16, 17) != czasProcesu(przed, 16, 17))
            continue;
        return (ticks + czasProcesu(po)) * 1e3 / double(sysconf(_SC_CLK_TCK));
    }
    return -1;
}

// Counts the postmaster's children whose title has `baza` as a whole word, plus reaped-pending
// (zombie) children. Returns -1 when there is no test server.
int procesyBazy(const QString &baza)
{
    const QByteArray postmaster = postmasterTestowy();
    if (postmaster.isEmpty() || polaProcesu(postmaster).isEmpty())
        return -1;
    int ile = 0;
    const QStringList numery = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &n : numery) {
        if (n.isEmpty() || !n.at(0).isDigit())
            continue;
        const QList<QByteArray> pola = polaProcesu(n.toLatin1());
        if (pola.size() < 2 || pola.at(1) != postmaster)
            continue;
        // A backend's title: "postgres: <user> <database> <client> <activity>". A backend that
        // ended and is not yet taken back keeps its /proc entry with an empty command line,
        // and its time is not yet the postmaster's: it counts until it is gone.
        QFile f(QStringLiteral("/proc/%1/cmdline").arg(n));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray tytul = f.readAll();
        // "Z" is the zombie state, field 3 of proc(5).
        if (pola.at(0) == "Z" || tytul.split(' ').contains(baza.toUtf8()))
            ++ile;
    }
    return ile;
}

namespace
{
// Failed steps so far. bladKroku increments it, and wynik turns it into the process's exit code.
int &bledyKrokow()
{
    static int n = 0;
    return n;
}
} // namespace

void bladKroku(const char *format, ...)
{
    ++bledyKrokow();
    va_list a;
    va_start(a, format);
    std::vfprintf(stderr, format, a);
    va_end(a);
}

int wynik()
{
    return bledyKrokow() > 0 ? 1 : 0;
}

namespace
{
// Monotonic wall clock in milliseconds, unaffected by changes to the system time.
double scianaMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Takes the vector by value, so sorting leaves the caller's copy unchanged. An empty vector gives
// 0.
double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

// Wall and CPU time read together; od subtracts a start taken this way.
Czas teraz()
{
    return {scianaMs(), cpuMs()};
}

Czas od(const Czas &poczatek)
{
    const Czas t = teraz();
    return {t.ms - poczatek.ms, t.cpuMs - poczatek.cpuMs};
}

Czas zmierz(const std::function<void()> &work)
{
    const Czas poczatek = teraz();
    work();
    return od(poczatek);
}

// Compares one side's rounds with one baseline's rounds.
InTurn Tury::strona(std::size_t strona, std::size_t baza) const
{
    return suma({strona}, {baza});
}

// Sums the listed sides round by round, so round i of several pages is compared with round i of
// the baselines. Only rounds present on both sides count. Ratios are taken per round before the
// median, e.g. a = 10, 12, 30 against b = 5, 6, 10 gives ratios 2, 2, 3 and median 2. The 1e-6
// floor keeps a zero baseline from dividing by zero.
InTurn Tury::suma(const std::vector<std::size_t> &strony, const std::vector<std::size_t> &baza) const
{
    const auto rundy = [this](const std::vector<std::size_t> &ktore) {
        std::vector<Czas> r;
        for (const std::size_t k : ktore)
            for (std::size_t i = 0; i < czasy.at(k).size(); ++i) {
                if (r.size() <= i)
                    r.emplace_back();
                r[i].ms += czasy[k][i].ms;
                r[i].cpuMs += czasy[k][i].cpuMs;
            }
        return r;
    };
    std::vector<double> wall[2], cpu[2], ratio, cpuRatio;
    const std::vector<Czas> a = rundy(strony), b = rundy(baza);
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        wall[0].push_back(a[i].ms);
        wall[1].push_back(b[i].ms);
        cpu[0].push_back(a[i].cpuMs);
        cpu[1].push_back(b[i].cpuMs);
        ratio.push_back(a[i].ms / std::max(1e-6, b[i].ms));
        cpuRatio.push_back(a[i].cpuMs / std::max(1e-6, b[i].cpuMs));
    }
    return {mediana(wall[0]), mediana(wall[1]), mediana(ratio),
            mediana(cpu[0]),  mediana(cpu[1]),  mediana(cpuRatio)};
}

// Runs rounds+1 passes and discards the first as a warm-up. Within a round the sides run one after
// another, so drift over time affects them alike.
Tury wTurze(const std::vector<std::function<Czas()>> &strony, int rounds)
{
    Tury t;
    t.czasy.resize(strony.size());
    for (int runda = 0; runda <= rounds; ++runda)
        for (std::size_t i = 0; i < strony.size(); ++i) {
            const Czas c = strony[i]();
            if (runda > 0)
                t.czasy[i].push_back(c);
        }
    return t;
}

// Row counts are stored only in the warm-up round: `pierwsza` is cleared after that round's
// baseline runs. `work` and `baseline` are held by reference and must outlive the call, which they
// do.
InTurn inTurn(const std::function<int()> &work, const std::function<int()> &baseline, int *rows,
              int *baseRows, int rounds)
{
    bool pierwsza = true;
    const auto strona = [&pierwsza](const std::function<int()> &f, int *wiersze) {
        return [&pierwsza, &f, wiersze] {
            return zmierz([&] {
                const int n = f();
                if (pierwsza)
                    *wiersze = n;
            });
        };
    };
    const Tury t = wTurze({strona(work, rows),
                           [&, b = strona(baseline, baseRows)] {
                               const Czas c = b();
                               pierwsza = false;
                               return c;
                           }},
                          rounds);
    return t.strona(0, 1);
}

// A single side compared with itself; only its own wall and CPU medians are kept.
Czas mediana(const std::function<void()> &work, int rounds)
{
    const InTurn m = wTurze({[&] { return zmierz(work); }}, rounds).strona(0, 0);
    return {m.ms, m.cpuMs};
}

void wypiszWTurze(const char *co, const InTurn &m, const char *baza, int szerokosc)
{
    // The width pads the label so the columns of successive lines align.
    std::printf("  %-*s %9.2f ms, %s %9.2f ms, ratio %5.2f  (CPU %.2f / %.2f ms, %.2f)\n",
                szerokosc, co, m.ms, baza, m.baseMs, m.ratio, m.cpuMs, m.cpuBaseMs, m.cpuRatio);
    std::fflush(stdout);
}

// Inserts a row only when the table is empty, then updates every row. Returns false after printing
// the database's message.
bool zapiszUstawienia(int masaP)
{
    QSqlQuery q(core::ConBaza());
    if (!q.exec(QStringLiteral("INSERT INTO TS_Ustawienia (DniPo) SELECT 7 WHERE NOT EXISTS "
                               "(SELECT 1 FROM TS_Ustawienia)"))) {
        std::fprintf(stderr, "settings: %s\n", qPrintable(q.lastError().text()));
        return false;
    }
    q.prepare(QStringLiteral("UPDATE TS_Ustawienia SET DniPo=7, MasaP=?"));
    q.addBindValue(masaP);
    if (!q.exec()) {
        std::fprintf(stderr, "settings: %s\n", qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

// Assigns every booking on the two dates to the active vehicles in turn, with Lp as the turn
// number. A2 moves on every third booking. With 4 vehicles, booking index 5 gets A1 = auta[1], Lp1
// = 2 and A2 = auta[1]. Returns the vehicles, or an empty list on any failure.
QVector<int> przydzielDwaDni(const QString &departure, const QString &ret)
{
    QSqlDatabase baza = core::ConBaza();
    QVector<int> auta;
    QSqlQuery q(baza);
    q.exec(QStringLiteral("SELECT ID FROM TS_Auta WHERE A=1 ORDER BY ID"));
    while (q.next())
        auta << q.value(0).toInt();
    if (auta.isEmpty()) {
        std::fprintf(stderr, "no active vehicles\n");
        return {};
    }
    QVector<int> id;
    q.prepare(QStringLiteral("SELECT ID FROM TS_Zgloszenia WHERE Data=? OR Data=? ORDER BY ID"));
    q.addBindValue(departure);
    q.addBindValue(ret);
    q.exec();
    while (q.next())
        id << q.value(0).toInt();
    // Releases the read before the transaction begins.
    q.finish();
    core::Transaction tx(baza);
    QSqlQuery u(baza);
    u.prepare(QStringLiteral("UPDATE TS_Zgloszenia SET A1=?, Lp1=?, A2=?, Lp2=? WHERE ID=?"));
    for (int i = 0; i < id.size(); ++i) {
        u.addBindValue(auta.at(i % auta.size()));
        u.addBindValue(i / auta.size() + 1);
        u.addBindValue(auta.at((i / 3) % auta.size()));
        u.addBindValue(i / auta.size() + 1);
        u.addBindValue(id.at(i));
        if (!u.exec()) {
            std::fprintf(stderr, "assignment: %s\n", qPrintable(u.lastError().text()));
            return {};
        }
    }
    u.finish();
    if (!tx.commit()) {
        std::fprintf(stderr, "commit: %s\n", qPrintable(tx.error()));
        return {};
    }
    return auta;
}

namespace
{

// Every column of every row of an executed statement taken; the number of rows.
qint64 doKonca(QSqlQuery &q)
{
    qint64 n = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            (void)q.value(c);
        ++n;
    }
    return n;
}

} // namespace

// Binds `values` in order. On failure it counts a failed step and returns 0.
int readToEnd(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        bladKroku("query failed: %s\n", qPrintable(q.lastError().text()));
        return 0;
    }
    return int(doKonca(q));
}

// On failure it counts a failed step, prints at most 200 characters of the SQL, and returns -1.
qint64 readToEnd(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        bladKroku("query failed: %s: %s\n", qPrintable(sql.left(200)),
                  qPrintable(q.lastError().text()));
        return -1;
    }
    return doKonca(q);
}

namespace
{

// A web view that shows a plain empty widget and ignores navigation. The widget belongs to
// `parent`, which deletes it.
class PustaStrona : public mainwindow::WebView
{
public:
    explicit PustaStrona(QWidget *parent) : m_widget(new QWidget(parent)) {}
    void navigate(const QString &) override {}
    QWidget *widget() override { return m_widget; }

private:
    QWidget *m_widget;
};

} // namespace

// Every web view the program creates after this call is such an empty page.
void bezPrzegladarki()
{
    mainwindow::setWebViewFactory(
        [](QWidget *parent) { return std::make_unique<PustaStrona>(parent); });
}

namespace
{
QStringList &pytania()
{
    // Texts from the silent dialog host, gathered until pytaniaOdOstatniego takes them.
    static QStringList p;
    return p;
}
} // namespace

QStringList pytaniaOdOstatniego()
{
    // Returns the gathered texts and leaves the store empty.
    return std::exchange(pytania(), {});
}

core::MessageResult CichyHost::showMessage(const core::MessageRequest &r)
{
    // Records the text and returns a default-constructed result without showing anything.
    pytania() << r.text;
    if (m_wypisz)
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
    return {};
}

bool CichyHost::showDialog(QDialog &dialog)
{
    // Records the dialog's title and returns false without showing it.
    pytania() << dialog.windowTitle();
    if (m_wypisz)
        std::fprintf(stderr, "dialog: %s\n", qPrintable(dialog.windowTitle()));
    return false;
}

void bezDialogow(bool wypisz)
{
    // Replaces the dialog host; `wypisz` decides whether each message is also printed to stderr.
    core::setDialogHost(std::make_unique<CichyHost>(wypisz));
}

} // namespace bench
