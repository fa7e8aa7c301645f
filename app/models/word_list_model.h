#pragma once

#include "app_global.h"
#include "models/word_model.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// An observable list of words for a list view: one row per WordModel, with
// the record's fields as roles ("wordId", "from", "to", "setId", "word",
// "meaning", "image", "passed") and the whole record as "record". Views build
// rows only as they scroll into sight, so long lists stay cheap.
class APP_EXPORT WordListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a controller owns its word list")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        FromRole,
        ToRole,
        SetIdRole,
        WordRole,
        MeaningRole,
        ImageRole,
        PassedRole,
        RecordRole,
    };

    explicit WordListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_words.size()); }
    bool isEmpty() const { return m_words.isEmpty(); }
    const QList<WordModel> &records() const { return m_words; }
    // The records themselves, for screens that edit them in place; call
    // refresh() afterwards so that views show the change.
    QList<WordModel> &records() { return m_words; }

    Q_INVOKABLE WordModel get(int index) const;
    void setRecords(QList<WordModel> words);
    void append(const WordModel &word);
    WordModel takeAt(int index);
    // Puts the record at index; with notify the views re-read that row.
    void replace(int index, const WordModel &word, bool notify);
    void clear() { setRecords({}); }
    // Tells the views that every row may have changed (after a sort, say).
    void refresh();

signals:
    void countChanged();

private:
    QList<WordModel> m_words;
};
