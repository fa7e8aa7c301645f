#pragma once
#include "records/Exam.h"
#include "records/Word.h"

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vocaby {

struct ExamPhrases;

// Writes exam questions from a set's own words, without any outside service.
// A multiple-choice question offers the right answer and three other texts of the
// same side that are not right for the asked text; a yes-or-no question pairs the
// asked text with its own or with a wrong partner. Texts are compared trimmed and
// case-folded, so two options never look alike and "right" means right for any
// word of the set with the same text.
class ExamWriter
{
public:
    static constexpr std::size_t maxQuestions = 20;
    static constexpr std::size_t minWords = 4;

    // `phrasing` is the learner's interface language ("fa", "ar_SA", ...); the
    // question sentences exist in each interface language, English otherwise.
    ExamWriter(const std::vector<Word> &words, const std::string &phrasing, std::mt19937 &rng);
    // Words that differ in word or meaning.
    std::size_t distinctWords() const { return entries_.size(); }
    // Up to `maxQuestions` questions, one per word, in random order; empty when
    // the words cannot carry one question of the asked kind.
    std::vector<ExamQuestion> write(ExamKind kind, ExamSide side);

private:
    struct Entry
    {
        std::string word, meaning, wordKey, meaningKey;
    };
    struct Label
    {
        std::string key, text;
    };

    bool isRight(const Entry &e, ExamSide asked, const std::string &partnerKey) const;
    std::vector<std::string> wrongPartners(const Entry &e, ExamSide asked) const;
    bool multipleChoice(const Entry &e, ExamSide asked, ExamQuestion &out);
    ExamQuestion yesOrNo(const Entry &e, ExamSide asked);
    bool attempt(const Entry &e, ExamKind kind, ExamSide asked, ExamQuestion &out);

    std::vector<Entry> entries_;
    std::set<std::pair<std::string, std::string>> pairs_; // (word key, meaning key)
    std::vector<Label> words_, meanings_;                 // distinct texts of each side
    const ExamPhrases &phrases_;
    std::mt19937 &rng_;
};

} // namespace vocaby
