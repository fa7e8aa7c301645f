#include "models/api/login_model.h"

#include "models/api/reply_members.h"
#include "models/json_fields.h"

LoginModel LoginModel::parse(const nlohmann::ordered_json &reply)
{
    LoginModel model;
    model.ApiModel::parse(reply);
    return model;
}

void LoginModel::fromJson(const nlohmann::ordered_json &reply)
{
    const nlohmann::ordered_json data = JsonFields::object(reply, "data");
    userId = JsonFields::text(data, "user_id");
    name = JsonFields::text(data, "name");
    email = JsonFields::text(data, "email");
    photoUrl = JsonFields::text(data, "photoUrl");
    sessionToken = JsonFields::text(data, "token");
    form = ReplyMembers::form(reply);
}

nlohmann::ordered_json LoginModel::toJsonMap() const
{
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["uid"] = userId.toStdString();
    record["name"] = name.toStdString();
    record["email"] = email.toStdString();
    record["photoUrl"] = photoUrl.toStdString();
    return record;
}
