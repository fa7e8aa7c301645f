#pragma once
#include "services/ServiceError.h"

#include <optional>
#include <string>
#include <vector>

namespace vocaby {

// Reads typed members of a request body and collects type errors per field;
// `finish` refuses the request (400, "error.validation") when any member was wrong.
class JsonInput
{
public:
    explicit JsonInput(const Json &body)
        : body_(body)
    {}
    // A text member; JSON null or a missing member gives none.
    std::optional<std::string> text(const std::string &name);
    // A text member that must be present.
    std::string requiredText(const std::string &name);
    // A boolean member; `textToo` also accepts the texts "true" and "false".
    std::optional<bool> flag(const std::string &name, bool textToo);
    bool requiredFlag(const std::string &name, bool textToo);
    // A whole number, given as a number or as decimal text.
    std::optional<std::int64_t> number(const std::string &name);
    // A number with or without a fraction, given as a number or as decimal text.
    std::optional<double> real(const std::string &name);
    // Marks a member that was read but is out of its range (`key`: the message key).
    void reject(const std::string &name, const std::string &key) { fail(name, key); }
    std::optional<std::vector<std::string>> textList(const std::string &name);
    void finish();

private:
    void fail(const std::string &name, const std::string &key) { form_.fail(name, "", key); }
    const Json &body_;
    FormErrors form_;
};

} // namespace vocaby
