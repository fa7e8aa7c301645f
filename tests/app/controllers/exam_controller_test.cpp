#include "api/sets.h"
#include "api/words.h"
#include "controllers/exam_controller.h"
#include "features/language_helper.h"
#include "helpers/app_translations.h"
#include "helpers/snackbar_helper.h"
#include "navigation/navigator.h"
#include "support/learner_session.h"
#include "support/test_accounts.h"

#include <QSignalSpy>
#include <QtTest>

#include <optional>

// Exams written by a real server, answered through the exam screen's
// controller: feedback, paging, score and the wrong answers.
class ExamControllerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_session.stop(); }

    void answeringEveryQuestion_data();
    void answeringEveryQuestion();
    void yesAndNoAreShownInTheInterfaceLanguage();
    void tooFewWordsShowsTheServersError();

private:
    QString makeSet(const QString &title, int words);
    void open(ExamController &controller, const QString &setId, const QString &type);

    LearnerSession m_session;
    TestAccount m_account;
    QString m_setId;
};

void ExamControllerTest::initTestCase()
{
    const QString failed = m_session.start("Noor", "noor@example.org");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    m_account = m_session.account();
    m_setId = makeSet("Kitchen", 6);
    QVERIFY(!m_setId.isEmpty());
}

QString ExamControllerTest::makeSet(const QString &title, int words)
{
    std::optional<ApiResult> added;
    Sets::addSet(title, "", m_account.email, "en", "fa", "", this, [&](const ApiResult &r) { added = r; });
    if (!QTest::qWaitFor([&] { return added.has_value(); }, 10000) || !added->ok())
        return {};
    const QString id = QString::fromStdString(added->value()["data"]["_id"].get<std::string>());
    const QStringList pairs = {"cup",   "fenjan",  "plate", "boshghab", "spoon", "ghashogh",
                               "knife", "chaghoo", "fork",  "changal",  "pot",   "ghablameh"};
    for (int i = 0; i < words; ++i) {
        std::optional<ParseResult<bool>> stored;
        Words::addWord("en", pairs[2 * i + 1], id, "fa", pairs[2 * i], std::nullopt, this,
                       [&](const ParseResult<bool> &r) { stored = r; });
        if (!QTest::qWaitFor([&] { return stored.has_value(); }, 10000) || !stored->ok() || !stored->value())
            return {};
    }
    return id;
}

void ExamControllerTest::open(ExamController &controller, const QString &setId, const QString &type)
{
    Navigator::instance()->push("/exam/?setId=" + setId + "&from=en&to=fa&lang=word&type=" + type);
    QVERIFY(QTest::qWaitFor([&] { return Navigator::instance()->currentAddress().contains("type=" + type); }, 5000));
    controller.attach(Navigator::instance()->top()->id);
    controller.onReady();
    QVERIFY(controller.loading());
    QTRY_VERIFY_WITH_TIMEOUT(!controller.loading(), 10000);
}

void ExamControllerTest::answeringEveryQuestion_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("wrong"); // questions answered wrongly on purpose
    QTest::newRow("multiple choice, all right") << "multiple_choice" << 0;
    QTest::newRow("multiple choice, two wrong") << "multiple_choice" << 2;
    QTest::newRow("yes or no, one wrong") << "true_false" << 1;
    QTest::newRow("mix, all right") << "mix" << 0;
}

void ExamControllerTest::answeringEveryQuestion()
{
    QFETCH(QString, type);
    QFETCH(int, wrong);
    ExamController exam;
    open(exam, m_setId, type);
    const int total = exam.count();
    QVERIFY(total >= 4);
    QCOMPARE(exam.progress(), 0.0);
    QSignalSpy scrolls(&exam, &ExamController::scrollRequested);
    QSignalSpy results(&exam, &ExamController::resultRequested);

    for (int i = 0; i < total; ++i) {
        const AiExamQuestion question = exam.questions().at(i);
        QString answer = question.answer;
        if (i < wrong) {
            // A wrong option, or the other of yes and no.
            if (question.type == ExamType::TRUE_FALSE)
                answer = question.answer.compare("yes", Qt::CaseInsensitive) == 0 ? "No" : "Yes";
            else
                answer = question.options.at(question.options.at(0) == question.answer ? 1 : 0);
        }
        if (question.type == ExamType::MULTI_OPTIONS)
            QVERIFY(question.options.contains(answer));
        exam.nextQuestion(i, "  " + answer + " ");
        QVERIFY(exam.feedbackShown());
        QCOMPARE(exam.feedbackCorrect(), i >= wrong);
        QCOMPARE(exam.feedbackAnswer(), question.answer);
        exam.nextQuestion(i, answer); // ignored while the feedback is shown
        QTRY_VERIFY_WITH_TIMEOUT(!exam.feedbackShown(), 3000);
        if (i + 1 < total) {
            QCOMPARE(scrolls.size(), i + 1);
            QCOMPARE(scrolls.last().at(0).toInt(), i + 1);
            exam.setCurrentIndex(i + 1); // the page view turned
            exam.updateProgress();
            QCOMPARE(exam.progress(), double(i + 1) / (total - 1));
        }
    }
    QCOMPARE(results.size(), 1);
    QCOMPARE(scrolls.size(), total - 1);
    QCOMPARE(exam.countCorrect(), total - wrong);
    QCOMPARE(exam.roundedScore(), int(AiExamModel::roundedScore((total - wrong) * 100.0 / total)));
    const QVariantList listed = exam.wrongAnswers();
    QCOMPARE(listed.size(), wrong);
    for (int i = 0; i < wrong; ++i)
        QCOMPARE(listed.at(i).toMap().value("answer").toString(), exam.questions().at(i).answer);
    Navigator::instance()->back();
}

void ExamControllerTest::yesAndNoAreShownInTheInterfaceLanguage()
{
    AppTranslations &tr = AppTranslations::instance();
    tr.init(LanguageHelper::localeNames());
    tr.setLanguage("de");
    ExamController exam;
    open(exam, m_setId, "true_false");
    QVERIFY(exam.count() >= 4);
    const QString answer = exam.questions().at(0).answer;
    const QString shown = answer == QLatin1String("Yes") ? "Ja" : "Nein";
    exam.nextQuestion(0, answer == QLatin1String("Yes") ? "No" : "Yes");
    QCOMPARE(exam.feedbackAnswer(), shown);
    QTRY_VERIFY_WITH_TIMEOUT(!exam.feedbackShown(), 3000);
    QCOMPARE(exam.wrongAnswers().at(0).toMap().value("answer").toString(), shown);
    tr.setLanguage(QString());
    Navigator::instance()->back();
}

void ExamControllerTest::tooFewWordsShowsTheServersError()
{
    const QString small = makeSet("Tiny", 3);
    QVERIFY(!small.isEmpty());
    SnackbarHelper::closeAll();
    ExamController exam;
    open(exam, small, "mix");
    QCOMPARE(exam.count(), 0);
    QCOMPARE(exam.progress(), 0.0);
    SnackController *bar = SnackbarHelper::instance()->current();
    QVERIFY(bar);
    QCOMPARE(bar->title, QStringLiteral("Error"));
    QVERIFY(!bar->message.isEmpty());
    QCOMPARE(bar->buttonText, QStringLiteral("Close"));
}

QTEST_MAIN(ExamControllerTest)
#include "exam_controller_test.moc"
