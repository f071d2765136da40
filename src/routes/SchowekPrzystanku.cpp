/*
 * Copies the selected stop of a stage's list to the clipboard as plain text. The constructor puts
 * a copy button on each of the four list bars and ties its click to Kopiuj with that stage. Kopiuj
 * takes the selected row from ListyPrzystankow, wczytajPrzystanek reads that booking again from
 * the day and main databases, and tekstPrzystanku formats it. z() finds the object again as a
 * named child of the stop-order tab.
 */
#include "routes/SchowekPrzystanku.h"

#include "core/Database.h"
#include "core/Komunikat.h"
#include "core/Lookups.h"
#include "routes/KolejnoscTab.h"
#include "mainwindow/Kontrolki.h"
#include "mainwindow/OknoGlowne.h"
#include "routes/ListyPrzystankow.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QToolButton>

namespace routes
{

namespace
{

const QString kCrLf = QStringLiteral("\r\n");

QString pole(const QHash<QString, QVariant> &wiersz, const QString &kolumna)
{
    const QVariant v = wiersz.value(kolumna);
    // A Null value and a column the row lacks both give an empty string.
    return v.isNull() ? QString() : v.toString();
}

QString kwota(const QVariant &v)
{
    if (v.isNull())
        return {};
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    // No grouping, and the fewest digits that give the value back: 1234.5 becomes "1234,5" where
    // the decimal sign is a comma, not "1 234,50".
    return l.toString(v.toDouble(), 'f', QLocale::FloatingPointShortest);
}

QString zlacz(const QHash<QString, QVariant> &wiersz, std::initializer_list<QString> kolumny)
{
    QStringList czesci;
    for (const QString &k : kolumny)
        czesci << pole(wiersz, k);
    // Empty parts keep their blanks: Nazwisko "Kowalski", Imie Null and Telefon1 "123" give
    // "Kowalski  123", so the layout of the text never shifts.
    return czesci.join(QLatin1Char(' '));
}

// Every column of the booking's row of a connection, by name.
lists::BladBazy wiersz(QSqlDatabase db, const QString &tabela, int id,
                       QHash<QString, QVariant> &wynik, bool *jest)
{
    // Cleared first, so a failed or empty read never leaves an earlier row's columns behind.
    wynik.clear();
    *jest = false;
    QSqlQuery q(db);
    if (!lists::wykonajZapytanie(
            q, {QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(tabela), {id}}))
        return lists::bladZapytania(q.lastError());
    // No row: the query's error when it reported one, else the same empty BladBazy as success,
    // with *jest still false.
    if (!q.next())
        return q.lastError().isValid() ? lists::bladZapytania(q.lastError())
                                       : lists::BladBazy{};
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        wynik.insert(r.fieldName(i), q.value(i));
    *jest = true;
    return {};
}

} // namespace

QString tekstPrzystanku(const lists::WyjazdDoSchowka &w)
{
    const auto &z = w.zgloszenie;
    QString s = zlacz(w.klient, {QStringLiteral("Nazwisko"), QStringLiteral("Imie"),
                                 QStringLiteral("Telefon1")});
    if (!w.klient.value(QStringLiteral("Telefon2")).isNull())
        s += QLatin1Char(' ') + pole(w.klient, QStringLiteral("Telefon2"));
    s += kCrLf;
    s += zlacz(z, {QStringLiteral("1Telefon1"), QStringLiteral("1Telefon2")}) + kCrLf;
    s += w.kraj1 + QLatin1Char(' ') +
         zlacz(z, {QStringLiteral("Kod1"), QStringLiteral("Miejscowosc1"),
                   QStringLiteral("Ulica1"), QStringLiteral("Dom1")}) +
         kCrLf;
    s += zlacz(z, {QStringLiteral("2Telefon1"), QStringLiteral("2Telefon2")}) + kCrLf;
    s += w.kraj2 + QLatin1Char(' ') +
         zlacz(z, {QStringLiteral("Kod2"), QStringLiteral("Miejscowosc2"),
                   QStringLiteral("Ulica2"), QStringLiteral("Dom2")}) +
         kCrLf;
    s += zlacz(z, {QStringLiteral("Nazwisko"), QStringLiteral("Telefon"),
                   QStringLiteral("Telefon2")}) +
         kCrLf;
    s += QStringLiteral("Koszt: ") + kwota(z.value(QStringLiteral("Koszt"))) +
         QStringLiteral(" [PLN] ") + kwota(z.value(QStringLiteral("KosztEU")));
    return s;
}

lists::BladBazy wczytajPrzystanek(int id, lists::WyjazdDoSchowka &w, bool *jest)
{
    w = {};
    lists::BladBazy b =
        wiersz(core::ConDzien(), QStringLiteral("TS_Zgloszenia"), id, w.zgloszenie, jest);
    // A read error, or a booking no longer in the day file, ends here before the client is looked
    // up.
    if (!b.ok || !*jest)
        return b;
    // A client missing from the main database is not an error: w.klient stays empty and the text
    // keeps blank client fields.
    bool klient = false;
    b = wiersz(core::ConBaza(), QStringLiteral("TS_Klienci"),
               w.zgloszenie.value(QStringLiteral("IDP")).toInt(), w.klient, &klient);
    if (!b.ok)
        return b;
    // A country that is not set has no name rather than that of country 0.
    for (auto [kolumna, nazwa] : {std::pair{QStringLiteral("Kraj1"), &w.kraj1},
                                  std::pair{QStringLiteral("Kraj2"), &w.kraj2}}) {
        const QVariant kraj = w.zgloszenie.value(kolumna);
        *nazwa = kraj.isNull() ? QString() : core::GetKraj(kraj.toInt());
    }
    return {};
}

SchowekPrzystanku::SchowekPrzystanku(mainwindow::OknoGlowne &okno)
    : QObject(okno.T3), m_okno(okno)
{
    setObjectName(QStringLiteral("SchowekPrzystanku"));
    routes::KolejnoscTab &t3 = *routes::T3(okno);
    struct Miejsce {
        int etap;
        QFrame *pasek;
        double x;
    };
    // Stage 1's button sits far along its bar (x 8220), the other three at the left edge; the
    // names run Picture8 to Picture11 from etap + 7.
    const Miejsce miejsca[] = {{1, t3.P9, 8220}, {2, t3.P11, 60}, {3, t3.P15, 60}, {4, t3.P16, 60}};
    for (const Miejsce &m : miejsca) {
        QToolButton *b = mainwindow::utworzIkone(
            m.pasek, QStringLiteral("Picture%1").arg(m.etap + 7), QStyle::SP_FileDialogDetailedView,
            QStringLiteral("kopiuj wskazany wyjazd do schowka"), QRectF(m.x, 60, 240, 240));
        b->setAutoRaise(true);
        b->setAutoFillBackground(true);
        b->setBackgroundRole(QPalette::Highlight);
        b->raise();
        // The bar's heading starts after the button, not under it.
        for (QLabel *napis : m.pasek->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            const QRect g = napis->geometry();
            // An overlapped heading is moved to start 4 pixels past the button's right(): from x
            // 10, with right() at 25, it moves by 19 to x 29.
            if (g.intersects(b->geometry()))
                napis->setGeometry(g.translated(b->geometry().right() + 4 - g.left(), 0));
        }
        m_przyciski[m.etap] = b;
        const int e = m.etap;
        connect(b, &QToolButton::clicked, this, [this, e] { Kopiuj(e); });
    }
}

SchowekPrzystanku *SchowekPrzystanku::z(mainwindow::OknoGlowne &okno)
{
    // Null while the tab page does not exist; otherwise the child named in the constructor.
    return okno.T3 ? routes::T3(okno)->findChild<SchowekPrzystanku *>(
                         QStringLiteral("SchowekPrzystanku"), Qt::FindDirectChildrenOnly)
                   : nullptr;
}

QToolButton *SchowekPrzystanku::przycisk(int etap) const
{
    // opisListy turns any stage outside 1 to 4 into 1, so slot 0 is never read.
    return m_przyciski[opisListy(etap).etap];
}

void SchowekPrzystanku::Kopiuj(int etap)
{
    ListyPrzystankow *listy = ListyPrzystankow::z(m_okno);
    if (!listy || !listy->aktualne())
        return;
    const int i = listy->biezacy(etap);
    if (i < 0)
        return;
    lists::WyjazdDoSchowka w;
    bool jest = false;
    // The booking is read again by its ID, so the text shows what the databases hold now rather
    // than the row on screen.
    const lists::BladBazy b = wczytajPrzystanek(listy->przystanki(etap).at(i).id, w, &jest);
    if (!b.ok) {
        core::Komunikat(lists::tekstBledu(b));
        return;
    }
    // A booking gone from the day file is skipped without a message.
    if (!jest)
        return;
    QGuiApplication::clipboard()->setText(tekstPrzystanku(w));
    core::Komunikat(QStringLiteral("Wskazana pozycja skopiowana do schowka."), 2, 64);
}

} // namespace routes
