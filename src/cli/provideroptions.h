#pragma once

#include "model/provider.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <optional>

// The options that say which provider a command talks to: --provider NAME|ID for one configured
// in Orvane (its key from the Secret Service), or --wire and --base-url for any other, whose API
// key comes only from the environment variable ORVANE_API_KEY, never from an argument, so it
// stays out of shell history and the process list. With neither, Orvane's selected provider.
// --model (for commands that need one) is required with --wire and overrides a stored model.
class ProviderOptions
{
public:
    enum class Model { required, unused };

    ProviderOptions(QCommandLineParser &parser, Model model);

    // After a successful parse: the provider, or no value with the problem in `error`.
    std::optional<Provider> provider(const QCommandLineParser &parser, QString *error) const;

private:
    Model m_model;
    std::optional<Provider> stored(const QCommandLineParser &parser, QString *error) const;
    std::optional<Provider> given(const QCommandLineParser &parser, QString *error) const;

    QCommandLineOption m_provider;
    QCommandLineOption m_wire;
    QCommandLineOption m_baseURL;
    QCommandLineOption m_modelOption;
};
