// Writes the large database the benchmarks measure on to a file of your choice, with the mark of
// its keys (Kolvera.klucze) beside it where an office's saves leave it, so that the program can
// be tried at that size too (copy both into the program folder, the file as Kolvera.db).
//
//   <build>/bench_bench_data <file> [key] [clients] [bookings]
//
// Without a key the file is plain SQLite; the program opens a file encrypted with its database
// password (settings section Baza, key HasloBazy).
#include "BenchData.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <file> [key] [clients] [bookings]\n", argv[0]);
        return 2;
    }
    bench::BenchDataOptions options;
    if (argc > 2)
        options.key = QString::fromLocal8Bit(argv[2]);
    if (argc > 3)
        options.clients = QByteArray(argv[3]).toInt();
    if (argc > 4)
        options.bookings = QByteArray(argv[4]).toInt();
    if (options.clients <= 0 || options.bookings < 0) {
        std::fprintf(stderr, "clients must be above 0 and bookings not below 0\n");
        return 2;
    }
    // The file is made by the program's first start, whose settings go to a store of the run's
    // own, not to the user's.
    QTemporaryDir ustawienia;
    if (!ustawienia.isValid() || !bench::wlasneUstawienia(ustawienia.path()))
        return 1;
    QString error;
    const QString path = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    if (!bench::preparedCopy(path, options, &error)) {
        bench::bladKroku("failed: %s\n", qPrintable(error));
        return 1;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!bench::znakObokPliku(path, options.key, folder))
        return 1;
    std::printf("written: %s, and the mark of its keys %s/Kolvera.klucze\n", qPrintable(path),
                qPrintable(folder));
    return bench::wynik();
}
