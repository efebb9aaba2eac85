#pragma once

#include "storeharness.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

// The real windows over the real stores of a StoreHarness: start() makes the stores (when not yet
// made) and loads the main window the way the program does. Items are found by objectName, in the
// windows and in their open popups; clicks and keys go through QtTest.
class WindowHarness : public StoreHarness
{
public:
    ~WindowHarness();

    // Makes the stores, loads the main window and waits until it is exposed.
    bool start();

    QQuickWindow *mainWindow() const { return m_mainWindow; }
    QQuickWindow *settingsWindow() const;

    // The first item or object with this objectName in `window` (the main window by default),
    // including those inside open popups and menus.
    QObject *find(const QString &name, QQuickWindow *window = nullptr) const;
    QQuickItem *item(const QString &name, QQuickWindow *window = nullptr) const;
    // The first item with this objectName under `root` (root included).
    static QQuickItem *itemIn(QQuickItem *root, const QString &name);
    template <typename T> T *controller(const QString &name, QQuickWindow *window = nullptr) const
    {
        return qobject_cast<T *>(find(name, window));
    }

    // A left (or right) click in the middle of the item.
    static void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton);
    // Sends each character as a key press and release to the item's window.
    static void type(QQuickItem *item, const QString &text);

private:
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_mainWindow = nullptr;
};
