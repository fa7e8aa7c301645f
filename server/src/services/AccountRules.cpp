#include "services/AccountRules.h"

#include "util/Crypto.h"
#include "util/Text.h"

namespace vocaby {

std::string AccountRules::normaliseEmail(const std::string &email)
{
    return Text::asciiLower(Text::trim(email));
}

void AccountRules::checkName(FormErrors &form, const std::string &name)
{
    std::size_t length = Text::length(name);
    if (name.empty())
        form.fail("name", name, "Name is required");
    else if (length < 3)
        form.fail("name", name, "Name must be at least 3 characters");
    else if (length > 100)
        form.fail("name", name, "error.name.long");
    else
        form.ok("name", name);
}

void AccountRules::checkEmail(FormErrors &form, const std::string &email)
{
    if (email.empty())
        form.fail("email", email, "Email is required");
    else if (!Text::looksLikeEmail(email))
        form.fail("email", email, "Enter a valid email");
    else
        form.ok("email", email);
}

void AccountRules::checkPassword(FormErrors &form, const std::string &field, const std::string &password)
{
    // The password itself is never echoed back.
    std::size_t length = Text::length(password);
    if (password.empty())
        form.fail(field, "", "Password is required");
    else if (length < 6)
        form.fail(field, "", "Password must be at least 6 characters");
    else if (password.size() > 1024)
        form.fail(field, "", "error.password.long");
    else
        form.ok(field, "");
}

void AccountRules::requireCurrentPassword(const std::optional<std::string> &hash, const std::string &password)
{
    if (hash && password.size() <= 1024 && Crypto::verifyPassword(*hash, password))
        return;
    FormErrors wrong;
    wrong.fail("password", "", "error.password.wrong");
    wrong.throwIfFailed(400, "error.password.wrong");
}

bool AccountRules::isLanguageCode(const std::string &code)
{
    if (code.empty() || code.size() > 16)
        return false;
    for (char c : code) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace vocaby
