#pragma once
#include <optional>
#include <string>

namespace vocaby {

// A language of the app's catalogue as the assistance engine needs it.
struct Language
{
    std::string code;     // catalogue code: "en", "de", "fa"
    std::string name;     // English name: "English", "German"
    std::string freedict; // ISO 639-3 code of FreeDict's file names, or empty
    bool rtl = false;     // written right to left

    bool isEnglish() const { return code == "en"; }
};

class Languages
{
public:
    // By English name ("German", any case) or by catalogue code ("de").
    static std::optional<Language> find(const std::string &nameOrCode);
    static const Language &english();
};

} // namespace vocaby
