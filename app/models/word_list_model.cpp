/*
 * Exposes a QList<WordModel> to views as a flat list model. data maps each role to a WordModel
 * field, and roleNames gives those roles their QML names. Each mutator wraps its change of m_words
 * in the matching begin/end calls so that attached views update only the affected rows.
 * countChanged is emitted only by calls that can change the row count.
 */
#include "models/word_list_model.h"

WordListModel::WordListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int WordListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent has no children.
    return parent.isValid() ? 0 : count();
}

QVariant WordListModel::data(const QModelIndex &index, int role) const
{
    // Out-of-range rows are rejected so that a stale index kept by a view after a removal reads as
    // empty.
    if (!index.isValid() || index.row() >= m_words.size())
        return QVariant();
    const WordModel &word = m_words.at(index.row());
    switch (role) {
    case IdRole: return word.id;
    case FromRole: return word.from;
    case ToRole: return word.to;
    case SetIdRole: return word.setId;
    // DisplayRole falls through to WordRole, so a plain view with no custom delegate shows the
    // word.
    case Qt::DisplayRole:
    case WordRole: return word.word;
    case MeaningRole: return word.meaning;
    case ImageRole: return word.image;
    case PassedRole: return word.passed;
    // The whole record is wrapped as a gadget value, which QML receives as a wordModel.
    case RecordRole: return QVariant::fromValue(word);
    default: return QVariant();
    }
}

QHash<int, QByteArray> WordListModel::roleNames() const
{
    return {{IdRole, "wordId"},           {FromRole, "from"},   {ToRole, "to"},
            {SetIdRole, "setId"},     {WordRole, "word"},   {MeaningRole, "meaning"},
            {ImageRole, "image"},     {PassedRole, "passed"}, {RecordRole, "record"}};
}

WordModel WordListModel::get(int index) const
{
    // An out-of-range index yields a default WordModel with an empty id rather than failing.
    return index >= 0 && index < m_words.size() ? m_words.at(index) : WordModel();
}

void WordListModel::setRecords(QList<WordModel> words)
{
    // The sizes are compared before the move empties `words`; replacing 3 rows with 3 others
    // resets the views but emits no countChanged.
    const bool countChanges = words.size() != m_words.size();
    beginResetModel();
    m_words = std::move(words);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void WordListModel::append(const WordModel &word)
{
    // A single row is inserted at position count(), the end of the list.
    beginInsertRows(QModelIndex(), count(), count());
    m_words.append(word);
    endInsertRows();
    emit countChanged();
}

WordModel WordListModel::takeAt(int index)
{
    // An out-of-range index changes nothing, emits no signal and returns a default word.
    if (index < 0 || index >= m_words.size())
        return WordModel();
    beginRemoveRows(QModelIndex(), index, index);
    WordModel word = m_words.takeAt(index);
    endRemoveRows();
    emit countChanged();
    return word;
}

void WordListModel::replace(int index, const WordModel &word, bool notify)
{
    if (index < 0 || index >= m_words.size())
        return;
    m_words[index] = word;
    // With notify false, views keep showing the old values until refresh() or another dataChanged
    // covers this row.
    if (notify)
        emit dataChanged(this->index(index), this->index(index));
}

void WordListModel::refresh()
{
    if (m_words.isEmpty())
        return;
    // One signal covers every row, so views re-read all roles of every row they show.
    emit dataChanged(index(0), index(count() - 1));
}
