/*
 * Sends two accessibility events for an item, the name change before the alert, and ignores a null
 * item.
 */
#include "accessiblealert.h"

#include <QAccessible>
#include <QQuickItem>

void AccessibleAlert::post(QQuickItem *item)
{
    if (!item)
        return;
    QAccessibleEvent nameChanged(item, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    QAccessibleEvent alert(item, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
