#include "programshell.h"

#include "attachments/attachmentsweep.h"
#include "commandline.h"
#include "media/mediadecoder.h"
#include "model/conversationstore.h"
#include "model/providerstore.h"
#include "model/snapshotschedule.h"
#include "quickfilechooser.h"
#include "services/systemproxyfactory.h"
#include "singleinstance.h"
#include "translation.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QThreadPool>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

// The QML module is linked statically; without this reference its plugin would not be registered.
Q_IMPORT_QML_PLUGIN(Orvane_UiPlugin)

namespace {

constexpr int loadAnywayMs = 1000;
constexpr int sweepDelayMs = 10000;

void raise(QQmlApplicationEngine &engine)
{
    const auto roots = engine.rootObjects();
    // A request can find no window, for example when loading failed.
    if (roots.isEmpty())
        return;
    if (auto *window = qobject_cast<QQuickWindow *>(roots.first())) {
        // Shown first, since a hidden window can be neither raised nor activated.
        window->show();
        window->raise();
        window->requestActivate();
    }
}
} // namespace

namespace ProgramShell {

int run(int argc, char *argv[], const WindowLoaded &mainWindowLoaded)
{
    CommandLine::answerInfoOptions(argc, argv);
    QGuiApplication app(argc, argv);
    Translation::install(app);
    CommandLine::setApplicationInfo();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Orvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.orvane.Orvane"));
    // Providers without a proxy of their own go the way the desktop and the environment say.
    QNetworkProxyFactory::setApplicationProxyFactory(new SystemProxyFactory);

    // Two processes would each hold the stores and overwrite each other's saves.
    SingleInstance instance;
    switch (instance.claim()) {
    case SingleInstance::Outcome::primary:
        break;
    case SingleInstance::Outcome::handedOver:
        return 0;
    case SingleInstance::Outcome::unreachable:
        std::fputs(
            qPrintable(QCoreApplication::translate("main", "orvane: another Orvane is running but does not answer.\n")),
            stderr);
        return 1;
    }

    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
        QQuickStyle::setStyle(QStringLiteral("Fusion"));

    // The one pair of stores of the process, shared by every window.
    ProviderStore providers;
    // The history is read on the store's writer thread once the window has drawn its first
    // frame, so the window never waits for it.
    ConversationStore conversations(ConversationStore::defaultFilePath(), StoreAccess::readWrite,
                                    ConversationStore::Loading::onRequest);
    // Attachment files nothing refers to any more go, away from the window's thread and once the
    // start is over, since it reads the whole history; a file written in the last hour may be
    // another program's turn that is not saved yet.
    QTimer::singleShot(sweepDelayMs, &app, [path = conversations.filePath()] {
        QThreadPool::globalInstance()->start(
            [path] { AttachmentSweep::run(path, QDateTime::currentDateTime().addSecs(-3600)); });
    });
    // A copy of the history once a day, while the program runs; the first once the window is up.
    SnapshotSchedule snapshots(conversations.filePath());

    // Attached images and PDFs are decoded here, outside the core.
    static const MediaDecoder media;
    AttachmentMedia::install(&media);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QuickFileChooser fileChooser(&engine);
    engine.setInitialProperties({
        {QStringLiteral("providerStore"), QVariant::fromValue(&providers)},
        {QStringLiteral("conversationStore"), QVariant::fromValue(&conversations)},
        {QStringLiteral("fileChooser"), QVariant::fromValue(static_cast<FileChooser *>(&fileChooser))},
    });
    QObject::connect(&instance, &SingleInstance::activationRequested, &engine, [&engine] { raise(engine); });
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Orvane/Ui/Main.qml")));
    auto *window
        = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (window) {
        // Emitted by the render thread, once per frame: only the first one matters.
        const auto once = static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection);
        QObject::connect(window, &QQuickWindow::frameSwapped, &conversations, &ConversationStore::startLoading, once);
        QObject::connect(window, &QQuickWindow::frameSwapped, &snapshots, &SnapshotSchedule::start, once);
        if (mainWindowLoaded)
            mainWindowLoaded(window);
    }
    // A window that is not drawn (hidden, or no window at all) still gets its history soon.
    QTimer::singleShot(loadAnywayMs, &conversations, &ConversationStore::startLoading);
    QTimer::singleShot(loadAnywayMs, &snapshots, &SnapshotSchedule::start);
    return app.exec();
}

} // namespace ProgramShell
