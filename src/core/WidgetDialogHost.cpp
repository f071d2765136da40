#include "core/WidgetDialogHost.h"

#include "core/CoreState.h"
#include "core/DrukarkaD.h"
#include "core/HasloForm.h"
#include "core/JakaBaza.h"
#include "core/Kalendarz.h"
#include "core/KomUwagaFrm.h"
#include "core/ODBCIni.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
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

QString WidgetDialogHost::openFile(const FileRequest &request)
{
    return QFileDialog::getOpenFileName(request.parent, request.title, request.initialDir,
                                        filtrPlikow(request));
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

QString WidgetDialogHost::chooseFolder(const FileRequest &request)
{
    QFileDialog okno(request.parent, request.title, request.initialDir);
    okno.setFileMode(QFileDialog::Directory);
    okno.setOption(QFileDialog::ShowDirsOnly, true);
    dopasujKolumnyFolderow(okno);
    if (okno.exec() != QDialog::Accepted)
        return {};
    return okno.selectedFiles().value(0);
}

void WidgetDialogHost::beep()
{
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
