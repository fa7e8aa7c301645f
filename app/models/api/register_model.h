#pragma once

#include "app_global.h"
#include "models/api/api_model.h"
#include "models/api/form_model.h"

// Reply of "register": only the form's field errors are kept.
class APP_EXPORT RegisterModel : public ApiModel
{
public:
    FormModel form;

    static RegisterModel parse(const nlohmann::ordered_json &reply);

protected:
    void fromJson(const nlohmann::ordered_json &reply) override;
};
