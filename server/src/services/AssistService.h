#pragma once
#include "lexicon/Lexicon.h"
#include "lexicon/Senses.h"
#include "lexicon/Topics.h"
#include "services/Caller.h"
#include "services/ModelAssist.h"
#include "util/Json.h"

#include <memory>
#include <string>

namespace vocaby {

class WordService;
struct Word;

// The offline assistance engine behind ai/*: translation from the FreeDict
// dictionaries and the learner's own words, explanations from WordNet, IPA from
// espeak-ng. With a configured language model, it is asked first and its checked
// answers are used; the offline engine answers when it fails. Replies are the
// endpoints' envelopes ({"success", "message", "data"}).
class AssistService
{
public:
    AssistService(Lexicon &lexicon, WordService &words, const LanguageModel *model = nullptr);
    // ai/dic: a word of one language explained in another (languages by English name).
    Json dictionary(const Caller &caller, const std::string &word, const std::string &from, const std::string &to);
    // ai/export_words: word pairs for a topic or a list of words.
    Json exportWords(const Caller &caller, const std::string &text, const std::string &from, const std::string &to);
    // ai/content/<setId>: a study text about a set's words.
    Json content(const Caller &caller, const std::string &setId, const std::string &language);

private:
    struct Memory;
    // The best meanings of a word: the learner's own first, then the dictionaries'.
    // `partOfSpeech` prefers the dictionaries' entries of that grammar ("n" for topic words).
    std::vector<std::string> meanings(const Memory &memory, const std::string &word, const Language &from,
                                      const Language &to, Translation *details, const std::string &partOfSpeech = "");
    // The WordNet sense an ai/dic answer is about: of the English word asked, or
    // of the English translation, or of the English word between two other
    // languages; in the translation's part of speech and sense.
    std::optional<Sense> senseOf(const std::string &asked, const Language &from, const Language &to,
                                 const std::vector<std::string> &found, const Translation &details);
    // The sense of a set's word that its meaning gives, from the English side of the pair.
    std::optional<Sense> senseOf(const Word &word);
    // The English words of a topic named by one short item in the set's language
    // (none for more than four words), the commonest of the closest first.
    std::vector<Topics::Word> topicWords(const std::string &item, const Language &from);
    // The part of speech most of a topic list's words are usually used in, or empty.
    std::string commonestPart(const std::vector<Topics::Word> &words);
    // Whether a topic word's translation into a language means what the topic
    // reached it by (checked for the core lexicons' languages).
    bool fitsTopic(const Topics::Word &word, const Language &language);

    Lexicon &lexicon_;
    WordService &words_;
    std::unique_ptr<ModelAssist> model_;
};

} // namespace vocaby
