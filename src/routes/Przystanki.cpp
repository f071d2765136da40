#include "routes/Przystanki.h"

#include "core/Database.h"
#include "core/Lookups.h"
#include "planning/BazaDnia.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace routes
{

namespace
{

QString tekstBledu(const QSqlError &e, const QString &zastepczy)
{
    const QString t = e.text().trimmed();
    return t.isEmpty() ? zastepczy : t;
}

QString tekst(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// The country names of the dictionary cache by ID.
QHash<int, QString> kraje()
{
    QHash<int, QString> k;
    for (const QSqlRecord &r : std::as_const(mainwindow::mainState().RsKraje))
        k.insert(r.value(QStringLiteral("ID")).toInt(), tekst(r.value(QStringLiteral("Kraj"))));
    return k;
}

// "Nazwisko Imie" of the clients with the given IDs, from the main database in one statement.
bool klienci(const QSet<int> &ids, QHash<int, QString> *nazwy, QString *blad)
{
    if (ids.isEmpty())
        return true;
    QStringList znaki;
    QVariantList wartosci;
    for (int id : ids) {
        znaki << QStringLiteral("?");
        wartosci << id;
    }
    QSqlQuery q(core::ConBaza());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT ID, Nazwisko, Imie FROM TS_Klienci WHERE ID IN (%1)")
                       .arg(znaki.join(QLatin1Char(','))))) {
        *blad = tekstBledu(q.lastError(), QStringLiteral("TS_Klienci"));
        return false;
    }
    for (const QVariant &v : std::as_const(wartosci))
        q.addBindValue(v);
    if (!q.exec()) {
        *blad = tekstBledu(q.lastError(), QStringLiteral("TS_Klienci"));
        return false;
    }
    while (q.next())
        nazwy->insert(q.value(0).toInt(), tekst(q.value(1)) + QLatin1Char(' ') + tekst(q.value(2)));
    return true;
}

} // namespace

namespace
{

WynikZapisu bladZapisu(const QSqlError &e, QString *numer)
{
    if (numer)
        *numer = e.nativeErrorCode();
    return {false, tekstBledu(e, QStringLiteral("TS_Zgloszenia"))};
}

// The numbers, inside a transaction the caller holds.
WynikZapisu wykonajZmiany(QSqlDatabase db, const QString &kolumnaLp, const QVector<Zmiana> &zmiany,
                          QString *numer = nullptr)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("UPDATE TS_Zgloszenia SET %1=? WHERE ID=?").arg(kolumnaLp)))
        return bladZapisu(q.lastError(), numer);
    for (const Zmiana &z : zmiany) {
        q.addBindValue(z.lp);
        q.addBindValue(z.id);
        if (!q.exec())
            return bladZapisu(q.lastError(), numer);
    }
    return {};
}

} // namespace

WynikZapisu zapiszNumerRazem(const QString &kolumna, const QVector<Zmiana> &zmiany,
                             QString *numer)
{
    if (zmiany.isEmpty())
        return {};
    if (kolumna != QLatin1String("Lp"))
        return {false, kolumna};
    const planning::WynikRazem w =
        planning::zapiszRazem([&](QSqlDatabase baza, QVector<int> &wiersze,
                                  planning::WynikRazem &b) {
            QString nr;
            const WynikZapisu z = wykonajZmiany(baza, kolumna, zmiany, &nr);
            if (!z.ok) {
                b.numer = nr;
                b.opis = z.blad;
                return false;
            }
            for (const Zmiana &zm : zmiany)
                wiersze << zm.id;
            return true;
        });
    if (numer)
        *numer = w.numer;
    return {w.ok, w.opis};
}

namespace
{

QString kolumnaAuta(const mainwindow::WyborPrzystankow &w)
{
    return w.noga == 2 ? QStringLiteral("A2") : QStringLiteral("A1");
}
QString kolumnaLp(const mainwindow::WyborPrzystankow &w)
{
    return w.noga == 2 ? QStringLiteral("Lp2") : QStringLiteral("Lp1");
}

// The selection's bookings and their stop numbers as `baza` holds them.
bool stanWBazie(QSqlDatabase baza, const mainwindow::WyborPrzystankow &w,
                QHash<int, QVariant> *stan, QSqlError *blad)
{
    QSqlQuery q(baza);
    q.setForwardOnly(true);
    // The leg's columns are the program's own names, never input.
    if (!q.prepare(QStringLiteral("SELECT ID, %1 FROM TS_Zgloszenia WHERE Data=? AND %2=? AND "
                                  "TempKraj=?")
                       .arg(kolumnaLp(w), kolumnaAuta(w)))) {
        *blad = q.lastError();
        return false;
    }
    for (const QVariant &v : w.wartosci())
        q.addBindValue(v);
    if (!q.exec()) {
        *blad = q.lastError();
        return false;
    }
    while (q.next())
        stan->insert(q.value(0).toInt(), q.value(1));
    if (q.lastError().isValid()) {
        *blad = q.lastError();
        return false;
    }
    return true;
}

bool tenSamNumer(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toInt() == b.toInt();
}

bool zgodne(const QHash<int, QVariant> &stan, const QVector<Przystanek> &lista)
{
    if (stan.size() != lista.size())
        return false;
    for (const Przystanek &p : lista) {
        const auto i = stan.constFind(p.id);
        if (i == stan.cend() || !tenSamNumer(i.value(), p.lp))
            return false;
    }
    return true;
}

} // namespace

WynikZapisu zapiszNumeryListy(const mainwindow::WyborPrzystankow &w,
                              const QVector<Przystanek> &pokazane, const QVector<Zmiana> &zmiany,
                              QString *numer)
{
    if (zmiany.isEmpty())
        return {};
    QHash<int, QVariant> dotad;
    for (const Przystanek &p : pokazane)
        dotad.insert(p.id, p.lp);
    bool zmieniona = false;
    const planning::WynikRazem r =
        planning::zapiszRazem([&](QSqlDatabase baza, QVector<int> &wiersze,
                                  planning::WynikRazem &b) {
            QSqlError blad;
            if (!core::lockStops(baza, kolumnaLp(w), w.idAuta, w.data, w.tempKraj, &blad)) {
                planning::bladBazy(b, blad);
                return false;
            }
            QHash<int, QVariant> stan;
            if (!stanWBazie(baza, w, &stan, &blad)) {
                planning::bladBazy(b, blad, QStringLiteral("TS_Zgloszenia"));
                return false;
            }
            if (!zgodne(stan, pokazane)) {
                zmieniona = true;
                return false;
            }
            // Each row only over the number the list showed, still on the list's vehicle: a
            // writer that takes no turn (a leg freed meanwhile) leaves it untouched.
            const QString warunek =
                QStringLiteral(" WHERE ID=? AND Data=? AND %1=? AND TempKraj=? AND ")
                    .arg(kolumnaAuta(w));
            const QString ustaw = QStringLiteral("UPDATE TS_Zgloszenia SET %1=?").arg(kolumnaLp(w));
            QSqlQuery q(baza);
            for (const Zmiana &z : zmiany) {
                const QVariant byl = dotad.value(z.id);
                const QString sql = ustaw + warunek +
                                    (byl.isNull() ? QStringLiteral("%1 IS NULL")
                                                  : QStringLiteral("%1=?"))
                                        .arg(kolumnaLp(w));
                if (!q.prepare(sql)) {
                    planning::bladBazy(b, q.lastError(), QStringLiteral("TS_Zgloszenia"));
                    return false;
                }
                q.addBindValue(z.lp);
                q.addBindValue(z.id);
                q.addBindValue(w.data);
                q.addBindValue(w.idAuta);
                q.addBindValue(w.tempKraj);
                if (!byl.isNull())
                    q.addBindValue(byl);
                if (!q.exec()) {
                    planning::bladBazy(b, q.lastError(), QStringLiteral("TS_Zgloszenia"));
                    return false;
                }
                if (q.numRowsAffected() != 1) {
                    zmieniona = true;
                    return false;
                }
                wiersze << z.id;
            }
            return true;
        });
    WynikZapisu wynik{r.ok, r.ok ? QString() : r.opis};
    if (zmieniona) {
        wynik.zmienionaGdzieIndziej = true;
        wynik.blad.clear();
    }
    if (numer)
        *numer = r.numer;
    return wynik;
}

namespace
{

// stanWBazie on the main connection, with the error as text.
bool stanGlownej(const mainwindow::WyborPrzystankow &w, QHash<int, QVariant> *stan,
                 QString *blad)
{
    QSqlError e;
    if (stanWBazie(core::ConBaza(), w, stan, &e))
        return true;
    *blad = tekstBledu(e, QStringLiteral("TS_Zgloszenia"));
    return false;
}

} // namespace

bool zgodnaZBaza(const mainwindow::WyborPrzystankow &w, const QVector<Przystanek> &lista,
                 QString *blad)
{
    QHash<int, QVariant> stan;
    return stanGlownej(w, &stan, blad) && zgodne(stan, lista);
}

bool odswiezWybor(const mainwindow::WyborPrzystankow &w, const QVector<Przystanek> &lista,
                  QString *blad)
{
    QHash<int, QVariant> stan;
    if (!stanGlownej(w, &stan, blad))
        return false;
    QVector<int> ids = stan.keys().toVector();
    for (const Przystanek &p : lista)
        if (!stan.contains(p.id))
            ids << p.id;
    QSqlDatabase dzien = core::ConDzien();
    if (!dzien.isOpen()) {
        *blad = QStringLiteral("Baza dnia nie jest otwarta.");
        return false;
    }
    core::Transaction tx(dzien);
    if (!tx.isActive()) {
        *blad = tekstBledu(dzien.lastError(), tx.error());
        return false;
    }
    for (int id : std::as_const(ids)) {
        const planning::WynikDnia d = planning::PrzepiszWierszDnia(id);
        if (!d.ok) {
            *blad = d.blad;
            return false;
        }
    }
    if (!tx.commit()) {
        *blad = tekstBledu(dzien.lastError(), tx.error());
        return false;
    }
    return true;
}

OpisListy opisListy(int etap)
{
    switch (etap) {
    case 2:
        return {2, 2, 0, QStringLiteral("Lp2"), 7};
    case 3:
        return {3, 1, 1, QStringLiteral("Lp1"), 6};
    case 4:
        return {4, 2, 1, QStringLiteral("Lp2"), 8};
    default:
        return {1, 1, 0, QStringLiteral("Lp1"), 5};
    }
}

mainwindow::WyborPrzystankow wyborListy(int etap, int idAuta, const QString &data)
{
    const OpisListy o = opisListy(etap);
    mainwindow::WyborPrzystankow w;
    w.data = data;
    w.noga = o.noga;
    w.idAuta = idAuta;
    w.tempKraj = o.tempKraj;
    return w;
}

bool wczytajPrzystanki(const mainwindow::WyborPrzystankow &w, QVector<Przystanek> *lista,
                       QString *blad, QHash<int, QString> *znane)
{
    lista->clear();
    QSqlQuery q(core::ConDzien());
    q.setForwardOnly(true);
    if (!q.prepare(w.sql())) {
        *blad = tekstBledu(q.lastError(), QStringLiteral("TS_Zgloszenia"));
        return false;
    }
    for (const QVariant &v : w.wartosci())
        q.addBindValue(v);
    if (!q.exec()) {
        *blad = tekstBledu(q.lastError(), QStringLiteral("TS_Zgloszenia"));
        return false;
    }
    const QString s = QString::number(w.noga);
    const QSqlRecord r = q.record();
    const int iId = r.indexOf(QStringLiteral("ID"));
    const int iLp = r.indexOf(w.noga == 2 ? QStringLiteral("Lp2") : QStringLiteral("Lp1"));
    const int iIdp = r.indexOf(QStringLiteral("IDP"));
    const int iCo = r.indexOf(QStringLiteral("Co"));
    const int iIlosc = r.indexOf(QStringLiteral("Ilosc"));
    const int iKraj = r.indexOf(QStringLiteral("Kraj") + s);
    const int iMiejscowosc = r.indexOf(QStringLiteral("Miejscowosc") + s);
    const int iUlica = r.indexOf(QStringLiteral("Ulica") + s);
    const int iDom = r.indexOf(QStringLiteral("Dom") + s);
    const int iLokalizacja = r.indexOf(QStringLiteral("Lokalizacja") + s);
    const QHash<int, QString> nazwyKrajow = kraje();
    QVector<int> idp;
    QSet<int> ids;
    while (q.next()) {
        Przystanek p;
        p.id = q.value(iId).toInt();
        p.lp = q.value(iLp);
        p.co = tekst(q.value(iCo));
        p.ilosc = q.value(iIlosc);
        const QVariant kraj = q.value(iKraj);
        p.kraj = kraj.isNull() ? QString() : nazwyKrajow.value(kraj.toInt());
        p.miejscowosc = tekst(q.value(iMiejscowosc));
        p.ulica = tekst(q.value(iUlica)) + QLatin1Char(' ') + tekst(q.value(iDom));
        p.lokalizacja = tekst(q.value(iLokalizacja));
        lista->append(p);
        const int klient = q.value(iIdp).toInt();
        idp << klient;
        if (klient > 0 && !(znane && znane->contains(klient)))
            ids.insert(klient);
    }
    if (q.lastError().isValid()) {
        *blad = tekstBledu(q.lastError(), QStringLiteral("TS_Zgloszenia"));
        return false;
    }
    QHash<int, QString> wlasne;
    QHash<int, QString> &nazwy = znane ? *znane : wlasne;
    if (!klienci(ids, &nazwy, blad))
        return false;
    for (int i = 0; i < lista->size(); ++i)
        (*lista)[i].kto = nazwy.value(idp.at(i));
    return true;
}

QVector<Zmiana> numeracjaWyswietlenia(const QVector<Przystanek> &lista)
{
    QVector<Zmiana> z;
    for (int k = 1; k <= lista.size(); ++k) {
        const Przystanek &p = lista.at(k - 1);
        if (!p.lp.isNull() && p.lp.toInt() != k)
            z.append({p.id, k});
    }
    return z;
}

std::optional<QVector<Zmiana>> przesuniecie(const QVector<Przystanek> &lista, int i, int kierunek)
{
    const int j = i + (kierunek < 0 ? -1 : 1);
    if (i < 0 || i >= lista.size() || j < 0 || j >= lista.size())
        return std::nullopt;
    const Przystanek &a = lista.at(i);
    const Przystanek &b = lista.at(j);
    if (a.lp.isNull() || b.lp.isNull())
        return std::nullopt;
    if (kierunek < 0 && a.lp.toInt() <= 1)
        return std::nullopt;
    const int d = kierunek < 0 ? -1 : 1;
    return QVector<Zmiana>{{a.id, a.lp.toInt() + d}, {b.id, b.lp.toInt() - d}};
}

QVector<Zmiana> numeracjaKolejna(const QVector<Przystanek> &lista)
{
    QVector<Zmiana> z;
    for (int k = 1; k <= lista.size(); ++k)
        z.append({lista.at(k - 1).id, k});
    return z;
}

void zastosuj(QVector<Przystanek> &lista, const QVector<Zmiana> &zmiany)
{
    for (const Zmiana &z : zmiany) {
        for (Przystanek &p : lista) {
            if (p.id == z.id)
                p.lp = z.lp;
        }
    }
}

} // namespace routes
