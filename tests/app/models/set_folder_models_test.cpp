/*
 * Checks how SetModel and FolderModel read their JSON records, and how Sets and Folders read list
 * replies built from them. Each test starts from one of two complete records, validSet or
 * validFolder. It removes one key or replaces its value, then checks whether reading still
 * succeeds and which defaults get filled in. The data-driven tests share one rule: a value of "-"
 * erases the key, and any other value is parsed as JSON text and stored under it. The remaining
 * tests cover the list wrappers, where one bad set fails the whole set list, and the query helper
 * that asks for a whole list in one page.
 */
#include "api/folders.h"
#include "api/sets.h"
#include "models/folder_model.h"
#include "models/set_model.h"
#include "core/languages.h"

#include <QtTest>

using Json = nlohmann::ordered_json;

// The reading rules of the set and folder records and of their list replies.
class SetFolderModelsTest : public QObject
{
    Q_OBJECT
private slots:
    void setDefaults();
    void setRules_data();
    void setRules();
    void oneBadSetFailsTheList();
    void listNeedsPaging();
    void folderRules_data();
    void folderRules();
    void folderSets();
    void creationTime_data();
    void creationTime();
    void wholeListQuery();
};

// A set record that reads without error. Its folders list mixes a string and the number 7, so
// setDefaults can show that a number is read back as the text "7". Every test copies it before
// changing a key.
static Json validSet()
{
    return Json::parse(R"({"_id": "65a1b2c3d4e5f60718293a4b", "title": "Animals", "description": "Zoo words",
        "email": "ana@example.org", "from": "de", "to": "fr", "is_public": true,
        "flashcard_percentage": 25, "flashcard_passed_count": 3, "words_count": 12,
        "folders": ["65a1b2c3d4e5f60718293a4c", 7]})");
}

// A folder record that reads without error, with an empty description. Its one set id equals
// validSet's _id, and its _id equals the first entry of validSet's folders.
static Json validFolder()
{
    return Json::parse(R"({"_id": "65a1b2c3d4e5f60718293a4c", "title": "Nature", "description": "",
        "email": "ana@example.org", "image": "http://127.0.0.1/cat.svg",
        "sets": ["65a1b2c3d4e5f60718293a4b"]})");
}

void SetFolderModelsTest::setDefaults()
{
    // The language codes resolve to whole language entries, which is why the code "fr" also yields
    // the name French.
    const auto full = SetModel::fromJson(validSet());
    QVERIFY2(full.ok(), qPrintable(full.error()));
    const SetModel &set = full.value();
    QCOMPARE(set.title, QStringLiteral("Animals"));
    QCOMPARE(set.from.code, QStringLiteral("de"));
    QCOMPARE(set.to.name, QStringLiteral("French"));
    QVERIFY(set.isPublic);
    QCOMPARE(set.flashcardPassedCount, 3);
    QCOMPARE(set.wordsCount, 12);
    QCOMPARE(set.folders, (QStringList{"65a1b2c3d4e5f60718293a4c", "7"}));

    // Removing the four optional keys still reads. is_public becomes false, from falls back to
    // "en", to falls back to "fa", and folders becomes an empty list.
    Json bare = validSet();
    for (const char *key : {"is_public", "from", "to", "folders"})
        bare.erase(key);
    const auto plain = SetModel::fromJson(bare);
    QVERIFY2(plain.ok(), qPrintable(plain.error()));
    QVERIFY(!plain.value().isPublic);
    QCOMPARE(plain.value().from.code, QStringLiteral("en"));
    QCOMPARE(plain.value().to.code, QStringLiteral("fa"));
    QVERIFY(plain.value().folders.isEmpty());

    // create builds a set that is not yet stored, so it has no id, is private and has no folders.
    const SetModel made =
        SetModel::create("t", "d", "e@x", LanguageCore::findFromCode("de"), LanguageCore::findFromCode("fr"));
    QVERIFY(made.id.isEmpty());
    QVERIFY(!made.isPublic);
    // One comparison covers the three counters of the new set at once.
    QCOMPARE(made.wordsCount + made.flashcardPercentage + made.flashcardPassedCount, 0);
    QVERIFY(made.folders.isEmpty());
}

// Optional keys (from, to, is_public, folders) still read with bad values and carry the expected
// language codes. Required keys fail on a bad or missing value, so their language columns stay
// empty. Counts must be JSON integers, so 12.0, "12" and null are all refused.
void SetFolderModelsTest::setRules_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // JSON text; "-" removes the key
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // An unknown code falls back to that side's default while the other side keeps the record's
    // value: from "xx" gives en and to stays fr.
    QTest::newRow("unknown from") << "from"
                                  << R"("xx")" << true << "en"
                                  << "fr";
    QTest::newRow("unknown to") << "to"
                                << R"("xx")" << true << "de"
                                << "fa";
    QTest::newRow("null from") << "from"
                               << "null" << true << "en"
                               << "fr";
    // A null is_public reads like a missing key, unlike the text "true" further down, which fails.
    QTest::newRow("null is_public") << "is_public"
                                    << "null" << true << "de"
                                    << "fr";
    QTest::newRow("folders not a list") << "folders"
                                        << R"("a")" << true << "de"
                                        << "fr";
    // 12.0 has the same numeric value as the valid 12, but it is a JSON float and the reader
    // refuses it.
    QTest::newRow("words_count 12.0") << "words_count"
                                      << "12.0" << false << ""
                                      << "";
    QTest::newRow("words_count null") << "words_count"
                                      << "null" << false << ""
                                      << "";
    QTest::newRow("words_count text") << "words_count"
                                      << R"("12")" << false << ""
                                      << "";
    QTest::newRow("percentage missing") << "flashcard_percentage"
                                        << "-" << false << ""
                                        << "";
    QTest::newRow("passed count 1.5") << "flashcard_passed_count"
                                      << "1.5" << false << ""
                                      << "";
    QTest::newRow("is_public text") << "is_public"
                                    << R"("true")" << false << ""
                                    << "";
    QTest::newRow("id missing") << "_id"
                                << "-" << false << ""
                                << "";
    QTest::newRow("title null") << "title"
                                << "null" << false << ""
                                << "";
    QTest::newRow("description number") << "description"
                                        << "5" << false << ""
                                        << "";
    QTest::newRow("email missing") << "email"
                                   << "-" << false << ""
                                   << "";
}

void SetFolderModelsTest::setRules()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, ok);
    Json json = validSet();
    // Erase or overwrite the row's one key. Key and value arrive as QString and are turned into
    // std::string for the JSON library.
    if (value == "-")
        json.erase(key.toStdString());
    else
        json[key.toStdString()] = Json::parse(value.toStdString());
    const auto parsed = SetModel::fromJson(json);
    QCOMPARE(parsed.ok(), ok);
    // A failed read must carry a message. The language columns are not fetched then, since those
    // rows leave them empty.
    if (!ok) {
        QVERIFY(!parsed.error().isEmpty());
        return;
    }
    QFETCH(QString, from);
    QFETCH(QString, to);
    QCOMPARE(parsed.value().from.code, from);
    QCOMPARE(parsed.value().to.code, to);
}

void SetFolderModelsTest::oneBadSetFailsTheList()
{
    // A reply with two valid sets and an empty paging object reads both sets and keeps paging.
    Json reply = {{"success", true}, {"data", Json::array({validSet(), validSet()})}, {"paging", Json::object()}};
    const auto good = Sets::parseList(reply);
    QVERIFY2(good.ok(), qPrintable(good.error()));
    QCOMPARE(good.value().data.size(), 2);
    QVERIFY(good.value().paging.has_value());

    // Making one element's count a float fails the whole reply rather than dropping that element.
    // A reply without data fails too.
    reply["data"][1]["words_count"] = 12.0;
    QVERIFY(!Sets::parseList(reply).ok());
    reply.erase("data");
    QVERIFY(!Sets::parseList(reply).ok());
}

// A set list needs paging as a JSON object: missing or an array fails, an empty object passes, and
// success is not required.
void SetFolderModelsTest::listNeedsPaging()
{
    Json reply = {{"data", Json::array({validSet()})}};
    QVERIFY(!Sets::parseList(reply).ok());
    reply["paging"] = Json::array();
    QVERIFY(!Sets::parseList(reply).ok());
    reply["paging"] = Json::object();
    QVERIFY(Sets::parseList(reply).ok());
}

// A folder needs image, description, email and _id with their types, while sets may be missing.
// Entries in set_models are read with the set rules, so an element holding only an _id fails the
// whole folder.
void SetFolderModelsTest::folderRules_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    // Writing the same title back keeps the record valid and serves as the baseline row.
    QTest::newRow("as is") << "title"
                           << R"("Nature")" << true;
    QTest::newRow("no sets") << "sets"
                             << "-" << true;
    // Unlike a set's is_public, a null image is an error, not a default.
    QTest::newRow("image null") << "image"
                                << "null" << false;
    QTest::newRow("image missing") << "image"
                                   << "-" << false;
    QTest::newRow("description null") << "description"
                                      << "null" << false;
    QTest::newRow("email number") << "email"
                                  << "3" << false;
    QTest::newRow("id missing") << "_id"
                                << "-" << false;
    QTest::newRow("bad set model") << "set_models"
                                   << R"([{"_id": "x"}])" << false;
}

void SetFolderModelsTest::folderRules()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, ok);
    Json json = validFolder();
    if (value == "-")
        json.erase(key.toStdString());
    else
        json[key.toStdString()] = Json::parse(value.toStdString());
    QCOMPARE(FolderModel::fromJson(json).ok(), ok);
}

void SetFolderModelsTest::folderSets()
{
    // In a list reply a folder without "set_models" has none.
    const auto list = Folders::parseList({{"data", Json::array({validFolder()})}});
    QVERIFY2(list.ok(), qPrintable(list.error()));
    QCOMPARE(list.value().first().sets, QStringList{"65a1b2c3d4e5f60718293a4b"});
    QVERIFY(list.value().first().setModels.isEmpty());

    // The sets of one folder need the list.
    QVERIFY(!Folders::parseFolderSets({{"data", validFolder()}}).ok());
    // With set_models present but empty, the folder's sets read as an empty list, and the result
    // never carries paging.
    Json folder = validFolder();
    folder["set_models"] = Json::array();
    const auto empty = Folders::parseFolderSets({{"data", folder}});
    QVERIFY(empty.ok());
    QVERIFY(empty.value().data.isEmpty());
    QVERIFY(!empty.value().paging.has_value());
    folder["set_models"] = Json::array({validSet()});
    const auto one = Folders::parseFolderSets({{"data", folder}});
    QVERIFY(one.ok());
    QCOMPARE(one.value().data.first().title, QStringLiteral("Animals"));
    // A reply without data fails.
    QVERIFY(!Folders::parseFolderSets(Json::object()).ok());
}

// The creation time comes from the first eight hex digits of a 24-digit id, read as seconds:
// "65a1b2c3…" gives 0x65a1b2c3. Surrounding spaces are ignored. Twenty-three digits, a non-hex
// character or an empty id give no time, written here as -1.
void SetFolderModelsTest::creationTime_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<qint64>("seconds"); // -1: none
    QTest::newRow("epoch") << "000000000000000000000000" << qint64(0);
    QTest::newRow("2024") << "65a1b2c3d4e5f60718293a4b" << qint64(0x65a1b2c3);
    QTest::newRow("padded") << " 65a1b2c3d4e5f60718293a4b " << qint64(0x65a1b2c3);
    QTest::newRow("23 digits") << "65a1b2c3d4e5f60718293a4" << qint64(-1);
    QTest::newRow("not hex") << "65a1b2c3d4e5f60718293a4z" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
}

void SetFolderModelsTest::creationTime()
{
    QFETCH(QString, id);
    QFETCH(qint64, seconds);
    // createdAt depends only on the id, so a default-built set is enough. An empty result is
    // mapped to -1 to match the column.
    SetModel set;
    set.id = id;
    QCOMPARE(set.createdAt().value_or(-1), seconds);
}

void SetFolderModelsTest::wholeListQuery()
{
    // wholeList adds pageSize 999999 so one page holds the whole list, but it leaves a pageSize
    // the caller already gave, here 5, unchanged.
    QCOMPARE(Sets::wholeList({{"email", "a@b"}}), (QMap<QString, QString>{{"email", "a@b"}, {"pageSize", "999999"}}));
    QCOMPARE(Sets::wholeList({{"pageSize", "5"}}), (QMap<QString, QString>{{"pageSize", "5"}}));
}

QTEST_MAIN(SetFolderModelsTest)
#include "set_folder_models_test.moc"
