// The words screen with a large set: how long a 10,000-word list takes from
// the request to a sorted list model, how long a re-sort takes, how long
// printing 1,000 of the words as flash cards takes, and how long the import
// dialog takes to store 1,000 "word = meaning" lines. Runs its own
// vocaby-server on a free loopback port with a temporary data folder.
//
//     cmake --build build --target vocaby-client-bench
//     build/bin/vocaby-client-bench [words=10000] [printed=1000] [runs=5] [imported=1000]
//
// words=0 leaves out the list, sort and PDF steps (the import alone). The
// list is also loaded the general way (the reply decoded on the UI thread),
// and its parts are timed one by one: the reply alone, and reading its body
// with WordListReader and the general way.

#include "api/api_interface.h"
#include "api/word_list_reader.h"
#include "api/words.h"
#include "bench_learner.h"
#include "controllers/word_importer.h"
#include "controllers/words_controller.h"
#include "features/flash_cards_pdf.h"
#include "models/word_list_model.h"
#include "models/word_pair.h"
#include "support/isolated_environment.h"
#include "support/memory_preferences_service.h"
#include "support/store_fixture.h"
#include "support/test_accounts.h"
#include "support/test_server.h"
#include "support/test_sets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace {

using Json = nlohmann::ordered_json;

// Milliseconds of each run; the table shows the median and the spread.
struct Figure
{
    QString what;
    QList<double> ms;
};

QString row(const Figure &figure)
{
    QList<double> sorted = figure.ms;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    return QStringLiteral("| %1 | %2 | %3 to %4 |")
        .arg(figure.what)
        .arg(median, 0, 'f', 1)
        .arg(sorted.first(), 0, 'f', 1)
        .arg(sorted.last(), 0, 'f', 1);
}

bool wait(const std::function<bool()> &done, int ms = 600000)
{
    return QTest::qWaitFor(done, ms);
}

// A word of 4 to 12 letters, in random order of creation.
QString randomWord(QRandomGenerator &random)
{
    QString word;
    const int length = 4 + int(random.bounded(9));
    for (int i = 0; i < length; ++i)
        word.append(QChar(u'a' + random.bounded(26)));
    return word;
}

// Adds the words through the API, `lanes` requests in flight at a time.
bool seed(const QString &setId, int count, QObject *context)
{
    QRandomGenerator random(20261215);
    QList<WordPair> pairs;
    for (int i = 0; i < count; ++i)
        pairs.append({randomWord(random) + QString::number(i), randomWord(random)});
    int next = 0;
    int finished = 0;
    bool ok = true;
    std::function<void()> lane = [&] {
        if (next >= pairs.size())
            return;
        const WordPair pair = pairs.at(next++);
        Words::addWord("en", pair.meaning, setId, "fa", pair.word, std::nullopt, context,
                       [&](const ParseResult<bool> &result) {
                           ok = ok && result.ok() && result.value();
                           ++finished;
                           lane();
                       });
    };
    for (int i = 0; i < 8; ++i)
        lane();
    return wait([&] { return finished == count; }) && ok;
}

// The import dialog's "Add" for `count` lines into a new set, as
// ImportWordsController::submitWords does it (parsing included). Gives the
// milliseconds until the Result, or a negative number when a line was not
// stored or the set does not hold the words in line order.
double importLines(const TestAccount &account, const QString &title, int count, QObject *context)
{
    const QString setId = addTestSet(account, title);
    if (setId.isEmpty())
        return -1;
    QRandomGenerator random(20261216);
    QStringList lines;
    QList<std::pair<QString, QString>> expected;
    for (int i = 0; i < count; ++i) {
        const QString word = randomWord(random) + QString::number(i);
        const QString meaning = randomWord(random) + QLatin1Char(' ') + randomWord(random);
        lines.append(word + QStringLiteral(" = ") + meaning);
        expected.append({word, meaning});
    }
    const QString text = lines.join(QLatin1Char('\n'));
    std::optional<WordImporter::Result> result;
    QElapsedTimer timer;
    timer.start();
    WordImporter::addAll(WordImporter::parseLines(text), WordImporter::wordsEndpoint(setId, "en", "fa"), context,
                         [&](const WordImporter::Result &done) { result = done; });
    if (!wait([&] { return result.has_value(); }))
        return -1;
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!result->completed || result->added != count) {
        std::fprintf(stderr, "vocaby-client-bench: the import stored %d of %d lines (%s)\n", result->added, count,
                     qPrintable(result->failure.text));
        return -1;
    }
    std::optional<ParseResult<QList<WordModel>>> stored;
    Words::getAllWords({{"set_id", setId}}, context, [&](const ParseResult<QList<WordModel>> &list) { stored = list; });
    if (!wait([&] { return stored.has_value(); }) || !stored->ok() || stored->value().size() != count)
        return -1;
    for (int i = 0; i < count; ++i) {
        const WordModel &word = stored->value().at(i);
        if (word.word != expected.at(i).first || word.meaning != expected.at(i).second) {
            std::fprintf(stderr, "vocaby-client-bench: word %d of the set is not line %d\n", i + 1, i + 1);
            return -1;
        }
    }
    return ms;
}

// The body of the words screen's list request, fetched with the client's
// network manager and headers and not read at all.
QByteArray rawGet(const QString &setId)
{
    QNetworkRequest request(ApiInteface::requestUrl(
        "words", {{"set_id", setId}, {"pageSize", "999999"}, {"orderBy", "_id"}, {"orderReverse", "false"}}));
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Authorization", "Bearer " + ApiInteface::bearerToken().toUtf8());
    QNetworkReply *reply = ApiInteface::instance().network()->get(request);
    wait([reply] { return reply->isFinished(); });
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int wordCount = args.value(1, "10000").toInt();
    const int printed = args.value(2, "1000").toInt();
    const int runs = std::max(1, args.value(3, "5").toInt());
    const int importedCount = args.value(4, "1000").toInt();

    IsolatedEnvironment environment;
    MemoryPreferencesService preferences;
    TestServer server;
    const std::optional<TestAccount> learner = startBenchLearner("vocaby-client-bench", &preferences, server);
    if (!learner)
        return 1;
    const TestAccount &account = *learner;
    QObject context;
    const QString setId = addTestSet(account, "bench");
    if (setId.isEmpty()) {
        std::fprintf(stderr, "vocaby-client-bench: no set\n");
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    if (wordCount > 0 && !seed(setId, wordCount, &context)) {
        std::fprintf(stderr, "vocaby-client-bench: seeding failed\n");
        return 1;
    }
    const double seeded = clock.elapsed() / 1000.0;

    Figure whole{
        QStringLiteral("list ready: Words::getAllWords (GET, reading) + sort (date, newest first) + list model"), {}};
    Figure wholeGeneral{QStringLiteral("list ready the general way: ApiInteface::get (decoding on the UI thread) "
                                       "+ Words::parseList + sort + list model"),
                        {}};
    Figure reply{QStringLiteral("  the reply alone: GET until the whole body is in (server and transfer)"), {}};
    Figure fastRead{QStringLiteral("  reading the body into records: WordListReader (simdjson)"), {}};
    Figure generalRead{QStringLiteral("  reading it the general way: text decoding, nlohmann::json, Words::parseList"),
                       {}};
    Figure sortDate{QStringLiteral("  the sort by date"), {}};
    Figure resortWord{QStringLiteral("re-sort by word (code units) + list model refresh"), {}};
    Figure resortMeaning{QStringLiteral("re-sort by meaning, descending + refresh"), {}};
    Figure pdf{QStringLiteral("PDF of %1 words (%2 pages), font loaded").arg(printed).arg((printed + 7) / 8), {}};
    Figure importing{QStringLiteral("import of %1 lines, stored in line order").arg(importedCount), {}};
    WordListModel model;
    QList<WordModel> words;
    qsizetype pdfBytes = 0;
    FlashCardsPdf::assetFontFamily();

    for (int run = 0; run < runs && importedCount > 0; ++run) {
        const double ms = importLines(account, QStringLiteral("import %1").arg(run + 1), importedCount, &context);
        if (ms < 0) {
            std::fprintf(stderr, "vocaby-client-bench: the import failed\n");
            return 1;
        }
        importing.ms.append(ms);
    }

    for (int run = 0; run < runs && wordCount > 0; ++run) {
        // The words screen's load, as WordsController::fetchAllWords does it.
        std::optional<ParseResult<QList<WordModel>>> list;
        QElapsedTimer timer;
        timer.start();
        Words::getAllWords({{"set_id", setId}}, &context,
                           [&](const ParseResult<QList<WordModel>> &result) { list = result; });
        if (!wait([&] { return list.has_value(); }) || !list->ok() || list->value().size() != wordCount) {
            std::fprintf(stderr, "vocaby-client-bench: the list came back with %d words\n",
                         list && list->ok() ? int(list->value().size()) : -1);
            return 1;
        }
        words = list->value();
        QElapsedTimer step;
        step.start();
        WordsController::sortWords(words, "date", true);
        const double sorted = step.nsecsElapsed() / 1e6;
        model.setRecords(words);
        whole.ms.append(timer.nsecsElapsed() / 1e6);
        sortDate.ms.append(sorted);

        // The same the general way, as the words screen did it before: get() decodes the
        // reply on the UI thread (text, nlohmann::json), then Words::parseList.
        std::optional<ParseResult<QList<WordModel>>> generalList;
        timer.restart();
        ApiInteface::get(
            "words", {{"set_id", setId}, {"pageSize", "999999"}, {"orderBy", "_id"}, {"orderReverse", "false"}},
            &context, [&](const ApiResult &r) { generalList = r.parsed<QList<WordModel>>(Words::parseList); });
        if (!wait([&] { return generalList.has_value(); }) || !generalList->ok())
            return 1;
        QList<WordModel> generalWords = generalList->value();
        WordsController::sortWords(generalWords, "date", true);
        model.setRecords(generalWords);
        wholeGeneral.ms.append(timer.nsecsElapsed() / 1e6);

        // Its parts, one by one: the reply alone, then reading its body both ways.
        timer.restart();
        const QByteArray body = rawGet(setId);
        reply.ms.append(timer.nsecsElapsed() / 1e6);
        timer.restart();
        const std::optional<QList<WordModel>> read = WordListReader::read(body);
        fastRead.ms.append(timer.nsecsElapsed() / 1e6);
        timer.restart();
        const ParseResult<QList<WordModel>> general = Words::parseList(
            Json::parse(ApiInteface::decodeBody(body, "application/json; charset=utf-8").toStdString()));
        generalRead.ms.append(timer.nsecsElapsed() / 1e6);
        if (!read || !general.ok() || *read != general.value() || *read != list->value()) {
            std::fprintf(stderr, "vocaby-client-bench: the two ways of reading the list differ\n");
            return 1;
        }

        timer.restart();
        WordsController::sortWords(model.records(), "word", false);
        model.refresh();
        resortWord.ms.append(timer.nsecsElapsed() / 1e6);
        timer.restart();
        WordsController::sortWords(model.records(), "meaning", true);
        model.refresh();
        resortMeaning.ms.append(timer.nsecsElapsed() / 1e6);

        timer.restart();
        const std::optional<QByteArray> document = FlashCardsPdf::document(WordPair::listOf(words.mid(0, printed)));
        pdf.ms.append(timer.nsecsElapsed() / 1e6);
        if (!document)
            return 1;
        pdfBytes = document->size();
    }

    std::printf("%d words seeded through the API in %.1f s; %d runs, release build of this tree\n\n", wordCount, seeded,
                runs);
    std::printf("| Step | Median (ms) | Range (ms) |\n|---|---|---|\n");
    for (const Figure *figure : {&whole, &wholeGeneral, &reply, &fastRead, &generalRead, &sortDate, &resortWord,
                                 &resortMeaning, &pdf, &importing}) {
        if (!figure->ms.isEmpty())
            std::printf("%s\n", qPrintable(row(*figure)));
    }
    if (pdfBytes > 0)
        std::printf("\nPDF size: %.1f MB\n", pdfBytes / 1e6);
    return 0;
}
