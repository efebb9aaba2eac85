#pragma once

#include "provider.h"

#include <QAbstractListModel>

// The providers in the order they were added, as a list model for menus and the settings list.
// The API key itself is not a role; hasKey says whether one is set. Changed through the row
// operations below, one row signal each.
class ProviderListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1, // upper-case UUID text
        NameRole, // the user's name for it, as shown (DisplayText::printable)
        WireRole, // the wire's raw value, "openAI" or "anthropic"
        WireLabelRole, // the wire as the picker shows it
        BaseURLRole, // as typed
        ModelRole, // model identifier, may be empty
        CachedModelsRole, // QStringList of the last fetched models
        HasKeyRole, // whether an API key is in memory, or the provider needs none (noKey)
    };
    Q_ENUM(Role)

    explicit ProviderListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const Providers &providers() const { return m_providers; }
    // Row of the first provider with this id, or -1.
    int indexOf(const QUuid &id) const;

    void resetTo(Providers providers);
    void append(const Provider &provider);
    void replace(int row, const Provider &provider);
    void removeAt(int row);

private:
    Providers m_providers;
};
