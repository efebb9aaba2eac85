#include "conversationsettingscontroller.h"

#include "engine/chatviewmodel.h"
#include "text/texttrim.h"

#include <QLocale>

namespace {

// The number written in the field, in the C locale as the wire writes it; an empty field is unset.
bool parseNumber(const QString &text, std::optional<double> *number)
{
    const QString trimmed = TextTrim::whitespaceAndNewlines(text);
    if (trimmed.isEmpty()) {
        number->reset();
        return true;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    if (ok)
        *number = value;
    return ok;
}

bool parseWhole(const QString &text, std::optional<qint64> *number)
{
    const QString trimmed = TextTrim::whitespaceAndNewlines(text);
    if (trimmed.isEmpty()) {
        number->reset();
        return true;
    }
    bool ok = false;
    const qint64 value = QLocale::c().toLongLong(trimmed, &ok);
    if (ok)
        *number = value;
    return ok;
}

QString numberText(const std::optional<double> &number)
{
    return number ? QLocale::c().toString(*number, 'g', QLocale::FloatingPointShortest) : QString();
}

QString wholeText(const std::optional<qint64> &number)
{
    return number ? QString::number(*number) : QString();
}

} // namespace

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
    return settings && !settings->isEmpty();
}

void ConversationSettingsController::setField(QString &field, const QString &text)
{
    if (field == text)
        return;
    field = text;
    emit editedChanged();
}

void ConversationSettingsController::setSystemPrompt(const QString &text)
{
    setField(m_systemPrompt, text);
}

void ConversationSettingsController::setTemperature(const QString &text)
{
    setField(m_temperature, text);
}

void ConversationSettingsController::setTopP(const QString &text)
{
    setField(m_topP, text);
}

void ConversationSettingsController::setMaxTokens(const QString &text)
{
    setField(m_maxTokens, text);
}

void ConversationSettingsController::setThinkingBudget(const QString &text)
{
    setField(m_thinkingBudget, text);
}

void ConversationSettingsController::setEffortIndex(int index)
{
    const int bounded = std::clamp(index, 0, int(ConversationParameters::reasoningEfforts().size()));
    if (m_effortIndex == bounded)
        return;
    m_effortIndex = bounded;
    emit editedChanged();
}

QStringList ConversationSettingsController::effortLabels() const
{
    return {tr("Default"), tr("Low"), tr("Medium"), tr("High")};
}

ProviderWire ConversationSettingsController::wire() const
{
    const auto provider = m_store ? m_store->selected() : std::nullopt;
    return provider ? provider->wire : ProviderWire::openAI;
}

std::optional<ConversationSettings> ConversationSettingsController::parse(QString *problem) const
{
    ConversationSettings settings;
    // A prompt of white space only is no prompt.
    if (!TextTrim::whitespaceAndNewlines(m_systemPrompt).isEmpty())
        settings.systemPrompt = m_systemPrompt;
    ConversationParameters &p = settings.parameters;
    if (!parseNumber(m_temperature, &p.temperature))
        *problem = tr("Temperature must be a number, such as 0.7.");
    else if (!parseNumber(m_topP, &p.topP))
        *problem = tr("Top-p must be a number, such as 0.9.");
    else if (!parseWhole(m_maxTokens, &p.maxTokens))
        *problem = tr("Maximum tokens must be a whole number.");
    else if (!parseWhole(m_thinkingBudget, &p.thinkingBudget))
        *problem = tr("The thinking budget must be a whole number of tokens.");
    else
        *problem = p.problemFor(wire());
    if (m_effortIndex > 0)
        p.reasoningEffort = ConversationParameters::reasoningEfforts().at(m_effortIndex - 1);
    if (!problem->isEmpty())
        return std::nullopt;
    return settings;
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
    const ConversationSettings settings = stored().value_or(ConversationSettings {});
    const ConversationParameters &p = settings.parameters;
    m_systemPrompt = settings.systemPrompt;
    m_temperature = numberText(p.temperature);
    m_topP = numberText(p.topP);
    m_maxTokens = wholeText(p.maxTokens);
    m_thinkingBudget = wholeText(p.thinkingBudget);
    m_effortIndex = int(ConversationParameters::reasoningEfforts().indexOf(p.reasoningEffort)) + 1;
    emit editedChanged();
}

void ConversationSettingsController::clear()
{
    m_systemPrompt.clear();
    m_temperature.clear();
    m_topP.clear();
    m_maxTokens.clear();
    m_thinkingBudget.clear();
    m_effortIndex = 0;
    emit editedChanged();
}

bool ConversationSettingsController::save()
{
    const std::optional<QUuid> id = m_chat->conversationID();
    const auto settings = edited();
    if (!settings || !id || !m_chats || !stored())
        return false;
    m_chats->setSettings(*id, *settings);
    return true;
}
