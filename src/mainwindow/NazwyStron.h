#pragma once

#include <QString>

// Names and addresses of the published route pages and of the maker's own pages. The route page
// of a vehicle is named after its label; the same name serves the files written by publishing and
// the address listed on the web tab, so both must come from here.
namespace mainwindow
{

// The text with every Polish letter replaced by the same letter without its mark (ą a, ć c,
// ę e, ł l, ń n, ó o, ś s, ź z, ż z, capitals alike); every other character unchanged.
QString ZmienPolskieZnaki(const QString &CiagWe);

// A text made safe as a file name: "/", "\", the characters no file system accepts
// (< > : " | ? *) and control characters become "_", and so does every ".." so that the name
// can never climb out of its folder. An empty result becomes "_".
QString bezpiecznaNazwaPliku(const QString &text);

// The page name of a vehicle's route page (no extension): the vehicle's label with the Polish
// letters folded, made safe as a file name, a leading "." made "_". Brackets and blanks stay.
QString nazwaStronyTrasy(const QString &etykieta);

// The common start of the route page addresses: "http://www." + the part of serwerFTP after
// its first "." (the whole of it when it holds none) + katalogWWW + "/".
QString poczatekAdresuStron(const QString &serwerFTP, const QString &katalogWWW);

// The address of a vehicle's route page: the start above, the page name percent-encoded
// (brackets kept), ".html".
QString adresStronyTrasy(const QString &poczatek, const QString &etykieta);

// The maker's pages: hosts from the settings store (section Internet: StronaDomowa and
// SerwerSponsorow), opened over https. An empty host gives an empty address.
QString adresStronyDomowej();
// The host of the program update: SerwerAktualizacji, else that of StronaDomowa.
QString hostAktualizacji();
// The address of sponsor page n ("https://" + host + "/media/S<n>.html").
QString adresStronySponsora(int n);

} // namespace mainwindow
