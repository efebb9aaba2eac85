#pragma once

#include "engine/messagelistmodel.h"

#include <QObject>
#include <QPointer>

// The find bar over the open conversation's transcript: every occurrence of the text's terms
// (case and accents ignored, as in search) in the messages' content and reasoning, counted in
// transcript order, one of them current. next() and previous() wrap around; each move says which
// message to bring into view (reveal). The count follows the messages as they change (a reply
// streaming in, another conversation opened). close() hides the bar and drops the matches, so
// nothing stays highlighted. Main thread only.
class FindController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(MessageListModel *messages READ messages WRITE setMessages NOTIFY messagesChanged)
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int count READ count NOTIFY matchesChanged)
    // 1-based number of the current match; 0 when there is none.
    Q_PROPERTY(int current READ current NOTIFY matchesChanged)
    // "3 of 12", "No matches", or empty while the text is blank.
    Q_PROPERTY(QString status READ status NOTIFY matchesChanged)
    // Upper-case UUID of the message holding the current match; empty when none.
    Q_PROPERTY(QString currentMessageId READ currentMessageId NOTIFY matchesChanged)
    // The folded terms the transcript marks while the bar is shown; empty when it is closed.
    Q_PROPERTY(QStringList needles READ needles NOTIFY needlesChanged)

public:
    explicit FindController(QObject *parent = nullptr);

    MessageListModel *messages() const { return m_messages; }
    void setMessages(MessageListModel *messages);
    bool isActive() const { return m_active; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    int count() const { return int(m_matches.size()); }
    int current() const { return m_current + 1; }
    QString status() const;
    QString currentMessageId() const;
    QStringList needles() const;

    struct Match
    {
        int message = 0;
        bool inReasoning = false;
        qsizetype start = 0;
        qsizetype end = 0;

        bool operator==(const Match &) const = default;
    };
    const QList<Match> &matches() const { return m_matches; }

    // Shows the bar with this text (a search result opened) and reveals the first match.
    Q_INVOKABLE void open(const QString &text);
    // Ctrl+F: shows the bar, keeping the last text.
    Q_INVOKABLE void show();
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void close();

signals:
    void messagesChanged();
    void activeChanged();
    void textChanged();
    void matchesChanged();
    void needlesChanged();
    // The view brings that row of messages into view.
    void reveal(int message);
    // The view moves the keyboard focus into the bar's field.
    void focusRequested();

private:
    void recount();
    void move(int step);
    void setActive(bool active);

    QPointer<MessageListModel> m_messages;
    bool m_active = false;
    QString m_text;
    QList<Match> m_matches;
    int m_current = -1;
};
