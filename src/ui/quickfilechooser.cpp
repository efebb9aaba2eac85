#include "quickfilechooser.h"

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

    const int id = m_nextId++;
    const QString folder = startFolder();
    QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/Orvane/Ui/FileChooserDialog.qml")));
    QObject *dialog = component.createWithInitialProperties({
        { QStringLiteral("chooser"), QVariant::fromValue(this) },
        { QStringLiteral("requestId"), id },
        { QStringLiteral("saving"), save },
        { QStringLiteral("heading"), request.title },
        { QStringLiteral("message"), request.message },
        { QStringLiteral("startFolder"), QUrl::fromLocalFile(folder) },
        { QStringLiteral("proposedFile"),
            save ? QUrl::fromLocalFile(folder + QLatin1Char('/') + request.proposedName) : QUrl() },
        { QStringLiteral("suffix"), request.type.suffix },
        //: A file dialog's type filter: the type's name and its file pattern.
        { QStringLiteral("filterText"), tr("%1 (*.%2)").arg(request.type.label, request.type.suffix) },
        { QStringLiteral("transientParent"), QVariant::fromValue(window) },
    });
    if (!dialog) {
        qWarning("File dialog failed: %s", qPrintable(component.errorString()));
        done(std::nullopt);
        return;
    }
    dialog->setParent(this);
    m_pending.insert(id, { std::move(done), dialog });
    QMetaObject::invokeMethod(dialog, "begin");
}

void QuickFileChooser::complete(int requestId, const QUrl &file)
{
    const auto found = m_pending.constFind(requestId);
    if (found == m_pending.cend())
        return;
    const Pending pending = *found;
    m_pending.erase(found);
    if (pending.dialog)
        pending.dialog->deleteLater();
    const Done &done = pending.done;
    if (file.isEmpty() || !file.isLocalFile())
        done(std::nullopt);
    else
        done(file.toLocalFile());
}
