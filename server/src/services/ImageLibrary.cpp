/*
 * Loads an emoji picture catalogue from a JSON file once at construction and answers word searches
 * over it. The constructor keeps entries without a skin tone and with a well-formed hexcode,
 * building each picture's lowercased search words from its annotation, tags, group and subgroups.
 * search keeps pictures containing every query word, orders exact title matches first, then other
 * title matches, then tag-only matches, and cuts out one page; svgPath maps a known hexcode to its
 * SVG file.
 */
#include "services/ImageLibrary.h"

#include "config/InstalledData.h"
#include "util/Json.h"
#include "util/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace vocaby {
namespace {

// Words standing for the whole catalogue are dropped from queries, so "cat emoji" searches only
// "cat"; a query made of these alone matches every picture.
bool matchesEverything(const std::string &word)
{
    return word == "icon" || word == "icons" || word == "emoji" || word == "emojis" || word == "openmoji";
}

// A query word matches a picture word that equals it, or its singular ("cats" finds "cat").
bool hasWord(const std::vector<std::string> &words, const std::string &word)
{
    // Only the query word is made singular, by dropping a trailing s when it has more than three
    // letters: "cats" also finds "cat", but "bus" is looked up only as itself.
    if (std::find(words.begin(), words.end(), word) != words.end())
        return true;
    if (word.size() > 3 && word.back() == 's')
        return std::find(words.begin(), words.end(), word.substr(0, word.size() - 1)) != words.end();
    return false;
}

// A member as text: texts as they are, numbers in their JSON form, anything else empty.
std::string textOf(const Json &entry, const char *name)
{
    auto it = entry.find(name);
    if (it == entry.end() || it->is_null())
        return std::string();
    if (it->is_string())
        return it->get<std::string>();
    // Numbers keep their JSON text, so 12 becomes "12"; booleans, arrays and objects give an empty
    // text.
    return it->is_number() ? it->dump() : std::string();
}

bool validHexcode(const std::string &hexcode)
{
    // Only hex digits and dashes, at most 80 of them, so the path that svgPath builds holds no
    // other characters.
    if (hexcode.empty() || hexcode.size() > 80)
        return false;
    return std::all_of(hexcode.begin(), hexcode.end(), [](unsigned char c) { return std::isxdigit(c) || c == '-'; });
}

std::vector<std::string> splitTags(const std::string &tags)
{
    std::vector<std::string> out;
    std::string current;
    // Trims spaces only, not tabs; pieces empty after trimming are dropped, so "a, ,b" gives "a"
    // and "b".
    auto flush = [&] {
        auto begin = current.find_first_not_of(' ');
        auto end = current.find_last_not_of(' ');
        if (begin != std::string::npos)
            out.push_back(current.substr(begin, end - begin + 1));
        current.clear();
    };
    for (char c : tags) {
        if (c == ',')
            flush();
        else
            current += c;
    }
    flush();
    return out;
}

} // namespace

std::string ImageLibrary::defaultFolder()
{
    // Lookup order: the explicit folder variable, then the data prefix variable, then the
    // installed data folder, then a fixed default path.
    if (const char *folder = std::getenv("VOCABY_IMAGE_LIBRARY"); folder && *folder)
        return folder;
    const char *prefix = std::getenv("VOCABY_DATA_PREFIX");
    if (prefix && *prefix)
        return std::string(prefix) + "/node_modules/openmoji";
    if (auto installed = InstalledData::folder("openmoji"))
        return *installed;
    return "/usr/local/share/vocaby/node_modules/openmoji";
}

std::vector<std::string> ImageLibrary::wordsOf(const std::string &text)
{
    std::vector<std::string> words;
    std::string current;
    // Splits on every non-alphanumeric byte and lowercases; under the default C locale bytes above
    // 127 also act as separators.
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            current += static_cast<char>(std::tolower(c));
        } else if (!current.empty()) {
            words.push_back(current);
            current.clear();
        }
    }
    if (!current.empty())
        words.push_back(current);
    return words;
}

ImageLibrary::ImageLibrary(std::string folder)
    : folder_(std::move(folder))
{
    std::ifstream in(folder_ + "/data/openmoji.json");
    // A missing file or malformed JSON gives a non-array value, leaving the library empty instead
    // of failing construction.
    Json data = Json::parse(in, nullptr, false);
    if (!data.is_array()) {
        Log::error("vocaby.images", "no picture library in " + folder_ + "; the image search finds nothing");
        return;
    }
    for (const Json &entry : data) {
        // Skin-tone variants are skipped, so each emoji appears once.
        if (!entry.is_object() || !textOf(entry, "skintone").empty())
            continue;
        Picture picture;
        picture.hexcode = textOf(entry, "hexcode");
        if (!validHexcode(picture.hexcode))
            continue;
        picture.title = textOf(entry, "annotation");
        // Tags come from both tag fields; an empty field only yields an empty piece, which
        // splitTags drops.
        picture.tags = splitTags(textOf(entry, "tags") + "," + textOf(entry, "openmoji_tags"));
        std::string text = picture.title + " " + textOf(entry, "tags") + " " + textOf(entry, "openmoji_tags") + " "
            + textOf(entry, "group") + " " + textOf(entry, "subgroups");
        picture.words = wordsOf(text);
        pictures_.push_back(std::move(picture));
    }
}

ImageLibrary::Page ImageLibrary::search(const std::string &query, std::size_t page, std::size_t perPage) const
{
    std::vector<std::string> wanted = wordsOf(query);
    wanted.erase(std::remove_if(wanted.begin(), wanted.end(), matchesEverything), wanted.end());
    std::vector<const Picture *> exact; // the name is the query ("cat" finds the cat before "cat face")
    std::vector<const Picture *> named;
    std::vector<const Picture *> tagged;
    for (const Picture &picture : pictures_) {
        bool all = std::all_of(wanted.begin(), wanted.end(),
                               [&](const std::string &word) { return hasWord(picture.words, word); });
        if (!all)
            continue;
        std::vector<std::string> titleWords = wordsOf(picture.title);
        bool inTitle = std::all_of(wanted.begin(), wanted.end(),
                                   [&](const std::string &word) { return hasWord(titleWords, word); });
        // Exact means every query word is in the title and the title has as many words: "cat" is
        // exact for "cat" but not for "cat face". An empty query passes every check and lands in
        // named.
        if (inTitle && !wanted.empty() && titleWords.size() == wanted.size())
            exact.push_back(&picture);
        else
            (inTitle ? named : tagged).push_back(&picture);
    }
    // Exact matches go first, tag-only matches last, each group keeping catalogue order.
    named.insert(named.begin(), exact.begin(), exact.end());
    named.insert(named.end(), tagged.begin(), tagged.end());

    Page result;
    result.total = named.size();
    // perPage 0 is treated as 1, avoiding a division by zero; with 45 matches and 20 per page
    // there are 3 pages, the third holding matches 40 to 44.
    perPage = std::max<std::size_t>(perPage, 1);
    result.pageCount = (result.total + perPage - 1) / perPage;
    // Pages count from 1; page 0 or one past the last yields no pictures while total and pageCount
    // stay set.
    if (page >= 1 && (page - 1) < result.pageCount) {
        auto begin = named.begin() + static_cast<std::ptrdiff_t>((page - 1) * perPage);
        auto end = named.begin() + static_cast<std::ptrdiff_t>(std::min(page * perPage, named.size()));
        result.pictures.assign(begin, end);
    }
    return result;
}

std::optional<std::string> ImageLibrary::svgPath(const std::string &hexcode) const
{
    if (!validHexcode(hexcode))
        return std::nullopt;
    // A linear scan; only hexcodes loaded from the catalogue get a path.
    bool known = std::any_of(pictures_.begin(), pictures_.end(),
                             [&](const Picture &picture) { return picture.hexcode == hexcode; });
    if (!known)
        return std::nullopt;
    return folder_ + "/color/svg/" + hexcode + ".svg";
}

} // namespace vocaby
