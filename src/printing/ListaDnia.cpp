#include "printing/ListaDnia.h"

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
#include "printing/Obrazki.h"
#include "printing/PolaDruku.h"

#include <QDate>
#include <QHash>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

namespace printing
{

using namespace druk;

namespace
{

constexpr int kWierszyNaStronie = 10;
const QString kCzcionka = QStringLiteral("Arial CE");

// KosztEU with the pattern "00": whole units, at least two digits.
QString formatDwaZera(const QVariant &v)
{
    if (v.isNull())
        return QString();
    const double r = std::round(v.toDouble());
    const QString cyfry = QString::number(std::fabs(r), 'f', 0).rightJustified(2, QLatin1Char('0'));
    return r < 0 ? QLatin1Char('-') + cyfry : cyfry;
}

QString slowaZaplaty(int zaplata)
{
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
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : v.toString();
}

struct Pisarz {
    core::CelPaintera &cel;
    double z;

    void pisz(int x, int y, const QString &t, int align = 0, bool bialo = false)
    {
        core::DrukujTekst(x, y, t, align, cel, bialo);
    }
    // A count with its picture beside it.
    void ile(Obrazek o, int x, int y, const QString &liczba)
    {
        const QRectF r = ikonaLiczby(x, y);
        cel.obraz(obrazekDruku(o), QRectF(r.x() * z, r.y() * z, r.width() * z, r.height() * z));
        pisz(x, y, QStringLiteral("x") + liczba);
    }
    void pogrub(bool b) { cel.ustawPogrubienie(b); }
};

void wierszOsoby(Pisarz &p, const QSqlRecord &w, const QSqlRecord &kl, int n, int y)
{
    if (kl.isEmpty()) {
        p.pogrub(false);
        p.pisz(0, y, QString::number(n) + QStringLiteral(". Klient nieznany"));
    } else {
        p.pogrub(true);
        p.pisz(0, y, QString::number(n) + QLatin1Char('.'));
        p.pogrub(false);
        p.pisz(400, y, trim({tekst(kl, "Imie"), tekst(kl, "Nazwisko")}));
        p.pisz(400, y + 210, tekst(kl, "Telefon1"));
        if (!pole(kl, "Telefon2").isNull())
            p.pisz(400, y + 500, tekst(kl, "Telefon2"));
    }
    p.ile(Obrazek::Image10, 3600, y, tekst(w, "Ilosc"));
    if (liczba(w, "IloscDB") > 0)
        p.ile(Obrazek::Image11, 3600, y + 210, tekst(w, "IloscDB"));
    if (liczba(w, "IloscZ") > 0)
        p.ile(Obrazek::Image28, 3600, y + 420, tekst(w, "IloscZ"));
    for (int strona = 1; strona <= 2; ++strona) {
        const int x = strona == 1 ? 4000 : 7000;
        const QByteArray s = QByteArray::number(strona);
        const auto k = [&](const char *nazwa) { return QByteArray(nazwa) + s; };
        p.pisz(x, y, core::GetKraj(liczba(w, k("Kraj").constData())), 0, true);
        p.pisz(x, y + 210,
               trim({tekst(w, k("Kod").constData()), tekst(w, k("Miejscowosc").constData()),
                     tekst(w, k("NrM").constData())}),
               0, true);
        p.pisz(x, y + 420,
               trim({tekst(w, k("Ulica").constData()), tekst(w, k("Dom").constData())}), 0, true);
        p.pisz(x, y + 630,
               trim({tekst(w, (s + "Telefon1").constData()),
                     tekst(w, (s + "Telefon2").constData())}),
               0, true);
    }
}

void wierszPaczki(Pisarz &p, const QSqlRecord &w, const QSqlRecord &kl, int n, int y)
{
    // A parcel row is numbered too, so the operator can call out every row of the list by its
    // number; the number stands where it stands in a person row.
    p.pogrub(true);
    p.pisz(0, y, QString::number(n) + QLatin1Char('.'));
    p.pogrub(false);
    p.ile(Obrazek::Image11, 700, y, tekst(w, "Ilosc"));
    if (liczba(w, "IloscDB") > 0)
        p.ile(Obrazek::Image11, 700, y + 210, tekst(w, "IloscDB"));
    p.pisz(1000, y,
           kl.isEmpty() ? QStringLiteral("Klient nieznany")
                        : trim({tekst(kl, "Imie"), tekst(kl, "Nazwisko"), tekst(kl, "Telefon1"),
                                tekst(kl, "Telefon2")}));
    p.pisz(1000, y + 210,
           obetnij(core::GetKraj(liczba(w, "Kraj1")) + QLatin1Char(' ') +
                   trim({tekst(w, "Kod1"), tekst(w, "Miejscowosc1"), tekst(w, "NrM1")})));
    p.pisz(1000, y + 420, trim({tekst(w, "Ulica1"), tekst(w, "Dom1")}));
    p.pisz(1000, y + 630, trim({tekst(w, "1Telefon1"), tekst(w, "1Telefon2")}));
    if (!pole(w, "Nazwisko").isNull())
        p.pisz(5400, y, trim({tekst(w, "Nazwisko"), tekst(w, "Telefon"), tekst(w, "Telefon2")}), 0,
               true);
    p.pisz(5400, y + 210,
           obetnij(core::GetKraj(liczba(w, "Kraj2")) + QLatin1Char(' ') +
                   trim({tekst(w, "Kod2"), tekst(w, "Miejscowosc2"), tekst(w, "NrM2")})),
           0, true);
    p.pisz(5400, y + 420, trim({tekst(w, "Ulica2"), tekst(w, "Dom2")}), 0, true);
    p.pisz(5400, y + 630, trim({tekst(w, "2Telefon1"), tekst(w, "2Telefon2")}), 0, true);
}

void zamkniecieWiersza(Pisarz &p, const QSqlRecord &w, int y)
{
    if (!pole(w, "Uwagi").isNull()) {
        p.pogrub(true);
        p.pisz(0, y + 840, QStringLiteral("Uwagi: ") + uwagiWLinii(w));
    }
    p.pogrub(false);
    p.pisz(0, y + 1050,
           formatZero(pole(w, "Koszt")) + QStringLiteral(" [PLN]") + kwotaObca(w, formatDwaZera) +
               QStringLiteral(" ") + slowaZaplaty(liczba(w, "Zaplata")));
    p.pogrub(true);
    p.pisz(10000, y + 1050, QStringLiteral("Wyjazd: ") + dataWyjazdu(pole(w, "Data")), 2);
    p.cel.linia(QPointF(0, (y + 1290) * p.z), QPointF(10000 * p.z, (y + 1290) * p.z));
}

} // namespace

QString naglowekListyDnia(bool trybDopisani, const QString &dzienWyjazdow,
                          const QString &dzienDopisania)
{
    return trybDopisani ? QStringLiteral("Zgłoszenia w dniu: ") + dzienDopisania
                        : QStringLiteral("Wyjzdy w dniu: ") + dzienWyjazdow;
}

ListaDnia::ListaDnia(QVector<int> idZgloszen, QString naglowek)
    : m_id(std::move(idZgloszen)), m_naglowek(std::move(naglowek))
{
}

int ListaDnia::IloscStron() const
{
    return int((m_id.size() + kWierszyNaStronie - 1) / kWierszyNaStronie);
}

bool ListaDnia::rysuj(int Rec, core::CelPaintera &cel, QString *blad)
{
    const double z = core::state().SkalaWydruku;
    Pisarz p{cel, z};
    cel.ustawSkale(-1000 * z, -1000 * z);
    cel.ustawCzcionke(kCzcionka, 14 * z, true);
    cel.ustawGruboscLinii(30 * z);
    cel.dopasujDoObszaru(zasiegStronyListy(z));
    p.pisz(5000, 0, m_naglowek, 1);

    const qsizetype od = qsizetype(qMax(0, Rec - 1)) * kWierszyNaStronie;
    const QVector<int> strona = m_id.mid(qMin(od, m_id.size()), kWierszyNaStronie);
    QHash<int, QSqlRecord> rekordy;
    if (!strona.isEmpty()) {
        QStringList znaki;
        QVariantList wartosci;
        for (int id : strona) {
            znaki << QStringLiteral("?");
            wartosci << id;
        }
        QVector<QSqlRecord> odczyt;
        if (!wiersze(QStringLiteral("SELECT * FROM TS_Zgloszenia WHERE ID IN (%1)")
                         .arg(znaki.join(QLatin1Char(','))),
                     wartosci, &odczyt, blad))
            return false;
        for (const QSqlRecord &r : odczyt)
            rekordy.insert(liczba(r, "ID"), r);
    }

    cel.ustawRozmiarCzcionki(10 * z);
    cel.ustawPogrubienie(false);
    int y = 500;
    for (qsizetype i = 0; i < strona.size(); ++i, y += 1350) {
        // A booking deleted since the list was opened leaves its place empty.
        const auto it = rekordy.constFind(strona.at(i));
        if (it == rekordy.cend())
            continue;
        const QSqlRecord &w = *it;
        const QSqlRecord kl = klient(pole(w, "IDP"));
        p.pogrub(false);
        if (tekst(w, "Co") == QStringLiteral("O"))
            wierszOsoby(p, w, kl, int(od + i + 1), y);
        else
            wierszPaczki(p, w, kl, int(od + i + 1), y);
        zamkniecieWiersza(p, w, y);
    }
    cel.ustawCzcionke(kCzcionka, 6 * z, false);
    p.pisz(0, 14340, core::state().DaneFirmy.NazwaFirmy);
    return true;
}

void ListaDnia::PDT(int Rec, QPainter &podglad)
{
    core::CelPaintera cel(&podglad);
    cel.wyczysc();
    QString blad;
    if (!rysuj(Rec, cel, &blad))
        core::Komunikat(QStringLiteral("Błąd podczas odczytu listy zgłoszeń.\r\rOpis błędu: ") +
                            blad,
                        2, 16);
}

bool ListaDnia::PDT(int Rec, DokumentDrukarki &drukarka, bool samaStrona, QString *blad)
{
    QPainter *p = drukarka.nowaStrona(blad);
    if (!p)
        return false;
    core::CelPaintera cel(p);
    if (!rysuj(Rec, cel, blad))
        return false;
    if (samaStrona || Rec >= IloscStron())
        return drukarka.zakoncz(blad);
    return true;
}

void DrukListaWyjazd(mainwindow::OknoGlowne &okno)
{
    lists::Listy *l = lists::Listy::z(okno);
    if (!l)
        return;
    QVector<int> id;
    for (const lists::Zgloszenie &z : l->modelZgloszen()->wiersze())
        id << z.id;
    ListaDnia lista(std::move(id), naglowekListyDnia(mainwindow::mainState().TrybDopisani,
                                                     l->XPText10->text(), l->XPText14->text()));
    PodgladWydruku podglad(lista, &okno);
    podglad.setObjectName(QStringLiteral("DrukListaWyjazd"));
    core::dialogHost().showDialog(podglad);
}

} // namespace printing
