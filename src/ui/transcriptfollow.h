#pragma once

#include "engine/scrollcontroller.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// Hands the transcript's change events to the scroll follower, and keeps a streaming reply from
// pulling the list back while the user scrolls it.
//
// The follower ignores geometry reports for a short echo window after each of its own scrolls.
// A reply grows every flush interval, well inside that window, so if each growth scrolled, the
// user's own scroll would always fall in an echo window and be undone by the next growth. So
// while the user scrolls (`userScrolling`, bound to the list's drag, flick, wheel and scroll bar),
// and for one echo window after, growth does not scroll; then the position the user left is
// reported once more, and the follower decides whether to keep following. A content change in
// progress at that moment makes the follower ignore reports, so the decision waits for its end.
class TranscriptFollow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ScrollController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(bool streaming READ streaming WRITE setStreaming NOTIFY streamingChanged)
    Q_PROPERTY(bool userScrolling READ userScrolling WRITE setUserScrolling NOTIFY userScrollingChanged)
    // Growth does not scroll: the user scrolls, or did so within the last echo window.
    Q_PROPERTY(bool holding READ holding NOTIFY holdingChanged)

public:
    explicit TranscriptFollow(QObject *parent = nullptr);

    ScrollController *controller() const { return m_controller; }
    void setController(ScrollController *controller);
    bool streaming() const { return m_streaming; }
    void setStreaming(bool streaming);
    bool userScrolling() const { return m_userScrolling; }
    void setUserScrolling(bool scrolling);
    bool holding() const { return m_userScrolling || m_settle.isActive() || m_awaitingChangeEnd; }

    // The number of messages changed: always brings the end into view (unless a change is in
    // progress).
    Q_INVOKABLE void messageCountChanged();
    // The last message's text changed length.
    Q_INVOKABLE void lastMessageGrew();

signals:
    void controllerChanged();
    void streamingChanged();
    void userScrollingChanged();
    void holdingChanged();

private:
    void settled();
    void decide();
    void contentChangeEnded();

    QPointer<ScrollController> m_controller;
    bool m_streaming = false;
    bool m_userScrolling = false;
    bool m_awaitingChangeEnd = false;
    QTimer m_settle;
};
