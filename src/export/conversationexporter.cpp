/*
 * Renders a conversation as Markdown and writes it to disk together with its images.
 * exportMarkdown asks for a path and passes it to writeTranscript, which writes the images first,
 * then has markdown build the text with links to them, and writes that last. Both steps get the
 * image names from attachmentFiles, so it must give the same names for the same conversation or
 * the links would miss their files.
 */
#include "conversationexporter.h"

#include "model/atomicwrite.h"
#include "text/displaytext.h"
#include "text/texttrim.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString separator = QStringLiteral(" \u00B7 ");

// The pattern is fixed and does not follow the locale, for example "2024-03-05 09:07". The same
// conversation can show another time when exported in another time zone.
QString formattedDate(const Timestamp &moment)
{
    return moment.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The provider's total when it reported one (zero included); else input plus output when positive.
std::optional<qint64> tokenCount(const ChatMessage &message)
{
    if (!message.usage)
        return std::nullopt;
    // totalTokens is itself optional, so a reported 0 is returned as 0. Without it, 12 prompt and
    // 30 completion tokens give 42, while a sum of 0 gives none and the heading then shows no
    // count.
    if (message.usage->totalTokens)
        return message.usage->totalTokens;
    const qint64 sum = message.usage->promptTokens.value_or(0) + message.usage->completionTokens.value_or(0);
    return sum > 0 ? std::optional(sum) : std::nullopt;
}

// System and user headings return at once; an assistant heading goes on to take the model and the
// count, as in "## Assistant · m1 _(42 tokens)_".
QString heading(const ChatMessage &message)
{
    switch (message.role) {
    case ChatRole::system:
        return QStringLiteral("## System");
    case ChatRole::user:
        return QStringLiteral("## You");
    case ChatRole::assistant:
        break;
    }
    // The model the reply's request named, so a change of model mid-conversation shows.
    const QString title = message.model.isEmpty()
        ? QStringLiteral("## Assistant")
        : QStringLiteral("## Assistant") + separator + DisplayText::printable(message.model);
    if (const auto count = tokenCount(message))
        return title + QStringLiteral(" _(%1 tokens)_").arg(*count);
    return title;
}

// Every line behind "> ", blank ones as ">", so the block stays one quote; nothing for a prompt
// that holds only white space, which is never sent either.
QString quotedBlock(const QString &text)
{
    if (TextTrim::whitespaceAndNewlines(text).isEmpty())
        return {};
    QString block;
    // "a\n\nb" splits into "a", "" and "b" and becomes "> a", ">" and "> b", each on its own line.
    for (const QString &line : text.split(u'\n'))
        block += line.isEmpty() ? QStringLiteral(">\n") : QStringLiteral("> ") + line + u'\n';
    // The extra newline leaves a blank line that separates the quote from the text after it.
    return block + u'\n';
}

// The reasoning folded away before the answer. A closing tag inside it would end the block
// early and spill the rest into the answer, so it is written as a character reference.
QString thinkingBlock(const QString &reasoning)
{
    QString body = reasoning;
    // HTML tag names ignore case, so "</DETAILS>" must be caught too; it comes out as
    // "&lt;/details>". The blank lines around the body let Markdown renderers format it as
    // Markdown instead of raw HTML.
    body.replace(QStringLiteral("</details>"), QStringLiteral("&lt;/details>"), Qt::CaseInsensitive);
    return QStringLiteral("<details><summary>Thinking</summary>\n\n") + body + QStringLiteral("\n\n</details>\n\n");
}

// The units are powers of 1024 with one decimal: 1023 gives "1023 B", 1536 gives "1.5 KiB" and
// 1048576 gives "1.0 MiB".
QString sizeText(qint64 bytes)
{
    return bytes < 1024       ? QStringLiteral("%1 B").arg(bytes)
        : bytes < 1024 * 1024 ? QStringLiteral("%1 KiB").arg(double(bytes) / 1024, 0, 'f', 1)
                              : QStringLiteral("%1 MiB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
}

// One line per attachment; an image written beside the transcript is a link to its file.
QString attachmentList(const ChatMessage &message, const QHash<QUuid, QString> &files, const QString &folder)
{
    if (message.attachments.isEmpty())
        return {};
    QString list;
    for (const Attachment &attachment : message.attachments) {
        const QString name = DisplayText::printable(attachment.name);
        const auto file = files.constFind(attachment.id);
        // The files hash holds images even when no folder was written, so the folder name has to
        // be tested as well. Other attachments are never in the hash and take the second form. The
        // angle brackets let the link target contain spaces.
        if (!folder.isEmpty() && file != files.cend())
            list += QStringLiteral("- [%1](<%2/%3>)\n").arg(name, folder, *file);
        else
            list += QStringLiteral("- %1 (%2, %3)\n").arg(name, attachment.mediaType, sizeText(attachment.byteCount));
    }
    return QStringLiteral("Attachments:\n\n") + list + u'\n';
}

} // namespace

namespace ConversationExporter {

// Only the last suffix is dropped: "/tmp/a.b.md" gives "/tmp/a.b_attachments".
QString attachmentFolderFor(const QString &transcriptPath)
{
    const QFileInfo info(transcriptPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("_attachments"));
}

// The number counts images across the whole conversation, not per message. It also keeps equal
// names apart: two images called "photo.png" become "1-photo.png" and "2-photo.png".
QList<QPair<Attachment, QString>> attachmentFiles(const Conversation &conversation)
{
    QList<QPair<Attachment, QString>> files;
    for (const ChatMessage &message : conversation.messages) {
        for (const Attachment &attachment : message.attachments) {
            if (attachment.isImage())
                files.append({attachment,
                              QStringLiteral("%1-%2").arg(files.size() + 1).arg(sanitizedFileName(attachment.name))});
        }
    }
    return files;
}

QString markdown(const Conversation &conversation, const std::optional<QString> &providerName,
                 const std::optional<QString> &model, const QString &attachmentFolder)
{
    // Keyed by the attachment's id rather than its digest, so two attachments with equal bytes but
    // different ids each link to their own file.
    QHash<QUuid, QString> files;
    for (const auto &[attachment, file] : attachmentFiles(conversation))
        files.insert(attachment.id, file);
    QStringList metadata {formattedDate(conversation.updatedAt)};
    // The model is shown only behind a provider name; without one, the line holds just the date.
    if (providerName && !providerName->isEmpty()) {
        metadata.append(*providerName);
        if (model)
            metadata.append(*model);
    }
    QString text = QStringLiteral("# ") + conversation.title + QStringLiteral("\n\n_") + metadata.join(separator)
        + QStringLiteral("_\n\n");
    text += quotedBlock(conversation.systemPrompt);
    for (const ChatMessage &message : conversation.messages) {
        text += heading(message) + QStringLiteral("\n\n");
        if (!message.reasoning.isEmpty())
            text += thinkingBlock(message.reasoning);
        text += message.content + QStringLiteral("\n\n");
        text += attachmentList(message, files, attachmentFolder);
    }
    return text;
}

QString sanitizedFileName(const QString &title)
{
    // Each listed character becomes one hyphen, so "a/b: c?" gives "a-b- c-". A title of "///"
    // gives "---"; the fallback name is for titles that are empty or blank.
    static const QRegularExpression unsafe(QStringLiteral(R"([/\\:?%*|"<>])"));
    const QString stem = TextTrim::whitespaceAndNewlines(QString(title).replace(unsafe, QStringLiteral("-")));
    return stem.isEmpty() ? QStringLiteral("conversation") : stem;
}

// The suffix is added after the cleaning, so a blank title still proposes "conversation.md".
FileChooser::Request saveRequest(const Conversation &conversation)
{
    return {
        QCoreApplication::translate("ConversationExporter", "Export Conversation"),
        QCoreApplication::translate("ConversationExporter", "Choose where to save the Markdown transcript."),
        sanitizedFileName(conversation.title) + QStringLiteral(".md"),
        {QStringLiteral("Markdown"), QStringLiteral("md")},
    };
}

std::optional<QString> writeTranscript(const QString &path, const Conversation &conversation,
                                       const std::optional<QString> &providerName, const std::optional<QString> &model,
                                       const std::optional<AttachmentStore> &attachments)
{
    const QString failed = QCoreApplication::translate("ConversationExporter", "Export failed: ");
    // Stays empty without a store or without images, and markdown then lists attachments without
    // links.
    QString linkedFolder;
    const QList<QPair<Attachment, QString>> files = attachmentFiles(conversation);
    if (attachments && !files.isEmpty()) {
        const QString folder = attachmentFolderFor(path);
        // mkpath also succeeds when the folder exists, so a repeated export to the same path uses
        // the same folder. Files left there by an earlier export are not removed.
        if (!QDir().mkpath(folder))
            return failed
                + QCoreApplication::translate("ConversationExporter", "cannot make the folder %1").arg(folder);
        for (const auto &[attachment, file] : files) {
            // A file gone from the history's folder is left out; its link then shows it missing.
            const std::optional<QByteArray> bytes = attachments->read(attachment.sha256);
            if (!bytes)
                continue;
            // Stopping here means no transcript is written that links to an image that failed.
            // Images written before the failure stay in the folder.
            if (const auto failure
                = AtomicWrite::write(folder + u'/' + file, *bytes, AtomicWrite::Access::privateWhenNew))
                return failed + *failure;
        }
        // Only the folder's own name goes into the links, which makes them relative: transcript
        // and folder can be moved together.
        linkedFolder = QFileInfo(folder).fileName();
    }
    const QByteArray data = markdown(conversation, providerName, model, linkedFolder).toUtf8();
    if (const auto failure = AtomicWrite::write(path, data, AtomicWrite::Access::privateWhenNew))
        return failed + *failure;
    return std::nullopt;
}

void exportMarkdown(FileChooser &dialogs, const Conversation &conversation, const std::optional<QString> &providerName,
                    const std::optional<QString> &model, Done done, std::function<void(const QString &path)> written,
                    const std::optional<AttachmentStore> &attachments)
{
    // The callback holds copies, so it does not depend on the caller's objects still existing, and
    // the file gets the conversation as it was when the dialog was asked for.
    dialogs.chooseSaveFile(
        saveRequest(conversation),
        [conversation, providerName, model, done, written, attachments](const std::optional<QString> &path) {
            // An empty path counts as cancelled. done is called once on either way through and
            // without a test, so it must be set; written may be empty.
            if (!path || path->isEmpty()) {
                done(std::nullopt);
                return;
            }
            const std::optional<QString> failure
                = writeTranscript(*path, conversation, providerName, model, attachments);
            done(failure);
            if (!failure && written)
                written(*path);
        });
}

} // namespace ConversationExporter
