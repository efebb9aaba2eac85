// The inline renderer must never crash, and what it makes of text without any Markdown or markup
// character must be that text, escaped only.
#include "fuzzinput.h"
#include "markdown/inlinerenderer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzText(data, size);
    const QString rich = InlineRenderer::toRichText(text);
    static const QString special = QStringLiteral("\\`*_~[]!<>&\"'");
    bool plain = true;
    for (QChar c : text)
        plain = plain && !special.contains(c);
    if (plain && rich != InlineRenderer::verbatim(text))
        abort();
    return 0;
}
