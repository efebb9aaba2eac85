#include "conversationfile.h"

#include "atomicwrite.h"
#include "conversationcodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

ConversationFile::ConversationFile(QString path)
    : m_path(std::move(path))
{
}

Conversations ConversationFile::load()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString problem;
    auto conversations = read(&problem);
    if (!conversations) {
        moveAside();
        return {};
    }
    releaseFreedMemory();
    return *conversations;
}

std::optional<Conversations> ConversationFile::read(QString *problem) const
{
    QFile file(m_path);
    if (!file.exists())
        return Conversations();
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("cannot be read: ") + file.errorString();
        return std::nullopt;
    }
    auto conversations = ConversationCodec::decodeArray(file.readAll(), problem);
    if (conversations)
        sortNewestFirst(*conversations);
    return conversations;
}

void ConversationFile::releaseFreedMemory()
{
#ifdef __GLIBC__
    // Parsing a large file frees far more than it keeps; glibc would hold on to all of it.
    malloc_trim(0);
#endif
}

void ConversationFile::moveAside()
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString base = m_path + QStringLiteral(".unreadable-") + stamp;
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + u'-' + QString::number(n);
    if (QFile::rename(m_path, target))
        m_movedAsidePath = target;
}

void ConversationFile::sortNewestFirst(Conversations &conversations)
{
    std::stable_sort(conversations.begin(), conversations.end(),
                     [](const Conversation &a, const Conversation &b) { return a.updatedAt > b.updatedAt; });
}

bool ConversationFile::isEncoded(const Conversation &conversation) const
{
    const auto known = m_encoded.constFind(conversation.id);
    // An unchanged conversation shares its data with the kept copy, so this comparison is cheap.
    return known != m_encoded.constEnd() && known->conversation == conversation;
}

QByteArray ConversationFile::encoded(const Conversation &conversation, QHash<QUuid, Encoded> &next) const
{
    if (isEncoded(conversation)) {
        const Encoded &known = m_encoded[conversation.id];
        next.insert(conversation.id, known);
        return known.bytes;
    }
    QByteArray bytes = ConversationCodec::encode(conversation);
    next.insert(conversation.id, {conversation, bytes});
    return bytes;
}

bool ConversationFile::encodeAhead(const Conversations &conversations, int budget)
{
    for (const Conversation &conversation : conversations) {
        if (isEncoded(conversation))
            continue;
        if (budget-- == 0)
            return true;
        m_encoded.insert(conversation.id, {conversation, ConversationCodec::encode(conversation)});
    }
    // Encoding freed many temporaries between the kept pieces.
    releaseFreedMemory();
    return false;
}

bool ConversationFile::save(const Conversations &conversations)
{
    const QByteArray bytes = arrayOf(conversations);
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (const auto problem = AtomicWrite::write(m_path, bytes, AtomicWrite::Access::ownerOnly)) {
        m_saveProblem = *problem;
        return false;
    }
    m_saveProblem.clear();
    m_lastSavedBytes = bytes.size();
    return true;
}

QByteArray ConversationFile::arrayOf(const Conversations &conversations)
{
    QHash<QUuid, Encoded> next;
    next.reserve(conversations.size());
    QList<QByteArray> pieces;
    pieces.reserve(conversations.size());
    qsizetype size = 2 + conversations.size();
    for (const Conversation &conversation : conversations) {
        pieces.append(encoded(conversation, next));
        size += pieces.last().size();
    }
    m_encoded.swap(next);

    QByteArray bytes;
    bytes.reserve(size);
    bytes.append('[');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            bytes.append(',');
        bytes.append(pieces.at(i));
    }
    bytes.append(']');
    return bytes;
}
