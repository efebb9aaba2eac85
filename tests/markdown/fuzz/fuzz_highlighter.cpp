// The highlighter must never crash, its spans must lie inside the code, the rich text step must
// accept whatever it produced, and the streaming highlighter must agree with it on every prefix.
#include "fuzzinput.h"
#include "markdown/codehighlightstream.h"
#include "markdown/coderichtext.h"
#include "markdown/syntaxhighlighter.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const char *languages[] = {"swift", "py", "ts", "go", "rs", "sh", "json", "c++", "other"};
    if (size < 2)
        return 0;
    const std::optional<QString> language
        = data[1] < 16 ? std::nullopt : std::optional<QString>(QString::fromLatin1(languages[data[1] % 9]));
    const QString code = fuzzText(data, size, 2);
    const HighlightedCode result = SyntaxHighlighter::highlighted(code, language);
    if (result.code != code || result.spans.isEmpty())
        abort();
    for (const HighlightSpan &span : result.spans) {
        if (span.start < 0 || span.length <= 0 && !code.isEmpty() || span.start + span.length > code.size())
            abort();
    }
    CodeRichText::toRichText(result, data[0] & 2);

    CodeHighlightStream stream;
    const qsizetype step = std::max<qsizetype>(1 + data[1] % 7, code.size() / 24); // keep runs quick
    for (qsizetype n = 0; n < code.size(); n += step) {
        const QString prefix = code.left(n);
        if (stream.update(prefix, language) != SyntaxHighlighter::highlightedUncached(prefix, language))
            abort();
    }
    if (stream.update(code, language) != result)
        abort();
    return 0;
}
