/*
 * Keeps one provider's settings as editable fields beside the stored copy, which it looks up by id
 * whenever it needs it. Values from the store enter through load(), followStore() and
 * takeArrivedKey(); values from the form leave through draft(), which feeds saving, fetching and
 * testing alike. Edit flags decide which side wins for a field: they are set by the public
 * setters, cleared by load(), and read both when the store changes and when save() merges. The
 * constructor fills no fields, so load() has to run before the form shows stored values.
 */
#include "providereditorcontroller.h"

#include "engine/modellistrefresh.h"
#include "model/jsonread.h"
#include "model/providerstore.h"
#include "services/providerendpoint.h"
#include "text/displaytext.h"
#include "text/texttrim.h"

#include "model/proxyaddress.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QLocale>

#include <cmath>

namespace {

// An empty price is no charge; otherwise dollars per million tokens, in the C locale or the user's.
std::optional<double> priceValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    // An empty cell yields 0.0 rather than nullopt, so a row with only a model name is a valid
    // free price.
    if (trimmed.isEmpty())
        return 0.0;
    bool ok = false;
    // The C locale goes first, so "2.5" means the same under every user locale; "2,5" fails here
    // and is read as 2.5 by the second attempt where the comma is the decimal sign.
    double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale().toDouble(trimmed, &ok);
    // The number parser accepts words such as "inf" and "nan", so a successful parse alone is not
    // enough.
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

QString priceProblem(const EditableRowsModel::Row &row)
{
    if (row.at(0).trimmed().isEmpty())
        return QCoreApplication::translate("ProviderEditorController", "Enter the model a price is for.");
    for (const QString &cell : {row.at(1), row.at(2)}) {
        if (!priceValue(cell))
            return QCoreApplication::translate("ProviderEditorController",
                                               "\"%1\" is not a price in dollars per million tokens.")
                .arg(cell);
    }
    return {};
}

// Returns a copy, so callers can compare or change it without touching the store. The result is
// empty when the store is gone or no longer has the id.
std::optional<Provider> storedProvider(const ProviderStore *store, const QUuid &id)
{
    if (!store)
        return std::nullopt;
    const int row = store->model()->indexOf(id);
    if (row < 0)
        return std::nullopt;
    // The row found in the store's model is used as an index into providers(), which relies on
    // both having the same order.
    return store->providers().at(row);
}
} // namespace

ProviderEditorController::ProviderEditorController(ProviderStore *store, const QUuid &providerID,
                                                   QNetworkAccessManager *network, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_providerID(providerID)
    , m_network(network)
    , m_headers(new EditableRowsModel(
          {QStringLiteral("name"), QStringLiteral("value")},
          [](const EditableRowsModel::Row &row) { return ExtraHeader::problem(row.at(0).trimmed(), row.at(1)); }, this))
    , m_prices(new EditableRowsModel(
          {QStringLiteral("modelName"), QStringLiteral("input"), QStringLiteral("output")},
          [](const EditableRowsModel::Row &row) { return priceProblem(row); }, this))
    , m_connectionTest(new ConnectionTest(network, this))
{
    // With a null store nothing is connected, and storedProvider() comes back empty, so load() and
    // save() do nothing.
    if (store) {
        connect(store, &ProviderStore::apiKeyArrived, this, &ProviderEditorController::takeArrivedKey);
        connect(store, &ProviderStore::providersChanged, this, &ProviderEditorController::followStore);
        // A proxy's credentials arrive from the keyring like keys do.
        connect(store, &ProviderStore::providersChanged, this, &ProviderEditorController::proxyChanged);
    }
}

QString ProviderEditorController::providerIDText() const
{
    return JsonRead::uuidString(m_providerID);
}

void ProviderEditorController::setName(const QString &name)
{
    // The flag is set before the equality check, so a user entering the value already shown still
    // counts as an edit. While showStored() runs, m_loading keeps stored values from being marked
    // as edits.
    if (!m_loading)
        m_edited |= nameField;
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}

int ProviderEditorController::wireIndex() const
{
    return int(Wire::allCases().indexOf(m_wire));
}

void ProviderEditorController::setWireIndex(int index)
{
    const auto cases = Wire::allCases();
    // An index outside the list, such as -1, changes neither the type nor its edit flag.
    if (index < 0 || index >= cases.size())
        return;
    // No m_loading check is needed here, because showStored() assigns m_wire directly instead of
    // calling this setter.
    m_edited |= wireField;
    if (cases.at(index) == m_wire)
        return;
    m_wire = cases.at(index);
    emit wireChanged();
}

QStringList ProviderEditorController::wireLabels() const
{
    QStringList labels;
    for (ProviderWire wire : Wire::allCases())
        labels.append(Wire::displayLabel(wire));
    return labels;
}

void ProviderEditorController::setBaseURL(const QString &baseURL)
{
    if (!m_loading)
        m_edited |= baseURLField;
    if (baseURL == m_baseURL)
        return;
    m_baseURL = baseURL;
    emit baseURLChanged();
    // keySentUnencrypted is computed from the base URL and noKey together, so both setters emit
    // this signal.
    emit keyWarningChanged();
}

bool ProviderEditorController::sendsKeyUnencrypted(const QString &baseURL)
{
    const std::optional<QUrl> url = ProviderEndpoint::url(baseURL, QString());
    if (!url || url->scheme() != QLatin1String("http"))
        return false;
    const QString host = url->host();
    return host != QLatin1String("localhost") && !QHostAddress(host).isLoopback();
}

void ProviderEditorController::setNoKey(bool noKey)
{
    if (noKey == m_noKey)
        return;
    m_noKey = noKey;
    emit noKeyChanged();
    emit keyWarningChanged();
}

void ProviderEditorController::setProxy(const QString &proxy)
{
    m_proxyEdited = true;
    setProxyField(proxy);
}

// Changes the shown text without marking an edit, which lets load() fill the field while draft()
// still uses the stored proxy.
void ProviderEditorController::setProxyField(const QString &proxy)
{
    if (proxy == m_proxy)
        return;
    m_proxy = proxy;
    emit proxyChanged();
}

QString ProviderEditorController::proxyProblem() const
{
    return ProxyAddress::problem(m_proxy);
}

bool ProviderEditorController::proxyCredentialsKept() const
{
    const auto stored = storedProvider(m_store, m_providerID);
    // All three conditions matter: the stored proxy has credentials, the field has none of its
    // own, and both name the same proxy. This is the case in which draft() puts the stored
    // credentials back.
    return stored && !ProxyAddress::credentials(stored->proxy).isEmpty() && ProxyAddress::credentials(m_proxy).isEmpty()
        && ProxyAddress::sameProxy(m_proxy, stored->proxy);
}

Provider ProviderEditorController::draft() const
{
    Provider provider;
    provider.id = m_providerID;
    provider.name = m_name;
    provider.wire = m_wire;
    provider.baseURL = m_baseURL;
    provider.model = m_model;
    provider.cachedModels = m_fetchedModels;
    provider.apiKey = m_apiKey;
    provider.noKey = m_noKey;
    provider.proxy = m_proxy.trimmed();
    const auto stored = storedProvider(m_store, m_providerID);
    // When the provider is gone, the stored proxy counts as empty, and an unedited field then
    // gives a draft without a proxy.
    const QString storedProxy = stored ? stored->proxy : QString();
    const bool credentialsKept
        = ProxyAddress::credentials(provider.proxy).isEmpty() && ProxyAddress::sameProxy(provider.proxy, storedProxy);
    // The stored text replaces the field's as a whole, because the field was filled without
    // credentials and using it as shown would drop them.
    if (!m_proxyEdited || credentialsKept)
        provider.proxy = storedProxy;
    // Header names are trimmed as in the row check, while values go in exactly as typed.
    for (const EditableRowsModel::Row &row : m_headers->filledRows())
        provider.headers.insert(row.at(0).trimmed(), row.at(1));
    for (const EditableRowsModel::Row &row : m_prices->filledRows()) {
        const auto input = priceValue(row.at(1));
        const auto output = priceValue(row.at(2));
        // Rows with an unreadable price are left out. save() and testConnection() stop at
        // fieldsProblem() before this can happen, but fetchModels() builds its draft without that
        // check.
        if (input && output)
            provider.prices.insert(row.at(0).trimmed(), {*input, *output});
    }
    return provider;
}

QString ProviderEditorController::fieldsProblem() const
{
    // The first problem found is the one reported, in the order headers, prices, proxy.
    if (const QString problem = m_headers->firstProblem(); !problem.isEmpty())
        return problem;
    if (const QString problem = m_prices->firstProblem(); !problem.isEmpty())
        return problem;
    return proxyProblem();
}

void ProviderEditorController::setModel(const QString &model)
{
    if (!m_loading)
        m_edited |= modelField;
    if (model == m_model)
        return;
    m_model = model;
    emit modelChanged();
}

void ProviderEditorController::setApiKey(const QString &apiKey)
{
    // Set even when the text is unchanged: from here until the next load(), neither an arriving
    // key nor a store change replaces the field.
    m_apiKeyEdited = true;
    setKeyField(apiKey);
}

void ProviderEditorController::setKeyField(const QString &apiKey)
{
    if (apiKey == m_apiKey)
        return;
    m_apiKey = apiKey;
    emit apiKeyChanged();
}

QStringList ProviderEditorController::fetchedModelLabels() const
{
    QStringList labels = m_fetchedModels;
    for (QString &label : labels)
        label = DisplayText::printable(label);
    return labels;
}

QString ProviderEditorController::chooseLabel() const
{
    return tr("Choose (%1)").arg(m_fetchedModels.size());
}

void ProviderEditorController::setSavedNote(bool saved)
{
    if (saved == m_savedNote)
        return;
    m_savedNote = saved;
    emit savedNoteChanged();
}

void ProviderEditorController::setSaveError(const QString &error)
{
    if (error == m_saveError)
        return;
    m_saveError = error;
    emit saveErrorChanged();
}

void ProviderEditorController::setFetchedModels(const QStringList &models)
{
    if (models == m_fetchedModels)
        return;
    m_fetchedModels = models;
    emit fetchedModelsChanged();
}

void ProviderEditorController::setIsFetching(bool fetching)
{
    if (fetching == m_isFetching)
        return;
    m_isFetching = fetching;
    emit isFetchingChanged();
}

void ProviderEditorController::setFetchError(const QString &error)
{
    if (error == m_fetchError)
        return;
    m_fetchError = error;
    emit fetchErrorChanged();
}

void ProviderEditorController::takeArrivedKey(const QUuid &id)
{
    // The signal carries the id of the provider whose key arrived, so keys of other providers are
    // ignored, as is a key arriving after the user has typed one.
    if (id != m_providerID || m_apiKeyEdited)
        return;
    if (const auto provider = storedProvider(m_store, m_providerID))
        setKeyField(provider->apiKey);
}

void ProviderEditorController::load()
{
    const auto provider = storedProvider(m_store, m_providerID);
    if (!provider)
        return;
    // The flags must be cleared before showStored(), which skips every field still marked as
    // edited.
    m_edited = 0;
    m_apiKeyEdited = false;
    showStored(*provider);
    // showStored() does not touch noKey, the proxy or the header and price rows, so they are read
    // from the store only here and do not follow later store changes.
    setNoKey(provider->noKey);
    m_proxyEdited = false;
    setProxyField(ProxyAddress::withoutCredentials(provider->proxy));
    QList<EditableRowsModel::Row> headers;
    for (auto it = provider->headers.cbegin(); it != provider->headers.cend(); ++it)
        headers.append({it.key(), it.value()});
    m_headers->setRows(headers);
    QList<EditableRowsModel::Row> prices;
    // QString::number writes a point as the decimal sign, which priceValue() reads back under any
    // locale; 0.15 is shown as "0.15".
    for (auto it = provider->prices.cbegin(); it != provider->prices.cend(); ++it)
        prices.append({it.key(), QString::number(it->input, 'g', 12), QString::number(it->output, 'g', 12)});
    m_prices->setRows(prices);
    setSavedNote(false);
    setSaveError({});
}

// The stored values in every field the user has not edited.
void ProviderEditorController::showStored(const Provider &provider)
{
    // Stays set across all the setters below, including whatever their change signals trigger
    // synchronously.
    m_loading = true;
    if (!(m_edited & nameField))
        setName(provider.name);
    if (!(m_edited & wireField) && m_wire != provider.wire) {
        m_wire = provider.wire;
        emit wireChanged();
    }
    if (!(m_edited & baseURLField))
        setBaseURL(provider.baseURL);
    if (!(m_edited & modelField))
        setModel(provider.model);
    if (!m_apiKeyEdited)
        setKeyField(provider.apiKey);
    // The list has no edit flag, so the stored one always replaces what the form holds.
    setFetchedModels(provider.cachedModels);
    m_loading = false;
}

void ProviderEditorController::followStore()
{
    if (const auto provider = storedProvider(m_store, m_providerID))
        showStored(*provider);
}

void ProviderEditorController::save()
{
    auto provider = storedProvider(m_store, m_providerID);
    if (!provider)
        return;
    // A key with a line break would put the rest of it into a header of its own.
    if (m_apiKeyEdited && !Provider::isSendableKey(m_apiKey)) {
        // The note is cleared along with setting the error, so an earlier "Saved" does not stand
        // beside a refusal.
        setSavedNote(false);
        setSaveError(tr("The API key contains control characters (such as a line break) and was not saved. "
                        "Paste the key alone."));
        return;
    }
    if (const QString problem = fieldsProblem(); !problem.isEmpty()) {
        setSavedNote(false);
        setSaveError(problem + u' ' + tr("Nothing was saved."));
        return;
    }
    // Only what was edited here: the header may have changed the model or its list since the
    // editor opened. A fetched list is stored when it arrives.
    const Provider stored = *provider;
    *provider = draft();
    // From here on, draft values whose fields were not edited are swapped back for the stored
    // ones. The flags are not cleared by saving, so an edited field stays the user's until the
    // next load().
    if (!m_apiKeyEdited)
        provider->apiKey = stored.apiKey;
    if (!(m_edited & nameField))
        provider->name = stored.name;
    if (!(m_edited & wireField))
        provider->wire = stored.wire;
    if (!(m_edited & baseURLField))
        provider->baseURL = stored.baseURL;
    if (!(m_edited & modelField))
        provider->model = stored.model;
    provider->cachedModels = stored.cachedModels;
    m_store->update(*provider);
    setSaveError({});
    setSavedNote(true);
}

void ProviderEditorController::chooseModel(const QString &name)
{
    setModel(name);
}

void ProviderEditorController::fetchModels()
{
    // One fetch at a time: a second call is ignored until the running one reports and resets the
    // flag.
    if (m_isFetching)
        return;
    setFetchError({});
    // Leading and trailing whitespace does not count as a key, and a provider marked noKey skips
    // both key checks.
    if (!m_noKey && TextTrim::whitespaceAndNewlines(m_apiKey).isEmpty()) {
        setFetchError(tr("Paste your API key first."));
        return;
    }
    if (TextTrim::whitespaceAndNewlines(m_baseURL).isEmpty()) {
        setFetchError(tr("Set the Base URL first."));
        return;
    }
    if (!m_noKey && !Provider::isSendableKey(m_apiKey)) {
        setFetchError(tr("The API key contains control characters (such as a line break). Paste the key alone."));
        return;
    }
    // A snapshot of the fields: typing during the fetch does not change what was asked.
    const Provider draft = this->draft();
    setIsFetching(true);

    // Not parented to the editor: the stored provider gets the list even if the editor goes first.
    auto *refresh = new ModelListRefresh(m_network, draft, m_store);
    // Connecting after construction misses nothing, since the refresh reports from the event loop.
    // Using this as the context object drops the connection when the editor is destroyed, so the
    // lambda never runs on a dead editor.
    connect(refresh, &ModelListRefresh::finished, this, [this](const QStringList &models) {
        setFetchedModels(models);
        // An empty list is a successful fetch, so it replaces the shown list and is explained as
        // an error as well.
        if (models.isEmpty())
            setFetchError(tr("No models returned."));
        // Reset last, so listeners to isFetchingChanged already see the new list and error.
        setIsFetching(false);
    });
    connect(refresh, &ModelListRefresh::failed, this, [this](const QString &description) {
        setFetchError(description);
        setIsFetching(false);
    });
}

void ProviderEditorController::testConnection()
{
    // The test says what a send would say, but a problem of the fields is named before anything goes out.
    if (const QString problem = fieldsProblem(); !problem.isEmpty()) {
        // The problem goes through the connection test object, so it reaches the user by the same
        // route as a test result.
        m_connectionTest->reportProblem(problem);
        return;
    }
    m_connectionTest->start(draft());
}
