/*
 * Answers who is signed in by reading the settings store again on each call: user() turns the
 * stored "user" JSON text into a map of texts, and signedIn, email and photoUrl each build on a
 * fresh user().
 */
#include "core/session.h"

#include "helpers/store_helper.h"

#include <nlohmann/json.hpp>

std::optional<Session::UserRecord> Session::user()
{
    const QString stored = storage().read<QString>(QStringLiteral("user"), QString());
    if (stored.isEmpty())
        return std::nullopt;
    // The false argument makes malformed JSON yield a discarded value instead of throwing an
    // exception.
    const auto json = nlohmann::ordered_json::parse(stored.toStdString(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    UserRecord record;
    for (const auto &[key, value] : json.items()) {
        // Values that are not strings keep their JSON text: a number 5 becomes "5", true becomes
        // "true" and null becomes "null".
        const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        record.insert(QString::fromStdString(key), QString::fromStdString(text));
    }
    return record;
}

bool Session::signedIn()
{
    const auto record = user();
    if (!record || !record->contains(QStringLiteral("uid")))
        return false;
    const auto address = record->constFind(QStringLiteral("email"));
    // A record without an "email" key counts as signed in, while one whose email is "" does not.
    return address == record->constEnd() || !address->isEmpty();
}

QString Session::email()
{
    const auto record = user();
    return record ? record->value(QStringLiteral("email")) : QString();
}

QString Session::photoUrl()
{
    const auto record = user();
    return record ? record->value(QStringLiteral("photoUrl")) : QString();
}

QString Session::userId()
{
    return storage().read<QString>(QStringLiteral("vocaby_user_id"), QString());
}

QString Session::firebaseToken()
{
    return storage().read<QString>(QStringLiteral("firebase_auth_token"), QString());
}
