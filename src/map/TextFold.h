#pragma once

#include <QString>
#include <QStringView>

#include <string>

// The form in which place names are compared: lower case, without diacritics, with
// punctuation between words taken as a blank, so that "KRAKOW", "kraków" and "Kraków" are
// one name and "Bielsko Biala" finds "Bielsko-Biała".
namespace map
{

std::string foldForSearch(QStringView text);

// A place name fit for the map's naming rule: parentheses, brackets and commas carry meaning
// in the names the map hands out (region, coordinates, country), so they are turned into
// dashes in the names themselves.
QString sanitizePlaceName(const QString &name);

} // namespace map
