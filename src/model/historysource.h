#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <sys/types.h>

// One version of the conversations file, held open: byte ranges in it stay readable after a
// later save (ours or another program's) replaced the file at its path, so conversations need
// not be kept in memory to be copied into the next file or decoded when opened.
class HistorySource
{
public:
    // What tells one version of a file from another without reading it. A change in place moves
    // the modification and change times; a replacement brings another inode.
    struct Identity
    {
        dev_t device = 0;
        ino_t inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;

        bool operator==(const Identity &) const = default;
    };

    // Takes ownership of fd (open for reading); none when it cannot be examined.
    static std::shared_ptr<HistorySource> adopt(int fd);
    // The identity of what stands at path now (following links); none when nothing does.
    static std::optional<Identity> identityAt(const QString &path);

    ~HistorySource();
    HistorySource(const HistorySource &) = delete;
    HistorySource &operator=(const HistorySource &) = delete;

    int descriptor() const { return m_fd; }
    const Identity &identity() const { return m_identity; }
    // Whether the open file is still exactly the version that was examined.
    bool unchanged() const;
    // The bytes at [offset, offset + length); none when they cannot all be read.
    std::optional<QByteArray> read(qint64 offset, qint64 length) const;

private:
    HistorySource(int fd, const Identity &identity);

    int m_fd;
    Identity m_identity;
};

// Where a conversation's encoded bytes are in a version of the file, and their hash, which
// tells whether what is read back is what was written.
struct StoredRange
{
    std::shared_ptr<const HistorySource> source;
    qint64 offset = 0;
    qint64 length = 0;
    size_t hash = 0;

    bool isValid() const { return source != nullptr; }
    // The bytes, checked against the hash; none when they are not what was recorded.
    std::optional<QByteArray> read() const;

    static size_t hashOf(QByteArrayView bytes);
};
