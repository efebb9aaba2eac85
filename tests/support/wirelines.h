#pragma once

#include "model/providerwire.h"
#include "model/tokenusage.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// Server-sent-event lines laid out as the two wires send them (events separated by blank lines),
// to script replies of ProviderServer: ServerReply::sse(WireLines::openAI({"Hel", "lo"}, usage)).
class WireLines
{
public:
    // Role chunk, one chunk per delta, the finish chunk, a usage chunk (choices [] and the counts
    // given, only when one is given) and "data: [DONE]".
    static QList<QByteArray> openAI(const QStringList &deltas, const TokenUsage &usage = {});
    // message_start (input tokens), content_block_start, ping, one content_block_delta per delta,
    // content_block_stop, message_delta (output tokens) and message_stop.
    static QList<QByteArray> anthropic(const QStringList &deltas, const TokenUsage &usage = {});
    // Either of the above by wire (Anthropic reports promptTokens and completionTokens only).
    static QList<QByteArray> reply(ProviderWire wire, const QStringList &deltas, const TokenUsage &usage = {});

    // One "data: ..." line carrying one text delta.
    static QByteArray openAIDelta(const QString &text);
    static QByteArray anthropicDelta(const QString &text);
};
