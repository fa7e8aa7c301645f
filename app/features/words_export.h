#pragma once

#include "app_global.h"
#include "models/word_pair.h"

#include <QList>
#include <QString>

// "Export to clipboard": the words of a set as text lines.
class APP_EXPORT WordsExport
{
public:
    // One line "word=meaning" per pair, in list order, each ending in a
    // line feed; the empty text for no pairs.
    static QString text(const QList<WordPair> &words);
    // Puts text(words) on the system clipboard as plain text.
    static void toClipboard(const QList<WordPair> &words);
};
