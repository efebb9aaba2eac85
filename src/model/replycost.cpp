/*
 * Works out what replies cost from their token counts and a table of prices by model, and formats
 * the result as a dollar label. of() does the arithmetic for one reply; total() and labelOf() look
 * up the price under the message's model and pass it on. An unknown cost travels as an empty
 * optional, which total() skips and labelOf() turns into an empty string.
 */
#include "replycost.h"

#include <algorithm>
#include <cmath>

namespace {
std::optional<ModelPrice> priceIn(const ModelPrices &prices, const QString &model)
{
    const auto found = prices.constFind(model);
    if (model.isEmpty() || found == prices.constEnd())
        return std::nullopt;
    return *found;
}
} // namespace

std::optional<double> ReplyCost::of(const std::optional<TokenUsage> &usage, const std::optional<ModelPrice> &price)
{
    if (!usage || !price)
        return std::nullopt;
    double cost = 0;
    for (const auto &[count, perMillion] :
         {std::pair {usage->promptTokens, price->input}, std::pair {usage->completionTokens, price->output}}) {
        // A free side is skipped before its count is looked at, so a missing count there does not
        // make the cost unknown.
        if (perMillion == 0)
            continue;
        // A negative count is a provider's fault, not a refund.
        if (!count || *count < 0)
            return std::nullopt;
        cost += double(*count) * perMillion / 1e6;
    }
    return cost;
}

std::optional<double> ReplyCost::total(const ChatMessages &messages, const ModelPrices &prices)
{
    std::optional<double> sum;
    for (const ChatMessage &message : messages) {
        if (const auto cost = of(message.usage, priceIn(prices, message.model)))
            sum = sum.value_or(0) + *cost;
    }
    return sum;
}

ModelPrices ReplyCost::pricesOf(const Providers &providers)
{
    ModelPrices book;
    for (const Provider &provider : providers) {
        for (auto it = provider.prices.cbegin(); it != provider.prices.cend(); ++it) {
            if (!book.contains(it.key()))
                book.insert(it.key(), it.value());
        }
    }
    return book;
}

QString ReplyCost::labelOf(const ChatMessage &message, const ModelPrices &prices)
{
    const auto cost = of(message.usage, priceIn(prices, message.model));
    return cost ? label(*cost) : QString();
}

QString ReplyCost::label(double cost)
{
    int decimals = 2;
    // For 0.0021, log10 is about -2.68 and its floor -3, which gives 1 + 3 = 4 decimals. Zero must
    // stay out, as its logarithm is minus infinity.
    if (cost > 0 && cost < 1)
        decimals = std::clamp(1 - int(std::floor(std::log10(cost))), 2, 10);
    return QStringLiteral("\u2248 $%1").arg(cost, 0, 'f', decimals);
}
