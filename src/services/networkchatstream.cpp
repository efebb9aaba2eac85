#include "networkchatstream.h"

#include "networklogging.h"
#include "providerendpoint.h"
#include "providerreply.h"
#include "replylimits.h"
#include "ssewire.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

// The longest prefix of at most `limit` bytes that does not split a UTF-8 sequence.
QByteArray utf8Prefix(const QByteArray &bytes, qsizetype limit)
{
    qsizetype end = limit;
    while (end > 0 && (static_cast<unsigned char>(bytes.at(end)) & 0xC0) == 0x80)
        --end;
    return bytes.left(end);
}

// The size of the text in UTF-8, counted without encoding it.
qsizetype utf8Size(const QString &text)
{
    qsizetype size = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        // Each half of a surrogate pair stands for two of the four bytes.
        size += unit < 0x80 ? 1 : (unit < 0x800 || c.isSurrogate()) ? 2 : 3;
    }
    return size;
}

} // namespace

NetworkChatStream::NetworkChatStream(ProviderWire wire, QObject *parent)
    : ChatStream(parent)
    , m_wire(wire)
{ }

NetworkChatStream::~NetworkChatStream()
{
    stopReading();
}

void NetworkChatStream::send(QNetworkAccessManager *network, const ChatRequest &request)
{
    m_reply = network->post(request.request, request.body);
    m_reply->setParent(this);
    connect(m_reply, &QNetworkReply::readyRead, this, &NetworkChatStream::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &NetworkChatStream::onFinished);
}

void NetworkChatStream::failSoon(const ChatServiceError &error)
{
    QTimer::singleShot(0, this, [this, error] { endWithError(error); });
}

void NetworkChatStream::cancel()
{
    stopReading();
    endNormally();
}

std::optional<int> NetworkChatStream::status() const
{
    const QVariant code = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!code.isValid())
        return std::nullopt;
    return code.toInt();
}

void NetworkChatStream::onReadyRead()
{
    // Without a status yet (a 401 is only known at the end, a non-HTTP answer never) the bytes
    // stay in the reply until finished.
    const std::optional<int> code = status();
    if (!code)
        return;
    if (isSuccess(*code))
        readStreamLines(m_reply->readAll());
    else
        collectErrorBody(m_reply->readAll());
}

void NetworkChatStream::onFinished()
{
    const std::optional<int> code = status();
    if (!code) {
        // A failed connection is the transport's error; an answer without a status is not HTTP.
        failWith(
            ProviderReply::isTransportError(m_reply->error())
                ? ChatServiceError::transport(*m_reply)
                : ChatServiceError::http(-1, QCoreApplication::translate("NetworkChatStream", "No HTTP response")));
        return;
    }
    if (!isSuccess(*code)) {
        if (!collectErrorBody(m_reply->readAll()))
            return;
        if (ProviderReply::isTransportError(m_reply->error()))
            failWith(ChatServiceError::transport(*m_reply));
        else
            failWithErrorBody(*code);
        return;
    }
    if (!readStreamLines(m_reply->readAll()))
        return;
    // Not only a broken connection: a 2xx body Qt could not decode (a Content-Encoding that is
    // not what it says) ends without bytes, and that is no normal end either.
    if (m_reply->error() != QNetworkReply::NoError) {
        failWith(ChatServiceError::transport(*m_reply));
        return;
    }
    // An unterminated last line still adds its text, but it is no end marker.
    const QByteArray rest = m_lines.takeRest();
    m_readingUnterminated = true;
    if (!rest.isEmpty() && !handleLine(rest))
        return;
    endBody(m_wire == ProviderWire::openAI && m_sawStopReason);
}

void NetworkChatStream::endBody(bool marked)
{
    stopReading();
    const QPointer<NetworkChatStream> self(this);
    const ThinkTagSplitter::Pieces held = m_thinkTags.finish();
    if (!emitPieces(held.reasoning, held.text) || !self)
        return;
    if (!marked)
        setCut();
    endNormally();
}

bool NetworkChatStream::emitPieces(const QString &reasoning, const QString &text)
{
    if (!reasoning.isEmpty() && !emitPiece(ChatEvent::makeReasoning(reasoning)))
        return false;
    return text.isEmpty() || emitPiece(ChatEvent::makeDelta(text));
}

bool NetworkChatStream::emitPiece(ChatEvent event)
{
    // The piece that would pass the limit is not delivered: the reply keeps what fitted.
    m_replyTextBytes += utf8Size(event.text);
    if (m_replyTextBytes > ReplyLimits::maxReplyTextBytes) {
        failWith(ChatServiceError::replyTooLong());
        return false;
    }
    const QPointer<NetworkChatStream> self(this);
    emit eventReceived(event);
    return self && !hasEnded();
}

void NetworkChatStream::failWith(const ChatServiceError &error)
{
    // Quiet in the window beyond the error line: the status and address say where to look.
    if (m_reply) {
        const QString where = NetworkLogging::where(m_reply->request().url());
        if (error.kind == ChatServiceError::Kind::transport)
            qCWarning(lcNetwork) << "Chat request to" << where << "failed:" << error.networkError << error.payload;
        else
            qCWarning(lcNetwork) << "Chat request to" << where << "answered HTTP" << error.status;
    }
    stopReading();
    endWithError(error);
}

bool NetworkChatStream::readStreamLines(const QByteArray &bytes)
{
    const QList<QByteArray> lines = m_lines.push(bytes);
    for (const QByteArray &line : lines) {
        if (!handleLine(line))
            return false;
    }
    if (m_lines.hasOverflowed()) {
        failWith(ChatServiceError::lineTooLong());
        return false;
    }
    return true;
}

bool NetworkChatStream::handleLine(const QByteArray &line)
{
    const SseWire::Parsed parsed = SseWire::parseSSELine(QString::fromUtf8(line), m_wire);
    const QPointer<NetworkChatStream> self(this);
    if (!parsed.stopReason.isEmpty() && !m_readingUnterminated)
        m_sawStopReason = true;
    switch (parsed.kind) {
    case SseWire::Parsed::Kind::nothing:
        break;
    case SseWire::Parsed::Kind::delta: {
        const ThinkTagSplitter::Pieces pieces = m_wire == ProviderWire::openAI
            ? m_thinkTags.push(parsed.text)
            : ThinkTagSplitter::Pieces {{}, parsed.text};
        if (!emitPieces(parsed.reasoning + pieces.reasoning, pieces.text))
            return false;
        break;
    }
    case SseWire::Parsed::Kind::signature:
        if (!emitPiece(ChatEvent::makeSignature(parsed.text)))
            return false;
        break;
    case SseWire::Parsed::Kind::redactedThinking:
        if (!emitPiece(ChatEvent::makeRedactedThinking(parsed.text)))
            return false;
        break;
    case SseWire::Parsed::Kind::usage:
        emit eventReceived(ChatEvent::makeUsage(parsed.usage));
        break;
    case SseWire::Parsed::Kind::end:
        endBody(!m_readingUnterminated);
        return false;
    case SseWire::Parsed::Kind::error:
        stopReading();
        if (parsed.usageBeforeError)
            emit eventReceived(ChatEvent::makeUsage(*parsed.usageBeforeError));
        if (self)
            endWithError(ChatServiceError::provider(parsed.text));
        return false;
    }
    if (parsed.cutForLength && self && !hasEnded())
        emit eventReceived(ChatEvent::makeCutForLength());
    return self && !hasEnded();
}

bool NetworkChatStream::collectErrorBody(const QByteArray &bytes)
{
    // The lines of an error body are run together, so every line terminator simply goes.
    QByteArray text = bytes;
    text.replace('\r', QByteArray()).replace('\n', QByteArray());
    m_errorBody.append(text);
    if (m_errorBody.size() <= maxErrorBodyBytes)
        return true;
    // An endless or huge error page: keep the start, mark the cut and stop reading now.
    m_errorBody = utf8Prefix(m_errorBody, maxErrorBodyBytes);
    m_errorBodyCut = true;
    failWithErrorBody(*status());
    return false;
}

void NetworkChatStream::failWithErrorBody(int code)
{
    QString body = QString::fromUtf8(m_errorBody);
    if (m_errorBodyCut)
        body += QStringLiteral("…");
    failWith(ChatServiceError::http(code, body));
}

void NetworkChatStream::stopReading()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    ProviderReply::discard(reply, this);
}
