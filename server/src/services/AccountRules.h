#pragma once
#include "services/ServiceError.h"

namespace vocaby {

// Field rules shared by the account forms. Error texts are the client's own
// translation keys where it has one.
class AccountRules
{
public:
    static std::string normaliseEmail(const std::string &email);
    static void checkName(FormErrors &form, const std::string &name);
    static void checkEmail(FormErrors &form, const std::string &email);
    static void checkPassword(FormErrors &form, const std::string &field, const std::string &password);
    static bool isLanguageCode(const std::string &code);
    // 400 "error.password.wrong" (form "password") unless `password` matches the
    // stored hash; an account without a password matches none.
    static void requireCurrentPassword(const std::optional<std::string> &hash, const std::string &password);
};

} // namespace vocaby
