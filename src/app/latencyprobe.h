#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QQuickWindow;
class ChatViewModel;

// Measurement hooks for bench/, off unless ORVANE_PROBE=1. It prints to stderr, one
// "probe <name> <milliseconds>" line each:
//   first-frame: process start to the main window's first frame;
//   reply-first-frame: a Return key press in the composer to the first frame that shows reply text
//   (with ORVANE_PROBE_SEND=TEXT it types TEXT into the composer and presses Return itself, one
//   second after the first frame, then quits ORVANE_PROBE_QUIT_MS after that frame if set).
class LatencyProbe : public QObject
{
    Q_OBJECT
public:
    static bool enabled();
    explicit LatencyProbe(QQuickWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onFrameSwapped();
    void sendProbeMessage();
    void watchReply();
    static double msSinceProcessStart();
    static void print(const char *name, double milliseconds);

    QPointer<QQuickWindow> m_window;
    QPointer<ChatViewModel> m_viewModel;
    QElapsedTimer m_sincePress;
    bool m_firstFrameSeen = false;
    bool m_replyVisible = false; // the reply has text; the next frame shows it
};
