#include "services/audio_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QLibrary>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaPlayer>

Q_LOGGING_CATEGORY(lcAudio, "vocaby.audio")

namespace {

// Qt Multimedia plays through GStreamer on Linux, and Qt 6.4 crashes when a
// player is made while a needed GStreamer element is not installed. The
// elements are looked up first, through the library Qt loads anyway.
QStringList missingGStreamerElements()
{
    static const QStringList missing = [] {
        QStringList result;
        QLibrary gst(QStringLiteral("gstreamer-1.0"), 0);
        using InitCheck = int (*)(int *, char ***, void **);
        using FactoryFind = void *(*)(const char *);
        using Unref = void (*)(void *);
        auto initCheck = reinterpret_cast<InitCheck>(gst.resolve("gst_init_check"));
        auto find = reinterpret_cast<FactoryFind>(gst.resolve("gst_element_factory_find"));
        auto unref = reinterpret_cast<Unref>(gst.resolve("gst_object_unref"));
        if (!initCheck || !find || !unref || !initCheck(nullptr, nullptr, nullptr))
            return QStringList{QStringLiteral("GStreamer")};
        for (const char *name :
             {"uridecodebin", "decodebin", "audioconvert", "audioresample", "volume", "autoaudiosink"}) {
            void *factory = find(name);
            if (factory)
                unref(factory);
            else
                result.append(QLatin1String(name));
        }
        return result;
    }();
    return missing;
}

} // namespace

AudioPlayer::AudioPlayer(QObject *parent)
    : AudioPlayerService(parent)
{}

bool AudioPlayer::ensurePlayer(QString *error)
{
    if (m_player)
        return true;
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        *error = QStringLiteral("No audio output device");
        return false;
    }
    const QStringList missing = missingGStreamerElements();
    if (!missing.isEmpty()) {
        *error = QStringLiteral("Sound playback is unavailable: GStreamer lacks %1 "
                                "(install gstreamer1.0-plugins-base and -good)")
                     .arg(missing.join(QStringLiteral(", ")));
        return false;
    }
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(this);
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
    return true;
}

void AudioPlayer::play(const QUrl &url)
{
    stop();
    if (!url.isValid() || url.isEmpty()) {
        failLater(QStringLiteral("No sound address"));
        return;
    }
    QString error;
    if (!ensurePlayer(&error)) {
        failLater(error);
        return;
    }
    m_active = true;
    m_player->setSource(url);
    m_player->play();
}

void AudioPlayer::failLater(const QString &message)
{
    m_active = true;
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation, message] {
            if (generation == m_generation)
                fail(message);
        },
        Qt::QueuedConnection);
}

void AudioPlayer::stop()
{
    ++m_generation;
    m_active = false;
    if (m_player) {
        m_player->stop();
        m_player->setSource(QUrl());
    }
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
    if (m_player)
        m_player->stop();
    qCWarning(lcAudio).noquote() << message;
    emit failed(message);
}
