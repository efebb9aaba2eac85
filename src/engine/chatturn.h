#pragma once

#include "model/chatmessage.h"
#include "model/conversationsettings.h"
#include "model/provider.h"
#include "services/chatstream.h"

#include <QPointer>
#include <QString>
#include <QUuid>
#include <chrono>
#include <optional>

// One chat turn of ChatViewModel: what it sends, the reply it fills, and the text received but
// not yet added to the reply. It ends once: normally, stopped, or failed.
struct ChatTurn
{
    Provider provider;
    ChatMessages history;
    ConversationSettings settings;
    QUuid questionId; // the user message a send or retry asked; null for other turns
    QUuid replyId;
    QString pendingText;
    QString pendingReasoning;
    // When the first reasoning came; none before (and for a reply without reasoning).
    std::optional<std::chrono::steady_clock::time_point> thinkingSince;
    // Reasoning came and no answer text yet.
    bool thinking = false;
    // What the reply had counted before this turn (a continued reply), and this turn's own counts.
    std::optional<TokenUsage> earlierUsage;
    TokenUsage usage;
    // A continued reply's length before this turn; none for a new reply.
    std::optional<qsizetype> continuedFrom;
    QPointer<ChatStream> stream;
    bool ended = false;
};
