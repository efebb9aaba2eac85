#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QQuickWindow;
class ChatViewModel;

// Measurement hooks on the real main window for bench/ (built into orvane-probe only). Prints
// "probe <name> <value>" lines to stderr:
//   first-frame (ms): process start to the main window's first frame;
//   reply-first-frame (ms): a Return key press to the first frame that shows reply text;
//   rss-mb: resident memory when the probe ends the program.
// ORVANE_PROBE_SEND=TEXT types TEXT into the composer and presses Return one second after the
// first frame. ORVANE_PROBE_QUIT_MS=N ends the program N ms after the first frame (or after the
// reply's first frame when sending).
class LatencyProbe : public QObject
{
    Q_OBJECT
public:
    explicit LatencyProbe(QQuickWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onFrameSwapped();
    void sendProbeMessage();
    void watchReply();
    void quitLater();
    static double msSinceProcessStart();
    static double residentMegabytes();
    static void print(const char *name, double value);

    QPointer<QQuickWindow> m_window;
    QPointer<ChatViewModel> m_viewModel;
    QElapsedTimer m_sincePress;
    int m_countAtPress = 0;
    bool m_firstFrameSeen = false;
    bool m_replyVisible = false; // the reply has text; the next frame shows it
};
