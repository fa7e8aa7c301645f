#pragma once
#include "util/Json.h"

#include <memory>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;

namespace vocaby::test {

// An RSA key made for a test, with its JWKS document and an RS256 signer of
// identity tokens.
class TestKey
{
public:
    TestKey();
    // The key set document holding this key under `kid`.
    std::string jwks(const std::string &kid) const;
    std::string sign(const Json &header, const Json &claims) const;
    // The token of header and claims given as they are (any bytes), signed.
    std::string signParts(const std::string &header, const std::string &claims) const;

private:
    std::shared_ptr<EVP_PKEY> key_;
};

} // namespace vocaby::test
