/*
 * Finds conversations.json in a zip held in memory and unpacks it with libzip, up to a size limit.
 * conversationsJson opens the bytes, picks the member, checks its stated size and then reads it
 * piece by piece. Both handles are held by unique_ptr, so an early return closes the member before
 * the archive.
 */
#include "exportzip.h"

#include <QCoreApplication>

#include <memory>
#include <zip.h>

namespace {

// Copies the text, which belongs to the error, so call it before zip_error_fini.
QString zipProblem(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

// Discards instead of closing, since an archive opened read-only has nothing to write back.
struct ArchiveCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

struct MemberCloser
{
    void operator()(zip_file_t *member) const { zip_fclose(member); }
};

} // namespace

namespace ExportZip {

bool looksLikeZip(const QByteArray &bytes)
{
    // An archive without entries starts with the second mark, so it too is handled as a zip and
    // not parsed as JSON.
    return bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06");
}

std::optional<QByteArray> conversationsJson(const QByteArray &archive, qint64 maxBytes, QString *problem)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller, so the archive bytes must stay alive until zip is
    // discarded on return.
    zip_source_t *source = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &error);
    if (!source) {
        *problem = zipProblem(&error);
        zip_error_fini(&error);
        return std::nullopt;
    }
    std::unique_ptr<zip_t, ArchiveCloser> zip(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!zip) {
        // A failed open leaves the source to us; after a successful one the archive owns and frees
        // it.
        zip_source_free(source);
        *problem
            = QCoreApplication::translate("ExportZip", "the zip archive cannot be read: %1").arg(zipProblem(&error));
        zip_error_fini(&error);
        return std::nullopt;
    }
    zip_error_fini(&error);

    const QByteArray wanted = "conversations.json";
    std::optional<zip_uint64_t> found;
    qsizetype foundDepth = 0;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QByteArray name = zip_get_name(zip.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        // The slash in the suffix keeps out names such as "old_conversations.json".
        if (name != wanted && !name.endsWith('/' + wanted))
            continue;
        const qsizetype depth = name.count('/');
        // Strictly less, so the first of two at equal depth stays, while "a/conversations.json"
        // (depth 1) gives way to "conversations.json" (depth 0).
        if (!found || depth < foundDepth) {
            found = zip_uint64_t(i);
            foundDepth = depth;
        }
    }
    if (!found) {
        *problem = QCoreApplication::translate("ExportZip", "the zip archive holds no conversations.json");
        return std::nullopt;
    }
    zip_stat_t stat;
    if (zip_stat_index(zip.get(), *found, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        *problem = QString::fromUtf8(zip_strerror(zip.get()));
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        *problem
            = QCoreApplication::translate("ExportZip", "conversations.json in the zip archive is larger than %1 MiB")
                  .arg(maxBytes >> 20);
        return std::nullopt;
    };
    // Checked before the reserve below, so a huge stated size is not allocated.
    if (stat.size > zip_uint64_t(maxBytes))
        return tooLarge();
    std::unique_ptr<zip_file_t, MemberCloser> member(zip_fopen_index(zip.get(), *found, 0));
    if (!member) {
        *problem = QString::fromUtf8(zip_strerror(zip.get()));
        return std::nullopt;
    }
    QByteArray content;
    content.reserve(qsizetype(stat.size));
    char buffer[64 * 1024];
    // The stated size is not trusted: reading stops at the limit whatever the header says.
    for (;;) {
        const zip_int64_t got = zip_fread(member.get(), buffer, sizeof buffer);
        if (got < 0) {
            *problem = QCoreApplication::translate("ExportZip", "conversations.json in the zip archive is damaged: %1")
                           .arg(QString::fromUtf8(zip_file_strerror(member.get())));
            return std::nullopt;
        }
        if (got == 0)
            break;
        if (content.size() + got > maxBytes)
            return tooLarge();
        content.append(buffer, qsizetype(got));
    }
    return content;
}

} // namespace ExportZip
