/*
 * Writes the text, raises the copied flag and leaves its reset to the scheduler.
 */
#include "copyfeedback.h"

#include "systemclipboard.h"

#include <QPointer>
#include <QTimer>

CopyFeedback::CopyFeedback(QObject *parent)
    : CopyFeedback(SystemClipboard::instance(), parent)
{ }

CopyFeedback::CopyFeedback(TextClipboard &clipboard, QObject *parent)
    : QObject(parent)
    , m_clipboard(clipboard)
    , m_scheduler([this](std::chrono::milliseconds delay, std::function<void()> fn) {
        // With this as context object, Qt drops the pending shot when the object is destroyed.
        QTimer::singleShot(delay, this, std::move(fn));
    })
{ }

void CopyFeedback::setScheduler(Scheduler scheduler)
{
    m_scheduler = std::move(scheduler);
}

void CopyFeedback::copy(const QString &text)
{
    m_clipboard.putText(text);
    setCopied(true);
    // A replaced scheduler may run the reset after this object is gone, hence the guarded pointer.
    m_scheduler(feedbackDuration, [self = QPointer(this)] {
        if (self)
            self->setCopied(false);
    });
}

void CopyFeedback::setCopied(bool copied)
{
    // With presses at 0 and 800 ms, the reset at 1200 clears the flag and the one at 2000 changes
    // and signals nothing.
    if (m_copied == copied)
        return;
    m_copied = copied;
    emit copiedChanged();
}
