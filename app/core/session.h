#pragma once

#include "app_global.h"

#include <QMap>
#include <QString>

#include <optional>

// Who is signed in, as the settings store keeps it: the user record ("user",
// a JSON object of texts), the server's user id and the identity token. Every
// question reads the store again, so a sign-in or sign-out elsewhere is seen at
// once. Signing in and out is the business of AuthController.
class APP_EXPORT Session
{
public:
    using UserRecord = QMap<QString, QString>;

    // The stored user record; none when nothing is stored or it is not a JSON
    // object. Values that are not texts are kept as their JSON text.
    static std::optional<UserRecord> user();
    // A user record with a "uid" and, when it has an "email", a non-empty one.
    static bool signedIn();
    static QString email();
    static QString photoUrl();
    // The server's id of the user ("vocaby_user_id").
    static QString userId();
    static QString firebaseToken();
};
