#include "services/ExamWriter.h"

#include "util/Text.h"

#include <algorithm>
#include <map>

namespace vocaby {

// Question sentences; %1 is the asked text, %2 the offered partner.
struct ExamPhrases
{
    const char *askWord;     // the meaning of word %1
    const char *askMeaning;  // the word for meaning %1
    const char *pairWord;    // does word %1 mean %2
    const char *pairMeaning; // is %2 a word for meaning %1
};

namespace {

const ExamPhrases kEnglish{"What does \"%1\" mean?", "Which word means \"%1\"?", "Does \"%1\" mean \"%2\"?",
                           "Is \"%2\" a word for \"%1\"?"};

// The sentences in each interface language but English, by language code.
const std::map<std::string, ExamPhrases> kPhrases{
    {"fa",
     {"«%1» یعنی چه؟", "کدام واژه یعنی «%1»؟", "آیا «%1» یعنی «%2»؟",
      "آیا «%2» واژه‌ای برای «%1» است؟"}},
    {"ar", {"ما معنى «%1»؟", "أي كلمة تعني «%1»؟", "هل «%1» تعني «%2»؟", "هل «%2» كلمة تعني «%1»؟"}},
    {"bn", {"\"%1\" মানে কী?", "কোন শব্দের মানে \"%1\"?", "\"%1\" মানে কি \"%2\"?", "\"%2\" কি \"%1\" অর্থের একটি শব্দ?"}},
    {"cs", {"Co znamená „%1“?", "Které slovo znamená „%1“?", "Znamená „%1“ „%2“?", "Je „%2“ slovo pro „%1“?"}},
    {"de", {"Was bedeutet „%1“?", "Welches Wort bedeutet „%1“?", "Bedeutet „%1“ „%2“?", "Ist „%2“ ein Wort für „%1“?"}},
    {"es",
     {"¿Qué significa «%1»?", "¿Qué palabra significa «%1»?", "¿«%1» significa «%2»?",
      "¿«%2» es una palabra para «%1»?"}},
    {"fr",
     {"Que signifie « %1 » ?", "Quel mot signifie « %1 » ?", "« %1 » signifie-t-il « %2 » ?",
      "« %2 » est-il un mot pour « %1 » ?"}},
    {"hi",
     {"\"%1\" का क्या अर्थ है?", "किस शब्द का अर्थ \"%1\" है?", "क्या \"%1\" का अर्थ \"%2\" है?",
      "क्या \"%2\" \"%1\" के लिए एक शब्द है?"}},
    {"id",
     {"Apa arti \"%1\"?", "Kata mana yang berarti \"%1\"?", "Apakah \"%1\" berarti \"%2\"?",
      "Apakah \"%2\" kata untuk \"%1\"?"}},
    {"it",
     {"Che cosa significa «%1»?", "Quale parola significa «%1»?", "«%1» significa «%2»?",
      "«%2» è una parola per «%1»?"}},
    {"ja",
     {"「%1」はどういう意味ですか？", "「%1」という意味の単語はどれですか？", "「%1」は「%2」という意味ですか？",
      "「%2」は「%1」を表す単語ですか？"}},
    {"ko",
     {"\"%1\"은(는) 무슨 뜻인가요?", "\"%1\"을(를) 뜻하는 단어는 무엇인가요?", "\"%1\"은(는) \"%2\"(이)라는 뜻인가요?",
      "\"%2\"은(는) \"%1\"을(를) 뜻하는 단어인가요?"}},
    {"ms",
     {"Apakah maksud \"%1\"?", "Perkataan manakah yang bermaksud \"%1\"?", "Adakah \"%1\" bermaksud \"%2\"?",
      "Adakah \"%2\" perkataan untuk \"%1\"?"}},
    {"nl",
     {"Wat betekent \"%1\"?", "Welk woord betekent \"%1\"?", "Betekent \"%1\" \"%2\"?",
      "Is \"%2\" een woord voor \"%1\"?"}},
    {"pa",
     {"\"%1\" ਦਾ ਕੀ ਅਰਥ ਹੈ?", "ਕਿਹੜੇ ਸ਼ਬਦ ਦਾ ਅਰਥ \"%1\" ਹੈ?", "ਕੀ \"%1\" ਦਾ ਅਰਥ \"%2\" ਹੈ?",
      "ਕੀ \"%2\" \"%1\" ਲਈ ਇੱਕ ਸ਼ਬਦ ਹੈ?"}},
    {"pl", {"Co znaczy „%1”?", "Które słowo znaczy „%1”?", "Czy „%1” znaczy „%2”?", "Czy „%2” to słowo na „%1”?"}},
    {"pt",
     {"O que significa «%1»?", "Que palavra significa «%1»?", "«%1» significa «%2»?", "«%2» é uma palavra para «%1»?"}},
    {"ru",
     {"Что означает «%1»?", "Какое слово означает «%1»?", "«%1» означает «%2»?", "«%2» — слово со значением «%1»?"}},
    {"sk", {"Čo znamená „%1“?", "Ktoré slovo znamená „%1“?", "Znamená „%1“ „%2“?", "Je „%2“ slovo pre „%1“?"}},
    {"th",
     {"\"%1\" หมายความว่าอะไร", "คำใดหมายความว่า \"%1\"", "\"%1\" หมายความว่า \"%2\" ใช่ไหม",
      "\"%2\" เป็นคำที่หมายถึง \"%1\" ใช่ไหม"}},
    {"tr",
     {"\"%1\" ne demek?", "Hangi kelime \"%1\" anlamına gelir?", "\"%1\", \"%2\" anlamına mı gelir?",
      "\"%2\", \"%1\" için bir kelime mi?"}},
    {"vi",
     {"\"%1\" nghĩa là gì?", "Từ nào có nghĩa là \"%1\"?", "\"%1\" có nghĩa là \"%2\" không?",
      "\"%2\" có phải là từ chỉ \"%1\" không?"}},
    {"zh", {"“%1”是什么意思？", "哪个词的意思是“%1”？", "“%1”的意思是“%2”吗？", "“%2”是表示“%1”的词吗？"}},
};

const ExamPhrases &phrasesFor(const std::string &language)
{
    auto found = kPhrases.find(Text::asciiLower(language.substr(0, 2)));
    return found == kPhrases.end() ? kEnglish : found->second;
}

std::string fill(const char *pattern, const std::string &first, const std::string &second = "")
{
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

std::string key(const std::string &text)
{
    return Text::fold(Text::trim(text));
}

} // namespace

ExamWriter::ExamWriter(const std::vector<Word> &words, const std::string &phrasing, std::mt19937 &rng)
    : phrases_(phrasesFor(phrasing))
    , rng_(rng)
{
    std::map<std::string, std::size_t> seenWords, seenMeanings;
    for (const Word &w : words) {
        Entry e{Text::trim(w.word), Text::trim(w.meaning), key(w.word), key(w.meaning)};
        if (e.wordKey.empty() || e.meaningKey.empty())
            continue;
        if (!pairs_.insert({e.wordKey, e.meaningKey}).second)
            continue;
        if (seenWords.emplace(e.wordKey, words_.size()).second)
            words_.push_back({e.wordKey, e.word});
        if (seenMeanings.emplace(e.meaningKey, meanings_.size()).second)
            meanings_.push_back({e.meaningKey, e.meaning});
        entries_.push_back(std::move(e));
    }
}

bool ExamWriter::isRight(const Entry &e, ExamSide asked, const std::string &partnerKey) const
{
    return asked == ExamSide::Word ? pairs_.count({e.wordKey, partnerKey}) > 0
                                   : pairs_.count({partnerKey, e.meaningKey}) > 0;
}

std::vector<std::string> ExamWriter::wrongPartners(const Entry &e, ExamSide asked) const
{
    std::vector<std::string> out;
    for (const Label &t : asked == ExamSide::Word ? meanings_ : words_)
        if (!isRight(e, asked, t.key))
            out.push_back(t.text);
    return out;
}

bool ExamWriter::multipleChoice(const Entry &e, ExamSide asked, ExamQuestion &out)
{
    std::vector<std::string> wrong = wrongPartners(e, asked);
    if (wrong.size() < 3)
        return false;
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

ExamQuestion ExamWriter::yesOrNo(const Entry &e, ExamSide asked)
{
    bool aboutWord = asked == ExamSide::Word;
    std::string partner = aboutWord ? e.meaning : e.word;
    bool right = std::bernoulli_distribution(0.5)(rng_);
    if (!right) {
        std::vector<std::string> wrong = wrongPartners(e, asked);
        if (wrong.empty())
            right = true;
        else
            partner = wrong[std::uniform_int_distribution<std::size_t>(0, wrong.size() - 1)(rng_)];
    }
    ExamQuestion q;
    q.type = ExamKind::TrueFalse;
    q.question = fill(aboutWord ? phrases_.pairWord : phrases_.pairMeaning, aboutWord ? e.word : e.meaning, partner);
    q.quoted = {aboutWord ? e.word : e.meaning, partner};
    q.answer = right ? "Yes" : "No";
    q.options = {"Yes", "No"};
    return q;
}

bool ExamWriter::attempt(const Entry &e, ExamKind kind, ExamSide asked, ExamQuestion &out)
{
    if (kind == ExamKind::TrueFalse) {
        out = yesOrNo(e, asked);
        return true;
    }
    return multipleChoice(e, asked, out);
}

std::vector<ExamQuestion> ExamWriter::write(ExamKind kind, ExamSide side)
{
    std::vector<const Entry *> order;
    for (const Entry &e : entries_)
        order.push_back(&e);
    std::shuffle(order.begin(), order.end(), rng_);
    std::size_t count = std::min(order.size(), maxQuestions);

    // A mix asks half of each kind (one more multiple choice when odd), in random order.
    std::vector<ExamKind> plan(count, kind);
    if (kind == ExamKind::Mix) {
        for (std::size_t i = 0; i < count; ++i)
            plan[i] = i < (count + 1) / 2 ? ExamKind::MultipleChoice : ExamKind::TrueFalse;
        std::shuffle(plan.begin(), plan.end(), rng_);
    }

    std::vector<ExamQuestion> questions;
    for (const Entry *e : order) {
        if (questions.size() == count)
            break;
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
                if (!made)
                    made = attempt(*e, k, s, q);
        if (made)
            questions.push_back(std::move(q));
    }
    return questions;
}

} // namespace vocaby
