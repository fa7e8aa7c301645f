#include "support/PersianScript.h"

namespace vocaby::test {
namespace {

bool persianCodePoint(char32_t c)
{
    if (c == U' ' || c == U'\u200C' || c == U'\u064B')
        return true; // space, ZWNJ, tanwin
    if (c == U'\u064A' || c == U'\u0643')
        return false; // Arabic yeh and kaf
    if (c >= U'\u0621' && c <= U'\u063A')
        return true; // hamza … ghain
    if (c >= U'\u0641' && c <= U'\u0648')
        return true; // feh … waw
    return c == U'\u067E' || c == U'\u0686' || c == U'\u0698' || c == U'\u06A9' || c == U'\u06AF' || c == U'\u06CC';
}

} // namespace

bool isPersianScript(std::string_view text)
{
    if (text.empty())
        return false;
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size())
            return false;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        if (!persianCodePoint(c))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

} // namespace vocaby::test
