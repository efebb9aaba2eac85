/*
 * Marks search matches in a text document and keeps the search needles of each window.
 * FindHighlights stores needles by window and announces a change with a new revision and
 * changed(). FindHighlighter holds the needles and colour for one document, and its
 * NeedleHighlighter reads both back from it whenever a block is highlighted, so a change shows
 * only after rehighlight().
 */
#include "findhighlighter.h"

#include "text/searchfolding.h"

#include <QSyntaxHighlighter>
#include <QTextDocument>

namespace {

class NeedleHighlighter : public QSyntaxHighlighter
{
public:
    NeedleHighlighter(QTextDocument *document, const FindHighlighter *owner)
        : QSyntaxHighlighter(document)
        , m_owner(owner)
    { }

protected:
    void highlightBlock(const QString &text) override
    {
        // With no needles no format is set, which is how a rehighlight clears old marks.
        const QStringList needles = m_owner->needles();
        if (needles.isEmpty() || text.isEmpty())
            return;
        QTextCharFormat marked;
        marked.setBackground(m_owner->color());
        // `end` is one past the match: 3 to 7 marks 4 characters.
        for (const auto &[start, end] : SearchFolding::occurrences(text, needles))
            setFormat(int(start), int(end - start), marked);
    }

private:
    const FindHighlighter *m_owner;
};

} // namespace

void FindHighlights::setNeedles(QObject *window, const QStringList &needles)
{
    if (!window || m_needles.value(window) == needles)
        return;
    // An entry stays even when its needles become empty, so each window is connected once. The
    // removal keeps a later object at the same address from inheriting them.
    if (!m_needles.contains(window))
        connect(window, &QObject::destroyed, this, [this, window] { m_needles.remove(window); });
    m_needles.insert(window, needles);
    ++m_revision;
    emit changed();
}

QStringList FindHighlights::needlesFor(QObject *window) const
{
    return m_needles.value(window);
}

FindHighlighter::FindHighlighter(QObject *parent)
    : QObject(parent)
{ }

FindHighlighter::~FindHighlighter()
{
    // The highlighter's parent is the document, which may live longer, and it keeps a plain
    // pointer to this object.
    delete m_highlighter;
}

void FindHighlighter::setDocument(QQuickTextDocument *document)
{
    if (document == m_document)
        return;
    // Goes before the new one is made, so that marks in the old document do not stay behind.
    delete m_highlighter;
    m_document = document;
    if (document)
        m_highlighter = new NeedleHighlighter(document->textDocument(), this);
    emit documentChanged();
}

void FindHighlighter::setNeedles(const QStringList &needles)
{
    if (needles == m_needles)
        return;
    const bool wasEmpty = m_needles.isEmpty();
    // Stored before the signal and the rehighlight, since both lead to readers of this value.
    m_needles = needles;
    emit needlesChanged();
    if (!(wasEmpty && needles.isEmpty()))
        rehighlight();
}

void FindHighlighter::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    // Without needles there are no marks to recolour.
    if (!m_needles.isEmpty())
        rehighlight();
}

void FindHighlighter::rehighlight()
{
    if (m_highlighter)
        m_highlighter->rehighlight();
}
