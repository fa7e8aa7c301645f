#pragma once

#include "app_global.h"
#include "controllers/word_importer.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

// How a batch of words with pictures is stored: the pictures of its words
// are uploaded (made ready by UploadPicture), a few side by side on the
// app's connections to the server, then the batch goes to the words
// endpoint with their addresses, each word with its own picture. A picture
// given as a web address goes as it is. A picture that is missing,
// unreadable or refused by the server leaves its word without one; a failed
// upload (no answer, a server error, the session ended) fails the batch.
class APP_EXPORT PictureBatch
{
public:
    // The bytes of a picture by its name in the file; none when missing.
    using Source = std::function<std::optional<QByteArray>(const QString &name)>;

    // Uploads under way at once: Qt's network access keeps up to six
    // connections to a server, so five leave one for the rest of the app.
    static constexpr int parallelUploads = 5;

    // pictureOf: the picture name of each word that has one.
    static WordImporter::AddBatch wordsEndpoint(const QString &setId, const QString &from, const QString &to,
                                                QHash<QString, QString> pictureOf, Source source);
    // Whether a picture name is a web address that needs no upload.
    static bool isAddress(const QString &picture);
};
