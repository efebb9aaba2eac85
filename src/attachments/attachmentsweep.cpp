/*
 * Gathers every digest named in the files of the history's folder and its snapshots folder, then
 * lets AttachmentStore::sweep() delete the rest. One unreadable file makes the whole gathering
 * fail and nothing is deleted, because a partial set would make attachments still in use look
 * unreferenced.
 */
#include "attachmentsweep.h"

#include "attachmentstore.h"
#include "model/attachment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool addDigestsOfFile(const QString &path, QSet<QString> &digests)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    digests.unite(AttachmentSweep::digestsIn(bytes));
    return true;
}

bool addDigestsOfFolder(const QString &folder, QSet<QString> &digests)
{
    // A folder that does not exist lists no files and so succeeds, which lets a history without
    // snapshots be swept.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files) {
        if (!addDigestsOfFile(file.filePath(), digests))
            return false;
    }
    return true;
}

} // namespace

namespace AttachmentSweep {

QSet<QString> digestsIn(const QByteArray &json)
{
    static const QByteArray key("\"sha256\"");
    QSet<QString> digests;
    // The bytes are searched, not parsed as JSON, so a cut or malformed file still yields the
    // digests it holds.
    for (qsizetype at = json.indexOf(key); at >= 0; at = json.indexOf(key, at + 1)) {
        qsizetype i = at + key.size();
        while (i < json.size() && isSpace(json.at(i)))
            ++i;
        if (i >= json.size() || json.at(i) != ':')
            continue;
        ++i;
        while (i < json.size() && isSpace(json.at(i)))
            ++i;
        // With the opening quote at i, the 64 digits fill i + 1 to i + 64 and the closing quote is
        // at i + 65, which must still lie inside the bytes.
        if (i + 65 >= json.size() || json.at(i) != '"' || json.at(i + 65) != '"')
            continue;
        const QString digest = QString::fromLatin1(json.mid(i + 1, 64));
        if (Attachment::isDigest(digest))
            digests.insert(digest);
    }
    return digests;
}

std::optional<QSet<QString>> referencedBeside(const QString &historyPath)
{
    const QString folder = QFileInfo(historyPath).absolutePath();
    QSet<QString> digests;
    if (!addDigestsOfFolder(folder, digests) || !addDigestsOfFolder(folder + QStringLiteral("/snapshots"), digests))
        return std::nullopt;
    return digests;
}

QStringList run(const QString &historyPath, const QDateTime &writtenBefore)
{
    const std::optional<QSet<QString>> referenced = referencedBeside(historyPath);
    // None differs from an empty set: an empty set would let every old enough file go.
    if (!referenced)
        return {};
    return AttachmentStore::besideHistory(historyPath).sweep(*referenced, writtenBefore);
}

} // namespace AttachmentSweep
