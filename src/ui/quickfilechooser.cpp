/*
 * Turns a save or open request into a FileChooserRequest and a QML dialog that shows it. Both
 * public methods go through open(), which does not wait for the user; the answer comes later
 * through the request's complete(), or at once when the dialog cannot be created.
 */
#include "quickfilechooser.h"

#include "filechooserrequest.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardPaths>

namespace {
QWindow *activeWindow()
{
    if (QWindow *focused = QGuiApplication::focusWindow())
        return focused;
    // No window of this application may have focus, so the first visible Qt Quick window serves
    // instead.
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window->isVisible() && qobject_cast<QQuickWindow *>(window))
            return window;
    }
    return nullptr;
}

QString startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}
} // namespace

QuickFileChooser::QuickFileChooser(QQmlEngine *engine, QObject *parent)
    : FileChooser(parent)
    , m_engine(engine)
{ }

void QuickFileChooser::chooseSaveFile(const Request &request, Done done)
{
    open(true, request, std::move(done));
}

void QuickFileChooser::chooseOpenFile(const Request &request, Done done)
{
    open(false, request, std::move(done));
}

void QuickFileChooser::open(bool save, const Request &request, Done done)
{
    QWindow *window = activeWindow();
    if (window) {
        window->raise();
        window->requestActivate();
    }

    auto *pending = new FileChooserRequest(save, request, startFolder(), std::move(done), this);
    // Connected before the dialog is made, because the failure path below completes the request at
    // once.
    connect(pending, &FileChooserRequest::completed, pending, &QObject::deleteLater);
    QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/Orvane/Ui/FileChooserDialog.qml")));
    QObject *dialog = component.createWithInitialProperties({
        {QStringLiteral("request"), QVariant::fromValue(pending)},
        {QStringLiteral("transientParent"), QVariant::fromValue(window)},
    });
    if (!dialog) {
        qWarning("File dialog failed: %s", qPrintable(component.errorString()));
        // An empty url answers the caller as a cancel would, and completed() schedules the
        // request's deletion.
        pending->complete(QUrl());
        return;
    }
    dialog->setParent(pending);
    pending->start();
}
