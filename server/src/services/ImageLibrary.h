#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vocaby {

// The picture library of the image search: the OpenMoji set (CC BY-SA 4.0)
// that scripts/bootstrap installs, read from its openmoji.json. Pictures are
// found by the words of their English names, tags, group and subgroup; the
// words "icon(s)", "emoji(s)" and "openmoji" match every picture. Skin-tone
// variants are left out. Read-only after load, so safe across threads.
class ImageLibrary
{
public:
    struct Picture
    {
        std::string hexcode; // file name without ".svg"
        std::string title;   // the English name
        std::vector<std::string> tags;
        std::vector<std::string> words; // lower-case search words
    };
    struct Page
    {
        std::vector<const Picture *> pictures;
        std::size_t total = 0;
        std::size_t pageCount = 0;
    };

    // The folder of the installed package: $VOCABY_IMAGE_LIBRARY, else
    // $VOCABY_DATA_PREFIX/node_modules/openmoji, else the copy installed
    // with the program (bin/../share/vocaby/openmoji), else
    // /usr/local/share/vocaby/node_modules/openmoji (scripts/bootstrap's).
    static std::string defaultFolder();

    // Loads the library; an unreadable folder gives an empty library.
    explicit ImageLibrary(std::string folder);

    bool empty() const { return pictures_.empty(); }
    std::size_t size() const { return pictures_.size(); }

    // One page (counted from 1) of the pictures whose words hold every word
    // of the query: those named exactly by it first, then those whose name
    // holds it, then those tagged with it.
    Page search(const std::string &query, std::size_t page, std::size_t perPage) const;

    // The SVG file of a picture, or none for an unknown hexcode.
    std::optional<std::string> svgPath(const std::string &hexcode) const;

    // Lower-case words (letters and digits) of a text.
    static std::vector<std::string> wordsOf(const std::string &text);

private:
    std::string folder_;
    std::vector<Picture> pictures_;
};

} // namespace vocaby
