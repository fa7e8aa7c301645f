#pragma once

#include "platform/audio_player_service.h"

class QAudioOutput;
class QMediaPlayer;

// Plays sounds from addresses with Qt Multimedia. Without a sound device or
// the GStreamer elements playback needs, play() reports failed().
class AudioPlayer : public AudioPlayerService
{
    Q_OBJECT
public:
    explicit AudioPlayer(QObject *parent = nullptr);

    void play(const QUrl &url) override;
    void stop() override;
    bool isPlaying() const override;

private:
    // The player is made at the first play(), once playback can work.
    bool ensurePlayer(QString *error);
    void fail(const QString &message);
    void failLater(const QString &message);

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    bool m_active = false;
    quint64 m_generation = 0;
};
