#include "models/enum/exam_enum.h"

namespace ExamEnum {

QString wireText(ExamType type)
{
    switch (type) {
    case ExamType::TRUE_FALSE:
        return QStringLiteral("true_false");
    case ExamType::FILL_IN_THE_BLANKS:
        return QStringLiteral("fill_in_the_blanks");
    case ExamType::MATCHING:
        return QStringLiteral("matching");
    case ExamType::MULTI_OPTIONS:
        return QStringLiteral("multiple_choice");
    case ExamType::MIX:
        break;
    }
    return QStringLiteral("mix");
}

QString wireText(ExamLanguageType language)
{
    switch (language) {
    case ExamLanguageType::WORD:
        return QStringLiteral("word");
    case ExamLanguageType::MEANING:
        return QStringLiteral("meaning");
    case ExamLanguageType::BOTH:
        break;
    }
    return QStringLiteral("both");
}

ExamType parseExamType(const QString &text)
{
    const QString lower = text.toLower();
    for (ExamType type : {ExamType::MIX, ExamType::TRUE_FALSE, ExamType::FILL_IN_THE_BLANKS, ExamType::MATCHING,
                          ExamType::MULTI_OPTIONS})
        if (lower == wireText(type))
            return type;
    return ExamType::MIX;
}

ExamLanguageType parseExamLanguageType(const QString &text)
{
    const QString lower = text.toLower();
    for (ExamLanguageType language : {ExamLanguageType::BOTH, ExamLanguageType::WORD, ExamLanguageType::MEANING})
        if (lower == wireText(language))
            return language;
    return ExamLanguageType::BOTH;
}

} // namespace ExamEnum
