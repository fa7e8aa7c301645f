#pragma once

#include "app_global.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QMetaObject>
#include <QtQml/qqmlregistration.h>

// An observable list of records (Q_GADGET value types) for the views: one row
// per record and one role per property of the record's type, named as the
// property, so that a delegate declares `required property string title` and
// so on. The property "id", a word QML keeps for itself, is offered under a
// name the owner gives ("setId", "wordId", ...); the role "record" is the
// whole value. The records live in RecordList<T>, the typed half.
class APP_EXPORT RecordListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a controller owns its lists")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    static constexpr int RecordRole = Qt::UserRole;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return m_roleNames; }

    virtual int count() const = 0;
    bool isEmpty() const { return count() == 0; }
    // The record at row (the "record" role), or an invalid value out of range.
    Q_INVOKABLE QVariant get(int row) const;
    // The role of a property of the record's type; -1 when it has none.
    int role(const QByteArray &name) const { return m_roleNames.key(name, -1); }
    const QMetaObject &recordType() const { return m_recordType; }

signals:
    void countChanged();

protected:
    RecordListModel(const QMetaObject &recordType, const QByteArray &idRole, QObject *parent);

    // The record at row, as the gadget its properties are read from, and as
    // a value.
    virtual const void *gadgetAt(int row) const = 0;
    virtual QVariant valueAt(int row) const = 0;

    // Announces that rows first..last were replaced.
    void rowsChanged(int first, int last);

private:
    const QMetaObject &m_recordType;
    QHash<int, QByteArray> m_roleNames;
};
