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
std::optional<Decoded> decodeElement(QByteArrayView bytes, Encoding encoding)
{
    QJsonParseError parseError;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), bytes.size()), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    auto conversation = Conversation::fromJson(document.object(), QString(), nullptr);
    if (!conversation)
        return std::nullopt;
    Decoded decoded{std::move(*conversation), {}};
    if (encoding == Encoding::alongside)
        decoded.encoded = encode(decoded.conversation);
    return decoded;
}

// The whole text through one parse and in order, which names the first problem exactly.
std::optional<QList<Decoded>> decodeWhole(const QByteArray &bytes, QString *problem)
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
    QList<Decoded> decoded;
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto conversation = Conversation::fromJson(items.at(i), QStringLiteral("[%1]").arg(i), problem);
        if (!conversation)
            return std::nullopt;
        decoded.append({std::move(*conversation), {}});
    }
    return decoded;
}

} // namespace

std::optional<QList<Decoded>> decodeArray(const QByteArray &bytes, Encoding encoding, QString *problem)
{
    // A file that fails is rare and is read once more in one piece, so the problem reported is
    // the one a single parse finds; the parallel pass only has to notice that something failed.
    const auto elements = JsonArraySplit::elements(bytes);
    if (!elements)
        return decodeWhole(bytes, problem);

    std::vector<std::optional<Decoded>> outcomes(elements->size());
    std::atomic<qsizetype> next = 0;
    std::atomic<bool> failed = false;
    const auto work = [&] {
        for (qsizetype i = 0; !failed && (i = next++) < qsizetype(outcomes.size());) {
            outcomes[i] = decodeElement(elements->at(i), encoding);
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

    QList<Decoded> decoded;
    decoded.reserve(outcomes.size());
    for (std::optional<Decoded> &outcome : outcomes)
        decoded.append(std::move(*outcome));
    return decoded;
}

QByteArray encode(const Conversation &conversation)
{
    return QJsonDocument(conversation.toJson()).toJson(QJsonDocument::Compact);
}

} // namespace ConversationCodec
