#pragma once

#include "platform/apple_sign_in_service.h"

// Sign in with an Apple ID exists only on macOS: here it is never available
// and every sign-in fails with a plain message.
class AppleSignIn : public AppleSignInService
{
    Q_OBJECT
public:
    using AppleSignInService::AppleSignInService;

    static QString unavailableMessage()
    {
        return QStringLiteral("Sign in with Apple is not available on this platform");
    }

    bool isAvailable() const override { return false; }
    void signIn(const QStringList &scopes, Callback done) override;
};
