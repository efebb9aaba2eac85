#include "ssewire.h"

#include "text/texttrim.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

using Parsed = SseWire::Parsed;

// A count is taken only when the JSON value is a whole number.
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) >= 9.2e18)
        return std::nullopt;
    return value.toInteger(static_cast<qint64>(number));
}

QString nonEmptyString(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

// The provider's own message, or the raw data when the error object carries none.
Parsed providerError(const QJsonValue &error, const QString &data, std::optional<TokenUsage> usage = {})
{
    const QString message = nonEmptyString(error.toObject().value(QLatin1String("message")));
    return Parsed::makeError(message.isEmpty() ? data : message, usage);
}

std::optional<TokenUsage> openAIUsage(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject usage = value.toObject();
    return TokenUsage {wholeNumber(usage.value(QLatin1String("prompt_tokens"))),
                       wholeNumber(usage.value(QLatin1String("completion_tokens"))),
                       wholeNumber(usage.value(QLatin1String("total_tokens")))};
}

// The text of choices[0].delta: its content, or a refusal when the content carries none.
QString openAIDeltaText(const QJsonValue &choicesValue)
{
    const QJsonArray choices = choicesValue.toArray();
    if (choices.isEmpty())
        return {};
    for (const QJsonValue &choice : choices) {
        if (!choice.isObject())
            return {};
    }
    const QJsonObject delta = choices.first().toObject().value(QLatin1String("delta")).toObject();
    const QString content = nonEmptyString(delta.value(QLatin1String("content")));
    return content.isEmpty() ? nonEmptyString(delta.value(QLatin1String("refusal"))) : content;
}

bool openAICutForLength(const QJsonValue &choicesValue)
{
    const QJsonArray choices = choicesValue.toArray();
    return !choices.isEmpty()
        && choices.first().toObject().value(QLatin1String("finish_reason")) == QLatin1String("length");
}

Parsed parseOpenAI(const QJsonObject &chunk, const QString &data)
{
    const std::optional<TokenUsage> usage = openAIUsage(chunk.value(QLatin1String("usage")));
    const QJsonValue error = chunk.value(QLatin1String("error"));
    if (error.isObject())
        return providerError(error, data, usage);
    const QJsonValue choices = chunk.value(QLatin1String("choices"));
    const QString text = openAIDeltaText(choices);
    Parsed parsed;
    if (!text.isEmpty())
        parsed = Parsed::makeDelta(text);
    else if (usage)
        parsed = Parsed::makeUsage(*usage);
    parsed.cutForLength = openAICutForLength(choices);
    return parsed;
}

Parsed parseAnthropic(const QJsonObject &event, const QString &data)
{
    const QJsonValue type = event.value(QLatin1String("type"));
    if (!type.isString())
        return {};
    const QString name = type.toString();
    if (name == QLatin1String("content_block_delta")) {
        const QJsonValue text = event.value(QLatin1String("delta")).toObject().value(QLatin1String("text"));
        return text.isString() ? Parsed::makeDelta(text.toString()) : Parsed();
    }
    if (name == QLatin1String("message_start")) {
        const QJsonValue usage = event.value(QLatin1String("message")).toObject().value(QLatin1String("usage"));
        if (!usage.isObject())
            return {};
        return Parsed::makeUsage({wholeNumber(usage.toObject().value(QLatin1String("input_tokens"))), {}, {}});
    }
    if (name == QLatin1String("message_delta")) {
        const QJsonValue usage = event.value(QLatin1String("usage"));
        Parsed parsed;
        if (usage.isObject())
            parsed = Parsed::makeUsage({{}, wholeNumber(usage.toObject().value(QLatin1String("output_tokens"))), {}});
        parsed.cutForLength = event.value(QLatin1String("delta")).toObject().value(QLatin1String("stop_reason"))
            == QLatin1String("max_tokens");
        return parsed;
    }
    if (name == QLatin1String("message_stop"))
        return Parsed::makeEnd();
    if (name == QLatin1String("error"))
        return providerError(event.value(QLatin1String("error")), data);
    return {};
}

} // namespace

SseWire::Parsed SseWire::parseSSELine(const QString &line, ProviderWire wire)
{
    if (!line.startsWith(QLatin1String("data:")))
        return {};
    const QString data = TextTrim::horizontal(line.mid(5));
    if (data.isEmpty())
        return {};
    if (data == QLatin1String("[DONE]"))
        return Parsed::makeEnd();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return {};
    return wire == ProviderWire::openAI ? parseOpenAI(document.object(), data)
                                        : parseAnthropic(document.object(), data);
}
