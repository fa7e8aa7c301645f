#pragma once

#include "models/record_list_model.h"

#include <QList>
#include <QSet>
#include <QVariant>

#include <utility>

// The typed half of RecordListModel: the records themselves, and the changes
// a controller makes to them, each announced to the views as narrowly as it
// is known (a changed row, rows put in or taken out), so that a long list is
// not built again for one change. T is a Q_GADGET with operator==.
template<typename T>
class RecordList : public RecordListModel
{
public:
    explicit RecordList(const QByteArray &idRole = QByteArrayLiteral("recordId"), QObject *parent = nullptr)
        : RecordListModel(T::staticMetaObject, idRole, parent)
    {}

    // The list behind a QObject (from QML, say); null when it holds another type.
    static RecordList<T> *from(QObject *object)
    {
        auto *list = qobject_cast<RecordListModel *>(object);
        return list && &list->recordType() == &T::staticMetaObject ? static_cast<RecordList<T> *>(list) : nullptr;
    }

    int count() const override { return int(m_records.size()); }
    const QList<T> &records() const { return m_records; }
    // The records themselves, for a change in place (a sort, say); call
    // refresh() afterwards so that views show it.
    QList<T> &records() { return m_records; }
    // The record at row; a default record out of range.
    T get(int row) const { return row >= 0 && row < count() ? m_records.at(row) : T(); }

    // The first row whose record has value under field (&T::id, say); -1 when none.
    template<typename Field, typename Value>
    int indexOf(Field field, const Value &value) const
    {
        for (int row = 0; row < count(); ++row) {
            if (m_records.at(row).*field == value)
                return row;
        }
        return -1;
    }

    // Other contents altogether (a new search, say): the views start again.
    void setRecords(QList<T> records)
    {
        const int before = count();
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
        countMayHaveChanged(before);
    }
    void clear() { setRecords({}); }

    void insert(int row, const T &record)
    {
        row = qBound(0, row, count());
        beginInsertRows(QModelIndex(), row, row);
        m_records.insert(row, record);
        endInsertRows();
        emit countChanged();
    }
    void append(const T &record) { insert(count(), record); }

    T takeAt(int row)
    {
        if (row < 0 || row >= count())
            return T();
        beginRemoveRows(QModelIndex(), row, row);
        T record = m_records.takeAt(row);
        endRemoveRows();
        emit countChanged();
        return record;
    }

    // Puts the record at row; with notify the views read that row again.
    void replace(int row, const T &record, bool notify = true)
    {
        if (row < 0 || row >= count())
            return;
        m_records[row] = record;
        if (notify)
            rowsChanged(row, row);
    }

    // Tells the views that every row may have changed (after a sort, say);
    // they keep their delegates and read the roles again.
    void refresh() { rowsChanged(0, count() - 1); }

    // Makes the list equal to records (a reload, say) row by row: records
    // whose key(record) is gone are taken out, new ones put in, moved ones
    // moved, changed ones read again, and equal ones left alone. Keys name
    // records (their ids). Linear when the order is kept; a row that moved
    // costs a search of the rows after it.
    template<typename Key>
    void assign(const QList<T> &records, Key key)
    {
        const int before = count();
        QSet<decltype(key(records.first()))> kept;
        for (const T &record : records)
            kept.insert(key(record));
        for (int row = count() - 1; row >= 0; --row) {
            int first = row;
            while (first >= 0 && !kept.contains(key(m_records.at(first))))
                --first;
            if (first == row)
                continue;
            beginRemoveRows(QModelIndex(), first + 1, row);
            m_records.remove(first + 1, row - first);
            endRemoveRows();
            row = first + 1;
        }
        for (int row = 0; row < records.size(); ++row) {
            const T &record = records.at(row);
            int found = row;
            while (found < count() && key(m_records.at(found)) != key(record))
                ++found;
            if (found == count()) {
                beginInsertRows(QModelIndex(), row, row);
                m_records.insert(row, record);
                endInsertRows();
                continue;
            }
            if (found != row) {
                beginMoveRows(QModelIndex(), found, found, QModelIndex(), row);
                m_records.move(found, row);
                endMoveRows();
            }
            if (!(m_records.at(row) == record))
                replace(row, record);
        }
        // Rows left over: a key that came twice before and once now.
        if (count() > records.size()) {
            beginRemoveRows(QModelIndex(), int(records.size()), count() - 1);
            m_records.resize(records.size());
            endRemoveRows();
        }
        countMayHaveChanged(before);
    }
    // assign() with the records' ids as keys.
    void assign(const QList<T> &records)
    {
        assign(records, [](const T &record) { return record.id; });
    }

protected:
    const void *gadgetAt(int row) const override { return &m_records.at(row); }
    QVariant valueAt(int row) const override { return QVariant::fromValue(m_records.at(row)); }

private:
    void countMayHaveChanged(int before)
    {
        if (count() != before)
            emit countChanged();
    }

    QList<T> m_records;
};
