#include "http/JsonInput.h"

#include "util/Text.h"

#include <charconv>

namespace vocaby {

std::optional<std::string> JsonInput::text(const std::string &name)
{
    auto it = body_.find(name);
    if (it == body_.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string()) {
        fail(name, "error.field.type");
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::string JsonInput::requiredText(const std::string &name)
{
    auto it = body_.find(name);
    if (it == body_.end() || it->is_null()) {
        fail(name, "error.field.required");
        return {};
    }
    return text(name).value_or("");
}

std::optional<bool> JsonInput::flag(const std::string &name, bool textToo)
{
    auto it = body_.find(name);
    if (it == body_.end() || it->is_null())
        return std::nullopt;
    if (it->is_boolean())
        return it->get<bool>();
    if (textToo && it->is_string()) {
        std::string v = Text::asciiLower(it->get<std::string>());
        if (v == "true")
            return true;
        if (v == "false")
            return false;
    }
    fail(name, "error.field.type");
    return std::nullopt;
}

bool JsonInput::requiredFlag(const std::string &name, bool textToo)
{
    auto it = body_.find(name);
    if (it == body_.end() || it->is_null()) {
        fail(name, "error.field.required");
        return false;
    }
    return flag(name, textToo).value_or(false);
}

std::optional<std::int64_t> JsonInput::number(const std::string &name)
{
    auto it = body_.find(name);
    if (it == body_.end() || it->is_null())
        return std::nullopt;
    std::int64_t value = 0;
    if (it->is_number_integer() && it->get<std::int64_t>() >= 0)
        return it->get<std::int64_t>();
    if (it->is_string() && Text::parseUnsigned(it->get<std::string>(), value))
        return value;
    fail(name, "error.field.type");
    return std::nullopt;
}

std::optional<double> JsonInput::real(const std::string &name)
{
    auto it = body_.find(name);
    if (it == body_.end() || it->is_null())
        return std::nullopt;
    if (it->is_number())
        return it->get<double>();
    if (it->is_string()) {
        const std::string &text = it->get_ref<const std::string &>();
        double value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (!text.empty() && ec == std::errc() && end == text.data() + text.size())
            return value;
    }
    fail(name, "error.field.type");
    return std::nullopt;
}

std::optional<std::vector<std::string>> JsonInput::textList(const std::string &name)
{
    auto it = body_.find(name);
    if (it == body_.end() || it->is_null())
        return std::nullopt;
    if (!it->is_array()) {
        fail(name, "error.field.type");
        return std::nullopt;
    }
    std::vector<std::string> out;
    for (const Json &v : *it) {
        if (!v.is_string()) {
            fail(name, "error.field.type");
            return std::nullopt;
        }
        out.push_back(v.get<std::string>());
    }
    return out;
}

void JsonInput::finish()
{
    form_.throwIfFailed();
}

} // namespace vocaby
