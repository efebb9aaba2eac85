#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The passphrase-protected form of a backup file. The first line is a small plain JSON header
// naming the format and its version, the key derivation (Argon2id) with its parameters and salt,
// and the cipher; after it comes the backup's JSON encrypted as an XChaCha20-Poly1305 secret
// stream: the stream header, then chunks each preceded by its length (4 bytes, big-endian), the
// last one marked final. Every chunk authenticates the header line too, so a changed byte
// anywhere, a cut-off end or a wrong passphrase fails the whole file.
namespace EncryptedBackup {

inline const QString formatName = QStringLiteral("orvane-encrypted-backup");
constexpr int formatVersion = 1;

struct KdfParams
{
    quint64 opsLimit = 3;
    quint64 memLimitBytes = quint64(64) << 20;

    // The cheapest the library allows, for tests that only need the file's form.
    static KdfParams fastest();
};

// Whether the data starts with this form's header line (it may still fail to decrypt).
bool isEncrypted(const QByteArray &data);

// None with *problem when the library cannot be used or the passphrase is empty.
std::optional<QByteArray> encrypt(const QByteArray &plain, const QString &passphrase, QString *problem,
                                  KdfParams params = {});
// The plain bytes; none with *problem saying what is wrong, for the user.
std::optional<QByteArray> decrypt(const QByteArray &data, const QString &passphrase, QString *problem);

} // namespace EncryptedBackup
