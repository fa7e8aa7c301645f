/*
 * Text helpers that count and cut by code points rather than by UTF-16 units.
 */
#include "helpers/string_helper.h"

#include <QRegularExpression>

QString StringHelper::trimfull(const QString &text)
{
    // \s+ also matches tabs and newlines: "  a \n\t b " becomes "a b".
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    return text.trimmed().replace(spaces, QStringLiteral(" "));
}

qsizetype StringHelper::length(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

QString StringHelper::sub(const QString &text)
{
    constexpr qsizetype limit = 70;
    qsizetype units = 0;
    qsizetype count = 0;
    while (units < text.size() && count < limit) {
        // An unpaired surrogate counts as one character. A text of 71 characters gives its first
        // 70 plus "...", and one of exactly 70 is returned unchanged.
        if (text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate())
            ++units;
        ++units;
        ++count;
    }
    if (units >= text.size())
        return text;
    return text.left(units) + QStringLiteral("...");
}
