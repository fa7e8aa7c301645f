/*
 * The password-reset request form, whose only validated field is an email checked by
 * FormValidators::validateEmail.
 */
#pragma once

#include "controllers/account_form_controller.h"

// The password-reset request screen: field "email".
class APP_EXPORT ForgotPassController : public AccountFormController
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ForgotPassController(QObject *parent = nullptr);

protected:
    QList<QPair<QString, Validator>> validators() const override;
    void submit() override;
};
