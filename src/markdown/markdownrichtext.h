#pragma once

#include <QString>

// A whole Markdown text as one piece of rich text, for a secondary text such as a model's
// reasoning that is shown in one label rather than block by block. Block kinds keep a simple
// look (headings bold, list items with their markers, quotes in italics, code and tables as
// preformatted text); everything from the source is escaped, as the inline renderer does.
namespace MarkdownRichText {
QString document(const QString &markdown);
} // namespace MarkdownRichText
