#include "TestEnvironment.h"

#include "core/OknoListy.h"
#include "maintenance/NoweKlucze.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace maintenance;

namespace
{

// Bookings renamed at a restore, each named as the windows name a booking: its date, client and
// towns, the longest the lists show.
QList<NowyKlucz> przemianowane(int ile)
{
    QList<NowyKlucz> out;
    for (int i = 1; i <= ile; ++i)
        out.append({QStringLiteral("2031-06-01 10:15:00"), QStringLiteral("Odzyskanie archiwum"),
                    QStringLiteral("TS_Zgloszenia"), QStringLiteral("%1Ż").arg(i),
                    QStringLiteral("%1Ż").arg(1000 + i),
                    QStringLiteral("Zgłoszenie z dnia 2031-06-01 (Grzegorzewska-Wiśniewska "
                                   "Małgorzata, Szczebrzeszyn - Mönchengladbach) nr %1")
                        .arg(i),
                    QStringLiteral("Zgłoszenie z dnia 2031-05-05 (Biuro, Kraków - Berno)")});
    return out;
}

core::ListRequest lista(int ile)
{
    return listaPoPrzyjeciu(przemianowane(ile), QStringLiteral("przed odzyskaniem archiwum"),
                            QStringLiteral("archiwum"));
}

} // namespace

class NoweKluczeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    // The screen of an office's small monitor, which the window must fit.
    void ekranTestu()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
    }

    // 120 renamed rows on a screen of 1024 x 768: the window lies whole on it, its sentences
    // whole, its list holds every row and scrolls, and "&OK" lies on the screen and closes it.
    void stoDwadziesciaNaMalymEkranie()
    {
        core::OknoListy okno(lista(120));
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        const QRect ekran = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(ekran.contains(okno.frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2+%3+%4")
                                .arg(okno.frameGeometry().width())
                                .arg(okno.frameGeometry().height())
                                .arg(okno.frameGeometry().x())
                                .arg(okno.frameGeometry().y())));
        QVERIFY(okno.Opis->height() >= okno.Opis->heightForWidth(okno.Opis->width()));
        QCOMPARE(okno.Lista->document()->blockCount(), 120);
        QVERIFY(okno.Lista->verticalScrollBar()->isVisible());
        QVERIFY(okno.Lista->verticalScrollBar()->maximum() > 0);
        for (QPushButton *b : {okno.Kopiuj, okno.Drukuj, okno.Zapisz, okno.OK}) {
            QVERIFY2(b->isVisible(), qPrintable(b->objectName()));
            const QRect r(b->mapToGlobal(QPoint()), b->size());
            QVERIFY2(ekran.contains(r), qPrintable(b->objectName()));
            QVERIFY2(okno.rect().contains(QRect(b->mapTo(&okno, QPoint()), b->size())),
                     qPrintable(b->objectName()));
        }
        QTest::mouseClick(okno.OK, Qt::LeftButton);
        QVERIFY(!okno.isVisible());
        QCOMPARE(okno.result(), int(QDialog::Accepted));
    }

    // "Kopiuj": the sentences and every row on the clipboard.
    void kopiuj()
    {
        const core::ListRequest r = lista(120);
        core::OknoListy okno(r);
        QTest::mouseClick(okno.Kopiuj, Qt::LeftButton);
        const QString tekst = QGuiApplication::clipboard()->text();
        QVERIFY(tekst.startsWith(r.text.section(QLatin1Char('\r'), 0, 0)));
        for (const QString &linia : r.lines)
            QVERIFY2(tekst.contains(linia + QLatin1Char('\n')), qPrintable(linia));
    }

    // "Zapisz do pliku": the documents folder offered, the list written whole in the folder
    // chosen, with the system's line endings and for its owner alone, and its path told; a
    // folder that is not there is said.
    void zapisz()
    {
        const core::ListRequest r = lista(120);
        core::OknoListy okno(r);
        const QString folder = env->path(QStringLiteral("Dokumenty"));
        QVERIFY(QDir().mkpath(folder));
        env->host().folderAnswers.enqueue(folder);
        QTest::mouseClick(okno.Zapisz, Qt::LeftButton);
        QCOMPARE(env->host().folderRequests.size(), 1);
        QCOMPARE(env->host().folderRequests.first().initialDir,
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        const QStringList pliki =
            QDir(folder).entryList({QStringLiteral("Nowe_klucze_*.txt")}, QDir::Files);
        QCOMPARE(pliki.size(), 1);
        const QString sciezka = QDir(folder).filePath(pliki.first());
        QFile f(sciezka);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray tresc = f.readAll();
        QVERIFY(!tresc.contains('\r'));
        const QString tekst = QString::fromUtf8(tresc);
        for (const QString &linia : r.lines)
            QVERIFY2(tekst.contains(QLatin1Char('\n') + linia + QLatin1Char('\n')),
                     qPrintable(linia));
        QCOMPARE(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        QCOMPARE(env->host().messages.size(), 1);
        QVERIFY2(env->host().messages.last().text.contains(QDir::toNativeSeparators(sciezka)),
                 qPrintable(env->host().messages.last().text));

        env->host().folderAnswers.enqueue(env->path(QStringLiteral("brak/folderu")));
        QTest::mouseClick(okno.Zapisz, Qt::LeftButton);
        QCOMPARE(env->host().messages.size(), 2);
        QVERIFY2(env->host().messages.last().text.startsWith(
                     QStringLiteral("Nie udało się zapisać listy w folderze")),
                 qPrintable(env->host().messages.last().text));
        QCOMPARE(env->host().messages.last().icon, 16);
    }
};

int main(int argc, char *argv[])
{
    // A screen of 1024 x 768: the offscreen platform takes its screens from a file.
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("ekran.json"));
    QFile f(plik);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(R"({"screens": [{"name": "Ekran", "x": 0, "y": 0, "width": 1024, )"
                R"("height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
        return 2;
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(plik));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    NoweKluczeTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_noweklucze.moc"
