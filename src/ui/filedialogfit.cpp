/*
 * Finds Qt Quick's own file dialog inside a host window, keeps it as large as the window, and
 * copies the highlighted file into its selectedFile. apply() makes one helper per host, and
 * attach() is tried at once and then after each frame until the dialog exists. From then on
 * signals drive the work: size changes lead to fill(), and list changes lead to takeHighlighted()
 * until letGoOfList() ends that. The dialog's type is private to Qt, so it is reached by class
 * name, object name and property names.
 */
#include "filedialogfit.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {
QObject *dialogIn(QQuickWindow *host)
{
    const auto objects = host->findChildren<QObject *>();
    for (QObject *object : objects) {
        if (object->inherits("QQuickFileDialogImpl"))
            return object;
    }
    return nullptr;
}

QQuickItem *itemNamed(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    // Follows the visual tree, which can differ from the QObject tree that findChildren() walks.
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}
} // namespace

void FileDialogFit::apply(QQuickWindow *host, bool opening)
{
    // The helper is a child of its host, so finding one means the work is done; a second call
    // changes nothing, not even `opening`.
    if (!host || host->findChild<FileDialogFit *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto *fit = new FileDialogFit(host);
    fit->m_host = host;
    fit->m_opening = opening;
    // Qt may make its dialog a frame or more after open().
    if (!fit->attach())
        fit->m_waiting = connect(host, &QQuickWindow::frameSwapped, fit, [fit] {
            // frameSwapped can come from the render thread; with fit as the receiver, this runs in
            // fit's own thread.
            if (fit->attach())
                disconnect(fit->m_waiting);
        });
}

bool FileDialogFit::attach()
{
    QObject *dialog = dialogIn(m_host);
    if (!dialog)
        return false;
    m_dialog = dialog;
    fill();
    connect(m_host, &QWindow::widthChanged, this, &FileDialogFit::fill);
    connect(m_host, &QWindow::heightChanged, this, &FileDialogFit::fill);
    // The dialog places and sizes itself again as it finishes opening.
    connect(dialog, SIGNAL(opened()), this, SLOT(fill()));
    // Connected by name because only QObject is known of the dialog's type. fill() sets these same
    // sizes and so calls itself again through them.
    connect(dialog, SIGNAL(widthChanged()), this, SLOT(fill()));
    connect(dialog, SIGNAL(heightChanged()), this, SLOT(fill()));

    // Without the list the dialog still fills its window, and attach() still reports success, so
    // the search is not repeated.
    m_list = itemNamed(m_host->contentItem(), QStringLiteral("fileDialogListView"));
    if (m_list) {
        connect(m_list, SIGNAL(currentItemChanged()), this, SLOT(takeHighlighted()));
        connect(m_list, &QQuickItem::activeFocusChanged, this, &FileDialogFit::takeHighlighted);
        takeHighlighted();
        // The list goes with its window; stop listening before it can report on its way out.
        connect(dialog, SIGNAL(closed()), this, SLOT(letGoOfList()));
        // Covers a window that is hidden without the dialog reporting closed().
        connect(m_host, &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible)
                letGoOfList();
        });
    }
    return true;
}

void FileDialogFit::fill()
{
    if (!m_dialog || !m_host)
        return;
    const QRectF wanted(0, 0, m_host->width(), m_host->height());
    const QRectF now(m_dialog->property("x").toReal(), m_dialog->property("y").toReal(),
                     m_dialog->property("width").toReal(), m_dialog->property("height").toReal());
    // Ends the recursion: setting the width calls fill() again, which sets the height, and the
    // call that follows finds both as wanted.
    if (now == wanted)
        return;
    m_dialog->setProperty("x", wanted.x());
    m_dialog->setProperty("y", wanted.y());
    m_dialog->setProperty("width", wanted.width());
    m_dialog->setProperty("height", wanted.height());
}

void FileDialogFit::takeHighlighted()
{
    if (!m_list || !m_dialog || (!m_opening && !m_list->hasActiveFocus()))
        return;
    const QObject *current = m_list->property("currentItem").value<QObject *>();
    // On a folder the previous selectedFile stays.
    if (!current || current->property("fileIsDir").toBool())
        return;
    const QUrl file = current->property("file").toUrl();
    if (file.isValid())
        m_dialog->setProperty("selectedFile", file);
}

void FileDialogFit::letGoOfList()
{
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = nullptr;
}
