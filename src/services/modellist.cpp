/*
 * Reads the model ids out of a /models answer and sorts them. A wrong outer shape rejects the
 * whole body, and every such case gives the same error.
 */
#include "modellist.h"

#include "text/unicodeorder.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

std::variant<QStringList, ModelsFetchError> ModelList::parse(const QByteArray &body)
{
    const ModelsFetchError shapeError
        = ModelsFetchError::decoding(QCoreApplication::translate("ModelList", "Unexpected /models response shape"));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return shapeError;
    const QJsonValue data = document.object().value(QLatin1String("data"));
    if (!data.isArray())
        return shapeError;
    QStringList ids;
    for (const QJsonValue &model : data.toArray()) {
        // An element that is not an object fails the list, while an object without a string id is
        // only skipped: ids "b", 7 and "a" give "a", "b".
        if (!model.isObject())
            return shapeError;
        const QJsonValue id = model.toObject().value(QLatin1String("id"));
        if (id.isString())
            ids.append(id.toString());
    }
    // An empty data array is a valid answer and gives an empty list, not an error.
    UnicodeOrder::sort(ids);
    return ids;
}
