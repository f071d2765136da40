#include "core/SzerokosciTekstow.h"

namespace core
{

namespace
{

// Texts seen since the font was last set; past this the store starts again, so that a desk
// open for weeks does not keep every name it ever listed.
constexpr qsizetype kNajwiecejTekstow = 50000;

} // namespace

int SzerokosciTekstow::szerokosc(const QFont &czcionka, const QString &tekst)
{
    if (!m_jest || czcionka != m_czcionka) {
        m_czcionka = czcionka;
        m_fm = QFontMetrics(czcionka);
        m_zmierzone.clear();
        m_jest = true;
    }
    const auto it = m_zmierzone.constFind(tekst);
    if (it != m_zmierzone.constEnd())
        return it.value();
    if (m_zmierzone.size() >= kNajwiecejTekstow)
        m_zmierzone.clear();
    const int w = m_fm.horizontalAdvance(tekst + QLatin1Char('W'));
    m_zmierzone.insert(tekst, w);
    return w;
}

} // namespace core
