#pragma once

#include "model/conversation.h"
#include "model/folder.h"
#include "model/provider.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>

// The content of a backup file: the layout version, every provider with its API key in plain
// text, every conversation and the folders. Written pretty-printed with the keys of every object in ascending
// order; read strictly, so that one record that does not decode, or one API key with a control
// character (Provider::isSendableKey), rejects the whole file.
struct ConfigPayload
{
    static constexpr qint64 currentVersion = 1;

    qint64 version = currentVersion; // read but not checked
    Providers providers;
    Conversations conversations;
    // The sidebar's folders; "folders" is written only when there are some.
    Folders folders {};
    // The attachment files the conversations refer to, by digest; "attachments" (digest to
    // base64) is written only when there are some, and each is checked against its digest.
    QMap<QString, QByteArray> attachments {};

    bool operator==(const ConfigPayload &) const = default;

    QByteArray toJson() const;
    // None with *error saying what is wrong and where ("conversations[2].updatedAt: missing").
    static std::optional<ConfigPayload> fromJson(const QByteArray &data, QString *error);
};
