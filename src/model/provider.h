#pragma once

#include "conversationsettings.h"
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
    // The system prompt and parameters a new conversation with this provider starts with.
    ConversationSettings conversationDefaults {};

    bool operator==(const Provider &) const = default;

    // The four templates offered by the settings window, built once per run.
    static const QList<Provider> &presets();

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
