/*
 * Tests StoreHelper, an asynchronous key-value store that loads from the service registered under
 * Channels::preferences and keeps secret keys in a separate file. In init, each test deletes that
 * file and registers a fresh MemoryPreferencesService, which cleanup removes again, so no value
 * carries over between tests. The IsolatedEnvironment is made once and supplies the data home
 * under which the secret file must lie. The helpers in the anonymous namespace turn the
 * callback-based init, save and remove into booleans by running the event loop until the callback
 * has fired.
 */
#include "helpers/store_helper.h"
#include "platform/channels.h"
#include "platform/service_registry.h"
#include "support/isolated_environment.h"
#include "support/memory_preferences_service.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <memory>
#include <optional>

namespace {
// Runs init and waits for it.
bool initialised(StoreHelper &store)
{
    // qWaitFor processes events until the flag is set or its timeout passes. A callback that never
    // runs therefore yields false instead of hanging the test.
    bool done = false;
    store.init([&done] { done = true; });
    return QTest::qWaitFor([&done] { return done; });
}

// Returns true only if the callback ran before the timeout and reported success. The optional
// separates "not called yet" from "called with false".
bool saved(StoreHelper &store, const QString &key, const QVariant &value)
{
    std::optional<bool> result;
    store.save(key, value, [&result](bool ok) { result = ok; });
    return QTest::qWaitFor([&result] { return result.has_value(); }) && *result;
}

// Same waiting pattern as saved, applied to remove.
bool removed(StoreHelper &store, const QString &key)
{
    std::optional<bool> result;
    store.remove(key, [&result](bool ok) { result = ok; });
    return QTest::qWaitFor([&result] { return result.has_value(); }) && *result;
}
} // namespace

class StoreHelperTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_env = std::make_unique<IsolatedEnvironment>(); }

    // The secret file is deleted before any store in the test can load it. The fresh service is
    // registered before each StoreHelper in the test is constructed and loads.
    void init()
    {
        QFile::remove(StoreHelper::secretFilePath());
        m_prefs = std::make_unique<MemoryPreferencesService>();
        ServiceRegistry::instance().registerService(Channels::preferences, m_prefs.get());
    }

    // Unregistering comes before the reset so the registry never keeps the pointer of a destroyed
    // service.
    void cleanup()
    {
        ServiceRegistry::instance().unregisterService(Channels::preferences);
        m_prefs.reset();
    }

    // Until init completes, reads return the caller's default even though the preferences hold a
    // value. After init, the stored "dark" and false replace the defaults "light" and true.
    void readBeforeInitGivesTheDefault()
    {
        m_prefs->setValues({{"theme", "dark"}, {"sort_by_revers_words", false}});
        StoreHelper store;
        QVERIFY(!store.isLoaded());
        QCOMPARE(store.readString("theme", "light"), QStringLiteral("light"));
        QCOMPARE(store.readBool("sort_by_revers_words", true), true);
        QVERIFY(initialised(store));
        QCOMPARE(store.readString("theme", "light"), QStringLiteral("dark"));
        QCOMPARE(store.readBool("sort_by_revers_words", true), false);
    }

    // Over empty preferences, every read of a missing key returns its fallback, for each value
    // type the store supports.
    void freshDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("fallback");
        QTest::newRow("theme") << "theme" << QVariant("light");
        QTest::newRow("language") << "language" << QVariant("en");
        QTest::newRow("user") << "user" << QVariant("");
        QTest::newRow("sort_by_revers_words") << "sort_by_revers_words" << QVariant(true);
        QTest::newRow("setting_front_meaning") << "setting_front_meaning" << QVariant(false);
        QTest::newRow("session_token") << "session_token" << QVariant("");
        QTest::newRow("an int") << "counter" << QVariant(7);
        QTest::newRow("a double") << "ratio" << QVariant(0.25);
        QTest::newRow("a list") << "names" << QVariant(QStringList{"a", "b"});
    }
    void freshDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, fallback);
        StoreHelper store;
        QVERIFY(initialised(store));
        // The type held by the QVariant chooses which read<T> instantiation is tested. The
        // string-list row falls to the default branch.
        switch (fallback.metaType().id()) {
        case QMetaType::QString:
            QCOMPARE(store.read<QString>(key, fallback.toString()), fallback.toString());
            break;
        case QMetaType::Bool:
            QCOMPARE(store.read<bool>(key, fallback.toBool()), fallback.toBool());
            break;
        case QMetaType::Int:
            QCOMPARE(store.read<int>(key, fallback.toInt()), fallback.toInt());
            break;
        case QMetaType::Double:
            QCOMPARE(store.read<double>(key, fallback.toDouble()), fallback.toDouble());
            break;
        default:
            QCOMPARE(store.read<QStringList>(key, fallback.toStringList()), fallback.toStringList());
        }
        // A kind the store does not know reads as the default.
        QCOMPARE(store.read<qint8>(key, qint8(3)), qint8(3));
    }

    // Shows what saving each kind of value writes to the service. Strings and booleans pass
    // through unchanged. Ints and doubles become their text. A string list becomes JSON array text
    // such as ["a","b"]. In every case readString returns that same text.
    void savedValuesKeepTheirKind_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("stored"); // what reaches the preferences service
        QTest::addColumn<QString>("asText");
        QTest::newRow("text") << QVariant("dark") << QVariant("dark") << "dark";
        QTest::newRow("boolean") << QVariant(true) << QVariant(true) << "true";
        QTest::newRow("int 5") << QVariant(5) << QVariant("5") << "5";
        QTest::newRow("double") << QVariant(2.5) << QVariant("2.5") << "2.5";
        QTest::newRow("list") << QVariant(QStringList{"a", "b"}) << QVariant(R"(["a","b"])") << R"(["a","b"])";
    }
    void savedValuesKeepTheirKind()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, stored);
        QFETCH(QString, asText);
        StoreHelper store;
        QVERIFY(initialised(store));
        QVERIFY(saved(store, "key", value));
        QCOMPARE(m_prefs->values().value("key"), stored);
        // The stored type is checked as well as the value, so an int that reached the service as a
        // number instead of text fails here.
        QCOMPARE(m_prefs->values().value("key").metaType(), stored.metaType());
        QCOMPARE(store.readString("key", "default"), asText);

        // A new store over the same preferences reads the same.
        StoreHelper again;
        // A second store loading the same preferences must rebuild the same text. This shows the
        // conversion made on save survives a load.
        QVERIFY(initialised(again));
        QCOMPARE(again.readString("key", "default"), asText);
    }

    // Typed reads undo the text form. "5" reads as 5, "0.75" as 0.75, and the JSON list comes back
    // as its two items, one of them containing a space. readInt on the list's text returns the
    // default -1.
    void numbersAndListsReadBack()
    {
        StoreHelper store;
        QVERIFY(initialised(store));
        QVERIFY(saved(store, "count", 5));
        QVERIFY(saved(store, "ratio", 0.75));
        QVERIFY(saved(store, "names", QStringList{"x", "y z"}));
        QCOMPARE(store.readInt("count", 0), 5);
        QCOMPARE(store.readDouble("ratio", 0), 0.75);
        QCOMPARE(store.readStringList("names"), (QStringList{"x", "y z"}));
        QCOMPARE(store.readInt("names", -1), -1); // not a number: the default
    }

    // Calling save on a store that was never initialised loads the preferences first. That is why
    // the earlier "language" value is visible afterwards and the new theme still reaches the
    // service.
    void saveBeforeInitLoadsFirst()
    {
        m_prefs->setValues({{"language", "fa"}});
        StoreHelper store;
        QVERIFY(saved(store, "theme", "dark"));
        QVERIFY(store.isLoaded());
        QCOMPARE(store.readString("language"), QStringLiteral("fa"));
        QCOMPARE(m_prefs->values().value("theme"), QVariant("dark"));
    }

    // Removes three keys, one of them a secret held in the file. Only "theme" may remain, both in
    // the store and in the service. A second store that reloads the file must not find the removed
    // secret.
    void removeForgetsOnlyThatKey()
    {
        m_prefs->setValues({{"user", "{}"}, {"vocaby_user_id", "42"}, {"theme", "dark"}});
        StoreHelper store;
        QVERIFY(initialised(store));
        QVERIFY(saved(store, "firebase_auth_token", "id-token"));
        for (const char *key : {"user", "vocaby_user_id", "firebase_auth_token"})
            QVERIFY(removed(store, key));
        for (const char *key : {"user", "vocaby_user_id", "firebase_auth_token"})
            QCOMPARE(store.readString(key), QString());
        QCOMPARE(store.readString("theme", "light"), QStringLiteral("dark"));
        QCOMPARE(m_prefs->values().keys(), QStringList{"theme"});

        StoreHelper again;
        QVERIFY(initialised(again));
        QCOMPARE(again.readString("firebase_auth_token"), QString());
    }

    // saveAll and removeAll each report through a single callback after all of their writes.
    // QTRY_VERIFY waits because that callback arrives later. An empty batch must still call back,
    // with true.
    void severalWritesRunInOrderAndReportOnce()
    {
        StoreHelper store;
        QVERIFY(initialised(store));
        std::optional<bool> written;
        store.saveAll({{"vocaby_user_id", "7"}, {"session_token", "tok"}, {"theme", "dark"}},
                      [&](bool ok) { written = ok; });
        QTRY_VERIFY(written.has_value());
        QVERIFY(*written);
        QCOMPARE(store.readString("vocaby_user_id"), QStringLiteral("7"));
        QCOMPARE(store.readString("session_token"), QStringLiteral("tok"));
        QCOMPARE(m_prefs->values().value("theme"), QVariant("dark"));

        std::optional<bool> removedAll;
        store.removeAll({"vocaby_user_id", "session_token"}, [&](bool ok) { removedAll = ok; });
        QTRY_VERIFY(removedAll.has_value());
        QVERIFY(*removedAll);
        QCOMPARE(store.readString("session_token"), QString());
        QCOMPARE(m_prefs->values().keys(), QStringList{"theme"});

        std::optional<bool> nothing;
        store.saveAll({}, [&](bool ok) { nothing = ok; });
        QTRY_VERIFY(nothing.has_value() && *nothing);
    }

    void secretsStayOutOfThePreferences_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("identity token") << "firebase_auth_token";
        QTest::newRow("session token") << "session_token";
    }
    // Saving either secret key leaves the preferences service untouched: the key is absent and
    // writes() stays 0. Reads still return the value, which is found in the secret file.
    void secretsStayOutOfThePreferences()
    {
        QFETCH(QString, key);
        StoreHelper store;
        QVERIFY(initialised(store));
        QCOMPARE(store.secretBackend(), StoreHelper::SecretBackend::File);
        QVERIFY(saved(store, key, "s3cret-value"));
        QVERIFY(!m_prefs->values().contains(key));
        QCOMPARE(m_prefs->writes(), 0);
        QCOMPARE(store.readString(key), QStringLiteral("s3cret-value"));

        QFile file(StoreHelper::secretFilePath());
        QVERIFY(file.fileName().startsWith(m_env->dataHome()));
        // With the ReadUser and WriteUser bits masked out, the file's permissions must be exactly
        // owner read and write, with nothing for group or others.
        QCOMPARE(file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("s3cret-value"));

        // Loaded again by init, before init completes.
        StoreHelper again;
        // Before its own init, the second store has not read the file and returns the default
        // "none".
        QCOMPARE(again.readString(key, "none"), QStringLiteral("none"));
        QVERIFY(initialised(again));
        QCOMPARE(again.readString(key), QStringLiteral("s3cret-value"));
    }

    // Clears VOCABY_SECRET_STORE and points the session bus address at a socket path under the
    // test root that does not exist. The store must then fail to reach the secret service and fall
    // back to the file backend. ignoreMessage absorbs the single warning from init. The
    // failOnWarning calls then fail the test if that warning repeats during the saves, or if the
    // token text ever appears in any warning.
    void withoutSecretServiceFallsBackWithOneWarning()
    {
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("VOCABY_SECRET_STORE");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_env->root().toLocal8Bit() + "/no-bus");
        StoreHelper store;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("protected credential storage unavailable"));
        QVERIFY(initialised(store));
        QCOMPARE(store.secretBackend(), StoreHelper::SecretBackend::File);
        QTest::failOnWarning(QRegularExpression("protected credential storage unavailable"));
        QTest::failOnWarning(QRegularExpression("token-value"));
        QVERIFY(saved(store, "session_token", "token-value"));
        QVERIFY(saved(store, "firebase_auth_token", "token-value"));
        QCOMPARE(store.readString("session_token"), QStringLiteral("token-value"));
        // Restores the environment for later tests. The secret-store variable goes back to "file",
        // and the bus address returns to its earlier value or is unset if there was none.
        qputenv("VOCABY_SECRET_STORE", "file");
        if (bus.isNull())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    }

    // With no service registered, the store emits both warnings, still serves the saved value from
    // memory, and m_prefs (alive but unregistered) receives no write.
    void withoutPreferencesServiceKeepsValuesInMemory()
    {
        ServiceRegistry::instance().unregisterService(Channels::preferences);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no service registered"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("kept in memory only"));
        StoreHelper store;
        QVERIFY(initialised(store));
        QVERIFY(saved(store, "theme", "dark"));
        QCOMPARE(store.readString("theme", "light"), QStringLiteral("dark"));
        QCOMPARE(m_prefs->writes(), 0);
    }

    // storage() must return the same object on every call.
    void storageIsOneInstance() { QCOMPARE(&storage(), &storage()); }

private:
    std::unique_ptr<IsolatedEnvironment> m_env;
    std::unique_ptr<MemoryPreferencesService> m_prefs;
};

QTEST_GUILESS_MAIN(StoreHelperTest)
#include "store_helper_test.moc"
