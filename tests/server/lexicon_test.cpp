// The readers of the linguistic data on small files written by the test: a
// miniature WordNet, FreeDict dictionaries in plain and dictzip form, a core
// lexicon; and how typed words are read.
#include "lexicon/BaseForms.h"
#include "lexicon/CoreLexicon.h"
#include "lexicon/Dictzip.h"
#include "lexicon/FreeDict.h"
#include "lexicon/InputForm.h"
#include "lexicon/Lexicon.h"
#include "lexicon/Topics.h"
#include "lexicon/TranslationForm.h"
#include "lexicon/WordNet.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

using namespace vocaby;
namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string base64(std::uint64_t n)
{
    static const char *digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    do {
        out.insert(out.begin(), digits[n % 64]);
        n /= 64;
    } while (n);
    return out;
}

// A dictzip archive of `text` with chunks of `chunkLength` bytes.
std::string dictzip(const std::string &text, std::uint16_t chunkLength)
{
    std::vector<std::string> chunks;
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    for (std::size_t at = 0; at < text.size(); at += chunkLength) {
        std::string in = text.substr(at, chunkLength), out(chunkLength + 1024, '\0');
        zs.next_in = reinterpret_cast<Bytef *>(in.data());
        zs.avail_in = static_cast<uInt>(in.size());
        zs.next_out = reinterpret_cast<Bytef *>(out.data());
        zs.avail_out = static_cast<uInt>(out.size());
        deflate(&zs, at + chunkLength >= text.size() ? Z_FINISH : Z_FULL_FLUSH);
        out.resize(out.size() - zs.avail_out);
        chunks.push_back(out);
    }
    deflateEnd(&zs);
    auto le16 = [](std::string &s, unsigned v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    };
    std::string ra;
    ra += "RA";
    le16(ra, static_cast<unsigned>(6 + 2 * chunks.size()));
    le16(ra, 1);
    le16(ra, chunkLength);
    le16(ra, static_cast<unsigned>(chunks.size()));
    for (const std::string &c : chunks)
        le16(ra, static_cast<unsigned>(c.size()));
    std::string out = {'\x1f', '\x8b', '\x08', '\x0c', 0, 0, 0, 0, 2, 3}; // FEXTRA | FNAME
    le16(out, static_cast<unsigned>(ra.size()));
    out += ra;
    out += std::string("x.dict") + '\0';
    for (const std::string &c : chunks)
        out += c;
    return out; // dictd ignores the gzip trailer; so do we
}

// Writes NAME.index and the data (dictzip or plain) for articles headword → text.
void writeDictionary(const fs::path &dir, const std::string &name,
                     const std::vector<std::pair<std::string, std::string>> &articles, bool zipped)
{
    std::string data = "00-database-info\nA test dictionary\n", index;
    index += "00databaseinfo\tA\t" + base64(data.size()) + "\n";
    for (const auto &[head, text] : articles) {
        index += head + "\t" + base64(data.size()) + "\t" + base64(text.size()) + "\n";
        data += text;
    }
    writeFile(dir / (name + ".index"), index);
    if (zipped)
        writeFile(dir / (name + ".dict.dz"), dictzip(data, 64));
    else
        writeFile(dir / (name + ".dict"), data);
}

// A miniature WordNet: synsets are given without their offsets, which are
// computed as the files are laid out.
struct MiniSynset
{
    std::string key;                                           // name used by pointers in this test
    std::vector<std::string> words;                            // lemmas with "_"
    std::vector<std::pair<std::string, std::string>> pointers; // (symbol, target key)
    std::string gloss;
};

void writeWordNet(const fs::path &dir, const std::vector<MiniSynset> &nouns, const std::map<std::string, int> &tagged)
{
    std::string header = "  1 This is a licence header line of the test database.\n";
    // Offsets do not depend on pointer targets' values as long as offsets have 8 digits.
    std::map<std::string, std::size_t> offsets;
    std::vector<std::string> lines;
    std::size_t at = header.size();
    auto line = [&](const MiniSynset &s, const std::map<std::string, std::size_t> &known) {
        char head[32];
        std::snprintf(head, sizeof head, "%08zu 05 n %02zx", known.count(s.key) ? known.at(s.key) : 0, s.words.size());
        std::string l = head;
        for (const std::string &w : s.words)
            l += " " + w + " 0";
        char count[8];
        std::snprintf(count, sizeof count, " %03zu", s.pointers.size());
        l += count;
        for (const auto &[symbol, target] : s.pointers) {
            char ptr[40];
            std::snprintf(ptr, sizeof ptr, " %s %08zu n 0000", symbol.c_str(),
                          known.count(target) ? known.at(target) : 0);
            l += ptr;
        }
        return l + " | " + s.gloss + "  \n";
    };
    for (const MiniSynset &s : nouns) {
        offsets[s.key] = at;
        at += line(s, offsets).size();
    }
    std::string data = header;
    for (const MiniSynset &s : nouns)
        data += line(s, offsets);
    writeFile(dir / "data.noun", data);

    std::map<std::string, std::vector<std::size_t>> lemmas;
    for (const MiniSynset &s : nouns)
        for (const std::string &w : s.words)
            lemmas[w].push_back(offsets[s.key]);
    std::string index = header;
    for (const auto &[lemma, list] : lemmas) {
        int count = tagged.count(lemma) ? tagged.at(lemma) : 0;
        index += lemma + " n " + std::to_string(list.size()) + " 1 @ " + std::to_string(list.size()) + " "
            + std::to_string(count);
        for (std::size_t o : list) {
            char text[16];
            std::snprintf(text, sizeof text, " %08zu", o);
            index += text;
        }
        index += "  \n";
    }
    writeFile(dir / "index.noun", index);
    writeFile(dir / "noun.exc", "mice mouse\n");
    for (const char *pos : {"verb", "adj", "adv"}) {
        writeFile(dir / (std::string("data.") + pos), header);
        writeFile(dir / (std::string("index.") + pos), header);
    }
}

class LexiconFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vocaby-lexicon-" + std::to_string(::getpid()));
        fs::create_directories(dir / "wordnet");
        fs::create_directories(dir / "dictd");
        writeWordNet(
            dir / "wordnet",
            {{"fruit", {"fruit"}, {{"~", "apple"}, {"~", "berry"}}, "the ripened seed-bearing part of a plant"},
             {"apple", {"apple"}, {{"@", "fruit"}}, "fruit with red or yellow skin; \"an apple a day\""},
             {"berry", {"berry"}, {{"@", "fruit"}, {"~", "strawberry"}}, "a small juicy fruit"},
             {"strawberry", {"strawberry"}, {{"@", "berry"}}, "sweet red berry"},
             {"pie", {"pie", "tart"}, {}, "dish baked in pastry-lined pan, often filled with fruit"},
             {"mouse", {"mouse"}, {}, "a small rodent"}},
            {{"apple", 9}, {"pie", 3}, {"strawberry", 1}});
        writeDictionary(dir / "dictd", "freedict-eng-fra",
                        {{"apple", "apple /æpl/\npomme\n"},
                         {"cat", "cat /kæt/ <n>\n1. mégère, peau de vache\n2. chat\n"},
                         {"dog",
                          "dog /dɔg/\nchien [zool.], clébard\n      \"a dog's life\"  - une vie de chien\n"
                          " see: {dogs}\n"}},
                        true);
        writeDictionary(dir / "dictd", "freedict-fra-eng",
                        {{"chat", "chat /ʃa/ <n, masc>\ncat\n"}, {"mégère", "mégère\nshrew\n"}}, false);
        writeDictionary(dir / "dictd", "freedict-deu-eng", {{"Katze", "Katze <fem>\ncat\n"}}, true);
    }
    void TearDown() override { fs::remove_all(dir); }
    // English–German articles of "mouse" and "lemon" with their rarer senses first,
    // as the real dictionary has them.
    void writeGerman()
    {
        writeDictionary(dir / "dictd", "freedict-eng-deu",
                        {{"lemon",
                          "lemon /lˈɛmən/\n [coll.] Schrottlaube <fem>, Klapperkasten <masc>\n"
                          "      \"drive a lemon\"  - eine Schrottlaube fahren\n"},
                         {"lemon", "lemon /lˈɛmən/\nZitrone <fem> [cook.]\n"},
                         {"mouse", "mouse /mˈaʊs/ <v>\nMäuse fangen <v, intr>\n"},
                         {"mouse", "mouse /mˈaʊs/\nMessrechen <masc>, Messharke <fem> [aviat.]\n"},
                         {"mouse", "mouse /mˈaʊs/\nMaus <fem> [zool.]\n"},
                         {"mouse", "mouse /mˈaʊs/\nMaus <fem>, Computermaus <fem> [comp.]\n"},
                         {"city", "city /sˈɪti/\nStadt <fem>\n"},
                         {"civic", "civic /sˈɪvɪk/ <adj>\nStadt…, städtisch <adj>\n"},
                         {"eat", "eat /ˈiːt/ <v>\nessen <v>\n"},
                         {"meal", "meal /mˈiːl/\nEssen <neut>, Mahlzeit <fem>\n"}},
                        false);
        writeDictionary(dir / "dictd", "freedict-deu-eng",
                        {{"Katze", "Katze <fem>\ncat\n"},
                         {"Klapperkasten", "Klapperkasten <masc>\n [coll.] lemon <n>, crock <n>\n"},
                         {"Schrottlaube", "Schrottlaube <fem>\n [coll.] lemon <n>\n"},
                         {"Zitrone", "Zitrone <fem>\n [cook.] lemon <n>\n"},
                         {"Mäuse fangen", "Mäuse fangen <v>\nmouse <v>\n"},
                         {"Messrechen", "Messrechen <masc>\ncomb <n>, mouse <n>\n"},
                         {"Maus", "Maus <fem>\n [zool.] mouse <n>\n"},
                         {"Maus", "Maus <fem>\nmouse <n>, computer mouse <n>\n"},
                         {"Stadt", "Stadt… /ʃtˈat/ <adj>\ncivic <adj>, urban <adj>\n"},
                         {"Stadt", "Stadt /ʃtˈat/ <fem, n, sg>\ncity <n>, town <n>\n"},
                         {"essen", "essen /ˈɛsən/ <v>\neat <v>\n"},
                         {"Essen", "Essen /ˈɛsən/ <neut, n, sg>\nmeal <n>, food <n>\n"}},
                        true);
    }
    // A small English–Persian core lexicon in the shipped file's form.
    Lexicon withLexicon()
    {
        fs::create_directories(dir / "lexicon");
        writeFile(dir / "lexicon" / "en-fa.tsv",
                  "# a test lexicon\n# band 1\nwater\tn\tآب\nbig\tadj\tبزرگ\nlarge\tadj\tبزرگ\tعظیم\n"
                  "book\tn\tکتاب\nbook\tv\tرزرو کردن\tگرفتن\nmouse\tn\tموش\ncat\tn\tگربه\n"
                  "go\tv\tرفتن\n# band 2\ngrand\tadj\tباشکوه\tبزرگ\nthey\tpron\tآن\u200cها\tایشان\n"
                  "broken line without translation\n");
        return Lexicon({(dir / "wordnet").string(), (dir / "dictd").string(), (dir / "lexicon").string()});
    }
    Lexicon lexicon() { return Lexicon({(dir / "wordnet").string(), (dir / "dictd").string()}); }
    fs::path dir;
};

} // namespace

TEST(FreeDictArticleTest, ReadsTranslationsExamplesAndGrammar)
{
    struct Case
    {
        std::string text;
        std::vector<std::string> translations;
        std::string pos;
        std::size_t examples;
    };
    std::vector<Case> cases = {
        {"cat /kæt/\n1. mégère, peau de vache, rosse\n2. chat\n", {"mégère", "peau de vache", "rosse", "chat"}, "", 0},
        {"Katze /kˈat/ <n, fem>\nKatze <fem> [zool.]\n      \"long-hair cat\"  - Langhaarkatze\n   Synonym: "
         "{feline}\n\n"
         " see: {cats}\n",
         {"Katze"},
         "n",
         1},
        {"cat <n>\n猫 2.\n", {"猫"}, "n", 0},
        {"word\n", {}, "", 0},
    };
    for (const Case &c : cases) {
        FreeDictEntry e = FreeDict::parseArticle(c.text);
        EXPECT_EQ(e.translations, c.translations) << c.text;
        EXPECT_EQ(e.partOfSpeech, c.pos) << c.text;
        EXPECT_EQ(e.examples.size(), c.examples) << c.text;
    }
    // Field and register labels mark their own translation only, unless they open
    // the line; each translation keeps its own grammar.
    FreeDictEntry labelled =
        FreeDict::parseArticle("Katze <fem>\n [zool.] cat <n>, feline <n> [formal]; crab [techn.]\n");
    EXPECT_EQ(labelled.translations, (std::vector<std::string>{"cat", "feline", "crab"}));
    EXPECT_EQ(labelled.specialized, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(labelled.grammar, (std::vector<std::string>{"n", "n", ""}));
    FreeDictEntry colloquial = FreeDict::parseArticle("lemon\n [coll.] Schrottlaube <fem>, Klapperkasten <masc>\n");
    EXPECT_EQ(colloquial.specialized, (std::vector<bool>{true, true}));
    FreeDictEntry mixed = FreeDict::parseArticle("plum\ntraumhaft <adj>, Zwetschge <fem>, Mäuse fangen <v, intr>\n");
    EXPECT_EQ(mixed.grammar, (std::vector<std::string>{"adj", "n", "v"}));
    // Country codes after a label, pronunciations and word beginnings are no translations.
    FreeDictEntry country = FreeDict::parseArticle("Brazil\nBrasilien <neut> [geogr.] BR,  /bˌiːˈɑː/\nTraum… <adj>\n");
    EXPECT_EQ(country.translations, std::vector<std::string>{"Brasilien"});
}

TEST_F(LexiconFiles, DictzipAndPlainDataReadTheSameArticles)
{
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "line " + std::to_string(i) + " of the archive\n";
    writeFile(dir / "plain.dict", text);
    writeFile(dir / "packed.dict.dz", dictzip(text, 64));
    auto plain = Dictzip::open((dir / "plain.dict").string());
    auto packed = Dictzip::open((dir / "packed.dict.dz").string());
    ASSERT_TRUE(plain && packed);
    for (std::uint64_t offset : {std::uint64_t(0), std::uint64_t(60), std::uint64_t(63), std::uint64_t(64),
                                 std::uint64_t(500), std::uint64_t(text.size() - 5)})
        for (std::uint64_t length : {1, 5, 70, 200})
            EXPECT_EQ(packed->read(offset, length), text.substr(offset, length)) << offset << "+" << length;
    EXPECT_EQ(plain->read(100, 30), text.substr(100, 30));
    EXPECT_FALSE(Dictzip::open((dir / "missing.dict.dz").string()));
}

TEST_F(LexiconFiles, TranslationsPreferWhatTheReverseDictionaryConfirms)
{
    Lexicon lex = lexicon();
    Language en = *Languages::find("English"), fr = *Languages::find("French"), de = *Languages::find("german");
    auto cat = lex.translate("Cat", en, fr);
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->meanings, std::vector<std::string>{"chat"});
    EXPECT_EQ(cat->partOfSpeech, "n");
    auto dog = lex.translate("dog", en, fr);
    ASSERT_TRUE(dog);
    EXPECT_EQ(dog->meanings, (std::vector<std::string>{"chien", "clébard"}));
    ASSERT_EQ(dog->examples.size(), 1u);
    EXPECT_EQ(dog->examples[0].second, "une vie de chien");
    // Plural through WordNet's morphology, and German to French through English.
    EXPECT_EQ(lex.translate("apples", en, fr)->meanings, std::vector<std::string>{"pomme"});
    EXPECT_EQ(lex.translate("Katze", de, fr)->meanings, std::vector<std::string>{"chat"});
    EXPECT_FALSE(lex.translate("unicorn", en, fr));
    EXPECT_FALSE(lex.translate("cat", en, *Languages::find("fa")));
    EXPECT_TRUE(lex.canTranslate(de, fr));
    EXPECT_FALSE(lex.canTranslate(en, *Languages::find("Persian")));
}

TEST_F(LexiconFiles, TheEverydaySenseComesFirst)
{
    writeGerman();
    Lexicon lex = lexicon();
    Language en = *Languages::find("English"), de = *Languages::find("German");
    // A colloquial line gives way to the fruit; a noun (WordNet's only part for
    // "mouse") comes before the verb; the translation the word's articles agree
    // on, whose reverse entry names the word first, before a rare sense.
    EXPECT_EQ(lex.translate("lemon", en, de)->meanings, (std::vector<std::string>{"Zitrone"}));
    EXPECT_EQ(lex.translate("mouse", en, de)->meanings.front(), "Maus");
    EXPECT_EQ(lex.translate("mouse", en, de, "v")->meanings.front(), "Mäuse fangen");
    // The other way: "Stadt…" is an article on compounds, not on "Stadt"; letter
    // case tells the verb from the noun.
    EXPECT_EQ(lex.translate("Stadt", de, en)->meanings.front(), "city");
    EXPECT_EQ(lex.translate("essen", de, en)->meanings, std::vector<std::string>{"eat"});
    EXPECT_EQ(lex.translate("Essen", de, en)->meanings.front(), "meal");
}

TEST_F(LexiconFiles, WordNetSensesMorphologyAndTopics)
{
    Lexicon lex = lexicon();
    const WordNet *wn = lex.wordnet();
    ASSERT_TRUE(wn);
    EXPECT_EQ(wn->baseForms("mice", 'n'), std::vector<std::string>{"mouse"});
    EXPECT_EQ(wn->baseForms("Apples", 'n'), std::vector<std::string>{"apple"});
    EXPECT_TRUE(wn->baseForms("unicorn", 'n').empty());
    auto apple = wn->senses("apple", 'n');
    ASSERT_EQ(apple.size(), 1u);
    EXPECT_EQ(apple[0].definition, "fruit with red or yellow skin");
    EXPECT_EQ(apple[0].examples, std::vector<std::string>{"an apple a day"});
    EXPECT_EQ(wn->familiarity("apple", 'n'), 9);
    // Kinds of fruit (two steps down) and a dish whose definition names fruit;
    // the familiar words first.
    EXPECT_EQ(Topics::expand(*wn, "fruits", 10),
              (std::vector<std::string>{"apple", "strawberry", "berry", "pie", "tart"}));
    EXPECT_TRUE(Topics::expand(*wn, "unicorn", 10).empty());
}

namespace {

// A word, its languages and what it translates to (no meanings: not translated).
struct TranslationCase
{
    std::string word;
    Language from, to;
    std::vector<std::string> meanings;
    std::string part;
    std::string asked = ""; // the part of speech asked for, if any
};

void expectTranslations(Lexicon &lex, const std::vector<TranslationCase> &cases)
{
    for (const TranslationCase &c : cases) {
        auto t = lex.translate(c.word, c.from, c.to, c.asked);
        if (c.meanings.empty()) {
            EXPECT_FALSE(t) << c.word;
            continue;
        }
        ASSERT_TRUE(t) << c.word;
        EXPECT_EQ(t->meanings, c.meanings) << c.word;
        EXPECT_EQ(t->partOfSpeech, c.part) << c.word;
    }
}

} // namespace

TEST_F(LexiconFiles, PersianComesFromTheCoreLexiconBothWays)
{
    Lexicon lex = withLexicon();
    Language en = *Languages::find("English"), fa = *Languages::find("Persian"), de = *Languages::find("German");
    expectTranslations(lex,
                       {
                           {"Water", en, fa, {"آب"}, "n"},
                           {"book", en, fa, {"کتاب"}, "n"},            // the commonest part of speech: the first line
                           {"large", en, fa, {"بزرگ", "عظیم"}, "adj"}, // the everyday word and one alternative
                           {"mice", en, fa, {"موش"}, "n"},             // WordNet's base form
                           {"the cat", en, fa, {"گربه"}, "n"},         // an article before a noun
                           {"to go", en, fa, {"رفتن"}, "v"},           // "to" before a verb
                           {"بزرگ", fa, en, {"big", "large"}, "adj"},  // headwords that give it first, commonest first
                           {"آنها", fa, en, {"they"}, "pron"},         // with or without ZWNJ or space
                           {"آن ها", fa, en, {"they"}, "pron"},
                           {"كتاب", fa, en, {"book"}, "n"},            // Arabic kaf for Persian ک
                           {"کتاب‌ها", fa, en, {"book"}, "n"}, // a plural
                           {"Katze", de, fa, {"گربه"}, "n"},           // through English, keeping the noun
                           {"die Katze", de, fa, {"گربه"}, "n"},
                       });
    // A part of speech asked for; words the lexicon lacks.
    EXPECT_EQ(lex.translate("book", en, fa, "v")->meanings, (std::vector<std::string>{"رزرو کردن", "گرفتن"}));
    EXPECT_FALSE(lex.translate("unicorn", en, fa));
    EXPECT_FALSE(lex.translate("اسب", fa, en));
    EXPECT_TRUE(lex.canTranslate(en, fa));
    EXPECT_TRUE(lex.canTranslate(de, fa));
    EXPECT_TRUE(lex.canTranslate(fa, *Languages::find("French")));
    EXPECT_FALSE(lex.canTranslate(en, *Languages::find("Korean")));
    // The sense a learner's meaning gives, and how common a word is.
    EXPECT_EQ(lex.senseOf("book", "رزرو کردن", fa)->partOfSpeech, "v");
    EXPECT_FALSE(lex.senseOf("book", "قلم", fa));
    EXPECT_EQ(lex.band("water"), 1);
    EXPECT_EQ(lex.band("grand"), 2);
    EXPECT_EQ(lex.band("unicorn"), 0);
    // A line without a translation is no entry.
    auto core = CoreLexicon::open((dir / "lexicon" / "en-fa.tsv").string());
    ASSERT_TRUE(core);
    EXPECT_EQ(core->size(), 10u);
    EXPECT_EQ(core->related(*core->entries("large").front()), std::vector<std::string>{"big"});
    // Bengali য় and Gurmukhi ਫ਼ typed as one code point or as the letter with its nukta.
    EXPECT_EQ(CoreLexicon::key("\u09AF\u09BC"), CoreLexicon::key("\u09DF"));
    EXPECT_EQ(CoreLexicon::key("\u0A2B\u0A3C\u0A4B\u0A28"), CoreLexicon::key("\u0A5E\u0A4B\u0A28"));
    EXPECT_NE(CoreLexicon::key("\u0A2B\u0A4B\u0A28"), CoreLexicon::key("\u0A5E\u0A4B\u0A28"));
}

TEST_F(LexiconFiles, ChineseComesFromCedictRankedByEverydayUse)
{
    fs::create_directories(dir / "lexicon" / "frequency");
    // 于 is common as "in"; its rare reading "to go" must not win over 去.
    writeFile(dir / "lexicon" / "zh-en.cedict.tsv",
              "# simplified, pinyin, senses\n狗\tgou3\tdog\n犬\tquan3\tdog\n去\tqu4\tto go\tto go to\tlast\n"
              "于\tyu2\tto go\tto take\n于\tyu2\tin; at; on\tto; toward\tfrom\tthan\tby\n"
              "美\tmei3\tbeautiful\tvery satisfactory; good\n美丽\tmei3 li4\tbeautiful\n"
              "房子\tfang2 zi5\thouse\tbuilding\tapartment\n房屋\tfang2 wu1\thouse; building\n"
              "看\tkan4\tto see; to look at\tto read\n");
    writeFile(dir / "lexicon" / "frequency" / "zh.txt", "于\n去\n美\n狗\n房子\n看\n房屋\n");
    Lexicon lex({(dir / "wordnet").string(), (dir / "dictd").string(), (dir / "lexicon").string()});
    Language en = *Languages::find("English"), zh = *Languages::find("Chinese"), fr = *Languages::find("French");
    expectTranslations(lex,
                       {
                           {"dog", en, zh, {"狗"}, ""},    // the everyday word before the literary one
                           {"to go", en, zh, {"去"}, "v"}, // the main reading of a character only
                           {"beautiful", en, zh, {"美"}, "adj", "adj"},
                           {"the house", en, zh, {"房子", "房屋"}, "n"}, // one alternative of the same sense
                           {"看", zh, en, {"see", "look at"}, "v"},      // the first sense, without "to"
                           {"房屋", zh, en, {"house", "building"}, ""},
                           {"cat", fr, zh, {}, ""}, // no French–English data here
                       });
    EXPECT_FALSE(lex.translate("unicorn", en, zh));
    EXPECT_TRUE(lex.canTranslate(en, zh));
    EXPECT_TRUE(lex.canTranslate(zh, en));
    EXPECT_TRUE(lex.canTranslate(*Languages::find("German"), zh)); // German–English is in the fixture
    EXPECT_EQ(lex.frequency("zh")->rank("房子"), 5);
    EXPECT_EQ(lex.frequency("zh")->rank("房子 房屋"), 7); // a phrase ranks as its rarest word
    EXPECT_EQ(lex.frequency("zh")->rank("猫"), 0);
    EXPECT_FALSE(lex.frequency("ko"));
}

TEST_F(LexiconFiles, TheCommonerWordInItsLanguageComesFirst)
{
    writeDictionary(dir / "dictd", "freedict-eng-deu", {{"walk", "walk <v>\nwandeln <v>, gehen <v>\n"}}, false);
    fs::create_directories(dir / "lexicon" / "frequency");
    Language en = *Languages::find("English"), de = *Languages::find("German");
    {
        Lexicon lex({(dir / "wordnet").string(), (dir / "dictd").string(), (dir / "lexicon").string()});
        EXPECT_EQ(lex.translate("walk", en, de)->meanings, (std::vector<std::string>{"wandeln", "gehen"}));
    }
    writeFile(dir / "lexicon" / "frequency" / "de.txt", "Ich\nich\ngehen\n");
    Lexicon lex({(dir / "wordnet").string(), (dir / "dictd").string(), (dir / "lexicon").string()});
    EXPECT_EQ(lex.translate("walk", en, de)->meanings, (std::vector<std::string>{"gehen", "wandeln"}));
}

TEST_F(LexiconFiles, SmallDictionariesAreReadBackwardsOrThroughGerman)
{
    // No English–Dutch article on "dog": the Dutch–English one read backwards,
    // the word that gives it first; none gives "unicorn".
    writeDictionary(dir / "dictd", "freedict-nld-eng",
                    {{"reu", "reu <n>\nmale dog, dog\n"}, {"hond", "hond <n>\ndog\n"}}, false);
    // English–Russian has no "walk": English → German → Russian.
    writeDictionary(dir / "dictd", "freedict-eng-deu", {{"walk", "walk <v>\ngehen <v>\n"}}, false);
    writeDictionary(dir / "dictd", "freedict-deu-rus", {{"gehen", "gehen <v>\n\u0438\u0434\u0442\u0438\n"}}, false);
    writeDictionary(dir / "dictd", "freedict-eng-rus", {{"cat", "cat <n>\n\u043a\u043e\u0448\u043a\u0430\n"}}, false);
    Lexicon lex = lexicon();
    Language en = *Languages::find("English"), nl = *Languages::find("Dutch"), ru = *Languages::find("Russian");
    EXPECT_EQ(lex.translate("dog", en, nl)->meanings, std::vector<std::string>{"hond"});
    EXPECT_FALSE(lex.translate("unicorn", en, nl));
    auto walk = lex.translate("to walk", en, ru);
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->meanings, std::vector<std::string>{"\u0438\u0434\u0442\u0438"});
    EXPECT_EQ(walk->partOfSpeech, "v");
    EXPECT_EQ(lex.translate("cat", en, ru)->meanings, std::vector<std::string>{"\u043a\u043e\u0448\u043a\u0430"});
}

TEST_F(LexiconFiles, InflectedRomanceWordsFindTheirDictionaryForm)
{
    writeDictionary(dir / "dictd", "freedict-spa-eng",
                    {{"perro", "perro <n>\ndog\n"},
                     {"comer", "comer <n>\nlunch\n"},
                     {"comer", "comer <n>\nmeal\n"},
                     {"comer", "comer <v>\neat\n"},
                     {"luz", "luz <n>\nlight\n"}},
                    false);
    writeDictionary(dir / "dictd", "freedict-fra-eng",
                    {{"manger", "manger <v>\neat\n"}, {"cheval", "cheval <n>\nhorse\n"}}, false);
    Lexicon lex = lexicon();
    Language en = *Languages::find("English"), es = *Languages::find("Spanish"), fr = *Languages::find("French");
    struct Case
    {
        std::string word;
        Language from;
        std::string meaning;
    };
    for (const Case &c : std::vector<Case>{{"los perros", es, "dog"},
                                           {"comiendo", es, "eat"},
                                           {"luces", es, "light"},
                                           {"mangeons", fr, "eat"},
                                           {"chevaux", fr, "horse"}}) {
        auto t = lex.translate(c.word, c.from, en);
        ASSERT_TRUE(t) << c.word;
        EXPECT_EQ(t->meanings.front(), c.meaning) << c.word;
    }
    EXPECT_FALSE(lex.translate("gatos", es, en)); // no base form the dictionary has
    EXPECT_TRUE(BaseForms::of("perros", "de").empty());
}

TEST(TranslationFormTest, ADictionarysTextBecomesAMeaning)
{
    struct Case
    {
        std::string text, asked, language, meaning;
    };
    std::vector<Case> cases = {
        {"Hund", "dog", "de", "Hund"},
        {"I.   1.  jab\u0142ko", "apple", "pl", "jab\u0142ko"},               // sense marks
        {"ay. a month of Sundays \u00e7ok uzun zaman.", "month", "tr", "ay"}, // an entry run on
        {"\u0930\u0938\u094b\u0908~\u0918\u0930", "kitchen", "hi",
         "\u0930\u0938\u094b\u0908 \u0918\u0930"},                                         // "~" for a space
        {"\u0627\u0644\u0643\u064e\u0644\u0652\u0628", "dog", "ar", "\u0643\u0644\u0628"}, // الكَلْب → كلب
        {"r\u0133st", "rice", "nl", "rijst"},                                              // the ligature
        {"\u043f\u043e\u0441\u043f\u0430\u0301\u0442\u044c", "sleep", "ru",
         "\u043f\u043e\u0441\u043f\u0430\u0442\u044c"},    // a stress mark
        {"to work", "go", "ja", ""},                       // an English gloss
        {"the apple of someone's eye", "apple", "pl", ""}, // the source's own phrase
        {"2 Euro", "coin", "de", ""},
        {"-children) bebek", "child", "tr", ""}, // a fragment of the entry
    };
    for (const Case &c : cases)
        EXPECT_EQ(TranslationForm::clean(c.text, c.asked, c.language), c.meaning) << c.text;
}

TEST(InputFormTest, ArticlesToAndMarksAroundAWordAreReadAway)
{
    struct Case
    {
        std::string typed, language;
        std::string first; // the first form looked up
        std::string part;
    };
    std::vector<Case> cases = {
        {"to sleep", "en", "sleep", "v"},
        {"  The   House. ", "en", "House", "n"},
        {"an apple", "en", "apple", "n"},
        {"der Hund", "de", "Hund", "n"},
        {"eine Katze", "de", "Katze", "n"},
        {"l'eau", "fr", "eau", "n"},
        {"la maison", "fr", "maison", "n"},
        {"se laver", "fr", "laver", "v"},
        {"los perros", "es", "perros", "n"},
        {"lo zio", "it", "zio", "n"},
        {"l\u2019amico", "it", "amico", "n"},
        {"o gato", "pt", "gato", "n"},
        {"het huis", "nl", "huis", "n"},
        {"\u00ABchat\u00BB", "fr", "chat", ""},
        {"to", "en", "to", ""},
        {"Die Hard", "en", "Die Hard", ""},
        {"\u061Fکتاب", "fa", "کتاب", ""},
    };
    for (const Case &c : cases) {
        InputForm form = InputForm::read(c.typed, c.language);
        ASSERT_FALSE(form.forms.empty()) << c.typed;
        EXPECT_EQ(form.forms.front(), c.first) << c.typed;
        EXPECT_EQ(form.partOfSpeech, c.part) << c.typed;
    }
    // The text itself is looked up too, and a Persian plural's singular after it.
    EXPECT_EQ(InputForm::read("to sleep", "en").forms, (std::vector<std::string>{"sleep", "to sleep"}));
    EXPECT_EQ(InputForm::read("کتاب\u200cها", "fa").forms, (std::vector<std::string>{"کتاب\u200cها", "کتاب"}));
    EXPECT_TRUE(InputForm::read(" . ", "en").forms.empty());
}
