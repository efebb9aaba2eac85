#pragma once

#include "model/conversationstore.h"
#include "search/searchservice.h"
#include "searchresultmodel.h"

#include <QObject>
#include <QPointer>
#include <memory>

// The search field of a main window: every change of text asks the store's search index (kept
// off the GUI thread by SearchService) and the newest answer fills results; answers to older
// text are dropped. The index follows the store: each change of its list is handed to the index
// once the file has been read. Main thread only.
class ConversationSearch : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ConversationStore *chats READ chats WRITE setChatsFromView NOTIFY chatsChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(SearchResultModel *results READ results CONSTANT)
    // True while the text has terms: the sidebar lists results instead of the conversations.
    Q_PROPERTY(bool active READ isActive NOTIFY textChanged)
    // True while the index is being brought up to the history (at first, a build from nothing).
    Q_PROPERTY(bool indexing READ isIndexing NOTIFY indexingChanged)
    // True once results show the answer to the current text.
    Q_PROPERTY(bool answered READ isAnswered NOTIFY answeredChanged)

public:
    explicit ConversationSearch(QObject *parent = nullptr);
    ~ConversationSearch() override;

    // indexPath empty: SearchIndex::defaultPath of the store's file.
    void setChats(ConversationStore *chats, const QString &indexPath = QString());
    ConversationStore *chats() const { return m_chats; }
    void setChatsFromView(ConversationStore *chats) { setChats(chats); }

    QString text() const { return m_text; }
    void setText(const QString &text);
    SearchResultModel *results() const { return m_results; }
    bool isActive() const;
    bool isIndexing() const;
    bool isAnswered() const { return m_answered; }
    SearchService *service() const { return m_service.get(); }

    // Selects the conversation of that result row; returns its id text (empty for a bad row).
    Q_INVOKABLE QString open(int row);
    Q_INVOKABLE void clear() { setText(QString()); }

    // Waits until the index has caught up with the store's list as it is now; for tests and
    // benchmarks.
    void flush();

signals:
    void chatsChanged();
    void textChanged();
    void indexingChanged();
    void answeredChanged();
    // A result was opened: the window shows the conversation and finds the text in it.
    void opened(const QString &conversationID, const QString &text);

private:
    void scheduleIndex();
    void ask();
    void take(quint64 ticket, const SearchHits &hits);
    void setAnswered(bool answered);

    static constexpr int resultLimit = 50;

    QPointer<ConversationStore> m_chats;
    std::unique_ptr<SearchService> m_service;
    SearchResultModel *m_results;
    QString m_text;
    quint64 m_ticket = 0;
    bool m_answered = true;
    bool m_indexScheduled = false;
};
