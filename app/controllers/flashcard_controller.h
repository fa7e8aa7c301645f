#pragma once

#include "controllers/set_screen_controller.h"
#include "models/word_list_model.h"
#include "models/word_model.h"

#include <QList>
#include <QString>

// A flashcard practice of one set (route "/flashcard" with "setId", "from",
// "to"): every word of the set in random order, answered one card at a time.
// On the route "/review" it is today's review instead: the words to review of
// one set (with "setId") or of all sets, in the server's order (the longest
// overdue first, then new words up to the daily cap).
// The page turns the cards: it reports the shown page through currentPage,
// animates when asked through scrollRequested and calls scrollEnded when an
// animation is over. Answers are recorded on the server as they are given.
class APP_EXPORT FlashcardController : public SetScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecordListModel *words READ wordList CONSTANT)
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
    Q_PROPERTY(QString answerText READ answerText NOTIFY answerTextChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool showImage READ showImage WRITE setShowImage NOTIFY showImageChanged)
    Q_PROPERTY(bool frontMeaning READ frontMeaning NOTIFY frontMeaningChanged)
    Q_PROPERTY(int passedCount READ passedCount NOTIFY marksChanged)
    Q_PROPERTY(int unpassedCount READ unpassedCount NOTIFY marksChanged)
    Q_PROPERTY(bool finishPage READ isFinishPage NOTIFY marksChanged)
    Q_PROPERTY(bool review READ isReview NOTIFY reviewChanged)
    // An answer of this run can be taken back (once, the last one).
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged)
public:
    explicit FlashcardController(QObject *parent = nullptr);

    void onReady() override;
    void onClose() override;

    WordListModel *wordList() { return &m_words; }
    const QList<WordModel> &words() const { return m_words.records(); }
    const QList<WordModel> &allWords() const { return m_all; }
    int currentPage() const { return m_page; }
    void setCurrentPage(int page);
    QString answerText() const { return m_answer; }
    double progress() const { return m_progress; }
    bool showImage() const { return m_showImage; }
    void setShowImage(bool show);
    bool frontMeaning() const { return m_frontMeaning; }
    int passedCount() const;
    int unpassedCount() const;
    bool isFinishPage() const;
    bool isReview() const { return m_review; }
    bool canUndo() const { return m_canUndo; }

    // progress = currentPage / number of cards (0 without cards).
    Q_INVOKABLE void updateProgress();
    // "Show": the hidden side between "?" and its text.
    Q_INVOKABLE void setShowMeaning();
    // "I know" / "I dont know": marks the shown card, records it, turns on.
    Q_INVOKABLE void nextWord(bool known);
    // "Repeat All": every card again, reshuffled, after the server forgot
    // the set's results. In a review: every card of the review again, in its
    // order; the server keeps what was answered.
    Q_INVOKABLE void resetFlashcard();
    // "Repeat Unpassed": the cards still unpassed, in their order; nothing
    // is sent.
    Q_INVOKABLE void resetUnpassed();
    // Switches the front side and stores the choice.
    Q_INVOKABLE void changeLayoutMeaning();
    // The page's animation is over.
    Q_INVOKABLE void scrollEnded();
    // The edit dialog's "Save": stores the card's word and shows it.
    Q_INVOKABLE void saveEditedWord(const WordModel &word);
    // Takes back the learner's last answer on the server (once answers still
    // under way are recorded) and turns back to its card, unmarked.
    Q_INVOKABLE void undoLastAnswer();
    // Leaves the screen: to the set's words, or from a review to where it
    // was opened (the sets screen).
    Q_INVOKABLE void leave();

signals:
    void currentPageChanged();
    void answerTextChanged();
    void progressChanged();
    void showImageChanged();
    void frontMeaningChanged();
    void marksChanged();
    // Animate the pages to page in 500 ms; bounce for "I dont know".
    void scrollRequested(int page, bool bounce);
    void wordSaved();
    void reviewChanged();
    void canUndoChanged();

private:
    void start(QList<WordModel> words, bool shuffled = true);
    void setCanUndo(bool can);
    void answerRecorded();
    void takeBack(const QString &wordId);
    void setAnswer(const QString &text);
    void setProgress(double progress);
    static void shuffle(QList<WordModel> &words);

    WordListModel m_words;
    QList<WordModel> m_all;
    int m_page = 0;
    QString m_answer = QStringLiteral("?");
    double m_progress = 0.0;
    bool m_showImage = false;
    bool m_frontMeaning = false;
    bool m_keepUnpassed = false; // the scroll back of "Repeat Unpassed" runs
    bool m_review = false;
    bool m_canUndo = false;
    int m_answersUnderWay = 0;
    bool m_undoWanted = false; // asked while answers were under way
};
