/*
 * Runs the application's own window against a test server. It checks the sets screen, folder mode,
 * the photo picker of the folder dialog, the public sets screen, dialogs the server refuses, and
 * how rows are reused on a reload. initTestCase points the config folder, the data folder and the
 * secret store at a temporary home, then signs up and signs in a test account, adds the set
 * "Animals" and opens "/sets". Later slots build on that set and on each other, since Qt Test runs
 * them in the order declared. Any message the ForeignMessages collector gathers during the run
 * fails the suite at cleanup, after the server has stopped.
 */
#include "api/folders.h"
#include "api/sets.h"
#include "config/app_config.h"
#include "controllers/sets_controller.h"
#include "core/languages.h"
#include "features/language_helper.h"
#include "helpers/snack_controller.h"
#include "helpers/snackbar_helper.h"
#include "navigation/navigator.h"
#include "support/foreign_messages.h"
#include "support/quick_items.h"
#include "support/running_app.h"
#include "support/test_accounts.h"
#include "support/test_server.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

// The sets, public sets and photo picker screens as QML, against a real server.
class SetsScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void setRowsShowProgressMarks();
    void folderStripAndFolderMode();
    void photoPickerStates();
    void publicSetsScreen();
    void refusedDialogsKeepWhatWasTyped();
    void reloadMovesRowsInPlace();

private:
    QQuickItem *currentPage();
    QQuickItem *find(const QString &name);
    QObject *findObject(const QString &name);

    // A temporary home for the config and data folders set in initTestCase; it is removed when the
    // test object is destroyed.
    QTemporaryDir m_home;
    // Collects messages during the run; it is read and then destroyed in cleanupTestCase.
    std::unique_ptr<ForeignMessages> m_foreign;
    TestServer m_server;
    RunningApp m_app;
    QQuickWindow *m_window = nullptr;
    TestAccount m_ana;
    QString m_setId;
};

void SetsScreenTest::initTestCase()
{
    // Set before the app starts, so its settings and data land in the temporary home.
    qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
    qputenv("VOCABY_SECRET_STORE", "file");
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    // Sends the photo picker's image searches to the test server as well.
    AppConfig::instance().override("services/image_search_url", m_server.rootUrl());
    m_foreign = std::make_unique<ForeignMessages>();

    const QString failed = m_app.start(QSize(900, 800));
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    m_window = m_app.window();

    m_ana = signUp(m_server, "Ana", "ana@example.org");
    QVERIFY(signInAs(m_ana));
    std::optional<ApiResult> added;
    Sets::addSet("Animals", "zoo", m_ana.email, "de", "fr", "", this, [&](const ApiResult &r) { added = r; });
    QTRY_VERIFY_WITH_TIMEOUT(added.has_value() && added->ok(), 10000);
    // Takes the new set's id from the "_id" field of the reply's "data".
    m_setId = QString::fromStdString(added->value()["data"]["_id"].get<std::string>());
    Navigator::instance()->replaceAll("/sets");
    QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("setsPage"));
}

void SetsScreenTest::cleanupTestCase()
{
    // Read before the collector is destroyed and checked only after the server stops, so a failed
    // check still leaves the server stopped.
    const QStringList foreign = m_foreign->collected();
    m_foreign.reset();
    m_server.stop();
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join('\n')));
}

QQuickItem *SetsScreenTest::currentPage()
{
    return ::currentPage(m_window);
}

QQuickItem *SetsScreenTest::find(const QString &name)
{
    return findItem(m_window, name);
}

// Popups are QObjects of the window; their contents are items of the overlay.
QObject *SetsScreenTest::findObject(const QString &name)
{
    // A popup is found as a QObject child of the window; an item inside a popup is not, so the
    // search falls back to findItem.
    if (QObject *object = m_window->findChild<QObject *>(name))
        return object;
    return findItem(m_window, name);
}

void SetsScreenTest::setRowsShowProgressMarks()
{
    // Rows appear only once the screen has loaded its sets, hence the wait.
    QTRY_VERIFY_WITH_TIMEOUT(find("setRow_" + m_setId), 10000);
    QQuickItem *row = find("setRow_" + m_setId);
    // No word known: the take-off mark.
    QCOMPARE(findItem(row, "trailing")->property("mark").toString(), QStringLiteral("start"));
    QVERIFY(find("sortButton")->isVisible());
    QCOMPARE(find("setsTitle")->property("text").toString(), QStringLiteral("Vocaby"));
    {
        // The title follows a change of the interface language on this screen.
        const auto english = qScopeGuard([] { LanguageHelper::instance().changeLanguage("en"); });
        LanguageHelper::instance().changeLanguage("fa");
        QTRY_COMPARE(find("setsTitle")->property("text").toString(), QStringLiteral("واکابی"));
    }
    QTRY_COMPARE(find("setsTitle")->property("text").toString(), QStringLiteral("Vocaby"));
    // No folder yet: the hint next to "+".
    QTRY_VERIFY_WITH_TIMEOUT(find("addFolderLabel") && find("addFolderLabel")->isVisible(), 10000);
}

void SetsScreenTest::folderStripAndFolderMode()
{
    std::optional<ApiResult> added;
    // The folder is added directly through the API, without the screen, so fetchAllSets is called
    // to reload the screen.
    Folders::addNewFolder("Pets", "", m_ana.email, this, [&](const ApiResult &r) { added = r; });
    QTRY_VERIFY_WITH_TIMEOUT(added.has_value() && added->ok(), 10000);
    const QString folderId = QString::fromStdString(added->value()["data"]["_id"].get<std::string>());
    QObject *controller = currentPage()->property("controller").value<QObject *>();
    QMetaObject::invokeMethod(controller, "fetchAllSets");
    QTRY_VERIFY_WITH_TIMEOUT(find("folderCard_" + folderId), 10000);
    // With one folder present, the hint beside "+" goes away.
    QVERIFY(!find("addFolderLabel")->isVisible());

    // Opening a folder goes through navigation: the address gets the folder id, and the title
    // becomes the folder's name.
    QMetaObject::invokeMethod(controller, "loadFolder", Q_ARG(QString, folderId));
    QTRY_COMPARE(Navigator::instance()->currentAddress(), "/sets?folderId=" + folderId);
    QTRY_COMPARE_WITH_TIMEOUT(findItem(currentPage(), "setsTitle")->property("text").toString(), QStringLiteral("Pets"),
                              10000);
    QQuickItem *back = findItem(currentPage(), "backButton");
    QVERIFY(back);
    // The folder holds no set yet.
    QTRY_VERIFY_WITH_TIMEOUT(findItem(currentPage(), "emptySets")->isVisible(), 10000);
    // Presses the back button by emitting its clicked signal rather than sending a mouse event.
    QMetaObject::invokeMethod(back, "clicked");
    QTRY_COMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/sets"));
    QTRY_VERIFY_WITH_TIMEOUT(findItem(currentPage(), "setRow_" + m_setId), 10000);
}

void SetsScreenTest::photoPickerStates()
{
    QObject *dialog = findObject("folderEditDialog");
    QVERIFY(dialog);
    QMetaObject::invokeMethod(dialog, "openFor", Q_ARG(QVariant, QVariant()));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QObject *photos = findObject("photosDialog");
    QVERIFY(photos);
    // An empty search sends nothing and waits.
    QMetaObject::invokeMethod(photos, "showPhotoGridDialog", Q_ARG(QVariant, QString()));
    QTRY_VERIFY(photos->property("opened").toBool());
    QObject *message = findObject("photoMessage");
    QCOMPARE(message->property("text").toString(), QStringLiteral("Loading Photos..."));
    QVERIFY(!findObject("photoNextButton")->property("enabled").toBool());

    QObject *field = findObject("photoSearchField");
    field->setProperty("text", "cat");
    QMetaObject::invokeMethod(findObject("photoSearchButton"), "clicked");
    QTRY_VERIFY_WITH_TIMEOUT(findObject("photoTile_0"), 10000);
    // The back button is disabled on the results of a fresh search.
    QVERIFY(!findObject("photoBackButton")->property("enabled").toBool());

    // A query expected to match nothing, so the message turns into "No photos found" and stays
    // visible.
    field->setProperty("text", "qwertyzxcvb");
    QMetaObject::invokeMethod(findObject("photoSearchButton"), "clicked");
    QTRY_COMPARE_WITH_TIMEOUT(message->property("text").toString(), QStringLiteral("No photos found"), 10000);
    QVERIFY(message->property("visible").toBool());

    // Picking closes only the picker; the folder dialog shows the picture.
    field->setProperty("text", "apple");
    QMetaObject::invokeMethod(findObject("photoSearchButton"), "clicked");
    QTRY_VERIFY_WITH_TIMEOUT(findObject("photoTile_0"), 10000);
    QMetaObject::invokeMethod(findObject("photoTile_0"), "clicked");
    QTRY_VERIFY(!photos->property("opened").toBool());
    QVERIFY(dialog->property("opened").toBool());
    // The chosen picture's thumbnail address is now the dialog's image.
    QVERIFY(dialog->property("image").toString().contains("/v1/images/thumbnails/"));
    QMetaObject::invokeMethod(dialog, "close");
}

void SetsScreenTest::publicSetsScreen()
{
    Navigator::instance()->push("/public_sets");
    QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("publicSetsPage"));
    // Nothing is public yet.
    QTRY_VERIFY_WITH_TIMEOUT(findItem(currentPage(), "emptyListLabel")->isVisible(), 10000);
    Navigator::instance()->back();
    QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("setsPage"));
}

// The server refuses an empty title: the bar says so above the dialog, which
// stays open with everything typed.
void SetsScreenTest::refusedDialogsKeepWhatWasTyped()
{
    QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("setsPage"));
    // One entry per dialog: its object name, the field typed into, the text and the confirm
    // button. The set dialog gets only a description and the folder dialog a title made of spaces,
    // so both titles are empty as far as the server is concerned.
    struct Case
    {
        const char *dialog;
        const char *field;
        const char *text;
        const char *confirm;
    };
    const Case cases[] = {{"setDialog", "setDescriptionField", "words of the kitchen", "setConfirmButton"},
                          {"folderEditDialog", "folderTitleField", "   ", "folderSaveButton"}};
    for (const Case &c : cases) {
        // Clears earlier snackbars, so the current one checked below comes from this confirm.
        SnackbarHelper::closeAll();
        QObject *dialog = currentPage()->findChild<QObject *>(c.dialog);
        QVERIFY(dialog);
        QMetaObject::invokeMethod(dialog, "openFor", Q_ARG(QVariant, QVariant()));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QObject *field = dialog->findChild<QObject *>(c.field);
        QVERIFY(field);
        field->setProperty("text", QString::fromUtf8(c.text));
        QMetaObject::invokeMethod(dialog->findChild<QObject *>(c.confirm), "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(SnackbarHelper::instance()->current()
                                     && SnackbarHelper::instance()->current()->title == QStringLiteral("Error"),
                                 10000);
        QCOMPARE(SnackbarHelper::instance()->current()->message, QStringLiteral("This field is required"));
        QVERIFY2(dialog->property("opened").toBool(), c.dialog);
        QCOMPARE(field->property("text").toString(), QString::fromUtf8(c.text));
        // Waits until the dialog is closed before the next case uses the page.
        QMetaObject::invokeMethod(dialog, "close");
        QTRY_VERIFY(!dialog->property("opened").toBool());
    }
}

// A renamed set that changes place under the title order moves on screen after
// the reload; the rows of the other sets stay the items they were.
void SetsScreenTest::reloadMovesRowsInPlace()
{
    SnackbarHelper::closeAll();
    Navigator::instance()->replaceAll("/sets");
    QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("setsPage"));
    auto *sets = qobject_cast<SetsController *>(currentPage()->property("controller").value<QObject *>());
    QVERIFY(sets);
    // Together with "Animals" from initTestCase, the account now has three sets.
    for (const char *title : {"Birds", "Cars"}) {
        std::optional<ApiResult> added;
        Sets::addSet(title, "", m_ana.email, "de", "fr", "", this, [&](const ApiResult &r) { added = r; });
        QTRY_VERIFY_WITH_TIMEOUT(added.has_value() && added->ok(), 10000);
    }
    sets->fetchAllSets();
    QTRY_VERIFY_WITH_TIMEOUT(sets->sets().size() >= 3, 10000);
    // Calls sortTo only when needed, so the order is by title either way.
    if (sets->sortBy() != "title")
        sets->sortTo("title");
    // True when every set, in the controller's order, has a row and each row lies lower on screen
    // than the one before; false while any row is missing or out of place.
    const auto rowsFollowTheList = [&] {
        qreal above = -1;
        for (const SetModel &set : sets->sets()) {
            QQuickItem *row = find("setRow_" + set.id);
            if (!row || row->y() <= above)
                return false;
            above = row->y();
        }
        return true;
    };
    QTRY_VERIFY(rowsFollowTheList());
    // Returns an empty string when no set has that title.
    const auto idOf = [&](const QString &title) {
        for (const SetModel &set : sets->sets()) {
            if (set.title == title)
                return set.id;
        }
        return QString();
    };
    const QString birds = idOf("Birds");
    const QString cars = idOf("Cars");
    QQuickItem *carsRow = find("setRow_" + cars);
    QVERIFY(carsRow);
    // By title the order is Animals, Birds, Cars, so Birds is at index 1.
    const int before = sets->setList()->indexOf(&SetModel::id, birds);

    // Birds becomes Zebras, which sorts last: Animals, Cars, Zebras, so its index changes to 2.
    sets->confirmSet(birds, "Zebras", "", "de", "fr");
    QTRY_VERIFY_WITH_TIMEOUT(sets->setList()->indexOf(&SetModel::id, birds) != before, 10000);
    QTRY_VERIFY(rowsFollowTheList());
    // The same item pointer shows that the Cars row was kept and moved, not created anew.
    QCOMPARE(find("setRow_" + cars), carsRow);
}

QTEST_MAIN(SetsScreenTest)
#include "sets_screen_test.moc"
