/*
 * Screens text before it reaches the inline parser: ill-formed UTF-16 or U+0000 gives no
 * rendering, and toRichText then falls back to escaping the source unparsed. Both routes wrap
 * their result in the same pre-wrap span.
 */
#include "inlinerenderer.h"

#include "inlineparser.h"
#include "text/richtextescape.h"

namespace {
const QString openWrapper = QStringLiteral("<span style=\"white-space:pre-wrap\">");
const QString closeWrapper = QStringLiteral("</span>");

bool isRenderable(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isNull())
            return false;
        // A proper pair is stepped over as one unit, so the next test meets lone halves only: D83D
        // DE00 passes, D83D before a letter fails.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}
} // namespace

QString InlineRenderer::toRichText(const QString &text)
{
    if (std::optional<QString> rendered = render(text))
        return *rendered;
    return verbatim(text);
}

std::optional<QString> InlineRenderer::render(const QString &text)
{
    if (!isRenderable(text))
        return std::nullopt;
    return openWrapper + InlineParser(text).toRichText() + closeWrapper;
}

QString InlineRenderer::verbatim(const QString &text)
{
    return openWrapper + RichTextEscape::escaped(text) + closeWrapper;
}
