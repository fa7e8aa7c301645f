#pragma once

#include "app_global.h"
#include "models/api/api_model.h"
#include "models/api/form_model.h"

#include <QMap>
#include <QString>

// Reply of "login": the signed-in user and the form's field errors.
class APP_EXPORT LoginModel : public ApiModel
{
public:
    QString userId;
    QString name;
    QString email;
    QString photoUrl;
    FormModel form;
    // The server's session token for this sign-in; a secret, never part of
    // the stored user record.
    QString sessionToken;

    // A model read from a reply; parseError() tells why it failed.
    static LoginModel parse(const nlohmann::ordered_json &reply);

    // The stored user record: "uid", "name", "email", "photoUrl" in this order.
    nlohmann::ordered_json toJsonMap() const;

protected:
    void fromJson(const nlohmann::ordered_json &reply) override;
};
