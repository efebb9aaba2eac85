#pragma once

#include "codehighlightstream.h"
#include "highlightspan.h"
#include "markdownblock.h"
#include "markdownstreamparser.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <optional>

// The blocks of one message's Markdown text for a view, one row per block, drawn by a
// DelegateChooser keyed on the "kind" role. Setting a new text updates the rows by position: a
// block that did not change keeps its row, untouched and unsignalled (so its delegate keeps its
// state while a reply grows); only changed rows get dataChanged, and rows past the old end are
// inserted or removed. While a text grows, only its last open block is parsed again.
// Rich texts and highlighting are made when a view first asks for them. Nothing here depends on
// the appearance: sizes, light and dark colours and copy feedback are the views'. Main thread only.
//
// Roles (name: what it holds):
//   kind: "heading", "paragraph", "bullet", "ordered", "quote", "code" or "table"
//   richText: the block's text with inline Markdown, rich text for Text.RichText (not code/table)
//   level: heading level 1 to 6, 0 for other kinds
//   numberLabel: an ordered item's label, its number and a full stop ("10.")
//   code: a code block's code exactly, for the copy button
//   language: a code block's language as written after the fence, "" when there is none
//   languageLabel: the code block's header label: its language, or "code" when there is none
//   highlighted: a code block's HighlightedCode: the code with colour roles, not colours, for the
//                view to colour for its appearance (CodeRichText); invalid for other kinds
//   headers: a table's header cells as rich text
//   columnCount: the number of header cells; every table row shows exactly this many cells
//   rows: a table's body rows, each a list of exactly columnCount rich-text cells (short rows end
//         with empty cells, cells past the header count are dropped)
//   cells: the same body cells in one list, row by row, for a grid of columnCount columns
class MarkdownBlockModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        RichTextRole,
        LevelRole,
        NumberLabelRole,
        CodeRole,
        LanguageRole,
        LanguageLabelRole,
        HighlightedRole,
        HeadersRole,
        ColumnCountRole,
        RowsRole,
        CellsRole,
    };

    explicit MarkdownBlockModel(QObject *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    int count() const;
    // The block in that row; the row must exist.
    const MarkdownBlock &block(int row) const { return m_rows.at(row).block; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void textChanged();
    void countChanged();

private:
    struct Row
    {
        MarkdownBlock block;
        bool growing = false; // changed while the text grows: highlighted incrementally, not memoised
        mutable std::optional<QString> richText;
        mutable std::optional<HighlightedCode> highlighted;
        mutable std::optional<QStringList> headers;
        mutable std::optional<QList<QStringList>> bodyRows;
    };

    void applyBlocks(const QList<MarkdownBlock> &blocks, qsizetype kept, bool growing);
    const HighlightedCode &highlighted(const Row &row) const;
    const QList<QStringList> &bodyRows(const Row &row) const;

    QString m_text;
    bool m_hasText = false;
    MarkdownStreamParser m_parser;
    mutable CodeHighlightStream m_codeStream; // the code block that grows with the reply
    QList<Row> m_rows;
};
