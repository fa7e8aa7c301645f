#include "lexicon/Topics.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

namespace vocaby {
namespace {

// Kinds of a thing are followed far down ("animal" → ... → "dog"); its parts
// and members one step.
bool kindOf(const std::string &symbol) { return symbol == "~" || symbol == "~i"; }
bool partOf(const std::string &symbol) { return symbol == "%p" || symbol == "%m" || symbol == "%s"; }

struct Candidate {
    int relatedRank = 99; // best rank among the word's senses of a sense reached through a relation
    int mentionRank = 99; // the same for senses whose definition names the topic
    int familiarity = 0;
    int depth = 99;

    // 0: a kind or part in the word's usual sense ("dog" for animals); 1: its usual
    // sense names the topic ("oven" for kitchen); 2: anything else ("date" for fruit).
    int group() const { return relatedRank <= 2 ? 0 : mentionRank <= 1 ? 1 : 2; }
};

} // namespace

std::vector<std::string> Topics::expand(const WordNet &wordnet, const std::string &topic, std::size_t limit) {
    std::vector<std::string> lemmas = wordnet.baseForms(topic, 'n');
    if (lemmas.empty()) return {};
    const std::string &lemma = lemmas.front();

    std::map<std::string, Candidate> found;
    auto consider = [&](const Synset &s, int depth, bool related) {
        for (const std::string &word : s.words) {
            std::string key = WordNet::lemmaKey(word);
            if (key == lemma || word.find_first_of("0123456789.") != std::string::npos) continue;
            if (std::isupper(static_cast<unsigned char>(word[0]))) continue; // names of people and places
            Candidate &c = found[word];
            int rank = wordnet.senseRank(key, 'n', s.offset);
            int &best = related ? c.relatedRank : c.mentionRank;
            if (rank > 0) best = std::min(best, rank);
            c.familiarity = wordnet.familiarity(key, 'n');
            c.depth = std::min(c.depth, depth);
        }
    };

    // The two commonest senses of the topic: their kinds at any depth, their parts one step.
    std::vector<Synset> roots = wordnet.senses(lemma, 'n');
    if (roots.size() > 2) roots.resize(2);
    std::deque<std::pair<Synset, int>> queue;
    std::set<std::uint32_t> seen;
    for (Synset &root : roots) {
        seen.insert(root.offset);
        queue.emplace_back(std::move(root), 0);
    }
    while (!queue.empty() && seen.size() < 20000) {
        auto [s, depth] = std::move(queue.front());
        queue.pop_front();
        if (depth > 0) consider(s, depth, true);
        if (depth >= 12) continue;
        for (const Synset::Pointer &p : s.pointers) {
            if (p.pos != 'n' || !(kindOf(p.symbol) || (depth == 0 && partOf(p.symbol)))) continue;
            if (!seen.insert(p.offset).second) continue;
            if (auto next = wordnet.synset('n', p.offset)) queue.emplace_back(std::move(*next), depth + 1);
        }
    }
    // Things whose definition names the topic ("sink: ... in a kitchen").
    for (const Synset &s : wordnet.mentions(lemma, 'n', 400)) consider(s, 4, false);

    std::vector<std::pair<std::string, Candidate>> ranked(found.begin(), found.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
        bool aSingle = a.first.find(' ') == std::string::npos, bSingle = b.first.find(' ') == std::string::npos;
        if (aSingle != bSingle) return aSingle;
        if (a.second.group() != b.second.group()) return a.second.group() < b.second.group();
        if (a.second.familiarity != b.second.familiarity) return a.second.familiarity > b.second.familiarity;
        return a.second.depth < b.second.depth;
    });
    std::vector<std::string> out;
    for (const auto &[word, candidate] : ranked) {
        if (out.size() >= limit) break;
        out.push_back(word);
    }
    return out;
}

} // namespace vocaby
