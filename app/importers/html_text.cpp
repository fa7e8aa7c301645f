/*
 * Turns HTML from imported cards into text. toText drops style and script blocks, makes
 * line-breaking tags newlines, strips the other tags and decodes entities last, so a decoded
 * "&lt;" is never taken for a tag; firstImage returns the first img src, decoded.
 */
#include "importers/html_text.h"

#include <QHash>
#include <QRegularExpression>

QString HtmlText::decodeEntities(const QString &text)
{
    // The soft hyphen maps to an empty string, so it vanishes.
    static const QHash<QString, QString> named = {
        {QStringLiteral("amp"), QStringLiteral("&")},    {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},     {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},   {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("ndash"), QStringLiteral("–")},  {QStringLiteral("mdash"), QStringLiteral("—")},
        {QStringLiteral("hellip"), QStringLiteral("…")}, {QStringLiteral("laquo"), QStringLiteral("«")},
        {QStringLiteral("raquo"), QStringLiteral("»")},  {QStringLiteral("zwnj"), QString(QChar(0x200C))},
        {QStringLiteral("zwj"), QString(QChar(0x200D))}, {QStringLiteral("shy"), QString()},
    };
    // Up to 7 decimal or 6 hex digits, or a name of 2 to 8 letters; "& amp;" or "&x;" does not
    // match and stays as written.
    static const QRegularExpression reference(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z]{2,8});"));
    QString out;
    qsizetype last = 0;
    auto it = reference.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(1);
        // Starts as the reference itself, so an unknown name like "&copy;" or a rejected code
        // stays unchanged.
        QString replacement = match.captured(0);
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const bool hex = name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'));
            const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            // Zero, codes past U+10FFFF and surrogate halves are rejected: "&#xD800;" stays as
            // written.
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t c = code;
                replacement = QString::fromUcs4(&c, 1);
            }
        } else if (const auto known = named.constFind(name); known != named.constEnd()) {
            replacement = *known;
        }
        out += QStringView(text).mid(last, match.capturedStart() - last);
        out += replacement;
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

QString HtmlText::toText(const QString &html)
{
    // The backreference needs a closing tag of the same name, and the lazy match ends at the first
    // one, so two style blocks are removed separately and the text between them is kept.
    static const QRegularExpression hidden(QStringLiteral("<(style|script)\\b[^>]*>.*?</\\1\\s*>"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression breaks(QStringLiteral("<br\\s*/?>|</(div|p|li|tr|h[1-6])\\s*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text = html;
    text.remove(hidden);
    text.replace(breaks, QStringLiteral("\n"));
    text.remove(tags);
    return decodeEntities(text);
}

QString HtmlText::firstImage(const QString &html)
{
    static const QRegularExpression image(
        QStringLiteral("<img\\b[^>]*?\\bsrc\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = image.match(html);
    if (!match.hasMatch())
        return {};
    // Exactly one of the groups matched: a double-quoted, single-quoted or bare value; src=a.png
    // gives "a.png".
    for (int group = 1; group <= 3; ++group) {
        if (match.capturedStart(group) >= 0)
            return decodeEntities(match.captured(group)).trimmed();
    }
    return {};
}
