/*
 * Keeps the app's fixed language catalogue and looks languages up in it. find() matches an English
 * name regardless of case, or a catalogue code, against the entries in table order. english()
 * relies on English being the first entry.
 */
#include "lexicon/Languages.h"

#include "util/Text.h"

#include <vector>

namespace vocaby {
namespace {

// The catalogue of the app (code, English name), with FreeDict's code where
// the distribution has dictionaries for the language.
const std::vector<Language> &catalogue()
{
    // Fields in order: catalogue code, English name, FreeDict code (empty where there are no
    // dictionaries), and right-to-left, which defaults to false. The order matters: english()
    // takes the front entry, and find() returns the first entry that matches.
    static const std::vector<Language> all = {
        {"en", "English", "eng"},
        {"fa", "Persian", "", true},
        {"af", "Afrikaans", "afr"},
        {"sq", "Albanian", ""},
        {"am", "Amharic", ""},
        {"ar", "Arabic", "ara", true},
        {"hy", "Armenian", ""},
        {"az", "Azerbaijani", ""},
        {"eu", "Basque", ""},
        {"be", "Belarusian", ""},
        {"bn", "Bengali", ""},
        {"bs", "Bosnian", ""},
        {"bg", "Bulgarian", "bul"},
        {"ca", "Catalan", ""},
        {"ceb", "Cebuano", ""},
        {"ny", "Chichewa", ""},
        {"zh", "Chinese", ""},
        {"co", "Corsican", ""},
        {"hr", "Croatian", "hrv"},
        {"cs", "Czech", "ces"},
        {"da", "Danish", "dan"},
        {"nl", "Dutch", "nld"},
        {"et", "Estonian", ""},
        {"tl", "Filipino", ""},
        {"fi", "Finnish", "fin"},
        {"fr", "French", "fra"},
        {"fy", "Frisian", ""},
        {"gl", "Galician", ""},
        {"ka", "Georgian", ""},
        {"de", "German", "deu"},
        {"el", "Greek", "ell"},
        {"gu", "Gujarati", ""},
        {"ht", "Haitian Creole", ""},
        {"ha", "Hausa", ""},
        {"haw", "Hawaiian", ""},
        {"he", "Hebrew", "", true},
        {"hi", "Hindi", "hin"},
        {"hmn", "Hmong", ""},
        {"hu", "Hungarian", "hun"},
        {"is", "Icelandic", "isl"},
        {"ig", "Igbo", ""},
        {"id", "Indonesian", "ind"},
        {"ga", "Irish", "gle"},
        {"it", "Italian", "ita"},
        {"ja", "Japanese", "jpn"},
        {"jw", "Javanese", ""},
        {"kn", "Kannada", ""},
        {"kk", "Kazakh", ""},
        {"km", "Khmer", ""},
        {"rw", "Kinyarwanda", ""},
        {"ko", "Korean", ""},
        {"ku", "Kurdish", "kur", true},
        {"ky", "Kyrgyz", ""},
        {"lo", "Lao", ""},
        {"la", "Latin", "lat"},
        {"lv", "Latvian", ""},
        {"lt", "Lithuanian", "lit"},
        {"lb", "Luxembourgish", ""},
        {"mk", "Macedonian", ""},
        {"mg", "Malagasy", ""},
        {"ms", "Malay", ""},
        {"ml", "Malayalam", ""},
        {"mt", "Maltese", ""},
        {"mi", "Maori", ""},
        {"mr", "Marathi", ""},
        {"mn", "Mongolian", ""},
        {"my", "Myanmar (Burmese)", ""},
        {"ne", "Nepali", ""},
        {"no", "Norwegian", "nor"},
        {"or", "Odia (Oriya)", ""},
        {"ps", "Pashto", "", true},
        {"pl", "Polish", "pol"},
        {"pt", "Portuguese", "por"},
        {"pa", "Punjabi", ""},
        {"ro", "Romanian", ""},
        {"ru", "Russian", "rus"},
        {"sm", "Samoan", ""},
        {"gd", "Scots Gaelic", ""},
        {"sr", "Serbian", "srp"},
        {"st", "Sesotho", ""},
        {"sn", "Shona", ""},
        {"sd", "Sindhi", "", true},
        {"si", "Sinhala", ""},
        {"sk", "Slovak", "slk"},
        {"sl", "Slovenian", "slv"},
        {"so", "Somali", ""},
        {"es", "Spanish", "spa"},
        {"su", "Sundanese", ""},
        {"sw", "Swahili", "swh"},
        {"sv", "Swedish", "swe"},
        {"tg", "Tajik", ""},
        {"ta", "Tamil", ""},
        {"tt", "Tatar", ""},
        {"te", "Telugu", ""},
        {"th", "Thai", ""},
        {"tr", "Turkish", "tur"},
        {"tk", "Turkmen", ""},
        {"uk", "Ukrainian", ""},
        {"ur", "Urdu", "", true},
        {"ug", "Uyghur", "", true},
        {"uz", "Uzbek", ""},
        {"vi", "Vietnamese", ""},
        {"cy", "Welsh", "cym"},
        {"xh", "Xhosa", ""},
        {"yi", "Yiddish", "", true},
        {"yo", "Yoruba", ""},
        {"zu", "Zulu", ""},
    };
    return all;
}

} // namespace

std::optional<Language> Languages::find(const std::string &nameOrCode)
{
    // The input is trimmed and ASCII-lowercased, so " German " and "DE" both match. Codes are
    // compared as stored, and every stored code is lower case.
    std::string wanted = Text::asciiLower(Text::trim(nameOrCode));
    // Blank input returns none without scanning the catalogue.
    if (wanted.empty())
        return std::nullopt;
    for (const Language &l : catalogue())
        if (Text::asciiLower(l.name) == wanted || l.code == wanted)
            return l;
    return std::nullopt;
}

const Language &Languages::english()
{
    // This holds only while the "en" entry stays first in the catalogue.
    return catalogue().front();
}

} // namespace vocaby
