#pragma once

#include "platform/text_to_speech_service.h"
#include "services/speech_engine.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QPointer>
#include <QTimer>

class QAudioSink;
class SpeechStream;

// Speech with libespeak-ng. speak() hands the text to the process's speech
// engine, which synthesises it on its own thread into 16-bit mono samples;
// playback through QAudioSink starts with the first piece while the engine
// works on the rest, so a long text neither blocks the window nor waits to
// be synthesised whole. Without a sound device the text is still
// synthesised, and completion is reported when the engine is done with it.
class TextToSpeech : public TextToSpeechService
{
    Q_OBJECT
public:
    explicit TextToSpeech(QObject *parent = nullptr);
    ~TextToSpeech() override;

    bool setLanguage(const QString &code) override;
    QString language() const override { return m_voice.language; }
    void setPitch(double pitch) override;
    void setRate(double rate) override;
    void speak(const QString &text) override;
    void stop() override;
    bool isSpeaking() const override { return m_speaking; }

    // The samples of a text with the current language, pitch and rate, all
    // at once (waiting for the engine); empty when the engine could not
    // start or the text is empty.
    QByteArray synthesize(const QString &text);
    // The format of the samples (invalid when the engine did not start).
    QAudioFormat format() const;
    // The engine's scales for the 0..1 settings.
    static int pitchToEngine(double pitch);
    static int rateToEngine(double rate);
    // The voice language chosen for a code, or the empty text when there is none.
    static QString voiceFor(const QString &code);

private:
    // The engine, listened to from the first text spoken on. The engine
    // starts at its first use: its start reads the phoneme data and every
    // voice, which the program's own start does not need.
    SpeechEngine *listenedEngine();
    void onSamples(quint64 text, const QByteArray &pcm);
    void onSynthesized(quint64 text);
    // Opens the sound device for the text's samples; false when there is none.
    bool startPlayback(const QByteArray &first);
    void onPlaybackState();
    void finish();
    // finish() after a while, unless speech has been stopped or restarted meanwhile.
    void finishAfter(int milliseconds);

    SpeechVoice m_voice;
    bool m_listening = false;
    bool m_speaking = false;
    quint64 m_generation = 0;
    quint64 m_text = 0;         // the engine's number of the text being synthesised
    bool m_synthesized = false; // the engine is done with the text
    bool m_silent = false;      // no sound device for the text
    qint64 m_written = 0;       // bytes of samples handed to the device
    QPointer<QAudioSink> m_sink;
    QPointer<SpeechStream> m_stream;
    QTimer m_watchdog;
};
