/*
 * Works out which provider a command talks to and hands it to the command's callback. Giving
 * --wire or --base-url builds a temporary provider from the command line and calls back at once.
 * Otherwise one is looked up in the stored list, its key is requested, and the callback runs after
 * that read. The parser must be the one given to the constructor, and it must have parsed the
 * arguments before a provider is asked for. A mistake in the choice ends as a usage error and the
 * callback is not run.
 */
#include "provideroptions.h"

#include "console.h"

#include "model/jsonread.h"
#include "model/providerstore.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The provider with this id (any case) or this name (exact, else ignoring case); for an empty
// text the preferred one when it is stored, else the selected one. None with the reason in error.
std::optional<Provider> find(const ProviderStore &store, const QString &nameOrId, std::optional<QUuid> preferred,
                             QString *error)
{
    if (!store.loadProblem().isEmpty()) {
        *error = QCoreApplication::translate("ProviderOptions", "the stored provider list cannot be read (%1)")
                     .arg(store.loadProblem());
        return std::nullopt;
    }
    const Providers &providers = store.providers();
    if (providers.isEmpty()) {
        *error = QCoreApplication::translate("ProviderOptions",
                                             "no providers are configured; add one in Orvane's settings");
        return std::nullopt;
    }
    // If the preferred provider is no longer stored, the loop finds nothing and the selected one
    // is tried next.
    if (nameOrId.isEmpty() && preferred) {
        for (const Provider &provider : providers) {
            if (provider.id == *preferred)
                return provider;
        }
    }
    if (nameOrId.isEmpty()) {
        if (const auto selected = store.selected())
            return selected;
    }
    // Text that looks like an id but matches none is not an error yet, because it may still be a
    // provider's name.
    if (const auto id = JsonRead::parseUuid(nameOrId)) {
        for (const Provider &provider : providers) {
            if (provider.id == *id)
                return provider;
        }
    }
    // The exact pass runs first and settles names that differ only in case. With "Local" and
    // "local" stored, "Local" finds one in the first pass, while "LOCAL" finds none there and two
    // in the second, which is reported as ambiguous.
    for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        Providers named;
        for (const Provider &provider : providers) {
            if (provider.name.compare(nameOrId, sensitivity) == 0)
                named.append(provider);
        }
        if (named.size() == 1)
            return named.first();
        if (named.size() > 1) {
            // The ids let the user repeat the command without ambiguity. The number is filled in
            // first and the two texts together in one call, so a "%3" inside the given name is not
            // replaced.
            QStringList ids;
            for (const Provider &provider : named)
                ids.append(JsonRead::uuidString(provider.id));
            *error = QCoreApplication::translate("ProviderOptions",
                                                 "%1 providers are named '%2'; give one of their ids: %3")
                         .arg(named.size())
                         .arg(nameOrId, ids.join(QStringLiteral(", ")));
            return std::nullopt;
        }
    }
    *error = QCoreApplication::translate("ProviderOptions",
                                         "no provider is named '%1' or has that id; 'orvane-cli providers' lists them")
                 .arg(nameOrId);
    return std::nullopt;
}

} // namespace

ProviderOptions::ProviderOptions(QCommandLineParser &parser, Model model)
    : m_model(model)
    , m_provider(
          QStringLiteral("provider"),
          QCoreApplication::translate("ProviderOptions",
                                      "A provider configured in Orvane, by name or id; its key comes from the Secret "
                                      "Service. Without this and --wire, Orvane's selected provider."),
          QStringLiteral("NAME|ID"))
    , m_wire(QStringLiteral("wire"),
             QCoreApplication::translate("ProviderOptions", "Wire protocol: openAI or anthropic."),
             QStringLiteral("WIRE"))
    , m_baseURL(QStringLiteral("base-url"),
                QCoreApplication::translate("ProviderOptions", "Base URL of the provider's API."),
                QStringLiteral("URL"))
    , m_modelOption(QStringLiteral("model"), QCoreApplication::translate("ProviderOptions", "Model to ask."),
                    QStringLiteral("MODEL"))
    , m_noKey(QStringLiteral("no-key"),
              QCoreApplication::translate("ProviderOptions",
                                          "With --wire: a local server that takes no key; ORVANE_API_KEY is not read."))
{
    parser.addOption(m_noKey);
    parser.addOption(m_provider);
    parser.addOption(m_wire);
    parser.addOption(m_baseURL);
    // Registered only where a model is needed; elsewhere the parser itself rejects --model as
    // unknown.
    if (m_model == Model::required)
        parser.addOption(m_modelOption);
}

CliCommand::Result ProviderOptions::withProvider(const QCommandLineParser &parser, const QString &program, Use use,
                                                 std::optional<QUuid> preferred) const
{
    // Only these two options switch to a command line provider. --model does not, so alone it
    // replaces the model of a stored one.
    const bool given = parser.isSet(m_wire) || parser.isSet(m_baseURL);
    if (given && parser.isSet(m_provider))
        return Console::usageError(
            program,
            QCoreApplication::translate("ProviderOptions", "--provider cannot be combined with --wire or --base-url"));
    if (!given)
        return stored(parser, program, std::move(use), preferred);
    QString problem;
    const std::optional<Provider> provider = this->given(parser, &problem);
    if (!provider)
        return Console::usageError(program, problem);
    // Runs the callback before returning, and its result becomes the command's: a status when
    // finished, none when it goes on in the event loop.
    return use(*provider);
}

CliCommand::Result ProviderOptions::stored(const QCommandLineParser &parser, const QString &program, Use use,
                                           std::optional<QUuid> preferred) const
{
    // Created on the heap and owned by the application, since the key read ends after this
    // function has returned and the callback below still uses the store.
    auto *store = new ProviderStore(StoreAccess::readOnly, QCoreApplication::instance());
    QString problem;
    // Without --provider the value is empty, which makes find() choose the preferred or the
    // selected provider.
    const std::optional<Provider> found = find(*store, parser.value(m_provider), preferred, &problem);
    if (!found)
        return Console::usageError(program, problem);
    // Only the id is carried into the callback. The copy in found was taken before the key was
    // requested, so the provider is looked up again afterwards.
    const QUuid id = found->id;
    // Read now, because the parser belongs to the caller and may be gone when the callback runs.
    // The first test keeps an option that was never registered from being queried.
    const std::optional<QString> model = m_model == Model::required && parser.isSet(m_modelOption)
        ? std::optional(parser.value(m_modelOption))
        : std::nullopt;
    store->readKey(id);
    return CliCommand::afterKeychain(*store, [store, id, model, use = std::move(use)] {
        // Dereferenced without a check for the end: this relies on the id, which find() took from
        // this same store, still being in its list.
        Provider provider = *std::find_if(store->providers().begin(), store->providers().end(),
                                          [&](const Provider &p) { return p.id == id; });
        // An unavailable secret store is reported but does not stop the command: the callback
        // still runs with the provider as it is.
        if (store->keyState(id) == ProviderStore::KeyState::unavailable)
            Console::err(
                QCoreApplication::translate("ProviderOptions", "no secret store: the key of '%1' cannot be read (%2)\n")
                    .arg(provider.name, store->keyReadFailure()));
        // Changes this copy only, so the model given on the command line is used for one run and
        // the stored provider keeps its own.
        if (model)
            provider.model = *model;
        return use(provider);
    });
}

QString ProviderOptions::missingEnvironmentKeyText()
{
    return QCoreApplication::translate("ProviderOptions",
                                       "No API key: ORVANE_API_KEY is not set (with --wire the key is read from it).");
}

// Checks in a fixed order and reports the first kind of problem: missing options, then the wire
// name, then the key. The base URL is taken as given, without a check of its form.
std::optional<Provider> ProviderOptions::given(const QCommandLineParser &parser, QString *error) const
{
    QStringList missing;
    // Collects every missing option, so that one message names them all. With only "--wire openAI"
    // it says "missing --base-url, --model" where a model is required and "missing --base-url"
    // where it is not.
    for (const QCommandLineOption *option : {&m_wire, &m_baseURL, &m_modelOption}) {
        if (option == &m_modelOption && m_model == Model::unused)
            continue;
        if (!parser.isSet(*option))
            missing.append(QStringLiteral("--") + option->names().constFirst());
    }
    if (!missing.isEmpty()) {
        //: %1 lists the missing options, such as "--wire, --model".
        *error = QCoreApplication::translate("ProviderOptions", "missing %1").arg(missing.join(QStringLiteral(", ")));
        return std::nullopt;
    }
    const std::optional<ProviderWire> wire = Wire::fromRawValue(parser.value(m_wire));
    if (!wire) {
        *error = QCoreApplication::translate("ProviderOptions", "--wire must be openAI or anthropic, not '%1'")
                     .arg(parser.value(m_wire));
        return std::nullopt;
    }
    Provider provider;
    provider.name = QStringLiteral("Command line");
    provider.wire = *wire;
    provider.baseURL = parser.value(m_baseURL);
    if (m_model == Model::required)
        provider.model = parser.value(m_modelOption);
    provider.noKey = parser.isSet(m_noKey);
    // An unset variable gives an empty key and no error at this point. With --no-key the
    // environment is not consulted, so a key left there for another server is not sent to this
    // one.
    if (!provider.noKey)
        provider.apiKey = qEnvironmentVariable("ORVANE_API_KEY");
    // A common cause is a key read from a file together with its line break. It is refused here,
    // before any request is built with it.
    if (!Provider::isSendableKey(provider.apiKey)) {
        *error = QCoreApplication::translate(
            "ProviderOptions",
            "ORVANE_API_KEY contains control characters (such as a line break); set it to the key alone");
        return std::nullopt;
    }
    return provider;
}
