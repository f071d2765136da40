#pragma once

#include <QApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

// The throwaway CUPS scheduler that scripts/test starts (scripts/cups-test-server): its queues
// "Alfa", "biuro" (the default), "Marginesy", "Omega" and "Szerokie" keep every job's file in the
// spool folder. Printing tests read what was sent there with poppler's pdftotext and pdfinfo.
namespace cupstest
{

// The queue whose PPD declares A4 paper with its printable area inside margins of left 10, top
// 16, right 12 and bottom 14 points (portrait). The raw queues have no PPD; on them the printing
// support assumes even margins of its own.
inline const QString kMarginesy = QStringLiteral("Marginesy");
// The queue whose PPD declares A4 paper with large, uneven margins: left 64.8, top 14.4, right
// 21.6 and bottom 72 points (portrait), the printable area smaller than the pages' layouts.
inline const QString kSzerokie = QStringLiteral("Szerokie");

struct Zadanie {
    int id = 0;
    QString kolejka;
    QString plik; // the job's document in the spool folder
};

// Whether the scheduler is there (CUPS_SERVER and KOLVERA_TEST_CUPS_SPOOL set).
bool dostepny();
// Every job the scheduler knows, in the order of their IDs.
QList<Zadanie> zadania();
// The highest job ID so far (0 when none); the jobs of a test are those above it.
int ostatnieZadanie();
QList<Zadanie> zadaniaPo(int id);

// One word of a PDF page as pdftotext -bbox gives it, in points from the page's top-left.
struct Slowo {
    int strona = 0; // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString tekst;
};
QList<Slowo> slowa(const QString &pdf);
// The words of a page grouped into lines (same top within half a point), each line's words
// joined with single blanks, left to right; with the first word's position.
QList<Slowo> linie(const QString &pdf, int strona);
int liczbaStron(const QString &pdf);
// The words of each page whose boxes overlap, as "page: word [box] / word [box]" texts. Two
// lines 210 twips (10.5 points) apart in 10 points touch by design (pdftotext's boxes run from
// the font's ascent to its descent, 11.2 points), so a pair counts only when the boxes share
// more than 2 points of height and half a point of width.
QStringList nakladajaceSie(const QList<Slowo> &slowa);

// The main function of a test program that runs with no print scheduler reachable: the printing
// support is pointed, before it reads its server, at a socket where none listens.
template <typename Test>
int bezDrukarek(int argc, char **argv)
{
    QTemporaryDir nikt;
    qputenv("CUPS_SERVER", nikt.filePath(QStringLiteral("cups.sock")).toLocal8Bit());
    QApplication app(argc, argv);
    Test t;
    return QTest::qExec(&t, argc, argv);
}

} // namespace cupstest
