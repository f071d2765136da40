#pragma once

class QLineEdit;

namespace core
{

// The width in twips a date box needs to show a whole "yyyy-mm-dd" date in its font and style,
// and never less than its designed width.
int szerokoscPolaDaty(const QLineEdit *pole, int projektTwips);

} // namespace core
