/*
 * Folds text for place-name comparison and rewrites names so that brackets and commas become
 * dashes. The fold for code points below 0x250 comes from a table built once under std::call_once.
 * Higher characters are decomposed each time they occur. Runs of separators turn into one blank,
 * and no blank is ever written at the start or end.
 */
#include "map/TextFold.h"

#include <QChar>
#include <QRegularExpression>

#include <array>
#include <mutex>

namespace map
{

namespace
{

// Folded forms of the characters up to the end of Latin Extended-B, built once from the
// Unicode decompositions plus the letters that have none (ł, ø, ß, ...).
constexpr char32_t kTableSize = 0x250;

const std::array<std::string, kTableSize> &latinTable()
{
    static std::array<std::string, kTableSize> table;
    static std::once_flag once;
    std::call_once(once, [] {
        for (char32_t c = 0; c < kTableSize; ++c) {
            // The cast to char16_t cannot truncate because c stays below 0x250. NFKD splits off
            // accents, non-spacing marks are dropped and the rest is lowercased, so 'Ó' folds to
            // "o".
            QString s = QString(QChar(char16_t(c))).normalized(QString::NormalizationForm_KD);
            QString kept;
            for (QChar ch : s) {
                if (ch.category() == QChar::Mark_NonSpacing)
                    continue;
                kept += ch.toLower();
            }
            table[c] = kept.toStdString();
        }
        const std::pair<char32_t, const char *> special[] = {
            {U'ł', "l"},  {U'Ł', "l"},  {U'ø', "o"},  {U'Ø', "o"}, {U'ß', "ss"}, {U'æ', "ae"},
            {U'Æ', "ae"}, {U'œ', "oe"}, {U'Œ', "oe"}, {U'đ', "d"}, {U'Đ', "d"},  {U'ð', "d"},
            {U'Ð', "d"},  {U'þ', "th"}, {U'Þ', "th"}, {U'ı', "i"}, {U'ħ', "h"},  {U'Ħ', "h"},
            {U'ŀ', "l"},  {U'Ŀ', "l"},  {U'ŧ', "t"},  {U'Ŧ', "t"}, {U'ƒ', "f"},
        };
        // These letters have no decomposition into a base letter, so they replace what the loop
        // produced.
        for (auto [c, f] : special)
            table[c] = f;
    });
    return table;
}

// The ASCII entries here must match the ones excluded from the fast path in foldForSearch, or
// those characters would skip separator handling.
bool isSeparator(char32_t c)
{
    switch (c) {
    case U' ':
    case U'-':
    case U'/':
    case U'.':
    case U'\'':
    case U'`':
    case U'\t':
    case U'\u2019':
    case U'\u02bc':
    case U'\u2010':
    case U'\u2013':
    case U'\u00a0':
    case U'_':
        return true;
    default:
        return false;
    }
}

} // namespace

std::string foldForSearch(QStringView text)
{
    const auto &table = latinTable();
    std::string out;
    out.reserve(size_t(text.size()) + 4);
    bool pendingBlank = false;
    const QChar *chars = text.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = chars[i].unicode();
        // ASCII other than separators is copied with only A–Z lowercased. Other punctuation, such
        // as ',', passes through unchanged.
        if (c < 0x80 && c != ' ' && c != '-' && c != '/' && c != '.' && c != '\'' && c != '`' &&
            c != '\t' && c != '_') {
            // The common case, kept short: plain ASCII letters and digits.
            if (pendingBlank)
                out += ' ';
            pendingBlank = false;
            out += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
            continue;
        }
        // A surrogate pair is joined into one code point so the pair is folded as one character.
        if (QChar::isHighSurrogate(c) && i + 1 < n && chars[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(chars[i], chars[i + 1]);
            ++i;
        }
        if (isSeparator(c)) {
            // A blank is only remembered, never written here, so "  Bielsko-Biała." folds to
            // "bielsko biala" with no leading or trailing blank.
            pendingBlank = !out.empty();
            continue;
        }
        std::string other;
        const std::string *piece = nullptr;
        if (c < kTableSize) {
            piece = &table[c];
        } else {
            QString s = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
            QString kept;
            for (QChar ch : s)
                if (ch.category() != QChar::Mark_NonSpacing)
                    kept += ch.toLower();
            other = kept.toStdString();
            piece = &other;
        }
        // A character that folds to nothing is skipped and does not use up a pending blank.
        if (piece->empty())
            continue;
        if (pendingBlank)
            out += ' ';
        pendingBlank = false;
        out += *piece;
    }
    return out;
}

QString sanitizePlaceName(const QString &name)
{
    // Names without any of the five characters are only trimmed.
    if (!name.contains(QLatin1Char('(')) && !name.contains(QLatin1Char(')')) &&
        !name.contains(QLatin1Char('[')) && !name.contains(QLatin1Char(']')) &&
        !name.contains(QLatin1Char(',')))
        return name.trimmed();
    QString s = name;
    // "Nowa Wieś (gmina X)" becomes "Nowa Wieś  - gmina X " here, and simplified() below turns
    // that into "Nowa Wieś - gmina X".
    s.replace(QLatin1Char('('), QLatin1String(" - "));
    s.replace(QLatin1Char('['), QLatin1String(" - "));
    s.replace(QLatin1Char(','), QLatin1String(" - "));
    s.replace(QLatin1Char(')'), QLatin1Char(' '));
    s.replace(QLatin1Char(']'), QLatin1Char(' '));
    s = s.simplified();
    // Adjacent marks leave repeated dashes: "A (B), C" simplifies to "A - B - - C", and this turns
    // it into "A - B - C".
    static const QRegularExpression doubled(QStringLiteral("(\\s-)+\\s-"));
    s.replace(doubled, QStringLiteral(" -"));
    // A dash left at either end is stripped, so "(X)" becomes "X".
    while (s.startsWith(QLatin1String("- ")))
        s.remove(0, 2);
    while (s.endsWith(QLatin1String(" -")))
        s.chop(2);
    return s.trimmed();
}

} // namespace map
