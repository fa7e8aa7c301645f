#pragma once

#include "app_global.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class TextToSpeechService;

// Speech output for the whole application: one engine (the host's
// text-to-speech service), one text at a time. QML singleton `PlaySound`.
class APP_EXPORT PlaySound : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
public:
    static PlaySound *instance();
    static PlaySound *create(QQmlEngine *, QJSEngine *);

    // Stops what is being spoken, then speaks `text` in the language `lang`
    // (a catalogue code) with pitch and rate 0.7. Returns at once; `playing`
    // stays true until the engine reports the text spoken.
    static void playSound(const QString &text, const QString &lang = QStringLiteral("en"));
    static void stopSound();
    static bool playing() { return instance()->m_playing; }

    Q_INVOKABLE void play(const QString &text, const QString &lang = QStringLiteral("en")) { playSound(text, lang); }
    Q_INVOKABLE void stop() { stopSound(); }
    bool isPlaying() const { return m_playing; }

    static constexpr double pitch = 0.7;
    static constexpr double rate = 0.7;

signals:
    void playingChanged();

private:
    explicit PlaySound(QObject *parent = nullptr);
    // The speech engine, looked up at first use and kept for the run.
    TextToSpeechService *engine();
    void setPlaying(bool playing);

    QPointer<TextToSpeechService> m_engine;
    bool m_playing = false;
};
