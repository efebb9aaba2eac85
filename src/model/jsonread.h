#pragma once

#include "timestamp.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>
#include <optional>

// Strict reading of one stored JSON object. The first problem is kept with the path of the key
// it concerns ("messages[2].role: ..."); later reads after a failure return empty values, so a
// record's reader can read every field top to bottom and check ok() once at the end.
class JsonRead
{
public:
    JsonRead(const QJsonValue &value, QString path, QString *error);

    bool ok() const { return m_ok; }
    void fail(const QString &key, const QString &problem);
    QString pathOf(const QString &key) const;

    QString string(const QString &key);
    QString optionalString(const QString &key);
    QUuid uuid(const QString &key);
    std::optional<QUuid> optionalUuid(const QString &key);
    Timestamp timestamp(const QString &key);
    std::optional<qint64> optionalInteger(const QString &key);
    // Absent or null reads as false.
    bool optionalBool(const QString &key);
    std::optional<double> optionalNumber(const QString &key);
    QStringList optionalStringList(const QString &key);
    QJsonArray array(const QString &key);
    // Present and not null: the raw value, for a nested record's own reader.
    std::optional<QJsonValue> optionalValue(const QString &key);

    // Reads each element of a required array with a record's fromJson.
    template <typename T> QList<T> records(const QString &key)
    {
        QList<T> result;
        const QJsonArray items = array(key);
        for (qsizetype i = 0; m_ok && i < items.size(); ++i) {
            const auto item = T::fromJson(items.at(i), pathOf(key) + QStringLiteral("[%1]").arg(i), m_error);
            if (!item) {
                m_ok = false;
                break;
            }
            result.append(*item);
        }
        return result;
    }

    static QString uuidString(const QUuid &id);
    static std::optional<QUuid> parseUuid(const QString &text);

private:
    QJsonValue required(const QString &key);

    QJsonObject m_object;
    QString m_path;
    QString *m_error;
    bool m_ok = true;
};
