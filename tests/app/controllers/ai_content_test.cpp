#include "api/sets.h"
#include "api/words.h"
#include "controllers/words_controller.h"
#include "helpers/app_translations.h"
#include "helpers/snackbar_helper.h"
#include "models/ai_responce_model.h"
#include "navigation/navigator.h"
#include "support/learner_session.h"
#include "support/test_accounts.h"
#include "support/test_sets.h"

#include <QSignalSpy>
#include <QtTest>

#include <optional>

using Json = nlohmann::ordered_json;

// The AI content of a set: the reply's reading rules, and the words screen's
// request against a real server (the dialog's text, or the error bar).
class AiContentTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_session.stop(); }

    void replyReading_data();
    void replyReading();
    void setWithWordsGivesItsText();
    void emptySetGivesTheTranslatedRefusal();

private:
    void attach(WordsController &controller, const QString &setId);

    LearnerSession m_session;
    TestAccount m_account;
};

void AiContentTest::initTestCase()
{
    const QString failed = m_session.start("Omar", "omar@example.org");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    AppTranslations::instance().init(QStringList{"en_US"});
    AppTranslations::instance().setLanguage("en");
    m_account = m_session.account();
}

void AiContentTest::replyReading_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("hasData");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("rtl");
    QTest::newRow("text holding an object")
        << R"({"success":true,"message":"ok","data":"{\"answer\":\"salam\",\"rtl\":true}"})" << true << true << "salam"
        << true;
    QTest::newRow("answer not a text") << R"({"success":true,"data":"{\"answer\":5,\"rtl\":false}"})" << true << true
                                       << "5" << false;
    QTest::newRow("object instead of text")
        << R"({"success":true,"message":"m","data":{"answer":"a","rtl":true}})" << true << false << "" << false;
    QTest::newRow("text that is not JSON") << R"({"success":true,"data":"{answer"})" << true << false << "" << false;
    QTest::newRow("rtl missing") << R"({"success":true,"data":"{\"answer\":\"a\"}"})" << true << false << "" << false;
    QTest::newRow("no data") << R"({"success":false,"message":"error.ai.no_words"})" << true << false << "" << false;
    QTest::newRow("success not a boolean") << R"({"success":"true","data":"{}"})" << false << false << "" << false;
}

void AiContentTest::replyReading()
{
    QFETCH(QString, reply);
    QFETCH(bool, readable);
    QFETCH(bool, hasData);
    QFETCH(QString, answer);
    QFETCH(bool, rtl);
    const ParseResult<AiResponceModel> read = AiResponceModel::fromJson(Json::parse(reply.toStdString()));
    QCOMPARE(read.ok(), readable);
    if (!readable)
        return;
    QCOMPARE(read.value().data.has_value(), hasData);
    if (hasData) {
        QCOMPARE(read.value().data->answer, answer);
        QCOMPARE(read.value().data->rtl, rtl);
    }
}

void AiContentTest::attach(WordsController &controller, const QString &setId)
{
    Navigator::instance()->push("/words/?setId=" + setId + "&from=en&to=de");
    QVERIFY(QTest::qWaitFor([&] { return Navigator::instance()->currentAddress().contains(setId); }, 5000));
    controller.attach(Navigator::instance()->top()->id);
}

void AiContentTest::setWithWordsGivesItsText()
{
    const QString setId = addTestSet(m_account, "Garden", "en", "de");
    QVERIFY(!setId.isEmpty());
    for (const auto &[word, meaning] : {std::pair{"tree", "baum"}, std::pair{"flower", "blume"}}) {
        std::optional<ParseResult<bool>> stored;
        Words::addWord("en", meaning, setId, "de", word, std::nullopt, this, [&](const auto &r) { stored = r; });
        QTRY_VERIFY_WITH_TIMEOUT(stored.has_value() && stored->ok() && stored->value(), 10000);
    }
    WordsController words;
    attach(words, setId);
    QSignalSpy ready(&words, &WordsController::aiContentReady);
    words.aiContent();
    QVERIFY(words.aiLoading()); // the waiting layer is up
    QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, kAssistantReplyMs);
    QVERIFY(!words.aiLoading());
    const QString text = ready.first().at(0).toString();
    QVERIFY2(text.contains("tree") && text.contains("baum") && text.contains("flower"), qPrintable(text));
    QCOMPARE(ready.first().at(1).toBool(), false); // English runs left to right
    Navigator::instance()->back();
}

void AiContentTest::emptySetGivesTheTranslatedRefusal()
{
    const QString setId = addTestSet(m_account, "Empty", "en", "de");
    QVERIFY(!setId.isEmpty());
    SnackbarHelper::closeAll();
    WordsController words;
    attach(words, setId);
    QSignalSpy ready(&words, &WordsController::aiContentReady);
    words.aiContent();
    QTRY_VERIFY_WITH_TIMEOUT(!words.aiLoading(), kAssistantReplyMs);
    QCOMPARE(ready.size(), 0);
    SnackController *bar = SnackbarHelper::instance()->current();
    QVERIFY(bar);
    QCOMPARE(bar->title, QStringLiteral("Error"));
    QCOMPARE(bar->message, QStringLiteral("No words were found for this text"));
    Navigator::instance()->back();
}

QTEST_MAIN(AiContentTest)
#include "ai_content_test.moc"
