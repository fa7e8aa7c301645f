#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;

namespace vocaby {

// RSA public keys by key id, read from a JWKS document in a file or at an https address.
// The file is re-read when it changes; the address is fetched again after an hour
// or when an unknown key id turns up (at most once a minute).
class JwksKeySet
{
public:
    explicit JwksKeySet(std::string source);
    std::shared_ptr<EVP_PKEY> key(const std::string &kid);
    // Parses a JWKS document; keys that are not RSA signing keys are skipped.
    static std::map<std::string, std::shared_ptr<EVP_PKEY>> parse(const std::string &document);

private:
    void refresh(bool force);
    std::string fetch();
    std::string source_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<EVP_PKEY>> keys_;
    std::chrono::steady_clock::time_point loadedAt_{};
    long long fileStamp_ = -1;
};

} // namespace vocaby
