#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QWidget;

// Every modal interaction of the program goes through one dialog host. The program installs the
// widget host; tests install a scripted host that records what was shown and gives the answers,
// so no test waits on a modal window.
namespace core {

struct MessageRequest {
    QString text;
    int alignment = 2;      // 0 left, 1 right, 2 centred
    int icon = 16;          // already mapped: 0 became 16 (message) or 128 (question)
    QString caption;        // already mapped: empty became "UWAGA !!!"
    bool smallFont = false;
    int fontSize = 0;       // question only: above 0 sets the text size in points
    quint32 backColor = 0;  // red in the low byte; 0 keeps the default background
    bool showCheck = false;
    bool question = false;  // "TAK"/"NIE" instead of "&OK"
};

struct MessageResult {
    bool accepted = false;  // "&OK" or "TAK"
    bool checked = false;   // the check box at "&OK"/"TAK"
};

struct FileRequest {
    QString title;
    QString initialDir;
    // Pairs of a description and a pattern, e.g. {"Baza danych", "*.db"}.
    QList<QPair<QString, QString>> filters;
    QWidget *parent = nullptr;
};

class DialogHost {
public:
    virtual ~DialogHost() = default;

    virtual MessageResult showMessage(const MessageRequest &request) = 0;
    // The chosen file's full path, or empty text when nothing was chosen.
    virtual QString openFile(const FileRequest &request) = 0;
    // The chosen folder, or empty text when the dialog was cancelled.
    virtual QString chooseFolder(const FileRequest &request) = 0;
    // The system's default beep.
    virtual void beep() = 0;
};

DialogHost &dialogHost();
// Takes ownership; nullptr restores the widget host.
void setDialogHost(std::unique_ptr<DialogHost> host);

} // namespace core
