/*
 * Stores the alternative continuations of a chat inside the message where they part. An operation
 * on a row unpacks its versions into one ordered list with allVersions(), adds, picks or removes
 * one, and packs the list again with withShown(). The given path is left unchanged and a new one
 * is returned.
 */
#include "messageversions.h"

namespace MessageVersions {

namespace {

    // Every version at the place of `row`, each a path from there on without the place's versions.
    QList<ChatMessages> allVersions(const ChatMessages &path, qsizetype row)
    {
        // The row must exist, since first() needs a message; the callers check that. Messages
        // further down the tail keep their own versions.
        ChatMessages tail = path.mid(row);
        ChatMessage &head = tail.first();
        QList<ChatMessages> all = std::exchange(head.otherVersions, {});
        // versionIndex is the shown version's place among all. With others A and C and index 1,
        // the shown B goes back between them: A, B, C. Both fields are emptied before the tail is
        // inserted, so no version carries a copy of its siblings.
        const qsizetype at = std::clamp<qsizetype>(std::exchange(head.versionIndex, 0), 0, all.size());
        all.insert(at, tail);
        return all;
    }

    // The reverse of allVersions(): index 2 of A, B, C puts C on the path and leaves A, B in
    // otherVersions with versionIndex 2.
    ChatMessages withShown(const ChatMessages &path, qsizetype row, QList<ChatMessages> all, qsizetype index)
    {
        ChatMessages result = path.first(row);
        ChatMessages tail = all.takeAt(index);
        tail.first().otherVersions = std::move(all);
        tail.first().versionIndex = index;
        return result + tail;
    }

} // namespace

qsizetype count(const ChatMessage &message)
{
    return message.otherVersions.size() + 1;
}

ChatMessages branched(const ChatMessages &path, qsizetype row, ChatMessages newTail)
{
    if (row < 0 || row >= path.size() || newTail.isEmpty())
        return path;
    QList<ChatMessages> all = allVersions(path, row);
    all.append(std::move(newTail));
    return withShown(path, row, all, all.size() - 1);
}

ChatMessages shown(const ChatMessages &path, qsizetype row, qsizetype index)
{
    // count() includes the shown version, so with two others the valid indexes are 0 to 2.
    if (row < 0 || row >= path.size() || index < 0 || index >= count(path.at(row)))
        return path;
    return withShown(path, row, allVersions(path, row), index);
}

ChatMessages dropped(const ChatMessages &path, qsizetype row)
{
    if (row < 0 || row >= path.size())
        return path;
    QList<ChatMessages> all = allVersions(path, row);
    all.removeAt(path.at(row).versionIndex);
    if (all.isEmpty())
        return path.first(row);
    return withShown(path, row, all, all.size() - 1);
}

ChatMessages plainCopy(const ChatMessages &path, qsizetype lastRow)
{
    ChatMessages copy;
    // A lastRow beyond the end copies the whole path, a negative one nothing.
    for (qsizetype row = 0; row <= lastRow && row < path.size(); ++row) {
        ChatMessage message = path.at(row);
        message.id = QUuid::createUuid();
        message.otherVersions.clear();
        message.versionIndex = 0;
        copy.append(std::move(message));
    }
    return copy;
}

} // namespace MessageVersions
