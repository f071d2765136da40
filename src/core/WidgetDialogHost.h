#pragma once

#include "core/DialogHost.h"

#include <memory>

class QFileDialog;

namespace core
{

// The folder dialog's detailed view widens its columns to what they show each time a folder is
// read, so that a date (an archive folder is told by it) is never cut.
void dopasujKolumnyFolderow(QFileDialog &okno);

// The dialogs of openFile and chooseFolder as they are shown, not yet shown.
std::unique_ptr<QFileDialog> oknoPliku(const FileRequest &request);
std::unique_ptr<QFileDialog> oknoFolderu(const FileRequest &request);

// The dialog host of the running program: real modal windows.
class WidgetDialogHost : public DialogHost
{
public:
    // Shows KomUwagaFrm modally; above the map window when that shares the screen with it, which
    // stays where it is.
    MessageResult showMessage(const MessageRequest &request) override;
    QString openFile(const FileRequest &request) override;
    QString chooseFolder(const FileRequest &request) override;
    void beep() override;
    DatabaseTypeResult chooseDatabaseType(int currentType) override;
    OdbcResult editOdbc(const OdbcValues &values) override;
    QString askPassword() override;
    DateResult pickDate(const DateRequest &request) override;
    PrinterResult choosePrinter(const QString &handedIn) override;
    void showList(const ListRequest &request) override;
};

} // namespace core
