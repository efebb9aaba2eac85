#include "conversationcodec.h"

#include "jsonarraysplit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

namespace ConversationCodec {

namespace {

    // One element as a conversation; none when it is not one.
    std::optional<Conversation> decodeElement(QByteArrayView bytes)
    {
        QJsonParseError parseError;
        const QJsonDocument document
            = QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), bytes.size()), &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject())
            return std::nullopt;
        return Conversation::fromJson(document.object(), QString(), nullptr);
    }

    // The whole text through one parse and in order, which names the first problem exactly.
    std::optional<Conversations> decodeWhole(const QByteArray &bytes, QString *problem)
    {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            *problem = QStringLiteral("not JSON: %1 at byte %2").arg(parseError.errorString()).arg(parseError.offset);
            return std::nullopt;
        }
        if (!document.isArray()) {
            *problem = QStringLiteral("not a JSON array");
            return std::nullopt;
        }
        const QJsonArray items = document.array();
        Conversations conversations;
        for (qsizetype i = 0; i < items.size(); ++i) {
            auto conversation = Conversation::fromJson(items.at(i), QStringLiteral("[%1]").arg(i), problem);
            if (!conversation)
                return std::nullopt;
            conversations.append(std::move(*conversation));
        }
        return conversations;
    }

} // namespace

std::optional<Conversations> decodeArray(const QByteArray &bytes, QString *problem)
{
    // A file that fails is rare and is read once more in one piece, so the problem reported is
    // the one a single parse finds; the parallel pass only has to notice that something failed.
    const auto elements = JsonArraySplit::elements(bytes);
    if (!elements)
        return decodeWhole(bytes, problem);

    std::vector<std::optional<Conversation>> outcomes(elements->size());
    std::atomic<qsizetype> next = 0;
    std::atomic<bool> failed = false;
    const auto work = [&] {
        for (qsizetype i = 0; !failed && (i = next++) < qsizetype(outcomes.size());) {
            outcomes[i] = decodeElement(elements->at(i));
            if (!outcomes[i])
                failed = true;
        }
    };
    const qsizetype threadCount = std::min<qsizetype>(QThread::idealThreadCount(), outcomes.size());
    std::vector<std::jthread> helpers;
    for (qsizetype t = 1; t < threadCount; ++t)
        helpers.emplace_back(work);
    work();
    helpers.clear();
    if (failed)
        return decodeWhole(bytes, problem);

    Conversations conversations;
    conversations.reserve(outcomes.size());
    for (std::optional<Conversation> &outcome : outcomes)
        conversations.append(std::move(*outcome));
    return conversations;
}

QByteArray encode(const Conversation &conversation)
{
    QByteArray bytes = QJsonDocument(conversation.toJson()).toJson(QJsonDocument::Compact);
    // The writer grows its buffer as it goes; kept pieces should not carry the slack.
    bytes.squeeze();
    return bytes;
}

} // namespace ConversationCodec
