#pragma once

class QLineEdit;

// The password boxes of the program show one "*" per typed character, whatever the style of
// the platform would draw there (a dot on most of them).
namespace core
{

void ustawPoleHasla(QLineEdit *edit);

} // namespace core
