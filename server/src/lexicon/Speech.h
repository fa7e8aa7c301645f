#pragma once
#include <string>

namespace vocaby {

// espeak-ng for the server: phonetic spelling in IPA and spoken words as WAV.
// The engine keeps global state, so every call holds one lock; it starts at the
// first call and stays for the run.
class Speech
{
public:
    // The IPA of a text in a language given by catalogue code ("en", "de");
    // empty when the engine has no voice for it or could not start.
    static std::string ipa(const std::string &text, const std::string &code);
    // A complete WAV file (16-bit mono PCM) of the spoken text; empty on failure.
    static std::string wav(const std::string &text, const std::string &code);
};

} // namespace vocaby
