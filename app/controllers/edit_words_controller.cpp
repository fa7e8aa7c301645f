/*
 * Keeps a set's words as editable rows in a list model, with deleted rows held in m_removedRows
 * until a save. submitWords turns each row into an edit or add request and each removed stored row
 * into a delete request, then runs them strictly one after another. The first failure stops the
 * chain; finishing every step reloads the rows. Opening the editor loads the rows, and closing it
 * makes a registered words screen reload its own list.
 */
#include "controllers/edit_words_controller.h"

#include "api/words.h"
#include "controllers/words_controller.h"
#include "features/failure_bar.h"
#include "helpers/set_if_changed.h"
#include "navigation/controller_registry.h"
#include "navigation/navigator.h"

#include <memory>

EditWordsController::EditWordsController(QObject *parent)
    : SetScreenController(parent)
{}

void EditWordsController::onInit()
{
    fetchAllWords();
}

void EditWordsController::onClose()
{
    if (auto *words = ControllerRegistry::instance().find<WordsController>())
        words->fetchAllWords();
}

void EditWordsController::setSaving(bool saving)
{
    setIfChanged(m_saving, saving, this, &EditWordsController::savingChanged);
}

void EditWordsController::fetchAllWords(std::function<void()> done)
{
    // Both lists are emptied before the request, so unsaved edits and pending deletions are
    // discarded on every reload.
    m_rows.clear();
    m_removedRows.clear();
    Words::getAllWords({{QStringLiteral("set_id"), setId()}}, this,
                       [this, done = std::move(done)](const ParseResult<QList<WordModel>> &result) {
                           QList<WordModel> rows;
                           if (result.ok())
                               rows = result.value();
                           else
                               FailureBar::show(result.fault(), QStringLiteral("words were not loaded"));
                           // The blank row is appended even when loading failed, so the editor
                           // always has a row to type into.
                           rows.append(WordModel::blank(from(), to(), setId()));
                           m_rows.setRecords(std::move(rows));
                           if (done)
                               done();
                       });
}

void EditWordsController::addWord()
{
    m_rows.append(WordModel::blank(from(), to(), setId()));
}

void EditWordsController::deleteWord(int index)
{
    // Out-of-range indexes such as -1 or count() are ignored.
    if (index < 0 || index >= m_rows.count())
        return;
    m_removedRows.append(m_rows.takeAt(index));
}

void EditWordsController::setRow(int index, const WordModel &word, bool notify)
{
    m_rows.replace(index, word, notify);
}

void EditWordsController::submitWords(std::function<void(bool)> done)
{
    setSaving(true);
    // The requests of the save, in the order they are sent.
    using Step = std::function<void(std::function<void(bool)>)>;
    auto steps = std::make_shared<QList<Step>>();
    // These values are copied now, so every request of the save uses the set as it was when the
    // save began.
    const QString from = this->from(), to = this->to(), setId = this->setId();
    for (const WordModel &row : m_rows.records()) {
        // Each row is captured by value, so later edits to m_rows do not change a queued request.
        steps->append([this, row, from, to, setId](std::function<void(bool)> next) {
            auto after = [next](const ParseResult<bool> &result) {
                if (!result.ok())
                    FailureBar::show(result.fault(), QStringLiteral("a row was not saved"));
                next(result.ok());
            };
            // A row with an id is already stored and is edited; a row without one is added.
            if (!row.id.isEmpty())
                Words::editWord(from, row.id, row.image, row.meaning, setId, to, row.word, this, after);
            else
                Words::addWord(from, row.meaning, setId, to, row.word, row.image, this, after);
        });
    }
    for (const WordModel &row : std::as_const(m_removedRows)) {
        // A removed row without an id was never stored, so there is nothing to delete on the
        // server.
        if (row.id.isEmpty())
            continue;
        steps->append([this, id = row.id](std::function<void(bool)> next) {
            Words::remove(id, this, [next](const ApiResult &result) {
                if (!result.ok())
                    FailureBar::show(result.fault(), QStringLiteral("a row was not deleted"));
                next(result.ok());
            });
        });
    }

    // run executes the step at a given index. The function holds only a weak reference to itself,
    // so it forms no ownership cycle. Each step's callback locks a strong reference, which keeps
    // run alive until the next step starts.
    auto run = std::make_shared<std::function<void(int)>>();
    *run = [this, steps, done, weakRun = std::weak_ptr(run)](int index) {
        // After the last step (with 3 steps, index 3), the rows reload, and saving ends only once
        // the reload has finished; done(true) follows.
        if (index == steps->size()) {
            fetchAllWords([this, done] {
                setSaving(false);
                if (done)
                    done(true);
            });
            return;
        }
        steps->at(index)([this, done, index, run = weakRun.lock()](bool ok) {
            // A failed step ends the save: later steps never run and no reload happens. Steps that
            // already ran stay saved on the server.
            if (!ok) {
                setSaving(false);
                if (done)
                    done(false);
                return;
            }
            (*run)(index + 1);
        });
    };
    (*run)(0);
}
