#include "services/audio_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaPlayer>

Q_LOGGING_CATEGORY(lcAudio, "vocaby.audio")

AudioPlayer::AudioPlayer(QObject *parent)
    : AudioPlayerService(parent)
    , m_player(new QMediaPlayer(this))
    , m_output(new QAudioOutput(this))
{
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (!m_active)
            return;
        if (status == QMediaPlayer::EndOfMedia) {
            m_active = false;
            emit finished();
        } else if (status == QMediaPlayer::InvalidMedia) {
            fail(QStringLiteral("The sound cannot be played: ") + m_player->errorString());
        }
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &text) {
        if (m_active)
            fail(QStringLiteral("The sound cannot be played: ") + text);
    });
}

void AudioPlayer::play(const QUrl &url)
{
    stop();
    if (!url.isValid() || url.isEmpty()) {
        m_active = true;
        QMetaObject::invokeMethod(this, [this] { fail(QStringLiteral("No sound address")); },
                                  Qt::QueuedConnection);
        return;
    }
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        m_active = true;
        QMetaObject::invokeMethod(this, [this] { fail(QStringLiteral("No audio output device")); },
                                  Qt::QueuedConnection);
        return;
    }
    m_active = true;
    m_player->setSource(url);
    m_player->play();
}

void AudioPlayer::stop()
{
    m_active = false;
    m_player->stop();
    m_player->setSource(QUrl());
}

bool AudioPlayer::isPlaying() const
{
    return m_active;
}

void AudioPlayer::fail(const QString &message)
{
    if (!m_active)
        return;
    m_active = false;
    m_player->stop();
    qCWarning(lcAudio).noquote() << message;
    emit failed(message);
}
