/*
 * Compares strings by their normalized code points, either for one pair or for a whole list.
 */
#include "unicodeorder.h"

#include <algorithm>
#include <numeric>

namespace {

QList<uint> scalars(const QString &text)
{
    // toUcs4() joins surrogate pairs, so U+1F600 sorts after U+E000, although its first UTF-16
    // unit, 0xD83D, is smaller.
    return text.normalized(QString::NormalizationForm_C).toUcs4();
}

} // namespace

bool UnicodeOrder::less(const QString &a, const QString &b)
{
    const QList<uint> left = scalars(a);
    const QList<uint> right = scalars(b);
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

void UnicodeOrder::sort(QStringList &strings)
{
    // Keys are computed once per string rather than at each comparison. Only indices are sorted:
    // for "b", "a" the order becomes 1, 0, which then picks the original, unnormalized strings.
    QList<QList<uint>> keys;
    keys.reserve(strings.size());
    for (const QString &text : strings)
        keys.append(scalars(text));
    QList<qsizetype> order(strings.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return std::lexicographical_compare(keys[a].begin(), keys[a].end(), keys[b].begin(), keys[b].end());
    });
    QStringList sorted;
    sorted.reserve(strings.size());
    for (qsizetype index : order)
        sorted.append(strings.at(index));
    strings = sorted;
}
