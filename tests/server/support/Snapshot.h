#pragma once
#include "support/Content.h"

namespace vocaby::test {

// Everything a user can read about the own data, to show that a refused request changed nothing.
inline Json snapshot(ApiClient &api, const TestUser &u)
{
    Json s = Json::object();
    s["sets"] = api.get("sets", u.token, {{"email", u.email}, {"pageSize", "999999"}}).body;
    s["folders"] = api.get("folders", u.token, {{"email", u.email}, {"pageSize", "999999"}}).body;
    s["words"] = api.get("words", u.token, {{"pageSize", "999999"}}).body;
    s["flashcards"] = api.get("flashcards", u.token, {{"pageSize", "999999"}}).body;
    s["statistics"] = api.post("/statistics/" + u.id, u.token, {{"firebaseAuthToken", ""}}).body;
    s["review"] = api.get("review/words", u.token, {{"pageSize", "999999"}}).body;
    s["review_settings"] = api.get("review/settings", u.token).body;
    return s;
}

} // namespace vocaby::test
