#include "maintenance/NazwyPliku.h"

#include "core/BladBazy.h"
#include "dictionaries/OpisWiersza.h"

#include <QLocale>

namespace maintenance
{

namespace
{

QLocale polskiBezOdstepow()
{
    QLocale polski(QLocale::Polish, QLocale::Poland);
    polski.setNumberOptions(QLocale::OmitGroupSeparator);
    return polski;
}

// A value as a message shows it: a number as the windows write it, a text in quotes (a long one
// cut, with its length), bytes as such.
QString pokazWartosc(const QVariant &v)
{
    constexpr int kNajwyzej = 40;
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("(dane binarne)");
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString();
        if (t.size() <= kNajwyzej)
            return QStringLiteral("\u201e") + t + QStringLiteral("\u201d");
        return QStringLiteral("\u201e") + t.left(kNajwyzej) + QStringLiteral("\u2026\u201d (") +
               QString::number(t.size()) + QStringLiteral(" znaków)");
    }
    return polskiBezOdstepow().toString(v.toDouble(), 'f', QLocale::FloatingPointShortest);
}

// What a value entry refuses is said as entry says it, ending in a full stop.
QString zKropka(const QString &t)
{
    return t.endsWith(QLatin1Char('.')) ? t : t + QLatin1Char('.');
}

} // namespace

// The refusal of a value, its row named as the windows show it (read from the file, `db`): one
// entry refuses or its column cannot hold, with the window in which it is mended where the file
// was made; one a server's column cannot hold, with the way to get the data back.
WynikSprawdzenia odmowaWartosci(QSqlDatabase db, const WartoscPliku &z, const WymaganiaPliku &w)
{
    WynikSprawdzenia wynik;
    wynik.wartosc = true;
    const dictionaries::OpisWartosci opis = dictionaries::opisPola(db, z.tabela, z.kolumna, z.id);
    if (w.wartosci == PrzyjecieWartosci::Serwer && z.regula.isEmpty()) {
        const QString popraw = opis.gdzie.isEmpty()
                                   ? QStringLiteral("popraw wartość")
                                   : opis.gdzie.left(1).toLower() + opis.gdzie.mid(1);
        wynik.blad = QStringLiteral("%1, wartość %2: serwer bazy danych nie przechowa tej "
                                    "wartości bez zmiany (%3). Aby odzyskać dane, odzyskaj to "
                                    "archiwum w programie z bazą danych w pliku, %4 i utwórz "
                                    "archiwum ponownie.")
                         .arg(opis.co, pokazWartosc(z.wartosc), z.typ, popraw);
        return wynik;
    }
    const QString powod = z.regula.isEmpty()
                              ? QStringLiteral("wartość niezgodna z typem kolumny (%1)").arg(z.typ)
                              : z.regula;
    wynik.blad =
        QStringLiteral("%1, wartość %2: %3 %4 w programie, w którym plik utworzono, i "
                       "utwórz plik ponownie.")
            .arg(opis.co,
                 pokazWartosc(z.regula.isEmpty() ? z.wartosc : QVariant(z.wartosc.toDouble())),
                 zKropka(powod),
                 opis.gdzie.isEmpty() ? QStringLiteral("Popraw wartość") : opis.gdzie);
    return wynik;
}

QString opisWartosciPliku(QSqlDatabase db, const WartoscPliku &w, const QVariant &id)
{
    const dictionaries::OpisWartosci opis = dictionaries::opisPola(db, w.tabela, w.kolumna, id);
    const QString co =
        opis.co + QStringLiteral(", wartość ") +
        pokazWartosc(w.regula.isEmpty() ? w.wartosc : QVariant(w.wartosc.toDouble())) +
        QStringLiteral(": ") +
        zKropka(w.regula.isEmpty()
                    ? QStringLiteral("wartość niezgodna z typem kolumny (%1)").arg(w.typ)
                    : w.regula);
    return opis.gdzie.isEmpty() ? co : co + QLatin1Char(' ') + zKropka(opis.gdzie);
}

QString tekstWartosci(const QString &naglowek, const QStringList &wiersze, bool wiecej)
{
    constexpr int kPokazane = 20;
    QStringList linie{naglowek};
    linie += wiersze.mid(0, kPokazane);
    if (wiersze.size() > kPokazane || wiecej)
        linie << (wiersze.size() > kPokazane
                      ? QStringLiteral("... i %1 innych.").arg(wiersze.size() - kPokazane)
                      : QStringLiteral("... i inne."));
    return linie.join(QChar(13));
}

QString tekstPrzyjetychWartosci(const QString &co, const QStringList &wiersze, bool wiecej)
{
    return tekstWartosci(co + QStringLiteral(" wartości, których program nie przyjąłby przy "
                                             "wpisywaniu albo które nie pasują do typu swojej "
                                             "kolumny. Przyjęto je bez zmian - popraw je:"),
                         wiersze, wiecej);
}

QString tekstOdmowy(const QString &naglowek, const WynikSprawdzenia &w)
{
    return naglowek + QChar(13) + core::liniaOpisuBledu(w.blad);
}

} // namespace maintenance
