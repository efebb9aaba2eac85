#pragma once

#include "provider.h"

#include <QSettings>
#include <optional>

// The provider store's two preference keys in QSettings (organisation and application
// "Orvane"): "providers.v1", the provider list as compact JSON bytes, and
// "selectedProviderID.v1". Every write is synced at once and the file is kept owner-only,
// since older data may still hold keys in "providers.v1".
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
    // Writes the list as given, keys included: the caller blanks them.
    void writeProviders(const Providers &providers);

    std::optional<QUuid> readSelectedID() const;
    // Removes the key when id is none.
    void writeSelectedID(std::optional<QUuid> id);

    static inline const QString providersKey = QStringLiteral("providers.v1");
    static inline const QString selectedKey = QStringLiteral("selectedProviderID.v1");
    // Every copy's key begins with this; older versions kept their one copy under this key itself.
    static inline const QString unreadableCopyKey = QStringLiteral("providers.v1.unreadable");

private:
    void keepUnreadable();
    void flush();

    QSettings m_settings;
};
