#include "dictionaries/KwotaObca.h"

#include "dictionaries/Slowniki.h"

#include <QLocale>
#include <QSqlQuery>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

namespace dictionaries
{

namespace
{

// Amounts beyond this many grosze are no booking's: they would not fit the sums below.
constexpr double kNajwiecejGroszy = 1e14;
// What is said of an amount with a fraction of a grosz, after the amount's name.
const QString kNajwyzejDwaMiejsca = QStringLiteral(" może mieć najwyżej 2 miejsca po przecinku");
// The rate's fixed decimals: millionths of a złoty per unit.
constexpr double kJednostkaKursu = 1e6;

QVariant nullLiczba()
{
    return QVariant(QMetaType(QMetaType::Double));
}

// licznik / mianownik rounded to a whole number, halves to the even neighbour; mianownik > 0.
qint64 ilorazDoParzystej(qint64 licznik, qint64 mianownik)
{
    qint64 q = licznik / mianownik;
    qint64 r = licznik % mianownik;
    if (r < 0) {
        --q;
        r += mianownik;
    }
    if (2 * r > mianownik || (2 * r == mianownik && q % 2 != 0))
        ++q;
    return q;
}

std::optional<qint64> wGroszach(double zlote)
{
    const double g = std::round(zlote * 100);
    if (!std::isfinite(g) || std::abs(g) > kNajwiecejGroszy)
        return std::nullopt;
    return qint64(g);
}

} // namespace

QString kodWaluty(const QVariant &waluta)
{
    return waluta.isNull() ? QString() : waluta.toString().trimmed().toUpper();
}

std::optional<qint64> kursWMilionowych(double kurs)
{
    if (!std::isfinite(kurs) || kurs <= 0 || kurs > kNajwiekszyKurs)
        return std::nullopt;
    const double milionowe = std::round(kurs * kJednostkaKursu);
    if (milionowe < 1)
        return std::nullopt;
    const bool dokladny = std::abs(kurs * kJednostkaKursu - milionowe) <= 1e-6;
    const bool zKolumnySerwera = double(float(kurs)) == kurs &&
                                 float(milionowe / kJednostkaKursu) == float(kurs);
    if (!dokladny && !zKolumnySerwera)
        return std::nullopt;
    return qint64(milionowe);
}

bool kwotaWZakresie(double kwota)
{
    return std::isfinite(kwota) && std::abs(std::round(kwota * 100)) <= kNajwiekszaKwota * 100;
}

QString kwotaPozaZakresem(const QString &co)
{
    return co + QStringLiteral(" przekracza 131072,00 - tak dużej kwoty baza danych nie przechowa "
                               "dokładnie");
}

bool kwotaWGroszach(double kwota)
{
    if (!std::isfinite(kwota))
        return false;
    // The text's decimal number as the nearest double: its hundredfold within a millionth of a
    // whole number exactly when the text has at most two decimals (below the bound).
    return std::abs(kwota * 100 - std::round(kwota * 100)) <= 1e-6;
}

namespace
{

// A number as the operator writes one in a box: its sign and its digits before and after the
// decimal separator, without the zeros in front of the whole part and behind the decimals.
struct LiczbaWpisana {
    bool minus = false;
    QString calosc;
    QString ulamek;
};

// Digits with at most one decimal separator of the program's locale, a sign in front, blanks
// around it; none for anything else (an exponent, grouping, no digit at all).
std::optional<LiczbaWpisana> liczbaWpisana(const QString &tekst)
{
    const QString t = tekst.trimmed();
    const QString przecinek = QLocale().decimalPoint();
    LiczbaWpisana l;
    qsizetype i = 0;
    l.minus = t.startsWith(QLatin1Char('-'));
    if (l.minus || t.startsWith(QLatin1Char('+')))
        ++i;
    bool poPrzecinku = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            (poPrzecinku ? l.ulamek : l.calosc) += c;
        } else if (!poPrzecinku && QStringView(t).mid(i, przecinek.size()) == przecinek) {
            poPrzecinku = true;
            i += przecinek.size() - 1;
        } else {
            return std::nullopt;
        }
    }
    if (l.calosc.isEmpty() && l.ulamek.isEmpty())
        return std::nullopt;
    while (l.ulamek.endsWith(QLatin1Char('0')))
        l.ulamek.chop(1);
    while (l.calosc.startsWith(QLatin1Char('0')))
        l.calosc.remove(0, 1);
    return l;
}

} // namespace

KwotaWpisana kwotaWpisana(const QString &tekst)
{
    const std::optional<LiczbaWpisana> l = liczbaWpisana(tekst);
    if (!l)
        return {};
    if (l->ulamek.size() > 2)
        return {StanKwoty::ZaDuzoMiejsc, 0};
    // Whole grosze, worked out in whole numbers; a longer number is past the bound anyway.
    if (l->calosc.size() > 9)
        return {StanKwoty::PozaZakresem, 0};
    const qint64 grosze =
        l->calosc.toLongLong() * 100 + (l->ulamek + QStringLiteral("00")).left(2).toLongLong();
    if (grosze > qint64(kNajwiekszaKwota) * 100)
        return {StanKwoty::PozaZakresem, 0};
    return {StanKwoty::Kwota, double(l->minus ? -grosze : grosze) / 100};
}

KursWpisany kursWpisany(const QString &tekst, const QString &pole)
{
    const std::optional<LiczbaWpisana> l = liczbaWpisana(tekst);
    if (!l)
        return {StanKursu::NieLiczba, 0,
                pole.isEmpty() ? QString() : pole + QStringLiteral(" nie jest liczbą - Popraw!")};
    // The decimal number typed, as near as a double holds it: the same number the rule below
    // weighs and the division takes.
    const QString liczba = (l->minus ? QStringLiteral("-") : QString()) +
                           (l->calosc.isEmpty() ? QStringLiteral("0") : l->calosc) +
                           QLatin1Char('.') + l->ulamek + QLatin1Char('0');
    const double kurs = liczba.toDouble();
    // A seventh decimal is refused however small: the division's own check forgives what a
    // double cannot tell from a whole millionth ("4,0000000000001").
    if (l->ulamek.size() > 6 || !poprawnyKurs(kurs))
        return {StanKursu::Odrzucony, kurs, komunikatKursu(kurs, pole)};
    return {StanKursu::Kurs, kurs, QString()};
}

QString tekstKursu(const QVariant &kurs)
{
    if (kurs.isNull() || !kurs.isValid())
        return QString();
    bool ok = false;
    const double d = kurs.toDouble(&ok);
    if (!ok)
        return QString();
    QString calosc;
    QString ulamek;
    if (const std::optional<qint64> m = kursWMilionowych(d)) {
        calosc = QString::number(*m / qint64(kJednostkaKursu));
        ulamek = QStringLiteral("%1").arg(*m % qint64(kJednostkaKursu), 6, 10, QLatin1Char('0'));
    } else {
        // What the rule refuses is shown as it is held, never rounded into a rate it would take:
        // the shortest decimal text of the number (of a server's 4-byte number as that), with
        // no exponent.
        char znaki[400];
        const bool pojedyncza = std::isfinite(d) && double(float(d)) == d;
        const std::to_chars_result r =
            pojedyncza
                ? std::to_chars(znaki, znaki + sizeof znaki, float(d), std::chars_format::fixed)
                : std::to_chars(znaki, znaki + sizeof znaki, d, std::chars_format::fixed);
        const QString t =
            r.ec == std::errc() ? QString::fromLatin1(znaki, r.ptr - znaki) : QString::number(d);
        calosc = t.section(QLatin1Char('.'), 0, 0);
        ulamek = t.section(QLatin1Char('.'), 1);
    }
    while (ulamek.size() > 2 && ulamek.endsWith(QLatin1Char('0')))
        ulamek.chop(1);
    return calosc + QLocale().decimalPoint() + ulamek.leftJustified(2, QLatin1Char('0'));
}

QString bladKwotyWpisanej(const QString &tekst, const QString &co)
{
    switch (kwotaWpisana(tekst).stan) {
    case StanKwoty::Kwota:
        break;
    case StanKwoty::NieLiczba:
        return co + QStringLiteral(" nie jest liczbą");
    case StanKwoty::ZaDuzoMiejsc:
        return co + kNajwyzejDwaMiejsca;
    case StanKwoty::PozaZakresem:
        return kwotaPozaZakresem(co);
    }
    return QString();
}

bool kwotaZKolumnyWGroszach(double kwota)
{
    if (kwotaWGroszach(kwota))
        return true;
    return std::isfinite(kwota) && double(float(kwota)) == kwota &&
           float(std::round(kwota * 100) / 100) == float(kwota);
}

QString bladKwoty(double kwota, const QString &co, ZrodloKwoty zrodlo)
{
    if (!kwotaWZakresie(kwota))
        return kwotaPozaZakresem(co);
    if (!(zrodlo == ZrodloKwoty::Wpis ? kwotaWGroszach(kwota) : kwotaZKolumnyWGroszach(kwota)))
        return co + kNajwyzejDwaMiejsca;
    return QString();
}

RegulaWartosci regulaKolumny(const QString &tabela, const QString &kolumna)
{
    const auto jedna = [&kolumna](std::initializer_list<const char *> nazwy) {
        return std::any_of(nazwy.begin(), nazwy.end(), [&kolumna](const char *n) {
            return kolumna.compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
        });
    };
    if (tabela.compare(QLatin1String("TS_Zgloszenia"), Qt::CaseInsensitive) == 0)
        return jedna({"Koszt", "KosztEU"}) ? RegulaWartosci::Kwota : RegulaWartosci::Brak;
    if (tabela.compare(QLatin1String("TS_Region"), Qt::CaseInsensitive) == 0)
        return jedna({"Cena", "CenaP", "CenaN", "CenaZ", "CenaEU", "CenaEUP", "CenaEUN",
                      "CenaEUZ"})
                   ? RegulaWartosci::Kwota
                   : RegulaWartosci::Brak;
    if (tabela.compare(QLatin1String("TS_Ustawienia"), Qt::CaseInsensitive) == 0)
        return jedna({"EU", "GBP", "CHF"}) ? RegulaWartosci::Kurs : RegulaWartosci::Brak;
    return RegulaWartosci::Brak;
}

QString bladWartosci(RegulaWartosci regula, double wartosc)
{
    switch (regula) {
    case RegulaWartosci::Kwota:
        return bladKwoty(wartosc, QStringLiteral("kwota"), ZrodloKwoty::Kolumna);
    case RegulaWartosci::Kurs:
        return poprawnyKurs(wartosc) ? QString() : komunikatKursu(wartosc);
    case RegulaWartosci::Brak:
        break;
    }
    return QString();
}

QString walutaRegionow(int idKraju, const QVariant &waluta)
{
    return idKraju == kKrajDomowy ? QStringLiteral("EU") : kodWaluty(waluta);
}

int krajKwotyObcej(int kraj1, int kraj2)
{
    if (kraj2 > kKrajDomowy)
        return kraj2;
    if (kraj1 > kKrajDomowy)
        return kraj1;
    if (kraj1 == kKrajDomowy || kraj2 == kKrajDomowy)
        return kKrajDomowy;
    return 0;
}

std::optional<QString> walutaZgloszenia(const QVariant &kraj1, const QVariant &kraj2,
                                        const QVector<QSqlRecord> &kraje)
{
    const int kraj = krajKwotyObcej(kraj1.toInt(), kraj2.toInt());
    if (kraj == 0)
        return std::nullopt;
    if (kraj == kKrajDomowy)
        return QString::fromLatin1(kWalutaDomowa);
    for (const QSqlRecord &r : kraje)
        if (r.value(QStringLiteral("ID")).toInt() == kraj)
            return kodWaluty(r.value(QStringLiteral("Waluta")));
    return std::nullopt;
}

std::optional<double> kursKwotyObcej(const QString &waluta, const KursyWalut &kursy)
{
    const QString w = kodWaluty(waluta);
    if (w == QLatin1String(kWalutaDomowa))
        return 1.0;
    if (w != QLatin1String("EU") && w != QLatin1String("GBP") && w != QLatin1String("CHF"))
        return std::nullopt;
    const double kurs = kursWaluty(w, kursy);
    if (!poprawnyKurs(kurs))
        return std::nullopt;
    return kurs;
}

QString brakKwotyObcej(const QString &waluta, const KursyWalut &kursy)
{
    if (kursKwotyObcej(waluta, kursy))
        return QString();
    const QString w = kodWaluty(waluta);
    const QString dalej =
        QStringLiteral(" - koszt w walucie obcej nie zostanie wyliczony ani zapisany.");
    if (w.isEmpty())
        return QStringLiteral("Brak kodu waluty kraju") + dalej;
    if (w == QLatin1String("EU") || w == QLatin1String("GBP") || w == QLatin1String("CHF")) {
        const double kurs = kursWaluty(w, kursy);
        return QStringLiteral("Kurs waluty ") + w +
               (std::isfinite(kurs) && kurs > 0
                    ? QStringLiteral(" w ustawieniach programu ma więcej niż 6 miejsc po przecinku")
                    : QStringLiteral(" w ustawieniach programu nie jest większy od zera")) +
               dalej;
    }
    return QStringLiteral("Brak kursu waluty \"") + w + QLatin1Char('"') + dalej;
}

QVariant kwotaPoKursie(const QVariant &zlote, double kurs)
{
    if (zlote.isNull() || !zlote.isValid())
        return nullLiczba();
    const std::optional<qint64> kursStaly = kursWMilionowych(kurs);
    const std::optional<qint64> grosze = wGroszach(zlote.toDouble());
    if (!kursStaly || !grosze)
        return nullLiczba();
    // grosze / 100 złoty at kursStaly / 10^6 złoty per unit: grosze x 10^4 / kursStaly units.
    return double(ilorazDoParzystej(*grosze * 10000, *kursStaly));
}

QVariant kwotaObca(const QVariant &zlote, const QString &waluta, const KursyWalut &kursy)
{
    const std::optional<double> kurs = kursKwotyObcej(waluta, kursy);
    if (!kurs)
        return nullLiczba();
    return kwotaPoKursie(zlote, *kurs);
}

KwotaZgloszenia kwotaZgloszenia(const QVariant &kraj1, const QVariant &kraj2, const QVariant &zlote,
                                const QVector<QSqlRecord> &kraje, const KursyWalut &kursy)
{
    KwotaZgloszenia k;
    k.waluta = walutaZgloszenia(kraj1, kraj2, kraje);
    k.kwota = k.waluta ? kwotaObca(zlote, *k.waluta, kursy) : nullLiczba();
    return k;
}

std::optional<QString> walutaKwotyZapisanej(const QVariant &kraj1, const QVariant &kraj2,
                                            const QVariant &kosztEU,
                                            const QVector<QSqlRecord> &kraje)
{
    if (kosztEU.isNull() || !kosztEU.isValid())
        return std::nullopt;
    const std::optional<QString> waluta = walutaZgloszenia(kraj1, kraj2, kraje);
    // Whether the currency can have a rate at all; the stored amount was made at the rate then.
    if (!waluta || !kursKwotyObcej(*waluta, KursyWalut{1, 1, 1}))
        return std::nullopt;
    return waluta;
}

QVector<double> czesciKwoty(double kwota, const QVector<double> &czesciZlote)
{
    QVector<double> wynik(czesciZlote.size(), 0.0);
    const std::optional<qint64> centy = wGroszach(kwota);
    QVector<qint64> grosze;
    for (double c : czesciZlote)
        grosze << wGroszach(c).value_or(0);
    const qint64 suma = std::accumulate(grosze.cbegin(), grosze.cend(), qint64(0));
    // Past 3 x 10^9 grosze (no booking's amount) the products below would not fit 64 bits.
    constexpr qint64 kGranica = 3'000'000'000LL;
    if (!centy || grosze.isEmpty() || std::abs(*centy) > kGranica ||
        std::any_of(grosze.cbegin(), grosze.cend(),
                    [&](qint64 g) { return std::abs(g) > kGranica; }))
        return wynik;
    if (suma == 0) {
        // Nothing to share by: the amount stands on the first part.
        wynik[0] = double(*centy) / 100;
        return wynik;
    }
    QVector<qint64> udzialy(grosze.size());
    QVector<qint64> reszty(grosze.size());
    qint64 rozdane = 0;
    for (qsizetype i = 0; i < grosze.size(); ++i) {
        const qint64 iloczyn = *centy * grosze[i];
        udzialy[i] = qint64(iloczyn / suma);
        reszty[i] = qint64(iloczyn % suma);
        rozdane += udzialy[i];
    }
    QVector<qsizetype> kolejnosc(grosze.size());
    std::iota(kolejnosc.begin(), kolejnosc.end(), 0);
    std::stable_sort(kolejnosc.begin(), kolejnosc.end(), [&](qsizetype a, qsizetype b) {
        return std::abs(reszty[a]) > std::abs(reszty[b]);
    });
    const qint64 krok = (*centy - rozdane) >= 0 ? 1 : -1;
    for (qsizetype j = 0; rozdane != *centy; j = (j + 1) % kolejnosc.size()) {
        udzialy[kolejnosc[j]] += krok;
        rozdane += krok;
    }
    for (qsizetype i = 0; i < udzialy.size(); ++i)
        wynik[i] = double(udzialy[i]) / 100;
    return wynik;
}

std::optional<KursyWalut> kursyWBazie(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT EU, GBP, CHF FROM TS_Ustawienia ORDER BY ID")) ||
        !q.exec() || !q.next())
        return std::nullopt;
    return KursyWalut{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble()};
}

} // namespace dictionaries
