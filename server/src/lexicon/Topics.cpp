#include "lexicon/Topics.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

namespace vocaby {
namespace {

// Relations that lead from a topic to the things it is made of or holds.
bool leadsDown(const std::string &symbol) {
    return symbol == "~" || symbol == "~i" || symbol == "%p" || symbol == "%m" || symbol == "%s" || symbol == "-c";
}

struct Candidate {
    int rank = 99;       // the best rank of the reaching sense among the word's senses
    int familiarity = 0;
    int depth = 0;
    bool related = false; // reached through a relation, not only through a definition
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
            if (rank > 0) c.rank = std::min(c.rank, rank);
            c.familiarity = std::max(c.familiarity, wordnet.familiarity(key, 'n'));
            c.depth = c.depth == 0 ? depth : std::min(c.depth, depth);
            c.related = c.related || related;
        }
    };

    // The two commonest senses of the topic, walked down three steps.
    std::vector<Synset> roots = wordnet.senses(lemma, 'n');
    if (roots.size() > 2) roots.resize(2);
    std::deque<std::pair<Synset, int>> queue;
    std::set<std::uint32_t> seen;
    for (Synset &root : roots) {
        seen.insert(root.offset);
        queue.emplace_back(std::move(root), 0);
    }
    while (!queue.empty() && seen.size() < 1500) {
        auto [s, depth] = std::move(queue.front());
        queue.pop_front();
        if (depth > 0) consider(s, depth, true);
        if (depth >= 3) continue;
        for (const Synset::Pointer &p : s.pointers) {
            if (p.pos != 'n' || !leadsDown(p.symbol) || !seen.insert(p.offset).second) continue;
            if (auto next = wordnet.synset('n', p.offset)) queue.emplace_back(std::move(*next), depth + 1);
        }
    }
    // Things whose definition names the topic ("sink: ... in a kitchen").
    for (const Synset &s : wordnet.mentions(lemma, 'n', 400)) consider(s, 4, false);

    std::vector<std::pair<std::string, Candidate>> ranked(found.begin(), found.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
        bool aSingle = a.first.find(' ') == std::string::npos, bSingle = b.first.find(' ') == std::string::npos;
        if (aSingle != bSingle) return aSingle;
        // A word whose usual sense is the one met here ("apple") before one that
        // only has such a sense too ("date").
        bool aUsual = a.second.rank <= 2, bUsual = b.second.rank <= 2;
        if (aUsual != bUsual) return aUsual;
        if (a.second.familiarity != b.second.familiarity) return a.second.familiarity > b.second.familiarity;
        if (a.second.related != b.second.related) return a.second.related;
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
