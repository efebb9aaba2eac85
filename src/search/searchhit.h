#pragma once

#include "model/timestamp.h"

#include <QList>
#include <QString>
#include <QUuid>

// One conversation found by a search, newest first among the others: its title, when it last
// changed, and a line of its text around the first match with where the matches are in it.
struct SearchHit
{
    QUuid id;
    QString title;
    Timestamp updatedAt;
    QString snippet;
    QList<std::pair<qsizetype, qsizetype>> highlights; // [start, end) in snippet

    bool operator==(const SearchHit &) const = default;
};

using SearchHits = QList<SearchHit>;
