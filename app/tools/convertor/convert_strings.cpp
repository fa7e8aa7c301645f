/*
 * Reads trimmed text of exactly 24 hexadecimal digits, either case, into the 12 bytes of an
 * ObjectId; any other length or character gives none.
 */
#include "tools/convertor/convert_strings.h"

std::optional<ObjectId> oID(const QString &text)
{
    const QString hex = text.trimmed();
    if (hex.size() != 24)
        return std::nullopt;
    std::array<uint8_t, 12> bytes{};
    for (int i = 0; i < 24; ++i) {
        const char16_t c = hex.at(i).unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        // Two digits fill one byte, the first as the high half: "a1" gives 0x0a, then 0xa1.
        bytes[size_t(i / 2)] = uint8_t((bytes[size_t(i / 2)] << 4) | digit);
    }
    return ObjectId(bytes);
}
