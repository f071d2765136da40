/*
 * Checks the parcel and luggage label tables built from booking rows. Each test books rows through
 * a Fixture, loads the vehicle's stop lists, then compares the columns that zbudujNaklejkiPaczek
 * and zbudujNaklejkiBagazu produce. The helpers p, o and powrot shape those rows as parcel,
 * passenger or return bookings. Parcel labels have 11 columns and luggage labels 10. The tests
 * check label counts, order, trimming, joins of Null fields, the shared TabNaklejek result, and
 * the in-memory builders naklejkiPaczek and naklejkiBagazu.
 */
#include "NaklejkiTestSupport.h"

#include <QSqlField>

using namespace labels;
using namespace naklejkitest;

namespace
{
// Always overwrites klient and Lp1 in w, but Co only defaults to "P", so a Co the caller passes,
// such as "O" or "p", is kept.
QVariantMap p(const QString &klient, int lp, QVariantMap w = {})
{
    w.insert(QStringLiteral("klient"), klient);
    w.insert(QStringLiteral("Lp1"), lp);
    if (!w.contains(QStringLiteral("Co")))
        w.insert(QStringLiteral("Co"), QStringLiteral("P"));
    return w;
}
// Sets Co before delegating, so p's default never applies; p still sets klient and Lp1.
QVariantMap o(const QString &klient, int lp, QVariantMap w = {})
{
    w.insert(QStringLiteral("Co"), QStringLiteral("O"));
    return p(klient, lp, w);
}
// Marks the row for the return list; it wraps p or o, as in powrot(p(...)).
QVariantMap powrot(QVariantMap w)
{
    w.insert(QStringLiteral("powrot"), true);
    return w;
}
} // namespace

// The label tables built from the stop lists of the day database and the main database's
// clients, countries and vehicles.
class NaklejkiTest : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init and cleanup for every test function and data row, so bookings never carry
    // over between rows.
    std::unique_ptr<Fixture> f;

    // Books each row in order, then loads the stop lists; a failed load is reported from here.
    void wpisz(const QVariantList &wiersze)
    {
        for (const QVariant &w : wiersze)
            f->rezerwacja(w.toMap());
        QVERIFY(f->listy());
    }

private Q_SLOTS:
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() { f.reset(); }

    // Which parcel labels, in which order: direction and sender of each.
    void kolejnoscPaczek_data()
    {
        QTest::addColumn<QVariantList>("wiersze");
        QTest::addColumn<QStringList>("naklejki");
        // Ilosc is the number of parcel labels a row yields: 3 gives three identical labels before
        // the next stop.
        QTest::newRow("Ilosc 3: three in a row")
            << QVariantList{p("jan", 1, {{"Ilosc", 3}}), p("anna", 2)}
            << QStringList{"Wyjazd|Kowalski Jan", "Wyjazd|Kowalski Jan", "Wyjazd|Kowalski Jan",
                           "Wyjazd|Nowak Anna"};
        // Zero and Null Ilosc yield nothing, and IloscDB adds no labels: piotr's Ilosc 1 with
        // IloscDB 2 still gives one.
        QTest::newRow("Ilosc 0 and Null: none")
            << QVariantList{p("jan", 1, {{"Ilosc", 0}}), p("anna", 2, {{"Ilosc", QVariant()}}),
                            p("piotr", 3, {{"Ilosc", 1}, {"IloscDB", 2}})}
            << QStringList{"Wyjazd|Wiśniewski Piotr"};
        QTest::newRow("a person between parcels leaves no gap")
            << QVariantList{p("jan", 1), o("anna", 2), p("piotr", 3)}
            << QStringList{"Wyjazd|Kowalski Jan", "Wyjazd|Wiśniewski Piotr"};
        // Outbound rows sort by Lp1 (bezImienia 1, jan 2), then return rows (piotr 1, anna 2);
        // bezImienia has no first name, so only the surname shows.
        QTest::newRow("outbound before return, each in stop order")
            << QVariantList{powrot(p("anna", 2)), powrot(p("piotr", 1)), p("jan", 2),
                            p("bezImienia", 1)}
            << QStringList{"Wyjazd|Zieliński", "Wyjazd|Kowalski Jan", "Powrót|Wiśniewski Piotr",
                           "Powrót|Nowak Anna"};
        QTest::newRow("only return parcels")
            << QVariantList{o("jan", 1), powrot(p("anna", 1))} << QStringList{"Powrót|Nowak Anna"};
        // brak has no client record, so both of its labels are dropped and jan's label comes
        // first.
        QTest::newRow("a missing client: no label, the next moves up")
            << QVariantList{p("brak", 1, {{"Ilosc", 2}}), p("jan", 2)}
            << QStringList{"Wyjazd|Kowalski Jan"};
        // Lowercase "p" and "OP" match neither "P" nor "O", so no label is made.
        QTest::newRow("Co compared exactly")
            << QVariantList{p("jan", 1, {{"Co", "p"}}), p("anna", 2, {{"Co", "OP"}})}
            << QStringList{};
        // After the remapping, jan is on the first vehicle only through A2 and anna's A1 is the
        // second vehicle, so only piotr's default row stays.
        QTest::newRow("other vehicles and legs left out")
            << QVariantList{p("jan", 1, {{"A1", 0}, {"A2", 1}}), p("anna", 1, {{"A1", 2}}),
                            p("piotr", 1)}
            << QStringList{"Wyjazd|Wiśniewski Piotr"};
    }
    void kolejnoscPaczek()
    {
        QFETCH(QVariantList, wiersze);
        QFETCH(QStringList, naklejki);
        // "A1" 1 and 2 of the table are the fixture's two vehicles.
        for (QVariant &w : wiersze) {
            // Vehicle ids exist only after init has built the fixture, so the table's placeholders
            // are swapped for them here, before booking.
            QVariantMap m = w.toMap();
            if (m.value("A1") == 2)
                m.insert("A1", f->auto2);
            if (m.value("A2") == 1)
                m.insert("A2", f->auto1);
            w = m;
        }
        wpisz(wiersze);
        const Naklejki n = zbudujNaklejkiPaczek();
        QCOMPARE(jakoTeksty(n, 2), naklejki);
        // Every parcel label carries 11 columns, however many fields are empty.
        for (const QStringList &e : n)
            QCOMPARE(e.size(), 11);
        // The builder also stores its result in the shared labels state.
        QCOMPARE(labelsState().TabNaklejek, n);
    }

    // Luggage labels: one per passenger booking whatever its counts, outbound first.
    void kolejnoscBagazu_data()
    {
        QTest::addColumn<QVariantList>("wiersze");
        QTest::addColumn<QStringList>("naklejki");
        // A passenger row gives one luggage label even with Ilosc 0 or 4; IloscDB and IloscZ are
        // ignored too.
        QTest::newRow("one label whatever the counts")
            << QVariantList{o("jan", 1, {{"Ilosc", 4}, {"IloscDB", 2}, {"IloscZ", 1}}),
                            o("anna", 2, {{"Ilosc", 0}})}
            << QStringList{"Kowalski Jan|WYJAZD", "Nowak Anna|WYJAZD"};
        // Outbound rows sort by Lp1 (piotr 1, jan 2) and come before the return row.
        QTest::newRow("WYJAZD before POWRÓT")
            << QVariantList{powrot(o("anna", 1)), o("jan", 2), o("piotr", 1)}
            << QStringList{"Wiśniewski Piotr|WYJAZD", "Kowalski Jan|WYJAZD", "Nowak Anna|POWRÓT"};
        QTest::newRow("parcels and missing clients give none")
            << QVariantList{p("jan", 1), o("brak", 2), o("anna", 3)}
            << QStringList{"Nowak Anna|WYJAZD"};
    }
    void kolejnoscBagazu()
    {
        QFETCH(QVariantList, wiersze);
        QFETCH(QStringList, naklejki);
        wpisz(wiersze);
        QStringList teksty;
        for (const QStringList &e : zbudujNaklejkiBagazu()) {
            // Column 1 is the name and column 9 the upper-case direction.
            QCOMPARE(e.size(), 10);
            teksty << e.at(1) + "|" + e.at(9);
        }
        QCOMPARE(teksty, naklejki);
    }

    // Every column of one label of each kind.
    void pelneNaklejki()
    {
        // The parcel row carries the recipient and NrM1 and the passenger row carries NrM2, so
        // each label type reads its own row's fields.
        wpisz({p("jan", 1,
                 {{"NrM1", "7"},
                  {"Nazwisko", " Müller Hans "},
                  {"Telefon", "+4930123 "},
                  {"Telefon2", "+4930999"}}),
               o("jan", 2, {{"NrM2", "3a"}})});
        // Blanks at the ends of Nazwisko and Telefon are dropped, the recipient's Telefon2 is not
        // printed, and NrM1 7 follows the sender's postcode and town.
        QCOMPARE(jakoTeksty(zbudujNaklejkiPaczek()),
                 QStringList{"Wyjazd|Kowalski Jan|+48600100200 +48600100201|Poland|00-001 "
                             "Warszawa 7|Prosta 1|Müller Hans|+4930123|Germany|10115 "
                             "Berlin|Hauptstraße 2"});
        // The luggage label starts with the vehicle plate and ends with the direction; NrM2 3a
        // follows the delivery town, not the sender's.
        QCOMPARE(jakoTeksty(zbudujNaklejkiBagazu()),
                 QStringList{"WA 1111|Kowalski Jan|+48600100200 +48600100201|Poland|00-001 "
                             "Warszawa|Prosta 1|Germany|10115 Berlin 3a|Hauptstraße 2|WYJAZD"});
    }

    // Single texts: the joins with Null and empty fields, trimmed of blanks at the ends only.
    void teksty_data()
    {
        QTest::addColumn<QString>("klient");
        QTest::addColumn<QVariantMap>("wartosci");
        QTest::addColumn<int>("kolumna"); // of the parcel label; the luggage label's is derived
        QTest::addColumn<QString>("tekst");
        QTest::newRow("Telefon2 Null") << "anna" << QVariantMap{} << 2 << "+48500100200";
        QTest::newRow("Telefon1 Null") << "piotr" << QVariantMap{} << 2 << "+49170555";
        QTest::newRow("Imie Null") << "bezImienia" << QVariantMap{} << 1 << "Zieliński";
        // An empty or Null town still keeps both separators: "00-001" + " " + "" + " " + "12".
        QTest::newRow("empty town: postcode, two blanks, number")
            << "jan" << QVariantMap{{"Miejscowosc1", ""}, {"NrM1", "12"}} << 4 << "00-001  12";
        QTest::newRow("Null town")
            << "jan" << QVariantMap{{"Miejscowosc1", QVariant()}, {"NrM1", "12"}} << 4
            << "00-001  12";
        QTest::newRow("no street") << "jan" << QVariantMap{{"Ulica1", QVariant()}, {"Dom1", ""}}
                                   << 5 << "";
        // With no street only the house number is left, trimmed to "5".
        QTest::newRow("house number alone")
            << "jan" << QVariantMap{{"Ulica1", QVariant()}, {"Dom1", "5"}} << 5 << "5";
        // With a Null Kod2, trimming leaves the delivery town on its own.
        QTest::newRow("delivery town") << "jan" << QVariantMap{{"Kod2", QVariant()}} << 9
                                       << "Berlin";
        // Country 0, 77 (not in the dictionary) and Null all print an empty country.
        QTest::newRow("country 0") << "jan" << QVariantMap{{"Kraj1", 0}} << 3 << "";
        QTest::newRow("country not there") << "jan" << QVariantMap{{"Kraj2", 77}} << 8 << "";
        QTest::newRow("country Null") << "jan" << QVariantMap{{"Kraj2", QVariant()}} << 8 << "";
        // A leading tab is not trimmed, so only spaces count as blanks.
        QTest::newRow("tab kept inside") << "jan" << QVariantMap{{"Ulica1", "\tProsta"}} << 5
                                         << "\tProsta 1";
    }
    void teksty()
    {
        QFETCH(QString, klient);
        QFETCH(QVariantMap, wartosci);
        QFETCH(int, kolumna);
        QFETCH(QString, tekst);
        // Both rows get the same values, so the parcel label and the luggage label read the same
        // fields.
        wpisz({p(klient, 1, wartosci), o(klient, 2, wartosci)});
        const Naklejki paczki = zbudujNaklejkiPaczek();
        QCOMPARE(paczki.size(), 1);
        QCOMPARE(paczki.first().at(kolumna), tekst);
        // The luggage label has no recipient columns: 6 to 8 there are 8 to 10 here.
        const Naklejki bagaze = zbudujNaklejkiBagazu();
        QCOMPARE(bagaze.size(), 1);
        // For example, kolumna 9 (the delivery town) is luggage column 7, while columns up to 5
        // keep their index.
        QCOMPARE(bagaze.first().at(kolumna <= 5 ? kolumna : kolumna - 2), tekst);
    }

    // A recipient or phone that is Null prints nothing.
    void odbiorcaNull()
    {
        wpisz({p("jan", 1, {{"Nazwisko", QVariant()}, {"Telefon", QVariant()}})});
        const Naklejki n = zbudujNaklejkiPaczek();
        // Columns 6 and 7 are the recipient's name and phone.
        QCOMPARE(n.first().at(6), QString());
        QCOMPARE(n.first().at(7), QString());
    }

    // A return label shows the plate of its own row's vehicle, also when the vehicle has no
    // outbound stops.
    void pojazdPowrotu()
    {
        f->rezerwacja(o("jan", 1));
        f->rezerwacja(powrot(o("anna", 1, {{"A1", f->auto2}})));
        // The two arguments load the lists from different vehicles, so each label shows the plate
        // of its own row's A1: WA 1111 for jan and WB 2222 for anna.
        QVERIFY(Fixture::listy(f->auto1, f->auto2));
        QCOMPARE(jakoTeksty(zbudujNaklejkiBagazu(), 2),
                 (QStringList{"WA 1111|Kowalski Jan", "WB 2222|Nowak Anna"}));
        // With the second vehicle for both lists, jan's outbound row drops out and anna's return
        // label keeps WB 2222.
        QVERIFY(Fixture::listy(f->auto2, f->auto2));
        QCOMPARE(jakoTeksty(zbudujNaklejkiBagazu(), 2), QStringList{"WB 2222|Nowak Anna"});
    }

    // A luggage build right after a parcel build holds luggage labels only, and the other way
    // round.
    void bagazPoPaczkach()
    {
        wpisz({p("jan", 1, {{"Ilosc", 3}}), o("anna", 2)});
        // Ilosc 3 gives three parcel labels, and anna's passenger row gives none.
        QCOMPARE(zbudujNaklejkiPaczek().size(), 3);
        const Naklejki b = zbudujNaklejkiBagazu();
        QCOMPARE(jakoTeksty(b, 2), QStringList{"WA 1111|Nowak Anna"});
        QCOMPARE(b.first().size(), 10);
        // The luggage build replaces TabNaklejek rather than adding to the three parcel labels.
        QCOMPARE(labelsState().TabNaklejek, b);
        // A parcel build after it again yields only the three parcel labels.
        QCOMPARE(jakoTeksty(zbudujNaklejkiPaczek(), 1), QStringList(3, "Wyjazd"));
    }

    // No vehicle, or no day database: no rows, although unassigned bookings have A1 0.
    void bezPojazdu()
    {
        f->rezerwacja(p("jan", 1, {{"A1", 0}}));
        f->rezerwacja(o("jan", 1, {{"A1", 0}}));
        // Vehicle 0 matches no lists, even though both bookings carry A1 0.
        QVERIFY(Fixture::listy(0, 0));
        QVERIFY(zbudujNaklejkiPaczek().isEmpty());
        QVERIFY(zbudujNaklejkiBagazu().isEmpty());
        QVERIFY(Fixture::listy(f->auto1, f->auto1));
        // With the day database connection closed, the outbound list comes back empty.
        core::ConDzien().close();
        QVERIFY(listyPojazdu().wyjazd.isEmpty());
    }

    // The builders themselves, over rows and dictionaries in memory.
    void zWierszy()
    {
        // Every field is typed QString; Kraj2 and the client's Imie and Telefon2 are never set and
        // stay Null.
        QSqlRecord r;
        for (const char *c : {"Co", "IDP", "Ilosc", "A1", "Kraj1", "Kraj2"})
            r.append(QSqlField(QString::fromLatin1(c), QMetaType(QMetaType::QString)));
        r.setValue("Co", "P");
        r.setValue("IDP", 5);
        r.setValue("Ilosc", 2);
        r.setValue("A1", 8);
        r.setValue("Kraj1", 3);
        QSqlRecord k;
        for (const char *c : {"Nazwisko", "Imie", "Telefon1", "Telefon2"})
            k.append(QSqlField(QString::fromLatin1(c), QMetaType(QMetaType::QString)));
        k.setValue("Nazwisko", "Kot");
        k.setValue("Telefon1", "1");
        DaneNaklejek d;
        // The dictionaries are keyed by the row's IDP 5, Kraj1 3 and A1 8.
        d.klienci.insert(5, k);
        d.kraje.insert(3, "Italy");
        d.rejestracje.insert(8, "XX 8");
        ListyNaklejek l;
        l.powrot = {r};
        // Ilosc 2 gives two return labels; fields absent from both records print as empty columns,
        // so ten separators mark 11 columns.
        QCOMPARE(jakoTeksty(naklejkiPaczek(l, d)),
                 QStringList(2, "Powrót|Kot|1|Italy|||||||"));
        r.setValue("Co", "O");
        l.wyjazd = l.powrot = {r};
        // The same passenger row in both lists gives one WYJAZD and one POWRÓT label, outbound
        // first, each with plate XX 8 looked up through A1.
        QCOMPARE(jakoTeksty(naklejkiBagazu(l, d)),
                 (QStringList{"XX 8|Kot|1|Italy||||||WYJAZD", "XX 8|Kot|1|Italy||||||POWRÓT"}));
    }
};

// Creates the application object and runs each test slot, with init before it and cleanup after
// it.
QTEST_MAIN(NaklejkiTest)
#include "tst_naklejki.moc"
