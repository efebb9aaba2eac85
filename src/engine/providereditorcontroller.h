#pragma once

#include "connectiontest.h"
#include "editablerowsmodel.h"
#include "model/providerstore.h"
#include "model/providerwire.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUuid>

class QNetworkAccessManager;

// The settings window's form for one provider. It edits a copy of the stored provider and writes
// it back only on save(); a model fetch also saves the fetched list as the stored provider's
// cachedModels (and only that), even when the editor is gone before the fetch ends. "Saved"
// (savedNote) shows from a save until the next load().
//
// The provider's API key may still be on its way from the Secret Service when the editor loads:
// until the user edits the key field, the editor shows the key as it arrives and save() keeps the
// stored key, so that a save never removes a key that had not been read yet. A typed key that
// Provider::isSendableKey refuses is never saved: save() then writes nothing and says why in
// saveError; so are an extra header, a price or a proxy that cannot be used.
//
// save() writes the name, type, base URL, model and key only when the user edited them since the
// last load(), so a change made elsewhere meanwhile (the header's model or model list) is never
// written back over; fields not edited follow the stored provider as it changes. The window calls
// load() each time it opens, so it always opens on the stored state. Main thread only.
class ProviderEditorController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString providerID READ providerIDText CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // Index into wireLabels, in the order of the wire cases.
    Q_PROPERTY(int wireIndex READ wireIndex WRITE setWireIndex NOTIFY wireChanged)
    Q_PROPERTY(QStringList wireLabels READ wireLabels CONSTANT)
    Q_PROPERTY(QString baseURL READ baseURL WRITE setBaseURL NOTIFY baseURLChanged)
    // The base URL is plain http to a host other than this machine and a key is sent: the key
    // would cross the network readable by anyone on the way.
    Q_PROPERTY(bool keySentUnencrypted READ keySentUnencrypted NOTIFY keyWarningChanged)
    // A local server that takes no key: the key field is hidden and nothing asks for a key.
    Q_PROPERTY(bool noKey READ noKey WRITE setNoKey NOTIFY noKeyChanged)
    // The provider's own proxy as typed; empty for the system's settings. A stored proxy shows
    // without its credentials, which stay as they are while the field names the same proxy
    // without others; typing "user:password@" replaces them.
    Q_PROPERTY(QString proxy READ proxy WRITE setProxy NOTIFY proxyChanged)
    // The stored proxy has credentials that the field does not show.
    Q_PROPERTY(bool proxyCredentialsKept READ proxyCredentialsKept NOTIFY proxyChanged)
    Q_PROPERTY(QString proxyProblem READ proxyProblem NOTIFY proxyChanged)
    // Extra headers, columns "name" and "value"; blank rows are not saved.
    Q_PROPERTY(EditableRowsModel *headers READ headers CONSTANT)
    // Prices per million tokens, columns "modelName", "input" and "output".
    Q_PROPERTY(EditableRowsModel *prices READ prices CONSTANT)
    Q_PROPERTY(ConnectionTest *connectionTest READ connectionTest CONSTANT)
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString apiKey READ apiKey WRITE setApiKey NOTIFY apiKeyChanged)
    Q_PROPERTY(bool savedNote READ savedNote NOTIFY savedNoteChanged)
    // Why the last save() wrote nothing; empty after a save that wrote and after load().
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)
    // The list the "Choose" menu offers; saved as cachedModels.
    Q_PROPERTY(QStringList fetchedModels READ fetchedModels NOTIFY fetchedModelsChanged)
    // fetchedModels as the menu shows them, entry for entry (DisplayText::printable).
    Q_PROPERTY(QStringList fetchedModelLabels READ fetchedModelLabels NOTIFY fetchedModelsChanged)
    // "Choose (N)" for the fetched list.
    Q_PROPERTY(QString chooseLabel READ chooseLabel NOTIFY fetchedModelsChanged)
    Q_PROPERTY(bool isFetching READ isFetching NOTIFY isFetchingChanged)
    // The last fetch problem; empty when there is none.
    Q_PROPERTY(QString fetchError READ fetchError NOTIFY fetchErrorChanged)

public:
    ProviderEditorController(ProviderStore *store, const QUuid &providerID, QNetworkAccessManager *network,
                             QObject *parent = nullptr);

    QUuid providerID() const { return m_providerID; }
    QString providerIDText() const;
    QString name() const { return m_name; }
    void setName(const QString &name);
    ProviderWire wire() const { return m_wire; }
    int wireIndex() const;
    void setWireIndex(int index);
    QStringList wireLabels() const;
    QString baseURL() const { return m_baseURL; }
    void setBaseURL(const QString &baseURL);
    bool keySentUnencrypted() const { return !m_noKey && sendsKeyUnencrypted(m_baseURL); }
    bool noKey() const { return m_noKey; }
    void setNoKey(bool noKey);
    QString proxy() const { return m_proxy; }
    // The user's edit of the proxy field.
    void setProxy(const QString &proxy);
    QString proxyProblem() const;
    bool proxyCredentialsKept() const;
    EditableRowsModel *headers() const { return m_headers; }
    EditableRowsModel *prices() const { return m_prices; }
    ConnectionTest *connectionTest() const { return m_connectionTest; }
    // True for an http base URL (as requests read it) whose host is not localhost, 127.0.0.0/8
    // or ::1; false for https, loopback and a base URL no request could be sent to.
    static bool sendsKeyUnencrypted(const QString &baseURL);
    QString model() const { return m_model; }
    void setModel(const QString &model);
    QString apiKey() const { return m_apiKey; }
    // The user's edit of the key field.
    void setApiKey(const QString &apiKey);
    bool savedNote() const { return m_savedNote; }
    QString saveError() const { return m_saveError; }
    QStringList fetchedModels() const { return m_fetchedModels; }
    QStringList fetchedModelLabels() const;
    QString chooseLabel() const;
    bool isFetching() const { return m_isFetching; }
    QString fetchError() const { return m_fetchError; }

    // Copies the stored provider into the fields; nothing when it is gone. Keeps fetchError.
    Q_INVOKABLE void load();
    // Writes the fields as typed into the stored provider; nothing when it is gone or when the
    // typed key cannot be sent (saveError says so).
    Q_INVOKABLE void save();
    // Fetches the model list with the fields as they are, saved or not.
    Q_INVOKABLE void fetchModels();
    // Asks the provider with the fields as they are, saved or not (connectionTest shows how it went).
    Q_INVOKABLE void testConnection();
    // A "Choose" menu entry: fills the Model field (saved only with save()).
    Q_INVOKABLE void chooseModel(const QString &name);

signals:
    void nameChanged();
    void wireChanged();
    void baseURLChanged();
    void modelChanged();
    void apiKeyChanged();
    void savedNoteChanged();
    void saveErrorChanged();
    void fetchedModelsChanged();
    void isFetchingChanged();
    void fetchErrorChanged();
    void keyWarningChanged();
    void noKeyChanged();
    void proxyChanged();

private:
    enum Field { nameField = 1, wireField = 2, baseURLField = 4, modelField = 8 };

    void showStored(const Provider &provider);
    void followStore();
    void setKeyField(const QString &apiKey);
    void setSavedNote(bool saved);
    void setSaveError(const QString &error);
    void setFetchedModels(const QStringList &models);
    void setIsFetching(bool fetching);
    void setFetchError(const QString &error);
    void takeArrivedKey(const QUuid &id);
    void setProxyField(const QString &proxy);
    // The fields as a provider; the stored proxy (with its credentials, which may have arrived
    // since the load) unless the field was edited.
    Provider draft() const;
    // Why the fields cannot be sent or saved as they are; empty when they can.
    QString fieldsProblem() const;

    QPointer<ProviderStore> m_store;
    QUuid m_providerID;
    QNetworkAccessManager *m_network;
    QString m_name;
    ProviderWire m_wire = ProviderWire::openAI;
    QString m_baseURL;
    QString m_model;
    QString m_apiKey;
    bool m_apiKeyEdited = false;
    int m_edited = 0; // Field flags
    bool m_loading = false;
    bool m_savedNote = false;
    QString m_saveError;
    QStringList m_fetchedModels;
    bool m_isFetching = false;
    QString m_fetchError;
    bool m_noKey = false;
    QString m_proxy;
    bool m_proxyEdited = false;
    EditableRowsModel *m_headers;
    EditableRowsModel *m_prices;
    ConnectionTest *m_connectionTest;
};
