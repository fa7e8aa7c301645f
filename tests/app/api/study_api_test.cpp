/*
 * Exercises the flashcard, exam and statistics calls of the client against a running server.
 * initTestCase signs in one learner and builds a five-word set that every later test shares. Each
 * asynchronous client call becomes a plain value through wait, which hands the call a callback
 * that stores the reply and then processes events until the reply arrives or fifteen seconds pass.
 * Sets and words are created through raw posts to the sets and words paths, not through the
 * classes under test. Qt Test runs the slots in their declared order. statisticsCountTheAnswers
 * replaces m_account with a fresh learner, which affects every test after it.
 */
#include "api/ai_exam_api.h"
#include "api/api_interface.h"
#include "api/flashcards.h"
#include "api/statistics_api.h"
#include "support/learner_session.h"
#include "support/test_accounts.h"

#include <QTest>

#include <optional>
#include <set>

using Json = nlohmann::ordered_json;

// Flashcards, Exams and StatisticsApi against the real application server.
class StudyApiTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_session.stop(); }

    void flashcardResultsAreRecordedReadAndReset();
    void examsAreWrittenFromTheSetsWords_data();
    void examsAreWrittenFromTheSetsWords();
    void anExamOfTooFewWordsFailsWithTheServersMessage();
    void statisticsCountTheAnswers();
    void statisticsOfAnotherUserFail();

private:
    // A set with the given words, made straight through the server.
    QString makeSet(const QString &title, const QList<std::pair<QString, QString>> &words,
                    QStringList *wordIds = nullptr);
    ApiResult post(const Json &body, const QString &path);
    template<typename T, typename Call>
    std::optional<T> wait(Call call);

    // Starts the server and holds the signed-in learner for the whole run; cleanupTestCase stops
    // it.
    LearnerSession m_session;
    // Supplies the email put into new sets and exams; statisticsCountTheAnswers replaces it with
    // its own learner.
    TestAccount m_account;
    // Holds the five-word set made in initTestCase, which the flashcard and exam tests both read
    // and write.
    QString m_setId;
    QStringList m_wordIds; // of the set above
};

void StudyApiTest::initTestCase()
{
    // start returns an error text, which is empty on success.
    const QString failed = m_session.start(QStringLiteral("Sam"), QStringLiteral("sam@example.com"));
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    m_account = m_session.account();
    // Five words are needed because each exam must have five questions, one per word. A three-word
    // set is refused further down.
    m_setId = makeSet(QStringLiteral("Animals"),
                      {{"cat", "gorbe"}, {"dog", "sag"}, {"bird", "parande"}, {"fish", "mahi"}, {"horse", "asb"}},
                      &m_wordIds);
    QVERIFY(!m_setId.isEmpty());
}

ApiResult StudyApiTest::post(const Json &body, const QString &path)
{
    // When no reply comes within the wait, the result is a failed ApiResult with the text "no
    // reply". Callers therefore only need to check ok().
    return wait<ApiResult>([&](auto done) { ApiInteface::post(body, path, this, done); })
        .value_or(ApiResult::failure(QStringLiteral("no reply")));
}

// Runs call with a completion callback that copies its argument into result, then processes events
// until result is set or 15000 ms pass. An empty optional means the reply did not arrive in time.
// T must match the callback's argument type, because the lambda takes const T&.
template<typename T, typename Call>
std::optional<T> StudyApiTest::wait(Call call)
{
    std::optional<T> result;
    call([&](const T &value) { result = value; });
    QTest::qWaitFor([&] { return result.has_value(); }, 15000);
    return result;
}

QString StudyApiTest::makeSet(const QString &title, const QList<std::pair<QString, QString>> &words,
                              QStringList *wordIds)
{
    // Creates a private en-to-fa set under m_account's email. On any failure the function returns
    // an empty id, which callers test with isEmpty.
    const ApiResult set = post({{"title", title.toStdString()},
                                {"description", ""},
                                {"email", m_account.email.toStdString()},
                                {"is_public", "false"},
                                {"from", "en"},
                                {"to", "fa"}},
                               QStringLiteral("sets"));
    if (!set.ok())
        return {};
    // Reads the new id from the _id member of data; if that member is absent, the id is an empty
    // string.
    const QString setId = QString::fromStdString(set.value()["data"].value("_id", std::string()));
    for (const auto &[word, meaning] : words) {
        const ApiResult added = post({{"word", word.toStdString()},
                                      {"meaning", meaning.toStdString()},
                                      {"set_id", setId.toStdString()},
                                      {"from", "en"},
                                      {"to", "fa"}},
                                     QStringLiteral("words"));
        // When a word fails, the function reports it the same way as a failed set: an empty id.
        if (!added.ok())
            return {};
        // wordIds is optional. When given, ids are appended in the order the words were added, so
        // index i is words[i].
        if (wordIds)
            wordIds->append(QString::fromStdString(added.value()["data"].value("_id", std::string())));
    }
    return setId;
}

void StudyApiTest::flashcardResultsAreRecordedReadAndReset()
{
    using List = ParseResult<QList<FlashcardModel>>;
    // Reads this learner's flashcard results for the given query, turning a timeout into a failed
    // ParseResult.
    const auto results = [this](const QMap<QString, QString> &parameters) {
        auto list = wait<List>([&](auto done) { Flashcards::getAllWords(parameters, this, done); });
        return list ? *list : List::failure(QStringLiteral("no reply"));
    };
    const QMap<QString, QString> passedOfSet{{"set_id", m_setId}, {"passed", "true"}};
    // Before any answer, the passed=true filter finds nothing in the set.
    QCOMPARE(results(passedOfSet).value().size(), 0);

    // Answers the first three words: i != 1 marks words 0 and 2 passed and word 1 failed. The
    // passed query must then give exactly two records.
    for (int i = 0; i < 3; ++i) {
        const auto sent =
            wait<ApiResult>([&](auto done) { Flashcards::setPassed(m_setId, m_wordIds[i], i != 1, this, done); });
        QVERIFY(sent && sent->ok());
    }
    const auto passed = results(passedOfSet);
    QVERIFY2(passed.ok(), qPrintable(passed.error()));
    QCOMPARE(passed.value().size(), 2);
    for (const FlashcardModel &result : passed.value()) {
        QCOMPARE(result.setId, m_setId);
        QVERIFY(result.passed);
        QVERIFY(result.wordId == m_wordIds[0] || result.wordId == m_wordIds[2]);
        QCOMPARE(result.id.size(), 24);
    }
    // Without the passed filter, all three answers come back, the failed one included.
    QCOMPARE(results({{"set_id", m_setId}}).value().size(), 3);
    QCOMPARE(results({{"set_id", m_setId}, {"pageSize", "1"}}).value().size(), 1); // a caller's page size stays
    QCOMPARE(results({{"set_id", m_setId}, {"pageSize", ""}}).value().size(), 3);  // an empty one is replaced

    // a refused answer (a word of another set) fails with the server's message
    const QString otherSet = makeSet(QStringLiteral("Other"), {});
    // otherSet has no words, and m_wordIds[0] belongs to m_setId, so the server refuses the
    // pairing.
    const auto refused =
        wait<ApiResult>([&](auto done) { Flashcards::setPassed(otherSet, m_wordIds[0], true, this, done); });
    QVERIFY(refused && !refused->ok());
    QCOMPARE(refused->error(), QStringLiteral("error.word.notfound"));

    // The inner lambda reduces the ApiResult to ok(), so wait<bool> can hold it. A timeout reads
    // as false through value_or.
    const auto reset = wait<bool>(
        [&](auto done) { Flashcards::resetFlashcard(m_setId, this, [done](const ApiResult &r) { done(r.ok()); }); });
    QVERIFY(reset.value_or(false));
    // The reset clears all three answers of the set, not only the passed ones.
    QCOMPARE(results({{"set_id", m_setId}}).value().size(), 0);
    // a refused read (not a set of this learner) fails with the server's message
    const auto foreign = results({{"set_id", QStringLiteral("0123456789abcdef01234567")}});
    QVERIFY(!foreign.ok());
    QCOMPARE(foreign.error(), QStringLiteral("error.set.notfound"));
}

void StudyApiTest::examsAreWrittenFromTheSetsWords_data()
{
    // Type and language travel as int columns. The test casts them back to ExamType and
    // ExamLanguageType.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("language");
    QTest::newRow("mix, both") << int(ExamType::MIX) << int(ExamLanguageType::BOTH);
    QTest::newRow("choices, word") << int(ExamType::MULTI_OPTIONS) << int(ExamLanguageType::WORD);
    QTest::newRow("yes or no, meaning") << int(ExamType::TRUE_FALSE) << int(ExamLanguageType::MEANING);
}

void StudyApiTest::examsAreWrittenFromTheSetsWords()
{
    QFETCH(int, type);
    QFETCH(int, language);
    const auto reply = wait<ParseResult<AiExamModel>>([&](auto done) {
        Exams::makeExam(m_account.email, ExamLanguageType(language), m_setId, ExamType(type), this, done);
    });
    QVERIFY(reply.has_value());
    QVERIFY2(reply->ok(), qPrintable(reply->error()));
    const AiExamModel &exam = reply->value();
    QVERIFY(exam.success);
    QCOMPARE(exam.id.size(), 24);
    // createdAt must lie within 600 seconds of now in either direction, since qAbs drops the sign
    // of secsTo.
    QVERIFY(qAbs(exam.createdAt.secsTo(QDateTime::currentDateTime())) < 600);
    QCOMPARE(exam.email, m_account.email);
    QCOMPARE(exam.setId, m_setId);
    QCOMPARE(int(exam.type), type);
    QCOMPARE(int(exam.language), language);
    // Expects one question per word of the five-word set.
    QCOMPARE(exam.questions.size(), 5);
    std::set<ExamType> kinds;
    // Iterates by value, because setUserAnswer changes the question and the exam itself must stay
    // untouched.
    for (AiExamQuestion question : exam.questions) {
        kinds.insert(question.type);
        QVERIFY(!question.question.isEmpty());
        if (question.type == ExamType::MULTI_OPTIONS) {
            QCOMPARE(question.options.size(), 4);
            QVERIFY(question.options.contains(question.answer));
            // pressing the right option counts, another one does not
            question.setUserAnswer(question.answer);
            QVERIFY(question.isCorrect);
            // Every option other than the answer must clear isCorrect, so only the answer option
            // counts.
            for (const QString &option : question.options)
                if (option != question.answer) {
                    question.setUserAnswer(option);
                    QVERIFY(!question.isCorrect);
                }
        } else {
            // Any question that is not multiple choice must be yes-or-no, with the literal answer
            // Yes or No.
            QCOMPARE(question.type, ExamType::TRUE_FALSE);
            QVERIFY(question.answer == QLatin1String("Yes") || question.answer == QLatin1String("No"));
        }
    }
    // A MIX exam must contain both kinds among its questions; any other type must contain only its
    // own kind.
    if (ExamType(type) == ExamType::MIX)
        QCOMPARE(kinds, (std::set<ExamType>{ExamType::MULTI_OPTIONS, ExamType::TRUE_FALSE}));
    else
        QCOMPARE(kinds, std::set<ExamType>{ExamType(type)});
}

void StudyApiTest::anExamOfTooFewWordsFailsWithTheServersMessage()
{
    // This set has three words, too few for an exam, so makeExam must fail with the server's error
    // key instead of yielding a short exam.
    const QString small = makeSet(QStringLiteral("Small"), {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    const auto reply = wait<ParseResult<AiExamModel>>(
        [&](auto done) { Exams::makeExam(m_account.email, ExamLanguageType::BOTH, small, ExamType::MIX, this, done); });
    QVERIFY(reply.has_value());
    QVERIFY(!reply->ok());
    QCOMPARE(reply->error(), QStringLiteral("error.exam.words"));
}

void StudyApiTest::statisticsCountTheAnswers()
{
    // a learner of their own, so every count is known
    const TestAccount learner = signUp(m_session.server(), QStringLiteral("Kim"), QStringLiteral("kim@example.com"));
    // signInAs switches the client's session to the new learner. m_account follows, so makeSet
    // posts the sets under that learner's email.
    QVERIFY(signInAs(learner));
    m_account = learner;
    QStringList wordIds;
    const QString first =
        makeSet(QStringLiteral("Sky"), {{"sun", "xorshid"}, {"moon", "mah"}, {"star", "setare"}}, &wordIds);
    // The empty set still counts toward totalSets, giving two sets but only the three words of the
    // first.
    QVERIFY(!makeSet(QStringLiteral("Empty"), {}).isEmpty());
    QCOMPARE(wordIds.size(), 3);
    // Only i == 0 is passed, so the expected counts are three flashcards: one passed, two failed.
    for (int i = 0; i < 3; ++i) {
        const auto sent =
            wait<ApiResult>([&](auto done) { Flashcards::setPassed(first, wordIds[i], i == 0, this, done); });
        QVERIFY(sent && sent->ok());
    }
    const auto reply = wait<ParseResult<StatisticsResponceModel>>(
        [&](auto done) { StatisticsApi::getStatistics(QString(), learner.userId, this, done); });
    QVERIFY(reply.has_value());
    QVERIFY2(reply->ok(), qPrintable(reply->error()));
    const StatisticsModel &data = reply->value().data;
    QCOMPARE(data.totalSets, 2);
    QCOMPARE(data.totalWords, 3);
    QCOMPARE(data.totalFlash, 3);
    QCOMPARE(data.totalFlashSuccess, 1);
    QCOMPARE(data.totalFlashFail, 2);
    QCOMPARE(data.totalFolders, 0);
    // All answers were given today, so there is exactly one date entry, in the yyyy-MM-dd form of
    // Qt::ISODate.
    QCOMPARE(data.statisticsWordsDate.size(), 1);
    QCOMPARE(data.statisticsWordsDate[0].countPassed, 1);
    QCOMPARE(data.statisticsWordsDate[0].countFailed, 2);
    QCOMPARE(data.statisticsWordsDate[0].date, QDate::currentDate().toString(Qt::ISODate));
}

void StudyApiTest::statisticsOfAnotherUserFail()
{
    const auto reply = wait<ParseResult<StatisticsResponceModel>>([&](auto done) {
        // Asks for statistics of a user id other than the signed-in learner's; the server must
        // refuse with error.forbidden rather than return empty counts.
        StatisticsApi::getStatistics(QString(), QStringLiteral("0123456789abcdef01234567"), this, done);
    });
    QVERIFY(reply.has_value());
    QVERIFY(!reply->ok());
    QCOMPARE(reply->error(), QStringLiteral("error.forbidden"));
}

QTEST_GUILESS_MAIN(StudyApiTest)
#include "study_api_test.moc"
