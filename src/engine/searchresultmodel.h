#pragma once

#include "search/searchhit.h"

#include <QAbstractListModel>

// The conversations a search found, as the sidebar lists them in place of the date groups.
class SearchResultModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1, // upper-case UUID text
        TitleRole, // the title as shown (DisplayText::printable)
        UpdatedTextRole, // "MMM d, HH:mm" in local time
        SnippetRole, // the text around the first match, plain
        SnippetMarkupRole, // the same escaped, the matches in <b>; our own rich text
    };
    Q_ENUM(Role)

    explicit SearchResultModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const SearchHits &hits() const { return m_hits; }
    void resetTo(const SearchHits &hits);

    static QString markup(const SearchHit &hit);

private:
    SearchHits m_hits;
};
