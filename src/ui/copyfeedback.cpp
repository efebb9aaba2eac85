#include "copyfeedback.h"

#include "systemclipboard.h"

#include <QTimer>

CopyFeedback::CopyFeedback(QObject *parent)
    : CopyFeedback(SystemClipboard::instance(), parent)
{
}

CopyFeedback::CopyFeedback(TextClipboard &clipboard, QObject *parent)
    : QObject(parent)
    , m_clipboard(clipboard)
{
}

void CopyFeedback::copy(const QString &text)
{
    m_clipboard.putText(text);
    setCopied(true);
    QTimer::singleShot(feedbackDuration, this, [this] { setCopied(false); });
}

void CopyFeedback::setCopied(bool copied)
{
    if (m_copied == copied)
        return;
    m_copied = copied;
    emit copiedChanged();
}
