// Requests of one route group of vocaby-server, sent through the real router and
// handlers (FuzzServer). The first byte picks the route of the group ('0' the
// first), the rest is what the route reads: a JSON body, an HTML form's fields, a
// list's query string, or for social sign-in claims, a newline and the body (the
// claims go in signed, as the body's identity token, so the sign-in behind the
// signature check is reached too). Every answer must be a JSON envelope (a page
// for a form) with a status below 500: bad input is the client's fault, never a
// crash or an internal error. The group is chosen at build time
// (VOCABY_ROUTE_GROUP).
#include "server/FuzzServer.h"
#include "util/Json.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

enum class Input {
    Json,   // a JSON body
    Form,   // an HTML form's fields (the answer is a page)
    Claims, // signed claims, a newline and a JSON body (social sign-in)
    Query,  // the query string of a GET
};

struct Route
{
    const char *path;
    bool signedIn; // else the client token, as before sign-in
    Input input = Input::Json;
};

struct Group
{
    const char *name;
    std::vector<Route> routes;
};

const std::vector<Group> &groups()
{
    static const std::vector<Group> all = {
        {"users",
         {{"/api/register", false},
          {"/api/login", false},
          {"/api/resend-activation", false},
          {"/api/forgot-password", false},
          {"/api/change-password/{user}", true},
          {"/api/user/language/{user}", true},
          {"/api/update_user", true},
          {"/api/update_user", false},
          {"/api/update_user", false, Input::Claims},
          {"/reset-password", false, Input::Form}}},
        {"sets",
         {{"/api/sets", true},
          {"/api/sets/{set}", true},
          {"/api/sets/copy/{set}", true},
          {"/api/sets", true, Input::Query}}},
        {"folders",
         {{"/api/folders", true},
          {"/api/folders/{folder}", true},
          {"/api/folders/add_set/{folder}", true},
          {"/api/folders/remove_set/{folder}", true},
          {"/api/folders", true, Input::Query}}},
        {"words",
         {{"/api/words", true},
          {"/api/words/batch", true},
          {"/api/words/{word}", true},
          {"/api/words", true, Input::Query}}},
        {"flashcards", {{"/api/flashcards", true}, {"/api/flashcards", true, Input::Query}}},
        {"search", {{"/api/search", true}}},
        {"statistics", {{"/api/statistics/{user}", true}, {"/api/statistics/{user}", false}}},
        {"exams", {{"/api/ai/make_exam/{set}", true}}},
        {"ai", {{"/api/ai/dic", true}, {"/api/ai/export_words", true}, {"/api/ai/content/{set}", true}}},
        {"account", {{"/api/account/export", true, Input::Query}, {"/api/account/delete", true}}},
    };
    return all;
}

const Group &group()
{
    for (const Group &g : groups())
        if (std::strcmp(g.name, VOCABY_ROUTE_GROUP) == 0)
            return g;
    std::fprintf(stderr, "no route group %s\n", VOCABY_ROUTE_GROUP);
    std::abort();
}

std::string socialBody(vocaby::fuzz::FuzzServer &server, const std::string &input)
{
    auto newline = input.find('\n');
    vocaby::Json body =
        vocaby::Json::parse(newline == std::string::npos ? "{}" : input.substr(newline + 1), nullptr, false);
    if (!body.is_object())
        body = vocaby::Json::object();
    body["firebaseAuthToken"] = server.identityToken(input.substr(0, newline));
    return body.dump();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    vocaby::fuzz::FuzzServer::instance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<Route> &routes = group().routes;
    const Route &route = routes[static_cast<std::uint8_t>(data[0] - '0') % routes.size()];
    std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
    auto &server = vocaby::fuzz::FuzzServer::instance();
    vocaby::fuzz::FuzzServer::Answer answer;
    switch (route.input) {
    case Input::Json:
        answer = server.post(route.path, rest, "application/json", route.signedIn);
        break;
    case Input::Form:
        answer = server.post(route.path, rest, "application/x-www-form-urlencoded", route.signedIn);
        break;
    case Input::Claims:
        answer = server.post(route.path, socialBody(server, rest), "application/json", route.signedIn);
        break;
    case Input::Query:
        answer = server.get(route.path, rest, route.signedIn);
        break;
    }
    bool envelope = route.input == Input::Form || vocaby::Json::parse(answer.body, nullptr, false).is_object();
    if (answer.status == 0 || answer.status >= 500 || !envelope) {
        std::fprintf(stderr, "%s answered %d: %s\n", route.path, answer.status, answer.body.c_str());
        std::abort();
    }
    return 0;
}
