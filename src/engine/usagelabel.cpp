/*
 * Builds the label from optional counts, preferring a reported total over the sum, in which a
 * missing count stands for 0.
 */
#include "usagelabel.h"

#include <limits>

namespace {

qint64 summedTotal(const TokenUsage &usage)
{
    qint64 total = 0;
    // Counts beyond the 64-bit range read as the largest count rather than wrapping negative.
    if (__builtin_add_overflow(usage.promptTokens.value_or(0), usage.completionTokens.value_or(0), &total))
        total = std::numeric_limits<qint64>::max();
    return total;
}

} // namespace

QString UsageLabel::text(const std::optional<TokenUsage> &usage)
{
    if (!usage)
        return {};
    const qint64 total = usage->totalTokens ? *usage->totalTokens : summedTotal(*usage);
    // A reported total of 0 still gives "0 tokens", whereas a computed 0, as when no count was
    // reported, gives no label.
    if (!usage->totalTokens && total < 1)
        return {};
    if (usage->promptTokens && usage->completionTokens)
        return QStringLiteral("%1\u2191 %2\u2193 \u00B7 %3 tokens")
            .arg(*usage->promptTokens)
            .arg(*usage->completionTokens)
            .arg(total);
    return QStringLiteral("%1 tokens").arg(total);
}
