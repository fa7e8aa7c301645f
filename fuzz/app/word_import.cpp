// The app's import text, "word = meaning" per line (WordImporter::parseLines),
// and its cutting into batches. Every pair kept must be a well-formed line's
// two trimmed, non-empty sides, once per word; the pairs written back as lines
// must read the same; the batches must hold the pairs in order within their
// limits.
#include "controllers/word_importer.h"
#include "support/Check.h"
#include "support/CoreApp.h"

#include <QSet>

using vocaby::fuzz::check;

namespace {

bool wellFormedSide(const QString &side)
{
    return !side.isEmpty() && side == side.trimmed() && !side.contains(QLatin1Char('='))
        && !side.contains(QLatin1Char('\n'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vocaby::fuzz::startCoreApp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<WordPair> pairs = WordImporter::parseLines(text);
    QSet<QString> words;
    QString lines;
    for (const WordPair &pair : pairs) {
        check(wellFormedSide(pair.word) && wellFormedSide(pair.meaning), "a pair is two trimmed sides without '='");
        check(!words.contains(pair.word), "a word comes once");
        words.insert(pair.word);
        lines += pair.word + QStringLiteral(" = ") + pair.meaning + QLatin1Char('\n');
    }
    check(WordImporter::parseLines(lines) == pairs, "the pairs written as lines read the same");

    QList<WordPair> joined;
    for (const QList<WordPair> &batch : WordImporter::batches(pairs)) {
        check(!batch.isEmpty() && batch.size() <= WordImporter::batchPairs, "a batch holds 1 to batchPairs pairs");
        qsizetype characters = 0;
        for (const WordPair &pair : batch)
            characters += pair.word.size() + pair.meaning.size();
        check(batch.size() == 1 || characters <= WordImporter::batchCharacters,
              "only a lone pair exceeds the characters");
        joined += batch;
    }
    check(joined == pairs, "the batches hold every pair in order");
    return 0;
}
