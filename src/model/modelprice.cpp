/*
 * Converts a pair of prices to a JSON object and back, refusing the whole pair if either number is
 * unusable.
 */
#include "modelprice.h"

#include <cmath>

QJsonObject ModelPrice::toJson() const
{
    return {{QStringLiteral("input"), input}, {QStringLiteral("output"), output}};
}

std::optional<ModelPrice> ModelPrice::fromJson(const QJsonValue &value, QString *problem)
{
    if (!value.isObject()) {
        *problem = QStringLiteral("expected an object");
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    ModelPrice price;
    // Each key is paired with the field it fills, so both get the same check. Input comes first
    // and is the one named when both are wrong.
    for (const auto &[key, field] :
         {std::pair {QStringLiteral("input"), &price.input}, std::pair {QStringLiteral("output"), &price.output}}) {
        const QJsonValue number = object.value(key);
        // A missing key is undefined, not a double, and is refused here too. Zero is a valid
        // price.
        if (!number.isDouble() || !std::isfinite(number.toDouble()) || number.toDouble() < 0) {
            *problem = key + QStringLiteral(": expected a number of at least 0");
            return std::nullopt;
        }
        *field = number.toDouble();
    }
    return price;
}
