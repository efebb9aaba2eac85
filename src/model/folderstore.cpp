/*
 * Loads the folders from QSettings at construction, answers the model's roles from that list in
 * memory, and turns each edit into a changed list, a row or data signal and then write(), which
 * stores the whole array again. write() ends by telling the process-wide broadcast, on which the
 * other stores read the preferences again and reset if their list differs. A filled m_loadProblem
 * turns off the folder edits and that re-reading alike. Lookups by id go through rowOfID(), where
 * -1 means no such folder.
 */
#include "folderstore.h"

#include "conversationstore.h"
#include "jsonread.h"
#include "modellogging.h"
#include "text/displaytext.h"
#include "text/texttrim.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

namespace {

// Tells every folder store of the process that one of them wrote the folders (an import writes
// through a store of its own), so each shows what is stored.
class FolderBroadcast : public QObject
{
    Q_OBJECT

signals:
    void written(FolderStore *writer);
};

FolderBroadcast &broadcast()
{
    // Created on first use and shared by the stores of the process, so a signal sent by one
    // reaches the others.
    static FolderBroadcast instance;
    return instance;
}

} // namespace

FolderStore::FolderStore(QObject *parent)
    : QAbstractListModel(parent)
{
    // A preference that was never set gives an empty list without a problem; on failure m_folders
    // stays empty and m_loadProblem holds the reason.
    if (const auto folders = read(&m_loadProblem))
        m_folders = *folders;
    else
        qCWarning(lcStores).noquote() << "The folders in the preferences cannot be used:" << m_loadProblem;
    connect(&broadcast(), &FolderBroadcast::written, this, [this](FolderStore *writer) {
        // The writer has already announced its own change row by row, so a reset there would only
        // disturb its views.
        if (writer == this || !m_loadProblem.isEmpty())
            return;
        // A local text, because loadProblem is a constant property: a value that becomes
        // unreadable later leaves both it and the shown folders alone.
        QString problem;
        if (const auto folders = read(&problem); folders && *folders != m_folders) {
            beginResetModel();
            m_folders = *folders;
            endResetModel();
            emit foldersChanged();
        }
    });
}

std::optional<Folders> FolderStore::read(QString *problem)
{
    const QSettings settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
    const QVariant value = settings.value(foldersKey);
    // An absent key is a first start, not an error; it must not reach the JSON parser, which would
    // reject the empty bytes and so block every edit.
    if (!value.isValid())
        return Folders();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(value.toByteArray(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        *problem = QStringLiteral("%1: expected a JSON array").arg(foldersKey);
        return std::nullopt;
    }
    Folders folders;
    const QJsonArray array = document.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        // The index goes into the path for the error text, so the third element is reported as
        // folders.v1[2]. One bad element rejects the whole list; a partial list would lose the
        // rest at the next write.
        const auto folder = Folder::fromJson(array.at(i), foldersKey + QStringLiteral("[%1]").arg(i), problem);
        if (!folder)
            return std::nullopt;
        folders.append(*folder);
    }
    return folders;
}

void FolderStore::write()
{
    QJsonArray array;
    for (const Folder &folder : m_folders)
        array.append(folder.toJson());
    QSettings settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
    settings.setValue(foldersKey, QJsonDocument(array).toJson(QJsonDocument::Compact));
    // setValue() may only keep the change in memory; sync() writes it out, so that status() can
    // report a failed write.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qCWarning(lcStores) << "The folders could not be written to" << settings.fileName();
    emit foldersChanged();
    // Sent after the sync, because the other stores answer by reading the preferences at once.
    emit broadcast().written(this);
}

void FolderStore::setChats(ConversationStore *chats)
{
    if (chats == m_chats)
        return;
    m_chats = chats;
    emit chatsChanged();
}

int FolderStore::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a folder row and has no children.
    return parent.isValid() ? 0 : int(m_folders.size());
}

QVariant FolderStore::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Folder &folder = m_folders.at(index.row());
    switch (role) {
    case IdRole:
        return JsonRead::uuidString(folder.id);
    case Qt::DisplayRole:
    case NameRole:
        return DisplayText::printable(folder.name);
    case SystemPromptRole:
        return folder.systemPrompt;
    case CollapsedRole:
        return folder.collapsed;
    default:
        return {};
    }
}

QHash<int, QByteArray> FolderStore::roleNames() const
{
    return {{IdRole, "folderID"}, {NameRole, "name"}, {SystemPromptRole, "systemPrompt"}, {CollapsedRole, "collapsed"}};
}

std::optional<Folder> FolderStore::folder(const QUuid &id) const
{
    const int row = rowOfID(id);
    return row < 0 ? std::nullopt : std::optional(m_folders.at(row));
}

int FolderStore::rowOfID(const std::optional<QUuid> &id) const
{
    // The id is tested in the loop condition, so an absent one is never dereferenced and falls
    // through to -1.
    for (int row = 0; id && row < m_folders.size(); ++row) {
        if (m_folders.at(row).id == *id)
            return row;
    }
    return -1;
}

int FolderStore::rowOf(const QString &id) const
{
    return rowOfID(JsonRead::parseUuid(id));
}

QString FolderStore::nameOf(const QString &id) const
{
    const int row = rowOf(id);
    return row < 0 ? QString() : m_folders.at(row).name;
}

QString FolderStore::systemPromptOf(const QString &id) const
{
    const int row = rowOf(id);
    return row < 0 ? QString() : m_folders.at(row).systemPrompt;
}

QString FolderStore::create(const QString &name)
{
    const QString trimmed = TextTrim::whitespaceAndNewlines(name);
    // Nothing is added while the stored value is unusable, since write() itself makes no such
    // check and would replace that value.
    if (trimmed.isEmpty() || !m_loadProblem.isEmpty())
        return QString();
    const Folder folder {QUuid::createUuid(), trimmed, QString(), false};
    // The new row's number is the size before the append: with three folders, row 3 is announced.
    beginInsertRows({}, int(m_folders.size()), int(m_folders.size()));
    m_folders.append(folder);
    endInsertRows();
    write();
    return JsonRead::uuidString(folder.id);
}

void FolderStore::rename(const QString &id, const QString &name)
{
    const int row = rowOf(id);
    const QString trimmed = TextTrim::whitespaceAndNewlines(name);
    // The row is tested first because at() needs a valid one. A name equal to the stored one after
    // trimming returns early, which saves a write and a reload in the other stores.
    if (row < 0 || trimmed.isEmpty() || m_folders.at(row).name == trimmed || !m_loadProblem.isEmpty())
        return;
    m_folders[row].name = trimmed;
    emit dataChanged(index(row), index(row), {NameRole});
    write();
}

void FolderStore::setSystemPrompt(const QString &id, const QString &systemPrompt)
{
    const int row = rowOf(id);
    if (row < 0 || m_folders.at(row).systemPrompt == systemPrompt || !m_loadProblem.isEmpty())
        return;
    m_folders[row].systemPrompt = systemPrompt;
    emit dataChanged(index(row), index(row), {SystemPromptRole});
    write();
}

void FolderStore::setCollapsed(const QString &id, bool collapsed)
{
    const int row = rowOf(id);
    if (row < 0 || m_folders.at(row).collapsed == collapsed || !m_loadProblem.isEmpty())
        return;
    m_folders[row].collapsed = collapsed;
    emit dataChanged(index(row), index(row), {CollapsedRole});
    write();
}

void FolderStore::remove(const QString &id)
{
    const int row = rowOf(id);
    if (row < 0 || !m_loadProblem.isEmpty())
        return;
    // Copied before the removal, as the row it comes from is gone when the conversations are
    // updated.
    const QUuid folderID = m_folders.at(row).id;
    beginRemoveRows({}, row, row);
    m_folders.removeAt(row);
    endRemoveRows();
    write();
    // m_chats is a QPointer, so it is null both when no store was set and when the store has been
    // destroyed.
    if (m_chats)
        m_chats->clearFolder(folderID);
}

void FolderStore::merge(const Folders &incoming)
{
    if (!m_loadProblem.isEmpty() || incoming.isEmpty())
        return;
    // A known id is replaced in its row and a new one goes to the end: A, B merged with a changed
    // B and C gives A, the changed B, C. An id that comes twice in the input ends with its last
    // version, because the lookup sees rows added earlier in this loop.
    for (const Folder &folder : incoming) {
        const int row = rowOfID(folder.id);
        if (row >= 0) {
            m_folders[row] = folder;
            emit dataChanged(index(row), index(row));
        } else {
            beginInsertRows({}, int(m_folders.size()), int(m_folders.size()));
            m_folders.append(folder);
            endInsertRows();
        }
    }
    // One write for the whole import, so the other stores reload once and not per folder.
    write();
}

#include "folderstore.moc"
