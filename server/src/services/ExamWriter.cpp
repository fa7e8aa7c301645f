#include "services/ExamWriter.h"

#include "util/Text.h"

#include <algorithm>
#include <map>

namespace vocaby {

// Question sentences; %1 is the asked text, %2 the offered partner.
struct ExamPhrases {
    const char *askWord;     // the meaning of word %1
    const char *askMeaning;  // the word for meaning %1
    const char *pairWord;    // does word %1 mean %2
    const char *pairMeaning; // is %2 a word for meaning %1
};

namespace {

const ExamPhrases kEnglish{"What does \"%1\" mean?", "Which word means \"%1\"?", "Does \"%1\" mean \"%2\"?",
                           "Is \"%2\" a word for \"%1\"?"};
const ExamPhrases kPersian{"«%1» یعنی چه؟", "کدام واژه یعنی «%1»؟", "آیا «%1» یعنی «%2»؟",
                           "آیا «%2» واژه‌ای برای «%1» است؟"};
const ExamPhrases kArabic{"ما معنى «%1»؟", "أي كلمة تعني «%1»؟", "هل «%1» تعني «%2»؟", "هل «%2» كلمة تعني «%1»؟"};

const ExamPhrases &phrasesFor(const std::string &language) {
    std::string code = Text::asciiLower(language.substr(0, 2));
    if (code == "fa") return kPersian;
    if (code == "ar") return kArabic;
    return kEnglish;
}

std::string fill(const char *pattern, const std::string &first, const std::string &second = "") {
    std::string out;
    for (const char *p = pattern; *p; ++p) {
        if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
            out += p[1] == '1' ? first : second;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

std::string key(const std::string &text) { return Text::fold(Text::trim(text)); }

} // namespace

ExamWriter::ExamWriter(const std::vector<Word> &words, const std::string &phrasing, std::mt19937 &rng)
    : phrases_(phrasesFor(phrasing)), rng_(rng) {
    std::map<std::string, std::size_t> seenWords, seenMeanings;
    for (const Word &w : words) {
        Entry e{Text::trim(w.word), Text::trim(w.meaning), key(w.word), key(w.meaning)};
        if (e.wordKey.empty() || e.meaningKey.empty()) continue;
        if (!pairs_.insert({e.wordKey, e.meaningKey}).second) continue;
        if (seenWords.emplace(e.wordKey, words_.size()).second) words_.push_back({e.wordKey, e.word});
        if (seenMeanings.emplace(e.meaningKey, meanings_.size()).second) meanings_.push_back({e.meaningKey, e.meaning});
        entries_.push_back(std::move(e));
    }
}

bool ExamWriter::isRight(const Entry &e, ExamSide asked, const std::string &partnerKey) const {
    return asked == ExamSide::Word ? pairs_.count({e.wordKey, partnerKey}) > 0
                                   : pairs_.count({partnerKey, e.meaningKey}) > 0;
}

std::vector<std::string> ExamWriter::wrongPartners(const Entry &e, ExamSide asked) const {
    std::vector<std::string> out;
    for (const Label &t : asked == ExamSide::Word ? meanings_ : words_)
        if (!isRight(e, asked, t.key)) out.push_back(t.text);
    return out;
}

bool ExamWriter::multipleChoice(const Entry &e, ExamSide asked, ExamQuestion &out) {
    std::vector<std::string> wrong = wrongPartners(e, asked);
    if (wrong.size() < 3) return false;
    std::shuffle(wrong.begin(), wrong.end(), rng_);
    bool aboutWord = asked == ExamSide::Word;
    out.type = ExamKind::MultipleChoice;
    out.question = fill(aboutWord ? phrases_.askWord : phrases_.askMeaning, aboutWord ? e.word : e.meaning);
    out.quoted = {aboutWord ? e.word : e.meaning};
    out.answer = aboutWord ? e.meaning : e.word;
    out.options = {out.answer, wrong[0], wrong[1], wrong[2]};
    std::shuffle(out.options.begin(), out.options.end(), rng_);
    return true;
}

ExamQuestion ExamWriter::yesOrNo(const Entry &e, ExamSide asked) {
    bool aboutWord = asked == ExamSide::Word;
    std::string partner = aboutWord ? e.meaning : e.word;
    bool right = std::bernoulli_distribution(0.5)(rng_);
    if (!right) {
        std::vector<std::string> wrong = wrongPartners(e, asked);
        if (wrong.empty()) right = true;
        else partner = wrong[std::uniform_int_distribution<std::size_t>(0, wrong.size() - 1)(rng_)];
    }
    ExamQuestion q;
    q.type = ExamKind::TrueFalse;
    q.question = fill(aboutWord ? phrases_.pairWord : phrases_.pairMeaning, aboutWord ? e.word : e.meaning, partner);
    q.quoted = {aboutWord ? e.word : e.meaning, partner};
    q.answer = right ? "Yes" : "No";
    q.options = {"Yes", "No"};
    return q;
}

bool ExamWriter::attempt(const Entry &e, ExamKind kind, ExamSide asked, ExamQuestion &out) {
    if (kind == ExamKind::TrueFalse) {
        out = yesOrNo(e, asked);
        return true;
    }
    return multipleChoice(e, asked, out);
}

std::vector<ExamQuestion> ExamWriter::write(ExamKind kind, ExamSide side) {
    std::vector<const Entry *> order;
    for (const Entry &e : entries_) order.push_back(&e);
    std::shuffle(order.begin(), order.end(), rng_);
    std::size_t count = std::min(order.size(), maxQuestions);

    // A mix asks half of each kind (one more multiple choice when odd), in random order.
    std::vector<ExamKind> plan(count, kind);
    if (kind == ExamKind::Mix) {
        for (std::size_t i = 0; i < count; ++i) plan[i] = i < (count + 1) / 2 ? ExamKind::MultipleChoice : ExamKind::TrueFalse;
        std::shuffle(plan.begin(), plan.end(), rng_);
    }

    std::vector<ExamQuestion> questions;
    for (const Entry *e : order) {
        if (questions.size() == count) break;
        ExamKind planned = plan[questions.size()];
        std::vector<ExamKind> kinds{planned};
        if (kind == ExamKind::Mix)
            kinds.push_back(planned == ExamKind::TrueFalse ? ExamKind::MultipleChoice : ExamKind::TrueFalse);
        std::vector<ExamSide> sides{side};
        if (side == ExamSide::Both) {
            bool wordFirst = std::bernoulli_distribution(0.5)(rng_);
            sides = {wordFirst ? ExamSide::Word : ExamSide::Meaning, wordFirst ? ExamSide::Meaning : ExamSide::Word};
        }
        ExamQuestion q;
        bool made = false;
        for (ExamKind k : kinds)
            for (ExamSide s : sides)
                if (!made) made = attempt(*e, k, s, q);
        if (made) questions.push_back(std::move(q));
    }
    return questions;
}

} // namespace vocaby
