/*
 * Runs a flashcard session of one set, or a review, over a word list model. onReady chooses review
 * or practice from the navigator's records and gets the words from the review API, from the list
 * handed over in the arguments, or from the server. start() clears the passed marks, shuffles them
 * unless it is a review, and fills two lists: m_words, the cards shown, and m_all, the full list
 * the run started with. nextWord marks a card in both lists and records it on the server, counting
 * the replies still under way so that an undo waits for them. "Repeat Unpassed" trims m_words only
 * once the page reports in scrollEnded that its scroll back is over.
 */
#include "controllers/flashcard_controller.h"

#include "api/flashcards.h"
#include "api/review_api.h"
#include "api/words.h"
#include "controllers/account_bars.h"
#include "controllers/words_controller.h"
#include "features/failure_bar.h"
#include "helpers/store_helper.h"
#include "navigation/controller_registry.h"
#include "navigation/navigator.h"

#include <QRandomGenerator>

#include <algorithm>

// The storage key of the learner's front-side choice.
static const QString kFrontMeaning = QStringLiteral("setting_front_meaning");
// The answer text while the hidden side is covered; the page shows it in place of the answer.
static const QString kHidden = QStringLiteral("?");

FlashcardController::FlashcardController(QObject *parent)
    : SetScreenController(parent)
{}

void FlashcardController::onReady()
{
    SetScreenController::onReady();
    // Without a stored choice, the word is on the front.
    m_frontMeaning = storage().readBool(kFrontMeaning, false);
    emit frontMeaningChanged();

    m_review = false;
    // It is a review when any navigator record with this route's id has the path "/review".
    for (const RouteRecord &record : Navigator::instance()->records())
        m_review = m_review || (record.id == routeId() && record.path == QLatin1String("/review"));
    emit reviewChanged();
    if (m_review) {
        // Review words keep the server's order (shuffled is false); a failed load starts the run
        // with no cards.
        ReviewApi::words(setId(), this, [this](const ParseResult<QList<WordModel>> &result) {
            if (!result.ok())
                FailureBar::show(result.fault(), QStringLiteral("the words to review were not loaded"));
            start(result.ok() ? result.value() : QList<WordModel>(), false);
        });
        return;
    }

    // The words screen hands over its list; opened from an address alone,
    // the practice loads the set itself.
    const QVariantMap arguments = this->arguments().toMap();
    // A words list handed over in the arguments is used as it is, and nothing is loaded from the
    // server.
    if (auto *given = WordListModel::from(arguments.value(QStringLiteral("words")).value<QObject *>())) {
        start(given->records());
        return;
    }
    Words::getAllWords(
        {{QStringLiteral("set_id"), setId()}}, this, [this](const ParseResult<QList<WordModel>> &result) {
            if (!result.ok())
                FailureBar::show(result.fault(), QStringLiteral("the words of the practice were not loaded"));
            start(result.ok() ? result.value() : QList<WordModel>());
        });
}

void FlashcardController::onClose()
{
    if (auto *words = ControllerRegistry::instance().find<WordsController>())
        words->updateProgress();
}

void FlashcardController::start(QList<WordModel> words, bool shuffled)
{
    // Marks are cleared so that every run starts with all cards unpassed.
    for (WordModel &word : words)
        word.passed = false;
    if (shuffled)
        shuffle(words);
    // m_all keeps its own copy before the list is moved into the model.
    m_all = words;
    m_words.setRecords(std::move(words));
    emit marksChanged();
    updateProgress();
}

void FlashcardController::shuffle(QList<WordModel> &words)
{
    // Uses Qt's global random generator, so each run gets a different order.
    std::shuffle(words.begin(), words.end(), *QRandomGenerator::global());
}

void FlashcardController::setCurrentPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    // Another card: its hidden side and picture start hidden again.
    setShowImage(false);
    setAnswer(kHidden);
    emit currentPageChanged();
    emit marksChanged();
}

void FlashcardController::setShowImage(bool show)
{
    if (show == m_showImage)
        return;
    m_showImage = show;
    emit showImageChanged();
}

void FlashcardController::setAnswer(const QString &text)
{
    if (text == m_answer)
        return;
    m_answer = text;
    emit answerTextChanged();
}

void FlashcardController::setProgress(double progress)
{
    // qFuzzyCompare does not work near zero, so 1 is added to both sides: progress 0.0 against 0.0
    // compares 1.0 with 1.0.
    if (qFuzzyCompare(progress + 1.0, m_progress + 1.0))
        return;
    m_progress = progress;
    emit progressChanged();
}

int FlashcardController::passedCount() const
{
    return static_cast<int>(std::count_if(words().begin(), words().end(), [](const WordModel &w) { return w.passed; }));
}

int FlashcardController::unpassedCount() const
{
    return static_cast<int>(words().size()) - passedCount();
}

bool FlashcardController::isFinishPage() const
{
    // The finish page comes one past the last card: with 5 cards, page 5 is the finish page.
    return m_page >= m_words.count();
}

void FlashcardController::updateProgress()
{
    // For example, page 3 of 12 cards gives 0.25.
    setProgress(m_words.isEmpty() ? 0.0 : double(m_page) / m_words.count());
}

void FlashcardController::setShowMeaning()
{
    // The finish page has no card, so there is nothing to show.
    if (isFinishPage())
        return;
    const WordModel &card = words().at(m_page);
    // Pressing again covers the side. With the meaning on the front, the hidden side is the word.
    if (m_answer != kHidden)
        setAnswer(kHidden);
    else
        setAnswer(m_frontMeaning ? card.word : card.meaning);
}

void FlashcardController::nextWord(bool known)
{
    setAnswer(kHidden);
    // m_page still names the answered card here, because the scroll has only been requested.
    const int page = m_page; // the animation has only been asked for
    emit scrollRequested(page + 1, !known);
    // On the finish page the scroll is still requested, but nothing is marked or sent.
    if (page >= m_words.count())
        return;
    WordModel &card = m_words.records()[page];
    card.passed = known;
    // The list the practice started with keeps the same marks, so that
    // "Repeat All" starts from them.
    for (WordModel &word : m_all) {
        // Every copy of the word in the starting list takes the mark, since the match is by id.
        if (word.id == card.id)
            word.passed = known;
    }
    m_words.replace(page, card, true);
    emit marksChanged();
    // Counted before the request goes out; answerRecorded takes it back after a reply, whether it
    // succeeded or failed.
    ++m_answersUnderWay;
    Flashcards::setPassed(card.setId, card.id, known, this, [this](const ApiResult &result) {
        if (!result.ok())
            FailureBar::show(result.fault(), QStringLiteral("the answer was not recorded"));
        else
            setCanUndo(true);
        answerRecorded();
    });
}

void FlashcardController::setCanUndo(bool can)
{
    if (can == m_canUndo)
        return;
    m_canUndo = can;
    emit canUndoChanged();
}

void FlashcardController::answerRecorded()
{
    // A deferred undo runs when the last answer under way comes back. For example, with two
    // answers pending and undo pressed, the first reply leaves 1 and returns, and the second
    // reaches 0 and undoes.
    if (--m_answersUnderWay > 0 || !m_undoWanted)
        return;
    m_undoWanted = false;
    undoLastAnswer();
}

void FlashcardController::undoLastAnswer()
{
    // Undo waits while answers are still in flight, so that it takes back the latest recorded one.
    if (m_answersUnderWay > 0) {
        m_undoWanted = true;
        return;
    }
    ReviewApi::undo(this, [this](const ParseResult<FlashcardModel> &result) {
        // canUndo turns off after any reply, so one recorded answer allows at most one undo.
        setCanUndo(false);
        if (!result.ok()) {
            FailureBar::show(result.fault(), QStringLiteral("the last answer was not taken back"));
            return;
        }
        takeBack(result.value().wordId);
        AccountBars::success(QStringLiteral("review.undone"));
    });
}

void FlashcardController::takeBack(const QString &wordId)
{
    // The card of this run that was answered last: the nearest one before
    // the shown page.
    int index = -1;
    // Picks the last card with this id before the shown page, or else its first position. With the
    // id at cards 1 and 4 and page 3, the result is 1; with the id only at 4, it is 4.
    for (int i = 0; i < m_words.count(); ++i) {
        if (words().at(i).id == wordId && (index < 0 || i < m_page))
            index = i;
    }
    // If the word is not among this run's cards, nothing changes on screen.
    if (index < 0)
        return;
    WordModel card = words().at(index);
    card.passed = false;
    m_words.replace(index, card, true);
    for (WordModel &word : m_all) {
        if (word.id == wordId)
            word.passed = false;
    }
    emit marksChanged();
    setAnswer(kHidden);
    emit scrollRequested(index, false);
}

void FlashcardController::leave()
{
    if (!m_review) {
        backToWords();
        return;
    }
    Navigator *navigator = Navigator::instance();
    // Goes back when there is a screen to return to; otherwise the stack is replaced by the sets
    // screen.
    if (navigator->depth() > 1)
        navigator->back();
    else
        navigator->replaceAll(QStringLiteral("/sets"));
}

void FlashcardController::resetFlashcard()
{
    // In a review, the run restarts from m_all in its own order; start clears the marks, and
    // nothing is sent.
    if (m_review) {
        start(m_all, false);
        setAnswer(kHidden);
        emit scrollRequested(0, false);
        return;
    }
    // In practice, the starting list is reshuffled, and the model takes the same new order.
    QList<WordModel> words = m_all;
    shuffle(words);
    m_all = words;
    m_words.setRecords(std::move(words));
    emit marksChanged();
    // The scroll to the first card waits for the server's reply and happens even after a failure.
    Flashcards::resetFlashcard(setId(), this, [this](const ApiResult &result) {
        if (!result.ok())
            FailureBar::show(result.fault(), QStringLiteral("the practice was not reset"));
        setAnswer(kHidden);
        emit scrollRequested(0, false);
    });
}

void FlashcardController::resetUnpassed()
{
    setAnswer(kHidden);
    // The list is trimmed only in scrollEnded, after the scroll to the first card ends.
    m_keepUnpassed = true;
    emit scrollRequested(0, false);
}

void FlashcardController::scrollEnded()
{
    if (m_keepUnpassed) {
        m_keepUnpassed = false;
        // Keeps the unpassed cards in their current order.
        QList<WordModel> unpassed;
        for (const WordModel &word : words()) {
            if (!word.passed)
                unpassed.append(word);
        }
        m_words.setRecords(std::move(unpassed));
        emit marksChanged();
    }
    // Progress is recomputed after every scroll, once the page's current page has settled.
    updateProgress();
}

void FlashcardController::changeLayoutMeaning()
{
    m_frontMeaning = !m_frontMeaning;
    // The choice is stored at once, so the next session opens with the same front side.
    storage().save(kFrontMeaning, m_frontMeaning);
    emit frontMeaningChanged();
}

void FlashcardController::saveEditedWord(const WordModel &word)
{
    // The set's from and to languages are sent along with the edited word.
    Words::editWord(from(), word.id, word.image, word.meaning, word.setId, to(), word.word, this,
                    [this, word](const ParseResult<bool> &result) {
                        if (!result.ok()) {
                            FailureBar::show(result.fault(), QStringLiteral("the word was not saved"));
                            return;
                        }
                        // The card shows what was typed, also when nothing was sent.
                        auto edited = [&word](const WordModel &record) {
                            WordModel card = word;
                            card.passed = record.passed;
                            return card;
                        };
                        for (WordModel &record : m_all) {
                            if (record.id == word.id)
                                record = edited(record);
                        }
                        // Only the cards of that word are read again.
                        for (int row = 0; row < m_words.count(); ++row) {
                            if (m_words.records().at(row).id == word.id)
                                m_words.replace(row, edited(m_words.records().at(row)));
                        }
                        emit wordSaved();
                    });
}
