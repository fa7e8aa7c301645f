#include "services/text_to_speech.h"

#include <espeak-ng/speak_lib.h>

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QHash>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QSet>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcSpeech, "vocaby.speech")

namespace {

// The engine is process-wide: it is started once and kept for the run.
int engineSampleRate()
{
    static const int rate = [] {
        const int result = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                                             espeakINITIALIZE_DONT_EXIT);
        if (result <= 0)
            qCWarning(lcSpeech) << "the speech engine espeak-ng could not start";
        return result;
    }();
    return rate;
}

int collectSamples(short *wav, int count, espeak_EVENT *events)
{
    auto *buffer = events ? static_cast<QByteArray *>(events->user_data) : nullptr;
    if (wav && count > 0 && buffer)
        buffer->append(reinterpret_cast<const char *>(wav), count * int(sizeof(short)));
    return 0;
}

const QSet<QString> &engineLanguages()
{
    static const QSet<QString> languages = [] {
        QSet<QString> result;
        if (engineSampleRate() <= 0)
            return result;
        const espeak_VOICE **voices = espeak_ListVoices(nullptr);
        for (int i = 0; voices && voices[i]; ++i) {
            // A list of (priority byte, language text, NUL), ended by a NUL.
            const char *entry = voices[i]->languages;
            while (entry && *entry) {
                const char *name = entry + 1;
                result.insert(QString::fromLatin1(name).toLower());
                entry = name + qstrlen(name) + 1;
            }
        }
        return result;
    }();
    return languages;
}

}

TextToSpeech::TextToSpeech(QObject *parent)
    : TextToSpeechService(parent)
{
    const int sampleRate = engineSampleRate();
    if (sampleRate > 0) {
        m_format.setSampleRate(sampleRate);
        m_format.setChannelCount(1);
        m_format.setSampleFormat(QAudioFormat::Int16);
    }
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        qCWarning(lcSpeech) << "the sound device did not finish playing; speech ended";
        finish();
    });
}

TextToSpeech::~TextToSpeech()
{
    stop();
}

QString TextToSpeech::voiceFor(const QString &code)
{
    static const QHash<QString, QString> aliases = {
        {QStringLiteral("zh"), QStringLiteral("cmn")},
        {QStringLiteral("zh-cn"), QStringLiteral("cmn")},
        {QStringLiteral("zh-tw"), QStringLiteral("cmn")},
        {QStringLiteral("no"), QStringLiteral("nb")},
        {QStringLiteral("iw"), QStringLiteral("he")},
        {QStringLiteral("in"), QStringLiteral("id")},
        {QStringLiteral("tl"), QStringLiteral("fil")},
    };
    const QSet<QString> &languages = engineLanguages();
    QString wanted = code.trimmed().toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    if (wanted.isEmpty())
        return QString();
    wanted = aliases.value(wanted, wanted);
    if (languages.contains(wanted))
        return wanted;
    const QString base = wanted.section(QLatin1Char('-'), 0, 0);
    const QString aliasedBase = aliases.value(base, base);
    if (languages.contains(aliasedBase))
        return aliasedBase;
    return QString();
}

bool TextToSpeech::setLanguage(const QString &code)
{
    const QString voice = voiceFor(code);
    if (voice.isEmpty()) {
        qCInfo(lcSpeech) << "no voice for language" << code << "- speaking English";
        m_language = QStringLiteral("en");
        return false;
    }
    m_language = voice;
    return true;
}

int TextToSpeech::pitchToEngine(double pitch)
{
    // 0..1 onto the engine's 0..100, 0.5 being its normal 50.
    return int(std::lround(std::clamp(pitch, 0.0, 1.0) * 100.0));
}

int TextToSpeech::rateToEngine(double rate)
{
    // 0..1 onto 80..270 words a minute, 0.5 being the engine's normal 175.
    return int(std::lround(80.0 + std::clamp(rate, 0.0, 1.0) * 190.0));
}

void TextToSpeech::setPitch(double pitch)
{
    m_pitch = pitchToEngine(pitch);
}

void TextToSpeech::setRate(double rate)
{
    m_rate = rateToEngine(rate);
}

QByteArray TextToSpeech::synthesize(const QString &text)
{
    QByteArray samples;
    if (text.trimmed().isEmpty() || engineSampleRate() <= 0)
        return samples;

    espeak_VOICE voice{};
    const QByteArray language = m_language.toLatin1();
    voice.languages = language.constData();
    if (espeak_SetVoiceByProperties(&voice) != EE_OK) {
        voice.languages = "en";
        espeak_SetVoiceByProperties(&voice);
    }
    espeak_SetParameter(espeakRATE, m_rate, 0);
    espeak_SetParameter(espeakPITCH, m_pitch, 0);
    espeak_SetSynthCallback(collectSamples);

    const QByteArray utf8 = text.toUtf8();
    const espeak_ERROR error = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0,
                                            POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &samples);
    if (error != EE_OK) {
        qCWarning(lcSpeech) << "the speech engine failed with code" << int(error);
        return QByteArray();
    }
    return samples;
}

void TextToSpeech::speak(const QString &text)
{
    stop();
    m_speaking = true;
    const QByteArray samples = synthesize(text);

    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (samples.isEmpty() || device.isNull() || !device.isFormatSupported(m_format)) {
        if (!samples.isEmpty())
            qCInfo(lcSpeech) << "no sound device for speech";
        finishLater();
        return;
    }

    m_buffer = new QBuffer(this);
    m_buffer->setData(samples);
    m_buffer->open(QIODevice::ReadOnly);
    m_sink = new QAudioSink(device, m_format, this);
    connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (!m_sink)
            return;
        if (state == QAudio::IdleState
            || (state == QAudio::StoppedState && m_sink->error() != QAudio::NoError)) {
            finish();
        }
    });
    const qint64 durationMs = m_format.durationForBytes(samples.size()) / 1000;
    m_watchdog.start(int(durationMs) + 3000);
    m_sink->start(m_buffer);
    if (m_sink->error() != QAudio::NoError) {
        qCInfo(lcSpeech) << "the sound device refused speech";
        finishLater();
    }
}

void TextToSpeech::stop()
{
    m_watchdog.stop();
    m_speaking = false;
    ++m_generation;
    if (m_sink) {
        QAudioSink *sink = m_sink;
        m_sink = nullptr;
        sink->disconnect(this);
        sink->stop();
        sink->deleteLater();
    }
    if (m_buffer) {
        m_buffer->deleteLater();
        m_buffer = nullptr;
    }
}

void TextToSpeech::finishLater()
{
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(this, [this, generation] {
        if (generation == m_generation)
            finish();
    }, Qt::QueuedConnection);
}

void TextToSpeech::finish()
{
    if (!m_speaking)
        return;
    stop();
    emit completed();
}
