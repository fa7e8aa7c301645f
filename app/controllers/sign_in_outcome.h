#pragma once

#include <QMap>
#include <QString>

#include <optional>

// How a social sign-in ended. AuthFailed is a refusal or misconfiguration
// of the identity service; Failed is anything else (a cancelled account
// chooser, the application server refusing the user, ...).
struct SignInOutcome
{
    enum class Kind { SignedIn, None, AuthFailed, Failed };
    Kind kind = Kind::None;
    QString error;                              // never holds a token
    std::optional<QMap<QString, QString>> user; // the stored record when SignedIn
};
