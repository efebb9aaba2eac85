#pragma once

#include "conversation.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// The conversations file: one compact JSON array, newest first, written whole and atomically,
// owner-only. A file that exists but cannot be read or decoded is moved aside before anything
// could overwrite it. Each conversation's encoded form is kept until that conversation changes,
// so a save after one change costs little more than writing the bytes.
class ConversationFile
{
public:
    explicit ConversationFile(QString path);

    QString path() const { return m_path; }

    // The stored conversations sorted newest first (stable); empty when the file is missing or
    // unreadable. Creates the folder when it is missing.
    Conversations load();
    // Reads without changing anything: sorted like load(), empty when the file is missing, none
    // (with the reason in problem) when it cannot be read or decoded.
    std::optional<Conversations> read(QString *problem) const;
    // Where an unreadable file was moved by load(); empty when none was.
    QString movedAsidePath() const { return m_movedAsidePath; }

    // Writes the whole list; false when the file could not be written (the old one is kept),
    // with the reason in saveProblem().
    bool save(const Conversations &conversations);
    // Why the last save failed; empty after one that succeeded.
    QString saveProblem() const { return m_saveProblem; }
    qint64 lastSavedBytes() const { return m_lastSavedBytes; }

    // Encodes up to budget conversations that a save would have to encode; true when some are
    // left. Lets the store spread the first save's encoding over idle moments after loading.
    bool encodeAhead(const Conversations &conversations, int budget);

    static void sortNewestFirst(Conversations &conversations);

private:
    struct Encoded
    {
        Conversation conversation;
        QByteArray bytes;
    };

    static void releaseFreedMemory();
    void moveAside();
    // The whole file's content; keeps the encoded form of exactly these conversations.
    QByteArray arrayOf(const Conversations &conversations);
    bool isEncoded(const Conversation &conversation) const;
    QByteArray encoded(const Conversation &conversation, QHash<QUuid, Encoded> &next) const;

    QString m_path;
    QString m_movedAsidePath;
    QString m_saveProblem;
    QHash<QUuid, Encoded> m_encoded;
    qint64 m_lastSavedBytes = 0;
};
