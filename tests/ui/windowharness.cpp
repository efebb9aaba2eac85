/*
 * Loads the main QML window over the stores of the base harness and lets tests find objects by
 * name and send them input. start() must succeed before lookups in the default window can find
 * anything. Lookups walk the visual tree and the object tree together, and clicks and keys then go
 * to the window that owns the item found.
 */
#include "windowharness.h"

#include "media/mediadecoder.h"

#include "model/conversationstore.h"
#include "model/providerstore.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Orvane_UiPlugin)

namespace {
// Depth-first search that returns the first match, so with duplicate names the visual branch wins.
// A null root gives null.
QObject *findIn(QObject *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    // Visual children first: popups and delegates are not always object children.
    if (auto *item = qobject_cast<QQuickItem *>(root)) {
        const auto children = item->childItems();
        for (QQuickItem *child : children) {
            if (QObject *found = findIn(child, name))
                return found;
        }
    }
    const auto children = root->children();
    for (QObject *child : children) {
        if (QObject *found = findIn(child, name))
            return found;
    }
    return nullptr;
}
} // namespace

WindowHarness::~WindowHarness()
{
    // The QML objects hold pointers to the stores, so they go before the base destructor runs.
    m_engine.reset();
    waitForKeychain();
}

bool WindowHarness::start()
{
    if (!hasStores())
        makeStores();
    // Static, so the installed pointer stays valid after this harness is gone.
    static const MediaDecoder media;
    AttachmentMedia::install(&media);
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    // Must precede load(), which creates the root object with these values. The cast makes the
    // variant hold the base pointer type.
    m_engine->setInitialProperties({
        {QStringLiteral("providerStore"), QVariant::fromValue(&providers())},
        {QStringLiteral("conversationStore"), QVariant::fromValue(&conversations())},
        {QStringLiteral("fileChooser"), QVariant::fromValue(static_cast<FileChooser *>(&fileChooser()))},
    });
    m_engine->load(QUrl(QStringLiteral("qrc:/Orvane/Ui/Main.qml")));
    // load() returns nothing; a failure shows only as an empty root list.
    if (m_engine->rootObjects().isEmpty())
        return false;
    m_mainWindow = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    if (!m_mainWindow || !QTest::qWaitForWindowExposed(m_mainWindow))
        return false;
    // Shortcuts reach the active window only.
    m_mainWindow->requestActivate();
    return QTest::qWaitForWindowActive(m_mainWindow);
}

QQuickWindow *WindowHarness::settingsWindow() const
{
    return m_mainWindow ? m_mainWindow->findChild<QQuickWindow *>(QStringLiteral("settingsWindow")) : nullptr;
}

QObject *WindowHarness::find(const QString &name, QQuickWindow *window) const
{
    QQuickWindow *in = window ? window : m_mainWindow;
    if (!in)
        return nullptr;
    // The root item holds the content and the overlay with the open popups.
    QQuickItem *root = in->contentItem()->parentItem() ? in->contentItem()->parentItem() : in->contentItem();
    if (QObject *found = findIn(root, name))
        return found;
    // Objects parented to the window itself are not under its root item.
    return findIn(in, name);
}

QQuickItem *WindowHarness::item(const QString &name, QQuickWindow *window) const
{
    return qobject_cast<QQuickItem *>(find(name, window));
}

QQuickItem *WindowHarness::itemIn(QQuickItem *root, const QString &name)
{
    return qobject_cast<QQuickItem *>(findIn(root, name));
}

void WindowHarness::click(QQuickItem *item, Qt::MouseButton button)
{
    // A popup that just opened may not have placed its items yet.
    QQuickTest::qWaitForPolish(item->window());
    // An unscaled 80 by 30 item at scene (10, 20) is clicked at (50, 35).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), button, Qt::NoModifier, centre.toPoint());
}

void WindowHarness::type(QQuickItem *item, const QString &text)
{
    // The item only selects the window; the keys go to whatever has focus there.
    for (const QChar c : text)
        QTest::keyClick(item->window(), c.toLatin1());
}
