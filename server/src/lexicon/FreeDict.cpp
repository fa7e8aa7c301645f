#include "lexicon/FreeDict.h"

#include "util/Text.h"

#include <algorithm>
#include <fstream>

namespace vocaby {
namespace {

// dictd writes offsets and lengths in its own base 64.
bool decode64(std::string_view text, std::uint64_t &out)
{
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    out = 0;
    if (text.empty() || text.size() > 10)
        return false;
    for (char c : text) {
        auto d = digits.find(c);
        if (d == std::string::npos)
            return false;
        out = out * 64 + d;
    }
    return true;
}

// Drops every bracketed part: <fem>, [zool.], (informal), {see}.
std::string withoutBrackets(const std::string &text)
{
    std::string out;
    int depth = 0;
    for (char c : text) {
        if (c == '<' || c == '[' || c == '(' || c == '{')
            ++depth;
        else if ((c == '>' || c == ']' || c == ')' || c == '}') && depth > 0)
            --depth;
        else if (depth == 0)
            out += c;
    }
    return out;
}

bool isLabelLine(const std::string &line)
{
    // "see: {...}", "Synonym: {...}", "Note: ..." and the like.
    auto colon = line.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 12)
        return false;
    return std::all_of(line.begin(), line.begin() + static_cast<long>(colon),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == ' '; });
}

// Labels of everyday senses; any other label ([techn.], [auto], [ugs.]) marks a
// translation a learner rarely wants first.
bool hasSpecialLabel(const std::string &line)
{
    static const std::vector<std::string> everyday = {"bot.", "zool.", "cook.", "biol.",  "anat.", "ornith.",
                                                      "Br.",  "Am.",   "agr.",  "geogr.", "relig."};
    for (std::size_t open = line.find('['); open != std::string::npos; open = line.find('[', open + 1)) {
        std::size_t close = line.find(']', open);
        if (close == std::string::npos)
            break;
        std::string label = Text::trim(line.substr(open + 1, close - open - 1));
        if (std::find(everyday.begin(), everyday.end(), label) == everyday.end())
            return true;
    }
    return false;
}

// Where the labels that open a line end: "[Br.] [slang] Birne" → 15.
std::size_t leadingLabelsEnd(const std::string &line)
{
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ') {
            ++at;
        } else if (line[at] == '[') {
            std::size_t close = line.find(']', at);
            if (close == std::string::npos)
                break;
            at = close + 1;
        } else {
            break;
        }
    }
    return at;
}

// The part of speech a grammar tag names: a gender or number is a noun's.
std::string partOfSpeechOf(const std::string &given)
{
    static const std::vector<std::string> nouns = {"n", "fem", "masc", "neut", "pl"};
    std::string tag = Text::asciiLower(given); // "<N>", "<V>" in some dictionaries
    if (std::find(nouns.begin(), nouns.end(), tag) != nouns.end())
        return "n";
    if (tag == "v" || tag == "vt" || tag == "vi")
        return "v";
    if (tag == "adj" || tag == "adv")
        return tag;
    return "";
}

// The first tag of a grammar: "fem, n, sg" → "fem".
std::string firstTag(const std::string &grammar)
{
    return Text::trim(grammar.substr(0, grammar.find(',')));
}

// The grammar a translation carries: "Maus <fem>" a noun, "traumhaft <adj>" an adjective.
std::string grammarOf(const std::string &part)
{
    auto open = part.find('<');
    auto close = part.find('>', open);
    if (open == std::string::npos || close == std::string::npos)
        return "";
    return partOfSpeechOf(firstTag(part.substr(open + 1, close - open - 1)));
}

std::string stripSenseNumbers(std::string text)
{
    // "1. mégère" → "mégère"; a trailing " 2." that starts the next sense goes too.
    std::size_t i = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    if (i > 0 && i < text.size() && text[i] == '.')
        text = text.substr(i + 1);
    std::string t = Text::trim(text);
    std::size_t end = t.size();
    if (end >= 2 && t[end - 1] == '.') {
        std::size_t j = end - 1;
        while (j > 0 && std::isdigit(static_cast<unsigned char>(t[j - 1])))
            --j;
        if (j < end - 1 && (j == 0 || t[j - 1] == ' '))
            t = Text::trim(t.substr(0, j));
    }
    return t;
}

} // namespace

std::optional<FreeDict> FreeDict::open(const std::string &basePath)
{
    std::ifstream in(basePath + ".index", std::ios::binary);
    if (!in)
        return std::nullopt;
    auto data = Dictzip::open(basePath + ".dict.dz");
    if (!data)
        data = Dictzip::open(basePath + ".dict");
    if (!data)
        return std::nullopt;
    std::vector<IndexEntry> index;
    std::string line;
    while (std::getline(in, line)) {
        auto t1 = line.find('\t');
        if (t1 == std::string::npos || t1 == 0)
            continue;
        auto t2 = line.find('\t', t1 + 1);
        if (t2 == std::string::npos)
            continue;
        auto t3 = line.find('\t', t2 + 1);
        std::string_view head(line.data(), t1);
        if (head.rfind("00-database", 0) == 0 || head.rfind("00database", 0) == 0)
            continue;
        IndexEntry e;
        if (!decode64(std::string_view(line).substr(t1 + 1, t2 - t1 - 1), e.offset))
            continue;
        std::size_t lengthEnd = t3 == std::string::npos ? line.size() : t3;
        std::string lengthText = Text::trim(std::string_view(line).substr(t2 + 1, lengthEnd - t2 - 1));
        if (!decode64(lengthText, e.length))
            continue;
        e.key = Text::fold(head);
        index.push_back(std::move(e));
    }
    std::stable_sort(index.begin(), index.end()); // a headword's articles stay in the file's order
    return FreeDict(std::move(*data), std::move(index));
}

std::pair<FreeDict::Index::const_iterator, FreeDict::Index::const_iterator>
FreeDict::articlesOf(const std::string &word) const
{
    IndexEntry probe{Text::fold(Text::trim(word)), 0, 0};
    if (probe.key.empty())
        return {index_.end(), index_.end()};
    return std::equal_range(index_.begin(), index_.end(), probe);
}

std::vector<FreeDictEntry> FreeDict::lookup(const std::string &word, std::size_t max) const
{
    std::vector<FreeDictEntry> out;
    auto [first, last] = articlesOf(word);
    for (auto it = first; it != last && out.size() < max; ++it) {
        FreeDictEntry entry = parseArticle(data_.read(it->offset, it->length));
        // "Vogel…" (avian) is an article on compounds, not on "Vogel".
        if (entry.translations.empty() || entry.headword.ends_with("…"))
            continue;
        out.push_back(std::move(entry));
    }
    return out;
}

std::size_t FreeDict::articles(const std::string &word) const
{
    auto [first, last] = articlesOf(word);
    return static_cast<std::size_t>(std::distance(first, last));
}

std::vector<std::pair<const FreeDictEntry *, std::size_t>> FreeDict::givers(const std::string &translation) const
{
    std::vector<std::pair<const FreeDictEntry *, std::size_t>> out;
    if (index_.size() > reversibleHeadwords)
        return out;
    Reversed &r = *reversed_;
    std::call_once(r.built, [&] {
        r.articles.reserve(index_.size());
        for (const IndexEntry &e : index_) {
            FreeDictEntry entry = parseArticle(data_.read(e.offset, e.length));
            if (entry.translations.empty() || entry.headword.ends_with("…"))
                continue;
            for (std::size_t i = 0; i < entry.translations.size(); ++i)
                r.byTranslation[Text::fold(entry.translations[i])].emplace_back(r.articles.size(), i);
            r.articles.push_back(std::move(entry));
        }
    });
    auto it = r.byTranslation.find(Text::fold(Text::trim(translation)));
    if (it == r.byTranslation.end())
        return out;
    for (const auto &[article, place] : it->second)
        out.emplace_back(&r.articles[article], place);
    std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    return out;
}

FreeDictEntry FreeDict::parseArticle(const std::string &text)
{
    FreeDictEntry entry;
    std::size_t pos = 0;
    bool first = true;
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string raw = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
        std::string line = Text::trim(raw);
        if (first) {
            // "cat /kæt/ <n, masc>": the headword, a pronunciation and grammar.
            first = false;
            auto slash = std::min(line.find(" /"), line.find(" <"));
            entry.headword = Text::trim(line.substr(0, slash));
            auto lt = line.rfind('<');
            auto gt = line.rfind('>');
            if (lt != std::string::npos && gt != std::string::npos && gt > lt) {
                std::string tag = firstTag(line.substr(lt + 1, gt - lt - 1));
                std::string part = partOfSpeechOf(tag);
                entry.partOfSpeech = part.empty() ? tag : part; // "Maus <fem, n, sg>": a noun
            }
            continue;
        }
        if (line.empty() || isLabelLine(line))
            continue;
        if (line[0] == '"') {
            // "peel an apple"  - einen Apfel schälen
            auto close = line.find('"', 1);
            auto dash = close == std::string::npos ? close : line.find(" - ", close);
            if (dash != std::string::npos)
                entry.examples.emplace_back(line.substr(1, close - 1), Text::trim(line.substr(dash + 3)));
            continue;
        }
        // Translations are parted by "," or ";" outside brackets; labels belong to
        // their part, and those that open the line ("[coll.] Schrottlaube, Klapperkasten")
        // to all of its parts.
        // The Arabic comma parts translations too ("يصوم، سريع").
        for (std::size_t at = line.find("\u060C"); at != std::string::npos; at = line.find("\u060C", at))
            line.replace(at, 2, ",");
        bool lineSpecialized = hasSpecialLabel(line.substr(0, leadingLabelsEnd(line)));
        std::vector<std::string> parts(1);
        int depth = 0;
        for (char ch : line) {
            if (ch == '<' || ch == '[' || ch == '(' || ch == '{')
                ++depth;
            else if ((ch == '>' || ch == ']' || ch == ')' || ch == '}') && depth > 0)
                --depth;
            if (depth == 0 && (ch == ',' || ch == ';'))
                parts.emplace_back();
            else
                parts.back() += ch;
        }
        for (const std::string &raw : parts) {
            // What follows a label is no longer the translation ("Brasilien <neut> [geogr.] BR"),
            // and "Traum…" or a pronunciation is none.
            std::string part = stripSenseNumbers(withoutBrackets(raw.substr(0, raw.find('[', leadingLabelsEnd(raw)))));
            if (part.empty() || part.size() > 80 || part[0] == '/' || part.ends_with("…"))
                continue;
            if (std::find(entry.translations.begin(), entry.translations.end(), part) != entry.translations.end())
                continue;
            entry.translations.push_back(part);
            entry.specialized.push_back(lineSpecialized || hasSpecialLabel(raw));
            entry.grammar.push_back(grammarOf(raw));
        }
    }
    return entry;
}

} // namespace vocaby
