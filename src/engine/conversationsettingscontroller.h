#pragma once

#include "model/conversationsettings.h"
#include "model/conversationstore.h"
#include "model/providerstore.h"

#include "settingsfields.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>

class ChatViewModel;

// The header's conversation settings editor: the open conversation's system prompt and
// parameters as editable text. edit() loads what is stored; save() writes the fields back through
// the store unless one of them is not a number where a number belongs, or holds a value the
// selected provider's wire refuses (problem names the first). An empty number field is unset.
// Main thread only.
class ConversationSettingsController : public QObject
{
    Q_OBJECT
    // A conversation is open, so there is something to edit.
    Q_PROPERTY(bool available READ available NOTIFY storedChanged)
    // The open conversation has a system prompt or a parameter set: the header shows its mark.
    Q_PROPERTY(bool isSet READ isSet NOTIFY storedChanged)
    Q_PROPERTY(QString systemPrompt READ systemPrompt WRITE setSystemPrompt NOTIFY editedChanged)
    Q_PROPERTY(QString temperature READ temperature WRITE setTemperature NOTIFY editedChanged)
    Q_PROPERTY(QString topP READ topP WRITE setTopP NOTIFY editedChanged)
    Q_PROPERTY(QString maxTokens READ maxTokens WRITE setMaxTokens NOTIFY editedChanged)
    Q_PROPERTY(QString thinkingBudget READ thinkingBudget WRITE setThinkingBudget NOTIFY editedChanged)
    // 0 leaves the provider's default; then low, medium, high as effortLabels lists them.
    Q_PROPERTY(int effortIndex READ effortIndex WRITE setEffortIndex NOTIFY editedChanged)
    Q_PROPERTY(QStringList effortLabels READ effortLabels CONSTANT)
    // Why the fields cannot be saved; empty when they can.
    Q_PROPERTY(QString problem READ problem NOTIFY editedChanged)

public:
    explicit ConversationSettingsController(ChatViewModel *chat, QObject *parent = nullptr);

    void setStore(ProviderStore *store);
    void setChats(ConversationStore *chats);

    bool available() const { return stored().has_value(); }
    bool isSet() const;
    QString systemPrompt() const { return m_fields.systemPrompt; }
    void setSystemPrompt(const QString &text);
    QString temperature() const { return m_fields.temperature; }
    void setTemperature(const QString &text);
    QString topP() const { return m_fields.topP; }
    void setTopP(const QString &text);
    QString maxTokens() const { return m_fields.maxTokens; }
    void setMaxTokens(const QString &text);
    QString thinkingBudget() const { return m_fields.thinkingBudget; }
    void setThinkingBudget(const QString &text);
    int effortIndex() const { return m_fields.effortIndex; }
    void setEffortIndex(int index);
    QStringList effortLabels() const;
    QString problem() const;

    // The fields as settings; none (with the reason in problem()) when they cannot be saved.
    std::optional<ConversationSettings> edited() const;

    // Loads the open conversation's stored settings into the fields.
    Q_INVOKABLE void edit();
    // Empties every field; nothing is stored until save().
    Q_INVOKABLE void clear();
    // Stores the fields for the open conversation; false (nothing stored) when problem is set
    // or no conversation is open.
    Q_INVOKABLE bool save();

signals:
    void storedChanged();
    void editedChanged();

private:
    std::optional<ConversationSettings> stored() const;
    void setField(QString &field, const QString &text);
    ProviderWire wire() const;
    // Parses the fields; the first problem (for the wire too) goes to *problem.
    std::optional<ConversationSettings> parse(QString *problem) const;

    ChatViewModel *m_chat;
    QPointer<ProviderStore> m_store;
    QPointer<ConversationStore> m_chats;
    SettingsFields m_fields;
};
