/*
 * Turns a stream's signals into state a test can query after the fact. Three connections fill the
 * event list, the end state and the counters, and the text accessors derive their results from
 * that list on each call.
 */
#include "streamrecorder.h"

StreamRecorder::StreamRecorder(ChatStream *stream)
{
    connect(stream, &ChatStream::eventReceived, this, [this](const ChatEvent &event) {
        // Checked before the append, so the late event is counted and still kept in the list.
        if (hasEnded())
            ++m_eventsAfterEnd;
        m_events.append(event);
    });
    connect(stream, &ChatStream::finished, this, [this, stream] {
        ++m_endCount;
        // Only a finished stream is asked for this; after a failure m_cut keeps its initial false.
        m_cut = stream->isCut();
        m_end = End::finished;
    });
    connect(stream, &ChatStream::failed, this, [this](const ChatServiceError &error) {
        ++m_endCount;
        m_end = End::failed;
        m_error = error;
    });
}

QString StreamRecorder::joined(ChatEvent::Kind kind) const
{
    QString text;
    for (const ChatEvent &event : m_events) {
        if (event.kind == kind)
            text += event.text;
    }
    return text;
}

QString StreamRecorder::text() const
{
    return joined(ChatEvent::Kind::delta);
}

QString StreamRecorder::reasoning() const
{
    return joined(ChatEvent::Kind::reasoning);
}

QString StreamRecorder::signature() const
{
    return joined(ChatEvent::Kind::signature);
}

QList<TokenUsage> StreamRecorder::usages() const
{
    QList<TokenUsage> usages;
    for (const ChatEvent &event : m_events) {
        if (event.kind == ChatEvent::Kind::usage)
            usages.append(event.usage);
    }
    return usages;
}
