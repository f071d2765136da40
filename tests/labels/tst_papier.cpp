#include "NaklejkiTestSupport.h"

#include "core/CoreState.h"
#include "labels/PodgladNaklejek.h"
#include "printing/DokumentDrukarki.h"
#include "printing/DrukujLista.h"
#include "printing/ListaDnia.h"
#include "printing/PlanStron.h"
#include "printing/PodgladWydruku.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>

using namespace labels;
using namespace naklejkitest;

namespace
{
// Twips of the page to points.
double pt(double twips)
{
    return twips / 20.0;
}

const QString kDlugieNazwisko = QStringLiteral("Wiśniewska-Szczepańska Katarzyna");

// A full sheet of labels of the vehicle "(A) WA 1111", label i (from 1) with the texts given.
TrescNaklejek arkusz(Rodzaj r, const std::function<QStringList(int)> &naklejka)
{
    TrescNaklejek t;
    t.rodzaj = r;
    t.pojazd = QStringLiteral("(A) WA 1111 - Jan Kowalski");
    t.firma = QStringLiteral("Przewozy Nowak Sp. z o.o.");
    for (int i = 1; i <= opisRodzaju(r).naStronie; ++i)
        t.tab << naklejka(i);
    return t;
}

// A full sheet of labels whose texts are of everyday length, a long name among them, each
// label's own texts ending in its number.
TrescNaklejek pelnyArkusz(Rodzaj r)
{
    return arkusz(r, [r](int i) {
        const QString n = QString::number(i);
        const QString imie = i % 2 ? kDlugieNazwisko : QStringLiteral("Nowak Anna ") + n;
        if (r == Rodzaj::Paczki)
            return QStringList{"Wyjazd",
                               "Nadawca " + n,
                               "+48600100200 +48600100300",
                               "Poland",
                               "00-950 Warszawa",
                               "Marszałkowska 140/12",
                               imie,
                               "+4917012345",
                               "Germany",
                               "10115 Berlin " + n,
                               "Hauptstraße 21"};
        return QStringList{"WA 1111",
                           imie,
                           "+48600100200 +48600100300",
                           "Poland",
                           "00-950 Warszawa",
                           "Marszałkowska 140/12",
                           "Germany",
                           "10115 Berlin " + n,
                           "Hauptstraße 21",
                           "POWRÓT"};
    });
}

QString tekstStrony(const QString &pdf, int strona)
{
    QStringList s;
    for (const auto &w : cupstest::slowa(pdf))
        if (w.strona == strona)
            s << w.tekst;
    return s.join(QLatin1Char(' '));
}

const QString kBezDomyslnego = QStringLiteral("LetterA5");
// Its PPD names Legal as its default, and offers A6 (first) and A4.
const QString kA6A4 = QStringLiteral("A6A4");
// A 6 x 4 in label printer fed wide edge first.
const QString kEtykieta64 = QStringLiteral("Etykieta64");

// The paper a job on the queue is laid out on and named in the notice before it, where the
// queue does not offer its default paper; none where it does.
QString papierZastepczy(const QString &kolejka)
{
    if (kolejka == kBezDomyslnego)
        return QStringLiteral("Letter");
    if (kolejka == kA6A4)
        return QStringLiteral("A4");
    return QString();
}
// A roll of labels 62 mm wide: the parcel labels' sheet lands on it too small to read.
const QString kRolka = QStringLiteral("Rolka62");

// A queue of the test scheduler: its paper upright (points) and the margins its PPD gives it
// (left, top, right, bottom); a raw queue has none, and prints where the printing support
// assumes.
struct Kolejka {
    QString nazwa;
    QSizeF papier;
    std::optional<QMarginsF> marginesy;
};

const QList<Kolejka> &kolejki()
{
    static const QSizeF a4(595, 842);
    static const QList<Kolejka> k{
        {QStringLiteral("Omega"), a4, std::nullopt},
        {kMarginesy, a4, QMarginsF(10, 16, 12, 14)},
        {cupstest::kSzerokie, a4, QMarginsF(64.8, 14.4, 21.6, 72)},
        {QStringLiteral("Letter"), QSizeF(612, 792), QMarginsF(18, 72, 90, 36)},
        {QStringLiteral("A5"), QSizeF(420, 595), QMarginsF(12, 12, 12, 12)},
        // Its jobs are landscape unless they ask for portrait.
        {QStringLiteral("Poziome"), a4, QMarginsF(10, 16, 12, 14)},
        // A 4 x 6 in label printer that prints to the paper's edges.
        {QStringLiteral("Etykieta"), QSizeF(288, 432), QMarginsF(0, 0, 0, 0)},
        {QStringLiteral("Waskie"), a4, QMarginsF(1, 1, 1, 1)},
        // A roll of labels 62 mm wide, cut 100 mm long.
        {kRolka, QSizeF(175.75, 283.46), QMarginsF(10, 10, 10, 10)},
        // Its PPD names A4 as its default, and offers Letter (first) and A5 only: the jobs are
        // laid out on Letter, and the operator is told.
        {kBezDomyslnego, QSizeF(612, 792), QMarginsF(18, 72, 90, 36)},
        // Its PPD names Legal as its default, and offers A6 (first) and A4: the jobs are laid
        // out on A4, the office's sheet, and the operator is told.
        {kA6A4, a4, QMarginsF(10, 16, 12, 14)},
        // A 6 x 4 in label printer fed wide edge first, printing to the paper's edges: the
        // paper is wider than it is high.
        {kEtykieta64, QSizeF(432, 288), QMarginsF(0, 0, 0, 0)},
    };
    return k;
}

Kolejka opisKolejki(const QString &nazwa)
{
    for (const Kolejka &k : kolejki())
        if (k.nazwa == nazwa)
            return k;
    return {};
}

// The part of the queue's paper its printer reaches (points from the page's top-left corner) as
// a page of that orientation lies: a landscape page is turned a quarter counterclockwise onto the
// paper, as the PPDs say (*LandscapeOrientation: Plus90), so the paper's left margin is the
// page's top, its bottom margin the page's left.
QRectF obszarKolejki(const Kolejka &k, QPageLayout::Orientation o)
{
    if (!k.marginesy)
        return obszarWydruku(k.nazwa, o);
    const QMarginsF m = *k.marginesy;
    if (o == QPageLayout::Portrait)
        return QRectF(QPointF(), k.papier).marginsRemoved(m);
    return QRectF(QPointF(), k.papier.transposed())
        .marginsRemoved(QMarginsF(m.bottom(), m.left(), m.top(), m.right()));
}

// The orientation a print job asked for, from its control file in the spool folder (the IPP
// attribute orientation-requested: 3 portrait, 4 landscape); 0 when it asked for none.
int orientacjaZadania(int id)
{
    QFile f(QDir(qEnvironmentVariable("KOLVERA_TEST_CUPS_SPOOL"))
                .filePath(QStringLiteral("c%1").arg(id, 5, 10, QLatin1Char('0'))));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray d = f.readAll();
    // An enum attribute: tag 0x23, the name's length and name, the value's length (4) and value.
    const QByteArray nazwa("orientation-requested");
    const qsizetype i = d.indexOf(QByteArray("\x23\x00", 2) + char(nazwa.size()) + nazwa);
    const qsizetype v = i + 3 + nazwa.size();
    if (i < 0 || v + 6 > d.size() || d.at(v) != 0 || d.at(v + 1) != 4)
        return 0;
    return (uchar(d.at(v + 2)) << 24) | (uchar(d.at(v + 3)) << 16) | (uchar(d.at(v + 4)) << 8) |
           uchar(d.at(v + 5));
}

// A text of `n` characters: `wzor` repeated and cut to length, ending in `koniec`.
QString dlugi(const QString &wzor, int n, const QString &koniec = QString())
{
    QString t;
    while (t.size() < n)
        t += wzor;
    return t.left(n - koniec.size()) + koniec;
}

// The longest texts the client and booking windows accept: surname and first name 50 each,
// phones 15, postal code 10, place 50, district 10, street 50, house 10, an address's phones 20.
const QString kNazwisko = dlugi(QStringLiteral("Szczebrzeszyńska-Wiśniewska-"), 50);
const QString kImie = dlugi(QStringLiteral("Małgorzata Józefina "), 50);
const QString kTelefon = QStringLiteral("+48 600 100 220");
const QString kKod = QStringLiteral("00-950 WAW");
const QString kMiejscowosc = dlugi(QStringLiteral("Grodzisk Mazowiecki-Żółwin "), 50);
const QString kUlica = dlugi(QStringLiteral("Aleja Marszałka Józefa Piłsudskiego "), 50);
const QString kDom = QStringLiteral("106/6 m.12");

// A full sheet of labels whose every text is as long as the windows let it be, each label's
// name ending in its number.
TrescNaklejek najdluzszyArkusz(Rodzaj r)
{
    const QString telefony = kTelefon + QLatin1Char(' ') + kTelefon;
    const QString miejsce = kKod + QLatin1Char(' ') + kMiejscowosc + QStringLiteral(" Mokotów-Pn");
    const QString ulica = kUlica + QLatin1Char(' ') + kDom;
    return arkusz(r, [=](int i) {
        const QString nr = QStringLiteral(" %1").arg(i);
        const QString nazwa = kNazwisko + QLatin1Char(' ') + dlugi(kImie, 50, nr);
        if (r == Rodzaj::Paczki)
            return QStringList{"Powrót",   nazwa,   telefony, "Bosnia and Herzegovina",
                               miejsce,    ulica,
                               dlugi(QStringLiteral("Schmidt-Übermann-Großkopf-"), 50, nr),
                               kTelefon,   "Germany", miejsce,  ulica};
        return QStringList{"WA 1111", nazwa,     telefony, "Bosnia and Herzegovina", miejsce,
                           ulica,     "Germany", miejsce,  ulica,                    "POWRÓT"};
    });
}

// A day of the first vehicle like pelnyDzien's, with every text of its bookings and client as
// long as the windows let it be, `osob` passenger bookings on each stage.
void najdluzszyDzien(Fixture &f, int osob = 1)
{
    const int kl = f.klient(kImie, kNazwisko, kTelefon, kTelefon);
    const QString telefonAdresu = QStringLiteral("+48 22 123 45 67 w.89");
    for (int etap = 1; etap <= 4; ++etap) {
        const bool powrot = etap >= 3;
        const bool zbiorka = etap % 2 == 1;
        QVariantMap w{{"IDP", kl},
                      {"Data", powrot ? printingtest::kPowrot : printingtest::kWyjazd},
                      {"TempKraj", powrot ? 1 : 0},
                      {"A1", zbiorka ? f.auto1 : f.auto2},
                      {"A2", zbiorka ? f.auto2 : f.auto1},
                      {zbiorka ? "Lp1" : "Lp2", 1},
                      {"Potwierdz", 1},
                      {"Godzina", "06:30"},
                      {"Ilosc", 12},
                      {"IloscDB", 11},
                      {"IloscZ", 2},
                      {"Uwagi", dlugi(QStringLiteral("Dwie walizki, klatka i wózek dziecięcy. "),
                                      120)}};
        for (const char *s : {"1", "2"}) {
            const QString n = QString::fromLatin1(s);
            w.insert(QStringLiteral("Kod") + n, kKod);
            w.insert(QStringLiteral("Miejscowosc") + n, kMiejscowosc);
            w.insert(QStringLiteral("NrM") + n, QStringLiteral("Mokotów-Pn"));
            w.insert(QStringLiteral("Ulica") + n, kUlica);
            w.insert(QStringLiteral("Dom") + n, kDom);
            w.insert(n + QStringLiteral("Telefon1"), telefonAdresu);
            w.insert(n + QStringLiteral("Telefon2"), telefonAdresu);
        }
        for (int n = 1; n <= osob; ++n) {
            w.insert(zbiorka ? "Lp1" : "Lp2", n);
            f.zgloszenie(w);
        }
        w.insert({{"Co", "P"},
                  {zbiorka ? "Lp1" : "Lp2", osob + 1},
                  {"Ilosc", 3},
                  {"IloscDB", 1},
                  {"NrZP", "K-17/2026/X"},
                  {"Nazwisko", kNazwisko},
                  {"Telefon", kTelefon},
                  {"Telefon2", kTelefon},
                  {"Zaplata", 1}});
        f.zgloszenie(w);
    }
}

// The places (row/column from 1, as "7/1") the warning before a label job names as holding
// labels left out whole (pominiete) or printed without some of their text, in the order of
// the sheet; none without a warning.
QStringList nazwaneMiejsca(const QList<core::MessageRequest> &komunikaty, bool pominiete)
{
    static const QRegularExpression calych(
        QStringLiteral("Pominięte w całości \\(nie zostaną wydrukowane\\) naklejki w miejscach: "
                       "([^.]*)\\."));
    static const QRegularExpression czesci(QStringLiteral("Naklejki w miejscach ([^-]*) - "));
    QStringList out;
    for (const auto &k : komunikaty)
        for (auto it = (pominiete ? calych : czesci).globalMatch(k.text); it.hasNext();)
            out << it.next().captured(1).split(QStringLiteral(", "));
    return out;
}

// Every place the warning names, in the order of the sheet.
QStringList nazwaneMiejsca(const QList<core::MessageRequest> &komunikaty)
{
    QStringList out = nazwaneMiejsca(komunikaty, true) + nazwaneMiejsca(komunikaty, false);
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) {
        const auto n = [](const QString &m) {
            return QPoint(m.section(QLatin1Char('/'), 1).toInt(), m.section(QLatin1Char('/'), 0, 0).toInt());
        };
        return n(a).y() != n(b).y() ? n(a).y() < n(b).y() : n(a).x() < n(b).x();
    });
    return out;
}

// Whether a text stands whole in the runs of a cell, on one line or wrapped over lines that
// follow one another (between words, or inside a word too narrow for its line).
bool caly(const QStringList &w, const QString &tekst)
{
    const auto bezOdstepow = [](QString t) { return t.remove(QLatin1Char(' ')); };
    const QString szukany = bezOdstepow(tekst);
    for (qsizetype i = 0; i < w.size(); ++i) {
        QString razem;
        for (qsizetype j = i; j < w.size() && szukany.startsWith(razem); ++j) {
            razem += bezOdstepow(w.at(j));
            if (razem == szukany || (j == i && w.at(j).contains(tekst)))
                return true;
        }
    }
    return false;
}

// Whether a text stands in the runs of a cell (joined with "|"): whole (see caly), or cut short
// with "…" after at least its first word.
bool jest(const QStringList &w, const QString &tekst)
{
    const QString razem = w.join(QLatin1Char('|'));
    if (caly(w, tekst))
        return true;
    const QString slowo = tekst.section(QLatin1Char(' '), 0, 0);
    return QRegularExpression(QRegularExpression::escape(slowo) + QStringLiteral("[^|]*…"))
        .match(razem)
        .hasMatch();
}

// The places of a page of labels (see nazwaneMiejsca) whose texts are not all there whole: a
// label is found whole when each of its texts stands whole in its cell (see caly).
QStringList niepelneNaStronie(const QString &pdf, const TrescNaklejek &t, int kolumn,
                              const std::function<QRectF(int)> &komorka)
{
    QStringList wspolne{t.firma};
    if (t.rodzaj == Rodzaj::Paczki)
        wspolne << t.pojazd;
    QStringList out;
    for (qsizetype j = 0; j < t.tab.size(); ++j) {
        const QStringList w = wKomorce(ciagi(pdf, 1, 4, komorka(int(j))), komorka(int(j)));
        bool cala = true;
        for (const QString &tekst : t.tab.at(j) + wspolne)
            cala = cala && (tekst.isEmpty() || caly(w, tekst));
        if (!cala)
            out << QStringLiteral("%1/%2").arg(j / kolumn + 1).arg(j % kolumn + 1);
    }
    return out;
}
// The passenger list of the fixture's first vehicle as its preview shows and prints it, laid
// out on the sheets of the queue's paper.
class PodgladListy : public printing::DokumentPodgladu
{
public:
    explicit PodgladListy(const QString &kolejka)
        : m_lista(printingtest::Fixture::parametry(),
                  printing::ObliczPlanStron(printingtest::Fixture::parametry(), false))
    {
        m_lista.podziel(kolejka);
    }
    int IloscStron() const override { return m_lista.iloscStron(); }
    int stronyPlanu() const { return m_lista.plan().StronyRazem; }
    int dodatekPionowy() const override { return 1250; }
    QString tytul() const override { return QStringLiteral("Lista przewozowa"); }
    void PDT(int Rec, core::CelPaintera &podglad) override { m_lista.PDT(Rec, podglad); }
    bool PDT(int Rec, printing::DokumentDrukarki &d, bool samaStrona, QString *blad) override
    {
        if (m_lista.PDT(Rec, d, samaStrona) != printing::WynikStrony::Blad)
            return true;
        *blad = m_lista.blad();
        return false;
    }

private:
    printing::ListaPrzewozowa m_lista;
};

// Every page of a document as its preview shows it for the queue, drawn on a PDF file of the
// queue's paper (in the document's orientation) at the printer's resolution.
QString podgladWPdf(printing::DokumentPodgladu &d, const QString &kolejka, const QString &plik)
{
    // The paper as the page lies on it: a paper wider than high stays so.
    const core::StronaZadania s = printing::stronaPodgladu(kolejka, d);
    QPdfWriter w(plik);
    w.setPageLayout(
        QPageLayout(QPageSize(s.papier / 20, QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF()));
    w.setResolution(1200);
    QPainter p(&w);
    for (int strona = 1; strona <= d.IloscStron(); ++strona) {
        if (strona > 1)
            w.newPage();
        printing::rysujPodglad(d, strona, s, p);
    }
    p.end();
    return plik;
}

// Where two pages differ: a word of one that the other has not at the same place (within
// `luz` points of its corners); empty when every word of each is on the other.
QString roznica(const QList<cupstest::Slowo> &a, const QList<cupstest::Slowo> &b,
                const QString &gdzieB, double luz)
{
    for (const auto &w : a) {
        const bool jest = std::any_of(b.cbegin(), b.cend(), [&](const cupstest::Slowo &v) {
            return v.tekst == w.tekst && std::abs(v.xMin - w.xMin) <= luz &&
                   std::abs(v.yMin - w.yMin) <= luz && std::abs(v.xMax - w.xMax) <= luz &&
                   std::abs(v.yMax - w.yMax) <= luz;
        });
        if (!jest) {
            QString najblizsze;
            for (const auto &v : b)
                if (v.tekst == w.tekst)
                    najblizsze += QStringLiteral("; ") + opisSlowa(v);
            return opisSlowa(w) + QStringLiteral(" is not there ") + gdzieB + najblizsze;
        }
    }
    return QString();
}

// The fixture's bookings by ID, as the day list takes them.
QVector<int> idZgloszen()
{
    QVector<int> id;
    QSqlQuery q(core::ConBaza());
    if (q.exec(QStringLiteral("SELECT ID FROM TS_Zgloszenia ORDER BY ID")))
        while (q.next())
            id << q.value(0).toInt();
    return id;
}

QList<cupstest::Slowo> slowaStrony(const QString &pdf, int strona)
{
    QList<cupstest::Slowo> out;
    for (const auto &w : cupstest::slowa(pdf))
        if (w.strona == strona)
            out << w;
    return out;
}
} // namespace

// Every document on paper of every kind of printer: a raw queue, A4 ones with small, with
// large, uneven and with 1 point margins, Letter and A5 ones, a 4 x 6 in label printer, a 62 mm
// label roll, one whose jobs are landscape unless they ask, and one whose default paper is not
// among its papers;
// with everyday texts and with the longest ones the windows accept. Every page is laid out on
// the queue's own paper, every word lies inside the part its printer reaches as the page lies,
// each job asks for the orientation of its document, every label is whole or named in the
// warning before the job; with everyday texts no two words of a page lie over one another,
// every label text stays in its cell and nothing is lost.
class PapierTest : public QObject
{
    Q_OBJECT

private:
    // Every document on every queue, with everyday texts and with the longest ones (none of
    // the parcel labels' longest unless `paczkiNajdluzsze`).
    static void dokumentyNaKolejkach(bool paczkiNajdluzsze)
    {
        QTest::addColumn<QString>("kolejka");
        QTest::addColumn<QString>("dokument");
        QTest::addColumn<bool>("najdluzsze");
        for (const Kolejka &k : kolejki())
            for (const char *d : {"passenger list", "day list", "parcel labels", "luggage labels"})
                for (const bool n : {false, true})
                    if (!n || paczkiNajdluzsze || QLatin1String(d) != QLatin1String("parcel labels"))
                        QTest::newRow(qPrintable(k.nazwa + QStringLiteral(": ") +
                                                 QLatin1String(d) +
                                                 (n ? QStringLiteral(", longest texts")
                                                    : QString())))
                            << k.nazwa << QString::fromLatin1(d) << n;
    }

private Q_SLOTS:
    void init() { core::state().SkalaWydruku = 1.0; }

    void wZasiegu_data() { dokumentyNaKolejkach(true); }
    void wZasiegu()
    {
        QFETCH(QString, kolejka);
        QFETCH(QString, dokument);
        QFETCH(bool, najdluzsze);
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        Fixture f;
        auto &ms = mainwindow::mainState();
        ms.DrukarkaDomyslna1 = ms.DrukarkaDomyslna2 = ms.DrukarkaDomyslna3 = kolejka;
        const bool paczki = dokument == QLatin1String("parcel labels");
        const bool bagaz = dokument == QLatin1String("luggage labels");
        const int przed = cupstest::ostatnieZadanie();
        // Texts every page must show whole, each with the line of the sheet that holds it, as
        // the warning before the job names a line the printer cannot print whole.
        QList<QPair<QString, QString>> wymagane;
        TrescNaklejek naklejki;
        if (dokument == QLatin1String("passenger list")) {
            najdluzsze ? najdluzszyDzien(f) : f.pelnyDzien();
            QVERIFY(printing::DrukujLista(printingtest::Fixture::parametry()));
            wymagane << qMakePair(QStringLiteral("Przewozy Nowak Sp. z o.o."),
                                  printing::kStopkaArkusza)
                     << qMakePair(QStringLiteral("(A) WA 1111"), printing::kNaglowekArkusza);
        } else if (dokument == QLatin1String("day list")) {
            najdluzsze ? najdluzszyDzien(f) : f.pelnyDzien();
            const QVector<int> id = idZgloszen();
            QVERIFY(!id.isEmpty());
            // As the preview lays it out when it opens and prints every page.
            printing::ListaDnia lista(id, QStringLiteral("Wyjzdy w dniu: 2026-03-02"));
            lista.podziel(kolejka);
            lista.przedDrukiem(kolejka, 1, lista.IloscStron());
            printing::DokumentDrukarki d(kolejka, lista.tytul());
            QString blad;
            for (int s = 1; s <= lista.IloscStron(); ++s)
                QVERIFY2(lista.PDT(s, d, false, &blad), qPrintable(blad));
            // A sheet may hold only the return's rows, with their own day.
            wymagane << qMakePair(QStringLiteral("Przewozy Nowak Sp. z o.o."),
                                  printing::kStopkaArkusza)
                     << qMakePair(QStringLiteral("Wyjazd: "), printing::kWierszeArkusza)
                     << qMakePair(QStringLiteral("Wyjzdy w dniu: 2026-03-02"),
                                  printing::kNaglowekArkusza);
        } else {
            const Rodzaj r = paczki ? Rodzaj::Paczki : Rodzaj::Bagaz;
            naklejki = najdluzsze ? najdluzszyArkusz(r) : pelnyArkusz(r);
            QVERIFY(drukujNaklejki(naklejki));
        }
        const auto zadania = cupstest::zadaniaPo(przed);
        QCOMPARE(zadania.size(), 1);
        QCOMPARE(zadania.first().kolejka, kolejka);
        const QString pdf = zadania.first().plik;
        printingtest::zachowajStrone(pdf, QStringLiteral("papier-%1-%2%3.pdf")
                                              .arg(kolejka, dokument,
                                                   najdluzsze ? QStringLiteral("-longest")
                                                              : QString()));
        const QPageLayout::Orientation o = paczki ? QPageLayout::Landscape : QPageLayout::Portrait;
        // The job asks for its document's orientation, and its pages are the queue's paper.
        QTRY_VERIFY(orientacjaZadania(zadania.first().id) >= 0); // its control file written
        QCOMPARE(orientacjaZadania(zadania.first().id), paczki ? 4 : 3);
        const Kolejka k = opisKolejki(kolejka);
        const QSizeF papier = paczki ? k.papier.transposed() : k.papier;
        const QSizeF strona = rozmiarStrony(pdf);
        QVERIFY2(std::abs(strona.width() - papier.width()) < 1 &&
                     std::abs(strona.height() - papier.height()) < 1,
                 qPrintable(QStringLiteral("pages of %1 x %2 points")
                                .arg(strona.width())
                                .arg(strona.height())));
        const QRectF obszar = obszarKolejki(k, o);

        QString poza;
        QVERIFY2(wObszarze(pdf, obszar, &poza), qPrintable(poza));
        // Each line a page lacks (the label roll and the wide label are too narrow for a list's
        // foot: the company's name at the readable size does not fit under the rows) is named
        // with its pages in the warning before the job; a line every page shows is not.
        QMap<QString, QList<int>> brakujace;
        for (int s = 1; s <= cupstest::liczbaStron(pdf); ++s) {
            const QString t = tekstStrony(pdf, s);
            for (const auto &[w, linia] : wymagane)
                if (!t.contains(w))
                    brakujace[linia] << s;
        }
        if (!paczki && !bagaz) {
            const QMap<QString, QList<int>> nazwane =
                printingtest::nazwaneLinie(f.env.host().messages, cupstest::liczbaStron(pdf));
            QCOMPARE(nazwane, brakujace);
        } else {
            for (auto it = brakujace.cbegin(); it != brakujace.cend(); ++it)
                QVERIFY2(
                    false,
                    qPrintable(
                        QStringLiteral("page %1 lacks %2").arg(it.value().first()).arg(it.key())));
        }
        // Told of the paper before the job where the queue does not offer its default, and
        // only there.
        QStringList oPapierze;
        for (const core::MessageRequest &m : f.env.host().messages)
            if (printingtest::oPapierzeZastepczym(m))
                oPapierze << m.text;
        const QString zastepczy = papierZastepczy(kolejka);
        QCOMPARE(oPapierze.size(), zastepczy.isEmpty() ? 0 : 1);
        if (!oPapierze.isEmpty())
            QVERIFY2(
                oPapierze.first().contains(kolejka) &&
                    oPapierze.first().contains(QLatin1Char(' ') + zastepczy + QStringLiteral(" (")),
                qPrintable(oPapierze.first()));
        const auto komunikaty = printingtest::bezPapieruZastepczego(f.env.host().messages);
        if (paczki || bagaz) {
            // Every label whole or named, by its place on the sheet, in the one warning before
            // the job.
            std::function<QRectF(int)> komorka;
            if (paczki) {
                // The sheet's cells, found from where the first two labels' texts begin (100
                // twips inside their cells) and from the sheet's scale, which the first label's
                // first and last lines show (the direction word stands 4500 twips under the
                // sender's name).
                const auto s1 = ciagi(pdf, 1, 4);
                const auto gdzie = [&](const QString &tekst) {
                    for (const auto &w : s1)
                        if (w.tekst.startsWith(tekst.left(10)))
                            return QPointF(w.xMin, w.yMin);
                    return QPointF(-1, -1);
                };
                const QPointF n1 = gdzie(naklejki.tab.at(0).at(1));
                const QPointF n3 = gdzie(naklejki.tab.at(0).at(0));
                QVERIFY(n1.x() >= 0 && n3.y() > n1.y());
                const double skala = (n3.y() - n1.y()) / pt(4500);
                QVERIFY(skala > 0.2 && skala <= 1.0001);
                const QSizeF rozmiar(pt(7250) * skala, pt(5000) * skala);
                const QPointF rog = n1 - QPointF(pt(100), pt(100)) * skala;
                komorka = [=](int j) {
                    return QRectF(rog + QPointF(rozmiar.width() * (j % 2),
                                                rozmiar.height() * (j / 2)),
                                  rozmiar);
                };
                if (!najdluzsze)
                    QVERIFY2(wKomorkach(pdf, rog, rozmiar, &poza), qPrintable(poza));
            } else {
                // Each label on its own cell of the sheet, which is the paper.
                komorka = [](int j) {
                    return QRectF(pt(3969 * (j % 3)), pt(2405 * (j / 3)), pt(3969), pt(2405));
                };
                QVERIFY2(wKomorkach(pdf, QPointF(), QSizeF(pt(3969), pt(2405)), &poza),
                         qPrintable(poza));
            }
            const QStringList niepelne =
                niepelneNaStronie(pdf, naklejki, paczki ? 2 : 3, komorka);
            QCOMPARE(nazwaneMiejsca(komunikaty), niepelne);
            if (bagaz) {
                // Each luggage label carries its destination and its direction word, or is
                // named as left out whole and leaves its cell empty.
                const QStringList pominiete = nazwaneMiejsca(komunikaty, true);
                for (int j = 0; j < naklejki.tab.size(); ++j) {
                    const QString miejsce = QStringLiteral("%1/%2").arg(j / 3 + 1).arg(j % 3 + 1);
                    const QStringList w = wKomorce(ciagi(pdf, 1, 4, komorka(j)), komorka(j));
                    if (pominiete.contains(miejsce)) {
                        QVERIFY2(w.isEmpty(), qPrintable(miejsce + QLatin1Char(' ') + w.join('|')));
                        continue;
                    }
                    const QString razem = w.join(QLatin1Char('|'));
                    const QStringList &e = naklejki.tab.at(j);
                    QVERIFY2(razem.contains(e.at(9)), qPrintable(miejsce + QLatin1Char(' ') + razem));
                    for (int c = 6; c <= 8; ++c)
                        QVERIFY2(jest(w, e.at(c)),
                                 qPrintable(miejsce + QStringLiteral(" lacks ") + e.at(c) +
                                            QStringLiteral(": ") + razem));
                }
                // Letter reaches every row's destination; A5 reaches none of the third column
                // and none of the rows 6 and 7. (The destination's lines are looked at below.)
                if (kolejka == QLatin1String("Letter"))
                    QVERIFY2(pominiete.isEmpty(), qPrintable(pominiete.join(", ")));
                if (kolejka == QLatin1String("A5"))
                    QCOMPARE(pominiete, QStringList({"1/3", "2/3", "3/3", "4/3", "5/3", "6/1",
                                                     "6/2", "6/3", "7/1", "7/2", "7/3"}));
            }
            // No text of a label smaller on paper than the lists' readable size, or the one
            // warning before the job says the paper is too small, naming the labels, the queue
            // and its paper.
            const QString mowa =
                printingtest::opisMalegoPapieru(pdf, komunikaty, kolejka,
                                                paczki ? QStringLiteral("naklejki na paczki")
                                                       : QStringLiteral("naklejki na bagaże"),
                                                false);
            QVERIFY2(mowa.isEmpty(), qPrintable(mowa));
            // A label's text is made smaller only so far as it stays readable: luggage labels,
            // printed at their size, never stand smaller than that, nor do parcel labels on a
            // paper that takes their sheet at a readable size (all but the label roll and the
            // wide label, whose paper a landscape sheet lies across).
            if (kolejka != kRolka && !(paczki && kolejka == kEtykieta64)) {
                const QList<cupstest::Slowo> slowa = cupstest::slowa(pdf);
                const auto m =
                    std::min_element(slowa.cbegin(), slowa.cend(),
                                     [](const cupstest::Slowo &a, const cupstest::Slowo &b) {
                                         return a.yMax - a.yMin < b.yMax - b.yMin;
                                     });
                QVERIFY(m != slowa.cend());
                // A word's box runs from the font's ascent to its descent: 1.117 times its size.
                const double rozmiar = (m->yMax - m->yMin) / 1.117;
                QVERIFY2(rozmiar >= printing::kCzytelnyRozmiar - 0.1,
                         qPrintable(opisSlowa(*m) + QStringLiteral(": %1 pt").arg(rozmiar)));
            }
            // A bag's destination and a parcel's recipient keep their town and street whole,
            // the house number at its end, wrapped where they are long, on every label whose
            // cell the printer reaches whole; elsewhere whole, or the label is named in the
            // warning.
            const QStringList pominiete = nazwaneMiejsca(komunikaty, true);
            for (int j = 0; j < naklejki.tab.size(); ++j) {
                const QString miejsce = QStringLiteral("%1/%2")
                                            .arg(j / (paczki ? 2 : 3) + 1)
                                            .arg(j % (paczki ? 2 : 3) + 1);
                if (pominiete.contains(miejsce))
                    continue;
                const QStringList w = wKomorce(ciagi(pdf, 1, 4, komorka(j)), komorka(j));
                for (const int c : paczki ? QList<int>{9, 10} : QList<int>{7, 8}) {
                    const QString &tekst = naklejki.tab.at(j).at(c);
                    QVERIFY2(caly(w, tekst) ||
                                 (!obszar.contains(komorka(j)) && niepelne.contains(miejsce)),
                             qPrintable(miejsce + QStringLiteral(" lacks ") + tekst +
                                        QStringLiteral(": ") + w.join(QLatin1Char('|'))));
                }
            }
            QVERIFY(komunikaty.size() <= 1);
            if (!niepelne.isEmpty())
                QVERIFY2(komunikaty.first().text.contains(kolejka),
                         qPrintable(komunikaty.first().text));
            if (!najdluzsze) {
                // Everyday labels the printer reaches whole are printed whole.
                for (int j = 0; j < naklejki.tab.size(); ++j)
                    if (obszar.contains(komorka(j)))
                        QVERIFY2(!niepelne.contains(QStringLiteral("%1/%2")
                                                        .arg(j / (paczki ? 2 : 3) + 1)
                                                        .arg(j % (paczki ? 2 : 3) + 1)),
                                 qPrintable(QString::number(j)));
            }
            if (kolejka == cupstest::kSzerokie && bagaz)
                for (const char *m : {"7/1", "7/2", "7/3"})
                    QVERIFY(niepelne.contains(QLatin1String(m)));
            if (!najdluzsze && (kolejka == kMarginesy || kolejka == QLatin1String("Omega")))
                QVERIFY(komunikaty.isEmpty());
        } else {
            // A list is told of only where its paper makes some word smaller than readable, or
            // leaves out a line (above), in one warning.
            const QString mowa = printingtest::opisMalegoPapieru(
                pdf, komunikaty, kolejka,
                dokument == QLatin1String("day list") ? QStringLiteral("listę zgłoszeń")
                                                      : QStringLiteral("listę przewozową"),
                false);
            QVERIFY2(mowa.isEmpty(), qPrintable(mowa));
            QVERIFY(komunikaty.size() <= 1);
        }
        // No text over another, whatever the texts' length.
        const QStringList nakladanie = cupstest::nakladajaceSie(cupstest::slowa(pdf));
        QVERIFY2(nakladanie.isEmpty(), qPrintable(nakladanie.join(QLatin1Char('\n'))));
        if (najdluzsze)
            return;
        if (dokument == QLatin1String("passenger list"))
            QVERIFY(tekstStrony(pdf, 1).contains(QStringLiteral("Przesiadka do: (B) WB 2222")));
        if (dokument == QLatin1String("day list"))
            QCOMPARE(tekstStrony(pdf, 1).count(QStringLiteral("Wyjazd: ")), 8);
        if (paczki) {
            const QString t = tekstStrony(pdf, 1);
            for (int i = 1; i <= 4; ++i)
                QVERIFY2(t.contains(QStringLiteral("10115 Berlin %1").arg(i)), qPrintable(t));
            QCOMPARE(t.count(QStringLiteral("Hauptstraße 21")), 4);
            QCOMPARE(t.count(QStringLiteral("Marszałkowska 140/12")), 4);
            QCOMPARE(t.count(QStringLiteral("(A) WA 1111")), 4);
        }
    }

    // The preview shows the paper: on every queue, every word of each sheet of a document lies
    // on the preview's page of that sheet where the job puts it on paper, and the preview shows
    // no word the job does not print; a list whose rows go on over further sheets of a small
    // paper is shown sheet by sheet as it prints.
    void podgladJakWydruk_data() { dokumentyNaKolejkach(false); }
    void podgladJakWydruk()
    {
        QFETCH(QString, kolejka);
        QFETCH(QString, dokument);
        QFETCH(bool, najdluzsze);
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        Fixture f;
        std::unique_ptr<printing::DokumentPodgladu> d;
        int strony = 0; // the pages of the list's plan, before it is laid out on sheets
        if (dokument == QLatin1String("passenger list")) {
            // Pages of ten bookings: on small paper they take more than a sheet each.
            najdluzsze ? najdluzszyDzien(f, 9) : f.pelnyDzien();
            auto lista = std::make_unique<PodgladListy>(kolejka);
            strony = lista->stronyPlanu();
            d = std::move(lista);
        } else if (dokument == QLatin1String("day list")) {
            najdluzsze ? najdluzszyDzien(f) : f.pelnyDzien();
            const QVector<int> id = idZgloszen();
            QVERIFY(!id.isEmpty());
            auto lista = std::make_unique<printing::ListaDnia>(
                id, QStringLiteral("Wyjzdy w dniu: 2026-03-02"));
            strony = lista->IloscStron();
            lista->podziel(kolejka);
            d = std::move(lista);
        } else {
            const Rodzaj r =
                dokument == QLatin1String("parcel labels") ? Rodzaj::Paczki : Rodzaj::Bagaz;
            d = std::make_unique<DokumentNaklejek>(najdluzsze ? najdluzszyArkusz(r)
                                                              : pelnyArkusz(r));
        }
        QVERIFY(d->IloscStron() >= 1);
        const int przed = cupstest::ostatnieZadanie();
        {
            printing::DokumentDrukarki job(kolejka, d->tytul(), d->orientacja(), d->poczatek());
            QString blad;
            for (int s = 1; s <= d->IloscStron(); ++s)
                QVERIFY2(d->PDT(s, job, s == d->IloscStron(), &blad), qPrintable(blad));
        }
        const auto zadania = cupstest::zadaniaPo(przed);
        QCOMPARE(zadania.size(), 1);
        const QString wydruk = zadania.first().plik;
        const QString podglad = podgladWPdf(*d, kolejka, f.env.path(QStringLiteral("p.pdf")));
        printingtest::zachowajStrone(podglad, QStringLiteral("podglad-%1-%2%3.pdf")
                                                  .arg(kolejka, dokument,
                                                       najdluzsze ? QStringLiteral("-longest")
                                                                  : QString()));
        // The longest passenger list goes on over further sheets of the small papers, so
        // their sheets are compared too.
        if (najdluzsze && dokument == QLatin1String("passenger list") &&
            (kolejka == QLatin1String("A5") || kolejka == QLatin1String("Etykieta")))
            QVERIFY2(d->IloscStron() > strony,
                     qPrintable(QStringLiteral("%1 sheets").arg(d->IloscStron())));
        QCOMPARE(cupstest::liczbaStron(wydruk), d->IloscStron());
        QCOMPARE(cupstest::liczbaStron(podglad), d->IloscStron());
        // The same paper.
        const QSizeF papier = rozmiarStrony(wydruk);
        const QSizeF naPodgladzie = rozmiarStrony(podglad);
        QVERIFY2(std::abs(papier.width() - naPodgladzie.width()) < 1 &&
                     std::abs(papier.height() - naPodgladzie.height()) < 1,
                 qPrintable(QStringLiteral("paper %1 x %2, preview %3 x %4")
                                .arg(papier.width())
                                .arg(papier.height())
                                .arg(naPodgladzie.width())
                                .arg(naPodgladzie.height())));
        for (int s = 1; s <= d->IloscStron(); ++s) {
            const auto naPapierze = slowaStrony(wydruk, s);
            const auto wPodgladzie = slowaStrony(podglad, s);
            QVERIFY(s > 1 || naPapierze.size() > 10);
            QVERIFY2(!naPapierze.isEmpty(), qPrintable(QStringLiteral("sheet %1 empty").arg(s)));
            // pdftotext gives positions to a hundredth of a point; the two files differ only
            // by what rounds differently.
            constexpr double kLuz = 0.1;
            const QString arkusz = QStringLiteral(" (sheet %1)").arg(s);
            const QString brak = roznica(naPapierze, wPodgladzie,
                                         QStringLiteral("on the preview") + arkusz, kLuz);
            QVERIFY2(brak.isEmpty(), qPrintable(brak));
            const QString nadmiar =
                roznica(wPodgladzie, naPapierze, QStringLiteral("on paper") + arkusz, kLuz);
            QVERIFY2(nadmiar.isEmpty(), qPrintable(nadmiar));
        }
    }

    // The preview lays a list out on the paper of its printer: the one it opens with and each
    // one chosen in the window. Its sheets are those the list takes on that paper, the job
    // prints them, and the operator is told before the job when that paper is too small.
    void drukarkaPodgladu_data()
    {
        QTest::addColumn<QString>("pierwsza");
        QTest::addColumn<QString>("wybrana");
        QTest::newRow("A4 to A5") << kMarginesy << QStringLiteral("A5");
        QTest::newRow("A5 to A4") << QStringLiteral("A5") << kMarginesy;
        QTest::newRow("A4 to the label printer") << kMarginesy << QStringLiteral("Etykieta");
    }
    void drukarkaPodgladu()
    {
        QFETCH(QString, pierwsza);
        QFETCH(QString, wybrana);
        if (!cupstest::dostepny())
            QSKIP("no test print scheduler (scripts/test starts one)");
        Fixture f;
        najdluzszyDzien(f, 9);
        const QVector<int> id = idZgloszen();
        const QString naglowek = QStringLiteral("Wyjzdy w dniu: 2026-03-02");
        const auto arkusze = [&](const QString &kolejka) {
            printing::ListaDnia l(id, naglowek);
            l.podziel(kolejka);
            return l.IloscStron();
        };
        const int naWybranej = arkusze(wybrana);
        QVERIFY2(naWybranej != arkusze(pierwsza), qPrintable(QString::number(naWybranej)));

        mainwindow::mainState().DrukarkaDomyslna1 = pierwsza;
        printing::ListaDnia lista(id, naglowek);
        printing::PodgladWydruku o(lista);
        QCOMPARE(o.IloscStron(), arkusze(pierwsza));
        o.SSCommand2_Click();
        f.env.host().printerAnswers.enqueue({true, wybrana});
        o.SSCommand12_Click();
        QCOMPARE(o.drukarka(), wybrana);
        QCOMPARE(o.IloscStron(), naWybranej);
        QCOMPARE(o.NrStrony(), 2);
        QCOMPARE(o.Label1->text(), QStringLiteral("2/%1").arg(naWybranej));
        QVERIFY(o.SSCommand1->isEnabled());
        QVERIFY(o.SSCommand2->isEnabled());

        const int przed = cupstest::ostatnieZadanie();
        o.SSCommand4_Click();
        const auto zadania = cupstest::zadaniaPo(przed);
        QCOMPARE(zadania.size(), 1);
        QCOMPARE(zadania.first().kolejka, wybrana);
        QCOMPARE(cupstest::liczbaStron(zadania.first().plik), naWybranej);
        const QString mowa = printingtest::opisMalegoPapieru(
            zadania.first().plik, f.env.host().messages, wybrana, QStringLiteral("listę zgłoszeń"));
        QVERIFY2(mowa.isEmpty(), qPrintable(mowa));
    }

    // The warning before a label job says the paper is too small wherever its smallest text
    // would stand below the readable size on it, however little below: a label printed at 5.75
    // points is as much too small as one at 4. Rounding leaves a text made exactly the readable
    // size a hundredth below it at most.
    void malyPapierPonizejCzytelnego_data()
    {
        QTest::addColumn<double>("najmniejszy"); // points on the paper
        QTest::addColumn<bool>("zaMaly");
        QTest::newRow("7 pt") << 7.0 << false;
        QTest::newRow("6 pt") << 6.0 << false;
        QTest::newRow("6 pt as rounding leaves it") << 5.995 << false;
        QTest::newRow("5.98 pt") << 5.98 << true;
        QTest::newRow("5.75 pt") << 5.75 << true;
        QTest::newRow("5.5 pt") << 5.5 << true;
        QTest::newRow("5.49 pt") << 5.49 << true;
        QTest::newRow("4.37 pt") << 4.37 << true;
    }
    void malyPapierPonizejCzytelnego()
    {
        QFETCH(double, najmniejszy);
        QFETCH(bool, zaMaly);
        for (const Rodzaj r : {Rodzaj::Paczki, Rodzaj::Bagaz}) {
            const TrescNaklejek t = pelnyArkusz(r);
            // Whole labels: only the paper's size is to be told of.
            const QString tekst = ostrzezenieONiepelnych(t, kMarginesy, 1, {{}}, najmniejszy);
            QCOMPARE(tekst.contains(QStringLiteral(" jest za mały na ")), zaMaly);
            if (zaMaly)
                QVERIFY2(tekst.contains(kMarginesy) &&
                             tekst.contains(opisRodzaju(r).tytul.toLower()) &&
                             tekst.contains(QStringLiteral(" mm)")),
                         qPrintable(tekst));
            else
                QCOMPARE(tekst, QString());
        }
    }

    // A parcel's recipient whose town and street take more lines than the room under the
    // company's name holds (the widest letters, as long as the windows take them) moves up no
    // further than that room: nothing of it runs into the company's name; what does not fit
    // is cut and the label named.
    void odbiorcaWyzejTylkoOMiejsce()
    {
        TrescNaklejek t = pelnyArkusz(Rodzaj::Paczki);
        const QString w(50, QLatin1Char('W'));
        const QString krotki(10, QLatin1Char('W'));
        for (QStringList &e : t.tab) {
            e[9] = krotki + QLatin1Char(' ') + w + QLatin1Char(' ') + krotki;
            e[10] = w + QLatin1Char(' ') + krotki;
        }
        QTemporaryDir dir;
        QList<NiepelnaNaklejka> niepelne;
        const QString pdf = printingtest::wPdf(
            [&](int s, core::CelPaintera &cel) { rysujStrone(cel, t, s, false, &niepelne); }, {1},
            dir.filePath(QStringLiteral("o.pdf")), opisRodzaju(t.rodzaj).orientacja);
        const QStringList nakladanie = cupstest::nakladajaceSie(cupstest::slowa(pdf));
        QVERIFY2(nakladanie.isEmpty(), qPrintable(nakladanie.join(QLatin1Char('\n'))));
        QCOMPARE(niepelne.size(), t.tab.size());
        QCOMPARE(tekstStrony(pdf, 1).count(t.firma), t.tab.size());
    }

    // Blanks before a luggage label's destination lines take nothing of them: the label is
    // printed whole.
    void odstepyPrzedAdresem()
    {
        TrescNaklejek t = pelnyArkusz(Rodzaj::Bagaz);
        for (QStringList &e : t.tab) {
            e[6] = QStringLiteral("  ") + e[6];
            e[7] = QStringLiteral(" ") + e[7];
        }
        QTemporaryDir dir;
        QList<NiepelnaNaklejka> niepelne;
        const QString pdf = printingtest::wPdf(
            [&](int s, core::CelPaintera &cel) { rysujStrone(cel, t, s, false, &niepelne); },
            {1}, dir.filePath(QStringLiteral("o.pdf")));
        QCOMPARE(niepelne.size(), 0);
        QCOMPARE(tekstStrony(pdf, 1).count(QStringLiteral("Germany")), 21);
    }

    // A long name on a label never runs under the vehicle's plate or out of its cell, on a
    // sheet drawn without any printer's margins: it is shrunk or cut at the plate.
    void dlugieNazwisko_data()
    {
        QTest::addColumn<bool>("paczki");
        QTest::newRow("luggage") << false;
        QTest::newRow("parcels") << true;
    }
    void dlugieNazwisko()
    {
        QFETCH(bool, paczki);
        TrescNaklejek t = pelnyArkusz(paczki ? Rodzaj::Paczki : Rodzaj::Bagaz);
        for (QStringList &e : t.tab)
            e[1] = kDlugieNazwisko + QStringLiteral(" i Syn");
        QTemporaryDir dir;
        const QString pdf = printingtest::wPdf(
            [&](int s, core::CelPaintera &cel) { rysujStrone(cel, t, s, false); }, {1},
            dir.filePath(QStringLiteral("n.pdf")), opisRodzaju(t.rodzaj).orientacja);
        const QStringList nakladanie = cupstest::nakladajaceSie(cupstest::slowa(pdf));
        QVERIFY2(nakladanie.isEmpty(), qPrintable(nakladanie.join(QLatin1Char('\n'))));
        QString poza;
        const QSizeF komorka = paczki ? QSizeF(pt(7250), pt(5000)) : QSizeF(pt(3969), pt(2405));
        const QPointF rog = paczki ? QPointF(pt(1000), pt(1000)) : QPointF();
        QVERIFY2(wKomorkach(pdf, rog, komorka, &poza), qPrintable(poza));
        // The name begins as it is.
        QVERIFY(tekstStrony(pdf, 1).contains(QStringLiteral("Wiśniewska-Szczepańska")));
    }
};

QTEST_MAIN(PapierTest)
#include "tst_papier.moc"
