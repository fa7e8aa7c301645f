#pragma once

#include "app_global.h"
#include "controllers/sign_in_outcome.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include <nlohmann/json.hpp>

struct FirebaseUser;

// One run of a social sign-in: identity provider, then Firebase
// Authentication, then the application server's "update_user", then the
// stored user. Deletes itself when it has reported.
class APP_EXPORT SocialSignIn : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const SignInOutcome &)>;

    static void google(QObject *context, Done done);
    static void apple(QObject *context, Done done);

    // The 15 members sent to "update_user", in their order.
    static nlohmann::ordered_json signInRecord(const FirebaseUser &user, const QString &name,
                                               const QString &identityToken, const QString &deviceType);
    // UTC instant as "2024-01-31 13:45:12.345Z"; "" when unknown.
    static QString formatTime(const QDateTime &time);
    // Apple IDs may come without a display name: the e-mail's local part.
    static QString nameOrEmailPart(const QString &name, const QString &email);

private:
    SocialSignIn(QObject *context, Done done);

    void signInToFirebase(const QString &providerId, const QString &idToken, const QString &accessToken);
    void registerWithServer(const FirebaseUser &user, const QString &name, const QString &identityToken);
    void store(nlohmann::ordered_json record, const QString &userId, const QString &sessionToken,
               const QString &identityToken);
    void finish(SignInOutcome::Kind kind, const QString &error = QString());

    QPointer<QObject> m_context;
    bool m_hasContext = false;
    Done m_done;
};
