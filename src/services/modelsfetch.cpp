/*
 * Runs one model-list request from GET to a single closing signal. onReadyRead gathers the body in
 * m_body, and onFinished takes what is left, sorts out the failures and hands a good body to
 * ModelList::parse. Failures go through fail(), which logs, lets go of the reply and emits.
 * m_ended guards against a second ending, and m_reply is null before sending and after reading
 * stops.
 */
#include "modelsfetch.h"

#include "modellist.h"
#include "networklogging.h"
#include "providerendpoint.h"
#include "providerreply.h"
#include "replylimits.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>
#include <QTimer>

namespace {

// A body that is not valid UTF-8 gives no text at all.
QString utf8OrEmpty(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    return decoder.hasError() ? QString() : text;
}

} // namespace

ModelsFetch::ModelsFetch(QObject *parent)
    : QObject(parent)
{ }

ModelsFetch::~ModelsFetch()
{
    stopReading();
}

void ModelsFetch::send(QNetworkAccessManager *network, const QNetworkRequest &request)
{
    m_reply = network->get(request);
    // Makes the reply a child of the fetch, so it cannot outlive the fetch while still attached.
    m_reply->setParent(this);
    connect(m_reply, &QNetworkReply::readyRead, this, &ModelsFetch::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &ModelsFetch::onFinished);
}

void ModelsFetch::failSoon(const ModelsFetchError &error)
{
    // The error is copied into the lambda, and with this as context the call is dropped if the
    // fetch is destroyed first.
    QTimer::singleShot(0, this, [this, error] { fail(error); });
}

void ModelsFetch::cancel()
{
    stopReading();
    // Also silences a failure still queued by failSoon(), since fail() returns once this is set.
    m_ended = true;
}

void ModelsFetch::onReadyRead()
{
    collectBody();
}

bool ModelsFetch::collectBody()
{
    m_body.append(m_reply->readAll());
    if (m_body.size() <= ReplyLimits::maxModelListBytes)
        return true;
    // Frees the oversized body at once rather than when the owner deletes the fetch.
    m_body = QByteArray();
    fail(ModelsFetchError::listTooLong());
    return false;
}

void ModelsFetch::onFinished()
{
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError networkError = m_reply->error();
    // Comes before the status check, because a failed connection has no status either and would
    // otherwise read as a non-HTTP answer.
    if (ProviderReply::isTransportError(networkError)) {
        fail(ModelsFetchError::transport(*m_reply));
        return;
    }
    if (!status.isValid()) {
        fail(ModelsFetchError::http(-1, QCoreApplication::translate("ModelsFetch", "No HTTP response")));
        return;
    }
    // Picks up bytes not yet read. The size is judged before the status, so an oversized 404 page
    // ends as listTooLong, not as HTTP 404.
    if (!collectBody())
        return;
    const int code = status.toInt();
    if (code < 200 || code > 299) {
        fail(ModelsFetchError::http(code, utf8OrEmpty(m_body)));
        return;
    }
    // A 2xx body Qt could not decode (a Content-Encoding that is not what it says) is no list.
    if (networkError != QNetworkReply::NoError) {
        fail(ModelsFetchError::transport(*m_reply));
        return;
    }
    const auto models = ModelList::parse(m_body);
    if (const auto *error = std::get_if<ModelsFetchError>(&models)) {
        fail(*error);
        return;
    }
    stopReading();
    // Marked ended before the signal, which comes last because its slot may delete the fetch.
    m_ended = true;
    emit finished(std::get<QStringList>(models));
}

void ModelsFetch::fail(const ModelsFetchError &error)
{
    if (m_ended)
        return;
    // Logging needs the reply's URL, so it must precede stopReading(), which clears m_reply.
    // Errors from failSoon() have no reply and are not logged.
    if (m_reply) {
        const QString where = NetworkLogging::where(m_reply->request().url());
        if (error.kind == ModelsFetchError::Kind::transport)
            qCWarning(lcNetwork) << "Model list request to" << where << "failed:" << error.networkError
                                 << error.payload;
        else if (error.kind == ModelsFetchError::Kind::http)
            qCWarning(lcNetwork) << "Model list request to" << where << "answered HTTP" << error.status;
        else
            qCWarning(lcNetwork) << "Model list from" << where << "could not be read:" << error.payload;
    }
    stopReading();
    m_ended = true;
    emit failed(error);
}

void ModelsFetch::stopReading()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    // Cleared before the discard, so a call that comes back in here returns at the check above.
    m_reply = nullptr;
    ProviderReply::discard(reply, this);
}
