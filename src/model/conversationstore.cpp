/*
 * Keeps the conversation list in the model and, in a read-write store, hands the file work to a
 * HistoryWriter whose outcomes are applied on the store's thread. A changed conversation goes
 * through entryFor(), which encodes it and stamps it with the generation of the next save, then
 * into the model and on to changed(), which schedules that save. submitSave() sends the list under
 * its generation, and applySaved() compares the stamps with it to tell what the file now holds
 * from what changed meanwhile. What a load or another program brings is merged by id, so unsaved
 * changes and deletions survive it.
 */
#include "conversationstore.h"

#include "conversationcodec.h"
#include "historyfile.h"
#include "historymerge.h"
#include "historyscan.h"
#include "historywriter.h"
#include "jsonread.h"
#include "modellogging.h"
#include "text/texttrim.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

namespace {

// Counted from the first unsaved change and not restarted by later ones: changes at 0, 100 and 200
// ms go out in one save at about 250 ms.
constexpr int saveDelayMs = 250;

// The open conversation and a few before it; each shares its data with whoever holds it.
constexpr qsizetype decodedKept = 4;

} // namespace

ConversationStore::ConversationStore(QObject *parent)
    : ConversationStore(defaultFilePath(), parent)
{ }

ConversationStore::ConversationStore(const QString &filePath, QObject *parent)
    : ConversationStore(filePath, StoreAccess::readWrite, parent)
{ }

ConversationStore::ConversationStore(StoreAccess access, QObject *parent)
    : ConversationStore(defaultFilePath(access), access, parent)
{ }

ConversationStore::ConversationStore(const QString &filePath, StoreAccess access, QObject *parent)
    : ConversationStore(filePath, access, Loading::whole, parent)
{ }

ConversationStore::ConversationStore(const QString &filePath, StoreAccess access, Loading loading, QObject *parent)
    : QObject(parent)
    , m_path(filePath)
    , m_access(access)
    , m_model(new ConversationListModel(this))
{
    // Reads on the calling thread and returns before a writer or a watcher exists. m_writer stays
    // null, which is what the saving functions test to do nothing.
    if (m_access == StoreAccess::readOnly) {
        HistoryFile file(m_path);
        applyLoad(file.read(&m_loadProblem).value_or(HistoryEntries()));
        return;
    }
    // Queued, so that the outcomes are applied on the store's thread, where the model and the
    // signals belong, whichever thread the writer calls from.
    m_writer = std::make_unique<HistoryWriter>(
        m_path, [this] { QMetaObject::invokeMethod(this, &ConversationStore::takeOutcomes, Qt::QueuedConnection); });
    if (loading != Loading::onRequest) {
        m_loadRequested = true;
        m_writer->submit({HistoryWriter::Kind::load, 0, {}, {}, loading == Loading::inBackground});
    }
    // The queued call above would run only once the event loop does, so the outcome is taken here
    // directly.
    if (loading == Loading::whole) {
        m_writer->waitUntilIdle();
        takeOutcomes();
    }
    watch();
}

ConversationStore::~ConversationStore()
{
    // Changes made before the file was read are saved with it, even when it was never asked for.
    if (m_writer && !m_loaded && hasPendingChanges()) {
        // Does nothing when the load was already asked for. Taking its outcome runs applyLoad(),
        // whose changed() raises m_saveScheduled, so that the submitSave() below writes the merged
        // list.
        startLoading();
        m_writer->waitUntilIdle();
        takeOutcomes();
    }
    if (m_saveScheduled)
        submitSave();
    // Finishes every save asked for before the store goes.
    m_writer.reset();
}

QString ConversationStore::defaultFilePath(StoreAccess access)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // mkpath() also succeeds for a folder that exists. Only the data folder is made or looked for
    // here, not the program's own folder inside it.
    const bool usable
        = !base.isEmpty() && (access == StoreAccess::readWrite ? QDir().mkpath(base) : QFileInfo(base).isDir());
    if (!usable)
        base = QDir::tempPath();
    return base + QStringLiteral("/Orvane/conversations.json");
}

void ConversationStore::watch()
{
    // QFileSystemWatcher stops watching a file that is renamed or removed, so the handler adds the
    // path again whenever it is missing from the watched files.
    m_watcher = new QFileSystemWatcher(this);
    const auto look = [this] {
        // A replaced file is a new one to watch; the folder tells of replacements.
        if (!m_watcher->files().contains(m_path) && QFileInfo::exists(m_path))
            m_watcher->addPath(m_path);
        // Before the load there is no list to refresh. Once loaded, one write can raise several
        // signals, and the flag turns those that arrive before the queued call runs into a single
        // refresh.
        if (!m_loaded || m_refreshScheduled)
            return;
        m_refreshScheduled = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Lowered before the request is submitted, so that a signal arriving later asks
                // for another refresh.
                m_refreshScheduled = false;
                m_writer->submit({HistoryWriter::Kind::refresh, 0, {}, {}});
            },
            Qt::QueuedConnection);
    };
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, look);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, look);
    m_watcher->addPath(QFileInfo(m_path).absolutePath());
    if (QFileInfo::exists(m_path))
        m_watcher->addPath(m_path);
}

ConversationSummaries ConversationStore::summaries() const
{
    ConversationSummaries summaries;
    summaries.reserve(m_model->entries().size());
    for (const HistoryEntry &entry : m_model->entries())
        summaries.append(entry.summary);
    return summaries;
}

Conversations ConversationStore::conversations() const
{
    // An unreadable conversation is logged and left out, so the result can be shorter than the
    // list. The decoded copies in m_decoded are neither used nor replaced, so an export does not
    // push out the open conversation.
    Conversations all;
    all.reserve(m_model->entries().size());
    for (const HistoryEntry &entry : m_model->entries()) {
        if (auto conversation = entry.decoded())
            all.append(std::move(*conversation));
        else
            qCWarning(lcStores) << "Conversation" << entry.summary.id << "could not be read back from" << m_path;
    }
    return all;
}

std::optional<Conversation> ConversationStore::conversation(const QUuid &id) const
{
    // A copy found here is current: entryFor() renews it with every change, remove() and
    // replaceAll() drop the copies of what is gone, and showEntries() clears them all.
    for (const Conversation &known : m_decoded) {
        if (known.id == id)
            return known;
    }
    const int row = m_model->indexOf(id);
    if (row < 0)
        return std::nullopt;
    auto conversation = m_model->entries().at(row).decoded();
    if (!conversation) {
        qCWarning(lcStores) << "Conversation" << id << "could not be read back from" << m_path;
        return std::nullopt;
    }
    remember(*conversation);
    return conversation;
}

void ConversationStore::remember(const Conversation &conversation) const
{
    // One copy per id, the latest in front: with A, B, C and D kept, decoding E leaves E, A, B and
    // C. A copy found by conversation() does not come through here, so the order is that of
    // decoding and changing, not of last use.
    m_decoded.removeIf([&](const Conversation &c) { return c.id == conversation.id; });
    m_decoded.prepend(conversation);
    if (m_decoded.size() > decodedKept)
        m_decoded.resize(decodedKept);
}

void ConversationStore::setSelectedID(std::optional<QUuid> id)
{
    // An unchanged id sends no signal, so a binding that writes back what it has just read ends
    // here.
    if (id == m_selectedID)
        return;
    m_selectedID = id;
    emit selectedIDChanged();
}

QString ConversationStore::selectedIDText() const
{
    return m_selectedID ? JsonRead::uuidString(*m_selectedID) : QString();
}

void ConversationStore::setSelectedIDText(const QString &id)
{
    // Text that gives no id clears the selection.
    setSelectedID(JsonRead::parseUuid(id));
}

std::optional<Conversation> ConversationStore::selected() const
{
    if (!m_selectedID)
        return std::nullopt;
    return conversation(*m_selectedID);
}

// Makes the entry for a new or changed conversation: its encoded bytes wait to be written, it has
// no place in the file yet, and its stamp means that only a save submitted from now on can settle
// it. A deletion noted for the same id is cancelled, or the next save would drop a conversation
// that an import has brought back.
HistoryEntry ConversationStore::entryFor(const Conversation &conversation)
{
    remember(conversation);
    m_deleted.remove(conversation.id);
    return {ConversationSummary::of(conversation), ConversationCodec::encode(conversation), {}, m_nextGeneration};
}

Conversation ConversationStore::newChat(std::optional<QUuid> providerID)
{
    const Conversation conversation = Conversation::make(providerID);
    m_model->prepend(entryFor(conversation));
    // Selected once it is in the list, so that whoever hears selectedIDChanged can already find
    // it.
    setSelectedID(conversation.id);
    changed();
    return conversation;
}

Conversation ConversationStore::newChat(std::optional<QUuid> providerID, const QUuid &folderID,
                                        const QString &systemPrompt)
{
    Conversation conversation = Conversation::make(providerID);
    // Set before entryFor(), which encodes the conversation as it is at that moment; a later
    // change would be missing from the saved bytes.
    conversation.folderID = folderID;
    conversation.systemPrompt = systemPrompt;
    m_model->prepend(entryFor(conversation));
    setSelectedID(conversation.id);
    changed();
    return conversation;
}

QString ConversationStore::createChat(const QString &providerID)
{
    return JsonRead::uuidString(newChat(JsonRead::parseUuid(providerID)).id);
}

void ConversationStore::updateMessages(const QUuid &id, const ChatMessages &messages)
{
    const int row = m_model->indexOf(id);
    if (row < 0)
        return;
    // This is a copy: nothing changes in the list until replace() below.
    auto conversation = this->conversation(id);
    if (!conversation)
        return;
    conversation->messages = messages;
    conversation->updatedAt = Timestamp::now();
    // Only a title still equal to the default is derived, so a name the user chose stays. When the
    // messages give no title yet, the default remains and the next update tries again.
    if (conversation->title == Conversation::newChatTitle) {
        if (const auto title = Conversation::derivedTitle(messages))
            conversation->title = *title;
    }
    // Replaced before it is moved, because row names the old position.
    m_model->replace(row, entryFor(*conversation));
    m_model->moveToFront(row);
    changed();
}

void ConversationStore::setSettings(const QUuid &id, const ConversationSettings &settings)
{
    const int row = m_model->indexOf(id);
    if (row < 0)
        return;
    auto conversation = this->conversation(id);
    // Equal settings end here, without a new encoding, a save or a signal.
    if (!conversation || conversation->settings() == settings)
        return;
    conversation->systemPrompt = settings.systemPrompt;
    conversation->parameters = settings.parameters;
    m_model->replace(row, entryFor(*conversation));
    changed();
}

void ConversationStore::rename(const QUuid &id, const QString &title)
{
    const int row = m_model->indexOf(id);
    const QString trimmed = TextTrim::whitespaceAndNewlines(title);
    if (row < 0 || trimmed.isEmpty())
        return;
    auto conversation = this->conversation(id);
    if (!conversation)
        return;
    // A title equal to the old one is not singled out: it is encoded and saved like any other.
    conversation->title = trimmed;
    m_model->replace(row, entryFor(*conversation));
    changed();
}

void ConversationStore::edit(const QUuid &id, const std::function<bool(Conversation &)> &change)
{
    const int row = m_model->indexOf(id);
    if (row < 0)
        return;
    auto conversation = this->conversation(id);
    // When change returns false the copy is thrown away, so the list and the file stay as they
    // are.
    if (!conversation || !change(*conversation))
        return;
    m_model->replace(row, entryFor(*conversation));
    changed();
}

void ConversationStore::setPinned(const QUuid &id, bool pinned)
{
    // std::exchange() sets the new value and returns the old one, so pinning a pinned conversation
    // compares true with true, reports no change and saves nothing.
    edit(id, [pinned](Conversation &conversation) { return std::exchange(conversation.pinned, pinned) != pinned; });
}

void ConversationStore::setPinnedText(const QString &id, bool pinned)
{
    if (const auto parsed = JsonRead::parseUuid(id))
        setPinned(*parsed, pinned);
}

void ConversationStore::setFolder(const QUuid &id, std::optional<QUuid> folderID)
{
    edit(id,
         [folderID](Conversation &conversation) { return std::exchange(conversation.folderID, folderID) != folderID; });
}

void ConversationStore::setFolderText(const QString &id, const QString &folderID)
{
    // The two texts differ when they give no id: without a conversation id nothing happens,
    // without a folder id the conversation is taken out of its folder.
    if (const auto parsed = JsonRead::parseUuid(id))
        setFolder(*parsed, JsonRead::parseUuid(folderID));
}

void ConversationStore::clearFolder(const QUuid &folderID)
{
    // The ids are gathered first because setFolder() replaces entries of the very list being
    // walked. Each call emits conversationsChanged, but the saves fall together into one.
    QList<QUuid> filed;
    for (const HistoryEntry &entry : m_model->entries()) {
        if (entry.summary.folderID == folderID)
            filed.append(entry.summary.id);
    }
    for (const QUuid &id : filed)
        setFolder(id, std::nullopt);
}

void ConversationStore::remove(const QUuid &id)
{
    // Takes out every row with this id, not only the first, so that a duplicate cannot remain in
    // the list.
    for (int row = m_model->indexOf(id); row >= 0; row = m_model->indexOf(id)) {
        m_model->removeAt(row);
        // Noted so that a merge leaves the conversation out while the file still holds it;
        // applySaved() forgets the note once a save has carried it.
        m_deleted.insert(id, m_nextGeneration);
    }
    m_decoded.removeIf([&](const Conversation &c) { return c.id == id; });
    // Done after the rows are gone, so that the first entry is one that stays.
    if (m_selectedID == id) {
        if (m_model->entries().isEmpty())
            setSelectedID(std::nullopt);
        else
            setSelectedID(m_model->entries().first().summary.id);
    }
    changed();
}

void ConversationStore::merge(const Conversations &incoming)
{
    HistoryEntries merged = m_model->entries();
    // By id through an index: an import brings thousands into a history of thousands. The first
    // entry with an id is the one replaced, as a search from the front would find.
    QHash<QUuid, qsizetype> rows;
    rows.reserve(merged.size() + incoming.size());
    // Walked from the last row to the first because insert() overwrites: an id at rows 2 and 5
    // ends up pointing to row 2.
    for (qsizetype row = merged.size() - 1; row >= 0; --row)
        rows.insert(merged.at(row).summary.id, row);
    for (const Conversation &conversation : incoming) {
        if (const auto same = rows.constFind(conversation.id); same != rows.cend()) {
            merged[*same] = entryFor(conversation);
        } else {
            // The size before the append is the row the new entry gets. Indexing it also covers
            // duplicates within the import: a second record with the same id replaces the first
            // instead of adding a row.
            rows.insert(conversation.id, merged.size());
            merged.append(entryFor(conversation));
        }
    }
    // The index holds row numbers of the unsorted list, so sorting has to wait until the last
    // lookup is done.
    HistoryScan::sortNewestFirst(merged);
    m_model->resetTo(std::move(merged));
    if (!m_selectedID && !m_model->entries().isEmpty())
        setSelectedID(m_model->entries().first().summary.id);
    changed();
}

void ConversationStore::startLoading()
{
    // m_loadRequested stays raised for good, so the file is loaded once however often this is
    // called.
    if (!m_writer || m_loadRequested)
        return;
    m_loadRequested = true;
    m_writer->submit({HistoryWriter::Kind::load, 0, {}, {}, true});
}

void ConversationStore::replaceAll(Conversations conversations)
{
    QSet<QUuid> kept;
    HistoryEntries entries;
    entries.reserve(conversations.size());
    for (const Conversation &conversation : std::as_const(conversations)) {
        kept.insert(conversation.id);
        entries.append(entryFor(conversation));
    }
    // Gone from the history, also from what another program's file still holds.
    for (const HistoryEntry &entry : m_model->entries()) {
        // Read from the model while it still holds the old list; after resetTo() the ids that
        // disappear could no longer be found.
        if (!kept.contains(entry.summary.id))
            m_deleted.insert(entry.summary.id, m_nextGeneration);
    }
    m_decoded.removeIf([&](const Conversation &c) { return !kept.contains(c.id); });
    HistoryScan::sortNewestFirst(entries);
    m_model->resetTo(std::move(entries));
    // Checked against the new list, hence after resetTo().
    if (!m_selectedID || m_model->indexOf(*m_selectedID) < 0)
        setSelectedID(m_model->entries().isEmpty() ? std::nullopt
                                                   : std::optional(m_model->entries().first().summary.id));
    changed();
}

void ConversationStore::flush()
{
    // Submits at once instead of waiting for the timer, which may still fire later and then finds
    // the flag lowered.
    if (m_saveScheduled)
        submitSave();
    if (m_writer) {
        // Waiting alone only finishes the writer's work. The outcomes are taken here because their
        // queued call needs the event loop.
        m_writer->waitUntilIdle();
        takeOutcomes();
    }
}

void ConversationStore::changed()
{
    scheduleSave();
    emit conversationsChanged();
}

void ConversationStore::scheduleSave()
{
    // Before the file is read there is nothing to save into; the load schedules what is pending.
    if (!m_writer || !m_loaded || m_saveScheduled)
        return;
    m_saveScheduled = true;
    // Changes made within a moment of each other become one save, and a turn's request goes out
    // before the writer copies a large file; flush() and destruction submit at once.
    QTimer::singleShot(saveDelayMs, this, &ConversationStore::submitSave);
}

void ConversationStore::submitSave()
{
    // The timer of a save that flush() has already submitted ends here. If a newer change has
    // raised the flag again, this timer submits that change early and the newer timer finds
    // nothing to do.
    if (!m_saveScheduled)
        return;
    m_saveScheduled = false;
    // The ids are copied and m_deleted keeps them until applySaved() confirms the save, so a
    // failed save sends them again. The generation moves on with the submission: if this save
    // carries 5, whatever changes from now on is stamped 6.
    QSet<QUuid> deleted;
    for (auto it = m_deleted.cbegin(); it != m_deleted.cend(); ++it)
        deleted.insert(it.key());
    // The list is shared with the writer, not copied, until the next change.
    m_writer->submit({HistoryWriter::Kind::save, m_nextGeneration++, m_model->entries(), std::move(deleted)});
}

void ConversationStore::takeOutcomes()
{
    if (!m_writer)
        return;
    for (HistoryWriter::Outcome &outcome : m_writer->takeOutcomes()) {
        switch (outcome.kind) {
        case HistoryWriter::Kind::load:
            // Only the first part of the file has been read; m_loaded stays false until the whole
            // list follows.
            if (outcome.partial) {
                applyFirstScreen(std::move(*outcome.saved.entries));
                break;
            }
            // Set before applyLoad(), which emits loaded(), the signal that tells views to read
            // loadProblem again.
            m_loadProblem = outcome.loadProblem;
            m_movedAsidePath = outcome.movedAsidePath;
            if (!m_loadProblem.isEmpty())
                qCWarning(lcStores).noquote() << m_loadProblem;
            // Without entries the list loads as empty, and the store still becomes loaded, which
            // later saves depend on.
            applyLoad(outcome.saved.entries.value_or(HistoryEntries()));
            break;
        case HistoryWriter::Kind::save:
            if (outcome.saved.written)
                m_lastSaveCost = {outcome.saved.bytesCopied, outcome.saved.bytesEncoded, outcome.nanoseconds,
                                  outcome.saved.fileSize};
            setSaveProblem(outcome.saved.written ? QString() : outcome.saved.problem);
            // A failed save can bring entries too. Nothing is settled by it then, but what another
            // program wrote is still merged into the list.
            if (outcome.saved.entries)
                applySaved(outcome.generation, outcome.saved.written, *outcome.saved.entries, outcome.saved.merged);
            break;
        case HistoryWriter::Kind::refresh:
            // Generation 0 with written false settles no change and no deletion; the entries are
            // only merged into the list.
            if (outcome.saved.entries)
                applySaved(0, false, *outcome.saved.entries, true);
            break;
        }
    }
}

bool ConversationStore::hasPendingChanges() const
{
    // Deletions are asked for separately because no entry is left in the list to show them.
    return !m_deleted.isEmpty()
        || std::any_of(m_model->entries().begin(), m_model->entries().end(),
                       [](const HistoryEntry &entry) { return entry.isChanged(); });
}

void ConversationStore::applyFirstScreen(HistoryEntries entries)
{
    // Only into a list nobody has touched yet; the whole list replaces it anyway.
    if (m_loaded || m_model->rowCount() > 0 || !m_deleted.isEmpty())
        return;
    HistoryScan::sortNewestFirst(entries);
    m_model->append(entries);
    // An id selected before this point stays and is not marked as provisional.
    if (!m_selectedID) {
        // The newest of the screen may not be the newest of the file: the whole list decides.
        m_provisionalSelection = m_model->entries().first().summary.id;
        setSelectedID(m_provisionalSelection);
    }
    emit conversationsChanged();
}

void ConversationStore::applyLoad(HistoryEntries entries)
{
    // Asked before the merge changes the list. The answer also decides at the end whether the
    // merged result has to be saved.
    const bool pending = hasPendingChanges();
    // Rows without pending changes are those of the first screen. They go through showEntries()
    // too, which can keep them and add the rest below.
    if (pending || m_model->rowCount() > 0) {
        QSet<QUuid> deleted;
        for (auto it = m_deleted.cbegin(); it != m_deleted.cend(); ++it)
            deleted.insert(it.key());
        showEntries(HistoryMerge::merged(m_model->entries(), entries, deleted));
    } else {
        m_model->resetTo(std::move(entries));
    }
    // Only a selection that is still the one the first screen made gives way to the newest
    // conversation; a different one chosen meanwhile stays.
    const bool provisional = m_selectedID && m_selectedID == m_provisionalSelection;
    if ((!m_selectedID || provisional) && !m_model->entries().isEmpty())
        setSelectedID(m_model->entries().first().summary.id);
    m_provisionalSelection.reset();
    // Raised after showEntries(), which announces no change from elsewhere while it is false, and
    // before changed(), because scheduleSave() does nothing until it is true.
    m_loaded = true;
    emit loaded();
    if (pending)
        changed();
    else if (!m_model->entries().isEmpty())
        emit conversationsChanged();
}

void ConversationStore::applySaved(quint64 generation, bool written, const HistoryEntries &entries, bool merged)
{
    // Settles what the save carried. After a failed save every stamp stays, and the next save
    // carries the same changes again.
    if (written) {
        QHash<QUuid, const HistoryEntry *> byId;
        byId.reserve(entries.size());
        for (const HistoryEntry &entry : entries)
            byId.insert(entry.summary.id, &entry);
        for (int row = 0; row < m_model->rowCount(); ++row) {
            HistoryEntry &entry = m_model->entry(row);
            const HistoryEntry *stored = byId.value(entry.summary.id);
            // A different summary means the entry is no longer the one that was saved, so it keeps
            // its own bytes and stamp.
            if (!stored || !stored->stored.isValid() || stored->summary != entry.summary)
                continue;
            // An unchanged entry only needs its new place in the file just written, since its
            // bytes may have moved.
            if (!entry.isChanged()) {
                entry.stored = stored->stored;
            } else if (entry.changedAt <= generation) {
                // The save carried this change, so the entry now reads from the file and lets go
                // of its own bytes. With generation 5, a stamp of 4 or 5 is settled here, while an
                // entry stamped 6 keeps its bytes for the next save.
                entry.stored = stored->stored;
                entry.pending.clear();
                entry.changedAt = 0;
            }
        }
        // The same rule for deletions: one stamped 6 stays noted when save 5 is confirmed.
        m_deleted.removeIf([generation](const auto &deleted) { return deleted.value() <= generation; });
    }
    if (!merged)
        return;
    // Built after the settling above, so it holds just the deletions the file does not reflect
    // yet; the merge must not bring those back.
    QSet<QUuid> deleted;
    for (auto it = m_deleted.cbegin(); it != m_deleted.cend(); ++it)
        deleted.insert(it.key());
    showEntries(HistoryMerge::merged(m_model->entries(), entries, deleted));
    // Another program may have deleted the selected conversation.
    if (m_selectedID && m_model->indexOf(*m_selectedID) < 0)
        setSelectedID(m_model->entries().isEmpty() ? std::nullopt
                                                   : std::optional(m_model->entries().first().summary.id));
    emit conversationsChanged();
}

void ConversationStore::showEntries(HistoryEntries entries)
{
    // What another program changed must be decoded again when asked for.
    m_decoded.clear();
    bool selectedChanged = false;
    // Compared while the model still holds the old rows. Both the summary and the hash of the
    // stored bytes are looked at, as messages can change without the summary showing it. During a
    // load nothing is announced, since m_loaded is still false.
    if (const int before = m_selectedID ? m_model->indexOf(*m_selectedID) : -1; before >= 0) {
        const HistoryEntry &old = m_model->entries().at(before);
        const auto now = std::find_if(entries.cbegin(), entries.cend(),
                                      [&](const HistoryEntry &e) { return e.summary.id == *m_selectedID; });
        selectedChanged
            = now != entries.cend() && m_loaded && (now->summary != old.summary || now->stored.hash != old.stored.hash);
    }
    // Runs at either way out of the function, after the model has its new rows, so that a listener
    // calling selected() gets the new form.
    const auto announce = qScopeGuard([&] {
        if (selectedChanged)
            emit selectedChangedElsewhere();
    });
    const HistoryEntries &shown = m_model->entries();
    // The rows shown may be the first of the new list (the first screen of a load): then the
    // rest is inserted after them instead of resetting the view.
    bool sameRows = shown.size() <= entries.size();
    for (qsizetype i = 0; sameRows && i < shown.size(); ++i)
        sameRows = shown.at(i).summary.id == entries.at(i).summary.id;
    // A different id in any shown row, or a new list shorter than the shown one, leads to a reset.
    if (!sameRows) {
        m_model->resetTo(std::move(entries));
        return;
    }
    // Taken before the append because shown refers to the model's own list and grows with it. With
    // 40 rows shown and 1000 entries, rows 40 to 999 are appended and rows 0 to 39 are brought up
    // to date below.
    const qsizetype kept = shown.size();
    m_model->append(entries.mid(kept));
    for (int row = 0; row < kept; ++row) {
        // Only a different summary needs a row signal. An equal one may still have new stored
        // bytes, which are put in place silently.
        if (shown.at(row).summary != entries.at(row).summary)
            m_model->replace(row, entries.at(row));
        else
            m_model->entry(row) = entries.at(row);
    }
}

void ConversationStore::setSaveProblem(const QString &problem)
{
    if (problem == m_saveProblem)
        return;
    // Stored before the signal, so that a view reading saveProblem in response sees the new text.
    m_saveProblem = problem;
    emit saveProblemChanged();
}
