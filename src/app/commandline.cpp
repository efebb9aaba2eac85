/*
 * Scans the raw arguments before the caller creates its application object. If an info option is
 * among them, a QCoreApplication is built just for the answer and process() ends the program;
 * otherwise nothing has been created and the caller goes on.
 */
#include "commandline.h"

#include "translation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstring>

namespace CommandLine {

void setApplicationInfo()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
}

void answerInfoOptions(int argc, char *argv[])
{
    // Whole arguments only, at any position: "--help" matches, "--helpme" does not.
    bool asked = false;
    for (int i = 1; i < argc && !asked; ++i) {
        for (const char *option : {"-h", "--help", "-v", "--version", "--help-all"})
            asked = asked || std::strcmp(argv[i], option) == 0;
    }
    if (!asked)
        return;
    QCoreApplication app(argc, argv);
    // Comes before the texts below are looked up, or they would print untranslated.
    Translation::install(app);
    setApplicationInfo();
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine",
        "Orvane, a desktop chat client for language-model services with your own API key.\n\n"
        "Conversations: ~/.local/share/Orvane/conversations.json; providers: ~/.config/Orvane/Orvane.conf;\n"
        "API keys: the Secret Service. Qt's own options (-platform, -style, ...) are accepted too."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app); // exits
}

} // namespace CommandLine
