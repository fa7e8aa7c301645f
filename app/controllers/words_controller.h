#pragma once

#include "controllers/list_sort.h"
#include "controllers/set_screen_controller.h"
#include "models/word_list_model.h"
#include "models/word_model.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

// The words screen of one set (route "/words" with "setId", "from", "to"):
// the set's words in the stored sort order (global for every set), the
// learning progress, and the screen's actions. Dialogs are drawn by the page:
// the controller asks for them through its signals. Failed loads keep the
// list as it was; failed saves are logged and leave the dialog open.
class APP_EXPORT WordsController : public SetScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecordListModel *words READ wordList CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString sortBy READ sortBy NOTIFY sortChanged)
    Q_PROPERTY(bool sortReverse READ sortReverse NOTIFY sortChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool aiLoading READ aiLoading NOTIFY aiLoadingChanged)
public:
    explicit WordsController(QObject *parent = nullptr);

    QStringList requiredParameters() const override;
    void onInit() override;

    WordListModel *wordList() { return &m_words; }
    const QList<WordModel> &words() const { return m_words.records(); }
    bool isLoading() const { return m_isLoading; }
    QString sortBy() const { return m_sort.key(); }
    bool sortReverse() const { return m_sort.reverse(); }
    double progress() const { return m_progress; }
    bool aiLoading() const { return m_aiLoading; }

    // Reloads the set's words (with the loading state only when the list is
    // empty), puts them in the current order and recomputes the progress.
    // done runs once the list request has completed, either way.
    void fetchAllWords(std::function<void()> done);
    Q_INVOKABLE void fetchAllWords() { fetchAllWords({}); }
    // Sets the key and sorts; the current key again with toggle flips the
    // direction. Keys: "word", "meaning", "image", "date"; another key is
    // stored but leaves the order alone.
    Q_INVOKABLE void sortTo(const QString &key, bool toggle = true);
    // progress = passed flashcard results of the set / number of words.
    Q_INVOKABLE void updateProgress();

    // Orders words in place by key; descending when reverse. Texts compare
    // by UTF-16 code units; under "date" words whose id gives no creation
    // time come last in both directions.
    static void sortWords(QList<WordModel> &words, const QString &key, bool reverse);

    // The add and edit dialogs: addWord asks the page for the add dialog with
    // a blank word, editWord for the edit dialog with the listed word.
    Q_INVOKABLE void addWord();
    Q_INVOKABLE void editWord(int index);
    // The dialogs' "Save": store the word, then reload; wordSaved tells the
    // page to close the dialog. A failed request is logged and the dialog
    // stays open. done(true) follows a completed save.
    void saveNewWord(const WordModel &word, std::function<void(bool)> done);
    void saveEditedWord(const WordModel &word, std::function<void(bool)> done);
    Q_INVOKABLE void saveNewWord(const WordModel &word) { saveNewWord(word, {}); }
    Q_INVOKABLE void saveEditedWord(const WordModel &word) { saveEditedWord(word, {}); }
    // Asks with a red bar; its "Delete" deletes the word and reloads.
    Q_INVOKABLE void deleteWord(const QString &id);

    // The menu.
    Q_INVOKABLE void deleteSet();
    Q_INVOKABLE void exportWords();
    // "Export to CSV": the words to a CSV file (WordsCsv) at a local file
    // address or path; a bar tells where it went, or the error bar.
    Q_INVOKABLE bool exportCsv(const QUrl &file);
    // The menu's "Export to CSV": asks where to save (the desktop's save
    // dialog, "words.csv" in the home folder proposed), then exportCsv.
    Q_INVOKABLE void exportCsvAs();
    Q_INVOKABLE void printFlashCards();

    // Navigation.
    Q_INVOKABLE void openFlashcards();
    // The bulk editor on top of this screen, or (replace) in its place.
    Q_INVOKABLE void editAll(bool replace = false);
    // The exam launcher: an error bar below 4 words, else examDialogRequested.
    Q_INVOKABLE void exam();
    // lang: "word", "meaning" or "both"; type: the exam type's wire name.
    Q_INVOKABLE void startExam(const QString &lang, const QString &type);
    // Asks the server for a study text about the set (waiting layer while it
    // runs); aiContentReady opens the dialog, a refusal shows the error bar.
    Q_INVOKABLE void aiContent();
    // Hands the AI content on through the platform's share facility.
    Q_INVOKABLE void shareText(const QString &text);
    Q_INVOKABLE void backToSets();
    // "/<route>/?setId=..&from=..&to=.." for a route of this set.
    QString routeOf(const QString &route) const;

signals:
    void isLoadingChanged();
    void sortChanged();
    void progressChanged();
    void addWordRequested(const WordModel &word);
    void editWordRequested(const WordModel &word);
    void wordSaved();
    void examDialogRequested();
    void aiLoadingChanged();
    void aiContentReady(const QString &answer, bool rtl);

private:
    void setLoading(bool loading);
    void setProgress(double progress);
    void saved(const ParseResult<bool> &result, const std::function<void(bool)> &done);
    QVariant wordsArgument();

    WordListModel m_words;
    bool m_isLoading = false;
    double m_progress = 0.0;
    bool m_aiLoading = false;
    SortChoice m_sort;
};
