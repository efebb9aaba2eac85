/*
 * Forwards to the shared SystemClipboard instance, keeping no state here.
 */
#include "clipboard.h"

#include "systemclipboard.h"

void Clipboard::putText(const QString &text)
{
    SystemClipboard::instance().putText(text);
}
