/*
 * Loads the conversation history from one file and saves it back whole. Both load() and read() go
 * through decoded(), but only load() acts on a failure, by calling keepUnreadable(). save() asks
 * mayReplace(), builds the text in arrayOf() and hands it to AtomicWrite. load() has to run before
 * the first save(), because it is what discovers unreadable content and moves it away or sets
 * m_unreadableInPlace. The encoded forms in m_encoded are shared by save() and encodeAhead(),
 * which can fill them in advance.
 */
#include "conversationfile.h"

#include "atomicwrite.h"
#include "conversationcodec.h"
#include "modellogging.h"
#include "unreadablecopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

ConversationFile::ConversationFile(QString path)
    : m_path(std::move(path))
{ }

Conversations ConversationFile::load()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const RegularFile::Read file = RegularFile::read(m_path, maxBytes);
    QString problem;
    auto conversations = decoded(file, &problem);
    if (!conversations) {
        qCWarning(lcStores) << "Conversations file" << m_path << "is unreadable:" << problem;
        keepUnreadable(file.outcome, problem);
        return {};
    }
    qCDebug(lcStores) << "Loaded" << conversations->size() << "conversations from" << m_path;
    releaseFreedMemory();
    return *conversations;
}

std::optional<Conversations> ConversationFile::read(QString *problem) const
{
    return decoded(RegularFile::read(m_path, maxBytes), problem);
}

std::optional<Conversations> ConversationFile::decoded(const RegularFile::Read &file, QString *problem)
{
    // A missing file is an empty history and not a failure. Returning none instead would send
    // load() into keepUnreadable() on a first start.
    if (file.outcome == RegularFile::Read::Outcome::missing)
        return Conversations();
    if (file.outcome != RegularFile::Read::Outcome::read) {
        *problem = file.problem;
        return std::nullopt;
    }
    auto conversations = ConversationCodec::decodeArray(file.bytes, problem);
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

void ConversationFile::keepUnreadable(RegularFile::Read::Outcome outcome, const QString &problem)
{
    const QString found = QStringLiteral("The conversation history %1 could not be read (%2).").arg(m_path, problem);
    // No flag is set here, because mayReplace() looks for such an object afresh at each save.
    if (outcome == RegularFile::Read::Outcome::notRegular) {
        // Moving it would not keep any history, and whoever put it there may want it there.
        m_loadProblem = found + QStringLiteral(" Conversations are not saved while it is there.");
        return;
    }
    // A name counts as taken even if it is a dangling link, for which exists() alone answers false
    // because it follows the link.
    const QString target = UnreadableCopy::nameFor(m_path, [](const QString &name) {
        const QFileInfo taken(name);
        return taken.exists() || taken.isSymLink();
    });
    // A link is moved itself, which leaves its target as it was.
    QFile file(m_path);
    if (file.rename(target)) {
        m_movedAsidePath = target;
        qCWarning(lcStores) << "Moved the unreadable conversations file aside to" << target;
        m_loadProblem = found + QStringLiteral(" It was moved to %1.").arg(target);
    } else {
        qCWarning(lcStores) << "Could not move the unreadable conversations file aside to" << target;
        // To mayReplace() the file would otherwise look like an ordinary one, and the next save
        // would overwrite the history that could not be read.
        m_unreadableInPlace = true;
        m_loadProblem = found
            + QStringLiteral(" It could not be moved aside (%1), so conversations are not saved while it is there.")
                  .arg(file.errorString());
    }
}

QString ConversationFile::refusal()
{
    return QCoreApplication::translate("ConversationFile",
                                       "what is in its place is not a conversations file we may replace");
}

bool ConversationFile::mayReplace()
{
    if (RegularFile::notRegular(m_path))
        return false;
    // The flag is checked again at each save, so once the user has moved the file away saving
    // resumes without a restart. A dangling link still counts as being there.
    if (m_unreadableInPlace) {
        const QFileInfo there(m_path);
        m_unreadableInPlace = there.exists() || there.isSymLink();
    }
    return !m_unreadableInPlace;
}

void ConversationFile::sortNewestFirst(Conversations &conversations)
{
    std::stable_sort(conversations.begin(), conversations.end(),
                     [](const Conversation &a, const Conversation &b) { return a.updatedAt > b.updatedAt; });
}

bool ConversationFile::isEncoded(const Conversation &conversation) const
{
    // Finding the id is not enough, since a conversation keeps its id when it changes; the kept
    // copy is compared as well.
    const auto known = m_encoded.constFind(conversation.id);
    // An unchanged conversation shares its data with the kept copy, so this comparison is cheap.
    return known != m_encoded.constEnd() && known->conversation == conversation;
}

// Reused entries are copied into next, which arrayOf() then makes the new cache. A conversation no
// longer in the list is not carried over, so its bytes are dropped.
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
        // Tested before encoding, so true means at least one is still waiting. With a budget of 2
        // and three to encode, two are done and the third returns true; with exactly two, the loop
        // ends and the result is false.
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
    if (!mayReplace()) {
        qCWarning(lcStores) << "Not saving the conversations: what is at" << m_path << "is not ours to replace";
        m_saveProblem = refusal();
        return false;
    }
    // Encoded forms are kept before the write is tried, so a retry after a failed write need not
    // encode unchanged conversations again.
    const QByteArray bytes = arrayOf(conversations);
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (const auto problem = AtomicWrite::write(m_path, bytes, AtomicWrite::Access::ownerOnly)) {
        qCWarning(lcStores) << "Could not save the conversations to" << m_path << ":" << *problem;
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
    // Two brackets plus one comma per conversation, which is one byte too many unless the list is
    // empty. Pieces of 10, 20 and 30 bytes reserve 65 and fill 64, so the buffer need not grow.
    qsizetype size = 2 + conversations.size();
    for (const Conversation &conversation : conversations) {
        pieces.append(encoded(conversation, next));
        size += pieces.last().size();
    }
    // Swapped only after the loop, because encoded() looks up the old cache while it fills the new
    // one.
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
