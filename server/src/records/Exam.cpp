/*
 * Converts exam kinds and sides to and from their wire texts, and writes questions and exams as
 * JSON. Parsing compares against toWire, so each text is defined in one place only. Exam::toJson
 * uses questionsJson for the "questions" field.
 */
#include "records/Exam.h"

#include "util/Clock.h"
#include "util/Text.h"

namespace vocaby {

std::string toWire(ExamKind kind)
{
    switch (kind) {
    case ExamKind::TrueFalse:
        return "true_false";
    case ExamKind::MultipleChoice:
        return "multiple_choice";
    case ExamKind::Mix:
        // Mix, like any value outside the enumerators, falls through to the return after the
        // switch.
        break;
    }
    return "mix";
}

std::string toWire(ExamSide side)
{
    switch (side) {
    case ExamSide::Word:
        return "word";
    case ExamSide::Meaning:
        return "meaning";
    case ExamSide::Both:
        break;
    }
    return "both";
}

std::optional<ExamKind> examKindFromWire(const std::string &text)
{
    std::string t = Text::asciiLower(Text::trim(text));
    // " True_False " is trimmed and lowered to "true_false", which matches TrueFalse's wire text.
    for (ExamKind k : {ExamKind::Mix, ExamKind::TrueFalse, ExamKind::MultipleChoice})
        if (t == toWire(k))
            return k;
    return std::nullopt;
}

std::optional<ExamSide> examSideFromWire(const std::string &text)
{
    std::string t = Text::asciiLower(Text::trim(text));
    for (ExamSide s : {ExamSide::Both, ExamSide::Word, ExamSide::Meaning})
        if (t == toWire(s))
            return s;
    return std::nullopt;
}

// The `quoted` texts are left out.
Json ExamQuestion::toJson() const
{
    Json j = Json::object();
    j["question"] = question;
    j["answer"] = answer;
    j["options"] = options;
    j["type"] = toWire(type);
    return j;
}

ExamQuestion ExamQuestion::fromJson(const Json &j)
{
    ExamQuestion q;
    q.question = j.value("question", std::string());
    q.answer = j.value("answer", std::string());
    q.options = j.value("options", std::vector<std::string>());
    // A missing or unknown type reads as Mix, whereas a default-built question is MultipleChoice.
    q.type = examKindFromWire(j.value("type", std::string())).value_or(ExamKind::Mix);
    return q;
}

Json Exam::questionsJson() const
{
    Json list = Json::array();
    for (const ExamQuestion &q : questions)
        list.push_back(q.toJson());
    return list;
}

Json Exam::toJson() const
{
    Json j = Json::object();
    j["id"] = id;
    j["created_at"] = Clock::isoUtc(createdAtMillis);
    j["email"] = email;
    j["set_id"] = setId;
    j["type"] = toWire(type);
    j["language"] = toWire(language);
    j["questions"] = questionsJson();
    return j;
}

} // namespace vocaby
