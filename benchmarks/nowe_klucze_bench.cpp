// A new booking (one row, and one saved for 5 persons) and a new client on a large database,
// each saved as the windows save them, against the same statements alone: the same INSERTs
// prepared as the save prepares them, in one transaction, without the new keys' look-ups.
//
//   QT_QPA_PLATFORM=offscreen <build>/bench_nowe_klucze_bench [clients] [bookings]
//
// The database comes encrypted from the shared generator (100,000 clients and 1,000,000
// bookings by default). The rows each run writes are deleted after it, outside the measure, so
// every run saves into an office of the same size (at 999,999 bookings the keys still share the
// longest length); the counter and the mark stay where the saves left them, as in an office.
#include "BenchData.h"

#include "booking/KlientZapis.h"
#include "booking/ZapisZgloszenia.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/Liczniki.h"
#include "core/Lookups.h"
#include "core/Schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QString kLitera = QStringLiteral("A");
const QString kDzis = QStringLiteral("2026-12-14");

struct Pomiar {
    double ms = 0, baseMs = 0, ratio = 0;
    double cpuMs = 0, cpuBaseMs = 0, cpuRatio = 0;
};

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The save and its baseline in turn, one unmeasured round and then `rounds`; after each the
// rows it wrote are deleted (not measured). Each time the median of the rounds', each ratio the
// median of the rounds' ratios, wall and CPU.
Pomiar wTurze(const std::function<QVector<int>()> &zapis,
              const std::function<QVector<int>()> &baza, const QString &tabela, int rounds)
{
    const auto usun = [&tabela](const QVector<int> &ids) {
        QSqlQuery q(core::ConBaza());
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE ID=?").arg(tabela));
        for (const int id : ids) {
            q.addBindValue(id);
            if (!q.exec())
                std::fprintf(stderr, "delete failed: %s\n", qPrintable(q.lastError().text()));
        }
    };
    std::vector<double> wall[2], cpu[2], ratio, cpuRatio;
    const auto jeden = [&usun](const std::function<QVector<int>()> &f, std::vector<double> *w,
                               std::vector<double> *c) {
        QElapsedTimer t;
        const double c0 = bench::cpuMs();
        t.start();
        const QVector<int> ids = f();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const double cms = bench::cpuMs() - c0;
        usun(ids);
        if (w) {
            w->push_back(ms);
            c->push_back(cms);
        }
    };
    jeden(zapis, nullptr, nullptr);
    jeden(baza, nullptr, nullptr);
    for (int i = 0; i < rounds; ++i) {
        jeden(zapis, &wall[0], &cpu[0]);
        jeden(baza, &wall[1], &cpu[1]);
        ratio.push_back(wall[0].back() / std::max(wall[1].back(), 1e-6));
        cpuRatio.push_back(cpu[0].back() / std::max(cpu[1].back(), 1e-6));
    }
    return {mediana(wall[0]), mediana(wall[1]), mediana(ratio),
            mediana(cpu[0]),  mediana(cpu[1]),  mediana(cpuRatio)};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bench::BenchDataOptions options;
    if (!bench::openMainCopy(argc, argv, dir.path(), options))
        return 1;
    // The mark of the keys given goes beside the "program" in the run's own folder, where an
    // office's saves leave it: at the highest number of each table's keys (a generated file
    // without it would be a mark lost, which the first save tells the operator of).
    core::state().KatalogProgramu = dir.path();
    QSqlDatabase db = core::ConBaza();
    for (const QString &t : {QStringLiteral("TS_Klienci"), QStringLiteral("TS_Zgloszenia")})
        core::podniesZnakKluczy(t, kLitera, core::najwyzszyUzytyNumer(db, t, kLitera));
    const QString data = bench::middleDay(options).toString(Qt::ISODate);
    const int klient = 1;
    int bledy = 0;

    // A booking as the booking window gives its columns.
    const QVector<booking::Kolumna> kolumny = {
        {QStringLiteral("Data"), data},
        {QStringLiteral("Co"), QStringLiteral("O")},
        {QStringLiteral("Ilosc"), 1},
        {QStringLiteral("Kraj1"), 1},
        {QStringLiteral("Miejscowosc1"), QStringLiteral("Kraków")},
        {QStringLiteral("Rejon1"), 1},
        {QStringLiteral("Kraj2"), 2},
        {QStringLiteral("Miejscowosc2"), QStringLiteral("Berlin")},
        {QStringLiteral("Rejon2"), 1},
        {QStringLiteral("Nazwisko"), QStringLiteral("Kowalski Jan")},
        {QStringLiteral("Telefon"), QStringLiteral("+48600700800")},
        {QStringLiteral("Koszt"), 250.0},
        {QStringLiteral("Uwagi"), QStringLiteral("nowe")},
    };
    const auto zgloszenie = [&](int liczba) {
        booking::ZapisWierszy z;
        z.idKlienta = klient;
        z.liczba = liczba;
        z.kolumny = kolumny;
        z.literaBazy = kLitera;
        z.dzis = kDzis;
        QVector<int> ids;
        const core::BladBazy b = booking::zapiszZgloszenia(db, z, &ids);
        if (!b.ok && bledy++ < 3)
            std::fprintf(stderr, "save failed: %s\n", qPrintable(b.opis));
        return ids;
    };
    // The same statements alone: the positions and the client's mark read as the save reads
    // them, the same INSERT prepared as the save prepares it (its ID left to the engine, a key
    // of a letter no installation has), the client marked, one transaction.
    int bazowy = 0;
    const auto zgloszenieBazowe = [&](int liczba) {
        QVector<int> ids;
        core::Transaction t(db);
        QSqlError e;
        core::lockCounter(db, QStringLiteral("LpZ"), data, &e);
        core::lockCounter(db, QStringLiteral("NrLP"), kDzis, &e);
        QStringList nazwy{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("IDP"),
                          QStringLiteral("LpZ"), QStringLiteral("Potwierdz")};
        for (const booking::Kolumna &k : kolumny)
            nazwy << k.nazwa;
        nazwy << QStringLiteral("ID") << QStringLiteral("IDUni");
        for (int k = 0; k < liczba; ++k) {
            const std::optional<int> lpZ = core::nextNumber(
                db, QStringLiteral("LpZ"), QStringLiteral("TS_Zgloszenia"),
                QStringLiteral("Data=?"), {data}, &e);
            QVariantList w{0, 0, klient, lpZ.value_or(1), 0};
            for (const booking::Kolumna &c : kolumny)
                w << c.wartosc;
            w << QVariant(QMetaType(QMetaType::Int)) << QStringLiteral("%1Q").arg(++bazowy);
            QString blad;
            const int id = core::insertRow(db, QStringLiteral("TS_Zgloszenia"), nazwy, w, &blad);
            if (id <= 0 && bledy++ < 3)
                std::fprintf(stderr, "baseline failed: %s\n", qPrintable(blad));
            ids << id;
        }
        const std::optional<int> nrLP =
            core::nextNumber(db, QStringLiteral("NrLP"), QStringLiteral("TS_Klienci"),
                             QStringLiteral("DataLP=?"), {kDzis}, &e);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE TS_Klienci SET DataLP=?, NrLP=? WHERE ID=?"));
        q.addBindValue(kDzis);
        q.addBindValue(nrLP.value_or(1));
        q.addBindValue(klient);
        q.exec();
        t.commit();
        return ids;
    };

    booking::PolaKlienta p;
    p.nazwisko = QStringLiteral("Nowak");
    p.imie = QStringLiteral("Anna");
    p.kod = QStringLiteral("30-001");
    p.miejscowosc = QStringLiteral("Kraków");
    p.ulica = QStringLiteral("Długa");
    p.dom = QStringLiteral("5");
    p.telefon1 = QStringLiteral("+48600700900");
    p.status = QStringLiteral("Neutralny");
    const auto nowyKlient = [&] {
        int id = 0;
        const core::BladBazy b = booking::zapiszKlienta(db, p, false, 1, 1, kLitera, id);
        if (!b.ok && bledy++ < 3)
            std::fprintf(stderr, "client failed: %s\n", qPrintable(b.opis));
        return QVector<int>{id};
    };
    // The client card's INSERT alone, its columns as the save gives them.
    const auto klientBazowy = [&] {
        core::Transaction t(db);
        const QStringList nazwy{
            QStringLiteral("Nazwisko"), QStringLiteral("Imie"),      QStringLiteral("Kod"),
            QStringLiteral("Miejscowosc"), QStringLiteral("NrM"),    QStringLiteral("Ulica"),
            QStringLiteral("Dom"),      QStringLiteral("Telefon1"),  QStringLiteral("Telefon2"),
            QStringLiteral("Poczta"),   QStringLiteral("Staly"),     QStringLiteral("Kategoria"),
            QStringLiteral("IDK"),      QStringLiteral("IDR"),       QStringLiteral("ID"),
            QStringLiteral("IDUni")};
        const QVariant brak(QMetaType(QMetaType::QString));
        const QVariantList w{p.nazwisko, p.imie, p.kod, p.miejscowosc, brak, p.ulica, p.dom,
                             p.telefon1, brak, brak, p.staly, brak, 1, 1,
                             QVariant(QMetaType(QMetaType::Int)),
                             QStringLiteral("%1Q").arg(++bazowy)};
        QString blad;
        const int id = core::insertRow(db, QStringLiteral("TS_Klienci"), nazwy, w, &blad);
        if (id <= 0 && bledy++ < 3)
            std::fprintf(stderr, "baseline failed: %s\n", qPrintable(blad));
        t.commit();
        return QVector<int>{id};
    };

    const int rounds = 11;
    const Pomiar jeden = wTurze([&] { return zgloszenie(1); },
                                [&] { return zgloszenieBazowe(1); },
                                QStringLiteral("TS_Zgloszenia"), rounds);
    const Pomiar piec = wTurze([&] { return zgloszenie(5); },
                               [&] { return zgloszenieBazowe(5); },
                               QStringLiteral("TS_Zgloszenia"), rounds);
    const Pomiar k = wTurze(nowyKlient, klientBazowy, QStringLiteral("TS_Klienci"), rounds);
    if (bledy > 0) {
        std::fprintf(stderr, "%d saves failed\n", bledy);
        return 1;
    }
    std::printf("New rows on the day %s (each ratio the median of %d rounds' ratios, the save and "
                "its statements alone taken in turn)\n",
                qPrintable(data), rounds);
    const auto linia = [](const char *co, const Pomiar &m) {
        std::printf("  %-24s save %8.2f ms, its statements alone %6.2f ms, ratio %6.2f  "
                    "(CPU %.2f / %.2f ms, %.2f)\n",
                    co, m.ms, m.baseMs, m.ratio, m.cpuMs, m.cpuBaseMs, m.cpuRatio);
    };
    linia("a booking, one row:", jeden);
    linia("a booking for 5 persons:", piec);
    linia("a client:", k);
    return 0;
}
