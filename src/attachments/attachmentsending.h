#pragma once

#include "attachmentmedia.h"
#include "attachmentpart.h"
#include "attachmentstore.h"
#include "model/chatmessage.h"

#include <QSet>
#include <variant>

// The attachments of the messages about to be sent, read from the store and made ready for the
// wire: images scaled to fit, text files and PDF text marked with the file's name. A file gone
// from the store goes as a note saying so, so the rest of the conversation still goes.
namespace AttachmentSending {

std::variant<AttachmentParts, QString> parts(const ChatMessages &messages, const AttachmentStore &store,
                                             const AttachmentMedia &media);
// One attachment from its bytes (none when they are missing); the refusal when it cannot go.
std::variant<AttachmentPart, QString> partOf(const Attachment &attachment, const std::optional<QByteArray> &bytes,
                                             const AttachmentMedia &media);
// A file's text as it is sent: marked with the file's name.
AttachmentPart textPart(const Attachment &attachment, const QString &text);

// Every digest the messages refer to, their other versions included.
QSet<QString> referencedDigests(const ChatMessages &messages);

} // namespace AttachmentSending
