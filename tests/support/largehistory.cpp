/*
 * Builds conversations with predictable titles, texts and times, either as a list or streamed to a
 * JSON array on disk. Both ways go through conversation(), so equal counts give equal content
 * apart from the ids, which are new on each call.
 */
#include "largehistory.h"

#include "model/conversationcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace LargeHistory {

QString replyText(int seed)
{
    QString text = QStringLiteral("Here is what I found for case %1. ").arg(seed);
    const QString sentence = QStringLiteral("The \"cache\" keeps each conversation's encoded form until it changes — "
                                            "so a save only re-encodes what moved. ");
    // The prose stops within one sentence of 1,200 characters, so the code block still fits below
    // 1,500 and the padding brings the text to exactly 1,500 whatever the seed's length.
    while (text.size() < 1200)
        text += sentence;
    text += QStringLiteral("\n\n```cpp\nint main() {\n    return std::printf(\"%d\\n\", 42);\n}\n```\n");
    while (text.size() < 1500)
        text += u'x';
    return text;
}

Conversation conversation(int index, int messageCount)
{
    Conversation conversation = Conversation::make(QUuid::createUuid(), Timestamp {double(index) * 60.5});
    conversation.title = QStringLiteral("Conversation %1").arg(index);
    for (int m = 0; m < messageCount; ++m) {
        const bool user = m % 2 == 0;
        // Conversation 3, message 4 gets seed 304; texts stay distinct across conversations up to
        // 100 messages each.
        conversation.messages.append(
            ChatMessage::make(user ? ChatRole::user : ChatRole::assistant, replyText(index * 100 + m),
                              user ? std::nullopt : std::optional(TokenUsage {1200, 400, 1600})));
    }
    return conversation;
}

Conversations make(int conversationCount, int messagesPerConversation)
{
    Conversations conversations;
    conversations.reserve(conversationCount);
    for (int c = 0; c < conversationCount; ++c)
        conversations.append(conversation(c, messagesPerConversation));
    return conversations;
}

bool writeFile(const QString &path, int conversationCount, int messagesPerConversation)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Newest first, as the store writes it; one conversation in memory at a time.
    file.write("[");
    for (int c = conversationCount - 1; c >= 0; --c) {
        file.write(ConversationCodec::encode(conversation(c, messagesPerConversation)));
        // Index 0 is written last and takes no comma; a count of zero leaves "[]".
        if (c > 0)
            file.write(",");
    }
    file.write("]");
    // Flushing here lets a failure to write the buffered tail reach the result.
    return file.flush() && file.error() == QFileDevice::NoError;
}

} // namespace LargeHistory
