/*
 * Gathers what the header shows from the chat, the selected provider and the stores, mostly
 * computed on each read instead of kept. Its own state is the model lists fetched so far, the
 * fetching flag and one notice shared by fetching and exporting. Provider changes come in through
 * setStore's connections and message changes through the constructor's; both are passed on as
 * signals. Prices take the other direction: they are worked out from the providers and put into
 * the message model.
 */
#include "headercontroller.h"

#include "engine/chatviewmodel.h"
#include "engine/conversationsettingscontroller.h"
#include "engine/modellistrefresh.h"
#include "export/currentexport.h"
#include "export/filechooser.h"
#include "model/conversationstore.h"
#include "model/providerstore.h"
#include "model/replycost.h"
#include "text/displaytext.h"

#include <QFileInfo>

HeaderController::HeaderController(ChatViewModel *chat, QNetworkAccessManager *network, QObject *parent)
    : QObject(parent)
    , m_chat(chat)
    , m_network(network)
    , m_conversationSettings(new ConversationSettingsController(chat, this))
{
    const auto messagesChanged = [this] {
        emit tokenTotalChanged();
        emit canExportChanged();
    };
    MessageListModel *messages = chat->messageModel();
    connect(messages, &QAbstractItemModel::modelReset, this, messagesChanged);
    connect(messages, &QAbstractItemModel::rowsInserted, this, messagesChanged);
    connect(messages, &QAbstractItemModel::rowsRemoved, this, messagesChanged);
    // Changed data in a row can alter the token total but not whether there are messages, so
    // canExportChanged is left out.
    connect(messages, &QAbstractItemModel::dataChanged, this, &HeaderController::tokenTotalChanged);
}

void HeaderController::setStore(ProviderStore *store)
{
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    m_conversationSettings->setStore(store);
    if (store) {
        const auto changed = [this] {
            emit selectedProviderChanged();
            emit modelListChanged();
        };
        connect(store, &ProviderStore::selectedIDChanged, this, changed);
        connect(store, &ProviderStore::providersChanged, this, changed);
        connect(store, &ProviderStore::providersChanged, this, &HeaderController::updatePrices);
    }
    // The store may hold providers already, so prices are worked out now and not just at its next
    // change.
    updatePrices();
    emit selectedProviderChanged();
    emit modelListChanged();
}

void HeaderController::setChats(ConversationStore *chats)
{
    m_chats = chats;
    m_conversationSettings->setChats(chats);
}

void HeaderController::setFileChooser(FileChooser *chooser)
{
    m_fileChooser = chooser;
}

std::optional<Provider> HeaderController::selectedProvider() const
{
    return m_store ? m_store->selected() : std::nullopt;
}

int HeaderController::selectedProviderIndex() const
{
    const auto provider = selectedProvider();
    // A provider can come from nowhere but m_store, so the pointer needs no check of its own here.
    return provider ? m_store->model()->indexOf(provider->id) : -1;
}

bool HeaderController::hasSelectedProvider() const
{
    return selectedProvider().has_value();
}

QString HeaderController::selectedProviderName() const
{
    const auto provider = selectedProvider();
    return provider ? DisplayText::printable(provider->name) : QString();
}

QString HeaderController::modelLabel() const
{
    const auto provider = selectedProvider();
    if (provider && !provider->model.isEmpty())
        return DisplayText::printable(provider->model);
    return tr("Choose model");
}

QString HeaderController::selectedModel() const
{
    const auto provider = selectedProvider();
    // The name as stored, without the printable pass or the placeholder text of modelLabel.
    return provider ? provider->model : QString();
}

QStringList HeaderController::modelList() const
{
    const auto provider = selectedProvider();
    if (!provider)
        return {};
    // A list fetched while this object lives goes before the provider's cached one, even when the
    // fetched list is empty.
    const auto fetched = m_fetchedModels.constFind(provider->id);
    return fetched != m_fetchedModels.cend() ? *fetched : provider->cachedModels;
}

QStringList HeaderController::modelLabels() const
{
    // Order and count stay those of modelList, so a label's row also finds the raw name there.
    QStringList labels = modelList();
    for (QString &label : labels)
        label = DisplayText::printable(label);
    return labels;
}

std::optional<qint64> HeaderController::conversationTokenTotal(const ChatMessages &messages)
{
    // Starts as none so that messages without usage do not count as zero. For example, a reply
    // stating a total of 120, one with 30 prompt and 12 completion tokens but no total, and one
    // without usage give 162.
    std::optional<qint64> total;
    for (const ChatMessage &message : messages) {
        if (!message.usage)
            continue;
        const TokenUsage &usage = *message.usage;
        // A stated total is taken alone; adding the prompt and completion counts to it would count
        // them twice.
        if (usage.totalTokens) {
            total = total.value_or(0) + *usage.totalTokens;
            continue;
        }
        const qint64 sum = usage.promptTokens.value_or(0) + usage.completionTokens.value_or(0);
        if (sum > 0)
            total = total.value_or(0) + sum;
    }
    // A sum of zero, as from replies stating a total of 0, is reported as none, which leaves
    // tokenTotalText empty.
    if (total && *total > 0)
        return total;
    return std::nullopt;
}

std::optional<qint64> HeaderController::conversationTokenTotal() const
{
    return conversationTokenTotal(m_chat->messages());
}

QString HeaderController::tokenTotalText() const
{
    const auto total = conversationTokenTotal();
    return total ? tr("%1 tokens").arg(*total) : QString();
}

QString HeaderController::costTotalText() const
{
    // These prices are the ones updatePrices last put into the message model.
    const auto total = ReplyCost::total(m_chat->messages(), m_chat->messageModel()->prices());
    return total ? ReplyCost::label(*total) : QString();
}

void HeaderController::updatePrices()
{
    // Without a store the prices become empty, which takes away those of the former store.
    const ModelPrices prices = m_store ? ReplyCost::pricesOf(m_store->providers()) : ModelPrices();
    if (prices == m_chat->messageModel()->prices())
        return;
    m_chat->messageModel()->setPrices(prices);
    // The token sum does not depend on prices, but costTotalText does, and this is the signal sent
    // for it here.
    emit tokenTotalChanged();
}

bool HeaderController::canExport() const
{
    return !m_chat->messages().isEmpty();
}

void HeaderController::selectProviderAt(int row)
{
    // The row counts in the order of the store's providers; one out of range leaves the selection
    // as it is.
    if (!m_store || row < 0 || row >= m_store->providers().size())
        return;
    m_store->setSelectedID(m_store->providers().at(row).id);
}

void HeaderController::selectModel(const QString &name)
{
    auto provider = selectedProvider();
    if (!provider)
        return;
    // This changes a copy; the store learns of it through update(). The name is not checked
    // against modelList.
    provider->model = name;
    m_store->update(*provider);
}

void HeaderController::setFetchingModels(bool fetching)
{
    if (fetching == m_fetchingModels)
        return;
    m_fetchingModels = fetching;
    emit fetchingModelsChanged();
}

void HeaderController::fetchModels()
{
    const auto provider = selectedProvider();
    // One fetch runs at a time, whichever provider it is for; the flag is released by finished or
    // failed below.
    if (!provider || m_fetchingModels)
        return;
    setFetchingModels(true);
    setNotice({}, false);

    auto *refresh = new ModelListRefresh(m_network, *provider, m_store, this);
    // Another provider may be selected before the answer comes, so the id is captured and the list
    // is filed under the provider that was asked.
    const QUuid id = provider->id;
    connect(refresh, &ModelListRefresh::finished, this, [this, id](const QStringList &models) {
        m_fetchedModels.insert(id, models);
        emit modelListChanged();
        setFetchingModels(false);
    });
    connect(refresh, &ModelListRefresh::failed, this, [this](const QString &description) {
        setNotice(description, true);
        setFetchingModels(false);
    });
}

void HeaderController::exportCurrent()
{
    // Exporting needs all three; if one is missing, nothing happens and an earlier notice stays.
    if (!m_chats || !m_store || !m_fileChooser)
        return;
    setNotice({}, false);
    // The callbacks may run after this object is gone, so they hold a QPointer, which is null by
    // then, instead of a bare this.
    CurrentExport::exportCurrent(
        *m_fileChooser, *m_chats, m_chat->messages(), m_store->selected(),
        [self = QPointer(this)](const QString &failure) {
            if (self)
                self->setNotice(failure, true);
        },
        [self = QPointer(this)](const QString &path) {
            // Shows the file name without its folder: /tmp/chat.md is reported as chat.md.
            if (self)
                self->setNotice(tr("Exported to %1").arg(QFileInfo(path).fileName()), false);
        });
}

void HeaderController::setNotice(const QString &text, bool isError)
{
    // Both parts are compared, so the same text turning from a message into an error is still
    // announced.
    if (text == m_notice && isError == m_noticeIsError)
        return;
    m_notice = text;
    m_noticeIsError = isError;
    emit noticeChanged();
}
