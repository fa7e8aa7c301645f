#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vocaby {

// One WordNet synset: a sense shared by its words.
struct Synset
{
    struct Pointer
    {
        std::string symbol; // "@" hypernym, "~" hyponym, "!" antonym, "%p" part meronym, ...
        std::uint32_t offset = 0;
        char pos = 'n';
        int source = 0; // word number in this synset, 0 for the whole synset
        int target = 0; // word number in the target synset
    };
    char pos = 'n'; // 'n', 'v', 'a' (satellites too) or 'r'
    std::uint32_t offset = 0;
    std::vector<std::string> words; // with spaces, as written: "ice cream"
    std::string definition;
    std::vector<std::string> examples;
    std::vector<Pointer> pointers;
};

// The WordNet 3.0 database in its distributed form (index.POS, data.POS,
// POS.exc). Loaded once; lookups afterwards only read memory.
class WordNet
{
public:
    static constexpr std::array<char, 4> parts = {'n', 'v', 'a', 'r'};
    static std::optional<WordNet> open(const std::string &dir);
    static std::string partName(char pos); // "noun", "verb", "adjective", "adverb"

    // The lemmas of `word` for a part of speech: the word itself when listed,
    // otherwise its base forms ("mice" → "mouse", "running" → "run").
    std::vector<std::string> baseForms(const std::string &word, char pos) const;
    // The senses of a lemma (index form: lower case, "_" for spaces), most frequent first.
    std::vector<Synset> senses(const std::string &lemma, char pos) const;
    std::optional<Synset> synset(char pos, std::uint32_t offset) const;
    // Lemmas that begin with `lemma` as their first word ("kitchen" → "kitchen_sink", ...), sorted.
    std::vector<std::string> compounds(const std::string &lemma, char pos) const;
    // Synsets whose definition names `word` as a whole word (at most `limit`).
    std::vector<Synset> mentions(const std::string &word, char pos, std::size_t limit) const;
    // The rank of a synset among a lemma's senses (1 = the commonest), 0 when not one of them.
    int senseRank(const std::string &lemma, char pos, std::uint32_t offset) const;
    // How often a lemma was met in the tagged corpus (0 when never or unknown).
    int familiarity(const std::string &lemma, char pos) const;
    // How often each of a lemma's senses was met in the tagged corpus, in the order
    // of `senses` (0 for a sense never met; empty when the lemma is unknown).
    std::vector<int> senseCounts(const std::string &lemma, char pos) const;
    // Whether the index lists the lemma for a part of speech.
    bool listed(const std::string &lemma, char pos) const;
    // Index form of a text: trimmed, lower case, spaces as "_".
    static std::string lemmaKey(const std::string &text);

private:
    struct IndexItem
    {
        std::vector<std::uint32_t> offsets;
        int tagged = 0;            // corpus occurrences (cntlist.rev), else the index's count of tagged senses
        bool counted = false;      // `tagged` comes from cntlist.rev
        std::vector<int> perSense; // corpus occurrences by sense number (cntlist.rev)
    };
    struct Part
    {
        std::unordered_map<std::string, IndexItem> index;
        std::unordered_map<std::string, std::vector<std::string>> exceptions;
        std::string data;
    };
    const Part &part(char pos) const;
    std::array<Part, 4> parts_;
};

} // namespace vocaby
