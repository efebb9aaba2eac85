/*
 * Holds the transcript's messages and turns each into the texts and flags a view asks for by role.
 * Most labels are not stored but worked out in data() from the message, the prices and
 * m_thinkingId, so a change to any of these has to be announced with the roles that depend on it.
 * Writers find their row by id, change it and then signal. Those that can alter the row count or
 * the last message's content first note both values and end in notifyFrom, which compares them
 * with the new ones.
 */
#include "messagelistmodel.h"

#include "markdown/markdownrichtext.h"
#include "model/replycost.h"
#include "text/displaytext.h"
#include "usagelabel.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// Free functions have no tr(), so the context is spelled out to keep these strings with the
// class's translations.
QString roleLabel(ChatRole role)
{
    switch (role) {
    case ChatRole::user:
        return QCoreApplication::translate("MessageListModel", "You");
    case ChatRole::assistant:
        return QCoreApplication::translate("MessageListModel", "Assistant");
    case ChatRole::system:
        return QCoreApplication::translate("MessageListModel", "System");
    }
    return {};
}

// While reasoning goes on, 0 or unset seconds give the bare "Thinking…" and 3 gives "Thinking… 3
// s". Afterwards a time that is set, even 0, gives "Thought for 0 s", and an unset one gives
// "Thinking".
QString thinkingLabel(const ChatMessage &message, bool ongoing)
{
    if (ongoing) {
        return message.thinkingSeconds && *message.thinkingSeconds > 0
            ? QCoreApplication::translate("MessageListModel", "Thinking… %1 s").arg(*message.thinkingSeconds)
            : QCoreApplication::translate("MessageListModel", "Thinking…");
    }
    // Redacted blocks count as reasoning, so a reply with nothing else to show for it still gets a
    // label.
    if (message.reasoning.isEmpty() && message.redactedThinking.isEmpty())
        return {};
    if (message.thinkingSeconds)
        return QCoreApplication::translate("MessageListModel", "Thought for %1 s").arg(*message.thinkingSeconds);
    return QCoreApplication::translate("MessageListModel", "Thinking");
}

} // namespace

int MessageListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : count();
}

QVariant MessageListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ChatMessage &message = m_messages.at(index.row());
    switch (role) {
    case MessageIdRole:
        return message.id.toString(QUuid::WithoutBraces).toUpper();
    case RoleRole:
        // The leading :: is needed because Role alone means this class's enum here.
        return ::Role::rawValue(message.role);
    case RoleLabelRole:
        return roleLabel(message.role);
    case Qt::DisplayRole:
    case ContentRole:
        return message.content;
    case UsageLabelRole:
        return UsageLabel::text(message.usage);
    case ReasoningRole:
        return message.reasoning;
    case ReasoningRichTextRole:
        return MarkdownRichText::document(message.reasoning);
    case ThinkingRole:
        // The null test keeps a message with a null id from counting as thinking when no reply is.
        return !m_thinkingId.isNull() && message.id == m_thinkingId;
    case ThinkingLabelRole:
        return thinkingLabel(message, !m_thinkingId.isNull() && message.id == m_thinkingId);
    case EndingTextRole:
        return message.ending ? Ending::displayText(*message.ending) : QString();
    case ModelRole:
        return DisplayText::printable(message.model);
    case CostLabelRole:
        return ReplyCost::labelOf(message, m_prices);
    case VersionCountRole:
        // otherVersions leaves out the version shown: two others make 3. The index below counts
        // from 0, so 0 is shown as version 1.
        return int(message.otherVersions.size() + 1);
    case VersionNumberRole:
        return int(message.versionIndex + 1);
    case CutForLengthRole:
        // An unset ending compares unequal, which gives false.
        return message.ending == ReplyEnding::length;
    case AttachmentsRole: {
        QVariantList list;
        // Sizes count in steps of 1024 with one decimal, so 1536 bytes read as 1.5 kB where the
        // locale uses a point.
        for (const Attachment &attachment : message.attachments)
            list.append(QVariantMap {
                {QStringLiteral("name"), attachment.name},
                {QStringLiteral("mediaType"), attachment.mediaType},
                {QStringLiteral("digest"), attachment.sha256},
                {QStringLiteral("isImage"), attachment.isImage()},
                {QStringLiteral("detail"),
                 QLocale().formattedDataSize(attachment.byteCount, 1, QLocale::DataSizeTraditionalFormat)},
            });
        return list;
    }
    }
    return {};
}

// This replaces the base class's names, so QML sees just these. A new role needs an entry here as
// well as a case in data().
QHash<int, QByteArray> MessageListModel::roleNames() const
{
    return {
        {MessageIdRole, "messageId"},
        {RoleRole, "role"},
        {RoleLabelRole, "roleLabel"},
        {ContentRole, "content"},
        {UsageLabelRole, "usageLabel"},
        {ReasoningRole, "reasoning"},
        {ReasoningRichTextRole, "reasoningRichText"},
        {ThinkingRole, "thinking"},
        {ThinkingLabelRole, "thinkingLabel"},
        {EndingTextRole, "endingText"},
        {VersionCountRole, "versionCount"},
        {VersionNumberRole, "versionNumber"},
        {CutForLengthRole, "cutForLength"},
        {AttachmentsRole, "attachments"},
        {ModelRole, "replyModel"},
        {CostLabelRole, "costLabel"},
    };
}

int MessageListModel::lastContentLength() const
{
    // Counted in UTF-16 units, as QString does, not in visible characters.
    return m_messages.isEmpty() ? 0 : int(m_messages.last().content.size());
}

void MessageListModel::setMessages(const ChatMessages &messages)
{
    const int countBefore = count();
    const int lastLengthBefore = lastContentLength();
    beginResetModel();
    m_messages = messages;
    // No reply of the new list is thinking yet; inside the reset this needs no dataChanged of its
    // own.
    m_thinkingId = QUuid();
    endResetModel();
    notifyFrom(countBefore, lastLengthBefore);
}

void MessageListModel::append(const ChatMessage &message)
{
    const int countBefore = count();
    const int lastLengthBefore = lastContentLength();
    beginInsertRows({}, countBefore, countBefore);
    m_messages.append(message);
    endInsertRows();
    notifyFrom(countBefore, lastLengthBefore);
}

bool MessageListModel::appendContent(const QUuid &id, const QString &text)
{
    const int row = rowOf(id);
    if (row < 0)
        return false;
    const int lastLengthBefore = lastContentLength();
    m_messages[row].content += text;
    const QModelIndex changed = index(row);
    // data() answers both roles from the content, so both are reported.
    emit dataChanged(changed, changed, {ContentRole, Qt::DisplayRole});
    // The row count cannot have changed here; the length signal follows only if the last message
    // is the one that grew.
    notifyFrom(count(), lastLengthBefore);
    return true;
}

void MessageListModel::setPrices(const ModelPrices &prices)
{
    if (prices == m_prices)
        return;
    m_prices = prices;
    // Costs are worked out on reading, so every row must be asked again. An empty list has no last
    // row to name.
    if (!m_messages.isEmpty())
        emit dataChanged(index(0), index(int(m_messages.size()) - 1), {CostLabelRole});
}

bool MessageListModel::setUsage(const QUuid &id, const TokenUsage &usage)
{
    const int row = rowOf(id);
    if (row < 0)
        return false;
    m_messages[row].usage = usage;
    const QModelIndex changed = index(row);
    // The cost label is derived from the message too, so it is refreshed with the usage.
    emit dataChanged(changed, changed, {UsageLabelRole, CostLabelRole});
    return true;
}

// Does not call notifyFrom, so an edit passed here must leave the content alone. To Qt an empty
// roles list means that any role may have changed.
bool MessageListModel::change(const QUuid &id, const std::function<void(ChatMessage &)> &edit, const QList<int> &roles)
{
    const int row = rowOf(id);
    if (row < 0)
        return false;
    edit(m_messages[row]);
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, roles);
    return true;
}

bool MessageListModel::appendReasoning(const QUuid &id, const QString &text)
{
    // The label is included because the first piece of reasoning can turn it from empty to shown.
    return change(id, [&](ChatMessage &m) { m.reasoning += text; },
                  {ReasoningRole, ReasoningRichTextRole, ThinkingLabelRole});
}

bool MessageListModel::appendSignature(const QUuid &id, const QString &text)
{
    return change(id, [&](ChatMessage &m) { m.thinkingSignature += text; }, {});
}

bool MessageListModel::appendRedactedThinking(const QUuid &id, const QString &data)
{
    return change(id, [&](ChatMessage &m) { m.redactedThinking.append(data); }, {ThinkingLabelRole});
}

bool MessageListModel::setThinking(const QUuid &id, qint64 seconds, bool ongoing)
{
    // Updated before change() signals, since views read data() again in response. Ending one reply
    // leaves the mark alone if another reply holds it.
    if (ongoing)
        m_thinkingId = id;
    else if (m_thinkingId == id)
        m_thinkingId = QUuid();
    return change(id, [&](ChatMessage &m) { m.thinkingSeconds = seconds; }, {ThinkingRole, ThinkingLabelRole});
}

bool MessageListModel::setEnding(const QUuid &id, std::optional<ReplyEnding> ending)
{
    const int row = rowOf(id);
    // An ending that is already set still returns true, without a signal; false means only that
    // the id was not found.
    if (row < 0 || m_messages[row].ending == ending)
        return row >= 0;
    m_messages[row].ending = ending;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {CutForLengthRole, EndingTextRole});
    return true;
}

// With 5 rows, row 3 and a tail of 2, rows 3 and 4 are removed and two new ones inserted there;
// the count ends at 5, so countChanged stays silent. A row equal to the count only appends, and
// one outside the list does nothing.
void MessageListModel::replaceFrom(int row, const ChatMessages &tail)
{
    if (row < 0 || row > count())
        return;
    const int countBefore = count();
    const int lastLengthBefore = lastContentLength();
    if (row < countBefore) {
        beginRemoveRows({}, row, countBefore - 1);
        m_messages.remove(row, countBefore - row);
        endRemoveRows();
    }
    if (!tail.isEmpty()) {
        beginInsertRows({}, row, row + int(tail.size()) - 1);
        // After the removal the list ends just before row, so appending puts the tail exactly
        // where the insert was announced.
        m_messages.append(tail);
        endInsertRows();
    }
    notifyFrom(countBefore, lastLengthBefore);
}

bool MessageListModel::remove(const QUuid &id)
{
    const int row = rowOf(id);
    if (row < 0)
        return false;
    const int countBefore = count();
    const int lastLengthBefore = lastContentLength();
    beginRemoveRows({}, row, row);
    m_messages.removeAt(row);
    endRemoveRows();
    notifyFrom(countBefore, lastLengthBefore);
    return true;
}

int MessageListModel::rowOf(const QUuid &id) const
{
    for (qsizetype row = 0; row < m_messages.size(); ++row) {
        if (m_messages[row].id == id)
            return int(row);
    }
    return -1;
}

// Call it after the end of a row change or reset, so listeners find the model consistent. A last
// message swapped for another of equal length gives no signal.
void MessageListModel::notifyFrom(int countBefore, int lastLengthBefore)
{
    if (count() != countBefore)
        emit countChanged();
    if (lastContentLength() != lastLengthBefore)
        emit lastContentLengthChanged();
}
