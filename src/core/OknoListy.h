#pragma once

#include "core/DialogHost.h"

#include <QDialog>
#include <QString>

class QLabel;
class QTextEdit;
class QPushButton;

namespace core
{

// The list's text as it is copied, printed and saved: the sentences, an empty line, the lines.
QString tekstListy(const ListRequest &request);

// Writes the list's text into a new file `request.plik` + "_yyyy_MM_dd_HH_mm_ss.txt" (a number
// added where one of that name is there) in `folder`, whole or not at all, with the system's
// line endings, readable by its owner alone (it names clients). The file's path, or empty with
// *blad.
QString zapiszListe(const ListRequest &request, const QString &folder, QString *blad);

// The list window: the sentences above (selectable), the lines in a box that scrolls and whose
// text may be selected (a line too long for the box goes on indented, so each stands apart), and
// "Kopiuj" (the whole text to the clipboard), "Drukuj" (on the printer chosen), "Zapisz"
// (zapiszListe into a folder chosen, the documents folder offered first) and "&OK". Its size is
// taken within the screen of the main window whatever the number of lines, so every button stays in
// reach.
class OknoListy : public QDialog
{
    Q_OBJECT
public:
    explicit OknoListy(const ListRequest &request, QWidget *parent = nullptr);

    QLabel *Opis;
    QTextEdit *Lista;
    QPushButton *Kopiuj;
    QPushButton *Drukuj;
    QPushButton *Zapisz;
    QPushButton *OK;

private:
    void Kopiuj_Click();
    void Drukuj_Click();
    void Zapisz_Click();

    ListRequest m_request;
};

} // namespace core
