#pragma once

#include "markdown/blockpieces.h"
#include "markdown/highlightspan.h"
#include "markdown/markdownblock.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QUuid>
#include <memory>
#include <optional>

class MarkdownBlockModel;
class MessageListModel;

// The transcript as one list of rows: for each message of `messages`, a header row, then either
// a placeholder row (no content yet) or one row per piece of each Markdown block (an empty row
// for text without blocks, only blank lines) followed by a footer row. A view draws only the rows near its viewport, so
// a long conversation or a long reply costs what is on screen. Each message's text goes through its own
// MarkdownBlockModel, so a streamed delta re-parses and signals only the last block's rows: unchanged rows keep their
// delegates, a row whose kind changes (a paragraph that turns out to be a table) is removed and
// inserted, so a DelegateChooser picks the delegate of its new kind. Blocks longer than a piece
// (BlockPieces) are several rows, one per piece. Main thread only.
//
// Every role of `messages` is passed on for every row of that message (messageId, role,
// roleLabel, content, usageLabel and whatever a message gains), and its changes reach the
// message's header and footer rows; its own roles, by name:
//   kind: "header", "placeholder", "empty", "footer", or the block's kind ("heading", "paragraph",
//         "bullet", "ordered", "quote", "code", "table")
//   firstMessage: the row belongs to the first message (no gap above its header)
//   boxStart, boxEnd: first and last row of the message's tinted box (placeholder or blocks)
//   blockStart, blockEnd: first and last piece of its block
//   richText: the piece's text with inline Markdown as rich text (not code or table)
//   level, numberLabel, languageLabel, headers, columnCount, cells: the block's, as
//         MarkdownBlockModel gives them
//   code: the whole code block's code, for its copy button
//   highlighted: the piece's code with colour roles (a HighlightedCode)
class TranscriptRowModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(MessageListModel *messages READ messages WRITE setMessages NOTIFY messagesChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 200,
        FirstMessageRole,
        BoxStartRole,
        BoxEndRole,
        BlockStartRole,
        BlockEndRole,
        RichTextRole,
        LevelRole,
        NumberLabelRole,
        LanguageLabelRole,
        HeadersRole,
        ColumnCountRole,
        CellsRole,
        CodeRole,
        HighlightedRole,
    };
    Q_ENUM(Role)

    explicit TranscriptRowModel(QObject *parent = nullptr);
    ~TranscriptRowModel() override;

    MessageListModel *messages() const { return m_source; }
    void setMessages(MessageListModel *messages);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // First row of the message in that row of `messages`, or -1.
    Q_INVOKABLE int firstRowOf(int message) const;

signals:
    void messagesChanged();

private:
    enum class RowKind { header, placeholder, empty, block, footer };
    struct Row
    {
        RowKind kind = RowKind::header;
        int block = -1;
        MarkdownBlock::Kind blockKind = MarkdownBlock::Kind::paragraph;
        BlockPiece piece;
        // What the piece shows, to tell an unchanged piece of a changed block (tables: nothing,
        // they are compared whole).
        QString text;
        qint64 number = 0;
        std::optional<QString> language;
        bool wholeBlock = true;
        bool blockStart = true;
        bool blockEnd = true;
        bool boxStart = false;
        bool boxEnd = false;
        // Cached on first use for pieces of a longer block; a whole block's live in its model.
        mutable std::optional<QString> richText;
        mutable std::optional<HighlightedCode> highlighted;

        bool sameKind(const Row &other) const
        {
            return kind == other.kind && (kind != RowKind::block || blockKind == other.blockKind);
        }
        bool sameLayout(const Row &other) const
        {
            return kind == other.kind && blockKind == other.blockKind && block == other.block && piece == other.piece
                && wholeBlock == other.wholeBlock && blockStart == other.blockStart && blockEnd == other.blockEnd
                && boxStart == other.boxStart && boxEnd == other.boxEnd;
        }
        bool sameContent(const Row &other) const
        {
            return blockKind != MarkdownBlock::Kind::table && text == other.text && number == other.number
                && language == other.language;
        }
    };
    struct Message;

    void reload();
    void insertMessages(int first, int last);
    void removeMessages(int first, int last);
    void messagesChangedData(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);
    std::unique_ptr<Message> makeMessage(int index);
    static QList<Row> blockRows(const MarkdownBlockModel &blocks, int fromBlock);
    static QList<Row> rowsOf(const Message &message);
    void updateContent(int index);
    void renumber(int fromMessage);
    static QString kindOf(const Row &row);
    QVariant blockData(const Row &row, const Message &message, int role) const;
    int messageOfRow(int row) const;

    QPointer<MessageListModel> m_source;
    std::vector<std::unique_ptr<Message>> m_messages;
    QList<Row> m_rows;
};
