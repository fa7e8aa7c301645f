/*
 * Builds and runs an exam of one set. onReady reads the exam language and type from the route,
 * asks the server for the exam, clears the loading flag and shuffles the questions. nextQuestion
 * records an answer, shows feedback for a second, then asks the page to scroll on or to show the
 * result. The page reports the visible page back through setCurrentIndex, and updateProgress maps
 * that index to a value from 0 to 1. Score, correct count and wrong answers are computed from the
 * questions on each read.
 */
#include "controllers/exam_controller.h"

#include "api/ai_exam_api.h"
#include "controllers/auth_controller.h"
#include "features/failure_bar.h"
#include "helpers/app_translations.h"
#include "helpers/snackbar_helper.h"
#include "helpers/string_helper.h"
#include "navigation/navigator.h"

#include <QRandomGenerator>
#include <QTimer>
#include <QVariantMap>

#include <algorithm>

ExamController::ExamController(QObject *parent)
    : SetScreenController(parent)
{}

QStringList ExamController::requiredParameters() const
{
    return {QStringLiteral("setId"), QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("lang"),
            QStringLiteral("type")};
}

void ExamController::onReady()
{
    SetScreenController::onReady();
    // The second argument is used when the route lacks the parameter: "en" for the language, "mix"
    // for the type.
    const ExamLanguageType language =
        ExamEnum::parseExamLanguageType(parameter(QStringLiteral("lang"), QStringLiteral("en")));
    const ExamType type = ExamEnum::parseExamType(parameter(QStringLiteral("type"), QStringLiteral("mix")));
    Exams::makeExam(AuthController::userEmail(), language, setId(), type, this,
                    [this](const ParseResult<AiExamModel> &result) {
                        // Loading is cleared on failure too, so the page stops waiting; after a
                        // failure the question list stays empty.
                        m_loading = false;
                        emit loadingChanged();
                        if (!result.ok()) {
                            FailureBar::show(result.fault(), QStringLiteral("the exam was not made"));
                            return;
                        }
                        m_questions = result.value().questions;
                        // The questions are shuffled once, on arrival, so each exam shows them in
                        // its own order; the answers and progress are refreshed afterwards.
                        std::shuffle(m_questions.begin(), m_questions.end(), *QRandomGenerator::global());
                        emit questionsChanged();
                        emit answersChanged();
                        updateProgress();
                    });
}

namespace {
// The answer as the learner reads it: a yes-or-no answer in the interface language.
QString shownAnswer(const AiExamQuestion &question)
{
    return question.type == ExamType::TRUE_FALSE ? ::tr(question.answer) : question.answer;
}
} // namespace

QVariantList ExamController::questionList() const
{
    QVariantList out;
    // kind carries the type's wire text rather than the enum value, so the pages compare strings.
    for (const AiExamQuestion &question : m_questions)
        out.append(QVariantMap{{QStringLiteral("question"), question.question},
                               {QStringLiteral("answer"), question.answer},
                               {QStringLiteral("options"), question.options},
                               {QStringLiteral("kind"), ExamEnum::wireText(question.type)}});
    return out;
}

QVariantList ExamController::wrongAnswers() const
{
    QVariantList out;
    for (const AiExamQuestion &question : m_questions) {
        // The listed answer is the question's answer, translated for true-or-false questions, not
        // the one the learner gave.
        if (!question.isCorrect)
            out.append(QVariantMap{{QStringLiteral("question"), StringHelper::trimfull(question.question)},
                                   {QStringLiteral("answer"), StringHelper::trimfull(shownAnswer(question))}});
    }
    return out;
}

void ExamController::setCurrentIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    emit currentIndexChanged();
}

void ExamController::setProgress(double progress)
{
    // Adding 1 to both sides keeps qFuzzyCompare usable near zero, where comparing with 0.0
    // directly would not work.
    if (qFuzzyCompare(progress + 1.0, m_progress + 1.0))
        return;
    m_progress = progress;
    emit progressChanged();
}

// For example, with 5 questions and index 2, progress is 2 / 4 = 0.5, and index 4 gives 1.0.
void ExamController::updateProgress()
{
    // With a single question the one page is also the last: full.
    if (m_questions.isEmpty())
        setProgress(0.0);
    else if (m_questions.size() == 1)
        setProgress(1.0);
    else
        setProgress(double(m_index) / double(m_questions.size() - 1));
}

void ExamController::nextQuestion(int index, const QString &userAnswer)
{
    // Answers are refused while feedback is shown, so a second tap within that second cannot
    // answer again or skip ahead.
    if (index < 0 || index >= count() || m_feedbackShown)
        return;
    AiExamQuestion &question = m_questions[index];
    question.setUserAnswer(userAnswer);
    emit answersChanged();
    m_feedbackShown = true;
    m_feedbackCorrect = question.isCorrect;
    m_feedbackAnswer = shownAnswer(question);
    emit feedbackChanged();
    // The timer has this as its context, so it is dropped if the controller is destroyed first. It
    // scrolls from m_index, the page the view reported, not from the answered index.
    QTimer::singleShot(1000, this, [this] {
        m_feedbackShown = false;
        emit feedbackChanged();
        // isLastPage holds at index count() - 1 or beyond, so answering the final question
        // requests the result dialog.
        if (isLastPage())
            emit resultRequested();
        else
            emit scrollRequested(m_index + 1);
    });
}

void ExamController::finish()
{
    Navigator::instance()->back();
}
