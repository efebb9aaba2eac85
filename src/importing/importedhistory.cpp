/*
 * Runs an export's conversations through a reader the caller supplies and words the outcome as
 * translated text. The reader counts what it leaves out directly in the one history that
 * readEach() fills, and summary() later turns those counters into its second sentence. A cancelled
 * or failed reading returns before that history is handed over, so partial results are dropped.
 */
#include "importedhistory.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Looks the text up at run time, so callers mark both forms with QT_TRANSLATE_NOOP in this same
// context. A count of 0 takes the plural form.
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

ImportReading readEach(const QJsonArray &conversations, const ImportProgress &progress,
                       const ConversationReader &readOne)
{
    ImportReading reading;
    ImportedHistory history;
    history.conversations.reserve(conversations.size());
    for (qsizetype i = 0; i < conversations.size(); ++i) {
        // The call reports conversations already finished: for three it hears 0, 1 and 2, not 3.
        if (progress && !progress(i, conversations.size())) {
            reading.cancelled = true;
            return reading;
        }
        auto conversation = readOne(conversations.at(i), i, history, &reading.problem);
        if (!conversation)
            return reading;
        history.conversations.append(std::move(*conversation));
    }
    reading.history = std::move(history);
    return reading;
}
