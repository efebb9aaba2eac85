#pragma once

#include "model/provider.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class ChatStream;
class ModelsFetch;
class QNetworkAccessManager;

// The provider editor's "Test connection": asks for the model list with the fields as typed and
// says in plain words how it went, with the round trip ("Connected in 180 ms — 42 models"). A
// provider without a model list (404 or 405 there) is asked for a one-token chat reply instead,
// which is stopped at its first sign of life. A failure reads as it would for a send. Starting again
// abandons the test under way. Main thread only.
class ConnectionTest : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY changed)
    // The outcome of the last test; empty before the first one ends.
    Q_PROPERTY(QString resultText READ resultText NOTIFY changed)
    Q_PROPERTY(bool succeeded READ succeeded NOTIFY changed)

public:
    explicit ConnectionTest(QNetworkAccessManager *network, QObject *parent = nullptr);
    ~ConnectionTest() override;

    bool running() const { return m_running; }
    QString resultText() const { return m_resultText; }
    bool succeeded() const { return m_succeeded; }

    void start(const Provider &provider);
    // Ends the test under way (if any) as failed with this text, without asking anyone.
    void reportProblem(const QString &problem);

signals:
    void changed();

private:
    void chatInstead(const Provider &provider);
    void end(bool succeeded, const QString &text);
    void abandon();

    QNetworkAccessManager *m_network;
    QPointer<ModelsFetch> m_fetch;
    QPointer<ChatStream> m_chat;
    QElapsedTimer m_clock;
    bool m_running = false;
    QString m_resultText;
    bool m_succeeded = false;
};
