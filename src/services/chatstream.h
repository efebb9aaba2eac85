#pragma once

#include "chatevent.h"
#include "chatserviceerror.h"

#include <QObject>

// One streamed reply in flight. Events arrive in order as the provider sends them, from the
// event loop (never from inside ChatService::stream), and the stream ends exactly once: with
// finished() on a normal end (also after cancel()), or with failed(). After the end nothing more
// is emitted. cancel() stops reading at once and, unless the stream had ended, emits finished()
// before it returns; the object may then be deleted by its owner.
class ChatStream : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void cancel() = 0;
    bool hasEnded() const { return m_ended; }

signals:
    void eventReceived(const ChatEvent &event);
    void finished();
    void failed(const ChatServiceError &error);

protected:
    // For the implementation: emit the end once and ignore later attempts.
    void endNormally();
    void endWithError(const ChatServiceError &error);

private:
    bool m_ended = false;
};
