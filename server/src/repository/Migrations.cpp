#include "repository/Migrations.h"

#include "services/ReviewService.h"
#include "util/Clock.h"

#include <algorithm>
#include <set>

namespace vocaby {

const std::vector<Migrations::Step> &Migrations::steps()
{
    // The same SQL runs on SQLite and PostgreSQL: TEXT, BIGINT and INTEGER (0/1 for flags) only.
    // What only one of them has (full-text tables, extensions) goes in that backend's list.
    static const std::vector<Step> all = {
        {1,
         "accounts, sets, folders, words, flashcards and answers",
         {
             "CREATE TABLE users ("
             " id TEXT PRIMARY KEY,"
             " email TEXT NOT NULL UNIQUE,"
             " name TEXT NOT NULL,"
             " photo_url TEXT NOT NULL DEFAULT '',"
             " password_hash TEXT,"
             " active INTEGER NOT NULL DEFAULT 0,"
             " firebase_uid TEXT UNIQUE,"
             " language TEXT NOT NULL DEFAULT 'en',"
             " created_at BIGINT NOT NULL)",
             "CREATE TABLE sessions ("
             " token_hash TEXT PRIMARY KEY,"
             " user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
             " created_at BIGINT NOT NULL,"
             " last_used_at BIGINT NOT NULL,"
             " expires_at BIGINT NOT NULL)",
             "CREATE INDEX sessions_user ON sessions(user_id)",
             "CREATE TABLE account_tokens ("
             " token_hash TEXT PRIMARY KEY,"
             " user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
             " purpose TEXT NOT NULL,"
             " expires_at BIGINT NOT NULL,"
             " used INTEGER NOT NULL DEFAULT 0)",
             "CREATE INDEX account_tokens_user ON account_tokens(user_id, purpose)",
             "CREATE TABLE devices ("
             " token TEXT PRIMARY KEY,"
             " user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
             " device_type TEXT NOT NULL DEFAULT '',"
             " language TEXT NOT NULL DEFAULT '',"
             " updated_at BIGINT NOT NULL)",
             "CREATE INDEX devices_user ON devices(user_id)",
             "CREATE TABLE word_sets ("
             " id TEXT PRIMARY KEY,"
             " user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
             " title TEXT NOT NULL,"
             " description TEXT NOT NULL DEFAULT '',"
             " from_lang TEXT NOT NULL,"
             " to_lang TEXT NOT NULL,"
             " is_public INTEGER NOT NULL DEFAULT 0,"
             " created_at BIGINT NOT NULL)",
             "CREATE INDEX word_sets_user ON word_sets(user_id, id)",
             "CREATE INDEX word_sets_public ON word_sets(is_public, id)",
             "CREATE TABLE folders ("
             " id TEXT PRIMARY KEY,"
             " user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
             " title TEXT NOT NULL,"
             " description TEXT NOT NULL DEFAULT '',"
             " image TEXT NOT NULL DEFAULT '',"
             " created_at BIGINT NOT NULL)",
             "CREATE INDEX folders_user ON folders(user_id, id)",
             "CREATE TABLE folder_sets ("
             " folder_id TEXT NOT NULL REFERENCES folders(id) ON DELETE CASCADE,"
             " set_id TEXT NOT NULL REFERENCES word_sets(id) ON DELETE CASCADE,"
             " added_at BIGINT NOT NULL,"
             " PRIMARY KEY (folder_id, set_id))",
             "CREATE INDEX folder_sets_set ON folder_sets(set_id)",
             "CREATE TABLE words ("
             " id TEXT PRIMARY KEY,"
             " set_id TEXT NOT NULL REFERENCES word_sets(id) ON DELETE CASCADE,"
             " user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
             " word TEXT NOT NULL,"
             " meaning TEXT NOT NULL,"
             " word_fold TEXT NOT NULL,"
             " meaning_fold TEXT NOT NULL,"
             " from_lang TEXT NOT NULL,"
             " to_lang TEXT NOT NULL,"
             " image TEXT NOT NULL DEFAULT '',"
             " created_at BIGINT NOT NULL)",
             "CREATE INDEX words_set ON words(set_id, id)",
             "CREATE INDEX words_user ON words(user_id, id)",
             "CREATE TABLE flashcards ("
             " id TEXT PRIMARY KEY,"
             " user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
             " set_id TEXT NOT NULL REFERENCES word_sets(id) ON DELETE CASCADE,"
             " word_id TEXT NOT NULL UNIQUE REFERENCES words(id) ON DELETE CASCADE,"
             " passed INTEGER NOT NULL,"
             " updated_at BIGINT NOT NULL)",
             "CREATE INDEX flashcards_set ON flashcards(set_id, passed)",
             "CREATE INDEX flashcards_user ON flashcards(user_id)",
             "CREATE TABLE answers ("
             " id TEXT PRIMARY KEY,"
             " user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
             " set_id TEXT NOT NULL REFERENCES word_sets(id) ON DELETE CASCADE,"
             " word_id TEXT NOT NULL REFERENCES words(id) ON DELETE CASCADE,"
             " passed INTEGER NOT NULL,"
             " answered_at BIGINT NOT NULL,"
             " day TEXT NOT NULL)",
             "CREATE INDEX answers_user_day ON answers(user_id, day)",
             "CREATE INDEX answers_word ON answers(word_id)",
             "CREATE INDEX answers_set ON answers(set_id)",
         }},
        {2,
         "word search reads a covering index",
         {
             "CREATE INDEX words_search ON words(user_id, id, word_fold, meaning_fold)",
             "DROP INDEX words_user",
         }},
        {3,
         "exams written from a set's words",
         {
             "CREATE TABLE exams ("
             " id TEXT PRIMARY KEY,"
             " user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
             " email TEXT NOT NULL,"
             " set_id TEXT NOT NULL REFERENCES word_sets(id) ON DELETE CASCADE,"
             " type TEXT NOT NULL,"
             " language TEXT NOT NULL,"
             " questions TEXT NOT NULL,"
             " created_at BIGINT NOT NULL)",
             "CREATE INDEX exams_set ON exams(set_id)",
             "CREATE INDEX exams_user ON exams(user_id)",
         }},
        {4,
         "push messages waiting for a device",
         {
             "CREATE TABLE push_messages ("
             " id TEXT PRIMARY KEY,"
             " user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
             " device_token TEXT NOT NULL,"
             " payload TEXT NOT NULL,"
             " created_at BIGINT NOT NULL)",
             "CREATE INDEX push_messages_device ON push_messages(device_token, id)",
             "CREATE INDEX push_messages_created ON push_messages(created_at)",
         }},
        {5,
         "the assistant looks words of public sets up by their folded form",
         {
             "CREATE INDEX words_word_fold ON words(word_fold, from_lang, to_lang)",
             "CREATE INDEX words_meaning_fold ON words(meaning_fold, from_lang, to_lang)",
         }},
        {6,
         "attempts at signing in, asking for mails and trying links, for their limits",
         {
             "CREATE TABLE attempts (key TEXT NOT NULL, at BIGINT NOT NULL)",
             "CREATE INDEX attempts_key ON attempts(key, at)",
         }},
        {7,
         "word search reads a trigram index of the folded word and meaning",
         {},
         {
             // An FTS5 index over the words table itself (external content, keyed by its rowid):
             // the folded texts are stored once. Trigrams of the texts as they are (case_sensitive 1):
             // they are folded already, and a match is then exactly a substring of three or more
             // characters. The triggers keep it in step with every insert, edit and delete,
             // including the deletes cascaded from a set or an account.
             "CREATE VIRTUAL TABLE words_text USING fts5(word_fold, meaning_fold, content='words',"
             " content_rowid='rowid', tokenize='trigram case_sensitive 1')",
             "CREATE TRIGGER words_text_insert AFTER INSERT ON words BEGIN"
             " INSERT INTO words_text(rowid, word_fold, meaning_fold)"
             " VALUES (new.rowid, new.word_fold, new.meaning_fold); END",
             "CREATE TRIGGER words_text_delete AFTER DELETE ON words BEGIN"
             " INSERT INTO words_text(words_text, rowid, word_fold, meaning_fold)"
             " VALUES ('delete', old.rowid, old.word_fold, old.meaning_fold); END",
             "CREATE TRIGGER words_text_update AFTER UPDATE OF word_fold, meaning_fold ON words"
             " WHEN old.word_fold IS NOT new.word_fold OR old.meaning_fold IS NOT new.meaning_fold BEGIN"
             " INSERT INTO words_text(words_text, rowid, word_fold, meaning_fold)"
             " VALUES ('delete', old.rowid, old.word_fold, old.meaning_fold);"
             " INSERT INTO words_text(rowid, word_fold, meaning_fold)"
             " VALUES (new.rowid, new.word_fold, new.meaning_fold); END",
             "INSERT INTO words_text(words_text) VALUES ('rebuild')",
         },
         {
             // pg_trgm ships with the server (contrib) and is a trusted extension: a database
             // owner may create it. GIN trigram indexes serve LIKE '%needle%'.
             "CREATE EXTENSION IF NOT EXISTS pg_trgm",
             "CREATE INDEX words_word_fold_trgm ON words USING gin (word_fold gin_trgm_ops)",
             "CREATE INDEX words_meaning_fold_trgm ON words USING gin (meaning_fold gin_trgm_ops)",
         }},
        {8,
         "spaced review: each answered word's memory state, settings per learner, the last answer to take back",
         {
             // Stability and difficulty are the shortest decimal texts of their doubles, so they
             // read back exactly; days count from 1970-01-01 in the learner's study calendar.
             "CREATE TABLE review_states ("
             " word_id TEXT PRIMARY KEY REFERENCES words(id) ON DELETE CASCADE,"
             " user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
             " set_id TEXT NOT NULL REFERENCES word_sets(id) ON DELETE CASCADE,"
             " stability TEXT NOT NULL,"
             " difficulty TEXT NOT NULL,"
             " first_day BIGINT NOT NULL,"
             " last_day BIGINT NOT NULL,"
             " due_day BIGINT NOT NULL,"
             " reps INTEGER NOT NULL,"
             " lapses INTEGER NOT NULL)",
             "CREATE INDEX review_states_user_due ON review_states(user_id, due_day, word_id)",
             "CREATE INDEX review_states_set_due ON review_states(set_id, due_day, word_id)",
             "CREATE INDEX review_states_user_first ON review_states(user_id, first_day)",
             "CREATE TABLE review_settings ("
             " user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,"
             " time_zone TEXT NOT NULL,"
             " desired_retention TEXT NOT NULL,"
             " new_per_day INTEGER NOT NULL)",
             "CREATE TABLE answer_undo ("
             " user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,"
             " answer_id TEXT NOT NULL REFERENCES answers(id) ON DELETE CASCADE,"
             " word_id TEXT NOT NULL,"
             " set_id TEXT NOT NULL,"
             " passed INTEGER NOT NULL,"
             " result_id TEXT,"
             " result_set_id TEXT,"
             " result_passed INTEGER,"
             " result_updated_at BIGINT,"
             " stability TEXT,"
             " difficulty TEXT,"
             " first_day BIGINT,"
             " last_day BIGINT,"
             " due_day BIGINT,"
             " reps INTEGER,"
             " lapses INTEGER)",
             "CREATE INDEX answer_undo_answer ON answer_undo(answer_id)",
         },
         {},
         {},
         ReviewService::seedFromHistory},
        {9,
         "pictures learners uploaded for their words",
         {
             // The bytes in standard Base64: both backends keep them as text.
             "CREATE TABLE pictures ("
             " id TEXT PRIMARY KEY,"
             " user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
             " content_type TEXT NOT NULL,"
             " data TEXT NOT NULL,"
             " created_at BIGINT NOT NULL)",
             "CREATE INDEX pictures_user ON pictures(user_id)",
         }},
    };
    return all;
}

int Migrations::apply(Database &db)
{
    auto tx = db.begin(true);
    if (db.kind() == Database::Kind::Postgres) {
        // Several server instances may start together against one database.
        tx->query("SELECT pg_advisory_xact_lock(832101)");
    }
    tx->execute("CREATE TABLE IF NOT EXISTS schema_migrations ("
                " version INTEGER PRIMARY KEY, name TEXT NOT NULL, applied_at BIGINT NOT NULL)");
    std::set<std::int64_t> applied;
    for (const Row &row : tx->query("SELECT version FROM schema_migrations"))
        applied.insert(row.integer(0));
    int current = applied.empty() ? 0 : static_cast<int>(*applied.rbegin());
    for (const Step &step : steps()) {
        if (applied.count(step.version))
            continue;
        for (const std::string &sql : step.statements)
            tx->execute(sql);
        for (const std::string &sql : db.kind() == Database::Kind::Sqlite ? step.sqlite : step.postgres)
            tx->execute(sql);
        if (step.fill)
            step.fill(*tx);
        tx->execute("INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)",
                    {step.version, step.name, Clock::nowSeconds()});
        current = std::max(current, step.version);
    }
    tx->commit();
    return current;
}

} // namespace vocaby
