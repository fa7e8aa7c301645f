#include "lexicon/CoreLexicon.h"

#include "util/Files.h"
#include "util/Text.h"

#include <algorithm>

namespace vocaby {
namespace {

std::vector<std::string> tabFields(std::string_view line)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t tab = line.find('\t', start);
        std::string field =
            Text::trim(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        out.push_back(std::move(field));
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    return out;
}

// UTF-8 of the Arabic block (U+0600–U+06FF) begins with 0xD8–0xDB.
bool inArabicScript(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto b = static_cast<unsigned char>(c);
        return b >= 0xD8 && b <= 0xDB;
    });
}

// Letters of Indian scripts that Unicode also has with their nukta apart, in
// that form, as normalised text (and the lexicons) write them: য় is য + ়.
std::string withNuktaApart(std::string text)
{
    static const std::pair<char32_t, char32_t> letters[] = {
        {0x0958, 0x0915}, {0x0959, 0x0916}, {0x095A, 0x0917}, {0x095B, 0x091C},
        {0x095C, 0x0921}, {0x095D, 0x0922}, {0x095E, 0x092B}, {0x095F, 0x092F}, // Devanagari, nukta U+093C
        {0x09DC, 0x09A1}, {0x09DD, 0x09A2}, {0x09DF, 0x09AF},                   // Bengali, nukta U+09BC
        {0x0A33, 0x0A32}, {0x0A36, 0x0A38}, {0x0A59, 0x0A16}, {0x0A5A, 0x0A17}, // Gurmukhi, nukta U+0A3C
        {0x0A5B, 0x0A1C}, {0x0A5E, 0x0A2B},
    };
    auto utf8 = [](char32_t c) { // three bytes: U+0800 to U+FFFF
        return std::string{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                           static_cast<char>(0x80 | (c & 0x3F))};
    };
    if (text.find('\xE0') == std::string::npos)
        return text;
    for (const auto &[composed, letter] : letters) {
        std::string from = utf8(composed), to = utf8(letter) + utf8((letter & 0xFF80) | 0x3C);
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

std::string CoreLexicon::key(std::string_view text)
{
    std::string folded = Text::fold(Text::trim(text));
    bool arabic = inArabicScript(folded);
    std::string out;
    out.reserve(folded.size());
    for (std::size_t i = 0; i < folded.size(); ++i) {
        auto b = static_cast<unsigned char>(folded[i]);
        auto next = i + 1 < folded.size() ? static_cast<unsigned char>(folded[i + 1]) : 0;
        if (b == 0xD9 && (next == 0x8A || next == 0x89)) { // ي and ى: Persian ی
            out += "\xDB\x8C";
            ++i;
        } else if (b == 0xD9 && next == 0x83) { // ك: Persian ک
            out += "\xDA\xA9";
            ++i;
        } else if (b == 0xD9 && ((next >= 0x8B && next <= 0x9F) || next == 0xB0 || next == 0x80)) {
            ++i; // vowel marks, superscript alef, tatweel
        } else if (b == 0xE2 && next == 0x80 && i + 2 < folded.size()
                   && static_cast<unsigned char>(folded[i + 2]) == 0x8C) {
            i += 2; // ZWNJ
            if (!arabic)
                out += ' ';
        } else if (std::isspace(b)) {
            if (!arabic && !out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += folded[i];
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return withNuktaApart(std::move(out));
}

std::optional<CoreLexicon> CoreLexicon::open(const std::string &path)
{
    return Files::parsed<CoreLexicon>(path);
}

CoreLexicon CoreLexicon::parse(std::string_view text)
{
    CoreLexicon lexicon;
    int band = 0;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.rfind("# band ", 0) == 0) {
            band = std::atoi(std::string(line.substr(7)).c_str());
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields = tabFields(line);
        if (fields.size() < 3 || fields[0].empty() || fields[1].empty() || fields[2].empty())
            continue;
        CoreEntry entry{fields[0], fields[1], {}, band};
        for (std::size_t i = 2; i < fields.size(); ++i)
            if (!fields[i].empty())
                entry.translations.push_back(fields[i]);
        std::size_t at = lexicon.entries_.size();
        lexicon.byHeadword_[key(entry.headword)].push_back(at);
        for (const std::string &t : entry.translations) {
            std::vector<std::size_t> &lines = lexicon.byTranslation_[key(t)];
            if (lines.empty() || lines.back() != at)
                lines.push_back(at);
        }
        lexicon.entries_.push_back(std::move(entry));
    }
    return lexicon;
}

std::vector<const CoreEntry *> CoreLexicon::entries(const std::string &english) const
{
    std::vector<const CoreEntry *> out;
    if (auto it = byHeadword_.find(key(english)); it != byHeadword_.end())
        for (std::size_t i : it->second)
            out.push_back(&entries_[i]);
    return out;
}

std::vector<const CoreEntry *> CoreLexicon::sources(const std::string &word) const
{
    std::vector<const CoreEntry *> out;
    std::string wanted = key(word);
    auto it = byTranslation_.find(wanted);
    if (it == byTranslation_.end())
        return out;
    for (std::size_t i : it->second)
        out.push_back(&entries_[i]);
    auto givenFirst = [&](const CoreEntry *e) { return key(e->translations.front()) == wanted; };
    std::stable_sort(out.begin(), out.end(), [&](const CoreEntry *a, const CoreEntry *b) {
        if (givenFirst(a) != givenFirst(b))
            return givenFirst(a);
        return a->band < b->band;
    });
    return out;
}

std::vector<std::string> CoreLexicon::related(const CoreEntry &entry) const
{
    std::vector<std::string> out;
    std::string first = key(entry.translations.front());
    for (const CoreEntry *other : sources(entry.translations.front()))
        if (other->partOfSpeech == entry.partOfSpeech && other->headword != entry.headword
            && key(other->translations.front()) == first
            && std::find(out.begin(), out.end(), other->headword) == out.end())
            out.push_back(other->headword);
    return out;
}

int CoreLexicon::band(const std::string &english) const
{
    auto it = byHeadword_.find(key(english));
    return it == byHeadword_.end() ? 0 : entries_[it->second.front()].band;
}

} // namespace vocaby
