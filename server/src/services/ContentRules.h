#pragma once
#include "services/ServiceError.h"

namespace vocaby {

// Limits and forms of the texts stored in sets, folders and words.
class ContentRules
{
public:
    static constexpr std::size_t titleMax = 200;
    static constexpr std::size_t descriptionMax = 5000;
    static constexpr std::size_t wordMax = 1000;
    static constexpr std::size_t imageMax = 2048;

    // Records the result of one text field; `required` refuses the empty text.
    static void text(FormErrors &form, const std::string &field, const std::string &value, std::size_t max,
                     bool required);
    static void language(FormErrors &form, const std::string &field, const std::string &value);
    // A picture address: empty, or an http(s) address.
    static void image(FormErrors &form, const std::string &field, const std::string &value);
};

} // namespace vocaby
