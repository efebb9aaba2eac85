#include "codechipshapes.h"

#include "codechippadding.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <optional>

void CodeChipShapes::setDocument(QQuickTextDocument *document)
{
    if (document == m_document)
        return;
    if (m_document && m_document->textDocument()) {
        QTextDocument *old = m_document->textDocument();
        disconnect(old, nullptr, this, nullptr);
        disconnect(old->documentLayout(), nullptr, this, nullptr);
    }
    m_document = document;
    if (QTextDocument *text = document ? document->textDocument() : nullptr) {
        connect(text, &QTextDocument::contentsChanged, this, &CodeChipShapes::schedule);
        // Any new layout (a new width, a new font) emits an update.
        connect(text->documentLayout(), &QAbstractTextDocumentLayout::update, this, &CodeChipShapes::schedule);
        connect(text->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                &CodeChipShapes::schedule);
    }
    emit documentChanged();
    schedule();
}

QVariantList CodeChipShapes::rects() const
{
    QVariantList rects;
    for (const QRectF &rect : m_rects)
        rects.append(rect);
    return rects;
}

QList<QRectF> CodeChipShapes::chipRects(QTextDocument *document)
{
    QList<QRectF> rects;
    if (!document)
        return rects;
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Pads come in pairs within a block: the first opens a chip, the next closes it. Chips
        // come in text order, so one walk over the block's lines serves all of them.
        int opened = -1;
        int lineIndex = 0;
        std::optional<QPointF> origin;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!CodeChipPadding::isPadding(fragment.charFormat()))
                continue;
            if (opened < 0) {
                opened = fragment.position();
                continue;
            }
            const int start = opened - block.position();
            const int end = fragment.position() + fragment.length() - block.position();
            opened = -1;
            // Asking for the block's box lays it out if it is not yet.
            if (!origin)
                origin = layout->blockBoundingRect(block).topLeft();
            const QTextLayout *lines = block.layout();
            while (lineIndex < lines->lineCount() - 1) {
                const QTextLine line = lines->lineAt(lineIndex);
                if (line.textStart() + line.textLength() > start)
                    break;
                ++lineIndex;
            }
            for (int i = lineIndex; i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                if (line.textStart() >= end)
                    break;
                const int from = qMax(start, line.textStart());
                const int to = qMin(end, line.textStart() + line.textLength());
                if (from >= to)
                    continue;
                const qreal left = line.cursorToX(from);
                const qreal right = line.cursorToX(to);
                rects.append(QRectF(origin->x() + qMin(left, right), origin->y() + line.y(), qAbs(right - left),
                                    line.ascent() + line.descent()));
            }
        }
    }
    return rects;
}

void CodeChipShapes::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    // After the edit has laid out its new text or width, and once for a burst of changes.
    QMetaObject::invokeMethod(this, &CodeChipShapes::update, Qt::QueuedConnection);
}

void CodeChipShapes::update()
{
    m_scheduled = false;
    QList<QRectF> rects = chipRects(m_document ? m_document->textDocument() : nullptr);
    if (rects == m_rects)
        return;
    m_rects = std::move(rects);
    emit rectsChanged();
}
