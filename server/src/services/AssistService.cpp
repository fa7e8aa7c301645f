#include "services/AssistService.h"

#include "lexicon/InputForm.h"
#include "lexicon/Senses.h"
#include "lexicon/Speech.h"
#include "lexicon/Topics.h"
#include "services/WordService.h"
#include "util/Text.h"

#include <algorithm>
#include <map>

namespace vocaby {
namespace {

constexpr std::size_t maxWordLength = 200;
constexpr std::size_t maxTextLength = 4000;
constexpr std::size_t maxListWords = 100;
constexpr std::size_t topicPairs = 20;
// The best meaning and at most one alternative of its sense.
constexpr std::size_t maxMeanings = 2;

Json refusal(const std::string &messageKey)
{
    return {{"success", false}, {"message", messageKey}};
}
Json success(Json data)
{
    return {{"success", true}, {"message", "success"}, {"data", std::move(data)}};
}

std::string joined(const std::vector<std::string> &parts, const std::string &glue, std::size_t max)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size() && i < max; ++i)
        out += (i ? glue : "") + parts[i];
    return out;
}

// Adds value unless the list already holds it in any letter case ("reibeisen", "Reibeisen").
void addUnique(std::vector<std::string> &list, const std::string &value)
{
    if (value.empty())
        return;
    std::string key = Text::fold(value);
    for (const std::string &item : list)
        if (Text::fold(item) == key)
            return;
    list.push_back(value);
}

std::string grammarName(const std::string &tag)
{
    if (tag == "n")
        return "noun";
    if (tag == "v" || tag == "vt" || tag == "vi")
        return "verb";
    if (tag == "adj")
        return "adjective";
    if (tag == "adv")
        return "adverb";
    if (tag == "prep")
        return "preposition";
    if (tag == "pron")
        return "pronoun";
    if (tag == "conj")
        return "conjunction";
    if (tag == "num")
        return "numeral";
    if (tag == "det")
        return "determiner";
    if (tag == "int")
        return "interjection";
    return "";
}

// The lines of an import field: "word = meaning" lines give their word.
std::vector<std::string> listedWords(const std::string &text)
{
    std::vector<std::string> out;
    std::string item;
    auto flush = [&] {
        std::string t = Text::trim(item.substr(0, item.find('=')));
        if (!t.empty() && t.size() <= maxWordLength)
            addUnique(out, t);
        item.clear();
    };
    for (char c : text) {
        if (c == '\n' || c == ',' || c == ';' || c == '\r')
            flush();
        else
            item += c;
    }
    flush();
    return out;
}

std::vector<std::string> splitWords(const std::string &text)
{
    std::vector<std::string> out;
    std::string word;
    for (char c : text + " ") {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty())
                addUnique(out, word);
            word.clear();
        } else {
            word += c;
        }
    }
    return out;
}

bool isFunctionWord(const std::string &word)
{
    static const std::vector<std::string> small = {"a",    "an",   "the",  "of",    "in",    "on",     "at",
                                                   "for",  "and",  "or",   "to",    "about", "with",   "my",
                                                   "our",  "your", "some", "words", "word",  "things", "thing",
                                                   "list", "from", "by",   "all",   "kinds", "types",  "vocabulary"};
    return std::find(small.begin(), small.end(), Text::asciiLower(word)) != small.end();
}

} // namespace

AssistService::AssistService(Lexicon &lexicon, WordService &words, const LanguageModel *model)
    : lexicon_(lexicon)
    , words_(words)
{
    if (model && model->configured())
        model_ = std::make_unique<ModelAssist>(*model);
}

struct AssistService::Memory
{
    std::vector<Word> words;
};

std::vector<std::string> AssistService::meanings(const Memory &memory, const std::string &word, const Language &from,
                                                 const Language &to, Translation *details,
                                                 const std::string &partOfSpeech)
{
    std::vector<std::string> out;
    // The learner's words as they were typed, or read as typed ("the cat": cat).
    std::vector<std::string> forms;
    for (const std::string &form : InputForm::read(word, from.code).forms)
        forms.push_back(Text::fold(form));
    auto known = [&](const std::string &text) {
        return std::find(forms.begin(), forms.end(), Text::fold(Text::trim(text))) != forms.end();
    };
    for (const Word &w : memory.words) {
        if (w.from == from.code && w.to == to.code && known(w.word))
            addUnique(out, w.meaning);
        if (w.from == to.code && w.to == from.code && known(w.meaning))
            addUnique(out, w.word);
    }
    if (from.code == to.code) {
        addUnique(out, Text::trim(word));
        return out;
    }
    if (auto translation = lexicon_.translate(word, from, to, partOfSpeech)) {
        for (const std::string &m : translation->meanings)
            addUnique(out, m);
        if (details)
            *details = std::move(*translation);
    }
    // Beyond the dictionaries: what learners' public sets give, the most given first.
    if (out.empty()) {
        addUnique(forms, Text::fold(Text::trim(word))); // as typed too: "the cat" may be a set's word
        for (const std::string &m : words_.publicMeanings(forms, from.code, to.code))
            if (out.size() < maxMeanings)
                addUnique(out, m);
    }
    return out;
}

Json AssistService::dictionary(const Caller &caller, const std::string &word, const std::string &fromName,
                               const std::string &toName)
{
    auto from = Languages::find(fromName);
    auto to = Languages::find(toName);
    if (!from || !to)
        return refusal("error.ai.language");
    std::string asked = Text::trim(word);
    if (asked.empty() || asked.size() > maxWordLength)
        return refusal("error.ai.not_found");
    if (model_)
        if (auto data = model_->dictionary(asked, *from, *to)) {
            if ((*data)["spelling"] == "")
                if (std::string ipa = Speech::ipa(Text::fold(asked), from->code); !ipa.empty())
                    (*data)["spelling"] = "/" + ipa + "/";
            if ((*data)["type"] == "")
                (*data)["type"] = "unknown";
            Json reply = {{"word", asked}};
            reply.update(*data);
            reply.update(Json{{"from", from->name}, {"to", to->name}, {"rtl", to->rtl}});
            return success(std::move(reply));
        }

    Memory memory{words_.list(caller, std::nullopt, PageRequest{1, PageRequest::maxPageSize}).words};
    Translation details;
    std::vector<std::string> found = meanings(memory, asked, *from, *to, &details);
    // One sense for the whole answer: the meaning's, in its part of speech.
    std::optional<Sense> sense = senseOf(asked, *from, *to, found, details);
    bool english = from->isEnglish() || to->isEnglish();
    // English-to-English asks for an explanation: WordNet's definition.
    if (from->isEnglish() && to->isEnglish())
        found = sense ? std::vector<std::string>{sense->synset.definition} : std::vector<std::string>{};
    if (found.empty())
        return refusal(lexicon_.canTranslate(*from, *to) ? "error.ai.not_found" : "error.ai.language_pair");

    std::string exampleFrom, exampleTo;
    if (!details.examples.empty()) {
        exampleFrom = details.examples.front().first;
        exampleTo = details.examples.front().second;
    } else if (sense && english && !sense->synset.examples.empty()) {
        (from->isEnglish() ? exampleFrom : exampleTo) = sense->synset.examples.front();
    }
    std::string type = grammarName(details.partOfSpeech);
    if (type.empty() && sense)
        type = WordNet::partName(sense->synset.pos);
    std::string ipa = Speech::ipa(Text::fold(asked), from->code);
    Json synonyms = Json::array();
    if (sense && english)
        for (const std::string &s : Senses::synonyms(*sense))
            synonyms.push_back(s);

    Json data = {{"word", asked},
                 {"meaning", joined(found, ", ", maxMeanings)},
                 {"example_from", exampleFrom},
                 {"example_to", exampleTo},
                 {"spelling", ipa.empty() ? "" : "/" + ipa + "/"},
                 {"synonyms", std::move(synonyms)},
                 {"type", type.empty() ? "unknown" : type},
                 {"from", from->name},
                 {"to", to->name},
                 {"rtl", to->rtl}};
    return success(std::move(data));
}

std::optional<Sense> AssistService::senseOf(const std::string &asked, const Language &from, const Language &to,
                                            const std::vector<std::string> &found, const Translation &details)
{
    const WordNet *wn = lexicon_.wordnet();
    if (!wn)
        return std::nullopt;
    InputForm input = InputForm::read(asked, from.code);
    if (from.isEnglish() && to.isEnglish()) {
        // "to run" is explained as the verb, "run" in its commonest part.
        char pos = Senses::wordNetPart(input.partOfSpeech);
        for (const std::string &form : input.forms) {
            std::optional<Sense> sense = pos ? Senses::first(*wn, form, pos) : std::nullopt;
            if (!sense)
                sense = Senses::commonest(*wn, form);
            if (sense)
                return sense;
        }
        return std::nullopt;
    }
    std::string english;
    std::vector<std::string> related = details.related;
    std::string part = details.partOfSpeech;
    if (from.isEnglish()) {
        // The form the dictionary translated ("saw": see), else the word read as typed.
        english = !details.english.empty() ? details.english : input.forms.empty() ? asked : input.forms.front();
    } else if (to.isEnglish()) {
        if (found.empty())
            return std::nullopt;
        english = found.front();
    } else {
        // Between two other languages: the English word the translation went through.
        auto viaEnglish = lexicon_.translate(asked, from, Languages::english(), part);
        if (!viaEnglish)
            return std::nullopt;
        english = viaEnglish->meanings.front();
        related.assign(viaEnglish->meanings.begin() + 1, viaEnglish->meanings.end());
        if (part.empty())
            part = viaEnglish->partOfSpeech;
    }
    char pos = Senses::wordNetPart(part);
    return pos ? Senses::meant(*wn, english, pos, related) : Senses::commonest(*wn, english);
}

std::optional<Sense> AssistService::senseOf(const Word &word)
{
    const WordNet *wn = lexicon_.wordnet();
    auto wordLanguage = Languages::find(word.from);
    auto meaningLanguage = Languages::find(word.to);
    if (!wn || !wordLanguage || !meaningLanguage || wordLanguage->isEnglish() == meaningLanguage->isEnglish())
        return std::nullopt;
    bool englishWord = wordLanguage->isEnglish();
    const std::string &english = englishWord ? word.word : word.meaning;
    // The sense the learner's meaning gives ("kind" as مهربان: the adjective).
    if (auto line = lexicon_.senseOf(english, englishWord ? word.meaning : word.word,
                                     englishWord ? *meaningLanguage : *wordLanguage)) {
        char pos = Senses::wordNetPart(line->partOfSpeech);
        if (auto sense = Senses::meant(*wn, english, pos, line->related))
            return sense;
        if (auto sense = Senses::first(*wn, english, pos))
            return sense;
    }
    return Senses::commonest(*wn, english);
}

Json AssistService::exportWords(const Caller &caller, const std::string &text, const std::string &fromName,
                                const std::string &toName)
{
    auto from = Languages::find(fromName);
    auto to = Languages::find(toName);
    if (!from || !to)
        return refusal("error.ai.language");
    if (Text::trim(text).empty() || text.size() > maxTextLength)
        return refusal("error.ai.no_words");
    if (model_)
        if (auto words = model_->exportWords(text, *from, *to))
            return success(Json{{"words", std::move(*words)}, {"from", from->name}, {"to", to->name}});
    Memory memory{words_.list(caller, std::nullopt, PageRequest{1, PageRequest::maxPageSize}).words};
    const Language &english = Languages::english();

    Json pairs = Json::array();
    std::vector<std::string> seen;
    auto addPair = [&](const std::string &word, const std::string &meaning) {
        std::string key = Text::fold(word);
        if (word.empty() || meaning.empty() || std::find(seen.begin(), seen.end(), key) != seen.end())
            return;
        seen.push_back(key);
        pairs.push_back({{"word", word}, {"meaning", meaning}});
    };
    auto firstMeaning = [&](const std::string &word, const Language &a, const Language &b,
                            const std::string &pos = "") {
        Translation details;
        std::vector<std::string> m = meanings(memory, word, a, b, &details, pos);
        // A topic's things are nouns: a dictionary's answer in another part of
        // speech ("refuse": to decline) is no meaning of the thing.
        if (!pos.empty() && !details.partOfSpeech.empty() && details.partOfSpeech != pos)
            std::erase_if(m, [&](const std::string &meaning) {
                return std::find(details.meanings.begin(), details.meanings.end(), meaning) != details.meanings.end();
            });
        return m.empty() ? std::string() : m.front();
    };

    std::vector<std::string> items = listedWords(text);
    std::vector<Topics::Word> topic =
        items.size() == 1 ? topicWords(items.front(), *from) : std::vector<Topics::Word>{};
    // WordNet's topic words are things; a listed topic's words are taken in the
    // part of speech most of them have ("tap" of the kitchen is the noun, "cook"
    // of cooking the verb), else in their own.
    std::string listPart = commonestPart(topic);
    for (const Topics::Word &topicWord : topic) {
        if (pairs.size() >= topicPairs)
            break;
        if (!fitsTopic(topicWord, *from) || !fitsTopic(topicWord, *to))
            continue;
        const std::string &englishWord = topicWord.text;
        // An adjective stays one in a list of things ("cold" of the weather).
        std::string part = !topicWord.listed ? "n" : lexicon_.usualPart(englishWord) == "adj" ? "adj" : listPart;
        auto translated = [&](const Language &language) {
            if (language.isEnglish())
                return englishWord;
            std::string meaning = firstMeaning(englishWord, english, language, part);
            return meaning.empty() && topicWord.listed ? firstMeaning(englishWord, english, language, "") : meaning;
        };
        addPair(translated(*from), translated(*to));
    }
    if (pairs.empty()) {
        if (items.size() == 1)
            items = splitWords(items.front());
        if (items.size() > maxListWords)
            items.resize(maxListWords);
        for (const std::string &word : items)
            addPair(word, firstMeaning(word, *from, *to));
    }
    if (pairs.empty())
        return refusal(lexicon_.canTranslate(*from, *to) ? "error.ai.no_words" : "error.ai.language_pair");
    return success(Json{{"words", std::move(pairs)}, {"from", from->name}, {"to", to->name}});
}

std::vector<Topics::Word> AssistService::topicWords(const std::string &item, const Language &from)
{
    std::vector<Topics::Word> out;
    const WordNet *wn = lexicon_.wordnet();
    std::vector<std::string> keywords;
    for (const std::string &w : splitWords(item))
        if (!isFunctionWord(w))
            keywords.push_back(w);
    if (!wn || keywords.empty() || keywords.size() > 4)
        return out;
    std::vector<std::string> topics;
    if (keywords.size() > 1)
        topics.push_back(joined(keywords, " ", 4));
    for (const std::string &k : keywords) {
        // A topic in the set's own language is looked up in English first.
        if (!from.isEnglish())
            if (auto t = lexicon_.translate(k, from, Languages::english()))
                for (const std::string &m : t->meanings)
                    addUnique(topics, m);
        addUnique(topics, k);
    }
    // The project's list of the topic first: the words a course teaches for it.
    if (const TopicLists *lists = lexicon_.topics())
        for (const std::string &topic : topics)
            if (const std::vector<std::string> *words = lists->words(topic))
                for (const std::string &word : *words)
                    if (std::none_of(out.begin(), out.end(), [&](const Topics::Word &o) { return o.text == word; }))
                        out.push_back(Topics::Word{word, {}, true});
    if (out.size() >= topicPairs)
        return out;
    // Then WordNet's: common words first among those equally close to the topic.
    auto bands = [this](const std::string &word) { return lexicon_.band(word); };
    for (const std::string &topic : topics)
        for (Topics::Word &w : Topics::expandSenses(*wn, topic, 80, bands)) {
            std::string key = Text::fold(w.text);
            auto seen =
                std::find_if(out.begin(), out.end(), [&](const Topics::Word &o) { return Text::fold(o.text) == key; });
            if (seen == out.end())
                out.push_back(std::move(w));
            else
                seen->senses.insert(seen->senses.end(), w.senses.begin(), w.senses.end());
        }
    return out;
}

std::string AssistService::commonestPart(const std::vector<Topics::Word> &words)
{
    std::map<std::string, int> counts;
    for (const Topics::Word &w : words)
        if (w.listed)
            ++counts[lexicon_.usualPart(w.text)];
    auto best = std::max_element(counts.begin(), counts.end(),
                                 [](const auto &a, const auto &b) { return a.second < b.second; });
    return best == counts.end() ? "" : best->first;
}

bool AssistService::fitsTopic(const Topics::Word &word, const Language &language)
{
    // Checked where the translation comes from the project's core lexicon.
    const WordNet *wn = lexicon_.wordnet();
    if (word.listed || language.isEnglish() || !wn || !lexicon_.core(language.code))
        return true;
    auto line = lexicon_.translate(word.text, Languages::english(), language, "n");
    if (!line || line->partOfSpeech != "n")
        return true;
    // The topic must have reached the word in the sense the translation means
    // ("sake", the rice wine, is no خاطر; "head" of cattle no سر), or, when that
    // is unsure, by one of its two commonest senses.
    auto reached = [&](std::uint32_t offset) {
        return std::find(word.senses.begin(), word.senses.end(), offset) != word.senses.end();
    };
    if (auto meant = Senses::meant(*wn, word.text, 'n', line->related))
        return reached(meant->synset.offset);
    std::string lemma = WordNet::lemmaKey(word.text);
    return std::any_of(word.senses.begin(), word.senses.end(), [&](std::uint32_t offset) {
        int rank = wn->senseRank(lemma, 'n', offset);
        return rank >= 1 && rank <= 2;
    });
}

Json AssistService::content(const Caller &caller, const std::string &setId, const std::string &language)
{
    auto from = Languages::find(language);
    std::vector<Word> words = words_.list(caller, setId, PageRequest{1, 200}).words;
    if (words.empty())
        return refusal("error.ai.no_words");
    bool rtl = from ? from->rtl : false;
    if (model_)
        if (auto text = model_->content(words, from ? from->name : language))
            return success(Json{{"answer", *text}, {"rtl", rtl}}.dump());
    std::string answer;
    for (const Word &w : words) {
        if (!answer.empty())
            answer += "\n\n";
        answer += w.word + " — " + w.meaning;
        // Explained in the sense of the set's meaning, from the English side of the pair.
        std::optional<Sense> sense = senseOf(w);
        if (!sense)
            continue;
        answer += "\n(" + WordNet::partName(sense->synset.pos) + ") " + sense->synset.definition + ".";
        if (!sense->synset.examples.empty())
            answer += "\n\"" + sense->synset.examples.front() + "\"";
    }
    return success(Json{{"answer", answer}, {"rtl", rtl}}.dump());
}

} // namespace vocaby
