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
    // After finished(): the body ended without the wire's end marker ([DONE] or a finish_reason,
    // message_stop), so the reply may be incomplete. False after cancel().
    bool isCut() const { return m_cut; }

signals:
    void eventReceived(const ChatEvent &event);
    void finished();
    void failed(const ChatServiceError &error);

protected:
    // For the implementation: emit the end once and ignore later attempts.
    void endNormally();
    void endWithError(const ChatServiceError &error);
    void setCut() { m_cut = true; }

private:
    bool m_ended = false;
    bool m_cut = false;
};
