/*
 * Checks the dictionary readers: DictionayApi::parseEntries turning a raw reply body into DicModel
 * entries, DicMainingModel::fromJson reading one meaning, and AiDicModel::parse returning a
 * ParseResult. The entry rows show an all-or-nothing rule: one bad entry, a body that is not an
 * array, or a body that is not JSON all give an empty list. A meaning is read leniently, turning
 * odd values into text or empty lists. The AI rows list the expected success flag, meaning, type
 * and synonyms, with defaults when members are missing.
 */
#include "api/dictionay_api.h"
#include "models/ai_dic_model.h"
#include "models/dic_model.h"

#include <QTest>

using Json = nlohmann::ordered_json;

// Reading the public dictionary's entries and the AI dictionary's reply.
class DictionaryModelsTest : public QObject
{
    Q_OBJECT
private slots:
    void entries_data();
    void entries();
    void meanings();
    void aiReplies_data();
    void aiReplies();
};

void DictionaryModelsTest::entries_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("words");

    // The first entry has two phonetics, and only the first of them has audio; the second entry
    // has only a word, so its lists stay empty.
    QTest::newRow("two entries in order")
        << QByteArray(R"([{"word":"cat","phonetics":[{"text":"/kæt/","audio":"http://x/cat.wav"},{"text":"/k/"}],)"
                      R"("meanings":[],"license":{}},{"word":"cats"}])")
        << QStringList{"cat", "cats"};
    // One entry without a word empties the whole result, not just that entry.
    QTest::newRow("an entry without a word fails all")
        << QByteArray(R"([{"word":"cat"},{"meanings":[]}])") << QStringList{};
    QTest::newRow("a word that is no text fails all") << QByteArray(R"([{"word":5}])") << QStringList{};
    QTest::newRow("a phonetic with a number fails all")
        << QByteArray(R"([{"word":"cat","phonetics":[{"text":1}]}])") << QStringList{};
    // An object reply instead of an array yields no entries.
    QTest::newRow("not an array") << QByteArray(R"({"title":"No Definitions Found"})") << QStringList{};
    // A body that is not JSON also yields an empty list instead of throwing out of the test.
    QTest::newRow("not JSON") << QByteArray("<html>") << QStringList{};
}

void DictionaryModelsTest::entries()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, words);
    QStringList read;
    const QList<DicModel> parsed = DictionayApi::parseEntries(body);
    for (const DicModel &entry : parsed)
        read.append(entry.word);
    QCOMPARE(read, words);
    // Only the "two entries in order" row has two words, so only its details are checked here.
    if (words.size() == 2) {
        QCOMPARE(parsed[0].phonetics.size(), 2);
        QCOMPARE(parsed[0].phonetics[0].audio, QStringLiteral("http://x/cat.wav"));
        // A phonetic without audio gives a null QString.
        QCOMPARE(parsed[0].phonetics[1].audio, QString());
        QVERIFY(parsed[1].meanings.isEmpty());
        QVERIFY(parsed[1].phonetics.isEmpty());
    }
}

void DictionaryModelsTest::meanings()
{
    // The second definition has no "definition" member, so it reads as "". The synonym null reads
    // as "" and the number 3 reads as "3". Antonyms given as a string instead of an array give an
    // empty list.
    const DicMainingModel full = DicMainingModel::fromJson(
        Json::parse(R"({"partOfSpeech":"noun","definitions":[{"definition":"a pet"},{"example":"x"}],)"
                    R"("synonyms":["kitty",null,3],"antonyms":"dog"})"));
    QCOMPARE(full.partOfSpeech, QStringLiteral("noun"));
    QCOMPARE(full.definitions, (QStringList{"a pet", ""}));
    QCOMPARE(full.synonyms, (QStringList{"kitty", "", "3"}));
    QVERIFY(full.antonyms.isEmpty());

    // Definitions given as a string are dropped, and a missing partOfSpeech stays a null QString.
    const DicMainingModel bare = DicMainingModel::fromJson(Json::parse(R"({"definitions":"a pet"})"));
    QCOMPARE(bare.partOfSpeech, QString());
    QVERIFY(bare.definitions.isEmpty());
}

void DictionaryModelsTest::aiReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("synonyms");

    QTest::newRow("full") << QByteArray(
        R"({"success":true,"message":"success","data":{"word":"cat","meaning":"chat",)"
        R"("example_from":"a","example_to":"b","spelling":"/kæt/","synonyms":["puss",1],)"
        R"("type":"noun","from":"English","to":"French","rtl":false}})")
                          << true << true << "chat"
                          << "noun" << QStringList{"puss", "1"};
    // With only data.word present the reply still parses, success reads as true, meaning stays
    // empty and type defaults to "unknown".
    QTest::newRow("only a word: defaults")
        << QByteArray(R"({"data":{"word":"cat","synonyms":[]}})") << true << true << ""
        << "unknown" << QStringList{};
    // A refusal parses, but success is false.
    QTest::newRow("refusal") << QByteArray(R"({"success":false,"message":"error.ai.not_found"})") << true << false << ""
                             << "unknown" << QStringList{};
    // A member of the wrong type fails the whole parse: success as text, rtl as text, from as a
    // number, meaning as a number.
    QTest::newRow("success as text fails") << QByteArray(R"({"success":"true","data":{}})") << false << false << ""
                                           << "" << QStringList{};
    QTest::newRow("rtl as text fails") << QByteArray(R"({"data":{"rtl":"no"}})") << false << false << ""
                                       << "" << QStringList{};
    QTest::newRow("from as number fails") << QByteArray(R"({"data":{"from":1}})") << false << false << ""
                                          << "" << QStringList{};
    QTest::newRow("meaning as number fails") << QByteArray(R"({"data":{"meaning":1}})") << false << false << ""
                                             << "" << QStringList{};
}

void DictionaryModelsTest::aiReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, parsed);
    QFETCH(bool, success);
    QFETCH(QString, meaning);
    QFETCH(QString, type);
    QFETCH(QStringList, synonyms);
    const ParseResult<AiDicModel> model = AiDicModel::parse(Json::parse(reply.toStdString()));
    // value() is only read after ok() has confirmed the parse.
    QCOMPARE(model.ok(), parsed);
    if (!parsed)
        return;
    QCOMPARE(model.value().success, success);
    QCOMPARE(model.value().meaning, meaning);
    QCOMPARE(model.value().type, type);
    QCOMPARE(model.value().synonyms, synonyms);
}

QTEST_GUILESS_MAIN(DictionaryModelsTest)
#include "dictionary_models_test.moc"
