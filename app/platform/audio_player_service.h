#pragma once

#include "app_global.h"

#include <QObject>
#include <QString>
#include <QUrl>

// Plays one sound from an address (a pronunciation file of the dictionary).
// Only one sound plays at a time: play() stops the one before.
class APP_EXPORT AudioPlayerService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts playing; the outcome arrives as finished() or failed().
    virtual void play(const QUrl &url) = 0;
    // Stops the current sound; neither finished() nor failed() follows.
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;

signals:
    // The sound played to its end.
    void finished();
    // The sound could not be loaded or played (bad address, no network,
    // unknown format, no audio device).
    void failed(const QString &message);
};
