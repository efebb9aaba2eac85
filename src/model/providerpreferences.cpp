#include "providerpreferences.h"

#include "jsonread.h"
#include "modellogging.h"
#include "unreadablecopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

ProviderPreferences::ProviderPreferences()
    : m_settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"))
{
}

ProviderPreferences::Loaded ProviderPreferences::readProviders()
{
    Loaded loaded = decodeProviders();
    if (!loaded.problem.isEmpty())
        keepUnreadable();
    return loaded;
}

void ProviderPreferences::keepUnreadable()
{
    // The value stays in place until the next save, so each start finds it again.
    const QVariant stored = m_settings.value(providersKey);
    const QStringList keys = m_settings.childKeys();
    for (const QString &key : keys) {
        if (key.startsWith(unreadableCopyKey) && m_settings.value(key) == stored)
            return;
    }
    const QString copyKey
        = UnreadableCopy::nameFor(providersKey, [&](const QString &key) { return keys.contains(key); });
    qCWarning(lcStores) << "Stored providers are unreadable; kept a copy under" << copyKey;
    m_settings.setValue(copyKey, stored);
    flush();
}

ProviderPreferences::Loaded ProviderPreferences::decodeProviders() const
{
    const QVariant stored = m_settings.value(providersKey);
    if (!stored.isValid())
        return {};
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toByteArray(), &parseError);
    Loaded loaded;
    if (parseError.error != QJsonParseError::NoError)
        loaded.problem = QStringLiteral("not JSON: ") + parseError.errorString();
    else if (!document.isArray())
        loaded.problem = QStringLiteral("not a JSON array");
    const QJsonArray items = document.array();
    for (qsizetype i = 0; loaded.problem.isEmpty() && i < items.size(); ++i) {
        if (const auto provider = Provider::fromJson(items.at(i), QStringLiteral("[%1]").arg(i), &loaded.problem))
            loaded.providers.append(*provider);
    }
    if (!loaded.problem.isEmpty())
        loaded.providers.clear();
    return loaded;
}

void ProviderPreferences::writeProviders(const Providers &providers)
{
    QJsonArray array;
    for (const Provider &provider : providers)
        array.append(provider.toJson());
    m_settings.setValue(providersKey, QJsonDocument(array).toJson(QJsonDocument::Compact));
    flush();
}

std::optional<QUuid> ProviderPreferences::readSelectedID() const
{
    return JsonRead::parseUuid(m_settings.value(selectedKey).toString());
}

void ProviderPreferences::writeSelectedID(std::optional<QUuid> id)
{
    if (id)
        m_settings.setValue(selectedKey, JsonRead::uuidString(*id));
    else
        m_settings.remove(selectedKey);
    flush();
}

void ProviderPreferences::flush()
{
    // QSettings keeps the permissions of the file it rewrites: create it owner-only first, and
    // tighten a file written by an older version, whose list may still hold keys.
    const QString path = m_settings.fileName();
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile(path).open(QIODevice::WriteOnly, ownerOnly);
    }
    m_settings.sync();
    if (m_settings.status() != QSettings::NoError)
        qCWarning(lcStores) << "Could not save the preferences to" << path << ":" << m_settings.status();
    if (!QFile::setPermissions(path, ownerOnly))
        qCWarning(lcStores) << "Could not make the preferences file" << path << "owner-only";
}
