#include "features/words_csv.h"

#include <QSaveFile>

namespace {

QString field(const QString &text)
{
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) || text != text.trimmed();
    if (!quote)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QByteArray WordsCsv::csv(const QList<WordPair> &words)
{
    QString text = QStringLiteral("word,meaning\r\n");
    for (const WordPair &pair : words)
        text += field(pair.word) + QLatin1Char(',') + field(pair.meaning) + QStringLiteral("\r\n");
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool WordsCsv::save(const QList<WordPair> &words, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = csv(words);
    return file.write(bytes) == bytes.size() && file.commit();
}
