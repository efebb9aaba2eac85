/*
 * Checks one header and returns the first reason against it as translated text, testing in turn
 * for an empty name, control characters, characters outside the token set and reserved names.
 */
#include "extraheaders.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

bool isTokenChar(QChar c)
{
    static const QString marks = QStringLiteral("!#$%&'*+-.^_`|~");
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || marks.contains(c);
}

bool hasControl(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

QString ExtraHeader::problem(const QString &name, const QString &value)
{
    static const QStringList reserved {QStringLiteral("authorization"), QStringLiteral("x-api-key"),
                                       QStringLiteral("host"), QStringLiteral("content-length")};
    // Needed on its own, since all_of below is true for an empty name.
    if (name.isEmpty())
        return QCoreApplication::translate("ExtraHeader", "A header needs a name.");
    // Tested before the token check, whose message repeats the name: a name with control
    // characters is left out of the text, and only a bad value has its header named.
    if (hasControl(name) || hasControl(value))
        return QCoreApplication::translate("ExtraHeader",
                                           "The header \"%1\" contains control characters (such as a line break).")
            .arg(hasControl(name) ? QString() : name);
    if (!std::all_of(name.cbegin(), name.cend(), isTokenChar))
        return QCoreApplication::translate("ExtraHeader",
                                           "\"%1\" is not a header name: use letters, digits and - only.")
            .arg(name);
    // Compared in lower case, so "Host" and "HOST" both match.
    if (reserved.contains(name.toLower()))
        return QCoreApplication::translate("ExtraHeader", "The header \"%1\" is set by Orvane and cannot be replaced.")
            .arg(name);
    return {};
}
