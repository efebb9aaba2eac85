#pragma once

#include "conversationsettings.h"
#include "extraheaders.h"
#include "modelprice.h"
#include "providerwire.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

// One configured model provider. Equality covers every field, the key included.
struct Provider
{
    QUuid id;
    QString name;
    ProviderWire wire = ProviderWire::openAI;
    QString baseURL; // as typed; trimmed and checked only when a request is built
    QString model;
    QStringList cachedModels;
    QString apiKey;
    // A local server that takes no key: no key header is sent and none is asked for.
    bool noKey = false;
    ExtraHeaders headers {};
    // Empty: the system's proxy settings. In memory with its credentials (ProxyAddress).
    QString proxy {};
    ModelPrices prices {};
    // The system prompt and parameters a new conversation with this provider starts with.
    ConversationSettings conversationDefaults {};

    bool operator==(const Provider &) const = default;

    // The templates offered by the settings window, built once per run: the four first ones,
    // then the servers on this computer (noKey), then more cloud services.
    static const QList<Provider> &presets();
    // Whether a request to it must carry a key.
    bool needsKey() const { return !noKey; }
    // The price of a model, when the user entered one.
    std::optional<ModelPrice> priceOf(const QString &model) const;

    // Whether a key can go into a request header as it is: it holds no control character (C0,
    // DEL, C1), which would end the header early (CR, LF), cut the key (NUL) or hide in the key
    // field. Every place a key comes in refuses one that is not; white space is left as it is.
    static bool isSendableKey(const QString &key);

    // "conversationDefaults" ({"systemPrompt", "parameters"}, each as a conversation writes it) is
    // written only when set; the other keys always.
    QJsonObject toJson() const;
    static std::optional<Provider> fromJson(const QJsonValue &value, const QString &path, QString *error);
};

using Providers = QList<Provider>;
