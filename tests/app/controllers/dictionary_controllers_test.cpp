#include "api/api_interface.h"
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

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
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
    void dictionaryUnreachableSaysWhy();
    void dictionaryKeepsOnlyTheLatestLookup_data();
    void dictionaryKeepsOnlyTheLatestLookup();
    void aiDictionarySendsLanguageNames();
    void aiDictionaryRefusalIsAResult();
    void aiDictionaryStartsCleanAfterAnAnswer_data();
    void aiDictionaryStartsCleanAfterAnAnswer();
    void aiDictionaryKeepsOnlyTheLatestRequest();
    void speechRunsAndStops();

private:
    // The bar on screen, if any (a closed bar stays "current" until another comes).
    static SnackController *bar()
    {
        SnackController *current = SnackbarHelper::instance()->current();
        return current && current->isShown() ? current : nullptr;
    }

    LearnerSession m_session;
    TextToSpeech m_speech;
};

void DictionaryControllersTest::initTestCase()
{
    const QString failed = m_session.start(QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.org"));
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    AppTranslations::instance().init(QStringList{"en_US"});
    AppTranslations::instance().setLanguage(QStringLiteral("en"));
    AppConfig::instance().override(QStringLiteral("services/dictionary_url"), m_session.server().rootUrl());
    ServiceRegistry::instance().registerService(Channels::textToSpeech, &m_speech);
}

void DictionaryControllersTest::dictionaryLookups_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("parts");

    QTest::newRow("known word") << "cat"
                                << "cat" << QStringList{"noun", "verb"};
    QTest::newRow("unknown word") << "qwxzvbn"
                                  << "" << QStringList{};
    QTest::newRow("empty field") << ""
                                 << "" << QStringList{};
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
    QVERIFY(searched.wait(kAssistantReplyMs));
    QVERIFY(!dic.loading());
    QVERIFY(dic.error().isEmpty()); // an unknown word is an answer, not a failure
    QVERIFY(!bar());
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
    QCOMPARE(dic.resultList()->count(), 1);
}

// A dictionary that cannot be reached is said so, not shown as "Not found";
// the next lookup starts without that error.
void DictionaryControllersTest::dictionaryUnreachableSaysWhy()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const QString nowhere = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
    AppConfig::instance().override(QStringLiteral("services/dictionary_url"), nowhere);
    DicContriller dic;
    QSignalSpy searched(&dic, &DicContriller::searched);
    dic.setWordField(QStringLiteral("cat"));
    dic.searchWord();
    QVERIFY(searched.wait(kAssistantReplyMs));
    AppConfig::instance().override(QStringLiteral("services/dictionary_url"), m_session.server().rootUrl());
    QVERIFY(dic.results().isEmpty());
    QCOMPARE(dic.error(), QStringLiteral("The server cannot be reached. Check your connection and try again."));
    QVERIFY(bar());
    QCOMPARE(bar()->message, dic.error());

    dic.searchWord();
    QVERIFY(dic.error().isEmpty());
    QVERIFY(searched.wait(kAssistantReplyMs));
    QCOMPARE(dic.results().size(), 1);
}

void DictionaryControllersTest::dictionaryKeepsOnlyTheLatestLookup_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("known, then unknown") << "cat"
                                         << "qwxzvbn";
    QTest::newRow("unknown, then known") << "qwxzvbn"
                                         << "cat";
}

void DictionaryControllersTest::dictionaryKeepsOnlyTheLatestLookup()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    // One controller for every opening, as the dialog of a flashcard page has.
    DicContriller dic;
    QSignalSpy searched(&dic, &DicContriller::searched);
    dic.setWordField(QStringLiteral("cat"));
    dic.searchWord();
    QVERIFY(searched.wait(kAssistantReplyMs));
    QCOMPARE(dic.results().size(), 1);

    // A new opening starts without the entries of the last one.
    QSignalSpy replies(ApiInteface::instance().network(), &QNetworkAccessManager::finished);
    dic.setWordField(first);
    dic.searchWord();
    QVERIFY(dic.results().isEmpty());
    QVERIFY(dic.loading());
    dic.setWordField(second);
    dic.searchWord();
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 2, kAssistantReplyMs);
    QTRY_VERIFY(!dic.loading());
    QCOMPARE(searched.size(), 2);
    if (second == QStringLiteral("cat")) {
        QCOMPARE(dic.results().size(), 1);
        QCOMPARE(dic.results().first().word, QStringLiteral("cat"));
    } else {
        QVERIFY(dic.results().isEmpty());
    }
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
    QVERIFY(searched.wait(kAssistantReplyMs));
    QVERIFY(!ai.loading());
    QVERIFY(ai.hasResult());
    QVERIFY(ai.result()->success);
    QVERIFY2(ai.result()->meaning.startsWith(QStringLiteral("chat")), qPrintable(ai.result()->meaning));
    QCOMPARE(ai.result()->type, QStringLiteral("noun"));
    QVERIFY(!bar());
}

void DictionaryControllersTest::aiDictionaryRefusalIsAResult()
{
    // English to Amharic has no dictionary: the server says so, and that is shown in the dialog.
    AiDicContriller ai;
    ai.setTo(QStringLiteral("am"));
    ai.setWordField(QStringLiteral("cat"));
    QSignalSpy searched(&ai, &AiDicContriller::searched);
    ai.searchWord();
    QVERIFY(searched.wait(kAssistantReplyMs));
    QVERIFY(ai.hasResult());
    QVERIFY(!ai.result()->success);
    QCOMPARE(ai.result()->message, QStringLiteral("error.ai.language_pair"));
    QVERIFY(!bar());
}

void DictionaryControllersTest::aiDictionaryStartsCleanAfterAnAnswer_data()
{
    // The second opening of the dialog, after one that found "apple".
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("serverGone");
    QTest::addColumn<QString>("refusal"); // the reply's message; empty when the request fails

    QTest::newRow("unknown word") << "de"
                                  << "qwxzvbn" << false << "error.ai.not_found";
    QTest::newRow("unsupported language pair") << "am"
                                               << "cat" << false << "error.ai.language_pair";
    QTest::newRow("server gone") << "de"
                                 << "pear" << true << "";
}

void DictionaryControllersTest::aiDictionaryStartsCleanAfterAnAnswer()
{
    QFETCH(QString, to);
    QFETCH(QString, word);
    QFETCH(bool, serverGone);
    QFETCH(QString, refusal);
    // One controller for every opening, as the dialog of a flashcard page has.
    AiDicContriller ai;
    QSignalSpy searched(&ai, &AiDicContriller::searched);
    ai.setTo(QStringLiteral("de"));
    ai.setWordField(QStringLiteral("apple"));
    ai.searchWord();
    QVERIFY(searched.wait(kAssistantReplyMs));
    QVERIFY(ai.result() && ai.result()->success);
    QCOMPARE(ai.result()->word, QStringLiteral("apple"));

    const QString address = AppConfig::instance().serverBaseUrl();
    if (serverGone)
        AppConfig::instance().override(QStringLiteral("server/base_url"), QStringLiteral("http://127.0.0.1:9/api/"));
    ai.setTo(to);
    ai.setWordField(word);
    ai.searchWord();
    // Nothing of "apple" while the request runs...
    QVERIFY(ai.loading());
    QVERIFY(!ai.hasResult());
    QVERIFY(ai.error().isEmpty());
    QVERIFY(searched.wait(kAssistantReplyMs));
    AppConfig::instance().override(QStringLiteral("server/base_url"), address);
    QVERIFY(!ai.loading());
    QCOMPARE(searched.size(), 2);
    // ... nor after it: the refusal, or the failure with its bar.
    if (refusal.isEmpty()) {
        QVERIFY(!ai.hasResult());
        QVERIFY(!ai.error().isEmpty());
        QVERIFY(bar());
        QCOMPARE(bar()->title, QStringLiteral("Error"));
        QCOMPARE(bar()->message, ai.error());
    } else {
        QVERIFY(ai.hasResult());
        QVERIFY(!ai.result()->success);
        QCOMPARE(ai.result()->message, refusal);
        QVERIFY(ai.result()->word != QStringLiteral("apple"));
        QVERIFY(ai.result()->meaning.isEmpty());
        QVERIFY(ai.error().isEmpty());
        QVERIFY(!bar());
    }
}

void DictionaryControllersTest::aiDictionaryKeepsOnlyTheLatestRequest()
{
    AiDicContriller ai;
    QSignalSpy searched(&ai, &AiDicContriller::searched);
    QSignalSpy replies(ApiInteface::instance().network(), &QNetworkAccessManager::finished);
    ai.setTo(QStringLiteral("de"));
    ai.setWordField(QStringLiteral("apple"));
    ai.searchWord();
    ai.setWordField(QStringLiteral("pear"));
    ai.searchWord();
    // Both answers come back, in whichever order; only the second one counts.
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 2, kAssistantReplyMs);
    QTRY_VERIFY(!ai.loading());
    QCOMPARE(searched.size(), 1);
    QVERIFY(ai.result() && ai.result()->success);
    QCOMPARE(ai.result()->word, QStringLiteral("pear"));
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
