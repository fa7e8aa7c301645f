/*
 * Drives the search screen and the import dialog as a user would, with key presses and mouse
 * clicks on one window built from inline QML, against the server that the learner session starts.
 * initTestCase signs in, creates a set and stores thirty words in it before the window exists, so
 * the search tests have something to find. Qt Test runs the slots in the order they are declared,
 * and the words each test adds carry over to the next. So the search for "heron" runs before the
 * file import stores "heron", and the count of 31 after the first import includes the thirty
 * seeded words. storedWords asks the server directly, to check what each import really stored.
 */
#include "api/api_interface.h"
#include "controllers/word_importer.h"
#include "helpers/app_translations.h"
#include "helpers/snack_controller.h"
#include "helpers/snackbar_helper.h"
#include "navigation/navigator.h"
#include "support/learner_session.h"
#include "support/test_accounts.h"
#include "support/test_sets.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

// The word search screen and the import dialog, loaded as QML against a
// real server and driven by keys and clicks.
class SearchAndImportScreensTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void searchShowsPagesAndOpensASet();
    void searchWithoutMatchesSaysSo();
    void importDialogAddsAndCloses();
    void importDialogShowsItsProgress();
    void generateWithAnEmptyFieldAsksForText();
    void importDialogReadsAFile();

private:
    // Looks an item up by object name anywhere under the window and returns null when none
    // matches, so callers verify the result before using it.
    QQuickItem *item(const char *name) const { return m_window->findChild<QQuickItem *>(name); }
    QObject *object(const char *name) const { return m_window->findChild<QObject *>(name); }
    // Clicks the centre of the item, mapped to scene coordinates, so the event goes through the
    // window's own hit testing like a real click; a null target fails the test.
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }
    // Sends each character as a key press to the window, so the text reaches whichever item has
    // focus; each character goes through toLatin1, so only Latin-1 text arrives as written.
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    }
    void submitQuery(const QString &text);
    int storedWords();

    // Owns the server and the signed-in account for the whole run; it is stopped in
    // cleanupTestCase, after the engine.
    LearnerSession m_session;
    TestAccount m_ana;
    QString m_setId;
    // Holds the QML engine; m_window points at its single root object and is valid only while the
    // engine lives.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

// Every value a property of a QML object takes, from now on.
class PropertyLog : public QObject
{
    Q_OBJECT
public:
    // Connects to the notify signal of the named property, so values gets every new value in order
    // from construction on; values is public so a test can clear it and start counting later.
    PropertyLog(QObject *target, const char *name)
        : m_property(target, QString::fromLatin1(name))
    {
        m_property.connectNotifySignal(this, SLOT(note()));
    }
    QList<QVariant> values;

public slots:
    void note() { values.append(m_property.read()); }

private:
    QQmlProperty m_property;
};

void SearchAndImportScreensTest::initTestCase()
{
    // An empty string means the session started; any other string is the error that is shown on
    // failure.
    const QString failed = m_session.start("Ana", "ana@example.org");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // English is chosen so that the texts compared below, such as "The list is empty!" and "Please
    // write something", are the English ones.
    AppTranslations::instance().init(QStringList{"en_US"});
    AppTranslations::instance().setLanguage("en");
    m_ana = m_session.account();
    m_setId = addTestSet(m_ana, "birds");
    QVERIFY(!m_setId.isEmpty());
    QList<WordPair> pairs;
    // Builds crow01 to crow30: the width of 2 and the zero fill turn i = 7 into "crow07". Thirty
    // words are more than the first result page of 20 holds, which the paging test relies on.
    for (int i = 1; i <= 30; ++i)
        pairs.append({QStringLiteral("crow%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("kalagh")});
    std::optional<WordImporter::Result> result;
    // The callback writes into result by reference, so the wait below must not end before it has
    // run; an empty notAdded means all thirty words were stored.
    WordImporter::addAll(pairs, WordImporter::wordsEndpoint(m_setId, "en", "fa"), this,
                         [&](const WordImporter::Result &r) { result = r; });
    QVERIFY(QTest::qWaitFor([&] { return result.has_value(); }, 60000) && result->notAdded.isEmpty());

    m_engine = std::make_unique<QQmlApplicationEngine>();
    // QML modules are looked up relative to the folder of the test binary.
    m_engine->addImportPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../../qml"));
    // The set id is put into %1 by arg, so the import dialog adds words to the seeded set, with en
    // and fa as its languages.
    m_engine->loadData(QStringLiteral(R"(
        import QtQuick
        import QtQuick.Controls
        import Vocaby
        ApplicationWindow {
            width: 500; height: 700; visible: true
            SearchBarScreen { anchors.fill: parent }
            ImportWordsDialog { setId: "%1"; from: "en"; to: "fa" }
            SnackbarOverlay { anchors.fill: parent; z: 100 }
        })")
                           .arg(m_setId)
                           .toUtf8());
    // A single root object shows the inline QML compiled; a QML error leaves the list empty.
    QCOMPARE(m_engine->rootObjects().size(), 1);
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void SearchAndImportScreensTest::cleanupTestCase()
{
    // The window and its screens are destroyed first, while the server run by the session is still
    // up.
    m_engine.reset();
    m_session.stop();
}

// Empties the field with its clear button first, so each query starts from no text whatever the
// last test left. It then types, checks the field holds exactly that text, and submits with
// Return.
void SearchAndImportScreensTest::submitQuery(const QString &text)
{
    QQuickItem *field = item("searchQueryField");
    QVERIFY(field);
    click(item("searchClearButton"));
    field->forceActiveFocus();
    type(text);
    QCOMPARE(field->property("text").toString(), text);
    QTest::keyClick(m_window, Qt::Key_Return);
}

void SearchAndImportScreensTest::searchShowsPagesAndOpensASet()
{
    submitQuery("crow");
    QQuickItem *list = item("searchResults");
    QVERIFY(list);
    QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), 10000);
    // The first page holds twenty of the thirty matches.
    QCOMPARE(list->property("count").toInt(), 20);
    // Scrolling to the end brings the second page.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    // Reaching the end loads the remaining ten matches: 20 + 10 = 30.
    QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 30, 10000);
    QVERIFY(!item("searchEmptyLabel")->isVisible());

    // Scrolling back gives index 0 a delegate again; itemAtIndex returns null for an index that
    // has none, so the call is retried.
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    QQuickItem *first = nullptr;
    QTRY_VERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0))
                && first);
    QCOMPARE(first->objectName(), QStringLiteral("searchResult_0"));
    // Starts from a known address, so the comparison below proves the click navigated to the words
    // screen of the seeded set, with its two languages.
    Navigator::instance()->replaceAll("/sets");
    click(first);
    QTRY_COMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/words?setId=%1&from=en&to=fa").arg(m_setId));
}

void SearchAndImportScreensTest::searchWithoutMatchesSaysSo()
{
    // No seeded word matches "heron"; the file import that stores it runs later.
    submitQuery("heron");
    QQuickItem *empty = item("searchEmptyLabel");
    QVERIFY(empty);
    QTRY_VERIFY_WITH_TIMEOUT(empty->isVisible(), 10000);
    QCOMPARE(empty->property("text").toString(), QStringLiteral("The list is empty!"));
    QVERIFY(!item("searchResults")->isVisible());
}

int SearchAndImportScreensTest::storedWords()
{
    std::optional<int> count;
    // The very large page size asks for every word in a single reply, so the size of "data" is the
    // whole count; a reply without "data" counts as zero.
    ApiInteface::get("words", {{"set_id", m_setId}, {"pageSize", "999999"}}, this, [&](const ApiResult &reply) {
        count = int(reply.value().value("data", nlohmann::ordered_json::array()).size());
    });
    // Returns -1 when no reply comes within ten seconds, and -1 fails any comparison with a real
    // count.
    return QTest::qWaitFor([&] { return count.has_value(); }, 10000) ? *count : -1;
}

void SearchAndImportScreensTest::importDialogAddsAndCloses()
{
    QObject *dialog = object("importWordsDialog");
    QVERIFY(dialog);
    QSignalSpy imported(dialog, SIGNAL(wordsImported()));
    QMetaObject::invokeMethod(dialog, "open");
    QTRY_VERIFY(dialog->property("opened").toBool());
    QQuickItem *field = item("importWordsField");
    QVERIFY(field);
    field->forceActiveFocus();
    // Two lines are entered: "owl = joghd", then "not a line", which has no separator. Only the
    // first is stored, so the count becomes 30 + 1 = 31.
    type("owl = joghd");
    QTest::keyClick(m_window, Qt::Key_Return);
    type("not a line");
    click(item("importAddButton"));
    QVERIFY(imported.wait(10000));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // A successful add leaves the field empty for the next opening.
    QCOMPARE(field->property("text").toString(), QString());
    QCOMPARE(storedWords(), 31);
}

void SearchAndImportScreensTest::importDialogShowsItsProgress()
{
    QObject *dialog = object("importWordsDialog");
    QMetaObject::invokeMethod(dialog, "open");
    QTRY_VERIFY(dialog->property("opened").toBool());
    QQuickItem *bar = item("importProgress");
    QVERIFY(bar);
    QVERIFY(!bar->isVisible());
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines.append(QStringLiteral("owlet%1 = joghd").arg(i));
    // Sets 120 lines, owlet0 to owlet119, as the field's text in one step rather than typing them.
    item("importWordsField")->setProperty("text", lines.join('\n'));
    // Read before the spy and the log exist, so the final comparison counts only this import's
    // words.
    const int before = storedWords();
    QSignalSpy imported(dialog, SIGNAL(wordsImported()));
    PropertyLog positions(bar, "position");
    click(item("importAddButton"));
    // A determinate bar over the lines while they are sent.
    QVERIFY(bar->isVisible());
    QVERIFY(!bar->property("indeterminate").toBool());
    QCOMPARE(bar->property("to").toReal(), 120.0);
    QCOMPARE(bar->property("value").toReal(), 0.0);
    // Drops the values noted so far, so the log holds only the changes made while the lines are
    // sent.
    positions.values.clear();
    QVERIFY(imported.wait(30000));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QVERIFY(!bar->isVisible());
    // It filled up step by step.
    QVERIFY(positions.values.size() > 1);
    QCOMPARE(positions.values.last().toReal(), 1.0);
    for (qsizetype i = 1; i < positions.values.size(); ++i)
        QVERIFY(positions.values.at(i).toReal() > positions.values.at(i - 1).toReal());
    QCOMPARE(storedWords(), before + 120);
}

void SearchAndImportScreensTest::generateWithAnEmptyFieldAsksForText()
{
    QObject *dialog = object("importWordsDialog");
    QMetaObject::invokeMethod(dialog, "open");
    QTRY_VERIFY(dialog->property("opened").toBool());
    // With the field empty, nothing is sent: a snackbar asks for text and the waiting layer stays
    // hidden.
    click(item("importGenerateButton"));
    SnackController *bar = SnackbarHelper::instance()->current();
    QVERIFY(bar && bar->isShown());
    QCOMPARE(bar->message, QStringLiteral("Please write something"));
    QVERIFY(!object("waitingLayer")->property("visible").toBool());

    // With a topic, the waiting layer covers the window until the reply.
    item("importWordsField")->setProperty("text", "bird");
    click(item("importGenerateButton"));
    // Checked straight after the click, while the request is still running.
    QVERIFY(object("waitingLayer")->property("visible").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(!object("waitingLayer")->property("visible").toBool(), kAssistantReplyMs);
    // The dialog stays open after the reply arrives.
    QVERIFY(dialog->property("visible").toBool());
}

// "From a file…": the dialog shows the file's preview and reading choices
// in place of the lines, a choice re-reads it, and "Import" stores its words
// and closes; the next opening shows the lines again.
void SearchAndImportScreensTest::importDialogReadsAFile()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("birds.csv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Semicolon-separated content with a header row and two data rows; the meaning is in the third
    // column.
    file.write("word;note;meaning\nheron;tall;harun\nwren;small;cheshmak\n");
    file.close();
    QObject *dialog = object("importWordsDialog");
    const int before = storedWords();
    // openFile takes the file URL as a QVariant and opens the dialog in file mode, which replaces
    // the lines field.
    QMetaObject::invokeMethod(dialog, "openFile", Q_ARG(QVariant, QUrl::fromLocalFile(file.fileName())));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QVERIFY(dialog->property("fileMode").toBool());
    QVERIFY(item("importFileName")->isVisible());
    QCOMPARE(item("importFileName")->property("text").toString(), QStringLiteral("birds.csv"));
    QVERIFY(!item("importWordsField")->isVisible());
    QVERIFY(!item("importGenerateButton")->isVisible());
    // The index is a position in the delimiter list, chosen when the dialog read the file.
    QCOMPARE(item("importDelimiter")->property("currentIndex").toInt(), 1); // semicolon
    QVERIFY(item("importHeaderRow")->property("checked").toBool());
    QCOMPARE(item("importMeaningColumn")->property("currentIndex").toInt(), 2); // named "meaning"
    QCOMPARE(item("importMeaningColumn")->property("displayText").toString(), QStringLiteral("meaning"));
    QCOMPARE(item("importWordCount")->property("text").toString(), QStringLiteral("2 words will be imported."));
    // With the header unchecked, the first row is read as a word too, so 2 + 1 = 3; the second
    // click turns the header back on before importing.
    click(item("importHeaderRow"));
    QCOMPARE(item("importWordCount")->property("text").toString(), QStringLiteral("3 words will be imported."));
    click(item("importHeaderRow"));
    QCOMPARE(item("importAddButton")->property("text").toString(), QStringLiteral("Import"));

    QSignalSpy imported(dialog, SIGNAL(wordsImported()));
    click(item("importAddButton"));
    QVERIFY(imported.wait(20000));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // Only the two data rows are stored.
    QCOMPARE(storedWords(), before + 2);
    // A plain open leaves file mode, so the lines field shows again.
    QMetaObject::invokeMethod(dialog, "open");
    QTRY_VERIFY(dialog->property("opened").toBool());
    QVERIFY(!dialog->property("fileMode").toBool());
    QVERIFY(item("importWordsField")->isVisible());
    QMetaObject::invokeMethod(dialog, "close");
}

QTEST_MAIN(SearchAndImportScreensTest)
#include "search_and_import_screens_test.moc"
