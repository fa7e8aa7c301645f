#pragma once

#include "platform/google_sign_in_service.h"

#include <QByteArray>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QTcpServer;
class QTcpSocket;

// Google Sign-In as OAuth 2.0 for installed applications: the authorization
// page opens in the system browser; Google sends the browser back to a
// loopback address (http://127.0.0.1:<free port>/) where this service
// listens; the code is checked against the state sent, then exchanged at the
// token endpoint together with the PKCE (S256) code verifier. client_id,
// client_secret, auth_url and token_url come from the [google] deployment
// settings; without a client_id every sign-in fails.
class GoogleSignIn : public GoogleSignInService
{
    Q_OBJECT
public:
    explicit GoogleSignIn(QObject *parent = nullptr);
    ~GoogleSignIn() override;

    bool isConfigured() const override;
    void signIn(Callback done) override;
    void cancel() override;
    bool isSignedIn() const override { return !m_account.id.isEmpty(); }
    GoogleAccount currentAccount() const override { return m_account; }
    void signOut() override;

    // How the authorization page is shown; QDesktopServices::openUrl unless set.
    using BrowserOpener = std::function<bool(const QUrl &)>;
    void setBrowserOpener(BrowserOpener opener) { m_openBrowser = std::move(opener); }
    // How long to wait for the browser to come back (default five minutes).
    void setTimeout(int milliseconds) { m_timeout.setInterval(milliseconds); }

    // A random PKCE code verifier of 64 characters [A-Za-z0-9-_].
    static QByteArray makeCodeVerifier();
    // BASE64URL(SHA-256(verifier)) without padding.
    static QByteArray codeChallenge(const QByteArray &verifier);
    // The account named by the claims of an identity token (not verified here:
    // the application server verifies the token it receives).
    static GoogleAccount accountFromIdToken(const QString &idToken);

private:
    void onConnection();
    void handleRequest(QTcpSocket *socket, const QByteArray &request);
    void exchangeCode(const QString &code);
    void finish(GoogleSignInResult::Status status, const QString &error,
                const GoogleAccount &account = GoogleAccount());
    void finishLater(GoogleSignInResult::Status status, const QString &error, Callback done);

    QNetworkAccessManager *m_network;
    QPointer<QTcpServer> m_server;
    QTimer m_timeout;
    BrowserOpener m_openBrowser;
    Callback m_done;
    QByteArray m_verifier;
    QByteArray m_state;
    QString m_redirectUri;
    bool m_exchanging = false;
    GoogleAccount m_account;
};
