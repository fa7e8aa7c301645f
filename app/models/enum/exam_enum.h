#pragma once

#include "app_global.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The kinds of exam questions and the side of the words they ask about, with
// their wire texts. In QML: ExamEnum.MULTI_OPTIONS, ExamEnum.WORD, ...
namespace ExamEnum {
Q_NAMESPACE_EXPORT(APP_EXPORT)
QML_ELEMENT

// Wire texts: "mix", "true_false", "fill_in_the_blanks", "matching", "multiple_choice".
enum class ExamType { MIX, TRUE_FALSE, FILL_IN_THE_BLANKS, MATCHING, MULTI_OPTIONS };
Q_ENUM_NS(ExamType)

// Wire texts: "both", "word" (the set's from-language), "meaning" (its to-language).
enum class ExamLanguageType { BOTH, WORD, MEANING };
Q_ENUM_NS(ExamLanguageType)

APP_EXPORT QString wireText(ExamType type);
APP_EXPORT QString wireText(ExamLanguageType language);
// Lower-cases first; any other text gives MIX / BOTH.
APP_EXPORT ExamType parseExamType(const QString &text);
APP_EXPORT ExamLanguageType parseExamLanguageType(const QString &text);

} // namespace ExamEnum

using ExamType = ExamEnum::ExamType;
using ExamLanguageType = ExamEnum::ExamLanguageType;
