#include "core/WidgetDialogHost.h"

#include "core/CoreState.h"
#include "core/DrukarkaD.h"
#include "core/HasloForm.h"
#include "core/JakaBaza.h"
#include "core/Kalendarz.h"
#include "core/KomUwagaFrm.h"
#include "core/ODBCIni.h"
#include "core/OknoListy.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace core
{

namespace
{

// Asking about the map window must never stop the dialog: a failure is skipped.
bool mapaWspoldzieliEkran()
{
    try {
        const auto &test = state().mapaWspoldzieliEkran;
        return test && test();
    } catch (...) {
        return false;
    }
}

QString filtrPlikow(const FileRequest &request)
{
    QStringList filtry;
    for (const auto &[opis, wzorce] : request.filters) {
        // "*.a;*.b" as the open-file dialogs of the program write it, blank-separated for Qt.
        QString w = wzorce;
        w.replace(QLatin1Char(';'), QLatin1Char(' '));
        filtry << QStringLiteral("%1 (%2)").arg(opis, w.simplified());
    }
    return filtry.join(QStringLiteral(";;"));
}

// The dialog's list as its model gives it, but the dates of the files in the program's language:
// Qt's own model writes them in the system's, read once, whatever the program set since.
class DatyPoPolsku : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *model = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (model && role == Qt::DisplayRole && index.column() == 3) {
            const QDateTime czas = model->lastModified(mapToSource(index));
            if (czas.isValid())
                return QLocale().toString(czas, QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// The file and folder dialogs show their dates in the program's language.
void polskieDaty(QFileDialog &okno)
{
    okno.setProxyModel(new DatyPoPolsku(&okno));
}

} // namespace

MessageResult WidgetDialogHost::showMessage(const MessageRequest &request)
{
    KomUwagaFrm okno;
    okno.ustaw(request);
    // The map window stays on top of the screen, where the operator left it: the message must
    // show above it.
    if (mapaWspoldzieliEkran())
        okno.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    okno.exec();
    return okno.wynik();
}

std::unique_ptr<QFileDialog> oknoPliku(const FileRequest &request)
{
    auto okno = std::make_unique<QFileDialog>(request.parent, request.title, request.initialDir,
                                              filtrPlikow(request));
    okno->setAcceptMode(QFileDialog::AcceptOpen);
    okno->setFileMode(QFileDialog::ExistingFile);
    polskieDaty(*okno);
    return okno;
}

QString WidgetDialogHost::openFile(const FileRequest &request)
{
    const std::unique_ptr<QFileDialog> okno = oknoPliku(request);
    if (okno->exec() != QDialog::Accepted)
        return {};
    return okno->selectedFiles().value(0);
}

void dopasujKolumnyFolderow(QFileDialog &okno)
{
    // A platform's own dialog has neither: it sizes its columns itself.
    auto *model = okno.findChild<QFileSystemModel *>();
    auto *widok = okno.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!model || !widok)
        return;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, widok, [widok] {
        for (int kolumna = 0; kolumna < widok->header()->count(); ++kolumna)
            if (!widok->isColumnHidden(kolumna))
                widok->resizeColumnToContents(kolumna);
    });
}

std::unique_ptr<QFileDialog> oknoFolderu(const FileRequest &request)
{
    auto okno = std::make_unique<QFileDialog>(request.parent, request.title, request.initialDir);
    okno->setFileMode(QFileDialog::Directory);
    okno->setOption(QFileDialog::ShowDirsOnly, true);
    polskieDaty(*okno);
    dopasujKolumnyFolderow(*okno);
    return okno;
}

QString WidgetDialogHost::chooseFolder(const FileRequest &request)
{
    const std::unique_ptr<QFileDialog> okno = oknoFolderu(request);
    if (okno->exec() != QDialog::Accepted)
        return {};
    return okno->selectedFiles().value(0);
}

void WidgetDialogHost::beep()
{
    // Without a QApplication (installed by hand in a program without widgets) there is no
    // beep to give, and asking for one crashes.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

DatabaseTypeResult WidgetDialogHost::chooseDatabaseType(int currentType)
{
    JakaBaza okno(currentType);
    const bool dalej = okno.exec() == QDialog::Accepted;
    return {dalej, okno.typBazy()};
}

OdbcResult WidgetDialogHost::editOdbc(const OdbcValues &values)
{
    ODBCIni okno;
    okno.PutODBC(values);
    const bool uruchom = okno.exec() == QDialog::Accepted;
    return {uruchom, uruchom ? okno.GetODBC() : values};
}

QString WidgetDialogHost::askPassword()
{
    HasloForm okno;
    okno.exec();
    return okno.haslo();
}

DateResult WidgetDialogHost::pickDate(const DateRequest &request)
{
    Kalendarz okno;
    if (!request.caption.isEmpty())
        okno.setWindowTitle(request.caption);
    if (request.positioned)
        okno.move(request.position);
    if (request.date.isValid())
        okno.MonthView1->setSelectedDate(request.date);
    const bool wybrana = okno.exec() == QDialog::Accepted;
    return {wybrana, okno.MonthView1->selectedDate()};
}

} // namespace core

namespace core
{

PrinterResult WidgetDialogHost::choosePrinter(const QString &handedIn)
{
    DrukarkaD okno(handedIn);
    okno.exec();
    return okno.wynik();
}

} // namespace core

namespace core
{

void WidgetDialogHost::showList(const ListRequest &request)
{
    OknoListy okno(request, QApplication::activeWindow());
    if (mapaWspoldzieliEkran())
        okno.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    okno.exec();
}

} // namespace core
