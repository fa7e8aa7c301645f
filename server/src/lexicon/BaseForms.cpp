/*
 * Guesses dictionary forms of inflected French, Spanish, Italian and Portuguese words by swapping
 * their endings, and tells whether a word already ends like an infinitive. Rules are tried in
 * table order, so one word can yield several candidates. Matching is on bytes, so an accented
 * ending such as "é" is compared as its UTF-8 bytes.
 */
#include "lexicon/BaseForms.h"

#include <algorithm>
#include <map>
#include <utility>

namespace vocaby {
namespace {

// An ending and what replaces it.
using Rules = std::vector<std::pair<std::string, std::string>>;

const std::map<std::string, Rules> &rules()
{
    // Every matching rule adds a candidate. An ending may appear twice with different
    // replacements, as Spanish "ido" does, giving both an "er" and an "ir" form.
    static const std::map<std::string, Rules> all = {
        {"fr", {{"aux", "al"}, {"eaux", "eau"}, {"s", ""},     {"x", ""}, // plurals
                {"ées", "er"}, {"és", "er"},    {"ée", "er"},  {"é", "er"},      {"eons", "er"},  {"ons", "er"},
                {"ez", "er"},  {"ent", "er"},   {"ais", "er"}, {"ait", "er"},    {"ant", "er"},   {"e", "er"},
                {"es", "er"},  {"is", "ir"},    {"it", "ir"},  {"issons", "ir"}, {"issez", "ir"}, {"issent", "ir"},
                {"i", "ir"},   {"e", ""}}},                // a feminine adjective: "grande"
        {"es", {{"ces", "z"},   {"es", ""},     {"s", ""}, // plurals
                {"ando", "ar"}, {"ado", "ar"},  {"amos", "ar"},  {"áis", "ar"},   {"an", "ar"},  {"as", "ar"},
                {"a", "ar"},    {"o", "ar"},    {"iendo", "er"}, {"iendo", "ir"}, {"ido", "er"}, {"ido", "ir"},
                {"emos", "er"}, {"imos", "ir"}, {"en", "er"},    {"es", "er"},    {"e", "er"},   {"o", "er"},
                {"a", "o"},     {"as", "o"}}}, // a feminine adjective: "blanca"
        {"it", {{"i", "o"},      {"i", "e"},     {"e", "a"},     {"he", "a"},     {"hi", "o"}, // plurals
                {"ando", "are"}, {"ato", "are"}, {"ata", "are"}, {"iamo", "are"}, {"ate", "are"},
                {"ano", "are"},  {"o", "are"},   {"a", "are"},   {"endo", "ere"}, {"endo", "ire"},
                {"uto", "ere"},  {"ito", "ire"}, {"ete", "ere"}, {"ite", "ire"},  {"ono", "ere"},
                {"ono", "ire"},  {"o", "ere"},   {"e", "ere"},   {"a", "o"}}},
        {"pt", {{"ões", "ão"},  {"ães", "ão"},  {"ns", "m"},    {"is", "l"},   {"es", ""},     {"s", ""}, // plurals
                {"ando", "ar"}, {"ado", "ar"},  {"amos", "ar"}, {"am", "ar"},  {"as", "ar"},   {"a", "ar"},
                {"o", "ar"},    {"endo", "er"}, {"ido", "er"},  {"ido", "ir"}, {"indo", "ir"}, {"emos", "er"},
                {"imos", "ir"}, {"em", "er"},   {"e", "er"},    {"o", "er"},   {"a", "o"}}},
    };
    return all;
}

bool endsWith(const std::string &text, const std::string &end)
{
    // The word must be at least two bytes longer than the ending, so a stem of one byte is never
    // cut: "ar" matches "hablar" but not "mar".
    return text.size() > end.size() + 1 && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

std::vector<std::string> BaseForms::of(const std::string &word, const std::string &languageCode)
{
    std::vector<std::string> out;
    auto it = rules().find(languageCode);
    // An unknown language code gives no candidates.
    if (it == rules().end())
        return out;
    for (const auto &[ending, replacement] : it->second) {
        if (!endsWith(word, ending))
            continue;
        // Spanish "hablo" matches "o" to "ar" for "hablar" and "o" to "er" for "habler"; both are
        // kept.
        std::string base = word.substr(0, word.size() - ending.size()) + replacement;
        // A base equal to the word, or one already found, is skipped, so the list keeps first-seen
        // order without duplicates.
        if (base != word && std::find(out.begin(), out.end(), base) == out.end())
            out.push_back(std::move(base));
    }
    return out;
}

bool BaseForms::looksInfinitive(const std::string &word, const std::string &languageCode)
{
    // German and Dutch appear only here, so their words can look infinitive but never get base
    // forms from of.
    static const std::map<std::string, std::vector<std::string>> endings = {
        {"es", {"ar", "er", "ir"}},    {"pt", {"ar", "er", "ir"}},   {"fr", {"er", "ir", "re"}},
        {"it", {"are", "ere", "ire"}}, {"de", {"en", "ern", "eln"}}, {"nl", {"en"}}};
    auto it = endings.find(languageCode);
    return it != endings.end() && std::any_of(it->second.begin(), it->second.end(), [&](const std::string &end) {
               return endsWith(word, end);
           });
}

} // namespace vocaby
