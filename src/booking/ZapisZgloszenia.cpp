#include "booking/ZapisZgloszenia.h"

#include "booking/KlientZapis.h"

#include "core/Database.h"
#include "core/Kalendarz.h"
#include "core/Liczniki.h"
#include "core/Lookups.h"
#include "core/Schema.h"
#include "core/Utils.h"
#include "dictionaries/KwotaObca.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace booking
{

namespace
{

const QString kBladLpZ = QStringLiteral("Nie można odczytać pozycji LpZ.");

// The engine's error as the program reads it; `opis`, where given, says it in the save's own
// words, unless another desk's hold refused the statement.
core::BladBazy blad(const QSqlError &e, const QString &opis = QString())
{
    core::BladBazy b = core::bladZapytania(e);
    if (!opis.isEmpty() && !core::zajetaBaza(b))
        b.opis = opis;
    return b;
}

bool wykonaj(QSqlQuery &q, const QString &sql, const QVariantList &wartosci)
{
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : wartosci)
        q.addBindValue(v);
    return q.exec();
}

// The next number of a counter (MAX+1, or 1) under its lock. A failed read is told with the
// save's own words and the database's text after them, never passed off as a number.
std::optional<int> nastepnyNumer(QSqlDatabase db, const QString &kolumna, const QString &tabela,
                                 const QString &warunek, const QVariant &wartosc,
                                 const QString &opis, core::BladBazy *b)
{
    QSqlError e;
    const std::optional<int> n = core::nextNumber(db, kolumna, tabela, warunek, {wartosc}, &e);
    if (!n)
        *b = blad(e, opis + QChar(13) + core::opisBledu(e));
    return n;
}

// A row the save relies on is gone (another desk deleted it): said in words, with no error
// number, since the database itself refused nothing.
core::BladBazy brakWiersza(const QString &opis)
{
    return {false, QString(), opis};
}

QString pytanie(const QString &pierwszaLinia)
{
    return pierwszaLinia + QChar(13) + QChar(13) + QStringLiteral("Czy tak ma pozostać ?");
}

core::BladBazy brakZgloszenia()
{
    return brakWiersza(QStringLiteral("Zgłoszenie nie istnieje - mogło zostać usunięte na innym "
                                      "stanowisku. Zmiany nie zostały zapisane."));
}

core::BladBazy zmienioneZgloszenie(int id)
{
    return brakWiersza(QStringLiteral("Zgłoszenie nr %1 zostało zmienione na innym stanowisku - "
                                      "zmiany nie zostały zapisane.")
                           .arg(id));
}

// The foreign amount at the rates the database holds when the save commits (`teraz`): where
// the window worked it out at other rates of its currency, and the booking is one a re-pricing
// re-costs (dated today or later), it is worked out again from the złoty amount, as a
// re-pricing after the save would have done.
void przeliczKwoteObca(const ZapisWierszy &z, const dictionaries::KursyWalut &teraz,
                       const QStringList &nazwy, QVariantList &wartosci)
{
    const qsizetype obca = nazwy.indexOf(QStringLiteral("KosztEU"));
    const qsizetype zlote = nazwy.indexOf(QStringLiteral("Koszt"));
    const qsizetype data = nazwy.indexOf(QStringLiteral("Data"));
    if (obca < 0 || zlote < 0 || data < 0 || wartosci.at(obca).isNull() ||
        wartosci.at(data).toString() < z.dzis)
        return;
    const std::optional<double> przed = dictionaries::kursKwotyObcej(z.waluta, *z.kursy);
    const std::optional<double> po = dictionaries::kursKwotyObcej(z.waluta, teraz);
    if (po && przed != po)
        wartosci[obca] = dictionaries::kwotaObca(wartosci.at(zlote), z.waluta, teraz);
}

std::function<void()> &chwilaPoSlownikach()
{
    static std::function<void()> f;
    return f;
}

} // namespace

void ustawChwilePoSlownikach(std::function<void()> chwila)
{
    chwilaPoSlownikach() = std::move(chwila);
}

QDate dataZgloszenia(const QString &tekst)
{
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return QDate();
    QDate d = core::dataZPola(t);
    if (d.isValid())
        return d;
    // Day and month without a leading zero, and dashes or slashes between the parts, as the
    // regional settings also read dates.
    for (const QString &format :
         {QStringLiteral("d.M.yyyy"), QStringLiteral("d-M-yyyy"), QStringLiteral("d/M/yyyy")}) {
        d = QDate::fromString(t, format);
        if (d.isValid())
            return d;
    }
    return QDate();
}

QString dataDoZapisu(const QString &tekst)
{
    const QDate d = dataZgloszenia(tekst);
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : tekst;
}

std::optional<int> liczbaSztuk(const QString &tekst, int min)
{
    if (!core::czyLiczba(tekst))
        return std::nullopt;
    const double v = QLocale().toDouble(tekst.trimmed());
    if (v != std::floor(v) || v < min || v > 32767)
        return std::nullopt;
    return int(v);
}

double kwotaZPola(const QString &tekst)
{
    return dictionaries::kwotaWpisana(tekst).kwota;
}

std::optional<BladZgloszenia> sprawdzZgloszenie(const PolaZgloszenia &p, bool mapaAktywna)
{
    using P = PoleZgloszenia;
    const QString popraw = QStringLiteral(" - Popraw!");
    if (!dataZgloszenia(p.data).isValid())
        return BladZgloszenia{P::Data, QStringLiteral("Niepoprawnie wprowadzona DATA WYJAZDU") +
                                           popraw};
    if (p.rodzaj.isEmpty())
        return BladZgloszenia{P::Rodzaj,
                              QStringLiteral("Nie wskazano CZEGO DOTYCZY TRANSPORT") + popraw};
    if (!liczbaSztuk(p.ilosc, 1))
        return BladZgloszenia{P::Ilosc, QStringLiteral("ILOŚĆ nie jest liczbą") + popraw};
    if (p.dodatkowe && !liczbaSztuk(p.iloscDB, 0))
        return BladZgloszenia{P::IloscDB,
                              QStringLiteral("ILOŚĆ ") +
                                  (p.indeksRodzaju == 0 ? QStringLiteral("DODATKOWEGO BAGAŻU")
                                                        : QStringLiteral("PACZEK PONADNORMATYWNYCH")) +
                                  QStringLiteral(" nie jest liczbą") + popraw};
    if (p.zwierzeta && !liczbaSztuk(p.iloscZ, 0))
        return BladZgloszenia{P::IloscZ, QStringLiteral("ILOŚĆ ZWIERZĄTnie jest liczbą") + popraw};
    const QString brakMiejsca = QStringLiteral("Nie wskazano lokalizacji") + popraw;
    const QString brakMiejscowosci = QStringLiteral("Nie wprowadzono NAZWY MIEJSCOWOŚCI") + popraw;
    if (p.kraj1.isEmpty())
        return BladZgloszenia{P::Kraj1, QStringLiteral("Nie wskazano KRAJU WYJAZDU") + popraw};
    if (p.miejscowosc1.isEmpty())
        return BladZgloszenia{P::Miejscowosc1, brakMiejscowosci};
    if (mapaAktywna && !p.miejsce1)
        return BladZgloszenia{P::Lokalizacja1, brakMiejsca};
    if (p.region1.isEmpty())
        return BladZgloszenia{P::Region1, QStringLiteral("Nie wprowadzono REJONU WYJAZDU ") + popraw};
    if (p.kraj2.isEmpty())
        return BladZgloszenia{P::Kraj2, QStringLiteral("Nie wskazano KRAJU DOCELOWEGO") + popraw};
    if (p.miejscowosc2.isEmpty())
        return BladZgloszenia{P::Miejscowosc2, brakMiejscowosci};
    if (mapaAktywna && !p.miejsce2)
        return BladZgloszenia{P::Lokalizacja2, brakMiejsca};
    if (p.region2.isEmpty())
        return BladZgloszenia{P::Region2, QStringLiteral("Nie wprowadzono REJONU DOCELOWEGO") + popraw};
    // An amount a server's column would give back as another, or cut, is not stored.
    const QString koszt = QStringLiteral("KOSZT TRANSPORTU [PLN]");
    if (const QString b = dictionaries::bladKwotyWpisanej(p.koszt, koszt); !b.isEmpty())
        return BladZgloszenia{P::Koszt, b + popraw};
    QString kosztEU = QStringLiteral("KOSZT TRANSPORTU [") + p.walutaObca + QLatin1Char(']');
    // A trip within the home country has both boxes in złoty: the message says which it means.
    if (kosztEU == koszt)
        kosztEU += QStringLiteral(" (drugie pole, po \u201elub\u201d)");
    if (const QString b = dictionaries::bladKwotyWpisanej(p.kosztEU, kosztEU);
        !p.bezKwotyObcej && !b.isEmpty())
        return BladZgloszenia{P::KosztEU, b + popraw};
    if (!p.adresat)
        return std::nullopt;
    if (p.nazwiskoAdresata.isEmpty())
        return BladZgloszenia{P::NazwiskoAdresata,
                              QStringLiteral("Nie wprowadzono NAZWISKA i IMIENIA odbiorcy paczki") +
                                  popraw};
    if (p.telefonAdresata.isEmpty())
        return BladZgloszenia{P::TelefonAdresata,
                              QStringLiteral("Nie wprowadzono TELEFONU odbiorcy paczki ") + popraw};
    if (p.dataZP.isEmpty() && p.nrZP.isEmpty() && p.dzienZP.isEmpty())
        return std::nullopt;
    if (!dataZgloszenia(p.dataZP).isValid())
        return BladZgloszenia{P::DataZP,
                              QStringLiteral("Niepoprawnie wprowadzona DATA ZLECENIA / NADANIA") +
                                  popraw};
    if (p.nrZP.isEmpty())
        return BladZgloszenia{P::NrZP,
                              QStringLiteral("Nie wprowadzono NUMERU ZLECENIA / NADANIA") + popraw};
    if (!dataZgloszenia(p.dzienZP).isValid())
        return BladZgloszenia{P::DzienZP,
                              QStringLiteral("Niepoprawnie wprowadzona DATA DOSTARCZENIA") + popraw};
    return std::nullopt;
}

QStringList pytaniaOKoszt(const QString &koszt, const QString &kosztEU, const QString &waluta,
                          bool roznica)
{
    QStringList p;
    if (kwotaZPola(koszt) == 0)
        p << pytanie(QStringLiteral("!!! KOSZT TRANSPORTU wynosi 0,00 [PLN] !!!"));
    if (!kosztEU.isEmpty() && kwotaZPola(kosztEU) == 0)
        p << pytanie(QStringLiteral("!!! KOSZT TRANSPORTU wynosi 0,00 [") + waluta +
                     QStringLiteral("]  !!!"));
    if (roznica)
        p << pytanie(QStringLiteral("Wystąpiła RÓŻNICA pomiędzy kosztem szacowanym a rzeczywistym !!!"));
    return p;
}

core::BladBazy zapiszZgloszenia(QSqlDatabase db, const ZapisWierszy &z, QVector<int> *ids,
                                bool *zmienione, bool *slownikZmieniony)
{
    if (zmienione)
        *zmienione = false;
    if (slownikZmieniony)
        *slownikZmieniony = false;
    QStringList nazwy;
    QVariantList wartosci;
    QVariant data;
    for (const Kolumna &k : z.kolumny) {
        nazwy << k.nazwa;
        wartosci << k.wartosc;
        if (k.nazwa == QLatin1String("Data"))
            data = k.wartosc;
    }
    // The next position on the date's day list, asked with the date's counter held.
    const auto nastepnaPozycja = [&db, &data](core::BladBazy *b) {
        return nastepnyNumer(db, QStringLiteral("LpZ"), QStringLiteral("TS_Zgloszenia"),
                             QStringLiteral("Data=?"), data, kBladLpZ, b);
    };
    QVector<int> zapisane;
    core::Transaction t(db);
    if (!t.isActive())
        return blad(db.lastError());
    // The rates held first, before any row: a re-pricing holds them before the bookings it
    // re-costs.
    if (z.kursy) {
        QString opis;
        const std::optional<dictionaries::KursyWalut> teraz =
            dictionaries::kursyNaCzasZapisu(db, false, &opis);
        if (!teraz)
            return blad(db.lastError(), opis);
        przeliczKwoteObca(z, *teraz, nazwy, wartosci);
    }
    // The countries and regions held, and the booking a change overwrites, in the one order of
    // every write: none is deleted before the commit, and what is compared below is what is
    // overwritten.
    {
        QSqlError e;
        QVector<core::TrzymanyWiersz> zmieniany;
        if (z.idZgloszenia > 0)
            zmieniany << core::TrzymanyWiersz{QStringLiteral("TS_Zgloszenia"), z.idZgloszenia};
        const std::optional<core::WierszSlownika> brak =
            core::brakujacyWierszSlownika(db, z.slowniki, &e, zmieniany);
        if (e.isValid())
            return blad(e);
        if (brak) {
            if (slownikZmieniony)
                *slownikZmieniony = true;
            return brakWiersza(core::brakWierszaSlownika(
                *brak, z.idZgloszenia > 0 ? QStringLiteral("Zmiany nie zostały zapisane.")
                                          : QStringLiteral("Zgłoszenie nie zostało zapisane.")));
        }
        if (chwilaPoSlownikach())
            chwilaPoSlownikach()();
    }
    QSqlQuery q(db);
    if (z.idZgloszenia > 0) {
        QSqlError e;
        QStringList wybor;
        for (const QString &n : std::as_const(nazwy))
            wybor << core::ident(n);
        wybor << QStringLiteral("Data");
        if (!wykonaj(q,
                     QStringLiteral("SELECT ") + wybor.join(QStringLiteral(", ")) +
                         QStringLiteral(" FROM TS_Zgloszenia WHERE ID=?"),
                     {z.idZgloszenia}))
            return blad(q.lastError());
        if (!q.next())
            return q.lastError().isValid() ? blad(q.lastError()) : brakZgloszenia();
        for (qsizetype i = 0; i < z.odczytane.size() && i < nazwy.size(); ++i) {
            if (!core::takaSamaWartosc(q.value(int(i)), z.odczytane.at(i))) {
                if (zmienione)
                    *zmienione = true;
                return zmienioneZgloszenie(z.idZgloszenia);
            }
        }
        const QVariant zapisanaData = q.value(int(nazwy.size()));
        q.finish();
        QStringList przypisania;
        for (const QString &n : std::as_const(nazwy))
            przypisania << core::ident(n) + QStringLiteral("=?");
        QVariantList w = wartosci;
        // Moved to another date, the booking goes to the end of that day's list: keeping its
        // position would give two bookings of the day the same one.
        if (!data.isNull() &&
            (zapisanaData.isNull() || zapisanaData.toString() != data.toString())) {
            if (!core::lockCounter(db, QStringLiteral("LpZ"), data.toString(), &e))
                return blad(e);
            core::BladBazy b;
            const std::optional<int> lpZ = nastepnaPozycja(&b);
            if (!lpZ)
                return b;
            przypisania << QStringLiteral("LpZ=?");
            w << *lpZ;
        }
        // A key once given is never given again: a key of this installation stays with its
        // booking (after a renumbering its ID is no longer the number the key was made from,
        // and may be one another key was made from); another installation's key, or none,
        // gives way to a fresh one of this installation.
        QString opis;
        QVariant zrodlo;
        const QString klucz = core::kluczPoprawianego(db, QStringLiteral("TS_Zgloszenia"),
                                                      z.literaBazy, z.idZgloszenia, &opis, &zrodlo);
        if (klucz.isEmpty())
            return {false, QString(), opis};
        przypisania << QStringLiteral("IDUni=?") << QStringLiteral("ZrodloKlucza=?");
        w << klucz << zrodlo << z.idZgloszenia;
        if (!wykonaj(q,
                     QStringLiteral("UPDATE TS_Zgloszenia SET ") +
                         przypisania.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ID=?"),
                     w))
            return blad(q.lastError());
        if (q.numRowsAffected() == 0)
            return brakZgloszenia();
        zapisane << z.idZgloszenia;
    } else {
        const QStringList noweNazwy = QStringList{QStringLiteral("A1"), QStringLiteral("A2"),
                                                  QStringLiteral("IDP"), QStringLiteral("LpZ"),
                                                  QStringLiteral("Potwierdz")} +
                                      nazwy;
        // Another desk saving for the same date (or marking a client today) waits here until
        // this transaction ends, so that no position or number is handed out twice.
        QSqlError e;
        if (!core::lockCounter(db, QStringLiteral("LpZ"), data.toString(), &e) ||
            !core::lockCounter(db, QStringLiteral("NrLP"), z.dzis, &e))
            return blad(e);
        QString opis;
        qint64 numer = 0;
        for (int k = 0; k < z.liczba; ++k) {
            // The next day-list position of the date, counting the rows of this save.
            core::BladBazy b;
            const std::optional<int> lpZ = nastepnaPozycja(&b);
            if (!lpZ)
                return b;
            // The numbers of every row of the save, taken at once.
            if (k == 0) {
                numer = core::numeryNowychWierszy(db, QStringLiteral("TS_Zgloszenia"),
                                                  z.literaBazy, z.liczba, &opis);
                if (numer < 0)
                    return blad(db.lastError(), opis);
            }
            const int id = core::dodajWierszZKluczem(
                db, QStringLiteral("TS_Zgloszenia"), noweNazwy,
                QVariantList{0, 0, z.idKlienta, *lpZ, 0} + wartosci, z.literaBazy, &opis,
                numer > 0 ? numer + k : 0);
            if (id <= 0)
                return blad(db.lastError(), opis);
            zapisane << id;
        }
        core::BladBazy b;
        const std::optional<int> nrLP = nastepnyNumer(
            db, QStringLiteral("NrLP"), QStringLiteral("TS_Klienci"), QStringLiteral("DataLP=?"),
            z.dzis, QStringLiteral("Nie można odczytać numeru NrLP."), &b);
        if (!nrLP)
            return b;
        if (!wykonaj(q, QStringLiteral("UPDATE TS_Klienci SET DataLP=?, NrLP=? WHERE ID=?"),
                     {z.dzis, *nrLP, z.idKlienta}))
            return blad(q.lastError());
        // No client row to mark: the bookings would belong to nobody, so none is kept.
        if (q.numRowsAffected() == 0)
            return brakWiersza(QStringLiteral("Klient nie istnieje - mógł zostać usunięty na "
                                              "innym stanowisku. Zgłoszenie nie zostało "
                                              "zapisane."));
    }
    if (!t.commit())
        return blad(db.lastError());
    if (ids)
        *ids = zapisane;
    return {};
}

QString tekstBleduZapisu(const core::BladBazy &b)
{
    return b.numer.isEmpty() ? b.opis : core::tekstBledu(b);
}

} // namespace booking
