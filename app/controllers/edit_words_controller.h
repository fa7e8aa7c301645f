#pragma once

#include "controllers/set_screen_controller.h"
#include "models/word_list_model.h"
#include "models/word_model.h"

#include <QList>
#include <QString>

#include <functional>

// The bulk word editor of one set (route "/edit_words"): every word as an
// editable row plus a blank row at the end. Edits stay here until
// submitWords, which updates stored rows and adds new ones in row order,
// then deletes the removed rows, one request after another; the first
// failed request ends the save. When the editor closes, the words screen
// reloads its list.
class APP_EXPORT EditWordsController : public SetScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecordListModel *rows READ rowList CONSTANT)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
public:
    explicit EditWordsController(QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    WordListModel *rowList() { return &m_rows; }
    const QList<WordModel> &rows() const { return m_rows.records(); }
    const QList<WordModel> &removedRows() const { return m_removedRows; }
    bool saving() const { return m_saving; }

    // Empties the rows at once, loads the set's words in the server's order
    // and appends a blank row. done runs when the rows are there.
    void fetchAllWords(std::function<void()> done);
    Q_INVOKABLE void fetchAllWords() { fetchAllWords({}); }
    // Appends a blank row.
    Q_INVOKABLE void addWord();
    // Moves the row aside; nothing is sent before submitWords.
    Q_INVOKABLE void deleteWord(int index);
    // Writes a row's record; notify re-renders the row (a picture or an AI
    // translation), typing writes without it.
    Q_INVOKABLE void setRow(int index, const WordModel &word, bool notify = false);
    // Saves every row, then reloads. done(false) when a request failed and
    // the save stopped there.
    void submitWords(std::function<void(bool)> done);
    Q_INVOKABLE void submitWords() { submitWords({}); }

signals:
    void savingChanged();

private:
    void setSaving(bool saving);

    WordListModel m_rows;
    QList<WordModel> m_removedRows;
    bool m_saving = false;
};
