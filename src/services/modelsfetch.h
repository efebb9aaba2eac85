#pragma once

#include "modelsfetcherror.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// One model-list request in flight, made by ModelsService::fetchModels. It ends exactly once,
// always from the event loop (never inside fetchModels): finished() with the sorted identifiers
// (possibly none) or failed(). cancel() aborts the request at once and nothing is emitted
// afterwards: a cancelled fetch has no list to report. The owner may delete it once it ended.
// The body is read as it arrives and never held past ReplyLimits::maxModelListBytes.
class ModelsFetch : public QObject
{
    Q_OBJECT
public:
    explicit ModelsFetch(QObject *parent = nullptr);
    ~ModelsFetch() override;

    void cancel();
    bool hasEnded() const { return m_ended; }

signals:
    void finished(const QStringList &models);
    void failed(const ModelsFetchError &error);

private:
    friend class ModelsService;
    void send(QNetworkAccessManager *network, const QNetworkRequest &request);
    void failSoon(const ModelsFetchError &error);
    void onReadyRead();
    void onFinished();
    // False once the body passed the limit and the fetch failed.
    bool collectBody();
    void fail(const ModelsFetchError &error);
    void stopReading();

    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    bool m_ended = false;
};
