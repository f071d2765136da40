#pragma once

#include "core/Schema.h"
#include "core/Warunek.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

// The decisions of the client list's filters and of its rows, apart from the window: the letter
// buttons and the letters of each, the conditions of the text filters, and the texts and marks
// of one client row.
namespace lists
{

inline constexpr int kLiczbaPrzyciskowLiter = 24; // XPButton36(0) to XPButton36(23)
inline constexpr int kPrzyciskWszystko = 23;

struct PrzyciskLitery {
    QString napis;
    QStringList litery; // a surname beginning with one of them is listed; none: all clients
};

const std::array<PrzyciskLitery, kLiczbaPrzyciskowLiter> &przyciskiLiter();

// The button whose letters hold the character, upper-cased; -1 for any other character (a
// digit, Ó, a letter of no row).
int przyciskDlaZnaku(QChar znak);

// The condition of a letter button; empty for "Wszystko" and for an index out of range.
core::Warunek warunekLitery(core::Dialect dialect, int indeks);

enum class RodzajFiltru { Nazwisko, Telefon, Miejscowosc, Kategoria };

// The condition of a text filter with the typed or chosen text. The town and the category give
// no condition for an empty text (the letter's condition applies again); the surname and the
// phone then list every row whose column is not Null.
core::Warunek warunekFiltru(core::Dialect dialect, RodzajFiltru rodzaj, const QString &tekst);

// A row from another installation: its universal key is not Null and does not hold the
// database letter (case counts); an empty key is marked.
bool czyObcy(const QVariant &idUni, const QString &literaBazy);

// "Nazwisko Imie", trimmed; a Null part counts as empty.
QString nazwaKlienta(const QVariant &nazwisko, const QVariant &imie);
// The same of the two parts as texts.
QString nazwaKlienta(const QString &nazwisko, const QString &imie);
// Telefon1; Telefon2 only when Telefon1 is Null.
QString telefonKlienta(const QVariant &telefon1, const QVariant &telefon2);
// "Kod Miejscowosc", trimmed.
QString kodIMiejscowosc(const QVariant &kod, const QVariant &miejscowosc);
// Ilosc, followed by " K" when the booking carries a courier order (NrZP not Null).
QString coIIle(const QVariant &ilosc, const QVariant &nrZP);

// The searches of the typed text in the rows already listed: the name contains the text, case
// not counting; the phone contains it exactly. An empty cell never matches.
bool nazwaPasuje(const QString &nazwa, const QString &szukany);
bool telefonPasuje(const QString &telefon, const QString &szukany);

} // namespace lists
