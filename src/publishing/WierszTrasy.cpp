#include "core/Lookups.h"
#include "mainwindow/MainState.h"
#include "printing/PolaDruku.h"
#include "publishing/ObrazTrasy.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace publishing
{

using namespace printing::druk;
using printing::Obrazek;

namespace
{

// The three lines of a side (1 start, 2 stop): place, street and phones, each joined with blanks
// and trimmed.
struct Strona {
    QString kraj, miejsce, ulica, telefony;
};

Strona strona(const QSqlRecord &w, int nr)
{
    const QByteArray n = QByteArray::number(nr);
    const auto c = [&](const char *nazwa) { return tekst(w, (QByteArray(nazwa) + n).constData()); };
    const auto tel = [&](const char *nazwa) {
        return tekst(w, (n + QByteArray(nazwa)).constData());
    };
    return {core::GetKraj(liczba(w, (QByteArray("Kraj") + n).constData())),
            trim({c("Kod"), c("Miejscowosc"), c("NrM")}), trim({c("Ulica"), c("Dom")}),
            trim({tel("Telefon1"), tel("Telefon2")})};
}

// The pictures beside the count lines, which stand 250 twips apart: a picture of its own size
// (480) would reach two lines down and over the next picture, so each is as high as a line
// allows and ends just before its count.
constexpr double kIkona = 240;
constexpr double kNadTekstem = 5;      // its top above the line's top
constexpr double kPrzedTekstem = 300; // its left edge before the count's x

QString slowoZaplaty(const QVariant &zaplata)
{
    if (zaplata.isNull())
        return QString();
    switch (zaplata.toInt()) {
    case 0:
        return QStringLiteral("U KIEROWCY");
    case 1:
        return QStringLiteral("płatność UREGULOWANA");
    case 2:
        return QStringLiteral("PRZY WYSIADANIU");
    default:
        return QString();
    }
}

} // namespace

int wierszTrasy(UkladObrazu &u, const QSqlRecord &w, int etap, int pozycja, int y, int numerOsoby)
{
    u.czcionka(10, false);
    const QSqlRecord kl = klient(pole(w, "IDP"));
    // Every text keeps to its column and wraps there, so the block grows rather than losing
    // words under a neighbour's white box or past the picture's edge. Each text stands where the
    // design puts it, or lower when the one above took more lines.
    const auto nizej = [y](double dol, double wiersz) { return std::max(dol, y + wiersz); };
    double dol = y; // the lowest end of the texts above the remarks
    double linia = y + 1550;
    if (kl.isEmpty()) {
        u.tekst(5000, y + 250, QStringLiteral("Brak danych klienta w bazie !!!"), 1);
    } else {
        const bool zbiorka = pozycja == 1 || pozycja == 3;
        // The time takes the fourth line of the block's 250-twip lines, or the first free one
        // under the column's texts; the ticked box stands beside it.
        const auto potwierdzenieIGodzina = [&](double yc, double szer) {
            const double yg = nizej(yc, 750);
            if (zbiorka && liczba(w, "Potwierdz") == 1)
                u.obraz(Obrazek::Image21, -120, yg - 180, 432, 432);
            if (zbiorka && !pole(w, "Godzina").isNull())
                yc = u.wKolumnie(300, yg, szer, tekst(w, "Godzina"));
            return yc;
        };
        // A count line of a column: its picture just before the count's x.
        const auto ile = [&](Obrazek o, double x, double yLinii, double szer, const QString &t) {
            u.obraz(o, x - kPrzedTekstem, yLinii - kNadTekstem, kIkona, kIkona);
            return u.wKolumnie(x, yLinii, szer, QStringLiteral("x") + t);
        };
        const Strona start = strona(w, 1);
        const Strona cel = strona(w, 2);
        if (tekst(w, "Co") == QLatin1String("O")) {
            u.pogrub(true);
            u.wKolumnie(0, y, 300, QString::number(numerOsoby) + QLatin1Char('.'));
            u.pogrub(false);
            // The client's column ends before the count pictures.
            constexpr double kKlient = 3600 - kPrzedTekstem - 300 - kOdstepKolumn;
            double yc = u.wKolumnie(300, y, kKlient, trim({tekst(kl, "Imie"), tekst(kl, "Nazwisko")}));
            // A client without a first phone shows an empty line.
            yc = u.wKolumnie(300, nizej(yc, 250), kKlient, tekst(kl, "Telefon1"));
            if (!pole(kl, "Telefon2").isNull())
                yc = u.wKolumnie(300, nizej(yc, 500), kKlient, tekst(kl, "Telefon2"));
            dol = std::max(dol, potwierdzenieIGodzina(yc, kKlient));
            constexpr double kIlosc = 4000 - 3600 - kOdstepKolumn / 2;
            double yi = ile(Obrazek::Image10, 3600, y, kIlosc, tekst(w, "Ilosc"));
            if (liczba(w, "IloscDB") > 0)
                yi = ile(Obrazek::Image11, 3600, nizej(yi, 250), kIlosc, tekst(w, "IloscDB"));
            if (liczba(w, "IloscZ") > 0)
                yi = ile(Obrazek::Image28, 3600, nizej(yi, 500), kIlosc, tekst(w, "IloscZ"));
            dol = std::max(dol, yi);
            for (const auto &[x, szer, s, bialo] :
                 {std::tuple{4000.0, 3000 - kOdstepKolumn, start, false},
                  std::tuple{7000.0, 3000.0, cel, true}})
                dol = std::max(dol, u.kolumna(x, y, szer, {s.kraj, s.miejsce, s.ulica, s.telefony},
                                              bialo));
        } else {
            // The counts end before the courier-order mark, or before the sender's column.
            const bool zlecenie = !pole(w, "NrZP").isNull();
            const double szerIlosci = (zlecenie ? 600 : 900) - 300 - kOdstepKolumn / 2;
            double yi = ile(Obrazek::Image11, 300, y, szerIlosci, tekst(w, "Ilosc"));
            if (liczba(w, "IloscDB") > 0)
                yi = ile(Obrazek::Image11, 300, nizej(yi, 250), szerIlosci, tekst(w, "IloscDB"));
            if (zlecenie)
                u.obraz(Obrazek::Image25, 600, y + 60, 150, 570);
            dol = std::max(dol, potwierdzenieIGodzina(yi, 900 - 300 - kOdstepKolumn));
            const QStringList nadawca{
                obetnij(tekst(kl, "Imie") + QLatin1Char(' ') + tekst(kl, "Nazwisko") +
                        QStringLiteral("   ") + tekst(kl, "Telefon1")),
                start.kraj + QLatin1Char(' ') + start.miejsce, start.ulica, start.telefony};
            const QStringList odbiorca{
                pole(w, "Nazwisko").isNull()
                    ? QString()
                    : obetnij(tekst(w, "Nazwisko") + QStringLiteral("   ") + tekst(w, "Telefon")),
                cel.kraj + QLatin1Char(' ') + cel.miejsce, cel.ulica, cel.telefony};
            dol = std::max({dol, u.kolumna(900, y, 5400 - 900 - kOdstepKolumn, nadawca),
                            u.kolumna(5400, y, 10000 - 5400, odbiorca, true)});
        }

        double ya = nizej(dol, 1000);
        if (!pole(w, "Uwagi").isNull())
            ya = u.wKolumnie(300, ya, 9700, QStringLiteral("Uwagi: ") + uwagiWLinii(w));
        ya = nizej(ya, 1250);
        const QVariant zaplata = pole(w, "Zaplata");
        const QString slowo = slowoZaplaty(zaplata);
        QString kwota = slowo;
        if (zaplata.isNull() || zaplata.toInt() != 1)
            kwota = formatZero(pole(w, "Koszt")) + QStringLiteral(" [PLN]") +
                    kwotaObca(w, formatZero) + QStringLiteral(" - ") + slowo;
        else
            u.obraz(Obrazek::Image21, -120, ya - 260, 432, 432);
        const int a1 = liczba(w, "A1");
        const int a2 = liczba(w, "A2");
        QString przesiadka;
        double szerPrzesiadki = 0;
        if (a1 > 0 && a2 > 0 && a1 != a2 && etap >= 1 && etap <= 4) {
            const mainwindow::Etap &e = mainwindow::mainState().TabEtapy[etap];
            przesiadka = e.tekstPrzesiadki + QLatin1Char(' ') +
                         mainwindow::GetAutoT(e.drugaNoga == 1 ? a1 : a2);
            u.pogrub(true);
            szerPrzesiadki = u.szerokosc(przesiadka);
            u.pogrub(false);
        }
        // The transfer ends the amount's line when both fit on it, else it takes the next one.
        const bool obok =
            przesiadka.isEmpty() || u.szerokosc(kwota) + kOdstepKolumn * 2 + szerPrzesiadki <= 9700;
        double yk = u.wKolumnie(300, ya,
                                obok && !przesiadka.isEmpty() ? 9700 - szerPrzesiadki - kOdstepKolumn * 2
                                                              : 9700,
                                kwota);
        if (!przesiadka.isEmpty()) {
            u.pogrub(true);
            yk = std::max(yk, u.wKolumnie(300, obok ? ya : yk, 9700, przesiadka, 2));
            u.pogrub(false);
        }
        linia = std::max(linia, yk + 50);
    }
    u.gruboscLinii(2);
    const int dolBloku = int(std::ceil(linia));
    u.linia(0, dolBloku, 10000, dolBloku);
    return dolBloku + 100;
}

} // namespace publishing
