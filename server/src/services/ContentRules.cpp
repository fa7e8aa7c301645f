#include "services/ContentRules.h"

#include "services/AccountRules.h"
#include "util/Text.h"

namespace vocaby {

void ContentRules::text(FormErrors &form, const std::string &field, const std::string &value, std::size_t max,
                        bool required)
{
    if (required && Text::trim(value).empty())
        form.fail(field, value, "error.field.required");
    else if (Text::length(value) > max)
        form.fail(field, "", "error.text.long");
    else
        form.ok(field, value);
}

void ContentRules::language(FormErrors &form, const std::string &field, const std::string &value)
{
    if (!AccountRules::isLanguageCode(value))
        form.fail(field, value.size() > 16 ? "" : value, "error.language.invalid");
    else
        form.ok(field, value);
}

void ContentRules::image(FormErrors &form, const std::string &field, const std::string &value)
{
    if (value.size() > imageMax)
        form.fail(field, "", "error.text.long");
    else if (!value.empty() && value.rfind("https://", 0) != 0 && value.rfind("http://", 0) != 0)
        form.fail(field, value, "error.image.invalid");
    else
        form.ok(field, value);
}

} // namespace vocaby
