#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>

class TextClipboard;

// A copy button's action and its feedback: copy() puts the text on the clipboard and makes
// `copied` true for feedbackDuration. Each press schedules its own reset and none is cancelled,
// so a second press within the period keeps the check mark only until the first press's reset.
// One instance per button owner (a message bubble, a code block); its state lives as long as it.
// The timer is injectable so tests step it instead of waiting.
class CopyFeedback : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)

public:
    static constexpr std::chrono::milliseconds feedbackDuration {1200};

    // Runs fn once after delay; a QTimer single shot unless a test replaces it.
    using Scheduler = std::function<void(std::chrono::milliseconds delay, std::function<void()> fn)>;

    // Copies to the desktop's clipboard.
    explicit CopyFeedback(QObject *parent = nullptr);
    CopyFeedback(TextClipboard &clipboard, QObject *parent = nullptr);

    bool copied() const { return m_copied; }
    void setScheduler(Scheduler scheduler);

    Q_INVOKABLE void copy(const QString &text);

signals:
    void copiedChanged();

private:
    void setCopied(bool copied);

    TextClipboard &m_clipboard;
    bool m_copied = false;
    Scheduler m_scheduler;
};
