#include "codechippadding.h"

#include "designtokens.h"
#include "richtextstyle.h"

#include <QClipboard>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMimeData>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {
const QString padMarker = QStringLiteral("code-chip-padding");
const QChar padCharacter(0x202F);
} // namespace

bool CodeChipPadding::isPadding(const QTextCharFormat &format)
{
    return format.isAnchor() && format.anchorNames().contains(padMarker);
}

QString CodeChipPadding::padded(const QString &richText, const QFont &body)
{
    if (!richText.contains(QLatin1String("<code>")))
        return richText;
    watchClipboard();
    // The pad's width is set by its size: the narrow space is as wide as the font makes it.
    QFont code = RichTextStyle::inlineCodeFont(body);
    code.setPixelSize(RichTextStyle::inlineCodePixelSize(code, body));
    const qreal advance = QFontMetricsF(code).horizontalAdvance(QString(padCharacter));
    const int pixels = advance > 0 ? qMax(1, qRound(code.pixelSize() * DesignTokens::spacingXs / advance)) : 1;
    const QString pad = QStringLiteral("<a name=\"%1\" style=\"font-size:%2px\">%3</a>")
                            .arg(padMarker)
                            .arg(pixels)
                            .arg(QStringLiteral("&#x202F;"));
    QString result = richText;
    // Our renderer escapes every "<" of the source, so these tags are its own.
    result.replace(QLatin1String("<code>"), QLatin1String("<code>") + pad);
    result.replace(QLatin1String("</code>"), pad + QLatin1String("</code>"));
    return result;
}

void CodeChipPadding::copy(QQuickTextDocument *document, int start, int end)
{
    if (!document || !document->textDocument() || start == end)
        return;
    QGuiApplication::clipboard()->setMimeData(selection(document->textDocument(), start, end));
}

QMimeData *CodeChipPadding::selection(QTextDocument *document, int start, int end)
{
    QTextCursor picked(document);
    picked.setPosition(qBound(0, start, document->characterCount() - 1));
    picked.setPosition(qBound(0, end, document->characterCount() - 1), QTextCursor::KeepAnchor);
    QTextDocument copied;
    QTextCursor(&copied).insertFragment(picked.selection());
    return withoutPadding(copied);
}

QMimeData *CodeChipPadding::withoutPadding(QTextDocument &copied)
{
    // Backwards, so that removing a pad leaves the positions still to visit where they were.
    for (QTextBlock block = copied.lastBlock(); block.isValid(); block = block.previous()) {
        QList<std::pair<int, int>> pads;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (isPadding(it.fragment().charFormat()))
                pads.append({it.fragment().position(), it.fragment().length()});
        for (auto pad = pads.crbegin(); pad != pads.crend(); ++pad) {
            QTextCursor cut(&copied);
            cut.setPosition(pad->first);
            cut.setPosition(pad->first + pad->second, QTextCursor::KeepAnchor);
            cut.removeSelectedText();
        }
    }

    auto *data = new QMimeData;
    const QTextDocumentFragment whole(&copied);
    data->setText(whole.toPlainText());
    data->setHtml(whole.toHtml());
    return data;
}

void CodeChipPadding::watchClipboard()
{
    static bool watching = false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (watching || !clipboard)
        return;
    watching = true;
    QObject::connect(clipboard, &QClipboard::changed, clipboard, &CodeChipPadding::mendClipboard);
}

void CodeChipPadding::mendClipboard(QClipboard::Mode mode)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Another program's data is never read: asking for it waits on that program. A platform
    // without a shared clipboard (offscreen) keeps it in the process, where all of it is ours.
    const QString platform = QGuiApplication::platformName();
    const bool shared = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    bool owned = false;
    if (mode == QClipboard::Clipboard)
        owned = clipboard->ownsClipboard();
    else if (mode == QClipboard::Selection)
        owned = clipboard->ownsSelection();
    if (shared && !owned)
        return;
    const QMimeData *data = clipboard->mimeData(mode);
    // Only what a text edit of ours put there carries the marker; the mended data does not.
    if (!data || !data->hasHtml() || !data->html().contains(padMarker))
        return;
    QTextDocument copied;
    copied.setHtml(data->html());
    clipboard->setMimeData(withoutPadding(copied), mode);
}
