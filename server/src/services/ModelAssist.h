#pragma once
#include "lexicon/Languages.h"
#include "records/Exam.h"
#include "records/Word.h"
#include "services/LanguageModel.h"

#include <optional>
#include <string>
#include <vector>

namespace vocaby {

// The ai/* answers asked of a language model. Every answer is checked against
// what the endpoint promises before it is used; none means "answer offline".
class ModelAssist
{
public:
    explicit ModelAssist(const LanguageModel &model)
        : model_(model)
    {}

    // ai/dic fields: "meaning", "example_from", "example_to", "spelling", "synonyms", "type".
    std::optional<Json> dictionary(const std::string &word, const Language &from, const Language &to) const;
    // ai/export_words pairs: [{"word", "meaning"}, ...], at least one.
    std::optional<Json> exportWords(const std::string &text, const Language &from, const Language &to) const;
    // ai/content: a study text that uses the words.
    std::optional<std::string> content(const std::vector<Word> &words, const std::string &language) const;
    // ai/make_exam: the questions' sentences in `language`, naming the same texts.
    // False leaves every question as it was.
    bool phraseExam(std::vector<ExamQuestion> &questions, const std::string &language) const;

private:
    const LanguageModel &model_;
};

} // namespace vocaby
