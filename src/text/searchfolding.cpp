/*
 * Folds text for comparison and finds folded needles in it, keeping track of where each folded
 * unit came from. occurrences() maps the original once with mapped(), which runs folded() on one
 * code point at a time, then turns hits into original offsets through originalRange(). Needles are
 * compared as given, so they must already be folded.
 */
#include "searchfolding.h"

#include <algorithm>

namespace SearchFolding {

namespace {

    // Spacing marks, such as many Indic vowel signs, are kept.
    bool isDropped(char32_t codePoint)
    {
        const auto category = QChar::category(codePoint);
        return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
    }

    // Appends the folded form of one decomposed code point.
    void appendFolded(QString &out, char32_t codePoint)
    {
        if (isDropped(codePoint))
            return;
        const QString one = QString::fromUcs4(&codePoint, 1).toCaseFolded();
        out += one;
    }

} // namespace

QString folded(const QString &text)
{
    // Decomposing first splits "é" into "e" and U+0301, so the accent can be dropped by itself.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    const auto units = QStringView(decomposed);
    for (qsizetype i = 0; i < units.size();) {
        char32_t codePoint = units.at(i).unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(codePoint) && i + 1 < units.size() && units.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(units.at(i), units.at(i + 1));
            width = 2;
        }
        i += width;
        if (isDropped(codePoint))
            continue;
        // Most text is already folded ASCII: skip the allocation.
        if (codePoint < 0x80) {
            out += QChar(codePoint >= 'A' && codePoint <= 'Z' ? codePoint + 32 : codePoint);
            continue;
        }
        appendFolded(out, codePoint);
    }
    return out;
}

std::pair<qsizetype, qsizetype> Mapped::originalRange(qsizetype foldedStart, qsizetype foldedEnd) const
{
    const qsizetype start = origin.value(foldedStart, origin.isEmpty() ? 0 : origin.last());
    // The end is where the last folded unit's original code point ends.
    qsizetype end = start;
    if (foldedEnd > foldedStart) {
        const qsizetype lastOrigin = origin.value(foldedEnd - 1, origin.last());
        end = origin.value(foldedEnd, origin.last());
        // One code point can fold to several units: "ﬁx" gives "fix" with origins 0, 0, 1, 2. For
        // the folded range 0 to 1, end starts at 0, equal to lastOrigin, and moves on to 1, which
        // covers the whole ligature.
        for (qsizetype i = foldedEnd; end == lastOrigin && i < origin.size(); ++i)
            end = origin.at(i);
    }
    return {start, std::max(start, end)};
}

Mapped mapped(const QString &text)
{
    Mapped result;
    result.text.reserve(text.size());
    result.origin.reserve(text.size() + 1);
    const auto units = QStringView(text);
    for (qsizetype i = 0; i < units.size();) {
        qsizetype width = 1;
        if (units.at(i).isHighSurrogate() && i + 1 < units.size() && units.at(i + 1).isLowSurrogate())
            width = 2;
        const QString piece = folded(units.mid(i, width).toString());
        // A dropped mark adds no origin, so "e", U+0301, "x" has origins 0, 2, 3 and a match on
        // "e" takes the mark with it.
        for (qsizetype k = 0; k < piece.size(); ++k)
            result.origin.append(i);
        result.text += piece;
        i += width;
    }
    result.origin.append(text.size());
    return result;
}

QList<std::pair<qsizetype, qsizetype>> occurrences(const QString &original, const QStringList &foldedNeedles,
                                                   bool atWordStart)
{
    const Mapped map = mapped(original);
    QList<std::pair<qsizetype, qsizetype>> ranges;
    for (const QString &needle : foldedNeedles) {
        // An empty needle would match without moving the search forward, and front() below needs a
        // character.
        if (needle.trimmed().isEmpty())
            continue;
        for (qsizetype at = map.text.indexOf(needle); at >= 0; at = map.text.indexOf(needle, at + needle.size())) {
            // With "art" in "smart art", the hit at 2 follows "m" and is passed over; the one at 6
            // is kept.
            if (atWordStart && at > 0 && map.text.at(at - 1).isLetterOrNumber() && needle.front().isLetterOrNumber())
                continue;
            ranges.append(map.originalRange(at, at + needle.size()));
        }
    }
    std::sort(ranges.begin(), ranges.end());
    QList<std::pair<qsizetype, qsizetype>> merged;
    for (const auto &range : ranges) {
        // After sorting, only the last merged range can meet the next one. Touching ranges join
        // too: 0 to 3 and 3 to 5 give 0 to 5.
        if (!merged.isEmpty() && range.first <= merged.last().second)
            merged.last().second = std::max(merged.last().second, range.second);
        else
            merged.append(range);
    }
    return merged;
}

} // namespace SearchFolding
