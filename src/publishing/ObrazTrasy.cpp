#include "publishing/ObrazTrasy.h"

#include "core/CoreState.h"
#include "core/DrukujTekst.h"
#include "core/Lookups.h"
#include "core/Utils.h"
#include "mainwindow/MainState.h"
#include "printing/Kolumny.h"
#include "printing/NaglowekStrony.h"
#include "printing/PlanStron.h"
#include "printing/PolaDruku.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace publishing
{

using namespace printing::druk;
using printing::Obrazek;

namespace
{

const QString kCzcionka = QStringLiteral("Arial CE");
constexpr int kDpm = 3780; // 96 dots an inch: 15 twips a pixel

// The device texts are measured on: the picture's own resolution.
const QImage &wzorzec()
{
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(kDpm);
        i.setDotsPerMeterY(kDpm);
        return i;
    }();
    return img;
}

// The header of a stage section: caption and date, the totals of its rows, the line under it.
// The foreign-order lines stand 300 twips apart: their pictures are as high as a line allows and
// end before the counts at x 660.
constexpr double kIkonaObslugi = 240;
constexpr double kLewaIkonyObslugi = 360;

// A section's first line in 14 points bold: the vehicle's caption at the left, the title centred
// (none when empty), the right text ending at x 10000, the caption giving way to the title.
void naglowekSekcji(UkladObrazu &u, const QString &podpis, const QString &tytul,
                    const QString &prawy, int y)
{
    u.czcionka(14, true);
    u.gruboscLinii(2);
    const printing::NaglowekStrony n = printing::ulozNaglowek(
        podpis, tytul, prawy, [&u](const QString &t) { return u.szerokosc(t); });
    u.tekst(0, y, n.etykieta);
    if (!tytul.isEmpty())
        u.tekst(n.srodekTytulu, y, tytul, 1);
    if (!prawy.isEmpty())
        u.tekst(10000, y, prawy, 2);
}

// The header of a stage section below its first line: the totals of its rows and the line under
// them.
void sumyEtapu(UkladObrazu &u, const QVector<QSqlRecord> &lista, int y)
{
    u.rozmiar(10);
    int osoby = 0, paczki = 0, zwierzeta = 0;
    for (const QSqlRecord &w : lista) {
        if (tekst(w, "Co") == QLatin1String("O")) {
            osoby += liczba(w, "Ilosc");
            paczki += liczba(w, "IloscDB");
            zwierzeta += liczba(w, "IloscZ");
        } else {
            paczki += liczba(w, "Ilosc") + liczba(w, "IloscDB");
        }
    }
    const struct {
        int suma;
        Obrazek obraz;
        int x;
    } sumy[] = {{osoby, Obrazek::Image10, 3000},
                {zwierzeta, Obrazek::Image28, 4700},
                {paczki, Obrazek::Image11, 6400}};
    // The pictures stand a little lower than the caption's line reaches and their counts clear
    // of them, so neither is covered.
    for (const auto &s : sumy) {
        if (s.suma > 0) {
            u.obraz(s.obraz, s.x, y + 320, 480, 480);
            u.tekst(s.x + 520, y + 420, QStringLiteral("x%1").arg(s.suma));
        }
    }
    u.pogrub(false);
    u.linia(0, y + 900, 10000, y + 900);
}

// The address line of a foreign-order row: the side served abroad and the phones of whom is
// met there.
QString adresObslugi(const QSqlRecord &w, bool wyjazd)
{
    const QByteArray n = wyjazd ? "2" : "1";
    const auto c = [&](const char *nazwa) { return tekst(w, (QByteArray(nazwa) + n).constData()); };
    const QString adres = trim({core::GetKraj(liczba(w, (QByteArray("Kraj") + n).constData())),
                                c("Kod"), c("Miejscowosc"), c("NrM"), c("Ulica"), c("Dom")});
    QString tel1, tel2;
    if (tekst(w, "Co") == QLatin1String("P")) {
        tel1 = tekst(w, "Telefon");
        tel2 = tekst(w, "Telefon2");
    } else {
        const QSqlRecord kl = klient(pole(w, "IDP"));
        tel1 = tekst(kl, "Telefon1");
        tel2 = tekst(kl, "Telefon2");
    }
    return core::UsunSpacje(adres + QLatin1Char(' ') + tel1 + QLatin1Char(' ') + tel2);
}

// The foreign-order section's rows from y; returns y after the section.
int sekcjaObslugi(UkladObrazu &u, const QVector<QSqlRecord> &lista, int y)
{
    y += 1000;
    int r = 0;
    for (const QSqlRecord &w : lista) {
        ++r;
        const bool osoba = tekst(w, "Co") == QLatin1String("O");
        u.obraz(osoba ? Obrazek::Image10 : Obrazek::Image11, kLewaIkonyObslugi, y - 5,
                kIkonaObslugi, kIkonaObslugi);
        QString ile = QStringLiteral("x") + tekst(w, "Ilosc");
        if (!osoba && liczba(w, "IloscDB") > 0)
            ile += QStringLiteral(" +") + tekst(w, "IloscDB");
        u.pogrub(true);
        u.wKolumnie(0, y, 300, QStringLiteral("%1.").arg(r), 2);
        u.pogrub(false);
        double dol = u.wKolumnie(660, y, 1500 - 660 - kOdstepKolumn, ile);
        const bool wyjazd = liczba(w, "TempKraj") == 0;
        // A return line keeps room for its arrow after the text.
        const double strzalka = wyjazd ? 0 : 150 + kIkonaObslugi;
        QPointF koniec;
        const double ya = u.wKolumnie(1500, y, 10000 - 1500 - strzalka, adresObslugi(w, wyjazd),
                                      0, false, &koniec);
        if (!wyjazd)
            u.obraz(Obrazek::Image33, koniec.x() + 150, koniec.y() - 5, kIkonaObslugi,
                    kIkonaObslugi);
        dol = std::max(dol, ya);
        y = int(std::ceil(std::max(double(y) + 300, dol + 50)));
    }
    return y + 1000;
}

} // namespace

QFont czcionkaObrazu(double punkty, bool pogrubiony)
{
    QFont f(core::rodzinaCzcionkiDruku(kCzcionka));
    f.setPointSizeF(punkty);
    f.setBold(pogrubiony);
    return f;
}

void UkladObrazu::tekst(int x, int y, const QString &t, int wyrownanie, bool bialo)
{
    Rysunek r;
    r.rodzaj = Rysunek::Rodzaj::Tekst;
    r.punkt = QPointF(x, y);
    r.tekst = t;
    r.wyrownanie = wyrownanie;
    r.bialo = bialo;
    r.punkty = m_punkty;
    r.pogrubiony = m_pogrubiony;
    m_rysunki.append(r);
}

void UkladObrazu::obraz(printing::Obrazek o, double x, double y, double w, double h)
{
    Rysunek r;
    r.rodzaj = Rysunek::Rodzaj::Obraz;
    r.punkt = QPointF(x, y);
    r.drugi = QPointF(w, h);
    r.obraz = o;
    m_rysunki.append(r);
}

void UkladObrazu::linia(double x1, double y1, double x2, double y2, const QColor &kolor)
{
    Rysunek r;
    r.rodzaj = Rysunek::Rodzaj::Linia;
    r.punkt = QPointF(x1, y1);
    r.drugi = QPointF(x2, y2);
    r.szerokosc = m_linia;
    r.kolor = kolor;
    m_rysunki.append(r);
}

double UkladObrazu::wKolumnie(double x, double y, double szer, const QString &t, int wyrownanie,
                             bool bialo, QPointF *koniec)
{
    const printing::TekstWKolumnie k =
        printing::ulozWKolumnie(t, szer, [this](const QString &s) { return szerokosc(s); });
    const double krok = printing::krokLinii(k, wysokoscLinii());
    const double punkty = m_punkty;
    const int x0 = int(std::lround(wyrownanie == 2 ? x + szer : x));
    m_punkty = punkty * k.czesc;
    double yl = y;
    for (const QString &l : k.linie) {
        tekst(x0, int(std::lround(yl)), l, wyrownanie == 2 ? 2 : 0, bialo);
        yl += krok;
    }
    m_punkty = punkty;
    if (koniec)
        *koniec = QPointF(wyrownanie == 2 ? x0 : x0 + szerokosc(k.linie.constLast()) * k.czesc,
                          yl - krok);
    return y + krok * double(k.linie.size());
}

double UkladObrazu::kolumna(double x, double y, double szer, const QStringList &teksty, bool bialo)
{
    return printing::ulozKolumne(y, wysokoscLinii(), teksty, [&](double yi, const QString &t) {
        return wKolumnie(x, yi, szer, t, 0, bialo);
    });
}

// The target that draws the picture, at its resolution, to measure texts on: a font of a
// fractional size is measured as it is drawn, not at the whole pixel size a screen font takes.
struct MiaraObrazu {
    QImage obraz = wzorzec();
    QPainter painter{&obraz};
    core::CelPaintera cel{&painter};

    double szerokosc(const QString &t, double punkty, bool pogrubiony)
    {
        cel.ustawCzcionke(kCzcionka, punkty, pogrubiony);
        return cel.TextWidth(t);
    }
};

double UkladObrazu::szerokosc(const QString &t) const
{
    if (!m_miara)
        m_miara = std::make_shared<MiaraObrazu>();
    return m_miara->szerokosc(t, m_punkty, m_pogrubiony);
}

double szerokoscTekstu(const QString &t, double punkty, bool pogrubiony)
{
    return MiaraObrazu().szerokosc(t, punkty, pogrubiony);
}

ObrazTrasy ulozObrazTrasy(const DaneObrazu &d)
{
    mainwindow::MainState &ms = mainwindow::mainState();
    ObrazTrasy o;
    UkladObrazu u(o.rysunki);

    int z = 0;
    if (d.stronyZ) {
        const std::optional<int> c = core::IleRekordow(
            QStringLiteral("TS_Zgloszenia"),
            QStringLiteral("Lp IS NOT NULL AND (Data=? OR Data=?) AND (A1=? OR A2=?)"),
            {d.dataWyjazdu, d.dataPowrotu, d.idPowrot, d.idWyjazd});
        if (!c) {
            o.blad = QStringLiteral("the foreign order could not be counted");
            return o;
        }
        z = *c > 0 ? 1 : 0;
    }
    std::array<bool, 5> f{};
    int sekcje = 0;
    for (int k = 1; k <= 4; ++k) {
        const int s = ms.KolejnoscStron[k];
        f[k] = s >= 1 && s <= 4 && ms.TabEtapy[s].liczbaPrzystankow > 0;
        sekcje += f[k] ? 1 : 0;
    }
    if (sekcje == 0)
        z = 0;
    ms.TabEtapy[1].dataWydruku = ms.TabEtapy[2].dataWydruku = d.dataKolejnosci;
    ms.TabEtapy[3].dataWydruku = ms.TabEtapy[4].dataWydruku = d.dataPowrotu;

    const QString podpis = d.podpis.toUpper();
    int y = 500;
    if (sekcje + z == 0) {
        u.czcionka(14, true);
        u.tekst(5000, 0, podpis + QStringLiteral(" - Brak wyjazdów w terminie: ") + d.dataWyjazdu,
                1);
        o.wysokosc = 1500;
        return o;
    }

    u.czcionka(8, false);
    u.tekst(5000, 0, core::state().DaneFirmy.NazwaFirmy, 1);
    for (int k = 1; k <= 4; ++k) {
        if (!f[k])
            continue;
        const int s = ms.KolejnoscStron[k];
        const mainwindow::Etap &e = ms.TabEtapy[s];
        QVector<QSqlRecord> lista;
        if (!wiersze(e.wybor.sql(), e.wybor.wartosci(), &lista, &o.blad))
            return o;
        naglowekSekcji(u, podpis, e.naglowek, e.dataWydruku, y);
        sumyEtapu(u, lista, y);
        if (!lista.isEmpty()) {
            y += 1000;
            // The person numbers follow the rows drawn, so none is missing or doubled.
            int osoby = 0;
            for (const QSqlRecord &w : lista) {
                const bool osoba = tekst(w, "Co") == QLatin1String("O");
                y = wierszTrasy(u, w, s, k, y, osoba ? ++osoby : 0);
            }
        }
        y -= 50;
        u.gruboscLinii(5);
        u.linia(0, y, 10000, y, QColor(255, 0, 0));
        y += 500;
    }
    if (z == 1) {
        const printing::WyborObslugi wybor{d.dataWyjazdu, d.dataPowrotu, d.idWyjazd};
        QVector<QSqlRecord> lista;
        if (!wiersze(wybor.sql(), {d.dataWyjazdu, d.idWyjazd, d.dataPowrotu, d.idPowrot}, &lista,
                     &o.blad))
            return o;
        naglowekSekcji(u, podpis, QString(),
                       mainwindow::ustawienie(QStringLiteral("NgZ")).toString(), y);
        u.rozmiar(10);
        y = sekcjaObslugi(u, lista, y);
    }
    o.wysokosc = y;
    return o;
}

QImage narysujObrazTrasy(const ObrazTrasy &obraz)
{
    const int wysokosc = qRound(obraz.wysokosc / 15.0);
    if (wysokosc < 1 || wysokosc > kNajwiekszaWysokoscGif)
        return QImage();
    QImage img(kSzerokoscObrazu, wysokosc, QImage::Format_RGB32);
    if (img.isNull())
        return img;
    img.setDotsPerMeterX(kDpm);
    img.setDotsPerMeterY(kDpm);
    img.fill(Qt::white);

    // The texts are placed at zoom 1, whatever a preview left behind.
    double &skala = core::state().SkalaWydruku;
    const double poprzednia = skala;
    skala = 1.0;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    core::CelPaintera cel(&p);
    cel.ustawSkale(-500, -500);
    for (const Rysunek &r : obraz.rysunki) {
        switch (r.rodzaj) {
        case Rysunek::Rodzaj::Tekst:
            cel.ustawCzcionke(kCzcionka, r.punkty, r.pogrubiony);
            core::DrukujTekst(int(r.punkt.x()), int(r.punkt.y()), r.tekst, r.wyrownanie, cel,
                              r.bialo);
            break;
        case Rysunek::Rodzaj::Obraz:
            cel.obraz(printing::obrazekDruku(r.obraz),
                      QRectF(r.punkt, QSizeF(r.drugi.x(), r.drugi.y())));
            break;
        case Rysunek::Rodzaj::Linia:
            cel.ustawGruboscLinii(r.szerokosc * 15.0);
            cel.linia(r.punkt, r.drugi, r.kolor);
            break;
        }
    }
    p.end();
    skala = poprzednia;
    return img;
}

} // namespace publishing
