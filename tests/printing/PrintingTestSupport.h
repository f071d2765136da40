#pragma once

// Shared fixture of the printing tests: a main database with the first-run defaults, the
// vehicles of the list, clients and bookings written straight into the files, and the main
// window's in-memory tables loaded from them the way its load does.

#include "TestEnvironment.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Defaults.h"
#include "core/Schema.h"
#include "mainwindow/MainState.h"
#include "mainwindow/Slowniki.h"
#include "printing/PlanStron.h"

#include <QSet>
#include <QSqlQuery>
#include <QVariantMap>
#include <QtTest>

namespace printingtest
{

inline const QString kWyjazd = QStringLiteral("2026-03-02");
inline const QString kPowrot = QStringLiteral("2026-03-09");

// The text made exactly n characters long from the words given, repeated as needed.
inline QString naDlugosc(const QString &slowa, int n)
{
    QString t = slowa;
    while (t.size() < n)
        t += QLatin1Char(' ') + slowa;
    return t.left(n).trimmed();
}

class Fixture
{
public:
    TestEnvironment env;
    int kraj1 = 1;            // Poland, PLN
    int niemcy = 2;           // EU
    int anglia = 6;           // GBP
    int szwajcaria = 0;       // CHF, added
    int auto1 = 0, auto2 = 0; // "(A) WA 1111" and "(B) WB 2222"

    // naSerwerze: the main database on the test PostgreSQL server instead of a file.
    explicit Fixture(bool naSerwerze = false)
    {
        mainwindow::resetMainState();
        if (naSerwerze) {
            if (!env.useServerDatabase(QStringLiteral("kolvera_druk")))
                qFatal("printing fixture: no server database");
            core::OpenBaza(0);
            core::UpgradeBaza();
            core::UstawDomyslne();
        } else if (!env.openMainDatabase()) {
            qFatal("printing fixture: the main database could not be opened");
        }
        env.host().messages.clear(); // the first-run notice
        core::state().DaneFirmy.NazwaFirmy = QStringLiteral("Przewozy Nowak Sp. z o.o.");
        szwajcaria = core::insertRow(core::ConBaza(), QStringLiteral("TS_Kraj"),
                                     {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
                                     {QStringLiteral("Switzerland"), QStringLiteral("CHF")});
        auto1 = dodajAuto(QStringLiteral("WA 1111"), QStringLiteral("A"));
        auto2 = dodajAuto(QStringLiteral("WB 2222"), QStringLiteral("B"));
        zaladuj();
    }
    ~Fixture() { mainwindow::resetMainState(); }

    static int dodajAuto(const QString &plate, const QString &grupa)
    {
        return core::insertRow(core::ConBaza(), QStringLiteral("TS_Auta"),
                               {QStringLiteral("Rejestracja"), QStringLiteral("Grupa"),
                                QStringLiteral("O"), QStringLiteral("P"), QStringLiteral("A")},
                               {plate, grupa, 8, 20, 1});
    }

    // The dictionaries, the vehicle table and the settings as the main window loads them; the
    // first vehicle returns on kPowrot and has every print switch on.
    void zaladuj()
    {
        const auto d = mainwindow::wczytajSlowniki(core::state().DaneFirmy);
        if (!d.kompletne())
            qFatal("printing fixture: %s", qPrintable(d.blad));
        auto &ms = mainwindow::mainState();
        mainwindow::przepiszUstawieniaEtapow(ms.RsUstawienia);
        for (auto &p : ms.TabAuta) {
            p.dataPowrotu = kPowrot;
            p.drukuj = {1, 1, 1, 1};
        }
    }

    int klient(const QString &imie, const QString &nazwisko, const QVariant &tel1 = QVariant(),
               const QVariant &tel2 = QVariant())
    {
        const auto tekst = [](const QVariant &v) {
            return v.isNull() ? QVariant(QMetaType(QMetaType::QString)) : v;
        };
        return core::insertRow(core::ConBaza(), QStringLiteral("TS_Klienci"),
                               {QStringLiteral("Imie"), QStringLiteral("Nazwisko"),
                                QStringLiteral("Telefon1"), QStringLiteral("Telefon2")},
                               {imie, nazwisko, tekst(tel1), tekst(tel2)});
    }

    // A booking: a person on the first vehicle's stage 1 of the departure date unless the
    // values say otherwise. A value given as an invalid QVariant is written as Null.
    int zgloszenie(const QVariantMap &wartosci, QSqlDatabase db = core::ConBaza())
    {
        QVariantMap w{{"Co", "O"},
                      {"Ilosc", 1},
                      {"IloscDB", 0},
                      {"IloscZ", 0},
                      {"Data", kWyjazd},
                      {"TempKraj", 0},
                      {"A1", auto1},
                      {"A2", 0},
                      {"Kraj1", 1},
                      {"Kod1", "00-001"},
                      {"Miejscowosc1", "Warszawa"},
                      {"Ulica1", "Prosta"},
                      {"Dom1", "1"},
                      {"Kraj2", niemcy},
                      {"Kod2", "10115"},
                      {"Miejscowosc2", "Berlin"},
                      {"Ulica2", "Hauptstraße"},
                      {"Dom2", "2"},
                      {"Zaplata", 0},
                      {"Koszt", 250},
                      {"KosztEU", 60}};
        for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it)
            w.insert(it.key(), it.value());
        QStringList kolumny;
        QVariantList v;
        for (auto it = w.cbegin(); it != w.cend(); ++it) {
            kolumny << it.key();
            v << (it.value().isValid() ? it.value() : QVariant(QMetaType(QMetaType::QString)));
        }
        QString blad;
        const int id = core::insertRow(db, QStringLiteral("TS_Zgloszenia"), kolumny, v, &blad);
        if (id <= 0)
            qFatal("printing fixture: booking not written: %s", qPrintable(blad));
        return id;
    }

    static bool wykonaj(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(core::ConBaza());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        return q.exec();
    }

    // A day of the first vehicle whose every text is as long as its window takes it: names of 50,
    // client phones of 15, booking phones of 20, postcodes, town numbers and house numbers of 10,
    // towns and streets of 50, remarks of 100 and a country name of 50 characters; ten bookings on
    // stage 1 (a full page), two on each other stage, all in the foreign order. The words of every
    // text go to *slowa.
    void najdluzszyDzien(QSet<QString> *slowa)
    {
        const auto zapisz = [slowa](const QString &t) {
            for (const QString &s : t.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                slowa->insert(s);
            return t;
        };
        const int kraj = core::insertRow(
            core::ConBaza(), QStringLiteral("TS_Kraj"), {QStringLiteral("Kraj"), QStringLiteral("Waluta")},
            {zapisz(naDlugosc(QStringLiteral("Bundesrepublik Deutschland Freistaat"), 50)),
             QStringLiteral("EUR")});
        const int kl = klient(zapisz(naDlugosc(QStringLiteral("Katarzyna-Małgorzata Aleksandra"), 50)),
                                zapisz(naDlugosc(QStringLiteral("Schmidt-Übermann-Großkopf"), 50)),
                                zapisz(QStringLiteral("+48 600 100 200")),
                                zapisz(QStringLiteral("+49 170 555 121")));
        int lp = 1;
        for (int etap = 1; etap <= 4; ++etap) {
            const bool powrot = etap >= 3;
            const bool zbiorka = etap % 2 == 1;
            const int ile = etap == 1 ? 10 : 2;
            for (int i = 0; i < ile; ++i, ++lp) {
                const bool osoba = i % 2 == 0;
                QVariantMap w{
                    {"IDP", kl},
                    {"Co", osoba ? "O" : "P"},
                    {"Data", powrot ? kPowrot : kWyjazd},
                    {"TempKraj", powrot ? 1 : 0},
                    {"A1", zbiorka ? auto1 : auto2},
                    {"A2", zbiorka ? auto2 : auto1},
                    {zbiorka ? "Lp1" : "Lp2", i + 1},
                    {"Lp", lp},
                    {"Ilosc", 12},
                    {"IloscDB", 11},
                    {"IloscZ", osoba ? 2 : 0},
                    {"Potwierdz", 1},
                    {"Godzina", "06:30"},
                    {"Kraj1", kraj},
                    {"Kod1", zapisz(QStringLiteral("00-950 WAW"))},
                    {"Miejscowosc1", zapisz(naDlugosc(QStringLiteral("Frankfurt am Main-Niederrad"), 50))},
                    {"NrM1", zapisz(QStringLiteral("Dzielnica7"))},
                    {"Ulica1",
                     zapisz(naDlugosc(QStringLiteral("Aleja Marszałka Józefa Piłsudskiego"), 50))},
                    {"Dom1", zapisz(QStringLiteral("106/6 m. 1"))},
                    {"1Telefon1", zapisz(QStringLiteral("+49 170 555 1217 12"))},
                    {"1Telefon2", zapisz(QStringLiteral("+48 221 234 567 890"))},
                    {"Kraj2", kraj},
                    {"Kod2", zapisz(QStringLiteral("10115 BER1"))},
                    {"Miejscowosc2", zapisz(naDlugosc(QStringLiteral("Garmisch-Partenkirchen Ost"), 50))},
                    {"NrM2", zapisz(QStringLiteral("Bezirk 123"))},
                    {"Ulica2", zapisz(naDlugosc(QStringLiteral("Kurfürstendamm Hinterhof"), 50))},
                    {"Dom2", zapisz(QStringLiteral("18a/220 II"))},
                    {"2Telefon1", zapisz(QStringLiteral("+4930123456789012345"))},
                    {"2Telefon2", zapisz(QStringLiteral("+49 30 1234 5678 90"))},
                    {"Uwagi", zapisz(naDlugosc(QStringLiteral("Dwie duże walizki, klatka z kotem, "
                                                              "wózek dziecięcy"),
                                               100))},
                    {"Zaplata", i % 3},
                    {"Koszt", 99999},
                    {"KosztEU", 99999}};
                if (!osoba) {
                    w.insert("Nazwisko",
                             zapisz(naDlugosc(QStringLiteral("Wiśniewska-Szczepańska Katarzyna"), 50)));
                    w.insert("Telefon", zapisz(QStringLiteral("+48 600 100 201")));
                    w.insert("Telefon2", zapisz(QStringLiteral("+48 600 100 202")));
                    w.insert("NrZP", "K-17");
                }
                zgloszenie(w);
            }
        }
    }

    // A day of the first vehicle with something of every kind, each text of a size that fits its
    // column: on every stage a person booking with luggage, an animal, two phones, a time,
    // remarks and a change of vehicle, and a parcel booking with large parcels, a courier order
    // and a recipient, paid; stage 2 and 3 bookings in the foreign order, two-digit counts among
    // them.
    void pelnyDzien()
    {
        const int kl = klient("Jan", "Kowalski", "+48600100200", "+48600100300");
        for (int etap = 1; etap <= 4; ++etap) {
            const bool powrot = etap >= 3;
            const bool zbiorka = etap % 2 == 1;
            const QString lpEtapu = zbiorka ? QStringLiteral("Lp1") : QStringLiteral("Lp2");
            const QVariant lp = etap == 2 || etap == 3 ? QVariant(etap * 10) : QVariant();
            QVariantMap wspolne{{"IDP", kl},
                                {"Data", powrot ? kPowrot : kWyjazd},
                                {"TempKraj", powrot ? 1 : 0},
                                {"A1", zbiorka ? auto1 : auto2},
                                {"A2", zbiorka ? auto2 : auto1},
                                {"Potwierdz", 1},
                                {"Godzina", "06:30"},
                                {"2Telefon1", "+4930123456"},
                                {"1Telefon1", "+48221234567"}};
            QVariantMap osoba = wspolne;
            osoba.insert({{lpEtapu, 1},
                          {"Lp", lp},
                          {"Ilosc", 12},
                          {"IloscDB", 11},
                          {"IloscZ", 2},
                          {"Uwagi", "Dwie walizki i klatka"}});
            zgloszenie(osoba);
            QVariantMap paczka = wspolne;
            paczka.insert({{lpEtapu, 2},
                           {"Lp", lp.isValid() ? QVariant(lp.toInt() + 1) : QVariant()},
                           {"Co", "P"},
                           {"Ilosc", 3},
                           {"IloscDB", 1},
                           {"NrZP", "K-17"},
                           {"Nazwisko", "Schmidt"},
                           {"Telefon", "+4917012345"},
                           {"Zaplata", 1}});
            zgloszenie(paczka);
        }
    }

    // The list of vehicle row 1, as the print run hands it over.
    static printing::ParametryListy parametry(int NrTa = 1)
    {
        printing::ParametryListy p;
        p.NrTa = NrTa;
        p.dataWyjazdu = kWyjazd;
        p.dataNaglowka = kWyjazd;
        p.etykieta = mainwindow::mainState().TabAuta.value(NrTa - 1).etykieta;
        return p;
    }
};

} // namespace printingtest

#include "CupsTest.h"
#include "core/DialogHost.h"
#include "core/DrukujTekst.h"
#include "printing/ListaPrzewozowa.h"

#include <QMap>
#include <QPainter>
#include <QPdfWriter>

#include <functional>

namespace printingtest
{

// Draws the pages on an A4 PDF file without margins, so the page's point (0, 0) lies 1000 twips
// (50 points) right of and below the sheet's corner.
inline QString wPdf(const std::function<void(int, core::CelPaintera &)> &rysuj,
                    const QList<int> &strony, const QString &plik,
                    QPageLayout::Orientation orientacja = QPageLayout::Portrait)
{
    QPdfWriter w(plik);
    w.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), orientacja, QMarginsF(0, 0, 0, 0)));
    w.setResolution(1200);
    QPainter p(&w);
    bool pierwsza = true;
    for (int s : strony) {
        if (!pierwsza)
            w.newPage();
        pierwsza = false;
        core::CelPaintera cel(&p);
        rysuj(s, cel);
    }
    p.end();
    return plik;
}

// Where a test keeps a copy of a page file it checked, for a person to look at: the folder
// named by KOLVERA_TEST_STRONY, when set.
inline void zachowajStrone(const QString &plik, const QString &nazwa)
{
    const QString katalog = qEnvironmentVariable("KOLVERA_TEST_STRONY");
    if (katalog.isEmpty())
        return;
    QDir().mkpath(katalog);
    const QString cel = QDir(katalog).filePath(nazwa);
    QFile::remove(cel);
    QFile::copy(plik, cel);
}

// Every two words of the file's pages that overlap, as cupstest::nakladajaceSie finds them.
inline QStringList nakladanieNaStronach(const QString &plik, const QString &nazwa)
{
    zachowajStrone(plik, nazwa);
    return cupstest::nakladajaceSie(cupstest::slowa(plik));
}

inline QString wPdf(printing::ListaPrzewozowa &lista, const QList<int> &strony, const QString &plik)
{
    return wPdf([&](int s, core::CelPaintera &cel) { lista.rysuj(s, cel); }, strony, plik);
}

// Whether a message is the notice before a job that its queue's default paper is not among its
// papers, and which of them the job is laid out on.
inline bool oPapierzeZastepczym(const core::MessageRequest &m)
{
    return m.text.contains(QStringLiteral("nie ma wśród swoich papierów papieru, który podaje"));
}

// The messages but such notices.
inline QList<core::MessageRequest> bezPapieruZastepczego(const QList<core::MessageRequest> &k)
{
    QList<core::MessageRequest> out;
    for (const core::MessageRequest &m : k)
        if (!oPapierzeZastepczym(m))
            out << m;
    return out;
}

// Whether a list printed on the queue `kolejka` was told of as its words on the paper call for:
// no word smaller than the readable size and nothing said before the job, or some word smaller
// and one message naming the list (`dokument`, as the message calls it), the queue and its
// paper. Empty when so, else what was found; a notice of the paper taken in place of the queue's
// default is not counted. A word's box runs from the font's ascent to its
// descent: 1.117 times its size.
// With `wszystkie` false, only the messages that say the paper is too small count: the warning
// before a label job tells of incomplete labels too.
inline QString opisMalegoPapieru(const QString &pdf, const QList<core::MessageRequest> &komunikaty,
                                 const QString &kolejka, const QString &dokument,
                                 bool wszystkie = true)
{
    const auto slowa = cupstest::slowa(pdf);
    const cupstest::Slowo *najmniejsze = nullptr;
    for (const cupstest::Slowo &w : slowa)
        if (!najmniejsze || w.yMax - w.yMin < najmniejsze->yMax - najmniejsze->yMin)
            najmniejsze = &w;
    if (!najmniejsze)
        return QStringLiteral("no word printed");
    const double rozmiar = (najmniejsze->yMax - najmniejsze->yMin) / 1.117;
    const bool czytelne = rozmiar >= printing::kCzytelnyRozmiar - 0.1;
    QStringList powiedziano;
    for (const core::MessageRequest &m : bezPapieruZastepczego(komunikaty))
        if (wszystkie || m.text.contains(QStringLiteral(" jest za mały na ")))
            powiedziano << m.text;
    const bool dobrze =
        czytelne ? powiedziano.isEmpty()
                 : powiedziano.size() == 1 && powiedziano.first().contains(kolejka) &&
                       powiedziano.first().contains(dokument) &&
                       powiedziano.first().contains(QStringLiteral(" mm)"));
    if (dobrze)
        return QString();
    return QStringLiteral("smallest \"%1\" on page %2: %3 pt; told: %4")
        .arg(najmniejsze->tekst)
        .arg(najmniejsze->strona)
        .arg(rozmiar)
        .arg(powiedziano.join('|'));
}

// The lines of a list's sheets that the warning before its job names as not printed whole,
// each with its sheets (from 1; "1-13" read as every sheet from 1 to 13), of `arkuszy` sheets.
inline QMap<QString, QList<int>> nazwaneLinie(const QList<core::MessageRequest> &komunikaty,
                                              int arkuszy)
{
    static const QRegularExpression zdanie(
        QStringLiteral("nie zmieści się w całości - nie zostaną wydrukowane lub zostaną "
                       "skrócone: ([^\\r]*)\\."));
    static const QRegularExpression linia(
        QStringLiteral("([^;(]+) \\(arkusze? ([^)]*) z (\\d+)\\)"));
    QMap<QString, QList<int>> out;
    for (const core::MessageRequest &m : komunikaty) {
        const QRegularExpressionMatch z = zdanie.match(m.text);
        if (!z.hasMatch())
            continue;
        for (auto it = linia.globalMatch(z.captured(1)); it.hasNext();) {
            const QRegularExpressionMatch l = it.next();
            QList<int> &nr = out[l.captured(1).trimmed()];
            for (const QString &czesc : l.captured(2).split(QStringLiteral(", "))) {
                const int od = czesc.section(QLatin1Char('-'), 0, 0).toInt();
                const int doN = czesc.contains(QLatin1Char('-'))
                                    ? czesc.section(QLatin1Char('-'), 1).toInt()
                                    : od;
                for (int n = od; n <= doN; ++n)
                    nr << n;
            }
            if (l.captured(3).toInt() != arkuszy)
                nr << -l.captured(3).toInt(); // a wrong count of sheets shows in the comparison
        }
    }
    return out;
}

// A line of a PDF page at a page position (twips from the point (0, 0), margin offset in
// points): the first line whose first word starts within a point of x and y.
inline const cupstest::Slowo *linia(const QList<cupstest::Slowo> &linie, double x, double y,
                                    QPointF margines = QPointF())
{
    const double px = margines.x() + (1000 + x) / 20.0;
    const double py = margines.y() + (1000 + y) / 20.0;
    for (const auto &l : linie)
        if (std::abs(l.xMin - px) <= 1.0 && std::abs(l.yMin - py) <= 1.0)
            return &l;
    return nullptr;
}

// The text at a position, empty when nothing starts there.
inline QString tekstW(const QList<cupstest::Slowo> &linie, double x, double y,
                      QPointF margines = QPointF())
{
    const auto *l = linia(linie, x, y, margines);
    return l ? l->tekst : QString();
}

} // namespace printingtest
