#pragma once

#include "copyfeedback.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// One CopyFeedback per key (a message's id), shared by every item that asks for it and kept
// while the pool lives: the header and footer rows of a message show the same feedback, and it
// outlives their delegates when the list drops and remakes them while scrolling.
class CopyFeedbackPool : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    Q_INVOKABLE CopyFeedback *feedbackFor(const QString &key);

private:
    QHash<QString, CopyFeedback *> m_feedback;
};
