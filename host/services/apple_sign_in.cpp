#include "services/apple_sign_in.h"

#include <QMetaObject>

void AppleSignIn::signIn(const QStringList &scopes, Callback done)
{
    Q_UNUSED(scopes)
    QMetaObject::invokeMethod(
        this,
        [done = std::move(done)] {
            AppleSignInResult result;
            result.error = unavailableMessage();
            if (done)
                done(result);
        },
        Qt::QueuedConnection);
}
