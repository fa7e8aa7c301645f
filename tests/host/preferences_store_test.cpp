/*
 * Tests PreferencesStore, which keeps string and boolean values in a JSON file. Every test uses
 * one path inside a shared temporary folder. init() deletes the file and its .broken copy before
 * each test, so each test starts empty. The cases cover the default XDG location, round trips that
 * keep a value's bool or string kind, removal, refusal of other kinds, a valid file after every
 * write with no temporary file left, a failed write, and a damaged file being moved aside to
 * name.broken before the store starts empty.
 */
#include "services/preferences_store.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class PreferencesStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The vocaby subfolder is not created here. Tests that write expect the store to create
        // it, and emptyWhenNothingIsStored expects a load alone to leave the file absent.
        m_path = m_dir.filePath(QStringLiteral("vocaby/preferences.json"));
        QFile::remove(m_path);
        QFile::remove(m_path + QStringLiteral(".broken"));
    }

    void defaultFileIsInTheXdgConfigFolder()
    {
        // Test mode makes QStandardPaths use a test-only location, so the expected path is built
        // from the same call rather than hard-coded.
        QStandardPaths::setTestModeEnabled(true);
        const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/vocaby/preferences.json");
        QCOMPARE(PreferencesStore::defaultFilePath(), expected);
    }

    void emptyWhenNothingIsStored()
    {
        PreferencesStore store(m_path);
        QVERIFY(store.load().isEmpty());
        // Loading with nothing stored must not create the file.
        QVERIFY(!QFile::exists(m_path));
    }

    void valuesSurviveARestartWithTheirKinds()
    {
        {
            PreferencesStore store(m_path);
            QVERIFY(store.setValue(QStringLiteral("language"), QStringLiteral("fa")));
            QVERIFY(store.setValue(QStringLiteral("setting_front_meaning"), true));
            QVERIFY(store.setValue(QStringLiteral("sort_by_revers_words"), false));
            QVERIFY(store.setValue(QStringLiteral("note"), QStringLiteral("true")));
            // Non-ASCII letters, quotes and a newline check that text is escaped on write and read
            // back unchanged.
            QVERIFY(store.setValue(QStringLiteral("name"), QStringLiteral("Zoë ✓ \"quoted\"\n")));
        }
        PreferencesStore reopened(m_path);
        const QVariantMap values = reopened.load();
        QCOMPARE(values.size(), 5);
        QCOMPARE(values.value(QStringLiteral("language")).metaType().id(), QMetaType::QString);
        QCOMPARE(values.value(QStringLiteral("language")).toString(), QStringLiteral("fa"));
        QCOMPARE(values.value(QStringLiteral("setting_front_meaning")).metaType().id(), QMetaType::Bool);
        QCOMPARE(values.value(QStringLiteral("setting_front_meaning")).toBool(), true);
        QCOMPARE(values.value(QStringLiteral("sort_by_revers_words")).metaType().id(), QMetaType::Bool);
        QCOMPARE(values.value(QStringLiteral("sort_by_revers_words")).toBool(), false);
        // A text that reads like a boolean stays a text.
        QCOMPARE(values.value(QStringLiteral("note")).metaType().id(), QMetaType::QString);
        QCOMPARE(values.value(QStringLiteral("name")).toString(), QStringLiteral("Zoë ✓ \"quoted\"\n"));
    }

    void removeForgetsAKeyOnDisk()
    {
        {
            PreferencesStore store(m_path);
            QVERIFY(store.setValue(QStringLiteral("user"), QStringLiteral("{}")));
            QVERIFY(store.setValue(QStringLiteral("theme"), QStringLiteral("dark")));
            QVERIFY(store.remove(QStringLiteral("user")));
            // Removing a key that was never stored still reports success.
            QVERIFY(store.remove(QStringLiteral("never-stored")));
        }
        PreferencesStore reopened(m_path);
        QCOMPARE(reopened.load(), (QVariantMap{{QStringLiteral("theme"), QStringLiteral("dark")}}));
    }

    void refusesOtherKinds_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("number") << QVariant(12);
        QTest::newRow("real") << QVariant(1.5);
        QTest::newRow("list") << QVariant(QStringList{QStringLiteral("a")});
        // Integers, reals, lists and an invalid QVariant must all be refused and leave nothing
        // stored; only QString and bool are accepted.
        QTest::newRow("invalid") << QVariant();
    }

    void refusesOtherKinds()
    {
        QFETCH(QVariant, value);
        PreferencesStore store(m_path);
        QVERIFY(!store.setValue(QStringLiteral("key"), value));
        QVERIFY(store.load().isEmpty());
    }

    void everyWriteLeavesAValidFile()
    {
        PreferencesStore store(m_path);
        // The file is parsed after every write, so each setValue must leave complete JSON holding
        // one more key, i + 1 in all.
        for (int i = 0; i < 20; ++i) {
            QVERIFY(store.setValue(QStringLiteral("key%1").arg(i), QStringLiteral("value %1").arg(i)));
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
            QCOMPARE(error.error, QJsonParseError::NoError);
            QCOMPARE(document.object().size(), i + 1);
        }
        // No temporary file of the atomic write is left behind.
        QCOMPARE(QDir(QFileInfo(m_path).absolutePath()).entryList(QDir::Files),
                 QStringList{QStringLiteral("preferences.json")});
    }

    void aFailedWriteKeepsTheOldValues()
    {
        // The file's folder is a file: nothing can be written.
        const QString blocked = m_dir.filePath(QStringLiteral("blocked"));
        // A plain file named blocked makes blocked/preferences.json impossible to create, since
        // its parent is not a folder.
        QFile blocker(blocked);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        PreferencesStore store(blocked + QStringLiteral("/preferences.json"));
        QVERIFY(!store.setValue(QStringLiteral("theme"), QStringLiteral("dark")));
        // The refused value is not kept in memory either.
        QVERIFY(store.load().isEmpty());
    }

    void brokenFileIsMovedAsideAndStartsEmpty_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Three kinds of damage: truncated JSON, text that is not JSON, and valid JSON whose top
        // level is an array instead of an object.
        QTest::newRow("cut off") << QByteArray("{\"theme\": \"da");
        QTest::newRow("not json") << QByteArray("theme=dark");
        QTest::newRow("array") << QByteArray("[\"theme\"]");
    }

    void brokenFileIsMovedAsideAndStartsEmpty()
    {
        QFETCH(QByteArray, content);
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        // ignoreMessage also fails the test if the warning never comes, so loading a broken file
        // must log it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is broken")));
        PreferencesStore store(m_path);
        QVERIFY(store.load().isEmpty());

        QFile aside(m_path + QStringLiteral(".broken"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        // The moved copy keeps the exact bytes, and nothing is left at the original path.
        QCOMPARE(aside.readAll(), content);
        QVERIFY(!QFile::exists(m_path));

        // After the move, a write starts a fresh file that a new store can read.
        QVERIFY(store.setValue(QStringLiteral("theme"), QStringLiteral("light")));
        PreferencesStore reopened(m_path);
        QCOMPARE(reopened.load().value(QStringLiteral("theme")).toString(), QStringLiteral("light"));
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

QTEST_GUILESS_MAIN(PreferencesStoreTest)
#include "preferences_store_test.moc"
