#include "models/list_row.h"

ListRow::ListRow(QObject *parent)
    : QObject(parent)
{}

void ListRow::setModel(RecordListModel *model)
{
    if (m_model == model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (model) {
        connect(model, &QAbstractItemModel::dataChanged, this, &ListRow::rowsChanged);
        // Rows that come, go or move may bring another record to this row.
        connect(model, &QAbstractItemModel::modelReset, this, &ListRow::recordChanged);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ListRow::recordChanged);
        connect(model, &QAbstractItemModel::rowsInserted, this, &ListRow::recordChanged);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &ListRow::recordChanged);
        connect(model, &QAbstractItemModel::rowsMoved, this, &ListRow::recordChanged);
    }
    emit modelChanged();
    emit recordChanged();
}

void ListRow::setRow(int row)
{
    if (m_row == row)
        return;
    m_row = row;
    emit rowChanged();
    emit recordChanged();
}

QVariant ListRow::record() const
{
    const QVariant value = m_model ? m_model->get(m_row) : QVariant();
    return value.isValid() ? value : QVariant::fromValue(nullptr);
}

void ListRow::rowsChanged(const QModelIndex &first, const QModelIndex &last)
{
    if (m_row >= first.row() && m_row <= last.row())
        emit recordChanged();
}
