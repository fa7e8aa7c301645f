#include "models/api/register_model.h"

#include "models/api/reply_members.h"
#include "models/json_fields.h"

RegisterModel RegisterModel::parse(const nlohmann::ordered_json &reply)
{
    RegisterModel model;
    model.ApiModel::parse(reply);
    return model;
}

void RegisterModel::fromJson(const nlohmann::ordered_json &reply)
{
    // The new user's id is checked, not kept.
    JsonFields::text(JsonFields::object(reply, "data"), "user_id");
    form = ReplyMembers::form(reply);
}
