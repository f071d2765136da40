/*
 * Decides from the vehicle table alone which vehicles a print run or a publishing takes, and
 * builds the message when none would be taken. maLadunek is the base test: doDruku and
 * doPublikacji build on it, and nicDoDruku and nicDoPublikacji apply those tests across the whole
 * vehicle list. nicNieWydrukowano covers a run that started but printed no page. Every operator
 * message splits its lines with a carriage return.
 */
#include "printing/Zaznaczenia.h"

#include <algorithm>

namespace printing
{

namespace
{
const QChar kCr(13);

bool zaznaczony(const mainwindow::Pojazd &p)
{
    return std::any_of(p.drukuj.cbegin(), p.drukuj.cend(), [](int m) { return m > 0; });
}

// Nothing of the document is ticked: what to tick.
QString nieZaznaczono(int dokument, const std::array<int, 5> &kolejnosc)
{
    // Any document number other than 1 or 2 gets the parcel-label wording.
    const QString co = dokument == 1   ? QStringLiteral("żadnej listy przewozowej")
                       : dokument == 2 ? QStringLiteral("żadnego pojazdu do naklejek na bagaże")
                                       : QStringLiteral("żadnego pojazdu do naklejek na paczki");
    return QStringLiteral("Nie zaznaczono do drukowania ") + co + QLatin1Char('.') + kCr +
           QStringLiteral("Zaznacz w tabeli pojazdów przełącznik ") +
           nazwyPrzelacznikow(dokument, kolejnosc) + QStringLiteral(" przy pojeździe z ładunkiem.");
}
} // namespace

bool maLadunek(const mainwindow::Pojazd &p)
{
    // Stages 1 to 4 are held at indexes 0 to 3 of osoby and jednostki.
    for (int k = 0; k < 4; ++k)
        if (p.osoby[k] > 0 || p.jednostki[k] > 0)
            return true;
    return false;
}

bool doDruku(const mainwindow::Pojazd &p, int dokument, const std::array<int, 5> &kolejnosc)
{
    if (!maLadunek(p))
        return false;
    // Labels look only at the first switch, whatever the stage order is.
    if (dokument != 1)
        return p.drukuj[0] > 0;
    for (int g = 1; g <= 4; ++g) {
        // A page order outside 1 to 4 falls back to the group's own stage. Example: with kolejnosc
        // {_,3,4,1,2}, group 1 prints if drukuj[0] > 0 and stage 3 (index 2) carries persons or
        // parcels.
        const int k = kolejnosc[g] >= 1 && kolejnosc[g] <= 4 ? kolejnosc[g] : g;
        if (p.drukuj[g - 1] > 0 && (p.osoby[k - 1] > 0 || p.jednostki[k - 1] > 0))
            return true;
    }
    return false;
}

bool doPublikacji(const mainwindow::Pojazd &p)
{
    return !maLadunek(p) || zaznaczony(p);
}

QString nazwyPrzelacznikow(int dokument, const std::array<int, 5> &kolejnosc)
{
    if (dokument != 1)
        return QStringLiteral("D");
    QStringList s;
    for (int k = 1; k <= 4; ++k)
        s << QStringLiteral("S%1").arg(kolejnosc[k]);
    // The header names are taken in page order. Example: kolejnosc {_,2,1,3,4} gives "S2, S1, S3
    // lub S4".
    return s.mid(0, 3).join(QStringLiteral(", ")) + QStringLiteral(" lub ") + s.last();
}

QString nicDoDruku(const QVector<mainwindow::Pojazd> &pojazdy, int dokument,
                   const std::array<int, 5> &kolejnosc)
{
    if (std::any_of(pojazdy.cbegin(), pojazdy.cend(), [&](const mainwindow::Pojazd &p) {
            return doDruku(p, dokument, kolejnosc);
        }))
        return QString();
    // All vehicles are unloaded here, so the message says there is nothing to print rather than
    // asking for a tick.
    if (std::none_of(pojazdy.cbegin(), pojazdy.cend(), maLadunek))
        return QStringLiteral("Brak danych do drukowania - Przerywam!");
    return nieZaznaczono(dokument, kolejnosc);
}

QString nicNieWydrukowano(int dokument, const std::array<int, 5> &kolejnosc)
{
    if (dokument == 2)
        return QStringLiteral("Nie wydrukowano żadnej naklejki na bagaże: zaznaczone pojazdy nie "
                              "zabierają pasażerów.");
    if (dokument == 3)
        return QStringLiteral("Nie wydrukowano żadnej naklejki na paczki: zaznaczone pojazdy nie "
                              "wiozą paczek.");
    // Any other document falls back to the passenger-list wording, which is always built for
    // document 1.
    return nieZaznaczono(1, kolejnosc);
}


QString nicDoPublikacji(const QVector<mainwindow::Pojazd> &pojazdy, int dokument,
                        const std::array<int, 5> &kolejnosc)
{
    // An empty list gets no message here; the publish button rejects an empty vehicle table
    // earlier.
    if (pojazdy.isEmpty() || std::any_of(pojazdy.cbegin(), pojazdy.cend(), doPublikacji))
        return QString();
    return QStringLiteral("Nie zaznaczono żadnego pojazdu do publikowania.") + kCr +
           QStringLiteral("Zaznacz w tabeli pojazdów przełącznik ") +
           nazwyPrzelacznikow(dokument, kolejnosc) +
           QStringLiteral(" przy pojeździe, którego listę chcesz opublikować.");
}

} // namespace printing
