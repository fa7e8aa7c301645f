/*
 * Drives the account calls of the client against a test server started once per run: registration,
 * activation, login, password reset and password change. The store is loaded into in-memory
 * preferences inside an isolated environment. waitForModel and waitForResult turn each
 * asynchronous call into a value: they store the callback's argument and retry until it appears or
 * ten seconds pass. Activation and reset links come from the mail the server captured. The last
 * test points the configured base URL at a closed port to check that failures still yield models
 * carrying a translated message.
 */
#include "api/user_api.h"
#include "helpers/store_helper.h"
#include "support/isolated_environment.h"
#include "support/memory_preferences_service.h"
#include "support/store_fixture.h"
#include "support/test_accounts.h"
#include "support/test_server.h"

#include "config/app_config.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <optional>

using Json = nlohmann::ordered_json;

// The account endpoints against the real application server.
class UserApiTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_server.stop(); }

    void registrationActivationAndLogin();
    void registrationReportsFieldErrors();
    void passwordResetAndChange();
    void unreachableServerStillYieldsModels();

private:
    // The QTRY macro sits in an immediately called void lambda, because on failure it returns from
    // the enclosing function, which here must return a Model. After a timeout the test is already
    // marked failed and a default Model comes back.
    template<typename Model, typename Call>
    Model waitForModel(Call call)
    {
        std::optional<Model> model;
        call([&](const Model &value) { model = value; });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(model.has_value(), 10000); }();
        return model.value_or(Model());
    }
    template<typename Call>
    ApiResult waitForResult(Call call)
    {
        std::optional<ApiResult> result;
        call([&](const ApiResult &value) { result = value; });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 10000); }();
        // A timeout gives a failed result with the text "no reply" instead of an empty optional.
        return result.value_or(ApiResult::failure("no reply"));
    }
    // Opens the newest activation link, as the learner's mail program would.
    bool activateNewest()
    {
        const QString link = m_server.mailedLink("activate");
        QNetworkAccessManager network;
        // The unique_ptr owns the reply, so it is deleted when the function returns.
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(link))));
        // Success needs a non-empty link, a reply finished within ten seconds, and no network
        // error.
        return !link.isEmpty() && QTest::qWaitFor([&] { return reply->isFinished(); }, 10000)
            && reply->error() == QNetworkReply::NoError;
    }
    LoginModel login(const QString &email, const QString &password)
    {
        return waitForModel<LoginModel>([&](auto done) { Users::loginUserLocally(email, password, this, done); });
    }

    // Created first in initTestCase and kept for the whole run.
    std::unique_ptr<IsolatedEnvironment> m_environment;
    MemoryPreferencesService m_preferences;
    TestServer m_server;
};

void UserApiTest::initTestCase()
{
    // The environment is set up before loadStore and the server start, so both run inside it.
    m_environment = std::make_unique<IsolatedEnvironment>();
    QVERIFY(loadStore(&m_preferences));
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

void UserApiTest::registrationActivationAndLogin()
{
    const RegisterModel registered = waitForModel<RegisterModel>(
        [&](auto done) { Users::registerUser("Ada Lovelace", "ada@example.org", "analytical", this, done); });
    QVERIFY2(registered.success, qPrintable(registered.message));
    // A successful registration must leave no error on any of the form's fields.
    for (const QString &field : registered.form.names())
        QVERIFY2(!registered.form[field]->error, qPrintable(field));

    // Not activated yet: the login names that, and the code can be sent again.
    const LoginModel early = login("ada@example.org", "analytical");
    QVERIFY(!early.success);
    QCOMPARE(early.message, QStringLiteral("error.login.active"));
    const ApiResult resent =
        waitForResult([&](auto done) { Users::requestActiveCode("ada@example.org", "analytical", this, done); });
    QVERIFY2(resent.ok(), qPrintable(resent.error()));
    // A resend request with the wrong password must be refused.
    const ApiResult wrongResend =
        waitForResult([&](auto done) { Users::requestActiveCode("ada@example.org", "not-her-password", this, done); });
    QVERIFY(!wrongResend.ok());

    // Activation comes only after the early login and the resend, so both of those saw the account
    // still inactive.
    QVERIFY(activateNewest());

    // Once active, a wrong password gives the plain error.login, which is distinct from
    // error.login.active.
    const LoginModel wrong = login("ada@example.org", "not-her-password");
    QVERIFY(!wrong.success);
    QCOMPARE(wrong.message, QStringLiteral("error.login"));

    const LoginModel model = login("ada@example.org", "analytical");
    QVERIFY2(model.success, qPrintable(model.message));
    QCOMPARE(model.name, QStringLiteral("Ada Lovelace"));
    QCOMPARE(model.email, QStringLiteral("ada@example.org"));
    QCOMPARE(model.userId.size(), 24);
    QVERIFY(!model.sessionToken.isEmpty());
    // The stored record: exactly these four members, in this order, no token.
    const Json record = model.toJsonMap();
    // photoUrl is compared through its own JSON dump, so the check holds for an empty text or a
    // link and follows nlohmann's escaping.
    QCOMPARE(QString::fromStdString(record.dump()),
             QStringLiteral(R"({"uid":"%1","name":"Ada Lovelace","email":"ada@example.org","photoUrl":%2})")
                 .arg(model.userId, QString::fromStdString(Json(model.photoUrl.toStdString()).dump())));
}

void UserApiTest::registrationReportsFieldErrors()
{
    const RegisterModel bad =
        waitForModel<RegisterModel>([&](auto done) { Users::registerUser("Bo", "not-an-address", "123", this, done); });
    QVERIFY(!bad.success);
    // form[field] may be null and its error may be unset, so both are checked before the text is
    // read.
    for (const char *field : {"name", "email", "password"}) {
        const auto error = bad.form[field];
        QVERIFY2(error && error->error && !error->error->isEmpty(), field);
    }
}

void UserApiTest::passwordResetAndChange()
{
    // signUp yields an empty userId when the account could not be made.
    QVERIFY(!signUp(m_server, "Grace Hopper", "grace@example.org", "compiler").userId.isEmpty());

    ApiResult reset = waitForResult([&](auto done) { Users::forgotPassword("grace@example.org", this, done); });
    QVERIFY(reset.ok());
    QCOMPARE(reset.value().value("success", false), true);
    // QTRY polls, because the reset mail may be captured only after the reply arrives.
    QTRY_VERIFY(!m_server.mailedLink("reset").isEmpty());
    reset = waitForResult([&](auto done) { Users::forgotPassword("nobody@example.org", this, done); });
    QVERIFY(reset.ok()); // a refusal is a reply, not a failure
    // An unknown address gets success false inside an otherwise ok reply.
    QCOMPARE(reset.value().value("success", true), false);

    const LoginModel grace = login("grace@example.org", "compiler");
    QVERIFY(grace.success);
    QVERIFY(grace.sessionToken.size() > 0);
    bool saved = false;
    // The session token is put in storage before the change calls and removed after them.
    storage().save("session_token", grace.sessionToken, [&](bool ok) { saved = ok; });
    QTRY_VERIFY(saved);

    // The current password goes under "password", the new one under "new_password".
    ApiResult change = waitForResult([&](auto done) {
        // Arguments are email, new password, current password, then user id. A wrong current
        // password gives success false, not a failed call.
        Users::changePassword("grace@example.org", "nanosecond", "not-the-current-one", grace.userId, this, done);
    });
    QVERIFY(change.ok());
    QCOMPARE(change.value().value("success", true), false);
    change = waitForResult([&](auto done) {
        Users::changePassword("grace@example.org", "nanosecond", "compiler", grace.userId, this, done);
    });
    QVERIFY(change.ok());
    QVERIFY2(change.value().value("success", false), change.value().dump().c_str());
    // saved is reused: it turns false once the removal succeeds, and QTRY_VERIFY(!saved) waits for
    // that.
    storage().remove("session_token", [&](bool ok) { saved = !ok; });
    QTRY_VERIFY(!saved);

    // After the change the old password is refused and the new one accepted.
    QVERIFY(!login("grace@example.org", "compiler").success);
    QVERIFY(login("grace@example.org", "nanosecond").success);
}

void UserApiTest::unreachableServerStillYieldsModels()
{
    // The real base URL is restored before any check, so a failing QVERIFY cannot leave later
    // tests pointed at port 1.
    const QString saved = m_server.baseUrl();
    // Uses port 1 on the loopback address, where normally nothing listens, so the connection is
    // refused.
    AppConfig::instance().override("server/base_url", "http://127.0.0.1:1/api/");
    const LoginModel model = login("ada@example.org", "analytical");
    const RegisterModel registered = waitForModel<RegisterModel>(
        [&](auto done) { Users::registerUser("Ada", "ada@example.org", "analytical", this, done); });
    AppConfig::instance().override("server/base_url", saved);
    QVERIFY(!model.success);
    QCOMPARE(model.message, QStringLiteral("error.connection")); // translated, not the transport text
    QVERIFY(!registered.success);
    // Registration must report the same translated message as login.
    QCOMPARE(registered.message, model.message);
}

QTEST_GUILESS_MAIN(UserApiTest)
#include "user_api_test.moc"
