#pragma once
#include <string>

namespace vocaby {

// The signed-in user a request acts for, known from its session token.
struct Caller
{
    std::string userId;
    std::string email;
};

} // namespace vocaby
