#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The rich text a code block shows: the block model's highlighted code (colour roles only) in the
// code colours of the appearance its background belongs to, light or dark. Made where it is
// drawn, so a change of appearance recolours the code without touching the model.
class CodeBlockText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // `highlighted` is the model's "highlighted" role (a HighlightedCode); anything else gives "".
    Q_INVOKABLE static QString richText(const QVariant &highlighted, const QColor &background);
};
