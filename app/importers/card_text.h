#pragma once

#include "app_global.h"

#include <QList>
#include <QString>
#include <QStringList>

// The text export of online flashcard sites: cards separated by a line end
// or a chosen text, and in each card the term and the definition separated
// by a tab or a chosen text (at its first occurrence; the definition keeps
// any later one). Each card gives [term, definition]; a card without the
// separator gives [term] and blank cards are dropped.
class APP_EXPORT CardText
{
public:
    // The separators' defaults: "\t" between term and definition, "\n" between cards.
    static QList<QStringList> parse(const QString &text, const QString &termSeparator, const QString &cardSeparator);
};
