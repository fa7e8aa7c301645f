// "From a file…" with a large file: how long reading and importing 5,000
// words takes, from a CSV file and from two Anki decks of the newest
// generation: one where some notes have a picture, one where every note has
// one (each picture uploaded). Runs its own vocaby-server on a free loopback
// port with a temporary data folder.
//
//     cmake --build build --target vocaby-file-import-bench
//     build/bin/vocaby-file-import-bench [words=5000] [runs=3] [pictures=100] [all pictures: 1]

#include "api/words.h"
#include "controllers/file_import_controller.h"
#include "bench_learner.h"
#include "support/isolated_environment.h"
#include "support/memory_preferences_service.h"
#include "support/store_fixture.h"
#include "support/test_accounts.h"
#include "support/test_decks.h"
#include "support/test_server.h"
#include "support/test_sets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// Milliseconds for one file's import; both fields stay -1 when importInto fails at any step.
struct Timing
{
    double readMs = -1;   // openFile: the file read, parsed, previewed
    double importMs = -1; // importWords until importFinished
};

// Imports the file into a new set; the timings, or negative ones when not
// every word arrived.
Timing importInto(const TestAccount &account, const QString &title, const QString &path, int words)
{
    // Starts at -1 so each early return below reports failure.
    Timing timing;
    const QString setId = addTestSet(account, title);
    if (setId.isEmpty())
        return timing;
    FileImportController controller;
    // The target set goes in through the Qt property system, before the file is opened.
    controller.setProperty("setId", setId);
    QElapsedTimer timer;
    timer.start();
    // Only openFile is timed as reading; a word count other than `words` means rows were lost or
    // added, and counts as a failure.
    if (!controller.openFile(QUrl::fromLocalFile(path)) || controller.wordCount() != words)
        return timing;
    const double read = timer.nsecsElapsed() / 1e6;
    // The spy exists before importWords runs, so an importFinished emitted during that call is
    // still recorded.
    QSignalSpy finished(&controller, &FileImportController::importFinished);
    timer.restart();
    controller.importWords();
    // Waits up to five minutes for the import; a timeout fails the run.
    if (!finished.wait(300000))
        return timing;
    const double import = timer.nsecsElapsed() / 1e6;
    std::optional<int> stored;
    QObject context;
    // The set is read back from the server; -1 stands for a failed request.
    Words::getAllWords({{"set_id", setId}}, &context, [&](const ParseResult<QList<WordModel>> &list) {
        stored = list.ok() ? int(list.value().size()) : -1;
    });
    // The wait's result is ignored: on a timeout `stored` stays empty and value_or gives -1, which
    // fails the check below.
    QTest::qWaitFor([&] { return stored.has_value(); }, 60000);
    if (stored.value_or(-1) != words) {
        std::fprintf(stderr, "vocaby-file-import-bench: %d of %d words stored\n", stored.value_or(-1), words);
        return timing;
    }
    return {read, import};
}

// ms is a copy, so sorting leaves the caller's list as it was; the median is the element at
// size/2. For example, [5, 2, 9] sorts to [2, 5, 9], giving a median of 5 and a range of 2 to 9;
// with four values the median is the upper of the two middle ones.
QString row(const QString &what, QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return QStringLiteral("| %1 | %2 | %3 to %4 |")
        .arg(what)
        .arg(ms.at(ms.size() / 2), 0, 'f', 1)
        .arg(ms.first(), 0, 'f', 1)
        .arg(ms.last(), 0, 'f', 1);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Word and run counts are at least 1; an argument that is not a number reads as 0 and so
    // becomes 1.
    const int words = std::max(1, args.value(1, "5000").toInt());
    const int runs = std::max(1, args.value(2, "3").toInt());
    // The number of pictures in the plain deck is kept between 0 and the word count.
    const int pictures = std::clamp(args.value(3, "100").toInt(), 0, words);
    // Any fourth argument other than "0" builds and times the deck with a picture on every note.
    const bool allPictures = args.value(4, "1") != QLatin1String("0");

    IsolatedEnvironment environment;
    MemoryPreferencesService preferences;
    TestServer server;
    const std::optional<TestAccount> learner = startBenchLearner("vocaby-file-import-bench", &preferences, server);
    if (!learner)
        return 1;
    const TestAccount &account = *learner;

    QTemporaryDir dir;
    // A CSV with a header row and CRLF line ends.
    QByteArray csv = "word,meaning\r\n";
    TestDecks::Deck deck;
    TestDecks::Deck pictured; // every note with a picture
    for (int i = 0; i < words; ++i) {
        const QString word = QStringLiteral("word%1").arg(i);
        const QString meaning = QStringLiteral("meaning number %1, \"quoted\"").arg(i);
        // The meaning is quoted with its inner quotes doubled: for i = 7 the row is word7,"meaning
        // number 7, ""quoted""", which reads back as `meaning`.
        csv += (word + QStringLiteral(",\"meaning number %1, \"\"quoted\"\"\"\r\n").arg(i)).toUtf8();
        const QString name = QStringLiteral("p%1.png").arg(i);
        const QStringList withPicture = {word, meaning + QStringLiteral("<img src=\"%1\">").arg(name)};
        const QByteArray picture = TestDecks::png(64, 64, 0x102030u * quint32(i + 1));
        // Only the first `pictures` notes of the plain deck carry an img tag and a media entry.
        deck.notes.append(i < pictures ? withPicture : QStringList{word, meaning});
        if (i < pictures)
            deck.media.insert(name, picture);
        if (allPictures) {
            pictured.notes.append(withPicture);
            pictured.media.insert(name, picture);
        }
    }
    const QString csvPath = dir.filePath("words.csv");
    const QString deckPath = dir.filePath("words.apkg");
    const QString picturedPath = dir.filePath("pictured.apkg");
    QFile csvFile(csvPath);
    if (!csvFile.open(QIODevice::WriteOnly) || csvFile.write(csv) != csv.size() || !TestDecks::write(deckPath, deck)
        || (allPictures && !TestDecks::write(picturedPath, pictured))) {
        std::fprintf(stderr, "vocaby-file-import-bench: the files were not written\n");
        return 1;
    }
    // Closing flushes the written bytes, so the whole file is there when openFile reads it.
    csvFile.close();

    QList<double> csvRead, csvImport, deckRead, deckImport, picturedRead, picturedImport;
    for (int run = 0; run < runs; ++run) {
        const Timing fromCsv = importInto(account, QStringLiteral("csv %1").arg(run), csvPath, words);
        const Timing fromDeck = importInto(account, QStringLiteral("deck %1").arg(run), deckPath, words);
        // Without the pictured deck, a zero Timing fills its slot and passes the failure check;
        // its figures are collected but not printed.
        const Timing fromPictured = allPictures
            ? importInto(account, QStringLiteral("pictured %1").arg(run), picturedPath, words)
            : Timing{0, 0};
        // Only importMs is checked, because every failure in importInto leaves both fields at -1.
        if (fromCsv.importMs < 0 || fromDeck.importMs < 0 || fromPictured.importMs < 0) {
            std::fprintf(stderr, "vocaby-file-import-bench: an import failed\n");
            return 1;
        }
        csvRead.append(fromCsv.readMs);
        csvImport.append(fromCsv.importMs);
        deckRead.append(fromDeck.readMs);
        deckImport.append(fromDeck.importMs);
        picturedRead.append(fromPictured.readMs);
        picturedImport.append(fromPictured.importMs);
    }
    std::printf("| Step (%d words, %d runs) | Median (ms) | Range (ms) |\n|---|---|---|\n", words, runs);
    QStringList lines = {row(QStringLiteral("CSV: read, parse, preview"), csvRead),
                         row(QStringLiteral("CSV: import until the last batch is stored"), csvImport),
                         row(QStringLiteral("deck (anki21b): read, parse, preview"), deckRead),
                         row(QStringLiteral("deck: import, %1 pictures uploaded").arg(pictures), deckImport)};
    // The pictured rows appear only when that deck was imported.
    if (allPictures)
        lines << row(QStringLiteral("deck, a picture on every note: read, parse, preview"), picturedRead)
              << row(QStringLiteral("deck: import, %1 pictures uploaded").arg(words), picturedImport);
    for (const QString &line : lines)
        std::printf("%s\n", qPrintable(line));
    return 0;
}
