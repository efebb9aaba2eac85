#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>

// One HTTP request as the test server received it: method, target (path with any query),
// headers in the order sent, and the body bytes.
struct RecordedRequest
{
    QByteArray method;
    QByteArray target;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The path without the query.
    QByteArray path() const;
    // First header of that name (case-insensitive), or a null array when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // The body parsed as a JSON object; empty when it is not one.
    QJsonObject json() const;
};
