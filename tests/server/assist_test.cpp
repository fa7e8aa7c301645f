// The offline assistance engine and the English dictionary against the WordNet,
// FreeDict and espeak-ng data that scripts/bootstrap installs.
#include "support/AssistSuite.h"
#include "support/PersianScript.h"

#include <gtest/gtest.h>

using namespace vocaby::test;

namespace {

// Collects the `key` string of every object in a JSON array, in array order, so callers can
// compare whole lists or map an index back into the original array.
std::vector<std::string> texts(const Json &list, const char *key)
{
    std::vector<std::string> out;
    for (const Json &item : list)
        out.push_back(item.at(key).get<std::string>());
    return out;
}

// Uses exact, case-sensitive comparison with a linear scan, so "Apple" does not match "apple".
bool contains(const std::vector<std::string> &list, const std::string &value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The meanings of an answer: "خوردن, غذا خوردن" → {"خوردن", "غذا خوردن"}.
std::vector<std::string> meaningsOf(const ApiResponse &r)
{
    // Splits on the two-character separator ", ". Each pass takes the text from `at` up to the
    // next separator, then skips past it. For "a, b" the first pass takes "a", `at` becomes the
    // separator's index plus 2, and the second pass takes "b" and stops. An empty or missing
    // meaning still yields one empty element, so callers may use front() without checking.
    std::vector<std::string> out;
    std::string text = r.data().value("meaning", ""), item;
    for (std::size_t at = 0;; at += 2) {
        std::size_t comma = text.find(", ", at);
        out.push_back(text.substr(at, comma - at));
        if (comma == std::string::npos)
            break;
        at = comma;
    }
    return out;
}

} // namespace

class AssistTest : public AssistSuite
{
protected:
    // Google Test calls these once for the whole AssistTest suite, not once per test. Whatever
    // startSuite builds, including the sets and words created by earlier tests, is shared by every
    // test below.
    static void SetUpTestSuite() { startSuite(); }
    static void TearDownTestSuite() { stopSuite(); }
};

TEST_F(AssistTest, DictionaryEntriesAreGroupedByPartOfSpeech)
{
    auto r = api->getPage("/api/v2/entries/en/cat");
    ASSERT_EQ(r.status, 200) << r.raw;
    ASSERT_TRUE(r.body.is_array());
    // An entry is one object per word, with all its senses inside it, not one object per sense.
    ASSERT_EQ(r.body.size(), 1u);
    const Json &entry = r.body[0];
    EXPECT_EQ(entry["word"], "cat");
    // The order matters: the noun group must come before the verb group.
    EXPECT_EQ(texts(entry["meanings"], "partOfSpeech"), (std::vector<std::string>{"noun", "verb"}));
    const Json &noun = entry["meanings"][0];
    EXPECT_GE(noun["definitions"].size(), 5u);
    EXPECT_NE(noun["definitions"][0]["definition"].get<std::string>().find("feline"), std::string::npos);
    EXPECT_TRUE(noun["synonyms"].is_array());
    const Json &phonetic = entry["phonetics"][0];
    // The spelling is IPA wrapped in slashes, the same text the AI dictionary returns as
    // "spelling".
    EXPECT_EQ(phonetic["text"], "/kˈat/");

    // The audio address answers with a WAV of the word.
    std::string audio = phonetic["audio"];
    // The audio field may carry a host in front of the path. Cutting from "/api/" lets the test
    // client request it. If "/api/" were absent, substr would throw std::out_of_range and the test
    // would fail on the exception.
    auto wav = api->getPage(audio.substr(audio.find("/api/")));
    EXPECT_EQ(wav.status, 200);
    EXPECT_EQ(wav.contentType, "audio/wav");
    // A WAV file starts with the four bytes "RIFF". Requiring more than 4000 bytes asks for sound
    // samples, not a bare header.
    EXPECT_EQ(wav.raw.substr(0, 4), "RIFF");
    EXPECT_GT(wav.raw.size(), 4000u);

    // Antonyms come from WordNet's lexical relations.
    auto good = api->getPage("/api/v2/entries/en/good");
    ASSERT_EQ(good.status, 200);
    bool antonym = false;
    // Antonyms may sit under any of the word's meanings, so every group is searched until "bad"
    // turns up.
    for (const Json &m : good.body[0]["meanings"])
        for (const Json &a : m["antonyms"])
            antonym = antonym || a == "bad";
    EXPECT_TRUE(antonym);
}

TEST_F(AssistTest, UnknownWordsAndOtherLanguagesAnswer404)
{
    // Three different reasons to miss (a nonsense word, an empty word, and a language other than
    // English) all get the same 404 body.
    for (const char *path : {"/api/v2/entries/en/qwxzvbn", "/api/v2/entries/en/", "/api/v2/entries/fr/chat"}) {
        auto r = api->getPage(path);
        EXPECT_EQ(r.status, 404) << path;
        EXPECT_EQ(r.body.value("title", ""), "No Definitions Found") << path;
    }
    // Inflected forms find their base word; spaces are percent-encoded.
    EXPECT_EQ(api->getPage("/api/v2/entries/en/mice").body[0]["word"], "mice");
    EXPECT_EQ(api->getPage("/api/v2/entries/en/ice%20cream").status, 200);
}

TEST_F(AssistTest, AiDictionaryTranslatesAndExplains)
{
    auto cat = dic("cat", "English", "French");
    ASSERT_EQ(cat.status, 200) << cat.raw;
    ASSERT_TRUE(cat.success()) << cat.raw;
    const Json &d = cat.data();
    EXPECT_EQ(d["word"], "cat");
    // Only the start is compared, because more meanings may follow after ", ", as in "chat,
    // matou".
    EXPECT_EQ(d["meaning"].get<std::string>().substr(0, 4), "chat") << d;
    EXPECT_EQ(d["type"], "noun");
    EXPECT_EQ(d["spelling"], "/kˈat/");
    EXPECT_EQ(d["rtl"], false);
    EXPECT_TRUE(d["synonyms"].is_array());

    struct Case
    {
        std::string word, from, to, meaning, type;
    };
    // An empty expected meaning always passes, because find("") returns 0. For the Arabic case
    // only the type and the rtl flag are really checked.
    std::vector<Case> cases = {
        {"Hund", "German", "English", "dog", "noun"},
        {"Katze", "German", "French", "chat", "noun"},        // through English
        {"apple", "English", "Arabic", "", "noun"},           // right to left
        {"dog", "English", "English", "a member of", "noun"}, // an explanation
    };
    for (const Case &c : cases) {
        auto r = dic(c.word, c.from, c.to);
        ASSERT_TRUE(r.success()) << c.word << " " << r.raw;
        EXPECT_NE(r.data()["meaning"].get<std::string>().find(c.meaning), std::string::npos) << r.raw;
        EXPECT_EQ(r.data()["type"], c.type) << r.raw;
        // The rtl flag follows the target language, and here only Arabic is written right to left.
        EXPECT_EQ(r.data()["rtl"], c.to == "Arabic");
    }

    // Examples come in pairs where the dictionary has them.
    auto apple = dic("apple", "English", "German");
    ASSERT_TRUE(apple.success());
    EXPECT_FALSE(apple.data()["example_from"].get<std::string>().empty());
    EXPECT_FALSE(apple.data()["example_to"].get<std::string>().empty());
}

TEST_F(AssistTest, AiDictionaryRefusesWhatItCannotTranslate)
{
    struct Case
    {
        std::string word, from, to, message;
    };
    std::vector<Case> cases = {
        {"qwxzvbn", "English", "French", "error.ai.not_found"},
        {"", "English", "French", "error.ai.not_found"},
        {"cat", "English", "Amharic", "error.ai.language_pair"}, // no dictionary, lexicon or public set
        {"cat", "Klingon", "French", "error.ai.language"},
    };
    for (const Case &c : cases) {
        auto r = dic(c.word, c.from, c.to);
        // Refusals are not HTTP errors. The status stays 200, and the failure is carried by
        // success=false and a message key.
        EXPECT_EQ(r.status, 200) << r.raw;
        EXPECT_EQ(r.body["success"], false) << r.raw;
        EXPECT_EQ(r.message(), c.message) << c.word << " " << c.to;
    }
    // With an empty token the dictionary is not answered at all: 401 comes before any lookup.
    EXPECT_EQ(api->post("ai/dic", "", {{"word", "cat"}}).status, 401);
}

TEST_F(AssistTest, TheLearnersOwnWordsServeAsMemory)
{
    Json set = createSet(*api, *alice, "Pets"); // English to Persian
    createWord(*api, *alice, set["_id"], "cat", "gorbe");
    // Capitalised "Cat" still finds the learner's "cat", so the learner's words are matched
    // regardless of case. The same goes for the leading article in "the cat" just below.
    auto r = dic("Cat", "English", "Persian");
    ASSERT_TRUE(r.success()) << r.raw;
    EXPECT_EQ(r.data()["meaning"], "gorbe, گربه"); // the learner's own meaning first, then the lexicon's
    EXPECT_EQ(dic("the cat", "English", "Persian").data()["meaning"], "gorbe, گربه");
    // The learner's meaning and the dictionary's, told apart only by case, count once.
    Json german = createSet(*api, *alice, "Kitchen");
    // This is posted directly, not through createSet's default pair, so the word is stored as
    // English to German.
    api->post("words", alice->token,
              {{"word", "grater"}, {"meaning", "reibeisen"}, {"set_id", german["_id"]}, {"from", "en"}, {"to", "de"}});
    auto grater = dic("grater", "English", "German");
    ASSERT_TRUE(grater.success()) << grater.raw;
    std::string meaning = grater.data()["meaning"];
    // rfind(x, 0) == 0 is the "starts with" idiom, so the learner's "reibeisen" must come first.
    EXPECT_EQ(meaning.rfind("reibeisen", 0), 0u) << meaning;
    // The dictionary's capitalised "Reibeisen" must not be appended as a second meaning.
    EXPECT_EQ(meaning.find("Reibeisen"), std::string::npos) << meaning;
    // This checks the earlier English to Persian answer, whose target language is written right to
    // left.
    EXPECT_EQ(r.data()["rtl"], true);
    // And backwards, for the word editor's second button.
    auto back = dic("gorbe", "Persian", "English");
    ASSERT_TRUE(back.success()) << back.raw;
    EXPECT_EQ(back.data()["meaning"].get<std::string>().substr(0, 3), "cat");
}

TEST_F(AssistTest, PublicSetsTeachWordsNoDictionaryHas)
{
    // English–Amharic has no dictionary: what learners' public sets give is the
    // answer, the meaning more learners give first; private sets are not read.
    auto add = [&](const TestUser &u, bool isPublic, const std::string &word, const std::string &meaning) {
        // Each call makes its own set, named after the word, so public and private words of one
        // learner sit in separate sets.
        Json set = createSet(*api, u, "Amharic " + word, isPublic);
        auto r =
            api->post("words", u.token,
                      {{"word", word}, {"meaning", meaning}, {"set_id", set["_id"]}, {"from", "en"}, {"to", "am"}});
        ASSERT_EQ(r.status, 200) << r.raw;
    };
    // This must run before any public sets exist. Once they exist, the same pair is answered.
    EXPECT_EQ(dic("water", "English", "Amharic").message(), "error.ai.language_pair");
    auto bob = signUp(*server, *api, "Bobby", "bobby@example.com");
    auto carol = signUp(*server, *api, "Carol", "carol@example.com");
    auto dan = signUp(*server, *api, "Daniel", "daniel@example.com");
    // Counting learners per meaning: the Ethiopic meaning shared by two public sets beats the one
    // given once. "Water" counts as "water", and the private set's "private guess" is ignored. The
    // expected answer is therefore the two-vote meaning, then the one-vote meaning.
    add(bob, true, "Water", "ማይ");
    add(carol, true, "water", "ውሃ");
    add(dan, true, "water", "ውሃ");
    add(dan, false, "water", "private guess");
    add(carol, true, "bread", "ዳቦ");
    auto water = dic("the water", "English", "Amharic");
    ASSERT_TRUE(water.success()) << water.raw;
    EXPECT_EQ(water.data()["meaning"], "ውሃ, ማይ");
    // Public sets are read backwards too: the meaning looks up its word.
    auto back = dic("ዳቦ", "Amharic", "English");
    ASSERT_TRUE(back.success()) << back.raw;
    EXPECT_EQ(back.data()["meaning"], "bread");
    // The lists of "Generate with AI" learn from them too.
    auto list = exportWords("water\nbread", "English", "Amharic");
    ASSERT_TRUE(list.success()) << list.raw;
    EXPECT_EQ(texts(list.data()["words"], "meaning"), (std::vector<std::string>{"ውሃ", "ዳቦ"}));
}

TEST_F(AssistTest, TopicsExpandIntoTranslatedWords)
{
    // Each topic must yield at least ten translated pairs and must echo the language names back
    // unchanged.
    for (const std::string topic : {"fruit", "kitchen", "animals"}) {
        auto r = exportWords(topic, "English", "German");
        ASSERT_TRUE(r.success()) << topic << " " << r.raw;
        const Json &words = r.data()["words"];
        EXPECT_GE(words.size(), 10u) << topic << " " << words;
        for (const Json &w : words) {
            EXPECT_FALSE(w["word"].get<std::string>().empty());
            EXPECT_FALSE(w["meaning"].get<std::string>().empty());
        }
        EXPECT_EQ(r.data()["from"], "English");
        EXPECT_EQ(r.data()["to"], "German");
    }
    // A place's things come from its compounds ("kitchen stove", "kitchen utensil").
    auto kitchen = exportWords("kitchen", "English", "German");
    ASSERT_TRUE(kitchen.success());
    // Each of the three things must appear among the English words of the kitchen list.
    for (const char *thing : {"pot", "stove", "oven"})
        EXPECT_TRUE(contains(texts(kitchen.data()["words"], "word"), thing)) << thing << " " << kitchen.data();
    auto fruit = exportWords("fruit", "English", "French");
    ASSERT_TRUE(fruit.success());
    EXPECT_TRUE(contains(texts(fruit.data()["words"], "word"), "apple")) << fruit.data();
}

TEST_F(AssistTest, ListsOfWordsAreTranslatedOneByOne)
{
    // Words are separated by newlines or commas, and a trailing " = " is stripped. "qwxzvbn" is
    // dropped silently, so three words remain in input order and "apple" is at index 2.
    auto r = exportWords("cat\ndog = \nqwxzvbn, apple", "English", "French");
    ASSERT_TRUE(r.success()) << r.raw;
    EXPECT_EQ(texts(r.data()["words"], "word"), (std::vector<std::string>{"cat", "dog", "apple"}));
    EXPECT_EQ(texts(r.data()["words"], "meaning")[2], "pomme");
    // The error only comes when nothing in the text could be translated.
    auto none = exportWords("qwxzvbn", "English", "French");
    EXPECT_EQ(none.body["success"], false);
    EXPECT_EQ(none.message(), "error.ai.no_words");
}

TEST_F(AssistTest, ContentIsAJsonTextAboutTheSet)
{
    Json set = createSet(*api, *alice, "Study");
    createWord(*api, *alice, set["_id"], "apple", "sib");
    createWord(*api, *alice, set["_id"], "book", "ketab");
    // The set id goes in the path. The body names the owner and the explanation language.
    auto r = api->post("ai/content/" + set["_id"].get<std::string>(), alice->token,
                       {{"email", alice->email}, {"from_word", false}, {"ln", "English"}});
    ASSERT_TRUE(r.success()) << r.raw;
    // "data" is a JSON document encoded as a string, so it is parsed a second time.
    ASSERT_TRUE(r.body["data"].is_string());
    Json content = Json::parse(r.body["data"].get<std::string>());
    EXPECT_EQ(content["rtl"], false);
    std::string answer = content["answer"];
    // Each word appears as "word — meaning" with an em dash, and a part of speech appears in
    // parentheses.
    for (const char *part : {"apple — sib", "book — ketab", "(noun)"})
        EXPECT_NE(answer.find(part), std::string::npos) << answer;

    auto bob = signUp(*server, *api, "Bob", "bob@example.com");
    // A set that belongs to someone else answers 404, not 403, so its existence is not revealed.
    auto other = api->post("ai/content/" + set["_id"].get<std::string>(), bob.token, {{"ln", "English"}});
    EXPECT_EQ(other.status, 404) << other.raw; // another learner's private set is not found
    // Other ai/* paths are not offered: not found, like any unknown path.
    EXPECT_EQ(api->post("ai/unknown", alice->token, Json::object()).status, 404);
}

TEST_F(AssistTest, EverydayWordsGetTheMeaningATeacherGivesFirst)
{
    struct Case
    {
        std::string word, from, to, first, type;
    };
    std::vector<Case> cases = {
        {"water", "English", "Persian", "آب", "noun"},
        {"eat", "English", "Persian", "خوردن", "verb"},
        {"big", "English", "Persian", "بزرگ", "adjective"},
        {"red", "English", "Persian", "قرمز", "adjective"},
        {"house", "English", "Persian", "خانه", "noun"},
        {"go", "English", "Persian", "رفتن", "verb"},
        {"beautiful", "English", "Persian", "زیبا", "adjective"},
        {"dog", "English", "Persian", "سگ", "noun"},
        {"went", "English", "Persian", "رفتن", "verb"},
        {"children", "English", "Persian", "بچه", "noun"},
        {"آب", "Persian", "English", "water", "noun"},
        {"کتاب", "Persian", "English", "book", "noun"},
        {"خوردن", "Persian", "English", "eat", "verb"},
        {"بزرگ", "Persian", "English", "big", "adjective"},
        {"Hund", "German", "Persian", "سگ", "noun"}, // German → English → Persian
        // Typed as learners type them: "to", articles, marks around the word, Arabic letters.
        {"to sleep", "English", "Persian", "خوابیدن", "verb"},
        {"the house", "English", "Persian", "خانه", "noun"},
        {"an orange", "English", "Persian", "پرتقال", "noun"},
        {" Water? ", "English", "Persian", "آب", "noun"},
        {"كتاب", "Persian", "English", "book", "noun"},
        {"a cat", "English", "French", "chat", "noun"},
        {"to drink", "English", "German", "trinken", "verb"},
        {"der Hund", "German", "English", "dog", "noun"},
        {"die Katze", "German", "English", "cat", "noun"},
        {"l'eau", "French", "English", "water", "noun"},
        {"el perro", "Spanish", "English", "dog", "noun"},
        {"il gatto", "Italian", "English", "cat", "noun"},
        {"o gato", "Portuguese", "English", "cat", "noun"},
        {"de hond", "Dutch", "English", "dog", "noun"},
    };
    for (const Case &c : cases) {
        auto r = dic(c.word, c.from, c.to);
        ASSERT_TRUE(r.success()) << c.word << " " << r.raw;
        // Only the first meaning is pinned. The rest may vary within the limits checked below.
        std::vector<std::string> meanings = meaningsOf(r);
        EXPECT_EQ(meanings.front(), c.first) << c.word << " " << r.raw;
        EXPECT_EQ(r.data()["type"], c.type) << c.word << " " << r.raw;
        EXPECT_LE(r.data()["synonyms"].size(), 6u) << r.raw;
        EXPECT_EQ(r.data()["rtl"], c.to == "Persian") << r.raw;
        // The limit of two meanings and the script check apply only to pairs that involve Persian.
        if (c.from != "Persian" && c.to != "Persian")
            continue;
        EXPECT_LE(meanings.size(), 2u) << "the everyday meaning and at most one alternative: " << r.raw;
        if (c.to == "Persian")
            for (const std::string &m : meanings)
                EXPECT_TRUE(vocaby::test::isPersianScript(m)) << m;
    }
    // A Persian word the lexicon does not have is not found; the pair is not refused.
    EXPECT_EQ(dic("قلمبه", "Persian", "English").message(), "error.ai.not_found");
}

TEST_F(AssistTest, EveryLanguageOfTheTableIsAnsweredOfflineInItsOwnForm)
{
    // The project's lexicons, CC-CEDICT, FreeDict read both ways, through German,
    // and between two other languages directly; dictionary forms only.
    struct Case
    {
        std::string word, from, to, first;
    };
    std::vector<Case> cases = {
        {"dog", "English", "Chinese", "狗"},        {"to eat", "English", "Korean", "먹다"},
        {"dog", "English", "Vietnamese", "chó"},    {"kitchen", "English", "Thai", "ห้องครัว"},
        {"dog", "English", "Malay", "anjing"},      {"to eat", "English", "Bengali", "খাওয়া"},
        {"to eat", "English", "Punjabi", "ਖਾਣਾ"},   {"dog", "English", "Dutch", "hond"},
        {"dog", "English", "Russian", "собака"},    {"dog", "English", "Arabic", "كلب"},
        {"Schlag", "German", "French", "coup"},     {"개", "Korean", "English", "dog"},
        {"电脑", "Chinese", "English", "computer"}, {"to sleep", "English", "Russian", "спать"},
    };
    for (const Case &c : cases) {
        auto r = dic(c.word, c.from, c.to);
        ASSERT_TRUE(r.success()) << c.word << " " << c.to << " " << r.raw;
        std::vector<std::string> meanings = meaningsOf(r);
        EXPECT_EQ(meanings.front(), c.first) << c.word << " " << c.to << " " << r.raw;
        // The markup check rejects digits, brackets, angle brackets, tildes, semicolons and colons
        // left over from dictionary sources in any meaning.
        EXPECT_LE(meanings.size(), 2u) << r.raw;
        for (const std::string &m : meanings)
            EXPECT_EQ(m.find_first_of("0123456789[]()<>~;:"), std::string::npos) << "markup in " << r.raw;
    }
}

TEST_F(AssistTest, TypeExampleAndSynonymsBelongToTheMeaningsSense)
{
    // "match" as مسابقه is the game, not the matchstick WordNet lists first.
    auto game = dic("match", "English", "Persian");
    ASSERT_TRUE(game.success()) << game.raw;
    // The comparison is exact, so a second meaning here would fail the test.
    EXPECT_EQ(game.data()["meaning"], "مسابقه");
    EXPECT_EQ(game.data()["type"], "noun");
    // "lucifer" is a WordNet synonym of the matchstick sense. Its presence would show the synonyms
    // came from the wrong sense.
    EXPECT_FALSE(contains(game.data()["synonyms"].get<std::vector<std::string>>(), "lucifer")) << game.raw;
    // As allumette it is the matchstick, with its example and synonyms.
    auto stick = dic("match", "English", "French");
    ASSERT_TRUE(stick.success()) << stick.raw;
    EXPECT_EQ(meaningsOf(stick).front(), "allumette");
    EXPECT_EQ(stick.data()["type"], "noun");
    EXPECT_NE(stick.data()["example_from"].get<std::string>().find("matches"), std::string::npos) << stick.raw;
    EXPECT_TRUE(contains(stick.data()["synonyms"].get<std::vector<std::string>>(), "friction match")) << stick.raw;
    // The animal is a noun, without the verb's "bat the ball".
    auto bat = dic("bat", "English", "French");
    ASSERT_TRUE(bat.success()) << bat.raw;
    EXPECT_EQ(bat.data()["type"], "noun");
    // An empty example also passes here, because find on an empty string returns npos.
    EXPECT_EQ(bat.data()["example_from"].get<std::string>().find("ball"), std::string::npos) << bat.raw;
    // A verb's example and synonyms are a verb's.
    auto sleep = dic("to sleep", "English", "Persian");
    ASSERT_TRUE(sleep.success());
    EXPECT_TRUE(contains(sleep.data()["synonyms"].get<std::vector<std::string>>(), "slumber")) << sleep.raw;
}

TEST_F(AssistTest, TopicsInPersianGiveCommonWords)
{
    // A new learner: no words of their own stand in for the lexicon's.
    auto dora = signUp(*server, *api, "Dora", "dora@example.com");
    auto r =
        api->post("ai/export_words", dora.token,
                  {{"text", "fruit"}, {"user_id", dora.id}, {"from", "English"}, {"to", "Persian"}, {"prompt", ""}});
    ASSERT_TRUE(r.success()) << r.raw;
    const Json &words = r.data()["words"];
    EXPECT_GE(words.size(), 15u) << words;
    std::vector<std::string> english = texts(words, "word");
    for (const char *common : {"orange", "banana", "grape"})
        EXPECT_TRUE(contains(english, common)) << common;
    // The topic word itself is not one of the words it expands into.
    EXPECT_FALSE(contains(english, "fruit"));
    for (const Json &w : words)
        EXPECT_TRUE(vocaby::test::isPersianScript(w["meaning"].get<std::string>())) << w;
    auto apple = std::find(english.begin(), english.end(), "apple");
    ASSERT_NE(apple, english.end()) << words;
    // texts keeps array order, so the index found in `english` is valid in `words`.
    EXPECT_EQ(words[static_cast<std::size_t>(apple - english.begin())]["meaning"], "سیب");
    EXPECT_EQ(r.data()["to"], "Persian");
    // A topic's words in the part of speech the topic means: the kitchen's tap is
    // the faucet, cooking's "cook" the verb, the weather's "cold" the adjective.
    auto meaningIn = [&](const std::string &topic, const std::string &word) {
        auto reply =
            api->post("ai/export_words", dora.token, {{"text", topic}, {"from", "English"}, {"to", "Persian"}});
        EXPECT_TRUE(reply.success()) << reply.raw;
        for (const Json &w : reply.data()["words"])
            if (w["word"] == word)
                return w["meaning"].get<std::string>();
        return std::string("(missing in ") + reply.raw + ")";
    };
    EXPECT_EQ(meaningIn("kitchen", "tap"), "شیر آب");
    // A capitalised topic and one with a leading article ("the weather") are both expected to
    // resolve to their topic.
    EXPECT_EQ(meaningIn("Cooking", "cook"), "آشپزی کردن");
    EXPECT_EQ(meaningIn("the weather", "cold"), "سرد");
    EXPECT_EQ(meaningIn("kitchen", "spoon"), "قاشق");
}

TEST_F(AssistTest, StudyTextsExplainEachWordInTheSetsSense)
{
    Json set = createSet(*api, *alice, "Senses"); // English to Persian
    createWord(*api, *alice, set["_id"], "kind", "مهربان");
    createWord(*api, *alice, set["_id"], "match", "مسابقه");
    auto r = api->post("ai/content/" + set["_id"].get<std::string>(), alice->token,
                       {{"email", alice->email}, {"from_word", false}, {"ln", "English"}});
    ASSERT_TRUE(r.success()) << r.raw;
    std::string answer = Json::parse(r.body["data"].get<std::string>())["answer"];
    // The part of speech sits on the line after "word — meaning". The adjective sense of "kind"
    // must be chosen over the noun.
    EXPECT_NE(answer.find("kind — مهربان\n(adjective)"), std::string::npos) << answer;
    // The definition that follows must be the contest sense, matching the set's meaning, not the
    // matchstick that WordNet lists first.
    EXPECT_NE(answer.find("match — مسابقه\n(noun) a formal contest"), std::string::npos) << answer;
}
