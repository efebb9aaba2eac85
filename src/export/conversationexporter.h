#pragma once

#include "attachments/attachmentstore.h"
#include "filechooser.h"
#include "model/conversation.h"

#include <QString>
#include <functional>
#include <optional>

// The Markdown transcript of one conversation: its text, the file name the save dialog proposes,
// and the export itself (ask for a place, write the file whole as UTF-8 without a byte-order mark).
namespace ConversationExporter {

// "# title", a metadata line "_date · provider · model_", the system prompt as a quoted block when
// there is one, then each message of the shown path under a heading naming its author (earlier
// versions are not part of it); a reply's reasoning comes first in a collapsed
// "<details><summary>Thinking</summary>" block. Titles and contents go in unchanged. The date is
// updatedAt in local time. A message's attachments follow its text as a list of names; with an
// attachment folder name, images are links to their files in that folder (attachmentFiles).
QString markdown(const Conversation &conversation, const std::optional<QString> &providerName,
                 const std::optional<QString> &model, const QString &attachmentFolder = {});

// The folder beside a transcript that holds its images: the transcript's name without ".md" and
// "_attachments".
QString attachmentFolderFor(const QString &transcriptPath);
// Each image of the shown path with the file name it has in that folder ("1-photo.png").
QList<QPair<Attachment, QString>> attachmentFiles(const Conversation &conversation);

// The title with path and shell-unfriendly characters turned into hyphens and trimmed;
// "conversation" when nothing is left. The dialog proposes it followed by ".md".
QString sanitizedFileName(const QString &title);

// What the save dialog is asked for this conversation.
FileChooser::Request saveRequest(const Conversation &conversation);

// Writes the transcript to path atomically. None on success, else "Export failed: " and the reason.
// With the attachment store, the images found in it are written first into the folder beside the
// transcript, and the transcript links them; without, attachments are listed by name only.
std::optional<QString> writeTranscript(const QString &path, const Conversation &conversation,
                                       const std::optional<QString> &providerName, const std::optional<QString> &model,
                                       const std::optional<AttachmentStore> &attachments = std::nullopt);

// Asks where to save, then writes. `done` gets none when the file was written or the user
// cancelled, otherwise the failure message to show.
using Done = std::function<void(const std::optional<QString> &failure)>;
// `written` (when set) gets the path of a file that was written, after `done`.
void exportMarkdown(FileChooser &dialogs, const Conversation &conversation, const std::optional<QString> &providerName,
                    const std::optional<QString> &model, Done done,
                    std::function<void(const QString &path)> written = {},
                    const std::optional<AttachmentStore> &attachments = std::nullopt);

} // namespace ConversationExporter
