/*
 * Translates one line of a provider's event stream into a Parsed value. parseSSELine() strips the
 * "data:" prefix, recognises "[DONE]", parses the rest as JSON and passes the object to
 * parseOpenAI() or parseAnthropic() according to the wire. Neither remembers earlier lines, so a
 * result covers just its own line. Missing or mistyped fields read as empty strings, objects or
 * optionals, which is why lookups are chained without checks.
 */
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
    // The bound lies just under 2^63, about 9.22e18, so the cast below cannot overflow. 12 and
    // 12.0 pass, 12.5 does not.
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) >= 9.2e18)
        return std::nullopt;
    // toInteger() keeps integers above 2^53 exact where the double would be rounded; the cast
    // value is just its fallback.
    return value.toInteger(static_cast<qint64>(number));
}

// Anything but a string, JSON null included, reads as empty, so callers need only isEmpty().
QString nonEmptyString(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

// The provider's own message, or the raw data when the error object carries none.
Parsed providerError(const QJsonValue &error, const QString &data, std::optional<TokenUsage> usage = {})
{
    // An error that is not an object has no message either and falls back to the raw data.
    const QString message = nonEmptyString(error.toObject().value(QLatin1String("message")));
    return Parsed::makeError(message.isEmpty() ? data : message, usage);
}

// No value means the chunk has no report, as with "usage": null. A report whose counts are missing
// still gives a TokenUsage, with those counts unset.
std::optional<TokenUsage> openAIUsage(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject usage = value.toObject();
    const QJsonValue details = usage.value(QLatin1String("completion_tokens_details"));
    return TokenUsage {wholeNumber(usage.value(QLatin1String("prompt_tokens"))),
                       wholeNumber(usage.value(QLatin1String("completion_tokens"))),
                       wholeNumber(usage.value(QLatin1String("total_tokens"))),
                       wholeNumber(details.toObject().value(QLatin1String("reasoning_tokens")))};
}

// The text of an array of content parts: "text" parts are answer, "thinking" parts reasoning
// (their own "thinking" a string or again an array of text parts).
void collectParts(const QJsonArray &parts, QString *text, QString *reasoning)
{
    for (const QJsonValue &part : parts) {
        const QJsonObject object = part.toObject();
        const QString type = nonEmptyString(object.value(QLatin1String("type")));
        if (type == QLatin1String("text")) {
            *text += nonEmptyString(object.value(QLatin1String("text")));
        } else if (type == QLatin1String("thinking")) {
            const QJsonValue thinking = object.value(QLatin1String("thinking"));
            if (thinking.isString()) {
                *reasoning += thinking.toString();
            } else {
                QString ignored;
                // Passing reasoning as the text target sends the nested "text" parts there:
                // {"type":"thinking","thinking":[{"type":"text","text":"a"}]} adds "a" to the
                // reasoning. Thinking nested inside thinking is dropped.
                collectParts(thinking.toArray(), reasoning, &ignored);
            }
        }
    }
}

// The first choice's delta, when every choice is an object; an empty object otherwise.
QJsonObject firstChoice(const QJsonValue &choicesValue)
{
    // The whole choice is returned, because the caller reads finish_reason beside the delta.
    const QJsonArray choices = choicesValue.toArray();
    if (choices.isEmpty())
        return {};
    for (const QJsonValue &choice : choices) {
        if (!choice.isObject())
            return {};
    }
    return choices.first().toObject();
}

Parsed parseOpenAI(const QJsonObject &chunk, const QString &data)
{
    // Usage is read before the error check so that an error can carry the report from its own
    // chunk.
    const std::optional<TokenUsage> usage = openAIUsage(chunk.value(QLatin1String("usage")));
    const QJsonValue error = chunk.value(QLatin1String("error"));
    // Only an object counts as an error; "error": null in an ordinary chunk is passed over.
    if (error.isObject())
        return providerError(error, data, usage);
    const QJsonObject choice = firstChoice(chunk.value(QLatin1String("choices")));
    const QString stopReason = nonEmptyString(choice.value(QLatin1String("finish_reason")));
    const QJsonObject delta = choice.value(QLatin1String("delta")).toObject();

    QString text;
    QString reasoning;
    const QJsonValue content = delta.value(QLatin1String("content"));
    if (content.isArray())
        collectParts(content.toArray(), &text, &reasoning);
    else
        text = nonEmptyString(content);
    // A refusal is the reply's text when the content carries none.
    if (text.isEmpty())
        text = nonEmptyString(delta.value(QLatin1String("refusal")));
    for (const char *key : {"reasoning_content", "reasoning"})
        reasoning += nonEmptyString(delta.value(QLatin1String(key)));

    if (!text.isEmpty() || !reasoning.isEmpty())
        return Parsed::makeDelta(text, reasoning).withStopReason(stopReason);
    // A chunk with an empty choices array and a usage object ends up here, with an empty stop
    // reason.
    if (usage)
        return Parsed::makeUsage(*usage).withStopReason(stopReason);
    // Kind::nothing can still matter: a chunk with an empty delta and finish_reason "stop" gives
    // nothing plus stopReason "stop", so callers must look at stopReason whatever the kind.
    return Parsed().withStopReason(stopReason);
}

// The event is identified by the "type" inside the JSON, so the stream's separate "event:" lines
// are not needed.
Parsed parseAnthropic(const QJsonObject &event, const QString &data)
{
    const QJsonValue type = event.value(QLatin1String("type"));
    if (!type.isString())
        return {};
    const QString name = type.toString();
    if (name == QLatin1String("content_block_delta")) {
        const QJsonObject delta = event.value(QLatin1String("delta")).toObject();
        const QString type = nonEmptyString(delta.value(QLatin1String("type")));
        if (type == QLatin1String("thinking_delta"))
            return Parsed::makeReasoning(nonEmptyString(delta.value(QLatin1String("thinking"))));
        if (type == QLatin1String("signature_delta"))
            return Parsed::makeSignature(nonEmptyString(delta.value(QLatin1String("signature"))));
        // Delta types not handled above count only if they have a "text" string; one without it
        // carries nothing.
        const QJsonValue text = delta.value(QLatin1String("text"));
        return text.isString() ? Parsed::makeDelta(text.toString()) : Parsed();
    }
    if (name == QLatin1String("content_block_start")) {
        const QJsonObject block = event.value(QLatin1String("content_block")).toObject();
        // Redacted thinking has its data in the start event itself. Other blocks start without a
        // result, as their content follows in content_block_delta events.
        if (nonEmptyString(block.value(QLatin1String("type"))) == QLatin1String("redacted_thinking"))
            return Parsed::makeRedactedThinking(nonEmptyString(block.value(QLatin1String("data"))));
        return {};
    }
    if (name == QLatin1String("message_start")) {
        const QJsonValue usage = event.value(QLatin1String("message")).toObject().value(QLatin1String("usage"));
        if (!usage.isObject())
            return {};
        // This event fills only the input count and message_delta only the output count, so the
        // two reports complement each other.
        return Parsed::makeUsage({wholeNumber(usage.toObject().value(QLatin1String("input_tokens"))), {}, {}});
    }
    if (name == QLatin1String("message_delta")) {
        const QString stopReason
            = nonEmptyString(event.value(QLatin1String("delta")).toObject().value(QLatin1String("stop_reason")));
        const QJsonValue usage = event.value(QLatin1String("usage"));
        // This wire's word for the token limit replaces the default "length", so a stop_reason of
        // "max_tokens" sets cutForLength. The reason is passed on even without usage.
        if (!usage.isObject())
            return Parsed().withStopReason(stopReason, QStringLiteral("max_tokens"));
        return Parsed::makeUsage({{}, wholeNumber(usage.toObject().value(QLatin1String("output_tokens"))), {}})
            .withStopReason(stopReason, QStringLiteral("max_tokens"));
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
    // Blank lines, comments and other fields such as "event:" carry nothing.
    if (!line.startsWith(QLatin1String("data:")))
        return {};
    // Five is the length of "data:"; the space after the colon is optional, so "data:{}" and
    // "data: {}" read alike.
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
