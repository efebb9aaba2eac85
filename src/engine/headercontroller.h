#pragma once

#include "export/filechooser.h"
#include "model/chatmessage.h"
#include "model/conversationstore.h"
#include "model/provider.h"
#include "model/providerstore.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUuid>
#include <optional>

class ChatViewModel;
class ConversationSettingsController;
Q_MOC_INCLUDE("engine/conversationsettingscontroller.h")
class QNetworkAccessManager;

// The header row of one main window: the provider picker, the model menu with its fetched lists,
// the conversation's token total and the transcript export. Model lists fetched here are kept
// per provider for the window's life (fetchedModels) and saved as the provider's cachedModels;
// a fetch's result is filed under the provider it was started for, whatever is selected when it
// ends. It keeps the chat's cost labels at the providers' current prices. What the header's own
// actions report (a failed fetch or export, a written export) shows beside the header as its
// notice until dismissed or the next action, never in the transcript. Main thread only.
class HeaderController : public QObject
{
    Q_OBJECT
    // Row of the selected provider in the store's list model; -1 when none.
    Q_PROPERTY(int selectedProviderIndex READ selectedProviderIndex NOTIFY selectedProviderChanged)
    Q_PROPERTY(bool hasSelectedProvider READ hasSelectedProvider NOTIFY selectedProviderChanged)
    // The selected provider's name as shown (DisplayText::printable); empty when none is selected.
    Q_PROPERTY(QString selectedProviderName READ selectedProviderName NOTIFY selectedProviderChanged)
    // The selected provider's model as shown (DisplayText::printable), or "Choose model" when
    // there is none or it is empty.
    Q_PROPERTY(QString modelLabel READ modelLabel NOTIFY selectedProviderChanged)
    // The selected provider's model exactly as stored: the menu entry equal to it gets the check mark.
    Q_PROPERTY(QString selectedModel READ selectedModel NOTIFY selectedProviderChanged)
    // The menu's entries: this window's fetched list for the provider, else its cachedModels.
    Q_PROPERTY(QStringList modelList READ modelList NOTIFY modelListChanged)
    // modelList as the menu shows it, entry for entry (DisplayText::printable).
    Q_PROPERTY(QStringList modelLabels READ modelLabels NOTIFY modelListChanged)
    Q_PROPERTY(bool fetchingModels READ fetchingModels NOTIFY fetchingModelsChanged)
    // "N tokens", or empty when the conversation has no total to show.
    Q_PROPERTY(QString tokenTotalText READ tokenTotalText NOTIFY tokenTotalChanged)
    // "≈ $0.012": what the replies whose cost is known came to; empty when none's is.
    Q_PROPERTY(QString costTotalText READ costTotalText NOTIFY tokenTotalChanged)
    // False while the open conversation has no messages.
    Q_PROPERTY(bool canExport READ canExport NOTIFY canExportChanged)
    // The last header action's report ("Exported to <file>", or the failure); empty when none.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    // Whether the notice reports a failure.
    Q_PROPERTY(bool noticeIsError READ noticeIsError NOTIFY noticeChanged)
    // The open conversation's system prompt and parameters, behind the header's settings popover.
    Q_PROPERTY(ConversationSettingsController *conversationSettings READ conversationSettings CONSTANT)

public:
    HeaderController(ChatViewModel *chat, QNetworkAccessManager *network, QObject *parent = nullptr);

    void setStore(ProviderStore *store);
    void setChats(ConversationStore *chats);
    void setFileChooser(FileChooser *chooser);

    int selectedProviderIndex() const;
    bool hasSelectedProvider() const;
    QString selectedProviderName() const;
    QString modelLabel() const;
    QString selectedModel() const;
    QStringList modelList() const;
    QStringList modelLabels() const;
    bool fetchingModels() const { return m_fetchingModels; }
    const QHash<QUuid, QStringList> &fetchedModels() const { return m_fetchedModels; }
    std::optional<qint64> conversationTokenTotal() const;
    QString tokenTotalText() const;
    QString costTotalText() const;
    bool canExport() const;
    QString notice() const { return m_notice; }
    bool noticeIsError() const { return m_noticeIsError; }
    ConversationSettingsController *conversationSettings() const { return m_conversationSettings; }

    // Sum over the messages' usage: totalTokens as reported, else prompt plus completion when
    // that is positive; none when nothing counted or the sum is not positive.
    static std::optional<qint64> conversationTokenTotal(const ChatMessages &messages);

    Q_INVOKABLE void selectProviderAt(int row);
    // Writes the name as the selected provider's model; nothing without a selection.
    Q_INVOKABLE void selectModel(const QString &name);
    // Fetches the selected provider's model list; the caller does not wait.
    Q_INVOKABLE void fetchModels();
    // Asks where to save the open conversation as Markdown, as the transcript shows it now.
    Q_INVOKABLE void exportCurrent();
    Q_INVOKABLE void dismissNotice() { setNotice({}, false); }

signals:
    void selectedProviderChanged();
    void modelListChanged();
    void fetchingModelsChanged();
    void tokenTotalChanged();
    void canExportChanged();
    void noticeChanged();

private:
    std::optional<Provider> selectedProvider() const;
    void setFetchingModels(bool fetching);
    void updatePrices();
    void setNotice(const QString &text, bool isError);

    ChatViewModel *m_chat;
    QNetworkAccessManager *m_network;
    QPointer<ProviderStore> m_store;
    QPointer<ConversationStore> m_chats;
    QPointer<FileChooser> m_fileChooser;
    QHash<QUuid, QStringList> m_fetchedModels;
    bool m_fetchingModels = false;
    QString m_notice;
    bool m_noticeIsError = false;
    ConversationSettingsController *m_conversationSettings;
};
