#pragma once

#include "platform/firebase_auth_service.h"

#include <nlohmann/json.hpp>

class QNetworkAccessManager;
class QNetworkReply;

// Firebase Authentication over its REST interface:
//  - sign in:  POST <auth_url>accounts:signInWithIdp?key=<api_key>
//  - profile:  POST <auth_url>accounts:lookup?key=<api_key> (creation and last sign-in times)
//  - refresh:  POST <token_url>token?key=<api_key> (grant_type=refresh_token)
// auth_url, token_url and api_key are read from the [firebase] deployment
// settings at every call. Without an api_key every call fails ("not-configured").
class FirebaseAuth : public FirebaseAuthService
{
    Q_OBJECT
public:
    explicit FirebaseAuth(QObject *parent = nullptr);

    bool isConfigured() const override;
    void signInWithCredential(const QString &providerId, const QString &idToken, const QString &accessToken,
                              Callback done) override;
    void getIdToken(bool forceRefresh, Callback done) override;
    bool hasCurrentUser() const override { return !m_user.uid.isEmpty(); }
    FirebaseUser currentUser() const override { return m_user; }
    void signOut() override;

    // The failure of a reply: its code word and readable text.
    static FirebaseAuthResult errorFromReply(int httpStatus, const QByteArray &body, const QString &transportError);

private:
    using JsonHandler = std::function<void(const nlohmann::json &)>;
    void post(const QUrl &url, const QByteArray &contentType, const QByteArray &body, const Callback &fail,
              JsonHandler succeed);
    void lookup(FirebaseAuthResult result, Callback done);
    void failLater(const QString &code, const QString &message, Callback done);
    QUrl endpoint(const QString &baseKey, const QString &fallback, const QString &method) const;

    QNetworkAccessManager *m_network;
    FirebaseUser m_user;
    QString m_idToken;
    QDateTime m_idTokenExpiresAt;
};
