#pragma once

#include "services/chatstream.h"

#include <QList>
#include <QObject>
#include <optional>

// Records everything a ChatStream emits, for assertions: every event in order, the text they
// add up to, the usage reports, and how (and how many times) the stream ended.
//
//     StreamRecorder recorder(stream);
//     QTRY_VERIFY(recorder.hasEnded());
//     QCOMPARE(recorder.text(), "Hello");
class StreamRecorder : public QObject
{
    Q_OBJECT
public:
    enum class End { none, finished, failed };

    explicit StreamRecorder(ChatStream *stream);

    const QList<ChatEvent> &events() const { return m_events; }
    QString text() const;
    // The reasoning pieces joined, and the signature pieces joined.
    QString reasoning() const;
    QString signature() const;
    // Whether the stream reported a cut body when it finished.
    bool isCut() const { return m_cut; }
    QList<TokenUsage> usages() const;
    End end() const { return m_end; }
    bool hasEnded() const { return m_end != End::none; }
    int endCount() const { return m_endCount; }
    // Events emitted after the end (must stay zero).
    int eventsAfterEnd() const { return m_eventsAfterEnd; }
    const std::optional<ChatServiceError> &error() const { return m_error; }

private:
    QString joined(ChatEvent::Kind kind) const;

    QList<ChatEvent> m_events;
    End m_end = End::none;
    int m_endCount = 0;
    int m_eventsAfterEnd = 0;
    bool m_cut = false;
    std::optional<ChatServiceError> m_error;
};
