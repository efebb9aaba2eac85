/*
 * Turns what went wrong with a provider into a translated sentence for the user. http() joins the
 * status to readableBody(), which tries the body as a JSON error, then as an HTML page, and falls
 * back to the body unchanged; jsonMessage() and htmlText() each return nullopt to pass the body
 * on. The other public functions give fixed sentences, two of them with a detail from the caller.
 * Nothing is kept between calls except the compiled patterns, which are static locals built on
 * first use.
 */
#include "providererrortext.h"

#include "text/texttrim.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace ProviderErrorText {

namespace {

    // A body that is not JSON gives a null document whose object() is empty, so the chained
    // lookups end in an undefined value and isString() rejects it; no check of the parse itself is
    // needed. {"error":"busy"} also gives nullopt, because toObject() on a string is empty.
    std::optional<QString> jsonMessage(const QString &body)
    {
        const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8());
        const QJsonValue message
            = document.object().value(QLatin1String("error")).toObject().value(QLatin1String("message"));
        // A blank message counts as missing, so the user sees the body instead of nothing.
        if (!message.isString() || TextTrim::whitespaceAndNewlines(message.toString()).isEmpty())
            return std::nullopt;
        return message.toString();
    }

    QString decodeEntities(QString text)
    {
        // The digit limits keep the number within a uint: at most 0xFFFFFF in hex or 9999999 in
        // decimal.
        static const QRegularExpression numeric(QStringLiteral("&#(x[0-9a-fA-F]{1,6}|[0-9]{1,7});"));
        QString out;
        qsizetype from = 0;
        for (auto it = numeric.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            out += QStringView(text).mid(from, match.capturedStart() - from);
            const QString digits = match.captured(1);
            bool ok = false;
            // "x41" drops its x and is read in base 16, "65" in base 10; both give 65, the letter
            // A.
            const uint code = digits.startsWith(u'x') ? digits.mid(1).toUInt(&ok, 16) : digits.toUInt(&ok, 10);
            // Zero, surrogates and values past the last Unicode code point are no characters to
            // show, so "&#xD800;" becomes U+FFFD.
            if (ok && code > 0 && code <= 0x10FFFF && !QChar::isSurrogate(code))
                out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
            else
                out += QChar::ReplacementCharacter;
            from = match.capturedEnd();
        }
        out += QStringView(text).mid(from);
        // &amp; last, so "&amp;lt;" stays "&lt;".
        return out.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&nbsp;"), QLatin1String(" "))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
    }

    QString oneLine(const QString &text)
    {
        // With Unicode properties \s also matches the no-break space that "&#160;" decodes to.
        static const QRegularExpression space(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
        return TextTrim::whitespaceAndNewlines(QString(text).replace(space, QStringLiteral(" ")));
    }

    // nullopt means the body is not HTML; a page with no text at all still counts as HTML and
    // gives an empty string.
    std::optional<QString> htmlText(const QString &body)
    {
        // The pattern holds only at the start of the body, and \b keeps "<header>" from passing as
        // "<head>".
        static const QRegularExpression html(QStringLiteral("^\\s*<(!doctype\\s+html|html|head|body|title)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
        if (!html.match(body).hasMatch())
            return std::nullopt;
        static const QRegularExpression title(QStringLiteral("<title\\b[^>]*>(.*?)</title\\s*>"),
                                              QRegularExpression::CaseInsensitiveOption
                                                  | QRegularExpression::DotMatchesEverythingOption);
        // Without a title element captured(1) is empty, which leads on to the page text below.
        const QString titled = oneLine(decodeEntities(title.match(body).captured(1)));
        if (!titled.isEmpty())
            return titled;
        // Scripts and styles are not text; every other tag goes and leaves a space.
        static const QRegularExpression hidden(QStringLiteral("<(script|style)\\b.*?</\\1\\s*>"),
                                               QRegularExpression::CaseInsensitiveOption
                                                   | QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression tag(QStringLiteral("<[^>]*>|<!--.*?-->"),
                                            QRegularExpression::DotMatchesEverythingOption);
        QString text = body;
        // Scripts and styles go first, since removing only their tags would leave their source
        // behind as text. Entities are decoded after the tags are gone, so "&lt;b&gt;" survives as
        // a visible "<b>".
        text.replace(hidden, QStringLiteral(" ")).replace(tag, QStringLiteral(" "));
        return oneLine(decodeEntities(text));
    }

} // namespace

QString readableBody(const QString &body)
{
    if (const auto message = jsonMessage(body))
        return *message;
    if (const auto text = htmlText(body))
        return *text;
    return body;
}

QString http(qint64 status, const QString &body)
{
    // The body goes in last, so a "%1" inside it is not taken for a placeholder.
    return QCoreApplication::translate("ProviderErrorText", "Provider returned HTTP %1: %2")
        .arg(status)
        .arg(readableBody(body));
}

QString decoding(const QString &what)
{
    return QCoreApplication::translate("ProviderErrorText", "Could not parse the provider response: ") + what;
}

QString missingAPIKey()
{
    return QCoreApplication::translate("ProviderErrorText",
                                       "No API key set for this provider. Open Settings and paste your key.");
}

QString invalidBaseURL()
{
    return QCoreApplication::translate("ProviderErrorText", "The provider Base URL is empty or invalid.");
}

QString invalidAPIKey()
{
    return QCoreApplication::translate(
        "ProviderErrorText",
        "The API key contains characters that cannot be sent. Open Settings and paste your key again.");
}

QString invalidSettings(const QString &problem)
{
    return QCoreApplication::translate("ProviderErrorText", "%1 Open Settings and correct this provider.").arg(problem);
}

} // namespace ProviderErrorText
