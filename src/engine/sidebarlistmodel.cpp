/*
 * Merges the conversation list and the folder list into one flat list of sidebar rows. A change
 * signal from either source, or a new date function, leads to refresh(), which has layout() work
 * out the full list again and announces the difference to what m_rows held before. A row keeps
 * only its place, section and ids; title, time text and the pinned flag are read through its
 * source row number when data() asks, so that number must be renewed whenever the conversation
 * list shifts. Header lookups by section name search the same m_rows and are told to look again by
 * revisionChanged.
 */
#include "sidebarlistmodel.h"

#include "model/jsonread.h"
#include "text/displaytext.h"

// layout() calls m_today without checking it, so it holds a working function from the start; an
// empty std::function would throw there.
SidebarListModel::SidebarListModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_today([] { return QDate::currentDate(); })
{ }

void SidebarListModel::setSources(ConversationListModel *conversations, FolderStore *folders)
{
    // setChats() and setFolders() each pass the other source on unchanged, so the old connections
    // go first: a source connected twice would run refresh() twice for one signal.
    for (QAbstractItemModel *source : {static_cast<QAbstractItemModel *>(m_conversations.data()),
                                       static_cast<QAbstractItemModel *>(m_folders.data())}) {
        if (source)
            disconnect(source, nullptr, this, nullptr);
    }
    m_conversations = conversations;
    m_folders = folders;
    for (QAbstractItemModel *source :
         {static_cast<QAbstractItemModel *>(conversations), static_cast<QAbstractItemModel *>(folders)}) {
        if (!source)
            continue;
        connect(source, &QAbstractItemModel::dataChanged, this, &SidebarListModel::refresh);
        connect(source, &QAbstractItemModel::rowsInserted, this, &SidebarListModel::refresh);
        connect(source, &QAbstractItemModel::rowsRemoved, this, &SidebarListModel::refresh);
        connect(source, &QAbstractItemModel::rowsMoved, this, &SidebarListModel::refresh);
        connect(source, &QAbstractItemModel::modelReset, this, &SidebarListModel::refresh);
    }
    refresh();
}

void SidebarListModel::setChats(ConversationStore *chats)
{
    m_chats = chats;
    setSources(chats ? chats->model() : nullptr, m_folders);
    emit sourcesChanged();
}

void SidebarListModel::setFolders(FolderStore *folders)
{
    setSources(m_conversations, folders);
    emit sourcesChanged();
}

// Gives the id of the conversation itself, not of its folder, and an empty string for a
// placeholder or a row out of range.
QString SidebarListModel::idTextAt(int row) const
{
    const auto id = idAt(row);
    return id ? JsonRead::uuidString(*id) : QString();
}

void SidebarListModel::setToday(std::function<QDate()> today)
{
    m_today = std::move(today);
    refresh();
}

// Counts calendar days, not hours. With today at 10 March, 9 March is group 1, 4 March (6 days)
// group 2, 3 March (7 days) group 3, and a date 30 days back group 4. A date in the future counts
// as today, and so does an invalid one, for which daysTo() gives 0.
int SidebarListModel::dateGroup(const QDate &updated, const QDate &today)
{
    const qint64 days = updated.daysTo(today);
    if (days <= 0)
        return 0;
    if (days == 1)
        return 1;
    if (days < 7)
        return 2;
    if (days < 30)
        return 3;
    return 4;
}

QString SidebarListModel::dateGroupTitle(int group)
{
    switch (group) {
    case 0:
        return tr("Today");
    case 1:
        return tr("Yesterday");
    case 2:
        return tr("Previous 7 Days");
    case 3:
        return tr("Previous 30 Days");
    default:
        return tr("Older");
    }
}

QList<SidebarListModel::Row> SidebarListModel::layout() const
{
    QList<Row> pinned;
    QHash<QUuid, QList<Row>> filed;
    QList<Row> dated;
    // Read once, so that all rows are grouped against the same day even when midnight passes
    // during the loop.
    const QDate today = m_today();
    QSet<QUuid> folderIDs;
    if (m_folders) {
        for (const Folder &folder : m_folders->folders())
            folderIDs.insert(folder.id);
    }
    if (m_conversations) {
        const HistoryEntries &entries = m_conversations->entries();
        for (int source = 0; source < entries.size(); ++source) {
            const ConversationSummary &summary = entries.at(source).summary;
            Row row;
            row.source = source;
            row.id = summary.id;
            row.folderID = summary.folderID;
            // Pinned wins over the folder: the row shows only in the pinned section but keeps its
            // folderID, and a folder whose conversations are all pinned counts as empty below.
            if (summary.pinned) {
                row.section = QStringLiteral("pinned");
                row.sectionTitle = tr("Pinned");
                row.sectionKind = QStringLiteral("pinned");
                pinned.append(row);
            } else if (summary.folderID && folderIDs.contains(*summary.folderID)) {
                filed[*summary.folderID].append(row);
            } else {
                // A folder that is gone counts as none.
                row.folderID.reset();
                // Days are those of the local clock: 23:30 UTC on the 4th is 01:30 on the 5th at
                // UTC+2 and is grouped by the 5th.
                const int group = dateGroup(summary.updatedAt.toDateTime().toLocalTime().date(), today);
                row.section = QStringLiteral("date:%1").arg(group);
                row.sectionTitle = dateGroupTitle(group);
                row.sectionKind = QStringLiteral("date");
                dated.append(row);
            }
        }
    }
    QList<Row> rows = pinned;
    if (m_folders) {
        for (const Folder &folder : m_folders->folders()) {
            Row header;
            header.section = QStringLiteral("folder:") + JsonRead::uuidString(folder.id);
            header.sectionTitle = DisplayText::printable(folder.name);
            header.sectionKind = QStringLiteral("folder");
            header.folderID = folder.id;
            header.collapsed = folder.collapsed;
            const QList<Row> inside = filed.value(folder.id);
            // The placeholder has source -1 and a null id. Its section, which holds the folder's
            // id, is what tells it from other placeholders in sameKey().
            if (folder.collapsed || inside.isEmpty()) {
                rows.append(header);
                continue;
            }
            for (Row row : inside) {
                row.section = header.section;
                row.sectionTitle = header.sectionTitle;
                row.sectionKind = header.sectionKind;
                rows.append(row);
            }
        }
    }
    // Rows keep the order of the conversation list, so a date group is one unbroken run only while
    // that list is sorted by time.
    rows += dated;
    return rows;
}

void SidebarListModel::refresh()
{
    const QList<Row> next = layout();
    // The rows that differ lie between a common beginning and a common end: one change of the
    // stores is then one remove and one insert, and the rest keep their delegates.
    qsizetype prefix = 0;
    while (prefix < m_rows.size() && prefix < next.size() && m_rows.at(prefix).sameKey(next.at(prefix)))
        ++prefix;
    qsizetype suffix = 0;
    // The end may not reach into the beginning already matched, or a row would count twice. From A
    // A to A the prefix is 1 and the suffix 0, so one row is removed; from A B C to A X C they are
    // 1 and 1, and B is replaced by X.
    while (suffix < m_rows.size() - prefix && suffix < next.size() - prefix
           && m_rows.at(m_rows.size() - 1 - suffix).sameKey(next.at(next.size() - 1 - suffix)))
        ++suffix;
    const qsizetype removed = m_rows.size() - prefix - suffix;
    const qsizetype inserted = next.size() - prefix - suffix;
    if (removed > 0) {
        beginRemoveRows({}, int(prefix), int(prefix + removed - 1));
        m_rows.remove(prefix, removed);
        endRemoveRows();
    }
    if (inserted > 0) {
        beginInsertRows({}, int(prefix), int(prefix + inserted - 1));
        for (qsizetype i = 0; i < inserted; ++i)
            m_rows.insert(prefix + i, next.at(prefix + i));
        endInsertRows();
    }
    // The kept rows may show other data (a title, a header's text, a source row that moved).
    m_rows = next;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
    ++m_revision;
    emit revisionChanged();
}

// The pointer is good until the next refresh() replaces m_rows. One row is enough, since the rows
// of a section share its title and kind, and a collapsed folder has just its placeholder.
const SidebarListModel::Row *SidebarListModel::firstOf(const QString &section) const
{
    for (const Row &row : m_rows) {
        if (row.section == section)
            return &row;
    }
    return nullptr;
}

QString SidebarListModel::sectionTitle(const QString &section) const
{
    const Row *row = firstOf(section);
    return row ? row->sectionTitle : QString();
}

QString SidebarListModel::sectionKind(const QString &section) const
{
    const Row *row = firstOf(section);
    return row ? row->sectionKind : QString();
}

QString SidebarListModel::sectionFolderID(const QString &section) const
{
    const Row *row = firstOf(section);
    // The kind is checked because a pinned row may carry a folderID too, which is not the
    // section's.
    return row && row->sectionKind == QStringLiteral("folder") && row->folderID ? JsonRead::uuidString(*row->folderID)
                                                                                : QString();
}

bool SidebarListModel::sectionCollapsed(const QString &section) const
{
    const Row *row = firstOf(section);
    return row && row->collapsed;
}

int SidebarListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SidebarListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case SectionRole:
        return row.section;
    case SectionTitleRole:
        return row.sectionTitle;
    case SectionKindRole:
        return row.sectionKind;
    case CollapsedRole:
        return row.collapsed;
    case PlaceholderRole:
        return row.source < 0;
    case FolderIDRole:
        return row.folderID ? JsonRead::uuidString(*row.folderID) : QString();
    default:
        break;
    }
    if (row.source < 0 || !m_conversations)
        return role == IdRole || role == TitleRole || role == UpdatedTextRole ? QVariant(QString())
            : role == PinnedRole                                              ? QVariant(false)
                                                                              : QVariant();
    const QModelIndex source = m_conversations->index(row.source);
    switch (role) {
    case IdRole:
        return source.data(ConversationListModel::IdRole);
    case Qt::DisplayRole:
    case TitleRole:
        return source.data(ConversationListModel::TitleRole);
    case UpdatedTextRole:
        return source.data(ConversationListModel::UpdatedTextRole);
    case PinnedRole:
        return source.data(ConversationListModel::PinnedRole);
    default:
        return {};
    }
}

QHash<int, QByteArray> SidebarListModel::roleNames() const
{
    return {{IdRole, "conversationID"},         {TitleRole, "title"},
            {UpdatedTextRole, "updatedText"},   {PinnedRole, "pinned"},
            {FolderIDRole, "folderID"},         {SectionRole, "section"},
            {SectionTitleRole, "sectionTitle"}, {SectionKindRole, "sectionKind"},
            {CollapsedRole, "collapsed"},       {PlaceholderRole, "placeholder"}};
}

std::optional<QUuid> SidebarListModel::idAt(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).source < 0)
        return std::nullopt;
    return m_rows.at(row).id;
}

int SidebarListModel::rowOf(const QUuid &id) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        // Placeholders have a null id; without the source test a search for a null id would find
        // the first of them.
        if (m_rows.at(row).source >= 0 && m_rows.at(row).id == id)
            return row;
    }
    return -1;
}
