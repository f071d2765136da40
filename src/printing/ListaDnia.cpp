/*
 * Prints the day list of bookings. The list of booking IDs is cut into pages of ten, and each
 * page's bookings are read in one query by ID. They are drawn as numbered rows: a person row or a
 * parcel row by their Co field, each closed by remarks, amount, departure date and a rule. podziel
 * gives podzialNaDrukarce the printer, the page count and a callback that lays out one sheet
 * through rysujArkusz with an UlozenieArkusza. rysuj and both PDT overloads then draw the sheets
 * that split chose. Rows are measured before they are drawn, and the heading, rows and footer each
 * pass through liniaArkusza.
 */
#include "printing/ListaDnia.h"

#include "core/BladBazy.h"
#include "core/CoreState.h"
#include "core/DialogHost.h"
#include "core/DrukujTekst.h"
#include "core/Komunikat.h"
#include "core/Lookups.h"
#include "lists/Listy.h"
#include "lists/Modele.h"
#include "mainwindow/MainState.h"
#include "mainwindow/OknoGlowne.h"
#include "printing/DokumentDrukarki.h"
#include "printing/Drukarki.h"
#include "printing/Kolumny.h"
#include "printing/Obrazki.h"
#include "printing/PolaDruku.h"

#include <QDate>
#include <QHash>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace printing
{

using namespace druk;

namespace
{

// Rows per page, and the divisor of the rounded-up page count (n + 9) / 10: 23 bookings give 3
// pages, 0 bookings give 0 pages.
constexpr int kWierszyNaStronie = 10;
const QString kCzcionka = QStringLiteral("Arial CE");

// KosztEU with the pattern "00": whole units, at least two digits.
QString formatDwaZera(const QVariant &v)
{
    // A null amount prints nothing rather than 00.
    if (v.isNull())
        return QString();
    // Rounds first, then pads the magnitude and puts the sign back, so -3.6 gives -04 and 7.2
    // gives 07; padding the signed text would leave -4 at its two characters.
    const double r = std::round(v.toDouble());
    const QString cyfry = QString::number(std::fabs(r), 'f', 0).rightJustified(2, QLatin1Char('0'));
    return r < 0 ? QLatin1Char('-') + cyfry : cyfry;
}

QString slowaZaplaty(int zaplata)
{
    // Zaplata codes 0, 1 and 2 have a wording; any other code adds nothing after the amount.
    switch (zaplata) {
    case 0:
        return QStringLiteral("płatność U KIEROWCY przy WSIADANIU");
    case 1:
        return QStringLiteral("płatność UREGULOWANA");
    case 2:
        return QStringLiteral("płatność U KIEROWCY przy WYSIADANIU");
    default:
        return QString();
    }
}

QString dataWyjazdu(const QVariant &v)
{
    const QDate d = v.toDate();
    // A value that does not convert to a valid date is printed as its own text, which is empty for
    // null.
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : v.toString();
}

// The columns of a row, from their left edges to 60 twips before the next one.
constexpr double kOdstep = 60;
// The room of a page's ten rows, from the first row's top to the footer.
constexpr double kMiejsceWierszy = 14340 - 500 - kOdstep;

// Each text of a column below the one above it: where the design puts it, or lower when the one
// above took more lines.
double nizej(double y, double dol, double wiersz)
{
    // Worked: with the row top at 1000 and the text above ending at 1150, a design offset of 210
    // gives max(1150, 1210) = 1210; if the name wrapped down to 1400, the next text starts at
    // 1400.
    return std::max(dol, y + wiersz);
}

// The row's texts down to its sides' ends; returns the lowest end.
double wierszOsoby(PisarzWierszy &p, const QSqlRecord &w, const QSqlRecord &kl, int n, double y)
{
    // dol keeps the lowest bottom of the columns drawn, so the closing lines start under the
    // tallest one.
    double dol = y;
    // A booking whose client record is missing still gets its number, in one text across the whole
    // client column.
    if (kl.isEmpty()) {
        p.pogrub(false);
        dol = p.tekst(0, y, 3200 - kOdstep, QString::number(n) + QStringLiteral(". Klient nieznany"));
    } else {
        p.pogrub(true);
        p.tekst(0, y, 400 - kOdstep, QString::number(n) + QLatin1Char('.'));
        p.pogrub(false);
        const double szer = 3200 - 400 - kOdstep;
        dol = p.tekst(400, y, szer, trim({tekst(kl, "Imie"), tekst(kl, "Nazwisko")}));
        dol = p.tekst(400, nizej(y, dol, 210), szer, tekst(kl, "Telefon1"));
        if (!pole(kl, "Telefon2").isNull())
            dol = p.tekst(400, nizej(y, dol, 500), szer, tekst(kl, "Telefon2"));
    }
    // Counts get half a gap: 4000 - 3600 - 30 = 370 twips.
    const double szerIlosci = 4000 - 3600 - kOdstep / 2;
    // The extra counts are drawn only when positive, at fixed offsets 210 and 420 from the row
    // top; their bottoms do not enter dol.
    p.ilosc(obrazekDruku(Obrazek::Image10), 3600, y, szerIlosci, tekst(w, "Ilosc"));
    if (liczba(w, "IloscDB") > 0)
        p.ilosc(obrazekDruku(Obrazek::Image11), 3600, y + 210, szerIlosci, tekst(w, "IloscDB"));
    if (liczba(w, "IloscZ") > 0)
        p.ilosc(obrazekDruku(Obrazek::Image28), 3600, y + 420, szerIlosci, tekst(w, "IloscZ"));
    // Both sides read the same fields with the side digit as a suffix, as Kraj1 or Kraj2, while
    // the phone fields take it as a prefix, as 1Telefon1. Side 1 runs 4000 to 6940 and side 2 runs
    // 7000 to 10000.
    for (int strona = 1; strona <= 2; ++strona) {
        const double x = strona == 1 ? 4000 : 7000;
        const double szer = strona == 1 ? 3000 - kOdstep : 3000;
        const QByteArray s = QByteArray::number(strona);
        const auto k = [&](const char *nazwa) { return QByteArray(nazwa) + s; };
        const QStringList linie{
            core::GetKraj(liczba(w, k("Kraj").constData())),
            trim({tekst(w, k("Kod").constData()), tekst(w, k("Miejscowosc").constData()),
                  tekst(w, k("NrM").constData())}),
            trim({tekst(w, k("Ulica").constData()), tekst(w, k("Dom").constData())}),
            trim({tekst(w, (s + "Telefon1").constData()), tekst(w, (s + "Telefon2").constData())})};
        dol = std::max(dol, p.kolumna(x, y, szer, linie, true));
    }
    return dol;
}

double wierszPaczki(PisarzWierszy &p, const QSqlRecord &w, const QSqlRecord &kl, int n, double y)
{
    // A parcel row is numbered too, so the operator can call out every row of the list by its
    // number; the number stands where it stands in a person row.
    p.pogrub(true);
    // The number column is 480 - 60 = 420 wide, so that both row kinds can call each row by its
    // number.
    p.tekst(0, y, 480 - kOdstep, QString::number(n) + QLatin1Char('.'));
    p.pogrub(false);
    // Parcel counts sit from 700, 1000 - 700 - 30 = 270 wide.
    const double szerIlosci = 1000 - 700 - kOdstep / 2;
    p.ilosc(obrazekDruku(Obrazek::Image11), 700, y, szerIlosci, tekst(w, "Ilosc"));
    if (liczba(w, "IloscDB") > 0)
        p.ilosc(obrazekDruku(Obrazek::Image11), 700, y + 210, szerIlosci, tekst(w, "IloscDB"));
    // Sender lines: the client's name and phones on one line, then the country with postcode, town
    // and number passed through obetnij, then street and house, then the side-1 phones.
    const QStringList nadawca{
        kl.isEmpty() ? QStringLiteral("Klient nieznany")
                     : trim({tekst(kl, "Imie"), tekst(kl, "Nazwisko"), tekst(kl, "Telefon1"),
                             tekst(kl, "Telefon2")}),
        obetnij(core::GetKraj(liczba(w, "Kraj1")) + QLatin1Char(' ') +
                trim({tekst(w, "Kod1"), tekst(w, "Miejscowosc1"), tekst(w, "NrM1")})),
        trim({tekst(w, "Ulica1"), tekst(w, "Dom1")}),
        trim({tekst(w, "1Telefon1"), tekst(w, "1Telefon2")})};
    // The recipient's name line is empty when Nazwisko is null, so the address lines keep their
    // places.
    const QStringList odbiorca{
        pole(w, "Nazwisko").isNull()
            ? QString()
            : trim({tekst(w, "Nazwisko"), tekst(w, "Telefon"), tekst(w, "Telefon2")}),
        obetnij(core::GetKraj(liczba(w, "Kraj2")) + QLatin1Char(' ') +
                trim({tekst(w, "Kod2"), tekst(w, "Miejscowosc2"), tekst(w, "NrM2")})),
        trim({tekst(w, "Ulica2"), tekst(w, "Dom2")}),
        trim({tekst(w, "2Telefon1"), tekst(w, "2Telefon2")})};
    // The row ends at the lower of the sender column (1000 to 5340) and the recipient column (5400
    // to 10000).
    return std::max(p.kolumna(1000, y, 5400 - 1000 - kOdstep, nadawca),
                    p.kolumna(5400, y, 10000 - 5400, odbiorca, true));
}

// The remarks, the amount and the departure date under the row's sides, and the rule under all;
// returns the next row's top.
double zamkniecieWiersza(PisarzWierszy &p, const QSqlRecord &w, double y, double dol)
{
    // Remarks start at least 840 below the row top and under the tallest column.
    double ya = nizej(y, dol, 840);
    if (!pole(w, "Uwagi").isNull()) {
        p.pogrub(true);
        ya = p.tekst(0, ya, 10000, QStringLiteral("Uwagi: ") + uwagiWLinii(w));
    }
    // The amount line starts at least 1050 below the row top, or lower when the remarks ran
    // further.
    ya = nizej(y, ya, 1050);
    p.pogrub(true);
    const QString wyjazd = QStringLiteral("Wyjazd: ") + dataWyjazdu(pole(w, "Data"));
    // The departure text is measured bold, as it is drawn, so the amount wraps within 10000 minus
    // that width minus 120.
    const double szerWyjazdu = p.szerokosc(wyjazd);
    p.pogrub(false);
    const QString kwota = formatZero(pole(w, "Koszt")) + QStringLiteral(" [PLN]") +
                          kwotaObca(w, formatDwaZera) + QStringLiteral(" ") +
                          slowaZaplaty(liczba(w, "Zaplata"));
    // The amount and the departure share the line at ya: the amount at the left, wrapping in its
    // narrowed width, and the departure right-aligned (align 2) at 10000.
    const double yk = p.tekst(0, ya, 10000 - szerWyjazdu - 2 * kOdstep, kwota);
    p.pogrub(true);
    p.tekst(0, ya, 10000, wyjazd, 2);
    p.pogrub(false);
    // The rule stands 30 under the amount's last line and at least 1290 below the row top; the
    // next row starts 60 under it, so a row with nothing wrapped takes 1350 twips.
    const double linia = nizej(y, yk + 30, 1290);
    p.linia(0, linia, 10000, linia);
    return linia + 60;
}

double wiersz(PisarzWierszy &p, const QSqlRecord &w, const QSqlRecord &kl, int n, double y)
{
    p.pogrub(false);
    // Co equal to "O" picks a person row; any other value, empty included, picks a parcel row.
    const double dol = tekst(w, "Co") == QStringLiteral("O") ? wierszOsoby(p, w, kl, n, y)
                                                            : wierszPaczki(p, w, kl, n, y);
    return zamkniecieWiersza(p, w, y, dol);
}

} // namespace

QString naglowekListyDnia(bool trybDopisani, const QString &dzienWyjazdow,
                          const QString &dzienDopisania)
{
    return trybDopisani ? QStringLiteral("Zgłoszenia w dniu: ") + dzienDopisania
                        : QStringLiteral("Wyjzdy w dniu: ") + dzienWyjazdow;
}

// Until podziel measures the pages on a printer, the split is one sheet per page, ceil(size / 10)
// of them.
ListaDnia::ListaDnia(QVector<int> idZgloszen, QString naglowek)
    : m_id(std::move(idZgloszen)), m_naglowek(std::move(naglowek)),
      m_podzial(int((m_id.size() + kWierszyNaStronie - 1) / kWierszyNaStronie))
{
}

int ListaDnia::IloscStron() const
{
    return m_podzial.ilosc();
}

void ListaDnia::podziel(const QString &drukarka)
{
    m_podzial = podzialNaDrukarce(
        drukarka, int((m_id.size() + kWierszyNaStronie - 1) / kWierszyNaStronie),
        [this](core::CelPaintera &cel, const Arkusz &a) {
            UlozenieArkusza u;
            QString blad;
            rysujArkusz(a, cel, &blad, &u);
            return u;
        });
}

void ListaDnia::przedDrukiem(const QString &drukarka, int, int)
{
    const QString tekst =
        ostrzezenieListy(QStringLiteral("listę zgłoszeń"), tytul(), drukarka, m_podzial);
    // An empty warning text shows no message.
    if (!tekst.isEmpty())
        core::Komunikat(tekst, 2, 48);
}

bool ListaDnia::rysuj(int Rec, core::CelPaintera &cel, QString *blad)
{
    // Rec is a sheet number; the split maps it to its page and to the rows that sheet starts at
    // and holds.
    return rysujArkusz(m_podzial.arkusz(Rec), cel, blad, nullptr);
}

bool ListaDnia::rysujArkusz(const Arkusz &a, core::CelPaintera &cel, QString *blad,
                            UlozenieArkusza *u)
{
    // a.strona is the 1-based page of ten; a.od and a.ile pick that page's rows on this sheet, and
    // a.ile < 0 means all the rest.
    const int Rec = a.strona;
    const double z = core::state().SkalaWydruku;
    cel.ustawSkale(-1000 * z, -1000 * z);
    cel.ustawCzcionke(kCzcionka, 14 * z, true);
    cel.ustawGruboscLinii(30 * z);
    cel.dopasujDoObszaru(zasiegStronyListy(z));
    liniaArkusza(cel, u, kNaglowekArkusza,
                 [&] { core::DrukujTekst(5000, 0, m_naglowek, 1, cel, false); });

    // Worked: page 3 of 23 IDs starts at 20 and holds min(10, 3) = 3 rows. A sheet with od 1 and
    // ile -1 then takes the IDs at 21 and 22. qMax guards against Rec 0.
    const qsizetype poczatek = qsizetype(qMax(0, Rec - 1)) * kWierszyNaStronie;
    const qsizetype naStronie =
        std::max<qsizetype>(0, std::min<qsizetype>(kWierszyNaStronie, m_id.size() - poczatek));
    const qsizetype od = poczatek + a.od;
    const qsizetype reszta = std::max<qsizetype>(0, naStronie - a.od);
    const QVector<int> strona =
        m_id.mid(qMin(od, m_id.size()), a.ile < 0 ? reszta : std::min<qsizetype>(a.ile, reszta));
    // One query fetches the whole sheet, with one ? per ID bound in the same order. Rows come back
    // in any order and are keyed by ID, so the order comes from strona.
    QHash<int, QSqlRecord> rekordy;
    if (!strona.isEmpty()) {
        QStringList znaki;
        QVariantList wartosci;
        for (int id : strona) {
            znaki << QStringLiteral("?");
            wartosci << id;
        }
        QVector<QSqlRecord> odczyt;
        // A failed read stops the sheet after its heading, with the error in *blad.
        if (!wiersze(QStringLiteral("SELECT * FROM TS_Zgloszenia WHERE ID IN (%1)")
                         .arg(znaki.join(QLatin1Char(','))),
                     wartosci, &odczyt, blad))
            return false;
        for (const QSqlRecord &r : odczyt)
            rekordy.insert(liczba(r, "ID"), r);
    }

    cel.ustawPogrubienie(false);
    struct Wiersz {
        QSqlRecord w, kl;
        int n = 0;
        bool jest = false; // a booking deleted since the list was opened leaves its place empty
    };
    QVector<Wiersz> w;
    // An ID with no row keeps an empty Wiersz (jest false), so the others keep their numbers.
    for (qsizetype i = 0; i < strona.size(); ++i) {
        const auto it = rekordy.constFind(strona.at(i));
        Wiersz r;
        if (it != rekordy.cend())
            r = {*it, klient(pole(*it, "IDP")), int(od + i + 1), true};
        w.append(r);
    }
    // The rows measured first: when their texts need more room than the page has, all of them
    // are drawn smaller alike.
    PisarzWierszy p(cel, z);
    p.gora = 500;
    // uloz draws every row from gora, resetting the size to 10 each time, and returns each row's
    // end relative to gora. It is handed both to dopasuj and to liniaArkusza.
    const auto uloz = [&] {
        p.rozmiar(10);
        QVector<double> konce;
        double y = p.gora;
        for (const Wiersz &r : w) {
            // An empty slot keeps 1350 twips, the height of a row that did not wrap.
            y = r.jest ? wiersz(p, r.w, r.kl, r.n, y) : y + 1350;
            konce << y - p.gora;
        }
        return konce;
    };
    // dopasuj returns how many rows stand on the sheet, and w is cut to that before drawing. The
    // last argument is true when no layout is being recorded.
    w.resize(p.dopasuj(kMiejsceWierszy, uloz, u == nullptr));
    liniaArkusza(cel, u, kWierszeArkusza, uloz);
    if (u) {
        u->ile = int(w.size());
        // koniec: this sheet reaches the page's last row. For example, od 6 plus ile 4 >= 10.
        u->koniec = a.od + u->ile >= naStronie;
        u->czytelne = p.czytelne();
    }
    // The footer font is rozmiarCzytelny(cel, 6) times the zoom, not bold.
    cel.ustawCzcionke(kCzcionka, rozmiarCzytelny(cel, 6) * z, false);
    liniaArkusza(cel, u, kStopkaArkusza, [&] {
        core::DrukujTekst(0, 14340, core::state().DaneFirmy.NazwaFirmy, 0, cel, false);
    });
    return true;
}

void ListaDnia::PDT(int Rec, core::CelPaintera &podglad)
{
    // The preview is cleared before each draw; a failed read leaves it with whatever was drawn
    // before the error.
    podglad.wyczysc();
    QString blad;
    if (!rysuj(Rec, podglad, &blad))
        core::Komunikat(QStringLiteral("Błąd podczas odczytu listy zgłoszeń.\r\r") +
                            core::liniaOpisuBledu(blad),
                        2, 16);
}

bool ListaDnia::PDT(int Rec, DokumentDrukarki &drukarka, bool samaStrona, QString *blad)
{
    // Each call starts a new printer page; if it cannot start, false comes back with *blad.
    QPainter *p = drukarka.nowaStrona(blad);
    if (!p)
        return false;
    core::CelPaintera cel(p);
    if (!rysuj(Rec, cel, blad))
        return false;
    // The document is ended after the last sheet or when a single sheet is printed; otherwise it
    // stays open for the next call.
    if (samaStrona || Rec >= IloscStron())
        return drukarka.zakoncz(blad);
    return true;
}

void DrukListaWyjazd(mainwindow::OknoGlowne &okno)
{
    lists::Listy *l = lists::Listy::z(okno);
    // A window without its list view prints nothing.
    if (!l)
        return;
    QVector<int> id;
    // IDs are taken in the model's row order, which becomes the order of the printed rows.
    for (const lists::Zgloszenie &z : l->modelZgloszen()->wiersze())
        id << z.id;
    ListaDnia lista(std::move(id), naglowekListyDnia(mainwindow::mainState().TrybDopisani,
                                                     l->XPText10->text(), l->XPText14->text()));
    PodgladWydruku podglad(lista, &okno);
    podglad.setObjectName(QStringLiteral("DrukListaWyjazd"));
    core::dialogHost().showDialog(podglad);
}

} // namespace printing
