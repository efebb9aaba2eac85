#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// A folder of the sidebar. Conversations name their folder (Conversation::folderID); a folder
// holds no list of them. systemPrompt starts each new conversation made in it; collapsed
// remembers whether the sidebar shows its conversations. Optional keys are written only when set.
struct Folder
{
    QUuid id;
    QString name;
    QString systemPrompt;
    bool collapsed = false;

    bool operator==(const Folder &) const = default;

    QJsonObject toJson() const;
    static std::optional<Folder> fromJson(const QJsonValue &value, const QString &path, QString *error);
};

using Folders = QList<Folder>;
