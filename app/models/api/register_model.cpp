#include "models/api/register_model.h"

#include "models/api/reply_members.h"

RegisterModel RegisterModel::parse(const nlohmann::ordered_json &reply)
{
    RegisterModel model;
    model.ApiModel::parse(reply);
    return model;
}

void RegisterModel::fromJson(const nlohmann::ordered_json &reply)
{
    // The new user's id is checked, not kept.
    ReplyMembers::text(ReplyMembers::object(reply, "data"), "user_id");
    form = ReplyMembers::form(reply);
}
