/*
 * Follows a Return press to the frame that shows the reply. The event filter starts the clock, the
 * message model's length signal marks the reply as visible, and the next swapped frame prints the
 * elapsed time and clears both. The first swapped frame instead prints the startup time and
 * schedules either the quit or the automatic message. That message enters as key events on the
 * window, so it passes the same filter as a real press.
 */
#include "latencyprobe.h"

#include "engine/chatviewmodel.h"
#include "engine/messagelistmodel.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>

LatencyProbe::LatencyProbe(QQuickWindow *window)
    : QObject(window)
    , m_window(window)
{
    // Direct, so the clock is read as the frame is swapped and not after a wait in an event queue.
    connect(window, &QQuickWindow::frameSwapped, this, &LatencyProbe::onFrameSwapped, Qt::DirectConnection);
    window->installEventFilter(this);
}

double LatencyProbe::msSinceProcessStart()
{
    // Field 22 of /proc/self/stat is the start time in clock ticks after boot.
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The program name in field 2 stands in parentheses and may hold spaces, so the split starts
    // after the last ')'. Index 0 is then field 3, which puts field 22 at index 19.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double startSeconds = fields.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec now {};
    // This clock counts from boot too. At 100 ticks per second, a start at tick 12345 is 123.45 s;
    // read at 123.95 s, the result is 500 ms.
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - startSeconds) * 1000.0;
}

double LatencyProbe::residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The value is in kB: 204800 gives 200.0.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

void LatencyProbe::print(const char *name, double value)
{
    std::fprintf(stderr, "probe %s %.1f\n", name, value);
    std::fflush(stderr);
}

void LatencyProbe::quitLater()
{
    // Unset or not a number reads as 0, which leaves the program running.
    const int delay = qEnvironmentVariableIntValue("ORVANE_PROBE_QUIT_MS");
    if (delay <= 0)
        return;
    QTimer::singleShot(delay, this, [] {
        print("rss-mb", residentMegabytes());
        QCoreApplication::quit();
    });
}

void LatencyProbe::onFrameSwapped()
{
    if (!m_firstFrameSeen) {
        m_firstFrameSeen = true;
        print("first-frame", msSinceProcessStart());
        if (qEnvironmentVariableIsEmpty("ORVANE_PROBE_SEND"))
            quitLater();
        else
            QTimer::singleShot(1000, this, &LatencyProbe::sendProbeMessage);
        return;
    }
    if (m_replyVisible && m_sincePress.isValid()) {
        print("reply-first-frame", double(m_sincePress.nsecsElapsed()) / 1e6);
        m_sincePress.invalidate();
        m_replyVisible = false;
        quitLater();
    }
}

bool LatencyProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat()) {
            m_sincePress.start();
            m_replyVisible = false;
            // Looks up the view model if it is not known yet, so it comes before the count. The
            // filter runs before the window handles the key, so the count does not yet include the
            // rows this press adds.
            watchReply();
            if (m_viewModel)
                m_countAtPress = m_viewModel->messageModel()->count();
        }
    }
    return QObject::eventFilter(watched, event);
}

void LatencyProbe::watchReply()
{
    if (m_viewModel)
        return;
    m_viewModel = m_window->findChild<ChatViewModel *>();
    if (!m_viewModel)
        return;
    MessageListModel *messages = m_viewModel->messageModel();
    // With 4 rows at the press, the user message makes 5 and the reply 6, so text is accepted from
    // a count of 6 on.
    connect(messages, &MessageListModel::lastContentLengthChanged, this, [this, messages] {
        // The reply is the second row after the press (the user message comes first).
        const bool replyHasText = messages->count() >= m_countAtPress + 2 && messages->lastContentLength() > 0;
        if (m_sincePress.isValid() && replyHasText)
            m_replyVisible = true;
    });
}

void LatencyProbe::sendProbeMessage()
{
    if (!m_window)
        return;
    if (auto *viewModel = m_window->findChild<ChatViewModel *>())
        viewModel->setInput(qEnvironmentVariable("ORVANE_PROBE_SEND"));
    // As a user clicking into the field would.
    m_window->requestActivate();
    if (auto *composer = m_window->findChild<QQuickItem *>(QStringLiteral("composerInput")))
        composer->forceActiveFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(m_window, &press);
    QCoreApplication::sendEvent(m_window, &release);
}
