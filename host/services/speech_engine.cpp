/*
 * Wraps espeak-ng in one engine object that lives on its own thread, created at first use and shut
 * down when the application ends. admit gives each text a number that stays wanted until it
 * finishes or is cancelled. The synthesis callback checks that set at every piece of samples and
 * stops the engine once the text is no longer wanted. synthesize reports by signals; synthesizeAll
 * blocks until the whole sound is ready.
 */
#include "services/speech_engine.h"

#include <espeak-ng/speak_lib.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QThread>

#include <utility>

Q_LOGGING_CATEGORY(lcSpeechEngine, "vocaby.speech")

namespace {

SpeechEngine *s_engine = nullptr;

// A text under synthesis: where its samples go. take() answers false to
// stop the synthesis.
struct Collection
{
    std::function<bool(const short *wav, int count)> take;
};

// Returning 0 lets the synthesis go on, so with no event list or collection the samples are simply
// not kept.
int collectSamples(short *wav, int count, espeak_EVENT *events)
{
    auto *collection = events ? static_cast<Collection *>(events->user_data) : nullptr;
    if (!collection)
        return 0;
    return collection->take(wav, count) ? 0 : 1; // 1 makes the engine stop
}

} // namespace

SpeechEngine *SpeechEngine::instance()
{
    // Made on the user-interface thread, at the first use.
    if (!s_engine) {
        s_engine = new SpeechEngine;
        // qAddPostRoutine runs shutDown while the QCoreApplication is being destroyed, so the
        // speech thread is stopped before the program ends.
        qAddPostRoutine(&SpeechEngine::shutDown);
    }
    return s_engine;
}

SpeechEngine::SpeechEngine()
    : m_thread(new QThread)
    , m_started(m_startedPromise.get_future().share())
{
    m_thread->setObjectName(QStringLiteral("speech"));
    // After the move, queued calls such as start and run execute on the speech thread, one at a
    // time, in the order they were queued.
    moveToThread(m_thread);
    // The engine goes with its thread, on that thread.
    connect(m_thread, &QThread::finished, this, &QObject::deleteLater);
    m_thread->start();
    QMetaObject::invokeMethod(
        this, [this] { start(); }, Qt::QueuedConnection);
}

SpeechEngine::~SpeechEngine()
{
    if (m_sampleRate > 0)
        espeak_Terminate();
}

void SpeechEngine::shutDown()
{
    SpeechEngine *engine = std::exchange(s_engine, nullptr);
    if (!engine)
        return;
    engine->m_closing = true; // a running synthesis stops at its next piece
    QThread *thread = engine->m_thread;
    thread->quit();
    thread->wait();
    delete thread;
}

void SpeechEngine::start()
{
    // espeak_Initialize returns the sample rate, or zero or less on failure. pieceMs is the length
    // in milliseconds of the sound passed to each callback, and so also how often a cancellation
    // is noticed.
    m_sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, pieceMs, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (m_sampleRate <= 0) {
        m_sampleRate = 0;
        qCWarning(lcSpeechEngine) << "the speech engine espeak-ng could not start";
    } else {
        espeak_SetSynthCallback(collectSamples);
        const espeak_VOICE **voices = espeak_ListVoices(nullptr);
        for (int i = 0; voices && voices[i]; ++i) {
            // A list of (priority byte, language text, NUL), ended by a NUL.
            const char *entry = voices[i]->languages;
            while (entry && *entry) {
                const char *name = entry + 1;
                // Language names are kept in lower case, so lookups must use lower case too.
                m_languages.insert(QString::fromLatin1(name).toLower());
                entry = name + qstrlen(name) + 1;
            }
        }
    }
    // The promise is fulfilled even when initialization fails, so waitStarted returns; callers
    // then see a sample rate of 0 and no languages.
    m_startedPromise.set_value();
}

void SpeechEngine::waitStarted() const
{
    m_started.wait();
}

int SpeechEngine::sampleRate() const
{
    waitStarted();
    return m_sampleRate;
}

QSet<QString> SpeechEngine::languages() const
{
    waitStarted();
    return m_languages;
}

quint64 SpeechEngine::admit()
{
    const quint64 text = ++m_lastText;
    QMutexLocker lock(&m_mutex);
    m_wanted.insert(text);
    return text;
}

bool SpeechEngine::wanted(quint64 text) const
{
    if (m_closing)
        return false;
    QMutexLocker lock(&m_mutex);
    return m_wanted.contains(text);
}

void SpeechEngine::forget(quint64 text)
{
    QMutexLocker lock(&m_mutex);
    m_wanted.remove(text);
}

quint64 SpeechEngine::synthesize(const QString &text, const SpeechVoice &voice)
{
    const quint64 number = admit();
    QMetaObject::invokeMethod(
        this, [this, number, text, voice] { run(number, text, voice); }, Qt::QueuedConnection);
    return number;
}

// Cancelling only removes the number. A running synthesis stops at its next piece, and a queued
// one returns false before it starts; either way it ends with finished(text, false).
void SpeechEngine::cancel(quint64 text)
{
    forget(text);
}

QByteArray SpeechEngine::synthesizeAll(const QString &text, const SpeechVoice &voice)
{
    const quint64 number = admit();
    QByteArray all;
    // BlockingQueuedConnection runs the lambda on the speech thread and waits for it, which keeps
    // the captured references valid. Calling it from the speech thread itself would deadlock.
    QMetaObject::invokeMethod(
        this,
        [&] {
            const auto append = [&all](const char *data, int bytes) { all.append(data, bytes); };
            // A failed or cancelled synthesis gives an empty array, not partial sound.
            if (!synthesizeHere(number, text, voice, append))
                all.clear();
            forget(number);
        },
        Qt::BlockingQueuedConnection);
    return all;
}

void SpeechEngine::run(quint64 text, const QString &words, const SpeechVoice &voice)
{
    const bool completed = synthesizeHere(
        text, words, voice, [this, text](const char *data, int bytes) { emit samples(text, QByteArray(data, bytes)); });
    forget(text);
    emit finished(text, completed);
}

bool SpeechEngine::synthesizeHere(quint64 text, const QString &words, const SpeechVoice &voice, const Sink &sink)
{
    // Blank text, an engine that failed to start, or a text cancelled while queued ends at once
    // with false.
    if (m_sampleRate <= 0 || words.trimmed().isEmpty() || !wanted(text))
        return false;

    espeak_VOICE chosen{};
    const QByteArray language = voice.language.toLatin1();
    chosen.languages = language.constData();
    // A language that espeak cannot select falls back to English.
    if (espeak_SetVoiceByProperties(&chosen) != EE_OK) {
        chosen.languages = "en";
        espeak_SetVoiceByProperties(&chosen);
    }
    espeak_SetParameter(espeakRATE, voice.rate, 0);
    espeak_SetParameter(espeakPITCH, voice.pitch, 0);

    Collection collection{[&](const short *wav, int count) {
        if (!wanted(text))
            return false;
        // count is in 16-bit samples, so with 2-byte shorts 512 samples become 1024 bytes for the
        // sink.
        if (wav && count > 0)
            sink(reinterpret_cast<const char *>(wav), count * int(sizeof(short)));
        return true;
    }};
    const QByteArray utf8 = words.toUtf8();
    // The size includes the terminating NUL; in synchronous mode every callback runs before
    // espeak_Synth returns.
    const espeak_ERROR error = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                            espeakCHARS_UTF8, nullptr, &collection);
    if (!wanted(text))
        return false; // cancelled: the engine was told to stop
    if (error != EE_OK) {
        qCWarning(lcSpeechEngine) << "the speech engine failed with code" << int(error);
        return false;
    }
    return true;
}
