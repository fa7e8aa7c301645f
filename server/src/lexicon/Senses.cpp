#include "lexicon/Senses.h"

#include "util/Text.h"

#include <algorithm>
#include <set>

namespace vocaby {
namespace {

// The words a sense is told by: its own words, those of its definition and
// those of its broader terms, in lower case (plurals also without their "s").
std::set<std::string> wordsAbout(const WordNet &wordnet, const Synset &synset)
{
    std::set<std::string> out;
    auto addText = [&](const std::string &text) {
        std::string lower = Text::asciiLower(text), word;
        out.insert(lower);
        for (char c : lower + " ") {
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') {
                word += c;
                continue;
            }
            if (!word.empty()) {
                out.insert(word);
                if (word.size() > 3 && word.back() == 's')
                    out.insert(word.substr(0, word.size() - 1));
            }
            word.clear();
        }
    };
    for (const std::string &w : synset.words)
        addText(w);
    addText(synset.definition);
    for (const Synset::Pointer &p : synset.pointers)
        if (p.symbol == "@" || p.symbol == "@i")
            if (auto broader = wordnet.synset(p.pos, p.offset))
                for (const std::string &w : broader->words)
                    addText(w);
    return out;
}

} // namespace

std::optional<Sense> Senses::commonest(const WordNet &wordnet, const std::string &word)
{
    std::optional<Sense> best;
    int bestCount = -1;
    for (char pos : WordNet::parts)
        for (const std::string &lemma : wordnet.baseForms(word, pos)) {
            int count = wordnet.familiarity(lemma, pos);
            if (count <= bestCount)
                continue;
            std::vector<Synset> senses = wordnet.senses(lemma, pos);
            if (senses.empty())
                continue;
            bestCount = count;
            best = Sense{lemma, std::move(senses.front())};
        }
    return best;
}

std::optional<Sense> Senses::first(const WordNet &wordnet, const std::string &word, char pos)
{
    for (const std::string &lemma : wordnet.baseForms(word, pos)) {
        std::vector<Synset> senses = wordnet.senses(lemma, pos);
        if (!senses.empty())
            return Sense{lemma, std::move(senses.front())};
    }
    return std::nullopt;
}

std::optional<Sense> Senses::meant(const WordNet &wordnet, const std::string &word, char pos,
                                   const std::vector<std::string> &related)
{
    std::vector<std::string> lemmas = wordnet.baseForms(word, pos);
    if (lemmas.empty())
        return std::nullopt;
    const std::string &lemma = lemmas.front();
    std::vector<Synset> senses = wordnet.senses(lemma, pos);
    if (senses.empty())
        return std::nullopt;
    std::size_t best = 0;
    int bestScore = 0;
    for (std::size_t i = 0; i < senses.size() && !related.empty(); ++i) {
        std::set<std::string> about = wordsAbout(wordnet, senses[i]);
        int score = 0;
        for (const std::string &r : related)
            score += about.count(Text::asciiLower(r)) ? 1 : 0;
        if (score > bestScore)
            bestScore = score, best = i;
    }
    std::vector<int> counts = wordnet.senseCounts(lemma, pos);
    // The related words win unless the corpus met the first sense far more often
    // ("see" as دیدن is to perceive, although "view" names "consider" too).
    if (bestScore > 0 && counts[0] <= 5 * std::max(counts[best], 1))
        return Sense{lemma, std::move(senses[best])};
    bool clear = senses.size() == 1 || (counts.size() > 1 && counts[0] > 0 && counts[0] >= 2 * counts[1]);
    if (!clear)
        return std::nullopt;
    return Sense{lemma, std::move(senses.front())};
}

std::vector<std::string> Senses::synonyms(const Sense &sense, std::size_t max)
{
    std::vector<std::string> out;
    for (const std::string &w : sense.synset.words) {
        if (out.size() >= max)
            break;
        if (WordNet::lemmaKey(w) == sense.lemma)
            continue;
        // Names ("Canis familiaris"), formulas ("H2O") and slang spellings ("log Z's") are left out.
        bool plain = std::all_of(w.begin(), w.end(), [](char c) {
            return std::islower(static_cast<unsigned char>(c)) || c == ' ' || c == '-';
        });
        if (!plain)
            continue;
        std::string folded = Text::fold(w);
        if (std::none_of(out.begin(), out.end(), [&](const std::string &o) { return Text::fold(o) == folded; }))
            out.push_back(w);
    }
    return out;
}

char Senses::wordNetPart(const std::string &tag)
{
    if (tag == "n")
        return 'n';
    if (tag == "v" || tag == "vt" || tag == "vi")
        return 'v';
    if (tag == "adj")
        return 'a';
    if (tag == "adv")
        return 'r';
    return 0;
}

} // namespace vocaby
