/*
 * Parses text or looks up a StandardKey number, then formats the resulting sequence natively.
 */
#include "shortcuttext.h"

#include <QKeySequence>

QString ShortcutText::of(const QVariant &shortcut)
{
    QKeySequence sequence;
    if (shortcut.typeId() == QMetaType::QString)
        sequence = QKeySequence(shortcut.toString());
    else if (shortcut.canConvert<int>()) {
        const QList<QKeySequence> bindings = QKeySequence::keyBindings(QKeySequence::StandardKey(shortcut.toInt()));
        // A key without bindings leaves the sequence, and so the text, empty.
        if (!bindings.isEmpty())
            sequence = bindings.constFirst();
    }
    return sequence.toString(QKeySequence::NativeText);
}
