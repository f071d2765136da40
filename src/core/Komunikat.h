#pragma once

#include <QString>

// The one message box of the program: Komunikat tells the user something and waits for "&OK",
// Pytanie asks a yes/no question. Both go through the dialog host, so tests answer them.
namespace core
{

// Which of the four pictures an icon code shows: 0 error, 1 warning, 2 information,
// 3 question. Codes below 32 (negative ones too) are errors, 32-63 warnings, 64-127
// information, 128 and above questions.
enum IkonaKomunikatu {
    IkonaBledu = 0,
    IkonaOstrzezenia = 1,
    IkonaInformacji = 2,
    IkonaPytania = 3
};
int ikonaDlaKodu(int code);

// alignment: 0 left, 1 right, 2 centred. icon 0 shows the error icon (code 16). An empty caption
// becomes "UWAGA !!!". smallFont non-zero sets the text to 8 pt. backColor: red in the low byte,
// 0 keeps the default background. showCheck shows "Nie wyświetlaj tego komunikatu".
// Sets state().Odpowiedz (-1 "&OK", 0 otherwise); state().NieWyswietlaj takes the check box at
// "&OK" and keeps its value otherwise.
void Komunikat(const QString &text, int alignment = 2, int icon = 0,
               const QString &caption = QString(), int smallFont = 0, quint32 backColor = 0,
               bool showCheck = false);

// Buttons "TAK" and "NIE". icon 0 shows the question mark (code 128). fontSize above 0 sets the
// text size in points (it wins over smallFont). domyslnieNie makes "NIE" the default answer
// (Enter), for questions whose "TAK" cannot be undone. Returns -1 for "TAK", 0 for "NIE", Esc or
// the close box; the same value is left in state().Odpowiedz.
int Pytanie(const QString &text, int alignment = 2, int icon = 0,
            const QString &caption = QString(), int smallFont = 0, int fontSize = 0,
            quint32 backColor = 0, bool showCheck = false, bool domyslnieNie = false);

// Breaks a text after each full stop that ends a sentence (and the one character after it), one
// line per sentence, lines separated by a carriage return; a full stop inside a word (a file
// name, a number) breaks nothing. Blanks around each line are trimmed; a text without such a full
// stop comes back trimmed and whole.
QString WrapText(const QString &text);

} // namespace core
