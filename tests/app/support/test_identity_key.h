#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

#include <nlohmann/json.hpp>

typedef struct evp_pkey_st EVP_PKEY;

// An RSA key pair made for one test run: the key set document a server
// verifies identity tokens with, and RS256 tokens signed by it.
class TestIdentityKey
{
public:
    explicit TestIdentityKey(QString keyId = QStringLiteral("test-key-1"));
    ~TestIdentityKey();

    // {"keys": [{"kty": "RSA", "alg": "RS256", "kid": ..., "n": ..., "e": ...}]}
    QByteArray keySet() const;
    // header.claims.signature, base64url parts, with this key's "kid".
    QString sign(const nlohmann::json &claims) const;

    // Firebase-style claims for a project, valid for an hour.
    static nlohmann::json firebaseClaims(const QString &project, const QString &subject, const QString &email);

private:
    QString m_keyId;
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY *)> m_key;
};
