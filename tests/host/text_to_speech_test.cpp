#include "services/text_to_speech.h"

#include <QSignalSpy>
#include <QtTest>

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
        QTest::newRow("region form") << QStringLiteral("pt_BR") << true << QStringLiteral("pt-br");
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
        speech.setRate(0.2);
        const QByteArray slow = speech.synthesize(QStringLiteral("vocabulary"));
        speech.setRate(0.9);
        const QByteArray fast = speech.synthesize(QStringLiteral("vocabulary"));
        QVERIFY(slow.size() > fast.size());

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
        QVERIFY(speech.isSpeaking());
        QVERIFY(completed.wait(10000));
        QCOMPARE(completed.size(), 1);
        QVERIFY(!speech.isSpeaking());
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
        QCoreApplication::processEvents();
        QCOMPARE(completed.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TextToSpeechTest)
#include "text_to_speech_test.moc"
