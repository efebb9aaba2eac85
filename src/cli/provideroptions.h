#pragma once

#include "model/provider.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <optional>

// The options that say which provider a command talks to: --wire, --base-url and (for commands
// that need one) --model. The API key comes only from the environment variable ORVANE_API_KEY,
// never from an argument, so it stays out of shell history and the process list.
class ProviderOptions
{
public:
    enum class Model { required, unused };

    ProviderOptions(QCommandLineParser &parser, Model model);

    // After a successful parse: the provider, or no value with the problem in `error`.
    std::optional<Provider> provider(const QCommandLineParser &parser, QString *error) const;

private:
    Model m_model;
    QCommandLineOption m_wire;
    QCommandLineOption m_baseURL;
    QCommandLineOption m_modelOption;
};
