/*
 * Builds the label tables from the current vehicle's stop lists. listyPojazdu reads the stage-1
 * and stage-3 selections from the day database, and daneNaklejek looks up the clients, countries
 * and pick-up vehicles those rows name. naklejkiPaczek and naklejkiBagazu walk the rows through
 * dlaWierszy and format each label's texts. The zbuduj functions do all three steps and store the
 * result in the shared LabelsState, so the latest build of either kind replaces the previous one.
 */
#include "labels/Naklejki.h"

#include "core/Database.h"
#include "core/Lookups.h"
#include "printing/PolaDruku.h"

#include <QSqlQuery>

namespace labels
{

using namespace printing::druk;

namespace
{

// A Null column reads as 0, so a row without IDP or a country is looked up under key 0.
int id(const QSqlRecord &r, const char *kolumna)
{
    const QVariant v = pole(r, kolumna);
    return v.isNull() ? 0 : v.toInt();
}

QString nazwaKlienta(const QSqlRecord &k)
{
    return trim({tekst(k, "Nazwisko"), tekst(k, "Imie")});
}

// Telefon1, and Telefon2 behind a blank when there is one.
QString telefony(const QSqlRecord &k)
{
    // Telefon2 is tested for Null, not for emptiness, so an empty but non-Null Telefon2 still adds
    // the blank before obetnij is applied.
    QString t = tekst(k, "Telefon1");
    if (!pole(k, "Telefon2").isNull())
        t += QLatin1Char(' ') + tekst(k, "Telefon2");
    return obetnij(t);
}

// Side 1 (pick-up) or 2 (delivery): "Kod Miejscowosc NrM" and "Ulica Dom".
QString miejscowosc(const QSqlRecord &r, char s)
{
    // The side is a single character appended to each column name, e.g. '1' turns "Kod" into
    // "Kod1".
    const QByteArray n(1, s);
    return trim({tekst(r, ("Kod" + n).constData()), tekst(r, ("Miejscowosc" + n).constData()),
                 tekst(r, ("NrM" + n).constData())});
}

QString ulica(const QSqlRecord &r, char s)
{
    const QByteArray n(1, s);
    return trim({tekst(r, ("Ulica" + n).constData()), tekst(r, ("Dom" + n).constData())});
}

QString kraj(const DaneNaklejek &dane, const QSqlRecord &r, const char *kolumna)
{
    // A country missing from the hash comes back as an empty QString.
    return dane.kraje.value(id(r, kolumna));
}

// Each row of the lists with its direction (0 outbound, 1 return) whose Co is `co` and whose
// client is there.
template <typename F>
void dlaWierszy(const ListyNaklejek &listy, const DaneNaklejek &dane, const QString &co, F f)
{
    // The outbound list sits at index 0, so the direction passed to f is simply the list's index.
    const QVector<QSqlRecord> *lista[] = {&listy.wyjazd, &listy.powrot};
    for (int kierunek = 0; kierunek < 2; ++kierunek) {
        for (const QSqlRecord &r : *lista[kierunek]) {
            if (tekst(r, "Co") != co)
                continue;
            // Rows whose client is not in dane.klienci produce no label.
            const auto k = dane.klienci.constFind(id(r, "IDP"));
            if (k == dane.klienci.cend())
                continue;
            f(kierunek, r, *k);
        }
    }
}

} // namespace

LabelsState &labelsState()
{
    // A function-local static, created on the first call and shared by every caller.
    static LabelsState s;
    return s;
}

void resetLabelsState() { labelsState() = LabelsState(); }

QVector<QSqlRecord> wierszeListy(const mainwindow::WyborPrzystankow &wybor)
{
    QVector<QSqlRecord> out;
    QSqlDatabase db = core::ConDzien();
    // A vehicle ID of zero or less, or a closed day database, gives no rows; failures in prepare
    // or exec also return what was read so far, which is nothing.
    if (wybor.idAuta <= 0 || !db.isOpen())
        return out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(wybor.sql()))
        return out;
    // Values are bound positionally in the order wartosci returns them, which must match the
    // placeholders in sql().
    for (const QVariant &v : wybor.wartosci())
        q.addBindValue(v);
    if (!q.exec())
        return out;
    while (q.next())
        out.append(q.record());
    return out;
}

ListyNaklejek listyPojazdu()
{
    const auto &etapy = mainwindow::mainState().TabEtapy;
    // Entries 1 and 3 of TabEtapy are the outbound and return pick-up stages.
    return {wierszeListy(etapy[1].wybor), wierszeListy(etapy[3].wybor)};
}

DaneNaklejek daneNaklejek(const ListyNaklejek &listy)
{
    DaneNaklejek d;
    for (const QVector<QSqlRecord> *lista : {&listy.wyjazd, &listy.powrot}) {
        for (const QSqlRecord &r : *lista) {
            const int idp = id(r, "IDP");
            // Only found clients are stored, so a failed look-up is repeated for every later row
            // of that client.
            if (!d.klienci.contains(idp)) {
                const QSqlRecord k = klient(idp);
                if (!k.isEmpty())
                    d.klienci.insert(idp, k);
            }
            for (const char *kolumna : {"Kraj1", "Kraj2"}) {
                const int k = id(r, kolumna);
                // Countries and vehicles are stored even when the look-up returns an empty text,
                // so each ID is asked for only once.
                if (!d.kraje.contains(k))
                    d.kraje.insert(k, core::GetKraj(k));
            }
            const int a = id(r, "A1");
            if (!d.rejestracje.contains(a))
                d.rejestracje.insert(a, core::GetAuto(a));
        }
    }
    return d;
}

Naklejki naklejkiPaczek(const ListyNaklejek &listy, const DaneNaklejek &dane)
{
    Naklejki out;
    dlaWierszy(listy, dane, QStringLiteral("P"),
               [&](int kierunek, const QSqlRecord &r, const QSqlRecord &k) {
                   const QStringList n{kierunek == 0 ? QStringLiteral("Wyjazd")
                                                     : QStringLiteral("Powrót"),
                                       nazwaKlienta(k),
                                       telefony(k),
                                       kraj(dane, r, "Kraj1"),
                                       miejscowosc(r, '1'),
                                       ulica(r, '1'),
                                       obetnij(tekst(r, "Nazwisko")),
                                       obetnij(tekst(r, "Telefon")),
                                       kraj(dane, r, "Kraj2"),
                                       miejscowosc(r, '2'),
                                       ulica(r, '2')};
                   // Each unit of Ilosc gives one copy of the same label: Ilosc 3 gives three
                   // identical entries, and zero or less gives none.
                   for (int i = liczba(r, "Ilosc"); i > 0; --i)
                       out.append(n);
               });
    return out;
}

Naklejki naklejkiBagazu(const ListyNaklejek &listy, const DaneNaklejek &dane)
{
    Naklejki out;
    dlaWierszy(listy, dane, QStringLiteral("O"),
               [&](int kierunek, const QSqlRecord &r, const QSqlRecord &k) {
                   out.append({dane.rejestracje.value(id(r, "A1")), nazwaKlienta(k), telefony(k),
                               kraj(dane, r, "Kraj1"), miejscowosc(r, '1'), ulica(r, '1'),
                               kraj(dane, r, "Kraj2"), miejscowosc(r, '2'), ulica(r, '2'),
                               kierunek == 0 ? QStringLiteral("WYJAZD")
                                             : QStringLiteral("POWRÓT")});
               });
    return out;
}

Naklejki zbudujNaklejkiPaczek()
{
    const ListyNaklejek listy = listyPojazdu();
    // The table is kept in the shared state and a copy is returned.
    labelsState().TabNaklejek = naklejkiPaczek(listy, daneNaklejek(listy));
    return labelsState().TabNaklejek;
}

Naklejki zbudujNaklejkiBagazu()
{
    const ListyNaklejek listy = listyPojazdu();
    labelsState().TabNaklejek = naklejkiBagazu(listy, daneNaklejek(listy));
    return labelsState().TabNaklejek;
}

} // namespace labels
