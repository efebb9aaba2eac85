#include "blockpieces.h"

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
        const qsizetype space = window.sliced(0, limit).lastIndexOf(u' ');
        qsizetype length = space > 0 ? space + 1 : limit;
        if (space <= 0 && window[length].isLowSurrogate() && window[length - 1].isHighSurrogate())
            --length;
        pieces.append({start, length});
        start += length;
    }
    pieces.append({start, text.size() - start});
    return pieces;
}
