#include "api/folders.h"
#include "api/sets.h"
#include "controllers/set_sort.h"
#include "controllers/sets_controller.h"
#include "helpers/snackbar_helper.h"
#include "helpers/store_helper.h"
#include "support/learner_session.h"
#include "support/test_accounts.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <optional>

// The sets screen's controller and its folder operations against a real server.
class SetsControllerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_session.stop(); }

    void dateSortPutsSetsWithoutCreationTimeLast_data();
    void dateSortPutsSetsWithoutCreationTimeLast();
    void addSortEditPublishDelete();
    void storedSortChoiceIsReadBack();
    void setCreatedInAFolderLandsThere();
    void folderPickerSaveSequence();
    void folderPickerStopsAtTheFirstFailure();
    void folderDialogSavesAndDeleteReloads();
    void refusalsAreShownAndNeverReportedAsSuccess_data();
    void refusalsAreShownAndNeverReportedAsSuccess();

private:
    QList<FolderModel> folders();
    QString folderWith(const QString &title);
    bool waitForSets(SetsController &controller, int count);

    LearnerSession m_session;
    TestAccount m_ana;
};

void SetsControllerTest::initTestCase()
{
    const QString failed = m_session.start("Ana", "ana@example.org");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    m_ana = m_session.account();
}

QList<FolderModel> SetsControllerTest::folders()
{
    std::optional<ParseResult<QList<FolderModel>>> result;
    Folders::getAllFolders({{"email", m_ana.email}}, this, [&](const auto &value) { result = value; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000) || !result->ok())
        return {};
    return result->value();
}

QString SetsControllerTest::folderWith(const QString &title)
{
    for (const FolderModel &folder : folders()) {
        if (folder.title == title)
            return folder.id;
    }
    return QString();
}

bool SetsControllerTest::waitForSets(SetsController &controller, int count)
{
    return QTest::qWaitFor([&] { return !controller.setsLoading() && controller.sets().size() == count; }, 10000);
}

static QStringList titles(const QList<SetModel> &sets)
{
    QStringList out;
    for (const SetModel &set : sets)
        out.append(set.title);
    return out;
}

void SetsControllerTest::dateSortPutsSetsWithoutCreationTimeLast_data()
{
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("ascending") << false << QStringList{"old", "new", "bad", "short"};
    QTest::newRow("descending") << true << QStringList{"new", "old", "bad", "short"};
}

void SetsControllerTest::dateSortPutsSetsWithoutCreationTimeLast()
{
    QFETCH(bool, reverse);
    QFETCH(QStringList, expected);
    auto set = [](const QString &id, const QString &title) {
        SetModel model;
        model.id = id;
        model.title = title;
        return model;
    };
    QList<SetModel> sets = {set("65a1b2c3d4e5f60718293a4", "bad"), set("75a1b2c3d4e5f60718293a4b", "new"),
                            set("", "short"), set("000000000000000000000000", "old")};
    SetSort::sort(sets, "date", reverse);
    QCOMPARE(titles(sets), expected);
}

void SetsControllerTest::addSortEditPublishDelete()
{
    SetsController controller;
    controller.onInit();
    QTRY_VERIFY_WITH_TIMEOUT(!controller.setsLoading(), 10000);
    QVERIFY(controller.sets().isEmpty());
    // First start: date, newest first.
    QCOMPARE(controller.sortBy(), QStringLiteral("date"));
    QVERIFY(controller.reverse());

    QSignalSpy submitted(&controller, &SetsController::setSubmitted);
    controller.confirmSet("", "apple", "fruit words", "de", "fr");
    QTRY_COMPARE_WITH_TIMEOUT(submitted.size(), 1, 10000);
    QVERIFY(waitForSets(controller, 1));
    QTest::qWait(1100); // the next set gets a later creation second
    controller.confirmSet("", "Zoo", "animal   words\n here", "en", "fa");
    QTRY_COMPARE_WITH_TIMEOUT(submitted.size(), 2, 10000);
    QVERIFY(waitForSets(controller, 2));
    QCOMPARE(titles(controller.sets()), (QStringList{"Zoo", "apple"}));
    const SetModel zoo = controller.sets().first();
    QCOMPARE(zoo.from.code, QStringLiteral("en"));
    QCOMPARE(zoo.to.code, QStringLiteral("fa"));
    QCOMPARE(zoo.shortDescription(), QStringLiteral("animal words here"));
    QCOMPARE(controller.sets().last().from.name, QStringLiteral("German"));

    // Title keeps the direction (descending), choosing it again flips it.
    controller.sortTo("title");
    QCOMPARE(titles(controller.sets()), (QStringList{"apple", "Zoo"}));
    QVERIFY(controller.reverse());
    controller.sortTo("title");
    QCOMPARE(titles(controller.sets()), (QStringList{"Zoo", "apple"}));
    QVERIFY(!controller.reverse());
    QTRY_COMPARE(m_session.preferences().values().value("sort_by_sets"), QVariant("title"));
    QTRY_COMPARE(m_session.preferences().values().value("sort_by_revers_sets"), QVariant(false));

    // Edit in place, then publish.
    controller.confirmSet(zoo.id, "Zoo animals", "big", "de", "ar");
    QTRY_COMPARE_WITH_TIMEOUT(submitted.size(), 3, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(
        controller.sets().first().title == "Zoo animals" && controller.sets().first().to.code == "ar", 10000);
    controller.setPublic(zoo.id);
    QVERIFY(controller.sets().first().isPublic); // at once, before the reply
    std::optional<ParseResult<Sets::List>> publicSets;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            publicSets.reset();
            Sets::getAllSets({{"is_public", "true"}}, this, [&](const auto &value) { publicSets = value; });
            QTest::qWaitFor([&] { return publicSets.has_value(); }, 5000);
            return publicSets->ok() && publicSets->value().data.size() == 1;
        }(),
        10000);
    QCOMPARE(publicSets->value().data.first().id, zoo.id);

    // Delete asks first; the action removes the set.
    QSignalSpy confirmed(&controller, &SetsController::deleteConfirmed);
    QSignalSpy deleted(&controller, &SetsController::setDeleted);
    controller.deleteSet(zoo.id);
    SnackController *question = SnackbarHelper::instance()->current();
    QVERIFY(question);
    QCOMPARE(question->message, QStringLiteral("Are you sure to delete this set?"));
    QCOMPARE(question->buttonText, QStringLiteral("Delete"));
    QCOMPARE(deleted.size(), 0);
    SnackbarHelper::instance()->press(question);
    QCOMPARE(confirmed.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(deleted.size(), 1, 10000);
    QVERIFY(waitForSets(controller, 1));
    QCOMPARE(controller.sets().first().title, QStringLiteral("apple"));
}

void SetsControllerTest::storedSortChoiceIsReadBack()
{
    // The previous case left "title", ascending.
    SetsController controller;
    QCOMPARE(controller.sortBy(), QStringLiteral("title"));
    QVERIFY(!controller.reverse());
}

void SetsControllerTest::setCreatedInAFolderLandsThere()
{
    std::optional<ApiResult> added;
    Folders::addNewFolder("Kitchen", "", m_ana.email, this, [&](const ApiResult &r) { added = r; });
    QTRY_VERIFY_WITH_TIMEOUT(added.has_value(), 10000);
    QVERIFY2(added->ok(), qPrintable(added->error()));
    const QString kitchen = folderWith("Kitchen");
    QVERIFY(!kitchen.isEmpty());

    std::optional<ApiResult> result;
    Sets::addSet("Spoons", "", m_ana.email, "en", "fa", kitchen, this, [&](const ApiResult &r) { result = r; });
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 10000);
    QVERIFY2(result->ok(), qPrintable(result->error()));

    std::optional<ParseResult<Sets::List>> inFolder;
    Folders::getSetsByFolderId(kitchen, this, [&](const auto &value) { inFolder = value; });
    QTRY_VERIFY_WITH_TIMEOUT(inFolder.has_value(), 10000);
    QVERIFY2(inFolder->ok(), qPrintable(inFolder->error()));
    QCOMPARE(titles(inFolder->value().data), QStringList{"Spoons"});
}

void SetsControllerTest::folderPickerSaveSequence()
{
    for (const char *title : {"A", "B", "C"}) {
        std::optional<ApiResult> added;
        Folders::addNewFolder(title, "", m_ana.email, this, [&](const ApiResult &r) { added = r; });
        QTRY_VERIFY_WITH_TIMEOUT(added.has_value() && added->ok(), 10000);
    }
    SetsController controller;
    controller.onInit();
    QTRY_VERIFY_WITH_TIMEOUT(
        !controller.setsLoading() && !controller.foldersLoading() && controller.folders().size() == 4, 10000);
    const QString setId = controller.sets().first().id;
    const QString a = folderWith("A"), b = folderWith("B"), c = folderWith("C");

    // In A and B; saved with only B selected.
    controller.saveSetFolders(setId, {a, b});
    QTRY_VERIFY_WITH_TIMEOUT(controller.sets().first().folders.size() == 2, 10000);
    std::optional<bool> ok;
    QList<FolderModel> selected, rest;
    for (const FolderModel &folder : controller.folders())
        (folder.id == b ? selected : rest).append(folder);
    controller.setFolders(setId, selected, rest, [&](bool value) { ok = value; });
    QTRY_VERIFY_WITH_TIMEOUT(ok.has_value(), 10000);
    QVERIFY(*ok);
    for (const FolderModel &folder : folders())
        QCOMPARE(folder.sets.contains(setId), folder.id == b);
    QTRY_COMPARE_WITH_TIMEOUT(controller.sets().first().folders, QStringList{b}, 10000);
    Q_UNUSED(c);
}

void SetsControllerTest::folderPickerStopsAtTheFirstFailure()
{
    SetsController controller;
    controller.onInit();
    QTRY_VERIFY_WITH_TIMEOUT(
        !controller.setsLoading() && !controller.foldersLoading() && !controller.folders().isEmpty(), 10000);
    const QString setId = controller.sets().first().id;
    FolderModel gone;
    gone.id = QStringLiteral("000000000000000000000000");
    FolderModel a, c, b;
    for (const FolderModel &folder : controller.folders()) {
        if (folder.title == "A")
            a = folder;
        if (folder.title == "B")
            b = folder;
        if (folder.title == "C")
            c = folder;
    }
    // Add to A, fail on the unknown folder: C is not added, B keeps the set.
    std::optional<bool> ok;
    controller.setFolders(setId, {a, gone, c}, {b}, [&](bool value) { ok = value; });
    QTRY_VERIFY_WITH_TIMEOUT(ok.has_value(), 10000);
    QVERIFY(!*ok);
    for (const FolderModel &folder : folders()) {
        if (folder.id == a.id || folder.id == b.id)
            QVERIFY2(folder.sets.contains(setId), qPrintable(folder.title));
        if (folder.id == c.id)
            QVERIFY(!folder.sets.contains(setId));
    }
}

void SetsControllerTest::folderDialogSavesAndDeleteReloads()
{
    SetsController controller;
    controller.onInit();
    QTRY_VERIFY_WITH_TIMEOUT(!controller.foldersLoading() && !controller.folders().isEmpty(), 10000);
    const int before = controller.folders().size();
    QSignalSpy saved(&controller, &SetsController::folderSaved);
    controller.saveFolder("", "Pictures", "http://127.0.0.1/cat.svg");
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(controller.folders().size(), before + 1, 10000);
    const QString id = folderWith("Pictures");
    QCOMPARE(controller.getTitle(id), QStringLiteral("Pictures"));
    QCOMPARE(controller.getTitle(""), QStringLiteral("app.title"));

    // Editing keeps the sets of the folder.
    const QString b = folderWith("B");
    controller.saveFolder(b, "B2", "");
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(controller.getTitle(b), QStringLiteral("B2"), 10000);
    for (const FolderModel &folder : controller.folders()) {
        if (folder.id == b)
            QCOMPARE(folder.sets.size(), 1);
    }

    controller.deleteFolder(id);
    SnackController *question = SnackbarHelper::instance()->current();
    QVERIFY(question);
    QCOMPARE(question->message, QStringLiteral("Are you sure to delete this Folder?"));
    SnackbarHelper::instance()->press(question);
    QTRY_COMPARE_WITH_TIMEOUT(controller.folders().size(), before, 10000);
    QCOMPARE(controller.getTitle(id), QStringLiteral("app.title"));
}

using Refusal = std::function<void(SetsController &)>;
Q_DECLARE_METATYPE(Refusal)

void SetsControllerTest::refusalsAreShownAndNeverReportedAsSuccess_data()
{
    QTest::addColumn<Refusal>("act");
    QTest::addColumn<QString>("message");
    const QString missing = QStringLiteral("65a1b2c3d4e5f60718293a4b"); // no such set or folder
    auto confirm = [](SnackController *question) {
        QVERIFY(question);
        SnackbarHelper::instance()->press(question);
    };
    QTest::newRow("set without a title") << Refusal([](SetsController &c) {
        c.confirmSet("", "", "words", "en", "fa");
    }) << "error.field.required";
    QTest::newRow("folder without a title")
        << Refusal([](SetsController &c) { c.saveFolder("", "", ""); }) << "error.field.required";
    QTest::newRow("delete a set that is gone") << Refusal([=](SetsController &c) {
        c.deleteSet(missing);
        confirm(SnackbarHelper::instance()->current());
    }) << "error.set.notfound";
    QTest::newRow("delete a folder that is gone") << Refusal([=](SetsController &c) {
        c.deleteFolder(missing);
        confirm(SnackbarHelper::instance()->current());
    }) << "error.folder.notfound";
}

void SetsControllerTest::refusalsAreShownAndNeverReportedAsSuccess()
{
    QFETCH(Refusal, act);
    QFETCH(QString, message);
    SnackbarHelper::closeAll();
    SetsController controller;
    controller.onInit();
    QTRY_VERIFY_WITH_TIMEOUT(!controller.setsLoading() && !controller.foldersLoading(), 10000);
    const QList<SetModel> shown = controller.sets();
    QSignalSpy submitted(&controller, &SetsController::setSubmitted);
    QSignalSpy deleted(&controller, &SetsController::setDeleted);
    QSignalSpy saved(&controller, &SetsController::folderSaved);
    act(controller);
    QTRY_VERIFY_WITH_TIMEOUT(SnackbarHelper::instance()->current()
                                 && SnackbarHelper::instance()->current()->title == QStringLiteral("Error"),
                             10000);
    QCOMPARE(SnackbarHelper::instance()->current()->message, message);
    QCOMPARE(submitted.size() + deleted.size() + saved.size(), 0);
    QCOMPARE(controller.sets().size(), shown.size());
}

QTEST_MAIN(SetsControllerTest)
#include "sets_controller_test.moc"
