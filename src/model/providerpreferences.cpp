#include "providerpreferences.h"

#include "advisorylock.h"
#include "atomicwrite.h"
#include "jsonread.h"
#include "modellogging.h"
#include "unreadablecopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryFile>

ProviderPreferences::ProviderPreferences()
    : m_settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"))
{ }

ProviderPreferences::Loaded ProviderPreferences::readProviders()
{
    Loaded loaded = decodeProviders();
    if (!loaded.problem.isEmpty())
        keepUnreadable();
    remember(loaded.providers);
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

void ProviderPreferences::remember(const Providers &providers)
{
    m_known.clear();
    for (const Provider &provider : providers)
        m_known.insert(provider.id, QJsonDocument(provider.toJson()).toJson(QJsonDocument::Compact));
}

Providers ProviderPreferences::mergedWithStored(const Providers &providers)
{
    // Reloads what another program wrote since this one last read or wrote the file.
    m_settings.sync();
    const Loaded stored = decodeProviders();
    if (!stored.problem.isEmpty())
        return providers;
    QHash<QUuid, const Provider *> storedById;
    for (const Provider &provider : stored.providers)
        storedById.insert(provider.id, &provider);
    Providers merged;
    QSet<QUuid> taken;
    for (const Provider &provider : providers) {
        const auto known = m_known.constFind(provider.id);
        const bool changedHere
            = known == m_known.constEnd() || *known != QJsonDocument(provider.toJson()).toJson(QJsonDocument::Compact);
        if (changedHere)
            merged.append(provider);
        else if (const Provider *there = storedById.value(provider.id))
            merged.append(*there);
        else
            continue; // removed by the other program
        taken.insert(provider.id);
    }
    for (const Provider &provider : stored.providers) {
        // Known but not in this list: removed here.
        if (!taken.contains(provider.id) && !m_known.contains(provider.id))
            merged.append(provider);
    }
    return merged;
}

Providers ProviderPreferences::writeProviders(const Providers &providers)
{
    const QString path = m_settings.fileName();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const AdvisoryLock lock(path + QStringLiteral(".writer-lock"));
    const Providers merged = mergedWithStored(providers);
    QJsonArray array;
    for (const Provider &provider : merged)
        array.append(provider.toJson());
    write(providersKey, QJsonDocument(array).toJson(QJsonDocument::Compact));
    remember(merged);
    return merged;
}

std::optional<QUuid> ProviderPreferences::readSelectedID() const
{
    return JsonRead::parseUuid(m_settings.value(selectedKey).toString());
}

void ProviderPreferences::writeSelectedID(std::optional<QUuid> id)
{
    write(selectedKey, id ? QVariant(JsonRead::uuidString(*id)) : QVariant());
}

void ProviderPreferences::write(const QString &key, const QVariant &value)
{
    m_unsaved.insert(key, value);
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
    // Values of earlier writes that failed go along: QSettings may have dropped them since.
    for (auto it = m_unsaved.cbegin(); it != m_unsaved.cend(); ++it) {
        if (it->isValid())
            m_settings.setValue(it.key(), *it);
        else
            m_settings.remove(it.key());
    }
    QFile file(path);
    const QByteArray previous = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    m_settings.sync();
    if (!QFile::setPermissions(path, ownerOnly))
        qCWarning(lcStores) << "Could not make the preferences file" << path << "owner-only";
    if (fileHoldsWhatWasWritten()) {
        m_unsaved.clear();
        m_writeProblem.clear();
        return;
    }
    qCWarning(lcStores) << "Could not save the preferences to" << path;
    m_writeProblem = QStringLiteral("the preferences file %1 could not be written").arg(path);
    // What was there may have been replaced by a truncated file: put it back where there is room.
    AtomicWrite::write(path, previous, AtomicWrite::Access::ownerOnly);
}

bool ProviderPreferences::fileHoldsWhatWasWritten() const
{
    // status() cannot tell: it keeps the first error for good, and Qt 6.4 reports success when
    // the last bytes of the file failed to reach the disk (a full disk) and a truncated file took
    // the old one's place. Reading the file back can, but QSettings answers from its cache of a
    // path while the file's size and modification time are unchanged, which two quick writes of
    // the same length share (and descriptor numbers come back): so the bytes are read through
    // an owner-only copy under a name never used before.
    QFile file(m_settings.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTemporaryFile copy(m_settings.fileName() + QStringLiteral(".check-XXXXXX"));
    if (!copy.open() || copy.write(file.readAll()) != file.size() || !copy.flush())
        return false;
    const QSettings written(copy.fileName(), QSettings::IniFormat);
    if (written.status() != QSettings::NoError || written.allKeys() != m_settings.allKeys())
        return false;
    const QStringList keys = m_settings.allKeys();
    for (const QString &key : keys) {
        if (written.value(key) != m_settings.value(key))
            return false;
    }
    return true;
}
