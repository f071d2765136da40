/*
 * Draws one vehicle's transport list for preview, printer and page images. The page plan m_plan
 * says, through ZnajdzStrone, whether each page is a stage page, a service-order page or a bare
 * frame. Stage pages read their bookings with the stage's own query and draw up to ten blocks per
 * page under totals. Service-order pages read one line per booking, up to forty per page, selected
 * by departure date, return date and vehicle. As with the day list, podziel lets podzialNaDrukarce
 * split pages into sheets measured by PisarzWierszy; read errors land in m_blad and return as
 * WynikStrony::Blad.
 */
#include "printing/ListaPrzewozowa.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/DrukujTekst.h"
#include "core/Komunikat.h"
#include "core/Lookups.h"
#include "core/PapierDrukarki.h"
#include "core/Utils.h"
#include "printing/DokumentDrukarki.h"
#include "printing/Drukarki.h"
#include "printing/Kolumny.h"
#include "printing/NaglowekStrony.h"
#include "printing/Obrazki.h"
#include "printing/PolaDruku.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinterInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

namespace printing
{

using namespace druk;

namespace
{

const QString kCzcionka = QStringLiteral("Arial CE");
// Shown after a printed stage page when pausing between pages is on.
const QString kPauza =
    QStringLiteral("Strona wydrukowana.\r\rNaciśnij OK aby kontynuować drukowanie.");
// The icons of the service-order lines: at 300 twips a line a picture must stay under 300 twips
// high not to reach into its neighbours, and end before the counts at x 660.
constexpr double kIkonaObslugi = 240;
// The icon runs from 360 to 360 + 240 = 600, ending 60 before the counts.
constexpr double kLewaIkonyObslugi = 360;

} // namespace

// Draws at the zoom: page positions and sizes are twips at zoom 1.
struct ListaPrzewozowa::Rysownik {
    // The canvas is borrowed; a Rysownik lives only while one sheet is drawn.
    core::CelPaintera &cel;
    double z;

    void pisz(int x, int y, const QString &t, int align = 0, bool bialo = false)
    {
        // Unlike obraz and linia, positions go to DrukujTekst without multiplying by z.
        core::DrukujTekst(x, y, t, align, cel, bialo);
    }
    void obraz(Obrazek o, double x, double y, double w, double h)
    {
        cel.obraz(obrazekDruku(o), QRectF(x * z, y * z, w * z, h * z));
    }
    void linia(double x1, double y1, double x2, double y2)
    {
        cel.linia(QPointF(x1 * z, y1 * z), QPointF(x2 * z, y2 * z));
    }
    // Font sizes are scaled as well, so the page shrinks evenly with the zoom.
    void rozmiar(double punkty) { cel.ustawRozmiarCzcionki(punkty * z); }
    void pogrub(bool b) { cel.ustawPogrubienie(b); }
    // The page's heading line in the frame's font: the label at the left, the title centred
    // (none when empty), the right text ending at x 10000.
    void naglowek(const QString &etykieta, const QString &tytul, const QString &prawy)
    {
        // ulozNaglowek works in zoom-1 twips, so canvas widths are divided back by z.
        const NaglowekStrony n = ulozNaglowek(etykieta, tytul, prawy, [this](const QString &t) {
            return cel.TextWidth(t) / z;
        });
        pisz(0, 0, n.etykieta);
        if (!tytul.isEmpty())
            pisz(n.srodekTytulu, 0, tytul, 1);
        if (!prawy.isEmpty())
            pisz(10000, 0, prawy, 2);
    }
};

ListaPrzewozowa::ListaPrzewozowa(const ParametryListy &parametry, const PlanStron &plan, Styl styl)
    : m_parametry(parametry), m_plan(plan), m_podzial(plan.StronyRazem), m_styl(styl)
{
    const auto &tab = mainwindow::mainState().TabAuta;
    // NrTa is 1-based into TabAuta. Out of range, the vehicle ID and return date keep their
    // initial values, and those values then feed the service-order query.
    if (parametry.NrTa >= 1 && parametry.NrTa <= tab.size()) {
        m_idAuta = tab.at(parametry.NrTa - 1).id;
        m_dataPowrotu = tab.at(parametry.NrTa - 1).dataPowrotu;
    }
}

void ListaPrzewozowa::podziel(const QString &drukarka)
{
    // Laying out ignores the page result; only the rows that fit are recorded.
    m_podzial = podzialNaDrukarce(drukarka, m_plan.StronyRazem,
                                  [this](core::CelPaintera &cel, const Arkusz &a) {
                                      UlozenieArkusza u;
                                      rysujArkusz(a, cel, &u);
                                      return u;
                                  });
}

WynikStrony ListaPrzewozowa::rysuj(int Rec, core::CelPaintera &cel)
{
    return rysujArkusz(m_podzial.arkusz(Rec), cel, nullptr);
}

WynikStrony ListaPrzewozowa::rysujArkusz(const Arkusz &a, core::CelPaintera &cel,
                                         UlozenieArkusza *u)
{
    // An empty plan draws nothing and reports success.
    if (m_plan.StronyRazem == 0)
        return WynikStrony::Narysowana;
    const int Rec = a.strona;
    const double z = core::state().SkalaWydruku;
    Rysownik r{cel, z};
    cel.ustawSkale(-1000 * z, -1000 * z);
    cel.ustawCzcionke(kCzcionka, 14 * z, true);
    cel.ustawGruboscLinii(30 * z);
    cel.dopasujDoObszaru(zasiegStronyListy(z));

    // The vehicle's label is drawn with the page's own heading, which it must leave room for.
    const Strona s = ZnajdzStrone(m_plan, Rec);
    switch (s.Rodzaj) {
    case RodzajStrony::StronaZ:
        return stronaObslugi(r, s, a, u);
    case RodzajStrony::StronaEtapu:
        return stronaEtapu(r, s, a, u);
    // A page of no kind gets only the frame, with its label upper-cased.
    case RodzajStrony::Brak:
        break;
    }
    liniaArkusza(cel, u, kNaglowekArkusza, [&] { r.pisz(0, 0, m_parametry.etykieta.toUpper()); });
    return WynikStrony::Narysowana;
}

namespace
{

// The columns of a booking block, from their left edges to 60 twips before the next one.
constexpr double kOdstep = 60;
// Worked: the client column is 3200 - 300 - 60 = 2840 twips, and the counts take half a gap, 4000
// - 3600 - 30 = 370.
constexpr double kKlient = 3200 - 300 - kOdstep;      // person: name and phones, from 300
constexpr double kIlosc = 4000 - 3600 - kOdstep / 2;  // person: the counts, from 3600
constexpr double kStart = 7000 - 4000 - kOdstep;      // person: the start side, from 4000
constexpr double kStop = 10000 - 7000;                // person: the stop side, from 7000
constexpr double kIloscPaczek = 900 - 300 - kOdstep;  // parcel: counts and time, from 300
constexpr double kNadawca = 5400 - 900 - kOdstep;     // parcel: the sender's side, from 900
constexpr double kOdbiorca = 10000 - 5400;            // parcel: the recipient's side, from 5400
// The room of a stage page's ten blocks, from the first block's top to the footer.
constexpr double kMiejsceBlokow = 10 * 1350;
// The room of a service-order page's forty lines.
constexpr double kMiejsceObslugi = 40 * 300;

} // namespace

double ListaPrzewozowa::blokEtapu(PisarzWierszy &p, const QSqlRecord &w, const QSqlRecord &kl,
                                  int nr, const Strona &s, double y)
{
    // s.Etap indexes TabEtapy; group numbers 1 and 3 alone get the confirmation picture and the
    // time.
    const int k = s.Etap;
    const int g = s.NrGrupy;
    const bool wydruk = m_styl == Styl::Wydruk;
    const mainwindow::Etap &e = mainwindow::mainState().TabEtapy[k];
    // With no client record, the block is a fixed 1350 high row: a centred message and its own
    // rule, with no fields from w.
    if (kl.isEmpty()) {
        p.tekst(0, y + 210, 10000, QStringLiteral("Brak danych klienta w bazie !!!"), 1);
        p.linia(0, y + 1290, 10000, y + 1290);
        return y + 1350;
    }
    const bool osoba = tekst(w, "Co") == QLatin1String("O");
    const bool zbiorka = g == 1 || g == 3;
    // Each text of a column below the one above it, where the design puts it or lower when the
    // one above took more lines.
    const auto nizej = [y](double dol, double wiersz) { return std::max(dol, y + wiersz); };
    double dol = y; // the lowest end of the columns' texts
    // Places the time at least 630 below the block top and under yc. It returns the new bottom of
    // that column, or yc unchanged when nothing is drawn; the picture at x -120 stands beside it.
    auto potwierdzenieIGodzina = [&](double yc, double szer) {
        const double yg = nizej(yc, 630);
        if (zbiorka && liczba(w, "Potwierdz") == 1)
            p.obraz(obrazekDruku(Obrazek::Image21), QRectF(-120, yg - 60, 432, 432));
        if (zbiorka && !pole(w, "Godzina").isNull())
            yc = p.tekst(300, yg, szer, tekst(w, "Godzina"));
        return yc;
    };
    if (osoba) {
        p.pogrub(true);
        // numerOsoby maps the block number to a person number within stage k; 0 or less prints no
        // number.
        const int numer = m_plan.numerOsoby(nr, k);
        p.tekst(0, y, 300, numer > 0 ? QStringLiteral("%1.").arg(numer) : QString());
        p.pogrub(false);
        // The printed style joins the name with one space, and the preview style goes through
        // trim.
        double yc = p.tekst(300, y, kKlient,
                            wydruk ? tekst(kl, "Imie") + QLatin1Char(' ') + tekst(kl, "Nazwisko")
                                   : trim({tekst(kl, "Imie"), tekst(kl, "Nazwisko")}));
        yc = p.tekst(300, nizej(yc, 210), kKlient, tekst(kl, "Telefon1"));
        if (!pole(kl, "Telefon2").isNull())
            yc = p.tekst(300, nizej(yc, 420), kKlient, tekst(kl, "Telefon2"));
        dol = std::max(dol, potwierdzenieIGodzina(yc, kKlient));
        p.ilosc(obrazekDruku(Obrazek::Image10), 3600, y, kIlosc, tekst(w, "Ilosc"));
        if (liczba(w, "IloscDB") > 0)
            p.ilosc(obrazekDruku(Obrazek::Image11), 3600, y + 210, kIlosc, tekst(w, "IloscDB"));
        if (liczba(w, "IloscZ") > 0)
            p.ilosc(obrazekDruku(Obrazek::Image28), 3600, y + 420, kIlosc, tekst(w, "IloscZ"));
        // The printed list joins the lines without trimming, leaves out the town number and
        // paints the start column over white boxes too.
        for (int strona = 1; strona <= 2; ++strona) {
            const QByteArray n = QByteArray::number(strona);
            const auto c = [&](const char *nazwa) {
                return tekst(w, (QByteArray(nazwa) + n).constData());
            };
            const auto tel = [&](const char *nazwa) {
                return tekst(w, (n + QByteArray(nazwa)).constData());
            };
            const double x = strona == 1 ? 4000 : 7000;
            const double szer = strona == 1 ? kStart : kStop;
            // The stop side is always drawn with the last flag on; the start side has it only in
            // the printed style.
            const bool bialo = strona == 2 || wydruk;
            const QStringList linie{
                core::GetKraj(liczba(w, (QByteArray("Kraj") + n).constData())),
                wydruk ? c("Kod") + QLatin1Char(' ') + c("Miejscowosc")
                       : trim({c("Kod"), c("Miejscowosc"), c("NrM")}),
                wydruk ? c("Ulica") + QLatin1Char(' ') + c("Dom") : trim({c("Ulica"), c("Dom")}),
                wydruk ? tel("Telefon1") + QLatin1Char(' ') + tel("Telefon2")
                       : trim({tel("Telefon1"), tel("Telefon2")})};
            dol = std::max(dol, p.kolumna(x, y, szer, linie, bialo));
        }
    } else {
        // In the printed style the parcel count is drawn even when it is 0.
        if (wydruk || liczba(w, "Ilosc") > 0)
            p.ilosc(obrazekDruku(Obrazek::Image11), 300, y, kIloscPaczek, tekst(w, "Ilosc"));
        if (liczba(w, "IloscDB") > 0)
            p.ilosc(obrazekDruku(Obrazek::Image11), 300, y + 210, kIloscPaczek, tekst(w, "IloscDB"));
        // A non-null NrZP puts a tall picture from 600 to 750, between the counts and the sender
        // column at 900.
        if (!pole(w, "NrZP").isNull())
            p.obraz(obrazekDruku(Obrazek::Image25), QRectF(600, y + 60, 150, 570));
        // For parcels, the confirmation and time start at y + 420, under the two count lines.
        dol = std::max(dol, potwierdzenieIGodzina(y + 420, kIloscPaczek));
        const QStringList nadawca{
            trim({tekst(kl, "Imie"), tekst(kl, "Nazwisko"), tekst(kl, "Telefon1"),
                  tekst(kl, "Telefon2")}),
            core::GetKraj(liczba(w, "Kraj1")) + QLatin1Char(' ') +
                trim({tekst(w, "Kod1"), tekst(w, "Miejscowosc1"), tekst(w, "NrM1")}),
            trim({tekst(w, "Ulica1"), tekst(w, "Dom1")}),
            trim({tekst(w, "1Telefon1"), tekst(w, "1Telefon2")})};
        const QStringList odbiorca{
            pole(w, "Nazwisko").isNull()
                ? QString()
                : trim({tekst(w, "Nazwisko"), tekst(w, "Telefon"), tekst(w, "Telefon2")}),
            core::GetKraj(liczba(w, "Kraj2")) + QLatin1Char(' ') +
                trim({tekst(w, "Kod2"), tekst(w, "Miejscowosc2"), tekst(w, "NrM2")}),
            trim({tekst(w, "Ulica2"), tekst(w, "Dom2")}),
            trim({tekst(w, "2Telefon1"), tekst(w, "2Telefon2")})};
        dol = std::max({dol, p.kolumna(900, y, kNadawca, nadawca),
                        p.kolumna(5400, y, kOdbiorca, odbiorca, true)});
    }

    double ya = nizej(dol, 840);
    if (!pole(w, "Uwagi").isNull())
        ya = p.tekst(300, ya, 9700, QStringLiteral("Uwagi: ") + uwagiWLinii(w));
    ya = nizej(ya, 1050);
    const QVariant zaplata = pole(w, "Zaplata");
    QString kwota;
    // Zaplata 1 replaces the amount with a picture and the settled wording. Null or any other code
    // prints the amount with a word after " - ", and the word is empty for null or codes other
    // than 0 and 2.
    if (zaplata.isNull() || zaplata.toInt() != 1) {
        QString slowo;
        if (!zaplata.isNull()) {
            switch (zaplata.toInt()) {
            case 0:
                slowo = QStringLiteral("U KIEROWCY");
                break;
            case 2:
                slowo = wydruk ? QStringLiteral("PRZY WYSIADANIU")
                               : QStringLiteral(" PRZY WYSIADANIU");
                break;
            default:
                break;
            }
        }
        kwota = formatZero(pole(w, "Koszt")) + QStringLiteral(" [PLN]") +
                kwotaObca(w, formatZero) + QStringLiteral(" - ") + slowo;
    } else {
        p.obraz(obrazekDruku(Obrazek::Image21), QRectF(-120, ya - 60, 432, 432));
        kwota = QStringLiteral("płatność UREGULOWANA");
    }
    const int a1 = liczba(w, "A1");
    const int a2 = liczba(w, "A2");
    QString przesiadka;
    double szerPrzesiadki = 0;
    // A transfer line appears only when both vehicle numbers are set and differ; drugaNoga 1 names
    // A1's vehicle, otherwise A2's.
    if (a1 > 0 && a2 > 0 && a1 != a2) {
        przesiadka = e.tekstPrzesiadki + QLatin1Char(' ') +
                     mainwindow::GetAutoT(e.drugaNoga == 1 ? a1 : a2);
        p.pogrub(true);
        szerPrzesiadki = p.szerokosc(przesiadka);
        p.pogrub(false);
    }
    // The transfer ends the amount's line when both fit on it, else it takes the next one.
    const bool obok = przesiadka.isEmpty() ||
                      p.szerokosc(kwota) + kOdstep * 2 + szerPrzesiadki <= 9700;
    double yk = p.tekst(300, ya, obok && !przesiadka.isEmpty()
                                     ? 9700 - szerPrzesiadki - kOdstep * 2
                                     : 9700,
                        kwota);
    if (!przesiadka.isEmpty()) {
        p.pogrub(true);
        // Right-aligned (align 2) so it ends at 300 + 9700 = 10000.
        yk = std::max(yk, p.tekst(300, obok ? ya : yk, 9700, przesiadka, 2));
        p.pogrub(false);
    }
    // The rule stands at least 1290 below the block top and the next block starts 60 under it, so
    // an unwrapped block takes the 1350 that kMiejsceBlokow counts ten of.
    const double linia = nizej(yk + 30, 1290);
    p.linia(0, linia, 10000, linia);
    return linia + 60;
}

namespace
{
// The rows of a sheet: from its first, as many as it holds or the rest of its page's `naStronie`
// rows from `pomin` (of `wszystkie` in the list).
qsizetype wierszeArkusza(const Arkusz &a, qsizetype pomin, qsizetype naStronie,
                         qsizetype wszystkie)
{
    // Worked: 25 rows, pomin 20, naStronie 10 give min(10, 5) = 5; a sheet with od 2 then holds 3
    // when ile < 0, or 1 when ile is 1. If od passes the end, the count is clamped to 0.
    const qsizetype reszta = std::min(naStronie, wszystkie - pomin) - a.od;
    return std::max<qsizetype>(0, a.ile < 0 ? reszta : std::min<qsizetype>(a.ile, reszta));
}

// Fits the rows of a sheet to its room: while a sheet is laid out (u), as many as fit at a
// readable size, told through *u; else all of them. Returns how many stand on the sheet.
int dopasujArkusz(PisarzWierszy &p, double miejsce, const std::function<QVector<double>()> &uloz,
                  UlozenieArkusza *u)
{
    // The last argument is true when no layout is being recorded, that is, when drawing.
    const int ile = p.dopasuj(miejsce, uloz, u == nullptr);
    if (u) {
        u->ile = ile;
        u->czytelne = p.czytelne();
    }
    return ile;
}
} // namespace

WynikStrony ListaPrzewozowa::stronaEtapu(Rysownik &r, const Strona &s, const Arkusz &a,
                                         UlozenieArkusza *u)
{
    const int k = s.Etap;
    const mainwindow::Etap &e = mainwindow::mainState().TabEtapy[k];

    // Heading: the label at the left, the stage's title centred and its print date at the right.
    liniaArkusza(r.cel, u, kNaglowekArkusza,
                 [&] { r.naglowek(m_parametry.etykieta.toUpper(), e.naglowek, e.dataWydruku); });
    r.rozmiar(10);

    QVector<QSqlRecord> lista;
    // A failed read leaves the heading drawn and returns Blad.
    if (!wiersze(e.wybor.sql(), e.wybor.wartosci(), &lista, &m_blad))
        return WynikStrony::Blad;

    // The totals count every row the stage query returns, not only this sheet's. Persons add
    // Ilosc, IloscDB and IloscZ separately; parcels add both counts to bagaze.
    int pasazerowie = 0, bagaze = 0, zwierzeta = 0;
    for (const QSqlRecord &w : lista) {
        if (tekst(w, "Co") == QLatin1String("O")) {
            pasazerowie += liczba(w, "Ilosc");
            bagaze += liczba(w, "IloscDB");
            zwierzeta += liczba(w, "IloscZ");
        } else {
            bagaze += liczba(w, "Ilosc") + liczba(w, "IloscDB");
        }
    }
    // The totals' counts stand clear of their pictures, not over their right edge.
    liniaArkusza(r.cel, u, kNaglowekArkusza, [&] {
        // Each total is drawn only when positive, with its count 40 past its 480-wide picture:
        // 3000 + 480 + 40 = 3520.
        if (pasazerowie > 0) {
            r.obraz(Obrazek::Image10, 3000, 300, 480, 480);
            r.pisz(3520, 420, QStringLiteral("x%1").arg(pasazerowie));
        }
        if (zwierzeta > 0) {
            r.obraz(Obrazek::Image28, 4700, 300, 480, 480);
            r.pisz(5220, 420, QStringLiteral("x%1").arg(zwierzeta));
        }
        if (bagaze > 0) {
            r.obraz(Obrazek::Image11, 6400, 300, 480, 480);
            r.pisz(6920, 420, QStringLiteral("x%1").arg(bagaze));
        }
    });
    r.pogrub(false);
    // The rule at 810 leaves 60 before the blocks start at 870.
    r.linia(0, 810, 10000, 810);

    struct Blok {
        QSqlRecord w, kl;
        int nr = 0;
    };
    QVector<Blok> bloki;
    // Worked: Pomin 10 and od 3 make the first block lista index 13, numbered 14 in the stage's
    // order.
    const int pierwszy = s.Pomin + a.od;
    const qsizetype naArkuszu = wierszeArkusza(a, s.Pomin, 10, lista.size());
    for (int n = 1; n <= naArkuszu; ++n) {
        const QSqlRecord &w = lista.at(pierwszy + n - 1);
        bloki.append({w, klient(pole(w, "IDP")), pierwszy + n});
    }
    // The blocks measured first: when their texts need more room than the page has, all of
    // them are drawn smaller alike, in their columns.
    PisarzWierszy p(r.cel, r.z);
    p.gora = 870;
    const auto uloz = [&] {
        p.rozmiar(10);
        QVector<double> konce;
        double y = p.gora;
        for (const Blok &b : bloki) {
            y = blokEtapu(p, b.w, b.kl, b.nr, s, y);
            konce << y - p.gora;
        }
        return konce;
    };
    bloki.resize(dopasujArkusz(p, kMiejsceBlokow, uloz, u));
    liniaArkusza(r.cel, u, kWierszeArkusza, uloz);
    if (u)
        u->koniec = a.od + u->ile >= wierszeArkusza(Arkusz{}, s.Pomin, 10, lista.size());

    r.rozmiar(rozmiarCzytelny(r.cel, 6));
    liniaArkusza(r.cel, u, kStopkaArkusza,
                 [&] { r.pisz(0, 14340, core::state().DaneFirmy.NazwaFirmy); });
    return WynikStrony::Narysowana;
}

double ListaPrzewozowa::liniaObslugi(PisarzWierszy &p, const QSqlRecord &w, int nr, double y)
{
    const bool osoba = tekst(w, "Co") == QLatin1String("O");
    // The picture depends on Co being "O"; any other value takes the parcel picture.
    p.obraz(obrazekDruku(osoba ? Obrazek::Image10 : Obrazek::Image11),
            QRectF(kLewaIkonyObslugi, y - 5, kIkonaObslugi, kIkonaObslugi));
    p.pogrub(true);
    // The number is right-aligned (align 2) within 0 to 300.
    p.tekst(0, y, 300, QStringLiteral("%1.").arg(nr), 2);
    p.pogrub(false);
    // Worked: a parcel with Ilosc 2 and IloscDB 1 prints "x2 +1"; persons show Ilosc alone.
    QString ile = QStringLiteral("x") + tekst(w, "Ilosc");
    if (!osoba && liczba(w, "IloscDB") > 0)
        ile += QStringLiteral(" +") + tekst(w, "IloscDB");
    double dol = p.tekst(660, y, 1500 - 660 - kOdstep, ile);

    // TempKraj 0 takes the side-2 address fields; any other value takes side 1 and adds the mark
    // after the text.
    const bool wyjazd = liczba(w, "TempKraj") == 0;
    const QByteArray n = wyjazd ? "2" : "1";
    const auto c = [&](const char *nazwa) {
        return tekst(w, (QByteArray(nazwa) + n).constData());
    };
    QString adres = trim({core::GetKraj(liczba(w, (QByteArray("Kraj") + n).constData())),
                          c("Kod"), c("Miejscowosc"), c("NrM"), c("Ulica"), c("Dom")});
    QString tel1, tel2;
    // Co "P" takes the phones from the booking; every other value reads the client, and an empty
    // record gives empty phones.
    if (tekst(w, "Co") == QLatin1String("P")) {
        tel1 = tekst(w, "Telefon");
        tel2 = tekst(w, "Telefon2");
    } else {
        // A client who is gone leaves the line without phones.
        const QSqlRecord kl = klient(pole(w, "IDP"));
        tel1 = tekst(kl, "Telefon1");
        tel2 = tekst(kl, "Telefon2");
    }
    adres = core::UsunSpacje(adres + QLatin1Char(' ') + tel1 + QLatin1Char(' ') + tel2);
    // A return line keeps room for its mark after the text.
    const double mark = wyjazd ? 0 : 150 + kIkonaObslugi;
    double koniec = 1500;
    // koniec receives where the text ended, and the mark goes 150 after it with its top at ya -
    // 215.
    const double ya = p.tekst(1500, y, 10000 - 1500 - mark, adres, 0, false, &koniec);
    if (!wyjazd)
        p.obraz(obrazekDruku(Obrazek::Image33),
                QRectF(koniec + 150, ya - 210 - 5, kIkonaObslugi, kIkonaObslugi));
    dol = std::max(dol, ya);
    // A line takes at least 300 twips, the height that kMiejsceObslugi counts forty of; a wrapped
    // address pushes the next line to 90 under its text.
    return std::max(y + 300, dol + 90);
}

WynikStrony ListaPrzewozowa::stronaObslugi(Rysownik &r, const Strona &s, const Arkusz &a,
                                           UlozenieArkusza *u)
{
    const WyborObslugi wybor{m_parametry.dataWyjazdu, m_dataPowrotu, m_idAuta};
    QVector<QSqlRecord> lista;
    const bool odczytano = wiersze(wybor.sql(), wybor.wartosci(), &lista, &m_blad);
    // Without rows the page keeps the frame alone: the label, and no heading.
    const QString tytulZ = odczytano && !lista.isEmpty()
                               ? mainwindow::ustawienie(QStringLiteral("NgZ")).toString()
                               : QString();
    liniaArkusza(r.cel, u, kNaglowekArkusza,
                 [&] { r.naglowek(m_parametry.etykieta.toUpper(), QString(), tytulZ); });
    // The frame is already drawn when a read error returns Blad, and an empty result returns
    // BezWierszy.
    if (!odczytano)
        return WynikStrony::Blad;
    if (lista.isEmpty())
        return WynikStrony::BezWierszy;

    const int pierwszy = s.Pomin + a.od;
    // This sheet's lines, out of forty per page.
    QVector<QSqlRecord> strona = lista.mid(pierwszy, wierszeArkusza(a, s.Pomin, 40, lista.size()));
    PisarzWierszy p(r.cel, r.z);
    p.gora = 1000;
    const auto uloz = [&] {
        p.rozmiar(10);
        QVector<double> konce;
        double y = p.gora;
        for (qsizetype i = 0; i < strona.size(); ++i) {
            y = liniaObslugi(p, strona.at(i), pierwszy + int(i) + 1, y);
            konce << y - p.gora;
        }
        return konce;
    };
    strona.resize(dopasujArkusz(p, kMiejsceObslugi, uloz, u));
    liniaArkusza(r.cel, u, kWierszeArkusza, uloz);
    if (u)
        u->koniec = a.od + u->ile >= wierszeArkusza(Arkusz{}, s.Pomin, 40, lista.size());
    r.rozmiar(rozmiarCzytelny(r.cel, 6));
    r.pogrub(false);
    // This footer stands at 14100, not 14340 as on stage pages.
    liniaArkusza(r.cel, u, kStopkaArkusza,
                 [&] { r.pisz(0, 14100, core::state().DaneFirmy.NazwaFirmy); });
    return WynikStrony::Narysowana;
}

WynikStrony ListaPrzewozowa::PDT(int Rec, core::CelPaintera &podglad)
{
    // An empty plan leaves the preview untouched.
    if (m_plan.StronyRazem == 0)
        return WynikStrony::Narysowana;
    podglad.wyczysc();
    return rysuj(Rec, podglad);
}

WynikStrony ListaPrzewozowa::PDT(int Rec, DokumentDrukarki &drukarka, bool samaStrona)
{
    if (m_plan.StronyRazem == 0)
        return WynikStrony::Narysowana;
    // Each call opens a new printer page; failure puts its text in m_blad.
    QPainter *p = drukarka.nowaStrona(&m_blad);
    if (!p)
        return WynikStrony::Blad;
    // Paper always gets the page at zoom 1, whatever the preview shows.
    double &zoom = core::state().SkalaWydruku;
    const double zoomPodgladu = zoom;
    zoom = 1.0;
    core::CelPaintera cel(p);
    const WynikStrony wynik = rysuj(Rec, cel);
    zoom = zoomPodgladu;
    const bool ostatnia = samaStrona || Rec >= iloscStron();
    // With pausing on, the document is ended after every page, not only the last.
    if ((ostatnia || m_parametry.pauza) && !drukarka.zakoncz(&m_blad))
        return WynikStrony::Blad;
    // The pause message follows only a drawn stage page that is not the last; the split maps the
    // sheet to its plan page.
    if (wynik == WynikStrony::Narysowana && !ostatnia && m_parametry.pauza &&
        ZnajdzStrone(m_plan, m_podzial.arkusz(Rec).strona).Rodzaj == RodzajStrony::StronaEtapu)
        core::Komunikat(kPauza, 2, 128);
    return wynik;
}

QImage ListaPrzewozowa::obrazStrony(int Rec, const QSizeF &stronaTwips)
{
    const double z = core::state().SkalaWydruku;
    // Twips / 15 is pixels at 96 dpi, times the zoom: about 11906 twips of A4 width give 794 px at
    // zoom 1.
    const QSize px(qRound(stronaTwips.width() / 15.0 * z), qRound(stronaTwips.height() / 15.0 * z));
    QImage img(px, QImage::Format_RGB32);
    // 3780 dots per metre is 96 dots per inch, matching the /15 above.
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    core::CelPaintera cel(&p);
    // Goes through the preview path, which clears and then draws; an empty plan leaves the image
    // white.
    PDT(Rec, cel);
    return img;
}

QSizeF rozmiarStronyDrukarki(const QString &nazwa)
{
    // A4 unless the printer's queue reports a valid paper size.
    QPageSize rozmiar(QPageSize::A4);
    if (!nazwa.isEmpty()) {
        const QPageSize domyslny = core::papierKolejki(QPrinterInfo::printerInfo(nazwa)).papier;
        if (domyslny.isValid())
            rozmiar = domyslny;
    }
    const QSizeF pt = rozmiar.size(QPageSize::Point);
    // Points times 20 give twips, with the short side as width: A4 at 595 by 842 points becomes
    // about 11906 by 16838.
    return QSizeF(qMin(pt.width(), pt.height()) * 20, qMax(pt.width(), pt.height()) * 20);
}

// drukarkaTypu picks the printer for the list type, and its paper gives the size.
QSizeF rozmiarStrony(int typ) { return rozmiarStronyDrukarki(drukarkaTypu(typ)); }

} // namespace printing
