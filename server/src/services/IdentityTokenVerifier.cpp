/*
 * Verifies a Firebase identity token step by step: splits it into three dot-separated parts,
 * decodes header and claims as JSON objects, checks the RS256 signature with the key named by the
 * header's kid, then the issuer, audience and times, and finally copies the user fields. Every
 * failed check returns an empty optional.
 */
#include "services/IdentityTokenVerifier.h"

#include "util/Crypto.h"
#include "util/Json.h"

#include <openssl/evp.h>

#include <cstdint>

namespace vocaby {
namespace {

// Seconds of clock difference tolerated by each time check.
constexpr std::int64_t kLeeway = 60;

bool verifySignature(EVP_PKEY *key, const std::string &signingInput, const std::string &signature)
{
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    // Short-circuits: a failed context allocation or init skips verification, and EVP_MD_CTX_free
    // accepts a null context.
    bool ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, key) == 1
        && EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char *>(signingInput.data()), signingInput.size())
            == 1;
    EVP_MD_CTX_free(ctx);
    return ok;
}

std::optional<Json> decodePart(const std::string &part)
{
    std::string raw;
    if (!Crypto::base64UrlDecode(part, raw))
        return std::nullopt;
    // Parsed with exceptions off, so malformed JSON becomes a discarded value that fails the
    // object check.
    Json j = Json::parse(raw, nullptr, false);
    if (!j.is_object())
        return std::nullopt;
    return j;
}

std::string textClaim(const Json &claims, const char *name)
{
    return claims.contains(name) && claims[name].is_string() ? claims[name].get<std::string>() : std::string();
}

// A time claim in whole seconds. The value may have a fraction; one that no
// clock reaches (beyond the 64-bit range, or not finite) is no valid time.
bool numberClaim(const Json &claims, const char *name, std::int64_t &out)
{
    auto it = claims.find(name);
    if (it == claims.end() || !it->is_number())
        return false;
    if (it->is_number_float()) {
        double seconds = it->get<double>();
        // The negated comparison also rejects NaN; fractions are truncated toward zero, so 1700.9
        // becomes 1700.
        if (!(seconds > -9.2e18 && seconds < 9.2e18))
            return false;
        out = static_cast<std::int64_t>(seconds);
        return true;
    }
    // Unsigned values above INT64_MAX could not be represented as signed and are refused.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(INT64_MAX))
        return false;
    out = it->get<std::int64_t>();
    return true;
}

} // namespace

IdentityTokenVerifier::IdentityTokenVerifier(std::string projectId, std::string keySetSource)
    : projectId_(std::move(projectId))
{
    if (!keySetSource.empty())
        keys_ = std::make_unique<JwksKeySet>(std::move(keySetSource));
}

std::optional<VerifiedIdentity> IdentityTokenVerifier::verify(const std::string &token, std::int64_t now)
{
    // configured() is checked first because keys_ is dereferenced below; tokens over 16384 bytes
    // are refused before any decoding.
    if (!configured() || token.size() > 16384)
        return std::nullopt;
    auto dot1 = token.find('.');
    auto dot2 = dot1 == std::string::npos ? std::string::npos : token.find('.', dot1 + 1);
    // Exactly two dots are required: "a.b.c" passes, "a.b" and "a.b.c.d" fail.
    if (dot2 == std::string::npos || token.find('.', dot2 + 1) != std::string::npos)
        return std::nullopt;
    auto header = decodePart(token.substr(0, dot1));
    auto claims = decodePart(token.substr(dot1 + 1, dot2 - dot1 - 1));
    std::string signature;
    if (!header || !claims || !Crypto::base64UrlDecode(token.substr(dot2 + 1), signature))
        return std::nullopt;
    // Only RS256 is accepted, checked before any key lookup so the header cannot select another
    // algorithm.
    if (textClaim(*header, "alg") != "RS256")
        return std::nullopt;
    auto key = keys_->key(textClaim(*header, "kid"));
    // The signed input is everything before the second dot, that is header and claims as encoded.
    if (!key || !verifySignature(key.get(), token.substr(0, dot2), signature))
        return std::nullopt;

    // The issuer must be the Firebase token issuer for this exact project.
    if (textClaim(*claims, "iss") != "https://securetoken.google.com/" + projectId_)
        return std::nullopt;
    bool audienceOk = textClaim(*claims, "aud") == projectId_;
    // aud may be a string or an array; in the array case any string element equal to the project
    // suffices.
    if (!audienceOk && claims->contains("aud") && (*claims)["aud"].is_array())
        for (const Json &a : (*claims)["aud"])
            audienceOk = audienceOk || (a.is_string() && a == projectId_);
    if (!audienceOk)
        return std::nullopt;
    std::int64_t exp = 0, iat = 0, authTime = 0;
    // Expiry must be later than now minus the leeway: with now 1000, exp 940 fails and exp 941
    // passes.
    if (!numberClaim(*claims, "exp", exp) || exp <= now - kLeeway)
        return std::nullopt;
    if (!numberClaim(*claims, "iat", iat) || iat > now + kLeeway)
        return std::nullopt;
    // auth_time is optional, but when present it must not lie in the future beyond the leeway.
    if (numberClaim(*claims, "auth_time", authTime) && authTime > now + kLeeway)
        return std::nullopt;
    VerifiedIdentity id;
    id.uid = textClaim(*claims, "sub");
    // sub must be non-empty and at most 128 bytes.
    if (id.uid.empty() || id.uid.size() > 128)
        return std::nullopt;
    id.email = textClaim(*claims, "email");
    // True only for a boolean true; a missing claim or the string "true" gives false.
    id.emailVerified = claims->contains("email_verified") && (*claims)["email_verified"].is_boolean()
        && (*claims)["email_verified"].get<bool>();
    id.name = textClaim(*claims, "name");
    id.picture = textClaim(*claims, "picture");
    return id;
}

} // namespace vocaby
