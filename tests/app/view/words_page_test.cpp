/*
 * Drives the real words page, the bulk word editor, the exam dialog and file drops in an app
 * started offscreen, against a test server with one signed-up account. initTestCase starts the
 * server, signs up, starts the app in an 800 by 900 window and signs in. Each test then builds its
 * own set through the Words API with makeSet, opens an address through the running app and waits
 * on the page's items by object name. shownWords and textsOf read list rows through the visual
 * tree and sort them by scene y. dropFile sends the enter, move and drop events a file manager
 * would send.
 */
#include "api/words.h"
#include "helpers/snack_controller.h"
#include "helpers/snackbar_helper.h"
#include "navigation/navigator.h"
#include "support/isolated_environment.h"
#include "support/quick_items.h"
#include "support/running_app.h"
#include "support/test_accounts.h"
#include "support/test_decks.h"
#include "support/test_server.h"
#include "support/test_sets.h"

#include <QFile>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The words screen as a learner sees it: the real page under the offscreen
// platform, against the real server.
class WordsPageTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // The server is stopped once, after every slot has run.
    void cleanupTestCase() { m_server.stop(); }

    void listShowsTheServersWords();
    void emptySetShowsTheEmptyState();
    void editorShowsEveryWordAndABlankRow();
    void closingTheEditorReloadsTheWords();
    void examLauncherPushesTheChosenExam_data();
    void examLauncherPushesTheChosenExam();
    void droppedFileOpensTheImportDialog_data();
    void droppedFileOpensTheImportDialog();

private:
    QQuickItem *page() const { return m_app.page(); }
    QQuickItem *item(const char *name) const { return m_app.child(name); }
    bool open(const QString &address, const QString &pageName) { return m_app.open(address, pageName); }
    // Returns the new set's id, or an empty string if any word fails to add; callers check for
    // empty.
    QString makeSet(const QString &title, const QStringList &words);
    QStringList shownWords(QQuickItem *list) const;
    // Drags the file's address onto the window's centre and drops it there, as
    // a file manager does; whether the window took the drag.
    bool dropFile(const QString &path);

    std::unique_ptr<IsolatedEnvironment> m_environment;
    TestServer m_server;
    TestAccount m_account;
    RunningApp m_app;
};

void WordsPageTest::initTestCase()
{
    m_environment = std::make_unique<IsolatedEnvironment>();
    QString error;
    // On failure the server's error text is printed with the verdict.
    QVERIFY2(m_server.start(&error), qPrintable(error));
    // Every set created by the tests belongs to this account; an empty userId means sign-up
    // failed.
    m_account = signUp(m_server, "Noor", "noor@example.org");
    QVERIFY(!m_account.userId.isEmpty());
    // start returns an error text, which is empty when the app came up.
    const QString failed = m_app.start(QSize(800, 900));
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(signInAs(m_account));
}

QString WordsPageTest::makeSet(const QString &title, const QStringList &words)
{
    const QString setId = addTestSet(m_account, title);
    for (const QString &word : words) {
        std::optional<ParseResult<bool>> done;
        // Each word gets the meaning word plus "-m", e.g. one gets one-m, which the editor test
        // reads back; the callback stores the parsed result in done.
        Words::addWord("en", word + "-m", setId, "fa", word, std::nullopt, this, [&](const auto &r) { done = r; });
        // Words are added one at a time, each with up to 10 seconds; a timeout, a parse error or a
        // false result ends with an empty id, and any words already added stay in the set.
        if (!QTest::qWaitFor([&] { return done.has_value(); }, 10000) || !done->ok() || !done->value())
            return QString();
    }
    return setId;
}

// Every item under root in the visual tree (list rows are not QObject
// children of their list).
static QList<QQuickItem *> itemsUnder(QQuickItem *root)
{
    // Depth first: each child comes right before its own descendants.
    QList<QQuickItem *> items;
    for (QQuickItem *child : root->childItems())
        items << child << itemsUnder(child);
    return items;
}

// Texts of the visible items named name under root, top to bottom.
static QStringList textsOf(QQuickItem *root, const QString &name, const char *property)
{
    // Rows are keyed by scene y so values() returns them top to bottom; two visible items at the
    // same y would keep only the last one inserted.
    QMap<qreal, QString> rows;
    for (QQuickItem *item : itemsUnder(root)) {
        if (item->objectName() == name && item->isVisible())
            rows.insert(item->mapToScene(QPointF()).y(), item->property(property).toString());
    }
    return rows.values();
}

QStringList WordsPageTest::shownWords(QQuickItem *list) const
{
    return textsOf(list, "wordText", "text");
}

void WordsPageTest::listShowsTheServersWords()
{
    // The words are added as cherry, apple, banana.
    const QString setId = makeSet("Fruit", {"cherry", "apple", "banana"});
    QVERIFY(!setId.isEmpty());
    QVERIFY(open(QStringLiteral("/words/?setId=%1&from=en&to=fa").arg(setId), "wordsPage"));
    QObject *controller = page()->property("controller").value<QObject *>();
    QVERIFY(controller);
    QQuickItem *list = item("wordList");
    QVERIFY(list);
    // Waits up to 10 seconds for the three words from the server to load and the list to show.
    QTRY_VERIFY_WITH_TIMEOUT(list->isVisible() && list->property("count").toInt() == 3, 10000);
    QVERIFY(!item("emptyWords")->isVisible());
    QVERIFY(!item("wordPlaceholders")->isVisible());
    QCOMPARE(item("wordsTitle")->property("text").toString(), QStringLiteral("Words 3"));
    QStringList shown = shownWords(list);
    // Sorted before comparing, so this check does not depend on the order the list starts in.
    shown.sort();
    QCOMPARE(shown, (QStringList{"apple", "banana", "cherry"}));
    // The rows follow the sort menu's choice.
    QMetaObject::invokeMethod(controller, "sortTo", Q_ARG(QString, "word"), Q_ARG(bool, true));
    // The same sortTo("word", true) call twice flips the order, first to descending and then back
    // to ascending.
    QTRY_COMPARE(shownWords(list), (QStringList{"cherry", "banana", "apple"}));
    QMetaObject::invokeMethod(controller, "sortTo", Q_ARG(QString, "word"), Q_ARG(bool, true));
    QTRY_COMPARE(shownWords(list), (QStringList{"apple", "banana", "cherry"}));
    QMetaObject::invokeMethod(controller, "sortTo", Q_ARG(QString, "date"), Q_ARG(bool, false));
    QMetaObject::invokeMethod(controller, "sortTo", Q_ARG(QString, "date"), Q_ARG(bool, true));
}

void WordsPageTest::emptySetShowsTheEmptyState()
{
    const QString setId = makeSet("Nothing yet", {});
    QVERIFY(!setId.isEmpty());
    QVERIFY(open(QStringLiteral("/words/?setId=%1&from=en&to=fa").arg(setId), "wordsPage"));
    // The first load may already be done by now, so the placeholder check runs only while
    // isLoading is still true.
    QObject *controller = page()->property("controller").value<QObject *>();
    // While the first load runs: placeholders only, never the empty text.
    if (controller->property("isLoading").toBool()) {
        QVERIFY(item("wordPlaceholders")->isVisible());
        QVERIFY(!item("emptyWords")->isVisible());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!controller->property("isLoading").toBool(), 10000);
    QTRY_VERIFY(item("emptyWords")->isVisible());
    QVERIFY(!item("wordPlaceholders")->isVisible());
    QVERIFY(!item("wordList")->isVisible());
    QCOMPARE(item("emptyListLabel")->property("text").toString(), QStringLiteral("The list is empty!"));
    QCOMPARE(item("wordsTitle")->property("text").toString(), QStringLiteral("Words 0"));

    // The plus button puts the bulk editor in the screen's place.
    const int depth = Navigator::instance()->depth();
    QQuickItem *plus = item("emptyAddButton");
    QVERIFY(plus);
    m_app.click(plus);
    // The editor's address keeps the set id and the languages of the words screen.
    QTRY_COMPARE(Navigator::instance()->currentAddress(),
                 QStringLiteral("/edit_words/?setId=%1&from=en&to=fa").arg(setId));
    QCOMPARE(Navigator::instance()->depth(), depth);
}

void WordsPageTest::editorShowsEveryWordAndABlankRow()
{
    const QString setId = makeSet("Editor", {"one", "two", "three"});
    QVERIFY(open(QStringLiteral("/edit_words/?setId=%1&from=en&to=fa").arg(setId), "editWordsPage"));
    QQuickItem *list = item("rowList");
    QVERIFY(list);
    // Three stored words plus one blank row for a new word make 4 rows.
    QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 4, 10000);
    // The blank row is last, and the meanings follow the "-m" pattern from makeSet.
    QTRY_COMPARE(textsOf(list, "wordRowField", "text"), (QStringList{"one", "two", "three", ""}));
    QCOMPARE(textsOf(list, "meaningRowField", "text"), (QStringList{"one-m", "two-m", "three-m", ""}));
}

void WordsPageTest::closingTheEditorReloadsTheWords()
{
    const QString setId = makeSet("Reload", {"one"});
    QVERIFY(open(QStringLiteral("/words/?setId=%1&from=en&to=fa").arg(setId), "wordsPage"));
    // Kept so the test can check that back() returns to this same page object.
    QQuickItem *words = page();
    QQuickItem *list = item("wordList");
    QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 1, 10000);
    // editAll(false) opens the editor in a way that back() later returns to this words page.
    QMetaObject::invokeMethod(page()->property("controller").value<QObject *>(), "editAll", Q_ARG(bool, false));
    auto *stack = m_app.window()->findChild<QQuickItem *>("pageStack");
    // busy false means the stack's transition has ended before the test goes on.
    QTRY_VERIFY(page()->objectName() == "editWordsPage" && !stack->property("busy").toBool());

    // A word stored meanwhile shows once the editor is left.
    std::optional<ParseResult<bool>> added;
    // The second word is added through the API while the editor is shown, so the words page can
    // show it only by loading again.
    Words::addWord("en", "two-m", setId, "fa", "two", std::nullopt, this, [&](const auto &r) { added = r; });
    QTRY_VERIFY_WITH_TIMEOUT(added.has_value() && added->ok(), 10000);
    Navigator::instance()->back();
    QTRY_VERIFY(page() == words && !stack->property("busy").toBool());
    // The count goes from 1 to 2 only if the words page reloads after it is shown again.
    QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 2, 10000);
}

void WordsPageTest::examLauncherPushesTheChosenExam_data()
{
    // rows holds the object names of the dialog rows clicked before OK; query is what the exam
    // address must end with.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("query");
    // With no row clicked, the defaults lang=both and type=mix are expected.
    QTest::newRow("OK at once") << QStringList{} << "&lang=both&type=mix";
    QTest::newRow("source, yes or no") << QStringList{"examLanguage_word", "examType_true_false"}
                                       << "&lang=word&type=true_false";
    QTest::newRow("target, multi choices")
        << QStringList{"examLanguage_meaning", "examType_multiple_choice"} << "&lang=meaning&type=multiple_choice";
}

void WordsPageTest::examLauncherPushesTheChosenExam()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, query);
    // Each data row is a separate call, so the static id lets the first row create the set and the
    // later rows reuse it.
    static QString setId;
    if (setId.isEmpty())
        setId = makeSet("Exam set", {"a", "b", "c", "d"});
    QVERIFY(open(QStringLiteral("/words/?setId=%1&from=en&to=fa").arg(setId), "wordsPage"));
    QObject *controller = page()->property("controller").value<QObject *>();
    QTRY_COMPARE_WITH_TIMEOUT(item("wordList")->property("count").toInt(), 4, 10000);
    auto *dialog = page()->findChild<QObject *>("examDialog");
    QVERIFY(dialog);
    // exam() on the controller opens the dialog found above.
    QMetaObject::invokeMethod(controller, "exam");
    QTRY_VERIFY(dialog->property("opened").toBool());
    // The dialog's rows and buttons, found through its visual tree.
    auto find = [&](const QString &name) -> QQuickItem * {
        for (const char *part : {"contentItem", "footer"}) {
            auto *root = dialog->property(part).value<QQuickItem *>();
            for (QQuickItem *candidate : itemsUnder(root))
                if (candidate->objectName() == name)
                    return candidate;
        }
        return nullptr;
    };
    auto click = [&](QQuickItem *target) {
        // A failing QVERIFY returns only from this lambda: the test is marked failed, but the
        // caller keeps running.
        QVERIFY(target);
        m_app.click(target);
    };
    for (const QString &row : rows)
        click(find(row));
    click(find("examOkButton"));
    // The expected address is the set's exam address followed by the query for the rows chosen.
    QTRY_COMPARE(Navigator::instance()->currentAddress(),
                 QStringLiteral("/exam/?setId=%1&from=en&to=fa").arg(setId) + query);
}

bool WordsPageTest::dropFile(const QString &path)
{
    QQuickWindow *window = m_app.window();
    // The window's centre in window coordinates, used for all three events.
    const QPointF centre(window->width() / 2.0, window->height() / 2.0);
    QMimeData data;
    // The file travels as a local file URL in the MIME data, as in a file manager's drag.
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    // If the window refuses the enter event, no move or drop is sent.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(centre.toPoint(), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    // The result is whether the drop event itself was accepted.
    return drop.isAccepted();
}

// A file dropped on the window: on a set's words, the import dialog opens on
// the file's preview; a file that is no word list gives the error bar and no
// dialog; on a screen without a set, a bar says to open one.
void WordsPageTest::droppedFileOpensTheImportDialog_data()
{
    QTest::addColumn<bool>("onASet");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    // An empty count means no dialog is expected.
    QTest::addColumn<QString>("wordCount"); // the dialog's count; empty: no dialog
    QTest::addColumn<QString>("bar");       // the bar's message; empty: none
    // One header line and three word rows; the expected count is 3, so the header is not counted
    // as a word.
    const QByteArray csv = "term\tdefinition\nheron\tharun\nwren\tcheshmak\nowl\tjoghd\n";
    QTest::newRow("a tab-separated list") << true << "birds.tsv" << csv << "3 words will be imported."
                                          << "";
    // An 8 by 8 picture made by TestDecks, dropped where a word list is expected.
    QTest::newRow("a picture") << true << "heron.png" << TestDecks::png(8, 8, 0x336699) << ""
                               << "This file cannot be read.";
    // An .apkg file that is no deck must give the Anki message, not the general cannot-read one.
    QTest::newRow("a zip that is no deck") << true << "notes.apkg" << QByteArrayLiteral("PK\x03\x04 not a zip") << ""
                                           << "This file is not an Anki deck.";
    // The same list dropped on the sets screen gives no dialog and a bar asking to open a set.
    QTest::newRow("on the sets screen") << false << "birds.tsv" << csv << ""
                                        << "Open a set to import the words of a file into it.";
}

void WordsPageTest::droppedFileOpensTheImportDialog()
{
    QFETCH(bool, onASet);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, wordCount);
    QFETCH(QString, bar);
    // Shared across data rows in the same way as in the exam test.
    static QString setId;
    if (setId.isEmpty())
        setId = makeSet("Drop", {"gull"});
    QVERIFY(onASet ? open(QStringLiteral("/words/?setId=%1&from=en&to=fa").arg(setId), "wordsPage")
                   : open(QStringLiteral("/sets"), "setsPage"));
    // Bars left over from earlier rows are closed, so the check at the end sees only the bar from
    // this drop.
    SnackbarHelper::closeAll();
    // The directory and the file in it are removed when dir goes out of scope at the end of the
    // row.
    QTemporaryDir dir;
    QFile file(dir.filePath(fileName));
    // The write must store every byte before the file is dropped.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    QVERIFY(dropFile(file.fileName()));
    auto *dialog = page()->findChild<QObject *>("importWordsDialog");
    // Only the words page has the import dialog object; on the sets page the lookup gives null.
    QCOMPARE(dialog != nullptr, onASet);
    if (!wordCount.isEmpty()) {
        QTRY_VERIFY(dialog->property("opened").toBool());
        QVERIFY(dialog->property("fileMode").toBool());
        // The dialog stands in the window's overlay, outside the page.
        auto *name = m_app.window()->findChild<QQuickItem *>("importFileName");
        auto *count = m_app.window()->findChild<QQuickItem *>("importWordCount");
        auto *rows = m_app.window()->findChild<QQuickItem *>("importPreview");
        QVERIFY(name && count && rows);
        QCOMPARE(name->property("text").toString(), fileName);
        QCOMPARE(count->property("text").toString(), wordCount);
        QStringList preview;
        for (QQuickItem *cell : itemsUnder(rows)) {
            // Only visible items that have a text property are collected, which gathers the
            // preview's cell texts.
            if (cell->isVisible() && cell->metaObject()->indexOfProperty("text") >= 0)
                preview << cell->property("text").toString();
        }
        // Texts from two different rows and columns must appear; the collected list is printed on
        // failure.
        QVERIFY2(preview.contains("heron") && preview.contains("cheshmak"), qPrintable(preview.join(", ")));
        QMetaObject::invokeMethod(dialog, "close");
        QTRY_VERIFY(!dialog->property("visible").toBool());
    } else if (dialog) {
        // A short wait gives the dialog time in which it could open before the test checks that it
        // stayed hidden.
        QTest::qWait(50);
        QVERIFY(!dialog->property("visible").toBool());
    }
    // current() is null when no bar is shown, which compares as an empty message.
    const SnackController *shown = SnackbarHelper::instance()->current();
    QCOMPARE(shown ? shown->message : QString(), bar);
}

QTEST_MAIN(WordsPageTest)
#include "words_page_test.moc"
