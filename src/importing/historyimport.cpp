/*
 * Brings in a service's exported history in two separate steps. read and readBytes turn a file or
 * its bytes into an ImportReading without touching the store: they unpack a zip, parse the JSON
 * and hand it to the reader that recognises the first conversation. apply then merges such a
 * history into the store, once a snapshot has been taken.
 */
#include "historyimport.h"

#include "chatgptexport.h"
#include "claudeexport.h"
#include "exportzip.h"
#include "model/conversationstore.h"
#include "model/historysnapshots.h"
#include "model/regularfile.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Has no full stop, because callers add ", but ..." to it or put it after another reason.
QString expected()
{
    return QCoreApplication::translate("HistoryImport",
                                       "expected the conversations.json of a ChatGPT export (conversations with "
                                       "\"mapping\") or of a Claude export (conversations with \"chat_messages\"), "
                                       "or a zip of either export");
}

ImportReading failure(const QString &problem)
{
    ImportReading reading;
    reading.problem = problem;
    return reading;
}

} // namespace

namespace HistoryImport {

ImportReading read(const QString &path, const ImportProgress &progress)
{
    // The limit applies to the file here and again, in readBytes, to what a zip unpacks to.
    const RegularFile::Read file = RegularFile::read(path, maxBytes);
    if (file.outcome == RegularFile::Read::Outcome::missing)
        return failure(QCoreApplication::translate("HistoryImport", "%1 does not exist").arg(path));
    if (file.outcome != RegularFile::Read::Outcome::read)
        return failure(file.problem);
    return readBytes(file.bytes, progress);
}

ImportReading readBytes(const QByteArray &bytes, const ImportProgress &progress)
{
    QByteArray json = bytes;
    if (ExportZip::looksLikeZip(bytes)) {
        QString problem;
        const auto member = ExportZip::conversationsJson(bytes, maxBytes, &problem);
        if (!member)
            return failure(problem + QStringLiteral("; ") + expected());
        json = *member;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (document.isNull())
        return failure(expected()
                       + QCoreApplication::translate("HistoryImport", ", but this is not JSON (%1 at byte %2)")
                             .arg(error.errorString())
                             .arg(error.offset));
    if (!document.isArray())
        return failure(expected() + QCoreApplication::translate("HistoryImport", ", but this is not a JSON array"));
    const QJsonArray conversations = document.array();
    // An empty array has no first conversation to recognise and would end as "neither" below; it
    // counts as a successful reading of nothing.
    if (conversations.isEmpty()) {
        ImportReading reading;
        reading.history = ImportedHistory();
        return reading;
    }
    // The first match wins: if the first conversation has both keys, the array is read as a
    // ChatGPT export.
    if (ChatGptExport::recognises(conversations))
        return ChatGptExport::read(conversations, progress);
    if (ClaudeExport::recognises(conversations))
        return ClaudeExport::read(conversations, progress);
    return failure(expected() + QCoreApplication::translate("HistoryImport", ", but this is neither"));
}

std::optional<QString> apply(const ImportedHistory &history, ConversationStore &store, HistorySnapshots &snapshots)
{
    // The snapshot copies the file: it must hold every change made so far.
    store.flush();
    // Returns before the merge, so when no snapshot can be kept the import is not applied.
    if (const auto problem = snapshots.take(HistorySnapshots::Kind::beforeImport))
        return QCoreApplication::translate("HistoryImport", "no snapshot of the history could be kept first (%1)")
            .arg(*problem);
    store.merge(history.conversations);
    store.flush();
    // The merge has already been made in the store by now; a problem here says that saving it
    // failed, not that it was undone.
    if (const QString problem = store.saveProblem(); !problem.isEmpty())
        return QCoreApplication::translate("HistoryImport", "the conversations could not be saved to %1: %2")
            .arg(store.filePath(), problem);
    return std::nullopt;
}

} // namespace HistoryImport
