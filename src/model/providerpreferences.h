#pragma once

#include "provider.h"

#include <QByteArray>
#include <QHash>
#include <QSettings>
#include <optional>

// The provider store's two preference keys in QSettings (organisation and application
// "Orvane"): "providers.v1", the provider list as compact JSON bytes, and
// "selectedProviderID.v1". Every write is synced at once and the file is kept owner-only,
// since older data may still hold keys in "providers.v1". A write that did not reach the file
// is reported in writeProblem() and leaves the file as it was where the disk allows; its values
// stay in memory and go along with the next write.
class ProviderPreferences
{
public:
    struct Loaded
    {
        Providers providers; // with "apiKey" as stored
        QString problem; // why a stored value is not a list of providers; empty when it is (or none is stored)
    };

    ProviderPreferences();

    // A value that is not a list of providers, whatever its type, is first copied to
    // "providers.v1.unreadable-<UTC time>", unless a copy already holds it.
    Loaded readProviders();
    // Reads without writing anything.
    Loaded decodeProviders() const;
    // Writes the list, keys included (the caller blanks them), and returns what was written.
    // Another program (the terminal companion's backup import beside the window) may have
    // written the list since this one last read or wrote it: under the lock
    // "<preferences file>.writer-lock" the list on disk is read again and merged by id, so the
    // providers it added or changed are kept and the ones it removed stay removed, while what
    // this writer changed or removed wins for those providers.
    Providers writeProviders(const Providers &providers);

    std::optional<QUuid> readSelectedID() const;
    // Removes the key when id is none.
    void writeSelectedID(std::optional<QUuid> id);
    // Why the last write did not reach the file; empty after one that did. Each write stores the
    // whole file, so a success means everything is there.
    QString writeProblem() const { return m_writeProblem; }

    static inline const QString providersKey = QStringLiteral("providers.v1");
    static inline const QString selectedKey = QStringLiteral("selectedProviderID.v1");
    // Every copy's key begins with this; older versions kept their one copy under this key itself.
    static inline const QString unreadableCopyKey = QStringLiteral("providers.v1.unreadable");

private:
    void keepUnreadable();
    // An invalid value removes the key.
    void write(const QString &key, const QVariant &value);
    void flush();
    bool fileHoldsWhatWasWritten() const;

    // Each provider's stored form as this writer last read or wrote it.
    void remember(const Providers &providers);
    Providers mergedWithStored(const Providers &providers);

    QSettings m_settings;
    QHash<QUuid, QByteArray> m_known;
    // Values written since the file last took a write.
    QHash<QString, QVariant> m_unsaved;
    QString m_writeProblem;
};
