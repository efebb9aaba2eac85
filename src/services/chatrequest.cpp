/*
 * Builds the HTTP request for one chat turn in either of two JSON formats. makeRequest settles the
 * URL and headers first, then checks the image count, builds the body for the provider's wire and
 * checks its serialized size; the first failure is returned in place of a request. The two body
 * builders share the helpers for text blocks, attachment lookup and the system prompt, but differ
 * in where system text goes, how attachments are ordered and which parameters are written.
 */
#include "chatrequest.h"

#include "providerendpoint.h"
#include "text/texttrim.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The Anthropic wire requires max_tokens, so this stands in when the settings give none.
constexpr qint64 anthropicDefaultMaxTokens = 4096;
// Room for the answer beside a thinking budget, which the Anthropic wire counts in max_tokens.
constexpr qint64 answerRoomBesideThinking = 1024;

// Both wires use this same shape for a piece of text, so the two content builders share it.
QJsonObject textBlock(const QString &text)
{
    return {{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), text}};
}

// A part the caller did not make ready (a file it could not find) goes as a note.
AttachmentPart partFor(const Attachment &attachment, const AttachmentParts &parts)
{
    if (const auto found = parts.constFind(attachment.id); found != parts.cend())
        return *found;
    AttachmentPart note;
    note.text = QStringLiteral("<file name=\"%1\">\n(This attachment is missing.)\n</file>").arg(attachment.name);
    return note;
}

// Without attachments the content is a plain string, otherwise an array. A message with an image
// and then a text file is sent as message text, file text, image: the images are held back in
// their own array until the loop is done.
QJsonValue openAIContent(const ChatMessage &message, const AttachmentParts &parts)
{
    if (message.attachments.isEmpty())
        return message.content;
    QJsonArray content {textBlock(message.content)};
    QJsonArray images;
    for (const Attachment &attachment : message.attachments) {
        const AttachmentPart part = partFor(attachment, parts);
        if (part.kind == AttachmentPart::Kind::text) {
            content.append(textBlock(part.text));
            continue;
        }
        // The image travels inside the JSON itself, as in data:image/png;base64, followed by the
        // encoded bytes.
        const QString url
            = QStringLiteral("data:%1;base64,").arg(part.mediaType) + QString::fromLatin1(part.imageBytes.toBase64());
        images.append(QJsonObject {{QStringLiteral("type"), QStringLiteral("image_url")},
                                   {QStringLiteral("image_url"), QJsonObject {{QStringLiteral("url"), url}}}});
    }
    for (const QJsonValue &image : std::as_const(images))
        content.append(image);
    return content;
}

// The order is the reverse of the OpenAI one: a message with a text file and then an image is sent
// as image, file text, message text. Here images go straight into content and the file texts wait
// in their own array.
QJsonValue anthropicContent(const ChatMessage &message, const AttachmentParts &parts)
{
    if (message.attachments.isEmpty())
        return message.content;
    QJsonArray content;
    QJsonArray texts;
    for (const Attachment &attachment : message.attachments) {
        const AttachmentPart part = partFor(attachment, parts);
        if (part.kind == AttachmentPart::Kind::text) {
            texts.append(textBlock(part.text));
            continue;
        }
        content.append(QJsonObject {
            {QStringLiteral("type"), QStringLiteral("image")},
            {QStringLiteral("source"),
             QJsonObject {{QStringLiteral("type"), QStringLiteral("base64")},
                          {QStringLiteral("media_type"), part.mediaType},
                          {QStringLiteral("data"), QString::fromLatin1(part.imageBytes.toBase64())}}},
        });
    }
    for (const QJsonValue &text : std::as_const(texts))
        content.append(text);
    content.append(textBlock(message.content));
    return content;
}

QJsonObject wireMessage(const ChatMessage &message, const QJsonValue &content)
{
    return {{QStringLiteral("role"), Role::rawValue(message.role)}, {QStringLiteral("content"), content}};
}

// Counts over the whole conversation, since each turn sends all its messages again. An attachment
// carried by two messages counts twice, just as it is sent twice.
qsizetype imageCount(const ChatMessages &messages, const AttachmentParts &parts)
{
    qsizetype count = 0;
    for (const ChatMessage &message : messages) {
        for (const Attachment &attachment : message.attachments)
            count += partFor(attachment, parts).kind == AttachmentPart::Kind::image ? 1 : 0;
    }
    return count;
}

// A prompt of nothing but whitespace counts as none; any other is returned untrimmed, exactly as
// the user wrote it.
QString systemPrompt(const ConversationSettings &settings)
{
    return TextTrim::whitespaceAndNewlines(settings.systemPrompt).isEmpty() ? QString() : settings.systemPrompt;
}

// The settings' prompt becomes a leading system message, and system messages within the
// conversation keep their place in the list. Optional parameters are written only when set, which
// leaves the provider's own defaults in force for the rest.
QJsonObject openAIBody(const Provider &provider, const ChatMessages &messages, const ConversationSettings &settings,
                       const AttachmentParts &parts)
{
    QJsonArray wireMessages;
    if (const QString system = systemPrompt(settings); !system.isEmpty())
        wireMessages.append(
            QJsonObject {{QStringLiteral("role"), QStringLiteral("system")}, {QStringLiteral("content"), system}});
    for (const ChatMessage &message : messages)
        wireMessages.append(wireMessage(message, openAIContent(message, parts)));
    // A streamed reply reports token counts on this wire only when include_usage asks for them.
    QJsonObject body {{QStringLiteral("model"), provider.model},
                      {QStringLiteral("stream"), true},
                      {QStringLiteral("stream_options"), QJsonObject {{QStringLiteral("include_usage"), true}}},
                      {QStringLiteral("messages"), wireMessages}};
    const ConversationParameters parameters = settings.parameters.acceptedBy(ProviderWire::openAI);
    if (parameters.temperature)
        body.insert(QStringLiteral("temperature"), *parameters.temperature);
    if (parameters.topP)
        body.insert(QStringLiteral("top_p"), *parameters.topP);
    if (parameters.maxTokens)
        body.insert(QStringLiteral("max_tokens"), *parameters.maxTokens);
    if (!parameters.reasoningEffort.isEmpty())
        body.insert(QStringLiteral("reasoning_effort"), parameters.reasoningEffort);
    return body;
}

// This wire takes system text in a top-level field and not as a message role, so system messages
// are lifted out of the list and gathered behind the settings' prompt, in conversation order.
QJsonObject anthropicBody(const Provider &provider, const ChatMessages &messages, const ConversationSettings &settings,
                          const AttachmentParts &parts)
{
    QJsonArray wireMessages;
    QStringList systemTexts;
    if (const QString system = systemPrompt(settings); !system.isEmpty())
        systemTexts.append(system);
    for (const ChatMessage &message : messages) {
        if (message.role == ChatRole::system)
            systemTexts.append(message.content);
        else
            wireMessages.append(wireMessage(message, anthropicContent(message, parts)));
    }
    const ConversationParameters parameters = settings.parameters.acceptedBy(ProviderWire::anthropic);
    qint64 maxTokens = parameters.maxTokens.value_or(anthropicDefaultMaxTokens);
    // The budget must stay below max_tokens. With no limit set, a budget of 8000 raises it from
    // 4096 to 9024, while a budget of 2000 needs only 3024 and leaves 4096 in place. A larger
    // limit chosen by the user is kept.
    if (parameters.thinkingBudget)
        maxTokens = std::max(maxTokens, *parameters.thinkingBudget + answerRoomBesideThinking);
    QJsonObject body {{QStringLiteral("model"), provider.model},
                      {QStringLiteral("max_tokens"), maxTokens},
                      {QStringLiteral("stream"), true},
                      {QStringLiteral("messages"), wireMessages}};
    // A blank line separates the gathered texts; with none gathered the field is left out
    // altogether.
    const QString system = systemTexts.join(QStringLiteral("\n\n"));
    if (!system.isEmpty())
        body.insert(QStringLiteral("system"), system);
    if (parameters.temperature)
        body.insert(QStringLiteral("temperature"), *parameters.temperature);
    if (parameters.topP)
        body.insert(QStringLiteral("top_p"), *parameters.topP);
    if (parameters.thinkingBudget)
        body.insert(QStringLiteral("thinking"),
                    QJsonObject {{QStringLiteral("type"), QStringLiteral("enabled")},
                                 {QStringLiteral("budget_tokens"), *parameters.thinkingBudget}});
    return body;
}

} // namespace

std::variant<ChatRequest, ChatServiceError>
ChatRequest::makeRequest(const Provider &provider, const ChatMessages &messages, const QString &apiKey,
                         const ConversationSettings &settings, const AttachmentParts &parts)
{
    // Any wire other than openAI is handled as Anthropic, both here and where the body is chosen
    // below. A new wire needs a case in both places, or its path and body would not match.
    const QString path
        = provider.wire == ProviderWire::openAI ? QStringLiteral("/chat/completions") : QStringLiteral("/messages");
    const std::optional<QUrl> url = ProviderEndpoint::url(provider.baseURL, path);
    if (!url)
        return ChatServiceError::invalidBaseURL();
    QNetworkRequest request = ProviderEndpoint::request(*url);
    request.setRawHeader("Content-Type", "application/json");
    // The key passed in replaces the one in the provider, on a copy so that the caller's provider
    // stays unchanged.
    Provider sent = provider;
    sent.apiKey = apiKey;
    QString headerProblem;
    switch (ProviderEndpoint::setHeaders(request, sent, &headerProblem)) {
    case ProviderEndpoint::HeaderFault::key:
        return ChatServiceError::invalidAPIKey();
    case ProviderEndpoint::HeaderFault::header:
        return ChatServiceError::invalidSettings(headerProblem);
    case ProviderEndpoint::HeaderFault::none:
        break;
    }
    // Checked before the body is built, so a refused conversation costs no base64 encoding.
    // Exactly 20 images pass; 21 are refused.
    if (const qsizetype images = imageCount(messages, parts); images > maxImages)
        return ChatServiceError::refused(
            QCoreApplication::translate("ChatRequest", "This conversation has %1 images; at most %2 can be sent.")
                .arg(images)
                .arg(maxImages));
    const QJsonObject body = provider.wire == ProviderWire::openAI ? openAIBody(provider, messages, settings, parts)
                                                                   : anthropicBody(provider, messages, settings, parts);
    // The limit applies to the serialized bytes, because base64 turns every 3 bytes into 4
    // characters: about 22.5 MB of raw images already fills the 30 MB.
    QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
    if (bytes.size() > maxBodyBytes)
        return ChatServiceError::refused(
            QCoreApplication::translate("ChatRequest",
                                        "The request with its attachments is %1 MB; at most %2 MB can be sent.")
                .arg(double(bytes.size()) / (1024 * 1024), 0, 'f', 1)
                .arg(maxBodyBytes / (1024 * 1024)));
    return ChatRequest {request, std::move(bytes)};
}
