#pragma once

#include <QString>

// The route page of a vehicle: an HTML file beside its picture that shows nothing but it.
namespace publishing
{

// The folder of the route pages: "GIF" in the program folder.
QString katalogStron();

// The page text for a page name: ten lines, the first nine ended by a carriage return, the tenth
// by carriage return and line feed. The name is HTML-escaped in the title and percent-encoded
// (brackets kept) in the picture reference; the text is UTF-8, as it declares.
QByteArray tekstStrony(const QString &DlaKogo);

// Writes GIF/<DlaKogo>.html in the program folder, replacing a file of that name only when the
// new one is whole. False, with `blad`, when it could not be written.
bool CreateHTML(const QString &DlaKogo, QString *blad = nullptr);

} // namespace publishing
