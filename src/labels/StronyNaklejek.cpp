#include "labels/StronyNaklejek.h"

#include "core/CoreState.h"
#include "core/DrukujTekst.h"
#include "core/Komunikat.h"
#include "mainwindow/MainState.h"
#include "mainwindow/OknoGlowne.h"
#include "printing/DokumentDrukarki.h"
#include "printing/Drukarki.h"
#include "printing/Kolumny.h"
#include "routes/KolejnoscTab.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace labels
{

namespace
{

const QString kCzcionka = QStringLiteral("Arial CE");

// Parcel sheet: cells of 7250 x 5000 twips, two by two, 1000 twips inside the surface.
constexpr int kSzerPaczki = 7250;
constexpr int kWysPaczki = 5000;
constexpr int kMarginesPaczek = 1000;
// Luggage sheet: cells of 3969 x 2405 twips, three by seven, from the surface's origin.
constexpr int kSzerBagazu = 3969;
constexpr int kWysBagazu = 2405;
// From one line's top to the next one's on a luggage label at its size.
constexpr int kOdstepBagazu = 200;

// Halves to the even neighbour (the rounding of the page positions and of the grid's pen).
int zaokraglij(double v) { return int(std::nearbyint(v)); }

// Dotted grey lines of the cutting grid, from and to page positions in twips already at the
// zoom, `przesuniecie` twips right of and below the surface's corner.
void siatka(QPainter *p, double z, double przesuniecie, const QVector<QLineF> &linie)
{
    if (!p || !p->device())
        return;
    const double dpiX = p->device()->logicalDpiX() / 1440.0;
    const double dpiY = p->device()->logicalDpiY() / 1440.0;
    QPen pen(QColor(128, 128, 128), gruboscSiatki(z), Qt::DotLine, Qt::FlatCap);
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(pen);
    for (const QLineF &l : linie)
        p->drawLine(QPointF((l.x1() + przesuniecie) * dpiX, (l.y1() + przesuniecie) * dpiY),
                    QPointF((l.x2() + przesuniecie) * dpiX, (l.y2() + przesuniecie) * dpiY));
    p->restore();
}

// The least room between the text that begins a parcel label's line and the vehicle or the
// direction word that ends it (twips at zoom 1).
constexpr int kOdstepNaklejki = 100;
// From one line's top to the next one's on a parcel label, and how many lines the recipient's
// may move up into the room under the company's name (whose line ends at about 2320 twips).
constexpr int kKrokPaczki = 300;
constexpr int kWyzejOdbiorcy = 3;

// The texts of one label written on the page, or only measured and bounded as they would be
// (rysuj false), each under the name of the part of the label it belongs to; what of each part
// is cut short or left out is kept.
class ZapisNaklejki : public core::CelWydruku
{
public:
    ZapisNaklejki(core::CelPaintera &cel, bool rysuj) : m_cel(cel), m_rysuj(rysuj) {}

    // The least part of its size a text too wide for its place is made before it is cut.
    void ustawPodloge(double czesc) { m_podloga = czesc; }
    double najmniejszeZmniejszenie() const override { return m_podloga; }
    // The smallest text written, in points on the paper; infinity when none.
    double najmniejszy() const { return m_najmniejszy; }

    // A text set into lines as long as `szer` (twips at the zoom, in the font set on the page):
    // whole; made smaller, not below the floor; else wrapped at that size.
    printing::TekstWKolumnie uloz(const QString &tekst, double szer) const
    {
        return printing::ulozWKolumnie(
            tekst, szer, [this](const QString &t) { return m_cel.TextWidth(t); }, m_podloga);
    }
    // The lines of such a text, the first at (x, y), each `odstep` under the one before, no more
    // than `ile` of them: where it takes more, the last one holds the rest and is cut.
    void piszLinie(const QString &czesc, double x, double y, double odstep,
                   const printing::TekstWKolumnie &t, int ile)
    {
        QStringList linie = t.linie.mid(0, std::max(1, ile));
        if (t.linie.size() > linie.size())
            linie.last() = QStringList(t.linie.mid(linie.size() - 1)).join(QLatin1Char(' '));
        for (const QString &l : std::as_const(linie)) {
            ustawZmniejszenie(t.czesc);
            pisz(czesc, x, y, l);
            ustawZmniejszenie(1);
            y += odstep;
        }
    }

    void pisz(const QString &czesc, double x, double y, const QString &tekst, int align = 0,
              bool bialo = false)
    {
        m_czesc = czesc;
        m_wydrukowany.clear();
        core::DrukujTekst(int(std::lround(x)), int(std::lround(y)), tekst, align, *this, bialo);
        // What is printed of a text is its beginning: cut inside its first word, it says
        // nothing a reader could go by.
        const QString pierwsze = tekst.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (!m_wydrukowany.trimmed().startsWith(pierwsze) && !m_bezSlowa.contains(czesc))
            m_bezSlowa << czesc;
    }
    // The label as it came out: its place, whether anything of it is missing, and what.
    bool caly() const { return m_bez.isEmpty() && m_skrocone.isEmpty(); }
    bool bez(const QString &czesc) const { return m_bez.contains(czesc); }
    bool skrocony(const QString &czesc) const { return m_skrocone.contains(czesc); }
    // Some text of the part is left out or keeps less than its first word.
    bool bezSlowa(const QString &czesc) const { return m_bezSlowa.contains(czesc); }
    NiepelnaNaklejka niepelna(int miejsce) const
    {
        NiepelnaNaklejka n{miejsce, false, m_bez, {}};
        for (const QString &c : m_skrocone)
            if (!m_bez.contains(c))
                n.skrocone << c;
        return n;
    }

    double TextWidth(const QString &t) override { return m_cel.TextWidth(t); }
    double TextHeight(const QString &t) override { return m_cel.TextHeight(t); }
    QPointF pozycja() const override { return m_rysuj ? m_cel.pozycja() : m_pozycja; }
    void ustawPozycje(QPointF twips) override
    {
        m_pozycja = twips;
        if (m_rysuj)
            m_cel.ustawPozycje(twips);
    }
    void wypelnij(const QRectF &twips, const QColor &color) override
    {
        if (m_rysuj)
            m_cel.wypelnij(twips, color);
    }
    void Print(const QString &text) override
    {
        m_wydrukowany = text;
        if (!text.trimmed().isEmpty())
            m_najmniejszy =
                std::min(m_najmniejszy, m_cel.rozmiarCzcionki() / core::state().SkalaWydruku *
                                            m_cel.zmniejszenie() * printing::skalaPapieru(m_cel));
        if (m_rysuj)
            m_cel.Print(text);
    }
    std::optional<QRectF> granica() const override { return m_cel.granica(); }
    void ustawZmniejszenie(double czesc) override { m_cel.ustawZmniejszenie(czesc); }
    void tekstNiecaly() override
    {
        if (!m_skrocone.contains(m_czesc))
            m_skrocone << m_czesc;
        m_cel.tekstNiecaly();
    }
    void tekstPominiety() override
    {
        if (!m_bez.contains(m_czesc))
            m_bez << m_czesc;
    }

private:
    core::CelPaintera &m_cel;
    bool m_rysuj;
    QString m_czesc;
    QPointF m_pozycja;
    QStringList m_bez;
    QStringList m_skrocone;
    QString m_wydrukowany;
    QStringList m_bezSlowa;
    double m_podloga = core::kNajmniejszeZmniejszenie;
    double m_najmniejszy = std::numeric_limits<double>::infinity();
};

// The floor of a label's texts that stand at `punkty` points on the paper: the usual least part
// of their size, or less smaller (down to none) where that would take them below the readable
// size.
double podlogaNaklejki(double punkty)
{
    return punkty > 0 ? std::clamp(printing::kCzytelnyRozmiar / punkty,
                                   core::kNajmniejszeZmniejszenie, 1.0)
                      : 1.0;
}

// The parts of the labels, as the warning names them.
const QString kKierunek = QStringLiteral("kierunek");
const QString kFirma = QStringLiteral("nazwa firmy");
const QString kAdresDocelowy = QStringLiteral("adres docelowy");

void stronaPaczek(core::CelPaintera &cel, const TrescNaklejek &t, int strona, bool zSiatka,
                  QList<NiepelnaNaklejka> *niepelne, double *najmniejszy)
{
    const double z = core::state().SkalaWydruku;
    cel.ustawSkale(-kMarginesPaczek * z, -kMarginesPaczek * z);
    cel.ustawCzcionke(kCzcionka, 14 * z, false);
    cel.dopasujDoObszaru(QRectF(0, 0, 2 * kSzerPaczki * z, 2 * kWysPaczki * z));
    if (zSiatka) {
        QVector<QLineF> linie;
        for (int k = 0; k <= 2; ++k) {
            linie << QLineF(0, k * kWysPaczki * z, 2 * kSzerPaczki * z, k * kWysPaczki * z);
            linie << QLineF(k * kSzerPaczki * z, 0, k * kSzerPaczki * z, 2 * kWysPaczki * z);
        }
        siatka(cel.painter(), z, kMarginesPaczek * z, linie);
    }
    const double W = t.logo.width() * 15.0;
    const double H = t.logo.height() * 15.0;
    for (int i = 0; i < 4; ++i) {
        const qsizetype n = qsizetype(strona - 1) * 4 + i;
        if (n < 0 || n >= t.tab.size())
            break;
        const QStringList &e = t.tab.at(n);
        const int cx = (i % 2) * kSzerPaczki;
        const int cy = (i / 2) * kWysPaczki;
        if (!t.logo.isNull())
            cel.obraz(t.logo, QRectF(((kSzerPaczki - W) / 2 + cx) * z,
                                     ((kWysPaczki - H) / 2 + cy) * z, W * z, H * z));
        // Every text inside its cell, 100 twips from its sides; the lines beside the vehicle
        // and the direction word end before them.
        const QRectF komorka((cx + 100) * z, cy * z, (kSzerPaczki - 200) * z, kWysPaczki * z);
        const auto doKonca = [&](double koniec) {
            return QRectF(komorka.topLeft(), QPointF(koniec, komorka.bottom()));
        };
        ZapisNaklejki zapis(cel, true);
        zapis.ustawPodloge(podlogaNaklejki(14 * printing::skalaPapieru(cel)));
        const auto pisz = [&](const QString &czesc, int x, int y, const QString &tekst,
                              int align = 0, bool bialo = false) {
            zapis.pisz(czesc, x + cx, y + cy, tekst, align, bialo);
        };
        const QString nadawca = QStringLiteral("adres nadawcy");
        const QString odbiorca = QStringLiteral("adres odbiorcy");
        const double pojazd = std::min(cel.TextWidth(t.pojazd), komorka.width());
        const double kierunek = std::min(cel.TextWidth(e.value(0)), komorka.width());
        cel.ustawGranice(doKonca(komorka.right() - pojazd - kOdstepNaklejki * z));
        pisz(QStringLiteral("nadawca"), 100, 100, e.value(1));
        cel.ustawGranice(komorka);
        pisz(QStringLiteral("telefony nadawcy"), 100, 400, e.value(2));
        pisz(nadawca, 100, 700, e.value(3));
        pisz(nadawca, 100, 1000, e.value(4));
        pisz(nadawca, 100, 1300, e.value(5));
        pisz(QStringLiteral("pojazd"), 7150, 100, t.pojazd, 2, true);
        pisz(kFirma, 3575, 2000, t.firma, 1);
        // The recipient's town and street are wrapped within the cell rather than cut: the
        // recipient's lines move up by as many lines as they take more, into the room under
        // the company's name; the street keeps the lines it needs first, then the town.
        const double doKierunku = komorka.width() - kierunek - kOdstepNaklejki * z;
        const printing::TekstWKolumnie miasto = zapis.uloz(e.value(9), komorka.width());
        const printing::TekstWKolumnie ulica = zapis.uloz(e.value(10), doKierunku);
        const int wiecej =
            std::min(kWyzejOdbiorcy, int(miasto.linie.size() + ulica.linie.size()) - 2);
        const int ulicy = std::min(int(ulica.linie.size()), 1 + wiecej);
        const int gora = 3400 - kKrokPaczki * wiecej;
        pisz(QStringLiteral("odbiorca"), 100, gora, e.value(6));
        pisz(QStringLiteral("telefon odbiorcy"), 100, gora + kKrokPaczki, e.value(7));
        pisz(odbiorca, 100, gora + 2 * kKrokPaczki, e.value(8));
        zapis.piszLinie(odbiorca, 100 + cx, gora + 3 * kKrokPaczki + cy, kKrokPaczki, miasto,
                        2 + wiecej - ulicy);
        cel.ustawGranice(doKonca(komorka.right() - kierunek - kOdstepNaklejki * z));
        zapis.piszLinie(odbiorca, 100 + cx, 4600 - kKrokPaczki * (ulicy - 1) + cy, kKrokPaczki,
                        ulica, ulicy);
        cel.ustawGranice(komorka);
        pisz(kKierunek, 7150, 4600, e.value(0), 2, true);
        cel.bezGranicy();
        if (niepelne && !zapis.caly())
            niepelne->append(zapis.niepelna(i + 1));
        if (najmniejszy)
            *najmniejszy = std::min(*najmniejszy, zapis.najmniejszy());
    }
}

QPointF komorkaBagazu(int j)
{
    return QPointF(kSzerBagazu * (j % 3), kWysBagazu * (j / 3));
}

// How many lines a luggage label's destination's town and street may take beyond one each.
constexpr int kNajwiecejDodatkowych = 4;

// Where the texts of a luggage label laid out by `u` may stand, and its destination's town and
// street set into their lines; the font set to the label's size, `zapis` given the floor of its
// texts.
struct MiejscaBagazu {
    // Every text inside the part of its cell the printer reaches, 50 twips (scaled) from its
    // sides (twips at the zoom); the first and the last line end before the plate and the
    // direction word.
    QRectF komorka;
    double tablica = 0;
    double kierunek = 0;
    double przerwa = 0;
    printing::TekstWKolumnie miasto;
    printing::TekstWKolumnie ulica;
    int dodatkowe() const { return int(miasto.linie.size() + ulica.linie.size()) - 2; }
};

MiejscaBagazu miejscaBagazu(core::CelPaintera &cel, ZapisNaklejki &zapis, const UkladBagazu &u,
                            const QStringList &e)
{
    const double z = core::state().SkalaWydruku;
    cel.ustawRozmiarCzcionki(10 * z * u.skala);
    zapis.ustawPodloge(podlogaNaklejki(10 * u.skala * printing::skalaPapieru(cel)));
    MiejscaBagazu m;
    // A label scaled to the least size may still be wider than that part: its texts keep to
    // the part all the same, never past the printer's edge.
    m.komorka =
        QRectF(QPointF(u.lewa * z, u.zasieg.top() * z), QPointF(u.prawa * z, u.zasieg.bottom() * z))
            .intersected(QRectF(u.zasieg.topLeft() * z, u.zasieg.size() * z));
    cel.ustawPogrubienie(true);
    m.tablica = std::min(cel.TextWidth(e.value(0)), m.komorka.width());
    m.kierunek = std::min(cel.TextWidth(e.value(9)), m.komorka.width());
    cel.ustawPogrubienie(false);
    m.przerwa = 100 * u.skala * z;
    m.miasto = zapis.uloz(e.value(7), m.komorka.width());
    m.ulica = zapis.uloz(e.value(8), m.komorka.width() - m.kierunek - m.przerwa);
    return m;
}

// The texts of one luggage label laid out by `u`, written through `zapis`.
void naklejkaBagazu(core::CelPaintera &cel, ZapisNaklejki &zapis, const UkladBagazu &u,
                    const QStringList &e, const QString &firma)
{
    const MiejscaBagazu m = miejscaBagazu(cel, zapis, u, e);
    const auto doKonca = [&](double koniec) {
        return QRectF(m.komorka.topLeft(), QPointF(koniec, m.komorka.bottom()));
    };
    const QString gora[] = {QStringLiteral("pasażer"), QStringLiteral("telefony"),
                            QStringLiteral("adres startowy")};
    for (int k = 0; k < 5; ++k) {
        cel.ustawGranice(k == 0 ? doKonca(m.komorka.right() - m.tablica - m.przerwa) : m.komorka);
        zapis.pisz(gora[std::min(k, 2)], u.lewa, u.gora + u.odstep * k, e.value(1 + k));
    }
    // The country, then the town and the street on the lines the layout gave them, the street
    // keeping the lines it needs first, the block ending on the direction word's line.
    cel.ustawGranice(m.komorka);
    const int linie = 2 + u.dodatkowe;
    const int ulicy = std::min(int(m.ulica.linie.size()), linie - 1);
    const int miasta = std::min(int(m.miasto.linie.size()), linie - ulicy);
    const double kraj = u.dol + u.odstep * (linie - ulicy - miasta);
    zapis.pisz(kAdresDocelowy, u.lewa, kraj, e.value(6));
    zapis.piszLinie(kAdresDocelowy, u.lewa, kraj + u.odstep, u.odstep, m.miasto, linie - ulicy);
    cel.ustawGranice(doKonca(m.komorka.right() - m.kierunek - m.przerwa));
    zapis.piszLinie(kAdresDocelowy, u.lewa, u.dol + u.odstep * (linie - ulicy + 1), u.odstep,
                    m.ulica, ulicy);
    cel.ustawGranice(m.komorka);
    cel.ustawPogrubienie(true);
    zapis.pisz(kFirma, u.srodek, u.nazwa, firma, 1);
    zapis.pisz(QStringLiteral("numer rejestracyjny"), u.prawa, u.gora, e.value(0), 2, true);
    zapis.pisz(kKierunek, u.prawa, u.dol + u.odstep * linie, e.value(9), 2, true);
    cel.ustawPogrubienie(false);
    cel.bezGranicy();
}

void stronaBagazu(core::CelPaintera &cel, const TrescNaklejek &t, int strona, bool zSiatka,
                  QList<NiepelnaNaklejka> *niepelne, double *najmniejszy)
{
    const double z = core::state().SkalaWydruku;
    cel.ustawSkale(0, 0);
    cel.ustawCzcionke(kCzcionka, 10 * z, false);
    if (zSiatka && cel.painter() && cel.painter()->device()) {
        // Across the whole surface, in twips at the zoom.
        const QPaintDevice *d = cel.painter()->device();
        const double szer = d->width() * 1440.0 / d->logicalDpiX();
        const double wys = d->height() * 1440.0 / d->logicalDpiY();
        QVector<QLineF> linie;
        for (int k = 1; k <= 6; ++k)
            linie << QLineF(0, kWysBagazu * k * z, szer, kWysBagazu * k * z);
        for (int k = 1; k <= 2; ++k)
            linie << QLineF(kSzerBagazu * k * z, 0, kSzerBagazu * k * z, wys);
        siatka(cel.painter(), z, 0, linie);
    }
    // On a printer, or a picture of its page, the texts keep inside its printable area; a
    // picture drawn without one shows the whole sheet.
    const QRectF obszar = cel.zasiegDrukarki();
    const double wysokosc = cel.TextHeight(QStringLiteral("Ag")) / z;
    for (int i = 1; i <= 21; ++i) {
        const qsizetype n = qsizetype(strona - 1) * 21 + i;
        if (n < 1 || n > t.tab.size())
            break;
        const QStringList &e = t.tab.at(n - 1);
        UkladBagazu u = ukladBagazu(komorkaBagazu(i - 1), obszar, wysokosc);
        // The destination's town and street wrapped: the label laid out again with room for
        // the lines they take, until it has room for them all (at a smaller size they may take
        // more, being made less smaller).
        for (int k = 0; k < 8 && !u.zasieg.isEmpty(); ++k) {
            ZapisNaklejki miara(cel, false);
            int potrzeba =
                std::min(kNajwiecejDodatkowych, miejscaBagazu(cel, miara, u, e).dodatkowe());
            UkladBagazu v = u;
            // No more lines than the part the printer reaches has room for: the destination
            // then keeps its first line and loses its end, rather than being lost.
            while (potrzeba > u.dodatkowe &&
                   (v = ukladBagazu(komorkaBagazu(i - 1), obszar, wysokosc, potrzeba)).dol <
                       v.zasieg.top())
                --potrzeba;
            if (potrzeba <= u.dodatkowe)
                break;
            u = v;
        }
        // Laid out first without drawing: a label that would lose its destination, a line of
        // it but for its first word, or its direction word is no use on a bag, and is left out
        // whole.
        ZapisNaklejki proba(cel, false);
        if (!u.zasieg.isEmpty())
            naklejkaBagazu(cel, proba, u, e, t.firma);
        if (u.zasieg.isEmpty() || proba.bezSlowa(kAdresDocelowy) || proba.bez(kKierunek) ||
            proba.skrocony(kKierunek)) {
            if (niepelne)
                niepelne->append({i, true, {}, {}});
            continue;
        }
        ZapisNaklejki zapis(cel, true);
        naklejkaBagazu(cel, zapis, u, e, t.firma);
        if (niepelne && !zapis.caly())
            niepelne->append(zapis.niepelna(i));
        if (najmniejszy)
            *najmniejszy = std::min(*najmniejszy, zapis.najmniejszy());
    }
}

struct Klepsydra {
    Klepsydra() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~Klepsydra() { QGuiApplication::restoreOverrideCursor(); }
};

bool bladDruku(const QString &drukarka, const QString &opis)
{
    core::Komunikat(QStringLiteral("Błąd podczas drukowania naklejek na drukarce ") + drukarka +
                        QStringLiteral(".\r\rOpis błędu: ") + opis,
                    2, 16);
    return false;
}

} // namespace

OpisRodzaju opisRodzaju(Rodzaj r)
{
    if (r == Rodzaj::Bagaz)
        return {21, 2, QPageLayout::Portrait, QStringLiteral("Naklejki na bagaże"),
                printing::DokumentDrukarki::Poczatek::RogKartki};
    return {4, 3, QPageLayout::Landscape, QStringLiteral("Naklejki na paczki"),
            printing::DokumentDrukarki::Poczatek::ObszarWydruku};
}

int iloscStron(int ileNaklejek, int naStronie)
{
    if (ileNaklejek <= 0 || naStronie <= 0)
        return 0;
    return ileNaklejek / naStronie + (ileNaklejek % naStronie != 0 ? 1 : 0);
}

int gruboscSiatki(double skala) { return qMax(1, zaokraglij(skala)); }

UkladBagazu ukladBagazu(QPointF komorka, const QRectF &obszar, double wysokosc, int dodatkowe)
{
    const QRectF cala(komorka, QSizeF(kSzerBagazu, kWysBagazu));
    // The part of the cell the printer reaches.
    QRectF k = cala;
    if (!obszar.isEmpty())
        k = k.intersected(obszar);
    const double y0 = komorka.y();
    // Where the destination's first line stands on a whole label at its size.
    const double dolCaly = y0 + 1700 - kOdstepBagazu * dodatkowe;
    UkladBagazu u;
    u.zasieg = k;
    u.dodatkowe = dodatkowe;
    u.lewa = int(std::ceil(k.left() + 50));
    u.prawa = int(std::floor(k.right() - 50));
    u.srodek = zaokraglij(k.left() + (k.width() - 50) / 2.0);
    u.gora = int(std::ceil(k.top() + 50));
    // The lower lines move up by what the margin takes of the cell's foot.
    u.dol = int(std::floor(dolCaly - (y0 + kWysBagazu - k.bottom())));
    const int koniecGory = int(std::ceil(u.gora + 800 + wysokosc));
    const int poczatekDolu = int(std::floor(u.dol - wysokosc));
    u.nazwa = std::min(std::max(int(y0) + 1350, koniecGory), poczatekDolu);
    if (k.isValid() && koniecGory <= poczatekDolu)
        return u;
    // Too little of the cell for the lines at their size: the label, taller by what its lines
    // lack at their size on a whole cell (its foot where the cell's is), scaled into what the
    // printer reaches.
    const double brak = std::max(0.0, (50 + 800 + wysokosc) - (dolCaly - y0 - wysokosc));
    const double gora = y0 - brak;
    core::Dopasowanie d = core::dopasowanie(
        QRectF(komorka.x(), gora, kSzerBagazu, kWysBagazu + brak), k, kNajmniejszaSkalaBagazu);
    // Too low a part even for the least size: the label's foot at the part's foot.
    if (d.skala * (kWysBagazu + brak) > k.height())
        d.przesuniecie.setY(k.bottom() - d.skala * (y0 + kWysBagazu));
    const auto x = [&](double v) { return d.naObszar(QPointF(komorka.x() + v, 0)).x(); };
    const auto y = [&](double v) { return d.naObszar(QPointF(0, v)).y(); };
    u.skala = d.skala;
    u.odstep = kOdstepBagazu * d.skala;
    u.lewa = int(std::ceil(x(50)));
    u.prawa = int(std::floor(x(3919)));
    u.srodek = zaokraglij(x(1960));
    u.gora = int(std::ceil(y(gora + 50)));
    u.nazwa =
        zaokraglij(y(std::min(std::max(y0 + 1350, gora + 850 + wysokosc), dolCaly - wysokosc)));
    u.dol = zaokraglij(y(dolCaly));
    return u;
}

void rysujStrone(core::CelPaintera &cel, const TrescNaklejek &t, int strona, bool siatka,
                 QList<NiepelnaNaklejka> *niepelne, double *najmniejszy)
{
    if (t.rodzaj == Rodzaj::Bagaz)
        stronaBagazu(cel, t, strona, siatka, niepelne, najmniejszy);
    else
        stronaPaczek(cel, t, strona, siatka, niepelne, najmniejszy);
}

TrescNaklejek trescOkna(Rodzaj r, const mainwindow::OknoGlowne *okno)
{
    TrescNaklejek t;
    t.rodzaj = r;
    t.tab = r == Rodzaj::Bagaz ? zbudujNaklejkiBagazu() : zbudujNaklejkiPaczek();
    t.firma = core::state().DaneFirmy.NazwaFirmy;
    if (okno) {
        t.pojazd = routes::T3(*okno)->XPText9->text();
        t.logo = okno->Image5->pixmap().toImage();
    }
    return t;
}

QList<QList<NiepelnaNaklejka>> niepelneNaklejki(const TrescNaklejek &t, const QString &drukarka,
                                                int od, int doStrony, double *najmniejszy)
{
    QList<QList<NiepelnaNaklejka>> out;
    const OpisRodzaju o = opisRodzaju(t.rodzaj);
    doStrony = std::min(doStrony, iloscStron(int(t.tab.size()), o.naStronie));
    if (od > doStrony)
        return out;
    int s = od;
    printing::probaWydruku(drukarka, o.tytul, o.orientacja, o.poczatek,
                           [&](core::CelPaintera &cel) {
                               QList<NiepelnaNaklejka> niepelne;
                               rysujStrone(cel, t, s, false, &niepelne, najmniejszy);
                               out.append(niepelne);
                               return ++s <= doStrony;
                           });
    return out;
}

QString ostrzezenieONiepelnych(const TrescNaklejek &t, const QString &drukarka, int od,
                               const QList<QList<NiepelnaNaklejka>> &niepelne, double najmniejszy)
{
    // A hundredth of a point: what rounding leaves of a text made exactly the readable size.
    const QString malyPapier =
        najmniejszy < printing::kCzytelnyRozmiar - 0.01
            ? printing::komunikatMalegoPapieru(opisRodzaju(t.rodzaj).tytul.toLower(), drukarka)
            : QString();
    const int kolumn = t.rodzaj == Rodzaj::Bagaz ? 3 : 2;
    const bool strony = niepelne.size() > 1;
    QStringList pominiete;
    // The labels printed in part, by what they lack, in the order of the sheet.
    QStringList braki;
    QList<QStringList> miejscaBrakow;
    for (qsizetype s = 0; s < niepelne.size(); ++s) {
        for (const NiepelnaNaklejka &n : niepelne.at(s)) {
            QString miejsce = QStringLiteral("%1/%2")
                                  .arg((n.miejsce - 1) / kolumn + 1)
                                  .arg((n.miejsce - 1) % kolumn + 1);
            if (strony)
                miejsce = QStringLiteral("%1/").arg(od + s) + miejsce;
            if (n.pominieta) {
                pominiete << miejsce;
                continue;
            }
            QStringList opis;
            if (!n.bez.isEmpty())
                opis << QStringLiteral("brak: ") + n.bez.join(QStringLiteral(", "));
            if (!n.skrocone.isEmpty())
                opis << QStringLiteral("skrócone: ") + n.skrocone.join(QStringLiteral(", "));
            const QString brak = opis.join(QStringLiteral("; "));
            qsizetype k = braki.indexOf(brak);
            if (k < 0) {
                k = braki.size();
                braki << brak;
                miejscaBrakow << QStringList();
            }
            miejscaBrakow[k] << miejsce;
        }
    }
    if (pominiete.isEmpty() && braki.isEmpty())
        return malyPapier;
    QString tekst =
        (malyPapier.isEmpty() ? QString() : malyPapier + QLatin1Char('\r')) +
        QStringLiteral("Na drukarce ") + drukarka +
        QStringLiteral(" nie zmieszczą się w całości ") + opisRodzaju(t.rodzaj).tytul.toLower() +
        QStringLiteral(" (miejsca arkusza: ") +
        (strony ? QStringLiteral("strona/wiersz/kolumna).") : QStringLiteral("wiersz/kolumna)."));
    if (!pominiete.isEmpty())
        tekst += QStringLiteral("\rPominięte w całości (nie zostaną wydrukowane) naklejki w "
                                "miejscach: ") +
                 pominiete.join(QStringLiteral(", ")) + QLatin1Char('.');
    for (qsizetype k = 0; k < braki.size(); ++k)
        tekst += QStringLiteral("\rNaklejki w miejscach ") +
                 miejscaBrakow.at(k).join(QStringLiteral(", ")) + QStringLiteral(" - ") +
                 braki.at(k) + QLatin1Char('.');
    return tekst;
}

void ostrzezONiepelnych(const TrescNaklejek &t, const QString &drukarka, int od, int doStrony)
{
    if (drukarka.isEmpty())
        return;
    double najmniejszy = std::numeric_limits<double>::infinity();
    const auto niepelne = niepelneNaklejki(t, drukarka, od, doStrony, &najmniejszy);
    const QString tekst = ostrzezenieONiepelnych(t, drukarka, od, niepelne, najmniejszy);
    if (!tekst.isEmpty())
        core::Komunikat(tekst, 2, 48);
}

bool drukujNaklejki(const TrescNaklejek &t)
{
    core::state().SkalaWydruku = 1.0;
    const OpisRodzaju o = opisRodzaju(t.rodzaj);
    const QString drukarka = printing::drukarkaTypu(o.typDrukarki);
    const int strony = iloscStron(int(t.tab.size()), o.naStronie);
    if (strony == 0)
        return true;
    if (drukarka.isEmpty()) {
        core::Komunikat(QStringLiteral("Nie znaleziono żadnej drukarki - Przerywam!"), 2, 16);
        return false;
    }
    ostrzezONiepelnych(t, drukarka, 1, strony);
    Klepsydra klepsydra;
    printing::DokumentDrukarki dokument(drukarka, o.tytul, o.orientacja, o.poczatek);
    QString blad;
    for (int p = 1; p <= strony; ++p) {
        mainwindow::mainState().Wydrukowano = true;
        QPainter *painter = dokument.nowaStrona(&blad);
        if (!painter) {
            dokument.zakoncz();
            return bladDruku(drukarka, blad);
        }
        core::CelPaintera cel(painter);
        rysujStrone(cel, t, p, false);
    }
    if (!dokument.zakoncz(&blad))
        return bladDruku(drukarka, blad);
    return true;
}

bool DrukujPaczka(const mainwindow::OknoGlowne *okno)
{
    return drukujNaklejki(trescOkna(Rodzaj::Paczki, okno));
}

bool DrukujBagaz(const mainwindow::OknoGlowne *okno)
{
    return drukujNaklejki(trescOkna(Rodzaj::Bagaz, okno));
}

} // namespace labels
