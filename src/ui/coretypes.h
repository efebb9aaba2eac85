/*
 * Registers classes of the core library with QML from outside, so that the classes need not carry
 * the macros themselves. Each struct is only a carrier for its macros and is never the registered
 * type: QML_FOREIGN names the real class, and QML_NAMED_ELEMENT gives the name that QML files use,
 * in place of the struct's own. Where QML_UNCREATABLE is present, QML can still name the type and
 * use its instances, but declaring one fails with the given text. Where it is absent, QML can
 * declare one as long as the class is default constructible.
 */
#pragma once

#include "engine/appearance.h"
#include "engine/chatviewmodel.h"
#include "engine/connectiontest.h"
#include "engine/contentcontroller.h"
#include "engine/conversationdefaultscontroller.h"
#include "engine/conversationsearch.h"
#include "engine/conversationsettingscontroller.h"
#include "engine/editablerowsmodel.h"
#include "engine/findcontroller.h"
#include "engine/headercontroller.h"
#include "engine/historycontroller.h"
#include "engine/messagelistmodel.h"
#include "engine/providereditorcontroller.h"
#include "engine/scrollcontroller.h"
#include "engine/settingscontroller.h"
#include "engine/sidebarcontroller.h"
#include "engine/sidebarlistmodel.h"
#include "engine/snapshotlistmodel.h"
#include "engine/transcriptrowmodel.h"
#include "engine/windowplacement.h"
#include "export/filechooser.h"
#include "model/conversationlistmodel.h"
#include "model/conversationstore.h"
#include "model/folderstore.h"
#include "model/providerlistmodel.h"
#include "model/providerstore.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

// The core library's objects as QML sees them. Each window makes its own ContentController or
// SettingsController; everything else is made in C++ (the stores and the file chooser once per
// process, the rest by those two controllers), and QML only reads their properties and calls
// their invokable methods.

struct ProviderStoreForeign
{
    // Q_GADGET gives the struct the meta-object data that carries the registration macros; without
    // it the build's type registration would not see them.
    Q_GADGET
    QML_FOREIGN(ProviderStore)
    QML_NAMED_ELEMENT(ProviderStore)
    QML_UNCREATABLE("made once per process by the program")
};

struct ConversationStoreForeign
{
    Q_GADGET
    QML_FOREIGN(ConversationStore)
    QML_NAMED_ELEMENT(ConversationStore)
    QML_UNCREATABLE("made once per process by the program")
};

// A model that QML receives from its store still needs a registered name, so that QML can use it
// as the type of a property and its tools can check the members read from it.
struct ProviderListModelForeign
{
    Q_GADGET
    QML_FOREIGN(ProviderListModel)
    QML_NAMED_ELEMENT(ProviderListModel)
    QML_UNCREATABLE("owned by the provider store")
};

struct ConversationListModelForeign
{
    Q_GADGET
    QML_FOREIGN(ConversationListModel)
    QML_NAMED_ELEMENT(ConversationListModel)
    QML_UNCREATABLE("owned by the conversation store")
};

struct ChatViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(ChatViewModel)
    QML_NAMED_ELEMENT(ChatViewModel)
    QML_UNCREATABLE("owned by a window's ContentController")
};

// No include above is named after this class; it comes in through one of the other headers.
// QML_FOREIGN needs the complete class, so dropping an include that looks unused can break such an
// entry.
struct PendingAttachmentsModelForeign
{
    Q_GADGET
    QML_FOREIGN(PendingAttachmentsModel)
    QML_NAMED_ELEMENT(PendingAttachmentsModel)
    QML_UNCREATABLE("owned by a ChatViewModel")
};

struct MessageListModelForeign
{
    Q_GADGET
    QML_FOREIGN(MessageListModel)
    QML_NAMED_ELEMENT(MessageListModel)
    QML_UNCREATABLE("owned by a ChatViewModel")
};

// Carries no QML_UNCREATABLE, so creation is left open to QML. Adding a required constructor
// argument to the class would close it without any error in this header.
struct TranscriptRowModelForeign
{
    Q_GADGET
    QML_FOREIGN(TranscriptRowModel)
    QML_NAMED_ELEMENT(TranscriptRowModel)
};

struct ScrollControllerForeign
{
    Q_GADGET
    QML_FOREIGN(ScrollController)
    QML_NAMED_ELEMENT(ScrollController)
    QML_UNCREATABLE("owned by a window's ContentController")
};

// One for the whole process, shared by every window.
struct AppearanceForeign
{
    Q_GADGET
    QML_FOREIGN(Appearance)
    QML_NAMED_ELEMENT(Appearance)
    QML_SINGLETON

public:
    // The QML engine calls this to get the singleton instead of constructing one, and finds it by
    // its name and exact signature. It runs once for each engine, and every engine gets the same
    // object.
    static Appearance *create(QQmlEngine *, QJSEngine *)
    {
        // An engine otherwise takes ownership of the singleton it is given and would delete the
        // shared instance when it goes. This must come before the return, while the object is not
        // yet in the engine's hands.
        QJSEngine::setObjectOwnership(&Appearance::instance(), QJSEngine::CppOwnership);
        return &Appearance::instance();
    }
};

struct WindowPlacementForeign
{
    Q_GADGET
    QML_FOREIGN(WindowPlacement)
    QML_NAMED_ELEMENT(WindowPlacement)
};

struct FileChooserForeign
{
    Q_GADGET
    QML_FOREIGN(FileChooser)
    QML_NAMED_ELEMENT(FileChooser)
    QML_UNCREATABLE("made once per process and handed to the windows")
};

// Open to creation, unlike the header and sidebar controllers registered below, which QML reaches
// as parts of one of these.
struct ContentControllerForeign
{
    Q_GADGET
    QML_FOREIGN(ContentController)
    QML_NAMED_ELEMENT(ContentController)
};

struct HeaderControllerForeign
{
    Q_GADGET
    QML_FOREIGN(HeaderController)
    QML_NAMED_ELEMENT(HeaderController)
    QML_UNCREATABLE("part of a ContentController")
};

struct SidebarControllerForeign
{
    Q_GADGET
    QML_FOREIGN(SidebarController)
    QML_NAMED_ELEMENT(SidebarController)
    QML_UNCREATABLE("part of a ContentController")
};

struct SettingsControllerForeign
{
    Q_GADGET
    QML_FOREIGN(SettingsController)
    QML_NAMED_ELEMENT(SettingsController)
};

// Open to creation, while the snapshot model below is refused: QML gets that one from the history
// controller that owns it.
struct HistoryControllerForeign
{
    Q_GADGET
    QML_FOREIGN(HistoryController)
    QML_NAMED_ELEMENT(HistoryController)
};

struct SnapshotListModelForeign
{
    Q_GADGET
    QML_FOREIGN(SnapshotListModel)
    QML_NAMED_ELEMENT(SnapshotListModel)
    QML_UNCREATABLE("owned by a HistoryController")
};

struct ProviderEditorControllerForeign
{
    Q_GADGET
    QML_FOREIGN(ProviderEditorController)
    QML_NAMED_ELEMENT(ProviderEditorController)
    QML_UNCREATABLE("made by the settings window for its selected provider")
};

struct ConversationDefaultsControllerForeign
{
    Q_GADGET
    QML_FOREIGN(ConversationDefaultsController)
    QML_NAMED_ELEMENT(ConversationDefaultsController)
};

// Refused in QML although the defaults controller above is not: the reason given ties this one to
// a HeaderController.
struct ConversationSettingsControllerForeign
{
    Q_GADGET
    QML_FOREIGN(ConversationSettingsController)
    QML_NAMED_ELEMENT(ConversationSettingsController)
    QML_UNCREATABLE("part of a HeaderController")
};

struct EditableRowsModelForeign
{
    Q_GADGET
    QML_FOREIGN(EditableRowsModel)
    QML_NAMED_ELEMENT(EditableRowsModel)
    QML_UNCREATABLE("a table of the provider editor")
};

struct ConnectionTestForeign
{
    Q_GADGET
    QML_FOREIGN(ConnectionTest)
    QML_NAMED_ELEMENT(ConnectionTest)
    QML_UNCREATABLE("part of a ProviderEditorController")
};

struct ConversationSearchForeign
{
    Q_GADGET
    QML_FOREIGN(ConversationSearch)
    QML_NAMED_ELEMENT(ConversationSearch)
};

// Like PendingAttachmentsModel, this class has no include of its own name above.
struct SearchResultModelForeign
{
    Q_GADGET
    QML_FOREIGN(SearchResultModel)
    QML_NAMED_ELEMENT(SearchResultModel)
    QML_UNCREATABLE("part of a ConversationSearch")
};

struct FolderStoreForeign
{
    Q_GADGET
    QML_FOREIGN(FolderStore)
    QML_NAMED_ELEMENT(FolderStore)
};

struct SidebarListModelForeign
{
    Q_GADGET
    QML_FOREIGN(SidebarListModel)
    QML_NAMED_ELEMENT(SidebarListModel)
};

// A new class is registered in the same way: include its header, add a struct with these macros,
// and give QML_UNCREATABLE a reason if C++ alone should make it.
struct FindControllerForeign
{
    Q_GADGET
    QML_FOREIGN(FindController)
    QML_NAMED_ELEMENT(FindController)
};
