#include "booking/KosztZgloszenia.h"

#include "core/Utils.h"

#include <QLocale>

#include <cmath>

namespace booking
{

double iloscDoKosztu(const QString &tekst)
{
    return core::czyLiczba(tekst) ? liczbaNaPoczatku(tekst) : 0;
}

double liczbaNaPoczatku(const QString &tekst)
{
    const QString t = tekst.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    bool punkt = false;
    while (i < t.size() && (t[i].isDigit() || (!punkt && t[i] == QLatin1Char('.')))) {
        if (t[i] == QLatin1Char('.'))
            punkt = true;
        ++i;
    }
    bool ok = false;
    const double v = t.left(i).toDouble(&ok);
    return ok ? v : 0;
}

CzesciKosztu policzKoszt(const DaneKosztu &d)
{
    Ceny s = d.start;
    const Ceny &k = d.stop;
    if (d.idKrajStart > 1 && d.idKrajStop > 1)
        s.fill(0);
    const auto suma = [&](int i) { return double(s[i]) + double(k[i]); };
    const double q = d.ilosc;
    const double x = d.dodatkowe;
    const double z = d.zwierzeta;
    CzesciKosztu c;
    if (d.rodzaj == 0) {
        c.glownaPln = float(q * suma(0));
        c.dodatkowaPln = float(x * suma(2));
        c.zwierzetaPln = float(z * suma(3));
    } else {
        c.glownaPln = float(q * suma(1));
        c.dodatkowaPln = float(d.p2p * x * suma(1));
    }
    // The amount is the złoty sum converted whole, as the re-pricing converts the stored amount
    // (the fares converted one by one and added would drift from it with the quantities); the
    // parts only show what it is made of, and add up to it.
    const QVariant obca = dictionaries::kwotaObca(double(c.sumaPln()), d.waluta, d.kursy);
    c.bezObcej = obca.isNull();
    c.obca = c.bezObcej ? 0 : obca.toDouble();
    const QVector<double> czesci = dictionaries::czesciKwoty(
        c.obca, {double(c.glownaPln), double(c.dodatkowaPln), double(c.zwierzetaPln)});
    c.glownaObca = czesci[0];
    c.dodatkowaObca = czesci[1];
    c.zwierzetaObca = czesci[2];
    return c;
}

QString kwota(double wartosc)
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    // No "-0,00" for an amount that rounds to zero.
    if (std::abs(wartosc) < 0.005)
        wartosc = 0;
    return l.toString(wartosc, 'f', 2);
}

QString liniaKosztu(float pln, double obca, const QString &waluta)
{
    const QString zlote = kwota(pln) + QStringLiteral(" [PLN]");
    if (waluta.isEmpty())
        return zlote;
    return zlote + QStringLiteral("  ") + kwota(obca) + QStringLiteral(" [") + waluta +
           QLatin1Char(']');
}

bool kierunekDoWyboru(int idKrajStart, int idKrajStop)
{
    if (idKrajStart == 0 || idKrajStop == 0)
        return false;
    return (idKrajStart == 1 && idKrajStop == 1) || (idKrajStart > 1 && idKrajStop > 1);
}

int tempKraj(int idKrajStart, int idKrajStop, int wybranyKierunek)
{
    if (kierunekDoWyboru(idKrajStart, idKrajStop))
        return wybranyKierunek;
    return idKrajStart == 1 ? 0 : 1;
}

} // namespace booking
