#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// A list model as a DelegateChooser needs it: rows of the source model, with a change of a row's
// kind role turned into that row's removal and re-insertion. A DelegateChooser picks a delegate
// only when it creates one, so a row changed in place from one kind to another (a paragraph that
// becomes a table when its separator line arrives) would keep the delegate of its old kind.
// Every other change passes through as it came: changed rows keep their delegates.
// Flat list sources only (rows of the root).
class KindChangeProxy : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *sourceModel READ sourceModel WRITE setSourceModel NOTIFY sourceModelChanged)
    // The role whose value picks the delegate; "kind" unless set.
    Q_PROPERTY(QByteArray kindRole READ kindRole WRITE setKindRole NOTIFY kindRoleChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    QAbstractItemModel *sourceModel() const { return m_source; }
    void setSourceModel(QAbstractItemModel *source);
    QByteArray kindRole() const { return m_kindRole; }
    void setKindRole(const QByteArray &role);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void sourceModelChanged();
    void kindRoleChanged();

private:
    void reload();
    QString sourceKind(int row) const;
    void sourceRowsChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);
    void replaceRow(int row, const QString &kind);

    QPointer<QAbstractItemModel> m_source;
    QByteArray m_kindRole = "kind";
    int m_kindRoleId = -1;
    // The kind of each row as views last saw it; its size is the row count views know.
    QStringList m_kinds;
};
