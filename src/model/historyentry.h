#pragma once

#include "conversation.h"
#include "conversationsummary.h"
#include "historysource.h"

#include <QList>

// One conversation as the store keeps it: its summary, and its encoded bytes either in a file
// version (stored) or, after a change not yet acknowledged by the writer, in memory (pending).
// changedAt is the save generation that first carries the change; 0 when nothing is pending.
struct HistoryEntry
{
    ConversationSummary summary;
    QByteArray pending;
    StoredRange stored;
    quint64 changedAt = 0;

    bool isChanged() const { return changedAt != 0; }
    // The encoded conversation; none when it cannot be read back as it was written.
    std::optional<QByteArray> bytes() const
    {
        if (isChanged() || !stored.isValid())
            return pending;
        return stored.read();
    }
    // The conversation decoded from bytes(); none when they cannot be read or decoded.
    std::optional<Conversation> decoded() const;
};

using HistoryEntries = QList<HistoryEntry>;
