#include "config/app_config.h"
#include "controllers/ai_dic_contriller.h"
#include "controllers/dic_contriller.h"
#include "helpers/app_translations.h"
#include "helpers/play_sound.h"
#include "helpers/snack_controller.h"
#include "helpers/snackbar_helper.h"
#include "platform/channels.h"
#include "platform/service_registry.h"
#include "services/text_to_speech.h"
#include "support/learner_session.h"
#include "support/test_accounts.h"

#include <QSignalSpy>
#include <QTest>

// The two dictionary dialogs' controllers against a real vocaby-server (its
// English dictionary and its AI dictionary), and speech through the host's engine.
class DictionaryControllersTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_session.stop(); }
    void init() { SnackbarHelper::closeAll(); }

    void dictionaryLookups_data();
    void dictionaryLookups();
    void aiDictionarySendsLanguageNames();
    void aiDictionaryRefusalIsAResult();
    void aiDictionaryFailureKeepsTheResult();
    void speechRunsAndStops();

private:
    static SnackController *bar() { return SnackbarHelper::instance()->current(); }

    LearnerSession m_session;
    TextToSpeech m_speech;
};

void DictionaryControllersTest::initTestCase()
{
    const QString failed = m_session.start(QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.org"));
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    AppTranslations::instance().init(QStringList{"en_US"});
    AppConfig::instance().override(QStringLiteral("services/dictionary_url"), m_session.server().rootUrl());
    ServiceRegistry::instance().registerService(Channels::textToSpeech, &m_speech);
}

void DictionaryControllersTest::dictionaryLookups_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("parts");

    QTest::newRow("known word") << "cat" << "cat" << QStringList{"noun", "verb"};
    QTest::newRow("unknown word") << "qwxzvbn" << "" << QStringList{};
    QTest::newRow("empty field") << "" << "" << QStringList{};
}

void DictionaryControllersTest::dictionaryLookups()
{
    QFETCH(QString, word);
    QFETCH(QString, entry);
    QFETCH(QStringList, parts);
    DicContriller dic;
    QSignalSpy searched(&dic, &DicContriller::searched);
    dic.setWordField(word);
    dic.searchWord();
    QVERIFY(dic.loading());
    QVERIFY(searched.wait(20000));
    QVERIFY(!dic.loading());
    if (entry.isEmpty()) {
        QVERIFY(dic.results().isEmpty());
        return;
    }
    QCOMPARE(dic.results().size(), 1);
    const DicModel &found = dic.results().first();
    QCOMPARE(found.word, entry);
    QStringList read;
    for (const DicMainingModel &m : found.meanings)
        read.append(m.partOfSpeech);
    QCOMPARE(read, parts);
    QVERIFY(!found.meanings.first().definitions.isEmpty());
    QCOMPARE(found.phonetics.size(), 1);
    QVERIFY(found.phonetics.first().audio.endsWith(QStringLiteral("/api/v2/audio/en/cat.wav")));
    QCOMPARE(dic.resultList().size(), 1);
}

void DictionaryControllersTest::aiDictionarySendsLanguageNames()
{
    AiDicContriller ai;
    QCOMPARE(ai.from(), QStringLiteral("en"));
    QCOMPARE(ai.to(), QStringLiteral("fa"));
    QVERIFY(!ai.hasResult());
    ai.setTo(QStringLiteral("fr"));
    ai.setWordField(QStringLiteral("cat"));
    QSignalSpy searched(&ai, &AiDicContriller::searched);
    ai.searchWord();
    QVERIFY(ai.loading());
    QVERIFY(searched.wait(20000));
    QVERIFY(!ai.loading());
    QVERIFY(ai.hasResult());
    QVERIFY(ai.result()->success);
    QVERIFY2(ai.result()->meaning.startsWith(QStringLiteral("chat")), qPrintable(ai.result()->meaning));
    QCOMPARE(ai.result()->type, QStringLiteral("noun"));
    QVERIFY(!bar());
}

void DictionaryControllersTest::aiDictionaryRefusalIsAResult()
{
    // English to Persian has no dictionary: the server says so, and that is shown in the dialog.
    AiDicContriller ai;
    ai.setWordField(QStringLiteral("cat"));
    QSignalSpy searched(&ai, &AiDicContriller::searched);
    ai.searchWord();
    QVERIFY(searched.wait(20000));
    QVERIFY(ai.hasResult());
    QVERIFY(!ai.result()->success);
    QCOMPARE(ai.result()->message, QStringLiteral("error.ai.language_pair"));
    QVERIFY(!bar());
}

void DictionaryControllersTest::aiDictionaryFailureKeepsTheResult()
{
    AiDicContriller ai;
    ai.setTo(QStringLiteral("de"));
    ai.setWordField(QStringLiteral("apple"));
    QSignalSpy searched(&ai, &AiDicContriller::searched);
    ai.searchWord();
    QVERIFY(searched.wait(20000));
    QVERIFY(ai.result() && ai.result()->success);
    // A server that is gone: the request fails, the previous reply stays and an error bar shows.
    const QString address = AppConfig::instance().serverBaseUrl();
    AppConfig::instance().override(QStringLiteral("server/base_url"), QStringLiteral("http://127.0.0.1:9/api/"));
    ai.setWordField(QStringLiteral("pear"));
    ai.searchWord();
    QVERIFY(searched.wait(20000));
    AppConfig::instance().override(QStringLiteral("server/base_url"), address);
    QVERIFY(!ai.loading());
    QCOMPARE(ai.result()->word, QStringLiteral("apple"));
    QVERIFY(bar());
    QCOMPARE(bar()->title, QStringLiteral("Error"));
}

void DictionaryControllersTest::speechRunsAndStops()
{
    QSignalSpy changed(PlaySound::instance(), &PlaySound::playingChanged);
    PlaySound::playSound(QStringLiteral("hello"), QStringLiteral("xx")); // no voice: English
    QVERIFY(PlaySound::playing());
    QCOMPARE(m_speech.language(), QStringLiteral("en"));
    QTRY_VERIFY_WITH_TIMEOUT(!PlaySound::playing(), 15000);

    PlaySound::playSound(QStringLiteral("a longer sentence to be cut short"), QStringLiteral("de"));
    QCOMPARE(m_speech.language(), QStringLiteral("de"));
    PlaySound::stopSound();
    QVERIFY(!PlaySound::playing());
    QVERIFY(!m_speech.isSpeaking());
    QVERIFY(changed.size() >= 4);
}

QTEST_MAIN(DictionaryControllersTest)
#include "dictionary_controllers_test.moc"
