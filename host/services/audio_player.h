#pragma once

#include "platform/audio_player_service.h"

class QAudioOutput;
class QMediaPlayer;

// Plays sounds from addresses with Qt Multimedia.
class AudioPlayer : public AudioPlayerService
{
    Q_OBJECT
public:
    explicit AudioPlayer(QObject *parent = nullptr);

    void play(const QUrl &url) override;
    void stop() override;
    bool isPlaying() const override;

private:
    void fail(const QString &message);

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    bool m_active = false;
};
