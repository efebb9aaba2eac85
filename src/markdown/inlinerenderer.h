#pragma once

#include <QString>
#include <optional>

// Renders the inline Markdown of one block's text into rich text for a Qt Quick Text
// (textFormat: Text.RichText). Interpreted: emphasis and strong emphasis with * and _ (CommonMark's
// delimiter-run rules), ~~strikethrough~~, `code spans`, [text](url) links and backslash escapes.
// Block syntax is not interpreted and every space and line feed is kept (white-space: pre-wrap).
// The source is untrusted: all of it is escaped, raw HTML stays literal, an image shows its text
// and is never loaded, and only http, https and mailto links become anchors (others show as text).
class InlineRenderer
{
public:
    // render, or the text verbatim when it cannot be rendered.
    static QString toRichText(const QString &text);
    // The rendered rich text; nothing for text that is not well-formed UTF-16 or holds U+0000.
    static std::optional<QString> render(const QString &text);
    // The text escaped with its whitespace kept, no Markdown interpreted.
    static QString verbatim(const QString &text);
};
