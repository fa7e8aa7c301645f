/*
 * Signs in with an e-mail and a password. submit() sends them, keeps the reply, and shows its
 * message and per-field errors. A success stores the session token, user id and user JSON, reports
 * this device (e-mail, push token, device type, language) to the server without waiting, and
 * replaces the navigation with "/sets". An inactive account ("error.login.active") gets a bar
 * whose "Request" button asks for an activation code. Other refusals go to the account error bar.
 */
#include "controllers/login_controller.h"

#include "api/user_api.h"
#include "controllers/account_bars.h"
#include "controllers/auth_controller.h"
#include "features/failure_bar.h"
#include "helpers/app_translations.h"
#include "helpers/form_validators.h"
#include "helpers/snackbar_helper.h"
#include "helpers/store_helper.h"
#include "navigation/navigator.h"
#include "notifications/push_notifications.h"

#include <QPointer>

LoginController::LoginController(QObject *parent)
    : AccountFormController(parent)
{}

QList<QPair<QString, AccountFormController::Validator>> LoginController::validators() const
{
    return {{QStringLiteral("email"), &FormValidators::validateEmail},
            {QStringLiteral("password"), &FormValidators::validatePassword}};
}

void LoginController::submit()
{
    Users::loginUserLocally(field(QStringLiteral("email")), field(QStringLiteral("password")), this,
                            [this](const LoginModel &model) {
                                // The reply ends the request, so the busy state is cleared before
                                // any branch below runs.
                                setLoading(false);
                                m_lastReply = model;
                                setLastMessage(model.message);
                                setServerErrors(model.form);
                                if (model.success)
                                    signIn(model);
                                else if (model.message == QLatin1String("error.login.active"))
                                    offerActivation();
                                else
                                    AccountBars::error(model.message, model.retryAfter);
                            });
}

void LoginController::signIn(const LoginModel &model)
{
    auto &store = storage();
    // The whole reply is stored under "user", serialised as JSON text.
    const QString user = QString::fromStdString(model.toJsonMap().dump());
    const QString email = model.email;
    // Nothing below needs the screen: the sign-in completes even if it closes.
    store.saveAll({{QStringLiteral("session_token"), model.sessionToken},
                   {QStringLiteral("vocaby_user_id"), model.userId},
                   {QStringLiteral("user"), user}},
                  [&store, email](bool) {
                      // The boolean from saveAll is ignored, so the device report and the
                      // navigation happen whether or not the values were saved. No context is
                      // passed, so this step is not tied to the controller's lifetime.
                      AuthController::getDeviceType(nullptr, [&store, email](const QString &deviceType) {
                          nlohmann::ordered_json device = nlohmann::ordered_json::object();
                          device["email"] = email.toStdString();
                          device["notificationToken"] = PushNotifications::currentToken().toStdString();
                          device["deviceType"] = deviceType.toStdString();
                          // The language falls back to "en" when none was stored.
                          device["language"] =
                              store.read<QString>(QStringLiteral("language"), QStringLiteral("en")).toStdString();
                          Users::updateUser(device, nullptr); // not awaited; a failure does not undo the login
                          Navigator::instance()->replaceAll(QStringLiteral("/sets"));
                      });
                  });
}

void LoginController::offerActivation()
{
    SnackOptions options;
    options.backgroundColor = AccountBars::orange;
    options.buttonText = ::tr(QStringLiteral("Request"));
    options.buttonColor = QColor(Qt::black);
    // The bar may outlive the screen; the texts are read when it is pressed.
    options.onPress = [self = QPointer<LoginController>(this)] {
        if (!self)
            return;
        // The fields are read when the button is pressed, so any edits made after the bar appeared
        // are what gets sent.
        Users::requestActiveCode(self->field(QStringLiteral("email")), self->field(QStringLiteral("password")), nullptr,
                                 [](const ApiResult &result) {
                                     if (result.ok())
                                         AccountBars::success(QStringLiteral("Activation code sent successfully"));
                                     else
                                         FailureBar::show(result.fault(),
                                                          QStringLiteral("the activation was not sent"));
                                 });
    };
    // The message key itself goes through tr, so its translation supplies the text the user reads.
    SnackbarHelper::showSnack(::tr(QStringLiteral("error.login.active")), ::tr(QStringLiteral("Error")), options);
}
