/*
 * Sends a password-reset request for the validated email and answers the reply. A transport
 * failure shows the error bar. A reply with success returns to login, and otherwise a fixed error
 * text is shown.
 */
#include "controllers/forgot_pass_controller.h"

#include "api/user_api.h"
#include "controllers/account_bars.h"
#include "features/failure_bar.h"
#include "helpers/form_validators.h"
#include "models/api/api_model.h"
#include "navigation/navigator.h"

ForgotPassController::ForgotPassController(QObject *parent)
    : AccountFormController(parent)
{}

QList<QPair<QString, AccountFormController::Validator>> ForgotPassController::validators() const
{
    return {{QStringLiteral("email"), &FormValidators::validateEmail}};
}

void ForgotPassController::submit()
{
    // Only the "email" field is sent. Loading ends in the callback, before the reply is examined.
    Users::forgotPassword(field(QStringLiteral("email")), this, [this](const ApiResult &result) {
        setLoading(false);
        if (!result.ok()) {
            FailureBar::show(result.fault(), QStringLiteral("the reset link was not requested"));
            return;
        }
        ApiModel reply;
        reply.parse(result.value());
        setLastMessage(reply.message);
        // The reply's message is stored through setLastMessage in both cases, even though only
        // fixed texts are shown.
        if (reply.success) {
            AccountBars::success(QStringLiteral("Check your email for the reset link"), AccountBars::primary);
            Navigator::instance()->replaceAll(QStringLiteral("/login"));
        } else {
            // The server's own reason is not shown: it would tell which addresses exist.
            AccountBars::error(QStringLiteral("The email is incorrect or your account has not been activated yet"));
        }
    });
}
