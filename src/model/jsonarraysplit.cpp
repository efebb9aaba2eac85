#include "jsonarraysplit.h"

#include <cstring>

namespace JsonArraySplit {

namespace {

    bool isSpace(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }

    qsizetype skipSpace(QByteArrayView json, qsizetype at)
    {
        while (at < json.size() && isSpace(json[at]))
            ++at;
        return at;
    }

    // The index of the quote that ends the string whose text starts at `at`; -1 when there is none.
    // Strings are most of the text, so the quotes are found with memchr.
    qsizetype endOfString(QByteArrayView json, qsizetype at)
    {
        for (;;) {
            const auto *quote = static_cast<const char *>(std::memchr(json.data() + at, '"', json.size() - at));
            if (!quote)
                return -1;
            at = quote - json.data();
            qsizetype backslashes = 0;
            while (json[at - 1 - backslashes] == '\\')
                ++backslashes;
            if (backslashes % 2 == 0)
                return at;
            ++at;
        }
    }

    // The index of the comma or closing bracket that ends the element starting at `at`; -1 when the
    // text ends first or a bracket closes that was never opened.
    qsizetype endOfElement(QByteArrayView json, qsizetype at)
    {
        int depth = 0;
        for (; at < json.size(); ++at) {
            switch (json[at]) {
            case '"':
                at = endOfString(json, at + 1);
                if (at < 0)
                    return -1;
                break;
            case '[':
            case '{':
                ++depth;
                break;
            case ']':
            case '}':
                if (depth == 0)
                    return json[at] == ']' ? at : -1;
                --depth;
                break;
            case ',':
                if (depth == 0)
                    return at;
                break;
            default:
                break;
            }
        }
        return -1;
    }

    QByteArrayView trimmedEnd(QByteArrayView bytes)
    {
        while (!bytes.isEmpty() && isSpace(bytes.back()))
            bytes.chop(1);
        return bytes;
    }

} // namespace

std::optional<QList<QByteArrayView>> elements(QByteArrayView json)
{
    // The same byte order mark the JSON parser accepts.
    qsizetype at = skipSpace(json, json.startsWith("\xEF\xBB\xBF") ? 3 : 0);
    if (at >= json.size() || json[at] != '[')
        return std::nullopt;
    QList<QByteArrayView> found;
    at = skipSpace(json, at + 1);
    if (at < json.size() && json[at] == ']')
        return skipSpace(json, at + 1) == json.size() ? std::optional(found) : std::nullopt;
    for (;;) {
        const qsizetype end = endOfElement(json, at);
        if (end < 0)
            return std::nullopt;
        const QByteArrayView bytes = trimmedEnd(json.sliced(at, end - at));
        if (bytes.isEmpty())
            return std::nullopt;
        found.append(bytes);
        at = skipSpace(json, end + 1);
        if (json[end] == ']')
            break;
    }
    if (at != json.size())
        return std::nullopt;
    return found;
}

QList<QByteArrayView> leadingElements(QByteArrayView start, qsizetype count)
{
    QList<QByteArrayView> found;
    qsizetype at = skipSpace(start, start.startsWith("\xEF\xBB\xBF") ? 3 : 0);
    if (at >= start.size() || start[at] != '[')
        return found;
    at = skipSpace(start, at + 1);
    while (found.size() < count && at < start.size() && start[at] != ']') {
        const qsizetype end = endOfElement(start, at);
        if (end < 0)
            break;
        const QByteArrayView bytes = trimmedEnd(start.sliced(at, end - at));
        if (bytes.isEmpty())
            break;
        found.append(bytes);
        if (start[end] == ']')
            break;
        at = skipSpace(start, end + 1);
    }
    return found;
}

} // namespace JsonArraySplit
