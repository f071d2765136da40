#pragma once

#include "printing/Obrazki.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

// The route picture of one vehicle: its passenger list of the date drawn as one long picture,
// 11000 twips (733 pixels) wide, for its web page. The layout is worked out first as a list of
// drawing calls and the final height; the picture is then drawn once at that height and written
// as GIF.
namespace publishing
{

struct MiaraObrazu;

// One drawing call, in twips, with the origin 500 twips right of and below the picture's corner.
struct Rysunek {
    enum class Rodzaj { Tekst, Obraz, Linia };
    Rodzaj rodzaj = Rodzaj::Tekst;
    QPointF punkt; // text: (x, y) as DrukujTekst takes them; picture: top-left; line: start
    QPointF drugi; // picture: width and height; line: end
    QString tekst;
    int wyrownanie = 0;      // 0 left edge at x, 1 centred on x, 2 right edge at x
    bool bialo = false;      // a white box under the text
    double punkty = 10;      // "Arial CE" of this size...
    bool pogrubiony = false; // ...and weight
    printing::Obrazek obraz = printing::Obrazek::Image10;
    int szerokosc = 1; // line width in pixels
    QColor kolor = Qt::black;
};

// What the picture of a vehicle is made of, as the stop-order tab holds it. The stage lists come
// from the stage table (their selections and stop counts, left by the stop lists' fill) and the
// page order; the rows themselves are read from the main database.
struct DaneObrazu {
    QString podpis;         // the vehicle's caption (XPText9)
    QString dataWyjazdu;    // the departure date of the planning lists (XPText2)
    QString dataKolejnosci; // the date of the stop-order tab (XPText7), shown by stages 1 and 2
    QString dataPowrotu;    // the vehicle's return date (column 20 of its row)
    int idWyjazd = 0;       // IDAutaWyjazd
    int idPowrot = 0;       // IDAutaPowrot
    bool stronyZ = true;    // "Dodaj stronę z kolejnością obsługi paczek" ticked
};

struct ObrazTrasy {
    QVector<Rysunek> rysunki;
    int wysokosc = 0; // twips, the picture's whole height
    QString blad;     // why a read failed; empty when the picture is whole
    bool ok() const { return blad.isEmpty(); }
};

// The largest height a GIF can hold, in pixels.
inline constexpr int kNajwiekszaWysokoscGif = 65535;
// The gap at the end of a column of the rows, before the next one begins (twips).
inline constexpr double kOdstepKolumn = 60;
// The picture's width in pixels (11000 twips at 15 twips a pixel).
inline constexpr int kSzerokoscObrazu = 733;

// The layout of the picture. Also sets the heading dates of the stage table (column 6).
ObrazTrasy ulozObrazTrasy(const DaneObrazu &d);

// The picture drawn at its full height, white with black drawing; a null image when its height
// does not fit a GIF.
QImage narysujObrazTrasy(const ObrazTrasy &obraz);

// Builds the layout by appending drawing calls at a current font and line width, measuring
// texts the way the picture draws them.
class UkladObrazu
{
public:
    explicit UkladObrazu(QVector<Rysunek> &rysunki) : m_rysunki(rysunki) {}

    void czcionka(double punkty, bool pogrubiony)
    {
        m_punkty = punkty;
        m_pogrubiony = pogrubiony;
    }
    void rozmiar(double punkty) { m_punkty = punkty; }
    void pogrub(bool b) { m_pogrubiony = b; }
    void gruboscLinii(int piksele) { m_linia = piksele; }

    void tekst(int x, int y, const QString &t, int wyrownanie = 0, bool bialo = false);
    // A text kept to the column from x, `szerokosc` wide, by the printed lists' rule
    // (printing::ulozWKolumnie): whole when it fits, else smaller, else wrapped, each line a
    // text of its own at the text's size, the first with its top at y (wyrownanie 0: lines
    // start at x; 2: they end at x + szerokosc). Returns the y under its last line; *koniec:
    // where the last line ends, and its top.
    double wKolumnie(double x, double y, double szerokosc, const QString &t, int wyrownanie = 0,
                     bool bialo = false, QPointF *koniec = nullptr);
    // The texts of a column one under the other, a line apart or lower when the one above took
    // more lines (printing::ulozKolumne); an empty text keeps its line. Returns the y under the
    // last.
    double kolumna(double x, double y, double szerokosc, const QStringList &teksty,
                   bool bialo = false);
    // The height of one line of the picture's rows at the current size.
    double wysokoscLinii() const { return m_punkty * 25; }
    void obraz(printing::Obrazek o, double x, double y, double w, double h);
    void linia(double x1, double y1, double x2, double y2, const QColor &kolor = Qt::black);
    // The text's width in twips in the current font.
    double szerokosc(const QString &t) const;

private:
    QVector<Rysunek> &m_rysunki;
    mutable std::shared_ptr<MiaraObrazu> m_miara;
    double m_punkty = 10;
    bool m_pogrubiony = false;
    int m_linia = 1;
};

// The font of the picture at a size and weight.
QFont czcionkaObrazu(double punkty, bool pogrubiony);
// A text's width in twips as the picture draws it in that font.
double szerokoscTekstu(const QString &t, double punkty, bool pogrubiony);

// One booking of a stage section as a block at y, 1650 twips high as designed, higher where its
// texts wrap in their columns: the row of the section's selection, the section's stage and its
// position in the page order (1 to 4), and the row's person number (0 for a parcel booking).
// Returns y of the next block.
int wierszTrasy(UkladObrazu &u, const QSqlRecord &w, int etap, int pozycja, int y, int numerOsoby);

} // namespace publishing
