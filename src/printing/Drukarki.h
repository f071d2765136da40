#pragma once

#include <QString>

namespace routes
{
class KolejnoscTab;
}

// The printer of each document type: 1 the passenger list and the day list, 2 the luggage
// labels, 3 the parcel labels. The value of a type (mainState().DrukarkaDomyslna1 to 3, section
// Drukarka of the settings store) is the name of an installed printer, or empty for the system's
// default printer. One rule for every type: a value that names an installed printer prints
// there; an empty or stale value prints on the system's default printer. There is no
// program-wide current printer: each document asks for its type's printer before its first page.
namespace printing
{

// The caption of a link that stands for the system's default printer.
inline const QString kDomyslnaDrukarkaLink = QStringLiteral("domyślna drukarka systemowa");

// The stored value of document type 1 to 3; empty for any other type.
QString wartoscDrukarki(int typ);

// The name of the printer a value prints on: the installed printer of exactly that name, else
// the system's default printer; empty when there is no printer at all.
QString drukarkaWUzyciu(const QString &wartosc);
// The same for the value of document type 1 to 3.
QString drukarkaTypu(int typ);

// The printer choice of the link Label4(Index), Index 0 to 2 for document types 1 to 3: the
// dialog opens with the link's caption; when a choice is accepted, the link and the value take
// it (the default entry: the caption "domyślna drukarka systemowa" and an empty value) and all
// three values are written to the settings store together. Cancelling changes nothing.
void Label4_Click(routes::KolejnoscTab &t3, int Index);

} // namespace printing
