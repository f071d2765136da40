#include "ScriptedDialogHost.h"

core::MessageResult ScriptedDialogHost::showMessage(const core::MessageRequest &request)
{
    messages.append(request);
    if (onMessage)
        onMessage(request);
    if (!messageAnswers.isEmpty())
        return messageAnswers.dequeue();
    return request.question ? core::MessageResult{false, false} : core::MessageResult{true, false};
}

QString ScriptedDialogHost::openFile(const core::FileRequest &request)
{
    fileRequests.append(request);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString ScriptedDialogHost::chooseFolder(const core::FileRequest &request)
{
    folderRequests.append(request);
    return folderAnswers.isEmpty() ? QString() : folderAnswers.dequeue();
}

QStringList ScriptedDialogHost::messageTexts() const
{
    QStringList out;
    for (const auto &m : messages)
        out << m.text;
    return out;
}

ScopedScriptedHost::ScopedScriptedHost()
{
    auto host = std::make_unique<ScriptedDialogHost>();
    m_host = host.get();
    core::setDialogHost(std::move(host));
}

ScopedScriptedHost::~ScopedScriptedHost()
{
    core::setDialogHost(nullptr);
}
