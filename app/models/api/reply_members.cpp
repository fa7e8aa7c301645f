#include "models/api/reply_members.h"

#include <stdexcept>

namespace ReplyMembers {

namespace {

const nlohmann::ordered_json *member(const nlohmann::ordered_json &parent, const char *name)
{
    if (!parent.is_object())
        return nullptr;
    const auto it = parent.find(name);
    return it == parent.end() || it->is_null() ? nullptr : &*it;
}

} // namespace

FormModel form(const nlohmann::ordered_json &reply)
{
    const auto *value = member(reply, "form");
    auto parsed = FormModel::parse(value ? *value : nlohmann::ordered_json::object());
    if (!parsed.ok())
        throw std::runtime_error(("\"form\": " + parsed.error()).toStdString());
    return parsed.value();
}

} // namespace ReplyMembers
