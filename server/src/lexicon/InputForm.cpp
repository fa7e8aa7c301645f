/*
 * Turns a typed word into the forms worth looking up. cleaned() trims it, strips quotes, brackets
 * and end marks from both ends and collapses runs of whitespace. read() then tests the language's
 * leading markers against an ASCII-lowercased copy; on the first match it puts the rest of the
 * word first and records the marker's part of speech. The cleaned text always follows, and for
 * "fa" a singular with its plural ending cut off may be added last. The marker and mark tables are
 * function-local statics, built on first use.
 */
#include "lexicon/InputForm.h"

#include "util/Text.h"

#include <array>
#include <map>

namespace vocaby {
namespace {

// A word that, typed before another, tells its part of speech and is not looked up.
struct Marker
{
    std::string text; // lower case, with the space or apostrophe that ends it
    std::string part;
};

const std::vector<Marker> &markersOf(const std::string &languageCode)
{
    static const std::map<std::string, std::vector<Marker>> markers = {
        {"en", {{"to ", "v"}, {"the ", "n"}, {"a ", "n"}, {"an ", "n"}}},
        {"de",
         {{"der ", "n"},
          {"die ", "n"},
          {"das ", "n"},
          {"den ", "n"},
          {"dem ", "n"},
          {"des ", "n"},
          {"ein ", "n"},
          {"eine ", "n"},
          {"einen ", "n"},
          {"einem ", "n"},
          {"einer ", "n"},
          {"eines ", "n"}}},
        {"fr",
         {{"le ", "n"},
          {"la ", "n"},
          {"les ", "n"},
          {"un ", "n"},
          {"une ", "n"},
          {"des ", "n"},
          {"du ", "n"},
          {"l'", "n"},
          {"l\u2019", "n"},
          {"se ", "v"},
          {"s'", "v"},
          {"s\u2019", "v"}}},
        {"es",
         {{"el ", "n"},
          {"la ", "n"},
          {"los ", "n"},
          {"las ", "n"},
          {"un ", "n"},
          {"una ", "n"},
          {"unos ", "n"},
          {"unas ", "n"}}},
        {"it",
         {{"il ", "n"},
          {"lo ", "n"},
          {"la ", "n"},
          {"i ", "n"},
          {"gli ", "n"},
          {"le ", "n"},
          {"un ", "n"},
          {"uno ", "n"},
          {"una ", "n"},
          {"l'", "n"},
          {"l\u2019", "n"},
          {"un'", "n"},
          {"un\u2019", "n"}}},
        {"pt",
         {{"o ", "n"},
          {"a ", "n"},
          {"os ", "n"},
          {"as ", "n"},
          {"um ", "n"},
          {"uma ", "n"},
          {"uns ", "n"},
          {"umas ", "n"}}},
        {"nl", {{"de ", "n"}, {"het ", "n"}, {"een ", "n"}, {"'t ", "n"}}},
    };
    // Static, so the reference returned for a code with no markers stays valid after the call.
    static const std::vector<Marker> none;
    auto it = markers.find(languageCode);
    return it == markers.end() ? none : it->second;
}

// Marks that may stand around a word but are no part of it: quotes, brackets,
// end marks (Latin and Arabic script).
bool startsWithMark(const std::string &text, std::size_t &length, bool atEnd)
{
    // UTF-8 marks, compared byte for byte against the start or the last m.size() bytes of the
    // text; they are checked before the single ASCII marks below.
    static const std::array<std::string, 12> marks = {"\u201C", "\u201D", "\u201E", "\u00AB", "\u00BB", "\u2018",
                                                      "\u2019", "\u061F", "\u060C", "\u061B", "\u00BF", "\u00A1"};
    for (const std::string &m : marks) {
        if (text.size() < m.size())
            continue;
        std::size_t at = atEnd ? text.size() - m.size() : 0;
        if (text.compare(at, m.size(), m) == 0) {
            length = m.size();
            return true;
        }
    }
    // Callers pass only non-empty text, as front() and back() require. Bytes of 0x80 and above
    // never match, so no part of a multibyte letter is cut. `length` is meaningful only when the
    // function returns true.
    unsigned char c = static_cast<unsigned char>(atEnd ? text.back() : text.front());
    length = 1;
    return c < 0x80 && (std::string_view("\"()[]{}.,;:!?").find(static_cast<char>(c)) != std::string_view::npos);
}

// Trimmed, without marks around it, runs of spaces as one.
std::string cleaned(const std::string &typed)
{
    std::string text = Text::trim(typed);
    std::size_t length = 0;
    // Marks are stripped one at a time, trimming after each so spaces between them do not stop the
    // loop: "«(Haus)»." loses "«" and "(" here, then ".", "»" and ")" below, leaving "Haus".
    while (!text.empty() && startsWithMark(text, length, false))
        text = Text::trim(text.substr(length));
    while (!text.empty() && startsWithMark(text, length, true))
        text = Text::trim(text.substr(0, text.size() - length));
    std::string out;
    // Each whitespace byte becomes a space and only the first of a run is kept, so "der   Hund"
    // becomes "der Hund" and the marker "der " can match it.
    for (char c : text) {
        bool space = std::isspace(static_cast<unsigned char>(c));
        if (space && !out.empty() && out.back() == ' ')
            continue;
        out += space ? ' ' : c;
    }
    return out;
}

// A Persian plural ("کتاب‌ها", "کتابهای") without its ending, or empty.
std::string persianSingular(const std::string &text)
{
    for (const std::string ending : {"\u0647\u0627\u06CC", "\u0647\u0627"}) { // های, ها
        // Sizes are in UTF-8 bytes. With the 4-byte ending "ها", the text needs at least 7 bytes,
        // so a stem of a single two-byte letter is refused.
        if (text.size() <= ending.size() + 2 || text.compare(text.size() - ending.size(), ending.size(), ending) != 0)
            continue;
        std::string stem = text.substr(0, text.size() - ending.size());
        for (const std::string joint : {"\u200C", " "})
            if (stem.size() > joint.size() && stem.compare(stem.size() - joint.size(), joint.size(), joint) == 0)
                stem.resize(stem.size() - joint.size());
        return stem;
    }
    return "";
}

} // namespace

InputForm InputForm::read(const std::string &typed, const std::string &languageCode)
{
    InputForm form;
    std::string text = cleaned(typed);
    if (text.empty())
        return form;
    // The lowercased copy is used only for matching; the rest is cut from the original text, so
    // "Der Hund" yields "Hund" with its case kept.
    std::string lower = Text::asciiLower(text);
    for (const Marker &marker : markersOf(languageCode)) {
        // The text must be longer than the marker, and the marker's trailing space or apostrophe
        // keeps "theory" from matching "the ".
        if (lower.size() <= marker.text.size() || lower.compare(0, marker.text.size(), marker.text) != 0)
            continue;
        std::string rest = Text::trim(text.substr(marker.text.size()));
        if (rest.empty())
            continue;
        form.forms.push_back(rest);
        form.partOfSpeech = marker.part;
        // Only the first matching marker in the table's order counts.
        break;
    }
    // The cleaned text is always a form, after the unmarked one: "to sleep" gives "sleep", then
    // "to sleep".
    form.forms.push_back(text);
    if (languageCode == "fa")
        if (std::string singular = persianSingular(text); !singular.empty())
            form.forms.push_back(singular);
    return form;
}

} // namespace vocaby
