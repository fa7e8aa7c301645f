/*
 * Builds the batch step that uploads each word's picture before the words are stored. A shared
 * Uploads record holds the batch, one address slot per word, and the counters. uploadMore keeps up
 * to parallelUploads uploads running, and each answer starts the next one. end marks the run as
 * ended and calls finished. finished then either fails every pair with the stopping failure or
 * stores the words with their addresses.
 */
#include "controllers/picture_batch.h"

#include "api/pictures.h"
#include "helpers/upload_picture.h"

#include <QPointer>

#include <memory>

namespace {

struct Uploads
{
    QList<WordPair> pairs;
    QStringList images;
    qsizetype next = 0;
    int running = 0;    // uploads sent and not answered yet
    bool ended = false; // finished has run
    QHash<QString, QString> pictureOf;
    PictureBatch::Source source;
    QPointer<QObject> context;
    // Called once the uploads ended; with a failure when one stopped them.
    std::function<void(const Uploads &run, const std::optional<Failure> &failure)> finished;
};

void end(const std::shared_ptr<Uploads> &run, const std::optional<Failure> &failure)
{
    run->ended = true;
    run->finished(*run, failure);
}

// Sends uploads until PictureBatch::parallelUploads are under way or every
// word was looked at; ends the run once the last answer came. Each answer
// writes its own word's address, so the words keep their order.
void uploadMore(const std::shared_ptr<Uploads> &run)
{
    while (!run->ended && run->running < PictureBatch::parallelUploads && run->next < run->pairs.size()) {
        const qsizetype at = run->next++;
        // Pictures are looked up by the word's text, so two pairs with the same word get the same
        // picture.
        const QString picture = run->pictureOf.value(run->pairs.at(at).word);
        if (picture.isEmpty())
            continue;
        if (PictureBatch::isAddress(picture)) {
            run->images[at] = picture;
            continue;
        }
        const std::optional<QByteArray> bytes = run->source(picture);
        // A missing or unpreparable picture leaves its slot empty without failing the batch, and
        // no upload is counted for it.
        const std::optional<QByteArray> ready = bytes ? UploadPicture::prepared(*bytes) : std::nullopt;
        if (!ready)
            continue;
        ++run->running;
        // The callback holds the shared record, which keeps it alive until the last answer
        // arrives, even after the run has ended.
        Pictures::upload(*ready, run->context, [run, at](const ParseResult<QString> &address) {
            --run->running;
            // Answers that arrive after a failure ended the run only lower the running count.
            if (run->ended)
                return;
            if (address.ok()) {
                run->images[at] = address.value();
            } else if (WordImporter::outcomeOf(address.fault()) == WordImporter::Outcome::Failed) {
                end(run, address.fault());
                return;
            }
            uploadMore(run);
        });
    }
    // This ends the run either when the last answer drops running to 0, or at once, before
    // returning, when no upload was started (an empty batch, or no word with a picture to upload).
    if (!run->ended && run->running == 0 && run->next >= run->pairs.size())
        end(run, std::nullopt);
}

} // namespace

bool PictureBatch::isAddress(const QString &picture)
{
    return picture.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
        || picture.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
}

WordImporter::AddBatch PictureBatch::wordsEndpoint(const QString &setId, const QString &from, const QString &to,
                                                   QHash<QString, QString> pictureOf, Source source)
{
    return [setId, from, to, pictureOf = std::move(pictureOf),
            source = std::move(source)](const QList<WordPair> &pairs, QObject *context, WordImporter::BatchDone done) {
        auto run = std::make_shared<Uploads>();
        run->pairs = pairs;
        // One empty address per pair, so images[i] always belongs to pairs[i].
        run->images = QStringList(pairs.size());
        run->pictureOf = pictureOf;
        run->source = source;
        run->context = context;
        run->finished = [setId, from, to, done](const Uploads &uploads, const std::optional<Failure> &failure) {
            if (failure) {
                // Every pair is reported Failed with the same failure, including pairs whose
                // uploads had succeeded.
                done(QList<WordImporter::Outcome>(uploads.pairs.size(), WordImporter::Outcome::Failed), *failure);
                return;
            }
            // If the context was destroyed meanwhile, nothing is stored and done is never called.
            if (uploads.context)
                WordImporter::storeBatch(setId, from, to, uploads.pairs, uploads.images, uploads.context, done);
        };
        uploadMore(run);
    };
}
