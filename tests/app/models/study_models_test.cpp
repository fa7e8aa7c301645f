/*
 * Checks how study records are read from JSON: flashcard results, exam kinds and replies, answers
 * and scores, and statistics with their chart rows and axis. Most tests are data-driven. A _data
 * method builds a whole record, then variants with one member removed, set to null or given the
 * wrong JSON type. The paired method reads each variant and compares ok() or parse() with the
 * expected usability. Answers go through AiExamQuestion::setUserAnswer, whose stored text and
 * correctness feed AiExamModel's count and score.
 */
#include "controllers/statistics_controller.h"
#include "models/api/ai_exam_model.h"
#include "models/flashcard_model.h"
#include "models/statictis_model.h"

#include <QTest>

using Json = nlohmann::ordered_json;

// Registering the JSON type lets QTest columns and QFETCH carry whole JSON values.
Q_DECLARE_METATYPE(Json)

// The records of flashcard results, exams and statistics, read from JSON.
class StudyModelsTest : public QObject
{
    Q_OBJECT
private slots:
    void flashcardResultNeedsEveryMemberWithItsType_data();
    void flashcardResultNeedsEveryMemberWithItsType();

    void examTypesReadTheirWireTexts_data();
    void examTypesReadTheirWireTexts();

    void setUserAnswerTrimsAndIgnoresCase_data();
    void setUserAnswerTrimsAndIgnoresCase();
    void scoreOfAnExam_data();
    void scoreOfAnExam();

    void examReplyTakesDefaultsForMissingMembers();
    void examReplyReadsEveryMember();
    void examReplyDate_data();
    void examReplyDate();

    void statisticsParsing_data();
    void statisticsParsing();
    void chartGroupsAndAxisMaximum();
};

// From one whole record, each of the four members gets a row without it and a row with it set to
// null, and both are unusable. A boolean written as text and an id written as a number are
// unusable too.
void StudyModelsTest::flashcardResultNeedsEveryMemberWithItsType_data()
{
    QTest::addColumn<Json>("record");
    QTest::addColumn<bool>("usable");
    const Json whole = {{"_id", "a"}, {"set_id", "s"}, {"word_id", "w"}, {"passed", true}};
    QTest::newRow("whole") << whole << true;
    for (const char *key : {"_id", "set_id", "word_id", "passed"}) {
        Json missing = whole;
        missing.erase(key);
        QTest::newRow(qPrintable(QStringLiteral("without %1").arg(key))) << missing << false;
        Json null = whole;
        null[key] = nullptr;
        QTest::newRow(qPrintable(QStringLiteral("%1 null").arg(key))) << null << false;
    }
    Json textPassed = whole;
    textPassed["passed"] = "true";
    QTest::newRow("passed as text") << textPassed << false;
    Json numberId = whole;
    numberId["word_id"] = 7;
    QTest::newRow("word_id a number") << numberId << false;
}

void StudyModelsTest::flashcardResultNeedsEveryMemberWithItsType()
{
    QFETCH(Json, record);
    QFETCH(bool, usable);
    // Each record comes second, after a valid one. A bad record must therefore fail the whole
    // list, and a good one must leave the first element's passed false untouched.
    const Json list = Json::array({{{"_id", "b"}, {"set_id", "s"}, {"word_id", "v"}, {"passed", false}}, record});
    const auto result = FlashcardModel::listFromJson(list);
    QCOMPARE(result.ok(), usable);
    if (usable) {
        QCOMPARE(result.value().size(), 2);
        QCOMPARE(result.value().at(1).id, QStringLiteral("a"));
        QCOMPARE(result.value().at(1).setId, QStringLiteral("s"));
        QCOMPARE(result.value().at(1).wordId, QStringLiteral("w"));
        QCOMPARE(result.value().at(1).passed, true);
        QCOMPARE(result.value().at(0).passed, false);
    } else {
        QVERIFY(!result.error().isEmpty());
    }
}

// Each text is read both as an exam type and as a language, and a text naming neither falls back
// to MIX and BOTH. Case is ignored, as "TRUE_FALSE", "Matching" and "Word" show, and
// "multiple_choice" maps to MULTI_OPTIONS.
void StudyModelsTest::examTypesReadTheirWireTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("language");
    QTest::newRow("mix") << "mix" << int(ExamType::MIX) << int(ExamLanguageType::BOTH);
    QTest::newRow("upper case") << "TRUE_FALSE" << int(ExamType::TRUE_FALSE) << int(ExamLanguageType::BOTH);
    QTest::newRow("blanks") << "fill_in_the_blanks" << int(ExamType::FILL_IN_THE_BLANKS) << int(ExamLanguageType::BOTH);
    QTest::newRow("matching") << "Matching" << int(ExamType::MATCHING) << int(ExamLanguageType::BOTH);
    QTest::newRow("choices") << "multiple_choice" << int(ExamType::MULTI_OPTIONS) << int(ExamLanguageType::BOTH);
    QTest::newRow("word") << "Word" << int(ExamType::MIX) << int(ExamLanguageType::WORD);
    QTest::newRow("meaning") << "meaning" << int(ExamType::MIX) << int(ExamLanguageType::MEANING);
    QTest::newRow("route default en") << "en" << int(ExamType::MIX) << int(ExamLanguageType::BOTH);
    QTest::newRow("empty") << "" << int(ExamType::MIX) << int(ExamLanguageType::BOTH);
}

void StudyModelsTest::examTypesReadTheirWireTexts()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(int, language);
    // The same text goes to both parsers, and each row states what each parser should give.
    QCOMPARE(int(ExamEnum::parseExamType(text)), type);
    QCOMPARE(int(ExamEnum::parseExamLanguageType(text)), language);
    // every value's wire text reads back as that value
    QCOMPARE(ExamEnum::parseExamType(ExamEnum::wireText(ExamType(type))), ExamType(type));
    QCOMPARE(ExamEnum::parseExamLanguageType(ExamEnum::wireText(ExamLanguageType(language))),
             ExamLanguageType(language));
}

// setUserAnswer stores the given text trimmed at both ends, keeping its case and inner spaces. It
// is correct when it equals the trimmed answer, ignoring case. So "Yes" matches " yes", but "big
// cat" with two spaces misses "big cat". "  " trims to empty and matches an empty answer.
void StudyModelsTest::setUserAnswerTrimsAndIgnoresCase_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("correct");
    QTest::newRow("yes with a leading space, check mark") << " yes"
                                                          << "Yes"
                                                          << "Yes" << true;
    QTest::newRow("yes with a leading space, cross") << " yes"
                                                     << "No"
                                                     << "No" << false;
    QTest::newRow("case and outer spaces") << "Gorbe "
                                           << "  gORBE\t"
                                           << "gORBE" << true;
    QTest::newRow("inner space counts") << "big cat"
                                        << "big  cat"
                                        << "big  cat" << false;
    QTest::newRow("Persian") << "گربه"
                             << " گربه "
                             << "گربه" << true;
    QTest::newRow("empty answer, empty choice") << ""
                                                << "  "
                                                << "" << true;
}

void StudyModelsTest::setUserAnswerTrimsAndIgnoresCase()
{
    QFETCH(QString, answer);
    QFETCH(QString, given);
    QFETCH(QString, stored);
    QFETCH(bool, correct);
    // A question with only its answer set is enough, since setUserAnswer sets both userAnswer and
    // isCorrect.
    AiExamQuestion question;
    question.answer = answer;
    question.setUserAnswer(given);
    QCOMPARE(question.userAnswer, stored);
    QCOMPARE(question.isCorrect, correct);
}

void StudyModelsTest::scoreOfAnExam_data()
{
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("total");
    QTest::addColumn<qint64>("shown");
    QTest::newRow("1 of 3") << 1 << 3 << qint64(33);
    QTest::newRow("2 of 3") << 2 << 3 << qint64(67);
    QTest::newRow("3 of 4") << 3 << 4 << qint64(75);
    QTest::newRow("2 of 4") << 2 << 4 << qint64(50);
    QTest::newRow("4 of 4") << 4 << 4 << qint64(100);
    QTest::newRow("1 of 8 (12.5 rounds up)") << 1 << 8 << qint64(13);
    QTest::newRow("no questions") << 0 << 0 << qint64(0);
}

void StudyModelsTest::scoreOfAnExam()
{
    QFETCH(int, correct);
    QFETCH(int, total);
    QFETCH(qint64, shown);
    // Every answer is "a". The first correct questions get "A", which matches when case is
    // ignored, and the rest get "b", so exactly correct of total count as right.
    QList<AiExamQuestion> questions(total);
    for (int i = 0; i < total; ++i) {
        questions[i].answer = QStringLiteral("a");
        questions[i].setUserAnswer(i < correct ? QStringLiteral("A") : QStringLiteral("b"));
    }
    QCOMPARE(AiExamModel::countCorrect(questions), correct);
    QCOMPARE(AiExamModel::roundedScore(AiExamModel::score(questions)), shown);
}

void StudyModelsTest::examReplyTakesDefaultsForMissingMembers()
{
    // The replies lack members at three depths: nothing at all, an empty data object, and data
    // with one empty question. Each still parses and takes the defaults.
    for (const Json &reply : {Json::object(), Json{{"success", true}, {"data", Json::object()}},
                              Json{{"data", {{"questions", {Json::object()}}}}}}) {
        const QDateTime before = QDateTime::currentDateTime();
        AiExamModel model;
        QVERIFY2(model.parse(reply), qPrintable(model.parseError()));
        QCOMPARE(model.id, QString());
        // A missing created_at takes the time of parsing. The test brackets it between one second
        // before the call and the moment after it.
        QVERIFY(model.createdAt >= before.addSecs(-1) && model.createdAt <= QDateTime::currentDateTime());
        QCOMPARE(model.email, QString());
        QCOMPARE(model.setId, QString());
        QCOMPARE(model.type, ExamType::MIX);
        QCOMPARE(model.language, ExamLanguageType::BOTH);
        for (const AiExamQuestion &q : model.questions) {
            QCOMPARE(q.answer, QString());
            QCOMPARE(q.question, QString());
            QVERIFY(q.options.isEmpty());
            QCOMPARE(q.type, ExamType::MIX);
            QCOMPARE(q.userAnswer, QString());
            QCOMPARE(q.isCorrect, false);
        }
    }
    // Outside data, success defaults to false and message to "unknown".
    AiExamModel bare;
    QVERIFY(bare.parse(Json::object()));
    QCOMPARE(bare.success, false);
    QCOMPARE(bare.message, QStringLiteral("unknown"));
    QVERIFY(bare.questions.isEmpty());
}

void StudyModelsTest::examReplyReadsEveryMember()
{
    const Json reply = Json::parse(R"({"success": true, "message": "success",
        "data": {"id": "65f0c0de0123456789abcdef", "created_at": "2026-12-15T10:07:47.123Z",
                 "email": "a@example.com", "set_id": "65f0c0de0123456789abcdee", "type": "true_false",
                 "language": "meaning",
                 "questions": [{"question": "Q1", "answer": "Yes", "options": ["Yes", "No"], "type": "true_false"},
                               {"question": "Q2", "answer": "b", "options": ["a", "b", "c", "d"],
                                "type": "multiple_choice"},
                               {"question": "Q3", "answer": "x", "type": "essay"}]}})");
    AiExamModel model;
    QVERIFY2(model.parse(reply), qPrintable(model.parseError()));
    QCOMPARE(model.success, true);
    QCOMPARE(model.message, QStringLiteral("success"));
    QCOMPARE(model.id, QStringLiteral("65f0c0de0123456789abcdef"));
    // A trailing Z with milliseconds reads as a UTC time that keeps its milliseconds.
    QCOMPARE(model.createdAt, QDateTime(QDate(2026, 12, 15), QTime(10, 7, 47, 123), Qt::UTC));
    QCOMPARE(model.email, QStringLiteral("a@example.com"));
    QCOMPARE(model.setId, QStringLiteral("65f0c0de0123456789abcdee"));
    QCOMPARE(model.type, ExamType::TRUE_FALSE);
    QCOMPARE(model.language, ExamLanguageType::MEANING);
    QCOMPARE(model.questions.size(), 3);
    QCOMPARE(model.questions[0].type, ExamType::TRUE_FALSE);
    QCOMPARE(model.questions[1].options, QStringList({"a", "b", "c", "d"}));
    // A question's "multiple_choice" reads as MULTI_OPTIONS, the same as the exam-level type.
    QCOMPARE(model.questions[1].type, ExamType::MULTI_OPTIONS);
    QCOMPARE(model.questions[2].type, ExamType::MIX); // an unknown question type is shown as the arrow page
}

// created_at accepts an ISO date with milliseconds and Z, with an offset, with a space for the T,
// or a date alone, and null counts as missing. Words, empty text, a day that does not exist and a
// number all make parse fail with a message.
void StudyModelsTest::examReplyDate_data()
{
    QTest::addColumn<Json>("createdAt");
    QTest::addColumn<bool>("usable");
    QTest::newRow("with milliseconds and zone") << Json("2026-12-15T10:07:47.123Z") << true;
    QTest::newRow("with an offset") << Json("2026-12-15T10:07:47+03:30") << true;
    QTest::newRow("a space for the T") << Json("2026-12-15 10:07:47") << true;
    QTest::newRow("a date alone") << Json("2026-12-15") << true;
    QTest::newRow("null is missing") << Json(nullptr) << true;
    QTest::newRow("words") << Json("yesterday") << false;
    QTest::newRow("empty text") << Json("") << false;
    QTest::newRow("no such day") << Json("2026-02-30T10:00:00") << false;
    QTest::newRow("a number") << Json(1765793267) << false;
}

void StudyModelsTest::examReplyDate()
{
    QFETCH(Json, createdAt);
    QFETCH(bool, usable);
    AiExamModel model;
    // Only created_at varies between rows, and questions is always an empty array.
    const bool parsed =
        model.parse({{"success", true}, {"data", {{"created_at", createdAt}, {"questions", Json::array()}}}});
    QCOMPARE(parsed, usable);
    if (usable)
        QVERIFY(model.createdAt.isValid());
    else
        QVERIFY(!model.parseError().isEmpty());
}

// success must be a JSON boolean, though false still reads as a reply. data must be an object
// holding statistics_words_date as a list of objects. Every count, whether a total or a day's,
// must be a JSON integer, so 10.0 or "8" fail.
void StudyModelsTest::statisticsParsing_data()
{
    QTest::addColumn<Json>("reply");
    QTest::addColumn<bool>("usable");
    const Json whole = Json::parse(R"({"success": true, "message": "success",
        "data": {"total_sets": 2, "total_words": 10, "total_flash": 7, "total_flash_success": 5,
                 "total_flash_fail": 2, "total_folders": 1,
                 "statistics_words_date": [{"date": "2026-12-14", "countPassed": 8, "countFailed": 2}]}})");
    QTest::newRow("whole") << whole << true;
    Json unsuccessful = whole;
    unsuccessful["success"] = false;
    QTest::newRow("success false is still a reply") << unsuccessful << true;
    Json textSuccess = whole;
    textSuccess["success"] = "true";
    QTest::newRow("success as text") << textSuccess << false;
    Json noSuccess = whole;
    noSuccess.erase("success");
    QTest::newRow("without success") << noSuccess << false;
    Json dataArray = whole;
    dataArray["data"] = Json::array();
    QTest::newRow("data not an object") << dataArray << false;
    Json noDays = whole;
    noDays["data"].erase("statistics_words_date");
    QTest::newRow("without the days") << noDays << false;
    Json nullDays = whole;
    nullDays["data"]["statistics_words_date"] = nullptr;
    QTest::newRow("days null") << nullDays << false;
    Json realCount = whole;
    realCount["data"]["total_words"] = 10.0;
    QTest::newRow("a count written 10.0") << realCount << false;
    Json textCount = whole;
    textCount["data"]["statistics_words_date"][0]["countPassed"] = "8";
    QTest::newRow("a day's count as text") << textCount << false;
    Json dayNotObject = whole;
    dayNotObject["data"]["statistics_words_date"][0] = 3;
    QTest::newRow("a day that is no object") << dayNotObject << false;
}

void StudyModelsTest::statisticsParsing()
{
    QFETCH(Json, reply);
    QFETCH(bool, usable);
    const auto result = StatisticsResponceModel::fromJson(reply);
    QCOMPARE(result.ok(), usable);
    if (!usable)
        return;
    // Every usable row derives from the whole record, including the one with success false, so the
    // same values are expected.
    const StatisticsModel &data = result.value().data;
    QCOMPARE(data.totalSets, 2);
    QCOMPARE(data.totalWords, 10);
    QCOMPARE(data.totalFlash, 7);
    QCOMPARE(data.totalFlashSuccess, 5);
    QCOMPARE(data.totalFlashFail, 2);
    QCOMPARE(data.totalFolders, 1);
    QCOMPARE(data.statisticsWordsDate.size(), 1);
    QCOMPARE(data.statisticsWordsDate[0].date, QStringLiteral("2026-12-14"));
    QCOMPARE(data.statisticsWordsDate[0].countPassed, 8);
    QCOMPARE(data.statisticsWordsDate[0].countFailed, 2);
}

void StudyModelsTest::chartGroupsAndAxisMaximum()
{
    const auto read = [](const char *text) { return StatisticsResponceModel::fromJson(Json::parse(text)); };
    // missing counts are 0, a missing date is "Unknown"
    auto sparse = read(R"({"success": true, "data": {"statistics_words_date": [{}, {"countPassed": 3}]}})");
    QVERIFY2(sparse.ok(), qPrintable(sparse.error()));
    // Totals may be missing and read as 0, unlike statistics_words_date, whose absence fails the
    // read.
    QCOMPARE(sparse.value().data.totalFolders, 0);
    QCOMPARE(sparse.value().data.statisticsWordsDate[0].date, QStringLiteral("Unknown"));
    QCOMPARE(sparse.value().data.statisticsWordsDate[0].countPassed, 0);

    // the chart's rows: one per day, its counts and date as roles
    RecordList<StatictisChartModel> chart;
    // setRecords fills the chart from the day records, and role looks up a role by its name for
    // data().
    chart.setRecords(sparse.value().data.statisticsWordsDate);
    const QModelIndex second = chart.index(1);
    QCOMPARE(chart.data(second, chart.role("date")).toString(), QStringLiteral("Unknown"));
    QCOMPARE(chart.data(second, chart.role("countFailed")).toInt(), 0);
    QCOMPARE(chart.data(second, chart.role("countPassed")).toInt(), 3);

    // the axis reaches 1.25 times the largest count of any day, red or blue
    auto days = read(R"({"success": true, "data": {"statistics_words_date": [
        {"date": "a", "countPassed": 8, "countFailed": 2}, {"date": "b", "countPassed": 1, "countFailed": 5}]}})");
    QVERIFY(days.ok());
    // The largest count of any day is 8, and 8 × 1.25 gives 10.
    QCOMPARE(StatisticsController::axisMaximum(days.value().data.statisticsWordsDate), 10.0);
    auto failedMost = read(R"({"success": true, "data": {"statistics_words_date": [{"countFailed": 4}]}})");
    // A failed count of 4 alone still sets the axis: 4 × 1.25 = 5.
    QCOMPARE(StatisticsController::axisMaximum(failedMost.value().data.statisticsWordsDate), 5.0);
    // With no days the axis stays at 1.
    QCOMPARE(StatisticsController::axisMaximum({}), 1.0);
    // Here the largest count is 3, and 3 × 1.25 gives 3.75.
    QCOMPARE(StatisticsController::axisMaximum(sparse.value().data.statisticsWordsDate), 3.75);
}

QTEST_GUILESS_MAIN(StudyModelsTest)
#include "study_models_test.moc"
