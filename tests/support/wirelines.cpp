/*
 * Produces the lines of a complete streamed answer for either wire, without line ends, which
 * ServerReply::sse() adds. JSON objects are built first, data() turns each into one line, and an
 * empty array after each event becomes the blank line that closes it. The single-delta helpers
 * return just the data line, so the full scripts and hand-made ones share the same layout.
 */
#include "wirelines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray data(const QJsonObject &object)
{
    // Compact output has no line breaks, so the object always fits one data line.
    return "data: " + QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject openAIChunk(const QJsonArray &choices)
{
    return {{"id", "chatcmpl-test"},
            {"object", "chat.completion.chunk"},
            {"created", 1726000000},
            {"model", "test-model"},
            {"choices", choices}};
}

// A null finish reason marks a chunk in mid-answer; the closing chunk passes "stop" with an empty
// delta.
QJsonObject choice(const QJsonObject &delta, const QJsonValue &finishReason = QJsonValue::Null)
{
    return {{"index", 0}, {"delta", delta}, {"finish_reason", finishReason}};
}

void appendEvent(QList<QByteArray> &lines, const QByteArray &name, const QJsonObject &object)
{
    lines << "event: " + name << data(object) << QByteArray();
}

} // namespace

// Each event takes two lines, the data and a blank: {"Hel", "lo"} without usage gives 5 events and
// 10 lines, and with usage 12.
QList<QByteArray> WireLines::openAI(const QStringList &deltas, const TokenUsage &usage)
{
    QList<QByteArray> lines;
    lines << data(openAIChunk({choice({{"role", "assistant"}, {"content", ""}})})) << QByteArray();
    for (const QString &text : deltas)
        lines << openAIDelta(text) << QByteArray();
    lines << data(openAIChunk({choice({}, QStringLiteral("stop"))})) << QByteArray();
    // These tests ask whether a count is present, not whether it is nonzero, so a count of 0 is
    // still sent while an absent one leaves its key out.
    if (usage.promptTokens || usage.completionTokens || usage.totalTokens) {
        QJsonObject counts;
        if (usage.promptTokens)
            counts.insert("prompt_tokens", *usage.promptTokens);
        if (usage.completionTokens)
            counts.insert("completion_tokens", *usage.completionTokens);
        if (usage.totalTokens)
            counts.insert("total_tokens", *usage.totalTokens);
        QJsonObject chunk = openAIChunk({});
        chunk.insert("usage", counts);
        lines << data(chunk) << QByteArray();
    }
    lines << "data: [DONE]" << QByteArray();
    return lines;
}

// Each event takes three lines, name, data and blank: {"Hel", "lo"} gives 8 events and 24 lines.
QList<QByteArray> WireLines::anthropic(const QStringList &deltas, const TokenUsage &usage)
{
    QList<QByteArray> lines;
    // The output count here is a fixed 1; the caller's completion count goes into message_delta
    // near the end. Absent counts are sent as 0, and the total is not used.
    const QJsonObject startUsage {{"input_tokens", usage.promptTokens.value_or(0)}, {"output_tokens", 1}};
    appendEvent(lines, "message_start",
                {{"type", "message_start"},
                 {"message",
                  QJsonObject {{"id", "msg_test"},
                               {"type", "message"},
                               {"role", "assistant"},
                               {"content", QJsonArray()},
                               {"model", "test-model"},
                               {"usage", startUsage}}}});
    appendEvent(lines, "content_block_start",
                {{"type", "content_block_start"},
                 {"index", 0},
                 {"content_block", QJsonObject {{"type", "text"}, {"text", ""}}}});
    appendEvent(lines, "ping", {{"type", "ping"}});
    for (const QString &text : deltas)
        lines << "event: content_block_delta" << anthropicDelta(text) << QByteArray();
    appendEvent(lines, "content_block_stop", {{"type", "content_block_stop"}, {"index", 0}});
    appendEvent(lines, "message_delta",
                {{"type", "message_delta"},
                 {"delta", QJsonObject {{"stop_reason", "end_turn"}, {"stop_sequence", QJsonValue::Null}}},
                 {"usage", QJsonObject {{"output_tokens", usage.completionTokens.value_or(0)}}}});
    appendEvent(lines, "message_stop", {{"type", "message_stop"}});
    return lines;
}

QList<QByteArray> WireLines::reply(ProviderWire wire, const QStringList &deltas, const TokenUsage &usage)
{
    return wire == ProviderWire::anthropic ? anthropic(deltas, usage) : openAI(deltas, usage);
}

QByteArray WireLines::openAIDelta(const QString &text)
{
    return data(openAIChunk({choice({{"content", text}})}));
}

QByteArray WireLines::anthropicDelta(const QString &text)
{
    return data({{"type", "content_block_delta"},
                 {"index", 0},
                 {"delta", QJsonObject {{"type", "text_delta"}, {"text", text}}}});
}
