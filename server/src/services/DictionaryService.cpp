#include "services/DictionaryService.h"

#include "lexicon/Speech.h"
#include "util/Text.h"

#include <algorithm>

namespace vocaby {
namespace {

constexpr std::size_t maxWordLength = 100;

void addUnique(Json &list, const std::string &value, std::size_t max)
{
    if (list.size() >= max)
        return;
    for (const auto &v : list)
        if (v == value)
            return;
    list.push_back(value);
}

} // namespace

std::optional<Json> DictionaryService::entries(const std::string &word, const std::string &audioBase)
{
    std::string asked = Text::trim(word);
    if (asked.empty() || asked.size() > maxWordLength)
        return std::nullopt;
    const WordNet *wn = lexicon_.wordnet();
    if (!wn)
        return std::nullopt;

    Json meanings = Json::array();
    for (char pos : WordNet::parts) {
        std::vector<std::string> bases = wn->baseForms(asked, pos);
        if (bases.empty())
            continue;
        const std::string &lemma = bases.front();
        Json definitions = Json::array(), synonyms = Json::array(), antonyms = Json::array();
        for (const Synset &s : wn->senses(lemma, pos)) {
            Json definition = {{"definition", s.definition}, {"synonyms", Json::array()}, {"antonyms", Json::array()}};
            if (!s.examples.empty())
                definition["example"] = s.examples.front();
            definitions.push_back(std::move(definition));
            int own = 0;
            for (std::size_t i = 0; i < s.words.size(); ++i) {
                if (WordNet::lemmaKey(s.words[i]) == lemma)
                    own = static_cast<int>(i) + 1;
                else
                    addUnique(synonyms, s.words[i], 12);
            }
            for (const Synset::Pointer &p : s.pointers) {
                if (p.symbol != "!" || (p.source != 0 && p.source != own))
                    continue;
                if (auto target = wn->synset(p.pos, p.offset))
                    if (p.target >= 1 && p.target <= static_cast<int>(target->words.size()))
                        addUnique(antonyms, target->words[static_cast<std::size_t>(p.target) - 1], 12);
            }
        }
        meanings.push_back({{"partOfSpeech", WordNet::partName(pos)},
                            {"definitions", std::move(definitions)},
                            {"synonyms", std::move(synonyms)},
                            {"antonyms", std::move(antonyms)}});
    }
    if (meanings.empty())
        return std::nullopt;

    std::string shown = Text::fold(asked);
    std::string ipa = Speech::ipa(shown, "en");
    std::string phonetic = ipa.empty() ? std::string() : "/" + ipa + "/";
    Json phonetics = Json::array();
    phonetics.push_back({{"text", phonetic}, {"audio", audioBase + Text::urlEncode(shown) + ".wav"}});
    Json entry = {
        {"word", shown},
        {"phonetic", phonetic},
        {"phonetics", std::move(phonetics)},
        {"meanings", std::move(meanings)},
        {"license",
         {{"name", "WordNet 3.0 license"}, {"url", "https://wordnet.princeton.edu/license-and-commercial-use"}}},
        {"sourceUrls", Json::array()}};
    return Json::array({std::move(entry)});
}

std::string DictionaryService::audio(const std::string &word)
{
    std::string text = Text::trim(word);
    if (text.empty() || text.size() > maxWordLength)
        return {};
    return Speech::wav(text, "en");
}

} // namespace vocaby
