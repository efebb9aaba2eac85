// The block parser must never crash, and the incremental parser must agree with a full parse for
// every version of a text it is fed (here: growing prefixes, then an edit back to a shorter one).
#include "fuzzinput.h"
#include "markdown/markdownstreamparser.h"
#include "markdown/markdowntext.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzText(data, size);
    const QList<MarkdownBlock> full = MarkdownText::parse(text);
    MarkdownStreamParser stream;
    const qsizetype step = std::max<qsizetype>(1 + (size > 1 ? data[1] % 17 : 0), text.size() / 48);
    for (qsizetype n = 0; n < text.size(); n += step) {
        if (stream.update(text.left(n)) != MarkdownText::parse(text.left(n)))
            abort();
    }
    if (stream.update(text) != full)
        abort();
    const QString shorter = text.left(text.size() / 2);
    if (stream.update(shorter) != MarkdownText::parse(shorter))
        abort();
    MarkdownText::cachedParse(text);
    return 0;
}
