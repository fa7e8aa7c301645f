/*
 * Carries out the word operations for a caller, each inside one transaction from the shared
 * Database. Input is checked by validate, Ownership confirms the caller may read or own the set or
 * word, and WordRepository does the reading and writing. When a word changes set, the flashcard,
 * review and undo repositories are updated as well. commit is always the last step, reached only
 * when nothing before it threw. list is built on eachInList, so a page of words is read through
 * one visitor path whether it is kept or handed on as it is read.
 */
#include "services/WordService.h"

#include "repository/AnswerUndoRepository.h"
#include "repository/FlashcardRepository.h"
#include "repository/ReviewRepository.h"
#include "repository/WordRepository.h"
#include "services/ContentRules.h"
#include "services/Ownership.h"
#include "services/ServiceError.h"
#include "util/Clock.h"
#include "util/ObjectId.h"
#include "util/Text.h"

namespace vocaby {
namespace {

// All problems are gathered into one FormErrors and thrown together, so a request learns of every
// bad field at once. When creating, word, meaning and set_id are checked even when absent, as
// value_or turns a missing one into an empty string. On update only the members that were sent are
// checked, and from, to and image are checked only when given.
void validate(const WordService::Input &in, bool creating)
{
    FormErrors form;
    if (creating || in.word)
        ContentRules::text(form, "word", in.word.value_or(""), ContentRules::wordMax, true);
    if (creating || in.meaning)
        ContentRules::text(form, "meaning", in.meaning.value_or(""), ContentRules::wordMax, true);
    if (creating || in.setId) {
        if (!ObjectId::isValid(in.setId.value_or("")))
            form.fail("set_id", "", "error.id.invalid");
        else
            form.ok("set_id", *in.setId);
    }
    if (in.from)
        ContentRules::language(form, "from", *in.from);
    if (in.to)
        ContentRules::language(form, "to", *in.to);
    if (in.image)
        ContentRules::image(form, "image", *in.image);
    form.throwIfFailed();
}

// A new word of the set from a checked input; the set's languages unless given.
Word newWord(const Caller &caller, const WordSet &set, const WordService::Input &input)
{
    Word word;
    word.id = ObjectId::generate();
    word.setId = set.id;
    word.userId = caller.userId;
    // word and meaning are dereferenced without a check, so this may only run on input that passed
    // validate with creating set.
    word.word = *input.word;
    word.meaning = *input.meaning;
    word.from = input.from.value_or(set.from);
    word.to = input.to.value_or(set.to);
    word.image = input.image.value_or("");
    return word;
}

} // namespace

WordService::Page WordService::list(const Caller &caller, const std::optional<std::string> &setId,
                                    const PageRequest &page)
{
    Page result;
    // Each visited view is turned by copy() into a Word that the page keeps.
    result.total =
        eachInList(caller, setId, page, [&result](const WordView &word) { result.words.push_back(word.copy()); });
    return result;
}

std::int64_t WordService::eachInList(const Caller &caller, const std::optional<std::string> &setId,
                                     const PageRequest &page, const std::function<void(const WordView &)> &visit)
{
    auto tx = db_.begin(false);
    // The set check runs first and in the same transaction, so no word of a set the caller may not
    // read is ever visited.
    if (setId)
        Ownership::requireReadableSet(*tx, caller, *setId);
    WordRepository words(*tx);
    // Counts this page's rows. With pageSize 20 and offset 40, 7 rows give a total of 47 without a
    // count query. A full page of 20, or 0 rows past offset 0, falls back to words.count, since
    // the end may lie further on or before this page.
    std::int64_t read = 0;
    words.eachInList(setId, caller.userId, page, [&](const WordView &word) {
        ++read;
        visit(word);
    });
    // A page that is not full is the last one: it tells the total without counting again.
    std::int64_t total = read < page.pageSize && (read > 0 || page.offset() == 0) ? page.offset() + read
                                                                                  : words.count(setId, caller.userId);
    tx->commit();
    return total;
}

Word WordService::get(const Caller &caller, const std::string &id)
{
    auto tx = db_.begin(false);
    Word word = Ownership::ownWord(*tx, caller, id);
    tx->commit();
    return word;
}

Word WordService::create(const Caller &caller, const Input &input)
{
    // Checking before begin(true) keeps bad input from opening a write transaction. *input.setId
    // below relies on this check having passed with creating set.
    validate(input, true);
    auto tx = db_.begin(true);
    WordSet set = Ownership::ownSet(*tx, caller, *input.setId);
    Word word = newWord(caller, set, input);
    WordRepository(*tx).insert(word, Clock::nowSeconds());
    tx->commit();
    return word;
}

std::vector<WordService::Outcome> WordService::createAll(const Caller &caller, const std::string &setId,
                                                         const std::vector<Entry> &entries)
{
    // A bad id or too many entries refuses the whole batch before any transaction opens. Every
    // later problem refuses only its own entry.
    if (!ObjectId::isValid(setId)) {
        FormErrors form;
        form.fail("set_id", setId, "error.id.invalid");
        form.throwIfFailed();
    }
    if (entries.size() > batchMax)
        throw ServiceError(413, "error.body.large");
    auto tx = db_.begin(true);
    WordSet set = Ownership::ownSet(*tx, caller, setId);
    WordRepository words(*tx);
    // One timestamp for the whole batch, so each word stored by this call gets the same creation
    // time.
    const std::int64_t now = Clock::nowSeconds();
    std::vector<Outcome> outcomes;
    outcomes.reserve(entries.size());
    for (const Entry &entry : entries) {
        Outcome outcome;
        // Each of the three paths pushes exactly one outcome, so outcome i always answers entry i.
        // An entry refused while being read passes through untouched.
        if (entry.refusal) {
            outcome.refusal = entry.refusal;
            outcomes.push_back(std::move(outcome));
            continue;
        }
        Input input = entry.input;
        // The set from the argument replaces any set id the entry carried, so each word of the
        // batch lands in this set.
        input.setId = set.id;
        // A validation failure becomes this entry's refusal and the loop goes on. Any other
        // exception leaves the loop, and commit is then never reached.
        try {
            validate(input, true);
        } catch (const ServiceError &refused) {
            outcome.refusal = refused;
            outcomes.push_back(std::move(outcome));
            continue;
        }
        outcome.word = newWord(caller, set, input);
        words.insert(*outcome.word, now);
        outcomes.push_back(std::move(outcome));
    }
    tx->commit();
    return outcomes;
}

Word WordService::update(const Caller &caller, const std::string &id, const Input &input)
{
    validate(input, false);
    auto tx = db_.begin(true);
    Word word = Ownership::ownWord(*tx, caller, id);
    // Only a real move does this work; naming the word's current set changes nothing here.
    if (input.setId && *input.setId != word.setId) {
        // Moving a word to another own set starts its practice there afresh.
        WordSet target = Ownership::ownSet(*tx, caller, *input.setId);
        FlashcardRepository results(*tx);
        // The word's flashcard results are removed, while its answers and reviews are moved along
        // to the target set.
        results.removeByWord(word.id);
        results.moveAnswers(word.id, target.id);
        ReviewRepository(*tx).moveWord(word.id, target.id);
        AnswerUndoRepository(*tx).clear(caller.userId); // its result is gone, not to come back
        word.setId = target.id;
        // Languages fall back to the target set's only when the request gave none. A given from or
        // to is applied below, after this block.
        if (!input.from)
            word.from = target.from;
        if (!input.to)
            word.to = target.to;
    }
    // Sent members are applied after the move, so they win over values taken from the target set.
    if (input.word)
        word.word = *input.word;
    if (input.meaning)
        word.meaning = *input.meaning;
    if (input.from)
        word.from = *input.from;
    if (input.to)
        word.to = *input.to;
    if (input.image)
        word.image = *input.image;
    WordRepository(*tx).update(word);
    tx->commit();
    return word;
}

void WordService::remove(const Caller &caller, const std::string &id)
{
    auto tx = db_.begin(true);
    // Called only for its check; the word it returns is discarded.
    Ownership::ownWord(*tx, caller, id);
    WordRepository(*tx).remove(id);
    tx->commit();
}

WordService::Page WordService::search(const Caller &caller, const std::optional<std::string> &email,
                                      const std::string &text, const PageRequest &page)
{
    // The email check comes before the length check and before any transaction opens.
    Ownership::requireOwnEmail(caller, email);
    // The limit is searchMax (200), measured with Text::length on the untrimmed text, so
    // surrounding spaces count toward it.
    if (Text::length(text) > searchMax) {
        FormErrors form;
        form.fail("search", "", "error.text.long");
        form.throwIfFailed();
    }
    std::string needle = Text::fold(Text::trim(text));
    auto tx = db_.begin(false);
    WordRepository words(*tx);
    Page result;
    // The repository fills result.total through its last parameter while returning the page, and
    // db_.kind() is passed along with the folded needle.
    result.words = words.search(db_.kind(), caller.userId, needle, page, result.total);
    tx->commit();
    return result;
}

std::vector<std::string> WordService::publicMeanings(const std::vector<std::string> &foldedForms,
                                                     const std::string &from, const std::string &to)
{
    auto tx = db_.begin(false);
    WordRepository words(*tx);
    std::vector<std::string> out;
    // Only the meaning text of each pair is kept. The learner count is dropped, and the
    // repository's order stays as it is.
    for (auto &[text, learners] : words.publicMeanings(foldedForms, from, to))
        out.push_back(std::move(text));
    tx->commit();
    return out;
}

} // namespace vocaby
