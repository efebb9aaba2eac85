#pragma once

#include "conversation.h"
#include "regularfile.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// The conversations file: one compact JSON array, newest first, written whole and atomically,
// owner-only. Only a regular file (or a link to one) of at most maxBytes is read. A file that
// exists but cannot be read or decoded is moved aside before anything could overwrite it; when
// a directory, FIFO or device stands at the path (directly or through a link), nothing is moved
// and saves are refused while it is there, so nothing is ever written into or over it. A link to
// a regular file is read and written through: its target is replaced, the link stays.
// Each conversation's encoded form is kept until that conversation changes, so a save after one
// change costs little more than writing the bytes.
class ConversationFile
{
public:
    // The whole file is decoded in memory; no real history comes near this.
    static constexpr qint64 maxBytes = qint64(1) << 30;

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
    // For the user: why the file found by load() could not be used and what became of it, with
    // its path; empty when it loaded or there was none.
    QString loadProblem() const { return m_loadProblem; }

    // Writes the whole list; false when the file could not be written (the old one is kept) or
    // must not be replaced (see the class comment), with the reason in saveProblem().
    bool save(const Conversations &conversations);
    // Why the last save failed; empty after one that succeeded.
    QString saveProblem() const { return m_saveProblem; }
    qint64 lastSavedBytes() const { return m_lastSavedBytes; }

    // Encodes up to budget conversations that a save would have to encode; true when some are
    // left. Lets the store spread the first save's encoding over idle moments after loading.
    bool encodeAhead(const Conversations &conversations, int budget);

    static void sortNewestFirst(Conversations &conversations);

    // Keeps what could not be read out of the way of the next save; sets loadProblem().
    void keepUnreadable(RegularFile::Read::Outcome outcome, const QString &problem);
    // Whether what is at the path may be replaced (see the class comment).
    bool mayReplace();
    // Why a save was refused by mayReplace(), for the user.
    static QString refusal();

private:
    struct Encoded
    {
        Conversation conversation;
        QByteArray bytes;
    };

    static void releaseFreedMemory();
    static std::optional<Conversations> decoded(const RegularFile::Read &file, QString *problem);
    // The whole file's content; keeps the encoded form of exactly these conversations.
    QByteArray arrayOf(const Conversations &conversations);
    bool isEncoded(const Conversation &conversation) const;
    QByteArray encoded(const Conversation &conversation, QHash<QUuid, Encoded> &next) const;

    QString m_path;
    QString m_movedAsidePath;
    QString m_loadProblem;
    // An unreadable file that could not be moved aside is still at the path.
    bool m_unreadableInPlace = false;
    QString m_saveProblem;
    QHash<QUuid, Encoded> m_encoded;
    qint64 m_lastSavedBytes = 0;
};
