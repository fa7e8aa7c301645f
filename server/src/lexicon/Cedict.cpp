#include "lexicon/Cedict.h"

#include "util/Files.h"
#include "util/Text.h"

#include <algorithm>
#include <tuple>

namespace vocaby {
namespace {

std::vector<std::string_view> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> out;
    while (true) {
        std::size_t at = text.find(separator);
        out.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            break;
        text.remove_prefix(at + separator.size());
    }
    return out;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The English form glosses are compared in: lower case, without "to " (whose
// loss marks a verb) or a leading article.
std::string englishKey(std::string_view gloss, bool *verb = nullptr)
{
    std::string key = Text::fold(Text::trim(gloss));
    bool isVerb = startsWith(key, "to ");
    if (isVerb)
        key.erase(0, 3);
    for (std::string_view article : {"a ", "an ", "the "})
        if (startsWith(key, article))
            key.erase(0, article.size());
    if (verb)
        *verb = isVerb;
    return key;
}

// A gloss as a meaning: "to eat" reads "eat".
std::string plain(std::string_view gloss)
{
    std::string text = Text::trim(gloss);
    return startsWith(text, "to ") ? text.substr(3) : text;
}

} // namespace

std::optional<Cedict> Cedict::open(const std::string &path)
{
    return Files::parsed<Cedict>(path);
}

Cedict Cedict::parse(std::string_view text)
{
    Cedict dictionary;
    Files::eachLine(text, [&](std::string_view line) {
        std::vector<std::string_view> fields = split(line, "\t");
        if (fields.size() < 3 || fields[0].empty())
            return;
        CedictEntry entry{std::string(fields[0]), std::string(fields[1]), {}};
        for (std::size_t i = 2; i < fields.size(); ++i) {
            std::vector<std::string> sense;
            for (std::string_view alternative : split(fields[i], ";"))
                if (std::string a = Text::trim(alternative); !a.empty())
                    sense.push_back(std::move(a));
            if (!sense.empty())
                entry.senses.push_back(std::move(sense));
        }
        if (entry.senses.empty())
            return;
        std::size_t at = dictionary.entries_.size();
        for (std::size_t s = 0; s < entry.senses.size(); ++s)
            for (std::size_t a = 0; a < entry.senses[s].size(); ++a) {
                bool verb = false;
                std::string key = englishKey(entry.senses[s][a], &verb);
                if (!key.empty())
                    dictionary.byEnglish_[key].push_back({at, s, a, verb});
            }
        dictionary.byChinese_[entry.simplified].push_back(at);
        dictionary.entries_.push_back(std::move(entry));
    });
    // A word's readings with the most senses first: its main one.
    for (auto &[word, readings] : dictionary.byChinese_)
        std::stable_sort(readings.begin(), readings.end(), [&](std::size_t a, std::size_t b) {
            return dictionary.entries_[a].senses.size() > dictionary.entries_[b].senses.size();
        });
    return dictionary;
}

std::vector<const CedictEntry *> Cedict::lookup(std::string_view chinese) const
{
    std::vector<const CedictEntry *> out;
    if (auto it = byChinese_.find(Text::trim(chinese)); it != byChinese_.end())
        for (std::size_t i : it->second)
            out.push_back(&entries_[i]);
    return out;
}

std::optional<Translation> Cedict::fromEnglish(std::string_view english, const std::string &partOfSpeech,
                                               const WordFrequency *usage) const
{
    auto it = byEnglish_.find(englishKey(english));
    if (it == byEnglish_.end())
        return std::nullopt;
    bool wantVerb = partOfSpeech == "v";
    bool anyInPart =
        std::any_of(it->second.begin(), it->second.end(), [&](const Gloss &g) { return g.verb == wantVerb; });
    std::vector<Gloss> glosses;
    for (const Gloss &g : it->second)
        if (!anyInPart || g.verb == wantVerb)
            glosses.push_back(g);
    // The word's commonest sense first (the entry's first) in the character's
    // main reading (于 is "in", its reading "to go" is rare), then the everyday
    // Chinese word, then the gloss's own first alternative.
    auto minorReading = [&](const Gloss &g) { return byChinese_.at(entries_[g.entry].simplified).front() != g.entry; };
    auto rank = [&](const Gloss &g) {
        const std::string &word = entries_[g.entry].simplified;
        return std::make_tuple(std::min<std::size_t>(g.sense, 2), minorReading(g), usage ? usage->tier(word) : 0,
                               g.sense, g.alternative, Text::length(word) > 4);
    };
    std::stable_sort(glosses.begin(), glosses.end(), [&](const Gloss &a, const Gloss &b) { return rank(a) < rank(b); });
    const Gloss &best = glosses.front();
    const std::vector<std::string> &sense = entries_[best.entry].senses[best.sense];
    Translation result;
    result.meanings.push_back(entries_[best.entry].simplified);
    // One alternative: a common word whose first sense gives the English word among its first two.
    for (const Gloss &g : glosses) {
        const std::string &word = entries_[g.entry].simplified;
        if (g.sense == 0 && g.alternative <= 1 && word != result.meanings.front() && !minorReading(g)
            && (!usage || usage->tier(word) <= 1)) {
            result.meanings.push_back(word);
            break;
        }
    }
    result.partOfSpeech = best.verb ? "v" : partOfSpeech;
    result.english = englishKey(english);
    for (const std::string &alternative : sense)
        if (std::string other = plain(alternative); Text::fold(other) != result.english)
            result.related.push_back(other);
    return result;
}

std::optional<Translation> Cedict::intoEnglish(std::string_view chinese) const
{
    std::vector<const CedictEntry *> readings = lookup(chinese);
    if (readings.empty())
        return std::nullopt;
    const std::vector<std::string> &sense = readings.front()->senses.front();
    Translation result;
    for (std::size_t i = 0; i < sense.size() && i < 2; ++i)
        result.meanings.push_back(plain(sense[i]));
    if (startsWith(Text::trim(sense.front()), "to "))
        result.partOfSpeech = "v";
    for (std::size_t i = 2; i < sense.size(); ++i)
        result.related.push_back(plain(sense[i]));
    return result;
}

} // namespace vocaby
