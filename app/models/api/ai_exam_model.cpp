#include "models/api/ai_exam_model.h"

#include "models/json_fields.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

void AiExamQuestion::setUserAnswer(const QString &text)
{
    userAnswer = text.trimmed();
    isCorrect = answer.trimmed().toLower() == userAnswer.toLower();
}

AiExamQuestion AiExamQuestion::fromJson(const nlohmann::ordered_json &question)
{
    AiExamQuestion q;
    q.answer = JsonFields::text(question, "answer");
    q.question = JsonFields::text(question, "question");
    q.options = JsonFields::textList(question, "options");
    q.type = ExamEnum::parseExamType(JsonFields::text(question, "type", QStringLiteral("mix")));
    return q;
}

QDateTime AiExamModel::parseDateTime(const QString &text)
{
    QString iso = text.trimmed();
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    QDateTime value = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!value.isValid())
        value = QDateTime::fromString(iso, Qt::ISODate);
    return value;
}

int AiExamModel::countCorrect(const QList<AiExamQuestion> &questions)
{
    return int(std::count_if(questions.begin(), questions.end(), [](const AiExamQuestion &q) { return q.isCorrect; }));
}

double AiExamModel::score(const QList<AiExamQuestion> &questions)
{
    return questions.isEmpty() ? 0.0 : countCorrect(questions) * 100.0 / double(questions.size());
}

qint64 AiExamModel::roundedScore(double score)
{
    return qint64(std::round(score));
}

void AiExamModel::fromJson(const nlohmann::ordered_json &reply)
{
    const nlohmann::ordered_json data = JsonFields::object(reply, "data");
    id = JsonFields::text(data, "id");
    if (const auto it = data.find("created_at"); it != data.end() && !it->is_null()) {
        createdAt = parseDateTime(JsonFields::text(data, "created_at"));
        if (!createdAt.isValid())
            throw std::runtime_error("member \"created_at\" is not a date and time");
    }
    email = JsonFields::text(data, "email");
    setId = JsonFields::text(data, "set_id");
    type = ExamEnum::parseExamType(JsonFields::text(data, "type", QStringLiteral("mix")));
    language = ExamEnum::parseExamLanguageType(JsonFields::text(data, "language", QStringLiteral("both")));
    questions.clear();
    for (const auto &question : JsonFields::array(data, "questions"))
        questions.append(AiExamQuestion::fromJson(question));
}
