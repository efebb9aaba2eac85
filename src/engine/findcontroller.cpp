/*
 * Turns the text into folded needles and keeps a flat list of their matches, with m_current as an
 * index into it or -1 for none. Changes of the text, the messages or the shown state lead to
 * recount, which rebuilds the list and tries to keep the current match. Counting needs the bar to
 * be active, so open and show set that first.
 */
#include "findcontroller.h"

#include "search/searchquery.h"
#include "text/searchfolding.h"

FindController::FindController(QObject *parent)
    : QObject(parent)
{ }

void FindController::setMessages(MessageListModel *messages)
{
    if (messages == m_messages)
        return;
    if (m_messages)
        disconnect(m_messages, nullptr, this, nullptr);
    m_messages = messages;
    if (messages) {
        connect(messages, &QAbstractItemModel::modelReset, this, &FindController::recount);
        connect(messages, &QAbstractItemModel::rowsInserted, this, &FindController::recount);
        connect(messages, &QAbstractItemModel::rowsRemoved, this, &FindController::recount);
        connect(messages, &QAbstractItemModel::dataChanged, this, &FindController::recount);
    }
    emit messagesChanged();
    recount();
}

void FindController::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    emit needlesChanged();
    // Forgetting the current match makes recount start at the first match of the new text instead
    // of looking for the old one.
    m_current = -1;
    recount();
    if (!m_matches.isEmpty())
        emit reveal(m_matches.at(m_current).message);
}

QString FindController::status() const
{
    if (SearchQuery::parse(m_text).isEmpty())
        return QString();
    if (m_matches.isEmpty())
        return tr("No matches");
    return tr("%1 of %2").arg(m_current + 1).arg(m_matches.size());
}

QStringList FindController::needles() const
{
    return m_active ? SearchQuery::parse(m_text).needles() : QStringList();
}

QString FindController::currentMessageId() const
{
    if (m_current < 0 || !m_messages)
        return QString();
    return m_messages->index(m_matches.at(m_current).message).data(MessageListModel::MessageIdRole).toString();
}

void FindController::recount()
{
    QList<Match> matches;
    const QStringList needles = SearchQuery::parse(m_text).needles();
    if (m_active && m_messages && !needles.isEmpty()) {
        for (int row = 0; row < m_messages->rowCount(); ++row) {
            const QModelIndex index = m_messages->index(row);
            // Reasoning is shown above the answer.
            for (const bool reasoning : {true, false}) {
                const QString text
                    = index.data(reasoning ? MessageListModel::ReasoningRole : MessageListModel::ContentRole)
                          .toString();
                for (const auto &[start, end] : SearchFolding::occurrences(text, needles))
                    matches.append({row, reasoning, start, end});
            }
        }
    }
    // Copied before the list is replaced. A match is the same if row, part, start and end are
    // equal: text added at the end of a message keeps it, while a row inserted above shifts it and
    // the first match becomes current.
    const Match kept = m_current >= 0 && m_current < m_matches.size() ? m_matches.at(m_current) : Match {};
    const bool hadCurrent = m_current >= 0;
    // An equal list still goes on when there are matches but no current one, so that the first
    // gets picked and announced.
    if (matches == m_matches && (hadCurrent || matches.isEmpty()))
        return;
    m_matches = matches;
    // Stays on the same match while text elsewhere changes.
    m_current = m_matches.isEmpty() ? -1 : 0;
    if (hadCurrent) {
        const auto same = std::find(m_matches.begin(), m_matches.end(), kept);
        if (same != m_matches.end())
            m_current = int(same - m_matches.begin());
    }
    emit matchesChanged();
}

void FindController::open(const QString &text)
{
    setActive(true);
    // setText would return early for equal text and reveal nothing, so the restart at the first
    // match is done here.
    if (text == m_text) {
        m_current = -1;
        recount();
        if (!m_matches.isEmpty())
            emit reveal(m_matches.first().message);
    } else {
        setText(text);
    }
    emit focusRequested();
}

void FindController::show()
{
    const bool was = m_active;
    setActive(true);
    // If the bar is already shown, the current match stays and just the focus is asked for.
    if (!was) {
        recount();
        if (!m_matches.isEmpty())
            emit reveal(m_matches.at(m_current).message);
    }
    emit focusRequested();
}

void FindController::move(int step)
{
    // On a closed bar, a step opens it at the first match instead of moving past it.
    if (!m_active) {
        show();
        return;
    }
    if (m_matches.isEmpty())
        return;
    const int size = int(m_matches.size());
    // In C++ the remainder keeps the sign, so size is added: with 5 matches, from 0 by -1 gives
    // -1, then 4.
    m_current = ((m_current + step) % size + size) % size;
    emit matchesChanged();
    emit reveal(m_matches.at(m_current).message);
}

void FindController::next()
{
    move(1);
}

void FindController::previous()
{
    move(-1);
}

void FindController::close()
{
    setActive(false);
    // Cleared before matchesChanged goes out, so currentMessageId does not index into the emptied
    // list. The text is kept for the next show().
    m_current = -1;
    if (!m_matches.isEmpty()) {
        m_matches.clear();
        emit matchesChanged();
    }
}

void FindController::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // needles is empty while inactive, so it changes with this flag.
    emit activeChanged();
    emit needlesChanged();
}
