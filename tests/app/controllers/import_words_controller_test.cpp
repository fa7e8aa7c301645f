/*
 * Tests the word-import dialog's controller and its importer at three levels: the line parser and
 * the AI reply parser through data rows, full imports through ImportWordsController against a real
 * server started once in initTestCase, and error paths through a CannedHttpResponder that gives
 * every request one fixed reply. init() closes all snackbars and points "server/base_url" back at
 * the real server before each test, so a test that redirects it to a responder cannot leak into
 * the next. Stored words are read back from the server by storedWords, and the snackbar helper's
 * current bar is checked for counts and messages. Qt runs the slots in declaration order, which is
 * why the server-stopping test comes last.
 */
#include "api/api_interface.h"
#include "config/app_config.h"
#include "controllers/import_words_controller.h"
#include "controllers/word_importer.h"
#include "helpers/app_translations.h"
#include "helpers/snack_controller.h"
#include "helpers/snackbar_helper.h"
#include "models/ai_export_model.h"
#include "support/canned_http_responder.h"
#include "support/learner_session.h"
#include "support/test_accounts.h"
#include "support/test_sets.h"

#include <QSignalSpy>
#include <QtTest>

#include <optional>

using Json = nlohmann::ordered_json;

// The import dialog's controller: the line rules, the import in batches
// against a real server (order, refusals, progress, a server that stops
// midway; a responder for replies the server never sends), and "Generate
// with AI".
class ImportWordsControllerTest : public QObject
{
    Q_OBJECT
private slots:
    // Starts the learner session once and loads English translations, so bar messages can be
    // compared as English text and ::tr turns message keys into readable text.
    void initTestCase();
    void cleanupTestCase() { m_session.stop(); }
    void init();

    void lineRules_data();
    void lineRules();
    void generationReply_data();
    void generationReply();
    void importAgainstTheServer_data();
    void importAgainstTheServer();
    void manyLinesAreStoredInLineOrderWithProgress();
    void refusedPairsStayInTheFieldAndAreCounted();
    void serverTroubleStopsAndKeepsTheUnsentLines_data();
    void serverTroubleStopsAndKeepsTheUnsentLines();
    void generateOnAnEmptyFieldSendsNothing();
    void generateFillsTheField_data();
    void generateFillsTheField();
    void generationRefusalShowsTheServersMessage();
    // Last: it stops the server (and starts it again).
    void aServerThatStopsEndsTheImportThere();

private:
    QList<std::pair<QString, QString>> storedWords(const QString &setId);
    static SnackController *bar() { return SnackbarHelper::instance()->current(); }
    static bool barShown() { return bar() && bar()->isShown(); }

    LearnerSession m_session;
    TestAccount m_ana;
};

void ImportWordsControllerTest::initTestCase()
{
    // start returns an error text, empty on success, which QVERIFY2 prints when it is not.
    const QString failed = m_session.start("Ana", "ana@example.org");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    AppTranslations::instance().init(QStringList{"en_US"});
    AppTranslations::instance().setLanguage("en");
    m_ana = m_session.account();
}

void ImportWordsControllerTest::init()
{
    SnackbarHelper::closeAll();
    // Reset for every test because ResponderImport and the generation tests override the base URL
    // with a responder's address.
    AppConfig::instance().override("server/base_url", m_session.server().baseUrl());
}

// The set's words as (word, meaning), oldest first.
QList<std::pair<QString, QString>> ImportWordsControllerTest::storedWords(const QString &setId)
{
    // The callback fills reply; qWaitFor spins the event loop until it does or 10 s pass, and on a
    // timeout the empty list makes the caller's comparison fail instead of hanging. The large
    // pageSize fetches every word in one page.
    std::optional<Json> reply;
    ApiInteface::get("words", {{"set_id", setId}, {"pageSize", "999999"}}, this,
                     [&](const ApiResult &value) { reply = value.value(); });
    QList<std::pair<QString, QString>> words;
    if (!QTest::qWaitFor([&] { return reply.has_value(); }, 10000))
        return words;
    // A reply without "data" gives an empty list; every entry must carry text members "word" and
    // "meaning", since get<std::string> throws on any other type.
    for (const Json &word : reply->value("data", Json::array()))
        words.append({QString::fromStdString(word["word"].get<std::string>()),
                      QString::fromStdString(word["meaning"].get<std::string>())});
    return words;
}

using Pairs = QList<WordPair>;
// Needed so QTest::addColumn and QFETCH can hold a list of WordPair.
Q_DECLARE_METATYPE(Pairs)

void ImportWordsControllerTest::lineRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Pairs>("pairs");

    QTest::newRow("two lines") << "cat = gorbeh\ndog=sag" << Pairs{{"cat", "gorbeh"}, {"dog", "sag"}};
    // Only the last line passes: "a = b = c" has two '=', the blank lines and "cat gorbeh" have no
    // pair, "cat =" has no meaning, "= gorbeh" has no word; the spaces around "sun" and "khorshid"
    // are trimmed.
    QTest::newRow("malformed lines are passed over")
        << "a = b = c\n   \ncat =\n= gorbeh\ncat gorbeh\n\n  sun  =  khorshid  " << Pairs{{"sun", "khorshid"}};
    // A repeated word keeps the position of its first line and the meaning of its last, so "Cat"
    // stays first with "y".
    QTest::newRow("same word: last meaning, first place")
        << "Cat = x\ndog = sag\nCat = y" << Pairs{{"Cat", "y"}, {"dog", "sag"}};
    QTest::newRow("duplicates are case-sensitive") << "Cat = x\ncat = y" << Pairs{{"Cat", "x"}, {"cat", "y"}};
    QTest::newRow("windows line ends") << "cat = gorbeh\r\ndog = sag\r\n" << Pairs{{"cat", "gorbeh"}, {"dog", "sag"}};
    // Only the outer tabs and spaces are trimmed; the space inside "ice cream" and the double
    // space inside the meaning are kept.
    QTest::newRow("tabs and inner spaces")
        << "\tice cream\t=\tbastani  sonnati " << Pairs{{"ice cream", "bastani  sonnati"}};
    QTest::newRow("persian") << "کتاب = book" << Pairs{{"کتاب", "book"}};
    QTest::newRow("empty text") << "" << Pairs{};
}

void ImportWordsControllerTest::lineRules()
{
    QFETCH(QString, text);
    QFETCH(Pairs, pairs);
    // parseLines is static, so the rules are checked without a controller or a network.
    QCOMPARE(WordImporter::parseLines(text), pairs);
}

void ImportWordsControllerTest::generationReply_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("success");
    QTest::addColumn<Pairs>("pairs");

    // The "from" and "to" members are accepted but only success and the word pairs are compared.
    QTest::newRow("words") << R"({"success":true,"data":{"words":[{"word":"sun","meaning":"khorshid"}],
                                 "from":"English","to":"Persian"}})"
                           << true << true << Pairs{{"sun", "khorshid"}};
    // A reply without "success" is taken as a success.
    QTest::newRow("no success counts as success") << R"({"data":{"words":[]}})" << true << true << Pairs{};
    QTest::newRow("no data") << R"({"success":true})" << true << true << Pairs{};
    // Non-text values turn into their JSON text, so 12 becomes "12" and 1.5 "1.5", and a missing
    // meaning becomes "null".
    QTest::newRow("numbers and missing members in text form")
        << R"({"data":{"words":[{"word":12,"meaning":1.5},{"word":"x"}]}})" << true << true
        << Pairs{{"12", "1.5"}, {"x", "null"}};
    // A refusal still parses (ok is true), with success false and no pairs.
    QTest::newRow("refusal") << R"({"success":false,"message":"error.ai.no_words"})" << true << false << Pairs{};
    // A "from" or "words" member of the wrong type makes the whole parse fail, so generationReply
    // stops after comparing ok.
    QTest::newRow("from must be a text") << R"({"data":{"words":[],"from":1}})" << false << false << Pairs{};
    QTest::newRow("words must be a list") << R"({"data":{"words":{}}})" << false << false << Pairs{};
}

void ImportWordsControllerTest::generationReply()
{
    QFETCH(QString, reply);
    QFETCH(bool, ok);
    QFETCH(bool, success);
    QFETCH(Pairs, pairs);
    const ParseResult<AiExportModel> model = AiExportModel::fromJson(Json::parse(reply.toStdString()));
    QCOMPARE(model.ok(), ok);
    if (!ok)
        return;
    QCOMPARE(model.value().success, success);
    QCOMPARE(model.value().words, pairs);
}

using Stored = QList<std::pair<QString, QString>>;
Q_DECLARE_METATYPE(Stored)

void ImportWordsControllerTest::importAgainstTheServer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Stored>("stored");
    QTest::addColumn<QStringList>("notAdded");
    // One character over the limit, so each line holding it comes back as refused.
    const QString longWord(1001, 'w'); // the server refuses a word longer than 1,000 characters
    // Words and meanings reach the server lower-cased; the repeated "Cat" stays first with the
    // later "Y", and the two lines the parser drops are not refused pairs, so nothing returns to
    // the field.
    QTest::newRow("lower-cased words in order of first appearance")
        << "Cat = X\r\nnot a line\ndog=Sag\nCat = Y\n= orphan" << Stored{{"cat", "y"}, {"dog", "sag"}} << QStringList();
    // A refused line comes back without the spaces around '=', e.g. "www…w=long".
    QTest::newRow("a refused line does not stop the others")
        << "one = yek\n" + longWord + " = long\nthree = se" << Stored{{"one", "yek"}, {"three", "se"}}
        << QStringList{longWord + "=long"};
    QString ten;
    Stored eight;
    for (int i = 1; i <= 10; ++i) {
        const bool refused = i == 3 || i == 7;
        const QString word = refused ? longWord + QString::number(i) : QStringLiteral("word%1").arg(i);
        ten += word + QStringLiteral(" = meaning%1\n").arg(i);
        if (!refused)
            eight.append({word, QStringLiteral("meaning%1").arg(i)});
    }
    QTest::newRow("ten lines, two refused")
        << ten << eight << QStringList{longWord + "3=meaning3", longWord + "7=meaning7"};
}

void ImportWordsControllerTest::importAgainstTheServer()
{
    QFETCH(QString, text);
    QFETCH(Stored, stored);
    QFETCH(QStringList, notAdded);
    // A fresh set per row, named after the data tag, so one row's words are never seen by another.
    const QString setId = addTestSet(m_ana, QTest::currentDataTag());
    QVERIFY(!setId.isEmpty());
    ImportWordsController controller;
    controller.setSet(setId, "en", "fa");
    QSignalSpy imported(&controller, &ImportWordsController::wordsImported);
    QSignalSpy closing(&controller, &ImportWordsController::closeRequested);
    QSignalSpy finished(&controller, &ImportWordsController::importFinished);
    controller.setText(text);
    controller.submitWords();
    // The import is asynchronous: importing is already true once submitWords returns, and
    // importFinished marks its end.
    QVERIFY(controller.importing());
    QVERIFY(finished.wait(30000));
    QVERIFY(!controller.importing());
    QCOMPARE(storedWords(setId), stored);
    QCOMPARE(imported.size(), 1);
    QCOMPARE(closing.size(), 1);
    // The field keeps exactly the refused lines, and the bar counts them.
    QCOMPARE(controller.text(), notAdded.join('\n'));
    // The bar is shown only when some pair was refused, and its message gives their count, e.g. "2
    // are not added." for the ten-line row.
    QCOMPARE(barShown(), !notAdded.isEmpty());
    if (!notAdded.isEmpty())
        QCOMPARE(bar()->message, QStringLiteral("%1 are not added.").arg(notAdded.size()));

    // "Add" again sends only what is left: nothing is stored twice.
    controller.submitWords();
    // The first finish is already in the spy, so this waits for the second one.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 30000);
    QCOMPARE(storedWords(setId), stored);
    QCOMPARE(controller.text(), notAdded.join('\n'));
}

namespace {
// count lines "wordN = meaningN"; those at the positions in refused have a
// word the server refuses (longer than 1,000 characters).
struct Lines
{
    QString text;
    Stored stored;        // what the server keeps, in order
    QStringList notAdded; // the refused pairs, noted, in order
    QStringList all;      // every pair, noted, in order
};
// Builds count numbered lines, numbering from 0; a refused position gets 1001 'w' characters
// followed by its number, so refused words stay distinct. For count 3 and refused {1}: all holds
// three noted pairs, notAdded holds the middle one, stored holds word0 and word2.
Lines numberedLines(int count, const QList<int> &refused)
{
    Lines lines;
    for (int i = 0; i < count; ++i) {
        const QString word =
            refused.contains(i) ? QString(1001, 'w') + QString::number(i) : QStringLiteral("word%1").arg(i);
        const QString meaning = QStringLiteral("meaning%1").arg(i);
        lines.text += word + QStringLiteral(" = ") + meaning + QLatin1Char('\n');
        // The noted form "word=meaning" has no spaces, matching how the controller writes refused
        // lines back into the field.
        lines.all.append(word + QLatin1Char('=') + meaning);
        if (refused.contains(i))
            lines.notAdded.append(lines.all.last());
        else
            lines.stored.append({word, meaning});
    }
    return lines;
}
} // namespace

void ImportWordsControllerTest::manyLinesAreStoredInLineOrderWithProgress()
{
    const QString setId = addTestSet(m_ana, "three hundred");
    QVERIFY(!setId.isEmpty());
    // Five refused lines, including the first, the last and two neighbours (49 and 50).
    const Lines lines = numberedLines(300, {0, 49, 50, 151, 299});
    ImportWordsController controller;
    controller.setSet(setId, "en", "fa");
    QList<std::pair<int, int>> progress;
    // Records (done, total) every time progress changes, so the whole sequence can be checked
    // afterwards.
    connect(&controller, &ImportWordsController::progressChanged, this, [&] {
        progress.append({controller.progressDone(), controller.progressTotal()});
    });
    QSignalSpy finished(&controller, &ImportWordsController::importFinished);
    QSignalSpy closing(&controller, &ImportWordsController::closeRequested);
    controller.setText(lines.text);
    controller.submitWords();
    QVERIFY(controller.importing());
    // submitWords reports (0, 300) before any reply arrives.
    QCOMPARE(progress, (QList<std::pair<int, int>>{{0, 300}}));
    QVERIFY(finished.wait(60000));
    QVERIFY(!controller.importing());
    QCOMPARE(storedWords(setId), lines.stored);
    QCOMPARE(controller.text(), lines.notAdded.join('\n'));
    QCOMPARE(closing.size(), 1);
    QVERIFY(barShown());
    QCOMPARE(bar()->message, QStringLiteral("%1 are not added.").arg(lines.notAdded.size()));
    // The count of answered pairs grows batch by batch up to all of them.
    QVERIFY2(progress.size() > 2, "the bar moves more than once");
    QCOMPARE(progress.last(), std::make_pair(300, 300));
    // After the first entry, each one keeps the total at 300 and adds at least one pair and no
    // more than one batch.
    for (qsizetype i = 1; i < progress.size(); ++i) {
        QCOMPARE(progress.at(i).second, 300);
        QVERIFY(progress.at(i).first > progress.at(i - 1).first);
        QVERIFY(progress.at(i).first - progress.at(i - 1).first <= WordImporter::batchPairs);
    }
}

void ImportWordsControllerTest::aServerThatStopsEndsTheImportThere()
{
    const QString setId = addTestSet(m_ana, "stopped midway");
    QVERIFY(!setId.isEmpty());
    const QList<int> refused{20, 250};
    const Lines lines = numberedLines(300, refused);
    // The importer is driven directly through addAll so the progress callback can stop the server
    // between batches.
    const QList<WordPair> pairs = WordImporter::parseLines(lines.text);
    QCOMPARE(pairs.size(), 300);
    // Once a third of the pairs are answered the server goes away.
    int stoppedAt = -1;
    std::optional<WordImporter::Result> result;
    WordImporter::addAll(
        pairs, WordImporter::wordsEndpoint(setId, "en", "fa"), this,
        [&](const WordImporter::Result &done) { result = done; },
        [&](int done, int total) {
            QCOMPARE(total, 300);
            // On the first report of at least 100 answered pairs (300 / 3) the answered count is
            // kept and the server is stopped; later batches then fail to connect.
            if (stoppedAt < 0 && done >= total / 3) {
                stoppedAt = done;
                m_session.server().stop();
            }
        });
    QVERIFY(QTest::qWaitFor([&] { return result.has_value(); }, 60000));
    QVERIFY(stoppedAt > 0 && stoppedAt < 300);
    QVERIFY(!result->completed);
    QCOMPARE(result->failure.kind, Failure::Kind::Transport);
    // The answered pairs are reported as they were answered, the rest as unsent.
    QStringList notAdded;
    Stored stored;
    // Pairs answered before the stop are expected to be split as the server answered them: refused
    // ones as noted text, the others as stored pairs.
    for (int i = 0; i < stoppedAt; ++i) {
        if (refused.contains(i))
            notAdded.append(lines.all.at(i));
        else
            stored.append({pairs.at(i).word, pairs.at(i).meaning});
    }
    QCOMPARE(result->notAdded, notAdded);
    QCOMPARE(result->added, stored.size());
    // Every pair from stoppedAt on, the batch whose request failed included, is reported as unsent
    // in noted form.
    QCOMPARE(result->unsent, lines.all.mid(stoppedAt));
    // More pairs were sent than answered, so the failed batch counts as sent even though its pairs
    // are listed as unsent.
    QVERIFY(result->sent > stoppedAt);

    // What was answered is stored, in line order, and nothing after it.
    QString error;
    // The server is started again before reading back, since storedWords needs it.
    QVERIFY2(m_session.server().start(&error), qPrintable(error));
    QCOMPARE(storedWords(setId), stored);
}

namespace {
// An import through a responder that answers every request alike.
struct ResponderImport
{
    // Members are built in declaration order, so the controller exists before the spies that watch
    // it.
    CannedHttpResponder http;
    ImportWordsController controller;
    QSignalSpy imported{&controller, &ImportWordsController::wordsImported};
    QSignalSpy closing{&controller, &ImportWordsController::closeRequested};

    // Sets the canned reply, points the app at the responder, starts one import and returns
    // whether importFinished arrived within 20 s. languages holds two two-letter codes, e.g.
    // "xxyy" gives from "xx" and to "yy".
    bool run(int status, const QByteArray &body, const QString &languages, const QString &text)
    {
        http.reply(status, "application/json; charset=utf-8", body);
        AppConfig::instance().override("server/base_url", http.baseUrl());
        controller.setSet("65a1b2c3d4e5f60718293a4b", languages.left(2), languages.right(2));
        QSignalSpy finished(&controller, &ImportWordsController::importFinished);
        controller.setText(text);
        controller.submitWords();
        return finished.wait(20000);
    }
};
} // namespace

void ImportWordsControllerTest::refusedPairsStayInTheFieldAndAreCounted()
{
    ResponderImport importing;
    QVERIFY(importing.run(200, R"({"success":true,"data":[{"success":false},{"success":false},{"success":false}]})",
                          "xxyy", "Sun = Khorshid\nmoon = mah\nsun = aftab"));
    const CannedHttpResponder &http = importing.http;
    const ImportWordsController &controller = importing.controller;
    QCOMPARE(importing.imported.size(), 0); // nothing was stored
    // The field keeps the refused lines as the user typed them ("Sun", "Khorshid"), while the
    // request carries them lower-cased.
    QCOMPARE(controller.text(), QStringLiteral("Sun=Khorshid\nmoon=mah\nsun=aftab"));
    // One batch in line order, lower-cased; unknown languages fall back to
    // "en" and "fa".
    QCOMPARE(http.requests().size(), 1);
    QCOMPARE(http.requests().first().target, QByteArray("/api/words/batch?"));
    QCOMPARE(Json::parse(http.requests().first().body.toStdString()),
             Json::parse(R"({"set_id":"65a1b2c3d4e5f60718293a4b","words":[
                               {"word":"sun","meaning":"khorshid","from":"en","to":"fa"},
                               {"word":"moon","meaning":"mah","from":"en","to":"fa"},
                               {"word":"sun","meaning":"aftab","from":"en","to":"fa"}]})"));
    QVERIFY(barShown());
    QCOMPARE(bar()->title, QStringLiteral("Import"));
    QCOMPARE(bar()->message, QStringLiteral("3 are not added."));
    QCOMPARE(bar()->backgroundColor, QColor(0x30, 0x30, 0x30));
    QCOMPARE(bar()->showFor, 0);
}

void ImportWordsControllerTest::serverTroubleStopsAndKeepsTheUnsentLines_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("server error") << 500 << QByteArray(R"({"success":false,"message":"error.storage.unavailable"})")
                                  << "The server's storage is unavailable; please try again later";
    QTest::newRow("not JSON") << 502 << QByteArray("<html>Bad Gateway</html>")
                              << "Something went wrong. Please try again.";
    // A 200 reply with one item for two lines is treated as a failure, the same as a 500 or a body
    // that is not JSON.
    QTest::newRow("not an item per line") << 200 << QByteArray(R"({"success":true,"data":[{"success":true}]})")
                                          << "Something went wrong. Please try again.";
}

void ImportWordsControllerTest::serverTroubleStopsAndKeepsTheUnsentLines()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    ResponderImport importing;
    QVERIFY(importing.run(status, body, "enfa", "sun = khorshid\nmoon = mah"));
    QCOMPARE(importing.http.requests().size(), 1);
    // On a failure the dialog is not closed, and both lines stay in the field in noted form.
    QCOMPARE(importing.closing.size(), 0);
    QCOMPARE(importing.controller.text(), QStringLiteral("sun=khorshid\nmoon=mah"));
    QVERIFY(barShown());
    QCOMPARE(bar()->title, QStringLiteral("Error"));
    QCOMPARE(bar()->message, message);
}

void ImportWordsControllerTest::generateOnAnEmptyFieldSendsNothing()
{
    CannedHttpResponder http;
    http.reply(200, "application/json", R"({"success":true})");
    AppConfig::instance().override("server/base_url", http.baseUrl());
    ImportWordsController controller;
    controller.generateWords();
    QVERIFY(!controller.generating());
    QVERIFY(barShown());
    QCOMPARE(bar()->title, QStringLiteral("Error"));
    QCOMPARE(bar()->message, QStringLiteral("Please write something"));
    QCOMPARE(bar()->buttonText, QStringLiteral("Close"));
    // Gives a queued request time to reach the responder, so a count of zero means none was sent.
    QTest::qWait(50);
    QCOMPARE(http.requests().size(), 0);
}

void ImportWordsControllerTest::generateFillsTheField_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("text");
    QTest::newRow("one pair") << QByteArray(
        R"({"success":true,"data":{"words":[{"word":"sun","meaning":"khorshid"}]}})")
                              << "sun = khorshid";
    QTest::newRow("two pairs, no success")
        << QByteArray(R"({"data":{"words":[{"word":"sun","meaning":"khorshid"},{"word":"moon","meaning":"mah"}]}})")
        << "sun = khorshid\nmoon = mah";
    // A success without data leaves the field empty.
    QTest::newRow("no data empties the field") << QByteArray(R"({"success":true})") << "";
}

void ImportWordsControllerTest::generateFillsTheField()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, text);
    CannedHttpResponder http;
    http.reply(200, "application/json; charset=utf-8", reply);
    AppConfig::instance().override("server/base_url", http.baseUrl());
    ImportWordsController controller;
    // Codes "de" and "zz" go out as "German" and "Persian", so an unknown target code ends up as
    // Persian.
    controller.setSet("s", "de", "zz");
    controller.setText("the sky");
    QSignalSpy finished(&controller, &ImportWordsController::generationFinished);
    controller.generateWords();
    QVERIFY(controller.generating());
    QVERIFY(finished.wait(20000));
    QVERIFY(!controller.generating());
    QCOMPARE(controller.text(), text);
    QVERIFY(!barShown());
    QCOMPARE(http.requests().size(), 1);
    QCOMPARE(http.requests().first().target, QByteArray("/api/ai/export_words?"));
    const Json body = Json::parse(http.requests().first().body.toStdString());
    // The request carries the field text, the signed-in learner's id, both language names and an
    // empty prompt.
    QCOMPARE(body,
             Json::parse(QStringLiteral(R"({"text":"the sky","user_id":"%1","from":"German","to":"Persian",
                                                   "prompt":""})")
                             .arg(m_ana.userId)
                             .toStdString()));
}

void ImportWordsControllerTest::generationRefusalShowsTheServersMessage()
{
    // The real server's engine refuses a text of blanks.
    ImportWordsController controller;
    // No base URL override here, so the request goes to the real server set by init().
    controller.setText("   ");
    QSignalSpy finished(&controller, &ImportWordsController::generationFinished);
    controller.generateWords();
    QVERIFY(finished.wait(20000));
    QCOMPARE(controller.text(), QStringLiteral("   "));
    QVERIFY(barShown());
    QCOMPARE(bar()->title, QStringLiteral("Error"));
    QCOMPARE(bar()->message, ::tr("error.ai.no_words"));
    // Confirms the key has a translation, so the bar shows readable text and not the raw key.
    QVERIFY(bar()->message != QStringLiteral("error.ai.no_words"));

    // A failed request (here: no server at all) leaves the field as it was.
    AppConfig::instance().override("server/base_url", "http://127.0.0.1:1/api/");
    controller.setText("sun");
    controller.generateWords();
    QVERIFY(finished.wait(20000));
    // The failed request leaves the field and the generating flag as before.
    QCOMPARE(controller.text(), QStringLiteral("sun"));
    QVERIFY(!controller.generating());
}

QTEST_MAIN(ImportWordsControllerTest)
#include "import_words_controller_test.moc"
