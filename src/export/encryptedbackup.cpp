/*
 * Encrypts and decrypts backup bytes with a key derived from a passphrase. The output is one line
 * of readable JSON with the derivation parameters, then the secretstream header, then chunks that
 * each follow a 4-byte length. The JSON line is bound to every chunk as associated data, so a
 * change to it makes decryption fail. decrypt checks the parameters before it derives the key, and
 * returns the text only when the final chunk ends exactly where the data ends.
 */
#include "encryptedbackup.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <sodium.h>

namespace {

// Plain bytes per chunk. decrypt refuses longer chunks, so lowering this would make files already
// written with full chunks unreadable.
constexpr qsizetype chunkBytes = 64 * 1024;
// Limits how much is parsed as a header when a file has its first newline far in.
constexpr qsizetype maxHeaderLine = 4096;
// Bounds for parameters read from a file, so a hostile header cannot ask for hours or gigabytes.
constexpr quint64 maxOpsLimit = 16;
// 1 GiB, as crypto_pwhash takes its memory limit in bytes.
constexpr quint64 maxMemLimit = quint64(1) << 30;
// Both names are written into the header and compared on reading; changing one makes existing
// files fail as having a damaged header.
const QString kdfName = QStringLiteral("argon2id13");
const QString cipherName = QStringLiteral("xchacha20poly1305-secretstream");

QString tr(const char *text)
{
    return QCoreApplication::translate("EncryptedBackup", text);
}

// sodium_init returns 0 the first time, 1 when already initialised and -1 on failure, so calling
// this before each operation does no harm.
bool sodiumReady()
{
    return sodium_init() >= 0;
}

// The destructor clears the key on every way out of encrypt and decrypt, early returns included.
// sodium_memzero is used because a compiler may drop a plain memset on memory that is not read
// again.
struct Key
{
    unsigned char bytes[crypto_secretstream_xchacha20poly1305_KEYBYTES];
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

// The salt must hold exactly crypto_pwhash_SALTBYTES bytes, since its size is not passed on:
// encrypt allocates that many and decrypt checks for it.
bool deriveKey(Key &key, const QString &passphrase, const QByteArray &salt, quint64 ops, quint64 mem)
{
    QByteArray secret = passphrase.toUtf8();
    const bool ok = crypto_pwhash(key.bytes, sizeof key.bytes, secret.constData(), quint64(secret.size()),
                                  reinterpret_cast<const unsigned char *>(salt.constData()), ops, size_t(mem),
                                  crypto_pwhash_ALG_ARGON2ID13)
        == 0;
    // Runs on success and failure alike. The array has a single owner, so data() does not detach
    // and the bytes cleared are the ones that were hashed.
    sodium_memzero(secret.data(), size_t(secret.size()));
    return ok;
}

} // namespace

namespace EncryptedBackup {

// These are the same constants decrypt uses as its lower bounds, so files written with them can be
// read.
KdfParams KdfParams::fastest()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

bool isEncrypted(const QByteArray &data)
{
    const qsizetype end = data.indexOf('\n');
    // Covers no newline (-1) and an empty first line (0). The first line of an indented plain
    // backup is just "{", which does not parse, so the header is empty and the format does not
    // match.
    if (end <= 0 || end > maxHeaderLine)
        return false;
    const QJsonObject header = QJsonDocument::fromJson(data.left(end)).object();
    return header.value(QStringLiteral("format")).toString() == formatName;
}

std::optional<QByteArray> encrypt(const QByteArray &plain, const QString &passphrase, QString *problem,
                                  KdfParams params)
{
    if (passphrase.isEmpty()) {
        *problem = tr("the passphrase is empty.");
        return std::nullopt;
    }
    if (!sodiumReady()) {
        *problem = tr("the encryption library cannot be started.");
        return std::nullopt;
    }
    // A fresh salt gives a different key for each file, even with the same passphrase. It is
    // stored in the header because decrypt needs it to derive the key again.
    QByteArray salt(crypto_pwhash_SALTBYTES, Qt::Uninitialized);
    randombytes_buf(salt.data(), size_t(salt.size()));
    Key key;
    if (!deriveKey(key, passphrase, salt, params.opsLimit, params.memLimitBytes)) {
        *problem = tr("there is not enough memory to derive the key from the passphrase.");
        return std::nullopt;
    }
    // params must stay within maxOpsLimit and maxMemLimit, because decrypt refuses a header above
    // them.
    const QJsonObject header {
        {QStringLiteral("format"), formatName},
        {QStringLiteral("version"), formatVersion},
        {QStringLiteral("kdf"), kdfName},
        {QStringLiteral("opslimit"), qint64(params.opsLimit)},
        {QStringLiteral("memlimit"), qint64(params.memLimitBytes)},
        {QStringLiteral("salt"), QString::fromLatin1(salt.toBase64())},
        {QStringLiteral("cipher"), cipherName},
    };
    // Compact JSON contains no line break, so the first newline in the file is the end of the
    // header.
    const QByteArray headerLine = QJsonDocument(header).toJson(QJsonDocument::Compact) + '\n';

    crypto_secretstream_xchacha20poly1305_state state;
    QByteArray out = headerLine;
    QByteArray streamHeader(crypto_secretstream_xchacha20poly1305_HEADERBYTES, Qt::Uninitialized);
    crypto_secretstream_xchacha20poly1305_init_push(&state, reinterpret_cast<unsigned char *>(streamHeader.data()),
                                                    key.bytes);
    out += streamHeader;
    const auto *ad = reinterpret_cast<const unsigned char *>(headerLine.constData());
    qsizetype offset = 0;
    // The body runs at least once, so empty input still yields a chunk with the final tag, which
    // decrypt needs to finish. 150000 bytes become chunks of 65536, 65536 and 18928, and only the
    // third is final.
    do {
        const qsizetype length = qMin(chunkBytes, plain.size() - offset);
        const bool last = offset + length >= plain.size();
        QByteArray cipher(length + crypto_secretstream_xchacha20poly1305_ABYTES, Qt::Uninitialized);
        unsigned long long written = 0;
        crypto_secretstream_xchacha20poly1305_push(&state, reinterpret_cast<unsigned char *>(cipher.data()), &written,
                                                   reinterpret_cast<const unsigned char *>(plain.constData() + offset),
                                                   quint64(length), ad, quint64(headerLine.size()),
                                                   last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                                                        : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
        char size[4];
        // A fixed byte order makes the file independent of the machine. A full chunk grows by 17
        // bytes to 65553, written as 00 01 00 11.
        qToBigEndian(quint32(written), size);
        out.append(size, 4);
        out.append(cipher.constData(), qsizetype(written));
        offset += length;
    } while (offset < plain.size());
    sodium_memzero(&state, sizeof state);
    return out;
}

std::optional<QByteArray> decrypt(const QByteArray &data, const QString &passphrase, QString *problem)
{
    const auto fail = [problem](const QString &why) {
        *problem = why;
        return std::nullopt;
    };
    // One message for both causes, because a failed authentication does not tell a wrong key from
    // altered bytes.
    const QString damaged = tr("the passphrase is wrong, or the file was changed or damaged.");
    const qsizetype end = data.indexOf('\n');
    if (end <= 0 || end > maxHeaderLine)
        return fail(tr("the file is not a protected backup."));
    // The newline stays, since encrypt used the line with it as associated data; it is cut off
    // only for parsing.
    const QByteArray headerLine = data.left(end + 1);
    const QJsonObject header = QJsonDocument::fromJson(headerLine.chopped(1)).object();
    if (header.value(QStringLiteral("format")).toString() != formatName)
        return fail(tr("the file is not a protected backup."));
    if (header.value(QStringLiteral("version")).toInt() != formatVersion)
        return fail(tr("the protected backup has version %1, which this version of Orvane cannot read.")
                        .arg(header.value(QStringLiteral("version")).toVariant().toString()));
    const QByteArray salt = QByteArray::fromBase64(header.value(QStringLiteral("salt")).toString().toLatin1());
    const qint64 ops = header.value(QStringLiteral("opslimit")).toInteger(-1);
    const qint64 mem = header.value(QStringLiteral("memlimit")).toInteger(-1);
    // A missing or fractional limit was read as -1 and fails the signed lower bound, before the
    // conversion to quint64 could turn it into a huge number.
    if (header.value(QStringLiteral("kdf")).toString() != kdfName
        || header.value(QStringLiteral("cipher")).toString() != cipherName || salt.size() != crypto_pwhash_SALTBYTES
        || ops < qint64(crypto_pwhash_OPSLIMIT_MIN) || quint64(ops) > maxOpsLimit
        || mem < qint64(crypto_pwhash_MEMLIMIT_MIN) || quint64(mem) > maxMemLimit)
        return fail(tr("the protected backup's header is damaged."));
    if (passphrase.isEmpty())
        return fail(tr("the passphrase is empty."));
    if (!sodiumReady())
        return fail(tr("the encryption library cannot be started."));
    Key key;
    if (!deriveKey(key, passphrase, salt, quint64(ops), quint64(mem)))
        return fail(tr("there is not enough memory to derive the key from the passphrase."));

    qsizetype offset = headerLine.size();
    if (data.size() - offset < crypto_secretstream_xchacha20poly1305_HEADERBYTES)
        return fail(tr("the file is incomplete: it ends early."));
    crypto_secretstream_xchacha20poly1305_state state;
    if (crypto_secretstream_xchacha20poly1305_init_pull(
            &state, reinterpret_cast<const unsigned char *>(data.constData() + offset), key.bytes)
        != 0)
        return fail(damaged);
    offset += crypto_secretstream_xchacha20poly1305_HEADERBYTES;
    const auto *ad = reinterpret_cast<const unsigned char *>(headerLine.constData());
    QByteArray plain;
    // Only the final tag ends the loop, so a file cut off exactly between two chunks is reported
    // as incomplete.
    for (bool final = false; !final;) {
        if (data.size() - offset < 4)
            return fail(tr("the file is incomplete: it ends early."));
        const quint32 length = qFromBigEndian<quint32>(data.constData() + offset);
        offset += 4;
        // The length is not authenticated, so it is bounded before use: below the overhead, the
        // subtraction for the chunk size would wrap around.
        if (length < crypto_secretstream_xchacha20poly1305_ABYTES
            || length > chunkBytes + crypto_secretstream_xchacha20poly1305_ABYTES)
            return fail(damaged);
        if (data.size() - offset < qsizetype(length))
            return fail(tr("the file is incomplete: it ends early."));
        QByteArray chunk(qsizetype(length - crypto_secretstream_xchacha20poly1305_ABYTES), Qt::Uninitialized);
        unsigned long long got = 0;
        unsigned char tag = 0;
        // Fails for chunks left out, repeated or reordered as well, since the state moves on with
        // each chunk.
        if (crypto_secretstream_xchacha20poly1305_pull(
                &state, reinterpret_cast<unsigned char *>(chunk.data()), &got, &tag,
                reinterpret_cast<const unsigned char *>(data.constData() + offset), length, ad,
                quint64(headerLine.size()))
            != 0)
            return fail(damaged);
        offset += length;
        plain.append(chunk.constData(), qsizetype(got));
        final = tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL;
    }
    // Bytes after the final chunk are covered by no authentication tag, so the whole file is
    // refused.
    if (offset != data.size())
        return fail(damaged);
    return plain;
}

} // namespace EncryptedBackup
