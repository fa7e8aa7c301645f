/*
 * Checks WordListReader::read against a reference path that parses the body with nlohmann::json
 * and then calls Words::parseList. Each data row gives a raw reply body and whether the reader
 * should yield records. It also gives either the records both paths must return or the prefix of
 * the reference path's failure text. trickyReplies runs both paths on the same body.
 * repeatedTextsFollowEachWord checks that values which change from one word to the next are not
 * carried over from the word before.
 */
#include "api/word_list_reader.h"
#include "api/words.h"

#include <QtTest>

#include <optional>

// The fast reader of a words list reply against the general way (the reply
// decoded by nlohmann::json, then Words::parseList): where the reader gives
// records they are the general way's, and the expected ones; where it gives
// none the general way still reads the reply (or fails with its own reason).
class WordListReaderTest : public QObject
{
    Q_OBJECT
private slots:
    void trickyReplies_data();
    void trickyReplies();
    void repeatedTextsFollowEachWord();
};

namespace {
using Json = nlohmann::ordered_json;

// Builds an expected record with en to fa and set s1 unless told otherwise, matching the members
// the reply rows use.
WordModel word(const QString &id, const QString &text, const QString &meaning, const QString &image = {},
               const QString &setId = QStringLiteral("s1"))
{
    WordModel w;
    w.id = id;
    w.from = QStringLiteral("en");
    w.to = QStringLiteral("fa");
    w.setId = setId;
    w.word = text;
    w.meaning = meaning;
    w.image = image;
    return w;
}

// A reply with one word whose members are given as raw JSON text.
QByteArray oneWord(const QByteArray &members)
{
    // members is spliced in raw, so a row can put escaped or malformed JSON inside the word
    // object. count is fixed at 1.
    return R"({"success":true,"data":[{)" + members + R"(}],"count":1})";
}

// Holds one word with every member both paths read, all as texts. Rows embed it or append to it.
const QByteArray plainMembers =
    R"("_id":"a1","from":"en","to":"fa","set_id":"s1","word":"cat","meaning":"gorbe","image":"")";

// The general way's outcome: the records, or the failure text.
ParseResult<QList<WordModel>> generalWay(const QByteArray &body)
{
    Json reply;
    try {
        reply = Json::parse(body.toStdString());
    } catch (const std::exception &error) {
        // A parse error returns nlohmann's exception text, which starts with
        // "[json.exception.parse_error", the prefix the failure rows expect.
        return ParseResult<QList<WordModel>>::failure(QString::fromUtf8(error.what()));
    }
    // A top-level array or scalar is refused here, before parseList sees it.
    if (!reply.is_object())
        return ParseResult<QList<WordModel>>::failure(QStringLiteral("not an object"));
    return Words::parseList(reply);
}
} // namespace

void WordListReaderTest::trickyReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("read");                 // the reader gives records
    QTest::addColumn<QList<WordModel>>("expected"); // the records of both ways (when the general way reads it)
    QTest::addColumn<QString>("generalFailure");    // else the start of the general way's failure

    const QList<WordModel> none;
    // Members other than the seven that are read are ignored, including nested numbers, null, and
    // members in a different order.
    QTest::newRow("two words, other members ignored") << QByteArray(
        R"({"success":true,"message":"","count":2,"data":[)"
        R"({"_id":"a1","user_id":"u","from":"en","to":"fa","set_id":"s1","word":"cat","meaning":"gorbe","image":"","passed":true},)"
        R"({"image":"http://x/d.png","meaning":"sag","word":"dog","set_id":"s1","to":"fa","from":"en","_id":"a2","extra":{"n":[1,2.5,null]}}]})")
                                                      << true
                                                      << QList<WordModel>{word("a1", "cat", "gorbe"),
                                                                          word("a2", "dog", "sag", "http://x/d.png")}
                                                      << QString();
    QTest::newRow("escapes") << oneWord(
        R"("_id":"a1","from":"en","to":"fa","set_id":"s1","word":"\"q\" \\ \/ \b\f\n\r\t","meaning":"\u00e9\u00E9","image":"")")
                             << true
                             << QList<WordModel>{word("a1", QStringLiteral("\"q\" \\ / \b\f\n\r\t"),
                                                      QStringLiteral("éé"))}
                             << QString();
    QTest::newRow("UTF-8 texts") << oneWord(
        QStringLiteral(R"("_id":"a1","from":"en","to":"fa","set_id":"s1","word":"سلام é","meaning":"你好","image":"")")
            .toUtf8()) << true << QList<WordModel>{word("a1", QStringLiteral("سلام é"), QStringLiteral("你好"))}
                                 << QString();
    // An escaped surrogate pair, in either hex case, must join into a single character.
    QTest::newRow("surrogate pair") << oneWord(
        R"("_id":"a1","from":"en","to":"fa","set_id":"s1","word":"\ud83d\ude00","meaning":"\uD83D\uDE00!","image":"")")
                                    << true << QList<WordModel>{word("a1", QStringLiteral("😀"), QStringLiteral("😀!"))}
                                    << QString();
    // An escaped NUL stays inside the text, giving three UTF-16 units instead of a text cut at the
    // NUL.
    QTest::newRow("escaped nul kept") << oneWord(
        R"("_id":"a1","from":"en","to":"fa","set_id":"s1","word":"a\u0000b","meaning":"m","image":"")")
                                      << true << QList<WordModel>{word("a1", QString::fromUtf16(u"a\0b", 3), "m")}
                                      << QString();
    // A null, missing or empty data list gives an empty list from both paths, not a failure.
    QTest::newRow("data null") << QByteArray(R"({"success":true,"data":null})") << true << none << QString();
    QTest::newRow("data missing") << QByteArray(R"({"success":true})") << true << none << QString();
    QTest::newRow("data empty") << QByteArray(R"({"data":[]})") << true << none << QString();
    // A 30-digit count, beyond any 64-bit integer, makes the reader decline. nlohmann still parses
    // it, and the words are read.
    QTest::newRow("big number elsewhere")
        << QByteArray(R"({"count":123456789012345678901234567890,"data":[{)" + plainMembers + "}]}") << false
        << QList<WordModel>{word("a1", "cat", "gorbe")} << QString();
    // A leading UTF-8 byte order mark makes the reader decline, while nlohmann skips it and reads
    // the reply.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF") + oneWord(plainMembers) << false
                                     << QList<WordModel>{word("a1", "cat", "gorbe")} << QString();

    // The reader leaves these to the general way, which gives its own outcome.
    QTest::newRow("member twice: the last counts") << oneWord(plainMembers + R"(,"word":"kitten")") << false
                                                   << QList<WordModel>{word("a1", "kitten", "gorbe")} << QString();
    // When data appears twice, the later empty list is the one kept.
    QTest::newRow("data twice") << QByteArray(R"({"data":[{)" + plainMembers + R"(}],"data":[]})") << false << none
                                << QString();
    // A non-text member makes parseList fail, naming the element index and the member.
    QTest::newRow("number as text") << oneWord(
        R"("_id":12,"from":"en","to":"fa","set_id":"s1","word":"cat","meaning":"gorbe","image":"")")
                                    << false << none << R"(element 0: word: member "_id" is not a text)";
    QTest::newRow("boolean as text") << oneWord(
        R"("_id":"a1","from":"en","to":"fa","set_id":"s1","word":"cat","meaning":"gorbe","image":false)")
                                     << false << none << R"(element 0: word: member "image" is not a text)";
    // A null member is reported as missing, not as a wrong type.
    QTest::newRow("null member") << oneWord(
        R"("_id":"a1","from":"en","to":"fa","set_id":"s1","word":"cat","meaning":null,"image":"")")
                                 << false << none << R"(element 0: word: member "meaning" is missing)";
    QTest::newRow("missing member") << oneWord(
        R"("_id":"a1","from":"en","to":"fa","set_id":"s1","word":"cat","meaning":"m")")
                                    << false << none << R"(element 0: word: member "image" is missing)";
    // Element indexes count from 0, so the second element is reported as element 1.
    QTest::newRow("element not an object") << QByteArray(R"({"data":[{)" + plainMembers + R"(},"x"]})") << false << none
                                           << "element 1: word: not a JSON object";
    QTest::newRow("data an object") << QByteArray(R"({"data":{}})") << false << none << "not a list";
    QTest::newRow("reply an array") << QByteArray("[]") << false << none << "not an object";
    // Lone surrogates, invalid UTF-8, raw control characters, trailing text and a cut body all
    // make nlohmann throw, so each failure starts with its parse error prefix.
    QTest::newRow("lone high surrogate") << oneWord(
        R"("_id":"a1","from":"en","to":"fa","set_id":"s1","word":"\ud800","meaning":"m","image":"")")
                                         << false << none << "[json.exception.parse_error";
    QTest::newRow("lone low surrogate") << oneWord(
        R"("_id":"a1","from":"en","to":"fa","set_id":"s1","word":"\udc00x","meaning":"m","image":"")")
                                        << false << none << "[json.exception.parse_error";
    QTest::newRow("invalid UTF-8") << oneWord("\"_id\":\"a\xff\",\"from\":\"en\"") << false << none
                                   << "[json.exception.parse_error";
    QTest::newRow("raw control character") << oneWord("\"_id\":\"a\tb\",\"from\":\"en\",\"to\":\"fa\",\"set_id\":"
                                                      "\"s1\",\"word\":\"w\",\"meaning\":\"m\",\"image\":\"\"")
                                           << false << none << "[json.exception.parse_error";
    QTest::newRow("trailing text") << oneWord(plainMembers) + " x" << false << none << "[json.exception.parse_error";
    // Dropping the last three bytes leaves both the object and the number unclosed.
    QTest::newRow("cut short") << oneWord(plainMembers).chopped(3) << false << none << "[json.exception.parse_error";
}

void WordListReaderTest::trickyReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, read);
    QFETCH(QList<WordModel>, expected);
    QFETCH(QString, generalFailure);

    const std::optional<QList<WordModel>> fast = WordListReader::read(body);
    const ParseResult<QList<WordModel>> general = generalWay(body);
    // Whether the reader gives records or declines must match the row in every case.
    QCOMPARE(fast.has_value(), read);
    if (generalFailure.isEmpty()) {
        QVERIFY2(general.ok(), qPrintable(general.error()));
        QCOMPARE(general.value(), expected);
        // Records from the reader, when present, must equal both the expected list and the general
        // path's result.
        if (fast)
            QCOMPARE(*fast, expected);
    } else {
        QVERIFY(!general.ok());
        QVERIFY2(general.error().startsWith(generalFailure), qPrintable(general.error()));
    }
}

// The languages, the set and the picture are shared from one word to the
// next only while they are equal.
void WordListReaderTest::repeatedTextsFollowEachWord()
{
    QList<WordModel> expected;
    Json data = Json::array();
    // Word 2 changes the set, word 3 the target language, and words 2 and 4 carry distinct
    // pictures. Any value wrongly kept from the word before would therefore change a record.
    const char *sets[] = {"s1", "s1", "s2", "s1", "s1"};
    const char *images[] = {"", "", "http://x/p.png", "", "http://x/q.png"};
    for (int i = 0; i < 5; ++i) {
        WordModel w = word(QString::number(i), "w" + QString::number(i), "m", images[i], sets[i]);
        // Only word 3 is en to de; every other word is en to fa.
        w.to = i == 3 ? QStringLiteral("de") : QStringLiteral("fa");
        expected.append(w);
        data.push_back({{"_id", w.id.toStdString()},
                        {"from", "en"},
                        {"to", w.to.toStdString()},
                        {"set_id", sets[i]},
                        {"word", w.word.toStdString()},
                        {"meaning", "m"},
                        {"image", images[i]}});
    }
    // nlohmann builds the body, so it is valid JSON with members in insertion order, since
    // ordered_json keeps that order.
    const std::string body = Json{{"data", data}}.dump();
    const std::optional<QList<WordModel>> fast = WordListReader::read(QByteArray::fromStdString(body));
    QVERIFY(fast.has_value());
    QCOMPARE(*fast, expected);
}

QTEST_GUILESS_MAIN(WordListReaderTest)
#include "word_list_reader_test.moc"
