#include "controllers/auth_controller.h"

#include "helpers/store_helper.h"

#include <nlohmann/json.hpp>

AuthController::AuthController(QObject *parent)
    : QObject(parent)
{
}

std::optional<AuthController::UserRecord> AuthController::_readUser()
{
    const QString stored = storage().read<QString>(QStringLiteral("user"), QString());
    if (stored.isEmpty())
        return std::nullopt;
    const auto json = nlohmann::ordered_json::parse(stored.toStdString(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    UserRecord record;
    for (const auto &[key, value] : json.items()) {
        const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        record.insert(QString::fromStdString(key), QString::fromStdString(text));
    }
    return record;
}

bool AuthController::isLogin()
{
    const auto user = _readUser();
    if (!user || !user->contains(QStringLiteral("uid")))
        return false;
    const auto email = user->constFind(QStringLiteral("email"));
    return email == user->constEnd() || !email->isEmpty();
}

QString AuthController::userEmail()
{
    const auto user = _readUser();
    return user ? user->value(QStringLiteral("email")) : QString();
}

QString AuthController::photoUrl()
{
    const auto user = _readUser();
    return user ? user->value(QStringLiteral("photoUrl")) : QString();
}

QString AuthController::vocabyUserID()
{
    return storage().read<QString>(QStringLiteral("vocaby_user_id"), QString());
}

QString AuthController::firebaseAuthToken()
{
    return storage().read<QString>(QStringLiteral("firebase_auth_token"), QString());
}
