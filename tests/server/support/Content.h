#pragma once
#include "support/Accounts.h"

namespace vocaby::test {

// Creates records the way the client's endpoint modules send them (set bodies all texts).
inline Json createSet(ApiClient &api, const TestUser &u, const std::string &title, bool isPublic = false,
                      const std::string &folder = "")
{
    Json body = {{"title", title},   {"description", title + " words"},
                 {"email", u.email}, {"is_public", "false"},
                 {"from", "en"},     {"to", "fa"}};
    if (!folder.empty())
        body["folder"] = folder;
    auto r = api.post("sets", u.token, body);
    EXPECT_EQ(r.status, 200) << r.raw;
    Json set = r.data();
    if (isPublic) {
        auto u2 = api.post("sets/" + set["_id"].get<std::string>(), u.token,
                           {{"title", title},
                            {"description", set["description"]},
                            {"email", u.email},
                            {"from", "en"},
                            {"to", "fa"},
                            {"is_public", "true"}});
        EXPECT_EQ(u2.status, 200) << u2.raw;
        set = u2.data();
    }
    return set;
}

inline Json createWord(ApiClient &api, const TestUser &u, const std::string &setId, const std::string &word,
                       const std::string &meaning)
{
    auto r = api.post("words", u.token,
                      {{"word", word}, {"meaning", meaning}, {"set_id", setId}, {"from", "en"}, {"to", "fa"}});
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.data();
}

inline Json createFolder(ApiClient &api, const TestUser &u, const std::string &title)
{
    auto r =
        api.post("folders", u.token, {{"title", title}, {"image", "https://example.com/f.png"}, {"email", u.email}});
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.data();
}

inline ApiResponse answer(ApiClient &api, const TestUser &u, const std::string &setId, const std::string &wordId,
                          bool passed)
{
    return api.post("flashcards", u.token, {{"set_id", setId}, {"word_id", wordId}, {"passed", passed}});
}

inline std::string id(const Json &record)
{
    return record.at("_id").get<std::string>();
}

} // namespace vocaby::test
