/*
 * Declares the e-mail login form: its validators, its submit step, and the sign-in or activation
 * path taken on the reply.
 */
#pragma once

#include "controllers/account_form_controller.h"
#include "models/api/login_model.h"

#include <optional>

// The e-mail login screen: fields "email" and "password".
class APP_EXPORT LoginController : public AccountFormController
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit LoginController(QObject *parent = nullptr);

    const std::optional<LoginModel> &lastReply() const { return m_lastReply; }

protected:
    QList<QPair<QString, Validator>> validators() const override;
    void submit() override;

private:
    void signIn(const LoginModel &model);
    void offerActivation();

    // Empty until the first reply; after that, the latest reply, whether it succeeded or not.
    std::optional<LoginModel> m_lastReply;
};
