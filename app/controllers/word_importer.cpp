#include "controllers/word_importer.h"

#include "api/words.h"

#include <QHash>
#include <QPointer>

#include <memory>

QList<WordPair> WordImporter::parseLines(const QString &text)
{
    QList<WordEntry> entries;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.count(QLatin1Char('=')) != 1)
            continue;
        const qsizetype at = line.indexOf(QLatin1Char('='));
        const QString word = line.left(at).trimmed();
        const QString meaning = line.mid(at + 1).trimmed();
        if (!word.isEmpty() && !meaning.isEmpty())
            entries.append({word, meaning, QString()});
    }
    return WordPair::listOf(unique(entries));
}

QList<WordEntry> WordImporter::unique(const QList<WordEntry> &entries)
{
    QList<WordEntry> kept;
    QHash<QString, qsizetype> positions;
    for (const WordEntry &entry : entries) {
        const auto seen = positions.constFind(entry.word);
        if (seen == positions.constEnd()) {
            positions.insert(entry.word, kept.size());
            kept.append(entry);
            continue;
        }
        WordEntry &first = kept[*seen];
        first.meaning = entry.meaning;
        if (!entry.picture.isEmpty())
            first.picture = entry.picture;
    }
    return kept;
}

QList<QList<WordPair>> WordImporter::batches(const QList<WordPair> &pairs)
{
    QList<QList<WordPair>> cut;
    qsizetype characters = 0;
    for (const WordPair &pair : pairs) {
        const qsizetype size = pair.word.size() + pair.meaning.size();
        if (cut.isEmpty() || cut.last().size() >= batchPairs || characters + size > batchCharacters) {
            cut.append(QList<WordPair>());
            characters = 0;
        }
        cut.last().append(pair);
        characters += size;
    }
    return cut;
}

namespace {

struct Run
{
    QList<WordPair> pairs;
    QList<QList<WordPair>> batches;
    WordImporter::AddBatch add;
    QPointer<QObject> context;
    WordImporter::Done done;
    WordImporter::Progress progress;
    WordImporter::Stop stop;
    WordImporter::Result result;
    qsizetype nextBatch = 0;
    qsizetype answered = 0; // pairs before the next batch
};

void step(const std::shared_ptr<Run> &run)
{
    if (!run->context)
        return;
    if (run->nextBatch >= run->batches.size()) {
        run->done(run->result);
        return;
    }
    if (run->stop && run->stop()) {
        run->result.completed = false;
        run->result.cancelled = true;
        for (qsizetype j = run->answered; j < run->pairs.size(); ++j)
            run->result.unsent.append(WordImporter::noted(run->pairs.at(j)));
        run->done(run->result);
        return;
    }
    const QList<WordPair> batch = run->batches.at(run->nextBatch++);
    run->result.sent += int(batch.size());
    run->add(batch, run->context, [run, batch](const QList<WordImporter::Outcome> &outcomes, const Failure &failure) {
        for (qsizetype i = 0; i < batch.size(); ++i) {
            // A batch answered without an outcome for a pair failed there.
            const WordImporter::Outcome outcome = i < outcomes.size() ? outcomes.at(i) : WordImporter::Outcome::Failed;
            if (outcome == WordImporter::Outcome::Added) {
                ++run->result.added;
            } else if (outcome == WordImporter::Outcome::Refused) {
                run->result.notAdded.append(WordImporter::noted(batch.at(i)));
            } else {
                run->result.completed = false;
                run->result.failure = failure;
                for (qsizetype j = run->answered + i; j < run->pairs.size(); ++j)
                    run->result.unsent.append(WordImporter::noted(run->pairs.at(j)));
                if (run->context)
                    run->done(run->result);
                return;
            }
        }
        run->answered += batch.size();
        if (run->progress && run->context)
            run->progress(int(run->answered), int(run->pairs.size()));
        step(run);
    });
}

} // namespace

void WordImporter::addAll(const QList<WordPair> &pairs, AddBatch add, QObject *context, Done done, Progress progress,
                          Stop stop)
{
    auto run = std::make_shared<Run>();
    run->pairs = pairs;
    run->batches = batches(pairs);
    run->add = std::move(add);
    run->context = context;
    run->done = std::move(done);
    run->progress = std::move(progress);
    run->stop = std::move(stop);
    step(run);
}

WordImporter::AddBatch WordImporter::wordsEndpoint(const QString &setId, const QString &from, const QString &to)
{
    return [setId, from, to](const QList<WordPair> &pairs, QObject *context, BatchDone done) {
        storeBatch(setId, from, to, pairs, {}, context, std::move(done));
    };
}

void WordImporter::storeBatch(const QString &setId, const QString &from, const QString &to,
                              const QList<WordPair> &pairs, const QStringList &images, QObject *context, BatchDone done)
{
    const qsizetype count = pairs.size();
    Words::addWords(
        from, to, setId, pairs, context,
        [count, done = std::move(done)](const ParseResult<QList<bool>> &result) {
            QList<Outcome> outcomes;
            if (!result.ok()) {
                outcomes.fill(outcomeOf(result.fault()), count);
                done(outcomes, result.fault());
                return;
            }
            for (bool stored : result.value())
                outcomes.append(stored ? Outcome::Added : Outcome::Refused);
            done(outcomes, Failure());
        },
        images);
}

WordImporter::Outcome WordImporter::outcomeOf(const Failure &failure)
{
    const bool refusal = failure.kind == Failure::Kind::Refused && failure.status >= 400 && failure.status < 500
        && failure.status != 401 && failure.status != 429;
    return refusal ? Outcome::Refused : Outcome::Failed;
}

QString WordImporter::noted(const WordPair &pair)
{
    return pair.word + QLatin1Char('=') + pair.meaning;
}
