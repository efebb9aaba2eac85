#pragma once

#include "engine/chatviewmodel.h"
#include "engine/messagelistmodel.h"
#include "engine/scrollcontroller.h"
#include "model/conversationlistmodel.h"
#include "model/conversationstore.h"
#include "model/providerlistmodel.h"
#include "model/providerstore.h"

#include <QtQml/qqml.h>

// The core library's objects as QML sees them. All are made in C++ (the stores once per process,
// the view model and scroll follower by each window's ContentController); QML only reads their
// properties and calls their invokable methods.

struct ProviderStoreForeign
{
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

struct MessageListModelForeign
{
    Q_GADGET
    QML_FOREIGN(MessageListModel)
    QML_NAMED_ELEMENT(MessageListModel)
    QML_UNCREATABLE("owned by a ChatViewModel")
};

struct ScrollControllerForeign
{
    Q_GADGET
    QML_FOREIGN(ScrollController)
    QML_NAMED_ELEMENT(ScrollController)
    QML_UNCREATABLE("owned by a window's ContentController")
};
