/*
 * Speaks one text at a time through the shared SpeechEngine and a QAudioSink. speak() stops any
 * earlier text and queues the new one; onSamples() opens the device on the first piece and appends
 * later ones to a SpeechStream, and onSynthesized() closes the stream. onPlaybackState() then
 * waits until the device has drained and ends with finish(), which emits completed() once. Texts
 * are matched by the engine's number, and m_generation discards delayed finishes from an earlier
 * text. A watchdog ends speech when the device stops reading.
 */
#include "services/text_to_speech.h"

#include "services/speech_stream.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QHash>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QSet>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcSpeech, "vocaby.speech")

TextToSpeech::TextToSpeech(QObject *parent)
    : TextToSpeechService(parent)
{
    m_watchdog.setSingleShot(true);
    // Restarted with each piece, so it fires only when no piece has come and the device has not
    // played out what it holds.
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        qCWarning(lcSpeech) << "the sound device did not finish playing; speech ended";
        finish();
    });
}

TextToSpeech::~TextToSpeech()
{
    stop();
}

SpeechEngine *TextToSpeech::listenedEngine()
{
    SpeechEngine *engine = SpeechEngine::instance();
    // Connected once per object; queued because the engine emits on its own thread.
    if (!m_listening) {
        m_listening = true;
        connect(engine, &SpeechEngine::samples, this, &TextToSpeech::onSamples, Qt::QueuedConnection);
        connect(
            engine, &SpeechEngine::finished, this, [this](quint64 text) { onSynthesized(text); }, Qt::QueuedConnection);
    }
    return engine;
}

QAudioFormat TextToSpeech::format() const
{
    QAudioFormat format;
    const int sampleRate = SpeechEngine::instance()->sampleRate();
    // A default QAudioFormat is invalid, so callers and isFormatSupported() see that there is no
    // engine.
    if (sampleRate > 0) {
        format.setSampleRate(sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
    }
    return format;
}

QString TextToSpeech::voiceFor(const QString &code)
{
    static const QHash<QString, QString> aliases = {
        {QStringLiteral("zh"), QStringLiteral("cmn")},    {QStringLiteral("zh-cn"), QStringLiteral("cmn")},
        {QStringLiteral("zh-tw"), QStringLiteral("cmn")}, {QStringLiteral("no"), QStringLiteral("nb")},
        {QStringLiteral("iw"), QStringLiteral("he")},     {QStringLiteral("in"), QStringLiteral("id")},
        {QStringLiteral("tl"), QStringLiteral("fil")},
    };
    const QSet<QString> languages = SpeechEngine::instance()->languages();
    // "zh_TW" becomes "zh-tw", then through the aliases "cmn"; a code with no installed voice
    // falls back to its base, so "no-NO" tries "nb".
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
        m_voice.language = QStringLiteral("en");
        return false;
    }
    m_voice.language = voice;
    return true;
}

// -0.2 clamps to 0, giving 0; 0.73 gives 73.
int TextToSpeech::pitchToEngine(double pitch)
{
    // 0..1 onto the engine's 0..100, 0.5 being its normal 50.
    return int(std::lround(std::clamp(pitch, 0.0, 1.0) * 100.0));
}

// 0 gives 80, 0.5 gives 175, 1 gives 270, and anything above 1 also gives 270.
int TextToSpeech::rateToEngine(double rate)
{
    // 0..1 onto 80..270 words a minute, 0.5 being the engine's normal 175.
    return int(std::lround(80.0 + std::clamp(rate, 0.0, 1.0) * 190.0));
}

void TextToSpeech::setPitch(double pitch)
{
    m_voice.pitch = pitchToEngine(pitch);
}

void TextToSpeech::setRate(double rate)
{
    m_voice.rate = rateToEngine(rate);
}

QByteArray TextToSpeech::synthesize(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QByteArray();
    return SpeechEngine::instance()->synthesizeAll(text, m_voice);
}

void TextToSpeech::speak(const QString &text)
{
    // Cancels the earlier text and closes its device, so its late pieces and finishes are ignored.
    stop();
    m_speaking = true;
    SpeechEngine *engine = listenedEngine();
    if (text.trimmed().isEmpty() || engine->sampleRate() <= 0) {
        // completed() is emitted from the event loop, not during speak(), so a caller can connect
        // or react after speak() returns.
        finishAfter(0);
        return;
    }
    m_text = engine->synthesize(text, m_voice);
}

void TextToSpeech::onSamples(quint64 text, const QByteArray &pcm)
{
    // Pieces of an earlier text, or of a text whose device failed, are dropped.
    if (text != m_text || !m_speaking || m_silent)
        return;
    if (m_stream)
        m_stream->append(pcm);
    else if (!startPlayback(pcm))
        m_silent = true;
    m_written += pcm.size();
    // The sound device has until the samples not yet read are played, and a little more.
    if (m_stream) {
        // With 16000 Hz 16-bit mono, 8000 unread bytes are 250 ms, so the watchdog gets 3250 ms.
        const qint64 unplayedMs = format().durationForBytes(m_stream->bytesAvailable()) / 1000;
        m_watchdog.start(int(unplayedMs) + 3000);
    }
}

bool TextToSpeech::startPlayback(const QByteArray &first)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    const QAudioFormat format = this->format();
    // A device that cannot take the engine's format counts as no device; the text is still
    // synthesised and completion then comes from onSynthesized().
    if (device.isNull() || !device.isFormatSupported(format)) {
        qCInfo(lcSpeech) << "no sound device for speech";
        return false;
    }
    // Not a child: it goes with deleteLater() only, since the sound system's
    // end of a sink runs the event loop, which must not meet a pending delete.
    auto *sink = new QAudioSink(device, format);
    // The first piece is in the stream before the device opens it: the
    // device then starts playing once it holds that much, not a full buffer.
    auto *stream = new SpeechStream(sink);
    stream->append(first);
    connect(sink, &QAudioSink::stateChanged, this, &TextToSpeech::onPlaybackState);
    sink->start(stream);
    if (sink->error() != QAudio::NoError) {
        qCInfo(lcSpeech) << "the sound device refused speech";
        // Disconnected before deleteLater() so no state change of the refused sink reaches
        // onPlaybackState().
        sink->disconnect(this);
        sink->deleteLater();
        return false;
    }
    m_sink = sink;
    m_stream = stream;
    return true;
}

void TextToSpeech::onSynthesized(quint64 text)
{
    if (text != m_text || !m_speaking)
        return;
    // Clearing the number stops a later stop() from cancelling a text the engine has already
    // finished.
    m_text = 0;
    m_synthesized = true;
    if (!m_stream) {
        finish(); // nothing to play, or nowhere to play it
        return;
    }
    m_stream->closeWriting();
    // The device may already be idle, having read everything before the close, and then no further
    // state change would come.
    onPlaybackState();
}

void TextToSpeech::onPlaybackState()
{
    if (!m_sink)
        return;
    const QAudio::State state = m_sink->state();
    // Idle before the end is only an underrun while the next piece is being synthesised, so speech
    // goes on.
    if (state == QAudio::IdleState && m_synthesized && m_stream->atEnd()) {
        // All is read; what the device still holds plays out before the end.
        const qint64 heldMs = (format().durationForBytes(m_written) - m_sink->processedUSecs()) / 1000;
        m_watchdog.stop();
        finishAfter(int(std::clamp<qint64>(heldMs, 0, 10000)));
    } else if (state == QAudio::StoppedState && m_sink->error() != QAudio::NoError) {
        qCInfo(lcSpeech) << "the sound device stopped speech with error" << m_sink->error();
        finish();
    }
}

void TextToSpeech::stop()
{
    m_watchdog.stop();
    m_speaking = false;
    // Invalidates every pending finishAfter() timer, so a new speak() is not ended by the previous
    // text's timer.
    ++m_generation;
    if (m_text) {
        SpeechEngine::instance()->cancel(m_text);
        m_text = 0;
    }
    m_synthesized = false;
    m_silent = false;
    m_written = 0;
    if (m_sink) {
        QAudioSink *sink = m_sink;
        m_sink = nullptr;
        m_stream = nullptr;
        // Disconnected first, so the stopped state that stop() causes does not reach
        // onPlaybackState().
        sink->disconnect(this);
        sink->stop();
        sink->deleteLater(); // and its stream with it
    }
}

void TextToSpeech::finishAfter(int milliseconds)
{
    const quint64 generation = m_generation;
    QTimer::singleShot(milliseconds, this, [this, generation] {
        if (generation == m_generation)
            finish();
    });
}

void TextToSpeech::finish()
{
    // Only the first of the watchdog, a device error or a finishAfter() timer emits completed();
    // stop() clears m_speaking for the rest.
    if (!m_speaking)
        return;
    stop();
    emit completed();
}
