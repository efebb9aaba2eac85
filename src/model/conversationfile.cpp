#include "conversationfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>

ConversationFile::ConversationFile(QString path)
    : m_path(std::move(path))
{
}

Conversations ConversationFile::load()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QFile file(m_path);
    if (!file.exists())
        return {};
    std::optional<Conversations> decoded;
    if (file.open(QIODevice::ReadOnly))
        decoded = decode(file.readAll());
    file.close();
    if (!decoded) {
        moveAside();
        return {};
    }
    sortNewestFirst(*decoded);
    // Encoding now makes the first save as cheap as the later ones.
    QHash<QUuid, Encoded> next;
    for (const Conversation &conversation : std::as_const(*decoded))
        encoded(conversation, next);
    m_encoded.swap(next);
    return *decoded;
}

std::optional<Conversations> ConversationFile::decode(const QByteArray &bytes) const
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray items = document.array();
    Conversations conversations;
    conversations.reserve(items.size());
    QString error;
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto conversation = Conversation::fromJson(items.at(i), QStringLiteral("[%1]").arg(i), &error);
        if (!conversation)
            return std::nullopt;
        conversations.append(std::move(*conversation));
    }
    return conversations;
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

QByteArray ConversationFile::encoded(const Conversation &conversation, QHash<QUuid, Encoded> &next) const
{
    const auto known = m_encoded.constFind(conversation.id);
    // Unchanged conversations share their data with the cached copy, so this comparison is cheap.
    if (known != m_encoded.constEnd() && known->conversation == conversation) {
        next.insert(conversation.id, *known);
        return known->bytes;
    }
    QByteArray bytes = QJsonDocument(conversation.toJson()).toJson(QJsonDocument::Compact);
    next.insert(conversation.id, {conversation, bytes});
    return bytes;
}

bool ConversationFile::save(const Conversations &conversations)
{
    QHash<QUuid, Encoded> next;
    next.reserve(conversations.size());
    QList<QByteArray> pieces;
    pieces.reserve(conversations.size());
    for (const Conversation &conversation : conversations)
        pieces.append(encoded(conversation, next));
    m_encoded.swap(next);

    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    qint64 written = file.write("[");
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            written += file.write(",");
        written += file.write(pieces.at(i));
    }
    written += file.write("]");
    if (!file.commit())
        return false;
    m_lastSavedBytes = written;
    return true;
}
