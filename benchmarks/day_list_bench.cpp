// The day list of bookings on a large encrypted database: the first tab's print button opening
// the preview of a busy day (page 1 drawn) and turning to its last page, each beside the raw
// query of the day's bookings with their clients read to the end on the same connection, and
// beside the same work as the page (its ten bookings by ID and their clients, read raw), the
// measure and its baselines taken in turn; and printing all its pages to a PDF file, as a time
// per page (median of five runs); wall and CPU time.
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
#include <utility>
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

void linia(const char *co, const bench::InTurn &m)
{
    std::printf("  %-44s %9.2f ms   baseline %7.2f ms   ratio %6.2f  (CPU %.2f / %.2f ms, %.2f)\n",
                co, m.ms, m.baseMs, m.ratio, m.cpuMs, m.cpuBaseMs, m.cpuRatio);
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
    const auto dzienSurowy = [&] {
        return bench::zmierz([&] { wierszeBazy = bench::readToEnd(surowe, {dzien}); });
    };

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
    const qsizetype ostatniaOd = qMax<qsizetype>(0, (idDnia.size() - 1) / 10 * 10);

    // Opening: from the click on the print button to the window with page 1 drawn, about to be
    // shown; the work of the window itself, where one is given, after the measure.
    bench::Czas klik, otwarcie;
    int strony = 0;
    std::function<void(printing::PodgladWydruku &)> wOknie;
    gospodarz->naOknie = [&](QDialog &d) {
        otwarcie = bench::od(klik);
        auto &o = static_cast<printing::PodgladWydruku &>(d);
        strony = o.IloscStron();
        if (wOknie)
            std::exchange(wOknie, nullptr)(o);
    };
    const auto otworz = [&] {
        klik = bench::teraz();
        l->XPButton10->click();
        return otwarcie;
    };
    const int rundy = 5;
    const bench::Tury otwarcia =
        bench::wTurze({otworz, [&] { return bench::zmierz([&] { odczytStrony(0); }); },
                       dzienSurowy},
                      rundy);
    // Turning to the last page and back, in one preview: to the page before the last one
    // unmeasured, then each round turns to the last page (measured) and back.
    bench::Tury ostatnie;
    wOknie = [&](printing::PodgladWydruku &o) {
        while (o.NrStrony() < strony - 1)
            o.SSCommand2_Click();
        ostatnie = bench::wTurze({[&] {
                                      const bench::Czas c =
                                          bench::zmierz([&] { o.SSCommand2_Click(); });
                                      o.SSCommand1_Click();
                                      return c;
                                  },
                                  [&] { return bench::zmierz([&] { odczytStrony(ostatniaOd); }); },
                                  dzienSurowy},
                                 rundy);
    };
    otworz();
    gospodarz->naOknie = nullptr;
    if (ostatnie.czasy.empty()) {
        std::fprintf(stderr, "the preview did not open\n");
        return 1;
    }
    const int wierszeStrony = odczytStrony(0);

    // Printing all pages to a PDF file, as the printer draws them (1200 dpi, zoom 1). No query
    // is its floor (each page reads its own rows, lays them out and the PDF engine writes them),
    // so it is given as a time per page alone.
    printing::ListaDnia lista(idDnia, printing::naglowekListyDnia(false, dzien, QString()));
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("lista.pdf"));
    bool wydrukowane = true;
    int stronyDruku = 0;
    const bench::Czas druk = bench::mediana([&] {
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
                bench::bladKroku("page %d failed: %s\n", s, qPrintable(blad));
                wydrukowane = false;
                return;
            }
        }
        stronyDruku = lista.IloscStron();
    });
    if (!wydrukowane)
        return 1;

    std::printf("Day list of %s: %d bookings in the grid, %d pages (raw query: %d rows)\n",
                qPrintable(dzien), rezerwacje, strony, wierszeBazy);
    std::printf("  each ratio the median of %d rounds' ratios, the measure and its baselines taken "
                "in turn; against a page's ten bookings by ID and their clients (%d rows):\n",
                rundy, wierszeStrony);
    linia("opening the preview (page 1 drawn)", otwarcia.strona(0, 1));
    linia("turning to the last page", ostatnie.strona(0, 1));
    std::printf("  against the day's bookings with their clients:\n");
    linia("opening the preview (page 1 drawn)", otwarcia.strona(0, 2));
    linia("turning to the last page", ostatnie.strona(0, 2));
    std::printf("  printing all pages to a PDF file: %.1f ms for %d pages, %.2f ms a page (CPU "
                "%.1f ms, %.2f ms a page), %.1f MB\n",
                druk.ms, stronyDruku, druk.ms / qMax(1, stronyDruku), druk.cpuMs,
                druk.cpuMs / qMax(1, stronyDruku), double(QFileInfo(pdf).size()) / 1e6);
    okno.hide();
    core::closeConnection(core::kConBaza);
    return bench::wynik();
}
