/*
 * Turns highlighted code into rich text, but only when the variant holds exactly that type; no
 * conversion is tried.
 */
#include "codeblocktext.h"

#include "designtokens.h"
#include "markdown/coderichtext.h"
#include "markdown/highlightspan.h"

QString CodeBlockText::richText(const QVariant &highlighted, const QColor &background)
{
    if (highlighted.metaType() != QMetaType::fromType<HighlightedCode>())
        return {};
    return CodeRichText::toRichText(highlighted.value<HighlightedCode>(), DesignTokens::isDark(background));
}
