/*
 * Exports the selected conversation as the window shows it. shownConversation puts the caller's
 * messages into a copy of the stored record, and exportCurrent passes that copy on with the
 * selected provider's name and model.
 */
#include "currentexport.h"

#include "model/conversationstore.h"

namespace CurrentExport {

std::optional<Conversation> shownConversation(const ConversationStore &conversations, const ChatMessages &shown)
{
    std::optional<Conversation> copy = conversations.selected();
    if (copy)
        copy->messages = shown;
    return copy;
}

void exportCurrent(FileChooser &dialogs, const ConversationStore &conversations, const ChatMessages &shown,
                   const std::optional<Provider> &selectedProvider, std::function<void(const QString &)> showFailure,
                   std::function<void(const QString &path)> showWritten)
{
    const auto conversation = shownConversation(conversations, shown);
    if (!conversation)
        return;
    // Without a selected provider both stay none, and the transcript's metadata line holds only
    // the date.
    std::optional<QString> name;
    std::optional<QString> model;
    if (selectedProvider) {
        name = selectedProvider->name;
        model = selectedProvider->model;
    }
    ConversationExporter::exportMarkdown(
        dialogs, *conversation, name, model,
        [showFailure](const std::optional<QString> &failure) {
            // No failure means either written or cancelled, so nothing is reported here.
            if (failure)
                showFailure(*failure);
        },
        showWritten, AttachmentStore::besideHistory(conversations.filePath()));
}

} // namespace CurrentExport
