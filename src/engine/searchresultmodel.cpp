/*
 * Serves the result of a search to a list view. resetTo() stores the hits, and data() works out
 * each role's text from them on request, so no formatted text is kept between calls. The plain and
 * the marked-up snippet come from the same hit; markup() escapes the text and adds the bold tags
 * around the matches.
 */
#include "searchresultmodel.h"

#include "model/conversationlistmodel.h"
#include "model/jsonread.h"
#include "text/displaytext.h"
#include "text/richtextescape.h"

SearchResultModel::SearchResultModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

int SearchResultModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_hits.size());
}

QVariant SearchResultModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SearchHit &hit = m_hits.at(index.row());
    switch (role) {
    case IdRole:
        return JsonRead::uuidString(hit.id);
    case Qt::DisplayRole:
    case TitleRole:
        return DisplayText::printable(hit.title);
    case UpdatedTextRole:
        return ConversationListModel::updatedText(hit.updatedAt.toDateTime());
    case SnippetRole:
        return hit.snippet;
    case SnippetMarkupRole:
        return markup(hit);
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchResultModel::roleNames() const
{
    return {{IdRole, "conversationID"},
            {TitleRole, "title"},
            {UpdatedTextRole, "updatedText"},
            {SnippetRole, "snippet"},
            {SnippetMarkupRole, "snippetMarkup"}};
}

void SearchResultModel::resetTo(const SearchHits &hits)
{
    // A new answer replaces the whole list: its rows have nothing to do with the last one's.
    beginResetModel();
    m_hits = hits;
    endResetModel();
}

// Copies the snippet piece by piece, with `at` marking how much is done, so the highlights must be
// in ascending order and must not overlap. Each end is exclusive: for "a cat sat" with the range 2
// to 5, it appends "a ", then "cat" in bold, then " sat". Without highlights the whole snippet is
// just escaped.
QString SearchResultModel::markup(const SearchHit &hit)
{
    QString out;
    qsizetype at = 0;
    for (const auto &[start, end] : hit.highlights) {
        RichTextEscape::append(out, QStringView(hit.snippet).mid(at, start - at));
        out += QStringLiteral("<b>");
        RichTextEscape::append(out, QStringView(hit.snippet).mid(start, end - start));
        out += QStringLiteral("</b>");
        at = end;
    }
    RichTextEscape::append(out, QStringView(hit.snippet).mid(at));
    return out;
}
