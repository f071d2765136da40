#pragma once

#include "core/DialogHost.h"

#include <QList>
#include <QQueue>

// A dialog host for tests: records every request and answers from queues. An empty queue gives
// the cautious answer: "NIE"/cancel for questions, "&OK" for messages, nothing for file dialogs.
class ScriptedDialogHost : public core::DialogHost {
public:
    core::MessageResult showMessage(const core::MessageRequest &request) override;
    QString openFile(const core::FileRequest &request) override;
    QString chooseFolder(const core::FileRequest &request) override;
    void beep() override { ++beeps; }

    // Answers, consumed in order.
    QQueue<core::MessageResult> messageAnswers;
    QQueue<QString> fileAnswers;
    QQueue<QString> folderAnswers;
    // Runs while a message is "open" (e.g. to check state the dialog must see).
    std::function<void(const core::MessageRequest &)> onMessage;

    void answerYes(bool checked = false) { messageAnswers.enqueue({true, checked}); }
    void answerNo() { messageAnswers.enqueue({false, false}); }

    QList<core::MessageRequest> messages;
    QList<core::FileRequest> fileRequests;
    QList<core::FileRequest> folderRequests;
    int beeps = 0;

    QStringList messageTexts() const;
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
