#pragma once

#include "controllers/set_screen_controller.h"
#include "models/api/ai_exam_model.h"

#include <QList>
#include <QString>
#include <QVariantList>

// An exam of one set (route "/exam" with "setId", "from", "to", "lang",
// "type"): the server writes the questions, the learner answers one per page
// and sees a second of feedback after each, then the score. The page reports
// the shown page through currentIndex and animates when asked.
class APP_EXPORT ExamController : public SetScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QVariantList questions READ questionList NOTIFY questionsChanged)
    Q_PROPERTY(int count READ count NOTIFY questionsChanged)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool feedbackShown READ feedbackShown NOTIFY feedbackChanged)
    Q_PROPERTY(bool feedbackCorrect READ feedbackCorrect NOTIFY feedbackChanged)
    Q_PROPERTY(QString feedbackAnswer READ feedbackAnswer NOTIFY feedbackChanged)
    Q_PROPERTY(int countCorrect READ countCorrect NOTIFY answersChanged)
    Q_PROPERTY(double score READ score NOTIFY answersChanged)
    Q_PROPERTY(int roundedScore READ roundedScore NOTIFY answersChanged)
    Q_PROPERTY(QVariantList wrongAnswers READ wrongAnswers NOTIFY answersChanged)
public:
    explicit ExamController(QObject *parent = nullptr);

    QStringList requiredParameters() const override;
    void onReady() override;

    bool loading() const { return m_loading; }
    const QList<AiExamQuestion> &questions() const { return m_questions; }
    // For the pages: {"question", "answer", "options", "kind" (the wire text
    // of the question's type)}.
    QVariantList questionList() const;
    int count() const { return static_cast<int>(m_questions.size()); }
    int currentIndex() const { return m_index; }
    void setCurrentIndex(int index);
    double progress() const { return m_progress; }
    bool feedbackShown() const { return m_feedbackShown; }
    bool feedbackCorrect() const { return m_feedbackCorrect; }
    QString feedbackAnswer() const { return m_feedbackAnswer; }
    int countCorrect() const { return AiExamModel::countCorrect(m_questions); }
    double score() const { return AiExamModel::score(m_questions); }
    int roundedScore() const { return static_cast<int>(AiExamModel::roundedScore(score())); }
    // The questions not answered correctly, in order: {"question", "answer"},
    // each text trimmed with inner white space runs made one space.
    QVariantList wrongAnswers() const;
    bool isLastPage() const { return m_index >= count() - 1; }

    // Records the answer to the question at index, shows the feedback for a
    // second, then turns to the next page or asks for the result dialog.
    Q_INVOKABLE void nextQuestion(int index, const QString &userAnswer);
    // progress = currentIndex / (questions - 1); 0 without questions, 1 with one.
    Q_INVOKABLE void updateProgress();
    // The result dialog has closed: back to the screen that opened the exam.
    Q_INVOKABLE void finish();

signals:
    void loadingChanged();
    void questionsChanged();
    void answersChanged();
    void currentIndexChanged();
    void progressChanged();
    void feedbackChanged();
    void scrollRequested(int index);
    void resultRequested();

private:
    void setProgress(double progress);

    bool m_loading = true;
    QList<AiExamQuestion> m_questions;
    int m_index = 0;
    double m_progress = 0.0;
    bool m_feedbackShown = false;
    bool m_feedbackCorrect = false;
    QString m_feedbackAnswer;
};
