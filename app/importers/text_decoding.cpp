/*
 * Turns file bytes into text by their byte order mark. A UTF-8 mark is skipped and a UTF-16 mark
 * picks that byte order. Without a mark, UTF-8 is tried, and on any decoding error the bytes are
 * read again as Windows-1252.
 */
#include "importers/text_decoding.h"

#include <QStringDecoder>

namespace {

// Windows-1252 is ISO 8859-1 but for 0x80-0x9F (0 where it has no character).
constexpr char16_t windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

QString windows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = quint8(bytes.at(i));
        // Only 0x80 to 0x9F go through the table; every other byte, and a table entry of 0, keeps
        // its own code point, so "caf\xE9" reads as "café".
        const char16_t high = byte >= 0x80 && byte < 0xA0 ? windows1252High[byte - 0x80] : 0;
        text[i] = QChar(high ? high : char16_t(byte));
    }
    return text;
}

} // namespace

QString TextDecoding::decode(const QByteArray &bytes)
{
    QStringDecoder::Encoding encoding = QStringDecoder::Utf8;
    qsizetype skip = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        skip = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        encoding = QStringDecoder::Utf16LE;
        skip = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = QStringDecoder::Utf16BE;
        skip = 2;
    }
    const QByteArrayView body = QByteArrayView(bytes).sliced(skip);
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder(body);
    // With a mark, the decoded text is returned even when it had errors.
    if (!decoder.hasError() || skip > 0)
        return text;
    return windows1252(body);
}
