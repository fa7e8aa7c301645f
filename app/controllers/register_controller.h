#pragma once

#include "controllers/account_form_controller.h"
#include "models/api/register_model.h"

#include <optional>

// The registration screen: fields "name", "email" and "password".
class APP_EXPORT RegisterController : public AccountFormController
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit RegisterController(QObject *parent = nullptr);

    const std::optional<RegisterModel> &lastReply() const { return m_lastReply; }

protected:
    QList<QPair<QString, Validator>> validators() const override;
    void submit() override;

private:
    std::optional<RegisterModel> m_lastReply;
};
