/*
 * Fills a Firma from the settings store's Firma section, one key per field.
 */
#include "core/DaneFirmy.h"

#include "core/Settings.h"

namespace core
{

Firma wczytajDaneFirmy()
{
    const QString sekcja = QStringLiteral("Firma");
    // Reads one key of the section and turns its stored value into text.
    auto wartosc = [&](const char *klucz) {
        return readSetting(sekcja, QString::fromLatin1(klucz)).toString();
    };
    Firma f;
    f.NazwaFirmy = wartosc("NazwaFirmy");
    f.SerwerFTP = wartosc("SerwerFTP");
    f.UzytkownikFTP = wartosc("UzytkownikFTP");
    f.HasloFTP = wartosc("HasloFTP");
    f.KatalogWWW = wartosc("KatalogWWW");
    f.KatalogSerweraFTP = wartosc("KatalogSerweraFTP");
    return f;
}

} // namespace core
