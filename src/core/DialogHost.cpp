#include "core/DialogHost.h"

#include "core/WidgetDialogHost.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QWidget>

namespace core
{

namespace
{
std::unique_ptr<DialogHost> &zainstalowany()
{
    static std::unique_ptr<DialogHost> host;
    return host;
}

// The host of a program without windows (a tool, a benchmark: no QApplication), where no one
// can see a window or answer it: a message or question goes to the log, and is answered at
// once as when closed ("NIE"); a dialog that asks for a value gives none, as when cancelled.
class HostBezOkien : public DialogHost
{
public:
    MessageResult showMessage(const MessageRequest &request) override
    {
        QString tekst = request.text;
        tekst.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        qWarning().noquote() << request.caption + QStringLiteral(": ") + tekst;
        return {};
    }
    QString openFile(const FileRequest &) override { return {}; }
    QString chooseFolder(const FileRequest &) override { return {}; }
    void beep() override {}
    DatabaseTypeResult chooseDatabaseType(int) override { return {}; }
    OdbcResult editOdbc(const OdbcValues &) override { return {}; }
    QString askPassword() override { return {}; }
    DateResult pickDate(const DateRequest &) override { return {}; }
    PrinterResult choosePrinter(const QString &) override { return {}; }
    void showList(const ListRequest &request) override
    {
        showMessage({request.text + QLatin1Char('\r') + request.lines.join(QLatin1Char('\r')), 0,
                     64, request.caption});
    }
    void showEditWindow(QWidget *) override {}
    bool showDialog(QDialog &) override { return false; }
};
} // namespace

bool DialogHost::showDialog(QDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

DialogHost &dialogHost()
{
    auto &host = zainstalowany();
    if (!host) {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            host = std::make_unique<WidgetDialogHost>();
        else
            host = std::make_unique<HostBezOkien>();
    }
    return *host;
}

void DialogHost::showEditWindow(QWidget *window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

void setDialogHost(std::unique_ptr<DialogHost> host)
{
    zainstalowany() = std::move(host);
}

} // namespace core
