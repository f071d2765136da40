#pragma once

#include <QDate>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QDialog;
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
    bool domyslnieNie = false; // question only: "NIE" has the focus, so Enter answers it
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

// The database type window: the chosen type (1 file, 2 server) after "&Dalej"; not accepted
// after "&Anuluj" or the close box.
struct DatabaseTypeResult {
    bool accepted = false;
    int typ = 0;
};

// The four server connection values as the connection window edits them.
struct OdbcValues {
    QString driver;
    QString server;
    QString uid;
    QString pwd;
    bool operator==(const OdbcValues &) const = default;
};

struct OdbcResult {
    bool accepted = false; // "&Uruchom"
    OdbcValues values;
};

// The date picker: its caption, where it opens (screen pixels; none: centred) and its date.
struct DateRequest {
    QString caption;
    QPoint position;
    bool positioned = false;
    QDate date;
};

struct DateResult {
    bool accepted = false;
    QDate date;
};

// The printer choice: accepted with the chosen entry's text (a printer's name, or the entry that
// stands for the system's default printer); not accepted after cancel, Esc or the close box.
struct PrinterResult {
    bool accepted = false;
    QString name;
};

// A list for the operator to read at length: the sentences that say what it is, then its lines
// in a window that fits the screen and scrolls, whose text may be copied, printed and saved
// (the file named `plik` and the date and time, in the folder the operator picks).
struct ListRequest {
    QString caption;
    QString text;
    QStringList lines;
    QString plik;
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

    // The database type window; currentType preselects its entry and decides whether it may
    // be cancelled.
    virtual DatabaseTypeResult chooseDatabaseType(int currentType) = 0;
    // The server connection window, filled with the values.
    virtual OdbcResult editOdbc(const OdbcValues &values) = 0;
    // The options password prompt: the text typed, empty after Esc or the close box.
    virtual QString askPassword() = 0;
    virtual DateResult pickDate(const DateRequest &request) = 0;
    // The printer choice over the installed printers, with the handed-in name preselected.
    virtual PrinterResult choosePrinter(const QString &handedIn) = 0;
    // The list window (OknoListy), until the operator closes it.
    virtual void showList(const ListRequest &request) = 0;
    // Shows a modeless edit window (client card, booking window) in front and returns at once;
    // the window reports its own closing. The scripted host also records it.
    virtual void showEditWindow(QWidget *window);
    // A small modal dialog built by its caller (confirmation, hand-over, ...): shown until it
    // closes itself; true when it was accepted. The caller then reads its controls. By default
    // the dialog runs its own modal loop.
    virtual bool showDialog(QDialog &dialog);
};

DialogHost &dialogHost();
// Takes ownership; nullptr restores the widget host.
void setDialogHost(std::unique_ptr<DialogHost> host);

} // namespace core
