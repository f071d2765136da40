/*
 * Turns the client list's filter choices into query conditions, and a client's columns into the
 * texts its rows show. The letter buttons are built once into a static table. przyciskDlaZnaku and
 * warunekLitery both read that table by index, so a button's index is its place in the table. Null
 * values go through tekst, which makes them empty before any joining or trimming.
 */
#include "lists/Filtry.h"

#include <QStringBuilder>

namespace lists
{

namespace
{
// A Null value becomes an empty string, so a joined text gains nothing from it.
QString tekst(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}
} // namespace

const std::array<PrzyciskLitery, kLiczbaPrzyciskowLiter> &przyciskiLiter()
{
    // Builds one button from its caption and its letters, each letter read from UTF-16.
    auto p = [](const char *napis, std::initializer_list<const char16_t *> litery) {
        PrzyciskLitery b{QString::fromUtf8(napis), {}};
        for (const char16_t *l : litery)
            b.litery << QString::fromUtf16(l);
        return b;
    };
    // Built on the first call and kept for later calls. The order sets each index; "Wszystko" is
    // last, at 23, with no letters. "P" also holds Q, and "Z" holds X, Y and V as well.
    static const std::array<PrzyciskLitery, kLiczbaPrzyciskowLiter> przyciski = {
        p("A", {u"A", u"Ą"}),
        p("B", {u"B"}),
        p("C", {u"C", u"Ć"}),
        p("D", {u"D"}),
        p("E", {u"E", u"Ę"}),
        p("F", {u"F"}),
        p("G", {u"G"}),
        p("H", {u"H"}),
        p("I", {u"I"}),
        p("J", {u"J"}),
        p("K", {u"K"}),
        p("L", {u"L", u"Ł"}),
        p("M", {u"M"}),
        p("N", {u"N", u"Ń"}),
        p("O", {u"O"}),
        p("P", {u"P", u"Q"}),
        p("R", {u"R"}),
        p("S", {u"S", u"Ś"}),
        p("T", {u"T"}),
        p("U", {u"U"}),
        p("W", {u"W"}),
        p("Z", {u"X", u"Y", u"V", u"Z", u"Ż", u"Ź"}),
        p("-", {u"-"}),
        p("Wszystko", {}),
    };
    return przyciski;
}

int przyciskDlaZnaku(QChar znak)
{
    // The character is upper-cased first, so a lower-case letter finds the same button as its
    // capital.
    const QString z = core::wielkieLitery(QString(znak));
    // No letter is in two buttons, so the first match is the only one.
    for (int i = 0; i < kLiczbaPrzyciskowLiter; ++i) {
        if (przyciskiLiter()[i].litery.contains(z))
            return i;
    }
    return -1;
}

core::Warunek warunekLitery(core::Dialect dialect, int indeks)
{
    if (indeks < 0 || indeks >= kLiczbaPrzyciskowLiter)
        return {};
    return core::warunekZaczynaSie(dialect, QStringLiteral("Nazwisko"),
                                   przyciskiLiter()[indeks].litery);
}

core::Warunek warunekFiltru(core::Dialect dialect, RodzajFiltru rodzaj, const QString &tekst)
{
    switch (rodzaj) {
    case RodzajFiltru::Nazwisko:
        return core::warunekZawiera(dialect, QStringLiteral("Nazwisko"), tekst);
    case RodzajFiltru::Telefon:
        return core::lubWarunki(
            {core::warunekZawiera(dialect, QStringLiteral("Telefon1"), tekst),
             core::warunekZawiera(dialect, QStringLiteral("Telefon2"), tekst)});
    case RodzajFiltru::Miejscowosc:
        if (tekst.isEmpty())
            return {};
        return core::warunekZawiera(dialect, QStringLiteral("Miejscowosc"), tekst);
    case RodzajFiltru::Kategoria:
        if (tekst.isEmpty())
            return {};
        return core::warunekZawiera(dialect, QStringLiteral("Kategoria"), tekst);
    }
    return {};
}

bool czyObcy(const QVariant &idUni, const QString &literaBazy)
{
    if (idUni.isNull())
        return false;
    const QString klucz = idUni.toString();
    // With the letter "B", a key "12B" is this database's own row, while "12b" is foreign because
    // case counts. An empty key is foreign as well.
    return klucz.isEmpty() || !klucz.contains(literaBazy, Qt::CaseSensitive);
}

QString nazwaKlienta(const QVariant &nazwisko, const QVariant &imie)
{
    return nazwaKlienta(tekst(nazwisko), tekst(imie));
}

QString nazwaKlienta(const QString &nazwisko, const QString &imie)
{
    // Built in one piece: a long list makes one name per client.
    return QString(nazwisko % QLatin1Char(' ') % imie).trimmed();
}

QString telefonKlienta(const QVariant &telefon1, const QVariant &telefon2)
{
    // An empty but non-Null Telefon1 is still chosen over Telefon2.
    return telefon1.isNull() ? tekst(telefon2) : telefon1.toString();
}

QString kodIMiejscowosc(const QVariant &kod, const QVariant &miejscowosc)
{
    // Trimming drops the space left by a missing part: a Null code with "Warszawa" gives
    // "Warszawa".
    return (tekst(kod) + QLatin1Char(' ') + tekst(miejscowosc)).trimmed();
}

QString coIIle(const QVariant &ilosc, const QVariant &nrZP)
{
    QString t = tekst(ilosc);
    if (!nrZP.isNull())
        t += QStringLiteral(" K");
    return t;
}

bool nazwaPasuje(const QString &nazwa, const QString &szukany)
{
    // Both sides are upper-cased and then compared exactly, which is how case stops counting.
    return !nazwa.isEmpty() &&
           core::wielkieLitery(nazwa).contains(core::wielkieLitery(szukany), Qt::CaseSensitive);
}

bool telefonPasuje(const QString &telefon, const QString &szukany)
{
    return !telefon.isEmpty() && telefon.contains(szukany, Qt::CaseSensitive);
}

} // namespace lists
