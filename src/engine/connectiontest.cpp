/*
 * Runs a single test as a chain of asynchronous steps that share one clock. The model list request
 * comes first, and only its 404 or 405 failure leads on to the chat request. The callbacks of both
 * requests report through end(), which stores the outcome and signals it.
 */
#include "connectiontest.h"

#include "services/chatservice.h"
#include "services/modelsservice.h"

ConnectionTest::ConnectionTest(QNetworkAccessManager *network, QObject *parent)
    : QObject(parent)
    , m_network(network)
{ }

ConnectionTest::~ConnectionTest()
{
    abandon();
}

void ConnectionTest::abandon()
{
    if (m_fetch) {
        m_fetch->cancel();
        m_fetch->deleteLater();
    }
    if (m_chat) {
        disconnect(m_chat, nullptr, this, nullptr);
        m_chat->cancel();
        m_chat->deleteLater();
    }
}

void ConnectionTest::start(const Provider &provider)
{
    abandon();
    m_running = true;
    emit changed();
    // Not restarted for the chat fallback, so a 60 ms refusal followed by a 200 ms chat reply
    // reads as 260 ms.
    m_clock.start();
    m_fetch = ModelsService(m_network).fetchModels(provider, this);
    connect(m_fetch, &ModelsFetch::finished, this, [this](const QStringList &models) {
        m_fetch->deleteLater();
        const qint64 ms = m_clock.elapsed();
        end(true,
            models.size() == 1 ? tr("Connected in %1 ms — 1 model").arg(ms)
                               : tr("Connected in %1 ms — %2 models").arg(ms).arg(models.size()));
    });
    // The provider is captured by value because the reference passed in may be gone when the
    // failure arrives.
    connect(m_fetch, &ModelsFetch::failed, this, [this, provider](const ModelsFetchError &error) {
        m_fetch->deleteLater();
        // Other failures, such as a 401 or a 500, end the test with their own description.
        const bool noList = error.kind == ModelsFetchError::Kind::http && (error.status == 404 || error.status == 405);
        if (noList)
            chatInstead(provider);
        else
            end(false, error.description());
    });
}

void ConnectionTest::chatInstead(const Provider &provider)
{
    const ChatMessages hello {ChatMessage::make(ChatRole::user, QStringLiteral("Hi"))};
    ConversationSettings oneToken;
    oneToken.parameters.maxTokens = 1;
    m_chat = ChatService(m_network).stream(provider, hello, oneToken, this);
    // Any event or a normal end means the endpoint answered a chat; the rest is not needed.
    const auto answered = [this] {
        ChatStream *chat = m_chat;
        // Cut off before cancelling, so nothing the stream still emits can end the test a second
        // time.
        disconnect(chat, nullptr, this, nullptr);
        chat->cancel();
        chat->deleteLater();
        end(true, tr("Connected in %1 ms").arg(m_clock.elapsed()));
    };
    connect(m_chat, &ChatStream::eventReceived, this, answered);
    connect(m_chat, &ChatStream::finished, this, answered);
    connect(m_chat, &ChatStream::failed, this, [this](const ChatServiceError &error) {
        m_chat->deleteLater();
        end(false, error.description());
    });
}

void ConnectionTest::reportProblem(const QString &problem)
{
    abandon();
    end(false, problem);
}

void ConnectionTest::end(bool succeeded, const QString &text)
{
    // All three values are set before the shared signal, so a reader never sees a mix of two
    // tests.
    m_running = false;
    m_succeeded = succeeded;
    m_resultText = text;
    emit changed();
}
