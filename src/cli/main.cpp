#include <QCoreApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvane-cli"));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.process(app);
    parser.showHelp(0);
}
