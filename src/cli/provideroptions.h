#pragma once

#include "clicommand.h"
#include "model/provider.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <functional>
#include <optional>

// The options that say which provider a command talks to: --provider NAME|ID for one configured
// in Orvane (its key from the Secret Service), or --wire and --base-url for any other, whose API
// key comes only from the environment variable ORVANE_API_KEY, never from an argument, so it
// stays out of shell history and the process list (a key with control characters there is a
// usage error; --no-key sends none to a local server). With neither, Orvane's selected provider.
// --model (for commands that need one) is required with --wire and overrides a stored model.
class ProviderOptions
{
public:
    enum class Model { required, unused };
    using Use = std::function<CliCommand::Result(const Provider &provider)>;

    ProviderOptions(QCommandLineParser &parser, Model model);

    // After a successful parse: hands the provider, key included, to use and returns its result,
    // at once for --wire, else once the keyring answered (CliCommand::afterKeychain). A mistake
    // in the options is a usage error of program, answered at once. Reads the stored providers
    // without writing anything. Without --provider and --wire, a stored provider with the
    // preferred id (a stored conversation's) comes before the selected one.
    CliCommand::Result withProvider(const QCommandLineParser &parser, const QString &program, Use use,
                                    std::optional<QUuid> preferred = std::nullopt) const;

    // Whether the key comes from ORVANE_API_KEY (--wire), so a missing key is that variable's.
    bool keyFromEnvironment(const QCommandLineParser &parser) const { return parser.isSet(m_wire); }
    // What a command says when the provider refused to go without a key that ORVANE_API_KEY lacks.
    static QString missingEnvironmentKeyText();

private:
    CliCommand::Result stored(const QCommandLineParser &parser, const QString &program, Use use,
                              std::optional<QUuid> preferred) const;
    std::optional<Provider> given(const QCommandLineParser &parser, QString *error) const;

    Model m_model;
    QCommandLineOption m_provider;
    QCommandLineOption m_wire;
    QCommandLineOption m_baseURL;
    QCommandLineOption m_modelOption;
    QCommandLineOption m_noKey;
};
