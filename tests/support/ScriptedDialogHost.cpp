/*
 * Answers every DialogHost call by recording the request in its Zapisane list, running the hook
 * where one is set, and then taking the next queued answer. An empty queue gives a fixed fallback
 * that leaves things as they were.
 */
#include "ScriptedDialogHost.h"

#include <QDialog>
#include <QtGlobal>

core::MessageResult ScriptedDialogHost::showMessage(const core::MessageRequest &request)
{
    messages.append(request);
    if (onMessage)
        onMessage(request);
    if (!messageAnswers.isEmpty())
        return messageAnswers.dequeue();
    // Fallback: a question is answered no; a plain message is taken as accepted; the second field
    // is false in both cases.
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

core::DatabaseTypeResult ScriptedDialogHost::chooseDatabaseType(int currentType)
{
    databaseTypeRequests.append(currentType);
    if (!databaseTypeAnswers.isEmpty())
        return databaseTypeAnswers.dequeue();
    // Cancelled, with the type left as it was.
    return {false, currentType};
}

core::OdbcResult ScriptedDialogHost::editOdbc(const core::OdbcValues &values)
{
    odbcRequests.append(values);
    // The set-up loop asks again after every cancel: a test that forgot its answers would
    // never end.
    if (odbcRequests.size() > 100)
        qFatal("ScriptedDialogHost: the connection window was shown 100 times");
    if (onOdbc)
        onOdbc(values);
    if (!odbcAnswers.isEmpty())
        return odbcAnswers.dequeue();
    // Cancelled, with the values handed back unchanged.
    return {false, values};
}

QString ScriptedDialogHost::askPassword()
{
    ++passwordRequests;
    return passwordAnswers.isEmpty() ? QString() : passwordAnswers.dequeue();
}

core::DateResult ScriptedDialogHost::pickDate(const core::DateRequest &request)
{
    dateRequests.append(request);
    return dateAnswers.isEmpty() ? core::DateResult{} : dateAnswers.dequeue();
}

core::PrinterResult ScriptedDialogHost::choosePrinter(const QString &handedIn)
{
    printerRequests.append(handedIn);
    return printerAnswers.isEmpty() ? core::PrinterResult{} : printerAnswers.dequeue();
}

void ScriptedDialogHost::showList(const core::ListRequest &request)
{
    lists.append(request);
    if (onList)
        onList(request);
}

bool ScriptedDialogHost::showDialog(QDialog &dialog)
{
    dialogRequests.append(dialog.objectName());
    // Preset, so a script that neither accepts nor rejects the dialog counts as rejected.
    dialog.setResult(QDialog::Rejected);
    if (!dialogScripts.isEmpty())
        dialogScripts.dequeue()(dialog);
    else
        dialog.reject();
    return dialog.result() == QDialog::Accepted;
}

// The texts of every message shown, in showing order.
Zapisane<QString> ScriptedDialogHost::messageTexts() const
{
    Zapisane<QString> out;
    for (const auto &m : messages)
        out << m.text;
    return out;
}

ScopedScriptedHost::ScopedScriptedHost()
{
    auto host = std::make_unique<ScriptedDialogHost>();
    m_host = host.get();
    // Ownership goes to core::setDialogHost; m_host is only a view of the installed object.
    core::setDialogHost(std::move(host));
}

ScopedScriptedHost::~ScopedScriptedHost()
{
    // After this the installed host is gone and m_host must not be used.
    core::setDialogHost(nullptr);
}

void ScriptedDialogHost::showEditWindow(QWidget *window)
{
    editWindows.append(window);
    // Recorded, then shown through the base class's own behaviour.
    core::DialogHost::showEditWindow(window);
}
