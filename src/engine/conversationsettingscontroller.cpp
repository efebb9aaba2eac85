/*
 * Keeps an editable text copy of the settings in m_fields, apart from the store: edit() fills it,
 * the setters change it and save() parses it and writes it back. What is stored is looked up
 * afresh through the chat's conversation id on each call. storedChanged and editedChanged tell the
 * two sides apart, so typing does not disturb what depends on the store.
 */
#include "conversationsettingscontroller.h"

#include "engine/chatviewmodel.h"
#include "settingsfields.h"

ConversationSettingsController::ConversationSettingsController(ChatViewModel *chat, QObject *parent)
    : QObject(parent)
    , m_chat(chat)
{
    // Opening another conversation resets the transcript's model.
    connect(chat->messageModel(), &QAbstractItemModel::modelReset, this,
            &ConversationSettingsController::storedChanged);
}

void ConversationSettingsController::setStore(ProviderStore *store)
{
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    // The selected provider decides the wire the fields are checked against, so problem can change
    // without a field being touched.
    if (store)
        connect(store, &ProviderStore::selectedIDChanged, this, &ConversationSettingsController::editedChanged);
    emit editedChanged();
}

void ConversationSettingsController::setChats(ConversationStore *chats)
{
    if (m_chats)
        disconnect(m_chats, nullptr, this, nullptr);
    m_chats = chats;
    if (chats)
        connect(chats, &ConversationStore::conversationsChanged, this, &ConversationSettingsController::storedChanged);
    emit storedChanged();
}

std::optional<ConversationSettings> ConversationSettingsController::stored() const
{
    // There are three ways to get none: no store, no open conversation, or an id the store has no
    // conversation for.
    const std::optional<QUuid> id = m_chat->conversationID();
    if (!m_chats || !id)
        return std::nullopt;
    if (const auto conversation = m_chats->conversation(*id))
        return conversation->settings();
    return std::nullopt;
}

bool ConversationSettingsController::isSet() const
{
    const auto settings = stored();
    // A conversation with empty settings is available for editing but does not count as set.
    return settings && !settings->isEmpty();
}

void ConversationSettingsController::setField(QString &field, const QString &text)
{
    // Equal text sends no signal, so a view writing back the value it just read does not start a
    // loop.
    if (field == text)
        return;
    field = text;
    emit editedChanged();
}

void ConversationSettingsController::setSystemPrompt(const QString &text)
{
    setField(m_fields.systemPrompt, text);
}

void ConversationSettingsController::setTemperature(const QString &text)
{
    setField(m_fields.temperature, text);
}

void ConversationSettingsController::setTopP(const QString &text)
{
    setField(m_fields.topP, text);
}

void ConversationSettingsController::setMaxTokens(const QString &text)
{
    setField(m_fields.maxTokens, text);
}

void ConversationSettingsController::setThinkingBudget(const QString &text)
{
    setField(m_fields.thinkingBudget, text);
}

void ConversationSettingsController::setEffortIndex(int index)
{
    // The upper bound is the size itself because 0 is taken by the default. With three efforts the
    // range is 0 to 3: 7 becomes 3 and -1 becomes 0.
    const int bounded = std::clamp(index, 0, int(ConversationParameters::reasoningEfforts().size()));
    if (m_fields.effortIndex == bounded)
        return;
    m_fields.effortIndex = bounded;
    emit editedChanged();
}

QStringList ConversationSettingsController::effortLabels() const
{
    return {tr("Default"), tr("Low"), tr("Medium"), tr("High")};
}

ProviderWire ConversationSettingsController::wire() const
{
    const auto provider = m_store ? m_store->selected() : std::nullopt;
    // With no provider selected, the fields are checked by the openAI wire's rules.
    return provider ? provider->wire : ProviderWire::openAI;
}

std::optional<ConversationSettings> ConversationSettingsController::parse(QString *problem) const
{
    return m_fields.parse(wire(), problem);
}

QString ConversationSettingsController::problem() const
{
    QString problem;
    parse(&problem);
    return problem;
}

std::optional<ConversationSettings> ConversationSettingsController::edited() const
{
    QString problem;
    return parse(&problem);
}

void ConversationSettingsController::edit()
{
    // Replaces edits not yet saved; where nothing is stored, the fields come from empty settings.
    m_fields = SettingsFields::of(stored().value_or(ConversationSettings {}));
    emit editedChanged();
}

void ConversationSettingsController::clear()
{
    m_fields = {};
    emit editedChanged();
}

bool ConversationSettingsController::save()
{
    const std::optional<QUuid> id = m_chat->conversationID();
    const auto settings = edited();
    // stored() is tested for presence, not content: a conversation whose settings are empty can be
    // saved to, one the store does not know cannot.
    if (!settings || !id || !m_chats || !stored())
        return false;
    m_chats->setSettings(*id, *settings);
    return true;
}
