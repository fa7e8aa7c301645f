#pragma once

#include "app_global.h"
#include "models/record_list_model.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// One row of a RecordListModel as a value that bindings follow, for a view
// whose pages are not the model's own delegates (the flashcards and their
// result page): `record` is read again when that row changes, rows come or
// go, or the list starts again; null beyond the end.
//     ListRow { id: card; model: flashcards.words; row: index }
class APP_EXPORT ListRow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecordListModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY rowChanged)
    Q_PROPERTY(QVariant record READ record NOTIFY recordChanged)
public:
    explicit ListRow(QObject *parent = nullptr);

    RecordListModel *model() const { return m_model; }
    void setModel(RecordListModel *model);
    int row() const { return m_row; }
    void setRow(int row);
    QVariant record() const;

signals:
    void modelChanged();
    void rowChanged();
    void recordChanged();

private:
    void rowsChanged(const QModelIndex &first, const QModelIndex &last);

    QPointer<RecordListModel> m_model;
    int m_row = -1;
};
