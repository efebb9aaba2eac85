#pragma once

#include "codehighlightstream.h"
#include "highlightspan.h"
#include "markdownblock.h"
#include "markdownstreamparser.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

// The blocks of one message's Markdown text for a view, one row per block, drawn by a
// DelegateChooser keyed on the "kind" role. Setting a new text updates the rows by position: a
// block that did not change keeps its row, untouched and unsignalled (so a code block keeps its
// copied state while a reply grows); only changed rows get dataChanged, and rows past the old end
// are inserted or removed. While a text grows, only its last open block is parsed again.
// Rich texts are made when a view first asks for them. Main thread only.
//
// Roles (name: what it holds):
//   kind: "heading", "paragraph", "bullet", "ordered", "quote", "code" or "table"
//   richText: the block's text with inline Markdown, rich text for Text.RichText (not code/table)
//   level: heading level 1 to 6, 0 for other kinds
//   headingSize: heading font size in points (22, 19, 17, 15 for level 4 and beyond), 0 otherwise
//   numberLabel: an ordered item's label, its number and a full stop ("10.")
//   code: a code block's code exactly, for the copy button
//   language: a code block's language as written after the fence, "" when there is none
//   languageLabel: the code block's header label: its language, or "code" when there is none
//   highlightedCode: the code coloured for the model's dark setting, rich text (no wrapping)
//   copied: whether the code block's copy button shows its confirmation (writable through markCopied)
//   headers: a table's header cells as rich text
//   columnCount: the number of header cells; every table row shows exactly this many cells
//   rows: a table's body rows, each a list of exactly columnCount rich-text cells (short rows end
//         with empty cells, cells past the header count are dropped)
//   cells: the same body cells in one list, row by row, for a grid of columnCount columns
class MarkdownBlockModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        RichTextRole,
        LevelRole,
        HeadingSizeRole,
        NumberLabelRole,
        CodeRole,
        LanguageRole,
        LanguageLabelRole,
        HighlightedCodeRole,
        CopiedRole,
        HeadersRole,
        ColumnCountRole,
        RowsRole,
        CellsRole,
    };

    // Runs fn once after ms milliseconds; a QTimer single shot unless a test replaces it.
    using Scheduler = std::function<void(int ms, std::function<void()> fn)>;
    static constexpr int copiedResetMs = 1200;

    explicit MarkdownBlockModel(QObject* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    bool dark() const;
    void setDark(bool dark);
    int count() const;
    void setScheduler(Scheduler scheduler);

    // After the view put a code block's code on the clipboard: shows the confirmation for
    // 1.2 seconds. A second press within that time does not postpone the first press's reset.
    Q_INVOKABLE void markCopied(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void textChanged();
    void darkChanged();
    void countChanged();

private:
    struct Row {
        MarkdownBlock block;
        bool copied = false;
        bool growing = false; // changed while the text grows: highlighted incrementally, not memoised
        mutable std::optional<QString> richText;
        mutable std::optional<HighlightedCode> highlighted;
        mutable std::optional<QString> highlightedRichText;
        mutable std::optional<QStringList> headers;
        mutable std::optional<QList<QStringList>> bodyRows;
    };

    void applyBlocks(const QList<MarkdownBlock>& blocks, qsizetype kept, bool growing);
    void setCopied(int row, bool copied);
    QString highlightedRichText(const Row& row) const;
    const QList<QStringList>& bodyRows(const Row& row) const;

    QString m_text;
    bool m_hasText = false;
    bool m_dark = false;
    MarkdownStreamParser m_parser;
    mutable CodeHighlightStream m_codeStream; // the code block that grows with the reply
    QList<Row> m_rows;
    Scheduler m_scheduler;
};
