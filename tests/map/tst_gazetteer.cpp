// The gazetteer: the shipped places, the names it hands out, searches, the GeoNames files an
// operator adds, postal codes, and data files that are missing or damaged.
#include "MapTestSupport.h"

#include "map/Gazetteer.h"
#include "map/MapData.h"
#include "map/MapaPomoc.h"

#include <QtTest>

using namespace map;
using maptest::dumpLine;
using maptest::postalLine;

namespace
{

// Maps each index to its displayName in the same order, keeping duplicates, so tests can compare
// the ranked result of a search as a list of names; an empty vector gives an empty list.
QStringList names(const Gazetteer &g, const QVector<int> &places)
{
    QStringList out;
    for (int i : places)
        out << g.displayName(i);
    return out;
}

// Three places named Bystra Woda in one region, two of them in one district, a village that
// only the operator's file knows, and Kraków once more (which must not become a second place).
QByteArray dumpFixture()
{
    // Each line is built by maptest::dumpLine. The last entry is no dump line at all, yet
    // anOperatorFileAddsAVillage loads this file and still expects no warnings, so one unreadable
    // line must be passed over silently.
    const QStringList lines{
        dumpLine(9000001, QStringLiteral("Bystra Woda"), QString(), 49.60, 20.20,
                 QStringLiteral("PPL"), QStringLiteral("PL"), QStringLiteral("77"),
                 QStringLiteral("1201"), 500),
        dumpLine(9000002, QStringLiteral("Bystra Woda"), QString(), 49.99, 20.70,
                 QStringLiteral("PPL"), QStringLiteral("PL"), QStringLiteral("77"),
                 QStringLiteral("1202"), 300),
        dumpLine(9000003, QStringLiteral("Bystra Woda"), QString(), 50.30, 21.20,
                 QStringLiteral("PPL"), QStringLiteral("PL"), QStringLiteral("77"),
                 QStringLiteral("1202"), 200),
        dumpLine(9000004, QStringLiteral("Zielona Dolinka"), QStringLiteral("Grüntal,ZD1"), 50.12,
                 19.80, QStringLiteral("PPL"), QStringLiteral("PL"), QStringLiteral("77"),
                 QStringLiteral("1206"), 120),
        dumpLine(3094802, QStringLiteral("Kraków"), QStringLiteral("Cracovia,Krakau"), 50.06143,
                 19.93658, QStringLiteral("PPLA"), QStringLiteral("PL"), QStringLiteral("77"),
                 QStringLiteral("1261"), 804237),
        dumpLine(9000005, QStringLiteral("Stary Gród"), QString(), 50.3, 20.1,
                 QStringLiteral("PPLH"), QStringLiteral("PL"), QStringLiteral("77"), QString(), 0),
        dumpLine(9000006, QStringLiteral("Minsk"), QString(), 53.9, 27.56, QStringLiteral("PPLC"),
                 QStringLiteral("BY"), QStringLiteral("04"), QString(), 2000000),
        QStringLiteral("a line that cannot be read"),
    };
    // Joined with newlines plus a trailing newline, so the last line ends like every other;
    // encoded as UTF-8 so names such as Kraków and Stary Gród keep their letters.
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

// The first code sits at 49.9901, 20.7004, a few metres from the second Bystra Woda of dumpFixture
// (49.99, 20.70), which is why aPostalCodeNarrowsTheAddress expects that place's regional name for
// 34-100.
QByteArray postalFixture()
{
    const QStringList lines{
        postalLine(QStringLiteral("PL"), QStringLiteral("34-100"), QStringLiteral("Bystra Woda"),
                   QStringLiteral("Małopolskie"), 49.9901, 20.7004),
        postalLine(QStringLiteral("PL"), QStringLiteral("32-608"), QStringLiteral("Osiek"),
                   QStringLiteral("Małopolskie"), 49.9507, 19.2644),
        postalLine(QStringLiteral("PL"), QStringLiteral("33-999"), QStringLiteral("Nowinka Mała"),
                   QStringLiteral("Małopolskie"), 50.4, 20.2),
    };
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

} // namespace

class TestGazetteer : public QObject
{
    Q_OBJECT
private:
    // Loaded once in initTestCase and read by every test through shipped(); tests that need
    // operator files load their own MapData from a sandbox copy, so this instance is never touched
    // by them.
    QSharedPointer<const MapData> m_shipped;
    // Dereferences m_shipped without a check; it relies on initTestCase, and QtTest runs no
    // further test function once initTestCase fails.
    const Gazetteer &shipped() const { return m_shipped->gazetteer(); }

    // A map folder with the shipped files and the operator's two GeoNames files.
    QSharedPointer<const MapData> withOperatorFiles(const maptest::Sandbox &box)
    {
        // All writes and the load below touch only this copy inside the sandbox, never the shipped
        // folder.
        const QString folder = box.copyOfShippedData();
        maptest::writeFile(QDir(folder).filePath(QStringLiteral("PL.txt")), dumpFixture());
        maptest::writeFile(QDir(folder).filePath(QStringLiteral("PL_kody.txt")), postalFixture());
        QString error;
        // Callers check the returned pointer themselves with QVERIFY(data).
        auto data = MapData::load(folder, &error);
        // QVERIFY2 returns from the function it is in, and this function returns a value, so the
        // check runs inside a lambda returning void. On failure the test is marked failed and the
        // null pointer is still returned.
        [&] { QVERIFY2(data, qPrintable(error)); }();
        return data;
    }

private slots:
    // Runs once before every other test function; besides loading, it requires the shipped data to
    // load with no warnings at all.
    void initTestCase()
    {
        QString error;
        m_shipped = MapData::load(maptest::shippedDataFolder(), &error);
        QVERIFY2(m_shipped, qPrintable(error));
        QVERIFY(m_shipped->warnings().isEmpty());
    }

    void findsTownsInAnyCaseWithOrWithoutDiacritics_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        // Each row gives a query and the display name its first result must have: case and
        // diacritics fold away, and a country after a comma may be written in Polish or English.
        QTest::newRow("Kraków") << QStringLiteral("Kraków") << QStringLiteral("Kraków, Polska");
        QTest::newRow("krakow") << QStringLiteral("krakow") << QStringLiteral("Kraków, Polska");
        QTest::newRow("KRAKÓW,Poland")
            << QStringLiteral("KRAKÓW,Poland") << QStringLiteral("Kraków, Polska");
        QTest::newRow("KrAkOw,Polska")
            << QStringLiteral("KrAkOw,Polska") << QStringLiteral("Kraków, Polska");
        QTest::newRow("Köln") << QStringLiteral("Köln") << QStringLiteral("Köln, Niemcy");
        QTest::newRow("KOLN") << QStringLiteral("KOLN") << QStringLiteral("Köln, Niemcy");
        QTest::newRow("koln,Germany")
            << QStringLiteral("koln,Germany") << QStringLiteral("Köln, Niemcy");
        QTest::newRow("Łódź") << QStringLiteral("Łódź") << QStringLiteral("Łódź, Polska");
        QTest::newRow("lodz") << QStringLiteral("lodz") << QStringLiteral("Łódź, Polska");
        QTest::newRow("ŁÓDŹ,Polska")
            << QStringLiteral("ŁÓDŹ,Polska") << QStringLiteral("Łódź, Polska");
        QTest::newRow("Warszawa") << QStringLiteral("Warszawa,Poland")
                                  << QStringLiteral("Warszawa, Polska");
        QTest::newRow("Warsaw") << QStringLiteral("Warsaw") << QStringLiteral("Warszawa, Polska");
        QTest::newRow("Polish exonym")
            << QStringLiteral("Monachium,Niemcy") << QStringLiteral("München, Niemcy");
        // Polish names of towns a carrier meets.
        QTest::newRow("Lubeka") << QStringLiteral("Lubeka,Niemcy") << QStringLiteral("Lübeck, Niemcy");
        QTest::newRow("Moguncja") << QStringLiteral("Moguncja") << QStringLiteral("Mainz, Niemcy");
        QTest::newRow("Kilonia") << QStringLiteral("Kilonia,Niemcy") << QStringLiteral("Kiel, Niemcy");
        QTest::newRow("Monastyr") << QStringLiteral("Monastyr,Niemcy") << QStringLiteral("Münster, Niemcy");
        QTest::newRow("Trewir") << QStringLiteral("Trewir") << QStringLiteral("Trier, Niemcy");
        QTest::newRow("Getynga") << QStringLiteral("Getynga") << QStringLiteral("Göttingen, Niemcy");
        QTest::newRow("Gandawa") << QStringLiteral("Gandawa,Belgia") << QStringLiteral("Gent, Belgia");
        QTest::newRow("Brugia") << QStringLiteral("Brugia") << QStringLiteral("Brugge, Belgia");
        QTest::newRow("Nicea") << QStringLiteral("Nicea,Francja") << QStringLiteral("Nice, Francja");
        QTest::newRow("Szkocja")
            << QStringLiteral("Glasgow,Szkocja") << QStringLiteral("Glasgow, Wielka Brytania");
        QTest::newRow("Irlandia Północna")
            << QStringLiteral("Belfast,Irlandia Północna") << QStringLiteral("Belfast, Wielka Brytania");
        // Villages of Poland from 500 people.
        QTest::newRow("Lipnica Murowana")
            << QStringLiteral("Lipnica Murowana") << QStringLiteral("Lipnica Murowana, Polska");
        QTest::newRow("Jodłownik, Małopolska")
            << QStringLiteral("jodlownik,Polska") << QStringLiteral("Jodłownik, Polska");
        // A name as displayName hands it out, with a country appended after a comma, must still
        // resolve to the same place.
        QTest::newRow("a handed-out name and a country")
            << QStringLiteral("Kraków, Polska,Poland") << QStringLiteral("Kraków, Polska");
        QTest::newRow("a regional name and a country")
            << QStringLiteral("Osiek, Świętokrzyskie, Polska,Polska")
            << QStringLiteral("Osiek, Świętokrzyskie, Polska");
        QTest::newRow("a regional name written the older way")
            << QStringLiteral("Osiek (Świętokrzyskie), Polska")
            << QStringLiteral("Osiek, Świętokrzyskie, Polska");
    }
    // Both searches are run and both must put the expected place first.
    void findsTownsInAnyCaseWithOrWithoutDiacritics()
    {
        QFETCH(QString, query);
        QFETCH(QString, expected);
        // The initializer list evaluates findPlace and find before the loop starts, so each result
        // is checked the same way.
        for (const auto &found : {shipped().findPlace(query), shipped().find(query)}) {
            QVERIFY2(!found.isEmpty(), qPrintable(query));
            QCOMPARE(shipped().displayName(found.first()), expected);
        }
    }

    void countryNamesInPolishAndEnglish_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("found");
        QTest::newRow("Polish") << QStringLiteral("Niemcy") << true;
        QTest::newRow("English") << QStringLiteral("Germany") << true;
        QTest::newRow("lower case, blank") << QStringLiteral(" germany") << true;
        QTest::newRow("code") << QStringLiteral("DE") << true;
        QTest::newRow("another country") << QStringLiteral("Polska") << false;
        QTest::newRow("unknown country") << QStringLiteral("Atlantyda") << false;
    }
    void countryNamesInPolishAndEnglish()
    {
        QFETCH(QString, country);
        QFETCH(bool, found);
        // The Polish and English names must give the same country index, or the rows would not be
        // testing one country.
        QCOMPARE(shipped().findCountry(QStringLiteral("Niemcy")),
                 shipped().findCountry(QStringLiteral("Germany")));
        // The same country text is tried twice: in the "town,country" form of findPlace and as the
        // country argument of findAddress. For the Polska and Atlantyda rows both must miss Köln.
        const QStringList got =
            names(shipped(), shipped().findPlace(QStringLiteral("Köln,") + country));
        QCOMPARE(got.contains(QStringLiteral("Köln, Niemcy")), found);
        const QStringList address =
            names(shipped(), shipped().findAddress(QStringLiteral("Köln"), {}, {}, country));
        QCOMPARE(address.contains(QStringLiteral("Köln, Niemcy")), found);
    }

    void theCountriesOfTheFirstRunAreKnown()
    {
        // findCountry gives a non-negative index for a known country, in either language.
        for (const char *c :
             {"Poland", "Germany", "Netherlands", "Belgium", "Luxembourg", "United Kingdom",
              "Polska", "Holandia", "Belgia", "Luksemburg", "Wielka Brytania"})
            QVERIFY2(shipped().findCountry(QLatin1String(c)) >= 0, c);
    }

    // Osiek has at least three namesakes among the shipped places, so both the plain and the
    // regional naming are exercised.
    void aDuplicateNameGivesOnePlainAndSeveralRegionalNames()
    {
        const QVector<int> found = shipped().find(QStringLiteral("Osiek,Polska"));
        QVERIFY(found.size() >= 3);
        const QStringList all = names(shipped(), found);
        // A set built from the list keeps its size only when no name occurs twice.
        QCOMPARE(all.size(), QSet<QString>(all.begin(), all.end()).size()); // no name twice
        QCOMPARE(all.filter(QRegularExpression(QStringLiteral("^Osiek, Polska$"))).size(), 1);
        // The others are told apart by a region, without "(" or "[".
        QCOMPARE(all.filter(QRegularExpression(QStringLiteral("^Osiek, .+, Polska$"))).size(),
                 all.size() - 1);
        for (const QString &n : all)
            QVERIFY2(!n.contains(QLatin1Char('[')) && !n.contains(QLatin1Char('(')), qPrintable(n));
        // The plain name is the best-known Osiek: no other one is larger.
        const auto &plain = shipped().place(found.first());
        for (int i : found)
            QVERIFY(shipped().place(i).population <= plain.population);
        // Every name comes back, to the letter and as the first result, from find().
        for (int i : found) {
            const QString n = shipped().displayName(i);
            const QVector<int> again = shipped().find(n);
            QVERIFY2(!again.isEmpty() && again.first() == i, qPrintable(n));
        }
    }

    // All three Bystra Woda places come from the operator's file. The third shares its region with
    // the second, which already carries the regional name, so it needs its district as well; a
    // name adds a level only when the shorter one is taken.
    void namesGrowOnlyAsFarAsNeeded()
    {
        maptest::Sandbox box;
        const auto data = withOperatorFiles(box);
        QVERIFY(data);
        const Gazetteer &g = data->gazetteer();
        // Exactly three results show that no shipped place shares this name.
        const QStringList all = names(g, g.find(QStringLiteral("Bystra Woda, Polska")));
        QCOMPARE(all.size(), 3);
        QCOMPARE(all[0], QStringLiteral("Bystra Woda, Polska"));
        // The operator's places in the order read: the second takes the region, the third,
        // in the same region, its district as well.
        QCOMPARE(all[1], QStringLiteral("Bystra Woda, Małopolskie, Polska"));
        QCOMPARE(all[2], QStringLiteral("Bystra Woda, Powiat brzeski, Małopolskie, Polska"));
        for (const QString &n : all) {
            const QVector<int> again = g.find(n);
            QVERIFY2(!again.isEmpty() && g.displayName(again.first()) == n, qPrintable(n));
        }
        // Where the region is enough, the region alone.
        const QStringList osieki = names(g, g.find(QStringLiteral("Osiek, Polska")));
        QVERIFY(osieki.contains(QStringLiteral("Osiek, Świętokrzyskie, Polska")));
    }

    // Loads only the gazetteer file, straight through loadShipped rather than MapData, and expects
    // the same names and rankings as m_shipped, so names depend on the file's contents alone.
    void namesAreTheSameAfterARestart()
    {
        // A second load of the same files, as the next run of the program makes it.
        Gazetteer again;
        QString error;
        QVERIFY2(
            again.loadShipped(
                QDir(maptest::shippedDataFolder()).filePath(QLatin1String(MapData::kGazetteerFile)),
                &error),
            qPrintable(error));
        // The queries cover namesakes (Osiek, Nowa Wieś), a name only begun by others (Frankfurt),
        // a single place and a place abroad.
        for (const char *q : {"Osiek,Polska", "Nowa Wieś,Polska", "Frankfurt", "Kraków", "Paris"}) {
            const QStringList before = names(shipped(), shipped().findPlace(QLatin1String(q)));
            QCOMPARE(names(again, again.findPlace(QLatin1String(q))), before);
            for (const QString &n : before) {
                const QVector<int> found = again.find(n);
                QVERIFY2(!found.isEmpty() && again.displayName(found.first()) == n, qPrintable(n));
            }
        }
    }

    // With no exact match the names that begin with the query come by population; an exact match
    // outranks any larger prefix match.
    void searchRanksTheExactNameFirstThenPopulation()
    {
        const QVector<int> found = shipped().findPlace(QStringLiteral("Frankfurt"));
        QVERIFY(found.size() >= 2);
        // No place is called just "Frankfurt": the longer names by population.
        QCOMPARE(shipped().displayName(found[0]), QStringLiteral("Frankfurt am Main, Niemcy"));
        QCOMPARE(shipped().displayName(found[1]), QStringLiteral("Frankfurt an der Oder, Niemcy"));
        // An exact name beats a larger place whose name only begins the same.
        const QVector<int> bor = shipped().findPlace(QStringLiteral("Bor"));
        QVERIFY(bor.size() > 2);
        QCOMPARE(shipped().place(bor.first()).name, QStringLiteral("Bor"));
        QVERIFY(names(shipped(), bor).contains(QStringLiteral("Bordeaux, Francja")));
        // A one-letter prefix matches more places than the cap, so exactly kMaxResults come back.
        QVERIFY(shipped().findPlace(QStringLiteral("b")).size() == Gazetteer::kMaxResults);
        QVERIFY(shipped().findPlace(QStringLiteral("Xyzzyville")).isEmpty());
        // An empty query, and a query that is only a country, find nothing.
        QVERIFY(shipped().findPlace(QString()).isEmpty());
        QVERIFY(shipped().findPlace(QStringLiteral(",Polska")).isEmpty());
        // find() takes only the exact name.
        QVERIFY(shipped().find(QStringLiteral("Frankfurt")).isEmpty());
    }

    // A region that matches one namesake gives exactly one result; a region that matches none
    // gives no result, rather than being ignored.
    void aRegionNarrowsTheSearch()
    {
        const QVector<int> found = shipped().find(QStringLiteral("Osiek, Świętokrzyskie"));
        QCOMPARE(found.size(), 1);
        QCOMPARE(shipped().displayName(found.first()),
                 QStringLiteral("Osiek, Świętokrzyskie, Polska"));
        QVERIFY(shipped().find(QStringLiteral("Osiek, Bavaria")).isEmpty());
    }

    // Compared with <=, so equal keys, as namesakes have, may stand side by side.
    void shippedPlacesNeedNoSortingAtLoad()
    {
        // The conversion script orders the places by the program's folded names; a change of
        // either side shows here (the program would still work, only load slower).
        for (int i = 1; i < shipped().placeCount(); ++i)
            QVERIFY2(shipped().place(i - 1).key <= shipped().place(i).key,
                     qPrintable(shipped().place(i).name));
    }

    // nearest returns the index of a place near the point, or -1 when none qualifies, as in the
    // open sea here.
    void theNearestPlaceNamesAPoint()
    {
        const int k = shipped().nearest(50.0614, 19.9366, 25);
        QVERIFY(k >= 0);
        QCOMPARE(shipped().place(k).name, QStringLiteral("Kraków"));
        QCOMPARE(shipped().nearest(55.0, 3.0, 25), -1); // the North Sea
    }

    // Names handed out before an operator file was added must still find the same places
    // afterwards, even when the new file brings a larger namesake.
    void aStoredNameFindsItsPlaceAfterAnOperatorFileAddsItsNamesake()
    {
        const QVector<int> before = shipped().find(QStringLiteral("Trzciana, Polska"));
        QVERIFY(before.size() >= 2);
        // What a user may have kept from an earlier run: the name and the coordinates to compare
        // with after the reload.
        struct Stored {
            QString name;
            double lat, lon;
        };
        QList<Stored> stored;
        for (int i : before)
            stored << Stored{shipped().displayName(i), shipped().place(i).lat,
                             shipped().place(i).lon};
        // One line of the operator's: another Trzciana, larger than every shipped one, and one
        // that lies on a shipped Trzciana (merged into it, with its larger population).
        maptest::Sandbox box;
        const QString folder = box.copyOfShippedData();
        const QStringList lines{
            maptest::dumpLine(9100001, QStringLiteral("Trzciana"), QString(), 53.50, 22.90,
                              QStringLiteral("PPL"), QStringLiteral("PL"), QStringLiteral("80"),
                              QString(), 90000),
            maptest::dumpLine(9100002, QStringLiteral("Trzciana"), QString(), stored.last().lat,
                              stored.last().lon, QStringLiteral("PPL"), QStringLiteral("PL"),
                              QString(), QString(), 95000)};
        // The lines are joined, and a newline is appended to the byte array so the last line is
        // terminated.
        QVERIFY(maptest::writeFile(QDir(folder).filePath(QStringLiteral("PL.txt")),
                                   lines.join(QLatin1Char('\n')).toUtf8() + '\n'));
        QString error;
        const auto data = MapData::load(folder, &error);
        QVERIFY2(data, qPrintable(error));
        const Gazetteer &g = data->gazetteer();
        QCOMPARE(g.find(QStringLiteral("Trzciana, Polska")).size(), before.size() + 1);
        for (const Stored &s : stored) {
            const QVector<int> found = g.find(s.name);
            QVERIFY2(!found.isEmpty(), qPrintable(s.name));
            QCOMPARE(g.displayName(found.first()), s.name);
            // Same coordinates, not merely the same name: the stored name must still point at the
            // very same place.
            QCOMPARE(g.place(found.first()).lat, s.lat);
            QCOMPARE(g.place(found.first()).lon, s.lon);
        }
        // The operator's own Trzciana is told apart, and found again by its name.
        const QVector<int> added = g.find(QStringLiteral("Trzciana, Polska"));
        int own = -1;
        // Picks the result at the new line's latitude, within 1e-6 degree.
        for (int i : added)
            if (std::abs(g.place(i).lat - 53.50) < 1e-6)
                own = i;
        // Places added by operator files are indexed at or after shippedCount.
        QVERIFY(own >= g.shippedCount());
        const QString ownName = g.displayName(own);
        // The larger newcomer must not take the plain name that a shipped Trzciana already holds,
        // and it must not be told apart with brackets.
        QVERIFY2(ownName != QStringLiteral("Trzciana, Polska") && !ownName.contains(QLatin1Char('(')),
                 qPrintable(ownName));
        QCOMPARE(g.find(ownName).first(), own);
    }

    void namesakesAreReachableAtTheStrictestPrecision_data()
    {
        QTest::addColumn<QString>("town");
        QTest::newRow("Trzciana") << QStringLiteral("Trzciana,Polska");
        QTest::newRow("Osiek") << QStringLiteral("Osiek,Polska");
        QTest::newRow("Neustadt") << QStringLiteral("Neustadt,Niemcy");
    }
    void namesakesAreReachableAtTheStrictestPrecision()
    {
        QFETCH(QString, town);
        // At least two namesakes, so the regional names are checked as well as the plain one.
        const QVector<int> found = shipped().find(town);
        QVERIFY(found.size() >= 2);
        for (int i : found) {
            const QString n = shipped().displayName(i);
            // Every namesake's name, plain or regional, must be accepted by nazwaPrzyjeta with 0
            // as its second argument.
            QVERIFY2(nazwaPrzyjeta(n, 0), qPrintable(n));
        }
    }

    // Only the operator's file knows this village, so it must be missing before and present after
    // the load.
    void anOperatorFileAddsAVillage()
    {
        QVERIFY(shipped().find(QStringLiteral("Zielona Dolinka")).isEmpty());
        maptest::Sandbox box;
        const auto data = withOperatorFiles(box);
        QVERIFY(data);
        const Gazetteer &g = data->gazetteer();
        // No warnings, even with the unreadable last line of dumpFixture.
        QVERIFY(data->warnings().isEmpty());
        const QVector<int> found = g.findPlace(QStringLiteral("zielona dolinka,Poland"));
        QCOMPARE(found.size(), 1);
        QCOMPARE(g.displayName(found.first()), QStringLiteral("Zielona Dolinka, Polska"));
        QCOMPARE(g.place(found.first()).lat, 50.12);
        QCOMPARE(g.place(found.first()).lon, 19.80);
        // Its other names find it too; a code among them does not.
        QCOMPARE(g.find(QStringLiteral("Grüntal")).size(), 1);
        // Of its other names, the plain word is searchable, but the code-like entry is not
        // indexed.
        QVERIFY(g.find(QStringLiteral("ZD1")).isEmpty());
        // A place both files know stays one place; a vanished place and another country's
        // place are not added.
        QCOMPARE(g.find(QStringLiteral("Kraków,Polska")).size(), 1);
        QVERIFY(g.find(QStringLiteral("Stary Gród")).isEmpty());
        // A shipped Minsk may still be found, so only the operator line's point is ruled out: no
        // result lies within 0.01 degree of 53.9, 27.56.
        for (int i : g.find(QStringLiteral("Minsk")))
            QVERIFY(std::abs(g.place(i).lat - 53.9) > 0.01 ||
                    std::abs(g.place(i).lon - 27.56) > 0.01);
    }

    void aPostalCodeNarrowsTheAddress_data()
    {
        QTest::addColumn<QString>("town");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("expected");
        // "*" matches any name in that position; any other entry must be contained in the name at
        // that position.
        QTest::newRow("town alone") << QStringLiteral("Bystra Woda") << QString()
                                    << QStringList{QStringLiteral("Bystra Woda, Polska"),
                                                   QStringLiteral("*"), QStringLiteral("*")};
        // The code's point is next to the second Bystra Woda, so only that one is left.
        QTest::newRow("town and code") << QStringLiteral("Bystra Woda") << QStringLiteral("34-100")
                                       << QStringList{QStringLiteral("Bystra Woda, Małopolskie, Polska")};
        // Written without its hyphen, the code must still be matched.
        QTest::newRow("code without hyphen")
            << QStringLiteral("bystra woda") << QStringLiteral("34100")
            << QStringList{QStringLiteral("Bystra Woda, Małopolskie, Polska")};
        QTest::newRow("shipped town") << QStringLiteral("Osiek") << QStringLiteral("32-608")
                                      << QStringList{QStringLiteral("Osiek, Polska")};
        // With no town at all, the code alone finds the place named in the postal file.
        QTest::newRow("code alone") << QString() << QStringLiteral("33-999")
                                    << QStringList{QStringLiteral("Nowinka Mała, Polska")};
        // A code no postal line has narrows nothing, so all three Bystra Woda places come back, as
        // for the town alone.
        QTest::newRow("unknown code") << QStringLiteral("Bystra Woda") << QStringLiteral("99-999")
                                      << QStringList{QStringLiteral("Bystra Woda, Polska"),
                                                     QStringLiteral("*"), QStringLiteral("*")};
    }
    void aPostalCodeNarrowsTheAddress()
    {
        QFETCH(QString, town);
        QFETCH(QString, code);
        QFETCH(QStringList, expected);
        maptest::Sandbox box;
        const auto data = withOperatorFiles(box);
        QVERIFY(data);
        const Gazetteer &g = data->gazetteer();
        // The postal file written by withOperatorFiles makes Polska a country with postal codes.
        QVERIFY(g.hasPostalCodes(g.findCountry(QStringLiteral("Polska"))));
        const QStringList got =
            names(g, g.findAddress(town, QString(), code, QStringLiteral("Poland")));
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(expected[i] == QLatin1String("*") || got[i].contains(expected[i]),
                     qPrintable(got.join(QLatin1String(" | "))));
        // Every name of an address search is found again by find().
        for (const QString &n : got)
            QVERIFY2(!g.find(n).isEmpty() && g.displayName(g.find(n).first()) == n, qPrintable(n));
    }

    // The shipped data has no postal file here, so a code must change nothing; an unknown country
    // still empties the result.
    void withoutPostalFilesACodeIsPassedOver()
    {
        const QStringList plain =
            names(shipped(),
                  shipped().findAddress(QStringLiteral("Osiek"), {}, {}, QStringLiteral("Polska")));
        QCOMPARE(names(shipped(),
                       shipped().findAddress(QStringLiteral("Osiek"), {}, QStringLiteral("32-608"),
                                             QStringLiteral("Polska"))),
                 plain);
        QVERIFY(shipped()
                    .findAddress(QStringLiteral("Osiek"), {}, {}, QStringLiteral("Atlantyda"))
                    .isEmpty());
    }

    void missingOrDamagedFilesGiveAMessage_data()
    {
        QTest::addColumn<QString>("file");
        // An empty row value only removes the file; otherwise the file is removed and then written
        // with these bytes.
        QTest::addColumn<QByteArray>("contents"); // empty: the file is removed
        QTest::addColumn<QString>("message");
        QTest::newRow("no base map") << QString::fromLatin1(MapData::kBaseMapFile) << QByteArray()
                                     << QStringLiteral("brak pliku");
        QTest::newRow("no gazetteer") << QString::fromLatin1(MapData::kGazetteerFile)
                                      << QByteArray() << QStringLiteral("brak pliku");
        QTest::newRow("not a data file") << QString::fromLatin1(MapData::kGazetteerFile)
                                         << QByteArray("hello, world; not a map file")
                                         << QStringLiteral("to nie jest plik danych mapy");
        QTest::newRow("huge length") << QString::fromLatin1(MapData::kBaseMapFile)
                                     << QByteArray("KVBASEMP\x7f\xff\xff\xff\x78\x9c\x00\x00", 16)
                                     << QStringLiteral("uszkodzony");
    }
    void missingOrDamagedFilesGiveAMessage()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        maptest::Sandbox box;
        const QString folder = box.copyOfShippedData();
        const QString path = QDir(folder).filePath(file);
        // Removed in every row, so a row with contents writes a fresh file rather than editing the
        // copied one.
        QFile::remove(path);
        if (!contents.isEmpty())
            QVERIFY(maptest::writeFile(path, contents));
        QString error;
        QVERIFY(!MapData::load(folder, &error));
        // The message must name the file and contain the expected Polish phrase.
        QVERIFY2(error.contains(file) && error.contains(message), qPrintable(error));
        // isPresent also fails for the rows whose file exists but is not valid, so it looks at
        // more than whether the files exist.
        QVERIFY(!MapData::isPresent(folder));
    }

    void truncatedOrAlteredFilesGiveAMessage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>(
            "how"); // 0 cut in half, 1 a byte of the packed data changed, 2 cut after the header
        // Both the base map and the gazetteer are damaged in each of the three ways.
        for (const char *f : {MapData::kBaseMapFile, MapData::kGazetteerFile}) {
            QTest::addRow("%s cut", f) << QString::fromLatin1(f) << 0;
            QTest::addRow("%s altered", f) << QString::fromLatin1(f) << 1;
            QTest::addRow("%s header only", f) << QString::fromLatin1(f) << 2;
        }
    }
    void truncatedOrAlteredFilesGiveAMessage()
    {
        QFETCH(QString, file);
        QFETCH(int, how);
        maptest::Sandbox box;
        const QString folder = box.copyOfShippedData();
        const QString path = QDir(folder).filePath(file);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        // For a file of 1000 bytes: 500 bytes are kept; or byte 500 is XORed with 0x5a, which
        // always changes it (0x00 becomes 0x5a); or only the first 12 bytes remain.
        if (how == 0)
            bytes.truncate(bytes.size() / 2);
        else if (how == 1)
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5a);
        else
            bytes.truncate(12);
        QVERIFY(maptest::writeFile(path, bytes));
        QString error;
        QVERIFY(!MapData::load(folder, &error));
        // Only the file name is required, since the wording depends on where the damage is found.
        QVERIFY2(error.contains(file), qPrintable(error));
    }

    // A damaged operator file is passed over: the load succeeds, with one warning and no added
    // places.
    void aDamagedOperatorFileOnlyWarns()
    {
        maptest::Sandbox box;
        const QString folder = box.copyOfShippedData();
        // Nineteen columns of nonsense, and a file that is no GeoNames file at all.
        QByteArray junk;
        // Eighteen copies of "x\t" and a final "x" make 19 tab-separated fields on each of the 5
        // lines.
        for (int i = 0; i < 5; ++i)
            junk += QByteArray("x\t").repeated(18) + "x\n";
        QVERIFY(maptest::writeFile(QDir(folder).filePath(QStringLiteral("XX.txt")), junk));
        // The notes file gives no warning, so the single warning must come from XX.txt.
        QVERIFY(maptest::writeFile(QDir(folder).filePath(QStringLiteral("notatki.txt")),
                                   "Dane od kierowców\n"));
        QString error;
        const auto data = MapData::load(folder, &error);
        QVERIFY2(data, qPrintable(error));
        QCOMPARE(data->warnings().size(), 1);
        QVERIFY(data->warnings().first().contains(QStringLiteral("XX.txt")));
        // The place count equals the shipped count, so the junk lines add no place.
        QCOMPARE(data->gazetteer().placeCount(), shipped().placeCount());
    }
};

// Builds main on a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(TestGazetteer)
#include "tst_gazetteer.moc"
