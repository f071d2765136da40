#include "printing/ListaPrzewozowa.h"

#include "core/CoreState.h"
#include "core/Database.h"
#include "core/DrukujTekst.h"
#include "core/Komunikat.h"
#include "core/Lookups.h"
#include "core/Utils.h"
#include "printing/DokumentDrukarki.h"
#include "printing/Drukarki.h"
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

#include <cmath>

namespace printing
{

using namespace druk;

namespace
{

const QString kCzcionka = QStringLiteral("Arial CE");
const QString kPauza =
    QStringLiteral("Strona wydrukowana.\r\rNaciśnij OK aby kontynuować drukowanie.");
// The icons of the service-order lines: at 300 twips a line a picture must stay under 300 twips
// high not to reach into its neighbours, and end before the counts at x 660.
constexpr double kIkonaObslugi = 240;
constexpr double kLewaIkonyObslugi = 360;

} // namespace

// Draws at the zoom: page positions and sizes are twips at zoom 1.
struct ListaPrzewozowa::Rysownik {
    core::CelPaintera &cel;
    double z;

    void pisz(int x, int y, const QString &t, int align = 0, bool bialo = false)
    {
        core::DrukujTekst(x, y, t, align, cel, bialo);
    }
    void obraz(Obrazek o, double x, double y, double w, double h)
    {
        cel.obraz(obrazekDruku(o), QRectF(x * z, y * z, w * z, h * z));
    }
    // A count with its picture beside it.
    void ile(Obrazek o, int x, int y, const QString &liczba)
    {
        const QRectF r = ikonaLiczby(x, y);
        obraz(o, r.x(), r.y(), r.width(), r.height());
        pisz(x, y, QStringLiteral("x") + liczba);
    }
    void linia(double x1, double y1, double x2, double y2)
    {
        cel.linia(QPointF(x1 * z, y1 * z), QPointF(x2 * z, y2 * z));
    }
    void rozmiar(double punkty) { cel.ustawRozmiarCzcionki(punkty * z); }
    void pogrub(bool b) { cel.ustawPogrubienie(b); }
    // The page's heading line in the frame's font: the label at the left, the title centred
    // (none when empty), the right text ending at x 10000.
    void naglowek(const QString &etykieta, const QString &tytul, const QString &prawy)
    {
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
    : m_parametry(parametry), m_plan(plan), m_styl(styl)
{
    const auto &tab = mainwindow::mainState().TabAuta;
    if (parametry.NrTa >= 1 && parametry.NrTa <= tab.size()) {
        m_idAuta = tab.at(parametry.NrTa - 1).id;
        m_dataPowrotu = tab.at(parametry.NrTa - 1).dataPowrotu;
    }
}

WynikStrony ListaPrzewozowa::rysuj(int Rec, core::CelPaintera &cel)
{
    if (m_plan.StronyRazem == 0)
        return WynikStrony::Narysowana;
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
        return stronaObslugi(r, s);
    case RodzajStrony::StronaEtapu:
        return stronaEtapu(r, s);
    case RodzajStrony::Brak:
        break;
    }
    r.pisz(0, 0, m_parametry.etykieta.toUpper());
    return WynikStrony::Narysowana;
}

WynikStrony ListaPrzewozowa::stronaEtapu(Rysownik &r, const Strona &s)
{
    const int k = s.Etap;
    const int g = s.NrGrupy;
    const bool wydruk = m_styl == Styl::Wydruk;
    const mainwindow::Etap &e = mainwindow::mainState().TabEtapy[k];

    r.naglowek(m_parametry.etykieta.toUpper(), e.naglowek, e.dataWydruku);
    r.rozmiar(10);

    QVector<QSqlRecord> lista;
    if (!wiersze(e.wybor.sql(), e.wybor.wartosci(), &lista, &m_blad))
        return WynikStrony::Blad;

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
    r.pogrub(false);
    r.linia(0, 810, 10000, 810);

    int y = 870;
    for (int n = 1; n <= 10 && s.Pomin + n - 1 < lista.size(); ++n) {
        const QSqlRecord &w = lista.at(s.Pomin + n - 1);
        const int nr = s.Pomin + n;
        const QSqlRecord kl = klient(pole(w, "IDP"));
        if (kl.isEmpty()) {
            r.pisz(5000, y + 210, QStringLiteral("Brak danych klienta w bazie !!!"), 1);
        } else {
            const bool osoba = tekst(w, "Co") == QLatin1String("O");
            const bool zbiorka = g == 1 || g == 3;
            auto potwierdzenieIGodzina = [&] {
                if (zbiorka && liczba(w, "Potwierdz") == 1)
                    r.obraz(Obrazek::Image21, -120, y + 570, 432, 432);
                if (zbiorka && !pole(w, "Godzina").isNull())
                    r.pisz(300, y + 630, tekst(w, "Godzina"));
            };
            if (osoba) {
                r.pogrub(true);
                const int numer = m_plan.numerOsoby(nr, k);
                r.pisz(0, y, numer > 0 ? QStringLiteral("%1.").arg(numer) : QString());
                r.pogrub(false);
                r.pisz(300, y,
                       wydruk ? tekst(kl, "Imie") + QLatin1Char(' ') + tekst(kl, "Nazwisko")
                              : trim({tekst(kl, "Imie"), tekst(kl, "Nazwisko")}));
                r.pisz(300, y + 210, tekst(kl, "Telefon1"));
                if (!pole(kl, "Telefon2").isNull())
                    r.pisz(300, y + 420, tekst(kl, "Telefon2"));
                potwierdzenieIGodzina();
                r.ile(Obrazek::Image10, 3600, y, tekst(w, "Ilosc"));
                if (liczba(w, "IloscDB") > 0)
                    r.ile(Obrazek::Image11, 3600, y + 210, tekst(w, "IloscDB"));
                if (liczba(w, "IloscZ") > 0)
                    r.ile(Obrazek::Image28, 3600, y + 420, tekst(w, "IloscZ"));
                // The printed list joins the lines without trimming, leaves out the town number
                // and paints the start column over white boxes too.
                for (int strona = 1; strona <= 2; ++strona) {
                    const QByteArray n = QByteArray::number(strona);
                    const auto c = [&](const char *nazwa) {
                        return tekst(w, (QByteArray(nazwa) + n).constData());
                    };
                    const auto tel = [&](const char *nazwa) {
                        return tekst(w, (n + QByteArray(nazwa)).constData());
                    };
                    const int x = strona == 1 ? 4000 : 7000;
                    const bool bialo = strona == 2 || wydruk;
                    r.pisz(x, y, core::GetKraj(liczba(w, (QByteArray("Kraj") + n).constData())), 0,
                           bialo);
                    if (wydruk) {
                        r.pisz(x, y + 210, c("Kod") + QLatin1Char(' ') + c("Miejscowosc"), 0,
                               bialo);
                        r.pisz(x, y + 420, c("Ulica") + QLatin1Char(' ') + c("Dom"), 0, bialo);
                        r.pisz(x, y + 630, tel("Telefon1") + QLatin1Char(' ') + tel("Telefon2"), 0,
                               bialo);
                    } else {
                        r.pisz(x, y + 210, trim({c("Kod"), c("Miejscowosc"), c("NrM")}), 0, bialo);
                        r.pisz(x, y + 420, trim({c("Ulica"), c("Dom")}), 0, bialo);
                        r.pisz(x, y + 630, trim({tel("Telefon1"), tel("Telefon2")}), 0, bialo);
                    }
                }
            } else {
                if (wydruk || liczba(w, "Ilosc") > 0)
                    r.ile(Obrazek::Image11, 300, y, tekst(w, "Ilosc"));
                if (liczba(w, "IloscDB") > 0)
                    r.ile(Obrazek::Image11, 300, y + 210, tekst(w, "IloscDB"));
                if (!pole(w, "NrZP").isNull())
                    r.obraz(Obrazek::Image25, 600, y + 60, 150, 570);
                potwierdzenieIGodzina();
                r.pisz(900, y,
                       trim({tekst(kl, "Imie"), tekst(kl, "Nazwisko"), tekst(kl, "Telefon1"),
                             tekst(kl, "Telefon2")}));
                r.pisz(900, y + 210,
                       core::GetKraj(liczba(w, "Kraj1")) + QLatin1Char(' ') +
                           trim({tekst(w, "Kod1"), tekst(w, "Miejscowosc1"), tekst(w, "NrM1")}));
                r.pisz(900, y + 420, trim({tekst(w, "Ulica1"), tekst(w, "Dom1")}));
                r.pisz(900, y + 630, trim({tekst(w, "1Telefon1"), tekst(w, "1Telefon2")}));
                if (!pole(w, "Nazwisko").isNull())
                    r.pisz(5400, y,
                           trim({tekst(w, "Nazwisko"), tekst(w, "Telefon"), tekst(w, "Telefon2")}),
                           0, true);
                r.pisz(5400, y + 210,
                       core::GetKraj(liczba(w, "Kraj2")) + QLatin1Char(' ') +
                           trim({tekst(w, "Kod2"), tekst(w, "Miejscowosc2"), tekst(w, "NrM2")}),
                       0, true);
                r.pisz(5400, y + 420, trim({tekst(w, "Ulica2"), tekst(w, "Dom2")}), 0, true);
                r.pisz(5400, y + 630, trim({tekst(w, "2Telefon1"), tekst(w, "2Telefon2")}), 0,
                       true);
            }

            if (!pole(w, "Uwagi").isNull())
                r.pisz(300, y + 840, QStringLiteral("Uwagi: ") + uwagiWLinii(w));
            const QVariant zaplata = pole(w, "Zaplata");
            QString slowo;
            if (!zaplata.isNull()) {
                switch (zaplata.toInt()) {
                case 0:
                    slowo = QStringLiteral("U KIEROWCY");
                    break;
                case 1:
                    slowo = QStringLiteral("płatność UREGULOWANA");
                    break;
                case 2:
                    slowo = wydruk ? QStringLiteral("PRZY WYSIADANIU")
                                   : QStringLiteral(" PRZY WYSIADANIU");
                    break;
                default:
                    break;
                }
            }
            if (zaplata.isNull() || zaplata.toInt() != 1) {
                r.pisz(300, y + 1050,
                       formatZero(pole(w, "Koszt")) + QStringLiteral(" [PLN]") +
                           kwotaObca(w, formatZero) + QStringLiteral(" - ") + slowo);
            } else {
                r.obraz(Obrazek::Image21, -120, y + 990, 432, 432);
                r.pisz(300, y + 1050, QStringLiteral("płatność UREGULOWANA"));
            }
            const int a1 = liczba(w, "A1");
            const int a2 = liczba(w, "A2");
            if (a1 > 0 && a2 > 0 && a1 != a2) {
                r.pogrub(true);
                r.pisz(10000, y + 1050,
                       e.tekstPrzesiadki + QLatin1Char(' ') +
                           mainwindow::GetAutoT(e.drugaNoga == 1 ? a1 : a2),
                       2);
                r.pogrub(false);
            }
        }
        r.linia(0, y + 1290, 10000, y + 1290);
        y += 1350;
    }

    r.rozmiar(6);
    r.pisz(0, 14340, core::state().DaneFirmy.NazwaFirmy);
    return WynikStrony::Narysowana;
}

WynikStrony ListaPrzewozowa::stronaObslugi(Rysownik &r, const Strona &s)
{
    const WyborObslugi wybor{m_parametry.dataWyjazdu, m_dataPowrotu, m_idAuta};
    QVector<QSqlRecord> lista;
    const bool odczytano = wiersze(wybor.sql(), wybor.wartosci(), &lista, &m_blad);
    // Without rows the page keeps the frame alone: the label, and no heading.
    const QString tytulZ = odczytano && !lista.isEmpty()
                               ? mainwindow::ustawienie(QStringLiteral("NgZ")).toString()
                               : QString();
    r.naglowek(m_parametry.etykieta.toUpper(), QString(), tytulZ);
    if (!odczytano)
        return WynikStrony::Blad;
    if (lista.isEmpty())
        return WynikStrony::BezWierszy;

    r.rozmiar(10);
    for (int i = 1; i <= 40 && s.Pomin + i - 1 < lista.size(); ++i) {
        const QSqlRecord &w = lista.at(s.Pomin + i - 1);
        const int y = 1000 + 300 * (i - 1);
        const bool osoba = tekst(w, "Co") == QLatin1String("O");
        r.obraz(osoba ? Obrazek::Image10 : Obrazek::Image11, kLewaIkonyObslugi, y - 5,
                kIkonaObslugi, kIkonaObslugi);
        r.pogrub(true);
        r.pisz(300, y, QStringLiteral("%1.").arg(s.Pomin + i), 2);
        r.pogrub(false);
        QString ile = QStringLiteral("x") + tekst(w, "Ilosc");
        if (!osoba && liczba(w, "IloscDB") > 0)
            ile += QStringLiteral(" +") + tekst(w, "IloscDB");
        r.pisz(660, y, ile);

        const bool wyjazd = liczba(w, "TempKraj") == 0;
        const QByteArray n = wyjazd ? "2" : "1";
        const auto c = [&](const char *nazwa) {
            return tekst(w, (QByteArray(nazwa) + n).constData());
        };
        QString adres = trim({core::GetKraj(liczba(w, (QByteArray("Kraj") + n).constData())),
                              c("Kod"), c("Miejscowosc"), c("NrM"), c("Ulica"), c("Dom")});
        QString tel1, tel2;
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
        r.pisz(1500, y, adres);
        if (!wyjazd) {
            const double szer = r.cel.TextWidth(adres);
            r.cel.obraz(obrazekDruku(Obrazek::Image33),
                        QRectF(1650 * r.z + szer, (y - 5) * r.z, kIkonaObslugi * r.z,
                               kIkonaObslugi * r.z));
        }
    }
    r.rozmiar(6);
    r.pogrub(false);
    r.pisz(0, 14100, core::state().DaneFirmy.NazwaFirmy);
    return WynikStrony::Narysowana;
}

WynikStrony ListaPrzewozowa::PDT(int Rec, QPainter &podglad)
{
    if (m_plan.StronyRazem == 0)
        return WynikStrony::Narysowana;
    core::CelPaintera cel(&podglad);
    cel.wyczysc();
    return rysuj(Rec, cel);
}

WynikStrony ListaPrzewozowa::PDT(int Rec, DokumentDrukarki &drukarka, bool samaStrona)
{
    if (m_plan.StronyRazem == 0)
        return WynikStrony::Narysowana;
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
    const bool ostatnia = samaStrona || Rec >= m_plan.StronyRazem;
    if ((ostatnia || m_parametry.pauza) && !drukarka.zakoncz(&m_blad))
        return WynikStrony::Blad;
    if (wynik == WynikStrony::Narysowana && !ostatnia && m_parametry.pauza &&
        ZnajdzStrone(m_plan, Rec).Rodzaj == RodzajStrony::StronaEtapu)
        core::Komunikat(kPauza, 2, 128);
    return wynik;
}

QImage ListaPrzewozowa::obrazStrony(int Rec, const QSizeF &stronaTwips)
{
    const double z = core::state().SkalaWydruku;
    const QSize px(qRound(stronaTwips.width() / 15.0 * z), qRound(stronaTwips.height() / 15.0 * z));
    QImage img(px, QImage::Format_RGB32);
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    PDT(Rec, p);
    return img;
}

QSizeF rozmiarStronyDrukarki(const QString &nazwa)
{
    QPageSize rozmiar(QPageSize::A4);
    if (!nazwa.isEmpty()) {
        const QPageSize domyslny = QPrinterInfo::printerInfo(nazwa).defaultPageSize();
        if (domyslny.isValid())
            rozmiar = domyslny;
    }
    const QSizeF pt = rozmiar.size(QPageSize::Point);
    return QSizeF(qMin(pt.width(), pt.height()) * 20, qMax(pt.width(), pt.height()) * 20);
}

QSizeF rozmiarStrony(int typ) { return rozmiarStronyDrukarki(drukarkaTypu(typ)); }

} // namespace printing
