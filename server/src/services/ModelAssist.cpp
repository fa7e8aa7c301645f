/*
 * Wraps LanguageModel::ask for the dictionary, word-list, study-text and exam-phrasing requests.
 * Each method builds a small JSON input and a fixed instruction, then checks the answer member by
 * member with checkedText and textMember against byte limits and UTF-8 validity. A single bad
 * member rejects the whole answer, so callers get none, or false, and answer offline. The
 * constants bound field sizes, list lengths and how many words are sent.
 */
#include "services/ModelAssist.h"

#include "util/Text.h"

#include <algorithm>
#include <set>

namespace vocaby {
namespace {

constexpr std::size_t maxFieldBytes = 600;
constexpr std::size_t maxWordBytes = 200;
constexpr std::size_t maxContentBytes = 24000;
constexpr std::size_t maxPairs = 40;
constexpr std::size_t maxSynonyms = 8;
constexpr std::size_t contentWords = 60;

// A text of at most `max` bytes of valid UTF-8, trimmed; empty only when `mayBeEmpty`.
std::optional<std::string> checkedText(const Json &value, std::size_t max, bool mayBeEmpty)
{
    // Numbers, arrays and objects are refused rather than converted to text.
    if (!value.is_string())
        return std::nullopt;
    std::string text = Text::trim(value.get<std::string>());
    // The limit applies after trimming, so surrounding spaces do not count against it.
    if (text.size() > max || !Text::isValidUtf8(text) || (!mayBeEmpty && text.empty()))
        return std::nullopt;
    return text;
}

// A member that must be such a text. Absent members read as "" when `required` is false.
std::optional<std::string> textMember(const Json &object, const char *name, std::size_t max, bool required)
{
    // A null member counts as absent.
    if (!object.contains(name) || object[name].is_null()) {
        if (required)
            return std::nullopt;
        return std::string();
    }
    // A required member must be non-empty; an optional one that is present may be empty.
    return checkedText(object[name], max, !required);
}

bool mentions(const std::string &folded, const std::string &text)
{
    std::string needle = Text::fold(Text::trim(text));
    // A text that folds to nothing never counts as mentioned.
    return !needle.empty() && folded.find(needle) != std::string::npos;
}

} // namespace

std::optional<Json> ModelAssist::dictionary(const std::string &word, const Language &from, const Language &to) const
{
    Json input = {{"word", word}, {"from", from.name}, {"to", to.name}};
    auto answer = model_.ask(
        "You are a bilingual dictionary for language learners. The input names a word or phrase in the language "
        "\"from\" and the learner's language \"to\". Give: \"meaning\" (its translation into \"to\"; an English "
        "explanation when both are English; several meanings separated by \", \"), \"example_from\" (a short "
        "example sentence in \"from\"), \"example_to\" (that sentence in \"to\"), \"spelling\" (IPA between "
        "slashes), \"synonyms\" (an array of up to five words in \"from\"), \"type\" (noun, verb, adjective, "
        "adverb, ...). When it is not a word of \"from\", answer {\"meaning\": \"\"}.",
        input);
    if (!answer)
        return std::nullopt;
    Json out;
    for (const char *name : {"meaning", "example_from", "example_to", "spelling", "type"}) {
        // Only "meaning" is required, so an empty meaning, including the {"meaning": ""} the
        // instruction asks for on unknown words, gives none.
        auto value = textMember(*answer, name, maxFieldBytes, std::string(name) == "meaning");
        if (!value)
            return std::nullopt;
        out[name] = *value;
    }
    Json synonyms = Json::array();
    if (answer->contains("synonyms") && !(*answer)["synonyms"].is_null()) {
        // Synonyms may be absent or null, but if present they must be an array.
        if (!(*answer)["synonyms"].is_array())
            return std::nullopt;
        for (const Json &s : (*answer)["synonyms"]) {
            auto text = checkedText(s, maxWordBytes, false);
            // Every synonym is validated, even past the first eight, and one bad entry rejects the
            // whole answer.
            if (!text)
                return std::nullopt;
            // A synonym equal to the looked-up word after folding is dropped.
            if (synonyms.size() < maxSynonyms && Text::fold(*text) != Text::fold(word))
                synonyms.push_back(*text);
        }
    }
    out["synonyms"] = std::move(synonyms);
    return out;
}

std::optional<Json> ModelAssist::exportWords(const std::string &text, const Language &from, const Language &to) const
{
    Json input = {{"text", text}, {"from", from.name}, {"to", to.name}};
    auto answer = model_.ask(
        "You help a learner fill a vocabulary set. The input \"text\" is either a topic (such as \"fruit\" or "
        "\"kitchen\") or a list of words. For a topic, choose 20 common concrete words of that topic; for a "
        "list, take its words. Give each word in the language \"from\" with its translation into \"to\" as "
        "{\"words\": [{\"word\": ..., \"meaning\": ...}]}. Leave out words you cannot translate.",
        input);
    if (!answer || !answer->contains("words") || !(*answer)["words"].is_array())
        return std::nullopt;
    Json pairs = Json::array();
    std::set<std::string> seen;
    for (const Json &item : (*answer)["words"]) {
        if (!item.is_object())
            return std::nullopt;
        auto word = textMember(item, "word", maxWordBytes, true);
        auto meaning = textMember(item, "meaning", maxWordBytes, true);
        // Both texts must be non-empty; one bad pair rejects the whole list.
        if (!word || !meaning)
            return std::nullopt;
        // The first pair of each folded word wins, and pairs beyond 40 are validated but dropped.
        if (pairs.size() < maxPairs && seen.insert(Text::fold(*word)).second)
            pairs.push_back({{"word", *word}, {"meaning", *meaning}});
    }
    // A list with no pairs counts as no answer, so the caller always gets at least one pair.
    if (pairs.empty())
        return std::nullopt;
    return pairs;
}

std::optional<std::string> ModelAssist::content(const std::vector<Word> &words, const std::string &language) const
{
    Json list = Json::array();
    // Only the first 60 words are sent, and the mention check below counts only those.
    for (std::size_t i = 0; i < words.size() && i < contentWords; ++i)
        list.push_back({{"word", words[i].word}, {"meaning", words[i].meaning}});
    Json input = {{"language", language}, {"words", list}};
    auto answer = model_.ask(
        "You write study texts for language learners. The input lists the words of a learner's set in the "
        "language \"language\" with their meanings. Write a short text in \"language\" that uses every word, "
        "then list each word with its meaning and one example sentence. Answer {\"answer\": the text}.",
        input);
    if (!answer)
        return std::nullopt;
    auto text = textMember(*answer, "answer", maxContentBytes, true);
    if (!text)
        return std::nullopt;
    // A text about other words is not the set's study text: it must name most of them.
    std::string folded = Text::fold(*text);
    std::size_t named = 0;
    for (const Json &w : list)
        named += mentions(folded, w["word"].get<std::string>()) ? 1 : 0;
    // Example: of 10 sent words, 4 named gives 8 < 10 and is refused, while 5 named passes; an
    // empty word list always passes.
    if (named * 2 < list.size())
        return std::nullopt;
    return text;
}

bool ModelAssist::phraseExam(std::vector<ExamQuestion> &questions, const std::string &language) const
{
    if (questions.empty())
        return false;
    Json list = Json::array();
    for (std::size_t i = 0; i < questions.size(); ++i)
        list.push_back({{"id", i}, {"question", questions[i].question}, {"keep", questions[i].quoted}});
    Json input = {{"language", language}, {"questions", list}};
    auto answer = model_.ask(
        "You phrase vocabulary exam questions. Rewrite each question of the input in the language "
        "\"language\" as a natural, short question with the same sense. Every text of its \"keep\" list must "
        "appear in it exactly as written. Answer {\"questions\": [{\"id\": ..., \"question\": ...}]} with every id.",
        input);
    if (!answer || !answer->contains("questions") || !(*answer)["questions"].is_array())
        return false;
    const Json &phrased = (*answer)["questions"];
    // With as many answers as questions and each id unique and in range, every question gets
    // exactly one sentence.
    if (phrased.size() != questions.size())
        return false;
    std::vector<std::string> sentences(questions.size());
    for (const Json &item : phrased) {
        if (!item.is_object() || !item.contains("id") || !item["id"].is_number_unsigned())
            return false;
        std::size_t id = item["id"].get<std::size_t>();
        auto sentence = textMember(item, "question", maxFieldBytes, true);
        // A sentence that is already filled marks a repeated id, because required sentences are
        // never empty.
        if (id >= questions.size() || !sentences[id].empty() || !sentence)
            return false;
        for (const std::string &kept : questions[id].quoted)
            if (sentence->find(kept) == std::string::npos)
                return false;
        sentences[id] = *sentence;
    }
    // Questions are overwritten only after every answer has passed, so any refusal leaves them all
    // as they were.
    for (std::size_t i = 0; i < questions.size(); ++i)
        questions[i].question = sentences[i];
    return true;
}

} // namespace vocaby
