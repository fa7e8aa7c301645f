#include "lexicon/WordNet.h"

#include "util/Files.h"
#include "util/Text.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace vocaby {
namespace {

std::size_t partIndex(char pos)
{
    switch (pos) {
    case 'v':
        return 1;
    case 'a':
    case 's':
        return 2;
    case 'r':
        return 3;
    default:
        return 0;
    }
}

const char *fileName(char pos)
{
    switch (pos) {
    case 'v':
        return "verb";
    case 'a':
        return "adj";
    case 'r':
        return "adv";
    default:
        return "noun";
    }
}

bool readFile(const std::string &path, std::string &out)
{
    std::optional<std::string> text = Files::read(path);
    if (text)
        out = std::move(*text);
    return text.has_value();
}

std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::size_t number(std::string_view text)
{
    std::size_t n = 0;
    for (char c : text)
        if (c >= '0' && c <= '9')
            n = n * 10 + static_cast<std::size_t>(c - '0');
    return n;
}

std::string spaced(std::string lemma)
{
    std::replace(lemma.begin(), lemma.end(), '_', ' ');
    return lemma;
}

// Detachment rules of WordNet's morphology, per part of speech.
const std::vector<std::pair<std::string, std::string>> &suffixRules(char pos)
{
    static const std::vector<std::pair<std::string, std::string>> noun = {
        {"s", ""},      {"ses", "s"},   {"xes", "x"},   {"zes", "z"},
        {"ches", "ch"}, {"shes", "sh"}, {"men", "man"}, {"ies", "y"}};
    static const std::vector<std::pair<std::string, std::string>> verb = {
        {"s", ""}, {"ies", "y"}, {"es", "e"}, {"es", ""}, {"ed", "e"}, {"ed", ""}, {"ing", "e"}, {"ing", ""}};
    static const std::vector<std::pair<std::string, std::string>> adj = {
        {"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}};
    static const std::vector<std::pair<std::string, std::string>> none;
    switch (pos) {
    case 'n':
        return noun;
    case 'v':
        return verb;
    case 'a':
        return adj;
    default:
        return none;
    }
}

} // namespace

std::optional<WordNet> WordNet::open(const std::string &dir)
{
    WordNet wn;
    for (char pos : parts) {
        Part &p = wn.parts_[partIndex(pos)];
        std::string indexText;
        if (!readFile(dir + "/index." + fileName(pos), indexText))
            return std::nullopt;
        if (!readFile(dir + "/data." + fileName(pos), p.data))
            return std::nullopt;
        std::string_view text(indexText);
        while (!text.empty()) {
            std::size_t nl = text.find('\n');
            std::string_view line = text.substr(0, nl);
            text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
            if (line.empty() || line[0] == ' ')
                continue; // licence header
            // lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt tagsense_cnt synset_offset...
            std::vector<std::string_view> f = fields(line);
            if (f.size() < 6)
                continue;
            std::size_t pointerCount = number(f[3]);
            std::size_t first = 4 + pointerCount + 2;
            if (first > f.size())
                continue;
            IndexItem item;
            item.tagged = static_cast<int>(number(f[4 + pointerCount + 1]));
            for (std::size_t i = first; i < f.size(); ++i)
                item.offsets.push_back(static_cast<std::uint32_t>(number(f[i])));
            if (!item.offsets.empty())
                p.index.emplace(std::string(f[0]), std::move(item));
        }
        std::string exceptionText;
        if (readFile(dir + "/" + fileName(pos) + ".exc", exceptionText)) {
            std::istringstream ex(exceptionText);
            std::string line;
            while (std::getline(ex, line)) {
                std::vector<std::string_view> f = fields(line);
                for (std::size_t i = 1; i < f.size(); ++i)
                    p.exceptions[std::string(f[0])].emplace_back(f[i]);
            }
        }
    }
    // How often each sense was met in the tagged corpus: "lemma%1:05:00:: 1 18".
    std::string counts;
    if (readFile(dir + "/cntlist.rev", counts)) {
        std::string_view text(counts);
        while (!text.empty()) {
            std::size_t nl = text.find('\n');
            std::vector<std::string_view> f = fields(text.substr(0, nl));
            text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
            if (f.size() < 3)
                continue;
            std::size_t percent = f[0].find('%');
            if (percent == std::string_view::npos || percent + 1 >= f[0].size())
                continue;
            char type = f[0][percent + 1];
            char pos = type == '1' ? 'n' : type == '2' ? 'v' : (type == '3' || type == '5') ? 'a' : 'r';
            Part &p = wn.parts_[partIndex(pos)];
            auto it = p.index.find(std::string(f[0].substr(0, percent)));
            if (it == p.index.end())
                continue;
            IndexItem &item = it->second;
            if (!item.counted)
                item.tagged = 0;
            item.counted = true;
            int count = static_cast<int>(number(f[2]));
            item.tagged += count;
            // "lemma%1:05:00:: 2 18": the lemma's second sense was met 18 times.
            std::size_t sense = number(f[1]);
            if (sense >= 1 && sense <= item.offsets.size()) {
                if (item.perSense.size() < sense)
                    item.perSense.resize(sense, 0);
                item.perSense[sense - 1] += count;
            }
        }
    }
    return wn;
}

std::string WordNet::partName(char pos)
{
    switch (pos) {
    case 'v':
        return "verb";
    case 'a':
    case 's':
        return "adjective";
    case 'r':
        return "adverb";
    default:
        return "noun";
    }
}

std::string WordNet::lemmaKey(const std::string &text)
{
    std::string key = Text::asciiLower(Text::trim(text));
    std::string out;
    for (char c : key) {
        if (c == ' ' || c == '_') {
            if (!out.empty() && out.back() != '_')
                out += '_';
        } else {
            out += c;
        }
    }
    return out;
}

const WordNet::Part &WordNet::part(char pos) const
{
    return parts_[partIndex(pos)];
}

std::vector<std::string> WordNet::baseForms(const std::string &word, char pos) const
{
    const Part &p = part(pos);
    std::string key = lemmaKey(word);
    std::vector<std::string> out;
    auto add = [&](const std::string &lemma) {
        if (p.index.count(lemma) && std::find(out.begin(), out.end(), lemma) == out.end())
            out.push_back(lemma);
    };
    if (key.empty())
        return out;
    add(key);
    if (auto it = p.exceptions.find(key); it != p.exceptions.end())
        for (const std::string &base : it->second)
            add(base);
    if (out.empty())
        for (const auto &[suffix, ending] : suffixRules(pos))
            if (key.size() > suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0)
                add(key.substr(0, key.size() - suffix.size()) + ending);
    return out;
}

std::vector<Synset> WordNet::senses(const std::string &lemma, char pos) const
{
    std::vector<Synset> out;
    const Part &p = part(pos);
    auto it = p.index.find(lemma);
    if (it == p.index.end())
        return out;
    for (std::uint32_t offset : it->second.offsets)
        if (auto s = synset(pos, offset))
            out.push_back(std::move(*s));
    return out;
}

std::vector<std::string> WordNet::compounds(const std::string &lemma, char pos) const
{
    std::vector<std::string> out;
    std::string prefix = lemma + "_";
    for (const auto &[key, item] : part(pos).index)
        if (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0)
            out.push_back(key);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<Synset> WordNet::mentions(const std::string &word, char pos, std::size_t limit) const
{
    std::vector<Synset> out;
    const std::string &data = part(pos).data;
    std::string needle = Text::asciiLower(Text::trim(word));
    if (needle.empty())
        return out;
    auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; };
    std::size_t at = 0;
    while (out.size() < limit && (at = data.find(needle, at)) != std::string::npos) {
        std::size_t end = at + needle.size();
        bool whole = at > 0 && !isWordChar(data[at - 1])
            && (end >= data.size() || !isWordChar(data[end]) || (data[end] == 's' && !isWordChar(data[end + 1])));
        std::size_t lineStart = data.rfind('\n', at);
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        std::size_t bar = data.find(" | ", lineStart);
        std::size_t lineEnd = data.find('\n', at);
        // Only the definition counts, not the example sentences after it.
        std::size_t quote = data.find('"', bar == std::string::npos ? lineStart : bar);
        bool inDefinition =
            quote == std::string::npos || quote > at || (lineEnd != std::string::npos && quote > lineEnd);
        if (whole && inDefinition && bar != std::string::npos && bar < at && data[lineStart] != ' ') {
            if (auto s = synset(pos, static_cast<std::uint32_t>(lineStart)))
                out.push_back(std::move(*s));
        }
        at = whole && lineEnd != std::string::npos ? lineEnd : at + 1;
    }
    return out;
}

int WordNet::senseRank(const std::string &lemma, char pos, std::uint32_t offset) const
{
    const Part &p = part(pos);
    auto it = p.index.find(lemma);
    if (it == p.index.end())
        return 0;
    auto at = std::find(it->second.offsets.begin(), it->second.offsets.end(), offset);
    return at == it->second.offsets.end() ? 0 : static_cast<int>(at - it->second.offsets.begin()) + 1;
}

int WordNet::familiarity(const std::string &lemma, char pos) const
{
    const Part &p = part(pos);
    auto it = p.index.find(lemma);
    return it == p.index.end() ? 0 : it->second.tagged;
}

std::vector<int> WordNet::senseCounts(const std::string &lemma, char pos) const
{
    const Part &p = part(pos);
    auto it = p.index.find(lemma);
    if (it == p.index.end())
        return {};
    std::vector<int> counts = it->second.perSense;
    counts.resize(it->second.offsets.size(), 0);
    return counts;
}

bool WordNet::listed(const std::string &lemma, char pos) const
{
    return part(pos).index.contains(lemma);
}

std::optional<Synset> WordNet::synset(char pos, std::uint32_t offset) const
{
    const std::string &data = part(pos).data;
    if (offset >= data.size())
        return std::nullopt;
    std::size_t end = data.find('\n', offset);
    std::string line = data.substr(offset, end == std::string::npos ? std::string::npos : end - offset);
    std::size_t bar = line.find(" | ");
    std::string gloss = bar == std::string::npos ? std::string() : Text::trim(line.substr(bar + 3));
    std::istringstream f(line.substr(0, bar));

    Synset s;
    std::string lexFile, type, countText;
    std::uint32_t own = 0;
    if (!(f >> own >> lexFile >> type >> countText) || own != offset)
        return std::nullopt;
    s.offset = offset;
    s.pos = type == "s" ? 'a' : type[0];
    int words = static_cast<int>(std::stoul(countText, nullptr, 16));
    for (int i = 0; i < words; ++i) {
        std::string word, lexId;
        f >> word >> lexId;
        if (auto paren = word.find('('); paren != std::string::npos)
            word = word.substr(0, paren); // "(a)" markers
        s.words.push_back(spaced(word));
    }
    int pointers = 0;
    f >> pointers;
    for (int i = 0; i < pointers; ++i) {
        Synset::Pointer ptr;
        std::string ptrPos, sourceTarget;
        f >> ptr.symbol >> ptr.offset >> ptrPos >> sourceTarget;
        ptr.pos = ptrPos == "s" ? 'a' : ptrPos.empty() ? 'n' : ptrPos[0];
        if (sourceTarget.size() == 4) {
            ptr.source = static_cast<int>(std::stoul(sourceTarget.substr(0, 2), nullptr, 16));
            ptr.target = static_cast<int>(std::stoul(sourceTarget.substr(2, 2), nullptr, 16));
        }
        s.pointers.push_back(std::move(ptr));
    }
    // The gloss: a definition, then examples in double quotes, parted by "; ".
    std::size_t quote = gloss.find('"');
    s.definition = Text::trim(gloss.substr(0, quote));
    while (!s.definition.empty() && s.definition.back() == ';')
        s.definition = Text::trim(s.definition.substr(0, s.definition.size() - 1));
    while (quote != std::string::npos) {
        std::size_t close = gloss.find('"', quote + 1);
        if (close == std::string::npos)
            break;
        std::string example = Text::trim(gloss.substr(quote + 1, close - quote - 1));
        if (!example.empty())
            s.examples.push_back(example);
        quote = gloss.find('"', close + 1);
    }
    return s;
}

} // namespace vocaby
