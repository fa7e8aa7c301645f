#pragma once

#include "app_global.h"
#include "models/api/api_model.h"
#include "models/enum/exam_enum.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One exam question and the learner's answer to it.
class APP_EXPORT AiExamQuestion
{
    Q_GADGET
    Q_PROPERTY(QString answer MEMBER answer)
    Q_PROPERTY(QString question MEMBER question)
    Q_PROPERTY(QStringList options MEMBER options)
    Q_PROPERTY(ExamEnum::ExamType type MEMBER type)
    Q_PROPERTY(QString userAnswer MEMBER userAnswer)
    Q_PROPERTY(bool isCorrect MEMBER isCorrect)
public:
    QString answer;
    QString question;
    QStringList options;
    ExamType type = ExamType::MIX;
    QString userAnswer;     // not on the wire
    bool isCorrect = false; // not on the wire

    // userAnswer becomes the text trimmed; isCorrect tells whether it equals
    // the answer trimmed, ignoring letter case (inner white space counts).
    void setUserAnswer(const QString &text);

    // Missing members take their defaults; a member of another JSON type throws.
    static AiExamQuestion fromJson(const nlohmann::ordered_json &question);
};

// The reply to an exam request: the envelope's success and message, and the
// exam read from "data".
class APP_EXPORT AiExamModel : public ApiModel
{
public:
    QString id;
    QDateTime createdAt = QDateTime::currentDateTime(); // "created_at"; now when missing
    QString email;
    QString setId;
    ExamType type = ExamType::MIX;
    ExamLanguageType language = ExamLanguageType::BOTH;
    QList<AiExamQuestion> questions;

    // The "created_at" text as a date and time: ISO 8601 with or without
    // milliseconds, zone or time, "T" or a space between date and time.
    // Invalid when the text is none of these.
    static QDateTime parseDateTime(const QString &text);

    // The questions answered correctly.
    static int countCorrect(const QList<AiExamQuestion> &questions);
    // countCorrect * 100 / number of questions, as a real number; 0 without questions.
    static double score(const QList<AiExamQuestion> &questions);
    // The score as shown: rounded to the nearest whole number, halves away from zero.
    static qint64 roundedScore(double score);

protected:
    // A "created_at" that is not a date and time makes the reply unusable.
    void fromJson(const nlohmann::ordered_json &reply) override;
};
