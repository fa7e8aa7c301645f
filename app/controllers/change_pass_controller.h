#pragma once

#include "controllers/account_form_controller.h"

// The password change screen: fields "password" (the current one) and
// "new_password", each with its own eye button.
class APP_EXPORT ChangePassController : public AccountFormController
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ChangePassController(QObject *parent = nullptr);

protected:
    QList<QPair<QString, Validator>> validators() const override;
    void submit() override;
};
