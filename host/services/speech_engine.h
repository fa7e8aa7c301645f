#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <future>

class QThread;

// What a text is spoken with: a voice language of the engine ("en", "pt-br",
// ...), its pitch (0..100, 50 normal) and its rate (words a minute).
struct SpeechVoice
{
    QString language = QStringLiteral("en");
    int pitch = 50;
    int rate = 175;
};

// The one libespeak-ng engine of the process, on a thread of its own: every
// call into the library is made there (its start, the voice list, each
// synthesis), so no caller waits for a long text. Texts are synthesised one
// after another into 16-bit mono samples, handed out piece by piece while
// the engine works on the rest. The engine starts in the background when
// first used and stops when the application object goes.
class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    static SpeechEngine *instance();

    // The samples' rate; 0 when the engine could not start. The first
    // questions wait until the engine has started.
    int sampleRate() const;
    // The languages of the installed voices, in lower case.
    QSet<QString> languages() const;

    // Queues a text and returns its number. samples() follows with its
    // pieces in order, then finished() once, also when it is cancelled.
    quint64 synthesize(const QString &text, const SpeechVoice &voice);
    // Ends a queued or running text within one piece; its finished() says
    // it was not completed.
    void cancel(quint64 text);
    // All the samples of a text, waiting for them; empty when the engine
    // failed. For checks and tools, not for the user-interface thread.
    QByteArray synthesizeAll(const QString &text, const SpeechVoice &voice);

    // The length of the pieces handed out, in milliseconds of sound.
    static constexpr int pieceMs = 250;

signals:
    // Emitted on the engine's thread: connect with a queued connection.
    void samples(quint64 text, const QByteArray &pcm);
    void finished(quint64 text, bool completed);

private:
    using Sink = std::function<void(const char *data, int bytes)>;

    SpeechEngine();
    ~SpeechEngine() override;
    static void shutDown();

    // On the engine's thread.
    void start();
    void run(quint64 text, const QString &words, const SpeechVoice &voice);
    bool synthesizeHere(quint64 text, const QString &words, const SpeechVoice &voice, const Sink &sink);

    // A new text's number, wanted until it ends or is cancelled.
    quint64 admit();
    bool wanted(quint64 text) const;
    void forget(quint64 text);
    void waitStarted() const;

    QThread *m_thread = nullptr;
    std::promise<void> m_startedPromise;
    std::shared_future<void> m_started;
    int m_sampleRate = 0;      // set once on start
    QSet<QString> m_languages; // set once on start
    mutable QMutex m_mutex;
    QSet<quint64> m_wanted; // queued or running, not cancelled
    std::atomic<quint64> m_lastText{0};
    std::atomic<bool> m_closing{false};
};
