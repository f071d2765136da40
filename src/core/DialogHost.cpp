#include "core/DialogHost.h"

#include "core/WidgetDialogHost.h"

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
} // namespace

bool DialogHost::showDialog(QDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

DialogHost &dialogHost()
{
    auto &host = zainstalowany();
    if (!host)
        host = std::make_unique<WidgetDialogHost>();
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
