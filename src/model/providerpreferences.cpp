#include "providerpreferences.h"

#include "jsonread.h"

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
    if (!loaded.problem.isEmpty()) {
        m_settings.setValue(unreadableCopyKey, m_settings.value(providersKey));
        flush();
    }
    return loaded;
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
    QFile::setPermissions(path, ownerOnly);
    if (!fileHoldsWhatWasWritten())
        m_writeProblem = QStringLiteral("the preferences file %1 could not be written").arg(path);
    else
        m_writeProblem.clear();
}

bool ProviderPreferences::fileHoldsWhatWasWritten() const
{
    // status() cannot tell: it keeps the first error for good, and Qt 6.4 reports success when
    // the last bytes of the file failed to reach the disk (a full disk) and a truncated file took
    // the old one's place. Reading the file back can, but a QSettings on the same path would
    // answer from this process's cache of it: the file's descriptor is another path to it.
    QFile file(m_settings.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QSettings written(QStringLiteral("/proc/self/fd/%1").arg(file.handle()), QSettings::IniFormat);
    if (written.status() != QSettings::NoError || written.allKeys() != m_settings.allKeys())
        return false;
    for (const QString &key : {providersKey, selectedKey, unreadableCopyKey}) {
        if (written.value(key) != m_settings.value(key))
            return false;
    }
    return true;
}
