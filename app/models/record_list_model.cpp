#include "models/record_list_model.h"

#include <QMetaProperty>

RecordListModel::RecordListModel(const QMetaObject &recordType, const QByteArray &idRole, QObject *parent)
    : QAbstractListModel(parent)
    , m_recordType(recordType)
{
    m_roleNames.insert(RecordRole, QByteArrayLiteral("record"));
    // Roles above RecordRole follow the properties: role RecordRole + 1 + i
    // reads property i of the record's type.
    for (int i = 0; i < recordType.propertyCount(); ++i) {
        const QByteArray name = recordType.property(i).name();
        m_roleNames.insert(RecordRole + 1 + i, name == "id" ? idRole : name);
    }
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return QVariant();
    if (role == RecordRole)
        return valueAt(index.row());
    const int property = role - RecordRole - 1;
    if (property < 0 || property >= m_recordType.propertyCount())
        return QVariant();
    return m_recordType.property(property).readOnGadget(gadgetAt(index.row()));
}

QVariant RecordListModel::get(int row) const
{
    return row >= 0 && row < count() ? valueAt(row) : QVariant();
}

void RecordListModel::rowsChanged(int first, int last)
{
    if (first <= last)
        emit dataChanged(index(first), index(last));
}
