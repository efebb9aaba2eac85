#include "blockpieces.h"

namespace {
// Where a piece without a line feed ends (after the space, which stays in the piece): after the
// last sentence in the second half of the window, where a short line reads as a paragraph's
// natural break, else after its last space; -1 when it has none.
qsizetype lastBreak(QStringView window)
{
    for (qsizetype i = window.size() - 1; i > window.size() / 2; --i) {
        const QChar before = window[i - 1];
        if (window[i] == u' ' && (before == u'.' || before == u'!' || before == u'?' || before == u':'))
            return i;
    }
    return window.lastIndexOf(u' ');
}
} // namespace

QList<BlockPiece> BlockPieces::cut(const QString &text, qsizetype limit)
{
    QList<BlockPiece> pieces;
    qsizetype start = 0;
    // A piece is final only once the text reaches past its window: until then more text could
    // still move its cut.
    while (text.size() - start > limit) {
        const QStringView window = QStringView(text).sliced(start, limit + 1);
        const qsizetype lineFeed = window.lastIndexOf(u'\n');
        if (lineFeed >= 0) {
            pieces.append({start, lineFeed});
            start += lineFeed + 1;
            continue;
        }
        const qsizetype space = lastBreak(window.sliced(0, limit));
        qsizetype length = space > 0 ? space + 1 : limit;
        if (space <= 0 && window[length].isLowSurrogate() && window[length - 1].isHighSurrogate())
            --length;
        pieces.append({start, length});
        start += length;
    }
    pieces.append({start, text.size() - start});
    return pieces;
}
