/*
 * Implements the password change form on top of AccountFormController. Both fields go through the
 * password validator, and submit sends the email, the new and current passwords and the user id.
 * The reply callback reports a transport failure in a failure bar, or parses the server's reply. A
 * reply without success shows its message as an error; a success signs out and replaces the
 * navigation stack with the login screen.
 */
#include "controllers/change_pass_controller.h"

#include "api/user_api.h"
#include "controllers/account_bars.h"
#include "controllers/auth_controller.h"
#include "features/failure_bar.h"
#include "helpers/form_validators.h"
#include "models/api/api_model.h"
#include "navigation/navigator.h"

ChangePassController::ChangePassController(QObject *parent)
    : AccountFormController(parent)
{}

QList<QPair<QString, AccountFormController::Validator>> ChangePassController::validators() const
{
    return {{QStringLiteral("password"), &FormValidators::validatePassword},
            {QStringLiteral("new_password"), &FormValidators::validatePassword}};
}

void ChangePassController::submit()
{
    Users::changePassword(AuthController::userEmail(), field(QStringLiteral("new_password")),
                          field(QStringLiteral("password")), AuthController::vocabyUserID(), this,
                          [this](const ApiResult &result) {
                              // Loading is cleared before any branch, so every outcome frees the
                              // form for another submit.
                              setLoading(false);
                              if (!result.ok()) {
                                  FailureBar::show(result.fault(), QStringLiteral("the password was not changed"));
                                  return;
                              }
                              ApiModel reply;
                              reply.parse(result.value());
                              // The server's message is kept as lastMessage whether or not the
                              // change succeeded.
                              setLastMessage(reply.message);
                              if (!reply.success) {
                                  AccountBars::error(reply.message);
                                  return;
                              }
                              AccountBars::success(QStringLiteral("Password changed successfully"));
                              // logout's storage steps finish later; the navigation below does not
                              // wait for them.
                              AuthController::logout();
                              Navigator::instance()->replaceAll(QStringLiteral("/login"));
                          });
}
