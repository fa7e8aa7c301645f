#include "support/TestKey.h"

#include "util/Crypto.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

namespace vocaby::test {

TestKey::TestKey()
    : key_(EVP_RSA_gen(2048), EVP_PKEY_free)
{}

std::string TestKey::jwks(const std::string &kid) const
{
    BIGNUM *n = nullptr, *e = nullptr;
    EVP_PKEY_get_bn_param(key_.get(), OSSL_PKEY_PARAM_RSA_N, &n);
    EVP_PKEY_get_bn_param(key_.get(), OSSL_PKEY_PARAM_RSA_E, &e);
    auto bytes = [](BIGNUM *b) {
        std::string s(static_cast<std::size_t>(BN_num_bytes(b)), '\0');
        BN_bn2bin(b, reinterpret_cast<unsigned char *>(s.data()));
        return Crypto::base64Url(s);
    };
    Json doc = {
        {"keys",
         Json::array(
             {{{"kty", "RSA"}, {"alg", "RS256"}, {"use", "sig"}, {"kid", kid}, {"n", bytes(n)}, {"e", bytes(e)}}})}};
    BN_free(n);
    BN_free(e);
    return doc.dump();
}

std::string TestKey::sign(const Json &header, const Json &claims) const
{
    return signParts(header.dump(), claims.dump());
}

std::string TestKey::signParts(const std::string &header, const std::string &claims) const
{
    std::string input = Crypto::base64Url(header) + "." + Crypto::base64Url(claims);
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    std::size_t length = 0;
    EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key_.get());
    EVP_DigestSign(ctx, nullptr, &length, reinterpret_cast<const unsigned char *>(input.data()), input.size());
    std::string signature(length, '\0');
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(signature.data()), &length,
                   reinterpret_cast<const unsigned char *>(input.data()), input.size());
    EVP_MD_CTX_free(ctx);
    signature.resize(length);
    return input + "." + Crypto::base64Url(signature);
}

} // namespace vocaby::test
