/*
 * Turns successive versions of a message's text into list rows. The first text comes from the
 * shared parse memo, later ones go through the stream parser, and applyBlocks reconciles the
 * resulting blocks with the rows by position. Rich text, highlighting and table cells are worked
 * out in data() on first request and stored in the row, so they last until that row's block
 * changes.
 */
#include "markdownblockmodel.h"

#include "markdowntext.h"
#include "syntaxhighlighter.h"

using Kind = MarkdownBlock::Kind;

namespace {
QStringList richTexts(const QStringList &cells)
{
    QStringList out;
    out.reserve(cells.size());
    for (const QString &cell : cells)
        out.append(MarkdownText::inlineText(cell));
    return out;
}

bool hasInlineText(Kind kind)
{
    return kind != Kind::code && kind != Kind::table;
}
} // namespace

MarkdownBlockModel::MarkdownBlockModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

QString MarkdownBlockModel::text() const
{
    return m_text;
}

void MarkdownBlockModel::setText(const QString &text)
{
    // The flag tells "never set" from "set to empty": a first empty text still runs through and
    // emits textChanged.
    if (m_hasText && text == m_text)
        return;
    if (!m_hasText) {
        // A message shown afresh: the memo serves texts already parsed elsewhere.
        m_parser.clear();
        applyBlocks(MarkdownText::cachedParse(text), 0, false);
    } else {
        // At the second text the parser has no earlier version to resume from, so it reads the
        // whole text and carries nothing over; the comparison in applyBlocks still spares equal
        // rows.
        qsizetype kept = 0;
        const QList<MarkdownBlock> &blocks = m_parser.update(text, &kept);
        applyBlocks(blocks, kept, true);
    }
    // Row signals have already gone out by now, so a slot running on them still reads the previous
    // text(); textChanged comes when rows and text agree.
    m_text = text;
    m_hasText = true;
    emit textChanged();
}

int MarkdownBlockModel::count() const
{
    return int(m_rows.size());
}

// Rows before `kept` hold the very blocks the parser carried over: they are not even compared.
void MarkdownBlockModel::applyBlocks(const QList<MarkdownBlock> &blocks, qsizetype kept, bool growing)
{
    const qsizetype common = std::min(m_rows.size(), blocks.size());
    // With 5 rows, 6 blocks and 4 kept, only row 4 is compared here and row 5 is inserted below.
    for (qsizetype i = std::min(kept, common); i < common; ++i) {
        Row &row = m_rows[i];
        if (row.block == blocks[i])
            continue;
        // A fresh Row drops the rich text, highlighting and cells computed for the old block;
        // assigning the block alone would leave them stale. Unchanged rows keep their growing flag
        // too.
        Row replacement;
        replacement.block = blocks[i];
        replacement.growing = growing;
        row = replacement;
        emit dataChanged(index(int(i)), index(int(i)));
    }
    if (blocks.size() > m_rows.size()) {
        // Qt wants the last row inclusive, and the announcement before m_rows changes: going from
        // 5 rows to 7 announces 5 to 6.
        beginInsertRows(QModelIndex(), int(m_rows.size()), int(blocks.size() - 1));
        for (qsizetype i = m_rows.size(); i < blocks.size(); ++i) {
            Row row;
            row.block = blocks[i];
            row.growing = growing;
            m_rows.append(row);
        }
        endInsertRows();
        emit countChanged();
    } else if (blocks.size() < m_rows.size()) {
        beginRemoveRows(QModelIndex(), int(blocks.size()), int(m_rows.size() - 1));
        m_rows.resize(blocks.size());
        endRemoveRows();
        emit countChanged();
    }
}

int MarkdownBlockModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent yields 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MarkdownBlockModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes that are invalid, out of range, nested or from another model, which keeps
    // the row lookup below within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[index.row()];
    const MarkdownBlock &block = row.block;
    switch (role) {
    case KindRole:
        return MarkdownBlock::kindName(block.kind);
    case RichTextRole:
        if (!hasInlineText(block.kind))
            return QString();
        if (!row.richText)
            row.richText = MarkdownText::inlineText(block.text);
        return *row.richText;
    case LevelRole:
        return block.kind == Kind::heading ? int(block.number) : 0;
    case NumberLabelRole:
        return block.kind == Kind::ordered ? QString::number(block.number) + u'.' : QString();
    case CodeRole:
        return block.kind == Kind::code ? block.text : QString();
    case LanguageRole:
        return block.language.value_or(QString());
    case LanguageLabelRole:
        return block.kind == Kind::code ? block.language.value_or(QStringLiteral("code")) : QString();
    case HighlightedRole:
        return block.kind == Kind::code ? QVariant::fromValue(highlighted(row)) : QVariant();
    case HeadersRole:
        if (!row.headers)
            row.headers = richTexts(block.headers);
        return *row.headers;
    case ColumnCountRole:
        return int(block.headers.size());
    case RowsRole: {
        QVariantList rows;
        // Each row goes in as one nested list, whereas CellsRole below joins the cells, putting
        // row r, column c at r * columnCount + c.
        for (const QStringList &cells : bodyRows(row))
            rows.append(cells);
        return rows;
    }
    case CellsRole: {
        QStringList cells;
        for (const QStringList &rowCells : bodyRows(row))
            cells += rowCells;
        return cells;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> MarkdownBlockModel::roleNames() const
{
    return {
        {KindRole, "kind"},
        {RichTextRole, "richText"},
        {LevelRole, "level"},
        {NumberLabelRole, "numberLabel"},
        {CodeRole, "code"},
        {LanguageRole, "language"},
        {LanguageLabelRole, "languageLabel"},
        {HighlightedRole, "highlighted"},
        {HeadersRole, "headers"},
        {ColumnCountRole, "columnCount"},
        {RowsRole, "rows"},
        {CellsRole, "cells"},
    };
}

const HighlightedCode &MarkdownBlockModel::highlighted(const Row &row) const
{
    // The result stays in the row, so the stream is consulted at most once for each version of a
    // block. The returned reference is valid only until the row is replaced or moved.
    if (!row.highlighted) {
        // A growing block would only churn the memo with texts never asked for again; its
        // stream re-scans just what the appended code can change.
        row.highlighted = row.growing ? m_codeStream.update(row.block.text, row.block.language)
                                      : SyntaxHighlighter::highlighted(row.block.text, row.block.language);
    }
    return *row.highlighted;
}

// Exactly as many cells per row as there are headers.
const QList<QStringList> &MarkdownBlockModel::bodyRows(const Row &row) const
{
    if (!row.bodyRows) {
        QList<QStringList> rows;
        const qsizetype columns = row.block.headers.size();
        for (QStringList cells : row.block.rows) {
            // Works on a copy, leaving the block as parsed. With 3 headers, a row of 2 cells gains
            // an empty one and a row of 5 loses its last two.
            cells.resize(columns);
            rows.append(richTexts(cells));
        }
        row.bodyRows = rows;
    }
    return *row.bodyRows;
}
