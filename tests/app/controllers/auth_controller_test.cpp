#include "controllers/auth_controller.h"
#include "helpers/store_helper.h"
#include "platform/channels.h"
#include "platform/package_info_service.h"
#include "platform/service_registry.h"
#include "support/isolated_environment.h"
#include "support/memory_preferences_service.h"
#include "support/store_fixture.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {

class FixedPackageInfo : public PackageInfoService
{
public:
    QString appName() const override { return QStringLiteral("vocaby"); }
    QString version() const override { return QStringLiteral("1.2.3"); }
    QString buildNumber() const override { return QStringLiteral("45"); }
};

} // namespace

// The signed-in user as the stored record tells it, and signing out.
class AuthControllerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void storedRecords_data();
    void storedRecords();
    void logoutRemovesTheSignInOnly();
    void deviceTypeDescribesThisSystem();

private:
    void save(const QString &key, const QVariant &value)
    {
        bool done = false;
        storage().save(key, value, [&](bool) { done = true; });
        QVERIFY(QTest::qWaitFor([&] { return done; }, 5000));
    }

    std::unique_ptr<IsolatedEnvironment> m_environment;
    MemoryPreferencesService m_preferences;
    FixedPackageInfo m_packageInfo;
};

void AuthControllerTest::initTestCase()
{
    m_environment = std::make_unique<IsolatedEnvironment>();
    QVERIFY(loadStore(&m_preferences));
    ServiceRegistry::instance().registerService(Channels::packageInfo, &m_packageInfo);
}

void AuthControllerTest::storedRecords_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("uid");

    QTest::newRow("nothing stored") << "" << false << ""
                                    << "";
    QTest::newRow("full record") << R"({"uid":"u1","name":"Ada","email":"ada@example.org","photoUrl":"p"})" << true
                                 << "ada@example.org"
                                 << "u1";
    QTest::newRow("empty e-mail is signed out") << R"({"uid":"u1","email":""})" << false << ""
                                                << "u1";
    QTest::newRow("no e-mail member is signed in") << R"({"uid":"u1"})" << true << ""
                                                   << "u1";
    QTest::newRow("null uid reads as text") << R"({"uid":null,"email":"a@b.c"})" << true << "a@b.c"
                                            << "null";
    QTest::newRow("number reads as text") << R"({"uid":5,"email":"a@b.c"})" << true << "a@b.c"
                                          << "5";
    QTest::newRow("no uid") << R"({"email":"a@b.c"})" << false << "a@b.c"
                            << "";
    QTest::newRow("not JSON") << "{uid: u1" << false << ""
                              << "";
    QTest::newRow("not an object") << R"(["u1"])" << false << ""
                                   << "";
}

void AuthControllerTest::storedRecords()
{
    QFETCH(QString, stored);
    QFETCH(bool, signedIn);
    QFETCH(QString, email);
    QFETCH(QString, uid);
    save("user", stored);
    QCOMPARE(AuthController::isLogin(), signedIn);
    QCOMPARE(AuthController::userEmail(), email);
    const auto record = AuthController::_readUser();
    QCOMPARE(record ? record->value("uid") : QString(), uid);
}

void AuthControllerTest::logoutRemovesTheSignInOnly()
{
    save("language", "fa");
    save("theme", "dark");
    save("user", R"({"uid":"u1","email":"ada@example.org"})");
    save("vocaby_user_id", "u1");
    save("firebase_auth_token", "identity-token");
    save("session_token", "session-token");
    QVERIFY(AuthController::isLogin());

    bool done = false;
    AuthController::logout([&] { done = true; });
    QTRY_VERIFY(done);
    QVERIFY(!AuthController::isLogin());
    for (const char *key : {"user", "vocaby_user_id", "firebase_auth_token", "session_token"})
        QVERIFY2(storage().readString(key).isEmpty(), key);
    QCOMPARE(storage().readString("language"), QStringLiteral("fa"));
    QCOMPARE(storage().readString("theme"), QStringLiteral("dark"));
}

void AuthControllerTest::deviceTypeDescribesThisSystem()
{
    QString text;
    AuthController::getDeviceType(this, [&](const QString &value) { text = value; });
    QVERIFY(text.isEmpty()); // it arrives later
    QTRY_VERIFY(!text.isEmpty());
    const auto device = nlohmann::ordered_json::parse(text.toStdString());
    std::vector<std::string> members;
    for (const auto &[key, value] : device.items())
        members.push_back(key);
    QCOMPARE(members, (std::vector<std::string>{"platform", "os", "version", "app", "build"}));
    const auto member = [&](const char *name) { return QString::fromStdString(device[name].get<std::string>()); };
    QCOMPARE(member("platform"), QStringLiteral("Unkown"));
    QCOMPARE(member("os"), QStringLiteral("Linux"));
    QVERIFY(!member("version").isEmpty());
    QCOMPARE(member("app"), QStringLiteral("1.2.3"));
    QCOMPARE(member("build"), QStringLiteral("45"));
}

QTEST_GUILESS_MAIN(AuthControllerTest)
#include "auth_controller_test.moc"
