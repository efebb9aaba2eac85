#include "systemclipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void SystemClipboard::putText(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Clearing first drops the other formats a previous owner offered (rich text, images).
    clipboard->clear();
    clipboard->setText(text);
}

SystemClipboard &SystemClipboard::instance()
{
    static SystemClipboard clipboard;
    return clipboard;
}
