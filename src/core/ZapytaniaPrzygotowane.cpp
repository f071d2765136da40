#include "core/ZapytaniaPrzygotowane.h"

#include <QHash>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlQuery>

#include <memory>

namespace core
{

namespace
{

// The texts a run keeps are few (a statement per list and leg); past this many they are all let
// go and kept anew from the next read on.
constexpr int kNajwiecej = 64;

// Each thread keeps its own: a connection belongs to the thread that opened it.
int &przygotowania()
{
    thread_local int n = 0;
    return n;
}

struct Zachowane {
    QSqlQuery zapytanie;
    QPointer<QSqlDriver> sterownik; // the connection it was prepared on; null once it is gone
    bool gotowe = false;
    bool wTrakcie = false;

    bool przygotuj(QSqlDatabase db, const QString &sql)
    {
        if (sterownik.isNull() || sterownik != db.driver()) {
            zapytanie = QSqlQuery(db);
            zapytanie.setForwardOnly(true);
            sterownik = db.driver();
        }
        ++przygotowania();
        gotowe = zapytanie.prepare(sql);
        return gotowe;
    }

    bool wykonaj(const QVariantList &wartosci)
    {
        for (const QVariant &v : wartosci)
            zapytanie.addBindValue(v);
        return zapytanie.exec();
    }
};

QVector<Czytanie> *&zapisCzytan()
{
    thread_local QVector<Czytanie> *zapis = nullptr;
    return zapis;
}

QHash<QString, std::shared_ptr<Zachowane>> &zachowane()
{
    thread_local QHash<QString, std::shared_ptr<Zachowane>> z;
    return z;
}

bool czytaj(Zachowane &z, QSqlDatabase db, const QString &sql, const QVariantList &wartosci,
            const std::function<void(const QSqlQuery &)> &wiersz, QSqlError *blad)
{
    const auto bladZapytania = [&] {
        if (blad)
            *blad = z.zapytanie.lastError();
        z.zapytanie.finish();
        return false;
    };
    const bool inne = z.sterownik.isNull() || z.sterownik != db.driver();
    if ((inne || !z.gotowe) && !z.przygotuj(db, sql))
        return bladZapytania();
    if (!z.wykonaj(wartosci)) {
        // A statement prepared before its connection was closed and opened again is gone with
        // the old connection: prepared anew, once.
        if (z.zapytanie.lastError().type() != QSqlError::ConnectionError || !db.isOpen() ||
            !z.przygotuj(db, sql) || !z.wykonaj(wartosci))
            return bladZapytania();
    }
    while (z.zapytanie.next())
        wiersz(z.zapytanie);
    if (z.zapytanie.lastError().isValid())
        return bladZapytania();
    z.zapytanie.finish();
    return true;
}

} // namespace

bool czytajPrzygotowane(QSqlDatabase db, const QString &sql, const QVariantList &wartosci,
                        const std::function<void(const QSqlQuery &)> &wiersz, QSqlError *blad)
{
    if (QVector<Czytanie> *zapis = zapisCzytan())
        zapis->append({db.connectionName(), sql, wartosci});
    auto &z = zachowane();
    std::shared_ptr<Zachowane> kept = z.value(sql);
    if (kept && kept->wTrakcie) {
        Zachowane wlasne;
        return czytaj(wlasne, db, sql, wartosci, wiersz, blad);
    }
    if (!kept) {
        if (z.size() >= kNajwiecej)
            z.clear();
        kept = std::make_shared<Zachowane>();
        z.insert(sql, kept);
    }
    kept->wTrakcie = true;
    const bool ok = czytaj(*kept, db, sql, wartosci, wiersz, blad);
    kept->wTrakcie = false;
    return ok;
}

int liczbaPrzygotowan()
{
    return przygotowania();
}

void zapisujCzytania(QVector<Czytanie> *zapis)
{
    zapisCzytan() = zapis;
}

} // namespace core
