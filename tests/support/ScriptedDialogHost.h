#pragma once

#include "Zapisane.h"

#include "core/DialogHost.h"

#include <QList>
#include <QPointer>
#include <QQueue>
#include <QWidget>

#include <functional>

// A dialog host for tests: records every request and answers from queues. An empty queue gives
// the cautious answer: "NIE"/cancel for questions, "&OK" for messages, nothing for file dialogs.
class ScriptedDialogHost : public core::DialogHost {
public:
    core::MessageResult showMessage(const core::MessageRequest &request) override;
    QString openFile(const core::FileRequest &request) override;
    QString chooseFolder(const core::FileRequest &request) override;
    void beep() override { ++beeps; }
    core::DatabaseTypeResult chooseDatabaseType(int currentType) override;
    core::OdbcResult editOdbc(const core::OdbcValues &values) override;
    QString askPassword() override;
    core::DateResult pickDate(const core::DateRequest &request) override;
    core::PrinterResult choosePrinter(const QString &handedIn) override;
    void showList(const core::ListRequest &request) override;
    void showEditWindow(QWidget *window) override;
    // Runs the next dialog script on the dialog as if it were open (set its controls, click its
    // buttons, press its keys), then reports whether the dialog ended accepted. Without a script
    // the dialog is left with Esc.
    bool showDialog(QDialog &dialog) override;

    // Answers, consumed in order.
    QQueue<core::MessageResult> messageAnswers;
    QQueue<QString> fileAnswers;
    QQueue<QString> folderAnswers;
    // Runs while a message is "open" (e.g. to check state the dialog must see).
    std::function<void(const core::MessageRequest &)> onMessage;
    // Runs while the list window is "open".
    std::function<void(const core::ListRequest &)> onList;

    // Empty queues: the type window and the connection window are cancelled, the password
    // prompt gives empty text, the date picker is closed without a date.
    QQueue<core::DatabaseTypeResult> databaseTypeAnswers;
    QQueue<core::OdbcResult> odbcAnswers;
    QQueue<QString> passwordAnswers;
    QQueue<core::DateResult> dateAnswers;
    // Empty: the printer choice is cancelled.
    QQueue<core::PrinterResult> printerAnswers;
    QQueue<std::function<void(QDialog &)>> dialogScripts;
    // Runs while the connection window is "open" (e.g. to change what the next open meets).
    std::function<void(const core::OdbcValues &)> onOdbc;

    void answerYes(bool checked = false) { messageAnswers.enqueue({true, checked}); }
    void answerNo() { messageAnswers.enqueue({false, false}); }

    Zapisane<core::MessageRequest> messages;
    Zapisane<core::FileRequest> fileRequests;
    Zapisane<core::FileRequest> folderRequests;
    int beeps = 0;
    Zapisane<int> databaseTypeRequests; // the current type each showing was given
    Zapisane<core::OdbcValues> odbcRequests;
    int passwordRequests = 0;
    Zapisane<core::DateRequest> dateRequests;
    Zapisane<QString> printerRequests; // the name handed in at each showing
    Zapisane<core::ListRequest> lists;
    // The edit windows shown, in order (a window that has gone since is null).
    Zapisane<QPointer<QWidget>> editWindows;
    Zapisane<QString> dialogRequests; // the objectName of each dialog shown

    Zapisane<QString> messageTexts() const;
};

// Installs a fresh scripted host for the lifetime of the object and gives access to it.
class ScopedScriptedHost {
public:
    ScopedScriptedHost();
    ~ScopedScriptedHost();
    ScriptedDialogHost *operator->() const { return m_host; }
    ScriptedDialogHost &operator*() const { return *m_host; }

private:
    ScriptedDialogHost *m_host;
};
