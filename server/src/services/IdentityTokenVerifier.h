#pragma once
#include "services/JwksKeySet.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vocaby {

// What a verified Firebase identity token says about its user.
struct VerifiedIdentity
{
    std::string uid;
    std::string email;
    bool emailVerified = false;
    std::string name;
    std::string picture;
};

// Checks a Firebase identity token (RS256 JWT): signature against the key set,
// issuer https://securetoken.google.com/<project>, audience <project>, expiry and issue time.
class IdentityTokenVerifier
{
public:
    // Without a project or a key set every token is refused.
    IdentityTokenVerifier(std::string projectId, std::string keySetSource);
    bool configured() const { return keys_ != nullptr && !projectId_.empty(); }
    std::optional<VerifiedIdentity> verify(const std::string &token, std::int64_t nowSeconds);

private:
    std::string projectId_;
    std::unique_ptr<JwksKeySet> keys_;
};

} // namespace vocaby
