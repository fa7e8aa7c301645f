// The core lexicons the project ships (server/data/lexicon): every line of each
// is a well-formed entry in its language's script, read here without the server's parser.
#include "server_test_paths.h"
#include "support/PersianScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using vocaby::test::isPersianScript;

namespace {

// Splits on every separator and keeps empty fields. getline drops a last empty field, so one is
// added when the line ends in the separator: "a\tb\t" gives "a", "b" and "". An empty line gives
// no fields.
std::vector<std::string> split(const std::string &line, char separator)
{
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, separator))
        out.push_back(field);
    if (!line.empty() && line.back() == separator)
        out.push_back("");
    return out;
}

// Decodes UTF-8 (valid input assumed: the files are checked as text by git).
std::u32string codePoints(const std::string &text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte sets how many continuation bytes follow: none below 0x80, one below 0xE0,
        // two below 0xF0, three otherwise.
        int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        // The lead byte's marker bits are masked off, and each continuation adds its low six bits:
        // 0xC3 0xA9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        char32_t c = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

// Letters of one script, with the spaces and joiners the language writes between them.
std::function<bool(const std::string &)> script(std::vector<std::pair<char32_t, char32_t>> ranges,
                                                std::u32string extra = U" ")
{
    // The lambda copies ranges and extra, so the predicate stays valid after script returns. It
    // holds only for non-empty text whose every code point is in extra or inside an inclusive
    // range.
    return [ranges, extra](const std::string &text) {
        std::u32string points = codePoints(text);
        return !points.empty() && std::all_of(points.begin(), points.end(), [&](char32_t c) {
            return extra.find(c) != std::u32string::npos
                || std::any_of(ranges.begin(), ranges.end(),
                               [c](const auto &r) { return c >= r.first && c <= r.second; });
        });
    };
}

struct Language
{
    std::function<bool(const std::string &)> written; // the translation is in the language's script
    std::vector<std::string> verbEndings;             // the citation form of a verb ends so
};

const std::map<std::string, Language> &languages()
{
    const std::pair<char32_t, char32_t> latin{U'a', U'z'}, capitals{U'A', U'Z'}, latinExtended{0xC0, 0x24F},
        vietnamese{0x1E00, 0x1EFF};
    // Built once, on the first call. zh allows no space at all, and an empty verbEndings list
    // means that language's verbs are not checked for a form.
    static const std::map<std::string, Language> all = {
        {"fa", {[](const std::string &t) { return isPersianScript(t); }, {"\u0646"}}},
        {"ko", {script({{0xAC00, 0xD7A3}}), {"\uB2E4"}}}, // 다
        {"zh", {script({{0x4E00, 0x9FFF}, {0x3400, 0x4DBF}}, U""), {}}},
        {"th", {script({{0x0E00, 0x0E7F}}), {}}},
        {"vi", {script({latin, capitals, latinExtended, vietnamese}, U" -'"), {}}},
        {"ms", {script({latin, capitals}, U" -'"), {}}},
        {"bn", {script({{0x0980, 0x09FF}}, U" \u200C\u200D"), {}}},
        {"pa", {script({{0x0A00, 0x0A7F}}, U" "), {"\u0A23\u0A3E", "\u0A28\u0A3E"}}}, // ਣਾ, ਨਾ
    };
    return all;
}

bool endsWith(const std::string &text, const std::string &end)
{
    // The size test comes first, so the start offset passed to compare never wraps below zero.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

TEST(CoreLexiconFile, EveryLineOfEachLexiconIsAWellFormedEntry)
{
    // The codes the second field may hold.
    static const std::set<std::string> parts = {"n", "v", "adj", "adv", "prep", "pron", "conj", "det", "num", "int"};
    // One or more lowercase ASCII words, each joined to the next by a single space, apostrophe or
    // hyphen; capitals, digits and doubled joiners fail.
    static const std::regex headword(R"([a-z]+([ '-][a-z]+)*)");
    const std::string zwnj = "\u200C";
    std::size_t files = 0;
    for (const auto &item : std::filesystem::directory_iterator(VOCABY_LEXICON_SOURCE_DIR)) {
        std::string name = item.path().filename().string();
        // Only files named en-<code>.tsv count as lexicons; other files in the folder are skipped.
        if (name.rfind("en-", 0) != 0 || item.path().extension() != ".tsv")
            continue;
        // Drops the three characters of "en-" and the four of ".tsv": "en-fa.tsv" has nine, so
        // substr(3, 2) gives "fa".
        std::string code = name.substr(3, name.size() - 7);
        SCOPED_TRACE(name);
        // ASSERT ends the test here, since languages().at(code) below would throw for an unknown
        // code.
        ASSERT_TRUE(languages().count(code)) << "no script known for " << code;
        const Language &language = languages().at(code);
        ++files;
        std::ifstream file(item.path());
        std::set<std::pair<std::string, std::string>> seen;
        std::set<std::string> headwords;
        std::string line;
        int number = 0, bands = 0;
        while (std::getline(file, line)) {
            ++number;
            // Band headers are counted before comment lines are skipped, since they also begin
            // with #.
            if (line.rfind("# band ", 0) == 0)
                ++bands;
            if (line.empty() || line[0] == '#')
                continue;
            std::vector<std::string> fields = split(line, '\t');
            SCOPED_TRACE("line " + std::to_string(number) + ": " + line);
            // Headword, part of speech and at least one translation; each field past the third is
            // an alternative.
            ASSERT_GE(fields.size(), 3u);
            EXPECT_LE(fields.size(), 5u) << "at most two alternatives";
            EXPECT_TRUE(std::regex_match(fields[0], headword));
            EXPECT_TRUE(parts.count(fields[1])) << "part of speech " << fields[1];
            // Keyed by headword and part together, so a headword may return under another part;
            // distinct headwords alone count toward the size floor.
            EXPECT_TRUE(seen.insert({fields[0], fields[1]}).second) << "the headword and part of speech twice";
            headwords.insert(fields[0]);
            std::set<std::string> translations;
            for (std::size_t i = 2; i < fields.size(); ++i) {
                const std::string &t = fields[i];
                EXPECT_TRUE(language.written(t)) << "not in the language's script: " << t;
                EXPECT_EQ(t.find("  "), std::string::npos) << t;
                EXPECT_NE(t.front(), ' ');
                EXPECT_NE(t.back(), ' ');
                // rfind with start 0 looks for ZWNJ only at the very start; the checks after it
                // refuse ZWNJ at the end and next to a space.
                EXPECT_NE(t.rfind(zwnj, 0), 0u) << "a word does not begin with ZWNJ: " << t;
                EXPECT_FALSE(endsWith(t, zwnj)) << t;
                EXPECT_EQ(t.find(" " + zwnj), std::string::npos) << t;
                EXPECT_EQ(t.find(zwnj + " "), std::string::npos) << t;
                // Verbs in the citation form: خوردن, 먹다, ਖਾਣਾ.
                if (fields[1] == "v" && !language.verbEndings.empty())
                    EXPECT_TRUE(std::any_of(language.verbEndings.begin(), language.verbEndings.end(),
                                            [&](const std::string &end) { return endsWith(t, end); }))
                        << "not the citation form of a verb: " << t;
                EXPECT_TRUE(translations.insert(t).second) << "the same translation twice: " << t;
            }
        }
        // Persian covers the 3,000 commonest English words, the others the first 1,000.
        EXPECT_GE(headwords.size(), code == "fa" ? 3000u : 1000u);
        EXPECT_GE(bands, 4);
    }
    // Fails when the folder held no en-*.tsv file, which would otherwise let the test pass with
    // nothing checked.
    EXPECT_GE(files, 1u);
}
