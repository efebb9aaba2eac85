/*
 * Turns a list of messages into one flat list of rows: a header, the body, and a footer when there
 * is text. Each message has its own block model that parses its content; blockRows() cuts those
 * blocks into the body's rows. The messages' row ranges lie end to end in m_rows, in source order,
 * and a change of a row count must be followed by renumber(), because data() finds the message of
 * a row by searching firstRow. Inserts, removals and new content are applied in place as far as
 * they can be, while moves and layout changes rebuild the list.
 */
#include "transcriptrowmodel.h"

#include "markdown/markdownblockmodel.h"
#include "markdown/markdowntext.h"
#include "messagelistmodel.h"

#include <algorithm>

using Kind = MarkdownBlock::Kind;

// Kept behind a unique_ptr so that its address holds while m_messages shifts: the lambdas made in
// makeMessage() point to it. They are disconnected when blocks, which it owns, is destroyed.
struct TranscriptRowModel::Message
{
    // Follows the message's row in `messages` as rows come and go there.
    QPersistentModelIndex source;
    std::unique_ptr<MarkdownBlockModel> blocks = std::make_unique<MarkdownBlockModel>();
    // The message's share of m_rows, header and footer included: rows firstRow to firstRow +
    // rowCount - 1. Once built, the count is at least 2, a header and a placeholder.
    int firstRow = 0;
    int rowCount = 0;
    // Lowest block row the block model changed since its last text; INT_MAX when none did.
    int dirtyFrom = INT_MAX;
};

namespace {
QList<BlockPiece> piecesOf(const MarkdownBlock &block)
{
    switch (block.kind) {
    case Kind::table:
        return {BlockPiece {0, 0}};
    case Kind::code:
        return BlockPieces::cut(block.text, BlockPieces::codeLimit);
    default:
        return BlockPieces::cut(block.text, BlockPieces::textLimit);
    }
}

// The spans of `code` that fall into the piece, moved to its start.
HighlightedCode slice(const HighlightedCode &code, const BlockPiece &piece)
{
    HighlightedCode out;
    out.code = code.code.mid(piece.start, piece.length);
    const qsizetype end = piece.start + piece.length;
    for (const HighlightSpan &span : code.spans) {
        // Each span is clipped to the piece: for a piece at 100 of length 50, a span at 90 of
        // length 30 becomes one at 0 of length 20. Spans that only touch the piece come out with
        // no length and are left out.
        const qsizetype from = std::max(span.start, piece.start);
        const qsizetype to = std::min(span.start + span.length, end);
        if (to > from)
            out.spans.append({from - piece.start, to - from, span.color});
    }
    // The result begins with a span over the whole piece, so text between coloured spans has a
    // colour too. A leading span over the full code already gives one after clipping, and then
    // none is added.
    if (out.spans.isEmpty() || out.spans.first().start != 0 || out.spans.first().length != out.code.size())
        out.spans.prepend({0, out.code.size(), CodeColor::base});
    return out;
}
} // namespace

TranscriptRowModel::TranscriptRowModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

TranscriptRowModel::~TranscriptRowModel() = default;

void TranscriptRowModel::setMessages(MessageListModel *messages)
{
    if (m_source == messages)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = messages;
    if (m_source) {
        connect(m_source, &QAbstractItemModel::modelReset, this, &TranscriptRowModel::reload);
        connect(m_source, &QAbstractItemModel::layoutChanged, this, &TranscriptRowModel::reload);
        connect(m_source, &QAbstractItemModel::rowsMoved, this, &TranscriptRowModel::reload);
        connect(m_source, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) { insertMessages(first, last); });
        // Before the source forgets them, so views can still read the rows they lose.
        connect(m_source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &, int first, int last) { removeMessages(first, last); });
        connect(m_source, &QAbstractItemModel::dataChanged, this, &TranscriptRowModel::messagesChangedData);
    }
    reload();
    emit messagesChanged();
}

void TranscriptRowModel::reload()
{
    beginResetModel();
    m_messages.clear();
    m_rows.clear();
    const int count = m_source ? m_source->rowCount() : 0;
    for (int i = 0; i < count; ++i) {
        auto message = makeMessage(i);
        message->firstRow = int(m_rows.size());
        const QList<Row> rows = rowsOf(*message);
        message->rowCount = int(rows.size());
        m_rows.append(rows);
        m_messages.push_back(std::move(message));
    }
    endResetModel();
}

std::unique_ptr<TranscriptRowModel::Message> TranscriptRowModel::makeMessage(int index)
{
    auto message = std::make_unique<Message>();
    message->source = QPersistentModelIndex(m_source->index(index));
    Message *raw = message.get();
    MarkdownBlockModel *blocks = message->blocks.get();
    const auto dirty = [raw](int row) { raw->dirtyFrom = std::min(raw->dirtyFrom, row); };
    connect(blocks, &QAbstractItemModel::dataChanged, this,
            [dirty](const QModelIndex &topLeft, const QModelIndex &) { dirty(topLeft.row()); });
    connect(blocks, &QAbstractItemModel::rowsInserted, this,
            [dirty](const QModelIndex &, int first, int) { dirty(first); });
    connect(blocks, &QAbstractItemModel::rowsRemoved, this,
            [dirty](const QModelIndex &, int first, int) { dirty(first); });
    connect(blocks, &QAbstractItemModel::modelReset, this, [dirty] { dirty(0); });
    blocks->setText(m_source->messages().at(index).content);
    // The first text has marked blocks as changed too; the caller builds these rows from scratch,
    // so the mark is cleared.
    message->dirtyFrom = INT_MAX;
    return message;
}

QList<TranscriptRowModel::Row> TranscriptRowModel::blockRows(const MarkdownBlockModel &blocks, int fromBlock)
{
    QList<Row> rows;
    for (int b = fromBlock; b < blocks.count(); ++b) {
        const MarkdownBlock &block = blocks.block(b);
        const QList<BlockPiece> pieces = piecesOf(block);
        // A block cut into three gives three rows with the same block number; the first has
        // blockStart, the last blockEnd, and a block in one piece has both. The box flags are left
        // to the callers, who know what stands around these rows.
        for (qsizetype p = 0; p < pieces.size(); ++p) {
            Row row;
            row.kind = RowKind::block;
            row.block = b;
            row.blockKind = block.kind;
            if (block.kind != Kind::table)
                row.text = block.text.mid(pieces[p].start, pieces[p].length);
            row.number = block.number;
            row.language = block.language;
            row.piece = pieces[p];
            row.wholeBlock = pieces.size() == 1;
            row.blockStart = p == 0;
            row.blockEnd = p == pieces.size() - 1;
            rows.append(row);
        }
    }
    return rows;
}

QList<TranscriptRowModel::Row> TranscriptRowModel::rowsOf(const Message &message)
{
    QList<Row> rows;
    rows.append(Row {});
    const MarkdownBlockModel &blocks = *message.blocks;
    Row placeholder;
    placeholder.kind = RowKind::placeholder;
    placeholder.boxStart = placeholder.boxEnd = true;
    // No text gives a header and a placeholder without a footer; updateContent() adds the footer
    // when the first text comes.
    if (blocks.text().isEmpty()) {
        rows.append(placeholder);
        return rows;
    }
    // Text of only blank lines has no blocks; its box is still drawn, empty.
    Row empty = placeholder;
    empty.kind = RowKind::empty;
    // first() and last() below need a row, hence the empty one when there are no blocks; a body of
    // one row gets both box flags.
    QList<Row> body = blocks.count() > 0 ? blockRows(blocks, 0) : QList<Row> {empty};
    body.first().boxStart = true;
    body.last().boxEnd = true;
    rows.append(body);
    Row footer;
    footer.kind = RowKind::footer;
    rows.append(footer);
    return rows;
}

void TranscriptRowModel::insertMessages(int first, int last)
{
    const int at = first < int(m_messages.size()) ? m_messages[first]->firstRow : int(m_rows.size());
    std::vector<std::unique_ptr<Message>> added;
    QList<Row> rows;
    for (int i = first; i <= last; ++i) {
        auto message = makeMessage(i);
        message->firstRow = at + int(rows.size());
        const QList<Row> own = rowsOf(*message);
        message->rowCount = int(own.size());
        rows.append(own);
        added.push_back(std::move(message));
    }
    beginInsertRows({}, at, at + int(rows.size()) - 1);
    for (qsizetype i = 0; i < rows.size(); ++i)
        m_rows.insert(at + i, rows[i]);
    m_messages.insert(m_messages.begin() + first, std::make_move_iterator(added.begin()),
                      std::make_move_iterator(added.end()));
    // The new messages already have their firstRow; those after them move down. This comes before
    // endInsertRows(), as views then call data(), which needs right row numbers.
    renumber(last + 1);
    endInsertRows();
    // The former first message now has a message above it.
    if (first == 0 && int(m_messages.size()) > last + 1) {
        const QModelIndex header = index(m_messages[last + 1]->firstRow);
        emit dataChanged(header, header, {FirstMessageRole});
    }
}

void TranscriptRowModel::removeMessages(int first, int last)
{
    if (first > last || last >= int(m_messages.size()))
        return reload();
    const int from = m_messages[first]->firstRow;
    const int to = m_messages[last]->firstRow + m_messages[last]->rowCount - 1;
    beginRemoveRows({}, from, to);
    m_rows.remove(from, to - from + 1);
    m_messages.erase(m_messages.begin() + first, m_messages.begin() + last + 1);
    renumber(first);
    endRemoveRows();
    if (first == 0 && !m_messages.empty()) {
        const QModelIndex header = index(0);
        emit dataChanged(header, header, {FirstMessageRole});
    }
}

void TranscriptRowModel::messagesChangedData(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                             const QList<int> &roles)
{
    for (int i = topLeft.row(); i <= bottomRight.row() && i < int(m_messages.size()); ++i) {
        if (roles.isEmpty() || roles.contains(MessageListModel::ContentRole))
            updateContent(i);
        // The message's own roles show in its header and footer.
        const Message &message = *m_messages[i];
        // Looked up after updateContent(), which may have added or dropped rows, so the last row
        // is where the footer is now.
        const QModelIndex header = index(message.firstRow);
        emit dataChanged(header, header, roles);
        if (m_rows[message.firstRow + message.rowCount - 1].kind == RowKind::footer) {
            const QModelIndex footer = index(message.firstRow + message.rowCount - 1);
            emit dataChanged(footer, footer, roles);
        }
    }
}

// Only the rows of blocks from the first one the block model changed are rebuilt (a growing
// reply: its last block), and of those, rows before the first whose kind changed are updated in
// place (only those that changed); from there on the old rows are removed and the new ones
// inserted. The header keeps its row and the footer is only added or dropped, so neither
// delegate is made again while a reply grows.
void TranscriptRowModel::updateContent(int index)
{
    Message &message = *m_messages[index];
    // Cleared first so that the slots note only what this text changes. When setText() reports
    // nothing it stays INT_MAX, no body row is taken back below and the tail is empty.
    message.dirtyFrom = INT_MAX;
    message.blocks->setText(message.source.data(MessageListModel::ContentRole).toString());
    const int dirtyFrom = message.dirtyFrom;
    message.dirtyFrom = INT_MAX;

    const int first = message.firstRow;
    // Counted from the message's header, so 0 is the header and 1 the first body row. The
    // reference must not be used after rows are inserted or removed.
    const auto rowAt = [&](int i) -> Row & { return m_rows[first + i]; };
    const bool hadFooter = rowAt(message.rowCount - 1).kind == RowKind::footer;
    const int oldBodyEnd = message.rowCount - (hadFooter ? 1 : 0);
    const MarkdownBlockModel &blocks = *message.blocks;
    const bool hasBlocks = !blocks.text().isEmpty() && blocks.count() > 0;
    const bool hadBlocks = rowAt(1).kind == RowKind::block;

    // Body rows from `from` on are replaced by `tail`.
    int from = 1;
    QList<Row> tail;
    bool hasFooter = false;
    if (hadBlocks && hasBlocks) {
        // Goes back over the rows of changed blocks. With body rows of blocks 0, 1, 1, 2 and
        // dirtyFrom 1, oldBodyEnd is 5 and from stops at 2, so block 1 is redone with all its
        // pieces.
        from = oldBodyEnd;
        while (from > 1 && rowAt(from - 1).block >= dirtyFrom)
            --from;
        // dirtyFrom may name a block that is gone: when the last of three blocks goes, it is 2 and
        // so is the count, the tail is empty, and the last row kept must close the box.
        tail = blockRows(blocks, from > 1 ? std::min(dirtyFrom, blocks.count()) : 0);
        if (from == 1)
            tail.first().boxStart = true;
        if (!tail.isEmpty())
            tail.last().boxEnd = true;
        hasFooter = true;
    } else {
        // To or from a body without blocks nothing can be matched by block, so the body is made
        // whole. Header and footer are cut off here, since the header stays and the footer is
        // handled at the end.
        const QList<Row> fresh = rowsOf(message);
        hasFooter = fresh.last().kind == RowKind::footer;
        tail = fresh.mid(1, fresh.size() - 1 - (hasFooter ? 1 : 0));
    }
    // The last row kept before the tail closes the box when nothing follows it.
    if (from > 1 && rowAt(from - 1).boxEnd != tail.isEmpty()) {
        rowAt(from - 1).boxEnd = tail.isEmpty();
        const QModelIndex changed = this->index(first + from - 1);
        emit dataChanged(changed, changed, {BoxEndRole});
    }

    const int oldTail = oldBodyEnd - from;
    const int newTail = int(tail.size());
    const int common = std::min(oldTail, newTail);
    int kept = 0;
    // An old tail of paragraph, paragraph and a new one of paragraph, code, paragraph share one
    // row: that is updated in place, one row is removed and two are inserted.
    while (kept < common && rowAt(from + kept).sameKind(tail[kept]))
        ++kept;
    for (int i = 0; i < kept; ++i) {
        Row &row = rowAt(from + i);
        const Row &now = tail[i];
        if (row.sameLayout(now) && (row.block < dirtyFrom || row.sameContent(now)))
            continue;
        // Taking the new row over also drops the rich text and highlighting cached for the old
        // one.
        row = now;
        const QModelIndex changed = this->index(first + from + i);
        emit dataChanged(changed, changed);
    }
    if (oldTail > kept) {
        beginRemoveRows({}, first + from + kept, first + from + oldTail - 1);
        m_rows.remove(first + from + kept, oldTail - kept);
        // Counts and first rows are put right before endRemoveRows(), because views may read rows
        // as soon as it signals; the steps below keep the same order.
        message.rowCount -= oldTail - kept;
        renumber(index + 1);
        endRemoveRows();
    }
    if (newTail > kept) {
        beginInsertRows({}, first + from + kept, first + from + newTail - 1);
        for (int i = kept; i < newTail; ++i)
            m_rows.insert(first + from + i, tail[i]);
        message.rowCount += newTail - kept;
        renumber(index + 1);
        endInsertRows();
    }
    // The body now ends here in either case: it is where an existing footer stands and where a new
    // one belongs.
    const int footerRow = first + from + newTail;
    if (hasFooter && !hadFooter) {
        Row footer;
        footer.kind = RowKind::footer;
        beginInsertRows({}, footerRow, footerRow);
        m_rows.insert(footerRow, footer);
        ++message.rowCount;
        renumber(index + 1);
        endInsertRows();
    } else if (!hasFooter && hadFooter) {
        beginRemoveRows({}, footerRow, footerRow);
        m_rows.remove(footerRow);
        --message.rowCount;
        renumber(index + 1);
        endRemoveRows();
    }
}

// Needs the right rowCount from the message before fromMessage onwards, and the right firstRow in
// that one. Counts of 4, 2 and 5 give first rows 0, 4 and 6. Passing the number of messages does
// nothing.
void TranscriptRowModel::renumber(int fromMessage)
{
    int row = fromMessage > 0 ? m_messages[fromMessage - 1]->firstRow + m_messages[fromMessage - 1]->rowCount : 0;
    for (std::size_t i = std::size_t(fromMessage); i < m_messages.size(); ++i) {
        m_messages[i]->firstRow = row;
        row += m_messages[i]->rowCount;
    }
}

int TranscriptRowModel::firstRowOf(int message) const
{
    return message >= 0 && message < int(m_messages.size()) ? m_messages[message]->firstRow : -1;
}

int TranscriptRowModel::messageOfRow(int row) const
{
    // Finds the first message that starts after the row; the one before it holds the row. With
    // first rows 0, 4 and 6, row 5 gives message 1. Without messages the result is -1, which
    // data() cannot meet, as it has checked the index.
    const auto after = std::upper_bound(m_messages.begin(), m_messages.end(), row,
                                        [](int r, const std::unique_ptr<Message> &m) { return r < m->firstRow; });
    return int(after - m_messages.begin()) - 1;
}

int TranscriptRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QString TranscriptRowModel::kindOf(const Row &row)
{
    switch (row.kind) {
    case RowKind::header:
        return QStringLiteral("header");
    case RowKind::placeholder:
        return QStringLiteral("placeholder");
    case RowKind::empty:
        return QStringLiteral("empty");
    case RowKind::footer:
        return QStringLiteral("footer");
    case RowKind::block:
        break;
    }
    return MarkdownBlock::kindName(row.blockKind);
}

QVariant TranscriptRowModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_source)
        return {};
    const int messageIndex = messageOfRow(index.row());
    const Message &message = *m_messages[std::size_t(messageIndex)];
    const Row &row = m_rows[index.row()];
    switch (role) {
    case KindRole:
        return kindOf(row);
    case FirstMessageRole:
        return messageIndex == 0;
    case BoxStartRole:
        return row.boxStart;
    case BoxEndRole:
        return row.boxEnd;
    case BlockStartRole:
        return row.blockStart;
    case BlockEndRole:
        return row.blockEnd;
    case RichTextRole:
    case LevelRole:
    case NumberLabelRole:
    case LanguageLabelRole:
    case HeadersRole:
    case ColumnCountRole:
    case CellsRole:
    case CodeRole:
    case HighlightedRole:
        return row.kind == RowKind::block ? blockData(row, message, role) : QVariant();
    default:
        // Other roles go to the source under the same number, so this model's roles must not share
        // numbers with MessageListModel's.
        return message.source.data(role);
    }
}

QVariant TranscriptRowModel::blockData(const Row &row, const Message &message, int role) const
{
    const QModelIndex block = message.blocks->index(row.block);
    const MarkdownBlock &source = message.blocks->block(row.block);
    switch (role) {
    case RichTextRole:
        if (source.kind == Kind::code || source.kind == Kind::table)
            return QString();
        if (row.wholeBlock)
            return block.data(MarkdownBlockModel::RichTextRole);
        // The block's own rich text covers all of it, so a cut piece is rendered from its part of
        // the source text, once, and kept in the row.
        if (!row.richText)
            row.richText = MarkdownText::inlineText(source.text.mid(row.piece.start, row.piece.length));
        return *row.richText;
    case HighlightedRole:
        if (source.kind != Kind::code)
            return {};
        if (row.wholeBlock)
            return block.data(MarkdownBlockModel::HighlightedRole);
        // Colours are worked out on the whole code and then sliced, so a string or comment that
        // runs across a cut keeps its colour in the next piece.
        if (!row.highlighted)
            row.highlighted
                = slice(block.data(MarkdownBlockModel::HighlightedRole).value<HighlightedCode>(), row.piece);
        return QVariant::fromValue(*row.highlighted);
    case LevelRole:
        return block.data(MarkdownBlockModel::LevelRole);
    case NumberLabelRole:
        return block.data(MarkdownBlockModel::NumberLabelRole);
    case LanguageLabelRole:
        return block.data(MarkdownBlockModel::LanguageLabelRole);
    case HeadersRole:
        return block.data(MarkdownBlockModel::HeadersRole);
    case ColumnCountRole:
        return block.data(MarkdownBlockModel::ColumnCountRole);
    case CellsRole:
        return block.data(MarkdownBlockModel::CellsRole);
    // Asked of the block, not of the piece, so rows cut from one block answer alike.
    case CodeRole:
        return block.data(MarkdownBlockModel::CodeRole);
    }
    return {};
}

QHash<int, QByteArray> TranscriptRowModel::roleNames() const
{
    // Without a source an empty message model lends the names, so the set of roles does not depend
    // on whether setMessages() came first.
    QHash<int, QByteArray> names = m_source ? m_source->roleNames() : MessageListModel().roleNames();
    names.insert({
        {KindRole, "kind"},
        {FirstMessageRole, "firstMessage"},
        {BoxStartRole, "boxStart"},
        {BoxEndRole, "boxEnd"},
        {BlockStartRole, "blockStart"},
        {BlockEndRole, "blockEnd"},
        {RichTextRole, "richText"},
        {LevelRole, "level"},
        {NumberLabelRole, "numberLabel"},
        {LanguageLabelRole, "languageLabel"},
        {HeadersRole, "headers"},
        {ColumnCountRole, "columnCount"},
        {CellsRole, "cells"},
        {CodeRole, "code"},
        {HighlightedRole, "highlighted"},
    });
    return names;
}
