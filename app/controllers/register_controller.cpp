/*
 * Registers a new account from a name, an e-mail and a password. After any reply it keeps the
 * reply, its message and its field errors. A success replaces the screen with "/login".
 */
#include "controllers/register_controller.h"

#include "api/user_api.h"
#include "controllers/account_bars.h"
#include "helpers/form_validators.h"
#include "navigation/navigator.h"

RegisterController::RegisterController(QObject *parent)
    : AccountFormController(parent)
{}

QList<QPair<QString, AccountFormController::Validator>> RegisterController::validators() const
{
    return {{QStringLiteral("name"), &FormValidators::validateName},
            {QStringLiteral("email"), &FormValidators::validateEmail},
            {QStringLiteral("password"), &FormValidators::validatePassword}};
}

void RegisterController::submit()
{
    Users::registerUser(field(QStringLiteral("name")), field(QStringLiteral("email")),
                        field(QStringLiteral("password")), this, [this](const RegisterModel &model) {
                            setLoading(false);
                            // The reply is kept whether it succeeded or not.
                            m_lastReply = model;
                            setLastMessage(model.message);
                            setServerErrors(model.form);
                            if (model.success)
                                Navigator::instance()->replace(QStringLiteral("/login"));
                            else if (serverErrors().isEmpty())
                                AccountBars::error(model.message, model.retryAfter); // no field to show it under
                        });
}
