// A learner's own data: the export of everything in the account, and the
// deletion of the account after the password.
#include "repository/Database.h"
#include "support/Content.h"

#include <gtest/gtest.h>

using namespace vocaby::test;

namespace {

// Collects one string member from every record in array order, so the comparisons below also check
// the export's order. The checked lookup at throws on a record without the member, which makes a
// missing field fail the test.
std::vector<std::string> texts(const Json &list, const char *member)
{
    std::vector<std::string> out;
    for (const Json &record : list)
        out.push_back(record.at(member).get<std::string>());
    return out;
}

} // namespace

// Fixture with a full account for ana (folder, sets, words with an image, answers, review
// settings, an exam) and a small one for bob, whose data must stay out of her export and survive
// her deletion.
class AccountDataTest : public ServerTest
{
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        if (IsSkipped())
            return;
        ana = signUp(*server, *api, "Ana", "ana@example.com");
        bob = signUp(*server, *api, "Bob Brown", "bob@example.com");
        folder = id(createFolder(*api, ana, "Travel"));
        // set is private and sits in folder; publicSet is in no folder and lets the deletion test
        // see a set that another learner could read.
        set = id(createSet(*api, ana, "Animals", false, folder));
        publicSet = id(createSet(*api, ana, "Shared", true));
        // Posted directly rather than through createWord because it carries an image URL, which
        // the export must keep.
        auto pictured = api->post(
            "words", ana.token,
            {{"word", "cat"}, {"meaning", "gorbe"}, {"set_id", set}, {"image", "https://example.com/cat.png"}});
        ASSERT_EQ(pictured.status, 200) << pictured.raw;
        // Kept in creation order; the export's word list is compared to this vector as a whole.
        words = {id(pictured.data()), id(createWord(*api, ana, set, "dog", "sag")),
                 id(createWord(*api, ana, set, "book", "ketab")), id(createWord(*api, ana, set, "water", "ab"))};
        // Saved before the answers, so the export and the row counts both include a
        // review_settings row with these values.
        auto settings = api->post("review/settings", ana.token,
                                  {{"time_zone", "Europe/Berlin"}, {"desired_retention", 0.85}, {"new_per_day", 5}});
        ASSERT_EQ(settings.status, 200) << settings.raw;
        // Three answers: words[0] passed then failed, words[1] passed, words[2] and words[3] never
        // answered. That yields 3 answer rows, 2 review states and 2 flashcards, the counts the
        // tests expect.
        for (const auto &[word, passed] :
             std::vector<std::pair<std::string, bool>>{{words[0], true}, {words[0], false}, {words[1], true}}) {
            auto r = answer(*api, ana, set, word, passed);
            ASSERT_EQ(r.status, 200) << r.raw;
            // Overwritten on each answer, so for words[0] it keeps the state from its second,
            // failed answer.
            reviews[word] = r.data().at("review");
        }
        // One exam on set; the export test expects exactly one, with 4 questions.
        auto exam = api->post("ai/make_exam/" + set, ana.token, {{"type", "mix"}});
        ASSERT_EQ(exam.status, 200) << exam.raw;
        bobSet = id(createSet(*api, bob, "Bob's"));
        // The reply is not needed: bob's word only has to exist for the deletion to leave it.
        createWord(*api, bob, bobSet, "mine", "man");
    }

    // Rows that still name a user, table by table, read straight from the database: every
    // table with a user_id column, as the database's own catalog lists them, so a table
    // added later is checked too.
    std::map<std::string, std::int64_t> rowsOf(const std::string &userId)
    {
        // Reads through a connection of its own to the server's database URL rather than through
        // the API, so data the API no longer shows is still counted.
        auto db = vocaby::Database::open(server->dbUrl(), 1);
        auto tx = db->begin(false);
        const char *tablesWithUser = db->kind() == vocaby::Database::Kind::Sqlite
            ? "SELECT m.name FROM sqlite_master m, pragma_table_info(m.name) c"
              " WHERE m.type = 'table' AND c.name = 'user_id'"
            : "SELECT table_name FROM information_schema.columns"
              " WHERE table_schema = current_schema() AND column_name = 'user_id'";
        std::vector<std::string> tables;
        for (const vocaby::Row &row : tx->query(tablesWithUser))
            tables.push_back(row.text(0));
        std::map<std::string, std::int64_t> rows;
        // users is matched on id, not user_id, so it is counted by its own query.
        rows["users"] = tx->queryCount("SELECT COUNT(*) FROM users WHERE id = ?", {userId});
        for (const std::string &table : tables)
            rows[table] = tx->queryCount("SELECT COUNT(*) FROM " + table + " WHERE user_id = ?", {userId});
        // Folder-to-set links carry no user_id and are counted through her folders; after deletion
        // this count must be 0 as well.
        rows["folder_sets"] = tx->queryCount(
            "SELECT COUNT(*) FROM folder_sets WHERE folder_id IN (SELECT id FROM folders WHERE user_id = ?)", {userId});
        // Committed only after every count has been read.
        tx->commit();
        return rows;
    }

    // Posts a deletion with the learner's own token and address; only the password varies between
    // calls.
    ApiResponse remove(const TestUser &u, const std::string &password)
    {
        return api->post("account/delete", u.token, {{"email", u.email}, {"password", password}});
    }

    TestUser ana, bob;
    std::string folder, set, publicSet, bobSet;
    std::vector<std::string> words;
    std::map<std::string, Json> reviews; // the memory state each word's last answer replied
};

TEST_P(AccountDataTest, TheExportHoldsEverythingInTheAccount)
{
    // The address in the query is upper-cased, unlike her stored one, and the export is still
    // returned for her token.
    auto r = api->get("account/export", ana.token, {{"email", "ANA@example.com"}});
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_NE(r.headers["Content-Disposition"].find("attachment; filename=\"vocaby-"), std::string::npos);
    const Json &doc = r.data();
    EXPECT_EQ(doc.at("format"), "vocaby-export");
    EXPECT_EQ(doc.at("version"), 1);
    EXPECT_EQ(doc.at("account").at("email"), ana.email);
    EXPECT_EQ(doc.at("account").at("name"), "Ana");
    // The password member must be the boolean true, never the password text.
    EXPECT_EQ(doc.at("account").at("password"), true);
    // Sets come in creation order, and only the first, set, lists a folder.
    EXPECT_EQ(texts(doc.at("sets"), "_id"), (std::vector<std::string>{set, publicSet}));
    EXPECT_EQ(doc.at("sets")[0].at("folders"), Json::array({folder}));
    ASSERT_EQ(doc.at("folders").size(), 1u);
    EXPECT_EQ(doc.at("folders")[0].at("sets"), Json::array({set}));
    // A folder lists its sets by id only; no set_models member may appear.
    EXPECT_FALSE(doc.at("folders")[0].contains("set_models"));
    EXPECT_EQ(texts(doc.at("words"), "_id"), words);
    EXPECT_EQ(doc.at("words")[0].at("image"), "https://example.com/cat.png");
    // The last answer per word, and every answer in the order given.
    EXPECT_EQ(texts(doc.at("flashcards"), "word_id"), (std::vector<std::string>{words[0], words[1]}));
    EXPECT_EQ(texts(doc.at("answers"), "word_id"), (std::vector<std::string>{words[0], words[0], words[1]}));
    std::vector<bool> passed;
    for (const Json &a : doc.at("answers"))
        passed.push_back(a.at("passed").get<bool>());
    EXPECT_EQ(passed, (std::vector<bool>{true, false, true}));
    // Every answer time is in UTC, with the trailing Z of ISO 8601.
    EXPECT_EQ(doc.at("answers")[0].at("answered_at").get<std::string>().back(), 'Z');
    ASSERT_EQ(doc.at("exams").size(), 1u);
    EXPECT_EQ(doc.at("exams")[0].at("set_id"), set);
    EXPECT_EQ(doc.at("exams")[0].at("questions").size(), 4u);
    // The memory state of each answered word, as its last answer left it, and the settings.
    ASSERT_EQ(texts(doc.at("review_states"), "word_id"), (std::vector<std::string>{words[0], words[1]}));
    for (const Json &state : doc.at("review_states")) {
        // Each exported state must equal what the answer endpoint replied for that word's last
        // answer.
        const Json &replied = reviews.at(state.at("word_id").get<std::string>());
        EXPECT_EQ(state.at("set_id"), set);
        for (const char *member : {"stability", "difficulty", "reps", "lapses", "last_review", "due"})
            EXPECT_EQ(state.at(member), replied.at(member)) << member;
        EXPECT_EQ(state.at("first_review"), state.at("last_review")) << "every answer was given today";
    }
    EXPECT_EQ(doc.at("review_states")[1].at("stability"), 2.3065) << "one \"I know\": FSRS-6's first stability";
    // words[0] was answered twice, so its state counts 2 repetitions.
    EXPECT_EQ(doc.at("review_states")[0].at("reps"), 2);
    EXPECT_EQ(doc.at("review_settings"),
              (Json{{"time_zone", "Europe/Berlin"}, {"desired_retention", 0.85}, {"new_per_day", 5}}));
    EXPECT_EQ(doc.at("statistics").at("total_words"), 4);
    EXPECT_EQ(doc.at("statistics").at("total_folders"), 1);
    // The raw reply is searched, so bob's address and set must appear nowhere, whatever member
    // they might sit under.
    for (const std::string &bobs : {bob.email, bobSet})
        EXPECT_EQ(r.raw.find(bobs), std::string::npos) << bobs;
}

TEST_P(AccountDataTest, DeletingNeedsTheRightPasswordAndRemovesEverythingOfTheAccount)
{
    // Her device token is saved first, so deletion is checked on an account with a registered
    // device.
    ASSERT_EQ(api->post("update_user", ana.token, {{"email", ana.email}, {"notificationToken", "ana-phone"}}).status,
              200);
    // A second login gives her a second session, which brings the session count to 2 and must end
    // with the deletion too.
    std::string secondSession =
        api->post("login", server->clientToken(), {{"email", ana.email}, {"password", ana.password}})
            .data()
            .at("token");
    auto bobBefore = rowsOf(bob.id);
    auto anaBefore = rowsOf(ana.id);
    EXPECT_EQ(anaBefore["sessions"], 2);
    EXPECT_EQ(anaBefore["answers"], 3);
    // These counts follow from SetUp: two answered words, one row in answer_undo and one settings
    // save.
    const std::map<std::string, std::int64_t> reviewRows = {
        {"review_states", 2}, {"answer_undo", 1}, {"review_settings", 1}};
    for (const auto &[table, rows] : reviewRows)
        EXPECT_EQ(anaBefore[table], rows) << table;

    struct Refusal
    {
        Json body;
        int status;
        std::string message;
    };
    // A wrong or missing password gives 400 error.password.wrong, a missing address or a number as
    // password gives 400 error.validation, and another account's address with that account's own
    // password gives 403 error.forbidden.
    const std::vector<Refusal> refusals = {
        {{{"email", ana.email}, {"password", "not-her-password"}}, 400, "error.password.wrong"},
        {{{"email", ana.email}}, 400, "error.password.wrong"},
        {{{"password", ana.password}}, 400, "error.validation"},
        {{{"email", ana.email}, {"password", 12345678}}, 400, "error.validation"},
        {{{"email", bob.email}, {"password", bob.password}}, 403, "error.forbidden"},
    };
    for (const Refusal &refusal : refusals) {
        auto r = api->post("account/delete", ana.token, refusal.body);
        EXPECT_EQ(r.status, refusal.status) << refusal.body.dump() << ": " << r.raw;
        EXPECT_EQ(r.message(), refusal.message) << refusal.body.dump();
        EXPECT_FALSE(r.success());
    }
    // All refusals together are compared table by table with the counts taken before them.
    EXPECT_EQ(rowsOf(ana.id), anaBefore) << "a refusal removes nothing";

    auto done = remove(ana, ana.password);
    ASSERT_EQ(done.status, 200) << done.raw;
    EXPECT_EQ(done.message(), "account.deleted");
    // Every table the catalog lists, plus users and folder_sets, must hold no row of hers.
    for (const auto &[table, rows] : rowsOf(ana.id))
        EXPECT_EQ(rows, 0) << table;
    // Bob's counts in every table are exactly as before.
    EXPECT_EQ(rowsOf(bob.id), bobBefore);
    for (const std::string &token : {ana.token, secondSession})
        EXPECT_EQ(api->get("sets", token, {{"email", ana.email}}).status, 401);
    EXPECT_EQ(api->get("sets/" + publicSet, bob.token).status, 404) << "her public set went with her";
    EXPECT_EQ(api->post("login", server->clientToken(), {{"email", ana.email}, {"password", ana.password}}).message(),
              "error.login");
    // The address is free again.
    EXPECT_EQ(signUp(*server, *api, "Ana", ana.email).email, ana.email);
}

TEST_P(AccountDataTest, WrongPasswordsCountAsSignInGuesses)
{
    // Five wrong passwords are each refused with 400.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(remove(ana, "guess-" + std::to_string(i)).status, 400);
    // The sixth request is limited even with the right password, so failed deletions count toward
    // the same limit as failed logins.
    auto limited = remove(ana, ana.password);
    EXPECT_EQ(limited.status, 429) << limited.raw;
    EXPECT_EQ(limited.message(), "error.attempts");
    EXPECT_FALSE(limited.retryAfter.empty());
    // Login is limited as well, which shows the deletion guesses and logins share one count.
    EXPECT_EQ(api->post("login", server->clientToken(), {{"email", ana.email}, {"password", ana.password}}).status,
              429);
    // The account is still there; the limited request removed nothing.
    EXPECT_EQ(rowsOf(ana.id)["users"], 1);
}

// Instantiates this fixture's TEST_P cases.
VOCABY_BACKENDS(AccountDataTest);
