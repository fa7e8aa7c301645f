#include "models/api/login_model.h"

#include "models/api/reply_members.h"

LoginModel LoginModel::parse(const nlohmann::ordered_json &reply)
{
    LoginModel model;
    model.ApiModel::parse(reply);
    return model;
}

void LoginModel::fromJson(const nlohmann::ordered_json &reply)
{
    const nlohmann::ordered_json data = ReplyMembers::object(reply, "data");
    userId = ReplyMembers::text(data, "user_id");
    name = ReplyMembers::text(data, "name");
    email = ReplyMembers::text(data, "email");
    photoUrl = ReplyMembers::text(data, "photoUrl");
    sessionToken = ReplyMembers::text(data, "token");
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
