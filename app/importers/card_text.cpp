/*
 * Normalizes line ends, splits the text into cards and splits each card once at its term
 * separator, trimming both parts.
 */
#include "importers/card_text.h"

#include <QRegularExpression>

QList<QStringList> CardText::parse(const QString &text, const QString &termSeparator, const QString &cardSeparator)
{
    QString normalized = text;
    // So that the default "\n" card separator also splits CRLF and CR text.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QString cardSep = cardSeparator.isEmpty() ? QStringLiteral("\n") : cardSeparator;
    const QString termSep = termSeparator.isEmpty() ? QStringLiteral("\t") : termSeparator;
    QList<QStringList> cards;
    for (const QString &card : normalized.split(cardSep)) {
        if (card.trimmed().isEmpty())
            continue;
        // Only the first separator splits: "a\tb\tc" gives ["a", "b\tc"].
        const qsizetype at = card.indexOf(termSep);
        if (at < 0)
            cards.append({card.trimmed()});
        else
            cards.append({card.left(at).trimmed(), card.mid(at + termSep.size()).trimmed()});
    }
    return cards;
}
