#include "features/words_export.h"

#include <QClipboard>
#include <QGuiApplication>

QString WordsExport::text(const QList<WordPair> &words)
{
    QString text;
    for (const WordPair &pair : words)
        text += pair.word + QLatin1Char('=') + pair.meaning + QLatin1Char('\n');
    return text;
}

void WordsExport::toClipboard(const QList<WordPair> &words)
{
    QGuiApplication::clipboard()->setText(text(words));
}
