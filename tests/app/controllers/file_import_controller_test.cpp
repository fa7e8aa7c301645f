#include "api/api_interface.h"
#include "config/app_config.h"
#include "controllers/file_import_controller.h"
#include "features/words_csv.h"
#include "helpers/app_translations.h"
#include "helpers/snack_controller.h"
#include "helpers/snackbar_helper.h"
#include "support/learner_session.h"
#include "support/test_accounts.h"
#include "support/test_decks.h"
#include "support/test_sets.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using Json = nlohmann::ordered_json;

namespace {
struct Stored
{
    QString word;
    QString meaning;
    QString image;
};
} // namespace

// "From a file…" against a real server: a spreadsheet's CSV and an Anki
// deck with pictures land in sets (the pictures uploaded, several at once,
// and served), the CSV export of a set imports back into another, Cancel
// stops after the batch under way, and a file that cannot be read shows its
// error bar.
class FileImportControllerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_session.stop(); }
    void init();

    void spreadsheetCsvLandsInTheSet();
    void deckWordsArriveWithTheirPictures();
    void everyWordKeepsItsOwnPicture();
    void csvExportImportsBackIntoAnotherSet();
    void cancelStopsAfterTheBatchUnderWay();
    void unreadableFileShowsItsError();

private:
    QList<Stored> storedWords(const QString &setId);
    bool importFile(FileImportController &controller, const QString &path);
    QString write(const QString &name, const QByteArray &bytes);
    // The bytes the server serves at a picture's address.
    QByteArray fetch(const QString &address);
    static SnackController *bar() { return SnackbarHelper::instance()->current(); }

    LearnerSession m_session;
    TestAccount m_ana;
    QTemporaryDir m_dir;
    QNetworkAccessManager m_network;
};

void FileImportControllerTest::initTestCase()
{
    const QString failed = m_session.start("Ana", "ana@example.org");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    AppTranslations::instance().init(QStringList{"en_US"});
    AppTranslations::instance().setLanguage("en");
    m_ana = m_session.account();
}

void FileImportControllerTest::init()
{
    SnackbarHelper::closeAll();
    AppConfig::instance().override("server/base_url", m_session.server().baseUrl());
}

QString FileImportControllerTest::write(const QString &name, const QByteArray &bytes)
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return file.fileName();
}

QList<Stored> FileImportControllerTest::storedWords(const QString &setId)
{
    std::optional<Json> reply;
    ApiInteface::get("words", {{"set_id", setId}, {"pageSize", "999999"}}, this,
                     [&](const ApiResult &value) { reply = value.value(); });
    QList<Stored> words;
    if (!QTest::qWaitFor([&] { return reply.has_value(); }, 10000))
        return words;
    for (const Json &word : reply->value("data", Json::array()))
        words.append({QString::fromStdString(word["word"].get<std::string>()),
                      QString::fromStdString(word["meaning"].get<std::string>()),
                      QString::fromStdString(word.value("image", std::string()))});
    return words;
}

QByteArray FileImportControllerTest::fetch(const QString &address)
{
    std::unique_ptr<QNetworkReply> reply(m_network.get(QNetworkRequest(QUrl(address))));
    QSignalSpy done(reply.get(), &QNetworkReply::finished);
    done.wait(10000);
    return reply->readAll();
}

// Opens the file and imports it; true once the import finished.
bool FileImportControllerTest::importFile(FileImportController &controller, const QString &path)
{
    if (!controller.openFile(QUrl::fromLocalFile(path)))
        return false;
    QSignalSpy finished(&controller, &FileImportController::importFinished);
    controller.importWords();
    return controller.importing() && finished.wait(60000) && !controller.importing();
}

void FileImportControllerTest::spreadsheetCsvLandsInTheSet()
{
    // As a spreadsheet saves it: BOM, semicolons, a header, quoted cells, CRLF.
    const QString path = write("vocabulary.csv",
                               "\xEF\xBB\xBF"
                               "Word;Notes;Meaning\r\n"
                               "Cat;animal;gorbeh\r\n"
                               "\"ice cream\";food;\"bastani; sard\"\r\n"
                               "Cat;animal;pishi\r\n"
                               ";;orphan\r\n"
                               "کتاب;thing;book\r\n");
    const QString setId = addTestSet(m_ana, "csv");
    QVERIFY(!setId.isEmpty());
    FileImportController controller;
    controller.setProperty("setId", setId);
    QSignalSpy imported(&controller, &FileImportController::wordsImported);
    QSignalSpy closing(&controller, &FileImportController::closeRequested);
    QVERIFY(controller.openFile(QUrl::fromLocalFile(path)));
    QCOMPARE(controller.fileName(), QStringLiteral("vocabulary.csv"));
    QCOMPARE(controller.kind(), QStringLiteral("table"));
    QCOMPARE(controller.delimiter(), QStringLiteral(";"));
    QVERIFY(controller.headerRow());
    QCOMPARE(controller.columnCount(), 3);
    QCOMPARE(controller.preview().size(), 6);
    QCOMPARE(controller.preview().at(0).toStringList(), (QStringList{"Word", "Notes", "Meaning"}));
    QCOMPARE(controller.meaningColumn(), 2); // by the header's name
    QCOMPARE(controller.wordCount(), 3);     // the repeated word counts once, the row without a word not at all

    QSignalSpy finished(&controller, &FileImportController::importFinished);
    controller.importWords();
    QVERIFY(finished.wait(30000));
    QCOMPARE(imported.size(), 1);
    QCOMPARE(closing.size(), 1);
    QCOMPARE(controller.fileName(), QString()); // done: back to the lines
    const QList<Stored> words = storedWords(setId);
    QCOMPARE(words.size(), 3);
    QCOMPARE(words.at(0).word, QStringLiteral("cat"));
    QCOMPARE(words.at(0).meaning, QStringLiteral("pishi"));
    QCOMPARE(words.at(1).meaning, QStringLiteral("bastani; sard"));
    QCOMPARE(words.at(2).word, QStringLiteral("کتاب"));
}

void FileImportControllerTest::deckWordsArriveWithTheirPictures()
{
    const QByteArray catPicture = TestDecks::png(40, 30, 0xff8800);
    const QByteArray bigPicture = TestDecks::png(2400, 1200, 0x3366ff);
    TestDecks::Deck deck;
    deck.notes = {{"cat", "gorbeh <img src=\"cat.png\">"},
                  {"sky", "<div>aseman</div><img src=\"big.png\">"},
                  {"web", "<img src=\"https://example.org/w.png\">tar"},
                  {"lost", "gomshodeh<img src=\"missing.png\">"},
                  {"odd", "ajib<img src=\"odd.png\">"}};
    deck.media = {{"cat.png", catPicture}, {"big.png", bigPicture}, {"odd.png", "not a picture at all"}};
    const QString path = m_dir.filePath("animals.apkg");
    QVERIFY(TestDecks::write(path, deck));
    const QString setId = addTestSet(m_ana, "deck");
    QVERIFY(!setId.isEmpty());
    FileImportController controller;
    controller.setProperty("setId", setId);
    QVERIFY(controller.openFile(QUrl::fromLocalFile(path)));
    QCOMPARE(controller.kind(), QStringLiteral("deck"));
    QCOMPARE(controller.pictureCount(), 5);
    QSignalSpy finished(&controller, &FileImportController::importFinished);
    controller.importWords();
    QVERIFY(finished.wait(60000));

    const QList<Stored> words = storedWords(setId);
    QCOMPARE(words.size(), 5);
    QCOMPARE(words.at(0).meaning, QStringLiteral("gorbeh"));
    QCOMPARE(words.at(2).image, QStringLiteral("https://example.org/w.png"));
    QCOMPARE(words.at(3).image, QString()); // not in the deck
    QCOMPARE(words.at(4).image, QString()); // no picture Qt reads
    // The pictures are served by the server at their address; a large one was made smaller.
    QVERIFY(words.at(0).image.startsWith(m_session.server().rootUrl() + "pictures/"));
    QCOMPARE(fetch(words.at(0).image), catPicture);
    QImage sky;
    QVERIFY(sky.loadFromData(fetch(words.at(1).image)));
    QCOMPARE(sky.size(), QSize(800, 400));
}

// Pictures go up several at a time, yet each word gets its own, in the
// words' order, the progress climbs batch by batch, and Cancel during the
// first batch keeps that batch whole, pictures included.
void FileImportControllerTest::everyWordKeepsItsOwnPicture()
{
    TestDecks::Deck deck;
    QList<QByteArray> pictures;
    for (int i = 0; i < 130; ++i) {
        const QString name = QStringLiteral("p%1.png").arg(i);
        deck.notes.append({QStringLiteral("w%1").arg(i), QStringLiteral("m%1<img src=\"%2\">").arg(i).arg(name)});
        pictures.append(TestDecks::png(4 + i % 7, 4, 0x010203u * quint32(i + 1)));
        deck.media.insert(name, pictures.last());
    }
    const QString path = m_dir.filePath("pictured.apkg");
    QVERIFY(TestDecks::write(path, deck));

    const QString setId = addTestSet(m_ana, "pictured");
    FileImportController controller;
    controller.setProperty("setId", setId);
    QList<int> progress;
    connect(&controller, &FileImportController::progressChanged, this,
            [&] { progress.append(controller.progressDone()); });
    QVERIFY(importFile(controller, path));
    QCOMPARE(progress, (QList<int>{0, 100, 130}));
    const QList<Stored> words = storedWords(setId);
    QCOMPARE(words.size(), 130);
    for (int i = 0; i < words.size(); ++i) {
        QCOMPARE(words.at(i).word, QStringLiteral("w%1").arg(i));
        QCOMPARE(fetch(words.at(i).image), pictures.at(i));
    }

    const QString cancelled = addTestSet(m_ana, "pictured, cancelled");
    controller.setProperty("setId", cancelled);
    QVERIFY(controller.openFile(QUrl::fromLocalFile(path)));
    QSignalSpy finished(&controller, &FileImportController::importFinished);
    controller.importWords();
    controller.cancel();
    QVERIFY(finished.wait(60000));
    QCOMPARE(bar()->message, QStringLiteral("Import cancelled. 100 words were added."));
    const QList<Stored> kept = storedWords(cancelled);
    QCOMPARE(kept.size(), 100);
    QCOMPARE(kept.last().word, QStringLiteral("w99"));
    QCOMPARE(fetch(kept.last().image), pictures.at(99));
}

void FileImportControllerTest::csvExportImportsBackIntoAnotherSet()
{
    const QString from = addTestSet(m_ana, "export from");
    QVERIFY(!from.isEmpty());
    FileImportController controller;
    controller.setProperty("setId", from);
    QVERIFY(importFile(controller, write("cards.txt", "sun\tkhorshid, the star\nmoon\tmah \"light\"\n")));
    QList<WordPair> pairs;
    for (const Stored &word : storedWords(from))
        pairs.append({word.word, word.meaning});
    QCOMPARE(pairs.size(), 2);

    const QString exported = m_dir.filePath("export.csv");
    QVERIFY(WordsCsv::save(pairs, exported));
    const QString to = addTestSet(m_ana, "export to");
    controller.setProperty("setId", to);
    QVERIFY(importFile(controller, exported));
    QList<WordPair> back;
    for (const Stored &word : storedWords(to))
        back.append({word.word, word.meaning});
    QCOMPARE(back, pairs);
}

void FileImportControllerTest::cancelStopsAfterTheBatchUnderWay()
{
    QByteArray csv = "word,meaning\n";
    for (int i = 0; i < 250; ++i)
        csv += QStringLiteral("w%1,m%1\n").arg(i).toUtf8();
    const QString setId = addTestSet(m_ana, "cancel");
    FileImportController controller;
    controller.setProperty("setId", setId);
    QVERIFY(controller.openFile(QUrl::fromLocalFile(write("many.csv", csv))));
    QCOMPARE(controller.wordCount(), 250);
    QSignalSpy finished(&controller, &FileImportController::importFinished);
    QSignalSpy closing(&controller, &FileImportController::closeRequested);
    controller.importWords();
    controller.cancel();
    QVERIFY(finished.wait(30000));
    QCOMPARE(storedWords(setId).size(), 100); // the first batch
    QCOMPARE(closing.size(), 0);
    QVERIFY(bar());
    QCOMPARE(bar()->message, QStringLiteral("Import cancelled. 100 words were added."));
    QCOMPARE(controller.fileName(), QStringLiteral("many.csv")); // still there to import again
}

void FileImportControllerTest::unreadableFileShowsItsError()
{
    FileImportController controller;
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("the file was not read"));
    QVERIFY(!controller.openFile(QUrl::fromLocalFile(write("fake.apkg", "hello"))));
    QVERIFY(bar());
    QCOMPARE(bar()->message, QStringLiteral("This file is not an Anki deck."));
    QCOMPARE(controller.fileName(), QString());
}

QTEST_MAIN(FileImportControllerTest)
#include "file_import_controller_test.moc"
