#pragma once

#include "conversationexporter.h"
#include "filechooser.h"
#include "model/conversation.h"
#include "model/provider.h"

#include <QString>
#include <functional>
#include <optional>

class ConversationStore;

// The main window's transcript export, free of the window: the selected conversation exactly as
// the transcript shows it, with the selected provider's name and model (not the provider the
// conversation was created with).
namespace CurrentExport {

// A copy of the selected conversation carrying `shown` as its messages; none when nothing is
// selected or the selection names no conversation. The store is not changed.
std::optional<Conversation> shownConversation(const ConversationStore &conversations, const ChatMessages &shown);

// Does nothing without a shown conversation. `showFailure` gets the message of a failed write,
// `showWritten` (when set) the path of a written file; a cancelled dialog calls neither.
void exportCurrent(FileChooser &dialogs, const ConversationStore &conversations, const ChatMessages &shown,
                   const std::optional<Provider> &selectedProvider, std::function<void(const QString &)> showFailure,
                   std::function<void(const QString &path)> showWritten = {});

} // namespace CurrentExport
