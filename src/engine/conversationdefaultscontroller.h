#pragma once

#include "model/providerstore.h"

#include "settingsfields.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

// The settings window's editor of one provider's defaults for new conversations: the system
// prompt, temperature, top-p and maximum tokens a conversation started with it begins with. load()
// reads what the provider holds; save() writes the fields back through the store unless one is
// not a number where a number belongs or holds a value the provider's wire refuses (problem names
// the first). An empty field is unset. Main thread only.
class ConversationDefaultsController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ProviderStore *store READ store WRITE setStore NOTIFY providerChanged)
    // Upper-case UUID text of the provider edited; empty or unknown: nothing to edit.
    Q_PROPERTY(QString providerID READ providerID WRITE setProviderID NOTIFY providerChanged)
    // The provider has defaults: the settings window marks its button.
    Q_PROPERTY(bool isSet READ isSet NOTIFY providerChanged)
    Q_PROPERTY(QString systemPrompt READ systemPrompt WRITE setSystemPrompt NOTIFY editedChanged)
    Q_PROPERTY(QString temperature READ temperature WRITE setTemperature NOTIFY editedChanged)
    Q_PROPERTY(QString topP READ topP WRITE setTopP NOTIFY editedChanged)
    Q_PROPERTY(QString maxTokens READ maxTokens WRITE setMaxTokens NOTIFY editedChanged)
    // Why the fields cannot be saved; empty when they can.
    Q_PROPERTY(QString problem READ problem NOTIFY editedChanged)

public:
    using QObject::QObject;

    ProviderStore *store() const { return m_store; }
    void setStore(ProviderStore *store);
    QString providerID() const;
    void setProviderID(const QString &id);
    bool isSet() const;

    QString systemPrompt() const { return m_fields.systemPrompt; }
    void setSystemPrompt(const QString &text) { setField(m_fields.systemPrompt, text); }
    QString temperature() const { return m_fields.temperature; }
    void setTemperature(const QString &text) { setField(m_fields.temperature, text); }
    QString topP() const { return m_fields.topP; }
    void setTopP(const QString &text) { setField(m_fields.topP, text); }
    QString maxTokens() const { return m_fields.maxTokens; }
    void setMaxTokens(const QString &text) { setField(m_fields.maxTokens, text); }
    QString problem() const;

    Q_INVOKABLE void load();
    // Empties every field; nothing is stored until save().
    Q_INVOKABLE void clear();
    // false (nothing stored) when problem is set or the provider is gone.
    Q_INVOKABLE bool save();

signals:
    void providerChanged();
    void editedChanged();

private:
    std::optional<Provider> provider() const;
    void setField(QString &field, const QString &text);
    std::optional<ConversationSettings> parse(QString *problem) const;

    QPointer<ProviderStore> m_store;
    std::optional<QUuid> m_providerID;
    // The thinking budget and effort are not shown here: kept as loaded, so saving does not drop them.
    SettingsFields m_fields;
};
