// The dates the open-file and folder dialogs list are Polish whatever the desk's system
// language, also when the system's language was read (by a library, before the program set its
// own) while the desk spoke C.UTF-8.

#include "core/TlumaczeniaQt.h"
#include "core/WidgetDialogHost.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

class TestDatyOkien : public QObject
{
    Q_OBJECT

private slots:
    void dataPoPolsku_data();
    void dataPoPolsku();
};

void TestDatyOkien::dataPoPolsku_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("folder dialog") << true;
    QTest::newRow("open-file dialog") << false;
}

void TestDatyOkien::dataPoPolsku()
{
    QFETCH(bool, folder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString nazwa = folder ? QStringLiteral("Kopia_Kolvera_2026_12_13")
                                 : QStringLiteral("Kolvera_2026_12_13.db");
    const QString sciezka = dir.filePath(nazwa);
    if (folder) {
        QVERIFY(QDir(dir.path()).mkdir(nazwa));
    } else {
        QFile plik(sciezka);
        QVERIFY(plik.open(QIODevice::WriteOnly));
    }
    core::FileRequest r;
    r.title = QStringLiteral("Wskaż");
    r.initialDir = dir.path();
    r.filters = {{QStringLiteral("Archiwum"), QStringLiteral("*.db")}};
    std::unique_ptr<QFileDialog> okno =
        folder ? core::oknoFolderu(r) : core::oknoPliku(r);
    okno->setViewMode(QFileDialog::Detail);
    auto *model = okno->findChild<QFileSystemModel *>();
    QVERIFY(model);
    QSignalSpy wczytany(model, &QFileSystemModel::directoryLoaded);
    okno->show();
    QVERIFY(QTest::qWaitForWindowExposed(okno.get()));
    if (wczytany.isEmpty())
        QVERIFY(wczytany.wait(10000));
    auto *widok = okno->findChild<QTreeView *>(QStringLiteral("treeView"));
    QVERIFY(widok);
    // The row as the dialog's own view shows it.
    const QAbstractItemModel *pokazany = widok->model();
    const auto znajdz = [&] {
        const QModelIndex korzen = widok->rootIndex();
        for (int i = 0; i < pokazany->rowCount(korzen); ++i)
            if (pokazany->index(i, 0, korzen).data().toString() == nazwa)
                return pokazany->index(i, 0, korzen);
        return QModelIndex();
    };
    QTRY_VERIFY(znajdz().isValid());
    const QModelIndex wiersz = znajdz();
    const QDateTime zmiana = model->lastModified(model->index(sciezka));
    QVERIFY(zmiana.isValid());
    const QString data = wiersz.siblingAtColumn(3).data().toString();
    QCOMPARE(data, QLocale(QLocale::Polish, QLocale::Poland).toString(zmiana, QLocale::ShortFormat));
    okno->close();
}

int main(int argc, char *argv[])
{
    // The desk speaks C.UTF-8, and its language was read before the program set its own.
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANG", "C.UTF-8");
    qunsetenv("LC_TIME");
    (void)QLocale::system().name();
    core::ustawJezykPolski();
    QApplication app(argc, argv);
    TestDatyOkien t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_datyokien.moc"
