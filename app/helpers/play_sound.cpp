#include "helpers/play_sound.h"

#include "helpers/set_if_changed.h"
#include "platform/channels.h"
#include "platform/service_registry.h"
#include "platform/text_to_speech_service.h"

#include <QJSEngine>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPlaySound, "vocaby.speech")

PlaySound::PlaySound(QObject *parent)
    : QObject(parent)
{}

PlaySound *PlaySound::instance()
{
    static PlaySound *sound = new PlaySound();
    return sound;
}

PlaySound *PlaySound::create(QQmlEngine *, QJSEngine *)
{
    PlaySound *sound = instance();
    QJSEngine::setObjectOwnership(sound, QJSEngine::CppOwnership);
    return sound;
}

TextToSpeechService *PlaySound::engine()
{
    if (!m_engine) {
        m_engine = ServiceRegistry::instance().get<TextToSpeechService>(Channels::textToSpeech);
        if (!m_engine) {
            qCWarning(lcPlaySound) << "no text-to-speech service; nothing is spoken";
            return nullptr;
        }
        connect(m_engine, &TextToSpeechService::completed, this, [this] { setPlaying(false); });
    }
    return m_engine;
}

void PlaySound::setPlaying(bool playing)
{
    setIfChanged(m_playing, playing, this, &PlaySound::playingChanged);
}

void PlaySound::playSound(const QString &text, const QString &lang)
{
    PlaySound *sound = instance();
    stopSound();
    TextToSpeechService *speech = sound->engine();
    if (!speech)
        return;
    // A language without a voice speaks English; the engine reports that, it is not an error here.
    speech->setLanguage(lang);
    speech->setPitch(pitch);
    speech->setRate(rate);
    sound->setPlaying(true);
    speech->speak(text);
}

void PlaySound::stopSound()
{
    PlaySound *sound = instance();
    sound->setPlaying(false);
    if (TextToSpeechService *speech = sound->m_engine)
        speech->stop();
}
