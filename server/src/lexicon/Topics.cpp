#include "lexicon/Topics.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <map>
#include <set>

namespace vocaby {
namespace {

// Kinds of a thing are followed far down ("animal" → ... → "dog"); its parts
// and members one step.
bool kindOf(const std::string &symbol)
{
    return symbol == "~" || symbol == "~i";
}
bool partOf(const std::string &symbol)
{
    return symbol == "%p" || symbol == "%m" || symbol == "%s";
}

struct Candidate
{
    int relatedRank = 99; // best rank among the word's senses of a sense reached through a relation
    int mentionRank = 99; // the same for senses whose definition names the topic
    int familiarity = 0;
    int depth = 99;
    int band = INT_MAX;                // frequency band of the word, when a list has it
    std::vector<std::uint32_t> senses; // the synsets it was found in

    // 0: a kind or part in the word's usual sense ("dog" for animals); 1: its usual
    // sense names the topic ("oven" for kitchen); 2: anything else ("date" for fruit).
    int group() const { return relatedRank <= 2 ? 0 : mentionRank <= 1 ? 1 : 2; }
};

} // namespace

std::vector<std::string> Topics::expand(const WordNet &wordnet, const std::string &topic, std::size_t limit,
                                        const Bands &bands)
{
    std::vector<std::string> out;
    for (Word &word : expandSenses(wordnet, topic, limit, bands))
        out.push_back(std::move(word.text));
    return out;
}

std::vector<Topics::Word> Topics::expandSenses(const WordNet &wordnet, const std::string &topic, std::size_t limit,
                                               const Bands &bands)
{
    std::vector<std::string> lemmas = wordnet.baseForms(topic, 'n');
    if (lemmas.empty())
        return {};
    const std::string &lemma = lemmas.front();

    std::map<std::string, Candidate> found;
    auto consider = [&](const Synset &s, int depth, bool related) {
        for (const std::string &word : s.words) {
            std::string key = WordNet::lemmaKey(word);
            if (key == lemma || word.find_first_of("0123456789.") != std::string::npos)
                continue;
            if (std::isupper(static_cast<unsigned char>(word[0])))
                continue; // names of people and places
            Candidate &c = found[word];
            int rank = wordnet.senseRank(key, 'n', s.offset);
            int &best = related ? c.relatedRank : c.mentionRank;
            if (rank > 0)
                best = std::min(best, rank);
            c.familiarity = wordnet.familiarity(key, 'n');
            c.depth = std::min(c.depth, depth);
            if (std::find(c.senses.begin(), c.senses.end(), s.offset) == c.senses.end())
                c.senses.push_back(s.offset);
        }
    };

    // Kinds at any depth (to `maxDepth`) of the given synsets, and their parts one
    // step; the roots' own words too with `withRoots`.
    std::set<std::uint32_t> seen;
    auto walk = [&](std::vector<Synset> roots, int maxDepth, bool withRoots) {
        std::deque<std::pair<Synset, int>> queue;
        for (Synset &root : roots)
            if (seen.insert(root.offset).second)
                queue.emplace_back(std::move(root), 0);
        while (!queue.empty() && seen.size() < 20000) {
            auto [s, depth] = std::move(queue.front());
            queue.pop_front();
            if (depth > 0 || withRoots)
                consider(s, depth, true);
            if (depth >= maxDepth)
                continue;
            for (const Synset::Pointer &p : s.pointers) {
                if (p.pos != 'n' || !(kindOf(p.symbol) || (depth == 0 && partOf(p.symbol))))
                    continue;
                if (!seen.insert(p.offset).second)
                    continue;
                if (auto next = wordnet.synset('n', p.offset))
                    queue.emplace_back(std::move(*next), depth + 1);
            }
        }
    };
    // The two commonest senses of the topic.
    std::vector<Synset> roots = wordnet.senses(lemma, 'n');
    if (roots.size() > 2)
        roots.resize(2);
    walk(std::move(roots), 12, false);
    // A place or activity has few kinds of its own ("kitchen"); the kinds of its
    // compounds and the compounds themselves are its things ("kitchen appliance"
    // → oven, toaster, ...; "kitchen stove" → stove).
    std::size_t related = 0;
    for (const auto &entry : found)
        related += entry.second.relatedRank <= 2 ? 1 : 0;
    if (related < limit / 4) {
        std::vector<Synset> compounds;
        for (const std::string &compound : wordnet.compounds(lemma, 'n')) {
            std::vector<Synset> senses = wordnet.senses(compound, 'n');
            if (!senses.empty())
                compounds.push_back(std::move(senses.front()));
        }
        walk(std::move(compounds), 2, true);
    }
    // Things whose definition names the topic ("sink: ... in a kitchen").
    for (const Synset &s : wordnet.mentions(lemma, 'n', 400))
        consider(s, 4, false);

    std::vector<std::pair<std::string, Candidate>> ranked(found.begin(), found.end());
    if (bands)
        for (auto &[word, candidate] : ranked)
            if (int band = bands(word); band > 0)
                candidate.band = band;
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
        bool aSingle = a.first.find(' ') == std::string::npos, bSingle = b.first.find(' ') == std::string::npos;
        if (aSingle != bSingle)
            return aSingle;
        if (a.second.group() != b.second.group())
            return a.second.group() < b.second.group();
        if (a.second.band != b.second.band)
            return a.second.band < b.second.band;
        if (a.second.familiarity != b.second.familiarity)
            return a.second.familiarity > b.second.familiarity;
        return a.second.depth < b.second.depth;
    });
    std::vector<Word> out;
    for (auto &[word, candidate] : ranked) {
        if (out.size() >= limit)
            break;
        out.push_back(Word{word, std::move(candidate.senses)});
    }
    return out;
}

} // namespace vocaby
