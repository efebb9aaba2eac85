/*
 * Holds the provider list in memory and shows it to Qt views as a flat list, turning each
 * provider's fields into role values. Each change is wrapped in the matching model notification,
 * so attached views stay in step. Row arguments are not checked here: callers take them from
 * indexOf and must rule out -1 first.
 */
#include "providerlistmodel.h"

#include "jsonread.h"
#include "text/displaytext.h"

ProviderListModel::ProviderListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

int ProviderListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_providers.size());
}

QVariant ProviderListModel::data(const QModelIndex &index, int role) const
{
    // Turns away an invalid index, one of another model and a row past the end, before at() is
    // reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Provider &provider = m_providers.at(index.row());
    switch (role) {
    case IdRole:
        return JsonRead::uuidString(provider.id);
    case Qt::DisplayRole:
    case NameRole:
        return DisplayText::printable(provider.name);
    case WireRole:
        return Wire::rawValue(provider.wire);
    case WireLabelRole:
        return Wire::displayLabel(provider.wire);
    case BaseURLRole:
        return provider.baseURL;
    case ModelRole:
        return provider.model;
    case CachedModelsRole:
        return provider.cachedModels;
    case HasKeyRole:
        return !provider.apiKey.isEmpty() || provider.noKey;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProviderListModel::roleNames() const
{
    return {
        {IdRole, "id"},
        {NameRole, "name"},
        {WireRole, "wire"},
        {WireLabelRole, "wireLabel"},
        {BaseURLRole, "baseURL"},
        {ModelRole, "model"},
        {CachedModelsRole, "cachedModels"},
        {HasKeyRole, "hasKey"},
    };
}

int ProviderListModel::indexOf(const QUuid &id) const
{
    for (int row = 0; row < m_providers.size(); ++row) {
        if (m_providers.at(row).id == id)
            return row;
    }
    return -1;
}

void ProviderListModel::resetTo(Providers providers)
{
    // A reset makes views drop their selection and persistent indexes, so smaller changes go
    // through the row operations.
    beginResetModel();
    m_providers = std::move(providers);
    endResetModel();
}

void ProviderListModel::append(const Provider &provider)
{
    // The new row's number is the old size: with three providers, rows 0 to 2, it is 3.
    const int row = int(m_providers.size());
    beginInsertRows({}, row, row);
    m_providers.append(provider);
    endInsertRows();
}

void ProviderListModel::replace(int row, const Provider &provider)
{
    m_providers[row] = provider;
    const QModelIndex changed = index(row);
    // No roles are named, which tells views that all of them may have changed.
    emit dataChanged(changed, changed);
}

void ProviderListModel::removeAt(int row)
{
    beginRemoveRows({}, row, row);
    m_providers.removeAt(row);
    endRemoveRows();
}
