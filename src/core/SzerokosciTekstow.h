#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>

// The widths that measured grid columns take from their texts: a text's advance in a font with
// one "W" more for the cell's margins. Measuring a text (shaping it) costs more than filling its
// cell, and lists are filled again and again with mostly the same texts, so each text is measured
// once while the font stays.
namespace core
{

class SzerokosciTekstow
{
public:
    // The width in pixels of `tekst` and a "W" in `czcionka`.
    int szerokosc(const QFont &czcionka, const QString &tekst);

private:
    QFont m_czcionka;
    QFontMetrics m_fm{QFont()};
    QHash<QString, int> m_zmierzone;
    bool m_jest = false;
};

} // namespace core
