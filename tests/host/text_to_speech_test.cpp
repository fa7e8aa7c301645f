/*
 * Tests TextToSpeech on the real SpeechEngine. It covers language codes mapped to voices, direct
 * synthesis to 16-bit mono PCM, the rate and pitch mappings, and speak() and stop() on a long
 * text. EngineWatch listens to the engine singleton for what the user-interface thread receives.
 * Its samples and finished slots are queued, while one direct connection marks the moment the
 * engine thread itself finishes. That lets a test check that the first sound arrives before
 * synthesis ends. pitchHz estimates a voice's fundamental frequency so two recordings can be
 * compared.
 */
#include "services/speech_engine.h"
#include "services/text_to_speech.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <cmath>

namespace {

// The sentence is 71 characters long, trailing space included.
const QString kSentence = QStringLiteral("The quick brown fox jumps over the lazy dog near the quiet river bank. ");

// A long text read aloud, like an AI content text: more than 20 KB.
QString longText()
{
    QString text;
    // The loop stops at 289 sentences, 20519 characters. The text is ASCII, so this equals its
    // UTF-8 size, which is checked later.
    while (text.size() < 20 * 1024)
        text += kSentence;
    return text;
}

// What the speech engine hands out, as the user-interface thread receives it.
class EngineWatch : public QObject
{
public:
    EngineWatch()
    {
        SpeechEngine *engine = SpeechEngine::instance();
        // Seen on the engine's own thread, the moment a text is done.
        connect(
            engine, &SpeechEngine::finished, this, [this](quint64) { engineDone = true; }, Qt::DirectConnection);
        connect(
            engine, &SpeechEngine::samples, this,
            [this](quint64, const QByteArray &pcm) {
                // Only the first piece records whether the engine had already finished.
                if (pieces++ == 0)
                    doneAtFirstPiece = engineDone.load();
                bytes += pcm.size();
                // Every piece is kept so that length and pitch can be measured on the spoken
                // sound.
                all += pcm;
            },
            Qt::QueuedConnection);
        connect(
            engine, &SpeechEngine::finished, this,
            [this](quint64, bool whole) {
                finished = true;
                // whole is false when the engine gave the text up, as a test below expects after
                // stop().
                completed = whole;
            },
            Qt::QueuedConnection);
    }

    std::atomic<bool> engineDone{false};
    int pieces = 0;
    bool doneAtFirstPiece = false;
    qint64 bytes = 0;
    QByteArray all;
    bool finished = false;
    bool completed = false;
};

// The fundamental frequency of the loudest 40 ms of voice, by autocorrelation.
double pitchHz(const QByteArray &pcm, int sampleRate)
{
    // The bytes are read as signed 16-bit samples, two bytes each, matching the Int16 format
    // checked in the first test.
    const auto *samples = reinterpret_cast<const qint16 *>(pcm.constData());
    const qsizetype count = pcm.size() / 2;
    // A frame is 40 ms, for example 882 samples at 22050 Hz. Frames start half a frame apart, so
    // they overlap.
    const qsizetype frame = sampleRate / 25;
    qsizetype loudest = 0;
    double loudestEnergy = 0;
    // No frame may run past the end; if the sound is shorter than one frame, loudest stays 0.
    for (qsizetype start = 0; start + frame < count; start += frame / 2) {
        double energy = 0;
        for (qsizetype i = start; i < start + frame; ++i)
            energy += double(samples[i]) * samples[i];
        if (energy > loudestEnergy) {
            loudestEnergy = energy;
            loudest = start;
        }
    }
    int bestLag = 0;
    double best = 0;
    // Lags span 50 to 400 Hz, which at 22050 Hz is 55 to 441 samples. The loop also stops where
    // loudest + frame + lag would reach the end of the samples.
    for (int lag = sampleRate / 400; lag <= sampleRate / 50 && loudest + frame + lag < count; ++lag) {
        double sum = 0;
        for (qsizetype i = loudest; i < loudest + frame; ++i)
            sum += double(samples[i]) * samples[i + lag];
        // The lag with the largest correlation is taken as the period. A best lag of 110 samples
        // at 22050 Hz gives about 200 Hz.
        if (sum > best) {
            best = sum;
            bestLag = lag;
        }
    }
    // 0 when no lag fit or none gave a positive sum.
    return bestLag ? double(sampleRate) / bestLag : 0;
}

} // namespace

class TextToSpeechTest : public QObject
{
    Q_OBJECT

private slots:
    void synthesizesEnglishSpeech()
    {
        TextToSpeech speech;
        QVERIFY(speech.setLanguage(QStringLiteral("en")));
        QVERIFY(speech.format().isValid());
        QCOMPARE(speech.format().sampleFormat(), QAudioFormat::Int16);
        QCOMPARE(speech.format().channelCount(), 1);

        const QByteArray pcm = speech.synthesize(QStringLiteral("hello"));
        QVERIFY(!pcm.isEmpty());
        QCOMPARE(pcm.size() % 2, 0);
        // Between a tenth of a second and two seconds of sound, and not silence.
        const qint64 ms = speech.format().durationForBytes(pcm.size()) / 1000;
        QVERIFY2(ms > 100 && ms < 2000, qPrintable(QString::number(ms)));
        const auto *samples = reinterpret_cast<const qint16 *>(pcm.constData());
        // The largest sample value must pass 1000 on the 16-bit scale.
        const qint16 peak = *std::max_element(samples, samples + pcm.size() / 2);
        QVERIFY(peak > 1000);
    }

    void languagesMapToVoices_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("language");
        QTest::newRow("english") << QStringLiteral("en") << true << QStringLiteral("en");
        QTest::newRow("persian") << QStringLiteral("fa") << true << QStringLiteral("fa");
        QTest::newRow("german, upper case") << QStringLiteral("DE") << true << QStringLiteral("de");
        // The underscore region form is expected lower-cased and joined with a hyphen.
        QTest::newRow("region form") << QStringLiteral("pt_BR") << true << QStringLiteral("pt-br");
        // Chinese is expected to map to the cmn voice.
        QTest::newRow("chinese") << QStringLiteral("zh") << true << QStringLiteral("cmn");
        QTest::newRow("unknown") << QStringLiteral("xx") << false << QStringLiteral("en");
        QTest::newRow("empty") << QString() << false << QStringLiteral("en");
    }

    void languagesMapToVoices()
    {
        QFETCH(QString, code);
        QFETCH(bool, found);
        QFETCH(QString, language);
        TextToSpeech speech;
        // Starting from fr shows what a failed call leaves behind: the language becomes en, not
        // the previous fr.
        speech.setLanguage(QStringLiteral("fr"));
        QCOMPARE(speech.setLanguage(code), found);
        QCOMPARE(speech.language(), language);
    }

    void unknownLanguageStillSpeaksEnglish()
    {
        TextToSpeech speech;
        QVERIFY(!speech.setLanguage(QStringLiteral("xx")));
        QCOMPARE(speech.language(), QStringLiteral("en"));
        const QByteArray fallback = speech.synthesize(QStringLiteral("hello"));
        QVERIFY(!fallback.isEmpty());
        // About as long as the English word (the engine's output varies a little).
        speech.setLanguage(QStringLiteral("en"));
        const qsizetype english = speech.synthesize(QStringLiteral("hello")).size();
        QVERIFY2(qAbs(fallback.size() - english) < english / 10,
                 qPrintable(QStringLiteral("%1 vs %2").arg(fallback.size()).arg(english)));
    }

    void rateAndPitchChangeTheSound()
    {
        TextToSpeech speech;
        speech.setLanguage(QStringLiteral("en"));
        // The lower rate must give more bytes for the same word.
        speech.setRate(0.2);
        const QByteArray slow = speech.synthesize(QStringLiteral("vocabulary"));
        speech.setRate(0.9);
        const QByteArray fast = speech.synthesize(QStringLiteral("vocabulary"));
        QVERIFY(slow.size() > fast.size());

        // The expected values fit 80 + 190 × rate, clamped to 80..270: 0.5 gives 175, 0.7 gives
        // 213, -1 gives 80 and 2 gives 270. Pitch is expected as the value × 100, capped at 100.
        QCOMPARE(TextToSpeech::rateToEngine(0.5), 175);
        QCOMPARE(TextToSpeech::rateToEngine(0.7), 213);
        QCOMPARE(TextToSpeech::rateToEngine(-1), 80);
        QCOMPARE(TextToSpeech::rateToEngine(2), 270);
        QCOMPARE(TextToSpeech::pitchToEngine(0.5), 50);
        QCOMPARE(TextToSpeech::pitchToEngine(0.7), 70);
        QCOMPARE(TextToSpeech::pitchToEngine(5), 100);
    }

    void emptyTextSynthesizesNothing()
    {
        TextToSpeech speech;
        // Text that is only spaces counts as empty.
        QVERIFY(speech.synthesize(QStringLiteral("  ")).isEmpty());
    }

    void speakingCompletes()
    {
        // With or without a sound device, speaking ends with completed().
        TextToSpeech speech;
        speech.setLanguage(QStringLiteral("en"));
        speech.setPitch(0.7);
        speech.setRate(0.7);
        QSignalSpy completed(&speech, &TextToSpeechService::completed);
        speech.speak(QStringLiteral("hi"));
        // isSpeaking is expected to be true as soon as speak() returns.
        QVERIFY(speech.isSpeaking());
        // wait() runs the event loop until completed is emitted or 10 s pass.
        QVERIFY(completed.wait(10000));
        QCOMPARE(completed.size(), 1);
        QVERIFY(!speech.isSpeaking());
    }

    void longTextIsSpokenWithoutBlocking()
    {
        TextToSpeech speech;
        speech.setLanguage(QStringLiteral("en")); // as PlaySound does before speaking
        const QString text = longText();
        QVERIFY(text.toUtf8().size() >= 20 * 1024);
        EngineWatch watch;
        QSignalSpy completed(&speech, &TextToSpeechService::completed);

        QElapsedTimer clock;
        clock.start();
        speech.speak(text);
        const qint64 spentMs = clock.elapsed();
        // speak() must only hand the text off, since synthesising all of it takes far longer than
        // 50 ms.
        QVERIFY2(spentMs < 50, qPrintable(QStringLiteral("speak() took %1 ms").arg(spentMs)));
        QVERIFY(speech.isSpeaking());

        // The first sound reaches this thread while the engine still works on the rest.
        QTRY_VERIFY_WITH_TIMEOUT(watch.pieces > 0, 10000);
        QVERIFY(!watch.doneAtFirstPiece);
        QCOMPARE(completed.size(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(watch.finished, 60000);
        QVERIFY(watch.completed);
        // More than 100 pieces shows the sound is streamed in many chunks.
        QVERIFY(watch.pieces > 100);
        // Minutes of speech, all of it synthesised.
        const qint64 seconds = speech.format().durationForBytes(watch.bytes) / 1000000;
        // Over 600 s of audio is expected for the 20519 characters.
        QVERIFY2(seconds > 600, qPrintable(QString::number(seconds)));
        // Without a sound device that was all; with one, the text is still being played.
        QCoreApplication::processEvents();
        QCOMPARE(completed.size(), speech.isSpeaking() ? 0 : 1);
        // Ends any playback still running so it does not outlast the test.
        speech.stop();
    }

    void stopEndsALongTextMidway()
    {
        TextToSpeech speech;
        speech.setLanguage(QStringLiteral("en"));
        const QString text = longText();
        // Estimated full length: one sentence's bytes times the sentence count, 20519 / 71 = 289
        // in integer division.
        const qint64 wholeBytes = speech.synthesize(kSentence).size() * (text.size() / kSentence.size());
        EngineWatch watch;
        QSignalSpy completed(&speech, &TextToSpeechService::completed);
        speech.speak(text);
        QTRY_VERIFY_WITH_TIMEOUT(watch.pieces > 0, 10000);
        // Stop as soon as the first sound arrives.
        speech.stop();
        QVERIFY(!speech.isSpeaking());
        // The engine gives the text up well before its end, and nothing is reported as spoken.
        QTRY_VERIFY_WITH_TIMEOUT(watch.finished, 60000);
        QVERIFY(!watch.completed);
        // Less than half the estimate shows synthesis was cut short.
        QVERIFY2(watch.bytes < wholeBytes / 2, qPrintable(QStringLiteral("%1 of %2").arg(watch.bytes).arg(wholeBytes)));
        QCoreApplication::processEvents();
        QCOMPARE(completed.size(), 0);

        // The engine is free for the next text at once.
        speech.speak(QStringLiteral("yes"));
        QVERIFY(completed.wait(10000));
        QCOMPARE(completed.size(), 1);
    }

    void pitchAndRateApplyToSpokenText_data()
    {
        QTest::addColumn<double>("pitch");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("changed");
        // Each row raises one setting to 0.9 and keeps the other at 0.5, the values used for the
        // normal recording.
        QTest::newRow("rate") << 0.5 << 0.9 << "rate";
        QTest::newRow("pitch") << 0.9 << 0.5 << "pitch";
    }

    // The sound that speak() hands to the device, with the settings changed
    // against the engine's normal ones: faster is shorter, higher is higher.
    void pitchAndRateApplyToSpokenText()
    {
        QFETCH(double, pitch);
        QFETCH(double, rate);
        QFETCH(QString, changed);
        TextToSpeech speech;
        speech.setLanguage(QStringLiteral("en"));
        // Speaks once with the given settings and returns all the sound the engine produced. It
        // returns empty if the engine does not finish within 10 s. stop() ends playback before the
        // next run.
        const auto spoken = [&speech](double pitch, double rate) {
            speech.setPitch(pitch);
            speech.setRate(rate);
            EngineWatch watch;
            speech.speak(QStringLiteral("Hello there, how are you today?"));
            if (!QTest::qWaitFor([&] { return watch.finished; }, 10000))
                return QByteArray();
            speech.stop();
            return watch.all;
        };
        const QByteArray normal = spoken(0.5, 0.5);
        const QByteArray changedSound = spoken(pitch, rate);
        QVERIFY(!normal.isEmpty() && !changedSound.isEmpty());
        if (changed == QStringLiteral("rate")) {
            // The faster recording must be at least 20% shorter.
            QVERIFY2(changedSound.size() < normal.size() * 0.8,
                     qPrintable(QStringLiteral("%1 vs %2").arg(changedSound.size()).arg(normal.size())));
        } else {
            const int sampleRate = speech.format().sampleRate();
            const double high = pitchHz(changedSound, sampleRate);
            const double usual = pitchHz(normal, sampleRate);
            // The higher pitch must measure at least 20% above the normal one, each taken over its
            // own loudest 40 ms.
            QVERIFY2(high > usual * 1.2, qPrintable(QStringLiteral("%1 Hz vs %2 Hz").arg(high).arg(usual)));
        }
    }

    void stopEndsSpeechWithoutCompletion()
    {
        TextToSpeech speech;
        QSignalSpy completed(&speech, &TextToSpeechService::completed);
        speech.speak(QStringLiteral("a long sentence that is stopped at once"));
        speech.stop();
        QVERIFY(!speech.isSpeaking());
        // A new text after the stop completes once: the stopped one never does.
        speech.speak(QStringLiteral("yes"));
        QVERIFY(completed.wait(10000));
        // Pending queued events are run first, so a late completed from the stopped text would
        // also be counted.
        QCoreApplication::processEvents();
        QCOMPARE(completed.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TextToSpeechTest)
#include "text_to_speech_test.moc"
