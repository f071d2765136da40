// Writes the large database the benchmarks measure on to a file of your choice, so that the
// program can be tried at that size too (copy it to Kolvera.db in the program folder).
//
//   <build>/bench_bench_data <file> [key] [clients] [bookings]
//
// Without a key the file is plain SQLite; the program opens a file encrypted with its database
// password (settings section Baza, key HasloBazy).
#include "BenchData.h"

#include <QCoreApplication>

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
    QString error;
    if (!bench::preparedCopy(QString::fromLocal8Bit(argv[1]), options, &error)) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("written: %s\n", argv[1]);
    return 0;
}
