#include "test_identity_key.h"

#include <QDateTime>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

namespace {

QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray bigNumber(const EVP_PKEY *key, const char *name)
{
    BIGNUM *number = nullptr;
    EVP_PKEY_get_bn_param(key, name, &number);
    QByteArray bytes(BN_num_bytes(number), '\0');
    BN_bn2bin(number, reinterpret_cast<unsigned char *>(bytes.data()));
    BN_free(number);
    return bytes;
}

} // namespace

TestIdentityKey::TestIdentityKey(QString keyId)
    : m_keyId(std::move(keyId))
    , m_key(EVP_RSA_gen(2048), EVP_PKEY_free)
{}

TestIdentityKey::~TestIdentityKey() = default;

QByteArray TestIdentityKey::keySet() const
{
    const nlohmann::json key{{"kty", "RSA"},
                             {"alg", "RS256"},
                             {"use", "sig"},
                             {"kid", m_keyId.toStdString()},
                             {"n", base64Url(bigNumber(m_key.get(), OSSL_PKEY_PARAM_RSA_N)).toStdString()},
                             {"e", base64Url(bigNumber(m_key.get(), OSSL_PKEY_PARAM_RSA_E)).toStdString()}};
    return QByteArray::fromStdString(nlohmann::json{{"keys", nlohmann::json::array({key})}}.dump());
}

QString TestIdentityKey::sign(const nlohmann::json &claims) const
{
    const nlohmann::json header{{"alg", "RS256"}, {"kid", m_keyId.toStdString()}, {"typ", "JWT"}};
    const QByteArray input =
        base64Url(QByteArray::fromStdString(header.dump())) + '.' + base64Url(QByteArray::fromStdString(claims.dump()));
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    size_t length = 0;
    EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, m_key.get());
    EVP_DigestSign(context, nullptr, &length, reinterpret_cast<const unsigned char *>(input.constData()),
                   size_t(input.size()));
    QByteArray signature(qsizetype(length), '\0');
    EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &length,
                   reinterpret_cast<const unsigned char *>(input.constData()), size_t(input.size()));
    EVP_MD_CTX_free(context);
    signature.resize(qsizetype(length));
    return QString::fromLatin1(input + '.' + base64Url(signature));
}

nlohmann::json TestIdentityKey::firebaseClaims(const QString &project, const QString &subject, const QString &email)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    return {{"iss", "https://securetoken.google.com/" + project.toStdString()},
            {"aud", project.toStdString()},
            {"auth_time", now - 10},
            {"iat", now - 10},
            {"exp", now + 3600},
            {"sub", subject.toStdString()},
            {"email", email.toStdString()},
            {"email_verified", true}};
}
