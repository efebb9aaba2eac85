#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <optional>

// What the user pays for one model, per million input and per million output tokens, as the
// user entered it (no prices are built in: they would go stale).
struct ModelPrice
{
    double input = 0;
    double output = 0;

    bool operator==(const ModelPrice &) const = default;

    QJsonObject toJson() const;
    // Both numbers required, finite and not negative; problem says which is not.
    static std::optional<ModelPrice> fromJson(const QJsonValue &value, QString *problem);
};

// Model identifier to its price.
using ModelPrices = QMap<QString, ModelPrice>;
