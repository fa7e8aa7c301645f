#pragma once

#include "platform/text_to_speech_service.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QPointer>
#include <QTimer>

class QAudioSink;
class QBuffer;

// Speech with libespeak-ng: the text is synthesised into a buffer of 16-bit
// mono samples (one engine for the run) and played through QAudioSink.
// Without a sound device the text is still synthesised and completion is
// reported at once.
class TextToSpeech : public TextToSpeechService
{
    Q_OBJECT
public:
    explicit TextToSpeech(QObject *parent = nullptr);
    ~TextToSpeech() override;

    bool setLanguage(const QString &code) override;
    QString language() const override { return m_language; }
    void setPitch(double pitch) override;
    void setRate(double rate) override;
    void speak(const QString &text) override;
    void stop() override;
    bool isSpeaking() const override { return m_speaking; }

    // The samples of a text with the current language, pitch and rate; empty
    // when the engine could not start or the text is empty.
    QByteArray synthesize(const QString &text);
    // The format of synthesize()'s samples (invalid when the engine did not start).
    QAudioFormat format() const { return m_format; }
    // The engine's scales for the 0..1 settings.
    static int pitchToEngine(double pitch);
    static int rateToEngine(double rate);
    // The voice language chosen for a code, or the empty text when there is none.
    static QString voiceFor(const QString &code);

private:
    void finish();
    void finishLater();

    QString m_language = QStringLiteral("en");
    int m_pitch = 50;
    int m_rate = 175;
    QAudioFormat m_format;
    bool m_speaking = false;
    quint64 m_generation = 0;
    QPointer<QAudioSink> m_sink;
    QBuffer *m_buffer = nullptr;
    QTimer m_watchdog;
};
