/*
 * Checks that dopasujKolumnyFolderow sizes the columns of a non-native QFileDialog in detail view
 * so that each visible column of a folder's row is wider than its text. This holds both in the
 * dialog's own font and in one 3 points larger. Each data row creates a temporary directory with
 * one subfolder and configures the dialog. It then finds the dialog's QFileSystemModel and watches
 * directoryLoaded, calls dopasujKolumnyFolderow before show, and waits until the directory has
 * loaded. Only then does it measure each column's text against its header section.
 */
#include "core/TlumaczeniaQt.h"
#include "core/WidgetDialogHost.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

// The folder dialog's detailed view: an archive folder is chosen by the date it was written,
// so that column must show the date whole.
class TestWyborFolderu : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every data row, so both rows format their dates with the same setting.
    void initTestCase() { core::ustawJezykPolski(); }

    // The program's dates in the desk's font, and in the larger one a desk may be set to.
    void kolumnyPokazujaCalaDate_data()
    {
        QTest::addColumn<int>("powiekszenie");
        QTest::newRow("the desk's font") << 0;
        QTest::newRow("a larger font") << 3;
    }

    void kolumnyPokazujaCalaDate()
    {
        QFETCH(int, powiekszenie);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Kopia_Kolvera_2026_12_13")));

        QFileDialog okno(nullptr, QStringLiteral("Folder"), dir.path());
        okno.setOption(QFileDialog::DontUseNativeDialog, true);
        okno.setFileMode(QFileDialog::Directory);
        okno.setOption(QFileDialog::ShowDirsOnly, true);
        okno.setViewMode(QFileDialog::Detail);
        QFont czcionka = okno.font();
        czcionka.setPointSize(czcionka.pointSize() + powiekszenie);
        okno.setFont(czcionka);
        // The dialog's file system model is found among its children; the test stops if there is
        // none.
        auto *model = okno.findChild<QFileSystemModel *>();
        QVERIFY(model);
        QSignalSpy wczytany(model, &QFileSystemModel::directoryLoaded);
        core::dopasujKolumnyFolderow(okno);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        // The directory may already have loaded while the window was exposed. Waiting after that
        // signal had been recorded would only time out.
        if (wczytany.isEmpty())
            QVERIFY(wczytany.wait(10000));
        QCoreApplication::processEvents();

        auto *widok = okno.findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(widok);
        const QModelIndex folder = model->index(dir.filePath(QStringLiteral("Kopia_Kolvera_2026_12_13")));
        QVERIFY(folder.isValid());
        for (int kolumna = 0; kolumna < model->columnCount(); ++kolumna) {
            if (widok->isColumnHidden(kolumna))
                continue;
            const QModelIndex komorka = folder.siblingAtColumn(kolumna);
            const QString tekst = komorka.data().toString();
            // The text width is measured in the tree view's font, which the dialog's setFont
            // change affects. The section must be strictly wider than that width.
            const int potrzeba = widok->fontMetrics().horizontalAdvance(tekst);
            QVERIFY2(widok->header()->sectionSize(kolumna) > potrzeba,
                     qPrintable(QStringLiteral("kolumna %1: \"%2\" potrzebuje %3, ma %4")
                                    .arg(kolumna)
                                    .arg(tekst)
                                    .arg(potrzeba)
                                    .arg(widok->header()->sectionSize(kolumna))));
        }
    }
};

QTEST_MAIN(TestWyborFolderu)
#include "tst_wyborfolderu.moc"
