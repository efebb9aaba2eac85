#include "importedhistory.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

QString counted(qsizetype count, const char *one, const char *many)
{
    return QCoreApplication::translate("ImportedHistory", count == 1 ? one : many).arg(count);
}

} // namespace

QString ImportedHistory::summary() const
{
    QString text = counted(conversations.size(), QT_TRANSLATE_NOOP("ImportedHistory", "Imported %1 conversation."),
                           QT_TRANSLATE_NOOP("ImportedHistory", "Imported %1 conversations."));
    QStringList leftOut;
    if (toolMessages > 0)
        leftOut.append(counted(toolMessages, QT_TRANSLATE_NOOP("ImportedHistory", "%1 tool message"),
                               QT_TRANSLATE_NOOP("ImportedHistory", "%1 tool messages")));
    if (emptyMessages > 0)
        leftOut.append(counted(emptyMessages, QT_TRANSLATE_NOOP("ImportedHistory", "%1 empty message"),
                               QT_TRANSLATE_NOOP("ImportedHistory", "%1 empty messages")));
    if (nonTextParts > 0)
        leftOut.append(counted(nonTextParts,
                               QT_TRANSLATE_NOOP("ImportedHistory", "%1 image or file (noted in its message)"),
                               QT_TRANSLATE_NOOP("ImportedHistory", "%1 images or files (noted in their messages)")));
    if (!leftOut.isEmpty())
        text += u' '
            + QCoreApplication::translate("ImportedHistory", "Left out: %1.").arg(leftOut.join(QStringLiteral(", ")));
    return text;
}
