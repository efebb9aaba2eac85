#pragma once

#include "model/conversation.h"

#include <QJsonArray>
#include <QString>
#include <functional>
#include <optional>

// What an export of another service turned into: conversations in the store's form, and what of
// the export could not come along. Ids are taken from the export (or derived from its own ids
// when they are not UUIDs), so importing the same export again replaces equal records.
struct ImportedHistory
{
    Conversations conversations;
    int toolMessages = 0; // tool calls and results, and roles the store has no place for
    int emptyMessages = 0; // user or assistant messages without any text
    int nonTextParts = 0; // images, files and other parts; each left a note in its message

    // "Imported N conversations." and, when something was left out, a second sentence on what.
    QString summary() const;
};

// Told how far a reading is (done of total conversations); returning false stops the reading.
using ImportProgress = std::function<bool(qsizetype done, qsizetype total)>;

// How a reader of one export's conversations.json ends: the history, or why there is none.
struct ImportReading
{
    std::optional<ImportedHistory> history;
    QString problem; // when there is no history and it was not cancelled
    bool cancelled = false;
};

// Reads one conversation of an export (its index for messages), counting what it leaves out in
// the history; none, with the problem, when the export is not what the reader expects.
using ConversationReader = std::function<std::optional<Conversation>(const QJsonValue &value, qsizetype index,
                                                                     ImportedHistory &history, QString *problem)>;

// Every conversation of `conversations` through `readOne`, all or nothing, asking `progress` before each.
ImportReading readEach(const QJsonArray &conversations, const ImportProgress &progress,
                       const ConversationReader &readOne);
