/*
 * Reads typed fields out of one JSON object and keeps the first problem met. The instance getters
 * fetch through required() or optionalValue(), which hand back nothing once m_ok is false, and
 * report a wrong type through fail(), which writes the message into the caller's string. A caller
 * can therefore read on after a failure, but must check ok() before using what it got.
 */
#include "jsonread.h"

#include <cmath>

JsonRead::JsonRead(const QJsonValue &value, QString path, QString *error)
    : m_object(value.toObject())
    , m_path(std::move(path))
    , m_error(error)
{
    // toObject() gives an empty object for any other type, so m_object is usable either way. The
    // message is built here because fail() would add a key, while the fault lies with the value at
    // m_path itself.
    if (!value.isObject()) {
        m_ok = false;
        if (m_error)
            *m_error
                = (m_path.isEmpty() ? QStringLiteral("top level") : m_path) + QStringLiteral(": expected an object");
    }
}

QString JsonRead::pathOf(const QString &key) const
{
    return m_path.isEmpty() ? key : m_path + u'.' + key;
}

void JsonRead::fail(const QString &key, const QString &problem)
{
    // The first problem wins: a later one may only follow from it and must not overwrite its
    // message.
    if (!m_ok)
        return;
    m_ok = false;
    if (m_error)
        *m_error = pathOf(key) + QStringLiteral(": ") + problem;
}

QJsonValue JsonRead::required(const QString &key)
{
    if (!m_ok)
        return {};
    const QJsonValue value = m_object.value(key);
    // Undefined means the key is absent, null that it is there without a value. Both fail, with
    // different messages.
    if (value.isUndefined())
        fail(key, QStringLiteral("missing"));
    else if (value.isNull())
        fail(key, QStringLiteral("is null"));
    return value;
}

std::optional<QJsonValue> JsonRead::optionalValue(const QString &key)
{
    if (!m_ok)
        return std::nullopt;
    const QJsonValue value = m_object.value(key);
    // Null counts as absent. After an earlier failure the result is empty too, so an empty result
    // alone doesn't show that the key was missing.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

QString JsonRead::string(const QString &key)
{
    const QJsonValue value = required(key);
    if (m_ok && !value.isString())
        fail(key, QStringLiteral("expected a string"));
    // toString() gives an empty string for any other type, so a failed read never returns
    // half-converted text.
    return value.toString();
}

QString JsonRead::optionalString(const QString &key)
{
    const auto value = optionalValue(key);
    if (!value)
        return {};
    if (!value->isString())
        fail(key, QStringLiteral("expected a string"));
    return value->toString();
}

std::optional<QUuid> JsonRead::parseUuid(const QString &text)
{
    static const QString nil = QStringLiteral("00000000-0000-0000-0000-000000000000");
    // QUuid also parses text in braces, which is 38 characters long; the length check leaves only
    // the bare hyphenated form.
    if (text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    // fromString() reports bad text as a null id, so a null id is accepted only when the text
    // really spells the nil UUID.
    if (id.isNull() && text != nil)
        return std::nullopt;
    return id;
}

QString JsonRead::uuidString(const QUuid &id)
{
    // QUuid writes lower case. Parsing takes either case, so the upper-case text reads back as the
    // same id.
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QUuid JsonRead::uuid(const QString &key)
{
    const QString text = string(key);
    if (!m_ok)
        return {};
    const auto id = parseUuid(text);
    if (!id)
        fail(key, QStringLiteral("\"%1\" is not a UUID").arg(text));
    return id.value_or(QUuid());
}

std::optional<QUuid> JsonRead::optionalUuid(const QString &key)
{
    const auto value = optionalValue(key);
    if (!value)
        return std::nullopt;
    if (!value->isString()) {
        fail(key, QStringLiteral("expected a string"));
        return std::nullopt;
    }
    const auto id = parseUuid(value->toString());
    if (!id)
        fail(key, QStringLiteral("\"%1\" is not a UUID").arg(value->toString()));
    return id;
}

Timestamp JsonRead::timestamp(const QString &key)
{
    const QJsonValue value = required(key);
    if (m_ok && !value.isDouble())
        fail(key, QStringLiteral("expected a number of seconds"));
    return {value.toDouble()};
}

std::optional<qint64> JsonRead::optionalInteger(const QString &key)
{
    const auto value = optionalValue(key);
    if (!value)
        return std::nullopt;
    const double number = value->toDouble();
    // JSON has one number type, so 3.0 passes as whole and 3.5 is refused.
    if (!value->isDouble() || std::trunc(number) != number) {
        fail(key, QStringLiteral("expected a whole number"));
        return std::nullopt;
    }
    // Taken from the JSON value and not from the double, which is exact only up to 2^53:
    // 9007199254740993 would come back as 9007199254740992.
    return value->toInteger(qint64(number));
}

bool JsonRead::optionalBool(const QString &key)
{
    const auto value = optionalValue(key);
    if (!value)
        return false;
    if (!value->isBool())
        fail(key, QStringLiteral("expected true or false"));
    return value->toBool();
}

std::optional<double> JsonRead::optionalNumber(const QString &key)
{
    const auto value = optionalValue(key);
    if (!value)
        return std::nullopt;
    if (!value->isDouble()) {
        fail(key, QStringLiteral("expected a number"));
        return std::nullopt;
    }
    return value->toDouble();
}

QStringList JsonRead::optionalStringList(const QString &key)
{
    const auto value = optionalValue(key);
    if (!value)
        return {};
    if (!value->isArray()) {
        fail(key, QStringLiteral("expected an array of strings"));
        return {};
    }
    QStringList result;
    for (const QJsonValue &item : value->toArray()) {
        // One wrong item drops the whole list, the strings already collected included.
        if (!item.isString()) {
            fail(key, QStringLiteral("expected an array of strings"));
            return {};
        }
        result.append(item.toString());
    }
    return result;
}

QJsonArray JsonRead::array(const QString &key)
{
    const QJsonValue value = required(key);
    if (m_ok && !value.isArray())
        fail(key, QStringLiteral("expected an array"));
    return value.toArray();
}
