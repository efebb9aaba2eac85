#include "filedialogfit.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {
QObject *dialogIn(QQuickWindow *host)
{
    const auto objects = host->findChildren<QObject *>();
    for (QObject *object : objects) {
        if (QByteArray(object->metaObject()->className()).contains("FileDialogImpl"))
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
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}
} // namespace

void FileDialogFit::apply(QQuickWindow *host)
{
    QObject *dialog = host ? dialogIn(host) : nullptr;
    if (!dialog || dialog->findChild<FileDialogFit *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // Lives as long as the dialog.
    auto *fit = new FileDialogFit(dialog);
    fit->m_host = host;
    fit->m_dialog = dialog;
    fit->fill();
    connect(host, &QWindow::widthChanged, fit, &FileDialogFit::fill);
    connect(host, &QWindow::heightChanged, fit, &FileDialogFit::fill);

    fit->m_list = itemNamed(host->contentItem(), QStringLiteral("fileDialogListView"));
    if (fit->m_list)
        connect(fit->m_list, SIGNAL(currentItemChanged()), fit, SLOT(takeHighlighted()));
}

void FileDialogFit::fill()
{
    if (!m_dialog || !m_host)
        return;
    m_dialog->setProperty("x", 0);
    m_dialog->setProperty("y", 0);
    m_dialog->setProperty("width", m_host->width());
    m_dialog->setProperty("height", m_host->height());
}

void FileDialogFit::takeHighlighted()
{
    if (!m_list || !m_dialog || !m_list->hasActiveFocus())
        return;
    const QObject *current = m_list->property("currentItem").value<QObject *>();
    if (!current || current->property("fileIsDir").toBool())
        return;
    const QUrl file = current->property("file").toUrl();
    if (file.isValid())
        m_dialog->setProperty("selectedFile", file);
}
