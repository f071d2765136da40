#pragma once

#include <QString>
#include <QVariant>

class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;

// Small helpers shared by the windows of every subsystem.
namespace core
{

// Field validators: a save handler calls them field by field and stops at the first false. On a
// bad field they beep, show `message` centred with the error icon, put the focus on the field
// and return false. The field is a text box (or a combo box or text editor: its text counts).
bool CheckText(QWidget *ctl, const QString &message);   // not empty (blanks count as text)
bool CheckNumber(QWidget *ctl, const QString &message); // a number in the program's locale
bool CheckDate(QWidget *ctl, const QString &message);   // "yyyy-mm-dd" or a locale date/time

// Text of a field as the validators read it.
QString tekstPola(const QWidget *ctl);
// The rules of CheckNumber and CheckDate, without the message.
bool czyLiczba(const QString &text);
bool czyData(const QString &text);

// Asks for a file with state().DialogPliku and leaves the chosen path in state().ZwrotnyTekst,
// or empty text when nothing was chosen.
void WskazPlik();

// Length of the name of the first ordinary (not hidden) file that `path` names; the last part of
// the path may hold the wildcards * and ?. 0 for folders and when nothing is found.
int FileExists(const QString &path);

// Waits `ms` milliseconds without handling window events.
void Czekaj(int ms);

// Selects the whole text of the box.
void Zaznacz(QLineEdit *ctl);

// The larger / smaller of two values; numbers compare by value, texts as texts. With equal values
// the first argument is returned.
QVariant MaxV(const QVariant &a, const QVariant &b);
QVariant MinV(const QVariant &a, const QVariant &b);

// Empties `target` and appends the items of `source` in their order.
void KopiujCombo(QComboBox *target, const QComboBox *source);
void KopiujCombo(QListWidget *target, const QComboBox *source);

// Only the decimal digits 0-9 of the text, in their order.
QString TylkoCyfry(const QString &text);
// Runs of blanks reduced to one blank, blanks at both ends removed; tabs and other white space
// stay as they are.
QString UsunSpacje(const QString &text);

} // namespace core
