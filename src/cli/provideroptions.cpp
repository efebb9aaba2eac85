#include "provideroptions.h"

#include "console.h"
#include "storedproviders.h"

ProviderOptions::ProviderOptions(QCommandLineParser &parser, Model model)
    : m_model(model)
    , m_provider(QStringLiteral("provider"),
                 QStringLiteral("A provider configured in Orvane, by name or id; its key comes from the Secret "
                                "Service. Without this and --wire, Orvane's selected provider."),
                 QStringLiteral("NAME|ID"))
    , m_wire(QStringLiteral("wire"), QStringLiteral("Wire protocol: openAI or anthropic."), QStringLiteral("WIRE"))
    , m_baseURL(QStringLiteral("base-url"), QStringLiteral("Base URL of the provider's API."), QStringLiteral("URL"))
    , m_modelOption(QStringLiteral("model"), QStringLiteral("Model to ask."), QStringLiteral("MODEL"))
{
    parser.addOption(m_provider);
    parser.addOption(m_wire);
    parser.addOption(m_baseURL);
    if (m_model == Model::required)
        parser.addOption(m_modelOption);
}

std::optional<Provider> ProviderOptions::provider(const QCommandLineParser &parser, QString *error) const
{
    const bool given = parser.isSet(m_wire) || parser.isSet(m_baseURL);
    if (given && parser.isSet(m_provider)) {
        *error = QStringLiteral("--provider cannot be combined with --wire or --base-url");
        return std::nullopt;
    }
    return given ? this->given(parser, error) : stored(parser, error);
}

std::optional<Provider> ProviderOptions::stored(const QCommandLineParser &parser, QString *error) const
{
    StoredProviders providers;
    std::optional<Provider> provider = providers.find(parser.value(m_provider), error);
    if (!provider)
        return std::nullopt;
    Providers one{*provider};
    if (providers.readKeys(one).constFirst() == StoredProviders::KeyState::unavailable)
        Console::err(QStringLiteral("no secret store: the key of '%1' cannot be read (%2)\n")
                         .arg(provider->name, providers.secretStoreFailure()));
    provider = one.constFirst();
    if (m_model == Model::required && parser.isSet(m_modelOption))
        provider->model = parser.value(m_modelOption);
    return provider;
}

std::optional<Provider> ProviderOptions::given(const QCommandLineParser &parser, QString *error) const
{
    QStringList missing;
    for (const QCommandLineOption *option : {&m_wire, &m_baseURL, &m_modelOption}) {
        if (option == &m_modelOption && m_model == Model::unused)
            continue;
        if (!parser.isSet(*option))
            missing.append(QStringLiteral("--") + option->names().constFirst());
    }
    if (!missing.isEmpty()) {
        *error = QStringLiteral("missing %1").arg(missing.join(QStringLiteral(", ")));
        return std::nullopt;
    }
    const std::optional<ProviderWire> wire = Wire::fromRawValue(parser.value(m_wire));
    if (!wire) {
        *error = QStringLiteral("--wire must be openAI or anthropic, not '%1'").arg(parser.value(m_wire));
        return std::nullopt;
    }
    Provider provider;
    provider.name = QStringLiteral("Command line");
    provider.wire = *wire;
    provider.baseURL = parser.value(m_baseURL);
    if (m_model == Model::required)
        provider.model = parser.value(m_modelOption);
    provider.apiKey = qEnvironmentVariable("ORVANE_API_KEY");
    return provider;
}
