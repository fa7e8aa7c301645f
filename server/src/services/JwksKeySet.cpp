/*
 * Keeps RSA public keys by key id, taken from a JWKS document that is either read from a file or
 * fetched from an http(s) address. The public key() takes the mutex and calls refresh(false), then
 * refresh(true) on a miss. refresh decides from the source kind whether to reload; fetch returns
 * the raw text, and parse turns it into a fresh map that replaces keys_ whole. keys_, loadedAt_
 * and fileStamp_ are only touched under that lock.
 */
#include "services/JwksKeySet.h"

#include "util/Crypto.h"
#include "util/Json.h"
#include "util/Log.h"

#include <httplib.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace vocaby {
namespace {

// Builds a public RSA key from the big-endian modulus and exponent bytes through the OpenSSL
// parameter builder; any failing step leaves pkey null and gives nullptr, and the temporaries are
// freed on every path.
std::shared_ptr<EVP_PKEY> rsaKey(const std::string &n, const std::string &e)
{
    BIGNUM *bn = BN_bin2bn(reinterpret_cast<const unsigned char *>(n.data()), static_cast<int>(n.size()), nullptr);
    BIGNUM *be = BN_bin2bn(reinterpret_cast<const unsigned char *>(e.data()), static_cast<int>(e.size()), nullptr);
    OSSL_PARAM_BLD *bld = OSSL_PARAM_BLD_new();
    EVP_PKEY *pkey = nullptr;
    if (bn && be && bld && OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_N, bn)
        && OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_E, be)) {
        OSSL_PARAM *params = OSSL_PARAM_BLD_to_param(bld);
        EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
        if (params && ctx && EVP_PKEY_fromdata_init(ctx) == 1)
            EVP_PKEY_fromdata(ctx, &pkey, EVP_PKEY_PUBLIC_KEY, params);
        EVP_PKEY_CTX_free(ctx);
        OSSL_PARAM_free(params);
    }
    OSSL_PARAM_BLD_free(bld);
    BN_free(bn);
    BN_free(be);
    if (!pkey)
        return nullptr;
    // The shared_ptr owns the key and releases it with EVP_PKEY_free when the last holder lets go.
    return std::shared_ptr<EVP_PKEY>(pkey, EVP_PKEY_free);
}

bool isUrl(const std::string &s)
{
    return s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0;
}

} // namespace

JwksKeySet::JwksKeySet(std::string source)
    : source_(std::move(source))
{}

std::map<std::string, std::shared_ptr<EVP_PKEY>> JwksKeySet::parse(const std::string &document)
{
    std::map<std::string, std::shared_ptr<EVP_PKEY>> keys;
    // Without exceptions a malformed document parses as a non-object and yields an empty map
    // rather than throwing.
    Json doc = Json::parse(document, nullptr, false);
    if (!doc.is_object() || !doc.contains("keys") || !doc["keys"].is_array())
        return keys;
    for (const Json &k : doc["keys"]) {
        if (!k.is_object())
            continue;
        auto text = [&](const char *name) {
            return k.contains(name) && k[name].is_string() ? k[name].get<std::string>() : std::string();
        };
        // A key without a string "kid" can never be looked up, so it is skipped along with every
        // non-RSA key.
        if (text("kty") != "RSA" || text("kid").empty())
            continue;
        // "use" and "alg" may be absent; when present they must be "sig" and "RS256".
        if (!text("use").empty() && text("use") != "sig")
            continue;
        if (!text("alg").empty() && text("alg") != "RS256")
            continue;
        std::string n, e;
        if (!Crypto::base64UrlDecode(text("n"), n) || !Crypto::base64UrlDecode(text("e"), e))
            continue;
        // 256 modulus bytes are 2048 bits, so a 1024-bit key of 128 bytes is dropped.
        if (n.size() < 256)
            continue; // at least 2048-bit keys
        if (auto key = rsaKey(n, e))
            keys[text("kid")] = key;
    }
    return keys;
}

std::string JwksKeySet::fetch()
{
    if (isUrl(source_)) {
        auto schemeEnd = source_.find("://") + 3;
        auto pathStart = source_.find('/', schemeEnd);
        std::string origin = source_.substr(0, pathStart);
        std::string path = pathStart == std::string::npos ? "/" : source_.substr(pathStart);
        httplib::Client client(origin);
        client.set_connection_timeout(10);
        client.set_read_timeout(10);
        client.enable_server_certificate_verification(true);
        auto res = client.Get(path.c_str());
        if (!res || res->status != 200)
            throw std::runtime_error("the key set could not be fetched");
        return res->body;
    }
    std::ifstream in(source_);
    if (!in)
        throw std::runtime_error("the key set file cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void JwksKeySet::refresh(bool force)
{
    auto now = std::chrono::steady_clock::now();
    if (isUrl(source_)) {
        auto age = now - loadedAt_;
        // Example: keys loaded 30 seconds ago and an unknown kid arrives; force is set but the age
        // is under a minute, so nothing is fetched.
        bool stale = keys_.empty() || age > std::chrono::hours(1);
        if (!stale && !(force && age > std::chrono::minutes(1)))
            return;
    } else {
        struct stat st
        {};
        // The stamp mixes modification time in nanoseconds with the size; -2 marks a failed stat
        // and differs from the initial -1, so a missing file is tried once and then again only
        // once it appears.
        long long stamp = ::stat(source_.c_str(), &st) == 0
            ? static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec + st.st_size
            : -2;
        if (stamp == fileStamp_)
            return;
        // The stamp is stored before reading, so a file that fails to load is not read again until
        // its stamp changes.
        fileStamp_ = stamp;
    }
    try {
        keys_ = parse(fetch());
        // loadedAt_ moves only on success, so after a failed fetch an address source with no keys
        // is retried on the next call.
        loadedAt_ = now;
    } catch (const std::exception &e) {
        Log::error("vocaby.auth", e.what());
    }
}

std::shared_ptr<EVP_PKEY> JwksKeySet::key(const std::string &kid)
{
    // The lock is held across refresh, so a network fetch makes other callers wait.
    std::lock_guard lock(mutex_);
    refresh(false);
    auto it = keys_.find(kid);
    if (it == keys_.end()) {
        // A forced refresh lets a key that was rotated in since the last load be found without
        // waiting for the hourly reload.
        refresh(true);
        it = keys_.find(kid);
        if (it == keys_.end())
            return nullptr;
    }
    return it->second;
}

} // namespace vocaby
