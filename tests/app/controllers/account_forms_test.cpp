#include "api/user_api.h"
#include "controllers/change_pass_controller.h"
#include "controllers/forgot_pass_controller.h"
#include "controllers/login_controller.h"
#include "controllers/register_controller.h"
#include "controllers/auth_controller.h"
#include "config/app_config.h"
#include "helpers/app_translations.h"
#include "helpers/snack_controller.h"
#include "helpers/snackbar_helper.h"
#include "helpers/store_helper.h"
#include "navigation/navigator.h"
#include "support/canned_http_responder.h"
#include "support/isolated_environment.h"
#include "support/memory_preferences_service.h"
#include "support/store_fixture.h"
#include "support/test_accounts.h"
#include "support/test_server.h"

#include <QTest>

#include <nlohmann/json.hpp>

// The four account forms against the real application server.
class AccountFormsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_server.stop(); }
    void init();

    void invalidFieldsSendNothing();
    void loginStoresTheUserAndOpensTheSets();
    void loginOfAnInactiveAccountOffersTheCode();
    void loginFailureShowsTheTranslatedMessage();
    void tooManyWrongPasswordsSayWhenToTryAgain();
    void secondPressWhileLoadingSendsNothing();
    void registrationShowsServerErrorsUntilTheFormChanges();
    void registrationOpensTheLogin();
    void resetRequest();
    void passwordChangeSignsOut();

private:
    // The bar on screen, if any.
    static SnackController *bar()
    {
        SnackController *current = SnackbarHelper::instance()->current();
        return current && current->isShown() ? current : nullptr;
    }
    static void fill(AccountFormController &form, const QMap<QString, QString> &fields)
    {
        for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
            form.setField(it.key(), it.value());
    }
    static bool settle(AccountFormController &form)
    {
        return QTest::qWaitFor([&] { return !form.loading(); }, 10000);
    }
    bool signIn(const QString &email, const QString &password);

    std::unique_ptr<IsolatedEnvironment> m_environment;
    MemoryPreferencesService m_preferences;
    TestServer m_server;
};

void AccountFormsTest::initTestCase()
{
    m_environment = std::make_unique<IsolatedEnvironment>();
    QVERIFY(loadStore(&m_preferences));
    AppTranslations::instance().init(QStringList{"en_US"});
    AppTranslations::instance().setLanguage("en");
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    QVERIFY(!signUp(m_server, "Ada Lovelace", "ada@example.org", "analytical").userId.isEmpty());
}

void AccountFormsTest::init()
{
    SnackbarHelper::closeAll();
    bool done = false;
    AuthController::logout([&] { done = true; });
    QTRY_VERIFY(done);
    Navigator::instance()->replaceAll("/splash");
    QTRY_COMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/splash"));
}

bool AccountFormsTest::signIn(const QString &email, const QString &password)
{
    LoginController login;
    fill(login, {{"email", email}, {"password", password}});
    login.submitForm();
    return settle(login) && QTest::qWaitFor([] { return AuthController::isLogin(); }, 5000);
}

void AccountFormsTest::invalidFieldsSendNothing()
{
    LoginController login;
    fill(login, {{"email", "ada@example"}, {"password", "12345"}});
    login.submitForm();
    QVERIFY(!login.loading());
    QCOMPARE(login.errors().value("email").toString(), QStringLiteral("Enter a valid email"));
    QCOMPARE(login.errors().value("password").toString(), QStringLiteral("Password must be at least 6 characters"));
    QVERIFY(!login.lastReply());

    ChangePassController change;
    fill(change, {{"password", "analytical"}, {"new_password", "12345"}});
    change.submitForm();
    QVERIFY(!change.loading());
    QCOMPARE(change.errors().value("new_password").toString(),
             QStringLiteral("Password must be at least 6 characters"));
    QVERIFY(!change.errors().contains("password"));
}

void AccountFormsTest::loginStoresTheUserAndOpensTheSets()
{
    LoginController login;
    fill(login, {{"email", "ada@example.org"}, {"password", "analytical"}});
    login.submitForm();
    QVERIFY(login.loading());
    QVERIFY(settle(login));
    QTRY_COMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/sets"));
    QCOMPARE(Navigator::instance()->depth(), 1);
    QVERIFY(!bar());

    const auto user = nlohmann::ordered_json::parse(storage().readString("user").toStdString());
    std::vector<std::string> members;
    for (const auto &[key, value] : user.items())
        members.push_back(key);
    QCOMPARE(members, (std::vector<std::string>{"uid", "name", "email", "photoUrl"}));
    QCOMPARE(QString::fromStdString(user["uid"].get<std::string>()), AuthController::vocabyUserID());
    QCOMPARE(AuthController::userEmail(), QStringLiteral("ada@example.org"));
    // The session token is kept apart from the record, and the server takes it.
    QVERIFY(!storage().readString("session_token").isEmpty());
    QVERIFY(!m_preferences.values().contains("session_token"));
}

void AccountFormsTest::loginOfAnInactiveAccountOffersTheCode()
{
    std::optional<RegisterModel> registered;
    Users::registerUser("Bea Inactive", "bea@example.org", "sleeping", this,
                        [&](const RegisterModel &model) { registered = model; });
    QTRY_VERIFY(registered && registered->success);
    LoginController login;
    fill(login, {{"email", "bea@example.org"}, {"password", "sleeping"}});
    login.submitForm();
    QVERIFY(settle(login));
    QTRY_VERIFY(bar());
    QCOMPARE(bar()->title, ::tr("Error"));
    QCOMPARE(bar()->message, ::tr("error.login.active"));
    QCOMPARE(bar()->buttonText, QStringLiteral("Request"));
    QCOMPARE(bar()->backgroundColor, QColor(0xFF, 0x98, 0x00));
    QCOMPARE(bar()->buttonColor, QColor(Qt::black));
    QCOMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/splash"));

    SnackbarHelper::instance()->press(bar());
    QTRY_VERIFY(bar() && bar()->title == QStringLiteral("Success"));
    QCOMPARE(bar()->message, QStringLiteral("Activation code sent successfully"));
    QCOMPARE(bar()->buttonText, QStringLiteral("Close"));
}

void AccountFormsTest::loginFailureShowsTheTranslatedMessage()
{
    LoginController login;
    fill(login, {{"email", "ada@example.org"}, {"password", "not-her-password"}});
    login.submitForm();
    QVERIFY(settle(login));
    QTRY_VERIFY(bar());
    QCOMPARE(bar()->title, QStringLiteral("Error"));
    QCOMPARE(bar()->message, ::tr("error.login"));
    QVERIFY(bar()->message != QStringLiteral("error.login"));
    QCOMPARE(bar()->buttonText, QStringLiteral("Close"));
    QVERIFY(bar()->backgroundColor != QColor(0xFF, 0x98, 0x00));
    QVERIFY(!AuthController::isLogin());
}

void AccountFormsTest::tooManyWrongPasswordsSayWhenToTryAgain()
{
    // The server takes five wrong passwords for an address a quarter of an
    // hour; the sixth is refused with the wait, which the bar gives in minutes.
    for (int i = 0; i < 6; ++i) {
        LoginController login;
        fill(login, {{"email", "grace@example.org"}, {"password", "guess-" + QString::number(i)}});
        login.submitForm();
        QVERIFY(settle(login));
        QTRY_VERIFY(bar());
        QCOMPARE(login.lastMessage(), i < 5 ? QStringLiteral("error.login") : QStringLiteral("error.attempts"));
    }
    const QString expected = ::tr("error.attempts").replace(QStringLiteral("@count"), QStringLiteral("15"));
    QCOMPARE(bar()->message, expected);
    QVERIFY(bar()->message.contains(QStringLiteral("15")));
    QCOMPARE(bar()->title, QStringLiteral("Error"));
    QVERIFY(!AuthController::isLogin());
}

void AccountFormsTest::secondPressWhileLoadingSendsNothing()
{
    CannedHttpResponder http;
    http.reply(200, "application/json", R"({"success":false,"message":"error.login"})");
    AppConfig::instance().override("server/base_url", http.baseUrl());
    LoginController login;
    fill(login, {{"email", "ada@example.org"}, {"password", "analytical"}});
    login.submitForm();
    login.submitForm();
    QVERIFY(settle(login));
    AppConfig::instance().override("server/base_url", m_server.baseUrl());
    QCOMPARE(http.requests().size(), 1);
}

void AccountFormsTest::registrationShowsServerErrorsUntilTheFormChanges()
{
    RegisterController form;
    fill(form, {{"name", "Ada Again"}, {"email", "ada@example.org"}, {"password", "analytical"}});
    form.submitForm();
    QVERIFY(settle(form));
    QVERIFY(form.lastReply() && !form.lastReply()->success);
    QVERIFY2(form.errors().contains("email"), qPrintable(form.lastMessage()));
    QCOMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/splash"));
    QVERIFY(!bar());

    form.setField("name", "Ada Again!");
    QVERIFY(form.errors().isEmpty());
}

void AccountFormsTest::registrationOpensTheLogin()
{
    Navigator::instance()->push("/register");
    RegisterController form;
    fill(form, {{"name", "Cleo Newcomer"}, {"email", "cleo@example.org"}, {"password", "brand-new"}});
    form.submitForm();
    QVERIFY(settle(form));
    QTRY_COMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/login"));
    QCOMPARE(Navigator::instance()->depth(), 2); // the welcome screen stays below
    QTRY_VERIFY(!m_server.mailedLink("activate").isEmpty());
}

void AccountFormsTest::resetRequest()
{
    ForgotPassController form;
    fill(form, {{"email", "nobody@example.org"}});
    form.submitForm();
    QVERIFY(settle(form));
    QTRY_VERIFY(bar());
    QCOMPARE(bar()->message, QStringLiteral("The email is incorrect or your account has not been activated yet"));
    QCOMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/splash"));

    Navigator::instance()->push("/forgot_password");
    fill(form, {{"email", "ada@example.org"}});
    form.submitForm();
    QVERIFY(settle(form));
    QTRY_COMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/login"));
    QCOMPARE(Navigator::instance()->depth(), 1);
    QVERIFY(bar());
    QCOMPARE(bar()->title, QStringLiteral("Success"));
    QCOMPARE(bar()->message, QStringLiteral("Check your email for the reset link"));
    QCOMPARE(bar()->color, QColor(Qt::black));
    QCOMPARE(bar()->buttonColor, QColor(0x67, 0x50, 0xA5));
}

void AccountFormsTest::passwordChangeSignsOut()
{
    QVERIFY(!signUp(m_server, "Dora Changer", "dora@example.org", "first-one").userId.isEmpty());
    QVERIFY(signIn("dora@example.org", "first-one"));
    Navigator::instance()->push("/change_password");

    ChangePassController form;
    fill(form, {{"password", "wrong-current"}, {"new_password", "second-one"}});
    form.submitForm();
    QVERIFY(settle(form));
    QTRY_VERIFY(bar());
    QCOMPARE(bar()->title, QStringLiteral("Error"));
    QVERIFY(!form.lastMessage().isEmpty());
    QCOMPARE(bar()->message, ::tr(form.lastMessage()));
    QVERIFY(AuthController::isLogin());

    SnackbarHelper::closeAll();
    form.setField("password", "first-one");
    form.submitForm();
    QVERIFY(settle(form));
    QTRY_COMPARE(Navigator::instance()->currentAddress(), QStringLiteral("/login"));
    QCOMPARE(Navigator::instance()->depth(), 1);
    QCOMPARE(bar()->message, QStringLiteral("Password changed successfully"));
    QTRY_VERIFY(storage().readString("vocaby_user_id").isEmpty());
    QVERIFY(!AuthController::isLogin());
    QVERIFY(storage().readString("session_token").isEmpty());
    QVERIFY(signIn("dora@example.org", "second-one"));
}

QTEST_GUILESS_MAIN(AccountFormsTest)
#include "account_forms_test.moc"
