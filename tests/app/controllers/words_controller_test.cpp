/*
 * Exercises the words screen against a running server session: the controller's sorting, loading,
 * progress, word and set deletion, export and exam checks, the Words endpoints' rules on add and
 * edit, the bulk editor's save order and failure handling, and the AI translate helper. Each
 * helper makes an asynchronous call whose callback fills a local optional, then spins the event
 * loop with QTest::qWaitFor until it is set or times out. Controllers are tied to a route record
 * pushed on the shared Navigator before they load anything. Two tests point the server base URL at
 * a canned responder and set it back to the session's server afterwards. Sort choices persist in
 * the session's preferences, so a test can start from the sort that an earlier slot left behind.
 */
#include "api/flashcards.h"
#include "api/sets.h"
#include "api/words.h"
#include "config/app_config.h"
#include "controllers/edit_words_controller.h"
#include "controllers/words_controller.h"
#include "features/ai_translate_helper.h"
#include "helpers/app_translations.h"
#include "helpers/snackbar_helper.h"
#include "navigation/navigator.h"
#include "support/canned_http_responder.h"
#include "support/learner_session.h"
#include "support/test_accounts.h"
#include "support/test_sets.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

#include <optional>

using Json = nlohmann::ordered_json;

// The words of a set: the list logic of the words screen, the Words
// endpoints and the bulk editor's save, against a real server.
class WordsControllerTest : public QObject
{
    Q_OBJECT
private slots:
    // Must run before every other slot: it fills m_session and m_account, which all the
    // server-backed tests use.
    void initTestCase();
    void cleanupTestCase() { m_session.stop(); }

    // Rows for the pure static sort; no server or controller is involved.
    void sortOrders_data();
    void sortOrders();
    void sortChoiceIsStoredAndToggled();
    void addWordStoresLowerCaseAndKnownLanguages_data();
    void addWordStoresLowerCaseAndKnownLanguages();
    void addWordSendsImageOnlyWhenGiven();
    void emptyWordOrMeaningSendsNothing();
    void loadSortsNewestFirstAndComputesProgress();
    void deleteWordAsksThenDeletes();
    void examNeedsFourWords();
    void bulkSaveUpdatesAndAddsInRowOrderThenDeletes();
    void bulkSaveStopsAtTheFirstFailure();
    void aiTranslatorFillsTheOtherSide();
    void deleteSetAsksDeletesAndLeaves();

private:
    // Returns the id of a new set owned by m_account.
    QString makeSet(const QString &title);
    // True only when a reply arrives within ten seconds, parses, and reports success; no image is
    // ever sent.
    bool add(const QString &setId, const QString &word, const QString &meaning, const QString &from = "en",
             const QString &to = "fa");
    // An empty list on timeout or parse failure, so the size checks that follow fail instead of
    // hanging.
    QList<WordModel> stored(const QString &setId);
    // Opens the words route of a set (no window: only the route record) and
    // ties the controller to it.
    void attach(Controller &controller, const QString &route, const QString &setId);
    // The bulk editor of a set with its rows loaded.
    void openEditor(EditWordsController &editor, const QString &setId);

    // Holds the server, the logged-in account and the stored preferences that tests read back.
    LearnerSession m_session;
    TestAccount m_account;
};

void WordsControllerTest::initTestCase()
{
    // An empty string means the session started; any other text is the failure reason shown by
    // QVERIFY2.
    const QString failed = m_session.start("Lea", "lea@example.org");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    m_account = m_session.account();
    // English is selected so that snackbar titles, messages and buttons compare against literal
    // English text.
    AppTranslations::instance().init(QStringList{"en_US"});
    AppTranslations::instance().setLanguage("en");
}

QString WordsControllerTest::makeSet(const QString &title)
{
    return addTestSet(m_account, title);
}

bool WordsControllerTest::add(const QString &setId, const QString &word, const QString &meaning, const QString &from,
                              const QString &to)
{
    std::optional<ParseResult<bool>> result;
    // The arguments come in the order from, meaning, setId, to, word, image. The && chain
    // dereferences result only after qWaitFor has seen it set.
    Words::addWord(from, meaning, setId, to, word, std::nullopt, this, [&](const auto &r) { result = r; });
    return QTest::qWaitFor([&] { return result.has_value(); }, 10000) && result->ok() && result->value();
}

QList<WordModel> WordsControllerTest::stored(const QString &setId)
{
    std::optional<ParseResult<QList<WordModel>>> result;
    // Filters the listing by set, so words from other tests' sets are not included.
    Words::getAllWords({{"set_id", setId}}, this, [&](const auto &r) { result = r; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000) || !result->ok())
        return {};
    return result->value();
}

void WordsControllerTest::attach(Controller &controller, const QString &route, const QString &setId)
{
    // For example "/words?setId=<id>&from=en&to=fa". Every test uses the fixed en to fa pair,
    // which the exam address later repeats.
    Navigator::instance()->push(QStringLiteral("/%1?setId=%2&from=en&to=fa").arg(route, setId));
    // The push is not waited on, so the test polls until the current address shows this set before
    // reading top().
    QVERIFY(QTest::qWaitFor([&] { return Navigator::instance()->currentAddress().contains(setId); }, 5000));
    // Binds the controller to the record just pushed, which carries the set id and the language
    // pair.
    controller.attach(Navigator::instance()->top()->id);
}

void WordsControllerTest::openEditor(EditWordsController &editor, const QString &setId)
{
    attach(editor, "edit_words", setId);
    bool loaded = false;
    // The callback is the only sign that the rows are loaded; the wait below depends on it.
    editor.fetchAllWords([&] { loaded = true; });
    QVERIFY(QTest::qWaitFor([&] { return loaded; }, 10000));
}

// Builds a model with only these four fields set, which is all that sortWords and the comparisons
// read.
static WordModel word(const QString &id, const QString &text, const QString &meaning = {}, const QString &image = {})
{
    WordModel model;
    model.id = id;
    model.word = text;
    model.meaning = meaning;
    model.image = image;
    return model;
}

// Reduces a list to its word texts in order, so order checks become one QStringList compare.
static QStringList texts(const QList<WordModel> &words)
{
    QStringList out;
    for (const WordModel &w : words)
        out.append(w.word);
    return out;
}

void WordsControllerTest::sortOrders_data()
{
    QTest::addColumn<QList<WordModel>>("words");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<QStringList>("expected");

    // The expected orders show a case-sensitive compare: "Zebra" precedes "apple" because an
    // upper-case letter sorts before any lower-case one.
    const QList<WordModel> abc = {word("", "apple", "sib"), word("", "Zebra", "gurekhar"), word("", "banana", "moz")};
    QTest::newRow("word, code units") << abc << "word" << false << QStringList{"Zebra", "apple", "banana"};
    QTest::newRow("word, descending") << abc << "word" << true << QStringList{"banana", "apple", "Zebra"};
    // Meanings gurekhar, moz, sib give Zebra, banana, apple.
    QTest::newRow("meaning") << abc << "meaning" << false << QStringList{"Zebra", "banana", "apple"};
    // A word that is a prefix of another sorts before it.
    QTest::newRow("prefix first") << QList<WordModel>{word("", "apples"), word("", "app"), word("", "apple")} << "word"
                                  << false << QStringList{"app", "apple", "apples"};
    const QList<WordModel> pictures = {word("", "b", "", "http://x/b.png"), word("", "none"),
                                       word("", "a", "", "http://x/a.png")};
    // Ascending puts the empty image first. Descending reverses the whole order, so the word
    // without an image ends up last.
    QTest::newRow("image, empty first") << pictures << "image" << false << QStringList{"none", "a", "b"};
    QTest::newRow("image, descending") << pictures << "image" << true << QStringList{"b", "a", "none"};
    // 0x65.. is 2023, 0x75.. is 2032; the other two ids give no time.
    const QList<WordModel> dated = {word("65a1b2c3d4e5f60718293a4", "short"), word("75a1b2c3d4e5f60718293a4b", "new"),
                                    word("", "unsaved"), word(" 65A1B2C3D4E5F60718293A4B ", "old")};
    QTest::newRow("date ascending") << dated << "date" << false << QStringList{"old", "new", "short", "unsaved"};
    QTest::newRow("date descending") << dated << "date" << true << QStringList{"new", "old", "short", "unsaved"};
    // The key match is case-sensitive: "Word" is not a known key and leaves the input order
    // untouched.
    QTest::newRow("unknown key") << abc << "Word" << false << QStringList{"apple", "Zebra", "banana"};
}

void WordsControllerTest::sortOrders()
{
    QFETCH(QList<WordModel>, words);
    QFETCH(QString, key);
    QFETCH(bool, reverse);
    QFETCH(QStringList, expected);
    // Sorts the fetched list in place.
    WordsController::sortWords(words, key, reverse);
    QCOMPARE(texts(words), expected);
}

void WordsControllerTest::sortChoiceIsStoredAndToggled()
{
    const QString setId = makeSet("Sorting");
    // Word order, meaning order and creation order all differ for these three, so each key gives a
    // distinct result.
    for (auto [w, m] : {std::pair{"b", "2"}, {"a", "3"}, {"c", "1"}}) {
        QVERIFY(add(setId, w, m));
        QTest::qWait(1001); // one creation second each
    }
    WordsController controller;
    attach(controller, "words", setId);
    // Nothing stored yet: date, newest first.
    QCOMPARE(controller.sortBy(), QStringLiteral("date"));
    QVERIFY(controller.sortReverse());
    // onInit starts the load; the wait below ends when the load has finished and all three words
    // are present.
    controller.onInit();
    QTRY_VERIFY_WITH_TIMEOUT(!controller.isLoading() && controller.words().size() == 3, 10000);

    struct Step
    {
        const char *key;
        const char *sortBy;
        bool reverse;
        QStringList order;
    };
    // Trace: the start is date, descending. "word" keeps descending (c, b, a); "word" again flips
    // to a, b, c; "meaning" keeps ascending, giving meanings 1, 2, 3 as c, b, a; "date" keeps
    // ascending (b, a, c); "date" again flips.
    const Step steps[] = {
        {"word", "word", true, {"c", "b", "a"}},  // another key keeps the direction
        {"word", "word", false, {"a", "b", "c"}}, // the same key flips it
        {"meaning", "meaning", false, {"c", "b", "a"}}, {"date", "date", false, {"b", "a", "c"}}, // oldest first
        {"date", "date", true, {"c", "a", "b"}},
    };
    for (const Step &step : steps) {
        controller.sortTo(step.key);
        QCOMPARE(controller.sortBy(), QString::fromLatin1(step.sortBy));
        QCOMPARE(controller.sortReverse(), step.reverse);
        QCOMPARE(texts(controller.words()), step.order);
        // The list model exposed to the view must be reordered too, not only words().
        QCOMPARE(controller.wordList()->get(0).word, step.order.first());
    }
    // The loop ends on date, descending. This call switches to meaning and keeps descending; the
    // next one flips the direction.
    controller.sortTo("meaning");
    controller.sortTo("meaning"); // meaning, ascending
    // The preference keys are checked as the code spells them. Saving is asynchronous, hence the
    // QTRY.
    QTRY_COMPARE(m_session.preferences().values().value("sort_by_words"), QVariant("meaning"));
    QTRY_COMPARE(m_session.preferences().values().value("sort_by_revers_words"), QVariant(false));
    // A later screen (of any set) starts with the stored choice.
    WordsController later;
    QCOMPARE(later.sortBy(), QStringLiteral("meaning"));
    QVERIFY(!later.sortReverse());
    // These two calls put the stored sort back on date, which later tests such as the progress
    // test start from.
    controller.sortTo("date", false);
    controller.sortTo("date");
}

void WordsControllerTest::addWordStoresLowerCaseAndKnownLanguages_data()
{
    // Unknown codes fall back per side: a source to "en" and a target to "fa", as the rows below
    // expect.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("storedFrom");
    QTest::addColumn<QString>("storedTo");
    QTest::newRow("known") << "de"
                           << "ar"
                           << "de"
                           << "ar";
    QTest::newRow("unknown source") << "xx"
                                    << "ar"
                                    << "en"
                                    << "ar";
    QTest::newRow("unknown target") << "de"
                                    << "xx"
                                    << "de"
                                    << "fa";
}

void WordsControllerTest::addWordStoresLowerCaseAndKnownLanguages()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, storedFrom);
    QFETCH(QString, storedTo);
    // The data tag in the title gives each row its own set, so stored() returns exactly one word.
    const QString setId = makeSet(QStringLiteral("Languages ") + QTest::currentDataTag());
    QVERIFY(add(setId, "Hello", "Salam", from, to));
    const QList<WordModel> words = stored(setId);
    QCOMPARE(words.size(), 1);
    // addWord stores the word and the meaning in lower case.
    QCOMPARE(words.first().word, QStringLiteral("hello"));
    QCOMPARE(words.first().meaning, QStringLiteral("salam"));
    QCOMPARE(words.first().from, storedFrom);
    QCOMPARE(words.first().to, storedTo);

    // An edit keeps the case as typed.
    std::optional<ParseResult<bool>> edited;
    // The argument order is from, id, image, meaning, setId, to, word. Only the word's case is
    // checked afterwards.
    Words::editWord("xx", words.first().id, "", "Salam", setId, "xx", "Hello", this,
                    [&](const auto &r) { edited = r; });
    QTRY_VERIFY_WITH_TIMEOUT(edited.has_value(), 10000);
    QVERIFY(edited->ok() && edited->value());
    QCOMPARE(stored(setId).first().word, QStringLiteral("Hello"));
}

void WordsControllerTest::addWordSendsImageOnlyWhenGiven()
{
    // The request's shape and a reply without "success", which the real
    // server never sends.
    CannedHttpResponder http;
    // The body has no "success" field, so each result is expected to parse (ok) while carrying
    // false.
    http.reply(200, "application/json; charset=utf-8", R"({"message":"ok"})");
    // The base URL is set back right after the replies arrive, so the tests that follow reach the
    // real server again.
    AppConfig::instance().override("server/base_url", http.baseUrl());
    // Three cases: no image at all, an empty image and a real URL.
    const std::optional<QString> images[] = {std::nullopt, QString(""), QString("http://x/cat.png")};
    QList<ParseResult<bool>> results;
    for (const auto &image : images)
        Words::addWord("en", "m", "s", "fa", "w", image, this, [&](const auto &r) { results.append(r); });
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 3, 10000);
    AppConfig::instance().override("server/base_url", m_session.server().baseUrl());
    QCOMPARE(http.requests().size(), 3);
    QList<Json> bodies;
    for (const auto &request : http.requests())
        bodies.append(Json::parse(request.body.toStdString()));
    // Replies may come back in any order. Sorting the bodies by key count puts the one without
    // "image" first.
    std::sort(bodies.begin(), bodies.end(), [](const Json &a, const Json &b) { return a.size() < b.size(); });
    QVERIFY(!bodies[0].contains("image"));
    QCOMPARE(bodies[1]["image"], Json(""));
    QCOMPARE(bodies[2]["image"], Json("http://x/cat.png"));
    for (const auto &result : results)
        QVERIFY(result.ok() && !result.value());
}

void WordsControllerTest::emptyWordOrMeaningSendsNothing()
{
    CannedHttpResponder http;
    http.reply(200, "application/json; charset=utf-8", R"({"success":true})");
    AppConfig::instance().override("server/base_url", http.baseUrl());
    QList<ParseResult<bool>> results;
    // Every call still invokes its callback, even one that sends nothing, so four results are
    // awaited.
    auto keep = [&](const auto &r) { results.append(r); };
    // Empty meaning on add; the next line has an empty word. The two editWord calls repeat both
    // cases for an edit.
    Words::addWord("en", "", "s", "fa", "w", QString(), this, keep);
    Words::addWord("en", "m", "s", "fa", "", QString(), this, keep);
    Words::editWord("en", "id", "", "", "s", "fa", "w", this, keep);
    Words::editWord("en", "id", "", "m", "s", "fa", "", this, keep);
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 4, 10000);
    AppConfig::instance().override("server/base_url", m_session.server().baseUrl());
    for (const auto &result : results)
        QVERIFY(result.ok() && !result.value());
    // The empty fields are caught before any request is made: the responder saw none.
    QCOMPARE(http.requests().size(), 0);
}

void WordsControllerTest::loadSortsNewestFirstAndComputesProgress()
{
    const QString setId = makeSet("Progress");
    WordsController controller;
    attach(controller, "words", setId);
    controller.sortTo("date", false);
    // Counts isLoadingChanged: each load that starts from an empty list turns the state on and
    // then off again.
    QSignalSpy loading(&controller, &WordsController::isLoadingChanged);
    controller.onInit();
    QVERIFY(controller.isLoading()); // an empty list loads with the loading state
    QTRY_VERIFY_WITH_TIMEOUT(!controller.isLoading(), 10000);
    // One load from empty gives exactly two changes.
    QCOMPARE(loading.size(), 2);
    QVERIFY(controller.words().isEmpty());
    QCOMPARE(controller.progress(), 0.0);

    for (const char *w : {"one", "two", "three", "four"}) {
        QVERIFY(add(setId, w, "x"));
        QTest::qWait(1001); // one creation second each
    }
    bool fetched = false;
    controller.fetchAllWords([&] { fetched = true; });
    QTRY_VERIFY_WITH_TIMEOUT(fetched, 10000);
    // Date descending with one-second gaps gives reverse creation order.
    QCOMPARE(texts(controller.words()), (QStringList{"four", "three", "two", "one"}));
    fetched = false;
    controller.fetchAllWords([&] { fetched = true; });
    QVERIFY(!controller.isLoading()); // a list with words reloads without the loading state
    QTRY_VERIFY_WITH_TIMEOUT(fetched, 10000);
    // The reload started from an empty list added two changes; the reload of a non-empty list
    // added none.
    QCOMPARE(loading.size(), 4);
    QCOMPARE(controller.progress(), 0.0); // no passed flashcard yet

    const QList<WordModel> words = controller.words();
    for (int i = 0; i < 4; ++i) {
        std::optional<ApiResult> result;
        // Marks the first three words passed and the last one not, so three of four count toward
        // progress.
        Flashcards::setPassed(setId, words[i].id, i < 3, this, [&](const ApiResult &r) { result = r; });
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value() && result->ok(), 10000);
    }
    // updateProgress recomputes the value from the flashcard state: 3 passed of 4 words gives
    // 0.75.
    controller.updateProgress();
    QTRY_COMPARE_WITH_TIMEOUT(controller.progress(), 0.75, 10000);
}

void WordsControllerTest::deleteWordAsksThenDeletes()
{
    const QString setId = makeSet("Deleting");
    QVERIFY(add(setId, "keep", "k"));
    QVERIFY(add(setId, "drop", "d"));
    WordsController controller;
    attach(controller, "words", setId);
    controller.onInit();
    QTRY_COMPARE_WITH_TIMEOUT(controller.words().size(), 2, 10000);
    QString dropId;
    for (const WordModel &w : controller.words())
        if (w.word == "drop")
            dropId = w.id;

    // deleteWord only raises a confirmation snackbar; the request waits for its button.
    controller.deleteWord(dropId);
    SnackController *question = SnackbarHelper::instance()->current();
    QVERIFY(question);
    QCOMPARE(question->title, QStringLiteral("Delete"));
    QCOMPARE(question->message, QStringLiteral("Are you sure?"));
    QCOMPARE(question->buttonText, QStringLiteral("Delete"));
    QCOMPARE(stored(setId).size(), 2); // nothing before the button
    // Pressing the button sends the deletion and refreshes the list.
    SnackbarHelper::instance()->press(question);
    QTRY_COMPARE_WITH_TIMEOUT(texts(controller.words()), QStringList{"keep"}, 10000);
    QCOMPARE(texts(stored(setId)), QStringList{"keep"});

    // The menu's export copies what the list now holds.
    controller.exportWords();
    // Export writes one "word=meaning" line per word, each ending in a newline.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("keep=k\n"));
}

void WordsControllerTest::examNeedsFourWords()
{
    const QString setId = makeSet("Exam");
    WordsController controller;
    attach(controller, "words", setId);
    QSignalSpy dialog(&controller, &WordsController::examDialogRequested);
    // Grows the list to three words, checks the refusal, then grows it to four and checks that the
    // dialog opens. Each new name comes from the current size (w0 to w3).
    for (int count = 3; count <= 4; ++count) {
        while (controller.words().size() < count) {
            QVERIFY(add(setId, QStringLiteral("w%1").arg(controller.words().size()), "m"));
            bool fetched = false;
            controller.fetchAllWords([&] { fetched = true; });
            QTRY_VERIFY_WITH_TIMEOUT(fetched, 10000);
        }
        // Clears earlier snackbars so that current() below is the one exam() raised.
        SnackbarHelper::closeAll();
        controller.exam();
        if (count == 3) {
            QVERIFY(SnackbarHelper::instance()->current());
            QCOMPARE(SnackbarHelper::instance()->current()->message,
                     QStringLiteral("You need at least 4 words to create an exam"));
            QCOMPARE(SnackbarHelper::instance()->current()->title, QStringLiteral("Error"));
            QCOMPARE(dialog.size(), 0);
        } else {
            QCOMPARE(dialog.size(), 1);
        }
    }
    // The address carries the requested lang and type, while the route arguments carry type "mix"
    // and the controller's own word list object.
    controller.startExam("word", "true_false");
    QTRY_COMPARE(Navigator::instance()->currentAddress(),
                 QStringLiteral("/exam/?setId=%1&from=en&to=fa&lang=word&type=true_false").arg(setId));
    const QVariantMap arguments = Navigator::instance()->top()->arguments.toMap();
    QCOMPARE(arguments.value("type"), QVariant("mix"));
    QCOMPARE(arguments.value("words").value<QObject *>(), controller.wordList());
}

void WordsControllerTest::bulkSaveUpdatesAndAddsInRowOrderThenDeletes()
{
    const QString setId = makeSet("Bulk");
    QVERIFY(add(setId, "one", "1"));
    QVERIFY(add(setId, "two", "2"));
    QVERIFY(add(setId, "three", "3"));
    EditWordsController editor;
    openEditor(editor, setId);
    // The blank row at the end counts as a row until it is filled.
    QCOMPARE(texts(editor.rows()), (QStringList{"one", "two", "three", ""})); // server order, blank row
    // Kept so the test can prove afterwards that this stored word was deleted.
    const QString twoId = editor.rows()[1].id;

    WordModel one = editor.rows()[0];
    one.word = "One";
    editor.setRow(0, one);
    WordModel blank = editor.rows()[3];
    blank.word = "Apple";
    blank.meaning = "Sib";
    editor.setRow(3, blank);
    // Appends a new blank row at index 4, after the blank row that was just filled.
    editor.addWord();
    WordModel cat = editor.rows()[4];
    cat.word = "cat";
    cat.meaning = "gorbeh";
    editor.setRow(4, cat);
    editor.deleteWord(1); // stored: deleted on save
    editor.addWord();
    editor.deleteWord(4); // never stored: nothing to send
    QCOMPARE(texts(editor.rows()), (QStringList{"One", "three", "Apple", "cat"}));
    // Both deleted rows are tracked, the unsaved one included, even though only the stored one
    // leads to a request.
    QCOMPARE(editor.removedRows().size(), 2);

    std::optional<bool> ok;
    editor.submitWords([&](bool value) { ok = value; });
    // Saving is true right after submit, because the requests are still in flight.
    QVERIFY(editor.saving());
    QTRY_VERIFY_WITH_TIMEOUT(ok.has_value(), 10000);
    QVERIFY(*ok);
    QVERIFY(!editor.saving());
    // Ids grow with every word the server makes: apple was added before cat.
    const QList<WordModel> words = stored(setId);
    // New words go through add and come back in lower case, while the edited "One" keeps the case
    // it was typed in.
    QCOMPARE(texts(words), (QStringList{"One", "three", "apple", "cat"}));
    QVERIFY(words[2].id < words[3].id);
    QCOMPARE(words[2].meaning, QStringLiteral("sib"));
    for (const WordModel &w : words)
        QVERIFY(w.id != twoId);
    // The editor shows the reloaded list with a fresh blank row.
    QCOMPARE(texts(editor.rows()), (QStringList{"One", "three", "apple", "cat", ""}));
    QVERIFY(editor.removedRows().isEmpty());
}

void WordsControllerTest::bulkSaveStopsAtTheFirstFailure()
{
    const QString setId = makeSet("Bulk failure");
    QVERIFY(add(setId, "first", "1"));
    QVERIFY(add(setId, "gone", "2"));
    QVERIFY(add(setId, "kept", "3"));
    EditWordsController editor;
    openEditor(editor, setId);

    // Rows: first (changed), gone's row turned into a word the server does
    // not have, kept, then a new word. Removed: kept.
    WordModel first = editor.rows()[0];
    first.meaning = "changed";
    editor.setRow(0, first);
    WordModel unknown = editor.rows()[1];
    // Gives this row an id the server does not know, so its update is the failure that ends the
    // save.
    unknown.id = QStringLiteral("0123456789abcdef01234567");
    editor.setRow(1, unknown);
    WordModel late = editor.rows()[3];
    late.word = "late";
    late.meaning = "dir";
    editor.setRow(3, late);
    // Removes the "kept" row. The rows become first, the changed "gone" row, and late.
    editor.deleteWord(2);

    std::optional<bool> ok;
    editor.submitWords([&](bool value) { ok = value; });
    QTRY_VERIFY_WITH_TIMEOUT(ok.has_value(), 10000);
    // The callback gets false when any step fails, and saving is cleared afterwards.
    QVERIFY(!*ok);
    QVERIFY(!editor.saving());
    // The change before the failure is stored; the new word after it is not
    // sent, nor is the deletion that comes after every update.
    const QList<WordModel> words = stored(setId);
    QCOMPARE(texts(words), (QStringList{"first", "gone", "kept"}));
    QCOMPARE(words[0].meaning, QStringLiteral("changed"));
    // The rows keep what was typed.
    QCOMPARE(texts(editor.rows()), (QStringList{"first", "gone", "late"}));
}

void WordsControllerTest::aiTranslatorFillsTheOtherSide()
{
    QStringList got;
    auto keep = [&](const QString &text) { got.append(text); };
    // English to German: the meaning of a word, and back.
    AiTranslateHelper::meaningOf("water", "en", "de", this, keep);
    // kAssistantReplyMs bounds the wait for the live assistant's reply.
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), 1, kAssistantReplyMs);
    // Only the start is checked, because the reply may carry more text after the translation.
    QVERIFY2(got.first().startsWith("Wasser"), qPrintable(got.first()));
    // The reverse lookup uses the same en and de pair: from a meaning back to the word.
    AiTranslateHelper::wordOf("Wasser", "en", "de", this, keep);
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), 2, kAssistantReplyMs);
    QVERIFY2(got.last().contains("water"), qPrintable(got.last()));

    // Nothing is asked for an empty text; a refusal shows the server's
    // message, translated, under "Error".
    AiTranslateHelper::meaningOf("", "en", "de", this, keep);
    AiTranslateHelper::meaningOf("qzxjvvq", "en", "de", this, keep);
    // Gives "title: message" of the snackbar currently shown, or an empty string when none is
    // visible.
    auto bar = [] {
        const SnackController *snack = SnackbarHelper::instance()->current();
        return snack && snack->isShown() ? snack->title + ": " + snack->message : QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(bar(), QStringLiteral("Error: No translation was found for this word"),
                              kAssistantReplyMs);
    // Neither the empty request nor the refusal invoked the callback.
    QCOMPARE(got.size(), 2);
}

void WordsControllerTest::deleteSetAsksDeletesAndLeaves()
{
    const QString setId = makeSet("Doomed");
    WordsController controller;
    attach(controller, "words", setId);
    // The depth is recorded so the test can check that the controller pops its own route after
    // deleting the set.
    const int depth = Navigator::instance()->depth();
    // Like deleteWord, this only asks first; the set survives until the button is pressed.
    controller.deleteSet();
    SnackController *question = SnackbarHelper::instance()->current();
    QVERIFY(question);
    QCOMPARE(question->title + ": " + question->message, QStringLiteral("Delete: Are you sure?"));
    QCOMPARE(question->buttonText, QStringLiteral("Delete"));
    SnackbarHelper::instance()->press(question);
    QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->depth(), depth - 1, 10000);
    std::optional<ParseResult<Sets::List>> sets;
    // Lists the account's sets by email to confirm the deleted id is gone on the server.
    Sets::getAllSets({{"email", m_account.email}}, this, [&](const auto &r) { sets = r; });
    QTRY_VERIFY_WITH_TIMEOUT(sets.has_value(), 10000);
    QVERIFY(sets->ok());
    for (const SetModel &set : sets->value().data)
        QVERIFY(set.id != setId);
}

// Supplies main, creates the application object that the clipboard and the event loop need, and
// runs the slots in their declared order.
QTEST_MAIN(WordsControllerTest)
#include "words_controller_test.moc"
