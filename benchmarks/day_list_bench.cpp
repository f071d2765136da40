// The day list of bookings on a large encrypted database: the first tab's print button opening
// the preview of a busy day (page 1 drawn) and turning to its last page, each beside the raw
// query of the day's bookings with their clients read to the end on the same connection, and
// beside the same work as the page (its ten bookings by ID and their clients, read raw); and
// printing all its pages to a PDF file, as a time per page (median of five runs each).
//
//   <build>/bench_day_list_bench [clients] [bookings]
//
// The database (100,000 clients and 1,000,000 bookings by default) comes from the shared
// generator's cache (KOLVERA_BENCH_CACHE, else ./bench-data), made there on the first run.
#include "BenchData.h"

#include "app/Podsystemy.h"
#include "core/CoreState.h"
#include "core/Database.h"
#include "core/DialogHost.h"
#include "core/DrukujTekst.h"
#include "lists/Listy.h"
#include "lists/Modele.h"
#include "mainwindow/MainState.h"
#include "mainwindow/TransportForm.h"
#include "printing/ListaDnia.h"
#include "printing/PodgladWydruku.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

// The modal preview does not wait for a user: the benchmark's work runs on it and it closes.
// Any other dialog is answered at once, its text printed.
class Gospodarz : public bench::CichyHost
{
public:
    Gospodarz() : CichyHost(true) {}
    std::function<void(QDialog &)> naOknie;
    bool showDialog(QDialog &dialog) override
    {
        if (naOknie)
            naOknie(dialog);
        return false;
    }
};

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

void linia(const char *co, double czas, double baza)
{
    std::printf("  %-44s %9.1f ms   baseline %7.1f ms   ratio %6.2f\n", co, czas, baza,
                baza > 0 ? czas / baza : 0.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::BenchDataOptions options;
    if (!bench::openMainCopy(argc, argv, dir.path(), options))
        return 1;
    core::state().KatalogRoboczy = QDir(dir.path()).filePath(QStringLiteral("Kolvera"));
    if (!bench::zapiszUstawienia())
        return 1;
    auto *gospodarz = new Gospodarz;
    core::setDialogHost(std::unique_ptr<core::DialogHost>(gospodarz));

    bench::bezPrzegladarki();
    app::podlaczPodsystemy();
    mainwindow::TransportForm okno;
    okno.resize(1600, 1000);
    okno.show();
    QApplication::processEvents();
    okno.OpenInne();
    lists::Listy *l = lists::Listy::z(okno);

    // The day's bookings in the grid, as a date picked into "Wyjazdy w dniu" lists them.
    const QString dzien = bench::middleDay(options).toString(Qt::ISODate);
    l->XPText10->setText(dzien);
    okno.stan.TrybDnia = true;
    okno.WypGrid2(1);
    l->XPButton10->show();
    const int rezerwacje = l->modelZgloszen()->rowCount();

    // The earlier baseline: the day's bookings joined with their clients, every column read.
    // It reads every booking of the day, where a page reads ten.
    const QString surowe = QStringLiteral(
        "SELECT z.*, k.Imie, k.Nazwisko, k.Telefon1, k.Telefon2 FROM TS_Zgloszenia z LEFT JOIN "
        "TS_Klienci k ON k.ID=z.IDP WHERE z.Data=? ORDER BY z.LpZ, z.ID");
    int wierszeBazy = 0;
    const double baza =
        bench::medianMs([&] { return bench::readToEnd(surowe, {dzien}); }, &wierszeBazy);

    // The same work as a page: its ten bookings read by ID and each one's client, every column
    // read, on the same connection.
    QVector<int> idDnia;
    for (const lists::Zgloszenie &z : l->modelZgloszen()->wiersze())
        idDnia << z.id;
    const auto odczytStrony = [&](qsizetype od) {
        const QVector<int> strona = idDnia.mid(od, 10);
        QStringList znaki;
        QVariantList wartosci;
        for (int id : strona) {
            znaki << QStringLiteral("?");
            wartosci << id;
        }
        QSqlQuery q(core::ConBaza());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT * FROM TS_Zgloszenia WHERE ID IN (%1)")
                      .arg(znaki.join(QLatin1Char(','))));
        for (const QVariant &v : wartosci)
            q.addBindValue(v);
        q.exec();
        const int kolumny = q.record().count();
        const int kolumnaIdp = q.record().indexOf(QStringLiteral("IDP"));
        QVariantList klienci;
        int n = 0;
        while (q.next()) {
            for (int c = 0; c < kolumny; ++c)
                (void)q.value(c);
            klienci << q.value(kolumnaIdp);
            ++n;
        }
        for (const QVariant &idp : std::as_const(klienci))
            n += bench::readToEnd(QStringLiteral("SELECT * FROM TS_Klienci WHERE ID=?"), {idp});
        return n;
    };
    int wierszeStrony = 0;
    const double bazaPierwszej = bench::medianMs([&] { return odczytStrony(0); }, &wierszeStrony);
    const qsizetype ostatniaOd = qMax<qsizetype>(0, (idDnia.size() - 1) / 10 * 10);
    const double bazaOstatniej =
        bench::medianMs([&] { return odczytStrony(ostatniaOd); }, &wierszeStrony);

    // Opening: from the click on the print button to the window with page 1 drawn, about to be
    // shown. Inside the first opening, the last page and the print.
    QElapsedTimer zegar;
    std::vector<double> otwarcia;
    std::vector<double> ostatnie;
    int strony = 0;
    bool pierwsze = true;
    gospodarz->naOknie = [&](QDialog &d) {
        otwarcia.push_back(ms(zegar));
        auto &o = static_cast<printing::PodgladWydruku &>(d);
        strony = o.IloscStron();
        if (!pierwsze)
            return;
        pierwsze = false;
        // To the page before the last one unmeasured; then each run turns to the last page and
        // back.
        while (o.NrStrony() < strony - 1)
            o.SSCommand2_Click();
        for (int i = 0; i < 6; ++i) {
            QElapsedTimer t;
            t.start();
            o.SSCommand2_Click();
            if (i > 0)
                ostatnie.push_back(ms(t));
            o.SSCommand1_Click();
        }
    };
    for (int i = 0; i < 6; ++i) {
        zegar.start();
        l->XPButton10->click();
        if (i == 0)
            otwarcia.clear(); // the first run is not measured
    }
    gospodarz->naOknie = nullptr;

    // Printing all pages to a PDF file, as the printer draws them (1200 dpi, zoom 1). No query
    // is its floor (each page reads its own rows, lays them out and the PDF engine writes them),
    // so it is given as a time per page alone.
    printing::ListaDnia lista(idDnia, printing::naglowekListyDnia(false, dzien, QString()));
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("lista.pdf"));
    bool wydrukowane = true;
    int stronyDruku = 0;
    const double druk = bench::medianMs(
        [&] {
            QPrinter drukarka(QPrinter::HighResolution);
            drukarka.setOutputFormat(QPrinter::PdfFormat);
            drukarka.setOutputFileName(pdf);
            drukarka.setPageOrientation(QPageLayout::Portrait);
            QPainter p(&drukarka);
            for (int s = 1; s <= lista.IloscStron(); ++s) {
                if (s > 1)
                    drukarka.newPage();
                core::CelPaintera cel(&p);
                QString blad;
                if (!lista.rysuj(s, cel, &blad)) {
                    std::fprintf(stderr, "page %d failed: %s\n", s, qPrintable(blad));
                    wydrukowane = false;
                    return 0;
                }
            }
            return lista.IloscStron();
        },
        &stronyDruku);
    if (!wydrukowane)
        return 1;

    std::printf("Day list of %s: %d bookings in the grid, %d pages (raw query: %d rows)\n",
                qPrintable(dzien), rezerwacje, strony, wierszeBazy);
    linia("opening the preview (page 1 drawn)", mediana(otwarcia), baza);
    linia("turning to the last page", mediana(ostatnie), baza);
    std::printf("  against the same work, a page's ten bookings by ID and their clients:\n");
    linia("opening the preview (page 1 drawn)", mediana(otwarcia), bazaPierwszej);
    linia("turning to the last page", mediana(ostatnie), bazaOstatniej);
    std::printf("  printing all pages to a PDF file: %.1f ms for %d pages, %.2f ms a page, "
                "%.1f MB\n",
                druk, stronyDruku, druk / qMax(1, stronyDruku),
                double(QFileInfo(pdf).size()) / 1e6);
    okno.hide();
    core::closeConnection(core::kConBaza);
    return 0;
}
