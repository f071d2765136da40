#pragma once

#include <QString>

class QAbstractItemModel;

// The one pattern matcher of every search box of the reports, the payments register and the
// courier search: the whole text must match the pattern; "*" stands for any run of characters
// (none included), "?" for any one character, "#" for any one digit 0-9, and a list of characters
// or ranges in square brackets ("[a-z]", "[!0-9]" for one character not in it) for one character.
// Characters compare by their code, so case counts. A pattern that is not valid (a "[" without
// its "]", a reversed range) matches nothing.
namespace reports
{

bool Like(const QString &text, const QString &pattern);

// The first row from `fromRow` on whose cell in `column` holds the typed text as "*" + text +
// "*" matches; -1 when none does.
int pierwszyPasujacy(const QAbstractItemModel &model, int column, const QString &typed,
                     int fromRow = 0);

} // namespace reports
