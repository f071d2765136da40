#include "core/Lookups.h"
#include "mainwindow/MainState.h"
#include "printing/PolaDruku.h"
#include "publishing/ObrazTrasy.h"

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
    if (kl.isEmpty()) {
        u.tekst(5000, y + 250, QStringLiteral("Brak danych klienta w bazie !!!"), 1);
    } else {
        const bool zbiorka = pozycja == 1 || pozycja == 3;
        const auto potwierdzenieIGodzina = [&] {
            if (zbiorka && liczba(w, "Potwierdz") == 1)
                u.obraz(Obrazek::Image21, -120, y + 570, 432, 432);
            // The time takes the fourth line of the block's 250-twip lines: at y + 630 it would
            // cover the client's second phone at y + 500.
            if (zbiorka && !pole(w, "Godzina").isNull())
                u.tekst(300, y + 750, tekst(w, "Godzina"));
        };
        const Strona start = strona(w, 1);
        const Strona cel = strona(w, 2);
        if (tekst(w, "Co") == QLatin1String("O")) {
            u.pogrub(true);
            u.tekst(0, y, QString::number(numerOsoby) + QLatin1Char('.'));
            u.pogrub(false);
            u.tekst(300, y, trim({tekst(kl, "Imie"), tekst(kl, "Nazwisko")}));
            // A client without a first phone shows an empty line.
            u.tekst(300, y + 250, tekst(kl, "Telefon1"));
            if (!pole(kl, "Telefon2").isNull())
                u.tekst(300, y + 500, tekst(kl, "Telefon2"));
            potwierdzenieIGodzina();
            const auto ile = [&](Obrazek o, int yLinii, const char *kolumna) {
                u.obraz(o, 3600 - kPrzedTekstem, yLinii - kNadTekstem, kIkona, kIkona);
                u.tekst(3600, yLinii, QStringLiteral("x") + tekst(w, kolumna));
            };
            ile(Obrazek::Image10, y, "Ilosc");
            if (liczba(w, "IloscDB") > 0)
                ile(Obrazek::Image11, y + 250, "IloscDB");
            if (liczba(w, "IloscZ") > 0)
                ile(Obrazek::Image28, y + 500, "IloscZ");
            for (const auto &[x, s, bialo] :
                 {std::tuple{4000, start, false}, std::tuple{7000, cel, true}}) {
                u.tekst(x, y, s.kraj, 0, bialo);
                u.tekst(x, y + 250, s.miejsce, 0, bialo);
                u.tekst(x, y + 500, s.ulica, 0, bialo);
                u.tekst(x, y + 750, s.telefony, 0, bialo);
            }
        } else {
            const auto ile = [&](int yLinii, const char *kolumna) {
                u.obraz(Obrazek::Image11, 300 - kPrzedTekstem, yLinii - kNadTekstem, kIkona,
                        kIkona);
                u.tekst(300, yLinii, QStringLiteral("x") + tekst(w, kolumna));
            };
            ile(y, "Ilosc");
            if (liczba(w, "IloscDB") > 0)
                ile(y + 250, "IloscDB");
            if (!pole(w, "NrZP").isNull())
                u.obraz(Obrazek::Image25, 600, y + 60, 150, 570);
            potwierdzenieIGodzina();
            u.tekst(900, y,
                    obetnij(tekst(kl, "Imie") + QLatin1Char(' ') + tekst(kl, "Nazwisko") +
                            QStringLiteral("   ") + tekst(kl, "Telefon1")));
            u.tekst(900, y + 250, start.kraj + QLatin1Char(' ') + start.miejsce);
            u.tekst(900, y + 500, start.ulica);
            u.tekst(900, y + 750, start.telefony);
            if (!pole(w, "Nazwisko").isNull())
                u.tekst(5400, y,
                        obetnij(tekst(w, "Nazwisko") + QStringLiteral("   ") + tekst(w, "Telefon")),
                        0, true);
            u.tekst(5400, y + 250, cel.kraj + QLatin1Char(' ') + cel.miejsce, 0, true);
            u.tekst(5400, y + 500, cel.ulica, 0, true);
            u.tekst(5400, y + 750, cel.telefony, 0, true);
        }

        if (!pole(w, "Uwagi").isNull())
            u.tekst(300, y + 1000, QStringLiteral("Uwagi: ") + uwagiWLinii(w));
        const QVariant zaplata = pole(w, "Zaplata");
        const QString slowo = slowoZaplaty(zaplata);
        if (zaplata.isNull() || zaplata.toInt() != 1) {
            u.tekst(300, y + 1250,
                    formatZero(pole(w, "Koszt")) + QStringLiteral(" [PLN]") +
                        kwotaObca(w, formatZero) + QStringLiteral(" - ") + slowo);
        } else {
            u.obraz(Obrazek::Image21, -120, y + 990, 432, 432);
            u.tekst(300, y + 1250, slowo);
        }
        const int a1 = liczba(w, "A1");
        const int a2 = liczba(w, "A2");
        if (a1 > 0 && a2 > 0 && a1 != a2 && etap >= 1 && etap <= 4) {
            const mainwindow::Etap &e = mainwindow::mainState().TabEtapy[etap];
            u.pogrub(true);
            u.tekst(10000, y + 1250,
                    e.tekstPrzesiadki + QLatin1Char(' ') +
                        mainwindow::GetAutoT(e.drugaNoga == 1 ? a1 : a2),
                    2);
            u.pogrub(false);
        }
    }
    u.gruboscLinii(2);
    u.linia(0, y + 1550, 10000, y + 1550);
    return y + 1650;
}

} // namespace publishing
